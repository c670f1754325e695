// The template catalogue window: categories, restore of the built-in rows, design of a row.
#include "TestSupport.h"

#include "common/PrintPrep.h"
#include "platform/AppHome.h"
#include "platform/ReportDesigner.h"
#include "shell/TF_Bbsj.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTimer>

// Runs the template catalogue window against the test database: filtering by category, putting the
// built-in rows back and opening a row's template in the designer. Both tests call FormActivate
// before touching the controls, then compare labels, grid and the table jxc_bbgl. The modal
// designer is handled by a callback queued before the click that opens it.
class BbsjTest : public DbTest {};

TEST_F(BbsjTest, ListsByCategoryAndRestoresExactlyTheBuiltInRows)
{
    TF_Bbsj w;
    w.FormActivate();
    EXPECT_EQ(w.cbLx->count(), 8);
    EXPECT_EQ(w.cbLx->currentText(), QStringLiteral("所有类型"));
    EXPECT_EQ(w.lblCount->text(), QStringLiteral("记录数：172"));
    w.cbLx->setCurrentIndex(5); // "统计报表"
    EXPECT_EQ(w.lblCount->text(), QStringLiteral("记录数：44"));
    EXPECT_EQ(w.cxGrid1->model()->index(0, 1).data().toString(), QStringLiteral("进销存统计明细表"));
    EXPECT_EQ(w.cxGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("报表文件名称"));

    // Disturbs the table both ways: the 44 rows of type 4 go and one foreign row comes, so 172 -
    // 44 + 1 = 129 rows stay until the question is answered with yes.
    db().exec(QStringLiteral("delete from jxc_bbgl where b_lx = 4"));
    db().insert(QStringLiteral("jxc_bbgl"),
                {{QStringLiteral("b_sn"), QStringLiteral("999999")}, {QStringLiteral("b_lx"), 0}});
    answerQuestions(false);
    w.btnReadClick();
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_bbgl")), 129);
    answerQuestions(true);
    w.btnReadClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要读取默认报表吗？"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_bbgl")), 172);
    // A highest id equal to the count means the numbering starts again at 1 instead of continuing
    // after the removed rows.
    EXPECT_EQ(db().number(QStringLiteral("select max(id) from jxc_bbgl")), 172);
    EXPECT_EQ(db().text(QStringLiteral("select b_file from jxc_bbgl where id = 1")), QStringLiteral("cgjh.fr3"));
    EXPECT_EQ(w.lblCount->text(), QStringLiteral("记录数：44"));
}

TEST_F(BbsjTest, DesignOpensTheRowsFileAndAnyKeyCloses)
{
    TF_Bbsj w;
    w.FormActivate();
    w.cbLx->setCurrentIndex(2); // "销售管理"
    w.cxGrid1->selectRow(2);
    EXPECT_EQ(w.currentTemplatePath(), AppHome::path(QStringLiteral("report/spxs4.json")));
    QString seen;
    // btnDesignClick does not return while the designer is open, so this runs inside its event
    // loop; reject() lets the test go on.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<report::ReportDesigner *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = d->path();
        d->reject();
    });
    w.btnDesignClick();
    EXPECT_EQ(seen, AppHome::path(QStringLiteral("report/spxs4.json")));

    w.show();
    w.activateWindow();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&w, &key);
    EXPECT_FALSE(w.isVisible());
}
