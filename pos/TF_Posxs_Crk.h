// "POS 出入款管理": the cash that cashiers paid into or took out of the till (jxc_crk), the
// till's rows and the back office's alike, with the entry of a movement for a cashier
// ("入款" / "出款").
#pragma once
#include "frame/MasterDialog.h"
#include "frame/StatisticsWindow.h"
#include "pos/PosSale.h"

class QComboBox;
class QLabel;

namespace pos {
// The movements of the range, newest first: id, gl_djh, crk_rq, rkje, ckje, dnote ("POS 入款"
// or "POS 出款"), a_name, a_name2; one cashier's by the exact name, or everyone's ("").
Statement cashMovementsStatement(const QString &from, const QString &to, const QString &cashier);
} // namespace pos

class TF_Posxs_Crk : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Crk(QWidget *parent = nullptr);

    QComboBox *comAdmin; // "所有收银员" and the operators
    QPushButton *btnRk, *btnCk;
    ListGrid *cxGrid1;

    void btnSearch1Click() override;
    // "入款" ("r") and "出款" ("c"): the entry dialog, then the list again.
    void addMovement(const QString &flag);

protected:
    ListGrid *gridInView() const override { return cxGrid1; }
    QString printTemplate() const override { return QStringLiteral("poscrk.fr3"); }
    QVector<report::ReportVariable> morePrintVariables() const override;
    bool documentsInView() const override { return false; }
    void resetFilters() override;
};

class TF_Posxs_Crk_Add : public MasterDialog {
    Q_OBJECT
public:
    TF_Posxs_Crk_Add(const QString &flag, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLabel *gldjh;
    QLineEdit *tje;
    QComboBox *comAdmin;

private:
    QString m_flag;
};
