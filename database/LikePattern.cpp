// Like patterns of searches.
#include "database/LikePattern.h"

#include "database/Database.h"

namespace {
QString escaped(const QString &text)
{
    QString e = text;
    // The backslash goes first: were it doubled last, "50%" would become "50\\%", a literal
    // backslash and then a live wildcard.
    e.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    e.replace(QLatin1String("%"), QLatin1String("\\%"));
    e.replace(QLatin1String("_"), QLatin1String("\\_"));
    return e;
}
} // namespace

QString LikeContains(const QString &text) { return QLatin1Char('%') + escaped(text) + QLatin1Char('%'); }

QString LikeStartsWith(const QString &text) { return escaped(text) + QLatin1Char('%'); }

QString AnyColumnContains(const QStringList &columns, const QString &text, QVariantList &params)
{
    if (text.isEmpty())
        return {};
    QStringList parts;
    for (const QString &c : columns) {
        // Each column adds one placeholder and one value, so the clause must stand in the
        // statement after the placeholders of values already in params.
        parts << c + QStringLiteral(" like ? escape '\\'");
        params << LikeContains(text);
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString DigitsOnly(const Database &db, const QString &column)
{
    if (db.engine() == DatabaseEngine::Postgres)
        return QLatin1Char('(') + column + QStringLiteral(" ~ '^[0-9]+$')");
    // The glob finds any character that is not a digit, so "12a" fails; an empty text has none,
    // hence its own test.
    return QLatin1Char('(') + column + QStringLiteral(" <> '' and ") + column + QStringLiteral(" not glob '*[^0-9]*')");
}
