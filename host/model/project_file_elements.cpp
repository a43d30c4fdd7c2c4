// Reading and writing the elements of a project file. A wall is read into the record the
// host keeps for it, with its windows and doors as elements of their own that name the
// wall as owner; writing reads the same fields back from the records. Each check names
// the member at fault, and the caller keeps nothing of a refused file.
#include "host/model/project_file_elements.h"

#include <cmath>
#include <numbers>
#include <set>
#include <span>
#include <unordered_set>

#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/model/model_range.h"
#include "host/model/text.h"

namespace host {

using nlohmann::json;
namespace jr = json_read;
namespace el = api::rec::element;
namespace lo = layout::opening;
namespace lm = layout::memo;

// Only the form of the text is checked here. Whether a null GUID is allowed, and whether the GUID
// must name something known, is left to callers such as new_guid and read_links.
GS::Guid guid_from(const json& j, const std::string& ptr) {
    std::string s = jr::as_string(j, ptr);
    GS::Guid g;
    if (!g.ConvertFromString(s)) jr::fail(ptr, "not a GUID: \"" + s + "\"");
    return g;
}

// The straight distance between the two end points, whose y lies 8 bytes after x. For a curved
// wall this is the chord, not the length along the wall.
double wall_length(const Element& wall) {
    return std::hypot(wall.field<double>(el::WallEnd) - wall.field<double>(el::WallStart),
                      wall.field<double>(el::WallEnd + 8) - wall.field<double>(el::WallStart + 8));
}

// The length along the wall. A chord c under the angle a belongs to a circle of radius c / (2
// sin(a/2)), and the arc is that radius times a. A chord of 2 turning by pi gives the radius 1 and
// a length of about 3.14. The sign of the angle only tells the side, so it is dropped.
double wall_reference_length(const Element& wall) {
    const double chord = wall_length(wall);
    const double angle = std::fabs(wall.field<double>(el::WallArcAngle));
    // A straight wall has the angle 0, for which the formula below would divide 0 by 0. At angles
    // this small the arc and the chord are the same for any practical purpose.
    if (angle < 1e-9) return chord;
    return chord / (2 * std::sin(angle / 2)) * angle;
}

namespace {

// A byte range of a record that a typed member of the file expresses.
using Span = Record_span;
// Wall bytes 110-111 are no member's: they travel as hex. The outline's counts come last.
constexpr Span kWallSpans[] = {{el::WallPen1, 6},    {el::WallPen3, 12}, {el::WallKind, 4},     {el::WallReferenceLocation, 4},
                               {el::WallHeight, 48}, {el::WallName, 16}, {el::WallStart, 32},   {el::WallArcAngle, 8},
                               {el::WallOpeningFlag1, 2}, {el::WallPolygonCounts, 12}};
// residue blanks these ranges before the rest of the record is written as hex, so a range listed
// here must be one that opening_json gives through members. A range with neither would be lost on
// saving.
constexpr Span kOpeningSpans[] = {{lo::Width, 24},  {lo::Name, 16},   {lo::LibraryIndex, 4},
                                  {el::OpeningDistance, 8}, {el::OpeningOwner, 16}, {lo::Mirrored, 2}};
// The same list for object_json. A position takes 16 bytes because it is two doubles.
constexpr Span kObjectSpans[] = {{el::ObjectMirrored, 1}, {el::ObjectAngle, 32}, {el::ObjectName, 16}, {el::ObjectLibraryIndex, 4},
                                 {el::ObjectPosition, 16}};

// The place of a word is the number stored in the record: wall_kind returns it and wall_json
// indexes by it. Reordering the words would change the meaning of existing files.
const char* const kWallKinds[] = {"straight", "trapezoid", "polygon"};

// Reading state: what earlier parts of the file define, the GUIDs taken so far (in every
// database), and the database whose elements are being read with the member that holds them.
struct Reader {
    // Layers, stories, fills, composites, materials, library parts and databases are looked up
    // here while elements are read, so they must be in the model before the reading starts.
    Model& m;
    // read_drawing_sections points this at each section's store in turn, together with root, and
    // then back at the floor plan's.
    ElementStore* store = nullptr;
    std::string root;  // "" for the floor plan's members at the file's root
    // A single set serves the floor plan and every section, so a GUID used in one database cannot
    // be used again in another.
    std::unordered_set<GS::Guid> guids;
    std::size_t filled_left = max_filled_values_per_file;  // for the elements' parameter arrays
};

// ---- reading values ----

// A placed library part's parameters: all of them, the file's values where it gives them
// (a file writes those that differ from the part's), else the part's own.
void read_part_parameters(Reader& r, const json& obj, const std::string& ptr, Element& e, const LibraryPart* part) {
    // The member replaces the part's parameters as a whole; nothing is merged here. With neither
    // the member nor a part, the element's parameters stay empty.
    if (const json* params = jr::optional(obj, "parameters"))
        e.parameters = parameters_from_json(*params, jr::child(ptr, "parameters"), r.filled_left);
    else if (part)
        e.parameters = part->parameters;
}

// The parameters are left out when they equal the part's, because read_part_parameters fills them
// in from the part again. If the part is not found there is nothing to compare with, so whatever
// the element has is written.
void write_part_parameters(const Model& m, const Element& e, json& j) {
    const LibraryPart* part = m.part(placed_part(e));
    if (part ? e.parameters != part->parameters : !e.parameters.empty()) j["parameters"] = parameters_to_json(e.parameters);
}


// The text is built on the first call and then kept, so the returned reference stays valid and
// later failures do not build it again.
const std::string& outside_model_range() {
    static const std::string why = "outside the model's range of " + std::to_string(std::lround(kModelRange)) + " m";
    return why;
}

// The fallback goes through the same checks as a given value, so a caller must pass one that is
// finite and in range. The finite test comes first so that a NaN or an infinity gets its own
// message.
double finite(const json& obj, const std::string& ptr, const char* key, double fallback) {
    double v = jr::number_or(obj, ptr, key, fallback);
    if (!std::isfinite(v)) jr::fail(jr::child(ptr, key), "not a finite number");
    if (!within_model_range(v)) jr::fail(jr::child(ptr, key), outside_model_range());
    return v;
}

// The member is required, since no size has a sensible default. The finite test is needed beside
// the comparison because a NaN is not <= 0 and would otherwise pass it.
double positive(const json& obj, const std::string& ptr, const char* key) {
    const std::string p = jr::child(ptr, key);
    double v = jr::as_number(jr::required(obj, ptr, key), p);
    if (!std::isfinite(v) || v <= 0) jr::fail(p, "a size must be a positive finite number");
    if (!within_model_range(v)) jr::fail(p, outside_model_range());
    return v;
}

// finite has already dealt with NaN, infinity and the range, so only the sign is left to test.
// Zero is accepted, as a door's sill needs.
double not_negative(const json& obj, const std::string& ptr, const char* key, double fallback) {
    double v = finite(obj, ptr, key, fallback);
    if (v < 0) jr::fail(jr::child(ptr, key), "must not be negative");
    return v;
}

// Exactly two numbers are taken, and a bad one is reported at its own position in the array rather
// than at the point as a whole.
std::array<double, 2> point(const json& j, const std::string& ptr) {
    jr::expect_array(j, ptr);
    if (j.size() != 2) jr::fail(ptr, "a point is [x, y]");
    std::array<double, 2> p{};
    for (std::size_t i = 0; i < 2; ++i) {
        p[i] = jr::as_number(j[i], jr::child(ptr, i));
        if (!std::isfinite(p[i])) jr::fail(jr::child(ptr, i), "not a finite number");
        if (!within_model_range(p[i])) jr::fail(jr::child(ptr, i), outside_model_range());
    }
    return p;
}

std::array<double, 2> point_member(const json& obj, const std::string& ptr, const char* key) {
    return point(jr::required(obj, ptr, key), jr::child(ptr, key));
}

// A missing index reads as 0. The caller sets the lower bound: a wall's fill goes down to
// INT16_MIN because negative values mean composites, while a line type starts at 0. Both bounds
// must lie within int16 for the cast to keep the value.
std::int16_t attribute_index(const json& obj, const std::string& ptr, const char* key, std::int64_t min) {
    return std::int16_t(jr::integer_or(obj, ptr, key, 0, min, INT16_MAX));
}

// The length is checked after the conversion to ANSI because that is what the record holds.
// Fifteen bytes leave the last of the field's 16 for the closing NUL.
void write_name(Element& e, std::size_t offset, const json& obj, const std::string& ptr) {
    std::string name = text::ansi_from_utf8(jr::string_or(obj, ptr, "name", ""));
    if (name.size() > 15) jr::fail(jr::child(ptr, "name"), "a name has at most 15 characters");
    // A record given as hex may end before the name field, since trailing zeros are dropped on
    // writing. It is grown with zero bytes and never shortened: with a field at offset 100, a
    // 40-byte record becomes 116 bytes long.
    e.record.resize(std::max(e.record.size(), offset + 16));
    text::write_c_field(e.record.data() + offset, 16, name);
}

// Adds a read element at the index the file gives (keeping the holes before it), or at
// the next one.
void add_read(Reader& r, Element e, const json& obj, const std::string& ptr) {
    // Zero stands for a missing index and asks the store for the next one; an index written in the
    // file starts at 1.
    const auto index = std::int32_t(jr::integer_or(obj, ptr, "index", 0, 1, INT32_MAX));
    if (!r.store->add(std::move(e), index))
        jr::fail(jr::child(ptr, "index"), "the index must be above the indices of the type given before");
}

// The GUID is recorded as taken as soon as it is read, before the rest of the element is checked.
// Walls, openings, objects and other elements all pass through here, so none of them can share a
// GUID.
GS::Guid new_guid(Reader& r, const json& obj, const std::string& ptr) {
    const std::string p = jr::child(ptr, "guid");
    GS::Guid g = guid_from(jr::required(obj, ptr, "guid"), p);
    if (g.IsNull()) jr::fail(p, "an element needs a non-null GUID");
    if (!r.guids.insert(g).second) jr::fail(p, "element GUID given twice");
    return g;
}

// The last two arguments are the defaults for members the file leaves out. An opening gets its
// wall's layer and story; other elements get layer 0 and the model's current story.
void read_placement(Reader& r, const json& obj, const std::string& ptr, Element& e, std::int32_t layer,
                    std::int16_t story) {
    e.layer = std::int32_t(jr::integer_or(obj, ptr, "layer", layer, 0, INT16_MAX));
    e.story = std::int16_t(jr::integer_or(obj, ptr, "story", story, INT16_MIN, INT16_MAX));
    // Layer 0 is accepted without a lookup, so an element with no "layer" can be read even when
    // the model has no layers.
    if (e.layer != 0) {
        bool known = false;
        for (const Layer& l : r.m.layers) known = known || l.index == e.layer;
        if (!known) jr::fail(jr::child(ptr, "layer"), "no layer has the index " + std::to_string(e.layer));
    }
    // In a model without stories there is nothing to check against, and any 16-bit story number is
    // kept.
    if (!r.m.stories.empty() && !r.m.story(e.story))
        jr::fail(jr::child(ptr, "story"), "no story has the index " + std::to_string(e.story));
}

// The record bytes and memo parts given as hex; typed members are applied over them.
void read_raw(const json& obj, const std::string& ptr, Element& e) {
    if (const json* rec = jr::optional(obj, "record")) {
        const std::string p = jr::child(ptr, "record");
        e.record = jr::hex_bytes(jr::as_string(*rec, p), p);
        if (e.record.size() > layout::kRecordSize)
            jr::fail(p, "a record has at most " + std::to_string(layout::kRecordSize) + " bytes");
        // What the header fields hold is the element's own (its members): as the host stores
        // every record, without them.
        clear_kept_header_fields(e.record);
    }
    if (const json* memo = jr::optional(obj, "memo")) {
        const std::string p = jr::child(ptr, "memo");
        jr::expect_object(*memo, p);
        for (auto it = memo->begin(); it != memo->end(); ++it) {
            const std::string ip = jr::child(p, it.key());
            bool known = false;
            // The key is compared as text with each known offset written in decimal, so "08" does
            // not match 8. Only a key that matches goes on to std::stoul, which therefore cannot
            // fail on it.
            for (const lm::Part& part : lm::kStored) known = known || std::to_string(part.offset) == it.key();
            if (!known) jr::fail(ip, "no memo part lies at offset " + it.key());
            e.memo[std::stoul(it.key())] = jr::hex_bytes(jr::as_string(it.value(), ip), ip);
        }
    }
    if (const json* u = jr::optional(obj, "user_data")) e.user_data = user_data_from(*u, jr::child(ptr, "user_data"));
}

// Turns a part's name into its index in the loaded parts, with 0 meaning not found. The index
// returned belongs to a part of the wanted type, which is why read_objects can use the part's
// ratios without testing the pointer.
std::int32_t part_index(Reader& r, const json& obj, const std::string& ptr, std::int32_t libpart_type,
                        const char* what) {
    const std::string p = jr::child(ptr, "part");
    const std::string name = jr::as_string(jr::required(obj, ptr, "part"), p);
    std::int32_t index = r.m.find_part_by_name(text::utf16(name));
    if (index == 0) jr::fail(p, "no library part \"" + name + "\" is loaded");
    if (r.m.part(index)->type != libpart_type)
        jr::fail(p, "\"" + name + "\" is a " + libpart_type_name(r.m.part(index)->type) + " part, not a " + what);
    return index;
}

// ---- walls and openings ----

std::uint32_t wall_kind(const json& obj, const std::string& ptr) {
    // A wall without a kind is straight, the first entry of kWallKinds.
    const std::string kind = jr::string_or(obj, ptr, "kind", "straight");
    for (std::uint32_t k = 0; k < 3; ++k)
        if (kind == kWallKinds[k]) return k;
    // Nothing can be returned for an unknown word, so this relies on jr::fail not coming back, as
    // the other checks in the file do.
    jr::fail(jr::child(ptr, "kind"), "unknown wall kind \"" + kind + "\" (straight, trapezoid or polygon)");
}

// The plan outline of a polygon wall: coordinates with entry 0 unused and the closing
// vertex repeated, one contour, no arcs.
void read_outline(const json& obj, const std::string& ptr, Element& wall) {
    // Sets the three things that must agree for a polygon wall: the coordinate and contour memo
    // parts and the counts in the record. The vertices are checked before any of them is touched.
    const std::string p = jr::child(ptr, "polygon");
    const json& poly = jr::required(obj, ptr, "polygon");
    jr::expect_array(poly, p);
    if (poly.size() < 3) jr::fail(p, "an outline has at least 3 vertices");
    std::vector<std::array<double, 2>> vertices;
    for (std::size_t i = 0; i < poly.size(); ++i) vertices.push_back(point(poly[i], jr::child(p, i)));
    // The shoelace sum gives twice the signed area. For the corners (0,0), (2,0), (2,1), (0,1) the
    // terms are 0, 2, 2 and 0, so the sum is 4 for an area of 2. The sign depends on the direction
    // of the outline and does not matter here.
    double area = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& a = vertices[i];
        const auto& b = vertices[(i + 1) % vertices.size()];
        area += a[0] * b[1] - b[0] * a[1];
    }
    if (std::fabs(area) < 1e-12) jr::fail(p, "the outline encloses no area");
    // The file gives each corner once, and the closing vertex is added only after the area is
    // computed. Four corners become five vertices.
    vertices.push_back(vertices.front());
    std::vector<std::uint8_t>& coords = wall.memo[lm::Coords.offset];
    // One entry more than there are vertices, at 16 bytes each: five vertices take 96 bytes, the
    // first 16 stay zero, and the first corner starts at byte 16.
    coords.assign((vertices.size() + 1) * 16, 0);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        api::set<double>(coords.data(), (i + 1) * 16, vertices[i][0]);
        api::set<double>(coords.data(), (i + 1) * 16 + 8, vertices[i][1]);
    }
    std::vector<std::uint8_t>& ends = wall.memo[lm::ContourEnds.offset];
    // Two 32-bit numbers: entry 0 stays zero and entry 1 holds the index of the contour's last
    // vertex, 5 for a four-cornered outline. outline_json takes the size of 8 bytes as the sign of
    // a single contour.
    ends.assign(8, 0);
    api::set<std::int32_t>(ends.data(), 4, std::int32_t(vertices.size()));
    // Arcs that came in with the raw memo would belong to another outline, so they go, in step
    // with the arc count of 0 below. If they stayed, outline_json would refuse to write this
    // outline as a member.
    wall.memo.erase(lm::Arcs.offset);
    // The three counts are vertices with the closing one, contours, and arcs, 4 bytes apart.
    wall.set_field<std::int32_t>(el::WallPolygonCounts, std::int32_t(vertices.size()));
    wall.set_field<std::int32_t>(el::WallPolygonCounts + 4, 1);
    wall.set_field<std::int32_t>(el::WallPolygonCounts + 8, 0);
}

// The raw bytes are read before the typed fields are set, since a later read_raw would replace the
// whole record. "windows" and "doors" are accepted as keys here but read by read_walls, which
// needs the finished wall for them.
Element wall_from(Reader& r, const json& obj, const std::string& ptr) {
    jr::only_keys(obj, ptr, {"guid", "index", "kind", "start", "end", "thickness", "end_thickness", "height", "base_height",
                             "arc_angle", "reference_line", "offset", "end_offset", "polygon", "layer", "story",
                             "name", "fill", "materials", "pens", "line_type", "windows", "doors", "record",
                             "memo", "user_data"});
    Element w;
    w.type = kWallType;
    w.guid = new_guid(r, obj, ptr);
    read_raw(obj, ptr, w);
    read_placement(r, obj, ptr, w, 0, r.m.current_story);
    const std::uint32_t kind = wall_kind(obj, ptr);
    w.set_field<std::uint32_t>(el::WallKind, kind);
    const auto start = point_member(obj, ptr, "start"), end = point_member(obj, ptr, "end");
    // Compared with a tolerance, not for equality, so two ends that differ only by rounding are
    // refused as well.
    if (std::hypot(end[0] - start[0], end[1] - start[1]) < 1e-9)
        jr::fail(jr::child(ptr, "end"), "a wall's end must differ from its start");
    w.set_field<double>(el::WallStart, start[0]);
    w.set_field<double>(el::WallStart + 8, start[1]);
    w.set_field<double>(el::WallEnd, end[0]);
    w.set_field<double>(el::WallEnd + 8, end[1]);
    const double thickness = positive(obj, ptr, "thickness");
    w.set_field<double>(el::WallThickness, thickness);
    // Only a trapezoid wall must give an end thickness. For the other kinds the record's second
    // thickness copies the first, and giving the member is an error rather than being ignored.
    w.set_field<double>(el::WallEndThickness, kind == layout::kWallTrapezoid ? positive(obj, ptr, "end_thickness") : thickness);
    if (kind != layout::kWallTrapezoid && jr::optional(obj, "end_thickness"))
        jr::fail(jr::child(ptr, "end_thickness"), "only a trapezoid wall has an end thickness");
    w.set_field<double>(el::WallHeight, positive(obj, ptr, "height"));
    w.set_field<double>(el::WallBaseHeight, finite(obj, ptr, "base_height", 0));
    const double offset = finite(obj, ptr, "offset", 0);
    w.set_field<double>(el::WallOffset, offset);
    // A missing end offset takes the start's, not 0, so a single "offset" applies to both ends.
    // wall_json writes both for this reason.
    w.set_field<double>(el::WallEndOffset, finite(obj, ptr, "end_offset", offset));
    w.set_field<std::int32_t>(el::WallReferenceLocation, std::int32_t(jr::integer_or(obj, ptr, "reference_line", 0, 0, 3)));
    // The sign is kept because it tells the side the wall bends to. At a full circle sin(angle /
    // 2) would be zero in wall_reference_length, so the magnitude must stay below 2 pi.
    const double arc = finite(obj, ptr, "arc_angle", 0);
    if (arc != 0 && kind != layout::kWallStraight) jr::fail(jr::child(ptr, "arc_angle"), "only a straight wall can be curved");
    if (std::fabs(arc) >= 2 * std::numbers::pi) jr::fail(jr::child(ptr, "arc_angle"), "an arc turns less than a full circle");
    w.set_field<double>(el::WallArcAngle, arc);
    // A polygon wall may leave out "polygon" if its raw memo already has coordinates: that is how
    // wall_json writes an outline with arcs or several contours. When both are given, the member
    // wins and replaces the memo parts.
    if (kind == layout::kWallPolygon && (jr::optional(obj, "polygon") || !w.memo.count(lm::Coords.offset)))
        read_outline(obj, ptr, w);
    else if (kind != layout::kWallPolygon && jr::optional(obj, "polygon"))
        jr::fail(jr::child(ptr, "polygon"), "only a polygon wall has an outline");
    write_name(w, el::WallName, obj, ptr);

    // A positive value is looked up among the fills and a negative one among the composites: -3
    // needs a composite with index 3. Zero is stored without a lookup.
    const std::int16_t fill = attribute_index(obj, ptr, "fill", INT16_MIN);
    if (fill > 0 && !find_fill(r.m.fills, fill))
        jr::fail(jr::child(ptr, "fill"), "no fill has the index " + std::to_string(fill));
    // A negative fill is a composite, stored as its index times -1.
    if (fill < 0 && !find_attribute(r.m.composites, -fill))
        jr::fail(jr::child(ptr, "fill"), "no composite has the index " + std::to_string(-fill));
    w.set_field<std::int16_t>(el::WallFill, fill);
    w.set_field<std::int16_t>(el::WallContourLineType, attribute_index(obj, ptr, "line_type", 0));
    // Reads a list of a fixed length into fields of the wall. An absent list leaves those fields
    // as the raw record had them, while a present one must give all n entries. A material of 0 is
    // accepted without a lookup, and pens are checked for their range only.
    auto small_list = [&](const char* key, std::size_t n, const std::size_t* offsets, bool materials) {
        const json* a = jr::optional(obj, key);
        if (!a) return;
        const std::string p = jr::child(ptr, key);
        jr::expect_array(*a, p);
        if (a->size() != n) jr::fail(p, "expected " + std::to_string(n) + " entries");
        for (std::size_t i = 0; i < n; ++i) {
            auto v = std::int16_t(jr::as_integer((*a)[i], jr::child(p, i), 0, INT16_MAX));
            if (materials && v > 0 && !find_material(r.m.materials, v))
                jr::fail(jr::child(p, i), "no material has the index " + std::to_string(v));
            w.set_field<std::int16_t>(offsets[i], v);
        }
    };
    const std::size_t material_offsets[] = {el::WallMaterial1, el::WallMaterial2, el::WallMaterial3};
    // The offsets are listed one by one because the fields need not follow each other: kWallSpans
    // covers the pens with two separate ranges.
    const std::size_t pen_offsets[] = {el::WallPen1, el::WallPen2, el::WallPen3, el::WallPen4};
    small_list("materials", 3, material_offsets, true);
    small_list("pens", 4, pen_offsets, false);
    return w;
}

// The wall must be complete, because its layer, story, GUID, height and length are all used here.
// The checks run before the sizes are stored.
Element opening_from(Reader& r, const json& obj, const std::string& ptr, const Element& wall, std::int32_t type) {
    jr::only_keys(obj, ptr, {"guid", "index", "part", "distance", "width", "height", "sill", "name", "mirrored", "flipped",
                             "layer", "parameters", "record", "memo", "user_data"});
    const bool window = type == kWindowType;
    Element o;
    o.type = type;
    o.guid = new_guid(r, obj, ptr);
    read_raw(obj, ptr, o);
    read_placement(r, obj, ptr, o, wall.layer, wall.story);
    if (jr::optional(obj, "story")) jr::fail(jr::child(ptr, "story"), "an opening is on its wall's story");
    o.set_field<std::uint32_t>(lo::LibraryIndex,
                               std::uint32_t(part_index(r, obj, ptr, window ? 2 : 3, window ? "window" : "door")));
    const double width = positive(obj, ptr, "width"), height = positive(obj, ptr, "height");
    const double sill = not_negative(obj, ptr, "sill", 0);
    const double distance = finite(obj, ptr, "distance", 0);
    // Openings are measured along the wall, so a curved wall offers more room than the distance
    // between its ends: with a chord of 2 turning by pi, a 3 wide opening still fits.
    const double length = wall_reference_length(wall);
    if (width > length + 1e-9)
        jr::fail(jr::child(ptr, "width"), "the opening is wider than its wall (" + std::to_string(length) + ")");
    // The distance runs to the middle of the opening. A 1 wide opening at 0.5 covers 0 to 1 and
    // just fits at the start; at 0.4 it would begin at -0.1 and is refused. The 1e-9 lets an
    // opening that touches an end survive rounding.
    if (distance - width / 2 < -1e-9 || distance + width / 2 > length + 1e-9)
        jr::fail(jr::child(ptr, "distance"), "the opening reaches beyond its wall's ends");
    // In a wall 3 high, a sill of 0.9 with a height of 2.1 just fits.
    if (sill + height > wall.field<double>(el::WallHeight) + 1e-9)
        jr::fail(jr::child(ptr, "height"), "the opening reaches above its wall");
    o.set_field<double>(lo::Width, width);
    o.set_field<double>(lo::Height, height);
    o.set_field<double>(el::OpeningSill, sill);
    o.set_field<double>(el::OpeningDistance, distance);
    // The owner is kept twice, in the element and in the record, and the two must agree.
    // store_to_json groups openings by the element's copy.
    o.owner = wall.guid;
    o.set_field<GS::Guid>(el::OpeningOwner, wall.guid);
    o.set_field<std::uint8_t>(lo::Mirrored, jr::bool_or(obj, ptr, "mirrored", false));
    o.set_field<std::uint8_t>(lo::Flipped, jr::bool_or(obj, ptr, "flipped", false));
    write_name(o, lo::Name, obj, ptr);
    // placed_part gets nothing but the element, so the library index must have been set by now.
    read_part_parameters(r, obj, ptr, o, r.m.part(placed_part(o)));
    return o;
}

void read_walls(Reader& r, const json& walls) {
    const std::string root = jr::child(r.root, "walls");
    jr::expect_array(walls, root);
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const std::string ptr = jr::child(root, i);
        jr::expect_object(walls[i], ptr);
        Element wall = wall_from(r, walls[i], ptr);
        // An opening waits here until its wall is in the store, with its JSON and path kept for
        // reading "index" later. The pointer refers into the parsed file, which outlives the list.
        struct Read {
            Element opening;
            const json* from;
            std::string ptr;
        };
        std::vector<Read> openings;
        // Windows are read before doors, whatever their order in the file. The type travels with
        // the key, so one loop serves both.
        for (auto [key, type] : {std::pair{"windows", kWindowType}, std::pair{"doors", kDoorType}}) {
            const json* list = jr::optional(walls[i], key);
            if (!list) continue;
            const std::string lp = jr::child(ptr, key);
            jr::expect_array(*list, lp);
            for (std::size_t k = 0; k < list->size(); ++k) {
                jr::expect_object((*list)[k], jr::child(lp, k));
                openings.push_back({opening_from(r, (*list)[k], jr::child(lp, k), wall, type), &(*list)[k], jr::child(lp, k)});
            }
        }
        // The wall is moved into the store here and must not be read afterwards, which is why its
        // openings were built first. Adding it ahead of them puts an owner in the store before the
        // elements that name it.
        add_read(r, std::move(wall), walls[i], ptr);
        for (Read& o : openings) add_read(r, std::move(o.opening), *o.from, o.ptr);
    }
}

// ---- objects and other elements ----

void read_objects(Reader& r, const json& objects) {
    // With the empty root of the floor plan this is the file's top-level member; within a section
    // it lies under that section's path, so errors point to the right database.
    const std::string root = jr::child(r.root, "objects");
    jr::expect_array(objects, root);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string ptr = jr::child(root, i);
        const json& obj = objects[i];
        jr::expect_object(obj, ptr);
        jr::only_keys(obj, ptr, {"guid", "index", "part", "position", "angle", "level", "x_ratio", "y_ratio", "mirrored",
                                 "name", "layer", "story", "parameters", "record", "memo", "user_data"});
        Element o;
        o.type = kObjectType;
        o.guid = new_guid(r, obj, ptr);
        read_raw(obj, ptr, o);
        read_placement(r, obj, ptr, o, 0, r.m.current_story);
        // Type 4 is the library part type an object must have, as 2 is for windows and 3 for
        // doors.
        const std::int32_t part = part_index(r, obj, ptr, 4, "object");
        o.set_field<std::uint32_t>(el::ObjectLibraryIndex, std::uint32_t(part));
        const auto position = point_member(obj, ptr, "position");
        o.set_field<double>(el::ObjectPosition, position[0]);
        o.set_field<double>(el::ObjectPosition + 8, position[1]);
        o.set_field<double>(el::ObjectAngle, finite(obj, ptr, "angle", 0));
        o.set_field<double>(el::ObjectLevel, finite(obj, ptr, "level", 0));
        const LibraryPart* p = r.m.part(part);
        // A ratio the file leaves out comes from the part, not from a fixed number. A given one
        // must be positive. The position, by contrast, has no default.
        o.set_field<double>(el::ObjectXRatio, jr::optional(obj, "x_ratio") ? positive(obj, ptr, "x_ratio") : p->ratio_a());
        o.set_field<double>(el::ObjectYRatio, jr::optional(obj, "y_ratio") ? positive(obj, ptr, "y_ratio") : p->ratio_b());
        o.set_field<std::uint8_t>(el::ObjectMirrored, jr::bool_or(obj, ptr, "mirrored", false));
        write_name(o, el::ObjectName, obj, ptr);
        read_part_parameters(r, obj, ptr, o, p);
        add_read(r, std::move(o), obj, ptr);
    }
}

// A type may be given by name or by number. The numbers end at 1000, the same bound store_to_json
// uses when it looks for counts to write.
std::int32_t type_from(const json& j, const std::string& ptr) {
    if (j.is_string()) {
        auto t = element_type_from_name(j.get<std::string>());
        if (!t) jr::fail(ptr, "unknown element type \"" + j.get<std::string>() + "\"");
        return *t;
    }
    return std::int32_t(jr::as_integer(j, ptr, 1, 1000));
}

// These types are refused in "elements", which keeps windows and doors from being given without a
// wall and walls from skipping the checks of wall_from.
bool has_own_member(std::int32_t type) {
    return type == kWallType || type == kWindowType || type == kDoorType || type == kObjectType;
}

// Reads the types that have no typed members beyond placement: what is special to them stays in
// the raw record and memo.
void read_other_elements(Reader& r, const json& elements) {
    const std::string root = jr::child(r.root, "elements");
    jr::expect_array(elements, root);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::string ptr = jr::child(root, i);
        const json& obj = elements[i];
        jr::expect_object(obj, ptr);
        jr::only_keys(obj, ptr, {"guid", "index", "type", "layer", "story", "parameters", "record", "memo", "user_data"});
        Element e;
        e.guid = new_guid(r, obj, ptr);
        e.type = type_from(jr::required(obj, ptr, "type"), jr::child(ptr, "type"));
        if (has_own_member(e.type))
            jr::fail(jr::child(ptr, "type"), element_type_name(e.type) + "s are given with their own member (\"walls\" or \"objects\")");
        read_raw(obj, ptr, e);
        read_placement(r, obj, ptr, e, 0, r.m.current_story);
        // Lamps, the library-part elements given here, are placed with their part's parameters.
        if (is_library_part_type(e.type)) read_part_parameters(r, obj, ptr, e, r.m.part(placed_part(e)));
        else if (jr::optional(obj, "parameters")) jr::fail(jr::child(ptr, "parameters"), "only library-part elements have parameters");
        add_read(r, std::move(e), obj, ptr);
    }
}

// The members of a set are looked up in the floor plan's store only, so that must be filled first.
// Their order is kept. The sets' GUIDs are compared among themselves and not with those of
// elements.
void read_sets(Reader& r, const json& sets) {
    jr::expect_array(sets, "/element_sets");
    std::set<GS::Guid> seen;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::string ptr = jr::child("/element_sets", i);
        const json& obj = sets[i];
        jr::only_keys(obj, ptr, {"guid", "elements", "user_data"});
        ElementSet s;
        s.guid = guid_from(jr::required(obj, ptr, "guid"), jr::child(ptr, "guid"));
        if (s.guid.IsNull() || !seen.insert(s.guid).second) jr::fail(jr::child(ptr, "guid"), "a set needs a GUID of its own");
        const std::string ep = jr::child(ptr, "elements");
        const json& list = jr::required(obj, ptr, "elements");
        jr::expect_array(list, ep);
        for (std::size_t k = 0; k < list.size(); ++k) {
            GS::Guid g = guid_from(list[k], jr::child(ep, k));
            if (!r.m.elements.find(g)) jr::fail(jr::child(ep, k), "no element has the GUID " + g.ConvertToString());
            s.elements.push_back(g);
        }
        if (const json* u = jr::optional(obj, "user_data")) s.user_data = user_data_from(*u, jr::child(ptr, "user_data"));
        r.m.element_sets.push_back(std::move(s));
    }
}

// Defaults are elements without GUID or index, one for each type. All types are accepted, walls
// and openings too, and their sizes come in through the raw record since no typed member is
// allowed here.
void read_defaults(Reader& r, const json& defaults) {
    jr::expect_array(defaults, "/element_defaults");
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        const std::string ptr = jr::child("/element_defaults", i);
        const json& obj = defaults[i];
        jr::only_keys(obj, ptr, {"type", "layer", "story", "record", "memo"});
        Element e;
        e.type = type_from(jr::required(obj, ptr, "type"), jr::child(ptr, "type"));
        read_raw(obj, ptr, e);
        read_placement(r, obj, ptr, e, 0, r.m.current_story);
        if (!r.m.element_defaults.emplace(e.type, std::move(e)).second)
            jr::fail(jr::child(ptr, "type"), "defaults of a type given twice");
    }
}

// Either end may lie in any database, so this must run after the drawing sections are read. The
// order of the two GUIDs is kept as from and to.
void read_links(Reader& r, const json& links) {
    jr::expect_array(links, "/element_links");
    for (std::size_t i = 0; i < links.size(); ++i) {
        const std::string ptr = jr::child("/element_links", i);
        jr::expect_array(links[i], ptr);
        if (links[i].size() != 2) jr::fail(ptr, "a link is [from GUID, to GUID]");
        GS::Guid ends[2];
        for (std::size_t k = 0; k < 2; ++k) {
            ends[k] = guid_from(links[i][k], jr::child(ptr, k));
            if (!r.m.element_of_any_database(ends[k]))
                jr::fail(jr::child(ptr, k), "no element has the GUID " + ends[k].ConvertToString());
        }
        if (ends[0] == ends[1]) jr::fail(ptr, "an element is not linked to itself");
        r.m.element_links.insert({ends[0], ends[1]});
    }
}

// The most elements of one type a database's count may give: each index takes a slot in the
// store's table, so a count near the 32-bit limit would ask for gigabytes.
constexpr std::int32_t kMostElementsOfAType = 1 << 20;

// Counts above the highest index given: the indices of elements deleted at the end.
void read_counts(Reader& r, const json& counts) {
    // Runs after the store's elements, since the count is compared with the indices they took. If
    // the highest wall index is 5, a count of 7 keeps 6 and 7 as used, 5 changes nothing, and 4 is
    // refused.
    const std::string root = jr::child(r.root, "element_counts");
    jr::expect_array(counts, root);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const std::string ptr = jr::child(root, i);
        jr::only_keys(counts[i], ptr, {"type", "count"});
        const std::int32_t type = type_from(jr::required(counts[i], ptr, "type"), jr::child(ptr, "type"));
        const auto count = std::int32_t(jr::as_integer(jr::required(counts[i], ptr, "count"), jr::child(ptr, "count"), 0, kMostElementsOfAType));
        if (count < r.store->count(type)) jr::fail(jr::child(ptr, "count"), "lower than the indices given to the type");
        // A count the type has already gives it no table of its own: the writer leaves it out.
        if (count > r.store->count(type)) r.store->extend_count(type, count);
    }
}

// The elements of one database: its walls with their windows and doors, its objects, its
// other elements, and the counts that keep the indices of its deleted last elements.
void read_store(Reader& r, const json& from) {
    if (const json* walls = jr::optional(from, "walls")) read_walls(r, *walls);
    if (const json* objects = jr::optional(from, "objects")) read_objects(r, *objects);
    if (const json* elements = jr::optional(from, "elements")) read_other_elements(r, *elements);
    if (const json* counts = jr::optional(from, "element_counts")) read_counts(r, *counts);
}

// The number of the database a section names by type and number: a database of the file
// other than the floor plan (whose elements are the root's members), and the only one with
// that number, by which the host keeps a drawing's elements.
std::uint32_t section_database(const Model& m, const json& section, const std::string& ptr) {
    // The number alone finds the database; the type must then match what was found, so a section
    // cannot end up in a database of another kind that happens to have its number.
    const std::string dp = jr::child(ptr, "database");
    const json& ref = jr::required(section, ptr, "database");
    jr::expect_object(ref, dp);
    jr::only_keys(ref, dp, {"type", "number"});
    const auto number = std::uint32_t(jr::as_integer(jr::required(ref, dp, "number"), jr::child(dp, "number"), 0, UINT32_MAX));
    const View* found = nullptr;
    // The loop goes on after a match because a second database with the same number makes the
    // reference ambiguous, and that must be reported.
    for (const View& v : m.databases) {
        if (v.number != number) continue;
        if (found) jr::fail(jr::child(dp, "number"), "more than one database has the number " + std::to_string(number));
        found = &v;
    }
    if (!found) jr::fail(jr::child(dp, "number"), "no database has the number " + std::to_string(number));
    const auto type = std::int32_t(jr::as_integer(jr::required(ref, dp, "type"), jr::child(dp, "type"), 1, 1000));
    if (type != found->type)
        jr::fail(jr::child(dp, "type"), "database " + std::to_string(number) + " is of type " + std::to_string(found->type));
    // The first database is the floor plan. Taking the front is fine here because a match above
    // means that the list is not empty.
    if (same_database(*found, m.databases.front()))
        jr::fail(dp, "the floor plan's elements are the members \"walls\", \"objects\" and \"elements\"");
    return number;
}

// The elements of the databases other than the floor plan, a section for each database
// that holds any; every other database starts with none, as the host makes it.
void read_drawing_sections(Reader& r, const json* sections) {
    // Indexing the map creates an empty store for each of these databases. It happens before the
    // test for a missing member, so a file without sections still leaves every drawing with a
    // store.
    for (const View& v : r.m.databases)
        if (!same_database(v, r.m.databases.front())) r.m.database_elements[v.number];
    if (!sections) return;
    const std::string root = "/database_elements";
    jr::expect_array(*sections, root);
    std::set<std::uint32_t> given;
    for (std::size_t i = 0; i < sections->size(); ++i) {
        const std::string ptr = jr::child(root, i);
        const json& section = (*sections)[i];
        jr::expect_object(section, ptr);
        jr::only_keys(section, ptr, {"database", "walls", "objects", "elements", "element_counts"});
        const std::uint32_t number = section_database(r.m, section, ptr);
        // Two sections for one database would be read into the same store, so the second is
        // refused before anything of it is read.
        if (!given.insert(number).second) jr::fail(jr::child(ptr, "database"), "a database's elements given twice");
        r.store = &r.m.database_elements[number];
        r.root = ptr;
        read_store(r, section);
    }
    // Puts the reader back on the floor plan, so that a later use does not add to the last
    // section's store or report its path.
    r.store = &r.m.elements;
    r.root.clear();
}

// ---- writing ----

// The record bytes no typed member gives, trailing zeros dropped.
std::vector<std::uint8_t> residue(const Element& e, std::span<const Span> typed) {
    // Works on a copy, and the order matters: zeros can be cut from the end only after the typed
    // ranges are blanked. If 00 05 00 00 is left, 00 05 is written; leading zeros stay because a
    // byte's place is its offset.
    std::vector<std::uint8_t> bytes = e.record;
    auto clear = [&](const Span& s) {
        // A record may be shorter than a typed range, so the loop stops at its end as well.
        for (std::size_t b = s.offset; b < s.offset + s.size && b < bytes.size(); ++b) bytes[b] = 0;
    };
    // read_raw clears the same header fields, so these bytes neither leave nor enter through the
    // hex.
    clear_kept_header_fields(bytes);
    for (const Span& s : typed) clear(s);
    while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
    return bytes;
}

// With skip_outline the coordinates and contour ends are left out, because the "polygon" member
// carries them and read_outline rebuilds both. Other memo parts are still written, each under its
// offset in decimal, the form read_raw looks for.
void write_raw(json& out, const Element& e, const std::vector<std::uint8_t>& rest, bool skip_outline) {
    if (!rest.empty()) out["record"] = jr::to_hex(rest);
    json memo = json::object();
    for (const auto& [offset, bytes] : e.memo) {
        if (skip_outline && (offset == lm::Coords.offset || offset == lm::ContourEnds.offset)) continue;
        memo[std::to_string(offset)] = jr::to_hex(bytes);
    }
    if (!memo.empty()) out["memo"] = memo;
    if (e.user_data) out["user_data"] = user_data_json(*e.user_data);
}

json point_json(const Element& e, std::size_t offset) {
    return json::array({e.field<double>(offset), e.field<double>(offset + 8)});
}

// The reverse of write_name: the 16 bytes are copied out, cut at the end of the text and converted
// from ANSI to UTF-8.
std::string name_of(const Element& e, std::size_t offset) {
    std::array<char, 16> field{};
    for (std::size_t i = 0; i < 16; ++i) field[i] = char(e.field<std::uint8_t>(offset + i));
    return text::utf8_from_ansi(text::read_c_field(field.data(), field.size()));
}

// An index without a loaded part gives an empty name instead of stopping the write.
std::string part_name(const Model& m, std::uint32_t index) {
    const LibraryPart* p = m.part(std::int32_t(index));
    return p ? text::utf8(p->name) : std::string();
}

// The outline as the file writes it, when it is one contour without arcs.
std::optional<json> outline_json(const Element& w) {
    // An outline that does not have the exact layout read_outline produces gives no value, and
    // wall_json then keeps the memo parts as hex instead of writing a simplified shape.
    auto c = w.memo.find(lm::Coords.offset);
    auto ends = w.memo.find(lm::ContourEnds.offset);
    if (c == w.memo.end() || ends == w.memo.end() || w.memo.count(lm::Arcs.offset) || ends->second.size() != 8)
        return std::nullopt;
    // The contour end is the index of the last vertex, the closing one included, so the smallest
    // outline, a triangle, has 4. The coordinates must fill exactly n + 1 entries: 96 bytes for n
    // = 5. This also keeps the reads below within the buffer.
    const std::int32_t n = api::get<std::int32_t>(ends->second.data(), 4);
    if (n < 4 || c->second.size() != std::size_t(n + 1) * 16) return std::nullopt;
    json out = json::array();
    // Starts at 1 to pass the unused entry and stops before n to drop the closing vertex, which
    // read_outline adds again.
    for (std::int32_t i = 1; i < n; ++i)
        out.push_back({api::get<double>(c->second.data(), std::size_t(i) * 16),
                       api::get<double>(c->second.data(), std::size_t(i) * 16 + 8)});
    return out;
}

// The story is not written, since an opening is read with its wall's. The layer appears only when
// it differs from the wall's, which is the reader's default.
json opening_json(const Model& m, const Element& o, const Element& wall) {
    json j = {{"guid", o.guid.ConvertToString()},
              {"index", o.index},
              {"part", part_name(m, o.field<std::uint32_t>(lo::LibraryIndex))},
              {"distance", o.field<double>(el::OpeningDistance)},
              {"width", o.field<double>(lo::Width)},
              {"height", o.field<double>(lo::Height)},
              {"sill", o.field<double>(el::OpeningSill)}};
    if (o.layer != wall.layer) j["layer"] = o.layer;
    if (std::string name = name_of(o, lo::Name); !name.empty()) j["name"] = name;
    if (o.field<std::uint8_t>(lo::Mirrored)) j["mirrored"] = true;
    if (o.field<std::uint8_t>(lo::Flipped)) j["flipped"] = true;
    write_part_parameters(m, o, j);
    write_raw(j, o, residue(o, kOpeningSpans), false);
    return j;
}

// The map gives the openings by their wall's GUID and is built once for a store, so that each wall
// need not search all elements. An empty map writes the wall without windows and doors.
json wall_json(const Model& m, const Element& w, const std::map<GS::Guid, std::vector<const Element*>>& openings) {
    const std::uint32_t kind = w.field<std::uint32_t>(el::WallKind);
    json j = {{"guid", w.guid.ConvertToString()},
              {"index", w.index},
              {"kind", kind < 3 ? kWallKinds[kind] : "straight"},
              {"start", point_json(w, el::WallStart)},
              {"end", point_json(w, el::WallEnd)},
              {"thickness", w.field<double>(el::WallThickness)},
              {"height", w.field<double>(el::WallHeight)},
              {"base_height", w.field<double>(el::WallBaseHeight)},
              {"layer", w.layer},
              {"story", w.story}};
    // Written for trapezoid walls only, because wall_from refuses the member on the other kinds.
    if (kind == layout::kWallTrapezoid) j["end_thickness"] = w.field<double>(el::WallEndThickness);
    // A negative zero is written too: left out, it would read back as a positive one.
    if (double arc = w.field<double>(el::WallArcAngle); arc != 0 || std::signbit(arc)) j["arc_angle"] = arc;
    if (auto ref = w.field<std::int32_t>(el::WallReferenceLocation)) j["reference_line"] = ref;
    // Both offsets are written even when zero. With an offset of 0.2 and an end offset of 0,
    // leaving out the latter would read back as 0.2.
    j["offset"] = w.field<double>(el::WallOffset);
    j["end_offset"] = w.field<double>(el::WallEndOffset);
    // Whether there is an outline decides how the polygon data travels. With one, the memo parts
    // and counts are left to "polygon". Without one, the memo goes out as hex and only the first
    // nine spans are blanked, so the counts, the last span, stay in the record.
    std::optional<json> outline = kind == layout::kWallPolygon ? outline_json(w) : std::nullopt;
    if (outline) j["polygon"] = *outline;
    if (std::string name = name_of(w, el::WallName); !name.empty()) j["name"] = name;
    j["fill"] = w.field<std::int16_t>(el::WallFill);
    j["line_type"] = w.field<std::int16_t>(el::WallContourLineType);
    j["materials"] = {w.field<std::int16_t>(el::WallMaterial1), w.field<std::int16_t>(el::WallMaterial2),
                      w.field<std::int16_t>(el::WallMaterial3)};
    j["pens"] = {w.field<std::int16_t>(el::WallPen1), w.field<std::int16_t>(el::WallPen2), w.field<std::int16_t>(el::WallPen3),
                 w.field<std::int16_t>(el::WallPen4)};
    // A polygon wall that the file cannot give as an outline keeps its counts with its memo.
    const std::span<const Span> typed = kind == layout::kWallPolygon && !outline ? std::span<const Span>(kWallSpans).first(9)
                                                                        : std::span<const Span>(kWallSpans);
    write_raw(j, w, residue(w, typed), outline.has_value());
    // The list of a wall's openings mixes both types, so they are parted here into the two members
    // the reader expects.
    json windows = json::array(), doors = json::array();
    if (auto it = openings.find(w.guid); it != openings.end())
        for (const Element* o : it->second) (o->type == kWindowType ? windows : doors).push_back(opening_json(m, *o, w));
    if (!windows.empty()) j["windows"] = windows;
    if (!doors.empty()) j["doors"] = doors;
    return j;
}

// The ratios are written even when they equal the part's, so a later change to the part's own
// ratios does not resize a placed object.
json object_json(const Model& m, const Element& o) {
    json j = {{"guid", o.guid.ConvertToString()},
              {"index", o.index},
              {"part", part_name(m, o.field<std::uint32_t>(el::ObjectLibraryIndex))},
              {"position", point_json(o, el::ObjectPosition)},
              {"angle", o.field<double>(el::ObjectAngle)},
              {"level", o.field<double>(el::ObjectLevel)},
              {"x_ratio", o.field<double>(el::ObjectXRatio)},
              {"y_ratio", o.field<double>(el::ObjectYRatio)},
              {"layer", o.layer},
              {"story", o.story}};
    if (o.field<std::uint8_t>(el::ObjectMirrored)) j["mirrored"] = true;
    if (std::string name = name_of(o, el::ObjectName); !name.empty()) j["name"] = name;
    write_part_parameters(m, o, j);
    write_raw(j, o, residue(o, kObjectSpans), false);
    return j;
}

// The name is used only if the lookup by name knows it, since type_from must be able to read it
// back. A type without such a name is written as its number.
json type_json(std::int32_t type) {
    return element_type_from_name(element_type_name(type)) ? json(element_type_name(type)) : json(type);
}

// No typed ranges are passed to residue, so everything in the record except the header fields
// travels as hex.
json other_json(const Model& m, const Element& e) {
    json j = {{"guid", e.guid.ConvertToString()}, {"index", e.index}, {"type", type_json(e.type)},
              {"layer", e.layer}, {"story", e.story}};
    if (is_library_part_type(e.type)) write_part_parameters(m, e, j);
    write_raw(j, e, residue(e, {}), false);
    return j;
}

}  // namespace

// The bounds are those of the field each number goes into, so the casts keep the values. Without
// "hex" the block has no bytes.
UserData user_data_from(const json& j, const std::string& ptr) {
    jr::only_keys(j, ptr, {"version", "platform", "flags", "extra", "hex"});
    UserData u;
    u.version = std::uint16_t(jr::integer_or(j, ptr, "version", 0, 0, UINT16_MAX));
    u.platform = std::uint16_t(jr::integer_or(j, ptr, "platform", 22359, 0, UINT16_MAX));
    u.flags = std::uint32_t(jr::integer_or(j, ptr, "flags", 0, 0, UINT32_MAX));
    u.extra = std::uint32_t(jr::integer_or(j, ptr, "extra", 0, 0, UINT32_MAX));
    u.bytes = jr::hex_bytes(jr::string_or(j, ptr, "hex", ""), jr::child(ptr, "hex"));
    return u;
}

// All five members are written, so the reader's defaults never apply to what comes from here.
json user_data_json(const UserData& u) {
    return {{"version", u.version}, {"platform", u.platform}, {"flags", u.flags}, {"extra", u.extra},
            {"hex", jr::to_hex(u.bytes)}};
}


void elements_from_json(const json& project, Model& m) {
    // The reader starts on the floor plan, with an empty root and no GUID taken.
    Reader r{m, &m.elements, "", {}};
    read_store(r, project);
    // Called even if the member is missing, because it also creates the empty stores of the other
    // databases. It comes before the links, which may name elements in them.
    read_drawing_sections(r, jr::optional(project, "database_elements"));
    if (const json* sets = jr::optional(project, "element_sets")) read_sets(r, *sets);
    if (const json* defaults = jr::optional(project, "element_defaults")) read_defaults(r, *defaults);
    if (const json* links = jr::optional(project, "element_links")) read_links(r, *links);
    drawing_links_from_json(project, m);
}

namespace {

// The members "walls", "objects", "elements" and (when a type keeps deleted last indices)
// "element_counts" that give one database's elements.
void store_to_json(const Model& m, const ElementStore& store, json& out) {
    // The openings are gathered in a pass of their own, so a wall finds all of its windows and
    // doors wherever they stand in the store.
    std::map<GS::Guid, std::vector<const Element*>> openings;
    for (const Element& e : store)
        if (e.type == kWindowType || e.type == kDoorType) openings[e.owner].push_back(&e);
    json walls = json::array(), objects = json::array(), others = json::array();
    for (const Element& e : store) {
        if (e.type == kWallType) walls.push_back(wall_json(m, e, openings));
        else if (e.type == kObjectType) objects.push_back(object_json(m, e));
        else if (e.type != kWindowType && e.type != kDoorType) others.push_back(other_json(m, e));
    }
    json counts = json::array();
    std::map<std::int32_t, std::int32_t> highest;
    // The highest index still in use, by type. A count above it means that elements at the end
    // were deleted: with 5 as the highest and a count of 7, the 7 is written. A type with no
    // elements left is compared with 0.
    for (const Element& e : store) highest[e.type] = std::max(highest[e.type], e.index);
    for (std::int32_t type = 1; type <= 1000; ++type)
        if (store.count(type) > (highest.count(type) ? highest[type] : 0))
            counts.push_back({{"type", type_json(type)}, {"count", store.count(type)}});
    // The counts appear only when needed, while the three element arrays are written even if
    // empty.
    if (!counts.empty()) out["element_counts"] = counts;
    out["walls"] = walls;
    out["objects"] = objects;
    out["elements"] = others;
}

// A section for each database other than the floor plan that holds elements or the
// indices of deleted ones; a database with neither has none, as a new one has none.
void drawing_sections_to_json(const Model& m, json& project) {
    json sections = json::array();
    for (const auto& [number, store] : m.database_elements) {
        json section;
        store_to_json(m, store, section);
        // The section is built first and then judged, because only store_to_json finds out whether
        // deleted indices are left in a store without elements.
        if (store.empty() && !section.contains("element_counts")) continue;
        // A store whose database is gone is written under its number alone: the save,
        // which reads its text back, refuses it by that number.
        json ref = {{"number", number}};
        for (const View& v : m.databases)
            if (v.number == number) ref["type"] = v.type;
        section["database"] = ref;
        sections.push_back(section);
    }
    if (!sections.empty()) project["database_elements"] = sections;
}

}  // namespace

void elements_to_json(const Model& m, json& project) {
    store_to_json(m, m.elements, project);
    drawing_sections_to_json(m, project);
    // The order of the elements within a set is written as the model holds it, and read_sets keeps
    // it.
    if (!m.element_sets.empty()) {
        json sets = json::array();
        for (const ElementSet& s : m.element_sets) {
            json list = json::array();
            for (const GS::Guid& g : s.elements) list.push_back(g.ConvertToString());
            json j = {{"guid", s.guid.ConvertToString()}, {"elements", list}};
            if (s.user_data) j["user_data"] = user_data_json(*s.user_data);
            sets.push_back(j);
        }
        project["element_sets"] = sets;
    }
    // The links of elements in any database; a link whose element has gone with its
    // database links nothing and is not written.
    json links = json::array();
    for (const auto& [from, to] : m.element_links)
        if (m.element_of_any_database(from) && m.element_of_any_database(to))
            links.push_back({from.ConvertToString(), to.ConvertToString()});
    if (!links.empty()) project["element_links"] = links;
    if (!m.element_defaults.empty()) {
        json defaults = json::array();
        // A default is written without GUID or index, and its record goes out as hex even for
        // walls and objects, because read_defaults takes no typed members such as a height.
        for (const auto& [type, e] : m.element_defaults) {
            json j = {{"type", type_json(type)}, {"layer", e.layer}, {"story", e.story}};
            write_raw(j, e, residue(e, {}), false);
            defaults.push_back(j);
        }
        project["element_defaults"] = defaults;
    }
    drawing_links_to_json(m, project);
}

// Writes one element on its own, in the same form as in the file. A wall gets an empty map and so
// lists no openings.
json element_to_json(const Model& m, const Element& e) {
    if (e.type == kWallType) return wall_json(m, e, {});
    if (e.type == kObjectType) return object_json(m, e);
    if (e.type == kWindowType || e.type == kDoorType) {
        // An opening needs its wall to tell whether its layer differs. If the owner is not found,
        // the opening is written in the general form below, with its type and its record as hex.
        if (const Element* wall = m.element(e.owner)) return opening_json(m, e, *wall);
    }
    return other_json(m, e);
}

}  // namespace host
