// The exported functions and the start-up and shut-down entry points the host calls, each
// refused until the host's function table has arrived.
#include "app/entry_points.h"

#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "attributes/project_data.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "app/callbacks.h"
#include "core/host_call.h"
#include "core/resources.h"
#include "core/text_helpers.h"
#include "framing/dialogs/find_and_select_dlg.h"
#include "framing/dialogs/framing_dlg_settings.h"
#include "framing/dialogs/macro_manager.h"
#include "framing/members/dimension_frame.h"
#include "framing/members/editing_functions.h"
#include "framing/members/elevate_frame.h"
#include "framing/members/synchronise_elevation.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/update_frame.h"
#include "framing/schedules/label_frame_members.h"
#include "framing/schedules/reference_panels.h"
#include "services/language_file.h"

namespace Archi_frame {

namespace {

// Gives the host four guarded entry points, takes the host's function table, and runs the start-up
// and shut-down steps behind the guards. Each guard tests the received flag that
// SetImportedFuncAddrs sets in the shared boundary; the initialize guard also stores the module
// handle there and the free-data guard clears it. The environment check, the interface
// registration and the initialisation each prepare the resources before they read texts or menu
// numbers. Initialisation sets up the application, its tasks and its settings loader before it
// installs the callbacks, so an event that arrives afterwards finds them in place.
constexpr const char* addon_file_name = "Tarnwick Stavework.apx";
constexpr std::uint16_t name_list_id = 32400;

// The add-on's string into a fixed host text field, from its own resources.
void copy_own_string(void* record, std::size_t offset, std::size_t size, std::uint16_t list_id, std::int16_t index) {
    host_resource_string_get(reinterpret_cast<char*>(api::at(record, offset)), size, list_id, index);
}

}  // namespace

// Guards.

api::GSErrCode host_entry_check_environment(void* environment) {
    // Without the table this guard answers 0, the same answer check_environment gives for an
    // application kind it declines, where the other three guards answer TableMissing.
    if (!host::boundary().received) return 0;
    return check_environment(environment);
}

api::GSErrCode host_entry_register_interface() {
    if (!host::boundary().received) return api::err::TableMissing;
    return register_interface();
}

api::GSErrCode host_entry_initialize(api::ModuleHandle module_handle) {
    if (!host::boundary().received) return api::err::TableMissing;
    // The handle is stored before initialize runs, because the host calls made in there may need
    // it.
    host::boundary().module_handle = module_handle;
    return initialize();
}

api::GSErrCode host_entry_free_data() {
    if (!host::boundary().received) return api::err::TableMissing;
    // The handle is cleared only after free_data, so the application's exit still runs with it in
    // place; the answer is held in a local meanwhile.
    const api::GSErrCode result = free_data();
    host::boundary().module_handle = 0;
    return result;
}

// Entry points.

void prepare_resources() {
    // The base is reset before the language is asked for, so each entry point starts from the same
    // state whatever an earlier one left behind.
    set_resource_base(0);
    // Asking for the current language (re)loads the language settings; the name is not used.
    application_language().current_language();
}

api::GSErrCode check_environment(void* environment) {
    namespace env = api::rec::environment;
    prepare_resources();
    // A non-zero application kind is declined here, before a field of the record is written.
    if (api::get<std::uint32_t>(environment, env::ApplicationKind) != 0) return 0;
    api::set<std::uint16_t>(environment, env::Field4, 10);
    api::set<std::uint16_t>(environment, env::Field6, 0xFFFF);
    // The list number is relative to the resource base: a base of 0 gives list 32400, whose string
    // 1 is the name and string 2 the description.
    const std::uint16_t list = static_cast<std::uint16_t>(resource_base() + name_list_id);
    // The add-on's own resource module must be active while the two strings are read. The module
    // that was active before is kept and put back afterwards, so the caller's resource lookups are
    // not redirected.
    const GSResModule previous = host_resources_activate_own();
    copy_own_string(environment, env::Name, env::TextField, list, 1);
    copy_own_string(environment, env::Description, env::TextField, list, 2);
    host_resources_set_active(previous);
    return 2;
}

api::GSErrCode register_interface() {
    // The module handle is first stored by the initialize guard, so this step makes both of its
    // host calls through call_without_handle.
    host::call_without_handle<api::fn::Slot13>(api::Slot13, static_cast<void*>(nullptr));
    prepare_resources();
    namespace menu = api::rec::menu_register;
    api::Record<menu::Size> record;
    record.set<std::uint16_t>(menu::ListId, static_cast<std::uint16_t>(addon_menu_id()));
    record.set<std::uint16_t>(menu::Zero2, 0);
    record.set<std::uint32_t>(menu::Zero4, 0);
    record.set<std::uint32_t>(menu::Kind, 4);
    // The host's answer to the menu registration becomes the answer of the entry point.
    return host::call_without_handle<api::fn::MenuRegister>(api::MenuRegister, static_cast<const void*>(record.data()));
}

api::GSErrCode initialize() {
    prepare_resources();
    Archi_application& app = application();
    // The application is initialised first, as the tasks and the loader below are handed to it.
    app.init(addon_file_name);
    host_slot_41_call();
    // A fault in a palette's message is shown as a callback's would be.
    set_fault_reporter(&show_internal_error);

    // Each registration puts the task at the front, so they are asked in the reverse order:
    // place_frames, which claims every item of the menu, last.
    app.register_task(new place_frames(), false);
    app.register_task(new framing_dlg_settings(), false);
    app.register_task(new KVRFraming::reference_panels(), false);
    app.register_task(new synchronise_elevation(), false);
    app.register_task(new dimension_frame(), false);
    app.register_task(new update_frame(), false);
    app.register_task(new elevate_frame(), false);
    app.register_task(new label_frame_members(), false);
    app.register_task(new macro_manager(), false);
    app.register_task(new editing_functions(), false);
    // Registered last and so put at the front: find_and_select_dlg is asked first, then
    // editing_functions, and so on back to place_frames.
    app.register_task(new find_and_select_dlg(), false);

    // The loader lives as long as the library.
    static project_data settings_loader;
    // The loader must be set before a project's settings are first asked for: without one the
    // project context makes no settings store.
    app.set_data_loader(&settings_loader);

    // From here on the host can call back into the add-on, so new set-up steps that a callback
    // relies on belong above this line. The menu number must be the one register_interface put in
    // its record.
    host::call<api::fn::MenuHandlerInstall>(api::MenuHandlerInstall, addon_menu_id(),
                                            static_cast<api::MenuCommandHandler>(&menu_command_callback));
    host::call<api::fn::ElementTypeNotifyInstall>(api::ElementTypeNotifyInstall, 0,
                                                  static_cast<api::ElementEventHandler>(&element_event_callback));
    // The close and quit events (32, 64) are asked for as well: the context of a closed
    // project must not serve the next one.
    for (std::uint32_t code : installed_project_events)
        host::call<api::fn::ProjectNotifyInstall>(api::ProjectNotifyInstall, code,
                                                  static_cast<api::ProjectEventHandler>(&project_event_callback));
    host::call<api::fn::SelectionNotifyInstall>(api::SelectionNotifyInstall,
                                                static_cast<api::SelectionHandler>(&selection_change_callback));
    // The same callback serves this installation and the element-type one above, so both kinds of
    // notification arrive at the application's element_event.
    host::call<api::fn::ElementNotifyInstall>(api::ElementNotifyInstall,
                                              static_cast<api::ElementEventHandler>(&element_event_callback));
    // The answer of this last installation is what initialize returns to the host.
    return host::call<api::fn::ModuleCommandHandlerInstall>(
        api::ModuleCommandHandlerInstall, api::code::EDIT, 1,
        static_cast<api::ModuleCommandHandler>(&module_command_callback));
}

api::GSErrCode free_data() {
    application().exit();
    return 0;
}

}  // namespace Archi_frame

extern "C" {

void GetExportedFuncAddrs(void* record) {
    namespace ex = api::rec::exported;
    // The record is cleared first, so a field not set below reads as zero. No host function is
    // called here, which lets the function run before the table has arrived.
    Archi_frame::zero_memory(record, ex::Size);
    api::set<std::uint32_t>(record, ex::Version, ex::VersionValue);
    // The guards go into the record, not the functions behind them, so a host call cannot get past
    // the test of the received flag.
    api::set<void*>(record, ex::CheckEnvironment, reinterpret_cast<void*>(&Archi_frame::host_entry_check_environment));
    api::set<void*>(record, ex::RegisterInterface,
                    reinterpret_cast<void*>(&Archi_frame::host_entry_register_interface));
    api::set<void*>(record, ex::Initialize, reinterpret_cast<void*>(&Archi_frame::host_entry_initialize));
    api::set<void*>(record, ex::FreeData, reinterpret_cast<void*>(&Archi_frame::host_entry_free_data));
    api::set<std::uint32_t>(record, ex::ApiVersion, ex::ApiVersionValue);
}

api::GSErrCode SetImportedFuncAddrs(const void* table) {
    Archi_frame::host::Boundary& b = Archi_frame::host::boundary();
    // The table is copied whole into the boundary, so the add-on does not depend on the caller's
    // memory after this returns.
    std::memcpy(&b.table, table, api::kTableBytes);
    // Set after the copy, since this flag is what opens the guards.
    b.received = true;
    return 0;
}

}  // extern "C"
