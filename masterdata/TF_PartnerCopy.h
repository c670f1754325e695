// "复制客户资料到供货商信息" (TF_Ghsgl_Copy) and "复制供货商信息到客户资料" (TF_Khgl_Copy):
// twin pickers that copy one partner to the other side, refused when its name is taken there.
#pragma once
#include "database/SharedQuery.h"
#include "frame/MasterDialog.h"

#include <QStringList>

class ListGrid;
class QLineEdit;

class PartnerCopyWindow : public MasterDialog {
    Q_OBJECT
public:
    struct Config {
        QString title;
        QString queryName; // the side copied from: "Q_Khxx" or "Q_Ghsxx"
        QString statement; // its rows offered
        QVector<QueryModel::Column> columns;
        QString keyLabel;
        QStringList keyFields;
        // Copies the row of that id to the other side; the refusal, or "" when copied.
        std::function<QString(qint64 id)> copy;
    };
    PartnerCopyWindow(Config config, QWidget *parent);
    ListGrid *grid() const { return m_grid; }

public slots:
    void FormActivate() override;
    void tkeyChange();
    void btnOKClick(); // "确定(F5)", double click

public:
    QLineEdit *tkey;

protected:
    void done(int r) override;

private:
    Config m_config;
    ListGrid *m_grid;
};

class TF_Ghsgl_Copy : public PartnerCopyWindow {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Copy(QWidget *parent = nullptr);
};

class TF_Khgl_Copy : public PartnerCopyWindow {
    Q_OBJECT
public:
    explicit TF_Khgl_Copy(QWidget *parent = nullptr);
};
