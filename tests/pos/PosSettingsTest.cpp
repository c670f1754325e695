// The checkout's settings dialogs: hot keys kept in jxc_gnb and the customer display's port.
#include "PosFixture.h"

#include "database/DataModule.h"
#include "platform/AppSettings.h"
#include "pos/PosDevices.h"
#include "pos/PosKeys.h"
#include "pos/TF_Posxs_Kx.h"

#include <QComboBox>
#include <QTest>

namespace {

// Runs pos::assignHotKey through a table of key presses, checking the reply and the stored key,
// then works the customer display's dialog with simulated keys and reads back the port it
// recorded. One KeyCase is a row of that table.
struct KeyCase {
    const char *name;
    const char16_t *function;
    int code;
    pos::KeyAssignment::Outcome outcome;
    const char16_t *text;
    // After a refusal or an ignored key this is the code held before: 191 for 修改数量, 119 for 挂单.
    int storedForFunction; // gn_jz of the function afterwards
};

class HotKeyAssignmentTest : public PosTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HotKeyAssignmentTest, AssignsOrRefusesTheKey)
{
    const KeyCase &c = GetParam();
    const QString function = QString::fromUtf16(c.function);
    const pos::KeyAssignment a = pos::assignHotKey(db(), function, c.code);
    EXPECT_EQ(a.outcome, c.outcome);
    EXPECT_EQ(a.text, QString::fromUtf16(c.text));
    // Read back from the database, so a refusal that wrote the key all the same would fail here.
    EXPECT_EQ(pos::getKeyValue(db(), function), c.storedForFunction);
}

// The first and last rows both store 118, so the cases must not share data: with F7 still taken by
// 修改数量, the last would be refused. The names become test names, which googletest wants unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyAssignmentTest,
    ::testing::Values(
        KeyCase{"F7ForTheQuantity", u"修改数量", 118, pos::KeyAssignment::Stored, u"F7", 118},
        KeyCase{"F5BelongsToPaying", u"修改数量", 116, pos::KeyAssignment::Refused,
                u"该键已设置为 “付款结账” 的快捷键，\n\n请选择其它键！", 191},
        KeyCase{"F1IsHelp", u"挂单", 112, pos::KeyAssignment::Refused, u"该键已设置为 “帮助” 的快捷键，\n\n请选择其它键！", 119},
        KeyCase{"F12LocksTheScreen", u"挂单", 123, pos::KeyAssignment::Refused,
                u"该键已设置为 “锁定屏幕” 的快捷键，\n\n请选择其它键！", 119},
        KeyCase{"TheFunctionsOwnKey", u"修改数量", 191, pos::KeyAssignment::Refused,
                u"该键已设置为 “修改数量” 的快捷键，\n\n请选择其它键！", 191},
        KeyCase{"AnotherFunctionsKey", u"挂单", 113, pos::KeyAssignment::Refused,
                u"该键已设置为 “选择会员” 的快捷键，\n\n请选择其它键！", 119},
        KeyCase{"ALetterIsIgnored", u"修改数量", 65, pos::KeyAssignment::Ignored, u"", 191},
        KeyCase{"TheDiscountGetsItsFirstRow", u"修改折扣", 118, pos::KeyAssignment::Stored, u"F7", 118}),
    [](const auto &info) { return std::string(info.param.name); });

class DisplaySettingsTest : public PosTest {};

TEST_F(DisplaySettingsTest, OffersTheMappedPortsAndRecordsTheChoice)
{
    TF_Posxs_Kx w;
    w.show();
    // no mapping: the four usual ports, the first chosen
    ASSERT_EQ(w.comDk->count(), 4);
    EXPECT_EQ(w.comDk->currentText(), QStringLiteral("COM1"));
    w.comDk->setCurrentIndex(2);
    // F5 saves and closes the dialog; index 2 is COM3.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(pos::storedDisplayPort(db()), QStringLiteral("COM3"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_poskx")), 1);

    // the port mapping names the ports the machine has; a recorded port no longer there is not chosen
    AppSettings::setValue(QStringLiteral("Devices/COM5"), QStringLiteral("/dev/ttyUSB0"));
    // A mapped LPT port must not be offered: the choices stay at COM5 alone.
    AppSettings::setValue(QStringLiteral("Devices/LPT1"), QStringLiteral("/dev/lp0"));
    // Showing the same dialog again refreshes its list, so the index drops from 2 to -1.
    w.show();
    EXPECT_EQ(pos::displayPortChoices(), QStringList{QStringLiteral("COM5")});
    EXPECT_EQ(w.comDk->currentIndex(), -1);
    QTest::keyClick(&w, Qt::Key_F5); // nothing chosen: nothing written
    EXPECT_EQ(pos::storedDisplayPort(db()), QStringLiteral("COM3"));
    // The mapping is kept outside the database; left behind, it would break the four-port check
    // above.
    AppSettings::remove(QStringLiteral("Devices/COM5"));
    AppSettings::remove(QStringLiteral("Devices/LPT1"));
}

} // namespace
