// A fresh database with a signed-in administrator, today fixed on 2024-03-15, two decimals,
// and helpers that write the rows the statements read as the postings leave them.
#pragma once
#include "TestSupport.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/Clock.h"

#include <QDate>

// The helpers insert rows directly instead of going through saving and auditing. Nothing is
// calculated or checked on the way, so a test must pass signs, balances and totals that fit
// together, and can also build states that are awkward to reach by posting.
class FinanceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Has to come before the operator is set, otherwise it would clear the values assigned
        // below.
        ClearSessionGlobals();
        CurAdminSn = QStringLiteral("100001");
        CurAdminName = QStringLiteral("admin");
        CurRoleSn = QStringLiteral("100001");
        // Statements that depend on the current day give the same result whenever the tests run.
        // The parameters are loaded for the same date so that both agree.
        Clock::setToday(QDate(2024, 3, 15));
        LoadSystemParams(db(), QDate(2024, 3, 15));
        // Set after LoadSystemParams(), so the decimals the tests expect hold whatever the loaded
        // parameters say.
        AmountDecimals = 2;
        QtyDecimals = 2;
        TotalDecimals = QStringLiteral("2");
        // With both rights granted, cost and sale price are visible by default; a test of hidden
        // figures switches them off itself.
        RightSeeCost = true;
        RightSeeSalePrice = true;
    }
    void TearDown() override
    {
        // The null date ends the fixed day. Without it 2024-03-15 would stay in force for tests
        // that run later in the same process.
        Clock::setToday(QDate());
        ClearSessionGlobals();
        DbTest::TearDown();
    }

    // An expense ("费用", stored negative) or income ("收入") entry, audited unless said.
    qint64 entry(const QString &date, const QString &kind, const QString &side, double amount, bool audited = true,
                 const QString &note = {})
    {
        // The amount is stored as given, so the caller passes an expense as negative, for example
        // -50. All entries of a side share one fixed number, which makes the returned id the way
        // to tell them apart. Any side other than "收入" gets the expense number.
        return db().insert(QStringLiteral("jxc_yyfy"), {{QStringLiteral("fy_rq"), date},
                                                        {QStringLiteral("gl_djh"), side == QStringLiteral("收入") ? QStringLiteral("SR2403") : QStringLiteral("FY2403")},
                                                        {QStringLiteral("fy_lx"), kind},
                                                        {QStringLiteral("fy_je"), amount},
                                                        {QStringLiteral("fy_sc"), side},
                                                        {QStringLiteral("fy_chk"), audited ? QStringLiteral("1") : QStringLiteral("0")},
                                                        {QStringLiteral("fy_kmmc"), QStringLiteral("现金")},
                                                        {QStringLiteral("u_sn"), QStringLiteral("100001")},
                                                        {QStringLiteral("fy_note"), note},
                                                        {QStringLiteral("a_name"), QStringLiteral("admin")}});
    }
    // A row of a partner's running account.
    qint64 account(const QString &type, const QString &partner, const QString &date, double balance,
                   const QString &kind = QStringLiteral("YS"), double due = 0, double paid = 0,
                   const QString &number = QStringLiteral("YS2403"))
    {
        // The balance is taken as given and not worked out from due and paid, so several rows of
        // one partner need balances that continue each other. The kind fills both the code and its
        // display text.
        return db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_type"), type},
                                                         {QStringLiteral("k_ghskh"), partner},
                                                         {QStringLiteral("k_rq"), date},
                                                         {QStringLiteral("k_ljje"), balance},
                                                         {QStringLiteral("k_djlx"), kind},
                                                         {QStringLiteral("k_djtxt"), kind},
                                                         {QStringLiteral("k_yfje"), due},
                                                         {QStringLiteral("k_sfje"), paid},
                                                         {QStringLiteral("gl_djh"), number},
                                                         {QStringLiteral("u_sn"), QStringLiteral("100001")},
                                                         {QStringLiteral("a_name"), QStringLiteral("admin")}});
    }
    // A counted row of the cash and bank journal with its running balance.
    qint64 journal(const QString &accountName, const QString &date, double balance, bool audited = true)
    {
        // The movement is always 0 and only the running balance is set. That suits statements that
        // read the last balance up to a date; one that adds up xj_je would get 0.
        return db().insert(QStringLiteral("jxc_xjyh"), {{QStringLiteral("xj_kmmc"), accountName},
                                                        {QStringLiteral("xj_rq"), date},
                                                        {QStringLiteral("xj_je"), 0},
                                                        {QStringLiteral("xj_ljje"), balance},
                                                        {QStringLiteral("xj_chk"), audited ? QStringLiteral("1") : QStringLiteral("0")}});
    }
    // The balance here is the one kept on the customer's own record. It is independent of the rows
    // account() writes, so a test that compares the two must write both.
    void customer(const QString &sn, const QString &name, const QString &jm, double balance, bool disabled = false)
    {
        db().insert(QStringLiteral("jxc_khxx"), {{QStringLiteral("kh_sn"), sn},
                                                 {QStringLiteral("kh_name"), name},
                                                 {QStringLiteral("kh_jm"), jm},
                                                 {QStringLiteral("kh_lwje"), balance},
                                                 {QStringLiteral("kh_forbid"), disabled ? 1 : 0}});
    }
    // Mirrors customer() for the supplier table. The disabled flag is stored as the number 1 or 0,
    // unlike the audit flags above, which are texts.
    void supplier(const QString &sn, const QString &name, const QString &jm, double balance, bool disabled = false)
    {
        db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), sn},
                                                  {QStringLiteral("ghs_name"), name},
                                                  {QStringLiteral("ghs_jm"), jm},
                                                  {QStringLiteral("ghs_lwje"), balance},
                                                  {QStringLiteral("ghs_forbid"), disabled ? 1 : 0}});
    }
    // A sale or return row of the stock ledger.
    void saleRow(const QString &flag, const QString &date, double total, double cost, double profit,
                 const QString &warehouse = QStringLiteral("100001"))
    {
        // Total, cost and profit are stored separately and not checked against each other, so a
        // sale of 100 with a cost of 60 needs 40 passed as its profit. Number, article and handler
        // are the same in every row; only the flag, date, warehouse and figures can tell rows
        // apart.
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_flag"), flag},
                                                      {QStringLiteral("gl_djh"), QStringLiteral("XS24030110001")},
                                                      {QStringLiteral("gl_kdrq"), date},
                                                      {QStringLiteral("g_sn"), QStringLiteral("10000001")},
                                                      {QStringLiteral("g_name"), QStringLiteral("铅笔")},
                                                      {QStringLiteral("ck_sn"), warehouse},
                                                      {QStringLiteral("gl_zje"), total},
                                                      {QStringLiteral("gl_zcb"), cost},
                                                      {QStringLiteral("gl_lr"), profit},
                                                      {QStringLiteral("u_name"), QStringLiteral("张三")}});
    }
};
