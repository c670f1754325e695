// Counted-card use window of the front desk.
#include "frontdesk/TF_Qtxs_Jc.h"

#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/TF_Sms_Send.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "frontdesk/CountedUse.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The count cell takes a whole number of at most three digits.
class UsesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setMaxLength(3);
        // The editor owns the validator, so both are deleted together when editing ends.
        e->setValidator(new QIntValidator(0, 999, e));
        return e;
    }
};

} // namespace

// Lays out the member data, the grid of card lines and the note. The grid has seven columns whose
// headers follow the order of the column enum; a new column must be added in both places and in
// loadLines.
TF_Qtxs_Jc::TF_Qtxs_Jc(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("计次卡消费"));
    auto *member = new QGroupBox(QStringLiteral("会员信息"), this);
    lblCard = new QLabel(member);
    lblName = new QLabel(member);
    lblLevel = new QLabel(member);
    auto *mf = new QHBoxLayout(member);
    for (const auto &[caption, label] :
         {std::pair{QStringLiteral("会员卡号："), lblCard}, std::pair{QStringLiteral("会员姓名："), lblName},
          std::pair{QStringLiteral("会员等级："), lblLevel}}) {
        mf->addWidget(new QLabel(caption, member));
        mf->addWidget(label, 1);
    }
    grid = new QTableWidget(0, 7, this);
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                     QStringLiteral("单位"), QStringLiteral("剩余次数"), QStringLiteral("本次消费次数"),
                                     QStringLiteral("备注")});
    grid->setItemDelegateForColumn(ColUses, new UsesDelegate(grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers only offer editing. Whether a cell really opens depends on its editable flag,
    // which loadLines and cellChanged give to the count of ticked lines alone.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(ColTick, 30);
    grid->setColumnWidth(ColName, 180);
    // The signal fires for changes by the program as well as by the operator, which is why the
    // handler checks m_loading.
    connect(grid, &QTableWidget::cellChanged, this, &TF_Qtxs_Jc::cellChanged);
    tnote = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tnote);
    ListKit::limitTyping(tnote, 32);
    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("备注："), this));
    foot->addWidget(tnote, 1);
    foot->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    foot->addWidget(makeButton(QStringLiteral("返回(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(member);
    layout->addWidget(grid, 1);
    layout->addLayout(foot);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    resize(720, 420);
}

void TF_Qtxs_Jc::FormActivate()
{
    applyFontSize();
    // The member code is copied once, so loading, storing and posting stay with the same member
    // even if EditFlag changes while the window is open.
    m_memberSn = EditFlag;
    // Results of an earlier use are cleared, so a cancelled showing does not report the previous
    // bill or message.
    m_lastSms.clear();
    m_lastBillNo.clear();
    // If no member is found, an empty row is used and the labels stay blank.
    const Row m = MainDb().one(countedUse::memberSql(), {m_memberSn}).value_or(Row());
    lblCard->setText(m.text(QStringLiteral("hy_bh")));
    lblName->setText(m.text(QStringLiteral("hy_name")));
    lblLevel->setText(m.text(QStringLiteral("hl_name")));
    tnote->clear();
    loadLines();
    grid->setFocus();
}

void TF_Qtxs_Jc::loadLines()
{
    // Setting an item emits cellChanged. The handler would then store values that were only just
    // read, and would reach for cells of the row that do not exist yet.
    m_loading = true;
    const Rows lines = MainDb().query(countedUse::linesSql(), {m_memberSn});
    grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const Row &l = lines.at(r);
        const bool ticked = l.yes(QStringLiteral("hc_sele"));
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        // The line id is kept in the tick cell; cellChanged finds the stored line by it, whichever
        // cell of the row was changed.
        tick->setData(Qt::UserRole, l.integer(QStringLiteral("id")));
        grid->setItem(r, ColTick, tick);
        // The order must match the columns from ColGoods to ColNote, as the loop uses c - ColGoods
        // as the index: ColUses is 5 and ColGoods 1, so the count comes from entry 4, hc_sycs.
        const QString texts[] = {l.text(QStringLiteral("g_sn")),
                                 l.text(QStringLiteral("g_name")),
                                 l.text(QStringLiteral("dw_name")),
                                 QString::number(l.integer(QStringLiteral("hc_cs"))),
                                 QString::number(l.integer(QStringLiteral("hc_sycs"))),
                                 l.text(QStringLiteral("hc_note"))};
        for (int c = ColGoods; c <= ColNote; ++c) {
            auto *item = new QTableWidgetItem(texts[c - ColGoods]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only a ticked line may have its count edited.
            if (c == ColUses && ticked)
                flags |= Qt::ItemIsEditable;
            if (c == ColLeft || c == ColUses)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setFlags(flags);
            grid->setItem(r, c, item);
        }
    }
    m_loading = false;
}

// Stores a tick or a count as soon as it is entered. btnOKClick can therefore post from the
// database without reading the grid.
void TF_Qtxs_Jc::cellChanged(int row, int column)
{
    if (m_loading)
        return;
    const qint64 id = grid->item(row, ColTick)->data(Qt::UserRole).toLongLong();
    QTableWidgetItem *uses = grid->item(row, ColUses);
    if (column == ColTick) {
        const bool ticked = grid->item(row, ColTick)->checkState() == Qt::Checked;
        countedUse::setTicked(MainDb(), m_memberSn, id, ticked);
        // Changing the flags of an item also emits cellChanged, for the count column; without the
        // flag the count would be stored again. Only the right to edit changes here, the count
        // text stays as it is.
        m_loading = true;
        uses->setFlags(ticked ? uses->flags() | Qt::ItemIsEditable : uses->flags() & ~Qt::ItemIsEditable);
        m_loading = false;
        // The count opens once the tick click is done with.
        if (ticked)
            QTimer::singleShot(0, this, [this, row] {
                // By the time this runs the row may be gone or the tick removed again, so both are
                // checked before the editor is opened.
                if (row < grid->rowCount() && grid->item(row, ColUses)->flags() & Qt::ItemIsEditable) {
                    grid->setCurrentCell(row, ColUses);
                    grid->editItem(grid->item(row, ColUses));
                }
            });
        return;
    }
    if (column != ColUses)
        return;
    bool ok = false;
    const qint64 n = uses->text().trimmed().toLongLong(&ok);
    // Text that is not a whole number is stored as 0: "12" passes 12 on, while an empty cell fails
    // the conversion and passes 0. The returned text is empty when the count was accepted.
    const QString why = countedUse::setUses(MainDb(), m_memberSn, id, ok ? n : 0);
    if (!why.isEmpty() || !ok) {
        // The cell goes back to "0" after a refusal and also for unreadable text, where there may
        // be no message. The flag keeps this correction from being handled as another entry.
        m_loading = true;
        uses->setText(QStringLiteral("0"));
        m_loading = false;
        if (!why.isEmpty())
            Messages::info(why);
    }
}

bool TF_Qtxs_Jc::btnOKClick()
{
    // With no card lines there is nothing to book, and the window stays open.
    if (grid->rowCount() == 0)
        return false;
    countedUse::Result r;
    try {
        // Only the member and the note are passed, since ticks and counts were stored while they
        // were entered. A refused posting or a database error is shown and leaves the window open,
        // with the last bill number still empty.
        r = countedUse::postCountedUse(MainDb(), m_memberSn, tnote->text());
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    m_lastBillNo = r.billNo;
    // The use is committed; the member's message follows it.
    const auto sms = countedUse::countedUseSms(MainDb(), m_memberSn, r.uses);
    // The text is kept for the caller only when a message is due; otherwise lastSms returns an
    // empty string.
    m_lastSms = sms.due ? sms.text : QString();
    SendAutomaticSms(MainDb(), sms);
    accept();
    return true;
}
