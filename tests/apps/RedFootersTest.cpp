// The grids whose money sums stand out: each draws the footer of those columns in the red
// footer style, and its count in the window's own colour.
#include "../shell/ShellFixture.h"
#include "UiDriver.h"

#include "accounts/TF_AccountWindows.h"
#include "finance/TF_Gdzc.h"
#include "frame/ListWindow.h"
#include "pos/TF_Posxs_Dyxp.h"
#include "pos/TF_Posxs_Jg.h"
#include "pos/TF_Posxs_Th.h"

#include <functional>
#include <memory>

namespace {

// Builds each listed window, looks up the grid behind every money column and compares that
// column's footer with the red style and the count's footer with no colour at all. A case holds a
// factory, not a finished widget, so a window comes into being only inside the test that uses it.
struct FooterCase {
    const char *name;
    std::function<QWidget *()> make;
    QString countField;
    QStringList redSums;
};

// Lets GoogleTest print the case by its name in a failure.
std::ostream &operator<<(std::ostream &os, const FooterCase &c) { return os << c.name; }

class RedFootersTest : public ShellTest, public ::testing::WithParamInterface<FooterCase> {};

// The grid of the window that shows the field.
ListGrid *gridWith(QWidget *window, const QString &field)
{
    // The columns are those of each grid's query model. A window may hold several grids, and the
    // first one with the field is taken.
    for (ListGrid *g : window->findChildren<ListGrid *>())
        for (const auto &c : g->query()->model()->columns())
            if (c.field == field)
                return g;
    // Null tells the caller that no grid has the field; the test asserts on it before using the
    // grid.
    return nullptr;
}

} // namespace

TEST_P(RedFootersTest, DrawsTheMoneySumsInRed)
{
    // The pointer owns the window, so a failed ASSERT that leaves the test early still destroys
    // it.
    std::unique_ptr<QWidget> window(GetParam().make());
    window->resize(1200, 700);
    window->show();
    ui::settle();
    // The grid is looked up anew for each sum, since the sums need not share one grid.
    for (const QString &field : GetParam().redSums) {
        ListGrid *grid = gridWith(window.get(), field);
        ASSERT_NE(grid, nullptr) << field.toStdString();
        EXPECT_EQ(grid->footerColour(field), ListKit::redFooterColour()) << field.toStdString();
        // The right colour on an empty footer would show nothing, so the sum's text is checked as
        // well.
        EXPECT_FALSE(grid->footerText(field).isEmpty()) << field.toStdString();
        // An invalid QColor means that no colour was set for the count.
        EXPECT_FALSE(grid->footerColour(GetParam().countField).isValid());
    }
    window->hide();
}

// The count field must be a column of the same grid as the sums, because its footer is asked of
// that grid.
INSTANTIATE_TEST_SUITE_P(
    EveryWindow, RedFootersTest,
    ::testing::Values(
        FooterCase{"Receivables", [] { return new TF_Yskdj; }, QStringLiteral("gl_djh"), {QStringLiteral("k_yfje")}},
        FooterCase{"Payables", [] { return new TF_Yfkdj; }, QStringLiteral("gl_djh"), {QStringLiteral("k_yfje")}},
        FooterCase{"Collections", [] { return new TF_Ysksk; }, QStringLiteral("gl_djh"),
                   {QStringLiteral("k_sfje"), QStringLiteral("k_mlje")}},
        FooterCase{"Payments", [] { return new TF_Yfkfk; }, QStringLiteral("gl_djh"),
                   {QStringLiteral("k_sfje"), QStringLiteral("k_mlje")}},
        FooterCase{"FixedAssets", [] { return new TF_Gdzc; }, QStringLiteral("zc_bh"), {QStringLiteral("zc_je")}},
        FooterCase{"CounterReturn", [] { return new TF_Posxs_Th; }, QStringLiteral("g_sn"),
                   {QStringLiteral("th_sl"), QStringLiteral("th_zhje"), QStringLiteral("th_zje")}},
        FooterCase{"HeldSales", [] { return new TF_Posxs_Jg; }, QStringLiteral("gl_djh"),
                   {QStringLiteral("pos_yfje")}},
        FooterCase{"ReceiptReprint", [] { return new TF_Posxs_Dyxp; }, QStringLiteral("gl_djh"),
                   {QStringLiteral("ls_yfje")}}),
    [](const ::testing::TestParamInfo<FooterCase> &info) { return std::string(info.param.name); });
