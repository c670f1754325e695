// Goods and member pictures: JPEG files in the home's picture/ folder, named from data
// (picture/<goods code>.jpg, picture/HY<member code>.jpg). Every path made from a code goes
// through picturePath, which refuses a name that would leave the folder.
#pragma once
#include <QString>
#include <optional>

namespace pictures {

// The picture folder, created when missing.
QString folder();
// picture/<fileName> when the name can stand as one file name there, otherwise nothing.
std::optional<QString> picturePath(const QString &fileName);
// The picture of a goods item, picture/<code>.jpg (nothing for an unsafe code).
std::optional<QString> goodsPicturePath(const QString &goodsSn);

// Stores an image file as picture/<destName>: a .jpg as it is, a .bmp, .gif or .png converted
// to a compressed JPEG; other extensions are loaded but nothing is written. An unsafe name
// writes nothing and answers false; a file that cannot be loaded throws (the save stops).
bool savePic(const QString &srcPath, const QString &destName);

// Deletes picture/<fileName> when it exists (goods deletion); false for an unsafe name.
bool removePicture(const QString &fileName);

} // namespace pictures
