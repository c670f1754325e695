// Gift window and exchange dialogs of the front desk.
#include "frontdesk/TF_Qtxs_ZpAdd.h"

#include "common/GiftExchange.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "frame/ListWindow.h"
#include "frontdesk/CounterSale.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Shows the gift goods and today's exchanges, and opens the dialogs that enter or change an
// exchange. The values for a dialog travel in the shared variables EditFlag, SeleSn, PayAmount and
// PayCallerCode, which must be set before exec because the dialogs read them on activation or on
// OK. The dialogs write through GiftQuantityDialog::run, which closes them only on success. The
// window reloads both lists after a dialog has closed, whatever its outcome.
QString recordCount(const ListGrid &g) { return QStringLiteral("记录数：%1").arg(g.visibleRowCount()); }

} // namespace

// Both grids show queries taken from the data module. The constructor only wires them up;
// reloadLists gives them their statements and opens them, and done closes them.
TF_Qtxs_ZpAdd::TF_Qtxs_ZpAdd(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("会员赠品"));
    resize(900, 600);
    auto *all = new QGroupBox(QStringLiteral("所有赠品"), this);
    tKey3 = new QLineEdit(all);
    m_gifts = new ListGrid(F_DataModule->query(QStringLiteral("Q_Zpxx")), all);
    m_gifts->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("g_zpjf"), QStringLiteral("所需积分")},
                         {QStringLiteral("kc_sl"), QStringLiteral("库存量"), 2},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")}});
    m_gifts->setFooter(QStringLiteral("g_sn"), recordCount);
    connect(m_gifts, &ListGrid::rowDoubleClicked, this, &TF_Qtxs_ZpAdd::btnAddClick);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("编号或名称："), all));
    search->addWidget(tKey3, 1);
    search->addWidget(makeButton(QStringLiteral("添加"), [this] { btnAddClick(); }));
    auto *al = new QVBoxLayout(all);
    al->addLayout(search);
    al->addWidget(m_gifts, 1);

    auto *today = new QGroupBox(QStringLiteral("当天已赠商品"), this);
    m_today = new ListGrid(F_DataModule->query(QStringLiteral("Q_Dtzp")), today);
    m_today->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("hz_sl"), QStringLiteral("兑换数量"), 2},
                         {QStringLiteral("hz_dhjf"), QStringLiteral("兑换积分")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")}});
    m_today->setFooter(QStringLiteral("g_sn"), recordCount);
    connect(m_today, &ListGrid::rowDoubleClicked, this, &TF_Qtxs_ZpAdd::btnModiClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("修改"), [this] { btnModiClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    auto *tl = new QVBoxLayout(today);
    tl->addWidget(m_today, 1);
    tl->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(all, 3);
    layout->addWidget(today, 2);
    // Each edit of the key replaces the filter on the gift list without running the statement
    // again; a key of blanks only removes it.
    connect(tKey3, &QLineEdit::textChanged, this, [this] {
        const QString key = tKey3->text().trimmed();
        if (key.isEmpty())
            m_gifts->clearFilter();
        else
            m_gifts->setFilter([key](const Row &r) {
                // A match anywhere in one of the three fields is enough, whatever the case: "ab"
                // finds a goods numbered "XAB1".
                for (const char *f : {"g_jm", "g_name", "g_sn"})
                    if (r.text(QString::fromLatin1(f)).contains(key, Qt::CaseInsensitive))
                        return true;
                return false;
            });
    });
}

void TF_Qtxs_ZpAdd::FormActivate()
{
    applyFontSize();
    // A copy is kept because EditFlag is overwritten when a row of today's list is edited.
    m_memberSn = EditFlag;
    reloadLists();
}

void TF_Qtxs_ZpAdd::reloadLists()
{
    // The inner join takes the stock from the goods' own gift warehouse, so a gift without a stock
    // row there is not listed. Nulls count as 0: a null g_iszp leaves the goods out, a null g_jy
    // keeps it in.
    m_gifts->query()->setSQL(
        QStringLiteral("select g.*, s.kc_sl from jxc_goods g join jxc_kcsp s on s.g_sn = g.g_sn and s.ck_sn = g.g_zpck "
                       "where coalesce(g.g_iszp, 0) <> 0 and coalesce(g.g_jy, 0) = 0 and g.g_sn <> '00000000' "
                       "and coalesce(g.g_zpck, '') <> '' order by g.g_sn"));
    m_gifts->query()->open();
    // The left join keeps an exchange whose goods record is gone, with the goods columns null. The
    // highest id comes first.
    m_today->query()->setSQL(QStringLiteral("select z.*, g.g_name, g.dw_name, g.gg_name, g.color_name from jxc_hyzp z "
                                            "left join jxc_goods g on g.g_sn = z.g_sn where z.hz_rq = ? "
                                            "order by z.id desc"),
                             {Clock::today().toString(QStringLiteral("yyyy-MM-dd"))});
    m_today->query()->open();
}

void TF_Qtxs_ZpAdd::btnAddClick()
{
    // The visible rows are counted, so a filter that hides every gift also stops here.
    if (m_gifts->visibleRowCount() == 0)
        return;
    SeleSn = m_gifts->query()->field(QStringLiteral("g_sn"));
    {
        TF_Qtxs_ZpSele dialog(this);
        dialog.exec();
    }
    // Cleared only after the dialog is gone, since its OK handler still reads SeleSn.
    SeleSn.clear();
    reloadLists();
}

// Hands the row over as text and clears the values once the dialog has closed. EditFlag holds the
// row's member afterwards, so a caller that needs its own member must put it back.
void TF_Qtxs_ZpModi::changeRow(const Row &row, QWidget *parent)
{
    EditFlag = row.text(QStringLiteral("hy_sn"));
    SeleSn = row.text(QStringLiteral("g_sn"));
    PayAmount = row.text(QStringLiteral("hz_sl"));
    PayCallerCode = row.text(QStringLiteral("id"));
    {
        TF_Qtxs_ZpModi dialog(parent);
        dialog.exec();
    }
    SeleSn.clear();
    PayAmount.clear();
    PayCallerCode.clear();
}

void TF_Qtxs_ZpAdd::btnModiClick()
{
    if (m_today->visibleRowCount() == 0)
        return;
    const Row row = m_today->query()->current();
    TF_Qtxs_ZpModi::changeRow(row, this);
    // The row may belong to another member. Without this the next "添加" would book the gift to that
    // member instead of the window's own.
    EditFlag = m_memberSn;
    reloadLists();
}

void TF_Qtxs_ZpAdd::btnDeleClick()
{
    if (m_today->visibleRowCount() == 0)
        return;
    // The lists are reloaded only when the row was really deleted; a No or a refusal changes
    // nothing on screen.
    if (DeleteGiftExchange(m_today->query()->current().integer(QStringLiteral("id"))))
        reloadLists();
}

// Accepting and rejecting both end in done, so the two queries are closed on either way out.
void TF_Qtxs_ZpAdd::done(int r)
{
    m_gifts->query()->close();
    m_today->query()->close();
    MasterDialog::done(r);
}

bool DeleteGiftExchange(qint64 rowId)
{
    if (!Messages::ask(QStringLiteral("您确定要删除该赠品信息吗！")))
        return false;
    try {
        GiftExchange::remove(MainDb(), rowId);
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    return true;
}

GiftQuantityDialog::GiftQuantityDialog(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("赠品管理"));
    auto *grid = new QGridLayout;
    const char16_t *captions[] = {u"商品编号：", u"商品名称：", u"规格型号：", u"单位：",
                                  u"生产厂商：", u"颜色：",     u"当前库存：", u"备注："};
    // Two caption and value pairs share a grid row: i = 5 gives row 2, caption in column 2 and
    // value in column 3. Eight entries fill rows 0 to 3, which leaves row 4 for the quantity.
    for (int i = 0; i < 8; ++i) {
        grid->addWidget(formLabel(QString::fromUtf16(captions[i]), this), i / 2, (i % 2) * 2);
        m_labels[i] = new QLabel(this);
        grid->addWidget(m_labels[i], i / 2, (i % 2) * 2 + 1);
    }
    tsl = new QLineEdit(this);
    tsl->setMaxLength(9);
    // Standard notation keeps out input such as "1e5". The validator still lets the field be empty
    // while typing, so the text must be checked again when it is read.
    auto *v = new QDoubleValidator(0, 1e9, 2, tsl);
    v->setNotation(QDoubleValidator::StandardNotation);
    tsl->setValidator(v);
    grid->addWidget(formLabel(QStringLiteral("赠送数量："), this), 4, 0);
    grid->addWidget(tsl, 4, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
}

void GiftQuantityDialog::showGoods(const QString &goodsSn)
{
    const Row g = MainDb().one(QStringLiteral("select * from jxc_goods where g_sn = ?"), {goodsSn}).value_or(Row());
    // The order must match the captions in the constructor, as the labels are filled by position.
    const char *fields[] = {"g_sn", "g_name", "gg_name", "dw_name", "g_sccs", "color_name", "g_kc", "g_bz"};
    for (int i = 0; i < 8; ++i)
        m_labels[i]->setText(g.text(QString::fromLatin1(fields[i])));
}

// Called from the constructors of the derived dialogs. The cast relies on the base constructor
// having installed a QVBoxLayout.
void GiftQuantityDialog::addButtons(std::function<void()> ok)
{
    static_cast<QVBoxLayout *>(layout())->addLayout(
        mainAndExitButtons(QStringLiteral("确定(F5)"), std::move(ok), QStringLiteral("退出(Esc)")));
}

double GiftQuantityDialog::quantity(bool *ok) const { return tsl->text().toDouble(ok); }

// A refusal or database error is shown and the dialog stays open, so the operator can correct the
// quantity and try again.
void GiftQuantityDialog::run(const std::function<void()> &write)
{
    try {
        write();
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    accept();
}

TF_Qtxs_ZpSele::TF_Qtxs_ZpSele(QWidget *parent) : GiftQuantityDialog(parent)
{
    addButtons([this] { btnOKClick(); });
}

void TF_Qtxs_ZpSele::FormActivate()
{
    applyFontSize();
    showGoods(SeleSn);
    // The proposed quantity is selected, so typing replaces it.
    tsl->setText(QStringLiteral("1"));
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Qtxs_ZpSele::btnOKClick()
{
    bool ok = false;
    const double q = quantity(&ok);
    const QString goods = SeleSn, member = EditFlag;
    // The stock question is asked only for a readable quantity of 0 or more; other input goes
    // straight on to the exchange call. Answering No keeps the dialog open.
    if (ok && q >= 0 && GiftExchange::stockShort(MainDb(), goods, q)
        && !Messages::ask(QStringLiteral("仓库中的赠品数量不足，继续兑换吗？")))
        return;
    run([&] { GiftExchange::exchange(MainDb(), member, goods, ok ? q : std::nan("")); });
}

TF_Qtxs_ZpModi::TF_Qtxs_ZpModi(QWidget *parent) : GiftQuantityDialog(parent)
{
    addButtons([this] { btnOKClick(); });
}

void TF_Qtxs_ZpModi::FormActivate()
{
    applyFontSize();
    showGoods(SeleSn);
    // The row id is kept in a member, so OK no longer depends on the shared variable.
    m_rowId = PayCallerCode.toLongLong();
    tsl->setText(valueText(QVariant(PayAmount.toDouble())));
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Qtxs_ZpModi::btnOKClick()
{
    bool ok = false;
    const double q = quantity(&ok);
    // The row id alone names the exchange; member and goods are not passed. Unreadable text
    // becomes NaN here as well.
    run([&] { GiftExchange::change(MainDb(), m_rowId, ok ? q : std::nan("")); });
}
