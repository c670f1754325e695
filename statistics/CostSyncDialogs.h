// The two dialogs of "价格核对": "出库成本价同步" from the detail rewrites the cost of every
// cost-priced ledger row from a date, "进销存差额核对" from the summary at cost only the
// goods whose amount difference exceeds 1. Both warn first; each run is one transaction.
#pragma once
#include <QDialog>
#include <functional>

class Database;

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TF_Jxctj;

// What both dialogs share: the note, the start date, the warehouse (only the operator's
// under warehouse binding, else "所有仓库" first), the line option and F5 / Esc.
class CostSyncDialog : public QDialog {
    Q_OBJECT
public:
    QDateEdit *tdate1;
    QComboBox *comCk;
    QCheckBox *chkJg; // "修改原始单据的价格（销售单修改成本价）"
    QPushButton *btnSave, *btnExit;

protected:
    CostSyncDialog(TF_Jxctj *statistics, const QString &caption, const QString &dateCaption, const QString &note);
    virtual void btnSaveClick() = 0;
    // The chosen warehouse's code, "-1" for all.
    QString warehouseCode() const;
    // After the warning (No closes the dialog), the rewrite with progress; then the
    // statistics are searched again, "单价同步完成！" is shown and the dialog closes. A failure
    // is shown and leaves the dialog open.
    void rewrite(const QString &warning, const QString &label,
                 const std::function<void(Database &db, const QString &start, const QString &warehouse, bool lines,
                                          const std::function<void(int, int)> &progress)> &run);
    void keyPressEvent(QKeyEvent *event) override;

    TF_Jxctj *m_statistics;
    QVBoxLayout *m_fields;
};

class TF_Jxctj_Tb : public CostSyncDialog {
    Q_OBJECT
public:
    explicit TF_Jxctj_Tb(TF_Jxctj *statistics);

protected:
    void btnSaveClick() override;
};

class TF_Jxctj_Cehd : public CostSyncDialog {
    Q_OBJECT
public:
    explicit TF_Jxctj_Cehd(TF_Jxctj *statistics);
    QComboBox *comFw; // "当前选中的商品" / "所有商品"
    QLineEdit *tmsg;

protected:
    void btnSaveClick() override;
};
