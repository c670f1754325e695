// Every goods picker of every kind opened by an operator whose role lacks the right to see
// purchase prices (qtcz 7): no cost column on screen, in its goods lists or its picked rows,
// and none in the export of its picked rows; every column a picker declares hidden is hidden.
#include "TestSupport.h"
#include "UiDriver.h"

#include "common/DocumentKind.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/DocumentGrid.h"
#include "frame/GoodsList.h"
#include "frame/GoodsPicker.h"
#include "platform/Workbook.h"
#include "purchasing/TF_Cgjh_Add.h"
#include "purchasing/TF_Cgrk_Add.h"
#include "purchasing/TF_Cgth_Add.h"
#include "sales/GoodsIssue.h"
#include "sales/TF_Spck_Add.h"
#include "sales/TF_Spxs_Add.h"
#include "sales/TF_Xsth_Add.h"
#include "stock/TF_Bsby_Add.h"
#include "stock/TF_Cfkb_Add.h"
#include "stock/TF_Kcdb_Add.h"
#include "stock/TF_Kcpd_Add.h"

#include <QDate>
#include <QDialog>
#include <QTableView>
#include <functional>
#include <memory>

namespace {

struct PickerCase {
    const char *name;
    std::function<GoodsPicker *()> make;
    const DocumentKind &(*kind)();
    QStringList costInLists;  // goods list columns only the cost right shows
    QStringList costInPicked; // picked-row columns only the cost right shows
};

// The fields of the columns the view shows.
QStringList shownFields(const QTableView *view, const QVector<QueryModel::Column> &columns)
{
    QStringList shown;
    for (int i = 0; i < columns.size(); ++i)
        if (!view->isColumnHidden(i))
            shown << columns.at(i).field;
    return shown;
}

// The fields of the columns the picker declares shown.
QStringList declaredShown(const QVector<QueryModel::Column> &columns)
{
    QStringList shown;
    for (const auto &c : columns)
        if (c.visible)
            shown << c.field;
    return shown;
}

QStringList captionsOf(const QVector<QueryModel::Column> &columns, const QStringList &fields)
{
    QStringList captions;
    for (const auto &c : columns)
        if (fields.contains(c.field))
            captions << c.caption;
    return captions;
}

class PickerColumnRightsTest : public DbTest, public ::testing::WithParamInterface<PickerCase> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        CurAdminName = QStringLiteral("admin");
        CurAdminSn = QStringLiteral("100001");
        CurRoleSn = QStringLiteral("100001");
        insertShopGoods(db(), QStringLiteral("10000001"), 10, 5, QStringLiteral("铅笔")); // in stock
    }
    // Signs the operator in with every right, or every right but the cost right.
    void signIn(bool seeCost)
    {
        QString flags(40, QLatin1Char('1'));
        if (!seeCost)
            flags[6] = QLatin1Char('0'); // qtcz 7
        db().exec(QStringLiteral("update jxc_role set qtcz = ? where r_sn = '100001'"), {flags});
        LoadSystemParams(db(), QDate::currentDate());
        TransferPriceSource = QStringLiteral("0"); // transfers at the average cost
        ASSERT_EQ(RightSeeCost, seeCost);
    }
    // Opens the picker for a document of its kind as its window does; `look` sees it open.
    void openPicker(GoodsPicker *picker, const std::function<void(GoodsPicker *)> &look)
    {
        DocumentContext c;
        c.kind = &GetParam().kind();
        c.number = documents::numberOverHeaders(db(), *c.kind, QDate::currentDate().toString(Qt::ISODate));
        c.date = QDate::currentDate().toString(Qt::ISODate);
        c.warehouseSn = QStringLiteral("100001");
        c.partnerSn = QStringLiteral("100001");
        bool seen = false;
        ui::onNextDialog([&](QDialog *d) {
            seen = d == picker;
            if (seen)
                look(picker);
            d->reject();
        });
        picker->pick(c);
        ui::forgetDialogs();
        EXPECT_TRUE(seen);
    }
};

} // namespace

TEST_P(PickerColumnRightsTest, NoCostColumnShownOrExportedWithoutTheCostRight)
{
    const PickerCase &k = GetParam();
    std::unique_ptr<GoodsPicker> picker(k.make());
    signIn(false);
    openPicker(picker.get(), [&](GoodsPicker *p) {
        for (GoodsList *list : {p->goodsList, p->goodsList2}) {
            const auto &columns = list->model()->columns();
            const QStringList shown = shownFields(list->view(), columns);
            EXPECT_EQ(shown, declaredShown(columns));
            for (const QString &f : k.costInLists)
                EXPECT_FALSE(shown.contains(f)) << f.toStdString();
        }
        const auto &picked = p->cxGrid1View->query()->model()->columns();
        const QStringList shown = shownFields(p->cxGrid1View->view(), picked);
        EXPECT_EQ(shown, declaredShown(picked));
        for (const QString &f : k.costInPicked)
            EXPECT_FALSE(shown.contains(f)) << f.toStdString();
        const QString path = homePath() + QStringLiteral("/picked.xlsx");
        ASSERT_TRUE(p->cxGrid1View->exportXlsx(path));
        const auto sheet = workbook::readFirstSheet(path);
        ASSERT_TRUE(sheet && !sheet->rows.isEmpty());
        for (const QString &caption : captionsOf(picked, k.costInPicked))
            EXPECT_FALSE(sheet->rows.first().contains(caption)) << caption.toStdString();
    });

    // With the right the same picker shows its costs: the columns above are the cost columns.
    signIn(true);
    openPicker(picker.get(), [&](GoodsPicker *p) {
        const QStringList shown = shownFields(p->goodsList->view(), p->goodsList->model()->columns());
        const QStringList picked = shownFields(p->cxGrid1View->view(), p->cxGrid1View->query()->model()->columns());
        if (!k.costInLists.isEmpty())
            EXPECT_TRUE(shown.contains(k.costInLists.first())) << k.costInLists.first().toStdString();
        if (!k.costInPicked.isEmpty())
            EXPECT_TRUE(picked.contains(k.costInPicked.first())) << k.costInPicked.first().toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, PickerColumnRightsTest,
    ::testing::Values(
        PickerCase{"PurchaseReceipt", [] { return new TF_Cgjh_Add; }, &PurchaseReceiptKind, {QStringLiteral("g_jj")},
                   {QStringLiteral("ts_dj"), QStringLiteral("ts_taxdj"), QStringLiteral("ts_dzl"),
                    QStringLiteral("g_sj"), QStringLiteral("ts_zje")}},
        PickerCase{"PurchaseReturn", [] { return new TF_Cgth_Add; }, &PurchaseReturnKind, {QStringLiteral("g_jj")},
                   {QStringLiteral("ts_dj"), QStringLiteral("ts_dzl"), QStringLiteral("ts_tax"),
                    QStringLiteral("ts_taxdj"), QStringLiteral("ts_zje")}},
        PickerCase{"GoodsReceipt", [] { return new TF_Cgrk_Add; }, &GoodsReceiptKind, {}, {}},
        PickerCase{"SalesSlip", [] { return new TF_Spxs_Add; }, &SalesSlipKind, {}, {}},
        PickerCase{"SalesReturn", [] { return new TF_Xsth_Add; }, &SalesReturnKind, {}, {}},
        PickerCase{"GoodsIssue", [] { return new TF_Spck_Add; }, &GoodsIssueKind, {}, {}},
        PickerCase{"Transfer", [] { return new TF_Kcdb_Add; }, &TransferKind,
                   {QStringLiteral("kc_cbj"), QStringLiteral("g_jj")}, {QStringLiteral("ts_dj")}},
        PickerCase{"Stocktake", [] { return new TF_Kcpd_Add; }, &StocktakeKind, {}, {}},
        PickerCase{"Loss", [] { return new TF_Bsby_Add; }, &LossKind, {}, {}},
        PickerCase{"Split", [] { return new TF_Cfkb_Add; }, &SplitKind, {QStringLiteral("g_jj")},
                   {QStringLiteral("ts_dj"), QStringLiteral("ts_zje")}},
        PickerCase{"Bundle", [] { return new TF_Cfkb_Add2; }, &BundleKind, {QStringLiteral("kc_cbj")},
                   {QStringLiteral("ts_dj"), QStringLiteral("ts_zje")}}),
    [](const ::testing::TestParamInfo<PickerCase> &info) { return std::string(info.param.name); });
