// Member edit on the first page of the enrolment dialog.
#include "members/TF_Hygl_Modi.h"

#include "common/PostingRefused.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "masterdata/Pictures.h"
#include "members/MemberEdit.h"
#include "members/MemberUpkeep.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

// Turns the enrolment dialog into an editor for one stored member. The constructor hides or locks
// the parts that do not apply, and FormActivate loads the row into m_member and from there into
// the inherited fields. On saving, typedMember() collects the fields again and m_member supplies
// the key of the row to change. FormActivate must therefore have run before btnOKClick or
// pointsForLevel is used.
TF_Hygl_Modi::TF_Hygl_Modi(QWidget *parent) : TF_Hygl_Add(parent)
{
    setWindowTitle(QStringLiteral("修改会员信息"));
    // One member only: no batch page, no custom-field or counted-service tabs.
    pages->setTabVisible(1, false);
    pages->tabBar()->hide();
    // Tabs are found by caption, so a caption changed in the enrolment dialog must be changed here
    // too. They are hidden, not removed, which leaves the inherited widgets alive for the base
    // class code.
    for (int i = detailTabs()->count() - 1; i >= 0; --i) {
        const QString tab = detailTabs()->tabText(i);
        if (tab == QStringLiteral("自定义字段") || tab == QStringLiteral("计次卡操作"))
            detailTabs()->setTabVisible(i, false);
    }
    // The referrer is not changed here; the photo is kept as stored.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        // The captions must match exactly, including the "&" of the shortcut key.
        const QString text = b->text();
        if (text == QStringLiteral("...") || text == QStringLiteral("拍照(&X)") || text == QStringLiteral("浏览(&Y)")
            || text == QStringLiteral("清除(&Z)"))
            b->hide();
    }
    // Read-only stops typing but not setText, so FormActivate can still fill these fields.
    for (QLineEdit *e : {tjf, tzhje, tbh})
        e->setReadOnly(true);
    dateJr->setReadOnly(true);
}

void TF_Hygl_Modi::FormActivate()
{
    TF_Hygl_Add::FormActivate();
    // The row is loaded before any field is filled, so a level check set off by the filling sees
    // this member's points.
    m_member = upkeep::memberById(MainDb(), EditFlag.toLongLong());
    const Row &m = m_member;
    // A name that is not in the list gives -1, which leaves the combo without a selection.
    const int rule = comYh->findText(m.text(QStringLiteral("hh_name")));
    comYh->setCurrentIndex(rule);
    const int level = comDj->findText(m.text(QStringLiteral("hl_name")));
    comDj->setCurrentIndex(level);
    chkSj->setChecked(false); // no points check while the row is read in
    tbh->setText(m.text(QStringLiteral("hy_bh")));
    tname->setText(m.text(QStringLiteral("hy_name")));
    tjf->setText(m.text(QStringLiteral("hy_jf")));
    tzhje->setText(QString::number(R(m.num(QStringLiteral("hy_zhje")), 2), 'f', 2));
    chkStatus->setChecked(m.yes(QStringLiteral("hy_status")));
    chkSj->setChecked(m.yes(QStringLiteral("hy_sj")));
    const bool expires = m.yes(QStringLiteral("hy_qx"));
    // Only the first ten characters are parsed, so "2025-03-31 00:00:00" yields 2025-03-31. The
    // box needs some date even for a card without expiry; it then shows one twelve months ahead
    // and is disabled.
    const QDate expiry = QDate::fromString(m.text(QStringLiteral("hy_dqrq")).left(10), QStringLiteral("yyyy-MM-dd"));
    chkQx->setChecked(expires);
    dateDq->setDate(expires && expiry.isValid() ? expiry : QDate::currentDate().addMonths(12));
    dateDq->setEnabled(expires);
    const QDate birthday = QDate::fromString(m.text(QStringLiteral("hy_sr")).left(10), QStringLiteral("yyyy-MM-dd"));
    if (birthday.isValid())
        dateSr->setDate(birthday);
    const QDate joined = QDate::fromString(m.text(QStringLiteral("hy_jrrq")).left(10), QStringLiteral("yyyy-MM-dd"));
    if (joined.isValid())
        dateJr->setDate(joined);
    const int sex = comSex->findText(m.text(QStringLiteral("hy_sex")));
    comSex->setCurrentIndex(sex < 0 ? 0 : sex);
    ttele->setText(m.text(QStringLiteral("hy_tele")));
    tmobile->setText(m.text(QStringLiteral("hy_mobile")));
    // The order is that of tdetails: index 2, for instance, puts hy_zjhm into tdetails[2].
    const char *const details[] = {"hy_email", "hy_zjlx", "hy_zjhm", "hy_dwzy", "hy_address", "hy_qtxx"};
    for (int i = 0; i < 6; ++i)
        tdetails[i]->setText(m.text(QString::fromLatin1(details[i])));
    tnote->setText(m.text(QStringLiteral("hy_note")));
    // The member row holds only the referrer's hy_sn, in hy_fsn, so the name is looked up.
    tjsr->setText(MainDb().text(QStringLiteral("select hy_name from jxc_hyxx where hy_sn = ? order by id"),
                                {m.text(QStringLiteral("hy_fsn"))}));
    tpwd->clear();
    tpwd2->clear();
    // Cleared first, so that a member without a picture file does not show the previous one's
    // photo.
    photoPreview->clear();
    if (const auto photo = pictures::picturePath(QStringLiteral("HY") + m.text(QStringLiteral("hy_sn")) + ".jpg");
        photo && QFile::exists(*photo)) {
        QPixmap picture;
        if (picture.load(*photo))
            photoPreview->setPixmap(picture);
    }
    tname->setFocus();
}

// Uses hy_zjf from the loaded row, not hy_jf as shown in tjf; the cast drops any fraction.
qint64 TF_Hygl_Modi::pointsForLevel() const { return qint64(m_member.num(QStringLiteral("hy_zjf"))); }

bool TF_Hygl_Modi::btnOKClick()
{
    // A refusal or a database error is shown and returns false with the dialog still open, so the
    // typed data is kept for another try.
    const enrolment::MemberInput in = typedMember();
    try {
        memberedit::save(MainDb(), m_member.text(QStringLiteral("hy_sn")), in);
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    CallerFlag = in.card.trimmed();
    accept();
    return true;
}
