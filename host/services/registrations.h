// What the add-on registered with the host (its entry points, menu and handler
// installations), and the undo steps and log lines the host keeps of a run: records the
// services fill and the application shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "api/host_codes.h"

namespace host {

using GetExportedFuncAddrsFn = void (*)(void* record120);
using SetImportedFuncAddrsFn = api::GSErrCode (*)(const void* table);

// A handler installation, in the order the add-on made them.
struct Installation {
    int slot = 0;                  // 22, 23, 210, 212, 214 or 215
    std::uint32_t code = 0;        // command code, menu id, event code or element type
    std::int32_t version = 0;      // for the command handler
    void (*handler)() = nullptr;
};

// The steps the user can undo: the oldest go when there are more. Each step keeps only
// what it changed, so that the history's memory follows the size of the edits, not of the
// project.
constexpr std::size_t kUndoDepth = 100;

// One undo step the add-on opened.
struct UndoStep {
    std::string name;
    bool closed = false;
    int changes = 0;              // model changes made while it was open
    bool closed_by_host = false;  // the command returned with it open, and the host closed it
};

// One line of the host's log of user-visible state changes (progress window, undo steps,
// group suspension, rebuilds ...), e.g. "progress open 'Placing Frames' phases=1".
using LogLine = std::string;

struct MenuItem {
    int index = 0;        // 1-based, separators counted
    std::string text;     // as registered, suffixes included ("Place Frames^32515")
    std::string title;    // the shown text ("Place Frames"); "-" for a separator
    bool separator = false;
    std::vector<std::string> codes;  // the suffixes after '^' in order ("ED", "D2", "32527")
};

struct RegisteredMenu {
    std::int16_t list_id = 0;
    std::string top;      // "Tarnwick"
    std::string submenu;  // "Stavework"
    std::vector<MenuItem> items;
};

}  // namespace host
