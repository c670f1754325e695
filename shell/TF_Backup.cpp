// Backup and restore window.
#include "shell/TF_Backup.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "platform/Messages.h"
#include "platform/SafePath.h"
#include "shell/DatabaseBackup.h"
#include "shell/TF_MainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Backs up the database to a folder and restores it from a file, one tab for each, with F5 acting
// on the tab in front. A backup first stores the settings in jxc_backup and puts them into force
// for the running program, and only then writes the file, so the settings hold even if the copy
// fails. A restore takes just a file name and reports the failure text it gets back. The progress
// bars are moved by Timer1 and not by the work itself.
TF_Backup::TF_Backup(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("备份/恢复数据库"));
    cxPage = new QTabWidget(this);

    auto *backTab = new QWidget(cxPage);
    edtPath = new QLineEdit(backTab);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(edtPath, 1);
    auto *browse = new QPushButton(QStringLiteral("..."), backTab);
    connect(browse, &QPushButton::clicked, this, &TF_Backup::btnBackClick);
    pathRow->addWidget(browse);
    chkAuto = new QCheckBox(QStringLiteral("自动备份"), backTab);
    connect(chkAuto, &QCheckBox::clicked, this, &TF_Backup::chkAutoClick);
    edtHours = new QSpinBox(backTab);
    edtHours->setRange(1, 24);
    auto *hoursRow = new QHBoxLayout;
    hoursRow->addWidget(chkAuto);
    hoursRow->addWidget(new QLabel(QStringLiteral("每隔"), backTab));
    hoursRow->addWidget(edtHours);
    hoursRow->addWidget(new QLabel(QStringLiteral("小时备份一次"), backTab));
    auto *note = new QPushButton(QStringLiteral("?"), backTab);
    note->setFixedWidth(28);
    connect(note, &QPushButton::clicked, this, &TF_Backup::Image1Click);
    hoursRow->addWidget(note);
    hoursRow->addStretch();
    comDays = new QComboBox(backTab);
    // FormActivate finds the stored number by its text, so its fallback "7" must remain among
    // these entries.
    comDays->addItems({QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("15")});
    auto *daysRow = new QHBoxLayout;
    daysRow->addWidget(new QLabel(QStringLiteral("保留最近："), backTab));
    daysRow->addWidget(comDays);
    daysRow->addWidget(new QLabel(QStringLiteral("天的备份"), backTab));
    daysRow->addStretch();
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), backTab);
    pbBack = new QProgressBar(backTab);
    auto *backLayout = new QVBoxLayout(backTab);
    backLayout->addWidget(new QLabel(QStringLiteral("备份路径："), backTab));
    backLayout->addLayout(pathRow);
    backLayout->addLayout(hoursRow);
    backLayout->addLayout(daysRow);
    backLayout->addWidget(chkExit);
    backLayout->addStretch();
    backLayout->addWidget(pbBack);
    cxPage->addTab(backTab, QStringLiteral("备份数据"));

    auto *restoreTab = new QWidget(cxPage);
    edtRestore = new QLineEdit(restoreTab);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edtRestore, 1);
    auto *choose = new QPushButton(QStringLiteral("..."), restoreTab);
    connect(choose, &QPushButton::clicked, this, &TF_Backup::btnRestoreClick);
    fileRow->addWidget(choose);
    pbRestore = new QProgressBar(restoreTab);
    auto *restoreLayout = new QVBoxLayout(restoreTab);
    restoreLayout->addWidget(new QLabel(QStringLiteral("恢复文件："), restoreTab));
    restoreLayout->addLayout(fileRow);
    restoreLayout->addStretch();
    restoreLayout->addWidget(pbRestore);
    cxPage->addTab(restoreTab, QStringLiteral("恢复数据"));
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Backup::cxPageChange);

    panelNote = new QFrame(this);
    panelNote->setFrameShape(QFrame::Box);
    auto *noteText = new QLabel(
        QStringLiteral("自动备份的间隔从每次启动系统时开始计算，重新启动系统后从零开始重新计算。"), panelNote);
    noteText->setWordWrap(true);
    auto *noteLayout = new QVBoxLayout(panelNote);
    noteLayout->addWidget(noteText);
    auto *closeNote = new QPushButton(QStringLiteral("关闭(Esc)"), panelNote);
    connect(closeNote, &QPushButton::clicked, this, &TF_Backup::btnCloseClick);
    noteLayout->addWidget(closeNote, 0, Qt::AlignRight);
    panelNote->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage, 1);
    layout->addWidget(panelNote);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TF_Backup::Timer1Timer);
    resize(520, 340);
}

// Puts the controls into a neutral state first, then overlays the stored row if there is one.
// Without a row the two checks stay off, the path stays empty and 7 days are selected.
void TF_Backup::FormActivate()
{
    applyFontSize();
    cxPage->setCurrentIndex(0);
    edtPath->clear();
    chkAuto->setChecked(false);
    chkExit->setChecked(false);
    edtHours->setEnabled(false);
    Timer1->stop();
    pbBack->setValue(0);
    if (const auto row = MainDb().one(QStringLiteral("select * from jxc_backup order by id limit 1"))) {
        edtPath->setText(row->text(QStringLiteral("back_path")));
        chkAuto->setChecked(row->yes(QStringLiteral("back_auto")));
        chkExit->setChecked(row->yes(QStringLiteral("back_exit")));
        // The spin box holds the value within 1 to 24, so a stored 0 shows as 1.
        edtHours->setValue(int(row->integer(QStringLiteral("back_sj"))));
        const int at = comDays->findText(row->text(QStringLiteral("back_days")));
        // A number of days that is not offered falls back to 7: a stored 8 is not found, gives -1
        // and selects "7".
        comDays->setCurrentIndex(at >= 0 ? at : comDays->findText(QStringLiteral("7")));
    } else {
        comDays->setCurrentIndex(comDays->findText(QStringLiteral("7")));
    }
    // setChecked() does not emit clicked, so chkAutoClick has not run for the loaded value and the
    // hours box is set here.
    edtHours->setEnabled(chkAuto->isChecked());
}

void TF_Backup::chkAutoClick() { edtHours->setEnabled(chkAuto->isChecked()); }

void TF_Backup::btnBackClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择备份目录"));
    // A cancelled dialog returns an empty name, and the path already typed is kept.
    if (!folder.isEmpty())
        edtPath->setText(QDir::toNativeSeparators(folder));
}

void TF_Backup::btnRestoreClick()
{
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("(*.dat) (*.dat *.DAT);;(*.*) (*)"));
    if (!file.isEmpty())
        edtRestore->setText(QDir::toNativeSeparators(file));
}

// Each switch to the restore tab clears the file name and the bar, so a file chosen earlier has to
// be picked again before a restore.
void TF_Backup::cxPageChange()
{
    if (cxPage->currentIndex() == 1) {
        pbRestore->setValue(0);
        edtRestore->clear();
    }
}

void TF_Backup::btnOKClick()
{
    if (cxPage->currentIndex() == 0)
        backUp();
    else
        restore();
}

// Looked up by the tab in front at every use, so the backup, the restore and the timer need not be
// told which bar is theirs.
QProgressBar *TF_Backup::activeBar() const { return cxPage->currentIndex() == 0 ? pbBack : pbRestore; }

// Adds 20 on each 100 ms tick, so a bar started at 0 is full after five ticks, about half a
// second. It shows time passed, not how much has been copied.
void TF_Backup::Timer1Timer()
{
    QProgressBar *bar = activeBar();
    bar->setValue(qMin(100, bar->value() + 20));
    if (bar->value() >= 100)
        Timer1->stop();
}

// Order matters here: the checks that store nothing come first, then the settings row, the running
// timer, the copy and last the removal of old backups.
void TF_Backup::backUp()
{
    const QString typed = edtPath->text().trimmed();
    if (typed.isEmpty()) {
        Messages::info(QStringLiteral("备份路径必须填写！"));
        return;
    }
    Database &db = MainDb();
    // Leaves before anything is stored, so the settings row and the running timer stay as they
    // were.
    if (BooksOnServer(db)) {
        Messages::info(ServerCopyText(db));
        return;
    }
    activeBar()->setValue(0);
    Timer1->start();
    {
        // Deleting and inserting in one transaction replaces the settings row as a unit, and
        // FormActivate can count on a single row. The block ends the transaction before the
        // database is copied.
        Transaction tx(db);
        db.exec(QStringLiteral("delete from jxc_backup"));
        // A folder longer than the column's 128 characters is not kept: the automatic
        // backups then make none, as before.
        db.insert(QStringLiteral("jxc_backup"),
                  {{QStringLiteral("back_auto"), chkAuto->isChecked() ? 1 : 0},
                   {QStringLiteral("back_exit"), chkExit->isChecked() ? 1 : 0},
                   {QStringLiteral("back_sj"), edtHours->value()},
                   {QStringLiteral("back_days"), comDays->currentText().toInt()},
                   {QStringLiteral("back_path"), typed.size() <= 128 ? typed : QString()}});
        tx.commit();
    }
    // Both flags are first put to "0" and raised only for a checked box, so switching an option
    // off takes effect at once.
    BackupOnExit = QStringLiteral("0");
    BackupAuto = QStringLiteral("0");
    if (chkAuto->isChecked()) {
        BackupAuto = QStringLiteral("1");
        BackupIntervalHours = edtHours->value();
        // The main form may not exist, hence the test. Hours become milliseconds: 24 x 3600000 =
        // 86400000, which fits an int. start() also restarts a running timer, so each save counts
        // the interval from zero again.
        if (F_MainForm)
            F_MainForm->TimerBackUp->start(int(qint64(edtHours->value()) * 3600000));
    } else if (F_MainForm) {
        F_MainForm->TimerBackUp->stop();
    }
    if (chkExit->isChecked())
        BackupOnExit = QStringLiteral("1");
    // Only the folder used for this copy is normalised; the settings row keeps the path as typed.
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(typed));
    // A missing folder is reported and not created. By now the settings are stored and in force.
    if (!QDir(folder).exists()) {
        Messages::info(QStringLiteral("备份失败，文件夹不存在！"));
        return;
    }
    // The account-set name comes from data: the file stays inside the backup folder.
    const auto target = SafePath::child(folder, BackupFileName(CurAccountSetName, QDateTime::currentDateTime()));
    RemoveBackupLeftovers(folder, CurAccountSetName, QDateTime::currentDateTime());
    // Without a target the copy is not attempted, and both cases give the same message.
    if (!target || !CopyDatabaseTo(db, *target)) {
        Timer1->stop();
        Messages::info(QStringLiteral("备份失败，无法写入备份文件！"));
        return;
    }
    Messages::info(QStringLiteral("备份完成！"));
    // Reached only after a successful copy, so a failed backup does not lead to this removal of
    // older files.
    DeleteBackupFiles(db, folder);
}

// RestoreDatabaseFrom answers with the reason for a failure, or an empty text on success. A
// failure stops the bar where it stands, so it does not run on to full.
void TF_Backup::restore()
{
    const QString file = edtRestore->text().trimmed();
    if (file.isEmpty()) {
        Messages::info(QStringLiteral("恢复路径必须填写！"));
        return;
    }
    activeBar()->setValue(0);
    Timer1->start();
    const QString failure = RestoreDatabaseFrom(*F_DataModule, QDir::fromNativeSeparators(file));
    if (!failure.isEmpty()) {
        Timer1->stop();
        Messages::info(QStringLiteral("恢复失败！\r\n\r\n") + failure);
        return;
    }
    Messages::info(QStringLiteral("恢复完成！"));
}

void TF_Backup::Image1Click() { panelNote->show(); }

void TF_Backup::btnCloseClick() { panelNote->hide(); }

// While the note is open, Escape closes only the note; the next Escape reaches MasterDialog.
// isHidden() tells whether the panel itself was hidden, whatever the state of the window around
// it.
void TF_Backup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !panelNote->isHidden()) {
        btnCloseClick();
        return;
    }
    MasterDialog::keyPressEvent(event);
}
