// Sign-in of both programs: fills the operator globals; the back office also writes the
// log row, loads the settings and runs the schema upgrade.
#include "shell/TF_Login.h"

#include "common/MemberEffects.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/EditionParams.h"
#include "platform/Messages.h"
#include "shell/OperatorPassword.h"
#include "shell/SchemaUpgrade.h"
#include "shell/Termination.h"
#include "shell/TF_Skin.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

// Signs an operator in and publishes who it is through session globals such as CurAdminName,
// CurAdminSn and CurRoleSn. Each show event refills the operator list and clears LoginOk;
// btnOKClick checks the password and lets signIn do the rest. LoginOk is the real result for the
// callers: done looks at it on every close and ends the program unless it is "1". The dialog
// serves the program start and the change of operator, and EditFlag "hb" tells the two apart when
// the operator cancels.
QPointer<TF_Login> F_Login;

namespace {

// Shared by the control positions and by paintEvent: the painted strip and the fields beside it
// move together.
constexpr int kPictureWidth = 130;

} // namespace

// Walks the system's interface list and stops at the first address it could turn into text. If the
// list cannot be read or holds no match, the result is the loopback address, so callers never get
// an empty text.
QString LocalIPAddress()
{
    QString found;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs *a = list; a && found.isEmpty(); a = a->ifa_next) {
            // An interface can be listed without an address, so the pointer is tested before its
            // family is read.
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
                continue;
            if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK))
                continue;
            char buf[INET_ADDRSTRLEN] = {};
            const auto *in = reinterpret_cast<const sockaddr_in *>(a->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf))
                found = QString::fromLatin1(buf);
        }
        // The list belongs to the caller of getifaddrs and is freed once; the found text is
        // already a copy.
        freeifaddrs(list);
    }
    return found.isEmpty() ? QStringLiteral("127.0.0.1") : found;
}

TF_Login::TF_Login(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Login"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(459, 250);

    auto *l1 = new QLabel(QStringLiteral("用户名称："), this);
    l1->setGeometry(kPictureWidth + 30, 92, 80, 24);
    comAdmin = new QComboBox(this);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    comAdmin->setEditable(false); // only listed names can be chosen
    comAdmin->setGeometry(kPictureWidth + 110, 92, 200, 26);

    auto *l2 = new QLabel(QStringLiteral("用户密码："), this);
    l2->setGeometry(kPictureWidth + 30, 130, 80, 24);
    tpwd = new QLineEdit(this);
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setEchoMode(QLineEdit::Password);
    tpwd->setGeometry(kPictureWidth + 110, 130, 200, 26);

    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    lMsg->setGeometry(kPictureWidth + 110, 160, 200, 20);

    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(kPictureWidth + 60, 195, 100, 30);
    // Without auto-default neither button becomes the dialog's default, and Enter is left to
    // FormKeyDown.
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(kPictureWidth + 190, 195, 100, 30);
    btnCancel->setAutoDefault(false);

    connect(comAdmin, &QComboBox::currentIndexChanged, this, &TF_Login::comAdminPropertiesChange);
    connect(btnOK, &QPushButton::clicked, this, &TF_Login::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Login::btnCancelClick);
    // Keyboard preview: the dialog sees Enter, F5 and Esc before its controls.
    for (QWidget *w : {static_cast<QWidget *>(comAdmin), static_cast<QWidget *>(tpwd), static_cast<QWidget *>(btnOK),
                       static_cast<QWidget *>(btnCancel)})
        w->installEventFilter(this);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TF_Login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Prepares each showing, the first as well as a later change of operator: it enables the OK button
// that the last sign-in left disabled, reloads the names, empties the password and withdraws
// LoginOk.
void TF_Login::FormActivate()
{
    QFont f = font();
    f.setPointSize(LoginFontSize());
    setFont(f);
    setWindowTitle(EditionBrand + QStringLiteral("Storlane管理系统 ---- 操作员登录"));
    btnOK->setEnabled(true);
    fillOperators();
    if (comAdmin->count() > 0)
        comAdmin->setCurrentIndex(0);
    // Called by hand because filling ran with signals blocked and had already selected the first
    // name; setting index 0 again changes nothing and emits no signal.
    comAdminPropertiesChange();
    tpwd->clear();
    tpwd->setFocus();
    // From here until a sign-in succeeds, closing the dialog counts as "not signed in" for done.
    LoginOk.clear();
}

void TF_Login::fillOperators()
{
    // Without the block, clearing and filling would run comAdminPropertiesChange, and with it a
    // database query, while the list is incomplete.
    const QSignalBlocker block(comAdmin);
    comAdmin->clear();
    Database &db = MainDb();
    Rows rows;
    try {
        rows = db.query(QStringLiteral("select * from jxc_admin where a_jyt=0 order by id"));
    } catch (const DatabaseError &) {
        // A database of an older version has no a_jyt: every operator is offered.
        rows = db.query(QStringLiteral("select * from jxc_admin order by id"));
    }
    // The name is what the operator sees and what the later queries look up; a_sn travels along as
    // item data.
    for (const Row &r : rows)
        comAdmin->addItem(r.text(QStringLiteral("a_name")), r.text(QStringLiteral("a_sn")));
}

// Tells the operator beforehand when the stored password is empty. An empty list has index -1 and
// shows no hint.
void TF_Login::comAdminPropertiesChange()
{
    lMsg->clear();
    if (comAdmin->currentIndex() < 0)
        return;
    const QString stored = MainDb().text(QStringLiteral("select a_pwd from jxc_admin where a_name=? order by id"),
                                         {comAdmin->currentText()});
    if (stored.isEmpty())
        lMsg->setText(QStringLiteral("初始密码为空"));
}

// Reads the operator's row again at the moment of sign-in instead of relying on the list. An
// unknown name, a disabled operator and a wrong password all get the same message, and the dialog
// stays open with an empty password field.
void TF_Login::btnOKClick()
{
    // F5 and Enter call this slot directly and would get past a disabled button, so the state is
    // tested here. It keeps a second sign-in from starting while the first one runs.
    if (!btnOK->isEnabled())
        return;
    Database &db = MainDb();
    const QString name = comAdmin->currentText();
    const auto row = db.one(QStringLiteral("select * from jxc_admin where a_name=? order by id"), {name});
    // An operator disabled after the list was filled cannot sign in either.
    const bool disabled = row && row->has(QStringLiteral("a_jyt")) && row->integer(QStringLiteral("a_jyt")) != 0;
    if (!row || name.isEmpty() || disabled || !OperatorPassword::confirm(db, name, tpwd->text())) {
        Messages::info(QStringLiteral("用户密码不正确，请重新输入！"));
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    btnOK->setEnabled(false);
    try {
        signIn(db, *row);
    } catch (...) {
        // The sign-in did not complete; the error goes to the program-wide handler and
        // the operator may try again.
        btnOK->setEnabled(true);
        throw;
    }
    // Stands after the try block: by now signIn has set LoginOk to "1", which done needs to see.
    accept();
}

// Fills the operator globals first and sets LoginOk last, so an exception on the way leaves the
// dialog without a valid sign-in. With ModeFlag "PosLogin" the log row, the settings and the
// schema upgrade are left out; the top-up gifts and the skin follow in both cases. Only a failure
// to load the settings is swallowed.
void TF_Login::signIn(Database &db, const Row &row)
{
    LocalIP = LocalIPAddress();
    CurAdminName = row.text(QStringLiteral("a_name"));
    CurAdminSn = row.text(QStringLiteral("a_sn"));
    CurRoleSn = row.text(QStringLiteral("r_sn"));
    DbFileName = QStringLiteral("jxc.mdb");
    if (ModeFlag != QLatin1String("PosLogin")) {
        WriteLog(db, QStringLiteral("登录系统"));
        try {
            LoadSystemParams();
        } catch (...) {
            // The sign-in goes on with the settings as they were.
        }
        RunSchemaUpgrade();
    }
    GrantMonthlyTopupGifts(db);
    LoginOk = QStringLiteral("1");
    // F_Skin may be null here, for it is created by the main window and not by this dialog.
    if (F_Skin)
        F_Skin->setAdminSkin();
}

// During a change of operator "hb" restores LoginOk, which FormActivate had cleared, so done lets
// the program run on. At program start EditFlag is different and the cancel ends it.
void TF_Login::btnCancelClick()
{
    if (EditFlag == QLatin1String("hb"))
        LoginOk = QStringLiteral("1"); // the operator who was signed in stays
    reject();
}

// Overridden because accept and reject both end here, and so does the title bar, which Qt turns
// into a reject. That reject does not pass btnCancelClick, so LoginOk stays empty even when
// EditFlag is "hb".
void TF_Login::done(int result)
{
    QDialog::done(result);
    // FormClose: every way out without a sign-in ends the program, the title-bar
    // button included; only cancel during an operator change keeps it running.
    if (LoginOk != QLatin1String("1"))
        TerminateProgram();
}

bool TF_Login::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        btnOKClick();
        return true;
    case Qt::Key_Escape:
        btnCancelClick();
        return true;
    default:
        return false;
    }
}

void TF_Login::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event->key()))
        QDialog::keyPressEvent(event);
}

// The filter sits on the four controls and gets each key press before they do. Enter therefore
// signs in even while the list or the cancel button has the focus. Keys that FormKeyDown does not
// use reach the control as usual.
bool TF_Login::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TF_Login::paintEvent(QPaintEvent *)
{
    // Image1 along the left edge and the logo Image2 at the top, drawn.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient side(0, 0, 0, height());
    side.setColorAt(0, QColor(0x3B, 0x6E, 0xA8));
    side.setColorAt(1, QColor(0x1F, 0x4E, 0x86));
    p.fillRect(QRect(0, 0, kPictureWidth, height()), side);
    QFont big = font();
    big.setPixelSize(26);
    big.setBold(true);
    p.setFont(big);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 60, kPictureWidth, 40), Qt::AlignCenter, EditionBrand);
    QFont small = font();
    small.setPixelSize(14);
    p.setFont(small);
    p.drawText(QRect(0, 100, kPictureWidth, 30), Qt::AlignCenter, QStringLiteral("进销存管理"));
    QFont logo = font();
    logo.setPixelSize(20);
    logo.setBold(true);
    p.setFont(logo);
    p.setPen(QColor(0x1F, 0x4E, 0x86));
    // The text starts 20 pixels right of the strip and ends 20 before the edge: 459 - 130 - 40
    // leaves 289 pixels.
    p.drawText(QRect(kPictureWidth + 20, 20, width() - kPictureWidth - 40, 50), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Storlane管理系统"));
}
