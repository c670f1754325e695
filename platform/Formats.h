// Process-wide date and time formats: every date the programs show or store as text uses them.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace Formats {

// Start as the system's own; the loading window forces "yyyy-MM-dd" and "HH:mm:ss".
QString &ShortDateFormat();
QString &LongDateFormat();
QString &ShortTimeFormat();
QString &LongTimeFormat();
QChar &DateSeparator();
QChar &TimeSeparator();

// Sets the formats the programs rely on, unless the current ones already print a
// moment as "yyyy-MM-dd HH:mm:ss". Returns true when they were changed.
bool forceStandardFormats(const QDateTime &now = QDateTime::currentDateTime());

QString DateToStr(const QDate &d);
QString TimeToStr(const QTime &t);
QString DateTimeToStr(const QDateTime &dt);

} // namespace Formats
