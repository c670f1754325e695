// R(x, n): the one rounding of amounts, prices and quantities.
#pragma once

// Adds 0.000000001, then rounds to n decimals with halves away from zero, so exact
// halves go up for both signs: R(2.5, 0) = 3, R(-2.5, 0) = -2. n is clamped to 0..8.
double R(double x, int n);

// Whether x can be stored in a numeric(28,8) column: finite, with at most 20 digits
// before the point. Inputs and postings refuse anything else.
bool FitsNumericColumn(double x);
