// System settings window.
#include "shell/TF_Xtcs.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"
#include "platform/Messages.h"
#include "platform/SystemShell.h"
#include "platform/WindowRegistry.h"
#include "shell/HelpPage.h"
#include "shell/OperatorAdmin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// What the password field shows for a stored password that has not been retyped.
const QString kMask = QStringLiteral("********");

// A number box takes a sign and one digit more than its range: a count typed too large or
// below zero shows as typed and the save puts it into the range, where a box bounded to the
// range would drop the key without a word.
double entryBound(const settings::Field &f)
{
    // Counts the digits before the decimal point of the largest allowed value. A maximum of 100 is
    // divided twice, giving 3 digits; with two decimals the bound is then 10000 - 0.01 = 9999.99,
    // one digit more than the range.
    int digits = 1;
    for (double m = std::abs(f.maximum); m >= 10; m /= 10)
        ++digits;
    return std::pow(10.0, digits + 1) - std::pow(10.0, -f.decimals);
}

// The merchant data sheet that a shop fills in to apply for the barcode payment.
void openMerchantSheet()
{
    const QString sheet = AppHome::path(QStringLiteral("模板文件/微信支付商户资料表.xlsx"));
    if (!QFileInfo::exists(sheet)) {
        Messages::info(QStringLiteral("找不到文件：") + QDir::toNativeSeparators(sheet));
        return;
    }
    if (!SystemShell::open(sheet))
        Messages::info(QStringLiteral("没有可以打开此文件的程序：") + QDir::toNativeSeparators(sheet));
}

// Makes the one input widget that fits the field's kind. loadValues and collect cast the widget
// back by the same kind without a check, so a kind changed here must be changed in both of them as
// well.
QWidget *makeControl(const settings::Field &f, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (f.kind) {
    case settings::Kind::Check:
        w = new QCheckBox(f.caption, parent);
        break;
    case settings::Kind::List: {
        auto *c = new QComboBox(parent);
        c->addItems(f.items);
        w = c;
        break;
    }
    case settings::Kind::Number: {
        auto *n = new QDoubleSpinBox(parent);
        // The decimals must be set before the range, because the spin box rounds its limits to the
        // decimals it has at that moment. With four decimals set afterwards, 9999.9999 would
        // already have become 10000.
        n->setDecimals(f.decimals);
        n->setRange(-entryBound(f), entryBound(f));
        w = n;
        break;
    }
    case settings::Kind::Text: {
        auto *e = new QLineEdit(parent);
        // A maxLength of 0 or less leaves the line edit's own default limit in place.
        if (f.maxLength > 0)
            e->setMaxLength(f.maxLength);
        w = e;
        break;
    }
    }
    // The column name doubles as the object name, so a control can be found by the setting it
    // edits.
    w->setObjectName(f.column);
    return w;
}

// A tab's page that scrolls when the screen is small.
QWidget *scrolled(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the content, which is why the pages can be created
    // without a parent.
    area->setWidget(content);
    return area;
}

} // namespace

// Builds the window from the table of fields: each field gets a control, kept in m_controls under
// its column name, and is then placed by its group, tab and kind. No values are read here;
// FormActivate does that through loadValues.
TF_Xtcs::TF_Xtcs(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("系统设置"));
    tabs = new QTabWidget(this);
    QHash<int, QWidget *> pages;
    QHash<int, QGridLayout *> checks;
    QHash<int, QFormLayout *> forms;
    for (int tab : {settings::Company, settings::System, settings::Pos}) {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        forms[tab] = new QFormLayout;
        checks[tab] = new QGridLayout;
        v->addLayout(forms[tab]);
        v->addLayout(checks[tab]);
        pages[tab] = page;
    }
    // The point-of-sale page's groups, two to a row: drawer and scale, payment and mail.
    groupDrawer = new QGroupBox(QStringLiteral("钱箱参数"), pages[settings::Pos]);
    groupScale = new QGroupBox(QStringLiteral("条码秤参数"), pages[settings::Pos]);
    groupPayment = new QGroupBox(QStringLiteral("微信支付宝参数"), pages[settings::Pos]);
    groupMail = new QGroupBox(QStringLiteral("邮件自动发送    只有系统管理员可以使用"), pages[settings::Pos]);
    // The forms are keyed by the box titles, so a field's group must match the title text exactly.
    // A field whose group matches none falls through to the mail form or to its tab's own form.
    QHash<QString, QFormLayout *> groupForms;
    for (QGroupBox *box : {groupDrawer, groupScale, groupPayment})
        groupForms.insert(box->title(), new QFormLayout(box));
    auto *mailForm = new QFormLayout(groupMail);
    auto *posGroups = new QGridLayout;
    posGroups->addWidget(groupDrawer, 0, 0);
    posGroups->addWidget(groupScale, 0, 1);
    posGroups->addWidget(groupPayment, 1, 0, Qt::AlignTop);
    posGroups->addWidget(groupMail, 1, 1);
    static_cast<QVBoxLayout *>(pages[settings::Pos]->layout())->addLayout(posGroups);
    static_cast<QVBoxLayout *>(pages[settings::Pos]->layout())->addStretch();
    groupForms[groupPayment->title()]->addRow(
        new QLabel(QStringLiteral("微信支付宝参数只有系统管理员可以使用"), groupPayment));
    btnSmtp = new QPushButton(QStringLiteral("..."), groupMail);
    btnSmtp->setFixedWidth(30);
    auto *presets = new QMenu(btnSmtp);
    btnSmtp->setMenu(presets);

    QHash<int, int> checkCount;
    QStringList switches;
    // Collects the check boxes that govern another field, so that the loop below can keep them out
    // of the grid of ordinary check boxes.
    for (const settings::Field &f : settings::Fields())
        if (!f.onlyWhile.isEmpty())
            switches << f.onlyWhile;
    // Text before and after a switched number, where its caption alone does not say it.
    const QHash<QString, QPair<QString, QString>> notes{
        {QStringLiteral("cs_zdzk"), {QStringLiteral("最低销售折扣："), QStringLiteral("1为不打折,0.8为打8折")}},
        {QStringLiteral("cs_tax"), {QStringLiteral("默认税率："), QStringLiteral("%")}}};
    for (const settings::Field &f : settings::Fields()) {
        // Mail fields have no page of their own; they live in a group box on the point-of-sale
        // page, and pages holds no entry for that tab.
        QWidget *parentPage = f.tab == settings::Mail ? static_cast<QWidget *>(groupMail) : pages[f.tab];
        QWidget *w = makeControl(f, parentPage);
        m_controls.insert(f.column, w);
        if (QFormLayout *form = groupForms.value(f.group)) {
            QWidget *box = form->parentWidget();
            if (f.kind == settings::Kind::Check) {
                form->addRow(w);
            } else if (f.column == QLatin1String("cs_cs004")) {
                auto *row = new QWidget(box);
                auto *h = new QHBoxLayout(row);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(w);
                h->addWidget(new QLabel(QStringLiteral("双行数字选择：9600"), row));
                h->addStretch();
                form->addRow(f.caption, row);
            } else {
                form->addRow(f.caption, w);
            }
            continue;
        }
        if (f.tab == settings::Mail) {
            if (f.kind == settings::Kind::Check) {
                mailForm->addRow(f.column == QLatin1String("e_fj1") ? QStringLiteral(
                                     "自动发送数据方式：每天第一次登录系统后发送前一天的数据到指定的邮箱。")
                                                                    : QString(),
                                 w);
            } else if (f.column == QLatin1String("e_smtp")) {
                // The host box and its preset button share one row widget. That whole widget is
                // recorded in m_rows, so showMailType hides the button together with the box.
                auto *row = new QWidget(groupMail);
                auto *h = new QHBoxLayout(row);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(w, 1);
                h->addWidget(btnSmtp);
                mailForm->addRow(f.caption, row);
                m_rows.insert(f.column, row);
            } else {
                mailForm->addRow(f.caption, w);
                m_rows.insert(f.column, w);
            }
            continue;
        }
        if (f.kind == settings::Kind::Check && switches.contains(f.column))
            continue; // shown beside the number it switches
        if (f.kind == settings::Kind::Check) {
            // Three check boxes to a row, counted separately for each tab: the fourth has n = 3
            // and lands in row 1, column 0.
            const int n = checkCount[f.tab]++;
            checks[f.tab]->addWidget(w, n / 3, n % 3);
        } else if (!f.onlyWhile.isEmpty()) {
            // "[x] 合计金额保留 [2] 位小数，单价位数不变": the switch, then the number it governs.
            auto *row = new QWidget(parentPage);
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            // The switch must already be in m_controls, so its field has to come before the number
            // it governs in settings::Fields().
            h->addWidget(m_controls.value(f.onlyWhile));
            const auto note = notes.value(f.column);
            if (!note.first.isEmpty())
                h->addWidget(new QLabel(note.first, row));
            h->addWidget(w);
            // The text after the number is the note if there is one, otherwise the caption. For
            // cs_tax the row reads switch, "默认税率：", number, "%".
            h->addWidget(new QLabel(note.second.isEmpty() ? f.caption : note.second, row));
            h->addStretch();
            forms[f.tab]->addRow(row);
        } else {
            forms[f.tab]->addRow(f.caption, w);
        }
    }
    for (const auto &[caption, setting, host] : {std::tuple{"163邮箱SMTP(&X)", "smtp/163", "smtp.163.com"},
                                                 std::tuple{"QQ邮箱SMTP(&Y)", "smtp/qq", "smtp.qq.com"},
                                                 std::tuple{"新浪邮箱SMTP(&Z)", "smtp/sina", "smtp.sina.com"}}) {
        const QString key = QString::fromLatin1(setting);
        const QString preset = QString::fromLatin1(host);
        // The host is looked up when the menu entry is chosen, not when the menu is built; the
        // address in the table is only the default for a setting that is absent.
        presets->addAction(QString::fromUtf8(caption), this, [this, key, preset] {
            static_cast<QLineEdit *>(m_controls[QStringLiteral("e_smtp")])
                ->setText(AppSettings::value(key, preset).toString());
        });
    }
    auto *howTo = new QLabel(QStringLiteral("<a href=\"readme3.htm\">如何申请邮箱授权密码</a>"), groupMail);
    howTo->setObjectName(QStringLiteral("linkHowTo"));
    connect(howTo, &QLabel::linkActivated, this, [this] { ShowHelpPage(QStringLiteral("readme3.htm"), this); });
    mailForm->addRow(QString(), howTo);
    linkMerchantSheet = new QLabel(QStringLiteral("<a href=\"#\">“微信支付商户资料表”</a>"), groupPayment);
    connect(linkMerchantSheet, &QLabel::linkActivated, this, [] { openMerchantSheet(); });
    groupForms[groupPayment->title()]->addRow(QString(), linkMerchantSheet);

    for (const QString &column : settings::secretColumns()) {
        auto *secret = static_cast<QLineEdit *>(m_controls[column]);
        secret->setEchoMode(QLineEdit::Password);
        // textEdited reports typing by the user but not setText, so putting the mask into the box
        // does not mark the secret as retyped. Each column is noted once, however many keys are
        // pressed.
        connect(secret, &QLineEdit::textEdited, this, [this, column] {
            if (!m_retyped.contains(column))
                m_retyped << column;
        });
    }
    // Connected after the loop, when the controls and rows that showMailType uses all exist.
    connect(static_cast<QComboBox *>(m_controls[QStringLiteral("e_lx")]), &QComboBox::currentIndexChanged, this,
            [this] { showMailType(); });

    tabs->addTab(scrolled(pages[settings::Company], tabs), QStringLiteral("公司信息"));
    tabs->addTab(scrolled(pages[settings::System], tabs), QStringLiteral("系统参数"));
    tabs->addTab(scrolled(pages[settings::Pos], tabs), QStringLiteral("POS参数"));

    btnDefault = makeButton(QStringLiteral("恢复默认系统设置"), [this] { btnDefaultClick(); });
    btnTestMail = makeButton(QStringLiteral("发送测试邮件(仅测试,不含附件)"), [this] { btnTestMailClick(); });
    btnTestMail->setObjectName(QStringLiteral("btnTestMail"));
    btnOK = makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addWidget(btnTestMail);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] {
        if (saveValues())
            accept();
    });
    resize(1000, 680);
}

void TF_Xtcs::FormActivate()
{
    applyFontSize();
    // Both groups hold what only an administrator may set: the mail account and the
    // merchant account of the barcode payment. Hidden, their values pass through a save.
    groupMail->setVisible(CurRoleSn == admin::kAdministrator);
    // Hiding a group does not take its controls out of m_controls: loadValues still fills them and
    // collect still reads them.
    groupPayment->setVisible(CurRoleSn == admin::kAdministrator);
    tabs->setCurrentIndex(0);
    loadValues();
}

// Copies the stored settings into the controls and resets what the window remembers about them:
// the retyped secrets and the two stock switches. It runs when the window is activated and again
// after the defaults are restored, so nothing from before the reset may linger.
void TF_Xtcs::loadValues()
{
    m_loaded = settings::load(MainDb());
    for (const settings::Field &f : settings::Fields()) {
        QWidget *w = m_controls.value(f.column);
        const QVariant v = m_loaded.value(f.column);
        switch (f.kind) {
        case settings::Kind::Check:
            static_cast<QCheckBox *>(w)->setChecked(v.toBool());
            break;
        case settings::Kind::List:
            // A stored index outside the list is pulled to the nearest entry: with three items, 7
            // selects index 2 and -1 selects index 0.
            static_cast<QComboBox *>(w)->setCurrentIndex(
                qBound(0, v.toInt(), static_cast<QComboBox *>(w)->count() - 1));
            break;
        case settings::Kind::Number:
            static_cast<QDoubleSpinBox *>(w)->setValue(v.toDouble());
            break;
        case settings::Kind::Text:
            static_cast<QLineEdit *>(w)->setText(v.toString());
            break;
        }
    }
    // A stored secret is never shown: a mask stands for it until it is retyped.
    for (const QString &column : settings::secretColumns())
        static_cast<QLineEdit *>(m_controls[column])
            ->setText(m_loaded.value(column).toString().isEmpty() ? QString() : kMask);
    // Forgets earlier typing, since the boxes now show the mask or nothing. A column left in the
    // list would make collect take the mask for a new password.
    m_retyped.clear();
    // The stored state of both switches is kept so that saveValues can tell a switch being turned
    // on or off from one that was already so.
    m_receiptOnAtOpen = m_loaded.value(QStringLiteral("cs_sprk")).toBool();
    m_issueOnAtOpen = m_loaded.value(QStringLiteral("cs_spck")).toBool();
    // Called directly because the combo box sends no signal when its index stays the same, and the
    // rows must match the type in that case too.
    showMailType();
}

// Tests the mail settings as they stand in the window, without saving them. collect supplies the
// stored password where the box still shows the mask, so the test works without retyping it.
void TF_Xtcs::btnTestMailClick()
{
    const settings::Values v = collect();
    const int kind = v.value(QStringLiteral("e_lx")).toInt();
    // With the first entry of the mail type list, index 0, there is nothing to test and the click
    // ends without a message.
    if (kind == 0)
        return;
    if (const QString refusal = settings::checkMail(v); !refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // The mail sender lives with the statistics; the registry hands it out by name.
    EditFlag.clear();
    // EditFlag is cleared first, so an "ok" left by an earlier action cannot pass for success. If
    // the registry returns no sender, the flag stays empty and the failure message appears.
    if (QWidget *sender = WindowRegistry::instance(QStringLiteral("SendMail"), this)) {
        bool sent = false;
        // The method is found by name at run time, so its name and the order and types of its
        // arguments must match the sender's; a mismatch is not caught when compiling.
        QMetaObject::invokeMethod(sender, "testmail", Q_RETURN_ARG(bool, sent),
                                  Q_ARG(QString, v.value(QStringLiteral("e_email")).toString()),
                                  Q_ARG(QString, v.value(QStringLiteral("e_smtp")).toString()),
                                  Q_ARG(QString, v.value(QStringLiteral("e_sqpwd")).toString()), Q_ARG(int, kind));
    }
    Messages::info(EditFlag == QLatin1String("ok") ? QStringLiteral("邮件发送成功！") : QStringLiteral("邮件发送失败！"));
    EditFlag.clear();
}

void TF_Xtcs::showMailType()
{
    // The public mailbox needs no host or password of the shop's own.
    const bool own = static_cast<QComboBox *>(m_controls[QStringLiteral("e_lx")])->currentIndex() != 2;
    for (const char *c : {"e_smtp", "e_sqpwd"}) {
        // m_rows holds the widget that was really added to the form: the box itself for e_sqpwd,
        // but the container with the preset button for e_smtp. labelForField finds the caption
        // only through that same widget.
        QWidget *row = m_rows.value(QString::fromLatin1(c));
        row->setVisible(own);
        if (auto *form = qobject_cast<QFormLayout *>(groupMail->layout()))
            if (QWidget *label = form->labelForField(row))
                label->setVisible(own);
    }
}

// Returns the settings as the window now stands, for the save and for the test mail. The result
// replaces the mask of an untouched secret with the stored value, so callers never have to deal
// with it.
settings::Values TF_Xtcs::collect() const
{
    // Starting from the loaded values lets a column without a control pass through unchanged.
    settings::Values v = m_loaded;
    for (const settings::Field &f : settings::Fields()) {
        QWidget *w = m_controls.value(f.column);
        switch (f.kind) {
        case settings::Kind::Check:
            v.insert(f.column, static_cast<QCheckBox *>(w)->isChecked());
            break;
        case settings::Kind::List:
            v.insert(f.column, static_cast<QComboBox *>(w)->currentIndex());
            break;
        case settings::Kind::Number:
            v.insert(f.column, static_cast<QDoubleSpinBox *>(w)->value());
            break;
        case settings::Kind::Text:
            v.insert(f.column, static_cast<QLineEdit *>(w)->text());
            break;
        }
    }
    // The loop above has just put the text of every box into v, the mask included. This step must
    // follow it, or eight asterisks would be saved as the password.
    for (const QString &column : settings::secretColumns())
        if (!m_retyped.contains(column))
            v.insert(column, m_loaded.value(column));
    return v;
}

// Checks, asks and writes, in that order; true means that everything was written. Each refusal
// returns false before the transaction is opened, so the database is unchanged and the window
// keeps what was typed.
bool TF_Xtcs::saveValues()
{
    settings::Values v = collect();
    if (const QString refusal = settings::checkBeforeSave(v); !refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    auto *receipt = static_cast<QCheckBox *>(m_controls[QStringLiteral("cs_sprk")]);
    auto *issue = static_cast<QCheckBox *>(m_controls[QStringLiteral("cs_spck")]);
    // The question comes only when the switch goes from off to on; one that was already on at
    // loading is saved without asking. A refusal unticks the box and stops the save, so the user
    // sees the change and must confirm again.
    if (receipt->isChecked() && !m_receiptOnAtOpen
        && !Messages::ask(QStringLiteral(
            "正常情况不需要【启用商品入库功能】，只有在仓库独立管理时才可以考虑启用本功能。\r\n\r\n启用商品入库功能后，"
            "采购进货不会改变库存数量，必须经过【商品入库】操作才会改变库存数量。\r\n\r\n不了解本功能工作过程的用户【不"
            "要启用商品入库功能】，以免增加您的工作量。\r\n\r\n确认启用商品入库功能吗？"))) {
        receipt->setChecked(false);
        return false;
    }
    if (issue->isChecked() && !m_issueOnAtOpen
        && !Messages::ask(QStringLiteral(
            "正常情况不需要【启用商品出库功能】，只有在仓库独立管理时才可以考虑启用本功能。\r\n\r\n启用商品出库功能后，"
            "商品销售不会改变库存数量，必须经过【商品出库】操作才会改变库存数量。\r\n\r\n不了解本功能工作过程的用户【不"
            "要启用商品出库功能】，以免增加您的工作量。\r\n\r\n确认启用商品出库功能吗？"))) {
        issue->setChecked(false);
        return false;
    }
    Database &db = MainDb();
    bool completeReceipts = false, completeIssues = false;
    // Unfinished receipt lines matter only when the function will be off after the save. If it was
    // on at loading, the user is switching it off and one such line refuses the save. If it was
    // already off, the lines are marked done with this save instead.
    if (!receipt->isChecked()) {
        if (const auto line = settings::pendingReceiptLine(db)) {
            if (m_receiptOnAtOpen) {
                Messages::info(settings::receiptRefusal(*line));
                return false;
            }
            completeReceipts = true;
        }
    }
    // The same rule for issues, judged by its own switch, so one save may complete the lines of
    // either kind or of both.
    if (!issue->isChecked()) {
        if (const auto line = settings::pendingIssueLine(db)) {
            if (m_issueOnAtOpen) {
                Messages::info(settings::issueRefusal(*line));
                return false;
            }
            // Only noted here: the mail check below can still refuse the save, and no line may be
            // changed before that.
            completeIssues = true;
        }
    }
    if (const QString refusal = settings::checkMail(v); !refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    // Reads the controls once more, after the last question and check, so that what is written is
    // what the window shows now.
    v = collect();
    // All or nothing: the lines marked done and the four rows.
    Transaction tx(db);
    if (completeReceipts)
        settings::completeReceiptLines(db);
    if (completeIssues)
        settings::completeIssueLines(db);
    // m_retyped goes along so that save can tell newly typed secrets from those that collect
    // carried over. The commit comes last, after the stock lines and the settings are both
    // written.
    settings::save(db, v, m_retyped);
    tx.commit();
    return true;
}

void TF_Xtcs::btnOKClick()
{
    if (!saveValues())
        return;
    // Reached only after a successful save, so the parameters are loaded again from what was just
    // written. A refused save has already returned and left the window open.
    LoadSystemParams();
    accept();
}

// Restores the defaults directly in the database, not just in the controls, so cancelling the
// window afterwards does not undo it. Anything typed but not saved is lost when loadValues refills
// the window.
void TF_Xtcs::btnDefaultClick()
{
    Database &db = MainDb();
    // An unfinished receipt or issue line refuses the reset outright, whatever the state of the
    // switches; unlike saveValues, this path does not complete lines.
    if (const auto line = settings::pendingReceiptLine(db)) {
        Messages::info(settings::receiptRefusal(*line));
        return;
    }
    if (const auto line = settings::pendingIssueLine(db)) {
        Messages::info(settings::issueRefusal(*line));
        return;
    }
    if (!Messages::ask(QStringLiteral("您的操作要恢复系统默认设置，确认吗？")))
        return;
    settings::resetDefaults(db);
    // The window must be refilled after the reset: otherwise the controls would still hold the old
    // settings and a later save would write them back.
    loadValues();
    tabs->setCurrentIndex(1);
    LoadSystemParams();
    Messages::info(QStringLiteral("默认系统设置已恢复！"));
}
