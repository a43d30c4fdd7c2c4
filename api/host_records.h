// Sizes of the host's records and the offsets of the fields the add-on and the host use.
// Grow this file as new records come into use; never move an offset once it is used.
#pragma once
#include <cstddef>
#include <cstdint>

namespace api::rec {

// Host record sizes.
constexpr std::size_t Element = 2768;
constexpr std::size_t ElementMemo = 344;
constexpr std::size_t ElementHeader = 104;
constexpr std::size_t Libpart = 1344;
constexpr std::size_t LibpartDetails = 3200;
constexpr std::size_t LibpartSectionHeader = 12;
constexpr std::size_t Attribute = 968;
constexpr std::size_t DatabaseInfo = 1600;
constexpr std::size_t Component3D = 984;

// Description record of GetExportedFuncAddrs.
namespace exported {
constexpr std::size_t Size = 120;
constexpr std::size_t Version = 0;           // u32 0x000E0001
constexpr std::size_t CheckEnvironment = 8;  // entry pointers
constexpr std::size_t RegisterInterface = 16;
constexpr std::size_t Initialize = 24;
constexpr std::size_t FreeData = 32;
constexpr std::size_t ApiVersion = 40;       // u32 14000
constexpr std::uint32_t VersionValue = 0x000E0001;
constexpr std::uint32_t ApiVersionValue = 14000;
}  // namespace exported

// Environment record of check environment.
namespace environment {
constexpr std::size_t Size = 640;
constexpr std::size_t ApplicationKind = 0;  // u32; the add-on registers only when 0
constexpr std::size_t Field4 = 4;           // u16, written 10
constexpr std::size_t Field6 = 6;           // u16, written 0xFFFF
constexpr std::size_t Name = 128;           // text field, 256 bytes
constexpr std::size_t Description = 384;    // text field, 256 bytes
constexpr std::size_t TextField = 256;
}  // namespace environment

// Menu registration record for service 6.
namespace menu_register {
constexpr std::size_t Size = 32;
constexpr std::size_t ListId = 0;  // u16
constexpr std::size_t Zero2 = 2;   // u16 0
constexpr std::size_t Zero4 = 4;   // u32 0
constexpr std::size_t Kind = 8;    // u32 4
}  // namespace menu_register

// Menu parameters handed to the menu handler.
namespace menu_params {
constexpr std::size_t Size = 16;
constexpr std::size_t MenuId = 0;  // i16 string-list id
constexpr std::size_t Item = 4;    // i32 item index, 1-based, separators counted
}  // namespace menu_params

// Menu item reference of 'GMIF'/'SMIF'.
namespace menu_item_ref {
constexpr std::size_t Size = 16;
constexpr std::size_t MenuId = 0;  // i16
constexpr std::size_t Item = 4;    // i32
constexpr std::uint32_t FlagDisabled = 1;
constexpr std::uint32_t FlagChecked = 2;
}  // namespace menu_item_ref

// Element notification record.
namespace element_notify {
constexpr std::size_t Size = 120;
constexpr std::size_t Code = 0;       // u32 notification code
constexpr std::size_t Header = 8;     // 104-byte element header
constexpr std::size_t Type = 8;       // i32 element type (first field of the header)
constexpr std::size_t Guid = 24;      // 16-byte GUID inside the header
constexpr std::size_t Extra = 112;    // 64-bit word after the header
}  // namespace element_notify

// Element header (inside the element record and the notification).
namespace header {
constexpr std::size_t Type = 0;   // i32
constexpr std::size_t Guid = 16;  // 16 bytes
}  // namespace header

// Selection record handed to the selection handler.
namespace selection {
constexpr std::size_t Size = 40;
constexpr std::size_t Guid = 8;  // GUID of the selected element
}  // namespace selection

// Host transformation record of the current user action (service 219).
namespace action_transform {
constexpr std::size_t Size = 152;
constexpr std::size_t Code = 0;  // four-character code; doubles at 8..72
constexpr std::size_t ResultSize = 160;
}  // namespace action_transform

// User input records ('IPOI', 'ILIN', 'IARC', 'IPOL').
namespace point_input {
constexpr std::size_t Size = 448;
constexpr std::size_t Prompt = 0;       // text, at most 255 bytes
constexpr std::size_t Flag257 = 257;    // u8 1
constexpr std::size_t Cursors = 280;    // 8 x u32
constexpr std::size_t Answer = 360;     // x, y, z doubles
constexpr std::size_t Neighbour = 384;  // 32-byte neighbour record
}  // namespace point_input
namespace line_input {
constexpr std::size_t Size = 416;
constexpr std::size_t Prompt = 0;
constexpr std::size_t Cursors = 280;
constexpr std::size_t Start = 336;  // x, y, z
constexpr std::size_t End = 360;    // x, y, z
}  // namespace line_input
namespace arc_input {
constexpr std::size_t Size = 400;
constexpr std::size_t Prompt = 0;
constexpr std::size_t Flag256 = 256;
constexpr std::size_t Direction = 257;
constexpr std::size_t Flag258 = 258;
constexpr std::size_t Cursors = 264;
constexpr std::size_t Centre = 296;
constexpr std::size_t Start = 320;
constexpr std::size_t End = 344;
}  // namespace arc_input
namespace polygon_input {
constexpr std::size_t Size = 424;
constexpr std::size_t Prompt = 0;
constexpr std::size_t Zero260 = 260;
constexpr std::size_t FirstPoint = 320;
constexpr std::size_t Coords = 344;  // handle of 16-byte x, y pairs, entry 0 unused
constexpr std::size_t Count = 360;   // i32
}  // namespace polygon_input

// Project and sharing records ('PROJ', 'SHAR').
namespace project_info {
constexpr std::size_t Size = 64;
constexpr std::size_t Untitled = 0;        // u8
constexpr std::size_t UseSecond = 1;       // u8
constexpr std::size_t User = 2;            // i16
constexpr std::size_t Location = 8;        // IO::Location*
constexpr std::size_t SecondLocation = 16; // IO::Location*
}  // namespace project_info
namespace sharing_info {
constexpr std::size_t Size = 48;
constexpr std::size_t Count = 0;   // i32
constexpr std::size_t Users = 8;   // handle of 1072-byte user records
constexpr std::size_t UserSize = 1072;
constexpr std::size_t UserName1 = 0;
constexpr std::size_t UserName2 = 512;
constexpr std::size_t UserNumber = 1040;  // i16
constexpr std::size_t UserFlag = 1042;    // u8
}  // namespace sharing_info

// Print record ('PRNT') and view options ('GDOP'/'CDOP').
namespace print_info {
constexpr std::size_t Size = 400;
}
namespace view_options {
constexpr std::size_t Size = 72;
constexpr std::size_t Option35 = 35;  // u8
}

// Module-data information record (service 106).
namespace module_data_info {
constexpr std::size_t Size = 16;
constexpr std::size_t DataVersion = 0;  // i32 data version of the stored data
constexpr std::size_t Platform = 4;     // u16 platform sign
constexpr std::size_t DataSize = 8;     // i32 byte count
}  // namespace module_data_info

// Additional-parameter record of a library part (1080 bytes); a parameter list is a handle
// of such records back to back.
namespace parameter {
constexpr std::size_t Size = 1080;
constexpr std::size_t Type = 0;         // u32 type code (1 integer ... 15 title)
constexpr std::size_t Index = 4;        // i16 position in the list, from 1
constexpr std::size_t ArrayFlag = 6;    // i16: 0 single value, 2 array
constexpr std::size_t Name = 8;         // NUL-terminated 8-bit GDL name
constexpr std::size_t NameSize = 32;
constexpr std::size_t Description = 40; // UTF-16, 256 units with the terminator
constexpr std::size_t DescriptionUnits = 256;
constexpr std::size_t Dim1 = 552;       // i32 rows of an array
constexpr std::size_t Dim2 = 556;       // i32 columns of an array
constexpr std::size_t Flags = 560;      // 8 bytes, host flags
constexpr std::size_t Value = 568;      // double, 256 UTF-16 units, or the array's value handle
constexpr std::size_t ValueUnits = 256;
constexpr std::int16_t Single = 0;
constexpr std::int16_t Array = 2;
}  // namespace parameter

// Section header of a library part (service 109).
namespace libpart_section {
constexpr std::size_t Size = 12;     // rec::LibpartSectionHeader
constexpr std::size_t Type = 0;      // u32 four-character section type ('GIFF', ...)
constexpr std::size_t SubId = 4;     // u16 sub-identifier (65535: the preview picture); bytes 6, 7 zero
constexpr std::size_t Reserved = 8;  // u32 0
}  // namespace libpart_section

// Attribute record (services 70 and 71): the header, then the fields of the attribute's
// type. The caller sets the type and index; the host fills the rest.
namespace attribute {
constexpr std::size_t Size = 968;     // rec::Attribute
constexpr std::size_t Type = 0;       // i32 attribute type
constexpr std::size_t Index = 4;      // i32 attribute index, from 1
constexpr std::size_t Flags = 8;      // u32 host flags
constexpr std::size_t Name = 16;      // 8-bit name, NUL-terminated
constexpr std::size_t NameSize = 256;
// Fill (type 4).
constexpr std::size_t FillKind = 272;     // i32 kind of fill; kind 3 has no pattern to show
constexpr std::size_t FillPattern = 280;  // 8 bytes, one row each
// Material (type 6).
constexpr std::size_t MaterialFill = 272;   // i32 index of the material's fill
constexpr std::size_t SurfaceRed = 280;     // doubles, 0 to 1
constexpr std::size_t SurfaceGreen = 288;
constexpr std::size_t SurfaceBlue = 296;
constexpr std::size_t TextureFlags = 304;   // u32; TextureFlagPresent when it has a texture
constexpr std::size_t TextureFile = 312;    // UTF-16 file name, NUL-terminated
constexpr std::size_t TextureFileUnits = 256;
constexpr std::uint32_t TextureFlagPresent = 0x1000;

constexpr std::int32_t LayerType = 2;
constexpr std::int32_t FillType = 4;
constexpr std::int32_t MaterialType = 6;
constexpr std::int32_t FillKindWithoutPattern = 3;
}  // namespace attribute

// Set-up record of a host user control ('SUCC', interface dispatcher, p1).
namespace user_control {
constexpr std::size_t Size = 8;
constexpr std::size_t Kind = 0;      // u32 control kind
constexpr std::size_t DialogId = 4;  // u16 DG dialog id
constexpr std::size_t Item = 6;      // u16 item number
}  // namespace user_control

}  // namespace api::rec

// The host's 3D model of an element: the 40-byte information record (first and last body
// index, inclusive) and the 984-byte component record. The caller of the component service
// zero-fills the record and sets the type and index; component indexes other than a body's
// count within the body read last.
namespace api::rec {
namespace info3d {
constexpr std::size_t Size = 40;
constexpr std::size_t FirstBody = 16;  // i32
constexpr std::size_t LastBody = 20;   // i32
}  // namespace info3d
namespace component3d {
constexpr std::size_t Size = 984;       // rec::Component3D
constexpr std::size_t Type = 0;         // u32 component type (below)
constexpr std::size_t Index = 4;        // i32
// Body (type 1).
constexpr std::size_t BodyKept32 = 120;     // u32, kept unread
constexpr std::size_t BodyKept16a = 124;    // u16
constexpr std::size_t BodyKept16b = 126;    // u16
constexpr std::size_t BodyFirstPoint = 128; // 3 x f32
constexpr std::size_t BodySecondPoint = 140;
constexpr std::size_t BodyPolygonCount = 152;  // i32
constexpr std::size_t BodyBlock = 176;      // 96 bytes, kept unread
constexpr std::size_t BodyBlockSize = 96;
// Polygon (type 2).
constexpr std::size_t PolygonKept32 = 16;
constexpr std::size_t PolygonMaterial = 22;   // i16 index of a material component
constexpr std::size_t PolygonNormal = 28;     // i32 normal component; negative: reversed
constexpr std::size_t PolygonFirstEdge = 32;  // i32 first polygon-edge index
constexpr std::size_t PolygonLastEdge = 36;   // i32 last, inclusive
// Polygon-edge (type 3).
constexpr std::size_t PolygonEdgeEdge = 16;  // i32 signed edge index; 0 separates contours
// Edge (type 4).
constexpr std::size_t EdgeKept32 = 16;
constexpr std::size_t EdgeKept16 = 22;
constexpr std::size_t EdgeFirstVertex = 24;   // i32
constexpr std::size_t EdgeSecondVertex = 28;  // i32
// Vertex (type 5) and normal (type 6): doubles x, y, z.
constexpr std::size_t X = 16;
constexpr std::size_t Y = 24;
constexpr std::size_t Z = 32;
// Material (type 7).
constexpr std::size_t MaterialAttribute = 20;  // u16 material attribute index
enum Kind : std::uint32_t { Body = 1, Polygon = 2, PolygonEdge = 3, Edge = 4, Vertex = 5, Normal = 6, Material = 7 };
}  // namespace component3d
}  // namespace api::rec

// The polygon of an element as the host keeps it: three counts in the element record (the
// polygon description) and handles in the 344-byte element memo. Contours are coordinate runs
// closed by a repeat of their first vertex; entry 0 of the coordinate, contour-end, vertex-id
// and z lists is not a vertex.
namespace api::rec::polygon_memo {
constexpr std::size_t CountsSize = 12;    // the three counts; nothing after them is the polygon's
constexpr std::size_t Coordinates = 0;    // i32 n
constexpr std::size_t Contours = 4;       // i32 c
constexpr std::size_t Arcs = 8;           // i32 a
// Memo handles.
constexpr std::size_t CoordinateHandle = 0;  // (n + 1) x, y doubles
constexpr std::size_t ContourEndHandle = 8;  // (c + 1) i32
constexpr std::size_t ArcHandle = 16;        // a records of 16 bytes
constexpr std::size_t VertexIdHandle = 24;   // (n + 1) u32; may be absent
constexpr std::size_t ZHandle = 56;          // (n + 1) doubles; may be absent
constexpr std::size_t CoordinateSize = 16;
constexpr std::size_t ArcSize = 16;          // i32 begin, i32 end (begin + 1), f64 sweep
constexpr std::size_t ArcBegin = 0;
constexpr std::size_t ArcEnd = 4;
constexpr std::size_t ArcAngle = 8;
}  // namespace api::rec::polygon_memo

// The wall part of the element record (element type 1): the first 408 bytes.
namespace api::rec::wall {
constexpr std::size_t Size = 408;
constexpr std::size_t Pen1 = 104;            // i16
constexpr std::size_t ContourLineType = 106; // i16
constexpr std::size_t Pen2 = 108;
constexpr std::size_t Pen3 = 112;
constexpr std::size_t Pen4 = 114;
constexpr std::size_t Fill = 116;            // i16; negative: minus a composite's index
constexpr std::size_t Material1 = 118;       // i16 surface materials
constexpr std::size_t Material2 = 120;
constexpr std::size_t Material3 = 122;
constexpr std::size_t Kind = 136;            // u32: 0 straight or curved, 1 trapezoid, 2 polygon
constexpr std::size_t Location = 140;        // i32 reference-line location code
constexpr std::size_t Height = 144;          // f64
constexpr std::size_t BaseHeight = 152;
constexpr std::size_t Thickness = 160;
constexpr std::size_t EndThickness = 168;
constexpr std::size_t Offset = 176;
constexpr std::size_t EndOffset = 184;
constexpr std::size_t Name = 208;            // 16 characters with the terminating zero
constexpr std::size_t NameSize = 16;
constexpr std::size_t Start = 248;           // x, y doubles
constexpr std::size_t End = 264;
constexpr std::size_t PolygonCounts = 280;   // coordinates, contours, arcs (i32 each)
constexpr std::size_t ContourCount = 284;
constexpr std::size_t PolygonBlock = 296;    // handed to the host with 'POLY'
constexpr std::size_t ArcAngle = 328;        // f64
constexpr std::size_t OpeningFlag1 = 353;    // u8: asks for the windows' memo part
constexpr std::size_t OpeningFlag2 = 354;    // u8: asks for the doors' memo part
constexpr std::uint32_t KindStraight = 0;
constexpr std::uint32_t KindTrapezoid = 1;
constexpr std::uint32_t KindPolygon = 2;
}  // namespace api::rec::wall
