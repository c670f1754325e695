// Acting on the next modal dialog of a type from a test, while its own event loop runs.
#pragma once

#include "UiDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Runs the action on the next modal dialog of type W as soon as it is shown (the dialog's own
// event loop is running then). Gives up after twenty seconds so a missing dialog fails the test.
template <class W>
void whenShown(std::function<void(W *)> action)
{
    auto *timer = new QTimer;
    ui::keepWatch(timer);
    timer->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, clock] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()); w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(w);
        } else if (clock->elapsed() > 20000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "dialog not shown: " << W::staticMetaObject.className();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start();
}
