// The frames of the project as the host holds them, for the command line's report. A line
// per placed wall frame gives its length, its height and the junction kinds at its start
// and end (kind/second kind); below it a line names the wall it frames and one line each
// the windows and doors it was told of, by name (an opening without a name of its own by
// its part's name) and GUID:
//   frame 12 {GUID}: length 5.9375 height 2.7 start 2/3 end 7/7
//     wall "South West" {GUID}
//     window "Tarnwick Casement Window" {GUID}
// then its members counted by name and its panels, one line each:
//     members 31: 1 bottom plate, 2 end stud, ...
//     panels 5
//       skin 3 at 0, 0: 1.2 x 2.4, holes 0
#pragma once
#include <iosfwd>

#include "host/model/model.h"

namespace host {

void print_frames(const Model& m, std::ostream& out);

}  // namespace host
