// Host services and records of the add-on's shared-project, database, menu-item and
// library queries, where the host leaves their arguments to this project. The host side
// implements them from here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "api/host_table.h"

namespace GS { struct Guid; }

namespace api {

namespace fn {
// Slots 101, 102: does the user hold the first / second right of the kind (GUID)?
using SharedRightTest = bool (*)(ModuleHandle, const GS::Guid* kind);
// Slot 103: the reservation status of the kind into *status (1 free, 2 held by the user).
// When `conflicts` is not null the host may leave a new handle there (the numbers of the
// users that hold the kind, i16 each); the caller kills it.
using ReservationStatusGet = GSErrCode (*)(ModuleHandle, const GS::Guid* kind, std::int32_t* status,
                                           GSHandle* conflicts);
// Slot 104: reserve `count` kinds; conflicts as above.
using ReservationReserve = GSErrCode (*)(ModuleHandle, const GS::Guid* kinds, std::int32_t count,
                                         GSHandle* conflicts);
// Slot 105: release `count` kinds.
using ReservationRelease = GSErrCode (*)(ModuleHandle, const GS::Guid* kinds, std::int32_t count);
}  // namespace fn

namespace rec {

// 'PROJ' (environment dispatcher, p1 = project_info record): a shared (teamwork) project
// is marked by the byte at project_info::UseSecond; its file is then the second location.
// The IO::Location objects the host leaves at project_info::Location and SecondLocation
// (null when it has none) stay the host's, valid until the next 'PROJ' call; the caller
// copies what it needs and never deletes them.
namespace project_sharing {
constexpr std::size_t Shared = 1;  // u8, the same byte as project_info::UseSecond
}

// 'GDAT' / 'GWIN' (database dispatcher, p1 = DatabaseInfo record of 1600 bytes).
namespace database_info {
constexpr std::size_t Size = 1600;
constexpr std::size_t Type = 0;     // i32 database or window type (1 = the floor plan)
constexpr std::size_t Id = 8;       // 8-byte database id: a 16-bit part at 10, the number at 12
constexpr std::size_t IdPart16 = 10;  // u16
constexpr std::size_t Number = 12;  // i32 database number
constexpr std::size_t IdSize = 8;
constexpr std::int32_t FloorPlan = 1;
constexpr std::int32_t SectionWindow = 2;
constexpr std::int32_t ElevationWindow = 10;
}  // namespace database_info

// 'GMIT': p1 = menu_item_ref record, p2 = char buffer, p3 = u32* the buffer's size in bytes;
// the host writes the item's text there, cut to fit and NUL-terminated.
// 'SMIT': p1 = menu_item_ref record, p2 = const char* text (NUL-terminated).
namespace menu_item_text {
constexpr std::size_t BufferSize = 256;
}

// 'CDAT' (database dispatcher, p1 = const database_info): makes the database of that type
// (and number, when not 0) the current one; err::BadIndex when there is none. 'GSCL'/'CDRS'
// read and set the current database's drawing scale; 'GZOM'/'SZOM' its zoom box.
// 'STVS' (database dispatcher): p1 = const i32* parameter, 1 on or 0 off.

// 'GLIB' (environment dispatcher): p1 = GS::Array<IO::Location>* that the host fills with
// the project's library folders, p2 = i32* that receives the index of the designated
// library in that list (-1 when none).
}  // namespace rec

}  // namespace api
