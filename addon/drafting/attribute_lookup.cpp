// Attribute lookups of the drafting wrappers through the project context.
#include "drafting/attribute_lookup.h"

#include "attributes/spec_cache.h"
#include "attributes/specification.h"
#include "core/application.h"
#include "core/project.h"

namespace Archi_frame {

// Indices are resolved through the spec cache of project 0 and names through that project's
// specification, with fill_field_attribute choosing the attribute type before it hands on to
// cached_attribute.
const Archi_attribute* cached_attribute(std::uint32_t type, std::uint16_t index) {
    return application().project(0).spec_cache().get_attribute(index, type);
}

const Archi_attribute* fill_field_attribute(std::int16_t value) {
    // The sign picks the type: -7 gives composite 7, while 7 gives fill 7. Negating in 32 bits
    // turns even -32768 into 32768, which fits the unsigned index.
    if (value < 0) return cached_attribute(attribute_type::composite, std::uint16_t(-std::int32_t(value)));
    return cached_attribute(attribute_type::fill, std::uint16_t(value));
}

std::string name_of(const Archi_attribute* attribute) { return attribute ? attribute->name() : std::string(); }

std::int16_t attribute_index_by_name(std::uint32_t type, const std::string& name) {
    attribute_record record;
    // The record is read only after a successful find; an empty name is answered without a search.
    if (name.empty() || !application().project(0).specification().find_by_name(name, type, record)) return 0;
    return record.get<std::int16_t>(api::rec::attribute_header::Index);
}

}  // namespace Archi_frame
