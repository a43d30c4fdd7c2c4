// Shared pieces of the service implementations: reaching the current host, checking the
// caller's module handle, and the service functions of each group for the table.
#pragma once
#include <cstdint>
#include <string>

#include "api/host_codes.h"
#include "api/host_table.h"
#include "host/model/text.h"
#include "host/services/host_state.h"

namespace host::services {

// The current host, after checking the module handle; null (and logged) when the call
// cannot be served.
inline HostState* host_for(api::ModuleHandle handle, const char* service) {
    HostState* d = HostServices::impl();
    if (!d) return nullptr;
    if (!d->handle_ok(handle, service)) return nullptr;
    return d;
}

inline api::GSErrCode unsupported(HostState& d, const char* dispatcher, std::uint32_t code) {
    d.add_log(std::string("unsupported ") + dispatcher + " call " + text::fourcc_text(code));
    return api::err::BadParameter;
}

// Binders of each group (one .cpp each).
void bind_handlers(api::FunctionTable& table);   // 6, 13, 22, 23, 41, 210, 212, 214, 215
void bind_undo(api::FunctionTable& table);       // 46, 47
void bind_environment(api::FunctionTable& table);  // 58
void bind_interface(api::FunctionTable& table);  // 59
void bind_utility(api::FunctionTable& table);    // 60, 110
void bind_automate_database(api::FunctionTable& table);  // 61, 62
void bind_library(api::FunctionTable& table);    // 87, 109, 111, 112, 200-204
void bind_sharing(api::FunctionTable& table);    // 100-105, 281, 282
void bind_module_data(api::FunctionTable& table);  // 106-108
void bind_tools(api::FunctionTable& table);      // 130, 219
void bind_attributes(api::FunctionTable& table);  // 70, 71, 170-173
void bind_model3d(api::FunctionTable& table);    // 160, 161
// The database dispatcher's 'POLY': a wall's plan outline into a memo.
api::GSErrCode wall_outline_to_memo(HostState& d, void* block, void* memo);

// Reservations of the shared project, by the GUIDs of what they guard (kinds of objects
// or elements): all or nothing, refused when another user holds one.
api::GSErrCode reserve_guids(HostState& d, const GS::Guid* guids, std::int32_t count, GSHandle* conflicts);
api::GSErrCode release_guids(HostState& d, const GS::Guid* guids, std::int32_t count);

template <typename Fn>
inline void put(api::FunctionTable& table, int slot, Fn fn) {
    table.slot[slot] = reinterpret_cast<api::HostFunction>(fn);
}

}  // namespace host::services
