// Photo dialog and picture viewer.
#include "masterdata/TF_Spxxgl_Pic.h"

#include "common/Session.h"
#include "masterdata/Pictures.h"
#include "platform/Messages.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Pic::TF_Spxxgl_Pic(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("采集照片"));
    camera = new QLabel(this);
    preview = new QLabel(this);
    for (QLabel *l : {camera, preview}) {
        l->setFixedSize(320, 240);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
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
}

void TF_Spxxgl_Pic::FormActivate()
{
    applyFontSize();
    preview->clear();
    m_taken = QStringLiteral("0");
    if (const auto path = pictures::picturePath(KeyFlag + QStringLiteral(".jpg")); path && QFile::exists(*path)) {
        PayAmount = *path;
        preview->setPixmap(QPixmap(*path).scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // No camera can be reported here, so taking a photo is not offered.
    btnPhoto->setEnabled(cameraAvailable());
}

void TF_Spxxgl_Pic::btnPhotoClick()
{
    if (!cameraAvailable()) {
        Messages::info(QStringLiteral("不能拍照，请检查摄像头！"));
        return;
    }
}

void TF_Spxxgl_Pic::btnSaveClick()
{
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
    image->clear();
    m_shown = false;
    const auto path = pictures::picturePath(KeyFlag);
    if (!path || !QFile::exists(*path)) {
        Messages::info(QStringLiteral("图片不存在！"));
        return;
    }
    image->setPixmap(QPixmap(*path).scaled(image->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_shown = true;
}
