// The simulated host's life cycle: loading the add-on, the start-up handshake, menu commands,
// project events and the queue that delivers element notifications.
#include "host/app/host.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/guid_source.h"
#include "host/model/project_file.h"
#include "host/model/text.h"
#include "host/parts/part_scripts.h"
#include "host/services/attribute_panels.h"
#include "host/services/host_state.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/GSCharCode.hpp"
#include "platform/io/FileSystem.hpp"

namespace host {

namespace {

// The host built last, until its destructor runs. A second host simply takes the place over, so
// the destructor clears it only when it still points to the host being destroyed.
Host* g_current = nullptr;

// A fresh temporary folder for the special folders, or "" when none can be made.
std::string make_temporary_file_root() {
    // The error code overload keeps a missing temporary folder from throwing; the constructor then
    // goes on without a file root.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return std::string();
    std::string pattern = (base / "stavework-host-XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the folder, so it needs the string's own
    // writable buffer: "/tmp/stavework-host-XXXXXX" comes back with a unique ending.
    if (mkdtemp(pattern.data()) == nullptr) return std::string();
    return pattern;
}

// Deletes a folder from make_temporary_file_root and empties the caller's string, so a second call
// does nothing. The file root is dropped first if it is this folder, so that it never names a
// deleted one.
void remove_made_file_root(std::string& made) {
    if (made.empty()) return;
    if (IO::FileSystem::GetRoot() == std::filesystem::path(made)) IO::FileSystem::SetRoot({});
    std::error_code ec;
    // A folder that cannot be removed is left behind without a throw, because the destructor calls
    // this too.
    std::filesystem::remove_all(made, ec);
    made.clear();
}
}  // namespace

// The state is made current and the function table bound before any add-on can be loaded, since
// start passes the address of that table. The state, the services and the dialog driver hold plain
// pointers into this object, which the destructor takes back.
Host::Host() : impl_(std::make_unique<HostState>()) {
    g_current = this;
    impl_->user = &user_;
    HostServices::make_current(impl_.get());
    seed_guids(kDefaultGuidSeed);
    HostServices::bind(impl_->table);
    register_builtin_part_scripts();
    DG::SetUserDriver(&user_);
    // A root that was set before the host existed is kept and not recorded, so the destructor
    // neither resets nor deletes it.
    if (IO::FileSystem::GetRoot().empty()) {
        impl_->made_file_root = make_temporary_file_root();
        // When the file system refuses the new folder it is deleted at once, which also empties
        // made_file_root.
        if (!impl_->made_file_root.empty() && IO::FileSystem::SetRoot(impl_->made_file_root) != NoError)
            remove_made_file_root(impl_->made_file_root);
    }
}

// The qualification is needed: an unqualified name would find this member and call it without end.
void Host::seed_guids(std::uint64_t seed) { host::seed_guids(seed); }

// A refused path returns false before any record of the host changes. The accepted root is read
// back from the file system, so the destructor later compares it in the same form.
bool Host::set_file_root(const std::string& native_path) {
    if (IO::FileSystem::SetRoot(native_path) != NoError) return false;
    impl_->given_file_root = IO::FileSystem::GetRoot().string();
    // The temporary folder goes only when the new root is another one; a caller that passes the
    // temporary folder itself keeps it.
    if (!impl_->made_file_root.empty() && IO::FileSystem::GetRoot() != std::filesystem::path(impl_->made_file_root)) {
        std::error_code ec;
        std::filesystem::remove_all(impl_->made_file_root, ec);
        impl_->made_file_root.clear();
    }
    return true;
}

std::string Host::file_root() const { return IO::FileSystem::GetRoot().string(); }

// The add-on is unloaded first, so that its free data call still finds the services, the dialog
// driver and the file root in place.
Host::~Host() {
    unload();
    remove_made_file_root(impl_->made_file_root);
    // Nothing writes into a given root once its host has gone.
    if (!impl_->given_file_root.empty() && IO::FileSystem::GetRoot() == std::filesystem::path(impl_->given_file_root))
        IO::FileSystem::SetRoot({});
    // A host built later has put its own pointers there, and they must survive the end of this
    // one.
    if (g_current == this) {
        g_current = nullptr;
        HostServices::make_current(nullptr);
        DG::SetUserDriver(nullptr);
    }
}

Host* Host::current() { return g_current; }

// Opens the library and looks up its two exported functions, but calls neither; that is left to
// start. Each refusal goes through fail, which fills the optional error text and the log.
bool Host::load(const std::string& module_path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        impl_->add_log("load refused: " + why);
        return false;
    };
    if (loaded()) return fail("an add-on is loaded already");
    // RTLD_NOW makes an unresolved symbol fail here, where dlerror can explain it, and not at some
    // later call. RTLD_LOCAL keeps the add-on's symbols from resolving those of libraries loaded
    // afterwards.
    void* lib = dlopen(module_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        // dlerror clears its message when read, so the pointer is fetched once and tested, with a
        // text of our own for null.
        const char* e = dlerror();
        return fail(e ? std::string(e) : module_path + ": cannot be loaded");
    }
    auto get = reinterpret_cast<GetExportedFuncAddrsFn>(dlsym(lib, "GetExportedFuncAddrs"));
    auto set = reinterpret_cast<SetImportedFuncAddrsFn>(dlsym(lib, "SetImportedFuncAddrs"));
    if (!get || !set) {
        // The handle is not stored yet, so unload would never close it.
        dlclose(lib);
        return fail(module_path + ": does not export GetExportedFuncAddrs and SetImportedFuncAddrs");
    }
    // Reached only when both functions were found, so a refused load leaves the records of the
    // previous add-on alone. The new values must be set after this call.
    impl_->forget_addon();
    impl_->library = lib;
    impl_->linked = false;
    impl_->get_exported = get;
    impl_->set_imported = set;
    impl_->module_name = std::filesystem::path(module_path).filename().string();
    std::error_code ec;
    auto absolute = std::filesystem::absolute(module_path, ec);
    // With "/work" as the current folder, "build/../addon.so" becomes "/work/addon.so" and the
    // add-on folder "/work". If no absolute path can be formed, the path stays as given.
    impl_->own_location = ec ? module_path : absolute.lexically_normal().string();
    IO::FileSystem::SetAddOnFolder(std::filesystem::path(impl_->own_location).parent_path());
    impl_->add_log("loaded " + impl_->module_name);
    return true;
}

// Takes an add-on that is part of this process. Without a library handle the linked flag marks it
// as loaded, and unload has nothing to close. Null functions are refused here because start calls
// them untested. The add-on's location is not set; set_own_location does that.
bool Host::load_linked(GetExportedFuncAddrsFn get_exported, SetImportedFuncAddrsFn set_imported,
                       const std::string& module_name) {
    if (loaded() || !get_exported || !set_imported) return false;
    impl_->forget_addon();
    impl_->library = nullptr;
    impl_->linked = true;
    impl_->get_exported = get_exported;
    impl_->set_imported = set_imported;
    impl_->module_name = module_name;
    impl_->add_log("loaded " + module_name + " (in process)");
    return true;
}

// Runs the handshake in fixed order: description record, function table, environment check,
// interface registration, initialise. The first failure ends it. Until initialise has been called
// a failed start may be repeated; after that it is refused until the add-on is unloaded.
api::GSErrCode Host::start(std::uint32_t application_kind) {
    HostState& d = *impl_;
    if (!loaded()) {
        d.add_log("start refused: no add-on loaded");
        return api::err::BadParameter;
    }
    if (d.initialise_called) {
        d.add_log("start refused: the add-on was started already");
        return api::err::BadParameter;
    }
    namespace ex = api::rec::exported;
    // The record comes with other bytes in it: the add-on clears it itself.
    d.exported.assign(ex::Size, 0xA5);
    d.get_exported(d.exported.data());
    const void* r = d.exported.data();
    d.check_environment = reinterpret_cast<api::fn::EntryCheckEnvironment>(api::get<void*>(r, ex::CheckEnvironment));
    d.register_interface = reinterpret_cast<api::fn::EntryRegisterInterface>(api::get<void*>(r, ex::RegisterInterface));
    d.initialize = reinterpret_cast<api::fn::EntryInitialize>(api::get<void*>(r, ex::Initialize));
    d.free_data = reinterpret_cast<api::fn::EntryFreeData>(api::get<void*>(r, ex::FreeData));
    // The four pointers have only been copied so far. None is called before both version fields
    // match and, in the next test, all four prove to be set.
    if (api::get<std::uint32_t>(r, ex::Version) != ex::VersionValue ||
        api::get<std::uint32_t>(r, ex::ApiVersion) != ex::ApiVersionValue) {
        d.add_log("add-on refused: its description record has another version");
        return api::err::BadParameter;
    }
    if (!d.check_environment || !d.register_interface || !d.initialize || !d.free_data) {
        d.add_log("add-on refused: an entry point is missing from its description record");
        return api::err::BadParameter;
    }

    // The function table goes over before the other entry points run, so they can already have it.
    // The add-on receives the address of the host's own table.
    api::GSErrCode e = d.call_addon("SetImportedFuncAddrs", [&] { return d.set_imported(&d.table); });
    if (e != api::err::NoError) return e;

    namespace env = api::rec::environment;
    // The record starts zeroed with only the application kind filled in. The add-on writes its
    // name and description into it, and both are read even when it then declines to register.
    std::vector<std::uint8_t> record(env::Size, 0);
    api::set<std::uint32_t>(record.data(), env::ApplicationKind, application_kind);
    d.check_environment_result = d.call_addon("check environment", [&] { return d.check_environment(record.data()); });
    d.addon_name = text::read_c_field(record.data() + env::Name, env::TextField);
    d.addon_description = text::read_c_field(record.data() + env::Description, env::TextField);
    // Zero is the add-on's answer that it does not want to register here. It gets a result of its
    // own, and neither registration nor initialise follows.
    if (d.check_environment_result == 0) {
        d.add_log("add-on does not register");
        return NotRegistered;
    }

    e = d.call_addon("register interface", [&] { return d.register_interface(); });
    if (e != api::err::NoError) return e;

    // Set before the call, so that even a failed initialise is followed by free data in unload.
    // The started flag, in contrast, needs a result without error.
    d.initialise_called = true;
    e = d.call_addon("initialise", [&] { return d.initialize(d.module_handle); });
    d.started = e == api::err::NoError;
    return e;
}

// Does nothing when no add-on is loaded, so the destructor may call it in any state. Afterwards
// load, load_linked and start can be used afresh.
void Host::unload() {
    HostState& d = *impl_;
    if (!loaded()) return;
    // Free data answers initialise: an add-on that was loaded but never got that far is not asked
    // to release anything.
    if (d.initialise_called && d.free_data) {
        d.call_addon("free data", [&] { return d.free_data(); });
    }
    // Registrations and entry pointers go before dlclose, because that call can unmap the code
    // they lead to.
    d.reset_registrations();
    d.started = false;
    d.initialise_called = false;
    d.check_environment = nullptr;
    d.register_interface = nullptr;
    d.initialize = nullptr;
    d.free_data = nullptr;
    d.get_exported = nullptr;
    d.set_imported = nullptr;
    if (d.library) {
        dlclose(d.library);
        d.library = nullptr;
    }
    d.linked = false;
    d.add_log("unloaded " + d.module_name);
}

// A linked add-on has no library handle, so either sign counts.
bool Host::loaded() const { return impl_->library != nullptr || impl_->linked; }

// Holds the bytes as the add-on left them, also when start refused it because of them.
const std::vector<std::uint8_t>& Host::exported_record() const { return impl_->exported; }
api::GSErrCode Host::check_environment_result() const { return impl_->check_environment_result; }
std::string Host::addon_name() const { return impl_->addon_name; }
std::string Host::addon_description() const { return impl_->addon_description; }
const RegisteredMenu& Host::menu() const { return impl_->menu; }
const std::vector<Installation>& Host::installations() const { return impl_->installations; }
api::FunctionTable& Host::table() { return impl_->table; }

// Empties one entry of the function table; numbers outside 0 to kTableSlots - 1 are ignored.
void Host::clear_slot(int slot) {
    if (slot >= 0 && slot < api::kTableSlots) impl_->table.slot[slot] = nullptr;
}

// The arguments are captured by value, here and in the event methods below, so a delivery does not
// depend on the caller's variables.
api::GSErrCode Host::menu_command(std::int16_t menu_id, std::int32_t item) {
    HostState* d = impl_.get();
    return d->send([d, menu_id, item] { return d->deliver_menu(menu_id, item); });
}

// Takes the first item that is no separator and has exactly this title, and passes the item's own
// index, not its place in the list. No value means that no such item exists, which differs from an
// error code of the command.
std::optional<api::GSErrCode> Host::menu_command(const std::string& title) {
    for (const MenuItem& item : impl_->menu.items)
        if (!item.separator && item.title == title) return menu_command(impl_->menu.list_id, item.index);
    return std::nullopt;
}

// Runs the body as if it were a command of the add-on. An empty step name opens no undo step; with
// a name, the body is skipped when the step cannot be opened.
void Host::run_command(const std::function<void()>& body, const std::string& step) {
    HostState* d = impl_.get();
    d->call_addon(step.empty() ? std::string("command") : "command " + step, [&] {
        // Inside a step already open (a command running), the body's writes belong to it.
        if (!step.empty() && !d->undo_open && d->open_undo_step(step) != api::err::NoError) return api::err::BadParameter;
        body();
        return api::err::NoError;
    });
}

api::GSErrCode Host::project_event(std::uint32_t code, std::int32_t param) {
    HostState* d = impl_.get();
    return d->send([d, code, param] { return d->deliver_project_event(code, param); });
}

api::GSErrCode Host::element_event(std::uint32_t notification, std::int32_t element_type, const GS::Guid& guid) {
    HostState* d = impl_.get();
    return d->send([d, notification, element_type, guid] { return d->deliver_element_event(notification, element_type, guid); });
}

api::GSErrCode Host::selection_changed(const GS::Guid& guid) {
    HostState* d = impl_.get();
    return d->send([d, guid] { return d->deliver_selection(guid); });
}

// Looks for the exact pair of code and version: a handler for version 1 does not answer version 2.
// A missing or empty handler is noted among the deliveries. The call is made directly and not
// through send.
api::GSErrCode Host::module_command(std::uint32_t code, std::int32_t version, bool silent) {
    HostState& d = *impl_;
    auto it = d.command_handlers.find({code, version});
    std::string what = "command " + text::fourcc_text(code) + " version " + std::to_string(version);
    if (it == d.command_handlers.end() || !it->second) {
        d.deliveries.push_back(what + ": no handler");
        return api::err::FunctionMissing;
    }
    // The copy keeps the callable alive should the handler change its own registration while it
    // runs.
    auto handler = it->second;
    return d.call_addon(what, [&] { return handler(nullptr, nullptr, silent); });
}

void Host::close_project() { impl_->close_open_project(); }

// The old project is closed before the add-on hears of the new one; the flag only chooses which of
// the two events is sent.
void Host::new_project(bool reset_settings) {
    impl_->close_open_project();
    impl_->add_log("project new");
    project_event(reset_settings ? api::project_event::NewAndReset : api::project_event::New);
}

void Host::set_parts_dir(const std::string& folder) { impl_->parts_dir = folder; }
const std::string& Host::parts_dir() const { return impl_->parts_dir; }

const std::vector<std::string>& Host::deliveries() const { return impl_->deliveries; }

// Reads into a separate model first, so a file that cannot be loaded leaves the open project and
// its events untouched.
bool Host::open_project(const std::string& path, std::string* error) {
    Model loaded_model;
    try {
        loaded_model = load_project(path, impl_->parts_dir);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    loaded_model.info.location = ec ? path : absolute.lexically_normal().string();
    loaded_model.info.untitled = false;
    // The old project closes while its model is still in place. The add-on gets the open event,
    // and then the window event, only once the new model can be read.
    impl_->close_open_project();
    impl_->replace_model(std::move(loaded_model));
    impl_->add_log("project opened " + std::filesystem::path(path).filename().string());
    project_event(api::project_event::Open);
    project_event(api::project_event::WindowChanged);
    return true;
}

// The add-on gets the event before the model is written, and its result does not stop the saving.
// A save that fails has therefore sent the event as well.
bool Host::save_project(const std::string& path, std::string* error) {
    project_event(api::project_event::PreSave);
    try {
        host::save_project(impl_->model, path);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    impl_->add_log("project saved " + std::filesystem::path(path).filename().string());
    return true;
}

// Replaces the whole selection, so an empty list deselects everything.
void Host::select(const std::vector<GS::Guid>& elements) {
    impl_->change_selection([&](std::vector<GS::Guid>& selection) { selection = elements; });
    impl_->settle();
}

// Number 0 stands for any number and picks the first database of the type in the model's order.
// While a command runs the switch is refused, so the front window does not change beneath it.
bool Host::switch_window(std::int32_t type, std::uint32_t number, std::string* error) {
    HostState& d = *impl_;
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (d.call_depth > 0) return refuse("a command runs");
    for (const View& v : d.model.databases)
        if (v.type == type && (number == 0 || v.number == number)) {
            d.bring_to_front(v);
            return true;
        }
    return refuse("the project has no window of type " + std::to_string(type) + " and number " + std::to_string(number));
}

namespace {

bool is_palette(const DG::DialogView& view) { return view.kind != DG::DialogView::Kind::Modal; }

// A dialog answers to its title or its name. An empty name is not compared, so it cannot match an
// empty search text.
bool names_dialog(const DG::DialogView& view, const std::string& dialog) {
    return GS::UTF16ToUTF8(view.title) == dialog || (!view.name.empty() && GS::UTF16ToUTF8(view.name) == dialog);
}

// Returns copies of what each dialog shows at this moment; an id that yields no view is passed
// over.
std::vector<DG::DialogView> open_palette_views() {
    std::vector<DG::DialogView> views;
    for (short id : DG::OpenDialogs())
        if (std::optional<DG::DialogView> view = DG::ViewDialog(id); view && is_palette(*view)) views.push_back(*view);
    return views;
}

}  // namespace

std::vector<std::string> Host::open_palettes() const {
    std::vector<std::string> names;
    for (const DG::DialogView& view : open_palette_views())
        names.push_back(GS::UTF16ToUTF8(view.title.empty() ? view.name : view.title));
    return names;
}

std::optional<DG::DialogView> Host::palette_view(const std::string& dialog) const {
    // The list is a temporary that ends with the loop, so the first match can be moved out of it.
    for (DG::DialogView& view : open_palette_views())
        if (names_dialog(view, dialog)) return std::move(view);
    return std::nullopt;
}

// Delivers one action to the first palette with this title or name. It is refused while a command
// runs, as the action calls into the add-on itself.
bool Host::palette_action(const std::string& dialog, const DG::DialogAction& action, std::string* error) {
    HostState& d = *impl_;
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (d.call_depth > 0) return refuse("a command runs");
    const std::optional<DG::DialogView> view = palette_view(dialog);
    if (!view) return refuse("no modeless dialog or palette \"" + dialog + "\" is open");
    bool delivered = false;
    std::string why;
    // The step itself reports no error; whether the action arrived travels through the captured
    // flag, and the reason through the text.
    d.call_addon("dialog \"" + dialog + "\"", [&] {
        delivered = DG::Deliver(view->id, action, &why);
        return api::err::NoError;
    });
    return delivered ? true : refuse(why);
}

// Plays one action a round and starts again from the first palette, until a full round finds none.
// With two actions for the first palette and one for the second, the order is first, first,
// second, and the result 3. A refused action ends the play with the count so far.
std::size_t Host::play_palette_actions(std::string* error) {
    std::size_t played = 0;
    for (bool again = true; again;) {
        again = false;
        for (const DG::DialogView& view : open_palette_views()) {
            std::optional<DG::DialogAction> action = user_.NextDialogAction(view);
            if (!action) continue;
            const std::string name = GS::UTF16ToUTF8(view.title.empty() ? view.name : view.title);
            if (!palette_action(name, *action, error)) return played;
            ++played;
            // The action may have opened or closed dialogs: look at them again.
            again = true;
            break;
        }
    }
    return played;
}

// Sends each palette one null message, unless a command runs. The views are collected beforehand,
// so a palette opened by one of these messages waits for the next idle.
void Host::idle() {
    HostState& d = *impl_;
    if (d.call_depth > 0) return;
    for (const DG::DialogView& view : open_palette_views()) {
        const std::string name = GS::UTF16ToUTF8(view.title.empty() ? view.name : view.title);
        d.call_addon("dialog \"" + name + "\" idle", [&] {
            DG::SendMessage(view.id, DG_MSG_NULL, 0, 0);
            return api::err::NoError;
        });
    }
}

// Null removes the transform. Otherwise the record must have at least Size readable bytes; they
// are copied, so it need not outlive the call.
void Host::set_action_transform(const void* record152) {
    if (!record152) {
        impl_->action_transform.reset();
        return;
    }
    std::array<std::uint8_t, api::rec::action_transform::Size> r;
    std::memcpy(r.data(), record152, r.size());
    impl_->action_transform = r;
}

// Replaces the location that load worked out: "/opt/a/b.so" gives the add-on folder "/opt/a". An
// empty path clears both.
void Host::set_own_location(const std::string& native_path) {
    impl_->own_location = native_path;
    IO::FileSystem::SetAddOnFolder(native_path.empty() ? std::filesystem::path()
                                                       : std::filesystem::path(native_path).parent_path());
}
bool Host::started() const { return impl_->started; }
const std::optional<std::string>& Host::escaped_exception() const { return impl_->escaped_exception; }
api::ModuleHandle Host::module_handle() const { return impl_->module_handle; }
int Host::slot41_calls() const { return impl_->slot41_calls; }

const std::vector<UndoStep>& Host::undo_steps() const { return impl_->undo_steps; }
bool Host::undo_step_open() const { return impl_->undo_open; }
bool Host::undo(std::string* step) { return impl_->undo(step); }
bool Host::redo(std::string* step) { return impl_->redo(step); }

// The names are copied, so the list stays valid when a later undo or redo changes the history.
std::vector<std::string> Host::undoable_steps() const {
    std::vector<std::string> names;
    for (const UndoRecord& r : impl_->undo_history) names.push_back(r.name);
    return names;
}

std::vector<std::string> Host::redoable_steps() const {
    std::vector<std::string> names;
    for (const UndoRecord& r : impl_->redo_history) names.push_back(r.name);
    return names;
}
bool Host::progress_window_open() const { return impl_->progress.open; }
void Host::set_progress_display(ProgressDisplay display) { impl_->progress_display = std::move(display); }
bool Host::groups_suspended() const { return impl_->groups_suspended; }
void Host::set_groups_suspended(bool on) { impl_->groups_suspended = on; }
const std::vector<LogLine>& Host::log() const { return impl_->log; }
void Host::clear_log() { impl_->log.clear(); }
ScriptedUser& Host::user() { return user_; }
// The caller owns the dialog, which is built on this host's state and the caller's panel.
std::unique_ptr<services::AttributeSettingsDialog> Host::open_attribute_settings(std::int32_t type, std::int16_t index,
                                                                                VBAD::APIAttrUIPanel& panel) {
    return std::make_unique<services::AttributeSettingsDialog>(*impl_, type, index, panel);
}

Model& Host::model() {
    // Whoever holds the model may change its walls directly: the wall index looks at every
    // wall again before its next answer.
    impl_->wall_index.check_later();
    return impl_->model;
}

const Model& Host::model() const { return impl_->model; }
// Gives the model without asking the wall index to look again. It suits callers that only read;
// whoever changes walls needs model() instead.
Model& Host::model_to_watch() { return impl_->model; }

}  // namespace host
