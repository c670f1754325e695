// "商品拆分捆绑": the split (one goods out of one warehouse into several others) and the
// bundle (several goods into one) in one window with six tabs, each kind's entry, pending
// and query tab. An entry tab keys in two steps: the header goods, chosen in the list
// embedded in the window, with the lines through the kind's picker and line editor; then a
// preview of the stock before and after, from which the document is saved. Auditing posts
// through the stock document posting; cancelling through the kinds' cancel routines.
#pragma once
#include "frame/MasterDialog.h"

#include <array>
#include <memory>

struct DocumentKind;
struct DocumentContext;
class DateRangeBar;
class DocumentGrid;
class GoodsList;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
namespace report {
class Report;
}

class TF_Cfkb : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Cfkb(QWidget *parent = nullptr);
    ~TF_Cfkb() override;

    enum Side { Split = 0, Bundle = 1 };
    enum TabIndex { SplitEntryTab, BundleEntryTab, SplitPendingTab, BundlePendingTab, SplitQueryTab, BundleQueryTab };

    // An entry tab ("商品拆分" / "商品捆绑").
    struct Entry {
        QLabel *labNo;        // "单号：" + the proposed number
        QComboBox *comCk;     // "出库仓库：" / "入库仓库："
        QDateEdit *dateCf;    // "拆分日期：" / "捆绑日期："
        QLineEdit *tgsn;      // the header goods' code
        QPushButton *btnGoods;
        QLineEdit *tsl;       // "拆分数量：" / "捆绑数量："
        QLabel *gname, *ggname, *dwname, *colorname, *gkc, *gcbj, *gzje;
        QList<QWidget *> costLabels; // the cost and total labels with their captions
        QStackedWidget *steps; // 0 lines, 1 preview
        DocumentGrid *lines;
        QPushButton *btnAdd, *btnModi, *btnDel;
        QToolButton *btnPrin;
        QComboBox *comUser;
        QLineEdit *tnote;
        QPushButton *btnNext, *btnCancel;
        DocumentGrid *preview;
        QPushButton *btnPrev, *btnOk, *btnCancel2;
        QString number;
        QString appliedDate;
    };
    // A pending tab ("待审核拆分单" / "待审核捆绑单").
    struct Pending {
        QLineEdit *tkey;
        QPushButton *btnSearch;
        DocumentGrid *list;
        QLabel *labNumber; // "单据编号：" + number
        DocumentGrid *lines;
        QPushButton *btnView, *btnDelDoc, *btnExit, *btnPrint, *btnCheckAll, *btnExport, *btnChangeDate;
        QPushButton *btnAddLine, *btnModiLine, *btnDelLine;
        QMenu *menu; // "审核单据(&Y)", "删除单据(&Z)"
        QAction *actAudit;
    };
    // A query tab ("拆分查询" / "捆绑查询").
    struct Query {
        DateRangeBar *dateRange;
        QLineEdit *tkey; // "商品编号："
        QPushButton *btnSearch;
        DocumentGrid *list;
        QLabel *labNumber; // "单据详细信息：" + number
        DocumentGrid *lines;
        QPushButton *btnView, *btnAdvanced, *btnExit, *btnUnChk, *btnExport, *btnPrint;
    };

    QTabWidget *tabs;
    std::array<Entry, 2> entry;
    std::array<Pending, 2> pending;
    std::array<Query, 2> query;
    // The goods list embedded in the window ("查找商品：").
    QWidget *goodsPanel;
    QLineEdit *tfind;
    GoodsList *goodsList;
    QPushButton *btnGoodsOk, *btnGoodsExit;

    void FormActivate() override;
    const DocumentKind &kindAt(int side) const;
    // Starts a new document on the entry tab (initcxTab1 / initcxTab2).
    void initEntry(int side);
    void openLines(int side); // openCf / openKb
    void setEntryButtons(int side);
    void setKbdZje(); // the bundle's cost labels
    void showGoodsList(int side);
    void takeGoods();
    void btnNextClick(int side);
    void btnPrevClick(int side);
    void btnOkClick(int side); // btnOkCf3Click / btnOkKb3Click
    // The audits (checkDj / checkDjKb): the refusal is shown.
    void checkDj(const QString &number);
    void checkDjKb(const QString &number) { checkDj(number); }
    // The question before an audit, then the audit; false when the question refused it.
    bool auditChecked(const QString &number, const QString &date);
    void searchPending(int side);
    void showPendingLines(int side);
    void enterQuery(int side);
    void searchQuery(int side);
    void showQueryLines(int side);
    report::Report *lastReport() const { return m_report.get(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildEntry(int side, QWidget *page);
    void buildPending(int side, QWidget *page);
    void buildQuery(int side, QWidget *page);
    void buildGoodsPanel();
    void applyRights();
    int side() const;
    QString today() const;
    void fillGoods(int side);
    void quantityChanged(int side);
    void warehouseChanged(int side);
    void dateLeft(int side);
    void addLines(int side);
    void modifyLine(int side);
    void deleteLine(int side);
    DocumentContext entryContext(int side);
    DocumentContext pendingContext(int side);
    QString pendingNumber(int side) const;
    void deletePendingDocument(int side);
    void auditPending(int side);
    void auditAllPending(int side);
    void addPendingLine(int side);
    void modifyPendingLine(int side);
    void deletePendingLine(int side);
    void changePendingDate(int side);
    void advancedQuery(int side);
    void cancelAudit(int side);
    void printEntry(int side, bool previewOnly);
    void printList(int side, bool audited);
    void exportGrid(DocumentGrid *grid);
    void previewStored(const QString &number);
    void keyF2();
    void keyF5();

    int m_goodsSide = Split;  // the entry tab the embedded list serves
    QString m_headerGoods;    // the chosen header goods ("" until chosen)
    bool m_loading = false;   // the warehouse combos stay quiet while a tab is started
    QString m_ckSn, m_userSn; // the advanced query's codes, one pair for both query tabs
    std::unique_ptr<report::Report> m_report;
};
