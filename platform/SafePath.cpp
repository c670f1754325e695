// Confines data-made file names to their folder.
#include "platform/SafePath.h"

namespace SafePath {

// Accepts or refuses a name as a single path component, and child joins only accepted names to the
// folder.
bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    return true;
}

// A bad name is refused, not repaired; the folder itself is taken as given.
std::optional<QString> child(const QString &folder, const QString &name)
{
    if (!isSafeName(name))
        return std::nullopt;
    return folder + QLatin1Char('/') + name;
}

} // namespace SafePath
