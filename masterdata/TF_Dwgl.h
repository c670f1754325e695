// Units, sizes and colours: one manager window and one add dialog per list,
// twins that differ only in their table, texts and the caller combo they refill.
// Opened with CallerFlag "spxxgl_add" or "spxxgl_modi", they write into the goods window's
// combo registered under that code (CallerTargets kinds "ComDw", "comGgxh", "comColor").
#pragma once
#include "frame/ListWindow.h"
#include "frame/MasterDialog.h"
#include "masterdata/StaffData.h"

class QComboBox;
class QLineEdit;

struct NameListTexts {
    namelists::NameList list;
    QString queryName;   // "Q_Dw"
    QString caption;     // "单位管理"
    QString nameCaption; // grid column "单位名称"
    QString addCaption;  // "增加单位"
    QString nameLabel;   // "单位名称："
    int maxLength = 32;
    bool refuseCharacters = false; // the size box drops the refused characters
    QString emptyMessage;          // "单位名称必须填写！"
    QString deleteQuestion;
    QString targetKind; // "ComDw"
    QString firstItem;  // "增加新单位..." or ""
};

// Refills a goods window's combo from the list: the first item when given, then every
// name newest first.
void refillNameCombo(QComboBox *combo, const NameListTexts &texts);

class NameListAdd : public MasterDialog {
    Q_OBJECT
public:
    NameListAdd(const NameListTexts &texts, QWidget *parent = nullptr);
    QString addedName() const { return m_added; }

public slots:
    void FormActivate() override;
    void saveValue();

public:
    QLineEdit *tname;

private:
    NameListTexts m_texts;
    QString m_added;
};

class NameListManager : public MasterDialog {
    Q_OBJECT
public:
    NameListManager(const NameListTexts &texts, QWidget *parent = nullptr);
    ListGrid *grid() const { return m_grid; }

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnDeleClick();
    void btnOKClick();
    void btnExitClick();
    void setComValue();
    // The add dialog's work after its save (tests call it with a name in place of the dialog).
    void afterAdd(const QString &name);

protected:
    void done(int r) override;
    QComboBox *callerCombo() const;

    NameListTexts m_texts;
    ListGrid *m_grid;
};

class TF_Dwgl : public NameListManager {
    Q_OBJECT
public:
    explicit TF_Dwgl(QWidget *parent = nullptr);
    static NameListTexts texts();
};
class TF_Ggxh : public NameListManager {
    Q_OBJECT
public:
    explicit TF_Ggxh(QWidget *parent = nullptr);
    static NameListTexts texts();
};
class TF_Color : public NameListManager {
    Q_OBJECT
public:
    explicit TF_Color(QWidget *parent = nullptr);
    static NameListTexts texts();
};
