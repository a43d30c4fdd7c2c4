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

TEST(RecordLayout, TheHostsRecordsHaveTheHostsSizes) {
    const struct {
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
    for (const auto& c : cases) EXPECT_EQ(c.size, c.expected) << c.what;
}

// One field of a record: its offset as the boundary names it, its width, and its offset as
// the host gives it. A field that lies inside another on purpose names that one.
struct Field {
    const char* name;
    std::size_t offset, size, host_offset;
    const char* within = nullptr;
};

constexpr bool same_name(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

constexpr bool inside_record(std::size_t record, const Field& f) { return f.offset <= record && f.size <= record - f.offset; }

constexpr bool overlap(const Field& a, const Field& b) {
    return a.offset < b.offset + b.size && b.offset < a.offset + a.size;
}

// Every field inside the record, no two overlapping unless one is declared within the
// other, and each declared nesting true.
template <std::size_t N>
constexpr bool sound_layout(std::size_t record, const std::array<Field, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].size == 0 || !inside_record(record, fields[i])) return false;
        for (std::size_t j = 0; j < N; ++j) {
            if (i == j) continue;
            const bool i_in_j = fields[i].within && same_name(fields[i].within, fields[j].name);
            if (i_in_j && !(fields[j].offset <= fields[i].offset &&
                            fields[i].offset + fields[i].size <= fields[j].offset + fields[j].size))
                return false;
            const bool j_in_i = fields[j].within && same_name(fields[j].within, fields[i].name);
            if (!i_in_j && !j_in_i && overlap(fields[i], fields[j])) return false;
        }
    }
    return true;
}

namespace hd = rec::header;
namespace el = rec::element;
namespace mm = rec::memo;
namespace pm = rec::parameter;

constexpr std::array kHeader{
    Field{"type", hd::Type, 4, 0},         Field{"variation", hd::Variation, 4, 4}, Field{"index", hd::Index, 4, 8},
    Field{"guid", hd::Guid, 16, 16},       Field{"group guid", hd::GroupGuid, 16, 40},
    Field{"link guid", hd::LinkGuid, 16, 56}, Field{"story", hd::Story, 2, 72}, Field{"layer", hd::Layer, 2, 74},
    Field{"has memo", hd::HasMemo, 1, 76},
};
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
static_assert(sound_layout(el::ObjectPart, kObject));

// The memo: one 8-byte handle per part.
constexpr std::array kMemo{
    Field{"coordinates", mm::Coords, 8, 0},        Field{"contour ends", mm::ContourEnds, 8, 8},
    Field{"arcs", mm::Arcs, 8, 16},                Field{"vertex ids", mm::VertexIds, 8, 24},
    Field{"parameters", mm::Params, 8, 32},        Field{"gables", mm::Gables, 8, 40},
    Field{"roof edges", mm::RoofEdges, 8, 48},     Field{"z values", mm::Z, 8, 56},
    Field{"mesh points", mm::MeshPoints, 8, 64},   Field{"level ends", mm::LevelEnds, 8, 72},
    Field{"dimension points", mm::DimensionPoints, 8, 80}, Field{"text", mm::Text, 8, 96},
};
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
static_assert(sound_layout(pm::Size, kParameter));

constexpr std::array kSection{
    Field{"type", rec::libpart_section::Type, 4, 0},
    Field{"sub id", rec::libpart_section::SubId, 2, 4},
    Field{"reserved", rec::libpart_section::Reserved, 4, 8},
};
static_assert(sound_layout(rec::libpart_section::Size, kSection));

constexpr std::array kEnvironment{
    Field{"application kind", rec::environment::ApplicationKind, 4, 0},
    Field{"field 4", rec::environment::Field4, 2, 4},
    Field{"field 6", rec::environment::Field6, 2, 6},
    Field{"name", rec::environment::Name, rec::environment::TextField, 128},
    Field{"description", rec::environment::Description, rec::environment::TextField, 384},
};
static_assert(sound_layout(rec::environment::Size, kEnvironment));

constexpr std::array kMenuRegister{
    Field{"list id", rec::menu_register::ListId, 2, 0},
    Field{"zero 2", rec::menu_register::Zero2, 2, 2},
    Field{"zero 4", rec::menu_register::Zero4, 4, 4},
    Field{"kind", rec::menu_register::Kind, 4, 8},
};
static_assert(sound_layout(rec::menu_register::Size, kMenuRegister));

constexpr std::array kMenuItem{
    Field{"menu id", rec::menu_item_ref::MenuId, 2, 0},
    Field{"item", rec::menu_item_ref::Item, 4, 4},
};
static_assert(sound_layout(rec::menu_item_ref::Size, kMenuItem));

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
static_assert(sound_layout(rec::database_info::Size, kDatabaseInfo));

namespace pk = rec::pick;
constexpr std::array kPick{
    Field{"neighbour id", pk::NeighbourId, 4, 0}, Field{"guid", pk::Guid, 16, 8}, Field{"in-index", pk::InIndex, 2, 24},
    Field{"field 26", pk::Field26, 2, 26},        Field{"field 28", pk::Field28, 4, 28},
};
static_assert(sound_layout(pk::Size, kPick));

// One entry of the block of an element created with its markers.
namespace mk = rec::marker_entry;
constexpr std::array kMarkerEntry{
    Field{"record", mk::Record, 2768, 0},   Field{"mask", mk::Mask, 2768, 2768}, Field{"memo", mk::Memo, 344, 5536},
    Field{"kind", mk::Kind, 4, 5880},       Field{"field 5884", mk::Field5884, 4, 5884},
};
static_assert(sound_layout(mk::Size, kMarkerEntry));

namespace ud = rec::user_data;
constexpr std::array kUserData{
    Field{"version", ud::Version, 2, 0}, Field{"platform", ud::Platform, 2, 2}, Field{"flags", ud::Flags, 4, 4},
    Field{"field 8", ud::Field8, 4, 8},  Field{"data", ud::Data, 8, 16},
};
static_assert(sound_layout(ud::Size, kUserData));

namespace le = rec::listing_entry;
constexpr std::array kListingEntry{
    Field{"key", le::Key, 4, 0},   Field{"code b", le::CodeB, 4, 4},        Field{"code a", le::CodeA, 4, 8},
    Field{"kind", le::Kind, 4, 12}, Field{"quantity", le::Quantity, 8, 16},
};
static_assert(sound_layout(le::Size, kListingEntry));

// The listing data's texts run each up to the next; the last to the record's end.
namespace ld = rec::listing_data;
constexpr std::array kListingData{
    Field{"field 0", ld::Field0, 4, 0},    Field{"code b", ld::CodeB, 4, 4},    Field{"code a", ld::CodeA, 4, 8},
    Field{"text 1", ld::Text1, 32, 16},    Field{"text 2", ld::Text2, 32, 48},  Field{"text 3", ld::Text3, 128, 80},
    Field{"text 4", ld::Text4, 32, 208},   Field{"text 5", ld::Text5, 72, 240},
};
static_assert(sound_layout(ld::Size, kListingData));

namespace i3 = rec::info_3d;
constexpr std::array kInfo3D{Field{"first body", i3::FirstBody, 4, 16}, Field{"last body", i3::LastBody, 4, 20}};
static_assert(sound_layout(i3::Size, kInfo3D));

namespace ah = rec::attribute_header;
constexpr std::array kAttributeHeader{
    Field{"type", ah::Type, 4, 0},           Field{"index", ah::Index, 2, 4}, Field{"flags", ah::Flags, 2, 6},
    Field{"name", ah::Name, ah::NameSize, 8}, Field{"guid", ah::Guid, 16, 264}, Field{"rest", ah::Rest, 16, 280},
};
static_assert(sound_layout(ah::Size, kAttributeHeader));

// The user input records; a prompt holds up to 255 characters and its terminating zero.
constexpr std::size_t kPrompt = 256;
namespace pi = rec::point_input;
constexpr std::array kPointInput{
    Field{"prompt", pi::Prompt, kPrompt, 0}, Field{"flag 257", pi::Flag257, 1, 257},
    Field{"cursors", pi::Cursors, 32, 280},  Field{"answer", pi::Answer, 24, 360},
    Field{"neighbour", pi::Neighbour, 32, 384},
};
static_assert(sound_layout(pi::Size, kPointInput));
namespace li = rec::line_input;
constexpr std::array kLineInput{
    Field{"prompt", li::Prompt, kPrompt, 0}, Field{"cursors", li::Cursors, 32, 280},
    Field{"start", li::Start, 24, 336},      Field{"end", li::End, 24, 360},
};
static_assert(sound_layout(li::Size, kLineInput));
namespace ai = rec::arc_input;
constexpr std::array kArcInput{
    Field{"prompt", ai::Prompt, kPrompt, 0},  Field{"flag 256", ai::Flag256, 1, 256},
    Field{"direction", ai::Direction, 1, 257}, Field{"flag 258", ai::Flag258, 1, 258},
    Field{"cursors", ai::Cursors, 32, 264},   Field{"centre", ai::Centre, 24, 296},
    Field{"start", ai::Start, 24, 320},       Field{"end", ai::End, 24, 344},
};
static_assert(sound_layout(ai::Size, kArcInput));
namespace po = rec::polygon_input;
constexpr std::array kPolygonInput{
    Field{"prompt", po::Prompt, kPrompt, 0},       Field{"zero 260", po::Zero260, 4, 260},
    Field{"first point", po::FirstPoint, 24, 320}, Field{"coordinates", po::Coords, 8, 344},
    Field{"count", po::Count, 4, 360},
};
static_assert(sound_layout(po::Size, kPolygonInput));

// The label's part of the element record, as the add-on reads and writes it.
namespace lb = rec::drafting::label;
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
static_assert(sound_layout(rec::drafting::LabelPart, kLabel));

struct Layout {
    const char* record;
    std::size_t size, host_size;
    std::span<const Field> fields;
};

TEST(RecordLayout, EveryFieldStandsWhereTheHostPutsIt) {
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
    };
    for (const Layout& l : layouts) {
        EXPECT_EQ(l.size, l.host_size) << l.record;
        for (const Field& f : l.fields) EXPECT_EQ(f.offset, f.host_offset) << l.record << ": " << f.name;
    }
    // The header and the type parts are the first bytes of the element record.
    EXPECT_EQ(rec::ElementHeader, 104u);
    EXPECT_LE(el::WallPart, rec::Element);
    EXPECT_LE(el::ObjectPart, rec::Element);
}

// The layout check itself sees an overlap, a field past its record and a false nesting.
static_assert(!sound_layout(16, std::array{Field{"a", 0, 8, 0}, Field{"b", 4, 4, 4}}));
static_assert(!sound_layout(16, std::array{Field{"a", 12, 8, 12}}));
static_assert(!sound_layout(16, std::array{Field{"a", 0, 4, 0}, Field{"b", 2, 4, 2, "a"}}));
static_assert(sound_layout(16, std::array{Field{"a", 0, 8, 0}, Field{"b", 2, 4, 2, "a"}}));
static_assert(sound_layout(16, std::array{Field{"a", 0, 8, 0}, Field{"b", 8, 8, 8}}));

TEST(RecordLayout, AFieldMustLieInsideItsRecord) {
    static_assert(api::Record<16>::inside<double>(8));
    static_assert(!api::Record<16>::inside<double>(9));
    static_assert(!api::Record<16>::inside<char>(16));
    static_assert(!api::Record<16>::inside<char>(std::size_t(-1)), "an offset that wraps is outside too");
    api::Record<16> r;
    r.set<double>(8, 2.5);
    EXPECT_EQ(r.get<double>(8), 2.5);
#ifndef NDEBUG
    EXPECT_DEATH(r.get<double>(12), "reaches past its record");
    EXPECT_DEATH(r.set<std::uint32_t>(13, 1u), "reaches past its record");
#endif
}

}  // namespace
