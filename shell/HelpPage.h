// Help pages (readme.htm and its siblings in the home folder) in a text browser window.
#pragma once
#include <QString>

class QTextBrowser;
class QWidget;

// Shows the page, a plain file name such as "readme.htm", in its own window (kept and
// raised again on the next call). Returns the browser, nullptr for a name that is not a
// plain file name.
QTextBrowser *ShowHelpPage(const QString &fileName, QWidget *parent = nullptr);
