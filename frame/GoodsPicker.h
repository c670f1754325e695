// The goods picker family: the operator finds goods in a list or by category, picks them
// one by one through the line editor or many at once, adjusts the picked rows (the
// operator's scratch rows) and confirms, which makes every picked row a line of the
// document named by the context. A member of the family is a kind's picker: it states its
// goods list, its own options and the rules of a picked row; the rest is here.
#pragma once
#include "frame/DocumentContext.h"
#include "frame/MasterDialog.h"
#include "database/SharedQuery.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class DocumentGrid;
class GoodsList;
class LineEditor;

class GoodsPicker : public MasterDialog {
    Q_OBJECT
public:
    GoodsPicker(const QString &caption, QWidget *parent = nullptr);

    // Shows the picker modally for the document; true when rows were confirmed.
    bool pick(const DocumentContext &context);
    const DocumentContext &context() const { return m_context; }

    void FormActivate() override;
    void cxPageChange(); // rebuilds the goods list
    void hcjSx();        // applies the search text
    void btnSeleClick(); // adds the selection
    void AutoSelect();   // adds the current goods at once
    void btnModiClick();
    void btnDelClick();
    void btnDelAllClick();
    virtual void btnOKClick();

    QLabel *Label5;
    QLineEdit *tkey;
    QHBoxLayout *options; // the member's own options beside the search box
    QTabWidget *cxTabs;
    GoodsList *goodsList; // "商品清单"
    QTreeWidget *DBTreeView;
    GoodsList *goodsList2; // "商品列表", one category
    QPushButton *btnSele, *btnModi, *btnDel, *btnOK, *btnCancel;
    DocumentGrid *cxGrid1View; // the picked rows

    GoodsList *activeList() const;

protected:
    // The member's goods list statement with its order; category: limited to that category.
    virtual QString goodsListSql(Params &params, const QString *category) = 0;
    // Columns of both goods lists and of the picked rows, and the picked rows' editable cells.
    virtual QVector<QueryModel::Column> goodsColumns() const = 0;
    virtual QVector<QueryModel::Column> pickedColumns() const = 0;
    virtual QVector<QPair<QString, QString>> pickedEditable() const { return {}; }
    virtual QStringList pickedSums() const;
    // Adds one goods at once with the member's default (bulk add, immediate add); `asked`
    // carries the answer of a question asked once per add action.
    virtual void addAtOnce(const Row &goods, QString &asked) = 0;
    // Checks before one goods goes to the line editor; false stops.
    virtual bool mayPickOne(const Row &goods)
    {
        Q_UNUSED(goods);
        return true;
    }
    // Checks before goods are added at once (count of them); false refuses with its message.
    virtual bool checkBulk(int count)
    {
        Q_UNUSED(count);
        return true;
    }
    // One typed cell of a picked row.
    virtual void editPickedCell(qint64 rowId, const QString &key, const QString &text)
    {
        Q_UNUSED(rowId);
        Q_UNUSED(key);
        Q_UNUSED(text);
    }
    // The line a picked row becomes on confirmation.
    virtual DocumentLine lineOf(const DocumentLine &row) const { return row; }
    // Copies the operator's picked rows to lines of the number and empties them (a member
    // whose lines carry more than the shared amounts copies them itself).
    virtual void copyPicked(Database &db, const QString &number);
    // The picked rows the grid shows (bound values: operator, mark, mark).
    virtual QString pickedRowsSql() const { return documents::scratchRowsSql(); }
    // The question when the picker closes with picked rows not confirmed.
    virtual QString closeQuestion() const { return QStringLiteral("当前单据还未保存，是否保存？"); }
    // The member's line editor.
    virtual LineEditor *lineEditor() = 0;
    // The member's activation after the shared one (options, visibility).
    virtual void activateMember() {}
    // Whether Enter in the search box moves to the list (and Enter in the list takes the row).
    virtual bool enterMovesToList() const { return true; }
    // The column a goods list field sorts on in the member's statement ("g." + field).
    virtual QString sortColumn(const QString &field) const { return QStringLiteral("g.") + field; }

    // The goods' own columns every list and picked-row grid starts with: code, name, unit,
    // size, colour.
    static QVector<QueryModel::Column> goodsIdentityColumns();
    // The shared limits of adding many goods at once: at most 300 rows, a default quantity above 0.
    static bool bulkAllowed(int count, double defaultQuantity);
    void openSelection();
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    DocumentContext m_context;

private:
    void fillTree();
    bool m_confirmed = false;
    bool m_enterFromSearch = false; // SearchEnterMark
    QWidget *m_right = nullptr;
};
