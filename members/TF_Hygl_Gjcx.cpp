// Advanced member query dialog.
#include "members/TF_Hygl_Gjcx.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Builds a search form from optional conditions and packs them into one
// memberquery::AdvancedQuery. The constructor pairs each condition's tick box with the inputs it
// enables, and the helpers before it make the input boxes and turn a row's widgets into a value.
// FormActivate puts the form back to its defaults and fills the discount rule list, so it has to
// run before the user sees the window. After that the widgets are the only state: options() reads
// them on request and runs no search itself.
QDateEdit *dateBox(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// The three signs are handed on as text by compare(), so a changed entry here changes what the
// query receives.
QComboBox *operatorBox(QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")});
    return c;
}

QLineEdit *numberBox(QWidget *parent, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    // Standard notation keeps out exponents such as "1e5". The length limit is tighter than the
    // range: with maxLength 5 the largest whole number that fits is 99999, far below 1e7.
    auto *v = new QDoubleValidator(-1e7, 1e7, 2, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    return e;
}

// The punctuation of search texts cannot be typed.
QLineEdit *searchText(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(32);
    // The validator must match the whole text, so one listed character is enough to refuse a key
    // press: the quote in "O'Neil" does not get in, while letters, digits, spaces and hyphens do.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^!\"%&',=?@\\[\\\\\\]\\^]*")), e));
    return e;
}

// An empty box or a lone "-" converts to 0. A ticked row with ">" and "12.5" becomes {true, ">",
// 12.5}.
memberquery::Compare compare(QCheckBox *on, QComboBox *op, QLineEdit *value)
{
    return {on->isChecked(), op->currentText(), value->text().toDouble()};
}

memberquery::Range range(QCheckBox *on, QDateEdit *from, QDateEdit *to) { return {on->isChecked(), from->date(), to->date()}; }

} // namespace

TF_Hygl_Gjcx::TF_Hygl_Gjcx(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("高级查询"));
    auto *grid = new QGridLayout;
    int row = 0;
    // Adds one condition row and stores its new tick box in the member passed as box. Until its
    // line() call has run, that member points nowhere. The inputs take columns from 1 upwards, so
    // {opJf, tjf} lands in columns 1 and 2, and the order of the calls is the order on screen.
    const auto line = [&](QCheckBox *&box, const QString &caption, QList<QWidget *> inputs) {
        box = new QCheckBox(caption, this);
        grid->addWidget(box, row, 0);
        int col = 1;
        for (QWidget *w : inputs) {
            // A new tick box is unticked and has sent no toggled signal yet, so the inputs are
            // disabled by hand to match it.
            w->setEnabled(false);
            connect(box, &QCheckBox::toggled, w, &QWidget::setEnabled);
            grid->addWidget(w, row, col++);
        }
        ++row;
    };
    comYh = new QComboBox(this);
    line(chkYh, QStringLiteral("优惠方式"), {comYh});
    opJf = operatorBox(this);
    tjf = numberBox(this, 5);
    line(chkJf, QStringLiteral("会员积分"), {opJf, tjf});
    opZje = operatorBox(this);
    tzje = numberBox(this, 7);
    line(chkZje, QStringLiteral("累计消费"), {opZje, tzje});
    opZhje = operatorBox(this);
    tzhje = numberBox(this, 7);
    line(chkZhje, QStringLiteral("卡内金额"), {opZhje, tzhje});
    // Makes a fresh label per call, because a widget can sit in only one grid cell. Passed to
    // line() with the dates, it greys out with them.
    const auto to = [this] { return new QLabel(QStringLiteral("至"), this); };
    srFrom = dateBox(this);
    srTo = dateBox(this);
    line(chkSr, QStringLiteral("出生日期"), {srFrom, to(), srTo});
    jrFrom = dateBox(this);
    jrTo = dateBox(this);
    line(chkJr, QStringLiteral("加入日期"), {jrFrom, to(), jrTo});
    dqFrom = dateBox(this);
    dqTo = dateBox(this);
    line(chkDq, QStringLiteral("失效日期"), {dqFrom, to(), dqTo});
    tzjhm = searchText(this);
    line(chkZjhm, QStringLiteral("证件号码"), {tzjhm});
    taddress = searchText(this);
    line(chkAddress, QStringLiteral("联系地址"), {taddress});
    rbAll = new QRadioButton(QStringLiteral("全部"), this);
    rbOn = new QRadioButton(QStringLiteral("可用"), this);
    rbOff = new QRadioButton(QStringLiteral("不可用"), this);
    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("会员状态："), this));
    status->addWidget(rbAll);
    status->addWidget(rbOn);
    status->addWidget(rbOff);
    status->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定"), [this] {
        EditFlag = QStringLiteral("1");
        accept();
    }));
    buttons->addWidget(makeButton(QStringLiteral("取消"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(status);
    layout->addLayout(buttons);
}

void TF_Hygl_Gjcx::FormActivate()
{
    applyFontSize();
    FillCxComboWithCodesWhere(comYh, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"),
                              QStringLiteral("id"), QString(), {}, QString());
    comYh->setCurrentIndex(comYh->count() > 0 ? 0 : -1);
    // Unticking also disables the row's inputs through the toggled connection. The values set
    // below are still accepted, since disabling blocks only the user.
    for (QCheckBox *b : {chkYh, chkJf, chkZje, chkZhje, chkSr, chkJr, chkDq, chkZjhm, chkAddress})
        b->setChecked(false);
    for (QComboBox *op : {opJf, opZje, opZhje})
        op->setCurrentIndex(0);
    for (QLineEdit *e : {tjf, tzje, tzhje})
        e->setText(QStringLiteral("0"));
    tzjhm->clear();
    taddress->clear();
    // The date is read once, so the defaults agree even if midnight passes meanwhile. On
    // 2024-05-10 births run from 1994-05-10 (360 months back) and expiry ends on 2024-05-13.
    const QDate today = Clock::today();
    srFrom->setDate(today.addMonths(-360));
    srTo->setDate(today);
    jrFrom->setDate(today);
    jrTo->setDate(today);
    dqFrom->setDate(today);
    dqTo->setDate(today.addDays(3));
    rbAll->setChecked(true);
}

// Values of unticked rows are copied as well; the flag beside each one tells whether the condition
// was chosen.
memberquery::AdvancedQuery TF_Hygl_Gjcx::options() const
{
    memberquery::AdvancedQuery q;
    q.ruleOn = chkYh->isChecked();
    q.ruleSn = GetComboCode(comYh, comYh->currentIndex());
    q.points = compare(chkJf, opJf, tjf);
    q.spend = compare(chkZje, opZje, tzje);
    q.balance = compare(chkZhje, opZhje, tzhje);
    q.birthday = range(chkSr, srFrom, srTo);
    q.joined = range(chkJr, jrFrom, jrTo);
    q.expiry = range(chkDq, dqFrom, dqTo);
    q.idNumberOn = chkZjhm->isChecked();
    q.idNumber = tzjhm->text();
    q.addressOn = chkAddress->isChecked();
    q.address = taddress->text();
    // 1 stands for "可用", 2 for "不可用" and 0 for "全部", which is also the result if no button is
    // checked.
    q.status = rbOn->isChecked() ? 1 : rbOff->isChecked() ? 2 : 0;
    return q;
}
