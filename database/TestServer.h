// Databases of the books on the tests' server (the cluster of scripts/pg-test-cluster.sh), for
// fixtures that open them through the settings file as the programs do.
#pragma once
#include "database/Database.h"

#include <QString>
#include <functional>

// A new database on the test server, copied from a template that `make` filled once per process
// and kind (making the catalogue once instead of for every test); returns its name.
QString CreateTestServerDatabase(const QString &kind, const std::function<void(Database &)> &make);
// Drops the database, ending any connection still open to it.
void DropTestServerDatabase(const QString &name);
