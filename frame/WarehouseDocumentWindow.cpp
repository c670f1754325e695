// The window of a document kept inside the warehouses.
#include "frame/WarehouseDocumentWindow.h"

#include "common/MasterRecords.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "database/ErrorText.h"
#include "frame/Combos.h"
#include "frame/ListWindow.h"
#include "frame/MasterHandOff.h"
#include "frame/Panels.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// Gives the in-warehouse document windows their common header controls, command captions, F2
// routing and save sequence. A derived window supplies btnOKClick; the inherited saveDocument
// calls it and then reads m_saved, which saveAsked keeps. A new document gets its note and date
// first, because the frame is activated with the date that billDate reads from the control.
WarehouseDocumentWindow::WarehouseDocumentWindow(const DocumentKind &kind, const DocumentScreen &screen,
                                                 const QString &callerCode, QWidget *parent)
    : DocumentWindow(kind, screen, parent), m_callerCode(callerCode)
{
    documentDate = new QDateEdit;
    documentDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    documentDate->setCalendarPopup(true);
    comUser = new QComboBox;
    comUser->setMinimumWidth(120);
    btnUser = makeButton(QStringLiteral("…"),
                         [this] { handoff::pick(handoff::Picker::Handler, this, m_callerCode); });
    btnUser->setFixedWidth(28);
    tnote = new QLineEdit;
    tnote->setMaxLength(200);
    // The frame's partner box and account panel have no place in these documents.
    for (QWidget *w : std::initializer_list<QWidget *>{tghs, btnPartner, RzPanel_Yhzh}) {
        // The controls are kept as hidden children of headerPanel, which destroys them together
        // with itself.
        w->setParent(headerPanel);
        w->hide();
    }
    registerPickerTargets(m_callerCode, comUser, tnote);
    showWhileFocused(btnUser, {comUser});
    connect(documentDate, &QDateEdit::dateChanged, this, [this] { applyDate(documentDate); });
}

QString WarehouseDocumentWindow::billDate() const
{
    return documentDate->date().toString(QStringLiteral("yyyy-MM-dd"));
}

QHBoxLayout *WarehouseDocumentWindow::handlerRow()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(comUser, 1);
    row->addWidget(btnUser);
    return row;
}

void WarehouseDocumentWindow::adjustCommands(const QString &addCaption)
{
    actAdd->setText(addCaption);
    btnAdd->setText(actAdd->text());
    btnNew->hide();
    actChangeHeader->setText(QStringLiteral("更改日期"));
    btnChangeHeader->setText(actChangeHeader->text());
    btnPrintAll->hide();
    comSort->hide();
    // This label is found by its exact text, so it stays visible if the frame words it otherwise.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QStringLiteral("日期排列："))
            l->hide();
}

void WarehouseDocumentWindow::addQueryTab(QWidget *tab, const QString &caption, const std::function<void()> &search)
{
    const int index = addTab(tab, caption);
    // The index is captured when the tab is added; a tab later inserted before it would shift the
    // position that F2 compares.
    bindKey(Qt::Key_F2, [this, index, search] {
        if (tabs()->currentIndex() == index)
            search();
        else if (isEntryTab())
            actAdd->trigger();
        else
            btnSearch2Click();
    });
}

void WarehouseDocumentWindow::fillHandlers()
{
    FillUserCombo(comUser, m_kind.handlerFlag, QString());
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
}

void WarehouseDocumentWindow::startNewDocument()
{
    FormFlag = m_callerCode;
    tnote->clear();
    {
        // With its signals blocked, setting the date does not run applyDate; the braces end the
        // block before the frame is activated.
        const QSignalBlocker block(documentDate);
        documentDate->setDate(QDate::currentDate());
    }
    activateFrame(billDate());
    btnNew->hide();
}

void WarehouseDocumentWindow::presetWarehouse(QComboBox *combo)
{
    const int preset = combo->findText(GetDefaultWarehouseName(db()));
    // An unknown default gives -1 from findText and falls back to entry 0; an empty combo keeps
    // -1.
    combo->setCurrentIndex(preset >= 0 ? preset : (combo->count() ? 0 : -1));
}

void WarehouseDocumentWindow::saveAsked(const Saving &s)
{
    // Cleared first, so that each early return below reports an unsaved document to saveDocument.
    m_saved = false;
    if (!btnOK->isEnabled())
        return;
    const QString refusal = s.refusal();
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (s.allowed && !s.allowed())
        return;
    if (!Messages::ask(s.auditOnSave ? s.auditedQuestion : s.pendingQuestion))
        return;
    // processEvents can deliver a second click or key while this save is under way; the disabled
    // button makes such a nested call return at the check above.
    btnOK->setEnabled(false);
    QApplication::processEvents();
    QString number;
    try {
        number = s.save();
    } catch (const DatabaseError &e) {
        btnOK->setEnabled(true);
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // Set before the audit: a document whose audit is refused is still saved, and the refusal is
    // only shown.
    m_saved = true;
    if (s.auditOnSave) {
        const StockAuditResult r = s.audit(number);
        if (!r.ok && !r.message.isEmpty())
            Messages::info(r.message);
    }
    btnOK->setEnabled(true);
    s.done(number);
}
