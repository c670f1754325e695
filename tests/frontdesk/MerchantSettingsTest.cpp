// The barcode payment set up where a shop sets it: the administrator types the merchant
// number and key into "系统设置", and the next payment goes out under that number, signed
// with that key, and takes the gateway's reply signed with it.
#include "FakePaymentGateway.h"
#include "FrontDeskFixture.h"
#include "UiDriver.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frontdesk/BarcodePayment.h"
#include "frontdesk/TF_Wxfk.h"
#include "platform/AppSettings.h"
#include "shell/TF_Xtcs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Checks that what is typed into the settings window reaches the payment request. The test saves
// the merchant number and key there, prepares a fake gateway reply signed with the same key, and
// pays by barcode. The captured request must then carry that number and a signature made with this
// key.
const QString kTypedKey = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

class MerchantSettingsTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        db().exec(QStringLiteral("update jxc_company set c_name = ?, c_jc = ?"),
                  {QStringLiteral("测试商贸有限公司"), QStringLiteral("测试店")});
        AppSettings::setValue(QStringLiteral("payment/gateway"), QStringLiteral("https://gateway.test/pay/gateway"));
        // A global flag that outlives a test, so it is cleared both before and after.
        barpay::pendingQuery() = false;
        gateway = FakePaymentGateway::install();
    }
    void TearDown() override
    {
        FakePaymentGateway::remove();
        barpay::pendingQuery() = false;
        FrontDeskTest::TearDown();
    }
    // Set by SetUp; not to be used once TearDown has called remove.
    FakePaymentGateway *gateway = nullptr;
};

// Empties the field first, so that a stored value can't mix with the typed one.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    ui::commitText(edit, text);
}

} // namespace

TEST_F(MerchantSettingsTest, APaymentGoesOutWithTheAccountTypedInTheSettings)
{
    {
        TF_Xtcs settings;
        settings.show();
        ui::settle();
        // The controls must be on the visible tab to take real clicks and keys.
        settings.tabs->setCurrentIndex(2);
        auto *on = qobject_cast<QCheckBox *>(settings.control(QStringLiteral("cs_wxzf")));
        // Clicks near the left edge, on the box itself, as the middle of a wide check box may be
        // empty space.
        QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(8, on->height() / 2));
        retype(qobject_cast<QLineEdit *>(settings.control(QStringLiteral("cs_mchid"))), QStringLiteral("7551000002"));
        retype(qobject_cast<QLineEdit *>(settings.control(QStringLiteral("cs_key"))), kTypedKey);
        QTest::mouseClick(settings.btnOK, Qt::LeftButton);
        // A window still open means the save was refused; the last message then says why.
        ASSERT_TRUE(settings.isHidden()) << Messages::lastText().toStdString();
    }
    EXPECT_TRUE(IsTrue(MobilePayOn));

    // The payment window takes bill, amount and caller from these globals, so they are set before
    // it is created.
    PayBillNo = QStringLiteral("XS25031510001");
    PayAmount = QStringLiteral("12.34");
    PayCallerCode = QStringLiteral("spxs");
    // The reply must be waiting before F5 sends the request.
    gateway->answer(signedReply(paidReply(), kTypedKey));
    TF_Wxfk pay;
    pay.show();
    QApplication::setActiveWindow(&pay);
    ui::settle();
    ui::typeText(pay.tsqm, QStringLiteral("134567890123456789\r"));
    ui::pressKey(&pay, Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("支付成功"));
    ASSERT_EQ(gateway->requests.size(), 1);
    // The request body can be read with the parser for replies.
    const barpay::GatewayReply sent = barpay::parseReply(gateway->requests.first().body);
    EXPECT_EQ(sent.value(QStringLiteral("mch_id")), QStringLiteral("7551000002"));
    EXPECT_TRUE(barpay::replySignatureValid(sent, kTypedKey)); // signed with the typed key
    // The key may only sign the request and must not travel in it.
    EXPECT_FALSE(gateway->requests.first().body.contains(kTypedKey.toLatin1()));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_wxfk where mch_id = '7551000002'")), 1);
    ui::pressKey(&pay, Qt::Key_Escape);
    EXPECT_EQ(pay.result(), QDialog::Accepted);
}
