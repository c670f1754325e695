// Receipt printer settings.
#include "frontdesk/TF_PosPrinSet.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

// Edits the receipt printer settings in one dialog. The constructor builds the controls;
// FormActivate then loads the stored settings into m_settings and shows them, and btnOKClick
// writes the controls over a copy of m_settings and saves that copy. FormActivate therefore has to
// run before a save, or the values without a control would come from an unloaded struct.
TF_PosPrinSet::TF_PosPrinSet(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("打印设置"));
    chkZjdy = new QCheckBox(QStringLiteral("结账后打印销售单"), this);
    comKd = new QComboBox(this);
    comKd->addItems({QStringLiteral("58mm"), QStringLiteral("80mm")});
    auto text = [this] {
        auto *e = new QLineEdit(this);
        e->setMaxLength(64);
        return e;
    };
    tbt1 = text();
    tbt2 = text();
    tjz1 = text();
    tjz2 = text();
    tfs = new QLineEdit(this);
    tfs->setMaxLength(1);
    tfs->setValidator(new QIntValidator(0, 9, tfs));
    chkBzxx = new QCheckBox(QStringLiteral("小票打印之前先预览"), this);
    auto *form = new QFormLayout;
    form->addRow(QString(), chkZjdy);
    form->addRow(QStringLiteral("纸张宽度："), comKd);
    form->addRow(QStringLiteral("销售单标题1："), tbt1);
    form->addRow(QStringLiteral("销售单标题2："), tbt2);
    form->addRow(QStringLiteral("销售单脚注1："), tjz1);
    form->addRow(QStringLiteral("销售单脚注2："), tjz2);
    form->addRow(QStringLiteral("默认打印小票份数："), tfs);
    form->addRow(QString(), chkBzxx);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    resize(420, 320);
}

void TF_PosPrinSet::FormActivate()
{
    applyFontSize();
    comKd->setCurrentIndex(0);
    // CallerFlag is set by the opener before the dialog runs. TF_Qtxs passes "posxs", which leaves
    // this box usable.
    chkZjdy->setEnabled(CallerFlag != QLatin1String("hygl"));
    m_settings = Receipt::loadPrinterSettings(MainDb());
    // With nothing stored yet, the controls keep what the constructor gave them, with the first
    // paper width selected.
    if (!m_settings.exists)
        return;
    chkZjdy->setChecked(m_settings.printAfterSale);
    // The width is stored as the list index in text form: "1" selects 80mm, and other values fall
    // back to 58mm.
    comKd->setCurrentIndex(m_settings.paperWidth == QLatin1String("1") ? 1 : 0);
    tbt1->setText(m_settings.title1);
    tbt2->setText(m_settings.title2);
    tjz1->setText(m_settings.footer1);
    tjz2->setText(m_settings.footer2);
    // Going through a number turns blank or non-numeric text into 0.
    tfs->setText(QString::number(m_settings.copies.toInt()));
    chkBzxx->setChecked(m_settings.preview);
}

void TF_PosPrinSet::btnOKClick()
{
    // Starts from the loaded settings, so that fields this window does not show go back unchanged.
    Receipt::PrinterSettings s = m_settings;
    s.printAfterSale = chkZjdy->isChecked();
    s.paperWidth = QString::number(comKd->currentIndex());
    s.title1 = tbt1->text();
    s.title2 = tbt2->text();
    s.footer1 = tjz1->text();
    s.footer2 = tjz2->text();
    s.copies = tfs->text();
    s.preview = chkBzxx->isChecked();
    Receipt::savePrinterSettings(MainDb(), s);
    Messages::info(QStringLiteral("保存成功！"));
    accept();
}
