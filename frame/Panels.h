// The small panels every document window shares: the barcode panel, the partner panel
// (list, typing filter, take, add, change), the account panel, and the question for a
// document date after today.
#pragma once
#include "common/DocumentKind.h"

#include <QFrame>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ListGrid;

// The shared combo routines as documents use them: the warehouses (only the operator's with
// warehouse binding), the default one selected; the enabled partners of a kind (own scope
// with cs_shtc); the code of the selected entry.
void FillDocumentWarehouses(QComboBox *combo);
// The warehouses of an advanced query: "所有仓库" ("-1") first, none for an operator bound to
// warehouses, who chooses among his own; the first entry selected.
void FillQueryWarehouses(QComboBox *combo);
void FillPartnerCombo(QComboBox *combo, PartnerKind kind);
QString ComboCode(QComboBox *combo);
void SelectComboText(QComboBox *combo, const QString &text);

// Asks "您选择的日期：…确认继续吗？" for a date after today; true when the date may stay.
bool ConfirmDocumentDate(const QDate &date);

// A floating panel with the barcode box; it can be dragged by its frame or caption.
class BarcodePanel : public QFrame {
    Q_OBJECT
public:
    explicit BarcodePanel(QWidget *parent);

    QLineEdit *tSptm;
    QToolButton *menuButton;
    QAction *actNoRepeat;  // "同一条码不能重复添加商品(&Y)"
    QAction *actEditAfter; // "添加完商品后打开修改窗口(&Z)"
    // Whether the operator has dragged the panel (the window then stops placing it).
    bool wasMoved() const { return m_moved; }

signals:
    void entered(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint m_grab;
    bool m_dragging = false;
    bool m_moved = false;
};

// The list of a partner kind floating over the window, filtered as the operator types.
class PartnerPanel : public QFrame {
    Q_OBJECT
public:
    // withAllChoice: the pending tab's panel with "查询全部…".
    PartnerPanel(PartnerKind kind, bool withAllChoice, QWidget *parent);

    QLineEdit *tkey;
    QComboBox *comSx; // "编号顺序" / "编号倒序"
    ListGrid *grid;
    QPushButton *btnOK, *btnAdd, *btnModi, *btnExit;
    QCheckBox *chkAll; // "查询全部供货商" (only with the all choice)

    // Reopens the list in the chosen order.
    void reload();
    // Shows the panel filtered by the text (the "all"/"current" texts count as empty).
    void openFiltered(const QString &text);
    void filter(const QString &text);
    // Takes the current row: emits taken and hides; false when the list shows no row.
    bool take();
    // Adds or changes a partner through the master-data dialog (right qtcz 2).
    void addPartner();
    void modifyPartner();
    void setEditable(bool on);

signals:
    void taken(const QString &code, const QString &name);
    void allChosen();

private:
    const PartnerTable &m_table;
    PartnerKind m_kind;
};

// "同时选择付款账户：" with the account combo and its "X".
class AccountPanel : public QWidget {
    Q_OBJECT
public:
    explicit AccountPanel(QWidget *parent = nullptr);
    QComboBox *comYhzh;
    // The accounts of jxc_yhzh, the first selected.
    void fill();
    // "同时选择收款账户：" for the documents that receive money.
    void setCaption(const QString &caption);

private:
    QLabel *m_caption;
};
