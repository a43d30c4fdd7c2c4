// The element tool (130; 'SUSP' toggles the suspension of element groups) and the
// transformation of the user action being notified (219).
#include <cstring>

#include "api/host_records.h"
#include "host/services/service_util.h"

namespace host::services {

namespace {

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
