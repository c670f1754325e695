// "前台销售": the front-desk sale window. The operator finds the member by card number or in
// the search list (with the member's password when there is one), sees the member's data and
// front-desk history and rings up sales through the checkout. The window decides the pricing
// member (CurMemberLevelSn, CurMemberDiscount) of the front-desk dialogs. Actions built by later
// steps (counted-card use, returns, top-ups, gifts, member management) show their buttons only
// once their windows are registered.
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class MemberPickPanel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Row;
class TF_Qtxs_Add;

class TF_Qtxs : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs(QWidget *parent = nullptr);
    QString FrontDeskMemberSn; // the current member; empty when none
    MemberPickPanel *searchPanel() const { return m_search; }
    ListGrid *history() const { return m_history; }
    ListGrid *historyLines() const { return m_lines; }
    ListGrid *gifts() const { return m_gifts; }
    // The label showing a field of the member panel ("hy_bh", "hy_zhje", "status", "count", ...).
    QLabel *memberLabel(const QString &field) const;
    // Shown after a checkout for the tests and the operator: the last checkout window.
    TF_Qtxs_Add *lastCheckout() const { return m_checkout; }

public slots:
    void FormActivate() override;
    void btnQueryClick();    // "查询(F2)": look up the box text by card number
    void btnClearClick();    // "清除信息(F3)"
    void btnAddSaleClick();  // "添加消费(F4)"
    void btnCountedClick();  // "计次卡消费(F5)"
    void btnReturnClick();   // "前台退货(F6)"
    void btnTopupClick();    // "会员续费(F7)"
    void btnGiftAddClick();  // "添加(F4)" on the gifts tab
    void btnGiftModiClick(); // "修改(F5)" on the gifts tab
    void btnGiftDeleClick(); // "删除(F6)" on the gifts tab
    void btnMemoSaveClick(); // "保存(F5)" on the remark tab
    void btnShowListClick(); // the button beside the card box
    void takeListedMember(); // "确定(F5)" of the search list
    void lookUpWalkIn();     // Home

public:
    QLineEdit *tbh;
    QTabWidget *cxPage;
    QPlainTextEdit *memoNote;
    QPushButton *btnAddSale, *btnCounted, *btnReturn, *btnTopup, *btnGiftAdd, *btnGiftModi, *btnGiftDele, *btnGiftSet;
    QPushButton *btnSpxstj, *btnPrintSet, *btnKccx, *btnHyksz, *btnHygl, *btnCgjh;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    void lookUpCard(const QString &cardText);
    void showMember(const Row &member);
    void openHistory();
    void openLines();
    void openGifts();
    void refreshMember(); // the member's panel, history and gifts read again
    bool requireMember(const QString &message);
    void openRegistered(const QString &name);

    MemberPickPanel *m_search;
    ListGrid *m_history;
    ListGrid *m_lines;
    ListGrid *m_gifts;
    QHash<QString, QLabel *> m_labels;
    QHash<QString, QLabel *> m_captions; // the six relabelled detail fields
    TF_Qtxs_Add *m_checkout = nullptr;
};
