// Watches an import window's progress bar through a run: the counts it was painted with, and
// the key an impatient operator presses on the window halfway (sent as the window system
// sends it, once the bar has shown a count between the first row and the last).
#pragma once
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>

class ProgressWatch : public QObject {
public:
    ProgressWatch(QProgressBar *bar, QWidget *window, int key = Qt::Key_Escape) : m_bar(bar), m_window(window), m_key(key)
    {
        qApp->installEventFilter(this);
    }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    struct Paint {
        int value, maximum;
        QString text;
    };
    QList<Paint> paints;
    bool keyPressed = false;

    // A paint that showed rows done between none and all, of `rows`, worded as counts.
    bool paintedHalfway(int rows) const
    {
        static const QRegularExpression counts(QStringLiteral("^已处理 \\d+ / \\d+ 行$"));
        for (const Paint &p : paints)
            if (p.maximum == rows && p.value > 0 && p.value < rows && counts.match(p.text).hasMatch())
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_bar && event->type() == QEvent::Paint) {
            paints << Paint{m_bar->value(), m_bar->maximum(), m_bar->text()};
            if (!keyPressed && m_bar->value() > 0 && m_bar->value() < m_bar->maximum()) {
                keyPressed = true;
                // Outside the paint: the run's next look at the window system delivers it.
                QPointer<QWidget> window = m_window;
                const int key = m_key;
                QMetaObject::invokeMethod(
                    qApp, [window, key] {
                        if (window)
                            QTest::keyClick(window, Qt::Key(key));
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QProgressBar *m_bar;
    QWidget *m_window;
    int m_key;
};
