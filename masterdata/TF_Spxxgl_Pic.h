// The photo dialog "采集照片" and the picture viewer "图片查看". The photo dialog works on
// picture/<KeyFlag>.jpg and answers in PayAmount. It takes the photo with the computer's
// camera (Qt Multimedia); where no camera exists "拍照" stays disabled.
#pragma once
#include "frame/MasterDialog.h"

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVideoWidget;

class TF_Spxxgl_Pic : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(QWidget *parent = nullptr);
    ~TF_Spxxgl_Pic() override;
    // Stores an image file as picture/<destname> (see pictures::savePic).
    void savePic(const QString &srcPath, const QString &destname);
    // Whether the system reports a camera.
    static bool cameraAvailable();
    // The still-image capture of the camera session; its captured frames land in the preview.
    QImageCapture *imageCapture() const { return m_capture; }

public slots:
    void FormActivate() override;
    void btnPhotoClick(); // "拍照"
    void btnSaveClick();  // "保存"

public:
    QStackedWidget *camera; // camera view: the live picture, or a note that there is no camera
    QLabel *noCamera;
    QLabel *preview; // taken or existing picture
    QPushButton *btnPhoto, *btnSave, *btnExit;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void frameCaptured(const QImage &frame);
    void captureFailed();
    void stopCamera();

    QString m_taken = QStringLiteral("0");
    QMediaCaptureSession *m_session = nullptr;
    QImageCapture *m_capture = nullptr;
    QCamera *m_camera = nullptr;
    QVideoWidget *m_view = nullptr;
};

class TF_Spxxgl_Pic2 : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic2(QWidget *parent = nullptr);
    bool hasPicture() const { return m_shown; }

public slots:
    void FormActivate() override;

public:
    QLabel *image;

private:
    bool m_shown = false;
};
