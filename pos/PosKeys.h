// Hot keys of the checkout: the functions and their virtual key codes in jxc_gnb.gn_jz, the
// names the hot-key panel shows, and the one table that maps a pressed Qt key to the stored
// code (keypad keys apart from main keys; Shift, Ctrl and Alt are not looked at).
#pragma once
#include <QString>
#include <QStringList>

class Database;
class QKeyEvent;

namespace pos {

// The key name of a stored code ("F5", "Page Down", "=", ...); "" for any other code.
QString KeyCodeToName(int code);
// The stored code of a pressed key; 0 for a key without one.
int virtualKeyCode(int qtKey, bool keypad);
int virtualKeyCode(const QKeyEvent *event);

// The function names of the checkout in the order the window dispatches them.
const QStringList &hotKeyFunctions();
// The first gn_jz of the function, 0 without a row or with an empty code.
int getKeyValue(Database &db, const QString &function);
// The key name of the function's code; "" without a row.
QString GetPosKeyName(Database &db, const QString &function);

// Assigning a key to a function in the hot-key settings: stored at once, refused when
// another function (or the function itself) has it or it is F1, F5 or F12, ignored
// without a message for a key that cannot be a hot key (letters, digits ...).
struct KeyAssignment {
    enum Outcome { Stored, Refused, Ignored };
    Outcome outcome = Ignored;
    QString text; // the key name when stored, the refusal message when refused
};
KeyAssignment assignHotKey(Database &db, const QString &function, int code);

// The code of F5, which pays whatever key is assigned.
inline constexpr int kPayKeyCode = 116;

} // namespace pos
