// Member enrolment dialog.
#include "members/TF_Hygl_Add.h"

#include "frame/Combos.h"
#include "common/OperationLog.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SmsComposer.h"
#include "common/TF_Sms_Send.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "frame/MemberPickPanel.h"
#include "masterdata/Pictures.h"
#include "masterdata/TF_Spxxgl_Pic.h"
#include "members/Enrolment.h"
#include "members/TF_Hycs_Add.h"
#include "members/TF_Hygl_Sf.h"
#include "members/TF_Hyxf.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Index i here matches lblDetails[i] and tdetails[i], and typedMember() appends the values in the
// same order, so reordering the captions alone would put a value under the wrong title.
// fillLabels() also returns to these texts before it applies the titles stored in jxc_hyzdy.
const char16_t *const kDetailCaptions[] = {u"电子邮件：", u"证件类型：", u"证件号码：",
                                           u"单位职业：", u"联系地址：", u"其他信息："};

QLineEdit *edit(QWidget *parent, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}

// The pattern also matches an empty text, which later converts to 0 points. The validator
// restrains typing but not setText(), so values set by code must be digits on their own account.
QLineEdit *digits(QWidget *parent, int maxLength)
{
    auto *e = edit(parent, maxLength);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// Standard notation keeps exponents such as 1e5 from being typed. The length limit can bind before
// the upper bound does: with 7 characters the largest whole amount is 9999999, far below 1e9.
QLineEdit *money(QWidget *parent, int maxLength)
{
    auto *e = edit(parent, maxLength);
    auto *v = new QDoubleValidator(-1e8, 1e9, 2, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    return e;
}

QDateEdit *dateBox(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// Leaves the first entry chosen, or index -1 when the table gave no entries. The names are what
// the user sees, and GetComboCode() later reads back the code of an entry. FormActivate() relies
// on entry 0 being the chosen one when it derives the starting points.
void fillCoded(QComboBox *combo, const QString &table, const QString &name, const QString &code)
{
    FillCxComboWithCodesWhere(combo, table, name, code, QStringLiteral("id"), QString(), {}, QString());
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

} // namespace

// Builds the widgets and their connections but fills in no member data; FormActivate() supplies
// the starting values. Both queries behind the grids come from F_DataModule by name, so they are
// set up on activation and closed again in done().
TF_Hygl_Add::TF_Hygl_Add(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("增加会员信息"));
    resize(820, 600);
    pages = new QTabWidget(this);

    // Page one: one member.
    auto *single = new QWidget(pages);
    auto *info = new QGroupBox(QStringLiteral("会员信息"), single);
    tbh = edit(info, 32);
    tname = edit(info, 32);
    comYh = new QComboBox(info);
    comDj = new QComboBox(info);
    tpwd = edit(info, 16);
    tpwd->setEchoMode(QLineEdit::Password);
    tpwd2 = edit(info, 16);
    tpwd2->setEchoMode(QLineEdit::Password);
    tjf = digits(info, 8);
    tzhje = money(info, 10);
    chkStatus = new QCheckBox(QStringLiteral("启用该会员卡"), info);
    chkQx = new QCheckBox(QStringLiteral("该会员有失效日期"), info);
    dateDq = dateBox(info);
    chkSj = new QCheckBox(QStringLiteral("该会员卡按积分自动升级"), info);
    auto *ig = new QGridLayout(info);
    // A field column takes two grid columns, caption then widget: col 1 becomes grid columns 2 and
    // 3. The check boxes placed directly at columns 1 and 3 of row 5 therefore line up under the
    // input widgets.
    auto put = [ig, info](int row, int col, const QString &caption, QWidget *w) {
        ig->addWidget(formLabel(caption, info), row, col * 2);
        ig->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("会员卡号："), tbh);
    put(0, 1, QStringLiteral("会员姓名："), tname);
    put(1, 0, QStringLiteral("优惠方式："), comYh);
    put(1, 1, QStringLiteral("会员等级："), comDj);
    put(2, 0, QStringLiteral("会员密码："), tpwd);
    put(2, 1, QStringLiteral("确认密码："), tpwd2);
    put(3, 0, QStringLiteral("会员积分："), tjf);
    put(3, 1, QStringLiteral("储值金额："), tzhje);
    put(4, 0, QStringLiteral("会员状态："), chkStatus);
    put(4, 1, QStringLiteral("失效日期："), dateDq);
    ig->addWidget(chkQx, 5, 1);
    ig->addWidget(chkSj, 5, 3);
    connect(chkQx, &QCheckBox::toggled, dateDq, &QWidget::setEnabled);
    // clicked fires for the user but not for setChecked(), so resetting the box in FormActivate()
    // starts no level search. textChanged on the next line does fire for setText() and clear(),
    // which is why pointsChanged() also needs the m_activating guard.
    connect(chkSj, &QCheckBox::clicked, this, &TF_Hygl_Add::pointsChanged);
    connect(tjf, &QLineEdit::textChanged, this, &TF_Hygl_Add::pointsChanged);

    m_details = new QTabWidget(single);
    auto *detail = new QWidget(m_details);
    comSex = new QComboBox(detail);
    comSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    dateSr = dateBox(detail);
    dateJr = dateBox(detail);
    ttele = digits(detail, 32);
    tmobile = digits(detail, 16);
    tnote = edit(detail, 64);
    tjsr = edit(detail, 32);
    tjsr->setReadOnly(true);
    tphoto = edit(detail, 255);
    tphoto->setReadOnly(true);
    photoPreview = new QLabel(detail);
    photoPreview->setFixedSize(96, 120);
    photoPreview->setFrameShape(QFrame::StyledPanel);
    // The picture is stretched to the fixed 96 by 120 label without keeping its proportions; this
    // affects the preview and not the file that is saved.
    photoPreview->setScaledContents(true);
    auto *dg = new QGridLayout(detail);
    auto putDetail = [dg, detail](int row, int col, QLabel *caption, QWidget *w) {
        dg->addWidget(caption, row, col * 2);
        dg->addWidget(w, row, col * 2 + 1);
        (void)detail;
    };
    putDetail(0, 0, formLabel(QStringLiteral("会员性别："), detail), comSex);
    putDetail(0, 1, formLabel(QStringLiteral("会员生日："), detail), dateSr);
    putDetail(1, 0, formLabel(QStringLiteral("固定电话："), detail), ttele);
    putDetail(1, 1, formLabel(QStringLiteral("移动电话："), detail), tmobile);
    for (int i = 0; i < 6; ++i) {
        lblDetails[i] = formLabel(QString::fromUtf16(kDetailCaptions[i]), detail);
        tdetails[i] = edit(detail, 64);
        // Two fields share a row, starting at row 2: i = 3 gives row 3, column 1, and i = 5 gives
        // row 4, column 1. Row 5 is thus the first free one for the note and the joining date.
        putDetail(2 + i / 2, i % 2, lblDetails[i], tdetails[i]);
    }
    putDetail(5, 0, formLabel(QStringLiteral("备注信息："), detail), tnote);
    putDetail(5, 1, formLabel(QStringLiteral("加入日期："), detail), dateJr);
    auto *referrer = new QHBoxLayout;
    referrer->addWidget(tjsr, 1);
    // The panel is created further down in this constructor. That works because the lambda reads
    // m_referrers when the button is clicked, not when it is made. The empty filter drops what an
    // earlier search left behind.
    referrer->addWidget(makeButton(QStringLiteral("..."), [this] {
        m_referrers->filter(QString());
        m_referrers->show();
        m_referrers->raise();
    }));
    dg->addWidget(formLabel(QStringLiteral("介绍人："), detail), 6, 0);
    dg->addLayout(referrer, 6, 1);
    auto *photo = new QHBoxLayout;
    photo->addWidget(tphoto, 1);
    // PayAmount carries the answer of the camera dialog here: a picture path, or empty when no
    // picture was taken. It is emptied before the call so an old value cannot pass for a new
    // photo, and after it so the path does not linger in the field.
    photo->addWidget(makeButton(QStringLiteral("拍照(&X)"), [this] {
        KeyFlag = QStringLiteral("jxc");
        PayAmount.clear();
        {
            TF_Spxxgl_Pic camera(this);
            camera.exec();
        }
        KeyFlag.clear();
        m_cameraPhoto = !PayAmount.isEmpty();
        if (m_cameraPhoto) {
            // A photo has one source at a time. Taking one empties the browsed path, and browsing
            // resets m_cameraPhoto; btnOKClick() depends on this when it picks the file to save.
            tphoto->clear();
            photoPreview->setPixmap(QPixmap(PayAmount));
        } else {
            photoPreview->clear();
        }
        PayAmount.clear();
    }));
    photo->addWidget(makeButton(QStringLiteral("浏览(&Y)"), [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("(*.bmp *.jpg *.png)"));
        // Cancelling the file dialog keeps the photo chosen before, whether it was browsed or
        // taken.
        if (file.isEmpty())
            return;
        tphoto->setText(file);
        photoPreview->setPixmap(QPixmap(file));
        m_cameraPhoto = false;
    }));
    photo->addWidget(makeButton(QStringLiteral("清除(&Z)"), [this] {
        const auto pending = pictures::picturePath(QStringLiteral("jxc.jpg"));
        // Just the camera's own working file is deleted from disk, and after a question; answering
        // no leaves the photo and preview as they were. For a browsed picture the path is
        // forgotten and the user's file stays where it is.
        if (m_cameraPhoto && pending && QFile::exists(*pending)) {
            if (!Messages::ask(QStringLiteral("您确定要删除当前会员的照片吗？")))
                return;
            QFile::remove(*pending);
            m_cameraPhoto = false;
        }
        tphoto->clear();
        photoPreview->clear();
    }));
    dg->addWidget(formLabel(QStringLiteral("会员照片："), detail), 6, 2);
    dg->addLayout(photo, 6, 3);
    dg->addWidget(photoPreview, 0, 4, 5, 1);
    m_details->addTab(detail, QStringLiteral("详细信息(可选)"));

    auto *custom = new QWidget(m_details);
    auto *cf = new QFormLayout(custom);
    for (int i = 0; i < 6; ++i) {
        tcustom[i] = edit(custom, 16);
        cf->addRow(QStringLiteral("自定义%1：").arg(i + 1), tcustom[i]);
    }
    cf->addRow(makeButton(QStringLiteral("保存"), [this] { btnCustomSaveClick(); }));
    cf->addRow(new QLabel(QStringLiteral("自定义字段的标题长度推荐使用4个汉字。本系统提供了6个自定义字段，\n"
                                         "用户可以根据需要自己定义字段的标题，设置完成后点击“保存”按钮即可。\n"
                                         "保存成功后会员的基本信息和和打印出的报表都将会自动的改变。"),
                          custom));
    m_details->addTab(custom, QStringLiteral("自定义字段"));

    auto *counted = new QWidget(m_details);
    // The grid is bound to a query that has no statement from here; FormActivate() sets the
    // scratch-line SQL and opens it, and the three buttons below then work through this grid.
    m_lines = new ListGrid(F_DataModule->query(QStringLiteral("Q_Hycstmp")), counted);
    setCountedLineColumns(m_lines);
    auto *lb = new QHBoxLayout;
    lb->addWidget(makeButton(QStringLiteral("增加"), [this] { btnLineAddClick(); }));
    lb->addWidget(makeButton(QStringLiteral("修改"), [this] { btnLineModiClick(); }));
    lb->addWidget(makeButton(QStringLiteral("删除"), [this] { btnLineDeleClick(); }));
    lb->addStretch();
    auto *cl = new QVBoxLayout(counted);
    cl->addLayout(lb);
    cl->addWidget(m_lines, 1);
    m_details->addTab(counted, QStringLiteral("计次卡操作"));
    auto *hint =
        new QLabel(QStringLiteral("每张会员卡既是折扣卡，也是储值卡；用于储值的会员卡请设置会员密码。"), m_details);
    hint->setWordWrap(true);
    m_details->addTab(hint, QStringLiteral("操作提示"));

    auto *sl = new QVBoxLayout(single);
    sl->addWidget(info);
    sl->addWidget(m_details, 1);
    pages->addTab(single, QStringLiteral("添加一个新会员"));

    // Page two: a batch of cards.
    auto *batch = new QWidget(pages);
    auto *bb = new QGroupBox(QStringLiteral("会员卡信息(必填)"), batch);
    bPrefix = edit(bb, 8);
    bSuffix = edit(bb, 8);
    bBase = digits(bb, 16);
    bCount = digits(bb, 6);
    bDj = new QComboBox(bb);
    bYh = new QComboBox(bb);
    bStatus = new QCheckBox(QStringLiteral("启用该会员卡"), bb);
    bZhje = money(bb, 7);
    bJf = digits(bb, 8);
    bPwd = edit(bb, 16);
    bPwd->setEchoMode(QLineEdit::Password);
    bPwd2 = edit(bb, 16);
    bPwd2->setEchoMode(QLineEdit::Password);
    bJr = dateBox(bb);
    bQx = new QCheckBox(QStringLiteral("该会员有失效日期"), bb);
    bDq = dateBox(bb);
    bSj = new QCheckBox(QStringLiteral("该会员卡按积分自动升级"), bb);
    connect(bQx, &QCheckBox::toggled, bDq, &QWidget::setEnabled);
    auto *bf = new QFormLayout(bb);
    bf->addRow(QStringLiteral("卡号前缀："), bPrefix);
    bf->addRow(QStringLiteral("卡号后缀："), bSuffix);
    bf->addRow(QStringLiteral("卡号基数："), bBase);
    bf->addRow(QStringLiteral("会员卡数量："), bCount);
    bf->addRow(QStringLiteral("会员等级："), bDj);
    bf->addRow(QStringLiteral("优惠方式："), bYh);
    bf->addRow(QStringLiteral("会员状态："), bStatus);
    bf->addRow(QStringLiteral("储值金额："), bZhje);
    bf->addRow(QStringLiteral("会员积分："), bJf);
    bf->addRow(QStringLiteral("会员密码："), bPwd);
    bf->addRow(QStringLiteral("确认密码："), bPwd2);
    bf->addRow(QStringLiteral("加入日期："), bJr);
    bf->addRow(bQx, bDq);
    bf->addRow(QString(), bSj);
    auto *bbuttons = new QHBoxLayout;
    bbuttons->addWidget(makeButton(QStringLiteral("开始添加"), [this] { btnBatchClick(); }));
    bbuttons->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    bbuttons->addStretch();
    auto *bl = new QVBoxLayout(batch);
    bl->addWidget(bb);
    bl->addWidget(new QLabel(QStringLiteral("卡号 = 前缀 + 卡号基数起逐张加一的数字 + 后缀，例如前缀“HY00”，后缀“Vip”，"
                                            "基数2，10张卡：HY002Vip、HY003Vip……HY0011Vip。"),
                             batch));
    bl->addLayout(bbuttons);
    bl->addStretch();
    pages->addTab(batch, QStringLiteral("批量添加会员(批量发卡)"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);

    // A child of the dialog itself rather than of a page, so it can lie over the tabs. Its confirm
    // button and its confirmed signal both end in takeReferrer().
    m_referrers =
        new MemberPickPanel(F_DataModule->query(QStringLiteral("Q_Hyxx2")), MemberLookup::Scope::Partner, this);
    m_referrers->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                             {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                             {QStringLiteral("hl_name"), QStringLiteral("会员等级")},
                             {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
                             {QStringLiteral("hy_tele"), QStringLiteral("联系电话")},
                             {QStringLiteral("hy_jf"), QStringLiteral("会员积分")}});
    m_referrers->addButton(QStringLiteral("确定(F5)"), [this] { takeReferrer(); });
    m_referrers->addButton(QStringLiteral("取消(Esc)"), [this] { m_referrers->hide(); });
    connect(m_referrers, &MemberPickPanel::confirmed, this, &TF_Hygl_Add::takeReferrer);
    m_referrers->setGeometry(60, 120, 640, 300);
    m_referrers->hide();

    // While the referrer panel is open, F5 accepts the referrer instead of saving the member.
    // Escape follows the same rule: the first press closes the panel, the next one leaves the
    // dialog.
    bindKey(Qt::Key_F5, [this] {
        if (!m_referrers->isHidden())
            takeReferrer();
        else
            btnOKClick();
    });
    bindKey(Qt::Key_Escape, [this] {
        if (!m_referrers->isHidden())
            m_referrers->hide();
        else
            reject();
    });
    setEnterMovesFocus(true);
}

TF_Hygl_Add::~TF_Hygl_Add() = default;

// Restores the built-in captions first, then lays the stored titles over them, so a title without
// a row in jxc_hyzdy keeps its default. It also rewrites the custom title edits and must therefore
// run after FormActivate() has emptied the line edits.
void TF_Hygl_Add::fillLabels()
{
    for (int i = 0; i < 6; ++i)
        lblDetails[i]->setText(QString::fromUtf16(kDetailCaptions[i]));
    for (const Row &r : MainDb().query(QStringLiteral("select hz_sn, hz_name from jxc_hyzdy order by hz_sn"))) {
        // Numbers 100001 to 100006 map to 0 to 5, so 100004 is the fourth caption. A text that is
        // not a number converts to 0, gives a negative index and is dropped by the range check.
        const int n = r.text(QStringLiteral("hz_sn")).toInt() - 100001;
        if (n >= 0 && n < 6) {
            lblDetails[n]->setText(r.text(QStringLiteral("hz_name")) + QStringLiteral("："));
            tcustom[n]->setText(r.text(QStringLiteral("hz_name")).trimmed());
        }
    }
}

// Puts the whole form back to its starting state, so nothing typed for an earlier member carries
// over. The order matters: edits are emptied before defaults are set, and the level list is filled
// before its first code is read.
void TF_Hygl_Add::FormActivate()
{
    applyFontSize();
    // Clearing and setting the points below emits textChanged. Without this flag pointsChanged()
    // would search for a level halfway through the reset and could show its message or move the
    // level box.
    m_activating = true;
    pages->setCurrentIndex(0);
    m_details->setCurrentIndex(0);
    m_referrerSn.clear();
    m_cameraPhoto = false;
    m_lastSms.clear();
    m_referrers->hide();
    // A date box holds an inner QLineEdit that findChildren() also returns. The parent test skips
    // it, so the date boxes are left to their own setDate() calls.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (!qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
            e->clear();
    fillCoded(comYh, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"));
    fillCoded(comDj, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"));
    fillCoded(bYh, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"));
    fillCoded(bDj, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"));
    const QDate today = QDate::currentDate();
    chkStatus->setChecked(true);
    chkQx->setChecked(false);
    // addMonths() falls back to the last day of a shorter month: 2024-02-29 plus 12 months gives
    // 2025-02-28.
    dateDq->setDate(today.addMonths(12));
    // Needed beside setChecked(false): a box that is already unchecked emits no toggled signal, so
    // on first opening the date would otherwise stay enabled.
    dateDq->setEnabled(false);
    chkSj->setChecked(true);
    comSex->setCurrentIndex(0);
    // 360 months back, a starting birthday 30 years before today.
    dateSr->setDate(today.addMonths(-360));
    dateJr->setDate(today);
    tzhje->setText(QStringLiteral("0"));
    bStatus->setChecked(true);
    bCount->setText(QStringLiteral("1"));
    bJf->setText(QStringLiteral("0"));
    bJr->setDate(today);
    bQx->setChecked(false);
    bDq->setDate(today.addMonths(12));
    bDq->setEnabled(false);
    bSj->setChecked(true);
    fillLabels();
    m_referrers->openList();
    // Cleared before the grid's query opens, so lines left by a session that did not end through
    // done() are not shown for this member.
    enrolment::clearScratchLines(MainDb());
    m_lines->query()->setSQL(enrolment::scratchLinesSql(), enrolment::scratchLinesParams());
    m_lines->query()->open();
    photoPreview->clear();
    const QString firstLevel = GetComboCode(comDj, 0);
    // The points start at the lower bound of the first level, so that points and level agree from
    // the outset: a bound of 500 fills in 500, and a null bound counts as 0. The automatic upgrade
    // box was checked above, so this branch is the one taken.
    tjf->setText(chkSj->isChecked() ? valueText(QVariant(MainDb().number(
                     QStringLiteral("select coalesce(hl_jfxx, 0) from jxc_hyfl where hl_sn = ?"), {firstLevel})))
                                    : QStringLiteral("0"));
    m_activating = false;
    tbh->setFocus();
}

// Runs on each change of the points, so typing 1500 looks up 1, 15, 150 and 1500 in turn. With the
// automatic upgrade on, the result replaces a level chosen by hand; with it off, the chosen level
// stays.
void TF_Hygl_Add::pointsChanged()
{
    if (m_activating || !chkSj->isChecked())
        return;
    const qint64 points = pointsForLevel();
    // Both bounds are inclusive. With levels 0 to 999 and 1000 to 4999, 1000 points selects the
    // second. Where ranges overlap, the row with the lowest id wins.
    const QString level = MainDb().text(
        QStringLiteral("select hl_name from jxc_hyfl where hl_jfxx <= ? and hl_jfsx >= ? order by id limit 1"),
        {points, points});
    if (level.isEmpty()) {
        Messages::info(QStringLiteral("会员卡级别设置有误，会员卡升级没有成功！"));
        tjf->setFocus();
        return;
    }
    // The level is matched by its name, so of two entries with the same name the first is chosen.
    // A name missing from the list leaves the selection unchanged.
    const int i = comDj->findText(level);
    if (i >= 0)
        comDj->setCurrentIndex(i);
}

// Closing the panel without a current member keeps the referrer picked earlier. The name goes into
// the read-only edit for display, while m_referrerSn is what typedMember() passes on, so the two
// must change together.
void TF_Hygl_Add::takeReferrer()
{
    m_referrers->hide();
    if (!m_referrers->hasMember())
        return;
    const Row r = m_referrers->currentMember();
    m_referrerSn = r.text(QStringLiteral("hy_sn"));
    tjsr->setText(r.text(QStringLiteral("hy_name")));
}

// Collects the fields as they stand and judges nothing; enrolment::refusal() does that on the
// result. An empty points or amount field arrives as 0.
enrolment::MemberInput TF_Hygl_Add::typedMember() const
{
    enrolment::MemberInput in;
    in.card = tbh->text();
    in.name = tname->text();
    in.ruleSn = GetComboCode(comYh, comYh->currentIndex());
    in.levelSn = GetComboCode(comDj, comDj->currentIndex());
    in.password = tpwd->text();
    in.confirm = tpwd2->text();
    in.points = tjf->text().toLongLong();
    in.storedValue = tzhje->text().toDouble();
    in.enabled = chkStatus->isChecked();
    // A date box holds a date even while disabled, so this flag has to travel with the expiry to
    // say whether the date counts.
    in.hasExpiry = chkQx->isChecked();
    in.expiry = dateDq->date();
    in.autoLevel = chkSj->isChecked();
    in.sex = comSex->currentText();
    in.birthday = dateSr->date();
    in.joinDate = dateJr->date();
    in.tele = ttele->text();
    in.mobile = tmobile->text();
    for (QLineEdit *e : tdetails)
        in.details << e->text();
    in.note = tnote->text();
    in.referrerSn = m_referrerSn;
    return in;
}

qint64 TF_Hygl_Add::pointsForLevel() const { return tjf->text().toLongLong(); }

// Checks the input, takes the deposit, enrols the member, then handles photo, message, slip and
// log. A false result leaves the dialog open with the typed values, and another press starts from
// the checks again, including the charging dialog when there is a deposit.
bool TF_Hygl_Add::btnOKClick()
{
    const enrolment::MemberInput in = typedMember();
    const QString why = enrolment::refusal(MainDb(), in);
    if (!why.isEmpty()) {
        Messages::info(why);
        return false;
    }
    // The deposit is taken before anything is written: no transaction spans the dialog.
    storedvalue::Tendered deposit;
    bool printSlip = false;
    int copies = 1;
    if (in.storedValue > 0) {
        FormFlag.clear();
        OptFlag.clear();
        // EditFlag is how the charging dialog reports back, with "1" meaning paid. Clearing it
        // first keeps a value left from another dialog from being read as a payment.
        EditFlag.clear();
        TF_Hygl_Sf charging(this);
        charging.setDue(in.storedValue);
        charging.exec();
        if (EditFlag != QLatin1String("1"))
            return false;
        EditFlag.clear();
        // The payment and print choices are copied out while the charging dialog still exists; it
        // is destroyed at the end of this block, before the enrolment uses them.
        deposit = charging.tendered();
        printSlip = charging.printReceipt();
        copies = charging.copies();
    }
    enrolment::Result result;
    // Both kinds of failure return before the photo, message, slip and log steps, so none of those
    // can refer to a member that was not enrolled.
    try {
        result = enrolment::enrolMember(MainDb(), in, deposit);
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    // The photo follows the committed member, through the confined picture path.
    const auto pending = pictures::picturePath(QStringLiteral("jxc.jpg"));
    // The camera's working file wins when a photo was taken; otherwise the browsed path is used,
    // and an empty one means there is no photo. The saved name contains the new member's number,
    // so this cannot move ahead of the enrolment.
    const QString source = m_cameraPhoto && pending ? *pending : tphoto->text();
    if (!source.isEmpty()) {
        // The member already exists at this point, so a picture that cannot be saved produces a
        // message and the remaining steps still run.
        try {
            pictures::savePic(source, QStringLiteral("HY") + result.memberSn + QStringLiteral(".jpg"));
        } catch (const std::exception &) {
            Messages::info(QStringLiteral("会员照片不能保存！"));
        }
        if (m_cameraPhoto && pending)
            QFile::remove(*pending);
        m_cameraPhoto = false;
    }
    // Set after the enrolment has succeeded, so a refused or cancelled attempt does not leave "ok"
    // for the caller.
    CallerFlag = QStringLiteral("ok");
    if (in.storedValue > 0) {
        // The enrolment is committed; the member's message follows it.
        const auto sms = SmsComposer::topupSms(MainDb(), result.memberSn, valueText(QVariant(in.storedValue)),
                                               QString::number(in.points));
        // m_lastSms changes for a due message alone; FormActivate() empties it, so otherwise it
        // stays blank for this member.
        if (sms.due)
            m_lastSms = sms.text;
        SendAutomaticSms(MainDb(), sms);
        if (printSlip)
            printTopupSlip(result.depositBillNo, copies);
    }
    WriteLog(MainDb(), QStringLiteral("新添加会员：") + in.card.trimmed());
    // accept() ends in done(), which deletes the scratch lines and closes the queries. Work that
    // needs either must come before it.
    accept();
    return true;
}

// Follows the same course as btnOKClick(): check, payment, posting, log. Base, count and points
// are handed over as typed text, so batchRefusal() sees exactly what the user entered.
bool TF_Hygl_Add::btnBatchClick()
{
    enrolment::BatchInput in{.prefix = bPrefix->text(),
                             .suffix = bSuffix->text(),
                             .base = bBase->text(),
                             .count = bCount->text(),
                             .levelSn = GetComboCode(bDj, bDj->currentIndex()),
                             .ruleSn = GetComboCode(bYh, bYh->currentIndex()),
                             .enabled = bStatus->isChecked(),
                             .storedValue = bZhje->text().toDouble(),
                             .points = bJf->text(),
                             .password = bPwd->text(),
                             .confirm = bPwd2->text(),
                             .joinDate = bJr->date(),
                             .hasExpiry = bQx->isChecked(),
                             .expiry = bDq->date(),
                             .autoLevel = bSj->isChecked()};
    const QString why = enrolment::batchRefusal(in);
    if (!why.isEmpty()) {
        Messages::info(why);
        return false;
    }
    if (in.storedValue > 0) {
        // One payment for every card that will be issued.
        const int cards = int(enrolment::batchCards(in).size()) - enrolment::batchDuplicates(MainDb(), in);
        FormFlag.clear();
        OptFlag.clear();
        EditFlag.clear();
        TF_Hygl_Sf charging(this);
        charging.setDue(in.storedValue * cards);
        // No slip is printed for a batch, so the print choices would have no effect here. Of the
        // charging dialog's answers, this method uses just the paid flag.
        charging.setPrintControlsShown(false);
        charging.exec();
        if (EditFlag != QLatin1String("1"))
            return false;
        EditFlag.clear();
    }
    enrolment::BatchResult result;
    try {
        result = enrolment::issueBatch(MainDb(), in);
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    // The log gets the same text as the user, with the double line breaks taken out of a temporary
    // copy so that the message box below keeps them.
    WriteLog(MainDb(), result.message().remove(QStringLiteral("\r\n\r\n")));
    Messages::info(result.message());
    accept();
    return true;
}

// The three line handlers edit scratch rows through the grid. These rows are temporary: done()
// clears them whether the dialog is saved or cancelled.
void TF_Hygl_Add::btnLineAddClick() { addCountedLine(m_lines, this); }

void TF_Hygl_Add::btnLineModiClick() { modifyCountedLine(m_lines, this); }

void TF_Hygl_Add::btnLineDeleClick() { deleteCountedLine(m_lines); }

// A blank title is skipped, so the stored one remains and cannot be erased here. Rows are updated
// and not inserted: a title whose number is missing from the table is not stored. One commit
// covers the six.
void TF_Hygl_Add::btnCustomSaveClick()
{
    Transaction tx(MainDb());
    // The position gives the row number, the reverse of the mapping in fillLabels(): i = 2 updates
    // row 100003.
    for (int i = 0; i < 6; ++i)
        if (!tcustom[i]->text().trimmed().isEmpty())
            MainDb().exec(QStringLiteral("update jxc_hyzdy set hz_name = ? where hz_sn = ?"),
                          {tcustom[i]->text().trimmed(), QString::number(100001 + i)});
    tx.commit();
    // Rereads the table after the commit, so the captions on the detail tab change at once and a
    // title left blank shows its stored text again.
    fillLabels();
    Messages::info(QStringLiteral("更新成功！"));
}

// QDialog routes accept(), reject() and closing the window through done(), so saving, Escape and
// the exit buttons share this cleanup. The scratch lines go first, then the queries that came from
// the data module are closed, and the base class ends the dialog last.
void TF_Hygl_Add::done(int r)
{
    enrolment::clearScratchLines(MainDb());
    m_lines->query()->close();
    m_referrers->query()->close();
    MasterDialog::done(r);
}
