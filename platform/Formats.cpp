// Date and time formats of the process.
#include "platform/Formats.h"

#include <QLocale>

namespace Formats {

// Holds the process-wide formats as function-local statics handed out by reference, so assigning
// through an accessor changes what later conversions print. The four format strings start from the
// system locale at first use. DateTimeToStr() joins the short date and the long time, and
// forceStandardFormats() uses it to test the current state.
QString &ShortDateFormat()
{
    static QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
    return f;
}
QString &LongDateFormat()
{
    static QString f = QLocale::system().dateFormat(QLocale::LongFormat);
    return f;
}
QString &ShortTimeFormat()
{
    static QString f = QLocale::system().timeFormat(QLocale::ShortFormat);
    return f;
}
QString &LongTimeFormat()
{
    static QString f = QLocale::system().timeFormat(QLocale::LongFormat);
    return f;
}
QChar &DateSeparator()
{
    static QChar c = QLatin1Char('/');
    return c;
}
QChar &TimeSeparator()
{
    static QChar c = QLatin1Char(':');
    return c;
}

bool forceStandardFormats(const QDateTime &now)
{
    // Compares printed text, not format strings, so only the short date and long time decide; on a
    // match the other four values stay untouched.
    const QString current = DateTimeToStr(now);
    const QString wanted = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (current == wanted)
        return false;
    ShortDateFormat() = QStringLiteral("yyyy-MM-dd");
    LongDateFormat() = QStringLiteral("yyyy-MM-dd");
    ShortTimeFormat() = QStringLiteral("HH:mm:ss");
    LongTimeFormat() = QStringLiteral("HH:mm:ss");
    DateSeparator() = QLatin1Char('-');
    TimeSeparator() = QLatin1Char(':');
    return true;
}

QString DateToStr(const QDate &d) { return d.toString(ShortDateFormat()); }
QString TimeToStr(const QTime &t) { return t.toString(LongTimeFormat()); }
QString DateTimeToStr(const QDateTime &dt)
{
    return dt.date().toString(ShortDateFormat()) + QLatin1Char(' ') + dt.time().toString(LongTimeFormat());
}

} // namespace Formats
