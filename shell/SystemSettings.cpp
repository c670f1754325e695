// System settings data.
#include "shell/SystemSettings.h"

#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "database/Schema.h"
#include "platform/AppSettings.h"

#include <cmath>

namespace settings {
namespace {

// Describes the system settings as a catalogue of fields and uses it to load, check and store them
// across four tables. Each field names its table, column, kind and limits, so a setting added to
// the catalogue is read by load and written by save without further code. Values travel as a map
// keyed by column name: load fills it, the window edits it, checkBeforeSave and checkMail examine
// it, and save writes it back. Each table is used through its row with the lowest id. The two
// secret columns are sealed in the database and clear in the map.
Field check(const char *column, const char *caption, Tab tab = System)
{
    return {QStringLiteral("jxc_xtcs"), QString::fromLatin1(column), QString::fromUtf8(caption), Kind::Check, tab};
}

// The position of the chosen item is what gets stored, starting at 0. Items may be appended, but
// inserting or reordering them changes the meaning of values already saved.
Field list(const char *table, const char *column, const char *caption, QStringList items, Tab tab)
{
    return {
        QString::fromLatin1(table), QString::fromLatin1(column), QString::fromUtf8(caption), Kind::List, tab, items};
}

// The range and decimals are applied by storedValue when saving. onlyWhile names a Check column;
// while that is off, the number is stored as 0. An empty name means no such condition.
Field number(const char *table, const char *column, const char *caption, double lo, double hi, int decimals, Tab tab,
             const char *onlyWhile = "")
{
    Field f{QString::fromLatin1(table), QString::fromLatin1(column), QString::fromUtf8(caption), Kind::Number, tab};
    f.minimum = lo;
    f.maximum = hi;
    f.decimals = decimals;
    f.onlyWhile = QString::fromLatin1(onlyWhile);
    return f;
}

// maxLength counts characters of the QString, not bytes; storedValue cuts longer text to it after
// trimming.
Field text(const char *table, const char *column, const char *caption, int maxLength, Tab tab)
{
    Field f{QString::fromLatin1(table), QString::fromLatin1(column), QString::fromUtf8(caption), Kind::Text, tab};
    f.maxLength = maxLength;
    return f;
}

// The same field inside a group box of its tab.
Field in(const char *group, Field f)
{
    f.group = QString::fromUtf8(group);
    return f;
}

// The literals are UTF-8 because they hold Chinese text; reading them as Latin-1 would garble
// them.
QStringList items(std::initializer_list<const char *> texts)
{
    QStringList l;
    for (const char *t : texts)
        l << QString::fromUtf8(t);
    return l;
}

const char *const kXtcs = "jxc_xtcs";
const char *const kPos = "jxc_poscs";
const char *const kMail = "jxc_email";
const char *const kCompany = "jxc_company";
const char *const kDrawer = "钱箱参数";
const char *const kScale = "条码秤参数";
const char *const kPayment = "微信支付宝参数";

} // namespace

// Column names must be unique across all four tables, because the value map and findField use the
// column alone as key.
const QVector<Field> &Fields()
{
    // Built on the first call and kept until the program ends, which is why findField may hand out
    // pointers into it. Some captions form one sentence with the field after them: the check
    // "销售单使用固定" is followed by a number captioned "行打印", which is stored while that check is on.
    static const QVector<Field> fields = [] {
        QVector<Field> f{
            text(kCompany, "c_name", "公司全名：", 64, Company),
            text(kCompany, "c_jc", "公司简名：", 16, Company),
            text(kCompany, "c_tele", "联系电话：", 32, Company),
            text(kCompany, "c_lxr", "联系人：", 32, Company),
            text(kCompany, "c_address", "联系地址：", 128, Company),
            text(kCompany, "c_note", "备        注：", 200, Company),

            list(kXtcs, "cs_cgdj", "采购进货、采购退货的单价显示为：", items({"平均进价", "最近进价", "预设进价"}),
                 System),
            list(kXtcs, "cs_xsdj", "销售时默认销售价格显示为：", items({"预设售价", "该客户上次售价"}), System),
            check("cs_xjyh", "启用现金银行功能"),
            check("cs_kc", "库存为零时允许出库"),
            check("cs_ct", "采购退货时只能退该供货商供应的商品"),
            check("cs_xt", "销售退货时只能退向该会员销售过的商品"),
            check("cs_employ", "采购时显示当前供货商历史信息"),
            check("cs_shdj", "单据保存后直接审核(选中后审核权限将被忽略)"),
            check("cs_barunique", "启用单据付款功能"),
            check("cs_zerocost", "启用单据收款功能"),
            check("cs_tmzdsc", "选择商品时，双击商品可以自动选择"),
            check("cs_sms", "会员充值、消费时自动发短信"),
            check("cs_cs009", "使用固定成本价--成本均价"),
            check("cs_cs010", "打印销售单时选择打印格式"),
            check("cs_cs011", "打印采购单时选择打印格式"),
            check("cs_cs014", "销售单日期记录到分秒"),
            check("cs_cs023", "进销存汇总表显示差额"),
            check("cs_cs027", "商品销售单审核时自动同步成本价"),
            check("cs_xgdj", "销售时允许修改销售单价"),
            check("cs_spbh", "增加商品基本信息时商品自动编号"),
            check("cs_ysdh", "采购进货或销售时有原始单号"),
            check("cs_cgyh", "操作员与仓库绑定"),
            check("cs_activate", "销售时显示当前会员历史信息"),
            check("cs_lsj", "启用商品销售零售价"),
            check("cs_kp", "启用发票记录功能"),
            check("cs_djzddy", "销售单据保存时自动打印"),
            check("cs_cs016", "采购单保存时自动打印"),
            check("cs_bcqdy", "单据保存之前不能打印"),
            check("cs_jhzk", "启用商品折扣功能"),
            number(kXtcs, "cs_zdzk", "最低销售折扣：", 0, 1, 4, System, "cs_jhzk"),
            check("cs_hcj", "选择商品时，按回车键开始查询"),
            check("cs_cs002", "销售时允许修改销售成本价"),
            check("cs_cs001", "客户预付款不足时给出提醒"),
            text(kXtcs, "cs_hbfh", "金额前面货币符号：", 3, System),
            check("cs_hs", "启用商品含税功能(采购、销售类单据)"),
            number(kXtcs, "cs_tax", "默认税率：", 0, 100, 4, System, "cs_hs"),
            list(kXtcs, "cs_xsjgts", "应收应付与实收实付之间的差额用", items({"平摊法", "优惠商品"}), System),
            list(kXtcs, "cs_activatets", "支付方式默认为", items({"实付结算", "余额记帐"}), System),
            list(kXtcs, "cs_cgje", "采购进货实付金额默认为", items({"应付金额", "零"}), System),
            list(kXtcs, "cs_xsje", "商品销售实收金额默认为", items({"应收金额", "零"}), System),
            number(kXtcs, "cs_xsws", "系统金额小数位数：", 0, 8, 0, System),
            number(kXtcs, "cs_cbjs", "系统数量小数位数：", 0, 8, 0, System),
            list(kXtcs, "cs_dbdj", "库存调拨单价使用", items({"成本均价", "预设售价", "预设进价"}), System),
            list(kXtcs, "cs_djrq", "采购、销售单据日期默认为", items({"系统日期", "上单日期"}), System),
            check("cs_zjews", "合计金额保留"),
            number(kXtcs, "cs_jews", "位小数，单价位数不变", 0, 8, 0, System, "cs_zjews"),
            list(kXtcs, "cs_dysx", "采购单、销售单商品打印顺序",
                 items({"默认顺序", "商品编号顺序", "商品名称顺序", "商品类别顺序"}), System),
            check("cs_sprk", "启用商品入库功能"),
            check("cs_spck", "启用商品出库功能"),
            check("cs_cs015", "销售单使用固定"),
            number(kXtcs, "cs_cs005", "行打印", 0, 99, 0, System, "cs_cs015"),
            check("cs_cs019", "采购单使用固定"),
            number(kXtcs, "cs_cs006", "行打印", 0, 99, 0, System, "cs_cs019"),
            list(kXtcs, "cs_cs031", "界面字体大小：",
                 items({"8号(最佳)", "9号", "10号", "11号(不推荐)", "12号(不推荐)"}), System),

            check("cs_posdj", "POS前端允许修改单价和折扣", Pos),
            check("cs_poshooktoday", "POS前端仅保存当天挂单信息", Pos),
            check("cs_possk", "同一条码重复扫描时数量自动累加", Pos),
            number(kXtcs, "cs_posfkws", "POS端结账小数位数：", 0, 9, 0, Pos),
            in(kDrawer, list(kPos, "pos_qxjk", "钱箱接口：", items({"无", "接小票机USB", "接小票机LPT "}), Pos)),
            in(kDrawer, {QString::fromLatin1(kPos), QStringLiteral("pos_dkqx"), QStringLiteral("结帐时自动打开钱箱"),
                         Kind::Check, Pos}),
            in(kDrawer, list(kPos, "pos_kxjk", "客显接口：",
                             items({"无", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}), Pos)),
            in(kDrawer, list(kXtcs, "cs_cs004", "客显速率：", items({"2400", "9600"}), Pos)),
            in(kScale, list(kPos, "pos_tmlx", "条码类型：",
                            items({"无", "数量(13位)", "金额(13位)", "数量+金额(18位)", "数量+单价(18位)",
                                   "金额+数量(18位)", "单价+数量(18位)"}),
                            Pos)),
            in(kScale, text(kPos, "pos_jzqz", "计重商品前缀：", 2, Pos)),
            in(kScale, text(kPos, "pos_jsqz", "计数商品前缀：", 2, Pos)),
            // Up to 3; a larger count is refused by the save's check, not put into the range.
            in(kScale, number(kPos, "pos_jews", "金额小数位数：", 0, 3, 0, Pos)),
            in(kScale, number(kPos, "pos_djws", "单价小数位数：", 0, 3, 0, Pos)),
            in(kScale, number(kPos, "pos_zlws", "重量小数位数：", 0, 3, 0, Pos)),
            in(kPayment, check("cs_wxzf", "启用微信支付宝支付功能", Pos)),
            in(kPayment, text(kXtcs, "cs_mchid", "商户ID：", 50, Pos)),
            in(kPayment, text(kXtcs, "cs_key", "商户KEY：", 50, Pos)),

            list(kMail, "e_lx", "邮箱类型：", items({"无", "我有邮箱授权密码", "使用公共邮箱发送"}), Mail),
            text(kMail, "e_smtp", "SMTP邮件服务器：", 64, Mail),
            text(kMail, "e_sqpwd", "邮箱授权密码：", 32, Mail),
            text(kMail, "e_email", "邮箱完整地址：", 64, Mail),
            {QString::fromLatin1(kMail), QStringLiteral("e_fj1"), QStringLiteral("商品销售汇总表"), Kind::Check, Mail},
            {QString::fromLatin1(kMail), QStringLiteral("e_fj2"), QStringLiteral("商品销售分类统计表"), Kind::Check,
             Mail},
            {QString::fromLatin1(kMail), QStringLiteral("e_fj3"), QStringLiteral("业务员业绩统计"), Kind::Check, Mail},
            {QString::fromLatin1(kMail), QStringLiteral("e_fj4"), QStringLiteral("入库日报"), Kind::Check, Mail},
        };
        return f;
    }();
    return fields;
}

// Returns null for an unknown column. That includes cs_employdate, which travels in the value map
// without being a field.
const Field *findField(const QString &column)
{
    for (const Field &f : Fields())
        if (f.column == column)
            return &f;
    return nullptr;
}

namespace {

// Starts with a space so it can follow a select list directly. It picks the same row that
// updateFirstRow changes, the one with the lowest id.
QString firstRowOf(const QString &table)
{
    return QStringLiteral(" from ") + table + QStringLiteral(" order by id limit 1");
}

bool isSealed(const QString &stored) { return stored.startsWith(QLatin1String("sealed:")); }

} // namespace

// Columns that load opens and save seals. save handles each of the two by name, so a further
// secret needs code there as well as an entry here.
const QStringList &secretColumns()
{
    static const QStringList columns{QStringLiteral("e_sqpwd"), QStringLiteral("cs_key")};
    return columns;
}

Values load(Database &db)
{
    Values v;
    // A table without a row is skipped and its fields stay absent from the map; a later read of
    // them gives false, 0 or empty text.
    for (const char *table : {kCompany, kXtcs, kPos, kMail}) {
        const auto row = db.one(QStringLiteral("select *") + firstRowOf(QString::fromLatin1(table)));
        if (!row)
            continue;
        for (const Field &f : Fields()) {
            if (f.table != QLatin1String(table))
                continue;
            const QString t = row->text(f.column);
            switch (f.kind) {
            case Kind::Check:
                // cs_cgyh counts as on for the exact text "1" alone; the other checks accept
                // whatever the row's yes test accepts.
                v.insert(f.column, f.column == QLatin1String("cs_cgyh") ? t == QLatin1String("1") : row->yes(f.column));
                break;
            case Kind::List:
                v.insert(f.column, int(row->integer(f.column)));
                break;
            case Kind::Number:
                v.insert(f.column, row->num(f.column));
                break;
            case Kind::Text:
                v.insert(f.column, t);
                break;
            }
        }
        // Not a field of the catalogue, but save writes this upgrade mark back from the map.
        // Without this step a save would blank it, and upgrade steps already done would no longer
        // be recognised.
        if (QLatin1String(table) == QLatin1String(kXtcs))
            v.insert(QStringLiteral("cs_employdate"), row->text(QStringLiteral("cs_employdate")));
    }
    // Stored sealed; a value an older version stored in clear is read as it is.
    for (const QString &column : secretColumns()) {
        // For a table without a row this gives empty text, which is not sealed and is therefore
        // inserted as it is.
        const QString stored = v.value(column).toString();
        v.insert(column, isSealed(stored) ? AppSettings::openSecret(stored) : stored);
    }
    return v;
}

namespace {

// Reads the columns by position: the bill number must be selected first and the goods code second.
std::optional<PendingLine> pending(Database &db, const QString &sql)
{
    const auto row = db.one(sql);
    if (!row)
        return std::nullopt;
    return PendingLine{row->text(0), row->text(1)};
}

} // namespace

// Finds the newest line whose quantity is not yet covered; nulls count as 0. With jh_sl 10,
// jh_rksl 6 and jh_qxsl 3 the line is pending, since 10 > 9; with jh_qxsl 4 it is not. An empty
// result means the receipt function can be switched off without leaving such a line.
std::optional<PendingLine> pendingReceiptLine(Database &db)
{
    return pending(
        db, QStringLiteral("select j_sn, g_sn from jxc_jhsp where jh_sl > coalesce(jh_rksl,0) + coalesce(jh_qxsl,0) "
                           "order by id desc limit 1"));
}

// The same test as for receipts, on the sales lines: ls_sl against the sum of ls_cksl and ls_qxsl.
std::optional<PendingLine> pendingIssueLine(Database &db)
{
    return pending(
        db,
        QStringLiteral("select gl_djh, g_sn from jxc_lsxssp where ls_sl > coalesce(ls_cksl,0) + coalesce(ls_qxsl,0) "
                       "order by id desc limit 1"));
}

QString receiptRefusal(const PendingLine &line)
{
    return QStringLiteral("至少有一种商品没有完成入库，\r\n\r\n") + QStringLiteral("单据号：") + line.billNo
           + QStringLiteral("，商品编号：") + line.goodsSn + QStringLiteral("\r\n\r\n")
           + QStringLiteral("不能取消商品入库功能！");
}

QString issueRefusal(const PendingLine &line)
{
    return QStringLiteral("至少有一种商品没有完成出库，\r\n\r\n") + QStringLiteral("单据号：") + line.billNo
           + QStringLiteral("，商品编号：") + line.goodsSn + QStringLiteral("\r\n\r\n")
           + QStringLiteral("不能取消商品出库功能！");
}

// Uses the condition of pendingReceiptLine, so that function finds nothing afterwards. A line with
// 10, 6 and 3 becomes 10, 10 and 0; lines already covered keep their figures. It opens no
// transaction of its own.
void completeReceiptLines(Database &db)
{
    db.exec(QStringLiteral(
        "update jxc_jhsp set jh_rksl = jh_sl, jh_qxsl = 0 where jh_sl > coalesce(jh_rksl,0) + coalesce(jh_qxsl,0)"));
}

// The counterpart for sales lines, matching the condition of pendingIssueLine.
void completeIssueLines(Database &db)
{
    db.exec(QStringLiteral(
        "update jxc_lsxssp set ls_cksl = ls_sl, ls_qxsl = 0 where ls_sl > coalesce(ls_cksl,0) + coalesce(ls_qxsl,0)"));
}

// Returns the message of the first rule that fails, or empty text when all hold. save does not
// call it, so it has to run before.
QString checkBeforeSave(const Values &v)
{
    auto text = [&](const char *c) { return v.value(QString::fromLatin1(c)).toString().trimmed(); };
    auto num = [&](const char *c) { return v.value(QString::fromLatin1(c)).toDouble(); };
    if (text("c_name").isEmpty() || text("c_jc").isEmpty())
        return QStringLiteral("公司信息必须填写！");
    // An infinite or undefined number has to be stopped here: storedValue's clamp lets an
    // undefined one through, and it has no integer to round to.
    for (const Field &f : Fields())
        if (f.kind == Kind::Number && !std::isfinite(v.value(f.column).toDouble()))
            return f.caption + QStringLiteral("不是有效的数字！");
    // Tests the values as entered. Left to storedValue, a 5 would silently be saved as 3 instead
    // of being refused.
    if (num("pos_jews") > 3 || num("pos_djws") > 3 || num("pos_zlws") > 3)
        return QStringLiteral("POS金额小数位数、POS单价小数位数、\r\n\r\nPOS重量小数位数，不能超过3位");
    // Both are compared after trimming, so a trailing blank does not make two prefixes different.
    if (text("pos_jzqz") == text("pos_jsqz"))
        return QStringLiteral("计重前缀和计数前缀不能相同！");
    return {};
}

// Type 0 means no mail and passes without further tests. Type 2 needs just the address, and type 1
// also its own server and password. The password must be in the map even when it was not retyped,
// which holds for values that came from load.
QString checkMail(const Values &v)
{
    auto text = [&](const char *c) { return v.value(QString::fromLatin1(c)).toString().trimmed(); };
    const int type = v.value(QStringLiteral("e_lx")).toInt();
    if (type != 0) {
        const QString address = text("e_email");
        if (address.isEmpty())
            return QStringLiteral("邮箱地址必须输入！");
        if (!address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.')))
            return QStringLiteral("邮箱地址不对，请重新输入！");
        if (type == 1) {
            if (text("e_smtp").isEmpty() || text("e_sqpwd").isEmpty())
                return QStringLiteral("SMTP邮件服务器和邮箱授权密码必须输入！");
            if (!text("e_smtp").contains(QLatin1Char('.')))
                return QStringLiteral("SMTP邮件服务器不正确，请重新输入！");
        }
    }
    return {};
}

namespace {

// Turns an edited value into what the column holds, by the kind of the field. A missing value
// becomes 0 or empty text, depending on the kind.
QVariant storedValue(const Field &f, const Values &v)
{
    const QVariant raw = v.value(f.column);
    switch (f.kind) {
    case Kind::Check:
        return raw.toBool() ? 1 : 0;
    case Kind::List:
        // A list with nothing chosen may give -1; it is stored as the first item.
        return qMax(0, raw.toInt());
    case Kind::Text: {
        QString t = raw.toString().trimmed();
        // Company texts are also passed through SafeNameText. The cut to maxLength comes last, so
        // it applies to the final text.
        if (f.table == QLatin1String("jxc_company"))
            t = SafeNameText(t);
        return f.maxLength > 0 ? t.left(f.maxLength) : t;
    }
    case Kind::Number: {
        // The number goes to 0 along with its switch: with cs_hs off, an entered cs_tax of 13 is
        // stored as 0.
        if (!f.onlyWhile.isEmpty() && !v.value(f.onlyWhile).toBool())
            return 0;
        // Clamped first, then rounded: for cs_zdzk, 1.5 becomes 1 and 0.85678 becomes 0.8568.
        // Fields without decimals are stored as whole numbers, so 2.6 becomes 3.
        const double x = std::clamp(raw.toDouble(), f.minimum, f.maximum);
        return f.decimals > 0 ? QVariant(R(x, f.decimals)) : QVariant(qint64(std::llround(x)));
    }
    }
    return raw;
}

// Sets the table's catalogue fields except those in skip, then the extra columns. A column passed
// in extra that is also a field must be in skip, or it would be set twice. Names and parameters
// are appended in pairs, which keeps the placeholders in order. On an empty table the update
// changes nothing.
void updateFirstRow(Database &db, const QString &table, const Values &v, const QStringList &skip = {},
                    const QVector<QPair<QString, QVariant>> &extra = {})
{
    QStringList sets;
    Params params;
    for (const Field &f : Fields()) {
        if (f.table != table || skip.contains(f.column))
            continue;
        sets << f.column + QStringLiteral(" = ?");
        params << storedValue(f, v);
    }
    for (const auto &[column, value] : extra) {
        sets << column + QStringLiteral(" = ?");
        params << value;
    }
    // Column names are the catalogue's own; every value is bound.
    db.exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" where id = (select min(id) from ") + table + QStringLiteral(")"),
            params);
}

} // namespace

// Expects the complete map from load with the edits applied, because a column missing from it is
// overwritten with 0 or empty text. retyped lists the secret columns the operator entered anew;
// the others keep their stored value. The four tables change in one transaction, so a failure
// leaves none of them half updated.
void save(Database &db, const Values &v, const QStringList &retyped)
{
    // A secret that was cleared is stored as empty text, so it still reads as not set.
    auto sealed = [&](const QString &column) {
        const QString plain = v.value(column).toString().trimmed();
        return QVariant(plain.isEmpty() ? QString() : AppSettings::sealSecret(plain));
    };
    const QString key = QStringLiteral("cs_key");
    // Columns outside the catalogue: three are set to 0 on each save, and the upgrade mark is
    // written back as loaded.
    QVector<QPair<QString, QVariant>> xtcs{
        {QStringLiteral("cs_barcode"), 0},
        {QStringLiteral("cs_xsyh"), 0},
        {QStringLiteral("cs_cs032"), 0},
        {QStringLiteral("cs_employdate"), v.value(QStringLiteral("cs_employdate")).toString()}};
    if (retyped.contains(key))
        xtcs.append({key, sealed(key)});

    Transaction tx(db);
    updateFirstRow(db, QStringLiteral("jxc_company"), v);
    // cs_key is skipped as an ordinary field, which would store it in clear; it is written through
    // the extra list, sealed, if it was retyped.
    updateFirstRow(db, QStringLiteral("jxc_xtcs"), v, {key}, xtcs);
    updateFirstRow(db, QStringLiteral("jxc_poscs"), v);

    const int type = v.value(QStringLiteral("e_lx")).toInt();
    const QString host = v.value(QStringLiteral("e_smtp")).toString().trimmed();
    const QString address = v.value(QStringLiteral("e_email")).toString().trimmed();
    // Taken from the map in clear, so a password that was stored earlier and not retyped still
    // counts as present for e_send.
    const QString password = v.value(QStringLiteral("e_sqpwd")).toString().trimmed();
    QVector<QPair<QString, QVariant>> mail{{QStringLiteral("e_fj9"), 0}, {QStringLiteral("e_date"), QString()}};
    if (retyped.contains(QStringLiteral("e_sqpwd")))
        mail.append({QStringLiteral("e_sqpwd"), sealed(QStringLiteral("e_sqpwd"))});
    bool anyAttachment = false;
    // A copy, because the caller's values are const and the attachment checks may have to be
    // switched off for storing.
    Values mailValues = v;
    for (const char *c : {"e_fj1", "e_fj2", "e_fj3", "e_fj4"}) {
        const QString column = QString::fromLatin1(c);
        // Without a mailbox type the four report checks are stored as off, whatever was ticked.
        if (type == 0)
            mailValues.insert(column, false);
        anyAttachment = anyAttachment || mailValues.value(column).toBool();
    }
    // e_send is derived here and not chosen by the operator. Type 2 with an address and one report
    // ticked gives 1; type 1 without a password gives 0, and so does any type with no report
    // ticked.
    const bool send =
        type != 0 && !address.isEmpty() && !(type == 1 && (host.isEmpty() || password.isEmpty())) && anyAttachment;
    mail.append({QStringLiteral("e_send"), send ? 1 : 0});
    updateFirstRow(db, QStringLiteral("jxc_email"), mailValues, {QStringLiteral("e_sqpwd")}, mail);
    tx.commit();
}

// Covers the settings, POS and mail tables; the company details are not in the list and stay as
// they are. The mark is read before CreateTable runs and put back afterwards within the same
// transaction, so a failure cannot leave the database without it.
void resetDefaults(Database &db)
{
    Transaction tx(db);
    // The upgrade mark stays: steps that only change data must never run twice.
    const QString mark = db.text(QStringLiteral("select cs_employdate") + firstRowOf(QStringLiteral("jxc_xtcs")));
    for (const char *table : {kXtcs, kPos, kMail})
        CreateTable(db, QString::fromLatin1(table));
    db.exec(QStringLiteral("update jxc_xtcs set cs_employdate = ?"), {mark});
    tx.commit();
}

} // namespace settings
