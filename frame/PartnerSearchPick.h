// The partner pick dialog of a query's advanced search: the kind's active partners, filtered
// in place as the operator types over the kind's fields; "确定(F5)", F5 or a double click
// writes the chosen partner's name into the search dialog's partner box.
#pragma once
#include "database/SharedQuery.h"
#include "frame/MasterDialog.h"

class ListGrid;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

class PartnerSearchPick : public MasterDialog {
    Q_OBJECT
public:
    struct Setup {
        QString title;         // "选择供货商"
        QString searchCaption; // "查找供货商(F2)："
        QString queryName;     // the shared query the list is read into
        QVector<QueryModel::Column> columns;
        QStringList searchFields;
        QString nameField; // what is written into the target
    };
    // target: the search dialog's partner box, the only thing the dialog writes.
    PartnerSearchPick(const Setup &setup, QLineEdit *target, QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tKey;
    ListGrid *grid;
    QPushButton *btnOK, *btnCancel;
    QHBoxLayout *buttons; // a member adds its own buttons here

protected:
    // Reads the partner list afresh.
    virtual void openList() = 0;

private:
    void filter();
    Setup m_setup;
    QLineEdit *m_target;
};
