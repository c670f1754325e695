// Taking back a held sale.
#include "pos/TF_Posxs_Jg.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "pos/PosShift.h"
#include "pos/TF_PosMainForm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the held sales of a period above the lines of one of them, and takes a sale back into the
// checkout, deletes it or prints either grid. The two statement overrides build the SQL for the
// lists, one from the date range and the key box, the other from a document number. Take-back and
// deletion both act on currentNo() and do nothing when it is empty. A take-back goes through the
// database first and touches the checkout form only once that has succeeded.
TF_Posxs_Jg::TF_Posxs_Jg(QWidget *parent) : PosSaleLists(QStringLiteral("Q_PosJg"), QStringLiteral("Q_PosJg2"), parent)
{
    setObjectName(QStringLiteral("F_Posxs_Jg"));
    setWindowTitle(QStringLiteral("解挂"));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    ListKit::refuseTypedCharacters(tkey);
    cxGrid1->setColumns({{QStringLiteral("gl_djh"), QStringLiteral("单据编号")},
                         {QStringLiteral("pos_xsrq"), QStringLiteral("挂单日期")},
                         {QStringLiteral("hybh"), QStringLiteral("会员编号")},
                         {QStringLiteral("hyname"), QStringLiteral("会员姓名")},
                         {QStringLiteral("pos_yfje"), QStringLiteral("应付金额"), 2},
                         {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("gl_djh"), {QStringLiteral("pos_yfje")});
    ListKit::showFootersInRed(*cxGrid1, {QStringLiteral("pos_yfje")});
    auto *print = makeButton(QStringLiteral("打印"), {});
    auto *printMenu = new QMenu(print);
    printMenu->addAction(QStringLiteral("汇总表(&Y)"), this, [this] { printList(true); });
    printMenu->addAction(QStringLiteral("明细表(&Z)"), this, [this] { printList(false); });
    // A button with a menu opens it when clicked, so the button itself gets an empty handler and
    // the two entries do the work.
    print->setMenu(printMenu);
    auto *top = new QHBoxLayout;
    top->addWidget(dateRange);
    top->addWidget(new QLabel(QStringLiteral("按会员编号或姓名查询："), this));
    top->addWidget(tkey, 1);
    top->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); }));
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(makeButton(QStringLiteral("解挂F5"), [this] { btnJgClick(); }));
    foot->addWidget(makeButton(QStringLiteral("删除F3"), [this] { btnDeleClick(); }));
    foot->addWidget(print);
    foot->addWidget(makeButton(QStringLiteral("退出Esc"), [this] { reject(); }));
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(cxGrid1, 3);
    lay->addWidget(detailCaption);
    lay->addWidget(cxGrid2, 2);
    lay->addLayout(foot);
    bindKey(Qt::Key_F2, [this] { btnSearchClick(); });
    bindKey(Qt::Key_F3, [this] { btnDeleClick(); });
    bindKey(Qt::Key_F5, [this] { btnJgClick(); });
    resize(860, 560);
}

pos::Statement TF_Posxs_Jg::listStatement() const
{
    return pos::heldSalesStatement(fromText(), toText(), tkey->text());
}

pos::Statement TF_Posxs_Jg::linesStatement(const QString &no) const { return pos::heldLinesStatement(no); }

void TF_Posxs_Jg::btnSearchClick() { search(); }

void TF_Posxs_Jg::btnDeleClick()
{
    const QString no = currentNo();
    // The empty check comes first, so the question is not asked when no sale is selected.
    if (no.isEmpty() || !Messages::ask(QStringLiteral("您确定要删除单据信息吗！")))
        return;
    try {
        pos::deleteHeldSale(MainDb(), no);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // Runs after a failed delete as well, so the list shows what the database holds now.
    search();
}

void TF_Posxs_Jg::btnJgClick()
{
    const QString no = currentNo();
    if (no.isEmpty())
        return;
    // Separates two results: no value means the held sale was already gone, while an empty string
    // means it was taken back and has no member.
    std::optional<QString> card;
    try {
        card = pos::takeBackHeldSale(MainDb(), no, CurAdminName);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // Another till got there first. The reload drops the stale row, and the dialog stays open for
    // another choice.
    if (!card) {
        Messages::info(QStringLiteral("该挂单已被其他收银台解挂或删除！"));
        search();
        return;
    }
    if (TF_PosMainForm *checkout = F_PosMainForm) {
        checkout->setInitValue(no);
        if (!card->isEmpty()) {
            // The number has to be in the box before getHyGrid() runs, and the totals are
            // refreshed last, after both the cart and the member are set.
            checkout->hy_bh->setText(*card);
            checkout->getHyGrid();
        }
        checkout->updateBottomHjje();
    }
    accept();
}

void TF_Posxs_Jg::printList(bool summary)
{
    // The flag picks grid and template together: true prints cxGrid1 with posjghzb.fr3, false
    // prints cxGrid2 with posjgmxb.fr3.
    const ListGrid &grid = summary ? *cxGrid1 : *cxGrid2;
    ListKit::printList(grid, summary ? QStringLiteral("posjghzb.fr3") : QStringLiteral("posjgmxb.fr3"), QString(),
                       {{QStringLiteral("date1"), fromText()}, {QStringLiteral("date2"), toText()}}, this);
}
