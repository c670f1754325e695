// The picker and line editor of documents that receive (or issue) goods against the
// outstanding lines of audited source documents: the picker lists those lines of the
// document's warehouse and partner, collects them with their quantities (one at a time
// through the editor, or many at once with their whole remaining quantity) and writes them
// as lines; "整单入库" takes every outstanding line of one source document at once. The
// editor shows one source line and takes the quantity and the delivery date. A member
// names its captions and columns; the rest is here.
#pragma once
#include "common/OutstandingLines.h"
#include "frame/GoodsPicker.h"
#include "frame/LineEditor.h"

class QDateEdit;

class OutstandingLineEditor : public LineEditor {
    Q_OBJECT
public:
    struct Captions {
        QString quantity; // "进货数量："
        QString done;     // "已入库数："
        QString number;   // "进货单号："
        QString keyed;    // "入库数量："
        QString over;     // "入库数量不能大于进货数量！"
    };
    OutstandingLineEditor(const QString &caption, const OutstandingSource &source, const Captions &captions,
                          QWidget *parent = nullptr);

    // The source line a new picked row is made for (before edit() with a NewScratch target).
    void setSourceLine(qint64 id2, const QString &sourceNo);

    QLineEdit *tjhsl, *trksl, *tgldjh;
    QDateEdit *tjhrq;

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    void loadHistory() override {}
    void writeLine(Database &db, const QString &number, const DocumentLine &line) override;

private:
    const OutstandingSource &m_source;
    Captions m_captions;
    qint64 m_id2 = 0;
    QString m_sourceNo;
    double m_quantity = 0, m_done = 0;
};

class OutstandingPicker : public GoodsPicker {
    Q_OBJECT
public:
    OutstandingPicker(const QString &caption, const OutstandingSource &source, QWidget *parent = nullptr);

    QPushButton *btnZdrk; // "整单入库": every outstanding line of the current row's document
    void btnZdrkClick();

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> pickedColumns() const override;
    QStringList pickedSums() const override { return {QStringLiteral("ts_sl")}; }
    QString pickedRowsSql() const override { return outstanding::pickedRowsSql(); }
    // Adds the row with its whole remaining quantity; a line already taken is skipped, told
    // once per add action (`asked`).
    void addAtOnce(const Row &line, QString &asked) override;
    bool mayPickOne(const Row &line) override;
    bool checkBulk(int count) override { return bulkAllowed(count, 1); }
    void copyPicked(Database &db, const QString &number) override;
    LineEditor *lineEditor() override;
    void activateMember() override;
    // The member's editor for one opening.
    virtual OutstandingLineEditor *makeEditor() = 0;

    const OutstandingSource &m_source;

private:
    bool taken(const Row &line);
    void setZdrk();
    qint64 m_id2 = 0;
    QString m_sourceNo;
};
