// The calendar the windows read today from.
#include "platform/Clock.h"

namespace {
QDate fixedDay;
}

namespace Clock {

QDate today() { return fixedDay.isValid() ? fixedDay : QDate::currentDate(); }

void setToday(const QDate &day) { fixedDay = day; }

} // namespace Clock
