// The operations over whole paths: measures, point tests, crossings, reshaping, new
// paths and the vertex-wedge tests that tell where two outlines cross at a shared vertex.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "geometry/path.h"
#include "geometry/rounding.h"

namespace Archi_frame {

namespace {
// Measures and tests a path as a whole, reshapes it in place and builds changed copies of it.
// Length, box and point tests walk the edges in order and combine what each edge reports. Methods
// that return a path fill a new one and leave this one as it was; append() is the joining step
// beneath operator+ and split_at_crossings(). The vertex tests build on one another: wedge_angle()
// feeds in_convex_wedge() and in_reflex_wedge(), these decide touches_at(), and
// first_shared_vertex() uses that to pass over vertices where two outlines meet without crossing.
constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2.0 * std::numbers::pi;

double polar_angle(const Archi_point& v) { return Archi_polar(v).angle(); }
// Taking plain points keeps a vertex's sweep out of the comparison: only the coordinates count,
// within the tolerance of operator==.
bool same_point(const Archi_point& a, const Archi_point& b) { return a == b; }
}  // namespace

// ---------------------------------------------------------------- measures

Archi_rect Archi_path::bounding_box() const {
    if (size() < 2) return Archi_rect();
    // Seeded with the first edge's own box, so that nothing but the edges enters the result.
    Archi_rect box = edge(0).bounding_box();
    for (int i = 1; i < edge_count(); ++i) box.include_rect(edge(i).bounding_box());
    return box;
}

double Archi_path::length() const {
    double total = 0.0;
    for (int i = 0; i < edge_count(); ++i) total += edge(i).length();
    return total;
}

int Archi_path::arc_count() const {
    int count = 0;
    for (const auto& v : vertices_)
        if (round_to_decimals(v->angle(), point_decimals) != 0.0) ++count;
    return count;
}

// Mode 1 compares the edges' own lengths; other modes compare the straight segments and return an
// edge made from the winning segment alone. Edge 0 is read before the loop, so the path needs at
// least one edge.
Archi_edge Archi_path::longest_edge(int mode) const {
    if (mode != 1) return Archi_edge(longest_segment());
    int best = 0;
    double best_length = edge(0).length();
    for (int i = 1; i < edge_count(); ++i) {
        const double len = edge(i).length();
        // Strictly greater: among equally long edges the first one wins.
        if (len > best_length) {
            best = i;
            best_length = len;
        }
    }
    return edge(best);
}

Archi_segment Archi_path::longest_segment() const {
    int best = 0;
    double best_length = segment(0).length();
    for (int i = 1; i < edge_count(); ++i) {
        const double len = segment(i).length();
        if (len > best_length) {
            best = i;
            best_length = len;
        }
    }
    return segment(best);
}

// ---------------------------------------------------------------- point tests

bool Archi_path::is_point_on(const Archi_point& p) const {
    for (int i = 0; i < edge_count(); ++i)
        if (edge(i).is_point_on(p, true, 6)) return true;
    return false;
}

bool Archi_path::is_point_on_edge(const Archi_point& p, int i) const {
    return size() >= 2 && edge(i).is_point_on(p, true, 6);
}

// True as soon as a single edge encloses the point by its own test. Nothing is counted around the
// outline, so this is not a point-in-polygon test.
bool Archi_path::encloses_point(const Archi_point& p) const {
    for (int i = 0; i < edge_count(); ++i)
        if (edge(i).encloses_point(p, true)) return true;
    return false;
}

bool Archi_path::intersects(const Archi_edge& e) const {
    for (int i = 0; i < edge_count(); ++i)
        if (edge(i).intersects(e, false)) return true;
    return false;
}

// Points come in edge order and are not compared with each other, so one that two neighbouring
// edges both report is listed twice.
void Archi_path::crossing_points(const Archi_edge& e, Archi_point_list& points) const {
    points.clear();
    Archi_point_list found;
    for (int i = 0; i < edge_count(); ++i) {
        // The list is reused without being cleared here, so this relies on intersections()
        // starting it afresh for each edge.
        edge(i).intersections(e, found, false);
        points.insert(points.end(), found.begin(), found.end());
    }
}

void Archi_path::crossing_points(const Archi_line_2d& line, Archi_point_list& points) const {
    points.clear();
    Archi_point_list found;
    for (int i = 0; i < edge_count(); ++i) {
        edge(i).line_intersections(line, found, false);
        points.insert(points.end(), found.begin(), found.end());
    }
}

// ---------------------------------------------------------------- reshaping

void Archi_path::reverse() {
    const std::size_t n = vertices_.size();
    if (n == 0) return;
    std::reverse(vertices_.begin(), vertices_.end());
    // Each sweep moves one place towards the start (the new first vertex's goes to the
    // last), then all are negated: the same edges travelled backwards.
    const double first = vertices_[0]->angle();
    // With A, B, C holding sweeps a, b, c, the reversed list C, B, A gets -b, -a, -c: C to B is
    // the old edge B to C backwards. The first sweep is saved beforehand because the first pass
    // overwrites it.
    for (std::size_t i = 0; i + 1 < n; ++i) vertices_[i]->set_angle(-vertices_[i + 1]->angle());
    vertices_[n - 1]->set_angle(-first);
}

void Archi_path::round(int n) {
    // The vertices are changed directly, not through insert or remove, so the index has to be
    // dropped here.
    drop_index();
    for (auto& v : vertices_) v->round(n);
}

void Archi_path::flatten() {
    drop_index();
    for (auto& v : vertices_) v->set_z(0.0);
}

// Old vertex k becomes the first: A, B, C, D with k = 1 gives B, C, D, A. An empty path leaves
// early, as there is no position to wrap k to.
void Archi_path::rotate_vertices(int k) {
    if (vertices_.empty()) return;
    std::rotate(vertices_.begin(), vertices_.begin() + wrap_index(k), vertices_.end());
}

void Archi_path::append(const Archi_path& other) {
    // Appending a path to itself would grow the very vector the loop below walks, which can
    // invalidate its iterators; a copy is walked instead.
    if (&other == this) {
        const Archi_path copy(other);
        append(copy);
        return;
    }
    // A shared joint is kept once: A, B plus B, C gives A, B, C. This path's copy is the one
    // removed, since the other's first vertex carries the sweep of the edge that leaves the joint.
    if (has_points() && other.has_points() &&
        same_point(*vertices_.back(), *other.vertices_.front()))
        remove(size() - 1, 1);
    vertices_.reserve(vertices_.size() + other.vertices_.size());
    for (const auto& v : other.vertices_) insert_copy(*v, -1);
}

// ---------------------------------------------------------------- new paths

Archi_path Archi_path::sub_path(int a, int b) const {
    const int n = size();
    if (a < 0 || a >= n || b < 0 || b >= n) return Archi_path(5);
    // With 5 vertices, a = 3 and b = 1, b becomes 6 and the loop takes 3, 4, 0, 1.
    if (b < a) b += n;
    Archi_path result(b - a + 1);
    for (int i = a; i <= b; ++i) result.insert_copy(*vertices_[static_cast<std::size_t>(i % n)], -1);
    return result;
}

Archi_path Archi_path::tail(int a) const {
    const int n = size();
    if (a < 0 || a >= n) return Archi_path(5);
    Archi_path result(n - a);
    for (int i = a; i < n; ++i) result.insert_copy(*vertices_[static_cast<std::size_t>(i)], -1);
    return result;
}

Archi_path Archi_path::operator+(const Archi_path& other) const {
    Archi_path result(*this);
    result.append(other);
    return result;
}

// Moves the pivot to the origin, turns, and moves back. The angle is negated because the matrices
// turn the other way: about (1, 1) by a quarter turn, (2, 1) goes to (1, 2).
Archi_path Archi_path::rotated(const Archi_point& pivot, double angle) const {
    Archi_path result(*this);
    result -= pivot;
    result *= Archi_matrix::rotation(-angle);
    result += pivot;
    return result;
}

// Each edge of the other path cuts the result of the cuts before it, so pieces already made can be
// split again. Working on a copy leaves this path unchanged.
Archi_path Archi_path::split_at_crossings(const Archi_path& other) const {
    Archi_path current(*this);
    const Archi_path& cutter = other;
    for (int e = 0; e < cutter.edge_count(); ++e) {
        // A path without edges has nothing to split.
        if (current.edge_count() == 0) break;
        const Archi_edge cut = cutter.edge(e);
        Archi_path pieces(current.size() + 4);
        // Consecutive edges share an end point, which append() merges, so the pieces form one
        // unbroken chain.
        for (int j = 0; j < current.edge_count(); ++j) pieces.append(current.edge(j).split_at_crossings(cut));
        // On a closed path the last edge ends at the first vertex, which would then appear twice.
        // A square A, B, C, D cut at P on AB and Q on CD yields A, P, B, C, Q, D, A; dropping the
        // last A leaves six vertices.
        if (closed_ && pieces.has_points()) pieces.remove(pieces.size() - 1, 1);
        pieces.set_closed(closed_);
        current = std::move(pieces);
    }
    return current;
}

// ---------------------------------------------------------------- vertex wedges

double Archi_path::wedge_angle(const Archi_point& p, int i) const {
    if (size() < 3) return 0.0;
    const int w = wrap_index(i);
    if (!closed_ && (w == 0 || w == size() - 1)) return pi;
    // hi: the direction in which the path leaves the vertex; lo: back along the edge that arrives.
    double hi = polar_angle(edge(w).tangent(true));
    double lo = polar_angle(-edge(w - 1).tangent(false));
    // Ordering the directions makes the result independent of the way the path runs. With
    // directions pi/2 and pi, a point at 3pi/4 gets pi/2 and one at 7pi/4 gets 3pi/2.
    if (lo > hi) std::swap(lo, hi);
    const double a = polar_angle(p - vertex(w));
    if (a == hi || a == lo) return 0.0;
    if (lo < a && a < hi) return hi - lo;
    return two_pi - (hi - lo);
}

bool Archi_path::right_of_edge(const Archi_point& p, int i) const {
    if (size() < 2) return false;
    const Archi_point n = segment(i).normal_vector();
    // The projection points along n or against it, and its unit vector equals n only on the side n
    // points to. A point on the line projects to nothing, unit() returns the zero vector, and the
    // answer is false.
    const Archi_point side = (p - vertex(i)).projection(n).unit();
    return side == n;
}

bool Archi_path::in_convex_wedge(const Archi_point& p, int i) const {
    const double w = wedge_angle(p, i);
    if (w < pi) return w != 0.0;
    // At a straight vertex both wedges measure pi, so the side of the edge decides;
    // in_reflex_wedge() takes the opposite answer, and p falls into exactly one of them.
    if (w == pi) return right_of_edge(p, i);
    return false;
}

bool Archi_path::in_reflex_wedge(const Archi_point& p, int i) const {
    const double w = wedge_angle(p, i);
    if (w > pi) return true;
    if (w == pi) return !right_of_edge(p, i);
    return false;
}

// The other path touches without crossing when both its neighbours of the shared vertex lie in the
// same wedge here. A neighbour exactly along an edge lies in neither wedge, so it gives false, as
// do the ends of open paths.
bool Archi_path::touches_at(const Archi_path& other, int j, int i) const {
    if (size() < 3 || other.size() < 3) return false;
    const int wi = wrap_index(i);
    const int wj = other.wrap_index(j);
    if (!closed_ && (wi == 0 || wi == size() - 1)) return false;
    if (!other.closed_ && (wj == 0 || wj == other.size() - 1)) return false;
    const Archi_point& before = other.vertex(wj - 1);
    const Archi_point& after = other.vertex(wj + 1);
    if (in_convex_wedge(before, wi) && in_convex_wedge(after, wi)) return true;
    return in_reflex_wedge(before, wi) && in_reflex_wedge(after, wi);
}

// Returns a position in this path, or -1. The offset only sets where the search starts: with 5
// vertices and offset 3 the order is 3, 4, 0, 1, 2. Vertices for which make_key() fails are passed
// over on both sides.
int Archi_path::first_shared_vertex(const Archi_path& other, int offset, bool skip_touching) const {
    // Every vertex of the other path that equals a vertex here leads to the same answer
    // (its index_of is the same), so a set of the other's rounded points replaces the
    // inner scan.
    std::unordered_set<point_key, point_key_hash> others;
    others.reserve(other.vertices_.size());
    point_key key;
    for (const auto& v : other.vertices_)
        if (make_key(*v, key)) others.insert(key);
    for (int i = 0; i < size(); ++i) {
        const int m = wrap_index(i + offset);
        const Archi_path_point& v = *vertices_[static_cast<std::size_t>(m)];
        if (!make_key(v, key) || others.find(key) == others.end()) continue;
        if (!skip_touching) return m;
        const int k = other.index_of(v);
        // The wedges are those of the other path at k; this path's neighbours of m are tested
        // against them.
        if (!other.touches_at(*this, m, k)) return m;
    }
    return -1;
}

// Turns the arriving edge onto +x and reads the side of the next vertex from its y. From (0, 0)
// through (1, 0), going on to (1, 1) gives 1 and to (1, -1) gives 2. Rounding makes a nearly
// straight vertex 0, and the first and last index give 0 even on a closed path.
int Archi_path::turn_at(int i) const {
    if (i == 0 || i == size() - 1) return 0;
    const Archi_point before = vertex(i - 1);
    const double a = polar_angle(vertex(i) - before);
    const Archi_point w = (vertex(i + 1) - before) * Archi_matrix::rotation(-a);
    const double y = round_to_decimals(w.y(), line_decimals);
    if (y < 0.0) return 2;
    if (y > 0.0) return 1;
    return 0;
}

}  // namespace Archi_frame
