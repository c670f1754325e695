// The member consumption statistics.
#include "statistics/TF_Posxs_Hy.h"

#include "frame/Combos.h"
#include "common/SystemParams.h"
#include "frame/DateRange.h"
#include "statistics/PosReportKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Shows what members bought, either as sale documents with their lines or as a list of goods sold.
// The tab in front decides which query btnSearch1Click runs, and both use the same filter of
// period, member text and level. On the first tab a search or a mouse click leads to showLines,
// which fills the lower grid for the current document. Changing the tab searches again, so each
// page is filled when it comes to the front. Column layout goes through the shared poskit helpers.
TF_Posxs_Hy *F_Posxs_Hy = nullptr;

namespace {

using C = StatisticsColumn;
using poskit::fixedMoney;

// The fields totalled under the documents: the amounts and the points. Each must also be a column
// of documentColumns.
const QStringList documentSums{"ls_yfje", "ls_sfje", "pos_mlje", "pos_xj",    "pos_czk",  "pos_yhk",
                               "pos_djq", "pos_wxje", "pos_zfbje", "pos_zlje", "pos_sdjf"};

const QVector<StatisticsColumn> &documentColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"gl_djh", "单据号"},
        {"ls_xsrq", "单据日期"},
        {"hy_bh", "会员编号"},
        {"hy_name", "会员名称"},
        {"hl_name", "会员级别"},
        {"hy_mobile", "手机"},
        fixedMoney("ls_yfje", "应收金额"),
        fixedMoney("ls_sfje", "实收金额"),
        fixedMoney("pos_mlje", "抹零金额"),
        fixedMoney("pos_xj", "现金"),
        fixedMoney("pos_czk", "储值卡"),
        fixedMoney("pos_yhk", "银行卡"),
        fixedMoney("pos_djq", "代金券"),
        fixedMoney("pos_wxje", "微信"),
        fixedMoney("pos_zfbje", "支付宝"),
        fixedMoney("pos_zlje", "找零金额"),
        // The points the sale earned, as its posting stored them.
        {"pos_sdjf", "本次积分"},
        {"a_name", "操作员"},
        {"hy_zhje", "hy_zhje", C::Text, C::Never},
    };
    return columns;
}

// The price, discount and total columns are tied to the right to see sale prices, while the
// quantity is not.
const QVector<StatisticsColumn> &lineColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"gg_name", "规格型号"},
        {"dw_name", "单位"},
        fixedMoney("ls_dj", "单价", C::SeeSalePrice),
        fixedMoney("ls_dzl", "打折率", C::SeeSalePrice),
        {"ls_sl", "数量", C::Quantity},
        fixedMoney("ls_zje", "总金额", C::SeeSalePrice),
    };
    return columns;
}

const QVector<StatisticsColumn> &goodsColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"gl_djh", "单据号"},
        {"gl_kdrq", "开单日期"},
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"gg_name", "规格型号"},
        {"dw_name", "单位"},
        fixedMoney("gl_dj", "销售单价", C::SeeSalePrice),
        {"gl_sl", "销售数量", C::Quantity},
        fixedMoney("gl_zje", "总金额", C::SeeSalePrice),
        fixedMoney("gl_lr", "毛利", C::SeeSalePrice),
        fixedMoney("lrl", "毛利率(%)", C::SeeSalePrice),
        {"hy_bh", "会员编号"},
        {"hy_name", "会员名称"},
        {"hl_name", "会员类别"},
        {"u_name", "经办人"},
        {"ck_name", "仓库名称"},
    };
    return columns;
}

// Names each field that the three tables above build with fixedMoney. It is handed to columnsOf
// together with every table, so a new fixedMoney column belongs here as well.
const QStringList fixedFields{"ls_yfje", "ls_sfje", "pos_mlje", "pos_xj", "pos_czk", "pos_yhk", "pos_djq",
                              "pos_wxje", "pos_zfbje", "pos_zlje", "ls_dj", "ls_dzl", "ls_zje", "gl_dj",
                              "gl_zje", "gl_lr", "lrl"};

// The goods field of the base class is reused for the member: it gets another caption here, and
// the search passes its text on as the filter key.
StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("会员消费统计");
    d.goodsCaption = QStringLiteral("会员编号/名称/手机：");
    d.warehouse = false;
    return d;
}

} // namespace

TF_Posxs_Hy::TF_Posxs_Hy(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Posxs_Hy = this;
    dateRange->setCaption(QStringLiteral("查询日期："));
    comLb = new QComboBox(this);
    comLb->setMinimumWidth(110);
    filterBar()->insertWidget(1, new QLabel(QStringLiteral("会员级别："), this));
    filterBar()->insertWidget(2, comLb);
    btn_Prin->hide();

    pages = new QTabWidget(this);
    auto *page1 = new QWidget(pages);
    gridDocuments = poskit::grid(QStringLiteral("Q_Hyxftj"), page1);
    // The lines and their caption share one pane, so that resizeEvent can fix the height of both
    // at once while the documents take the rest.
    lowerPane = new QWidget(page1);
    lMsg = new QLabel(lowerPane);
    gridLines = poskit::grid(QStringLiteral("Q_Hyxftj1"), lowerPane);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("单据的详细信息："), lowerPane));
    caption->addWidget(lMsg);
    caption->addStretch();
    auto *lower = new QVBoxLayout(lowerPane);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addLayout(caption);
    lower->addWidget(gridLines, 1);
    auto *lay1 = new QVBoxLayout(page1);
    lay1->addWidget(gridDocuments, 1);
    lay1->addWidget(lowerPane);
    pages->addTab(page1, QStringLiteral("销售单据表"));
    auto *page2 = new QWidget(pages);
    gridGoods = poskit::grid(QStringLiteral("Q_Hyxftj2"), page2);
    auto *lay2 = new QVBoxLayout(page2);
    lay2->addWidget(gridGoods);
    pages->addTab(page2, QStringLiteral("销售商品汇总"));
    body()->addWidget(pages);

    // The columns are in place before the footers below refer to them by field name.
    applyColumns();
    poskit::footers(*gridDocuments, QStringLiteral("gl_djh"), documentSums, QStringLiteral("单据数："));
    poskit::footers(*gridLines, QStringLiteral("g_name"), {QStringLiteral("ls_sl"), QStringLiteral("ls_zje")},
                    QString());
    // The footer under g_name was given an empty label, so the label goes under g_sn beside it.
    gridLines->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("商品数："); });
    poskit::footers(*gridGoods, QStringLiteral("gl_djh"),
                    {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_lr")});

    // A click on a document shows its lines; moving with the keys does not.
    connect(gridDocuments->view(), &QTableView::clicked, this, [this] { showLines(); });
    // Connected after both tabs exist, since adding the first one changes the current page and
    // would otherwise search while the window is still being built.
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        if (!activating())
            btnSearch1Click();
    });
}

void TF_Posxs_Hy::applyColumns()
{
    gridDocuments->setColumns(poskit::columnsOf(documentColumns(), fixedFields));
    gridLines->setColumns(poskit::columnsOf(lineColumns(), fixedFields));
    gridGoods->setColumns(poskit::columnsOf(goodsColumns(), fixedFields));
}

void TF_Posxs_Hy::resetFilters()
{
    pages->setCurrentIndex(0);
    // The list of levels is read again on each reset, with an entry for all levels added.
    FillCxComboWithCodes(comLb, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"),
                         QStringLiteral("id"), QStringLiteral("所有级别"));
    // Selects the first entry, or none when the list is empty.
    comLb->setCurrentIndex(comLb->count() ? 0 : -1);
    applyColumns();
}

void TF_Posxs_Hy::resizeEvent(QResizeEvent *event)
{
    StatisticsWindow::resizeEvent(event);
    const int h = height();
    // Up to a window height of 650 the pane is 205 high. Above that it grows with half the height:
    // 800 gives 540 / 2 - 30 = 240.
    lowerPane->setFixedHeight(h <= 650 ? 205 : (h - 260) / 2 - 30);
}

// The lines grid is never the one in view for the base class, even when the user is working in it.
ListGrid *TF_Posxs_Hy::gridInView() const { return pages->currentIndex() == 0 ? gridDocuments : gridGoods; }

void TF_Posxs_Hy::btnSearch1Click()
{
    // Setting the tab or the level during activation must not run a query of its own.
    if (activating())
        return;
    posreports::PosFilter f = poskit::periodFilter(dateRange);
    f.key = goodsText();
    // No selection and the code "-1" both end as an empty level, which leaves the filter without
    // one.
    const QString level = comLb->currentIndex() < 0 ? QString() : GetCxComboCode(comLb, comLb->currentIndex());
    f.levelSn = level == QLatin1String("-1") ? QString() : level;
    Params params;
    if (pages->currentIndex() == 0) {
        // The old number is removed before the query runs, so that it does not stand above the new
        // result.
        lMsg->clear();
        const QString sql = posreports::memberDocumentsSql(f, params);
        poskit::open(gridDocuments, sql, params);
        // Needed because only mouse clicks are connected to showLines: without this call the lower
        // grid would keep the lines of the previous search.
        showLines();
    } else {
        const QString sql = posreports::memberLedgerSql(f, params);
        poskit::open(gridGoods, sql, params);
    }
}

void TF_Posxs_Hy::showLines()
{
    const SharedQuery *documents = gridDocuments->query();
    // With no documents or no current row, the caption and the lines are cleared together, so no
    // lines remain without their document.
    if (documents->isEmpty() || documents->currentIndex() < 0) {
        lMsg->clear();
        gridLines->query()->close();
        return;
    }
    // Read only after the test above, which guarantees a current row.
    const QString number = documents->field(QStringLiteral("gl_djh"));
    lMsg->setText(number);
    Params params;
    const QString sql = posreports::saleLinesSql(number, params);
    poskit::open(gridLines, sql, params);
}
