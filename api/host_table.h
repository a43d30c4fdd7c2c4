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

    // Numbers assigned by this project for the element model's services (elements, memos,
    // selection, sets, user data, notification, reservation, listing, edits, links).
    ElementGet = 113,                  // 2768-byte record (type + GUID, or type + index with a null GUID), flags
    ElementDefaultsGet = 114,          // record (type, variation), 344-byte memo out
    ElementDefaultsChange = 115,       // record, memo, 2768-byte change mask
    ElementMemoGet = 116,              // GUID, memo out, memo mask
    MemoDispose = 117,                 // memo: frees every handle, zeroes the 344 bytes
    ElementCreate = 118,               // record in/out (the host enters index and GUID), memo or null
    ElementCreateWithMarkers = 119,    // record, memo or null, count, block of marker entries
    ElementDelete = 120,               // handle of 104-byte headers, count
    ElementsChange = 121,              // handle of headers, count, template record, memo or null, change mask
    ElementChange = 122,               // record, change mask, memo or null, memo mask, with-delete flag
    ElementCount = 123,                // type -> i32 highest index of the type
    ElementFilter = 124,               // GUID, element_filter flags, variation -> bool
    ElementListGet = 125,              // type, element_filter flags, GSHandle* of GUIDs out
    ElementsRelease = 126,             // GUID array, count
    ElementsReserve = 127,             // GUID array, count, argument passed through
    ElementUserDataGet = 128,          // header, 24-byte user data out, flags
    ElementUserDataClear = 129,        // header
    ElementNotifyAttach = 131,         // header, flags
    ElementNotifyDetach = 132,         // header
    ElementNotifyList = 133,           // GSHandle* of headers out, i32* count out
    SelectionGet = 134,                // 96-byte selection info out, GSHandle* of pick records out, flags
    SelectionSet = 135,                // handle of pick records, count, select (0 removes)
    ElementSetCreate = 136,            // GUID array, count, 24-byte user data or null, set GUID out
    ElementSetDelete = 137,            // set GUID
    ElementSetGet = 138,               // set GUID, GSHandle* of GUIDs out, 24-byte user data out
    ElementSetList = 139,              // element GUID (null: every set), GSHandle* of set GUIDs out
    ElementComponentsGet = 140,        // type, index, GSHandle* of 56-byte entries out, i32* count
    ComponentGet = 141,                // 312-byte listing data in/out
    ListingDataGet = 142,              // key, type, index, 312-byte listing data in/out
    ElementEdit = 143,                 // handle of pick records, count, 160-byte edit record
    ReportWrite = 144,                 // text, flag
    ElementLinksGet = 148,             // GUID, GSHandle* of linked GUIDs out
    ElementLink = 149,                 // from GUID, to GUID, flags
    ElementRelationsGet = 150,         // GUID, element type (1: walls), 64-byte wall relations out
    NotifyParentElementGet = 151,      // 2768-byte record in/out: the notified element's former state
    ElementIdToGuid = 152,             // element type, i32 element id, GUID out
    // The 3D model of an element: its body range, then the components of one body.
    Element3DInfoGet = 160,            // element type, database index, 40-byte 3D information out
    ModelComponentGet = 161,           // 984-byte component record (type and index set)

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
    AttributeCreate = 170,             // 968-byte attribute record (index 0), 112-byte definitions
    AttributeModify = 171,             // 968-byte attribute record, 112-byte definitions
    AttributeMemoGet = 172,            // attribute type, index, 200-byte memo record out
    AttributeDefsDispose = 173,        // 112-byte definitions record
    LibpartDetailsGet = 200,           // library index, 3200-byte details record out
    LibpartParamsGet = 201,            // library index -> A, B, count, GSHandle* of parameter records
    LibpartSectionList = 202,          // library index, GSHandle* of 12-byte section headers out
    LibpartSectionUpdate = 203,        // library index, 12-byte header, content handle, section text
    LibpartParamSectionBuild = 204,    // 1344-byte record, parameter handle, A, B, 2D section, GSHandle* out
    LibpartCreate = 205,               // 1344-byte record: starts writing a part
    LibpartSectionAdd = 206,           // 12-byte header, content handle, section text: to the part being written
    LibpartSave = 207,                 // 1344-byte record: finishes the part being written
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

// Element services. Records are the sizes of host_records.h; a GUID list passed in is an
// array and a count, a list handed out is a new handle the caller kills (its size tells
// the count). Unless said otherwise a service answers 0 on success, err::BadIndex when
// the element (set, attribute) does not exist and err::BadParameter for a malformed ask.
using ElementGet = GSErrCode (*)(ModuleHandle, void* record2768, std::uint32_t flags);
using ElementDefaultsGet = GSErrCode (*)(ModuleHandle, void* record2768, void* memo344);
using ElementDefaultsChange = GSErrCode (*)(ModuleHandle, const void* record2768, const void* memo344,
                                            const void* mask2768);
using ElementMemoGet = GSErrCode (*)(ModuleHandle, const GS::Guid* element, void* memo344, std::uint32_t mask);
using MemoDispose = GSErrCode (*)(ModuleHandle, void* memo344);
using ElementCreate = GSErrCode (*)(ModuleHandle, void* record2768, const void* memo344);
using ElementCreateWithMarkers = GSErrCode (*)(ModuleHandle, void* record2768, const void* memo344,
                                               std::int32_t count, void* marker_block);
using ElementDelete = GSErrCode (*)(ModuleHandle, GSHandle headers, std::int32_t count);
using ElementsChange = GSErrCode (*)(ModuleHandle, GSHandle headers, std::int32_t count, const void* template2768,
                                     const void* memo344, const void* mask2768);
using ElementChange = GSErrCode (*)(ModuleHandle, void* record2768, const void* mask2768, const void* memo344,
                                    std::uint32_t memo_mask, bool with_delete);
using ElementCount = GSErrCode (*)(ModuleHandle, std::int32_t type, std::int32_t* count);
using ElementFilter = bool (*)(ModuleHandle, const GS::Guid* element, std::uint32_t flags, std::uint32_t variation);
using ElementListGet = GSErrCode (*)(ModuleHandle, std::int32_t type, std::uint32_t flags, GSHandle* guids);
using ElementsRelease = GSErrCode (*)(ModuleHandle, const GS::Guid* elements, std::int32_t count);
using ElementsReserve = GSErrCode (*)(ModuleHandle, const GS::Guid* elements, std::int32_t count, void* argument);
using ElementUserDataGet = GSErrCode (*)(ModuleHandle, const void* header104, void* user_data24, std::uint32_t flags);
using ElementUserDataClear = GSErrCode (*)(ModuleHandle, const void* header104);
using ElementNotifyAttach = GSErrCode (*)(ModuleHandle, const void* header104, std::uint32_t flags);
using ElementNotifyDetach = GSErrCode (*)(ModuleHandle, const void* header104);
using ElementNotifyList = GSErrCode (*)(ModuleHandle, GSHandle* headers, std::int32_t* count);
using SelectionGet = GSErrCode (*)(ModuleHandle, void* info96, GSHandle* picks, std::int32_t flags);
using SelectionSet = GSErrCode (*)(ModuleHandle, GSHandle picks, std::int32_t count, bool select);
using ElementSetCreate = GSErrCode (*)(ModuleHandle, const GS::Guid* elements, std::int32_t count,
                                       const void* user_data24, GS::Guid* set);
using ElementSetDelete = GSErrCode (*)(ModuleHandle, const GS::Guid* set);
using ElementSetGet = GSErrCode (*)(ModuleHandle, const GS::Guid* set, GSHandle* elements, void* user_data24);
using ElementSetList = GSErrCode (*)(ModuleHandle, const GS::Guid* element, GSHandle* sets);
using ElementComponentsGet = GSErrCode (*)(ModuleHandle, std::int32_t type, std::int32_t index, GSHandle* entries,
                                           std::int32_t* count);
using ComponentGet = GSErrCode (*)(ModuleHandle, void* listing312);
using ListingDataGet = GSErrCode (*)(ModuleHandle, std::uint32_t key, std::int32_t type, std::int32_t index,
                                     void* listing312);
using ElementEdit = GSErrCode (*)(ModuleHandle, GSHandle picks, std::int32_t count, const void* edit160);
using ReportWrite = GSErrCode (*)(ModuleHandle, const char* text, bool flag);
using ElementLinksGet = GSErrCode (*)(ModuleHandle, const GS::Guid* element, GSHandle* links);
using ElementLink = GSErrCode (*)(ModuleHandle, const GS::Guid* from, const GS::Guid* to, std::uint32_t flags);
// A wall's four connection lists (rec::wall_relations); each list is a new handle of
// 24-byte items the caller kills. err::BadIndex for an element that is not of the type.
using ElementRelationsGet = GSErrCode (*)(ModuleHandle, const GS::Guid* element, std::int32_t type, void* relations64);
// During the delivery of a change notification (copy, change, edit): the element's state
// before the change into the record whose head names it; err::BadIndex when the host has
// none (outside a delivery, or for another element).
using NotifyParentElementGet = GSErrCode (*)(ModuleHandle, void* record2768);
// The GUID of the element of that type with the stored element id (the header's database
// index, which counts within each type, as older stored rows keep it); err::BadIndex when
// the type has no element of that id.
using ElementIdToGuid = GSErrCode (*)(ModuleHandle, std::int32_t type, std::int32_t id, GS::Guid* guid);
using Element3DInfoGet = GSErrCode (*)(ModuleHandle, std::int32_t type, std::int32_t index, void* info40);
using ModelComponentGet = GSErrCode (*)(ModuleHandle, void* component984);
using OwnLocationGet = GSErrCode (*)(ModuleHandle, void* io_location_out);
using ModuleDataInfoGet = GSErrCode (*)(ModuleHandle, const char16_t* name, void* info16);
using ModuleDataGet = GSErrCode (*)(ModuleHandle, const char16_t* name, GSHandle* data);
using ModuleDataStore = GSErrCode (*)(ModuleHandle, const char16_t* name, std::int32_t version, GSHandle data);
using LibpartSectionGet = GSErrCode (*)(ModuleHandle, std::int32_t library_index, const void* header12, GSHandle* data);
using LibpartGet = GSErrCode (*)(ModuleHandle, void* record1344);
using LibpartCount = GSErrCode (*)(ModuleHandle, std::int32_t* count);
// Library parts by index (services 200-204); err::BadIndex for an index no part has.
using LibpartDetailsGet = GSErrCode (*)(ModuleHandle, std::int32_t library_index, void* details3200);
// The part's own parameters as a new handle of 1080-byte records (freed with slot 110).
using LibpartParamsGet = GSErrCode (*)(ModuleHandle, std::int32_t library_index, double* a, double* b,
                                       std::int32_t* count, GSHandle* params);
// The headers of every section of the part, in the host's order, as a new handle.
using LibpartSectionList = GSErrCode (*)(ModuleHandle, std::int32_t library_index, GSHandle* headers);
// Replaces the content of the part's section of that header (the handle stays the
// caller's); a section that does not exist is refused with err::BadIndex.
using LibpartSectionUpdate = GSErrCode (*)(ModuleHandle, std::int32_t library_index, const void* header12,
                                           GSHandle content, const char16_t* text);
// A parameter section ('PARD') built from a list of parameter records and the sizes A
// and B, as a new handle; the 2D drawing section may be null.
using LibpartParamSectionBuild = GSErrCode (*)(ModuleHandle, const void* record1344, GSHandle params, double a,
                                               double b, GSHandle drawing, GSHandle* section);
// Writing a library part (205-207), one part at a time. Create starts it from a record: a
// record whose name a loaded part carries starts rewriting that part and needs the overwrite
// permission ('OWLP' 1, environment call), otherwise err::LibpartExists; any other record
// starts a new part of the record's type and name (a new part needs both and a location;
// the host keeps it in the loaded library, its file "name.gsm" in the library folder). Section add gives the part being written a section (a second of
// the same header replaces the first; the parameter section 'PARD' gives a new part its sizes,
// parameters, script and parent id). Save finishes it: a new part is loaded under a new own
// id (its index and id go into the record); a rewritten part takes the record's name, or,
// with the record's missing flag set, is deleted: it stays at its index for the elements that
// place it, but no search, read or count of names finds it. A name another loaded part carries
// is refused with err::LibpartExists. Section add and save without a create answer
// err::BadParameter; the part being written and the permission end with the call into the
// add-on that began them.
using LibpartCreate = GSErrCode (*)(ModuleHandle, const void* record1344);
using LibpartSectionAdd = GSErrCode (*)(ModuleHandle, const void* header12, GSHandle content, const char16_t* text);
using LibpartSave = GSErrCode (*)(ModuleHandle, void* record1344);
using AttributeWrite = GSErrCode (*)(ModuleHandle, void* record968, void* defs112);
using AttributeMemoGet = GSErrCode (*)(ModuleHandle, std::int32_t type, std::int16_t index, void* memo200);
using AttributeDefsDispose = GSErrCode (*)(ModuleHandle, void* defs112);
}  // namespace fn

// Flags of the element filter (slot 124, also slot 125 and the plan cursor's filter):
// each set bit is one condition the element must meet; 0 accepts every element. The
// layer conditions read the flags of the element's layer (hidden 1, locked 2, not in
// the user's workspace 4).
namespace element_filter {
constexpr std::uint32_t Editable = 1;          // neither it nor its layer is locked, no other user holds it
constexpr std::uint32_t OnVisibleLayer = 2;    // its layer is not hidden
constexpr std::uint32_t InWorkspace = 4;       // its layer is in the user's workspace
constexpr std::uint32_t EditableAndVisible = Editable | OnVisibleLayer;  // 3
constexpr std::uint32_t VisibleInWorkspace = OnVisibleLayer | InWorkspace;  // 6
}  // namespace element_filter

}  // namespace api
