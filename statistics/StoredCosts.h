// A cost column of the ledger's other part for the rows of an id range, read once in id order.
#pragma once
#include "database/Database.h"

#include <optional>
#include <vector>

namespace statistics {

// The ledger's run part is read in its goods order; its rows' ids, given by postings in the order
// of time, lie scattered through the other part. A statement joining that part for every row would
// seek it at random once a row: over many rows its column is read once here in id order instead,
// and each row's value looked up by id. An id outside the range is sought alone.
class StoredCosts {
public:
    // column: "gl_cbj" or "gl_zcb"; the range is the ids from first to last, both included.
    StoredCosts(Database &db, const char *column, qint64 first, qint64 last);
    std::optional<double> of(qint64 id) const;

private:
    Database &m_db;
    const char *m_column;
    qint64 m_first;
    std::vector<double> m_values;
    std::vector<bool> m_present; // false where the row is missing or its value NULL
};

} // namespace statistics
