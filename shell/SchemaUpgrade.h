// The schema upgrade that every back-office sign-in runs against the main database.
#pragma once

// Brings an older database up to the current tables and columns, step by step; steps
// already done are skipped by their version mark. A failed step is rolled back, the
// mark stays before it and the error reaches the caller, so the sign-in does not
// complete. Tillmark never calls it.
void RunSchemaUpgrade();
