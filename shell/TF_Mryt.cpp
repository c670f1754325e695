// The tip of the day.
#include "shell/TF_Mryt.h"

#include "database/DataModule.h"
#include "platform/Clock.h"
#include "shell/Maintenance.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows one operating hint at a time and keeps the switch for showing it at start. Activation
// loads the switch and the opening tip, and the two step buttons ask maintenance for the neighbour
// of the tip in m_shown, so showTip has to set the id and the text together. The switch is written
// back on activation, on each step and on exit.
TF_Mryt::TF_Mryt(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Mryt"));
    setWindowTitle(QStringLiteral("每日一贴"));
    auto *group = new QGroupBox(QStringLiteral("操作提示"), this);
    lblTip = new QLabel(group);
    lblTip->setWordWrap(true);
    lblTip->setFixedWidth(290);
    lblTip->setMinimumHeight(90);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *gl = new QVBoxLayout(group);
    gl->addWidget(lblTip);
    chkDisp = new QCheckBox(QStringLiteral("启动时显示"), this);
    btnPrev = makeButton(QStringLiteral("上一贴"), [this] { btnPrevClick(); });
    btnNext = makeButton(QStringLiteral("下一贴"), [this] { btnNextClick(); });
    btnExit = makeButton(QStringLiteral("退出"), [this] { btnExitClick(); });
    auto *foot = new QHBoxLayout;
    foot->addWidget(chkDisp);
    foot->addStretch();
    foot->addWidget(btnPrev);
    foot->addWidget(btnNext);
    foot->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addLayout(foot);
    bindKey(Qt::Key_Escape, [this] { btnExitClick(); });
}

void TF_Mryt::showTip(qint64 id, const QString &text)
{
    m_shown = id;
    lblTip->setText(text);
}

void TF_Mryt::FormActivate()
{
    Database &db = MainDb();
    chkDisp->setChecked(false);
    chkDisp->setChecked(maintenance::tipAtStart(db));
    // The stored switch has to be in the check box by now, because the last line of this method
    // saves the box back.
    if (const auto tip = maintenance::openingTip(db, Clock::today()))
        showTip(tip->id, tip->text);
    maintenance::setTipAtStart(db, chkDisp->isChecked());
}

void TF_Mryt::btnNextClick()
{
    Database &db = MainDb();
    // The search starts from m_shown and today's date. When no tip comes back, the text and
    // m_shown stay as they are, so a further click starts from the same tip.
    if (const auto tip = maintenance::nextTip(db, m_shown, Clock::today()))
        showTip(tip->id, tip->text);
    maintenance::setTipAtStart(db, chkDisp->isChecked());
}

void TF_Mryt::btnPrevClick()
{
    Database &db = MainDb();
    if (const auto tip = maintenance::previousTip(db, m_shown, Clock::today()))
        showTip(tip->id, tip->text);
    maintenance::setTipAtStart(db, chkDisp->isChecked());
}

void TF_Mryt::btnExitClick()
{
    maintenance::setTipAtStart(MainDb(), chkDisp->isChecked());
    accept();
}
