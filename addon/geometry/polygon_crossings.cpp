// Polygons meeting other geometry: crossing points, self-crossing, shared and parallel
// chords, edges inside, splitting at crossings, and overlap.
#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "geometry/corner.h"
#include "geometry/poly_collection.h"
#include "geometry/polygon.h"
#include "geometry/polygon_internal.h"

namespace Archi_frame {

namespace {

detail::plan_box box_of(const Archi_edge& e) { return detail::plan_box::of(e.bounding_box()); }

// Appends the points of `found` that the list does not hold yet.
void append_new(const Archi_point_list& found, Archi_point_list& points, detail::point_set& held) {
    // The set decides what is new and points keeps first-seen order, so repeats within found are
    // dropped as well as points the list already held.
    for (const Archi_point& p : found)
        if (held.insert(p)) points.push_back(p);
}

// Seeding the set from the caller's list is what lets the crossings overloads append to a list
// that is already partly filled without repeating its points.
detail::point_set set_of(const Archi_point_list& points) {
    detail::point_set held;
    held.reserve(points.size() * 2);
    for (const Archi_point& p : points) held.insert(p);
    return held;
}

// Key of a chord for Archi_segment::operator==: both ends rounded at 6 decimals, in order.
struct chord_key {
    // Equality here is exact, which is workable only because make_chord_key has already rounded
    // the coordinates and put the two ends in a fixed order. A key filled in any other way would
    // miss matches.
    double a[3], b[3];
    bool operator==(const chord_key& o) const {
        return std::equal(a, a + 3, o.a) && std::equal(b, b + 3, o.b);
    }
};
struct chord_key_hash {
    std::size_t operator()(const chord_key& k) const {
        std::size_t h = 0;
        for (double d : k.a) h = h * 1000003u ^ std::hash<double>()(d);
        for (double d : k.b) h = h * 1000003u ^ std::hash<double>()(d);
        return h;
    }
};
// Gives a chord and its reverse the same key: (2,1,0) to (0,5,0) and (0,5,0) to (2,1,0) both end
// up as a = (0,5,0), b = (2,1,0). Returns false when a coordinate is NaN, since such a key would
// not even equal itself; callers then leave the chord out.
bool make_chord_key(const Archi_segment& s, chord_key& k) {
    double p[3] = {s.start_point().x(), s.start_point().y(), s.start_point().z()};
    double q[3] = {s.end_point().x(), s.end_point().y(), s.end_point().z()};
    for (int i = 0; i < 3; ++i) {
        // Adding 0.0 turns a negative zero, which rounding a tiny negative number can leave, into
        // plain zero.
        p[i] = round_to_decimals(p[i], point_decimals) + 0.0;
        q[i] = round_to_decimals(q[i], point_decimals) + 0.0;
        if (std::isnan(p[i]) || std::isnan(q[i])) return false;
    }
    if (std::lexicographical_compare(q, q + 3, p, p + 3)) std::swap(p, q);
    std::copy(p, p + 3, k.a);
    std::copy(q, q + 3, k.b);
    return true;
}

}  // namespace

// --------------------------------------------------------------------------------------------
// Crossings

void Archi_polygon::crossings(const Archi_segment& s, bool with_holes, Archi_point_list& points) const {
    crossings(Archi_edge(s), with_holes, points);
}

void Archi_polygon::crossings(const Archi_edge& e, bool with_holes, Archi_point_list& points) const {
    detail::point_set held = set_of(points);
    const detail::plan_box eb = box_of(e);
    Archi_point_list found;
    for (int i = 0, n = outline_.edge_count(); i < n; ++i) {
        const Archi_edge own = outline_.edge(i);
        if (!box_of(own).meets(eb, detail::prefilter_margin)) continue;  // no crossing can lie outside both boxes
        own.intersections(e, found, false);
        append_new(found, points, held);
    }
    if (with_holes)
        for (const auto& h : holes_) {
            // The hole's call seeds its own set from the list it receives. A fresh list keeps that
            // set small, and passing the result through append_new keeps held in step with points
            // for the next hole.
            Archi_point_list more;
            h->crossings(e, true, more);
            append_new(more, points, held);
        }
}

void Archi_polygon::crossings(const Archi_line_2d& line, bool with_holes, Archi_point_list& points) const {
    detail::point_set held = set_of(points);
    Archi_point_list found;
    for (int i = 0, n = outline_.edge_count(); i < n; ++i) {
        outline_.edge(i).line_intersections(line, found, false);
        append_new(found, points, held);
    }
    if (with_holes)
        for (const auto& h : holes_) {
            Archi_point_list more;
            h->crossings(line, true, more);
            append_new(more, points, held);
        }
}

// --------------------------------------------------------------------------------------------
// Self-crossing

bool Archi_polygon::is_simple(bool deep) const {
    // The shallow answer comes from is_valid alone; the pairwise tests below run only when deep is
    // set.
    if (!deep) return is_valid();
    const int n = outline_.edge_count();
    std::vector<Archi_edge> edges;
    std::vector<detail::plan_box> boxes;
    edges.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        edges.push_back(outline_.edge(i));
        boxes.push_back(box_of(edges.back()));
    }
    // Every pair of edges i < j whose boxes meet (pairs that do not cannot cross), found by
    // sweeping the boxes in order of their left side.
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[a].x0 < boxes[b].x0; });
    std::vector<int> active;
    Archi_point_list found;
    for (int idx : order) {
        const detail::plan_box& bx = boxes[static_cast<std::size_t>(idx)];
        // Boxes arrive with growing x0, so one whose right side already lies more than the margin
        // behind bx.x0 cannot meet a later box either and can be dropped for good.
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](int a) { return boxes[a].x1 + detail::prefilter_margin < bx.x0; }),
                     active.end());
        for (int other : active) {
            if (!boxes[other].meets(bx, detail::prefilter_margin)) continue;
            // The sweep yields pairs in box order, but the end test below depends on outline
            // order, so the lower index has to become i.
            const int i = std::min(idx, other), j = std::max(idx, other);
            if (i == n - 1) continue;  // the last edge has no later partner
            const Archi_edge& ei = edges[static_cast<std::size_t>(i)];
            ei.intersections(edges[static_cast<std::size_t>(j)], found, false);
            // Neighbouring edges share a vertex: edges 0 and 1 meet at the end of edge 0, while
            // the closing edge meets edge 0 at its start. Both are ends of ei, so points there are
            // accepted and a point elsewhere on ei counts as a self-crossing.
            for (const Archi_point& c : found)
                if (c != ei.start_point() && c != ei.end_point()) return false;
        }
        active.push_back(idx);
    }
    // The outline against the holes.
    for (const Archi_edge& e : edges) {
        for (const auto& h : holes_) {
            if (!detail::plan_box::of(h->bounding_box()).meets(box_of(e), detail::prefilter_margin)) continue;
            Archi_point_list points;
            h->crossings(e, true, points);
            // No end points are excused here, so a hole that merely touches the outline also makes
            // the polygon not simple.
            if (!points.empty()) return false;
        }
    }
    // Holes against each other.
    for (std::size_t a = 0; a < holes_.size(); ++a)
        for (std::size_t b = a + 1; b < holes_.size(); ++b) {
            const auto ba = detail::plan_box::of(holes_[a]->bounding_box());
            if (!ba.meets(detail::plan_box::of(holes_[b]->bounding_box()), detail::prefilter_margin)) continue;
            Archi_poly_collection common;
            if (holes_[a]->intersect(*holes_[b], common)) return false;
        }
    return true;
}

// --------------------------------------------------------------------------------------------
// Chords

void Archi_polygon::shared_segments(const Archi_polygon& other, std::vector<Archi_segment>& segments) const {
    // Counting the other outline's chords first replaces a comparison of every pair by one pass
    // over each outline.
    std::unordered_map<chord_key, int, chord_key_hash> theirs;
    for (int j = 0, m = other.outline_.edge_count(); j < m; ++j) {
        chord_key k;
        if (make_chord_key(other.outline_.segment(j), k)) ++theirs[k];
    }
    for (int i = 0, n = outline_.edge_count(); i < n; ++i) {
        const Archi_segment s = outline_.segment(i);
        chord_key k;
        if (!make_chord_key(s, k)) continue;
        auto it = theirs.find(k);
        if (it == theirs.end()) continue;
        // One copy is added per matching chord of the other outline, as a pairwise comparison
        // would give: a chord found there twice is appended twice. The copies keep this polygon's
        // direction.
        for (int c = 0; c < it->second; ++c) segments.push_back(s);
    }
}

void Archi_polygon::parallel_segments(const Archi_point& direction, std::vector<Archi_segment>& segments,
                                      bool with_holes) const {
    const Archi_segment ref(Archi_point(), direction);
    for (int i = 0, n = outline_.edge_count(); i < n; ++i) {
        const Archi_segment s = outline_.segment(i);
        if (s.is_parallel(ref)) segments.push_back(s);
    }
    if (with_holes)
        for (const auto& h : holes_) h->parallel_segments(direction, segments, true);
}

// --------------------------------------------------------------------------------------------
// An edge inside

bool Archi_polygon::contains_edge(const Archi_edge& e) const {
    // With the start inside, the edge can leave only through the outline, so the rest of the
    // method judges each contact point.
    if (!contains_point(e.start_point())) return false;
    Archi_point_list found;
    const detail::plan_box eb = box_of(e);
    for (int i = 0, n = outline_.edge_count(); i < n; ++i) {
        const Archi_edge own = outline_.edge(i);
        if (!box_of(own).meets(eb, detail::prefilter_margin)) continue;
        own.intersections(e, found, false);
        for (const Archi_point& c : found) {
            const bool at_start = c == own.start_point();
            const bool at_end = c == own.end_point();
            const Archi_point t = e.tangent_at(c);
            if (!at_start && !at_end) {
                if (c != e.start_point()) {
                    const Archi_point d = own.tangent_at(c);
                    if (t != d && t != -d) return false;  // crosses the outline
                } else {
                    // The projection keeps only the part of t along the inward normal, and its
                    // unit equals n_in only when that part points inward. With n_in = (0,1), t =
                    // (0.6,0.8) gives (0,0.8), unit (0,1), and passes; t = (0.6,-0.8) gives (0,-1)
                    // and fails.
                    const Archi_point n_in = edge_normal(i, 1, c);
                    if (t.projection(n_in).unit() != n_in) return false;  // starts on it heading out or along
                }
            } else if (at_start) {
                // At i = 0 this passes index -1, so it relies on edge_normal taking that as the
                // closing edge.
                const Archi_point na = edge_normal(i - 1, 1, c);
                const Archi_point nb = edge_normal(i, 1, c);
                const bool ca = t.projection(na).unit() == na;
                const bool cb = t.projection(nb).unit() == nb;
                // At a convex corner the interior is where both inward sides overlap, so the
                // tangent must head inward from both edges. At a reflex corner either side is
                // enough: with normals (1,0) and (0,1), t = (1,-0.2) fails the second test yet
                // still runs inside. The point q, shifted along both normals, tells the two cases
                // apart.
                const Archi_point q = c + na + nb;
                if (!outline_.in_reflex_wedge(q, i)) {
                    if (!(ca && cb)) return false;
                } else if (!ca && !cb) {
                    return false;
                }
            }
            // A crossing at the end of edge i is vertex i + 1: edge i + 1 judges it as its start.
        }
    }
    return true;
}

// --------------------------------------------------------------------------------------------
// Splitting and overlap

Archi_polygon Archi_polygon::split_at_crossings(const Archi_polygon& other) const {
    Archi_polygon w(*this);
    const int m = other.outline_.edge_count();
    for (int k = 0; k < m; ++k) {
        const Archi_edge cut = other.outline_.edge(k);
        const detail::plan_box cb = box_of(cut);
        // This refers to the outline being replaced, so the new path is built in t and set only
        // after the inner loop. The next cut then works on pieces made by earlier cuts.
        const Archi_path& current = w.outline_;
        Archi_path t(current.size() + 4);
        for (int j = 0, n = current.edge_count(); j < n; ++j) {
            const Archi_edge e = current.edge(j);
            // Only straight edges may take the shortcut, because the piece is written with zeros
            // beside its points and would lose the shape of a curved edge.
            if (e.is_straight() && !box_of(e).meets(cb, detail::prefilter_margin)) {
                // What the split gives for a straight edge that nothing crosses.
                Archi_path piece(2);
                piece.add_path_point(Archi_path_point(e.start_point(), 0.0, 0));
                piece.add_path_point(Archi_path_point(e.end_point(), 0.0, 0));
                t.append(piece);
            } else {
                t.append(e.split_at_crossings(cut));
            }
        }
        // The last piece ends on the first vertex again. For an uncut triangle A, B, C the path
        // ends in a second A, which is removed because the outline closes by itself.
        if (t.size() > 0) t.remove(t.size() - 1, 1);
        w.set_outline(t);
    }
    return w;
}

bool Archi_polygon::is_entered_by(const Archi_polygon& other) const {
    // Splitting turns each crossing into a vertex, so testing vertices is enough. Two bars laid as
    // a plus sign have no original corner inside each other, but the split adds vertices on the
    // edges where they cross.
    const Archi_polygon s = other.split_at_crossings(*this);
    const Archi_path& so = s.outline_;
    const int n = outline_.size();
    if (outline_.edge_count() == 0) return false;  // contains no point
    const detail::polygon_point_test inside(*this);
    for (int k = 0, m = so.size(); k < m; ++k) {
        const Archi_point& v = so.vertex(k);
        // Points on the boundary must count as contained, or the edge and vertex cases below would
        // not be reached.
        if (!inside.contains(v)) continue;
        int edge_hit = -1, vertex_hit = -1;
        for (int j = 0; j < n; ++j) {
            if (outline_.edge(j).is_point_on(v, false, point_decimals)) {
                edge_hit = j;
                break;
            }
            if (static_cast<const Archi_point&>(outline_.vertex(j)) == v) {  // as points: the sweep is not compared
                vertex_hit = j;
                break;
            }
        }
        if (edge_hit < 0 && vertex_hit < 0) return true;  // strictly inside
        const Archi_corner c = so.get_corner(k);
        if (edge_hit >= 0) {
            const Archi_edge e = outline_.edge(edge_hit);
            if (!c.touches_edge(e)) return true;  // crosses the edge or runs along it
            const Archi_point n_in = edge_normal(edge_hit, 1, v);
            // The corner stays on one side of the edge, so what matters is where the other's
            // interior lies. Side 1 is the interior for orientation 1, otherwise the vector is
            // reversed. With n_in = (0,1), a result of (0,0.5) means both interiors share a side;
            // (0,-0.5) means they only touch here.
            Archi_point towards = c.normal(1).projection(n_in);
            if (s.cached_orientation() != 1) towards = -towards;
            if (towards.unit() == n_in) return true;  // the other's interior turns into this one
        } else {
            const Archi_corner own = outline_.get_corner(vertex_hit);
            if (!c.touches_corner(own)) return true;
            // Side 1 of this corner is the interior when the orientation is 1, so r true means
            // entry; for another orientation r false does. The inequality covers both cases.
            const bool r = own.edge_on_side(so.edge(k), 1);
            if (r != (cached_orientation() != 1)) return true;
        }
    }
    return false;
}

bool Archi_polygon::overlaps(const Archi_polygon& other) const {
    Archi_polygon a(*this), b(other);
    a.flatten();
    b.flatten();
    // Each call looks only at the argument's vertices, so both directions are needed: when b
    // encloses a, no vertex of b lies in a, and only the second call finds the overlap.
    return a.is_entered_by(b) || b.is_entered_by(a);
}

}  // namespace Archi_frame
