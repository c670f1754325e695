// The financial statements and finance charts without a window: the partner balances with
// one partner's account lines, the operating statement of a period beside all time with the
// lines behind each figure, the balance sheet at a date, the income and expense pies and the
// monthly profit and expense points. Statement and pie lines are the operator's scratch rows
// of jxc_tempspxf under the mark StatementMark: g_sn the line code (shown in its text order),
// ts_note the caption, ts_zje the first amount, ts_dj the second.
#pragma once
#include "database/Database.h"

#include <QString>
#include <functional>

namespace finance {

// a_mark of the statement lines: no cart, picker or print line carries it.
inline const QString StatementMark = QStringLiteral("cwbb");

// A period's bounds as compared with the stored dates: "yyyy-MM-dd" and the end of the last day.
struct Period {
    QString from, to;
};

// ---------------------------------------------------------------- partner balances

// Customers and suppliers with a balance, not disabled, whose code, name or pinyin code
// begins with the key (an empty key keeps all): dwsn, dwname, jm, ysje, yfje, dwlx
// ("客户" / "供货商"), ordered by dwlx and dwsn.
QString partnerTableSql(const QString &key, Params &params);

enum class DebtFilter { All, Owing, Settled }; // "所有单据", "仅欠款单据", "不欠款的单据"
// The account rows of one partner in the period whose handler still exists: rq, djh, zflx,
// yfje, sfje, wfje, a_name, u_name, dnote, newest first.
QString partnerDetailSql(const QString &dwlx, const QString &partnerSn, const Period &period, DebtFilter filter,
                         Params &params);

// ---------------------------------------------------------------- scratch lines

// Runs inside the transaction that wrote the lines, so that what it reads is this drawing's.
using ReadBack = std::function<void()>;
// The operator's lines: g_sn, ts_note, ts_dj, ts_zje in the order of g_sn.
QString statementLinesSql(const QString &operatorName, Params &params);
void clearStatementLines(Database &db, const QString &operatorName);

// "经营情况表": 100 "[收入类]" … 300 "[总利润]"; ts_zje all time, ts_dj the period.
void drawOperatingStatement(Database &db, const QString &operatorName, const Period &period,
                            const ReadBack &readBack);
// The lines behind a statement line (by its code and caption) in the period: rq, lx, je,
// gl_djh, u_name, dnote. "" for the total lines, and for a line without a source, whose
// detail stays as it was.
QString statementDetailSql(const QString &code, const QString &caption, const Period &period, Params &params);

// "资产负债表" at the bound (the end of the chosen day); ts_zje only.
void drawBalanceSheet(Database &db, const QString &operatorName, const QString &bound, const ReadBack &readBack);

// ---------------------------------------------------------------- charts

struct MonthRange {
    int fromYear = 0, fromMonth = 1, toYear = 0, toMonth = 12;
};
// The pies' bounds: the first day of the first month to the end of the last day of the last.
Period pieBounds(const MonthRange &r);
// The monthly charts' bounds: "yyyy-MM" of both months.
Period monthBounds(const MonthRange &r);

enum class PieKind { Income, Expense };
// Slices: "销售收入" (101) or "销售成本" (201), then one per kind with audited entries in the
// range (1021, 1022 … / 2021, 2022 …, in ascending kind name); labels without indentation.
void drawPie(Database &db, const QString &operatorName, PieKind kind, const Period &period,
             const ReadBack &readBack);

enum class MonthlyKind { Profit, Expenses };
// One point per month with rows: js_rq ("yyyy-MM"), xslr, ascending.
QString monthlyChartSql(MonthlyKind kind, const Period &months, Params &params);

} // namespace finance
