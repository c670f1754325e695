// The goods picker of purchase receipts.
#include "purchasing/TF_Cgjh_Add.h"

#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/DocumentWindow.h"
#include "frame/ListWindow.h"
#include "masterdata/TF_Spxxgl_Add.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchaseReceipt.h"
#include "purchasing/TF_Cgjh.h"
#include "purchasing/TF_Cgjh_Sele.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TF_Cgjh_Add *F_Cgjh_Add = nullptr;

using namespace purchasing;

namespace {

const QVector<QueryModel::Column> &goodsColumns()
{
    static const QVector<QueryModel::Column> c = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                                  {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                                  {QStringLiteral("dw_name"), QStringLiteral("单位")},
                                                  {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                                                  {QStringLiteral("color_name"), QStringLiteral("颜色")},
                                                  {QStringLiteral("g_jj"), QStringLiteral("参考进价"), 2},
                                                  {QStringLiteral("kc_sl"), QStringLiteral("库存数"), 2}};
    return c;
}

} // namespace

TF_Cgjh_Add::TF_Cgjh_Add(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("增加商品(采购进货)"));
    resize(1200, 640);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Label5 = new QLabel;
    tkey = new QLineEdit;
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    ListKit::refuseTypedCharacters(tkey);
    tsl = new QLineEdit(QStringLiteral("1"));
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"));
    chkGhs = new QCheckBox(QStringLiteral("只显示当前供货商的商品信息"));
    btnAdd = makeButton(QStringLiteral("添加新商品"), [this] { btnAddClick(); });
    top->addWidget(Label5);
    top->addWidget(tkey);
    top->addWidget(new QLabel(QStringLiteral("默认添加数量：")));
    top->addWidget(tsl);
    top->addWidget(chkCk);
    top->addWidget(chkGhs);
    top->addWidget(btnAdd);
    lay->addLayout(top);

    auto *split = new QSplitter;
    cxTabs = new QTabWidget;
    goodsList = new ListGrid(F_DataModule->query(QStringLiteral("Q_GoodsJh")));
    goodsList->setColumns(goodsColumns());
    goodsList->setFooter(QStringLiteral("g_sn"), [](const ListGrid &g) {
        return QStringLiteral("合计：") + QString::number(g.query()->recordCount());
    });
    cxTabs->addTab(goodsList, QStringLiteral("商品清单"));
    auto *treePage = new QSplitter;
    DBTreeView = new QTreeWidget;
    DBTreeView->setHeaderHidden(true);
    goodsList2 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Goods2")));
    goodsList2->setColumns(goodsColumns());
    goodsList2->setFooter(QStringLiteral("g_sn"), [](const ListGrid &g) { return QString::number(g.query()->recordCount()); });
    treePage->addWidget(DBTreeView);
    treePage->addWidget(goodsList2);
    cxTabs->addTab(treePage, QStringLiteral("商品列表"));
    for (ListGrid *l : {goodsList, goodsList2}) {
        l->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l->view(), &QWidget::customContextMenuRequested, this, [this, l](const QPoint &p) {
            QMenu menu;
            menu.addAction(QStringLiteral("加入选中商品(&Z)"), this, [this] { btnSeleClick(); });
            menu.exec(l->view()->viewport()->mapToGlobal(p));
        });
        connect(l, &ListGrid::rowDoubleClicked, this, [this] {
            if (IsTrue(DoubleClickSelect))
                AutoSelect();
            else
                btnSeleClick();
        });
        l->view()->installEventFilter(this);
    }
    split->addWidget(cxTabs);

    auto *right = new QWidget;
    auto *rl = new QVBoxLayout(right);
    btnSele = makeButton(QStringLiteral("加入所选商品"), [this] { btnSeleClick(); });
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8"));
    rl->addWidget(btnSele);
    cxGrid1View = new DocumentGrid(F_DataModule->query(QStringLiteral("Q_Tempspxf")));
    cxGrid1View->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                             {QStringLiteral("dw_name"), QStringLiteral("单位")},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                             {QStringLiteral("color_name"), QStringLiteral("颜色")},
                             {QStringLiteral("ts_dj"), QStringLiteral("进价"), 2},
                             {QStringLiteral("ts_sl"), QStringLiteral("数量"), 2},
                             {QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), 2},
                             {QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 4},
                             {QStringLiteral("g_sj"), QStringLiteral("折后价"), 2},
                             {QStringLiteral("ts_zje"), QStringLiteral("总金额"), 2}});
    cxGrid1View->setEditable({{QStringLiteral("ts_dj"), QStringLiteral("dj")},
                              {QStringLiteral("ts_sl"), QStringLiteral("sl")},
                              {QStringLiteral("ts_taxdj"), QStringLiteral("taxdj")},
                              {QStringLiteral("ts_dzl"), QStringLiteral("dzl")}});
    cxGrid1View->setSums({QStringLiteral("ts_sl"), QStringLiteral("ts_zje")});
    rl->addWidget(cxGrid1View);
    auto *rb = new QHBoxLayout;
    btnModi = makeButton(QStringLiteral("修改(F9)"), [this] { btnModiClick(); });
    btnDel = makeButton(QStringLiteral("删除(Del)"), [this] { btnDelClick(); });
    btnOK = makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = makeButton(QStringLiteral("取消(Esc)"), [this] { close(); });
    for (auto *b : {btnModi, btnDel, btnOK, btnCancel})
        rb->addWidget(b);
    rl->addLayout(rb);
    split->addWidget(right);
    lay->addWidget(split);
    right->setMinimumWidth(509);

    cxGrid1View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu;
        menu.addAction(QStringLiteral("修改(&X)"), this, [this] { btnModiClick(); });
        menu.addAction(QStringLiteral("删除(&Y)"), this, [this] { btnDelClick(); });
        menu.addAction(QStringLiteral("删除全部(&Z)"), this, [this] { btnDelAllClick(); });
        menu.exec(cxGrid1View->view()->viewport()->mapToGlobal(p));
    });
    connect(cxGrid1View, &DocumentGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connect(cxGrid1View, &DocumentGrid::lineEdited, this, &TF_Cgjh_Add::setChange);
    connect(tkey, &QLineEdit::textEdited, this, [this] {
        if (!IsTrue(SearchOnEnter))
            hcjSx();
    });
    connect(tkey, &QLineEdit::returnPressed, this, [this] {
        hcjSx();
        SearchEnterMark = QStringLiteral("r");
        activeList()->view()->setFocus();
    });
    connect(chkCk, &QCheckBox::clicked, this, [this] { cxPageChange(); });
    connect(chkGhs, &QCheckBox::clicked, this, [this] { cxPageChange(); });
    connect(cxTabs, &QTabWidget::currentChanged, this, [this] { cxPageChange(); });
    connect(DBTreeView, &QTreeWidget::itemClicked, this, [this] { cxPageChange(); });

    bindKey(Qt::Key_Delete, [this] { btnDelClick(); });
    bindKey(Qt::Key_F9, [this] { btnModiClick(); });
    bindKey(Qt::Key_F8, [this] { btnSeleClick(); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

TF_Cgjh_Add::~TF_Cgjh_Add()
{
    if (F_Cgjh_Add == this)
        F_Cgjh_Add = nullptr;
}

ListGrid *TF_Cgjh_Add::activeList() const { return cxTabs->currentIndex() == 0 ? goodsList : goodsList2; }

QString TF_Cgjh_Add::documentNumber() const
{
    if (FormFlag == QLatin1String("cgjhsh"))
        return F_DataModule->query(QStringLiteral("Q_Shdj"))->field(QStringLiteral("j_sn"));
    return F_Cgjh ? F_Cgjh->billNo() : QString();
}

void TF_Cgjh_Add::FormActivate()
{
    applyFontSize();
    m_confirmed = false;
    tkey->clear();
    goodsList->clearFilter();
    goodsList2->clearFilter();
    Label5->setText(IsTrue(SearchOnEnter) ? QStringLiteral("输入商品编号或名称,回车查询：")
                                          : QStringLiteral("输入商品编号或名称查询商品："));
    ListShape = QStringLiteral("1");
    if (FormFlag == QLatin1String("cgjh")) {
        PickWarehouseSn = F_Cgjh ? F_Cgjh->comCk->currentData().toString() : QString();
        PickSupplierSn = SelSupplierSn;
    } else if (FormFlag == QLatin1String("cgjhsh")) {
        auto *list = F_DataModule->query(QStringLiteral("Q_Shdj"));
        PickWarehouseSn = list->field(QStringLiteral("ck_sn"));
        PickSupplierSn = list->field(QStringLiteral("ghs_sn"));
    }
    // The category tree without its root; the first leaf is selected.
    DBTreeView->clear();
    QHash<QString, QTreeWidgetItem *> items;
    const auto classes = MainDb().query(QStringLiteral("select * from jxc_goodsclass where gc_pid <> 0 order by gc_sn, gc_key"));
    for (const auto &r : classes) {
        auto *item = new QTreeWidgetItem({r.text(QStringLiteral("gc_name"))});
        item->setData(0, Qt::UserRole, r.text(QStringLiteral("gc_sn")));
        items.insert(r.text(QStringLiteral("gc_key")), item);
    }
    for (const auto &r : classes) {
        auto *item = items.value(r.text(QStringLiteral("gc_key")));
        if (auto *parent = items.value(r.text(QStringLiteral("gc_pid"))))
            parent->addChild(item);
        else
            DBTreeView->addTopLevelItem(item);
    }
    DBTreeView->expandAll();
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it)
        if ((*it)->childCount() == 0) {
            DBTreeView->setCurrentItem(*it);
            break;
        }
    cxTabs->blockSignals(true);
    cxTabs->setCurrentIndex(0);
    cxTabs->blockSignals(false);
    const bool bound = IsTrue(WarehouseBindingOn);
    chkCk->setChecked(bound);
    chkCk->setEnabled(!bound);
    chkGhs->setChecked(false);
    cxPageChange();
    clearScratch(MainDb(), currentReceiptSettings());
    openSelection();
    btnAdd->setVisible(HasRight(QStringLiteral("qtcz"), 1));
    const bool cost = RightSeeCost;
    for (ListGrid *l : {goodsList, goodsList2}) {
        auto columns = goodsColumns();
        columns[5].visible = cost;
        l->setColumns(columns);
    }
    cxGrid1View->setColumnVisible(QStringLiteral("ts_dj"), cost);
    cxGrid1View->setColumnVisible(QStringLiteral("ts_zje"), cost);
    cxGrid1View->setColumnVisible(QStringLiteral("ts_taxdj"), IsTrue(TaxOn) && cost);
    const bool discount = CanSeePrice(DiscountOn, QStringLiteral("cj")) && IsTrue(DiscountOn);
    cxGrid1View->setColumnVisible(QStringLiteral("ts_dzl"), discount);
    cxGrid1View->setColumnVisible(QStringLiteral("g_sj"), discount);
    tsl->setText(QStringLiteral("1"));
    tkey->setFocus();
}

void TF_Cgjh_Add::cxPageChange()
{
    const bool tree = cxTabs->currentIndex() == 1;
    const bool ck = chkCk->isChecked();
    const bool ghs = chkGhs->isChecked();
    Params params;
    QString from = QStringLiteral("select g.*, g.g_kc as kc_sl from jxc_goods g");
    QString where = QStringLiteral(" where g.g_jy = 0 and g.g_sn <> '00000000'");
    if (ck) {
        ListShape = QStringLiteral("2");
        from = QStringLiteral("select g.*, k.kc_sl from jxc_goods g ")
               + (IsTrue(WarehouseBindingOn) && !ghs ? QStringLiteral("left join") : QStringLiteral("join"))
               + QStringLiteral(" jxc_kcsp k on k.g_sn = g.g_sn and k.ck_sn = ?");
        params << PickWarehouseSn;
        if (ghs) {
            where += QStringLiteral(" and exists (select 1 from jxc_jhsp s join jxc_jhd d on d.j_sn = s.j_sn where s.g_sn = g.g_sn"
                                    " and d.j_status = 1 and d.ghs_sn = ? and d.ck_sn = ?)");
            params << PickSupplierSn << PickWarehouseSn;
        }
    } else if (ghs) {
        ListShape = QStringLiteral("3");
        where += QStringLiteral(" and exists (select 1 from jxc_jhsp s join jxc_jhd d on d.j_sn = s.j_sn where s.g_sn = g.g_sn"
                                " and d.j_status = 1 and d.ghs_sn = ?)");
        params << PickSupplierSn;
    } else {
        ListShape = QStringLiteral("1");
    }
    if (tree) {
        where += QStringLiteral(" and g.gc_sn = ?");
        params << (DBTreeView->currentItem() ? DBTreeView->currentItem()->data(0, Qt::UserRole).toString() : QString());
    }
    auto *q = F_DataModule->query(tree ? QStringLiteral("Q_Goods2") : QStringLiteral("Q_GoodsJh"));
    q->setSQL(from + where + QStringLiteral(" order by g.g_cgpl desc, g.g_sn"), params);
    q->open();
    hcjSx();
}

void TF_Cgjh_Add::hcjSx()
{
    ListGrid *l = activeList();
    l->clearFilter();
    const QString key = tkey->text().trimmed().toUpper();
    if (key.isEmpty())
        return;
    static const QStringList fields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                       QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")};
    l->setFilter([key](const Row &r) { return ListKit::anyFieldContains(r, fields, key); });
}

void TF_Cgjh_Add::openSelection()
{
    auto *q = F_DataModule->query(QStringLiteral("Q_Tempspxf"));
    q->setSQL(QStringLiteral("select t.*, t.ts_dj * t.ts_dzl as g_sj, g.g_name, g.dw_name, g.gg_name, g.color_name "
                             "from jxc_tempspxf t left join jxc_goods g on g.g_sn = t.g_sn where t.a_name = ? and t.ts_dzl > 0 "
                             "order by t.id desc"),
              {CurAdminName});
    q->open();
    cxGrid1View->refreshFooter();
}

QStringList TF_Cgjh_Add::selectedGoods() const
{
    ListGrid *l = activeList();
    const Rows rows = l->visibleRows();
    QStringList goods;
    for (const auto &i : l->view()->selectionModel()->selectedRows())
        if (i.row() < rows.size())
            goods << rows.at(i.row()).text(QStringLiteral("g_sn"));
    return goods;
}

void TF_Cgjh_Add::AddGoods()
{
    const auto s = currentReceiptSettings();
    if (RepeatAnswer != QLatin1String("2") && alreadyPicked(MainDb(), SeleSn, documentNumber(), s)) {
        if (RepeatAnswer == QLatin1String("1"))
            return;
        if (!Messages::ask(QStringLiteral("该商品已添加，需要重复添加吗？"))) {
            RepeatAnswer = QStringLiteral("1");
            return;
        }
        RepeatAnswer = QStringLiteral("2");
    }
    addScratchRow(MainDb(), SeleSn, tsl->text().toDouble(), s);
}

void TF_Cgjh_Add::btnSeleClick()
{
    RepeatAnswer.clear();
    ListGrid *l = activeList();
    if (l->visibleRowCount() == 0)
        return;
    const QStringList goods = selectedGoods();
    if (goods.size() > 300) {
        Messages::info(QStringLiteral("批量添加不能超过300行！"));
        return;
    }
    if (goods.size() >= 2) {
        if (tsl->text().toDouble() <= 0) {
            Messages::info(QStringLiteral("默认添加数量必须大于0！"));
            return;
        }
        for (const auto &g : goods) {
            SeleSn = g;
            AddGoods();
        }
        openSelection();
        SeleSn.clear();
        return;
    }
    auto *q = l->query();
    if (q->isEmpty())
        return;
    SeleSn = q->field(QStringLiteral("g_sn"));
    if (alreadyPicked(MainDb(), SeleSn, documentNumber(), currentReceiptSettings())
        && !Messages::ask(QStringLiteral("该商品已添加，需要重复添加吗？")))
        return;
    if (!F_Cgjh_Sele)
        F_Cgjh_Sele = new TF_Cgjh_Sele(this);
    EditFlag = QStringLiteral("cgjh_add");
    F_Cgjh_Sele->exec();
    openSelection();
    tkey->setFocus();
    SeleSn.clear();
    EditFlag.clear();
}

void TF_Cgjh_Add::AutoSelect()
{
    RepeatAnswer.clear();
    if (tsl->text().toDouble() <= 0) {
        Messages::info(QStringLiteral("默认添加数量必须大于0！"));
        return;
    }
    auto *q = activeList()->query();
    if (!q->isOpen() || q->isEmpty())
        return;
    SeleSn = q->field(QStringLiteral("g_sn"));
    AddGoods();
    openSelection();
    SeleSn.clear();
}

void TF_Cgjh_Add::setChange(qint64 rowId, const QString &key, const QString &text)
{
    editScratchCell(MainDb(), rowId, key, text, currentReceiptSettings());
    cxGrid1View->reload();
}

void TF_Cgjh_Add::btnModiClick()
{
    auto *q = cxGrid1View->query();
    if (!q->isOpen() || q->isEmpty())
        return;
    SeleSn = q->field(QStringLiteral("g_sn"));
    EditFlag = QStringLiteral("cgjh_modi");
    if (!F_Cgjh_Sele)
        F_Cgjh_Sele = new TF_Cgjh_Sele(this);
    F_Cgjh_Sele->exec();
    SeleSn.clear();
    EditFlag.clear();
    tkey->setFocus();
}

void TF_Cgjh_Add::btnDelClick()
{
    auto *q = cxGrid1View->query();
    if (!q->isOpen() || q->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    MainDb().exec(QStringLiteral("delete from jxc_tempspxf where id = ?"), {q->current().integer(QStringLiteral("id"))});
    openSelection();
}

void TF_Cgjh_Add::btnDelAllClick()
{
    if (!Messages::ask(QStringLiteral("您确定要删除当前全部商品吗！")))
        return;
    clearScratch(MainDb(), currentReceiptSettings());
    openSelection();
}

void TF_Cgjh_Add::btnAddClick()
{
    SeleSn.clear();
    // The goods add dialog is kept once made; it answers with the new code in SeleSn.
    if (!F_Spxxgl_Add)
        F_Spxxgl_Add = new TF_Spxxgl_Add(window());
    F_Spxxgl_Add->exec();
    if (SeleSn.isEmpty())
        return;
    EditFlag = QStringLiteral("cgjh_add");
    if (!F_Cgjh_Sele)
        F_Cgjh_Sele = new TF_Cgjh_Sele(this);
    F_Cgjh_Sele->exec();
    EditFlag.clear();
    SeleSn.clear();
    cxPageChange();
    openSelection();
}

void TF_Cgjh_Add::btnOKClick()
{
    auto &db = MainDb();
    const auto s = currentReceiptSettings();
    QString number = documentNumber();
    const bool entry = FormFlag != QLatin1String("cgjhsh");
    if (entry && F_Cgjh) {
        number = ensureOwnNumber(db, number, F_Cgjh->billDate(), s);
        F_Cgjh->jsn->setText(number);
    }
    copyScratchRows(db, number, s);
    if (entry && F_Cgjh) {
        F_Cgjh->openGridViewData(number);
        F_Cgjh->updateBottomJe();
        F_Cgjh->comUser->setFocus();
        const bool lines = F_Cgjh->cxGridView->rowCount() > 0;
        F_Cgjh->btnModi->setVisible(lines);
        F_Cgjh->btnDel->setVisible(lines);
        F_Cgjh->btnPrin->setVisible(lines && !IsTrue(NoPrintBeforeSave));
    } else if (F_Cgjh) {
        F_DataModule->query(QStringLiteral("Q_Shsp"))->refresh();
        F_Cgjh->updateCheckShdjYfje();
        F_Cgjh->setShspList();
    }
    openSelection();
    m_confirmed = true;
    accept();
}

void TF_Cgjh_Add::done(int r)
{
    auto *q = cxGrid1View->query();
    if (!m_confirmed && q->isOpen() && !q->isEmpty()) {
        const auto answer = Messages::askYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"));
        if (answer == Messages::Cancel)
            return;
        if (answer == Messages::Yes) {
            btnOKClick();
            return;
        }
        clearScratch(MainDb(), currentReceiptSettings());
        openSelection();
    }
    m_confirmed = false;
    for (const char *n : {"Q_GoodsJh", "Q_Tempspxf", "ADOQueryGoodsClass2", "Q_Zjjh", "Q_Goods2"})
        F_DataModule->query(QString::fromLatin1(n))->close();
    MasterDialog::done(r);
}
