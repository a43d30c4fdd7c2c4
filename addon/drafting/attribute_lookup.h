// The project attributes that the drafting wrappers' fields name, looked up in the
// project's attribute cache, which keeps each object for the rest of the command.
#pragma once
#include <cstdint>
#include <string>

#include "attributes/attribute.h"
#include "elements/element.h"

namespace Archi_frame {

// The kept attribute (type, index); null when the project has no such attribute.
const Archi_attribute* cached_attribute(std::uint32_t type, std::uint16_t index);
// What a fill field names: the fill of its value, or for a negative value the composite
// of index -value (one field holds either).
const Archi_attribute* fill_field_attribute(std::int16_t value);
// The attribute's name; empty for none.
std::string name_of(const Archi_attribute* attribute);
// The index of the named attribute of a type in the project's specification; 0 when the
// project has none of that name.
std::int16_t attribute_index_by_name(std::uint32_t type, const std::string& name);

}  // namespace Archi_frame
