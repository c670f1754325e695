// The customer display's port.
#include "pos/TF_Posxs_Kx.h"

#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "platform/Messages.h"
#include "pos/PosDevices.h"
#include "pos/PosSale.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the user pick the display's port from a list and store it, and try the display with four
// amounts. FormActivate fills the list and selects the stored port, and btnOKClick writes the
// selection back. The test buttons work apart from that list: each one loads the stored settings
// when clicked, so a newly picked port is used only after it has been confirmed.
TF_Posxs_Kx::TF_Posxs_Kx(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Kx"));
    setWindowTitle(QStringLiteral("客显设置"));
    auto *lay = new QVBoxLayout(this);
    auto *portBox = new QGroupBox(QStringLiteral("选择端口"), this);
    auto *portLay = new QHBoxLayout(portBox);
    portLay->addWidget(new QLabel(QStringLiteral("选择客显使用的端口："), portBox));
    comDk = new QComboBox(portBox);
    comDk->setObjectName(QStringLiteral("comDk"));
    portLay->addWidget(comDk, 1);
    lay->addWidget(portBox);

    auto *testBox = new QGroupBox(QStringLiteral("客显测试"), this);
    auto *testLay = new QGridLayout(testBox);
    // Each caption is paired with the address of a member pointer, so the loop below can create
    // the box and assign the member in one pass.
    const std::pair<QString, QLineEdit **> fields[] = {{QStringLiteral("单价："), &tdj},
                                                       {QStringLiteral("总计："), &tzj},
                                                       {QStringLiteral("收款："), &tsk},
                                                       {QStringLiteral("找零："), &tzl}};
    int row = 0;
    for (const auto &[caption, box] : fields) {
        *box = moneyBox(testBox);
        (*box)->setText(QStringLiteral("0.00"));
        // A plain copy of the pointer for the click handler, which outlives both the loop and the
        // local table.
        QLineEdit *edit = *box;
        testLay->addWidget(new QLabel(caption, testBox), row, 0);
        testLay->addWidget(edit, row, 1);
        auto *test = new QPushButton(QStringLiteral("测试"), testBox);
        // Push buttons in a dialog are auto-default, so Enter in an amount box could otherwise
        // trigger a test.
        test->setAutoDefault(false);
        connect(test, &QPushButton::clicked, this, [edit] {
            // the display shows the text as typed, on the port of the till's settings
            try {
                pos::setMoneyValue(pos::loadPosParams(MainDb()), edit->text().trimmed());
            } catch (const DatabaseError &e) {
                Messages::error(DatabaseErrorText(e));
            }
        });
        testLay->addWidget(test, row, 2);
        ++row;
    }
    lay->addWidget(testBox);
    lay->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
    resize(360, 300);
}

void TF_Posxs_Kx::FormActivate()
{
    applyFontSize();
    comDk->clear();
    comDk->addItems(pos::displayPortChoices());
    comDk->setCurrentIndex(comDk->count() ? 0 : -1);
    try {
        const QString stored = pos::storedDisplayPort(MainDb());
        // A stored port missing from the choices gives index -1, which clears the selection. With
        // nothing stored, the first choice stays selected.
        if (!stored.isEmpty())
            comDk->setCurrentIndex(comDk->findText(stored));
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Posxs_Kx::btnOKClick()
{
    // With no selection nothing is written, so the stored port is kept and the dialog just closes.
    if (comDk->currentIndex() >= 0) {
        try {
            pos::storeDisplayPort(MainDb(), comDk->currentText());
        } catch (const DatabaseError &e) {
            Messages::error(DatabaseErrorText(e));
            return;
        }
    }
    accept();
}
