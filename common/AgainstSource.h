// A document against a source: lines taken from the outstanding lines of audited source
// documents (goods receipts against purchases, goods issues against sales). One description
// per member says its tables, its direction in physical stock, its texts and how what will
// never be taken is written off; keying by barcode, saving, auditing against the source
// lines, cancelling with its two refusals and the write-off are written once here. Every
// change of several statements is one transaction.
#pragma once
#include "common/OutstandingLines.h"
#include "database/Database.h"

#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

// The write-off's posting: the return's number and the source document's.
using WriteOffPosting = void (*)(Database &db, const QString &returnNo, const QString &sourceNo);
// An audited source document with its warehouse and handler, none when it is not one.
using SourceHead = std::optional<Row> (*)(Database &db, const QString &sourceNo);

// What a member shows the operator. Each text stands whole where its member is described.
struct AgainstSourceTexts {
    QString barcodeNotFound; // no outstanding line carries the barcode
    QString barcodeNoStock;  // the warehouse holds less than one piece ("": not tested)
    QString auditOnSaveAsk;  // the save question when saving audits
    QString pendingSaveAsk;  // the save question when the document stays pending
    QString pendingLog;      // "增加未审核入库单" + number + "，共" + n + "种商品"
    QString overSource;      // "采购进货单【" + source number + "】的商品【" + goods + overRest
    QString overRest;        // "】\r\n\r\n已经完成入库…请检查！"
    QString notFound;        // "找不到商品入库单 " + number
    QString auditLog;        // "审核入库单" + number + "，共" + n + "种商品"
    QString tiedDocument;    // "入库单：" + number + tiedReturn + return number + tiedRest
    QString tiedReturn;      // "，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单："
    QString tiedRest;        // "，\r\n\r\n然后才能取消审核该入库单！"
    QString cancelLog;       // "取消审核商品入库单：" + number
    QString writeOffLog;     // source caption of the write-off's log ("": no log)
};

struct AgainstSourceKind {
    const OutstandingSource *lines = nullptr; // the source lines and the receiving lines' columns
    const DocumentKind *source = nullptr;     // the source documents' kind: its line prefix, partner, rights
    const DocumentKind *writeOff = nullptr;   // the audited return that books what never comes
    QString partnerColumn;                    // the receiving header's partner ("ghs_sn"; kept empty for "kh_sn")
    int stockSign = 1;                        // +1: the audit brings goods into physical stock, -1 takes them out
    // The over test of the audit reads only pending headers, so that auditing an audited
    // document again just drops its duplicate pending headers; else every header counts.
    bool overTestPendingOnly = false;
    bool writeOffCosts = false;     // the return's lines keep the retail price and the cost
    bool writeOffToEight = false;   // without total decimals the return's amounts keep 8 places
    SourceHead head = nullptr;      // the source header the write-off's return is made from
    WriteOffPosting post = nullptr; // the return's posting into the books
    AgainstSourceTexts texts;

    const DocumentKind &target() const { return *lines->target; }
};

namespace againstsource {

struct BarcodeResult {
    QString number;  // the number the line went under ("" when nothing was added)
    QString refusal; // the message when nothing was added
    QString shown;   // the text the barcode box keeps (the part before "，")
};
// Adds the oldest outstanding source line of the warehouse whose goods carries the barcode
// as a line of one piece (renewing a number that another operator holds).
BarcodeResult addLineByBarcode(Database &db, const AgainstSourceKind &k, const QString &typed, const QString &number,
                               const QString &date, const QString &warehouseSn, const QString &operatorName);

struct Header {
    QString billNo;
    QString warehouseSn;
    QString partnerSn;
    QString handlerSn;
    QString date; // "yyyy-MM-dd"
    QString note;
};
// The refusal before saving ("" when it may be saved).
QString saveRefusal(Database &db, const AgainstSourceKind &k, const Header &h, const QString &operatorName);
QString saveQuestion(const AgainstSourceKind &k, bool auditOnSave);
// Writes the pending header (and the log), or with `auditOnSave` audits it at once: the
// audit's refusal ("" when none); the document then stays pending.
QString save(Database &db, const AgainstSourceKind &k, const Header &h, bool auditOnSave);
// The header's total quantity after its lines changed.
void retotal(Database &db, const AgainstSourceKind &k, const QString &number);

// Audits a document in one transaction that reads the source lines and its state again:
// "" when audited (or already audited: then only duplicate pending headers go), else the
// over refusal and nothing changes.
QString audit(Database &db, const AgainstSourceKind &k, const QString &number);
// Why the audit may not be cancelled ("" when it may): its auditor's rule, then a
// write-off return tied to one of its source lines.
QString cancelRefusal(Database &db, const AgainstSourceKind &k, const QString &number, const QString &checker);
// Takes an audited document back into pending in one transaction.
void cancelAudit(Database &db, const AgainstSourceKind &k, const QString &number);
struct CancelAll {
    int listed = 0, cancelled = 0;
};
// Cancels every listed document that no rule refuses, silently skipping the others.
CancelAll cancelAudits(Database &db, const AgainstSourceKind &k,
                       const QVector<QPair<QString, QString>> &numberAndChecker);
QString cancelAllMessage(const CancelAll &r);

// The query of audited documents: a date range, one warehouse, a key on the documents and
// one on the goods (summary and details).
struct QueryFilter {
    QString from, to;
    QString warehouseSn; // "-1": every warehouse
    QString key;         // the member's key on the documents
    QString goodsKey;    // goods code, name or pinyin code
};

// The goods key of the query's summary and details on the goods "g" ("" when none).
QString goodsKeyCondition(const QueryFilter &f, Params &params);
// The printed lines of a document (one value: the number): lines with their goods and the
// prices of their source line; a line whose source line is gone is left out.
QString printLinesSql(const AgainstSourceKind &k);
// A stored document's header with its warehouse and handler names.
std::optional<Row> storedDocument(Database &db, const AgainstSourceKind &k, const QString &number);

// Writes off every outstanding quantity of the source document and books it as an audited
// return (note "单据" + number + "取消出库"), in one transaction. The return's number, ""
// when nothing was outstanding.
QString writeOff(Database &db, const AgainstSourceKind &k, const QString &sourceNo);

} // namespace againstsource
