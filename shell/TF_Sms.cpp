// The member SMS window.
#include "shell/TF_Sms.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TF_Sms_Send.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "shell/SmsData.h"
#include "shell/TF_Sms_Cs.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sends one text to a batch of members and lists the messages already sent. FormActivate() obtains
// a batch number, and m_number then ties together the members added from the picker, a change of
// date, the sending and the discarding. The smsdata functions supply the SQL and do the database
// work; the results reach the grids through three queries, which are read again after a change.
// F2, F5 and Esc act on the picker while it is open, otherwise on the shown tab or the window.
// Closing goes through reject(), which first asks about a batch that still has rows.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Counts the visible rows, so a filtered list shows the number that passed the filter.
QString countText(const ListGrid &g) { return QStringLiteral("记录数：") + QString::number(g.visibleRowCount()); }

} // namespace

TF_Sms::TF_Sms(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Sms"));
    setWindowTitle(QStringLiteral("发送短信"));
    auto connection = [] { return &MainDb(); };
    // One query for each list: the batch being put together, the members to pick from, and the
    // messages sent.
    m_batch = new SharedQuery(QStringLiteral("Q_SmsBatch"), connection, {}, this);
    m_pick = new SharedQuery(QStringLiteral("Q_SmsPick"), connection, {}, this);
    m_sent = new SharedQuery(QStringLiteral("Q_SmsSent"), connection, {}, this);

    cxTab = new QTabWidget(this);
    cxTab1 = new QWidget(cxTab);
    cxTab2 = new QWidget(cxTab);
    cxTab->addTab(cxTab1, QStringLiteral("发送短信"));
    cxTab->addTab(cxTab2, QStringLiteral("已发短信"));

    // ---- first tab
    jsn = new QLineEdit(cxTab1);
    jsn->setObjectName(QStringLiteral("jsn"));
    jsn->setReadOnly(true);
    jsn->setFocusPolicy(Qt::NoFocus);
    dateCg = new QDateEdit(cxTab1);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setCalendarPopup(true);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    gridBatch = new ListGrid(m_batch, cxTab1);
    gridBatch->setColumns({{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                           {QStringLiteral("hy_sn"), QStringLiteral("会员编号")},
                           {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                           {QStringLiteral("hy_mobile"), QStringLiteral("会员手机")},
                           {QStringLiteral("hy_sr"), QStringLiteral("会员生日")},
                           {QStringLiteral("hy_address"), QStringLiteral("地址")}});
    gridBatch->setFooter(QStringLiteral("gl_djh"), countText);
    gridBatch->view()->setColumnWidth(0, 130);
    btnDel = button(QStringLiteral("删除"), "btnDel", cxTab1);
    btnAddOld = button(QStringLiteral("添加会员(F2)"), "btnAddOld", cxTab1);
    tnote = new QPlainTextEdit(cxTab1);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaximumHeight(90);
    connect(tnote, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = tnote->toPlainText();
        // Cuts the text to 200 UTF-16 units, so a paste of 250 keeps the first 200. setPlainText()
        // fires this handler again, but the length is then 200 and it stops.
        if (text.size() > 200) {
            tnote->setPlainText(text.left(200));
            // Replacing the text puts the cursor at the start, so it is moved back to the end for
            // further typing.
            tnote->moveCursor(QTextCursor::End);
        }
    });
    auto *help = new QLabel(QStringLiteral("{hyname}代表会员姓名  {hybh}会员卡号  {hysr}会员生日\n"
                                           "{czkje}储值卡余额  {zjf}总积分"),
                            cxTab1);
    help->setStyleSheet(QStringLiteral("color: #1f4e9a;"));
    btnOK = button(QStringLiteral("发送(F5)"), "btnOK", cxTab1);
    btnExit = button(QStringLiteral("退出(Esc)"), "btnExit", cxTab1);
    progress = new QProgressBar(cxTab1);
    progress->setObjectName(QStringLiteral("progress"));
    // The bar fills in the value and the maximum itself: 3 of 12 members reads "正在发送 3 / 12".
    progress->setFormat(QStringLiteral("正在发送 %v / %m"));
    progress->hide();

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("短信单号："), cxTab1));
    head->addWidget(jsn);
    head->addSpacing(16);
    head->addWidget(new QLabel(QStringLiteral("发送日期："), cxTab1));
    head->addWidget(dateCg);
    head->addStretch();
    head->addWidget(btnDel);
    head->addWidget(btnAddOld);
    auto *foot = new QHBoxLayout;
    foot->addWidget(progress, 1);
    foot->addStretch();
    foot->addWidget(btnOK);
    foot->addWidget(btnExit);
    auto *tab1 = new QVBoxLayout(cxTab1);
    tab1->addLayout(head);
    tab1->addWidget(gridBatch, 1);
    tab1->addWidget(new QLabel(QStringLiteral("短信内容："), cxTab1));
    tab1->addWidget(tnote);
    tab1->addWidget(help);
    tab1->addLayout(foot);

    // ---- the picker, a panel over the first tab
    panelPick = new QFrame(cxTab1);
    panelPick->setObjectName(QStringLiteral("panelPick"));
    panelPick->setFrameShape(QFrame::StyledPanel);
    // The picker covers other widgets and is in no layout, so it needs its own background, and
    // showPicker() sets its place.
    panelPick->setAutoFillBackground(true);
    tfind = new QLineEdit(panelPick);
    tfind->setObjectName(QStringLiteral("tfind"));
    tfind->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    gridPick = new ListGrid(m_pick, panelPick);
    gridPick->setColumns({{QStringLiteral("hy_sn"), QStringLiteral("会员编号")},
                          {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                          {QStringLiteral("hy_mobile"), QStringLiteral("手机")},
                          {QStringLiteral("hy_sr"), QStringLiteral("生日")},
                          {QStringLiteral("hy_address"), QStringLiteral("地址")}});
    // btnGhsOKClick() adds all selected rows in one go.
    gridPick->setMultiSelect(true);
    btnGhsOK = button(QStringLiteral("确定(F5)"), "btnGhsOK", panelPick);
    btnGhsExit = button(QStringLiteral("退出(Esc)"), "btnGhsExit", panelPick);
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("查找会员(F2)："), panelPick));
    findRow->addWidget(tfind, 1);
    auto *pickFoot = new QHBoxLayout;
    pickFoot->addWidget(new QLabel(QStringLiteral("按住[Shift]键可以多选"), panelPick));
    pickFoot->addStretch();
    pickFoot->addWidget(btnGhsOK);
    pickFoot->addWidget(btnGhsExit);
    auto *pickLay = new QVBoxLayout(panelPick);
    pickLay->addLayout(findRow);
    pickLay->addWidget(gridPick, 1);
    pickLay->addLayout(pickFoot);
    panelPick->hide();
    // textChanged also fires for clear(), so emptying the box on opening removes the old filter
    // too.
    connect(tfind, &QLineEdit::textChanged, this, [this](const QString &typed) {
        const QString key = typed.trimmed();
        if (key.isEmpty())
            gridPick->clearFilter();
        else
            gridPick->setFilter(ListKit::fieldsContain({QStringLiteral("hy_name"), QStringLiteral("hy_jm"),
                                                        QStringLiteral("hy_sn"), QStringLiteral("hy_mobile"),
                                                        QStringLiteral("hy_address")},
                                                       key));
    });
    // A double click adds the selected rows just as the OK button does.
    connect(gridPick, &ListGrid::rowDoubleClicked, this, &TF_Sms::btnGhsOKClick);

    // ---- second tab
    dateRange = new DateRangeBar(cxTab2);
    tsearch = new QLineEdit(cxTab2);
    tsearch->setObjectName(QStringLiteral("tsearch"));
    ListKit::refuseTypedCharacters(tsearch);
    btnSearch1 = button(QStringLiteral("查询(F2)"), "btnSearch1", cxTab2);
    gridSent = new ListGrid(m_sent, cxTab2);
    gridSent->setColumns({{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                          {QStringLiteral("sms_rq"), QStringLiteral("发信日期")},
                          {QStringLiteral("hy_sn"), QStringLiteral("会员编号")},
                          {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                          {QStringLiteral("hy_mobile"), QStringLiteral("手机")},
                          {QStringLiteral("hy_sr"), QStringLiteral("会员生日")},
                          {QStringLiteral("hy_address"), QStringLiteral("联系地址")},
                          {QStringLiteral("sms_note"), QStringLiteral("短信内容")},
                          {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    gridSent->setFooter(QStringLiteral("gl_djh"), countText);
    // The widths go by column position: 0 is the number, 1 the date and 7 the message text. They
    // must be adjusted when the columns above are reordered.
    for (const auto &[column, width] : {std::pair{0, 130}, std::pair{1, 150}, std::pair{7, 320}})
        gridSent->view()->setColumnWidth(column, width);
    btn_Dele = button(QStringLiteral("删除"), "btn_Dele", cxTab2);
    btn_DeleAll = button(QStringLiteral("删除全部"), "btn_DeleAll", cxTab2);
    btn_Export = button(QStringLiteral("导出"), "btn_Export", cxTab2);
    btn_Date = button(QStringLiteral("短信参数"), "btn_Date", cxTab2);
    btn_Send = button(QStringLiteral("重发短信"), "btn_Send", cxTab2);
    btn_Exit = button(QStringLiteral("退出"), "btn_Exit", cxTab2);
    auto *top2 = new QHBoxLayout;
    top2->addWidget(dateRange);
    top2->addWidget(new QLabel(QStringLiteral("会员姓名/编号/简码/手机/单据号/短信内容："), cxTab2));
    top2->addWidget(tsearch, 1);
    top2->addWidget(btnSearch1);
    auto *foot2 = new QHBoxLayout;
    foot2->addStretch();
    for (QPushButton *b : {btn_Dele, btn_DeleAll, btn_Export, btn_Date, btn_Send, btn_Exit})
        foot2->addWidget(b);
    auto *tab2 = new QVBoxLayout(cxTab2);
    tab2->addLayout(top2);
    tab2->addWidget(gridSent, 1);
    tab2->addLayout(foot2);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(cxTab);

    connect(dateCg, &QDateEdit::dateChanged, this, &TF_Sms::dateCgChange);
    connect(btnDel, &QPushButton::clicked, this, &TF_Sms::btnDelClick);
    connect(btnAddOld, &QPushButton::clicked, this, &TF_Sms::btnAddOldClick);
    connect(btnGhsOK, &QPushButton::clicked, this, &TF_Sms::btnGhsOKClick);
    connect(btnGhsExit, &QPushButton::clicked, this, [this] { showPicker(false); });
    connect(btnOK, &QPushButton::clicked, this, &TF_Sms::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Sms::reject);
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Sms::btnSearch1Click);
    // Choosing a preset range searches at once, with no need to press the button.
    connect(dateRange, &DateRangeBar::presetChosen, this, &TF_Sms::btnSearch1Click);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Sms::btn_DeleClick);
    connect(btn_DeleAll, &QPushButton::clicked, this, &TF_Sms::btn_DeleAllClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Sms::btn_ExportClick);
    connect(btn_Date, &QPushButton::clicked, this, &TF_Sms::btn_DateClick);
    connect(btn_Send, &QPushButton::clicked, this, &TF_Sms::btn_SendClick);
    connect(btn_Exit, &QPushButton::clicked, this, &TF_Sms::reject);
    // Index 1 is the list of sent messages, which is read afresh whenever its tab is entered.
    connect(cxTab, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            btnSearch1Click();
    });
    bindKey(Qt::Key_F2, [this] { onF2(); });
    bindKey(Qt::Key_F5, [this] { onF5(); });
    bindKey(Qt::Key_Escape, [this] { onEsc(); });
    resize(1120, 620);
}

// Starts a fresh batch. It runs on opening and again from sendBatch() after a successful sending,
// so it must reset all that the last batch left behind.
void TF_Sms::FormActivate()
{
    applyFontSize();
    cxTab->setCurrentIndex(0);
    showPicker(false);
    tfind->clear();
    // A starting text only: sendBatch() refuses a message that is still equal to it.
    tnote->setPlainText(smsdata::batchGreeting());
    const QDate today = QDate::currentDate();
    // Setting the date would otherwise run dateCgChange() and move the batch whose number is still
    // in m_number.
    m_changingDate = true;
    dateCg->setDate(today);
    m_changingDate = false;
    // From the first of the month to today: on 17 May the range is 1 May to 17 May.
    dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    tsearch->clear();
    try {
        // The number must be known before loadBatch(), which selects the rows by it.
        m_number = smsdata::newBatchNumber(MainDb());
        jsn->setText(m_number);
        const smsdata::Statement pick = smsdata::pickStatement();
        m_pick->setSQL(pick.sql, pick.params);
        m_pick->open();
        loadBatch();
        // Without stored settings nothing can be sent, so the settings dialog opens right after
        // the message.
        if (!smsdata::settingsDefined(MainDb())) {
            Messages::info(QStringLiteral("您还没有定义短信参数，\r\n\r\n要在发送短信之前定义短信参数！"));
            btn_DateClick();
        }
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

// Reads the rows of the current number and operator again. It doesn't catch database errors
// itself.
void TF_Sms::loadBatch()
{
    const smsdata::Statement st = smsdata::batchStatement(m_number, CurAdminName);
    m_batch->setSQL(st.sql, st.params);
    m_batch->open();
}

void TF_Sms::showPicker(bool on)
{
    if (on) {
        // Worked out at each opening, since the window may have been resized meanwhile. A tab of
        // 1000 by 500 gives a panel of 960 by 440, placed 20 from the left and 40 from the top.
        panelPick->setGeometry(cxTab1->rect().adjusted(20, 40, -20, -20));
        // Brings the panel in front of the other widgets of the tab.
        panelPick->raise();
        panelPick->show();
        tfind->setFocus();
    } else {
        panelPick->hide();
    }
}

void TF_Sms::dateCgChange()
{
    // Ignores the date set by FormActivate() itself and a change made before there is a batch
    // number.
    if (m_changingDate || m_number.isEmpty())
        return;
    try {
        // Moving the batch to another date returns the number to use from then on, so the box and
        // the list must both follow it.
        m_number = smsdata::moveBatch(MainDb(), m_number, dateCg->date(), CurAdminName);
        jsn->setText(m_number);
        loadBatch();
    } catch (const std::exception &e) {
        Messages::error(ErrorText(e));
    }
}

void TF_Sms::btnAddOldClick() { showPicker(true); }

void TF_Sms::btnGhsOKClick()
{
    // The filter may have hidden all members, and then there is nothing to add.
    if (gridPick->visibleRowCount() == 0)
        return;
    QStringList codes;
    // Rows without a member code are skipped, because addMembers() works by code.
    for (const Row &r : gridPick->selectedRows())
        if (!r.text(QStringLiteral("hy_sn")).isEmpty())
            codes << r.text(QStringLiteral("hy_sn"));
    if (codes.isEmpty()) {
        Messages::info(QStringLiteral("请选择会员！"));
        return;
    }
    try {
        smsdata::addMembers(MainDb(), m_number, codes, CurAdminName);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // The picker stays open after a failure, so the selection can be tried again.
        return;
    }
    loadBatch();
    showPicker(false);
}

void TF_Sms::btnDelClick()
{
    if (m_batch->isEmpty() || m_batch->currentIndex() < 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的会员吗！")))
        return;
    // Removes the batch row by its own id, not by the member's code.
    smsdata::removeBatchRow(MainDb(), m_batch->current().integer(QStringLiteral("id")));
    loadBatch();
}

// Returns true when at least one message was taken. All checks come before the first sending, so a
// refusal here leaves the batch as it was.
bool TF_Sms::sendBatch()
{
    if (m_batch->isEmpty()) {
        Messages::info(QStringLiteral("单据中会员信息，不能保存！"));
        return false;
    }
    const QString message = tnote->toPlainText().trimmed();
    // The untouched greeting counts as no message.
    if (message.isEmpty() || message == smsdata::batchGreeting()) {
        Messages::info(QStringLiteral("请输入短信内容！"));
        return false;
    }
    if (SmsUser.isEmpty() || SmsPassword.isEmpty()) {
        Messages::info(QStringLiteral("您还没有定义短信参数，\r\n\r\n请在“已发短信”界面定义短信参数！"));
        return false;
    }
    // The switch for automatic messages also governs the sending by hand in this window.
    if (!IsTrue(AutoSmsOn)) {
        Messages::info(QStringLiteral("短信功能没有开启，不能发送短信！\r\n\r\n请在“系统设置”中开启“会员充值、消费时自动发短信”。"));
        return false;
    }
    // The range ends at the number of rows, so the count handed to the callback can be used
    // directly as the value.
    progress->setRange(0, int(m_batch->recordCount()));
    progress->setValue(0);
    progress->show();
    smsdata::BatchOutcome out;
    try {
        out = smsdata::sendBatch(MainDb(), m_number, dateCg->date(), message, CurAdminName, [this](int done, int) {
            progress->setValue(done);
            // Lets the bar repaint during the loop. User input is held back, so nobody can press a
            // button, edit the text or close the window while the batch is going out.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const DatabaseError &e) {
        progress->hide();
        Messages::error(DatabaseErrorText(e));
        // Reads the batch again, so the list shows what the table holds after the interruption.
        loadBatch();
        return false;
    }
    progress->hide();
    // Both messages can appear: with 8 of 10 taken, the first reports 8 members and the second
    // names the other 2, followed by the last gateway error.
    if (out.taken > 0)
        Messages::info(QStringLiteral("短信发送成功，共") + QString::number(out.taken) + QStringLiteral("个会员"));
    if (!out.failedNames.isEmpty())
        Messages::warn(QStringLiteral("以下会员的短信没有发送成功：\r\n\r\n") + out.failedNames.join(QStringLiteral("，"))
                       + QStringLiteral("\r\n\r\n") + F_Sms_Send().lastError());
    if (out.taken == 0) {
        loadBatch(); // nothing was recorded: the batch stays for another try
        return false;
    }
    // The batch is done; rows the gateway refused stay unsent under its number.
    FormActivate();
    return true;
}

void TF_Sms::btnOKClick() { sendBatch(); }

// Both exit buttons come here, and so does Esc when the picker is closed. An empty batch is left
// without a question.
void TF_Sms::reject()
{
    if (!m_batch->isEmpty()) {
        switch (Messages::askYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
        case Messages::Yes:
            sendBatch();
            break;
        case Messages::No:
            try {
                // Answering no gives up the rows of this number. A database error is shown, and
                // the window closes all the same.
                smsdata::discardBatch(MainDb(), m_number, CurAdminName);
            } catch (const DatabaseError &e) {
                Messages::error(DatabaseErrorText(e));
            }
            break;
        default:
            // Cancel returns before anything is closed, so work on the batch can go on.
            return;
        }
    }
    // Closed last, because the check above needs the batch rows and a successful sending opens the
    // batch and picker queries again.
    m_batch->close();
    m_pick->close();
    m_sent->close();
    MasterDialog::reject();
}

// Also run by F2, a preset range and entering the tab, and after a deletion or resending, so the
// list then keeps to the range and search text on screen.
void TF_Sms::btnSearch1Click()
{
    const smsdata::Statement st = smsdata::sentStatement(dateRange->dateFrom->date(), dateRange->dateTo->date(),
                                                         tsearch->text());
    try {
        m_sent->setSQL(st.sql, st.params);
        m_sent->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Sms::btn_DeleClick()
{
    // An empty list or one without a current row has nothing to delete.
    if (m_sent->isEmpty() || m_sent->currentIndex() < 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除选中的信息吗！")))
        return;
    smsdata::deleteSent(MainDb(), m_sent->current().integer(QStringLiteral("id")));
    btnSearch1Click();
}

void TF_Sms::btn_DeleAllClick()
{
    if (!Messages::ask(QStringLiteral("您的操作将删除全部短信信息！确认吗？")))
        return;
    // Takes neither the date range nor the search text into account, so messages outside the shown
    // list go too.
    smsdata::deleteAllSent(MainDb());
    btnSearch1Click();
    // The batch on the first tab is read again as well, so it agrees with the table after so wide
    // a deletion.
    loadBatch();
}

void TF_Sms::btn_ExportClick()
{
    // With no visible rows the export dialog doesn't open.
    if (gridSent->visibleRowCount() > 0)
        ListKit::exportWithDialog(*gridSent, this);
}

void TF_Sms::btn_DateClick()
{
    TF_Sms_Cs dialog(this);
    // Modal, so the caller goes on only after the settings dialog is closed.
    dialog.exec();
}

void TF_Sms::btn_SendClick()
{
    if (m_sent->isEmpty() || m_sent->currentIndex() < 0)
        return;
    // Kept in a variable of its own, so the question and the resending concern the same row.
    const Row row = m_sent->current();
    if (!Messages::ask(QStringLiteral("您的操作将重新发送会员：‘") + row.text(QStringLiteral("hy_name"))
                       + QStringLiteral("’短信信息，确认吗？")))
        return;
    bool taken = false;
    try {
        // An error from the database ends here with its own message, while a refusal by the
        // gateway comes back as false and is reported below.
        taken = smsdata::resend(MainDb(), row);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // The list is refreshed whether or not the message was taken, and before the message box
    // appears.
    btnSearch1Click();
    if (taken)
        Messages::info(QStringLiteral("短信发送成功！"));
    else
        Messages::warn(QStringLiteral("短信发送失败！\r\n\r\n") + F_Sms_Send().lastError());
}

// An open picker comes first and gets the focus in its search box; otherwise the first tab opens
// the picker and the second searches.
void TF_Sms::onF2()
{
    if (!panelPick->isHidden())
        tfind->setFocus();
    else if (cxTab->currentIndex() == 0)
        btnAddOldClick();
    else
        btnSearch1Click();
}

// With the picker closed, F5 sends on the first tab and does nothing on the second.
void TF_Sms::onF5()
{
    if (!panelPick->isHidden())
        btnGhsOKClick();
    else if (cxTab->currentIndex() == 0)
        btnOKClick();
}

// The first Esc closes an open picker, and the next one leaves the window by way of the question
// in reject().
void TF_Sms::onEsc()
{
    if (!panelPick->isHidden())
        showPicker(false);
    else
        reject();
}
