// The goods import windows.
#include "masterdata/TF_Spxxgl_Import.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "masterdata/CategoryTree.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Brings goods data from Excel sheets into the database through one mapped import and three
// fixed-column ones. The mapped window leads from instructions to a category choice and on to the
// column mapping, and hands the choices made on its pages to goodsimport for staging and for the
// run. The fixed-column windows share one path: choose a file, read the first sheet, run the
// window's own step under a progress display, show the rows, then finish in afterStep. For prices
// and locations the step is the import itself, while auxiliary units are only checked there and
// written by a second click. A fresh label is built at each call here because a widget can sit in
// only one place.
QLabel *costNote(QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("预设进价 是该商品的成本价"), parent);
    l->setStyleSheet(QStringLiteral("color: #c83232;"));
    return l;
}

// A list that is not open is left closed, so an import does not open it as a side effect.
void reloadGoodsList()
{
    SharedQuery *list = F_DataModule->query(QStringLiteral("Q_Goods"));
    if (list->isOpen())
        list->refresh();
}
} // namespace

// ---------------------------------------------------------------- goods

TF_Spxxgl_Import::TF_Spxxgl_Import(QWidget *parent)
    : MappedImportWindow(QStringLiteral("导入商品信息"), QStringLiteral("jxc_goods"), QStringLiteral("商品"),
                         QStringLiteral("商品信息模板.xlsx"), QStringLiteral("Q_Goods"), parent)
{
    // Instructions.
    auto *intro = new QWidget(pages);
    auto *title = new QLabel(QStringLiteral("商品信息导入功能使用说明"), intro);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    auto *text =
        new QLabel(QStringLiteral("1、先选择导入的商品类别（选择“所有类别”时，每一行由“商品类别”一列指定类别）；\n"
                                  "2、打开Excel文件，核对Excel的列与商品资料字段的对应关系；\n"
                                  "3、选择要导入的商品资料，点击“导入”。\n"
                                  "每个导入的商品在所选仓库建立期初库存。"),
                   intro);
    text->setWordWrap(true);
    auto *introButtons = new QHBoxLayout;
    introButtons->addStretch();
    introButtons->addWidget(makeButton(QStringLiteral("准备开始"), [this] { btnStartClick(); }));
    introButtons->addWidget(makeButton(QStringLiteral("取消"), [this] { reject(); }));
    auto *introLayout = new QVBoxLayout(intro);
    introLayout->addWidget(title);
    introLayout->addWidget(text, 1);
    introLayout->addWidget(costNote(intro));
    introLayout->addLayout(introButtons);

    // The category step.
    auto *classPage = new QWidget(pages);
    auto *step = new QLabel(QStringLiteral("第一步：选择导入类别"), classPage);
    step->setStyleSheet(QStringLiteral("font-weight: bold;"));
    tree = new CategoryTree(classPage);
    tree->setPopupEnabled(false);
    lClass = new QLabel(classPage);
    auto *chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("所选类别："), classPage));
    chosen->addWidget(lClass, 1);
    auto *classButtons = new QHBoxLayout;
    classButtons->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。"), classPage));
    classButtons->addStretch();
    // Relies on the instructions being page 0; btnStartClick likewise relies on the category step
    // being page 1. Whoever adds or reorders leading pages has to adapt both numbers.
    classButtons->addWidget(makeButton(QStringLiteral("上一步"), [this] { pages->setCurrentIndex(0); }));
    btnNext2 = makeButton(QStringLiteral("下一步"), [this] { btnNext2Click(); });
    classButtons->addWidget(btnNext2);
    classButtons->addWidget(makeButton(QStringLiteral("取消"), [this] { reject(); }));
    auto *classLayout = new QVBoxLayout(classPage);
    classLayout->addWidget(step);
    classLayout->addWidget(tree, 1);
    classLayout->addLayout(chosen);
    classLayout->addWidget(costNote(classPage));
    classLayout->addLayout(classButtons);
    // itemClicked comes from the user's mouse only. A selection made by code does not pass through
    // DBTreeViewClick, which is why btnStartClick calls selectNode itself.
    connect(tree, &QTreeWidget::itemClicked, this, &TF_Spxxgl_Import::DBTreeViewClick);

    // The pages are added only after their layouts are complete, in the order in which the user
    // walks through them.
    insertLeadingPage(intro);
    insertLeadingPage(classPage);

    chkAutoBH = new QCheckBox(QStringLiteral("自动编号"), this);
    mappingOptions()->addWidget(chkAutoBH);
    mappingOptions()->addWidget(costNote(this));
    chkRepeat = new QCheckBox(QStringLiteral("商品名称不允许重复"), this);
    chkSptm = new QCheckBox(QStringLiteral("条码不能重复"), this);
    comCk = new QComboBox(this);
    auto *warehouse = new QHBoxLayout;
    warehouse->addWidget(new QLabel(QStringLiteral("导入仓库："), this));
    warehouse->addWidget(comCk);
    rowOptions()->addWidget(chkRepeat);
    rowOptions()->addWidget(chkSptm);
    rowOptions()->addLayout(warehouse);
    rowOptions()->addWidget(costNote(this));
}

// Sets the options back to their defaults on each activation, after the base class has done its
// own preparation. Numbering and the ticking of all rows start on, the two checks for duplicates
// start off.
void TF_Spxxgl_Import::FormActivate()
{
    MappedImportWindow::FormActivate();
    chkAutoBH->setChecked(true);
    chkAll->setChecked(true);
    chkRepeat->setChecked(false);
    chkSptm->setChecked(false);
    // With warehouses bound to operators, only the operator's own.
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != QLatin1String("100001"))
        FillCxComboWithCodesWhere(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                                  QStringLiteral("id"), QStringLiteral("where ck_asn like ?"),
                                  {QLatin1Char('%') + CurAdminSn + QStringLiteral(",%")}, QString());
    else
        FillComboWithCodes(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"));
    // Preselects the first warehouse; with an empty list the index is -1 and no warehouse is
    // chosen.
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
}

// Reloads the tree on each start, so categories changed since the last visit are seen, and
// preselects one from which the import can go on at once.
void TF_Spxxgl_Import::btnStartClick()
{
    tree->reload();
    // The first category without children, in tree order.
    QTreeWidgetItemIterator it(tree);
    // The iterator visits a parent before its children. With a root holding A and B, where A holds
    // A1, the walk goes root, A, A1 and stops at A1. A root without children is itself the match.
    for (; *it; ++it)
        if ((*it)->childCount() == 0) {
            tree->setCurrentItem(*it);
            break;
        }
    selectNode();
    btnNext2->setEnabled(true);
    pages->setCurrentIndex(1);
}

// Copies the tree's current node into the members that options reads later. An empty code stands
// for the root, and m_root then makes the sheet's own category column decide for each row.
void TF_Spxxgl_Import::selectNode()
{
    m_classSn = tree->currentSn();
    m_classCid = tree->currentCid();
    m_root = m_classSn.isEmpty();
    lClass->setText(tree->currentName());
}

// Only the root or a category without children can be imported into. A click on a category in
// between does not call selectNode: the earlier choice and its label stay, but the next button is
// off until a valid node is clicked.
void TF_Spxxgl_Import::DBTreeViewClick()
{
    QTreeWidgetItem *item = tree->currentItem();
    if (!item)
        return;
    if (tree->currentSn().isEmpty() || item->childCount() == 0) {
        selectNode();
        btnNext2->setEnabled(true);
    } else {
        btnNext2->setEnabled(false);
    }
}

void TF_Spxxgl_Import::btnNext2Click() { showMappingPage(); }

// Reads the controls anew at each call. stageRows and runImport both come here, so a box or
// warehouse changed between staging and the run takes effect in the run.
goodsimport::Options TF_Spxxgl_Import::options() const
{
    goodsimport::Options o;
    o.autoNumber = chkAutoBH->isChecked();
    o.uniqueName = chkRepeat->isChecked();
    o.uniqueBarcode = chkSptm->isChecked();
    o.categoryFromSheet = m_root;
    o.classSn = m_classSn;
    o.classCid = m_classCid;
    o.warehouseSn = GetComboCode(comCk, comCk->currentIndex());
    o.warehouseName = comCk->currentText();
    return o;
}

QVector<sheetimport::StagedRow> TF_Spxxgl_Import::stageRows(const workbook::Sheet &sheet,
                                                            const sheetimport::Columns &columns, bool allTicked)
{
    return goodsimport::stage(MainDb(), sheet, columns, options(), allTicked);
}

// Runs the import on the rows staged before, with rowsDone passed along for the progress. The
// Outcome is filled by position, so the order of the five values must match its declaration.
MappedImportWindow::Outcome TF_Spxxgl_Import::runImport(const workbook::Sheet &sheet,
                                                        const sheetimport::Columns &columns,
                                                        QVector<sheetimport::StagedRow> &staged)
{
    const auto r = goodsimport::run(MainDb(), sheet, columns, staged, options(), rowsDone());
    return {r.refusal, r.total, r.imported, r.failed, r.cancelled};
}

// ---------------------------------------------------------------- fixed-column imports

void GoodsFixedImport::runFile(const QString &path)
{
    const auto sheet = workbook::readFirstSheet(path);
    if (!sheet) {
        Messages::info(QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
        return;
    }
    // Declared outside the lambda because the step fills it there and the lines after the progress
    // display still need it.
    goodsimport::FixedResult result;
    try {
        withProgress([&] { result = step(*sheet); });
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e)); // rolled back whole
        return;
    }
    // The rows are shown before the refusal is looked at, so the user sees them behind the
    // message. afterStep runs only without a refusal.
    show(result);
    if (!result.refusal.isEmpty()) {
        Messages::info(result.refusal);
        return;
    }
    afterStep(result);
}

// Each row has six cells, with the flag at 0 and the message at 5. The captions given to the
// constructors start at the goods code, so caption 0 belongs to cell 1 and the value is cell 3.
void GoodsFixedImport::show(const goodsimport::FixedResult &result)
{
    QVector<QStringList> rows;
    for (const auto &r : result.rows)
        rows << QStringList{r.flag, r.sn, r.name, r.value, r.factor, r.message};
    showRows(rows);
    pages->setCurrentIndex(1);
}

// An empty path means that the file choice was cancelled, and nothing happens.
void GoodsFixedImport::btnMainClick()
{
    const QString path = ListKit::chooseWorkbook(this);
    if (!path.isEmpty())
        runFile(path);
}

// Default ending for a step that has already written its data: the window stays open after the
// summary, and a derived class decides whether to close it.
void GoodsFixedImport::afterStep(const goodsimport::FixedResult &result)
{
    Messages::info(sheetimport::summary(result.total, result.imported, result.failed()));
    reloadGoodsList();
}

TF_Spxxgl_ImportDj::TF_Spxxgl_ImportDj(QWidget *parent)
    : GoodsFixedImport(QStringLiteral("商品单价信息导入"),
                       QStringLiteral("1、按模板整理Excel文件：第一列商品编号，第二列商品名称，第三列单价；\n"
                                      "2、点击“下一步”，选择导入的单价，再点击“打开并导入”。\n"
                                      "必须是已经存在的商品才可以导入单价信息。"),
                       QStringLiteral("商品单价模板.xlsx"),
                       {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价"), QString(),
                        QStringLiteral("提示信息")},
                       QStringLiteral("打开并导入(F5)"), false, parent)
{
    comDj = new QComboBox(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("选择导入的单价："), this));
    row->addWidget(comDj);
    row->addStretch();
    resultOptions()->addLayout(row);
    // Column 4 holds the conversion factor, which a price row does not use; its caption is empty
    // for the same reason.
    grid->setColumnHidden(4, true);
}

// The list is emptied first, or a second activation would add each price twice. The two system
// parameters decide which prices are offered, and each entry carries its database column as item
// data.
void TF_Spxxgl_ImportDj::FormActivate()
{
    GoodsFixedImport::FormActivate();
    comDj->clear();
    for (const auto &[caption, column] : goodsimport::priceColumns(IsTrue(WholesalePricesOn), IsTrue(RetailPriceOn)))
        comDj->addItem(caption, column);
    comDj->setCurrentIndex(0);
}

// The target column comes from the item data and not from the visible caption, so captions can be
// reworded without touching the import.
goodsimport::FixedResult TF_Spxxgl_ImportDj::step(const workbook::Sheet &sheet)
{
    return goodsimport::importPrices(MainDb(), sheet, comDj->currentData().toString(), rowsDone());
}

TF_Spxxgl_ImportKw::TF_Spxxgl_ImportKw(QWidget *parent)
    : GoodsFixedImport(QStringLiteral("商品库位信息导入"),
                       QStringLiteral("1、按模板整理Excel文件：第一列商品编号，第二列商品名称，第三列库位；\n"
                                      "2、点击“下一步”，再点击“打开并导入”。\n"
                                      "必须是已经存在的商品才可以导入库位信息。"),
                       QStringLiteral("商品库位信息模板.xlsx"),
                       {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("库位"), QString(),
                        QStringLiteral("提示信息")},
                       QStringLiteral("打开并导入(F5)"), false, parent)
{
    // Locations have no conversion factor either, so that column is hidden here as well.
    grid->setColumnHidden(4, true);
}

goodsimport::FixedResult TF_Spxxgl_ImportKw::step(const workbook::Sheet &sheet)
{
    return goodsimport::importLocations(MainDb(), sheet, rowsDone());
}

// Closes the window after the shared ending, unlike the price import, which stays open.
void TF_Spxxgl_ImportKw::afterStep(const goodsimport::FixedResult &result)
{
    GoodsFixedImport::afterStep(result);
    accept();
}

TF_Spxxgl_ImportFzdw::TF_Spxxgl_ImportFzdw(QWidget *parent)
    : GoodsFixedImport(
        QStringLiteral("商品辅助单位数据导入"),
        QStringLiteral(
            "1、按模板整理Excel文件：第一列商品编号，第二列商品名称，第三列单位，第四列转换系数，第五列条码；\n"
            "2、点击“打开文件”读取并检查数据，再点击“下一步”查看，最后点击“导入”。\n"
            "必须是已经存在的商品才可以导入辅助单位。"),
        QStringLiteral("商品辅助单位模板.xlsx"),
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("转换系数"),
         QStringLiteral("提示信息")},
        QStringLiteral("导入(F5)"), true, parent)
{
}

// Nothing has been read yet, so the next step stays off until afterStep has seen a sheet without
// refusal.
void TF_Spxxgl_ImportFzdw::FormActivate()
{
    GoodsFixedImport::FormActivate();
    btnNext3->setEnabled(false);
}

void TF_Spxxgl_ImportFzdw::btnOpenClick()
{
    const QString path = ListKit::chooseWorkbook(this);
    if (!path.isEmpty())
        runFile(path);
}

// Reads and checks only; the writing is left to btnMainClick.
goodsimport::FixedResult TF_Spxxgl_ImportFzdw::step(const workbook::Sheet &sheet)
{
    return goodsimport::readAuxUnits(MainDb(), sheet, rowsDone());
}

// Replaces the shared ending, so no summary appears and the goods list is not reloaded yet. The
// number of failed rows is kept because the summary after writing needs it.
void TF_Spxxgl_ImportFzdw::afterStep(const goodsimport::FixedResult &result)
{
    // Read and checked: the rows wait for "导入(F5)".
    m_failures = result.failed();
    btnNext3->setEnabled(true);
}

// Writes what the check has prepared instead of asking for a file as the base class does. After an
// error or a refusal the window stays open with its rows.
void TF_Spxxgl_ImportFzdw::btnMainClick()
{
    goodsimport::FixedResult result;
    try {
        result = goodsimport::writeAuxUnits(MainDb());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    if (!result.refusal.isEmpty()) {
        Messages::info(result.refusal);
        return;
    }
    // Rows that failed the check count as not imported: a total of 10 with 2 failures kept from
    // the check reports 8 imported and 2 failed.
    Messages::info(sheetimport::summary(result.total, result.total - m_failures, m_failures));
    reloadGoodsList();
    accept();
}
