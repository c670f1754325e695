// The audit dialog of purchase returns.
#include "purchasing/TF_Cgth_Check.h"

#include "frame/Combos.h"
#include "common/Rights.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/DocumentGrid.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "purchasing/PurchaseReturn.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace purchasing;

// Shows one pending return with its refund, remark and account open to change, then audits it
// through auditReturn. The constructor copies the list row and builds the widgets empty;
// FormActivate fills them from that copy, so it has to run before saveCheckedValueTab2, which
// reads its input from the widgets alone. Refused input or a failed precheck leaves the dialog
// open for another try.
TF_Cgth_Check::TF_Cgth_Check(const Row &pending, QWidget *parent) : MasterDialog(parent), m_row(pending)
{
    setWindowTitle(QStringLiteral("单据审核确认"));
    auto *lay = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("待审核单据信息"));
    auto *g = new QGridLayout(group);
    int row = 0;
    auto pair = [&](const QString &caption, QWidget *w, QLabel **label = nullptr) {
        auto *l = new QLabel(caption);
        if (label)
            *label = l;
        // Two caption and field pairs share a grid row, three columns each: the eighth pair, with
        // row at 7, lands in grid row 3, columns 3 and 4.
        g->addWidget(l, row / 2, (row % 2) * 3);
        g->addWidget(w, row / 2, (row % 2) * 3 + 1);
        ++row;
    };
    gl_djh = new QLabel;
    sh_rq = new QLabel;
    u_name = new QLabel;
    sh_yfje = new QLabel;
    ghs_name = new QLabel;
    ck_name = new QLabel;
    a_name = new QLabel;
    tsfje = new QLineEdit;
    tsfje->setMaxLength(9);
    tnote = new QLineEdit;
    tnote->setMaxLength(200);
    comYhzh = new QComboBox;
    pair(QStringLiteral("单据编号："), gl_djh);
    pair(QStringLiteral("开单日期："), sh_rq);
    pair(QStringLiteral("经  办  人："), u_name);
    pair(QStringLiteral("应收金额："), sh_yfje, &labYfje);
    pair(QStringLiteral("供  货  商："), ghs_name);
    pair(QStringLiteral("仓库名称："), ck_name);
    pair(QStringLiteral("操  作  员："), a_name);
    pair(QStringLiteral("实收金额："), tsfje, &labSfje);
    labYuan = new QLabel(QStringLiteral("元"));
    // pair has already advanced row, so row - 1 finds the refund's cell again and the unit goes
    // into the third column beside it, here row 3, column 5.
    g->addWidget(labYuan, (row - 1) / 2, ((row - 1) % 2) * 3 + 2);
    pair(QStringLiteral("结算方式："), new QLabel(QStringLiteral("余款记入应付帐款")));
    pair(QStringLiteral("收款账户："), comYhzh, &labYhzh);
    g->addWidget(new QLabel(QStringLiteral("单据备注：")), row / 2 + 1, 0);
    g->addWidget(tnote, row / 2 + 1, 1, 1, 4);
    lay->addWidget(group);
    auto *b = new QHBoxLayout;
    b->addStretch();
    btnOK = makeButton(QStringLiteral("审核通过(F5)"), [this] { saveCheckedValueTab2(); });
    btnCancel = makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); });
    b->addWidget(btnOK);
    b->addWidget(btnCancel);
    lay->addLayout(b);
    // The key does not pass through the button, so its enabled state is tested here to hold F5 to
    // the same condition.
    bindKey(Qt::Key_F5, [this] {
        if (btnOK->isEnabled())
            saveCheckedValueTab2();
    });
}

// Refills every field from m_row, so activating again drops what was typed. A stored refund of
// -120.5 is shown as 120.50.
void TF_Cgth_Check::FormActivate()
{
    applyFontSize();
    btnOK->setEnabled(true);
    // The amounts are stored negated; the dialog shows them as the operator keyed them.
    auto money = [](double v) { return QString::number(v, 'f', 2); };
    gl_djh->setText(m_row.text(QStringLiteral("gl_djh")));
    sh_rq->setText(m_row.text(QStringLiteral("th_thrq")));
    u_name->setText(m_row.text(QStringLiteral("u_name")));
    sh_yfje->setText(money(-m_row.num(QStringLiteral("th_yfje"))));
    ghs_name->setText(m_row.text(QStringLiteral("ghs_name")));
    ck_name->setText(m_row.text(QStringLiteral("ck_name")));
    a_name->setText(m_row.text(QStringLiteral("a_name")));
    tsfje->setText(money(-m_row.num(QStringLiteral("th_sfje"))));
    tnote->setText(m_row.text(QStringLiteral("th_note")));
    const bool cost = RightSeeCost;
    // Hiding does not empty tsfje: without the cost right, the refund loaded from the row is still
    // what saveCheckedValueTab2 checks and passes on.
    for (QWidget *w : std::initializer_list<QWidget *>{labYfje, sh_yfje, labSfje, tsfje, labYuan})
        w->setVisible(cost);
    // Cleared first, or a second activation would list the accounts twice.
    comYhzh->clear();
    for (const auto &r : MainDb().query(QStringLiteral("select yh_sn, yh_name from jxc_yhzh order by id")))
        AddCodedItem(comYhzh, r.text(QStringLiteral("yh_name")), r.text(QStringLiteral("yh_sn")));
    SelectComboText(comYhzh, m_row.text(QStringLiteral("th_kmmc")));
    labYhzh->setVisible(IsTrue(CashBankOn));
    comYhzh->setVisible(IsTrue(CashBankOn));
}

void TF_Cgth_Check::saveCheckedValueTab2()
{
    if (!TypedNumberFits(tsfje->text())) {
        Messages::info(NumberRefusedText());
        tsfje->setFocus();
        return;
    }
    const QString number = gl_djh->text();
    auto &db = MainDb();
    // Returns "ok" or the text to show the operator, so any other answer ends the audit here with
    // the dialog still open.
    const QString check = CheckBeforeCancel(number, sh_rq->text());
    if (check != QLatin1String("ok")) {
        Messages::info(check);
        return;
    }
    ReturnAuditChanges changes;
    // Passed on with the sign shown in the dialog, not the negated one of the row.
    changes.refund = tsfje->text().trimmed().toDouble();
    changes.note = tnote->text();
    changes.account = comYhzh->currentText();
    const auto result = auditReturn(db, number, currentReturnSettings(), &changes);
    // Disabled before the message below opens, so that neither the button nor F5 can audit the
    // same return a second time.
    if (result.ok())
        btnOK->setEnabled(false);
    if (!result.message.isEmpty())
        Messages::info(result.message);
    accept();
}
