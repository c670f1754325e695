// Fixture of the checkout tests: a small shop's settings (two decimals, a point per 10 yuan,
// no negative stock, scans add lines), two goods with stock in the main warehouse and a member
// of a level at 0.9 with stored value.
#pragma once
#include "TestSupport.h"
#include "WhenShown.h"

#include "pos/PosSale.h"

class PosTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    double num(const QString &sql, const Params &params = {}) { return db().number(sql, params); }
    QString text(const QString &sql, const Params &params = {}) { return db().text(sql, params); }
    // A sale of the walk-in customer in the main warehouse under a fresh number.
    pos::Sale walkInSale();
    pos::Sale memberSale();
};
