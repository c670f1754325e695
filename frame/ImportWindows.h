// The two forms of spreadsheet import window. The mapped import: "打开文件" reads a workbook,
// its captions are matched to the field dictionary and can be changed, "下一步" lists the rows
// with ticks, "导入" runs. The fixed-column import: instructions, then a result list of the
// rows with their flags and messages. An import adds its own panels, options and run.
#pragma once
#include "common/SheetImport.h"
#include "frame/DocumentContext.h"
#include "frame/MasterDialog.h"
#include "platform/Workbook.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class RowProgress;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

namespace ListKit {
// "软件提供的Excel模板": the template workbook 模板文件/<name> opened with the desktop's program.
QLabel *templateLink(const QString &templateFile, QWidget *parent);
// Asks for a workbook ("(*.xlsx)|*.xlsx|(*.xls)|*.xls"); "" when cancelled.
QString chooseWorkbook(QWidget *parent);
} // namespace ListKit

class MappedImportWindow : public MasterDialog {
    Q_OBJECT
public:
    // table: the dictionary's target table; noun: "商品" in "选择要导入的 商品资料（共n条记录）";
    // listQuery: the master list's shared query, read again after a run.
    MappedImportWindow(const QString &title, const QString &table, const QString &noun, const QString &templateFile,
                       const QString &listQuery, QWidget *parent = nullptr);

    using Staged = QVector<sheetimport::StagedRow>;
    const QVector<sheetimport::Mapping> &mapping() const { return m_mapping; }
    const QVector<sheetimport::StagedRow> &staged() const { return m_staged; }

public slots:
    void FormActivate() override;
    bool openFile(const QString &path); // "打开文件" with the chosen file
    void btnOpenClick();
    void btnNext3Click(); // to the rows, staging them
    void chkAllClick();
    void btnImportClick();
    // Changes the field of a mapping row (the drop-down); "" unticks it.
    void setMappedField(int row, const QString &fieldId);

public:
    QStackedWidget *pages;
    QLabel *lMapping, *lRows;
    QTableWidget *mapGrid, *rowGrid;
    QPushButton *btnNext3, *btnImport;
    QCheckBox *chkAll;
    QProgressBar *progress; // the rows of a run, shown while it runs

protected:
    // What the data function of a run reports its rows to (nothing outside a run).
    sheetimport::Progress rowsDone() const;
    // The mapping and row pages' places for the import's own options.
    QVBoxLayout *mappingOptions() const { return m_mappingOptions; }
    QVBoxLayout *rowOptions() const { return m_rowOptions; }
    int mappingPage() const { return m_mappingPage; }
    // The caption of the rows step's label column (default: the noun + "编号").
    void setRowCaption(const QString &caption);
    // Pages before the mapping step (instructions, category) are inserted before it.
    void insertLeadingPage(QWidget *page);
    // The import's own parts: its rows offered, its run (the staged rows get their statuses).
    virtual QVector<sheetimport::StagedRow> stageRows(const workbook::Sheet &sheet, const sheetimport::Columns &columns,
                                                      bool allTicked) = 0;
    struct Outcome {
        QString refusal;
        int total = 0, imported = 0, failed = 0, cancelled = 0;
    };
    virtual Outcome runImport(const workbook::Sheet &sheet, const sheetimport::Columns &columns,
                              QVector<sheetimport::StagedRow> &staged) = 0;
    void showMappingPage();
    // Forgets the file and the mapping (the operator's mapping rows emptied): a file must be
    // opened again.
    void resetMapping();
    void done(int r) override;

private:
    void fillMapping();
    void fillRows();
    std::optional<workbook::Sheet> readSheet();

    QString m_table, m_noun, m_listQuery;
    QString m_file;
    RowProgress *m_run = nullptr;
    QVector<sheetimport::Mapping> m_mapping;
    QVector<sheetimport::StagedRow> m_staged;
    QVBoxLayout *m_mappingOptions, *m_rowOptions;
    int m_mappingPage = 0;
    bool m_filling = false;
};

class FixedImportWindow : public MasterDialog {
    Q_OBJECT
public:
    // columns: the captions of the result list after the flag; mainText: the second panel's
    // button ("打开并导入(F5)" or "导入(F5)"); withOpen: a separate "打开文件(F2)".
    FixedImportWindow(const QString &title, const QString &instructions, const QString &templateFile,
                      const QStringList &columns, const QString &mainText, bool withOpen, QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnNext3Click(); // "下一步(&N)"
    void btnPrev4Click(); // "上一步(&P)"

public:
    QStackedWidget *pages;
    QTableWidget *grid;
    QPushButton *btnNext3, *btnMain, *btnOpen = nullptr;
    QProgressBar *progress; // the rows of a run, shown while it runs

protected:
    // Runs a long step with the bar showing its rows; rowsDone() reports to it meanwhile.
    void withProgress(const std::function<void()> &run);
    sheetimport::Progress rowsDone() const;
    // The second panel's place above the result list (the price choice).
    QVBoxLayout *resultOptions() const { return m_resultOptions; }
    // The first panel's place below the instructions.
    QVBoxLayout *instructionOptions() const { return m_instructionOptions; }
    // F5 runs the second panel's button from the first panel too.
    bool mainKeyOnBothPages = false;
    virtual void btnMainClick() = 0;
    virtual void btnOpenClick() {}
    // Shows the result rows: the flag (with its picture), then one text per column.
    void showRows(const QVector<QStringList> &rows);
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_resultOptions, *m_instructionOptions;
    RowProgress *m_run = nullptr;
};

// A fixed-column import into the document being keyed: "打开文件(F2)" reads the workbook and
// judges its rows into the operator's scratch rows, "下一步(&N)" previews them, "导入(F5)"
// writes the passed ones under the document's number and reports the counts. A member
// gives its judging, its preview rows and its writing.
class DocumentSheetImport : public FixedImportWindow {
    Q_OBJECT
public:
    DocumentSheetImport(const QString &title, const QString &instructions, const QString &templateFile,
                        const QStringList &columns, QWidget *parent = nullptr);

    // Shows the dialog for the document being keyed; the context is told of a new number.
    void run(const DocumentContext &context);
    // Reads the workbook into the judged rows (tests give the path).
    void openFile(const QString &path);
    void FormActivate() override;

protected:
    struct Judged {
        int rows = 0;    // data rows read
        int refused = 0; // rows with status "2"
    };
    struct Written {
        QString number; // the document's number afterwards
        int imported = 0;
    };
    const DocumentContext &context() const { return m_context; }
    // Replaces the operator's scratch rows with the judged rows of the sheet (one transaction).
    virtual Judged judge(const workbook::Sheet &sheet) = 0;
    // The scratch rows as the result list shows them: the status, then one text per column.
    // By default the judged rows: code, name, unit, size, price (when pricesShown), discount,
    // quantity and verdict.
    virtual QVector<QStringList> preview();
    bool pricesShown = false;
    // Writes the passed rows (one transaction).
    virtual Written write() = 0;
    void btnOpenClick() override;
    void btnMainClick() override;

private:
    DocumentContext m_context;
    Judged m_read;
};
