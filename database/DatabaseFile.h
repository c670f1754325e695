// Whether a file is a database of ours, found out without changing a byte of it: the
// check that comes before a file is opened as the main database, restored, or set up.
#pragma once
#include <QString>

enum class DatabaseFileState {
    Ours, // a database of this system, of this or an older version
    Missing,
    Unreadable, // cannot be opened for reading (rights, a lock held by another program)
    Empty,      // a file of no bytes
    NotSqlite,  // something else than a database, or a damaged one
    Foreign,    // a database of another program
};

struct DatabaseFileCheck {
    DatabaseFileState state;
    QString reason; // what is wrong, in Chinese; empty for a database of ours
    bool ours() const { return state == DatabaseFileState::Ours; }
};

// Reads the file only (no journal mode switch, no table made): a file that is not ours
// stays as it was.
DatabaseFileCheck CheckDatabaseFile(const QString &path);
