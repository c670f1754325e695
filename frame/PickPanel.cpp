// Pick panel beside a text box.
#include "frame/PickPanel.h"

#include "frame/ListWindow.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QKeyEvent>
#include <QLineEdit>

// Places a pick list under a text box and shows it as the operator types. attach must come first:
// it stores the box and installs this panel as event filter on the box and on the parent window.
// Keys released in the box lead to place and then to the derived class's showFiltered; keys that
// reach the window while the panel is shown confirm or hide it.
PickPanel::PickPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
}

void PickPanel::showListFiltered(ListGrid *grid, const QStringList &fields, const QString &typed)
{
    const QString key = typed.trimmed();
    if (key.isEmpty())
        grid->clearFilter();
    else
        grid->setFilter(ListKit::fieldsContain(fields, key));
    showWithFirstRow(grid);
}

void PickPanel::showWithFirstRow(ListGrid *grid)
{
    // A current row is kept; without one the first visible row is selected, so F5 or Enter has
    // something to confirm.
    if (grid->visibleRowCount() > 0 && grid->view()->currentIndex().row() < 0)
        grid->selectRow(0);
    show();
    raise();
}

QHBoxLayout *PickPanel::confirmButtons()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const auto &[caption, action] : {std::pair<QString, std::function<void()>>{QStringLiteral("确定(F5)"),
                                                                                      [this] { confirm(); }},
                                          {QStringLiteral("退出(Esc)"), [this] { hide(); }}}) {
        auto *b = new QPushButton(caption, this);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    }
    return buttons;
}

void PickPanel::attach(QLineEdit *box, QAbstractButton *openButton)
{
    m_box = box;
    box->installEventFilter(this);
    parentWidget()->installEventFilter(this);
    connect(openButton, &QAbstractButton::clicked, this, [this] {
        place();
        showFiltered({});
    });
}

void PickPanel::place()
{
    QWidget *window = parentWidget();
    const QPoint at = m_box->mapTo(window, QPoint(0, m_box->height()));
    // In a window 800 wide with the box at x 200, the width is min(720, 590) = 590, which leaves
    // 10 free at the right edge.
    setGeometry(at.x(), at.y() + 2, std::min(720, window->width() - at.x() - 10), 300);
}

bool PickPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && (event->type() == QEvent::KeyRelease || event->type() == QEvent::InputMethod)) {
        const auto *key = event->type() == QEvent::KeyRelease ? static_cast<QKeyEvent *>(event) : nullptr;
        // Enter, Esc, F5 and F2 are commands, not text. Acting on their release would open the
        // panel again right after the same key's press had closed it.
        if (!key || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape &&
                     key->key() != Qt::Key_F5 && key->key() != Qt::Key_F2)) {
            // The filter sees the event before the box does, so the text of an input method's
            // commit is not in the box yet; the queued call reads it afterwards.
            QMetaObject::invokeMethod(this, [this] {
                place();
                showFiltered(m_box->text());
            }, Qt::QueuedConnection);
        }
    } else if (m_box && watched == parentWidget() && !isHidden()) {
        if (event->type() == QEvent::Resize) {
            place();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_F5 || key == Qt::Key_Return || key == Qt::Key_Enter) {
                confirm();
                return true;
            }
            if (key == Qt::Key_Escape) {
                hide();
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}
