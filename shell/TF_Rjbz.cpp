// The help hub.
#include "shell/TF_Rjbz.h"

#include "database/EditionParams.h"
#include "platform/AppHome.h"
#include "platform/SystemShell.h"
#include "shell/FreedWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Shows the local help page in a text browser, with a row of buttons that lead to the support page
// and to other windows opened by name. FormActivate loads the page on activation, and the link
// slot set up here decides where each clicked link goes.
TF_Rjbz::TF_Rjbz(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Rjbz"));
    setWindowTitle(QStringLiteral("软件帮助"));
    pages = new QTabWidget(this);
    web = new QTextBrowser(pages);
    // Web pages go to the desktop's browser; the help's own pages stay here.
    web->setOpenLinks(false);
    // With setOpenLinks off the browser only emits anchorClicked, so this slot has to load the
    // help's own pages itself. An https link goes to SystemShell, while a file link falls to
    // setSource; without that branch, links between help pages would do nothing.
    connect(web, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
            || url.scheme() == QLatin1String("mailto"))
            SystemShell::open(url.toString());
        else
            web->setSource(url);
    });
    pages->addTab(web, QStringLiteral("在线帮助"));
    btnJszc = makeButton(QStringLiteral("技术支持"), [this] { btnJszcClick(); });
    btnGuide = makeButton(QStringLiteral("使用向导"), [this] { openFreedWindow(QStringLiteral("Guide"), this); });
    btnMryt = makeButton(QStringLiteral("每日一贴"), [this] { openFreedWindow(QStringLiteral("Mryt"), this); });
    btnAbout = makeButton(QStringLiteral("关于软件"), [this] { openFreedWindow(QStringLiteral("About"), this); });
    btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); });
    auto *foot = new QHBoxLayout;
    for (QPushButton *b : {btnJszc, btnGuide, btnMryt, btnAbout})
        foot->addWidget(b);
    foot->addStretch();
    foot->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(pages, 1);
    lay->addLayout(foot);
    resize(860, 600);
}

void TF_Rjbz::FormActivate()
{
    applyFontSize();
    pages->setCurrentIndex(0);
    const QString page = AppHome::path(QStringLiteral("readme.htm"));
    // Set before the page loads, so that relative names in it can be looked up in the program's
    // folder.
    web->setSearchPaths({AppHome::dir()});
    if (QFileInfo::exists(page))
        web->setSource(QUrl::fromLocalFile(page));
    else
        web->setPlainText(QStringLiteral("没有找到帮助文件 readme.htm。\n查找位置：") + QDir::toNativeSeparators(page));
}

void TF_Rjbz::btnJszcClick() { SystemShell::open(EditionWebAddress); }
