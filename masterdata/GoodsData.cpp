// Goods records and the category tree.
#include "masterdata/GoodsData.h"

#include "common/BillNo.h"
#include "common/MasterRecords.h"
#include "common/Ledger.h"
#include "common/OpeningStock.h"
#include "common/Pinyin.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "platform/SafePath.h"

namespace goods {

namespace {
// A category may receive children only while its code is shorter than this.
constexpr int MaxClassCodeLength = 16;

} // namespace

// An unknown parent gives the default result, ok false with an empty message, so a caller that
// shows the message must expect "". The row is inserted with an empty code and completed from its
// key in the same transaction, so the half-made state is not committed.
ClassResult createCategory(Database &db, int parentKey)
{
    ClassResult result;
    const auto parent = db.one(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key = ?"), {parentKey});
    if (!parent)
        return result;
    // The limit is tested on the parent's code, not on the code to be made: a parent of 15
    // characters still takes a child, one of 16 does not.
    if (parent->text(QStringLiteral("gc_sn")).size() >= MaxClassCodeLength) {
        result.message = QStringLiteral("该类别层数已到底层，不能添加下级类别！");
        return result;
    }
    Transaction tx(db);
    // The highest key plus one, read inside the transaction that inserts it. With 19 as the
    // highest the candidate 20 becomes 21, and 99 leads to 101; 9 leads to 10, which is kept
    // because only keys above 10 are skipped.
    int key = int(db.number(QStringLiteral("select coalesce(max(gc_key), 0) from jxc_goodsclass"))) + 1;
    // 2 and 20 (or 12 and 120) would give the same goods-code prefix: such keys are skipped.
    if (key > 10 && key % 10 == 0)
        ++key;
    const QString name = QStringLiteral("新类别");
    db.insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_name"), name},
                                                 {QStringLiteral("gc_key"), key},
                                                 {QStringLiteral("gc_pid"), parentKey},
                                                 {QStringLiteral("gc_cid"), key},
                                                 {QStringLiteral("gc_jm"), GetPYCode(name)},
                                                 {QStringLiteral("gc_sn"), QString()}});
    // The code is asked for with nothing but the key, so the row with its gc_pid has to be in the
    // table before this call.
    const QString code = GetNextGoodsClassSn(db, QString::number(key));
    db.exec(QStringLiteral("update jxc_goodsclass set gc_sn = ? where gc_key = ?"), {code, key});
    tx.commit();
    result.ok = true;
    result.key = key;
    return result;
}

// The initials are recomputed with the name because categoryNameByPrefix searches both. Key,
// gc_cid and path code stay, so goods rows that carry them need no change.
void renameCategory(Database &db, int key, const QString &name)
{
    if (key == RootClassKey)
        return;
    db.exec(QStringLiteral("update jxc_goodsclass set gc_name = ?, gc_jm = ? where gc_key = ?"),
            {name, GetPYCode(name), key});
}

// Relies on a path code starting with the code of its parent: a category 0102 searches for 0102%,
// which also finds goods filed under 010203. A key without a row gives "", the same answer as a
// category without goods.
QString categoryDeleteRefusal(Database &db, int key)
{
    const auto row = db.one(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key = ?"), {key});
    if (!row)
        return {};
    // The root's empty code matches every goods item, the discount goods included.
    const QString like = row->text(QStringLiteral("gc_sn")) + QLatin1Char('%');
    if (db.one(QStringLiteral("select id from jxc_goods where gc_sn like ? limit 1"), {like}))
        return QStringLiteral("该类别下有商品信息，不能删除！");
    return {};
}

// Goods are not looked at here; categoryDeleteRefusal has to be asked before, or goods would keep
// the code of a category that is gone.
void deleteCategory(Database &db, int key)
{
    if (key == RootClassKey)
        return;
    Transaction tx(db);
    // The node goes with every node below it, found by the parent keys (the tree's own notion).
    QList<int> pending{key};
    // Works level by level: for 5 with children 7 and 8, and 12 below 7, the rows go in the order
    // 5, 7, 8, 12. Each row is deleted before its children are visited, so the loop ends even if
    // parent keys formed a circle.
    while (!pending.isEmpty()) {
        const int k = pending.takeFirst();
        for (const Row &child : db.query(QStringLiteral("select gc_key from jxc_goodsclass where gc_pid = ?"), {k}))
            pending << int(child.integer(QStringLiteral("gc_key")));
        db.exec(QStringLiteral("delete from jxc_goodsclass where gc_key = ?"), {k});
    }
    tx.commit();
}

QString categoryNameByPrefix(Database &db, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The typed text is raised to capitals for the initials only, so sp searches gc_jm for SP%.
    // Ordering by gc_sn puts a parent before its children, since its code is the beginning of
    // theirs; gc_key settles equal codes.
    return db.text(QStringLiteral("select gc_name from jxc_goodsclass where gc_key <> ? and "
                                  "(upper(gc_jm) like ? or gc_name like ?) order by gc_sn, gc_key limit 1"),
                   {RootClassKey, t.toUpper() + QLatin1Char('%'), t + QLatin1Char('%')});
}

QString requiredFieldsRefusal(const NewGoods &g)
{
    if (g.className.trimmed().isEmpty())
        return QStringLiteral("类别名称必须填写！");
    if (g.sn.trimmed().isEmpty())
        return QStringLiteral("商品编号必须填写！");
    if (g.name.trimmed().isEmpty())
        return QStringLiteral("商品名称必须填写！");
    if (g.unit.isEmpty() || g.unit == QStringLiteral("增加新单位..."))
        return QStringLiteral("商品单位必须填写！");
    if (g.ggName == QStringLiteral("增加新规格型号..."))
        return QStringLiteral("商品规格型号错误，请重新填写！");
    if (g.color == QStringLiteral("增加新颜色..."))
        return QStringLiteral("商品颜色错误，请重新填写！");
    return {};
}

// The suffix turns "." into "..jpg" and ".." into "...jpg" before the name check, so the bare dots
// are compared separately. The goods import applies the same test to its codes.
QString pictureCodeRefusal(const QString &sn)
{
    // The code names the goods' picture file picture/<code>.jpg.
    if (!SafePath::isSafeName(sn + QStringLiteral(".jpg")) || sn == QLatin1String(".") || sn == QLatin1String(".."))
        return QStringLiteral("商品编号不能含有“/”或“\\”，也不能是“.”或“..”，请重新输入！");
    return {};
}

// The field checks come first and the lookup of the code last, so the database is asked only about
// complete input. The trimmed code is tested because addGoods stores it trimmed.
QString saveRefusal(Database &db, const NewGoods &g)
{
    if (QString r = requiredFieldsRefusal(g); !r.isEmpty())
        return r;
    const QString sn = g.sn.trimmed();
    if (QString r = pictureCodeRefusal(sn); !r.isEmpty())
        return r;
    // With kind 0 the amount is ignored, since addGoods then stores 0; a negative left-over there
    // does not block saving.
    if (g.commissionKind != 0 && g.commission < 0)
        return QStringLiteral("提成数据不能为负数！");
    if (db.one(QStringLiteral("select id from jxc_goods where g_sn = ? limit 1"), {sn}))
        return QStringLiteral("商品编号已经存在，请重新输入！");
    return {};
}

bool barcodeTaken(Database &db, const QString &barcode)
{
    // addGoods stores goods without a barcode with an empty one, so an empty text is never
    // reported as taken.
    const QString b = barcode.trimmed();
    return !b.isEmpty() && db.one(QStringLiteral("select id from jxc_goods where g_sptm = ? limit 1"), {b});
}

// The name goes through the same trimming and SafeNameText as in addGoods; compared in another
// form, a stored name could be missed.
bool nameTaken(Database &db, const QString &name)
{
    return bool(
        db.one(QStringLiteral("select id from jxc_goods where g_name = ? limit 1"), {SafeNameText(name.trimmed())}));
}

// When several suppliers are marked, the one with the lowest id wins.
QString defaultSupplierSnForGoods(Database &db)
{
    return db.text(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default <> 0 order by id limit 1"));
}

QString openingLedgerDate() { return OpeningLedgerDate(); }

void addGoods(Database &db, const NewGoods &g)
{
    const QString sn = g.sn.trimmed();
    const QString name = g.name.trimmed();
    const double price = g.purchasePrice;
    // A negative quantity counts as none: -5 becomes 0, and then g_kc is 0 and no opening stock is
    // written.
    const double qty = g.openingQty > 0 ? g.openingQty : 0;
    const int commissionKind = g.commissionKind;

    Transaction tx(db);
    // The preset purchase price also starts g_scjj, g_cbj and g_pjjj. Both unit fields get the
    // same unit, which fits the factor 1 in g_zhxs. The initials are taken from the name before
    // SafeNameText is applied.
    db.insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                            {QStringLiteral("g_name"), SafeNameText(name)},
                                            {QStringLiteral("g_jm"), GetPYCodeAnsi(name)},
                                            {QStringLiteral("g_zhxs"), 1},
                                            {QStringLiteral("dw_name"), g.unit},
                                            {QStringLiteral("dw_name2"), g.unit},
                                            {QStringLiteral("g_jj"), price},
                                            {QStringLiteral("g_sj"), g.salePrice},
                                            {QStringLiteral("g_lsj"), g.retailPrice},
                                            {QStringLiteral("g_zdkc"), g.minStock},
                                            {QStringLiteral("g_scjj"), price},
                                            {QStringLiteral("g_cbj"), price},
                                            {QStringLiteral("g_pjjj"), price},
                                            {QStringLiteral("g_kc"), qty},
                                            {QStringLiteral("g_sccs"), SafeNameText(g.manufacturer.trimmed())},
                                            {QStringLiteral("g_bz"), SafeNameText(g.note.trimmed())},
                                            {QStringLiteral("g_sptm"), g.barcode.trimmed()},
                                            {QStringLiteral("gg_name"), SafeSQLTextShort(g.ggName)},
                                            {QStringLiteral("color_name"), g.color},
                                            {QStringLiteral("ghs_sn"), defaultSupplierSnForGoods(db)},
                                            {QStringLiteral("gc_cid"), g.classCid},
                                            {QStringLiteral("gc_sn"), g.classSn},
                                            {QStringLiteral("g_tclb"), commissionKind},
                                            {QStringLiteral("g_tc"), commissionKind == 0 ? 0.0 : g.commission},
                                            {QStringLiteral("g_gdcbj"), g.fixedCost ? 1 : 0},
                                            {QStringLiteral("g_dzll"), 1},
                                            {QStringLiteral("g_tjsp"), 0},
                                            {QStringLiteral("g_cgpl"), 0},
                                            {QStringLiteral("g_xspl"), 0},
                                            {QStringLiteral("g_jy"), 0},
                                            {QStringLiteral("g_tjqx"), 0},
                                            {QStringLiteral("g_iszp"), 0},
                                            {QStringLiteral("g_hyj"), 0},
                                            {QStringLiteral("g_tj"), 0},
                                            {QStringLiteral("g_zpjf"), 0},
                                            {QStringLiteral("g_dxdz"), 0},
                                            {QStringLiteral("g_tssp"), 0},
                                            {QStringLiteral("g_tsjf"), 0},
                                            {QStringLiteral("g_hyrdz"), 0}});

    if (qty > 0)
        WriteOpeningStock(db, {sn, g.warehouseSn, g.warehouseName, qty, price});
    tx.commit();
}

} // namespace goods
