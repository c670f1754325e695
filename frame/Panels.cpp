// The small panels every document window shares.
#include "frame/Panels.h"

#include "common/MasterRecords.h"
#include "frame/Combos.h"
#include "common/MemberLookup.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "frame/MasterHandOff.h"
#include "platform/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The warehouses the operator may choose: an operator bound to warehouses only his own,
// without `allText` ("所有仓库").
void fillOperatorWarehouses(QComboBox *combo, const QString &allText)
{
    // The binding counts only while it is switched on and the operator is not in the administrator
    // role, so an administrator is offered every warehouse even then.
    const bool bound = WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn;
    QString where;
    Params params;
    // ck_asn is searched as text for the operator's number with a comma behind it: operator 02 is
    // found in "01,02,", but not in "01,02", so the stored list has to end with a comma.
    if (bound) {
        where = QStringLiteral("where ck_asn like ?");
        params << QStringLiteral("%") + CurAdminSn + QStringLiteral(",%");
    }
    FillWarehouseCombo(combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), where, params, bound ? QString() : allText);
}
} // namespace

void FillQueryWarehouses(QComboBox *combo)
{
    fillOperatorWarehouses(combo, QStringLiteral("所有仓库"));
    combo->setCurrentIndex(combo->count() ? 0 : -1);
}

// The preset comes from the whole warehouse table, not from the operator's own warehouses. When a
// bound operator does not have it, findText gives -1 and the first entry is taken; an empty combo
// ends with no selection. With entries A, B and C, preset B selects index 1 and preset D index 0.
void FillDocumentWarehouses(QComboBox *combo)
{
    fillOperatorWarehouses(combo, QString());
    const QString preset =
        MainDb().text(QStringLiteral("select ck_name from jxc_ckxx where ck_default <> 0 order by id limit 1"));
    const int i = preset.isEmpty() ? -1 : combo->findText(preset);
    combo->setCurrentIndex(i >= 0 ? i : (combo->count() ? 0 : -1));
}

// Clearing comes before the table check, so a kind without a partner table leaves an empty combo
// instead of the previous kind's names. The false asks for ascending codes: PartnerPanel::reload
// passes true in that place for "编号倒序".
void FillPartnerCombo(QComboBox *combo, PartnerKind kind)
{
    combo->clear();
    const PartnerTable &t = PartnerTableOf(kind);
    if (t.table.isEmpty())
        return;
    Params params;
    const QString sql = PartnerListSql(kind, false, params);
    for (const auto &r : MainDb().query(sql, params))
        AddCodedItem(combo, r.text(t.name), r.text(t.code));
}

QString ComboCode(QComboBox *combo)
{
    return combo->currentIndex() < 0 ? QString() : GetCxComboCode(combo, combo->currentIndex());
}

void SelectComboText(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    combo->setCurrentIndex(i >= 0 ? i : (combo->count() ? 0 : -1));
}

bool ConfirmDocumentDate(const QDate &date)
{
    // Today and earlier dates pass without a question; tomorrow is the first date that waits for
    // the operator's answer, and that answer is the result.
    if (date <= QDate::currentDate())
        return true;
    const QString text = QStringLiteral("您选择的日期：") + date.toString(QStringLiteral("yyyy-MM-dd"))
                         + QStringLiteral("，") + QStringLiteral("\r\n\r\n") + QStringLiteral("大于计算机的当前日期：")
                         + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("，")
                         + QStringLiteral("\r\n\r\n") + QStringLiteral("确认继续吗？");
    return Messages::ask(text);
}

// ---------------------------------------------------------------------------------------

BarcodePanel::BarcodePanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("RzPanel_Tm"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setCursor(Qt::SizeAllCursor);
    auto *lay = new QHBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("条码："));
    lay->addWidget(caption);
    tSptm = new QLineEdit;
    tSptm->setObjectName(QStringLiteral("tSptm"));
    tSptm->setCursor(Qt::IBeamCursor);
    lay->addWidget(tSptm);
    menuButton = new QToolButton;
    menuButton->setText(QStringLiteral("▼"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(menuButton);
    actNoRepeat = menu->addAction(QStringLiteral("同一条码不能重复添加商品(&Y)"));
    actNoRepeat->setCheckable(true);
    actEditAfter = menu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    actEditAfter->setCheckable(true);
    menu->addAction(QStringLiteral("隐藏条码输入面板(&X)"), this, [this] { hide(); });
    menuButton->setMenu(menu);
    lay->addWidget(menuButton);
    auto *close = new QToolButton;
    close->setText(QStringLiteral("X"));
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    lay->addWidget(close);
    // The text is handed over as typed, neither trimmed nor cleared, so both are left to whoever
    // receives entered.
    connect(tSptm, &QLineEdit::returnPressed, this, [this] { emit entered(tSptm->text()); });
    tSptm->setMinimumWidth(180);
    adjustSize();
    for (QWidget *handle : std::initializer_list<QWidget *>{this, caption})
        handle->installEventFilter(this);
    // A floating child is not laid out by its parent: it takes its own size, the box wide
    // enough for a barcode.
    tSptm->setMinimumWidth(160);
    resize(sizeHint());
}

bool BarcodePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Dragged by its frame or caption; it stays inside the window.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_dragging = true;
            // pos() counts from the parent and the mouse position from the screen, but the same
            // offset is taken off again on each move, so the difference cancels out. A panel at
            // (100, 50) gripped at (600, 400) stores (500, 350); the mouse at (620, 390) then puts
            // it at (120, 40).
            m_grab = e->globalPosition().toPoint() - pos();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *e = static_cast<QMouseEvent *>(event);
            QPoint to = e->globalPosition().toPoint() - m_grab;
            if (parentWidget()) {
                // With a parent 800 wide and a panel 300 wide, x stays within 0 and 500.
                // std::clamp needs an upper bound not below the lower one, so the inner max gives
                // 0 when the parent is narrower than the panel.
                to.setX(std::clamp(to.x(), 0, std::max(0, parentWidget()->width() - width())));
                to.setY(std::clamp(to.y(), 0, std::max(0, parentWidget()->height() - height())));
            }
            move(to);
            m_moved = true;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------

PartnerPanel::PartnerPanel(PartnerKind kind, bool withAllChoice, QWidget *parent)
    : QFrame(parent), m_table(PartnerTableOf(kind)), m_kind(kind)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    const bool members = kind == PartnerKind::Member;
    top->addWidget(new QLabel(members ? QStringLiteral("查找会员(F2)：") : QStringLiteral("查询：")));
    tkey = new QLineEdit;
    tkey->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    ListKit::refuseTypedCharacters(tkey);
    top->addWidget(tkey);
    comSx = new QComboBox;
    comSx->addItems({QStringLiteral("编号顺序"), QStringLiteral("编号倒序")});
    top->addWidget(comSx);
    chkAll = nullptr;
    if (withAllChoice) {
        chkAll = new QCheckBox(QStringLiteral("查询全部") + m_table.caption);
        top->addWidget(chkAll);
        // clicked comes only from the operator, not from setChecked, so taking the tick off again
        // does not run this twice. The box works as a button: it hides the panel, emits allChosen
        // and is unticked for the next opening.
        connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
            if (!on)
                return;
            chkAll->setChecked(false);
            hide();
            emit allChosen();
        });
    }
    lay->addLayout(top);
    grid = new ListGrid(new SharedQuery(
        m_table.table, [] { return &MainDb(); }, {}, this));
    QVector<QueryModel::Column> columns = {{m_table.code, QStringLiteral("编号")},
                                           {m_table.name, m_table.caption + QStringLiteral("名称")},
                                           {m_table.contact, QStringLiteral("联系人")},
                                           {m_table.phone, QStringLiteral("联系电话")},
                                           {m_table.address, QStringLiteral("联系地址")}};
    if (members)
        columns = {{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                   {m_table.name, QStringLiteral("会员名称")},
                   {QStringLiteral("hl_name"), QStringLiteral("会员等级")},
                   {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
                   {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), 2},
                   {QStringLiteral("hy_zhje"), QStringLiteral("卡内余额"), 2},
                   {QStringLiteral("hl_zk"), QStringLiteral("等级折扣"), 2}};
    grid->setColumns(columns);
    grid->setFooter(columns.first().field, [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    lay->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    btnAdd = new QPushButton(QStringLiteral("添加(F8)"));
    btnModi = new QPushButton(QStringLiteral("修改(F9)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    // In a dialog, push buttons are auto-default, and Enter pressed in the search box would click
    // one of them.
    for (auto *b : {btnOK, btnAdd, btnModi, btnExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { take(); });
    connect(btnAdd, &QPushButton::clicked, this, &PartnerPanel::addPartner);
    connect(btnModi, &QPushButton::clicked, this, &PartnerPanel::modifyPartner);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
    connect(grid, &ListGrid::rowDoubleClicked, this, [this] { take(); });
    // textEdited reports typing only, so text set from code does not filter; such callers go
    // through filter or openFiltered.
    connect(tkey, &QLineEdit::textEdited, this, [this](const QString &t) { filter(t.trimmed()); });
    // Connected after the combo got its entries and the grid was made, because addItems already
    // changes the current index and reload uses the grid.
    connect(comSx, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    setEditable(false);
    resize(640, 300);
    hide();
}

// Button visibility is also the permission: addPartner and modifyPartner return at once when their
// button is hidden. The constructor calls this with false, so the owner has to switch editing on.
void PartnerPanel::setEditable(bool on)
{
    const bool editable = on && handoff::hasPartnerEditor(m_kind);
    btnAdd->setVisible(editable);
    // Members are enrolled from a document, never changed there.
    btnModi->setVisible(editable && m_kind != PartnerKind::Member);
}

void PartnerPanel::reload()
{
    Params params;
    const QString sql = PartnerListSql(m_kind, comSx->currentIndex() == 1, params);
    grid->query()->setSQL(sql, params);
    grid->query()->open();
}

void PartnerPanel::filter(const QString &text)
{
    QString key = text;
    // These two texts stand for no search; taken literally they would filter the list by the
    // kind's caption.
    if (key == QStringLiteral("全部") + m_table.caption || key == QStringLiteral("当前") + m_table.caption)
        key.clear();
    if (m_kind == PartnerKind::Member) {
        grid->setFilter([key](const Row &r) { return MemberLookup::matches(r, key, MemberLookup::Scope::Wholesale); });
        return;
    }
    // The short code is searched although it has no column, while the contact has a column but is
    // not searched.
    const QStringList fields = {m_table.name, m_table.shortCode, m_table.code, m_table.phone, m_table.address};
    grid->setFilter([fields, key](const Row &r) { return ListKit::anyFieldContains(r, fields, key); });
}

void PartnerPanel::openFiltered(const QString &text)
{
    // The list is read on the first opening only; later ones filter the rows already loaded, so
    // changed partners appear only after reload.
    if (!grid->query()->isOpen())
        reload();
    filter(text);
    show();
    raise();
}

bool PartnerPanel::take()
{
    auto *q = grid->query();
    // The query can hold rows while the filter hides them all, so the visible count is checked as
    // well; otherwise a partner the operator cannot see could be taken.
    if (!q->isOpen() || q->isEmpty() || grid->visibleRowCount() == 0)
        return false;
    const QString code = q->field(m_table.code), name = q->field(m_table.name);
    hide();
    emit taken(code, name);
    return true;
}

void PartnerPanel::addPartner()
{
    // isHidden tells whether the button itself was hidden, even when the whole panel is not on
    // screen; isVisible would be false in both cases.
    if (btnAdd->isHidden())
        return;
    const QString added = handoff::editPartner(m_kind, window(), {});
    if (added.isEmpty())
        return;
    // A new partner is listed first.
    comSx->setCurrentIndex(1);
    // Changing the order above reloads through comSx's signal, but only if the order really
    // changes; this call covers a list already in descending order. The filter goes next, because
    // it could hide the new row that locate looks for.
    reload();
    grid->clearFilter();
    grid->locate(m_table.code, added);
}

void PartnerPanel::modifyPartner()
{
    auto *q = grid->query();
    if (btnModi->isHidden() || !q->isOpen() || grid->visibleRowCount() == 0)
        return;
    const QString code = q->field(m_table.code);
    if (handoff::editPartner(m_kind, window(), code).isEmpty())
        return;
    reload();
    grid->locate(m_table.code, code);
}

// ---------------------------------------------------------------------------------------

AccountPanel::AccountPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RzPanel_Yhzh"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(QStringLiteral("同时选择付款账户："));
    lay->addWidget(m_caption);
    comYhzh = new QComboBox;
    lay->addWidget(comYhzh);
    auto *close = new QPushButton(QStringLiteral("X"));
    close->setAutoDefault(false);
    close->setFixedWidth(28);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    lay->addWidget(close);
}

void AccountPanel::setCaption(const QString &caption) { m_caption->setText(caption); }

void AccountPanel::fill()
{
    auto &db = MainDb();
    comYhzh->clear();
    // A database without this table leaves the combo empty, and then nothing is selected. The name
    // is shown and yh_sn is kept as the item's data.
    if (db.tableExists(QStringLiteral("jxc_yhzh")))
        for (const auto &r : db.query(QStringLiteral("select yh_sn, yh_name from jxc_yhzh order by id")))
            comYhzh->addItem(r.text(QStringLiteral("yh_name")), r.text(QStringLiteral("yh_sn")));
    if (comYhzh->count())
        comYhzh->setCurrentIndex(0);
}
