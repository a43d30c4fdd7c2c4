// Records of the structural elements (slabs, roofs, meshes, columns and beams) as far as
// either side reads or writes them: each type's part of the 2768-byte element record. Their
// variable data (outlines, roof edges, level lines, gables) lives in the element memo
// (api/host_records.h, memo).
#pragma once
#include <cstddef>
#include <cstdint>

namespace api::rec::structural {

// Host element type ids.
constexpr std::uint32_t ColumnType = 2, BeamType = 3, SlabType = 8, RoofType = 9, MeshType = 10;

// The leading bytes of the element record each type keeps.
constexpr std::size_t SlabPart = 328, RoofPart = 336, MeshPart = 288, ColumnPart = 328, BeamPart = 336;

// Slab (type 8). Fill: i16 fill, or minus a composite.
namespace slab {
constexpr std::size_t Pen1 = 104, LineType = 106, Fill = 108, Pen2 = 110, Pen3 = 112, Pen4 = 114;
constexpr std::size_t Material1 = 118, Material2 = 120, Material3 = 122;
constexpr std::size_t Height = 128;          // double
constexpr std::size_t Name = 144;            // 15 characters and a NUL
constexpr std::size_t OwnOrientation = 163;  // u8, 0: none
constexpr std::size_t PolygonCounts = 208;   // six i32: coordinates, contours, arcs, ...
constexpr std::size_t DirectionX = 264, DirectionY = 272;
}  // namespace slab

// Roof (type 9): the slab's pens, line type, fill and materials at the same offsets.
namespace roof {
constexpr std::size_t PivotHeight = 128;   // double, above the roof's story
constexpr std::size_t HeightOffset = 136;  // double, added to the pivot height
constexpr std::size_t Slope = 144;         // double, radians; its sign picks the rising side
constexpr std::size_t Name = 152;
constexpr std::size_t PolygonCounts = 216;
constexpr std::size_t PivotStart = 240, PivotEnd = 256;  // x, y doubles
constexpr std::size_t Side = 272;                        // u8
}  // namespace roof

// Mesh (type 10).
namespace mesh {
constexpr std::size_t Pen1 = 104, Pen2 = 106, LineType = 108, Fill = 110, Pen3 = 112, Pen4 = 114, Pen5 = 116;
constexpr std::size_t Material1 = 118, Material2 = 120, Material3 = 122;
constexpr std::size_t Name = 152;
constexpr std::size_t PolygonCounts = 208;
constexpr std::size_t LevelCounts = 232;  // i32 level-line points, i32 level lines
}  // namespace mesh

// Column (type 2): two fill fields, each a fill or minus a composite.
namespace column {
constexpr std::size_t Pen1 = 104, Fill1 = 106, Pen2 = 108, Pen3 = 110, Pen4 = 112, Fill2 = 114;
constexpr std::size_t Pen5 = 116, Pen6 = 118, LineType = 122, Material = 124;
constexpr std::size_t SizeB = 144, SizeA = 152, Height = 168;  // doubles
constexpr std::size_t Name = 184;
constexpr std::size_t Position = 240;  // x, y doubles
}  // namespace column

// Beam (type 3): its fill field holds a fill only.
namespace beam {
constexpr std::size_t Pen1 = 104, LineType1 = 106, Pen2 = 108, LineType2 = 110;
constexpr std::size_t Pen3 = 112, Pen4 = 114, Pen5 = 116, Fill = 118;
constexpr std::size_t Material1 = 120, Material2 = 122, Material3 = 124, Material4 = 126, Material5 = 128;
constexpr std::size_t LineType3 = 130;
constexpr std::size_t Height = 192, SizeB = 200;  // doubles
constexpr std::size_t Name = 224;
constexpr std::size_t Begin = 240, End = 256;  // x, y doubles
}  // namespace beam

}  // namespace api::rec::structural
