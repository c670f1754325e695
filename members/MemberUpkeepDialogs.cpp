// Points, spend, password, card replacement, password prompt and mobile export dialogs.
#include "members/MemberUpkeepDialogs.h"

#include "common/PostingRefused.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "members/MemberUpkeep.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QDoubleValidator>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Dialogs that show one member, take an entry and hand it to the upkeep functions. The shared base
// builds the member group; each derived constructor adds its fields and then calls finish for the
// buttons. On activation the base loads the member whose id is in EditFlag, fills the labels and
// has the derived class reset its fields. Confirming runs the upkeep call through attempt, and the
// dialog is accepted only if that succeeds; otherwise it stays open with the message shown. The
// mobile export stands apart, with no member of its own.
QString money(double x) { return QString::number(R(x, 2), 'f', 2); }

// Shows a refusal or a database error; true when the action went through.
bool attempt(const std::function<void()> &action)
{
    // Only refusals and database errors are turned into messages; other exceptions pass through.
    // Results travel out through variables the action captures, and they keep their initial value
    // when it throws.
    try {
        action();
        return true;
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    return false;
}

} // namespace

MemberUpkeepDialog::MemberUpkeepDialog(const QString &caption, Extra extra, QWidget *parent)
    : MasterDialog(parent), m_extra(extra)
{
    setWindowTitle(caption);
    auto *group = new QGroupBox(QStringLiteral("会员卡信息"), this);
    auto *form = new QFormLayout(group);
    const auto label = [&](const QString &text) {
        auto *l = new QLabel(group);
        form->addRow(text, l);
        return l;
    };
    lblCard = label(QStringLiteral("会员卡号："));
    lblName = label(QStringLiteral("会员姓名："));
    // NameOnly leaves these three pointers null, and FormActivate tests for that. None still gets
    // them; it only goes without the extra label below.
    if (extra != NameOnly) {
        lblBalance = label(QStringLiteral("卡内余额："));
        lblRule = label(QStringLiteral("优惠类型："));
        lblLevel = label(QStringLiteral("会员等级："));
    }
    if (extra == Points)
        lblExtra = label(QStringLiteral("会员积分："));
    else if (extra == Spend)
        lblExtra = label(QStringLiteral("累计消费："));
    // Still empty here: the derived constructors fill it through addField. It is placed in the
    // layout now, so the fields come between the member group and whatever is appended later.
    m_fields = new QFormLayout;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(m_fields);
}

// Rows appear in the order of the calls. The dialog owns the edit as its parent; the returned
// pointer is for the derived class to read and reset it.
QLineEdit *MemberUpkeepDialog::addField(const QString &caption, int maxLength, bool masked)
{
    auto *e = new QLineEdit(this);
    e->setMaxLength(maxLength);
    if (masked)
        e->setEchoMode(QLineEdit::Password);
    m_fields->addRow(caption, e);
    return e;
}

void MemberUpkeepDialog::finish(std::function<void()> confirm)
{
    // The cast holds because the constructor installs a QVBoxLayout. The buttons are appended at
    // the end, so finish has to come after any hint label that belongs above them.
    static_cast<QVBoxLayout *>(layout())->addLayout(
        mainAndExitButtons(QStringLiteral("确定(F5)"), std::move(confirm), QStringLiteral("退出(Esc)")));
}

void MemberUpkeepDialog::FormActivate()
{
    applyFontSize();
    // EditFlag must hold the row id before the dialog is activated; text that is not a number
    // gives 0.
    m_id = EditFlag.toLongLong();
    // Read anew on each activation. The copy is kept because the confirm handlers take the card
    // number for CallerFlag from it.
    m_member = upkeep::memberById(MainDb(), m_id);
    lblCard->setText(m_member.text(QStringLiteral("hy_bh")));
    lblName->setText(m_member.text(QStringLiteral("hy_name")));
    // Stands for all three labels, which are created together or not at all.
    if (lblBalance) {
        lblBalance->setText(money(m_member.num(QStringLiteral("hy_zhje"))));
        lblRule->setText(m_member.text(QStringLiteral("hh_name")));
        lblLevel->setText(m_member.text(QStringLiteral("hl_name")));
    }
    if (m_extra == Points)
        lblExtra->setText(m_member.text(QStringLiteral("hy_jf")));
    else if (m_extra == Spend)
        lblExtra->setText(money(m_member.num(QStringLiteral("hy_zje"))));
    // Comes last so that the derived class decides the starting values and the focus. The base
    // version does nothing.
    clearFields();
}

// ---------------------------------------------------------------- points
TF_Hygl_Jf::TF_Hygl_Jf(QWidget *parent) : MemberUpkeepDialog(QStringLiteral("修改会员积分"), Points, parent)
{
    tjf = addField(QStringLiteral("增加积分："), 8, false);
    // The pattern also accepts an empty entry and a lone "-". Both convert to 0, which
    // adjustPoints treats as no change.
    tjf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), tjf));
    // Added before finish, which puts the hint between the field and the buttons.
    layout()->addWidget(new QLabel(QStringLiteral("正数增加积分，负数减少积分。"), this));
    finish([this] { btnOKClick(); });
}

void TF_Hygl_Jf::clearFields()
{
    tjf->setText(QStringLiteral("0"));
    tjf->setFocus();
    // With the 0 selected, the first key typed replaces it.
    tjf->selectAll();
}

bool TF_Hygl_Jf::btnOKClick()
{
    const qint64 points = tjf->text().toLongLong();
    bool changed = false;
    // A refusal or database error has already been shown by attempt, so the dialog just stays open
    // with the entry kept.
    if (!attempt([&] { changed = upkeep::adjustPoints(MainDb(), m_id, points); }))
        return false;
    // Entering 0 closes the dialog as well, but leaves CallerFlag alone, since no member was
    // changed.
    if (changed)
        CallerFlag = m_member.text(QStringLiteral("hy_bh"));
    accept();
    return true;
}

// ---------------------------------------------------------------- total spend
TF_Hygl_Je::TF_Hygl_Je(QWidget *parent) : MemberUpkeepDialog(QStringLiteral("修改会员消费金额"), Spend, parent)
{
    tje = addField(QStringLiteral("增加金额："), 10, false);
    auto *v = new QDoubleValidator(-1e9, 1e9, 2, tje);
    // Standard notation keeps exponent forms such as "1e5" out of the field.
    v->setNotation(QDoubleValidator::StandardNotation);
    tje->setValidator(v);
    layout()->addWidget(new QLabel(QStringLiteral("正数增加金额，负数减少金额。"), this));
    finish([this] { btnOKClick(); });
}

void TF_Hygl_Je::clearFields()
{
    tje->setText(QStringLiteral("0"));
    tje->setFocus();
    tje->selectAll();
}

bool TF_Hygl_Je::btnOKClick()
{
    const double amount = tje->text().toDouble();
    bool changed = false;
    // changed stays false for an amount that rounds to 0, and the dialog then closes without
    // setting CallerFlag.
    if (!attempt([&] { changed = upkeep::adjustSpend(MainDb(), m_id, amount); }))
        return false;
    if (changed)
        CallerFlag = m_member.text(QStringLiteral("hy_bh"));
    accept();
    return true;
}

// ---------------------------------------------------------------- password
TF_Hygl_Pwd::TF_Hygl_Pwd(QWidget *parent) : MemberUpkeepDialog(QStringLiteral("修改会员密码"), None, parent)
{
    tpwd1 = addField(QStringLiteral("新  密  码："), 16, true);
    tpwd2 = addField(QStringLiteral("确认密码："), 16, true);
    finish([this] { btnOKClick(); });
    setEnterMovesFocus(true);
}

void TF_Hygl_Pwd::clearFields()
{
    // Emptied on each activation, so no password from an earlier use is left in the fields.
    tpwd1->clear();
    tpwd2->clear();
    tpwd1->setFocus();
}

bool TF_Hygl_Pwd::btnOKClick()
{
    QString refusal;
    // Failure can arrive in two ways: an exception, shown by attempt, or a refusal text, shown
    // below. Only an empty refusal means the password was stored.
    if (!attempt([&] { refusal = upkeep::changePassword(MainDb(), m_id, tpwd1->text(), tpwd2->text()); }))
        return false;
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    CallerFlag = m_member.text(QStringLiteral("hy_bh"));
    Messages::info(QStringLiteral("密码修改成功"));
    accept();
    return true;
}

// ---------------------------------------------------------------- card replacement
TF_Hygl_Hk::TF_Hygl_Hk(QWidget *parent) : MemberUpkeepDialog(QStringLiteral("会员换卡"), Points, parent)
{
    tcard = addField(QStringLiteral("新的卡号："), 32, false);
    toldpwd = addField(QStringLiteral("旧卡密码："), 16, true);
    tpwd1 = addField(QStringLiteral("新卡密码："), 16, true);
    tpwd2 = addField(QStringLiteral("确认密码："), 16, true);
    finish([this] { btnOKClick(); });
}

void TF_Hygl_Hk::clearFields()
{
    // The old password is cleared along with the new entries, so it has to be typed again for each
    // replacement.
    for (QLineEdit *e : {tcard, toldpwd, tpwd1, tpwd2})
        e->clear();
    tcard->setFocus();
}

bool TF_Hygl_Hk::btnOKClick()
{
    // The entries are passed as typed; trimming, comparing and the duplicate check are left to
    // replaceCard.
    const upkeep::CardReplacement in{.newCard = tcard->text(),
                                     .oldPassword = toldpwd->text(),
                                     .newPassword = tpwd1->text(),
                                     .confirmation = tpwd2->text()};
    QString refusal;
    if (!attempt([&] { refusal = upkeep::replaceCard(MainDb(), m_id, in); }))
        return false;
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    // m_member still holds the old card number. The new one is read back from the database because
    // replaceCard may store a mapped form of the typed text.
    CallerFlag = upkeep::memberById(MainDb(), m_id).text(QStringLiteral("hy_bh"));
    Messages::info(QStringLiteral("换卡成功！"));
    accept();
    return true;
}

// ---------------------------------------------------------------- password prompt
TF_Hygl_Zz::TF_Hygl_Zz(QWidget *parent) : MemberUpkeepDialog(QStringLiteral("输入密码"), NameOnly, parent)
{
    tpwd = addField(QStringLiteral("输入密码："), 16, true);
    finish([this] { btnOKClick(); });
}

void TF_Hygl_Zz::clearFields()
{
    tpwd->clear();
    tpwd->setFocus();
}

bool TF_Hygl_Zz::btnOKClick()
{
    bool right = false;
    // right starts as false and is set only by a completed check, so an error is never taken for a
    // correct password.
    if (!attempt([&] { right = upkeep::checkPassword(MainDb(), m_id, tpwd->text()); }))
        return false;
    if (!right) {
        Messages::info(QStringLiteral("密码不正确，请重新输入！"));
        // The wrong entry is selected, ready to be overtyped, and the dialog stays open for
        // another try.
        tpwd->setFocus();
        tpwd->selectAll();
        return false;
    }
    EditFlag = QStringLiteral("1");
    accept();
    return true;
}

// ---------------------------------------------------------------- mobile export
TF_Hygl_Mobile::TF_Hygl_Mobile(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("导出手机号"));
    // The four buttons share the dialog as parent, which makes Qt treat them as one exclusive
    // group although they sit in different layouts.
    rbAll = new QRadioButton(QStringLiteral("导出所有会员的手机号"), this);
    rbPoints = new QRadioButton(QStringLiteral("导出指定积分会员的手机号"), this);
    rbNoPoints = new QRadioButton(QStringLiteral("导出无积分会员的手机号"), this);
    rbBirthday = new QRadioButton(QStringLiteral("导出今天生日会员的手机号"), this);
    tjf = new QLineEdit(this);
    tjf->setMaxLength(6);
    tjf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), tjf));
    auto *pointsRow = new QHBoxLayout;
    pointsRow->addWidget(rbPoints);
    pointsRow->addWidget(new QLabel(QStringLiteral("积分大于"), this));
    pointsRow->addWidget(tjf);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rbAll);
    layout->addLayout(pointsRow);
    layout->addWidget(rbNoPoints);
    layout->addWidget(rbBirthday);
    layout->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); },
                                         QStringLiteral("退出(Esc)")));
    // A change of choice fires toggled twice, for the button going off and the one going on. The
    // handler reads rbPoints itself instead of the signal's argument, so the order does not
    // matter.
    for (QRadioButton *rb : {rbAll, rbPoints, rbNoPoints, rbBirthday})
        connect(rb, &QRadioButton::toggled, this, [this] {
            const bool on = rbPoints->isChecked();
            if (!on)
                tjf->setText(QStringLiteral("0"));
            tjf->setEnabled(on);
        });
    // Kept as a replaceable function so that btnOKClick can run without a real file dialog.
    chooseFile = [](QWidget *parent) {
        return QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("(*.txt)"));
    };
}

void TF_Hygl_Mobile::FormActivate()
{
    applyFontSize();
    // toggled does not fire if rbAll is already checked, so the points field is reset explicitly
    // below.
    rbAll->setChecked(true);
    tjf->setText(QStringLiteral("0"));
    tjf->setEnabled(false);
}

bool TF_Hygl_Mobile::btnOKClick()
{
    // The file is asked for before the query, so cancelling costs no database access and leaves
    // the dialog open.
    const QString chosen = chooseFile(this);
    if (chosen.isEmpty())
        return false;
    // All is the fallback when none of the other three is checked.
    const upkeep::MobileChoice choice = rbPoints->isChecked()     ? upkeep::MobileChoice::PointsAtLeast
                                        : rbNoPoints->isChecked() ? upkeep::MobileChoice::NoPoints
                                        : rbBirthday->isChecked() ? upkeep::MobileChoice::BirthdayToday
                                                                  : upkeep::MobileChoice::All;
    QStringList lines;
    // The points are passed whatever the choice, and mobileLines uses them only for PointsAtLeast.
    // An empty field gives 0.
    if (!attempt([&] { lines = upkeep::mobileLines(MainDb(), choice, tjf->text().toLongLong(), Clock::today()); }))
        return false;
    // A failed write keeps the dialog open, so another file can be chosen without setting the
    // options again.
    if (!upkeep::writeMobileFile(chosen + QStringLiteral(".txt"), lines)) {
        Messages::error(QStringLiteral("文件不能写入：") + chosen + QStringLiteral(".txt"));
        return false;
    }
    Messages::info(QStringLiteral("导出成功！"));
    accept();
    return true;
}
