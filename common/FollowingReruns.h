// A poster that writes its ledger rows and then, row by row, moves each row's stock row
// (AddToStockRow) and re-runs it (RecostGoodsLedger), with no other ledger write between.
#pragma once

class Database;

// While one lives on `db`, inside a transaction, a ledger row that is the last of its goods
// and warehouse when it is written gets its running values at insert, as its re-run would
// give them; that re-run then only sets the warehouse's cost, and the stock row's update
// sets it already. The discount goods and counted-card uses are left to their re-runs. Its
// end forgets every such row. Scopes nest; one on another connection meanwhile does nothing.
class FollowingReruns {
public:
    explicit FollowingReruns(Database &db);
    ~FollowingReruns();
    FollowingReruns(const FollowingReruns &) = delete;
    FollowingReruns &operator=(const FollowingReruns &) = delete;

private:
    bool m_holds = false;
};
