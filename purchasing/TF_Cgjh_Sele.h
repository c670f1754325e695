// The purchase line editor: one goods line with price proposals, its purchase history
// and the supplier's quotes; it writes where EditFlag says.
#pragma once
#include "frame/MasterDialog.h"
#include "purchasing/PurchaseReceipt.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class ListGrid;

class TF_Cgjh_Sele : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget *parent = nullptr);
    ~TF_Cgjh_Sele() override;

    void FormActivate() override;
    void btnOKClick();
    // Applies the total rule and shows the values.
    void setZje();

    QLabel *gsn, *gname, *ggname, *dwname, *colorname, *gsccs, *gbz, *gkc, *gscjj;
    QLineEdit *tsl, *tgpjjj, *ttax, *ttaxdj, *tdzl, *tzje, *tnote;
    QTabWidget *cxPage;
    ListGrid *historyGrid, *quoteGrid;
    QString LineWarehouseSn;

    purchasing::LineEditorModel &model() { return m_model; }
    // Shows the model's values in the fields, except the one being typed in.
    void showValues(QLineEdit *typing = nullptr);

private:
    purchasing::LineEditorModel m_model;
    QString m_supplier;
};

extern TF_Cgjh_Sele *F_Cgjh_Sele;
