// Button pictures from the icon theme.
#include "platform/Icons.h"

#include "TestSupport.h"

// Looks up pictures by button caption and checks both the theme name found and the icon itself.
// Each case pairs a UTF-8 caption, with or without a key hint in brackets, with the name expected
// for it, where an empty name means the caption gets a null icon. A separate test draws one
// picture in three modes and compares how bright it comes out.
struct CommandCase {
    const char *caption;
    const char *iconName;
};
class CommandIconTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandIconTest, CaptionFindsItsPictureWhateverItsKeyHint)
{
    const auto &c = GetParam();
    const QString caption = QString::fromUtf8(c.caption);
    EXPECT_EQ(Icons::commandIconName(caption), QString::fromLatin1(c.iconName));
    if (*c.iconName)
        EXPECT_FALSE(Icons::command(caption).isNull()) << "the theme lacks " << c.iconName;
    else
        EXPECT_TRUE(Icons::command(caption).isNull());
}

// Two cases expect an empty icon name, so the index at the end keeps the generated test names
// unique.
INSTANTIATE_TEST_SUITE_P(
    Captions, CommandIconTest,
    ::testing::Values(CommandCase{"保存(F5)", "document-save"}, CommandCase{"删除单据(&Y)", "edit-delete"},
                      CommandCase{"退出（Esc）", "dialog-close"},
                      CommandCase{"导出Excel表(&E)", "document-export-table"}, CommandCase{"查询(F2)", "edit-find"},
                      CommandCase{"新增商品", "edit-table-insert-row-below"}, CommandCase{"打印", "document-print"},
                      CommandCase{"…", ""}, CommandCase{"", ""}),
    [](const auto &info) { return caseName({info.param.iconName}) + "_" + std::to_string(info.index); });

TEST(Icons, FacesAreLighterWhenHotAndDarkerWhenDown)
{
    const QIcon faces = Icons::faces(Icons::themed(QStringLiteral("document-save")), QSize(48, 48));
    ASSERT_FALSE(faces.isNull());
    const auto brightness = [&](QIcon::Mode mode) {
        const QImage im = faces.pixmap(QSize(48, 48), mode).toImage();
        qint64 sum = 0;
        // Grey is weighted by alpha, so a fully transparent pixel adds nothing whatever colour it
        // holds, while an opaque white one adds 255 * 255 = 65025.
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                sum += qint64(qGray(im.pixel(x, y))) * qAlpha(im.pixel(x, y));
        return sum;
    };
    EXPECT_GT(brightness(QIcon::Active), brightness(QIcon::Normal));
    EXPECT_LT(brightness(QIcon::Selected), brightness(QIcon::Normal));
    EXPECT_TRUE(Icons::faces(QIcon(), QSize(48, 48)).isNull());
}
