// Registration services: the add-on's menu (6), the two interface calls made before the
// module handle is known (13) or at every callback (41), and the handler installations
// (22, 23, 210, 212, 214, 215), each recorded in the order the add-on made them.
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "host/services/service_util.h"
#include "platform/gsroot/Resources.hpp"

namespace host::services {

namespace {

// "Place Frames^32515" -> title "Place Frames", codes {"32515"}.
MenuItem parse_item(int index, const std::string& text) {
    MenuItem item;
    item.index = index;
    item.text = text;
    std::size_t caret = text.find('^');
    // Without a caret, find returns npos, so substr takes the whole text as the title and the loop
    // is skipped.
    item.title = text.substr(0, caret);
    while (caret != std::string::npos) {
        std::size_t next = text.find('^', caret + 1);
        // Each code runs from one caret to the next or to the end. For "A^1^2" the carets are at 1
        // and 3: the first code has length 3 - 1 - 1 = 1 and is "1", the second is the rest, "2".
        // A trailing caret yields an empty code.
        item.codes.push_back(text.substr(caret + 1, next == std::string::npos ? std::string::npos : next - caret - 1));
        caret = next;
    }
    item.separator = item.title == "-";
    return item;
}

// Reads the menu from the add-on's string list. No handle is passed at this stage, so the state
// comes from HostServices::impl() and the resource module is found by name.
api::GSErrCode menu_register(const void* record) {
    HostState* d = HostServices::impl();
    if (!d) return api::err::BadParameter;
    if (!record) return api::err::BadParameter;
    namespace mr = api::rec::menu_register;
    const std::uint16_t list_id = api::get<std::uint16_t>(record, mr::ListId);
    GSResModule module = RSFindModule(d->module_name.c_str());
    // A missing module counts as -1, which lets one test refuse it together with lists that are
    // too short. The first two strings are required; a list of exactly two gives a menu without
    // items.
    Int32 count = module ? RSGetIndStringCount(GSResID(list_id), module) : -1;
    if (count < 2) {
        d->add_log("menu registration refused: string list " + std::to_string(list_id) + " of " + d->module_name +
                   (count < 0 ? " does not exist" : " has no menu"));
        return ErrResNotFound;
    }
    auto item_text = [&](Int32 i) {
        std::vector<char> buffer(1024, '\0');
        RSGetIndString(buffer.data(), USize(buffer.size()), GSResID(list_id), i, module);
        return std::string(buffer.data());
    };
    RegisteredMenu menu;
    menu.list_id = std::int16_t(list_id);
    menu.top = item_text(1);
    menu.submenu = item_text(2);
    // String positions start at 1 and the items at position 3, so item indices start at 1 as well:
    // a list of five strings gives items 1, 2 and 3.
    for (Int32 i = 3; i <= count; ++i) menu.items.push_back(parse_item(int(i - 2), item_text(i)));
    // The menu is built completely before it replaces the former one. The flags are then emptied,
    // because they were set for the menu that has just gone.
    d->menu = std::move(menu);
    d->menu_registered = true;
    d->menu_flags.clear();
    d->add_log("menu registered: " + d->menu.top + " > " + d->menu.submenu + " (" +
               std::to_string(d->menu.items.size()) + " items)");
    return api::err::NoError;
}

api::GSErrCode slot13(void*) { return api::err::NoError; }

// Only counts the calls that come with a known handle; the flag is ignored.
void slot41(api::ModuleHandle handle, bool) {
    if (HostState* d = host_for(handle, "service 41")) ++d->slot41_calls;
}

// Appends to a history that also keeps removals, as entries with a null handler. The handlers in
// force are held in the separate maps and members. The function pointer is stored under a neutral
// type and must be cast back to its real one before any call through it.
void record(HostState& d, int slot, std::uint32_t code, std::int32_t version, void (*handler)()) {
    d.installations.push_back(Installation{slot, code, version, handler});
}

api::GSErrCode install_command(api::ModuleHandle handle, std::uint32_t code, std::int32_t version,
                               api::ModuleCommandHandler handler) {
    HostState* d = host_for(handle, "command handler install");
    if (!d) return api::err::BadParameter;
    record(*d, api::ModuleCommandHandlerInstall, code, version, reinterpret_cast<void (*)()>(handler));
    // Code and version form the key together, so two versions of one command can be installed side
    // by side. Installing the same pair again replaces the handler, and null removes it.
    if (handler) d->command_handlers[{code, version}] = handler;
    else d->command_handlers.erase({code, version});
    return api::err::NoError;
}

api::GSErrCode install_menu(api::ModuleHandle handle, std::int16_t menu_id, api::MenuCommandHandler handler) {
    HostState* d = host_for(handle, "menu handler install");
    if (!d) return api::err::BadParameter;
    // menu_register has to come first and with the same list number. A refused call returns before
    // record, so it leaves no entry in the history.
    if (!d->menu_registered || d->menu.list_id != menu_id) {
        d->add_log("menu handler refused: no menu " + std::to_string(menu_id) + " was registered");
        return api::err::BadParameter;
    }
    // The step through uint16 prevents sign extension: list 40000 is held as -25536 and is
    // recorded as 40000 again, not as 4294941760.
    record(*d, api::MenuHandlerInstall, std::uint32_t(std::uint16_t(menu_id)), 0, reinterpret_cast<void (*)()>(handler));
    if (handler) d->menu_handlers[menu_id] = handler;
    else d->menu_handlers.erase(menu_id);
    return api::err::NoError;
}

// Keeps one handler per event code, with the code used whole as the key; null takes the entry out.
api::GSErrCode install_project(api::ModuleHandle handle, std::uint32_t code, api::ProjectEventHandler handler) {
    HostState* d = host_for(handle, "project event handler install");
    if (!d) return api::err::BadParameter;
    record(*d, api::ProjectNotifyInstall, code, 0, reinterpret_cast<void (*)()>(handler));
    if (handler) d->project_handlers[code] = handler;
    else d->project_handlers.erase(code);
    return api::err::NoError;
}

api::GSErrCode install_selection(api::ModuleHandle handle, api::SelectionHandler handler) {
    HostState* d = host_for(handle, "selection handler install");
    if (!d) return api::err::BadParameter;
    record(*d, api::SelectionNotifyInstall, 0, 0, reinterpret_cast<void (*)()>(handler));
    // There is a single selection handler, so a new one displaces the old, and storing null is
    // itself the removal.
    d->selection_handler = handler;
    return api::err::NoError;
}

// Handlers are kept per element type, apart from the one for watched elements that install_watched
// sets.
api::GSErrCode install_element_type(api::ModuleHandle handle, std::int32_t type, api::ElementEventHandler handler) {
    HostState* d = host_for(handle, "element handler install");
    if (!d) return api::err::BadParameter;
    record(*d, api::ElementTypeNotifyInstall, std::uint32_t(type), 0, reinterpret_cast<void (*)()>(handler));
    if (handler) d->element_type_handlers[type] = handler;
    else d->element_type_handlers.erase(type);
    return api::err::NoError;
}

api::GSErrCode install_watched(api::ModuleHandle handle, api::ElementEventHandler handler) {
    HostState* d = host_for(handle, "watched element handler install");
    if (!d) return api::err::BadParameter;
    record(*d, api::ElementNotifyInstall, 0, 0, reinterpret_cast<void (*)()>(handler));
    // One handler serves all watched elements; as with the selection, null clears it.
    d->watched_handler = handler;
    return api::err::NoError;
}

}  // namespace

// Each entry names the function type of its slot next to the slot number. The two must be changed
// together, since the add-on calls through the table with that signature.
void bind_handlers(api::FunctionTable& table) {
    put<api::fn::MenuRegister>(table, api::MenuRegister, &menu_register);
    put<api::fn::Slot13>(table, api::Slot13, &slot13);
    put<api::fn::Slot41>(table, api::Slot41, &slot41);
    put<api::fn::ModuleCommandHandlerInstall>(table, api::ModuleCommandHandlerInstall, &install_command);
    put<api::fn::MenuHandlerInstall>(table, api::MenuHandlerInstall, &install_menu);
    put<api::fn::ProjectNotifyInstall>(table, api::ProjectNotifyInstall, &install_project);
    put<api::fn::SelectionNotifyInstall>(table, api::SelectionNotifyInstall, &install_selection);
    put<api::fn::ElementTypeNotifyInstall>(table, api::ElementTypeNotifyInstall, &install_element_type);
    put<api::fn::ElementNotifyInstall>(table, api::ElementNotifyInstall, &install_watched);
}

}  // namespace host::services
