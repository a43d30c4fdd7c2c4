// The polygon memo part.
#include "elements/polygon_memo.h"

#include "elements/polygon_records.h"

#include <cstring>

namespace Archi_frame {

Archi_polygon_memo& Archi_polygon_memo::operator=(const Archi_polygon_memo& other) {
    if (this != &other) {
        polygon_ = other.polygon_;
        Archi_memo::operator=(other);
    }
    return *this;
}

const Archi_polygon* Archi_polygon_memo::polygon() { return load_memo() ? &polygon_ : nullptr; }

void Archi_polygon_memo::set_polygon(const Archi_polygon& polygon) {
    if (polygon.contour_size(0) < 1) return;
    load_memo();
    polygon_ = polygon;
}

bool Archi_polygon_memo::read_memo(const void* counts, const host_memo& memo) {
    return read_polygon_record(counts, memo.data(), polygon_);
}

bool Archi_polygon_memo::read_mesh_memo(std::int32_t level_points, const void* counts, const host_memo& memo) {
    return read_mesh_polygon_record(level_points, counts, memo.data(), polygon_);
}

bool Archi_polygon_memo::write_memo(void* counts, host_memo& memo, bool with_ids, bool with_z) const {
    return write_polygon_record(polygon_, counts, memo.data(), with_ids, with_z);
}

bool Archi_roof_memo::read_memo(const void* counts, const host_memo& memo) {
    edges_.clear();
    if (!Archi_polygon_memo::read_memo(counts, memo)) return false;
    const std::size_t n = memo_part_size(memo, api::rec::memo::RoofEdges) / api::rec::memo::RoofEdgeSize;
    const char* records = memo_part(memo, api::rec::memo::RoofEdges);
    for (std::size_t i = 0; i < n; ++i) {
        edge_record r;
        std::memcpy(r.data(), records + i * api::rec::memo::RoofEdgeSize, api::rec::memo::RoofEdgeSize);
        edges_.push_back(r);
    }
    return true;
}

bool Archi_roof_memo::write_memo(void* counts, host_memo& memo) const {
    if (!Archi_polygon_memo::write_memo(counts, memo, false, false)) return false;
    if (!allocate_memo_part(memo, api::rec::memo::RoofEdges, edges_.size() * api::rec::memo::RoofEdgeSize)) return false;
    char* records = memo_part(memo, api::rec::memo::RoofEdges);
    for (std::size_t i = 0; i < edges_.size(); ++i)
        std::memcpy(records + i * api::rec::memo::RoofEdgeSize, edges_[i].data(), api::rec::memo::RoofEdgeSize);
    return true;
}

}  // namespace Archi_frame
