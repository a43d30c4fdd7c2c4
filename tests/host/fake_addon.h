// A small add-on linked into the test, loaded with Host::load_linked: it answers the
// handshake as the real add-on does, installs the same handlers, records every call the
// host makes into it, and lets a test run code inside a handler (to raise host events or
// call services while a call runs).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "api/host_codes.h"
#include "api/host_table.h"
#include "platform/gsroot/Guid.hpp"
#include "platform/gsroot/Resources.hpp"

namespace fake {

struct State {
    api::FunctionTable table{};
    bool received = false;
    api::ModuleHandle handle = 0;
    std::vector<std::string> calls;  // "check 0", "register", "initialise", "menu 32401/2", ...
    api::GSErrCode check_answer = 2;
    api::GSErrCode initialise_answer = 0;
    bool install_handlers = true;
    std::vector<std::uint32_t> project_codes{1, 2, 4, 8, 0x80000};  // project events it installs
    std::uint32_t exported_version = 0x000E0001;
    // The element the last element notification named.
    GS::Guid notified;
    // Runs inside every handler after it recorded the call.
    std::function<void()> inside;
};

State& state();
void reset();
// The fake's resource module: its strings, and the dialog GDLG 32600 "Stud Spacing".
GSResModule resource_module();
constexpr short kStudSpacingDialog = 32600;

void get_exported(void* record120);
api::GSErrCode set_imported(const void* table);

// A service of the received table, called as the add-on calls it.
template <typename Fn, typename... Args>
auto call(int slot, Args... args) {
    return reinterpret_cast<Fn>(state().table.slot[slot])(state().handle, args...);
}
api::GSErrCode dispatch(int slot, std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr);

constexpr const char* kModuleName = "Fake Addon.apx";

}  // namespace fake
