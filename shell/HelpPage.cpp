// Help page window.
#include "shell/HelpPage.h"

#include "platform/AppHome.h"
#include "platform/SafePath.h"
#include "platform/SystemShell.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Shows a help file from the home folder in a text browser, with one window per file name. The
// name is first resolved to a path inside the home folder, then the window is found or built, and
// the page is loaded again on each call, so a reopened window starts from its own page and not
// from the last link followed.
QTextBrowser *ShowHelpPage(const QString &fileName, QWidget *parent)
{
    const auto path = SafePath::child(AppHome::dir(), fileName);
    if (!path)
        return nullptr;
    // The windows delete themselves on close, which nulls their QPointer here, so the next call
    // for that name builds a new one.
    static QHash<QString, QPointer<QDialog>> windows;
    QPointer<QDialog> &window = windows[fileName];
    if (!window) {
        window = new QDialog(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("F_Help"));
        window->resize(900, 640);
        auto *browser = new QTextBrowser(window);
        browser->setObjectName(QStringLiteral("helpBrowser"));
        // Links to web pages go to the desktop's browser; local links stay here.
        browser->setOpenLinks(false);
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser](const QUrl &url) {
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
                || url.scheme() == QLatin1String("mailto"))
                SystemShell::open(url.toString());
            else
                browser->setSource(url);
        });
        auto *lay = new QVBoxLayout(window);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(browser);
    }
    // Found by object name, because the window may come from an earlier call; the name must match
    // the one set at creation.
    auto *browser = window->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
    browser->setSearchPaths({AppHome::dir()});
    if (QFileInfo::exists(*path)) {
        browser->setSource(QUrl::fromLocalFile(*path));
    } else {
        // A page the home lacks says so, and where it was looked for, instead of a blank window.
        browser->setSource(QUrl());
        // The two-argument arg() fills both places in one pass, so a "%2" inside the file name is
        // not replaced by the path.
        browser->setHtml(QStringLiteral("<h3>没有找到帮助文件 %1</h3><p>查找位置：%2</p>")
                             .arg(fileName.toHtmlEscaped(), QDir::toNativeSeparators(*path).toHtmlEscaped()));
    }
    window->setWindowTitle(browser->documentTitle().isEmpty() ? fileName : browser->documentTitle());
    window->show();
    window->raise();
    window->activateWindow();
    return browser;
}
