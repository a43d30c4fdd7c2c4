// Large projects for benchmarks and tests: N straight walls laid out in a grid, with a
// window in every second wall and a door in every third, on one story and one layer, with
// a fill, two materials and the window and door parts they need. GUIDs follow from the
// element's position in the project, so two projects of the same options are equal.
#pragma once
#include <cstddef>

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

}  // namespace host
