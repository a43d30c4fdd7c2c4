// The add-on's side of the host function table: the table received from the host, the
// module handle from initialise, and one thin call per service. Every call passes the
// module handle first (except the two services called before initialise); an empty slot
// makes no call and answers err::FunctionMissing.
#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

#include "api/host_codes.h"
#include "api/host_table.h"

namespace Archi_frame::host {

struct Boundary {
    api::FunctionTable table{};
    bool received = false;            // set once by SetImportedFuncAddrs, never cleared
    api::ModuleHandle module_handle = 0;
};

// The one boundary of this library.
Boundary& boundary();

inline api::HostFunction slot_function(int slot) {
    const Boundary& b = boundary();
    return (slot >= 0 && slot < api::kTableSlots) ? b.table.slot[slot] : nullptr;
}

// Calls a service that returns an error code: err::FunctionMissing when the slot is empty.
template <typename Fn, typename... Args>
api::GSErrCode call(int slot, Args&&... args) {
    api::HostFunction f = slot_function(slot);
    if (!f) return api::err::FunctionMissing;
    return reinterpret_cast<Fn>(f)(boundary().module_handle, std::forward<Args>(args)...);
}

// The same for the services taking no module handle (6 and 13).
template <typename Fn, typename... Args>
api::GSErrCode call_without_handle(int slot, Args&&... args) {
    api::HostFunction f = slot_function(slot);
    if (!f) return api::err::FunctionMissing;
    return reinterpret_cast<Fn>(f)(std::forward<Args>(args)...);
}

// A service without a result: does nothing when the slot is empty.
template <typename Fn, typename... Args>
void call_void(int slot, Args&&... args) {
    if (api::HostFunction f = slot_function(slot))
        reinterpret_cast<Fn>(f)(boundary().module_handle, std::forward<Args>(args)...);
}

// A boolean service: false when the slot is empty.
template <typename Fn, typename... Args>
bool call_bool(int slot, Args&&... args) {
    api::HostFunction f = slot_function(slot);
    if (!f) return false;
    return reinterpret_cast<Fn>(f)(boundary().module_handle, std::forward<Args>(args)...);
}

// The four dispatchers.
inline api::GSErrCode environment(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return call<api::fn::Dispatcher>(api::EnvironmentCall, code, p1, p2, p3);
}
inline api::GSErrCode interface(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return call<api::fn::Dispatcher>(api::InterfaceCall, code, p1, p2, p3);
}
inline api::GSErrCode utility(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return call<api::fn::Dispatcher>(api::UtilityCall, code, p1, p2, p3);
}
inline api::GSErrCode automate(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return call<api::fn::Dispatcher>(api::AutomateCall, code, p1, p2, p3);
}
inline api::GSErrCode database(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr) {
    return call<api::fn::Dispatcher>(api::DatabaseCall, code, p1, p2, p3);
}

}  // namespace Archi_frame::host
