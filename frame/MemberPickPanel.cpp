// Member pick panel over the shared member look-up.
#include "frame/MemberPickPanel.h"

#include "frame/ListWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

MemberPickPanel::MemberPickPanel(SharedQuery *query, MemberLookup::Scope scope, QWidget *parent)
    : QFrame(parent), m_query(query), m_scope(scope)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_grid = new ListGrid(query, this);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_grid, 1);
    layout->addLayout(m_buttons);
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &MemberPickPanel::confirmed);
}

void MemberPickPanel::setColumns(const QVector<QueryModel::Column> &columns) { m_grid->setColumns(columns); }

QPushButton *MemberPickPanel::addButton(const QString &caption, std::function<void()> action)
{
    auto *button = new QPushButton(caption, this);
    // A click leaves the keyboard focus where it is, so the box being typed in keeps the cursor.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    m_buttons->addWidget(button);
    return button;
}

// The query belongs to the caller and is only borrowed here, so reading it afresh changes what its
// other users see too.
void MemberPickPanel::openList() { MemberLookup::openList(m_query, m_scope); }

void MemberPickPanel::ensureOpen()
{
    // A list that is already open is not read again, so its rows can be older than the database;
    // openList() reads them afresh.
    if (!m_query->isOpen())
        openList();
}

void MemberPickPanel::filter(const QString &typed)
{
    const QString key = typed.trimmed();
    if (key.isEmpty()) {
        m_grid->clearFilter();
        return;
    }
    const MemberLookup::Scope scope = m_scope;
    // Key and scope are captured by value because the filter outlives this call and goes on
    // testing rows.
    m_grid->setFilter([key, scope](const Row &row) { return MemberLookup::matches(row, key, scope); });
}

Row MemberPickPanel::currentMember() const { return m_query->current(); }

// Both tests are needed: a filter can hide every row while the query still points at one.
// currentMember() makes no such check.
bool MemberPickPanel::hasMember() const { return m_grid->visibleRowCount() > 0 && m_query->currentIndex() >= 0; }
