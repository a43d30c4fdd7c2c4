// The pairwise union of polygons by inserting mutual crossings and walking the combined
// boundary.
#include "geometry/polygon_merge.h"

#include <algorithm>

namespace Archi_frame {

namespace {
// Stretches handed on by a walk start walks of their own; a sound pair of outlines needs
// only a few levels, so deeper ones are not followed.
constexpr int max_walk_depth = 32;
}  // namespace

// Orders points by their distance from origin_. For points lying on one edge, with origin_ at the
// edge's start, that is the order in which the edge passes them.
bool poly_merge_sort::operator()(Archi_point a, Archi_point b) const {
    return Archi_polar(a - origin_).radius() < Archi_polar(b - origin_).radius();
}

// Succeeds only if everything fuses into a single polygon. One that unites with no later entry
// stays in the list, so the final size check fails and result is left unwritten. An empty list
// fails too, while a single polygon comes back as it is.
bool Archi_poly_merge::merge(std::vector<Archi_polygon> polygons, Archi_polygon& result) {
    std::size_t i = 0;
    while (i < polygons.size() && polygons.size() >= 2) {
        bool merged = false;
        for (std::size_t j = i + 1; j < polygons.size(); ++j) {
            Archi_polygon united;
            if (merge_pair(polygons[i], polygons[j], united)) {
                // Erasing entry i moves entry j down by one, hence the write to j - 1. With i = 0
                // and j = 2, the union lands in slot 1. Index i stays put because it now names a
                // polygon not yet tried.
                polygons.erase(polygons.begin() + static_cast<std::ptrdiff_t>(i));
                polygons[j - 1] = std::move(united);
                merged = true;
                break;
            }
        }
        if (!merged) ++i;
    }
    if (polygons.size() != 1) return false;
    result = polygons.front();
    return true;
}

bool Archi_poly_merge::merge_pair(Archi_polygon a, Archi_polygon b, Archi_polygon& result) {
    if (!a.is_valid() || !b.is_valid()) return false;
    if (a.contains_polygon(b)) {
        result = a;
        return true;
    }
    if (b.contains_polygon(a)) {
        result = b;
        return true;
    }
    // Both outlines must run the same way round: the walk switches between them at shared
    // vertices, and trace_shared() expects a common border to be run in opposite directions.
    a.set_orientation(1);
    b.set_orientation(1);
    insert_crossings(a, b);
    insert_crossings(b, a);
    if (a.outline_path().first_shared_vertex(b.outline_path(), 0, true) == -1) return false;
    if (!trace(a, b)) return false;
    return finish(result);
}

// Rebuilds p edge by edge with its crossings with the other outline as extra vertices. The walk
// changes outlines only at vertices found in both, so both polygons need this step before trace().
void Archi_poly_merge::insert_crossings(Archi_polygon& p, const Archi_polygon& other) {
    Archi_polygon rebuilt(false, p.outline_path().size() * 2 + 5);
    const Archi_path& outline = p.outline_path();
    Archi_point_list buffer;
    for (int k = 0, n = p.vertex_count(); k < n; ++k) {
        Archi_point_list crossings;
        other.crossings(p.segment(k), false, crossings);
        std::stable_sort(crossings.begin(), crossings.end(), poly_merge_sort(outline.vertex(k)));
        buffer.clear();
        buffer.push_back(outline.vertex(k));
        buffer.insert(buffer.end(), crossings.begin(), crossings.end());
        buffer.push_back(outline.vertex(k + 1));
        // Rounding gives a crossing computed from either polygon the same coordinates, which the
        // later vertex lookups depend on.
        for (Archi_point& q : buffer) q.round(5);
        rebuilt.add_vertices(buffer, -1, false);
    }
    rebuilt.remove_short_edges(6);
    p = rebuilt;
}

bool Archi_poly_merge::trace(Archi_polygon a, Archi_polygon b) {
    holes_.clear();
    if (find_start(a, b)) {
        walk(a.outline_path(), b.outline_path(), false);
        return true;
    }
    if (find_start(b, a)) {
        walk(b.outline_path(), a.outline_path(), false);
        return true;
    }
    return false;
}

// Looks for a vertex of p that is neither on the other outline's vertices nor inside it, so it
// must belong to the outer boundary of the union. Rotating p makes it index 0, where follow()
// begins.
bool Archi_poly_merge::find_start(Archi_polygon& p, Archi_polygon other) {
    const Archi_path& outline = p.outline_path();
    for (int i = 0, n = outline.size(); i < n; ++i) {
        const Archi_path_point& v = outline.vertex(i);
        if (other.outline_path().index_of(v) == -1 && !other.contains_point(v)) {
            p.rotate_vertices(i);
            return true;
        }
    }
    return false;
}

// Builds the boundary by alternating: primary up to a shared vertex c, then the other outline to
// its next shared vertex, then primary again from there. Take counterclockwise squares (0,0)-(2,2)
// and (1,1)-(3,3), each starting at its lower left corner. The walk leaves primary at (2,1), index
// 2, follows the other to (1,2) and resumes at index 4. The returned index is where the caller
// picks up the rest of primary.
int Archi_poly_merge::follow(const Archi_path& primary, const Archi_path& other, Archi_path& trace, bool& closed) {
    closed = false;
    int s = 0;
    // Each step moves on along the primary outline; a walk that would go round more often
    // than the outlines have vertices is ended.
    for (int guard = primary.size() + other.size() + 2; guard > 0; --guard) {
        const int c = primary.first_shared_vertex(other, s + 1, true);
        if (c == -1 || c <= s) return s;
        const int q1 = other.index_of(primary.vertex(c));
        trace.append(primary.sub_path(s, c));
        const int q2 = q1 < 0 ? -1 : other.first_shared_vertex(primary, q1 + 1, true);
        if (q2 < 0 || q2 == q1) {
            s = c;
            continue;
        }
        const int r = primary.index_of(other.vertex(q2));
        if (r < 0) return c;
        // The part of primary skipped by the detour is not on this boundary, but may enclose a gap
        // between the polygons.
        trace_shared(primary.sub_path(c, r - 1), other);
        trace.append(other.sub_path(q1, q2));
        // Being back at index 0 closes the loop. This matters for hole walks, which start on a
        // shared vertex; the outer walk starts on an unshared one.
        if (r == 0) {
            closed = true;
            return c;
        }
        s = r;
    }
    return s;
}

// Runs for the outer boundary and, through follow() and trace_shared(), again for each hole
// candidate. Only the outer call sets working_; nested ones add to holes_, and only when the loop
// closed with more than two points.
void Archi_poly_merge::walk(const Archi_path& primary, const Archi_path& other, bool collect_hole) {
    if (depth_ >= max_walk_depth || !primary.has_points()) return;
    ++depth_;
    Archi_path trace(primary.size() + other.size());
    bool closed = false;
    const int end = follow(primary, other, trace, closed);
    --depth_;
    if (collect_hole) {
        if (trace.size() > 2 && closed) holes_.emplace_back(trace, true);
        return;
    }
    working_ = Archi_polygon(trace + primary.tail(end));
}

void Archi_poly_merge::trace_shared(Archi_path stretch, const Archi_path& other) {
    if (!stretch.has_points() || !other.has_points()) return;
    int k = other.index_of(stretch.vertex(0));
    if (k == -1) return;
    // The run that the stretch shares with the other outline in the opposite direction.
    while (stretch.size() >= 2 && other.size() >= 2 && stretch.vertex(0) == other.vertex(k) &&
           stretch.vertex(1) == other.vertex(k - 1)) {
        stretch.remove(0, 1);
        --k;
    }
    if (stretch.size() > 2) walk(stretch, other, true);
}

bool Archi_poly_merge::finish(Archi_polygon& result) {
    result = working_;
    result.remove_short_edges(6);
    // Inserted crossings can end up in the middle of a straight edge, as where two equal squares
    // stand side by side, and are no longer needed as corners.
    result.remove_collinear_vertices();
    for (Archi_polygon& h : holes_) {
        h.remove_collinear_vertices();
        result.add_hole(h);
    }
    return result.outline_path().size() >= 3;
}

}  // namespace Archi_frame
