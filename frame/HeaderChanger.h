// The header changer family: the header of one pending document (date with a number of
// the new date, warehouse, partner, handler, invoice, remark, account, paid amount and
// settlement). A member maps the header's columns and writes the change by its rules.
#pragma once
#include "frame/DocumentContext.h"
#include "frame/MasterDialog.h"

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;

class HeaderChanger : public MasterDialog {
    Q_OBJECT
public:
    HeaderChanger(const QString &caption, QWidget *parent = nullptr);

    // Shows the changer for the pending document of the context; the number it has
    // afterwards, or "" when nothing was saved.
    QString change(const DocumentContext &context);
    const DocumentContext &context() const { return m_context; }

    void dateCgChange();
    void btnSaveClick();

    QLabel *gldjh;
    QDateEdit *dateCg;
    QComboBox *comCk2, *comGhs, *comUser, *comYhzh, *comJsfs;
    QLineEdit *tfpno, *tfpje, *tnote, *tyfje, *tsfje;
    QString LoadedBillNo;
    QString LoadedBillDate;

    QString dateText() const;
    // Shows or hides a control with its caption.
    void setRowShown(QWidget *control, bool shown);

protected:
    // Fills the controls from the header row (with the partner's, warehouse's and handler's names).
    virtual void load(const Row &header) = 0;
    // Writes the change; the number afterwards ("" refuses: the member told the operator why).
    virtual QString save() = 0;

    QFormLayout *form;

private:
    DocumentContext m_context;
    QString m_saved;
    bool m_loading = false;
};
