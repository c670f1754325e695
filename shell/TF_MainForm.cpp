// Main window of the back office.
#include "shell/TF_MainForm.h"

#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/EditionParams.h"
#include "platform/Icons.h"
#include "platform/Messages.h"
#include "platform/PictureButton.h"
#include "platform/SystemShell.h"
#include "platform/WindowRegistry.h"
#include "shell/DatabaseBackup.h"
#include "shell/HelpPage.h"
#include "shell/TF_Login.h"
#include "shell/TF_Skin.h"
#include "shell/TF_Xtsd.h"
#include "shell/Termination.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// Builds the main window of the back office from tables and opens the module windows behind its
// buttons. buttonTable and aliasTable say which window, rights and texts belong to a control name;
// the build methods turn the names into tiles, and a click reaches runControl, which tests the
// rights and calls openModule. The first show goes through FormShow, where the operator signs in,
// and then through FormActivate, which runs again after each modal window to reload settings and
// clear the hand-over texts. Session globals carry the state between this window and the others,
// and closeEvent logs, backs up and ends the program.
TF_MainForm *F_MainForm = nullptr;

namespace {

using ButtonDef = TF_MainForm::ButtonSpec;

// One row of buttonTable: the object name of a button or menu entry and what its click opens.
struct Defined {
    const char *control;
    ButtonDef def;
};

// Fills the three fields that the rows of the table have in common. The helpers below take such a
// spec by value and return it with one more field set, so they can be wrapped around a make call
// inside the table.
ButtonDef make(const QString &function, const QStringList &rights, const QString &module)
{
    ButtonDef s;
    s.function = function;
    s.rights = rights;
    s.module = module;
    return s;
}

// For windows that openModule deletes after they have been closed.
ButtonDef freed(ButtonDef s)
{
    s.freeAfterUse = true;
    return s;
}

// For windows that are opened with OpenFlag "0"; runControl sets it just before opening.
ButtonDef openFlag(ButtonDef s)
{
    s.openFlagZero = true;
    return s;
}

// Gives the window a title that replaces its own when it is opened from this button.
ButtonDef titled(ButtonDef s, const QString &caption)
{
    s.caption = caption;
    return s;
}

// Every button and menu entry that opens a module window, with the rights of its test.
const QVector<Defined> &buttonTable()
{
    // Built once, at the first call. A right is written "group:number", and holding one of a row's
    // rights is enough; an empty list means that no right is tested. The order of the rows counts
    // too: registerModuleRights takes the refusal text of a module from the first row that names
    // it.
    static const QVector<Defined> table = {
        // Panel 1, purchasing.
        {"btn_Menu1_Btn1", openFlag(make(QStringLiteral("采购进货！"), {"cggl:1", "cggl:6", "cggl:10"}, "Cgjh"))},
        {"btn_Menu1_Btn2", make(QStringLiteral("采购退货！"), {"cggl:2", "cggl:7", "cggl:11"}, "Cgth")},
        {"btn_Menu1_Btn3",
         titled(make(QStringLiteral("往来账务！"), {"cggl:3"}, "WlzwGhs"), QStringLiteral("往来账务(供货商)"))},
        {"btn_Menu1_Btn4", make(QStringLiteral("进退货查询！"), {"cggl:4"}, "Jthcx")},
        {"btn_Menu1_Btn5", make(QStringLiteral("当前库存查询！"), {"cggl:5"}, "Kccx")},
        {"btn_Menu1_Btn6", make(QStringLiteral("商品入库！"), {"cggl:8", "cggl:9", "cggl:12"}, "Cgrk")},
        // Panel 2, sales.
        {"btn_Menu2_Btn1", make(QStringLiteral("零售销售！"), {"xsgl:6"}, "Qtxs")},
        {"btn_Menu2_Btn3", openFlag(make(QStringLiteral("批发销售！"), {"xsgl:1", "xsgl:7", "xsgl:11"}, "Spxs"))},
        {"btn_Menu2_Btn4", make(QStringLiteral("销售退货！"), {"xsgl:2", "xsgl:8", "xsgl:12"}, "Xsth")},
        {"btn_Menu2_Btn5", make(QStringLiteral("会员账务！"), {"xsgl:3"}, "Pfzw")},
        {"btn_Menu2_Btn6", make(QStringLiteral("销售退货查询！"), {"xsgl:4"}, "Xsdjcx")},
        {"btn_Menu2_Btn7", make(QStringLiteral("当前库存查询！"), {"xsgl:5"}, "Kccx")},
        {"btn_Menu2_Btn8", make(QStringLiteral("商品出库！"), {"xsgl:9", "xsgl:10", "xsgl:13"}, "Spck")},
        // Panel 3, stock.
        {"btn_Menu3_Btn1", make(QStringLiteral("库存调拨！"), {"kcgl:1", "kcgl:8", "kcgl:12"}, "Kcdb")},
        {"btn_Menu3_Btn2", make(QStringLiteral("拆分、捆绑！"), {"kcgl:5", "kcgl:11", "kcgl:15"}, "Cfkb")},
        {"btn_Menu3_Btn3", make(QStringLiteral("库存报损报溢！"), {"kcgl:3", "kcgl:10", "kcgl:14"}, "Bsby")},
        {"btn_Menu3_Btn4", make(QStringLiteral("库存盘点！"), {"kcgl:2", "kcgl:9", "kcgl:13"}, "Kcpd")},
        {"btn_Menu3_Btn5", make(QStringLiteral("库存变动情况！"), {"kcgl:6"}, "Kccx")},
        {"btn_Menu3_Btn6", freed(make(QStringLiteral("库存报警查询！"), {"kcgl:4"}, "Kcbj"))},
        {"btn_Menu3_Right3", make(QStringLiteral("库存成本统计！"), {"kcgl:7"}, "Kccb")},
        // Panel 8, accounts.
        {"btn_Menu8_Btn1", make(QStringLiteral("应收登记！"), {"wlzk:1"}, "Yskdj")},
        {"btn_Menu8_Btn2", make(QStringLiteral("收款登记！"), {"wlzk:2"}, "Ysksk")},
        {"btn_Menu8_Btn3", make(QStringLiteral("应收帐表！"), {"wlzk:3"}, "Yskgl")},
        {"btn_Menu8_Btn4", make(QStringLiteral("应付登记！"), {"wlzk:4"}, "Yfkdj")},
        {"btn_Menu8_Btn5", make(QStringLiteral("付款登记！"), {"wlzk:5"}, "Yfkfk")},
        {"btn_Menu8_Btn6", make(QStringLiteral("应付帐表！"), {"wlzk:6"}, "Yfkgl")},
        {"btn_Menu8_Btn7", make(QStringLiteral("进货发票！"), {"wlzk:12"}, "Fpcg")},
        {"btn_Menu8_Btn8", make(QStringLiteral("销售发票！"), {"wlzk:13"}, "Fpxs")},
        // Panel 4, statistics.
        {"btn_Menu4_BtnJ", make(QStringLiteral("进销存统计！"), {"tjgl:12"}, "Jxctj")},
        {"btn_Menu4_Btn1", make(QStringLiteral("进货月报！"), {"tjgl:1"}, "Rkrbyb")},
        {"btn_Menu4_Btn2", make(QStringLiteral("商品采购统计！"), {"tjgl:2"}, "Spcgtj")},
        {"btn_Menu4_Btn3", make(QStringLiteral("业务员采购统计！"), {"tjgl:3"}, "Ywycgtj")},
        {"btn_Menu4_Btn4", make(QStringLiteral("库存成本统计！"), {"tjgl:8"}, "Kccb")},
        {"btn_Menu4_Btn5", make(QStringLiteral("库存变动查询！"), {"tjgl:7"}, "Kccx")},
        {"btn_Menu4_BtnC", make(QStringLiteral("微信支付宝查询！"), {"tjgl:13"}, "Wxcx")},
        {"btn_Menu4_Btn6", make(QStringLiteral("批发会员账务！"), {"tjgl:4"}, "Pfzw")},
        {"btn_Menu4_Btn7", make(QStringLiteral("业务员销售统计！"), {"tjgl:6"}, "Ywyxstj")},
        {"btn_Menu4_Btn8", make(QStringLiteral("商品销售统计！"), {"tjgl:5"}, "Spxstj")},
        {"btn_Menu4_Btn9", make(QStringLiteral("商品销售排行！"), {"tjgl:10"}, "Spxsph")},
        {"btn_Menu4_BtnA", make(QStringLiteral("营业分析！"), {"tjgl:9"}, "Yyfx")},
        // The counter-sale reports of PopupMenu_Pos.
        {"btn_Poslsz", make(QStringLiteral("POS销售流水账！"), {"tjgl:13"}, "Posxs_Lsz")},
        {"btn_Posxstj", make(QStringLiteral("POS商品销售统计！"), {"tjgl:14"}, "Posxs_Tj")},
        {"btn_Posxsph", make(QStringLiteral("POS销售排行！"), {"tjgl:15"}, "Posxs_Ph")},
        {"btn_Hyxftj", make(QStringLiteral("会员消费统计！"), {"tjgl:16"}, "Posxs_Hy")},
        {"btn_Syytj", make(QStringLiteral("收银员收银统计！"), {"tjgl:17"}, "Posxs_Sytj")},
        {"btn_Syycrk", make(QStringLiteral("收银员出入款管理！"), {"tjgl:18"}, "Posxs_Crk")},
        {"btn_Posrj", make(QStringLiteral("POS销售提成！"), {"tjgl:19"}, "Posxs_Tc")},
        // Panel 5, daily work.
        {"btn_Menu5_Btn1", make(QStringLiteral("供货商管理！"), {"rcgl:1"}, "GhsZhgl")},
        {"btn_Menu5_Btn3", make(QStringLiteral("业务员管理！"), {"rcgl:2"}, "Ywygl")},
        {"btn_Menu5_Btn5", make(QStringLiteral("会员卡设置！"), {"rcgl:3"}, "Hyksz")},
        {"btn_Menu5_Btn6", freed(make(QStringLiteral("事件提醒！"), {"rcgl:4"}, "Sjtx"))},
        {"btn_Menu5_Btn8", make(QStringLiteral("会员管理！"), {"rcgl:5"}, "Hygl")},
        {"img_Menu5_Cangku", make(QStringLiteral("库存变动查询！"), {"rcgl:10"}, "Kccx")},
        {"btn_Menu5_Right1", make(QStringLiteral("费用及收入！"), {"rcgl:6"}, "Fyjsr")},
        {"btn_Menu5_Right2", make(QStringLiteral("现金银行！"), {"rcgl:7"}, "Xjyh")},
        {"btn_Menu5_Right3", make(QStringLiteral("固定资产！"), {"rcgl:8"}, "Gdzc")},
        {"btn_Menu5_Right4", make(QStringLiteral("财务报表！"), {"rcgl:9"}, "Cwbb")},
        // Panel 6, basic settings.
        {"btn_Menu6_Btn1", make(QStringLiteral("商品管理！"), {"qtcz:1"}, "Spxxgl")},
        {"btn_Menu6_Btn2", make(QStringLiteral("供货商设置！"), {"qtcz:2"}, "Ghsgl")},
        {"btn_Menu6_Btn3", freed(make(QStringLiteral("操作员设置！"), {"qtcz:6"}, "Admin"))},
        {"btn_Menu6_Btn4", freed(make(QStringLiteral("系统设置！"), {"qtcz:12"}, "Xtcs"))},
        {"btn_Menu6_Btn5", freed(make(QStringLiteral("仓库设置！"), {"qtcz:5"}, "Ckgl"))},
        {"btn_Menu6_Btn6", make(QStringLiteral("价格管理！"), {"qtcz:11"}, "Sptj")},
        {"btn_Menu6_Btn7", freed(make(QStringLiteral("员工设置！"), {"qtcz:4"}, "User"))},
        {"btn_Menu6_Btn8", make(QStringLiteral("会员管理！"), {"qtcz:10"}, "Hygl")},
        {"btn_Menu6_Btn9", freed(make(QString(), {}, "Xtwh"))},
        {"btn_Menu6_Btn10", make(QStringLiteral("会员卡设置！"), {"qtcz:3"}, "Hyksz")},
        // Top bar.
        {"btn_Bqjl", make(QString(), {}, "Bqjl")},
        {"btn_Djcx", make(QStringLiteral("单据查询！"), {"tjgl:11"}, "Djcx")},
        {"btn_Rjbz", freed(make(QString(), {}, "Rjbz"))},
    };
    return table;
}

// Buttons that do what another button does.
const QVector<QPair<const char *, const char *>> &aliasTable()
{
    // Left the shortcut, right the button it stands for. The target has to be a control of
    // buttonTable, because buttonSpec follows only one step and does not look the target up here
    // again.
    static const QVector<QPair<const char *, const char *>> table = {
        {"img_Menu1_Cangku", "btn_Menu1_Btn5"},   {"btn_Menu1_Right1", "btn_Menu6_Btn1"},
        {"btn_Menu1_Right2", "btn_Menu6_Btn2"},   {"btn_Menu1_Right3", "btn_Menu6_Btn5"},
        {"btn_Menu1_Right4", "btn_Menu6_Btn7"},   {"img_Menu2_Cangku", "btn_Menu2_Btn7"},
        {"btn_Menu2_Right1", "btn_Menu6_Btn1"},   {"btn_Menu2_Right2", "btn_Menu5_Btn8"},
        {"btn_Menu2_Right3", "btn_Menu6_Btn5"},   {"btn_Menu2_Right4", "btn_Menu6_Btn7"},
        {"img_Menu3_Cangku", "btn_Menu3_Btn5"},   {"btn_Menu3_Right1", "btn_Menu6_Btn1"},
        {"btn_Menu3_Right2", "btn_Menu6_Btn5"},   {"img_Menu8_Cangku", "btn_Menu3_Btn5"},
        {"btn_Menu8_Right1", "btn_Menu5_Right1"}, {"btn_Menu8_Right2", "btn_Menu5_Right2"},
        {"btn_Menu8_Right3", "btn_Menu5_Right3"}, {"btn_Menu8_Right4", "btn_Menu5_Right4"},
        {"img_Menu4_Cangku", "btn_Menu4_Btn5"},   {"btn_Menu4_Right1", "btn_Menu6_Btn1"},
        {"btn_Menu4_Right2", "btn_Menu6_Btn2"},   {"btn_Menu4_Right3", "btn_Menu5_Btn8"},
        {"btn_Xsfx", "btn_Menu4_BtnA"},
    };
    return table;
}

// Splits each entry at the colon: "cggl:10" asks HasRight for group "cggl" and number 10. The
// first right held ends the search. An empty list gives false, so callers that treat "no rights"
// as open must test for it before calling.
bool hasAnyRight(const QStringList &rights)
{
    for (const QString &r : rights) {
        const int colon = r.indexOf(QLatin1Char(':'));
        if (HasRight(r.left(colon), r.mid(colon + 1).toInt()))
            return true;
    }
    return false;
}

// The face of a button: its function without the closing "！".
QString faceOf(const QString &function)
{
    // "采购进货！" becomes "采购进货". The sign stays in the table because dispMsg ends its sentence with
    // it. A text without the sign, the empty one included, comes back unchanged.
    QString face = function;
    if (face.endsWith(QStringLiteral("！")))
        face.chop(1);
    return face;
}

// The picture of every button's face: freedesktop names of the icon theme. A shortcut that
// does what another button does shows that button's picture.
QString pictureOf(const QString &control)
{
    static const QHash<QString, QString> pictures = {
        // Panel 1, purchasing.
        {"btn_Menu1_Btn1", "document-import"},
        {"btn_Menu1_Btn6", "archive-insert"},
        {"btn_Menu1_Btn2", "document-revert"},
        {"btn_Menu1_Btn4", "edit-find"},
        {"btn_Menu1_Btn5", "view-list-details"},
        {"btn_Menu1_Btn3", "view-bank-account"},
        // Panel 2, sales.
        {"btn_Menu2_Btn1", "wallet-open"},
        {"btn_Menu2_Btn3", "view-financial-transfer"},
        {"btn_Menu2_Btn4", "document-revert"},
        {"btn_Menu2_Btn5", "view-credit-card-account"},
        {"btn_Menu2_Btn6", "edit-find"},
        {"btn_Menu2_Btn7", "view-list-details"},
        {"btn_Menu2_Btn8", "archive-remove"},
        // Panel 3, stock.
        {"btn_Menu3_Btn1", "transform-move"},
        {"btn_Menu3_Btn2", "split"},
        {"btn_Menu3_Btn3", "data-warning"},
        {"btn_Menu3_Btn4", "view-pim-tasks"},
        {"btn_Menu3_Btn5", "view-history"},
        {"btn_Menu3_Btn6", "dialog-warning"},
        {"btn_Menu3_Right3", "view-statistics"},
        // Panel 8, accounts.
        {"btn_Menu8_Btn1", "view-income-categories"},
        {"btn_Menu8_Btn2", "view-financial-payment-mode"},
        {"btn_Menu8_Btn3", "view-financial-list"},
        {"btn_Menu8_Btn4", "view-expenses-categories"},
        {"btn_Menu8_Btn5", "view-financial-transfer"},
        {"btn_Menu8_Btn6", "view-documents-finances"},
        {"btn_Menu8_Btn7", "view-form"},
        {"btn_Menu8_Btn8", "view-form-table"},
        // Panel 4, statistics.
        {"btn_Menu4_BtnJ", "office-chart-bar"},
        {"btn_Menu4_Btn1", "view-calendar-month"},
        {"btn_Menu4_Btn2", "office-chart-pie"},
        {"btn_Menu4_Btn3", "user-group-properties"},
        {"btn_Menu4_Btn4", "view-statistics"},
        {"btn_Menu4_Btn5", "view-history"},
        {"btn_Menu4_BtnC", "smartphone"},
        {"btn_Menu4_Btn6", "view-credit-card-account"},
        {"btn_Menu4_Btn7", "im-user"},
        {"btn_Menu4_Btn8", "office-chart-line"},
        {"btn_Menu4_Btn9", "view-sort-descending"},
        {"btn_Menu4_BtnA", "office-chart-area"},
        {"btn_Menu4_BtnB", "office-chart-ring"},
        // Panel 5, daily work.
        {"btn_Menu5_Btn1", "view-pim-contacts"},
        {"btn_Menu5_Btn3", "user-properties"},
        {"btn_Menu5_Btn5", "secure-card"},
        {"btn_Menu5_Btn6", "view-calendar-upcoming-events"},
        {"btn_Menu5_Btn8", "system-users"},
        {"img_Menu5_Cangku", "utilities-file-archiver"},
        {"btn_Menu5_Right1", "view-expenses-categories"},
        {"btn_Menu5_Right2", "view-bank"},
        {"btn_Menu5_Right3", "view-loan-asset"},
        {"btn_Menu5_Right4", "view-documents-finances"},
        // Panel 6, basic settings.
        {"btn_Menu6_Btn1", "view-catalog"},
        {"btn_Menu6_Btn2", "view-pim-contacts"},
        {"btn_Menu6_Btn3", "preferences-desktop-user-password"},
        {"btn_Menu6_Btn4", "configure"},
        {"btn_Menu6_Btn5", "utilities-file-archiver"},
        {"btn_Menu6_Btn6", "view-currency-list"},
        {"btn_Menu6_Btn7", "user-properties"},
        {"btn_Menu6_Btn8", "system-users"},
        {"btn_Menu6_Btn9", "preferences-other"},
        {"btn_Menu6_Btn10", "secure-card"},
        // The skin shortcut of every panel.
        {"btn_Menu1_Right5", "preferences-desktop-theme"},
        {"btn_Menu2_Right5", "preferences-desktop-theme"},
        {"btn_Menu3_Right4", "preferences-desktop-theme"},
        {"btn_Menu4_Right4", "preferences-desktop-theme"},
        {"btn_Menu5_Right5", "preferences-desktop-theme"},
        {"btn_Menu6_Right5", "preferences-desktop-theme"},
        // Top bar.
        {"btn_Bqjl", "view-pim-notes"},
        {"btn_Hbgl", "system-switch-user"},
        {"btn_Djcx", "edit-find"},
        {"btn_Xsfx", "office-chart-area"},
        {"btn_Help", "help-contents"},
        {"btn_Rjbz", "help-about"},
        {"btn_Tcxt", "application-exit"},
        // The panel buttons of the left bar.
        {"menu1_btn", "document-import"},
        {"menu2_btn", "view-financial-transfer"},
        {"menu3_btn", "utilities-file-archiver"},
        {"menu8_btn", "view-bank-account"},
        {"menu4_btn", "office-chart-bar"},
        {"menu5_btn", "view-calendar-day"},
        {"menu6_btn", "configure"},
    };
    // Every warehouse picture button shows the warehouse.
    if (control.startsWith(QLatin1String("img_")))
        return QStringLiteral("utilities-file-archiver");
    // An unknown name gives an empty text. Aliases are not resolved here; addTile does that before
    // it asks.
    return pictures.value(control);
}

// Ends a local event loop when the watched window is hidden or destroyed.
class ModalWatcher : public QObject {
public:
    // The loop is borrowed from showModal and must outlive the watcher. Declaring the watcher
    // after the loop there ensures this.
    ModalWatcher(QWidget *w, QEventLoop *loop) : m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The quit is queued for the loop instead of being called at once. A window that hides
        // while it is still being shown would otherwise call quit before exec has started, and the
        // loop would then wait forever. It also lets the window finish handling the event first.
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
            QTimer::singleShot(0, m_loop, &QEventLoop::quit);
        // The watcher only listens; the event goes on to the window.
        return false;
    }

private:
    QEventLoop *m_loop;
};

// The background bitmap, tiled under the panels.
class TiledBackground : public QWidget {
public:
    // Draws the pattern once into a 64 x 64 pixmap with a transparent ground, so painting only has
    // to copy it and the window colour shows through.
    explicit TiledBackground(QWidget *parent) : QWidget(parent)
    {
        m_tile = QPixmap(64, 64);
        m_tile.fill(Qt::transparent);
        QPainter p(&m_tile);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.drawLine(0, 63, 63, 0);
        p.setPen(QPen(QColor(0, 0, 0, 14), 1));
        p.drawLine(0, 31, 31, 0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // FormPaint: rows and columns of the bitmap from the top left until covered.
        QPainter p(this);
        // The steps start at 0 and go on while they are inside, so the last row and column may be
        // cut off: a height of 800 takes 13 rows, the last one starting at 768.
        for (int y = 0; y < height(); y += m_tile.height())
            for (int x = 0; x < width(); x += m_tile.width())
                p.drawPixmap(x, y, m_tile);
    }

private:
    QPixmap m_tile;
};

// A status pane that reacts to a click.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    // May be empty. The mouse handler tests it, so a pane without a handler behaves like a plain
    // label.
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && onClick)
            onClick();
        QLabel::mousePressEvent(e);
    }
};

} // namespace

void TF_MainForm::registerModuleRights()
{
    // One right per module for every door: any of the rights of the main-window buttons
    // that open it, refused with the function text of its first button.
    struct Merged {
        // Rights gathered from the rows of one module, without duplicates, and the function text
        // of the first such row.
        QStringList rights;
        QString function;
    };
    QHash<QString, Merged> modules;
    // A hash has no fixed order, so the names are kept in the order of the table for the
    // registration below.
    QStringList order;
    for (const Defined &d : buttonTable()) {
        // A module whose rows carry no rights is not registered at all; "Bqjl" is one of them.
        if (d.def.rights.isEmpty())
            continue;
        if (!modules.contains(d.def.module)) {
            order << d.def.module;
            modules[d.def.module].function = d.def.function;
        }
        // Rights of further buttons are added to those already there. "Kccx", for example, ends
        // with cggl:5, xsgl:5, kcgl:6, tjgl:7 and rcgl:10, and is refused with the text "当前库存查询！".
        for (const QString &r : d.def.rights)
            if (!modules[d.def.module].rights.contains(r))
                modules[d.def.module].rights << r;
    }
    for (const QString &m : order) {
        // The lambda outlives this method and so holds its own copy of the list. The rights are
        // looked up when it is called, which makes it follow a change of operator.
        const QStringList rights = modules[m].rights;
        WindowRegistry::registerRight(
            m, [rights] { return hasAnyRight(rights); }, modules[m].function);
    }
}

// The order of construction counts. The tables are loaded first because buildPanels and addTile
// ask them for texts and pictures; the panels exist before the stack takes them; and switchPanel
// comes last, since it touches the stack, the menu buttons and the flow labels. Nothing here needs
// a signed-in operator.
TF_MainForm::TF_MainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_MainForm"));
    setWindowTitle(EditionBrand + QStringLiteral("Storlane管理系统 ") + EditionVersion);
    resize(1280, 800);
    setWindowState(Qt::WindowMaximized);

    for (const Defined &d : buttonTable())
        define(QLatin1String(d.control), d.def);
    for (const auto &a : aliasTable())
        alias(QLatin1String(a.first), QLatin1String(a.second));

    auto *central = new TiledBackground(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildTopBar();
    // The build methods create their frame as a child of the window under a fixed object name, and
    // the constructor fetches it by that name. Renaming a frame in one place only would put a null
    // pointer into the layout.
    outer->addWidget(findChild<QFrame *>(QStringLiteral("RzPanel_Top")));
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    buildLeftBar();
    middle->addWidget(findChild<QFrame *>(QStringLiteral("RzPanel_Left")));
    buildPanels();
    // One panel at a time, and the window no taller than the tallest panel needs: a
    // stack, so switching panels never adds one panel's height to another's.
    m_stack = new QStackedWidget(central);
    m_stack->setContentsMargins(24, 20, 24, 20);
    // The same order as the menu buttons on the left. There is no panel 7, and m_panels is keyed
    // by these numbers, not by the position in the stack.
    for (int n : {1, 2, 3, 8, 4, 5, 6})
        m_stack->addWidget(m_panels[n]);
    middle->addWidget(m_stack, 1);
    outer->addLayout(middle, 1);
    buildFoot();
    outer->addWidget(findChild<QFrame *>(QStringLiteral("RzPanel_Foot")));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Fires once per start by FormShow, unlike the backup timer, which repeats at its interval.
    Timer1->setSingleShot(true);
    TimerBackUp = new QTimer(this);
    TimerBackUp->setObjectName(QStringLiteral("TimerBackUp"));
    Timeremail = new QTimer(this);
    Timeremail->setObjectName(QStringLiteral("Timeremail"));
    connect(Timer1, &QTimer::timeout, this, &TF_MainForm::Timer1Timer);
    connect(TimerBackUp, &QTimer::timeout, this, &TF_MainForm::TimerBackUpTimer);
    connect(Timeremail, &QTimer::timeout, this, &TF_MainForm::TimeremailTimer);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &TF_MainForm::updateClock);
    m_clock->start(1000);
    // Fills the clock pane now instead of leaving it empty for the first second.
    updateClock();
    switchPanel(1);
}

// The global is cleared only if it points to this window, so destroying another instance leaves it
// alone.
TF_MainForm::~TF_MainForm()
{
    if (F_MainForm == this)
        F_MainForm = nullptr;
}

// A second definition of the same control replaces the first.
void TF_MainForm::define(const QString &control, ButtonSpec s) { m_specs[control] = std::move(s); }

void TF_MainForm::alias(const QString &control, const QString &target) { m_aliases.insert(control, target); }

// Resolves one alias step and returns a pointer into m_specs, which stays good only while that
// container is not changed. The result is null for controls that runControl handles by name, such
// as "btn_Hbgl" or the skin shortcuts, so callers have to be ready for that.
const TF_MainForm::ButtonSpec *TF_MainForm::buttonSpec(const QString &control) const
{
    const QString name = m_aliases.value(control, control);
    const auto it = m_specs.constFind(name);
    return it == m_specs.constEnd() ? nullptr : &it.value();
}

// Names of the controls that open a module, aliases included, in sorted order. Controls without a
// spec, such as "btn_Help", are not among them.
QStringList TF_MainForm::controls() const
{
    QStringList list = m_specs.keys() + m_aliases.keys();
    list.sort();
    return list;
}

// Finds push buttons only. The entries of PopupMenu_Pos are actions and give null here although
// they have control names too.
QPushButton *TF_MainForm::button(const QString &name) const { return findChild<QPushButton *>(name); }

QFrame *TF_MainForm::panel(int number) const { return m_panels.value(number); }

QLabel *TF_MainForm::statusPane(const QString &name) const { return m_panes.value(name); }

// Makes one button for the panels or the top bar. The role picks size and layout: "module" gets
// the large picture, "shortcut" and the rest a small one with the name beside it. The object name
// doubles as the control name that buttons, tables and pictures are found by.
QPushButton *TF_MainForm::addTile(QWidget *parent, const QString &name, const QString &face, const QString &role)
{
    // A picture face with the function's name under it: the picture alone does not say
    // which window a tile opens.
    auto *b = new PictureButton(face, parent);
    b->setObjectName(name);
    b->setProperty("role", role);
    // A click leaves the keyboard focus where it was, and Space or Enter cannot press a tile by
    // accident.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    // An "img_" name is passed on as it is, since resolving it would show its target's picture:
    // "img_Menu1_Cangku" would get that of "btn_Menu1_Btn5" instead of the warehouse.
    const QString picture =
        name.startsWith(QLatin1String("img_")) ? pictureOf(name) : pictureOf(m_aliases.value(name, name));
    if (role == QLatin1String("module")) {
        b->setPicture(Icons::themed(picture), QSize(48, 48));
        b->setMinimumSize(150, 84);
        // The tiles of a row share its height, so that a two-line name keeps the row even.
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    } else if (role == QLatin1String("shortcut")) {
        b->setPicture(Icons::themed(picture), QSize(22, 22));
        b->setFaceLayout(PictureButton::Layout::NameBeside);
        b->setMinimumSize(130, 36);
    } else {
        b->setPicture(Icons::themed(picture), QSize(22, 22));
        b->setFaceLayout(PictureButton::Layout::NameBeside);
    }
    // The tile's own name is passed, not its target; runControl resolves the alias at the click.
    connect(b, &QPushButton::clicked, this, [this, name] { runControl(name); });
    return b;
}

void TF_MainForm::buildTopBar()
{
    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("RzPanel_Top"));
    top->setFixedHeight(48);
    auto *lay = new QHBoxLayout(top);
    lay->setContentsMargins(12, 6, 12, 6);
    const QList<QPair<QString, QString>> buttons = {
        {QStringLiteral("btn_Bqjl"), QStringLiteral("便签记录")},
        {QStringLiteral("btn_Hbgl"), QStringLiteral("更换操作员")},
        {QStringLiteral("btn_Djcx"), QStringLiteral("单据查询")},
        {QStringLiteral("btn_Xsfx"), QStringLiteral("营业分析")},
        {QStringLiteral("btn_Help"), QStringLiteral("帮助")},
        {QStringLiteral("btn_Rjbz"), QStringLiteral("软件帮助")},
        {QStringLiteral("btn_Tcxt"), QStringLiteral("退出系统")},
    };
    for (const auto &b : buttons)
        lay->addWidget(addTile(top, b.first, b.second, QStringLiteral("top")));
    lay->addStretch();
    // Left empty here: FormShow puts in plain text and FormActivate replaces it with a link, which
    // makes linkActivated possible.
    homeUrl = new QLabel(top);
    homeUrl->setObjectName(QStringLiteral("homeUrl"));
    homeUrl->setProperty("role", "link");
    homeUrl->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(homeUrl, &QLabel::linkActivated, this, [](const QString &link) { SystemShell::open(link); });
    lay->addWidget(homeUrl);
}

void TF_MainForm::buildLeftBar()
{
    auto *left = new QFrame(this);
    left->setObjectName(QStringLiteral("RzPanel_Left"));
    left->setFixedWidth(170);
    auto *lay = new QVBoxLayout(left);
    lay->setContentsMargins(14, 20, 14, 14);
    lay->setSpacing(10);
    // The number, not the position, ties a button to its panel: number 8 stands between 3 and 4
    // and leads to RzPanel_Menu8.
    const QList<QPair<int, QString>> menus = {
        {1, QStringLiteral("采购管理")}, {2, QStringLiteral("销售管理")}, {3, QStringLiteral("库存管理")},
        {8, QStringLiteral("往来账务")}, {4, QStringLiteral("统计报表")}, {5, QStringLiteral("日常管理")},
        {6, QStringLiteral("基础设置")},
    };
    for (const auto &m : menus) {
        auto *b = new PictureButton(m.second, left);
        b->setObjectName(QStringLiteral("menu%1_btn").arg(m.first));
        b->setPicture(Icons::themed(pictureOf(b->objectName())), QSize(32, 32));
        b->setFaceLayout(PictureButton::Layout::NameBeside);
        b->setProperty("role", "menu");
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(48);
        b->setCursor(Qt::PointingHandCursor);
        const int number = m.first;
        connect(b, &QPushButton::clicked, this, [this, number] { switchPanel(number); });
        // Kept by panel number so that switchPanel can mark the current one.
        m_menuButtons.insert(m.first, b);
        lay->addWidget(b);
    }
    lay->addStretch();
    homeUrl_Left = new QLabel(left);
    homeUrl_Left->setObjectName(QStringLiteral("homeUrl_Left"));
    homeUrl_Left->setProperty("role", "link");
    homeUrl_Left->setWordWrap(true);
    homeUrl_Left->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(homeUrl_Left, &QLabel::linkActivated, this, [](const QString &link) { SystemShell::open(link); });
    lay->addWidget(homeUrl_Left);
}

// Builds the seven panels and the report menu from the table below. Each panel has a grid of
// module tiles on the left and a column of shortcuts on the right. A grid name must have a spec or
// a face of its own in the loop, because its spec is used without a null test.
void TF_MainForm::buildPanels()
{
    struct PanelDef {
        int number;
        QString title;
        // Centre grid: control names row by row; "" leaves a cell empty.
        QVector<QStringList> rows;
        QStringList right;
    };
    const QVector<PanelDef> defs = {
        {1,
         QStringLiteral("采购管理"),
         {{"btn_Menu1_Btn1", "btn_Menu1_Btn6", "btn_Menu1_Btn2"},
          {"btn_Menu1_Btn4", "img_Menu1_Cangku", "btn_Menu1_Btn5"},
          {"btn_Menu1_Btn3", "", ""}},
         {"btn_Menu1_Right1", "btn_Menu1_Right2", "btn_Menu1_Right3", "btn_Menu1_Right4", "btn_Menu1_Right5"}},
        {2,
         QStringLiteral("销售管理"),
         {{"btn_Menu2_Btn1", "btn_Menu2_Btn3", "btn_Menu2_Btn4"},
          {"btn_Menu2_Btn5", "img_Menu2_Cangku", "btn_Menu2_Btn7"},
          {"btn_Menu2_Btn6", "btn_Menu2_Btn8", ""}},
         {"btn_Menu2_Right1", "btn_Menu2_Right2", "btn_Menu2_Right3", "btn_Menu2_Right4", "btn_Menu2_Right5"}},
        {3,
         QStringLiteral("库存管理"),
         {{"btn_Menu3_Btn1", "btn_Menu3_Btn2", "btn_Menu3_Btn3"},
          {"btn_Menu3_Btn4", "img_Menu3_Cangku", "btn_Menu3_Btn5"},
          {"btn_Menu3_Btn6", "", ""}},
         {"btn_Menu3_Right1", "btn_Menu3_Right2", "btn_Menu3_Right3", "btn_Menu3_Right4"}},
        {8,
         QStringLiteral("往来账务"),
         {{"btn_Menu8_Btn1", "btn_Menu8_Btn2", "btn_Menu8_Btn3"},
          {"btn_Menu8_Btn4", "img_Menu8_Cangku", "btn_Menu8_Btn5"},
          {"btn_Menu8_Btn6", "btn_Menu8_Btn7", "btn_Menu8_Btn8"}},
         {"btn_Menu8_Right1", "btn_Menu8_Right2", "btn_Menu8_Right3", "btn_Menu8_Right4"}},
        {4,
         QStringLiteral("统计报表"),
         {{"btn_Menu4_BtnJ", "btn_Menu4_Btn1", "btn_Menu4_Btn2", "btn_Menu4_Btn3"},
          {"btn_Menu4_Btn4", "img_Menu4_Cangku", "btn_Menu4_Btn5", "btn_Menu4_BtnC"},
          {"btn_Menu4_Btn6", "btn_Menu4_Btn7", "btn_Menu4_Btn8", "btn_Menu4_Btn9"},
          {"btn_Menu4_BtnA", "btn_Menu4_BtnB", "", ""}},
         {"btn_Menu4_Right1", "btn_Menu4_Right2", "btn_Menu4_Right3", "btn_Menu4_Right4"}},
        {5,
         QStringLiteral("日常管理"),
         {{"btn_Menu5_Btn1", "btn_Menu5_Btn3", "btn_Menu5_Btn5"},
          {"btn_Menu5_Btn6", "img_Menu5_Cangku", "btn_Menu5_Btn8"}},
         {"btn_Menu5_Right1", "btn_Menu5_Right2", "btn_Menu5_Right3", "btn_Menu5_Right4", "btn_Menu5_Right5"}},
        {6,
         QStringLiteral("基础设置"),
         {{"btn_Menu6_Btn1", "btn_Menu6_Btn2", "btn_Menu6_Btn3", "btn_Menu6_Btn4"},
          {"btn_Menu6_Btn5", "btn_Menu6_Btn6", "btn_Menu6_Btn7", "btn_Menu6_Btn8"},
          {"btn_Menu6_Btn9", "btn_Menu6_Btn10", "", ""}},
         {"btn_Menu6_Right5"}},
    };
    for (const PanelDef &d : defs) {
        auto *p = new QFrame(this);
        p->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(d.number));
        p->setProperty("role", "panel");
        auto *lay = new QHBoxLayout(p);
        lay->setContentsMargins(24, 16, 24, 24);
        lay->setSpacing(24);
        auto *centre = new QVBoxLayout;
        auto *title = new QLabel(d.title, p);
        title->setProperty("role", "panelTitle");
        QFont tf = title->font();
        tf.setPointSize(tf.pointSize() + 6);
        title->setFont(tf);
        centre->addWidget(title);
        auto *grid = new QGridLayout;
        grid->setSpacing(18);
        for (int r = 0; r < d.rows.size(); ++r) {
            for (int c = 0; c < d.rows[r].size(); ++c) {
                const QString name = d.rows[r][c];
                // The cell is skipped but still counted, so names after it keep their column.
                if (name.isEmpty())
                    continue;
                // Two tiles have their caption written out here: "btn_Menu4_BtnB" has no spec at
                // all, and the function text of "btn_Menu6_Btn9" is empty. Warehouse tiles take
                // two lines, the second from the button they stand for: "img_Menu1_Cangku" reads
                // "仓  库" and below it "当前库存查询".
                QString face;
                if (name.startsWith(QLatin1String("img_")))
                    face = QStringLiteral("仓  库\n") + faceOf(buttonSpec(name)->function);
                else if (name == QLatin1String("btn_Menu4_BtnB"))
                    face = QStringLiteral("POS报表");
                else if (name == QLatin1String("btn_Menu6_Btn9"))
                    face = QStringLiteral("系统维护");
                else
                    face = faceOf(buttonSpec(name)->function);
                QPushButton *b = addTile(p, name, face, QStringLiteral("module"));
                if (name.startsWith(QLatin1String("img_")))
                    b->setProperty("cangku", true);
                grid->addWidget(b, r, c);
            }
        }
        centre->addLayout(grid);
        // Both variants are created and stay in the layout; switchPanel shows the one that fits
        // the setting, and the hidden one takes no room.
        if (d.number == 1 || d.number == 8) {
            // The flow pictures that the separate receipt and invoices switch between.
            auto *on = new QLabel(p);
            auto *off = new QLabel(p);
            if (d.number == 1) {
                on->setText(QStringLiteral("采购进货 → 商品入库 → 当前库存"));
                off->setText(QStringLiteral("采购进货 → 当前库存"));
                on->setObjectName(QStringLiteral("img_Menu1_Center"));
                off->setObjectName(QStringLiteral("img_Menu1_Center2"));
                img_Menu1_Center = on;
                img_Menu1_Center2 = off;
            } else {
                on->setText(QStringLiteral("应收应付 → 收款付款 → 发票管理"));
                off->setText(QStringLiteral("应收应付 → 收款付款"));
                on->setObjectName(QStringLiteral("img_Menu8_Center"));
                off->setObjectName(QStringLiteral("img_Menu8_Center2"));
                img_Menu8_Center = on;
                img_Menu8_Center2 = off;
            }
            on->setProperty("role", "panelTitle");
            off->setProperty("role", "panelTitle");
            centre->addWidget(on);
            centre->addWidget(off);
        }
        centre->addStretch();
        lay->addLayout(centre, 1);
        auto *right = new QVBoxLayout;
        right->setSpacing(10);
        auto *rt = new QLabel(QStringLiteral("快捷方式"), p);
        rt->setProperty("role", "panelTitle");
        right->addWidget(rt);
        for (const QString &name : d.right) {
            // A shortcut without a spec is taken for the skin shortcut. A new one with another
            // purpose needs a row in one of the tables, or it gets this caption.
            const ButtonDef *s = buttonSpec(name);
            const QString face = s ? faceOf(s->function) : QStringLiteral("更换皮肤");
            right->addWidget(addTile(p, name, face, QStringLiteral("shortcut")));
        }
        right->addStretch();
        lay->addLayout(right);
        m_panels.insert(d.number, p);
    }

    // Opened by runControl for "btn_Menu4_BtnB". Its actions carry control names of buttonTable,
    // so choosing one passes the same rights test as a tile.
    PopupMenu_Pos = new QMenu(this);
    PopupMenu_Pos->setObjectName(QStringLiteral("PopupMenu_Pos"));
    const QList<QPair<QString, QString>> entries = {
        {QStringLiteral("btn_Poslsz"), QStringLiteral("POS销售流水账(&T)")},
        {QStringLiteral("btn_Posxstj"), QStringLiteral("POS商品销售统计(&U)")},
        {QStringLiteral("btn_Posxsph"), QStringLiteral("POS销售排行(&V)")},
        {QStringLiteral("btn_Hyxftj"), QStringLiteral("会员消费统计(&W)")},
        {QStringLiteral("btn_Syytj"), QStringLiteral("收银员收银统计(&X)")},
        {QStringLiteral("btn_Syycrk"), QStringLiteral("收银员出入款管理(&Y)")},
        {QStringLiteral("btn_Posrj"), QStringLiteral("POS销售提成(&Z)")},
    };
    for (const auto &e : entries) {
        QAction *a = PopupMenu_Pos->addAction(e.second);
        a->setObjectName(e.first);
        const QString name = e.first;
        connect(a, &QAction::triggered, this, [this, name] { runControl(name); });
    }
}

void TF_MainForm::buildFoot()
{
    auto *foot = new QFrame(this);
    foot->setObjectName(QStringLiteral("RzPanel_Foot"));
    foot->setFixedHeight(30);
    auto *lay = new QHBoxLayout(foot);
    lay->setContentsMargins(8, 0, 8, 0);
    for (const char *name :
         {"RzStatusPane_Rj", "RzStatusPane_Admin", "RzClockStatus1", "RzStatusPane_Help", "RzStatusPane_Btns"}) {
        auto *l = new ClickLabel(foot);
        // The object name is also the key in m_panes, through which the other methods set the
        // texts. Only the help pane gets a stretch, so it fills the width the others leave.
        l->setObjectName(QLatin1String(name));
        m_panes.insert(QLatin1String(name), l);
        lay->addWidget(l, QLatin1String(name) == QLatin1String("RzStatusPane_Help") ? 1 : 0);
    }
    m_panes[QStringLiteral("RzStatusPane_Btns")]->setText(QStringLiteral("按F2键锁定屏幕"));
    // The cast holds because the loop above creates each pane as a ClickLabel, while the map knows
    // them only as QLabel.
    auto *help = static_cast<ClickLabel *>(m_panes[QStringLiteral("RzStatusPane_Help")]);
    help->setCursor(Qt::PointingHandCursor);
    help->onClick = [this] { RzStatusPane_HelpClick(); };
}

void TF_MainForm::updateClock()
{
    if (QLabel *l = m_panes.value(QStringLiteral("RzClockStatus1")))
        l->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Brings a panel to the front, marks its menu button and applies the settings that choose between
// tiles. The settings are read at each call, so a changed switch shows the next time its panel is
// chosen. For a number without a panel the stack stays as it is and no menu button is marked.
void TF_MainForm::switchPanel(int number)
{
    m_currentPanel = number;
    if (QFrame *p = m_panels.value(number))
        m_stack->setCurrentWidget(p);
    // The buttons are checkable, so a click on the current one has just unchecked it; setting them
    // all puts the mark back.
    for (auto it = m_menuButtons.cbegin(); it != m_menuButtons.cend(); ++it)
        it.value()->setChecked(it.key() == number);
    // The switches of the settings choose a panel's buttons when it is switched to.
    if (number == 1) {
        // On panel 1 the receipt tile comes in addition to the others, and the two flow labels
        // change places.
        const bool on = IsTrue(GoodsReceiptOn);
        button(QStringLiteral("btn_Menu1_Btn6"))->setVisible(on);
        img_Menu1_Center->setVisible(on);
        img_Menu1_Center2->setVisible(!on);
    } else if (number == 2) {
        // Here the two tiles exclude each other: with goods issue on, "btn_Menu2_Btn8" is shown
        // and the stock query "btn_Menu2_Btn7" hidden, otherwise the reverse. Panel 4 does the
        // same with "btn_Menu4_BtnC" and "btn_Menu4_Btn5".
        const bool on = IsTrue(GoodsIssueOn);
        button(QStringLiteral("btn_Menu2_Btn8"))->setVisible(on);
        button(QStringLiteral("btn_Menu2_Btn7"))->setVisible(!on);
    } else if (number == 4) {
        const bool on = IsTrue(MobilePayOn);
        button(QStringLiteral("btn_Menu4_BtnC"))->setVisible(on);
        button(QStringLiteral("btn_Menu4_Btn5"))->setVisible(!on);
    } else if (number == 8) {
        const bool on = IsTrue(InvoicesOn);
        button(QStringLiteral("btn_Menu8_Btn7"))->setVisible(on);
        button(QStringLiteral("btn_Menu8_Btn8"))->setVisible(on);
        img_Menu8_Center->setVisible(on);
        img_Menu8_Center2->setVisible(!on);
    }
}

void TF_MainForm::menu1_btnClick() { switchPanel(1); }
void TF_MainForm::menu2_btnClick() { switchPanel(2); }
void TF_MainForm::menu3_btnClick() { switchPanel(3); }
void TF_MainForm::menu4_btnClick() { switchPanel(4); }
void TF_MainForm::menu5_btnClick() { switchPanel(5); }
void TF_MainForm::menu6_btnClick() { switchPanel(6); }
void TF_MainForm::menu8_btnClick() { switchPanel(8); }

// The function text is put in the middle of the sentence and brings its own closing "！": "采购进货！"
// gives "您没有权限进行采购进货！", followed by the line about warehouses.
void TF_MainForm::dispMsg(const QString &function)
{
    Messages::info(QStringLiteral("您没有权限进行") + function + QStringLiteral("\r\n\r\n")
                   + QStringLiteral("或者没有可用的仓库。"));
}

// The one way in for tiles, shortcuts and report entries. Controls that open no module are handled
// by name first; the rest need a spec, and a name without one does nothing. The rights are tested
// before anything is changed, so a refused click leaves OpenFlag as it was.
void TF_MainForm::runControl(const QString &control)
{
    if (control == QLatin1String("btn_Hbgl")) {
        btn_HbglClick();
        return;
    }
    if (control == QLatin1String("btn_Help")) {
        ShowHelpPage(QStringLiteral("readme2.htm"), this);
        return;
    }
    if (control == QLatin1String("btn_Tcxt")) {
        // Leaves the question, the log row and the backup to closeEvent.
        close();
        return;
    }
    if (control == QLatin1String("btn_Menu4_BtnB")) {
        // The menu opens relative to the tile's top left corner on the screen: a tile at (600,
        // 400) puts it at (565, 478).
        const QPoint corner = button(control)->mapToGlobal(QPoint(0, 0));
        PopupMenu_Pos->popup(corner + QPoint(-35, 78));
        return;
    }
    // These names are the skin shortcuts of the panels. "_Right4" cannot serve as a general
    // ending, because on panels 1, 2, 5 and 8 it belongs to a module.
    if (control.endsWith(QLatin1String("_Right5")) || control == QLatin1String("btn_Menu3_Right4")
        || control == QLatin1String("btn_Menu4_Right4")) {
        openSkin();
        return;
    }
    const ButtonDef *s = buttonSpec(control);
    if (!s)
        return;
    if (!s->rights.isEmpty() && !hasAnyRight(s->rights)) {
        dispMsg(s->function);
        return;
    }
    // Set just before the window is fetched, so it is in place when the window starts.
    // FormActivate clears it once the window has closed.
    if (s->openFlagZero)
        OpenFlag = QStringLiteral("0");
    openModule(s->module, s->freeAfterUse, s->caption);
}

// Returns only when the window has been closed, for dialogs as well as for plain widgets. Dialogs
// bring their own loop; other widgets get one here that ends on hide, close or destruction.
// FormActivate then refreshes the main window, so callers need not do it.
void TF_MainForm::showModal(QWidget *w)
{
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->exec();
    } else {
        // A widget with a parent would appear inside the main window; the flag makes it a window
        // of its own. Changing the flags hides a widget, so this has to happen before show.
        if (!w->isWindow())
            w->setWindowFlags(w->windowFlags() | Qt::Window);
        w->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        // The window may be deleted while the loop runs. The guard then turns null and the filter
        // is not removed from an object that is gone.
        QPointer<QWidget> guard(w);
        ModalWatcher watcher(w, &loop);
        // Covers a window that is destroyed before the watcher has seen it hide; without this the
        // loop would not end.
        connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        w->show();
        loop.exec();
        if (guard)
            w->removeEventFilter(&watcher);
    }
    FormActivate();
}

// Fetches the window from the registry, shows it modally and deletes it afterwards if asked to. It
// makes no test of rights itself: runControl has done that, and Timer1Timer calls it without one.
void TF_MainForm::openModule(const QString &module, bool freeAfterUse, const QString &caption)
{
    // A right that holds for a window not built yet opens nothing.
    QWidget *w = WindowRegistry::instance(module, this);
    if (!w)
        return;
    if (!caption.isEmpty())
        w->setWindowTitle(caption);
    // showModal runs foreign code and also FormActivate, so the window may be gone on return. The
    // guard prevents a second delete.
    QPointer<QWidget> guard(w);
    showModal(w);
    if (freeAfterUse && guard)
        delete guard.data();
}

// One skin window serves the whole run. FormShow normally creates it, and this is the fallback
// when it does not exist.
void TF_MainForm::openSkin()
{
    if (!F_Skin)
        F_Skin = new TF_Skin(this);
    showModal(F_Skin);
}

// Stays in the lock dialog's exec until that is closed, then deletes the dialog and refreshes the
// window like any other modal window.
void TF_MainForm::lockScreen()
{
    auto *lock = new TF_Xtsd(this);
    lock->exec();
    delete lock;
    FormActivate();
}

// Overridden so that the first show asks for the sign-in before anything of the window appears. If
// nobody signs in, the base class is not called and the window stays hidden. Later calls pass
// straight through.
void TF_MainForm::setVisible(bool visible)
{
    if (visible && !m_shownOnce) {
        // Set before FormShow, since showing the window again while the login dialog is open must
        // not start a second sign-in.
        m_shownOnce = true;
        if (!FormShow())
            return; // nobody signed in: the program is ending
        QMainWindow::setVisible(true);
        FormActivate();
        return;
    }
    QMainWindow::setVisible(visible);
}

// Prepares the window, chooses the skin and runs the login dialog. It returns false when nobody
// signed in, and true after the status panes are filled and the reminder timer is started.
bool TF_MainForm::FormShow()
{
    m_shownOnce = true;
    // A starting state for panel 1 without the receipt step: the settings are loaded during the
    // sign-in, and FormActivate shows the right variant after it.
    img_Menu1_Center->setVisible(false);
    button(QStringLiteral("btn_Menu1_Btn6"))->setVisible(false);
    img_Menu1_Center2->setVisible(true);
    setWindowTitle(EditionBrand + QStringLiteral("Storlane管理系统 ") + EditionVersion);
    m_panes[QStringLiteral("RzStatusPane_Rj")]->setText(EditionBrand + QStringLiteral("软件"));
    const QString home = QStringLiteral("管理软件  ") + EditionBrand + QStringLiteral("是专家");
    homeUrl->setText(home);
    homeUrl_Left->setText(home);

    const QString skin = MainDb().text(QStringLiteral("select skin_name from jxc_skin order by id limit 1"));
    // The skin window has to exist before the login dialog opens, because a successful sign-in
    // calls its setAdminSkin if it is there. The stored skin is applied first, so the login dialog
    // already appears in it.
    if (!F_Skin)
        F_Skin = new TF_Skin(this);
    F_Skin->ChangeSkin(skin);

    {
        // The braces end the login dialog before the window goes on. LoginOk is tested instead of
        // the result of exec, as it is what the dialog sets on success.
        TF_Login login(this);
        login.exec();
    }
    if (LoginOk != QLatin1String("1"))
        return false;
    m_panes[QStringLiteral("RzStatusPane_Admin")]->setText(QStringLiteral("操作员：") + CurAdminName);
    m_panes[QStringLiteral("RzStatusPane_Rj")]->setText(QStringLiteral("当前帐套:") + CurAccountSetName);
    // The short delay lets the window appear before Timer1Timer opens reminders over it.
    Timer1->start(200);
    return true;
}

void TF_MainForm::startTimer(QTimer *timer, qint64 intervalMs)
{
    // Enabling a timer that runs with the same interval leaves its countdown running.
    if (timer->isActive() && timer->interval() == intervalMs)
        return;
    // Qt takes the interval as an int, which holds about 596 hours in milliseconds. 597 hours
    // would be 2149200000, more than 2147483647, and the minimum keeps such a value from turning
    // negative.
    timer->start(int(qMin<qint64>(intervalMs, std::numeric_limits<int>::max())));
}

// Brings the window up to date: after the sign-in, after a change of operator, after the lock
// screen and after each window shown by showModal. It goes back to panel 1, loads the settings,
// rebuilds title and links and starts the timers that the settings ask for. As it runs so often,
// its steps have to bear being repeated.
void TF_MainForm::FormActivate()
{
    // Formats are never reloaded from the desktop's regional settings here, so the
    // forced "yyyy-MM-dd" stays without a step.
    switchPanel(1);
    setBtnPosition();
    Database &db = MainDb();
    StartShiftRecord(db);
    LoadSystemParams();
    // Address and caption are escaped, so a character such as "&" or a quotation mark in the
    // edition texts cannot break the link's markup.
    const QString link =
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(EditionWebAddress.toHtmlEscaped(),
                 (QStringLiteral("管理软件  ") + EditionBrand + QStringLiteral("是专家")).toHtmlEscaped());
    homeUrl->setText(link);
    homeUrl_Left->setText(link);
    m_panes[QStringLiteral("RzStatusPane_Help")]->setText(QStringLiteral("按F1键查看帮助文档  ") + EditionWebAddress
                                                          + QStringLiteral("        专注完美 近乎苛求"));
    // Both texts hand something over to the next window. Clearing them here keeps a value meant
    // for the window just closed from reaching the next one.
    OpenFlag.clear();
    ReturnSourceBillNo.clear();
    // The month is worked out at each activation, so a program left running past the end of a
    // month passes on the new one.
    InitStockSnapshot(db, QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    // Read anew each time, so a company name changed in a window just closed shows in the title.
    const QString shortName = db.text(QStringLiteral("select c_jc from jxc_company "));
    setWindowTitle(EditionBrand + QStringLiteral("Storlane管理系统 [") + shortName + QStringLiteral("] ")
                   + EditionVersion);
    // An interval of 0 hours would back up without pause: such a setting starts no timer.
    if (BackupAuto == QLatin1String("1") && BackupIntervalHours > 0)
        startTimer(TimerBackUp, qint64(BackupIntervalHours) * 3600000);
    // 120000 ms are two minutes. TimeremailTimer stops the timer when it fires, and the next
    // activation starts it again as long as MailDue is "1".
    if (MailDue == QLatin1String("1"))
        startTimer(Timeremail, 120000);
    m_shownOnce = true;
    // Calls the base class directly, past the override that would ask for a sign-in. Setting
    // m_shownOnce above gives the same protection to a later show.
    if (!isVisible())
        QMainWindow::setVisible(true);
}

void TF_MainForm::setBtnPosition()
{
    // The panels are laid out by Qt layouts, which follow the screen density by
    // themselves; no button needs a fixed position at 120 pixels per inch.
}

// The dialog is kept in F_Login for the next change and refills itself at each showing. Cancel
// leaves the operator globals as they were, so the panes below are then just written again with
// the same values.
void TF_MainForm::btn_HbglClick()
{
    // Tells the dialog that an operator is already signed in, which is what allows cancel without
    // ending the program. It must be cleared after exec, or a later login would be taken for a
    // change of operator too.
    EditFlag = QStringLiteral("hb");
    if (!F_Login)
        F_Login = new TF_Login(this);
    F_Login->exec();
    EditFlag.clear();
    if (LoginOk != QLatin1String("1"))
        return; // closed by its title bar: the program is ending
    m_panes[QStringLiteral("RzStatusPane_Admin")]->setText(QStringLiteral("操作员：") + CurAdminName);
    m_panes[QStringLiteral("RzStatusPane_Rj")]->setText(QStringLiteral("当前帐套:") + CurAccountSetName);
    FormActivate();
}

// Runs once, shortly after the sign-in: the first reminder window, then the clean-up of the log,
// then the second one. openModule returns only after its window has closed, so the two never stand
// on top of each other and the log is cleaned after the first.
void TF_MainForm::Timer1Timer()
{
    Timer1->stop();
    Database &db = MainDb();
    if (!db.text(QStringLiteral("select t_mryt from jxc_txdisp where t_mryt='1'")).isEmpty())
        openModule(QStringLiteral("Mryt"), true);
    // Text comparison: rows of the day itself carry a time after the date and stay.
    db.exec(QStringLiteral("delete from jxc_log where log_time<=?"),
            {QDate::currentDate().addDays(-100).toString(QStringLiteral("yyyy-MM-dd"))});
    // The test is the reverse of the one above: here '0' opens the window, there '1' does.
    if (!db.text(QStringLiteral("select t_sjtx from jxc_txdisp where t_sjtx='0'")).isEmpty())
        openModule(QStringLiteral("Sjtx"), true);
}

// Creates the mail window, runs its sendmail and deletes it without this method ever showing it.
// The timer is stopped first, so it cannot fire again while the mail is being sent.
void TF_MainForm::TimeremailTimer()
{
    Timeremail->stop();
    QWidget *w = WindowRegistry::instance(QStringLiteral("SendMail"), this);
    if (!w)
        return;
    QPointer<QWidget> guard(w);
    // The method is found by its name at run time, so it must stay a slot or invokable method
    // called "sendmail"; a renamed one would fail here without a compile error. Within one thread
    // the call is direct and has ended before the delete below.
    QMetaObject::invokeMethod(w, "sendmail");
    // If the window has deleted itself meanwhile, the guard is null and the delete does nothing.
    delete guard.data();
}

void TF_MainForm::TimerBackUpTimer() { backupDatabase(); }

void TF_MainForm::RzStatusPane_HelpClick() { SystemShell::open(EditionWebAddress); }

// Returns true for a key it used. Esc does not end the program at once, since closeEvent still
// asks.
bool TF_MainForm::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_F1:
        ShowHelpPage(QStringLiteral("readme.htm"), this);
        return true;
    case Qt::Key_F2:
        lockScreen();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

void TF_MainForm::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event->key()))
        QMainWindow::keyPressEvent(event);
}

// Asks once, writes the log row, makes the backup and ends the program. Once the operator has
// agreed, neither a failed log row nor a failed backup holds the exit up. An answer of no ignores
// the event, and the window stays open.
void TF_MainForm::closeEvent(QCloseEvent *event)
{
    // After the confirmed exit a further close event is accepted at once, without a second
    // question, log row or backup.
    if (m_exiting) {
        event->accept();
        return;
    }
    if (!Messages::ask(QStringLiteral("是否要退出系统？"))) {
        event->ignore();
        return;
    }
    try {
        WriteLog(MainDb(), QStringLiteral("退出系统"));
    } catch (...) {
        // The exit goes on without its log row.
    }
    try {
        // With BackupOnExit "1" this backs up and the next test does not. With BackupOnExit off
        // and BackupAuto "1" neither does, as the timer covers that case. With both off the second
        // one runs.
        if (BackupOnExit == QLatin1String("1"))
            backupDatabase();
        if (BackupOnExit != QLatin1String("1") && BackupAuto != QLatin1String("1"))
            backupDatabase(); // writes the first-time backup settings, then backs up
    } catch (...) {
        // A backup that fails is not reported; the program still ends.
    }
    // Set before TerminateProgram, so that a close event arriving during the shutdown takes the
    // short way at the top.
    m_exiting = true;
    event->accept();
    TerminateProgram();
}
