// The member management window.
#include "members/TF_Hygl.h"

#include "common/Combos.h"
#include "common/GridLayout.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "members/TF_Hygl_Gjcx.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The custom-field columns, renamed by the jxc_hyzdy rows "100001" to "100006".
const char *const CustomFields[] = {"hy_email", "hy_zjlx", "hy_zjhm", "hy_dwzy", "hy_address", "hy_qtxx"};

QString statusCaption(bool usable, const QString &key)
{
    return (usable ? QStringLiteral("设置会员状态为“不可用”(&") : QStringLiteral("设置会员状态为“可用”(&")) + key
           + QLatin1Char(')');
}

} // namespace

TF_Hygl::TF_Hygl(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Hygl"));
    setWindowTitle(QStringLiteral("会员管理"));
    resize(1100, 680);
    m_list = F_DataModule->query(QStringLiteral("Q_Hyxx"));

    auto *toolbar = new QHBoxLayout;
    const auto tool = [&](const QString &text, void (TF_Hygl::*slot)()) {
        QPushButton *b = makeButton(text, [this, slot] { (this->*slot)(); });
        toolbar->addWidget(b);
        return b;
    };
    tool(QStringLiteral("打印"), &TF_Hygl::btnPrintClick);
    tool(QStringLiteral("删除会员"), &TF_Hygl::btnDeleClick);
    toolbar->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    tool(QStringLiteral("导入会员"), &TF_Hygl::btnImportClick);
    tool(QStringLiteral("增加会员"), &TF_Hygl::btnAddClick);
    tool(QStringLiteral("修改会员"), &TF_Hygl::btnModiClick);
    tool(QStringLiteral("批量续费"), &TF_Hygl::btnPlxfClick);
    tool(QStringLiteral("会员设置"), &TF_Hygl::btnHykszClick);
    tool(QStringLiteral("储值续费"), &TF_Hygl::btnXfClick);
    tool(QStringLiteral("计次续费"), &TF_Hygl::btnJcClick);
    tool(QStringLiteral("高级查询"), &TF_Hygl::btnGjcxClick);
    btnQtsz = new QToolButton(this);
    btnQtsz->setText(QStringLiteral("其他设置"));
    btnQtsz->setPopupMode(QToolButton::InstantPopup);
    popQtsz = new QMenu(btnQtsz);
    popQtsz->addAction(QStringLiteral("导出会员信息(&Z)"), this, &TF_Hygl::btnExportClick);
    popQtsz->addAction(QStringLiteral("会员换卡(&T)"), this, &TF_Hygl::btnHkClick);
    popQtsz->addAction(QStringLiteral("会员转账(&U)"), this, &TF_Hygl::btnZzClick);
    actStatusQ = popQtsz->addAction(statusCaption(true, QStringLiteral("V")), this, &TF_Hygl::btnStatusClick);
    popQtsz->addAction(QStringLiteral("修改会员密码(&W)"), this, &TF_Hygl::btnPwdClick);
    QMenu *points = popQtsz->addMenu(QStringLiteral("调整会员积分(&X)"));
    points->addAction(QStringLiteral("调整当前会员的积分(&Y)"), this, &TF_Hygl::btnJfClick);
    points->addAction(QStringLiteral("清除所有会员的积分(&Z)"), this, &TF_Hygl::btnClearJfClick);
    popQtsz->addAction(QStringLiteral("导出会员手机号(&Y)"), this, &TF_Hygl::btnMobileClick);
    connect(popQtsz, &QMenu::aboutToShow, this, &TF_Hygl::setStatusCaptions);
    btnQtsz->setMenu(popQtsz);
    toolbar->addWidget(btnQtsz);
    tool(QStringLiteral("导出会员"), &TF_Hygl::btnExportClick);
    btnSms = tool(QStringLiteral("发送短信"), &TF_Hygl::btnSmsClick);
    toolbar->addStretch();

    comDj = new QComboBox(this);
    comDj->setMinimumWidth(110);
    comZt = new QComboBox(this);
    comZt->addItems({QStringLiteral("所有状态"), QStringLiteral("可用状态"), QStringLiteral("不可用状态")});
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("会员等级："), this));
    bar->addWidget(comDj);
    bar->addWidget(new QLabel(QStringLiteral("会员状态："), this));
    bar->addWidget(comZt);
    bar->addWidget(new QLabel(QStringLiteral("会员卡号或姓名或电话："), this));
    bar->addWidget(tkey, 1);
    bar->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); }));
    bindKey(Qt::Key_F2, [this] { btnSearchClick(); });

    cxGrid = new ListGrid(m_list, this);
    cxGrid->setMultiSelect(true);
    popList = new QMenu(this);
    actStatusL = popList->addAction(statusCaption(true, QStringLiteral("U")), this, &TF_Hygl::btnStatusClick);
    popList->addAction(QStringLiteral("修改会员密码(&V)"), this, &TF_Hygl::btnPwdClick);
    QMenu *topup = popList->addMenu(QStringLiteral("会员续费(&W)"));
    topup->addAction(QStringLiteral("储值续费(&X)"), this, &TF_Hygl::btnXfClick);
    topup->addAction(QStringLiteral("计次续费(&Y)"), this, &TF_Hygl::btnJcClick);
    topup->addAction(QStringLiteral("批量续费(&Z)"), this, &TF_Hygl::btnPlxfClick);
    QMenu *listPoints = popList->addMenu(QStringLiteral("调整会员积分(&X)"));
    listPoints->addAction(QStringLiteral("调整当前会员积分(&Y)"), this, &TF_Hygl::btnJfClick);
    listPoints->addAction(QStringLiteral("清除所有会员积分(&Z)"), this, &TF_Hygl::btnClearJfClick);
    QMenu *spend = popList->addMenu(QStringLiteral("调整累计消费(&R)"));
    spend->addAction(QStringLiteral("调整当前会员消费金额(&X)"), this, &TF_Hygl::btnJeClick);
    spend->addAction(QStringLiteral("清除无卡客户消费金额(&Y)"), this, &TF_Hygl::btnClearWalkInClick);
    spend->addAction(QStringLiteral("清除所有会员消费金额(&Z)"), this, &TF_Hygl::btnClearJeClick);
    popList->addSeparator();
    popList->addAction(QStringLiteral("修改会员信息(&Y)"), this, &TF_Hygl::btnModiClick);
    popList->addAction(QStringLiteral("删除会员信息(&Z)"), this, &TF_Hygl::btnDeleClick);
    popList->addAction(QStringLiteral("查看照片(&D)"), this, &TF_Hygl::btnPhotoClick);
    actLayout = popList->addAction(LayoutMenuText(), this, &TF_Hygl::btnLayoutClick);
    connect(cxGrid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        if (!hasRow())
            return;
        setStatusCaptions();
        actLayout->setText(LayoutMenuText());
        popList->exec(at);
    });
    connect(cxGrid, &ListGrid::rowDoubleClicked, this, &TF_Hygl::btnModiClick);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(toolbar);
    lay->addLayout(bar);
    lay->addWidget(cxGrid, 1);
}

TF_Hygl::~TF_Hygl() { m_list->close(); }

void TF_Hygl::FormActivate()
{
    applyFontSize();
    FillCxComboWithCodesWhereFirst(comDj, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                                   QStringLiteral("hl_sn"), QStringLiteral("id"), QString(), {},
                                   QStringLiteral("所有等级"));
    comDj->setCurrentIndex(0);
    btnSms->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Sms")));
    btnSms->setEnabled(IsTrue(AutoSmsOn));
    applyCustomCaptions();
    LoadGridLayout(QStringLiteral("hygl"), cxGrid->view());
    search();
}

void TF_Hygl::applyCustomCaptions()
{
    QVector<QueryModel::Column> columns{
        {QStringLiteral("hy_bh"), QStringLiteral("会员编号")},
        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
        {QStringLiteral("status"), QStringLiteral("会员状态")},
        {QStringLiteral("hy_sex"), QStringLiteral("性别")},
        {QStringLiteral("hy_jrrq"), QStringLiteral("加入日期")},
        {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
        {QStringLiteral("hl_name"), QStringLiteral("会员级别")},
        {QStringLiteral("hy_jf"), QStringLiteral("会员积分")},
        {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), AmountDecimals},
        {QStringLiteral("hy_zhje"), QStringLiteral("卡内金额"), AmountDecimals},
        {QStringLiteral("jfsj"), QStringLiteral("按积分升级")},
        {QStringLiteral("hy_cs"), QStringLiteral("剩余次数")},
        {QStringLiteral("hy_zjf"), QStringLiteral("累计积分")},
        {QStringLiteral("qx"), QStringLiteral("使用期限")},
        {QStringLiteral("hy_dqrq"), QStringLiteral("失效日期")},
        {QStringLiteral("hy_sr"), QStringLiteral("会员生日")},
        {QStringLiteral("hy_tele"), QStringLiteral("固定电话")},
        {QStringLiteral("hy_mobile"), QStringLiteral("移动电话")},
        {QStringLiteral("hy_email"), QStringLiteral("电子邮件")},
        {QStringLiteral("hy_zjlx"), QStringLiteral("证件类型")},
        {QStringLiteral("hy_zjhm"), QStringLiteral("证件号码")},
        {QStringLiteral("hy_dwzy"), QStringLiteral("单位职务")},
        {QStringLiteral("hy_address"), QStringLiteral("联系地址")},
        {QStringLiteral("hy_qtxx"), QStringLiteral("其他信息")},
        {QStringLiteral("hy_note"), QStringLiteral("备注")},
        {QStringLiteral("hl_zk"), QStringLiteral("会员折扣"), -1, false},
    };
    QHash<QString, QString> names;
    for (const Row &r : MainDb().query(QStringLiteral("select hz_sn, hz_name from jxc_hyzdy order by hz_sn")))
        names.insert(r.text(QStringLiteral("hz_sn")), r.text(QStringLiteral("hz_name")));
    for (QueryModel::Column &c : columns)
        for (int i = 0; i < 6; ++i)
            if (c.field == QLatin1String(CustomFields[i]) && !names.value(QString::number(100001 + i)).isEmpty())
                c.caption = names.value(QString::number(100001 + i));
    cxGrid->setColumns(columns);
    ListKit::countAndSumFooters(*cxGrid, QStringLiteral("hy_bh"), {QStringLiteral("hy_zje"), QStringLiteral("hy_zhje")});
}

members::SearchBar TF_Hygl::searchBar() const
{
    members::SearchBar bar;
    bar.levelSn = comDj->currentIndex() > 0 ? GetCxComboCode(comDj, comDj->currentIndex()) : QString();
    bar.status = comZt->currentIndex();
    bar.key = SafeSQLText(tkey->text().trimmed());
    return bar;
}

void TF_Hygl::search(const std::optional<memberquery::AdvancedQuery> &advanced)
{
    Params params;
    const QString sql = members::memberSearchSql(searchBar(), advanced ? &*advanced : nullptr, params);
    m_list->setSQL(sql, params);
    try {
        m_list->open();
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
    }
}

void TF_Hygl::btnSearchClick() { search(); }

void TF_Hygl::requery(const QString &field, const QString &value)
{
    try {
        m_list->refresh();
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return;
    }
    if (!field.isEmpty() && !value.isEmpty())
        cxGrid->locate(field, value);
}

bool TF_Hygl::hasRow() const { return !m_list->isEmpty() && m_list->currentIndex() >= 0; }

Row TF_Hygl::current() const { return m_list->current(); }

bool TF_Hygl::openDialog(const QString &name, const QString &editFlag)
{
    EditFlag = editFlag;
    QWidget *w = WindowRegistry::instance(name, this);
    if (!w) {
        EditFlag.clear();
        return false;
    }
    if (auto *d = qobject_cast<QDialog *>(w))
        d->exec();
    delete w;
    return true;
}

void TF_Hygl::afterUpkeep()
{
    const QString card = CallerFlag;
    CallerFlag.clear();
    EditFlag.clear();
    if (!card.isEmpty())
        requery(QStringLiteral("hy_bh"), card);
}

void TF_Hygl::btnAddClick()
{
    CallerFlag.clear();
    openDialog(QStringLiteral("Hygl_Add"));
    EditFlag.clear();
    if (CallerFlag == QLatin1String("ok"))
        requery();
    CallerFlag.clear();
    applyCustomCaptions();
}

void TF_Hygl::btnModiClick()
{
    if (!hasRow())
        return;
    if (current().text(QStringLiteral("hy_sn")) == members::WalkInSn) {
        Messages::info(QStringLiteral("该会员为系统默认会员，不能修改！"));
        return;
    }
    CallerFlag.clear();
    openDialog(QStringLiteral("Hygl_Modi"), current().text(QStringLiteral("id")));
    afterUpkeep();
}

void TF_Hygl::btnDeleClick()
{
    if (!hasRow())
        return;
    const QString sn = current().text(QStringLiteral("hy_sn"));
    try {
        const QString refusal = members::deleteRefusal(MainDb(), sn);
        if (!refusal.isEmpty()) {
            Messages::info(refusal);
            return;
        }
        if (!Messages::ask(QStringLiteral("您确定要删除该会员信息吗！")))
            return;
        members::deleteMember(MainDb(), sn);
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return;
    }
    requery();
}

void TF_Hygl::btnImportClick()
{
    openDialog(QStringLiteral("Hygl_Import"));
    requery();
}

void TF_Hygl::btnPlxfClick()
{
    if (!hasRow())
        return;
    openDialog(QStringLiteral("Hyxf_pl"));
    EditFlag.clear();
    requery();
}

void TF_Hygl::btnHykszClick() { openDialog(QStringLiteral("Hyksz")); }

void TF_Hygl::btnXfClick()
{
    if (!hasRow())
        return;
    const QString sn = current().text(QStringLiteral("hy_sn"));
    if (sn == members::WalkInSn) {
        Messages::info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    CallerFlag = QStringLiteral("hygl");
    openDialog(QStringLiteral("Hyxf"), sn);
    EditFlag.clear();
    if (CallerFlag == QLatin1String("ok"))
        requery(QStringLiteral("hy_sn"), sn);
    CallerFlag.clear();
}

void TF_Hygl::btnJcClick()
{
    if (!hasRow())
        return;
    const QString sn = current().text(QStringLiteral("hy_sn"));
    if (sn == members::WalkInSn) {
        Messages::info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    openDialog(QStringLiteral("Hyxf_Jc"), sn);
    EditFlag.clear();
    requery(QStringLiteral("hy_sn"), sn);
}

void TF_Hygl::btnGjcxClick()
{
    EditFlag.clear();
    auto *w = qobject_cast<TF_Hygl_Gjcx *>(WindowRegistry::instance(QStringLiteral("Hygl_Gjcx"), this));
    if (!w)
        return;
    w->exec();
    if (EditFlag == QLatin1String("1"))
        search(w->options());
    delete w;
    EditFlag.clear();
}

void TF_Hygl::btnExportClick() { ListKit::exportWithDialog(*cxGrid, this); }

void TF_Hygl::btnPrintClick()
{
    if (!hasRow())
        return;
    ListKit::printList(*cxGrid, QStringLiteral("hyxx.fr3"), QStringLiteral("frxDBDataset4"), {}, this);
}

void TF_Hygl::btnSmsClick()
{
    if (hasRow())
        openDialog(QStringLiteral("Sms"));
}

void TF_Hygl::btnHkClick()
{
    if (!hasRow())
        return;
    openDialog(QStringLiteral("Hygl_Hk"), current().text(QStringLiteral("id")));
    afterUpkeep();
}

void TF_Hygl::btnZzClick()
{
    if (!hasRow())
        return;
    if (!(current().num(QStringLiteral("hy_zhje")) > 0)) {
        Messages::info(QStringLiteral("卡内金额为0不能转账！"));
        return;
    }
    const QString id = current().text(QStringLiteral("id"));
    openDialog(QStringLiteral("Hygl_Zz"), id);
    if (EditFlag == QLatin1String("1")) {
        CallerFlag.clear();
        openDialog(QStringLiteral("Hygl_Zz2"), id);
        afterUpkeep();
        requery();
    }
    EditFlag.clear();
}

void TF_Hygl::setStatusCaptions()
{
    const bool usable = hasRow() && current().text(QStringLiteral("hy_status")) != QLatin1String("0")
                        && current().text(QStringLiteral("hy_status")) != QLatin1String("False");
    actStatusQ->setText(statusCaption(usable, QStringLiteral("V")));
    actStatusL->setText(statusCaption(usable, QStringLiteral("U")));
}

void TF_Hygl::btnStatusClick()
{
    if (!hasRow())
        return;
    const QString sn = current().text(QStringLiteral("hy_sn"));
    try {
        members::toggleStatus(MainDb(), sn);
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return;
    }
    requery(QStringLiteral("hy_sn"), sn);
}

void TF_Hygl::btnPwdClick()
{
    if (!hasRow())
        return;
    openDialog(QStringLiteral("Hygl_Pwd"), current().text(QStringLiteral("id")));
    afterUpkeep();
}

void TF_Hygl::btnJfClick()
{
    if (!hasRow())
        return;
    openDialog(QStringLiteral("Hygl_Jf"), current().text(QStringLiteral("id")));
    afterUpkeep();
}

void TF_Hygl::btnJeClick()
{
    if (!hasRow())
        return;
    openDialog(QStringLiteral("Hygl_Je"), current().text(QStringLiteral("id")));
    afterUpkeep();
}

void TF_Hygl::btnClearJfClick()
{
    const members::SearchBar bar = searchBar();
    try {
        const int n = members::clearingCount(MainDb(), bar);
        if (!Messages::ask(QStringLiteral("您确定要清除当前") + QString::number(n) + QStringLiteral("会员的积分吗？")))
            return;
        members::clearPoints(MainDb(), bar, comZt->currentText(), comDj->currentText());
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return;
    }
    requery();
}

void TF_Hygl::btnClearJeClick()
{
    const members::SearchBar bar = searchBar();
    try {
        const int n = members::clearingCount(MainDb(), bar);
        if (!Messages::ask(QStringLiteral("您确定要清除当前") + QString::number(n)
                           + QStringLiteral("个会员的消费金额吗？")))
            return;
        members::clearSpend(MainDb(), bar, comZt->currentText(), comDj->currentText());
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return;
    }
    requery();
}

void TF_Hygl::btnClearWalkInClick()
{
    if (!Messages::ask(QStringLiteral("您确定要清除无卡客户的消费金额吗？")))
        return;
    try {
        members::clearWalkInSpend(MainDb());
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return;
    }
    requery();
}

void TF_Hygl::btnMobileClick() { openDialog(QStringLiteral("Hygl_Mobile")); }

void TF_Hygl::btnPhotoClick()
{
    if (!hasRow())
        return;
    KeyFlag = QStringLiteral("HY") + current().text(QStringLiteral("hy_sn")) + QStringLiteral(".jpg");
    openDialog(QStringLiteral("Spxxgl_Pic2"));
    KeyFlag.clear();
}

void TF_Hygl::btnLayoutClick()
{
    if (LayoutFlag != QLatin1String("1"))
        ShowLayoutHint(cxGrid->view());
    else
        SaveGridLayout(QStringLiteral("hygl"), cxGrid->view());
}
