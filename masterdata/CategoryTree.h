// The category tree of the goods windows: nodes by gc_key under gc_pid, ordered by gc_sn and
// gc_key, the current node drawn bold, and the popup "创建类别", "重命名", "删除类别".
#pragma once
#include <QTreeWidget>
#include <QVector>

class QMenu;

class CategoryTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CategoryTree(QWidget *parent = nullptr);

    // Reads the categories again, keeping the current node where it can.
    void reload();
    bool isEmpty() const { return m_count == 0; }
    // The current node's category (key 0 when none).
    int currentKey() const;
    QString currentSn() const;
    int currentCid() const;
    QString currentName() const;
    bool selectKey(int key);
    // Selects and expands the first node with the name; false when none has it.
    bool selectNamed(const QString &name);
    // Selects the second node in tree order (the first when there is only one).
    void selectSecond();
    // Whether the popup offers creation (the modify window shows the item but ignores it).
    void setCreateEnabled(bool on) { m_createEnabled = on; }
    // Whether the right mouse button opens the popup (the pickers' trees have none).
    void setPopupEnabled(bool on) { m_popupEnabled = on; }

    QMenu *popup() const { return m_popup; }

public slots:
    void createCategory(); // "创建类别"
    void renameCurrent();  // "重命名": the node becomes editable
    void deleteCurrent();  // "删除类别"
    // The end of an in-place rename (tests call it with the new text).
    void finishRename(int key, const QString &name);

signals:
    void categoriesChanged();
    void categoryChosen(); // double click on a node

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void markCurrent();

    // A category as the tree was last built from it.
    struct Node {
        QString name;
        int key;
        QString sn;
        int cid;
        int pid;
        bool operator==(const Node &) const = default;
    };

    QMenu *m_popup;
    QAction *m_create, *m_rename, *m_delete;
    int m_count = 0;
    bool m_createEnabled = true;
    bool m_popupEnabled = true;
    bool m_loading = false;
    int m_renamingKey = 0; // the node being renamed in place
    QVector<Node> m_built; // the categories the nodes show
    bool m_edited = false; // a node's text changed since (typed in place)
};
