// Acting on the next modal dialog of a type from a test, while its own event loop runs.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Runs the action on the next modal dialog of type W as soon as it is shown (the dialog's own
// event loop is running then). Gives up after a few seconds so a missing dialog fails the test.
template <class W>
void whenShown(std::function<void(W *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, tries] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()); w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(w);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "dialog not shown: " << W::staticMetaObject.className();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start();
}
