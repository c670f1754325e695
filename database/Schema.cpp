// Placeholder until the table catalogue lands.
#include "database/Schema.h"

#include "database/DataModule.h"

void CreateAllTables(Database &) {}
void ClearBusinessData(Database &) {}
void ClearAllBusinessData(Database &) {}
void CreateTable(Database &, const QString &) {}
void CreateAllTables() { CreateAllTables(MainDb()); }
void ClearBusinessData() { ClearBusinessData(MainDb()); }
void ClearAllBusinessData() { ClearAllBusinessData(MainDb()); }
void CreateTable(const QString &table) { CreateTable(MainDb(), table); }
