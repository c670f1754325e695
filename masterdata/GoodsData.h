// Data functions of the goods records: the category tree (create, rename, delete with
// its path codes) and adding a goods item with its optional opening stock.
#pragma once
#include <QString>

class Database;

namespace goods {

// The root "所有类别": key 1, empty code; never renamed, deleted or offered as a category.
inline constexpr int RootClassKey = 1;

struct ClassResult {
    bool ok = false;
    QString message; // the refusal, shown titled "系统提示"
    int key = 0;     // the key of the created category
};

// Creates "新类别" under the parent (the popup's "创建类别"): the next key, skipping keys
// that are multiples of 10 above 10 (so two categories never share a goods-code prefix),
// the path code under the parent and gc_cid = key. Refused below a 16-character code.
ClassResult createCategory(Database &db, int parentKey);
// Stores a new name with its pinyin initials (the root is never renamed).
void renameCategory(Database &db, int key, const QString &name);
// The refusal of deleting the category ("" when it may go): goods in its branch.
QString categoryDeleteRefusal(Database &db, int key);
// Deletes the category and every category below it; the caller has asked first.
void deleteCategory(Database &db, int key);
// The name of the first category (the root left out, in tree order) whose pinyin code or
// name begins with the trimmed text; "" when none does or the text is empty.
QString categoryNameByPrefix(Database &db, const QString &text);

// The goods item as the add dialog hands it over (texts as typed; the function trims).
struct NewGoods {
    QString classSn;   // ChosenClassSn
    int classCid = 0;  // ChosenClassCid
    QString className; // shown category name
    QString sn;
    QString barcode;
    QString name;
    QString ggName;
    QString unit;
    QString color;
    int minStock = 0;
    double purchasePrice = 0; // g_jj
    double salePrice = 0;     // g_sj
    double retailPrice = 0;   // g_lsj
    int commissionKind = 0;   // g_tclb: index of "不提成", "按件数提成", "按比例提成", "按毛利提成"
    double commission = 0;    // g_tc
    bool fixedCost = false;   // g_gdcbj
    QString manufacturer;
    QString note;
    double openingQty = 0; // opening stock; 0 = none
    QString warehouseSn;   // warehouse of the opening stock
    QString warehouseName;
};

// The checks the add and modify dialogs share: category, code, name and unit filled, no
// "增加新..." entry as size or colour; "" when they hold.
QString requiredFieldsRefusal(const NewGoods &g);
// The refusal of a code that could not stand as the picture file name picture/<code>.jpg.
QString pictureCodeRefusal(const QString &sn);
// The first refusal of the save checks, in the dialog's order; "" when none holds.
// A code that could not stand as a picture file name (picture/<code>.jpg) is refused too.
QString saveRefusal(Database &db, const NewGoods &g);
// Another goods item carries the barcode / the name (the dialog then asks).
bool barcodeTaken(Database &db, const QString &barcode);
bool nameTaken(Database &db, const QString &name);
// Inserts the goods row and, with an opening quantity, its stock row, the month's stock
// totals and the opening ledger row "qc" — all in one transaction.
void addGoods(Database &db, const NewGoods &g);

// The code of the supplier marked as default (first found), "" when none.
QString defaultSupplierSnForGoods(Database &db);
// Date of the opening ledger rows: 1 January five years before today's year, so that
// they precede every document.
QString openingLedgerDate();

} // namespace goods
