// The window of a document against a source (goods receipt, goods issue). The frame's two
// tabs key documents and list the pending ones; the third lists audited documents in three
// views, where audits are cancelled one by one or all listed; the fourth lists the source
// documents with lines still outstanding, taken whole or written off. A member gives its
// description, its screen, its header layout, its query statements and its pickers.
#pragma once
#include "common/AgainstSource.h"
#include "frame/DocumentWindow.h"
#include "frame/QueryViews.h"

class DateRangeBar;
class ListGrid;
class SharedQuery;

// What the window shows of its member beyond the document screen.
struct AgainstSourceScreen {
    QString handlerSide;            // the handlers and warehouses of the header: "cg" / "xs"
    QString queryTab;               // "入库查询"
    QString awaitingTab;            // "待入库单据查询"
    QString queryWarehouse;         // the warehouse box's label of the query tab
    QString queryKey;               // the document key's label of the query tab
    QStringList summarySums;        // the sums of the goods summary
    bool cancelButtonsLast = false; // the query tab's cancel buttons after print and export
    QStringList listTemplates;      // the print of the documents, summary and details views
    QString awaitingKey;            // the key's label of the awaiting tab
    QString awaitingList;           // the awaiting tab's grids: list and lines
    QString awaitingLines;
    QString awaitingCaption;     // the label before the focused source document ("": none)
    QString awaitingPartnerName; // the partner's name in the awaiting list, "ghs_name"
    QStringList awaitingAmounts; // money columns of the list and of its lines, shown by amountsShown()
    QStringList awaitingLineAmounts;
    QString takeWhole; // "整单入库"
    QString writeOff;  // "取消入库"
    QString writeOffAsk;
};

class AgainstSourceWindow : public DocumentWindow {
    Q_OBJECT
public:
    AgainstSourceWindow(const DocumentKind &kind, const DocumentScreen &screen, const AgainstSourceKind &source,
                        const AgainstSourceScreen &sourceScreen, QWidget *parent = nullptr);
    ~AgainstSourceWindow() override;

    void btnOKClick();
    // Audits one document; "" when audited, else the refusal.
    QString checkDj(const QString &billNo);
    // Fills the report of one document: flag "1" the document being keyed, else a stored one.
    void setPrinPara(const QString &billNo, const QString &flag, report::Report &rep);

    // Tab 3.
    void btnSearch3Click();
    void btn_UnChkClick();
    void btn_UnChkAllClick();
    void btn_Chakan3Click();
    void btn_Prin3Click();
    // Tab 4.
    void btnSearch4Click();
    void showAwaitingLines();
    void btnTakeWholeClick();
    void btn_QxckClick();

    // Header controls (established names); the member lays them out.
    QComboBox *comCk;
    QDateEdit *dateCg;
    QComboBox *comUser;
    QLineEdit *tnote;
    QLineEdit *tTotal; // the document's quantity

    // Tab 3.
    DateRangeBar *dateRange3;
    QComboBox *comCk3;
    QLineEdit *tKey, *tKey3;
    QLabel *labKey3, *Label6, *gname;
    QueryViews *views;
    QPushButton *btnSearch3, *btn_Chakan3, *btn_UnChk, *btn_UnChkAll, *btn_Prin3, *btn_Export3, *btn_Exit3;
    // Tab 4.
    DateRangeBar *dateRange4;
    QLineEdit *tKey4;
    ListGrid *cxGrid41View, *cxGrid42View;
    QLabel *labAwaiting;
    QPushButton *btnSearch4, *btnTakeWhole, *btn_Qxck, *btn_Export4, *btn_Exit4;

    QString billDate() const override;
    QString warehouseSn() const override;
    againstsource::QueryFilter queryFilter() const;

protected:
    // The third and fourth tabs, once the member's header is laid out.
    void addSourceTabs();
    // The query tab's views: the statements and columns (the frame adds the footers).
    virtual QueryViews::Setup querySetup() = 0;
    // The awaiting source documents and the lines of one: their columns and statements.
    virtual QVector<QueryModel::Column> awaitingColumns() const = 0;
    virtual QVector<QueryModel::Column> awaitingLineColumns() const = 0;
    virtual QString awaitingSql(Params &params) = 0;
    virtual QString awaitingLinesSql(const QString &sourceNo, Params &params) = 0;
    // Whole-document taking: whether it may go on, then the lines under the number.
    virtual bool mayTakeWhole(const Row &source);
    virtual void takeWholeLines(const Row &source, const QString &number);
    // The header partner a whole document brings (none by default).
    virtual void takePartner(const Row &source) { Q_UNUSED(source); }
    virtual QString headerPartner() const { return {}; }
    // The partner's variables of the printed bill; `stored` is the stored header, else null.
    virtual void fillReportPartner(const Row *stored, report::Report &rep)
    {
        Q_UNUSED(stored);
        Q_UNUSED(rep);
    }
    // Money columns of the awaiting tab are shown by this right.
    virtual bool amountsShown() const = 0;
    // F2 on the entry and pending tabs.
    virtual void entryF2(int tab);

    // The start of an activation after the member's own: the query tabs, the header boxes,
    // the handlers and warehouses.
    void activateQueryTabs();
    // The end of an activation: the cancel rights and the awaiting tab's money columns.
    void activateRights();

    bool saveDocument() override;
    void editLine(bool, qint64, const QString &, const QString &) override {} // read-only grids
    QString addByBarcode(const QString &code, bool refuseRepeats) override;
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    QString auditDocument(const QString &number) override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;

    const AgainstSourceKind &m_source;
    const AgainstSourceScreen &m_sourceScreen;

private:
    QWidget *buildQueryTab();
    QWidget *buildAwaitingTab();
    void refreshLowerCaptions();
    void fillQueryWarehouses();
    SharedQuery *documentsToCancel();

    bool m_saved = false;
};
