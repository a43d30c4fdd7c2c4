// Small builders shared by the polygon tests.
#pragma once
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "geometry/path.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace polygon_test {

using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

constexpr double pi = std::numbers::pi;

// x, y and the sweep of the edge that starts there.
struct V {
    double x, y, sweep = 0.0;
};

inline Archi_polygon poly(std::initializer_list<V> vertices, double z = 0.0) {
    Archi_path path(static_cast<int>(vertices.size()), true);
    for (const V& v : vertices) path.add_path_point(Archi_path_point(v.x, v.y, z, v.sweep));
    return Archi_polygon(path);
}

inline Archi_polygon poly(const std::vector<V>& vertices, double z = 0.0) {
    Archi_path path(static_cast<int>(vertices.size()), true);
    for (const V& v : vertices) path.add_path_point(Archi_path_point(v.x, v.y, z, v.sweep));
    return Archi_polygon(path);
}

// Axis-aligned rectangle, counter-clockwise from its lower left corner.
inline Archi_polygon rect(double x0, double y0, double x1, double y1, double z = 0.0) {
    return poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, z);
}

// The same, clockwise.
inline Archi_polygon rect_cw(double x0, double y0, double x1, double y1) {
    return poly({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

inline Archi_polygon with_holes(Archi_polygon outer, std::initializer_list<Archi_polygon> holes) {
    for (const Archi_polygon& h : holes) outer.add_hole(h);
    return outer;
}

// A regular polygon of n vertices, counter-clockwise.
inline Archi_polygon regular(int n, double r, double cx = 0.0, double cy = 0.0) {
    std::vector<V> v;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return poly(v);
}

inline bool same_point(const Archi_point& a, double x, double y, double z = 0.0) {
    return a == Archi_point(x, y, z);
}

}  // namespace polygon_test
