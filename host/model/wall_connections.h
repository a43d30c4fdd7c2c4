// Which walls meet which, as the host derives it from the walls' reference lines: ends that
// meet within a tolerance, and ends that lie on another wall's side. Every straight,
// trapezoid and curved wall of a store is kept in a grid of its end points and of the cells
// its reference line crosses, so that one wall's connections are found by looking at the
// cells around it, and the grid follows the walls one change at a time.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "host/model/element_store.h"
#include "platform/gsroot/Guid.hpp"

namespace host {

// One item of a connection list: the connected wall and the item's flag.
struct Wall_connection {
    GS::Guid wall;
    bool flag = false;
    bool operator==(const Wall_connection&) const = default;
};

// A wall's four connection lists:
//   [0] walls with an end at this wall's start (flag: that wall meets with its start);
//   [1] the same at this wall's end;
//   [2] walls on whose side (away from their ends) an end of this wall lies (flag: it is
//       this wall's start);
//   [3] walls with an end on this wall's side (flag: it is that wall's start).
// Each list is in the walls' index order.
using Wall_connection_lists = std::array<std::vector<Wall_connection>, 4>;

// How far apart two points may be and still meet: a tenth of a millimetre near the origin,
// growing with the coordinates' size, so that walls far from the origin (whose coordinates
// carry less of their precision below the metre) meet as they do near it.
double connection_tolerance(double x, double y);

class Wall_index {
public:
    // Every wall of the store, afresh.
    void build(const ElementStore& store);
    // The wall changed, came or went: its entries follow it.
    void update(const ElementStore& store, const GS::Guid& wall);
    void clear();
    bool built() const { return built_; }
    // The store may have changed without the index being told: before the next query every
    // wall is looked at once and those that changed, came or went are updated.
    void check_later() { unchecked_ = built_; }
    // Brings an index that may be out of step in line with the store (built when it is not).
    void make_current(const ElementStore& store);
    // The connections of a wall the index holds; false when it holds none of that GUID
    // (not a wall, a polygon wall, or one whose coordinates are not finite).
    bool connections(const GS::Guid& wall, Wall_connection_lists& out) const;

private:
    // A wall's reference line: the segment a -> b, or the arc from a to b turning through
    // `sweep` (counter-clockwise when positive) around c.
    struct Line {
        GS::Guid guid;
        std::int32_t index = 0;
        std::int16_t story = 0;
        double ax = 0, ay = 0, bx = 0, by = 0;
        double sweep = 0;
        double cx = 0, cy = 0, radius = 0, from = 0;
        double tolerance = 0;  // for its own coordinates
        bool wide = false;     // crosses too many cells: kept apart and looked at by every query
        bool live = false;
    };
    struct Box {
        double x0, y0, x1, y1;
    };

    static bool line_of(const Element& e, Line& out);
    static Box box_of(const Line& l);
    static bool on_side(const Line& l, double x, double y, double tolerance);
    std::int64_t cell(double v) const;
    std::uint64_t key(std::int16_t story, std::int64_t cx, std::int64_t cy) const;
    // Calls fn(key) for each cell a box covers; false (nothing called) when it covers more
    // than the wide limit.
    template <typename Fn>
    bool for_cells(std::int16_t story, const Box& b, Fn fn) const;
    void insert(const Line& l);
    void erase(std::uint32_t slot);

    static bool same_line(const Line& a, const Line& b);

    bool built_ = false;
    bool unchecked_ = false;
    double size_ = 1.0;  // of a cell
    std::vector<Line> lines_;
    std::vector<std::uint32_t> free_;
    std::map<GS::Guid, std::uint32_t> slot_of_;
    // End points: slot * 2, plus 1 for the end; reference lines: slot.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> ends_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> sides_;
    std::vector<std::uint32_t> wide_;
};

}  // namespace host
