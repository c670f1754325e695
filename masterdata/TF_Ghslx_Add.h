// "供货商联系记录": adding a contact with a supplier (TF_Ghslx_Add) and changing a recorded
// one (TF_Ghslx_Modi). The supplier is the one the overview shows, handed over by its code.
#pragma once
#include "frame/MasterDialog.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;

class TF_Ghslx_Add : public MasterDialog {
    Q_OBJECT
public:
    // A new contact with the supplier: today, the first staff member, an empty text.
    TF_Ghslx_Add(const QString &supplierSn, QWidget *parent = nullptr);

    void btnOKClick(); // F5: checks, writes, closes
    bool saved() const { return m_saved; }

    QComboBox *comUser; // "联系人：" the staff who made the contact
    QDateEdit *tdate;   // "联系时间："
    QPlainTextEdit *tnote;

protected:
    // id 0: a new record.
    TF_Ghslx_Add(const QString &supplierSn, qint64 id, QWidget *parent);

private:
    QString m_supplierSn;
    qint64 m_id = 0;
    bool m_saved = false;
};

class TF_Ghslx_Modi : public TF_Ghslx_Add {
    Q_OBJECT
public:
    // The recorded contact `id` with its date, text and staff member (chosen by name).
    TF_Ghslx_Modi(qint64 id, const QString &date, const QString &note, const QString &staffName,
                  QWidget *parent = nullptr);
};
