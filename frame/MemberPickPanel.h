// The member pick panel of the windows that choose a member (front desk, point of sale,
// sales slip, account windows): a grid over a shared member list of one scope, the typing
// filter of that scope, and the panel's own buttons. A double click confirms.
#pragma once
#include "common/MemberLookup.h"
#include "database/SharedQuery.h"

#include <QFrame>
#include <functional>

class ListGrid;
class QHBoxLayout;
class QPushButton;

class MemberPickPanel : public QFrame {
    Q_OBJECT
public:
    MemberPickPanel(SharedQuery *query, MemberLookup::Scope scope, QWidget *parent = nullptr);

    ListGrid *grid() const { return m_grid; }
    SharedQuery *query() const { return m_query; }
    MemberLookup::Scope scope() const { return m_scope; }
    void setColumns(const QVector<QueryModel::Column> &columns);
    // A button of the panel's bar, in the order added.
    QPushButton *addButton(const QString &caption, std::function<void()> action);

    // Reads the list of the scope afresh (the filter stays).
    void openList();
    // Opens the list when it is closed.
    void ensureOpen();
    // Filters the loaded rows by the typed text; empty shows every row.
    void filter(const QString &typed);
    // The member row the grid points at (an empty row when none).
    Row currentMember() const;
    bool hasMember() const;

signals:
    void confirmed();

private:
    SharedQuery *m_query;
    MemberLookup::Scope m_scope;
    ListGrid *m_grid;
    QHBoxLayout *m_buttons;
};
