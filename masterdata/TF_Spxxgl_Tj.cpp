// The price adjustment dialog.
#include "masterdata/TF_Spxxgl_Tj.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "masterdata/PriceData.h"
#include "masterdata/TF_Spxxgl_Dxdz.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// Edits the prices, discount, flags and optional special-price period of one goods item.
// FormActivate takes the code from SeleSn, keeps it in m_goodsSn and fills the boxes from the
// stored prices; fields() turns the boxes back into a PriceFields, which btnSaveClick checks and
// saves. The two formats here serve both directions, so a period written by fields() can be read
// back by FormActivate. PayCallerCode is emptied on activation and passed along when saving.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString TimeFormat = QStringLiteral("HH:mm:ss");
QString numberText(double x) { return valueText(QVariant(x)); }
} // namespace

TF_Spxxgl_Tj::TF_Spxxgl_Tj(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("调价管理"));
    g_sn = new QLineEdit(this);
    g_name = new QLineEdit(this);
    g_sn->setEnabled(false);
    g_name->setEnabled(false);
    g_jj = new QLineEdit(this);
    g_sj = new QLineEdit(this);
    g_dzll = new QLineEdit(this);
    g_dzll->setToolTip(QStringLiteral("0.9为9折,1为不打折"));
    chkJy = new QCheckBox(QStringLiteral("该商品停止使用"), this);
    chkHyr = new QCheckBox(QStringLiteral("在会员日打折"), this);

    auto *form = new QGridLayout;
    form->addWidget(formLabel(QStringLiteral("商品编号："), this), 0, 0);
    form->addWidget(g_sn, 0, 1);
    form->addWidget(formLabel(QStringLiteral("商品名称："), this), 0, 2);
    form->addWidget(g_name, 0, 3);
    form->addWidget(formLabel(QStringLiteral("商品进价："), this), 1, 0);
    form->addWidget(g_jj, 1, 1);
    form->addWidget(formLabel(QStringLiteral("商品售价："), this), 1, 2);
    form->addWidget(g_sj, 1, 3);
    form->addWidget(formLabel(QStringLiteral("商品折扣："), this), 2, 0);
    form->addWidget(g_dzll, 2, 1);
    auto *hint = new QLabel(QStringLiteral("0.9为9折,1为不打折"), this);
    hint->setStyleSheet(QStringLiteral("color: #1e50a0;"));
    form->addWidget(hint, 2, 2, 1, 2);
    form->addWidget(chkJy, 3, 1);
    form->addWidget(chkHyr, 3, 3);

    chkTjsp = new QGroupBox(QStringLiteral("该商品是特价商品"), this);
    chkTjsp->setCheckable(true);
    g_tj = new QLineEdit(chkTjsp);
    g_hyj = new QLineEdit(chkTjsp);
    chkTjqx = new QCheckBox(QStringLiteral("该商品有特价期限"), chkTjsp);
    g_ks = new QDateEdit(chkTjsp);
    g_js = new QDateEdit(chkTjsp);
    g_kstime = new QTimeEdit(chkTjsp);
    g_jstime = new QTimeEdit(chkTjsp);
    for (QDateEdit *d : {g_ks, g_js}) {
        d->setDisplayFormat(DateFormat);
        d->setCalendarPopup(true);
    }
    for (QTimeEdit *t : {g_kstime, g_jstime})
        t->setDisplayFormat(TimeFormat);
    auto *special = new QGridLayout(chkTjsp);
    special->addWidget(formLabel(QStringLiteral("商品特价："), chkTjsp), 0, 0);
    special->addWidget(g_tj, 0, 1);
    special->addWidget(formLabel(QStringLiteral("会员特价："), chkTjsp), 0, 2);
    special->addWidget(g_hyj, 0, 3);
    special->addWidget(chkTjqx, 1, 1, 1, 3);
    special->addWidget(formLabel(QStringLiteral("期限从："), chkTjsp), 2, 0);
    special->addWidget(g_ks, 2, 1);
    special->addWidget(g_kstime, 2, 2);
    special->addWidget(formLabel(QStringLiteral("至："), chkTjsp), 3, 0);
    special->addWidget(g_js, 3, 1);
    special->addWidget(g_jstime, 3, 2);
    // clicked is emitted for user actions but not for setChecked, so FormActivate can set both
    // boxes without these handlers overwriting the prices it loads.
    connect(chkTjsp, &QGroupBox::clicked, this, &TF_Spxxgl_Tj::chkTjspCheckBoxClick);
    connect(chkTjqx, &QCheckBox::clicked, this, &TF_Spxxgl_Tj::chkTjqxClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(QStringLiteral("单项打折(F3)"), [this] { btnDxdzClick(); }));
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    bindKey(Qt::Key_F3, [this] { btnDxdzClick(); });
    bindKey(Qt::Key_F5, [this] { btnSaveClick(); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(chkTjsp);
    lay->addLayout(buttons);
}

void TF_Spxxgl_Tj::FormActivate()
{
    applyFontSize();
    PayCallerCode.clear();
    // The code is copied, so a later change of SeleSn cannot redirect the save to another goods
    // item.
    m_goodsSn = SeleSn;
    // When no stored prices are found, the boxes show the defaults of an empty PriceFields.
    const auto stored = prices::storedPrices(MainDb(), m_goodsSn);
    const prices::PriceFields f = stored ? *stored : prices::PriceFields{};
    g_sn->setText(m_goodsSn);
    g_name->setText(
        MainDb().text(QStringLiteral("select g_name from jxc_goods where g_sn = ? order by id limit 1"), {m_goodsSn}));
    g_jj->setText(numberText(f.purchasePrice));
    g_sj->setText(numberText(f.salePrice));
    g_dzll->setText(numberText(f.discountRate));
    chkJy->setChecked(f.disabled);
    chkHyr->setChecked(f.memberDay);

    // The special part starts cleared; a special goods fills it from its row.
    chkTjsp->setChecked(f.special);
    g_tj->setText(numberText(f.special ? f.specialPrice : 0));
    g_hyj->setText(numberText(f.special ? f.memberPrice : 0));
    // A period counts only for a special goods item; a period flag left on an ordinary one is
    // ignored.
    const bool period = f.special && f.period;
    chkTjqx->setChecked(period);
    // Date and time are stored as one text joined by a blank: "2024-03-01 08:30:00" gives
    // 2024-03-01 for the date box and 08:30:00 for the time box. Text in another form gives an
    // invalid QDateTime and leads to the defaults below.
    const QDateTime start = QDateTime::fromString(f.start, DateFormat + QLatin1Char(' ') + TimeFormat);
    const QDateTime end = QDateTime::fromString(f.end, DateFormat + QLatin1Char(' ') + TimeFormat);
    // Without a valid stored period the range proposed is today from 00:00:00 to 23:59:00. Start
    // and end fall back separately, so one unreadable end does not discard the other.
    g_ks->setDate(period && start.isValid() ? start.date() : QDate::currentDate());
    g_kstime->setTime(period && start.isValid() ? start.time() : QTime(0, 0));
    g_js->setDate(period && end.isValid() ? end.date() : QDate::currentDate());
    g_jstime->setTime(period && end.isValid() ? end.time() : QTime(23, 59));
    setPeriodEnabled(period);
}

void TF_Spxxgl_Tj::setPeriodEnabled(bool on)
{
    // The initializer list needs the common type QWidget*, because date and time editors are
    // mixed.
    for (QWidget *w : std::initializer_list<QWidget *>{g_ks, g_kstime, g_js, g_jstime})
        w->setEnabled(on);
}

void TF_Spxxgl_Tj::chkTjspCheckBoxClick(bool on)
{
    if (on) {
        // The current sale price is proposed as both special prices; the period starts off.
        g_tj->setText(g_sj->text().trimmed());
        g_hyj->setText(g_sj->text().trimmed());
        chkTjqx->setChecked(false);
    } else {
        g_tj->setText(QStringLiteral("0"));
        g_hyj->setText(QStringLiteral("0"));
    }
    // Both branches end with the period editors disabled: switching on clears the period tick, and
    // switching off makes the period meaningless. A tick left from before does no harm to the
    // result, as fields() also requires chkTjsp.
    setPeriodEnabled(false);
}

void TF_Spxxgl_Tj::chkTjqxClick(bool on) { setPeriodEnabled(on); }

void TF_Spxxgl_Tj::btnDxdzClick()
{
    // SelSupplierSn carries the goods code to the nested dialog and is emptied after that dialog
    // is destroyed. PayCallerCode is emptied beforehand so that no earlier content reaches
    // saveAdjustment through btnSaveClick.
    SelSupplierSn = m_goodsSn;
    PayCallerCode.clear();
    {
        TF_Spxxgl_Dxdz dialog(this);
        dialog.exec();
    }
    SelSupplierSn.clear();
}

prices::PriceFields TF_Spxxgl_Tj::fields() const
{
    prices::PriceFields f;
    f.purchasePrice = prices::typedValue(g_jj->text());
    f.salePrice = prices::typedValue(g_sj->text());
    f.discountRate = prices::typedValue(g_dzll->text());
    f.disabled = chkJy->isChecked();
    f.memberDay = chkHyr->isChecked();
    f.special = chkTjsp->isChecked();
    // Special prices are forced to 0 when the goods item is not special, whatever text the
    // disabled boxes still hold.
    f.specialPrice = f.special ? prices::typedValue(g_tj->text()) : 0;
    f.memberPrice = f.special ? prices::typedValue(g_hyj->text()) : 0;
    f.period = f.special && chkTjqx->isChecked();
    // Start and end are filled in even without a period, so readers of the result have to look at
    // f.period first.
    f.start = g_ks->date().toString(DateFormat) + QLatin1Char(' ') + g_kstime->time().toString(TimeFormat);
    f.end = g_js->date().toString(DateFormat) + QLatin1Char(' ') + g_jstime->time().toString(TimeFormat);
    return f;
}

void TF_Spxxgl_Tj::btnSaveClick()
{
    const prices::PriceFields f = fields();
    // A non-empty text is the reason for refusing; the dialog then stays open with the input
    // intact and nothing is saved.
    if (const QString refusal = prices::adjustmentRefusal(f); !refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    prices::saveAdjustment(MainDb(), m_goodsSn, f, PayCallerCode, CurAdminName);
    accept();
}
