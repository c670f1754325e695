// The schema upgrade that every back-office sign-in runs against the main database.
#pragma once

// Brings an older database up to the current tables and columns; steps already done
// are skipped by their version mark. An error ends the pass and reaches the caller, so
// the sign-in does not complete. Tillmark never calls it.
//
// The upgrade steps are not built yet: a database made by CreateAllTables is current,
// so this does nothing for now. The sign-in already calls it at its place.
void RunSchemaUpgrade();
