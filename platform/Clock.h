// The one calendar of the windows: today's date, which a test may fix to a chosen day.
#pragma once
#include <QDate>

namespace Clock {

// Today by the local clock, or the day a test fixed.
QDate today();
// Fixes today for the rest of the run (tests); an invalid date returns to the local clock.
void setToday(const QDate &day);

} // namespace Clock
