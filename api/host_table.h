// The function table the host hands to the add-on: 344 slots, one service each.
// Every service takes the add-on's module handle first, except the two that register
// interface calls before the handle is known (slots 6 and 13). Numbers are fixed once
// here and never reused; a slot the host leaves empty answers err::FunctionMissing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "api/host_codes.h"

namespace GS { struct Guid; }
using GSHandle = char**;

namespace api {

using ModuleHandle = std::uint64_t;
constexpr int kTableSlots = 344;
constexpr std::size_t kTableBytes = kTableSlots * sizeof(void*);  // 2752

using HostFunction = void (*)();
struct FunctionTable {
    HostFunction slot[kTableSlots];
};

// Handlers the add-on installs; the host calls them on its own thread.
using MenuCommandHandler = GSErrCode (*)(const void* menu_params);
using ElementEventHandler = GSErrCode (*)(const void* notification);
using SelectionHandler = GSErrCode (*)(const void* selection);
using ProjectEventHandler = GSErrCode (*)(std::uint32_t code, std::int32_t param);
using ModuleCommandHandler = GSErrCode (*)(GSHandle params, GSHandle result, bool silent);

enum Slot : int {
    // Numbers the host gives.
    MenuRegister = 6,                  // (no handle) 32-byte registration record
    Slot13 = 13,                       // (no handle) one null argument
    ModuleCommandHandlerInstall = 22,  // code, version, handler
    MenuHandlerInstall = 23,           // menu string-list id, handler
    Slot41 = 41,                       // bool; no result
    UndoStepOpen = 46,                 // undo step name (C text)
    UndoStepClose = 47,                // -
    EnvironmentCall = 58,              // dispatcher: 'ISSG', 'PROJ', 'SHAR', 'GDOP', 'CDOP', 'GLIB', 'GSTO', ...
    InterfaceCall = 59,                // dispatcher: 'GMIF', 'SMIF', progress codes, inputs, 'SUCC', ...
    UtilityCall = 60,                  // dispatcher: 'NTOE', 'CPIC', 'OPAR', 'GPAR', 'CHGP', 'CPAR', ...
    AutomateCall = 61,                 // dispatcher: 'PRNT', 'RBLD', ...
    AttributeCount = 70,               // attribute type -> count
    AttributeGet = 71,                 // 968-byte attribute record
    LibpartSearch = 87,                // 1344-byte library-part record
    ElementTool = 130,                 // elements, count, tool code, parameter
    ProjectNotifyInstall = 210,        // event code, handler
    SelectionNotifyInstall = 212,      // handler
    ElementTypeNotifyInstall = 214,    // element type (0 = every type), handler
    ElementNotifyInstall = 215,        // handler
    ActionTransformGet = 219,          // 152-byte transformation record
    SharedOnlineTest = 281,            // -> bool
    SharedModeTest = 282,              // -> bool

    // Numbers assigned by this project for the services the host names without one.
    DatabaseCall = 62,                 // dispatcher: 'GDAT', 'CDAT', 'GWIN', 'RBDB', 'STVS', ...
    OwnLocationGet = 100,              // IO::Location* out
    SharedFirstRightTest = 101,        // right code -> bool
    SharedSecondRightTest = 102,       // right code, GUID -> bool
    ReservationStatusGet = 103,        // GUID, i32* status (1 free, 2 held)
    ReservationReserve = 104,          // GUID array
    ReservationRelease = 105,          // GUID array
    ModuleDataInfoGet = 106,           // name (UTF-16), 16-byte info record out
    ModuleDataGet = 107,               // name (UTF-16), GSHandle* out
    ModuleDataStore = 108,             // name (UTF-16), data version, GSHandle data
    LibpartSectionGet = 109,           // library index, 12-byte section header, GSHandle* out
    ParamsDispose = 110,               // parameter handle owner
    LibpartGet = 111,                  // 1344-byte library-part record (index set)
    LibpartCount = 112,                // i32* count
    // The 3D model of an element: its body range, then the components of one body.
    Element3DInfoGet = 160,            // element type, database index, 40-byte 3D information out
    ModelComponentGet = 161,           // 984-byte component record (type and index set)
};

// Signatures of the services. Dispatchers share one shape: code and three arguments.
namespace fn {
// The add-on's entry points, as the description record of GetExportedFuncAddrs gives them.
using EntryCheckEnvironment = GSErrCode (*)(void* environment640);
using EntryRegisterInterface = GSErrCode (*)();
using EntryInitialize = GSErrCode (*)(ModuleHandle);
using EntryFreeData = GSErrCode (*)();

using MenuRegister = GSErrCode (*)(const void* record32);
using Slot13 = GSErrCode (*)(void* unused);
using ModuleCommandHandlerInstall = GSErrCode (*)(ModuleHandle, std::uint32_t code, std::int32_t version, ModuleCommandHandler);
using MenuHandlerInstall = GSErrCode (*)(ModuleHandle, std::int16_t menu_id, MenuCommandHandler);
using Slot41 = void (*)(ModuleHandle, bool);
using UndoStepOpen = GSErrCode (*)(ModuleHandle, const char* name);
using UndoStepClose = GSErrCode (*)(ModuleHandle);
using Dispatcher = GSErrCode (*)(ModuleHandle, std::uint32_t code, void* p1, void* p2, void* p3);
using AttributeCount = GSErrCode (*)(ModuleHandle, std::int32_t type, std::int32_t* count);
using AttributeGet = GSErrCode (*)(ModuleHandle, void* record968);
using LibpartSearch = GSErrCode (*)(ModuleHandle, void* record1344, bool flag);
using ElementTool = GSErrCode (*)(ModuleHandle, const GS::Guid* elements, std::int32_t count, std::uint32_t tool, void* param);
using ProjectNotifyInstall = GSErrCode (*)(ModuleHandle, std::uint32_t code, ProjectEventHandler);
using SelectionNotifyInstall = GSErrCode (*)(ModuleHandle, SelectionHandler);
using ElementTypeNotifyInstall = GSErrCode (*)(ModuleHandle, std::int32_t type, ElementEventHandler);
using ElementNotifyInstall = GSErrCode (*)(ModuleHandle, ElementEventHandler);
using ActionTransformGet = GSErrCode (*)(ModuleHandle, void* record152);
using BoolQuery = bool (*)(ModuleHandle);
using OwnLocationGet = GSErrCode (*)(ModuleHandle, void* io_location_out);
using ModuleDataInfoGet = GSErrCode (*)(ModuleHandle, const char16_t* name, void* info16);
using ModuleDataGet = GSErrCode (*)(ModuleHandle, const char16_t* name, GSHandle* data);
using ModuleDataStore = GSErrCode (*)(ModuleHandle, const char16_t* name, std::int32_t version, GSHandle data);
using LibpartSectionGet = GSErrCode (*)(ModuleHandle, std::int32_t library_index, const void* header12, GSHandle* data);
using LibpartGet = GSErrCode (*)(ModuleHandle, void* record1344);
using LibpartCount = GSErrCode (*)(ModuleHandle, std::int32_t* count);
using Element3DInfoGet = GSErrCode (*)(ModuleHandle, std::int32_t type, std::int32_t index, void* info40);
using ModelComponentGet = GSErrCode (*)(ModuleHandle, void* record984);
}  // namespace fn

}  // namespace api
