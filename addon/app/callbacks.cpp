// The host callbacks the add-on installs, each run inside one frame that turns any escaped
// exception or processor fault into the internal-error dialog and an answer of 0.
#include "app/callbacks.h"

#include <exception>

#include "api/host_codes.h"
#include "core/application.h"
#include "app/exception_dialog.h"
#include "core/exceptions.h"
#include "core/fault_report.h"
#include "core/fault_translator.h"
#include "platform/win/Windows.hpp"

namespace Archi_frame {

void show_internal_error(const std::string& details) {
    try {
        Archi_exception_dlg dialog(details);
        dialog.run_modal();
    } catch (...) {
        // The dialog itself failed; the callback must still return to the host.
        OutputDebugStringA(("The internal-error dialog could not be shown: " + details + "\n").c_str());
    }
}

namespace {

template <typename Forward>
api::GSErrCode callback_frame(Forward forward) {
    host_slot_41_call();
    const se_translator_scope translator;
    try {
        return static_cast<api::GSErrCode>(forward());
    } catch (...) {
        show_internal_error(fault_details(std::current_exception()));
    }
    return 0;
}

}  // namespace

api::GSErrCode menu_command_callback(const void* menu_params) {
    return callback_frame([&] { return application().menu_command(menu_params); });
}

api::GSErrCode element_event_callback(const void* notification) {
    return callback_frame([&] { return application().element_event(notification); });
}

api::GSErrCode selection_change_callback(const void* selection) {
    return callback_frame([&] { return application().selection_changed(selection); });
}

api::GSErrCode project_event_callback(std::uint32_t code, std::int32_t parameter) {
    return callback_frame([&] { return application().project_event(code, static_cast<std::uint32_t>(parameter)); });
}

api::GSErrCode module_command_callback(GSHandle params, GSHandle result, bool silent) {
    return callback_frame([&] { return application().module_command(api::code::EDIT, 1, params, result, silent); });
}

}  // namespace Archi_frame
