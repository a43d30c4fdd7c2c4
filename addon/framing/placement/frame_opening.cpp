// The windows and doors of a framed wall as its frame is told of them: the user-data block
// an opening may carry, an opening filled from its window or door, and the opening rows of
// the frame: written, their extra columns taken back by GUID (or by the element id of older
// rows), and read back.
#include "framing/placement/frame_opening.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "elements/element_links.h"
#include "elements/user_data.h"
#include "framing/part_names.h"
#include "framing/placement/frame_arc.h"
#include "framing/placement/row_cells.h"
#include "geometry/corner.h"
#include "library/joinery.h"
#include "library/object.h"
#include "platform/gsroot/GSMemory.hpp"
#include "core/string_utils.h"

using namespace Archi_frame;
namespace frame = part_names::frame;
using row_cells::whole;

namespace {

constexpr double pi = std::numbers::pi;

// Layout of the opening user-data block.
namespace block {
// These offsets are a stored format, so moving one would misread blocks already saved in projects.
// The first three texts run back to back (4 + 100 = 104, then 204, then 304). Bytes 316 to 319,
// 336 to 343 and those from 468 on have no name here; load and to_handle copy the block whole, so
// they still survive a round trip.
constexpr std::size_t valid = 0;
constexpr std::size_t first_text = 4;
constexpr std::size_t second_text = 104;
constexpr std::size_t third_text = 204;
constexpr std::size_t first_value = 304;
constexpr std::size_t first_integer = 312;
constexpr std::size_t second_value = 320;
constexpr std::size_t third_value = 328;
constexpr std::size_t fourth_value = 344;
constexpr std::size_t fifth_value = 352;
constexpr std::size_t second_integer = 360;
constexpr std::size_t third_integer = 364;
constexpr std::size_t fourth_text = 368;
constexpr std::size_t text_field = 100;
}  // namespace block

// The oversize parameters of windows and doors; the "gs_" set wins when the part has it.
struct oversize_names {
    // Both tables below fill these by position, so their entries must stay in the order upper,
    // left, right, lower; two swapped names would still compile.
    const char* upper;
    const char* left;
    const char* right;
    const char* lower;
};
// The left name doubles as a probe: load refuses a part that lacks it, even one that has the "gs_"
// set.
constexpr oversize_names ac_oversizes{"ac_upper_oversize", "ac_left_oversize", "ac_right_oversize",
                                      "ac_lower_oversize"};
constexpr oversize_names gs_oversizes{"gs_upper_oversize", "gs_left_oversize", "gs_right_oversize",
                                      "gs_lower_oversize"};

// The opening tables' own columns; those beyond hold values other commands keep.
namespace columns {
// Each number is both the count of a table's own columns and the index of its first extra one:
// "opening_len" uses 0 to 8 itself, so its extras start at 9. Giving a table another own column
// means raising its number and changing write_row and read_row together.
constexpr std::int32_t str_extras = 3;
constexpr std::int32_t len_extras = 9;
constexpr std::int32_t int_extras = 5;
constexpr auto sizes = std::int32_t(frame_opening::size_count);
}  // namespace columns

}  // namespace

// ---- opening_user_data ----

void opening_user_data::load(const Archi_element& element) {
    // Leaving before the fill is what keeps the earlier contents when the element has no data.
    Archi_user_data record;
    if (!element.user_data(record)) return;
    GSHandle data = record.data();
    bytes_.fill(0);
    if (data && *data) {
        // A negative size is raised to 0 before the cast, since as an unsigned number it would
        // become huge and pass for a full block. A 400-byte handle gives n = 400 and the last 208
        // bytes stay zero; a 700-byte one is cut to 608.
        const std::size_t n = std::min<std::size_t>(size, std::size_t(std::max<Int64>(BMGetHandleSize(data), 0)));
        std::memcpy(bytes_.data(), *data, n);
    }
    // The record's data is freed only after the copy, because the handle read from it points at
    // that same memory.
    record.free_data();
}

char** opening_user_data::to_handle() const {
    GSHandle h = BMAllocateHandle(Int64(size), ALLOCATE_CLEAR, 0);
    // When the allocation fails the null handle is returned as it is, so callers have to test the
    // result.
    if (h) std::memcpy(*h, bytes_.data(), size);
    return h;
}

namespace {

template <typename T>
T read_at(const std::array<unsigned char, opening_user_data::size>& bytes, std::size_t offset) {
    // The value is copied out by bytes because the array is only guaranteed byte alignment;
    // casting the address to a double pointer would be undefined behaviour.
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

template <typename T>
void write_at(std::array<unsigned char, opening_user_data::size>& bytes, std::size_t offset, T v) {
    // The type of v decides how many bytes are overwritten, so it must match the type read_at uses
    // at that offset. Passing a double for a four-byte integer would run into the next field.
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

std::string text_at(const std::array<unsigned char, opening_user_data::size>& bytes, std::size_t offset) {
    const char* p = reinterpret_cast<const char*>(bytes.data() + offset);
    // The length is capped at the field's 100 bytes, so a stored text without a terminating zero
    // does not run on into the field behind it.
    return std::string(p, strnlen(p, block::text_field));
}

void set_text_at(std::array<unsigned char, opening_user_data::size>& bytes, std::size_t offset,
                 const std::string& text) {
    const std::size_t n = std::min(text.size(), block::text_field - 1);
    // The whole field is cleared first, so a shorter text leaves no tail of a longer one, and the
    // byte after the copied text is the terminating zero.
    std::memset(bytes.data() + offset, 0, block::text_field);
    std::memcpy(bytes.data() + offset, text.data(), n);
}

}  // namespace

bool opening_user_data::valid() const { return read_at<std::int32_t>(bytes_, block::valid) != 0; }
// The texts are read whether or not the block is valid; an all-zero block gives empty strings.
std::string opening_user_data::first_text() const { return text_at(bytes_, block::first_text); }
std::string opening_user_data::second_text() const { return text_at(bytes_, block::second_text); }
std::string opening_user_data::third_text() const { return text_at(bytes_, block::third_text); }
std::string opening_user_data::fourth_text() const { return text_at(bytes_, block::fourth_text); }
double opening_user_data::first_value() const { return valid() ? read_at<double>(bytes_, block::first_value) : 0.0; }
std::int32_t opening_user_data::first_integer() const {
    return valid() ? read_at<std::int32_t>(bytes_, block::first_integer) : 0;
}
double opening_user_data::second_value() const { return valid() ? read_at<double>(bytes_, block::second_value) : 0.0; }
double opening_user_data::third_value() const { return valid() ? read_at<double>(bytes_, block::third_value) : 0.0; }
double opening_user_data::fourth_value() const { return valid() ? read_at<double>(bytes_, block::fourth_value) : 0.0; }
double opening_user_data::fifth_value() const { return read_at<double>(bytes_, block::fifth_value); }
std::int32_t opening_user_data::second_integer() const {
    return valid() ? read_at<std::int32_t>(bytes_, block::second_integer) : 1;
}
std::int32_t opening_user_data::third_integer() const { return read_at<std::int32_t>(bytes_, block::third_integer); }

void opening_user_data::set_first_text(const std::string& text) { set_text_at(bytes_, block::first_text, text); }
void opening_user_data::set_second_text(const std::string& text) { set_text_at(bytes_, block::second_text, text); }
void opening_user_data::set_third_text(const std::string& text) { set_text_at(bytes_, block::third_text, text); }
void opening_user_data::set_fourth_text(const std::string& text) { set_text_at(bytes_, block::fourth_text, text); }
// The other setters leave this flag alone. Code that builds a block from nothing, as read_row
// does, has to set it, or the getters that test it would return their defaults instead of the
// stored values.
void opening_user_data::set_valid(bool valid) { write_at<std::int32_t>(bytes_, block::valid, valid ? 1 : 0); }
void opening_user_data::set_first_value(double v) { write_at(bytes_, block::first_value, v); }
void opening_user_data::set_first_integer(std::int32_t v) { write_at(bytes_, block::first_integer, v); }
void opening_user_data::set_second_value(double v) { write_at(bytes_, block::second_value, v); }
void opening_user_data::set_third_value(double v) { write_at(bytes_, block::third_value, v); }
void opening_user_data::set_fourth_value(double v) { write_at(bytes_, block::fourth_value, v); }
void opening_user_data::set_fifth_value(double v) { write_at(bytes_, block::fifth_value, v); }
void opening_user_data::set_second_integer(std::int32_t v) { write_at(bytes_, block::second_integer, v); }
void opening_user_data::set_third_integer(std::int32_t v) { write_at(bytes_, block::third_integer, v); }

// ---- frame_opening ----

frame_opening::frame_opening() : guid_text(guid_to_string(API_Guid())) {}

namespace {
// Declared ahead because take_row_outline needs it, while its definition stands further down with
// the helper for older rows.
std::int32_t row_of(Archi_object& source, const std::string& guid_text);
}

// The order is that of the "openingExtras" columns. write_row stores the array by index and
// read_row fills the members through a pointer table in the same order, so all three must change
// together.
std::array<double, frame_opening::size_count> frame_opening::sizes() const {
    return {width,          height,      upper_oversize, left_oversize, right_oversize,
            lower_oversize, extra_upper, extra_left,     extra_right,   extra_lower};
}

bool frame_opening::take_row_outline(Archi_object& frame) {
    // A frame with a wall radius is refused because the outline is reused by sliding it along a
    // straight wall, which does not carry over to a curved one.
    if (!frame.is_placed() || frame.get_length(frame::wall_radius) != 0.0) return false;
    const std::int32_t row = row_of(frame, guid_text);
    frame_opening stored;
    // A row of the older form can be found by row_of through its element id, but read_row refuses
    // it for its empty GUID, so such an opening gets its outline cut afresh.
    if (row < 0 || !stored.read_row(frame, row) || stored.outline.count() == 0) return false;
    // The numbers are compared exactly, so even a tiny difference leads to a fresh cut. The x
    // positions are left out on purpose: an opening that only moved along the wall keeps its
    // outline, and write_row makes up the shift.
    if (stored.name != name || stored.sizes() != sizes() || stored.lower_left.y() != lower_left.y() ||
        stored.upper_right.y() != upper_right.y())
        return false;
    outline = stored.outline;
    outline_in_row_axes = true;
    // This is where the stored outline's rough opening began; write_row compares it with the new
    // left edge to find how far to move the outline.
    row_left = stored.lower_left.x();
    return true;
}

bool frame_opening::load(const Archi_joinery* opening, Archi_object* frame) {
    if (!opening) return false;
    // The parameters load on first use; reading them changes nothing of the opening.
    auto& source = const_cast<Archi_joinery&>(*opening);
    // This test comes before any member is set, so a refused part leaves the opening unchanged.
    if (!source.find_parameter(ac_oversizes.left)) return false;

    guid_text = guid_to_string(source.guid());
    name = source.name();
    user_data.load(source);
    width = source.width();
    height = source.height();
    // The left parameter alone decides, and all four oversizes then come from the one chosen set;
    // the two are not mixed.
    const oversize_names& names = source.find_parameter(gs_oversizes.left) ? gs_oversizes : ac_oversizes;
    upper_oversize = source.get_length(names.upper);
    left_oversize = source.get_length(names.left);
    right_oversize = source.get_length(names.right);
    lower_oversize = source.get_length(names.lower);
    extra_upper = source.extra_upper();
    extra_left = source.extra_left();
    extra_right = source.extra_right();
    extra_lower = source.extra_lower();
    // In a mirrored opening the part's left side lies towards the wall's far end. The swap must
    // come before the corners are worked out: with a left oversize of 0.02 and a right one of
    // 0.05, the rough opening then reaches 0.05 beyond the width on the side of smaller x.
    if (source.is_mirrored()) {
        std::swap(left_oversize, right_oversize);
        std::swap(extra_left, extra_right);
    }
    // The distance is taken as the opening's middle. With d = 3, width 1 and oversizes 0.02 left
    // and 0.03 right, x runs from 2.48 to 3.53. With sill 0.9, height 1.2 and oversizes 0.01 below
    // and 0.04 above, y runs from 0.89 to 2.14. The extras do not enter the corners.
    const double d = source.wall_distance();
    const double sill = source.sill_height();
    lower_left = Archi_point(d - width / 2 - left_oversize, sill - lower_oversize, 0.0);
    upper_right = Archi_point(d + width / 2 + right_oversize, sill + height + upper_oversize, 0.0);
    // The flag is reset first, since the object may have taken its outline from a row in an
    // earlier load. take_row_outline comes last because it compares the GUID, name, sizes and
    // heights set above.
    outline_in_row_axes = false;
    if (!frame || !take_row_outline(*frame)) outline = source.opening_outline();
    filled = true;
    return true;
}

namespace {

// An edge's distance along the reference arc, measured on the arc from the frame's start
// p. The arc starts at the origin heading +x; its radius carries its turn (frame_arc.h), so
// its centre is (0, r), to the left of a left turn and to the right of a right one.
double distance_on_arc(const Archi_point& p, double radius, double along_wall) {
    const Archi_point centre(0.0, radius, 0.0);
    const Archi_point q = centre + Archi_polar(radius, pi / 2 - along_wall / radius, 0.0);
    return frame_arc::distance_along(p, centre, q, radius < 0.0);
}

}  // namespace

void frame_opening::write_row(Archi_object& target, std::int32_t row, bool write_extras, Archi_point origin,
                              double radius) {
    double left = 0.0, right = 0.0;
    if (radius == 0.0) {
        // On a straight wall the row counts from the frame's start: an edge at 2.48 with the
        // origin at 1.5 is stored as 0.98. A reused outline whose row_left was 0.48 then moves by
        // 0.5. The shift is made on the member outline itself, not on a copy.
        left = lower_left.x() - origin.x();
        right = upper_right.x() - origin.x();
        // An outline taken from a row moves only when the rough opening now starts elsewhere,
        // so that an unchanged opening keeps its stored values exactly.
        if (!outline_in_row_axes) outline -= Archi_point(origin.x(), 0.0, 0.0);
        else if (left != row_left) outline += Archi_point(left - row_left, 0.0, 0.0);
    } else {
        left = distance_on_arc(origin, radius, lower_left.x());
        right = distance_on_arc(origin, radius, upper_right.x());
    }
    // Once a row carries the GUID text, row_of finds it by that and no longer looks at its element
    // id.
    target.set_string(frame::opening_guid, to_unicode(guid_text), row, 0);

    // The second value stands before the first, in columns 4 and 5, and read_row undoes the same
    // order. The values pass through the getters, so an invalid block is written with their
    // defaults. The array needs exactly len_extras entries.
    const double lengths[] = {left,
                              lower_left.y(),
                              right,
                              upper_right.y(),
                              user_data.second_value(),
                              user_data.first_value(),
                              user_data.third_value(),
                              user_data.fourth_value(),
                              user_data.fifth_value()};
    for (std::int32_t c = 0; c < columns::len_extras; ++c) target.set_real(frame::opening_len, lengths[c], row, c);
    target.set_string(frame::opening_str, to_unicode(name), row, 0);
    // Of the four texts in the block only the second and third go into the row, so read_row cannot
    // bring back the first and fourth.
    target.set_string(frame::opening_str, to_unicode(user_data.second_text()), row, 1);
    target.set_string(frame::opening_str, to_unicode(user_data.third_text()), row, 2);
    // Column 1 is set to 0 and not read back by read_row. Column 0, where older rows hold the
    // element id, is left as it is.
    target.set_integer(frame::opening_int, 0, row, 1);
    target.set_integer(frame::opening_int, user_data.first_integer(), row, 2);
    target.set_integer(frame::opening_int, user_data.second_integer(), row, 3);
    target.set_integer(frame::opening_int, user_data.third_integer(), row, 4);

    // Extra cells: the opening's kept values when they are written, else emptied.
    static const std::vector<double> no_lengths;
    // These empty lists are named objects rather than temporaries, so the conditionals below pass
    // a reference and copy no list.
    static const std::vector<std::string> no_strings;
    static const std::vector<std::int32_t> no_ints;
    row_cells::write_extras(columns::len_extras, target.second_dimension(frame::opening_len),
                            write_extras ? extra_lengths : no_lengths,
                            [&](std::int32_t c, double v) { target.set_real(frame::opening_len, v, row, c); });
    row_cells::write_extras(columns::str_extras, target.second_dimension(frame::opening_str),
                            write_extras ? extra_strings : no_strings, [&](std::int32_t c, const std::string& v) {
                                target.set_string(frame::opening_str, to_unicode(v), row, c);
                            });
    row_cells::write_extras(columns::int_extras, target.second_dimension(frame::opening_int),
                            write_extras ? extra_ints : no_ints,
                            [&](std::int32_t c, std::int32_t v) { target.set_integer(frame::opening_int, v, row, c); });

    // The outline: polygon count and vertex counts, then the vertices polygon after polygon.
    const std::int32_t n = outline.count();
    const std::int32_t poly_rows = target.first_dimension(frame::openpoly_int);
    // Column 0 holds the polygon count, so two polygons need three columns. The table is only ever
    // widened here, because its other rows share the width; cells left over in a wider row do no
    // harm, as the reader goes by the counts.
    if (target.second_dimension(frame::openpoly_int) < n + 1) target.set_dimensions(frame::openpoly_int, poly_rows, n + 1);
    target.set_integer(frame::openpoly_int, n, row, 0);
    std::int32_t total = 0;
    // Only contour 0 of each polygon is counted and written. The sum is taken over all polygons
    // first so that the vertex table is widened once, before any vertex goes in: two polygons of
    // four vertices need 16 columns.
    for (std::int32_t k = 0; k < n; ++k) total += outline[k]->contour_size(0);
    if (target.second_dimension(frame::openpoly_len) < 2 * total)
        target.set_dimensions(frame::openpoly_len, target.first_dimension(frame::openpoly_len), 2 * total);
    std::int32_t column = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        // The orientation is set on a copy, so the opening's own outline keeps its order of
        // vertices.
        Archi_polygon polygon(*outline[k]);
        polygon.set_orientation(2);
        const std::int32_t m = polygon.contour_size(0);
        target.set_integer(frame::openpoly_int, m, row, k + 1);
        for (std::int32_t v = 0; v < m; ++v) {
            // Each vertex takes two neighbouring cells, x then y. After a first polygon of four
            // vertices, column is 8, so the second one starts there.
            target.set_real(frame::openpoly_len, polygon.vertex(v).x(), row, column + 2 * v);
            target.set_real(frame::openpoly_len, polygon.vertex(v).y(), row, column + 2 * v + 1);
        }
        column += 2 * m;
    }

    const std::array<double, size_count> values = sizes();
    for (std::int32_t c = 0; c < columns::sizes; ++c) target.set_length(frame::opening_extras, values[std::size_t(c)], row, c);
}

namespace {

// Whether a row of the older form, which names its opening by element id, names the
// opening with that GUID text: ids count within each type, and the opening is a window or
// a door.
bool older_row_names(std::int32_t id, const std::string& guid_text) {
    for (const std::uint32_t type : {element_type::window, element_type::door}) {
        API_Guid guid;
        // The id is resolved in the project as it is now and the GUIDs are compared, so an id that
        // leads to some other element does not match. A failed lookup just moves on to the next
        // type.
        if (element_id_to_guid(type, id, guid) && guid_to_string(guid) == guid_text) return true;
    }
    return false;
}

// The row of the opening tables that belongs to the opening with that GUID text: the first
// naming it, by GUID or, in rows of the older form, by element id; -1 when none.
std::int32_t row_of(Archi_object& source, const std::string& guid_text) {
    const std::int32_t rows = source.first_dimension(frame::opening_int);
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::string g = to_ansi(source.get_string(frame::opening_guid, r, 0));
        // The element id counts only when the GUID cell is empty. A row with a different GUID is
        // passed over even if its id would lead to this opening.
        if (!g.empty() ? g == guid_text : older_row_names(whole(source.get_integer(frame::opening_int, r, 0)), guid_text))
            return r;
    }
    return -1;
}

}  // namespace

bool frame_opening::read_extras(Archi_object& source) {
    // guid_text must already be set, as load does. To carry the extra columns over a rewrite, this
    // has to run before write_row, which empties those cells when it is given no kept values.
    const std::int32_t row = row_of(source, guid_text);
    if (row < 0) return false;
    row_cells::read_extras(columns::str_extras, source.second_dimension(frame::opening_str), extra_strings,
                           [&](std::int32_t c) { return to_ansi(source.get_string(frame::opening_str, row, c)); });
    row_cells::read_extras(columns::len_extras, source.second_dimension(frame::opening_len), extra_lengths,
                           [&](std::int32_t c) { return source.get_length(frame::opening_len, row, c); });
    row_cells::read_extras(columns::int_extras, source.second_dimension(frame::opening_int), extra_ints,
                           [&](std::int32_t c) { return whole(source.get_integer(frame::opening_int, row, c)); });
    return !extra_strings.empty() || !extra_lengths.empty() || !extra_ints.empty();
}

bool frame_opening::read_row(Archi_object& source, std::int32_t row) {
    if (row < 0 || row >= source.first_dimension(frame::opening_guid)) return false;
    const std::string g = to_ansi(source.get_string(frame::opening_guid, row, 0));
    // A row without a GUID is refused before any member is touched, so the opening stays as it
    // was.
    if (g.empty()) return false;
    guid_text = g;
    // The corners come back measured from the frame's start, not in the axes of the wall's
    // reference line.
    lower_left = Archi_point(source.get_length(frame::opening_len, row, 0), source.get_length(frame::opening_len, row, 1), 0.0);
    upper_right = Archi_point(source.get_length(frame::opening_len, row, 2), source.get_length(frame::opening_len, row, 3), 0.0);
    name = to_ansi(source.get_string(frame::opening_str, row, 0));

    user_data.clear();
    // Without the flag, the getters would hide the values set below behind their defaults.
    user_data.set_valid(true);
    user_data.set_second_text(to_ansi(source.get_string(frame::opening_str, row, 1)));
    user_data.set_third_text(to_ansi(source.get_string(frame::opening_str, row, 2)));
    // Columns 4 and 5 hold the second and first value in that order, as write_row lays them out.
    user_data.set_second_value(source.get_length(frame::opening_len, row, 4));
    user_data.set_first_value(source.get_length(frame::opening_len, row, 5));
    user_data.set_third_value(source.get_length(frame::opening_len, row, 6));
    user_data.set_fourth_value(source.get_length(frame::opening_len, row, 7));
    user_data.set_fifth_value(source.get_length(frame::opening_len, row, 8));
    user_data.set_first_integer(whole(source.get_integer(frame::opening_int, row, 2)));
    user_data.set_second_integer(whole(source.get_integer(frame::opening_int, row, 3)));
    user_data.set_third_integer(whole(source.get_integer(frame::opening_int, row, 4)));

    // The outline as far as the vertex table holds it.
    outline.clear();
    const std::int32_t n = whole(source.get_integer(frame::openpoly_int, row, 0));
    const std::int32_t values = source.second_dimension(frame::openpoly_len);
    std::int32_t column = 0;
    // The second condition stops at the table's width, so a polygon count larger than the row can
    // hold does not read past its last column.
    for (std::int32_t k = 0; k < n && k + 1 < source.second_dimension(frame::openpoly_int); ++k) {
        const std::int32_t m = whole(source.get_integer(frame::openpoly_int, row, k + 1));
        // Reading ends at the first count that cannot be right, since the start of later polygons
        // depends on it. With 16 columns and counts 4 and 5, the first polygon takes 8 cells and
        // the second would need up to 8 + 10 = 18, so only the first is kept, with no partial
        // polygon.
        if (m <= 0 || column + 2 * m > values) break;
        Archi_polygon polygon;
        for (std::int32_t v = 0; v < m; ++v)
            polygon.add_vertex(Archi_point(source.get_length(frame::openpoly_len, row, column + 2 * v),
                                           source.get_length(frame::openpoly_len, row, column + 2 * v + 1), 0.0));
        outline.insert(polygon);
        column += 2 * m;
    }

    // The pointers must stand in the order of the array that sizes() returns; inside this method
    // the local name hides that one.
    double* sizes[] = {&width,         &height,      &upper_oversize, &left_oversize, &right_oversize,
                       &lower_oversize, &extra_upper, &extra_left,     &extra_right,   &extra_lower};
    for (std::int32_t c = 0; c < columns::sizes; ++c) *sizes[c] = source.get_length(frame::opening_extras, row, c);
    filled = true;
    return true;
}
