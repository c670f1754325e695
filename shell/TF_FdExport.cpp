// The branch export window.
#include "shell/TF_FdExport.h"

#include "database/DataModule.h"
#include "platform/AppHome.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "shell/BranchExport.h"
#include "shell/Maintenance.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Takes a date range and a folder and has branch::exportBranchWorkbook write the branch data
// there. FormActivate looks up the first branch and enables the export only when one exists.
// btnOK2Click then runs the export in the window's own thread, with a callback that moves the
// progress bar, and closes the window only after success.
TF_FdExport::TF_FdExport(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_FdExport"));
    setWindowTitle(QStringLiteral("数据导出"));
    tdate1 = new QDateEdit(this);
    tdate2 = new QDateEdit(this);
    for (QDateEdit *d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    Ldcrq = new QLabel(this);
    tpath = new QLineEdit(this);
    btnLiulan = makeButton(QStringLiteral("浏览"), [this] { btnLiulanClick(); });
    progress = new QProgressBar(this);
    progress->setRange(0, 100);
    btnOK2 = makeButton(QStringLiteral("确定(F5)"), [this] { btnOK2Click(); });

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("导出时间："), this), 0, 0);
    auto *period = new QHBoxLayout;
    period->addWidget(tdate1);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(tdate2);
    period->addStretch();
    grid->addLayout(period, 0, 1, 1, 2);
    grid->addWidget(Ldcrq, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("导出路径："), this), 2, 0);
    grid->addWidget(tpath, 2, 1);
    grid->addWidget(btnLiulan, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("导出进度："), this), 3, 0);
    grid->addWidget(progress, 3, 1, 1, 2);
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(btnOK2);
    foot->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(foot);
    resize(520, 200);
    // The key does not go through the button, so its state is checked here. This keeps F5 from
    // exporting without a branch or starting a second export while btnOK2Click has the button
    // disabled.
    bindKey(Qt::Key_F5, [this] {
        if (btnOK2->isEnabled())
            btnOK2Click();
    });
}

void TF_FdExport::FormActivate()
{
    applyFontSize();
    const auto b = maintenance::firstBranch(MainDb());
    btnOK2->setEnabled(bool(b));
    btnLiulan->setEnabled(bool(b));
    // Both dates start at today, so the default period is a single day.
    const QDate today = Clock::today();
    tdate1->setDate(today);
    tdate2->setDate(today);
    tpath->setText(QDir::toNativeSeparators(AppHome::dir()));
    progress->setValue(0);
    // From here on b is dereferenced, so the method has to return when there is no branch. The
    // buttons were already disabled above.
    if (!b) {
        Ldcrq->clear();
        Messages::info(QStringLiteral("分店信息不存在，不能导出！"));
        return;
    }
    Ldcrq->setText(QStringLiteral("最后一次导出时间为：") + b->exportDate);
    // A branch with number 01 and name A gives the title "数据导出(分店编号:01分店名称:A)".
    setWindowTitle(QStringLiteral("数据导出(分店编号:") + b->sn + QStringLiteral("分店名称:") + b->name
                   + QStringLiteral(")"));
}

void TF_FdExport::btnLiulanClick()
{
    // The chooser opens at the folder now in the field; cancelling returns an empty string and
    // keeps that folder.
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择导出路径"), tpath->text());
    if (!folder.isEmpty())
        tpath->setText(QDir::toNativeSeparators(folder));
}

void TF_FdExport::btnOK2Click()
{
    const QString folder = tpath->text().trimmed();
    if (folder.isEmpty()) {
        Messages::info(QStringLiteral("导出路径不能为空，请重新输入！"));
        return;
    }
    progress->setValue(0);
    btnOK2->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The call blocks until the export ends, so the window is repainted only when the callback
    // processes events. User input is excluded there, which keeps clicks and keys from closing the
    // window or changing the fields halfway through.
    const auto result = branch::exportBranchWorkbook(MainDb(), folder, tdate1->date(), tdate2->date(), [this](int p) {
        progress->setValue(p);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The cursor and the button are restored before the result is examined, so the failure path
    // gets them back too. Override cursors are stacked, and each one set needs one restore.
    QApplication::restoreOverrideCursor();
    btnOK2->setEnabled(true);
    // After a failure the bar returns to 0 and the window stays open with its dates and folder,
    // ready for another try.
    if (!result.ok()) {
        progress->setValue(0);
        Messages::error(result.error);
        return;
    }
    Messages::info(QStringLiteral("备份完成！"));
    accept();
}
