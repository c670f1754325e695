// What the supplier and customer lists share: the command buttons, the quick search over
// the loaded rows, the grid on the partner query with its popup, disabling, deleting with
// its refusals, printing, export, and the import and copy windows opened by name. Each list
// names its table, columns and captions and brings its own dialogs.
#pragma once
#include "database/SharedQuery.h"
#include "frame/MasterDialog.h"

#include <QStringList>
#include <QVector>
#include <functional>

class ListGrid;
class QAction;
class QLineEdit;
class QMenu;

class PartnerListWindow : public MasterDialog {
    Q_OBJECT
public:
    struct Config {
        QString title;     // "供货商信息"
        QString queryName; // "Q_Ghsxx"
        QString table;     // "jxc_ghsxx"
        QString snColumn;  // "ghs_sn"
        QString forbidColumn;
        QString searchLabel; // "请输入供货商的相关信息进行查询："
        QString forbidNote;  // "(被“禁用”的供货商，做采购操作时将不再显示)"
        QStringList quickFields;
        QVector<QueryModel::Column> columns;
        QVector<int> widths;
        QString footerField, footerPrefix; // the count under this column, after the prefix
        QStringList popup;                 // 增加, 修改, 删除, 禁用 with their accelerators
        QString deleteQuestion;
        QString reportTemplate; // "ghsgl.fr3"
        QString importWindow, copyWindow;
        // The list's data functions.
        std::function<QString(Database &, const QString &sn)> deleteRefusal;
        std::function<void(Database &, const QString &sn)> deleteRow;
        std::function<void(Database &, qint64 id, bool on)> setForbidden;
    };
    PartnerListWindow(const Config &config, QWidget *parent);
    ListGrid *grid() const { return m_grid; }
    QMenu *popup() const { return m_popup; }

public slots:
    void FormActivate() override;
    void reload();     // runs the list query again (after a dialog opened from here)
    void searchKeys(); // quick search (F2, "查询(F2)", "全部(&Y)")
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnForbidClick(); // "禁用"
    void btnSearchClick(); // 查找
    void btnAllClick();    // "全部(&Y)"
    void btnPrinClick();
    void btnExportClick();
    void btnImportClick();
    void btnCopyClick();

public:
    QLineEdit *tkey;
    QAction *actForbid;

protected:
    // The list's own dialogs.
    virtual void addDialog() = 0;
    virtual void modifyDialog() = 0;
    virtual void searchDialog() = 0;
    // The advanced search: an AND of "contains, ignoring case" over the non-empty fields.
    void filterBy(const QVector<QPair<QString, QString>> &conditions);
    void done(int r) override;

    ListGrid *m_grid;
    QMenu *m_popup;

private:
    Config m_config;
};
