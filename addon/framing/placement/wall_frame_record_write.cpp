// The full write of a wall into its frame object: the placement fields and the wall,
// composite, outline, junction and opening parameters, stored with the part's script run
// and moved to the frame's start. Also the outline and opening arrays on their own, which
// the first placement of a frame writes as well.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_project.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/frame_arc.h"
#include "framing/placement/wall_frame_record.h"
#include "geometry/edge.h"
#include "geometry/polygon.h"
#include "library/object.h"
#include "core/string_utils.h"

using namespace Archi_frame;
namespace frame = part_names::frame;

namespace {

// Polygon orientation codes of the geometry kernel.
constexpr int clockwise = 1;
constexpr int counter_clockwise = 2;

// Reference-line location codes whose frame is not flipped.
constexpr std::int32_t unflipped_location_a = 0;
constexpr std::int32_t unflipped_location_b = 3;

// The least widths of the opening arrays, whatever a part declares.
constexpr std::int32_t opening_str_columns = 3;
constexpr std::int32_t opening_len_columns = 9;
constexpr std::int32_t opening_int_columns = 5;
constexpr std::int32_t opening_poly_columns = 2;
constexpr std::int32_t opening_extras_columns = 10;
// The outline arrays hold at least two columns.
constexpr std::int32_t outline_least_columns = 2;

}  // namespace

bool wall_frame_record::flip_value() {
    load_wall();
    if (!wall_) return false;
    const std::int32_t code = wall_->reference_line_location();
    return code != unflipped_location_a && code != unflipped_location_b;
}

// ---- outline ----

namespace {

// Writes one contour's vertices into the row from `column` on; the next free column.
std::int32_t write_contour(Archi_object& frame, const Archi_polygon& contour, std::int32_t row, std::int32_t column) {
    for (int i = 0, n = contour.contour_size(0); i < n; ++i) {
        const Archi_path_point& v = contour.vertex(i);
        frame.set_length(frame::wall_polygon, v.x(), row, column++);
        frame.set_length(frame::wall_polygon, v.y(), row, column++);
    }
    return column;
}

// An array of one row of zeros.
void clear_to_one_row(Archi_object& frame, const char* name, std::int32_t columns) {
    frame.set_dimensions(name, 1, columns);
    frame.reset_values(name);
}

// An outline that cannot describe the wall leaves no former outline behind: both arrays
// become one row of zeros (no polygon, no vertex).
void clear_outline(Archi_object& frame) {
    for (const char* name : {frame::wall_polygon, frame::wall_polygon_n})
        clear_to_one_row(frame, name, outline_least_columns);
}

}  // namespace

void wall_frame_record::write_wall_polygon() {
    Archi_object* object = frame_.get();
    if (!object) return;
    const int polygons = outline_.count();
    if (polygons == 0) {
        clear_outline(*object);
        return;
    }
    int most_contours = 0;
    int most_coordinates = 0;
    for (int p = 0; p < polygons; ++p) {
        const Archi_polygon& polygon = *outline_[p];
        int coordinates = 2 * polygon.contour_size(0);
        for (int h = 1; h <= polygon.hole_count(); ++h) coordinates += 2 * polygon.contour_size(h);
        most_contours = std::max(most_contours, polygon.hole_count() + 1);
        most_coordinates = std::max(most_coordinates, coordinates);
    }
    const std::int32_t count_columns = std::max(outline_least_columns, most_contours);
    object->set_dimensions(frame::wall_polygon, polygons, std::max(outline_least_columns, most_coordinates));
    object->set_dimensions(frame::wall_polygon_n, polygons, count_columns);

    for (int p = 0; p < polygons; ++p) {
        Archi_polygon polygon(*outline_[p]);
        polygon.set_orientation(counter_clockwise);
        object->set_integer(frame::wall_polygon_n, polygon.contour_size(0), p, 0);
        std::int32_t column = write_contour(*object, polygon, p, 0);
        const int holes = polygon.hole_count();
        for (int h = 1; h <= holes; ++h) {
            Archi_polygon& hole = polygon.hole(h);
            hole.set_orientation(clockwise);
            object->set_integer(frame::wall_polygon_n, hole.contour_size(0), p, h);
            column = write_contour(*object, hole, p, column);
        }
        // Every count past the polygon's own contours is 0, so that no former hole count
        // survives in a row that now has fewer holes.
        for (std::int32_t h = holes + 1; h < count_columns; ++h) object->set_integer(frame::wall_polygon_n, 0, p, h);
    }
}

// ---- openings ----

bool wall_frame_record::read_opening_extras() {
    if (!frame_) return false;
    bool took = false;
    for (frame_opening& opening : openings_) took = opening.read_extras(*frame_) || took;
    return took;
}

namespace {

void write_no_openings(Archi_object& frame, std::int32_t str_columns, std::int32_t len_columns,
                       std::int32_t int_columns) {
    frame.set_dimensions(frame::opening_guid, 1, 1);
    frame.set_string(frame::opening_guid, u"");
    frame.set_dimensions(frame::opening_str, 1, str_columns);
    frame.set_dimensions(frame::opening_len, 1, len_columns);
    frame.set_dimensions(frame::opening_int, 1, int_columns);
    frame.set_integer(frame::opening_int, 0, 0, 0);
    frame.set_integer(frame::opening_int, 0, 0, 1);
    for (const char* name : {frame::openpoly_len, frame::openpoly_int, frame::opening_extras})
        clear_to_one_row(frame, name, opening_poly_columns);
}

}  // namespace

void wall_frame_record::write_opening_rows(bool keep) {
    Archi_object* object = frame_.get();
    if (!object) return;
    const std::int32_t str_columns = std::max(opening_str_columns, object->second_dimension(frame::opening_str));
    const std::int32_t len_columns = std::max(opening_len_columns, object->second_dimension(frame::opening_len));
    const std::int32_t int_columns = std::max(opening_int_columns, object->second_dimension(frame::opening_int));

    if (!openings_.empty() && !openings_.front().is_filled()) collect_openings();
    load_wall();
    if (openings_.empty() || !wall_) {
        write_no_openings(*object, str_columns, len_columns, int_columns);
        return;
    }
    const auto n = std::int32_t(openings_.size());

    // The frame's start in the reference line's own axes: origin at the line's start, x
    // along its starting direction, y to its left.
    const Archi_edge reference = wall_->reference_arc();
    Archi_polar start(start_junction_.point() - reference.start());
    start.set_angle(start.angle() - Archi_polar(reference.tangent(true)).angle());
    const Archi_point origin(start);
    const double radius =
        reference.is_arc() ? frame_arc::signed_radius(reference.radius(true), reference.is_clockwise()) : 0.0;

    object->set_dimensions(frame::opening_guid, n, 1);
    object->set_dimensions(frame::opening_str, n, str_columns);
    object->set_dimensions(frame::opening_len, n, len_columns);
    object->set_dimensions(frame::opening_int, n, int_columns);
    object->set_dimensions(frame::openpoly_len, n, opening_poly_columns);
    object->set_dimensions(frame::openpoly_int, n, opening_poly_columns);
    object->set_dimensions(frame::opening_extras, n, opening_extras_columns);
    for (std::int32_t i = 0; i < n; ++i) {
        frame_opening row = openings_[std::size_t(i)];
        row.write_row(*object, i, keep, origin, radius);
    }
}

// ---- the full write ----

bool wall_frame_record::may_change(Archi_element& element) { return !is_shared_project() || element.reserve(nullptr); }

namespace {

// Angle and length along the frame edge, and the wall's thickness across it.
void size_to_wall(wall_frame_record& record, Archi_object& object) {
    object.set_angle(record.frame_angle());
    object.set_x_ratio(record.frame_edge().length());
    object.set_y_ratio(record.wall_thickness());
}

}  // namespace

void wall_frame_record::fill_frame_from_wall() {
    Archi_object* object = frame_.get();
    if (!object || !wall_) return;
    const bool flip = flip_value();
    object->set_boolean(frame::flip, flip);
    size_to_wall(*this, *object);
    object->set_string(frame::wall_guid, to_unicode(guid_text()));
    object->set_floor_index(wall_->floor_index());
    object->set_length(frame::wall_radius, centre_line_radius());
    object->set_string(frame::composite_name, to_unicode(composite_name()));
    object->set_string(frame::composite_guid, to_unicode(composite_guid_text()));
    object->set_boolean(frame::composite_flipped, flip);
    write_wall_polygon();
    write_junction_rows(read_junction_extras());
    write_opening_rows(read_opening_extras());
    size_to_wall(*this, *object);
    object->set_integer(frame::wf_update_all, 1);
    object->set_boolean(frame::frame_out_of_date, false);
}

namespace {

// Nearer than this, two stored numbers (metres, radians, degrees) are the same value: the
// same write from the same wall and junctions gives them to the last bit, and a value
// read back through the host may differ in its last digits only.
constexpr double same_value = 1e-9;

bool same_values(const Archi_parameter& a, const Archi_parameter& b) {
    const auto* x = dynamic_cast<const Archi_value_parameter<double>*>(&a);
    const auto* y = dynamic_cast<const Archi_value_parameter<double>*>(&b);
    if (!x || !y) return a.equals(b);
    if (a.type_code() != b.type_code() || a.first_dimension() != b.first_dimension() ||
        a.second_dimension() != b.second_dimension() || x->values().size() != y->values().size())
        return false;
    for (std::size_t k = 0; k < x->values().size(); ++k)
        if (std::fabs(x->values()[k] - y->values()[k]) > same_value) return false;
    return true;
}

// One cell as text, a number in whole nano-units (nanometres, nanoradians): rounded, so that
// a value a write gives again reads the same, the sign of a zero included.
std::string cell_text(const Archi_parameter& p, std::int32_t i, std::int32_t j) {
    if (const auto* v = dynamic_cast<const Archi_value_parameter<double>*>(&p)) {
        double x = 0.0;
        return std::to_string(v->get(x, i, j) ? std::llround(x / same_value) : 0LL);
    }
    if (const auto* v = dynamic_cast<const Archi_value_parameter<std::int32_t>*>(&p)) {
        std::int32_t x = 0;
        return std::to_string(v->get(x, i, j) ? x : 0);
    }
    if (const auto* v = dynamic_cast<const Archi_value_parameter<bool>*>(&p)) {
        bool x = false;
        return v->get(x, i, j) && x ? "1" : "0";
    }
    if (const auto* v = dynamic_cast<const Archi_value_parameter<std::u16string>*>(&p)) {
        std::u16string x;
        return v->get(x, i, j) ? to_ansi(x) : std::string();
    }
    return {};
}

// The rows of the junctions along a frame, each as one text, sorted: a write lists them in
// the order the run linked them, which need not be the order the frame holds them in.
std::vector<std::string> middle_rows(Archi_object& object) {
    std::vector<std::string> rows(std::size_t(std::max(0, object.first_dimension(frame::junction_guid))));
    for (const char* name : frame::junction_arrays) {
        if (name == std::string_view(frame::junction_skin_n)) continue;
        const Archi_parameter* p = object.find_parameter(name);
        if (!p) continue;
        for (std::int32_t i = 0; i < std::int32_t(rows.size()); ++i)
            for (std::int32_t j = 0; j < p->second_dimension(); ++j) rows[std::size_t(i)] += cell_text(*p, i, j) + "|";
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Whether a frame parameter is compared as it stands: the skins of partners a junction row
// holds are theirs (a neighbour framed since gives its skins to the next write, and the
// frame meets it as before), and the rows of the junctions along the frame are compared
// whole, in any order.
bool compared_alone(std::string_view name) {
    if (name == frame::frame_out_of_date || name == frame::wf_update_all) return false;
    if (name.starts_with("junctionSkin") || name.starts_with("endJunctionSkin")) return false;
    for (const char* array : frame::junction_arrays)
        if (name == array) return false;
    return true;
}

// Whether a write gives the frame the values it holds.
bool same_frame_values(Archi_object& held, Archi_object& written) {
    if (held.count() != written.count() || std::fabs(held.x_ratio() - written.x_ratio()) > same_value ||
        std::fabs(held.angle() - written.angle()) > same_value)
        return false;
    for (std::int32_t i = 0; i < held.count(); ++i) {
        const Archi_parameter* a = held.parameter_at(i);
        const Archi_parameter* b = written.parameter_at(i);
        if (!a || !b || a->name_view() != b->name_view()) return false;
        if (compared_alone(a->name_view()) && !same_values(*a, *b)) return false;
    }
    return middle_rows(held) == middle_rows(written);
}

}  // namespace

bool wall_frame_record::write_would_change_frame() {
    load_wall();
    find_frame();
    if (!frame_ || !frame_->is_placed() || !wall_) return false;
    take_back_frame_values();
    std::unique_ptr<Archi_object> written = frame_->copy();
    std::swap(frame_, written);
    take_wall_state();
    fill_frame_from_wall();
    std::swap(frame_, written);
    return !same_frame_values(*frame_, *written);
}

bool wall_frame_record::settle_at_frame_start() {
    Archi_object* object = frame_.get();
    if (!object || !wall_) return false;
    Archi_point position = frame_edge().start();
    position.set_z(wall_->base_height());
    if (!object->move_to(position)) return false;
    // The writes before raised the update flag, and the values read back carry it raised.
    // The last store leaves it up to date, as the update-flag task would have set it once
    // this command's notifications arrive; the task then has nothing to write.
    object->set_integer(frame::wf_update_all, 1);
    return object->store_and_refresh(nullptr, nullptr, false);
}

bool write_frame_from_wall(wall_frame_record& record) {
    record.load_wall();
    record.find_frame();
    Archi_object* object = record.frame_.get();
    Archi_wall* wall = record.wall_.get();
    // A frame that is not in the project is no frame to write: storing it would place an
    // object that no wall is linked to.
    if (!object || !object->is_placed() || !wall) return false;
    if (!wall_frame_record::may_change(*object)) return false;
    record.take_wall_state();
    record.fill_frame_from_wall();
    // Each write answers the host's verdict: a refused one ends the write as failed. The
    // frame part's script leaves its own values as they are, so what it made of this write
    // is read back without being written again.
    return object->store_and_reread() && record.settle_at_frame_start();
}
