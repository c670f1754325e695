// Registry of the controls pickers write into.
#include "frame/CallerTargets.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace CallerTargets {
namespace {
// The map is created on first use, so a window may register at any point of the program's start.
QHash<QString, QPointer<QWidget>> &targets()
{
    // A QPointer turns null when its widget is deleted, so a forgotten entry yields nullptr
    // instead of a dangling pointer.
    static QHash<QString, QPointer<QWidget>> map;
    return map;
}
QString keyOf(const QString &callerFlag, const QString &kind) { return callerFlag + QLatin1Char('/') + kind; }
} // namespace

void registerTarget(const QString &callerFlag, const QString &kind, QWidget *control)
{
    // A second registration under the same caller code and kind replaces the first.
    targets().insert(keyOf(callerFlag, kind), control);
}

void unregisterTarget(const QString &callerFlag, const QString &kind) { targets().remove(keyOf(callerFlag, kind)); }

QWidget *target(const QString &callerFlag, const QString &kind)
{
    if (callerFlag.isEmpty())
        return nullptr;
    return targets().value(keyOf(callerFlag, kind)).data();
}

QComboBox *comboTarget(const QString &callerFlag, const QString &kind)
{
    // The cast gives nullptr both for a missing control and for one that is no combo.
    return qobject_cast<QComboBox *>(target(callerFlag, kind));
}

void setControlText(QWidget *control, const QString &text)
{
    // A null control or one of another type matches no branch and is left alone.
    if (auto *e = qobject_cast<QLineEdit *>(control))
        e->setText(text);
    else if (auto *t = qobject_cast<QTextEdit *>(control))
        t->setPlainText(text);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(control))
        p->setPlainText(text);
    else if (auto *c = qobject_cast<QComboBox *>(control)) {
        // A fixed list can only select an existing entry: text it lacks gives index -1, which
        // clears the selection.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    }
}

} // namespace CallerTargets
