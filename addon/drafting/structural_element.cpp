// Attribute fields and the outline of the structural wrappers.
#include "drafting/structural_element.h"

#include <cmath>

#include "geometry/poly_collection.h"

namespace Archi_frame {

bool any_of_fields(const void* record, std::span<const std::size_t> fields, const Archi_attribute& a) {
    // The comparison uses the signed stored value, so a composite with index 5 looks for -5 and
    // does not match a fill with index 5 in the same field.
    const std::int16_t v = stored_attribute_value(a);
    for (std::size_t at : fields)
        if (api::get<std::int16_t>(record, at) == v) return true;
    return false;
}

void store_in_all(void* record, std::span<const std::size_t> fields, const Archi_attribute& a) {
    const std::int16_t v = stored_attribute_value(a);
    for (std::size_t at : fields) api::set<std::int16_t>(record, at, v);
}

Archi_point direction_normal(bool own, double x, double y) {
    double nx = 1.0, ny = 0.0;
    if (own) {
        nx = -y;
        ny = x;
    }
    // Scales by the inverse length: an own direction (3, 4) gives (-4, 3), s = 0.2 and the result
    // (-0.8, 0.6).
    const double s = std::sqrt(1.0 / (nx * nx + ny * ny));
    return Archi_point(nx * s, ny * s, 0.0);
}

bool append_outline(const Archi_polygon* outline, Archi_poly_collection& out) {
    if (outline) out.insert(*outline);
    return true;
}

}  // namespace Archi_frame
