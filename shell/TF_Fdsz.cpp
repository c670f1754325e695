// The branch settings window.
#include "shell/TF_Fdsz.h"

#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "shell/Maintenance.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Edits the number and name of one branch. FormActivate fills both fields from
// maintenance::firstBranch, and btnOKClick hands the text to maintenance::saveBranch, whose answer
// decides whether the window closes.
TF_Fdsz::TF_Fdsz(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Fdsz"));
    setWindowTitle(QStringLiteral("分店名设置"));
    edtSn = new QLineEdit(this);
    edtName = new QLineEdit(this);
    ListKit::limitTyping(edtSn, 8);
    ListKit::limitTyping(edtName, 64);
    ListKit::refuseTypedCharacters(edtSn);
    ListKit::refuseTypedCharacters(edtName);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("分店编号："), edtSn);
    form->addRow(QStringLiteral("分店名称："), edtName);
    auto *hint = new QLabel(QStringLiteral("提示：分店编号不能与其他分店编号重复"), this);
    hint->setStyleSheet(QStringLiteral("color: #c83232;"));
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(hint);
    lay->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
    resize(380, 160);
}

void TF_Fdsz::FormActivate()
{
    applyFontSize();
    const auto b = maintenance::firstBranch(MainDb());
    // When no branch is stored, both fields are emptied, so text from an earlier showing does not
    // remain.
    edtSn->setText(b ? b->sn : QString());
    edtName->setText(b ? b->name : QString());
    edtSn->setFocus();
}

void TF_Fdsz::btnOKClick()
{
    // An empty result means the branch was accepted; otherwise the text is the reason to show, and
    // the window stays open with the entries. The fields are passed on as typed, without trimming.
    const QString refusal = maintenance::saveBranch(MainDb(), edtSn->text(), edtName->text());
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    Messages::info(QStringLiteral("保存成功！"));
    accept();
}
