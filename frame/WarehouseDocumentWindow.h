// The window of a document kept inside the warehouses (a loss or overflow, a transfer, a
// stocktake): no partner and no account; a handler with its picker, a date and a note in
// the header; the commands without new goods, continuous print or date order; the audited
// documents on a third tab; and the save after its question, audited at once when the
// settings say so. A kind adds its warehouses, its lines and its routines.
#pragma once
#include "common/PostStock.h"
#include "frame/DocumentWindow.h"

#include <functional>

class QHBoxLayout;

class WarehouseDocumentWindow : public DocumentWindow {
    Q_OBJECT
public:
    // `callerCode` names the window to the staff and remark pickers and in FormFlag.
    WarehouseDocumentWindow(const DocumentKind &kind, const DocumentScreen &screen, const QString &callerCode,
                            QWidget *parent = nullptr);

    virtual void btnOKClick() = 0;

    // Header controls (established names; the kind keeps its own name for the date too).
    QDateEdit *documentDate;
    QComboBox *comUser; // "经办人："
    QPushButton *btnUser;
    QLineEdit *tnote;

    QString billDate() const override;

protected:
    bool saveDocument() override
    {
        btnOKClick();
        return m_saved;
    }
    void editLine(bool, qint64, const QString &, const QString &) override {}

    // The kind's dialog (picker, line editor, header changer) in `slot`, made on first use.
    template <class Dialog>
    Dialog *madeOnce(Dialog *&slot)
    {
        if (!slot)
            slot = new Dialog(this);
        return slot;
    }
    // The handler combo with its picker button, for the kind's header grid.
    QHBoxLayout *handlerRow();
    // The commands: "add" under the kind's caption, no new goods, no print of every pending
    // document, the pending list in one order only.
    void adjustCommands(const QString &addCaption);
    // The query of the audited documents as the third tab: F2 runs `search` there, adds a line
    // on the entry tab and searches the pending list on the second.
    void addQueryTab(QWidget *tab, const QString &caption, const std::function<void()> &search);
    // The handlers of the kind's staff, the first one chosen.
    void fillHandlers();
    // A new document from today: the caller code marked, the note cleared, the date today
    // without its question, the frame's activation.
    void startNewDocument();
    // The default warehouse in `combo`, else its first entry.
    void presetWarehouse(QComboBox *combo);

    // Saving the document being keyed.
    struct Saving {
        std::function<QString()> refusal;        // why it may not be saved, "" when it may
        std::function<bool()> allowed = nullptr; // a further check that asks or tells itself
        bool auditOnSave = false;
        QString auditedQuestion, pendingQuestion;
        std::function<QString()> save; // the number saved; a database error leaves nothing behind
        std::function<StockAuditResult(const QString &number)> audit;
        std::function<void(const QString &number)> done; // the window after a save
    };
    void saveAsked(const Saving &s);

    bool m_saved = false;
    QString m_callerCode;
};
