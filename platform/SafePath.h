// File paths made from data (a goods code, a member code, a template name) stay in their folder.
#pragma once
#include <QString>
#include <optional>

namespace SafePath {

// True when name can stand as one file name inside a folder: not empty, no "/",
// "\\" or NUL, and not "." or "..".
bool isSafeName(const QString &name);

// folder + "/" + name when name is safe, otherwise nothing.
std::optional<QString> child(const QString &folder, const QString &name);

} // namespace SafePath
