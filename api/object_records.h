// Records of the host's object settings dialog ('OBJS') and of the hotspots of placed
// objects ('NTOC'), as either side reads or writes them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace api::rec {

// 'OBJS' (interface dispatcher, p1 = the dialog block): the host's object settings dialog.
// The block starts with a full element record whose header gives the type (6 objects,
// 7 lamps) and variation. A library index already in the record selects that part in
// the dialog; otherwise the dialog starts from the part of the default object settings.
// The dialog starts from the type's default settings. On OK the host leaves there the
// chosen settings: the record with the chosen part's library index and the chosen layer in
// the header, and a new handle of the chosen part's parameters (the caller disposes it);
// these settings also become the type's default settings, as the host's settings dialogs
// do. Cancel answers err::Cancelled and leaves the block as it was.
namespace object_settings {
constexpr std::size_t Size = 5808;
constexpr std::size_t Record = 0;          // 2768-byte element record
constexpr std::size_t LibraryIndex = 264;  // u32, within the record
constexpr std::size_t Parameters = 5536;   // GSHandle of parameter records, or null
constexpr std::size_t SubtypeId = 5544;    // characters: the unique id the dialog starts from
constexpr std::size_t SubtypeIdBytes = 128;
}  // namespace object_settings

// 'NTOC' with the neighbour record of api/drafting_records.h: kind ObjectHotspot names
// hotspot n (from 1) of a placed object or lamp. The host gives the corners of the
// object's box, from its insertion point, rotation angle, mirrored flag and its sizes
// (the record's x and y ratio fields hold the sizes A and B): 1 the insertion point, then
// (A, 0), (A, B) and (0, B) in the object's own axes.
namespace object_hotspot {
constexpr std::uint32_t Kind = 13;
constexpr std::int32_t Count = 4;
}  // namespace object_hotspot

}  // namespace api::rec
