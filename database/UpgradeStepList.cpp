// The upgrade steps of older databases, in the order they run, each under its date.
// Most steps probe for what they add and work only when it is missing, so a step over
// a current database costs one query. Check dates take the date part of the document
// date: the check columns hold 16 characters, a date with its time 19.
#include "database/UpgradeSteps.h"

#include "database/Catalog.h"
#include "database/Database.h"
#include "database/GoodsSearchIndex.h"
#include "database/Schema.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace upgrade {

namespace {

// Audit columns of a stock document (transfer, loss, gain, split, bundle): every old
// document counts as audited by its own operator on its own date.
void addAuditColumns(Work &w, const char *table, const QString &prefix, const QString &dateColumn)
{
    const QString cols = QStringLiteral("%1_status int, %1_checker varchar(32), %1_chkrq varchar(16)").arg(prefix);
    w.add(table, cols.toLatin1().constData());
    w.exec(QStringLiteral("update %1 set %2_status=1, %2_checker=a_name, %2_chkrq=substr(%3,1,10)")
               .arg(QString::fromLatin1(table), prefix, dateColumn));
}

// One opening row in the stock ledger for every stock row, at the goods' average price.
void writeOpeningRows(Work &w)
{
    w.exec(
        QStringLiteral(
            "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, gl_chkrq, g_sn, g_name, g_jm, dw_name, gg_name, "
            "color_name, gl_dj, gl_pjjj, gl_sl, gl_sysl, gl_sqsl, gl_kc, gl_zje, gl_sqje, gl_kczje, gl_lr, gl_dzl, "
            "u_name, "
            "a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_note, gl_fdmc, gl_dqkc, gl_checker) "
            "select 'qc', '', ?, ?, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_pjjj, g.g_pjjj, "
            "k.kc_sl, k.kc_sl, k.kc_sl, k.kc_sl, R(g.g_pjjj*k.kc_sl, 8), R(g.g_pjjj*k.kc_sl, 8), R(g.g_pjjj*k.kc_sl, "
            "8), "
            "0, 1, '', ?, k.ck_sn, c.ck_name, '', '期初结转', '期初结转', '', 0, '' "
            "from jxc_kcsp k join jxc_goods g on g.g_sn = k.g_sn join jxc_ckxx c on c.ck_sn = k.ck_sn order by k.g_sn, "
            "k.id"),
        {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
         QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), w.context().operatorName});
}

// Whether the database already has what the step after a row-changing step adds: then it
// has had that step, and running its work again after a mark set back by hand (or the
// settings reset) would change the shop's data instead of bringing old rows up to date.
bool hadStep(Work &w, const char *laterTable, const char *laterColumn) { return !w.lacks(laterTable, laterColumn); }

// Adds an expense kind unless one of that name exists.
void addExpenseKind(Work &w, const char *kind, const char *note)
{
    w.exec(QStringLiteral("insert into jxc_fylx (fy_lx, fy_fx, fy_note) select ?, 0, ? "
                          "where not exists (select 1 from jxc_fylx where fy_lx = ?)"),
           {QString::fromUtf8(kind), QString::fromUtf8(note), QString::fromUtf8(kind)});
}

void step20131014(Work &w)
{
    if (w.lacks("jxc_jhd", "j_checker")) {
        w.recreate("jxc_bqjl jxc_jxchz jxc_nj");
        w.add("jxc_jhd", "j_status int, j_checker varchar(32), j_chkrq varchar(16), j_jsfs int, j_kmmc varchar(32)");
        w.exec("update jxc_jhd set j_status=1, j_checker=a_name, j_chkrq=substr(j_jhrq,1,10), j_jsfs=0, j_kmmc='现金'");
        w.add("jxc_thd",
              "th_status int, th_checker varchar(32), th_chkrq varchar(16), th_jsfs int, th_kmmc varchar(32)");
        w.exec("update jxc_thd set th_status=1, th_checker=a_name, th_chkrq=substr(th_thrq,1,10), th_jsfs=0, "
               "th_kmmc='现金'");
        w.add("jxc_lsxsd",
              "ls_status int, ls_checker varchar(32), ls_chkrq varchar(16), ls_jsfs int, ls_kmmc varchar(32)");
        w.exec(
            "update jxc_lsxsd set ls_dhbz=0, ls_status=1, ls_checker=a_name, ls_chkrq=substr(ls_xsrq,1,10), ls_jsfs=0, "
            "ls_kmmc='现金'");
        w.add("jxc_xsthd",
              "th_status int, th_checker varchar(32), th_chkrq varchar(16), th_jsfs int, th_kmmc varchar(32)");
        w.exec("update jxc_xsthd set th_status=1, th_checker=a_name, th_chkrq=substr(th_xsrq,1,10), th_jsfs=0, "
               "th_kmmc='现金'");
        addAuditColumns(w, "jxc_kcdbd", QStringLiteral("db"), QStringLiteral("db_dbrq"));
        addAuditColumns(w, "jxc_bsd", QStringLiteral("bs"), QStringLiteral("bs_bsrq"));
        addAuditColumns(w, "jxc_byd", QStringLiteral("by"), QStringLiteral("by_byrq"));
        addAuditColumns(w, "jxc_cfd", QStringLiteral("cf"), QStringLiteral("cf_cfrq"));
        addAuditColumns(w, "jxc_kbd", QStringLiteral("kb"), QStringLiteral("kb_kbrq"));
        w.add("jxc_goodslist",
              "gl_sqsl numeric(28,6), gl_sqje numeric(28,6), gl_pjjj numeric(28,6), gl_kc numeric(28,6), "
              "gl_kczje numeric(28,6), gl_checker varchar(32), gl_chkrq varchar(16), gl_note nvarchar(200)");
        w.exec("update jxc_goodslist set gl_sqsl=0, gl_sqje=0, gl_pjjj=gl_dj, gl_kc=0, gl_kczje=0, gl_checker=a_name, "
               "gl_chkrq=substr(gl_kdrq,1,10), gl_note='[-前期数据-]', gl_dzl=1");
        writeOpeningRows(w);
        w.ensure("jxc_kcpd jxc_kcpdsp");
    }
    // Payments were once written to the cash journal as positive amounts.
    w.exec("update jxc_xjyh set xj_je=-1*xj_je where substr(gl_djh,1,2)='FK' and xj_je>0");
    if (w.lacks("jxc_cfsptmp", "a_name"))
        w.add("jxc_cfsptmp", "a_name varchar(32)");
    if (w.lacks("jxc_dbsp", "db_dj")) {
        w.add("jxc_dbsp", "db_dj numeric(28,6), db_zje numeric(28,6), db_sj numeric(28,6)");
        w.exec("update jxc_dbsp set db_dj=0, db_zje=0, db_sj=0");
        w.exec("update jxc_dbsp set db_dj=coalesce((select g.g_pjjj from jxc_goods g where g.g_sn=jxc_dbsp.g_sn order "
               "by g.id "
               "limit 1), 0) where db_dj=0");
        w.exec("update jxc_dbsp set db_sj=db_dj, db_zje=R(db_sl*db_dj, 8)");
    }
}

void step20131208(Work &w)
{
    if (!w.lacks("jxc_lsxssp", "t_zp"))
        return;
    w.add("jxc_skin", "a_name varchar(32)");
    w.exec("update jxc_skin set a_name='admin'");
    w.exec("update jxc_goods set g_iszp=0");
    w.add("jxc_lsxssp", "t_zp varchar(16)");
    w.add("jxc_tempspxf", "t_zp varchar(16)");
    w.exec("update jxc_lsxssp set t_zp=''");
    w.add("jxc_ckxx", "ck_aname nvarchar(200), ck_asn varchar(200)");
    w.exec("update jxc_ckxx set ck_aname=coalesce((select a_name from jxc_admin where r_sn='100001' order by id limit "
           "1),'') "
           "|| ',', ck_asn='100001,'");
    w.exec("update jxc_user set u_name='默认员工', u_jm='MRYG', u_duty='', u_tele='', u_address='' "
           "where u_sn='100001' and u_name is null");
    w.add("jxc_khxx", "kh_uname nvarchar(200), kh_usn varchar(200)");
    w.exec("update jxc_khxx set kh_uname=coalesce((select u_name from jxc_user order by id limit 1),'') || ',', "
           "kh_usn='100001,'");
    w.exec("update jxc_goodsclass set gc_sn='', gc_jm='' where gc_sn is null");
    w.exec("update jxc_xtcs set cs_xsjgts=1, cs_activatets=0");
}

void step20131215(Work &w)
{
    if (!w.lacks("jxc_goods", "g_sj1"))
        return;
    w.recreate("jxc_import");
    w.ensure("jxc_khtype");
    w.add("jxc_khxx", "kt_sn varchar(8)");
    w.exec("update jxc_khxx set kt_sn='1000', kt_name='零售客户'");
    w.add("jxc_goods",
          "g_sj1 numeric(28,6), g_sj2 numeric(28,6), g_sj3 numeric(28,6), g_sj4 numeric(28,6), g_sj5 numeric(28,6)");
    w.exec("update jxc_goods set g_sj1=g_sj, g_sj2=g_sj, g_sj3=g_sj, g_sj4=g_sj, g_sj5=g_sj");
}

void step20131218(Work &w)
{
    // The payable amount once left out the discount of documents settled in full.
    w.exec("update jxc_jhd set j_yfje=j_yfje+j_yhje where j_status=1 and j_yfje=j_sfje and j_yhje<>0");
    w.exec("update jxc_lsxsd set ls_yfje=ls_yfje+ls_yhje where ls_status=1 and ls_yfje=ls_sfje and ls_yhje<>0");
}

void step20140101(Work &w)
{
    if (w.lacks("jxc_kcsp", "kc_zsl")) {
        w.recreate("jxc_tempspxf jxc_import jxc_importchk jxc_importdata");
        w.ensure("jxc_rksp jxc_rkd jxc_cksp jxc_ckd jxc_ysyfk_dj jxc_xtcs");
        w.exec("insert into jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, "
               "k_type, k_djlx, "
               "k_djtxt, k_note, u_sn, a_name, k_ghskh, k_check, k_checker, k_chkrq) "
               "select gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, k_type, k_djlx, k_djtxt, "
               "k_note, "
               "u_sn, a_name, k_ghskh, 1, a_name, substr(k_rq,1,10) from jxc_ysyfk "
               "where k_djlx in ('YF','FK','YS','SK') order by id");
        w.widen("jxc_goods", "g_name", 64);
        w.widen("jxc_goodslist", "g_name", 64);
        w.widen("jxc_goods", "g_bz", 200);
        w.add("jxc_goods", "g_lsj numeric(28,6)");
        w.exec("update jxc_goods set g_lsj=g_sj, g_tclb=0, g_tc=0");
        w.add("jxc_kcsp", "kc_zsl numeric(28,6)");
        w.exec("update jxc_kcsp set kc_zsl=kc_sl");
        w.ignoringErrors([&] {
            w.add("jxc_kcpdsp", "kc_zsl numeric(28,6)");
            w.exec("update jxc_kcpdsp set kc_zsl=kc_sl");
        });
        w.ignoringErrors([&] {
            w.add("jxc_ysyfk", "gl_djh2 varchar(16)");
            w.exec("update jxc_ysyfk set gl_djh2=''");
        });
        w.add("jxc_jhd", "j_hkje numeric(28,6)");
        w.exec("update jxc_jhd set j_hkje=0");
        w.add("jxc_jhsp", "jh_je numeric(28,6), jh_tax numeric(28,6), jh_taxdj numeric(28,6), jh_taxje numeric(28,6), "
                          "jh_rksl numeric(28,6)");
        w.exec("update jxc_jhsp set jh_je=jh_zje, jh_tax=0, jh_taxdj=jh_dj, jh_taxje=0, jh_rksl=jh_sl");
        w.add("jxc_thsp", "th_je numeric(28,6), th_tax numeric(28,6), th_taxdj numeric(28,6), th_taxje numeric(28,6)");
        w.exec("update jxc_thsp set th_je=th_zje, th_tax=0, th_taxdj=th_dj, th_taxje=0");
        w.add("jxc_lsxsd", "ls_hkje numeric(28,6)");
        w.exec("update jxc_lsxsd set ls_hkje=0");
        w.add("jxc_lsxssp",
              "ls_je numeric(28,6), ls_tax numeric(28,6), ls_taxdj numeric(28,6), ls_taxje numeric(28,6), "
              "ls_lsj numeric(28,6), ls_cksl numeric(28,6)");
        w.exec("update jxc_lsxssp set ls_je=ls_zje, ls_tax=0, ls_taxdj=ls_dj, ls_taxje=0, ls_cksl=ls_sl, ls_lsj=ls_dj");
        w.add("jxc_xsthsp",
              "th_je numeric(28,6), th_tax numeric(28,6), th_taxdj numeric(28,6), th_taxje numeric(28,6)");
        w.exec("update jxc_xsthsp set th_je=th_zje, th_tax=0, th_taxdj=th_dj, th_taxje=0");
        w.add("jxc_goodslist",
              "gl_je numeric(28,6), gl_tax numeric(28,6), gl_taxdj numeric(28,6), gl_taxje numeric(28,6), "
              "gl_lsj numeric(28,6)");
        w.exec("update jxc_goodslist set gl_je=gl_zje, gl_tax=0, gl_taxdj=gl_dj, gl_taxje=0, gl_lsj=gl_dj");
        w.add("jxc_zone", "z_jm varchar(32)");
        for (const Row &r : w.db().query(QStringLiteral("select id, z_name from jxc_zone order by id")))
            w.exec(QStringLiteral("update jxc_zone set z_jm=? where id=?"),
                   {w.context().initials ? w.context().initials(r.text(1).trimmed()) : QString(), r.value(0)});
    }
    addExpenseKind(w, "运费", "运费支出");
    addExpenseKind(w, "包装费", "包装费支出");
}

void step20140102(Work &w)
{
    if (!w.lacks("jxc_jhd", "j_fpno"))
        return;
    w.recreate("jxc_import jxc_tempspxf jxc_kdgs");
    w.ensure("jxc_fpdjb jxc_kdd jxc_xtcs jxc_jfsz jxc_poscs");
    w.add("jxc_jhd", "j_fpno varchar(32), j_fpje numeric(28,6)");
    w.exec("update jxc_jhd set j_fpno='', j_fpje=0");
    w.add("jxc_jhsp", "jh_dzl numeric(28,6)");
    w.exec("update jxc_jhsp set jh_dzl=1");
    w.add("jxc_thd", "th_fpno varchar(32), th_fpje numeric(28,6), th_hkje numeric(28,6)");
    w.exec("update jxc_thd set th_fpno='', th_fpje=0, th_hkje=th_sfje");
    w.add("jxc_thsp", "th_dzl numeric(28,6)");
    w.exec("update jxc_thsp set th_dzl=1");
    w.add("jxc_lsxsd", "ls_fpno varchar(32), ls_fpje numeric(28,6), ls_yf numeric(28,6), ls_bzf numeric(28,6)");
    w.exec("update jxc_lsxsd set ls_fpno='', ls_fpje=0, ls_yf=0, ls_bzf=0");
    w.add("jxc_lsxsd", "pos_jfye numeric(28,6)");
    w.add("jxc_xsthd", "th_fpno varchar(32), th_fpje numeric(28,6), th_hkje numeric(28,6)");
    w.exec("update jxc_xsthd set th_fpno='', th_fpje=0, th_hkje=th_sfje");
    w.add("jxc_xsthd", "pos_jfye numeric(28,6)");
    w.add("jxc_xsthsp", "th_lsj numeric(28,6)");
    w.exec("update jxc_xsthsp set th_lsj=th_dj");
    w.ignoringErrors([&] {
        w.add("jxc_rkd", "ghs_sn varchar(8)");
        w.add("jxc_ckd", "kh_sn varchar(8)");
    });
    w.widen("jxc_hyxx", "hy_jrrq", 16);
    w.widen("jxc_hyxx", "hy_dqrq", 16);
    w.widen("jxc_hyxx", "hy_sr", 16);
    w.exec("update jxc_goods set g_sy=0");
    w.add("jxc_lsxssp", "ls_cbj numeric(28,6), ls_zcb numeric(28,6)");
    w.add("jxc_posxssp", "pos_cbj numeric(28,6), pos_zcb numeric(28,6), pos_lsj numeric(28,6)");
    w.add("jxc_xsthsp", "th_cbj numeric(28,6), th_zcb numeric(28,6)");
    w.add("jxc_goodslist", "gl_cbj numeric(28,6), gl_zcb numeric(28,6), gl_djh2 varchar(16)");
    w.add("jxc_jhsp", "id2 int");
    w.add("jxc_lsxssp", "id2 int");
    w.add("jxc_goodslist", "id2 int");
    w.ignoringErrors([&] { w.add("jxc_kcpdsp", "id2 int"); });
    w.exec("update jxc_jhsp set id2=id");
    w.exec("update jxc_lsxssp set id2=id");
    w.ignoringErrors([&] { w.exec("update jxc_kcpdsp set id2=id"); });
    // Costs of old sales lines from the goods' average price.
    w.exec("update jxc_lsxssp set ls_cbj=(select g.g_pjjj from jxc_goods g where g.g_sn=jxc_lsxssp.g_sn order by g.id "
           "limit 1), "
           "ls_zcb=R(ls_sl*(select g.g_pjjj from jxc_goods g where g.g_sn=jxc_lsxssp.g_sn order by g.id limit 1), 8) "
           "where exists (select 1 from jxc_goods g where g.g_sn=jxc_lsxssp.g_sn)");
    w.exec("update jxc_xsthsp set th_cbj=(select g.g_pjjj from jxc_goods g where g.g_sn=jxc_xsthsp.g_sn order by g.id "
           "limit 1), "
           "th_zcb=R(th_sl*(select g.g_pjjj from jxc_goods g where g.g_sn=jxc_xsthsp.g_sn order by g.id limit 1), 8) "
           "where exists (select 1 from jxc_goods g where g.g_sn=jxc_xsthsp.g_sn)");
    w.exec("update jxc_goodslist set gl_cbj=(select g.g_pjjj from jxc_goods g where g.g_sn=jxc_goodslist.g_sn order by "
           "g.id "
           "limit 1), gl_zcb=R(gl_sl*(select g.g_pjjj from jxc_goods g where g.g_sn=jxc_goodslist.g_sn order by g.id "
           "limit 1), 8) "
           "where exists (select 1 from jxc_goods g where g.g_sn=jxc_goodslist.g_sn)");
    // Ledger rows point at their document line.
    w.exec("update jxc_goodslist set id2=(select s.id2 from jxc_jhsp s where s.j_sn=jxc_goodslist.gl_djh and "
           "s.g_sn=jxc_goodslist.g_sn order by s.id desc limit 1) "
           "where exists (select 1 from jxc_jhsp s where s.j_sn=jxc_goodslist.gl_djh and s.g_sn=jxc_goodslist.g_sn)");
    w.exec(
        "update jxc_goodslist set id2=(select s.id2 from jxc_lsxssp s where s.gl_djh=jxc_goodslist.gl_djh and "
        "s.g_sn=jxc_goodslist.g_sn order by s.id desc limit 1) "
        "where exists (select 1 from jxc_lsxssp s where s.gl_djh=jxc_goodslist.gl_djh and s.g_sn=jxc_goodslist.g_sn)");
    w.exec(
        "update jxc_goodslist set id2=(select s.id2 from jxc_kcpdsp s where s.gl_djh=jxc_goodslist.gl_djh and "
        "s.g_sn=jxc_goodslist.g_sn order by s.id desc limit 1) "
        "where exists (select 1 from jxc_kcpdsp s where s.gl_djh=jxc_goodslist.gl_djh and s.g_sn=jxc_goodslist.g_sn)");
}

void step20140104(Work &w)
{
    // Stock-in and stock-out documents of old releases lack their supplier and customer.
    if (!w.db().text(QStringLiteral("select coalesce(ghs_sn,'') from jxc_rkd order by id limit 1")).isEmpty())
        return;
    w.exec("update jxc_rkd set ghs_sn=(select j.ghs_sn from jxc_rksp s join jxc_jhd j on j.j_sn=s.j_sn "
           "where s.gl_djh=jxc_rkd.gl_djh order by s.id desc limit 1) "
           "where exists (select 1 from jxc_rksp s join jxc_jhd j on j.j_sn=s.j_sn where s.gl_djh=jxc_rkd.gl_djh)");
    w.exec(
        "update jxc_ckd set kh_sn=(select l.kh_sn from jxc_cksp s join jxc_lsxsd l on l.gl_djh=s.gl_djh2 "
        "where s.gl_djh=jxc_ckd.gl_djh order by s.id desc limit 1) "
        "where exists (select 1 from jxc_cksp s join jxc_lsxsd l on l.gl_djh=s.gl_djh2 where s.gl_djh=jxc_ckd.gl_djh)");
}

void step20140214(Work &w)
{
    if (!w.lacks("jxc_xjyh", "xj_ljje"))
        return;
    w.ensure("jxc_dept");
    w.add("jxc_xjyh", "xj_ljje numeric(28,6), xj_chk varchar(1)");
    w.exec("update jxc_xjyh set xj_ljje=xj_je, xj_chk='1'");
    w.add("jxc_yyfy", "de_sn varchar(8), fy_kmmc varchar(64), fy_chk varchar(1)");
    w.exec("update jxc_yyfy set de_sn='100001', fy_chk='1', fy_kmmc='现金'");
}

void step20140218(Work &w)
{
    if (w.lacks("jxc_ftpcs", "id"))
        w.ensure("jxc_htgl jxc_ftpcs");
    w.exec("update jxc_yyfy set fy_flag='1' where fy_sc='费用'");
    w.exec("update jxc_yyfy set fy_flag='2' where fy_sc='收入'");
}

void step20140219(Work &w)
{
    if (w.lacks("jxc_jhd", "ht_sn")) {
        w.ensure("jxc_sms jxc_smshy jxc_smscs");
        w.add("jxc_jhd", "ht_sn varchar(8)");
        w.exec("update jxc_jhd set ht_sn=''");
        w.add("jxc_lsxsd", "ht_sn varchar(8)");
        w.exec("update jxc_lsxsd set ht_sn=''");
    }
    if (w.lacks("jxc_xtcs", "cs_ht")) {
        w.add("jxc_xtcs", "cs_ht bit");
        w.exec("update jxc_xtcs set cs_ht=0");
    }
    if (w.lacks("jxc_htgl", "gl_djh")) {
        w.add("jxc_htgl", "gl_djh varchar(16)");
        w.exec("update jxc_htgl set gl_djh=''");
    }
}

void step20150219(Work &w)
{
    if (!w.lacks("jxc_lsxssp", "ls_qxsl"))
        return;
    w.ensure("jxc_khjh jxc_khjhsp");
    w.ignoringErrors([&] {
        w.add("jxc_xtcs", "cs_sms bit, cs_tax numeric(28,6)");
        w.exec("update jxc_xtcs set cs_sms=0, cs_tax=0");
    });
    w.ignoringErrors([&] {
        w.add("jxc_smscs", "sms_cznote nvarchar(250), sms_xfnote nvarchar(250)");
        w.add("jxc_smshy", "sms_rq varchar(32), sms_note nvarchar(250)");
    });
    w.add("jxc_lsxssp", "ls_qxsl numeric(28,6)");
    w.exec("update jxc_lsxssp set ls_qxsl=0");
    w.add("jxc_jhsp", "jh_qxsl numeric(28,6)");
    w.exec("update jxc_jhsp set jh_qxsl=0");
    w.add("jxc_goodslist", "gl_qxsl numeric(28,6)");
    w.exec("update jxc_goodslist set gl_qxsl=0");
}

void step20150224(Work &w)
{
    // Every role but the built-in one gets one more purchasing and sales right, switched on;
    // a database that had it appended already lacks nothing.
    if (hadStep(w, "jxc_posprint", "pp_kd"))
        return;
    w.ignoringErrors([&] { w.exec("update jxc_role set cggl=cggl || '1', xsgl=xsgl || '1' where r_sn<>'100001'"); });
}

void step20150305(Work &w)
{
    if (!w.lacks("jxc_ghsxx", "ck_sn"))
        return;
    w.add("jxc_ghsxx", "ck_sn varchar(8), ck_name nvarchar(64)");
    w.exec("update jxc_ghsxx set ck_sn='-1', ck_name='所有仓库'");
    w.add("jxc_khxx", "ck_sn varchar(8), ck_name nvarchar(64)");
    w.exec("update jxc_khxx set ck_sn='-1', ck_name='所有仓库'");
}

void step20150307(Work &w)
{
    if (!w.lacks("jxc_cksp", "t_jhrq"))
        return;
    w.recreate("jxc_tempspxf");
    w.add("jxc_rksp", "t_jhrq varchar(16)");
    w.add("jxc_cksp", "t_jhrq varchar(16)");
    w.exec("update jxc_rksp set t_jhrq=(select d.rk_rq from jxc_rkd d where d.gl_djh=jxc_rksp.gl_djh order by d.id "
           "limit 1) "
           "where exists (select 1 from jxc_rkd d where d.gl_djh=jxc_rksp.gl_djh)");
    w.exec("update jxc_cksp set t_jhrq=(select d.ck_rq from jxc_ckd d where d.gl_djh=jxc_cksp.gl_djh order by d.id "
           "limit 1) "
           "where exists (select 1 from jxc_ckd d where d.gl_djh=jxc_cksp.gl_djh)");
}

void step20150316(Work &w)
{
    if (!w.lacks("jxc_xtcs", "cs_wxzf"))
        return;
    w.ensure("jxc_wxfk");
    w.add("jxc_xtcs", "cs_wxzf bit, cs_mchid varchar(64), cs_key varchar(64)");
    w.exec("update jxc_xtcs set cs_wxzf=0, cs_mchid='', cs_key=''");
    w.add("jxc_lsxsd",
          "ls_zftype varchar(32), ls_transactionid varchar(64), pos_wxje numeric(28,6), pos_zftype varchar(32), "
          "pos_transactionid varchar(64)");
    w.exec("update jxc_lsxsd set pos_wxje=0");
}

void step20150428(Work &w)
{
    if (!w.lacks("jxc_posxsd", "pos_zfbje"))
        return;
    w.ensure("jxc_poshb");
    w.add("jxc_posxsd", "pos_zfbje numeric(28,6)");
    w.exec("update jxc_posxsd set pos_zfbje=0");
    w.ignoringErrors([&] {
        w.add("jxc_hyxf", "gl_djh varchar(16), xf_wxje numeric(28,6), xf_zfbje numeric(28,6), xf_zlje numeric(28,6)");
        w.exec("update jxc_hyxf set xf_wxje=0, xf_zfbje=0, xf_zlje=0");
    });
}

void step20150501(Work &w)
{
    if (!w.lacks("jxc_posxssp", "t_zp"))
        return;
    w.add("jxc_posxssp", "t_zp nvarchar(16)");
    w.exec("update jxc_posxssp set t_zp=''");
    w.add("jxc_lsxsd", "pos_zfbje numeric(28,6), pos_zlje numeric(28,6), pos_mlje numeric(28,6)");
    w.exec("update jxc_lsxsd set pos_zfbje=0, pos_zlje=0, pos_mlje=0");
}

void step20150504(Work &w)
{
    if (!w.lacks("jxc_jhsp", "jh_bz"))
        return;
    w.add("jxc_jhsp", "jh_bz nvarchar(64)");
    w.add("jxc_thsp", "th_bz nvarchar(64)");
    w.add("jxc_xsthsp", "th_bz nvarchar(64)");
    w.ignoringErrors([&] { w.add("jxc_lsxssp", "ls_bz nvarchar(64)"); });
}

void step20160718(Work &w)
{
    w.recreate("jxc_khjhsptmp");
    if (w.lacks("jxc_khjhsp", "jh_yj")) {
        w.add("jxc_khjhsp", "jh_yj numeric(28,6), jh_yj2 numeric(28,6), jh_zj numeric(28,6), jh_ts numeric(28,6), "
                            "jh_zzj numeric(28,6), jh_thyj numeric(28,6), jh_kmmc nvarchar(32), id2 int");
        w.exec("update jxc_khjhsp set jh_yj=0, jh_yj2=0, jh_zj=0, jh_ts=0, jh_zzj=0, jh_thyj=0, id2=0, jh_kmmc='现金'");
    }
    if (w.lacks("jxc_khjh", "jh_flag")) {
        w.add("jxc_khjh", "jh_flag varchar(2)");
        w.exec("update jxc_khjh set jh_flag='jh'");
    }
}

void step20181228(Work &w)
{
    if (!w.lacks("jxc_goodsclass", "gc_key"))
        return;
    w.add("jxc_goodsclass", "gc_key int");
    w.exec("update jxc_goodsclass set gc_key=gc_cid");
    w.add("jxc_xtcs",
          "cs_cs007 bit, cs_cs008 bit, cs_cs009 bit, cs_cs010 bit, cs_cs011 bit, cs_cs012 bit, cs_cs013 bit, "
          "cs_cs014 bit");
    w.exec("update jxc_xtcs set cs_cs007=0, cs_cs008=0, cs_cs009=0, cs_cs010=0, cs_cs011=0, cs_cs012=0, cs_cs013=1, "
           "cs_cs014=0");
    w.add("jxc_jhsp", "gl_djh2 varchar(16), id3 int");
    w.add("jxc_lsxssp", "id3 int");
    w.recreate("jxc_import");
}

void step20200828(Work &w)
{
    if (w.lacks("jxc_hyxf", "hs_zsfs")) {
        w.add("jxc_hyxf", "xf_zsrq varchar(16), hs_zsfs int, hs_myje numeric(28,6), hs_zsje numeric(28,6)");
        w.exec("update jxc_hyxf set xf_zsrq='', hs_zsfs=0, hs_myje=0, hs_zsje=0");
    }
    if (w.lacks("jxc_hyczzs", "id"))
        w.ensure("jxc_hyczzs");
    if (w.lacks("jxc_hyczzs", "hs_zsfs")) {
        w.add("jxc_hyczzs", "hs_zsfs int, hs_txt nvarchar(32), hs_myje numeric(28,6)");
        w.exec("update jxc_hyczzs set hs_zsfs=0, hs_txt='充值后立即全额赠送', hs_myje=0");
    }
}

void step20210118(Work &w)
{
    if (!w.lacks("jxc_jhd", "j_crk"))
        return;
    // A document is fully received (delivered) unless a line still has quantity open.
    w.add("jxc_jhd", "j_crk bit");
    w.add("jxc_lsxsd", "ls_crk bit");
    w.exec("update jxc_jhd set j_crk=1");
    w.exec("update jxc_lsxsd set ls_crk=1");
    w.exec("update jxc_jhd set j_crk=0 where j_sn in (select j_sn from jxc_jhsp "
           "where coalesce(jh_sl,0) > coalesce(jh_rksl,0) + coalesce(jh_qxsl,0))");
    w.exec("update jxc_lsxsd set ls_crk=0 where gl_djh in (select gl_djh from jxc_lsxssp "
           "where coalesce(ls_sl,0) > coalesce(ls_cksl,0) + coalesce(ls_qxsl,0))");
}

void step20221116(Work &w)
{
    if (!w.lacks("jxc_gdzc", "zc_ms"))
        return;
    w.widen("jxc_gdzc", "zc_bh", 32);
    w.widen("jxc_gdzc", "zc_mc", 64);
    w.add("jxc_gdzc",
          "zc_ms nvarchar(200), zc_sn varchar(8), zc_sccs nvarchar(64), zc_cfdd nvarchar(64), zc_bgr nvarchar(32), "
          "zc_zt nvarchar(16), zc_syr nvarchar(32), zc_sl numeric(28,8), zc_dj numeric(28,8), zc_czlv numeric(28,8), "
          "zc_czje numeric(28,8), zc_zjfs nvarchar(32), zc_djrq nvarchar(16), zc_syrq nvarchar(16), "
          "zc_zjtxt nvarchar(16), zc_synx int, zc_bf bit, zc_tm nvarchar(32), zc_fj nvarchar(32), "
          "zc_fjname nvarchar(128), zc_bz nvarchar(200), zc_zsl numeric(28,8), zc_jcsl numeric(28,8), "
          "zc_bfsl numeric(28,8), zc_byjz numeric(28,8), zc_ljzj numeric(28,8), zc_byzj numeric(28,8), zc_ns int, "
          "zc_ys int");
    w.exec("update jxc_gdzc set zc_synx=5, zc_syr=u_name, zc_dj=zc_je, zc_sccs=zc_ghs, zc_zjys='0', "
           "zc_zjtxt='年限平均法'");
    w.exec("update jxc_gdzc set zc_sn=100000+id");
    w.exec("update jxc_gdzc set zc_sl=0, zc_dj=0, zc_zsl=0, zc_jcsl=0, zc_bfsl=0, zc_ns=0, zc_ys=0, zc_bf=0, "
           "zc_czlv=0, zc_czje=0");
    w.ensure("jxc_gdzcbf jxc_gdzcbg jxc_gdzcjy jxc_gdzcwx jxc_gdzclb jxc_gdzccs");
    w.recreate("jxc_gdzctmp");
}

void step20221217(Work &w)
{
    if (!w.lacks("jxc_cklist", "id"))
        return;
    // The layer tables hold the cost layers of goods in stock: made when missing only.
    w.add("jxc_thsp", "gl_djh2 varchar(16)");
    w.add("jxc_xsthsp", "gl_djh2 varchar(16)");
    w.ensure("jxc_rklist jxc_cklist");
}

void step20230122(Work &w)
{
    if (w.lacks("jxc_lsxsd", "ls_lr"))
        w.add("jxc_lsxsd", "ls_lr numeric(28,8)");
    if (w.lacks("jxc_xsthd", "th_lr"))
        w.add("jxc_xsthd", "th_lr numeric(28,8)");
    // The profit of every sale and sales return from its ledger rows.
    w.exec("update jxc_lsxsd set ls_lr=(select sum(l.gl_lr) from jxc_goodslist l where l.gl_djh=jxc_lsxsd.gl_djh and "
           "l.gl_flag in ('xs','xt')) where exists (select 1 from jxc_goodslist l where l.gl_djh=jxc_lsxsd.gl_djh and "
           "l.gl_flag in ('xs','xt'))");
    w.exec("update jxc_xsthd set th_lr=(select sum(l.gl_lr) from jxc_goodslist l where l.gl_djh=jxc_xsthd.gl_djh and "
           "l.gl_flag in ('xs','xt')) where exists (select 1 from jxc_goodslist l where l.gl_djh=jxc_xsthd.gl_djh and "
           "l.gl_flag in ('xs','xt'))");
}

// The catalogue's indexes of a table that exists, each made unless it is there already.
void createCatalogIndexes(Work &w, const schema::TableDef &t)
{
    if (!w.db().tableExists(t.name))
        return;
    // An index over a column that a later step brings into its table is left to that step:
    // books upgraded from far back pass the steps that remake the ledger's indexes before the
    // one that moves the till's columns into the ledger's run part.
    QHash<QString, QStringList> present;
    const QStringList sqls = t.indexSql(w.db().engine());
    for (qsizetype i = 0; i < sqls.size(); ++i) {
        const QString on = sqls[i].section(QStringLiteral(" on "), 1).section(QStringLiteral(" ("), 0, 0);
        if (!present.contains(on))
            present.insert(on, w.db().columns(on));
        const QStringList &columns = present[on];
        // (An expression, such as a length, is left to the engine.)
        static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!std::all_of(t.indexes[i].columns.cbegin(), t.indexes[i].columns.cend(), [&](const QString &c) {
                return !name.match(c).hasMatch() || columns.contains(c, Qt::CaseInsensitive);
            }))
            continue;
        w.exec(
            QString(sqls[i]).replace(QStringLiteral("create index "), QStringLiteral("create index if not exists ")));
    }
}

// A table that an older release kept in one piece goes into the two parts it is kept in
// now (see SplitDef), with its rows, their ids and the id counter.
void splitWholeTable(Work &w, const schema::TableDef &t)
{
    Database &db = w.db();
    const QString type =
        db.text(QStringLiteral("select type from sqlite_master where name = ? collate nocase"), {t.name});
    if (!t.split || type != QLatin1String("table"))
        return;
    const QString whole = t.name + QStringLiteral("_whole");
    const QStringList present = db.columns(t.name);
    const QVariant counter =
        db.scalar(QStringLiteral("select seq from sqlite_sequence where name = ? collate nocase"), {t.name});
    // Its indexes bear the names that the parts' indexes take.
    for (const Row &ix : db.query(QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = ? "
                                                 "collate nocase and sql is not null"),
                                  {t.name}))
        db.execScript(QStringLiteral("drop index ") + ix.text(0));
    db.execScript(QStringLiteral("alter table %1 rename to %2").arg(t.name, whole));
    for (const QString &sql : t.createSql())
        db.execScript(sql);
    QStringList dataCols{QStringLiteral("id")}, dataValues{QStringLiteral("id")}, runCols{QStringLiteral("id")},
        runValues{QStringLiteral("id")};
    for (const schema::ColumnDef &c : t.columns) {
        if (c.isKey() || !present.contains(c.name, Qt::CaseInsensitive))
            continue;
        const bool run = t.split->inRun(c.name);
        const QString value = t.split->key.contains(c.name, Qt::CaseInsensitive)
                                  ? QStringLiteral("coalesce(%1, '')").arg(c.name)
                              : c.isBit() ? QStringLiteral("coalesce(%1, 0)").arg(c.name)
                                          : c.name;
        (run ? runCols : dataCols) << c.name;
        (run ? runValues : dataValues) << value;
    }
    db.execScript(
        QStringLiteral("insert into %1 (%2) select %3 from %4 order by id")
            .arg(t.dataTable(), dataCols.join(QStringLiteral(", ")), dataValues.join(QStringLiteral(", ")), whole));
    db.execScript(
        QStringLiteral("insert into %1 (%2) select %3 from %4")
            .arg(t.runTable(), runCols.join(QStringLiteral(", ")), runValues.join(QStringLiteral(", ")), whole));
    // Ids are never reused: the counter goes on from where the whole table's stood.
    if (!counter.isNull()
        && db.exec(QStringLiteral("update sqlite_sequence set seq = max(seq, ?) where name = ?"),
                   {counter, t.dataTable()})
               == 0)
        db.exec(QStringLiteral("insert into sqlite_sequence (name, seq) values (?, ?)"), {t.dataTable(), counter});
    db.execScript(QStringLiteral("drop table ") + whole);
}

// A step that adds columns under one probe and fills them with one update (or none).
#define PROBED_ADD(name, table, probe, columns, fill)                                                                  \
    void name(Work &w)                                                                                                 \
    {                                                                                                                  \
        if (!w.lacks(table, probe))                                                                                    \
            return;                                                                                                    \
        w.add(table, columns);                                                                                         \
        if (*(fill))                                                                                                   \
            w.exec(fill);                                                                                              \
    }

PROBED_ADD(step20140208, "jxc_backup", "back_days", "back_days int", "update jxc_backup set back_days=0")
PROBED_ADD(step20140209, "jxc_poscs", "pos_kxjk", "pos_kxjk int", "update jxc_poscs set pos_kxjk=0")
PROBED_ADD(step20140212, "jxc_yyfy", "fy_flag", "gl_djh varchar(16), fy_flag varchar(1)", "")
PROBED_ADD(step20150220, "jxc_xtcs", "cs_zdzk", "cs_zdzk numeric(28,6)", "update jxc_xtcs set cs_zdzk=0")
PROBED_ADD(step20150225, "jxc_posprint", "pp_kd", "pp_kd int", "update jxc_posprint set pp_kd=1")
PROBED_ADD(step20150227, "jxc_xtcs", "cs_hcj", "cs_hcj bit", "update jxc_xtcs set cs_hcj=0")
PROBED_ADD(step20150310, "jxc_xtcs", "cs_zjews", "cs_zjews bit", "update jxc_xtcs set cs_zjews=0")
PROBED_ADD(step20150322, "jxc_xtcs", "cs_jews", "cs_jews int", "update jxc_xtcs set cs_jews=0")
PROBED_ADD(step20150422, "jxc_xtcs", "cs_bcqdy", "cs_bcqdy bit, cs_cs001 bit, cs_cs002 bit, cs_cs003 bit",
           "update jxc_xtcs set cs_bcqdy=0, cs_cs001=0, cs_cs002=0, cs_cs003=0")
PROBED_ADD(step20150426, "jxc_xtcs", "cs_dysx", "cs_dysx int, cs_cs004 int, cs_cs005 int, cs_cs006 int",
           "update jxc_xtcs set cs_dysx=0, cs_cs004=0, cs_cs005=0, cs_cs006=0")
PROBED_ADD(step20150503, "jxc_khjhsp", "jh_zje", "jh_zje numeric(28,6), jh_sl2 numeric(28,6)",
           "update jxc_khjhsp set jh_zje=0, jh_sl2=jh_sl")
PROBED_ADD(step20150508, "jxc_user", "ck_sn", "ck_sn varchar(8), ck_name nvarchar(64)",
           "update jxc_user set ck_sn='-1', ck_name='所有仓库'")
PROBED_ADD(step20160101, "jxc_user", "u_jy", "u_jy bit", "update jxc_user set u_jy=0")
PROBED_ADD(step20160606, "jxc_goodslist", "gl_bz", "gl_bz nvarchar(64)", "")
PROBED_ADD(step20160728, "jxc_fpdjb", "fp_kprq", "fp_kprq varchar(32)", "")
PROBED_ADD(step20190226, "jxc_jfsz", "jf_hyr",
           "jf_hyr int, jf_hyr1 varchar(32), jf_hyr2 varchar(32), jf_hyrmy1 varchar(2), jf_hyrmy2 varchar(2), "
           "jf_hyrzk numeric(28,6)",
           "update jxc_jfsz set jf_hyr=0, jf_hyrzk=0, jf_hyr1='', jf_hyr2='', jf_hyrmy1='', jf_hyrmy2=''")
PROBED_ADD(step20190401, "jxc_xtcs", "cs_cs015",
           "cs_cs015 bit, cs_cs016 bit, cs_cs017 bit, cs_cs018 bit, cs_cs019 bit, cs_cs020 bit",
           "update jxc_xtcs set cs_cs015=0, cs_cs016=0, cs_cs017=0, cs_cs018=0, cs_cs019=0, cs_cs020=0")
PROBED_ADD(step20190404, "jxc_jxchz", "id2", "id2 int", "")
PROBED_ADD(step20190427, "jxc_tempspxf", "rid", "rid int", "")
PROBED_ADD(step20190513, "jxc_ysyfk_dj", "k_mlje", "k_mlje numeric(28,6)", "update jxc_ysyfk_dj set k_mlje=0")
PROBED_ADD(step20190525, "jxc_xtcs", "cs_hbfh", "cs_hbfh nvarchar(4)", "update jxc_xtcs set cs_hbfh='￥'")
PROBED_ADD(step20190530, "jxc_goods", "g_zhxs", "g_zhxs numeric(28,6), dw_name2 nvarchar(64)",
           "update jxc_goods set g_zhxs=1, dw_name2=dw_name")
PROBED_ADD(step20200212, "jxc_htgl", "a_name", "a_name nvarchar(32)", "update jxc_htgl set a_name='admin'")
PROBED_ADD(step20200619, "jxc_goods", "g_tssp", "g_tssp bit, g_tsjf numeric(28,6)", "")
PROBED_ADD(step20210223, "jxc_goods", "g_gdcbj", "g_gdcbj bit", "update jxc_goods set g_gdcbj=0")
PROBED_ADD(
    step20210403, "jxc_xtcs", "cs_cs021",
    "cs_cs021 bit, cs_cs022 bit, cs_cs023 bit, cs_cs024 bit, cs_cs025 bit, cs_cs026 bit, cs_cs027 bit, cs_cs028 bit, "
    "cs_cs029 bit, cs_cs030 bit, cs_cs031 int, cs_cs032 int, cs_cs033 int",
    "update jxc_xtcs set cs_cs021=0, cs_cs022=0, cs_cs023=0, cs_cs024=0, cs_cs025=0, cs_cs026=0, cs_cs027=0, "
    "cs_cs028=0, cs_cs029=0, cs_cs030=0, cs_cs031=0, cs_cs032=0, cs_cs033=0")
PROBED_ADD(step20210513, "jxc_admin", "a_jy", "a_jy bit, a_jyt int", "update jxc_admin set a_jy=0, a_jyt=0")
PROBED_ADD(step20210705, "jxc_admin", "a_dbsn", "a_dbsn varchar(8), a_ip varchar(32), a_time varchar(64)", "")
PROBED_ADD(step20210715, "jxc_goods", "g_tclr", "g_tclr numeric(28,6)", "update jxc_goods set g_tclr=0")
PROBED_ADD(step20220912, "jxc_xtcs", "cs_rgf", "cs_rgf bit", "update jxc_xtcs set cs_rgf=0")
PROBED_ADD(step20230916, "jxc_goods", "g_hyrdz", "g_hyrdz bit", "update jxc_goods set g_hyrdz=0")
PROBED_ADD(step20240510, "jxc_htgl", "ht_fujian2",
           "ht_fujian2 varchar(32), ht_fjname2 nvarchar(64), ht_fujian3 varchar(32), ht_fjname3 nvarchar(64)", "")
#undef PROBED_ADD

const std::vector<Step> list = {
    {"2013-10-14", nullptr, step20131014},
    {"2013-12-08", nullptr, step20131208},
    {"2013-12-15", nullptr, step20131215},
    {"2013-12-18", nullptr, step20131218},
    {"2014-01-01", nullptr, step20140101},
    {"2014-01-02", nullptr, step20140102},
    {"2014-01-04", nullptr, step20140104},
    {"2014-02-08", nullptr, step20140208},
    {"2014-02-09", nullptr, step20140209},
    {"2014-02-12", nullptr, step20140212},
    {"2014-02-14", nullptr, step20140214},
    {"2014-02-15", nullptr, [](Work &w) { w.recreate("jxc_kdgs"); }},
    {"2014-02-18", nullptr, step20140218},
    {"2014-02-19", nullptr, step20140219},
    {"2015-02-19", nullptr, step20150219},
    {"2015-02-20", nullptr, step20150220},
    {"2015-02-21", nullptr,
     [](Work &w) {
         if (!w.lacks("jxc_xtcs", "cs_djrq"))
             return;
         w.ensure("jxc_poshb");
         w.add("jxc_xtcs", "cs_djrq int");
         w.exec("update jxc_xtcs set cs_djrq=0");
     }},
    {"2015-02-24", nullptr, step20150224},
    {"2015-02-25", nullptr, step20150225},
    {"2015-02-26", nullptr, [](Work &w) { w.recreate("jxc_kdgs"); }},
    {"2015-02-27", nullptr, step20150227},
    {"2015-02-28", nullptr,
     [](Work &w) {
         if (!w.lacks("jxc_thsp", "id2"))
             return;
         w.add("jxc_thsp", "id2 int");
         w.add("jxc_xsthsp", "id2 int");
     }},
    {"2015-03-05", nullptr, step20150305},
    {"2015-03-07", nullptr, step20150307},
    {"2015-03-10", nullptr, step20150310},
    {"2015-03-11", nullptr,
     [](Work &w) {
         if (w.db().text(QStringLiteral("select count(*) from jxc_kdgs where kg_sn='1018'")) == QLatin1String("0"))
             w.recreate("jxc_kdgs");
     }},
    {"2015-03-16", nullptr, step20150316},
    {"2015-03-20", nullptr,
     [](Work &w) {
         if (w.lacks("jxc_gdzc", "zc_bh"))
             w.ensure("jxc_gdzc");
     }},
    {"2015-03-22", nullptr, step20150322},
    {"2015-04-22", nullptr, step20150422},
    {"2015-04-26", nullptr, step20150426},
    {"2015-04-28", nullptr, step20150428},
    {"2015-05-01", nullptr, step20150501},
    {"2015-05-02", nullptr,
     [](Work &w) {
         if (!w.lacks("jxc_hyxx", "hy_zjf"))
             return;
         w.recreate("jxc_gnb");
         w.add("jxc_hyxx", "hy_zjf numeric(28,6)");
         w.exec("update jxc_hyxx set hy_zjf=hy_jf");
     }},
    {"2015-05-03", nullptr, step20150503},
    {"2015-05-04", nullptr, step20150504},
    {"2015-05-05", nullptr,
     [](Work &w) {
         if (w.lacks("jxc_bbgl", "id"))
             w.ensure("jxc_bbgl");
     }},
    {"2015-05-08", nullptr, step20150508},
    {"2016-01-01", nullptr, step20160101},
    {"2016-01-01", nullptr, step20160101},
    {"2016-06-06", nullptr, step20160606},
    {"2016-06-09", nullptr,
     [](Work &w) {
         if (!w.lacks("jxc_user", "u_tcfs"))
             return;
         w.ensure("jxc_hyczzs");
         w.add("jxc_user", "u_tcfs int, u_zdlr numeric(28,6), u_tctxt nvarchar(8)");
         w.exec("update jxc_user set u_tcfs=0, u_zdlr=0, u_tctxt='按销售额提成'");
     }},
    {"2016-07-18", nullptr, step20160718},
    {"2016-07-28", nullptr, step20160728},
    {"2016-08-08", nullptr, [](Work &w) { w.recreate("jxc_jxchz"); }},
    {"2016-08-28", nullptr,
     [](Work &w) {
         if (!w.lacks("jxc_lsxssp", "ls_cbj2"))
             return;
         w.add("jxc_lsxssp", "ls_cbj2 numeric(28,6)");
         w.exec("update jxc_lsxssp set ls_cbj2=ls_cbj");
         w.recreate("jxc_tempspxf");
     }},
    {"2016-09-02", nullptr,
     [](Work &w) {
         // The table holds the year-end settlements: made anew only on a database older than it.
         if (!hadStep(w, "jxc_goodsclass", "gc_key"))
             w.recreate("jxc_nj");
     }},
    {"2018-12-28", nullptr, step20181228},
    {"2019-02-26", nullptr, step20190226},
    {"2019-04-01", nullptr, step20190401},
    {"2019-03-02", nullptr, [](Work &w) { w.recreate("jxc_gnb"); }},
    {"2019-04-04", nullptr, step20190404},
    {"2019-04-27", nullptr, step20190427},
    {"2019-05-13", nullptr, step20190513},
    {"2019-05-25", nullptr, step20190525},
    {"2019-05-30", nullptr, step20190530},
    {"2019-08-20", "2019-08-21",
     [](Work &w) {
         w.widen("jxc_goods", "g_name", 128);
         w.widen("jxc_goodslist", "g_name", 128);
         w.recreate("jxc_tempspbd jxc_cfsptmp jxc_sptjtmp");
     }},
    {"2019-11-01", "2019-11-02",
     [](Work &w) {
         w.widen("jxc_goods", "gc_sn", 32);
         w.widen("jxc_goodsclass", "gc_sn", 32);
     }},
    {"2019-12-21", nullptr,
     [](Work &w) {
         if (!w.lacks("jxc_company", "c_lxr"))
             return;
         w.add("jxc_company", "c_lxr nvarchar(32)");
         w.widen("jxc_company", "c_tele", 32);
     }},
    {"2020-02-13", nullptr,
     [](Work &w) {
         if (w.lacks("jxc_tempspxf", "id3"))
             w.recreate("jxc_tempspxf");
     }},
    {"2020-02-12", nullptr, step20200212},
    {"2020-02-22", nullptr,
     [](Work &w) {
         if (!w.lacks("jxc_goods", "g_sptm2"))
             return;
         w.add("jxc_goods", "g_sptm2 nvarchar(64)");
         w.widen("jxc_goods", "g_sptm", 64);
     }},
    {"2020-05-21", nullptr, [](Work &w) { w.widen("jxc_dept", "de_name", 64); }},
    {"2020-06-19", nullptr, step20200619},
    // The special-goods columns came without values; goods marked special since keep the mark.
    {"2020-06-19", "2020-06-21",
     [](Work &w) {
         if (hadStep(w, "jxc_admin", "a_pos"))
             return;
         w.exec("update jxc_goods set g_tssp=0 where g_tssp is null");
         w.exec("update jxc_goods set g_tsjf=0 where g_tsjf is null");
     }},
    {"2020-08-16", nullptr,
     [](Work &w) {
         if (!w.lacks("jxc_admin", "a_pos"))
             return;
         w.add("jxc_admin", "a_pos bit");
         w.exec("update jxc_admin set a_pos=0");
         w.exec("update jxc_admin set a_pos=1 where a_sn='100001'");
     }},
    {"2020-08-28", nullptr, step20200828},
    {"2020-10-14", "2020-10-15", [](Work &w) { addExpenseKind(w, "应付工资", "人员工资支出"); }},
    {"2020-11-02", "2020-11-03", [](Work &w) { w.recreate("jxc_importchk jxc_importdata"); }},
    {"2020-12-23", nullptr,
     [](Work &w) {
         if (w.lacks("jxc_email", "id"))
             w.ensure("jxc_email");
     }},
    {"2021-01-18", nullptr, step20210118},
    {"2021-02-20", "2021-02-21", [](Work &w) { w.widen("jxc_company", "c_name", 64); }},
    {"2021-02-23", nullptr, step20210223},
    {"2021-04-03", nullptr, step20210403},
    {"2021-05-13", nullptr, step20210513},
    {"2021-06-14", "2021-06-15",
     [](Work &w) {
         // The order tables jxc_cgd and jxc_xsd are never made: the block ends there.
         w.ignoringErrors([&] {
             w.widen("jxc_jhd", "j_sn2", 16);
             w.widen("jxc_lsxsd", "gl_djh2", 16);
             w.widen("jxc_cgd", "gl_djh2", 16);
             w.widen("jxc_xsd", "gl_djh2", 16);
         });
     }},
    {"2021-07-05", nullptr, step20210705},
    {"2021-07-15", nullptr, step20210715},
    // The decimal columns of older databases had six places; the engine keeps no scale
    // per column, so making the marker table is all the widening there is to do.
    {"2021-12-29", nullptr,
     [](Work &w) {
         if (w.lacks("jxc_numeric", "id"))
             w.ensure("jxc_numeric");
     }},
    {"2022-08-28", "2022-08-29", [](Work &w) { w.recreate("jxc_import"); }},
    {"2022-09-12", nullptr, step20220912},
    {"2022-11-16", nullptr, step20221116},
    {"2022-12-17", nullptr, step20221217},
    {"2023-01-22", nullptr, step20230122},
    {"2023-02-16", nullptr, [](Work &w) { w.widen("jxc_djbz", "dj_name", 64); }},
    {"2023-03-07", nullptr,
     [](Work &w) {
         if (!w.lacks("jxc_jxchz", "ck_sn"))
             return;
         w.add("jxc_jxchz", "ck_sn varchar(8)");
         w.ignoringErrors([&] {
             w.add("jxc_kcsp", "kc_zcb numeric(28,8)");
             w.exec("update jxc_kcsp set kc_zcb=R(kc_cbj*kc_sl, 8)");
         });
     }},
    {"2023-04-27", nullptr,
     [](Work &w) {
         if (w.lacks("jxc_company", "c_note"))
             w.ignoringErrors([&] { w.add("jxc_company", "c_note nvarchar(200)"); });
     }},
    {"2023-09-16", nullptr, step20230916},
    {"2024-05-10", nullptr, step20240510},
    {"2024-11-01", nullptr,
     [](Work &w) { w.ignoringErrors([&] { w.exec("create index if not exists idxgsngoods on jxc_goods (g_sn)"); }); }},
    {"2024-12-09", nullptr, [](Work &w) { w.recreate("jxc_tempspxf"); }},
    // The ledger, accounts, invoices and cash journal went into two parts each; the look-up
    // indexes of codes and of the cost layers came after the last step above.
    {"2026-12-16", nullptr,
     [](Work &w) {
         for (const schema::TableDef &t : schema::allTables())
             splitWholeTable(w, t);
         for (const schema::TableDef &t : schema::allTables())
             createCatalogIndexes(w, t);
     }},
    // The auxiliary units, extra barcodes, their import's scratch rows and the storage location.
    {"2026-12-17", nullptr,
     [](Work &w) {
         w.ensure("jxc_goodsdw jxc_goodstm jxc_tempspxf2");
         w.add("jxc_goods", "hj_name nvarchar(64)");
     }},
    // Label rows name the goods they were made for, so goods sharing a barcode keep their own labels.
    {"2026-12-18", nullptr, [](Work &w) { w.add("jxc_txm", "g_sn varchar(32)"); }},
    // The mark of the place where unsaved lines and picked rows were keyed. Rows from before
    // stay without one and count for every place, so no unsaved line is lost.
    {"2026-12-19", nullptr,
     [](Work &w) {
         for (const char *t : {"jxc_jhsp", "jxc_tempspxf", "jxc_thsp", "jxc_lsxssp", "jxc_xsthsp", "jxc_dbsp",
                               "jxc_cfsp", "jxc_kbsp", "jxc_bssp", "jxc_bysp", "jxc_kcpdsp", "jxc_khjhsp"})
             if (w.db().tableExists(QString::fromLatin1(t)))
                 w.add(t, "a_mark varchar(40)");
     }},
    // The trigram index that keeps the checkout's goods search fast.
    {"2026-12-21", nullptr, [](Work &w) { GoodsSearchIndex::create(w.db()); }},
    // The payment log takes the payment code and the order number as long as the payment
    // window admits them, so that a confirmed payment is never refused by its log.
    {"2026-12-31", nullptr,
     [](Work &w) {
         w.widen("jxc_wxfk", "auth_code", 64);
         w.widen("jxc_wxfk", "gl_djh", 32);
     }},
    // Goods receipt and issue lines carry the mark of the place where they were keyed, as
    // every other document's unsaved lines do; purchase and return lines are found by the
    // purchase line they stand for (id2) when goods are received or written off.
    {"2027-01-04", nullptr,
     [](Work &w) {
         for (const char *t : {"jxc_rksp", "jxc_cksp"})
             if (w.db().tableExists(QString::fromLatin1(t)))
                 w.add(t, "a_mark varchar(40)");
         for (const char *t : {"jxc_jhsp", "jxc_thsp"})
             if (w.db().tableExists(QString::fromLatin1(t)))
                 w.exec(QStringLiteral("create index if not exists idx_%1_id2 on %2 (id2)")
                            .arg(QString::fromLatin1(t).mid(4), QString::fromLatin1(t)));
     }},
    // The staging rows of the spreadsheet imports are the operator's at one place, so two
    // imports at once keep their own mapping and rows.
    {"2027-01-11", nullptr,
     [](Work &w) {
         for (const char *t : {"jxc_importchk", "jxc_importdata"})
             if (w.db().tableExists(QString::fromLatin1(t)) && w.lacks(t, "a_mark"))
                 w.add(t, "a_mark varchar(40)");
     }},
    // The counter-sale reports read the sale headers of a period by their date.
    {"2027-01-20", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_lsxsd")))
             createCatalogIndexes(w, *t);
     }},
    // The depreciation months of a fixed asset keep the four digits their entry admits.
    {"2027-01-21", nullptr, [](Work &w) { w.widen("jxc_gdzc", "zc_zjys", 4); }},
    // The statistics of a period read the ledger by its date.
    {"2027-01-22", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_goodslist")))
             createCatalogIndexes(w, *t);
     }},
    // A shift handover keeps how far it counted each source (the highest id of the sale headers,
    // the counter returns, the cash movements and the stored-value entries), so the cashier's
    // next handover counts only what came after it. Older handovers keep none. The split and
    // bundle preview is kept per place, as the lines it is drawn from are.
    {"2027-01-23", nullptr,
     [](Work &w) {
         w.add("jxc_poshb", "jb_xsid int, jb_thid int, jb_crkid int, jb_xfid int");
         w.add("jxc_cfsptmp", "a_mark varchar(40)");
     }},
    // The stock recalculation finds the opening rows it deletes by an index of their own.
    {"2027-01-24", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_goodslist")))
             createCatalogIndexes(w, *t);
     }},
    // A posting marks its warehouse's month snapshot instead of summing the warehouse's stock.
    {"2027-01-25", nullptr,
     [](Work &w) {
         if (!w.db().tableExists(QStringLiteral("jxc_kcjs")) || !w.db().tableExists(QStringLiteral("jxc_kcsp")))
             return;
         w.add("jxc_kcjs", "js_stale int");
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_kcjs")))
             createCatalogIndexes(w, *t);
         StockSnapshotMarks::create(w.db());
     }},
    // The next member, supplier and customer code and card number are read by index, and a
    // supplier or customer by its name.
    {"2027-01-26", nullptr,
     [](Work &w) {
         for (const char *t : {"jxc_hyxx", "jxc_ghsxx", "jxc_khxx"})
             if (const schema::TableDef *d = schema::findTable(QString::fromLatin1(t)))
                 createCatalogIndexes(w, *d);
     }},
    // A scanned code is found by the goods' code and barcode indexes, the few longer codes by
    // their length, and names and pinyin codes by a trigram index of their own.
    {"2027-01-29", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_goods")))
             createCatalogIndexes(w, *t);
         if (w.db().tableExists(QStringLiteral("pos_goods_search")))
             GoodsSearchIndex::create(w.db());
     }},
    // Lists of goods find each one's category name by index.
    {"2027-01-30", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_goodsclass")))
             createCatalogIndexes(w, *t);
     }},
    // The ledger's date index holds the quantity, amount and price a period's statistics sum.
    {"2027-01-31", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_goodslist"))) {
             w.exec("drop index if exists idx_goodslist_date");
             createCatalogIndexes(w, *t);
         }
     }},
    // The ledger's date index holds the ids of a date in order.
    {"2027-02-01", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_goodslist"))) {
             w.exec("drop index if exists idx_goodslist_date");
             createCatalogIndexes(w, *t);
         }
     }},
    // The stock query's keyword finds the goods whose maker, size or colour holds it by
    // a trigram index of its own (the embedded engine keeps the goods search indexes).
    {"2027-02-05", nullptr,
     [](Work &w) {
         if (w.db().tableExists(QStringLiteral("pos_goods_search")))
             GoodsSearchIndex::create(w.db());
     }},
    // On a server the running values a re-run rewrites leave the re-run indexes, and the split
    // tables keep room on their pages for the rows' new versions: a back-dated document then
    // rewrites its later rows without writing an index entry for each. (On the embedded file the
    // run part is its own table in its key's order, and nothing changes.)
    {"2027-02-07", nullptr,
     [](Work &w) {
         if (w.db().engine() != DatabaseEngine::Postgres)
             return;
         for (const schema::TableDef &t : schema::allTables()) {
             if (!t.split || !w.db().tableExists(t.name))
                 continue;
             w.exec(QStringLiteral("drop index if exists %1_rerun").arg(t.name));
             w.exec(t.rerunIndexSql());
             w.exec(QStringLiteral("alter table %1 set (fillfactor = %2)").arg(t.name).arg(schema::RerunFillFactor));
         }
     }},
    // On a server the till's goods search and the stock query's keyword find their goods by
    // trigram indexes of their own, where they read every goods before (the embedded file has
    // had its search tables since the steps above).
    {"2027-02-19", nullptr,
     [](Work &w) {
         if (w.db().engine() == DatabaseEngine::Postgres)
             GoodsSearchIndex::create(w.db());
     }},
    // On a server the statements may name the byte order as the embedded file does ("binary",
    // there the database's own order and case folding, as in its setup script), under which the
    // counter-sale rankings sum the ledger's keys before they fold their case.
    {"2027-02-20", nullptr,
     [](Work &w) {
         if (w.db().engine() == DatabaseEngine::Postgres)
             w.exec("do $$ begin execute format('create collation if not exists \"binary\" (lc_collate = %L, "
                    "lc_ctype = %L)', 'C', (select datctype from pg_database where datname = current_database())); "
                    "end $$");
     }},
    // The ledger's date index holds the document number, so that the sales detail of a period
    // reads its rows from the index and the other part alone.
    {"2027-02-21", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_goodslist"))) {
             w.exec("drop index if exists idx_goodslist_date");
             createCatalogIndexes(w, *t);
         }
     }},
    // The sale lines by the line a goods issue counts out against, the members' top-ups by
    // member and the counter sales and returns by member, so that a goods issue, its
    // cancellation, a member's sale and the front desk's taking of a member seek their rows where
    // they read the whole table.
    {"2027-02-22", nullptr,
     [](Work &w) {
         for (const char *table : {"jxc_lsxssp", "jxc_hyxf", "jxc_lsxsd", "jxc_xsthd"})
             if (const schema::TableDef *t = schema::findTable(QString::fromLatin1(table)))
                 createCatalogIndexes(w, *t);
     }},
    // The purchase lines by goods, the till's records by number and by date, the return lines by
    // the sale line they take back and the stocktakes by warehouse and date, so that a sales
    // return's cost, a shift's start, a return from a sale and the check for a later stocktake
    // seek their rows where they read the whole table.
    {"2027-02-23", nullptr,
     [](Work &w) {
         for (const char *table : {"jxc_jhsp", "jxc_posxsd", "jxc_xsthsp", "jxc_kcpd"})
             if (const schema::TableDef *t = schema::findTable(QString::fromLatin1(table)))
                 createCatalogIndexes(w, *t);
     }},
    // A scanned barcode finds the names and pinyin codes that could hold it by how many digits
    // they hold, where the names' trigram index read a list for each of its digit trigrams.
    {"2027-02-25", nullptr, [](Work &w) { GoodsSearchIndex::createDigitIndexes(w.db()); }},
    // The goods by code with the names and texts a sale line shows of them, so that the
    // counter-sale journal reads them from the index for each of its lines.
    {"2027-02-26", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_goods")))
             createCatalogIndexes(w, *t);
     }},
    // The ledger's till mark, sale amount, profit and cashier go into its run part and its date
    // index, and the till's rows into an index of their own with them, so that the counter
    // rankings read a period's rows from that index alone and the other statistics still read
    // them by date without seeking the run part. On a server the one table stays; its parts' views and its
    // re-run index are made again.
    {"2027-02-27", nullptr,
     [](Work &w) {
         const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_goodslist"));
         Database &db = w.db();
         if (db.engine() == DatabaseEngine::Postgres) {
             if (!db.tableExists(t->name))
                 return;
             w.exec(QStringLiteral("drop view if exists ") + t->runTable() + QStringLiteral(", ") + t->dataTable());
             for (const QString &sql : t->createSql(db.engine()))
                 if (sql.startsWith(QStringLiteral("create view ")))
                     w.exec(sql);
             w.exec(QStringLiteral("drop index if exists ") + t->name + QStringLiteral("_rerun"));
             w.exec(t->rerunIndexSql());
             // The date index holds the moved columns too.
             w.exec(QStringLiteral("drop index if exists idx_goodslist_date"));
             createCatalogIndexes(w, *t);
             return;
         }
         // A file made with the parts as they are now (or split by the step above) has nothing
         // to move.
         if (!db.tableExists(t->runTable())
             || db.columns(t->runTable()).contains(QStringLiteral("gl_zje"), Qt::CaseInsensitive))
             return;
         const QVariant counter =
             db.scalar(QStringLiteral("select seq from sqlite_sequence where name = ?"), {t->dataTable()});
         db.execScript(QStringLiteral("create temp table goodslist_moved as select * from ") + t->name);
         db.execScript(QStringLiteral("drop view ") + t->name);
         db.execScript(QStringLiteral("drop table ") + t->dataTable());
         db.execScript(QStringLiteral("drop table ") + t->runTable());
         // The parts take their rows before their indexes, and the run part in its own order: a
         // large ledger is then written page after page, not sought for every row.
         QStringList indexes;
         for (const QString &sql : t->createSql())
             if (sql.startsWith(QStringLiteral("create unique index ")))
                 indexes << sql;
             else
                 db.execScript(sql);
         QStringList dataCols{QStringLiteral("id")}, runCols{QStringLiteral("id")};
         for (const schema::ColumnDef &c : t->columns)
             if (!c.isKey())
                 (t->split->inRun(c.name) ? runCols : dataCols) << c.name;
         db.execScript(QStringLiteral("insert into %1 (%2) select %2 from goodslist_moved order by id")
                           .arg(t->dataTable(), dataCols.join(QStringLiteral(", "))));
         db.execScript(
             QStringLiteral("insert into %1 (%2) select %2 from goodslist_moved order by %3")
                 .arg(t->runTable(), runCols.join(QStringLiteral(", ")), t->split->key.join(QStringLiteral(", "))));
         db.execScript(QStringLiteral("drop table goodslist_moved"));
         for (const QString &sql : std::as_const(indexes))
             db.execScript(sql);
         // Ids are never reused: the counter goes on from where it stood.
         if (!counter.isNull()
             && db.exec(QStringLiteral("update sqlite_sequence set seq = max(seq, ?) where name = ?"),
                        {counter, t->dataTable()})
                    == 0)
             db.exec(QStringLiteral("insert into sqlite_sequence (name, seq) values (?, ?)"),
                     {t->dataTable(), counter});
         createCatalogIndexes(w, *t);
     }},
    // The partner accounts by kind and date, so that a period's statistics (the salespersons'
    // commissions among them) read the period's rows where they read every row of the kind.
    {"2027-02-28", nullptr,
     [](Work &w) {
         if (const schema::TableDef *t = schema::findTable(QStringLiteral("jxc_ysyfk")))
             createCatalogIndexes(w, *t);
     }},
};

} // namespace

const std::vector<Step> &steps() { return list; }

// Every step after this one is written in SQL that both engines run.
QString serverFirstMark() { return QStringLiteral("2027-01-31"); }

} // namespace upgrade
