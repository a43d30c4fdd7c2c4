// The utility dispatcher (60): the element type of a selection or pick record ('NTOE'), picture conversion
// ('CPIC'), kinds of library part ('COMP', 'CLST') and the editing of library-part parameters ('OPAR', 'GPAR', 'CHGP', 'CPAR'), one
// owner at a time; and the disposal of parameter handles (110). Changes are made on a
// working copy, which the part's script sees and 'GPAR' hands out; the editing changes
// neither a placed element nor a library part's defaults, and its copy goes when it ends.
#include <cmath>
#include <cstring>
#include <vector>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/picture_records.h"
#include "api/record.h"
#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/model/library_kinds.h"
#include "host/parts/part_scripts.h"
#include "host/services/drafting_services.h"
#include "host/services/picture_convert.h"
#include "host/services/service_util.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace code = api::code;

// 'NTOE': the type of the element a selection or pick record names by GUID, or, with a
// null GUID, the element type of the neighbour id the record starts with.
api::GSErrCode element_type_of_neighbour(HostState& d, void* p1, void* p2) {
    if (!p1 || !p2) return api::err::BadParameter;
    const auto guid = api::get<GS::Guid>(p1, api::rec::selection::Guid);
    std::int32_t type = 0;
    if (!guid.IsNull()) {
        const Element* e = d.model.current_elements().find(guid);
        type = e ? e->type : 0;
    } else {
        type = layout::type_of_neighbour_id(api::get<std::uint32_t>(p1, api::rec::selection::Neighbour));
    }
    if (type == 0) return api::err::BadIndex;
    *static_cast<std::uint32_t*>(p2) = std::uint32_t(type);
    return api::err::NoError;
}

// A placed library-part element, named by GUID or by type and database index: its own
// parameters are edited, and they stay as they are when the editing ends (the add-on
// writes them back with an element change).
api::GSErrCode open_element(HostState& d, void* p1, ParameterSession& s) {
    namespace po = api::rec::param_owner;
    const ElementStore& store = d.model.current_elements();
    const Element* e = !s.element.IsNull() ? store.find(s.element)
                                           : store.at(s.element_type, api::get<std::int32_t>(p1, po::DatabaseIndex));
    if (!e || (s.element_type != 0 && e->type != s.element_type)) return api::err::BadIndex;
    const LibraryPart* part = d.model.part(placed_part(*e));
    if (!is_library_part_type(e->type) || !part) return api::err::BadParameter;
    s.element = e->guid;
    s.library_index = placed_part(*e);
    if (e->parameters.empty()) s.open(part->parameters);
    else s.open(e->parameters);
    d.parameters = std::move(s);
    return api::err::NoError;
}

api::GSErrCode open_parameters(HostState& d, void* p1) {
    namespace po = api::rec::param_owner;
    if (!p1) return api::err::BadParameter;
    if (d.parameters) {
        d.add_log("parameter editing refused: the parameters of another owner are open");
        return api::err::BadParameter;
    }
    ParameterSession s;
    s.library_index = api::get<std::int32_t>(p1, po::LibraryIndex);
    s.element_type = api::get<std::int32_t>(p1, po::ElementType);
    s.element = api::get<GS::Guid>(p1, po::Guid);
    if (!s.element.IsNull() || api::get<std::int32_t>(p1, po::DatabaseIndex) != 0) return open_element(d, p1, s);
    const LibraryPart* part = d.model.part(s.library_index);
    if (!part) return api::err::BadIndex;
    s.open(part->parameters);
    d.parameters = std::move(s);
    return api::err::NoError;
}

void run_script(HostState& d, ScriptEvent event, const std::string& changed) {
    ParameterSession& s = *d.parameters;
    const LibraryPart* part = d.model.part(s.library_index);
    if (!part) return;
    ScriptRun run{event, *part, s.values(), changed, d.model, d.model.current_elements().find(s.element)};
    run_part_script(run);
}

api::GSErrCode get_parameters(HostState& d, void* p1) {
    namespace pr = api::rec::param_result;
    if (!d.parameters) return api::err::BadParameter;
    if (!p1) return api::err::BadParameter;
    // A settling script the host ran when it stored the element would leave the values as
    // they are: the kept result answers without running it again.
    if (!d.session_holds_kept_script_result()) run_script(d, ScriptEvent::ParametersRead, "");
    const ParameterSession& s = *d.parameters;
    const LibraryPart* part = d.model.part(s.library_index);
    GSHandle h = s.handle();
    if (!h) return ErrMemoryFull;
    // A placed object answers its own sizes, a library part its defaults.
    double a = part ? part->a : 0.0, b = part ? part->b : 0.0;
    if (const Element* e = d.model.current_elements().find(s.element); e && e->type == kObjectType) {
        a = e->field<double>(api::rec::element::ObjectXRatio);
        b = e->field<double>(api::rec::element::ObjectYRatio);
    }
    api::set<double>(p1, pr::A, a);
    api::set<double>(p1, pr::B, b);
    api::set<std::int32_t>(p1, pr::Count, std::int32_t(s.size()));
    api::set<GSHandle>(p1, pr::Params, h);
    return api::err::NoError;
}

api::GSErrCode change_parameter(HostState& d, void* p1) {
    namespace pc = api::rec::param_change;
    if (!d.parameters) return api::err::BadParameter;
    if (!p1) return api::err::BadParameter;
    std::vector<Parameter>& values = d.parameters->values();
    std::string name = text::read_c_field(api::at(p1, pc::Name), pc::NameSize);
    int at = -1;
    if (!name.empty()) {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (text::equal_ignoring_ascii_case(values[i].name, name)) at = int(i);
    } else {
        int index = api::get<std::int16_t>(p1, pc::Index);
        if (index >= 1 && std::size_t(index) <= values.size()) at = index - 1;
    }
    if (at < 0) return api::err::BadIndex;
    Parameter& p = values[std::size_t(at)];
    if (!param_type_has_value(p.type)) return api::err::BadParameter;
    d.parameters->edited = true;
    const std::int32_t ind1 = api::get<std::int32_t>(p1, pc::Ind1);
    const std::int32_t ind2 = api::get<std::int32_t>(p1, pc::Ind2);
    std::size_t slot = 0;
    if (p.is_array()) {
        if (ind1 < 1 || ind1 > p.dim1 || ind2 < 0 || ind2 > p.dim2) return api::err::BadIndex;
        slot = std::size_t(ind1 - 1) * std::size_t(p.dim2) + std::size_t(ind2 > 0 ? ind2 - 1 : 0);
    } else if (ind1 != 0 || ind2 != 0) {
        return api::err::BadIndex;
    }
    const char16_t* wide = api::get<const char16_t*>(p1, pc::Text);
    if (p.type == ParamType::String) {
        if (!wide) return api::err::BadParameter;
        std::u16string value;
        for (std::size_t i = 0; i < pc::TextUnits && wide[i] != 0; ++i) value += wide[i];
        // A single text lives in its record: 255 units and the terminator.
        if (!p.is_array() && value.size() > api::rec::parameter::ValueUnits - 1)
            value.resize(api::rec::parameter::ValueUnits - 1);
        p.texts[slot] = std::move(value);
    } else {
        if (wide) return api::err::BadParameter;
        double v = api::get<double>(p1, pc::Real);
        if (!std::isfinite(v)) return api::err::BadParameter;
        if (p.type == ParamType::Boolean || p.type == ParamType::LightSwitch) v = v != 0 ? 1.0 : 0.0;
        p.numbers[slot] = v;
    }
    run_script(d, ScriptEvent::ParameterChanged, p.name);
    return api::err::NoError;
}

// A placed element's parameters reach it through an element change, and a library part's
// defaults change only with the part itself: the edited copy is dropped.
api::GSErrCode close_parameters(HostState& d) {
    if (!d.parameters) return api::err::BadParameter;
    d.parameters.reset();
    return api::err::NoError;
}

// 'COMP': compares two unique ids; 'CLST': whether the part of the first id derives from
// the kind of the second.
api::GSErrCode compare_ids(void* p1, void* p2) {
    if (!p1 || !p2) return api::err::BadParameter;
    switch (host::compare_ids(static_cast<const char*>(p1), static_cast<const char*>(p2))) {
    case IdComparison::Same: return api::err::NoError;
    case IdComparison::SameMainGuid: return api::err::AcceptedD2;
    default: return api::err::BadIndex;
    }
}

api::GSErrCode subtype_test(HostState& d, void* p1, void* p2) {
    if (!p1 || !p2) return api::err::BadParameter;
    return derives_from(d.model.library, static_cast<const char*>(p1), static_cast<const char*>(p2))
               ? api::err::NoError
               : api::err::BadIndex;
}

// 'CPIC': converts the source picture record (p1) into the format the target record (p2)
// asks for; the target receives a new handle, the source is left as it was.
api::GSErrCode convert_picture(HostState& d, void* p1, void* p2) {
    namespace pr = api::rec::picture;
    if (!p1 || !p2) return api::err::BadParameter;
    const std::uint32_t from = api::get<std::uint32_t>(p1, pr::Format);
    const std::uint32_t to = api::get<std::uint32_t>(p2, pr::Format);
    GSHandle source = api::get<GSHandle>(p1, pr::Data);
    if (!source || !*source) {
        d.add_log("picture conversion refused: the source has no data");
        return api::err::BadParameter;
    }
    std::vector<unsigned char> out;
    std::string why;
    if (!pictures::convert(from, reinterpret_cast<const unsigned char*>(*source), std::size_t(BMGetHandleSize(source)),
                           to, &out, &why)) {
        d.add_log("picture conversion failed: " + why);
        return api::err::BadParameter;
    }
    GSHandle h = BMAllocateHandle(Int64(out.size()), ALLOCATE_CLEAR, 0);
    if (!h) return ErrMemoryFull;
    std::memcpy(*h, out.data(), out.size());
    api::set<GSHandle>(p2, pr::Data, h);
    return api::err::NoError;
}

api::GSErrCode utility(api::ModuleHandle handle, std::uint32_t c, void* p1, void* p2, void*) {
    HostState* d = host_for(handle, "utility call");
    if (!d) return api::err::BadParameter;
    switch (c) {
    case code::NTOE: return element_type_of_neighbour(*d, p1, p2);
    case code::NTOC: return neighbour_coordinate(*d, p1, p2);
    case code::OPAR: return open_parameters(*d, p1);
    case code::GPAR: return get_parameters(*d, p1);
    case code::CHGP: return change_parameter(*d, p1);
    case code::CPAR: return close_parameters(*d);
    case code::CPIC: return convert_picture(*d, p1, p2);
    case code::COMP: return compare_ids(p1, p2);
    case code::CLST: return subtype_test(*d, p1, p2);
    default: return unsupported(*d, "utility", c);
    }
}

api::GSErrCode params_dispose(api::ModuleHandle handle, GSHandle* params) {
    HostState* d = host_for(handle, "parameter dispose");
    if (!d) return api::err::BadParameter;
    if (!params) return api::err::BadParameter;
    free_parameter_handle(*params);
    *params = nullptr;
    return api::err::NoError;
}

}  // namespace

void bind_utility(api::FunctionTable& table) {
    put<api::fn::Dispatcher>(table, api::UtilityCall, &utility);
    put<api::fn::ParamsDispose>(table, api::ParamsDispose, &params_dispose);
}

}  // namespace host::services
