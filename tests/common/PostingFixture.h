// Fixture of the posting tests: a fresh database with fixed settings (two decimals for
// quantities, amounts and totals, moving average, no invoices), operator "admin", and
// helpers that add master records and write documents the way the windows save them.
#pragma once
#include "TestSupport.h"

#include <QString>
#include <optional>
#include <QVector>

struct PurchaseLine {
    QString goods;
    double qty = 0;
    double price = 0;               // jh_dj / th_dj, without tax
    std::optional<double> amount;   // jh_je = jh_zje (no tax); none: qty × price
    std::optional<double> received; // jh_rksl; none: the whole quantity
    QString sourceBill;             // return lines: gl_djh2, the receipt returned
    qint64 sourceLineId = 0;        // return lines: id2, the receipt line returned
};

struct PurchaseHead {
    QString supplier = QStringLiteral("100001");
    QString warehouse = QStringLiteral("100001");
    QString handler = QStringLiteral("100001");
    QString account = QStringLiteral("现金");
    double paid = -1;   // -1: the amount due
    double due = -1;    // -1: the sum of the lines
    int settleMode = 1; // 0 "按实付款结算", 1 "余款记入应付帐"
    double invoiced = 0;
    QString note;
};

class PostingTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Master records (codes are the caller's; names default to the code).
    void addGoods(const QString &sn, double averagePrice = 0, const QString &name = {});
    void addWarehouse(const QString &sn, const QString &name = {});
    void addSupplier(const QString &sn, const QString &name = {});
    void addMember(const QString &sn, const QString &name = {});
    void addStaff(const QString &sn, const QString &name = {});

    // A saved purchase receipt or return (state 1, as the window leaves it before posting).
    // Returns are given with positive quantities and amounts; the header is stored negative.
    void writePurchaseReceipt(const QString &billNo, const QString &date, const QVector<PurchaseLine> &lines,
                              const PurchaseHead &head = {});
    void writePurchaseReturn(const QString &billNo, const QString &date, const QVector<PurchaseLine> &lines,
                             const PurchaseHead &head = {});
    // Writes and posts in one transaction, as the purchase window's audit does.
    void receive(const QString &billNo, const QString &date, const QVector<PurchaseLine> &lines,
                 const PurchaseHead &head = {});
    void giveBack(const QString &billNo, const QString &date, const QVector<PurchaseLine> &lines,
                  const PurchaseHead &head = {});

    // A ledger row written directly (stock documents, sales) for the re-run tests.
    qint64 addLedgerRow(const QString &flag, const QString &billNo, const QString &date, const QString &goods,
                        double qty, double price, double amount, const QString &warehouse = QStringLiteral("100001"));

    // The goods' ledger in the warehouse in (date, id) order.
    Rows ledger(const QString &goods, const QString &warehouse = QStringLiteral("100001"));
    // Its stock row (kc_sl, kc_zsl, kc_cbj, ...); empty when there is none.
    std::optional<Row> stockRow(const QString &goods, const QString &warehouse = QStringLiteral("100001"));
    double goodsValue(const QString &goods, const QString &column);
};
