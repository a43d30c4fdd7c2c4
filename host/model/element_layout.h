// What the host knows of its element records and memos: the header fields it owns, the
// fields of walls, openings and objects that project files and the printout name, the
// memo parts with the mask bit that asks for each, and the neighbour (pick) id of each
// element type. The host keeps every other byte of a record as the add-on wrote it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host::layout {

constexpr std::size_t kRecordSize = 2768;
constexpr std::size_t kMemoSize = 344;
constexpr std::size_t kHeaderSize = 104;

namespace header {
constexpr std::size_t Type = 0;        // u32
constexpr std::size_t Variation = 4;   // u32
constexpr std::size_t Index = 8;       // i32, 0 = not placed
constexpr std::size_t Guid = 16;
constexpr std::size_t GroupGuid = 40;
constexpr std::size_t LinkGuid = 56;
constexpr std::size_t Story = 72;      // i16
constexpr std::size_t Layer = 74;      // i16, index times sign
constexpr std::size_t HasMemo = 76;    // u8
}  // namespace header

namespace wall {
constexpr std::size_t Pen1 = 104, LineType = 106, Pen2 = 108, Pen3 = 112, Pen4 = 114;
constexpr std::size_t Fill = 116;       // i16; negative: a composite
constexpr std::size_t Material1 = 118, Material2 = 120, Material3 = 122;
constexpr std::size_t Kind = 136;       // u32
constexpr std::size_t ReferenceLine = 140;  // i32, 0-3
constexpr std::size_t Height = 144;
constexpr std::size_t BaseHeight = 152;
constexpr std::size_t Thickness = 160;
constexpr std::size_t EndThickness = 168;
constexpr std::size_t Offset = 176;
constexpr std::size_t EndOffset = 184;
constexpr std::size_t Name = 208;       // 16 chars
constexpr std::size_t NameSize = 16;
constexpr std::size_t Start = 248;      // x, y
constexpr std::size_t End = 264;        // x, y
constexpr std::size_t PolyCoords = 280, PolyContours = 284, PolyArcs = 288;  // i32 counts
constexpr std::size_t ArcAngle = 328;
constexpr std::size_t WindowsFlag = 353, DoorsFlag = 354;  // u8
constexpr std::size_t Size = 408;
constexpr std::uint32_t Straight = 0, Trapezoid = 1, Polygon = 2;
}  // namespace wall

// Windows (type 4) and doors (type 5).
namespace opening {
constexpr std::size_t Pen1 = 104;
constexpr std::size_t Width = 128;
constexpr std::size_t Sill = 136;
constexpr std::size_t Height = 144;
constexpr std::size_t Name = 200;
constexpr std::size_t LibraryIndex = 248;  // u32
constexpr std::size_t Distance = 264;      // the centre along the wall from its start
constexpr std::size_t Owner = 272;         // the wall's GUID
constexpr std::size_t Mirrored = 308, Flipped = 309;  // u8
constexpr std::size_t Size = 360;
}  // namespace opening

// Objects (type 6) and lamps (type 7).
namespace object {
constexpr std::size_t Pen1 = 104;
constexpr std::size_t Mirrored = 123;  // u8
constexpr std::size_t Angle = 128;
constexpr std::size_t Level = 136;
constexpr std::size_t XRatio = 144;
constexpr std::size_t YRatio = 152;
constexpr std::size_t Name = 176;
constexpr std::size_t LibraryIndex = 264;  // u32
constexpr std::size_t Position = 272;      // x, y
constexpr std::size_t Size = 328;
}  // namespace object

// The memo: a host handle per part, and the mask bit that asks for it.
namespace memo {
struct Part {
    std::size_t offset;
    std::uint32_t mask;
};
constexpr Part Coords{0, 0x00000001};      // x, y per vertex; entry 0 unused
constexpr Part ContourEnds{8, 0x00000002};  // i32 per contour; entry 0 = 0
constexpr Part Arcs{16, 0x00000004};        // {i32 begin, i32 end, f64 angle}
constexpr Part VertexIds{24, 0x00000008};
constexpr Part Parameters{32, 0x00000010};
constexpr Part Gables{40, 0x00000020};
constexpr Part RoofEdges{48, 0x00000040};
constexpr Part Z{56, 0x00000080};
constexpr Part MeshPoints{64, 0x00000100};
constexpr Part LevelEnds{72, 0x00000200};
constexpr Part DimensionPoints{80, 0x00000400};
constexpr Part Text{96, 0x00000800};
constexpr Part Windows{200, 0x00010000};  // GUIDs of the wall's windows (derived)
constexpr Part Doors{208, 0x00020000};    // GUIDs of the wall's doors (derived)
constexpr Part kStored[] = {Coords, ContourEnds, Arcs, VertexIds, Parameters, Gables,
                            RoofEdges, Z, MeshPoints, LevelEnds, DimensionPoints, Text};
constexpr std::size_t GuidSize = 16;
constexpr std::size_t ArcSize = 16;
}  // namespace memo

// The host's neighbour (pick) id of an element type, 0 for none, and back.
std::uint32_t neighbour_id_of_type(std::int32_t type);
std::int32_t type_of_neighbour_id(std::uint32_t neighbour);

}  // namespace host::layout
