// Customer return ("顾客退货"): a member brings goods back into one warehouse. Lines are
// written as they are keyed (through the picker and the line editor), the header on saving;
// the second tab lists the returns waiting for audit. A return may also be filled in one
// step from an audited sale ("整单退货"), whose saving marks that sale. The frame does the rest.
#pragma once
#include "frame/ReturnWindow.h"
#include "sales/SalesReturn.h"

class TF_ModiDateXs;
class TF_Xsth_Add;
class TF_Xsth_Sele;

class TF_Xsth : public ReturnWindow {
    Q_OBJECT
public:
    explicit TF_Xsth(QWidget *parent = nullptr);

    void FormActivate() override;
    // "保存(F5)".
    void btnOKClick() override;
    // "整单退货(F7)": the sales query in return mode, whose chosen sale fills this window.
    void btnZdthClick() override;
    // A sale returned as a whole: its header into this window (a window not asking for it
    // gets a new number and its lists first); the query copies the lines under billNo().
    void takeWholeReturn(const Row &sale, bool prepareNew) override;
    // Fills the report of the number: mode "1" from the window, "2" from the saved return.
    void setPrinPara(const QString &number, const QString &mode, report::Report &rep);

    // The member's name box (an established name): the frame's partner box.
    QLineEdit *tkh;

    sales::ReturnHeader currentHeader() const;
    TF_Xsth_Add *picker() const { return m_picker; }

protected:
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    HeaderChanger *headerChanger() override;
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    QString auditDocument(const QString &number) override;
    void removePending(const QString &number) override;
    bool removePendingLine(const QString &number, qint64 lineId) override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;

private:
    void takeCustomer(const QString &memberSn);
    void applyColumnRights();

    TF_Xsth_Add *m_picker = nullptr;
    TF_Xsth_Sele *m_editor = nullptr;
    TF_ModiDateXs *m_changer = nullptr;
};
