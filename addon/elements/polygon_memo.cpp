// The polygon memo part.
#include "elements/polygon_memo.h"

#include "elements/polygon_records.h"

namespace Archi_frame {

Archi_polygon_memo& Archi_polygon_memo::operator=(const Archi_polygon_memo& other) {
    if (this != &other) {
        polygon_ = other.polygon_;
        Archi_memo::operator=(other);
    }
    return *this;
}

// Loads on demand. The pointer refers to the member itself, so it lives no longer than this object
// and shows later changes.
const Archi_polygon* Archi_polygon_memo::polygon() { return load_memo() ? &polygon_ : nullptr; }

void Archi_polygon_memo::set_polygon(const Archi_polygon& polygon) {
    if (polygon.contour_size(0) < 1) return;
    // Loading comes before the assignment, since a load after it could read the stored polygon
    // over the new one. Its result is not needed, as the polygon is replaced either way.
    load_memo();
    polygon_ = polygon;
}

bool Archi_polygon_memo::read_memo(const void* counts, const host_memo& memo) {
    return read_polygon_record(counts, memo.data(), polygon_);
}

bool Archi_polygon_memo::write_memo(void* counts, host_memo& memo, bool with_ids, bool with_z) const {
    return write_polygon_record(polygon_, counts, memo.data(), with_ids, with_z);
}

}  // namespace Archi_frame
