// Every shipped skin draws a disabled button differently from an enabled one.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>

namespace {

// The parameter is a skin's file name without its extension.
class DisabledLookTest : public ::testing::TestWithParam<QString> {};

} // namespace

TEST_P(DisabledLookTest, DisabledButtonLooksDisabled)
{
    QFile qss(sourcePath(QStringLiteral("resources/skinfiles/")) + GetParam() + QStringLiteral(".qss"));
    // Stops the test if the skin cannot be read; otherwise the buttons would be compared in the
    // default style.
    ASSERT_TRUE(qss.open(QIODevice::ReadOnly));
    QWidget page;
    page.setStyleSheet(QString::fromUtf8(qss.readAll()));
    // Both buttons carry the same text and inherit the page's style sheet, so the enabled state is
    // the only thing set differently.
    auto *on = new QPushButton(QStringLiteral("保存(F5)"), &page);
    auto *off = new QPushButton(QStringLiteral("保存(F5)"), &page);
    off->setEnabled(false);
    auto *lay = new QHBoxLayout(&page);
    lay->addWidget(on);
    lay->addWidget(off);
    page.resize(300, 60);
    page.show();
    EXPECT_NE(on->grab().toImage(), off->grab().toImage());
}

// Skins are listed by hand, so a new one is tested only once it is added here. The names also
// become test names, which limits them to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Skins, DisabledLookTest,
                         ::testing::Values(QStringLiteral("Asphalt"), QStringLiteral("Blueprint"),
                                           QStringLiteral("Green"), QStringLiteral("Ocean"), QStringLiteral("Pumpkin"),
                                           QStringLiteral("Rose"), QStringLiteral("Silver"), QStringLiteral("White"),
                                           QStringLiteral("iMaginary")),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });
