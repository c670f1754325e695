// The lines grid of a document with its footer of row count and sums: the cells the kind
// allows are edited in place, each edit named by its line's id.
#pragma once
#include "database/SharedQuery.h"

#include <QIdentityProxyModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

class QLabel;

// Whether a typed number can be kept: "inf", "nan" and values beyond the numeric columns
// are refused by every cell and field where amounts, prices and quantities are typed.
bool TypedNumberFits(const QString &text);
// The message of such a refusal.
QString NumberRefusedText();

// Lays out a grid of rows with its footer line beneath (no margins) and gives the view
// the frame's row height; returns the footer.
QLabel *StackGridWithFooter(QWidget *owner, QTableView *view);

// The grid model of a document's lines: the shared query's model, with the cells the kind
// allows editable. An edit names its line by the line's id and is handed on only after
// the editor has closed: leaving a cell by a click on another row or by an arrow key
// moves the grid's current row first, so the row is no way to find the edited line.
class EditableLinesModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit EditableLinesModel(QueryModel *source, QObject *parent = nullptr);
    void setEditable(const QVector<QPair<QString, QString>> &editable) { m_editable = editable; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QString editKey(int column) const;

signals:
    // Emitted from the event loop once the editor is closed.
    void lineEdited(qint64 lineId, const QString &key, const QString &text);

private:
    QVector<QPair<QString, QString>> m_editable;
    bool m_readOnly = false;
};

// A lines grid with a footer of row count and sums.
class DocumentGrid : public QWidget {
    Q_OBJECT
public:
    DocumentGrid(SharedQuery *query, QWidget *parent = nullptr);
    // A grid over a query of its own (on the main database), named for messages only.
    explicit DocumentGrid(const QString &name, QWidget *parent = nullptr);
    void setColumns(const QVector<QueryModel::Column> &columns);
    void setColumnVisible(const QString &field, bool visible);
    void setEditable(const QVector<QPair<QString, QString>> &editable) { m_model->setEditable(editable); }
    void setSums(const QStringList &fields)
    {
        m_sums = fields;
        refreshFooter();
    }
    void refreshFooter();
    QString footerText() const;
    double sum(const QString &field) const;

    SharedQuery *query() const { return m_query; }
    QTableView *view() const { return m_view; }
    EditableLinesModel *model() const { return m_model; }
    // Puts the cursor (and the query's current row) on the row whose field has the value.
    bool locate(const QString &field, const QVariant &value);
    void selectRow(int row);
    int rowCount() const { return m_query->isOpen() ? m_query->recordCount() : 0; }
    // Writes the rows with the visible columns as an .xlsx workbook.
    bool exportXlsx(const QString &path) const;

    // Reopens the query and keeps the operator on the line they were on (by its id).
    void reload();

signals:
    void lineEdited(qint64 lineId, const QString &key, const QString &text);
    void rowDoubleClicked();
    void currentRowChanged(int row);

private:
    SharedQuery *m_query;
    EditableLinesModel *m_model;
    QTableView *m_view;
    QLabel *m_footer;
    QStringList m_sums;
};

// Asks for an .xlsx file and writes the grid's visible columns to it (nothing when it has no row).
void ExportGridAsked(DocumentGrid *grid, QWidget *parent);
