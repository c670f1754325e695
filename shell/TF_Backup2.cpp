// The guide's backup window.
#include "shell/TF_Backup2.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "platform/Messages.h"
#include "platform/SafePath.h"
#include "shell/DatabaseBackup.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Stores a backup folder and an exit flag in jxc_backup, then copies the open database into that
// folder. FormActivate fills the fields from the stored row, btnBackClick replaces the folder
// text, and btnOKClick checks, stores and copies in that order. The settings are committed before
// the copy starts, so they stay saved even when the copy fails.
TF_Backup2::TF_Backup2(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Backup2"));
    setWindowTitle(QStringLiteral("备份当前数据库"));
    edtPath = new QLineEdit(this);
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), this);
    pbBack = new QProgressBar(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("备份路径："), this), 0, 0, 1, 2);
    grid->addWidget(edtPath, 1, 0);
    grid->addWidget(makeButton(QStringLiteral("..."), [this] { btnBackClick(); }), 1, 1);
    grid->addWidget(chkExit, 2, 0, 1, 2);
    grid->addWidget(pbBack, 3, 0, 1, 2);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addStretch();
    lay->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
    resize(460, 200);
}

void TF_Backup2::FormActivate()
{
    applyFontSize();
    edtPath->clear();
    chkExit->setChecked(false);
    pbBack->setValue(0);
    // Without a stored row, the empty path and the cleared box set above remain.
    if (const auto row = MainDb().one(QStringLiteral("select back_path, back_exit from jxc_backup order by id"))) {
        edtPath->setText(row->text(QStringLiteral("back_path")));
        chkExit->setChecked(row->yes(QStringLiteral("back_exit")));
    }
}

void TF_Backup2::btnBackClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择备份目录"));
    // A cancelled chooser returns an empty string, and the path already in the field is kept.
    if (!folder.isEmpty())
        edtPath->setText(QDir::toNativeSeparators(folder));
}

void TF_Backup2::btnOKClick()
{
    const QString typed = edtPath->text().trimmed();
    if (typed.isEmpty()) {
        Messages::info(QStringLiteral("备份路径必须填写！"));
        return;
    }
    Database &db = MainDb();
    // This test comes before the transaction, so for books on a server neither the settings row
    // nor a file is written.
    if (BooksOnServer(db)) {
        Messages::info(ServerCopyText(db));
        return;
    }
    {
        // The row switches the automatic backup off and keeps every backup; a folder longer
        // than its column is not kept.
        Transaction tx(db);
        db.exec(QStringLiteral("delete from jxc_backup"));
        db.insert(QStringLiteral("jxc_backup"),
                  {{QStringLiteral("back_auto"), 0},
                   {QStringLiteral("back_days"), 0},
                   {QStringLiteral("back_exit"), chkExit->isChecked() ? 1 : 0},
                   {QStringLiteral("back_path"), typed.size() <= 128 ? typed : QString()}});
        tx.commit();
    }
    // The copy uses the whole typed path, whatever was stored: a folder of 130 characters is still
    // the target here, though its row holds an empty path.
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(typed));
    const auto target = SafePath::child(folder, BackupFileName(CurAccountSetName, QDateTime::currentDateTime()));
    // The test of target comes first, because without a path there is nothing to dereference for
    // the copy.
    if (!target || !CopyDatabaseTo(db, *target)) {
        Messages::info(QStringLiteral("备份失败，无法写入备份文件！"));
        return;
    }
    Messages::info(QStringLiteral("备份完成！"));
}
