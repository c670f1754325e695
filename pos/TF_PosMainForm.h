// "POS终端": the checkout window of Tillmark, worked from the keyboard and a barcode scanner
// all day. Goods go into the cart by code, barcode, search or scale barcode; a member card
// re-prices the cart; lines are edited, deleted or made gifts (price changes under a
// supervisor's authorisation); hot keys pay, hold, open the drawer and the rest; the customer
// display follows the total. Dialogs of later steps show their menu entries only once their
// windows are registered.
#pragma once
#include "pos/PosSale.h"

#include <QHash>
#include <QMainWindow>

class ListGrid;
class MemberPickPanel;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class SharedQuery;

class TF_PosMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_PosMainForm(QWidget *parent = nullptr);
    ~TF_PosMainForm() override;

    const pos::Sale &sale() const { return m_sale; }
    QString PosShiftStart;
    QString PosLineEditMode;
    const pos::PosParams &posParams() const { return m_params; }
    // The label showing the key of a function ("付款结账" → fk, ...).
    QLabel *keyLabel(const QString &function) const { return m_keyLabels.value(function); }
    bool activated() const { return m_activated; }
    // Shows every function's key from the settings in the hot-key panel (at activation and after
    // the hot-key settings are confirmed); F5 stays beside the pay key.
    void refreshKeyCaptions();

public slots:
    void FormShow();
    void FormActivate();
    void setInitValue(const QString &saleNo);
    void openGridViewData(const QString &saleNo);
    void updateBottomHjje();
    void setFilterGoods(const QString &text);
    void selectGoods();
    void getHyGrid();
    void setHyxx();
    void updateJf();
    void posYxsp();
    void btnSaveClick(); // the line-edit panel's "确定(F5)"
    void btnExitClick(); // the line-edit panel's "退出(Esc)"
    void delCurrRec();
    void delAllRec();
    void setZp();
    void posGD();
    void posJG();
    void posFk();
    void openQx();
    void suoJi();
    void btnHuanbanClick();
    void btnRhyaddClick();
    void btnRhyxfClick();
    void loadKey();
    // The dispatcher of every key the window sees first; true when the key was used.
    bool FormKeyDown(QKeyEvent *event);

public:
    QPushButton *btnSet, *btnFun;
    QMenu *PopupMenu_Set, *PopupMenu_Fun;
    QLabel *pos_Name, *labelJf, *compName;
    QComboBox *comUser, *comCk;
    QLineEdit *tjf;
    QFrame *RzPanel_Goods;
    ListGrid *cxGrid1;
    ListGrid *cxGrid2;
    QFrame *RzPanel_Mid;
    QLineEdit *tbh;
    QLabel *hjsl, *hjje;
    QToolButton *btnHelp1, *btnHelp2;
    QFrame *RzPanel_Bottom1;
    QLineEdit *hy_bh;
    QFrame *RzPanel_Bottom, *RzPanel_Bottom2;
    MemberPickPanel *RzPanel_Hy;
    QFrame *RzPanel_Spsl;
    QLabel *spsl_gname, *spsl_ls_sl;
    QLineEdit *xsl, *spyj, *dzl, *spdj;
    QCheckBox *chkDj, *chkZdzk;
    QLabel *RzStatusPane_Soft, *pos_Status, *clock;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *memberLabel(const QString &field) const { return m_memberLabels.value(field); }
    QString handlerSn() const;
    bool cartHasRows() const;
    void toggleHelp();
    void showMenuEntries();
    void takeMember(const Row &member);
    bool authorise(const QString &caption);
    void closeLinePanel();
    void setCartFont(int size);
    // Gives every cart column the width of what it usually holds in the cart's font.
    void sizeCartColumns();
    // Creates the registered dialog, shows it modally and frees it (after its right, if any).
    void openDialog(const QString &name);
    void addMenuEntry(const QString &caption, const QString &window, std::function<void()> action,
                      QMenu *menu = nullptr);

    pos::Sale m_sale;
    pos::PosParams m_params;
    SharedQuery *Q_Posxs;
    SharedQuery *Q_PosGoods;
    QHash<QString, int> m_keys; // function → key code
    QHash<QString, QLabel *> m_keyLabels;
    QHash<QString, QLabel *> m_memberLabels;
    QHash<QAction *, QString> m_menuWindows; // entries shown only once their window is registered
    Row m_foundMember;                       // the member the card search found
    bool m_shown = false;
    bool m_activated = false;
    bool m_paying = false;
    bool m_leaving = false;
};

extern TF_PosMainForm *F_PosMainForm;
