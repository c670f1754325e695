// Cash paid in and out at the till.
#include "pos/TF_Posxs_Rk.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "pos/PosShift.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Records one cash movement, in or out, with the flag deciding the wording, the object name and
// the number series. "r" gives the paying-in form, and the derived class passes "c" for paying
// out. FormActivate fetches the next number and resets the amount; btnOKClick checks the amount,
// writes the movement and closes.
TF_Posxs_Rk::TF_Posxs_Rk(const QString &flag, QWidget *parent) : MasterDialog(parent), m_flag(flag)
{
    const bool in = flag == QLatin1String("r");
    setObjectName(in ? QStringLiteral("F_Posxs_Rk") : QStringLiteral("F_Posxs_Ck"));
    setWindowTitle(in ? QStringLiteral("入款") : QStringLiteral("出款"));
    a_name = new QLabel(this);
    gldjh = new QLabel(this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    tje = moneyBox(this);
    tje->setObjectName(QStringLiteral("tje"));
    tje->setMaxLength(in ? 8 : 9);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(formGrid({{QStringLiteral("收银员："), a_name},
                             {in ? QStringLiteral("入款单号：") : QStringLiteral("出款单号："), gldjh},
                             {in ? QStringLiteral("入款金额：") : QStringLiteral("出款金额："), tje}},
                            this));
    lay->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("取消(Esc)")));
    // Enter in the amount records the movement at once.
    connect(tje, &QLineEdit::returnPressed, this, &TF_Posxs_Rk::btnOKClick);
    resize(320, 170);
}

void TF_Posxs_Rk::FormActivate()
{
    applyFontSize();
    a_name->setText(CurAdminName);
    try {
        gldjh->setText(pos::nextCashNumber(MainDb(), m_flag));
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    tje->setText(QStringLiteral("0"));
    tje->setFocus();
    // With the 0 selected, the first digit typed replaces it instead of being added to it.
    tje->selectAll();
}

void TF_Posxs_Rk::btnOKClick()
{
    bool ok = false;
    const double amount = tje->text().trimmed().isEmpty() ? 0 : tje->text().toDouble(&ok);
    // An empty box leaves ok false but counts as 0, hence the second test. "12.5" passes, "abc" is
    // refused, and so is a number too large for the column.
    if ((!ok && !tje->text().trimmed().isEmpty()) || !FitsNumericColumn(amount)) {
        Messages::info(QStringLiteral("输入的数值不正确，请重新输入！"));
        tje->setFocus();
        return;
    }
    try {
        // The number is kept from the call's result, for written(). On an error the dialog stays
        // open with the amount still in place.
        m_written = pos::recordCashMovement(MainDb(), m_flag, gldjh->text(), amount, CurAdminName, QDateTime::currentDateTime());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    accept();
}
