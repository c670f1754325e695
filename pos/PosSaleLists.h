// The two-grid windows of the till that list sales of a period above and the lines of the
// chosen one below ("单据 … 的详细信息"): taking back a held sale and reprinting a receipt.
#pragma once
#include "frame/MasterDialog.h"
#include "pos/PosSale.h"

#include <functional>

class DateRangeBar;
class ListGrid;
class QDateEdit;
class QLabel;
class SharedQuery;

class PosSaleLists : public MasterDialog {
    Q_OBJECT
public:
    PosSaleLists(const QString &listName, const QString &linesName, QWidget *parent);
    QString currentNo() const;

public slots:
    void FormActivate() override;

public:
    DateRangeBar *dateRange; // its pickers are tdate1 and tdate2
    QDateEdit *tdate1, *tdate2;
    QLabel *detailCaption;
    ListGrid *cxGrid1, *cxGrid2;

protected:
    // The list of the period and the lines of one number.
    virtual pos::Statement listStatement() const = 0;
    virtual pos::Statement linesStatement(const QString &no) const = 0;
    void search();
    void showLines();
    QString fromText() const;
    QString toText() const;
    SharedQuery *m_list, *m_lines;
};
