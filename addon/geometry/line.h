// Straight plan primitives: the infinite line a*x + b*y + c = 0 built through two points,
// and the segment from a start to an end. Failures are the value errors Bad_line
// (degenerate line) and No_intersect_err (no crossing where one is asked for).
#pragma once
#include <optional>

#include "core/exceptions.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_segment;

class Archi_line_2d {
public:
    Archi_line_2d() = default;
    Archi_line_2d(double a, double b, double c) : a_(a), b_(b), c_(c) {}
    // Through first and second; Bad_line when they coincide at 8 decimals.
    Archi_line_2d(const Archi_point& first, const Archi_point& second);
    explicit Archi_line_2d(const Archi_segment& s);
    Archi_line_2d(const Archi_line_2d&) = default;
    Archi_line_2d& operator=(const Archi_line_2d&) = default;

    void set(const Archi_point& first, const Archi_point& second);
    // The line through first and second; none when they coincide at 8 decimals.
    static std::optional<Archi_line_2d> through(const Archi_point& first, const Archi_point& second);
    double a() const { return a_; }
    double b() const { return b_; }
    double c() const { return c_; }
    Archi_line_2d operator-() const { return Archi_line_2d(-a_, -b_, -c_); }

    // Counter-clockwise angle in [0, 2pi) of the direction from the first point to the second.
    double angle() const;
    bool angle_less(const Archi_line_2d& other) const { return angle() < other.angle(); }
    bool is_parallel(const Archi_line_2d& other) const;
    // Directions at right angles (5 decimals), whatever the scale of the coefficients.
    bool is_perpendicular(const Archi_line_2d& other) const;
    // Crossing with z 0; No_intersect_err when parallel.
    Archi_point intersection(const Archi_line_2d& other) const;
    // The same crossing; none when parallel.
    std::optional<Archi_point> crossing(const Archi_line_2d& other) const;
    // Crossing with the line through p and q, accepted only inside the box of p and q
    // (6 decimals); No_intersect_err otherwise, Bad_line when p and q coincide.
    Archi_point intersection(const Archi_point& p, const Archi_point& q) const;
    // Through p at right angles / parallel to this line.
    Archi_line_2d perpendicular(const Archi_point& p) const;
    Archi_line_2d parallel(const Archi_point& p) const;
    // A point of the line.
    Archi_point base_point() const;
    // d back from p against the direction.
    Archi_point point_before(const Archi_point& p, double d) const;
    bool contains(const Archi_point& p) const;
    // 0 on the line (8 decimals); otherwise 1 on the smaller-x side (below a horizontal
    // line) and 2 on the larger-x side (above). Bad_line when a = b = 0.
    int side_of(const Archi_point& p) const;

private:
    double a_ = 0.0;
    double b_ = 0.0;
    double c_ = 0.0;
};

// The point lies in the counter-clockwise range of directions at vertex from the direction
// towards first to that towards second; false when a point coincides with the vertex.
bool in_wedge(const Archi_point& point, const Archi_point& first, const Archi_point& vertex,
              const Archi_point& second);

class Archi_segment {
public:
    Archi_segment() = default;
    Archi_segment(const Archi_point& start, const Archi_point& end) : start_(start), end_(end) {}
    // From a host 2D segment record (start x, y, end x, y), both ends at z.
    Archi_segment(const double* xy_pair, double z);
    Archi_segment(const Archi_segment&) = default;
    Archi_segment& operator=(const Archi_segment& other);

    Archi_point start() const { return start_; }
    Archi_point end() const { return end_; }
    Archi_point& start_point() { return start_; }
    Archi_point& end_point() { return end_; }
    const Archi_point& start_point() const { return start_; }
    const Archi_point& end_point() const { return end_; }
    void set_start(const Archi_point& p) { start_ = p; }
    void set_end(const Archi_point& p) { end_ = p; }
    // Axis 0, 1, 2; 0 for other axes.
    double min(int axis) const;
    double max(int axis) const;
    void reverse();
    void round(int n);
    Archi_segment operator+(const Archi_point& v) const;
    Archi_segment& operator+=(const Archi_point& v);
    Archi_segment operator-(const Archi_point& v) const;
    Archi_segment& operator-=(const Archi_point& v);
    Archi_segment operator*(const Archi_matrix& m) const;
    Archi_segment& operator*=(const Archi_matrix& m);
    // Same ends (6 decimals) in the same or the reversed order.
    bool operator==(const Archi_segment& other) const;
    bool operator!=(const Archi_segment& other) const { return !(*this == other); }
    bool same_ends_2d(const Archi_segment& other) const;

    // Plan length.
    double length() const;
    Archi_point midpoint() const;
    // (end - start) / plan length; the zero vector for a segment of plan length 0.
    Archi_point direction() const;
    Archi_point direction_2d() const;
    // Unit plan normal to the right of the direction of travel.
    Archi_point normal_vector() const;
    // End moved by direction * d.
    void extend_end(double d);
    double distance(const Archi_point& p) const;

    // Directions equal or opposite at 3 decimals.
    bool is_parallel(const Archi_segment& other) const;
    bool is_perpendicular(const Archi_segment& other) const;
    bool is_horizontal() const;
    bool is_vertical() const;
    bool is_oblique() const { return !is_horizontal() && !is_vertical(); }
    bool is_collinear(const Archi_segment& other) const;
    // On the segment, y of the turned point at n decimals; an end point answers include_ends.
    bool contains(const Archi_point& p, bool include_ends, int n) const;
    bool contains_polar(const Archi_point& p, bool include_ends) const;
    // Both ends of the other on this segment (ends included, 5 decimals).
    bool contains(const Archi_segment& other) const;
    // Crossing of the two segments' lines inside both boxes; No_intersect_err otherwise,
    // Bad_line for a degenerate segment.
    Archi_point intersection(const Archi_segment& other) const;
    // The same crossing; none for a degenerate segment or no crossing inside both boxes.
    std::optional<Archi_point> crossing(const Archi_segment& other) const;
    // Crossing with a line inside this segment's box; No_intersect_err otherwise.
    Archi_point intersection(const Archi_line_2d& line) const;
    // The segment intersection succeeds.
    bool crosses(const Archi_segment& other) const;
    bool overlaps(const Archi_segment& other, int n) const;
    // The common stretch of two parallel segments.
    bool common_part(const Archi_segment& other, Archi_segment& out) const;
    // The union of two overlapping or touching parallel segments.
    bool merged(const Archi_segment& other, Archi_segment& out) const;

private:
    Archi_point start_;
    Archi_point end_;
};

}  // namespace Archi_frame
