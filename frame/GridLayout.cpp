// Saving and restoring of grid layouts.
#include "frame/GridLayout.h"

#include "common/Session.h"
#include "database/SharedQuery.h"
#include "platform/AppHome.h"
#include "platform/Messages.h"
#include "platform/SafePath.h"
#include "platform/WindowRegistry.h"

#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>

namespace {

// A column is known by its field when the grid shows a shared query, else by its caption.
QString columnKey(QTableView *view, int logical)
{
    // Saving and loading both build their keys here, so a change to the key makes layouts already
    // stored stop matching.
    if (auto *m = qobject_cast<QueryModel *>(view->model()))
        return m->fieldAt(logical);
    return view->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
}

void autoWidthOff(QTableView *view)
{
    QHeaderView *h = view->horizontalHeader();
    h->setStretchLastSection(false);
    // A header that stretches or fits its sections itself ignores widths set in code, so
    // interactive mode is needed before saved widths can apply.
    h->setSectionResizeMode(QHeaderView::Interactive);
}

} // namespace

QString GridLayoutFile(const QString &name)
{
    const auto file = SafePath::child(AppHome::path(QStringLiteral("Layout")), name + QStringLiteral(".ini"));
    // An empty result means no usable path; saving and loading both test for it and do nothing.
    return file ? *file : QString();
}

QString LayoutMenuText()
{
    return LayoutFlag == QLatin1String("1") ? QStringLiteral("保存当前列表布局(&B)")
                                            : QStringLiteral("定义列表布局(&B)");
}

void ShowLayoutHint(QTableView *view)
{
    WindowRegistry::showModal(QStringLiteral("GridMsg"));
    autoWidthOff(view);
}

void SaveGridLayout(const QString &name, QTableView *view)
{
    const QString path = GridLayoutFile(name);
    if (path.isEmpty() || !view->model())
        return;
    AppHome::ensureFolder(QStringLiteral("Layout"));
    // Removing the old file first keeps entries of an earlier layout with more columns from
    // surviving beside the new ones.
    QFile::remove(path);
    {
        QSettings ini(path, QSettings::IniFormat);
        const QHeaderView *h = view->horizontalHeader();
        const int n = view->model()->columnCount();
        ini.beginWriteArray(QStringLiteral("columns"), n);
        for (int i = 0; i < n; ++i) {
            ini.setArrayIndex(i);
            ini.setValue(QStringLiteral("field"), columnKey(view, i));
            // Entries are written in the model's column order, so the place on screen has to be
            // stored separately.
            ini.setValue(QStringLiteral("position"), h->visualIndex(i));
            ini.setValue(QStringLiteral("width"), h->sectionSize(i));
            ini.setValue(QStringLiteral("hidden"), h->isSectionHidden(i));
        }
        ini.endArray();
        ini.sync();
    }
    Messages::info(QStringLiteral("布局调整成功！"));
    LayoutFlag.clear();
}

void LoadGridLayout(const QString &name, QTableView *view)
{
    // Cleared before the checks below, so the flag is reset even when the grid has no stored
    // layout.
    LayoutFlag.clear();
    const QString path = GridLayoutFile(name);
    if (path.isEmpty() || !QFile::exists(path) || !view->model())
        return;
    // Reached only when a layout exists; other grids keep their automatic widths.
    autoWidthOff(view);
    QSettings ini(path, QSettings::IniFormat);
    struct Saved {
        int logical, position, width;
        bool hidden;
    };
    QVector<Saved> saved;
    const int n = ini.beginReadArray(QStringLiteral("columns"));
    for (int i = 0; i < n; ++i) {
        ini.setArrayIndex(i);
        const QString field = ini.value(QStringLiteral("field")).toString();
        // Columns the grid no longer has are passed over; new ones stay where they are.
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (columnKey(view, c) == field) {
                saved.append({c, ini.value(QStringLiteral("position")).toInt(),
                              ini.value(QStringLiteral("width")).toInt(),
                              ini.value(QStringLiteral("hidden")).toBool()});
                break;
            }
        }
    }
    ini.endArray();
    // Columns are placed from left to right, so a later move does not shift those already placed.
    // For A, B, C saved as C, A, B, moving C to 0 gives C, A, B at once and the other moves change
    // nothing.
    std::sort(saved.begin(), saved.end(), [](const Saved &a, const Saved &b) { return a.position < b.position; });
    QHeaderView *h = view->horizontalHeader();
    for (const Saved &s : saved) {
        // The grid may have fewer columns now: a saved position of 9 in a grid of 7 becomes 6.
        const int to = std::min(s.position, h->count() - 1);
        h->moveSection(h->visualIndex(s.logical), to);
        // A hidden section reports a size of 0 when saved, and applying that would leave the
        // column without width once shown again.
        if (s.width > 0)
            h->resizeSection(s.logical, s.width);
        h->setSectionHidden(s.logical, s.hidden);
    }
}
