// Rounding of stored amounts.
#include "database/Rounding.h"

#include <cmath>

// Rounds by scaling up, rounding whole and dividing back, and checks magnitudes.
double R(double x, int n)
{
    if (n < 0)
        n = 0;
    // Also keeps n inside the nine entries of scale.
    if (n > 8)
        n = 8;
    static const double scale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double v = x + 0.000000001;
    const double r = std::round(v * scale[n]) / scale[n];
    return r == 0 ? 0.0 : r; // no "-0"
}

bool FitsNumericColumn(double x) { return std::isfinite(x) && std::abs(x) < 1e20; }
