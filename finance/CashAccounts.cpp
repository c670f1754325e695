// Cash and bank accounts and their opening rows.
#include "finance/CashAccounts.h"

#include "common/BillNo.h"
#include "common/CashJournal.h"
#include "common/Ledger.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/Catalog.h"
#include "database/Rounding.h"
#include "database/SqlName.h"

#include <cmath>

namespace finance {

namespace {

// The xj_dlx text that marks an opening row. openingRow finds rows by it and AccountHasBusiness
// leaves them out by it, so it must equal the stored text exactly.
const QString openingKind = QStringLiteral("期初金额");

// Used both when writing and when comparing, so a typed text and a saved one meet in the same
// form.
QString stored(const QString &text) { return SafeNameText(text.trimmed()); }

// Throws when the id has no row, so a caller leaves before its commit and never works on with an
// empty name.
Row account(Database &db, qint64 id)
{
    const auto r = db.one(QStringLiteral("select * from jxc_yhzh where id = ?"), {id});
    if (!r)
        throw DatabaseError(DbFault::Other, QStringLiteral("该银行账户已不存在！"), db.path());
    return *r;
}

// Every column of the catalogue that names a cash or bank account: the journal's, the
// documents' settling accounts (…_kmmc) and the account documents' payment account.
QVector<QPair<QString, QString>> accountColumns()
{
    // Built from the catalogue on the first call and kept, so a catalogue column whose name ends
    // in _kmmc joins the renaming without a change here.
    static const QVector<QPair<QString, QString>> columns = [] {
        QVector<QPair<QString, QString>> out;
        for (const schema::TableDef &t : schema::allTables())
            for (const schema::ColumnDef &c : t.columns)
                if (c.name.endsWith(QLatin1String("_kmmc")) || c.name == QLatin1String("k_fkfs"))
                    out.append({t.name, c.name});
        return out;
    }();
    return columns;
}

void renameEverywhere(Database &db, const QString &from, const QString &to)
{
    // The old name is matched exactly, so `from` must be the text as it is stored, not a trimmed
    // form. A table or column that this database lacks is passed over. Table and column names
    // cannot be bound as values, hence SqlName.
    for (const auto &[table, column] : accountColumns()) {
        if (!db.tableExists(table) || !db.columns(table).contains(column, Qt::CaseInsensitive))
            continue;
        db.exec(QStringLiteral("update ") + SqlName(table) + QStringLiteral(" set ") + SqlName(column)
                    + QStringLiteral(" = ? where ") + SqlName(column) + QStringLiteral(" = ?"),
                {to, from});
    }
}

std::optional<Row> openingRow(Database &db, const QString &name)
{
    // With several opening rows the one with the lowest id is taken.
    return db.one(QStringLiteral("select id, xj_rq from jxc_xjyh where xj_kmmc = ? and xj_dlx = ? order by id limit 1"),
                  {name, openingKind});
}

} // namespace

bool AccountHasBusiness(Database &db, const QString &name)
{
    // Without coalesce a null kind would compare as null and the row would be overlooked; with it,
    // a row of no kind counts as business.
    return db.one(QStringLiteral("select 1 from jxc_xjyh where xj_kmmc = ? and coalesce(xj_dlx, '') <> ? limit 1"),
                  {name, openingKind})
        .has_value();
}

QString OpeningAmountRefusal(Database &db, const QString &name)
{
    // The reason is inferred solely from the absence of an opening row; no settlement record is
    // looked up.
    return openingRow(db, name) ? QString()
                                : QStringLiteral("该账户的期初金额已在数据结算中结转为“数据结算结转”，不能再设置期初金额！");
}

QString CheckAccount(Database &db, const AccountInput &in, qint64 exceptId)
{
    const QString name = stored(in.name);
    const QString type = stored(in.type);
    if (name.isEmpty())
        return QStringLiteral("账户名称必须填写！");
    if (type.isEmpty())
        return QStringLiteral("账户类型必须填写！");
    // The stored texts may carry blanks of old data ("现金 "): both sides are trimmed.
    for (const Row &r : db.query(QStringLiteral("select id, yh_name, yh_type from jxc_yhzh where id <> ?"), {exceptId})) {
        // Either match alone refuses: a new name with a type already in use is turned down too.
        // Trimming happens in code because the stored column may hold "现金 ", which an SQL equality
        // with "现金" would miss.
        if (stored(r.text(QStringLiteral("yh_name"))).compare(name, Qt::CaseInsensitive) == 0
            || stored(r.text(QStringLiteral("yh_type"))).compare(type, Qt::CaseInsensitive) == 0)
            return QStringLiteral("账户名称或账户类型不能重复！");
    }
    if (!std::isfinite(in.amount) || !FitsNumericColumn(in.amount))
        return QStringLiteral("金额超出允许的范围！");
    return {};
}

QString AddAccount(Database &db, const AccountInput &in)
{
    // The account and its opening row are committed together. The entries are not tested here;
    // CheckAccount gives the refusals beforehand.
    Transaction tx(db);
    const QString name = stored(in.name);
    // Rounded once, so that yh_zje and the journal row hold the same figure.
    const double amount = R(in.amount, ColumnScale);
    const QString sn = InsertWithNextSn(db, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_sn"),
                                        {{"yh_type", stored(in.type)},
                                         {"yh_name", name},
                                         {"yh_zje", amount},
                                         {"yh_note", stored(in.note)}});
    CashJournalRow r;
    r.date = in.date;
    r.kind = openingKind;
    r.amount = amount;
    r.account = name;
    r.note = stored(in.note);
    r.operatorName = CurAdminName;
    AddCashJournalRow(db, r);
    // The opening row carries its amount as its balance.
    RecalcAccountBalances(db, name, in.date);
    tx.commit();
    return sn;
}

QString ChangeAccount(Database &db, qint64 id, const AccountInput &in, bool withAmount)
{
    // Tested before the transaction opens, and also when withAmount is false.
    RequireFits(in.amount, QStringLiteral("期初金额"));
    Transaction tx(db);
    // Read before the update below, since the journal and the documents still carry this name and
    // the renaming searches for it.
    const QString oldName = account(db, id).text(QStringLiteral("yh_name"));
    if (oldName == CashAccountName)
        return QStringLiteral("“现金”不能修改！");
    const QString name = stored(in.name);
    const QString note = stored(in.note);
    // Looked up under the old name; the row's id stays good after the renaming.
    const auto opening = openingRow(db, oldName);
    // Without an opening row the amount is left alone, so yh_zje is not changed with no journal
    // row to match it.
    const bool amount = withAmount && opening;
    const double value = R(in.amount, ColumnScale);
    if (amount)
        db.exec(QStringLiteral("update jxc_yhzh set yh_type = ?, yh_name = ?, yh_note = ?, yh_zje = ? where id = ?"),
                {stored(in.type), name, note, value, id});
    else
        db.exec(QStringLiteral("update jxc_yhzh set yh_type = ?, yh_name = ?, yh_note = ? where id = ?"),
                {stored(in.type), name, note, id});
    if (opening) {
        const qint64 rowId = opening->integer(QStringLiteral("id"));
        if (amount)
            db.exec(QStringLiteral("update jxc_xjyh set xj_je = ? where id = ?"), {value, rowId});
        // The note and the operator follow every change of the account, with or without the
        // amount.
        db.exec(QStringLiteral("update jxc_xjyh set xj_note = ?, a_name = ? where id = ?"), {note, CurAdminName, rowId});
    }
    if (oldName != name)
        renameEverywhere(db, oldName, name);
    // Runs after the renaming because the journal rows now stand under the new name. An opening
    // row without a date gives no starting point, so the run is skipped.
    if (opening && !opening->text(QStringLiteral("xj_rq")).isEmpty())
        RecalcAccountBalances(db, name, opening->text(QStringLiteral("xj_rq")));
    tx.commit();
    return {};
}

QString DeleteAccount(Database &db, qint64 id)
{
    Transaction tx(db);
    const QString name = account(db, id).text(QStringLiteral("yh_name"));
    if (name == CashAccountName)
        return QStringLiteral("“现金”不能删除！");
    if (AccountHasBusiness(db, name))
        return QStringLiteral("该账户已发生过业务，不能删除！");
    // The check above left only opening rows under this name, so deleting by name takes no
    // business row. The name had to be read before the account row goes.
    db.exec(QStringLiteral("delete from jxc_xjyh where xj_kmmc = ?"), {name});
    db.exec(QStringLiteral("delete from jxc_yhzh where id = ?"), {id});
    tx.commit();
    return {};
}

QString SetOpeningAmount(Database &db, qint64 id, double amount)
{
    RequireFits(amount, QStringLiteral("期初金额"));
    Transaction tx(db);
    const QString name = account(db, id).text(QStringLiteral("yh_name"));
    const auto opening = openingRow(db, name);
    if (!opening)
        return OpeningAmountRefusal(db, name);
    const double value = R(amount, ColumnScale);
    // The account's copy and the journal row get the same rounded value, as in AddAccount.
    db.exec(QStringLiteral("update jxc_yhzh set yh_zje = ? where id = ?"), {value, id});
    db.exec(QStringLiteral("update jxc_xjyh set xj_je = ? where id = ?"), {value, opening->integer(QStringLiteral("id"))});
    // The opening amount enters each later balance: raising it from 100 to 150 lifts them by 50,
    // hence the run from the opening date.
    if (!opening->text(QStringLiteral("xj_rq")).isEmpty())
        RecalcAccountBalances(db, name, opening->text(QStringLiteral("xj_rq")));
    tx.commit();
    return {};
}

} // namespace finance
