// The window of a return, to a supplier or from a customer: the partner, the warehouse and
// the date, the amount due and the amount paid with the rest booked on account, the handler
// and the note with their pickers, the invoice; "整单退货" through the kind's document query,
// whose chosen document fills this window. A return has no new goods, barcodes or continuous
// print. The kind gives its captions, its partner, its saving and its printing.
#pragma once
#include "frame/DocumentWindow.h"

#include <functional>
#include <memory>

class DocumentQueryWindow;

class ReturnWindow : public DocumentWindow {
    Q_OBJECT
public:
    // The kind's captions of the header: the partner, the warehouse, the date, the amount due,
    // the amount paid, the rest on account; and of "整单退货".
    struct Captions {
        QString partner, warehouse, date, due, paid, rest, wholeReturn;
    };
    // `callerCode` names the window to the staff and remark pickers.
    ReturnWindow(const DocumentKind &kind, const DocumentScreen &screen, const QString &callerCode,
                 const Captions &captions, QWidget *parent = nullptr);

    virtual void btnOKClick() = 0;
    // "整单退货".
    virtual void btnZdthClick() = 0;

    // Header controls (established names).
    QComboBox *comCk;
    QDateEdit *dateCg;
    QLabel *labYfje, *labSfje;
    QLineEdit *tyfje, *tsfje;
    QComboBox *comUser;
    QLineEdit *tnote;
    QLabel *labFp;
    QLineEdit *tfpno, *tfpje;
    QPushButton *btnUser, *btnNote;
    QPushButton *btnWhole;

    QString billDate() const override;
    QString warehouseSn() const override;

protected:
    bool saveDocument() override
    {
        btnOKClick();
        return m_saved;
    }
    void editLine(bool, qint64, const QString &, const QString &) override {} // read-only grids
    QString addByBarcode(const QString &, bool) override { return {}; }       // no barcode panel
    void closeEvent(QCloseEvent *event) override;

    // The shared part of an activation: the header of a new return (`newHeader` sets its partner
    // and lists), unless a whole-document return came with its header, number and lines
    // prepared; the date today; the commands a return has, "整单退货" when its query is
    // registered as `queryWindow`; the invoice fields by their setting.
    void activateReturn(const std::function<void()> &newHeader, const QString &queryWindow);
    // While the return has lines its partner and warehouse stay as they are.
    void lockWhileLines();
    // The paid and invoice amounts are numbers fitting their columns; else told, focused, false.
    bool amountsFit();
    // "整单退货" once the refusal is empty: the query in return mode, then the lines it copied.
    void openWholeReturn(const QString &refusal, const QString &editFlag,
                         const std::function<std::unique_ptr<DocumentQueryWindow>()> &makeQuery);
    // A document returned as a whole: the header fields of the source row (its amounts, note,
    // partner name and invoice under the kind's field names), the warehouse, and the date today
    // with the partner and warehouse locked.
    struct SourceFields {
        QString due, paid, note, partnerName, invoiceNo, invoiceAmount;
    };
    void takeSourceHeader(const Row &source, const SourceFields &f);

    bool m_saved = false;
};
