// Goods receipt: the goods of audited purchases arriving in physical stock, line by line
// against the purchase lines. The frame's tabs key receipts, list the pending ones, list
// audited receipts (where audits are cancelled) and the purchases with goods still to come
// (taken whole, or written off); the receipt adds its supplier and its query statements.
#pragma once
#include "frame/AgainstSourceWindow.h"
#include "purchasing/GoodsReceipt.h"

class TF_Cgrk_Add;

class TF_Cgrk : public AgainstSourceWindow {
    Q_OBJECT
public:
    explicit TF_Cgrk(QWidget *parent = nullptr);
    ~TF_Cgrk() override;

    void FormActivate() override;

    // The frame's boxes under this window's established names.
    QLineEdit *&trksl = tTotal;
    QLabel *&ghsname4 = labAwaiting;
    QPushButton *&btn_Zdrk4 = btnTakeWhole;

    TF_Cgrk_Add *picker();

protected:
    QueryViews::Setup querySetup() override;
    QVector<QueryModel::Column> awaitingColumns() const override;
    QVector<QueryModel::Column> awaitingLineColumns() const override;
    QString awaitingSql(Params &params) override;
    QString awaitingLinesSql(const QString &sourceNo, Params &params) override;
    void takePartner(const Row &purchase) override;
    QString headerPartner() const override { return partnerSn; }
    void fillReportPartner(const Row *stored, report::Report &rep) override;
    bool amountsShown() const override;
    void entryF2(int tab) override;
    void updateBottomJe() override;
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TF_Cgrk_Add *m_picker = nullptr;
};
