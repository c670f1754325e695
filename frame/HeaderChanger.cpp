// The header changer family.
#include "frame/HeaderChanger.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Edits the header of one pending document in a modal form. The constructor builds the rows once;
// change() then fills them from the database, lets the derived member finish in load(), runs the
// dialog and returns the number that btnSaveClick stored. Picking another date takes a number for
// that date, and going back to the loaded date restores the loaded number. The m_loading flag
// keeps dateChanged from acting while code, not the operator, sets the date.
HeaderChanger::HeaderChanger(const QString &caption, QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    form = new QFormLayout;
    gldjh = new QLabel;
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    comCk2 = new QComboBox;
    comGhs = new QComboBox;
    tfpno = new QLineEdit;
    tfpno->setMaxLength(32);
    ListKit::refuseTypedCharacters(tfpno);
    tfpje = new QLineEdit;
    comUser = new QComboBox;
    tnote = new QLineEdit;
    comYhzh = new QComboBox;
    tyfje = new QLineEdit;
    tyfje->setReadOnly(true);
    tsfje = new QLineEdit;
    comJsfs = new QComboBox;
    form->addRow(QStringLiteral("单号："), gldjh);
    form->addRow(QStringLiteral("开单日期："), dateCg);
    form->addRow(QStringLiteral("进货仓库："), comCk2);
    form->addRow(QStringLiteral("供货商名称："), comGhs);
    form->addRow(QStringLiteral("发票号码："), tfpno);
    form->addRow(QStringLiteral("发票金额："), tfpje);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("单据备注："), tnote);
    form->addRow(QStringLiteral("付款账户："), comYhzh);
    form->addRow(QStringLiteral("应付金额："), tyfje);
    form->addRow(QStringLiteral("实付金额："), tsfje);
    form->addRow(QStringLiteral("结算方式："), comJsfs);
    lay->addLayout(form);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }));
    b->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    lay->addLayout(b);
    bindKey(Qt::Key_F5, [this] { btnSaveClick(); });
    connect(dateCg, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            dateCgChange();
    });
}

// The row is found by its field widget, so the control passed must be one the constructor added to
// this form.
void HeaderChanger::setRowShown(QWidget *control, bool shown) { form->setRowVisible(control, shown); }

QString HeaderChanger::dateText() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }

// The header row is read before any control is touched; when no pending document has this number
// the dialog never opens and "" is returned. Leaving by 退出 also gives "", because m_saved is
// emptied first and only btnSaveClick fills it.
QString HeaderChanger::change(const DocumentContext &context)
{
    m_context = context;
    m_saved.clear();
    applyFontSize();
    const DocumentKind &k = *context.kind;
    auto &db = MainDb();
    const PartnerTable &p = k.partnerTable();
    // The left joins keep the header row even when its warehouse, handler or partner no longer
    // exists; the name is then null. The partner's column and join are both added only for a kind
    // that has a partner table, so the two tests must stay alike.
    QString sql = QStringLiteral("select d.*, c.ck_name, u.u_name");
    if (!p.table.isEmpty())
        sql += QStringLiteral(", p.") + p.name;
    sql += QStringLiteral(" from ") + k.headerTable + QStringLiteral(" d left join jxc_ckxx c on c.ck_sn = d.")
           + k.warehouseColumn + QStringLiteral(" left join jxc_user u on u.u_sn = d.u_sn");
    if (!p.table.isEmpty())
        sql += QStringLiteral(" left join ") + p.table + QStringLiteral(" p on p.") + p.code + QStringLiteral(" = d.")
               + k.partnerColumn;
    // Table and column names come from the document kind, while the number itself is bound as a
    // parameter. Status 0 limits the search to pending documents.
    sql += QStringLiteral(" where d.") + k.number + QStringLiteral(" = ? and d.") + k.status()
           + QStringLiteral(" = 0 order by d.id limit 1");
    const auto header = db.one(sql, {context.number});
    if (!header)
        return {};
    m_loading = true;
    // The lists are filled before the header's values are selected, since a text can only be
    // selected once its entry exists.
    FillSettleModeCombo(comJsfs, QStringLiteral("cg"));
    comYhzh->clear();
    if (db.tableExists(QStringLiteral("jxc_yhzh")))
        for (const auto &r : db.query(QStringLiteral("select yh_sn, yh_name from jxc_yhzh order by id")))
            AddCodedItem(comYhzh, r.text(QStringLiteral("yh_name")), r.text(QStringLiteral("yh_sn")));
    FillDocumentWarehouses(comCk2);
    FillPartnerCombo(comGhs, k.partner);
    FillUserCombo(comUser, k.handlerFlag, QString());
    gldjh->setText(header->text(k.number));
    // Only the date part is parsed: "2024-03-05 14:20:00" is cut to "2024-03-05".
    dateCg->setDate(QDate::fromString(header->text(k.dateColumn).left(10), QStringLiteral("yyyy-MM-dd")));
    SelectComboText(comCk2, header->text(QStringLiteral("ck_name")));
    if (!p.table.isEmpty())
        SelectComboText(comGhs, header->text(p.name));
    // A handler no longer listed stays unselected; saving then refuses.
    comUser->setCurrentIndex(comUser->findText(header->text(QStringLiteral("u_name"))));
    setRowShown(tfpno, IsTrue(InvoicesOn));
    setRowShown(tfpje, IsTrue(InvoicesOn));
    setRowShown(comYhzh, IsTrue(CashBankOn));
    setRowShown(tyfje, RightSeeCost);
    setRowShown(tsfje, RightSeeCost);
    // Last, so that a member may hide the rows its kind has not.
    load(*header);
    // Taken from the controls after load(), so that whatever the member set there counts as the
    // starting number and date.
    LoadedBillNo = gldjh->text();
    LoadedBillDate = dateText();
    m_loading = false;
    exec();
    return m_saved;
}

// A date that ConfirmDocumentDate turns down is put back together with the loaded number.
void HeaderChanger::dateCgChange()
{
    const QString d = dateText();
    if (d == LoadedBillDate) {
        gldjh->setText(LoadedBillNo);
        return;
    }
    if (!ConfirmDocumentDate(dateCg->date())) {
        // setDate emits dateChanged at once; the flag stops this method from being entered again
        // from inside itself.
        m_loading = true;
        dateCg->setDate(QDate::fromString(LoadedBillDate, QStringLiteral("yyyy-MM-dd")));
        gldjh->setText(LoadedBillNo);
        m_loading = false;
        return;
    }
    gldjh->setText(documents::numberForDate(MainDb(), *m_context.kind, d));
}

// An empty number from save() leaves the dialog open with the operator's entries. Otherwise
// m_saved must be set before accept(), because change() returns it as soon as exec() ends.
void HeaderChanger::btnSaveClick()
{
    if (comUser->currentIndex() < 0) {
        Messages::error(QStringLiteral("请选择经办人！"));
        return;
    }
    const QString number = save();
    if (number.isEmpty())
        return;
    gldjh->setText(number);
    m_saved = number;
    accept();
}
