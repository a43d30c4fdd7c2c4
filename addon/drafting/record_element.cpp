// Field helpers the drafting wrappers share: short and wide name fields, attribute fields,
// and the host's resolution of an element's vertex or point to a dimension point.
#include "drafting/record_element.h"

#include <cstring>

#include "core/host_call.h"
#include "drafting/dimension.h"

namespace Archi_frame {

namespace nb = api::rec::drafting::neighbour;
namespace dp = api::rec::drafting::dimension_point;

// Reads and writes fixed-length UTF-16 text in raw record bytes, and has the host turn a point
// number of an element into a dimension point. Reading stops at the first zero unit or at the end
// of the field, so a full field without a terminator is still read within bounds.
std::u16string wide_text_field(const void* record, std::size_t offset, std::size_t units) {
    std::u16string out;
    for (std::size_t i = 0; i < units; ++i) {
        const auto c = api::get<char16_t>(record, offset + 2 * i);
        if (c == 0) break;
        out += c;
    }
    return out;
}

void set_wide_text_field(void* record, std::size_t offset, std::size_t units, const std::u16string& text) {
    // Keeps the last unit free for the terminator: with 8 units, a text of 10 is cut to 7. units
    // must be at least 1, since 0 - 1 would wrap to a huge length.
    const std::size_t n = std::min(text.size(), units - 1);
    // Clearing the whole field first removes the tail of a longer old text and supplies the
    // terminating zero.
    std::memset(api::at(record, offset), 0, units * 2);
    for (std::size_t i = 0; i < n; ++i) api::set<char16_t>(record, offset + 2 * i, text[i]);
}

bool resolve_element_point(const Archi_element& element, std::uint32_t neighbour_kind, std::int32_t n,
                           Archi_dimension_point& out) {
    Archi_dimension_point point;
    auto& rec = point.record();
    rec.set<std::uint32_t>(dp::BaseType, element.type_id());
    rec.set<std::int32_t>(dp::BaseIndex, element.index());
    rec.set<std::int32_t>(dp::BaseVertex, n);
    api::Record<nb::Size> neighbour;
    neighbour.set<std::uint32_t>(nb::Kind, neighbour_kind);
    neighbour.set<API_Guid>(nb::Guid, element.guid());
    // The neighbour takes the point number in 16 bits, while the base vertex above keeps all 32.
    neighbour.set<std::uint16_t>(nb::Number, std::uint16_t(n));
    // The host writes the coordinate straight into the local point's record, which is why rec has
    // to be a reference.
    if (host::utility(api::code::NTOC, neighbour.data(), api::at(rec.data(), dp::Coordinate)) != api::err::NoError)
        return false;
    // Carries the coordinate the host has just filled in over to the point's position, so it has
    // to follow the call.
    point.set_position(point.coordinate_value());
    point.set_flag(0);
    out = point;
    return true;
}

}  // namespace Archi_frame
