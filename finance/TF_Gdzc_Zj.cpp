// The fixed-asset entry dialog.
#include "finance/TF_Gdzc_Zj.h"

#include "frame/Combos.h"
#include "frame/NumberEdit.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "finance/FixedAssets.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Enters one asset row: without a row given it adds, with one it changes that row. The constructor
// builds the fields and ends with FormActivate, which fills them and therefore needs them all to
// exist. Leaving the number field runs numberLeft, which looks the number up and overwrites the
// other fields when it is known. btnOKClick gathers the fields, has them checked, writes them and
// closes with Accepted; only then does savedId name a saved row for the caller.
TF_Gdzc_Zj::TF_Gdzc_Zj(const std::optional<Row> &current, QWidget *parent) : QDialog(parent), m_current(current)
{
    setWindowTitle(QStringLiteral("资产信息"));
    const auto edit = [this](int length) {
        auto *e = new QLineEdit(this);
        ListKit::refuseTypedCharacters(e);
        ListKit::limitTyping(e, length);
        return e;
    };
    tbh = edit(32);
    tmc = edit(32);
    tlx = edit(32);
    tdw = edit(32);
    tbm = edit(32);
    tggxh = edit(32);
    tzjys = edit(4);
    tnbfl = edit(32);
    tghs = edit(32);
    tnote = edit(100);
    dateCg = new QDateEdit(this);
    dateCg->setCalendarPopup(true);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tje = new CurrencyEdit(this);
    comUser = new QComboBox(this);
    btnOK = new QPushButton(QStringLiteral("增加(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    // A focused push button with autoDefault takes Enter as a click. Without it Enter reaches
    // keyPressEvent and moves the focus on.
    for (QPushButton *b : {btnOK, btnExit})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout;
    const QVector<QPair<QString, QWidget *>> fields{
        {QStringLiteral("资产编号："), tbh},  {QStringLiteral("资产名称："), tmc},   {QStringLiteral("发生日期："), dateCg},
        {QStringLiteral("金额："), tje},       {QStringLiteral("资产类别："), tlx},   {QStringLiteral("单位："), tdw},
        {QStringLiteral("使用部门："), tbm},   {QStringLiteral("规格型号："), tggxh}, {QStringLiteral("折旧月数："), tzjys},
        {QStringLiteral("内部分类："), tnbfl}, {QStringLiteral("供应商："), tghs},    {QStringLiteral("经办人："), comUser}};
    // Two fields share a row, each a label and an input. Entry 5, the unit, goes to row 5 / 2 = 2,
    // with its label in column 2 and its input in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(new QLabel(fields.at(i).first, this), i / 2, (i % 2) * 2, Qt::AlignRight);
        grid->addWidget(fields.at(i).second, i / 2, (i % 2) * 2 + 1);
    }
    // First row below the pairs, rounded up so that an odd last field keeps its row: 12 fields
    // give 13 / 2 = 6, after rows 0 to 5.
    const int last = int(fields.size() + 1) / 2;
    grid->addWidget(new QLabel(QStringLiteral("附加说明："), this), last, 0, Qt::AlignRight);
    grid->addWidget(tnote, last, 1, 1, 3);
    auto *hints = new QVBoxLayout;
    for (const QString &h : {QStringLiteral("正数代表资产增加"), QStringLiteral("负数代表资产减少")}) {
        auto *l = new QLabel(h, this);
        l->setStyleSheet(QStringLiteral("color: red"));
        hints->addWidget(l);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addLayout(hints);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);

    // Losing the focus is an event of the line edit, not of the dialog, so it has to be caught by
    // a filter.
    tbh->installEventFilter(this);
    // Enter leaves the number too, whether or not the focus has yet moved on
    connect(tbh, &QLineEdit::returnPressed, this, &TF_Gdzc_Zj::numberLeft);
    connect(btnOK, &QPushButton::clicked, this, &TF_Gdzc_Zj::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    FormActivate();
}

void TF_Gdzc_Zj::FormActivate()
{
    // A size of 0 or less keeps the font the dialog already has.
    if (UiFontSize > 0) {
        QFont f = font();
        f.setPointSize(UiFontSize);
        setFont(f);
    }
    SetEditMoneyFormat(tje);
    tje->setMaxLength(10);
    // Offers users whose u_jy is 0 or null and whose name is not blank. The empty last argument
    // adds no entry for all, unlike the account combos of the journal window.
    FillCxComboWithCodesWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                              QStringLiteral("id"), QStringLiteral("where coalesce(u_jy, 0) = 0 and coalesce(u_name, '') <> ''"),
                              {}, QString());
    if (!m_current) {
        dateCg->setDate(Clock::today());
        // The first user is preselected; an empty list needs -1, as there is no item 0.
        comUser->setCurrentIndex(comUser->count() ? 0 : -1);
        tje->setValue(0);
    } else {
        const Row &r = *m_current;
        const QVector<QPair<QLineEdit *, const char *>> texts{
            {tbh, "zc_bh"},   {tmc, "zc_mc"},     {tlx, "zc_lx"},     {tdw, "zc_dw"},   {tbm, "zc_bm"},
            {tggxh, "zc_ggxh"}, {tzjys, "zc_zjys"}, {tnbfl, "zc_nbfl"}, {tghs, "zc_ghs"}, {tnote, "zc_note"}};
        for (const auto &[e, column] : texts)
            e->setText(r.text(QLatin1String(column)));
        // The first ten characters hold the yyyy-MM-dd part, so a time behind it does not disturb
        // the parsing.
        dateCg->setDate(QDate::fromString(r.text(QStringLiteral("zc_rq")).left(10), QStringLiteral("yyyy-MM-dd")));
        tje->setValue(r.num(QStringLiteral("zc_je")));
        // findText gives -1 for a name that is not in the list, and the combo then shows no
        // selection.
        comUser->setCurrentIndex(comUser->findText(r.text(QStringLiteral("u_name"))));
    }
    tbh->setFocus();
}

bool TF_Gdzc_Zj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tbh && event->type() == QEvent::FocusOut)
        numberLeft();
    // The event is passed on, not swallowed, so the line edit still does its own work on losing
    // the focus.
    return QDialog::eventFilter(watched, event);
}

// Enter can lead here twice, first by returnPressed and then by the focus loss that keyPressEvent
// causes. The second run looks up the same number and sets the same values again. An unknown
// number returns early and leaves what was typed.
void TF_Gdzc_Zj::numberLeft()
{
    const auto known = finance::assetByNumber(MainDb(), tbh->text());
    if (!known)
        return;
    tmc->setText(known->name);
    tlx->setText(known->category);
    dateCg->setDate(QDate::fromString(known->date.left(10), QStringLiteral("yyyy-MM-dd")));
    tdw->setText(known->unit);
    tbm->setText(known->department);
    tggxh->setText(known->model);
    tzjys->setText(known->months);
    tnbfl->setText(known->classification);
    tghs->setText(known->supplier);
    comUser->setCurrentIndex(comUser->findText(known->handler));
    tnote->setText(known->note);
    // The amount is not taken over from the known asset, as it belongs to the single addition or
    // reduction being entered.
    tje->setValue(0);
}

void TF_Gdzc_Zj::keyPressEvent(QKeyEvent *event)
{
    // Handled here before QDialog sees them: Enter steps through the fields like Tab, and F5 takes
    // the same path as the OK button, including its checks.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_F5:
        btnOKClick();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TF_Gdzc_Zj::btnOKClick()
{
    finance::AssetEntry e;
    e.number = tbh->text();
    e.name = tmc->text();
    e.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    e.category = tlx->text();
    e.unit = tdw->text();
    e.department = tbm->text();
    e.model = tggxh->text();
    e.months = tzjys->text();
    e.classification = tnbfl->text();
    e.supplier = tghs->text();
    e.note = tnote->text();
    e.handler = comUser->currentText();
    e.amount = tje->value();
    // An empty text means the entry is accepted. Otherwise the reason is shown and the dialog
    // stays open with nothing written.
    if (const QString refusal = finance::assetRefusal(e); !refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    try {
        if (m_current) {
            // Set before the write, but of no effect if that fails: the dialog is then not
            // accepted, and openEntry reads savedId only after Accepted.
            m_savedId = m_current->integer(QStringLiteral("id"));
            finance::changeAsset(MainDb(), m_savedId, e);
        } else {
            m_savedId = finance::addAsset(MainDb(), e, CurAdminName);
        }
    } catch (const DatabaseError &err) {
        Messages::error(DatabaseErrorText(err));
        // Returning without accept keeps the dialog and its input, so the operator can correct it
        // and try again.
        return;
    }
    accept();
}
