// The host boundary: the two exported functions through which the add-on hands the host its
// entry points and receives the host's function table, the four entry points the host
// calls at start-up and shut-down (each behind a guard that refuses to run before the table
// arrived), and the resource prologue they run first.
#pragma once
#include <cstdint>

#include "api/host_table.h"

extern "C" {
// Fills the host's 120-byte description record: the interface version and the four entries.
__attribute__((visibility("default"))) void GetExportedFuncAddrs(void* record120);
// Copies the host's 344-slot function table; answers 0.
__attribute__((visibility("default"))) api::GSErrCode SetImportedFuncAddrs(const void* table);
}

namespace Archi_frame {

// The project-event codes the add-on asks the host for, in the order of installation.
constexpr std::uint32_t installed_project_events[] = {
    api::project_event::New,     api::project_event::NewAndReset, api::project_event::Open,
    api::project_event::PreSave, api::project_event::WindowChanged,  api::project_event::Closed,
    api::project_event::Quit};

// The guards placed in the description record.
api::GSErrCode host_entry_check_environment(void* environment);
api::GSErrCode host_entry_register_interface();
api::GSErrCode host_entry_initialize(api::ModuleHandle module_handle);
api::GSErrCode host_entry_free_data();

// The entry points behind them.
api::GSErrCode check_environment(void* environment);
api::GSErrCode register_interface();
api::GSErrCode initialize();
api::GSErrCode free_data();

// Resets the resource base and (re)loads the language settings.
void prepare_resources();

}  // namespace Archi_frame
