// The program's home folder: data/, report/, Layout/, skinfiles/, picture/, tmp/ live under it.
#pragma once
#include <QString>

namespace AppHome {

// STORLANE_HOME when set, else the folder of the running program.
QString dir();
// Tests and tools may point the home elsewhere for the rest of the run.
void setDir(const QString &path);
// dir() + "/" + relative; the folder part is not created.
QString path(const QString &relative);
// Creates a sub folder of the home when missing and returns its path.
QString ensureFolder(const QString &relative);

} // namespace AppHome
