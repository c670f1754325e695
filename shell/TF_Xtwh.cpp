// The maintenance hub.
#include "shell/TF_Xtwh.h"

#include "common/Rights.h"
#include "common/Session.h"
#include "platform/Icons.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "shell/FreedWindows.h"
#include "shell/TF_Skin.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Drives a panel of maintenance buttons from one table that pairs each caption with the condition
// to test and the window to open. The constructor lays the buttons out from its own caption list,
// and a click or menu choice passes its caption to run(), which finds the row, tests the gate and
// then opens the window. Captions are therefore the keys that tie the table, the buttons and the
// menu together, so a caption changed in one place must change in the others.
enum class Gate { None, Right, Administrator };

// One button (or drop-down entry) of the hub: what it tests and which window it opens.
struct HubEntry {
    const char *caption;
    Gate gate;
    int right;           // "qtcz" flag when gate is Right
    const char *refusal; // follows "您没有权限进行"
    const char *window;  // registry name; "" for the skin window, kept by the main window
    const char *icon;
};

const HubEntry entries[] = {
    {"备份/恢复数据", Gate::Right, 13, "备份/恢复数据库！", "Backup", "document-save-all"},
    {"软件数据清理", Gate::Administrator, 0, "", "Sjql", "edit-clear"},
    {"修改密码", Gate::None, 0, "", "PwdModi", "preferences-desktop-user-password"},
    {"报表设计", Gate::Right, 17, "报表设计！", "Bbsj", "document-edit"},
    {"查看日志", Gate::Right, 14, "查看日志！", "ViewLog", "view-history"},
    {"期初建账", Gate::Right, 16, "期初建账！", "Qcjz", "view-list-details"},
    {"帐套管理", Gate::Right, 19, "帐套管理！", "Ztgl", "server-database"},
    {"条码打印", Gate::Right, 18, "条码打印！", "Tmdy", "view-barcode"},
    {"分店名设置(&Y)", Gate::Administrator, 0, "", "Fdsz", ""},
    {"本店数据导出(&Z)", Gate::Administrator, 0, "", "FdExport", ""},
    {"更换皮肤", Gate::None, 0, "", "", "preferences-desktop-theme"},
    {"数据结算", Gate::Administrator, 0, "", "Nzjs", "view-calendar-month"},
    {"角色管理", Gate::Administrator, 0, "", "Role", "system-users"},
};

// The match is exact, including the "&Y" style mnemonics of the menu entries, and an unknown
// caption gives null. "分店管理" has no row, since its button opens a menu instead of a window.
const HubEntry *entryOf(const QString &caption)
{
    for (const HubEntry &e : entries)
        if (caption == QString::fromUtf8(e.caption))
            return &e;
    return nullptr;
}

} // namespace

TF_Xtwh::TF_Xtwh(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Xtwh"));
    setWindowTitle(QStringLiteral("系统维护"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *grid = new QGridLayout;
    grid->setSpacing(14);
    const QStringList order = {"备份/恢复数据", "软件数据清理", "修改密码", "报表设计", "查看日志", "期初建账",
                               "帐套管理",      "条码打印",     "分店管理", "更换皮肤", "数据结算", "角色管理"};
    int cell = 0;
    for (const QString &caption : order) {
        auto *b = new QToolButton(this);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(48, 48));
        b->setFixedSize(132, 96);
        // Keys go to the hub itself, which closes on any key.
        b->setFocusPolicy(Qt::NoFocus);
        m_buttons.insert(caption, b);
        if (caption == QStringLiteral("分店管理")) {
            b->setIcon(Icons::themed(QStringLiteral("go-home")));
            menuFdgl = new QMenu(b);
            for (const char *item : {"分店名设置(&Y)", "本店数据导出(&Z)"}) {
                const QString text = QString::fromUtf8(item);
                menuFdgl->addAction(text, this, [this, text] { run(text); });
            }
            b->setMenu(menuFdgl);
            b->setPopupMode(QToolButton::InstantPopup);
        } else {
            // The row is dereferenced directly, so each caption in order other than "分店管理" must
            // have one in entries.
            b->setIcon(Icons::themed(QString::fromUtf8(entryOf(caption)->icon)));
            connect(b, &QToolButton::clicked, this, [this, caption] { run(caption); });
        }
        // Account sets and branches are kept apart from the shop's daily maintenance.
        if (caption == QStringLiteral("帐套管理") || caption == QStringLiteral("分店管理")) {
            // The hidden button is already in m_buttons, so button() still finds it, but it takes
            // no grid cell and leaves no gap.
            b->hide();
        } else {
            // Five go to a row: the ten visible buttons fill two rows, and "更换皮肤", at cell 7,
            // lands in row 1, column 2, counting from 0.
            grid->addWidget(b, cell / 5, cell % 5);
            ++cell;
        }
    }
    auto *title = new QLabel(QStringLiteral("系统维护"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    title->setFont(f);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 18, 24, 24);
    lay->addWidget(title);
    lay->addSpacing(8);
    lay->addLayout(grid);
}

void TF_Xtwh::run(const QString &caption)
{
    const HubEntry *e = entryOf(caption);
    if (!e)
        return;
    if (e->gate == Gate::Right && !HasRight(QStringLiteral("qtcz"), e->right)) {
        Messages::info(QStringLiteral("您没有权限进行") + QString::fromUtf8(e->refusal));
        return;
    }
    if (e->gate == Gate::Administrator && !isAdministrator()) {
        Messages::info(AdministratorOnlyText);
        return;
    }
    if (!*e->window) {
        // The skin window is built on first use and kept in F_Skin for later clicks. Its parent is
        // the hub's parent, so it does not go away with the hub.
        if (!F_Skin)
            F_Skin = new TF_Skin(parentWidget());
        F_Skin->exec();
        return;
    }
    // A window that another part of the program has not built yet opens nothing.
    openFreedWindow(QString::fromLatin1(e->window), this);
}

void TF_Xtwh::keyPressEvent(QKeyEvent *event)
{
    // A modifier alone must not close the hub, or it would vanish as soon as a key combination was
    // begun.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        QDialog::keyPressEvent(event);
        return;
    default:
        reject();
    }
}
