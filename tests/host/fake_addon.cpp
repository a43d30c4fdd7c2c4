/*
 * Plays the add-on's side of the handshake and records each call in the one shared State.
 * get_exported hands the host four entry points, set_imported copies the service table, and from
 * then on check, register_interface and initialise can give their full answers or call services.
 * initialise installs the handlers, which all report through note, and note also runs the test's
 * hook. The entry points write to the list directly, so the hook does not run during the
 * handshake. reset must come before a load, as it throws away the table and the handle.
 */
#include "tests/host/fake_addon.h"

#include <cstring>
#include <string>

#include "api/host_records.h"
#include "api/record.h"
#include "platform/gsroot/Guid.hpp"
#include "platform/gsroot/Resources.hpp"

namespace fake {

namespace {

// In list 32401 the first two strings are the menu titles and the items are numbered from the
// third, the separator included. The text after a caret is not part of the shown name:
// "First^ED^32500" is shown as "First".
const char kStrings[] =
    "STR# 32400\n"
    "\"Fake Addon\"\n"
    "\"A test add-on.\"\n"
    "STR# 32401\n"
    "\"Top\"\n"
    "\"Sub\"\n"
    "\"First^ED^32500\"\n"
    "\"-\"\n"
    "\"Second^S^D2^32501\"\n";

// A settings dialog: 1 OK, 2 Cancel, 3 a number field.
const char kStudSpacing[] =
    "name \"stud_spacing\"\n"
    "title \"Stud Spacing\"\n"
    "size 200 80\n"
    "item 1 1 0 0 70 20 \"OK\"\n"
    "item 1 1 80 0 70 20 \"Cancel\"\n"
    "item 11 0 0 30 70 20\n"
    "value 600\n";

// The sizes leave out the zero that ends each string literal, so the resource text doesn't end in
// a stray byte.
const stavework::EmbeddedFile kFiles[] = {
    {"strings.grc", reinterpret_cast<const unsigned char*>(kStrings), sizeof(kStrings) - 1},
    {"GDLG/32600.txt", reinterpret_cast<const unsigned char*>(kStudSpacing), sizeof(kStudSpacing) - 1},
};

// The static local registers the module once, at the first use, and later calls return the same
// one. The 2 is the number of entries in kFiles and must follow it.
GSResModule module() {
    static GSResModule m = RSRegisterModule(kModuleName, kFiles, 2);
    return m;
}

// The entry is written before the hook runs, so whatever the hook causes stands after it in the
// list.
void note(std::string s) {
    state().calls.push_back(std::move(s));
    if (state().inside) state().inside();
}

api::GSErrCode menu_handler(const void* params) {
    note("menu " + std::to_string(api::get<std::int16_t>(params, api::rec::menu_params::MenuId)) + "/" +
         std::to_string(api::get<std::int32_t>(params, api::rec::menu_params::Item)));
    return 0;
}

// Installed both for element types and for single elements. The GUID is stored before note, so the
// hook can already read it.
api::GSErrCode element_handler(const void* n) {
    state().notified = api::get<GS::Guid>(n, api::rec::element_notify::Guid);
    note("element " + std::to_string(api::get<std::int32_t>(n, api::rec::element_notify::Code)) + " type " +
         std::to_string(api::get<std::int32_t>(n, api::rec::element_notify::Type)));
    return 0;
}

api::GSErrCode project_handler(std::uint32_t code, std::int32_t) {
    note("project " + std::to_string(code));
    return 0;
}

api::GSErrCode selection_handler(const void* s) {
    note("selection " + api::get<GS::Guid>(s, api::rec::selection::Guid).ConvertToString());
    return 0;
}

api::GSErrCode command_handler(GSHandle, GSHandle, bool silent) {
    note(std::string("command ") + (silent ? "silent" : "loud"));
    return 0;
}

// Before the table has come it answers 0 and writes nothing. Afterwards it fills in the name and
// description and gives check_answer, 2 unless a test sets another.
api::GSErrCode check(void* env) {
    state().calls.push_back("check " + std::to_string(api::get<std::uint32_t>(env, api::rec::environment::ApplicationKind)));
    if (!state().received) return 0;
    std::strcpy(reinterpret_cast<char*>(api::at(env, api::rec::environment::Name)), "Fake Addon");
    std::strcpy(reinterpret_cast<char*>(api::at(env, api::rec::environment::Description)), "A test add-on.");
    return state().check_answer;
}

api::GSErrCode register_interface() {
    state().calls.push_back("register");
    api::Record<api::rec::menu_register::Size> r;
    r.set<std::uint16_t>(api::rec::menu_register::ListId, 32401);
    r.set<std::uint32_t>(api::rec::menu_register::Kind, 4);
    // Goes to the slot directly because call would pass the module handle first, and this service
    // takes just the record.
    return reinterpret_cast<api::fn::MenuRegister>(state().table.slot[api::MenuRegister])(r.data());
}

api::GSErrCode initialise(api::ModuleHandle handle) {
    // Has to be set before the installs below, since call passes it as the first argument of every
    // service.
    state().handle = handle;
    state().calls.push_back("initialise");
    // A test can make start-up fail, or have it succeed with no handlers installed; either way no
    // service is called.
    if (state().initialise_answer != 0 || !state().install_handlers) return state().initialise_answer;
    call<api::fn::MenuHandlerInstall>(api::MenuHandlerInstall, std::int16_t(32401), &menu_handler);
    call<api::fn::ElementTypeNotifyInstall>(api::ElementTypeNotifyInstall, std::int32_t(0), &element_handler);
    for (std::uint32_t code : state().project_codes)
        call<api::fn::ProjectNotifyInstall>(api::ProjectNotifyInstall, code, &project_handler);
    call<api::fn::SelectionNotifyInstall>(api::SelectionNotifyInstall, &selection_handler);
    call<api::fn::ElementNotifyInstall>(api::ElementNotifyInstall, &element_handler);
    // The answer of this last install is the answer of the whole start-up; those of the earlier
    // installs are not looked at.
    return call<api::fn::ModuleCommandHandlerInstall>(api::ModuleCommandHandlerInstall, api::code::EDIT, std::int32_t(1),
                                                      &command_handler);
}

api::GSErrCode free_data() {
    state().calls.push_back("free");
    state().handle = 0;
    return 0;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

GSResModule resource_module() { return module(); }

// Registers the module if that hasn't happened yet, then puts all fields back to their defaults,
// the hook included. Services can't be called again until a host has loaded the fake.
void reset() {
    module();
    state() = State();
}

void get_exported(void* record) {
    // Fields of the record that are not set below read as zero.
    std::memset(record, 0, api::rec::exported::Size);
    api::set<std::uint32_t>(record, api::rec::exported::Version, state().exported_version);
    api::set<void*>(record, api::rec::exported::CheckEnvironment, reinterpret_cast<void*>(&check));
    api::set<void*>(record, api::rec::exported::RegisterInterface, reinterpret_cast<void*>(&register_interface));
    api::set<void*>(record, api::rec::exported::Initialize, reinterpret_cast<void*>(&initialise));
    api::set<void*>(record, api::rec::exported::FreeData, reinterpret_cast<void*>(&free_data));
    api::set<std::uint32_t>(record, api::rec::exported::ApiVersion, api::rec::exported::ApiVersionValue);
}

api::GSErrCode set_imported(const void* table) {
    std::memcpy(&state().table, table, sizeof(api::FunctionTable));
    // Changes what check answers from now on.
    state().received = true;
    state().calls.push_back("table");
    return 0;
}

api::GSErrCode dispatch(int slot, std::uint32_t code, void* p1, void* p2, void* p3) {
    return call<api::fn::Dispatcher>(slot, code, p1, p2, p3);
}

}  // namespace fake
