// The add-goods dialog.
#include "masterdata/TF_Spxxgl_Add.h"

#include "common/BillNo.h"
#include "common/MasterRecords.h"
#include "frame/Combos.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/Pictures.h"
#include "masterdata/TF_Dwgl.h"
#include "masterdata/TF_Spxxgl_Pic.h"
#include "platform/Messages.h"
#include "platform/SafePath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Collects the data of one new goods item, checks it, files its picture and stores the record.
// FormActivate prepares the form on each opening; choosing a category fixes the class codes and,
// by settings, draws the goods number and barcode; btnOKClick gathers everything through
// currentGoods and saves. Opened from the goods list it stays open for the next item and may start
// as a copy of an existing one, while addForDocument closes after one save and returns the new
// number. Calling windows and the child dialogs exchange values through shared globals such as
// OptFlag, CallerFlag, KeyFlag and PayAmount, so the order in which these are set and cleared
// matters.
TF_Spxxgl_Add *F_Spxxgl_Add = nullptr;

namespace {
// Matched by its text in ComDwChange: picking an entry with exactly this caption opens the unit
// manager instead of choosing a unit.
const QString AddUnitItem = QStringLiteral("增加新单位...");

// A settings switch that counts as on unless it reads "0" or "False".
bool switchOn(const QString &value) { return value != QLatin1String("0") && value != QLatin1String("False"); }

// The length limit counts the decimal point and a minus sign too: with 9 characters and 2 decimals
// the largest amount with cents is 999999.99. The validator restrains typing only; setText from
// code is not held back by it, though it is still cut at the maximum length.
QLineEdit *moneyEdit(QWidget *parent, int maxLength = 9, int decimals = 2)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    auto *v = new QDoubleValidator(-99999999, 999999999, decimals, e);
    // Standard notation keeps exponents such as 1e5 from being typed.
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Empty or unreadable text counts as 0, so a cleared field never blocks a save by itself.
double numberOf(const QLineEdit *e) { return e->text().trimmed().toDouble(); }

QToolButton *smallButton(const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    return b;
}
} // namespace

// Only this constructor publishes the dialog in F_Spxxgl_Add.
TF_Spxxgl_Add::TF_Spxxgl_Add(QWidget *parent) : MasterDialog(parent), m_callerCode(QStringLiteral("spxxgl_add"))
{
    F_Spxxgl_Add = this;
    setWindowTitle(QStringLiteral("增加商品"));
    build();
}

// Gives the dialog a caller code of its own, so its combos are registered under that code; the
// global pointer and the window title are left alone.
TF_Spxxgl_Add::TF_Spxxgl_Add(const QString &callerCode, QWidget *parent)
    : MasterDialog(parent), m_callerCode(callerCode)
{
    build();
}

// Creates the widgets, lays them out, connects them and registers the combos. It fills in no data:
// lists and starting values come with FormActivate.
void TF_Spxxgl_Add::build()
{

    gc_name = new QLineEdit(this);
    gc_name->setReadOnly(true);
    gc_name->setPlaceholderText(QStringLiteral("请点击红色按钮,选择商品分类!"));
    // The name is read-only, so a click on it is caught in eventFilter and opens the category
    // panel.
    gc_name->installEventFilter(this);
    btnClass = smallButton(QStringLiteral("…"), this);
    btnClass->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: #c83232; border-radius: 3px; padding: 2px 6px; }"));
    g_sn = new QLineEdit(this);
    g_sn->setMaxLength(32);
    g_sptm = new QLineEdit(this);
    g_sptm->setMaxLength(64);
    g_name = new QLineEdit(this);
    g_name->setMaxLength(128);
    chkAlert = new QCheckBox(QStringLiteral("重名提醒"), this);
    comGgxh = new QComboBox(this);
    comGgxh->setEditable(true);
    btnGgxh = smallButton(QStringLiteral("…"), this);
    ComDw = new QComboBox(this);
    comColor = new QComboBox(this);
    comColor->setEditable(true);
    btnColor = smallButton(QStringLiteral("…"), this);
    g_zdkc = new QLineEdit(this);
    g_zdkc->setMaxLength(6);
    // The range matches the six characters allowed above and rules out negative limits.
    g_zdkc->setValidator(new QIntValidator(0, 999999, g_zdkc));
    g_zdkc->setAlignment(Qt::AlignRight);
    g_jj = moneyEdit(this);
    g_sj = moneyEdit(this);
    g_lsj = moneyEdit(this);
    lLsj = formLabel(QStringLiteral("零  售  价："), this);
    lLsjNote = new QLabel(QStringLiteral("零售价不参与任何业务，可以打印。"), this);
    comTcbl = new QComboBox(this);
    comTcbl->addItems({QStringLiteral("不提成"), QStringLiteral("按件数提成"), QStringLiteral("按比例提成"),
                       QStringLiteral("按毛利提成")});
    // Four decimals within 8 characters: 999.9999 is the largest value that uses them all.
    tTcbl = moneyEdit(this, 8, 4);
    lTctxt = formLabel(QStringLiteral("提成金额："), this);
    lTcbl = new QLabel(QStringLiteral("元"), this);
    chkGdcbj = new QCheckBox(QStringLiteral("预设进价作为销售成本价"), this);
    lKc = formLabel(QStringLiteral("期初库存："), this);
    g_kc = moneyEdit(this, 7, 3);
    g_kc->installEventFilter(this);
    RzPanel_Ck = new QFrame(this);
    RzPanel_Ck->setFrameShape(QFrame::StyledPanel);
    RzPanel_Ck->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    comCk = new QComboBox(RzPanel_Ck);
    auto *closeCk = smallButton(QStringLiteral("X"), RzPanel_Ck);
    auto *ckRow = new QHBoxLayout(RzPanel_Ck);
    ckRow->setContentsMargins(4, 2, 4, 2);
    ckRow->addWidget(new QLabel(QStringLiteral("期初仓库："), RzPanel_Ck));
    ckRow->addWidget(comCk, 1);
    ckRow->addWidget(closeCk);
    g_sccs = new QLineEdit(this);
    g_sccs->setMaxLength(60);
    g_bz = new QLineEdit(this);
    g_bz->setMaxLength(200);
    tpic = new QLineEdit(this);
    tpic->setMaxLength(200);
    tpic->setReadOnly(true);
    Image_Pic = new QLabel(this);
    Image_Pic->setFixedSize(150, 120);
    Image_Pic->setFrameShape(QFrame::Box);
    Image_Pic->setAlignment(Qt::AlignCenter);
    btnUpload = new QToolButton(this);
    btnUpload->setText(QStringLiteral("操作"));
    // The button has two parts: its face fires clicked and runs btnUploadClick, its arrow opens
    // the menu below.
    btnUpload->setPopupMode(QToolButton::MenuButtonPopup);
    auto *picMenu = new QMenu(btnUpload);
    picMenu->addAction(QStringLiteral("拍照(&X)"), this, &TF_Spxxgl_Add::takePhotoClick);
    picMenu->addAction(QStringLiteral("浏览(&Y)"), this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("(*.bmp;*.jpg;*.png) (*.bmp *.jpg *.png)"));
        // A cancelled file dialog returns an empty name; the picture chosen before then stays.
        if (!file.isEmpty())
            browsePicture(file);
    });
    picMenu->addAction(QStringLiteral("清除(&Z)"), this, &TF_Spxxgl_Add::clearPictureClick);
    btnUpload->setMenu(picMenu);

    auto *form = new QGridLayout;
    m_form = form;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(8);
    auto pair = [](QWidget *a, QWidget *b) {
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(a, 1);
        h->addWidget(b);
        return h;
    };
    form->addWidget(formLabel(QStringLiteral("所属类别："), this), 0, 0);
    form->addLayout(pair(gc_name, btnClass), 0, 1);
    form->addWidget(formLabel(QStringLiteral("商品编号："), this), 0, 2);
    form->addWidget(g_sn, 0, 3);
    form->addWidget(formLabel(QStringLiteral("商品条码："), this), 1, 0);
    form->addWidget(g_sptm, 1, 1);
    form->addWidget(formLabel(QStringLiteral("商品名称："), this), 1, 2);
    form->addLayout(pair(g_name, chkAlert), 1, 3);
    form->addWidget(formLabel(QStringLiteral("规格型号："), this), 2, 0);
    form->addLayout(pair(comGgxh, btnGgxh), 2, 1);
    form->addWidget(formLabel(QStringLiteral("单        位："), this), 2, 2);
    form->addWidget(ComDw, 2, 3);
    form->addWidget(formLabel(QStringLiteral("颜        色："), this), 3, 0);
    form->addLayout(pair(comColor, btnColor), 3, 1);
    form->addWidget(formLabel(QStringLiteral("库存下限："), this), 3, 2);
    form->addWidget(g_zdkc, 3, 3);
    form->addWidget(formLabel(QStringLiteral("预设进价："), this), 4, 0);
    form->addWidget(g_jj, 4, 1);
    form->addWidget(formLabel(QStringLiteral("预设售价："), this), 4, 2);
    form->addWidget(g_sj, 4, 3);
    form->addWidget(lLsj, 5, 0);
    form->addWidget(g_lsj, 5, 1);
    form->addWidget(lLsjNote, 5, 2, 1, 2);
    form->addWidget(formLabel(QStringLiteral("提成比例："), this), 6, 0);
    form->addWidget(comTcbl, 6, 1);
    form->addWidget(lTctxt, 6, 2);
    form->addLayout(pair(tTcbl, lTcbl), 6, 3);
    form->addWidget(chkGdcbj, 7, 1);
    form->addWidget(lKc, 7, 2);
    form->addWidget(g_kc, 7, 3);
    // The warehouse has a grid row to itself, so FormActivate can reserve its height without
    // touching the other fields.
    form->addWidget(RzPanel_Ck, 8, 2, 1, 2);
    form->addWidget(formLabel(QStringLiteral("生产厂商："), this), 9, 0);
    form->addWidget(g_sccs, 9, 1, 1, 3);
    form->addWidget(formLabel(QStringLiteral("备        注："), this), 10, 0);
    form->addWidget(g_bz, 10, 1, 1, 3);
    form->addWidget(formLabel(QStringLiteral("商品图片："), this), 11, 0);
    form->addLayout(pair(tpic, btnUpload), 11, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto *picture = new QVBoxLayout;
    picture->addWidget(Image_Pic);
    picture->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(form, 1);
    body->addSpacing(8);
    body->addLayout(picture);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // The category panel lies over the form until a category is chosen.
    panelClass = new QFrame(this);
    panelClass->setFrameShape(QFrame::Panel);
    panelClass->setFrameShadow(QFrame::Raised);
    panelClass->setAutoFillBackground(true);
    tree = new CategoryTree(panelClass);
    auto *classOps = new QPushButton(QStringLiteral("操作"), panelClass);
    classOps->setMenu(tree->popup());
    auto *classOk = new QPushButton(QStringLiteral("确认"), panelClass);
    auto *classExit = new QPushButton(QStringLiteral("退出"), panelClass);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(classOps);
    panelButtons->addWidget(classOk);
    panelButtons->addWidget(classExit);
    auto *panelLayout = new QVBoxLayout(panelClass);
    panelLayout->addWidget(tree);
    panelLayout->addLayout(panelButtons);
    // The panel belongs to no layout; btnClassClick places it each time it is shown.
    panelClass->hide();

    connect(btnClass, &QToolButton::clicked, this, &TF_Spxxgl_Add::btnClassClick);
    connect(classOk, &QPushButton::clicked, this, &TF_Spxxgl_Add::chooseCategory);
    connect(classExit, &QPushButton::clicked, this, &TF_Spxxgl_Add::hideCategoryPanel);
    connect(tree, &CategoryTree::categoryChosen, this, &TF_Spxxgl_Add::chooseCategory);
    // textEdited reports the user's typing only. Code that sets the number with setText must call
    // applyBarcodeRule itself if the barcode is to follow, as chooseCategory does.
    connect(g_sn, &QLineEdit::textEdited, this, &TF_Spxxgl_Add::applyBarcodeRule);
    connect(comTcbl, &QComboBox::currentIndexChanged, this, &TF_Spxxgl_Add::comTcblChange);
    // activated fires only on a choice by the user, so refilling or resetting the list cannot open
    // the unit manager.
    connect(ComDw, &QComboBox::activated, this, &TF_Spxxgl_Add::ComDwChange);
    connect(btnGgxh, &QToolButton::clicked, this, &TF_Spxxgl_Add::btnGgxhClick);
    connect(btnColor, &QToolButton::clicked, this, &TF_Spxxgl_Add::btnColorClick);
    connect(btnUpload, &QToolButton::clicked, this, &TF_Spxxgl_Add::btnUploadClick);
    connect(closeCk, &QToolButton::clicked, RzPanel_Ck, &QWidget::hide);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    // Keyed entry: Enter moves on to the next field, in the order of the form, as in the
    // other master dialogs.
    setEnterOrder({g_sn, g_sptm, g_name, comGgxh, ComDw, comColor, g_zdkc, g_jj, g_sj, g_lsj, comTcbl, tTcbl, g_kc,
                   comCk, g_sccs, g_bz});

    // The same code goes into CallerFlag before a manager dialog opens, so the two must stay
    // equal.
    CallerTargets::registerTarget(m_callerCode, QStringLiteral("ComDw"), ComDw);
    CallerTargets::registerTarget(m_callerCode, QStringLiteral("comGgxh"), comGgxh);
    CallerTargets::registerTarget(m_callerCode, QStringLiteral("comColor"), comColor);
    resize(720, 470);
}

// Another instance may own the global pointer, for example when this one was made with a caller
// code; it is cleared only if it points here.
TF_Spxxgl_Add::~TF_Spxxgl_Add()
{
    if (F_Spxxgl_Add == this)
        F_Spxxgl_Add = nullptr;
}

// Records the position of each field and watches its keys. Call it after the combos are made
// editable: the inner line edit exists only from then on, and it gets the position of its combo so
// that Enter leads on from the same place whichever of the two receives it.
void TF_Spxxgl_Add::setEnterOrder(const QVector<QWidget *> &fields)
{
    m_enterOrder = fields;
    for (int i = 0; i < fields.size(); ++i) {
        QWidget *f = fields.at(i);
        m_enterIndex.insert(f, i);
        f->installEventFilter(this);
        if (auto *combo = qobject_cast<QComboBox *>(f); combo && combo->lineEdit()) {
            m_enterIndex.insert(combo->lineEdit(), i);
            combo->lineEdit()->installEventFilter(this);
        }
    }
}

// Walks the order from the field after "from", wrapping at the end, and stops at the first one
// that is visible and enabled. With 16 fields, Enter in g_bz (15) gives (15 + 1) % 16 = 0, the
// goods number. Without a commission tTcbl (11) is disabled, so comTcbl (10) leads to g_kc (12).
void TF_Spxxgl_Add::enterNext(int from)
{
    for (int step = 1; step <= m_enterOrder.size(); ++step) {
        QWidget *next = m_enterOrder.at((from + step) % m_enterOrder.size());
        // isVisibleTo also looks at the parents, so comCk is skipped while its panel is hidden.
        if (next->isVisibleTo(this) && next->isEnabled()) {
            if (next == g_kc)
                showWarehousePanel(); // its warehouse comes next
            next->setFocus(Qt::TabFocusReason);
            if (auto *edit = qobject_cast<QLineEdit *>(next))
                edit->selectAll();
            return;
        }
    }
}

bool TF_Spxxgl_Add::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the number pad carries KeypadModifier, so that one is masked out; Enter with
        // Ctrl, Shift or Alt is left to the normal handling.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_enterIndex.contains(watched)) {
            enterNext(m_enterIndex.value(watched));
            // Swallowing the key keeps Enter from also reaching the dialog, where it could press a
            // default button.
            return true;
        }
    }
    // The click is not swallowed: it goes on to the field, which still gets its focus and cursor.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == gc_name)
            btnClassClick();
        else if (watched == g_kc)
            showWarehousePanel();
    }
    // Reached by the keys, the opening stock brings its warehouse along as a click does.
    if (event->type() == QEvent::FocusIn && watched == g_kc) {
        // Only the tab reasons count. Focus that returns for another reason, such as the window
        // becoming active again, does not reopen a warehouse row the user has closed.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            showWarehousePanel();
    }
    return MasterDialog::eventFilter(watched, event);
}

// Also false while the dialog itself is not on screen, since isVisible includes the parents.
bool TF_Spxxgl_Add::isCategoryPanelShown() const { return panelClass->isVisible(); }

// Sets the form up for a new entry: first the parts that depend on the kind of opening, then the
// lists, then empty fields, and last the values of a copy. Without any category or warehouse it
// shows a message and stops there, without closing the dialog.
void TF_Spxxgl_Add::FormActivate()
{
    applyFontSize();
    // Kept as a member because done() empties the global.
    m_optFlag = OptFlag;
    // The goods list always offers the opening stock; a document does so only if it asked for it
    // in addForDocument.
    const bool withStock = !m_forDocument || m_documentStock;
    lKc->setVisible(withStock);
    g_kc->setVisible(withStock);
    // With an opening stock the warehouse row keeps its place while hidden: the fields never
    // move when the first click into the opening stock shows it.
    QSizePolicy ckPolicy = RzPanel_Ck->sizePolicy();
    ckPolicy.setRetainSizeWhenHidden(withStock);
    RzPanel_Ck->setSizePolicy(ckPolicy);
    m_added.clear();
    panelClass->hide();
    CallerFlag = m_callerCode;

    tree->reload();
    if (tree->isEmpty()) {
        Messages::info(QStringLiteral("请添加商品类别！"));
        return;
    }
    fillLists();
    FillComboWithCodes(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"));
    if (comCk->count() == 0) {
        Messages::info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    // findText gives -1 when the default warehouse is not in the list; the first one is taken
    // then.
    comCk->setCurrentIndex(qMax(0, comCk->findText(GetDefaultWarehouseName())));

    // This only preselects a row in the tree. The category counts as chosen once chooseCategory
    // has run, so the name and both class codes start empty.
    tree->selectSecond();
    gc_name->clear();
    ChosenClassSn.clear();
    ChosenClassCid = 0;
    resetFields(false);
    // resetFields leaves unit, colour and the check boxes alone, so a fresh opening clears them
    // here.
    ComDw->setCurrentIndex(-1);
    comColor->setCurrentIndex(-1);
    comColor->setEditText(QString());
    chkGdcbj->setChecked(false);
    chkAlert->setChecked(false);

    // Hidden retail fields are also passed over by Enter, and the price stays at the 0 set by
    // resetFields.
    const bool retail = IsTrue(RetailPriceOn);
    lLsj->setVisible(retail);
    g_lsj->setVisible(retail);
    lLsjNote->setVisible(retail);

    bool isId = false;
    // An OptFlag that is a whole number is the id of the goods to copy; empty or other text means
    // a blank form. The copy must come after the resets above, which would wipe it.
    const qint64 copyId = m_optFlag.toLongLong(&isId);
    if (isId && !m_forDocument && FormFlag == QLatin1String("spxxgl"))
        fillCopy(copyId);
}

// Reloads the three lists from their managers' tables of names.
void TF_Spxxgl_Add::fillLists()
{
    refillNameCombo(comGgxh, TF_Ggxh::texts());
    refillNameCombo(comColor, TF_Color::texts());
    refillNameCombo(ComDw, TF_Dwgl::texts());
}

// Clears what belongs to one item only. Category, unit, colour, warehouse and the check boxes are
// not touched, so they carry over to the next item after a save.
void TF_Spxxgl_Add::resetFields(bool keepUnitColourWarehouse)
{
    RzPanel_Ck->hide();
    g_sn->clear();
    g_name->clear();
    g_sptm->clear();
    comGgxh->setCurrentIndex(-1);
    comGgxh->setEditText(QString());
    g_sccs->clear();
    g_bz->clear();
    // Number fields start at a visible 0 rather than empty.
    for (QLineEdit *e : {g_zdkc, g_jj, g_sj, g_lsj, g_kc})
        e->setText(QStringLiteral("0"));
    comTcbl->setCurrentIndex(0);
    // Called directly because the combo sends no signal when its index was 0 already.
    comTcblChange();
    tpic->clear();
    // Both picture sources must be forgotten here, or the next item would be saved with the
    // picture of the last one.
    m_browsedFile.clear();
    CameraPictureName.clear();
    Image_Pic->clear();
    Q_UNUSED(keepUnitColourWarehouse);
}

// Fills the form from an existing item but under a new number. The barcode, retail price,
// commission, opening stock and picture are not copied and keep their reset values. If the id is
// not found the form stays blank. The left join still finds goods whose category row is gone, with
// an empty category name.
void TF_Spxxgl_Add::fillCopy(qint64 goodsId)
{
    const auto row = MainDb().one(QStringLiteral("select a.*, b.gc_name as class_name from jxc_goods a "
                                                 "left join jxc_goodsclass b on a.gc_sn = b.gc_sn where a.id = ?"),
                                  {goodsId});
    if (!row)
        return;
    ChosenClassSn = row->text(QStringLiteral("gc_sn"));
    ChosenClassCid = int(row->integer(QStringLiteral("gc_cid")));
    gc_name->setText(row->text(QStringLiteral("class_name")));
    // Drawn whatever AutoGoodsCode says, since a copy cannot keep the number of its source.
    g_sn->setText(GetNextGoodsSn(MainDb(), QString::number(ChosenClassCid)));
    g_name->setText(row->text(QStringLiteral("g_name")));
    comGgxh->setEditText(row->text(QStringLiteral("gg_name")));
    // A unit no longer in the list gives -1, and the user has to choose one.
    ComDw->setCurrentIndex(ComDw->findText(row->text(QStringLiteral("dw_name"))));
    comColor->setEditText(row->text(QStringLiteral("color_name")));
    g_zdkc->setText(row->text(QStringLiteral("g_zdkc")));
    g_jj->setText(row->text(QStringLiteral("g_jj")));
    g_sj->setText(row->text(QStringLiteral("g_sj")));
    g_sccs->setText(row->text(QStringLiteral("g_sccs")));
    g_bz->setText(row->text(QStringLiteral("g_bz")));
    // The tree has to stand on the copied category as well: after a save chooseCategory reads the
    // tree again, and would otherwise switch the next item to the preselected row.
    const auto cls = MainDb().one(QStringLiteral("select gc_key from jxc_goodsclass where gc_sn = ?"), {ChosenClassSn});
    if (cls)
        tree->selectKey(int(cls->integer(QStringLiteral("gc_key"))));
}

void TF_Spxxgl_Add::btnClassClick()
{
    // Fitted to the current height on each call: a dialog 470 high gives a panel of 410, which
    // leaves the buttons at the bottom free.
    panelClass->setGeometry(8, 8, 300, height() - 60);
    panelClass->raise();
    panelClass->show();
    tree->setFocus();
}

void TF_Spxxgl_Add::hideCategoryPanel() { panelClass->hide(); }

// Takes over the current tree row. It runs from the panel's button, from the tree's signal and
// again after each save from the goods list, where it draws the next number for the same category.
void TF_Spxxgl_Add::chooseCategory()
{
    // Key 0 and the root are not accepted as a category; the panel stays open and the earlier
    // choice stands.
    if (tree->currentKey() == 0 || tree->currentKey() == goods::RootClassKey)
        return;
    gc_name->setText(tree->currentName());
    ChosenClassSn = tree->currentSn();
    ChosenClassCid = tree->currentCid();
    // With the switch off, a number typed by hand is kept.
    if (switchOn(AutoGoodsCode))
        g_sn->setText(GetNextGoodsSn(MainDb(), QString::number(ChosenClassCid)));
    panelClass->hide();
    // Needed even if the number did not change, because the barcode may contain the category's
    // cid.
    applyBarcodeRule();
}

// Derives the barcode from the goods number while the DoubleClickSelect setting counts as on,
// replacing what the field held. For cid 12 and number 0005, method "0" gives 0005 and method "1"
// gives 120005; with another method the barcode stays as it is. An empty number changes nothing.
void TF_Spxxgl_Add::applyBarcodeRule()
{
    if (!switchOn(DoubleClickSelect))
        return;
    const QString code = g_sn->text().trimmed();
    if (code.isEmpty())
        return;
    if (BarcodeMethod == QLatin1String("0"))
        g_sptm->setText(code);
    else if (BarcodeMethod == QLatin1String("1"))
        g_sptm->setText(QString::number(ChosenClassCid) + code);
}

// Adapts the commission field to the chosen kind: 1 is an amount in yuan per piece, 2 and 3 are
// percentages. Kind 0 sets the value back to 0 and locks it; a change between the other kinds
// keeps the number typed. Without the right both controls are locked.
void TF_Spxxgl_Add::comTcblChange()
{
    const int kind = comTcbl->currentIndex();
    const bool allowed = HasRight(QStringLiteral("qtcz"), 20);
    comTcbl->setEnabled(allowed);
    if (kind <= 0) {
        tTcbl->setText(QStringLiteral("0"));
        tTcbl->setEnabled(false);
        lTcbl->hide();
        lTctxt->setText(QStringLiteral("提成金额："));
        return;
    }
    tTcbl->setEnabled(allowed);
    lTcbl->show();
    if (kind == 1) {
        lTctxt->setText(QStringLiteral("每件提成："));
        lTcbl->setText(QStringLiteral("元"));
    } else {
        lTctxt->setText(QStringLiteral("提成比例："));
        lTcbl->setText(QStringLiteral("%"));
    }
}

void TF_Spxxgl_Add::ComDwChange()
{
    if (ComDw->currentText() != AddUnitItem)
        return;
    // Deselected first, so the caption of the entry can never be saved as a unit: currentGoods
    // reads index -1 as no unit.
    ComDw->setCurrentIndex(-1);
    CallerFlag = m_callerCode;
    TF_Dwgl manager(this);
    manager.exec();
    CallerFlag = m_callerCode; // stays the add dialog's code while it is open
}

// CallerFlag is set right before the manager opens because other dialogs write to the same global.
void TF_Spxxgl_Add::btnGgxhClick()
{
    CallerFlag = m_callerCode;
    TF_Ggxh manager(this);
    manager.exec();
}

void TF_Spxxgl_Add::btnColorClick()
{
    CallerFlag = m_callerCode;
    TF_Color manager(this);
    manager.exec();
}

// Shows the picture scaled into the 150 x 120 label with its proportions kept: 600 x 400 becomes
// 150 x 100. A file that cannot be read empties the preview.
void TF_Spxxgl_Add::loadPreview(const QString &file)
{
    const QPixmap pix(file);
    if (pix.isNull())
        Image_Pic->clear();
    else
        Image_Pic->setPixmap(pix.scaled(Image_Pic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Opens the picture dialog for the number in the form. The number goes in through KeyFlag and the
// path of the picture comes back in PayAmount, empty if there is none. Nothing is marked as
// pending, so btnOKClick has no file to move for this picture.
void TF_Spxxgl_Add::btnUploadClick()
{
    const QString code = g_sn->text().trimmed();
    if (code.isEmpty()) {
        Messages::info(QStringLiteral("请选择商品类别！"));
        return;
    }
    if (const QString refusal = goods::pictureCodeRefusal(code); !refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    KeyFlag = code;
    PayAmount.clear();
    {
        TF_Spxxgl_Pic dialog(this);
        dialog.exec();
    }
    if (!PayAmount.isEmpty())
        loadPreview(PayAmount);
    else
        Image_Pic->clear();
    // Both globals are shared, so they are emptied again before another dialog can read them.
    KeyFlag.clear();
    PayAmount.clear();
}

// Works before a goods number exists: the photo goes under the fixed name jxc, and
// CameraPictureName marks it as pending until btnOKClick files it under the real number.
void TF_Spxxgl_Add::takePhotoClick()
{
    KeyFlag = QStringLiteral("jxc");
    PayAmount.clear();
    {
        TF_Spxxgl_Pic dialog(this);
        dialog.exec();
    }
    if (!PayAmount.isEmpty()) {
        loadPreview(PayAmount);
        CameraPictureName = QStringLiteral("jxc.jpg");
    } else {
        Image_Pic->clear();
    }
    KeyFlag.clear();
    PayAmount.clear();
}

// Only remembers the file; it is copied on saving. tpic holds at most 200 characters and cuts
// longer paths, so the full path is kept in m_browsedFile.
void TF_Spxxgl_Add::browsePicture(const QString &file)
{
    m_browsedFile = file;
    tpic->setText(file);
    loadPreview(file);
    // The browsed file replaces a photo taken before; with the mark left, saving would file that
    // photo too.
    CameraPictureName.clear();
}

void TF_Spxxgl_Add::clearPictureClick()
{
    // Deleting a photo cannot be undone, so the user is asked first, and a "no" leaves the whole
    // picture choice as it was. A browsed file is merely forgotten, never deleted.
    const auto pending = pictures::picturePath(QStringLiteral("jxc.jpg"));
    if (!CameraPictureName.isEmpty() && pending && QFile::exists(*pending)) {
        if (!Messages::ask(QStringLiteral("您确定要删除拍摄的照片吗？")))
            return;
        QFile::remove(*pending);
        CameraPictureName.clear();
    }
    Image_Pic->clear();
    tpic->clear();
    m_browsedFile.clear();
}

void TF_Spxxgl_Add::showWarehousePanel() { RzPanel_Ck->show(); }

// Takes a snapshot of the form without checking it; goods::saveRefusal judges the result.
goods::NewGoods TF_Spxxgl_Add::currentGoods() const
{
    goods::NewGoods g;
    g.classSn = ChosenClassSn;
    g.classCid = ChosenClassCid;
    g.className = gc_name->text();
    g.sn = g_sn->text();
    g.barcode = g_sptm->text();
    g.name = g_name->text();
    g.ggName = comGgxh->currentText();
    // The unit can only be picked from the list, while specification and colour may also be free
    // text.
    g.unit = ComDw->currentIndex() >= 0 ? ComDw->currentText() : QString();
    g.color = comColor->currentText();
    g.minStock = g_zdkc->text().toInt();
    g.purchasePrice = numberOf(g_jj);
    g.salePrice = numberOf(g_sj);
    g.retailPrice = numberOf(g_lsj);
    g.commissionKind = qMax(0, comTcbl->currentIndex());
    g.commission = numberOf(tTcbl);
    g.fixedCost = chkGdcbj->isChecked();
    g.manufacturer = g_sccs->text();
    g.note = g_bz->text();
    // isHidden tells whether the field itself was hidden, so a document without opening stock
    // always passes 0.
    g.openingQty = g_kc->isHidden() ? 0 : numberOf(g_kc);
    g.warehouseSn = GetComboCode(comCk, comCk->currentIndex());
    g.warehouseName = comCk->currentText();
    return g;
}

// Runs the checks from strict to optional: a refusal ends the attempt, then each question can
// still stop it. No file or record is written before all of them are passed. Returns true once the
// item has been handed to addGoods.
bool TF_Spxxgl_Add::btnOKClick()
{
    Database &db = MainDb();
    const goods::NewGoods g = currentGoods();
    const QString refusal = goods::saveRefusal(db, g);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    if (goods::barcodeTaken(db, g.barcode) && !Messages::ask(QStringLiteral("商品条码已经存在，确认输入吗？")))
        return false;
    if (chkAlert->isChecked() && goods::nameTaken(db, g.name)
        && !Messages::ask(QStringLiteral("商品名称已经存在，确认输入吗？")))
        return false;
    // The purchase price becomes the cost of the opening stock, so 10 pieces at price 0 would
    // enter without value. Answering "no" leads back to the price field.
    if (g.purchasePrice == 0 && g.openingQty > 0
        && !Messages::ask(QStringLiteral("建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？")
                          + QStringLiteral("\r\n\r\n") + QStringLiteral("点击“是”保存数据，点击“否”修改预设进价。"))) {
        g_jj->setFocus();
        return false;
    }
    // Trimmed because it becomes the file name of the picture and the number reported to the
    // caller.
    const QString code = g.sn.trimmed();
    if (!tpic->text().isEmpty() && !m_browsedFile.isEmpty())
        pictures::savePic(m_browsedFile, code + QStringLiteral(".jpg"));
    if (!CameraPictureName.isEmpty()) {
        if (const auto pending = pictures::picturePath(QStringLiteral("jxc.jpg")); pending && QFile::exists(*pending)) {
            pictures::savePic(*pending, code + QStringLiteral(".jpg"));
            // Removed once filed, so the photo of this item does not remain as the pending one.
            QFile::remove(*pending);
        }
    }
    goods::addGoods(db, g);

    if (m_forDocument) {
        m_added = code;
        accept();
    } else if (FormFlag == QLatin1String("spxxgl")) {
        // The order matters: the record is stored first, then the fields are emptied, and only
        // then does chooseCategory put in the next number, which resetFields would clear.
        resetFields(true);
        chooseCategory();
        emit goodsAdded(code);
    }
    return true;
}

// Both flags must be set before exec, as FormActivate reads them, and m_forDocument may be reset
// only afterwards, because done() still checks it while closing. FormActivate empties m_added, so
// leaving without a save returns an empty string.
QString TF_Spxxgl_Add::addForDocument(bool withStock)
{
    m_forDocument = true;
    m_documentStock = withStock;
    exec();
    m_forDocument = false;
    return m_added;
}

// Accepting and rejecting both pass through here. OptFlag is emptied so that the next opening does
// not start as a copy again.
void TF_Spxxgl_Add::done(int r)
{
    OptFlag.clear();
    if (!m_forDocument && FormFlag == QLatin1String("spxxgl")) {
        SharedQuery *classes = F_DataModule->query(QStringLiteral("ADOQueryGoodsClass"));
        // The shared category query is refreshed only if it is open already; it is not opened for
        // this.
        if (classes->isOpen())
            classes->refresh();
    }
    MasterDialog::done(r);
}
