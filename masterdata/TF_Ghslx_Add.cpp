// "供货商联系记录".
#include "masterdata/TF_Ghslx_Add.h"

#include "frame/Combos.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "masterdata/SupplierOverview.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Adds a contact with a supplier or changes a recorded one, both in the same window. m_id decides
// which: 0 leads to addContact with the supplier's code, any other value to modifyContact with the
// record's id. TF_Ghslx_Modi passes an empty supplier code, which the modify path does not read,
// and then replaces the defaults set by the shared constructor. saved() becomes true only after
// the write has succeeded.
TF_Ghslx_Add::TF_Ghslx_Add(const QString &supplierSn, QWidget *parent) : TF_Ghslx_Add(supplierSn, 0, parent) {}

TF_Ghslx_Add::TF_Ghslx_Add(const QString &supplierSn, qint64 id, QWidget *parent)
    : MasterDialog(parent), m_supplierSn(supplierSn), m_id(id)
{
    setWindowTitle(QStringLiteral("供货商联系记录"));
    comUser = new QComboBox(this);
    // Leaves out users without a name and those whose u_jy is not 0; a null u_jy counts as 0.
    FillCxComboWithCodesWhere(
        comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
        QStringLiteral("where coalesce(u_jy, 0) = 0 and coalesce(u_name, '') <> ''"), {}, QString());
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    tdate = new QDateEdit(Clock::today(), this);
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    tnote = new QPlainTextEdit(this);
    auto *group = new QGroupBox(QStringLiteral("联系内容"), this);
    auto *groupLay = new QVBoxLayout(group);
    groupLay->addWidget(tnote);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(formGrid({{QStringLiteral("联系人："), comUser}, {QStringLiteral("联系时间："), tdate}}, this));
    lay->addWidget(group, 1);
    lay->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
    resize(420, 300);
}

void TF_Ghslx_Add::btnOKClick()
{
    masterdata::Contact c;
    c.date = tdate->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.note = tnote->toPlainText();
    c.staffSn = GetCxComboCode(comUser, comUser->currentIndex());
    const QString refusal = masterdata::contactRefusal(c);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    try {
        if (m_id == 0)
            masterdata::addContact(MainDb(), m_supplierSn, c);
        else
            masterdata::modifyContact(MainDb(), m_id, c);
    } catch (const DatabaseError &e) {
        // The window stays open with its contents, so the user can try again or leave.
        Messages::error(DatabaseErrorText(e));
        return;
    }
    m_saved = true;
    accept();
}

TF_Ghslx_Modi::TF_Ghslx_Modi(qint64 id, const QString &date, const QString &note, const QString &staffName,
                             QWidget *parent)
    : TF_Ghslx_Add(QString(), id, parent)
{
    // Only the ten characters of yyyy-MM-dd are read; with a time behind them the format would not
    // match.
    tdate->setDate(QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd")));
    tnote->setPlainText(note);
    // A staff member missing from the filtered list gives -1, so nobody is selected.
    comUser->setCurrentIndex(comUser->findText(staffName));
}
