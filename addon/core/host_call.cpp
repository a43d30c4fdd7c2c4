// The one host boundary of the library: the function table and module handle every host
// call goes through, filled by the entry points.
#include "core/host_call.h"

namespace Archi_frame::host {

namespace {
Boundary the_boundary;
}

Boundary& boundary() { return the_boundary; }

}  // namespace Archi_frame::host
