// Fixture of the account-document tests: operator "admin" with every right, two decimals, a
// handler, a default warehouse, a member and a supplier, and helpers that save and audit
// documents as the entry dialog and the list window do.
#pragma once
#include "TestSupport.h"

#include "accounts/AccountDocs.h"

class AccountsTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString save(const DocumentKind &kind, const QString &date, double amount, double roundOff = 0,
                 const QString &account = QStringLiteral("现金"));
    QString saveAudited(const DocumentKind &kind, const QString &date, double amount, double roundOff = 0);
    QString partnerOf(const DocumentKind &kind) const;
    QString typeOf(const DocumentKind &kind) const;
    // Rows of the tables an audit writes, to compare two states.
    QStringList bookRows();
    // Whether every stored running balance of the partner and of the account equals the sum
    // of the rows before it, in date and id order.
    void expectBalancesRecomputed(const QString &partner, const QString &type, const QString &account);
    // The role's wlzk rights (a text of 0/1 by position, 1 first).
    void setRights(const QString &wlzk);
    double num(const QString &sql, const Params &params = {}) { return db().number(sql, params); }
    QString text(const QString &sql, const Params &params = {}) { return db().text(sql, params); }
    // The first row's fields joined by "/" (numbers in their shortest form on either engine).
    QString fields(const QString &sql, const Params &params = {}) { return joinedRows(db(), sql, params); }
};
