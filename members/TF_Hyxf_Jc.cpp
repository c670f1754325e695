// Counted-card top-up window.
#include "members/TF_Hyxf_Jc.h"

#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/TF_Sms_Send.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "members/CountedCards.h"
#include "members/Enrolment.h"
#include "members/TF_Hycs_Add.h"
#include "members/TF_Hygl_Sf.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

// Runs a member's top-up of counted services, with the lines already held on one tab and the new
// ones on the other. New lines collect in a scratch table, which is emptied on activation, on
// entering the second tab and on closing. Saving totals the scratch lines, takes payment in a
// charging window when an amount is due, posts the lines and then sends the member's message.
// EditFlag brings the member code in and later carries the charging answer back, so FormActivate
// copies the code into m_memberSn before that reuse.
TF_Hyxf_Jc::TF_Hyxf_Jc(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("计次卡续费"));
    pages = new QTabWidget(this);

    auto *first = new QWidget(pages);
    auto *card = new QGroupBox(QStringLiteral("会员卡信息"), first);
    lblCard = new QLabel(card);
    lblName = new QLabel(card);
    lblBalance = new QLabel(card);
    auto *cf = new QHBoxLayout(card);
    for (const auto &[caption, label] :
         {std::pair{QStringLiteral("会员卡号："), lblCard}, std::pair{QStringLiteral("会员姓名："), lblName},
          std::pair{QStringLiteral("卡内余额："), lblBalance}}) {
        cf->addWidget(new QLabel(caption, card));
        cf->addWidget(label, 1);
    }
    auto *existing = new QGroupBox(QStringLiteral("该会员已存在的计次项目"), first);
    m_lines = new ListGrid(F_DataModule->query(QStringLiteral("Q_Hycs")), existing);
    setCountedLineColumns(m_lines);
    auto *el = new QVBoxLayout(existing);
    el->addWidget(m_lines);
    auto *fb = new QHBoxLayout;
    fb->addStretch();
    fb->addWidget(makeButton(QStringLiteral("添加新的计次项目"), [this] { pages->setCurrentIndex(1); }));
    fb->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    auto *fl = new QVBoxLayout(first);
    fl->addWidget(card);
    fl->addWidget(existing, 1);
    fl->addLayout(fb);
    pages->addTab(first, QStringLiteral("该会员计次消费情况"));

    auto *second = new QWidget(pages);
    m_staging = new ListGrid(F_DataModule->query(QStringLiteral("Q_Hycstmp")), second);
    setCountedLineColumns(m_staging);
    auto *sb = new QHBoxLayout;
    sb->addWidget(makeButton(QStringLiteral("增加"), [this] { btnAddClick(); }));
    sb->addWidget(makeButton(QStringLiteral("修改"), [this] { btnModiClick(); }));
    sb->addWidget(makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    sb->addStretch();
    sb->addWidget(makeButton(QStringLiteral("保存"), [this] { btnSaveClick(); }));
    auto *sl = new QVBoxLayout(second);
    sl->addWidget(m_staging, 1);
    sl->addLayout(sb);
    pages->addTab(second, QStringLiteral("添加新的计次项目"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // Fires for a click on a tab and for setCurrentIndex alike. Going back to the first tab leaves
    // the scratch lines alone, but coming to the second one again drops them.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != 1)
            return;
        // Entering the second tab starts a new collection.
        enrolment::clearScratchLines(MainDb());
        m_staging->query()->setSQL(enrolment::scratchLinesSql(), enrolment::scratchLinesParams());
        m_staging->query()->open();
    });
    resize(760, 440);
}

void TF_Hyxf_Jc::FormActivate()
{
    applyFontSize();
    m_memberSn = EditFlag;
    // A window activated again must not report the message of its previous use.
    m_lastSms.clear();
    enrolment::clearScratchLines(MainDb());
    // When no member has this code, an empty Row stands in and the window still opens.
    const Row m = MainDb()
                      .one(QStringLiteral("select hy_bh, hy_name, hy_zhje from jxc_hyxx where hy_sn = ? order by id"),
                           {m_memberSn})
                      .value_or(Row());
    lblCard->setText(m.text(QStringLiteral("hy_bh")));
    lblName->setText(m.text(QStringLiteral("hy_name")));
    lblBalance->setText(m.text(QStringLiteral("hy_zhje")));
    showMemberLines();
}

void TF_Hyxf_Jc::showMemberLines()
{
    m_lines->query()->setSQL(countedcards::memberLinesSql(), {m_memberSn});
    m_lines->query()->open();
    // Returning to the first tab also means that the next visit to the second one passes the
    // currentChanged handler and starts with an empty collection.
    pages->setCurrentIndex(0);
}

void TF_Hyxf_Jc::btnAddClick() { addCountedLine(m_staging, this); }

void TF_Hyxf_Jc::btnModiClick() { modifyCountedLine(m_staging, this); }

void TF_Hyxf_Jc::btnDeleClick() { deleteCountedLine(m_staging); }

bool TF_Hyxf_Jc::btnSaveClick()
{
    // Checked before the staged lines are totalled, so no payment is asked for on behalf of the
    // default member.
    if (m_memberSn == WalkInMemberSn) {
        Messages::info(QStringLiteral("默认会员不能续费！"));
        return false;
    }
    const countedcards::Staged staged = countedcards::stagedTotals(MainDb());
    storedvalue::Tendered tendered;
    // The charging window opens only for a non-zero total. Two staged lines at 0.00 skip it and
    // are posted with a default Tendered; with nothing staged the posting is called too, and
    // result.booked tells whether anything was booked.
    if (staged.lines > 0 && staged.amount != 0) {
        // The charging window answers through these globals, so old values go first: a leftover
        // "1" in EditFlag would read as a confirmed payment.
        FormFlag.clear();
        OptFlag.clear();
        EditFlag.clear();
        TF_Hygl_Sf charging(this);
        charging.setDue(staged.amount);
        charging.setPrintControlsShown(false);
        charging.exec();
        FormFlag.clear();
        OptFlag.clear();
        // Taken before EditFlag is cleared. An EditFlag that is still empty counts as not
        // confirmed.
        const bool confirmed = EditFlag == QLatin1String("1");
        EditFlag.clear();
        if (!confirmed)
            return false; // the staging lines stay
        // Has to be read inside this block, while the charging window still exists.
        tendered = charging.tendered();
    }
    countedcards::TopupResult result;
    // Both handlers return before the refresh below, so after a refusal or a database error the
    // operator stays on the second tab with the lines still staged.
    try {
        result = countedcards::postCountedTopup(MainDb(), m_memberSn, tendered);
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    if (result.booked) {
        // The top-up is committed; the member's message follows it.
        const auto sms = countedcards::countedTopupSms(MainDb(), m_memberSn, result.amount, result.uses);
        // lastSms() offers the text only when a message is due, while the whole result is handed
        // to SendAutomaticSms either way.
        m_lastSms = sms.due ? sms.text : QString();
        SendAutomaticSms(MainDb(), sms);
    }
    m_staging->query()->refresh();
    showMemberLines();
    return result.booked;
}

// QDialog routes both accept() and reject() through done(), so one override covers the exit button
// and the other ways of closing. The shared queries are closed before the base class ends the
// dialog.
void TF_Hyxf_Jc::done(int r)
{
    enrolment::clearScratchLines(MainDb());
    m_lines->query()->close();
    m_staging->query()->close();
    MasterDialog::done(r);
}
