// The descriptions of the document kinds.
#include "common/DocumentKind.h"

#include "common/AccountDocuments.h"
#include "common/Accounts.h"
#include "common/CancelAudit.h"
#include "common/CashDocuments.h"
#include "common/ExpensePosting.h"
#include "common/PostPurchase.h"
#include "common/PostSale.h"
#include "common/PostStock.h"

namespace {

// Goods columns every document line query of printing carries.
#define GOODS_COLUMNS "g.dw_name, g.gg_name, g.color_name"

// Text goes through fromUtf8 because captions and log texts are Chinese; the literals have to
// reach the compiler as UTF-8, or the captions would show garbled. Table and column names are
// plain ASCII and come out the same either way.
QString u(const char *text) { return QString::fromUtf8(text); }

} // namespace

// Hands out references to function-local statics, so the result may be kept for the life of the
// program and never needs freeing. Each table is built once, on the first call.
const PartnerTable &PartnerTableOf(PartnerKind kind)
{
    // The empty table stands in for kinds without a partner, so callers get a valid reference
    // instead of a null pointer. Its fields are empty strings, so test `table` for empty before
    // putting it into a statement.
    static const PartnerTable none;
    // These initializers are positional and must follow the member order of PartnerTable: table,
    // code, name, short code, phone, address, disabled, default, caption, contact. All fields are
    // QString, so two swapped entries still compile and only show up as a wrong column in a query.
    static const PartnerTable supplier{u("jxc_ghsxx"),   u("ghs_sn"),     u("ghs_name"),    u("ghs_jm"), u("ghs_tele"),
                                       u("ghs_address"), u("ghs_forbid"), u("ghs_default"), u("供货商"), u("ghs_lxr")};
    static const PartnerTable customer{u("jxc_khxx"),   u("kh_sn"),     u("kh_name"),    u("kh_jm"), u("kh_tele"),
                                       u("kh_address"), u("kh_forbid"), u("kh_default"), u("客户"),  u("kh_lxr")};
    // Members are never disabled or default by a column of their own: the member look-up decides.
    static const PartnerTable member{u("jxc_hyxx"),   u("hy_sn"), u("hy_name"), u("hy_jm"), u("hy_tele"),
                                     u("hy_address"), QString(),  QString(),    u("会员"),  QString()};
    // None and WarehousePair both fall to the default branch. A new partner kind does so too until
    // it gets its own case, and would then look like a kind without a partner.
    switch (kind) {
    case PartnerKind::Supplier:
        return supplier;
    case PartnerKind::Member:
        return member;
    case PartnerKind::Customer:
        return customer;
    default:
        return none;
    }
}

// A purchase receipt keeps its number in j_sn in both header and lines, where the other goods
// documents use gl_djh; shared code must therefore take the column from `number` and `lineNumber`.
// Cancelling its audit tests the stock of ck_sn. `discountAmount` and `lineColumns` keep their
// defaults, so header discount, net, tax, discount rate and remark all apply. The print query
// leaves out lines with a null or empty g_sn, and its inner joins drop a line whose goods or goods
// class is gone.
const DocumentKind &PurchaseReceiptKind()
{
    // Designated initializers must stand in the order the members are declared in DocumentKind. A
    // member left out takes its default there: empty text, right number 0, or a null routine.
    // Adding a field with a default therefore leaves the descriptions valid, but moving one can
    // stop them compiling.
    static const DocumentKind k{
        .code = u("cgjh"),
        .prefix = u("CJ"),
        .caption = u("采购进货"),
        .documentName = u("采购进货单"),
        .headerTable = u("jxc_jhd"),
        .lineTable = u("jxc_jhsp"),
        .number = u("j_sn"),
        .lineNumber = u("j_sn"),
        .columnPrefix = u("j_"),
        .linePrefix = u("jh_"),
        .dateColumn = u("j_jhrq"),
        .partnerColumn = u("ghs_sn"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_cg"),
        .stockTestWarehouse = u("ck_sn"),
        .cancelReset = u(", j_hkje = 0"),
        .contracts = true,
        .receivesGoods = true,
        .partner = PartnerKind::Supplier,
        .rights = {.group = u("cggl"),
                   .entry = 1,
                   .audit = 6,
                   .cancel = 10,
                   .deletePending = 14,
                   .addPendingLine = 13,
                   .newGoods = 15},
        .templates = {u("cgjh.fr3"), u("cgjh2.fr3")},
        .listTemplate = u("cgjhdsh.fr3"),
        .printLog = u("打印采购进货单"),
        .printLines =
            u("select l.*, g.g_name, " GOODS_COLUMNS ", g.g_sptm, g.g_bz, g.g_sccs, c.gc_name, g.gc_sn from jxc_jhsp l "
              "inner join jxc_goods g on g.g_sn = l.g_sn inner join jxc_goodsclass c on c.gc_sn = g.gc_sn "
              "where l.j_sn = ? and coalesce(l.g_sn, '') <> ''"),
        .post = PostPurchaseReceipt,
        .cancel = CancelPurchaseAudit,
    };
    return k;
}

// Both prefixes are th_, for the header's columns and the lines' amounts alike, so only the table
// alias tells them apart in a join. `stockTestWarehouse` stays empty, so cancelling the audit
// names no warehouse to test. `cancelReset` begins with a comma because it is added behind other
// columns of an update; an empty one adds nothing.
const DocumentKind &PurchaseReturnKind()
{
    static const DocumentKind k{
        .code = u("cgth"),
        .prefix = u("CT"),
        .caption = u("采购退货"),
        .documentName = u("采购退货单"),
        .headerTable = u("jxc_thd"),
        .lineTable = u("jxc_thsp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("th_"),
        .linePrefix = u("th_"),
        .dateColumn = u("th_thrq"),
        .partnerColumn = u("ghs_sn"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_cg"),
        .cancelReset = u(", th_hkje = 0"),
        .discountAmount = false,
        .partner = PartnerKind::Supplier,
        // Keying returns (2) is also what changes a pending one: its lines and its deletion.
        .rights = {.group = u("cggl"),
                   .entry = 2,
                   .audit = 7,
                   .cancel = 11,
                   .deletePending = 2,
                   .addPendingLine = 2,
                   .modifyLine = 2},
        .templates = {u("cgth.fr3"), u("cgth2.fr3")},
        .listTemplate = u("cgthdsh.fr3"),
        .printLog = u("打印采购退货单"),
        .printLines =
            u("select l.*, g.g_name, " GOODS_COLUMNS ", g.g_sptm, g.g_bz, g.g_sccs, c.gc_name from jxc_thsp l "
              "inner join jxc_goods g on g.g_sn = l.g_sn inner join jxc_goodsclass c on c.gc_sn = g.gc_sn "
              "where l.gl_djh = ? order by l.id"),
        .post = PostPurchaseReturn,
        .cancel = CancelPurchaseReturnAudit,
    };
    return k;
}

// The pending condition and the cancel reset belong together: the list shows only slips whose
// ls_dhbz is 0 or null, and cancelling an audit sets it back to 0 so that the slip passes that
// test again. The partner is a member although the column is kh_sn: its value is looked up as
// hy_sn in jxc_hyxx.
const DocumentKind &SalesSlipKind()
{
    // In the print query coalesce keeps a null t_zp from turning the whole goods name null. The
    // printed sj is the gross unit price after discount: ls_taxdj 100 with ls_dzl 0.9 prints 90.
    // Lines with ls_dzl of 0 or null are left off the print.
    static const DocumentKind k{
        .code = u("spxs"),
        .prefix = u("XS"),
        .caption = u("商品销售"),
        .documentName = u("商品销售单"),
        .headerTable = u("jxc_lsxsd"),
        .lineTable = u("jxc_lsxssp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("ls_"),
        .linePrefix = u("ls_"),
        .dateColumn = u("ls_xsrq"),
        .partnerColumn = u("kh_sn"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_xs"),
        .cancelReset = u(", ls_dhbz = 0, ls_hkje = 0"),
        .pendingCondition = u(" and coalesce(d.ls_dhbz, 0) = 0"),
        .contracts = true,
        .partner = PartnerKind::Member,
        .rights = {.group = u("xsgl"), .entry = 1, .audit = 7, .cancel = 11, .deletePending = 17, .addPendingLine = 16},
        .templates = {u("spxs.fr3"), u("spxs4.fr3"), u("spxs2.fr3")},
        .listTemplate = u("spxsdsh.fr3"),
        .printLog = u("打印商品销售单"),
        .printLines =
            u("select l.*, g.g_name || coalesce(l.t_zp, '') as g_name, " GOODS_COLUMNS ", l.ls_taxdj * l.ls_dzl as sj, "
              "g.g_sptm, g.g_bz, g.g_sccs, c.gc_name, g.gc_sn from jxc_lsxssp l inner join jxc_goods g on g.g_sn = "
              "l.g_sn "
              "inner join jxc_goodsclass c on c.gc_sn = g.gc_sn where l.gl_djh = ? and l.ls_dzl > 0"),
        .post = PostSale,
        .cancel = CancelSaleAudit,
    };
    return k;
}

// Shares the th_ prefix and the gl_djh number column with purchase returns, so only the table
// names separate the two in a statement. Cancelling the audit tests the stock of ck_sn.
const DocumentKind &SalesReturnKind()
{
    // The pending list's wfje keeps the sign of the stored amounts: a th_yfje of -100 with a
    // th_sfje of -60 gives -40, so 40 is still to be paid back to the customer. A null in either
    // column makes wfje null.
    static const DocumentKind k{
        .code = u("xsth"),
        .prefix = u("XT"),
        .caption = u("顾客退货"),
        .documentName = u("顾客退货单"),
        .headerTable = u("jxc_xsthd"),
        .lineTable = u("jxc_xsthsp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("th_"),
        .linePrefix = u("th_"),
        .dateColumn = u("th_xsrq"),
        .partnerColumn = u("kh_sn"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_xs"),
        .stockTestWarehouse = u("ck_sn"),
        .cancelReset = u(", th_hkje = 0"),
        .discountAmount = false,
        // Without a discount on the header what is owed is the due less the paid amount (both negated).
        .pendingExtra = u(", d.th_yfje - d.th_sfje as wfje"),
        .partner = PartnerKind::Member,
        .rights = {.group = u("xsgl"), .entry = 2, .audit = 8, .cancel = 12},
        .templates = {u("xsth.fr3"), u("xsth4.fr3"), u("xsth2.fr3")},
        .listTemplate = u("xsthdsh.fr3"),
        .printLog = u("打印顾客退货单"),
        .printLines =
            u("select l.*, g.g_name, " GOODS_COLUMNS ", g.g_sptm, g.g_bz, g.g_sccs, c.gc_name from jxc_xsthsp l "
              "inner join jxc_goods g on g.g_sn = l.g_sn inner join jxc_goodsclass c on c.gc_sn = g.gc_sn "
              "where l.gl_djh = ? order by l.id"),
        .post = PostSalesReturn,
        .cancel = CancelSalesReturnAudit,
    };
    return k;
}

// A transfer has two warehouse columns: goods leave ck_out and arrive in ck_in. Cancelling its
// audit tests ck_in, because that is where the goods have to be taken from again. WarehousePair
// has no partner table, so `partnerTable()` returns the empty one and `partnerColumn` stays empty.
const DocumentKind &TransferKind()
{
    // Lines keep price and total, since `price` stays true, and also the sale price of the moment
    // they were added. The print query does not use that stored price: it multiplies the quantity
    // by the goods' present g_sj, so 3 pieces at 25 print a zje of 75, and a later price change
    // alters a reprint.
    static const DocumentKind k{
        .code = u("kcdb"),
        .prefix = u("DB"),
        .caption = u("库存调拨"),
        .documentName = u("库存调拨单"),
        .headerTable = u("jxc_kcdbd"),
        .lineTable = u("jxc_dbsp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("db_"),
        .linePrefix = u("db_"),
        .dateColumn = u("db_dbrq"),
        .warehouseColumn = u("ck_out"),
        .handlerFlag = u("u_kc"),
        .stockTestWarehouse = u("ck_in"),
        .discountAmount = false,
        .lineColumns = {.net = false, .tax = false, .discount = false, .remark = false, .salePrice = true},
        .secondWarehouseColumn = u("ck_in"),
        .partner = PartnerKind::WarehousePair,
        .rights = {.group = u("kcgl"), .entry = 1, .audit = 8, .cancel = 12},
        .templates = {u("kcdbd.fr3"), u("kcdbd2.fr3")},
        .listTemplate = u("kcdbdsh.fr3"),
        .printLog = u("打印库存调拨单"),
        .printLines =
            u("select l.*, g.g_name, g.g_jm, " GOODS_COLUMNS ", g.g_sj, l.db_sl * g.g_sj as zje from jxc_dbsp l "
              "inner join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id"),
        .post = PostTransfer,
        .cancel = CancelTransferAudit,
    };
    return k;
}

// The difference cysl is pd_sl less kc_sl, worked out in each query and not read from a column: 8
// against 10 gives -2, a shortage. The same formula stands in `lineExtra` (alias s),
// `pendingExtra` (alias d, the header's totals) and the print query (alias l); change all three
// together.
const DocumentKind &StocktakeKind()
{
    // Lines print newest first, by descending id, unlike the other goods documents that sort by
    // id.
    static const DocumentKind k{
        .code = u("kcpd"),
        .prefix = u("PD"),
        .caption = u("库存盘点"),
        .documentName = u("库存盘点单"),
        .headerTable = u("jxc_kcpd"),
        .lineTable = u("jxc_kcpdsp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("pd_"),
        .linePrefix = u("pd_"),
        .dateColumn = u("pd_rq"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_kc"),
        .discountAmount = false,
        .lineColumns = {.net = false, .tax = false, .discount = false, .remark = false},
        .lineExtra = u(", s.pd_sl - s.kc_sl as cysl"),
        .pendingExtra = u(", d.pd_sl - d.kc_sl as cysl"),
        .rights = {.group = u("kcgl"), .entry = 2, .audit = 9, .cancel = 13},
        .templates = {u("kcpdd.fr3")},
        .listTemplate = u("kcpddsh.fr3"),
        .printLog = u("打印库存盘点单"),
        .printLines =
            u("select l.*, g.g_name, " GOODS_COLUMNS ", l.pd_sl - l.kc_sl as cysl, g.g_sptm from jxc_kcpdsp l "
              "inner join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id desc"),
        .post = PostStocktake,
        .cancel = CancelStocktake,
    };
    return k;
}

// Splits and bundles use the same right numbers (entry 5, audit 11, cancel 15), so a right granted
// for one holds for the other too.
const DocumentKind &SplitKind()
{
    // The warehouse name comes from the line's own ck_sn, not the header's. The left join keeps a
    // line whose warehouse is empty or deleted, with ck_name null; an inner join would drop it
    // from the print.
    static const DocumentKind k{
        .code = u("spcf"),
        .prefix = u("CF"),
        .caption = u("商品拆分"),
        .documentName = u("商品拆分单"),
        .headerTable = u("jxc_cfd"),
        .lineTable = u("jxc_cfsp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("cf_"),
        .linePrefix = u("cf_"),
        .dateColumn = u("cf_cfrq"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_kc"),
        .discountAmount = false,
        .lineColumns = {.net = false, .tax = false, .discount = false, .remark = false},
        .rights = {.group = u("kcgl"), .entry = 5, .audit = 11, .cancel = 15},
        .templates = {u("cfd.fr3"), u("cfd2.fr3")},
        .listTemplate = u("cfddsh.fr3"),
        .printLog = u("打印商品拆分单"),
        .printLines = u("select l.*, g.g_name, " GOODS_COLUMNS
                        ", c.ck_name from jxc_cfsp l inner join jxc_goods g on g.g_sn = l.g_sn "
                        "left join jxc_ckxx c on c.ck_sn = l.ck_sn where l.gl_djh = ? order by l.id"),
        .post = PostSplit,
        .cancel = CancelSplitAudit,
    };
    return k;
}

// Mirrors the split description with its own tables, kb_ prefix, templates and routines. A change
// to the print query or to the rights usually belongs in both.
const DocumentKind &BundleKind()
{
    static const DocumentKind k{
        .code = u("spkb"),
        .prefix = u("KB"),
        .caption = u("商品捆绑"),
        .documentName = u("商品捆绑单"),
        .headerTable = u("jxc_kbd"),
        .lineTable = u("jxc_kbsp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("kb_"),
        .linePrefix = u("kb_"),
        .dateColumn = u("kb_kbrq"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_kc"),
        .discountAmount = false,
        .lineColumns = {.net = false, .tax = false, .discount = false, .remark = false},
        .rights = {.group = u("kcgl"), .entry = 5, .audit = 11, .cancel = 15},
        .templates = {u("kbd.fr3"), u("kbd2.fr3")},
        .listTemplate = u("kbddsh.fr3"),
        .printLog = u("打印商品捆绑单"),
        .printLines = u("select l.*, g.g_name, " GOODS_COLUMNS
                        ", c.ck_name from jxc_kbsp l inner join jxc_goods g on g.g_sn = l.g_sn "
                        "left join jxc_ckxx c on c.ck_sn = l.ck_sn where l.gl_djh = ? order by l.id"),
        .post = PostBundle,
        .cancel = CancelBundleAudit,
    };
    return k;
}

// Losses and overflows print through the same templates, bsby and bsbydsh, although their columns
// are named bs_ and by_. The aliases sl, dj, zje and dnote give both the same dataset fields, so
// renaming one here breaks the shared templates. `remark` is false because the line's note is in
// bs_note and not in a bz column.
const DocumentKind &LossKind()
{
    static const DocumentKind k{
        .code = u("spbs"),
        .prefix = u("BS"),
        .caption = u("商品报损"),
        .documentName = u("商品报损单"),
        .headerTable = u("jxc_bsd"),
        .lineTable = u("jxc_bssp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("bs_"),
        .linePrefix = u("bs_"),
        .dateColumn = u("bs_bsrq"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_kc"),
        .discountAmount = false,
        .lineColumns = {.net = false, .tax = false, .discount = false, .remark = false},
        .lineExtra = u(", s.bs_sl as sl, s.bs_zje as zje, s.bs_note as dnote"),
        .rights = {.group = u("kcgl"), .entry = 3, .audit = 10, .cancel = 14},
        .templates = {u("bsby.fr3"), u("bsby2.fr3")},
        .listTemplate = u("bsbydsh.fr3"),
        .printLog = u("打印商品报损单"),
        .printLines =
            u("select l.bs_sl as sl, l.bs_dj as dj, l.bs_zje as zje, l.bs_note as dnote, l.gl_djh, "
              "g.g_name, " GOODS_COLUMNS
              ", l.g_sn from jxc_bssp l inner join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id"),
        .post = PostLoss,
        .cancel = CancelLossAudit,
    };
    return k;
}

// Has the same right numbers as a loss (entry 3, audit 10, cancel 14) and the same aliases, which
// the shared templates depend on. Keep its query in step with the one of losses.
const DocumentKind &OverflowKind()
{
    static const DocumentKind k{
        .code = u("spby"),
        .prefix = u("BY"),
        .caption = u("商品报溢"),
        .documentName = u("商品报溢单"),
        .headerTable = u("jxc_byd"),
        .lineTable = u("jxc_bysp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("by_"),
        .linePrefix = u("by_"),
        .dateColumn = u("by_byrq"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_kc"),
        .discountAmount = false,
        .lineColumns = {.net = false, .tax = false, .discount = false, .remark = false},
        .lineExtra = u(", s.by_sl as sl, s.by_zje as zje, s.by_note as dnote"),
        .rights = {.group = u("kcgl"), .entry = 3, .audit = 10, .cancel = 14},
        .templates = {u("bsby.fr3"), u("bsby2.fr3")},
        .listTemplate = u("bsbydsh.fr3"),
        .printLog = u("打印商品报溢单"),
        .printLines =
            u("select l.by_sl as sl, l.by_dj as dj, l.by_zje as zje, l.by_note as dnote, l.gl_djh, "
              "g.g_name, " GOODS_COLUMNS
              ", l.g_sn from jxc_bysp l inner join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id"),
        .post = PostOverflow,
        .cancel = CancelOverflowAudit,
    };
    return k;
}

// Describes only what printing needs: the line table, its number column and the line query. Header
// table, state columns and both routines stay empty, so code that posts, cancels or lists pending
// documents must not be handed this kind. Its prefix has four letters where the others have two.
const DocumentKind &CustomerLoanKind()
{
    static const DocumentKind k{
        .code = u("khjh"),
        .prefix = u("khjh"),
        .lineTable = u("jxc_khjhsp"),
        .lineNumber = u("gl_djh"),
        .partner = PartnerKind::Customer,
        .printLog = u("打印客户借货单"),
        .printLines =
            u("select l.*, g.g_name, " GOODS_COLUMNS " from jxc_khjhsp l inner join jxc_goods g on g.g_sn = l.g_sn "
              "where l.gl_djh = ? order by l.id"),
    };
    return k;
}

// With no header or line table, only the code, prefix and log text may be read from this
// description; `printLines` is empty and must not be run as a statement.
const DocumentKind &ExchangeKind()
{
    // An exchange prints from the lines the sale window hands over; it has no stored line query.
    static const DocumentKind k{.code = u("xshh"), .prefix = u("XH"), .printLog = u("打印商品换货单")};
    return k;
}

// Goods receipt: audited purchases' goods arriving in physical stock. Its lines carry a
// quantity against a purchase line (j_sn, id2), no price; keying them (8) is also what
// changes and deletes a pending receipt. Its audit and cancel live with purchasing: they
// post no ledger row, only physical stock and the received quantities.
const DocumentKind &GoodsReceiptKind()
{
    // `post` and `cancel` stay null here, so a caller has to test them before calling. With
    // `price` and the other amount columns false, shared line code may only touch the quantity,
    // rk_sl.
    static const DocumentKind k{
        .code = u("cgrk"),
        .prefix = u("RK"),
        .caption = u("商品入库"),
        .documentName = u("商品入库单"),
        .headerTable = u("jxc_rkd"),
        .lineTable = u("jxc_rksp"),
        .number = u("gl_djh"),
        .lineNumber = u("gl_djh"),
        .columnPrefix = u("rk_"),
        .linePrefix = u("rk_"),
        .dateColumn = u("rk_rq"),
        .partnerColumn = u("ghs_sn"),
        .warehouseColumn = u("ck_sn"),
        .handlerFlag = u("u_cg"),
        .discountAmount = false,
        .lineColumns = {.price = false, .net = false, .tax = false, .discount = false, .remark = false},
        .partner = PartnerKind::Supplier,
        .rights = {.group = u("cggl"),
                   .entry = 8,
                   .audit = 9,
                   .cancel = 12,
                   .deletePending = 8,
                   .addPendingLine = 8,
                   .modifyLine = 8},
        .templates = {u("cgrk.fr3")},
        .listTemplate = u("cgrkdsh.fr3"),
    };
    return k;
}

#undef GOODS_COLUMNS

namespace {

// What the four account documents share: their one table, number, date and partner columns.
DocumentKind accountDocumentKind(const char *code, const char *prefix, const char *caption, const char *name,
                                 PartnerKind partner, int entry, int audit, QStringList templates,
                                 const char *listTemplate, DocumentRoutine post, DocumentRoutine cancel)
{
    // Starts from the defaults, so line table, warehouse column and handler flag stay empty. The
    // result is returned by value, and each caller keeps it in a static of its own.
    DocumentKind k;
    k.code = u(code);
    k.prefix = u(prefix);
    k.caption = u(caption);
    k.documentName = u(name);
    k.headerTable = u("jxc_ysyfk_dj");
    k.number = u("gl_djh");
    // The prefix makes `status()` yield k_status; the same string is put before every column asked
    // for through `head()`.
    k.columnPrefix = u("k_");
    k.dateColumn = u("k_rq");
    k.partnerColumn = u("k_ghskh");
    k.partner = partner;
    // One right number serves both audit and cancel, so whoever may audit such a document may also
    // cancel it.
    k.rights = {.group = u("wlzk"), .entry = entry, .audit = audit, .cancel = audit};
    k.templates = std::move(templates);
    k.listTemplate = u(listTemplate);
    k.post = post;
    k.cancel = cancel;
    return k;
}

} // namespace

// Receivables and payables use the same posting and cancelling routines, which receive only the
// database and the number; which of the two it is does not get passed along.
const DocumentKind &ReceivableKind()
{
    static const DocumentKind k =
        accountDocumentKind("yskdj", "YS", "应收款登记", "应收款", PartnerKind::Member, 1, 7, {u("ysyfysk")}, "yskdj",
                            PostAccountRegistration, CancelAccountRegistration);
    return k;
}

const DocumentKind &PayableKind()
{
    static const DocumentKind k =
        accountDocumentKind("yfkdj", "YF", "应付款登记", "应付款", PartnerKind::Supplier, 4, 9, {u("ysyfyfk")}, "yfkdj",
                            PostAccountRegistration, CancelAccountRegistration);
    return k;
}

// Collections use the members' table like receivables, but have their own routines and right
// numbers: entry 2, audit and cancel 8.
const DocumentKind &CollectionKind()
{
    static const DocumentKind k =
        accountDocumentKind("ysksk", "SK", "收款登记", "收款", PartnerKind::Member, 2, 8, {u("ysyfskd")}, "ysksk",
                            PostCustomerReceipt, CancelCustomerReceipt);
    return k;
}

const DocumentKind &PaymentKind()
{
    static const DocumentKind k =
        accountDocumentKind("yfkfk", "FK", "付款登记", "付款", PartnerKind::Supplier, 5, 10, {u("ysyffkd")}, "yfkfk",
                            PostSupplierPayment, CancelSupplierPayment);
    return k;
}

namespace {

// What the three cash documents share: the journal as their one table, the right to key
// them (rcgl 7, the window's) and to audit and cancel them (rcgl 12, "现金银行审核").
DocumentKind cashDocumentKind(const char *code, const char *prefix, const char *caption, const char *name)
{
    // `columnPrefix` stays empty, so `status()` gives plain "status" and `head()` returns the
    // column name unchanged. The date column is therefore spelled out in full as xj_rq.
    DocumentKind k;
    k.code = u(code);
    k.prefix = u(prefix);
    k.caption = u(caption);
    k.documentName = u(name);
    k.headerTable = u("jxc_xjyh");
    k.number = u("gl_djh");
    k.dateColumn = u("xj_rq");
    // Deleting a pending cash document takes the same right as keying it, 7.
    k.rights = {.group = u("rcgl"), .entry = 7, .audit = 12, .cancel = 12, .deletePending = 7};
    k.templates = {u("xjyhd")};
    k.post = AuditCashDocument;
    k.cancel = CancelCashDocumentAudit;
    return k;
}

// An expense or income entry of jxc_yyfy: one row, no lines, audited by the daily-work
// right "费用及收入审核".
DocumentKind expenseEntryKind(const char *prefix, const char *caption, const char *name)
{
    DocumentKind k;
    // Expenses and income share this code, so it cannot tell them apart; only the prefix, FY or
    // SR, can.
    k.code = u("fyjsr");
    k.prefix = u(prefix);
    k.caption = u(caption);
    k.documentName = u(name);
    k.headerTable = u("jxc_yyfy");
    k.number = u("gl_djh");
    k.columnPrefix = u("fy_");
    k.dateColumn = u("fy_rq");
    k.rights = {.group = u("rcgl"), .entry = 6, .audit = 11, .cancel = 11};
    k.templates = {u("fyd")};
    k.listTemplate = u("fyjsrdsh");
    k.post = PostExpenseEntry;
    k.cancel = CancelExpenseEntry;
    return k;
}

} // namespace

const DocumentKind &CashOutKind()
{
    static const DocumentKind k = cashDocumentKind("xjyhck", "XC", "现金银行付款", "出款");
    return k;
}

const DocumentKind &CashInKind()
{
    static const DocumentKind k = cashDocumentKind("xjyhjk", "XJ", "现金银行收款", "进款");
    return k;
}

const DocumentKind &CashTransferKind()
{
    static const DocumentKind k = cashDocumentKind("xjyhzz", "XZ", "现金银行转账", "转账");
    return k;
}

const DocumentKind &ExpenseKind()
{
    static const DocumentKind k = expenseEntryKind("FY", "费用", "费用单");
    return k;
}

const DocumentKind &IncomeKind()
{
    static const DocumentKind k = expenseEntryKind("SR", "收入", "收入单");
    return k;
}

// Compares the whole prefix, case included, and returns nullptr for an empty or unknown one. The
// pointer leads to a static description, so it stays valid and must not be deleted. The first
// match wins, so prefixes have to be unique.
const DocumentKind *DocumentKindByPrefix(const QString &prefix)
{
    using Describe = const DocumentKind &(*)();
    // Holds functions and not descriptions, so a kind is built only when the search reaches it. A
    // new kind is found by number only after it is entered here. GoodsReceiptKind is not in the
    // list, so "RK" gives nullptr; its cancelling goes through purchasing.
    static const Describe all[] = {
        PurchaseReceiptKind, PurchaseReturnKind, SalesSlipKind,  SalesReturnKind, TransferKind,     StocktakeKind,
        SplitKind,           BundleKind,         LossKind,       OverflowKind,    CustomerLoanKind, ExchangeKind,
        ReceivableKind,      PayableKind,        CollectionKind, PaymentKind,     CashOutKind,      CashInKind,
        CashTransferKind,    ExpenseKind,        IncomeKind};
    for (Describe d : all)
        if (d().prefix == prefix)
            return &d();
    return nullptr;
}

// A false result means nothing was called and the database is untouched. True means only that the
// routine ran: it returns no value, so its outcome cannot be read from here.
bool CancelDocumentAudit(Database &db, const QString &billNo)
{
    // Takes the first two characters as the prefix: a number beginning with "CJ" finds the
    // purchase receipt. A shorter text is taken whole and matches nothing.
    const DocumentKind *kind = DocumentKindByPrefix(billNo.left(2));
    // The second test covers kinds that are found but have no cancel routine, such as exchanges
    // (XH); without it the call below would go through a null pointer.
    if (!kind || !kind->cancel)
        return false;
    kind->cancel(db, billNo);
    return true;
}
