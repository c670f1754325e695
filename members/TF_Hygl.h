// "会员管理": the member list with its search bar and every member operation of the toolbar,
// the "其他设置" menu and the list's right-click menu. The dialogs are opened through the
// window registry, given the member by EditFlag, and the list is queried again after them.
#pragma once
#include "frame/MasterDialog.h"
#include "members/MemberManagement.h"

#include <optional>

class DateRangeBar;
class ListGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QLineEdit;
class QMenu;
class QToolButton;
class SharedQuery;

class TF_Hygl : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hygl(QWidget *parent = nullptr);
    ~TF_Hygl() override;

    QComboBox *comDj;      // "会员等级："
    QComboBox *comZt;      // "会员状态："
    QLineEdit *tkey;       // "会员卡号或姓名或电话："
    ListGrid *cxGrid;      // the member list
    QToolButton *btnQtsz;  // "其他设置"
    QMenu *popQtsz, *popList;
    QPushButton *btnSms;   // "发送短信"
    SharedQuery *query() const { return m_list; }

    QTabWidget *tabs;
    // "会员消费情况"
    DateRangeBar *xsDate;
    QLineEdit *xsKey;
    ListGrid *xsGrid;
    // "会员续费情况"
    DateRangeBar *xfDate;
    QLineEdit *xfKey;
    ListGrid *xfGrid;
    // "会员多级显示"
    QTreeWidget *tree;
    QLineEdit *treeKey;    // "会员卡号："
    QCheckBox *chkAll;     // "所有"
    QLabel *lblInfo;       // the chosen member's fields
    ListGrid *treeGrid;

public slots:
    void FormActivate() override;
    void btnSearchClick(); // "查询(F2)"
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnImportClick();
    void btnPlxfClick();
    void btnHykszClick();
    void btnXfClick();
    void btnJcClick();
    void btnGjcxClick();
    void btnExportClick();
    void btnPrintClick();
    void btnSmsClick();
    void btnHkClick();
    void btnZzClick();
    void btnStatusClick();
    void btnPwdClick();
    void btnJfClick();
    void btnClearJfClick();
    void btnJeClick();
    void btnClearWalkInClick();
    void btnClearJeClick();
    void btnMobileClick();
    void btnPhotoClick();
    void btnLayoutClick();
    void btnXsClick();  // the consumption query (F3 on any tab)
    void btnXfCxClick(); // the journal query
    void loadTree();
    void showTreeMember();
    void treeKeyEnter();

private:
    members::SearchBar searchBar() const;
    // Runs the member search; the advanced options are used by this one search only.
    void search(const std::optional<memberquery::AdvancedQuery> &advanced = std::nullopt);
    // Runs the last statement again, keeping the member of that card or hy_sn current.
    void requery(const QString &field = {}, const QString &value = {});
    bool hasRow() const;
    Row current() const;
    // Opens the registered dialog with EditFlag as given, modally, and frees it afterwards.
    // False when nothing is registered under the name.
    bool openDialog(const QString &name, const QString &editFlag = {});
    // An upkeep dialog of the current member (EditFlag = its row id), then afterUpkeep.
    void openUpkeep(const QString &name);
    // After an upkeep dialog: re-query and position on the card it answered in CallerFlag.
    void afterUpkeep();
    // Clears the points or the spend of the members the search bar matches as it stands.
    void clearAll(bool points);
    void applyCustomCaptions();
    void setStatusCaptions();

    QWidget *historyTab(DateRangeBar *&dates, QLineEdit *&key, ListGrid *&grid, SharedQuery *query,
                        const std::function<void()> &run, const std::function<void()> &print);
    void printConsumption();
    void printJournal();

    SharedQuery *m_list, *m_xs, *m_xf, *m_tree;
    QAction *actStatusQ = nullptr, *actStatusL = nullptr, *actLayout = nullptr;
};
