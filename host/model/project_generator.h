// Large projects for benchmarks and tests: N straight walls laid out in a grid, with a
// window in every second wall and a door in every third, on one story and one layer, with
// a fill, two materials and the window and door parts they need. GUIDs follow from the
// element's position in the project, so two projects of the same options are equal.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "host/model/model.h"

namespace host {

struct WallGrid {
    std::size_t walls = 100;
    double length = 4.0;     // every wall runs along +x
    double spacing = 5.0;    // between rows and columns of walls
    double height = 2.7;
    double thickness = 0.2;
    bool openings = true;
};

Model generate_wall_grid(const WallGrid& grid);

// Projects of framed houses for the framing benchmarks and tests: each house is a ring of
// four exterior walls meeting in corners (west, south, east, north, counter-clockwise, the
// body inside the reference line) and an interior wall from the south wall's side to the
// north wall's. A link wall joins each house to the one before it: from that house's east
// side to this one's west side within a row, or from the north side of a row's first house
// to the south side of the next row's first house, clear of the windows. Every end of a
// link and of an interior wall meets a side (T-junctions), so all walls are connected, and
// no wall grows with the project. The walls are made in that order (the link, then the
// ring from the wall the link meets, then the interior wall) and the project stops at
// `walls`, so that any count gives a connected plan. The exterior walls carry one framed
// composite, the others another; a south and a north wall get a window, an east wall a
// door. The library holds the frame part, its subtype and marker, and the standard window
// and door, read from `parts_dir`. GUIDs follow from the order, as in the wall grid.
struct FramedHouses {
    std::size_t walls = 100;
    double width = 8.0, depth = 6.0;  // of a house, between its walls' reference lines
    double gap = 3.0;                 // between houses: the length of a link
    double height = 2.7;
    double exterior_thickness = 0.125, interior_thickness = 0.096;
    bool openings = true;
    std::string parts_dir = default_parts_dir();
};

// The host's standard framing macro parts and the subtypes of their kinds, by part name:
// what a project loads to have its composites' skins framed.
const std::vector<const char*>& standard_framing_macros();

Model generate_framed_houses(const FramedHouses& houses);

}  // namespace host
