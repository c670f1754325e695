// Goods issue: the goods of audited sales leaving physical stock, line by line against the
// sale lines. The frame's tabs key issues, list the pending ones, list audited issues
// (where audits are cancelled) and the sales with goods still to hand out (taken whole, or
// closed); the issue adds its stock test of a whole sale and its query statements.
#pragma once
#include "frame/AgainstSourceWindow.h"
#include "sales/GoodsIssue.h"

class TF_Spck_Add;

class TF_Spck : public AgainstSourceWindow {
    Q_OBJECT
public:
    explicit TF_Spck(QWidget *parent = nullptr);

    void FormActivate() override;

    // The frame's boxes under this window's established names.
    QLineEdit *&tcksl = tTotal;
    QLabel *&khname4 = labAwaiting;
    QPushButton *&btn_Zdck4 = btnTakeWhole;

    TF_Spck_Add *picker();

protected:
    QueryViews::Setup querySetup() override;
    QVector<QueryModel::Column> awaitingColumns() const override;
    QVector<QueryModel::Column> awaitingLineColumns() const override;
    QString awaitingSql(Params &params) override;
    QString awaitingLinesSql(const QString &sourceNo, Params &params) override;
    bool mayTakeWhole(const Row &sale) override;
    void takeWholeLines(const Row &sale, const QString &number) override;
    bool amountsShown() const override;
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;

private:
    TF_Spck_Add *m_picker = nullptr;
};
