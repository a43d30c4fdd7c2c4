// Records of the library-part elements other than objects, as far as either side reads or
// writes them: the window and door part of the element record (its leading 360 bytes), the
// zone part (592 bytes) with its outline counts, and the lamp, which the host keeps in the
// object record.
#pragma once
#include <cstddef>
#include <cstdint>

namespace api::rec::library {

// Host element type ids of these elements.
constexpr std::uint32_t WindowType = 4, DoorType = 5, LampType = 7, ZoneType = 17;

// Windows (type 4) and doors (type 5).
namespace opening {
constexpr std::size_t Part = 360;
constexpr std::size_t Pen1 = 104, LineType = 106, Material = 108, Fill = 110;  // i16
constexpr std::size_t Pen2 = 112, Pen3 = 114, Pen4 = 116;                      // i16
constexpr std::size_t HasExtras = 125;       // u8: the four extras count only when not 0
constexpr std::size_t Width = 128;           // double
constexpr std::size_t Sill = 136;            // double, above the wall's base
constexpr std::size_t Height = 144;          // double
constexpr std::size_t ExtraDimension = 152;  // double
constexpr std::size_t ExtraUpper = 160, ExtraLower = 168, ExtraLeft = 176, ExtraRight = 184;  // doubles
constexpr std::size_t Name = 200;            // 16 bytes, 15 characters and a NUL
constexpr std::size_t LibraryIndex = 248;    // u32
constexpr std::size_t WallDistance = 264;    // double: the centre, along the wall from its start
constexpr std::size_t Owner = 272;           // 16-byte GUID of the owner wall
constexpr std::size_t SecondGuid = 288;      // 16-byte GUID, null in every placed copy
constexpr std::size_t Mirrored = 308, Flipped = 309;  // u8
}  // namespace opening

// Zones (type 17).
namespace zone {
constexpr std::size_t Part = 592;
constexpr std::size_t Pen = 104;           // i16
constexpr std::size_t Category = 106;      // i16 zone category index
constexpr std::size_t Name = 112;          // 16 bytes, 15 characters and a NUL
constexpr std::size_t LibraryIndex = 480;  // u32 of the zone stamp
constexpr std::size_t PolygonCounts = 488; // rec::polygon_memo counts of the outline
}  // namespace zone

// Lamps (type 7) keep the object record (rec::element::Object*).

}  // namespace api::rec::library
