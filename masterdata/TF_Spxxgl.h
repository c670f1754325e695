// "商品信息管理": the category tree on the left, the goods list on the right; adding, copying,
// modifying, deleting, disabling goods, the batch dialogs, moving categories, price tags, the
// goods report, the export and the pictures all start here.
#pragma once
#include "frame/ListWindow.h"
#include "frame/MasterDialog.h"

#include <QVector>

class CategoryTree;
class KeyedGrid;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
struct ListedGoods;
namespace report {
class Report;
} // namespace report

class TF_Spxxgl : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl(QWidget *parent = nullptr);
    ~TF_Spxxgl() override;

    QString SearchText;
    bool CopyPending = false;
    qint64 CopiedGoodsId = 0;

    KeyedGrid *grid() const { return m_grid; }
    QMenu *popup() const { return m_popup; }
    // The price tags of the selected goods / the goods report, ready to preview or print.
    bool preparePriceTags(report::Report &report);
    bool prepareGoodsReport(report::Report &report);

public slots:
    void FormActivate() override;
    void readList();                       // opens the list on its first page again
    void searchGoods();                    // Enter, typing (cs_hcj off) and the search button
    void treeClick();                      // a category clicked
    void searchClass(const QString &text); // category search above the tree
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnExportClick();
    void btnImportClick();           // "导入"
    void btnImportDjClick();         // "导入商品单价(&Y)"
    void btnCopyClick();             // "复制(&N)"
    void btnPasteClick();            // "粘贴(&P)"
    void btnClassClick();            // "修改类别(&Q)"
    void btnBatchDeleClick();        // "批量删除(&R)"
    void btnZdkcClick();             // "修改最低库存(&I)"
    void btnRepairClick();           // "商品数据匹配(F)"
    void btnForbidClick();           // "禁用(&S)"
    void btnBatchForbidClick();      // "批量禁用(&T)"
    void btnJmClick();               // "修改简码(&U)"
    void btnShowClassClick();        // "显示该类别商品(&V)"
    void btnPfjClick();              // "批量定义零售价(&W)"
    void btnFixedCostClick(bool on); // "(取消)预设进价作为销售成本价"
    void btnPriceTagClick();         // "打印被选择商品的标价签(&X)"
    void btnPrintClick();            // "打印商品信息(&Z)"
    void btnPictureClick();          // "查看图片(&D)"
    void btnLayoutClick();           // "定义列表布局(&B)"
    void btnMoveClassClick();        // "类别移动(&Z)"
    void gridClick();                // the picture preview with "单击显示图片"

public:
    QLineEdit *tkey, *tname;
    QLabel *lSearch;
    QCheckBox *chkDisp, *chkPic;
    QToolButton *btnImport, *btnOtherImport;
    QAction *actImportDj, *actImportDw, *actImportHw;
    QAction *actPaste, *actForbid, *actLayout, *actMoveClass;
    CategoryTree *tree;
    QLabel *Image_Pic;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    bool searchOnEnter() const;
    bool hasRows() const;
    QVector<ListedGoods> selectedGoods() const;
    QList<qint64> selectedIds() const;
    void afterDisabling();
    void locateGoods(const QString &sn);

    void previewReport(bool (TF_Spxxgl::*prepare)(report::Report &));
    QVector<QueryModel::Column> listColumns() const;

    KeyedGrid *m_grid;
    QMenu *m_popup;
    // What restricts the list besides the disabled goods and a typed search: a category
    // clicked and "显示该类别商品", each by its branch.
    QString m_classFilter;
    bool m_byClass = false;
    QString m_shownClass;
};

extern TF_Spxxgl *F_Spxxgl;
