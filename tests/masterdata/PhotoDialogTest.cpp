// The photo dialog's camera: "拍照" only where a camera exists; a captured frame goes to
// the preview and is stored on "保存". This computer has no camera: the frame is handed in
// through the capture's own signal, as the camera would.
#include "MasterdataFixture.h"

#include "masterdata/TF_Spxxgl_Pic.h"

#include <QDir>
#include <QImage>
#include <QImageCapture>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

// Opens the photo dialog for one goods code and follows a frame from the capture's signal through
// the preview to the picture file. The globals KeyFlag and PayAmount link the dialog to its
// caller: the first is set before the dialog is created, the second holds the path of the stored
// picture after a save. The tests cover saving, leaving, a failed capture and a computer without a
// camera.
class PhotoDialogTest : public MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        KeyFlag = QStringLiteral("20000002");
        PayAmount.clear();
        dialog = std::make_unique<TF_Spxxgl_Pic>();
        dialog->show();
        QTest::qWait(10);
    }
    void TearDown() override
    {
        // The dialog goes first, while the globals and the database it was opened with are still
        // there.
        dialog.reset();
        KeyFlag.clear();
        PayAmount.clear();
        MasterdataTest::TearDown();
    }
    // The file name is the code put into KeyFlag, so the two must be changed together.
    QString stored() const { return homePath() + QStringLiteral("/picture/20000002.jpg"); }
    static QImage redFrame()
    {
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(Qt::red);
        return frame;
    }

    std::unique_ptr<TF_Spxxgl_Pic> dialog;
};

TEST_F(PhotoDialogTest, WithoutACameraPhotoStaysDisabled)
{
    ASSERT_FALSE(TF_Spxxgl_Pic::cameraAvailable()) << "this test expects a computer without a camera";
    EXPECT_FALSE(dialog->btnPhoto->isEnabled());
    EXPECT_EQ(dialog->camera->currentWidget(), dialog->noCamera);
    // A disabled button ignores the click, so no message may appear.
    QTest::mouseClick(dialog->btnPhoto, Qt::LeftButton);
    EXPECT_TRUE(Messages::history().isEmpty());
    // No control reaches the handler now; called directly it refuses as a failed capture.
    dialog->btnPhotoClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("不能拍照，请检查摄像头！"));
    // Saving without a frame must not create a file either.
    QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(stored()));
}

TEST_F(PhotoDialogTest, CapturedFrameIsPreviewedAndStoredOnSave)
{
    emit dialog->imageCapture()->imageCaptured(1, redFrame());
    ASSERT_FALSE(dialog->preview->pixmap().isNull());
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    dialog->grab().save(buildPath(QStringLiteral("screenshots/photo_dialog.png")));
    QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // After a save PayAmount holds the full path of the picture.
    EXPECT_EQ(PayAmount, stored());
    const QImage saved(stored());
    ASSERT_FALSE(saved.isNull());
    // JPEG is lossy, so the centre pixel is held to limits instead of being compared with pure
    // red.
    const QColor centre = saved.pixelColor(saved.width() / 2, saved.height() / 2);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
}

TEST_F(PhotoDialogTest, FrameLeftWithExitIsNotStored)
{
    emit dialog->imageCapture()->imageCaptured(1, redFrame());
    QTest::mouseClick(dialog->btnExit, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(stored()));
    EXPECT_TRUE(PayAmount.isEmpty());
}

TEST_F(PhotoDialogTest, FailedCaptureSaysSoAndStoresNothing)
{
    // Emitting the error signal takes the place of a device that fails in the middle of a capture.
    emit dialog->imageCapture()->errorOccurred(1, QImageCapture::ResourceError, QStringLiteral("device lost"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("不能拍照，请检查摄像头！"));
    QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(stored()));
}
