// The order in which "Reference Frames" hands out panel identifiers: frames sorted by the
// distance of their midpoints from the truck drop-off point, and, in circular mode, the
// exterior frames taken around the building's outline from the one nearest the truck.
//
// Everything here works on the frames' two plan ends and answers orders as positions in
// the list it was given, so that it is tested without a host. The outline walk keeps no
// candidate list per visited point: the nearest unvisited point is found in a k-d tree
// and coincident points and edges through hash-free ordered indices, so time grows as
// n log n and memory as n.
#pragma once
#include <cstddef>
#include <vector>

#include "geometry/point.h"
#include "geometry/polygon.h"

namespace KVRFraming {

// A frame as the order sees it: its insertion point and its end point in plan.
struct frame_ends {
    Archi_frame::Archi_point start;
    Archi_frame::Archi_point end;
};

// The referencing comparator: by the plan distance of a frame's midpoint from the truck
// point, nearest first or farthest first.
class panel_sort {
public:
    panel_sort(const Archi_frame::Archi_point& truck_point, bool farthest_first)
        : truck_point_(truck_point), farthest_first_(farthest_first) {}

    // The plan distance of the frame's midpoint from the truck point.
    double distance(const frame_ends& frame) const;
    // True when a goes before b.
    bool compare(const frame_ends& a, const frame_ends& b) const { return before(distance(a), distance(b)); }
    // True when a frame at distance da goes before one at db.
    bool before(double da, double db) const { return farthest_first_ ? da > db : da < db; }
    bool operator()(const frame_ends& a, const frame_ends& b) const { return compare(a, b); }

private:
    Archi_frame::Archi_point truck_point_;
    bool farthest_first_;
};

// The positions of `frames` in the comparator's order; frames at the same distance keep
// the order they were given in, so that a run is repeatable.
std::vector<std::size_t> sorted_positions(const std::vector<frame_ends>& frames, const panel_sort& order);

// The walk that traces the exterior outline through the frames' ends: from the first
// point, along a frame whose end it stands on, then a jump to the nearest unvisited point,
// and so on until every point is visited.
class frame_chain {
public:
    struct edge {
        Archi_frame::Archi_point start;
        Archi_frame::Archi_point end;
    };
    void build(const std::vector<Archi_frame::Archi_point>& points, const std::vector<edge>& edges);
    // The chain's points in order, repeats kept, as a closed outline.
    void polygon(Archi_frame::Archi_polygon& out) const;
    const std::vector<Archi_frame::Archi_point>& points() const { return chain_; }

private:
    std::vector<Archi_frame::Archi_point> chain_;
};

// The outline traced through the frames' ends in list order; false, `out` untouched, for
// an empty list.
bool build_exterior_outline(const std::vector<frame_ends>& frames, Archi_frame::Archi_polygon& out);

// The circular order of the exterior frames, given nearest the truck first: the outline
// (short edges removed) is turned to begin at the first frame's edge, and each edge of it
// takes the first frame still unplaced that runs between its two vertices. Frames that no
// edge takes (a frame of no length, one whose ends are not neighbours on the outline)
// follow in the order given, so that every frame gets its identifier. An outline of fewer
// than two vertices matches no frame. Answers positions in `frames`.
std::vector<std::size_t> circular_positions(const std::vector<frame_ends>& frames,
                                            Archi_frame::Archi_polygon outline);

}  // namespace KVRFraming
