// Purchase return entry: goods go back to a supplier from one warehouse. Lines are written
// as they are keyed (only through the picker and the line editor), the header on save; the
// second tab lists the returns waiting for audit. The frame does the rest.
#pragma once
#include "frame/ReturnWindow.h"
#include "purchasing/PurchaseReturn.h"

class TF_Cgth_Add;
class TF_Cgth_Sele;
class TF_ModiDateTh;

class TF_Cgth : public ReturnWindow {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;
    // Audits one return; "" when audited (or nothing to do or answered No), else the reason.
    QString checkDj(const QString &billNo);
    // Fills the report for the number: flag "1" from the window, "2" from the stored return.
    void setPrinPara(const QString &billNo, const QString &flag, report::Report &rep);
    // "添加商品(F2)": only once a supplier is chosen.
    void show_Add_Form() override;
    // "审核单据(&W)": through the audit dialog, where refund, remark and account may change.
    void auditCurrent() override;
    // "整单退货": the purchase query in return mode, whose chosen receipt fills this window.
    void btnZdthClick() override;
    // A receipt returned as a whole: its header into this window (a window not asking for it
    // gets a new number and its lists first); the query copies the lines under billNo().
    void takeWholeReturn(const Row &receipt, bool prepareNew) override;

    // The header as keyed.
    purchasing::ReturnHeader currentHeader() const;

    TF_Cgth_Add *picker();
    TF_Cgth_Sele *editor();

protected:
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    QString auditDocument(const QString &number) override;
    void removePending(const QString &number) override;
    bool removePendingLine(const QString &number, qint64 lineId) override;
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    HeaderChanger *headerChanger() override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;

private:
    void setColumnRights();

    // A whole-document return keeps the refund of the receipt it copies while it is being
    // prepared; from the operator's first line change on, the refund follows the due again.
    bool m_keepCopiedRefund = false;
    TF_Cgth_Add *m_picker = nullptr;
    TF_ModiDateTh *m_changer = nullptr;
};
