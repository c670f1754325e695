// Sale and return documents written the way the sale windows save them, for the posting
// and cancellation tests.
#pragma once
#include "PostingFixture.h"

#include <QString>
#include <QVector>

struct SaleDocLine {
    QString goods;
    double qty = 0;
    double price = 0;   // ls_dj / th_dj (no tax, rate 1)
    double cost = 0;    // ls_cbj / th_cbj
    double issued = -1; // ls_cksl; -1: the whole quantity
    double amount = -1; // ls_zje = ls_je; -1: qty × price
    QString gift;       // t_zp
};

struct SaleDocHead {
    QString member = QStringLiteral("100001");
    QString warehouse = QStringLiteral("100001");
    QString staff = QStringLiteral("100001");
    QString account = QStringLiteral("现金");
    double due = -1;        // -1: sum of the lines
    double paid = -1;       // -1: the due
    int settleMode = 1;     // 0 settle what is paid, 1 rest on account
    double storedValue = 0; // pos_czk (returns: negative when refunded to stored value)
    double invoiced = 0;
    QString note;
    QString checker = QStringLiteral("admin");
};

class SalePostingTest : public PostingTest {
protected:
    void SetUp() override;
    // Saved as audited (state 1), as the window leaves it before posting.
    void writeSale(const QString &billNo, const QString &date, const QVector<SaleDocLine> &lines,
                   const SaleDocHead &head = {});
    // Returns are given with positive quantities and amounts; the header is stored negative.
    void writeReturn(const QString &billNo, const QString &date, const QVector<SaleDocLine> &lines,
                     const SaleDocHead &head = {});
    // Write and post in one transaction, as the audit does.
    void sell(const QString &billNo, const QString &date, const QVector<SaleDocLine> &lines,
              const SaleDocHead &head = {});
    void takeBack(const QString &billNo, const QString &date, const QVector<SaleDocLine> &lines,
                  const SaleDocHead &head = {});
    double member(const QString &sn, const QString &column);
};
