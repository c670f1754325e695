// Till dialogs over working lines.
#include "pos/PosLinesDialog.h"

#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/SharedQuery.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"

#include <QFrame>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Provides the common part of till dialogs that show working lines in a grid, with a small panel
// for changing a quantity. The dialog built on it supplies the SQL, the questions and the
// functions that change, delete, save or discard lines; this class runs them on the main database,
// shows their errors and reloads the grid. The shared query's current row decides which line an
// action applies to.
PosLinesDialog::PosLinesDialog(const QString &queryName, QWidget *parent) : MasterDialog(parent)
{
    m_lines = new SharedQuery(queryName, [] { return &MainDb(); }, {}, this);
    cxGridView = new ListGrid(m_lines, this);
    RzPanel_Sl = new QFrame(this);
    RzPanel_Sl->setFrameShape(QFrame::Box);
    panelName = new QLabel(RzPanel_Sl);
    panelQty = new QLabel(RzPanel_Sl);
    txsl = new QLineEdit(RzPanel_Sl);
    txsl->setObjectName(QStringLiteral("txsl"));
    // Only whole numbers can be typed. Zero passes the validator, so rejecting it is left to the
    // function given to confirmQuantityWith.
    txsl->setValidator(new QIntValidator(0, 99999999, txsl));
    m_panelLayout = new QVBoxLayout(RzPanel_Sl);
    m_panelLayout->addLayout(formGrid({{QStringLiteral("商品名称："), panelName},
                                       {QStringLiteral("原  数  量："), panelQty},
                                       {QStringLiteral("新  数  量："), txsl}},
                                      RzPanel_Sl));
}

void PosLinesDialog::reloadLines(const QString &sql, const Params &params)
{
    // The position is taken before the query is replaced and is a row index, not an id. After
    // deleting row 1 of 5, the line that moved up is selected; after deleting the last one, the
    // index is out of range and is not restored.
    const int at = m_lines->currentIndex();
    m_lines->setSQL(sql, params);
    try {
        m_lines->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    if (at >= 0 && at < m_lines->recordCount())
        cxGridView->selectRow(at);
}

bool PosLinesDialog::hasRows() const { return m_lines->recordCount() > 0; }

void PosLinesDialog::showQuantityPanel(const QString &qtyField)
{
    if (!hasRows())
        return;
    const Row &row = m_lines->current();
    panelName->setText(row.text(QStringLiteral("g_name")));
    panelQty->setText(row.text(qtyField));
    // The conversion cuts off decimals: a quantity of 2.5 is offered as 2, while the label above
    // shows the stored text.
    txsl->setText(QString::number(qint64(row.num(qtyField))));
    RzPanel_Sl->show();
    txsl->setFocus();
    txsl->selectAll();
}

void PosLinesDialog::confirmQuantityWith(const std::function<QString(Database &, qint64, double)> &set)
{
    QString refusal;
    try {
        // The function returns an empty string on success or the refusal to show, the convention
        // setGiftQty follows.
        refusal = set(MainDb(), m_lines->current().integer(QStringLiteral("id")), txsl->text().toDouble());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // The panel stays open with the typed value, so the operator can try again.
        return;
    }
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        txsl->setFocus();
        return;
    }
    reload();
    RzPanel_Sl->hide();
    cxGridView->setFocus();
}

void PosLinesDialog::deleteCurrentWith(const QString &question, const std::function<void(Database &, qint64)> &remove)
{
    if (!hasRows() || !Messages::ask(question))
        return;
    try {
        remove(MainDb(), m_lines->current().integer(QStringLiteral("id")));
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // The grid is reloaded even after a failed delete, so it shows what the database really holds.
    reload();
}

bool PosLinesDialog::closeWithLines(const QString &question, const std::function<bool()> &save,
                                    const std::function<void()> &discard)
{
    // While the quantity panel is open, a close request only closes the panel, and false keeps the
    // dialog open.
    if (!RzPanel_Sl->isHidden()) {
        RzPanel_Sl->hide();
        cxGridView->setFocus();
        return false;
    }
    if (hasRows()) {
        const Messages::Answer a = Messages::askYesNoCancel(question);
        if (a == Messages::Cancel)
            return false;
        if (a == Messages::Yes) {
            // A failed save keeps the dialog and its lines. A failed discard below is only
            // reported, and closing continues.
            if (!save())
                return false;
        } else {
            try {
                discard();
            } catch (const DatabaseError &e) {
                Messages::error(DatabaseErrorText(e));
            }
        }
    }
    // The query is closed only once closing is certain, so a cancelled close leaves the grid
    // filled.
    m_lines->close();
    return true;
}
