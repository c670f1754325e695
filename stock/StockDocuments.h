// Data functions the stock document windows share.
#pragma once
#include <QString>

class Database;
struct DocumentKind;

namespace stock {

// Moves a pending stock document to another date: the header gets the number, the date and
// the note (trimmed, mapped and cut to 200 characters), the lines get the number. A number
// another operator's lines hold meanwhile is replaced by a fresh one of the date. One
// transaction; returns the number the document has afterwards.
QString changePendingDate(Database &db, const DocumentKind &kind, const QString &loadedNo, const QString &number,
                          const QString &date, const QString &note);

} // namespace stock
