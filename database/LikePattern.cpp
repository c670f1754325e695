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

QString AnyColumnContains(const QStringList &columns, const QString &text, QVariantList &params)
{
    if (text.isEmpty())
        return {};
    QStringList parts;
    for (const QString &c : columns) {
        parts << c + QStringLiteral(" like ? escape '\\'");
        params << LikeContains(text);
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}
