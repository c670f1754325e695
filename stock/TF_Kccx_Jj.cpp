// The average-cost change of the stock query.
#include "stock/TF_Kccx_Jj.h"

#include "frame/NumberEdit.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "platform/Messages.h"
#include "stock/StockFigures.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

// Shows one goods with its current average cost and writes a new one to the database. The caller
// fills it through setGoods, which keeps the goods and warehouse codes that btnOKClick later sends
// with the typed price. The dialog is accepted only when the change raised no database error and
// came back without a refusal.
TF_Kccx_Jj::TF_Kccx_Jj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Kccx_Jj"));
    setWindowTitle(QStringLiteral("修改当前库存均价"));
    auto *box = new QGroupBox(QStringLiteral("库存商品信息"), this);
    lblSn = new QLabel(box);
    lblName = new QLabel(box);
    lblCk = new QLabel(box);
    QFont bold = lblCk->font();
    bold.setBold(true);
    lblCk->setFont(bold);
    lblJj = new QLabel(box);
    edtJj = new CurrencyEdit(box);
    auto *form = new QFormLayout(box);
    form->addRow(QStringLiteral("商品编号："), lblSn);
    form->addRow(QStringLiteral("商品名称："), lblName);
    form->addRow(QStringLiteral("仓库名称："), lblCk);
    auto *current = new QHBoxLayout;
    current->addWidget(lblJj);
    current->addWidget(new QLabel(QStringLiteral("(元)"), box));
    current->addStretch();
    form->addRow(QStringLiteral("当前均价："), current);
    auto *fresh = new QHBoxLayout;
    fresh->addWidget(edtJj);
    fresh->addWidget(new QLabel(QStringLiteral("(元)"), box));
    fresh->addStretch();
    form->addRow(QStringLiteral("新均价："), fresh);
    auto *note = new QLabel(QStringLiteral("(注意：因为成本均价是由程序累计计算得到，在计算销售毛利的时候会用到。所以，成本均价\r\n"
                                           "             不建议经常手动修改。)"),
                            this);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    // F5 goes through the button's click, so it takes the same path as the mouse and does nothing
    // while the button is disabled.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, btnOK, &QPushButton::click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(box);
    lay->addWidget(note);
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Jj::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before the dialog is confirmed, since the codes kept here decide which stock is
// changed. The warehouse label shows only the name; the code is held apart from it. With
// AmountDecimals at 2, an average of 12.5 reads 12.50 in the label, and the edit starts from the
// same 12.5.
void TF_Kccx_Jj::setGoods(const QString &goodsSn, const QString &goodsName, const QString &warehouseSn,
                          const QString &warehouseName, double average)
{
    m_goodsSn = goodsSn;
    m_warehouseSn = warehouseSn;
    lblSn->setText(goodsSn);
    lblName->setText(goodsName);
    lblCk->setText(warehouseName);
    lblJj->setText(QString::number(average, 'f', AmountDecimals));
    edtJj->setDecimalPlaces(AmountDecimals);
    edtJj->setDisplayFormat(MoneyFormat(AmountDecimals));
    edtJj->setValue(average);
    edtJj->setFocus();
}

// There are two ways to fail: a DatabaseError is turned into an error text, while a refusal is a
// plain message returned by changeAveragePrice. Both leave the dialog open with the typed price,
// so the operator can correct it or leave.
void TF_Kccx_Jj::btnOKClick()
{
    QString refusal;
    try {
        refusal = stock::changeAveragePrice(MainDb(), m_goodsSn, m_warehouseSn, edtJj->value());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    accept();
}
