// Photo dialog and picture viewer.
#include "masterdata/TF_Spxxgl_Pic.h"

#include "common/Session.h"
#include "masterdata/Pictures.h"
#include "platform/Messages.h"

#include <QCamera>
#include <QFile>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVideoWidget>

// Shows a live camera view beside a still picture and stores a newly taken frame as the JPEG named
// by KeyFlag; a second, simpler dialog only displays a stored picture. FormActivate loads any
// existing file and starts the camera, btnPhotoClick requests a capture, and the frame arrives
// later through a signal in frameCaptured. btnSaveClick then writes the preview if m_taken says it
// came from the camera. KeyFlag must be set before either dialog is activated, and the photo
// dialog reports the picture's path in PayAmount.
TF_Spxxgl_Pic::TF_Spxxgl_Pic(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("采集照片"));
    camera = new QStackedWidget(this);
    noCamera = new QLabel(QStringLiteral("未检测到摄像头"), camera);
    noCamera->setAlignment(Qt::AlignCenter);
    camera->addWidget(noCamera);
    preview = new QLabel(this);
    preview->setAlignment(Qt::AlignCenter);
    for (QFrame *f : std::initializer_list<QFrame *>{camera, preview}) {
        f->setFixedSize(320, 240);
        f->setFrameShape(QFrame::Box);
    }
    btnPhoto = makeButton(QStringLiteral("拍照"), [this] { btnPhotoClick(); });
    btnSave = makeButton(QStringLiteral("保存"), [this] { btnSaveClick(); });
    btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); });
    auto *views = new QHBoxLayout;
    views->addWidget(camera);
    views->addWidget(preview);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPhoto);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(views);
    layout->addLayout(buttons);

    m_session = new QMediaCaptureSession(this);
    m_capture = new QImageCapture(this);
    m_session->setImageCapture(m_capture);
    connect(m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage &frame) { frameCaptured(frame); });
    connect(m_capture, &QImageCapture::errorOccurred, this, [this] { captureFailed(); });
}

// Stops the camera before the QObject parent deletes it along with the session and the view.
TF_Spxxgl_Pic::~TF_Spxxgl_Pic() { stopCamera(); }

bool TF_Spxxgl_Pic::cameraAvailable() { return !QMediaDevices::videoInputs().isEmpty(); }

void TF_Spxxgl_Pic::FormActivate()
{
    applyFontSize();
    preview->clear();
    // "0" means the preview holds no new frame, so btnSaveClick writes nothing; frameCaptured
    // changes it to "1".
    m_taken = QStringLiteral("0");
    if (const auto path = pictures::picturePath(KeyFlag + QStringLiteral(".jpg")); path && QFile::exists(*path)) {
        PayAmount = *path;
        preview->setPixmap(QPixmap(*path).scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    btnPhoto->setEnabled(false);
    if (!cameraAvailable()) {
        camera->setCurrentWidget(noCamera);
        return;
    }
    // Camera and video widget are built on the first activation that finds a camera and reused
    // afterwards. hideEvent only stops the camera, so start below is needed each time.
    if (!m_camera) {
        m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
        m_session->setCamera(m_camera);
        m_view = new QVideoWidget(camera);
        camera->addWidget(m_view);
        m_session->setVideoOutput(m_view);
        connect(m_camera, &QCamera::errorOccurred, this, [this] { btnPhoto->setEnabled(false); });
    }
    camera->setCurrentWidget(m_view);
    m_camera->start();
    btnPhoto->setEnabled(true);
}

void TF_Spxxgl_Pic::btnPhotoClick()
{
    // The order of the tests matters: capture() is reached only with an active camera and a ready
    // capture object. It returns a negative id when the request fails at once; later failures come
    // in through errorOccurred.
    if (!m_camera || !m_camera->isActive() || !m_capture->isReadyForCapture() || m_capture->capture() < 0)
        captureFailed();
    // The frame arrives in frameCaptured.
}

void TF_Spxxgl_Pic::frameCaptured(const QImage &frame)
{
    if (frame.isNull()) {
        captureFailed();
        return;
    }
    // The aspect ratio is kept, so a 1280x720 frame becomes 320x180 inside the 320x240 label.
    preview->setPixmap(
        QPixmap::fromImage(frame).scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_taken = QStringLiteral("1");
}

void TF_Spxxgl_Pic::captureFailed() { Messages::info(QStringLiteral("不能拍照，请检查摄像头！")); }

void TF_Spxxgl_Pic::stopCamera()
{
    if (m_camera)
        m_camera->stop();
}

void TF_Spxxgl_Pic::hideEvent(QHideEvent *event)
{
    stopCamera(); // the camera's light goes off with the dialog
    MasterDialog::hideEvent(event);
}

void TF_Spxxgl_Pic::btnSaveClick()
{
    // Without the m_taken test, a picture merely loaded from disk would be compressed and written
    // again.
    if (m_taken == QLatin1String("1") && !preview->pixmap().isNull()) {
        if (const auto path = pictures::picturePath(KeyFlag + QStringLiteral(".jpg"))) {
            PayAmount = *path;
            preview->pixmap().toImage().save(*path, "JPG", 85);
        }
    }
    accept();
}

void TF_Spxxgl_Pic::savePic(const QString &srcPath, const QString &destname)
{
    pictures::savePic(srcPath, destname);
    close();
}

TF_Spxxgl_Pic2::TF_Spxxgl_Pic2(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("图片查看"));
    image = new QLabel(this);
    image->setMinimumSize(480, 360);
    image->setAlignment(Qt::AlignCenter);
    auto *exit = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(image);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(exit);
    layout->addLayout(row);
}

void TF_Spxxgl_Pic2::FormActivate()
{
    applyFontSize();
    // Picture and flag are reset first, so a missing file leaves no earlier picture behind and
    // hasPicture returns false.
    image->clear();
    m_shown = false;
    // Here KeyFlag must already contain the file extension, while the photo dialog appends .jpg
    // itself.
    const auto path = pictures::picturePath(KeyFlag);
    if (!path || !QFile::exists(*path)) {
        Messages::info(QStringLiteral("图片不存在！"));
        return;
    }
    image->setPixmap(QPixmap(*path).scaled(image->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_shown = true;
}
