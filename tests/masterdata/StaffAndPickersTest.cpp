// Staff, warehouses, the small lists, pictures and the pickers other windows open.
#include "MasterdataFixture.h"

#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "masterdata/MasterdataModules.h"
#include "masterdata/Pictures.h"
#include "masterdata/StaffData.h"
#include "masterdata/TF_Ckgl.h"
#include "masterdata/TF_Djbz.h"
#include "masterdata/TF_Dwgl.h"
#include "masterdata/TF_Spxxgl_Pic.h"
#include "masterdata/TF_User.h"
#include "masterdata/WarehouseData.h"
#include "platform/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Plays the user in the staff, remark, warehouse, unit and picture windows: a test fills the
// fields, calls the click handlers directly and then looks at the database, the last message or
// the caller's widget. Pickers reach their caller through the CallerFlag global and the widgets
// registered under the same key in CallerTargets, so both are set before a picker confirms.
// KeyFlag, PayAmount and CurRoleSn are shared globals too, and a value left in one would carry
// over into the next test. Staff are added through the real dialog, so code, initials and defaults
// come from the program.
class StaffTest : public MasterdataTest {
protected:
    // Looks the new id up by name, so a test must use each name once. The save is checked with
    // EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    qint64 addStaff(const QString &name, bool purchasing = true)
    {
        TF_User_Add dialog;
        dialog.FormActivate();
        dialog.tname->setText(name);
        dialog.ttc->setText(QStringLiteral("5"));
        dialog.chkCg->setChecked(purchasing);
        EXPECT_TRUE(dialog.btnOKClick()) << Messages::lastText().toStdString();
        return qint64(db().number(QStringLiteral("select id from jxc_user where u_name = ?"), {name}));
    }
};

TEST_F(StaffTest, AddedStaffGetsCodeRateAndDefaults)
{
    const qint64 id = addStaff(QStringLiteral("张三"));
    const auto row = db().one(QStringLiteral("select * from jxc_user where id = ?"), {id});
    ASSERT_TRUE(row);
    // The built-in staff member holds 100001, so the first one added gets 100002.
    EXPECT_EQ(row->text(QStringLiteral("u_sn")), QStringLiteral("100002"));
    EXPECT_EQ(row->text(QStringLiteral("u_jm")), QStringLiteral("ZS"));
    EXPECT_EQ(row->num(QStringLiteral("u_tc")), 5);
    EXPECT_EQ(row->text(QStringLiteral("ck_sn")), QStringLiteral("-1"));
    EXPECT_EQ(row->text(QStringLiteral("u_tctxt")), QStringLiteral("按销售额提成"));
    // A second staff member of the same name is refused.
    TF_User_Add dialog;
    dialog.FormActivate();
    // The blanks around the name must not get it past the duplicate check.
    dialog.tname->setText(QStringLiteral(" 张三 "));
    EXPECT_FALSE(dialog.btnOKClick());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("员工姓名不能重复！"));
    // The percent form is what the modify dialog shows, so it has to convert back to the plain
    // number: "5.00%" gives 5.
    EXPECT_EQ(staff::commissionRate(QStringLiteral("5.00%")), 5);
}

TEST_F(StaffTest, RenameRewritesLedgerCashAndWholeEntriesOfSalespersonLists)
{
    const qint64 id = addStaff(QStringLiteral("李四"));
    db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("u_name"), QStringLiteral("李四")}});
    db().insert(QStringLiteral("jxc_xjyh"), {{QStringLiteral("u_name"), QStringLiteral("李四")}});
    // The list is comma-separated with a closing comma. 李四光 begins with 李四, so a plain text
    // replacement would turn it into 李思光; just the entry equal to the old name may change.
    db().insert(QStringLiteral("jxc_khxx"), {{QStringLiteral("kh_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("kh_uname"), QStringLiteral("默认员工,李四,李四光,")}});
    TF_User list;
    list.FormActivate();
    // The modify dialog is given no id, so the staff member must be the list's current row before
    // it opens.
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("id"), id));
    TF_User_Modi dialog;
    dialog.FormActivate();
    EXPECT_EQ(dialog.ttc->text(), QStringLiteral("5.00%"));
    dialog.tname->setText(QStringLiteral("李思"));
    ASSERT_TRUE(dialog.btnOKClick());
    EXPECT_EQ(db().text(QStringLiteral("select u_name from jxc_goodslist")), QStringLiteral("李思"));
    // The condition passes over cash rows without a staff name, so that the value read is the
    // seeded row's.
    EXPECT_EQ(db().text(QStringLiteral("select u_name from jxc_xjyh where u_name <> ''")), QStringLiteral("李思"));
    EXPECT_EQ(db().text(QStringLiteral("select kh_uname from jxc_khxx where kh_sn = '100002'")),
              QStringLiteral("默认员工,李思,李四光,"));
    // With business the staff member stays; the built-in one always does.
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("id"), id));
    // The ledger and cash rows inserted above now carry this staff member's new name and count as
    // business.
    list.btn_DeleClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该员工已发生过业务，不能删除！"));
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("u_sn"), QStringLiteral("100001")));
    list.btn_DeleClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("系统内置员工，不能删除！"));
}

TEST_F(StaffTest, SearchDialogShowsRowsMatchingAnyCondition)
{
    addStaff(QStringLiteral("王五"));
    addStaff(QStringLiteral("赵六"));
    // addStaff fills in no phone number, so it is set here, before the list loads its rows.
    db().exec(QStringLiteral("update jxc_user set u_tele = '139000' where u_name = '赵六'"));
    TF_User list;
    list.FormActivate();
    list.strname = QStringLiteral("王");
    list.strtele = QStringLiteral("139");
    list.searchData();
    // One condition is enough: 王五 fits by name, 赵六 by phone, and the built-in 默认员工 by neither,
    // which leaves 2 of 3 rows.
    EXPECT_EQ(list.grid()->visibleRowCount(), 2);
    EXPECT_EQ(list.grid()->footerText(QStringLiteral("u_name")), QStringLiteral("合计人数：2"));
    // Both rows shown have the rate 5, so the check does not depend on their order.
    EXPECT_EQ(list.grid()->cellText(0, 2), QStringLiteral("5.00%"));
}

TEST_F(StaffTest, HandlerPickerRefillsTheCallersComboAndSelectsTheChoice)
{
    addStaff(QStringLiteral("采购王"));
    addStaff(QStringLiteral("库管李"), false);
    QComboBox comUser;
    // The target is found by caller key and widget name together; the key must equal the
    // CallerFlag set next.
    CallerTargets::registerTarget(QStringLiteral("jh"), QStringLiteral("comUser"), &comUser);
    CallerFlag = QStringLiteral("jh");
    {
        TF_User2 picker;
        picker.FormActivate();
        // The picker lists the built-in member and both added ones, whether they purchase or not;
        // the purchasing flag matters when the combo is refilled.
        EXPECT_EQ(picker.grid()->visibleRowCount(), 3);
        picker.tkey->setText(QStringLiteral("cgw")); // the pinyin initials, any case
        // Setting the text is enough to narrow the rows; no search call is needed.
        ASSERT_EQ(picker.grid()->visibleRowCount(), 1);
        picker.btnOKClick();
    }
    EXPECT_EQ(comUser.count(), 2); // 默认员工 and 采购王: the stock keeper does not purchase
    EXPECT_EQ(comUser.currentText(), QStringLiteral("采购王"));
    {
        TF_User2 picker;
        picker.FormActivate();
        picker.tkey->setText(QStringLiteral("库管"));
        // Confirming replaces the caller's earlier choice. 库管李 is not among the refilled entries,
        // so the combo ends with no selection instead of keeping 采购王.
        picker.btnOKClick();
    }
    EXPECT_EQ(comUser.currentIndex(), -1); // listed, but not a purchasing handler
    // The flag and the target list outlive the test while comUser does not, so the entry must go
    // before the combo is destroyed.
    CallerFlag.clear();
    CallerTargets::unregisterTarget(QStringLiteral("jh"), QStringLiteral("comUser"));
}

TEST_F(MasterdataTest, RemarkPickerWritesTheCallersNote)
{
    QLineEdit tnote;
    CallerTargets::registerTarget(QStringLiteral("th"), QStringLiteral("tnote"), &tnote);
    CallerFlag = QStringLiteral("th");
    TF_Djbz dialog;
    dialog.FormActivate();
    TF_Djbz_Add editor;
    editor.btnFlag = QStringLiteral("1");
    editor.FormActivate();
    editor.tname->setText(QStringLiteral("货到付款(现金)"));
    ASSERT_TRUE(editor.btnOKClick());
    // Activating again readies the editor for a second entry. The same half-width text must now
    // collide with the remark stored in full-width brackets, so the duplicate check has to see the
    // converted form.
    editor.FormActivate();
    editor.tname->setText(QStringLiteral("货到付款(现金)"));
    EXPECT_FALSE(editor.btnOKClick());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("备注信息不能重复！"));
    // The picker loaded its remarks before the editor saved the new one, so it must read them
    // again before OK can hand that remark over.
    dialog.remarks()->query()->refresh();
    dialog.btnOKClick();
    EXPECT_EQ(tnote.text(), QStringLiteral("货到付款（现金）"));
    // The history tab: an empty list clears the note.
    dialog.FormActivate();
    dialog.pages->setCurrentIndex(1);
    dialog.btnOKClick();
    EXPECT_EQ(tnote.text(), QString());
    CallerFlag.clear();
}

TEST_F(MasterdataTest, WarehouseAddClearsDefaultsAndWritesTheMonthRow)
{
    TF_Ckgl_Add dialog;
    dialog.FormActivate();
    dialog.tname->setText(QStringLiteral("东区仓库"));
    EXPECT_FALSE(dialog.btnOKClick());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("必须选择操作员！"));
    // The first attempt failed for want of an operator; the dialog keeps the typed name, so
    // ticking one is enough to go on.
    dialog.tickOperators({QStringLiteral("admin")});
    dialog.chkDefault->setChecked(true);
    ASSERT_TRUE(dialog.btnOKClick());
    const auto row = db().one(QStringLiteral("select * from jxc_ckxx where ck_sn = '100002'"));
    ASSERT_TRUE(row);
    // Operator names and codes are kept as two parallel lists, each entry closed by a comma:
    // "admin," beside "100001,".
    EXPECT_EQ(row->text(QStringLiteral("ck_aname")), QStringLiteral("admin,"));
    EXPECT_EQ(row->text(QStringLiteral("ck_asn")), QStringLiteral("100001,"));
    EXPECT_EQ(row->text(QStringLiteral("ck_jm")), QStringLiteral("DQCK"));
    // Making the new warehouse the default takes the flag from 100001. The flag is stored as the
    // text True or False.
    EXPECT_EQ(db().text(QStringLiteral("select ck_default from jxc_ckxx where ck_sn = '100001'")),
              QStringLiteral("False"));
    // A new warehouse starts with one zero-quantity row for the current month, keyed as yyyy-MM.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcjs where ck_sn = '100002' and js_rq = ? and js_sl = 0"),
                    {QDate::currentDate().toString(QStringLiteral("yyyy-MM"))}),
              1);
    // Renaming carries the name into the ledger rows of this warehouse, not into another
    // warehouse's rows that happen to carry the same name.
    db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                                  {QStringLiteral("ck_name"), QStringLiteral("东区仓库")}});
    // Same name but another code: a rename that matched rows by name would wrongly change this one
    // too.
    db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                  {QStringLiteral("ck_name"), QStringLiteral("东区仓库")}});
    TF_Ckgl list;
    list.FormActivate();
    TF_Ckgl_Modi modi(QStringLiteral("100002"));
    modi.FormActivate();
    // "admin," must come back as a single operator; the closing comma yields no empty second
    // entry.
    EXPECT_EQ(modi.input().operators, QStringList{QStringLiteral("admin")});
    modi.tname->setText(QStringLiteral("东区一号库"));
    ASSERT_TRUE(modi.btnOKClick());
    EXPECT_EQ(db().text(QStringLiteral("select ck_name from jxc_goodslist where ck_sn = '100002'")),
              QStringLiteral("东区一号库"));
    EXPECT_EQ(db().text(QStringLiteral("select ck_name from jxc_goodslist where ck_sn = '100001'")),
              QStringLiteral("东区仓库"));
    // Returns the message that explains the refusal; the ledger row inserted above for 100002 is
    // enough to cause it.
    EXPECT_EQ(warehouses::deleteRefusal(db(), QStringLiteral("100002")),
              QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！"));
}

TEST_F(MasterdataTest, UnitAddedInTheManagerIsSelectedInTheGoodsCombo)
{
    QComboBox ComDw;
    CallerTargets::registerTarget(QStringLiteral("spxxgl_add"), QStringLiteral("ComDw"), &ComDw);
    CallerFlag = QStringLiteral("spxxgl_add");
    TF_Dwgl manager;
    manager.FormActivate();
    NameListAdd add(TF_Dwgl::texts());
    add.FormActivate();
    // The outcome is read from the dialog's result after saveValue, so the lambda does both. An
    // empty name must leave the dialog unaccepted.
    EXPECT_FALSE([&] {
        add.saveValue();
        return add.result() == QDialog::Accepted;
    }());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("单位名称必须填写！"));
    add.tname->setText(QStringLiteral("箱"));
    add.saveValue();
    // Passes the saved name on to the manager, which refills the caller's combo and selects it.
    manager.afterAdd(add.addedName());
    EXPECT_EQ(db().text(QStringLiteral("select dw_sn from jxc_dw where dw_name = '箱'")), QStringLiteral("100003"));
    // The entry for adding a unit must stay first after the refill.
    EXPECT_EQ(ComDw.itemText(0), QStringLiteral("增加新单位..."));
    EXPECT_EQ(ComDw.currentText(), QStringLiteral("箱"));
    manager.btnDeleClick(); // the newest, current row
    // Deleting refills the combo as well, so the removed unit cannot be chosen any more.
    EXPECT_EQ(ComDw.findText(QStringLiteral("箱")), -1);
    CallerFlag.clear();
    CallerTargets::unregisterTarget(QStringLiteral("spxxgl_add"), QStringLiteral("ComDw"));
}

TEST_F(MasterdataTest, PicturesStayInsideTheirFolder)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = homePath() + QStringLiteral("/p.png");
    ASSERT_TRUE(image.save(png));
    EXPECT_TRUE(pictures::savePic(png, QStringLiteral("20000001.jpg")));
    EXPECT_TRUE(QFile::exists(homePath() + QStringLiteral("/picture/20000001.jpg")));
    EXPECT_FALSE(QFile::exists(homePath() + QStringLiteral("/picture/jxc.bmp")));
    // Names that lead out of the picture folder are refused alike when saving, looking up and
    // removing.
    EXPECT_FALSE(pictures::savePic(png, QStringLiteral("../x.jpg")));
    EXPECT_FALSE(pictures::goodsPicturePath(QStringLiteral("../../etc/passwd")));
    EXPECT_FALSE(pictures::removePicture(QStringLiteral("..")));

    // The photo dialog answers the existing picture; the camera button stays off.
    KeyFlag = QStringLiteral("20000001");
    // The dialog returns the picture's path in PayAmount; emptying it first makes sure that the
    // value checked below was set by this dialog.
    PayAmount.clear();
    TF_Spxxgl_Pic dialog;
    dialog.show();
    // Runs the event loop for a moment, so that work started by showing the window is done before
    // the checks.
    QTest::qWait(10);
    EXPECT_FALSE(dialog.btnPhoto->isEnabled());
    EXPECT_EQ(PayAmount, homePath() + QStringLiteral("/picture/20000001.jpg"));
    dialog.hide();
    KeyFlag = QStringLiteral("../secret");
    PayAmount.clear();
    // Showing the same dialog again repeats the lookup with the new key; a refused key must leave
    // PayAmount empty.
    dialog.show();
    QTest::qWait(10);
    EXPECT_TRUE(PayAmount.isEmpty());
    dialog.hide();
    KeyFlag = QStringLiteral("nothing.jpg");
    TF_Spxxgl_Pic2 viewer;
    viewer.show();
    QTest::qWait(10);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("图片不存在！"));
    KeyFlag.clear();
}

TEST_F(MasterdataTest, ModulesTestTheRightsOfTheirButtons)
{
    // The right checks belong to the registered modules, so registration has to come before
    // checkRight.
    registerMasterdataWindows();
    db().exec(QStringLiteral("insert into jxc_role (r_sn, r_name, qtcz) values ('100009', '收银', '0000000000')"));
    CurRoleSn = QStringLiteral("100009");
    for (const auto &[name, function] :
         {std::pair{"Ghsgl", "供货商设置！"}, std::pair{"Ckgl", "仓库设置！"}, std::pair{"User", "员工设置！"}}) {
        EXPECT_FALSE(WindowRegistry::checkRight(QString::fromUtf8(name)));
        EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有权限进行") + QString::fromUtf8(function)
                                            + QStringLiteral("\r\n\r\n或者没有可用的仓库。"));
    }
    CurRoleSn = QStringLiteral("100001");
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Ghsgl")));
    // The registry is shared by the whole process; emptying it keeps these modules out of later
    // tests.
    WindowRegistry::clear();
}
