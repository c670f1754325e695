// The item-discount dialogs.
#include "masterdata/TF_Spxxgl_Dxdz.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Rounding.h"
#include "frame/ListWindow.h"
#include "masterdata/PriceData.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Shows the discounts of one goods per customer class and lets one class at a time be changed,
// either as a discount or as a price. A change goes to the database at once and the grid is filled
// again from there, while m_changed keeps the value the class had before. Saving confirms the
// changes; closing in another way writes the kept values back. The entry dialog answers through
// the shared EditFlag, where empty text means nothing was entered, so its caller clears it before
// and after use.
QString shortText(double x, int decimals) { return valueText(QVariant(R(x, decimals))); }
} // namespace

TF_Spxxgl_Dxdz::TF_Spxxgl_Dxdz(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("单项打折"));
    resize(560, 360);
    lName = new QLabel(this);
    lSj = new QLabel(this);
    auto *head = new QHBoxLayout;
    head->addWidget(lName, 1);
    head->addWidget(lSj);

    m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Dxdz")), this);
    // hl_sn carries the class code: setGridValue uses it to find the row again and btnModiClick to
    // know which class to write, so the statement behind the grid must keep returning it.
    m_grid->setColumns({{QStringLiteral("hl_name"), QStringLiteral("顾客分类")},
                        {QStringLiteral("sp_zk"), QStringLiteral("顾客折扣")},
                        {QStringLiteral("sp_dxdz"), QStringLiteral("单项折扣")},
                        {QStringLiteral("sp_zzzk"), QStringLiteral("最终折扣")},
                        {QStringLiteral("sp_zzdj"), QStringLiteral("最终单价"), AmountDecimals},
                        {QStringLiteral("hl_sn"), QStringLiteral("hl_sn"), -1, false}});
    m_grid->view()->setColumnWidth(0, 140);

    auto *note = new QLabel(QStringLiteral("设置单项打折后，商品的销售折扣将取这里所设置的折扣。"), this);
    note->setStyleSheet(QStringLiteral("color: #1e50a0;"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(makeButton(QStringLiteral("修改折扣(F3)"), [this] { btnModiClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    bindKey(Qt::Key_F3, [this] { btnModiClick(); });
    bindKey(Qt::Key_F5, [this] { btnSaveClick(); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(m_grid, 1);
    lay->addLayout(buttons);
}

// Copies SelSupplierSn to m_goodsSn, so later writes and the undo stay with this goods even if the
// shared variable changes. An unknown code gives an empty name and a sale price of 0.
void TF_Spxxgl_Dxdz::FormActivate()
{
    applyFontSize();
    m_goodsSn = SelSupplierSn;
    const auto g = MainDb().one(QStringLiteral("select g_sn, g_name, g_sj from jxc_goods where g_sn = ? "
                                               "order by id limit 1"),
                                {m_goodsSn});
    m_salePrice = g ? g->num(QStringLiteral("g_sj")) : 0;
    lName->setText(g ? g->text(QStringLiteral("g_sn")) + QStringLiteral("  ") + g->text(QStringLiteral("g_name"))
                     : QString());
    lSj->setText(QStringLiteral("售价：") + valueText(QVariant(m_salePrice)));
    // Leftovers of an earlier run would make done write old discounts back or skip the undo.
    m_changed.clear();
    m_saved = false;
    setGridValue();
}

void TF_Spxxgl_Dxdz::setGridValue()
{
    // Taken before the query is reopened, so that the same class can be made current again
    // afterwards.
    const QString keep = m_grid->query()->field(QStringLiteral("hl_sn"));
    prices::fillItemDiscountRows(MainDb(), m_goodsSn, CurAdminName);
    const auto [sql, params] = prices::classRowsStatement(CurAdminName);
    SharedQuery *rows = m_grid->query();
    rows->setSQL(sql, params);
    rows->open();
    m_grid->locate(QStringLiteral("hl_sn"), keep);
}

void TF_Spxxgl_Dxdz::btnModiClick()
{
    SharedQuery *rows = m_grid->query();
    if (rows->isEmpty() || rows->currentIndex() < 0)
        return;
    const QString classSn = rows->field(QStringLiteral("hl_sn"));
    EditFlag.clear();
    {
        TF_Spxxgl_Dxdz2 entry(rows->field(QStringLiteral("hl_name")), m_salePrice, this);
        entry.exec();
    }
    if (!EditFlag.isEmpty()) {
        Database &db = MainDb();
        // Only the first change of a class is recorded, and before the write. Going from 0.9 to
        // 0.8 and then to 0.7 keeps 0.9, so the undo returns to the state at opening and not to
        // 0.8.
        if (!m_changed.contains(classSn))
            m_changed.insert(classSn, prices::itemDiscount(db, m_goodsSn, classSn));
        prices::setItemDiscount(db, m_goodsSn, classSn, EditFlag.toDouble());
        setGridValue();
        PayCallerCode = EditFlag;
    }
    EditFlag.clear();
}

void TF_Spxxgl_Dxdz::btnSaveClick()
{
    if (!m_changed.isEmpty())
        prices::markItemDiscounts(MainDb(), m_goodsSn);
    // Must be set before accept, because accept ends in done, which undoes recorded changes while
    // m_saved is false.
    m_saved = true;
    accept();
}

void TF_Spxxgl_Dxdz::clearDz()
{
    Database &db = MainDb();
    for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it)
        prices::setItemDiscount(db, m_goodsSn, it.key(), it.value());
    m_changed.clear();
    PayCallerCode.clear();
}

// Both accept and reject end here, so the exit button and Esc undo unsaved changes in the same
// way.
void TF_Spxxgl_Dxdz::done(int r)
{
    if (!m_saved && !m_changed.isEmpty())
        clearDz();
    m_grid->query()->close();
    MasterDialog::done(r);
}

// ---------------------------------------------------------------- one class's discount

TF_Spxxgl_Dxdz2::TF_Spxxgl_Dxdz2(const QString &className, double salePrice, QWidget *parent)
    : MasterDialog(parent), m_salePrice(salePrice)
{
    setWindowTitle(QStringLiteral("单项打折"));
    chkDz = new QGroupBox(QStringLiteral("对") + className + QStringLiteral("单项打折"), this);
    chkDz->setCheckable(true);
    tdxzk = new QLineEdit(chkDz);
    tsj = new QLineEdit(chkDz);
    auto *form = new QFormLayout(chkDz);
    form->addRow(QStringLiteral("单项折扣："), tdxzk);
    form->addRow(QStringLiteral("单项售价："), tsj);
    connect(chkDz, &QGroupBox::clicked, this, &TF_Spxxgl_Dxdz2::chkDzClick);
    // textEdited fires for typing but not for setText, so the two boxes can fill each other
    // without calling back in a loop.
    connect(tdxzk, &QLineEdit::textEdited, this, &TF_Spxxgl_Dxdz2::tdxzkKeyUp);
    connect(tsj, &QLineEdit::textEdited, this, &TF_Spxxgl_Dxdz2::tsjKeyUp);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(chkDz);
    lay->addLayout(mainAndExitButtons(
        QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }, QStringLiteral("退出(Esc)")));
}

void TF_Spxxgl_Dxdz2::FormActivate()
{
    applyFontSize();
    tsj->setText(valueText(QVariant(m_salePrice)));
    tdxzk->setText(QStringLiteral("1"));
    chkDz->setChecked(false);
    // setChecked does not emit clicked, so the fields have to be switched off by a direct call.
    chkDzClick(false);
    EditFlag.clear();
}

void TF_Spxxgl_Dxdz2::chkDzClick(bool on)
{
    // The group's own switch disables its fields with it; said again so a test sees it.
    tdxzk->setEnabled(on);
    tsj->setEnabled(on);
    if (on)
        tdxzk->setFocus();
}

// A sale price of 50 and a typed 0.8 show 40 as the price. Text that gives no finite number leaves
// the price as it was.
void TF_Spxxgl_Dxdz2::tdxzkKeyUp()
{
    const double discount = prices::typedValue(tdxzk->text());
    if (std::isfinite(discount))
        tsj->setText(shortText(m_salePrice * discount, AmountDecimals));
}

// The reverse way: with a sale price of 50, a typed 40 gives the discount 0.8.
void TF_Spxxgl_Dxdz2::tsjKeyUp()
{
    const double price = prices::typedValue(tsj->text());
    if (!std::isfinite(price))
        return;
    // Without a sale price there is no discount to give: the box then shows that price,
    // which the save refuses.
    tdxzk->setText(m_salePrice > 0 ? shortText(price / m_salePrice, 6) : valueText(QVariant(m_salePrice)));
}

void TF_Spxxgl_Dxdz2::btnSaveClick()
{
    // With the switch off, EditFlag stays empty as FormActivate left it, and the caller writes
    // nothing.
    if (!chkDz->isChecked()) {
        reject();
        return;
    }
    // Only the discount box is saved; the price box matters just through the discount it has put
    // there.
    const double discount = prices::typedValue(tdxzk->text());
    if (const QString refusal = prices::itemDiscountRefusal(discount); !refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    EditFlag = valueText(QVariant(R(discount, 6)));
    accept();
}
