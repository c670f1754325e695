// The invoice register jxc_fpdjb: per partner (fp_ghskh) and side (fp_type "ghs" or
// "kh") the running amount still to be invoiced, fp_ljje, over the counted rows
// (fp_check not 0). Rows set aside keep their fp_ljje and do not count.
#pragma once
#include <QString>

class Database;

// A register row as document posting writes it (counted, fp_flag 1; fp_ljje 0 as a first
// value until RecalcInvoiceBalances runs).
struct InvoiceRow {
    QString partnerSn;    // fp_ghskh
    QString type;         // fp_type: "ghs" or "kh"
    QString date;         // fp_rq
    QString billNo;       // gl_djh
    QString kindCode;     // fp_djlx: "CJ", "CT", "XS", "XT"
    QString kindText;     // fp_djtxt
    double due = 0;       // fp_yfje: to be invoiced
    double paid = 0;      // fp_sfje: shown only
    double invoiced = 0;  // fp_kpje
    QString invoiceNo;    // fp_no
    QString note;         // fp_note
    QString handlerSn;    // u_sn
    QString operatorName; // a_name; also fp_checker
};

// Appends the row (fp_check 1, fp_checker = operator, fp_chkrq = date) and returns its id.
qint64 AddInvoiceRow(Database &db, const InvoiceRow &row);

// fp_ljje of the last counted row of the partner and type dated on or before `date`
// (greatest fp_rq, then id); with an entry id other than 0 only rows with a smaller id
// count. Text form; "0" when there is none.
QString GetInvoiceBalanceBefore(Database &db, const QString &partnerSn, const QString &type, qint64 entryId,
                                const QString &date);
// Rewrites fp_ljje of every counted row dated on or after `fromDate`, in (fp_rq, id)
// order, from the last counted row dated strictly before it (or 0):
// previous + fp_qcje + fp_yfje − fp_kpje.
void RecalcInvoiceBalances(Database &db, const QString &partnerSn, const QString &type, const QString &fromDate);
