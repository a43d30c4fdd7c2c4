// The kernel's own union of polygons, without the host library: the mutual crossing points
// are inserted into both outlines and the combined boundary is walked; loops that the walk
// closes on the way become holes. A list is merged pair by pair until one outline remains.
// Merged outlines are straight-edged (arcs become chords) with vertices at 5 decimals.
#pragma once
#include <vector>

#include "geometry/path.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace Archi_frame {

// Orders points by their plan distance from an origin (nearer first).
class poly_merge_sort {
public:
    explicit poly_merge_sort(Archi_point origin) : origin_(origin) {}
    virtual ~poly_merge_sort() = default;
    bool operator()(Archi_point a, Archi_point b) const;

private:
    Archi_point origin_;
};

class Archi_poly_merge {
public:
    Archi_poly_merge() = default;
    virtual ~Archi_poly_merge() = default;

    // Merges the whole list; true when exactly one polygon is left, which goes to result.
    bool merge(std::vector<Archi_polygon> polygons, Archi_polygon& result);
    // True with the union of the two in result.
    bool merge_pair(Archi_polygon a, Archi_polygon b, Archi_polygon& result);
    // Rebuilds p's outline with every crossing with the other's outline as a vertex.
    void insert_crossings(Archi_polygon& p, const Archi_polygon& other);
    bool trace(Archi_polygon a, Archi_polygon b);
    // Rotates p to start at a vertex outside the other.
    bool find_start(Archi_polygon& p, Archi_polygon other);
    void walk(const Archi_path& primary, const Archi_path& other, bool collect_hole);
    void trace_shared(Archi_path stretch, const Archi_path& other);
    bool finish(Archi_polygon& result);

private:
    // Follows the primary outline and the other in turn; answers where following stopped.
    int follow(const Archi_path& primary, const Archi_path& other, Archi_path& trace, bool& closed);

    Archi_polygon working_;
    std::vector<Archi_polygon> holes_;
    int depth_ = 0;
};

}  // namespace Archi_frame
