// The data module: the connections of the program and its named shared queries.
#pragma once
#include "database/Database.h"
#include "database/SharedQuery.h"

#include <QObject>
#include <exception>
#include <functional>
#include <memory>

class TF_DataModule : public QObject {
    Q_OBJECT
public:
    TF_DataModule();
    ~TF_DataModule() override;

    // Clears the read-only flag of data/jxc.mdb and opens it (connectMain).
    // An error goes to the program-wide handler.
    void DataModuleCreate();
    // The program-wide error handler, for every error that left an event handler: a
    // database that cannot be opened or is not ours ends the program with
    // "数据库格式不可识别！" and the reason; any other database error is shown in Chinese
    // by its kind, what it left open is rolled back, and the program goes on; other
    // errors are shown in lower case.
    static void ApplicationEvents1Exception(std::exception_ptr error);
    // What ends the program after a broken main database (tests replace it).
    static void setTerminate(std::function<void()> terminate);

    // Main database (ADOConn); nullptr while closed.
    Database *ADOConn() const { return m_main.get(); }
    Database &db() const;
    // Account-set registry (ADOConnZT); nullptr while closed.
    Database *ADOConnZT() const { return m_registry.get(); }

    // Opens data/<fileName> as the main connection; the error names the file.
    void connectMain(const QString &fileName);
    void openMain(const QString &path);
    void closeMain();
    void openRegistry(const QString &path);
    void closeRegistry();
    QString mainPath() const { return m_mainPath; }

    // The shared query of that name, made on first use (with its default statement
    // when it has one). Queries named QueryXtzt and QueryTmpZT run on the registry.
    SharedQuery *query(const QString &name);

    // Spreadsheet chosen for an import (XLSConn): the file and whether it is an old .xls.
    QString excelFile;
    bool excelIsXls = false;
    bool excelOpen = false;

private:
    std::unique_ptr<Database> m_main;
    std::unique_ptr<Database> m_registry;
    QString m_mainPath;
    QHash<QString, SharedQuery *> m_queries;
};

extern TF_DataModule *F_DataModule;

// The main connection; throws when the data module or its connection is missing.
Database &MainDb();
