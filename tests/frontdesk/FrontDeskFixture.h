// Fixture of the front-desk tests: settings of a small shop (two decimals, points per 10 yuan
// spent, no negative stock), a goods with stock in the main warehouse, a member of a level
// at 0.9 with stored value, and a helper that acts on the next modal dialog of a type.
#pragma once
#include "TestSupport.h"

#include <QApplication>
#include <QTimer>
#include <functional>

class FrontDeskTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void addGoods(const QString &sn, double price, double stock, const QString &name);
    void addMember(const QString &sn, const QString &card, double stored, const QString &password = {});
    double num(const QString &sql, const Params &params = {}) { return db().number(sql, params); }
    // Copies the shipped receipt templates into the test home.
    void installReceiptTemplates();
};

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
