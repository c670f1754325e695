// "供货商管理": one supplier at a time, found through the key box and its picker: its
// contact data, what the business owes it, its audited receipts and returns with their
// lines, a note and the log of contacts. The shown supplier is kept by its code here, so
// that the note and the contacts stay with it whatever other windows opened from here do.
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class PartnerPickPanel;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TF_GhsZhgl : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_GhsZhgl(QWidget *parent = nullptr);
    ~TF_GhsZhgl() override;

    void FormActivate() override;
    void btnSearchClick(); // "查询"
    void btnGhsglClick();  // "供货商管理"
    void btnWlzwClick();   // "供货商账务"
    void btnSaveClick();   // "保存" the note
    void btnAddClick();    // contacts: "增加"
    void btnModiClick();   // "修改"
    void btnDelClick();    // "删除"
    void btnChaKanClick(); // "查看单据(&Z)"
    // Shows the supplier (the picker's choice).
    void showSupplier(const QString &code);

    QString shownSupplierSn() const { return m_supplierSn; }

    QLineEdit *tkey;
    QPushButton *btnSearch, *btnGhsgl, *btnWlzw, *btnExit;
    QLabel *lName, *lLxr, *lTele, *lAddress, *lYfje, *lSfje, *lQkje;
    QTabWidget *cxPage;
    ListGrid *cxGrid1, *cxGrid2, *cxGrid3;
    QPlainTextEdit *tnote;
    QPushButton *btnSave, *btnAdd, *btnModi, *btnDel;
    QMenu *docMenu;
    PartnerPickPanel *ghsPanel;

protected:
    // Closing lets the lists go; the next showing reads them again.
    void done(int result) override;

private:
    void loadDocuments();
    void loadLines();
    void loadNoteAndContacts();

    QString m_supplierSn;
};
