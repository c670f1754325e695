// Shared behaviour of the master-data dialogs.
#include "frame/MasterDialog.h"

#include "common/SystemParams.h"
#include "platform/Icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

MasterDialog::MasterDialog(QWidget *parent) : QDialog(parent) { setWindowFlag(Qt::WindowContextHelpButtonHint, false); }

void MasterDialog::bindKey(int key, std::function<void()> action) { m_keys.insert(key, std::move(action)); }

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
    if (!event->spontaneous())
        FormActivate();
}

void MasterDialog::applyFontSize()
{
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
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    return b;
}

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
    bindKey(Qt::Key_F5, std::move(main));
    return row;
}

QLabel *formLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
