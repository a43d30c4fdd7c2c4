// Edge geometry, straight and arc: radius, centre, length, area, box, tangents, points along
// it and crossings with lines and other edges.
#include "geometry/edge.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/exceptions.h"
#include "geometry/corner.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/plane.h"
#include "geometry/rounding.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2.0 * std::numbers::pi;

// The arc moved into a plane's frame; the sweep stays as it is.
Archi_edge to_frame(const Archi_plane& plane, const Archi_edge& arc) {
    // Distances and turning direction carry over to the frame, so the sweep tests can run on the
    // moved arc.
    return Archi_edge(plane.to_plane(arc.start_point()), plane.to_plane(arc.end_point()), arc.angle());
}

// Crossings of an arc (already in the frame) with the frame's x axis. `accept` tells,
// for a candidate in frame coordinates, whether it counts; accepted points are turned
// and moved back before they are appended.
template <typename Accept>
void arc_axis_crossings(const Archi_plane& plane, const Archi_edge& arc, Archi_point_list& points, Accept accept) {
    const Archi_point c = arc.centre();
    const double r = arc.radius(true);
    // A circle that stays clear of the axis has no crossing. Written as a negated comparison, the
    // test also turns away a NaN before the square root.
    if (!(std::fabs(c.y()) <= r)) return;
    const double h = std::sqrt(r * r - c.y() * c.y());
    // The accept test gets the offset from the centre, not the frame's x. A centre at (2, 3) with
    // radius 5 gives h = 4, so the candidates are x = 6 and then x = -2.
    for (const double x : {h, -h}) {
        const Archi_point candidate(x + c.x(), 0.0, 0.0);
        if (accept(x, candidate)) points.push_back(plane.from_plane(candidate));
        // A touching line meets the circle once.
        if (round_to_decimals(h, point_decimals) == 0.0) break;
    }
}
}  // namespace

// A chord carries no sweep, so an arc that is assigned one becomes straight.
Archi_edge& Archi_edge::operator=(const Archi_segment& chord) {
    chord_ = chord;
    sweep_ = 0.0;
    return *this;
}

// fmod keeps the sign and with it the direction of travel: -5pi/2 becomes -pi/2. A full turn
// becomes 0, so a whole circle cannot be set here.
void Archi_edge::set_angle(double angle) { sweep_ = std::fmod(angle, two_pi); }

// Rounding makes an edge with a negligible sweep straight, which keeps the divisions by sine and
// tangent in the arc formulas away from zero.
bool Archi_edge::is_arc() const { return round_to_decimals(std::fmod(sweep_, two_pi), point_decimals) != 0.0; }

// The chord is 2 r sin(sweep / 2): a chord of 2 with a sweep of pi/2 gives 1.414. The signed form
// is negative for a clockwise arc. A straight edge reports 0 rather than an infinite radius, so
// callers have to tell the two kinds apart first.
double Archi_edge::radius(bool absolute) const {
    if (is_straight()) return 0.0;
    const double a = absolute ? std::fabs(sweep_) : sweep_;
    return chord_.length() / 2.0 / std::sin(a / 2.0);
}

Archi_point Archi_edge::centre() const {
    const Archi_point m = chord_.midpoint();
    if (is_straight()) return m;
    // Near a half circle the tangent below grows without bound while the centre approaches the
    // chord's midpoint, so the midpoint is taken directly.
    if (round_to_decimals(std::fabs(sweep_), 4) == round_to_decimals(pi, 4)) return m;
    const double half = chord_.length() / 2.0;
    // The quarter arc from (1, 0) to (0, 1) has midpoint (0.5, 0.5) and half chord 0.707;
    // tan(pi/4) is 1, so the centre steps back to the origin. Beyond a half circle the tangent
    // turns negative and puts the centre on the other side of the chord.
    return m - chord_.normal_vector() * (half / std::tan(sweep_ / 2.0));
}

double Archi_edge::length() const {
    if (is_straight()) return chord_.length();
    return radius(true) * std::fabs(sweep_);
}

double Archi_edge::segment_area() const {
    if (is_straight()) return 0.0;
    const double r = radius(true);
    const double sector = r * r * std::fabs(sweep_) / 2.0;
    // At a half circle the centre lies on the chord, so there is no triangle to add or take away.
    if (round_to_decimals(std::fmod(sweep_, pi), point_decimals) == 0.0) return sector;
    const double half = chord_.length() / 2.0;
    const double h = half / std::fabs(std::tan(sweep_ / 2.0));
    // The triangle between the chord and the centre is part of the sector below a half circle and
    // missing from it above. A quarter arc of radius 1 gives 0.785 - 0.5 = 0.285. The area is
    // positive for either direction of travel.
    return sector + half * h * (std::fabs(sweep_) > pi ? 1.0 : -1.0);
}

Archi_rect Archi_edge::bounding_box() const {
    Archi_rect box(chord_.start_point(), chord_.end_point());
    if (is_arc()) {
        const Archi_point c = centre();
        const double r = radius(true);
        const Archi_point directions[] = {{1.0, 0.0, 0.0}, {-1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, -1.0, 0.0}};
        // An arc can reach past its ends only at the four axis directions from its centre. The
        // sweep test looks at direction alone, so c + d serves whatever the radius. An arc of
        // radius 1 from -45 to 45 degrees has ends at x = 0.707 and is widened to x = 1.
        for (const Archi_point& d : directions)
            if (within_sweep(c + d)) box.include_point(c + d * r);
    }
    return box;
}

// On an arc only the direction from the centre to p counts; p is not checked to lie on it. The
// normal of that radius follows clockwise travel, so a counter-clockwise arc negates it. A
// straight edge ignores p.
Archi_point Archi_edge::tangent_at(const Archi_point& p) const {
    if (is_straight()) return (chord_.end_point() - chord_.start_point()).unit_2d();
    Archi_point t = Archi_segment(centre(), p).normal_vector();
    if (is_counter_clockwise()) t = -t;
    return t.unit_2d();
}

Archi_point Archi_edge::tangent(bool at_start) const { return tangent_at(at_start ? start() : end()); }

// The normal points to the right of the direction of travel on both kinds of edge: away from the
// centre on a counter-clockwise arc, towards it on a clockwise one.
Archi_point Archi_edge::normal_at(const Archi_point& p) const {
    if (is_straight()) return chord_.normal_vector();
    Archi_point n = Archi_segment(centre(), p).direction();
    n.set_z(0.0);
    return is_clockwise() ? -n : n;
}

Archi_point Archi_edge::normal(bool at_start) const { return normal_at(at_start ? start() : end()); }

// Only the direction of p from the centre is tested, not its distance, so a caller that needs a
// point on the arc must compare the radius as well.
bool Archi_edge::within_sweep(const Archi_point& p) const {
    const Archi_point c = centre();
    const Archi_polar towards(p - c);
    const Archi_polar from_start(chord_.start_point() - c);
    const Archi_polar from_end(chord_.end_point() - c);
    // Polar angles turn clockwise: a clockwise arc runs from the start's angle up to the
    // end's, a counter-clockwise one from the end's up to the start's.
    if (sweep_ > 0.0) return towards.angle_between(from_end, from_start);
    return towards.angle_between(from_start, from_end);
}

bool Archi_edge::is_point_on(const Archi_point& p, bool include_ends, int decimals) const {
    if (is_straight()) return chord_.contains(p, include_ends, line_parallel_decimals);
    // The ends are settled before the angle test, so that include_ends alone decides about them
    // and rounding in the polar angles cannot.
    if (p == chord_.start_point() || p == chord_.end_point()) return include_ends;
    const double off = centre().distance_2d(p) - radius(true);
    return round_to_decimals(off, decimals) == 0.0 && within_sweep(p);
}

// For an arc this covers the whole area between chord and arc, not just the curve; for a straight
// edge it is the chord itself.
bool Archi_edge::encloses_point(const Archi_point& p, bool include_ends) const {
    if (p.equal_2d(chord_.start_point(), point_decimals) || p.equal_2d(chord_.end_point(), point_decimals))
        return include_ends;
    if (is_straight()) return chord_.contains(p, true, line_parallel_decimals);
    if (round_to_decimals(radius(true) - centre().distance_2d(p), point_decimals) < 0.0) return false;
    // The side of the chord on which the arc bulges.
    Archi_point bulge = chord_.normal_vector() * (is_clockwise() ? -1.0 : 1.0);
    bulge.set_z(0.0);
    const Archi_point side = (p - chord_.start_point()).projection(bulge).unit();
    // A zero projection means that p is on the line of the chord. It has already passed the circle
    // test, so it lies between the chord's ends and counts as enclosed.
    return side == bulge || side == Archi_point();
}

bool Archi_edge::is_parallel(const Archi_edge& o) const {
    const bool straight = is_straight(), other_straight = o.is_straight();
    if (straight && other_straight) return chord_.is_parallel(o.chord_);
    // Concentric arcs count as parallel whatever their radii, as offset copies of one another do.
    if (!straight && !other_straight) return centre() == o.centre();
    return false;
}

bool Archi_edge::contains_edge(const Archi_edge& f) const {
    const bool straight = is_straight(), other_straight = f.is_straight();
    if (straight && other_straight)
        return chord_.contains(f.start_point(), true, line_parallel_decimals) &&
               chord_.contains(f.end_point(), true, line_parallel_decimals);
    if (straight != other_straight) return false;
    const Archi_point c = centre();
    const double r = radius(true);
    if (c != f.centre() || !equal_to_decimals(r, f.radius(true), point_decimals)) return false;
    if (!is_point_on(f.start_point(), true, 6) || !is_point_on(f.end_point(), true, 6)) return false;
    // The middle of the part of the circle that this arc does not cover: the other edge
    // lies within this one exactly when it does not pass through it.
    const Archi_point left = Archi_corner(chord_.start_point(), c, chord_.end_point()).normal(2);
    // Having both ends on this arc is not enough. With this arc from 0 to 90 degrees, one running
    // from 90 on through 180 and 270 to 360 has both ends on it, yet passes the gap point at 225.
    const Archi_point gap = c + left * ((is_clockwise() ? -1.0 : 1.0) * r);
    return !f.is_point_on(gap, true, 6);
}

bool Archi_edge::overlaps(const Archi_edge& f) const {
    const bool straight = is_straight(), other_straight = f.is_straight();
    if (straight && other_straight) return chord_.overlaps(f.chord_, line_parallel_decimals);
    if (straight != other_straight) return false;
    // Radii computed from different chords of one circle are never exactly equal, so they
    // are compared under the same rounding as the centres.
    if (centre() != f.centre() || !equal_to_decimals(radius(true), f.radius(true), point_decimals)) return false;
    if (contains_edge(f) || f.contains_edge(*this)) return true;
    // With containment dealt with, a partial overlap must leave an end of the other arc strictly
    // inside this one. Arcs that only meet end to end therefore do not overlap.
    return is_point_on(f.start_point(), false, 6) || is_point_on(f.end_point(), false, 6);
}

bool Archi_edge::operator==(const Archi_edge& o) const {
    return round_to_decimals(sweep_ - o.sweep_, point_decimals) == 0.0 && chord_ == o.chord_;
}

// ---------------------------------------------------------------- crossings

void Archi_edge::intersections(const Archi_edge& other, Archi_point_list& points, bool extend) const {
    // The list is emptied first, so it holds this call's crossings only. With `extend` the edges
    // count as their full lines and circles, and their ends no longer limit the result.
    points.clear();
    const bool straight = is_straight(), other_straight = other.is_straight();
    if (straight && other_straight)
        intersect_straight(chord_, other.chord_, points, extend);
    else if (straight)
        intersect_straight_arc(chord_, other, points, extend);
    else if (other_straight)
        intersect_straight_arc(other.chord_, *this, points, extend);
    else
        intersect_arcs(*this, other, points, extend);
}

bool Archi_edge::intersects(const Archi_edge& other, bool extend) const {
    Archi_point_list points;
    intersections(other, points, extend);
    return !points.empty();
}

void Archi_edge::line_intersections(const Archi_line_2d& line, Archi_point_list& points, bool extend) const {
    points.clear();
    if (is_straight())
        intersect_straight_line(chord_, line, points, extend);
    else
        intersect_arc_line(*this, line, points, extend);
}

void Archi_edge::intersect_straight(const Archi_segment& s1, const Archi_segment& s2, Archi_point_list& points,
                                    bool extend) {
    // A degenerate chord, parallel lines or a crossing outside: no point.
    std::optional<Archi_point> p;
    if (!extend) {
        p = s1.crossing(s2);
    } else {
        const std::optional<Archi_line_2d> l1 = Archi_line_2d::through(s1.start_point(), s1.end_point());
        const std::optional<Archi_line_2d> l2 = Archi_line_2d::through(s2.start_point(), s2.end_point());
        if (l1 && l2) p = l1->crossing(*l2);
    }
    if (p) points.push_back(*p);
}

void Archi_edge::intersect_straight_line(const Archi_segment& s, const Archi_line_2d& line,
                                         Archi_point_list& points, bool extend) {
    // The line operations report a missing crossing by throwing. Here that is an ordinary outcome,
    // so it is caught and adds no point.
    try {
        if (extend)
            points.push_back(line.intersection(Archi_line_2d(s)));
        else
            points.push_back(line.intersection(s.start_point(), s.end_point()));
    } catch (const Geometry_err&) {
    }
}

void Archi_edge::intersect_straight_arc(const Archi_segment& s, const Archi_edge& arc, Archi_point_list& points,
                                        bool extend) {
    // A chord without length has no direction to lay the frame along.
    if (s.length() == 0.0) return;
    // The chord runs along +x from x = 0 in the frame.
    const Archi_plane plane(s.start_point(), s.normal_vector());
    const Archi_edge a = to_frame(plane, arc);
    const double cx = a.centre().x();
    // The ends are measured from the arc's centre because the accept test receives its x from
    // there. Both sides are rounded alike, so a crossing exactly at an end of the chord is not
    // lost to a rounding error.
    const double xs = round_to_decimals(plane.to_plane(s.start_point()).x() - cx, point_decimals);
    const double xe = round_to_decimals(plane.to_plane(s.end_point()).x() - cx, point_decimals);
    arc_axis_crossings(plane, a, points, [&](double x, const Archi_point& candidate) {
        if (extend) return true;
        const double xr = round_to_decimals(x, point_decimals);
        return xs <= xr && xr <= xe && a.within_sweep(candidate);
    });
}

void Archi_edge::intersect_arc_line(const Archi_edge& arc, const Archi_line_2d& line, Archi_point_list& points,
                                    bool extend) {
    // With both coefficients zero there is no line and no direction for the frame.
    if (line.a() == 0.0 && line.b() == 0.0) return;
    const Archi_point p = line.base_point();
    const double t = line.angle();
    // The frame needs two points on the line, so q is set one unit from the base point along the
    // line's angle. The line has no ends, which leaves only the arc's sweep to test.
    const Archi_point q = p + Archi_point(std::cos(t), std::sin(t), 0.0);
    const Archi_plane plane(p, q, 2);
    const Archi_edge a = to_frame(plane, arc);
    arc_axis_crossings(plane, a, points,
                       [&](double, const Archi_point& candidate) { return extend || a.within_sweep(candidate); });
}

void Archi_edge::intersect_arcs(const Archi_edge& arc_a, const Archi_edge& arc_b, Archi_point_list& points,
                                bool extend) {
    // Arcs on one chord share both its ends, and two different circles meet in no more than two
    // points, so nothing is left to compute.
    if (arc_a.chord_ == arc_b.chord_) {
        points.push_back(arc_a.start());
        points.push_back(arc_a.end());
        return;
    }
    const Archi_point ca = arc_a.centre(), cb = arc_b.centre();
    const double ra = arc_a.radius(true), rb = arc_b.radius(true);
    const double d = ca.distance_2d(cb);
    // Concentric circles either miss each other or coincide; the overlap test covers the latter.
    if (round_to_decimals(d, point_decimals) == 0.0) return;
    // No crossing: one circle lies wholly inside the other, or they are too far apart.
    if (std::fabs(ra - rb) > d || d > ra + rb) return;
    const Archi_plane plane(ca, Archi_segment(ca, cb).normal_vector());
    const Archi_edge a = to_frame(plane, arc_a);
    const Archi_edge b = to_frame(plane, arc_b);
    // The frame has the first centre at its origin and the second at (d, 0); subtracting the two
    // circle equations leaves x. Radii 3 and 4 at distance 5 give x = 1.8 and y = 2.4 or -2.4.
    const double x = (ra * ra - rb * rb + d * d) / (2.0 * d);
    // Touching circles can leave ra^2 - x^2 a rounding error below zero.
    const double y = std::sqrt(std::max(0.0, ra * ra - x * x));
    for (const double cy : {y, -y}) {
        const Archi_point candidate(x, cy, 0.0);
        if (extend || (a.within_sweep(candidate) && b.within_sweep(candidate)))
            points.push_back(plane.from_plane(candidate));
        // Touching circles meet once, on the line of the centres on either side of the first centre.
        if (round_to_decimals(std::fabs(x) - ra, point_decimals) == 0.0) break;
    }
}

// ---------------------------------------------------------------- splitting and sweeps

Archi_path Archi_edge::split_at_crossings(const Archi_edge& other) const {
    Archi_point_list crossings;
    intersections(other, crossings, false);
    auto drop_first_equal = [&crossings](const Archi_point& end) {
        // Crossings are compared in plan, so the end's height is dropped. The ends are added again
        // below with their own height; a crossing left there would make a piece of no length.
        const Archi_point flat(end.x(), end.y(), 0.0);
        const auto it = std::find(crossings.begin(), crossings.end(), flat);
        if (it != crossings.end()) crossings.erase(it);
    };
    drop_first_equal(chord_.start_point());
    drop_first_equal(chord_.end_point());
    // Crossings arrive in the order in which they were computed. The pieces below join neighbours
    // in the list, so they have to follow the direction of travel.
    std::stable_sort(crossings.begin(), crossings.end(), along_edge_less(*this));

    Archi_path result(5);
    Archi_point_list vertices;
    vertices.reserve(crossings.size() + 2);
    vertices.push_back(chord_.start_point());
    vertices.insert(vertices.end(), crossings.begin(), crossings.end());
    vertices.push_back(chord_.end_point());
    const bool arc = is_arc();
    const Archi_point c = arc ? centre() : Archi_point();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        double sweep = 0.0;
        // The sweep belongs to the edge leaving a vertex, so the last vertex keeps 0.
        if (arc && i + 1 < vertices.size()) {
            sweep = ccw_angle_at(vertices[i], c, vertices[i + 1]);
            // A full turn less gives the same piece run clockwise: a counter-clockwise angle of
            // 3pi/2 becomes -pi/2.
            if (is_clockwise()) sweep -= two_pi;
        }
        result.add_path_point(Archi_path_point(vertices[i], sweep, 0), -1, false);
    }
    return result;
}

Archi_path Archi_edge::split_at_point(const Archi_point& p) const {
    Archi_path result(5);
    // A point outside the edge or at one of its ends splits nothing: the path is then the start
    // with the whole sweep, followed by the end.
    if (encloses_point(p, true) && p != chord_.start_point() && p != chord_.end_point()) {
        // For a point on the arc the two sweeps add up to the whole: -3pi/2 split a third of the
        // way along gives -pi/2 and -pi.
        result.add_path_point(Archi_path_point(chord_.start_point(), sweep_between(chord_.start_point(), p), 0));
        result.add_path_point(Archi_path_point(p, sweep_between(p, chord_.end_point()), 0));
    } else {
        result.add_path_point(Archi_path_point(chord_.start_point(), sweep_, 0));
    }
    result.add_path_point(Archi_path_point(chord_.end_point(), 0.0, 0));
    return result;
}

double Archi_edge::sweep_between(const Archi_point& a, const Archi_point& b) const {
    if (!encloses_point(a, true) || !encloses_point(b, true)) return 0.0;
    if (is_straight()) return 0.0;
    const Archi_point c = centre();
    // The piece runs in the direction of travel: the point met first along the arc comes
    // first. (Comparing tangents would reverse pieces wider than a half circle.)
    auto along = [&](const Archi_point& p) {
        if (is_clockwise()) return cw_angle_at(chord_.start_point(), c, p);
        const double t = ccw_angle_at(chord_.start_point(), c, p);
        // The counter-clockwise angle is 2pi when the directions coincide, which would put the
        // start of the arc last; as 0 it comes first.
        return t == two_pi ? 0.0 : t;
    };
    const Archi_point& first = along(b) < along(a) ? b : a;
    // The addresses tell which of the two was taken, which works even when both points are equal.
    // Swapping the arguments leaves the result unchanged.
    const Archi_point& second = &first == &a ? b : a;
    double sweep = ccw_angle_at(first, c, second);
    if (is_clockwise()) sweep -= two_pi;
    return sweep;
}

double Archi_edge::sweep_about(const Archi_point& c, int side) const {
    const Archi_corner corner(chord_.start_point(), c, chord_.end_point());
    double sweep = corner.angle(side == 2 ? 1 : 2);
    if (is_clockwise()) sweep -= two_pi;
    return sweep;
}

void Archi_edge::set_centre(const Archi_point& c, int side) {
    if (side == 0) {
        // Side 0 keeps the present direction of travel. A straight edge has none, so it stays as
        // it is.
        if (is_straight()) return;
        side = is_clockwise() ? 1 : 2;
    }
    // Only the directions from c to the chord's ends are used, and c itself is not stored.
    // centre() gives c back only if c is equally far from both ends.
    if (side == 1)
        sweep_ = -cw_angle_at(chord_.start_point(), c, chord_.end_point());
    else
        sweep_ = ccw_angle_at(chord_.start_point(), c, chord_.end_point());
}

void Archi_edge::set_radius(double r) {
    // Zero stands for a straight edge, as it does in radius().
    if (r == 0.0) {
        sweep_ = 0.0;
        return;
    }
    double ratio = chord_.length() / 2.0 / r;
    if (std::fabs(ratio) > 1.0) {
        // A radius short of half the chord by rounding error only makes the half circle;
        // a shorter one has no arc and is refused rather than leaving a NaN sweep.
        if (round_to_decimals(std::fabs(ratio), point_decimals) != 1.0 || std::isnan(ratio))
            throw Archi_except_geo("Archi_edge::set_radius");
        ratio = ratio > 0.0 ? 1.0 : -1.0;
    }
    // The arcsine yields at most a half circle either way, so a wider arc cannot be set by its
    // radius. The sign of r chooses the direction: a chord of 2 with radius 1.414 gives pi/2, with
    // -1.414 it gives -pi/2.
    sweep_ = 2.0 * std::asin(ratio);
}

// Both changes belong together: with the chord turned and the sweep kept, the arc would bulge to
// the other side of the chord.
void Archi_edge::reverse() {
    chord_.reverse();
    sweep_ = -sweep_;
}

Archi_edge& Archi_edge::operator+=(const Archi_point& v) {
    chord_ += v;
    return *this;
}

Archi_edge& Archi_edge::operator-=(const Archi_point& v) {
    chord_ -= v;
    return *this;
}

// The sweep is left alone, so the matrix has to preserve angles and the turning direction, as a
// rotation or a move does.
Archi_edge& Archi_edge::operator*=(const Archi_matrix& m) {
    chord_ *= m;
    return *this;
}

Archi_edge Archi_edge::operator*(const Archi_matrix& m) const {
    Archi_edge e(*this);
    e *= m;
    return e;
}

Archi_edge Archi_edge::operator+(const Archi_point& v) const {
    return Archi_edge(chord_.start_point() + v, chord_.end_point() + v, 0.0);
}

Archi_edge Archi_edge::operator-(const Archi_point& v) const {
    return Archi_edge(chord_.start_point() - v, chord_.end_point() - v, 0.0);
}

// Centre and radius are derived from the chord and the sweep, so they shift with the rounding. A
// sweep that rounds to 0 makes the edge straight.
void Archi_edge::round(int n) {
    chord_.round(n);
    sweep_ = round_to_decimals(sweep_, n);
}

// ---------------------------------------------------------------- along_edge_less

along_edge_less::along_edge_less(const Archi_edge& edge)
    : centre(edge.centre()), start(edge.start()), straight(edge.is_straight()), clockwise(edge.is_clockwise()) {}

// Points rank by distance from the start, or on an arc by the angle travelled from it. On a
// counter-clockwise arc the start itself ranks last, at 2pi, so split_at_crossings removes the
// ends before it sorts.
bool along_edge_less::operator()(const Archi_point& a, const Archi_point& b) const {
    if (straight) return start.distance_2d(a) < start.distance_2d(b);
    if (clockwise) return cw_angle_at(start, centre, a) < cw_angle_at(start, centre, b);
    return ccw_angle_at(start, centre, a) < ccw_angle_at(start, centre, b);
}

}  // namespace Archi_frame
