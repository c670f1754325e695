// Table and column names that are put into SQL text.
#pragma once
#include <QString>

// A table or column name for SQL text: letters, digits and "_" only, else throws.
// Names come from our constants; this keeps a slip from becoming SQL.
QString SqlName(const QString &name);
