// Like patterns of searches.
#include "database/LikePattern.h"

QString LikeContains(const QString &text)
{
    QString e = text;
    e.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    e.replace(QLatin1String("%"), QLatin1String("\\%"));
    e.replace(QLatin1String("_"), QLatin1String("\\_"));
    return QLatin1Char('%') + e + QLatin1Char('%');
}
