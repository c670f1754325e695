// Reprinting a receipt.
#include "pos/TF_Posxs_Dyxp.h"

#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frame/ReceiptPrint.h"
#include "pos/PosShift.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Lists the sales of a period with the lines of the chosen one, and prints that sale's receipt
// again. The base class supplies the grids and the search, and takes from here one statement for
// the list and one for the lines of a sale number. The button, F5 and a double-click on a sale all
// lead to the same print slot.
TF_Posxs_Dyxp::TF_Posxs_Dyxp(QWidget *parent)
    : PosSaleLists(QStringLiteral("Q_PosDyxp"), QStringLiteral("Q_PosDyxp2"), parent)
{
    setObjectName(QStringLiteral("F_Posxs_Dyxp"));
    setWindowTitle(QStringLiteral("补打当天小票"));
    dateRange->btnPreset->hide();
    cxGrid1->setColumns({{QStringLiteral("gl_djh"), QStringLiteral("销售单号")},
                         {QStringLiteral("ls_xsrq"), QStringLiteral("销售时间")},
                         {QStringLiteral("hy_bh"), QStringLiteral("会员编号")},
                         {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                         {QStringLiteral("ls_yfje"), QStringLiteral("应付金额"), 2},
                         {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("gl_djh"), {QStringLiteral("ls_yfje")});
    ListKit::showFootersInRed(*cxGrid1, {QStringLiteral("ls_yfje")});
    // The slot takes no row from the signal; it asks currentNo() for the chosen sale, just as the
    // button and F5 do.
    connect(cxGrid1, &ListGrid::rowDoubleClicked, this, &TF_Posxs_Dyxp::btnPrinClick);
    auto *top = new QHBoxLayout;
    top->addWidget(dateRange);
    top->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); }));
    top->addStretch();
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(makeButton(QStringLiteral("打印F5"), [this] { btnPrinClick(); }));
    foot->addWidget(makeButton(QStringLiteral("退出Esc"), [this] { reject(); }));
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(cxGrid1, 3);
    lay->addWidget(detailCaption);
    lay->addWidget(cxGrid2, 2);
    lay->addLayout(foot);
    bindKey(Qt::Key_F2, [this] { btnSearchClick(); });
    bindKey(Qt::Key_F5, [this] { btnPrinClick(); });
    resize(860, 560);
}

// The period is read from the date fields at each call, so a new search picks up changed dates.
pos::Statement TF_Posxs_Dyxp::listStatement() const { return pos::reprintSalesStatement(fromText(), toText()); }

pos::Statement TF_Posxs_Dyxp::linesStatement(const QString &no) const { return pos::reprintLinesStatement(no); }

void TF_Posxs_Dyxp::btnPrinClick()
{
    // With no sale chosen the number is empty and nothing is printed.
    const QString no = currentNo();
    if (!no.isEmpty())
        PrintPosReceipt(no, 1, this);
}
