// The goods imports: "导入商品信息" (mapped, with instructions and a category step) and the
// fixed-column "商品单价信息导入", "商品辅助单位数据导入" and "商品库位信息导入".
#pragma once
#include "frame/ImportWindows.h"
#include "masterdata/GoodsImport.h"

class CategoryTree;
class QComboBox;

class TF_Spxxgl_Import : public MappedImportWindow {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Import(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnStartClick();   // "准备开始"
    void DBTreeViewClick(); // a category clicked
    void btnNext2Click();   // to the mapping step

public:
    CategoryTree *tree;
    QLabel *lClass;
    QPushButton *btnNext2;
    QCheckBox *chkAutoBH, *chkRepeat, *chkSptm;
    QComboBox *comCk;

protected:
    QVector<sheetimport::StagedRow> stageRows(const workbook::Sheet &sheet, const sheetimport::Columns &columns,
                                              bool allTicked) override;
    Outcome runImport(const workbook::Sheet &sheet, const sheetimport::Columns &columns,
                      QVector<sheetimport::StagedRow> &staged) override;

private:
    void selectNode();
    goodsimport::Options options() const;
    QString m_classSn;
    int m_classCid = 0;
    bool m_root = false;
};

// The three fixed-column goods imports share the reading and the result list.
class GoodsFixedImport : public FixedImportWindow {
    Q_OBJECT
public:
    using FixedImportWindow::FixedImportWindow;
    // Reads the file and runs the import's step on it (tests give the path).
    void runFile(const QString &path);

protected:
    void btnMainClick() override;
    // The import's step on the sheet; the rows are shown, then the summary.
    virtual goodsimport::FixedResult step(const workbook::Sheet &sheet) = 0;
    virtual void afterStep(const goodsimport::FixedResult &result);
    void show(const goodsimport::FixedResult &result);
};

class TF_Spxxgl_ImportDj : public GoodsFixedImport {
    Q_OBJECT
public:
    explicit TF_Spxxgl_ImportDj(QWidget *parent = nullptr);
    void FormActivate() override;
    QComboBox *comDj; // "选择导入的单价："

protected:
    goodsimport::FixedResult step(const workbook::Sheet &sheet) override;
};

class TF_Spxxgl_ImportKw : public GoodsFixedImport {
    Q_OBJECT
public:
    explicit TF_Spxxgl_ImportKw(QWidget *parent = nullptr);

protected:
    goodsimport::FixedResult step(const workbook::Sheet &sheet) override;
    void afterStep(const goodsimport::FixedResult &result) override;
};

class TF_Spxxgl_ImportFzdw : public GoodsFixedImport {
    Q_OBJECT
public:
    explicit TF_Spxxgl_ImportFzdw(QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    void btnOpenClick() override; // "打开文件(F2)": reads and checks
    void btnMainClick() override; // "导入(F5)": writes
    goodsimport::FixedResult step(const workbook::Sheet &sheet) override;
    void afterStep(const goodsimport::FixedResult &result) override;

private:
    int m_failures = 0;
};
