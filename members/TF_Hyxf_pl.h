// "批量续费": tops up every ticked member with the same amount in cash. The ticks are the
// members' hy_chk, stored as they are clicked; each member's top-up is committed before the
// next one, and a bar shows how far the batch is.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;

class TF_Hyxf_pl : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_pl(QWidget *parent = nullptr);
    // The messages composed in the last batch, one per member due one.
    const QStringList &lastSms() const { return m_lastSms; }

public slots:
    void FormActivate() override;
    bool btnOKClick(); // "确定(F5)"

public:
    QTableWidget *grid;
    QLabel *lblCount;
    QCheckBox *chkAll;
    QLineEdit *txfje, *tnote;
    QProgressBar *progress;

    enum { ColTick, ColCard, ColName, ColRule, ColLevel, ColPoints, ColSpent, ColBalance };

private:
    void loadList();
    bool m_loading = false;
    QStringList m_lastSms;
};
