// Rounding to a number of decimals, and the comparisons made after it.
#include "geometry/rounding.h"

#include <array>
#include <cmath>

namespace Archi_frame {

namespace {

// Every comparison in the kernel rounds, so the powers of ten are looked up rather than
// computed. The literals are the correctly rounded values std::pow gives.
constexpr int pow_min = -22;
constexpr int pow_max = 22;
constexpr std::array<double, pow_max - pow_min + 1> powers_of_ten = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
    1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,
    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};

inline double power_of_ten(int n) {
    if (n >= pow_min && n <= pow_max) return powers_of_ten[static_cast<std::size_t>(n - pow_min)];
    return std::pow(10.0, n);
}

}  // namespace

double round_to_decimals(double x, int n) {
    const double scale = power_of_ten(n);
    return std::floor(x * scale + 0.500001) / scale;
}

bool equal_to_decimals(double x, double y, int n) {
    const double rx = round_to_decimals(x, n);
    const double ry = round_to_decimals(y, n);
    if (std::isnan(rx) || std::isnan(ry)) return false;
    return rx == ry;
}

bool greater_at_decimals(double x, double y, int n) { return round_to_decimals(x, n) > round_to_decimals(y, n); }

bool less_at_decimals(double x, double y, int n) { return round_to_decimals(x, n) < round_to_decimals(y, n); }

int sign_of(double x) {
    // |x| / x is +1 or -1 for every finite x that does not round to 0; the comparison
    // gives the same answer without turning NaN or infinity into an integer.
    if (round_to_decimals(x, 8) == 0.0) return 1;
    return x < 0.0 ? -1 : 1;
}

}  // namespace Archi_frame
