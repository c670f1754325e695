// Every running value of the books worked out again from the rows it runs over, to compare
// with what the postings left: the stock ledger from each goods' first row, the stock rows
// and layers that go with it, the partner accounts, the invoice register, the cash accounts
// and the members' stored value. Shared by the books tests; each compares with its own
// knowledge of the documents as well.
#pragma once
#include "database/Database.h"

#include <QString>

namespace recount {

// What a goods' ledger in a warehouse comes to, run from its first row.
struct LedgerEnd {
    double qty = 0, value = 0, average = 0;
    double book = 0; // what the rows moved into stock, less what they took out
    double sold = 0; // what sales issued, less what returns took back
    int rows = 0;
};

// Expects every row's state before it and running quantity, average and value to be what a
// run from the first row gives, at the loaded decimals; returns the end of the run.
LedgerEnd expectLedgerFromScratch(Database &db, const QString &goods, const QString &warehouse);
// Expects the stock row to hold what the ledger moved (book and physical stock, what was sold),
// its cost the run's last average when `costFresh`, and with `layers` (first in, first out) the
// layers' remainder to be the book stock.
void expectStockFollowsLedger(Database &db, const QString &goods, const QString &warehouse, const LedgerEnd &end,
                              bool costFresh, bool layers);
// Expects the goods' stock to be the sum of its stock rows.
void expectGoodsStockIsItsRows(Database &db, const QString &goods);
// Expects every allocation to point at a layer and every layer to have given out what was
// taken from it.
void expectLayersWhole(Database &db);

// The running balance over the rows of `sql` (columns delta and running, in running order):
// expects each row's running value to be the one before plus its own delta; returns the last.
double expectRunning(Database &db, const QString &sql, const Params &params);
// The same over a partner's account ("ghs" supplier, "kh" customer), the audited rows of its
// invoice register, and the audited rows of a cash or bank account.
double expectPartnerAccount(Database &db, const QString &partner, const QString &type);
double expectInvoiceRegister(Database &db, const QString &partner, const QString &type);
double expectCashAccount(Database &db, const QString &account);

// A member's stored value and points as the audited sales and returns left them, each document
// keeping what it took off the card, what it paid back onto it and the points it earned, from
// the given opening figures.
struct CardFigures {
    double storedValue = 0;
    double points = 0;
};
CardFigures cardFromDocuments(Database &db, const QString &member, const CardFigures &opening);

} // namespace recount
