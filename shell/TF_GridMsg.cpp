// Layout hint of the grids.
#include "shell/TF_GridMsg.h"

#include "common/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a two-button hint about column widths and positions, and hands the operator's answer back
// through the session text LayoutFlag. Each show event clears LayoutFlag through FormActivate. F5
// or the OK button sets it to "1" and accepts, while Esc, the cancel button or the title bar
// leaves it empty. The opener reads LayoutFlag after the dialog has closed. The keys call the same
// slots as the buttons, so both ways end alike.
TF_GridMsg::TF_GridMsg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_GridMsg"));
    setWindowTitle(QStringLiteral("列表信息界面布局调整操作提示"));
    auto *lay = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("操作提示："), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lay->addWidget(title);
    lay->addWidget(new QLabel(QStringLiteral("您可以用鼠标调整当前列表中的列的宽度，"), this));
    lay->addWidget(new QLabel(QStringLiteral("可以使用鼠标移动列的位置。"), this));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("调整结束后使用"), this));
    auto *mouse = new QLabel(QStringLiteral("鼠标右键"), this);
    mouse->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    row->addWidget(mouse);
    row->addWidget(new QLabel(QStringLiteral("保存调整的结果。"), this));
    row->addStretch();
    lay->addLayout(row);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_GridMsg::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_GridMsg::btnCancelClick);
}

void TF_GridMsg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Clearing at each showing matters because LayoutFlag outlives the dialog: a "1" from an earlier
// opening would otherwise pass for an answer to this one.
void TF_GridMsg::FormActivate() { LayoutFlag.clear(); }

void TF_GridMsg::btnOKClick()
{
    LayoutFlag = QStringLiteral("1");
    accept();
}

void TF_GridMsg::btnCancelClick() { reject(); }

// Returns true when the key was used. Other keys go on to QDialog through keyPressEvent.
bool TF_GridMsg::FormKeyDown(int key)
{
    if (key == Qt::Key_F5) {
        btnOKClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        btnCancelClick();
        return true;
    }
    return false;
}

void TF_GridMsg::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event->key()))
        QDialog::keyPressEvent(event);
}
