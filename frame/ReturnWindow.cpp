// The window of a return.
#include "frame/ReturnWindow.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "frame/DocumentQueryWindow.h"
#include "frame/ListWindow.h"
#include "frame/MasterHandOff.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the header of a return and carries the window from activation to closing.
// ReturnSourceBillNo decides the start: when it is empty activateReturn makes a new header,
// otherwise it keeps the fields except the date, and takeSourceHeader is the method that fills
// them from a source row. While the window is open, openWholeReturn hands it to a query and then
// reads the lines again under billNo(). An accepted close clears ReturnSourceBillNo, so that the
// next activation can begin a new return.
ReturnWindow::ReturnWindow(const DocumentKind &kind, const DocumentScreen &screen, const QString &callerCode,
                           const Captions &captions, QWidget *parent)
    : DocumentWindow(kind, screen, parent)
{
    auto label = [](const QString &t) { return new QLabel(t); };
    auto box = [](int maxLength, bool readOnly = false) {
        auto *e = new QLineEdit;
        // A length of 0 sets no limit, so tyfje and tfpje keep the default of QLineEdit, 32767
        // characters.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        e->setReadOnly(readOnly);
        return e;
    };
    comCk = new QComboBox;
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    labYfje = label(captions.due);
    tyfje = box(0, true);
    labSfje = label(captions.paid);
    tsfje = box(10);
    comUser = new QComboBox;
    btnUser = makeButton(QStringLiteral("…"),
                         [this, callerCode] { handoff::pick(handoff::Picker::Handler, this, callerCode); });
    tnote = box(200);
    btnNote = makeButton(QStringLiteral("…"),
                         [this, callerCode] { handoff::pick(handoff::Picker::Remark, this, callerCode); });
    labFp = label(QStringLiteral("发票号："));
    tfpno = box(32);
    tfpje = box(0);
    for (QLineEdit *e : {tnote, tfpno})
        ListKit::refuseTypedCharacters(e);
    for (QPushButton *b : {btnUser, btnNote})
        b->setFixedWidth(28);

    auto *g = headerLayout;
    g->addWidget(label(captions.partner), 0, 0);
    g->addWidget(tghs, 0, 1);
    g->addWidget(btnPartner, 0, 2);
    g->addWidget(label(captions.warehouse), 0, 3);
    g->addWidget(comCk, 0, 4);
    g->addWidget(label(captions.date), 0, 5);
    g->addWidget(dateCg, 0, 6);
    g->addWidget(labYfje, 1, 0);
    g->addWidget(tyfje, 1, 1);
    g->addWidget(labSfje, 1, 3);
    g->addWidget(tsfje, 1, 4);
    g->addWidget(label(captions.rest), 1, 5);
    g->addWidget(label(QStringLiteral("经办人：")), 1, 6);
    g->addWidget(comUser, 1, 7);
    g->addWidget(btnUser, 1, 8);
    g->addWidget(label(QStringLiteral("备         注：")), 2, 0);
    g->addWidget(tnote, 2, 1, 1, 4);
    g->addWidget(btnNote, 2, 5);
    g->addWidget(labFp, 2, 6);
    g->addWidget(tfpno, 2, 7);
    g->addWidget(tfpje, 2, 8);
    g->addWidget(RzPanel_Yhzh, 3, 3, 1, 3);

    // A return adds existing goods only, one by one or from a whole document.
    actAdd->setText(QStringLiteral("添加商品(F2)"));
    btnAdd->setText(actAdd->text());
    btnWhole = makeButton(captions.wholeReturn, [this] { btnZdthClick(); });
    entryButtons->insertWidget(1, btnWhole);

    connect(dateCg, &QDateEdit::dateChanged, this, [this] { applyDate(dateCg); });
    watchPaidAmount(tsfje, {tghs, comCk, dateCg, comUser, tnote});
    showWhileFocused(btnUser, {comUser});
    showWhileFocused(btnNote, {tnote});
    registerPickerTargets(callerCode, comUser, tnote);
}

QString ReturnWindow::billDate() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }

QString ReturnWindow::warehouseSn() const { return ComboCode(comCk); }

void ReturnWindow::activateReturn(const std::function<void()> &newHeader, const QString &queryWindow)
{
    const bool wholeReturn = !ReturnSourceBillNo.isEmpty();
    // Taken before activateFrame and put back into jsn after it, so that a whole return keeps the
    // number its lines are stored under, whatever activateFrame does to the box.
    const QString prepared = billNo();
    if (!wholeReturn) {
        tghs->setEnabled(true);
        btnPartner->show();
        newHeader();
        // The zeros come after newHeader, so an amount it set would not survive.
        for (QLineEdit *e : {tyfje, tsfje, tfpje})
            e->setText(QStringLiteral("0"));
        tfpno->clear();
        tnote->clear();
    }
    {
        // The date of a return is always today.
        const QSignalBlocker block(dateCg);
        // Without the blocker a changed date would run applyDate before activateFrame has been
        // given the date.
        dateCg->setDate(QDate::currentDate());
    }
    activateFrame(billDate());
    if (wholeReturn) {
        jsn->setText(prepared);
        openGridViewData(prepared);
        setLineButtons();
    }
    btnNew->hide();
    btnPrintAll->hide();
    btnWhole->setVisible(WindowRegistry::hasWindow(queryWindow));
    btnWhole->setEnabled(entryRight());
    // Keying, changing and saving returns need the entry right; auditing its own.
    actSave->setEnabled(entryRight());
    for (QWidget *w : std::initializer_list<QWidget *>{labFp, tfpno, tfpje})
        w->setVisible(IsTrue(InvoicesOn));
}

// Works in both directions: with one row or more the fields lock, with none they open again. It
// reads the row count once, so it has to run after each change of the lines.
void ReturnWindow::lockWhileLines()
{
    setLineButtons();
    const bool free = cxGridView->rowCount() == 0;
    comCk->setEnabled(free);
    tghs->setEnabled(free);
    btnPartner->setVisible(free);
}

bool ReturnWindow::amountsFit()
{
    // Stops at the first amount that fails, so the operator gets one message and the focus lands
    // on the field it is about.
    for (QLineEdit *e : {tsfje, tfpje})
        if (!TypedNumberFits(e->text())) {
            Messages::info(NumberRefusedText());
            e->setFocus();
            return false;
        }
    return true;
}

void ReturnWindow::openWholeReturn(const QString &refusal, const QString &editFlag,
                                   const std::function<std::unique_ptr<DocumentQueryWindow>()> &makeQuery)
{
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // EditFlag is shared state that holds for the time of the query alone: set before the query is
    // made, cleared once it is gone.
    EditFlag = editFlag;
    {
        const auto query = makeQuery();
        query->setReturnTarget(this);
        // Blocks until the query closes. Its result is not looked at: after a cancelled query the
        // lines are simply read again as they stand.
        query->exec();
    }
    EditFlag.clear();
    // The lines a whole-document return copied under this window's number.
    openGridViewData(billNo());
    setLineButtons();
    updateBottomJe();
}

void ReturnWindow::takeSourceHeader(const Row &r, const SourceFields &f)
{
    tyfje->setText(QString::number(r.num(f.due)));
    tsfje->setText(QString::number(r.num(f.paid)));
    tnote->setText(r.text(f.note));
    tghs->setText(r.text(f.partnerName));
    tfpno->setText(r.text(f.invoiceNo));
    tfpje->setText(QString::number(r.num(f.invoiceAmount)));
    // comCk must have its warehouses before this runs: findText gives -1 for a name that is not in
    // the list, and the combo is then left without a selection.
    comCk->setCurrentIndex(comCk->findText(r.text(QStringLiteral("ck_name"))));
}

void ReturnWindow::closeEvent(QCloseEvent *event)
{
    // The base class decides first, because it may refuse the close. A window that stays open
    // keeps its source number; after a real close a number left behind would make the next
    // activation skip the new header.
    DocumentWindow::closeEvent(event);
    if (event->isAccepted())
        ReturnSourceBillNo.clear();
}
