// Audit, cancelled audit, refusals and delete of the account documents.
#include "AccountsFixture.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/DocumentKind.h"

namespace {

// Drives receivable and payable registrations, collections and payments through save, audit,
// cancelled audit and delete, and reads the tables back to check what was booked. The fixture
// supplies the database, the save helpers and the short queries. Parameter tables hold the
// expected figures, with a function per case that yields the document kind, so one test body
// serves both the member and the supplier side. Single tests cover back-dating, numbering and the
// balance printed on a note.
struct AuditCase {
    const DocumentKind &(*kind)();
    double amount, roundOff;
    double balance;  // the partner's balance after the audit (an opening registration of 100 before)
    // Signed as seen from the account: a collection is positive, a payment negative.
    double cash;     // the journal row's amount; 0: none
    QString cashKind;
    QString flag;    // goods-ledger flag of the round-off; empty: none
    // Compared only when a flag is given, because without a round-off there is no goods-ledger row
    // to read it from.
    double profit;
};

class AuditTable : public AccountsTest, public ::testing::WithParamInterface<AuditCase> {};

// Gives the kind that raises the balance of the same partner side, so a collection or payment has
// a debt to work on; a registration maps to itself.
const DocumentKind &registrationOf(const DocumentKind &k)
{
    return k.partner == PartnerKind::Member ? ReceivableKind() : PayableKind();
}

} // namespace

TEST_P(AuditTable, AuditBooksEverythingAndCancelTakesItBack)
{
    const AuditCase &c = GetParam();
    const DocumentKind &kind = c.kind();
    const QString partner = partnerOf(kind), type = typeOf(kind);
    // The opening entry lies on an earlier day, so it does not use up a number of the day under
    // test.
    saveAudited(registrationOf(kind), QStringLiteral("2025-03-01"), 100);
    const QString no = save(kind, QStringLiteral("2025-03-05"), c.amount, c.roundOff);
    EXPECT_EQ(no, kind.prefix + QStringLiteral("25030510001"));
    // Taken after the save but before the audit: cancelling has to return to the saved, unaudited
    // document, not to an empty database.
    const QStringList before = bookRows();

    // A failed audit stops the test here, since everything below reads what it booked.
    ASSERT_TRUE(accounts::auditAccountDocument(db(), kind, no));
    EXPECT_FALSE(accounts::auditAccountDocument(db(), kind, no)); // already audited: nothing more
    // Amount and round-off both reduce the opening 100: 95 and 5 leave 0, while 95 and -5 leave
    // 10.
    EXPECT_EQ(GetCurrentBalance(db(), partner, type).toDouble(), c.balance);
    // Suppliers also carry their balance in their own master row, which has to agree with the
    // ledger.
    if (type == QLatin1String("ghs"))
        EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn = ?", {partner}), c.balance);
    EXPECT_EQ(text("select k_check || '/' || k_checker from jxc_ysyfk_dj where gl_djh = ?", {no}), "1/admin");
    // The round-off row does not disturb this count: it has a number of its own and points back
    // through gl_djh2.
    EXPECT_EQ(num("select count(*) from jxc_ysyfk where gl_djh = ?", {no}), 1);

    const double cashRows = num("select count(*) from jxc_xjyh where gl_djh = ?", {no});
    if (c.cash == 0) {
        EXPECT_EQ(cashRows, 0);
    } else {
        EXPECT_EQ(text("select xj_dlx || '/' || xj_kmmc from jxc_xjyh where gl_djh = ?", {no}), c.cashKind + "/现金");
        EXPECT_EQ(num("select xj_je from jxc_xjyh where gl_djh = ?", {no}), c.cash);
        // The opening registration writes no journal row, so the account balance equals this one
        // document's amount.
        EXPECT_EQ(GetAccountBalance(db(), QStringLiteral("现金")).toDouble(), c.cash);
    }
    // The link in gl_djh2 is the way to the round-off row, as its number is drawn separately.
    const QString roundOffNo = text("select gl_djh from jxc_ysyfk where gl_djh2 = ?", {no});
    if (c.flag.isEmpty()) {
        EXPECT_TRUE(roundOffNo.isEmpty());
        EXPECT_EQ(num("select count(*) from jxc_goodslist"), 0);
    } else {
        const QString side = kind.partner == PartnerKind::Member ? QStringLiteral("YS") : QStringLiteral("YF");
        // The round-off is booked as a registration, so it takes that prefix and the first number
        // of the document's day.
        EXPECT_EQ(roundOffNo, side + QStringLiteral("25030510001"));
        // The sign turns round: a round-off of 5 is booked as -5 and one of -5 as 5, under the
        // same "increase" wording.
        EXPECT_EQ(fields("select k_note, k_yfje, k_djtxt from jxc_ysyfk where gl_djh2 = ?", {no}),
                  (kind.prefix == "SK" ? QStringLiteral("收款单抹零登记：") : QStringLiteral("付款单抹零登记：")) + no
                      + "/" + QString::number(-c.roundOff) + "/"
                      + (side == "YS" ? "增加应收款(抹零)" : "增加应付款(抹零)"));
        const auto line = db().one(QStringLiteral("select * from jxc_goodslist where gl_djh2 = ?"), {no});
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->text("g_sn"), "00000000");
        EXPECT_EQ(line->text("gl_flag"), c.flag);
        EXPECT_EQ(line->text("gl_djh"), roundOffNo);
        EXPECT_EQ(line->num("gl_je"), -c.roundOff);
        EXPECT_EQ(line->num("gl_lr"), c.profit);
    }
    // Compares the stored running balances with a recomputation before the cancel removes the rows
    // again.
    expectBalancesRecomputed(partner, type, QStringLiteral("现金"));

    ASSERT_TRUE(accounts::cancelAccountDocument(db(), kind, no));
    EXPECT_FALSE(accounts::cancelAccountDocument(db(), kind, no));
    // The complete row lists are compared, so a leftover round-off, journal or goods-ledger row
    // would show up as well as a wrong figure.
    EXPECT_EQ(bookRows(), before);
    EXPECT_EQ(GetCurrentBalance(db(), partner, type), "100");
}

// Registrations add to the opening 100, giving 130. The settlements cover a positive, a zero and a
// negative round-off; only the collection's round-off lowers profit, by 5, while the payment's
// goes to the ledger with profit 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AuditTable,
    ::testing::Values(AuditCase{ReceivableKind, 30, 0, 130, 0, {}, {}, 0},
                      AuditCase{PayableKind, 30, 0, 130, 0, {}, {}, 0},
                      AuditCase{CollectionKind, 95, 5, 0, 95, QStringLiteral("收款单"), QStringLiteral("xs"), -5},
                      AuditCase{PaymentKind, 95, 5, 0, -95, QStringLiteral("付款单"), QStringLiteral("cj"), 0},
                      AuditCase{CollectionKind, 95, 0, 5, 95, QStringLiteral("收款单"), {}, 0},
                      AuditCase{PaymentKind, 95, -5, 10, -95, QStringLiteral("付款单"), QStringLiteral("cj"), 0}),
    [](const ::testing::TestParamInfo<AuditCase> &i) {
        // The round-off must be part of the name: two collections and two payments share the
        // amount 95, and test names have to be unique within a suite.
        return caseName({i.param.kind().prefix, casePart(i.param.amount), casePart(i.param.roundOff)});
    });

TEST_F(AccountsTest, BackDatedAuditRerunsTheLaterEntries)
{
    saveAudited(ReceivableKind(), QStringLiteral("2025-03-01"), 100);
    saveAudited(ReceivableKind(), QStringLiteral("2025-03-10"), 50);
    saveAudited(CollectionKind(), QStringLiteral("2025-03-20"), 20);
    // The row id is kept so that the same entry can be read before and after the back-dated audit.
    const QString late = text("select id from jxc_ysyfk where k_rq = '2025-03-20'");
    // 100 + 50 - 20 gives 130.
    EXPECT_EQ(num("select k_ljje from jxc_ysyfk where id = ?", {late}), 130);
    saveAudited(CollectionKind(), QStringLiteral("2025-03-05"), 60, 4);
    // The entry of the 5th takes off 60 and its round-off of 4, so the running total stored on the
    // 20th must drop from 130 to 66.
    EXPECT_EQ(num("select k_ljje from jxc_ysyfk where id = ?", {late}), 66);
    EXPECT_EQ(GetCurrentBalance(db(), "100002", "kh"), "66");
    expectBalancesRecomputed("100002", "kh", QStringLiteral("现金"));
    // The journal is carried forward too: 60 and then 20 make 80. The round-off of 4 is no cash
    // and stays out.
    EXPECT_EQ(num("select xj_ljje from jxc_xjyh where gl_djh like 'SK250320%'"), 80);
}

struct RefusalCase {
    const DocumentKind &(*kind)();
    double amount;
    QString handler, account;
    QString want;
};
class SaveRefusals : public AccountsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SaveRefusals, NothingIsWritten)
{
    const RefusalCase &c = GetParam();
    // Partner and date are filled in for every case, so they cannot be the reason for the refusal.
    accounts::AccountDocInput in;
    in.partnerSn = partnerOf(c.kind());
    in.date = QStringLiteral("2025-03-05");
    in.amount = c.amount;
    in.handlerSn = c.handler;
    in.account = c.account;
    EXPECT_EQ(accounts::saveAccountDocument(db(), c.kind(), in).refusal, c.want);
    // The refusal must come before any write, so the document table is still empty.
    EXPECT_EQ(num("select count(*) from jxc_ysyfk_dj"), 0);
}

// Registrations leave the account empty and are refused for another reason. The last row is
// complete but for an amount too large for the column.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SaveRefusals,
    ::testing::Values(RefusalCase{ReceivableKind, 0, "100001", {}, QStringLiteral("应收款不能为0！")},
                      RefusalCase{PayableKind, 0, "100001", {}, QStringLiteral("应付款不能为0！")},
                      RefusalCase{CollectionKind, 0, "100001", "现金", QStringLiteral("收款不能为0！")},
                      RefusalCase{ReceivableKind, 10, {}, {}, QStringLiteral("经办人不能为空！")},
                      RefusalCase{CollectionKind, 10, "100001", {}, QStringLiteral("收款账户不能为空！")},
                      RefusalCase{PaymentKind, 10, "100001", {}, QStringLiteral("付款账户不能为空！")},
                      RefusalCase{PaymentKind, 1e30, "100001", "现金", QStringLiteral("付款金额超出可保存的范围！")}),
    [](const ::testing::TestParamInfo<RefusalCase> &i) {
        return caseName({i.param.kind().prefix, casePart(i.param.amount), i.param.handler.isEmpty() ? "nohandler" : "h",
                         i.param.account.isEmpty() ? "noaccount" : "a"});
    });

TEST_F(AccountsTest, AuditedDocumentsAreNeitherChangedNorDeleted)
{
    const QString no = saveAudited(CollectionKind(), QStringLiteral("2025-03-05"), 10);
    const qint64 id = db().number(QStringLiteral("select id from jxc_ysyfk_dj where gl_djh = ?"), {no});
    accounts::AccountDocInput in;
    // A set id makes the save a change of that document instead of a new one.
    in.id = id;
    in.amount = 20;
    in.handlerSn = QStringLiteral("100001");
    in.account = QStringLiteral("现金");
    in.date = QStringLiteral("2025-03-05");
    EXPECT_EQ(accounts::saveAccountDocument(db(), CollectionKind(), in).refusal, "该单据已审核，不能修改！");
    EXPECT_EQ(accounts::deleteAccountDocument(db(), CollectionKind(), id), "该单据已审核，不能删除！");
    // The stored amount is still 10, so neither the refused change to 20 nor the refused delete
    // left a trace.
    EXPECT_EQ(num("select k_sfje from jxc_ysyfk_dj where id = ?", {id}), 10);
}

// The settled documents live in different tables, so each case names the table, its number column
// and its paid column.
struct GiveBackCase {
    const DocumentKind &(*kind)();
    QString settled, table, number, paid;
    double before, amount, after;
};
class DeleteGivesBack : public AccountsTest, public ::testing::WithParamInterface<GiveBackCase> {};

// A collection or payment that settled a document gives its amount back when deleted
// unaudited, never across 0.
TEST_P(DeleteGivesBack, SettledAmountFalls)
{
    const GiveBackCase &c = GetParam();
    db().insert(c.table, {{c.number, c.settled}, {c.paid, c.before}});
    const QString no = save(c.kind(), QStringLiteral("2025-03-05"), c.amount);
    // The saved document is linked to what it settles directly in the table; deleting follows this
    // link to find the row to reduce.
    db().exec(QStringLiteral("update jxc_ysyfk_dj set gl_djh2 = ? where gl_djh = ?"), {c.settled, no});
    const qint64 id = db().number(QStringLiteral("select id from jxc_ysyfk_dj where gl_djh = ?"), {no});
    EXPECT_EQ(accounts::deleteAccountDocument(db(), c.kind(), id), "");
    EXPECT_EQ(num("select count(*) from jxc_ysyfk_dj"), 0);
    // Table and column names cannot be bound as values, so they are joined into the text, while
    // the number is bound.
    EXPECT_EQ(num("select " + c.paid + " from " + c.table + " where " + c.number + " = ?", {c.settled}), c.after);
}

// Paid 100 less 60 leaves 40, but 50 less 60 stops at 0. Returns hold negative amounts and run the
// other way: -50 less -20 is -30, and -10 less -30 would be 20, so it also stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Settled, DeleteGivesBack,
    ::testing::Values(GiveBackCase{CollectionKind, "XS25030510001", "jxc_lsxsd", "gl_djh", "ls_hkje", 100, 60, 40},
                      GiveBackCase{CollectionKind, "XS25030510002", "jxc_lsxsd", "gl_djh", "ls_hkje", 50, 60, 0},
                      GiveBackCase{CollectionKind, "XT25030510001", "jxc_xsthd", "gl_djh", "th_hkje", -50, -20, -30},
                      GiveBackCase{PaymentKind, "CJ25030510001", "jxc_jhd", "j_sn", "j_hkje", 80, 30, 50},
                      GiveBackCase{PaymentKind, "CT25030510001", "jxc_thd", "gl_djh", "th_hkje", -10, -30, 0}),
    [](const ::testing::TestParamInfo<GiveBackCase> &i) {
        return caseName({i.param.settled, casePart(i.param.before), casePart(i.param.amount)});
    });

// Without a link in gl_djh2 the sale must keep its 100, even though partner business of the same
// day exists.
TEST_F(AccountsTest, DeletingAnUnsettledCollectionTouchesNoSale)
{
    db().insert("jxc_lsxsd", {{"gl_djh", "XS25030510001"}, {"ls_hkje", 100.0}});
    const QString no = save(CollectionKind(), QStringLiteral("2025-03-05"), 60);
    const qint64 id = db().number(QStringLiteral("select id from jxc_ysyfk_dj where gl_djh = ?"), {no});
    EXPECT_EQ(accounts::deleteAccountDocument(db(), CollectionKind(), id), "");
    EXPECT_EQ(num("select ls_hkje from jxc_lsxsd"), 100);
}

TEST_F(AccountsTest, NumbersAreDrawnPerDayInsideTheSave)
{
    EXPECT_EQ(save(ReceivableKind(), "2025-03-05", 1), "YS25030510001");
    EXPECT_EQ(save(ReceivableKind(), "2025-03-05", 1), "YS25030510002");
    // A new day starts its own run of numbers.
    EXPECT_EQ(save(ReceivableKind(), "2025-03-06", 1), "YS25030610001");
    // An audited collection's round-off row takes the next registration number of its day.
    saveAudited(CollectionKind(), "2025-03-05", 10, 1);
    // The filter on gl_djh2 picks out the round-off row. The two unaudited registrations already
    // hold 10001 and 10002, so the next number is 10003.
    EXPECT_EQ(text("select gl_djh from jxc_ysyfk where k_djlx = 'YS' and gl_djh2 <> ''"), "YS25030510003");
}

TEST_F(AccountsTest, NoteBalanceCountsAnUnauditedRegistrationOnce)
{
    saveAudited(ReceivableKind(), "2025-03-01", 100);
    const QString no = save(ReceivableKind(), "2025-03-02", 30);
    // The unaudited 30 is not yet in the balance of 100, so the note has to add it.
    EXPECT_EQ(accounts::noteBalance(db(), ReceivableKind(), no), "130");
    ASSERT_TRUE(accounts::auditAccountDocument(db(), ReceivableKind(), no));
    // After the audit the balance itself is 130; adding the document again would show 160.
    EXPECT_EQ(accounts::noteBalance(db(), ReceivableKind(), no), "130");
    // A collection's note shows the balance as it stands, audited or not.
    const QString sk = save(CollectionKind(), "2025-03-03", 50);
    // The open collection of 50 is not deducted, so the note shows 130 and not 80.
    EXPECT_EQ(accounts::noteBalance(db(), CollectionKind(), sk), "130");
}
