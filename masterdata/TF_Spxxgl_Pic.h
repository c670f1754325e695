// The photo dialog "采集照片" and the picture viewer "图片查看". The photo dialog works on
// picture/<KeyFlag>.jpg and answers in PayAmount. This build has no camera support, so
// "拍照" stays disabled, as it does on a machine without a camera.
#pragma once
#include "frame/MasterDialog.h"

class QLabel;
class QPushButton;

class TF_Spxxgl_Pic : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(QWidget *parent = nullptr);
    // Stores an image file as picture/<destname> (see pictures::savePic).
    void savePic(const QString &srcPath, const QString &destname);
    bool cameraAvailable() const { return false; }

public slots:
    void FormActivate() override;
    void btnPhotoClick(); // "拍照"
    void btnSaveClick();  // "保存"

public:
    QLabel *camera;  // camera view
    QLabel *preview; // taken or existing picture
    QPushButton *btnPhoto, *btnSave, *btnExit;

private:
    QString m_taken = QStringLiteral("0");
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
