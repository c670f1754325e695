// "单据备注信息设置": the common document remarks and the history of purchase-receipt notes;
// confirmed, it writes the chosen text into the caller's note control (CallerTargets kind
// "tnote" under CallerFlag). TF_Djbz_Add adds or changes one remark.
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QLineEdit;
class QTabWidget;

class TF_Djbz : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Djbz(QWidget *parent = nullptr);
    ~TF_Djbz() override;
    ListGrid *remarks() const { return m_remarks; }
    ListGrid *history() const { return m_history; }
    // The caller codes whose note control the dialog writes.
    static bool isKnownCaller(const QString &callerFlag);

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();

public:
    QTabWidget *pages;

protected:
    void done(int r) override;

private:
    ListGrid *m_remarks;
    ListGrid *m_history;
};

extern TF_Djbz *F_Djbz;

class TF_Djbz_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Djbz_Add(QWidget *parent = nullptr);
    QString btnFlag; // "1" add, "2" change the current remark

public slots:
    void FormActivate() override;
    bool btnOKClick();

public:
    QLineEdit *tname;
};

extern TF_Djbz_Add *F_Djbz_Add;
