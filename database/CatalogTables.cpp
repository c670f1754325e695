// The column lists of every table, in the order create-all makes the tables.
// One entry per table: name, then its columns after "id" as "name type[ not null]".
// Secret columns (a_pwd, sms_pwd, e_sqpwd, ftp_pwd, hy_mm, cs_key) are 255 wide: they
// hold salted hashes or ciphertexts, never the clear value.
#include "database/CatalogData.h"

namespace schema::data {

// Adjacent string literals are joined before the program sees them, so one column may span two
// lines, as in g_sj1 followed by its type. The space before the closing quote is then the only gap
// between name and type; without it the two would fuse into one word. Columns are parted by a
// comma and a space, while the comma inside numeric(28,8) has no space after it. That type keeps
// 28 digits, 8 of them after the point, so 20 remain before it. jxc_posxsd and jxc_posthd hold
// identical column lists, and jxc_khjhsptmp matches jxc_khjhsp except for a_mark.
const RawTable tables[] = {
    {"jxc_skin", "skin_name varchar(64), a_name nvarchar(32)"},
    {"jxc_goodsclass",
     "gc_sn varchar(32), gc_name nvarchar(64), gc_jm varchar(32), gc_key int, gc_pid int, gc_cid int"},
    {"jxc_goods",
     "g_sn varchar(32), g_name nvarchar(128), g_jm varchar(64), g_jj numeric(28,8), g_sj numeric(28,8), g_sj1 "
     "numeric(28,8), g_sj2 numeric(28,8), g_sj3 numeric(28,8), g_sj4 numeric(28,8), g_sj5 numeric(28,8), g_lsj "
     "numeric(28,8), g_zdkc int, g_tjsp bit, g_sccs nvarchar(200), g_bz nvarchar(200), g_kc numeric(28,8), g_zhxs "
     "numeric(28,8), g_gdcbj bit, dw_name2 nvarchar(64), g_scjj numeric(28,8), g_cbj numeric(28,8), g_cgpl int, g_xspl "
     "int, g_jy bit, bl int, g_sptm nvarchar(64), g_sptm2 nvarchar(64), g_pjjj numeric(28,8), g_zbq varchar(64), "
     "g_dzll numeric(28,8), g_hyj numeric(28,8), g_tj numeric(28,8), g_tjqx bit, g_ks varchar(32), g_js varchar(32), "
     "g_dxdz bit, g_updatepos varchar(64), g_iszp bit, g_zpjf numeric(28,8), g_zpck varchar(8), g_clxs numeric(28,8), "
     "g_yjlx nvarchar(64), g_tym nvarchar(64), g_sy bit, g_tcje numeric(28,8), g_bzq numeric(28,8), g_tclb int, g_tclr "
     "numeric(28,8), g_tc numeric(28,8), g_tssp bit, g_hyrdz bit, g_tsjf numeric(28,8), gc_cid int, gc_sn varchar(32), "
     "dw_name nvarchar(64), gg_name nvarchar(64), color_name nvarchar(64), gg_jm varchar(64), color_jm varchar(64), "
     "ghs_sn varchar(8), hj_name nvarchar(64)"},
    {"jxc_color",
     "color_sn varchar(8), color_name nvarchar(64), color_jm varchar(64), color_date varchar(32), color_click int"},
    {"jxc_dw", "dw_sn varchar(8), dw_name nvarchar(64)"},
    // Auxiliary units and extra barcodes of a goods item; the scratch rows of the auxiliary-unit import.
    {"jxc_goodsdw",
     "g_sn varchar(32), dw_name nvarchar(64), g_sptm nvarchar(64), g_zhxs numeric(28,8), g_jj numeric(28,8), g_sj "
     "numeric(28,8), g_sj1 numeric(28,8), g_sj2 numeric(28,8), g_sj3 numeric(28,8), g_sj4 numeric(28,8), g_sj5 "
     "numeric(28,8), g_lsj numeric(28,8), g_scjj numeric(28,8), g_cbj numeric(28,8), g_pjjj numeric(28,8)"},
    {"jxc_goodstm", "g_sn varchar(32), g_sptm nvarchar(64)"},
    {"jxc_tempspxf2", "g_sn varchar(32), ts_sl numeric(28,8), ts_note nvarchar(200), ghs_sn varchar(8), a_name "
                      "nvarchar(32), dw_name nvarchar(64), g_sptm nvarchar(64)"},
    {"jxc_ggxh", "gg_sn varchar(8), gg_name nvarchar(64)"},
    {"jxc_ckxx",
     "ck_sn varchar(8), ck_name nvarchar(64), ck_jm varchar(32), ck_fzr varchar(32), ck_aname nvarchar(200), ck_asn "
     "varchar(200), ck_tele varchar(32), ck_address nvarchar(64), ck_note nvarchar(200), ck_default bit, ck_pos bit"},
    {"jxc_kcsp", "kc_sl numeric(28,8), kc_cbj numeric(28,8), kc_zsl numeric(28,8), kc_zcb numeric(28,8), kc_xssl "
                 "numeric(28,8), g_sn varchar(32), ck_sn varchar(8)"},
    {"jxc_goodstmp", "g_sn varchar(32), g_tmbz nvarchar(32), g_sptm varchar(64), a_name nvarchar(32)"},
    {"jxc_ghsxx",
     "ghs_sn varchar(8), ghs_name nvarchar(128), ghs_jm varchar(128), ghs_lxr nvarchar(32), ghs_tele varchar(64), "
     "ghs_address nvarchar(128), ghs_note nvarchar(200), ghs_lwje numeric(28,8), ghs_default bit, ghs_pl int, ck_sn "
     "varchar(8), ck_name nvarchar(64), ghs_forbid bit, gt_name nvarchar(32), z_name nvarchar(32)"},
    {"jxc_goodsprice", "gp_name varchar(32), gp_price numeric(28,8), g_sn varchar(32)"},
    {"jxc_import", "i_fieldid varchar(32), i_fieldname nvarchar(32), i_tablename varchar(32)"},
    {"jxc_importchk",
     "i_fieldid nvarchar(32), i_excelfield nvarchar(64), i_sele bit, i_image int, a_name nvarchar(32), a_mark "
     "varchar(40)"},
    {"jxc_importdata",
     "id_exceldata nvarchar(128), id_status nvarchar(64), id_sele bit, id_image int, a_name nvarchar(32), a_mark "
     "varchar(40)"},
    {"jxc_goodsremind", "gr_mode varchar(1), gr_date varchar(64), gr_note text, gr_time varchar(32), gr_obj "
                        "varchar(8), a_name nvarchar(32), g_sn varchar(32)"},
    {"jxc_ghstype", "gt_sn varchar(8), gt_name nvarchar(32), gt_default bit"},
    {"jxc_zone", "z_sn varchar(8), z_name nvarchar(32), z_jm varchar(32), z_default bit"},
    {"jxc_ghsfk",
     "gf_sn varchar(16), gf_fkrq varchar(32), gf_fkfs varchar(32), gf_fkje numeric(28,8), gf_note nvarchar(200), "
     "gl_djh varchar(16), gf_je numeric(28,8), u_sn varchar(8), a_name nvarchar(32), ghs_sn varchar(8)"},
    {"jxc_khxx", "kh_sn varchar(8), kh_name nvarchar(128), kh_jm varchar(128), kh_lxr nvarchar(32), kh_tele "
                 "varchar(64), kh_address nvarchar(128), kh_note nvarchar(200), kh_lwje numeric(28,8), kh_default bit, "
                 "kh_pl int, ck_sn varchar(8), ck_name nvarchar(64), kh_forbid bit, kh_uname nvarchar(200), kh_usn "
                 "varchar(200), kt_sn varchar(8), kt_name nvarchar(32), z_name nvarchar(32)"},
    {"jxc_khtype", "kt_sn varchar(8), kt_name nvarchar(32), kt_default bit"},
    {"jxc_khfk", "kf_sn varchar(16), kf_fkrq varchar(32), kf_fkfs varchar(32), kf_fkje numeric(28,8), kf_note "
                 "nvarchar(200), gl_djh varchar(16), kf_je numeric(28,8), kf_fdmc varchar(32), u_sn varchar(8), a_name "
                 "nvarchar(32), kh_sn varchar(8)"},
    {"jxc_user", "u_sn varchar(8), u_name nvarchar(32), u_jm varchar(32), u_duty nvarchar(32), u_tele varchar(32), "
                 "u_address nvarchar(128), u_note nvarchar(200), u_tc numeric(28,8), u_cgpl int, u_xspl int, u_cg bit, "
                 "u_xs bit, u_kc bit, u_jy bit, u_tcfs int, u_zdlr numeric(28,8), u_tctxt nvarchar(8), ck_sn "
                 "varchar(8), ck_name nvarchar(64), u_fdmc varchar(64)"},
    {"jxc_admin",
     "a_sn varchar(8), a_name nvarchar(32), r_sn varchar(8), a_zreoje numeric(28,8), a_pos bit, a_pwd varchar(255), "
     "a_jy bit, a_jyt int, a_dbsn varchar(8), a_ip varchar(32), a_time varchar(64), a_fdmc varchar(64)"},
    {"jxc_company", "c_sn varchar(8), c_name nvarchar(64), c_jc nvarchar(32), c_lxr nvarchar(32), c_tele nvarchar(32), "
                    "c_address nvarchar(128), c_note nvarchar(200)"},
    {"jxc_goodslist",
     "gl_flag varchar(8), gl_djh varchar(16), gl_kdrq varchar(32), g_sn varchar(32), g_name nvarchar(128), g_jm "
     "varchar(64), dw_name nvarchar(64), gl_dj numeric(28,8), gl_cbj numeric(28,8), gl_zcb numeric(28,8), gl_sl "
     "numeric(28,8), gl_dzl numeric(28,8), gl_zje numeric(28,8), gl_je numeric(28,8), gl_tax numeric(28,8), gl_taxdj "
     "numeric(28,8), gl_taxje numeric(28,8), gl_lsj numeric(28,8), gl_lr numeric(28,8), gl_qxsl numeric(28,8), "
     "gl_checker nvarchar(32), gl_chkrq varchar(16), gl_sqsl numeric(28,8), gl_sqje numeric(28,8), gl_pjjj "
     "numeric(28,8), gl_kc numeric(28,8), gl_kczje numeric(28,8), gl_note nvarchar(200), gl_bz nvarchar(64), gl_bz2 "
     "nvarchar(64), u_name nvarchar(32), a_name nvarchar(32), ck_sn varchar(8), ck_name nvarchar(64), ghs_sn "
     "varchar(8), ghs_name nvarchar(128), gg_name nvarchar(64), color_name nvarchar(64), gl_sysl numeric(28,8), id2 "
     "int, gl_djh2 nvarchar(16), gl_fdmc varchar(64), gl_dqkc numeric(28,8), t_ph varchar(64), t_scrq varchar(16)"},
    {"jxc_djbz", "dj_sn varchar(8), dj_name nvarchar(64), dj_pl integer"},
    {"jxc_jhsp",
     "j_sn varchar(16), jh_dj numeric(28,8), jh_sl numeric(28,8), jh_je numeric(28,8), jh_tax numeric(28,8), jh_taxdj "
     "numeric(28,8), jh_taxje numeric(28,8), jh_zje numeric(28,8), jh_rksl numeric(28,8), jh_qxsl numeric(28,8), "
     "jh_dzl numeric(28,8), gl_djh2 nvarchar(16), jh_bz nvarchar(64), jh_bz2 nvarchar(64), id2 int, id3 int, g_sn "
     "varchar(32), a_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), a_mark varchar(40)"},
    {"jxc_jhd", "j_sn varchar(16), ghs_sn varchar(8), ck_sn varchar(8), j_jhrq varchar(32), j_yfje numeric(28,8), "
                "j_sfje numeric(28,8), u_sn varchar(8), j_note nvarchar(200), a_name nvarchar(32), j_sn2 nvarchar(16), "
                "j_yhje numeric(28,8), j_hkje numeric(28,8), j_th int, j_crk bit, j_qk bit, j_fpno varchar(32), j_fpje "
                "numeric(28,8), j_dhdid varchar(16), j_status int, j_checker nvarchar(32), j_chkrq varchar(16), j_jsfs "
                "int, j_kmmc nvarchar(32), ht_sn varchar(8), j_dhbz int"},
    {"jxc_tempspbd",
     "t_rq varchar(32), g_sn varchar(32), g_name nvarchar(128), t_cg numeric(28,8), t_ct numeric(28,8), t_cj "
     "numeric(28,8), t_xs numeric(28,8), t_xt numeric(28,8), t_xj numeric(28,8), a_name nvarchar(32)"},
    {"jxc_tempspxf",
     "g_sn varchar(32), ts_dj numeric(28,8), ts_cbj numeric(28,8), ts_zcb numeric(28,8), ts_cbj2 numeric(28,8), ts_sl "
     "numeric(28,8), id3 int, rid int, ts_je numeric(28,8), ts_tax numeric(28,8), ts_taxdj numeric(28,8), ts_taxje "
     "numeric(28,8), ts_lsj numeric(28,8), ts_zje numeric(28,8), a_name nvarchar(32), ts_dzl numeric(28,8), t_jhrq "
     "varchar(32), t_jhrq2 varchar(32), ts_zhdj numeric(28,8), ts_note nvarchar(200), ts_bz2 nvarchar(64), t_zp "
     "nvarchar(16), ghs_sn varchar(8), t_ph varchar(64), t_scrq varchar(16), hy_sn varchar(8), a_mark varchar(40)"},
    {"jxc_wxfk", "gl_djh varchar(32), auth_code varchar(64), out_trade_no varchar(32), total_fee numeric(28,8), "
                 "refund_fee numeric(28,8), mch_create_ip varchar(16), service varchar(64), out_refund_no varchar(32), "
                 "err_code varchar(32), err_msg nvarchar(32), refund_id varchar(64), trade_type varchar(32), "
                 "transaction_id varchar(64), out_transaction_id varchar(64), mch_id varchar(32), time_end "
                 "varchar(32), wx_flag varchar(4), wx_time varchar(32), a_name nvarchar(32)"},
    {"jxc_tempyyfx", "yy_rq varchar(32), yy_cgsl numeric(28,8), yy_cgje numeric(28,8), yy_xssl numeric(28,8), yy_xsje "
                     "numeric(28,8), yy_xscb numeric(28,8), yy_xslr numeric(28,8), a_name nvarchar(32)"},
    {"jxc_xjyh", "xj_rq varchar(32), gl_djh varchar(16), xj_dlx nvarchar(32), xj_je numeric(28,8), xj_ljje "
                 "numeric(28,8), xj_chk varchar(1), u_name nvarchar(32), ghs_name nvarchar(128), ghs_sn varchar(8), "
                 "ck_name nvarchar(64), xj_kmmc nvarchar(32), xj_note nvarchar(200), a_name nvarchar(32)"},
    {"jxc_shdj",
     "gl_djh varchar(16), ghs_sn varchar(8), ck_sn varchar(8), sh_rq varchar(32), sh_yfje numeric(28,8), sh_sfje "
     "numeric(28,8), sh_yhje numeric(28,8), u_sn varchar(8), sh_note nvarchar(200), a_name nvarchar(32), gl_djh2 "
     "nvarchar(16), sh_th int, sh_flag varchar(8), sh_djzt int, sh_kmmc nvarchar(32)"},
    {"jxc_shsp",
     "gl_djh varchar(16), g_sn varchar(32), sh_dj numeric(28,8), sh_sl numeric(28,8), sh_zje numeric(28,8), sh_dzl "
     "numeric(28,8), sh_zhje numeric(28,8), a_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16)"},
    {"jxc_ghsbj", "g_sn varchar(32), gb_bj numeric(28,8), ghs_sn varchar(8), gb_bjrq varchar(32), u_sn varchar(8), "
                  "a_name nvarchar(32), gb_note nvarchar(200)"},
    {"jxc_thd", "gl_djh varchar(16), ghs_sn varchar(8), ck_sn varchar(8), th_thrq varchar(32), th_yfje numeric(28,8), "
                "th_sfje numeric(28,8), th_hkje numeric(28,8), u_sn varchar(8), th_note nvarchar(200), th_status int, "
                "th_checker nvarchar(32), th_chkrq varchar(16), th_jsfs int, th_kmmc nvarchar(32), th_fpno "
                "varchar(32), th_fpje numeric(28,8), a_name nvarchar(32), th_qk bit"},
    {"jxc_thsp", "gl_djh varchar(16), g_sn varchar(32), th_dj numeric(28,8), th_sl numeric(28,8), th_dzl "
                 "numeric(28,8), th_bz nvarchar(64), id2 int, th_je numeric(28,8), th_tax numeric(28,8), th_taxdj "
                 "numeric(28,8), th_taxje numeric(28,8), th_zje numeric(28,8), gl_djh2 varchar(16), a_name "
                 "nvarchar(32), t_ph varchar(64), t_scrq varchar(16), a_mark varchar(40)"},
    {"jxc_log", "log_time varchar(32), a_name nvarchar(32), log_note nvarchar(200)"},
    {"jxc_fkfs", "fk_sn varchar(8), fk_name nvarchar(32)"},
    {"jxc_fkmx", "fk_sn varchar(16), gl_djh varchar(16), fk_je numeric(28,8), fk_lx bit"},
    {"jxc_bbgl", "b_sn varchar(8), b_lx int, b_lxmc nvarchar(8), b_name nvarchar(32), b_file varchar(32)"},
    {"jxc_lsxssp",
     "gl_djh varchar(16), g_sn varchar(32), ls_dj numeric(28,8), ls_sl numeric(28,8), ls_je numeric(28,8), ls_cbj "
     "numeric(28,8), ls_zcb numeric(28,8), ls_cbj2 numeric(28,8), ls_tax numeric(28,8), ls_taxdj numeric(28,8), "
     "ls_taxje numeric(28,8), ls_lsj numeric(28,8), ls_zje numeric(28,8), ls_cksl numeric(28,8), ls_qxsl "
     "numeric(28,8), a_name nvarchar(32), ls_dzl numeric(28,8), ls_bz nvarchar(64), ls_bz2 nvarchar(64), id2 int, id3 "
     "int, ls_zhje numeric(28,8), ls_dhdj numeric(28,8), ls_dhbz int, t_zp nvarchar(16), ghs_sn varchar(8), gl_djh2 "
     "nvarchar(16), t_ph varchar(64), t_scrq varchar(16), ls_ygmc varchar(64), a_mark varchar(40)"},
    {"jxc_lsxsd",
     "gl_djh varchar(16), kh_sn varchar(8), ck_sn varchar(8), ls_xsrq varchar(32), ls_yfje numeric(28,8), ls_sfje "
     "numeric(28,8), u_sn varchar(8), ls_note nvarchar(200), a_name nvarchar(32), gl_djh2 nvarchar(16), ls_yhje "
     "numeric(28,8), ls_hkje numeric(28,8), ls_th int, ls_crk bit, ls_qk bit, ls_fpno varchar(32), ls_fpje "
     "numeric(28,8), ls_yf numeric(28,8), ls_bzf numeric(28,8), ls_fdmc varchar(32), ls_hy varchar(32), ls_ckrq "
     "varchar(16), ls_status int, ls_checker nvarchar(32), ls_chkrq varchar(16), ls_zftype varchar(32), "
     "ls_transactionid varchar(64), ls_jsfs int, ls_kmmc nvarchar(32), ht_sn varchar(8), ls_dhbz int, ls_lr "
     "numeric(28,8), ls_zt varchar(8), hy_sn varchar(8), pos_wxje numeric(28,8), pos_zfbje numeric(28,8), pos_zlje "
     "numeric(28,8), pos_mlje numeric(28,8), pos_xfcs int, pos_sdjf int, pos_zffs int, pos_xj numeric(28,8), pos_czk "
     "numeric(28,8), pos_yhk numeric(28,8), pos_djq numeric(28,8), pos_jfye numeric(28,8), pos_rjid varchar(32), "
     "hy_fdzt varchar(32), hy_fd varchar(32)"},
    {"jxc_xsthsp", "gl_djh varchar(16), g_sn varchar(32), th_dj numeric(28,8), th_cbj numeric(28,8), th_zcb "
                   "numeric(28,8), th_sl numeric(28,8), id2 int, th_je numeric(28,8), th_tax numeric(28,8), th_taxdj "
                   "numeric(28,8), th_taxje numeric(28,8), th_zje numeric(28,8), th_lsj numeric(28,8), a_name "
                   "nvarchar(32), th_dzl numeric(28,8), th_bz nvarchar(64), gl_djh2 varchar(16), th_zhje "
                   "numeric(28,8), t_ph varchar(64), t_scrq varchar(16), a_mark varchar(40)"},
    {"jxc_xsthd",
     "gl_djh varchar(16), kh_sn varchar(8), ck_sn varchar(8), th_xsrq varchar(32), th_yfje numeric(28,8), th_sfje "
     "numeric(28,8), th_hkje numeric(28,8), u_sn varchar(8), th_note nvarchar(200), a_name nvarchar(32), th_qk bit, "
     "th_status int, th_checker nvarchar(32), th_chkrq varchar(16), th_jsfs int, th_kmmc nvarchar(32), th_fpno "
     "varchar(32), th_fpje numeric(28,8), th_zt varchar(32), th_fdmc varchar(50), th_lr numeric(28,8), hy_sn "
     "varchar(8), pos_zffs int, pos_xj numeric(28,8), pos_czk numeric(28,8), pos_yhk numeric(28,8), pos_djq "
     "numeric(28,8), pos_jfye numeric(28,8), pos_yhje numeric(28,8), pos_sdjf int, pos_rjid varchar(50)"},
    {"jxc_khbj", "g_sn varchar(32), kb_bj numeric(28,8), kh_sn varchar(8), kb_bjrq varchar(32), u_sn varchar(8), "
                 "a_name nvarchar(32), kb_note nvarchar(200)"},
    {"jxc_lsxssptemp",
     "gl_djh varchar(16), g_sn varchar(32), ls_dj numeric(28,8), ls_sl numeric(28,8), ls_je numeric(28,8), ls_cbj "
     "numeric(28,8), ls_zcb numeric(28,8), ls_cbj2 numeric(28,8), ls_tax numeric(28,8), ls_taxdj numeric(28,8), "
     "ls_taxje numeric(28,8), ls_lsj numeric(28,8), ls_zje numeric(28,8), ls_cksl numeric(28,8), ls_qxsl "
     "numeric(28,8), a_name nvarchar(32), ls_dzl numeric(28,8), ls_bz nvarchar(64), ls_bz2 nvarchar(64), id2 int, id3 "
     "int, ls_zhje numeric(28,8), ls_dhdj numeric(28,8), ls_dhbz int, ls_flag varchar(8), ghs_sn varchar(8), gl_djh2 "
     "nvarchar(16), ls_xsrq varchar(32), t_ph varchar(64), t_scrq varchar(16)"},
    {"jxc_hyfl", "hl_sn varchar(8), hl_name nvarchar(32), hl_zk numeric(28,8), hl_jfxx numeric(28,8), hl_jfsx "
                 "numeric(28,8), hl_pfsp bit"},
    {"jxc_hyxx",
     "hy_sn varchar(8) not null, hy_fsn varchar(8), hy_bh varchar(32), hy_name nvarchar(32), hy_jm varchar(32), "
     "hy_status bit, hl_sn varchar(8), hh_sn varchar(8), hy_mm varchar(255), hy_jf numeric(28,8), hy_zjf "
     "numeric(28,8), hy_zhje numeric(28,8), hy_ye numeric(28,8), hy_zje numeric(28,8), hy_jrrq varchar(16), hy_dqrq "
     "varchar(16), hy_sj bit, hy_qx bit, hy_cs int, hy_syje numeric(28,8), hy_xjsyje numeric(28,8), hy_note "
     "nvarchar(200), hy_fd varchar(32), hy_fdzt varchar(32), hy_hyidkh varchar(32), hy_glnl int, hy_sex nvarchar(2), "
     "hy_sr varchar(16), hy_tele varchar(32), hy_mobile varchar(16), hy_email varchar(64), hy_zjlx nvarchar(64), "
     "hy_zjhm nvarchar(64), hy_dwzy nvarchar(64), hy_address nvarchar(64), hy_qtxx nvarchar(64), hy_cg bit, hy_chk "
     "bit"},
    {"jxc_hyjbxx", "hj_sn varchar(8), hj_jbid varchar(16), hj_jbmc nvarchar(32), hj_zkl numeric(28,8), hj_jfxx "
                   "numeric(28,8), hj_jfsx numeric(28,8)"},
    {"jxc_posxsd",
     "gl_djh varchar(16), hy_sn varchar(8), pos_xsrq varchar(32), kh_sn varchar(8), ck_sn varchar(8), pos_yfje "
     "numeric(28,8), pos_sfje numeric(28,8), pos_mlje numeric(28,8), a_name nvarchar(32), u_sn varchar(8), pos_note "
     "nvarchar(200), pos_zffs int, pos_xj numeric(28,8), pos_czk numeric(28,8), pos_yhk numeric(28,8), pos_djq "
     "numeric(28,8), pos_yhje numeric(28,8), pos_yhzkje numeric(28,8), pos_wxje numeric(28,8), pos_zfbje "
     "numeric(28,8), pos_zftype varchar(32), pos_transactionid varchar(64), pos_rjid varchar(32), pos_bcjf "
     "numeric(28,8), pos_jfye numeric(28,8), pos_zlje numeric(28,8), pos_zjf numeric(28,8)"},
    {"jxc_posxssp", "gl_djh varchar(16), g_sn varchar(32), pos_dj numeric(28,8), pos_sl numeric(28,8), pos_zje "
                    "numeric(28,8), t_zp nvarchar(16), a_name nvarchar(32), pos_dzl numeric(28,8), pos_cbj "
                    "numeric(28,8), pos_zcb numeric(28,8), pos_lsj numeric(28,8), pos_zhje numeric(28,8)"},
    {"jxc_jfsz", "jf_jfgz int, jf_mfje numeric(28,8), jf_djjf bit, jf_jsrjf int, jf_jsrjl int, jf_dbjf int, jf_dbrq1 "
                 "varchar(32), jf_dbrq2 varchar(32), jf_srjflx int, jf_srjfbs int, jf_srjfts int, jf_yelj bit, jf_hysk "
                 "bit, jf_qchy bit, jf_xgxf bit, jf_hyr int, jf_hyr1 varchar(32), jf_hyr2 varchar(32), jf_hyrmy1 "
                 "varchar(2), jf_hyrmy2 varchar(2), jf_hyrzk numeric(28,8), jf_ick bit, jf_icktype int"},
    {"jxc_jfdh",
     "hy_sn varchar(8), jf_xfjf numeric(28,8), jf_rq varchar(32), a_name nvarchar(32), jf_note nvarchar(200)"},
    {"jxc_posprint", "pp_zjdy bit, pp_dkqx bit, pp_zdqz bit, pp_dyfs int, pp_dyj int, pp_kd int, pp_bt1 nvarchar(64), "
                     "pp_bt2 nvarchar(64), pp_jz1 nvarchar(64), pp_jz2 nvarchar(64), pp_khs varchar(2), pp_fs "
                     "varchar(4), pp_xfjf bit, pp_fkfs bit, pp_jedx bit, pp_bzxx bit"},
    {"jxc_gnb", "gn_name nvarchar(32), gn_jz int"},
    {"jxc_posfont", "font_size varchar(32)"},
    {"jxc_yhzh",
     "yh_sn varchar(8), yh_type varchar(32), yh_name nvarchar(32), yh_zje numeric(28,8), yh_note nvarchar(200)"},
    {"jxc_kcdbd",
     "gl_djh varchar(16), ck_out varchar(8), ck_in varchar(8), db_dbrq varchar(32), db_status int, db_checker "
     "nvarchar(32), db_chkrq varchar(16), u_sn varchar(8), db_note nvarchar(200), a_name nvarchar(32)"},
    {"jxc_dbsp", "gl_djh varchar(16), g_sn varchar(32), db_sl numeric(28,8), db_dj numeric(28,8), db_sj numeric(28,8), "
                 "db_zje numeric(28,8), a_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), a_mark varchar(40)"},
    {"jxc_cfd", "gl_djh varchar(16), ck_sn varchar(8), cf_cfrq varchar(32), g_sn varchar(32), cf_cbj numeric(28,8), "
                "cf_sl numeric(28,8), cf_status int, cf_checker nvarchar(32), cf_chkrq varchar(16), u_sn varchar(8), "
                "a_name nvarchar(32), cf_note nvarchar(200), t_ph varchar(64), t_scrq varchar(16)"},
    {"jxc_cfsp",
     "gl_djh varchar(16), g_sn varchar(32), cf_dj numeric(28,8), cf_sl numeric(28,8), cf_zje numeric(28,8), ck_sn "
     "varchar(8), a_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), a_mark varchar(40)"},
    {"jxc_kbd", "gl_djh varchar(16), ck_sn varchar(8), kb_kbrq varchar(32), g_sn varchar(32), kb_cbj numeric(28,8), "
                "kb_sl numeric(28,8), kb_status int, kb_checker nvarchar(32), kb_chkrq varchar(16), u_sn varchar(8), "
                "a_name nvarchar(32), kb_note nvarchar(200), t_ph varchar(64), t_scrq varchar(16)"},
    {"jxc_kbsp",
     "gl_djh varchar(16), g_sn varchar(32), kb_dj numeric(28,8), kb_sl numeric(28,8), kb_zje numeric(28,8), ck_sn "
     "varchar(8), a_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), a_mark varchar(40)"},
    {"jxc_yyfy", "fy_rq varchar(32), gl_djh varchar(16), fy_lx nvarchar(64), fy_je numeric(28,8), fy_flag varchar(1), "
                 "u_sn varchar(8), de_sn varchar(8), fy_kmmc nvarchar(32), fy_chk varchar(1), fy_note nvarchar(200), "
                 "a_name nvarchar(32), fy_sc nvarchar(16)"},
    {"jxc_cfsptmp", "g_sn varchar(32), g_name nvarchar(128), tmp_cksl numeric(28,8), tmp_ckje numeric(28,8), tmp_rksl "
                    "numeric(28,8), tmp_rkje numeric(28,8), tmp_currkc numeric(28,8), tmp_kc numeric(28,8), a_name "
                    "nvarchar(32), t_ph varchar(64), t_scrq varchar(16), a_mark varchar(40)"},
    {"jxc_bsd", "gl_djh varchar(16), ck_sn varchar(8), bs_bsrq varchar(32), bs_status int, bs_checker nvarchar(32), "
                "bs_chkrq varchar(16), u_sn varchar(8), bs_note nvarchar(200), a_name nvarchar(32)"},
    {"jxc_bssp",
     "gl_djh varchar(16), g_sn varchar(32), bs_sl numeric(28,8), bs_dj numeric(28,8), bs_zje numeric(28,8), bs_note "
     "nvarchar(200), a_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), a_mark varchar(40)"},
    {"jxc_byd", "gl_djh varchar(16), ck_sn varchar(8), by_byrq varchar(32), by_status int, by_checker nvarchar(32), "
                "by_chkrq varchar(16), u_sn varchar(8), by_note nvarchar(200), a_name nvarchar(32)"},
    {"jxc_bysp",
     "gl_djh varchar(16), g_sn varchar(32), by_sl numeric(28,8), by_dj numeric(28,8), by_zje numeric(28,8), by_note "
     "nvarchar(200), a_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), a_mark varchar(40)"},
    {"jxc_kcpd", "gl_djh varchar(16), pd_sl numeric(28,8), kc_sl numeric(28,8), pd_rq varchar(32), pd_note "
                 "nvarchar(200), pd_status int, pd_checker nvarchar(32), pd_chkrq varchar(16), ck_sn varchar(8), u_sn "
                 "varchar(8), a_name nvarchar(32)"},
    {"jxc_kcpdtemp", "gl_djh varchar(16), pd_sl numeric(28,8), sp_sl numeric(28,8), ck_name varchar(32), pd_rq "
                     "varchar(32), pd_status bit, a_name nvarchar(32)"},
    {"jxc_ckjth",
     "g_sn varchar(32), jt_sl numeric(28,8), ghs_name nvarchar(128), jt_flag varchar(1), jt_rq varchar(32)"},
    {"jxc_kcjs",
     "js_rq varchar(16), js_sl numeric(28,8), js_zje numeric(28,8), js_xssl numeric(28,8), js_xsje numeric(28,8), "
     "js_cgsl numeric(28,8), js_cgje numeric(28,8), js_xslr numeric(28,8), js_xscb numeric(28,8), ck_sn varchar(8), "
     "js_stale int"},
    {"jxc_htgl", "gl_djh varchar(16), ht_sn varchar(8), ht_rq varchar(32), ht_name nvarchar(64), ht_jm varchar(32), "
                 "ht_note text, ht_path nvarchar(128), ht_fujian varchar(32), ht_fjname nvarchar(64), ht_fujian2 "
                 "varchar(32), ht_fjname2 nvarchar(64), ht_fujian3 varchar(32), ht_fjname3 nvarchar(64), ht_type "
                 "varchar(4), a_name nvarchar(32), u_sn varchar(8), ghs_sn varchar(8)"},
    {"jxc_ftpcs",
     "ftp_ip varchar(32), ftp_user varchar(32), ftp_pwd varchar(255), ftp_port varchar(8), ftp_folder nvarchar(32)"},
    {"jxc_khhtgl", "ht_sn varchar(8), ht_rq varchar(32), ht_name nvarchar(64), ht_path nvarchar(128), ht_jm "
                   "varchar(32), u_sn varchar(8), kh_sn varchar(8)"},
    {"jxc_ghslx", "lx_rq varchar(32), lx_note text, u_sn varchar(8), ghs_sn varchar(8)"},
    {"jxc_khlx", "lx_rq varchar(32), lx_note text, u_sn varchar(8), kh_sn varchar(8)"},
    {"jxc_ywyrz", "rz_rq varchar(32), rz_note text, u_sn varchar(8)"},
    {"jxc_jhgl", "kh_sn varchar(8), jh_rq varchar(32), gl_djh varchar(16), g_sn varchar(32), jh_dj numeric(28,8), "
                 "jh_sl numeric(28,8), ck_sn varchar(8), u_sn varchar(8), a_name nvarchar(32), jh_note nvarchar(200), "
                 "jh_flag varchar(2), t_ph varchar(64), t_scrq varchar(16)"},
    {"jxc_tx", "tx_dx varchar(8), tx_fs int, tx_sj varchar(64), tx_note text, tx_tjsj varchar(32), a_name "
               "nvarchar(32), tx_lb int, g_sn varchar(32)"},
    {"jxc_fylx", "fy_lx nvarchar(64), fy_fx int, fy_note nvarchar(200)"},
    {"jxc_zcmx", "zc_rq varchar(32), zc_je numeric(28,8), zc_lx nvarchar(32), zc_note nvarchar(200), u_name "
                 "nvarchar(32), a_name nvarchar(32)"},
    // zc_nbfl and zc_ghs: the fixed-asset window keeps its classification and supplier there;
    // zc_zjys takes the four digits of months its entry admits.
    {"jxc_gdzc",
     "zc_sn varchar(8), zc_bh nvarchar(32), zc_mc nvarchar(64), zc_ggxh nvarchar(32), zc_lx nvarchar(32), zc_ms "
     "nvarchar(200), zc_sccs nvarchar(64), zc_bm nvarchar(32), zc_cfdd nvarchar(64), zc_bgr nvarchar(32), zc_zt "
     "nvarchar(16), zc_syr nvarchar(32), zc_zsl numeric(28,8), zc_sl numeric(28,8), zc_jcsl numeric(28,8), zc_bfsl "
     "numeric(28,8), zc_dj numeric(28,8), zc_je numeric(28,8), zc_dw nvarchar(32), zc_czlv numeric(28,8), zc_czje "
     "numeric(28,8), zc_zjfs nvarchar(32), zc_rq varchar(16), zc_djrq varchar(16), zc_syrq varchar(16), zc_zjys "
     "varchar(4), zc_zjtxt nvarchar(16), zc_tm nvarchar(32), zc_synx int, zc_ns int, zc_ys int, zc_byjz numeric(28,8), "
     "zc_ljzj numeric(28,8), zc_byzj numeric(28,8), zc_bf bit, zc_bz nvarchar(200), zc_note nvarchar(200), zc_fj "
     "nvarchar(32), zc_fjname nvarchar(128), u_name nvarchar(32), a_name nvarchar(32), zc_nbfl text, zc_ghs text"},
    {"jxc_gdzcbf", "gl_djh varchar(16), zc_bh nvarchar(32), bf_rq varchar(16), bf_fs nvarchar(32), bf_sl "
                   "numeric(28,8), bf_yy nvarchar(200), bf_bz nvarchar(32), a_name nvarchar(32)"},
    {"jxc_gdzcbg",
     "gl_djh varchar(16), zc_bh nvarchar(32), bg_rq varchar(16), bg_yy nvarchar(200), bg_qzt nvarchar(32), bg_hzt "
     "nvarchar(32), bg_qbgr nvarchar(32), bg_hbgr nvarchar(32), bg_qsyr nvarchar(32), bg_hsyr nvarchar(32), bg_qbm "
     "nvarchar(32), bg_hbm nvarchar(32), bg_qje numeric(28,8), bg_hje numeric(28,8), bg_qcfdd nvarchar(32), bg_hcfdd "
     "nvarchar(32), bg_qsl numeric(28,8), bg_hsl numeric(28,8), bg_qtxx nvarchar(200), bg_note nvarchar(200), bg_shr "
     "nvarchar(32), bg_status int, a_name nvarchar(32)"},
    {"jxc_gdzcjy", "gl_djh varchar(16), zc_bh nvarchar(32), jy_cbm nvarchar(32), jy_cbgr nvarchar(32), jy_syr "
                   "nvarchar(32), jy_bm nvarchar(32), jy_rq varchar(32), jy_nghrq varchar(32), jy_sl numeric(28,8), "
                   "jy_ghrq varchar(32), jy_shr nvarchar(32), jy_note nvarchar(200), jy_bz nvarchar(200), jy_gh "
                   "nvarchar(1), jy_ghtxt nvarchar(4), jy_status int, a_name nvarchar(32)"},
    {"jxc_gdzcwx", "gl_djh varchar(16), zc_bh nvarchar(32), wx_sxrq varchar(16), wx_gzms nvarchar(200), wx_wxrq "
                   "varchar(16), wx_xlms nvarchar(200), wx_sl numeric(28,8), wx_je numeric(28,8), wx_note "
                   "nvarchar(200), wx_sqr nvarchar(32), wx_ztxt nvarchar(32), wx_zt nvarchar(1), a_name nvarchar(32)"},
    {"jxc_gdzclb", "lb_sn varchar(8), lb_name nvarchar(32)"},
    {"jxc_gdzccs", "gs_sn varchar(8), gs_name nvarchar(32), gs_flag varchar(4)"},
    {"jxc_gdzctmp",
     "zc_sn nvarchar(8), zc_bh nvarchar(32), zc_mc nvarchar(64), zc_ggxh nvarchar(32), zc_lx nvarchar(32), zc_ms "
     "nvarchar(200), zc_sccs nvarchar(64), zc_bm nvarchar(32), zc_cfdd nvarchar(64), zc_bgr nvarchar(32), zc_zt "
     "nvarchar(16), zc_syr nvarchar(32), zc_zsl numeric(28,8), zc_sl numeric(28,8), zc_jcsl numeric(28,8), zc_bfsl "
     "numeric(28,8), zc_dj numeric(28,8), zc_je numeric(28,8), zc_dw nvarchar(32), zc_czlv numeric(28,8), zc_czje "
     "numeric(28,8), zc_zjfs nvarchar(32), zc_rq varchar(16), zc_djrq varchar(16), zc_syrq varchar(16), zc_zjys "
     "varchar(4), zc_zjtxt nvarchar(16), zc_synx int, zc_tm nvarchar(32), zc_bf bit, zc_bz nvarchar(200), zc_note "
     "nvarchar(200), zc_fj nvarchar(32), zc_fjname nvarchar(128), zc_flag nvarchar(2), a_name nvarchar(32)"},
    {"jxc_backup", "back_auto bit, back_sj int, back_days int, back_path nvarchar(200), back_exit bit"},
    {"jxc_fd", "fd_sn varchar(8), fd_name varchar(64), fd_dcrq varchar(32)"},
    {"jxc_lsfdxx", "fd_sn varchar(8) not null, fd_name varchar(64), fd_lxr varchar(32), fd_tele varchar(32), "
                   "fd_address varchar(128), fd_note nvarchar(200)"},
    {"jxc_nj", "nj_jsrq varchar(16), nj_year varchar(16), nj_xm nvarchar(32), nj_ds int, nj_sl numeric(28,8), nj_je "
               "numeric(28,8)"},
    {"jxc_tm", "g_sn varchar(32), tm_sl numeric(28,8)"},
    {"jxc_txm", "tm_code varchar(64), g_sn varchar(32)"},
    {"jxc_tmdy", "tm_width int, tm_height int, tm_num int, tm_padding int, tm_titledisp bit, tm_title varchar(64), "
                 "tm_titleleft int, tm_titletop int, tm_titlepadding int, tm_titlealign int, tm_code varchar(64), "
                 "tm_codeleft int, tm_codetop int, tm_codeheight int, tm_codetype int, tm_codedisp bit, tm_footdisp "
                 "bit, tm_foot varchar(64), tm_footleft int, tm_foottop int, tm_footpadding int, tm_footalign int"},
    {"jxc_email",
     "e_smtp nvarchar(64), e_sqpwd nvarchar(255), e_email nvarchar(64), e_lx int, e_fj1 bit, e_fj2 bit, e_fj3 bit, "
     "e_fj4 bit, e_fj5 bit, e_fj6 bit, e_fj7 bit, e_fj8 bit, e_fj9 bit, e_send bit, e_date varchar(16)"},
    {"jxc_numeric", "nu_zd nvarchar(64), nu_biao nvarchar(64)"},
    {"jxc_role", "r_sn varchar(8), r_name nvarchar(32), cggl varchar(64), xsgl varchar(64), kcgl varchar(64), wlzk "
                 "varchar(64), tjgl varchar(64), rcgl varchar(64), qtcz varchar(64)"},
    {"jxc_mryt", "mr_ts nvarchar(200), mr_state varchar(1), mr_rq varchar(32)"},
    {"jxc_jbgl", "jb_time varchar(32), jb_curruser nvarchar(32), jb_nextuser nvarchar(32), jb_jjzje numeric(28,8), "
                 "jb_bbskzje numeric(28,8), jb_sjyyk numeric(28,8), jb_xfyyk numeric(28,8), jb_note nvarchar(200)"},
    {"jxc_poshb", "jb_begintime varchar(32), jb_endtime varchar(32), a_name nvarchar(32), jb_xjje numeric(28,8), "
                  "jb_czkje numeric(28,8), jb_yhkje numeric(28,8), jb_djqje numeric(28,8), jb_wxje numeric(28,8), "
                  "jb_zfbje numeric(28,8), jb_zlje numeric(28,8), jb_mlje numeric(28,8), jb_thje numeric(28,8), "
                  "jb_rkje numeric(28,8), jb_ckje numeric(28,8), jb_xsje numeric(28,8), jb_xjje2 numeric(28,8), "
                  "jb_yhkje2 numeric(28,8), jb_wxje2 numeric(28,8), jb_zfbje2 numeric(28,8), jb_zlje2 numeric(28,8), "
                  "jb_xfje numeric(28,8), jb_yjje numeric(28,8), jb_sjje numeric(28,8), jb_note nvarchar(64), "
                  "jb_xsid int, jb_thid int, jb_crkid int, jb_xfid int"},
    {"jxc_xtcs",
     "cs_cgdj int, cs_xsdj int, cs_xgdj bit, cs_kc bit, cs_ysdh bit, cs_spbh bit, cs_ct bit, cs_xt bit, cs_cgyh int, "
     "cs_xsyh int, cs_shdj bit, cs_shtc bit, cs_xjyh bit, cs_cbjs int, cs_xsws int, cs_zjews bit, cs_jews int, cs_ts "
     "varchar(64), cs_hbfh nvarchar(4), cs_posdj bit, cs_tjcyjf bit, cs_posfkws int, cs_posblur bit, cs_poshooktoday "
     "bit, cs_barcode bit, cs_barunique bit, cs_zerocost bit, cs_possk bit, cs_xsjgts int, cs_djsh int, cs_employ bit, "
     "cs_employts int, cs_employdate varchar(20), cs_wxzf bit, cs_mchid varchar(64), cs_key varchar(255), cs_kp bit, "
     "cs_hs bit, cs_tax numeric(28,8), cs_sms bit, cs_hcj bit, cs_sprk bit, cs_spck bit, cs_lsj bit, cs_scjh bit, "
     "cs_scrk bit, cs_spcz bit, cs_dbdj int, cs_jhzk bit, cs_zdzk numeric(28,8), cs_ht bit, cs_kddy bit, cs_fzdw bit, "
     "cs_cgje int, cs_xsje int, cs_activate bit, cs_activatets int, cs_djrq int, cs_dysx int, cs_cs001 bit, cs_cs002 "
     "bit, cs_cs003 bit, cs_cs004 int, cs_cs005 int, cs_cs006 int, cs_cs007 bit, cs_cs008 bit, cs_cs009 bit, cs_cs010 "
     "bit, cs_cs011 bit, cs_cs012 bit, cs_cs013 bit, cs_cs014 bit, cs_cs015 bit, cs_cs016 bit, cs_cs017 bit, cs_cs018 "
     "bit, cs_cs019 bit, cs_cs020 bit, cs_cs021 bit, cs_cs022 bit, cs_cs023 bit, cs_cs024 bit, cs_cs025 bit, cs_cs026 "
     "bit, cs_cs027 bit, cs_cs028 bit, cs_cs029 bit, cs_cs030 bit, cs_cs031 int, cs_cs032 int, cs_cs033 int, cs_bcqdy "
     "bit, cs_djzddy bit, cs_djzddysl int, cs_tmzdsc bit, cs_tmscff int, cs_rgf bit, cs_posrq bit"},
    {"jxc_txdisp", "t_mryt varchar(1), t_sjtx varchar(1)"},
    {"jxc_dxdz", "g_sn varchar(32), hl_sn varchar(8), hl_dxzk numeric(28,8)"},
    {"jxc_czxf", "hy_sn varchar(8), xf_je numeric(28,8), hy_rq varchar(32), a_admin nvarchar(32), hy_bz nvarchar(64)"},
    {"jxc_postable", "posnumber varchar(16), posname nvarchar(32), posunique varchar(32)"},
    {"jxc_posthsp", "gl_djh varchar(16), g_sn varchar(32), pos_dj numeric(28,8), pos_xssl numeric(28,8), pos_sl "
                    "numeric(28,8), pos_zje numeric(28,8), a_name nvarchar(32), pos_dzl numeric(28,8), pos_cbj "
                    "numeric(28,8), pos_zcb numeric(28,8), pos_lsj numeric(28,8), pos_zhje numeric(28,8)"},
    {"jxc_posthd",
     "gl_djh varchar(16), hy_sn varchar(8), pos_xsrq varchar(32), kh_sn varchar(8), ck_sn varchar(8), pos_yfje "
     "numeric(28,8), pos_sfje numeric(28,8), pos_mlje numeric(28,8), a_name nvarchar(32), u_sn varchar(8), pos_note "
     "nvarchar(200), pos_zffs int, pos_xj numeric(28,8), pos_czk numeric(28,8), pos_yhk numeric(28,8), pos_djq "
     "numeric(28,8), pos_yhje numeric(28,8), pos_yhzkje numeric(28,8), pos_wxje numeric(28,8), pos_zfbje "
     "numeric(28,8), pos_zftype varchar(32), pos_transactionid varchar(64), pos_rjid varchar(32), pos_bcjf "
     "numeric(28,8), pos_jfye numeric(28,8), pos_zlje numeric(28,8), pos_zjf numeric(28,8)"},
    {"jxc_hyxssp", "gl_djh varchar(16), g_sn varchar(32), hy_dj numeric(28,8), hy_sl numeric(28,8), hy_zje "
                   "numeric(28,8), a_name nvarchar(32), hy_dzl numeric(28,8), hy_zhje numeric(28,8)"},
    {"jxc_hyxsd", "gl_djh varchar(16), hy_sn varchar(8), hy_xsrq varchar(32), hy_je numeric(28,8), a_name "
                  "nvarchar(32), u_sn varchar(8), hy_note text, hy_zffs int, hy_xj numeric(28,8), hy_czk "
                  "numeric(28,8), hy_yhk numeric(28,8), hy_djq numeric(28,8), hy_zfje numeric(28,8), hy_bcjf "
                  "numeric(28,8), hy_jfye numeric(28,8), hy_zhje numeric(28,8), hy_zjf numeric(28,8)"},
    {"jxc_poskx", "pos_com varchar(8)"},
    {"jxc_dhd", "gl_djh varchar(16), hy_sn varchar(8), dh_dhrq varchar(32), dh_sl numeric(28,8), dh_jf numeric(28,8), "
                "dh_note nvarchar(200), a_name nvarchar(32), ck_sn varchar(8)"},
    {"jxc_dhzp", "gl_djh varchar(16), g_sn varchar(32), dh_zpjf numeric(28,8), dh_sl numeric(28,8), dh_jf "
                 "numeric(28,8), a_name nvarchar(32)"},
    {"jxc_crk", "gl_djh varchar(16), crk_rq varchar(32), crk_flag varchar(1), crk_je numeric(28,8), crk_note "
                "nvarchar(200), a_name nvarchar(32), a_name2 nvarchar(32)"},
    {"jxc_rjd", "gl_djh varchar(16), rj_rq varchar(32), rj_sl numeric(28,8), rj_je numeric(28,8), a_name nvarchar(32)"},
    {"jxc_rjsp", "gl_djh varchar(16), rj_xsrq varchar(32), g_sn varchar(32), rj_sl numeric(28,8), rj_je numeric(28,8), "
                 "a_name nvarchar(32)"},
    {"jxc_sptjtmp", "hl_sn varchar(8), hl_name nvarchar(32), g_name nvarchar(128), sp_sj numeric(28,8), sp_dzll "
                    "numeric(28,8), sp_zk numeric(28,8), sp_dxdz varchar(8), sp_zzzk numeric(28,8), sp_tjsp "
                    "varchar(8), sp_tj numeric(28,8), sp_zzdj numeric(28,8), a_name nvarchar(32)"},
    {"jxc_sptjb", "g_sn varchar(32), tj_rq varchar(32), tj_nr varchar(255), a_name nvarchar(32)"},
    {"jxc_tkc", "g_sn varchar(32), t_jhrq varchar(32), t_ph varchar(64), t_scrq varchar(16), t_dj numeric(28,8), t_sl "
                "numeric(28,8), ck_sn varchar(8)"},
    {"jxc_zpxx", "zp_sn varchar(8), zp_name nvarchar(32), zp_jm varchar(32), zp_sl numeric(28,8), zp_jf numeric(28,8)"},
    {"jxc_zpjh",
     "zp_sn varchar(8), zp_jhrq varchar(32), zp_sl numeric(28,8), zp_note nvarchar(200), a_name nvarchar(32)"},
    {"jxc_zsd", "gl_djh varchar(16), gl_xsdjh varchar(16), zp_zsrq varchar(32), zp_sl numeric(28,8), zp_zl "
                "numeric(28,8), zp_note nvarchar(200), a_name nvarchar(32)"},
    {"jxc_zszp", "gl_djh varchar(16), zp_sn varchar(8), zp_sl numeric(28,8), a_name nvarchar(32)"},
    {"jxc_hyyh", "hh_sn varchar(8), hh_name nvarchar(32), hh_zl int, hh_yh1 numeric(28,8), hh_yh2 numeric(28,8), "
                 "hh_yh3 numeric(28,8), hh_zlname nvarchar(32), hh_note nvarchar(200)"},
    {"jxc_hyczzs", "hs_sn varchar(8), hs_zsfs int, hs_txt nvarchar(32), hs_myje numeric(28,8), hs_czje numeric(28,8), "
                   "hs_zsje numeric(28,8), hs_note nvarchar(200)"},
    {"jxc_hyzdy", "hz_sn varchar(8), hz_name nvarchar(16)"},
    {"jxc_hycs", "hy_sn varchar(8), g_sn varchar(32), hc_rq varchar(32), hc_cs int, hc_sycs int, hc_sele bit, hc_je "
                 "numeric(28,8), hc_note nvarchar(200), a_name nvarchar(32)"},
    {"jxc_hyxf", "gl_djh varchar(16), hy_sn varchar(8), xf_rq varchar(32), xf_je numeric(28,8), xf_yhje numeric(28,8), "
                 "xf_xj numeric(28,8), xf_czk numeric(28,8), xf_xyk numeric(28,8), xf_djq numeric(28,8), xf_wxje "
                 "numeric(28,8), xf_zfbje numeric(28,8), xf_zlje numeric(28,8), xf_note nvarchar(200), xf_zt "
                 "varchar(32), xf_fdzt varchar(32), xf_fd varchar(32), xf_zsrq varchar(16), hs_zsfs int, hs_myje "
                 "numeric(28,8), hs_zsje numeric(28,8), xf_id varchar(32), a_name nvarchar(32)"},
    {"jxc_hycstmp", "hy_sn varchar(8), g_sn varchar(32), hc_rq varchar(32), hc_cs int, hc_sycs int, hc_je "
                    "numeric(28,8), hc_note nvarchar(200), a_name nvarchar(32)"},
    {"jxc_hycsjl", "hy_sn varchar(8), g_sn varchar(32), hc_rq varchar(32), hc_cs int, hc_je numeric(28,8), hc_zt int, "
                   "gl_djh varchar(16)"},
    {"jxc_hyzp", "hy_sn varchar(8), g_sn varchar(8), hz_sl numeric(28,8), hz_rq varchar(32), hz_dhjf numeric(28,8), "
                 "hz_dhje numeric(28,8), a_name nvarchar(32)"},
    {"jxc_jbgl2", "jb_begintime varchar(32), jb_endtime varchar(32), a_name nvarchar(32), jb_xjje numeric(28,8), "
                  "jb_czkje numeric(28,8), jb_yhkje numeric(28,8), jb_djqje numeric(28,8), jb_xfje numeric(28,8), "
                  "jb_xjxf numeric(28,8), jb_yhkxf numeric(28,8), jb_djqxf numeric(28,8)"},
    {"jxc_jxchz",
     "g_sn varchar(32), ck_sn varchar(8), hz_txt1 nvarchar(32), hz_txt2 nvarchar(32), id2 int, hz_flag varchar(4), "
     "hz_kc numeric(28,8), hz_kczje numeric(28,8), hz_rksl numeric(28,8), hz_rkzje numeric(28,8), hz_cksl "
     "numeric(28,8), hz_ckzje numeric(28,8), hz_glkc numeric(28,8), hz_glkczje numeric(28,8), a_name nvarchar(32)"},
    {"jxc_kcpdsp",
     "gl_djh varchar(16), g_sn varchar(32), pd_sl numeric(28,8), pd_dj numeric(28,8), pd_zje numeric(28,8), id2 int, "
     "kc_sl numeric(28,8), kc_zsl numeric(28,8), a_name nvarchar(32), a_mark varchar(40)"},
    {"jxc_bqjl", "bq_txt text, bq_flag varchar(8)"},
    {"jxc_rksp", "gl_djh varchar(16), rk_sl numeric(28,8), g_sn varchar(32), a_name nvarchar(32), j_sn varchar(16), "
                 "id2 int, t_jhrq varchar(32), t_ph varchar(64), t_scrq varchar(16), g_xlh text, a_mark varchar(40)"},
    {"jxc_rkd", "gl_djh varchar(16), rk_rq varchar(32), rk_zsl numeric(28,8), ck_sn varchar(8), ghs_sn varchar(8), "
                "u_sn varchar(8), rk_note nvarchar(200), a_name nvarchar(32), rk_status int, rk_checker nvarchar(32), "
                "rk_chkrq varchar(16)"},
    {"jxc_cksp",
     "gl_djh varchar(16), ck_sl numeric(28,8), g_sn varchar(32), a_name nvarchar(32), gl_djh2 "
     "nvarchar(16), id2 int, t_jhrq varchar(32), t_ph varchar(64), t_scrq varchar(16), g_xlh text, a_mark varchar(40)"},
    {"jxc_ckd", "gl_djh varchar(16), ck_rq varchar(32), ck_zsl numeric(28,8), ck_sn varchar(8), kh_sn varchar(8), u_sn "
                "varchar(8), ck_note nvarchar(200), a_name nvarchar(32), ck_status int, ck_checker nvarchar(32), "
                "ck_chkrq varchar(16)"},
    {"jxc_ysyfk", "gl_djh varchar(16), k_rq varchar(32), k_fkfs varchar(32), k_yfje numeric(28,8), k_sfje "
                  "numeric(28,8), k_qcje numeric(28,8), k_yhje numeric(28,8), k_ljje numeric(28,8), k_flag int, k_type "
                  "varchar(4), k_djlx varchar(4), k_djtxt nvarchar(16), gl_djh2 nvarchar(16), k_note nvarchar(200), "
                  "u_sn varchar(8), a_name nvarchar(32), k_ghskh varchar(8)"},
    {"jxc_ysyfk_dj",
     "gl_djh varchar(16), k_rq varchar(32), k_fkfs varchar(32), k_yfje numeric(28,8), k_sfje numeric(28,8), k_qcje "
     "numeric(28,8), k_yhje numeric(28,8), k_ljje numeric(28,8), k_mlje numeric(28,8), k_flag int, k_type varchar(4), "
     "k_djlx varchar(4), k_djtxt nvarchar(16), gl_djh2 nvarchar(16), k_note nvarchar(200), k_check bit, k_checker "
     "nvarchar(32), k_chkrq varchar(16), u_sn varchar(8), a_name nvarchar(32), k_ghskh varchar(8)"},
    {"jxc_fpdjb",
     "gl_djh varchar(16), fp_rq varchar(32), fp_no varchar(32), fp_yfje numeric(28,8), fp_sfje numeric(28,8), fp_kpje "
     "numeric(28,8), fp_qcje numeric(28,8), fp_ljje numeric(28,8), fp_flag int, fp_type varchar(4), fp_djlx "
     "varchar(4), fp_djtxt nvarchar(16), fp_note nvarchar(200), fp_ghskh varchar(8), fp_check bit, fp_checker "
     "nvarchar(32), fp_chkrq varchar(16), fp_kprq varchar(32), u_sn varchar(8), a_name nvarchar(32)"},
    {"jxc_kdd", "kd_dh varchar(32), kg_sn varchar(8), kd_rq varchar(32), kd_zl numeric(28,8), kd_je numeric(28,8), "
                "kd_jjr nvarchar(32), kd_src nvarchar(32), kd_dwmc nvarchar(64), kd_address nvarchar(200), kd_tele "
                "varchar(32), kd_mobile varchar(32), kd_zip varchar(8), kd_sjr nvarchar(32), kd_dest nvarchar(32), "
                "kd_dwmc2 nvarchar(64), kd_address2 nvarchar(200), kd_tele2 varchar(32), kd_mobile2 varchar(32), "
                "kd_zip2 varchar(8), kd_note nvarchar(200), gl_djh varchar(16), a_name nvarchar(32)"},
    {"jxc_kdgs", "kg_sn varchar(8), kg_name nvarchar(64)"},
    {"jxc_poscs", "pos_qxjk int, pos_jkzl int, pos_kxjk int, pos_dkqx bit, pos_tmlx int, pos_jzqz varchar(4), pos_jsqz "
                  "varchar(4), pos_jews int, pos_djws int, pos_zlws int"},
    {"jxc_dept", "de_sn varchar(8), de_name nvarchar(64)"},
    {"jxc_sms", "gl_djh varchar(16), sms_rq varchar(16), sms_note nvarchar(250), a_name nvarchar(32)"},
    {"jxc_smshy", "gl_djh varchar(16), hy_sn varchar(8), hy_mobile varchar(16), sms_rq varchar(32), sms_note "
                  "nvarchar(250), a_name nvarchar(32)"},
    {"jxc_smscs", "sms_sign varchar(32), sms_user varchar(32), sms_pwd varchar(255), sms_cznote nvarchar(250), "
                  "sms_xfnote nvarchar(250)"},
    {"jxc_khjh",
     "kh_sn varchar(8), jh_rq varchar(32), gl_djh varchar(16), ck_sn varchar(8), u_sn varchar(8), jh_status int, "
     "jh_flag varchar(2), jh_checker nvarchar(32), jh_chkrq varchar(16), a_name nvarchar(32), jh_note nvarchar(200)"},
    {"jxc_khjhsp",
     "gl_djh varchar(16), g_sn varchar(32), jh_dj numeric(28,8), jh_zje numeric(28,8), jh_sl numeric(28,8), jh_hhsl "
     "numeric(28,8), jh_xssl numeric(28,8), jh_sl2 numeric(28,8), jh_yj numeric(28,8), jh_yj2 numeric(28,8), jh_zj "
     "numeric(28,8), jh_ts numeric(28,8), jh_zzj numeric(28,8), jh_thyj numeric(28,8), gl_djh2 nvarchar(16), jh_flag "
     "varchar(4), jh_kmmc nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16), "
     "g_xlh text, id2 int, a_name nvarchar(32), a_mark varchar(40)"},
    {"jxc_khjhsptmp",
     "gl_djh varchar(16), g_sn varchar(32), jh_dj numeric(28,8), jh_zje numeric(28,8), jh_sl numeric(28,8), jh_hhsl "
     "numeric(28,8), jh_xssl numeric(28,8), jh_sl2 numeric(28,8), jh_yj numeric(28,8), jh_yj2 numeric(28,8), jh_zj "
     "numeric(28,8), jh_ts numeric(28,8), jh_zzj numeric(28,8), jh_thyj numeric(28,8), gl_djh2 nvarchar(16), jh_flag "
     "varchar(4), jh_kmmc nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), t_yxq varchar(16), "
     "g_xlh text, id2 int, a_name nvarchar(32)"},
    {"jxc_rklist",
     "gl_flag varchar(8), gl_djh varchar(16), gl_kdrq varchar(16), g_sn varchar(32), gl_dj numeric(28,8), gl_sl "
     "numeric(28,8), gl_zje numeric(28,8), gl_sysl numeric(28,8), gl_dqkc numeric(28,8), ck_sn varchar(8), id2 int"},
    {"jxc_cklist",
     "gl_flag varchar(8), gl_djh varchar(16), gl_kdrq varchar(16), g_sn varchar(32), gl_sl numeric(28,8), gl_cbj "
     "numeric(28,8), gl_zcb numeric(28,8), gl_djh2 varchar(16), rkid int, ckid int"},
};

// The compiler works out the count by dividing the array's byte size by that of one entry: three
// entries would give 3 * sizeof(RawTable) / sizeof(RawTable) = 3. Adding or removing an entry
// therefore needs no edit here, and valid indexes run from 0 to tableCount - 1. The division must
// stay below the initializer in this source, because sizeof needs the complete array; an extern
// declaration without a bound would not compile with it. The registry entry jxc_xtzt is a separate
// object and is not counted, so a loop over tables does not reach it.
const int tableCount = sizeof(tables) / sizeof(tables[0]);

// zt_dbpwd stays empty: the database password lives only in the settings file.
const RawTable registry = {"jxc_xtzt", "zt_sn varchar(8), zt_name nvarchar(32), zt_note nvarchar(32), zt_default bit, "
                                       "zt_forbid bit, zt_dbname varchar(64), zt_dbpwd varchar(255)"};

} // namespace schema::data
