// A fresh database with one goods in a category and two member levels, for the price tests.
#pragma once
#include "MasterdataFixture.h"

#include "masterdata/GoodsData.h"

// SetUp stores the goods under this number, and goodsField looks it up again by the same number.
inline const QString PricedGoods = QStringLiteral("10010001");

class PriceTest : public MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // createCategory is given a parent and no name, so the name follows in a second call. The
        // category's number and gc_cid are then read back by key, because the goods record needs
        // both.
        const auto cls = goods::createCategory(db(), goods::RootClassKey);
        goods::renameCategory(db(), cls.key, QStringLiteral("毛巾类"));
        const auto c = db().one(QStringLiteral("select gc_sn, gc_cid from jxc_goodsclass where gc_key = ?"), {cls.key});
        goods::NewGoods g;
        g.classSn = c->text(0);
        g.classCid = int(c->integer(QStringLiteral("gc_cid")));
        g.sn = PricedGoods;
        g.name = QStringLiteral("纯棉毛巾");
        g.unit = QStringLiteral("条");
        g.purchasePrice = 6;
        g.salePrice = 10;
        goods::addGoods(db(), g);
        // Set straight in the table after addGoods, since the row must exist before the update can
        // match it.
        db().exec(QStringLiteral("update jxc_goods set g_dzll = 0.95 where g_sn = ?"), {PricedGoods});
        // Two levels are inserted: 200001 at 0.9 and 200002 at 1.0, so tests have one reduced rate
        // and one neutral rate to compare.
        for (const auto &[sn, name, rate] : {std::tuple{"200001", "金卡", 0.9}, std::tuple{"200002", "普卡", 1.0}})
            db().insert(QStringLiteral("jxc_hyfl"), {{QStringLiteral("hl_sn"), QString::fromLatin1(sn)},
                                                     {QStringLiteral("hl_name"), QString::fromUtf8(name)},
                                                     {QStringLiteral("hl_zk"), rate},
                                                     {QStringLiteral("hl_jfxx"), 0},
                                                     {QStringLiteral("hl_jfsx"), 0},
                                                     {QStringLiteral("hl_pfsp"), 1}});
    }
    // The operator's class row of that class name.
    Row classRow(const QString &className)
    {
        // Rows are filtered by CurAdminName as well, so a test that changes the operator name must
        // do so before the rows are written.
        const auto r = db().one(QStringLiteral("select * from jxc_sptjtmp where a_name = ? and hl_name = ?"),
                                {CurAdminName, className});
        EXPECT_TRUE(r.has_value()) << className.toStdString();
        return r ? *r : Row();
    }
    QString goodsField(const QString &column)
    {
        return db().one(QStringLiteral("select * from jxc_goods where g_sn = ?"), {PricedGoods})->text(column);
    }
};
