// The supplier and customer imports, driven through their windows on small workbooks.
#include "MasterdataFixture.h"
#include "SheetFixture.h"
#include "UiDriver.h"

#include "common/BillNo.h"
#include "masterdata/PartnerImport.h"
#include "masterdata/TF_PartnerImport.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Writes small workbooks into the home path, steps the import windows to their row list and
// imports, then compares the statuses in the grid, the closing message and the rows in the
// database. The helpers carry a window to the row step, untick one listed row and collect the
// status column. The last test leaves the windows out: it stages and runs an import directly and
// compares its codes with those GetNextSn draws. Expected codes and counts rest on the rows a
// fresh database already holds, among them one supplier.
class PartnerImportTest : public MasterdataTest {
protected:
    QString path(const char *name) const { return homePath() + QLatin1Char('/') + QLatin1String(name); }
    // Reads the file and goes to the row step.
    void toRows(MappedImportWindow &w, const QString &file)
    {
        w.show();
        ui::settle();
        // ASSERT_TRUE can stand only in a function returning void, and on failure it leaves this
        // helper, not the calling test.
        ASSERT_TRUE(w.openFile(file));
        ui::clickButton(&w, QStringLiteral("下一步"));
    }
    // Unticks a listed row as an operator does: a click on the row, Home to its tick, Space.
    void untick(QTableWidget *grid, int row)
    {
        // The click lands on the name in column 2, not on the tick in column 0, so it selects the
        // row without toggling anything. visualItemRect gives viewport coordinates, which is why
        // the viewport receives the click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(row, 2)).center());
        QTest::keyClick(grid, Qt::Key_Home); // to the tick of the row
        // Space toggles, so the row has to be ticked beforehand; the check below fails if it was
        // not.
        QTest::keyClick(grid, Qt::Key_Space);
        ui::settle();
        EXPECT_EQ(grid->item(row, 0)->checkState(), Qt::Unchecked);
    }
    QStringList statuses(const QTableWidget *grid) const
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 3)->text();
        return out;
    }
};

TEST_F(PartnerImportTest, SuppliersWithOpeningPayablesAndTheSummary)
{
    // The sheet mixes the outcomes: a supplier with a payable, an empty line, one with a payable
    // of 0, a name of blanks only, a name the database already has, and a row that will be
    // unticked.
    const QString file = writeSheet(path("ghs.xlsx"), {{"供货商名称", "期初应付", "供货商类型", "所属地区", "联系人"},
                                                       {"甲", "100", "D级供货商", "华南", "王五"},
                                                       {},
                                                       {"乙", "0", "D级供货商", "", ""},
                                                       {"   ", "", "", "", ""},
                                                       {"普通供货商", "", "", "", ""},
                                                       {"丙", "5", "", "", ""}});
    TF_Ghsgl_Import w;
    toRows(w, file);
    // Six lines follow the captions but five are counted: the wholly empty one is dropped, while
    // the one whose name is three blanks stays and fails later.
    EXPECT_EQ(w.lRows->text(), QStringLiteral("选择要导入的 供货商资料（共5条记录）"));
    EXPECT_EQ(w.rowGrid->horizontalHeaderItem(2)->text(), QStringLiteral("供货商名称"));
    EXPECT_EQ(w.rowGrid->item(2, 2)->text(), QStringLiteral("   ")); // the name cell as it stands
    // Grid rows count from 0 without the dropped line, so row 4 is "丙".
    untick(w.rowGrid, 4);
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    w.grab().toImage().save(buildPath(QStringLiteral("screenshots/supplier_import_rows.png")));
    // Emptied first, so the last text read below can only come from this import.
    clearMessages();
    ui::clickButton(&w, QStringLiteral("导入"));

    // The three results add up to the records listed: 2 written, 2 failed and 1 unticked make 5.
    EXPECT_EQ(Messages::lastText(),
              QStringLiteral("导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入2条\r\n\r\n失败2条\r\n\r\n取消导入1条"));
    // The unticked row keeps an empty status, which tells it apart from a failed one.
    EXPECT_EQ(statuses(w.rowGrid), (QStringList{QStringLiteral("导入成功"), QStringLiteral("导入成功"),
                                                QStringLiteral("导入失败,供货商名称不能为空!"),
                                                QStringLiteral("导入失败,供货商已经存在!"), QString()}));
    const auto jia = db().one(QStringLiteral("select * from jxc_ghsxx where ghs_name = '甲'"));
    ASSERT_TRUE(jia);
    // The failed and unticked rows take no code: "甲" gets 100002 and "乙" 100003.
    EXPECT_EQ(jia->text(QStringLiteral("ghs_sn")), QStringLiteral("100002"));
    EXPECT_EQ(jia->num(QStringLiteral("ghs_lwje")), 100);
    EXPECT_EQ(jia->text(QStringLiteral("ck_sn")), QStringLiteral("-1"));
    EXPECT_EQ(jia->text(QStringLiteral("ck_name")), QStringLiteral("所有仓库"));
    EXPECT_EQ(jia->text(QStringLiteral("ghs_lxr")), QStringLiteral("王五"));
    EXPECT_TRUE(jia->isNull(QStringLiteral("ghs_tele"))); // not mapped: left null
    // An opening payable leaves two rows, a document already checked by the signed-in operator and
    // a ledger entry. Both carry the same gl_djh, compared below.
    const auto doc = db().one(QStringLiteral("select * from jxc_ysyfk_dj where k_ghskh = '100002'"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->text(QStringLiteral("k_djlx")), QStringLiteral("YF"));
    EXPECT_EQ(doc->text(QStringLiteral("k_djtxt")), QStringLiteral("期初应付款"));
    EXPECT_EQ(doc->text(QStringLiteral("k_note")), QStringLiteral("导入时应付款"));
    EXPECT_EQ(doc->num(QStringLiteral("k_yfje")), 100);
    EXPECT_TRUE(doc->yes(QStringLiteral("k_check")));
    EXPECT_EQ(doc->text(QStringLiteral("k_checker")), QStringLiteral("admin"));
    const auto entry = db().one(QStringLiteral("select * from jxc_ysyfk where k_ghskh = '100002'"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(QStringLiteral("gl_djh")), doc->text(QStringLiteral("gl_djh")));
    EXPECT_EQ(entry->num(QStringLiteral("k_ljje")), 100);
    EXPECT_EQ(db().text(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_name = '乙'")),
              QStringLiteral("100003"));
    // An opening payable of 0 creates the supplier but no ledger entry.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh = '100003'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx where ghs_name = '丙'")), 0);
    // The type named twice is created once; the region with its short code.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghstype where gt_name = 'D级供货商'")), 1);
    EXPECT_EQ(db().text(QStringLiteral("select z_jm from jxc_zone where z_name = '华南'")), QStringLiteral("HN"));

    // Running again fails the written rows as duplicates.
    ui::clickButton(&w, QStringLiteral("导入"));
    // Only the first two statuses are compared, those of the rows written before. The document
    // count stays at 1, so a row refused as a duplicate adds no second payable.
    EXPECT_EQ(statuses(w.rowGrid).mid(0, 2), QStringList(2, QStringLiteral("导入失败,供货商已经存在!")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj")), 1);
}

TEST_F(PartnerImportTest, APayableThatIsNoNumberWritesNothing)
{
    // The bad amount stands after a good row, so the test shows that "甲" is not written either.
    const QString file = writeSheet(path("bad.xlsx"), {{"供货商名称", "期初应付"}, {"甲", "100"}, {"乙", "一百"}});
    TF_Ghsgl_Import w;
    toRows(w, file);
    ui::clickButton(&w, QStringLiteral("导入"));
    // The message counts sheet rows with the captions as row 1, so "乙" is row 3.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("第3行“期初应付”不是数字，导入已取消，没有导入任何数据！"));
    // The one supplier left is the one a fresh database starts with.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj")), 0);
}

TEST_F(PartnerImportTest, CustomersCreateTheirTypeOnceAndKeepTheRegionsBlank)
{
    // Blanks around the customer name and before the region are deliberate: the name is stored
    // trimmed as "华联", the region as " 华南" with its leading blank.
    const QString file = writeSheet(path("kh.xlsx"), {{"客户名称", "客户类型", "所属地区", "期初应收", "联系电话"},
                                                      {" 华联 ", "批发客户", " 华南", "50", "0571-1"},
                                                      {"大众", "批发客户", " 华南", "", ""},
                                                      {"普通客户", "", "", "", ""}});
    TF_Khgl_Import w;
    toRows(w, file);
    EXPECT_EQ(w.lRows->text(), QStringLiteral("选择要导入的 客户资料（共3条记录）"));
    // "全选" unticked: every row unticked and the import button disabled, as for suppliers.
    QTest::mouseClick(w.chkAll, Qt::LeftButton);
    EXPECT_FALSE(w.btnImport->isEnabled());
    // The second click ticks all rows again, so the import below handles all three and reports 0
    // cancelled.
    QTest::mouseClick(w.chkAll, Qt::LeftButton);
    EXPECT_TRUE(w.btnImport->isEnabled());
    clearMessages();
    ui::clickButton(&w, QStringLiteral("导入"));
    EXPECT_EQ(Messages::lastText(),
              QStringLiteral("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条\r\n\r\n取消导入0条"));
    EXPECT_EQ(w.rowGrid->item(2, 3)->text(), QStringLiteral("导入失败,客户已经存在!"));
    const auto hl = db().one(QStringLiteral("select * from jxc_khxx where kh_name = '华联'"));
    ASSERT_TRUE(hl);
    EXPECT_EQ(hl->text(QStringLiteral("kh_sn")), QStringLiteral("100002"));
    EXPECT_EQ(hl->text(QStringLiteral("kh_jm")), QStringLiteral("HL"));
    EXPECT_EQ(hl->num(QStringLiteral("kh_lwje")), 0); // "期初应收" is not read
    EXPECT_EQ(hl->text(QStringLiteral("z_name")), QStringLiteral(" 华南"));
    EXPECT_EQ(hl->text(QStringLiteral("kh_tele")), QStringLiteral("0571-1"));
    EXPECT_EQ(hl->text(QStringLiteral("ck_sn")), QString()); // the customer's warehouse stays empty
    EXPECT_EQ(hl->text(QStringLiteral("kt_sn")), QString());
    EXPECT_EQ(db().text(QStringLiteral("select kt_sn from jxc_khtype where kt_name = '批发客户'")),
              QStringLiteral("1006"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_khtype where kt_name = '批发客户'")), 1);
    const auto zone = db().one(QStringLiteral("select * from jxc_zone where z_name = ' 华南'"));
    ASSERT_TRUE(zone);
    // With the leading blank the new region gets an empty short code, where the supplier import
    // gave "HN" for "华南".
    EXPECT_EQ(zone->text(QStringLiteral("z_jm")), QString());
    // The pattern would also match a trimmed "华南", so 1 means that both customers share the one
    // region and no second spelling was added.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_zone where z_name like '%华南'")), 1);
}

// The codes of an import follow on as a single draw before each row gives them: the longest
// code is the greatest, a leading zero included, and failed rows use up no code.
TEST_F(PartnerImportTest, ImportedCodesAreTheOnesASingleDrawGivesBeforeEachRow)
{
    // "0999999" has seven characters and so outranks "100010", though its leading zero adds
    // nothing to the number; the next code is 999999 + 1 = 1000000. It is inserted between the
    // other two, so neither the first nor the last row holds the greatest code.
    for (const char *code : {"100010", "0999999", "100003"})
        db().insert(QStringLiteral("jxc_ghsxx"),
                    {{QStringLiteral("ghs_sn"), QString::fromLatin1(code)},
                     {QStringLiteral("ghs_name"), QStringLiteral("已有") + QString::fromLatin1(code)}});
    // Ids above this mark belong to the import, which separates its rows from those inserted here.
    const qint64 lastBefore = count(QStringLiteral("select max(id) from jxc_ghsxx"));
    workbook::Sheet sheet;
    // A duplicate and a blank name stand between the good rows, so a code used up by a failure
    // would show as a gap.
    sheet.rows = {{"供货商名称"}, {"甲"}, {"已有100010"}, {"乙"}, {"   "}, {"丙"}};
    const auto columns =
        sheetimport::mappedColumns(sheetimport::mapCaptions(db(), sheet.rows.first(), QStringLiteral("jxc_ghsxx")));
    auto staged = partnerimport::stage(db(), partnerimport::Target::Suppliers, sheet, columns, true);
    EXPECT_EQ(partnerimport::run(db(), partnerimport::Target::Suppliers, sheet, columns, staged).imported, 3);

    const Rows written =
        db().query(QStringLiteral("select id, ghs_sn from jxc_ghsxx where id > ? order by id"), {lastBefore});
    QStringList codes;
    for (const Row &r : written)
        codes << r.text(1);
    EXPECT_EQ(codes, (QStringList{"1000000", "1000001", "1000002"}));
    // Goes backwards, so that each delete restores the state just before that row was written:
    // without the third row the next code must be 1000002, without the second 1000001, and without
    // the first "0999999" is the greatest again and gives 1000000.
    for (int i = int(written.size()) - 1; i >= 0; --i) {
        db().exec(QStringLiteral("delete from jxc_ghsxx where id >= ?"), {written.at(i).integer(QStringLiteral("id"))});
        EXPECT_EQ(GetNextSn(db(), QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn")), written.at(i).text(1));
    }
}
