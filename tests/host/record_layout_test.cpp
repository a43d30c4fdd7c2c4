// The host's record layouts, written out here as the host gives them rather than read from
// the boundary's own constants: each record's size and each field's offset, a field table
// whose sizes let the compiler show that no two fields of a record overlap (but for a field
// declared to lie within another) and none runs past its record, and the owned record's
// refusal of a field past its end.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"

namespace {

namespace rec = api::rec;

// Both sides of a comparison are stored as plain numbers, the boundary's constant next to the
// host's literal, so a changed constant can't carry its expected value along with it. A record
// whose size changes in the host needs its literal changed here by hand.
TEST(RecordLayout, TheHostsRecordsHaveTheHostsSizes) {
    const struct {
        // Goes only into the failure message; the comparison doesn't use it.
        const char* what;
        std::size_t size, expected;
    } cases[] = {
        {"element", rec::Element, 2768},
        {"element memo", rec::ElementMemo, 344},
        {"library part", rec::Libpart, 1344},
        {"library-part details", rec::LibpartDetails, 3200},
        {"library-part section header", rec::LibpartSectionHeader, 12},
        {"attribute", rec::Attribute, 968},
        {"database or window", rec::DatabaseInfo, 1600},
        {"3D component", rec::Component3D, 984},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run names each record
    // whose size is wrong.
    for (const auto& c : cases) EXPECT_EQ(c.size, c.expected) << c.what;
}

// One field of a record: its offset as the boundary names it, its width, and its offset as
// the host gives it. A field that lies inside another on purpose names that one.
struct Field {
    // Serves as the label in failure messages and as the key that another field's within is
    // matched against, so a field that others lie in needs a name unique in its table.
    const char* name;
    // Both offsets count bytes from the start of the record. sound_layout works with offset and
    // size alone; host_offset is compared later, in EveryFieldStandsWhereTheHostPutsIt.
    std::size_t offset, size, host_offset;
    // Null means the field stands by itself and may share no byte with another, unless that other
    // field names this one.
    const char* within = nullptr;
};

// Compares the characters, since two equal string literals need not have the same address. A
// string_view can't be built from a null pointer, so callers test within before they call.
constexpr bool same_name(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

constexpr bool inside_record(std::size_t record, const Field& f) { return f.offset <= record && f.size <= record - f.offset; }

// Treats a field as the half-open range from offset to offset + size, so neighbours that touch
// don't count as overlapping. Bytes 0 to 8 and 4 to 8 overlap (0 < 8 and 4 < 8); bytes 0 to 8 and
// 8 to 16 don't, as 8 < 8 fails.
constexpr bool overlap(const Field& a, const Field& b) {
    return a.offset < b.offset + b.size && b.offset < a.offset + a.size;
}

// Every field inside the record, no two overlapping unless one is declared within the
// other, and each declared nesting true.
template <std::size_t N>
constexpr bool sound_layout(std::size_t record, const std::array<Field, N>& fields) {
    // Being constexpr, the check runs inside static_assert, so a bad table stops the build. It
    // shows only that a table agrees with itself: offsets all shifted by the same amount could
    // still pass here, which is why the host's offsets are compared separately. Gaps between
    // fields are allowed.
    for (std::size_t i = 0; i < N; ++i) {
        // A width of zero is refused because such a field could sit at another's edge and overlap
        // nothing, so a mistyped or empty size constant would go unnoticed.
        if (fields[i].size == 0 || !inside_record(record, fields[i])) return false;
        // Runs over the whole table rather than from i + 1, because the nesting test below checks
        // only whether i lies in j. A pair is therefore met twice, once in each role. A later
        // field j may not have been bounds-checked yet, but it fails on its own turn as i if it
        // runs past the record.
        for (std::size_t j = 0; j < N; ++j) {
            if (i == j) continue;
            // The null test guards same_name. A within that matches no name in the table exempts
            // nothing, so an overlap it was meant to explain is still refused.
            const bool i_in_j = fields[i].within && same_name(fields[i].within, fields[j].name);
            // A declared nesting must hold at both ends. With a at 0 for 4 bytes and b at 2 for 4
            // bytes within a, b starts inside but ends at 6, past 4, so the layout is refused.
            if (i_in_j && !(fields[j].offset <= fields[i].offset &&
                            fields[i].offset + fields[i].size <= fields[j].offset + fields[j].size))
                return false;
            // Needed only to excuse the overlap when the outer field is the one at i; whether that
            // nesting is true is tested when the two swap roles.
            const bool j_in_i = fields[j].within && same_name(fields[j].within, fields[i].name);
            // The excuse covers just the field named in within. Two fields inside the same outer
            // one are still tested against each other, and a field nested two levels deep would be
            // refused for overlapping the outermost one, since it can name only its direct
            // container.
            if (!i_in_j && !j_in_i && overlap(fields[i], fields[j])) return false;
        }
    }
    // Reached only after each field has been bounds-checked and compared with the others.
    return true;
}

namespace hd = rec::header;
namespace el = rec::element;
namespace mm = rec::memo;
namespace pm = rec::parameter;

// std::array takes its length from the number of rows, so adding a field needs no count changed.
// Bytes without a row, such as 12 to 16 and 32 to 40, are simply not covered by the checks.
constexpr std::array kHeader{
    Field{"type", hd::Type, 4, 0},         Field{"variation", hd::Variation, 4, 4}, Field{"index", hd::Index, 4, 8},
    Field{"guid", hd::Guid, 16, 16},       Field{"group guid", hd::GroupGuid, 16, 40},
    Field{"link guid", hd::LinkGuid, 16, 56}, Field{"story", hd::Story, 2, 72}, Field{"layer", hd::Layer, 2, 74},
    Field{"has memo", hd::HasMemo, 1, 76},
};
// Uses the boundary's own size for the bound; that this size is the host's 104 is checked in the
// layout test below.
static_assert(sound_layout(hd::Size, kHeader));

// The wall's part of the element record, after the header.
constexpr std::array kWall{
    Field{"header", 0, 104, 0},
    Field{"pen 1", el::WallPen1, 2, 104},
    Field{"contour line type", el::WallContourLineType, 2, 106},
    Field{"pen 2", el::WallPen2, 2, 108},
    Field{"pen 3", el::WallPen3, 2, 112},
    Field{"pen 4", el::WallPen4, 2, 114},
    Field{"fill", el::WallFill, 2, 116},
    Field{"material 1", el::WallMaterial1, 2, 118},
    Field{"material 2", el::WallMaterial2, 2, 120},
    Field{"material 3", el::WallMaterial3, 2, 122},
    Field{"kind", el::WallKind, 4, 136},
    Field{"reference location", el::WallReferenceLocation, 4, 140},
    Field{"height", el::WallHeight, 8, 144},
    Field{"base height", el::WallBaseHeight, 8, 152},
    Field{"thickness", el::WallThickness, 8, 160},
    Field{"end thickness", el::WallEndThickness, 8, 168},
    Field{"offset", el::WallOffset, 8, 176},
    Field{"end offset", el::WallEndOffset, 8, 184},
    Field{"name", el::WallName, el::WallNameSize, 208},
    Field{"start", el::WallStart, 16, 248},
    Field{"end", el::WallEnd, 16, 264},
    Field{"polygon counts", el::WallPolygonCounts, el::WallPolygonCountsSize, 280},
    Field{"arc angle", el::WallArcAngle, 8, 328},
    Field{"opening flag 1", el::WallOpeningFlag1, 1, 353},
    Field{"opening flag 2", el::WallOpeningFlag2, 1, 354},
};
// The header row claims bytes 0 to 104, so a wall field that slipped into the header would be
// refused as an overlap. The two sized blocks are hemmed in by their neighbours: the name has at
// most 40 bytes (208 to 248) and the polygon counts at most 48 (280 to 328).
static_assert(sound_layout(el::WallPart, kWall));

// The object's part of the element record (objects and the other library-part elements).
constexpr std::array kObject{
    Field{"header", 0, 104, 0},
    Field{"pen 1", el::ObjectPen1, 2, 104},
    Field{"line type", el::ObjectLineType, 2, 106},
    Field{"material", el::ObjectMaterial, 2, 108},
    Field{"fill", el::ObjectFill, 2, 110},
    Field{"pen 2", el::ObjectPen2, 2, 112},
    Field{"pen 3", el::ObjectPen3, 2, 114},
    Field{"pen 4", el::ObjectPen4, 2, 116},
    Field{"option 1", el::ObjectOption1, 1, 120},
    Field{"option 2", el::ObjectOption2, 1, 121},
    Field{"option 3", el::ObjectOption3, 1, 122},
    Field{"mirrored", el::ObjectMirrored, 1, 123},
    Field{"option 4", el::ObjectOption4, 1, 125},
    Field{"angle", el::ObjectAngle, 8, 128},
    Field{"level", el::ObjectLevel, 8, 136},
    Field{"x ratio", el::ObjectXRatio, 8, 144},
    Field{"y ratio", el::ObjectYRatio, 8, 152},
    Field{"name", el::ObjectName, el::ObjectNameSize, 176},
    Field{"library index", el::ObjectLibraryIndex, 4, 264},
    Field{"position", el::ObjectPosition, 16, 272},
};
// Here the name may take at most 88 bytes, from 176 up to the library index at 264. The option
// bytes are not in one run: mirrored is at 123 and option 4 at 125, with 124 left out.
static_assert(sound_layout(el::ObjectPart, kObject));

// The memo: one 8-byte handle per part; a cut plane hands its section line out at 192.
constexpr std::array kMemo{
    Field{"coordinates", mm::Coords, 8, 0},        Field{"contour ends", mm::ContourEnds, 8, 8},
    Field{"arcs", mm::Arcs, 8, 16},                Field{"vertex ids", mm::VertexIds, 8, 24},
    Field{"parameters", mm::Params, 8, 32},        Field{"gables", mm::Gables, 8, 40},
    Field{"roof edges", mm::RoofEdges, 8, 48},     Field{"z values", mm::Z, 8, 56},
    Field{"mesh points", mm::MeshPoints, 8, 64},   Field{"level ends", mm::LevelEnds, 8, 72},
    Field{"dimension points", mm::DimensionPoints, 8, 80}, Field{"text", mm::Text, 8, 96},
    Field{"section line coordinates", rec::drafting::cut_plane::MemoCoordinates, 8, 192},
};
// The section line's offset is declared with the cut plane's constants, not the memo's; its row
// here is what holds it to the memo's size and keeps it clear of the other handles. No row stands
// for the 8 bytes at 88, between the dimension points and the text.
static_assert(sound_layout(mm::Size, kMemo));

// The additional-parameter record; the name and the description share the 544 bytes from 8.
constexpr std::array kParameter{
    Field{"type", pm::Type, 4, 0},
    Field{"index", pm::Index, 2, 4},
    Field{"array flag", pm::ArrayFlag, 2, 6},
    Field{"name and host fields", 8, 544, 8},
    Field{"name", pm::Name, pm::NameSize, 8, "name and host fields"},
    Field{"description", pm::Description, pm::DescriptionUnits * 2, 40, "name and host fields"},
    Field{"dim1", pm::Dim1, 4, 552},
    Field{"dim2", pm::Dim2, 4, 556},
    Field{"flags", pm::Flags, 8, 560},
    Field{"value", pm::Value, pm::ValueUnits * 2, 568},
};
// The shared block runs from 8 to 552, right up to dim1. Inside it the name and the description
// are still compared with each other, so the name must end by 40. Description and value are
// counted in 16-bit units, hence the doubling to bytes; from 40 to 552 there is room for at most
// 256 units.
static_assert(sound_layout(pm::Size, kParameter));

// The sub id ends at 6 and the next field starts at 8, so two bytes between them have no row.
constexpr std::array kSection{
    Field{"type", rec::libpart_section::Type, 4, 0},
    Field{"sub id", rec::libpart_section::SubId, 2, 4},
    Field{"reserved", rec::libpart_section::Reserved, 4, 8},
};
// The last field ends at 8 + 4 = 12, exactly the record's size, which the bounds check accepts.
static_assert(sound_layout(rec::libpart_section::Size, kSection));

// The two texts share one width constant, and it can be at most 256: the name must stop at 384,
// where the description starts, and the description at the record's end, 640.
constexpr std::array kEnvironment{
    Field{"application kind", rec::environment::ApplicationKind, 4, 0},
    Field{"field 4", rec::environment::Field4, 2, 4},
    Field{"field 6", rec::environment::Field6, 2, 6},
    Field{"name", rec::environment::Name, rec::environment::TextField, 128},
    Field{"description", rec::environment::Description, rec::environment::TextField, 384},
};
static_assert(sound_layout(rec::environment::Size, kEnvironment));

// The rows cover the first 12 bytes of a 32-byte record; the remainder is checked only through the
// record's size.
constexpr std::array kMenuRegister{
    Field{"list id", rec::menu_register::ListId, 2, 0},
    Field{"zero 2", rec::menu_register::Zero2, 2, 2},
    Field{"zero 4", rec::menu_register::Zero4, 4, 4},
    Field{"kind", rec::menu_register::Kind, 4, 8},
};
static_assert(sound_layout(rec::menu_register::Size, kMenuRegister));

// The item is a 4-byte value at 4, so the two bytes after the menu id are left as a gap.
constexpr std::array kMenuItem{
    Field{"menu id", rec::menu_item_ref::MenuId, 2, 0},
    Field{"item", rec::menu_item_ref::Item, 4, 4},
};
static_assert(sound_layout(rec::menu_item_ref::Size, kMenuItem));

// Nothing is named between the kind's end at 4 and the handle at 40, so a shift of the handle
// would pass the overlap check and show up only against the host's offset.
constexpr std::array kSelectionInfo{
    Field{"kind", rec::selection_info::Kind, 4, 0},
    Field{"handle", rec::selection_info::Handle, 8, 40},
};
static_assert(sound_layout(rec::selection_info::Size, kSelectionInfo));

// The database id's two parts lie within it.
constexpr std::array kDatabaseInfo{
    Field{"type", rec::database_info::Type, 4, 0},
    Field{"id", rec::database_info::Id, rec::database_info::IdSize, 8},
    Field{"id part", rec::database_info::IdPart16, 2, 10, "id"},
    Field{"id number", rec::database_info::Number, 4, 12, "id"},
};
// For both parts to lie inside the id, which starts at 8, the id must be at least 8 bytes wide:
// the number ends at 12 + 4 = 16. The part at 10 ends at 12, so the two don't touch each other's
// bytes.
static_assert(sound_layout(rec::database_info::Size, kDatabaseInfo));

namespace pk = rec::pick;
// After the guid the fields are packed without gaps: 24, 26 and 28, with the last ending at 32,
// the record's size. Widening one of them would make it overlap the next or leave the record.
constexpr std::array kPick{
    Field{"neighbour id", pk::NeighbourId, 4, 0}, Field{"guid", pk::Guid, 16, 8}, Field{"in-index", pk::InIndex, 2, 24},
    Field{"field 26", pk::Field26, 2, 26},        Field{"field 28", pk::Field28, 4, 28},
};
static_assert(sound_layout(pk::Size, kPick));

// One entry of the block of an element created with its markers.
namespace mk = rec::marker_entry;
// The offsets are running sums of the widths: 2768 for the record, 5536 after the mask, 5880 after
// the memo, 5884 after the kind. If the host's element or memo size changes, the widths and the
// offsets after them have to change together.
constexpr std::array kMarkerEntry{
    Field{"record", mk::Record, 2768, 0},   Field{"mask", mk::Mask, 2768, 2768}, Field{"memo", mk::Memo, 344, 5536},
    Field{"kind", mk::Kind, 4, 5880},       Field{"field 5884", mk::Field5884, 4, 5884},
};
static_assert(sound_layout(mk::Size, kMarkerEntry));

namespace ud = rec::user_data;
// Field 8 ends at 12 and the 8-byte data starts at 16, filling the record to its last byte at 24.
constexpr std::array kUserData{
    Field{"version", ud::Version, 2, 0}, Field{"platform", ud::Platform, 2, 2}, Field{"flags", ud::Flags, 4, 4},
    Field{"field 8", ud::Field8, 4, 8},  Field{"data", ud::Data, 8, 16},
};
static_assert(sound_layout(ud::Size, kUserData));

namespace le = rec::listing_entry;
// The named fields end at 24, while the record is 56 bytes long.
constexpr std::array kListingEntry{
    Field{"key", le::Key, 4, 0},   Field{"code b", le::CodeB, 4, 4},        Field{"code a", le::CodeA, 4, 8},
    Field{"kind", le::Kind, 4, 12}, Field{"quantity", le::Quantity, 8, 16},
};
static_assert(sound_layout(le::Size, kListingEntry));

// The listing data's texts run each up to the next; the last to the record's end.
namespace ld = rec::listing_data;
// The text widths are the distances between the offsets, for example 80 - 48 = 32 for text 2 and
// 312 - 240 = 72 for text 5. A text that moves therefore needs its own width and that of the text
// before it worked out again.
constexpr std::array kListingData{
    Field{"field 0", ld::Field0, 4, 0},    Field{"code b", ld::CodeB, 4, 4},    Field{"code a", ld::CodeA, 4, 8},
    Field{"text 1", ld::Text1, 32, 16},    Field{"text 2", ld::Text2, 32, 48},  Field{"text 3", ld::Text3, 128, 80},
    Field{"text 4", ld::Text4, 32, 208},   Field{"text 5", ld::Text5, 72, 240},
};
static_assert(sound_layout(ld::Size, kListingData));

namespace i3 = rec::info_3d;
// Two adjacent fields in the middle of a 40-byte record: 16 to 20 and 20 to 24.
constexpr std::array kInfo3D{Field{"first body", i3::FirstBody, 4, 16}, Field{"last body", i3::LastBody, 4, 20}};
static_assert(sound_layout(i3::Size, kInfo3D));

namespace ah = rec::attribute_header;
// The name may fill at most 256 bytes, from 8 to the guid at 264. The guid and the rest follow
// without a gap and end at 296, the record's size.
constexpr std::array kAttributeHeader{
    Field{"type", ah::Type, 4, 0},           Field{"index", ah::Index, 2, 4}, Field{"flags", ah::Flags, 2, 6},
    Field{"name", ah::Name, ah::NameSize, 8}, Field{"guid", ah::Guid, 16, 264}, Field{"rest", ah::Rest, 16, 280},
};
static_assert(sound_layout(ah::Size, kAttributeHeader));

// The user input records; a prompt holds up to 255 characters and its terminating zero.
constexpr std::size_t kPrompt = 256;
namespace pi = rec::point_input;
// The byte at 256, just after the prompt, has no row; the flag is at 257. The answer ends at 360 +
// 24 = 384, where the neighbour begins.
constexpr std::array kPointInput{
    Field{"prompt", pi::Prompt, kPrompt, 0}, Field{"flag 257", pi::Flag257, 1, 257},
    Field{"cursors", pi::Cursors, 32, 280},  Field{"answer", pi::Answer, 24, 360},
    Field{"neighbour", pi::Neighbour, 32, 384},
};
static_assert(sound_layout(pi::Size, kPointInput));
namespace li = rec::line_input;
// Start and end are side by side, 336 to 360 and 360 to 384, so a wrong width for the start would
// be refused as an overlap with the end.
constexpr std::array kLineInput{
    Field{"prompt", li::Prompt, kPrompt, 0}, Field{"cursors", li::Cursors, 32, 280},
    Field{"start", li::Start, 24, 336},      Field{"end", li::End, 24, 360},
};
static_assert(sound_layout(li::Size, kLineInput));
namespace ai = rec::arc_input;
// Flag 256 comes directly after the prompt, so here the terminating zero has to fit within the 256
// bytes; one byte more would land on the flag. From the cursors on, the fields follow without
// gaps: 264, 296, 320, 344.
constexpr std::array kArcInput{
    Field{"prompt", ai::Prompt, kPrompt, 0},  Field{"flag 256", ai::Flag256, 1, 256},
    Field{"direction", ai::Direction, 1, 257}, Field{"flag 258", ai::Flag258, 1, 258},
    Field{"cursors", ai::Cursors, 32, 264},   Field{"centre", ai::Centre, 24, 296},
    Field{"start", ai::Start, 24, 320},       Field{"end", ai::End, 24, 344},
};
static_assert(sound_layout(ai::Size, kArcInput));
namespace po = rec::polygon_input;
// The coordinates take 8 bytes, the width of a handle, not of the points themselves; the first
// point ends at 344, just where they start.
constexpr std::array kPolygonInput{
    Field{"prompt", po::Prompt, kPrompt, 0},       Field{"zero 260", po::Zero260, 4, 260},
    Field{"first point", po::FirstPoint, 24, 320}, Field{"coordinates", po::Coords, 8, 344},
    Field{"count", po::Count, 4, 360},
};
static_assert(sound_layout(po::Size, kPolygonInput));

// The label's part of the element record, as the add-on reads and writes it.
namespace lb = rec::drafting::label;
// The three leader points are consecutive 16-byte pairs at 464, 480 and 496, ending at 512. The
// library index has the same offset as in the object's part, 264, but comes from its own constant
// and so is checked separately.
constexpr std::array kLabel{
    Field{"header", 0, 104, 0},
    Field{"pen 3", lb::Pen3, 2, 104},
    Field{"font", lb::Font, 2, 108},
    Field{"symbol flag", lb::SymbolFlag, 1, 123},
    Field{"symbol angle", lb::SymbolAngle, 8, 128},
    Field{"library index", lb::LibraryIndex, 4, 264},
    Field{"variation", lb::Variation, 4, 328},
    Field{"text source", lb::TextSource, 4, 340},
    Field{"text font", lb::TextFont, 2, 362},
    Field{"text face", lb::TextFace, 2, 364},
    Field{"text size", lb::TextSize, 8, 368},
    Field{"pen 1", lb::Pen1, 2, 384},
    Field{"pen 2", lb::Pen2, 2, 398},
    Field{"target type", lb::TargetType, 4, 440},
    Field{"target guid", lb::TargetGuid, 16, 448},
    Field{"leader begin", lb::LeaderBegin, 16, 464},
    Field{"leader middle", lb::LeaderMiddle, 16, 480},
    Field{"leader end", lb::LeaderEnd, 16, 496},
};
// The bound is the label's part, not the whole element record, so a field meant for another type's
// longer part would be refused here.
static_assert(sound_layout(rec::drafting::LabelPart, kLabel));

// The drafting elements' parts of the element record, each field as the add-on reads or
// writes it. A host polygon header is six 32-bit counts (coordinates, contours, arcs, ...).
namespace dr = rec::drafting;
// Six counts of 4 bytes give 24. The hatch, detail, polyline, placed drawing and worksheet tables
// use it; the wall has a size constant of its own.
constexpr std::size_t kPolygonHeader = 24;
constexpr std::size_t kShortName = 16;    // 15 characters and a NUL
// Bytes, not characters: 256 units of 2 bytes each.
constexpr std::size_t kWideText = 512;    // 256 UTF-16 units with the terminating 0

namespace ht = dr::hatch;
// The polygon counts end at 320 + 24 = 344, before the orientation at 368; the two direction
// values follow the 16-byte origin directly, at 400 and 408.
constexpr std::array kHatch{
    Field{"header", 0, 104, 0},
    Field{"pen 1", ht::Pen1, 2, 104},
    Field{"pen 2", ht::Pen2, 2, 106},
    Field{"pen 3", ht::Pen3, 2, 108},
    Field{"fill", ht::Fill, 2, 110},
    Field{"line type", ht::LineType, 2, 112},
    Field{"name", ht::Name, kShortName, 120},
    Field{"pen 4", ht::Pen4, 2, 144},
    Field{"polygon counts", ht::PolygonCounts, kPolygonHeader, 320},
    Field{"own orientation", ht::OwnOrientation, 4, 368},
    Field{"pattern flags", ht::PatternFlags, 4, 376},
    Field{"origin", ht::Origin, 16, 384},
    Field{"direction x", ht::DirectionX, 8, 400},
    Field{"direction y", ht::DirectionY, 8, 408},
};
static_assert(sound_layout(dr::HatchPart, kHatch));

// The linear dimension; the text style and the marker hold their own fields.
namespace dm = dr::dimension;
// The blocks meet exactly: the text style ends at 136 + 176 = 312, where the marker starts, and
// the arc reference at 392 + 80 = 472, where the point count starts. Inside the marker, the size
// field ends at 328 with the block itself, so the block can't be made shorter.
constexpr std::array kDimension{
    Field{"header", 0, 104, 0},
    Field{"line pen", dm::LinePen, 2, 104},
    Field{"kind", dm::Kind, 4, 112},
    Field{"style", dm::Style, 4, 116},
    Field{"point mode", dm::PointMode, 4, 124},
    Field{"point value", dm::PointValue, 8, 128},
    Field{"text style", dm::TextStyle, 176, 136},
    Field{"text pen", dm::TextPen, 2, 136, "text style"},
    Field{"text font", dm::TextFont, 2, 140, "text style"},
    Field{"text size", dm::TextSize, 8, 144, "text style"},
    Field{"marker", dm::Marker, 16, 312},
    Field{"marker type", dm::MarkerType, 4, 312, "marker"},
    Field{"marker pen", dm::MarkerPen, 2, 318, "marker"},
    Field{"marker size", dm::MarkerLength, 8, 320, "marker"},
    Field{"option flag", dm::OptionFlag, 1, 331},
    Field{"reference", dm::Reference, 16, 360},
    Field{"direction", dm::Direction, 16, 376},
    Field{"arc reference", dm::ArcReference, 80, 392},
    Field{"point count", dm::PointCount, 4, 472},
};
static_assert(sound_layout(dr::DimensionPart, kDimension));

// The arc reference of a dimension of an arc, offsets within its 80-byte block.
constexpr std::array kArcReference{
    Field{"type", dm::ArcRefType, 4, 0},   Field{"flag", dm::ArcRefFlag, 1, 4},
    Field{"index", dm::ArcRefIndex, 4, 8}, Field{"guid", dm::ArcRefGuid, 16, 16},
    Field{"point", dm::ArcRefPoint, 16, 40},
};
// These offsets start from zero at the block, not at the element record, so they need their own
// table; in the record itself, the point is at 392 + 40 = 432. The width of 80 is a literal in the
// dimension table, and the layout test holds ArcReferenceSize to the same number.
static_assert(sound_layout(dm::ArcReferenceSize, kArcReference));

namespace dp = dr::dimension_point;
// Type, index and vertex are parts of the 40-byte reference and must not collide with each other:
// 0 to 4, 8 to 12 and 12 to 16. The coordinate starts where the reference ends.
constexpr std::array kDimensionPoint{
    Field{"element reference", dp::Base, 40, 0},
    Field{"element type", dp::BaseType, 4, 0, "element reference"},
    Field{"element index", dp::BaseIndex, 4, 8, "element reference"},
    Field{"vertex", dp::BaseVertex, 4, 12, "element reference"},
    Field{"coordinate", dp::Coordinate, 16, 40},
    Field{"value", dp::Value, 8, 256},
    Field{"mode", dp::Mode, 4, 264},
    Field{"flag", dp::Flag, 1, 268},
    Field{"position", dp::Position, 16, 272},
};
static_assert(sound_layout(dp::Size, kDimensionPoint));

// The radial and angle dimensions share their pens; the level dimension has two.
constexpr std::array kRadialOrAngleDimension{
    Field{"header", 0, 104, 0},
    Field{"pen 1", dm::Pen1, 2, 104},
    Field{"pen 2", dm::Pen2, 2, 134},
    Field{"pen 3", dm::Pen3, 2, 176},
};
// One table is checked against two record sizes. The last pen ends at 178, so a pen moved further
// out must still fit the shorter of the two parts.
static_assert(sound_layout(dr::RadialPart, kRadialOrAngleDimension));
static_assert(sound_layout(dr::AnglePart, kRadialOrAngleDimension));
constexpr std::array kLevelDimension{
    Field{"header", 0, 104, 0},
    Field{"pen 1", dm::Pen1, 2, 104},
    Field{"pen 2", dm::LevelPen2, 2, 160},
};
// Its second pen has a constant of its own because it is at 160, not at 134 as in the radial and
// angle dimensions.
static_assert(sound_layout(dr::LevelPart, kLevelDimension));

namespace nb = dr::neighbour;
// Has the same offsets as the pick record for its kind, guid and number, but through separate
// constants, so a change to one has to be made in the other too. Bytes 26 to 28 have no row here.
constexpr std::array kNeighbour{
    Field{"kind", nb::Kind, 4, 0}, Field{"guid", nb::Guid, 16, 8}, Field{"number", nb::Number, 2, 24},
    Field{"field 28", nb::Field28, 4, 28},
};
static_assert(sound_layout(nb::Size, kNeighbour));

namespace ac = dr::arc;
// From the origin on the fields are packed: 184, 200, 208, 216, 224 and 232, ending at 240. The
// flag is the byte at 241, so 240 itself is left out.
constexpr std::array kArc{
    Field{"header", 0, 104, 0},
    Field{"pen 1", ac::Pen1, 2, 104},
    Field{"line type", ac::LineType, 2, 106},
    Field{"pen 2", ac::Pen2, 2, 118},
    Field{"field 128", ac::Field128, 8, 128},
    Field{"name", ac::Name, kShortName, 136},
    Field{"origin", ac::Origin, 16, 184},
    Field{"radius", ac::Radius, 8, 200},
    Field{"field 208", ac::Field208, 8, 208},
    Field{"ratio", ac::Ratio, 8, 216},
    Field{"begin angle", ac::BeginAngle, 8, 224},
    Field{"end angle", ac::EndAngle, 8, 232},
    Field{"flag 241", ac::Flag241, 1, 241},
};
static_assert(sound_layout(dr::ArcPart, kArc));

namespace dt = dr::detail;
// The two wide texts leave no slack: the name ends at 144 + 512 = 656, where the id starts, and
// the id at 1168, on option 1. A text one unit longer would be refused.
constexpr std::array kDetail{
    Field{"header", 0, 104, 0},
    Field{"pen", dt::Pen, 2, 104},
    Field{"line type", dt::LineType, 2, 106},
    Field{"position", dt::Position, 16, 112},
    Field{"angle", dt::Angle, 8, 128},
    Field{"name", dt::Name, kWideText, 144},
    Field{"id", dt::Id, kWideText, 656},
    Field{"option 1", dt::Option1, 1, 1168},
    Field{"database id", dt::DatabaseId, 8, 1176},
    Field{"database id part", dt::DatabaseIdPart16, 2, 1178, "database id"},
    Field{"database number", dt::DatabaseNumber, 4, 1180, "database id"},
    Field{"polygon counts", dt::PolygonCounts, kPolygonHeader, 1216},
    Field{"option 2", dt::Option2, 1, 1288},
};
static_assert(sound_layout(dr::DetailPart, kDetail));

namespace tx = dr::text;
// Height ends at 216, right where the one-byte field begins; the next 4-byte field starts at 220,
// so 217 to 220 is a gap.
constexpr std::array kText{
    Field{"header", 0, 104, 0},
    Field{"pen", tx::Pen, 2, 104},
    Field{"field 106", tx::Field106, 2, 106},
    Field{"font", tx::Font, 2, 108},
    Field{"anchor", tx::Anchor, 4, 112},
    Field{"field 116", tx::Field116, 4, 116},
    Field{"field 128", tx::Field128, 8, 128},
    Field{"angle", tx::Angle, 8, 136},
    Field{"position", tx::Position, 16, 184},
    Field{"width", tx::Width, 8, 200},
    Field{"height", tx::Height, 8, 208},
    Field{"field 216", tx::Field216, 1, 216},
    Field{"field 220", tx::Field220, 4, 220},
};
static_assert(sound_layout(dr::TextPart, kText));

namespace sp = dr::spline;
// The name has the same offset and width as in the arc and the polyline, 136 to 152.
constexpr std::array kSpline{
    Field{"header", 0, 104, 0},
    Field{"pen 1", sp::Pen1, 2, 104},
    Field{"line type", sp::LineType, 2, 106},
    Field{"pen 2", sp::Pen2, 2, 118},
    Field{"name", sp::Name, kShortName, 136},
};
static_assert(sound_layout(sp::Part, kSpline));

namespace pl = dr::polyline;
// Has no pen row, so the two bytes at 104 are not covered; the line type at 106 is the first field
// after the header.
constexpr std::array kPolyline{
    Field{"header", 0, 104, 0},
    Field{"line type", pl::LineType, 2, 106},
    Field{"name", pl::Name, kShortName, 136},
    Field{"polygon counts", pl::PolygonCounts, kPolygonHeader, 184},
};
static_assert(sound_layout(pl::Part, kPolyline));

// Cut planes and elevations share the record; the three linked objects lie side by side.
namespace cp = dr::cut_plane;
// Text 1 ends at 688, where text 2 starts, and text 2 at 1200. The linked objects are three 4-byte
// values in one 12-byte row, so only the position of the first is checked. The point count is 2
// bytes wide: at 4 bytes it would cover the forward flag at 1290.
constexpr std::array kCutPlane{
    Field{"header", 0, 104, 0},
    Field{"pen 1", cp::Pen1, 2, 112},
    Field{"pen 2", cp::Pen2, 2, 114},
    Field{"line type", cp::LineType, 2, 116},
    Field{"pen 3", cp::Pen3, 2, 118},
    Field{"pen 4", cp::Pen4, 2, 120},
    Field{"height flag", cp::HeightFlag, 1, 147},
    Field{"lower level", cp::LowerLevel, 8, 160},
    Field{"upper level", cp::UpperLevel, 8, 168},
    Field{"text 1", cp::Text1, kWideText, 176},
    Field{"text 2", cp::Text2, kWideText, 688},
    Field{"fill", cp::Fill, 2, 1212},
    Field{"linked objects", cp::LinkedObjects, 12, 1248},
    Field{"point count", cp::PointCount, 2, 1288},
    Field{"forward", cp::Forward, 1, 1290},
    Field{"database id", cp::DatabaseId, 8, 1296},
    Field{"database id part", cp::DatabaseIdPart16, 2, 1298, "database id"},
    Field{"database number", cp::DatabaseNumber, 4, 1300, "database id"},
};
static_assert(sound_layout(cp::Part, kCutPlane));

namespace sc = dr::section;
// The type ends at 108 and the guid starts at 112, leaving a 4-byte gap.
constexpr std::array kSectionElement{
    Field{"header", 0, 104, 0},
    Field{"source type", sc::SourceType, 4, 104},
    Field{"source guid", sc::SourceGuid, 16, 112},
};
static_assert(sound_layout(sc::Part, kSectionElement));

// The placed drawing's texts are 255 narrow characters and a NUL.
namespace pd = dr::placed_drawing;
// One byte a character, so half of kWideText. In the placed drawing, text 1 ends at 104 + 256 =
// 360, directly at its mode, and the two modes fill the space up to text 2 at 368.
constexpr std::size_t kNarrowText = 256;
constexpr std::array kPlacedDrawing{
    Field{"header", 0, 104, 0},
    Field{"text 1", pd::Text1, kNarrowText, 104},
    Field{"text 1 mode", pd::Text1Mode, 4, 360},
    Field{"text 2 mode", pd::Text2Mode, 4, 364},
    Field{"text 2", pd::Text2, kNarrowText, 368},
    Field{"angle", pd::Angle, 8, 632},
    Field{"scale 1", pd::Scale1, 8, 640},
    Field{"scale 2", pd::Scale2, 8, 656},
    Field{"line type", pd::LineType, 2, 692},
    Field{"pen", pd::Pen, 2, 694},
    Field{"linked object", pd::LinkedObject, 4, 732},
    Field{"polygon counts", pd::PolygonCounts, kPolygonHeader, 792},
    Field{"stored guid", pd::StoredGuid, 16, 824},
    Field{"reference point", pd::ReferencePoint, 16, 856},
};
static_assert(sound_layout(pd::Part, kPlacedDrawing));

// The drawing link the host fills in; its two pointers are 64-bit.
namespace dl = dr::drawing_link;
// The texts start at 36, with the first ending at 292 and the second at 548, right where value 2
// starts. An offset rounded up to a multiple of 8 would be wrong for them.
constexpr std::array kDrawingLink{
    Field{"value 1", dl::Value1, 4, 0},
    Field{"source guid", dl::SourceGuid, 16, 8},
    Field{"location", dl::Location, 8, 24},
    Field{"text 1", dl::Text1, kNarrowText, 36},
    Field{"text 2", dl::Text2, kNarrowText, 292},
    Field{"value 2", dl::Value2, 4, 548},
    Field{"flag", dl::Flag, 1, 552},
    Field{"pointer block", dl::PointerBlock, 8, 560},
};
static_assert(sound_layout(dl::Size, kDrawingLink));

namespace ws = dr::worksheet;
// The pen, line type, database id and polygon counts have the same offsets as in the detail's
// part, but through this type's own constants, so a change to one table doesn't carry over to the
// other.
constexpr std::array kWorksheet{
    Field{"header", 0, 104, 0},
    Field{"pen", ws::Pen, 2, 104},
    Field{"line type", ws::LineType, 2, 106},
    Field{"database id", ws::DatabaseId, 8, 1176},
    Field{"database id part", ws::DatabaseIdPart16, 2, 1178, "database id"},
    Field{"database number", ws::DatabaseNumber, 4, 1180, "database id"},
    Field{"polygon counts", ws::PolygonCounts, kPolygonHeader, 1216},
};
static_assert(sound_layout(ws::Part, kWorksheet));

namespace ln = dr::line;
// Begin and end are adjacent 16-byte points, 168 to 184 and 184 to 200.
constexpr std::array kLine{
    Field{"header", 0, 104, 0},
    Field{"pen 1", ln::Pen1, 2, 104},
    Field{"line type", ln::LineType, 2, 106},
    Field{"pen 2", ln::Pen2, 2, 118},
    Field{"begin", ln::Begin, 16, 168},
    Field{"end", ln::End, 16, 184},
};
static_assert(sound_layout(dr::LinePart, kLine));

namespace hs = dr::hotspot;
// The position starts at 112, not directly after the pen, and ends at 128 in a part of 144 bytes.
constexpr std::array kHotspot{
    Field{"header", 0, 104, 0},
    Field{"pen", hs::Pen, 2, 104},
    Field{"position", hs::Position, 16, 112},
};
static_assert(sound_layout(dr::HotspotPart, kHotspot));

namespace cc = dr::circle;
// The fields from the centre on are contiguous, 168 to 208, so a wrong width for one would show as
// an overlap with the next.
constexpr std::array kCircle{
    Field{"header", 0, 104, 0},
    Field{"pen", cc::Pen, 2, 104},
    Field{"line type", cc::LineType, 2, 106},
    Field{"name", cc::Name, kShortName, 120},
    Field{"centre", cc::Centre, 16, 168},
    Field{"radius", cc::Radius, 8, 184},
    Field{"field 192", cc::Field192, 8, 192},
    Field{"ratio", cc::Ratio, 8, 200},
};
static_assert(sound_layout(dr::CirclePart, kCircle));

// Gathers tables of different lengths under one type for the loop in the test below.
struct Layout {
    const char* record;
    // The boundary's size and the host's, in that order, matching the rows of the list below.
    std::size_t size, host_size;
    // A view that owns nothing; the tables it refers to are namespace-scope constants and outlive
    // the test.
    std::span<const Field> fields;
};

// Completes the compile-time checks: those show that the boundary's constants agree among
// themselves, this one that they are the host's. A header whose fields had all moved by 4 bytes
// within its size could pass the first and would fail here.
TEST(RecordLayout, EveryFieldStandsWhereTheHostPutsIt) {
    // A new field table has to be given a row here as well; without one its host offsets are never
    // compared. The radial and angle dimensions take two rows for their shared table, since their
    // sizes differ.
    const Layout layouts[] = {
        {"element header", hd::Size, 104, kHeader},
        {"wall part", el::WallPart, 408, kWall},
        {"object part", el::ObjectPart, 328, kObject},
        {"element memo", mm::Size, 344, kMemo},
        {"additional parameter", pm::Size, 1080, kParameter},
        {"library-part section header", rec::libpart_section::Size, 12, kSection},
        {"environment", rec::environment::Size, 640, kEnvironment},
        {"menu registration", rec::menu_register::Size, 32, kMenuRegister},
        {"menu item reference", rec::menu_item_ref::Size, 16, kMenuItem},
        {"selection info", rec::selection_info::Size, 96, kSelectionInfo},
        {"database info", rec::database_info::Size, 1600, kDatabaseInfo},
        {"pick", pk::Size, 32, kPick},
        {"marker entry", mk::Size, 5904, kMarkerEntry},
        {"user data", ud::Size, 24, kUserData},
        {"listing entry", le::Size, 56, kListingEntry},
        {"listing data", ld::Size, 312, kListingData},
        {"3D information", i3::Size, 40, kInfo3D},
        {"attribute header", ah::Size, 296, kAttributeHeader},
        {"point input", pi::Size, 448, kPointInput},
        {"line input", li::Size, 416, kLineInput},
        {"arc input", ai::Size, 400, kArcInput},
        {"polygon input", po::Size, 424, kPolygonInput},
        {"label part", rec::drafting::LabelPart, 544, kLabel},
        {"hatch part", dr::HatchPart, 504, kHatch},
        {"linear dimension part", dr::DimensionPart, 584, kDimension},
        {"dimension arc reference", dm::ArcReferenceSize, 80, kArcReference},
        {"dimension point", dp::Size, 344, kDimensionPoint},
        {"radial dimension part", dr::RadialPart, 488, kRadialOrAngleDimension},
        {"level dimension part", dr::LevelPart, 576, kLevelDimension},
        {"angle dimension part", dr::AnglePart, 752, kRadialOrAngleDimension},
        {"neighbour", nb::Size, 32, kNeighbour},
        {"arc part", dr::ArcPart, 272, kArc},
        {"detail part", dr::DetailPart, 1360, kDetail},
        {"text part", dr::TextPart, 272, kText},
        {"spline part", sp::Part, 184, kSpline},
        {"polyline part", pl::Part, 240, kPolyline},
        {"cut plane part", cp::Part, 1496, kCutPlane},
        {"section element part", sc::Part, 168, kSectionElement},
        {"placed drawing part", pd::Part, 896, kPlacedDrawing},
        {"drawing link", dl::Size, 584, kDrawingLink},
        {"worksheet part", ws::Part, 1360, kWorksheet},
        {"line part", dr::LinePart, 232, kLine},
        {"hotspot part", dr::HotspotPart, 144, kHotspot},
        {"circle part", dr::CirclePart, 240, kCircle},
    };
    for (const Layout& l : layouts) {
        // The host's size is checked here too, because the static assertions used the boundary's
        // size as their limit and would accept one that is too large.
        EXPECT_EQ(l.size, l.host_size) << l.record;
        // The message gives record and field, as names like "header" and "pen 1" occur in many
        // tables.
        for (const Field& f : l.fields) EXPECT_EQ(f.offset, f.host_offset) << l.record << ": " << f.name;
    }
    // The header and the type parts are the first bytes of the element record.
    EXPECT_EQ(rec::ElementHeader, 104u);
    // At most rather than equal, because a type's part fills only the beginning of the 2768-byte
    // element record: 408 bytes for the wall and 328 for the object.
    EXPECT_LE(el::WallPart, rec::Element);
    EXPECT_LE(el::ObjectPart, rec::Element);
    // The group and the camera are carried whole; only their sizes are the host's.
    EXPECT_EQ(dr::GroupPart, 232u);
    EXPECT_EQ(dr::CameraPart, 408u);
}

// The layout check itself sees an overlap, a field past its record and a false nesting.
static_assert(!sound_layout(16, std::array{Field{"a", 0, 8, 0}, Field{"b", 4, 4, 4}}));
// 12 <= 16 holds, but 8 <= 16 - 12 doesn't: the field would end at 20.
static_assert(!sound_layout(16, std::array{Field{"a", 12, 8, 12}}));
// Here b is declared within a but ends at 6 while a ends at 4, so the declaration must not excuse
// the overlap.
static_assert(!sound_layout(16, std::array{Field{"a", 0, 4, 0}, Field{"b", 2, 4, 2, "a"}}));
// The same nesting with a widened to 8 bytes is true, so the overlap is accepted.
static_assert(sound_layout(16, std::array{Field{"a", 0, 8, 0}, Field{"b", 2, 4, 2, "a"}}));
// Guards against a check that is too strict: fields that touch at 8 and a last field ending
// exactly at 16 are sound.
static_assert(sound_layout(16, std::array{Field{"a", 0, 8, 0}, Field{"b", 8, 8, 8}}));

// Tries both sides of the boundary at compile time, then uses the last valid offset at run time.
TEST(RecordLayout, AFieldMustLieInsideItsRecord) {
    // The last offset that works: 8 + 8 = 16, the record's size.
    static_assert(api::Record<16>::inside<double>(8));
    static_assert(!api::Record<16>::inside<double>(9));
    // Even a single byte doesn't fit at 16, because the last byte of the record is at 15.
    static_assert(!api::Record<16>::inside<char>(16));
    // Adding the one byte of a char to the largest offset gives 0, which a test on the plain sum
    // would take for inside.
    static_assert(!api::Record<16>::inside<char>(std::size_t(-1)), "an offset that wraps is outside too");
    api::Record<16> r;
    // 2.5 is exact in binary, so the value read back can be compared with == and needs no
    // tolerance.
    r.set<double>(8, 2.5);
    EXPECT_EQ(r.get<double>(8), 2.5);
#ifndef NDEBUG
    // Compiled only when NDEBUG is not defined, so a release build makes no claim about stopping
    // here. The read would end at 12 + 8 = 20. The death test runs its statement in a child
    // process, so this one goes on afterwards.
    EXPECT_DEATH(r.get<double>(12), "reaches past its record");
    // Writing is covered as well as reading: 13 + 4 = 17, one byte too far.
    EXPECT_DEATH(r.set<std::uint32_t>(13, 1u), "reaches past its record");
#endif
}

}  // namespace
