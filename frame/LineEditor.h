// The line editor family: one goods line of a document keyed or changed, with the goods'
// details, its stock in the document's warehouse, its past purchases or sales and the
// partner's quotes, written where the target says (a picked row, a new or existing line of
// the document being keyed, a line of a pending document). A member states its fields'
// rules (how prices, tax, discount and total follow each other) and its checks.
#pragma once
#include "frame/DocumentContext.h"
#include "frame/MasterDialog.h"

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class ListGrid;

class LineEditor : public MasterDialog {
    Q_OBJECT
public:
    LineEditor(const QString &caption, QWidget *parent = nullptr);

    // Shows the editor modally for the line; true when it was written.
    bool edit(const DocumentContext &context, const LineTarget &target);
    const DocumentContext &context() const { return m_context; }
    const LineTarget &target() const { return m_target; }

    void btnOKClick();

    QLabel *gsn, *gname, *ggname, *dwname, *colorname, *gsccs, *gbz, *gkc, *gscjj;
    QLineEdit *tsl, *tgpjjj, *ttax, *ttaxdj, *tdzl, *tzje, *tnote;
    // The fields holding numbers, refused on confirmation when not finite or beyond the
    // columns; a member adds its own.
    QList<QLineEdit *> numberFields;
    QLabel *labDiscountHint; // "1为不打折,0.8为打8折"
    QTabWidget *cxPage;
    ListGrid *historyGrid, *quoteGrid;
    QString LineWarehouseSn;

    // Shows or hides a field with its caption; gives a field another caption.
    void setFieldShown(QWidget *field, bool shown);
    void setFieldCaption(QWidget *field, const QString &caption);
    double value(const QLineEdit *e) const;

protected:
    // The goods' row as read (for the price proposal).
    const Row &goods() const { return m_goods; }
    // Fills the fields for the line: `v` from the line or row edited, `fresh` for a new one.
    virtual void loadLine(const DocumentLine &v, const QString &note, bool fresh) = 0;
    // The line on confirmation; nullopt refuses (the member told the operator why).
    virtual std::optional<DocumentLine> confirmLine() = 0;
    // The kind whose audited lines are the goods' history (the receipt's for purchases).
    virtual const DocumentKind &historyKind() const { return *m_context.kind; }
    // Fills the history and the quotes of the goods (by default the last ten audited lines
    // of the history kind and the supplier's quotes).
    virtual void loadHistory();
    // Writes the confirmed line where the target says (a member whose lines carry more
    // than the shared amounts writes them itself).
    virtual void writeLine(Database &db, const QString &number, const DocumentLine &line);
    // A row of the history or the quotes taken by a double click.
    virtual void takeHistory(const Row &row) { Q_UNUSED(row); }
    virtual void takeQuote(const Row &row) { Q_UNUSED(row); }
    // The member's visibility rules after the values are shown.
    virtual void activateMember() {}

    QGridLayout *fields;

private:
    void load();
    DocumentContext m_context;
    LineTarget m_target;
    Row m_goods;
    QHash<QWidget *, QLabel *> m_captions;
};
