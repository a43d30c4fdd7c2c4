// The kernel's one comparison rule: values are compared after rounding both to a fixed
// number of decimals, never with an epsilon. Each operation states its decimals; the
// shared ones are named here.
#pragma once
#include <cstdint>

namespace Archi_frame {

// Decimals used across the kernel.
constexpr int point_decimals = 6;          // point equality, unit-vector zero test
constexpr int polar_decimals = 5;          // polar zero test, polar angle comparisons
constexpr int line_decimals = 8;           // line construction and side tests
constexpr int line_parallel_decimals = 5;  // line parallelism, containment
constexpr int segment_decimals = 3;        // segment parallelism, horizontal and vertical tests
constexpr int box_decimals = 6;            // box containment

// floor(x * 10^n + 0.500001) / 10^n. The bias rounds halves upwards (also for negative
// values) and absorbs binary representation error (1.2345 at 3 decimals gives 1.235).
double round_to_decimals(double x, int n);
// Both rounded to n decimals; false when either is NaN.
bool equal_to_decimals(double x, double y, int n);
bool greater_at_decimals(double x, double y, int n);
bool less_at_decimals(double x, double y, int n);
// +1 when x rounds to 0 at 8 decimals, otherwise the sign of x (+1 or -1).
int sign_of(double x);

// Axis counter: 0 (x), 1 (y), 2 (z). Forward 0 -> 1 -> 2 -> 0, backward 0 -> 2 -> 1 -> 0.
class Archi_axis {
public:
    constexpr Archi_axis() = default;
    constexpr explicit Archi_axis(std::int32_t value) : value_(value) {}
    constexpr std::int32_t value() const { return value_; }
    constexpr operator std::int32_t() const { return value_; }

    Archi_axis& operator++() { value_ = (value_ + 1) % 3; return *this; }
    Archi_axis operator++(int) { Archi_axis old = *this; ++*this; return old; }
    Archi_axis& operator--() { value_ = (value_ + 2) % 3; return *this; }
    Archi_axis operator--(int) { Archi_axis old = *this; --*this; return old; }

private:
    std::int32_t value_ = 0;
};

// Postfix backward step: steps the counter and returns its former value. Per-axis loops
// start at 3 and run while the former value is non-zero, visiting z, y, then x.
inline std::int32_t previous_axis(std::int32_t& axis) {
    std::int32_t former = axis;
    axis = (axis + 2) % 3;
    return former;
}

}  // namespace Archi_frame
