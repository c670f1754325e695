// "单项打折": the item discounts of one goods per customer class, written at once by
// "修改折扣" and taken back unless "保存" confirms them; and the entry of one class's item
// discount as a discount or as a price.
#pragma once
#include "frame/MasterDialog.h"

#include <QHash>
#include <optional>

class ListGrid;
class QGroupBox;
class QLabel;
class QLineEdit;

// Works on the goods whose code is in SelSupplierSn; hands the last discount set to the
// adjustment through PayCallerCode.
class TF_Spxxgl_Dxdz : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dxdz(QWidget *parent = nullptr);

    ListGrid *grid() const { return m_grid; }

public slots:
    void FormActivate() override;
    void setGridValue(); // fills the class rows
    void btnModiClick(); // "修改折扣(F3)"
    void btnSaveClick(); // "保存(F5)"

public:
    QLabel *lName, *lSj;

protected:
    void done(int r) override;

private:
    void clearDz(); // gives the changed classes their earlier item discounts back

    ListGrid *m_grid;
    QString m_goodsSn;
    double m_salePrice = 0;
    // Changed classes with the item discount each had when the dialog opened.
    QHash<QString, std::optional<double>> m_changed;
    bool m_saved = false;
};

// Enters one class's item discount; answers through EditFlag (the discount as text, "" none).
class TF_Spxxgl_Dxdz2 : public MasterDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Dxdz2(const QString &className, double salePrice, QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void chkDzClick(bool on);
    void tdxzkKeyUp(); // a typed discount gives the price
    void tsjKeyUp();   // a typed price gives the discount
    void btnSaveClick();

public:
    QGroupBox *chkDz; // "对" + class + "单项打折"
    QLineEdit *tdxzk, *tsj;

private:
    double m_salePrice;
};
