// The goods category tree.
#include "masterdata/CategoryTree.h"

#include "database/DataModule.h"
#include "masterdata/GoodsData.h"
#include "platform/Messages.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QStyle>

namespace {
// Each node carries its gc_key, gc_sn and gc_cid under these roles in column 0; the current...()
// getters and selectKey() read them back.
enum Roles { KeyRole = Qt::UserRole + 1, SnRole, CidRole };
}

CategoryTree::CategoryTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Every category is one line with its icon: the view need not lay out each name to place
    // the rows (which made each reload and selection measure the whole tree).
    setUniformRowHeights(true);
    m_popup = new QMenu(this);
    m_create = m_popup->addAction(QStringLiteral("创建类别"), this, &CategoryTree::createCategory);
    m_rename = m_popup->addAction(QStringLiteral("重命名"), this, &CategoryTree::renameCurrent);
    m_delete = m_popup->addAction(QStringLiteral("删除类别"), this, &CategoryTree::deleteCurrent);
    // The two actions are set anew at each opening, because the current node may have changed
    // since the last one. The root category can be neither renamed nor deleted.
    connect(m_popup, &QMenu::aboutToShow, this, [this] {
        const bool root = currentKey() == goods::RootClassKey;
        m_rename->setEnabled(!root);
        m_delete->setEnabled(!root);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { markCurrent(); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit categoryChosen(); });
    // Only the end of an in-place rename stores a name: fonts and icons change items too.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        const int key = item->data(0, KeyRole).toInt();
        if (m_loading)
            return;
        // Reload and markCurrent set m_loading around their own changes, so what gets here came
        // from elsewhere. The flag makes the next reload rebuild the nodes even if the stored rows
        // are unchanged.
        m_edited = true;
        if (key == 0 || key != m_renamingKey)
            return;
        // Cleared before the name is stored, so that further changes to the node while
        // finishRename and its listeners run don't store it a second time.
        m_renamingKey = 0;
        finishRename(key, item->text(0));
    });
}

void CategoryTree::reload()
{
    // The node is remembered by key, since a rebuild deletes the items and a pointer to one would
    // dangle.
    const int keep = currentKey();
    SharedQuery *q = F_DataModule->query(QStringLiteral("Q_GoodsClass"));
    q->setSQL(QStringLiteral("select * from jxc_goodsclass order by gc_sn, gc_key"));
    q->open();
    const Rows &rows = q->rows();
    // The columns found once by name, not in every row.
    const Row columns = rows.isEmpty() ? Row() : rows.first();
    const int name = columns.indexOf(QStringLiteral("gc_name")), keyAt = columns.indexOf(QStringLiteral("gc_key")),
              sn = columns.indexOf(QStringLiteral("gc_sn")), cid = columns.indexOf(QStringLiteral("gc_cid")),
              pid = columns.indexOf(QStringLiteral("gc_pid"));
    QVector<Node> nodes;
    nodes.reserve(rows.size());
    for (const Row &r : rows)
        nodes << Node{r.text(name), int(r.value(keyAt).toLongLong()), r.text(sn), int(r.value(cid).toLongLong()),
                      int(r.value(pid).toLongLong())};
    // The categories the nodes show already, none of them typed over since: the nodes stay, and
    // the tree is opened and its node chosen as after building it.
    int shown = 0;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        ++shown;
    // The short way needs unedited nodes, the same rows in the same order, and as many nodes in
    // the tree as rows. An empty result always takes the long way, which clears the tree.
    if (!m_edited && !nodes.isEmpty() && nodes == m_built && shown == nodes.size()) {
        expandAll();
        if (!selectKey(keep))
            setCurrentItem(topLevelItem(0));
        return;
    }
    // Filling the nodes would otherwise reach the itemChanged handler and count as editing.
    m_loading = true;
    clear();
    QHash<int, QTreeWidgetItem *> byKey;
    // Nodes are linked in a second pass because the order by gc_sn may bring a child before its
    // parent. A row with key 7 and parent 3 can precede the row with key 3, and byKey finds that
    // parent only once all nodes exist.
    QVector<QPair<int, QTreeWidgetItem *>> pending;
    for (const Node &n : std::as_const(nodes)) {
        auto *item = new QTreeWidgetItem(QStringList{n.name});
        item->setData(0, KeyRole, n.key);
        item->setData(0, SnRole, n.sn);
        item->setData(0, CidRole, n.cid);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // The font markCurrent draws the others in, set before the node is in the tree.
        item->setFont(0, QFont());
        byKey.insert(n.key, item);
        pending << qMakePair(n.pid, item);
    }
    for (const auto &p : pending) {
        // A category whose parent is not among the rows, or that names itself as parent, goes to
        // the top level and so stays visible.
        if (QTreeWidgetItem *parentItem = byKey.value(p.first); parentItem && parentItem != p.second)
            parentItem->addChild(p.second);
        else
            addTopLevelItem(p.second);
    }
    m_count = byKey.size();
    m_built = nodes;
    m_edited = false;
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    // The icons wait until the linking is done, since only then does childCount() tell a folder
    // from a leaf.
    for (QTreeWidgetItem *item : std::as_const(byKey))
        item->setIcon(0, item->childCount() > 0 ? folder : leaf);
    expandAll();
    m_loading = false;
    // If the remembered category is gone, or none was current, the first top node becomes current.
    if (!selectKey(keep) && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

int CategoryTree::currentKey() const { return currentItem() ? currentItem()->data(0, KeyRole).toInt() : 0; }
QString CategoryTree::currentSn() const
{
    return currentItem() ? currentItem()->data(0, SnRole).toString() : QString();
}
int CategoryTree::currentCid() const { return currentItem() ? currentItem()->data(0, CidRole).toInt() : 0; }
QString CategoryTree::currentName() const { return currentItem() ? currentItem()->text(0) : QString(); }

// Key 0 is what currentKey() returns for no node, so it is refused without a search. Otherwise the
// first node in tree order with the key becomes current; when none has it, the current node stays.
bool CategoryTree::selectKey(int key)
{
    if (key == 0)
        return false;
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        if ((*it)->data(0, KeyRole).toInt() == key) {
            setCurrentItem(*it);
            return true;
        }
    return false;
}

// Compares the whole name at every level of the tree. An empty name selects nothing, even if a
// category has no name.
bool CategoryTree::selectNamed(const QString &name)
{
    const auto found =
        name.isEmpty() ? QList<QTreeWidgetItem *>{} : findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    setCurrentItem(found.first());
    found.first()->setExpanded(true);
    return true;
}

// Tree order goes down before it goes across, so the second node is the first child of the first
// top node if it has one, and the next top node if not. An empty tree is left alone.
void CategoryTree::selectSecond()
{
    QTreeWidgetItemIterator it(this);
    QTreeWidgetItem *first = *it;
    if (!first)
        return;
    ++it;
    setCurrentItem(*it ? *it : first);
}

void CategoryTree::markCurrent()
{
    QTreeWidgetItemIterator it(this);
    // Setting a font raises itemChanged as typing does; the flag keeps that from marking the tree
    // as edited.
    m_loading = true;
    // Only the nodes whose weight changes: each change redraws its node.
    for (; *it; ++it) {
        QFont f = (*it)->font(0);
        const bool bold = *it == currentItem();
        // A node is skipped only if it already has a font of its own. One without gets it here
        // even when its weight is right, so later passes can skip it.
        if (f.bold() == bold && (*it)->data(0, Qt::FontRole).isValid())
            continue;
        f.setBold(bold);
        (*it)->setFont(0, f);
    }
    m_loading = false;
}

// The new category goes under the current one. A failure without a message ends silently and
// leaves the tree as it was.
void CategoryTree::createCategory()
{
    if (!m_createEnabled || !currentItem())
        return;
    const auto result = goods::createCategory(MainDb(), currentKey());
    if (!result.ok) {
        if (!result.message.isEmpty())
            Messages::info(result.message);
        return;
    }
    reload();
    // Reload returns to the parent, so the new node has to be chosen by its key before
    // renameCurrent(), which works on the current node.
    selectKey(result.key);
    emit categoriesChanged();
    // The new node's name is open for typing at once, as after "重命名".
    renameCurrent();
}

void CategoryTree::renameCurrent()
{
    if (!currentItem() || currentKey() == goods::RootClassKey)
        return;
    // The key is set before the editor opens, because the itemChanged handler stores a name only
    // for the node noted here.
    m_renamingKey = currentKey();
    editItem(currentItem(), 0);
}

// The root is tested again because this slot can be called without renameCurrent(). The tree isn't
// reloaded here; a name typed in place is already on its node.
void CategoryTree::finishRename(int key, const QString &name)
{
    if (key == 0 || key == goods::RootClassKey)
        return;
    goods::renameCategory(MainDb(), key, name);
    emit categoriesChanged();
}

// The refusal comes before the question, so the operator isn't asked to confirm a deletion that
// can't happen.
void CategoryTree::deleteCurrent()
{
    if (!currentItem())
        return;
    const QString refusal = goods::categoryDeleteRefusal(MainDb(), currentKey());
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (currentKey() == goods::RootClassKey)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前类别吗?")))
        return;
    goods::deleteCategory(MainDb(), currentKey());
    // The deleted key is no longer found, so reload moves to the first top node, and the listeners
    // of categoriesChanged see that node as current.
    reload();
    emit categoriesChanged();
}

void CategoryTree::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupEnabled)
        return;
    // The actions work on the current node, so the one under the pointer becomes current before
    // the menu opens. A click on empty space leaves the menu to the node chosen before.
    if (QTreeWidgetItem *item = itemAt(event->pos()))
        setCurrentItem(item);
    m_popup->exec(event->globalPos());
}
