// The checkout window of the point of sale.
#include "pos/TF_PosMainForm.h"

#include "common/BillNo.h"
#include "frame/Combos.h"
#include "common/Ledger.h"
#include "common/MemberLookup.h"
#include "common/OperationLog.h"
#include "common/PostingRefused.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/EditionParams.h"
#include "frame/ListWindow.h"
#include "frame/MemberPickPanel.h"
#include "frame/Panels.h"
#include "frame/ReceiptPrint.h"
#include "platform/Application.h"
#include "platform/Formats.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "pos/PosDevices.h"
#include "pos/PosKeys.h"
#include "pos/TF_Posxs_Fk.h"
#include "pos/TF_Posxs_Hb.h"
#include "pos/TF_Posxs_Login.h"
#include "shell/FreedWindows.h"
#include "shell/TF_Login.h"
#include "shell/TF_Skin.h"
#include "shell/Termination.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleValidator>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Runs a counter sale from login to payment. The cart is kept in the database under m_sale's
// number, and Q_Posxs shows it: an action changes the rows through the pos functions, reopens the
// query and has updateBottomHjje renew totals and status. The first show event runs FormShow with
// the login, then FormActivate, which needs LoginOk to be "1". Keys arrive through an
// application-wide event filter and FormKeyDown matches them with m_keys. Dialogs trade values
// with this window through shared strings such as EditFlag, CallerFlag and FormFlag, so these are
// set just before a dialog and cleared after it.
TF_PosMainForm *F_PosMainForm = nullptr;

namespace {

QLabel *boldLabel(const QString &colour, QWidget *parent, int growBy = 0)
{
    auto *l = new QLabel(parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + growBy);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: ") + colour);
    return l;
}

// Each function of the hot-key panel: its caption and the name of its key label.
struct KeyCaption {
    const char16_t *function;
    const char16_t *caption;
    const char *label;
};
const KeyCaption kKeyCaptions[] = {
    {u"付款结账", u"付款结账：", "fk"},   {u"设为赠品", u"设为赠品：", "ick"},  {u"打开钱箱", u"打开钱箱：", "qx"},
    {u"挂单", u"挂单：", "gd"},           {u"解挂", u"解挂：", "jg"},           {u"删除当前", u"删除当前：", "sc"},
    {u"删除全部", u"删除全部：", "qq"},   {u"选择会员", u"选择会员：", "xzhy"}, {u"修改数量", u"修改数量：", "spsl"},
    {u"选择商品", u"选择商品：", "xzsp"}, {u"选择员工", u"选择员工：", "xzyg"}, {u"修改单价", u"修改单价：", "xgdj"},
    {u"消费积分", u"消费积分：", "xfjf"}};

// The member panel's labels: caption and field.
const std::pair<const char16_t *, const char *> kMemberFields[] = {
    {u"会员姓名：", "hy_name"},   {u"优惠方式：", "hh_name"}, {u"会员等级：", "hl_name"}, {u"会员折扣：", "hl_zk"},
    {u"会员积分：", "hy_jf"},     {u"累计消费：", "hy_zje"},  {u"卡内金额：", "hy_zhye"}, {u"固定电话：", "hy_tele"},
    {u"移动电话：", "hy_mobile"}, {u"证件号码：", "hy_zjhm"}};

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Months from the date text to today, by calendar month.
int monthsSince(const QString &dateText, const QDate &today)
{
    // The first ten characters hold the date, so a time of day behind it does no harm. An
    // unreadable or empty text gives 0 months, which setHyxx treats as not yet due.
    const QDate d = QDate::fromString(dateText.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return 0;
    // Days are ignored: from 2024-01-31 to 2024-02-01 the result is 0 * 12 + 2 - 1 = 1, though a
    // single day has passed.
    return (today.year() - d.year()) * 12 + today.month() - d.month();
}

} // namespace

TF_PosMainForm::TF_PosMainForm(QWidget *parent) : QMainWindow(parent)
{
    F_PosMainForm = this;
    setWindowTitle(QStringLiteral("POS终端"));
    Q_Posxs = F_DataModule->query(QStringLiteral("Q_Posxs"));
    Q_PosGoods = F_DataModule->query(QStringLiteral("Q_PosGoods"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 4);

    // menu bar and header
    auto *top = new QHBoxLayout;
    btnSet = new QPushButton(QStringLiteral("系统设置(&X)"), central);
    btnSet->setFlat(true);
    btnSet->setFocusPolicy(Qt::NoFocus);
    PopupMenu_Set = new QMenu(this);
    connect(btnSet, &QPushButton::clicked, this, [this] { PopupMenu_Set->exec(btnSet->mapToGlobal(QPoint(0, 25))); });
    top->addWidget(btnSet);
    btnFun = new QPushButton(QStringLiteral("系统功能(&Y)"), central);
    btnFun->setFlat(true);
    btnFun->setFocusPolicy(Qt::NoFocus);
    PopupMenu_Fun = new QMenu(this);
    connect(btnFun, &QPushButton::clicked, this, [this] { PopupMenu_Fun->exec(btnFun->mapToGlobal(QPoint(0, 25))); });
    top->addWidget(btnFun);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("收银员："), central));
    pos_Name = boldLabel(QStringLiteral("red"), central, 2);
    top->addWidget(pos_Name);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("营业员："), central));
    comUser = new QComboBox(central);
    comUser->setMinimumWidth(110);
    top->addWidget(comUser);
    top->addSpacing(12);
    auto *ckCaption = new QLabel(QStringLiteral("销售仓库："), central);
    ckCaption->setObjectName(QStringLiteral("ckCaption"));
    top->addWidget(ckCaption);
    comCk = new QComboBox(central);
    comCk->setMinimumWidth(130);
    top->addWidget(comCk);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("消费"), central));
    tjf = new QLineEdit(central);
    tjf->setMaxLength(4);
    tjf->setValidator(new QIntValidator(0, 9999, tjf));
    tjf->setFixedWidth(50);
    top->addWidget(tjf);
    top->addWidget(new QLabel(QStringLiteral("元积一分"), central));
    top->addSpacing(12);
    labelJf = boldLabel(QStringLiteral("blue"), central);
    labelJf->setText(QStringLiteral("本次消费共积0分"));
    top->addWidget(labelJf);
    top->addStretch();
    compName = boldLabel(QStringLiteral("blue"), central, 4);
    top->addWidget(compName);
    layout->addLayout(top);

    // goods pick panel
    RzPanel_Goods = new QFrame(central);
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    auto *goodsLayout = new QVBoxLayout(RzPanel_Goods);
    goodsLayout->setContentsMargins(2, 2, 2, 2);
    cxGrid1 = new ListGrid(Q_PosGoods, RzPanel_Goods);
    cxGrid1->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("商品规格")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")},
                         {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
                         {QStringLiteral("g_sj"), QStringLiteral("售价"), AmountDecimals},
                         {QStringLiteral("kc_sl"), QStringLiteral("当前库存"), QtyDecimals}});
    goodsLayout->addWidget(cxGrid1);
    RzPanel_Goods->setMaximumHeight(220);
    RzPanel_Goods->hide();
    layout->addWidget(RzPanel_Goods);
    connect(cxGrid1, &ListGrid::rowDoubleClicked, this, &TF_PosMainForm::selectGoods);

    // the cart
    cxGrid2 = new ListGrid(Q_Posxs, central);
    layout->addWidget(cxGrid2, 1);
    cxGrid2->view()->verticalHeader()->setVisible(true);
    cxGrid2->view()->verticalHeader()->setFixedWidth(40);
    cxGrid2->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("记录数："); });
    cxGrid2->setFooter(QStringLiteral("g_name"),
                       [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    // The line panel keeps the id of the row it was opened for, so clicking into the cart closes
    // it instead of leaving it open over a different highlighted row.
    connect(cxGrid2->view(), &QTableView::clicked, this, [this] { closeLinePanel(); });
    // The highlighted cart row is the row the keys act on: a re-run of the cart puts the grid on
    // its first row, so it follows the cart's current row (the edited, added or last line) back.
    connect(Q_Posxs, &SharedQuery::currentChanged, this, [this](int row) {
        // The comparison skips the call when the grid already stands on the row, so grid and query
        // do not keep setting each other. A negative row means there is nothing to highlight.
        if (row >= 0 && cxGrid2->view()->currentIndex().row() != row)
            cxGrid2->selectRow(row);
    });

    // entry panel
    RzPanel_Mid = new QFrame(central);
    RzPanel_Mid->setFrameShape(QFrame::StyledPanel);
    auto *mid = new QHBoxLayout(RzPanel_Mid);
    auto *entryCaption = new QLabel(QStringLiteral("请输入商品编号/条码："), RzPanel_Mid);
    QFont entryFont = entryCaption->font();
    entryFont.setPointSize(entryFont.pointSize() + 6);
    entryFont.setBold(true);
    entryCaption->setFont(entryFont);
    mid->addWidget(entryCaption);
    tbh = new QLineEdit(RzPanel_Mid);
    tbh->setFont(entryFont);
    tbh->setMinimumWidth(320);
    mid->addWidget(tbh, 1);
    mid->addSpacing(20);
    auto *qtyCaption = new QLabel(QStringLiteral("合计数量："), RzPanel_Mid);
    qtyCaption->setFont(entryFont);
    mid->addWidget(qtyCaption);
    hjsl = boldLabel(QStringLiteral("red"), RzPanel_Mid, 10);
    hjsl->setMinimumWidth(90);
    mid->addWidget(hjsl);
    auto *sumCaption = new QLabel(QStringLiteral("合计金额："), RzPanel_Mid);
    sumCaption->setFont(entryFont);
    mid->addWidget(sumCaption);
    hjje = boldLabel(QStringLiteral("red"), RzPanel_Mid, 14);
    hjje->setMinimumWidth(150);
    mid->addWidget(hjje);
    btnHelp1 = new QToolButton(RzPanel_Mid);
    btnHelp1->setText(QStringLiteral("隐藏快捷键"));
    btnHelp2 = new QToolButton(RzPanel_Mid);
    btnHelp2->setText(QStringLiteral("显示快捷键"));
    for (QToolButton *b : {btnHelp1, btnHelp2}) {
        b->setFocusPolicy(Qt::NoFocus);
        mid->addWidget(b);
        // Both buttons run the same toggle, and toggleHelp shows one of them at a time, matching
        // the state of the key panel.
        connect(b, &QToolButton::clicked, this, [this] { toggleHelp(); });
    }
    btnHelp2->hide();
    layout->addWidget(RzPanel_Mid);
    RzPanel_Mid->installEventFilter(this);

    // member panel
    RzPanel_Bottom1 = new QFrame(central);
    RzPanel_Bottom1->setFrameShape(QFrame::StyledPanel);
    auto *member = new QGridLayout(RzPanel_Bottom1);
    member->addWidget(new QLabel(QStringLiteral("会员卡号："), RzPanel_Bottom1), 0, 0);
    hy_bh = new QLineEdit(RzPanel_Bottom1);
    hy_bh->setPlaceholderText(QStringLiteral("卡号、手机或电话"));
    hy_bh->setToolTip(QStringLiteral("卡号、手机或电话"));
    hy_bh->setMaximumWidth(240);
    member->addWidget(hy_bh, 0, 1);
    // Counts grid cells in rows of eight and starts at 2 because the card number's caption and
    // edit take cells 0 and 1. The fourth field gets cell 2 + 3 * 2 = 8, which is row 1, columns 0
    // and 1.
    int cell = 2;
    for (const auto &[caption, field] : kMemberFields) {
        member->addWidget(new QLabel(QString::fromUtf16(caption), RzPanel_Bottom1), cell / 8, cell % 8);
        QLabel *value = boldLabel(QStringLiteral("blue"), RzPanel_Bottom1);
        value->setMinimumWidth(90);
        // The key is the field name of the member row; setHyxx walks this map and reads the field
        // of the same name for nearly each label, so a new label needs a field that the lookup
        // returns.
        m_memberLabels.insert(QString::fromLatin1(field), value);
        member->addWidget(value, cell / 8, cell % 8 + 1);
        cell += 2;
    }
    layout->addWidget(RzPanel_Bottom1);

    // hot-key panel
    RzPanel_Bottom = new QFrame(central);
    RzPanel_Bottom->setFrameShape(QFrame::StyledPanel);
    auto *bottom = new QVBoxLayout(RzPanel_Bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    RzPanel_Bottom2 = new QFrame(RzPanel_Bottom);
    bottom->addWidget(RzPanel_Bottom2);
    auto *keys = new QGridLayout(RzPanel_Bottom2);
    int k = 0;
    for (const KeyCaption &c : kKeyCaptions) {
        // Seven functions to a row, each with a caption and a key column: for k = 7 the row is 1
        // and the columns are 0 and 1.
        keys->addWidget(new QLabel(QString::fromUtf16(c.caption), RzPanel_Bottom2), k / 7, (k % 7) * 2);
        QLabel *label = boldLabel(QStringLiteral("#006000"), RzPanel_Bottom2);
        label->setObjectName(QString::fromLatin1(c.label));
        // refreshKeyCaptions uses the value found here without a null check. That holds because
        // both loops run over kKeyCaptions, so a function added to the table gets its label here
        // first.
        m_keyLabels.insert(QString::fromUtf16(c.function), label);
        if (QString::fromLatin1(c.label) == QLatin1String("fk")) {
            // F5 pays whatever key the shop gave the function: it stands beside the assigned key.
            auto *pair = new QHBoxLayout;
            pair->setContentsMargins(0, 0, 0, 0);
            pair->addWidget(label);
            QLabel *fixed = boldLabel(QStringLiteral("#006000"), RzPanel_Bottom2);
            fixed->setObjectName(QStringLiteral("fkFixed"));
            fixed->setText(QStringLiteral("F5"));
            pair->addWidget(fixed);
            pair->addStretch();
            keys->addLayout(pair, k / 7, (k % 7) * 2 + 1);
        } else {
            keys->addWidget(label, k / 7, (k % 7) * 2 + 1);
        }
        ++k;
    }
    layout->addWidget(RzPanel_Bottom);
    setCentralWidget(central);

    // floating member choice panel
    RzPanel_Hy =
        new MemberPickPanel(F_DataModule->query(QStringLiteral("Q_Hyxx2")), MemberLookup::Scope::Counter, this);
    RzPanel_Hy->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                            {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                            {QStringLiteral("hy_tele"), QStringLiteral("固定电话")},
                            {QStringLiteral("hy_mobile"), QStringLiteral("移动电话")},
                            {QStringLiteral("hy_address"), QStringLiteral("联系地址")}});
    auto takeChosen = [this] {
        if (!RzPanel_Hy->hasMember())
            return;
        // The row is copied before the panel is hidden and takeMember starts, because takeMember
        // moves the query behind the panel.
        const Row chosen = RzPanel_Hy->currentMember();
        RzPanel_Hy->hide();
        takeMember(chosen);
    };
    RzPanel_Hy->addButton(QStringLiteral("确定(F5)"), takeChosen);
    RzPanel_Hy->addButton(QStringLiteral("取消(Esc)"), [this] { RzPanel_Hy->hide(); });
    connect(RzPanel_Hy, &MemberPickPanel::confirmed, this, takeChosen);
    RzPanel_Hy->resize(560, 240);
    RzPanel_Hy->hide();

    // floating line-edit panel
    RzPanel_Spsl = new QFrame(this);
    RzPanel_Spsl->setFrameShape(QFrame::Box);
    RzPanel_Spsl->setAutoFillBackground(true);
    auto *spsl = new QGridLayout(RzPanel_Spsl);
    auto moneyEdit = [this](int maxLength) {
        auto *e = new QLineEdit(RzPanel_Spsl);
        e->setMaxLength(maxLength);
        // Standard notation keeps exponents such as 1e5 out of the field. The range admits
        // negative numbers; for the quantity the textEdited handler further down deals with them.
        auto *v = new QDoubleValidator(-1e9, 1e9, 4, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
        return e;
    };
    spsl_gname = new QLabel(RzPanel_Spsl);
    spsl_ls_sl = new QLabel(RzPanel_Spsl);
    xsl = moneyEdit(8);
    spyj = moneyEdit(12);
    // The cashier cannot type a list price directly. It is filled from the cart line and replaced
    // when a unit price is typed.
    spyj->setReadOnly(true);
    dzl = moneyEdit(8);
    spdj = moneyEdit(8);
    chkDj = new QCheckBox(QStringLiteral("永久改变该商品的价格(F7)"), RzPanel_Spsl);
    chkZdzk = new QCheckBox(QStringLiteral("整单折扣(F8)"), RzPanel_Spsl);
    // The boxes are left out of the Tab order; FormKeyDown switches them with F7 and F8 while the
    // panel is open.
    for (QCheckBox *c : {chkDj, chkZdzk})
        c->setFocusPolicy(Qt::ClickFocus);
    int r = 0;
    for (const auto &[caption, w] :
         std::initializer_list<std::pair<const char16_t *, QWidget *>>{{u"商品名称：", spsl_gname},
                                                                       {u"原  数  量：", spsl_ls_sl},
                                                                       {u"新  数  量：", xsl},
                                                                       {u"商品原价：", spyj},
                                                                       {u"折  扣  率：", dzl},
                                                                       {u"商品单价：", spdj}}) {
        spsl->addWidget(new QLabel(QString::fromUtf16(caption), RzPanel_Spsl), r, 0);
        spsl->addWidget(w, r++, 1);
    }
    spsl->addWidget(chkDj, r++, 0, 1, 2);
    spsl->addWidget(chkZdzk, r++, 0, 1, 2);
    auto *spslButtons = new QHBoxLayout;
    auto *btnOK = new QPushButton(QStringLiteral("确定(F5)"), RzPanel_Spsl);
    auto *btnExit = new QPushButton(QStringLiteral("退出(Esc)"), RzPanel_Spsl);
    for (QPushButton *b : {btnOK, btnExit}) {
        // Without focus of their own the buttons leave it in the edit being filled, and
        // FormKeyDown needs that edit to decide what Enter does.
        b->setFocusPolicy(Qt::NoFocus);
        spslButtons->addWidget(b);
    }
    connect(btnOK, &QPushButton::clicked, this, &TF_PosMainForm::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_PosMainForm::btnExitClick);
    spsl->addLayout(spslButtons, r, 0, 1, 2);
    // textEdited fires for typing but not for setText, so this handler and the next can write into
    // each other's fields without calling each other in a loop. A typed rate recomputes the unit
    // price from the list price, shown with two decimals.
    connect(dzl, &QLineEdit::textEdited, this, [this] {
        spdj->setText(QString::number(pos::unitPriceFor(dzl->text().toDouble(), spyj->text().toDouble()), 'f', 2));
    });
    // A typed unit price becomes the list price as well, with the rate back at 1. Typing 8.50
    // gives rate 1 and list price 8.50, and btnSaveClick passes on all three values as they then
    // stand.
    connect(spdj, &QLineEdit::textEdited, this, [this] {
        dzl->setText(QStringLiteral("1"));
        spyj->setText(spdj->text());
    });
    connect(xsl, &QLineEdit::textEdited, this, [this] {
        // A lone minus sign still reads as 0 and stays; once a digit makes the value negative,
        // such as -3, the field is set to 1.
        if (xsl->text().toDouble() < 0)
            xsl->setText(QStringLiteral("1"));
    });
    RzPanel_Spsl->resize(360, 300);
    RzPanel_Spsl->hide();

    // status bar
    RzStatusPane_Soft = new QLabel(this);
    pos_Status = new QLabel(QStringLiteral("待销售状态"), this);
    clock = new QLabel(this);
    statusBar()->addWidget(RzStatusPane_Soft);
    statusBar()->addWidget(pos_Status);
    statusBar()->addWidget(clock);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("按F12锁定屏幕"), this));
    auto *ticker = new QTimer(this);
    connect(ticker, &QTimer::timeout, this, [this] { clock->setText(now()); });
    ticker->start(1000);
    clock->setText(now());

    // the settings menu: entries of dialogs not built yet stay hidden
    addMenuEntry(QStringLiteral("商品列表字体设置(&L)"), {}, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, cxGrid2->font(), this);
        if (!ok)
            return;
        Database &db = MainDb();
        Transaction tx(db);
        // Old sizes are deleted before the new one is inserted, both in one transaction, so the
        // table holds a single row afterwards and setInitValue finds the chosen size in it.
        db.exec(QStringLiteral("delete from jxc_posfont"));
        db.insert(QStringLiteral("jxc_posfont"), {{QStringLiteral("font_size"), QString::number(f.pointSize())}});
        tx.commit();
        setCartFont(f.pointSize());
    });
    addMenuEntry(QStringLiteral("打印当前收银员明细(&M)"), QStringLiteral("Posxs_Syymx"), {});
    // The action runs after the dialog has been opened through its window name. It reloads m_keys,
    // without which newly assigned keys would show in the captions but not yet work.
    addMenuEntry(QStringLiteral("快捷键设置(&N)"), QStringLiteral("PosKey"), [this] { loadKey(); });
    addMenuEntry(QStringLiteral("打印设置(&O)"), QStringLiteral("PosPrinSet"), {});
    addMenuEntry(QStringLiteral("修改密码(&P)"), QStringLiteral("PwdModi"), {});
    addMenuEntry(QStringLiteral("补打小票(&Q)"), QStringLiteral("Posxs_Dyxp"), {});
    addMenuEntry(QStringLiteral("挂账查询(&R)"), QStringLiteral("Posxs_Jg"), {});
    addMenuEntry(QStringLiteral("增加会员(&T)"), QStringLiteral("Hygl_Add"), {});
    addMenuEntry(QStringLiteral("会员充值(&U)"), QStringLiteral("Hyxf"), {});
    addMenuEntry(QStringLiteral("入款(&V)"), QStringLiteral("Posxs_Rk"), {});
    addMenuEntry(QStringLiteral("出款(&W)"), QStringLiteral("Posxs_Ck"), {});
    addMenuEntry(QStringLiteral("换班(&Y)"), QStringLiteral("Posxs_Hb"), {});
    addMenuEntry(QStringLiteral("退出(&Z)"), {}, [this] { close(); });

    // the function menu; the customer-display settings go last, W being taken by the cash entries
    addMenuEntry(QStringLiteral("打印当前收银员明细(&R)"), QStringLiteral("Posxs_Syymx"), {}, PopupMenu_Fun);
    addMenuEntry(QStringLiteral("补打小票(&S)"), QStringLiteral("Posxs_Dyxp"), {}, PopupMenu_Fun);
    addMenuEntry(QStringLiteral("挂账查询(&T)"), QStringLiteral("Posxs_Jg"), {}, PopupMenu_Fun);
    addMenuEntry(QStringLiteral("兑换赠品(&U)"), QStringLiteral("Posxs_Dh"), {}, PopupMenu_Fun);
    addMenuEntry(QStringLiteral("入款(&W)"), QStringLiteral("Posxs_Rk"), {}, PopupMenu_Fun);
    addMenuEntry(QStringLiteral("出款(&X)"), QStringLiteral("Posxs_Ck"), {}, PopupMenu_Fun);
    addMenuEntry(QStringLiteral("退货(&Y)"), QStringLiteral("Posxs_Th"), {}, PopupMenu_Fun);
    addMenuEntry(QStringLiteral("锁定屏幕(&Z)"), {}, [this] { suoJi(); }, PopupMenu_Fun);
    addMenuEntry(QStringLiteral("客显设置(&V)"), QStringLiteral("PosKxsz"), {}, PopupMenu_Fun);

    connect(tbh, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString kept = pos::filterTyped(typed, true);
        if (kept != typed) {
            // setText moves the cursor to the end, so its place is worked out first, less the
            // characters removed. With the cursor at 6 and one character dropped it returns to 5;
            // the lower bound of 0 covers a cursor near the start.
            const int cursor = tbh->cursorPosition() - int(typed.size() - kept.size());
            tbh->setText(kept);
            tbh->setCursorPosition(std::max(0, cursor));
        }
    });
    connect(hy_bh, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString kept = pos::filterTyped(typed, false);
        if (kept != typed)
            hy_bh->setText(kept);
    });
    connect(tbh, &QLineEdit::returnPressed, this, [this] {
        QString text = tbh->text().trimmed();
        // What follows a full-width comma is dropped before the search: "123，5" looks for 123. A
        // text that begins with the comma becomes empty and starts no search.
        const int comma = text.indexOf(QStringLiteral("，"));
        if (comma >= 0)
            text = text.left(comma);
        if (!text.isEmpty())
            setFilterGoods(text);
    });
    connect(hy_bh, &QLineEdit::returnPressed, this, &TF_PosMainForm::getHyGrid);
    // textChanged also fires when code sets the field, so the points line follows when
    // setInitValue writes the default rate.
    connect(tjf, &QLineEdit::textChanged, this, &TF_PosMainForm::updateJf);
    tbh->installEventFilter(this);
    // The filter sits on the application because a key goes first to whichever child has the
    // focus; the window's own key handler would see just those the child leaves over.
    qApp->installEventFilter(this);
    resize(1280, 720);
}

TF_PosMainForm::~TF_PosMainForm()
{
    qApp->removeEventFilter(this);
    // The global pointer is cleared only while it still names this window, so one created later
    // and registered in its place stays reachable.
    if (F_PosMainForm == this)
        F_PosMainForm = nullptr;
}

void TF_PosMainForm::addMenuEntry(const QString &caption, const QString &window, std::function<void()> action,
                                  QMenu *menu)
{
    // Without a menu the entry goes to the settings menu. A window name is remembered for
    // showMenuEntries; an entry without one is not in that map and stays visible.
    QAction *a = (menu ? menu : PopupMenu_Set)->addAction(caption);
    if (!window.isEmpty())
        m_menuWindows.insert(a, window);
    // The order of the tests matters. Captions with their own handler are served first and return,
    // then the windows that need a supervisor, and what remains opens by window name and runs its
    // action. The tests compare the full caption, so changing a caption's text or shortcut letter
    // above means changing it here too.
    connect(a, &QAction::triggered, this, [this, caption, window, action] {
        if (caption == QStringLiteral("增加会员(&T)"))
            return btnRhyaddClick();
        if (caption == QStringLiteral("会员充值(&U)"))
            return btnRhyxfClick();
        if (caption == QStringLiteral("挂账查询(&R)") || caption == QStringLiteral("挂账查询(&T)"))
            return posJG();
        if (caption == QStringLiteral("换班(&Y)"))
            return btnHuanbanClick();
        if (window == QLatin1String("Posxs_Rk") || window == QLatin1String("Posxs_Ck")
            || window == QLatin1String("Posxs_Th")) {
            const QString title = window == QLatin1String("Posxs_Rk")   ? QStringLiteral("入款-柜长授权")
                                  : window == QLatin1String("Posxs_Ck") ? QStringLiteral("出款-柜长授权")
                                                                        : QStringLiteral("退货-柜长授权");
            // A refused authorisation opens nothing. The early return also keeps these windows
            // from being opened a second time by the general branch below.
            if (authorise(title))
                openDialog(window);
            return;
        }
        if (!window.isEmpty()) {
            // CallerFlag is shared by several dialogs, so the value meant for the print settings
            // is removed as soon as that call returns.
            if (window == QLatin1String("PosPrinSet"))
                CallerFlag = QStringLiteral("posxs");
            openDialog(window);
            if (window == QLatin1String("PosPrinSet"))
                CallerFlag.clear();
        }
        if (action)
            action();
    });
}

void TF_PosMainForm::showMenuEntries()
{
    // This shows as well as hides: the entry's visibility follows whether its window name is
    // registered at the moment of the call.
    for (auto it = m_menuWindows.cbegin(); it != m_menuWindows.cend(); ++it)
        it.key()->setVisible(WindowRegistry::hasWindow(it.value()));
}

void TF_PosMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, but login and start-up must
    // run once.
    if (m_shown)
        return;
    m_shown = true;
    // The zero timer lets the show event finish first, so the modal login opens from the event
    // loop and not from inside the event handler. FormActivate comes second because it depends on
    // the login result.
    QTimer::singleShot(0, this, [this] {
        FormShow();
        FormActivate();
    });
}

void TF_PosMainForm::FormShow()
{
    RzStatusPane_Soft->setText(EditionBrand + QStringLiteral("软件"));
    const QString skin = MainDb().text(QStringLiteral("select skin_name from jxc_skin order by id limit 1"));
    if (!F_Skin)
        F_Skin = new TF_Skin(this);
    F_Skin->ChangeSkin(skin);
    // ModeFlag is set for the lifetime of the login dialog, which the inner block ends before the
    // flag is cleared.
    ModeFlag = QStringLiteral("PosLogin");
    {
        TF_Login login(this);
        login.exec();
    }
    ModeFlag.clear();
    // After a failed login nothing is logged, FormActivate returns at once, m_activated stays
    // false, and closeEvent therefore lets the window go without questions.
    if (LoginOk != QLatin1String("1"))
        return;
    WriteLog(MainDb(), QStringLiteral("登录POS系统"));
}

void TF_PosMainForm::FormActivate()
{
    if (m_activated || LoginOk != QLatin1String("1"))
        return;
    // Set before the rest of the start-up so that a second activation cannot repeat it.
    // eventFilter passes keys to FormKeyDown from this point on.
    m_activated = true;
    if (!HasRight(QStringLiteral("xsgl"), 18)) {
        Messages::info(QStringLiteral("您没有使用POS系统的权限，系统将退出！"));
        TerminateProgram();
        return;
    }
    Database &db = MainDb();
    LoadSystemParams();
    InitStockSnapshot(db, QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    chkZdzk->setChecked(false);
    refreshKeyCaptions();
    RzStatusPane_Soft->setText(EditionBrand + QStringLiteral("软件"));
    PosShiftStart = pos::shiftStart(db, CurAdminName);
    compName->setText(CompanyShortName);
    setWindowTitle(EditionBrand + QStringLiteral("Storlane") + QStringLiteral("POS管理系统 ") + EditionVersion);
    pos::ClearExpiredPromotions(db);
    pos::PurgeOldHeldSales(db);
    // The parameters must be loaded before ComKxInit and before setInitValue, which hands them to
    // setMoneyValue when it sets the amount to 0.00.
    m_params = pos::loadPosParams(db);
    pos::ComKxInit(m_params);
    RzPanel_Hy->openList();
    showMenuEntries();
    // An empty number asks for a new sale. It can return early when no salesperson or warehouse
    // exists; the grid columns below are set up all the same.
    setInitValue(QString());
    RzPanel_Hy->hide();
    // The same parameter decides here whether discount and discounted price can be edited in the
    // grid, and in FormKeyDown whether the price key needs a supervisor.
    const bool priceEdit = IsTrue(PosAllowPriceEdit);
    cxGrid2->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")},
                         {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
                         {QStringLiteral("ls_dj"), QStringLiteral("单价"), AmountDecimals},
                         {QStringLiteral("ls_dzl"), QStringLiteral("折扣"), 2, priceEdit},
                         {QStringLiteral("ls_dhdj"), QStringLiteral("折后单价"), AmountDecimals, priceEdit},
                         {QStringLiteral("ls_sl"), QStringLiteral("数量"), QtyDecimals},
                         {QStringLiteral("ls_zje"), QStringLiteral("金额"), AmountDecimals},
                         {QStringLiteral("kc_sl"), QStringLiteral("当前库存"), QtyDecimals}});
    auto sumOf = [](const QString &field, int decimals) {
        return [field, decimals](const ListGrid &g) {
            double sum = 0;
            for (const Row &r : g.visibleRows())
                sum += r.num(field);
            // The footer adds up the visible rows at each call. A negative number of decimals is
            // raised to 0, since QString::number would take a negative precision differently.
            return QString::number(sum, 'f', std::max(decimals, 0));
        };
    };
    cxGrid2->setFooter(QStringLiteral("ls_sl"), sumOf(QStringLiteral("ls_sl"), QtyDecimals));
    cxGrid2->setFooter(QStringLiteral("ls_zje"), sumOf(QStringLiteral("ls_zje"), AmountDecimals));
    // setInitValue has already sized the columns through setCartFont, but before the cart's
    // columns were defined, so the widths are worked out again here.
    sizeCartColumns();
}

QString TF_PosMainForm::handlerSn() const { return GetCxComboCode(comUser, comUser->currentIndex()); }

bool TF_PosMainForm::cartHasRows() const { return Q_Posxs->isOpen() && !Q_Posxs->isEmpty(); }

void TF_PosMainForm::setCartFont(int size)
{
    QFont f = cxGrid2->view()->font();
    f.setPointSize(size);
    cxGrid2->view()->setFont(f);
    sizeCartColumns();
}

void TF_PosMainForm::sizeCartColumns()
{
    // What a column usually holds, in the cart's font: a goods name of ten characters, a price
    // in the thousands; a column is never narrower than its caption.
    const auto chinese = [](int n) { return QString(n, QChar(u'汉')); };
    const QHash<QString, QString> usual{
        {QStringLiteral("g_sn"), QStringLiteral("000000000")}, {QStringLiteral("g_name"), chinese(10)},
        {QStringLiteral("dw_name"), chinese(2)},                {QStringLiteral("gg_name"), QStringLiteral("500ml×24")},
        {QStringLiteral("color_name"), chinese(3)},             {QStringLiteral("g_sccs"), chinese(6)},
        {QStringLiteral("ls_dj"), QStringLiteral("9999.99")},   {QStringLiteral("ls_dzl"), QStringLiteral("0.95")},
        {QStringLiteral("ls_dhdj"), QStringLiteral("9999.99")}, {QStringLiteral("ls_sl"), QStringLiteral("999.99")},
        {QStringLiteral("ls_zje"), QStringLiteral("99999.99")}, {QStringLiteral("kc_sl"), QStringLiteral("99999.99")}};
    QTableView *view = cxGrid2->view();
    const QFontMetrics cell(view->font());
    const QFontMetrics caption(view->horizontalHeader()->font());
    const auto &columns = Q_Posxs->model()->columns();
    for (int i = 0; i < columns.size(); ++i) {
        // A field missing from the sample table yields an empty text of width 0, so its caption
        // alone sets the width. Cell and header fonts are measured separately because setCartFont
        // changes just the view's font.
        const int wanted = std::max(cell.horizontalAdvance(usual.value(columns.at(i).field)),
                                    caption.horizontalAdvance(columns.at(i).caption));
        view->setColumnWidth(i, wanted + cell.averageCharWidth() + 6);
    }
}

// Brings the window to its starting state. An empty number draws the next bill number and clears
// the member; a given number keeps the card text and the found member, so that setHyxx at the end
// looks the member up again and reprices the cart.
void TF_PosMainForm::setInitValue(const QString &saleNo)
{
    Database &db = MainDb();
    pos::setMoneyValue(m_params, QStringLiteral("0.00"));
    FormFlag.clear();
    QString number = saleNo;
    if (number.isEmpty()) {
        number = GetNextBillNo(db, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        for (const char *field : {"hy_name", "hl_name", "hl_zk", "hy_jf", "hy_zhye"})
            memberLabel(QString::fromLatin1(field))->clear();
        hy_bh->clear();
        // Dropped along with the card text; otherwise setHyxx could see the password mark of the
        // previous customer's member row.
        m_foundMember = Row();
    }
    m_sale.saleNo = number;
    hjje->setText(QStringLiteral("0"));
    hjsl->setText(QStringLiteral("0"));
    // With no rate configured the field shows 0, which updateJf turns into 0 points without
    // dividing.
    tjf->setText(MoneyPerPoint.isEmpty() ? QStringLiteral("0") : QString::number(MoneyPerPoint.toDouble(), 'f', 0));
    RzPanel_Bottom->show();
    RzPanel_Bottom2->show();
    RzPanel_Bottom1->show();
    btnHelp1->show();
    btnHelp2->hide();
    const QString fontSize = db.text(QStringLiteral("select font_size from jxc_posfont order by id limit 1"));
    // A missing, unreadable or non-positive size falls back to 14.
    setCartFont(fontSize.toInt() > 0 ? fontSize.toInt() : 14);
    pos_Status->setText(QStringLiteral("待销售状态"));
    pos_Name->setText(CurAdminName);
    tbh->setFocus();
    RzPanel_Goods->hide();

    // Read before the combo is refilled, so the salesperson stays chosen from one sale to the
    // next. If the name is gone, findText gives -1 and the first entry is taken instead.
    const QString salesperson = comUser->currentText();
    FillUserCombo(comUser, QStringLiteral("u_xs"), QString());
    if (!salesperson.isEmpty()) {
        comUser->setCurrentIndex(std::max(0, comUser->findText(salesperson)));
    } else if (comUser->count() == 0) {
        Messages::info(QStringLiteral("请添加营业员信息！"));
        // Both early returns leave before the keys are loaded, the cart is opened and the member
        // is looked up; salesperson and warehouse have to exist for a sale to be set up fully.
        return;
    } else {
        comUser->setCurrentIndex(0);
    }
    FillDocumentWarehouses(comCk);
    if (comCk->count() == 0) {
        Messages::info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    const QString posWarehouse =
        db.text(QStringLiteral("select ck_name from jxc_ckxx where coalesce(ck_pos, 0) <> 0 order by id limit 1"));
    // The first warehouse marked with a non-zero ck_pos is preselected. When none is marked, or it
    // is not in the list, the -1 from findText becomes entry 0.
    comCk->setCurrentIndex(std::max(0, comCk->findText(posWarehouse)));
    comCk->setEnabled(true);
    m_sale.warehouseSn = GetCxComboCode(comCk, comCk->currentIndex());
    loadKey();
    openGridViewData(m_sale.saleNo);
    // Runs last because it reprices under m_sale's number and reopens the cart, for which number
    // and warehouse must already be set. With an empty card field it looks up card "0000".
    setHyxx();
}

void TF_PosMainForm::openGridViewData(const QString &saleNo)
{
    m_sale.saleNo = saleNo;
    // The warehouse is taken from the combo at each opening, so m_sale follows what the window
    // shows. Code that changes cart rows calls this function to see its changes.
    m_sale.warehouseSn = GetCxComboCode(comCk, comCk->currentIndex());
    Q_Posxs->setSQL(pos::cartSql(), pos::cartParams(m_sale));
    Q_Posxs->open();
}

void TF_PosMainForm::updateBottomHjje()
{
    // Totals come from the database rows, not from the grid, so this is called after a change has
    // been written. The status text and the warehouse lock below depend on the loaded rows
    // instead, which is why the paths that add or remove lines reopen the cart first.
    const pos::Totals t = pos::refreshTotals(MainDb(), m_sale);
    if (IsTrue(TotalDecimalsOn))
        Q_Posxs->refresh();
    hjsl->setText(t.qty);
    hjje->setText(t.amount);
    const bool selling = cartHasRows();
    pos_Status->setText(selling ? QStringLiteral("销售状态") : QStringLiteral("待销售状态"));
    // posFk checks stock in m_sale.warehouseSn, which is read from this combo, so the choice is
    // locked as long as the cart has lines and released when it is empty.
    comCk->setEnabled(!selling);
    pos::setMoneyValue(m_params, t.amount);
    updateJf();
}

void TF_PosMainForm::setFilterGoods(const QString &text)
{
    // The field is emptied and pending events are handled before the search starts, so the next
    // code does not get appended to this one.
    tbh->clear();
    QApplication::processEvents();
    if (comCk->count() == 0) {
        Messages::info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    m_sale.warehouseSn = GetCxComboCode(comCk, comCk->currentIndex());
    Database &db = MainDb();
    if (pos::isScaleBarcode(text, m_params)) {
        // When the scale barcode yields a line, the function ends here and skips the pick list,
        // because the barcode already settled what to add.
        if (pos::addScaleGoods(db, m_sale, text, m_params)) {
            openGridViewData(m_sale.saleNo);
            RzPanel_Goods->hide();
            comCk->setEnabled(false);
            updateBottomHjje();
            // The new line is taken to be the last one and made current, so the quantity and
            // delete keys act on it. With three lines the index is 2.
            Q_Posxs->setCurrentIndex(Q_Posxs->recordCount() - 1);
            tbh->setFocus();
            return;
        }
        Messages::info(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
    }
    const pos::Statement search = pos::goodsSearch(db, m_sale.warehouseSn, text);
    Q_PosGoods->setSQL(search.sql, search.params);
    Q_PosGoods->open();
    if (Q_PosGoods->isEmpty()) {
        Messages::info(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
        return;
    }
    RzPanel_Goods->show();
    Q_PosGoods->setCurrentIndex(0);
    // A single hit is added without asking; several hits are left in the pick grid, where Enter or
    // a double click chooses.
    if (Q_PosGoods->recordCount() == 1) {
        selectGoods();
        return;
    }
    cxGrid1->selectRow(0);
    // The focus has to go to the grid: returning it to the entry field would hide the goods panel
    // again through eventFilter, and FormKeyDown accepts Enter for a pick just while the grid has
    // the focus.
    cxGrid1->view()->setFocus();
}

void TF_PosMainForm::selectGoods()
{
    // An empty goods number means there is no row to pick, for instance a double click on an empty
    // list.
    const QString goodsSn = Q_PosGoods->field(QStringLiteral("g_sn"));
    if (goodsSn.isEmpty())
        return;
    pos::addGoods(MainDb(), m_sale, goodsSn);
    openGridViewData(m_sale.saleNo);
    RzPanel_Goods->hide();
    updateBottomHjje();
    // Comes after updateBottomHjje because that call may run the cart query again, which puts the
    // grid back on its first row.
    Q_Posxs->setCurrentIndex(Q_Posxs->recordCount() - 1);
    cxGrid2->selectRow(Q_Posxs->recordCount() - 1);
    tbh->setFocus();
}

void TF_PosMainForm::getHyGrid()
{
    const QString typed = hy_bh->text().trimmed();
    RzPanel_Hy->openList();
    // The typed text may stand anywhere in the card, telephone or mobile number, ignoring case. An
    // empty text is contained in any string, so Enter in the empty field lists all members loaded
    // in the panel.
    RzPanel_Hy->grid()->setFilter([typed](const Row &r) {
        for (const char *field : {"hy_bh", "hy_tele", "hy_mobile"})
            if (r.text(QString::fromLatin1(field)).contains(typed, Qt::CaseInsensitive))
                return true;
        return false;
    });
    const int found = RzPanel_Hy->grid()->visibleRowCount();
    if (found == 0) {
        Messages::info(QStringLiteral("会员信息不存在！"));
        return;
    }
    RzPanel_Hy->grid()->selectRow(0);
    if (found == 1) {
        takeMember(RzPanel_Hy->currentMember());
        return;
    }
    // The panel is 240 high, so an offset of 243 places its lower edge 3 pixels above the card
    // field. Coordinates below 0 are raised to 0 to keep the panel inside the window.
    const QPoint at = hy_bh->mapTo(this, QPoint(0, 0)) - QPoint(91, 243);
    RzPanel_Hy->move(std::max(0, at.x()), std::max(0, at.y()));
    RzPanel_Hy->show();
    RzPanel_Hy->raise();
    RzPanel_Hy->grid()->view()->setFocus();
}

void TF_PosMainForm::takeMember(const Row &member)
{
    // Must be set before setHyxx, which reads the password mark and the member's hy_sn from it.
    m_foundMember = member;
    F_DataModule->query(QStringLiteral("Q_Hyxx2"))
        ->locate(QStringLiteral("hy_sn"), member.value(QStringLiteral("hy_sn")));
    hy_bh->setText(member.text(QStringLiteral("hy_bh")));
    setHyxx();
    // setHyxx may have changed the prices of lines already in the cart, so the totals and the
    // points are worked out again after it.
    updateBottomHjje();
    tbh->setFocus();
}

void TF_PosMainForm::setHyxx()
{
    Database &db = MainDb();
    QString card = SafeSQLText(hy_bh->text().trimmed());
    if (card.isEmpty())
        card = QStringLiteral("0000");
    // A member with a password is asked for it if that dialog is registered. FormFlag carries
    // hy_sn into the dialog, and finding it empty afterwards means the card is replaced by "0000",
    // so the typed card is not looked up.
    if (!hy_bh->text().trimmed().isEmpty() && m_foundMember.integer(QStringLiteral("hy_haspwd")) != 0
        && WindowRegistry::hasWindow(QStringLiteral("Posxs_HyPwd"))) {
        FormFlag = m_foundMember.text(QStringLiteral("hy_sn"));
        openDialog(QStringLiteral("Posxs_HyPwd"));
        if (FormFlag.isEmpty())
            card = QStringLiteral("0000");
        FormFlag.clear();
    }
    const auto member = MemberLookup::findByCard(db, card);
    // Member and level are cleared before the result is looked at, so a card that is not found
    // cannot leave the previous customer's numbers in the sale.
    m_sale.memberSn.clear();
    m_sale.levelSn.clear();
    for (QLabel *l : m_memberLabels)
        l->clear();
    if (member) {
        m_sale.memberSn = member->text(QStringLiteral("hy_sn"));
        m_sale.levelSn = member->text(QStringLiteral("hl_sn"));
        // Each label takes the field of its own name, except hy_zhye, which shows hy_zhje.
        for (auto it = m_memberLabels.cbegin(); it != m_memberLabels.cend(); ++it)
            it.value()->setText(
                member->text(it.key() == QLatin1String("hy_zhye") ? QStringLiteral("hy_zhje") : it.key()));
        // A monthly top-up gift that is due shows with the stored value.
        double due = 0;
        for (const Row &g : db.query(QStringLiteral("select hs_myje, xf_zsrq from jxc_hyxf where hy_sn = ? and "
                                                    "hs_zsfs = 2 and hs_zsje > hs_myje order by id"),
                                     {m_sale.memberSn}))
            if (monthsSince(g.text(QStringLiteral("xf_zsrq")), QDate::currentDate()) >= 1) {
                due = g.num(QStringLiteral("hs_myje"));
                break;
            }
        if (due != 0)
            memberLabel(QStringLiteral("hy_zhye"))
                ->setText(valueText(QVariant(member->num(QStringLiteral("hy_zhje")) + due)));
    }
    // The rate is read back from the label, so this line has to follow the filling of the labels.
    // Without a member the label is empty and the sale carries no rate.
    m_sale.levelRate = memberLabel(QStringLiteral("hl_zk"))->text();
    // Prices are rewritten in the database first and the cart reopened afterwards, otherwise the
    // grid would go on showing the old prices. The totals are left to the caller.
    pos::repriceForMember(db, m_sale);
    openGridViewData(m_sale.saleNo);
}

void TF_PosMainForm::updateJf()
{
    const double perPoint = tjf->text().toDouble();
    const double total = hjje->text().toDouble();
    labelJf->setText(QStringLiteral("本次消费共积0分"));
    // Parts of a point are dropped: 99.90 spent at 10 per point gives floor(9.99) = 9. A rate of 0
    // or an empty field keeps the 0 written above, so there is no division by zero.
    if (perPoint > 0 && total > 0)
        labelJf->setText(QStringLiteral("本次消费共积") + QString::number(qint64(std::floor(total / perPoint)))
                         + QStringLiteral("分"));
}

void TF_PosMainForm::refreshKeyCaptions()
{
    Database &db = MainDb();
    // This renews what the panel shows. What the keys do is decided by m_keys, which loadKey fills
    // separately, so a change of keys needs both.
    for (const KeyCaption &c : kKeyCaptions)
        m_keyLabels.value(QString::fromUtf16(c.function))->setText(pos::GetPosKeyName(db, QString::fromUtf16(c.function)));
}

void TF_PosMainForm::loadKey()
{
    Database &db = MainDb();
    // A function left out of the map reads as 0 later, and FormKeyDown treats 0 as no key.
    m_keys.clear();
    for (const QString &f : pos::hotKeyFunctions())
        m_keys.insert(f, pos::getKeyValue(db, f));
}

void TF_PosMainForm::toggleHelp()
{
    RzPanel_Goods->hide();
    RzPanel_Spsl->hide();
    // isHidden asks for the panel's own state, whereas isVisible would also be false while the
    // window itself is not shown. The two help buttons are set from the same value, so one is
    // visible at a time.
    const bool shown = !RzPanel_Bottom->isHidden();
    RzPanel_Bottom->setVisible(!shown);
    btnHelp1->setVisible(!shown);
    btnHelp2->setVisible(shown);
}

bool TF_PosMainForm::authorise(const QString &caption)
{
    const bool authorised = AuthoriseBySupervisor(caption, this);
    // The kept dialog hides; the keys come back to the checkout.
    activateWindow();
    // Focusing the entry field makes eventFilter close the goods and line panels. Callers
    // therefore open the line panel after this function has returned, not before.
    tbh->setFocus();
    return authorised;
}

void TF_PosMainForm::posYxsp()
{
    if (!cartHasRows())
        return;
    // Without a current row the last line is edited, the same choice that the delete and gift
    // functions make.
    const Row row = Q_Posxs->current().columnCount() ? Q_Posxs->current() : Q_Posxs->rows().last();
    const QWidget *anchor = findChild<QLabel *>(QStringLiteral("ckCaption"));
    const QPoint at = anchor ? anchor->mapTo(this, QPoint(0, 0)) : QPoint(200, 60);
    // The panel hangs below the warehouse caption by one row height plus 60, but its top goes no
    // lower than 600.
    RzPanel_Spsl->move(at.x(), std::min(600, at.y() + cxGrid2->view()->verticalHeader()->defaultSectionSize() + 60));
    spsl_gname->setText(row.text(QStringLiteral("g_name")));
    dzl->setText(row.text(QStringLiteral("ls_dzl")));
    spyj->setText(QString::number(row.num(QStringLiteral("ls_dj")), 'f', 2));
    spdj->setText(QString::number(row.num(QStringLiteral("ls_dhdj")), 'f', 2));
    spsl_ls_sl->setText(row.text(QStringLiteral("ls_sl")));
    xsl->setText(row.text(QStringLiteral("ls_sl")));
    // Both options start unchecked for each line, so a permanent price or a whole-cart discount
    // chosen earlier does not carry over.
    chkDj->setChecked(false);
    chkZdzk->setChecked(false);
    // The row's id travels with the panel, so btnSaveClick writes to the line the panel was opened
    // for even when the cart's current row has changed meanwhile.
    RzPanel_Spsl->setProperty("rowId", row.integer(QStringLiteral("id")));
    RzPanel_Spsl->show();
    RzPanel_Spsl->raise();
    // Mode "2" opens rate, unit price and both options; any other mode leaves the quantity as the
    // one field to edit. The enabled state outlives PosLineEditMode, which FormKeyDown may clear
    // right after opening the panel.
    const bool priceMode = PosLineEditMode == QLatin1String("2");
    for (QWidget *w : {static_cast<QWidget *>(spdj), static_cast<QWidget *>(dzl), static_cast<QWidget *>(chkDj),
                       static_cast<QWidget *>(chkZdzk)})
        w->setEnabled(priceMode);
    QLineEdit *first = priceMode ? dzl : xsl;
    first->setFocus();
    first->selectAll();
}

void TF_PosMainForm::btnSaveClick()
{
    const qint64 rowId = RzPanel_Spsl->property("rowId").toLongLong();
    // Rate, prices and quantity go in together, and an option counts if its box is enabled as well
    // as checked. A returned text means the change was refused: it is shown and the panel stays
    // open with the entries.
    const QString refusal = pos::applyLineEdit(MainDb(), m_sale, rowId,
                                               {.qty = xsl->text().toDouble(),
                                                .listPrice = spyj->text().toDouble(),
                                                .rate = dzl->text().toDouble(),
                                                .unitPrice = spdj->text().toDouble(),
                                                .wholeCart = chkZdzk->isEnabled() && chkZdzk->isChecked(),
                                                .permanentPrice = chkDj->isEnabled() && chkDj->isChecked()});
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    openGridViewData(m_sale.saleNo);
    // Reopening puts the cart on its first row, so the edited line is found again by id and stays
    // the one the keys act on.
    Q_Posxs->locate(QStringLiteral("id"), rowId);
    updateBottomHjje();
    closeLinePanel();
}

void TF_PosMainForm::btnExitClick() { closeLinePanel(); }

void TF_PosMainForm::closeLinePanel()
{
    if (RzPanel_Spsl->isHidden())
        return;
    // Hidden before the focus moves: focusing the entry field brings eventFilter back into this
    // function, and the check at the top then ends it.
    RzPanel_Spsl->hide();
    tbh->setFocus();
}

void TF_PosMainForm::delCurrRec()
{
    if (!cartHasRows())
        return;
    // A current row without columns stands for no row; the last line is taken in that case.
    const qint64 id = Q_Posxs->current().columnCount() ? Q_Posxs->current().integer(QStringLiteral("id"))
                                                       : Q_Posxs->rows().last().integer(QStringLiteral("id"));
    pos::deleteLine(MainDb(), id);
    openGridViewData(m_sale.saleNo);
    // After the deletion the new last line becomes current. With no lines left the index is -1.
    // The totals are renewed by FormKeyDown once this returns.
    Q_Posxs->setCurrentIndex(Q_Posxs->recordCount() - 1);
    tbh->setFocus();
}

void TF_PosMainForm::delAllRec()
{
    if (!cartHasRows())
        return;
    if (Messages::ask(QStringLiteral("您确定要删除所有信息吗！"))) {
        // Needs the customary two steps, deleting in the database and reopening the grid, because
        // FormKeyDown bases the status and the warehouse lock on the loaded rows afterwards.
        pos::deleteCart(MainDb(), m_sale);
        openGridViewData(m_sale.saleNo);
    }
    tbh->setFocus();
}

void TF_PosMainForm::setZp()
{
    if (!cartHasRows())
        return;
    const qint64 id = Q_Posxs->current().columnCount() ? Q_Posxs->current().integer(QStringLiteral("id"))
                                                       : Q_Posxs->rows().last().integer(QStringLiteral("id"));
    pos::makeGift(MainDb(), id);
    updateBottomHjje();
    openGridViewData(m_sale.saleNo);
    // The position cannot be trusted after reopening, so the line made a gift is found by its id
    // and stays current.
    Q_Posxs->locate(QStringLiteral("id"), id);
    tbh->setFocus();
}

void TF_PosMainForm::posGD()
{
    // The amount held is the one shown, so the totals must be up to date before this call. There
    // is no check for an empty cart here; FormKeyDown makes it.
    pos::holdSale(MainDb(), m_sale, handlerSn(), hjje->text().toDouble());
    openGridViewData(m_sale.saleNo);
    Messages::info(QStringLiteral("挂单成功！"));
    // The held sale keeps its number. This draws a new one and clears the member, and the totals
    // that follow are those of the new, empty cart.
    setInitValue(QString());
    updateBottomHjje();
}

void TF_PosMainForm::posJG()
{
    // The dialog is opened with an empty cart alone, so a sale taken back from it cannot mix with
    // lines already keyed.
    if (cartHasRows()) {
        Messages::info(QStringLiteral("系统处于销售状态，不能解挂！"));
        return;
    }
    openDialog(QStringLiteral("Posxs_Jg"));
}

void TF_PosMainForm::posFk()
{
    Database &db = MainDb();
    const QString shortage = CheckStockEnough(db, m_sale.saleNo, m_sale.warehouseSn, QStringLiteral("XS"));
    if (!shortage.isEmpty()) {
        // The same shortage text serves twice: as a refusal when negative stock is not allowed,
        // and as a question that the cashier may confirm when it is.
        if (!IsTrue(AllowNegativeStock)) {
            Messages::info(shortage);
            return;
        }
        if (!Messages::ask(shortage))
            return;
    }
    // An empty text means there is nothing to ask. Like the stock check this comes before the
    // drawer is opened and the payment dialog appears, so a "no" leaves the sale as it was.
    const QString belowCost = pos::belowCostQuestion(db, m_sale);
    if (!belowCost.isEmpty() && !Messages::ask(belowCost))
        return;
    EditFlag = m_sale.saleNo;
    CallerFlag = m_sale.memberSn;
    // The balance is taken from the label, so it includes a monthly gift that setHyxx found due.
    FormFlag = memberLabel(QStringLiteral("hy_zhye"))->text();
    if (m_params.openDrawerOnPay)
        pos::openQx(m_params);
    KeyFlag = QStringLiteral("1");
    TF_Posxs_Fk dialog(this);
    dialog.setSale(m_sale, handlerSn(), hjje->text());
    dialog.exec();
    KeyFlag.clear();
    EditFlag.clear();
    CallerFlag.clear();
    FormFlag.clear();
    // An empty bill number means that no payment was saved: the cart and its number stay, and the
    // cashier can go on selling or pay again.
    const pos::SaveResult saved = dialog.result();
    if (saved.billNo.isEmpty())
        return;
    if (dialog.printWanted())
        PrintPosReceipt(saved.billNo, dialog.copies(), this);
    // The next sale starts after the receipt call has returned; totals and status are then renewed
    // for the empty cart.
    setInitValue(QString());
    updateBottomHjje();
}

void TF_PosMainForm::openQx() { pos::openQx(m_params); }

void TF_PosMainForm::suoJi() { openDialog(QStringLiteral("Xtsd")); }

void TF_PosMainForm::openDialog(const QString &name)
{
    // Made afresh for every showing, so no dialog carries the last cashier's entries or a
    // start it was given when first made.
    openFreedWithRight(name, this);
}

void TF_PosMainForm::btnHuanbanClick()
{
    if (cartHasRows()) {
        Messages::info(QStringLiteral("系统处于销售状态，不能换班！"));
        return;
    }
    // Cleared first, so that "1" can only come from the handover dialog and not from an earlier
    // use of the shared flag.
    OptFlag.clear();
    {
        TF_Posxs_Hb handover(this);
        handover.setShiftStart(PosShiftStart);
        handover.exec();
    }
    if (OptFlag == QLatin1String("1")) {
        OptFlag.clear();
        // The new shift begins at the moment of handover. close() still goes through closeEvent,
        // where the cashier is asked whether to leave.
        PosShiftStart = now();
        close();
    }
}

void TF_PosMainForm::btnRhyaddClick()
{
    // An old "ok" from another dialog would be taken for a new member, so the flag is emptied
    // before the call and again after it.
    CallerFlag.clear();
    openDialog(QStringLiteral("Hygl_Add"));
    if (CallerFlag == QLatin1String("ok"))
        Messages::info(QStringLiteral("会员添加成功！"));
    CallerFlag.clear();
}

void TF_PosMainForm::btnRhyxfClick()
{
    // A top-up needs a real member: neither an empty number nor the walk-in customer is accepted.
    if (m_sale.memberSn.isEmpty() || m_sale.memberSn == WalkInMemberSn) {
        Messages::info(QStringLiteral("请先选中会员，然后才能充值！"));
        return;
    }
    EditFlag = m_sale.memberSn;
    CallerFlag.clear();
    openDialog(QStringLiteral("Hyxf"));
    EditFlag.clear();
    if (CallerFlag == QLatin1String("ok")) {
        // The balance is read again from the database because the dialog works there; the label
        // still holds the value from before the top-up.
        const QString stored =
            MainDb().text(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = ?"), {m_sale.memberSn});
        FormFlag = stored;
        memberLabel(QStringLiteral("hy_zhye"))->setText(stored);
        Messages::info(QStringLiteral("会员充值成功！"));
    }
    CallerFlag.clear();
}

bool TF_PosMainForm::FormKeyDown(QKeyEvent *event)
{
    const int qtKey = event->key();
    // While the line panel is open it has the keys to itself. Those not listed return false and
    // reach the focused field as typing, so a hot key cannot start another function in the middle
    // of an edit.
    if (!RzPanel_Spsl->isHidden()) {
        switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter in the quantity saves at once. In the other fields it moves on, so a price
            // edit is saved with F5 or by reaching the quantity and pressing Enter there.
            if (xsl->hasFocus())
                btnSaveClick();
            else {
                // Enter moves on to the next field of the panel that is enabled.
                const QList<QLineEdit *> order{xsl, dzl, spdj};
                // The fields form a ring. From the unit price, index 2, the next is (2 + 1) % 3 =
                // 0, the quantity. If another widget has the focus the index is -1 and the search
                // begins at the quantity. Disabled fields are passed over.
                int at = int(order.indexOf(qobject_cast<QLineEdit *>(QApplication::focusWidget())));
                for (int i = 1; i <= 3; ++i)
                    if (QLineEdit *next = order.at((at + i) % 3); next->isEnabled()) {
                        next->setFocus();
                        next->selectAll();
                        break;
                    }
            }
            return true;
        case Qt::Key_Escape:
            closeLinePanel();
            return true;
        case Qt::Key_F7:
            if (chkDj->isEnabled())
                chkDj->setChecked(!chkDj->isChecked());
            return true;
        case Qt::Key_F8:
            if (chkZdzk->isEnabled())
                chkZdzk->setChecked(!chkZdzk->isChecked());
            return true;
        case Qt::Key_F5:
            btnSaveClick();
            return true;
        default:
            return false;
        }
    }
    // Enter in the goods pick grid adds the goods under the cursor.
    if ((qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) && !RzPanel_Goods->isHidden()
        && cxGrid1->isAncestorOf(QApplication::focusWidget())) {
        selectGoods();
        return true;
    }
    // Up and down in the entry field choose the cart row that the line keys act on: the till
    // is worked without a mouse.
    if ((qtKey == Qt::Key_Up || qtKey == Qt::Key_Down) && QApplication::focusWidget() == tbh) {
        if (cartHasRows()) {
            const int row = Q_Posxs->currentIndex() + (qtKey == Qt::Key_Up ? -1 : 1);
            // The row is kept inside the cart: Up on row 0 stays at 0, and Down on the last of
            // five lines stays at 4.
            cxGrid2->selectRow(std::clamp(row, 0, Q_Posxs->recordCount() - 1));
        }
        return true;
    }
    const int code = pos::virtualKeyCode(event);
    if (code == 0)
        return false;
    auto is = [this, code](const char16_t *function) {
        // A function without a key yields 0 and is ruled out explicitly, so it cannot match by
        // accident.
        const int assigned = m_keys.value(QString::fromUtf16(function));
        return assigned != 0 && assigned == code;
    };
    // Taken once for the first functions. Later ones ask cartHasRows again, because the tests are
    // separate ifs and an earlier function may have emptied the cart.
    const bool rows = cartHasRows();
    bool used = false;
    if (code == 112) {
        if (!RzPanel_Bottom2->isHidden() || RzPanel_Bottom->isHidden())
            toggleHelp();
        used = true;
    }
    if (code == 27) {
        close();
        return true;
    }
    if (is(u"修改数量")) {
        // The key counts as used even when the cart is empty, so it does not go on to the entry
        // field. The other function keys are handled the same way.
        used = true;
        if (rows) {
            tbh->clear();
            PosLineEditMode = QStringLiteral("1");
            posYxsp();
            updateBottomHjje();
        }
    }
    if (is(u"删除当前")) {
        used = true;
        if (rows) {
            tbh->clear();
            delCurrRec();
            updateBottomHjje();
        }
    }
    if (is(u"删除全部")) {
        used = true;
        if (cartHasRows()) {
            tbh->clear();
            delAllRec();
            updateBottomHjje();
        }
    }
    if (is(u"挂单")) {
        used = true;
        tbh->clear();
        if (cartHasRows())
            posGD();
    }
    if (is(u"解挂")) {
        used = true;
        tbh->clear();
        posJG();
    }
    if (is(u"修改单价")) {
        used = true;
        // The conditions are read from left to right: with an empty cart nobody is asked, and a
        // supervisor is needed only if the parameter does not allow price changes.
        if (cartHasRows() && (IsTrue(PosAllowPriceEdit) || authorise(QStringLiteral("修改售价-柜长授权")))) {
            tbh->clear();
            PosLineEditMode = QStringLiteral("2");
            posYxsp();
            updateBottomHjje();
            PosLineEditMode.clear();
        }
    }
    if (is(u"修改折扣")) {
        used = true;
        if (PosAllowPriceEdit == QLatin1String("0") || PosAllowPriceEdit == QLatin1String("False")) {
            Messages::info(QStringLiteral("您不能修改商品折扣！"));
        } else if (cartHasRows()) {
            tbh->clear();
            // This function asks for a supervisor even when the parameter allows price changes,
            // unlike the price key above.
            if (authorise(QStringLiteral("修改售价-柜长授权"))) {
                PosLineEditMode = QStringLiteral("2");
                posYxsp();
                updateBottomHjje();
            }
        }
    }
    if (is(u"选择会员")) {
        used = true;
        hy_bh->setFocus();
        hy_bh->selectAll();
    }
    // The fixed pay key works whatever key the shop assigned. m_paying blocks a second start while
    // posFk is still waiting in one of its questions or in the payment dialog.
    if (code == pos::kPayKeyCode || is(u"付款结账")) {
        used = true;
        if (cartHasRows() && !m_paying) {
            m_paying = true;
            try {
                posFk();
            } catch (...) {
                // The mark is taken back before the error goes on to eventFilter; otherwise
                // payment would stay blocked for as long as the window lives.
                m_paying = false;
                throw;
            }
            m_paying = false;
        }
        tbh->clear();
    }
    if (is(u"打开钱箱")) {
        used = true;
        tbh->clear();
        openQx();
    }
    if (is(u"设为赠品")) {
        used = true;
        tbh->clear();
        if (cartHasRows())
            setZp();
    }
    if (is(u"选择商品")) {
        used = true;
        tbh->clear();
        tbh->setFocus();
    }
    if (is(u"选择员工")) {
        used = true;
        tbh->clear();
        comUser->setFocus();
    }
    if (is(u"消费积分")) {
        used = true;
        tbh->clear();
        tjf->setFocus();
        tjf->selectAll();
    }
    // A fixed key, the one named in the status bar for locking the screen; it does not depend on
    // m_keys.
    if (code == 123) {
        used = true;
        tbh->clear();
        suoJi();
    }
    // True makes eventFilter swallow the key; false lets the focused widget have it.
    return used;
}

bool TF_PosMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // No key is taken before start-up has finished its login or while a modal dialog is open,
    // since the dialog then owns the keyboard.
    if (event->type() == QEvent::KeyPress && m_activated && QApplication::activeModalWidget() == nullptr) {
        // Each key once, at the widget that has it first.
        auto *w = qobject_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        // An unused key travels from the focused widget up through its parents, and the
        // application filter sees it at each stop. Accepting it at the focused widget alone keeps
        // one press from running a function twice. Without any focus the window itself takes that
        // role.
        if (w && w->window() == this && (w == focus || (!focus && w == this))) {
            auto *key = static_cast<QKeyEvent *>(event);
            try {
                if (FormKeyDown(key))
                    return true;
            } catch (...) {
                // An exception must not pass through Qt's event delivery, so it is reported here,
                // and the key counts as handled.
                Application::reportError(std::current_exception());
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == RzPanel_Mid)
        closeLinePanel();
    // Returning to the entry field puts away both floating steps. Code that wants one of the
    // panels open must therefore show it after focusing this field.
    if (event->type() == QEvent::FocusIn && watched == tbh) {
        RzPanel_Goods->hide();
        closeLinePanel();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TF_PosMainForm::closeEvent(QCloseEvent *event)
{
    // Once leaving has been confirmed, or if the start-up never got past the login, the window
    // closes without questions or database work.
    if (m_leaving || !m_activated) {
        event->accept();
        return;
    }
    Database &db = MainDb();
    if (cartHasRows()) {
        const Messages::Answer a = Messages::askYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"));
        if (a == Messages::Yes) {
            try {
                posFk();
            } catch (...) {
            }
        } else if (a == Messages::No) {
            try {
                pos::deleteCart(db, m_sale);
                openGridViewData(m_sale.saleNo);
            } catch (...) {
            }
        }
    }
    if (!Messages::ask(QStringLiteral("是否要退出POS系统？"))) {
        // Ignoring the event keeps the window open; m_leaving is still false, so the next attempt
        // asks again.
        event->ignore();
        return;
    }
    try {
        pos::deleteCart(db, m_sale);
        FormFlag.clear();
        Q_Posxs->close();
        Q_PosGoods->close();
        WriteLog(db, QStringLiteral("退出POS系统"));
    } catch (...) {
        // Leaving goes on whatever the database says.
    }
    // Set after the confirmation, so that a further close event, for example while the program
    // shuts down, is accepted at once.
    m_leaving = true;
    event->accept();
}
