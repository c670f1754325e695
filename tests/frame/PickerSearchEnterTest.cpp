// A barcode scanner types the code and Enter into a picker's search box: every goods picker
// takes the goods the code names at once, into its line editor, as Enter in its list does;
// a key that leaves several goods takes none.
#include "TestSupport.h"
#include "UiDriver.h"

#include "common/DocumentKind.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/GoodsList.h"
#include "frame/GoodsPicker.h"
#include "frame/LineEditor.h"
#include "frame/ListWindow.h"
#include "frontdesk/TF_Qtxs_Add2.h"
#include "frontdesk/TF_Qtxs_Sele.h"
#include "purchasing/TF_Cgjh_Add.h"
#include "purchasing/TF_Cgth_Add.h"
#include "sales/TF_Spxs_Add.h"
#include "sales/TF_Xsth_Add.h"
#include "stock/TF_Bsby_Add.h"
#include "stock/TF_Cfkb_Add.h"
#include "stock/TF_Kcdb_Add.h"
#include "stock/TF_Kcpd_Add.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <memory>

namespace {

struct ScanCase {
    const char *name;
    std::function<GoodsPicker *()> make;
    const DocumentKind &(*kind)();
    // The split and bundle pickers search no barcodes: there the scanner gives goods codes.
    bool searchesBarcodes = true;
};

// Two goods of like barcodes in stock, the settings that list them in every picker.
class ScannerTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        CurAdminName = QStringLiteral("admin");
        CurAdminSn = QStringLiteral("100001");
        CurRoleSn = QStringLiteral("100001");
        // Two goods whose barcodes begin alike, both in stock in the main warehouse.
        insertShopGoods(db(), QStringLiteral("10000001"), 10, 5, QStringLiteral("铅笔"));
        insertShopGoods(db(), QStringLiteral("10000002"), 4, 5, QStringLiteral("铅笔盒"));
        db().exec(QStringLiteral("update jxc_goods set g_sptm = '6901' where g_sn = '10000001'"));
        db().exec(QStringLiteral("update jxc_goods set g_sptm = '69012' where g_sn = '10000002'"));
        LoadSystemParams(db(), QDate::currentDate());
        AllowNegativeStock = QStringLiteral("1");
        ReturnOnlySupplierGoods = QStringLiteral("0");
        ReturnOnlySoldGoods = QStringLiteral("0");
    }

    // Types the text and Enter into the open picker's search box; the goods of the line
    // editor that opened (empty when none did), which is closed without writing.
    QString scan(GoodsPicker *p, const QString &text)
    {
        QString taken;
        ui::onNextDialog([&](QDialog *e) {
            if (auto *editor = qobject_cast<LineEditor *>(e))
                taken = editor->target().goods;
            e->reject();
        });
        p->tkey->setFocus();
        p->tkey->selectAll();
        ui::typeText(p->tkey, text);
        ui::pressKey(p->tkey, Qt::Key_Return);
        ui::forgetDialogs();
        return taken;
    }
};

class PickerSearchEnterTest : public ScannerTest, public ::testing::WithParamInterface<ScanCase> {};

} // namespace

TEST_P(PickerSearchEnterTest, ScannedCodeAndEnterTakeTheGoodsItNames)
{
    std::unique_ptr<GoodsPicker> picker(GetParam().make());
    DocumentContext c;
    c.kind = &GetParam().kind();
    c.date = QDate::currentDate().toString(Qt::ISODate);
    c.number = documents::numberOverHeaders(db(), *c.kind, c.date);
    c.warehouseSn = QStringLiteral("100001");
    c.partnerSn = QStringLiteral("100001");
    bool seen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *p = qobject_cast<GoodsPicker *>(d);
        seen = p;
        if (!p)
            return d->reject();
        if (p->goodsList->shownRowCount() != 2) {
            ADD_FAILURE() << "the picker lists " << p->goodsList->shownRowCount() << " goods";
            return d->reject();
        }
        // "6901" is found in both barcodes; the goods with exactly that barcode is taken.
        const QString first = GetParam().searchesBarcodes ? QStringLiteral("6901") : QStringLiteral("10000001");
        EXPECT_EQ(scan(p, first), QStringLiteral("10000001"));
        // The box is ready for the next code: what is typed replaces the last one.
        EXPECT_EQ(p->focusWidget(), p->tkey);
        EXPECT_EQ(p->tkey->selectedText(), first);
        // A code that leaves one goods takes it.
        EXPECT_EQ(scan(p, QStringLiteral("10000002")), QStringLiteral("10000002"));
        // A key that leaves two takes neither.
        EXPECT_EQ(scan(p, GetParam().searchesBarcodes ? QStringLiteral("690") : QStringLiteral("1000000")), QString());
        EXPECT_EQ(p->goodsList->shownRowCount(), 2);
        // Where the focus went on to the list, Enter there takes its current row as before.
        if (p->focusWidget() == p->goodsList->view()) {
            QString taken;
            ui::onNextDialog([&](QDialog *e) {
                if (auto *editor = qobject_cast<LineEditor *>(e))
                    taken = editor->target().goods;
                e->reject();
            });
            ui::pressKey(p->goodsList->view(), Qt::Key_Return);
            ui::forgetDialogs();
            EXPECT_FALSE(taken.isEmpty());
        }
        d->reject();
    });
    picker->pick(c);
    ui::forgetDialogs();
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, PickerSearchEnterTest,
    ::testing::Values(ScanCase{"PurchaseReceipt", [] { return new TF_Cgjh_Add; }, &PurchaseReceiptKind},
                      ScanCase{"PurchaseReturn", [] { return new TF_Cgth_Add; }, &PurchaseReturnKind},
                      ScanCase{"SalesSlip", [] { return new TF_Spxs_Add; }, &SalesSlipKind},
                      ScanCase{"SalesReturn", [] { return new TF_Xsth_Add; }, &SalesReturnKind},
                      ScanCase{"Transfer", [] { return new TF_Kcdb_Add; }, &TransferKind},
                      ScanCase{"Stocktake", [] { return new TF_Kcpd_Add; }, &StocktakeKind},
                      ScanCase{"Loss", [] { return new TF_Bsby_Add; }, &LossKind},
                      ScanCase{"Split", [] { return new TF_Cfkb_Add; }, &SplitKind, false},
                      ScanCase{"Bundle", [] { return new TF_Cfkb_Add2; }, &BundleKind, false}),
    [](const ::testing::TestParamInfo<ScanCase> &info) { return std::string(info.param.name); });

// The front desk's goods picker takes a scanned code with Enter the same way.
TEST_F(ScannerTest, FrontDeskPickerTakesTheScannedGoods)
{
    FormFlag = QStringLiteral("100001"); // the warehouse
    EditFlag = QStringLiteral("100001"); // the walk-in member
    TF_Qtxs_Add2 picker;
    picker.show();
    ui::settle();
    ASSERT_EQ(picker.allGoods()->shownRowCount(), 2);
    const auto scanFrontDesk = [&](const QString &text) {
        QString taken;
        ui::onNextDialog([&](QDialog *e) {
            if (qobject_cast<TF_Qtxs_Sele *>(e))
                taken = SeleSn;
            e->reject();
        });
        picker.tkey->setFocus();
        picker.tkey->selectAll();
        ui::typeText(picker.tkey, text);
        ui::pressKey(picker.tkey, Qt::Key_Return);
        ui::forgetDialogs();
        return taken;
    };
    EXPECT_EQ(scanFrontDesk(QStringLiteral("6901")), QStringLiteral("10000001"));
    EXPECT_EQ(picker.focusWidget(), picker.tkey);
    EXPECT_EQ(scanFrontDesk(QStringLiteral("10000002")), QStringLiteral("10000002"));
    EXPECT_EQ(scanFrontDesk(QStringLiteral("690")), QString());
    picker.reject();
    FormFlag.clear();
    EditFlag.clear();
}
