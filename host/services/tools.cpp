// The element tool (130; 'SUSP' toggles the suspension of element groups, 'LOCK' and
// 'ULCK' lock and unlock elements) and the
// transformation of the user action being notified (219).
#include <cstring>

#include "api/host_records.h"
#include "host/services/service_util.h"

namespace host::services {

namespace {

// 'LOCK' and 'ULCK': an element's own lock, which keeps the add-on from changing it. All
// named elements must exist; a lock held by another user's reservation is not touched.
api::GSErrCode lock_elements(HostState& d, const GS::Guid* elements, std::int32_t count, bool lock) {
    ElementStore& store = d.model.current_elements();
    if (const api::GSErrCode scope = d.undo_scope("element lock"); scope != api::err::NoError) return scope;
    for (std::int32_t i = 0; i < count; ++i)
        if (!store.find(elements[i])) return api::err::BadIndex;
    for (std::int32_t i = 0; i < count; ++i) {
        Element& e = *store.find(elements[i]);
        if (e.locked == lock) continue;
        e.locked = lock;
        d.changed();
        d.add_log(std::string(lock ? "locked " : "unlocked ") + element_type_name(e.type) + " " + e.guid.ConvertToString());
    }
    return api::err::NoError;
}

api::GSErrCode element_tool(api::ModuleHandle handle, const GS::Guid* elements, std::int32_t count,
                            std::uint32_t tool, void* param) {
    HostState* d = host_for(handle, "element tool");
    if (!d) return api::err::BadParameter;
    if (count < 0 || (count > 0 && !elements)) return api::err::BadParameter;
    if (tool == api::code::SUSP) {
        if (count != 0) return api::err::BadParameter;  // the suspension is the project's, not an element's
        d->groups_suspended = !d->groups_suspended;
        d->add_log(d->groups_suspended ? "groups suspended" : "groups resumed");
        return api::err::NoError;
    }
    if (tool == api::code::LOCK || tool == api::code::ULCK) return lock_elements(*d, elements, count, tool == api::code::LOCK);
    return unsupported(*d, "element tool", tool);
}

api::GSErrCode action_transform(api::ModuleHandle handle, void* record) {
    HostState* d = host_for(handle, "action transform");
    if (!d) return api::err::BadParameter;
    if (!record) return api::err::BadParameter;
    if (!d->action_transform) return api::err::BadParameter;  // no user action is being notified
    std::memcpy(record, d->action_transform->data(), api::rec::action_transform::Size);
    return api::err::NoError;
}

}  // namespace

void bind_tools(api::FunctionTable& table) {
    put<api::fn::ElementTool>(table, api::ElementTool, &element_tool);
    put<api::fn::ActionTransformGet>(table, api::ActionTransformGet, &action_transform);
}

}  // namespace host::services
