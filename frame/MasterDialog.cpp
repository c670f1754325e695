// Shared behaviour of the master-data dialogs.
#include "frame/MasterDialog.h"

#include "common/SystemParams.h"
#include "platform/Icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>

MasterDialog::MasterDialog(QWidget *parent) : QDialog(parent) { setWindowFlag(Qt::WindowContextHelpButtonHint, false); }

// Binding a key again replaces its earlier action.
void MasterDialog::bindKey(int key, std::function<void()> action) { m_keys.insert(key, std::move(action)); }

// Bound keys come first, so a binding for Escape or Enter takes precedence over the handling
// below. Bindings fire only without modifiers; Ctrl+F5 does not run an action bound to F5.
void MasterDialog::keyPressEvent(QKeyEvent *event)
{
    const auto it = m_keys.constFind(event->key());
    if (it != m_keys.constEnd() && event->modifiers() == Qt::NoModifier) {
        it.value()();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (m_enterMovesFocus && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MasterDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps FormActivate to the times the program itself shows the dialog.
    if (!event->spontaneous())
        FormActivate();
}

void MasterDialog::applyFontSize()
{
    // A size of zero or less keeps the inherited font.
    if (UiFontSize > 0) {
        QFont f = font();
        f.setPointSize(UiFontSize);
        setFont(f);
    }
}

QPushButton *MasterDialog::makeButton(const QString &text, std::function<void()> action)
{
    auto *b = new QPushButton(text, this);
    b->setIcon(Icons::command(text));
    // Buttons in a QDialog are auto-default otherwise, and Enter in a field could press one
    // instead of moving the focus.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    return b;
}

// The button and F5 run the same action, which must not be empty. onClose may be empty; if given,
// it runs before the dialog is rejected.
QHBoxLayout *MasterDialog::mainAndExitButtons(const QString &mainText, std::function<void()> main,
                                              const QString &exitText, std::function<void()> onClose)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(makeButton(mainText, main));
    row->addWidget(makeButton(exitText, [this, onClose] {
        if (onClose)
            onClose();
        reject();
    }));
    // The move has to come after the button has taken its copy, or the button would be left with
    // an empty action.
    bindKey(Qt::Key_F5, std::move(main));
    return row;
}

QLabel *formLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QGridLayout *formGrid(const QVector<QPair<QString, QWidget *>> &rows, QWidget *parent)
{
    auto *form = new QGridLayout;
    for (int i = 0; i < rows.size(); ++i) {
        form->addWidget(formLabel(rows.at(i).first, parent), i, 0);
        form->addWidget(rows.at(i).second, i, 1);
    }
    return form;
}

QLineEdit *moneyBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    // The sign and decimal point count towards the ten characters, so "1234567.89" just fits.
    box->setMaxLength(10);
    box->setAlignment(Qt::AlignRight);
    auto *money = new QDoubleValidator(-999999999, 9999999999.0, 2, box);
    // Standard notation keeps out exponents such as "1e5".
    money->setNotation(QDoubleValidator::StandardNotation);
    box->setValidator(money);
    return box;
}

CurrencyEdit *formattedMoneyBox(QWidget *parent, int typed, double lowest)
{
    auto *box = new CurrencyEdit(parent);
    box->setDecimalPlaces(2);
    box->setTypedLength(typed);
    // With a lowest value of 0 the validator refuses a minus sign as it is typed.
    auto *money = new QDoubleValidator(lowest, 9999999999.0, 2, box);
    money->setNotation(QDoubleValidator::StandardNotation);
    box->setValidator(money);
    box->setDisplayFormat(BoxMoneyFormat());
    return box;
}

QTextEdit *noteBox(int maxLength, QWidget *parent)
{
    auto *box = new QTextEdit(parent);
    box->setAcceptRichText(false);
    box->setFixedHeight(60);
    QObject::connect(box, &QTextEdit::textChanged, box, [box, maxLength] {
        if (box->toPlainText().size() > maxLength) {
            // Setting the text fires textChanged again, but the shortened text passes the check,
            // so the nesting ends there. It also puts the cursor at the start, hence the move to
            // the end.
            box->setPlainText(box->toPlainText().left(maxLength));
            box->moveCursor(QTextCursor::End);
        }
    });
    return box;
}
