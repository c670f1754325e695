// The back office and three tills at once on one shop's books, each a program of its own
// (worker/PlaceWorker.cpp): the tills sell and take back the same goods, the member pays
// partly from the card at every till, while the back office posts receipts dated back,
// transfers, stocktakes and cancels. Each place keys a fixed count of documents. Afterwards
// no two documents share a number, every running value is what a recomputation from the
// rows gives, and every document a place reported saved is there, posted once.
#include "BooksRecount.h"
#include "ManyPlaces.h"
#include "PostingFixture.h"

#include "common/DocumentKind.h"
#include "common/Password.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Rounding.h"

#include <QDate>
#include <QMap>
#include <QProcess>
#include <QSet>

#include <memory>

namespace {

using namespace places;

QString day(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }

struct Place {
    const char *role;
    const char *name;    // the operator signed in there
    const char *handler; // the salesperson of its documents
    int documents;
    quint32 seed;
};

// Two tills share an operator, each with its own sign-in: their carts must stay apart. Each
// till has a salesperson of its own, so no row of a salesperson's counts lines them up.
const Place Places[] = {{"office", "admin", "100001", 20, 11},
                        {"till", "收银员甲", "100002", 30, 21},
                        {"till", "收银员乙", "100003", 30, 31},
                        {"till", "收银员甲", "100004", 30, 41}};

// A document as the places reported it.
struct Reported {
    QString kind, number;
    bool cancelled = false;
};

const DocumentKind &kindOf(const QString &code)
{
    static const QMap<QString, const DocumentKind *(*)()> kinds{
        {QStringLiteral("CJ"), [] { return &PurchaseReceiptKind(); }},
        {QStringLiteral("DB"), [] { return &TransferKind(); }},
        {QStringLiteral("PD"), [] { return &StocktakeKind(); }},
        {QStringLiteral("XS"), [] { return &SalesSlipKind(); }},
        {QStringLiteral("XT"), [] { return &SalesReturnKind(); }}};
    return *kinds.value(code)();
}

class ManyPlaces : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        CurAdminSn = QStringLiteral("100001");
        CurRoleSn = QStringLiteral("100001");
        LoadSystemParams(db(), QDate::currentDate());
        applyShopSettings();
        addWarehouse(OtherWarehouse, QStringLiteral("二号仓库"));
        // A point for every 10 yuan, so that the member's points move at every till too.
        db().exec(QStringLiteral("update jxc_jfsz set jf_jfgz = 1, jf_mfje = 10"));
        db().exec(QStringLiteral("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values "
                                 "(?, '金卡', 0.9, 0, 0, 0)"),
                  {MemberLevel});
        insertShopMember(db(), Member, QStringLiteral("VIP01"), MemberStoredValue);
        for (const auto &[sn, name] : {qMakePair("100002", "收银员甲"), qMakePair("100003", "收银员乙")})
            db().insert(QStringLiteral("jxc_admin"), {{"a_sn", sn},
                                                      {"a_name", QString::fromUtf8(name)},
                                                      {"r_sn", "100001"},
                                                      {"a_pos", 1},
                                                      {"a_pwd", QString()},
                                                      {"a_jy", 0},
                                                      {"a_jyt", 0}});
        for (const char *handler : {"100002", "100003", "100004"})
            addStaff(QString::fromLatin1(handler));
        for (const char *name : {"admin", "收银员甲", "收银员乙"})
            OperatorPassword::store(db(), QString::fromUtf8(name), SignInPassword);
        // The openings, a month back, through the purchase posting: every ledger starts at its
        // first row.
        int n = 0;
        for (const QString &g : Goods) {
            insertShopGoods(db(), g, 10, 0, QStringLiteral("商品") + g);
            for (const QString &w : {MainWarehouse, OtherWarehouse}) {
                PurchaseHead h;
                h.warehouse = w;
                receive(QStringLiteral("QC%1").arg(++n), day(30), {{g, 400, 4}}, h);
            }
        }
        m_opening = {MemberStoredValue, db().number(QStringLiteral("select coalesce(hy_zjf, 0) from jxc_hyxx "
                                                                   "where hy_sn = ?"),
                                                    {Member})};
    }

    // Starts every place at once and waits until each has keyed its documents.
    void runPlaces()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("STORLANE_HOME"), homePath());
        env.insert(QStringLiteral("STORLANE_SETTINGS"), homePath() + QStringLiteral("/storlane.ini"));
        std::vector<std::unique_ptr<QProcess>> running;
        for (const Place &p : Places) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->start(buildPath(QStringLiteral("tests/common/test_common_place")),
                           {QString::fromLatin1(p.role), QString::fromUtf8(p.name), QString::fromLatin1(p.handler),
                            QString::number(p.documents), QString::number(p.seed)});
            running.push_back(std::move(process));
        }
        for (size_t i = 0; i < running.size(); ++i) {
            QProcess &process = *running[i];
            SCOPED_TRACE(std::string(Places[i].role) + " " + Places[i].name);
            // A bound for a fault only: the places end when their documents are keyed.
            if (!process.waitForFinished(240000)) {
                ADD_FAILURE() << "the place has not ended";
                process.kill();
                process.waitForFinished();
            }
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
            const QStringList lines =
                QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            EXPECT_FALSE(lines.isEmpty());
            for (const QString &line : lines) {
                const QStringList f = line.split(QLatin1Char(' '));
                if (f[0] == Saved && f.size() == 3) {
                    m_reported << Reported{f[1], f[2]};
                } else if (f[0] == Cancelled && f.size() == 3) {
                    const auto it = std::find_if(m_reported.begin(), m_reported.end(),
                                                 [&](const Reported &r) { return r.number == f[2]; });
                    EXPECT_NE(it, m_reported.end()) << line.toStdString();
                    if (it != m_reported.end())
                        it->cancelled = true;
                } else if (f[0] == Busy) {
                    ++m_busy; // refused with the busy message, which the operator was told
                } else {
                    ADD_FAILURE() << line.toStdString();
                }
            }
        }
    }

    void expectNoNumberTwice()
    {
        for (const char *code : {"CJ", "DB", "PD", "XS", "XT"}) {
            const DocumentKind &k = kindOf(QString::fromLatin1(code));
            EXPECT_EQ(db().text(QStringLiteral("select coalesce(min(") + k.number
                                + QStringLiteral("), '') from (select ") + k.number + QStringLiteral(" from ")
                                + k.headerTable + QStringLiteral(" group by ") + k.number
                                + QStringLiteral(" having count(*) > 1) twice")),
                      QString())
                << code;
        }
        QSet<QString> seen;
        for (const Reported &r : m_reported) {
            EXPECT_FALSE(seen.contains(r.number)) << "reported twice: " << r.number.toStdString();
            seen << r.number;
        }
    }

    // Each document reported saved is audited, with ledger rows; a goods document's lines are
    // in its ledger once. A cancelled one is back to pending with none.
    void expectEveryReportedDocument()
    {
        for (const Reported &r : m_reported) {
            SCOPED_TRACE((r.kind + " " + r.number).toStdString());
            const DocumentKind &k = kindOf(r.kind);
            const Rows heads =
                db().query(QStringLiteral("select ") + k.status() + QStringLiteral(" as status from ") + k.headerTable
                               + QStringLiteral(" where ") + k.number + QStringLiteral(" = ?"),
                           {r.number});
            ASSERT_EQ(heads.size(), 1);
            EXPECT_EQ(heads[0].integer("status"), r.cancelled ? 0 : 1);
            const double ledgerRows =
                db().number(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {r.number});
            if (r.cancelled) {
                EXPECT_EQ(ledgerRows, 0);
                continue;
            }
            EXPECT_GT(ledgerRows, 0);
            if (r.kind == QLatin1String("DB") || r.kind == QLatin1String("PD"))
                continue;
            const Rows lines =
                db().query(QStringLiteral("select g_sn, sum(abs(") + k.line("sl") + QStringLiteral(")) as qty from ")
                               + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                               + QStringLiteral(" = ? and g_sn <> '00000000' group by g_sn order by g_sn"),
                           {r.number});
            const Rows posted = db().query(
                QStringLiteral("select g_sn, sum(abs(gl_sl)) as qty from jxc_goodslist where gl_djh = ? and g_sn <> "
                               "'00000000' group by g_sn order by g_sn"),
                {r.number});
            ASSERT_EQ(lines.size(), posted.size());
            for (int i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(posted[i].text("g_sn"), lines[i].text("g_sn"));
                EXPECT_DOUBLE_EQ(posted[i].num("qty"), lines[i].num("qty")) << lines[i].text("g_sn").toStdString();
            }
        }
    }

    void expectEveryRunningValue()
    {
        for (const QString &g : Goods) {
            for (const QString &w : {MainWarehouse, OtherWarehouse})
                recount::expectStockFollowsLedger(db(), g, w, recount::expectLedgerFromScratch(db(), g, w), false,
                                                  false);
            recount::expectGoodsStockIsItsRows(db(), g);
        }
        for (const Row &r : db().query(QStringLiteral("select distinct k_ghskh, k_type from jxc_ysyfk")))
            recount::expectPartnerAccount(db(), r.text(0), r.text(1));
        EXPECT_NEAR(db().number(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn = ?"), {Supplier}),
                    recount::expectPartnerAccount(db(), Supplier, QStringLiteral("ghs")), 1e-6);
        for (const Row &r : db().query(QStringLiteral("select distinct fp_ghskh, fp_type from jxc_fpdjb")))
            recount::expectInvoiceRegister(db(), r.text(0), r.text(1));
        for (const Row &r : db().query(QStringLiteral("select distinct xj_kmmc from jxc_xjyh")))
            recount::expectCashAccount(db(), r.text(0));
        const recount::CardFigures card = recount::cardFromDocuments(db(), Member, m_opening);
        const auto member = db().one(QStringLiteral("select hy_zhje, hy_zjf from jxc_hyxx where hy_sn = ?"), {Member});
        EXPECT_DOUBLE_EQ(member->num("hy_zhje"), card.storedValue);
        EXPECT_DOUBLE_EQ(member->num("hy_zjf"), card.points);
    }

    recount::CardFigures m_opening;
    QVector<Reported> m_reported;
    int m_busy = 0;
};

} // namespace

TEST_F(ManyPlaces, ABackOfficeAndThreeTillsPostAtOnceAndTheBooksAddUp)
{
    runPlaces();
    expectNoNumberTwice();
    expectEveryReportedDocument();
    expectEveryRunningValue();
    // Every kind went through at some place, and the member's card moved.
    QSet<QString> kinds;
    for (const Reported &r : m_reported)
        kinds << r.kind;
    EXPECT_EQ(kinds, (QSet<QString>{"CJ", "DB", "PD", "XS", "XT"})) << m_busy << " refused as busy";
    EXPECT_NE(db().number(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = ?"), {Member}), MemberStoredValue);
}
