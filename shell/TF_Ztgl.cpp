// The account-set window and its dialogs.
#include "shell/TF_Ztgl.h"

#include "common/Rights.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/DbAccess.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "shell/AccountSets.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lists the account sets stored in table jxc_xtzt and opens a dialog to add, change, back up or
// restore one; deleting is done from the list itself. TF_Ztgl opens the registry connection when
// shown and closes it in done(), so the dialogs, which reach it through registry(), need the list
// window to be up. registry() throws DatabaseError when that connection is missing. Two base
// dialogs hold the common controls and the OK sequence, and their subclasses supply save() or
// choose() and run(), which pass the work to accountsets. After adding, changing or deleting, the
// list is read again.
Database &registry()
{
    Database *r = F_DataModule ? F_DataModule->ADOConnZT() : nullptr;
    if (!r)
        throw DatabaseError(QStringLiteral("帐套数据库没有打开！"), QStringLiteral("codeinfo.dll"));
    return *r;
}

// The query is looked up by name in the data module, which must already exist here. It is shared,
// so the window opens and closes it but does not delete it.
SharedQuery *setList() { return F_DataModule->query(QStringLiteral("QueryXtzt")); }

// With window context the key works whichever child has the focus. The widget is both parent of
// the shortcut and context of the connection, so neither outlives it.
void bindKey(QWidget *w, Qt::Key key, const std::function<void()> &action)
{
    auto *s = new QShortcut(QKeySequence(key), w);
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, w, action);
}

} // namespace

// ---------------------------------------------------------------- the list

TF_Ztgl::TF_Ztgl(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("帐套管理"));
    m_query = setList();
    cxGrid1 = new ListGrid(m_query, this);
    cxGrid1->setColumns({{QStringLiteral("zt_sn"), QStringLiteral("编号")},
                         {QStringLiteral("zt_name"), QStringLiteral("帐套名称")},
                         {QStringLiteral("zt_default"), QStringLiteral("默认帐套")},
                         {QStringLiteral("zt_forbid"), QStringLiteral("是否禁用")},
                         {QStringLiteral("zt_note"), QStringLiteral("备注")}});
    cxGrid1->setFooter(QStringLiteral("zt_sn"), [](const ListGrid &) { return QStringLiteral("合计:"); });
    cxGrid1->setFooter(QStringLiteral("zt_name"),
                       [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    // Widths go by position and must stay in step with the five columns set above: 200 belongs to
    // zt_name, 220 to zt_note.
    const QVector<int> widths{80, 200, 80, 80, 220};
    for (int i = 0; i < widths.size(); ++i)
        cxGrid1->view()->setColumnWidth(i, widths.at(i));

    btn_Add = new QPushButton(QStringLiteral("增加"), this);
    btn_Modi = new QPushButton(QStringLiteral("修改"), this);
    btn_Dele = new QPushButton(QStringLiteral("删除"), this);
    btn_BackUp = new QToolButton(this);
    btn_BackUp->setText(QStringLiteral("备份恢复"));
    btn_BackUp->setPopupMode(QToolButton::InstantPopup);
    btn_BackUp->setMinimumWidth(90);
    auto *menu = new QMenu(btn_BackUp);
    menu->addAction(QStringLiteral("备份帐套数据到文件(&Y)"), this, &TF_Ztgl::btnBackUpClick);
    menu->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)"), this, &TF_Ztgl::btnRestoreClick);
    btn_BackUp->setMenu(menu);
    btn_Exit = new QPushButton(QStringLiteral("退出"), this);

    auto *tools = new QHBoxLayout;
    for (QWidget *b :
         {static_cast<QWidget *>(btn_Add), static_cast<QWidget *>(btn_Modi), static_cast<QWidget *>(btn_Dele),
          static_cast<QWidget *>(btn_BackUp), static_cast<QWidget *>(btn_Exit)})
        tools->addWidget(b);
    tools->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(tools);
    lay->addWidget(cxGrid1, 1);
    resize(720, 420);

    connect(btn_Add, &QPushButton::clicked, this, &TF_Ztgl::btn_AddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Ztgl::btn_ModiClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Ztgl::btn_DeleClick);
    // Leaving through reject() matters, since it ends in done(), where the query and the registry
    // connection are closed.
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrid1, &ListGrid::rowDoubleClicked, this, &TF_Ztgl::btn_ModiClick);
}

TF_Ztgl::~TF_Ztgl()
{
    // Covers a window destroyed without passing through done(); after a normal exit this is a
    // second close().
    if (m_query)
        m_query->close();
}

void TF_Ztgl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Ztgl::FormActivate()
{
    // The main connection stays open: the sets are separate files on connections of their own.
    try {
        // The connection must be up before reopen() runs the query. It is made on each show, as
        // the counterpart of the closing in done().
        ConnectAccountSetDB();
    } catch (const DatabaseError &e) {
        Messages::error(QStringLiteral("帐套登记文件打不开，无法管理帐套：\r\n\r\n") + DatabaseErrorText(e));
        // This runs inside showEvent(), so the reject is queued and takes effect after the show
        // has finished.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    reopen();
}

void TF_Ztgl::done(int result)
{
    // Both accept() and reject() come through here. The query is closed before the connection that
    // it reads from.
    m_query->close();
    CloseAccountSetDB();
    QDialog::done(result);
}

void TF_Ztgl::reopen()
{
    // The whole table is read anew, so a caller that wants to keep its place must remember the id
    // and locate it afterwards, as btn_ModiClick() does.
    m_query->setSQL(QStringLiteral("select * from jxc_xtzt order by id"));
    m_query->open();
}

void TF_Ztgl::btn_AddClick()
{
    TF_Ztgl_Add dialog(this);
    dialog.exec();
    reopen();
}

void TF_Ztgl::btn_ModiClick()
{
    if (m_query->isEmpty() || m_query->currentIndex() < 0)
        return;
    // The id is taken before the dialog opens, because reopen() replaces the rows and the current
    // position with them.
    const qint64 id = m_query->value(QStringLiteral("id")).toLongLong();
    TF_Ztgl_Modi dialog(id, this);
    dialog.exec();
    // Runs after a cancelled dialog too, and before reopen(), so that the list shows whatever it
    // changes in the registry.
    accountsets::setDefaultZT(registry());
    reopen();
    m_query->locate(QStringLiteral("id"), id);
}

void TF_Ztgl::btn_DeleClick()
{
    if (m_query->isEmpty() || m_query->currentIndex() < 0)
        return;
    // The refusals come before the question, so the user is not asked to confirm a deletion that
    // cannot go ahead. The built-in set is recognised by its number in zt_sn, not by its id.
    if (m_query->current().yes(QStringLiteral("zt_default"))) {
        Messages::info(QStringLiteral("默认帐套不能删除！"));
        return;
    }
    if (m_query->field(QStringLiteral("zt_sn")) == QLatin1String("100001")) {
        Messages::info(QStringLiteral("系统内置帐套不能删除！"));
        return;
    }
    if (!Messages::ask(
            QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\r\n\r\n确定要删除所选的帐套信息吗？")))
        return;
    // A failure is reported with the message from accountsets, while success shows in the list
    // itself; it is read again in both cases.
    const auto outcome = accountsets::deleteSet(registry(), m_query->value(QStringLiteral("id")).toLongLong());
    if (!outcome.ok)
        Messages::info(outcome.message);
    reopen();
}

void TF_Ztgl::btnBackUpClick()
{
    if (m_query->isEmpty() || m_query->currentIndex() < 0)
        return;
    TF_Ztgl_BackUp dialog(m_query->value(QStringLiteral("id")).toLongLong(), this);
    dialog.exec();
}

void TF_Ztgl::btnRestoreClick()
{
    if (m_query->isEmpty() || m_query->currentIndex() < 0)
        return;
    // A set whose file is the one now in use is turned away here. Case is ignored, so "Data.db"
    // and "DATA.DB" count as the same file.
    if (m_query->field(QStringLiteral("zt_dbname")).compare(DbFileName, Qt::CaseInsensitive) == 0) {
        Messages::info(QStringLiteral(
            "该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！"));
        return;
    }
    TF_Ztgl_Restore dialog(m_query->value(QStringLiteral("id")).toLongLong(), this);
    dialog.exec();
}

// ---------------------------------------------------------------- adding and changing

AccountSetDialog::AccountSetDialog(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    edtName = new QLineEdit(this);
    edtName->setMaxLength(32);
    edtNote = new QLineEdit(this);
    edtNote->setMaxLength(32);
    chkDefault = new QCheckBox(QStringLiteral("默认帐套"), this);
    chkForbid = new QCheckBox(QStringLiteral("禁用帐套"), this);
    // A set is the default, disabled, or neither.
    connect(chkDefault, &QCheckBox::toggled, this, [this](bool on) {
        // Acting on "on" alone ends the exchange between the two handlers: ticking one box unticks
        // the other, whose toggled(false) then does nothing. It also lets both boxes be off.
        if (on)
            chkForbid->setChecked(false);
    });
    connect(chkForbid, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkDefault->setChecked(false);
    });
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("帐套名称："), edtName);
    form->addRow(QStringLiteral("帐套备注："), edtNote);
    auto *marks = new QHBoxLayout;
    marks->addWidget(chkDefault);
    marks->addWidget(chkForbid);
    marks->addStretch();
    form->addRow(QString(), marks);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setMinimumWidth(360);

    connect(btnOK, &QPushButton::clicked, this, &AccountSetDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    bindKey(this, Qt::Key_F5, [this] { btnOKClick(); });
}

void AccountSetDialog::btnOKClick()
{
    // The test is on the trimmed text, so a name made of spaces is refused as well.
    if (edtName->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("帐套名称必须填写！"));
        edtName->setFocus();
        return;
    }
    // The button cannot be clicked again while save() runs. Both ways out enable it again; after a
    // DatabaseError the dialog stays open with the entries intact, so the user can correct them
    // and retry.
    btnOK->setEnabled(false);
    try {
        save();
    } catch (const DatabaseError &e) {
        btnOK->setEnabled(true);
        Messages::error(DatabaseErrorText(e));
        return;
    }
    btnOK->setEnabled(true);
    accept();
}

TF_Ztgl_Add::TF_Ztgl_Add(QWidget *parent) : AccountSetDialog(QStringLiteral("建立新帐套"), parent) {}

void TF_Ztgl_Add::showEvent(QShowEvent *event)
{
    AccountSetDialog::showEvent(event);
    FormActivate();
}

// Called on each show, so a dialog shown a second time starts blank instead of with the previous
// entries.
void TF_Ztgl_Add::FormActivate()
{
    edtName->clear();
    edtNote->clear();
    chkDefault->setChecked(false);
    chkForbid->setChecked(false);
}

void TF_Ztgl_Add::save()
{
    // The braces fill the set's details by position: name, remark, default, disabled.
    // TF_Ztgl_Modi::save() relies on the same order.
    accountsets::createSet(registry(),
                           {edtName->text(), edtNote->text(), chkDefault->isChecked(), chkForbid->isChecked()});
}

TF_Ztgl_Modi::TF_Ztgl_Modi(qint64 id, QWidget *parent) : AccountSetDialog(QStringLiteral("修改帐套"), parent), m_id(id)
{
    // If the row is gone the fields stay empty, and the name check in btnOKClick() then refuses an
    // untouched dialog. The boxes are set with the exclusion handlers already connected, so a row
    // marked both default and disabled would come up as disabled, the mark set last.
    if (const auto row = registry().one(QStringLiteral("select * from jxc_xtzt where id = ?"), {id})) {
        edtName->setText(row->text(QStringLiteral("zt_name")));
        edtNote->setText(row->text(QStringLiteral("zt_note")));
        chkDefault->setChecked(row->yes(QStringLiteral("zt_default")));
        chkForbid->setChecked(row->yes(QStringLiteral("zt_forbid")));
        // The built-in set can never be disabled.
        chkForbid->setEnabled(row->text(QStringLiteral("zt_sn")) != QLatin1String("100001"));
    }
}

void TF_Ztgl_Modi::save()
{
    accountsets::modifySet(registry(), m_id,
                           {edtName->text(), edtNote->text(), chkDefault->isChecked(), chkForbid->isChecked()});
}

// ---------------------------------------------------------------- backup and restore

AccountSetFileDialog::AccountSetFileDialog(const QString &caption, qint64 id, QWidget *parent)
    : QDialog(parent), m_id(id)
{
    setWindowTitle(caption);
    lblName = new QLabel(this);
    lblNote = new QLabel(this);
    // Columns are read by position, so text(0) and text(1) depend on the order of the select list.
    // A missing row leaves both labels blank.
    if (const auto row = registry().one(QStringLiteral("select zt_name, zt_note from jxc_xtzt where id = ?"), {id})) {
        lblName->setText(row->text(0));
        lblNote->setText(row->text(1));
    }
    edtPath = new QLineEdit(this);
    edtPath->setReadOnly(true);
    btnChoose = new QPushButton(QStringLiteral("..."), this);
    progress = new QProgressBar(this);
    progress->setRange(0, 100);
    progress->setValue(0);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);

    auto *info = new QGroupBox(QStringLiteral("帐套信息"), this);
    auto *infoForm = new QFormLayout(info);
    infoForm->addRow(QStringLiteral("帐套名称："), lblName);
    infoForm->addRow(QStringLiteral("帐套备注："), lblNote);
    auto *where = new QHBoxLayout;
    where->addWidget(new QLabel(QStringLiteral("备份位置："), this));
    where->addWidget(edtPath, 1);
    where->addWidget(btnChoose);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(info);
    lay->addLayout(where);
    lay->addWidget(progress);
    lay->addLayout(buttons);
    resize(460, 220);

    // choose() is virtual, so the click reaches the folder or the file picker of the subclass; the
    // base constructor itself does not call it.
    connect(btnChoose, &QPushButton::clicked, this, [this] { choose(); });
    connect(btnOK, &QPushButton::clicked, this, &AccountSetFileDialog::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKey(this, Qt::Key_F5, [this] { btnOKClick(); });
}

// The fixed sequence for both operations: emptyMessage() supplies the complaint about a missing
// path, run() does the work and fills message. The bar has no steps in between; it goes from 0 to
// 100 on success and back to 0 on failure. A failure leaves the dialog open with its path for
// another try.
void AccountSetFileDialog::btnOKClick()
{
    if (edtPath->text().trimmed().isEmpty()) {
        Messages::info(emptyMessage());
        return;
    }
    progress->setValue(0);
    QString message;
    const bool ok = run(message);
    progress->setValue(ok ? 100 : 0);
    if (!ok) {
        Messages::error(message);
        return;
    }
    Messages::info(message);
    accept();
}

TF_Ztgl_BackUp::TF_Ztgl_BackUp(qint64 id, QWidget *parent)
    : AccountSetFileDialog(QStringLiteral("帐套数据备份到文件"), id, parent)
{
}

void TF_Ztgl_BackUp::choose()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择备份目录"));
    // A cancelled picker returns an empty string, and the path chosen earlier is then kept.
    if (!folder.isEmpty())
        edtPath->setText(folder);
}

bool TF_Ztgl_BackUp::run(QString &message)
{
    // The path is a folder here, whereas the restore dialog passes a single file.
    const auto outcome = accountsets::backupSet(registry(), m_id, edtPath->text().trimmed());
    message = outcome.message;
    return outcome.ok;
}

TF_Ztgl_Restore::TF_Ztgl_Restore(qint64 id, QWidget *parent)
    : AccountSetFileDialog(QStringLiteral("从备份文件恢复帐套数据"), id, parent)
{
}

void TF_Ztgl_Restore::choose()
{
    const QString file = QFileDialog::getOpenFileName(this);
    if (!file.isEmpty())
        edtPath->setText(file);
}

bool TF_Ztgl_Restore::run(QString &message)
{
    const auto outcome = accountsets::restoreSet(registry(), m_id, edtPath->text().trimmed());
    message = outcome.message;
    return outcome.ok;
}

// Has to run before the window is opened by name, as the maintenance hub does with "Ztgl". The
// right is wrapped in a lambda, so it is tested when the registry asks and not at registration.
// The hub's own table also names qtcz 19 for this window, so both places must change together.
void registerAccountSetWindow()
{
    WindowRegistry::registerWindow(QStringLiteral("Ztgl"), [](QWidget *parent) { return new TF_Ztgl(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Ztgl"), [] { return HasRight(QStringLiteral("qtcz"), 19); }, QStringLiteral("帐套管理"));
}
