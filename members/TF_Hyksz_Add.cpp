// Special-points and gift goods dialogs.
#include "members/TF_Hyksz_Add.h"

#include "common/MasterRecords.h"
#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "members/PointsRules.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Provides one dialog for five uses: adding or changing the special points of a goods, adding or
// changing a gift, and setting many gifts at once. The Kind given to the constructor decides which
// controls are shown, how FormActivate fills them and which points function btnOKClick calls.
// FormActivate has to run before confirming, because it fills the warehouse list whose code is
// saved with a gift. On success EditFlag becomes "1" before the dialog is accepted, and the small
// subclasses in the header only fix the Kind and the category permission.
GoodsSettingDialog::GoodsSettingDialog(Kind kind, const Rows &goods, bool categoryAllowed, QWidget *parent)
    : MasterDialog(parent), m_kind(kind), m_goods(goods), m_categoryAllowed(categoryAllowed)
{
    const bool special = kind == SpecialAdd || kind == SpecialModi;
    setWindowTitle(special ? QStringLiteral("特殊商品积分") : QStringLiteral("赠品设置"));
    auto *layout = new QVBoxLayout(this);
    // A batch has no single goods to describe, so it shows the number of selected rows. The other
    // kinds show the details of the first row.
    if (kind == GiftBatch) {
        auto *count = new QHBoxLayout;
        count->addWidget(new QLabel(QStringLiteral("选中商品行数："), this));
        count->addWidget(new QLabel(QString::number(goods.size()), this));
        count->addStretch();
        layout->addLayout(count);
    } else {
        const Row g = goods.value(0);
        auto *info = new QGridLayout;
        const std::pair<const char16_t *, const char *> labels[] = {
            {u"商品编号：", "g_sn"},   {u"商品名称：", "g_name"}, {u"规格型号：", "gg_name"}, {u"单位：", "dw_name"},
            {u"生产厂商：", "g_sccs"}, {u"颜色：", "color_name"}, {u"当前库存：", "g_kc"},    {u"备注：", "g_bz"}};
        int i = 0;
        for (const auto &[caption, field] : labels) {
            // Two caption and value pairs share a grid row. For i = 3, the unit, this gives row 1
            // with the caption in column 2 and the value in column 3.
            info->addWidget(formLabel(QString::fromUtf16(caption), this), i / 2, (i % 2) * 2);
            info->addWidget(new QLabel(g.text(QString::fromLatin1(field)), this), i / 2, (i % 2) * 2 + 1);
            ++i;
        }
        layout->addLayout(info);
    }
    tjf = new QLineEdit(this);
    tjf->setMaxLength(5);
    // Special points may have two decimals, gift points none, which matches the whole number that
    // btnOKClick passes to setGift. Negative input gets past this validator, so the final word
    // lies with goodsPointsRefusal.
    auto *v = new QDoubleValidator(-99999, 99999, special ? 2 : 0, tjf);
    v->setNotation(QDoubleValidator::StandardNotation);
    tjf->setValidator(v);
    auto *points = new QHBoxLayout;
    points->addWidget(new QLabel(special             ? QStringLiteral("该商品消费一件积")
                                 : kind == GiftBatch ? QStringLiteral("选中的商品赠送一件需")
                                                     : QStringLiteral("该商品赠送一件需"),
                                 this));
    points->addWidget(tjf);
    points->addWidget(new QLabel(QStringLiteral("分"), this));
    points->addStretch();
    layout->addLayout(points);
    // The box is created for special points too, though hidden there, because FormActivate fills
    // it and selects an entry whatever the kind.
    comCk = new QComboBox(this);
    if (!special) {
        auto *ck = new QHBoxLayout;
        ck->addWidget(new QLabel(QStringLiteral("出货仓库："), this));
        ck->addWidget(comCk, 1);
        layout->addLayout(ck);
    } else {
        comCk->hide();
    }
    chkLb = new QCheckBox(special ? QStringLiteral("将此项特殊商品作用于该类别中所有商品")
                                  : QStringLiteral("将此项赠品设置作用于该类别中所有商品"),
                          this);
    // In a batch the box is hidden but still exists, since FormActivate resets it and btnOKClick
    // reads it. It then stays unticked.
    chkLb->setHidden(kind == GiftBatch);
    layout->addWidget(chkLb);
    // clicked is raised by the user and not by setChecked, so the reset in FormActivate does not
    // bring up this warning.
    if (special)
        connect(chkLb, &QCheckBox::clicked, this, [](bool on) {
            if (on)
                Messages::info(QStringLiteral("此设置将作用于该类别的所有商品，请慎重选择！"));
        });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

void GoodsSettingDialog::FormActivate()
{
    applyFontSize();
    const Row g = m_goods.value(0);
    chkLb->setChecked(false);
    // Unticked on each activation, so applying a setting to a whole category takes a deliberate
    // click each time.
    chkLb->setEnabled(m_categoryAllowed);
    switch (m_kind) {
    case SpecialModi:
        tjf->setText(valueText(QVariant(g.num(QStringLiteral("g_tsjf")))));
        break;
    case GiftModi:
        tjf->setText(QString::number(g.integer(QStringLiteral("g_zpjf"))));
        break;
    // The adding kinds and the batch start from 0, while the two modifying kinds show the value
    // already stored with the goods.
    default:
        tjf->setText(QStringLiteral("0"));
        break;
    }
    // With warehouse binding on, anyone but the administrator role sees only warehouses whose
    // ck_asn contains the current CurAdminSn. Everyone else gets the full list.
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn)
        FillCxComboWithCodesWhere(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                                  QStringLiteral("id"), QStringLiteral("where ck_asn like ?"),
                                  {QStringLiteral("%") + CurAdminSn + QStringLiteral("%")}, QString());
    else
        FillCxComboWithCodesWhere(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                                  QStringLiteral("id"), QString(), {}, QString());
    if (m_kind == GiftModi) {
        // The selection is emptied first. If the stored warehouse is not among the listed ones,
        // the box stays blank instead of quietly offering another warehouse.
        comCk->setCurrentIndex(-1);
        for (int i = 0; i < comCk->count(); ++i)
            if (GetComboCode(comCk, i) == g.text(QStringLiteral("g_zpck")))
                comCk->setCurrentIndex(i);
    } else {
        // Other kinds prefer the default warehouse, then the first entry, and select nothing if
        // the list is empty. The list must be filled before this search.
        const int i = comCk->findText(GetDefaultWarehouseName(MainDb()));
        comCk->setCurrentIndex(i >= 0 ? i : (comCk->count() > 0 ? 0 : -1));
    }
    tjf->setFocus();
    tjf->selectAll();
}

bool GoodsSettingDialog::btnOKClick()
{
    const double value = tjf->text().toDouble();
    // An empty or unreadable entry counts as 0 and is judged like any other value. A refusal keeps
    // the dialog open and saves nothing.
    const QString why = points::goodsPointsRefusal(value);
    if (!why.isEmpty()) {
        Messages::info(why);
        return false;
    }
    if (m_kind == SpecialAdd || m_kind == SpecialModi) {
        // Special points are stored for one goods by its g_sn, whereas gifts go by row id, so a
        // single goods and a batch share the same call below.
        points::setSpecialPoints(MainDb(), m_goods.value(0).text(QStringLiteral("g_sn")), value, chkLb->isChecked());
    } else {
        QVector<qint64> ids;
        for (const Row &g : m_goods)
            ids << g.integer(QStringLiteral("id"));
        points::setGift(MainDb(), ids, qint64(value), GetComboCode(comCk, comCk->currentIndex()), chkLb->isChecked());
    }
    EditFlag = QStringLiteral("1");
    accept();
    return true;
}
