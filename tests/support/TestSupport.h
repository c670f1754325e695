// Shared fixtures: a fresh home folder and database per test, answered message boxes.
#pragma once
#include "database/DataModule.h"
#include "platform/Messages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh home with data/jxc.mdb made by CreateAllTables and opened by the data module.
// Message boxes are answered: questions with `answer` (default yes), all recorded.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Database &db() { return MainDb(); }
    // A connection of its own to the same books (a second program), on either engine.
    std::unique_ptr<Database> openAgain();
    // Answer every later question with yes (true) or no.
    void answerQuestions(bool yes);
    // Texts of the boxes shown since the test began (or since clearMessages()).
    QStringList messages() const;
    void clearMessages() { Messages::clearHistory(); }
    QString homePath() const { return m_home->path(); }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TF_DataModule> m_dm;
    bool m_answer = true;
    QString m_serverDb; // the test's database on the tests' server engine
};

// A fresh home only; nothing opened.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString homePath() const { return m_home->path(); }
    std::unique_ptr<QTemporaryDir> m_home;
};

// Every catalogue table as text, row by row, to compare two states of a database.
QStringList dumpRows(Database &db);
// Every table, column, index and check as the engine holds them, in a stable order.
QStringList dumpSchema(Database &db);

// The fields of each row of `sql` joined by `separator`, the rows by `rowSeparator`, every field
// as a concatenation on the embedded engine writes it: numbers in their shortest form ("500",
// "-5.5", where the server's exact decimals would give "500.00000000"), yes/no as 0 or 1, NULL
// as "". Reads the same on either engine. "" when there is no row.
QString joinedRows(Database &db, const QString &sql, const Params &params = {},
                   const QString &separator = QStringLiteral("/"), const QString &rowSeparator = QStringLiteral(","));

// The source tree (for shipped files such as report templates).
QString sourcePath(const QString &relative);
// The build tree (for the programs themselves).
QString buildPath(const QString &relative);

// The name of one case of a table of cases, made of its parts joined by '_': letters and
// digits stay, '.' is written 'p', a leading '-' "minus" and '+' "plus", other characters
// separate words, and a character outside ASCII is its code point (u4E2D). The name is the
// same at every build, so a failing case can be re-run by the name a colleague pasted.
std::string caseName(std::initializer_list<QString> parts);
// A number as a name part in its shortest form (2.5, -0.125: named 2p5, minus0p125).
QString casePart(double value);

// On cleared settings and session: "admin" (operator 100001, role 100002) signed in, two
// decimals for amounts, quantities and totals, no audit on saving. The books' fixtures.
void signInBookkeeper();

// A goods of a small shop (unit "条", category 1001, cost a fifth of the price) with stock in
// the main warehouse 100001.
void insertShopGoods(Database &db, const QString &sn, double price, double stock, const QString &name);
// A member "王芳" of the level 100003 with stored value, mobile 13900001111 and a password.
void insertShopMember(Database &db, const QString &sn, const QString &card, double stored,
                      const QString &password = {});
