// The print-style dialog and the print of a stored document.
#include "shell/TF_PrinSele.h"

#include "common/PrintPrep.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/DbAccess.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Lets the operator pick the report template for a sale or purchase bill, and prints stored bills
// with it. PrintStoredBill looks up how a bill is printed, opens the dialog through
// ChoosePrintStyle when the bill has a style family, then looks it up again, fills the lines and
// sends the report to its output. The dialog and its caller share globals: PrintStyleFlag names
// the family, and SaleBillReport or PurchaseBillReport carries the chosen template.
TF_PrinSele::TF_PrinSele(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择打印单据样式"));
    Label1 = new QLabel(QStringLiteral("请选择需要的单据样式："), this);
    RadioButton1 = new QRadioButton(this);
    RadioButton2 = new QRadioButton(this);
    RadioButton3 = new QRadioButton(this);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    // Keeps Enter from making either button the default one; F5 and Esc are handled in
    // keyPressEvent.
    btnOK->setAutoDefault(false);
    btnExit->setAutoDefault(false);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(RadioButton1);
    lay->addWidget(RadioButton2);
    lay->addWidget(RadioButton3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    lay->addLayout(buttons);

    // clicked fires for the operator's own clicks but not for setChecked, so the preselection in
    // FormActivate does not run choose().
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { choose(1); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { choose(2); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { choose(3); });
    connect(btnOK, &QPushButton::clicked, this, &TF_PrinSele::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_PrinSele::btnExitClick);
}

void TF_PrinSele::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_PrinSele::FormActivate()
{
    // A size of zero or less keeps the inherited font, as setPointSize needs a positive value.
    if (UiFontSize > 0) {
        QFont f = font();
        f.setPointSize(UiFontSize);
        setFont(f);
    }
    if (PrintStyleFlag == QLatin1String("spxs")) {
        RadioButton1->setText(QStringLiteral("销售单"));
        RadioButton2->setText(QStringLiteral("销售单(不含售价)"));
        RadioButton3->setText(QStringLiteral("销售单(含零售价)"));
        RadioButton3->setVisible(true);
        // An empty setting falls back to the first style, so that a button can be preselected by
        // comparing file names below.
        if (SaleBillReport.isEmpty())
            SaleBillReport = QStringLiteral("spxs.fr3");
        RadioButton1->setChecked(SaleBillReport == QLatin1String("spxs.fr3"));
        RadioButton2->setChecked(SaleBillReport == QLatin1String("spxs4.fr3"));
        RadioButton3->setChecked(SaleBillReport == QLatin1String("spxs2.fr3"));
        // Without the right to see sale prices only the style without them can be chosen.
        RadioButton1->setEnabled(RightSeeSalePrice);
        RadioButton2->setEnabled(true);
        RadioButton3->setEnabled(RightSeeSalePrice);
    } else if (PrintStyleFlag == QLatin1String("cgjh")) {
        RadioButton1->setText(QStringLiteral("采购进货单"));
        RadioButton2->setText(QStringLiteral("采购进货单(无进价)"));
        // Purchase bills have two styles, so the third button is hidden, and choose() ignores the
        // number 3 for this family.
        RadioButton3->setVisible(false);
        if (PurchaseBillReport.isEmpty())
            PurchaseBillReport = QStringLiteral("cgjh.fr3");
        RadioButton1->setChecked(PurchaseBillReport == QLatin1String("cgjh.fr3"));
        RadioButton2->setChecked(PurchaseBillReport == QLatin1String("cgjh2.fr3"));
        RadioButton1->setEnabled(RightSeeCost);
        RadioButton2->setEnabled(true);
    }
}

// Writes the template name at the click, before the dialog is confirmed. The rights are tested
// here as well as in the enabled state of the buttons: without RightSeeSalePrice, button 1 leaves
// SaleBillReport unchanged, while button 2 sets spxs4.fr3.
void TF_PrinSele::choose(int button)
{
    if (PrintStyleFlag == QLatin1String("spxs")) {
        if (!RightSeeSalePrice && button != 2)
            return;
        SaleBillReport = button == 1   ? QStringLiteral("spxs.fr3")
                         : button == 2 ? QStringLiteral("spxs4.fr3")
                                       : QStringLiteral("spxs2.fr3");
    } else if (PrintStyleFlag == QLatin1String("cgjh")) {
        if ((!RightSeeCost && button != 2) || button == 3)
            return;
        PurchaseBillReport = button == 1 ? QStringLiteral("cgjh.fr3") : QStringLiteral("cgjh2.fr3");
    }
}

void TF_PrinSele::btnOKClick()
{
    KeyFlag = QStringLiteral("1");
    accept();
}

void TF_PrinSele::btnExitClick() { reject(); }

void TF_PrinSele::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        btnOKClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        btnExitClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChoosePrintStyle(const QString &family, QWidget *parent)
{
    // Must be set before the dialog is shown, because FormActivate and choose() pick their branch
    // by it. It is cleared once the dialog has been destroyed, so no family stays behind for later
    // code.
    PrintStyleFlag = family;
    {
        TF_PrinSele dialog(parent);
        dialog.exec();
    }
    PrintStyleFlag.clear();
}

bool PrintStoredBill(const QString &billNo, BillOutput output, QWidget *parent, const QString &pdfPath)
{
    // The report lives for this call only. A caller that needs it afterwards passes its own to the
    // other overload.
    report::Report report;
    return PrintStoredBill(report, billNo, output, parent, pdfPath);
}

bool PrintStoredBill(report::Report &report, const QString &billNo, BillOutput output, QWidget *parent,
                     const QString &pdfPath)
{
    StoredBillPrint how = StoredBillPrintFor(billNo);
    // No template name means the bill cannot be printed, and the operator is not asked for a
    // style.
    if (how.templateFile.isEmpty())
        return false;
    if (!how.styleFamily.isEmpty()) {
        ChoosePrintStyle(how.styleFamily, parent);
        how = StoredBillPrintFor(billNo); // the dialog changed the template name
    }
    report.loadFromFile(how.templateFile);
    if (!report.checkLoaded())
        return false;
    // The query is fetched by name and used for the lines of whichever bill is printed. When there
    // is no statement to run it is closed, so that rows from an earlier use are not bound to this
    // report.
    SharedQuery *lines = F_DataModule->query(QStringLiteral("Q_GoodsPrin"));
    const PrintLinesQuery q = FillPrintLines(billNo, how.prefix);
    if (!q.isEmpty())
        OpenQuery(lines, q.sql, q.params);
    else
        lines->close();
    BindReportQuery(report, lines);
    PrepareBillReport(report, billNo, how.kind);
    // Stays false unless the chosen output reports success; pdfPath matters for the Pdf output
    // alone.
    bool done = false;
    switch (output) {
    case BillOutput::Preview:
        done = report.showPreview(parent);
        break;
    case BillOutput::Print:
        done = report.printDirect();
        break;
    case BillOutput::Pdf:
        done = report.exportPdf(pdfPath);
        break;
    }
    lines->close();
    // The report belongs to the caller and may outlive this call, so it must not keep a dataset
    // that is bound to the query just closed.
    report.removeDataset(report::kLinesDataset);
    return done;
}
