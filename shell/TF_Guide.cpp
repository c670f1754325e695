// The set-up guide.
#include "shell/TF_Guide.h"

#include "common/Rights.h"
#include "database/DataModule.h"
#include "database/EditionParams.h"
#include "database/ErrorText.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "shell/FreedWindows.h"
#include "shell/Maintenance.h"
#include "shell/TF_MainForm.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Leads the operator through five pages held in one stacked widget, from the choice of use to the
// first stock entry. The constructor builds the pages once; FormActivate goes back to the first
// page and enables the buttons of page 4 whose windows are registered. The forward buttons of
// pages 1 to 3 do the work of their step and turn the page only when it succeeded, while "上一步"
// just turns back and undoes nothing. Company data and the clean-up are written straight to the
// main database, so cancelling later does not take them back.
const char *const steps[] = {"第一步：使用方式", "第二步：单位信息", "第三步：清理数据", "第四步：基本信息",
                             "第五步：建立库存"};

// Stacks the widgets from the top and lets the stretch take the spare height. Adding them to the
// layout also moves them from the dialog to this new parent. Radio buttons exclude each other only
// among siblings, so a column of its own is what keeps the choices of pages 1, 3 and 5
// independent.
QWidget *column(QWidget *parent, const QList<QWidget *> &widgets)
{
    auto *w = new QWidget(parent);
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    for (QWidget *x : widgets)
        lay->addWidget(x);
    lay->addStretch();
    return w;
}

} // namespace

// Pages are added in step order, so the stack index is always one less than the step: makePage
// takes 1 to 5, showPage takes 0 to 4. A page put in between shifts the targets of the back and
// next buttons as well.
TF_Guide::TF_Guide(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Guide"));
    setWindowTitle(QStringLiteral("使用向导"));
    pages = new QStackedWidget(this);

    // Page 1: how the program is to be used.
    rbDemo = new QRadioButton(QStringLiteral("我要使用软件自带的数据来熟悉它的功能"), this);
    rbFormal = new QRadioButton(QStringLiteral("我要正式使用本系统，并进行系统初始化"), this);
    btnNext1 = makeButton(QStringLiteral("确定"), [this] { btnNext1Click(); });
    // Choosing the formal use leads to page 2, choosing the demonstration data closes the guide,
    // and the caption follows. The signal comes only when rbFormal changes its state, which is why
    // FormActivate sets the caption itself.
    connect(rbFormal, &QRadioButton::toggled, this,
            [this](bool on) { btnNext1->setText(on ? QStringLiteral("下一步") : QStringLiteral("确定")); });
    pages->addWidget(
        makePage(1, QStringLiteral("注：第一步，选择使用方式"), column(this, {rbDemo, rbFormal}), {btnNext1}));

    // Page 2: the company.
    edtName = new QLineEdit(this);
    edtShort = new QLineEdit(this);
    edtPhone = new QLineEdit(this);
    edtAddress = new QLineEdit(this);
    auto *company = new QWidget(this);
    auto *form = new QFormLayout(company);
    form->addRow(QStringLiteral("公司全名："), edtName);
    form->addRow(QStringLiteral("公司简称："), edtShort);
    form->addRow(QStringLiteral("联系电话："), edtPhone);
    form->addRow(QStringLiteral("联系地址："), edtAddress);
    btnNext2 = makeButton(QStringLiteral("下一步"), [this] { btnNext2Click(); });
    auto *back2 = makeButton(QStringLiteral("上一步"), [this] { showPage(0); });
    pages->addWidget(
        makePage(2, QStringLiteral("注：第二步，填写用户信息(用户可以不填写)！"), company, {back2, btnNext2}));

    // Page 3: clearing the data.
    auto *warning = new QLabel(QStringLiteral("提醒：此操作是危险操作，将会删除数据库中您所选中项对应的数据信息。\n"
                                              "建议您在清理数据库之前，先"),
                               this);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #c83232;"));
    // The target "backup" is no address. The label does not open links on its own, so a click only
    // emits linkActivated and ends in lnkBackupClick.
    lnkBackup = new QLabel(QStringLiteral("<a href=\"backup\">对数据库进行备份</a>操作。"), this);
    connect(lnkBackup, &QLabel::linkActivated, this, &TF_Guide::lnkBackupClick);
    rbCreateAll =
        new QRadioButton(QStringLiteral("我要清除所有数据，然后重新录入。仅保留admin用户，且密码设置为空。"), this);
    rbKeepGoods =
        new QRadioButton(QStringLiteral("我准备保留商品基本信息(不包括库存信息)和操作员信息，其它的都清除。"), this);
    rbKeepPartners = new QRadioButton(
        QStringLiteral("我需要保留供货商、客户、操作员、员工、仓库信息和会员信息，其它的都清除。"), this);
    rbSkip = new QRadioButton(QStringLiteral("跳出该步骤，不清除任何数据。"), this);
    // Set once here and not in FormActivate: if the same window is shown again, page 3 still has
    // the choice last made. The same holds for page 5.
    rbCreateAll->setChecked(true);
    btnNext3 = makeButton(QStringLiteral("下一步"), [this] { btnNext3Click(); });
    auto *back3 = makeButton(QStringLiteral("上一步"), [this] { showPage(1); });
    pages->addWidget(makePage(3, QStringLiteral("注：第三步，清除当前数据库中的数据！"),
                              column(this, {warning, lnkBackup, rbCreateAll, rbKeepGoods, rbKeepPartners, rbSkip}),
                              {back3, btnNext3}));

    // Page 4: the master data, in the order of the numbers on the buttons.
    const QList<QPair<const char *, const char *>> masters = {
        {"（1）设置操作员", "Admin"},  {"（2）设置供货商信息", "Ghsgl"}, {"（3）设置客户信息", "Khgl"},
        {"（4）设置仓库信息", "Ckgl"}, {"（5）设置员工信息", "User"},    {"（6）设置商品信息", "Spxxgl"},
        {"（7）系统参数设置", "Xtcs"}};
    auto *grid = new QWidget(this);
    auto *gl = new QGridLayout(grid);
    // Two buttons to a row: the third (i = 2) lands in row 1, column 0, and the seventh (i = 6)
    // stands alone in row 3.
    for (int i = 0; i < masters.size(); ++i) {
        // The lambda below keeps its own copy of the name, since this variable ends with the pass
        // of the loop.
        const QString window = QString::fromLatin1(masters[i].second);
        QPushButton *b =
            makeButton(QString::fromUtf8(masters[i].first), [this, window] { openFreedWithRight(window, this); });
        b->setMinimumHeight(36);
        // FormActivate walks these pairs to enable or disable each button by its window name.
        masterButtons.append({b, window});
        gl->addWidget(b, i / 2, i % 2);
    }
    // No master data is required to go on: page 4 turns to page 5 whatever has been entered.
    btnNext4 = makeButton(QStringLiteral("下一步"), [this] { showPage(4); });
    auto *back4 = makeButton(QStringLiteral("上一步"), [this] { showPage(2); });
    pages->addWidget(makePage(4, QStringLiteral("注：第四步，设置基础数据(请根据按钮上面的数字序号进行设置)！"), grid,
                              {back4, btnNext4}));

    // Page 5: the first stock.
    rbOpening = new QRadioButton(QStringLiteral("我已经有商品存货，对这些商品建立期初库存。"), this);
    rbPurchase = new QRadioButton(QStringLiteral("我有新的采购业务，进行商品采购开单操作。"), this);
    rbPurchase->setChecked(true);
    btnFinish = makeButton(QStringLiteral("完成"), [this] { btnFinishClick(); });
    auto *back5 = makeButton(QStringLiteral("上一步"), [this] { showPage(3); });
    pages->addWidget(
        makePage(5, QStringLiteral("第五步：建立库存"), column(this, {rbOpening, rbPurchase}), {back5, btnFinish}));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(pages);
    resize(720, 440);
}

// Builds the frame that the five pages share: the step list on the left, then title, note,
// content, foot and a button row. The given buttons keep their order, and a new cancel button that
// rejects the guide is put after them. The content gets the stretch, so it takes the height left
// over.
QWidget *TF_Guide::makePage(int step, const QString &note, QWidget *content, const QList<QPushButton *> &buttons)
{
    auto *page = new QWidget(pages);
    auto *side = new QFrame(page);
    side->setObjectName(QStringLiteral("guideSteps"));
    side->setStyleSheet(QStringLiteral("#guideSteps { background: #2f5d8a; } QLabel { color: white; }"));
    side->setFixedWidth(170);
    auto *sl = new QVBoxLayout(side);
    sl->setContentsMargins(14, 24, 8, 24);
    // The bound 5 is the length of steps and must change with it. For step 3 the pass with i = 2
    // matches, so the third label is bold and yellow and the others stay white.
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QString::fromUtf8(steps[i]), side);
        if (i + 1 == step) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            l->setStyleSheet(QStringLiteral("color: #ffd966;"));
        }
        sl->addWidget(l);
        sl->addSpacing(10);
    }
    sl->addStretch();
    auto *title = new QLabel(QStringLiteral("欢迎使用") + EditionBrand + QStringLiteral("进销存管理系统"), page);
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 5);
    tf.setBold(true);
    title->setFont(tf);
    auto *noteLabel = new QLabel(note, page);
    noteLabel->setStyleSheet(QStringLiteral("color: #2f5d8a; font-weight: bold;"));
    auto *foot = new QLabel(QStringLiteral("注：本向导适用于刚接触") + EditionBrand
                                + QStringLiteral("软件的用户。目的在于为用户展现软件的设置及使用顺序。"),
                            page);
    foot->setWordWrap(true);
    foot->setStyleSheet(QStringLiteral("color: gray;"));
    // Created without a parent; addLayout below hands it to the page's layout, which then owns it.
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton *b : buttons)
        buttonRow->addWidget(b);
    buttonRow->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *main = new QVBoxLayout;
    main->setContentsMargins(18, 18, 18, 12);
    main->addWidget(title);
    main->addSpacing(6);
    main->addWidget(noteLabel);
    main->addSpacing(8);
    main->addWidget(content, 1);
    main->addWidget(foot);
    main->addLayout(buttonRow);
    auto *lay = new QHBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(side);
    lay->addLayout(main, 1);
    return page;
}

// Counts from 1 like the step numbers, while showPage counts from 0: after showPage(3) this
// returns 4.
int TF_Guide::page() const { return pages->currentIndex() + 1; }

void TF_Guide::showPage(int index) { pages->setCurrentIndex(index); }

// Resets the first page and nothing else; texts typed on page 2 are replaced when btnNext1Click
// reads the company again.
void TF_Guide::FormActivate()
{
    applyFontSize();
    rbDemo->setChecked(true);
    btnNext1->setText(QStringLiteral("确定"));
    // A window that another part of the program has not built yet keeps its step closed.
    for (const auto &[button, window] : std::as_const(masterButtons))
        button->setEnabled(WindowRegistry::hasWindow(window));
    showPage(0);
}

// With the demonstration data there is nothing to set up, so the guide closes as accepted.
// Otherwise page 2 is filled from the database each time it is reached this way, and edits that
// were not saved with "下一步" are lost after going back to page 1.
void TF_Guide::btnNext1Click()
{
    if (rbDemo->isChecked()) {
        accept();
        return;
    }
    const maintenance::Company c = maintenance::readCompany(MainDb());
    edtName->setText(c.name);
    edtShort->setText(c.shortName);
    edtPhone->setText(c.phone);
    edtAddress->setText(c.address);
    showPage(1);
}

// The right is tested before the write, so an operator without it stays on page 2 and the stored
// company data is untouched.
void TF_Guide::btnNext2Click()
{
    if (edtName->text().trimmed().isEmpty())
        return;
    // The company data is what the settings window edits, behind its right.
    if (!HasRight(QStringLiteral("qtcz"), 12)) {
        TF_MainForm::dispMsg(QStringLiteral("系统设置！"));
        return;
    }
    maintenance::writeCompany(MainDb(), {edtName->text(), edtShort->text(), edtPhone->text(), edtAddress->text()});
    showPage(2);
}

// The right is tested here with a message of its own, and the window is then opened by the plain
// openFreedWindow instead of openFreedWithRight. The guide stays on page 3.
void TF_Guide::lnkBackupClick()
{
    if (!HasRight(QStringLiteral("qtcz"), 13)) {
        Messages::info(QStringLiteral("您没有权限进行备份/恢复数据库！"));
        return;
    }
    openFreedWindow(QStringLiteral("Backup2"), this);
}

// Skipping is decided first, so an operator who is not the administrator can still pass this page.
// For a real clean-up the administrator test comes before the question, and the next page is shown
// only after runCleanup has returned without an error.
void TF_Guide::btnNext3Click()
{
    if (rbSkip->isChecked()) {
        if (Messages::ask(QStringLiteral("您确定不清除任何数据，准备进行下一步吗？")))
            showPage(3);
        return;
    }
    // The clean-up is the administrator's, as it is in the maintenance hub.
    if (!isAdministrator()) {
        Messages::info(AdministratorOnlyText);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要进行数据清理操做吗？")))
        return;
    // The last branch needs no test: rbSkip has already left the method, so of the four exclusive
    // choices only rbKeepPartners remains.
    const maintenance::Cleanup kind = rbCreateAll->isChecked()   ? maintenance::Cleanup::DeleteAll
                                      : rbKeepGoods->isChecked() ? maintenance::Cleanup::KeepMasterData
                                                                 : maintenance::Cleanup::KeepPartners;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        maintenance::runCleanup(MainDb(), kind);
    } catch (const DatabaseError &e) {
        // The wait cursor goes before the message box opens, so the operator does not face a
        // question box under an hourglass. The guide stays on page 3 and the step can be tried
        // again.
        QApplication::restoreOverrideCursor();
        Messages::error(QStringLiteral("数据清理没有完成，数据保持清理前的状态：\r\n\r\n") + DatabaseErrorText(e));
        return;
    }
    QApplication::restoreOverrideCursor();
    showPage(3);
}

// The guide closes whether or not the chosen window was opened, since the outcome of the call is
// not looked at.
void TF_Guide::btnFinishClick()
{
    openFreedWithRight(rbOpening->isChecked() ? QStringLiteral("Qcjz") : QStringLiteral("Cgjh"), this);
    accept();
}
