// The mark of this place's sign-in: the unsaved lines and picked rows keyed here carry it, so
// that one operator signed in at two places keys two documents, never one shared.
#pragma once
#include <QString>

// The mark of this place (made at the first call, one per program run).
const QString &SessionMark();
// Acts as another place from now on (tests: a second sign-in of the same operator).
void StartSessionMark(const QString &mark);
// The mark of a saved document's lines: no place's, so they are nobody's unsaved lines and
// no later save or renumbering moves them.
inline const QString SavedLinesMark = QStringLiteral("-");
