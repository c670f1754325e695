// "选择打印单据样式": the operator picks the style of a sale or purchase receipt before it prints,
// among the styles the price rights allow; the choice holds until the settings load again.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace report {
class Report;
}

class TF_PrinSele : public QDialog {
    Q_OBJECT
public:
    explicit TF_PrinSele(QWidget *parent = nullptr);

    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QPushButton *btnOK;
    QPushButton *btnExit;

public slots:
    void FormActivate();
    void btnOKClick();
    void btnExitClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(int button);
    QLabel *Label1;
};

// Sets PrintStyleFlag to the family ("spxs" or "cgjh"), shows the dialog, frees it and clears
// the flag; SaleBillReport or PurchaseBillReport then holds the chosen style.
void ChoosePrintStyle(const QString &family, QWidget *parent = nullptr);

// How a stored document is to come out.
enum class BillOutput { Preview, Print, Pdf };

// The whole print of a stored document by its number: the template of its kind (after the
// print-style dialog when the settings ask for it), its lines on Q_GoodsPrin under
// "frxDBDataset1", its variables, then preview, print without a dialog, or a PDF at pdfPath.
// A missing template is an error naming the file and nothing prints. False when nothing came out.
bool PrintStoredBill(const QString &billNo, BillOutput output, QWidget *parent = nullptr, const QString &pdfPath = {});
// The same with the caller's report object (continuous printing loads the template once per call).
bool PrintStoredBill(report::Report &report, const QString &billNo, BillOutput output, QWidget *parent = nullptr,
                     const QString &pdfPath = {});
