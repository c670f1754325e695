// One place of the shop as a program of its own, for the several-places test: it opens the
// books its settings file names (STORLANE_SETTINGS, STORLANE_HOME) as the programs do, signs
// its operator in, and keys, saves and audits a fixed count of documents through the data
// functions of the windows, reporting each on a line of its own (ManyPlaces.h).
//
//   test_common_place office <operator> <salesperson> <documents> <seed>
//       back-dated purchase receipts, transfers to the second warehouse, stocktakes of the
//       main warehouse and cancels of its own receipts and transfers
//   test_common_place till <operator> <salesperson> <documents> <seed>
//       counter sales of the shared goods, for the member partly from the card, and returns
//       of its own earlier sales (the member's refund onto the card)
#include "../ManyPlaces.h"

#include "common/BillNo.h"
#include "common/CancelAudit.h"
#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/OperationLog.h"
#include "common/Password.h"
#include "common/PostStock.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/Tenders.h"
#include "database/DataModule.h"
#include "database/EditionParams.h"
#include "database/Rounding.h"
#include "platform/Application.h"
#include "platform/Messages.h"
#include "pos/PosReturn.h"
#include "pos/PosSale.h"
#include "purchasing/PurchaseReceipt.h"
#include "stock/Stocktake.h"
#include "stock/Transfer.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

using namespace places;

QTextStream out(stdout);

void report(const QString &what, const QString &kind, const QString &detail = {})
{
    out << what << ' ' << kind;
    if (!detail.isEmpty())
        out << ' '
            << QString(detail)
                   .replace(QLatin1Char('\n'), QLatin1Char(' '))
                   .replace(QLatin1Char('\r'), QLatin1Char(' '));
    out << '\n';
    out.flush();
}

QString day(int back) { return QDate::currentDate().addDays(-back).toString(QStringLiteral("yyyy-MM-dd")); }

// The box the operator was shown for a refused document: the busy message counts as told.
void reportRefusal(const QString &kind, const QString &shown)
{
    if (shown.startsWith(QStringLiteral("数据库正被其他用户或程序占用"))
        && shown.endsWith(QStringLiteral("本次操作未完成。")))
        report(Busy, kind);
    else
        report(QStringLiteral("refused"), kind, shown);
}

// Runs one document's keying, saving and audit as the window does; an error reaches the
// programs' handler, which undoes what was left open and shows its box.
void document(const QString &kind, const std::function<void()> &work)
{
    Messages::clearHistory();
    try {
        work();
    } catch (...) {
        Application::reportError(std::current_exception());
        reportRefusal(kind, Messages::lastText());
    }
}

DocumentLine pricedLine(double qty, double price)
{
    DocumentLine v;
    v.dj = v.taxdj = price;
    v.sl = qty;
    v.je = v.zje = R(qty * price, 2);
    return v;
}

// ---------------------------------------------------------------- the back office

class Office {
public:
    Office(Database &db, quint32 seed) : m_db(db), m_rng(seed) {}

    void run(int count)
    {
        for (int i = 0; i < count; ++i) {
            switch (i % 4) {
            case 0:
                receipt();
                break;
            case 1:
                transfer();
                break;
            case 2:
                stocktake();
                break;
            default:
                cancelOne();
                break;
            }
        }
    }

private:
    QString goods() { return Goods[int(m_rng.bounded(Goods.size()))]; }
    double qty() { return (100 + m_rng.bounded(900)) / 100.0; }
    QString op() const { return CurAdminName; }

    // Dated up to ten days back: the ledgers of its goods re-run from that day while the tills
    // sell them today.
    void receipt()
    {
        document(QStringLiteral("CJ"), [&] {
            const QString date = day(1 + int(m_rng.bounded(10)));
            const auto s = purchasing::currentReceiptSettings();
            const DocumentKind &k = PurchaseReceiptKind();
            QString n = documents::numberOverHeaders(m_db, k, date);
            const double price = (300 + m_rng.bounded(400)) / 100.0;
            for (int lines = 1 + int(m_rng.bounded(2)); lines > 0; --lines)
                documents::insertScratchRow(m_db, goods(), pricedLine(qty(), price), op());
            n = documents::ensureOwnNumber(m_db, k, n, date, op());
            purchasing::copyScratchRows(m_db, n, s);
            purchasing::ReceiptHeader h;
            h.billNo = n;
            h.supplierSn = Supplier;
            h.supplierText = QStringLiteral("默认供货商");
            h.warehouseSn = MainWarehouse;
            h.date = date;
            h.handlerSn = Handler;
            h.settlement = 1; // the rest on account
            h.paid = R(purchasing::linesTotal(m_db, n, s) / 2, 2);
            h.account = Account;
            h.invoiceNo = QStringLiteral("FP") + n;
            h.invoiceAmount = h.paid;
            const QString saved = purchasing::saveReceipt(m_db, h, s).billNo;
            const purchasing::CheckResult audit = purchasing::auditReceipt(m_db, saved, s);
            if (!audit.ok)
                return reportRefusal(QStringLiteral("CJ"), audit.message);
            report(Saved, QStringLiteral("CJ"), saved);
            m_mine << qMakePair(QStringLiteral("CJ"), saved);
        });
    }

    void transfer()
    {
        document(QStringLiteral("DB"), [&] {
            const QString date = day(int(m_rng.bounded(6)));
            const DocumentKind &k = TransferKind();
            QString n = documents::numberOverHeaders(m_db, k, date);
            const QString g = goods();
            const double cost = stock::transferCost(m_db, g, MainWarehouse, date, stock::currentTransferSettings());
            documents::insertScratchRow(m_db, g, pricedLine(qty(), cost), op());
            n = documents::ensureOwnNumber(m_db, k, n, date, op());
            documents::copyScratchRows(m_db, k, n, op(), [](const DocumentLine &l) { return l; });
            const stock::TransferHeader h{
                .billNo = n, .outSn = MainWarehouse, .inSn = OtherWarehouse, .date = date, .handlerSn = Handler};
            const QString saved = stock::saveTransfer(m_db, h, stock::currentTransferSettings());
            const StockAuditResult audit = stock::auditTransfer(m_db, saved);
            if (!audit.ok)
                return reportRefusal(QStringLiteral("DB"), audit.message);
            report(Saved, QStringLiteral("DB"), saved);
            m_mine << qMakePair(QStringLiteral("DB"), saved);
        });
    }

    // Today, of the main warehouse the tills sell from: counted a few pieces off the book.
    void stocktake()
    {
        document(QStringLiteral("PD"), [&] {
            const QString date = day(0);
            const QString g = goods();
            stock::addStocktakeRow(m_db, g, MainWarehouse, op());
            const qint64 row = qint64(m_db.number(QStringLiteral("select max(id) from jxc_tempspxf where g_sn = ? and ")
                                                      + documents::ownRows(),
                                                  Params{g} + documents::ownRowValues(op())));
            // Off the book the row took when it was added: a till selling the goods meanwhile
            // would otherwise count some of them right by chance, leaving nothing to post.
            const double book =
                m_db.number(QStringLiteral("select coalesce(ts_dj, 0) from jxc_tempspxf where id = ?"), {row});
            stock::writeCount(m_db, LineDestination::Scratch, row, {}, g, MainWarehouse,
                              book + (m_rng.bounded(2) ? 1 : -1) * double(1 + m_rng.bounded(3)),
                              stock::currentTransferSettings());
            const DocumentKind &k = StocktakeKind();
            QString n = documents::numberOverHeaders(m_db, k, date);
            n = documents::ensureOwnNumber(m_db, k, n, date, op());
            stock::copyStocktakeRows(m_db, n, op());
            const stock::StocktakeHeader h{
                .billNo = n, .warehouseSn = MainWarehouse, .date = date, .handlerSn = Handler};
            const QString saved = stock::saveStocktake(m_db, h, stock::currentTransferSettings());
            const StockAuditResult audit = stock::auditStocktake(m_db, saved);
            if (!audit.ok)
                return reportRefusal(QStringLiteral("PD"), audit.message);
            report(Saved, QStringLiteral("PD"), saved);
        });
    }

    // The newest of its own receipts and transfers still audited.
    void cancelOne()
    {
        if (m_mine.isEmpty())
            return;
        const auto [kind, number] = m_mine.takeLast();
        document(kind, [&] {
            CancelAuditResult.clear();
            if (kind == QLatin1String("CJ"))
                CancelPurchaseAudit(m_db, number);
            else
                CancelTransferAudit(m_db, number);
            if (CancelAuditResult != QLatin1String("ok"))
                return reportRefusal(kind, Messages::lastText());
            report(Cancelled, kind, number);
        });
    }

    Database &m_db;
    QRandomGenerator m_rng;
    QVector<QPair<QString, QString>> m_mine;
};

// ---------------------------------------------------------------- a till

class Till {
public:
    Till(Database &db, QString handler, quint32 seed) : m_db(db), m_handler(std::move(handler)), m_rng(seed) {}

    void run(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (i % 4 == 3 && !m_sold.isEmpty())
                giveBack();
            else
                sell(i % 2 == 1);
        }
    }

private:
    void sell(bool member)
    {
        pos::Sale sale{
            .saleNo = GetNextBillNo(m_db, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS")),
            .warehouseSn = MainWarehouse,
            .memberSn = member ? Member : QStringLiteral("100001"),
            .levelSn = member ? MemberLevel : QStringLiteral("100001"),
            .levelRate = member ? QStringLiteral("0.9") : QStringLiteral("1")};
        document(QStringLiteral("XS"), [&] {
            try {
                // Overlapping goods, one to three of each scanned.
                for (int lines = 1 + int(m_rng.bounded(3)); lines > 0; --lines) {
                    const QString g = Goods[int(m_rng.bounded(Goods.size()))];
                    for (int n = 1 + int(m_rng.bounded(3)); n > 0; --n)
                        pos::addGoods(m_db, sale, g);
                }
                const pos::Totals totals = pos::refreshTotals(m_db, sale);
                const double due = pos::amountDue(totals.amount, PosPayDecimals).toDouble();
                Tenders::Split split;
                if (member) {
                    const double balance = m_db.number(
                        QStringLiteral("select coalesce(hy_zhje, 0) from jxc_hyxx where hy_sn = ?"), {Member});
                    split.storedValue = std::max(0.0, std::min(balance, R(due / 2, 2)));
                }
                split.cash = R(due - split.storedValue, 2);
                pos::saveSale(m_db, sale, {.due = due, .split = split, .handlerSn = m_handler});
            } catch (...) {
                // The cart of a sale that did not go through is cleared before the next.
                try {
                    pos::deleteCart(m_db, sale);
                } catch (...) {
                }
                throw;
            }
            report(Saved, QStringLiteral("XS"), sale.saleNo);
            m_sold << qMakePair(sale.saleNo, member);
        });
    }

    // One piece of the first line of an earlier sale; the member's refund goes onto the card.
    void giveBack()
    {
        const auto [saleNo, member] = m_sold.takeAt(int(m_rng.bounded(m_sold.size())));
        document(QStringLiteral("XT"), [&] {
            const pos::ReturnLoad load = pos::loadSaleForReturn(m_db, saleNo, GetNextSalesReturnNo(m_db));
            if (!load.refusal.isEmpty())
                return reportRefusal(QStringLiteral("XT"), load.refusal);
            const qint64 line = qint64(m_db.number(
                QStringLiteral("select min(id) from jxc_xsthsp where gl_djh = ? and ") + documents::ownRows(),
                Params{load.returnNo} + documents::ownRowValues(CurAdminName)));
            const QString refused = pos::setReturnQty(m_db, line, 1);
            if (!refused.isEmpty())
                return reportRefusal(QStringLiteral("XT"), refused);
            const double refund = Tenders::roundRefundUp(pos::returnTotal(m_db, load.returnNo), PosPayDecimals);
            Tenders::Split split;
            (member ? split.storedValue : split.cash) = refund;
            const QString saved =
                pos::saveReturn(m_db, {.returnNo = load.returnNo, .sale = load.sale, .refund = refund, .split = split});
            report(Saved, QStringLiteral("XT"), saved);
        });
    }

    Database &m_db;
    const QString m_handler; // the till's salesperson
    QRandomGenerator m_rng;
    QVector<QPair<QString, bool>> m_sold;
};

// The sign-in: the operator's row and password, the settings loaded, the log written.
bool signIn(Database &db, const QString &name)
{
    const auto row = db.one(QStringLiteral("select * from jxc_admin where a_name = ? order by id"), {name});
    if (!row || !OperatorPassword::confirm(db, name, SignInPassword))
        return false;
    CurAdminName = row->text(QStringLiteral("a_name"));
    CurAdminSn = row->text(QStringLiteral("a_sn"));
    CurRoleSn = row->text(QStringLiteral("r_sn"));
    LoadSystemParams(db, QDate::currentDate());
    applyShopSettings();
    WriteLog(db, QStringLiteral("登录系统"));
    LoginOk = QStringLiteral("1");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        QTextStream(stderr) << "usage: test_common_place office|till <operator> <salesperson> <documents> <seed>\n";
        return 2;
    }
    Application::setErrorHandler(&TF_DataModule::ApplicationEvents1Exception);
    // Every box is answered as an operator who goes on would: yes to each question.
    Messages::setResponder(
        [](const Messages::Shown &s) { return s.kind == Messages::Kind::Question ? Messages::Yes : Messages::Ok; });
    InitEditionParams();
    TF_DataModule dataModule;
    TF_DataModule::setTerminate([] { std::exit(3); });
    try {
        dataModule.DataModuleCreate();
        if (!signIn(MainDb(), args[2])) {
            QTextStream(stderr) << "the operator " << args[2] << " could not sign in\n";
            return 4;
        }
    } catch (...) {
        Application::reportError(std::current_exception());
        QTextStream(stderr) << "no books: " << Messages::lastText() << '\n';
        return 3;
    }
    const int count = args[4].toInt();
    const quint32 seed = args[5].toUInt();
    if (args[1] == QLatin1String("office"))
        Office(MainDb(), seed).run(count);
    else
        Till(MainDb(), args[3], seed).run(count);
    return 0;
}
