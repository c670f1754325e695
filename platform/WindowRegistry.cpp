// Registry of module windows.
#include "platform/WindowRegistry.h"

#include "platform/Messages.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace WindowRegistry {
namespace {

// Keeps one entry per window name, holding its factory, its right and the window once created.
// Opening a window runs the right test first, then creates the window or reuses the kept one, then
// shows it. The instance pointer does not own the window and turns null when the window is deleted
// elsewhere, for example by its parent.
struct Entry {
    Factory factory;
    RightTest right;
    QString functionName;
    QString refusal;
    QPointer<QWidget> instance;
};

// Built on first use, so registrations made during static initialisation find it ready.
QHash<QString, Entry> &entries()
{
    static QHash<QString, Entry> map;
    return map;
}

} // namespace

void registerWindow(const QString &name, Factory factory) { entries()[name].factory = std::move(factory); }

// Creates the entry if needed, so a right and its window can be registered in either order.
void registerRight(const QString &name, RightTest test, const QString &functionName, const QString &refusal)
{
    Entry &e = entries()[name];
    e.right = std::move(test);
    e.functionName = functionName;
    e.refusal = refusal;
}

bool hasWindow(const QString &name)
{
    const auto it = entries().constFind(name);
    // An entry may hold only a right, so finding the name is not enough.
    return it != entries().constEnd() && it->factory;
}

QStringList names()
{
    QStringList list;
    for (auto it = entries().cbegin(); it != entries().cend(); ++it)
        if (it->factory)
            list << it.key();
    list.sort();
    return list;
}

void showRefusal(const QString &functionName)
{
    Messages::info(QStringLiteral("您没有权限进行") + functionName + QStringLiteral("\r\n\r\n或者没有可用的仓库。"));
}

bool checkRight(const QString &name)
{
    const auto it = entries().constFind(name);
    // A name without a right test counts as allowed, even an unknown one; showModal then fails in
    // instance.
    if (it == entries().constEnd() || !it->right || it->right())
        return true;
    if (!it->refusal.isEmpty())
        Messages::info(it->refusal);
    else
        showRefusal(it->functionName);
    return false;
}

QWidget *existing(const QString &name)
{
    const auto it = entries().constFind(name);
    return it == entries().constEnd() ? nullptr : it->instance.data();
}

QWidget *instance(const QString &name, QWidget *parent)
{
    auto it = entries().find(name);
    if (it == entries().end() || !it->factory)
        return nullptr;
    // Also true after the window was deleted, so it is made anew. The parent matters only on
    // creation.
    if (!it->instance)
        it->instance = it->factory(parent);
    return it->instance;
}

bool showModal(const QString &name, QWidget *parent)
{
    if (!checkRight(name))
        return false;
    QWidget *w = instance(name, parent);
    if (!w)
        return false;
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        // exec() returns when the dialog closes, whereas the show() branch returns at once with
        // the window still open.
        dialog->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
    return true;
}

void destroyInstances()
{
    for (auto &e : entries())
        if (e.instance)
            delete e.instance.data();
}

void clear()
{
    // Must come first: dropping the entries alone would leave the windows alive with nothing here
    // pointing to them.
    destroyInstances();
    entries().clear();
}

} // namespace WindowRegistry
