// Message boxes of the programs, answerable by tests.
#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace Messages {
namespace {
Responder g_responder;
QList<Shown> g_history;

// The box functions below all end here. The box is recorded first; then the responder, the fixed
// answer for a program without widgets, or the real box gives the answer, in that order.
Answer show(Kind kind, const QString &title, const QString &text, QMessageBox::StandardButtons buttons)
{
    // Recorded before anyone answers, so a responder that reads history() or lastText() already
    // finds the box it is asked about.
    g_history.append({kind, title, text});
    if (g_responder)
        return g_responder(g_history.last());
    // The cast also gives null for a plain QCoreApplication, under which no widget may be created.
    // A question then counts as refused, so ask() returns false and nothing waits for a click.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return kind == Kind::Question ? No : Ok;
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case Kind::Information:
        icon = QMessageBox::Information;
        break;
    case Kind::Question:
        icon = QMessageBox::Question;
        break;
    case Kind::Warning:
        icon = QMessageBox::Warning;
        break;
    case Kind::Error:
        icon = QMessageBox::Critical;
        break;
    }
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    if (buttons & QMessageBox::Yes) {
        box.setButtonText(QMessageBox::Yes, QStringLiteral("是(&Y)"));
        box.setDefaultButton(QMessageBox::Yes);
    }
    if (buttons & QMessageBox::No)
        box.setButtonText(QMessageBox::No, QStringLiteral("否(&N)"));
    if (buttons & QMessageBox::Cancel)
        box.setButtonText(QMessageBox::Cancel, QStringLiteral("取消"));
    if (buttons & QMessageBox::Ok)
        box.setButtonText(QMessageBox::Ok, QStringLiteral("确定"));
    // The cast holds because the Answer values equal the button values, such as 0x4000 for Yes;
    // keep the two in step.
    return static_cast<Answer>(box.exec());
}
} // namespace

void info(const QString &text, const QString &title) { show(Kind::Information, title, text, QMessageBox::Ok); }
void warn(const QString &text, const QString &title) { show(Kind::Warning, title, text, QMessageBox::Ok); }
void error(const QString &text, const QString &title) { show(Kind::Error, title, text, QMessageBox::Ok); }

bool ask(const QString &text, const QString &title)
{
    return show(Kind::Question, title, text, QMessageBox::Yes | QMessageBox::No) == Yes;
}

Answer askYesNoCancel(const QString &text, const QString &title)
{
    return show(Kind::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void setResponder(Responder responder) { g_responder = std::move(responder); }
const QList<Shown> &history() { return g_history; }
void clearHistory() { g_history.clear(); }
// last() must not be called on an empty list, hence the test.
QString lastText() { return g_history.isEmpty() ? QString() : g_history.last().text; }

} // namespace Messages
