// The frame every document window shares. The entry tab: the number, the kind's header
// panel, the lines grid with its footer, the commands (add, new goods, modify, delete,
// print, save), the barcode panel, the partner panel and the account panel. The pending
// tab: the list of documents waiting for audit with its partner filter, their lines, and
// the commands on them. Optional third and fourth tabs. The question when the window
// closes with unsaved lines. A kind adds its description, its header fields, its line
// rules and its posting; everything else is here.
#pragma once
#include "common/DocumentData.h"
#include "frame/DocumentContext.h"
#include "frame/DocumentGrid.h"
#include "frame/MasterDialog.h"

#include <QHash>
#include <QStringList>
#include <QVector>

class QAction;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class AccountPanel;
class BarcodePanel;
class GoodsPicker;
class HeaderChanger;
class LineEditor;
class PartnerPanel;
namespace report {
class Report;
}

// What the window shows of its kind: tab captions, the pending tab's note, the grids'
// columns and sums, and the cells edited in place (field -> edit key).
struct DocumentScreen {
    QString entryTab;
    QString pendingTab;
    QStringList pendingNote;
    QVector<QueryModel::Column> entryColumns;
    QVector<QueryModel::Column> pendingColumns;
    QVector<QueryModel::Column> pendingLineColumns;
    QStringList entrySums; // also the pending lines' sums
    QStringList pendingSums;
    QVector<QPair<QString, QString>> editable;
    QString auditQuestion;    // asked before one pending document is audited ("" : the frame's own)
    QString auditAllQuestion; // asked before "审核全部" ("" : the frame's own)
    // The pending list's menu as the kind has it, entry by entry: its caption and the command it runs.
    enum class PendingCommand { Audit, View, Delete, ChangeHeader, PrintList, Export };
    QVector<QPair<QString, PendingCommand>> pendingMenu;
    // The entry grid's menu: add, modify, delete and the print submenu; then, when given, the
    // submenu's print and preview and the barcode panel's show and hide (else the frame's own).
    QStringList entryMenu = {QStringLiteral("新增商品(&V)"), QStringLiteral("修改商品(&W)"),
                             QStringLiteral("删除商品(&X)"), QStringLiteral("打印单据(&Y)")};
    bool barcodes = true; // the entry tab offers the barcode panel
};

class DocumentWindow : public MasterDialog {
    Q_OBJECT
public:
    DocumentWindow(const DocumentKind &kind, const DocumentScreen &screen, QWidget *parent = nullptr);
    ~DocumentWindow() override;

    // The kind of the document being keyed (a window keying two kinds switches it).
    const DocumentKind &kind() const { return *m_current; }
    // The kind of a pending document of the list (by default the window's).
    virtual const DocumentKind &kindOf(const QString &number) const
    {
        Q_UNUSED(number);
        return kind();
    }
    QTabWidget *tabs() const { return m_tabs; }
    // A third or fourth tab of the kind; its index.
    int addTab(QWidget *page, const QString &caption);

    // Entry tab.
    QLabel *jsn;          // the proposed number
    QWidget *headerPanel; // the kind lays out its header controls here
    QGridLayout *headerLayout;
    QLineEdit *tghs;         // the partner's name (kinds with a partner)
    QPushButton *btnPartner; // "…" beside it: the partner panel, unfiltered
    PartnerPanel *RzPanelGhs;
    AccountPanel *RzPanel_Yhzh;
    QComboBox *comYhzh;
    DocumentGrid *cxGridView; // the lines being keyed
    QHBoxLayout *entryButtons;
    QPushButton *btnAdd, *btnNew, *btnModi, *btnDel, *btnOK, *btnExit;
    QToolButton *btnPrin;
    BarcodePanel *RzPanel_Tm;
    QLineEdit *tSptm;

    // Pending tab.
    QLineEdit *tGhsName; // partner filter
    PartnerPanel *RzPanel_Ghs2;
    QLineEdit *tchkKey;        // document key
    QComboBox *comSort;        // "顺序" / "倒序"
    DocumentGrid *cxGrid2View; // pending documents
    QLabel *labPendingPartner; // partner of the selected document
    DocumentGrid *cxGrid3View; // its lines
    QPushButton *btnView, *btnDelDoc, *btnCheckAll, *btnChangeHeader, *btnPrintList, *btnPrintAll, *btnExport,
        *btnPendingExit, *btnAddLine, *btnModiLine, *btnDelLine;

    // The commands: one action each, with its key and right; buttons, menu entries and keys use it.
    QAction *actAdd, *actNewGoods, *actModify, *actDelete, *actPrint, *actPreview, *actSave;
    QAction *actView, *actDeleteDocument, *actAudit, *actAuditAll, *actChangeHeader, *actPrintList, *actPrintAll,
        *actExport, *actAddLine, *actModifyLine, *actDeleteLine;

    // The supplier or customer chosen for the document (its code; the box shows the name).
    QString partnerSn;
    QString AppliedBillDate;

    bool isEntryTab() const;
    QString billNo() const;
    // The number of the selected pending document ("" when the list is empty).
    QString currentPendingNumber() const;
    // The contexts the dialogs get: the document being keyed, the selected pending one.
    DocumentContext entryContext();
    DocumentContext pendingContext();

    // Shared operations.
    void openGridViewData(const QString &number); // the operator's lines of the number
    void btnSearch2Click();                       // the pending list
    void setShspList();                           // the selected document's lines
    void updateCheckShdjYfje();                   // re-totals the selected pending document
    virtual void auditCurrent();
    void auditAllListed();
    virtual void show_Add_Form();
    void btnModiClick();
    void btnDelClick();
    void btnNewClick();
    void tSptmEnter();
    void takePartner(const QString &code, const QString &name);
    void preview(const QString &number, bool stored);
    // A document returned as a whole from a query: its header into this window (a window not
    // asking for it takes a new number and its lists first); the query copies the lines under
    // billNo(). Kinds without whole-document returns ignore it.
    virtual void takeWholeReturn(const Row &source, bool prepareNew)
    {
        Q_UNUSED(source);
        Q_UNUSED(prepareNew);
    }
    report::Report *lastReport() const { return m_report.get(); }

public slots:
    // The whole initialisation of the window (showing it and after every save).
    void FormActivate() override = 0;

protected:
    // The kind's own: saving the document being keyed (true when saved).
    virtual bool saveDocument() = 0;
    // The kind's line rules: one typed cell of a line (pending: of a pending document).
    virtual void editLine(bool pending, qint64 lineId, const QString &key, const QString &text) = 0;
    // One scanned barcode; the number in use afterwards, "" when nothing was added.
    virtual QString addByBarcode(const QString &code, bool refuseRepeats) = 0;
    // The totals of the document being keyed, after every change of its lines.
    virtual void updateBottomJe() {}
    // Re-totals a pending document after its lines changed.
    virtual void retotal(const QString &number) { Q_UNUSED(number); }
    // Deletes a pending document; deletes one of its lines (true when it was the last and
    // the document went too). By default the shared data functions.
    virtual void removePending(const QString &number);
    virtual bool removePendingLine(const QString &number, qint64 lineId);
    // Audits one document in its own transaction; the message when refused or failed.
    virtual QString auditDocument(const QString &number) = 0;
    // The kind's dialogs (members of the frame's families).
    virtual GoodsPicker *goodsPicker() = 0;
    virtual LineEditor *lineEditor() = 0;
    virtual HeaderChanger *headerChanger() { return nullptr; }
    // The document's date, warehouse (the kind's header fields).
    virtual QString billDate() const = 0;
    virtual QString warehouseSn() const = 0;
    // Fills the report of a number: from the window's fields, or from the stored document.
    virtual void fillReport(const QString &number, bool stored, report::Report &rep) = 0;
    // Whether opening stock is asked of a goods added from this window.
    virtual bool newGoodsWithStock() const { return false; }
    // The kind's check before the document being keyed is printed (false: refused, told).
    virtual bool mayPrintEntry() { return true; }

    // Switches the kind of the document being keyed (its number and lines are the caller's).
    void setKind(const DocumentKind &k) { m_current = &k; }
    // The pending list's statement (by default the kind's pending documents).
    virtual QString pendingSql(const documents::PendingFilter &f, Params &params);
    // The shared part of the activation: rights of the commands, panels, the proposed number.
    void activateFrame(const QString &date);
    // The document's date changed in the kind's date box: the question for a later date,
    // then a number of the new date. False when the operator kept the old date.
    bool applyDate(QDateEdit *edit);
    // The start of every activation: false when it is to go on; true while a continuous print
    // runs or right after a print (whose mark it lowers), when the document stays as it is.
    bool activationSkipped();
    // The handlers (the kind's staff flag, the name shown kept), the settlement modes of the
    // side ("cg"/"xs", the default of the settings; none for a null combo) and the operator's warehouses.
    void refillHeaderCombos(QComboBox *handler, QComboBox *settlement, const QString &side, QComboBox *warehouse);
    // The handler combo and the note box the staff and remark pickers write into when they are
    // opened with the caller code; unregistered when the window goes.
    void registerPickerTargets(const QString &callerCode, QComboBox *handler, QWidget *note);
    // Shows the account panel when the paid amount is typed, hides it on the other fields.
    void watchPaidAmount(QLineEdit *paid, const QList<QWidget *> &others);
    // A picker button ("…" of the handler or remark) shown only while one of its fields has
    // the focus; clicking it leaves the focus where it is.
    void showWhileFocused(QWidget *button, const QList<QWidget *> &fields);
    void setLineButtons();
    void setPendingButtons();
    void printEntry(bool previewOnly);
    // The bill of the number in the report: the print-style choice first when `offerStyle`
    // (never during a continuous print), the template templateName() then names, the number's
    // lines, and for a saved document its stored header. The kind sets the variables of a
    // document being keyed itself.
    void prepareBill(report::Report &rep, const QString &number, bool stored, bool offerStyle,
                     const std::function<QString()> &templateName);
    // Prints a saved document straight to the printer (the print after saving).
    void printStored(const QString &number);
    void printAllPending();
    void printPendingList();
    void exportPendingList();
    // Asks for an .xlsx file and writes the grid's visible columns to it.
    void exportGrid(DocumentGrid *grid);
    void deletePendingDocument();
    void addPendingLine();
    void modifyPendingLine();
    void deletePendingLine();
    void changePendingHeader();
    void discardLines();
    bool hasUnsavedLines() const { return cxGridView->rowCount() > 0; }
    bool entryRight() const;

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    Database &db() const;

    const DocumentKind &m_kind; // the kind the window opens with
    const DocumentKind *m_current = &m_kind;
    DocumentScreen m_screen;
    QTabWidget *m_tabs;
    QWidget *m_entryTab;
    QWidget *m_pendingTab;
    QString PrintingFlag = QStringLiteral("0");
    QString BatchPrintingFlag;
    std::unique_ptr<report::Report> m_report;

private:
    QAction *command(const QString &text, int key, std::function<void()> run);
    QPushButton *commandButton(QAction *action, const QString &caption);
    void buildEntryTab();
    void buildPendingTab();
    void buildMenus();
    void bindKeys();
    bool m_closing = false;
    QString m_callerCode;
    QList<QWidget *> m_accountHiders;
    QHash<QWidget *, QWidget *> m_focusButtons; // field -> its picker button
    QLineEdit *m_paid = nullptr;
};
