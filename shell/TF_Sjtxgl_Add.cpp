// The goods reminder dialogs.
#include "shell/TF_Sjtxgl_Add.h"

#include "frame/Combos.h"
#include "common/Ledger.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Adds and edits goods reminders through one form that both dialogs share. Opening runs prepare(),
// which reloads the goods and target lists, and then blanks the fields or fills them from the row
// being changed. Picking a row in the goods panel stores its code in SeleSn; keyed() turns that
// code and the widgets into a Reminder, which btnOKClick() adds or changes in the database. A mode
// is its combo index plus 1, and the same index selects the page of time fields, so the combo
// entries, the pages and the mode numbers must keep one order.
TF_Sjtxgl_Add::TF_Sjtxgl_Add(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Sjtxgl_Add"));
    setWindowTitle(QStringLiteral("添加商品提醒"));

    tname = new QLineEdit(this);
    btnGhsSele = makeButton(QStringLiteral("..."), [this] {
        goodsGrid->clearFilter();
        RzPanel_Goods->show();
        RzPanel_Goods->raise();
    });
    btnGhsSele->setFixedWidth(36);
    auto *goodsRow = new QHBoxLayout;
    goodsRow->addWidget(new QLabel(QStringLiteral("提醒商品："), this));
    goodsRow->addWidget(tname, 1);
    goodsRow->addWidget(btnGhsSele);

    auto *settings = new QGroupBox(QStringLiteral("提醒设置"), this);
    tnote = new QPlainTextEdit(settings);
    tnote->setFixedHeight(70);
    tnote->setTabChangesFocus(true);
    comTxfs = new QComboBox(settings);
    // The position here is the mode less 1: "每周提醒" at index 2 is stored as mode 3 and shows the
    // page at index 2.
    comTxfs->addItems({QStringLiteral("提醒一次"), QStringLiteral("每日提醒"), QStringLiteral("每周提醒"),
                       QStringLiteral("每月提醒")});
    comAdmin = new QComboBox(settings);

    // The time field of each mode; the daily one has none.
    timeFields = new QStackedWidget(settings);
    auto *oncePage = new QWidget(timeFields);
    tdate = new QDateEdit(oncePage);
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    auto *onceRow = new QHBoxLayout(oncePage);
    onceRow->setContentsMargins(0, 0, 0, 0);
    onceRow->addWidget(new QLabel(QStringLiteral("提醒时间："), oncePage));
    onceRow->addWidget(tdate);
    onceRow->addStretch();
    // Left empty on purpose of the index: without a daily page the weekly and monthly pages would
    // each move up by one.
    auto *dailyPage = new QWidget(timeFields);
    auto *weekPage = new QWidget(timeFields);
    auto *weekRow = new QHBoxLayout(weekPage);
    weekRow->setContentsMargins(0, 0, 0, 0);
    for (const char *day : {"周一", "周二", "周三", "周四", "周五", "周六", "周日"}) {
        auto *c = new QCheckBox(QString::fromUtf8(day), weekPage);
        // The position in chk gives the weekday: chk[0] is Monday and is stored as 1, chk[6] is
        // Sunday and is stored as 7.
        chk << c;
        weekRow->addWidget(c);
    }
    weekRow->addStretch();
    auto *monthPage = new QWidget(timeFields);
    comYue = new QComboBox(monthPage);
    // Padded to two digits, so 5 shows as "05". The index is the day less 1, which keyed() and the
    // edit dialog rely on.
    for (int d = 1; d <= 31; ++d)
        comYue->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    auto *monthRow = new QHBoxLayout(monthPage);
    monthRow->setContentsMargins(0, 0, 0, 0);
    monthRow->addWidget(new QLabel(QStringLiteral("提醒时间："), monthPage));
    monthRow->addWidget(comYue);
    monthRow->addWidget(new QLabel(QStringLiteral("日"), monthPage));
    monthRow->addStretch();
    for (QWidget *page : {oncePage, dailyPage, weekPage, monthPage})
        timeFields->addWidget(page);

    auto *form = new QFormLayout(settings);
    form->addRow(QStringLiteral("提醒内容："), tnote);
    form->addRow(QStringLiteral("提醒方式："), comTxfs);
    form->addRow(timeFields);
    form->addRow(QStringLiteral("提醒对象："), comAdmin);

    btnOK = makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnExit = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(goodsRow);
    layout->addWidget(settings);
    layout->addLayout(buttons);

    // The goods panel, over the dialog below the goods box.
    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    // The panel lies over the form and belongs to no layout, so it must paint its own background,
    // and prepare() has to place it.
    RzPanel_Goods->setAutoFillBackground(true);
    goodsGrid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Sjtxgoods")), RzPanel_Goods);
    goodsGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                           {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                           {QStringLiteral("dw_name"), QStringLiteral("单位")},
                           {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                           {QStringLiteral("color_name"), QStringLiteral("颜色")},
                           {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")}});
    connect(goodsGrid, &ListGrid::rowDoubleClicked, this, &TF_Sjtxgl_Add::takeGoods);
    btnGoodsOK = makeButton(QStringLiteral("确定(F5)"), [this] { takeGoods(); });
    btnGoodsExit = makeButton(QStringLiteral("退出(Esc)"), [this] { RzPanel_Goods->hide(); });
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(btnGoodsOK);
    panelButtons->addWidget(btnGoodsExit);
    auto *panelLayout = new QVBoxLayout(RzPanel_Goods);
    panelLayout->addWidget(goodsGrid, 1);
    panelLayout->addLayout(panelButtons);
    RzPanel_Goods->hide();

    // textEdited fires for typing but not for setText(), so filling the box from takeGoods() or on
    // opening does not bring the panel up again.
    connect(tname, &QLineEdit::textEdited, this, [this](const QString &text) {
        // g_jm is searched although it is no grid column, so the select in prepare() has to keep
        // returning it.
        goodsGrid->setFilter(ListKit::fieldsContain(
            {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")}, text.trimmed()));
        RzPanel_Goods->show();
        RzPanel_Goods->raise();
    });
    connect(comTxfs, &QComboBox::currentIndexChanged, this, &TF_Sjtxgl_Add::comTxfsChange);
    // F5 and Esc take the goods while the panel is open, else they confirm or close.
    bindKey(Qt::Key_F5, [this] { RzPanel_Goods->isHidden() ? btnOKClick() : takeGoods(); });
    bindKey(Qt::Key_Escape, [this] { RzPanel_Goods->isHidden() ? reject() : RzPanel_Goods->hide(); });
    setEnterMovesFocus(true);
    resize(560, 330);
}

TF_Sjtxgl_Add::~TF_Sjtxgl_Add() = default;

// Must run before the fields are filled, because it refills the target combo and resets the date.
void TF_Sjtxgl_Add::prepare()
{
    applyFontSize();
    // The box is a direct child of the dialog, so its geometry is already in dialog coordinates.
    // At a width of 560 the panel is 540 wide, with 10 left free on each side.
    RzPanel_Goods->setGeometry(10, tname->geometry().bottom() + 4, width() - 20, 220);
    RzPanel_Goods->hide();
    FillCxComboWithCodes(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                         QStringLiteral("id"), QStringLiteral("全体人员"));
    comAdmin->setCurrentIndex(0);
    tdate->setDate(Clock::today());
    SharedQuery *goods = goodsGrid->query();
    // The goods whose code is DiscountGoodsSn are left out, so no reminder can be set on them
    // here.
    goods->setSQL(QStringLiteral("select g_sn, g_name, dw_name, gg_name, color_name, g_sccs, g_jm from jxc_goods "
                                 "where g_jy = 0 and g_sn <> ? order by g_sn"),
                  {DiscountGoodsSn});
    goods->open();
    goodsGrid->clearFilter();
}

void TF_Sjtxgl_Add::FormActivate()
{
    prepare();
    // Clearing the code together with the name keeps goods picked at an earlier opening from being
    // saved.
    SeleSn.clear();
    tname->clear();
    tnote->clear();
    for (QCheckBox *c : chk)
        c->setChecked(false);
    comYue->setCurrentIndex(0);
    selectMode(reminders::Once);
    tname->setFocus();
}

void TF_Sjtxgl_Add::selectMode(int mode)
{
    comTxfs->setCurrentIndex(mode - 1);
    // The combo signals only a change of index, so the page is also set directly in case the index
    // was already right.
    comTxfsChange();
}

// An empty selection has index -1, which is raised to 0 and shows the page of the single reminder.
void TF_Sjtxgl_Add::comTxfsChange() { timeFields->setCurrentIndex(qMax(0, comTxfs->currentIndex())); }

void TF_Sjtxgl_Add::takeGoods()
{
    // A filter may hide all rows while the query still has a current one, so both are checked
    // before a row is taken.
    if (goodsGrid->visibleRowCount() == 0 || goodsGrid->query()->currentIndex() < 0)
        return;
    const Row &g = goodsGrid->query()->current();
    // The code is what gets saved; the name in the box is for display.
    SeleSn = g.text(QStringLiteral("g_sn"));
    tname->setText(g.text(QStringLiteral("g_name")));
    RzPanel_Goods->hide();
    tnote->setFocus();
}

// Reads the time fields of all modes whatever the mode is, and leaves it to missingField() to say
// what is lacking.
bool TF_Sjtxgl_Add::keyed(reminders::Reminder &reminder) const
{
    reminder.goodsSn = SeleSn.trimmed();
    reminder.note = tnote->toPlainText().trimmed();
    reminder.mode = comTxfs->currentIndex() + 1;
    reminder.target = comAdmin->currentIndex() < 0 ? QString() : GetCxComboCode(comAdmin, comAdmin->currentIndex());
    if (reminder.target.isEmpty())
        reminder.target = QStringLiteral("-1");
    reminder.onceDate = tdate->date();
    reminder.weekdays.clear();
    // With "周一" and "周三" ticked this gives 1 and 3.
    for (int d = 0; d < chk.size(); ++d)
        if (chk.at(d)->isChecked())
            reminder.weekdays << d + 1;
    reminder.monthDay = comYue->currentIndex() + 1;
    const QString missing = reminders::missingField(reminder);
    if (!missing.isEmpty()) {
        Messages::info(missing);
        return false;
    }
    return true;
}

void TF_Sjtxgl_Add::btnOKClick()
{
    reminders::Reminder r;
    if (!keyed(r))
        return;
    reminders::addReminder(MainDb(), r, CurAdminName, Clock::today());
    accept();
}

void TF_Sjtxgl_Add::done(int result)
{
    // Confirming and cancelling both end in done(), so the goods query is closed either way.
    goodsGrid->query()->close();
    MasterDialog::done(result);
}

TF_Sjtxgl_Modi::TF_Sjtxgl_Modi(const Row &row, QWidget *parent) : TF_Sjtxgl_Add(parent), m_row(row)
{
    setObjectName(QStringLiteral("F_Sjtxgl_Modi"));
    setWindowTitle(QStringLiteral("修改商品提醒"));
}

void TF_Sjtxgl_Modi::FormActivate()
{
    // Calls prepare() and not the base FormActivate(), which would blank the fields.
    prepare();
    // Taken from the row, so confirming without a new pick keeps the goods as they were.
    SeleSn = m_row.text(QStringLiteral("g_sn"));
    tname->setText(m_row.text(QStringLiteral("g_name")));
    tnote->setPlainText(m_row.text(QStringLiteral("tx_note")));
    const int mode = int(m_row.integer(QStringLiteral("tx_fs")));
    const QString when = m_row.text(QStringLiteral("tx_sj"));
    if (mode == reminders::Once) {
        // Only the first ten characters are the date: "2024-05-06 08:00:00" gives 2024-05-06. If
        // they don't parse, today's date from prepare() stays.
        const QDate d = QDate::fromString(when.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            tdate->setDate(d);
    }
    // The meaning of tx_sj depends on the mode, so it is decoded only for the stored one; the
    // others start unticked or at "01".
    const QVector<int> days = mode == reminders::Weekly ? reminders::weekdaysOf(when) : QVector<int>{};
    for (int d = 0; d < chk.size(); ++d)
        chk.at(d)->setChecked(days.contains(d + 1));
    const int day = mode == reminders::Monthly ? reminders::monthDayOf(when) : 0;
    // Day 15 selects index 14; a value outside 1 to 31 falls back to "01".
    comYue->setCurrentIndex(day >= 1 && day <= 31 ? day - 1 : 0);
    selectMode(mode >= reminders::Once && mode <= reminders::Monthly ? mode : reminders::Once);
    // The row holds the target as display text, so it is looked up by text; a name no longer in
    // the list falls back to everyone.
    const int target = comAdmin->findText(m_row.text(QStringLiteral("txdx")));
    comAdmin->setCurrentIndex(target >= 0 ? target : 0);
    tnote->setFocus();
}

void TF_Sjtxgl_Modi::btnOKClick()
{
    reminders::Reminder r;
    if (!keyed(r))
        return;
    // The id from the row decides which record is changed, even if other goods were picked.
    reminders::changeReminder(MainDb(), m_row.integer(QStringLiteral("id")), r, CurAdminName);
    accept();
}
