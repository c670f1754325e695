// Stored-value transfer dialog with its member picker.
#include "members/TF_Hygl_Zz2.h"

#include "common/NumberFormat.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TF_Sms_Send.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "database/SharedQuery.h"
#include "frame/ListWindow.h"
#include "members/MemberUpkeep.h"
#include "platform/Messages.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Moves stored value from one member's card to another through a dialog with its own searchable
// member list. FormActivate must run first: it loads the source member named by EditFlag into
// m_source, resets the entries and opens the candidate query. Typing in tcard filters the list,
// and TakeTarget copies the chosen row into the target labels and m_targetSn. btnOKClick hands
// source, target, typed entry and amount to upkeep::transferStoredValue, and goes on to the
// messages, CallerFlag and accept only if that call does not throw.
QString money(double x) { return QString::number(R(x, 2), 'f', 2); }

// Builds one card panel and hands its four value labels back through the pointer references, so
// the constructor can call it once for the source and once for the target.
QGroupBox *cardGroup(const QString &title, QWidget *parent, QLabel *&card, QLabel *&name, QLabel *&balance,
                     QLabel *&spend)
{
    auto *group = new QGroupBox(title, parent);
    auto *form = new QFormLayout(group);
    // Each pair holds a caption and the address of the caller's label pointer. Writing through
    // *label therefore fills the dialog's own member, such as lblCard, and not a local copy.
    for (auto [caption, label] : {std::pair{QStringLiteral("会员卡号："), &card},
                                  std::pair{QStringLiteral("会员姓名："), &name},
                                  std::pair{QStringLiteral("卡内余额："), &balance},
                                  std::pair{QStringLiteral("累计消费："), &spend}}) {
        *label = new QLabel(group);
        form->addRow(caption, *label);
    }
    return group;
}

// Enter in the target entry takes the picker's current row.
class EnterFilter : public QObject {
public:
    // The action is passed in as a callback, so the filter knows nothing about the dialog. The
    // parent given here also owns the filter.
    EnterFilter(QObject *parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Qt reports the main Enter key and the keypad one under different codes, so both are
            // tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                // Returning true ends the handling of the key press here. Otherwise it would
                // travel on to the line edit and the dialog, where Enter can trigger a default
                // button.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

TF_Hygl_Zz2::TF_Hygl_Zz2(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("会员转账"));
    auto *groups = new QHBoxLayout;
    groups->addWidget(cardGroup(QStringLiteral("转出卡信息"), this, lblCard, lblName, lblBalance, lblSpend));
    groups->addWidget(cardGroup(QStringLiteral("转入卡信息"), this, lblToCard, lblToName, lblToBalance, lblToSpend));

    tcard = new QLineEdit(this);
    tcard->setMaxLength(32);
    // The punctuation of search texts cannot be typed.
    tcard->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^!\"%&',=?@\\[\\\\\\]\\^]*")), tcard));
    // installEventFilter does not take ownership, so the filter gets the dialog as parent and
    // lives as long as tcard can send it events.
    tcard->installEventFilter(new EnterFilter(this, [this] { TakeTarget(); }));
    auto *query = makeButton(QStringLiteral("查询"), [this] { btnQueryClick(); });
    rbAll = new QRadioButton(QStringLiteral("全部金额"), this);
    rbPart = new QRadioButton(QStringLiteral("部分金额"), this);
    tje = new QLineEdit(this);
    tje->setMaxLength(7);
    tje->setAlignment(Qt::AlignRight);
    auto *v = new QDoubleValidator(0, 9999999, 2, tje);
    v->setNotation(QDoubleValidator::StandardNotation);
    tje->setValidator(v);
    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(new QLabel(QStringLiteral("转入会员卡号："), this));
    entryRow->addWidget(tcard, 1);
    entryRow->addWidget(query);
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(new QLabel(QStringLiteral("转入金额："), this));
    amountRow->addWidget(rbAll);
    amountRow->addWidget(rbPart);
    amountRow->addWidget(tje, 1);

    pickQuery = new SharedQuery(QStringLiteral("Q_hyplxf"), [] { return &MainDb(); }, {}, this);
    pickPanel = new QFrame(this);
    pickPanel->setFrameShape(QFrame::StyledPanel);
    pickGrid = new ListGrid(pickQuery, pickPanel);
    pickGrid->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                          {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                          {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
                          {QStringLiteral("hl_name"), QStringLiteral("会员等级")},
                          {QStringLiteral("hy_zhje"), QStringLiteral("卡内余额"), 2},
                          {QStringLiteral("hy_jf"), QStringLiteral("会员积分"), -1, false},
                          {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), 2, false}});
    const auto count = [](const ListGrid &g) { return QString::number(g.visibleRowCount()); };
    // Makes a footer function for one numeric field. It runs over the visible rows only, so the
    // total follows the search filter, and it rounds once at the end instead of row by row.
    const auto sum = [](const QString &field) {
        return [field](const ListGrid &g) {
            double total = 0;
            for (const Row &r : g.visibleRows())
                total += r.num(field);
            return money(total);
        };
    };
    pickGrid->setFooter(QStringLiteral("hy_bh"), count);
    pickGrid->setFooter(QStringLiteral("hy_name"), count);
    pickGrid->setFooter(QStringLiteral("hy_zhje"), sum(QStringLiteral("hy_zhje")));
    connect(pickGrid, &ListGrid::rowDoubleClicked, this, [this] { TakeTarget(); });
    auto *pickButtons = new QHBoxLayout;
    pickButtons->addStretch();
    pickButtons->addWidget(makeButton(QStringLiteral("确定"), [this] { TakeTarget(); }));
    pickButtons->addWidget(makeButton(QStringLiteral("退出"), [this] { pickPanel->hide(); }));
    auto *pickLayout = new QVBoxLayout(pickPanel);
    pickLayout->addWidget(pickGrid, 1);
    pickLayout->addLayout(pickButtons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(entryRow);
    layout->addLayout(amountRow);
    layout->addWidget(pickPanel, 1);
    layout->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); },
                                         QStringLiteral("退出(Esc)")));

    // toggled fires for switching off as well as on. The off half is ignored here because the
    // handler of rbPart reopens the amount field.
    connect(rbAll, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        // The full balance comes from m_source, so the source member has to be loaded before this
        // button is switched on.
        tje->setText(money(m_source.num(QStringLiteral("hy_zhje"))));
        tje->setEnabled(false);
    });
    connect(rbPart, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            tje->setEnabled(true);
    });
    // textChanged also fires when code changes the text, which FormActivate relies on and
    // TakeTarget has to suppress.
    connect(tcard, &QLineEdit::textChanged, this, [this](const QString &typed) {
        const QString key = typed.trimmed();
        if (key.isEmpty()) {
            pickGrid->clearFilter();
            return;
        }
        // The key is captured by value because the grid keeps the filter after this handler has
        // returned. A row stays when any of the three fields contains the key, ignoring case:
        // typing " a01 " keeps card "VA0123".
        pickGrid->setFilter([key](const Row &r) {
            return r.text(QStringLiteral("hy_bh")).contains(key, Qt::CaseInsensitive)
                   || r.text(QStringLiteral("hy_name")).contains(key, Qt::CaseInsensitive)
                   || r.text(QStringLiteral("hy_sn")).contains(key, Qt::CaseInsensitive);
        });
    });
    resize(640, 520);
}

void TF_Hygl_Zz2::FormActivate()
{
    applyFontSize();
    // EditFlag carries the row id as text. The labels, the full amount and the exclusion in the
    // list query below are all taken from this row, so it is read first.
    m_source = upkeep::memberById(MainDb(), EditFlag.toLongLong());
    lblCard->setText(m_source.text(QStringLiteral("hy_bh")));
    lblName->setText(m_source.text(QStringLiteral("hy_name")));
    lblBalance->setText(money(m_source.num(QStringLiteral("hy_zhje"))));
    lblSpend->setText(money(m_source.num(QStringLiteral("hy_zje"))));
    // The two buttons exclude each other, so checking rbPart first switches rbAll off. Checking
    // rbAll then raises toggled even if it was on before, and the amount field gets the balance of
    // the new source member.
    rbPart->setChecked(true);
    rbAll->setChecked(true);
    // Clearing a non-empty entry raises textChanged with an empty key, which also removes the
    // filter left from the previous search.
    tcard->clear();
    // The stored target is dropped together with its labels, so a member taken for an earlier
    // transfer cannot carry over to this one.
    m_targetSn.clear();
    for (QLabel *l : {lblToCard, lblToName, lblToBalance, lblToSpend})
        l->clear();
    // The list leaves out the walk-in member and the source card itself, and shows the highest row
    // ids first. Both left joins keep members whose level or discount rule has no matching row.
    pickQuery->setSQL(QStringLiteral("select a.id, a.hy_sn, a.hy_bh, a.hy_name, a.hy_mobile, a.hy_jf, a.hy_zje, "
                                     "a.hy_zhje, c.hh_name, b.hl_name from jxc_hyxx a "
                                     "left join jxc_hyfl b on b.hl_sn = a.hl_sn "
                                     "left join jxc_hyyh c on c.hh_sn = a.hh_sn "
                                     "where a.hy_sn <> ? and a.hy_bh <> ? order by a.id desc"),
                      {WalkInMemberSn, m_source.text(QStringLiteral("hy_bh"))});
    pickQuery->open();
    pickPanel->hide();
    tcard->setFocus();
}

// The rows were already loaded by FormActivate and filtered while typing, so this only reveals the
// panel and moves the keyboard focus into the list.
void TF_Hygl_Zz2::btnQueryClick()
{
    pickPanel->show();
    pickGrid->setFocus();
}

void TF_Hygl_Zz2::TakeTarget()
{
    // Both tests are needed: the first counts the rows left by the filter, the second looks at the
    // position in the query. Without a row to take, the earlier target stays as it was.
    if (pickGrid->visibleRowCount() == 0 || pickQuery->currentIndex() < 0)
        return;
    const Row r = pickQuery->current();
    m_targetSn = r.text(QStringLiteral("hy_sn"));
    {
        // With signals on, setText would run the search handler and narrow the list to the card
        // number just taken.
        const QSignalBlocker block(tcard);
        tcard->setText(r.text(QStringLiteral("hy_bh")));
    }
    lblToCard->setText(r.text(QStringLiteral("hy_bh")));
    lblToName->setText(r.text(QStringLiteral("hy_name")));
    lblToBalance->setText(money(r.num(QStringLiteral("hy_zhje"))));
    lblToSpend->setText(money(r.num(QStringLiteral("hy_zje"))));
    pickPanel->hide();
    tje->setFocus();
}

bool TF_Hygl_Zz2::btnOKClick()
{
    upkeep::Transfer in{.sourceSn = m_source.text(QStringLiteral("hy_sn")),
                        .targetSn = m_targetSn,
                        .entry = tcard->text(),
                        .amount = tje->text().toDouble()};
    upkeep::TransferResult result;
    try {
        result = upkeep::transferStoredValue(MainDb(), in);
    } catch (const PostingRefused &e) {
        // A refusal or a database error leaves the dialog open with its entries intact, so the
        // user can correct them and confirm again.
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    // The transfer is committed; the members' texts follow it.
    for (const auto &sms : upkeep::transferMessages(MainDb(), in, result.amountText))
        SendAutomaticSms(MainDb(), sms);
    // CallerFlag is set only after a successful transfer and before accept, so the opener finds
    // the source card number when the dialog returns.
    CallerFlag = m_source.text(QStringLiteral("hy_bh"));
    Messages::info(QStringLiteral("转账成功"));
    accept();
    return true;
}
