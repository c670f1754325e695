// Picture files of goods and members.
#include "masterdata/Pictures.h"

#include "platform/AppHome.h"
#include "platform/SafePath.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <stdexcept>

namespace pictures {

QString folder() { return AppHome::ensureFolder(QStringLiteral("picture")); }

std::optional<QString> picturePath(const QString &fileName) { return SafePath::child(folder(), fileName); }

std::optional<QString> goodsPicturePath(const QString &goodsSn)
{
    // The code is tested before .jpg is added, so the suffix cannot make a refused code
    // acceptable.
    if (!SafePath::isSafeName(goodsSn))
        return std::nullopt;
    return picturePath(goodsSn + QStringLiteral(".jpg"));
}

bool savePic(const QString &srcPath, const QString &destName)
{
    const auto target = picturePath(destName);
    if (!target)
        return false;
    // Loading comes before any removal, so an unreadable source throws while the old picture is
    // still there.
    QImage image;
    if (!image.load(srcPath))
        throw std::runtime_error(QStringLiteral("不能读取图片文件：%1").arg(srcPath).toStdString());
    const QString ext = QFileInfo(srcPath).suffix().toLower();
    if (ext == QLatin1String("jpg")) {
        // When source and target are the same file, removing the target would delete the only
        // copy. A missing target has an empty canonical path and does not match.
        if (QFileInfo(srcPath).canonicalFilePath() == QFileInfo(*target).canonicalFilePath())
            return true;
        // QFile::copy does not overwrite an existing file.
        QFile::remove(*target);
        return QFile::copy(srcPath, *target);
    }
    if (ext == QLatin1String("bmp") || ext == QLatin1String("gif") || ext == QLatin1String("png")) {
        // Converted straight to JPEG; no intermediate jxc.bmp is left behind.
        QFile::remove(*target);
        // RGB32 drops transparency, which JPEG cannot store.
        return image.convertToFormat(QImage::Format_RGB32).save(*target, "JPG", 85);
    }
    return false;
}

bool removePicture(const QString &fileName)
{
    const auto path = picturePath(fileName);
    if (!path)
        return false;
    // A picture that does not exist still counts as removed.
    if (QFile::exists(*path))
        QFile::remove(*path);
    return true;
}

} // namespace pictures
