// Backups of the open database made by the main window (timer and exit) and the
// pruning of old backup files, also used by the backup windows.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

class Database;
class TF_DataModule;

// Whether the open books are a server's database, where nothing is copied as a file: the
// backups, restores, account-set copies and the settlement's copy say so instead.
bool BooksOnServer(Database &db);
// What the shop does instead on a server, in Chinese, naming the database.
QString ServerCopyText(Database &db);

// <account set><yy_MM_dd_hh_mm_ss>.DAT, e.g. "Storlane25_03_07_14_05_09.DAT".
QString BackupFileName(const QString &accountSet, const QDateTime &moment);
// Whether fileName is a backup file of that account set (the name pattern above).
bool IsBackupFileOf(const QString &fileName, const QString &accountSet);

// A consistent copy of the open database into target through SQLite's online backup,
// written beside target first as target + ".part" (owner-only from its first byte,
// removed when the copy fails) and then put in its place (an older file of that name is
// replaced). The copy keeps a rollback journal, not the write-ahead log of the open
// database, so that opening it leaves no files beside it. The folder is not created.
// False when the copy failed.
bool CopyDatabaseTo(Database &db, const QString &target);
// Removes, in folder, the ".part" copies (and their journals) of backups of accountSet
// that an interrupted backup left behind: those last written ten minutes or more before
// now. Returns the count.
int RemoveBackupLeftovers(const QString &folder, const QString &accountSet, const QDateTime &now);

// The main window's backupDatabase: writes the first-time backup settings when neither
// switch is on, then copies the database into the backup folder as
// CurAccountSetName + moment + ".DAT" and prunes old backups there. Returns the file
// written, "" when no backup was made (no folder set, a development folder, a failed copy).
QString BackupDatabase(Database &db, const QDateTime &moment = QDateTime::currentDateTime());
QString backupDatabase();

// Deletes, in folder, the backup files of CurAccountSetName last written more than
// back_days days before today's midnight; back_days 0 or empty keeps every file. Files
// of other names, other account sets included, are never touched. Returns the count.
int DeleteBackupFiles(Database &db, const QString &folder, const QDate &today = QDate::currentDate());
int deleteBackupFiles(const QString &folder);

// Restores the main database from a backup file of ours (older versions included): the
// reverse of CopyDatabaseTo. The shared queries and the main connection are closed, the
// pages are copied in through SQLite's online backup (never a file copy under the
// write-ahead log), and the connection is opened again, also when the restore failed.
// Returns "" on success, else what went wrong; a file that is not ours changes nothing.
QString RestoreDatabaseFrom(TF_DataModule &dm, const QString &backupFile);
