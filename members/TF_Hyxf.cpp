// Stored-value top-up window and the top-up slip.
#include "members/TF_Hyxf.h"

#include "common/PostingRefused.h"
#include "common/PrintPrep.h"
#include "common/Session.h"
#include "common/SmsComposer.h"
#include "common/TF_Sms_Send.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "members/StoredValue.h"
#include "members/TF_Hygl_Sf.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Takes a stored-value top-up for one member and can print its slip. FormActivate loads the member
// named by EditFlag, along with the kind and factor of the member's discount rule. btnOKClick
// first lets the charging dialog settle the amount and then posts the top-up. Message, CallerFlag
// and slip follow only after a successful posting. The slip functions work from the bill number
// alone, so they need no open window.
QString money(double x) { return QString::number(x, 'f', 2); }

} // namespace

TF_Hyxf::TF_Hyxf(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("储值续费"));
    auto *card = new QGroupBox(QStringLiteral("会员卡信息"), this);
    lblCard = new QLabel(card);
    lblName = new QLabel(card);
    lblBalance = new QLabel(card);
    lblRule = new QLabel(card);
    auto *cf = new QFormLayout(card);
    cf->addRow(QStringLiteral("会员卡号："), lblCard);
    cf->addRow(QStringLiteral("会员姓名："), lblName);
    cf->addRow(QStringLiteral("卡内余额："), lblBalance);
    cf->addRow(QStringLiteral("优惠方式："), lblRule);
    // Both amount fields come from this helper and therefore accept the same input. The validator
    // is a child of its field and is destroyed with it.
    auto amount = [this] {
        auto *e = new QLineEdit(this);
        e->setMaxLength(8);
        auto *v = new QDoubleValidator(-1e7, 1e8, 2, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
        return e;
    };
    txfje = amount();
    tsjje = amount();
    tnote = new QLineEdit(this);
    tnote->setMaxLength(64);
    chkXp = new QCheckBox(QStringLiteral("保存后打印小票(F4)"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("续费金额："), txfje);
    form->addRow(QStringLiteral("实际续费："), tsjje);
    form->addRow(QStringLiteral("备注信息："), tnote);
    form->addRow(QString(), chkXp);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(card);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // textEdited reacts to typing only, so the resets in FormActivate do not trigger it. With a
    // factor of 1.1, typing 100 puts 110.00 into the credited field. A figure changed there by
    // hand lasts until the paid amount is typed again.
    connect(txfje, &QLineEdit::textEdited, this,
            [this] { tsjje->setText(money(txfje->text().toDouble() * m_factor)); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    bindKey(Qt::Key_F4, [this] { chkXp->setChecked(!chkXp->isChecked()); });
    setEnterMovesFocus(true);
}

void TF_Hyxf::FormActivate()
{
    applyFontSize();
    // The member key is copied because btnOKClick clears EditFlag and reuses it for the answer of
    // the charging dialog.
    m_memberSn = EditFlag;
    m_lastSms.clear();
    const auto m =
        MainDb().one(QStringLiteral("select a.*, b.hh_name, b.hh_zl, b.hh_yh1 from jxc_hyxx a "
                                    "left join jxc_hyyh b on b.hh_sn = a.hh_sn where a.hy_sn = ? order by a.id"),
                     {m_memberSn});
    // If no member is found, an empty row stands in, so the steps below need no separate branch.
    const Row row = m.value_or(Row());
    lblCard->setText(row.text(QStringLiteral("hy_bh")));
    lblName->setText(row.text(QStringLiteral("hy_name")));
    lblBalance->setText(row.text(QStringLiteral("hy_zhje")));
    lblRule->setText(row.text(QStringLiteral("hh_name")));
    m_kind = int(row.integer(QStringLiteral("hh_zl")));
    // The left join leaves hh_yh1 null for a member without a matching rule. The factor is then 1,
    // and the credited amount equals the paid one.
    m_factor = row.isNull(QStringLiteral("hh_yh1")) ? 1 : row.num(QStringLiteral("hh_yh1"));
    txfje->setText(money(0));
    tsjje->setText(money(0));
    tnote->clear();
    txfje->setFocus();
    txfje->selectAll();
}

bool TF_Hyxf::btnOKClick()
{
    // Rounding comes before the test, so the value checked is the very one charged and posted.
    // Only zero is turned away here; a negative amount goes on.
    const double amount = R(txfje->text().toDouble(), 2);
    if (amount == 0) {
        Messages::info(QStringLiteral("储值金额不能为零！"));
        txfje->setFocus();
        txfje->selectAll();
        return false;
    }
    FormFlag.clear();
    OptFlag.clear();
    // An old "1" in EditFlag would look like a confirmed payment if the user cancelled the
    // charging dialog.
    EditFlag.clear();
    TF_Hygl_Sf charging(this);
    charging.setDue(amount);
    charging.setPrintControlsShown(false);
    charging.exec();
    FormFlag.clear();
    OptFlag.clear();
    // The charging dialog answers through EditFlag, not through the result of exec. Without "1"
    // nothing has been posted, and the window stays open.
    if (EditFlag != QLatin1String("1"))
        return false;
    EditFlag.clear();
    storedvalue::TopupInput in{
        .memberSn = m_memberSn, .amount = amount, .tendered = charging.tendered(), .note = tnote->text()};
    // Only kind 0 passes on the credited amount from the field. For other kinds in.credited keeps
    // its default, whatever the field shows.
    if (m_kind == 0)
        in.credited = R(tsjje->text().toDouble(), 2);
    storedvalue::TopupResult result;
    try {
        result = storedvalue::postTopup(MainDb(), in);
    } catch (const PostingRefused &e) {
        // After a failed posting the window stays open with its entries. Saving again runs the
        // charging dialog once more, since its confirmation has been used up.
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    // The top-up is committed; the member's message follows it.
    const auto sms =
        SmsComposer::topupSms(MainDb(), m_memberSn, valueText(QVariant(amount)), QString::number(result.points));
    // m_lastSms keeps the text only if a message is due. Otherwise it stays empty, as FormActivate
    // cleared it.
    if (sms.due)
        m_lastSms = sms.text;
    SendAutomaticSms(MainDb(), sms);
    CallerFlag = QStringLiteral("ok");
    // The slip is printed last, and its result is not used: the top-up is already posted, so a
    // printing failure does not undo it or keep the window open.
    if (chkXp->isChecked())
        printTopupSlip(result.billNo, 1);
    accept();
    return true;
}

// Loads the layout before querying, so a missing template costs no database access. Balance and
// points come from the member row as it stands at the time of the call, so a slip prepared later
// can show newer figures.
bool prepareTopupSlip(report::Report &slip, const QString &billNo)
{
    if (!slip.loadFromFile(QStringLiteral("hyxf.fr3")))
        return false;
    slip.setDataset(
        report::kLinesDataset,
        ToReportDataset(MainDb().query(QStringLiteral("select a.*, b.hy_bh, b.hy_name, b.hy_zhje, b.hy_jf, b.hy_zjf "
                                                      "from jxc_hyxf a join jxc_hyxx b on a.hy_sn = b.hy_sn "
                                                      "where a.gl_djh = ? order by a.id"),
                                       {billNo})));
    return true;
}

bool printTopupSlip(const QString &billNo, int copies)
{
    report::Report slip;
    // When the layout cannot be loaded, checkLoaded is called on the same report and false is
    // returned without trying to print.
    if (!prepareTopupSlip(slip, billNo)) {
        slip.checkLoaded();
        return false;
    }
    return slip.printDirect(copies);
}
