// The frames of the project as the host holds them, one line per placed wall frame, for the
// command line's report: the wall it frames, its length, its height, the junction kinds at
// its start and end (kind/second kind) and the windows and doors it was told of:
//   frame 1 {GUID} of wall 3 {GUID} length 8 height 2.7 start 3/2 end 2/3 openings {GUID} {GUID}
#pragma once
#include <iosfwd>

#include "host/model/model.h"

namespace host {

void print_frames(const Model& m, std::ostream& out);

}  // namespace host
