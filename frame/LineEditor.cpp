// The line editor family.
#include "frame/LineEditor.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/DocumentGrid.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds a modal dialog for one goods line and carries that line from loading to writing. The
// constructor lays out the widgets; edit() keeps the context and target, load() fills the fields
// from the database and hands the line's values to the member's loadLine, and exec() waits for the
// operator. btnOKClick then checks the numbers, asks confirmLine for the finished line, writes it
// and closes the dialog. The constructor calls none of the member's virtual methods, and all the
// others rely on the context that edit() sets first.
LineEditor::LineEditor(const QString &caption, QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(caption);
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    int row = 0;
    // Places the pairs of caption and value two to a grid row: the fourth pair has row = 3, so it
    // goes to grid row 3 / 2 = 1 and, as 3 % 2 = 1, to columns 2 and 3.
    auto info = [&](const QString &text, QLabel *&label) {
        label = new QLabel;
        auto *c = new QLabel(text);
        m_captions.insert(label, c);
        g->addWidget(c, row / 2, (row % 2) * 2);
        g->addWidget(label, row / 2, (row % 2) * 2 + 1);
        ++row;
    };
    info(QStringLiteral("商品编号："), gsn);
    info(QStringLiteral("商品名称："), gname);
    info(QStringLiteral("规格型号："), ggname);
    info(QStringLiteral("单        位："), dwname);
    info(QStringLiteral("颜        色："), colorname);
    info(QStringLiteral("生产厂商："), gsccs);
    info(QStringLiteral("备        注："), gbz);
    info(QStringLiteral("当前库存："), gkc);
    info(QStringLiteral("上次进价："), gscjj);
    lay->addLayout(g);
    fields = new QGridLayout;
    auto field = [&](int r, int c, const QString &text, QLineEdit *&edit) {
        edit = new QLineEdit;
        auto *label = new QLabel(text);
        m_captions.insert(edit, label);
        fields->addWidget(label, r, c * 2);
        fields->addWidget(edit, r, c * 2 + 1);
    };
    field(0, 0, QStringLiteral("数量："), tsl);
    field(0, 1, QStringLiteral("参考进价："), tgpjjj);
    field(1, 0, QStringLiteral("税率："), ttax);
    field(1, 1, QStringLiteral("含税单价："), ttaxdj);
    field(2, 0, QStringLiteral("打折率："), tdzl);
    // The hint fills columns 2 and 3 of row 2, where a second field would stand. It is not in
    // m_captions, so hiding tdzl leaves it shown until it is hidden itself.
    labDiscountHint = new QLabel(QStringLiteral("1为不打折,0.8为打8折"));
    fields->addWidget(labDiscountHint, 2, 2, 1, 2);
    field(3, 0, QStringLiteral("总计："), tzje);
    field(3, 1, QStringLiteral("备注："), tnote);
    tdzl->setMaxLength(6);
    tzje->setMaxLength(14);
    tnote->setMaxLength(64);
    lay->addLayout(fields);

    cxPage = new QTabWidget;
    historyGrid = new ListGrid(new SharedQuery(
        QStringLiteral("Q_JhLs"), [] { return &MainDb(); }, {}, this));
    // Adds up the rows shown, at most ten with the default loadHistory, so this is not the total
    // of all past lines.
    historyGrid->setFooter(QStringLiteral("sl"), [](const ListGrid &grid) {
        double sum = 0;
        for (const auto &r : grid.visibleRows())
            sum += r.num(QStringLiteral("sl"));
        return QString::number(sum, 'f', QtyDecimals);
    });
    quoteGrid = new ListGrid(new SharedQuery(
        QStringLiteral("Q_Zjbj"), [] { return &MainDb(); }, {}, this));
    quoteGrid->setColumns({{QStringLiteral("gb_bjrq"), QStringLiteral("报价日期")},
                           {QStringLiteral("gb_bj"), QStringLiteral("报价"), 2},
                           {QStringLiteral("g_jj"), QStringLiteral("预设进价"), 2},
                           {QStringLiteral("g_sj"), QStringLiteral("预设售价"), 2},
                           {QStringLiteral("u_name"), QStringLiteral("报价人")},
                           {QStringLiteral("gb_note"), QStringLiteral("备注")}});
    cxPage->addTab(historyGrid, QStringLiteral("该商品进货记录"));
    cxPage->addTab(quoteGrid, QStringLiteral("报价记录"));
    lay->addWidget(cxPage);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    lay->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    connect(historyGrid, &ListGrid::rowDoubleClicked, this, [this] {
        if (historyGrid->visibleRowCount())
            takeHistory(historyGrid->query()->current());
    });
    connect(quoteGrid, &ListGrid::rowDoubleClicked, this, [this] {
        if (quoteGrid->visibleRowCount())
            takeQuote(quoteGrid->query()->current());
    });
    // Set once, at construction: load() does not put it back, so when an editor is opened again
    // the quantity is up to loadLine.
    tsl->setText(QStringLiteral("1"));
    // tnote is left out because it holds free text, which the number check would refuse.
    numberFields = {tsl, tgpjjj, ttax, ttaxdj, tdzl, tzje};
}

void LineEditor::setFieldShown(QWidget *field, bool shown)
{
    field->setVisible(shown);
    // A widget that was never given a caption yields null here, and only the widget itself
    // changes.
    if (QLabel *caption = m_captions.value(field))
        caption->setVisible(shown);
}

// Empty or unreadable text gives 0, so a caller cannot tell a blank field from a typed zero.
double LineEditor::value(const QLineEdit *e) const { return e->text().trimmed().toDouble(); }

// The context is copied, but its kind is a pointer: it must be set, and must stay valid while the
// dialog is open.
bool LineEditor::edit(const DocumentContext &context, const LineTarget &target)
{
    m_context = context;
    m_target = target;
    load();
    return exec() == QDialog::Accepted;
}

void LineEditor::load()
{
    applyFontSize();
    auto &db = MainDb();
    const DocumentKind &k = *m_context.kind;
    LineWarehouseSn = m_context.warehouseSn;
    const QString code = m_target.goods;
    const auto row = db.one(QStringLiteral("select * from jxc_goods where g_sn = ?"), {code});
    // Replaced on every load, even by an empty row, so goods() never returns the row of the line
    // edited before. It is filled ahead of loadLine, which may need it to propose prices.
    m_goods = row ? *row : Row();
    gsn->setText(code);
    gname->setText(m_goods.text(QStringLiteral("g_name")));
    ggname->setText(m_goods.text(QStringLiteral("gg_name")));
    dwname->setText(m_goods.text(QStringLiteral("dw_name")));
    colorname->setText(m_goods.text(QStringLiteral("color_name")));
    gsccs->setText(m_goods.text(QStringLiteral("g_sccs")));
    gbz->setText(m_goods.text(QStringLiteral("g_bz")));
    gkc->setText(GetStockQty(db, LineWarehouseSn, code));
    gscjj->setText(CurrencySymbol + m_goods.text(QStringLiteral("g_scjj")) + QStringLiteral("元"));
    // Must come before loadHistory, which may switch to the quotes tab; set afterwards, it would
    // undo that choice.
    cxPage->setCurrentIndex(0);

    loadHistory();

    // The values of the line or row edited.
    DocumentLine v;
    QString note;
    // Turns false only when the stored row is found. A new line, or an id that matches no row,
    // reaches loadLine with default values, an empty note and fresh still true.
    bool fresh = true;
    if (m_target.where == LineDestination::Scratch) {
        if (const auto r = db.one(QStringLiteral("select * from jxc_tempspxf where id = ?"), {m_target.id})) {
            v = documents::readScratchRow(*r);
            note = r->text(QStringLiteral("ts_note"));
            fresh = false;
        }
    } else if (m_target.where == LineDestination::Line || m_target.where == LineDestination::PendingLine) {
        // The table name comes from the document kind and has to be joined into the text, since
        // SQL binds values but not names; the id is bound.
        if (const auto r = db.one(QStringLiteral("select * from ") + k.lineTable + QStringLiteral(" where id = ?"),
                                  {m_target.id})) {
            v = documents::readLine(k, *r);
            note = r->text(k.line("bz"));
            fresh = false;
        }
    }
    // Shown before loadLine runs, so a member can still replace the note there.
    tnote->setText(note);
    loadLine(v, note, fresh);
    tsl->setFocus();
    activateMember();
}

// Two kinds are at work: h, from historyKind(), supplies the tables and columns of the past lines,
// while k, the document's own kind, decides whether quotes are read. A member can thus show
// another kind's history without changing the quotes.
void LineEditor::loadHistory()
{
    // The last ten audited lines of the goods (of this partner with cs_employ on).
    const DocumentKind &k = *m_context.kind;
    const QString code = m_target.goods;
    const DocumentKind &h = historyKind();
    historyGrid->setColumns({{QStringLiteral("rq"), QStringLiteral("供货日期")},
                             {QStringLiteral("djh"), QStringLiteral("单据号")},
                             {QStringLiteral("dj"), QStringLiteral("采购单价"), 2},
                             {QStringLiteral("sl"), QStringLiteral("数量"), 2},
                             {QStringLiteral("zje"), QStringLiteral("总金额"), 2}});
    // The aliases rq, djh, dj, sl and zje give every kind's columns the same names, which the
    // grid's columns and the footer on sl depend on.
    QString history = QStringLiteral("select d.") + h.dateColumn + QStringLiteral(" as rq, s.") + h.lineNumber
                      + QStringLiteral(" as djh, s.") + h.line("dj") + QStringLiteral(" as dj, s.") + h.line("sl")
                      + QStringLiteral(" as sl, s.") + h.line("zje") + QStringLiteral(" as zje from ") + h.lineTable
                      + QStringLiteral(" s join ") + h.headerTable + QStringLiteral(" d on d.") + h.number
                      + QStringLiteral(" = s.") + h.lineNumber + QStringLiteral(" where s.g_sn = ? and d.") + h.status()
                      + QStringLiteral(" = 1");
    Params params{code};
    // The condition and its value are added together, so the values stay in the order of the
    // question marks: the goods code first, then the partner. A kind without a partner column is
    // never narrowed.
    if (IsTrue(ShowSupplierHistory) && !h.partnerColumn.isEmpty()) {
        history += QStringLiteral(" and d.") + h.partnerColumn + QStringLiteral(" = ?");
        params << m_context.partnerSn;
    }
    // Sorted by document number, not by date, with the id deciding within one document. The limit
    // counts lines: a document holding the goods three times takes three of the ten places.
    history += QStringLiteral(" order by s.") + h.lineNumber + QStringLiteral(" desc, s.id desc limit 10");
    historyGrid->query()->setSQL(history, params);
    historyGrid->query()->open();
    auto *quotes = quoteGrid->query();
    const bool supplier = k.partner == PartnerKind::Supplier;
    if (supplier) {
        quotes->setSQL(
            QStringLiteral(
                "select b.*, g.g_jj, g.g_sj, u.u_name from jxc_ghsbj b join jxc_goods g on g.g_sn = b.g_sn "
                "join jxc_user u on u.u_sn = b.u_sn where b.g_sn = ? and b.ghs_sn = ? order by b.id limit 10"),
            {code, m_context.partnerSn});
        quotes->open();
    } else {
        // Closed so that quotes read for an earlier line do not stay behind when this document has
        // no supplier.
        quotes->close();
    }
    // The supplier test comes first, so a query just closed is not asked for its count.
    const bool anyQuote = supplier && quotes->recordCount() > 0;
    cxPage->setTabVisible(1, anyQuote);
    if (anyQuote)
        cxPage->setCurrentIndex(1);
}

// The goods code comes from the target and the note straight from tnote; the confirmed line does
// not supply either of them.
void LineEditor::writeLine(Database &db, const QString &number, const DocumentLine &line)
{
    documents::saveEditedLine(db, *m_context.kind, m_target.where, m_target.id, number, m_target.goods, line,
                              tnote->text(), CurAdminName);
}

void LineEditor::setFieldCaption(QWidget *field, const QString &caption)
{
    if (QLabel *label = m_captions.value(field))
        label->setText(caption);
}

void LineEditor::btnOKClick()
{
    // Every number field, shown or not: a total worked out from fitting inputs may not fit.
    for (QLineEdit *e : numberFields)
        if (!TypedNumberFits(e->text())) {
            // Leaves before confirmLine, so nothing is written; the refused text is selected and
            // typing replaces it.
            Messages::info(NumberRefusedText());
            e->setFocus();
            e->selectAll();
            return;
        }
    const auto line = confirmLine();
    if (!line)
        return;
    auto &db = MainDb();
    // A new line asks ownNumber for its document number only after confirmLine has accepted, so a
    // refused line never gets that far. Other targets use the context's number as it is.
    QString number = m_context.number;
    if (m_target.where == LineDestination::NewLine)
        number = m_context.ownNumber(db, CurAdminName);
    writeLine(db, number, *line);
    // Scratch rows are not lines of the document, so they do not trigger the callback. For the
    // others it runs after the write, when the new values can be read back, and before the dialog
    // closes.
    if (m_target.where != LineDestination::NewScratch && m_target.where != LineDestination::Scratch
        && m_context.linesChanged)
        m_context.linesChanged();
    accept();
}
