// The sales statistics' dialogs: "过滤" (warehouse, document kind, handler and customer of
// the sales page) and "高级查询" (the supplier page's region and type).
#pragma once
#include "frame/MasterDialog.h"

class PartnerPickPanel;
class QComboBox;
class QLineEdit;
class QToolButton;

class TF_Spxstj_Cx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxstj_Cx(QWidget *parent = nullptr);
    // The warehouse combo lists what the window's does: without "所有仓库" under binding.
    void FormActivate() override;

    QComboBox *comCk, *comDj, *comUser;
    QLineEdit *tKh;
    QToolButton *btnKh;
    PartnerPickPanel *customerPanel;
    bool confirmed() const { return m_confirmed; }

private:
    bool m_confirmed = false;
};

class TF_Spxstj_Ghs : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxstj_Ghs(QWidget *parent = nullptr);
    void FormActivate() override;

    QComboBox *comDq, *comLx;
};
