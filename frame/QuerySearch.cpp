// "高级查询" of the document queries.
#include "frame/QuerySearch.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds the advanced query dialog and resets it when it is activated. The constructor lays out
// the controls and wires the signals; FormActivate then fills the dates, the two combos and the
// category tree, and empties the text boxes and OptFlag. A click in the category box reaches
// eventFilter, which shows the tree panel, and takeCategory moves the tree's current row into
// tsplb and SeleSn. btnOKClick sets OptFlag to "1" before it accepts, so the caller can tell a
// confirmed search from a dismissed one. The partner pick is left to the derived class through
// pickPartner.
QuerySearch::QuerySearch(const QString &partnerCaption, QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("高级查询"));
    tpartner = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tpartner);
    tdate1 = new QDateEdit(this);
    tdate2 = new QDateEdit(this);
    for (QDateEdit *d : {tdate1, tdate2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    comCk = new QComboBox(this);
    comAdmin = new QComboBox(this);
    tsplb = new QLineEdit(this);
    tsplb->setReadOnly(true);
    // QLineEdit has no clicked signal, so the click that opens the category panel is caught in
    // eventFilter.
    tsplb->installEventFilter(this);
    categoryPanel = new QWidget(this);
    tvClass = new QTreeWidget(categoryPanel);
    tvClass->setHeaderHidden(true);
    btnClassOK = new QPushButton(QStringLiteral("确定"), categoryPanel);
    btnClassExit = new QPushButton(QStringLiteral("退出"), categoryPanel);
    btnOK = new QPushButton(QStringLiteral("查询(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);

    auto *grid = new QGridLayout;
    // The control spans columns 1 to 3, the width that the date row fills with two editors and the
    // label between them.
    const auto row = [&](int r, const char *caption, QWidget *w) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        grid->addWidget(w, r, 1, 1, 3);
    };
    btnPartner = new QPushButton(QStringLiteral("…"), this);
    btnPartner->setFixedWidth(32);
    // Without focus the button is skipped by Tab, and a click on it leaves the focus where it was.
    btnPartner->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(new QLabel(partnerCaption, this), 0, 0);
    auto *partner = new QHBoxLayout;
    partner->setSpacing(2);
    partner->addWidget(tpartner, 1);
    partner->addWidget(btnPartner);
    grid->addLayout(partner, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0);
    grid->addWidget(tdate1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("至："), this), 1, 2);
    grid->addWidget(tdate2, 1, 3);
    row(2, "仓库名称：", comCk);
    row(3, "操  作  员：", comAdmin);
    row(4, "商品类别：", tsplb);
    auto *pl = new QVBoxLayout(categoryPanel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(tvClass, 1);
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    pb->addWidget(btnClassOK);
    pb->addWidget(btnClassExit);
    pl->addLayout(pb);
    // The panel takes no room in the layout until a click in tsplb shows it.
    categoryPanel->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(categoryPanel, 1);
    lay->addLayout(buttons);

    connect(btnClassOK, &QPushButton::clicked, this, &QuerySearch::takeCategory);
    connect(tvClass, &QTreeWidget::itemDoubleClicked, this, &QuerySearch::takeCategory);
    connect(btnClassExit, &QPushButton::clicked, categoryPanel, &QWidget::hide);
    // The chosen category is drawn red and bold.
    connect(tvClass, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        // An empty brush and a default font undo the marking of the row just left; there is no
        // such row at the first selection.
        if (before) {
            before->setForeground(0, QBrush());
            before->setFont(0, QFont());
        }
        if (now) {
            QFont f;
            f.setBold(true);
            now->setFont(0, f);
            now->setForeground(0, Qt::red);
        }
    });
    // The lambda makes the call at click time, when the derived class is complete and its override
    // runs.
    connect(btnPartner, &QPushButton::clicked, this, [this] { pickPartner(); });
    connect(btnOK, &QPushButton::clicked, this, &QuerySearch::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    bindKey(Qt::Key_Escape, [this] { reject(); });
}

void QuerySearch::FormActivate()
{
    const QDate today = Clock::today();
    // The range starts on the first day of the previous month: 15 January gives 1 December of the
    // year before. Going to day 1 before stepping back keeps the length of the month out of the
    // calculation.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    tdate1->setDate(first);
    tdate2->setDate(today);
    // Every warehouse is listed unless binding is "1" and the role is not the administrator's.
    // Otherwise only rows match whose ck_asn holds the current operator's code followed by a
    // comma; code "07" binds the pattern "%07,%". That list is given no caption for all
    // warehouses.
    if (WarehouseBindingOn != QLatin1String("1") || CurRoleSn == AdminRoleSn)
        FillCxComboWithCodes(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                             QStringLiteral("id"), QStringLiteral("所有仓库"));
    else
        FillCxComboWithCodesWhere(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                                  QStringLiteral("id"), QStringLiteral("ck_asn like ?"),
                                  {QLatin1Char('%') + CurAdminSn + QStringLiteral(",%")}, QString());
    FillCxComboWithCodes(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                         QStringLiteral("id"), QStringLiteral("所有操作员"));
    // The restricted list can come back empty; -1 then means no selection.
    comCk->setCurrentIndex(comCk->count() ? 0 : -1);
    comAdmin->setCurrentIndex(0);

    // The categories as a tree: a row hangs under the row whose key is its parent key.
    tvClass->clear();
    // Finds the item already made for a key. A parent must therefore be read before its children,
    // which rests on the order by gc_sn; a row whose gc_pid is not in the hash yet becomes a
    // top-level item.
    QHash<qint64, QTreeWidgetItem *> byKey;
    for (const Row &r : MainDb().query(
             QStringLiteral("select gc_sn, gc_key, gc_pid, gc_name from jxc_goodsclass order by gc_sn, gc_key"))) {
        QTreeWidgetItem *parentItem = byKey.value(r.integer(QStringLiteral("gc_pid")));
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tvClass);
        item->setText(0, r.text(QStringLiteral("gc_name")));
        item->setData(0, Qt::UserRole, r.text(QStringLiteral("gc_sn")));
        byKey.insert(r.integer(QStringLiteral("gc_key")), item);
    }
    tvClass->expandAll();
    // Gives the confirm button a row to take. This moves only the tree's selection; tsplb stays
    // empty until takeCategory runs.
    if (tvClass->topLevelItemCount())
        tvClass->setCurrentItem(tvClass->topLevelItem(0));
    tsplb->clear();
    tpartner->clear();
    tpartner->setFocus();
    OptFlag.clear();
}

void QuerySearch::takeCategory()
{
    // With no current row, as when there are no categories, the earlier text and SeleSn stay and
    // the panel just closes.
    if (QTreeWidgetItem *item = tvClass->currentItem()) {
        tsplb->setText(item->text(0));
        SeleSn = item->data(0, Qt::UserRole).toString();
    }
    categoryPanel->hide();
}

void QuerySearch::placePicker(QWidget *picker) { picker->move(mapToGlobal(QPoint(-80, 45))); }

void QuerySearch::btnOKClick()
{
    OptFlag = QStringLiteral("1");
    accept();
}

bool QuerySearch::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed: it still goes on to the base class after the panel is shown.
    if (watched == tsplb && event->type() == QEvent::MouseButtonRelease)
        categoryPanel->show();
    return MasterDialog::eventFilter(watched, event);
}
