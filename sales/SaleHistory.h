// What the sale and return line editors show of a goods' past: the audited sale lines of the
// customer (of every customer unless cs_activate says so) and the customer's quotes.
#pragma once
#include <QString>

class LineEditor;

namespace sales {

// Fills the editor's history and quote grids for the goods and the customer (as the return's
// editor lists them when `forReturn`); true when the customer has quotes for it (the quote tab
// is shown only then).
bool loadSaleHistory(LineEditor &editor, const QString &goods, const QString &customer, bool forReturn = false);

} // namespace sales
