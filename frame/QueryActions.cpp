// The shared commands of the document queries.
#include "frame/QueryActions.h"

#include "common/DocumentKind.h"
#include "common/PrintPrep.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/DocumentWindow.h"
#include "frame/ListWindow.h"
#include "frame/QueryViews.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QDialog>

namespace queryactions {

bool cancelListedAudit(Database &db, const QString &billNo, const QList<const DocumentKind *> &kinds)
{
    for (const DocumentKind *k : kinds)
        if (k->cancel && billNo.startsWith(k->prefix)) {
            CancelAuditResult.clear();
            k->cancel(db, billNo);
            return CancelAuditResult == QLatin1String("ok");
        }
    return false;
}

CancelAllResult cancelListedAudits(Database &db, const QStringList &billNos, const QList<const DocumentKind *> &kinds)
{
    CancelAllResult r;
    r.listed = int(billNos.size());
    const QString saved = OptFlag;
    OptFlag = QStringLiteral("kcpd");
    try {
        for (const QString &n : billNos)
            if (cancelListedAudit(db, n, kinds))
                ++r.cancelled;
    } catch (...) {
        OptFlag = saved;
        throw;
    }
    OptFlag.clear();
    return r;
}

QString cancelAllMessage(const CancelAllResult &r)
{
    return QStringLiteral("取消审核完成，共 ") + QString::number(r.listed)
           + QStringLiteral(" 个单据，\r\n\r\n取消审核 ") + QString::number(r.cancelled)
           + QStringLiteral(" 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n请单独取消审核！");
}

void viewStoredDocument(const QString &number, bool direct, QWidget *parent)
{
    StoredBillPrint how = StoredBillPrintFor(number);
    if (how.templateFile.isEmpty())
        return;
    // The kind's print style is offered first, never inside a continuous print.
    if (!direct && !how.styleFamily.isEmpty() && WindowRegistry::hasWindow(QStringLiteral("PrinSele"))) {
        PrintStyleFlag = how.styleFamily;
        if (auto *style = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("PrinSele"), parent)))
            style->exec();
        PrintStyleFlag.clear();
        how = StoredBillPrintFor(number);
    }
    report::Report rep;
    rep.loadFromFile(how.templateFile);
    if (!rep.checkLoaded())
        return;
    const PrintLinesQuery lines = FillPrintLines(MainDb(), number, how.prefix);
    rep.setDataset(report::kLinesDataset, ToReportDataset(MainDb().query(lines.sql, lines.params)));
    PrepareBillReport(MainDb(), rep, number, how.kind);
    if (direct)
        rep.printDirect();
    else
        rep.showPreview(parent);
}

void printAllListed(QueryViews &views, const QString &numberField, bool &running,
                    const std::function<void(const QString &number)> &printDirect)
{
    if (views.view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("连续打印只能在“单据表”进行。"));
        return;
    }
    if (views.gridDjb->visibleRowCount() == 0)
        return;
    if (!Messages::ask(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？")))
        return;
    running = true;
    for (const Row &r : views.gridDjb->visibleRows())
        printDirect(r.text(numberField));
    running = false;
}

bool cancelCurrent(QueryViews &views, const QString &number, const QList<const DocumentKind *> &kinds)
{
    if (views.view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return false;
    }
    if (number.isEmpty())
        return false;
    try {
        return cancelListedAudit(MainDb(), number, kinds);
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return false;
    }
}

void cancelAllListed(QueryViews &views, const QString &numberField, const QList<const DocumentKind *> &kinds,
                     const std::function<void()> &search)
{
    if (views.view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核只能在单据表进行！"));
        return;
    }
    if (views.gridDjb->visibleRowCount() == 0)
        return;
    if (!Messages::ask(
            QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按"
                           "【否(N)】！），\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消"
                           "审核！")))
        return;
    QStringList numbers;
    for (const Row &r : views.gridDjb->visibleRows())
        numbers << r.text(numberField);
    CancelAllResult result;
    try {
        result = cancelListedAudits(MainDb(), numbers, kinds);
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
    }
    search();
    if (result.listed)
        Messages::info(cancelAllMessage(result));
}

bool startWholeReturn(QDialog *query, const QString &number, DocumentWindow *target, const WholeReturn &w,
                      const std::function<void()> &search)
{
    if (number.isEmpty())
        return false;
    Database &db = MainDb();
    const QString refusal = w.refusal(db, number);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    const auto source = w.source(db, number);
    if (!source)
        return false;
    // The return window the main window keeps serves when there is one; one made here goes afterwards.
    const bool asked = target != nullptr;
    std::unique_ptr<DocumentWindow> own;
    if (!target)
        target = qobject_cast<DocumentWindow *>(WindowRegistry::existing(w.returnWindow));
    if (!target) {
        own = w.makeWindow(query);
        target = own.get();
    }
    target->takeWholeReturn(*source, !asked);
    try {
        w.copyLines(db, number, target->billNo(), CurAdminName);
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return false;
    }
    ReturnSourceBillNo = number;
    if (asked) {
        query->accept();
        return true;
    }
    target->exec();
    search();
    return false;
}

} // namespace queryactions
