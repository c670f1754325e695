// Table and column names that are put into SQL text.
#include "database/SqlName.h"

#include <stdexcept>

QString SqlName(const QString &name)
{
    bool ok = !name.isEmpty();
    for (const QChar c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'))))
            ok = false;
    if (!ok)
        throw std::invalid_argument(("invalid table or column name: " + name).toStdString());
    return name;
}
