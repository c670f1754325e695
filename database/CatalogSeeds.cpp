// Seed rows of the tables, in the order each table lists them. Values are written as
// texts; number and yes/no columns receive them as numbers (see seedValue). A column a row
// does not name stays NULL, a yes/no column 0.
#include "database/CatalogData.h"

#include "database/EditionParams.h"
#include "database/UpgradeSteps.h"

#include <QDate>
#include <utility>

namespace schema::data {

namespace {

using Named = std::initializer_list<std::pair<const char *, const char *>>;

// Sets a column in a row under construction, keeping each column name at most once. The comparison
// is exact, so a name spelled in another case counts as a new column.
void put(SeedRow &row, const QString &column, const QVariant &value)
{
    // A linear search is enough for rows of this size and keeps the order in which the columns
    // were first named, which a hash would lose.
    for (auto &p : row)
        if (p.first == column) {
            // Replacing in place leaves the column at its first position. labelLayout relies on
            // this: it names tm_title early with an empty text and fills in the real one later.
            p.second = value;
            return;
        }
    row.append({column, value});
}

// One row: the named values, then 0 in each column of `zeros` and empty text in each of
// `empties` (blank-separated lists).
SeedRow row(Named named, const char *zeros = "", const char *empties = "")
{
    // The three sources are applied in turn and the last one wins: a column listed both in `named`
    // and in `zeros` ends up as "0", and one also in `empties` ends up as empty text. So a column
    // belongs in just one of the three.
    SeedRow r;
    for (const auto &[column, value] : named)
        put(r, QString::fromLatin1(column), QString::fromUtf8(value));
    // SkipEmptyParts makes the default "" yield no column at all and lets a list end in a blank.
    // Lists that span several source lines need that blank, because adjacent literals are joined
    // without a separator.
    for (const QString &c : QString::fromLatin1(zeros).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        put(r, c, QStringLiteral("0"));
    // Naming a column here is different from leaving it out: a text column listed in `empties`
    // gets empty text, while one that no list mentions stays NULL.
    for (const QString &c : QString::fromLatin1(empties).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        put(r, c, QString());
    return r;
}

// Rows given as a grid: the column names in `header`, one list of values per row, and
// values that every row shares in `common`.
QVector<SeedRow> grid(const char *header, std::initializer_list<std::initializer_list<const char *>> rows,
                      Named common = {})
{
    // The position of a name in the header decides which value it takes. In jxc_dw the header
    // "dw_sn dw_name" with the row {"100001", "件"} gives dw_sn = "100001" and dw_name = "件".
    const QStringList columns = QString::fromLatin1(header).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVector<SeedRow> list;
    for (const auto &values : rows) {
        SeedRow r;
        // The index starts again at 0 for each row. A row may have fewer values than the header
        // has names, which leaves its last columns unnamed, but it must not have more, since
        // columns.at would then be asked for a position that does not exist.
        int i = 0;
        for (const char *v : values)
            put(r, columns.at(i++), QString::fromUtf8(v));
        // The shared values come after the row's own, so a column named in both the header and
        // `common` would take the shared value in every row.
        for (const auto &[column, value] : common)
            put(r, QString::fromLatin1(column), QString::fromUtf8(value));
        list << r;
    }
    return list;
}

// Wraps a single row as the list a SeedProvider has to return. The parameter is a SeedRow, so
// callers can pass either the result of row() or a braced list of column and value pairs, as
// company and branch do.
QVector<SeedRow> one(SeedRow r) { return {std::move(r)}; }

// The current local date with month and day padded to two digits, for instance 2024-03-05. It is
// read at each call, so a row carries the date on which its provider ran and not the date the
// provider map was built.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The one built-in article, number 00000000, which according to its note evens out the goods total
// when a sale or purchase has a discount. Its links point at other seed rows: gc_cid 2 is the
// default class in jxc_goodsclass and ghs_sn 100001 is the supplier in jxc_ghsxx. Change those
// numbers together.
QVector<SeedRow> goods()
{
    return one(row({{"g_sn", "00000000"},
                    {"g_name", "优惠商品"},
                    {"g_jm", "YHSP"},
                    {"g_zhxs", "1"},
                    {"g_bz", "在销售或进货有优惠时,平衡商品总额!"},
                    {"g_jy", "1"},
                    {"ghs_sn", "100001"},
                    {"gc_cid", "2"},
                    {"g_dzll", "1"}},
                   "g_jj g_sj g_zdkc g_tjsp g_kc g_scjj g_cbj g_cgpl g_xspl g_pjjj g_hyj g_tj g_tjqx g_dxdz g_iszp "
                   "g_zpjf g_tclb g_tc g_lsj",
                   "g_sccs g_sptm gc_sn dw_name gg_name color_name"));
}

// Lists the importable fields with their captions, one row for each field of each target table. A
// field id alone does not identify a row: z_name appears for both jxc_ghsxx and jxc_khxx, and
// g_name is captioned "商品名称" for jxc_goods but "名称" for jxc_dbsp. The pair of i_fieldid and
// i_tablename is what is unique.
QVector<SeedRow> importDictionary()
{
    struct Field {
        const char *id, *caption, *table;
    };
    // Grouped by target table, and the rows are written in this order. A new field goes into the
    // group of its table, with a caption that does not already occur there.
    static const Field fields[] = {
        {"g_sn", "商品编号", "jxc_goods"},
        {"g_name", "商品名称", "jxc_goods"},
        {"g_sptm", "商品条码", "jxc_goods"},
        {"dw_name", "单位", "jxc_goods"},
        {"gg_name", "规格型号", "jxc_goods"},
        {"color_name", "颜色", "jxc_goods"},
        {"g_zdkc", "最低库存", "jxc_goods"},
        {"g_kc", "期初库存", "jxc_goods"},
        {"g_jj", "预设进价", "jxc_goods"},
        {"g_sj", "预设售价", "jxc_goods"},
        {"g_lsj", "零售价", "jxc_goods"},
        {"g_sccs", "生产厂商", "jxc_goods"},
        {"gc_name", "商品类别", "jxc_goods"},
        {"g_bz", "备注", "jxc_goods"},
        {"ghs_name", "供货商名称", "jxc_ghsxx"},
        {"ghs_lxr", "联系人", "jxc_ghsxx"},
        {"ghs_tele", "联系电话", "jxc_ghsxx"},
        {"ghs_lwje", "期初应付", "jxc_ghsxx"},
        {"gt_name", "供货商类型", "jxc_ghsxx"},
        {"z_name", "所属地区", "jxc_ghsxx"},
        {"ghs_address", "联系地址", "jxc_ghsxx"},
        {"ghs_note", "备注", "jxc_ghsxx"},
        {"kh_name", "客户名称", "jxc_khxx"},
        {"kh_lxr", "联系人", "jxc_khxx"},
        {"kh_tele", "联系电话", "jxc_khxx"},
        {"kh_lwje", "期初应收", "jxc_khxx"},
        {"kt_name", "客户类型", "jxc_khxx"},
        {"z_name", "所属地区", "jxc_khxx"},
        {"kh_address", "联系地址", "jxc_khxx"},
        {"kh_note", "备注", "jxc_khxx"},
        {"hy_bh", "会员卡号", "jxc_hyxx"},
        {"hy_name", "会员姓名", "jxc_hyxx"},
        {"hy_mm", "会员密码", "jxc_hyxx"},
        {"hy_sex", "性别", "jxc_hyxx"},
        {"hy_sr", "出生日期", "jxc_hyxx"},
        {"hy_jf", "会员积分", "jxc_hyxx"},
        {"hy_zhje", "卡内金额", "jxc_hyxx"},
        {"hy_zje", "累计消费", "jxc_hyxx"},
        {"hy_hyidkh", "介绍人卡号", "jxc_hyxx"},
        {"hy_jrrq", "加入日期", "jxc_hyxx"},
        {"hy_dwzy", "单位职业", "jxc_hyxx"},
        {"hy_mobile", "移动电话", "jxc_hyxx"},
        {"hy_tele", "固定电话", "jxc_hyxx"},
        {"hy_email", "电子邮件", "jxc_hyxx"},
        {"hy_zjlx", "证件类型", "jxc_hyxx"},
        {"hy_zjhm", "证件号码", "jxc_hyxx"},
        {"hy_address", "联系地址", "jxc_hyxx"},
        {"g_sn", "商品编号", "jxc_dbsp"},
        {"g_name", "名称", "jxc_dbsp"},
        {"dw_name", "单位", "jxc_dbsp"},
        {"gg_name", "规格型号", "jxc_dbsp"},
        {"color_name", "颜色", "jxc_dbsp"},
        {"db_sl", "数量", "jxc_dbsp"},
    };
    QVector<SeedRow> rows;
    for (const Field &f : fields)
        rows << row({{"i_fieldid", f.id}, {"i_fieldname", f.caption}, {"i_tablename", f.table}});
    return rows;
}

// The account names in xj_kmmc are the same texts as yh_name in the jxc_yhzh seeds, without the
// trailing blank that yh_type has there. An account added or renamed in one list has to be changed
// in the other as well.
QVector<SeedRow> cashJournal()
{
    // One opening row per seed account of jxc_yhzh, dated the day the table is made.
    QVector<SeedRow> rows =
        grid("xj_kmmc xj_note", {{"现金", "现金期初数"}, {"工行帐号", "工行期初数"}, {"建行帐号", "建行期初数"}},
             {{"xj_dlx", "期初金额"},
              {"a_name", "admin"},
              {"xj_chk", "1"},
              {"xj_je", "0"},
              {"xj_ljje", "0"},
              {"gl_djh", ""},
              {"u_name", ""},
              {"ghs_sn", ""},
              {"ghs_name", ""},
              {"ck_name", ""}});
    // The date cannot go into the shared values of grid, which takes only literal texts, so it is
    // put in front of each finished row. Prepending skips the duplicate check in put; that is fine
    // here because no row names xj_rq yet.
    for (SeedRow &r : rows)
        r.prepend({QStringLiteral("xj_rq"), today()});
    return rows;
}

// The texts that contain the brand are composed at run time, so they cannot stand among the
// literals given to row() and are added to the row afterwards.
QVector<SeedRow> receiptPrinter()
{
    SeedRow r = row({{"pp_bt2", "欢迎惠顾"}, {"pp_khs", "2"}, {"pp_fs", "1"}, {"pp_bzxx", "1"}},
                    "pp_zjdy pp_dkqx pp_zdqz pp_dyfs pp_dyj pp_xfjf pp_fkfs pp_jedx");
    // Each prepend pushes the earlier ones back, so the columns are added in reverse: pp_jz2,
    // pp_jz1, pp_bt1 here gives a row that begins pp_bt1, pp_jz1, pp_jz2 and goes on with pp_bt2.
    r.prepend({QStringLiteral("pp_jz2"), QStringLiteral("管理软件 ") + EditionBrand + QStringLiteral("是专家")});
    r.prepend({QStringLiteral("pp_jz1"), QStringLiteral("欢迎使用") + EditionBrand + QStringLiteral("进销存")});
    r.prepend({QStringLiteral("pp_bt1"), EditionBrand + QStringLiteral("旗舰店")});
    return one(r); // pp_kd stays NULL
}

// Company details taken from the edition parameters. The address is not a real one but a hint
// telling the user to change the company data in the system settings.
QVector<SeedRow> company()
{
    return one({{QStringLiteral("c_sn"), QStringLiteral("100001")},
                {QStringLiteral("c_name"), EditionFirmName},
                {QStringLiteral("c_jc"), EditionSoftwareName},
                {QStringLiteral("c_tele"), EditionPhone},
                {QStringLiteral("c_address"), QStringLiteral("系统设置---系统设置，修改公司信息资料")}});
}

// The branch name is built from the same parts as the first receipt heading pp_bt1 in
// receiptPrinter, the brand followed by "旗舰店", so a new shop shows one name in both places until
// it is edited.
QVector<SeedRow> branch()
{
    return one({{QStringLiteral("fd_sn"), QStringLiteral("100001")},
                {QStringLiteral("fd_name"), EditionBrand + QStringLiteral("旗舰店")},
                {QStringLiteral("fd_dcrq"), QString()}});
}

QVector<SeedRow> labelLayout()
{
    // tm_title and tm_foot are named here with empty text only to hold their place among the
    // columns. The two put calls below find them and replace the values; without these entries
    // both columns would move to the end of the row.
    SeedRow r =
        row({{"tm_width", "100"},      {"tm_height", "30"},     {"tm_num", "1"},           {"tm_padding", "150"},
             {"tm_titledisp", "1"},    {"tm_title", ""},        {"tm_titleleft", "2"},     {"tm_titletop", "2"},
             {"tm_titlepadding", "2"}, {"tm_titlealign", "0"},  {"tm_code", "1234567890"}, {"tm_codeleft", "2"},
             {"tm_codetop", "50"},     {"tm_codeheight", "50"}, {"tm_codetype", "14"},     {"tm_codedisp", "1"},
             {"tm_footdisp", "1"},     {"tm_foot", ""},         {"tm_footleft", "2"},      {"tm_foottop", "100"},
             {"tm_footpadding", "2"},  {"tm_footalign", "0"}});
    put(r, QStringLiteral("tm_title"), EditionBrand + QStringLiteral("软件标题"));
    put(r, QStringLiteral("tm_foot"), EditionBrand + QStringLiteral("软件脚注"));
    return one(r);
}

QVector<SeedRow> role()
{
    // Every right of each module group granted: one "1" per right, 60 per group.
    const QString all(60, QLatin1Char('1'));
    // Number 100001 is what the seeded admin in jxc_admin refers to through r_sn, so that operator
    // receives the rights granted here.
    SeedRow r = row({{"r_sn", "100001"}, {"r_name", "系统管理员"}});
    // These are the columns that hold the rights, each filled with the same 60 characters. A group
    // column missing from this list would stay NULL, not fully granted.
    for (const char *group : {"cggl", "xsgl", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"})
        put(r, QString::fromLatin1(group), all);
    return one(r);
}

// Tips of the day, one row for each text, all with the same state and the same fixed date.
QVector<SeedRow> tips()
{
    // Neighbouring literals without a comma between them form one tip, so the commas alone
    // separate the entries. Dropping a comma joins two tips into one row, and adding one inside a
    // split text cuts it in two.
    static const char *const texts[] = {
        "同一个操作员不可以同时在不同的机器上登录，因为系统要记录正在操作的操作员。保存单据时会保存呢操作员的信息，如果"
        "同时登录可能会造成单据信息的重复。",
        "商品的自动编号规则：例如商品编号28000010，其中28是该商品的类别号，000010是该类商品的序号，由000001开始向后排"
        "。",
        "把某个常用的仓库、供货商、客户设置为默认的，可以提高工作效率。如：打开商品销售窗口，客户名称显示的将是默认客户"
        "，仓库显示的也将是默认仓库。",
        "普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。",
        "普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。",
        "经办人和业务员指的是同一类型的员工，都是在员工设置中增加，如果增加了一个员工，在开单窗口的经办人后将会列出该员"
        "工。",
        "在程序正式使用前要进行期初建帐，首先确定程序没有进行过采购或销售等业务。在“系统设置”中点击“系统维护”按钮，在出"
        "现的窗口中选择期初建帐功能。",
        "在系统设置中点击“系统维护”按钮，在打开的窗口中点击“修改密码”即可修改当前操作员的密码。",
        "系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。",
        "供货商或客户的期初应付或期初应收金额，可以在往来帐款模块的应付登记和应收登记中输入。",
        "系统对商品成本价，采用加权平均算法! ",
        "各功能中的制单和审核的操作权限是分离的，有审核权限的用户才可以审核单据!",
        "在往来帐款中逐笔记录与供货商或客户之间的往来帐款，可以直观的看出供货商与客户的应付应收款发生情况! ",
        "在\"进销存统计\"功能中，可以查询不同商品的在不同的仓库的发生变化的明细信息，可以准确看出该商品在各个仓库的变化"
        "及库存情况! ",
        "单据在未审核状态可以删除，审核过的单据不能删除。单据只有在审核通过之后才会使库存、往来帐款等信息发生变化。已审"
        "核的单据可以取消审核!",
        "系统中的商品进价可以屏蔽，使有些用户不能看到进价，确保某些信息的保密与安全。 ",
    };
    QVector<SeedRow> rows;
    for (const char *t : texts)
        rows << row({{"mr_ts", t}, {"mr_state", "0"}, {"mr_rq", "2011-1-1"}});
    return rows;
}

// Built from the catalogue's column list instead of a fixed list of names, so a column added to
// jxc_xtcs gets a value here without any change: "0", or empty text if it is a text column. Only a
// column that needs another start value has to be entered in `defaults`.
QVector<SeedRow> settings()
{
    // Every settings column is assigned: these defaults, empty text in the text columns,
    // 0 in all the others. The settlement mode proposed on documents (cs_activatets) is 0,
    // "实付结算": older databases got it from an upgrade step that a new one never runs.
    static const Named defaults = {
        {"cs_cgdj", "2"},   {"cs_xgdj", "1"},     {"cs_kc", "1"},         {"cs_spbh", "1"},         {"cs_cbjs", "2"},
        {"cs_xsws", "2"},   {"cs_hbfh", "￥"},    {"cs_posfkws", "2"},    {"cs_poshooktoday", "1"}, {"cs_xsjgts", "1"},
        {"cs_employ", "1"}, {"cs_activate", "1"}, {"cs_activatets", "0"}, {"cs_cs013", "1"},        {"cs_posrq", "1"},
    };
    SeedRow r;
    // jxc_xtcs must be in the catalogue under this name, because the result is used at once. The
    // lookup happens when the provider runs, not when the provider map is built.
    const TableDef *t = findTable(QStringLiteral("jxc_xtcs"));
    for (const ColumnDef &c : t->columns) {
        // The id is a counter and is not given a value by the seed row.
        if (c.isKey())
            continue;
        // The start value by column type, which the loop below replaces if `defaults` names the
        // column. For example cs_cgdj ends as "2" and cs_hbfh as "￥", while a number column that
        // is not listed keeps "0". A name in `defaults` that matches no column has no effect and
        // raises no error.
        QVariant v = c.isText() ? QVariant(QString()) : QVariant(QStringLiteral("0"));
        for (const auto &[column, value] : defaults)
            if (c.name == QLatin1String(column))
                v = QString::fromUtf8(value);
        // A new database has every upgrade step already.
        if (c.name == QLatin1String("cs_employdate"))
            v = upgrade::currentMark();
        // Appended directly, without put, since the loop visits each column once. The row
        // therefore follows the order of the catalogue.
        r.append({c.name, v});
    }
    return one(r);
}

} // namespace

// The map is built on the first call and lives until the program ends, so the returned reference
// stays valid. It holds functions and not rows: the dates, edition texts and upgrade mark are
// worked out anew each time a provider is called.
const QHash<QString, SeedProvider> &seedProviders()
{
    // Keys are looked up exactly, so they must be spelled as the table names are. A QHash has no
    // fixed order, so nothing may depend on the order of the entries here; only the rows inside
    // one provider's list are ordered.
    static const QHash<QString, SeedProvider> map = {
        {QStringLiteral("jxc_skin"),
         [] {
             return one(row({{"skin_name", "iMaginary"}, {"a_name", "admin"}}));
         }},
        // The built-in account set: the main database.
        {QStringLiteral("jxc_xtzt"),
         [] {
             return one(
                 row({{"zt_sn", "100001"}, {"zt_name", "Storlane"}, {"zt_default", "1"}, {"zt_dbname", "jxc.mdb"}},
                     "zt_forbid", "zt_note zt_dbpwd"));
         }},
        {QStringLiteral("jxc_goodsclass"),
         [] {
             // The second class hangs below the first: its gc_pid of 1 is the gc_cid of "所有类别",
             // whose own gc_pid is 0. The seeded article in jxc_goods uses gc_cid 2, the default
             // class.
             return grid("gc_name gc_pid gc_cid gc_sn gc_jm gc_key",
                         {{"所有类别", "0", "1", "", "SYLB", "1"}, {"默认类别", "1", "2", "1000", "MRLB", "2"}});
         }},
        {QStringLiteral("jxc_goods"), goods},
        {QStringLiteral("jxc_color"),
         [] {
             return grid("color_sn color_name color_jm", {{"100001", "红色", "FXG"}, {"100002", "蓝色", "MKE B"}},
                         {{"color_date", "2012-01-01"}, {"color_click", "0"}});
         }},
        {QStringLiteral("jxc_dw"),
         [] {
             return grid("dw_sn dw_name", {{"100001", "件"}, {"100002", "套"}});
         }},
        {QStringLiteral("jxc_ggxh"),
         [] {
             return grid("gg_sn gg_name", {{"100001", "男式"}, {"100002", "女式"}});
         }},
        {QStringLiteral("jxc_ckxx"),
         [] {
             // ck_aname and ck_asn are lists in which each entry is closed by a comma, even a
             // single one. They hold the name and number of the operator seeded in jxc_admin, so
             // both have to follow a change there.
             return one(row({{"ck_sn", "100001"},
                             {"ck_name", "主仓库"},
                             {"ck_jm", "ZCK"},
                             {"ck_fzr", "小李"},
                             {"ck_aname", "admin,"},
                             {"ck_asn", "100001,"},
                             {"ck_default", "1"},
                             {"ck_pos", "1"},
                             {"ck_note", "各种商品"}}));
         }},
        {QStringLiteral("jxc_ghsxx"),
         [] {
             // The ck_sn of -1 matches no seeded warehouse; together with the name "所有仓库" it
             // stands for all warehouses. The seed rows of jxc_khxx and jxc_user use the same
             // pair.
             return one(row({{"ghs_sn", "100001"},
                             {"ghs_name", "普通供货商"},
                             {"ghs_jm", "PTGHS"},
                             {"ghs_note", "普通供货商为一些零碎的,不固定的商品供货商"},
                             {"ghs_default", "1"},
                             {"ck_sn", "-1"},
                             {"ck_name", "所有仓库"}},
                            "ghs_lwje ghs_pl ghs_forbid", "ghs_lxr ghs_tele ghs_address gt_name z_name"));
         }},
        {QStringLiteral("jxc_import"), importDictionary},
        {QStringLiteral("jxc_ghstype"),
         [] {
             return grid("gt_sn gt_name", {{"100001", "A级供货商"}, {"100002", "B级供货商"}, {"100003", "C级供货商"}},
                         {{"gt_default", "0"}});
         }},
        {QStringLiteral("jxc_zone"),
         [] {
             return grid(
                 "z_sn z_name z_jm",
                 {{"100001", "省会地区", "SHDQ"}, {"100002", "地市区域", "DSDQ"}, {"100003", "其他区域", "QTDQ"}},
                 {{"z_default", "0"}});
         }},
        {QStringLiteral("jxc_khxx"),
         [] {
             // Several values are copies from other seed rows: kt_sn 1000 and kt_name come from
             // the first row of jxc_khtype, and kh_usn and kh_uname carry the number and name of
             // the employee in jxc_user, each closed by a comma. Number and name have to be
             // changed together.
             return one(row({{"kh_sn", "100001"},
                             {"kh_name", "普通客户"},
                             {"kh_jm", "PTKH"},
                             {"kh_default", "1"},
                             {"kt_name", "零售客户"},
                             {"kh_uname", "默认员工,"},
                             {"kh_usn", "100001,"},
                             {"kt_sn", "1000"},
                             {"ck_sn", "-1"},
                             {"ck_name", "所有仓库"}},
                            "kh_lwje kh_pl kh_forbid", "kh_lxr kh_tele kh_address kh_note z_name"));
         }},
        {QStringLiteral("jxc_khtype"),
         [] {
             return grid("kt_sn kt_name",
                         {{"1000", "零售客户"},
                          {"1001", "一级"},
                          {"1002", "二级"},
                          {"1003", "三级"},
                          {"1004", "四级"},
                          {"1005", "五级"}},
                         {{"kt_default", "0"}});
         }},
        {QStringLiteral("jxc_user"),
         [] {
             return one(row({{"u_sn", "100001"},
                             {"u_name", "默认员工"},
                             {"u_jm", "MRYG"},
                             {"u_cg", "1"},
                             {"u_xs", "1"},
                             {"u_kc", "1"},
                             {"ck_sn", "-1"},
                             {"ck_name", "所有仓库"},
                             {"u_tctxt", "按销售额提成"}},
                            "u_tc u_cgpl u_xspl u_jy u_tcfs u_zdlr", "u_duty u_tele u_address"));
         }},
        {QStringLiteral("jxc_admin"),
         [] {
             // No password: the administrator sets one at the first sign-in.
             return one(
                 row({{"a_sn", "100001"}, {"a_name", "admin"}, {"r_sn", "100001"}, {"a_pos", "1"}, {"a_pwd", ""}},
                     "a_zreoje a_jy a_jyt"));
         }},
        {QStringLiteral("jxc_company"), company},
        {QStringLiteral("jxc_xjyh"), cashJournal},
        {QStringLiteral("jxc_fkfs"),
         [] {
             return grid("fk_sn fk_name", {{"100001", "现金"}, {"100002", "银行转帐"}});
         }},
        {QStringLiteral("jxc_hyfl"),
         [] {
             // The ranges from hl_jfxx to hl_jfsx do not overlap: the first row covers only 0, the
             // second starts at 1 and ends at 999999.
             return grid("hl_sn hl_name hl_jfxx hl_jfsx",
                         {{"100001", "无卡客户", "0", "0"}, {"100002", "初级会员", "1", "999999"}},
                         {{"hl_zk", "1"}, {"hl_pfsp", "1"}});
         }},
        {QStringLiteral("jxc_hyxx"),
         [] {
             // The customer without a card is itself a member row. Its hl_sn 100001 is the "无卡客户"
             // row of jxc_hyfl and its hh_sn 100001 the "不优惠" row of jxc_hyyh, so it needs both of
             // them.
             return one(row({{"hy_sn", "100001"},
                             {"hy_bh", "0000"},
                             {"hy_name", "无卡客户"},
                             {"hl_sn", "100001"},
                             {"hh_sn", "100001"},
                             {"hy_status", "1"}},
                            "hy_jf hy_zhje hy_ye hy_zje hy_sj hy_qx hy_cs hy_syje hy_xjsyje hy_glnl hy_cg hy_zjf"));
         }},
        {QStringLiteral("jxc_jfsz"),
         [] {
             return one(row({{"jf_jfgz", "1"}},
                            "jf_mfje jf_djjf jf_jsrjf jf_jsrjl jf_dbjf jf_srjflx jf_srjfbs jf_srjfts jf_yelj jf_hysk "
                            "jf_qchy jf_xgxf jf_ick jf_icktype jf_hyr jf_hyrzk",
                            "jf_dbrq1 jf_dbrq2 jf_hyr1 jf_hyr2 jf_hyrmy1 jf_hyrmy2"));
         }},
        {QStringLiteral("jxc_posprint"), receiptPrinter},
        {QStringLiteral("jxc_gnb"),
         [] {
             return grid("gn_name gn_jz", {{"付款结账", "187"},
                                           {"修改单价", "114"},
                                           {"修改数量", "191"},
                                           {"删除当前", "46"},
                                           {"删除全部", "34"},
                                           {"选择会员", "113"},
                                           {"打开钱箱", "117"},
                                           {"设为赠品", "115"},
                                           {"选择商品", "122"},
                                           {"选择员工", "121"},
                                           {"消费积分", "45"},
                                           {"挂单", "119"},
                                           {"解挂", "120"}});
         }},
        {QStringLiteral("jxc_posfont"),
         [] {
             return one(row({{"font_size", "14"}}));
         }},
        {QStringLiteral("jxc_yhzh"),
         [] {
             // The kinds end in a blank, the names do not.
             return grid("yh_sn yh_type yh_name",
                         {{"100001", "现金 ", "现金"},
                          {"100002", "工行合计 ", "工行帐号"},
                          {"100003", "建行合计 ", "建行帐号"}},
                         {{"yh_zje", "0"}, {"yh_note", ""}});
         }},
        {QStringLiteral("jxc_fylx"),
         [] {
             // fy_fx tells the direction: the four expense types have 0 and the income type has 1.
             return grid("fy_lx fy_fx fy_note", {{"费用", "0", "费用支出"},
                                                 {"运费", "0", "运费支出"},
                                                 {"包装费", "0", "包装费支出"},
                                                 {"应付工资", "0", "人员工资支出"},
                                                 {"收入", "1", "收入类型"}});
         }},
        {QStringLiteral("jxc_gdzclb"),
         [] {
             return one(row({{"lb_sn", "100001"}, {"lb_name", "默认类别"}}));
         }},
        {QStringLiteral("jxc_gdzccs"),
         [] {
             // One table serves five kinds of entry, told apart by gs_flag: 1 department, 2
             // keeper, 3 user, 4 unit, 5 auditor. The numbers in gs_sn run on across the kinds, so
             // gs_sn does not show the kind.
             return grid("gs_sn gs_name gs_flag", {{"100001", "默认部门", "1"},
                                                   {"100002", "默认保管人", "2"},
                                                   {"100003", "默认使用人", "3"},
                                                   {"100004", "台", "4"},
                                                   {"100005", "默认审核人", "5"}});
         }},
        {QStringLiteral("jxc_fd"), branch},
        {QStringLiteral("jxc_tmdy"), labelLayout},
        {QStringLiteral("jxc_email"),
         [] {
             // No column has a value of its own, so the named list is empty and the row consists
             // only of zeros and empty texts. The row still exists, with these columns filled
             // instead of NULL.
             return one(row({}, "e_lx e_fj1 e_fj2 e_fj3 e_fj4 e_fj5 e_fj6 e_fj7 e_fj8 e_fj9 e_send",
                            "e_smtp e_sqpwd e_email e_date"));
         }},
        {QStringLiteral("jxc_role"), role},
        {QStringLiteral("jxc_mryt"), tips},
        {QStringLiteral("jxc_xtcs"), settings},
        {QStringLiteral("jxc_txdisp"),
         [] {
             return one(row({{"t_mryt", "1"}, {"t_sjtx", "0"}}));
         }},
        {QStringLiteral("jxc_hyyh"),
         [] {
             // The factor hh_yh1 is 1, so the formula in the note leaves the amount as it is: a
             // deposit of 100 is paid as 100 * 1 = 100.
             return one(row({{"hh_sn", "100001"},
                             {"hh_name", "不优惠"},
                             {"hh_yh1", "1"},
                             {"hh_zlname", "存款优惠"},
                             {"hh_note", "实际款=所付存款*1"}},
                            "hh_zl hh_yh2 hh_yh3"));
         }},
        {QStringLiteral("jxc_hyzdy"),
         [] {
             // The six labels end in a blank.
             return grid("hz_sn hz_name", {{"100001", "电子邮件 "},
                                           {"100002", "证件类型 "},
                                           {"100003", "证件号码 "},
                                           {"100004", "单位职业 "},
                                           {"100005", "联系地址 "},
                                           {"100006", "其他信息 "}});
         }},
        {QStringLiteral("jxc_poscs"),
         [] {
             return one(row({{"pos_dkqx", "1"},
                             {"pos_jzqz", "24"},
                             {"pos_jsqz", "25"},
                             {"pos_jews", "2"},
                             {"pos_djws", "2"},
                             {"pos_zlws", "2"}},
                            "pos_qxjk pos_jkzl pos_tmlx pos_kxjk"));
         }},
        {QStringLiteral("jxc_dept"),
         [] {
             return one(row({{"de_sn", "100001"}, {"de_name", "默认部门"}}));
         }},
        {QStringLiteral("jxc_kdgs"),
         [] {
             // The numbers run without a gap from 1001 to 1023, so the next carrier would take
             // 1024.
             return grid("kg_sn kg_name", {{"1001", "EMS"},      {"1002", "顺丰快递"}, {"1003", "中通快递"},
                                           {"1004", "申通快递"}, {"1005", "天天快递"}, {"1006", "星晨急便"},
                                           {"1007", "圆通速递"}, {"1008", "韵达快运"}, {"1009", "宅急送"},
                                           {"1010", "中铁快运"}, {"1011", "汇通快运"}, {"1012", "信丰物流"},
                                           {"1013", "快捷快递"}, {"1014", "德邦快递"}, {"1015", "百世快运"},
                                           {"1016", "优速快递"}, {"1017", "速腾快递"}, {"1018", "远成快运"},
                                           {"1019", "韵达速递"}, {"1020", "百世快递"}, {"1021", "全速通国际快递"},
                                           {"1022", "汇升快递"}, {"1023", "联合快递"}});
         }},
    };
    return map;
}

} // namespace schema::data
