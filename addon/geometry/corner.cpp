// Corner geometry: the tangent, normals and mitre direction at a vertex, its concavity and
// the angle between its edges.
#include "geometry/corner.h"

#include <cmath>
#include <numbers>

#include "geometry/matrix.h"

namespace Archi_frame {

namespace {
constexpr double pi = std::numbers::pi;

// The rotation matrix turns clockwise for a positive angle, so (1, 0) becomes (0, -1) here and (0,
// 1) in the function below.
Archi_point quarter_clockwise(const Archi_point& v) { return v * Archi_matrix::rotation(pi / 2.0); }
Archi_point quarter_counter_clockwise(const Archi_point& v) { return v * Archi_matrix::rotation(-pi / 2.0); }
}  // namespace

Archi_corner::Archi_corner(const Archi_point& p1, const Archi_point& p2, const Archi_point& p3)
    : entry_(p1, p2, 0.0), exit_(p2, p3, 0.0) {}

bool Archi_corner::operator==(const Archi_corner& o) const { return entry_ == o.entry_ && exit_ == o.exit_; }

Archi_point Archi_corner::tangent() const { return (entry_.tangent(false) + exit_.tangent(true)).unit_2d(); }

Archi_point Archi_corner::normal(int hand) const {
    const Archi_point t = tangent();
    return hand == 2 ? quarter_counter_clockwise(t) : quarter_clockwise(t);
}

Archi_point Archi_corner::mitre(int bend_side) const {
    const Archi_point m = (exit_.tangent(true) - entry_.tangent(false)).unit();
    return bend_side == 1 ? -m : m;
}

// The sum and the difference of two unit tangents are perpendicular, so the right-hand normal is
// either the inner mitre or its opposite. Entering along (1, 0) and leaving along (0, -1) gives
// the direction (-1, -1) for both, a right turn. A straight run has a zero difference and counts
// as not concave.
bool Archi_corner::is_concave() const { return normal(1) == mitre(0); }

// Both directions point away from the vertex, hence the minus on the entry tangent. Polar angles
// pi/4 and 7pi/4 differ by 3pi/2: mode 0 folds that to pi/2, mode 1 leaves it, and at exactly pi
// the modes agree.
double Archi_corner::angle_between_edges(int mode) const {
    const double a = Archi_polar(exit_.tangent(true)).angle();
    const double b = Archi_polar(-entry_.tangent(false)).angle();
    double d = std::fabs(b - a);
    if (mode == 0) {
        if (d > pi) d = 2.0 * pi - d;
    } else if (mode == 1) {
        if (d < pi) d = 2.0 * pi - d;
    }
    return d;
}

// The inner side has the smaller angle and lies on the right only when the corner is concave, so
// hand 1 asks for mode 0 there and for mode 1 otherwise.
int Archi_corner::angle_mode(int hand) const {
    const bool concave = is_concave();
    if (concave) return hand == 1 ? 0 : hand == 2 ? 1 : 0;
    return hand == 1 ? 1 : 0;
}

double Archi_corner::angle(int hand) const { return angle_between_edges(angle_mode(hand)); }

int Archi_corner::normal_sense(int bend_side) const {
    const bool concave = is_concave();
    if (concave) return bend_side == 0 ? 1 : bend_side == 1 ? 2 : 1;
    return bend_side == 0 ? 2 : 1;
}

Archi_point Archi_corner::entry_normal(int bend_side) const { return entry_normal_for_sense(normal_sense(bend_side)); }
Archi_point Archi_corner::exit_normal(int bend_side) const { return exit_normal_for_sense(normal_sense(bend_side)); }

Archi_point Archi_corner::entry_normal_for_sense(int sense) const {
    const Archi_point t = entry_.tangent(false);
    return sense == 2 ? quarter_counter_clockwise(t) : quarter_clockwise(t);
}

Archi_point Archi_corner::exit_normal_for_sense(int sense) const {
    const Archi_point t = exit_.tangent(true);
    return sense == 2 ? quarter_counter_clockwise(t) : quarter_clockwise(t);
}

// The 6 decimals take effect on an arc only; is_point_on tests a straight edge with its own line
// tolerance.
bool Archi_corner::vertex_on(const Archi_edge& edge, bool with_ends) const {
    return edge.is_point_on(vertex(), with_ends, 6);
}

bool Archi_corner::same_vertex(const Archi_corner& o) const { return vertex() == o.vertex(); }

Archi_point Archi_corner::tangent_side(const Archi_point& u, const Archi_edge& own, const Archi_edge& other) const {
    // A direction with a part across the other edge already decides the side. Only a zero one,
    // left when the two edges share a tangent, goes on to the centres and radii.
    if (u != Archi_point()) return u;
    const Archi_point v = vertex();
    const bool own_straight = own.is_straight();
    const bool other_straight = other.is_straight();
    if (own_straight && !other_straight) return (other.centre() - v).unit_2d();
    if (!own_straight && other_straight) return (v - own.centre()).unit_2d();
    if (!own_straight && !other_straight) {
        const Archi_point c_own = (own.centre() - v).unit_2d();
        const Archi_point c_other = (other.centre() - v).unit_2d();
        if (c_own != c_other) return c_other;
        const double r_own = own.radius(true);
        const double r_other = other.radius(true);
        if (r_other > r_own) return -c_other;
        if (r_own > r_other) return c_other;
        return Archi_point();
    }
    return Archi_point();
}

bool Archi_corner::touches_edge(const Archi_edge& e) const {
    const Archi_point v = vertex();
    if (!e.is_point_on(v, false, 6)) return false;
    // An overlapping edge has no side of its own, and two zero sides would compare equal below, so
    // overlaps are ruled out first.
    if (entry_.overlaps(e) || exit_.overlaps(e)) return false;
    const Archi_point n = quarter_clockwise(e.tangent_at(v));
    // The entry tangent is reversed so that both edges are seen leaving the vertex. For an edge
    // along x, neighbours at (-1, 1) and (1, 1) both give (0, 1) and touch; (-1, 1) and (1, -1)
    // give opposite sides and cross.
    Archi_point a = (-entry_.tangent(false)).projection(n).unit();
    a = tangent_side(a, entry_, e);
    Archi_point b = exit_.tangent(true).projection(n).unit();
    b = tangent_side(b, exit_, e);
    return a == b;
}

bool Archi_corner::edge_in_wedge(const Archi_edge& e, int mode) const {
    const Archi_point ne = entry_normal(0);
    const Archi_point nx = exit_normal(0);
    const Archi_point v = vertex();
    Archi_point t;
    if (e.start() == v)
        t = e.tangent(true);
    else if (e.end() == v)
        t = -e.tangent(false);
    else
        return false;
    const Archi_point ce = tangent_side(t.projection(ne).unit(), entry_, e);
    const Archi_point cx = tangent_side(t.projection(nx).unit(), exit_, e);
    const Archi_point zero;
    // An edge with no definite side counts as neither inside nor outside, so both modes answer
    // false.
    if (ce == zero || cx == zero) return false;
    const bool inside = ce == ne && cx == nx;
    return mode == 0 ? inside : !inside;
}

bool Archi_corner::edge_on_side(const Archi_edge& e, int hand) const { return edge_in_wedge(e, angle_mode(hand)); }

bool Archi_corner::touches_corner(const Archi_corner& b) const {
    if (!same_vertex(b)) return false;
    if (b.entry_.overlaps(entry_) || b.entry_.overlaps(exit_) || b.exit_.overlaps(entry_) || b.exit_.overlaps(exit_))
        return false;
    // Without a crossing, both edges of the other corner lie in the inner wedge or both lie out of
    // it.
    return edge_in_wedge(b.entry_, 0) == edge_in_wedge(b.exit_, 0);
}

// From (1, 0) to (0, 1) about the origin this gives pi/2 and the clockwise function 3pi/2. When
// the directions coincide the corner is not concave, so mode 1 turns the difference 0 into 2pi.
double ccw_angle_at(const Archi_point& p, const Archi_point& c, const Archi_point& q) {
    return Archi_corner(p, c, q).angle(1);
}

double cw_angle_at(const Archi_point& p, const Archi_point& c, const Archi_point& q) {
    return Archi_corner(p, c, q).angle(2);
}

}  // namespace Archi_frame
