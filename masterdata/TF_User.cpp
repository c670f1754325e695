// Staff: list, add, modify, search and the handler picker.
#include "masterdata/TF_User.h"

#include "frame/Combos.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Provides the staff list, the dialogs to add, modify and search staff, and a picker that puts a
// chosen name into the calling window's combo. List, picker and modify dialog all work on the
// shared query Q_User: the windows open it on activation and close it in done(), and the modify
// dialog reads its current row, so a row must be current before it opens. Quick search and the
// search dialog only set a filter on the grid, while changes to staff go through the staff::
// functions, after which the query is read again. The two global pointers refer to the most
// recently built list and picker.
TF_User *F_User = nullptr;
TF_User2 *F_User2 = nullptr;

namespace {
// These fields decide what the quick search finds in both windows. They differ from the grid's
// columns: u_jm is searched without being shown, while u_tc and u_note are shown without being
// searched.
const QStringList StaffSearchFields{QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"),
                                    QStringLiteral("u_tele"), QStringLiteral("u_address")};
// Rows with an empty name are left out of the list.
const QString DefaultStaffSql = QStringLiteral("select * from jxc_user where u_name<>'' order by id");
} // namespace

// Called by both the list and the picker, so a change of columns here affects the two windows
// alike.
void configureStaffGrid(ListGrid *grid)
{
    grid->setColumns({{QStringLiteral("u_name"), QStringLiteral("员工姓名")},
                      {QStringLiteral("u_duty"), QStringLiteral("所任职务")},
                      {QStringLiteral("u_tc"), QStringLiteral("提成比例"), 2},
                      {QStringLiteral("u_tele"), QStringLiteral("联系电话")},
                      {QStringLiteral("u_address"), QStringLiteral("联系地址")},
                      {QStringLiteral("u_note"), QStringLiteral("备注")}});
    grid->setSuffix(QStringLiteral("u_tc"), QStringLiteral("%"));
    // Counts visible rows, not the rows of the table: with 12 staff and a filter that leaves 3,
    // the footer's figure is 3.
    grid->setFooter(QStringLiteral("u_name"), [](const ListGrid &g) {
        return QStringLiteral("合计人数：") + QString::number(g.visibleRowCount());
    });
    // One width per column, in the order of setColumns above; a column added there needs its width
    // inserted at the same position.
    const QVector<int> widths{110, 100, 80, 120, 200, 200};
    for (int i = 0; i < widths.size(); ++i)
        grid->view()->setColumnWidth(i, widths.at(i));
}

// The single matching rule behind the quick search of the list and of the picker.
bool staffRowMatches(const Row &row, const QString &key)
{
    return ListKit::anyFieldContains(row, StaffSearchFields, key);
}

// ---------------------------------------------------------------- list

TF_User::TF_User(QWidget *parent) : MasterDialog(parent)
{
    F_User = this;
    setWindowTitle(QStringLiteral("员工信息"));
    resize(900, 520);
    auto *tools = new QHBoxLayout;
    const QVector<QPair<QString, std::function<void()>>> buttons{
        {QStringLiteral("增加"), [this] { btn_AddClick(); }},  {QStringLiteral("修改"), [this] { btn_ModiClick(); }},
        {QStringLiteral("删除"), [this] { btn_DeleClick(); }}, {QStringLiteral("退出"), [this] { reject(); }},
        {QStringLiteral("打印"), [this] { btn_PrinClick(); }}, {QStringLiteral("查找"), [this] { btn_SearchClick(); }},
        {QStringLiteral("全部"), [this] { btn_AllClick(); }}};
    for (const auto &b : buttons)
        tools->addWidget(makeButton(b.first, b.second));
    tools->addStretch();
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入员工的相关信息进行查询："), this));
    search->addWidget(tkey, 1);
    search->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); }));
    // The grid works directly on the shared query, so the current row set here is the one
    // TF_User_Modi later reads.
    m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_User")), this);
    configureStaffGrid(m_grid);
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &TF_User::btn_ModiClick);
    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("增加(&U)"), this, &TF_User::btn_AddClick);
    m_popup->addAction(QStringLiteral("修改(&V)"), this, &TF_User::btn_ModiClick);
    m_popup->addAction(QStringLiteral("删除(&W)"), this, &TF_User::btn_DeleClick);
    m_popup->addAction(QStringLiteral("查找(&X)"), this, &TF_User::btn_SearchClick);
    m_popup->addAction(QStringLiteral("全部(&Y)"), this, &TF_User::btn_AllClick);
    m_popup->addAction(QStringLiteral("打印(&Z)"), this, &TF_User::btn_PrinClick);
    connect(m_grid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { m_popup->exec(at); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);
    bindKey(Qt::Key_F2, [this] { btnSearch2Click(); });
}

// The pointer is cleared only if it still refers to this window. If a second list was built in the
// meantime, F_User points to that one and must survive this destructor.
TF_User::~TF_User()
{
    if (F_User == this)
        F_User = nullptr;
}

void TF_User::FormActivate()
{
    applyFontSize();
    SharedQuery *q = m_grid->query();
    // The pickers leave their own statements on the shared query; an unused query gets the list's.
    if (q->sql().isEmpty())
        q->setSQL(DefaultStaffSql);
    q->open();
}

void TF_User::btnSearch2Click()
{
    // The key is captured by value, so the filter keeps the text as it was at the time of the
    // search while the user types on.
    const QString key = tkey->text().trimmed();
    m_grid->setFilter([key](const Row &r) { return staffRowMatches(r, key); });
}

// Returns to the full list by repeating the search with an empty key, which also replaces a filter
// set by searchData.
void TF_User::btn_AllClick()
{
    tkey->clear();
    btnSearch2Click();
}

void TF_User::btn_AddClick()
{
    {
        TF_User_Add dialog(this);
        dialog.exec();
    }
    // Runs after the inner block has destroyed the dialog, and also after a cancel, since the
    // result of exec is not looked at.
    m_grid->query()->refresh();
}

void TF_User::btn_ModiClick()
{
    // TF_User_Modi fills its boxes from the query's current row, so it is not opened when no row
    // is visible. No refresh follows here because the dialog reopens the query itself after
    // saving.
    if (m_grid->visibleRowCount() == 0)
        return;
    TF_User_Modi dialog(this);
    dialog.exec();
}

void TF_User::btn_DeleClick()
{
    SharedQuery *q = m_grid->query();
    if (m_grid->visibleRowCount() == 0)
        return;
    // The id is read once, so the check and the deletion concern the same person even though a
    // question is shown in between.
    const qint64 id = q->current().integer(QStringLiteral("id"));
    // The refusal is tested before the question, so the user is not asked to confirm a deletion
    // that would be turned down.
    const QString refusal = staff::deleteRefusal(MainDb(), id);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除当前员工吗！")))
        return;
    staff::deleteStaff(MainDb(), id);
    q->refresh();
}

void TF_User::btn_SearchClick()
{
    TF_User_Search dialog(this, this);
    dialog.exec();
}

// Applies the four conditions that TF_User_Search has written into the public strings. With all
// four empty it shows the full list, because the filter below would match no row at all.
void TF_User::searchData()
{
    if (strname.isEmpty() && strlxr.isEmpty() && strtele.isEmpty() && straddress.isEmpty()) {
        tkey->clear();
        btnSearch2Click();
        return;
    }
    // Local copies are needed because [=] would capture this instead of the member strings, and
    // the filter would then change with the next search.
    const QString name = strname, duty = strlxr, tele = strtele, address = straddress;
    // A row matching any one of the given conditions is shown.
    m_grid->setFilter([=](const Row &r) {
        // An empty condition must count as no match: contains("") is true for any text, and one
        // blank box would let each row through. With only "138" given as the telephone, u_tele
        // alone decides.
        auto has = [&r](const QString &field, const QString &v) {
            return !v.isEmpty() && r.text(field).contains(v, Qt::CaseInsensitive);
        };
        // The name condition is tried on both u_name and u_jm, so either spelling of a person
        // finds the row.
        return has(QStringLiteral("u_name"), name) || has(QStringLiteral("u_jm"), name)
               || has(QStringLiteral("u_duty"), duty) || has(QStringLiteral("u_tele"), tele)
               || has(QStringLiteral("u_address"), address);
    });
}

void TF_User::btn_PrinClick() { ListKit::printList(*m_grid, QStringLiteral("user.fr3"), this); }

// Accepting and rejecting a QDialog both go through done, so the shared query is closed whichever
// way the window ends.
void TF_User::done(int r)
{
    m_grid->query()->close();
    MasterDialog::done(r);
}

// ---------------------------------------------------------------- add and modify

StaffDialog::StaffDialog(QWidget *parent) : MasterDialog(parent)
{
    tname = new QLineEdit(this);
    tname->setMaxLength(16);
    tduty = new QLineEdit(this);
    tduty->setMaxLength(16);
    ttc = new QLineEdit(this);
    // Six characters are just enough for a rate such as 99.99%.
    ttc->setMaxLength(6);
    ttc->setAlignment(Qt::AlignRight);
    // The rate is rewritten when editing ends, not on each keystroke, so the user can type freely.
    connect(ttc, &QLineEdit::editingFinished, this, &StaffDialog::normaliseRate);
    ttele = new QLineEdit(this);
    ttele->setMaxLength(32);
    taddress = new QLineEdit(this);
    taddress->setMaxLength(64);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(100);
    chkCg = new QCheckBox(QStringLiteral("进货管理"), this);
    chkXs = new QCheckBox(QStringLiteral("销售管理"), this);
    chkKc = new QCheckBox(QStringLiteral("库存管理"), this);
    auto *form = new QGridLayout;
    form->addWidget(formLabel(QStringLiteral("员工姓名："), this), 0, 0);
    form->addWidget(tname, 0, 1);
    form->addWidget(formLabel(QStringLiteral("所任职务："), this), 0, 2);
    form->addWidget(tduty, 0, 3);
    form->addWidget(formLabel(QStringLiteral("提成比例："), this), 1, 0);
    form->addWidget(ttc, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("（例如,输入5\n表示提成5%）"), this), 1, 2, 1, 2);
    form->addWidget(formLabel(QStringLiteral("联系电话："), this), 2, 0);
    form->addWidget(ttele, 2, 1);
    form->addWidget(formLabel(QStringLiteral("联系地址："), this), 2, 2);
    form->addWidget(taddress, 2, 3);
    form->addWidget(formLabel(QStringLiteral("备        注："), this), 3, 0);
    form->addWidget(tnote, 3, 1, 1, 3);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkCg);
    flags->addWidget(chkXs);
    flags->addWidget(chkKc);
    flags->addStretch();
    form->addWidget(formLabel(QStringLiteral("业务权限："), this), 4, 0);
    form->addLayout(flags, 4, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    setEnterMovesFocus(true);
}

// Typing 5 gives "5.00%". The box's own output comes back here the next time editing ends and is
// also what input() passes on, so staff::commissionRate has to accept text with the percent sign.
void StaffDialog::normaliseRate()
{
    // Never empty: the box shows the rate with two decimals and a percent sign.
    ttc->setText(QString::number(staff::commissionRate(ttc->text()), 'f', 2) + QLatin1Char('%'));
}

// Passes the texts on as typed, without trimming or converting them; the commission too is still
// text at this point.
staff::StaffInput StaffDialog::input() const
{
    staff::StaffInput in;
    in.name = tname->text();
    in.duty = tduty->text();
    in.commission = ttc->text();
    in.tele = ttele->text();
    in.address = taddress->text();
    in.note = tnote->text();
    in.purchasing = chkCg->isChecked();
    in.sales = chkXs->isChecked();
    in.stock = chkKc->isChecked();
    return in;
}

TF_User_Add::TF_User_Add(QWidget *parent) : StaffDialog(parent) { setWindowTitle(QStringLiteral("增加员工")); }

// Starts a new entry with empty texts, a zero rate written in the form normaliseRate produces, and
// all three permissions ticked.
void TF_User_Add::FormActivate()
{
    applyFontSize();
    for (QLineEdit *e : {tname, tduty, ttele, taddress, tnote})
        e->clear();
    ttc->setText(QStringLiteral("0.00%"));
    chkCg->setChecked(true);
    chkXs->setChecked(true);
    chkKc->setChecked(true);
    tname->setFocus();
}

bool TF_User_Add::btnOKClick()
{
    const auto in = input();
    // An empty text means the input may be saved. Otherwise the reason is shown and the dialog
    // stays open with what was typed.
    const QString refusal = staff::saveRefusal(MainDb(), in);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    staff::addStaff(MainDb(), in);
    accept();
    return true;
}

TF_User_Modi::TF_User_Modi(QWidget *parent) : StaffDialog(parent) { setWindowTitle(QStringLiteral("修改员工")); }

// Loads the current row of Q_User, which works for the list and the picker alike since both grids
// run on that query. The id is kept in m_id so that saving does not depend on the row that is
// current by then.
void TF_User_Modi::FormActivate()
{
    applyFontSize();
    const Row row = F_DataModule->query(QStringLiteral("Q_User"))->current();
    m_id = row.integer(QStringLiteral("id"));
    tname->setText(row.text(QStringLiteral("u_name")));
    tduty->setText(row.text(QStringLiteral("u_duty")));
    // Written in the same form as normaliseRate, as setText does not trigger editingFinished: a
    // stored 5 appears as "5.00%".
    ttc->setText(QString::number(row.num(QStringLiteral("u_tc")), 'f', 2) + QLatin1Char('%'));
    ttele->setText(row.text(QStringLiteral("u_tele")));
    taddress->setText(row.text(QStringLiteral("u_address")));
    tnote->setText(row.text(QStringLiteral("u_note")));
    chkCg->setChecked(row.yes(QStringLiteral("u_cg")));
    chkXs->setChecked(row.yes(QStringLiteral("u_xs")));
    chkKc->setChecked(row.yes(QStringLiteral("u_kc")));
}

bool TF_User_Modi::btnOKClick()
{
    const auto in = input();
    // Unlike when adding, the id of the edited person is passed along with the input.
    const QString refusal = staff::saveRefusal(MainDb(), in, m_id);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    staff::modifyStaff(MainDb(), m_id, in);
    SharedQuery *q = F_DataModule->query(QStringLiteral("Q_User"));
    // Closing and opening runs the statement again, so the window behind shows the changed values
    // without its own refresh.
    q->close();
    q->open();
    accept();
    return true;
}

// ---------------------------------------------------------------- search

TF_User_Search::TF_User_Search(TF_User *list, QWidget *parent) : MasterDialog(parent), m_list(list)
{
    setWindowTitle(QStringLiteral("员工查询"));
    tname = new QLineEdit(this);
    tname->setMaxLength(64);
    tduty = new QLineEdit(this);
    tduty->setMaxLength(16);
    ttele = new QLineEdit(this);
    ttele->setMaxLength(32);
    taddress = new QLineEdit(this);
    taddress->setMaxLength(64);
    auto *form = new QGridLayout;
    const QVector<QPair<QString, QWidget *>> rows{{QStringLiteral("员工姓名："), tname},
                                                  {QStringLiteral("所任职务："), tduty},
                                                  {QStringLiteral("联系电话："), ttele},
                                                  {QStringLiteral("联系地址："), taddress}};
    for (int i = 0; i < rows.size(); ++i) {
        form->addWidget(formLabel(rows.at(i).first, this), i, 0);
        form->addWidget(rows.at(i).second, i, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

void TF_User_Search::FormActivate()
{
    applyFontSize();
    for (QLineEdit *e : {tname, tduty, ttele, taddress})
        e->clear();
    tname->setFocus();
}

void TF_User_Search::btnOKClick()
{
    m_list->strname = tname->text().trimmed();
    m_list->strlxr = tduty->text().trimmed();
    m_list->strtele = ttele->text().trimmed();
    m_list->straddress = taddress->text().trimmed();
    accept();
    m_list->searchData();
}

// ---------------------------------------------------------------- handler picker

TF_User2::TF_User2(QWidget *parent) : MasterDialog(parent)
{
    F_User2 = this;
    setWindowTitle(QStringLiteral("选择经办人"));
    resize(760, 440);
    m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_User")), this);
    configureStaffGrid(m_grid);
    // The last column takes up the remaining width, overriding the fixed width that
    // configureStaffGrid gave it.
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &TF_User2::btnOKClick);
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    // The picker filters on each change of the text, whereas the list waits for the button or F2.
    connect(tkey, &QLineEdit::textChanged, this, &TF_User2::tkeyChange);
    btnAdd = makeButton(QStringLiteral("添加(F8)"), [this] { btnAddClick(); });
    btnModi = makeButton(QStringLiteral("修改(F9)"), [this] { btnModiClick(); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("请输入员工信息查询："), this));
    bottom->addWidget(tkey, 1);
    bottom->addWidget(makeButton(QStringLiteral("查询"), [this] { tkeyChange(); }));
    bottom->addWidget(btnAdd);
    bottom->addWidget(btnModi);
    bottom->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    bottom->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    bindKey(Qt::Key_F8, [this] { btnAddClick(); });
    bindKey(Qt::Key_F9, [this] { btnModiClick(); });
}

TF_User2::~TF_User2()
{
    if (F_User2 == this)
        F_User2 = nullptr;
}

// Maps the calling window's flag to the permission column its staff need: "jh" gives u_cg, "xsth"
// gives u_xs and "kcpd" gives u_kc. An unknown flag gives an empty string, which btnOKClick takes
// as having no combo to fill.
QString TF_User2::flagOfCaller(const QString &callerFlag)
{
    static const QHash<QString, QString> flags{
        {QStringLiteral("jh"), QStringLiteral("u_cg")},   {QStringLiteral("th"), QStringLiteral("u_cg")},
        {QStringLiteral("xs"), QStringLiteral("u_xs")},   {QStringLiteral("xsth"), QStringLiteral("u_xs")},
        {QStringLiteral("spck"), QStringLiteral("u_xs")}, {QStringLiteral("kcdb"), QStringLiteral("u_kc")},
        {QStringLiteral("bsby"), QStringLiteral("u_kc")}, {QStringLiteral("kcpd"), QStringLiteral("u_kc")}};
    return flags.value(callerFlag);
}

void TF_User2::FormActivate()
{
    applyFontSize();
    SharedQuery *q = m_grid->query();
    // With OwnScopeOn set, anyone outside the admin role sees only staff whose ck_sn is '-1' or
    // belongs to a jxc_ckxx row matched by their own code. Both statements leave out rows where
    // u_jy is not 0.
    if (IsTrue(OwnScopeOn) && CurRoleSn != AdminRoleSn) {
        q->setSQL(QStringLiteral("select * from jxc_user where u_jy = 0 and (ck_sn = '-1' or ck_sn in "
                                 "(select ck_sn from jxc_ckxx where ck_asn like ?)) order by id"),
                  {QLatin1Char('%') + CurAdminSn + QLatin1Char('%')});
    } else {
        q->setSQL(QStringLiteral("select * from jxc_user where u_jy = 0 order by id"));
    }
    q->open();
    // Applies the text still in the search box to the rows just read, so box and grid agree from
    // the start.
    tkeyChange();
    // One right governs both buttons. Their hidden state is also what btnAddClick and btnModiClick
    // test, so it has to be set on each activation.
    const bool staffRight = HasRight(QStringLiteral("qtcz"), 4);
    btnAdd->setVisible(staffRight);
    btnModi->setVisible(staffRight);
}

void TF_User2::tkeyChange()
{
    const QString key = tkey->text().trimmed();
    m_grid->setFilter([key](const Row &r) { return staffRowMatches(r, key); });
}

void TF_User2::btnAddClick()
{
    // F8 is bound to this method independently of the button, so hiding the button alone would not
    // stop the key; btnModiClick does the same for F9.
    if (btnAdd->isHidden())
        return;
    {
        TF_User_Add dialog(this);
        dialog.exec();
    }
    m_grid->query()->refresh();
}

void TF_User2::btnModiClick()
{
    if (btnModi->isHidden() || m_grid->query()->isEmpty())
        return;
    TF_User_Modi dialog(this);
    dialog.exec();
}

void TF_User2::btnOKClick()
{
    // The combo is refilled and set before accept(), because accept() ends in done(), which closes
    // the query the chosen name is read from.
    const QString flag = flagOfCaller(CallerFlag);
    if (!flag.isEmpty()) {
        if (QComboBox *combo = CallerTargets::comboTarget(CallerFlag, QStringLiteral("comUser"))) {
            // Refilled from the table: the flag is the only condition (disabled staff included).
            FillCxComboWithCodesWhere(combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                      QStringLiteral("u_sn"), QStringLiteral("id"),
                                      QStringLiteral("where ") + flag + QStringLiteral(" <> 0"), {}, QString());
            // With no visible row the name stays empty and the combo ends up with nothing
            // selected.
            const QString chosen =
                m_grid->visibleRowCount() > 0 ? m_grid->query()->field(QStringLiteral("u_name")) : QString();
            // findText returns -1 when the refilled combo lacks the name, for instance because the
            // chosen person does not have the caller's permission; the combo then shows no
            // selection.
            combo->setCurrentIndex(chosen.isEmpty() ? -1 : combo->findText(chosen));
        }
    }
    accept();
}

void TF_User2::done(int r)
{
    // Q_User is closed on OK and on cancel alike; FormActivate sets the statement and opens it
    // again next time.
    m_grid->query()->close();
    MasterDialog::done(r);
}
