// "微信支付宝付款": charges the customer's WeChat Pay or Alipay payment code through the
// payment gateway for the document handed in PayBillNo / PayAmount / PayCallerCode. The
// caller's received amount changes only by what the gateway confirmed during this opening.
#pragma once
#include "frame/MasterDialog.h"

#include <QMap>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace barpay {
struct Attempt;
}

class TF_Wxfk : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Wxfk(QWidget *parent = nullptr);

    // The amount the gateway confirmed during this opening (yuan).
    double confirmedAmount() const;

public slots:
    void FormActivate() override;
    void btnOKClick(); // "付款(F5)"
    void btnCxClick(); // "付款查询(F6)"
    void done(int result) override;

public:
    QLineEdit *tsqm;       // "授权码："
    QLineEdit *tdjh;       // "销售单号："
    QLineEdit *tfkje;      // "付款金额："
    QPlainTextEdit *tfhxx; // "返回信息："
    QLabel *lblWait;
    QPushButton *btnOK, *btnExit, *btnCx;

private:
    // One exchange with the gateway while the dialog shows it is waiting, then its outcome.
    void exchange(const std::function<barpay::Attempt()> &ask);
    void showOutcome(const barpay::Attempt &a);
    void setBusy(bool busy);

    QMap<QString, double> m_confirmed; // order number → yuan confirmed
    bool m_busy = false;
};
