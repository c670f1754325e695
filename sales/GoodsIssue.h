// Goods issue against sales without a window: the sale lines still to hand out, a line
// added by barcode, saving, auditing out of physical stock into the sale lines' issued
// quantities, cancelling the audit with its two refusals, closing the rest of a sale as an
// audited customer return, and the statements of the query tabs. Every change of several
// statements is one transaction.
#pragma once
#include "common/AgainstSource.h"
#include "database/Database.h"

#include <QString>
#include <QVector>
#include <optional>

// CK: sold goods leaving physical stock against the lines of audited sales.
const DocumentKind &GoodsIssueKind();

namespace sales {

// Sale lines (jxc_lsxsd / jxc_lsxssp) issued by goods issue lines (jxc_cksp), of every customer.
const OutstandingSource &SaleOutstanding();
// The issue as a document against sales: out of physical stock, the rest of a sale closed
// as an audited customer return.
const AgainstSourceKind &IssueAgainstSales();

// ---------------------------------------------------------------------------------------
// Keying and saving

// The issue's steps, each the family's own (common/AgainstSource.h) on IssueAgainstSales().
struct GoodsIssueHeader {
    QString billNo;
    QString warehouseSn;
    QString handlerSn;
    QString date; // "yyyy-MM-dd"
    QString note;
};
againstsource::BarcodeResult addIssueLineByBarcode(Database &db, const QString &typed, const QString &number,
                                                   const QString &date, const QString &warehouseSn,
                                                   const QString &operatorName);
QString saveGoodsIssue(Database &db, const GoodsIssueHeader &h, bool auditOnSave);
QString auditGoodsIssue(Database &db, const QString &number);
QString issueCancelRefusal(Database &db, const QString &number, const QString &checker);
void cancelGoodsIssueAudit(Database &db, const QString &number);

// The quick add's and whole-sale's stock refusals ("" when the stock suffices).
QString quickAddStockRefusal(Database &db, const QString &goodsSn, const QString &warehouseSn, double quantity);
// The first goods of the sale whose outstanding quantity exceeds its physical stock in the
// warehouse ("" when none; goods without a stock row there are not caught).
QString shortGoodsOfSale(Database &db, const QString &saleNo, const QString &warehouseSn);

// ---------------------------------------------------------------------------------------
// Sales awaiting issue

// Closes every outstanding quantity of the sale and books it as an audited customer return
// ("XT", "单据" + number + "取消出库"), in one transaction. The return's number, "" when
// nothing was outstanding.
QString writeOffSale(Database &db, const QString &saleNo);

struct AwaitingSalesFilter {
    QString from, to; // the last takes the whole day
    QString key;      // number, note, member name, pinyin code or code
};
QString awaitingSalesSql(const AwaitingSalesFilter &f, Params &params);
QString awaitingSaleLinesSql(const QString &saleNo, int qtyDecimals, Params &params);
std::optional<Row> awaitingSale(Database &db, const QString &saleNo);

// ---------------------------------------------------------------------------------------
// The query of audited issues

// The key: number.
using IssueQueryFilter = againstsource::QueryFilter;
QString issueDocumentsSql(const IssueQueryFilter &f, Params &params);
QString issueLinesSql(); // one value: the number
QString issueSummarySql(const IssueQueryFilter &f, Params &params);
QString issueSummaryLinesSql(const IssueQueryFilter &f, const QString &goodsSn, Params &params);
QString issueDetailsSql(const IssueQueryFilter &f, Params &params);

} // namespace sales
