// The mark of this place's sign-in.
#include "common/SessionMark.h"

#include <QUuid>

namespace {
QString &mark()
{
    static QString m;
    return m;
}
} // namespace

const QString &SessionMark()
{
    if (mark().isEmpty())
        mark() = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return mark();
}

void StartSessionMark(const QString &m) { mark() = m; }
