// Goods below their minimum stock, as the stock alarm and the reminders select them: one
// fixture of enabled and disabled goods in two warehouses, every view a case of the table.
#include "TestSupport.h"

#include "common/StockAlarm.h"

#include <cmath>

namespace {

struct AlarmCase {
    const char *name;
    const char *warehouse; // "-1": all warehouses
    const char *keyword;
    bool disabledInWarehouse;
    QStringList expected; // goods codes, lowest stock first
};

class StockAlarmTest : public DbTest, public ::testing::WithParamInterface<AlarmCase> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("ck_name"), QStringLiteral("二号仓库")},
                                                 {QStringLiteral("ck_default"), 0},
                                                 {QStringLiteral("ck_pos"), 0}});
        // code, name, pinyin, minimum, disabled, stock in 100001, stock in 100002 (NaN: no row)
        const double none = std::nan("");
        goods(QStringLiteral("10000001"), QStringLiteral("铅笔"), QStringLiteral("QB"), 10, false, 3, 20);
        goods(QStringLiteral("10000002"), QStringLiteral("橡皮"), QStringLiteral("XP"), 5, false, 1, none);
        goods(QStringLiteral("10000003"), QStringLiteral("尺子"), QStringLiteral("CZ"), 0, false, -2, 0);
        goods(QStringLiteral("10000004"), QStringLiteral("墨水"), QStringLiteral("MS"), 8, true, 2, 1);
        goods(QStringLiteral("10000005"), QStringLiteral("胶水"), QStringLiteral("JS"), 4, false, 4, 4);
        goods(QStringLiteral("10000006"), QStringLiteral("百分之百纸"), QStringLiteral("BFZBZ"), 9, false, 1, 5);
        // The discount goods below a minimum is still never an alarm.
        db().exec(QStringLiteral("update jxc_goods set g_zdkc = 5, g_kc = -1 where g_sn = '00000000'"));
        db().exec(QStringLiteral("update jxc_kcsp set kc_sl = -1 where g_sn = '00000000'"));
    }
    void goods(const QString &sn, const QString &name, const QString &pinyin, int minimum, bool disabled, double first,
               double second)
    {
        const double total = first + (std::isnan(second) ? 0 : second);
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), name},
                                                  {QStringLiteral("g_jm"), pinyin},
                                                  {QStringLiteral("dw_name"), QStringLiteral("个")},
                                                  {QStringLiteral("g_zdkc"), minimum},
                                                  {QStringLiteral("g_jy"), disabled ? 1 : 0},
                                                  {QStringLiteral("g_kc"), total}});
        stock(sn, QStringLiteral("100001"), first);
        if (!std::isnan(second))
            stock(sn, QStringLiteral("100002"), second);
    }
    void stock(const QString &sn, const QString &warehouse, double qty)
    {
        db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), sn},
                                                 {QStringLiteral("ck_sn"), warehouse},
                                                 {QStringLiteral("kc_sl"), qty},
                                                 {QStringLiteral("kc_zsl"), qty}});
    }
};

TEST_P(StockAlarmTest, ListsTheGoodsBelowTheirMinimum)
{
    const AlarmCase &c = GetParam();
    StockAlarm::Filter f;
    f.warehouseSn = QString::fromLatin1(c.warehouse);
    f.keyword = QString::fromUtf8(c.keyword);
    f.disabledInWarehouse = c.disabledInWarehouse;
    QStringList codes;
    for (const Row &r : StockAlarm::belowMinimum(db(), f))
        codes << r.text(QStringLiteral("g_sn"));
    EXPECT_EQ(codes, c.expected);
}

// Totals: pencils 23 of 10, erasers 1 of 5, rulers -2 of 0, ink (disabled) 3 of 8, glue 8
// of 4, paper 6 of 9. First warehouse: 3, 1, -2, 2, 4, 1; second: 20, none, 0, 1, 4, 5.
INSTANTIATE_TEST_SUITE_P(
    Views, StockAlarmTest,
    ::testing::Values(
        // Over all warehouses the goods' total counts; disabled goods never show.
        AlarmCase{"AllWarehouses", "-1", "", false, {"10000003", "10000002", "10000006"}},
        AlarmCase{"AllWarehousesWhateverTheDisabledChoice", "-1", "", true, {"10000003", "10000002", "10000006"}},
        // The reminders: enabled goods of the warehouse, by its own stock.
        AlarmCase{"ReminderOneWarehouse", "100001", "", false, {"10000003", "10000002", "10000006", "10000001"}},
        // The stock alarm window also lists the disabled ink there.
        AlarmCase{"AlarmOneWarehouse", "100001", "", true,
                  {"10000003", "10000002", "10000006", "10000004", "10000001"}},
        // Erasers have no row in the second warehouse: not listed there.
        AlarmCase{"ReminderSecondWarehouse", "100002", "", false, {"10000006"}},
        AlarmCase{"AlarmSecondWarehouse", "100002", "", true, {"10000004", "10000006"}},
        // The key is looked for in the code, the name and the pinyin code, and only there.
        AlarmCase{"KeyInTheName", "100001", "橡", false, {"10000002"}},
        AlarmCase{"KeyInThePinyinIgnoringCase", "-1", "bfz", false, {"10000006"}},
        AlarmCase{"KeyInTheCode", "100001", "0001", false, {"10000001"}},
        AlarmCase{"KeyIsNoPattern", "-1", "%", false, {}},
        AlarmCase{"DiscountGoodsNotEvenByCode", "100001", "00000000", true, {}}),
    [](const ::testing::TestParamInfo<AlarmCase> &info) { return std::string(info.param.name); });

} // namespace
