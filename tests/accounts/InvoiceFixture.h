// Fixture of the invoice register tests: the account fixture with invoices recorded, a goods
// in stock, and documents written as the document windows leave them and posted as their
// audit does, so that the register rows are the posting engine's own.
#pragma once
#include "AccountsFixture.h"

#include "accounts/InvoiceRegister.h"

class InvoiceTest : public AccountsTest {
protected:
    void SetUp() override;

    // A document of the kind ("XS", "XT", "CJ", "CT") for the member or supplier 100002, one
    // line of the due amount; returns are given positive and stored negated. Mode 0 settles
    // what is paid.
    void post(const QString &kind, const QString &billNo, const QString &date, double due, double paid = 0,
              double invoiced = 0, int mode = 1);
    // The register row of the number (the first one).
    qint64 rowOf(const QString &billNo);
    // "number=fp_ljje" of the partner's counted rows in (fp_rq, id) order.
    QStringList chain(const QString &type, const QString &partner = QStringLiteral("100002"));
    // A register row written directly (carried-forward and hand-made rows).
    qint64 addRow(const QString &type, const QString &billNo, const QString &date, double due, double invoiced,
                  bool counted = true, const QString &kind = QStringLiteral("XS"),
                  const QString &partner = QStringLiteral("100002"));
    invoices::InvoiceInput input(qint64 id, double amount, const QString &date = QStringLiteral("2025-03-20"));
};
