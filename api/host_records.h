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

// A wall's connections (slot 150): four lists, each a count and a handle of items.
// List 0: walls meeting this wall's start (item flag: the partner meets with its start);
// list 1: walls meeting its end (same flag); list 2: walls whose side this wall's end
// abuts (flag: it is this wall's start that abuts); list 3: walls whose end abuts this
// wall's side (flag: it is the partner's start that abuts).
namespace wall_relations {
constexpr std::size_t Size = 64;
constexpr std::size_t ListSize = 16;  // per list: i32 count @0, handle @8
constexpr std::size_t Count = 0;
constexpr std::size_t Items = 8;
constexpr std::size_t ItemSize = 24;  // 16-byte GUID, flag byte @16, padding
constexpr std::size_t ItemGuid = 0;
constexpr std::size_t ItemFlag = 16;
}  // namespace wall_relations

// Element header: the first 104 bytes of every element record (and of the notification).
namespace header {
constexpr std::size_t Size = 104;       // rec::ElementHeader
constexpr std::size_t Type = 0;         // i32 element type id (0 = no type)
constexpr std::size_t Variation = 4;    // u32 variation id
constexpr std::size_t Index = 8;        // i32 database index within the type; 0 = not placed
constexpr std::size_t Guid = 16;        // 16 bytes; null when not placed
constexpr std::size_t GroupGuid = 40;   // 16 bytes; null when in no group
constexpr std::size_t LinkGuid = 56;    // 16 bytes, a second link (set: the element counts as grouped)
constexpr std::size_t Story = 72;       // i16 story index
constexpr std::size_t Layer = 74;       // i16 layer attribute index times its sign
constexpr std::size_t HasMemo = 76;     // u8: the element has variable-length data in a memo
}  // namespace header

// Element record (2768 bytes, rec::Element): the header, then the fields of the element's
// type. Each wrapper keeps its type's leading bytes (the header included) and writes them
// into a zeroed record with the wrapper's header over the first 104 bytes.
//
// What the host does with it:
// - element get (113) reads by the header's GUID (a type other than 0 must match), or by
//   type and index when the GUID is null, and fills the whole record; a missing or deleted
//   element answers err::BadIndex, except that a deleted element read by its GUID fills its
//   last record and answers err::AcceptedTwelveE until its deletion has been notified. Defaults get (114) fills the record of the type's
//   default settings (header index 0, null GUID) and its memo.
// - element count (123) answers the highest index ever given in the type: indices start at
//   1, grow by one per create and are never reused, so deleted ones fail to read.
// - element create (118) makes a new element whatever index and GUID the header holds,
//   and enters the new index and GUID into the record's header; a memo is required when
//   the header's has-memo flag is set. The add-on writes a placed element anew by creating
//   it first and deleting the old one after.
// - element delete (120) finds each header by its GUID, or by type and index when the GUID
//   is null; deleting a wall deletes its windows and doors.
// - the change services (121, 122) change the named elements in place: each byte whose
//   mask byte is non-zero takes the template's value; the header's identity never changes.
// - element filter (124) answers whether the element meets every element_filter flag
//   (host_table.h); an element it does not know fails.
// - notify attach (131) makes the host send the add-on's element-event handler the
//   notifications of that element; notify list (133) lists the observed headers.
namespace element {
constexpr std::size_t Size = 2768;
constexpr std::size_t FullMask = 0xFF;  // every byte of a change mask set: change every field

// Wall (type 1): its part is 408 bytes.
constexpr std::size_t WallPart = 408;
constexpr std::size_t WallPen1 = 104;            // i16 contour pen
constexpr std::size_t WallContourLineType = 106; // i16
constexpr std::size_t WallPen2 = 108;            // i16
constexpr std::size_t WallPen3 = 112;            // i16
constexpr std::size_t WallPen4 = 114;            // i16
constexpr std::size_t WallFill = 116;            // i16 fill index, or minus a composite index
constexpr std::size_t WallMaterial1 = 118;       // i16 material of the face at the reference side
constexpr std::size_t WallMaterial2 = 120;       // i16 material of the opposite face
constexpr std::size_t WallMaterial3 = 122;       // i16 material of the ends and the top
constexpr std::size_t WallKind = 136;            // u32 0 straight, 1 trapezoid, 2 polygon
constexpr std::size_t WallReferenceLocation = 140;  // i32 where the reference line lies, 0-3
constexpr std::size_t WallHeight = 144;          // double
constexpr std::size_t WallBaseHeight = 152;      // double, above the story
constexpr std::size_t WallThickness = 160;       // double
constexpr std::size_t WallEndThickness = 168;    // double (trapezoid walls)
constexpr std::size_t WallOffset = 176;          // double, the reference line's offset
constexpr std::size_t WallEndOffset = 184;       // double
constexpr std::size_t WallName = 208;            // 16 bytes, NUL-terminated
constexpr std::size_t WallNameSize = 16;
constexpr std::size_t WallStart = 248;           // x, y doubles
constexpr std::size_t WallEnd = 264;             // x, y doubles
constexpr std::size_t WallPolygonCounts = 280;   // 3 x i32: coordinates, contours, arcs
constexpr std::size_t WallPolygonCountsSize = 12;
constexpr std::size_t WallOutlineBlock = 296;    // block the host fills for 'POLY'
constexpr std::size_t WallArcAngle = 328;        // double, 0 when straight
constexpr std::size_t WallOpeningFlag1 = 353;    // u8
constexpr std::size_t WallOpeningFlag2 = 354;    // u8

// Object (type 6) and the other library-part elements: their part is 328 bytes.
constexpr std::size_t ObjectPart = 328;
constexpr std::size_t ObjectPen1 = 104;          // i16
constexpr std::size_t ObjectLineType = 106;      // i16
constexpr std::size_t ObjectMaterial = 108;      // i16
constexpr std::size_t ObjectFill = 110;          // i16
constexpr std::size_t ObjectPen2 = 112;          // i16
constexpr std::size_t ObjectPen3 = 114;          // i16
constexpr std::size_t ObjectPen4 = 116;          // i16
constexpr std::size_t ObjectOption1 = 120;       // u8 option flags (1 for frames)
constexpr std::size_t ObjectOption2 = 121;
constexpr std::size_t ObjectOption3 = 122;
constexpr std::size_t ObjectMirrored = 123;      // u8
constexpr std::size_t ObjectOption4 = 125;
constexpr std::size_t ObjectAngle = 128;         // double
constexpr std::size_t ObjectLevel = 136;         // double
constexpr std::size_t ObjectXRatio = 144;        // double
constexpr std::size_t ObjectYRatio = 152;        // double
constexpr std::size_t ObjectName = 176;          // 16 bytes, NUL-terminated
constexpr std::size_t ObjectNameSize = 16;
constexpr std::size_t ObjectLibraryIndex = 264;  // u32
constexpr std::size_t ObjectPosition = 272;      // x, y doubles
constexpr std::size_t ObjectLinkedGuid = 288;    // 16-byte GUID of the label attached to the object; null when none

// Windows (type 4) and doors (type 5) in a wall: the same part size, other fields.
constexpr std::size_t OpeningSill = 136;         // double
constexpr std::size_t OpeningDistance = 264;     // double, along the owner wall
constexpr std::size_t OpeningOwner = 272;        // 16-byte GUID of the owner wall
}  // namespace element

// Element memo (344 bytes, rec::ElementMemo): pointer-sized fields, each a host handle of
// variable-length data or null. Memo get (116) fills the parts its mask asks for; memo
// dispose (117) kills every handle and zeroes the record, so a second dispose is harmless.
namespace memo {
constexpr std::size_t Size = 344;
constexpr std::size_t Coords = 0;           // 16-byte x, y pairs; entry 0 unused
constexpr std::size_t ContourEnds = 8;      // i32 per contour, entry 0 = 0
constexpr std::size_t Arcs = 16;            // 16-byte {i32 begin, i32 end, double angle}
constexpr std::size_t VertexIds = 24;       // u32 per coordinate, entry 0 = n - 1
constexpr std::size_t Params = 32;          // 1080-byte parameter records back to back
constexpr std::size_t Gables = 40;          // 88-byte gable records
constexpr std::size_t RoofEdges = 48;       // 16-byte edge records
constexpr std::size_t Z = 56;               // double per coordinate, entry 0 = 0
constexpr std::size_t MeshPoints = 64;      // 32-byte {x, y, z, u32 id, 4 bytes}
constexpr std::size_t LevelEnds = 72;       // u32 running point count per level line
constexpr std::size_t DimensionPoints = 80; // 344-byte dimension point records
constexpr std::size_t Text = 96;            // bytes of a NUL-terminated text
constexpr std::size_t WallWindows = 200;    // 16-byte GUIDs of a wall's windows
constexpr std::size_t WallDoors = 208;      // 16-byte GUIDs of a wall's doors
constexpr std::size_t CoordSize = 16;
constexpr std::size_t ArcSize = 16;
constexpr std::size_t GableSize = 88;
constexpr std::size_t RoofEdgeSize = 16;
constexpr std::size_t MeshPointSize = 32;
// Memo masks: every part but the one of bit 0x10000000; a placed part's parameters; a
// wall's windows; its doors.
constexpr std::uint32_t MaskAll = 0xEFFFFFFF;
constexpr std::uint32_t MaskParams = 0x10;
constexpr std::uint32_t MaskWallWindows = 0x10000;
constexpr std::uint32_t MaskWallDoors = 0x20000;
}  // namespace memo

// Pick record (32 bytes): the host's reference to a selected element.
namespace pick {
constexpr std::size_t Size = 32;
constexpr std::size_t NeighbourId = 0;  // u32 neighbour id of the element's type
constexpr std::size_t Guid = 8;         // 16 bytes
constexpr std::size_t InIndex = 24;     // u16, 1 when the add-on builds the record
constexpr std::size_t Field26 = 26;     // u16, 0 when the add-on builds the record
constexpr std::size_t Field28 = 28;     // u32, 0 when the add-on builds the record
}  // namespace pick

// Selection info (96 bytes) of selection get (134). With nothing selected the kind is 0
// and no pick handle is given; otherwise the handle holds one pick record per selected
// element, in selection order. The handle at `Handle` (the marquee, may be null) and the
// pick handle are the caller's to kill. The host may answer err::SelectionRecordsLimited
// with a kind other than 0: the records are then still valid.
namespace selection_info {
constexpr std::size_t Size = 96;
constexpr std::size_t Kind = 0;     // u32, 0 = nothing selected
constexpr std::size_t Count = 4;    // i32 number of selected elements
constexpr std::size_t Handle = 40;  // GSHandle
}  // namespace selection_info

// Parameter owner of 'OPAR' as the element model fills it: type +4, database index +12
// (core_records.h param_owner). Marker block of element create with markers (119): an
// array of entries of 5904 bytes.
namespace marker_entry {
constexpr std::size_t Size = 5904;
constexpr std::size_t Record = 0;      // 2768-byte element record
constexpr std::size_t Mask = 2768;     // 2768-byte change mask
constexpr std::size_t Memo = 5536;     // 344-byte memo
constexpr std::size_t Kind = 5880;     // u32: 1 the marker, 2 a second element
constexpr std::size_t Field5884 = 5884;  // u32
constexpr std::size_t Entries = 2;
}  // namespace marker_entry

// User-data record (24 bytes) of elements, element sets and attributes. The record does
// not own its handle: whoever fills it or receives it kills the handle when done.
namespace user_data {
constexpr std::size_t Size = 24;
constexpr std::size_t Version = 0;   // u16 data version
constexpr std::size_t Platform = 2;  // u16 platform sign
constexpr std::size_t Flags = 4;     // u32
constexpr std::size_t Field8 = 8;    // u32, copied with the record
constexpr std::size_t Data = 16;     // GSHandle of the data block, null when empty
constexpr std::uint16_t PlatformSign = 22359;  // 0x5757
}  // namespace user_data

// Element edit record (160 bytes, slot 143).
namespace edit {
constexpr std::size_t Size = 160;
constexpr std::size_t Code = 0;      // u32 edit code ('DRAG', 'ROTZ', ...)
constexpr std::size_t Flag4 = 4;     // u8, 1
constexpr std::size_t Point8 = 8;    // x, y doubles
constexpr std::size_t Begin = 24;    // x, y, z doubles
constexpr std::size_t End = 48;      // x, y, z doubles
constexpr std::size_t Point72 = 72;  // x, y doubles
}  // namespace edit

// Fields of the transformation record of the current user action (slot 219), doubles.
namespace action_transform_fields {
constexpr std::size_t Dx = 8;
constexpr std::size_t Dy = 16;
constexpr std::size_t DirectionX = 24;
constexpr std::size_t DirectionY = 32;
constexpr std::size_t OriginX = 40;
constexpr std::size_t OriginY = 48;
constexpr std::size_t RotationX = 56;
constexpr std::size_t RotationY = 64;
constexpr std::size_t Dz = 72;
constexpr std::size_t Resize = 80;
}  // namespace action_transform_fields

// Listing: component entries (56 bytes each, slot 140) and listing data (312 bytes,
// slots 141 and 142).
namespace listing_entry {
constexpr std::size_t Size = 56;
constexpr std::size_t Key = 0;        // u32, passed back to listing data get
constexpr std::size_t CodeB = 4;      // u32
constexpr std::size_t CodeA = 8;      // u32
constexpr std::size_t Kind = 12;      // u32 0, 1 or 2
constexpr std::size_t Quantity = 16;  // double
}  // namespace listing_entry
namespace listing_data {
constexpr std::size_t Size = 312;
constexpr std::size_t Field0 = 0;     // u32, 3
constexpr std::size_t CodeB = 4;      // u32
constexpr std::size_t CodeA = 8;      // u32
constexpr std::size_t Text1 = 16;     // NUL-terminated texts
constexpr std::size_t Text2 = 48;
constexpr std::size_t Text3 = 80;
constexpr std::size_t Text4 = 208;
constexpr std::size_t Text5 = 240;
constexpr std::size_t Text5End = 312;
constexpr std::uint32_t Field0Value = 3;
}  // namespace listing_data

// 3D information (40 bytes, slot 160): the bodies of the element's model.
namespace info_3d {
constexpr std::size_t Size = 40;
constexpr std::size_t FirstBody = 16;  // i32
constexpr std::size_t LastBody = 20;   // i32
}  // namespace info_3d

// The header every attribute record begins with (296 bytes), as the attribute base keeps
// it, and the definitions record that may accompany an attribute create or modify.
namespace attribute_header {
constexpr std::size_t Size = 296;
constexpr std::size_t Type = 0;     // u32 attribute type id
constexpr std::size_t Index = 4;    // i16, from 1; 0 = not yet in the project
constexpr std::size_t Flags = 6;    // i16; a layer: 1 hidden, 2 locked, 4 not in the workspace
constexpr std::size_t Name = 8;     // 256 bytes, NUL-terminated
constexpr std::size_t NameSize = 256;
constexpr std::size_t Guid = 264;   // 16 bytes
constexpr std::size_t Rest = 280;   // 16 bytes, copied, never read
constexpr std::int16_t LayerHidden = 1;
constexpr std::int16_t LayerLocked = 2;
constexpr std::int16_t LayerOutOfWorkspace = 4;
}  // namespace attribute_header
namespace attribute_definitions {
constexpr std::size_t Size = 112;   // handles; all null when there are no definitions
}

// Selection record handed to the selection handler.
namespace selection {
constexpr std::size_t Size = 40;
constexpr std::size_t Neighbour = 0;  // u32 neighbour id of the element's type ('NTOE' converts it)
constexpr std::size_t Guid = 8;       // GUID of the selected element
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

// Attribute record (services 70, 71, 145, 146): the 296-byte header common to every type,
// then the fields of the attribute's type. The caller sets the type and index (or, with
// index 0, the type and name); the host fills the rest.
namespace attribute {
constexpr std::size_t Size = 968;     // rec::Attribute
constexpr std::size_t Type = attribute_header::Type;
constexpr std::size_t Index = attribute_header::Index;
constexpr std::size_t Flags = attribute_header::Flags;
constexpr std::size_t Name = attribute_header::Name;
constexpr std::size_t NameSize = attribute_header::NameSize;
constexpr std::size_t Guid = attribute_header::Guid;
constexpr std::size_t HeaderSize = attribute_header::Size;
// How many leading bytes of the record each type's layout occupies (the header included).
constexpr std::size_t PenPart = 456;
constexpr std::size_t LayerPart = 304;
constexpr std::size_t LineTypePart = 328;
constexpr std::size_t FillPart = 968;
constexpr std::size_t CompositePart = 312;
constexpr std::size_t MaterialPart = 968;
constexpr std::size_t CityPart = 304;
constexpr std::size_t LayerCombinationPart = 304;
constexpr std::size_t ZoneCategoryPart = 368;
constexpr std::size_t FontPart = 312;
// Layer (type 2).
constexpr std::size_t LayerField = 296;      // u32, 1 in a new layer's record
constexpr std::int16_t LayerHidden = attribute_header::LayerHidden;
constexpr std::int16_t LayerLocked = attribute_header::LayerLocked;
constexpr std::int16_t LayerOutsideWorkspace = attribute_header::LayerOutOfWorkspace;
// Fill (type 4).
constexpr std::size_t FillKind = 296;     // i32 kind of fill; kind 3 has no pattern to show
constexpr std::size_t FillPattern = 304;  // 8 bytes, one row each
// Composite (type 5).
constexpr std::size_t SkinCount = 304;    // i16 skins in the attribute's memo
// Material (type 6).
constexpr std::size_t MaterialFill = 296;   // i32 index of the material's fill
constexpr std::size_t TextureFlags = 300;   // u32; TextureFlagPresent when it has a texture
constexpr std::size_t SurfaceRed = 320;     // doubles, 0 to 1
constexpr std::size_t SurfaceGreen = 328;
constexpr std::size_t SurfaceBlue = 336;
constexpr std::size_t TextureFile = 352;    // UTF-16 file name, NUL-terminated
constexpr std::size_t TextureFileUnits = 256;
constexpr std::size_t TextureLocation = 952;  // IO::Location* of the texture file, or null
constexpr std::uint32_t TextureFlagPresent = 0x1000;
// Layer combination (type 8).
constexpr std::size_t StateCount = 296;   // i16 layer states in the attribute's memo

constexpr std::int32_t PenType = 1;
constexpr std::int32_t LayerType = 2;
constexpr std::int32_t LineTypeType = 3;
constexpr std::int32_t FillType = 4;
constexpr std::int32_t CompositeType = 5;
constexpr std::int32_t MaterialType = 6;
constexpr std::int32_t CityType = 7;
constexpr std::int32_t LayerCombinationType = 8;
constexpr std::int32_t ZoneCategoryType = 9;
constexpr std::int32_t FontType = 10;
constexpr std::int32_t ProfileType = 11;
constexpr std::int32_t LastType = 14;  // types 12 to 14 exist but have no table here
constexpr std::int32_t FillKindWithoutPattern = 3;
}  // namespace attribute

// Attribute memo (172): handles of the lists the host keeps outside the attribute record.
namespace attribute_memo {
constexpr std::size_t Size = 200;
constexpr std::size_t Skins = 88;        // GSHandle of skin records (composites)
constexpr std::size_t LayerStates = 104; // GSHandle of layer-state records (layer combinations)
}  // namespace attribute_memo

// One skin of a composite, as the memo holds it.
namespace skin {
constexpr std::size_t Size = 24;
constexpr std::size_t Fill = 0;        // i16 fill index
constexpr std::size_t Pen = 2;         // i16 contour pen
constexpr std::size_t Flags = 6;       // i16
constexpr std::size_t Thickness = 16;  // double, model units
constexpr std::int16_t Core = 0x0002;
}  // namespace skin

// One layer's state in a layer combination, as the memo holds it.
namespace layer_state {
constexpr std::size_t Size = 8;
constexpr std::size_t Layer = 0;  // i32 layer index
constexpr std::size_t Flags = 4;  // i16 layer flags (LayerHidden, LayerLocked)
}  // namespace layer_state

// Set-up record of a host user control ('SUCC', interface dispatcher, p1).
namespace user_control {
constexpr std::size_t Size = 8;
constexpr std::size_t Kind = 0;      // u32 control kind
constexpr std::size_t DialogId = 4;  // u16 DG dialog id
constexpr std::size_t Item = 6;      // u16 item number
}  // namespace user_control

}  // namespace api::rec

// The host's 3D component record (984 bytes, slot 161). The caller of the component service
// zero-fills the record and sets the type and index; component indexes other than a body's
// count within the body read last.
namespace api::rec {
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

// The polygon description of an element record: three counts sizing the polygon's handles
// in the element memo (memo::Coords ...). Contours are coordinate runs closed by a repeat of
// their first vertex; entry 0 of the coordinate, contour-end, vertex-id and z lists is not
// a vertex.
namespace api::rec::polygon_memo {
constexpr std::size_t CountsSize = 12;  // the three counts; nothing after them is the polygon's
constexpr std::size_t Coordinates = 0;  // i32 n
constexpr std::size_t Contours = 4;     // i32 c
constexpr std::size_t Arcs = 8;         // i32 a
// An arc record of the memo's arc list (memo::Arcs, memo::ArcSize bytes each).
constexpr std::size_t ArcBegin = 0;     // i32 coordinate index
constexpr std::size_t ArcEnd = 4;       // i32 begin + 1
constexpr std::size_t ArcAngle = 8;     // f64 sweep
}  // namespace api::rec::polygon_memo

