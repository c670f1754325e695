// The template catalogue window.
#include "shell/TF_Bbsj.h"

#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/DbAccess.h"
#include "database/Schema.h"
#include "platform/Messages.h"
#include "platform/ReportCatalog.h"
#include "platform/ReportDesigner.h"
#include "platform/ReportTemplate.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Lists the report templates in jxc_bbgl by category and opens the selected one in a designer. The
// rows live in a SharedQuery taken from F_DataModule: loadList refills it, the grid shows its
// model, and currentTemplatePath turns the selected row into a file path. Showing the window runs
// FormActivate, which resets the category and loads the list. An event filter on the child widgets
// passes key presses to keyPressEvent, which closes the window.
TF_Bbsj::TF_Bbsj(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("报表设计"));
    m_query = F_DataModule->query(QStringLiteral("Q_GoodsPrice"));

    cbLx = new QComboBox(this);
    // Item 0 means no filter, so the categories start at index 1 and loadList subtracts one to get
    // their number.
    cbLx->addItem(QStringLiteral("所有类型"));
    cbLx->addItems(report::catalogCategories());
    cxGrid1 = new QTableView(this);
    cxGrid1->setModel(m_query->model());
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    lblCount = new QLabel(this);
    btnDesign = new QPushButton(QStringLiteral("设计报表"), this);
    btnRead = new QPushButton(QStringLiteral("读取报表信息"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("报表分类："), this));
    top->addWidget(cbLx);
    top->addStretch();
    top->addWidget(btnDesign);
    top->addWidget(btnRead);
    top->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(cxGrid1, 1);
    lay->addWidget(lblCount);
    resize(760, 560);

    connect(cbLx, &QComboBox::currentIndexChanged, this, &TF_Bbsj::loadList);
    connect(btnDesign, &QPushButton::clicked, this, &TF_Bbsj::btnDesignClick);
    connect(btnRead, &QPushButton::clicked, this, &TF_Bbsj::btnReadClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrid1, &QTableView::doubleClicked, this, &TF_Bbsj::btnDesignClick);
    // Carries a change of the query's current row over to the grid. A negative row is ignored, and
    // a row that is already current in the grid is not selected again.
    connect(m_query, &SharedQuery::currentChanged, this, [this](int row) {
        if (row >= 0 && cxGrid1->currentIndex().row() != row)
            cxGrid1->selectRow(row);
    });
    // The window sees every key first: any key closes it.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// The query was obtained from F_DataModule and not created here, so it is closed but not deleted.
TF_Bbsj::~TF_Bbsj()
{
    if (m_query)
        m_query->close();
}

// The reset hangs on the show event, so a window that is hidden and shown again starts with all
// categories and a fresh list.
void TF_Bbsj::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Bbsj::FormActivate()
{
    if (UiFontSize > 0) {
        QFont f = font();
        f.setPointSize(UiFontSize);
        setFont(f);
    }
    // With signals blocked, setCurrentIndex cannot start loadList by itself. The explicit call
    // below then loads once, whether or not the index changed.
    const QSignalBlocker block(cbLx);
    cbLx->setCurrentIndex(0);
    loadList();
}

void TF_Bbsj::loadList()
{
    // Index 0 gives -1 and selects all rows; index 3 gives 2, which is compared with b_lx.
    const int category = cbLx->currentIndex() - 1;
    if (category < 0)
        OpenQuery(m_query,
                  QStringLiteral("select b_sn, b_name, b_file, b_lxmc, b_lx, id from jxc_bbgl order by b_lx, id"));
    else
        OpenQuery(m_query,
                  QStringLiteral(
                      "select b_sn, b_name, b_file, b_lxmc, b_lx, id from jxc_bbgl where b_lx = ? order by b_lx, id"),
                  {category});
    // The widths below go by this order: column 0 is the number, 1 the report name and 2 the file
    // name.
    m_query->model()->setColumns({{QStringLiteral("b_sn"), QStringLiteral("编号")},
                                  {QStringLiteral("b_name"), QStringLiteral("报表名称")},
                                  {QStringLiteral("b_file"), QStringLiteral("报表文件名称")},
                                  {QStringLiteral("b_lxmc"), QStringLiteral("报表分类")}});
    cxGrid1->setColumnWidth(0, 80);
    cxGrid1->setColumnWidth(1, 260);
    cxGrid1->setColumnWidth(2, 160);
    // An empty list gets no selection, and btnDesignClick then returns without a message.
    if (m_query->recordCount() > 0) {
        m_query->setCurrentIndex(0);
        cxGrid1->selectRow(0);
    }
    lblCount->setText(QStringLiteral("记录数：") + QString::number(m_query->recordCount()));
}

QString TF_Bbsj::currentTemplatePath() const
{
    if (m_query->isEmpty())
        return {};
    // The grid's current row takes precedence, and the query's own index serves only when the grid
    // has none. The range check that follows keeps a row beyond the list from reaching
    // rows().at(): with 5 records, row 5 gives an empty path.
    const int row = cxGrid1->currentIndex().isValid() ? cxGrid1->currentIndex().row() : m_query->currentIndex();
    if (row < 0 || row >= m_query->recordCount())
        return {};
    // A name that templatePath refuses becomes an empty string, which btnDesignClick reports as a
    // wrong file name.
    return report::templatePath(m_query->rows().at(row).text(QStringLiteral("b_file"))).value_or(QString());
}

void TF_Bbsj::btnDesignClick()
{
    // An empty list is caught here because currentTemplatePath also returns an empty path for it,
    // and the error below is meant for a bad file name.
    if (m_query->isEmpty())
        return;
    const QString path = currentTemplatePath();
    if (path.isEmpty()) {
        Messages::error(QStringLiteral("报表文件名称不正确！"));
        return;
    }
    // A missing file opens an empty design that saving creates.
    report::ReportDesigner designer(path, this);
    designer.exec();
}

void TF_Bbsj::btnReadClick()
{
    if (!Messages::ask(QStringLiteral("您确定要读取默认报表吗？"), QStringLiteral("信息提醒")))
        return;
    RegisterReportCatalogSeeds();
    // The query reads jxc_bbgl, so it is closed before CreateTable works on that table; loadList
    // opens it again afterwards. The seeds are registered first so that they are in place when
    // CreateTable runs.
    m_query->close();
    CreateTable(MainDb(), QStringLiteral("jxc_bbgl"));
    loadList();
}

// Returning true consumes the key, so an arrow key in the list or Enter on a button does not reach
// that widget. While another window is active, for instance the designer, events pass through. The
// filter sits only on the children that exist at the end of the constructor, so a widget added
// later needs it installed too.
bool TF_Bbsj::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isActiveWindow()) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Reached from eventFilter, and directly from Qt when the dialog itself receives the key. The
// modifier cases matter for combinations: with Shift+A, the press of Shift is ignored and the
// press of A closes the window.
void TF_Bbsj::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return; // a modifier alone is not a key press of the operator's
    default:
        break;
    }
    reject();
}

void registerReportWindows()
{
    // Both lambdas run only when the registry calls them, so the right is looked up at that moment
    // and not at registration.
    WindowRegistry::registerWindow(QStringLiteral("Bbsj"), [](QWidget *parent) { return new TF_Bbsj(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Bbsj"), [] { return HasRight(QStringLiteral("qtcz"), 17); }, QStringLiteral("报表设计"));
}
