// The host's object settings dialog ('OBJS', interface dispatcher): the user chooses the
// library part and the layer of a new object or lamp, starting from the type's default
// settings, among the parts of the subtype the block names (any part when it names none);
// the scripted user answers for the user. On OK the block holds the chosen
// settings with a handle of the part's parameters, and the chosen settings become the
// type's defaults, as they do after the host's own settings dialogs.
#include "host/services/object_services.h"

#include <string>
#include <vector>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/object_records.h"
#include "api/record.h"
#include "host/model/attributes.h"
#include "host/model/element_exchange.h"
#include "host/model/library.h"
#include "host/model/library_kinds.h"
#include "host/model/text.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace os = api::rec::object_settings;
namespace el = api::rec::element;
namespace lh = api::rec::header;
constexpr std::int32_t kLampType = 7;
// The library-part types the dialog offers for objects and for lamps.
constexpr std::int32_t kObjectParts = api::rec::libpart::TypeObject, kLampParts = api::rec::libpart::TypeLamp;

// The records of the parameters the dialog shows for a part: those of the defaults when
// they name the part, else the part's own.
GSHandle shown_parameters(const Element& defaults, std::uint32_t index, const LibraryPart& part) {
    const bool same = defaults.field<std::uint32_t>(el::ObjectLibraryIndex) == index && !defaults.parameters.empty();
    return same ? make_parameter_handle(defaults.parameters) : make_parameter_handle(part.parameters);
}

// The part the user ends with: the one named in the answer, else the one the dialog starts
// with (the block's, else the defaults'); 0 when there is none.
std::uint32_t chosen_part(HostState& d, const ObjectSettingsAnswer& answer, std::uint32_t start) {
    if (answer.part.empty()) return d.model.part(std::int32_t(start)) ? start : 0;
    const std::int32_t index = d.model.find_part_by_name(text::utf16(answer.part));
    return index > 0 ? std::uint32_t(index) : 0;
}

}  // namespace

api::GSErrCode object_settings_dialog(HostState& d, void* block) {
    if (!block) return api::err::BadParameter;
    const std::int32_t type = api::get<std::int32_t>(block, lh::Type);
    if (type != kObjectType && type != kLampType) {
        d.add_log("object settings dialog refused: element type " + std::to_string(type));
        return api::err::BadParameter;
    }
    Model& m = d.model;
    const Element defaults = default_element(m, type);
    std::uint32_t start = api::get<std::uint32_t>(block, os::LibraryIndex);
    if (start == 0) start = defaults.field<std::uint32_t>(el::ObjectLibraryIndex);

    ObjectSettingsAnswer answer;
    try {
        answer = d.user->next_object_settings();
    } catch (const UnansweredInput&) {
        d.add_log("object settings dialog unanswered");
        return api::err::Cancelled;
    }
    if (answer.cancel) {
        d.add_log("object settings dialog cancelled");
        return api::err::Cancelled;
    }
    const std::uint32_t index = chosen_part(d, answer, start);
    const LibraryPart* part = m.part(std::int32_t(index));
    if (part && part->type != (type == kLampType ? kLampParts : kObjectParts)) {
        d.add_log("object settings dialog: '" + text::utf8(part->name) + "' is a " + libpart_type_name(part->type) +
                  " part, which the dialog does not offer");
        return api::err::BadIndex;
    }
    if (!part) {
        d.add_log("object settings dialog: no library part " +
                  (answer.part.empty() ? std::to_string(start) : "named \"" + answer.part + "\""));
        return api::err::BadIndex;
    }
    // A subtype id in the block limits the dialog to the parts of that subtype.
    const std::string subtype = text::read_c_field(api::at(block, os::SubtypeId), os::SubtypeIdBytes);
    if (!subtype.empty() && !derives_from(m.library, part->unique_id, subtype)) {
        d.add_log("object settings dialog: '" + text::utf8(part->name) + "' is not of the subtype " + subtype +
                  ", to which the dialog keeps");
        return api::err::BadIndex;
    }
    const std::int32_t layer = answer.layer != 0 ? answer.layer : defaults.layer;
    if (layer != 0 && !find_attribute(m.layers, layer)) {
        d.add_log("object settings dialog: no layer " + std::to_string(layer));
        return api::err::BadIndex;
    }

    GSHandle parameters = shown_parameters(defaults, index, *part);
    if (!parameters) return ErrMemoryFull;
    Element chosen = defaults;
    chosen.layer = layer;
    if (defaults.field<std::uint32_t>(el::ObjectLibraryIndex) != index) {
        // Another part: its own sizes and parameters.
        chosen.set_field<std::uint32_t>(el::ObjectLibraryIndex, index);
        chosen.set_field<double>(el::ObjectXRatio, part->ratio_a());
        chosen.set_field<double>(el::ObjectYRatio, part->ratio_b());
        chosen.parameters = part->parameters;
    }
    const std::uint32_t variation = api::get<std::uint32_t>(block, lh::Variation);
    fill_record(m.current_elements(), chosen, block);
    api::set<std::uint32_t>(block, lh::Variation, variation);
    api::set<GSHandle>(block, os::Parameters, parameters);

    d.add_log("object settings dialog: OK, part '" + text::utf8(part->name) + "', layer " + std::to_string(layer));
    auto it = m.element_defaults.find(type);
    if (it == m.element_defaults.end() || !(it->second == chosen)) {
        m.element_defaults[type] = std::move(chosen);
        d.changed();
    }
    return api::err::NoError;
}

}  // namespace host::services
