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
#include "platform/gsroot/GSCharCode.hpp"
#include "platform/gsroot/GSMemory.hpp"

using namespace Archi_frame;

namespace {

namespace hd = api::rec::header;
namespace el = api::rec::element;
namespace pr = api::rec::param_result;
namespace prm = api::rec::parameter;

// Host element notification codes this task answers.
constexpr std::int32_t notified_new = 1;
constexpr std::int32_t notified_changed = 3;
constexpr std::int32_t notified_edited = 4;

constexpr double raised_above = 1.0;
constexpr double up_to_date = 1.0;

// A parameter handle of the host's, freed when it goes.
struct parameter_handle {
    GSHandle h = nullptr;
    parameter_handle() = default;
    parameter_handle(const parameter_handle&) = delete;
    parameter_handle& operator=(const parameter_handle&) = delete;
    ~parameter_handle() { release(); }
    void release() {
        if (h) host::call<api::fn::ParamsDispose>(api::ParamsDispose, &h);
        h = nullptr;
    }
};

// The number of whole parameter records a handle holds, at most `count`.
std::int32_t records_in(GSHandle h, std::int32_t count) {
    if (!h || count <= 0) return 0;
    const auto held = std::int64_t(BMGetHandleSize(h)) / std::int64_t(prm::Size);
    return std::int32_t(std::min<std::int64_t>(count, held));
}

const char* record_at(GSHandle h, std::int32_t position) { return *h + std::size_t(position) * prm::Size; }

// Whether record `position` of the handle is the update flag, by its name.
bool is_flag_at(GSHandle h, std::int32_t count, std::int32_t position) {
    if (position < 0 || position >= records_in(h, count)) return false;
    char name[prm::NameSize + 1] = {};
    std::memcpy(name, record_at(h, position) + prm::Name, prm::NameSize);
    return CHCompareTexts(name, part_names::frame::wf_update_all, false) == 0;
}

double value_at(GSHandle h, std::int32_t position) {
    double v = 0.0;
    std::memcpy(&v, record_at(h, position) + prm::Value, sizeof v);
    return v;
}

bool change_flag(std::int32_t position) {
    namespace chg = api::rec::param_change;
    api::Record<chg::Size> change;
    change.set<std::int16_t>(chg::Index, std::int16_t(position + 1));  // the host counts from 1
    change.set<double>(chg::Real, up_to_date);
    return host::utility(api::code::CHGP, change.data()) == api::err::NoError;
}

bool read_parameters(api::Record<pr::Size>& result, parameter_handle& params) {
    result = api::Record<pr::Size>{};
    if (host::utility(api::code::GPAR, result.data()) != api::err::NoError) return false;
    params.h = result.get<GSHandle>(pr::Params);
    return true;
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

    namespace own = api::rec::param_owner;
    api::Record<own::Size> owner;
    owner.set<std::int32_t>(own::ElementType, record.get<std::int32_t>(hd::Type));
    owner.set<std::int32_t>(own::DatabaseIndex, record.get<std::int32_t>(hd::Index));
    if (host::utility(api::code::OPAR, owner.data()) != api::err::NoError) return;

    api::Record<pr::Size> result;
    parameter_handle params;
    bool changed = false;
    if (read_parameters(result, params)) {
        const std::int32_t count = result.get<std::int32_t>(pr::Count);
        std::int32_t at = k;
        if (!is_flag_at(params.h, count, at)) {
            // The part was reloaded since its position was taken: ask it once more.
            cache_.erase(library_index);
            at = update_flag_index(library_index);
        }
        if (is_flag_at(params.h, count, at) && value_at(params.h, at) > raised_above && change_flag(at)) {
            params.release();
            changed = read_parameters(result, params);
        }
    }
    host::utility(api::code::CPAR);

    if (changed) {
        host_record source = record;
        source.set<std::uint8_t>(hd::HasMemo, 1);
        source.set<double>(el::ObjectXRatio, result.get<double>(pr::A));
        source.set<double>(el::ObjectYRatio, result.get<double>(pr::B));
        host_record mask;
        std::memset(api::at(mask.data(), el::ObjectXRatio), 0xFF, sizeof(double));
        std::memset(api::at(mask.data(), el::ObjectYRatio), 0xFF, sizeof(double));
        host_memo memo;
        memo.set<GSHandle>(api::rec::memo::Params, params.h);
        application().project(0).plan().change_elements(source, &source, &memo, &mask);
    }
}

std::int32_t update_frame::update_flag_index(std::int32_t library_index) {
    if (auto it = cache_.find(library_index); it != cache_.end()) return it->second;
    double a = 0.0, b = 0.0;
    std::int32_t count = 0;
    parameter_handle params;
    if (host::call<api::fn::LibpartParamsGet>(api::LibpartParamsGet, library_index, &a, &b, &count, &params.h) !=
        api::err::NoError)
        return -1;
    std::int32_t position = -1;
    for (std::int32_t i = 0, n = records_in(params.h, count); i < n && position < 0; ++i)
        if (is_flag_at(params.h, count, i)) position = i;
    cache_[library_index] = position;
    return position;
}
