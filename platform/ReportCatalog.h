// The built-in catalogue of report templates (table jxc_bbgl): code, category, title and file.
// Plain data, so the table-creation code can seed the table and the designer list can name
// categories without a database.
#pragma once
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace report {

struct CatalogEntry {
    const char *sn;    // b_sn
    int category;      // b_lx, 0 to 6
    const char *title; // b_name
    const char *file;  // b_file, e.g. "cgjh.fr3"
};

// The seven category names (b_lxmc) by index: "进货管理" ... "系统设置".
QStringList catalogCategories();
// The 172 built-in rows in their order of insertion (id 1 to 172).
const QVector<CatalogEntry> &builtInCatalog();

// The rows as column -> value pairs (b_sn, b_lx, b_lxmc, b_name, b_file), in order: the seed rows
// of jxc_bbgl for the table catalogue (schema::SeedRow has this shape).
QVector<QVector<QPair<QString, QVariant>>> catalogSeedRows();

} // namespace report
