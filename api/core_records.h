// Host records and dispatcher arguments of the add-on core's services, where the host
// leaves their layout to this project: the library-part record and its search, the
// library-part parameter editing codes, stories, the progress window, group suspension,
// menu item flags, the selection's element type and view rebuilding. The host side
// implements them from here. Every record the add-on builds is zero-filled first.
#pragma once
#include <cstddef>
#include <cstdint>

#include "api/host_table.h"

namespace api {

namespace fn {
// Slot 110: frees a parameter handle that 'GPAR' or a library-part parameter service gave,
// with the value handles of its array parameters, and sets *params to null.
using ParamsDispose = GSErrCode (*)(ModuleHandle, GSHandle* params);
}  // namespace fn

namespace rec {

// Library-part record (1344 bytes, rec::Libpart). Slot 87 (LibpartSearch, flag false)
// looks up the part whose document name (or, when the name field is empty, whose file
// name; when both are empty, whose own unique id) equals the given one; when the type field is non-zero only parts of that type
// match. Found: the host fills the whole record (index included) and answers 0. Not
// found: the record is left as it was (index 0) and the host answers err::LibpartNotFound.
namespace libpart {
constexpr std::size_t Size = 1344;
constexpr std::size_t Type = 0;              // i32 library-part type (4 object, 11 picture file, ...)
constexpr std::size_t Index = 4;             // i32 library index, from 1; 0 for none
constexpr std::size_t DocumentName = 8;      // UTF-16, NUL-terminated
constexpr std::size_t FileName = 520;        // UTF-16, NUL-terminated
constexpr std::size_t NameUnits = 256;       // units of either name field, the NUL included
constexpr std::size_t MissingFlag = 1032;    // u8, set by the add-on only
constexpr std::size_t Location = 1072;       // IO::Location* of the part's file (host data, not owned)
constexpr std::size_t OwnUniqueId = 1084;    // 8-bit text, NUL-terminated
constexpr std::size_t ParentUniqueId = 1212; // 8-bit text, NUL-terminated
constexpr std::size_t UniqueIdBytes = 128;
constexpr std::int32_t TypeObject = 4;
constexpr std::int32_t TypeLamp = 5;
constexpr std::int32_t TypePictureFile = 11;
}  // namespace libpart

// Utility dispatcher (slot 60), library-part parameter editing, one owner at a time:
//   'OPAR' p1 = param_owner record: opens the owner's parameters for editing.
//   'GPAR' p1 = param_result record: the current parameters (A, B, count and a new handle
//          of rec::parameter records that the caller frees with slot 110).
//   'CHGP' p1 = param_change record: changes one parameter; the part's parameter script runs.
//   'CPAR' no arguments: ends the editing.
// 'GPAR', 'CHGP' and 'CPAR' without an open 'OPAR' answer err::BadParameter.
namespace param_owner {
constexpr std::size_t Size = 32;
constexpr std::size_t LibraryIndex = 0;      // i32: the library part (its own parameters), or 0
constexpr std::size_t ElementType = 4;       // i32 element type id (6 object)
constexpr std::size_t Zero8 = 8;             // i32, 0
constexpr std::size_t DatabaseIndex = 12;    // i32 database index of a placed element, or 0
constexpr std::size_t Guid = 16;             // GUID of a placed element; null for a library part
constexpr std::int32_t ObjectType = 6;
}  // namespace param_owner

namespace param_result {
constexpr std::size_t Size = 32;
constexpr std::size_t A = 0;       // double: a placed object's own sizes (record 144, 152), else the part's
constexpr std::size_t B = 8;       // double
constexpr std::size_t Count = 16;  // i32 number of parameter records
constexpr std::size_t Params = 24; // GSHandle of Count rec::parameter records
}  // namespace param_result

// One parameter change. The parameter is named by `Name` (compared without case) or,
// when the name is empty, by its 1-based `Index`. A text value is given by `Text`
// (UTF-16, NUL-terminated, at most 256 units used); with a null `Text` the parameter
// takes the real value `Real`. Ind1/Ind2 address an array element (0 for a single value).
namespace param_change {
constexpr std::size_t Size = 64;
constexpr std::size_t Name = 0;    // 8-bit GDL name, NUL-terminated
constexpr std::size_t NameSize = 32;
constexpr std::size_t Index = 32;  // i16
constexpr std::size_t Ind1 = 36;   // i32
constexpr std::size_t Ind2 = 40;   // i32
constexpr std::size_t Text = 48;   // const char16_t*
constexpr std::size_t Real = 56;   // double
constexpr std::size_t TextUnits = 256;
}  // namespace param_change

// Library-part details record (3200 bytes, service 200): the host fills it whole.
namespace libpart_details {
constexpr std::size_t Size = 3200;
constexpr std::size_t FixedSize = 0;  // u8: 1 when the part keeps its own size when placed
}  // namespace libpart_details

// Utility dispatcher, library-part kinds by unique id ("{GUID}-{GUID}": the part's main
// GUID, then its revision):
//   'COMP' p1, p2 = const char* ids: 0 when they are the same id; err::AcceptedD2 when
//          they name the same main GUID in another revision; err::BadIndex otherwise.
//   'CLST' p1 = const char* own id, p2 = const char* kind id, p3 = null: 0 when the part
//          of the own id derives from the kind (through the parent ids of the loaded
//          parts and of the host's standard subtypes), err::BadIndex when it does not.
// Both answer err::BadParameter for a missing id.

// Environment dispatcher (slot 58), 'GSTO': p1 = story_info record; the host fills it and
// leaves a new handle of (Last - First + 1) story records, which the caller frees.
namespace story_info {
constexpr std::size_t Size = 16;
constexpr std::size_t First = 0;    // i16 first story index
constexpr std::size_t Last = 2;     // i16 last story index
constexpr std::size_t Current = 4;  // i16 current story index
constexpr std::size_t Stories = 8;  // GSHandle of story records
}  // namespace story_info
namespace story {
constexpr std::size_t Size = 64;
constexpr std::size_t Index = 0;   // i16
constexpr std::size_t Level = 8;   // double
constexpr std::size_t Name = 16;   // 8-bit text, NUL-terminated
constexpr std::size_t NameBytes = 48;
}  // namespace story
// 'CSTO': p1 = story command record.
namespace story_command {
constexpr std::size_t Size = 72;
constexpr std::size_t Action = 0;  // u32: 0 go to the story, 4 set its level; 1 to 3 refused here
constexpr std::size_t Index = 4;   // i16 story index
constexpr std::size_t Level = 8;   // double
constexpr std::size_t Name = 24;   // 8-bit text, NUL-terminated
constexpr std::size_t NameBytes = 32;
constexpr std::uint32_t GoTo = 0;
constexpr std::uint32_t SetLevel = 4;
}  // namespace story_command
// 'GPRF': p1 = preferences record, p2 = const i32* of its kind. Kind 0, the working units,
// is the only kind this host keeps: its first field is the project's length unit.
namespace preferences {
constexpr std::int32_t WorkingUnits = 0;
constexpr std::size_t Size = 64;
constexpr std::size_t LengthUnit = 0;  // u32, one of length_unit below
}  // namespace preferences
// Length units of the working-units preferences: 0 to 2 are metric.
namespace length_unit {
constexpr std::uint32_t Metre = 0, Centimetre = 1, Millimetre = 2, FootFractionalInch = 3, FootDecimalInch = 4,
                        DecimalFoot = 5, FractionalInch = 6, DecimalInch = 7;
}  // namespace length_unit
// 'GCLC': p1 = i16* that receives the current layer combination (0 for none);
// 'CCLC': p1 = const i16* of the combination to make current.

// Environment dispatcher, 'ISSG': p1 = bool* that the host sets when element groups are
// suspended. Element tool (slot 130) 'SUSP' with no elements (null, 0) and a null
// parameter toggles the suspension.

// Interface dispatcher (slot 59), the progress window:
//   'IPWD' p1 = const char* title, p2 = const u16* number of phases: opens the window.
//   'SPRP' p1 = const char* phase text, p2 = const u32* maximum: starts the next phase.
//   'IPRV' p1 = const u32* amount: moves the value on.
//   'CANC' no arguments: err::Cancelled when the user asked to stop, else 0.
//   'CPWD' no arguments: closes the window.
// Menu item flags: 'GMIF' p1 = menu_item_ref record, p2 = u32* flags (read);
//                  'SMIF' p1 = menu_item_ref record, p2 = const u32* flags (written).

// Utility dispatcher, 'NTOE': p1 = the selection record the host handed to the selection
// handler, p2 = u32* that receives the selected element's type id. The selection record
// and the pick record (host_records.h pick) both hold a u32 neighbour id at 0 and the GUID
// at 8: the host answers the type of the element of that GUID, or, when the GUID is null,
// the element type of the neighbour id (err::BadIndex when it names no type).

// Automate dispatcher (slot 61), 'RBLD': p1 = const u32* flag (1: rebuild and redraw the
// current view). Database dispatcher (slot 62), 'RBDB': no arguments, rebuilds the plan
// database. 'GWIN': p1 = database_info record (services_records.h) of the current window.

}  // namespace rec

}  // namespace api
