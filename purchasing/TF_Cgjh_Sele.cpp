// The purchase line editor.
#include "purchasing/TF_Cgjh_Sele.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "purchasing/TF_Cgjh.h"
#include "purchasing/TF_Cgjh_Add.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TF_Cgjh_Sele *F_Cgjh_Sele = nullptr;

using namespace purchasing;

namespace {
double value(const QLineEdit *e) { return e->text().trimmed().toDouble(); }
} // namespace

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("商品信息(采购进货)"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    int row = 0;
    auto info = [&](const QString &caption, QLabel *&label) {
        label = new QLabel;
        g->addWidget(new QLabel(caption), row / 2, (row % 2) * 2);
        g->addWidget(label, row / 2, (row % 2) * 2 + 1);
        ++row;
    };
    info(QStringLiteral("商品编号："), gsn);
    info(QStringLiteral("商品名称："), gname);
    info(QStringLiteral("规格型号："), ggname);
    info(QStringLiteral("单        位："), dwname);
    info(QStringLiteral("颜        色："), colorname);
    info(QStringLiteral("生产厂商："), gsccs);
    info(QStringLiteral("备        注："), gbz);
    info(QStringLiteral("当前库存："), gkc);
    info(QStringLiteral("上次进价："), gscjj);
    lay->addLayout(g);
    auto *f = new QGridLayout;
    auto field = [&](int r, int c, const QString &caption, QLineEdit *&edit) {
        edit = new QLineEdit;
        f->addWidget(new QLabel(caption), r, c * 2);
        f->addWidget(edit, r, c * 2 + 1);
    };
    field(0, 0, QStringLiteral("数量："), tsl);
    field(0, 1, QStringLiteral("参考进价："), tgpjjj);
    field(1, 0, QStringLiteral("税率："), ttax);
    field(1, 1, QStringLiteral("含税单价："), ttaxdj);
    field(2, 0, QStringLiteral("打折率："), tdzl);
    f->addWidget(new QLabel(QStringLiteral("1为不打折,0.8为打8折")), 2, 2, 1, 2);
    field(3, 0, QStringLiteral("总计："), tzje);
    field(3, 1, QStringLiteral("备注："), tnote);
    tdzl->setMaxLength(6);
    tzje->setMaxLength(14);
    tnote->setMaxLength(64);
    // The quantity ignores the minus key.
    auto *noMinus = new QDoubleValidator(0, 1e12, 8, tsl);
    noMinus->setNotation(QDoubleValidator::StandardNotation);
    tsl->setValidator(noMinus);
    lay->addLayout(f);

    cxPage = new QTabWidget;
    historyGrid = new ListGrid(F_DataModule->query(QStringLiteral("Q_JhLs")));
    historyGrid->setColumns({{QStringLiteral("j_jhrq"), QStringLiteral("供货日期")},
                             {QStringLiteral("j_sn"), QStringLiteral("单据号")},
                             {QStringLiteral("jh_dj"), QStringLiteral("采购单价"), 2},
                             {QStringLiteral("jh_sl"), QStringLiteral("数量"), 2},
                             {QStringLiteral("jh_zje"), QStringLiteral("总金额"), 2}});
    historyGrid->setFooter(QStringLiteral("jh_sl"), [](const ListGrid &grid) {
        double sum = 0;
        for (const auto &r : grid.visibleRows())
            sum += r.num(QStringLiteral("jh_sl"));
        return QString::number(sum, 'f', QtyDecimals);
    });
    quoteGrid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Zjbj")));
    quoteGrid->setColumns({{QStringLiteral("gb_bjrq"), QStringLiteral("报价日期")},
                           {QStringLiteral("gb_bj"), QStringLiteral("报价"), 2},
                           {QStringLiteral("g_jj"), QStringLiteral("预设进价"), 2},
                           {QStringLiteral("g_sj"), QStringLiteral("预设售价"), 2},
                           {QStringLiteral("u_name"), QStringLiteral("报价人")},
                           {QStringLiteral("gb_note"), QStringLiteral("备注")}});
    cxPage->addTab(historyGrid, QStringLiteral("该商品进货记录"));
    cxPage->addTab(quoteGrid, QStringLiteral("报价记录"));
    lay->addWidget(cxPage);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    lay->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });

    connect(tsl, &QLineEdit::textEdited, this, [this] { m_model.setQuantity(value(tsl)); showValues(tsl); });
    connect(tgpjjj, &QLineEdit::textEdited, this, [this] { m_model.setNetPrice(value(tgpjjj)); showValues(tgpjjj); });
    connect(ttax, &QLineEdit::textEdited, this, [this] { m_model.setTaxRate(value(ttax)); showValues(ttax); });
    connect(ttaxdj, &QLineEdit::textEdited, this, [this] { m_model.typeTaxPrice(value(ttaxdj)); showValues(ttaxdj); });
    connect(tdzl, &QLineEdit::textEdited, this, [this] { m_model.setDiscount(value(tdzl)); showValues(tdzl); });
    connect(tzje, &QLineEdit::textEdited, this, [this] { m_model.typeTotal(value(tzje)); showValues(tzje); });
    connect(quoteGrid, &ListGrid::rowDoubleClicked, this, [this] {
        auto *q = quoteGrid->query();
        if (!q->isOpen() || q->isEmpty())
            return;
        m_model.takeQuote(q->current().num(QStringLiteral("gb_bj")));
        showValues();
    });
    tsl->setText(QStringLiteral("1"));
}

TF_Cgjh_Sele::~TF_Cgjh_Sele()
{
    if (F_Cgjh_Sele == this)
        F_Cgjh_Sele = nullptr;
}

void TF_Cgjh_Sele::showValues(QLineEdit *typing)
{
    const int A = AmountDecimals;
    auto put = [typing](QLineEdit *e, const QString &t) {
        if (e != typing)
            e->setText(t);
    };
    put(tsl, QString::number(m_model.quantity(), 'f', QtyDecimals));
    put(tgpjjj, QString::number(m_model.netPrice(), 'f', A));
    put(ttax, QString::number(m_model.taxRate(), 'f', 4));
    put(ttaxdj, QString::number(m_model.taxPrice(), 'f', A));
    put(tdzl, QString::number(m_model.discount(), 'f', 4));
    put(tzje, QString::number(m_model.total(), 'f', A));
}

void TF_Cgjh_Sele::setZje()
{
    m_model.setQuantity(value(tsl));
    showValues();
}

void TF_Cgjh_Sele::FormActivate()
{
    applyFontSize();
    auto &db = MainDb();
    const auto s = currentReceiptSettings();
    m_model = LineEditorModel(s, IsTrue(DiscountOn));
    if (FormFlag == QLatin1String("cgjhsh")) {
        auto *list = F_DataModule->query(QStringLiteral("Q_Shdj"));
        m_supplier = list->field(QStringLiteral("ghs_sn"));
        LineWarehouseSn = list->field(QStringLiteral("ck_sn"));
    } else {
        m_supplier = SelSupplierSn;
        LineWarehouseSn = F_Cgjh ? F_Cgjh->comCk->currentData().toString() : QString();
    }
    const auto goods = db.one(QStringLiteral("select * from jxc_goods where g_sn = ?"), {SeleSn});
    auto text = [&](const char *c) { return goods ? goods->text(QString::fromLatin1(c)) : QString(); };
    gsn->setText(SeleSn);
    gname->setText(text("g_name"));
    ggname->setText(text("gg_name"));
    dwname->setText(text("dw_name"));
    colorname->setText(text("color_name"));
    gsccs->setText(text("g_sccs"));
    gbz->setText(text("g_bz"));
    gkc->setText(GetStockQty(db, LineWarehouseSn, SeleSn));
    gscjj->setText(CurrencySymbol + text("g_scjj") + QStringLiteral("元"));
    double price = goods ? goods->num(QStringLiteral("g_pjjj")) : 0;
    if (PurchasePriceSource == QLatin1String("1"))
        price = goods ? goods->num(QStringLiteral("g_scjj")) : 0;
    else if (PurchasePriceSource == QLatin1String("2"))
        price = goods ? goods->num(QStringLiteral("g_jj")) : 0;
    cxPage->setCurrentIndex(0);

    // The last ten audited purchases of the goods (of this supplier with cs_employ on).
    auto *history = F_DataModule->query(QStringLiteral("Q_JhLs"));
    if (IsTrue(ShowSupplierHistory))
        history->setSQL(QStringLiteral("select d.j_jhrq, s.j_sn, s.jh_dj, s.jh_sl, s.jh_zje from jxc_jhsp s join jxc_jhd d on d.j_sn = s.j_sn "
                                       "where s.g_sn = ? and d.j_status = 1 and d.ghs_sn = ? order by s.j_sn desc, s.id desc limit 10"),
                        {SeleSn, m_supplier});
    else
        history->setSQL(QStringLiteral("select d.j_jhrq, s.j_sn, s.jh_dj, s.jh_sl, s.jh_zje from jxc_jhsp s join jxc_jhd d on d.j_sn = s.j_sn "
                                       "where s.g_sn = ? and d.j_status = 1 order by s.j_sn desc, s.id desc limit 10"),
                        {SeleSn});
    history->open();
    auto *quotes = F_DataModule->query(QStringLiteral("Q_Zjbj"));
    quotes->setSQL(QStringLiteral("select b.*, g.g_jj, g.g_sj, u.u_name from jxc_ghsbj b join jxc_goods g on g.g_sn = b.g_sn "
                                  "join jxc_user u on u.u_sn = b.u_sn where b.g_sn = ? and b.ghs_sn = ? order by b.id limit 10"),
                   {SeleSn, m_supplier});
    quotes->open();
    cxPage->setTabVisible(1, quotes->recordCount() > 0);
    if (quotes->recordCount() > 0)
        cxPage->setCurrentIndex(1);

    // Mode values over the goods' proposal.
    double sl = value(tsl) > 0 ? value(tsl) : 1, dj = price, tax = DefaultTaxRate.toDouble(), taxdj = 0, dzl = 1;
    QString note;
    const auto target = editorTargetOf(EditFlag);
    const Row *row = nullptr;
    if (target == EditorTarget::Scratch)
        row = &F_DataModule->query(QStringLiteral("Q_Tempspxf"))->current();
    else if (target == EditorTarget::Line)
        row = &F_DataModule->query(QStringLiteral("Q_Jhsp"))->current();
    else if (target == EditorTarget::PendingLine)
        row = &F_DataModule->query(QStringLiteral("Q_Shsp"))->current();
    if (row && target == EditorTarget::Scratch) {
        dj = row->num(QStringLiteral("ts_dj"));
        dzl = row->num(QStringLiteral("ts_dzl"));
        sl = row->num(QStringLiteral("ts_sl"));
        tax = row->num(QStringLiteral("ts_tax"));
        taxdj = row->num(QStringLiteral("ts_taxdj"));
        note = row->text(QStringLiteral("ts_note"));
    } else if (row) {
        dj = row->num(QStringLiteral("jh_dj"));
        dzl = row->num(QStringLiteral("jh_dzl"));
        sl = row->num(QStringLiteral("jh_sl"));
        tax = row->num(QStringLiteral("jh_tax"));
        taxdj = row->num(QStringLiteral("jh_taxdj"));
        note = row->text(QStringLiteral("jh_bz"));
    }
    tnote->setText(note);
    m_model.load(sl, dj, tax, taxdj, dzl);
    showValues();
    tsl->setFocus();

    const bool cost = RightSeeCost;
    gscjj->setVisible(cost);
    tgpjjj->setEnabled(cost);
    cxPage->setVisible(cost);
    tzje->setVisible(cost);
    const bool tx = IsTrue(TaxOn) && cost;
    ttax->setVisible(tx);
    ttaxdj->setVisible(tx);
    tdzl->setVisible(IsTrue(DiscountOn) && cost);
}

void TF_Cgjh_Sele::btnOKClick()
{
    auto line = m_model.confirm();
    if (!line) {
        Messages::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        return;
    }
    auto &db = MainDb();
    const auto s = currentReceiptSettings();
    const auto target = editorTargetOf(EditFlag);
    switch (target) {
    case EditorTarget::NewScratch:
        saveEditorLine(db, target, 0, {}, SeleSn, *line, tnote->text(), s);
        F_DataModule->query(QStringLiteral("Q_Tempspxf"))->refresh();
        break;
    case EditorTarget::Scratch: {
        auto *q = F_DataModule->query(QStringLiteral("Q_Tempspxf"));
        saveEditorLine(db, target, q->current().integer(QStringLiteral("id")), {}, SeleSn, *line, tnote->text(), s);
        q->refresh();
        break;
    }
    case EditorTarget::NewLine: {
        if (!F_Cgjh)
            break;
        const QString number = ensureOwnNumber(db, F_Cgjh->billNo(), F_Cgjh->billDate(), s);
        F_Cgjh->jsn->setText(number);
        saveEditorLine(db, target, 0, number, SeleSn, *line, tnote->text(), s);
        F_Cgjh->openGridViewData(number);
        break;
    }
    case EditorTarget::Line: {
        auto *q = F_DataModule->query(QStringLiteral("Q_Jhsp"));
        saveEditorLine(db, target, q->current().integer(QStringLiteral("id")), {}, SeleSn, *line, tnote->text(), s);
        q->refresh();
        break;
    }
    case EditorTarget::PendingLine: {
        auto *q = F_DataModule->query(QStringLiteral("Q_Shsp"));
        saveEditorLine(db, target, q->current().integer(QStringLiteral("id")), {}, SeleSn, *line, tnote->text(), s);
        q->refresh();
        if (F_Cgjh)
            F_Cgjh->updateCheckShdjYfje();
        break;
    }
    }
    accept();
}
