// Level and discount-rule dialogs of the member-card settings.
#include "members/TF_Hyfl_Add.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "members/MemberLevels.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Builds a number field whose validator is a child of the field and goes away with it. Validators
// and the length limit restrict typing but let the field be empty, so the save code has to cope
// with empty text. Whole numbers run from 0 to 999999999, which is the nine digits the points
// fields allow.
QLineEdit *numberEdit(QWidget *parent, int maxLength, bool whole)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    if (whole)
        e->setValidator(new QIntValidator(0, 999999999, e));
    else {
        auto *v = new QDoubleValidator(0, 99999999, 2, e);
        // QDoubleValidator accepts scientific notation by default, so without this line an entry
        // such as "1e5" could be typed.
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
    }
    return e;
}

QString shortest(double x) { return valueText(QVariant(x)); }

} // namespace

// Only lays out the widgets. The values come from FormActivate, which TF_Hyfl_Modi overrides, so
// the same form serves both adding and modifying.
TF_Hyfl_Add::TF_Hyfl_Add(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("增加会员等级"));
    tname = new QLineEdit(this);
    tname->setMaxLength(32);
    // Five characters leave room for a rate such as "0.85", where 1 is the full price and 0.8
    // takes twenty percent off.
    tzk = numberEdit(this, 5, false);
    tjf1 = numberEdit(this, 9, true);
    tjf2 = numberEdit(this, 9, true);
    chkPfsp = new QCheckBox(QStringLiteral("批发商品"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("级别名称："), tname);
    auto *rate = new QHBoxLayout;
    rate->addWidget(tzk);
    rate->addWidget(new QLabel(QStringLiteral("1表示无折扣，\n0.8表示八折"), this));
    form->addRow(QStringLiteral("级别折扣："), rate);
    auto *range = new QHBoxLayout;
    range->addWidget(tjf1);
    range->addWidget(new QLabel(QStringLiteral("至"), this));
    range->addWidget(tjf2);
    form->addRow(QStringLiteral("积分区间："), range);
    form->addRow(QString(), chkPfsp);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    setEnterMovesFocus(true);
}

// Puts the form back to a new level. m_id must be 0 here, because btnOKClick hands it to saveLevel
// to tell a new level from an existing one.
void TF_Hyfl_Add::FormActivate()
{
    applyFontSize();
    m_id = 0;
    tname->clear();
    tzk->setText(QStringLiteral("1"));
    tjf1->setText(QStringLiteral("1"));
    tjf2->setText(QStringLiteral("1"));
    chkPfsp->setChecked(true);
    tname->setFocus();
}

bool TF_Hyfl_Add::btnOKClick()
{
    const levels::LevelInput in{.name = tname->text(),
                                .rate = tzk->text(),
                                .pointsFrom = tjf1->text().toDouble(),
                                .pointsTo = tjf2->text().toDouble(),
                                .wholesale = chkPfsp->isChecked()};
    const QString refusal = levels::levelSaveRefusal(in);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    levels::saveLevel(MainDb(), m_id, in);
    // The list behind the dialog shares this query, so it is refreshed after the save and before
    // the dialog closes.
    F_DataModule->query(QStringLiteral("Q_Hyfl"))->refresh();
    accept();
    return true;
}

TF_Hyfl_Modi::TF_Hyfl_Modi(QWidget *parent) : TF_Hyfl_Add(parent) { setWindowTitle(QStringLiteral("修改会员等级")); }

// Replaces the base version instead of calling it, since that would reset m_id to 0 and turn the
// edit into a new level. Q_Hyfl must stand on the level to edit; the later save works from the
// copies taken here.
void TF_Hyfl_Modi::FormActivate()
{
    applyFontSize();
    const Row &row = F_DataModule->query(QStringLiteral("Q_Hyfl"))->current();
    m_id = row.integer(QStringLiteral("id"));
    tname->setText(row.text(QStringLiteral("hl_name")));
    // Two decimals match what the validator accepts and stay within the five characters: a stored
    // 0.8 appears as "0.80".
    tzk->setText(QString::number(row.num(QStringLiteral("hl_zk")), 'f', 2));
    tjf1->setText(shortest(row.num(QStringLiteral("hl_jfxx"))));
    tjf2->setText(shortest(row.num(QStringLiteral("hl_jfsx"))));
    chkPfsp->setChecked(row.yes(QStringLiteral("hl_pfsp")));
    tname->setFocus();
}

// Builds one dialog for three kinds of rule, with a page of the stack for each. The combo index,
// the kind number and the page index are the same number throughout this class.
TF_Hyyh_Add::TF_Hyyh_Add(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("优惠方式设置"));
    tname = new QLineEdit(this);
    tname->setMaxLength(32);
    comZl = new QComboBox(this);
    // Items are added in kind order so that the combo index can be used directly as the kind. This
    // needs the kinds to start at 0 and run without gaps.
    for (int k = levels::DepositBonus; k <= levels::TopupGift; ++k)
        comZl->addItem(levels::ruleKindText(k));
    tyh1 = numberEdit(this, 8, false);
    tyh2 = numberEdit(this, 8, false);
    tyh3 = numberEdit(this, 9, false);
    btnZs = makeButton(QStringLiteral("充值赠送金额设置"), [this] { btnZsClick(); });
    panels = new QStackedWidget(this);
    auto *deposit = new QWidget(panels);
    auto *dl = new QHBoxLayout(deposit);
    dl->addWidget(new QLabel(QStringLiteral("实际存款=所存金额 X "), deposit));
    dl->addWidget(tyh1);
    auto *spend = new QWidget(panels);
    auto *sl = new QFormLayout(spend);
    sl->addRow(QStringLiteral("累计消费"), tyh2);
    sl->addRow(QStringLiteral("转换现金"), tyh3);
    auto *gift = new QWidget(panels);
    auto *gl = new QHBoxLayout(gift);
    gl->addWidget(btnZs);
    // The pages must be added in the same order as the combo items, because comZlChange passes the
    // combo index straight to the stack.
    panels->addWidget(deposit);
    panels->addWidget(spend);
    panels->addWidget(gift);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("优惠名称："), tname);
    form->addRow(QStringLiteral("优惠种类："), comZl);
    btnOK = makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(panels);
    layout->addLayout(buttons);
    connect(comZl, &QComboBox::currentIndexChanged, this, [this] { comZlChange(); });
    // The key does not go through the button, so the disabled state set by comZlChange has to be
    // tested here; otherwise F5 would still save a second gift rule.
    bindKey(Qt::Key_F5, [this] {
        if (btnOK->isEnabled())
            btnOKClick();
    });
    setEnterMovesFocus(true);
}

void TF_Hyyh_Add::FormActivate()
{
    applyFontSize();
    m_id = 0;
    m_giftRuleExists = false;
    tname->clear();
    tyh1->setText(QStringLiteral("1"));
    tyh2->setText(QStringLiteral("0"));
    tyh3->setText(QStringLiteral("0"));
    {
        // Setting the index would call comZlChange if it changed and not call it if it was already
        // there. Blocking the signal and calling comZlChange below makes it run exactly once in
        // both cases.
        const QSignalBlocker block(comZl);
        comZl->setCurrentIndex(levels::DepositBonus);
    }
    comZlChange();
    tname->setFocus();
}

// Shows the page for the chosen kind and refuses a second top-up gift rule. Other kinds are not
// looked up in the database, and neither is an existing rule, whose m_id is not 0.
void TF_Hyyh_Add::comZlChange()
{
    // Enabled first, so that moving to another kind after a refused gift rule makes saving
    // possible again.
    btnOK->setEnabled(true);
    panels->setCurrentIndex(comZl->currentIndex());
    if (m_id == 0 && comZl->currentIndex() == levels::TopupGift && levels::topupGiftRuleExists(MainDb())) {
        Messages::info(QStringLiteral("充值赠送只能增加一次！"));
        btnOK->setEnabled(false);
        // Lets btnZsClick go straight to the gift amounts of the rule that is already stored,
        // although saving is disabled.
        m_giftRuleExists = true;
    }
}

bool TF_Hyyh_Add::btnOKClick()
{
    // All three numbers are collected whatever the kind, including those on hidden pages. Empty
    // text becomes 0.
    const levels::RuleInput in{.name = tname->text(),
                               .kind = comZl->currentIndex(),
                               .factor = tyh1->text().toDouble(),
                               .step = tyh2->text().toDouble(),
                               .cash = tyh3->text().toDouble()};
    const QString refusal = levels::ruleSaveRefusal(MainDb(), m_id, in);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    levels::saveRule(MainDb(), m_id, in);
    // Leaves the same mark as btnZsClick, so the code that opened the dialog sees one result
    // whether the gift rule was saved or its amounts were asked for.
    if (in.kind == levels::TopupGift)
        KeyFlag = QStringLiteral("zs");
    F_DataModule->query(QStringLiteral("Q_Hyyh"))->refresh();
    accept();
    return true;
}

// A new gift rule must be stored before its amounts can be set, so the click becomes a save, which
// sets KeyFlag and closes the dialog itself, or keeps it open on a refusal. For a rule that
// already exists the dialog closes without saving the fields.
void TF_Hyyh_Add::btnZsClick()
{
    if (m_id == 0 && !m_giftRuleExists) {
        btnOKClick();
        return;
    }
    KeyFlag = QStringLiteral("zs");
    accept();
}

TF_Hyyh_Modi::TF_Hyyh_Modi(QWidget *parent) : TF_Hyyh_Add(parent)
{
    if (auto *form = findChild<QFormLayout *>())
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(tname)))
            label->setText(QStringLiteral("会员卡名称："));
}

// Loads the current row of Q_Hyyh instead of calling the base version, which would reset m_id to
// 0. The query must stand on the rule to edit.
void TF_Hyyh_Modi::FormActivate()
{
    applyFontSize();
    const Row &row = F_DataModule->query(QStringLiteral("Q_Hyyh"))->current();
    m_id = row.integer(QStringLiteral("id"));
    tname->setText(row.text(QStringLiteral("hh_name")));
    const int kind = int(row.integer(QStringLiteral("hh_zl")));
    {
        // Keeps comZlChange from running during loading; the page and the save button are set by
        // hand below.
        const QSignalBlocker block(comZl);
        comZl->setCurrentIndex(kind);
    }
    // The kind of a stored rule is fixed. A disabled combo still reports its index, so btnOKClick
    // saves the same kind again.
    comZl->setEnabled(false);
    m_giftRuleExists = kind == levels::TopupGift;
    btnOK->setEnabled(true);
    panels->setCurrentIndex(kind);
    tyh1->setText(QString::number(row.num(QStringLiteral("hh_yh1")), 'f', 2));
    tyh2->setText(QString::number(row.num(QStringLiteral("hh_yh2")), 'f', 2));
    tyh3->setText(QString::number(row.num(QStringLiteral("hh_yh3")), 'f', 2));
    tname->setFocus();
}
