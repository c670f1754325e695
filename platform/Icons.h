// Pictures of the buttons, from the freedesktop icon theme that the install script brings
// (oxygen, PNG files); without that theme a button keeps its name alone.
#pragma once
#include <QIcon>
#include <QSize>
#include <QString>

namespace Icons {

// The theme both programs draw from.
inline constexpr const char *ThemeName = "oxygen";

// Points Qt at the icon theme and its folders. Runs once; every function below calls it.
void useTheme();
// The theme's picture of that freedesktop icon name; null when the theme has none.
QIcon themed(const QString &iconName);
// The icon name of a window command, found from the button's caption as the user reads it:
// "保存(F5)" -> "document-save", "删除单据(&Y)" -> "edit-delete"; "" for a caption without one.
QString commandIconName(const QString &caption);
// The picture of that command (themed(commandIconName(caption))).
QIcon command(const QString &caption);
// The up, hot and down faces of a picture button drawn from one picture at that size: the
// picture as it is (QIcon::Normal), lighter (QIcon::Active) and darker (QIcon::Selected).
QIcon faces(const QIcon &picture, const QSize &size);

} // namespace Icons
