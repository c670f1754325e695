// The picker and line editor of outstanding source lines.
#include "frame/OutstandingPicker.h"

#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Rounding.h"
#include "frame/DocumentGrid.h"
#include "frame/GoodsList.h"
#include "platform/Messages.h"

#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

QString todayText() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

QString qty(double x) { return QString::number(R(x, QtyDecimals), 'f', QtyDecimals); }

const QString Repeated = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

} // namespace

// ---------------------------------------------------------------------------------------
// Editor

OutstandingLineEditor::OutstandingLineEditor(const QString &caption, const OutstandingSource &source,
                                             const Captions &captions, QWidget *parent)
    : LineEditor(caption, parent), m_source(source), m_captions(captions)
{
    // confirmLine takes over nothing but the quantity, so these fields of the base editor are
    // hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{tgpjjj, ttax, ttaxdj, tdzl, tzje, tnote, gscjj})
        setFieldShown(w, false);
    labDiscountHint->hide();
    cxPage->hide();
    // Each field takes two grid columns, its label and its control: field column 1 puts them in
    // grid columns 2 and 3.
    auto field = [this](int row, int col, const QString &text, QWidget *w) {
        fields->addWidget(new QLabel(text), row, col * 2);
        fields->addWidget(w, row, col * 2 + 1);
    };
    tjhsl = new QLineEdit;
    trksl = new QLineEdit;
    tgldjh = new QLineEdit;
    for (QLineEdit *e : {tjhsl, trksl, tgldjh})
        e->setReadOnly(true);
    tjhrq = new QDateEdit;
    tjhrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tjhrq->setCalendarPopup(true);
    field(4, 0, captions.quantity, tjhsl);
    field(4, 1, captions.done, trksl);
    field(5, 0, captions.number, tgldjh);
    field(5, 1, QStringLiteral("交货日期："), tjhrq);
    setFieldCaption(tsl, captions.keyed);
    // The quantity takes no minus sign and at most 9 characters.
    tsl->setMaxLength(9);
    // The lower bound of 0 refuses a minus sign but lets 0 itself through; confirmLine turns that
    // down.
    tsl->setValidator(new QDoubleValidator(0, 999999999, 8, tsl));
    numberFields = {tsl};
}

// Names the source line of a row not stored yet. For a stored row loadLine replaces both values
// with the row's own.
void OutstandingLineEditor::setSourceLine(qint64 id2, const QString &sourceNo)
{
    m_id2 = id2;
    m_sourceNo = sourceNo;
}

// Finds the source line first, from the stored row when the target is one and otherwise from
// setSourceLine, then loads its quantities for confirmLine to check against. The arguments are not
// used; everything comes from the target and the database.
void OutstandingLineEditor::loadLine(const DocumentLine &, const QString &, bool)
{
    auto &db = MainDb();
    double keyed = 0;
    QString date = todayText();
    // Stays true for a new row, and also when the stored row is not found; the remaining quantity
    // is then proposed.
    bool fresh = true;
    const LineTarget &t = target();
    if (t.where == LineDestination::Scratch) {
        if (const auto r = db.one(QStringLiteral("select * from jxc_tempspxf where id = ?"), {t.id})) {
            // In the picked rows ghs_sn holds the id of the source line and t_zp the number of its
            // document.
            m_id2 = r->text("ghs_sn").toLongLong();
            m_sourceNo = r->text("t_zp");
            keyed = r->num("ts_sl");
            date = r->text("t_jhrq");
            fresh = false;
        }
    } else if (t.where == LineDestination::Line || t.where == LineDestination::PendingLine) {
        // Table names cannot be bound as parameters, so the name comes from the source's
        // definition and only the id is bound.
        const DocumentKind &k = *m_source.target;
        if (const auto r =
                db.one(QStringLiteral("select * from ") + k.lineTable + QStringLiteral(" where id = ?"), {t.id})) {
            m_id2 = r->integer("id2");
            m_sourceNo = r->text(m_source.targetSource);
            keyed = r->num(m_source.targetQuantity);
            date = r->text("t_jhrq");
            fresh = false;
        }
    }
    // A line not found (its goods disabled since, or gone) shows nothing, and every
    // quantity is then refused as too large.
    const auto line = outstanding::sourceLine(db, m_source, m_id2, m_sourceNo);
    m_quantity = line ? line->num(m_source.quantity) : 0;
    m_done = line ? line->num(m_source.done) : 0;
    if (!line)
        for (QLabel *l : {gname, ggname, dwname, colorname, gsccs, gbz})
            l->clear();
    tjhsl->setText(qty(m_quantity));
    trksl->setText(qty(m_done));
    tgldjh->setText(line ? line->text(m_source.number) : QString());
    // A new row proposes what is still outstanding: 10 ordered and 4 done give 6. A stored row
    // keeps the quantity it was saved with.
    if (fresh)
        keyed = line ? m_quantity - m_done : 0;
    tsl->setText(qty(keyed));
    // The first ten characters drop a time of day, so "2024-03-05 10:20:00" reads as 2024-03-05.
    // An empty or unreadable date becomes today.
    const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    tjhrq->setDate(d.isValid() ? d : QDate::currentDate());
    tsl->selectAll();
}

// Checks against the quantities read by loadLine, not against the database again, so loadLine must
// have run. The result carries only the quantity; writeLine takes the date from its own control.
std::optional<DocumentLine> OutstandingLineEditor::confirmLine()
{
    const double keyed = value(tsl);
    if (outstanding::exceedsSource(m_quantity, m_done, keyed, QtyDecimals)) {
        Messages::info(m_captions.over);
        return std::nullopt;
    }
    // Tested after rounding: with two decimals, 0.004 counts as 0 and is refused.
    if (R(keyed, QtyDecimals) == 0) {
        Messages::info(QStringLiteral("数量不能为0！"));
        return std::nullopt;
    }
    DocumentLine v;
    v.sl = R(keyed, QtyDecimals);
    return v;
}

// The target decides what is written: a new picked row, a changed picked row or a changed document
// line. The document number is not needed, as rows are addressed by their id.
void OutstandingLineEditor::writeLine(Database &db, const QString &, const DocumentLine &line)
{
    const QString date = tjhrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    const LineTarget &t = target();
    switch (t.where) {
    case LineDestination::NewScratch:
        // Only a new row records its goods and its source line; the changes below leave those as
        // they are.
        outstanding::pick(db, t.goods, line.sl, m_id2, tgldjh->text(), date, CurAdminName);
        break;
    case LineDestination::Scratch:
        outstanding::changePicked(db, t.id, line.sl, date);
        break;
    case LineDestination::Line:
        outstanding::changeLine(db, m_source, t.id, line.sl, date);
        break;
    case LineDestination::PendingLine:
        // The edited pending line passes to the editing operator.
        outstanding::changeLine(db, m_source, t.id, line.sl, date, &CurAdminName);
        break;
    // New document lines come from the picked rows through copyPicked, so nothing is written here.
    case LineDestination::NewLine:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Picker

OutstandingPicker::OutstandingPicker(const QString &caption, const OutstandingSource &source, QWidget *parent)
    : GoodsPicker(caption, parent), m_source(source)
{
    btnZdrk = makeButton(QStringLiteral("整单入库"), [this] { btnZdrkClick(); });
    options->addWidget(btnZdrk);
    // Several rows can be marked at once, for adding in bulk through addAtOnce.
    for (GoodsList *l : {goodsList, goodsList2})
        l->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    goodsList->setFooterPrefix(QStringLiteral("合计："));
    // Whether the whole-document button shows depends on the picked rows, so it is decided again
    // whenever their list is reset.
    connect(cxGrid1View->query(), &SharedQuery::reset, this, [this] { setZdrk(); });
}

QString OutstandingPicker::goodsListSql(Params &params, const QString *category)
{
    return outstanding::listSql(m_source, m_context.warehouseSn, m_context.partnerSn, category, QtyDecimals, params);
}

QVector<QueryModel::Column> OutstandingPicker::pickedColumns() const
{
    auto c = goodsIdentityColumns();
    c << QueryModel::Column{QStringLiteral("ts_sl"), QStringLiteral("数量"), QtyDecimals};
    return c;
}

void OutstandingPicker::activateMember() { setZdrk(); }

// Looks for the source line, known by its id2 and document number, under this document's number
// and the current operator.
bool OutstandingPicker::taken(const Row &line)
{
    return outstanding::alreadyTaken(MainDb(), m_source, line.integer("id2"), line.text(m_source.number),
                                     m_context.number, CurAdminName);
}

// `asked` is shared by the rows of one add action. With five rows marked and two of them already
// taken, three are picked and the message appears once, because the first repeat fills `asked`.
void OutstandingPicker::addAtOnce(const Row &line, QString &asked)
{
    if (taken(line)) {
        if (asked.isEmpty())
            Messages::info(Repeated);
        asked = QStringLiteral("1");
        return;
    }
    // No editor opens on this path, so the date is today's; it can be changed later by editing the
    // picked row.
    outstanding::pick(MainDb(), line.text("g_sn"), R(line.num("dsl"), QtyDecimals), line.integer("id2"),
                      line.text(m_source.number), todayText(), CurAdminName);
}

// Besides checking, this remembers the source line that lineEditor() hands to the editor, so it
// must succeed before the editor is made. A refused row leaves the earlier one remembered.
bool OutstandingPicker::mayPickOne(const Row &line)
{
    if (taken(line)) {
        Messages::info(Repeated);
        return false;
    }
    m_id2 = line.integer("id2");
    m_sourceNo = line.text(m_source.number);
    return true;
}

LineEditor *OutstandingPicker::lineEditor()
{
    // The source line must be set before the editor loads, since a new row has no stored record to
    // read it from.
    OutstandingLineEditor *e = makeEditor();
    e->setSourceLine(m_id2, m_sourceNo);
    return e;
}

void OutstandingPicker::copyPicked(Database &db, const QString &number)
{
    outstanding::writePicked(db, m_source, number, CurAdminName);
}

void OutstandingPicker::setZdrk()
{
    // Only for the document being keyed while it has no line and nothing is picked.
    auto *picked = cxGrid1View->query();
    // A list not opened yet counts as empty, as activateMember may run before it is read.
    const bool nothingPicked = !picked->isOpen() || picked->isEmpty();
    const DocumentKind *k = m_source.target;
    // Looks for one line of this document keyed by this operator in this session; one is enough to
    // hide the button. The session mark is bound twice, first in place of a missing a_mark and
    // then for the comparison, so a line without a mark counts as this session's. A pending
    // document, or a source without a target, never offers the button.
    const bool noLine =
        !m_context.pending && k
        && !MainDb().one(QStringLiteral("select id from ") + k->lineTable + QStringLiteral(" where ") + k->lineNumber
                             + QStringLiteral(" = ? and a_name = ? and coalesce(a_mark, ?) = ? limit 1"),
                         {m_context.number, CurAdminName, SessionMark(), SessionMark()});
    btnZdrk->setVisible(noLine && nothingPicked);
}

void OutstandingPicker::btnZdrkClick()
{
    // isHidden() is true only after an explicit hide, so unlike isVisible() it also gives the
    // right answer while the window itself is not on screen.
    if (btnZdrk->isHidden())
        return;
    // The current row only names the source document; its other outstanding lines are taken too,
    // marked or not. Without a row this stops before a document number is asked for.
    const auto line = activeList()->current();
    if (!line)
        return;
    auto &db = MainDb();
    const QString number = m_context.ownNumber(db, CurAdminName);
    outstanding::takeWholeDocument(db, m_source, line->text(m_source.number), number, todayText(), CurAdminName,
                                   QtyDecimals);
    // The document is told of its new lines before the picker closes; the callback is optional.
    if (m_context.linesChanged)
        m_context.linesChanged();
    accept();
}
