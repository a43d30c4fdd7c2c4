// The host callbacks that initialise installs. Each runs the same frame around its
// forwarding call to the application: service 41, the fault translator installed for the
// time of the call, and a catch of every exception, which is shown in the internal-error
// dialog and answered with 0. No exception leaves the add-on through a callback.
#pragma once
#include <cstdint>
#include <string>

#include "api/host_table.h"
#include "core/fault_report.h"

namespace Archi_frame {

api::GSErrCode menu_command_callback(const void* menu_params);
api::GSErrCode element_event_callback(const void* notification);
api::GSErrCode selection_change_callback(const void* selection);
api::GSErrCode project_event_callback(std::uint32_t code, std::int32_t parameter);
api::GSErrCode module_command_callback(GSHandle params, GSHandle result, bool silent);

// Shows the internal-error dialog with a details text.
void show_internal_error(const std::string& details);

}  // namespace Archi_frame
