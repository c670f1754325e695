// "退货": a customer brings back goods of an earlier counter sale. The sale number loads what
// is left to return of its lines; the cashier drops lines or lowers quantities, and F5 asks
// in "退货金额" how the refund is paid out, then saves and posts the return.
#pragma once
#include "pos/PosLinesDialog.h"
#include "pos/PosReturn.h"

class ListGrid;
class QFrame;
class QLabel;
class QLineEdit;
class SharedQuery;
class TF_Posxs_Thje;

class TF_Posxs_Th : public PosLinesDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Th(QWidget *parent = nullptr);
    QString returnNo() const { return m_returnNo; }

public slots:
    void FormActivate() override;
    void loadSale();
    void deleteLine();
    void showQuantity();
    void confirmQuantity();
    void confirmReturn();
    void reject() override;

public:
    QLabel *gldjh, *hy_bh, *pos_xsrq;
    QLineEdit *txsdh, *tspbh;
    SharedQuery *Q_Posth;
    TF_Posxs_Thje *F_Posxs_Thje = nullptr;

protected:
    void reload() override;

private:
    // Runs the return; false when it was not saved.
    bool runReturn();
    QString m_returnNo;
    pos::ReturnedSale m_sale;
};
