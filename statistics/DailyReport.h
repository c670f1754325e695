// The figures of one period that the daily report mail carries as workbooks: the goods and
// category sales summaries, the salesperson commission, the sales and returns documents
// and the purchase receipts by day. Plain data functions; every period includes the whole
// of its last day.
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace dailyreport {

// One sheet as its grid shows it: the visible columns with their captions, in order.
struct Sheet {
    QString fileName; // after the account set's name, e.g. "商品销售汇总表.xlsx"
    QStringList fields;
    QStringList captions;
    Rows rows;
    // The rows as cells, numbers as numbers.
    QVector<QVariantList> cells() const;
};

struct Period {
    QString from; // "yyyy-MM-dd"
    QString to;   // "yyyy-MM-dd 23:59:59"
    static Period ofDay(const QDate &day);
};

// Sales and sales returns of the stock ledger, one row per goods code (lrl = lr × 100 / je,
// two decimals; 0 when je is 0).
Sheet goodsSales(Database &db, const Period &p);
// The same per goods category.
Sheet categorySales(Database &db, const Period &p);
// The salesperson commission rows, computed into the operator's rows of jxc_jxchz.
Sheet salespersonCommission(Database &db, const Period &p, const QString &operatorName);
// Audited sales slips and customer returns, one row per document.
Sheet salesDocuments(Database &db, const Period &p);
// Purchase receipts and returns of the stock ledger per supplier, goods and date.
Sheet receiptsDaily(Database &db, const Period &p);

} // namespace dailyreport
