// "打印设置": the receipt printer settings of the front desk (jxc_posprint). The columns
// without a control on this window are kept as they were. Also printXp, the receipt print
// of a stored counter sale.
#pragma once
#include "common/Receipt.h"
#include "frame/MasterDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TF_PosPrinSet : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_PosPrinSet(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnOKClick();

public:
    QCheckBox *chkZjdy;
    QComboBox *comKd;
    QLineEdit *tbt1, *tbt2, *tjz1, *tjz2;
    QLineEdit *tfs;
    QCheckBox *chkBzxx;

private:
    Receipt::PrinterSettings m_settings;
};

// Prints the receipt of the stored sale (or, for an "XT" number, of the stored return) on the template of the settings: the preview when
// the settings ask for it, otherwise `copies` copies on the default printer without a
// dialog (none when copies is below 1). False when the template is missing.
bool printXp(const QString &billNo, int copies, QWidget *parent = nullptr);
