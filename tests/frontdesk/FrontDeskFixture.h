// Fixture of the front-desk tests: settings of a small shop (two decimals, points per 10 yuan
// spent, no negative stock), a goods with stock in the main warehouse, a member of a level
// at 0.9 with stored value, and a helper that acts on the next modal dialog of a type.
#pragma once
#include "TestSupport.h"
#include "WhenShown.h"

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
