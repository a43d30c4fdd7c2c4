// Shared checks for the geometry primitive tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/path.h"
#include "geometry/point.h"

namespace geo_test {

// Lets geometry tests compare points within a tolerance, printing both points on failure, and
// build a path from a short vertex list with every z at 0.
constexpr double pi = std::numbers::pi;
// The default limit for each axis in near_point; a difference exactly equal to it still passes.
constexpr double tol = 1e-9;

inline ::testing::AssertionResult near_point(const Archi_frame::Archi_point& actual,
                                             const Archi_frame::Archi_point& expected, double eps = tol) {
    // Each axis is checked on its own, so the tolerance is a box and not a sphere. A NaN
    // coordinate fails, because its comparison is false.
    if (std::fabs(actual.x() - expected.x()) <= eps && std::fabs(actual.y() - expected.y()) <= eps &&
        std::fabs(actual.z() - expected.z()) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.z()
                                         << ") is not (" << expected.x() << ", " << expected.y() << ", "
                                         << expected.z() << ")";
}

// A path of straight or arc vertices given as {x, y, sweep}.
struct vertex_spec {
    double x, y, sweep;
};

inline Archi_frame::Archi_path make_path(std::initializer_list<vertex_spec> vs, bool closed) {
    Archi_frame::Archi_path path(static_cast<int>(vs.size()), closed);
    for (const auto& v : vs) path.add_path_point(Archi_frame::Archi_path_point(v.x, v.y, 0.0, v.sweep));
    return path;
}

}  // namespace geo_test
