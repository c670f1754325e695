// The fixed-asset ledger as data: the list's period, type and text, the number lookup and
// the checks before a save, in their order.
#include "FinanceFixture.h"

#include "finance/FixedAssets.h"

namespace {

using namespace finance;

// Assets are saved through addAsset and read back through the list query or the number lookup, so
// a test sees whatever saving does to the text. One asset number can own several signed rows, a
// purchase and later reductions, which is why list results are compared as number and date
// together. The checks before a save need no database and run separately as parameterised cases.
class FixedAssetsTest : public FinanceTest {
protected:
    // A negative amount records a reduction. The name and category are fixed and both contain 车,
    // which lets one search reach rows of different numbers.
    qint64 add(const char *number, const char *date, double amount, const char *note = "")
    {
        AssetEntry e;
        e.number = QString::fromUtf8(number);
        e.name = QStringLiteral("货车");
        e.date = QString::fromLatin1(date);
        e.amount = amount;
        e.category = QStringLiteral("车辆");
        e.note = QString::fromUtf8(note);
        e.handler = QStringLiteral("默认员工");
        return addAsset(db(), e, CurAdminName);
    }
    // Returns number and date for each row in list order. The sum is handed out when the caller
    // passes a pointer for it.
    QStringList listed(AssetType type, const QString &key = {}, double *total = nullptr)
    {
        Params params;
        const QString sql = assetListSql({QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31 23:59:59"), type, key},
                                         params);
        QStringList out;
        double sum = 0;
        for (const Row &r : db().query(sql, params)) {
            out << r.text("zc_bh") + QLatin1Char('@') + r.text("zc_rq");
            sum += r.num("zc_je");
        }
        if (total)
            *total = sum;
        return out;
    }
};

TEST_F(FixedAssetsTest, TheListTakesTheEndDayAndTheTypeSumsTheReductions)
{
    add("A1", "2024-02-29", 5000);
    add("A1", "2024-03-01", -300);
    add("A2", "2024-03-10", 800, "含税,7折");
    add("A1", "2024-03-31", -200);
    add("A3", "2024-04-01", 1);
    // Oldest first, with both 1 March and 31 March inside; the rows one day outside either end are
    // left out.
    EXPECT_EQ(listed(AssetType::All), (QStringList{"A1@2024-03-01", "A2@2024-03-10", "A1@2024-03-31"}));
    double reductions = 0;
    EXPECT_EQ(listed(AssetType::Reductions, {}, &reductions), (QStringList{"A1@2024-03-01", "A1@2024-03-31"}));
    // The sum keeps its sign: -300 - 200.
    EXPECT_DOUBLE_EQ(reductions, -500);
    EXPECT_EQ(listed(AssetType::Additions), QStringList{"A2@2024-03-10"});
    // The remark keeps its comma as the full-width form, and a search finds it by its text.
    EXPECT_EQ(db().text(QStringLiteral("select zc_note from jxc_gdzc where zc_bh = 'A2'")), QStringLiteral("含税，7折"));
    EXPECT_EQ(listed(AssetType::All, QStringLiteral("含税")), QStringList{"A2@2024-03-10"});
    // The key is found within the name or category that add() fills in, so it matches all three
    // March rows.
    EXPECT_EQ(listed(AssetType::All, QStringLiteral("车")).size(), 3);
}

TEST_F(FixedAssetsTest, TheNumberLookupTakesTheFirstRowAndEmptiesTheAmount)
{
    const qint64 first = add("A1", "2024-02-29", 5000);
    add("A1", "2024-03-01", -300);
    // Sets months and supplier on the first row alone. Finding them below proves that the lookup
    // did not take the later reduction row.
    db().exec(QStringLiteral("update jxc_gdzc set zc_zjys = '1200', zc_ghs = '一汽' where id = ?"), {first});
    // The blanks around the number show that it is trimmed before the search.
    const auto known = assetByNumber(db(), QStringLiteral(" A1 "));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->date, QStringLiteral("2024-02-29"));
    EXPECT_EQ(known->months, QStringLiteral("1200"));
    EXPECT_EQ(known->supplier, QStringLiteral("一汽"));
    // The first row holds 5000, but the amount comes back as 0, which assetRefusal rejects. The
    // operator has to enter a new amount instead of repeating the old one.
    EXPECT_DOUBLE_EQ(known->amount, 0);
    EXPECT_FALSE(assetByNumber(db(), QStringLiteral("A9")));
}

struct RefusalCase {
    const char *name;
    double amount;
    // An empty refusal text means the entry may be saved.
    const char *number, *assetName, *handler, *refusal;
};

class AssetRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Fields not set here keep their defaults, so an accepted case also shows that they raise no
// refusal.
TEST_P(AssetRefusalTest, ChecksInOrder)
{
    const RefusalCase &c = GetParam();
    AssetEntry e;
    e.amount = c.amount;
    e.number = QString::fromUtf8(c.number);
    e.name = QString::fromUtf8(c.assetName);
    e.handler = QString::fromUtf8(c.handler);
    EXPECT_EQ(assetRefusal(e), QString::fromUtf8(c.refusal));
}

// The first case breaks every rule at once and must name the amount, which fixes the order; the
// other refusals break one rule each. 1e20 is finite yet refused like infinity, blanks count as
// empty, and a negative amount passes because reductions are entered that way.
INSTANTIATE_TEST_SUITE_P(
    Entries, AssetRefusalTest,
    ::testing::Values(RefusalCase{"ZeroAmountFirst", 0, "", "", "", "金额不能为0！"},
                      RefusalCase{"NotFinite", std::numeric_limits<double>::infinity(), "A1", "车", "张三", "金额必须是数字！"},
                      RefusalCase{"TooLarge", 1e20, "A1", "车", "张三", "金额必须是数字！"},
                      RefusalCase{"BlankNumber", -5, "  ", "车", "张三", "资产编号不能为空！"},
                      RefusalCase{"BlankName", 5, "A1", " ", "张三", "资产名称不能为空！"},
                      RefusalCase{"NoHandler", 5, "A1", "车", "", "请选择经办人！"},
                      RefusalCase{"Saved", -5, "A1", "车", "张三", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
