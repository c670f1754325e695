// The fixed-asset list window.
#include "finance/TF_Gdzc.h"

#include "frame/GridLayout.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "finance/FinancialPrint.h"
#include "finance/FixedAssets.h"
#include "finance/TF_Gdzc_Zj.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the fixed-asset rows that match a period, a type and a search text, and lets the operator
// add, change, delete and print them. The statistics frame brings the date range, the text field
// and the bars; this window adds the type combo, three buttons, a context menu and one grid on the
// shared query Q_Gdzc. A successful add, change or delete ends in btnSearch1Click, which builds
// the SQL again from the filters and reopens the query, so the grid follows the database instead
// of being edited in place.
TF_Gdzc *F_Gdzc = nullptr;

namespace {

// Handed to the base class constructor, so it runs before the members of this window exist and
// must not depend on them.
StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("固定资产台帐");
    d.goodsCaption = QStringLiteral("资产编号/名称/类别/规格/附加说明：");
    d.warehouse = false;
    return d;
}

} // namespace

TF_Gdzc::TF_Gdzc(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Gdzc = this;
    ListKit::limitTyping(tkey, 100);
    comZC = new QComboBox(this);
    // The order of the items is a contract: btnSearch1Click casts the index to finance::AssetType,
    // and the context menu selects by the same numbers, 0 for all, 1 for additions and 2 for
    // reductions.
    comZC->addItems({QStringLiteral("全部"), QStringLiteral("增加"), QStringLiteral("减少")});
    filterBar()->addWidget(new QLabel(QStringLiteral("资产类型："), this));
    filterBar()->addWidget(comZC);
    btnAdd = new QPushButton(QStringLiteral("增加"), this);
    btnModi = new QPushButton(QStringLiteral("修改"), this);
    btnDel = new QPushButton(QStringLiteral("删除"), this);
    // Counting up from the print button keeps the three in the order of the list: with print at 3
    // they take 3, 4 and 5, and print moves to 6.
    int at = buttonBar()->indexOf(btn_Prin);
    for (QPushButton *b : {btnAdd, btnModi, btnDel}) {
        b->setAutoDefault(false);
        buttonBar()->insertWidget(at++, b);
    }
    connect(btnAdd, &QPushButton::clicked, this, &TF_Gdzc::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Gdzc::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Gdzc::btnDelClick);

    cxGrid1 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Gdzc")), this);
    using C = StatisticsColumn;
    cxGrid1->setColumns(StatisticsColumns({{"zc_bh", "资产编号"},
                                           {"zc_mc", "资产名称"},
                                           {"zc_rq", "发生日期"},
                                           {"zc_lx", "资产类别"},
                                           {"zc_dw", "单位"},
                                           {"zc_ggxh", "规格型号"},
                                           {"zc_je", "金额", C::Amount},
                                           {"zc_bm", "使用部门"},
                                           {"zc_zjys", "折旧月数"},
                                           {"zc_nbfl", "内部分类"},
                                           {"zc_ghs", "供应商"},
                                           {"u_name", "经办人"},
                                           {"zc_note", "附加说明"},
                                           {"a_name", "a_name", C::Text, C::Never}}));
    // Both footer fields must be spelled as in the columns above: zc_bh carries the row count and
    // zc_je the sum.
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("zc_bh"), {QStringLiteral("zc_je")});
    ListKit::showFootersInRed(*cxGrid1, {QStringLiteral("zc_je")});
    body()->addWidget(cxGrid1);

    popup = new QMenu(this);
    const auto typeItem = [this](const QString &caption, int type) {
        popup->addAction(caption, this, [this, type] {
            // The combo is set first because the search takes its type from there, not from the
            // menu item.
            comZC->setCurrentIndex(type);
            btnSearch1Click();
        });
    };
    typeItem(QStringLiteral("显示增加资产(&X)"), 1);
    typeItem(QStringLiteral("显示减少资产(&Y)"), 2);
    typeItem(QStringLiteral("显示所有(&Z)"), 0);
    popup->addSeparator();
    m_layout = popup->addAction(LayoutMenuText(), this, &TF_Gdzc::layoutClick);
    // The caption is asked for again at each opening, so it does not stay as it was when the
    // window was built.
    connect(popup, &QMenu::aboutToShow, this, [this] { m_layout->setText(LayoutMenuText()); });
    connect(cxGrid1, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { popup->exec(at); });
}

void TF_Gdzc::resetFilters()
{
    comZC->setCurrentIndex(0);
    btn_Prin->setEnabled(true); // the asset list shows no cost or sale price
    // The name gdzc must be the one layoutClick saves under, or a saved layout would not be found
    // again.
    LoadGridLayout(QStringLiteral("gdzc"), cxGrid1->view());
}

void TF_Gdzc::btnSearch1Click()
{
    finance::AssetFilter f;
    f.from = startBound();
    f.to = endBound();
    // A combo without a selection has index -1, which max raises to 0, so the cast yields the type
    // for all rows.
    f.type = static_cast<finance::AssetType>(std::max(0, comZC->currentIndex()));
    f.key = goodsText();
    Params params;
    // assetListSql fills params while it builds the text; the two belong together and go to setSQL
    // as a pair.
    const QString sql = finance::assetListSql(f, params);
    SharedQuery *q = cxGrid1->query();
    try {
        q->setSQL(sql, params);
        q->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

// Common path of adding and changing. Only a change needs a current row; without one it ends
// quietly, while adding also works on an empty list.
void TF_Gdzc::openEntry(bool change)
{
    SharedQuery *q = cxGrid1->query();
    if (change && (cxGrid1->visibleRowCount() == 0 || q->currentIndex() < 0))
        return;
    // An empty optional tells the dialog to add, a filled one to change that row.
    TF_Gdzc_Zj entry(change ? std::optional<Row>(q->current()) : std::nullopt, this);
    if (entry.exec() != QDialog::Accepted)
        return;
    // The search has to come before locate, since a new row is in the grid only after the query
    // has been reopened. savedId serves both cases: the new id after adding, the old one after a
    // change.
    btnSearch1Click();
    cxGrid1->locate(QStringLiteral("id"), entry.savedId());
}

void TF_Gdzc::btnAddClick() { openEntry(false); }
void TF_Gdzc::btnModiClick() { openEntry(true); }

void TF_Gdzc::btnDelClick()
{
    SharedQuery *q = cxGrid1->query();
    if (cxGrid1->visibleRowCount() == 0 || q->currentIndex() < 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前固定资产信息吗！")))
        return;
    try {
        // The id comes from the query's current row. If the deletion fails, the message is shown
        // and the list is left without a new search.
        finance::deleteAsset(MainDb(), q->current().integer(QStringLiteral("id")));
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    btnSearch1Click();
}

void TF_Gdzc::btn_PrinClick()
{
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    // Prints the rows the grid shows, with both ends of the period as the variables date1 and
    // date2.
    finance::printFinanceRows({.builtIn = QStringLiteral("gdzc.json"),
                               .variables = {{QStringLiteral("date1"), tdate1->date().toString(fmt)},
                                             {QStringLiteral("date2"), tdate2->date().toString(fmt)}}},
                              cxGrid1->visibleRows(), this);
}

void TF_Gdzc::layoutClick()
{
    // The same menu item has two effects: with LayoutFlag at 1 it saves the column layout,
    // otherwise it only shows the hint.
    if (LayoutFlag == QLatin1String("1"))
        SaveGridLayout(QStringLiteral("gdzc"), cxGrid1->view());
    else
        ShowLayoutHint(cxGrid1->view());
}
