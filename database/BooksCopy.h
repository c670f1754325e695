// Making a server database of the books and moving a shop's database file into it: what is
// there already, the values a server would refuse, and the copy itself.
#pragma once
#include "database/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Whether the books are a file of this PC, which is copied, restored and set aside as a file;
// false for a server's database, which its administrator dumps and restores.
bool BooksInAFile(const Database &db);

// What database/PostgresSetup.sql makes (citext, the yes/no domain, R() and the functions and
// the byte order "binary" the statements share with SQLite), made where it is missing; nothing on
// SQLite. Outside any transaction: the script is one of its own, and may run again.
void ApplyServerSetup(Database &db);

// Why a server database cannot hold the books as they sort and compare, in Chinese; "" when it
// can (and always on SQLite): its collation must be C, so that codes order as on the file, and
// its character type a UTF-8 one, so that case folding and the search indexes know Chinese.
QString ServerSortingFault(Database &db);

// What a database holds before it is made or filled.
struct BooksTarget {
    enum State {
        Empty,   // no table at all
        Ours,    // holds tables of the books
        Foreign, // holds tables, none of them ours
    } state = Empty;
    QStringList tables; // the tables found (of ours, or else all of them)
};
BooksTarget InspectBooksTarget(Database &db);

// A value of a database file that the server would refuse or change: SQLite keeps whatever it
// is given (a text or '' in a number column, a fraction in a whole-number column, a text longer
// than its column, bytes that are no UTF-8).
struct ValueFault {
    QString table;
    qint64 id = 0; // 0: the table or column itself
    QString column;
    QString reason;
    QString text() const; // "表 jxc_goods，id 12，字段 g_sj：……"
};

// Reads every value of every table of the books in the file; finds at most `limit` faults. A
// file not at the current upgrade mark gives one fault saying so.
QVector<ValueFault> CheckValuesToCopy(Database &file, int limit = 1000);

// One table as copied: its rows in the file and in the new database.
struct CopiedTable {
    QString table;
    qint64 fileRows = 0;
    qint64 copiedRows = 0;
};

// Copies every table of the books from the file into `to`, in one transaction: the tables made
// as create-all makes them, every row with its id, each identity set past both the largest id and
// the file's remembered last id. Row counts are compared before the commit; a difference, like
// any error, rolls everything back and throws. `to` must hold no table of the books.
QVector<CopiedTable> CopyBooks(Database &file, Database &to);
