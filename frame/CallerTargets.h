// Where a picker writes its answer. A document or goods window registers its controls
// under its caller code (the value it puts in CallerFlag) and the kind of control; the
// picker, confirmed, looks up CallerFlag and writes into the control found there.
// Windows above this library register themselves, so no picker includes their headers.
#pragma once
#include <QString>

class QComboBox;
class QWidget;

namespace CallerTargets {

// kind: "comUser" (handler combo), "tnote" (note box or combo), "ComDw", "comGgxh",
// "comColor" (goods unit, size and colour combos), "comType" (partner type list).
void registerTarget(const QString &callerFlag, const QString &kind, QWidget *control);
void unregisterTarget(const QString &callerFlag, const QString &kind);
// The control registered for the caller code, or nullptr (the control may have been deleted).
QWidget *target(const QString &callerFlag, const QString &kind);
QComboBox *comboTarget(const QString &callerFlag, const QString &kind);
// Sets the text of a line edit, text edit or (editable or not) combo.
void setControlText(QWidget *control, const QString &text);

} // namespace CallerTargets
