// "资产信息": entry of one addition or reduction of a fixed asset; a known asset number fills
// in that asset's details and empties the amount.
#pragma once
#include "database/Database.h"

#include <QDialog>
#include <optional>

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;

class TF_Gdzc_Zj : public QDialog {
    Q_OBJECT
public:
    // A change of the row when given, else a new row.
    explicit TF_Gdzc_Zj(const std::optional<Row> &current, QWidget *parent = nullptr);

    QLineEdit *tbh, *tmc, *tlx, *tdw, *tbm, *tggxh, *tzjys, *tnbfl, *tghs, *tnote;
    QDateEdit *dateCg;
    CurrencyEdit *tje;
    QComboBox *comUser;
    QPushButton *btnOK, *btnExit;

    // The row saved (0 before).
    qint64 savedId() const { return m_savedId; }

    void btnOKClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormActivate();
    void numberLeft();
    std::optional<Row> m_current;
    qint64 m_savedId = 0;
};
