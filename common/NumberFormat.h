// Display formats of amounts, totals and quantities for the configured decimals
// (AmountDecimals, QtyDecimals, TotalDecimals, CurrencySymbol), and the formatter that
// honours them. Rounding itself is R(x, n) of database/Rounding.h.
#pragma once
#include <QString>

// A format has up to two sections split by ";" (zero and positive; negative, with its
// own "-"). "0" is a digit always shown, "#" a digit shown when significant, "." the
// decimal point, "," in the integer part turns on grouping; other characters are
// copied. "#0.00;-#.00" shows 0.5 as "0.50" and -0.5 as "-.50"; "#;-#" shows 0 as "".
QString FormatNumber(double value, const QString &format);

// The families, for n = 0..8 decimals ("" outside that range).
QString MoneyFormat(int n);    // S ",0.00;-" S ",0.00", S = CurrencySymbol or "#"
QString TotalFormat(int n);    // "#,0.00;-#,0.00"
QString QtyFormat(int n);      // "#0.00;-#.00"; "#0;-#0" for 0 decimals
QString QtyShortFormat(int n); // as QtyFormat; "#;-#" for 0 decimals
// The fixed money display of the dialogs' amount boxes and of some price columns:
// "￥,0.00;￥-,0.00" (1234.5 as "￥1,234.50", -1234.5 as "￥-1,234.50").
QString BoxMoneyFormat();

// Formatting of one grid column: editor kind, display format, decimals and the format
// of its footer summary. Grids show it through ColumnFormatDelegate (frame/NumberEdit.h).
struct ColumnFormat {
    bool currencyEditor = false;
    QString displayFormat;
    int decimalPlaces = -1;
    QString footerFormat;
};

// The windows dress their columns when they activate, after the load. Nothing changes when
// the decimals tested lie outside 0..8.
void SetColumnMoneyFormat(ColumnFormat &column);
void SetColumnTotalFormat(ColumnFormat &column);
void SetColumnQtyFormat(ColumnFormat &column);
void SetColumnQtyFormat2(ColumnFormat &column);
void SetBandedMoneyFormat(ColumnFormat &column);
void SetBandedTotalFormat(ColumnFormat &column);
void SetBandedQtyFormat(ColumnFormat &column);
void SetBandedQtyFormat2(ColumnFormat &column);
