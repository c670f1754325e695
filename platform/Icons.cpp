// Pictures of the buttons from the packaged icon theme.
#include "platform/Icons.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

namespace Icons {

// Finds button pictures in the icon theme by caption and draws the tinted faces of picture
// buttons. command() reduces the caption to its bare name, looks that up in a fixed table and asks
// the theme for the icon; an unknown caption or a missing icon ends as a null QIcon. The theme
// setup sits in a static initializer, so repeated calls cost nothing and later changes to Qt's
// search paths are not overwritten.
void useTheme()
{
    static const bool done = [] {
        // The system's folders first, then whatever Qt already knew (its resources).
        QStringList paths{QStringLiteral("/usr/local/share/icons"), QStringLiteral("/usr/share/icons")};
        // Qt's own paths are kept behind the system folders, without repeats, so icons in the
        // program's resources can still be found.
        for (const QString &p : QIcon::themeSearchPaths())
            if (!paths.contains(p))
                paths << p;
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QString::fromLatin1(ThemeName));
        return true;
    }();
    (void)done;
}

QIcon themed(const QString &iconName)
{
    useTheme();
    // Checked first so that a name the theme lacks gives a plainly null icon, which callers can
    // test with isNull().
    if (iconName.isEmpty() || !QIcon::hasThemeIcon(iconName))
        return {};
    return QIcon::fromTheme(iconName);
}

QString commandIconName(const QString &caption)
{
    // The caption without its key hint: "保存(F5)", "删除单据(&Y)", "退出（Esc）".
    static const QRegularExpression hint(QStringLiteral("\\s*[(（][^()（）]*[)）]\\s*$"));
    // The pattern is tied to the end and takes ASCII or full-width brackets, so only the last
    // bracketed part goes: "保存(A)(F5)" becomes "保存(A)", which matches no entry.
    QString name = caption;
    name.remove(hint);
    // An "&" outside the brackets marks a shortcut letter; without this step "&保存" would miss its
    // entry.
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    // Looked up by the whole name, not by a part of it, so each wording needs its own entry: "打印"
    // does not cover "打印单据".
    static const QHash<QString, QString> commands = {
        {QStringLiteral("保存"), QStringLiteral("document-save")},
        {QStringLiteral("打印"), QStringLiteral("document-print")},
        {QStringLiteral("打印单据"), QStringLiteral("document-print")},
        {QStringLiteral("连续打印"), QStringLiteral("document-print-direct")},
        {QStringLiteral("预览单据"), QStringLiteral("document-print-preview")},
        {QStringLiteral("预览"), QStringLiteral("document-print-preview")},
        {QStringLiteral("导出"), QStringLiteral("document-export")},
        {QStringLiteral("导出Excel表"), QStringLiteral("document-export-table")},
        {QStringLiteral("导入"), QStringLiteral("document-import")},
        {QStringLiteral("查询"), QStringLiteral("edit-find")},
        {QStringLiteral("查找"), QStringLiteral("edit-find")},
        {QStringLiteral("查看单据"), QStringLiteral("document-preview")},
        {QStringLiteral("审核全部"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("单据审核"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("新增"), QStringLiteral("list-add")},
        {QStringLiteral("增加"), QStringLiteral("list-add")},
        {QStringLiteral("添加"), QStringLiteral("list-add")},
        {QStringLiteral("新增商品"), QStringLiteral("edit-table-insert-row-below")},
        {QStringLiteral("添加新商品"), QStringLiteral("edit-table-insert-row-below")},
        {QStringLiteral("新商品添加"), QStringLiteral("edit-table-insert-row-below")},
        {QStringLiteral("老商品添加"), QStringLiteral("edit-table-insert-row-below")},
        {QStringLiteral("加入所选商品"), QStringLiteral("edit-table-insert-row-below")},
        {QStringLiteral("修改"), QStringLiteral("document-edit")},
        {QStringLiteral("修改商品"), QStringLiteral("document-edit")},
        {QStringLiteral("复制"), QStringLiteral("edit-copy")},
        {QStringLiteral("删除"), QStringLiteral("edit-delete")},
        {QStringLiteral("删除单据"), QStringLiteral("edit-delete")},
        {QStringLiteral("删除商品"), QStringLiteral("edit-table-delete-row")},
        {QStringLiteral("删除全部"), QStringLiteral("edit-clear")},
        {QStringLiteral("确定"), QStringLiteral("dialog-ok")},
        {QStringLiteral("取消"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("退出"), QStringLiteral("dialog-close")},
        {QStringLiteral("拍照"), QStringLiteral("camera-photo")},
    };
    // An unlisted name gives an empty string, which themed() answers with a null icon.
    return commands.value(name);
}

QIcon command(const QString &caption) { return themed(commandIconName(caption)); }

QIcon faces(const QIcon &picture, const QSize &size)
{
    QIcon out;
    if (picture.isNull())
        return out;
    // All faces but the disabled one start from this pixmap; painting on a copy detaches it, so
    // the original stays unchanged for the normal face.
    const QPixmap up = picture.pixmap(size);
    const auto tinted = [&up](const QColor &tint) {
        QPixmap face = up;
        QPainter p(&face);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop); // only where the picture is
        p.fillRect(face.rect(), tint);
        return face;
    };
    out.addPixmap(up, QIcon::Normal);
    // White at alpha 70 of 255 moves each channel about 27% towards white: on an opaque pixel, 100
    // becomes about 143.
    out.addPixmap(tinted(QColor(255, 255, 255, 70)), QIcon::Active);
    // Black at alpha 60 takes away about 24%, so the same 100 becomes about 76.
    out.addPixmap(tinted(QColor(0, 0, 0, 60)), QIcon::Selected);
    // Taken from the source icon instead of being tinted, so its own disabled picture, or the one
    // Qt derives from it, is used.
    out.addPixmap(picture.pixmap(size, QIcon::Disabled), QIcon::Disabled);
    return out;
}

} // namespace Icons
