// The rights catalogue and the rights test.
#include "common/Rights.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/LikePattern.h"

namespace {

// Rights count from 1 and string positions from 0, so right 1 is read at position 0. With flags
// "101", index 3 is granted and index 2 refused; index 0 and index 4 lie outside the string and
// are refused too. A flags text that is empty or shorter than the catalogue therefore denies the
// rights it does not cover.
bool flagAt(const QString &flags, int index)
{
    // The range must be tested before at(), which requires a valid position. A character other
    // than "1" counts as refused.
    return index >= 1 && index <= flags.size() && flags.at(index - 1) == QLatin1Char('1');
}

} // namespace

// A right has no identifier but its place: callers pass the number and the role stores a character
// at that place. In "xsgl", for instance, "零售销售-退货" is right 14. Inserting, removing or moving a
// caption would shift the meaning of flags already stored, so a new right belongs at the end of
// its group. Some captions occur in two groups, such as "会员管理" in "rcgl" and "qtcz", so a caption
// alone does not identify a right.
const QVector<RightGroup> &RightsCatalogue()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers share one table.
    static const QVector<RightGroup> groups = {
        {QStringLiteral("cggl"),
         QStringLiteral("采购管理"),
         {QStringLiteral("采购进货"), QStringLiteral("采购退货"), QStringLiteral("往来账务"),
          QStringLiteral("进退货查询"), QStringLiteral("当前库存查询"), QStringLiteral("采购进货审核"),
          QStringLiteral("采购退货审核"), QStringLiteral("商品入库"), QStringLiteral("商品入库审核"),
          QStringLiteral("采购进货取消审核"), QStringLiteral("采购退货取消审核"), QStringLiteral("商品入库取消审核"),
          QStringLiteral("允许在采购进货待审核界面添加商品"), QStringLiteral("允许删除采购进货待审核单据"),
          QStringLiteral("采购进货允许增加新商品")}},
        {QStringLiteral("xsgl"),
         QStringLiteral("销售管理"),
         {QStringLiteral("批发销售"), QStringLiteral("销售退货"), QStringLiteral("会员账务"),
          QStringLiteral("销售退货查询"), QStringLiteral("当前库存查询"), QStringLiteral("零售销售"),
          QStringLiteral("商品销售审核"), QStringLiteral("顾客退货审核"), QStringLiteral("商品出库"),
          QStringLiteral("商品出库审核"), QStringLiteral("商品销售取消审核"), QStringLiteral("顾客退货取消审核"),
          QStringLiteral("商品出库取消审核"), QStringLiteral("零售销售-退货"), QStringLiteral("允许修改销售成本价"),
          QStringLiteral("允许在商品销售待审核界面添加商品"), QStringLiteral("允许删除商品销售待审核单据"),
          QStringLiteral("允许POS销售")}},
        {QStringLiteral("kcgl"),
         QStringLiteral("库存管理"),
         {QStringLiteral("库存调拨"), QStringLiteral("库存盘点"), QStringLiteral("库存报损报溢"),
          QStringLiteral("库存报警"), QStringLiteral("拆分、捆绑"), QStringLiteral("库存变动"),
          QStringLiteral("库存成本统计"), QStringLiteral("库存调拨审核"), QStringLiteral("库存盘点审核"),
          QStringLiteral("报损报溢审核"), QStringLiteral("拆分捆绑审核"), QStringLiteral("库存调拨取消审核"),
          QStringLiteral("库存盘点取消审核"), QStringLiteral("报损报溢取消审核"), QStringLiteral("拆分捆绑取消审核"),
          QStringLiteral("库存核对"), QStringLiteral("修改商品均价")}},
        {QStringLiteral("wlzk"),
         QStringLiteral("往来帐款"),
         {QStringLiteral("应收登记"), QStringLiteral("收款登记"), QStringLiteral("应收帐表"),
          QStringLiteral("应付登记"), QStringLiteral("付款登记"), QStringLiteral("应付帐表"),
          QStringLiteral("应收登记审核"), QStringLiteral("收款登记审核"), QStringLiteral("应付登记审核"),
          QStringLiteral("付款登记审核"), QStringLiteral("修改收付款日期"), QStringLiteral("进货发票管理"),
          QStringLiteral("销售发票管理"), QStringLiteral("进货发票审核"), QStringLiteral("销售发票审核")}},
        {QStringLiteral("tjgl"),
         QStringLiteral("统计报表"),
         {QStringLiteral("进货月报"), QStringLiteral("商品采购统计"), QStringLiteral("业务员采购统计"),
          QStringLiteral("会员账务"), QStringLiteral("商品销售统计"), QStringLiteral("业务员销售统计"),
          QStringLiteral("库存变动查询"), QStringLiteral("库存成本统计"), QStringLiteral("营业分析"),
          QStringLiteral("商品销售排行"), QStringLiteral("单据查询"), QStringLiteral("进销存统计"),
          QStringLiteral("POS销售流水账"), QStringLiteral("POS商品销售统计"), QStringLiteral("POS销售排行"),
          QStringLiteral("会员消费统计"), QStringLiteral("收银员收银统计"), QStringLiteral("收银员出入款管理"),
          QStringLiteral("POS销售提成")}},
        {QStringLiteral("rcgl"),
         QStringLiteral("日常管理"),
         {QStringLiteral("供货商管理"), QStringLiteral("业务员管理"), QStringLiteral("会员卡设置"),
          QStringLiteral("事件提醒"), QStringLiteral("会员管理"), QStringLiteral("费用及收入"),
          QStringLiteral("现金银行"), QStringLiteral("固定资产"), QStringLiteral("财务报表"),
          QStringLiteral("库存变动查询"), QStringLiteral("费用及收入审核"), QStringLiteral("现金银行审核")}},
        {QStringLiteral("qtcz"),
         QStringLiteral("其它操作"),
         {QStringLiteral("商品管理"),        QStringLiteral("供货商设置"),       QStringLiteral("会员卡设置"),
          QStringLiteral("员工设置"),        QStringLiteral("仓库设置"),         QStringLiteral("操作员设置"),
          QStringLiteral("显示商品成本价"),  QStringLiteral("允许更改单据日期"), QStringLiteral("显示商品销售价"),
          QStringLiteral("会员管理"),        QStringLiteral("价格管理"),         QStringLiteral("系统设置"),
          QStringLiteral("备份/恢复数据库"), QStringLiteral("查看日志"),         QStringLiteral("清除日志"),
          QStringLiteral("商品期初建账"),    QStringLiteral("报表设计"),         QStringLiteral("条码打印"),
          QStringLiteral("帐套管理"),        QStringLiteral("允许设置商品提成")}},
    };
    return groups;
}

// The comparison is exact and case-sensitive: "cggl" passes, while "CGGL" and an empty text do
// not. The rights tests below rely on it because a column name cannot be bound as an SQL parameter
// and has to be joined into the statement text.
bool IsRightGroup(const QString &column)
{
    for (const auto &g : RightsCatalogue())
        if (g.column == column)
            return true;
    return false;
}

// Uses the main database; the overload below takes the connection from the caller.
bool HasRight(const QString &column, int index) { return HasRight(MainDb(), column, index); }

// Tests the warehouse binding first, then the group name, then the flag of the role in CurRoleSn.
// No result is kept here between calls, so each test queries again.
bool HasRight(Database &db, const QString &column, int index)
{
    // The binding is a gate in front of all groups, whichever right is asked for. The
    // administrator role skips it, but its flags are still read below like those of other roles.
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn) {
        // One matching warehouse is enough; which one it is plays no part here. The escape clause
        // makes the backslash the escape character of the pattern.
        const auto bound = db.one(QStringLiteral("select ck_sn from jxc_ckxx where ck_asn like ? escape '\\'"),
                                  {LikeContains(CurAdminSn)});
        if (!bound)
            return false;
    }
    // Must stay ahead of the query, since column becomes part of the SQL text there.
    if (!IsRightGroup(column))
        return false;
    // column is one of the seven group names checked above.
    const QString flags =
        db.text(QStringLiteral("select ") + column + QStringLiteral(" from jxc_role where r_sn = ?"), {CurRoleSn});
    return flagAt(flags, index);
}

bool AdminHasRight(const QString &column, int index, const QString &name)
{
    return AdminHasRight(MainDb(), column, index, name);
}

// Finds the role through the operator's a_name instead of the session globals, so it can test
// someone other than the signed-in operator, such as a person authorising an action. With the
// flags "0100" in that role, index 2 is granted and index 1 refused.
bool AdminHasRight(Database &db, const QString &column, int index, const QString &name)
{
    // The name is bound as a parameter, but the column is not, so this check has to come before
    // the statement is built.
    if (!IsRightGroup(column))
        return false;
    const QString flags =
        db.text(QStringLiteral("select a.") + column
                    + QStringLiteral(" from jxc_role a, jxc_admin b where a.r_sn = b.r_sn and b.a_name = ?"),
                {name});
    return flagAt(flags, index);
}
