// Warehouses.
#include "masterdata/TF_Ckgl.h"

#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shows the warehouses in a list window and lets the user search, add, change, delete and print
// them. The list, the quick search and the search dialog all work through one shared query: each
// search sets its statement and opens it, and the grid shows the result. The add and modify
// dialogs derive from WarehouseDialog, which builds the form and turns it into a WarehouseInput;
// they differ in how they fill the form and which warehouses function they call. After those
// dialogs the list window refreshes the query, so it must stay open until the window closes.
TF_Ckgl *F_Ckgl = nullptr;

TF_Ckgl::TF_Ckgl(QWidget *parent) : MasterDialog(parent)
{
    F_Ckgl = this;
    setWindowTitle(QStringLiteral("仓库管理"));
    resize(900, 520);
    auto *tools = new QHBoxLayout;
    // Each pair holds a caption and the action run on a click, so a new button needs one more
    // entry here and nothing in the loop.
    const QVector<QPair<QString, std::function<void()>>> buttons{
        {QStringLiteral("增加"), [this] { btnAddClick(); }},  {QStringLiteral("修改"), [this] { btnModiClick(); }},
        {QStringLiteral("删除"), [this] { btnDeleClick(); }}, {QStringLiteral("查找"), [this] { btnSearchClick(); }},
        {QStringLiteral("打印"), [this] { btnPrinClick(); }}, {QStringLiteral("退出"), [this] { reject(); }}};
    for (const auto &b : buttons)
        tools->addWidget(makeButton(b.first, b.second));
    tools->addStretch();
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入仓库的相关信息进行查询："), this));
    search->addWidget(tkey, 1);
    search->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { search2Value(); }));

    // The query belongs to the data module and the grid merely displays it. Its statement is first
    // set by search2Value, so the list has no rows of its own choosing until FormActivate runs.
    m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ckxx")), this);
    m_grid->setColumns({{QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                        {QStringLiteral("ck_fzr"), QStringLiteral("负责人")},
                        {QStringLiteral("ck_aname"), QStringLiteral("操作员")},
                        {QStringLiteral("ck_tele"), QStringLiteral("联系电话")},
                        {QStringLiteral("ck_address"), QStringLiteral("仓库地址")},
                        {QStringLiteral("ck_default"), QStringLiteral("默认仓库")},
                        {QStringLiteral("ck_pos"), QStringLiteral("默认POS仓库")},
                        {QStringLiteral("ck_sn"), QStringLiteral("仓库编号")},
                        {QStringLiteral("ck_note"), QStringLiteral("备注")}});
    // The footer shows the number of visible rows under the name column, not a sum of values.
    m_grid->setFooter(QStringLiteral("ck_name"),
                      [](const ListGrid &g) { return QStringLiteral("合计:") + QString::number(g.visibleRowCount()); });
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &TF_Ckgl::btnModiClick);
    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("增加(&T)"), this, &TF_Ckgl::btnAddClick);
    m_popup->addAction(QStringLiteral("修改(&V)"), this, &TF_Ckgl::btnModiClick);
    m_popup->addAction(QStringLiteral("删除(&W)"), this, &TF_Ckgl::btnDeleClick);
    m_popup->addAction(QStringLiteral("查找(&X)"), this, &TF_Ckgl::btnSearchClick);
    m_popup->addAction(QStringLiteral("全部(&Y)"), this, &TF_Ckgl::btnAllClick);
    m_popup->addAction(QStringLiteral("打印(&Z)"), this, &TF_Ckgl::btnPrinClick);
    connect(m_grid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { m_popup->exec(at); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);
    bindKey(Qt::Key_F2, [this] { search2Value(); });
}

TF_Ckgl::~TF_Ckgl()
{
    // A newer window may have taken over the global pointer by now; it is cleared just when it
    // still points here.
    if (F_Ckgl == this)
        F_Ckgl = nullptr;
}

// Reads from the query's current row, so callers check for an empty grid first.
QString TF_Ckgl::focusedSn() const { return m_grid->query()->field(QStringLiteral("ck_sn")); }

void TF_Ckgl::FormActivate()
{
    applyFontSize();
    search2Value();
}

void TF_Ckgl::search2Value()
{
    const QString key = SafeSQLText(tkey->text().trimmed());
    SharedQuery *q = m_grid->query();
    // An empty key lists all warehouses. Otherwise one pattern is tried on name, short code,
    // keeper, phone and address, and needs five copies because the statement has five
    // placeholders: a key of 12 becomes "%12%" five times.
    if (key.isEmpty()) {
        q->setSQL(QStringLiteral("select * from jxc_ckxx order by id"));
    } else {
        const QString like = QLatin1Char('%') + key + QLatin1Char('%');
        q->setSQL(QStringLiteral("select * from jxc_ckxx where ck_name like ? or ck_jm like ? or ck_fzr like ? "
                                 "or ck_tele like ? or ck_address like ? order by id"),
                  {like, like, like, like, like});
    }
    q->open();
}

void TF_Ckgl::btnAddClick()
{
    {
        // The inner block destroys the dialog before the list is refreshed. The refresh runs
        // whether the dialog was saved or cancelled.
        TF_Ckgl_Add dialog(this);
        dialog.exec();
    }
    m_grid->query()->refresh();
}

void TF_Ckgl::btnModiClick()
{
    // Without rows there is no current record and thus no code to open the dialog with.
    if (m_grid->visibleRowCount() == 0)
        return;
    {
        TF_Ckgl_Modi dialog(focusedSn(), this);
        dialog.exec();
    }
    m_grid->query()->refresh();
}

void TF_Ckgl::btnDeleClick()
{
    if (m_grid->visibleRowCount() == 0)
        return;
    // The code is read once and kept, so the warehouse that was tested is the one deleted, even if
    // the current row moves while the question is open.
    const QString sn = focusedSn();
    // The refusal comes before the question, so the user is not asked to confirm a deletion that
    // cannot happen.
    const QString refusal = warehouses::deleteRefusal(MainDb(), sn);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除该仓库信息吗！")))
        return;
    warehouses::deleteWarehouse(MainDb(), sn);
    m_grid->query()->refresh();
}

void TF_Ckgl::btnSearchClick()
{
    // The window is passed twice in different roles: as the list whose query the search changes,
    // and as the parent of the dialog.
    TF_Ckgl_Search dialog(this, this);
    dialog.exec();
}

void TF_Ckgl::btnAllClick()
{
    // The box is emptied first because search2Value takes its filter from it; an empty box means
    // the full list.
    tkey->clear();
    search2Value();
}

void TF_Ckgl::btnPrinClick()
{
    // Titles, columns and widths are parallel lists of five entries matched by position, so a
    // column is added or removed in all three.
    const auto t =
        ListKit::simpleListTemplate(QStringLiteral("仓库信息"),
                                    {QStringLiteral("仓库名称"), QStringLiteral("负责人"), QStringLiteral("联系电话"),
                                     QStringLiteral("仓库地址"), QStringLiteral("备注")},
                                    {QStringLiteral("ck_name"), QStringLiteral("ck_aname"), QStringLiteral("ck_tele"),
                                     QStringLiteral("ck_address"), QStringLiteral("ck_note")},
                                    {40, 40, 30, 40, 40});
    ListKit::printList(*m_grid, t, this);
}

void TF_Ckgl::done(int r)
{
    // Accepting and rejecting a Qt dialog both end in done, which makes this the one place to
    // close the shared query.
    m_grid->query()->close();
    MasterDialog::done(r);
}

// ---------------------------------------------------------------- add and modify

WarehouseDialog::WarehouseDialog(const QString &rootText, QWidget *parent) : MasterDialog(parent), m_rootText(rootText)
{
    tname = new QLineEdit(this);
    tname->setMaxLength(32);
    tfzr = new QLineEdit(this);
    tfzr->setMaxLength(16);
    ttele = new QLineEdit(this);
    ttele->setMaxLength(32);
    taddress = new QLineEdit(this);
    taddress->setMaxLength(32);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(64);
    chkDefault = new QCheckBox(QStringLiteral("默认仓库"), this);
    chkPos = new QCheckBox(QStringLiteral("默认POS仓库"), this);
    chkTree = new QTreeWidget(this);
    chkTree->setHeaderHidden(true);
    auto *form = new QGridLayout;
    // The list drives the layout. Its five entries fill grid rows 0 to 4, the two check boxes take
    // row 5, and the operator tree spans rows.size() + 1 = 6 rows beside them, so an added field
    // moves the rest along.
    const QVector<QPair<QString, QWidget *>> rows{{QStringLiteral("仓库名称："), tname},
                                                  {QStringLiteral("负  责  人："), tfzr},
                                                  {QStringLiteral("联系电话："), ttele},
                                                  {QStringLiteral("仓库地址："), taddress},
                                                  {QStringLiteral("备        注："), tnote}};
    for (int i = 0; i < rows.size(); ++i) {
        form->addWidget(formLabel(rows.at(i).first, this), i, 0);
        form->addWidget(rows.at(i).second, i, 1);
    }
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkDefault);
    flags->addWidget(chkPos);
    form->addLayout(flags, rows.size(), 1);
    form->addWidget(formLabel(QStringLiteral("操作员："), this), 0, 2, Qt::AlignTop | Qt::AlignRight);
    form->addWidget(chkTree, 0, 3, rows.size() + 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The button and F5 run the btnOKClick of the derived dialog, which decides between adding and
    // changing.
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    setEnterMovesFocus(true);
}

void WarehouseDialog::buildTree()
{
    // Emptied first, so that activating the dialog again does not list the operators twice.
    chkTree->clear();
    auto *root = new QTreeWidgetItem(chkTree, QStringList{m_rootText});
    for (const QString &name : warehouses::operatorNames(MainDb())) {
        auto *item = new QTreeWidgetItem(root, QStringList{name});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the check box once a check state is set, so the explicit unticked state is
        // needed for the box to appear. The root gets none and serves as a heading.
        item->setCheckState(0, Qt::Unchecked);
    }
    chkTree->expandAll();
}

void WarehouseDialog::tickOperators(const QStringList &names)
{
    // Needs the tree from buildTree; without a root there is nothing to tick. A name that no
    // longer matches an operator is passed over, and input() will not return it.
    if (chkTree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *root = chkTree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        if (names.contains(root->child(i)->text(0)))
            root->child(i)->setCheckState(0, Qt::Checked);
}

warehouses::WarehouseInput WarehouseDialog::input() const
{
    // The texts are passed on as typed, without trimming. Operators are collected from the ticked
    // children in tree order, by name; with no tree built the list stays empty.
    warehouses::WarehouseInput in;
    in.name = tname->text();
    in.keeper = tfzr->text();
    in.tele = ttele->text();
    in.address = taddress->text();
    in.note = tnote->text();
    in.isDefault = chkDefault->isChecked();
    in.isPos = chkPos->isChecked();
    if (chkTree->topLevelItemCount() > 0) {
        QTreeWidgetItem *root = chkTree->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->checkState(0) == Qt::Checked)
                in.operators << root->child(i)->text(0);
    }
    return in;
}

TF_Ckgl_Add::TF_Ckgl_Add(QWidget *parent) : WarehouseDialog(QStringLiteral("选择操作员"), parent)
{
    setWindowTitle(QStringLiteral("增加仓库"));
}

void TF_Ckgl_Add::FormActivate()
{
    applyFontSize();
    // Each activation starts from a blank form, and rebuilding the tree removes earlier ticks as
    // well.
    for (QLineEdit *e : {tname, tfzr, ttele, taddress, tnote})
        e->clear();
    chkDefault->setChecked(false);
    chkPos->setChecked(false);
    buildTree();
}

bool TF_Ckgl_Add::btnOKClick()
{
    const auto in = input();
    // A refusal leaves the dialog open with the entries intact, so the user can correct them. The
    // dialog is accepted only after the warehouse has been written.
    const QString refusal = warehouses::saveRefusal(in);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    warehouses::addWarehouse(MainDb(), in);
    accept();
    return true;
}

TF_Ckgl_Modi::TF_Ckgl_Modi(const QString &warehouseSn, QWidget *parent)
    : WarehouseDialog(QStringLiteral("选择负责人"), parent), m_sn(warehouseSn)
{
    setWindowTitle(QStringLiteral("修改仓库"));
}

void TF_Ckgl_Modi::FormActivate()
{
    applyFontSize();
    // The record is read afresh by its code instead of being taken from the list, so the form
    // shows what is stored now.
    const auto row = MainDb().one(QStringLiteral("select * from jxc_ckxx where ck_sn = ? order by id limit 1"), {m_sn});
    // The tree comes before the test for a missing record, so the operators are listed even then,
    // and it must exist before tickOperators runs below.
    buildTree();
    if (!row)
        return;
    tname->setText(row->text(QStringLiteral("ck_name")));
    tfzr->setText(row->text(QStringLiteral("ck_fzr")));
    taddress->setText(row->text(QStringLiteral("ck_address")));
    ttele->setText(row->text(QStringLiteral("ck_tele")));
    tnote->setText(row->text(QStringLiteral("ck_note")));
    chkDefault->setChecked(row->yes(QStringLiteral("ck_default")));
    chkPos->setChecked(row->yes(QStringLiteral("ck_pos")));
    // The names are stored as one comma-separated text. "A,B," gives A and B; skipping empty parts
    // drops the piece after the last comma.
    tickOperators(row->text(QStringLiteral("ck_aname")).split(QLatin1Char(','), Qt::SkipEmptyParts));
}

bool TF_Ckgl_Modi::btnOKClick()
{
    const auto in = input();
    const QString refusal = warehouses::saveRefusal(in);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    // The record is found by the code given to the constructor. The form has no field for it, so
    // the user cannot change it here.
    warehouses::modifyWarehouse(MainDb(), m_sn, in);
    accept();
    return true;
}

// ---------------------------------------------------------------- search

TF_Ckgl_Search::TF_Ckgl_Search(TF_Ckgl *list, QWidget *parent) : MasterDialog(parent), m_list(list)
{
    setWindowTitle(QStringLiteral("仓库查找"));
    tname = new QLineEdit(this);
    tname->setMaxLength(32);
    tfzr = new QLineEdit(this);
    tfzr->setMaxLength(16);
    ttele = new QLineEdit(this);
    ttele->setMaxLength(32);
    taddress = new QLineEdit(this);
    taddress->setMaxLength(32);
    auto *form = new QGridLayout;
    const QVector<QPair<QString, QWidget *>> rows{{QStringLiteral("仓库名称："), tname},
                                                  {QStringLiteral("负  责  人："), tfzr},
                                                  {QStringLiteral("联系电话："), ttele},
                                                  {QStringLiteral("仓库地址："), taddress}};
    for (int i = 0; i < rows.size(); ++i) {
        form->addWidget(formLabel(rows.at(i).first, this), i, 0);
        form->addWidget(rows.at(i).second, i, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("查询(F5)"), [this] { searchValue(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { searchValue(); });
}

void TF_Ckgl_Search::searchValue()
{
    QString where;
    Params params;
    // Adds one box to the statement; an empty box adds neither condition nor values. The first
    // condition brings " where ", later ones " and ". The count must equal the placeholders in the
    // condition, or the values after it would shift.
    auto add = [&](const QLineEdit *box, const QString &condition, int times) {
        const QString v = SafeSQLText(box->text().trimmed());
        if (v.isEmpty())
            return;
        where += (where.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + condition;
        for (int i = 0; i < times; ++i)
            params << QLatin1Char('%') + v + QLatin1Char('%');
    };
    // The brackets keep the two name tests together once other conditions follow. A name of ab and
    // a phone of 12 give "where (ck_name like ? or ck_jm like ?) and ck_tele like ?" with %ab%,
    // %ab% and %12%.
    add(tname, QStringLiteral("(ck_name like ? or ck_jm like ?)"), 2);
    add(tfzr, QStringLiteral("ck_fzr like ?"), 1);
    add(ttele, QStringLiteral("ck_tele like ?"), 1);
    add(taddress, QStringLiteral("ck_address like ?"), 1);
    // The result goes into the query of the list window, so it appears there and the dialog can
    // close. With all boxes empty there is no where clause and every warehouse is listed. The
    // order is by id descending, the reverse of the quick search.
    SharedQuery *q = m_list->grid()->query();
    q->setSQL(QStringLiteral("select * from jxc_ckxx") + where + QStringLiteral(" order by id desc"), params);
    q->open();
    // The quick-search box is emptied because its text no longer describes what the list shows.
    m_list->tkey->clear();
    accept();
}
