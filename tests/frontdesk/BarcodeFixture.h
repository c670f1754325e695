// Fixture of the barcode payment tests: the merchant settings (the key stored sealed), the
// shop's short name and address, a gateway address, and a fake gateway in place of the network.
#pragma once
#include "FakePaymentGateway.h"
#include "FrontDeskFixture.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frontdesk/BarcodePayment.h"
#include "platform/AppSettings.h"

#include <QDate>
#include <QDir>

// Shared by both sides of a test: SetUp stores it as the merchant's key, and the tests sign the
// gateway's replies with it, so a good signature matches.
inline const QString kKey = QStringLiteral("9d101c97133837e13dde2d32a5054abb");
inline const QString kOrder = QStringLiteral("XS25031510001");

class BarcodePaymentTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        // These rows must be written before LoadSystemParams, which reads the settings the payment
        // code works with.
        db().exec(QStringLiteral("update jxc_xtcs set cs_wxzf = 1, cs_mchid = ?, cs_key = ?"),
                  {QStringLiteral("7551000001"), AppSettings::sealSecret(kKey)});
        db().exec(QStringLiteral("update jxc_company set c_jc = ?"), {QStringLiteral("测试店")});
        LoadSystemParams(db(), QDate::currentDate());
        LocalIP = QStringLiteral("192.168.1.10");
        AppSettings::setValue(QStringLiteral("payment/gateway"), QStringLiteral("https://gateway.test/pay/gateway"));
        // pendingQuery() hands out a reference to state that outlives a test, so it is reset here
        // and again in TearDown.
        barpay::pendingQuery() = false;
        gateway = FakePaymentGateway::install();
    }
    void TearDown() override
    {
        FakePaymentGateway::remove();
        barpay::pendingQuery() = false;
        FrontDeskTest::TearDown();
    }
    // The blanks around the code are deliberate: the tests expect it sent and recorded without
    // them. The fee is in fen, so 1234 stands for 12.34 yuan.
    barpay::PaymentContext context(const QString &amountOrder = kOrder) const
    {
        return {.authCode = QStringLiteral(" 134567890123456789 "),
                .orderNo = amountOrder,
                .totalFee = 1234,
                .localIp = LocalIP,
                .merchantId = MerchantId,
                .caller = QStringLiteral("spxs"),
                .operatorName = CurAdminName};
    }
    int rows() { return int(num(QStringLiteral("select count(*) from jxc_wxfk"))); }
    // Lets a test check that no request file stays behind in tmp after an exchange.
    QStringList tmpFiles() const { return QDir(homePath() + QStringLiteral("/tmp")).entryList(QDir::Files); }
    FakePaymentGateway *gateway = nullptr;
};

