// The project's walls as the host holds them, one line per wall and per opening, for the
// command line's report and for tests that compare it with what the add-on reads:
//   wall 1 {GUID} straight length 6 height 2.7 thickness 0.3 story 0 layer 2
//     window 1 {GUID} "Window 90x120" distance 1.5 width 0.9 height 1.2 sill 0.9
#pragma once
#include <iosfwd>
#include <string>

#include "host/model/model.h"

namespace host {

// A number as the report shows it: at most 6 significant digits, no trailing zeros.
std::string report_number(double v);
void print_walls(const Model& m, std::ostream& out);

}  // namespace host
