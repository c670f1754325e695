// "增加消费": the checkout of a counter sale for the member handed over in EditFlag. The
// cart fills from the goods picker and the line dialogs; "确定(F5)" takes the payment and
// then writes and posts the sale in one transaction, composes the member's message and
// prints the receipt.
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TF_Qtxs_Fk;

class TF_Qtxs_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_Add(QWidget *parent = nullptr);
    ~TF_Qtxs_Add() override;
    ListGrid *cart() const { return m_cart; }
    // The payment dialog of the last confirmation (kept after a cancelled payment).
    TF_Qtxs_Fk *paymentDialog() const { return m_payment; }
    // Number of the last sale written, and the message composed for its member ("" when none).
    QString lastBillNo() const { return m_lastBillNo; }
    QString lastSms() const { return m_lastSms; }

public slots:
    void FormActivate() override;
    void btnAddClick();  // "添加商品(F8)"
    void btnModiClick(); // "修改(F9)"
    void btnDeleClick(); // "删除(Del)"
    void btnNoteClick();       // the remark picker
    virtual bool btnOkClick(); // "确定(F5)"
    void updateTotal();

public:
    QLabel *lblCard, *lblName, *lblRule, *lblLevel, *lblPoints, *lblSpend, *lblBalance, *lblRate;
    QLineEdit *thjje;
    QLineEdit *tjf;
    QLabel *labelJf;
    QComboBox *comCk;
    QComboBox *comUser;
    QComboBox *comNote;
    QCheckBox *chkXp;
    QLineEdit *txp;

protected:
    // The return window shares this window's member panel, cart, boxes and buttons and
    // differs in its picker, its points label and its save.
    virtual void openPicker();
    virtual void updatePointsPreview();
    QString memberSn() const { return m_memberSn; }
    void setLastBillNo(const QString &number) { m_lastBillNo = number; }
    QGridLayout *m_saleGrid = nullptr;
    bool m_returnCart = false; // lines of a return: the line dialog asks nothing about stock
    void setNoteCaller(const QString &caller); // the remark picker's CallerFlag ("qtxs")

private:
    void reloadCart();
    QString m_memberSn;
    QString m_noteCaller;
    ListGrid *m_cart;
    TF_Qtxs_Fk *m_payment = nullptr;
    QString m_lastBillNo;
    QString m_lastSms;
};
