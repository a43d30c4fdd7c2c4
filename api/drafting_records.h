// Records of the drafting elements (hatches, texts, labels, dimensions, arcs, lines,
// hotspots, circles, details) as far as either side reads or writes them: each type's
// part of the 2768-byte element record, the 344-byte dimension point, and the neighbour
// record that 'NTOC' resolves to a coordinate.
#pragma once
#include <cstddef>
#include <cstdint>

namespace api::rec::drafting {

// The leading bytes of the element record each type keeps.
constexpr std::size_t HatchPart = 504, TextPart = 272, LabelPart = 544, DetailPart = 1360;
constexpr std::size_t DimensionPart = 584, RadialPart = 488, LevelPart = 576, AnglePart = 752;
constexpr std::size_t ArcPart = 272, LinePart = 232, HotspotPart = 144, CirclePart = 240;
constexpr std::size_t GroupPart = 232, CameraPart = 408;
constexpr std::size_t ShortNameSize = 16;  // 15 characters and a NUL

// Hatch (type 18).
namespace hatch {
constexpr std::size_t Pen1 = 104, Pen2 = 106, Pen3 = 108;  // outline, fill, fill background
constexpr std::size_t Fill = 110;                          // i16 fill, or minus a composite
constexpr std::size_t LineType = 112;
constexpr std::size_t Name = 120;
constexpr std::size_t Pen4 = 144;
constexpr std::size_t PolygonCounts = 320;  // i32 coordinates, contours, arcs
constexpr std::size_t OwnOrientation = 368; // u32, 0: the project's pattern orientation
constexpr std::size_t PatternFlags = 376;   // u32
constexpr std::size_t Origin = 384;         // x, y doubles
constexpr std::size_t DirectionX = 400, DirectionY = 408;
constexpr std::size_t LinkedGuid = 424;     // 16 bytes: the label attached to the fill, kept by the host
constexpr std::uint32_t KeptPatternFlags = 8;
}  // namespace hatch

// Text (type 15).
namespace text {
constexpr std::size_t Pen = 104, Field106 = 106, Font = 108;
constexpr std::size_t Anchor = 112, Field116 = 116;  // i32
constexpr std::size_t Field128 = 128, Angle = 136;   // doubles
constexpr std::size_t Position = 184;                // x, y
constexpr std::size_t Width = 200, Height = 208;     // drawing units
constexpr std::size_t Field216 = 216, Field220 = 220;
}  // namespace text

// Label (type 16).
namespace label {
constexpr std::size_t Pen3 = 104, Font = 108;
constexpr std::size_t RecordSwitch = 106;   // u8 just after the label's pen
constexpr std::size_t SymbolFlag = 123;
constexpr std::size_t SymbolAngle = 128;     // double
constexpr std::size_t LibraryIndex = 264;
constexpr std::size_t Variation = 328;       // fourcc 'SYMB' or 'TEXT'
constexpr std::size_t TextSource = 340;      // i32, 0: its own text in the memo
constexpr std::size_t TextSwitch = 361;      // u8 just before the text font
constexpr std::size_t TextFont = 362;        // i16
constexpr std::size_t TextFace = 364;        // u16 face bits
constexpr std::size_t TextSize = 368;        // double
constexpr std::size_t Pen1 = 384;
constexpr std::size_t Pen2 = 398;
constexpr std::size_t TargetType = 440;      // u32
constexpr std::size_t TargetGuid = 448;
constexpr std::size_t LeaderBegin = 464, LeaderMiddle = 480, LeaderEnd = 496;
constexpr std::uint32_t Symbol = 0x53594D42;  // 'SYMB'
constexpr std::uint32_t Text = 0x54455854;    // 'TEXT'
}  // namespace label

// Linear dimension (type 11) and the other dimensions' pens.
namespace dimension {
constexpr std::size_t LinePen = 104;
constexpr std::size_t Kind = 112, Style = 116, PointMode = 124;
constexpr std::size_t PointValue = 128;
constexpr std::size_t TextStyle = 136, TextStyleSize = 176;  // pen @136, font @140, size @144
constexpr std::size_t TextPen = 136, TextFont = 140, TextSize = 144;
constexpr std::size_t Marker = 312, MarkerSize = 16;  // type @312, pen @318, size @320
constexpr std::size_t MarkerType = 312, MarkerPen = 318, MarkerLength = 320;
constexpr std::size_t OptionFlag = 331;
constexpr std::size_t Reference = 360, Direction = 376;
constexpr std::size_t ArcReference = 392, ArcReferenceSize = 80;
// Within the arc reference: type @0, flag @4, database index @8, GUID @16, point @40.
constexpr std::size_t ArcRefType = 0, ArcRefFlag = 4, ArcRefIndex = 8, ArcRefGuid = 16, ArcRefPoint = 40;
constexpr std::int32_t ArcKind = 5;  // the kind of a dimension of an arc
constexpr std::size_t PointCount = 472;
// Pens of the radial and angle dimensions (104, 134, 176) and of the level one (104, 160).
constexpr std::size_t Pen1 = 104, Pen2 = 134, Pen3 = 176, LevelPen2 = 160;
}  // namespace dimension

// Dimension point (344 bytes, the memo's handle at 80 holds them back to back).
namespace dimension_point {
constexpr std::size_t Size = 344;
constexpr std::size_t Base = 0, BaseSize = 40;  // type @0, flags @4 @5, index @8, vertex @12
constexpr std::size_t BaseType = 0, BaseIndex = 8, BaseVertex = 12;
constexpr std::size_t Coordinate = 40;  // x, y
constexpr std::size_t Value = 256, Mode = 264, Flag = 268;
constexpr std::size_t Position = 272;   // x, y
}  // namespace dimension_point

// 'NTOC' (utility dispatcher): p1 = neighbour record, p2 = x, y doubles out.
namespace neighbour {
constexpr std::size_t Size = 32;
constexpr std::size_t Kind = 0;    // u32: HatchVertex or LinePoint
constexpr std::size_t Guid = 8;
constexpr std::size_t Number = 24; // u16, from 1
constexpr std::size_t Field28 = 28;
constexpr std::uint32_t HatchVertex = 37, LinePoint = 39;
}  // namespace neighbour

// Arc (type 21).
namespace arc {
constexpr std::size_t Pen1 = 104, LineType = 106, Pen2 = 118;
constexpr std::size_t Field128 = 128, Name = 136, Origin = 184;
constexpr std::size_t Radius = 200, Field208 = 208, Ratio = 216;
constexpr std::size_t BeginAngle = 224, EndAngle = 232, Flag241 = 241;
}  // namespace arc

// Line (19), hotspot (24), circle and ellipse (22).
namespace line {
constexpr std::size_t Pen1 = 104, LineType = 106, Pen2 = 118;
constexpr std::size_t Begin = 168, End = 184;
}  // namespace line
namespace hotspot {
constexpr std::size_t Pen = 104, Position = 112;
}
namespace circle {
constexpr std::size_t Pen = 104, LineType = 106, Name = 120;
constexpr std::size_t Centre = 168, Radius = 184, Field192 = 192, Ratio = 200;
}  // namespace circle

// Detail (type 32): a marker with an optional boundary that owns a detail drawing.
namespace detail {
constexpr std::size_t Pen = 104, LineType = 106;
constexpr std::size_t Position = 112, Angle = 128;
constexpr std::size_t Name = 144, Id = 656, TextUnits = 256;  // UTF-16 with the terminator
constexpr std::size_t Option1 = 1168;
constexpr std::size_t DatabaseId = 1176, DatabaseIdPart16 = 1178, DatabaseNumber = 1180;
constexpr std::size_t PolygonCounts = 1216;
constexpr std::size_t Option2 = 1288;
constexpr std::int32_t DrawingDatabase = 3;  // the database type of a detail drawing
}  // namespace detail

// Cut plane (25) and elevation (33): the owners of section and elevation windows.
namespace cut_plane {
constexpr std::size_t Part = 1496;
constexpr std::size_t Pen1 = 112, Pen2 = 114, LineType = 116, Pen3 = 118, Pen4 = 120;
constexpr std::size_t HeightFlag = 147;
constexpr std::size_t LowerLevel = 160, UpperLevel = 168;
constexpr std::size_t Text1 = 176, Text2 = 688, TextUnits = 256;
constexpr std::size_t Fill = 1212;
constexpr std::size_t LinkedObjects = 1248;  // three i32 database indices of objects
constexpr std::size_t PointCount = 1288;     // i16, the points in the memo
constexpr std::size_t Forward = 1290;        // u8, 0: the line is handed out reversed
constexpr std::size_t DatabaseId = 1296, DatabaseIdPart16 = 1298, DatabaseNumber = 1300;
// The memo's pointer to the line's coordinates as the host hands them out (x, y pairs from
// entry 0, inside the coordinate handle at offset 0).
constexpr std::size_t MemoCoordinates = 192;
constexpr std::size_t CoordSize = 16;
constexpr std::int32_t SectionWindow = 2, ElevationWindow = 10;
}  // namespace cut_plane

// Section element (29): the cut of a source element of the floor plan.
namespace section {
constexpr std::size_t Part = 168;
constexpr std::size_t SourceType = 104, SourceGuid = 112;
}  // namespace section

// Spline (23) and polyline (20).
namespace spline {
constexpr std::size_t Part = 184;
constexpr std::size_t Pen1 = 104, LineType = 106, Pen2 = 118, Name = 136;
// The memo's control points are its coordinates (from entry 1); their directions lie in
// the directions part, one record per control point, also from entry 1.
constexpr std::size_t MemoDirections = 104;
constexpr std::size_t DirectionSize = 24;  // doubles: length before, length after, angle
}  // namespace spline
namespace polyline {
constexpr std::size_t Part = 240;
constexpr std::size_t LineType = 106, Name = 136;
constexpr std::size_t PolygonCounts = 184;  // i32 coordinates, contours, arcs
}  // namespace polyline

// Placed drawing (30): a view of a source, linked through the host's drawing link.
namespace placed_drawing {
constexpr std::size_t Part = 896;
constexpr std::size_t Text1 = 104, Text1Mode = 360, Text2Mode = 364, Text2 = 368, TextSize = 256;
constexpr std::int32_t OwnText = 2;  // a text mode: the drawing's own text, not the link's
constexpr std::size_t Angle = 632, Scale1 = 640, Scale2 = 656;
constexpr std::size_t LineType = 692, Pen = 694;
constexpr std::size_t LinkedObject = 732;  // i32 database index of an object; below 1 none
constexpr std::size_t PolygonCounts = 792;
constexpr std::size_t StoredGuid = 824;
constexpr std::size_t ReferencePoint = 856;  // x, y
}  // namespace placed_drawing

// 'GDLN' (database dispatcher): p1 = the placed drawing's GUID, p2 = this link record out.
// The host allocates the location object and the pointer block for the caller, who
// deletes the one and releases the other (BMKillPtr). On an error the host leaves the
// record as it was.
namespace drawing_link {
constexpr std::size_t Size = 584;
constexpr std::size_t Value1 = 0;        // i32
constexpr std::size_t SourceGuid = 8;
constexpr std::size_t Location = 24;     // IO::Location*, or null
constexpr std::size_t Text1 = 36, Text2 = 292, TextSize = 256;
constexpr std::size_t Value2 = 548;      // i32
constexpr std::size_t Flag = 552;        // u8
constexpr std::size_t PointerBlock = 560;  // GSPtr, or null
}  // namespace drawing_link

// Worksheet (35): the detail's twin, owning a worksheet drawing database.
namespace worksheet {
constexpr std::size_t Part = 1360;
constexpr std::size_t Pen = 104, LineType = 106;
constexpr std::size_t DatabaseId = 1176, DatabaseIdPart16 = 1178, DatabaseNumber = 1180;
constexpr std::size_t PolygonCounts = 1216;
constexpr std::int32_t DrawingDatabase = 12;  // the database type of a worksheet drawing
}  // namespace worksheet

}  // namespace api::rec::drafting
