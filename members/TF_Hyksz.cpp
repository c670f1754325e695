// Member-card settings window: levels and discount rules.
#include "members/TF_Hyksz.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "members/HykszTabs.h"
#include "members/MemberLevels.h"
#include "members/TF_Hyfl_Add.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Shows the member-card settings in a tabbed window and guards each change to levels and discount
// rules. The constructor binds the two main grids to queries held by the data module, while
// FormActivate gives those queries their SQL and opens them. Each edit or delete handler first
// asks the levels functions for a refusal text, and an empty text means it may go on. The rule
// dialogs can ask for a further window through the shared KeyFlag, which openBonusListWhenAsked
// consumes. When the window ends, done closes the queries of all its grids.
TF_Hyksz::TF_Hyksz(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("会员卡设置"));
    resize(860, 600);
    cxPage = new QTabWidget(this);
    auto *cardTab = new QWidget(cxPage);

    auto *levelBox = new QGroupBox(QStringLiteral("会员等级设置"), cardTab);
    m_levels = new ListGrid(F_DataModule->query(QStringLiteral("Q_Hyfl")), levelBox);
    m_levels->setColumns({{QStringLiteral("hl_sn"), QStringLiteral("编号")},
                          {QStringLiteral("hl_name"), QStringLiteral("级别名称")},
                          {QStringLiteral("hl_zk"), QStringLiteral("级别折扣"), 2},
                          {QStringLiteral("hl_jfxx"), QStringLiteral("积分下限")},
                          {QStringLiteral("hl_jfsx"), QStringLiteral("积分上限")},
                          {QStringLiteral("hl_pfsp"), QStringLiteral("批发商品")}});
    m_levels->view()->horizontalHeader()->setStretchLastSection(true);
    auto *levelButtons = new QHBoxLayout;
    levelButtons->addWidget(makeButton(QStringLiteral("增加"), [this] { btnAddClick(); }));
    levelButtons->addWidget(makeButton(QStringLiteral("修改"), [this] { btnModiClick(); }));
    levelButtons->addWidget(makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    // Leaving through reject leads to done, so this button closes the queries in the same way as
    // any other exit.
    levelButtons->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    levelButtons->addStretch();
    auto *ll = new QVBoxLayout(levelBox);
    ll->addWidget(m_levels, 1);
    ll->addLayout(levelButtons);

    auto *ruleBox = new QGroupBox(QStringLiteral("优惠方式设置"), cardTab);
    m_rules = new ListGrid(F_DataModule->query(QStringLiteral("Q_Hyyh")), ruleBox);
    m_rules->setColumns({{QStringLiteral("hh_name"), QStringLiteral("会员卡名称")},
                         {QStringLiteral("hh_zlname"), QStringLiteral("优惠种类")},
                         {QStringLiteral("hh_note"), QStringLiteral("优惠说明")}});
    m_rules->view()->horizontalHeader()->setStretchLastSection(true);
    auto *ruleButtons = new QHBoxLayout;
    ruleButtons->addWidget(makeButton(QStringLiteral("增加"), [this] { btnAdd2Click(); }));
    ruleButtons->addWidget(makeButton(QStringLiteral("修改"), [this] { btnModi2Click(); }));
    ruleButtons->addWidget(makeButton(QStringLiteral("删除"), [this] { btnDele2Click(); }));
    ruleButtons->addStretch();
    auto *rl = new QVBoxLayout(ruleBox);
    rl->addWidget(m_rules, 1);
    rl->addLayout(ruleButtons);

    auto *tabLayout = new QVBoxLayout(cardTab);
    tabLayout->addWidget(levelBox, 1);
    tabLayout->addWidget(ruleBox, 1);
    cxPage->addTab(cardTab, QStringLiteral("会员卡设置"));
    m_points = new PointsTab(cxPage);
    m_gifts = new GiftTab(cxPage);
    m_giftQuery = new GiftQueryTab(cxPage);
    cxPage->addTab(m_points, QStringLiteral("积分设置"));
    cxPage->addTab(m_gifts, QStringLiteral("赠品设置"));
    cxPage->addTab(m_giftQuery, QStringLiteral("赠品查询"));
    // The points and gift tabs read their rows each time they are shown.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        // The page is compared by widget and not by index, so adding or moving tabs does not break
        // the loading.
        if (cxPage->widget(i) == m_points)
            m_points->load();
        else if (cxPage->widget(i) == m_gifts)
            m_gifts->load();
    });
    // Double-clicking runs the same handler as the modify button, so the empty-list and refusal
    // checks apply to both ways in.
    connect(m_levels, &ListGrid::rowDoubleClicked, this, &TF_Hyksz::btnModiClick);
    connect(m_rules, &ListGrid::rowDoubleClicked, this, &TF_Hyksz::btnModi2Click);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
}

// Runs before the grids can show rows, as the constructor only attaches the queries. Setting the
// SQL again on each activation also reopens what done closed.
void TF_Hyksz::FormActivate()
{
    applyFontSize();
    SharedQuery *levelsQuery = m_levels->query();
    levelsQuery->setSQL(QStringLiteral("select * from jxc_hyfl order by id"));
    levelsQuery->open();
    SharedQuery *rulesQuery = m_rules->query();
    rulesQuery->setSQL(QStringLiteral("select * from jxc_hyyh order by id"));
    rulesQuery->open();
    m_giftQuery->reset();
    // The first tab matches neither branch of the currentChanged handler, so returning to it loads
    // nothing extra. The points and gift tabs read their rows when the user switches to them.
    cxPage->setCurrentIndex(0);
}

void TF_Hyksz::btnAddClick()
{
    TF_Hyfl_Add dialog(this);
    dialog.exec();
}

void TF_Hyksz::btnModiClick()
{
    SharedQuery *q = m_levels->query();
    // An empty list has no current row, so there is no level number to check and nothing to edit.
    if (q->isEmpty())
        return;
    // The check comes before the dialog is built, so a level that may not be changed never opens
    // for editing.
    const QString refusal = levels::levelModifyRefusal(q->field(QStringLiteral("hl_sn")));
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    TF_Hyfl_Modi dialog(this);
    dialog.exec();
}

void TF_Hyksz::btnDeleClick()
{
    SharedQuery *q = m_levels->query();
    if (q->isEmpty())
        return;
    // The refusal is worked out before the question, so the user is not asked to confirm a
    // deletion that would be turned down. The check goes by hl_sn, while the deletion below goes
    // by the row id.
    const QString refusal = levels::levelDeleteRefusal(MainDb(), q->field(QStringLiteral("hl_sn")));
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除该等级信息吗！")))
        return;
    levels::deleteLevel(MainDb(), q->current().integer(QStringLiteral("id")));
    // The deletion goes straight to the database and not through the query, so the query must be
    // read again for the row to leave the grid.
    q->refresh();
}

void TF_Hyksz::btnAdd2Click()
{
    // KeyFlag is shared state. A leftover "zs" would open the bonus list although this dialog
    // never asked for it.
    KeyFlag.clear();
    {
        TF_Hyyh_Add dialog(this);
        dialog.exec();
    }
    openBonusListWhenAsked();
}

void TF_Hyksz::btnModi2Click()
{
    SharedQuery *q = m_rules->query();
    if (q->isEmpty())
        return;
    const QString refusal = levels::ruleModifyRefusal(q->field(QStringLiteral("hh_sn")));
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // Cleared only once the refusal check has passed, right before the dialog that may set it. The
    // block below has the same purpose as in btnAdd2Click.
    KeyFlag.clear();
    {
        TF_Hyyh_Modi dialog(this);
        dialog.exec();
    }
    openBonusListWhenAsked();
}

void TF_Hyksz::btnDele2Click()
{
    SharedQuery *q = m_rules->query();
    if (q->isEmpty())
        return;
    // Same order as for levels: refusal, question, deletion by row id, then a fresh read of the
    // list.
    const QString refusal = levels::ruleDeleteRefusal(MainDb(), q->field(QStringLiteral("hh_sn")));
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除该优惠选项信息吗！")))
        return;
    levels::deleteRule(MainDb(), q->current().integer(QStringLiteral("id")));
    q->refresh();
}

void TF_Hyksz::openBonusListWhenAsked()
{
    // The request is copied and the flag cleared at once, so it counts a single time, even when no
    // window is registered and nothing opens.
    const bool asked = KeyFlag == QLatin1String("zs");
    KeyFlag.clear();
    // The top-up bonus list registers itself under "Hyzs" once it is built.
    if (asked && WindowRegistry::hasWindow(QStringLiteral("Hyzs")))
        WindowRegistry::showModal(QStringLiteral("Hyzs"), this);
}

// QDialog passes accept, reject and closing the window through done, which makes this the one
// place to release the queries. They are closed before the base class ends the dialog.
void TF_Hyksz::done(int r)
{
    m_levels->query()->close();
    m_rules->query()->close();
    // These grids belong to the tabs, not to this class, so their queries are reached through the
    // tabs' accessors.
    for (ListGrid *g :
         {m_points->allGoods(), m_points->specialGoods(), m_gifts->allGoods(), m_gifts->gifts(), m_giftQuery->grid()})
        g->query()->close();
    MasterDialog::done(r);
}
