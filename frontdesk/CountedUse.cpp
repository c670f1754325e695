// Counted-card use at the front desk.
#include "frontdesk/CountedUse.h"

#include "common/MasterRecords.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "frontdesk/CounterSale.h"

#include <QDate>

namespace countedUse {

// Spends prepaid uses of a member's counted card. The entry state lives in jxc_hycs itself:
// setTicked writes hc_sele, setUses writes hc_sycs, and postCountedUse takes no list but reads
// both columns back, so they must be stored before it runs. Posting copies the lines into a sale
// first, then lowers the balances, then writes the header and the ledger rows from the saved
// lines. countedUseSms reads hy_cs afresh, so it has to follow the posting to report the lowered
// balance.
QString memberSql()
{
    return QStringLiteral("select a.*, b.hl_name from jxc_hyxx a left join jxc_hyfl b on a.hl_sn = b.hl_sn "
                          "where a.hy_sn = ? order by a.id");
}

// The inner join leaves out a line whose goods row is missing, and hc_cs > 0 leaves out null as
// well as 0, so a used-up line drops from the list while its row stays in the table.
QString linesSql()
{
    return QStringLiteral("select a.*, b.g_name, b.dw_name, b.gg_name from jxc_hycs a join jxc_goods b "
                          "on a.g_sn = b.g_sn where a.hc_cs > 0 and a.hy_sn = ? order by a.id");
}

void setTicked(Database &db, const QString &memberSn, qint64 lineId, bool ticked)
{
    // Matching hy_sn besides the id means that an id belonging to another member changes nothing.
    db.exec(QStringLiteral("update jxc_hycs set hc_sele = ? where id = ? and hy_sn = ?"),
            {ticked ? 1 : 0, lineId, memberSn});
}

QString setUses(Database &db, const QString &memberSn, qint64 lineId, qint64 uses)
{
    const qint64 left =
        db.one(QStringLiteral("select coalesce(hc_cs, 0) as n from jxc_hycs where id = ? and hy_sn = ?"),
               {lineId, memberSn})
            .value_or(Row())
            .integer(QStringLiteral("n"));
    // With 3 uses left, 3 is stored and 4 is refused. Storing 0 on refusal wipes an earlier valid
    // entry, which posting would otherwise still consume. Entering 0 is accepted and keeps the
    // line out of posting, which wants hc_sycs above 0.
    const bool refused = uses > left || uses < 0 || uses > 999;
    db.exec(QStringLiteral("update jxc_hycs set hc_sycs = ? where id = ? and hy_sn = ?"),
            {refused ? 0 : uses, lineId, memberSn});
    return refused ? QStringLiteral("消费次数大于剩余次数！") : QString();
}

Result postCountedUse(Database &db, const QString &memberSn, const QString &note)
{
    // Opened before the first check, so the balances tested and the rows written belong to one
    // transaction; a refusal thrown below leaves before the commit.
    Transaction tx(db);
    Result r;
    // One condition serves the sum, the balance check and the copy, so the uses counted are those
    // of the lines that are sold. Its single placeholder is the member number, which therefore
    // comes last in the bound values.
    const QString ticked = QStringLiteral(" from jxc_hycs where hy_sn = ? and hc_sele = 1 and hc_sycs > 0");
    // Ticked lines with 2 and 1 uses and an unticked one with 4 give 3.
    r.uses = qint64(db.number(QStringLiteral("select coalesce(sum(hc_sycs), 0)") + ticked, {memberSn}));
    if (r.uses <= 0)
        throw PostingRefused(QStringLiteral("请输入本次消费次数！"));
    // Another desk may have used the line meanwhile.
    if (db.one(QStringLiteral("select id") + ticked + QStringLiteral(" and hc_sycs > coalesce(hc_cs, 0)"), {memberSn}))
        throw PostingRefused(QStringLiteral("消费次数大于剩余次数！"));
    const auto member =
        db.one(QStringLiteral("select hy_sn, hy_name from jxc_hyxx where hy_sn = ? order by id"), {memberSn});
    if (!member)
        throw PostingRefused(QStringLiteral("会员不存在！"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    r.billNo = counter::drawSaleNumber(db);
    if (db.one(QStringLiteral("select id from jxc_lsxsd where gl_djh = ?"), {r.billNo}))
        throw PostingRefused(QStringLiteral("单据号") + r.billNo + QStringLiteral("已经存在，不能重复保存！"));
    // Must run before the update below, which zeroes hc_sycs and hc_sele and would leave nothing
    // to select. The uses become both ls_sl and ls_cksl at rate 1 with zero amounts, and the order
    // by id keeps the lines in card order.
    db.exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_cksl, ls_dzl, a_name, ls_dj, ls_zje, "
                           "ls_zhje, ls_je, ls_tax, ls_taxdj, ls_taxje, ls_lsj, ls_cbj, ls_zcb, t_zp) "
                           "select ?, g_sn, hc_sycs, hc_sycs, 1, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ''")
                + ticked + QStringLiteral(" order by id"),
            {r.billNo, CurAdminName, memberSn});
    // The condition is wider than the one above: a line ticked with 0 uses is unticked too, its
    // balance unchanged. A line with 10 left and 3 to use ends at 7, 0 and unticked. hc_cs is
    // assigned before hc_sycs is cleared, so the deduction also holds where assignments are
    // evaluated left to right.
    db.exec(QStringLiteral("update jxc_hycs set hc_cs = coalesce(hc_cs, 0) - coalesce(hc_sycs, 0), hc_sycs = 0, "
                           "hc_sele = 0 where hy_sn = ? and hc_sele = 1"),
            {memberSn});
    // The member's total falls by the same sum that the lines lost together.
    db.exec(QStringLiteral("update jxc_hyxx set hy_cs = coalesce(hy_cs, 0) - ? where hy_sn = ?"), {r.uses, memberSn});
    const QString warehouseSn = GetDefaultWarehouseSn(db);
    const QString staffSn = GetDefaultUserSn(db);
    IncUserSaleCount(db, staffSn);
    // Status 1 with today's check date makes the sale audited from the start. The mark "qtxs"
    // together with hy_sn is what the return picker in goodsListStatement looks for, so goods used
    // here are offered there.
    QVector<QPair<QString, QVariant>> head{{QStringLiteral("gl_djh"), r.billNo},
                                           {QStringLiteral("kh_sn"), memberSn},
                                           {QStringLiteral("hy_sn"), memberSn},
                                           {QStringLiteral("ck_sn"), warehouseSn},
                                           {QStringLiteral("u_sn"), staffSn},
                                           {QStringLiteral("ls_xsrq"), today},
                                           {QStringLiteral("ls_chkrq"), today},
                                           {QStringLiteral("ls_status"), 1},
                                           {QStringLiteral("ls_checker"), CurAdminName},
                                           {QStringLiteral("a_name"), CurAdminName},
                                           {QStringLiteral("ls_note"), SafeSQLText(note.trimmed())},
                                           {QStringLiteral("ls_zt"), QStringLiteral("qtxs")},
                                           {QStringLiteral("pos_zffs"), QStringLiteral("6")},
                                           {QStringLiteral("pos_xfcs"), r.uses},
                                           {QStringLiteral("ls_kmmc"), QStringLiteral("现金")},
                                           {QStringLiteral("ls_fpno"), QString()}};
    for (const char *zero :
         {"ls_yfje", "ls_sfje", "ls_yhje", "ls_th", "ls_qk", "ls_jsfs", "pos_xj", "pos_czk", "pos_yhk", "pos_djq",
          "pos_sdjf", "ls_lr", "ls_hkje", "ls_fpje", "ls_dhbz", "pos_wxje", "pos_zfbje", "pos_zlje", "pos_mlje"})
        head.append({QString::fromLatin1(zero), 0});
    db.insert(QStringLiteral("jxc_lsxsd"), head);
    // The new row ids are known only after the insert, so id2 is filled here; the ledger rows
    // below take it as their lineId.
    db.exec(QStringLiteral("update jxc_lsxssp set id2 = id, ls_qxsl = 0 where gl_djh = ?"), {r.billNo});
    const QString staffName =
        db.text(QStringLiteral("select u_name from jxc_user where u_sn = ? order by id"), {staffSn});
    const QString warehouseName =
        db.text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ? order by id"), {warehouseSn});
    // The left join keeps a line whose goods row is missing, so it still gets its ledger row.
    const Rows lines =
        db.query(QStringLiteral("select l.id2, l.g_sn, l.ls_sl, l.a_name, g.g_name, g.g_jm, g.dw_name, "
                                "g.gg_name, g.color_name from jxc_lsxssp l "
                                "left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id"),
                 {r.billNo});
    for (const Row &l : lines) {
        LedgerEntry e;
        e.flag = QStringLiteral("xs");
        e.billNo = r.billNo;
        e.date = today;
        e.goodsSn = l.text(QStringLiteral("g_sn"));
        e.setGoodsNames(l);
        e.qty = l.num(QStringLiteral("ls_sl"));
        e.sourceQty = e.qty;
        e.handler = staffName;
        e.operatorName = l.text(QStringLiteral("a_name"));
        e.warehouseSn = warehouseSn;
        e.warehouseName = warehouseName;
        e.partnerSn = memberSn;
        e.partnerName = member->text(QStringLiteral("hy_name"));
        e.lineId = l.integer(QStringLiteral("id2"));
        // The use moves neither stock nor cost; the re-run only carries the running
        // columns through the row, so that it reads as the stock it left unchanged.
        RecostGoodsLedger(db, AddLedgerEntry(db, e), QStringLiteral("0"));
    }
    WriteLog(db, QStringLiteral("计次卡消费") + r.billNo + QStringLiteral("，共消费") + QString::number(r.uses)
                     + QStringLiteral("次"));
    tx.commit();
    return r;
}

SmsComposer::MemberSms countedUseSms(Database &db, const QString &memberSn, qint64 uses)
{
    SmsComposer::MemberSms sms = SmsComposer::spendSms(db, memberSn, QStringLiteral("0"), QStringLiteral("0"));
    const QString left =
        db.text(QStringLiteral("select coalesce(hy_cs, 0) from jxc_hyxx where hy_sn = ? order by id"), {memberSn});
    // The sentence goes in front of the signature and the two characters counted with it: a text
    // of 60 with a signature of 4 takes it at 54. This relies on the text ending that way. An
    // empty text stays empty.
    if (!sms.text.isEmpty())
        sms.text.insert(sms.text.size() - SmsSign.size() - 2, QStringLiteral("本次消费次数：") + QString::number(uses)
                                                                  + QStringLiteral("，剩余次数：") + left
                                                                  + QStringLiteral("。"));
    return sms;
}

} // namespace countedUse
