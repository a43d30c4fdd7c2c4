// The conversion between the kernel's polygon (an outline with holes whose edges may be
// arcs) and the host's polygon memo: coordinate runs closed by a repeat of their first
// vertex, contour ends, arc records and, for meshes, vertex ids and heights.
#pragma once
#include "geometry/polygon.h"

namespace Archi_frame {

// Reads the polygon the counts (the 12-byte polygon description of the element record) and
// the 344-byte memo describe. The first contour is the outline, the rest holes. A contour
// that runs out of coordinates before it closes ends the reading: what was read before it
// stands when there was an outline. False, with the polygon unchanged, when no outline can
// be read or a memo handle is smaller than its count says.
bool read_polygon_record(const void* counts, const void* memo, Archi_polygon& polygon);

// Writes the polygon into newly allocated handles of the memo (which the caller disposes)
// and its counts into the description; only the 12 count bytes are written, so that the
// element record's fields after them travel unchanged. Vertex ids and heights only when
// asked for. False when the outline has no vertex.
bool write_polygon_record(const Archi_polygon& polygon, void* counts, void* memo, bool with_ids, bool with_z);

}  // namespace Archi_frame
