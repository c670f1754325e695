// Counted-service line dialogs.
#include "members/TF_Hycs_Add.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "members/Enrolment.h"
#include "platform/Messages.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Adds or changes one counted-service line of an enrolment, and offers helpers that let a window
// list, add, modify and delete such lines. The constructor only builds the form and a hidden goods
// panel; FormActivate then opens the goods query and fills the fields, from the current scratch
// line when modifying. A goods is chosen through the panel by takeGoods, and btnOKClick checks the
// entries and writes the scratch line. The helpers refresh the caller's grid afterwards.
TF_Hycs_Add::TF_Hycs_Add(bool modify, QWidget *parent) : MasterDialog(parent), m_modify(modify)
{
    setWindowTitle(modify ? QStringLiteral("修改计次商品") : QStringLiteral("添加计次商品"));
    auto *goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    tgsn = new QLineEdit(goodsBox);
    tgsn->setReadOnly(modify);
    lblName = new QLabel(goodsBox);
    lblUnit = new QLabel(goodsBox);
    lblSpec = new QLabel(goodsBox);
    auto *code = new QHBoxLayout;
    code->addWidget(tgsn, 1);
    // The button drops any filter left from typing, so the panel opens with the full list.
    auto *pick = makeButton(QStringLiteral("..."), [this] {
        m_goods->clearFilter();
        m_panel->show();
        m_panel->raise();
    });
    pick->setHidden(modify);
    code->addWidget(pick);
    auto *gf = new QFormLayout(goodsBox);
    gf->addRow(QStringLiteral("商品编号："), code);
    gf->addRow(QStringLiteral("商品名称："), lblName);
    gf->addRow(QStringLiteral("商品单位："), lblUnit);
    gf->addRow(QStringLiteral("规格型号："), lblSpec);
    auto *payBox = new QGroupBox(QStringLiteral("会员续费情况"), this);
    tje = new QLineEdit(payBox);
    tje->setMaxLength(7);
    auto *v = new QDoubleValidator(-1e7, 1e7, 2, tje);
    // Standard notation keeps out exponents such as 1e5, which would get round the seven-character
    // limit.
    v->setNotation(QDoubleValidator::StandardNotation);
    tje->setValidator(v);
    tcs = new QLineEdit(payBox);
    tcs->setMaxLength(4);
    // The range fits four characters, with the minus sign taking one of them.
    tcs->setValidator(new QIntValidator(-999, 9999, tcs));
    tnote = new QLineEdit(payBox);
    tnote->setMaxLength(64);
    auto *pf = new QFormLayout(payBox);
    pf->addRow(QStringLiteral("所需金额："), tje);
    pf->addRow(QStringLiteral("可用次数："), tcs);
    pf->addRow(QStringLiteral("备注信息："), tnote);
    pf->addRow(
        new QLabel(QStringLiteral("此次交费金额是本计次项目的可用次数的服务金额。\n与会员储值卡内金额无关。"), payBox));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(goodsBox);
    layout->addWidget(payBox);
    layout->addLayout(buttons);

    // The goods list panel, over the dialog.
    m_panel = new QFrame(this);
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setAutoFillBackground(true);
    m_goods = new ListGrid(F_DataModule->query(QStringLiteral("Q_Goods1")), m_panel);
    m_goods->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")}});
    connect(m_goods, &ListGrid::rowDoubleClicked, this, &TF_Hycs_Add::takeGoods);
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    pb->addWidget(makeButton(QStringLiteral("确定"), [this] { takeGoods(); }));
    pb->addWidget(makeButton(QStringLiteral("退出"), [this] { m_panel->hide(); }));
    auto *pl = new QVBoxLayout(m_panel);
    pl->addWidget(m_goods, 1);
    pl->addLayout(pb);
    // The panel is in no layout, so it needs a fixed place and is raised above the form whenever
    // it is shown.
    m_panel->setGeometry(10, 60, 420, 220);
    m_panel->hide();
    // textEdited fires for typing but not for setText, so filling in the code from takeGoods
    // neither clears the labels nor opens the panel again.
    connect(tgsn, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A code typed by hand counts only once it is picked from the list.
        lblName->clear();
        lblUnit->clear();
        lblSpec->clear();
        // The filter captures the key by value because it outlives this call.
        const QString key = text.trimmed();
        m_goods->setFilter([key](const Row &r) {
            return ListKit::anyFieldContains(
                r, {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")}, key);
        });
        m_panel->show();
        m_panel->raise();
    });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    setEnterMovesFocus(true);
    resize(460, 380);
}

void TF_Hycs_Add::FormActivate()
{
    applyFontSize();
    m_panel->hide();
    // g_jm is not shown as a column, but the typed filter searches it. Goods with a nonzero g_jy
    // and the code 00000000 are not offered.
    m_goods->query()->setSQL(QStringLiteral("select g_sn, g_name, dw_name, gg_name, g_jm from jxc_goods "
                                            "where coalesce(g_jy, 0) = 0 and g_sn <> '00000000' order by id"));
    m_goods->query()->open();
    // A new line starts blank with both numbers at 0, so nothing from an earlier use of the form
    // remains.
    if (!m_modify) {
        tgsn->clear();
        lblName->clear();
        lblUnit->clear();
        lblSpec->clear();
        tje->setText(QStringLiteral("0"));
        tcs->setText(QStringLiteral("0"));
        tnote->clear();
        return;
    }
    // The line to edit is whichever row Q_Hycstmp stands on. Its id is kept for btnOKClick, so
    // moving that query later does not change which line is saved.
    const Row line = F_DataModule->query(QStringLiteral("Q_Hycstmp"))->current();
    m_id = line.integer(QStringLiteral("id"));
    tgsn->setText(line.text(QStringLiteral("g_sn")));
    lblName->setText(line.text(QStringLiteral("g_name")));
    // Unit and specification are looked up in the goods table by code; if the goods is not found,
    // both labels are emptied.
    const auto g = MainDb().one(QStringLiteral("select dw_name, gg_name from jxc_goods where g_sn = ? order by id"),
                                {tgsn->text()});
    lblUnit->setText(g ? g->text(QStringLiteral("dw_name")) : QString());
    lblSpec->setText(g ? g->text(QStringLiteral("gg_name")) : QString());
    tje->setText(line.text(QStringLiteral("hc_je")));
    tcs->setText(line.text(QStringLiteral("hc_cs")));
    tnote->setText(line.text(QStringLiteral("hc_note")));
}

void TF_Hycs_Add::takeGoods()
{
    m_panel->hide();
    // The count is of rows that pass the filter. When the typed text matches nothing, the panel
    // just closes and the code stays without a name, which btnOKClick passes on as not picked.
    if (m_goods->visibleRowCount() == 0)
        return;
    const Row &g = m_goods->query()->current();
    tgsn->setText(g.text(QStringLiteral("g_sn")));
    lblName->setText(g.text(QStringLiteral("g_name")));
    lblUnit->setText(g.text(QStringLiteral("dw_name")));
    lblSpec->setText(g.text(QStringLiteral("gg_name")));
    tje->setFocus();
}

bool TF_Hycs_Add::btnOKClick()
{
    // A filled name label is the sign that the goods was picked, as typing in the code field
    // clears it. Empty or unreadable number text converts to 0, so lineRefusal gets 0 for it.
    const QString why =
        enrolment::lineRefusal(tgsn->text(), !lblName->text().isEmpty(), tje->text().toDouble(), tcs->text().toInt());
    if (!why.isEmpty()) {
        Messages::info(why);
        return false;
    }
    // Modifying sends the kept id and no goods code, which matches the read-only code field;
    // adding sends the code.
    if (m_modify)
        enrolment::changeScratchLine(MainDb(), m_id, tje->text().toDouble(), tcs->text().toInt(), tnote->text());
    else
        enrolment::addScratchLine(MainDb(), tgsn->text(), tje->text().toDouble(), tcs->text().toInt(), tnote->text());
    accept();
    return true;
}

void TF_Hycs_Add::done(int r)
{
    // Qt's accept and reject both end in done, so the goods query is closed whether the dialog was
    // saved or left.
    m_goods->query()->close();
    MasterDialog::done(r);
}

// Gives a caller's grid the columns of the scratch lines, so that the windows listing them can
// share one layout.
void setCountedLineColumns(ListGrid *lines)
{
    lines->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                       {QStringLiteral("g_name"), QStringLiteral("计次商品")},
                       {QStringLiteral("hc_rq"), QStringLiteral("添加日期")},
                       {QStringLiteral("hc_je"), QStringLiteral("续费金额"), 2},
                       {QStringLiteral("hc_cs"), QStringLiteral("使用次数")},
                       {QStringLiteral("a_name"), QStringLiteral("操作员")},
                       {QStringLiteral("hc_note"), QStringLiteral("备注")}});
}

void addCountedLine(ListGrid *lines, QWidget *parent)
{
    {
        // The inner block destroys the dialog before the grid is refreshed.
        TF_Hycs_Add dialog(false, parent);
        dialog.exec();
    }
    // The refresh does not depend on the dialog's result; after a cancel it simply reads the same
    // lines again.
    lines->query()->refresh();
}

void modifyCountedLine(ListGrid *lines, QWidget *parent)
{
    // Without a line there is nothing to load into the form, so no dialog opens.
    if (lines->query()->isEmpty())
        return;
    {
        TF_Hycs_Modi dialog(parent);
        dialog.exec();
    }
    lines->query()->refresh();
}

void deleteCountedLine(ListGrid *lines)
{
    // The empty test stands first, so the question is asked only when there is a line to delete.
    if (lines->query()->isEmpty() || !Messages::ask(QStringLiteral("您确定要删除该信息吗！")))
        return;
    // The id comes from the query's current row, so it is read before the refresh can move that
    // row.
    enrolment::deleteScratchLine(MainDb(), lines->query()->current().integer(QStringLiteral("id")));
    lines->query()->refresh();
}
