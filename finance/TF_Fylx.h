// The kinds window "类型" (TF_Fylx): the expense or the income kinds of jxc_fylx, added and
// changed in "类型设置" (TF_Fylx_Sele), deleted unless built in or in use.
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QLineEdit;
class QPushButton;

class TF_Fylx : public MasterDialog {
    Q_OBJECT
public:
    // fx: 0 the expense kinds, 1 the income kinds.
    explicit TF_Fylx(int fx, QWidget *parent = nullptr);
    ListGrid *grid() const { return m_grid; }

    QPushButton *btnAdd, *btnModi, *btnDele, *btnExit;

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

protected:
    void done(int r) override;

private:
    void edit(bool modify);
    int m_fx;
    ListGrid *m_grid;
};

class TF_Fylx_Sele : public MasterDialog {
    Q_OBJECT
public:
    // id 0 adds a kind on the side fx; otherwise the kind of that id is changed.
    TF_Fylx_Sele(int fx, qint64 id, QWidget *parent = nullptr);

    QLineEdit *tname, *tnote;
    QPushButton *btnOK, *btnExit;

public slots:
    void FormActivate() override;
    void btnOKClick();

private:
    int m_fx;
    qint64 m_id;
};
