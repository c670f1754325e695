// The supplier add and modify dialogs.
#include "masterdata/TF_Ghsgl_Add.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "masterdata/TF_Ghsgl_Type.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Lets the user enter a new supplier or change the current one on a form that both dialogs share.
// SupplierDialog builds the fields, the region panel and the keys, while the derived classes fill
// the form in FormActivate and store what input() collects in btnOKClick. Both refuse a blank name
// and ask before repeating an existing one. The caller code tells the two dialogs apart: comType
// is registered under it, and CallerFlag carries it while the type or region window is open.
SupplierDialog::SupplierDialog(const QString &callerCode, QWidget *parent)
    : MasterDialog(parent), m_callerCode(callerCode)
{
    ghs_name = new QLineEdit(this);
    ghs_name->setMaxLength(128);
    comType = new QComboBox(this);
    btnType = new QToolButton(this);
    btnType->setText(QStringLiteral("…"));
    tZone = new QLineEdit(this);
    tZone->setMaxLength(16);
    tZone->setPlaceholderText(QStringLiteral("不存在的地区保存后会自动加入"));
    btnZone = new QToolButton(this);
    btnZone->setText(QStringLiteral("…"));
    ghs_tele = new QLineEdit(this);
    ghs_tele->setMaxLength(32);
    ghs_lxr = new QLineEdit(this);
    ghs_lxr->setMaxLength(16);
    ghs_lwje = formattedMoneyBox(this);
    chkDefault = new QCheckBox(QStringLiteral("默认供货商"), this);
    chkForbid = new QCheckBox(QStringLiteral("禁用"), this);
    ghs_address = new QLineEdit(this);
    ghs_address->setMaxLength(128);
    ghs_note = noteBox(200, this);

    auto *form = new QGridLayout;
    // Puts a field and its small button side by side; the stretch goes to the field, so the button
    // keeps its size.
    auto pair = [](QWidget *a, QWidget *b) {
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(a, 1);
        h->addWidget(b);
        return h;
    };
    form->addWidget(formLabel(QStringLiteral("供货商名称："), this), 0, 0);
    form->addWidget(ghs_name, 0, 1, 1, 3);
    form->addWidget(formLabel(QStringLiteral("供货商类型："), this), 1, 0);
    form->addLayout(pair(comType, btnType), 1, 1);
    form->addWidget(formLabel(QStringLiteral("所属地区："), this), 1, 2);
    form->addLayout(pair(tZone, btnZone), 1, 3);
    form->addWidget(formLabel(QStringLiteral("联系电话："), this), 2, 0);
    form->addWidget(ghs_tele, 2, 1);
    form->addWidget(formLabel(QStringLiteral("联系人："), this), 2, 2);
    form->addWidget(ghs_lxr, 2, 3);
    form->addWidget(formLabel(QStringLiteral("期初应付："), this), 3, 0);
    form->addWidget(ghs_lwje, 3, 1);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkDefault);
    flags->addWidget(chkForbid);
    flags->addStretch();
    form->addLayout(flags, 3, 3);
    form->addWidget(formLabel(QStringLiteral("联系地址："), this), 4, 0);
    form->addWidget(ghs_address, 4, 1, 1, 3);
    form->addWidget(formLabel(QStringLiteral("备        注："), this), 5, 0, Qt::AlignTop | Qt::AlignRight);
    form->addWidget(ghs_note, 5, 1, 1, 3);
    // The text marks its line break with a carriage return, which is turned into the line feed
    // that a label breaks on.
    auto *hint = new QLabel(
        QStringLiteral(
            "(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.\r可以在往来帐款的应付款功能中输入期初金额.)")
            .replace(QLatin1Char('\r'), QLatin1Char('\n')),
        this);
    hint->setStyleSheet(QStringLiteral("color: #1e50a0;"));
    form->addWidget(hint, 6, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Region picker panel, over the lower part of the dialog.
    cxPanelZone = new QFrame(this);
    cxPanelZone->setFrameShape(QFrame::Panel);
    cxPanelZone->setFrameShadow(QFrame::Raised);
    // A plain child widget paints no background of its own, so without this the fields beneath
    // would show through the panel.
    cxPanelZone->setAutoFillBackground(true);
    m_zoneGrid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Zone")), cxPanelZone);
    m_zoneGrid->setColumns({{QStringLiteral("z_sn"), QStringLiteral("编号")},
                            {QStringLiteral("z_name"), QStringLiteral("所属地区")},
                            {QStringLiteral("z_jm"), QStringLiteral("简码")}});
    auto *zoneButtons = new QHBoxLayout;
    zoneButtons->addWidget(makeButton(QStringLiteral("添加(F8)"), [this] { zonePanelAdd(); }));
    zoneButtons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { zonePanelOK(); }));
    zoneButtons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { cxPanelZone->hide(); }));
    auto *zoneLayout = new QVBoxLayout(cxPanelZone);
    zoneLayout->addWidget(m_zoneGrid);
    zoneLayout->addLayout(zoneButtons);
    // The panel is in no layout and would otherwise appear together with the dialog. btnZoneClick
    // gives it its place and shows it.
    cxPanelZone->hide();

    connect(btnType, &QToolButton::clicked, this, &SupplierDialog::btnTypeClick);
    connect(btnZone, &QToolButton::clicked, this, &SupplierDialog::btnZoneClick);
    // textChanged also reports changes made by code. Where the region is set without wanting a new
    // filter, as in zonePanelOK, the signals of tZone are blocked.
    connect(tZone, &QLineEdit::textChanged, this, &SupplierDialog::tZoneChange);
    connect(m_zoneGrid, &ListGrid::rowDoubleClicked, this, &SupplierDialog::zonePanelOK);
    // F5 and Esc belong to the region panel while it is shown.
    bindKey(Qt::Key_F5, [this] {
        if (cxPanelZone->isVisible())
            zonePanelOK();
        else
            btnOKClick();
    });
    // With the panel open, the first Esc closes just the panel and a second one cancels the
    // dialog.
    bindKey(Qt::Key_Escape, [this] {
        if (cxPanelZone->isVisible())
            cxPanelZone->hide();
        else
            reject();
    });
    bindKey(Qt::Key_F8, [this] {
        if (cxPanelZone->isVisible())
            zonePanelAdd();
    });
    setEnterMovesFocus(true);
    CallerTargets::registerTarget(m_callerCode, QStringLiteral("comType"), comType);
    resize(560, 360);
}

// Uses the same key as the registration in the constructor, so that no pointer to the destroyed
// combo box stays registered.
SupplierDialog::~SupplierDialog() { CallerTargets::unregisterTarget(m_callerCode, QStringLiteral("comType")); }

void SupplierDialog::fillTypes()
{
    // Refills the box from the type table. A selection has to be made after this call, as both
    // FormActivate methods do.
    FillCxComboFromTable(comType, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("id"),
                         QStringLiteral("1"), QString());
}

// Reads the regions from the table. It runs on activation, because done closes the query, and
// again after the region window has been open.
void SupplierDialog::openZones()
{
    SharedQuery *q = m_zoneGrid->query();
    q->setSQL(QStringLiteral("select * from jxc_zone order by id"));
    q->open();
}

void SupplierDialog::clearFields()
{
    for (QLineEdit *e : {ghs_name, tZone, ghs_lxr, ghs_tele, ghs_address})
        e->clear();
    ghs_note->clear();
    chkDefault->setChecked(false);
    chkForbid->setChecked(false);
    ghs_lwje->setValue(0);
}

bool SupplierDialog::isZonePanelShown() const { return cxPanelZone->isVisible(); }

// Gathers the form into the structure that adding and modifying share. The texts go out as typed,
// without trimming, and type and region are passed as names, not as ids.
suppliers::SupplierInput SupplierDialog::input() const
{
    suppliers::SupplierInput in;
    in.name = ghs_name->text();
    in.type = comType->currentText();
    in.zone = tZone->text();
    in.tele = ghs_tele->text();
    in.contact = ghs_lxr->text();
    in.openingPayable = ghs_lwje->value();
    in.isDefault = chkDefault->isChecked();
    in.forbidden = chkForbid->isChecked();
    in.address = ghs_address->text();
    in.note = ghs_note->toPlainText();
    return in;
}

void SupplierDialog::btnTypeClick()
{
    // The type window is opened under this dialog's code, the same one comType is registered with.
    // The inner block destroys the window before the flag is cleared, so the flag is still valid
    // throughout the window's lifetime.
    CallerFlag = m_callerCode;
    {
        TF_Ghsgl_Type window(this);
        window.exec();
    }
    CallerFlag.clear();
}

void SupplierDialog::btnZoneClick()
{
    // Leaves the top 60 pixels free and a margin of 20 at the other sides. In the initial size of
    // 560 by 360 the panel becomes 520 wide and 280 high, ending at 340.
    cxPanelZone->setGeometry(20, 60, width() - 40, height() - 80);
    cxPanelZone->raise();
    cxPanelZone->show();
    // Applied here as well because the region may have been set with signals blocked, in which
    // case the filter still belongs to an older text.
    tZoneChange();
}

// Narrows the region grid to rows whose number, name or short code contains the typed text. The
// text is trimmed and put in capitals, so " bj " is searched as "BJ". The key is captured by value
// because the filter outlives this call.
void SupplierDialog::tZoneChange()
{
    const QString key = SafeSQLText(tZone->text().trimmed()).toUpper();
    m_zoneGrid->setFilter([key](const Row &r) {
        return ListKit::anyFieldContains(r, {QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_jm")},
                                         key);
    });
}

void SupplierDialog::zonePanelOK()
{
    // With no matching region the panel just closes and the typed text stays, which is how a new
    // region name can be entered.
    if (m_zoneGrid->visibleRowCount() > 0) {
        // Without the block, setting the name would filter the grid again through tZoneChange.
        const QSignalBlocker block(tZone);
        tZone->setText(m_zoneGrid->query()->field(QStringLiteral("z_name")));
    }
    cxPanelZone->hide();
}

void SupplierDialog::zonePanelAdd()
{
    CallerFlag = m_callerCode;
    {
        TF_Zone window(this);
        window.exec();
    }
    CallerFlag.clear();
    // Reads the table again, so that a region just added can be picked.
    openZones();
}

// Runs on saving as well as on cancelling, so the region query does not stay open; the next
// FormActivate opens it again.
void SupplierDialog::done(int r)
{
    m_zoneGrid->query()->close();
    MasterDialog::done(r);
}

// ---------------------------------------------------------------- add

TF_Ghsgl_Add::TF_Ghsgl_Add(QWidget *parent) : SupplierDialog(QStringLiteral("ghsgl_add"), parent)
{
    setWindowTitle(QStringLiteral("添加供货商"));
}

// Prepares an empty form on activation, so nothing from an earlier entry is carried over. The
// types are filled first, because selecting the first entry needs a filled box.
void TF_Ghsgl_Add::FormActivate()
{
    applyFontSize();
    fillTypes();
    comType->setCurrentIndex(0);
    cxPanelZone->hide();
    openZones();
    clearFields();
    ghs_lwje->setEnabled(true);
    // Holds the result of addSupplier; emptied here so that a cancelled entry does not leave the
    // previous one behind.
    m_added.clear();
    ghs_name->setFocus();
}

// Returns false, with the dialog still open, for a blank name or a declined question, and true
// once the supplier is stored.
bool TF_Ghsgl_Add::btnOKClick()
{
    Database &db = MainDb();
    const auto in = input();
    if (in.name.trimmed().isEmpty()) {
        Messages::info(QStringLiteral("供货商名称必须填写！"));
        return false;
    }
    // The question appears just when the name exists. Equal names are allowed after a yes, so a
    // name does not identify a supplier.
    if (suppliers::nameExists(db, in.name) && !Messages::ask(QStringLiteral("供货商名称已经存在，确认重复添加吗？")))
        return false;
    m_added = suppliers::addSupplier(db, in);
    accept();
    return true;
}

// ---------------------------------------------------------------- modify

TF_Ghsgl_Modi::TF_Ghsgl_Modi(QWidget *parent) : SupplierDialog(QStringLiteral("ghsgl_modi"), parent)
{
    setWindowTitle(QStringLiteral("修改供货商"));
}

// The opening payable may be changed as long as the newest account entry is still the opening one.
// Once another entry follows, the field is locked. The answer rests on the text read in
// FormActivate, so the field's state and the saving agree.
bool TF_Ghsgl_Modi::payableEditable() const { return m_newestText == suppliers::OpeningPayableText; }

// Loads the current row of the supplier list's query. The id and the code are kept in members, so
// that saving goes to this supplier and does not consult the list again.
void TF_Ghsgl_Modi::FormActivate()
{
    applyFontSize();
    SharedQuery *list = F_DataModule->query(QStringLiteral("Q_Ghsxx"));
    const Row row = list->current();
    m_id = row.integer(QStringLiteral("id"));
    m_sn = row.text(QStringLiteral("ghs_sn"));
    // Has to be read before payableEditable is asked at the end of this method.
    m_newestText = suppliers::newestAccountText(MainDb(), m_sn);
    fillTypes();
    cxPanelZone->hide();
    openZones();
    ghs_name->setText(row.text(QStringLiteral("ghs_name")));
    ghs_lxr->setText(row.text(QStringLiteral("ghs_lxr")));
    ghs_tele->setText(row.text(QStringLiteral("ghs_tele")));
    ghs_address->setText(row.text(QStringLiteral("ghs_address")));
    ghs_note->setPlainText(row.text(QStringLiteral("ghs_note")));
    ghs_lwje->setValue(row.num(QStringLiteral("ghs_lwje")));
    {
        // Keeps the region grid from being filtered while its panel is hidden; btnZoneClick
        // applies the filter on opening.
        const QSignalBlocker block(tZone);
        tZone->setText(row.text(QStringLiteral("z_name")));
    }
    chkDefault->setChecked(row.yes(QStringLiteral("ghs_default")));
    chkForbid->setChecked(row.yes(QStringLiteral("ghs_forbid")));
    const QString type = row.text(QStringLiteral("gt_name"));
    // A supplier without a type gets the first entry; otherwise the entry is looked up by its
    // text, which needs the box filled beforehand.
    comType->setCurrentIndex(type.isEmpty() ? 0 : comType->findText(type));
    ghs_name->setEnabled(true);
    ghs_lwje->setEnabled(payableEditable());
}

bool TF_Ghsgl_Modi::btnOKClick()
{
    Database &db = MainDb();
    const auto in = input();
    if (in.name.trimmed().isEmpty()) {
        Messages::info(QStringLiteral("供货商名称必须填写！"));
        return false;
    }
    // The id tells the check which supplier is being edited, which the add dialog has no need for.
    if (suppliers::nameExists(db, in.name, m_id)
        && !Messages::ask(QStringLiteral("供货商名称已经存在，确认可以重复吗？")))
        return false;
    // The last argument passes on the same condition that enabled or locked the amount field,
    // since input() delivers an amount in either case.
    suppliers::modifySupplier(db, m_sn, in, payableEditable());
    accept();
    return true;
}
