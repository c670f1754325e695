// The frame of the statistics windows: the period with its quick-period menu, the goods
// text and the warehouse choice (with the operator's warehouse binding), the search on F2,
// grids whose columns follow the rights and the number formats, bands of captions over
// them, export of the grid in view, printing with the company and period variables, and,
// where a window lists ledger or document rows, the document's preview and the cancelling
// of its audit by its number's kind. A window describes itself and adds its own queries.
#pragma once
#include "database/SharedQuery.h"
#include "platform/ReportTemplate.h"

#include <QDialog>
#include <QFrame>
#include <QStringList>
#include <QVector>
#include <functional>

class DateRangeBar;
class ListGrid;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QVBoxLayout;

// What a window says of itself; the frame builds the rest.
struct StatisticsDescription {
    QString caption;                                         // "进销存统计"
    QString searchCaption = QStringLiteral("查询(F2)");      // some windows "统计(F2)"
    QString periodCaption = QStringLiteral("统计日期：");    // "采购时间：" …
    QString goodsCaption = QStringLiteral("商品相关信息："); // "" for no goods text
    bool warehouse = true;                                   // the warehouse combo
    bool allWarehousesUnderBinding = true;                   // "所有仓库" also for a bound operator
    bool documents = false;                                  // "查看单据" and "取消审核"
    // Number prefixes whose document "查看单据" previews beyond the common ones (CJ, CT, XS, XT,
    // DB, BS, BY, CF, KB).
    QStringList morePreviewKinds;
};

// A column of a statistics grid: its kind gives its format, its right who sees it.
struct StatisticsColumn {
    enum Kind { Text, Quantity, Amount };
    // TaxAndCost: the purchase tax columns, shown with the tax setting and the cost right.
    enum Right { Anyone, SeeCost, SeeSalePrice, Never, TaxAndCost };
    QString field, caption;
    Kind kind = Text;
    Right right = Anyone;
};
// The grid columns as the rights and decimals in force now give them.
QVector<QueryModel::Column> StatisticsColumns(const QVector<StatisticsColumn> &columns);

// Captions over groups of a grid's columns ("商品信息", "入库" …), kept over their columns
// as they are resized, scrolled or hidden.
class BandHeader : public QWidget {
    Q_OBJECT
public:
    struct Band {
        QString caption;
        QStringList fields;
    };
    BandHeader(ListGrid *grid, const QVector<Band> &bands, QWidget *parent);
    // Bands whose columns are all hidden are not drawn; a band may be hidden as a whole.
    void setBandHidden(const QString &caption, bool hidden);
    bool isBandHidden(const QString &caption) const;
    // Where the band is drawn, in the header's own coordinates; empty when it is not drawn.
    QRect bandRect(const QString &caption) const;
    QStringList captions() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ListGrid *m_grid;
    QVector<Band> m_bands;
    QStringList m_hidden;
};

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    StatisticsWindow(const StatisticsDescription &description, QWidget *parent);

    DateRangeBar *dateRange; // tdate1, tdate2 and btnMenu with the quick-period menu
    QDateEdit *tdate1, *tdate2;
    QLineEdit *tkey;  // the goods text (hidden without a caption)
    QComboBox *comCk; // "所有仓库" ("-1") and the warehouses
    QPushButton *btnSearch1, *btnChakan2, *btn_UnChk, *btn_Prin, *btn_Export, *btn_Exit;

    // The window's search with the current filters (F2, the search button, the quick periods).
    virtual void btnSearch1Click() = 0;

    // The search's bounds: the start day, and the end day to its last second.
    QString startBound() const;
    QString endBound() const;
    // The trimmed goods text as searches compare it.
    QString goodsText() const;
    // The chosen warehouse's code, "" for "所有仓库".
    QString warehouseCode() const;
    // The operator's code while warehouse binding is in force, else "".
    static QString boundOperator();
    // True while an activation fills the controls: their change events run no search.
    bool activating() const { return m_activating; }

protected:
    // The grid in view: what export, print, preview and cancel take.
    virtual ListGrid *gridInView() const = 0;
    // Report template (catalogue name, "jxctjmxb.fr3") and dataset of the view; "" prints nothing.
    virtual QString printTemplate() const { return {}; }
    virtual QString printDataset() const { return {}; }
    // Variables a view prints beyond the period and the warehouse.
    virtual QVector<report::ReportVariable> morePrintVariables() const { return {}; }
    // The caption before the goods text (pages that name it otherwise).
    void setGoodsCaption(const QString &caption);
    // Whether the view lists document rows (preview and cancel act only then).
    virtual bool documentsInView() const { return true; }
    // The window's own defaults at each activation, before the search.
    virtual void resetFilters() {}
    // The document number of the current row of the grid in view.
    virtual QString currentNumber() const;
    // Re-runs the view after a cancelled audit (the search by default).
    virtual void reopenAfterCancel() { btnSearch1Click(); }

    // Where a window puts its own filters (after the period, the goods text and the
    // warehouse) and its own buttons (before the frame's), and its grids.
    QHBoxLayout *filterBar() const { return m_filters; }
    QHBoxLayout *buttonBar() const { return m_buttons; }
    QVBoxLayout *body() const { return m_body; }

    void FormActivate();
    virtual void btnChakan2Click();
    virtual void btn_UnChkClick();
    virtual void btn_PrinClick();
    virtual void btn_ExportClick();

    void showEvent(QShowEvent *event) override;
    // Closing the window closes the shared queries its grids show, so that other windows find them closed.
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillWarehouses();
    StatisticsDescription m_description;
    QHBoxLayout *m_filters, *m_buttons;
    QVBoxLayout *m_body;
    QLabel *m_goodsLabel;
    bool m_activating = false;
};


// The warehouse combo of the statistics windows and their filter dialogs: "所有仓库" ("-1")
// and every warehouse, or under warehouse binding the operator's warehouses only, behind
// "所有仓库" when allUnderBinding. The first item is chosen.
void FillStatisticsWarehouses(QComboBox *combo, bool allUnderBinding);

// The goods category tree as the pick panels and pickers show it: nodes by gc_key under
// gc_pid in the order of gc_sn and gc_key, each carrying its gc_sn; with the root
// "所有类别" (code "") or without it.
void FillCategoryTree(QTreeWidget *tree, bool withRoot);

// The category pick panel: the tree over the window with "确定" and "退出"; confirming (or a
// double click on a node) hands the category over and hides the panel.
class CategoryPickPanel : public QFrame {
    Q_OBJECT
public:
    explicit CategoryPickPanel(QWidget *parent);
    QTreeWidget *DBTreeView;
    QPushButton *btnOk2, *btnExit2;
    // Reads the tree afresh and selects its root "所有类别".
    void reload();
    // Opens the panel under its field (a click on the field), the tree ready for the keys.
    void showBelow(QWidget *field);
    // The chosen category's code ("" for all) and name.
    QString currentSn() const;
    QString currentName() const;

signals:
    void picked();
};

// Runs a long change with a progress box from the hundredth step on; a database error is
// shown (the change rolled back) and answers false.
using WorkProgress = std::function<void(int done, int total)>;
bool RunWithProgress(QWidget *parent, const QString &label, const std::function<void(const WorkProgress &)> &run);
