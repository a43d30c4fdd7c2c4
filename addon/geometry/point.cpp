// Point, vector, polar and box arithmetic, and conversions from the host's coordinate records.
#include "geometry/point.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/corner.h"
#include "geometry/line.h"
#include "geometry/matrix.h"
#include "geometry/rounding.h"

namespace Archi_frame {

namespace {
// Holds the arithmetic of points, their polar form and axis-aligned boxes. Points and polars
// convert into each other through Archi_point::set_polar() and Archi_polar::set(), which share one
// convention: the angle is taken with y negated, so -y lies at pi/2. Points compare and normalise
// with a rounding tolerance, so that tiny vectors count as zero. A box is two opposite corners in
// no fixed order; methods that need a low and a high corner sort them first or take minima and
// maxima.
constexpr double two_pi = 2.0 * std::numbers::pi;
}

// ---------------------------------------------------------------- Archi_point

Archi_point::Archi_point(double x, double y, double z) : c_{x, y, z} {}
// Reads two doubles from the pointer; the three-coordinate form below reads three.
Archi_point::Archi_point(const double* xy, double z) : c_{xy[0], xy[1], z} {}
Archi_point::Archi_point(const double* xyz) : c_{xyz[0], xyz[1], xyz[2]} {}
Archi_point::Archi_point(const host_coord_2d& xy, double z) : c_{xy.x, xy.y, z} {}
Archi_point::Archi_point(const host_coord_3d& xyz) : c_{xyz.x, xyz.y, xyz.z} {}
Archi_point::Archi_point(const host_vertex_record& v) : c_{v.x, v.y, v.z} {}
Archi_point::Archi_point(const host_normal_record& n) : c_{n.x, n.y, n.z} {}
Archi_point::Archi_point(const Archi_polar& p) { set_polar(p); }

Archi_point& Archi_point::operator=(const Archi_point& other) {
    if (this != &other) {
        c_[0] = other.c_[0];
        c_[1] = other.c_[1];
        c_[2] = other.c_[2];
    }
    return *this;
}

// A plan coordinate also resets z to 0; the old height is not kept.
Archi_point& Archi_point::operator=(const host_coord_2d& xy) {
    c_[0] = xy.x;
    c_[1] = xy.y;
    c_[2] = 0.0;
    return *this;
}

Archi_point& Archi_point::operator=(const host_coord_3d& xyz) {
    c_[0] = xyz.x;
    c_[1] = xyz.y;
    c_[2] = xyz.z;
    return *this;
}

Archi_point& Archi_point::operator=(const host_vertex_record& v) {
    c_[0] = v.x;
    c_[1] = v.y;
    c_[2] = v.z;
    return *this;
}

Archi_point& Archi_point::operator=(const host_normal_record& n) {
    c_[0] = n.x;
    c_[1] = n.y;
    c_[2] = n.z;
    return *this;
}

Archi_point& Archi_point::operator=(const Archi_polar& p) {
    set_polar(p);
    return *this;
}

// Sets z to 0 as well, like assignment from a plan coordinate.
void Archi_point::set_xy(const double* xy) {
    c_[0] = xy[0];
    c_[1] = xy[1];
    c_[2] = 0.0;
}

void Archi_point::set_xyz(const double* xyz) {
    c_[0] = xyz[0];
    c_[1] = xyz[1];
    c_[2] = xyz[2];
}

// The exact inverse of the convention in Archi_polar::set(), hence the negated angle in y: radius
// 2 at angle pi/2 gives (0, -2).
void Archi_point::set_polar(const Archi_polar& p) {
    c_[0] = p.radius() * std::cos(p.angle());
    c_[1] = p.radius() * std::sin(-p.angle());
    c_[2] = p.z();
}

// Each coordinate is compared to point_decimals, so equal points need not hold identical values.
bool Archi_point::operator==(const Archi_point& other) const {
    return equal_to_decimals(c_[0], other.c_[0], point_decimals) &&
           equal_to_decimals(c_[1], other.c_[1], point_decimals) &&
           equal_to_decimals(c_[2], other.c_[2], point_decimals);
}

bool Archi_point::equal_2d(const Archi_point& other, int n) const {
    return equal_to_decimals(c_[0], other.c_[0], n) && equal_to_decimals(c_[1], other.c_[1], n);
}

bool Archi_point::is_parallel(const Archi_point& other) const {
    const Archi_point origin;
    return Archi_segment(origin, *this).is_parallel(Archi_segment(origin, other));
}

// Each coordinate is held against the limit by itself, the limit included; the length of the
// vector is not used.
bool Archi_point::is_negligible() const {
    // Magnitudes: a large negative vector is not negligible.
    return std::fabs(c_[0]) <= 1e-5 && std::fabs(c_[1]) <= 1e-5 && std::fabs(c_[2]) <= 1e-5;
}

// Strict: a point exactly d away is not within, and with d = 0 not even the same point is.
bool Archi_point::is_within(const Archi_point& other, double d) const { return d > distance(other); }
bool Archi_point::is_within_2d(const Archi_point& other, double d) const { return d > distance_2d(other); }

Archi_point Archi_point::operator+(const Archi_point& v) const {
    return Archi_point(c_[0] + v.c_[0], c_[1] + v.c_[1], c_[2] + v.c_[2]);
}

Archi_point Archi_point::operator+(const Archi_polar& v) const { return *this + Archi_point(v); }

Archi_point& Archi_point::operator+=(const Archi_point& v) {
    c_[0] += v.c_[0];
    c_[1] += v.c_[1];
    c_[2] += v.c_[2];
    return *this;
}

Archi_point Archi_point::operator-(const Archi_point& v) const {
    return Archi_point(c_[0] - v.c_[0], c_[1] - v.c_[1], c_[2] - v.c_[2]);
}

Archi_point& Archi_point::operator-=(const Archi_point& v) {
    c_[0] -= v.c_[0];
    c_[1] -= v.c_[1];
    c_[2] -= v.c_[2];
    return *this;
}

Archi_point Archi_point::operator*(double k) const { return Archi_point(c_[0] * k, c_[1] * k, c_[2] * k); }

Archi_point& Archi_point::operator*=(double k) {
    c_[0] *= k;
    c_[1] *= k;
    c_[2] *= k;
    return *this;
}

// No guard against k = 0, which gives infinities or NaN; unit() tests the length before it
// divides.
Archi_point Archi_point::operator/(double k) const { return Archi_point(c_[0] / k, c_[1] / k, c_[2] / k); }

Archi_point& Archi_point::operator/=(double k) {
    c_[0] /= k;
    c_[1] /= k;
    c_[2] /= k;
    return *this;
}

// The matrix acts on the point as a column, although it is written on the right; in p * a * b, a
// therefore acts first.
Archi_point Archi_point::operator*(const Archi_matrix& m) const {
    Archi_point r(*this);
    r *= m;
    return r;
}

Archi_point& Archi_point::operator*=(const Archi_matrix& m) {
    // All three rows need the old coordinates, so they are saved before the first is overwritten.
    const double x = c_[0], y = c_[1], z = c_[2];
    c_[0] = m.element(0) * x + m.element(1) * y + m.element(2) * z;
    c_[1] = m.element(3) * x + m.element(4) * y + m.element(5) * z;
    c_[2] = m.element(6) * x + m.element(7) * y + m.element(8) * z;
    return *this;
}

void Archi_point::round(int n) {
    for (double& v : c_) v = round_to_decimals(v, n);
}

double Archi_point::distance(const Archi_point& o) const {
    const double dx = o.c_[0] - c_[0], dy = o.c_[1] - c_[1], dz = o.c_[2] - c_[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Archi_point::distance_2d(const Archi_point& o) const {
    const double dx = o.c_[0] - c_[0], dy = o.c_[1] - c_[1];
    return std::sqrt(dx * dx + dy * dy);
}

double Archi_point::length() const { return distance(Archi_point()); }
double Archi_point::length_2d() const { return distance_2d(Archi_point()); }

// A length that rounds to zero yields the zero vector instead of a division by almost nothing, so
// callers can't count on a result of length 1.
Archi_point Archi_point::unit() const {
    const double len = length();
    if (round_to_decimals(len, point_decimals) == 0.0) return Archi_point();
    return *this / len;
}

// z is dropped before scaling, so the plan part itself gets length 1 however steep the vector is.
Archi_point Archi_point::unit_2d() const { return Archi_point(c_[0], c_[1], 0.0).unit(); }

Archi_point Archi_point::normal() const { return unit() * Archi_matrix::right_normal(); }
Archi_point Archi_point::normal_2d() const { return unit_2d() * Archi_matrix::right_normal(); }

// Plan direction from this point to the other, from 0 up to 2pi. Here y is not negated, so it
// turns against Archi_polar's angle: towards (0, 5) from the origin this gives pi/2, where the
// polar angle is 3pi/2. Points that compare equal give 0.
double Archi_point::bearing(const Archi_point& other) const {
    if (*this == other) return 0.0;
    const double dx = other.c_[0] - c_[0];
    const double dy = other.c_[1] - c_[1];
    double a;
    // Tested apart because dy / dx has no value here; the -pi/2 for a downward direction becomes
    // 3pi/2 below.
    if (dx == 0.0)
        a = dy > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
    else
        a = std::atan(dy / dx);
    // atan can't tell opposite directions apart. For (-1, -1) it gives pi/4, and adding pi makes
    // 5pi/4; for (1, -1) it gives -pi/4, lifted to 7pi/4.
    if (dx < 0.0)
        a += std::numbers::pi;
    else if (a < 0.0)
        a += two_pi;
    return a;
}

// Turning by minus d's angle lays d on +x, so the turned x is the signed length along d; the
// length of d has no effect. (3, 4) on (10, 0) gives (3, 0), and a vector pointing against d gives
// a negative multiple.
Archi_point Archi_point::projection(const Archi_point& d) const {
    const Archi_polar polar(d);
    const Archi_point turned = *this * Archi_matrix::rotation(-polar.angle());
    return Archi_segment(Archi_point(), d).direction() * turned.x();
}

// Finds the vector along d whose projection back onto this vector is this vector again, hence the
// division by the cosine. With length 3 and d at 60 degrees to it, the result is 3 / 0.5 = 6 long.
// A vector without plan length gives zero.
Archi_point Archi_point::extend_along(const Archi_point& d) const {
    const double len = length_2d();
    if (len == 0.0) return Archi_point();
    const double theta = Archi_corner(d, Archi_point(), *this).angle(1);
    return d.unit() * (len / std::cos(theta));
}

// ---------------------------------------------------------------- Archi_polar

Archi_polar::Archi_polar(const double* xy) { set(Archi_point(xy, 0.0)); }
Archi_polar::Archi_polar(const host_coord_2d& xy) { set(Archi_point(xy, 0.0)); }
Archi_polar::Archi_polar(const host_coord_3d& xyz) { set(Archi_point(xyz)); }
Archi_polar::Archi_polar(const host_vertex_record& v) { set(Archi_point(v)); }
Archi_polar::Archi_polar(const host_normal_record& n) { set(Archi_point(n)); }
// The polar form of the vector from the segment's start to its end; where the segment lies has no
// influence.
Archi_polar::Archi_polar(const Archi_segment& s) { set(s.end() - s.start()); }

Archi_polar& Archi_polar::operator=(const Archi_polar& other) {
    if (this != &other) {
        radius_ = other.radius_;
        angle_ = other.angle_;
        z_ = other.z_;
    }
    return *this;
}

Archi_polar& Archi_polar::operator=(const host_coord_2d& xy) { set(Archi_point(xy, 0.0)); return *this; }
Archi_polar& Archi_polar::operator=(const host_coord_3d& xyz) { set(Archi_point(xyz)); return *this; }
Archi_polar& Archi_polar::operator=(const host_vertex_record& v) { set(Archi_point(v)); return *this; }
Archi_polar& Archi_polar::operator=(const host_normal_record& n) { set(Archi_point(n)); return *this; }

// Radius and angle describe the plan part only; z is carried beside them and does not add to the
// radius.
void Archi_polar::set(const Archi_point& v) {
    const double x = v.x(), y = v.y();
    radius_ = std::sqrt(x * x + y * y);
    z_ = v.z();
    // A plan vector this short has no dependable direction and gets angle 0; its radius stays as
    // computed.
    if (round_to_decimals(x, polar_decimals) == 0.0 && round_to_decimals(y, polar_decimals) == 0.0) {
        angle_ = 0.0;
    } else if (std::fabs(x) < 1e-5) {
        // Near-vertical directions snap to the exact quarter angles, which also avoids dividing by
        // a zero x: (0.000001, 5) gives 3pi/2.
        angle_ = y <= 0.0 ? std::numbers::pi / 2.0 : 3.0 * std::numbers::pi / 2.0;
    } else {
        angle_ = std::atan(-y / x);
        // Must come before the test for negative angles: (-1, -1) gives -pi/4, which pi lifts to
        // 3pi/4, while (1, 1) gives -pi/4 and needs 2pi to become 7pi/4.
        if (x < 0.0) angle_ += std::numbers::pi;
        if (angle_ < 0.0) angle_ += two_pi;
    }
}

// The angle counts too: a vector of radius 0 that still holds an angle is not negligible.
bool Archi_polar::is_negligible() const {
    // Magnitudes, as for points: a negative z or angle far from zero is not negligible.
    return std::fabs(radius_) <= 1e-5 && std::fabs(angle_) <= 1e-10 && std::fabs(z_) <= 1e-5;
}

// An exact comparison without tolerance, unlike that of points.
bool Archi_polar::operator==(const Archi_polar& o) const {
    return radius_ == o.radius_ && angle_ == o.angle_ && z_ == o.z_;
}

// Only radius and z scale. A negative k makes the radius negative, which set_polar() turns into
// the opposite direction: radius -2 at angle 0 is (-2, 0).
Archi_polar Archi_polar::operator*(double k) const { return Archi_polar(radius_ * k, angle_, z_ * k); }

Archi_polar& Archi_polar::operator*=(double k) {
    radius_ *= k;
    z_ *= k;
    return *this;
}

// Both limits belong to the range, and all three angles are rounded first so that a value on a
// limit is not lost to noise.
bool Archi_polar::angle_between(const Archi_polar& from, const Archi_polar& to) const {
    const double a = round_to_decimals(angle_, polar_decimals);
    const double f = round_to_decimals(from.angle_, polar_decimals);
    const double t = round_to_decimals(to.angle_, polar_decimals);
    // The range runs through zero, so the gap is tested instead. From 350 to 10 degrees, 5 is in
    // because it isn't between 10 and 350; 180 is out.
    if (f > t) return !(t < a && a < f);
    return f <= a && a <= t;
}

// ---------------------------------------------------------------- Archi_rect

double Archi_rect::min(int axis) const {
    if (axis < 0 || axis > 2) return 0.0;
    return std::min(first_[axis], second_[axis]);
}

double Archi_rect::max(int axis) const {
    if (axis < 0 || axis > 2) return 0.0;
    return std::max(first_[axis], second_[axis]);
}

double Archi_rect::extent(int axis) const {
    if (axis < 0 || axis > 2) return 0.0;
    return std::fabs(first_[axis] - second_[axis]);
}

// The plan area, from x and y alone.
double Archi_rect::area() const { return extent(0) * extent(1); }
double Archi_rect::volume() const { return extent(0) * extent(1) * extent(2); }

void Archi_rect::normalise() {
    // Starts one past z, since previous_axis() steps down before each pass.
    std::int32_t axis = 3;
    while (previous_axis(axis)) {
        if (first_[axis] > second_[axis]) std::swap(first_[axis], second_[axis]);
    }
}

// A plan test: z is ignored and the border counts as inside. Sorting is done on a copy, so the box
// keeps its corner order.
bool Archi_rect::contains(const Archi_point& p) const {
    Archi_rect box(*this);
    box.normalise();
    auto r = [](double v) { return round_to_decimals(v, box_decimals); };
    const double px = r(p.x()), py = r(p.y());
    return r(box.first_.x()) <= px && px <= r(box.second_.x()) && r(box.first_.y()) <= py &&
           py <= r(box.second_.y());
}

// Two opposite corners are enough for boxes parallel to the axes; as in contains(), height plays
// no part.
bool Archi_rect::contains_rect(const Archi_rect& box) const {
    return contains(box.first_) && contains(box.second_);
}

void Archi_rect::include_point(const Archi_point& p) {
    // The comparisons below take first_ as the low corner and second_ as the high one, so the
    // corners must be sorted before them.
    normalise();
    std::int32_t axis = 3;
    while (previous_axis(axis)) {
        if (first_[axis] > p[axis])
            first_[axis] = p[axis];
        else if (p[axis] > second_[axis])
            second_[axis] = p[axis];
    }
}

void Archi_rect::include_rect(const Archi_rect& box) {
    include_point(box.first_);
    include_point(box.second_);
}

// Takes the extremes of all four corner values on each axis, so neither box has to be sorted and
// the result comes out sorted. Both corners are collected before either is stored, so uniting a
// box with itself works too.
void Archi_rect::unite(const Archi_rect& box) {
    Archi_point lo, hi;
    std::int32_t axis = 3;
    while (previous_axis(axis)) {
        lo[axis] = std::min({first_[axis], second_[axis], box.first_[axis], box.second_[axis]});
        hi[axis] = std::max({first_[axis], second_[axis], box.first_[axis], box.second_[axis]});
    }
    first_ = lo;
    second_ = hi;
}

Archi_rect Archi_rect::united(const Archi_rect& box) const {
    Archi_rect r(*this);
    r.unite(box);
    return r;
}

Archi_rect& Archi_rect::operator+=(const Archi_point& v) {
    first_ += v;
    second_ += v;
    return *this;
}

Archi_rect Archi_rect::operator+(const Archi_point& v) const {
    Archi_rect r(*this);
    r += v;
    return r;
}

// Transforms the two stored corners only and does not sort them again, so a quarter turn can leave
// the low and high values exchanged between them.
Archi_rect& Archi_rect::operator*=(const Archi_matrix& m) {
    first_ *= m;
    second_ *= m;
    return *this;
}

void Archi_rect::grow_for_rotation(double angle) {
    const double w = extent(0), h = extent(1);
    const double c = std::cos(angle), s = std::sin(angle);
    const double ex = std::fabs(w * c) + std::fabs(h * s) - w;
    const double ey = std::fabs(w * s) + std::fabs(h * c) - h;
    const Archi_point growth(ex, ey, 0.0);
    first_ -= growth;
    second_ += growth;
}

// Corner order makes no difference to the midpoint, so the box need not be sorted first.
Archi_point segment_midpoint(const Archi_rect& box) { return segment_midpoint(box.first(), box.second()); }

Archi_point segment_midpoint(const Archi_point& first, const Archi_point& second) {
    return first + (second - first) / 2.0;
}

}  // namespace Archi_frame
