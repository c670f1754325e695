// The buttons of the stock dialogs: one with its function key, and a right-aligned row.
#pragma once
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace stock {

inline QPushButton *keyButton(QWidget *parent, const QString &text, QKeySequence key)
{
    auto *b = new QPushButton(text, parent);
    auto *shortcut = new QShortcut(key, parent);
    QObject::connect(shortcut, &QShortcut::activated, b, &QPushButton::click);
    return b;
}

inline QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace stock
