// The data clean-up window.
#include "shell/TF_Sjql.h"

#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "platform/Messages.h"
#include "shell/DatabaseBackup.h"
#include "shell/FreedWindows.h"
#include "shell/Maintenance.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Clears the database in one of two depths, or hands the user over to the set-up guide. The first
// page chooses between the guide and manual work; the second chooses what to keep and starts the
// clean-up. btnOK2Click runs the steps in a fixed order: optional backup, final question,
// deletion. A backup that was asked for but cannot be made ends the run before any data is
// touched.
QLabel *note(const QString &text, QWidget *parent)
{
    // The texts mark their line breaks with \r, which becomes \n here so that QLabel breaks the
    // line.
    auto *l = new QLabel(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')), parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

TF_Sjql::TF_Sjql(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Sjql"));
    setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));
    pages = new QStackedWidget(this);

    auto *first = new QWidget(pages);
    auto *choice = new QGroupBox(QStringLiteral("操作方式选择"), first);
    rbManual = new QRadioButton(QStringLiteral("我对软件很熟悉，直接进入数据清理界面，手动处理。"), choice);
    // The two radio pairs have different group boxes as parents, so a choice on one page does not
    // undo the choice on the other.
    rbGuide = new QRadioButton(QStringLiteral("我对软件不是特别了解，打开使用向导按步骤进行。"), choice);
    auto *cl = new QVBoxLayout(choice);
    cl->addWidget(rbManual);
    cl->addWidget(rbGuide);
    btnOk = makeButton(QStringLiteral("确定(F5)"), [this] { btnOkClick(); });
    auto *fl = new QVBoxLayout(first);
    fl->addWidget(choice);
    fl->addWidget(
        note(QStringLiteral(
                 "该功能用于对软件现有数据库进行清理维护。用户可以\r根据自己的实际情况，选择上面不同的操作方式。"),
             first));
    fl->addStretch();
    auto *firstFoot = new QHBoxLayout;
    firstFoot->addStretch();
    firstFoot->addWidget(btnOk);
    firstFoot->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    fl->addLayout(firstFoot);

    auto *second = new QWidget(pages);
    auto *kind = new QGroupBox(QStringLiteral("系统初始化"), second);
    rbKeep = new QRadioButton(QStringLiteral("保留基本信息"), kind);
    rbDeleteAll = new QRadioButton(QStringLiteral("删除所有数据(admin密码为空)"), kind);
    auto *kl = new QVBoxLayout(kind);
    kl->addWidget(rbKeep);
    kl->addWidget(rbDeleteAll);
    btnOK2 = makeButton(QStringLiteral("确定(F6)"), [this] { btnOK2Click(); });
    auto *sl = new QVBoxLayout(second);
    sl->addWidget(kind);
    for (const char *text : {"1：系统初始化将删除所有营业数据；", "2：数据删除后将不可恢复；",
                             "3：保留基本信息是指保留商品信息、用户、客户、\r供货商等基本信息，并将库存清零。"}) {
        QLabel *l = note(QString::fromUtf8(text), second);
        l->setStyleSheet(QStringLiteral("color: #c83232;"));
        sl->addWidget(l);
    }
    sl->addStretch();
    auto *secondFoot = new QHBoxLayout;
    secondFoot->addStretch();
    secondFoot->addWidget(btnOK2);
    secondFoot->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    sl->addLayout(secondFoot);

    pages->addWidget(first);
    pages->addWidget(second);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(pages);
    resize(480, 300);
    bindKey(Qt::Key_F5, [this] { btnOkClick(); });
    bindKey(Qt::Key_F6, [this] { btnOK2Click(); });
}

// Starts again at the first page with the guide and "保留基本信息" selected, so deleting everything
// takes a deliberate choice on each activation.
void TF_Sjql::FormActivate()
{
    applyFontSize();
    pages->setCurrentIndex(0);
    rbGuide->setChecked(true);
    rbKeep->setChecked(true);
}

void TF_Sjql::btnOkClick()
{
    if (rbManual->isChecked()) {
        pages->setCurrentIndex(1);
        return;
    }
    // The guide gets this window's parent as its own, because this window is already hidden and is
    // rejected once the call returns.
    hide();
    openFreedWindow(QStringLiteral("Guide"), parentWidget());
    reject();
}

void TF_Sjql::btnOK2Click()
{
    Database &db = MainDb();
    if (Messages::ask(QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？"))) {
        // Books on a server are not backed up from here. The message sends the user to the server
        // for the copy, and the window stays open for a second run in which the backup question is
        // answered with no.
        if (BooksOnServer(db)) {
            Messages::error(ServerCopyText(db)
                            + QStringLiteral("\r\n\r\n数据清理没有进行，数据没有任何改动。请先备份服务器上的数据库，"
                                             "再清理（不选这里的备份）。"));
            return;
        }
        const QString file = maintenance::backupBeforeCleanup(db);
        // An empty file name means the backup failed; going on would delete data the user believes
        // is saved.
        if (file.isEmpty()) {
            Messages::error(QStringLiteral("数据库备份失败，数据清理没有进行，数据没有任何改动！"));
            return;
        }
        Messages::info(QStringLiteral("备份成功！备份文件保存在") + QDir::toNativeSeparators(file));
    }
    // Asked even after a successful backup. A no closes the window, whereas the failed backup
    // above leaves it open.
    if (!Messages::ask(QStringLiteral("是否要删除所有营业数据？"))) {
        reject();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        maintenance::runCleanup(db, rbDeleteAll->isChecked() ? maintenance::Cleanup::DeleteAll
                                                             : maintenance::Cleanup::KeepMasterData);
    } catch (const DatabaseError &e) {
        // Override cursors stack, so the one set above is taken back once on this path and once on
        // the normal one, each time before a message waits for the user. The text promises the
        // state before the clean-up, which holds only if runCleanup leaves nothing half done when
        // it throws.
        QApplication::restoreOverrideCursor();
        Messages::error(QStringLiteral("数据清理没有完成，数据保持清理前的状态：\r\n\r\n") + DatabaseErrorText(e));
        return;
    }
    QApplication::restoreOverrideCursor();
    Messages::info(QStringLiteral("删除完成！"));
    accept();
}
