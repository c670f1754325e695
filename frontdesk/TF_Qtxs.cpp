// Front-desk sale window.
#include "frontdesk/TF_Qtxs.h"

#include "common/GiftExchange.h"
#include "common/MemberLookup.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "frame/MemberPickPanel.h"
#include "frame/ReceiptPrint.h"
#include "frontdesk/TF_PosPrinSet.h"
#include "frontdesk/TF_Posxs_HyPwd.h"
#include "frontdesk/TF_Qtxs_Add.h"
#include "frontdesk/TF_Qtxs_ZpAdd.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Member panel fields, their captions and the column they show.
struct PanelField {
    // The key is both the column name looked up in the member row and the index of the value label
    // in m_labels, so it must be unique across kPanel and kCustom.
    const char *key;
    const char16_t *caption;
};
// "status" and "count" get their text from separate steps at the end of showMember, not straight
// from a column.
const PanelField kPanel[] = {{"hy_bh", u"会员卡号："},    {"hy_name", u"会员姓名："}, {"hh_name", u"优惠方式："},
                             {"hl_name", u"会员等级："},  {"status", u"会员状态："},  {"hy_jf", u"会员积分："},
                             {"hy_zje", u"累计消费："},   {"hy_zhje", u"卡内金额："}, {"hy_jrrq", u"入会日期："},
                             {"hy_cs", u"剩余次数："},    {"count", u"消费次数："},   {"hy_sr", u"会员生日："},
                             {"hy_mobile", u"移动电话："}};
// The six relabelled fields with their design captions, in jxc_hyzdy order.
const PanelField kCustom[] = {{"hy_email", u"电子邮件："}, {"hy_zjlx", u"证件类型："},    {"hy_zjhm", u"证件号码："},
                              {"hy_dwzy", u"单位职业："},  {"hy_address", u"联系地址："}, {"hy_qtxx", u"其他信息："}};

// Adds up the rows the grid shows, not the whole query, and always prints two decimals: counts of
// 1 and 2 give "3.00", and an empty grid gives "0.00".
QString sumOf(const ListGrid &g, const QString &field)
{
    double total = 0;
    for (const Row &r : g.visibleRows())
        total += r.num(field);
    return QString::number(total, 'f', 2);
}

} // namespace

// Builds the toolbar, the member panel, the floating search list and the three tabs, and binds the
// keys. No member is loaded here; FormActivate sets captions and rights and clears the window.
// Several lambdas use members created further down, which works because they run on a click and
// not during construction.
TF_Qtxs::TF_Qtxs(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("前台销售"));
    setWindowState(Qt::WindowMaximized);
    resize(1280, 720);

    // Toolbar.
    auto *toolbar = new QHBoxLayout;
    btnSpxstj = makeButton(QStringLiteral("消费查询"), [this] { openRegistered(QStringLiteral("Spxstj")); });
    btnPrintSet = makeButton(QStringLiteral("打印设置"), [this] {
        // The settings dialog reads CallerFlag in its FormActivate, so the flag must be set before
        // exec and is cleared once the dialog is gone.
        CallerFlag = QStringLiteral("posxs");
        {
            TF_PosPrinSet dialog(this);
            dialog.exec();
        }
        CallerFlag.clear();
    });
    btnKccx = makeButton(QStringLiteral("查看库存"), [this] { openRegistered(QStringLiteral("Kccx")); });
    btnHyksz = makeButton(QStringLiteral("会员设置"), [this] { openRegistered(QStringLiteral("Hyksz")); });
    btnHygl = makeButton(QStringLiteral("会员管理"), [this] {
        openRegistered(QStringLiteral("Hygl"));
        // Members may have been changed in the management window, so the search list is opened
        // again when it returns.
        m_search->openList();
    });
    btnCgjh = makeButton(QStringLiteral("商品进货"), [this] { openRegistered(QStringLiteral("Cgjh")); });
    for (QPushButton *b : {btnSpxstj, btnPrintSet})
        toolbar->addWidget(b);
    toolbar->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    for (QPushButton *b : {btnKccx, btnHyksz, btnHygl, btnCgjh})
        toolbar->addWidget(b);
    toolbar->addStretch();

    // Card box and member panel.
    auto *memberBox = new QGroupBox(QStringLiteral("会员信息"), this);
    tbh = new QLineEdit(memberBox);
    tbh->setPlaceholderText(QStringLiteral("卡号、手机或电话"));
    ListKit::refuseTypedCharacters(tbh);
    // The filter handles Enter and Home in the card field and feeds the typed text to the search
    // list.
    tbh->installEventFilter(this);
    auto *card = new QHBoxLayout;
    card->addWidget(new QLabel(QStringLiteral("会员卡号："), memberBox));
    card->addWidget(tbh, 1);
    card->addWidget(makeButton(QStringLiteral("..."), [this] { btnShowListClick(); }));
    card->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnQueryClick(); }));
    card->addWidget(makeButton(QStringLiteral("清除信息(F3)"), [this] { btnClearClick(); }));
    auto *grid = new QGridLayout;
    // One counter runs through both field tables, four fields to a row, each taking a caption
    // column and a value column. The first custom field follows the 13 fixed ones with i = 13, so
    // it lands in row 13 / 4 = 3, caption in column 2 and value in column 3.
    int i = 0;
    auto addField = [&](const PanelField &f, bool custom) {
        auto *caption = formLabel(QString::fromUtf16(f.caption), memberBox);
        auto *value = new QLabel(memberBox);
        value->setMinimumWidth(110);
        grid->addWidget(caption, i / 4, (i % 4) * 2);
        grid->addWidget(value, i / 4, (i % 4) * 2 + 1);
        m_labels.insert(QString::fromLatin1(f.key), value);
        // Captions of the custom fields are kept because FormActivate rewrites them from
        // jxc_hyzdy; the fixed captions never change.
        if (custom)
            m_captions.insert(QString::fromLatin1(f.key), caption);
        ++i;
    };
    for (const PanelField &f : kPanel)
        addField(f, false);
    for (const PanelField &f : kCustom)
        addField(f, true);
    auto *ml = new QVBoxLayout(memberBox);
    ml->addLayout(card);
    ml->addLayout(grid);

    // Search list, floating over the window.
    m_search = new MemberPickPanel(F_DataModule->query(QStringLiteral("Q_Hyxx2")), MemberLookup::Scope::Counter, this);
    m_search->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                          {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                          {QStringLiteral("hy_tele"), QStringLiteral("固定电话")},
                          {QStringLiteral("hy_mobile"), QStringLiteral("移动电话")},
                          {QStringLiteral("hy_address"), QStringLiteral("联系地址")}});
    m_search->addButton(QStringLiteral("确定(F5)"), [this] { takeListedMember(); });
    m_search->addButton(QStringLiteral("取消(Esc)"), [this] { m_search->hide(); });
    connect(m_search, &MemberPickPanel::confirmed, this, &TF_Qtxs::takeListedMember);
    m_search->setGeometry(120, 70, 720, 300);
    m_search->hide();

    // Tabs.
    cxPage = new QTabWidget(this);
    auto *saleTab = new QWidget(cxPage);
    m_history = new ListGrid(F_DataModule->query(QStringLiteral("Q_Qtxsd")), saleTab);
    m_history->setColumns({{QStringLiteral("xf_rq"), QStringLiteral("消费日期")},
                           {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                           {QStringLiteral("xf_je"), QStringLiteral("消费金额"), 2},
                           {QStringLiteral("xf_cs"), QStringLiteral("消费次数")},
                           {QStringLiteral("xf_note"), QStringLiteral("备注")}});
    m_history->setFooter(QStringLiteral("xf_rq"),
                         [](const ListGrid &g) { return QStringLiteral("记录数：%1").arg(g.visibleRowCount()); });
    m_history->setFooter(QStringLiteral("xf_je"), [](const ListGrid &g) { return sumOf(g, QStringLiteral("xf_je")); });
    m_history->setFooter(QStringLiteral("xf_cs"), [](const ListGrid &g) { return sumOf(g, QStringLiteral("xf_cs")); });
    m_lines = new ListGrid(F_DataModule->query(QStringLiteral("Q_Qtxssp")), saleTab);
    m_lines->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 2},
                         {QStringLiteral("dzl"), QStringLiteral("折扣率")},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 2},
                         {QStringLiteral("zje"), QStringLiteral("总金额"), 2}});
    m_lines->setFooter(QStringLiteral("g_sn"),
                       [](const ListGrid &g) { return QStringLiteral("记录数：%1").arg(g.visibleRowCount()); });
    m_lines->setFooter(QStringLiteral("sl"), [](const ListGrid &g) { return sumOf(g, QStringLiteral("sl")); });
    m_lines->setFooter(QStringLiteral("zje"), [](const ListGrid &g) { return sumOf(g, QStringLiteral("zje")); });
    // Moving to another document in the history reloads the goods lines beside it.
    connect(m_history->query(), &SharedQuery::currentChanged, this, [this] { openLines(); });
    connect(m_history, &ListGrid::rowDoubleClicked, this, [this] {
        const QString number = m_history->query()->field(QStringLiteral("gl_djh"));
        // Receipts are printed for numbers starting with XS or XT; a double click on a row with
        // another number does nothing.
        if (number.startsWith(QLatin1String("XS")) || number.startsWith(QLatin1String("XT")))
            PrintPosReceipt(number, 1, this);
    });
    btnAddSale = makeButton(QStringLiteral("添加消费(F4)"), [this] { btnAddSaleClick(); });
    btnCounted = makeButton(QStringLiteral("计次卡消费(F5)"), [this] { btnCountedClick(); });
    btnReturn = makeButton(QStringLiteral("前台退货(F6)"), [this] { btnReturnClick(); });
    btnTopup = makeButton(QStringLiteral("会员续费(F7)"), [this] { btnTopupClick(); });
    auto *saleButtons = new QHBoxLayout;
    for (QPushButton *b : {btnAddSale, btnCounted, btnReturn, btnTopup})
        saleButtons->addWidget(b);
    saleButtons->addStretch();
    auto *split = new QSplitter(saleTab);
    split->addWidget(m_history);
    split->addWidget(m_lines);
    auto *sl = new QVBoxLayout(saleTab);
    sl->addLayout(saleButtons);
    sl->addWidget(split, 1);
    cxPage->addTab(saleTab, QStringLiteral("会员消费"));

    auto *giftTab = new QWidget(cxPage);
    m_gifts = new ListGrid(F_DataModule->query(QStringLiteral("Q_Dtzp2")), giftTab);
    m_gifts->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("hz_sl"), QStringLiteral("兑换数量"), 2},
                         {QStringLiteral("hz_dhjf"), QStringLiteral("兑换积分")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")},
                         {QStringLiteral("hz_rq"), QStringLiteral("兑换日期")}});
    m_gifts->setFooter(QStringLiteral("g_sn"),
                       [](const ListGrid &g) { return QStringLiteral("记录数：%1").arg(g.visibleRowCount()); });
    m_gifts->setFooter(QStringLiteral("hz_sl"), [](const ListGrid &g) { return sumOf(g, QStringLiteral("hz_sl")); });
    m_gifts->setFooter(QStringLiteral("hz_dhjf"),
                       [](const ListGrid &g) { return sumOf(g, QStringLiteral("hz_dhjf")); });
    btnGiftAdd = makeButton(QStringLiteral("添加(F4)"), [this] { btnGiftAddClick(); });
    btnGiftModi = makeButton(QStringLiteral("修改(F5)"), [this] { btnGiftModiClick(); });
    btnGiftDele = makeButton(QStringLiteral("删除(F6)"), [this] { btnGiftDeleClick(); });
    btnGiftSet = makeButton(QStringLiteral("赠品设置(F7)"), [this] { openRegistered(QStringLiteral("Hyksz")); });
    auto *giftButtons = new QHBoxLayout;
    for (QPushButton *b : {btnGiftAdd, btnGiftModi, btnGiftDele, btnGiftSet})
        giftButtons->addWidget(b);
    giftButtons->addStretch();
    auto *gl = new QVBoxLayout(giftTab);
    gl->addLayout(giftButtons);
    gl->addWidget(m_gifts, 1);
    cxPage->addTab(giftTab, QStringLiteral("积分换商品"));

    auto *memoTab = new QWidget(cxPage);
    memoNote = new QPlainTextEdit(memoTab);
    auto *memoLayout = new QVBoxLayout(memoTab);
    auto *memoButtons = new QHBoxLayout;
    memoButtons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnMemoSaveClick(); }));
    memoButtons->addStretch();
    memoLayout->addLayout(memoButtons);
    memoLayout->addWidget(memoNote, 1);
    cxPage->addTab(memoTab, QStringLiteral("会员备注"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(memberBox);
    layout->addWidget(cxPage, 1);
    // The search list was created before the tabs, and later siblings are stacked above earlier
    // ones, so it has to be raised to float over them.
    m_search->raise();

    // Window keys; F4 to F7 act on the tab shown.
    bindKey(Qt::Key_Home, [this] { lookUpWalkIn(); });
    bindKey(Qt::Key_F2, [this] { btnQueryClick(); });
    bindKey(Qt::Key_F3, [this] { btnClearClick(); });
    // Builds a key handler that picks its target when the key is pressed: tab 0 clicks the sale
    // button, tab 1 the gift button, tab 2 runs the memo action if there is one. Hidden or
    // disabled buttons are passed over, so a key cannot do what the mouse cannot. F4 on the memo
    // tab, for example, does nothing because its memo action is empty.
    auto byTab = [this](QPushButton *sale, QPushButton *gift, std::function<void()> memo) {
        return [this, sale, gift, memo] {
            QPushButton *b = cxPage->currentIndex() == 0 ? sale : cxPage->currentIndex() == 1 ? gift : nullptr;
            if (b && !b->isHidden() && b->isEnabled())
                b->click();
            else if (cxPage->currentIndex() == 2 && memo)
                memo();
        };
    };
    bindKey(Qt::Key_F4, byTab(btnAddSale, btnGiftAdd, {}));
    // While the search list is open, F5 confirms the listed member, as the list's own button says.
    // Otherwise it acts on the tab: counted-card use, changing a gift, or saving the memo.
    bindKey(Qt::Key_F5, [this, f = byTab(btnCounted, btnGiftModi, [this] { btnMemoSaveClick(); })] {
        if (!m_search->isHidden())
            takeListedMember();
        else
            f();
    });
    bindKey(Qt::Key_F6, byTab(btnReturn, btnGiftDele, {}));
    bindKey(Qt::Key_F7, byTab(btnTopup, btnGiftSet, {}));
}

// Gives a null pointer for a field that is not on the panel.
QLabel *TF_Qtxs::memberLabel(const QString &field) const { return m_labels.value(field); }

void TF_Qtxs::FormActivate()
{
    applyFontSize();
    m_search->hide();
    // The design captions are put back first, so that a field without a row in jxc_hyzdy does not
    // keep a caption from an earlier activation.
    for (const PanelField &f : kCustom)
        m_captions.value(QString::fromLatin1(f.key))->setText(QString::fromUtf16(f.caption));
    const Rows captions = MainDb().query(QStringLiteral("select hz_sn, hz_name from jxc_hyzdy order by hz_sn"));
    for (const Row &c : captions) {
        // Codes 100001 to 100006 map to positions 0 to 5 of kCustom: 100003 gives 2, the hy_zjhm
        // field. Text that is no number becomes 0, gives -100001 and is skipped by the range test,
        // so the order of kCustom must not change.
        const int n = c.text(QStringLiteral("hz_sn")).toInt() - 100001;
        if (n >= 0 && n < 6)
            m_captions.value(QString::fromLatin1(kCustom[n].key))
                ->setText(c.text(QStringLiteral("hz_name")) + QStringLiteral("："));
    }
    // Later steps bring these windows; until then their buttons stay hidden.
    btnCounted->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Qtxs_Jc")));
    btnReturn->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Qtxs_Th")));
    btnReturn->setEnabled(HasRight(QStringLiteral("xsgl"), 14));
    btnTopup->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Hyxf")));
    btnGiftAdd->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Qtxs_ZpAdd")));
    btnGiftModi->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Qtxs_ZpAdd")));
    btnGiftDele->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Qtxs_ZpAdd")));
    btnHygl->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Hygl")));
    btnGiftSet->setEnabled(HasRight(QStringLiteral("qtcz"), 3));
    // Starts without a member and resets the global member code, level and discount, which may
    // still hold values from an earlier use.
    btnClearClick();
    m_search->openList();
    btnSpxstj->setEnabled(HasRight(QStringLiteral("tjgl"), 5));
    btnKccx->setEnabled(HasRight(QStringLiteral("kcgl"), 6));
    btnHyksz->setEnabled(HasRight(QStringLiteral("qtcz"), 3));
    btnHygl->setEnabled(HasRight(QStringLiteral("qtcz"), 6));
    btnCgjh->setEnabled(HasRight(QStringLiteral("cggl"), 1));
}

bool TF_Qtxs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tbh && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter is consumed here, so it runs the lookup and does not go on to the dialog's own
        // handling of that key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnQueryClick();
            return true;
        }
        if (key->key() == Qt::Key_Home) {
            lookUpWalkIn();
            return true;
        }
    }
    // The list is filtered on key release because the field already holds the new text by then; on
    // key press it would still lack the last character.
    if (watched == tbh && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        // Keys that act on the window must not open the list. Without this test, releasing Enter
        // after a successful lookup would bring back the list that showMember had just hidden.
        const bool windowKey = (k >= Qt::Key_F1 && k <= Qt::Key_F12) || k == Qt::Key_Escape || k == Qt::Key_Return
                               || k == Qt::Key_Enter || k == Qt::Key_Home;
        // A key held down sends repeated releases; the list is filtered once, on the real one.
        if (!windowKey && !key->isAutoRepeat()) {
            m_search->ensureOpen();
            m_search->filter(tbh->text());
            m_search->show();
            m_search->raise();
        }
    }
    return MasterDialog::eventFilter(watched, event);
}

void TF_Qtxs::btnQueryClick() { lookUpCard(tbh->text()); }

// Home looks up an empty card text, the same call that Enter in an empty card field makes.
void TF_Qtxs::lookUpWalkIn()
{
    tbh->clear();
    lookUpCard(QString());
}

// Common end of the typed card, the Home key, the picked list row and the return from a top-up.
// When nothing is found the current member code is dropped, so requireMember refuses further
// actions until a lookup succeeds.
void TF_Qtxs::lookUpCard(const QString &cardText)
{
    const auto member = MemberLookup::findByCard(MainDb(), cardText);
    if (!member) {
        Messages::info(QStringLiteral("会员不存在，请重新查询！"));
        FrontDeskMemberSn.clear();
        tbh->clear();
        tbh->setFocus();
        return;
    }
    showMember(*member);
}

// Makes the row the current member of the front desk. The globals come first because the purchase
// count and openHistory below bind FrontDeskMemberSn. The member code and level rate set here are
// also what the counter sale's price proposal works from.
void TF_Qtxs::showMember(const Row &member)
{
    FrontDeskMemberSn = member.text(QStringLiteral("hy_sn"));
    CurMemberLevelSn = FrontDeskMemberSn;
    CurMemberDiscount = MemberLookup::levelRate(member);
    // Labels whose key is no column of this row are left alone; status and count are filled just
    // below.
    for (auto it = m_labels.constBegin(); it != m_labels.constEnd(); ++it)
        if (member.has(it.key()))
            it.value()->setText(member.text(it.key()));
    m_labels.value(QStringLiteral("status"))
        ->setText(member.integer(QStringLiteral("hy_status")) != 0 ? QStringLiteral("可用") : QStringLiteral("不可用"));
    // Counts all retail sale headers of the member, while the history grid is limited to those
    // marked 'qtxs' and adds returns, so the two figures can differ.
    m_labels.value(QStringLiteral("count"))
        ->setText(MainDb().text(QStringLiteral("select count(*) from jxc_lsxsd where hy_sn = ?"), {FrontDeskMemberSn}));
    memoNote->setPlainText(member.text(QStringLiteral("hy_note")));
    openHistory();
    m_search->hide();
    tbh->clear();
    tbh->setFocus();
}

void TF_Qtxs::btnShowListClick()
{
    // Opens the list with an empty filter, whatever stands in the card field, and raises it above
    // the tabs.
    m_search->ensureOpen();
    m_search->filter(QString());
    m_search->show();
    m_search->raise();
}

// Takes the current row of the search list. After the password step it goes through the normal
// card lookup, so the panel is filled from a freshly read record and not from the list row.
void TF_Qtxs::takeListedMember()
{
    m_search->hide();
    if (!m_search->hasMember())
        return;
    const Row row = m_search->currentMember();
    const QString sn = row.text(QStringLiteral("hy_sn"));
    // FormFlag carries the member code into the prompt and the result back. Empty afterwards means
    // cancelled or refused, and then the whole front desk is cleared, including a member chosen
    // before. On success the flag is emptied for its next user.
    if (row.integer(QStringLiteral("hy_haspwd")) != 0) {
        FormFlag = sn;
        {
            TF_Posxs_HyPwd prompt(this);
            prompt.exec();
        }
        if (FormFlag.isEmpty()) {
            btnClearClick();
            return;
        }
        FormFlag.clear();
    }
    tbh->setText(row.text(QStringLiteral("hy_bh")));
    btnQueryClick();
}

// Returns the window to the state without a member: discount 1 means no reduction, the sale tab is
// in front, and the three grids are closed. FormActivate and a refused password rely on it too.
void TF_Qtxs::btnClearClick()
{
    tbh->clear();
    for (QLabel *l : std::as_const(m_labels))
        l->clear();
    memoNote->clear();
    FrontDeskMemberSn.clear();
    CurMemberLevelSn.clear();
    CurMemberDiscount = 1;
    MemberPrice = 0;
    cxPage->setCurrentIndex(0);
    m_history->query()->close();
    m_lines->query()->close();
    m_gifts->query()->close();
    tbh->setFocus();
}

// Lists the member's front-desk sales and returns together. The grp column keeps all sales above
// all returns, each part newest first, with the id deciding between equal dates: a return of 10
// May stands below a sale of 1 May. The member code is bound twice, once for each half of the
// union.
void TF_Qtxs::openHistory()
{
    SharedQuery *q = m_history->query();
    q->setSQL(
        QStringLiteral(
            "select xf_rq, gl_djh, xf_je, xf_cs, xf_note from ("
            "select ls_xsrq as xf_rq, gl_djh, ls_sfje as xf_je, coalesce(pos_xfcs, 0) as xf_cs, ls_note as xf_note, "
            "0 as grp, id from jxc_lsxsd where hy_sn = ? and ls_zt = 'qtxs' "
            "union all select th_xsrq, gl_djh, th_sfje, 0, th_note, 1, id from jxc_xsthd "
            "where hy_sn = ? and th_zt = 'qtxs') t order by grp, xf_rq desc, id desc"),
        {FrontDeskMemberSn, FrontDeskMemberSn});
    q->open();
    // Called directly, so that the goods lines match the new history even when it is empty and has
    // no current row to announce.
    openLines();
    openGifts();
}

// Shows the goods of the current history row, or closes the grid when there is no row or no
// number. It touches only the query of the lines, so being called from the history's
// currentChanged cannot loop back.
void TF_Qtxs::openLines()
{
    SharedQuery *q = m_lines->query();
    const QString number = m_history->query()->field(QStringLiteral("gl_djh"));
    if (m_history->query()->isEmpty() || number.isEmpty()) {
        q->close();
        return;
    }
    // XT numbers are read from the return lines, other numbers from the sale lines. Both
    // statements rename their columns to dj, dzl, sl and zje, so one set of grid columns serves
    // both. The left join keeps a line whose goods record no longer exists.
    if (number.startsWith(QLatin1String("XT")))
        q->setSQL(QStringLiteral(
                      "select l.g_sn, g.g_name, g.dw_name, g.gg_name, l.th_dj as dj, l.th_dzl as dzl, l.th_sl as sl, "
                      "l.th_zje as zje from jxc_xsthsp l left join jxc_goods g on g.g_sn = l.g_sn "
                      "where l.gl_djh = ? order by l.id"),
                  {number});
    else
        q->setSQL(QStringLiteral(
                      "select l.g_sn, g.g_name, g.dw_name, g.gg_name, l.ls_dj as dj, l.ls_dzl as dzl, l.ls_sl as sl, "
                      "l.ls_zje as zje from jxc_lsxssp l left join jxc_goods g on g.g_sn = l.g_sn "
                      "where l.gl_djh = ? order by l.id"),
                  {number});
    q->open();
}

// Newest exchanges first. The query selects z.* because changing and deleting a gift need more of
// the row than the grid shows, the id above all.
void TF_Qtxs::openGifts()
{
    SharedQuery *q = m_gifts->query();
    q->setSQL(QStringLiteral("select z.*, g.g_name, g.dw_name, g.gg_name, g.color_name from jxc_hyzp z "
                             "left join jxc_goods g on g.g_sn = z.g_sn where z.hy_sn = ? order by z.id desc"),
              {FrontDeskMemberSn});
    q->open();
}

// Gate for the actions that need a member; shows the caller's message and returns false when none
// is chosen.
bool TF_Qtxs::requireMember(const QString &message)
{
    if (!FrontDeskMemberSn.isEmpty())
        return true;
    Messages::info(message);
    return false;
}

// A name that is not registered is passed over silently. Callers set EditFlag or CallerFlag before
// this call and clear them right after it, which relies on the window being modal.
void TF_Qtxs::openRegistered(const QString &name)
{
    if (WindowRegistry::hasWindow(name))
        WindowRegistry::showModal(name, this);
}

void TF_Qtxs::btnAddSaleClick()
{
    if (!requireMember(QStringLiteral("请先选择会员，再添加消费！")))
        return;
    EditFlag = FrontDeskMemberSn;
    // The previous checkout dialog is kept after it closes and is deleted when the next sale
    // starts, so m_checkout stays valid between sales.
    delete m_checkout;
    m_checkout = new TF_Qtxs_Add(this);
    m_checkout->exec();
    EditFlag.clear();
    // Balances, points and the count of purchases changed with the sale.
    if (const auto member = MemberLookup::findByCode(MainDb(), FrontDeskMemberSn))
        showMember(*member);
    else
        openHistory();
}

void TF_Qtxs::btnCountedClick()
{
    if (!requireMember(QStringLiteral("请先选择会员，再添加消费?")))
        return;
    EditFlag = FrontDeskMemberSn;
    openRegistered(QStringLiteral("Qtxs_Jc"));
    EditFlag.clear();
    openHistory();
}

void TF_Qtxs::btnReturnClick()
{
    // The button is disabled without right xsgl 14, and testing it here holds that rule for other
    // callers of this method as well.
    if (!btnReturn->isEnabled() || !requireMember(QStringLiteral("请先选择会员！")))
        return;
    EditFlag = FrontDeskMemberSn;
    openRegistered(QStringLiteral("Qtxs_Th"));
    EditFlag.clear();
    // A refund onto the card and the lower total of purchases show at once, as after a sale.
    refreshMember();
}

void TF_Qtxs::btnTopupClick()
{
    if (!requireMember(QStringLiteral("请先选择会员！")))
        return;
    EditFlag = FrontDeskMemberSn;
    CallerFlag = QStringLiteral("qtxs");
    // The card number is taken from the panel before the window opens; looking it up afterwards
    // shows the new balance and reloads the history.
    const QString card = m_labels.value(QStringLiteral("hy_bh"))->text();
    openRegistered(QStringLiteral("Hyxf"));
    EditFlag.clear();
    CallerFlag.clear();
    lookUpCard(card);
}

// Three conditions come before the gift window: a member is chosen, it is not the walk-in
// customer, and limitRefusal returns no text for today's date.
void TF_Qtxs::btnGiftAddClick()
{
    if (!requireMember(QStringLiteral("请先选择会员！")))
        return;
    if (FrontDeskMemberSn == WalkInMemberSn) {
        Messages::info(QStringLiteral("无卡客户不能添加赠品！"));
        return;
    }
    // GiftRedeemRule is held as text, and toInt turns a blank or non-numeric setting into rule 0.
    // A non-empty result is the message shown to the operator.
    const QString refusal =
        GiftExchange::limitRefusal(MainDb(), FrontDeskMemberSn, Clock::today(), GiftRedeemRule.toInt());
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    EditFlag = FrontDeskMemberSn;
    openRegistered(QStringLiteral("Qtxs_ZpAdd"));
    EditFlag.clear();
    refreshMember();
}

// Reloads the current member by code after a gift or a return, so that points, balance and grids
// agree with the database again. It also hides the search list and empties the card field, as
// showMember does.
void TF_Qtxs::refreshMember()
{
    if (const auto member = MemberLookup::findByCode(MainDb(), FrontDeskMemberSn))
        showMember(*member);
    else
        openHistory();
}

// Changes the current gift row; with no visible row there is nothing to change. The flag is
// cleared and the member reloaded whether or not the change was saved.
void TF_Qtxs::btnGiftModiClick()
{
    if (m_gifts->visibleRowCount() == 0)
        return;
    const Row row = m_gifts->query()->current();
    TF_Qtxs_ZpModi::changeRow(row, this);
    EditFlag.clear();
    refreshMember();
}

void TF_Qtxs::btnGiftDeleClick()
{
    if (m_gifts->visibleRowCount() == 0)
        return;
    // The member is reloaded when the deletion reports success; otherwise the window is left as it
    // stands.
    if (DeleteGiftExchange(m_gifts->query()->current().integer(QStringLiteral("id"))))
        refreshMember();
}

void TF_Qtxs::btnMemoSaveClick()
{
    if (!requireMember(QStringLiteral("请先选择会员！")))
        return;
    // The note is trimmed before it is stored, and the text in the editor stays as typed until the
    // member is shown again.
    MainDb().exec(QStringLiteral("update jxc_hyxx set hy_note = ? where hy_sn = ?"),
                  {SafeSQLText(memoNote->toPlainText().trimmed()), FrontDeskMemberSn});
    Messages::info(QStringLiteral("信息更新成功！"));
}

// Accepting, rejecting and closing the dialog all end in done, so this is the one place to close
// the queries. They are shared through F_DataModule and outlive the window. The member globals are
// not reset here; the next FormActivate does that.
void TF_Qtxs::done(int r)
{
    m_search->query()->close();
    m_history->query()->close();
    m_lines->query()->close();
    m_gifts->query()->close();
    MasterDialog::done(r);
}
