// A list sorted in the database by clicks on its column headers.
#pragma once
#include <QString>
#include <functional>

class QHeaderView;
class QTableView;

// Each click on a column takes the sort to its next order (ascending, descending, then the list's
// own order again), shows it on the header and asks the list to read itself in that order.
class DatabaseSort {
public:
    using Request = std::function<void(const QString &field, int order)>;
    // `fieldAt` names the field of a header section ("" where a click sorts nothing).
    void attach(QTableView *view, std::function<QString(int section)> fieldAt, Request request);
    QString field() const { return m_field; }
    int order() const { return m_order; }
    // Back to the list's own order, without asking it to read again.
    void clear(QHeaderView *header);

private:
    Request m_request;
    QString m_field;
    int m_order = -1;
};
