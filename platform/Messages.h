// The one message service: every box the programs show goes through here, so tests can answer it.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Messages {

enum class Kind { Information, Question, Warning, Error };

// The answer of a question box: Yes, No or Cancel (QMessageBox::StandardButton values).
enum Answer { Ok = 0x400, Yes = 0x4000, No = 0x10000, Cancel = 0x400000 };

struct Shown {
    Kind kind;
    QString title;
    QString text;
};

// Information box, title "系统提示".
void info(const QString &text, const QString &title = QStringLiteral("系统提示"));
// Warning box, title "系统提示".
void warn(const QString &text, const QString &title = QStringLiteral("系统提示"));
// Error box, title "系统提示".
void error(const QString &text, const QString &title = QStringLiteral("系统提示"));
// Yes/No question, title "信息提醒"; true for yes.
bool ask(const QString &text, const QString &title = QStringLiteral("信息提醒"));
// Yes/No/Cancel question, title "信息提醒".
Answer askYesNoCancel(const QString &text, const QString &title = QStringLiteral("信息提醒"));

// Tests replace the boxes: the responder gets every box and returns the answer
// (ignored for information boxes). Null restores the real boxes.
using Responder = std::function<Answer(const Shown &)>;
void setResponder(Responder responder);
// What was shown since the last clear (kept also when no responder is set).
const QList<Shown> &history();
void clearHistory();
QString lastText();

} // namespace Messages
