// The counter's gift redemption window.
#include "pos/TF_Dhzp.h"

#include "frame/Combos.h"
#include "common/GiftExchange.h"
#include "common/PostingRefused.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/SharedQuery.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "pos/PosGift.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Exchanges gifts for a member's points, or hands them to a walk-in customer, at the till. Gift
// lines are collected in the database under the redemption number m_number and shown in the grid,
// then posted together with the chosen warehouse. FormActivate must run first, as it fetches the
// number under which addGift stores lines and reload reads them. findMember supplies m_memberSn,
// which runRedemption passes on unless the walk-in box is ticked. A successful posting starts the
// next redemption, and leaving with lines still open goes through reject, which can post or clear
// them.
TF_Dhzp::TF_Dhzp(QWidget *parent) : PosLinesDialog(QStringLiteral("Q_Dhzp"), parent)
{
    setObjectName(QStringLiteral("F_Dhzp"));
    setWindowTitle(QStringLiteral("兑换赠品"));
    gldjh = new QLabel(this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    hy_bh = new QLabel(this);
    hy_bh->setObjectName(QStringLiteral("hy_bh"));
    hy_name = new QLabel(this);
    hl_name = new QLabel(this);
    hy_jf = new QLabel(this);
    hy_jf->setObjectName(QStringLiteral("hy_jf"));
    thybh = new QLineEdit(this);
    thybh->setObjectName(QStringLiteral("thybh"));
    ListKit::refuseTypedCharacters(thybh);
    tzpbh = new QLineEdit(this);
    tzpbh->setObjectName(QStringLiteral("tzpbh"));
    ListKit::refuseTypedCharacters(tzpbh);
    chkGk = new QCheckBox(QStringLiteral("普通顾客(F7)"), this);
    chkGk->setObjectName(QStringLiteral("chkGk"));
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    Q_Dhzp = lines();
    cxGridView->setColumns({{QStringLiteral("g_sn"), QStringLiteral("赠品编号")},
                            {QStringLiteral("g_name"), QStringLiteral("赠品名称")},
                            {QStringLiteral("dh_zpjf"), QStringLiteral("兑换积分"), 2},
                            {QStringLiteral("dh_sl"), QStringLiteral("数量"), QtyDecimals},
                            {QStringLiteral("dh_jf"), QStringLiteral("总积分"), 2}});
    ListKit::countAndSumFooters(*cxGridView, QStringLiteral("g_sn"), {QStringLiteral("dh_sl"), QStringLiteral("dh_jf")});

    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(makeButton(QStringLiteral("确定"), [this] { confirmQuantity(); }));
    panelButtons->addWidget(makeButton(QStringLiteral("退出"), [this] {
        RzPanel_Sl->hide();
        cxGridView->setFocus();
    }));
    panelLayout()->addLayout(panelButtons);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("兑换单号："), this));
    top->addWidget(gldjh);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("会员卡号(F6)："), this));
    top->addWidget(thybh);
    top->addWidget(chkGk);
    top->addStretch();
    auto *member = new QHBoxLayout;
    for (const auto &[caption, label] : {std::pair{QStringLiteral("会员编号："), hy_bh},
                                         std::pair{QStringLiteral("会员名称："), hy_name},
                                         std::pair{QStringLiteral("会员级别："), hl_name},
                                         std::pair{QStringLiteral("会员积分："), hy_jf}}) {
        member->addWidget(new QLabel(caption, this));
        label->setMinimumWidth(90);
        label->setStyleSheet(QStringLiteral("color: #0000c0; font-weight: bold"));
        member->addWidget(label);
    }
    member->addStretch();
    auto *gift = new QHBoxLayout;
    gift->addWidget(new QLabel(QStringLiteral("赠品编号(F2)："), this));
    gift->addWidget(tzpbh);
    gift->addSpacing(16);
    gift->addWidget(new QLabel(QStringLiteral("选择仓库："), this));
    gift->addWidget(comCk);
    gift->addStretch();
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(makeButton(QStringLiteral("删除(F3)"), [this] { deleteLine(); }));
    foot->addWidget(makeButton(QStringLiteral("数量(F4)"), [this] { showQuantity(); }));
    foot->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { confirmRedemption(); }));
    foot->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    // Stands after the last makeButton call because findChildren sees only buttons that exist
    // already. An auto-default button in a dialog can be pressed by Enter, and Enter in the input
    // fields is meant for their returnPressed handlers alone.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(member);
    lay->addLayout(gift);
    lay->addWidget(cxGridView, 1);
    lay->addWidget(RzPanel_Sl);
    lay->addLayout(foot);

    // Ticking the box drops the member's key and labels together, so no earlier member lingers
    // behind a walk-in redemption. Unticking only opens the card field again; the member has to be
    // looked up anew.
    connect(chkGk, &QCheckBox::toggled, this, [this](bool walkIn) {
        if (walkIn) {
            thybh->clear();
            m_memberSn.clear();
            for (QLabel *l : {hy_bh, hy_name, hl_name, hy_jf})
                l->clear();
        }
        thybh->setEnabled(!walkIn);
    });
    connect(thybh, &QLineEdit::returnPressed, this, &TF_Dhzp::findMember);
    // textEdited fires for typing but not for clear or setText, so when customerChosen empties
    // this field it does not trigger itself again.
    connect(tzpbh, &QLineEdit::textEdited, this, [this] { customerChosen(QStringLiteral("请先选择会员！")); });
    connect(tzpbh, &QLineEdit::returnPressed, this, &TF_Dhzp::addGift);
    connect(txsl, &QLineEdit::returnPressed, this, &TF_Dhzp::confirmQuantity);
    // Wraps a slot so that it does nothing while the quantity panel is open. Otherwise F3 could
    // delete the line whose quantity is being entered, and F5 could post the redemption before
    // that quantity is confirmed.
    const auto unlessPanel = [this](void (TF_Dhzp::*slot)()) {
        return [this, slot] {
            if (RzPanel_Sl->isHidden())
                (this->*slot)();
        };
    };
    bindKey(Qt::Key_F2, [this] { tzpbh->setFocus(); });
    bindKey(Qt::Key_F3, unlessPanel(&TF_Dhzp::deleteLine));
    bindKey(Qt::Key_F4, unlessPanel(&TF_Dhzp::showQuantity));
    bindKey(Qt::Key_F5, unlessPanel(&TF_Dhzp::confirmRedemption));
    bindKey(Qt::Key_F6, [this] { thybh->setFocus(); });
    bindKey(Qt::Key_F7, [this] { chkGk->toggle(); });
    resize(760, 520);
}

void TF_Dhzp::FormActivate()
{
    applyFontSize();
    try {
        m_number = GiftExchange::nextRedemptionNo(MainDb());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    gldjh->setText(m_number);
    // toggled fires only when the state changes, so with the box already clear its handler does
    // not run; the member fields are therefore reset here as well.
    chkGk->setChecked(false);
    thybh->setEnabled(true);
    thybh->clear();
    tzpbh->clear();
    m_memberSn.clear();
    for (QLabel *l : {hy_bh, hy_name, hl_name, hy_jf})
        l->clear();
    RzPanel_Sl->hide();
    FillDocumentWarehouses(comCk);
    reload();
    // A card number handed over in FormFlag is looked up as if it had been typed. Since
    // confirmRedemption comes back through here, a FormFlag that is still set picks the same
    // member for the next redemption.
    if (!FormFlag.isEmpty()) {
        thybh->setText(FormFlag);
        findMember();
    } else {
        thybh->setFocus();
    }
}

void TF_Dhzp::reload() { reloadLines(pos::giftLinesSql(), pos::giftLinesParams(m_number)); }

void TF_Dhzp::findMember()
{
    std::optional<Row> member;
    try {
        member = pos::findRedeemingMember(MainDb(), thybh->text());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    if (!member) {
        Messages::info(QStringLiteral("该会员信息不存在，请重新输入！"));
        thybh->clear();
        thybh->setFocus();
        return;
    }
    // m_memberSn is the key used for posting, while the labels only show the member; runRedemption
    // takes a filled hy_bh as the sign that this step was reached. The points are shown without
    // decimals, so 120.6 reads 121.
    m_memberSn = member->text(QStringLiteral("hy_sn"));
    hy_bh->setText(member->text(QStringLiteral("hy_bh")));
    hy_name->setText(member->text(QStringLiteral("hy_name")));
    hl_name->setText(member->text(QStringLiteral("hl_name")));
    hy_jf->setText(QString::number(member->num(QStringLiteral("hy_jf")), 'f', 0));
    tzpbh->setFocus();
}

// Tests only that the card field holds text, not that a member was found for it; runRedemption
// makes that stricter check before posting. On refusal the gift field is emptied, so a scanned
// code does not stay behind.
bool TF_Dhzp::customerChosen(const QString &refusal)
{
    if (chkGk->isChecked() || !thybh->text().trimmed().isEmpty())
        return true;
    Messages::info(refusal);
    tzpbh->clear();
    tzpbh->setFocus();
    return false;
}

void TF_Dhzp::addGift()
{
    if (!customerChosen(QStringLiteral("请先选择会员！")) || tzpbh->text().trimmed().isEmpty())
        return;
    Database &db = MainDb();
    try {
        const auto gift = pos::findGift(db, tzpbh->text(), GetCxComboCode(comCk, comCk->currentIndex()));
        if (!gift) {
            Messages::info(QStringLiteral("没有该商品信息,请选择其他仓库,或重新你输入商品编号或条码！"));
            tzpbh->clear();
            return;
        }
        // Stock of 0 or less does not forbid the gift but asks first; on a refusal no line is
        // written and the field is emptied for the next code.
        if (gift->num(QStringLiteral("kc_sl")) <= 0 && !Messages::ask(QStringLiteral("该商品库存为0或负数，要继续吗？"))) {
            tzpbh->clear();
            return;
        }
        pos::addGiftLine(db, m_number, *gift);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    reload();
    cxGridView->selectRow(Q_Dhzp->recordCount() - 1);
}

void TF_Dhzp::deleteLine()
{
    deleteCurrentWith(QStringLiteral("您确定要删除赠品信息吗！"), [](Database &db, qint64 id) { pos::deleteGiftLine(db, id); });
}

void TF_Dhzp::showQuantity() { showQuantityPanel(QStringLiteral("dh_sl")); }

void TF_Dhzp::confirmQuantity() { confirmQuantityWith(pos::setGiftQty); }

// Returns true only after the posting went through. An empty list, a missing member, a refusal and
// a database error all give false, and the callers use this to decide whether the lines are
// finished with.
bool TF_Dhzp::runRedemption()
{
    if (!hasRows())
        return false;
    if (!chkGk->isChecked() && hy_bh->text().isEmpty()) {
        Messages::info(QStringLiteral("请选择会员！"));
        return false;
    }
    try {
        // A walk-in passes an empty member key even if m_memberSn were set. A refused posting is
        // shown as information in its own words, while a database failure is shown as an error.
        GiftExchange::redeemAtCounter(MainDb(), m_number, chkGk->isChecked() ? QString() : m_memberSn,
                                      GetCxComboCode(comCk, comCk->currentIndex()));
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    Messages::info(QStringLiteral("赠品兑换成功！"));
    return true;
}

void TF_Dhzp::confirmRedemption()
{
    // Only a success resets the window and fetches a new number; after a failure the lines, the
    // member and the number stay, so the cashier can correct them and try again.
    if (runRedemption())
        FormActivate();
}

void TF_Dhzp::reject()
{
    // The lines already stand in the database under m_number, so closing the window alone would
    // leave them there. The first callback posts them and reports whether that worked; the second
    // deletes them. The dialog closes only when closeWithLines agrees.
    const bool closing = closeWithLines(
        QStringLiteral("当前单据还未保存，是否保存？"), [this] { return runRedemption(); },
        [this] { pos::clearGiftLines(MainDb(), m_number); });
    if (closing)
        MasterDialog::reject();
}
