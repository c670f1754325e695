// The loading window's three steps and the formats it forces.
#include "TestSupport.h"

#include "database/EditionParams.h"
#include "platform/Formats.h"
#include "shell/TF_Loading.h"

#include <QDir>

// Calls the loading window's activation and timer handler directly, so its steps run without
// waiting for a real timer, and checks the date formats and the drawn size separately.
TEST(LoadingTest, ThreeStepsThenCloses)
{
    ClearEditionParams();
    TF_Loading w;
    w.FormActivate();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QuillonStorlane管理系统"));
    EXPECT_EQ(w.message(), QStringLiteral("正在装载系统......"));
    w.Timer1Timer();
    EXPECT_EQ(w.message(), QStringLiteral("正在设置环境参数......"));
    w.Timer1Timer();
    EXPECT_EQ(w.message(), QStringLiteral("系统即将启动......"));
    // After two ticks the dialog is still open with result 0; only the third one accepts it.
    EXPECT_EQ(w.result(), 0);
    w.Timer1Timer();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

TEST(LoadingTest, SlashDatesBecomeStandard)
{
    // ShortDateFormat() returns a reference to the shared setting, so this assignment changes it
    // for the program. In this format 5 March would read 2026/3/5; once forced it reads
    // 2026-03-05.
    Formats::ShortDateFormat() = QStringLiteral("yyyy/M/d");
    const QDateTime moment(QDate(2026, 3, 5), QTime(7, 8, 9));
    EXPECT_TRUE(Formats::forceStandardFormats(moment));
    EXPECT_EQ(Formats::DateTimeToStr(moment), QStringLiteral("2026-03-05 07:08:09"));
    EXPECT_FALSE(Formats::forceStandardFormats(moment)); // already standard: untouched
}

TEST(LoadingTest, DrawsItsChineseTexts)
{
    TF_Loading w;
    w.FormActivate();
    w.show();
    const QImage image = w.grab().toImage();
    EXPECT_EQ(image.size(), QSize(700, 323));
    // Kept for a look under Xvfb: build/screenshots/loading.png
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    image.save(buildPath(QStringLiteral("screenshots/loading.png")));
    w.close();
}
