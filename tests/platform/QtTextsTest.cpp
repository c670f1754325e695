// Qt's own dialogs in Chinese.
#include "platform/Application.h"

#include "TestSupport.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Qt's own file dialog speaks Chinese once the programs' look is prepared.
// Kept for a look: <build>/screenshots/filedialog.png
TEST(QtTexts, FileDialogSpeaksChinese)
{
    prepareApplicationLook();
    ASSERT_TRUE(loadQtTranslations());
    QFileDialog dialog(nullptr, QStringLiteral("选择文件"), sourcePath(QStringLiteral("resources/report")));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.resize(800, 500);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *box = dialog.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->button(QDialogButtonBox::Open)->text().contains(QStringLiteral("打开")));
    EXPECT_TRUE(box->button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("取消")));
    QStringList labels;
    for (auto *l : dialog.findChildren<QLabel *>())
        labels << l->text();
    EXPECT_TRUE(labels.join(u'|').contains(QStringLiteral("文件名"))) << labels.join(u'|').toStdString();
    // The folder is read in the background: wait for its files before the picture.
    auto *files = dialog.findChild<QAbstractItemView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(files);
    for (int i = 0; i < 100 && files->model()->rowCount(files->rootIndex()) == 0; ++i)
        QTest::qWait(50);
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    dialog.grab().save(buildPath(QStringLiteral("screenshots/filedialog.png")));
}
