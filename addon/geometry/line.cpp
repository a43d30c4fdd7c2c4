// Infinite lines and segments: angles, parallels, perpendiculars, crossings and distances.
#include "geometry/line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "geometry/matrix.h"
#include "geometry/rounding.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2.0 * std::numbers::pi;

double polar_angle(const Archi_point& v) { return Archi_polar(v).angle(); }
}  // namespace

// ---------------------------------------------------------------- Archi_line_2d

Archi_line_2d::Archi_line_2d(const Archi_point& first, const Archi_point& second) { set(first, second); }

Archi_line_2d::Archi_line_2d(const Archi_segment& s) { set(s.start_point(), s.end_point()); }

namespace {

// The same rounding as in set, so a pair that passes here leaves at least one of dx and dy
// non-zero there.
bool coincide(const Archi_point& p1, const Archi_point& p2) {
    return round_to_decimals(p2.x() - p1.x(), line_decimals) == 0.0 &&
           round_to_decimals(p1.y() - p2.y(), line_decimals) == 0.0;
}

}  // namespace

// Tests the points first, so the constructor's Bad_line is not raised for coinciding points;
// crossing of two segments relies on this to report a degenerate segment as no result.
std::optional<Archi_line_2d> Archi_line_2d::through(const Archi_point& first, const Archi_point& second) {
    if (coincide(first, second)) return std::nullopt;
    return Archi_line_2d(first, second);
}

void Archi_line_2d::set(const Archi_point& p1, const Archi_point& p2) {
    // The two differences are taken in opposite orders: a = 1/dx and b = 1/dy make the
    // direction from p1 to p2 recoverable from the signs.
    if (coincide(p1, p2)) throw Bad_line();
    // For (0,0) to (2,4), dx = 2 and dy = -4, giving a = 0.5, b = -0.25 and c = 0; the second
    // point checks out as 0.5 * 2 - 0.25 * 4 = 0.
    const double dx = round_to_decimals(p2.x() - p1.x(), line_decimals);
    const double dy = round_to_decimals(p1.y() - p2.y(), line_decimals);
    double a, b;
    // An axis-parallel line has no finite 1/dx or 1/dy, so it gets a unit coefficient whose sign
    // keeps the direction: a = 1 going up, -1 going down, b = -1 going right, 1 going left. The
    // divisor cannot be 0, because coincide has ruled out dx and dy both being 0.
    if (dx != 0.0)
        a = dy == 0.0 ? 0.0 : 1.0 / dx;
    else
        a = -dy / std::fabs(dy);
    if (dy != 0.0)
        b = dx == 0.0 ? 0.0 : 1.0 / dy;
    else
        b = -dx / std::fabs(dx);
    a_ = a;
    b_ = b;
    // Uses the unrounded first point, so the line passes through p1 and any rounding of dx and dy
    // only affects its slope.
    c_ = -a * p1.x() - b * p1.y();
}

// atan yields only the slope, within a half turn; the signs of a and b then pick the direction.
// From (0,0) to (-2,-2), a = -0.5 and b = 0.5 give t = pi/4, and a < 0 turns it to 5pi/4. From
// (0,0) to (2,-2), t = -pi/4 becomes 7pi/4.
double Archi_line_2d::angle() const {
    const double t = b_ != 0.0 ? std::atan(a_ / -b_) : pi / 2.0;
    if (a_ < 0.0 || (a_ == 0.0 && b_ > 0.0)) return t + pi;
    return t < 0.0 ? t + two_pi : t;
}

// Scales this line's a to the size of the other's, compares the sizes of both coefficients, then
// lets b/a settle the sign. With a = 0.5, b = -0.25 against a = -1, b = 0.5, k is 2 and both
// ratios are -0.5: parallel, though opposite in direction. Against a = 1, b = 0.5 the sizes also
// match, but the ratio 0.5 rejects the mirrored slope.
bool Archi_line_2d::is_parallel(const Archi_line_2d& o) const {
    const double k = (a_ != 0.0 && o.a_ != 0.0) ? std::fabs(o.a_ / a_) : 1.0;
    auto r = [](double v) { return round_to_decimals(v, line_parallel_decimals); };
    if (r(std::fabs(k * a_)) != r(std::fabs(o.a_)) || r(std::fabs(k * b_)) != r(std::fabs(o.b_))) return false;
    if (a_ == 0.0) return true;
    return equal_to_decimals(b_ / a_, o.b_ / o.a_, line_parallel_decimals);
}

bool Archi_line_2d::is_perpendicular(const Archi_line_2d& o) const {
    // The coefficients scale with 1/dx and 1/dy, so they are normalised before the normals
    // are compared: perpendicular lines have perpendicular normals (a, b).
    const double n1 = std::hypot(a_, b_);
    const double n2 = std::hypot(o.a_, o.b_);
    // A line with a = b = 0 has no normal to scale, so it is perpendicular to nothing.
    if (n1 == 0.0 || n2 == 0.0) return false;
    // Example: a = 0.5, b = -0.25 (slope 2) and a = 0.25, b = 0.5 (slope -1/2) give products that
    // cancel, so the dot product is 0.
    const double dot = (a_ / n1) * (o.a_ / n2) + (b_ / n1) * (o.b_ / n2);
    return round_to_decimals(dot, line_parallel_decimals) == 0.0;
}

// Eliminates x from the two equations to get y, then puts y back into one of them. Parallel lines,
// coincident ones included, give no point.
std::optional<Archi_point> Archi_line_2d::crossing(const Archi_line_2d& o) const {
    if (is_parallel(o)) return std::nullopt;
    const double denominator = b_ * o.a_ - a_ * o.b_;
    // The parallel test works on rounded values, so the exact divisor is checked separately.
    if (denominator == 0.0) return std::nullopt;
    const double y = (a_ * o.c_ - c_ * o.a_) / denominator;
    // When this a is 0 the other one cannot be, since the denominator would then have been 0.
    const double x = a_ != 0.0 ? (-b_ * y - c_) / a_ : (-o.b_ * y - o.c_) / o.a_;
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Archi_point(x, y, 0.0);
}

Archi_point Archi_line_2d::intersection(const Archi_line_2d& o) const {
    if (const std::optional<Archi_point> p = crossing(o)) return *p;
    throw No_intersect_err();
}

Archi_point Archi_line_2d::intersection(const Archi_point& p, const Archi_point& q) const {
    const Archi_line_2d other(p, q);
    const Archi_point crossing = intersection(other);
    // The crossing already lies on the line through p and q, so being inside their box is enough
    // to place it between them.
    if (!Archi_rect(p, q).contains(crossing)) throw No_intersect_err();
    return crossing;
}

// Swapping the coefficients and negating one makes the two normals' dot product a * b - b * a = 0;
// the new c is solved so that p satisfies the equation.
Archi_line_2d Archi_line_2d::perpendicular(const Archi_point& p) const {
    return Archi_line_2d(b_, -a_, -b_ * p.x() + a_ * p.y());
}

Archi_line_2d Archi_line_2d::parallel(const Archi_point& p) const {
    return Archi_line_2d(a_, b_, -a_ * p.x() - b_ * p.y());
}

// Where the line meets the x axis when it is vertical, otherwise where it meets the y axis. Needs
// a or b to be non-zero.
Archi_point Archi_line_2d::base_point() const {
    if (b_ == 0.0) return Archi_point(-c_ / a_, 0.0, 0.0);
    return Archi_point(0.0, -c_ / b_, 0.0);
}

// A negative d moves forward along the line. The result has z 0 whatever the z of p.
Archi_point Archi_line_2d::point_before(const Archi_point& p, double d) const {
    const double t = angle();
    return Archi_point(p.x() - d * std::cos(t), p.y() - d * std::sin(t), 0.0);
}

// Computes x from p's y and y from p's x, and both must agree with p after rounding. A horizontal
// line cannot yield x, nor a vertical one y, so that coordinate is taken from p and passes.
bool Archi_line_2d::contains(const Archi_point& p) const {
    auto r = [](double v) { return round_to_decimals(v, line_parallel_decimals); };
    const double xl = r(a_ != 0.0 ? (-b_ * p.y() - c_) / a_ : p.x());
    const double yl = r(b_ != 0.0 ? (-a_ * p.x() - c_) / b_ : p.y());
    return r(p.x()) == xl && r(p.y()) == yl;
}

// Compares p with the line's own x at p's height, or with its y when the line is horizontal. For
// the line from (0,0) to (2,4) and p = (3,2), the line is at x = 1, so the answer is 2. Sides
// follow the axes, not the direction of travel: swapping the line's two points leaves the answer
// unchanged.
int Archi_line_2d::side_of(const Archi_point& p) const {
    const Archi_line_2d l = a_ < 0.0 ? -*this : *this;
    double own, line;
    if (l.a_ != 0.0) {
        own = p.x();
        const double by = l.b_ == 0.0 ? 0.0 : -l.b_ * p.y();
        line = (by - l.c_) / l.a_;
    } else {
        if (l.b_ == 0.0) throw Bad_line();
        own = p.y();
        line = -l.c_ / l.b_;
    }
    if (round_to_decimals(own, line_decimals) == round_to_decimals(line, line_decimals)) return 0;
    return line > own ? 1 : 2;
}

// Both limits count as inside.
bool in_wedge(const Archi_point& point, const Archi_point& first, const Archi_point& vertex,
              const Archi_point& second) {
    double a1, a2, a;
    try {
        a1 = Archi_line_2d(vertex, first).angle();
        a2 = Archi_line_2d(vertex, second).angle();
        a = Archi_line_2d(vertex, point).angle();
    } catch (const Bad_line&) {
        return false;
    }
    // The range passes through angle 0 when the first direction is the larger. From 300 to 60
    // degrees, 350 and 20 are inside and 180 is not.
    if (a1 > a2) return a >= a1 || a <= a2;
    return a1 <= a && a <= a2;
}

// ---------------------------------------------------------------- Archi_segment

Archi_segment::Archi_segment(const double* xy_pair, double z)
    : start_(xy_pair[0], xy_pair[1], z), end_(xy_pair[2], xy_pair[3], z) {}

Archi_segment& Archi_segment::operator=(const Archi_segment& other) {
    if (this != &other) {
        start_ = other.start_;
        end_ = other.end_;
    }
    return *this;
}

double Archi_segment::min(int axis) const {
    if (axis < 0 || axis > 2) return 0.0;
    return std::min(start_[axis], end_[axis]);
}

double Archi_segment::max(int axis) const {
    if (axis < 0 || axis > 2) return 0.0;
    return std::max(start_[axis], end_[axis]);
}

void Archi_segment::reverse() { std::swap(start_, end_); }

void Archi_segment::round(int n) {
    start_.round(n);
    end_.round(n);
}

Archi_segment Archi_segment::operator+(const Archi_point& v) const { return Archi_segment(start_ + v, end_ + v); }
Archi_segment& Archi_segment::operator+=(const Archi_point& v) {
    start_ += v;
    end_ += v;
    return *this;
}
Archi_segment Archi_segment::operator-(const Archi_point& v) const { return Archi_segment(start_ - v, end_ - v); }
Archi_segment& Archi_segment::operator-=(const Archi_point& v) {
    start_ -= v;
    end_ -= v;
    return *this;
}
Archi_segment Archi_segment::operator*(const Archi_matrix& m) const { return Archi_segment(start_ * m, end_ * m); }
Archi_segment& Archi_segment::operator*=(const Archi_matrix& m) {
    start_ *= m;
    end_ *= m;
    return *this;
}

bool Archi_segment::operator==(const Archi_segment& o) const {
    return (start_ == o.start_ && end_ == o.end_) || (start_ == o.end_ && end_ == o.start_);
}

// Unlike operator==, this compares through equal_2d, so a difference in z alone does not separate
// the segments.
bool Archi_segment::same_ends_2d(const Archi_segment& o) const {
    return (start_.equal_2d(o.start_, point_decimals) && end_.equal_2d(o.end_, point_decimals)) ||
           (start_.equal_2d(o.end_, point_decimals) && end_.equal_2d(o.start_, point_decimals));
}

double Archi_segment::length() const { return Archi_polar(end_ - start_).radius(); }

Archi_point Archi_segment::midpoint() const { return start_ + (end_ - start_) / 2.0; }

Archi_point Archi_segment::direction() const {
    const double len = length();
    // A segment without plan length has no direction.
    if (len == 0.0) return Archi_point();
    // Z is divided by the plan length too, so only the plan part has unit length: (0,0,0) to
    // (3,4,5) gives (0.6, 0.8, 1).
    return (end_ - start_) / len;
}

Archi_point Archi_segment::direction_2d() const { return (end_ - start_).unit_2d(); }

Archi_point Archi_segment::normal_vector() const { return direction() * Archi_matrix::right_normal(); }

// d is measured in plan and z follows the slope: with d = 5, (0,0,0) to (3,4,5) ends at (6,8,10).
// A negative d shortens the segment, and one without plan length stays as it is.
void Archi_segment::extend_end(double d) { end_ += direction() * d; }

// Perpendiculars through both ends cut the plane into three zones. For (0,0) to (4,0), the point
// (1,3) is on different sides of them, so its foot (1,0) is on the segment and the distance is 3.
// The point (6,3) is on the same side of both. Throws Bad_line when the ends coincide in plan.
double Archi_segment::distance(const Archi_point& p) const {
    const Archi_line_2d line(*this);
    const Archi_line_2d at_start = line.perpendicular(start_);
    const Archi_line_2d at_end = line.perpendicular(end_);
    const int side_start = at_start.side_of(p);
    if (side_start != at_end.side_of(p)) {
        const Archi_point foot = line.intersection(line.perpendicular(p));
        // The foot comes from a line crossing and has z 0, so only a plan distance makes sense
        // here.
        return p.distance_2d(foot);
    }
    // Outside the middle zone, a point on the same side of the start's perpendicular as the end
    // lies beyond the end; otherwise it lies before the start.
    if (at_start.side_of(end_) == side_start) return p.distance(end_);
    return p.distance(start_);
}

bool Archi_segment::is_parallel(const Archi_segment& o) const {
    const double a1 = polar_angle(end_ - start_);
    const double a2 = polar_angle(o.end_ - o.start_);
    const double d = round_to_decimals(std::fmod(std::fabs(a1 - a2), pi), segment_decimals);
    // The remainder may fall just short of pi instead of just above 0: directions 0 and pi -
    // 0.00001 leave 3.14158, which rounds to the same value as pi. Both cases therefore count as
    // parallel.
    return d == 0.0 || d == round_to_decimals(pi, segment_decimals);
}

// Reducing both angles modulo pi drops the sense of travel, so 0 and 3pi/2 become 0 and pi/2 and
// count as perpendicular.
bool Archi_segment::is_perpendicular(const Archi_segment& o) const {
    const double a1 = polar_angle(end_ - start_);
    const double a2 = polar_angle(o.end_ - o.start_);
    const double d = std::fabs(std::fmod(a1, pi) - std::fmod(a2, pi)) - pi / 2.0;
    return round_to_decimals(d, segment_decimals) == 0.0;
}

// Only y is compared, so a segment whose ends coincide in plan is both horizontal and vertical,
// and never oblique.
bool Archi_segment::is_horizontal() const {
    return round_to_decimals(start_.y() - end_.y(), segment_decimals) == 0.0;
}

bool Archi_segment::is_vertical() const {
    return round_to_decimals(start_.x() - end_.x(), segment_decimals) == 0.0;
}

// Parallel segments share a line when a link between them runs the same way. The link goes to the
// other's end if its start equals this end, because a link of zero length has no direction to
// compare.
bool Archi_segment::is_collinear(const Archi_segment& o) const {
    const Archi_segment joint = end_ == o.start_ ? Archi_segment(end_, o.end_) : Archi_segment(end_, o.start_);
    return is_parallel(o) && is_parallel(joint);
}

// Turns the plane about the start so that the segment runs along positive x; q.y is then the
// offset from the line and q.x the distance along it. For (0,0) to (0,4), the point (0,3) becomes
// (3,0) and is inside, while (0,5) becomes (5,0) and is past e.x = 4. Here n loosens or tightens
// the sideways offset only; the lengthwise limits use point_decimals.
bool Archi_segment::contains(const Archi_point& p, bool include_ends, int n) const {
    if (p.equal_2d(start_, point_decimals) || p.equal_2d(end_, point_decimals)) return include_ends;
    const Archi_matrix turn = Archi_matrix::rotation(-polar_angle(end_ - start_));
    const Archi_point e = (end_ - start_) * turn;
    const Archi_point q = (p - start_) * turn;
    if (round_to_decimals(q.y(), n) != 0.0) return false;
    const double x = round_to_decimals(q.x(), point_decimals);
    if (x > round_to_decimals(e.x(), point_decimals)) return false;
    return x >= 0.0;
}

// Same question answered by comparing direction and distance from the start. The tolerance is thus
// an angle, so the sideways offset it allows grows with the distance from the start.
bool Archi_segment::contains_polar(const Archi_point& p, bool include_ends) const {
    if (p == start_ || p == end_) return include_ends;
    const Archi_polar along(end_ - start_);
    const Archi_polar towards(p - start_);
    return equal_to_decimals(along.angle(), towards.angle(), segment_decimals) && along.radius() >= towards.radius();
}

bool Archi_segment::contains(const Archi_segment& o) const {
    return contains(o.start_, true, line_parallel_decimals) && contains(o.end_, true, line_parallel_decimals);
}

std::optional<Archi_point> Archi_segment::crossing(const Archi_segment& o) const {
    const std::optional<Archi_line_2d> own = Archi_line_2d::through(start_, end_);
    const std::optional<Archi_line_2d> other = Archi_line_2d::through(o.start_, o.end_);
    if (!own || !other) return std::nullopt;
    const std::optional<Archi_point> p = other->crossing(*own);
    // Each box check confines the point to one segment; it needs both, as the lines may cross
    // outside either. Collinear segments have parallel lines, so even overlapping ones have no
    // crossing.
    if (!p || !Archi_rect(start_, end_).contains(*p) || !Archi_rect(o.start_, o.end_).contains(*p)) return std::nullopt;
    return p;
}

Archi_point Archi_segment::intersection(const Archi_segment& o) const {
    // Checked first because crossing returns nothing for a degenerate segment and for a missed
    // crossing alike, while callers get different errors for the two.
    if (coincide(start_, end_) || coincide(o.start_, o.end_)) throw Bad_line();
    if (const std::optional<Archi_point> p = crossing(o)) return *p;
    throw No_intersect_err();
}

Archi_point Archi_segment::intersection(const Archi_line_2d& line) const {
    const Archi_point crossing = line.intersection(Archi_line_2d(*this));
    if (!Archi_rect(start_, end_).contains(crossing)) throw No_intersect_err();
    return crossing;
}

bool Archi_segment::crosses(const Archi_segment& o) const { return crossing(o).has_value(); }

// End points are excluded, so segments that merely touch, such as 0 to 4 and 4 to 8 on one line,
// do not overlap. Two identical segments have no end strictly inside the other, hence the separate
// same_ends_2d test.
bool Archi_segment::overlaps(const Archi_segment& o, int n) const {
    if (!is_parallel(o)) return false;
    return contains(o.start_, false, n) || contains(o.end_, false, n) || o.contains(start_, false, n) ||
           o.contains(end_, false, n) || same_ends_2d(o);
}

// out is written only when the result is true.
bool Archi_segment::common_part(const Archi_segment& o, Archi_segment& out) const {
    if (!is_parallel(o)) return false;
    // Containment goes first because the tests below exclude end points: 0 to 4 and 0 to 2 share
    // an end and would fail them.
    if (o.contains(*this)) {
        out = *this;
        return true;
    }
    if (contains(o)) {
        out = o;
        return true;
    }
    const int n = line_parallel_decimals;
    Archi_point first, last;
    // What remains is a partial overlap, with one end of each segment inside the other. For 0 to 4
    // and 2 to 6, first is 2 and last is 4. Segments that only touch return false.
    if (contains(o.start_, false, n))
        first = o.start_;
    else if (contains(o.end_, false, n))
        first = o.end_;
    else
        return false;
    if (o.contains(start_, false, n))
        last = start_;
    else if (o.contains(end_, false, n))
        last = end_;
    else
        return false;
    out = Archi_segment(first, last);
    return true;
}

bool Archi_segment::merged(const Archi_segment& o, Archi_segment& out) const {
    if (!is_parallel(o)) return false;
    const int n = line_parallel_decimals;
    // Counts ends lying on the other segment. Touching at one point already gives two, one from
    // each side: 0 to 4 and 4 to 8 both contain 4. Parallel segments with a gap, or on separate
    // lines, give 0.
    const int incidences = int(contains(o.start_, true, n)) + int(contains(o.end_, true, n)) +
                           int(o.contains(start_, true, n)) + int(o.contains(end_, true, n));
    if (incidences < 2) return false;
    // Signed distance along the common line from this start: negative for points whose
    // direction from the start has a polar angle in [pi, 2pi).
    auto key = [this](const Archi_point& p) {
        const Archi_polar towards(p - start_);
        const double d = start_.distance_2d(p);
        return towards.angle() >= pi ? -d : d;
    };
    std::array<std::pair<double, Archi_point>, 4> ends = {std::pair{key(start_), start_}, std::pair{key(end_), end_},
                                                          std::pair{key(o.start_), o.start_},
                                                          std::pair{key(o.end_), o.end_}};
    std::stable_sort(ends.begin(), ends.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    // The lowest and highest keys are the outer ends of the union. Its direction follows the keys,
    // not this segment: (4,0) to (0,0) merged with (0,0) to (-2,0) has keys 0, -4, -4 and -6, and
    // gives (-2,0) to (4,0).
    out = Archi_segment(ends.front().second, ends.back().second);
    return true;
}

}  // namespace Archi_frame
