// The update-flag task: when the host reports an object new, changed or edited, the object's
// "WF_UpdateAll" is set back to 1 if the part's script left it above 1. Only library parts
// that carry the flag are opened; whether a part carries it, and where, is asked of the
// part's default parameters once and kept.
#include "framing/placement/update_frame.h"

#include <cstring>

#include "api/core_records.h"
#include "api/host_records.h"
#include "core/application.h"
#include "core/event.h"
#include "core/host_call.h"
#include "core/project.h"
#include "elements/element.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "framing/placement/host_parameters.h"

using namespace Archi_frame;

namespace {

namespace hd = api::rec::header;
namespace el = api::rec::element;

// Host element notification codes this task answers.
constexpr std::int32_t notified_new = 1;
constexpr std::int32_t notified_changed = 3;
constexpr std::int32_t notified_edited = 4;

constexpr double raised_above = 1.0;
constexpr double up_to_date = 1.0;

bool change_flag(std::int32_t position) {
    namespace chg = api::rec::param_change;
    api::Record<chg::Size> change;
    change.set<std::int16_t>(chg::Index, std::int16_t(position + 1));  // the host counts from 1
    change.set<double>(chg::Real, up_to_date);
    return host::utility(api::code::CHGP, change.data()) == api::err::NoError;
}

}  // namespace

bool update_frame::element_event(Archi_event& event) {
    if (event.element_type() != std::int32_t(element_type::object)) return false;
    host_header head;
    head.set<std::uint32_t>(hd::Type, element_type::object);
    head.set<API_Guid>(hd::Guid, event.element_guid());
    switch (event.element_notification()) {
    case notified_new:
        reset_update_flag(head.data());
        host::call<api::fn::ElementNotifyAttach>(api::ElementNotifyAttach, static_cast<const void*>(head.data()),
                                                 std::uint32_t(0));
        break;
    case notified_changed:
    case notified_edited:
        reset_update_flag(head.data());
        break;
    default: break;
    }
    return false;
}

void update_frame::reset_update_flag(void* header104) {
    host_record record;
    std::memcpy(record.data(), header104, hd::Size);
    const bool read = host::call<api::fn::ElementGet>(api::ElementGet, record.data(), std::uint32_t(0)) ==
                      api::err::NoError;
    std::memcpy(header104, record.data(), hd::Size);
    if (!read) return;
    const auto library_index = record.get<std::int32_t>(el::ObjectLibraryIndex);
    if (library_index == 0) return;
    const std::int32_t k = update_flag_index(library_index);
    if (k < 0) return;
    if (!flag_raised(record.get<API_Guid>(hd::Guid), k)) return;

    namespace own = api::rec::param_owner;
    api::Record<own::Size> owner;
    owner.set<std::int32_t>(own::ElementType, record.get<std::int32_t>(hd::Type));
    owner.set<std::int32_t>(own::DatabaseIndex, record.get<std::int32_t>(hd::Index));
    if (host::utility(api::code::OPAR, owner.data()) != api::err::NoError) return;

    host_parameter_list params;
    double a = 0.0, b = 0.0;
    bool changed = false;
    if (params.read_edited()) {
        std::int32_t at = k;
        if (!params.named(at, part_names::frame::wf_update_all)) {
            // The part was reloaded since its position was taken: ask it once more.
            cache_.erase(library_index);
            at = update_flag_index(library_index);
        }
        if (params.named(at, part_names::frame::wf_update_all) && params.number(at) > raised_above && change_flag(at))
            changed = params.read_edited(&a, &b);
    }
    host::utility(api::code::CPAR);

    if (changed) {
        host_record source = record;
        source.set<std::uint8_t>(hd::HasMemo, 1);
        source.set<double>(el::ObjectXRatio, a);
        source.set<double>(el::ObjectYRatio, b);
        host_record mask;
        std::memset(api::at(mask.data(), el::ObjectXRatio), 0xFF, sizeof(double));
        std::memset(api::at(mask.data(), el::ObjectYRatio), 0xFF, sizeof(double));
        host_memo memo;
        memo.set<GSHandle>(api::rec::memo::Params, params.handle);
        application().project(0).plan().change_elements(source, &source, &memo, &mask);
    }
}

// Most notifications of a frame come from writes that left its flag as it was, the task's own
// write that set it back among them: the stored value tells, without opening the parameters,
// which runs the part's script and hands every value over twice. A flag stored at another
// position (the part reloaded) is looked for where the parameters are opened.
bool update_frame::flag_raised(const API_Guid& guid, std::int32_t position) {
    host_parameter_list stored;
    if (!stored.read_stored(guid)) return true;
    if (!stored.named(position, part_names::frame::wf_update_all)) return true;
    return stored.number(position) > raised_above;
}

std::int32_t update_frame::update_flag_index(std::int32_t library_index) {
    if (auto it = cache_.find(library_index); it != cache_.end()) return it->second;
    host_parameter_list defaults;
    if (!defaults.read_part(library_index)) return -1;
    const std::int32_t position = defaults.first_of(part_names::frame::wf_update_all);
    cache_[library_index] = position;
    return position;
}
