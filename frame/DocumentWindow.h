// The frame every document window shares: an entry tab with the header panel, the lines
// grid with its footers and the add/modify/delete/print buttons, a pending tab with the
// list of documents waiting for audit, their lines and audit one/all, and the question
// when the window closes with unsaved lines. A document kind is a description plus the
// overrides of its own rules.
#pragma once
#include "database/SharedQuery.h"
#include "frame/MasterDialog.h"

#include <QIdentityProxyModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QGridLayout;
class QHBoxLayout;

// What a document kind is made of: its tables, number, dates, state, rights, texts and templates.
struct DocumentKind {
    QString code;              // "cgjh": FormFlag, PayCallerCode and print kind
    QString caption;           // window caption, "采购进货"
    QString entryTab;          // "采购进货"
    QString pendingTab;        // "待审核采购单"
    QString headerTable;       // "jxc_jhd"
    QString lineTable;         // "jxc_jhsp"
    QString headerNumber;      // number column of the header, "j_sn"
    QString lineNumber;        // number column of the lines, "j_sn"
    QString prefix;            // "CJ"
    QString dateColumn;        // "j_jhrq"
    QString statusColumn;      // "j_status"
    QString supplierColumn;    // partner column shown over the pending lines, "ghs_name"
    QString rightGroup;        // "cggl"
    int entryRight = 0;        // adding lines and saving
    int auditRight = 0;        // audit one / all
    int deletePendingRight = 0;// deleting pending documents and their lines (0: no right needed)
    int addPendingLineRight = 0; // adding goods to a pending document (0: none needed)
    QStringList pendingNote;   // the explanation under the pending list
    QString pendingTemplate;   // "cgjhdsh.fr3"
    QString pendingDataset;    // "cgjhdsh"
    QString entryLinesQuery;   // shared query of the entry grid, "Q_Jhsp"
    QVector<QueryModel::Column> entryColumns;
    QVector<QueryModel::Column> pendingColumns;
    QVector<QueryModel::Column> pendingLineColumns;
    QStringList entrySums;      // fields summed in the entry grid's footer
    QStringList pendingSums;    // fields summed in the pending list's footer
    QStringList pendingLineSums;
    // Cells edited in place: field -> edit key handed to the kind ("jh_dj" -> "dj").
    QVector<QPair<QString, QString>> editable;
};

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
    void setColumns(const QVector<QueryModel::Column> &columns);
    void setColumnVisible(const QString &field, bool visible);
    void setEditable(const QVector<QPair<QString, QString>> &editable) { m_model->setEditable(editable); }
    void setSums(const QStringList &fields) { m_sums = fields; refreshFooter(); }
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

class DocumentWindow : public MasterDialog {
    Q_OBJECT
public:
    DocumentWindow(const DocumentKind &kind, QWidget *parent = nullptr);

    const DocumentKind &kind() const { return m_kind; }
    QTabWidget *tabs() const { return m_tabs; }

    // Entry tab.
    QLabel *jsn;                  // the proposed number
    QWidget *headerPanel;         // the kind lays out its header controls here
    QGridLayout *headerLayout;
    DocumentGrid *cxGridView;     // the lines being keyed
    QHBoxLayout *entryButtons;    // the kind adds its buttons
    QPushButton *btnOK;           // "保存(F5)"

    // Pending tab.
    QLineEdit *tGhsName;          // supplier filter
    QLineEdit *tchkKey;           // document key
    QComboBox *comSort;           // "顺序" / "倒序"
    DocumentGrid *cxGrid2View;    // pending documents
    QLabel *labPendingPartner;    // partner of the selected document
    DocumentGrid *cxGrid3View;    // its lines
    QPushButton *btnView, *btnDelDoc, *btnCheckAll, *btnChangeHeader, *btnPrintList, *btnPrintAll, *btnExport,
        *btnExit, *btnAddLine, *btnModiLine, *btnDelLine;

    bool isEntryTab() const;
    // The number of the selected pending document ("" when the list is empty).
    QString currentPendingNumber() const;

    // Audit flows of the pending tab (questions, then auditDocument per number).
    void auditCurrent();
    void auditAllListed();

public slots:
    // The whole initialisation of the window (showing it and after every save).
    void FormActivate() override = 0;

protected:
    // Saves the document being keyed; true when it was saved.
    virtual bool saveDocument() = 0;
    // Deletes the operator's unsaved lines (closing with No).
    virtual void discardLines() = 0;
    // Whether the entry grid holds lines.
    virtual bool hasUnsavedLines() const { return cxGridView->rowCount() > 0; }
    // One cell edit of the line with the id; page "entry" or "pending".
    virtual void cellEdited(const QString &page, qint64 lineId, const QString &key, const QString &text) = 0;
    // Runs the pending list query and then loadPendingLines().
    virtual void runPendingQuery() = 0;
    // Loads the lines of the selected pending document and sets the line buttons.
    virtual void loadPendingLines() = 0;
    // Audits one document in its own transaction; the message when it was refused or failed.
    virtual QString auditDocument(const QString &number) = 0;
    virtual void deletePendingDocument() = 0;
    virtual void addPendingLine() {}
    virtual void modifyPendingLine() {}
    virtual void deletePendingLineAction() {}
    virtual void changePendingHeader() {}
    virtual void viewPendingDocument() {}
    virtual void printPendingList() {}
    virtual void printAllPending() {}
    virtual void exportPendingList();

    void closeEvent(QCloseEvent *event) override;
    void setPendingButtons();

    Database &db() const;

    DocumentKind m_kind;
    QTabWidget *m_tabs;
    QWidget *m_entryTab;
    QWidget *m_pendingTab;
    // Set while the window closes after a Yes/No answer, so the question comes once.
    bool m_closing = false;
};
