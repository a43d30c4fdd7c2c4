// What the host knows of element records and memos beyond the fields the add-on names in
// api/host_records.h: the opening fields project files give, the mask bit with which the
// memo get asks for each memo part, and the neighbour (pick) id of each element type.
// The host keeps every other byte of a record as the add-on wrote it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "api/drafting_records.h"
#include "api/host_records.h"

namespace host::layout {

namespace rec = api::rec;
constexpr std::size_t kRecordSize = rec::element::Size;
constexpr std::size_t kMemoSize = rec::memo::Size;

// Windows (type 4) and doors (type 5), besides sill, distance and owner.
namespace opening {
constexpr std::size_t Pen1 = 104;
constexpr std::size_t Width = 128;
constexpr std::size_t Height = 144;
constexpr std::size_t Name = 200;          // 16 bytes
constexpr std::size_t LibraryIndex = 248;  // u32
constexpr std::size_t Mirrored = 308, Flipped = 309;  // u8
}  // namespace opening

// The memo parts the host stores, with the mask bit that asks for each; the wall's
// window and door lists are not stored but found from the openings' owner.
namespace memo {
struct Part {
    std::size_t offset;
    std::uint32_t mask;
};
constexpr Part Coords{rec::memo::Coords, 0x00000001};
constexpr Part ContourEnds{rec::memo::ContourEnds, 0x00000002};
constexpr Part Arcs{rec::memo::Arcs, 0x00000004};
constexpr Part VertexIds{rec::memo::VertexIds, 0x00000008};
constexpr Part Parameters{rec::memo::Params, rec::memo::MaskParams};
constexpr Part Gables{rec::memo::Gables, 0x00000020};
constexpr Part RoofEdges{rec::memo::RoofEdges, 0x00000040};
constexpr Part Z{rec::memo::Z, 0x00000080};
constexpr Part MeshPoints{rec::memo::MeshPoints, 0x00000100};
constexpr Part LevelEnds{rec::memo::LevelEnds, 0x00000200};
constexpr Part DimensionPoints{rec::memo::DimensionPoints, 0x00000400};
constexpr Part Text{rec::memo::Text, 0x00000800};
constexpr Part SplineDirections{rec::drafting::spline::MemoDirections, 0x00001000};
constexpr Part Windows{rec::memo::WallWindows, rec::memo::MaskWallWindows};
constexpr Part Doors{rec::memo::WallDoors, rec::memo::MaskWallDoors};
constexpr Part kStored[] = {Coords, ContourEnds, Arcs, VertexIds, Parameters, Gables,
                            RoofEdges, Z, MeshPoints, LevelEnds, DimensionPoints, Text,
                            SplineDirections};
constexpr std::size_t GuidSize = 16;
}  // namespace memo

constexpr std::uint32_t kWallStraight = 0, kWallTrapezoid = 1, kWallPolygon = 2;

// The host's neighbour (pick) id of an element type, 0 for none, and back.
std::uint32_t neighbour_id_of_type(std::int32_t type);
std::int32_t type_of_neighbour_id(std::uint32_t neighbour);

}  // namespace host::layout
