// The goods list's batch dialogs.
#include "masterdata/TF_Spxxgl_Batch.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsList.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// "选择商品个数：" with the count, in one row.
QHBoxLayout *countRow(QLabel *count, QWidget *parent)
{
    // The row has no parent yet; it gets one when the calling constructor passes it to addLayout.
    // The count label is created by the caller, which keeps the pointer so that FormActivate can
    // fill it in later.
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("选择商品个数："), parent));
    row->addWidget(count, 1);
    count->setStyleSheet(QStringLiteral("color: #c83232; font-weight: bold;"));
    return row;
}

QLineEdit *numberEdit(int maxLength, int decimals, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    auto *v = new QDoubleValidator(0, 999999999, decimals, e);
    // The validator's default notation is scientific, which would let an exponent such as 1e5 be
    // typed.
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setAlignment(Qt::AlignRight);
    return e;
}
} // namespace

// ---------------------------------------------------------------- batch delete

TF_Spxxgl_Dele::TF_Spxxgl_Dele(const QVector<ListedGoods> &goods, std::function<void()> reread, QWidget *parent)
    : MasterDialog(parent), m_goods(goods), m_reread(std::move(reread))
{
    // The selection is copied into m_goods, so a later change in the list does not alter what this
    // dialog deletes.
    setWindowTitle(QStringLiteral("批量删除商品"));
    lCount = new QLabel(this);
    auto *confirm = new QGroupBox(QStringLiteral("确认信息"), this);
    auto *notes = new QVBoxLayout(confirm);
    for (const QString &t : {QStringLiteral("已经发生业务的商品不会删除，"), QStringLiteral("商品删除之后无法恢复，"),
                             QStringLiteral("请确认无误后点击“确认删除”按钮。")})
        notes->addWidget(new QLabel(t, confirm));
    auto *results = new QGroupBox(QStringLiteral("删除结果提示"), this);
    memResult = new QPlainTextEdit(results);
    memResult->setReadOnly(true);
    (new QVBoxLayout(results))->addWidget(memResult);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(countRow(lCount, this));
    layout->addWidget(confirm);
    layout->addWidget(results, 1);
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("确认删除(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)"), [] { SeleSn.clear(); }));
    resize(520, 420);
}

// Fills the count and drops result lines left from an earlier run.
void TF_Spxxgl_Dele::FormActivate()
{
    applyFontSize();
    lCount->setText(QString::number(m_goods.size()));
    memResult->clear();
}

// Asks first, and a refusal leaves goods and results untouched. After the run the dialog stays
// open, so that the lines in memResult can be read; the other dialogs here close on success.
void TF_Spxxgl_Dele::btnOKClick()
{
    if (!Messages::ask(QStringLiteral("您确定要删除选中商品信息吗！")))
        return;
    memResult->clear();
    QVector<QPair<QString, QString>> list;
    // Each pair is code first, name second; the id of the goods is not passed on.
    for (const ListedGoods &g : m_goods)
        list << qMakePair(g.sn, g.name);
    const auto result = goods::deleteGoodsBatch(MainDb(), list);
    for (const QString &line : result.lines)
        memResult->appendPlainText(line);
    // An empty std::function throws when called, so a dialog built without a re-read call has to
    // skip this.
    if (m_reread)
        m_reread();
    // The number comes from the result and not from the selection, because goods that were kept
    // back do not count as deleted.
    Messages::info(QStringLiteral("成功删除：") + QString::number(result.deleted) + QStringLiteral("  个商品信息。"));
}

// ---------------------------------------------------------------- category of the selected goods

TF_Spxxgl_Class::TF_Spxxgl_Class(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("修改商品类别"));
    lCount = new QLabel(this);
    lClass = new QLabel(this);
    lClass->setStyleSheet(QStringLiteral("color: #1e50a0; font-weight: bold;"));
    tree = new CategoryTree(this);
    tree->setPopupEnabled(false);
    auto *chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("选择商品类别："), this));
    chosen->addWidget(lClass, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(countRow(lCount, this));
    layout->addLayout(chosen);
    layout->addWidget(tree, 1);
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)"), [] { SeleSn.clear(); }));
    // A click is the one place where m_chosen gets a code, together with the name shown in lClass.
    // A selection set by code does not emit itemClicked.
    connect(tree, &QTreeWidget::itemClicked, this, [this] {
        lClass->setText(tree->currentName());
        m_chosen = tree->currentSn();
    });
    resize(340, 460);
}

// SeleSn works in both directions here: on entry it holds the text for lCount, on leaving the
// chosen category code. It must be shown before it is cleared, and clearing it keeps the count
// from being taken for a category if the dialog is left without a choice.
void TF_Spxxgl_Class::FormActivate()
{
    applyFontSize();
    lCount->setText(SeleSn);
    lClass->clear();
    m_chosen.clear();
    SeleSn.clear();
    tree->reload();
    // The reload comes first so that the root is selected in the fresh tree. This only highlights
    // it: m_chosen stays empty, so OK still demands a click.
    tree->selectKey(goods::RootClassKey);
}

void TF_Spxxgl_Class::btnOKClick()
{
    if (m_chosen.isEmpty()) {
        Messages::info(QStringLiteral("请选择商品类别！"));
        return;
    }
    // Set before accept(), so the code is in place when the caller regains control.
    SeleSn = m_chosen;
    accept();
}

// ---------------------------------------------------------------- minimum stock

TF_Spxxgl_Zdkc::TF_Spxxgl_Zdkc(const QList<qint64> &ids, std::function<void()> reread, QWidget *parent)
    : MasterDialog(parent), m_ids(ids), m_reread(std::move(reread))
{
    setWindowTitle(QStringLiteral("批量设置库存下限"));
    lCount = new QLabel(this);
    tsl = numberEdit(9, 2, this);
    auto *value = new QHBoxLayout;
    value->addWidget(new QLabel(QStringLiteral("库存下限："), this));
    value->addWidget(tsl, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(countRow(lCount, this));
    layout->addLayout(value);
    layout->addWidget(new QLabel(QStringLiteral("请确认无误后点击“确认”按钮。"), this));
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("确认(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)"), [] { SeleSn.clear(); }));
}

void TF_Spxxgl_Zdkc::FormActivate()
{
    applyFontSize();
    tsl->setText(QStringLiteral("0.00"));
    lCount->setText(QString::number(m_ids.size()));
}

// Writes one limit to all goods in m_ids, then re-reads the list and closes. An empty field is
// written as 0.
void TF_Spxxgl_Zdkc::btnOKClick()
{
    if (!Messages::ask(QStringLiteral("您确定要修改选中商品的最低库存吗！")))
        return;
    goods::setMinStock(MainDb(), m_ids, tsl->text().trimmed().toDouble());
    if (m_reread)
        m_reread();
    Messages::info(QStringLiteral("成功修改：") + QString::number(m_ids.size()) + QStringLiteral("  个商品信息。"));
    accept();
}

// ---------------------------------------------------------------- retail price from the sale price

TF_Spxxgl_Pfj::TF_Spxxgl_Pfj(const QString &className, const QString &classSn, std::function<void()> reread,
                             QWidget *parent)
    : MasterDialog(parent), m_classSn(classSn), m_reread(std::move(reread))
{
    setWindowTitle(QStringLiteral("批量定义批发价"));
    lClass = new QLabel(className, this);
    lClass->setStyleSheet(QStringLiteral("color: #1e50a0; font-weight: bold;"));
    comFw = new QComboBox(this);
    // The order of the entries matters: btnOKClick takes index 1 as "all goods" and anything else
    // as the current category.
    comFw->addItems({QStringLiteral("当前类别"), QStringLiteral("全部商品")});
    tjgbl = numberEdit(9, 4, this);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("当前类别："), this));
    head->addWidget(lClass, 1);
    head->addWidget(comFw);
    auto *factor = new QHBoxLayout;
    factor->addWidget(new QLabel(QStringLiteral("零售价=预设售价 X "), this));
    factor->addWidget(tjgbl, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(factor);
    layout->addWidget(new QLabel(QStringLiteral("零售价=预设售价 X 0.xxxx 的格式"), this));
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("保存(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
}

// Starts with the narrower scope and a factor of 1, which would make the retail price equal to the
// sale price.
void TF_Spxxgl_Pfj::FormActivate()
{
    applyFontSize();
    comFw->setCurrentIndex(0);
    tjgbl->setText(QStringLiteral("1.0000"));
}

// Hands over category, scope flag and factor without a further question. By the formula on the
// form, a sale price of 80.00 with 0.85 gives a retail price of 68.00.
void TF_Spxxgl_Pfj::btnOKClick()
{
    goods::setRetailFromSale(MainDb(), m_classSn, comFw->currentIndex() == 1, tjgbl->text().trimmed().toDouble());
    if (m_reread)
        m_reread();
    accept();
}

// ---------------------------------------------------------------- short code

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi(const ListedGoods &goods, std::function<void()> reread, QWidget *parent)
    : MasterDialog(parent), m_goods(goods), m_reread(std::move(reread))
{
    setWindowTitle(QStringLiteral("简码修改"));
    lName = new QLabel(this);
    tjm = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tjm);
    ListKit::limitTyping(tjm, 20);
    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    name->addWidget(lName, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(tjm);
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("保存(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
}

// ListedGoods carries no short code, so the current one is read from the database by id.
// Activating the dialog again replaces typed text with the stored value.
void TF_Spxxgl_JmModi::FormActivate()
{
    applyFontSize();
    lName->setText(m_goods.name);
    tjm->setText(MainDb().text(QStringLiteral("select g_jm from jxc_goods where id = ?"), {m_goods.id}));
}

// Saves by id, then refreshes the list before the dialog closes.
void TF_Spxxgl_JmModi::btnOKClick()
{
    goods::setShortCode(MainDb(), m_goods.id, tjm->text());
    if (m_reread)
        m_reread();
    accept();
}
