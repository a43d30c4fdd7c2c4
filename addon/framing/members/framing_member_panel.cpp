// The panel member: a fill of a frame elevation read as a panel (outline, reference point,
// direction and size), its panel type, and its rows in the frame's panel arrays and in a
// cutting list.
#include "framing/members/framing_member_panel.h"

#include <cmath>
#include <numbers>

#include "core/application.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "drafting/hatch.h"
#include "drafting/label.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "geometry/edge.h"
#include "geometry/matrix.h"
#include "library/object.h"

using namespace Archi_frame;
namespace fp = part_names::frame;
namespace cl = part_names::cutting_list;

namespace {

constexpr char panel_purpose[] = "Panel";
constexpr char unknown_panel_label[] = "XX";
constexpr char unknown_panel_description[] = "Unspecified Panel Type";
// A panel fits a row of the frame's panel type table when it exceeds the row's sheet by
// no more than this.
constexpr double sheet_tolerance = 0.001;

// Entry codes of a contour: in the frame's panel arrays, and in a cutting list.
struct entry_codes {
    std::int32_t vertex;
    std::int32_t tangent;
    std::int32_t arc_end;
};
constexpr entry_codes frame_codes{15, 879, 1079};
constexpr entry_codes cutting_list_codes{1, 801, 1001};

// The arrays a contour's entries go into, and the running entry number of the row.
struct entry_target {
    Archi_object& object;
    const char* polygon;
    const char* status;
    std::int32_t row;
    std::int32_t next = 0;

    // x, y in the entry's pair of columns and its status beside them; the y and the status
    // grow their arrays as needed.
    void write(const Archi_point& p, std::int32_t code) {
        object.set_length(polygon, p.y(), row, 2 * next + 1, true);
        object.set_length(polygon, p.x(), row, 2 * next);
        object.set_integer(status, code, row, next, true);
        ++next;
    }
};

// Writes a contour edge by edge: each edge's end point, an arc preceded by its unit tangent
// at the start, and a contour that begins with an arc by that arc's start point first. The
// number of entries written.
std::int32_t write_contour(const Archi_polygon& contour, entry_target& target, const entry_codes& codes) {
    std::int32_t count = 0;
    const int edges = contour.vertex_count(false);
    for (int i = 0; i < edges; ++i) {
        const Archi_edge edge = contour.edge(i);
        const bool arc = edge.is_arc();
        if (arc) {
            if (i == 0) {
                target.write(edge.start(), codes.vertex);
                ++count;
            }
            target.write(edge.tangent(true), codes.tangent);
            ++count;
        }
        target.write(edge.end(), arc ? codes.arc_end : codes.vertex);
        ++count;
    }
    return count;
}

// The counter-clockwise angle of a vector, in [0, 2 pi).
double ccw_angle(const Archi_point& v) {
    double a = std::atan2(v.y(), v.x());
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

}  // namespace

framing_member_panel::framing_member_panel(const Archi_hatch& fill, Archi_object& frame) : fill_(fill.copy()) {
    owns_element_ = true;
    skin_ = skin_of_layer(fill_->layer(), frame);
    fill_pattern_ = fill_->fill_index();
    pen_ = fill_->outline_pen_index();
    fill_pen_ = fill_->fill_pen_index();
    background_pen_ = fill_->background_pen_index();
    purpose_ = panel_purpose;
    read_polygons();
    look_up_panel_type(frame);
}

framing_member_panel::framing_member_panel(const framing_member_panel& other)
    : framing_member(other), fill_(other.fill_), skin_(other.skin_), fill_pattern_(other.fill_pattern_),
      pen_(other.pen_), fill_pen_(other.fill_pen_), background_pen_(other.background_pen_), width_(other.width_),
      thickness_(other.thickness_), direction_(other.direction_) {}

framing_member_panel::~framing_member_panel() {
    if (owns_element_) delete fill_;
}

void framing_member_panel::read_polygons() {
    const Archi_polygon* held = fill_->Archi_polygon_memo::polygon();
    if (!held || !held->is_valid()) return;
    Archi_polygon shape(*held);
    outline_ = shape;
    position_ = outline_.bounding_box().bottom_left();
    outline_ -= position_;
    direction_ = 0.0;
    if (!fill_->has_global_orientation()) {
        // The pattern's own direction: the panel's local x runs along it.
        shape -= fill_->origin();
        direction_ = ccw_angle(fill_->direction());
        const Archi_matrix into_local = Archi_matrix::rotation(direction_);
        shape *= into_local;
        outline_ *= into_local;
    }
    const Archi_rect box = shape.bounding_box();
    width_ = std::fabs(box.top_right().y() - box.bottom_left().y());
    length_ = std::fabs(box.top_right().x() - box.bottom_left().x());
    shape -= box.bottom_left();
    comparison_polygons_.insert(shape);
}

void framing_member_panel::look_up_panel_type(Archi_object& frame) {
    const std::int32_t rows = frame.first_dimension(fp::panel_macro);
    auto integer = [&](const char* name, std::int32_t u) { return std::int32_t(frame.get_integer(name, u)); };
    auto fits = [&](const char* name, std::int32_t u, double size) {
        const double sheet = frame.get_length(name, u);
        return sheet <= 0.0 || size <= sheet + sheet_tolerance;
    };
    for (std::int32_t u = 0; u < rows; ++u) {
        if (integer(fp::panel_type_skin_index, u) != skin_ || integer(fp::panel_fill, u) != fill_pattern_ ||
            integer(fp::panel_pen, u) != pen_ || integer(fp::panel_fill_pen, u) != fill_pen_ ||
            integer(fp::panel_bkgd_pen, u) != background_pen_)
            continue;
        if (!fits(fp::panel_sheet_length, u, length_) || !fits(fp::panel_sheet_width, u, width_)) continue;
        macro_ = unicode_to_ansi(frame.get_string(fp::panel_macro, u));
        preset_ = unicode_to_ansi(frame.get_string(fp::panel_preset, u));
        guid_ = unicode_to_ansi(frame.get_string(fp::panel_guid, u));
        description_ = unicode_to_ansi(frame.get_string(fp::panel_description, u));
        treatment_ = unicode_to_ansi(frame.get_string(fp::panel_treatment, u));
        grade_ = unicode_to_ansi(frame.get_string(fp::panel_grade, u));
        thickness_ = frame.get_length(fp::panel_thick, u);
        label_ = unicode_to_ansi(frame.get_string(fp::panel_label, u));
        return;
    }
    label_ = unknown_panel_label;
    description_ = unknown_panel_description;
    thickness_ = 0.0;
}

bool framing_member_panel::is_editable() const { return element_is_editable(fill_); }

void framing_member_panel::erase() { fill_->remove(); }

std::unique_ptr<framing_member> framing_member_panel::clone_as_new() {
    std::unique_ptr<framing_member> clone(new framing_member_panel(*this));
    fill_->forget_identity();
    return clone;
}

host_header& framing_member_panel::element_header(host_header& out) const {
    fill_->header(out);
    return out;
}

std::int16_t framing_member_panel::layer() const { return fill_->layer(); }

API_Guid& framing_member_panel::linked_guid(API_Guid& out) const {
    out = fill_->linked_guid();
    return out;
}

std::int32_t framing_member_panel::contour_count(std::int32_t& max_vertices) {
    const std::int32_t vertices = outline_.vertex_count(true);
    if (vertices > max_vertices) max_vertices = vertices;
    return outline_.hole_count() + 1;
}

std::int32_t framing_member_panel::make_member_type(member_type_list& types) {
    if (!fill_) return 0;
    auto candidate = std::make_unique<member_type_panel>(skin_, fill_pattern_, pen_, fill_pen_, background_pen_);
    candidate->set_length(length_);
    candidate->set_width(width_);
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i]->matches(*candidate)) {
            types[i]->mark_used();
            return std::int32_t(i + 1);
        }
    }
    // A new type takes panels of any size.
    candidate->set_length(0.0);
    candidate->set_width(0.0);
    candidate->mark_used();
    types.push_back(std::move(candidate));
    return std::int32_t(types.size());
}

void framing_member_panel::store_in_frame(Archi_object& frame, std::int32_t row, member_type_list& types) {
    frame.set_integer(fp::panel_type_index, make_member_type(types), row);
    frame.set_integer(fp::panel_skin, skin_, row);
    frame.set_string(fp::panel_purpose, to_unicode(purpose_), row);
    frame.set_length(fp::panel_position, position_.x(), row, 0);
    frame.set_length(fp::panel_position, position_.y(), row, 1);
    frame.Archi_parameter_memo::set_angle(fp::panel_direction, direction_, row);
    frame.set_length(fp::panel_length, length_, row);
    frame.set_length(fp::panel_width, width_, row);
    frame.set_integer(fp::panel_polygon_n, outline_.hole_count() + 1, row, 0, true);
    entry_target target{frame, fp::panel_polygon, fp::panel_polygon_s, row};
    const std::int32_t outline_entries = write_contour(outline_, target, frame_codes);
    frame.set_integer(fp::panel_polygon_n, outline_entries, row, 1, true);
    // Holes count from 1; the count of contour c stands in column c.
    for (int h = 1; h <= outline_.hole_count(); ++h) {
        const std::int32_t entries = write_contour(outline_.hole(h), target, frame_codes);
        frame.set_integer(fp::panel_polygon_n, entries, row, h + 1, true);
    }
}

void framing_member_panel::attach_label(Archi_label& label) { label.attach_to(*fill_); }

void framing_member_panel::rename(std::string name) {
    fill_->set_name(name);
    fill_->store(nullptr, nullptr);
}

void framing_member_panel::set_polygon(Archi_polygon outline) {
    outline_ = outline;
    fill_->set_polygon(outline);
    if (fill_->is_placed())
        fill_->store(nullptr, nullptr);
    else
        fill_->replace(&application().project().plan());
}

void framing_member_panel::add_to_schedule(Archi_object& cutting_list, std::uint32_t& row, std::string label,
                                           std::int32_t count) {
    const std::int32_t r = std::int32_t(row);
    if (row == 0) cutting_list.set_layer_index(fill_->layer());
    cutting_list.set_string(cl::panel_label, to_unicode(label), r);
    cutting_list.set_string(cl::panel_macro, to_unicode(macro_), r);
    cutting_list.set_string(cl::panel_preset, to_unicode(preset_), r);
    cutting_list.set_string(cl::panel_guid, to_unicode(guid_), r);
    cutting_list.set_string(cl::panel_purpose, to_unicode(purpose_), r);
    cutting_list.set_string(cl::panel_description, to_unicode(description_), r);
    cutting_list.set_string(cl::panel_treatment, to_unicode(treatment_), r);
    cutting_list.set_string(cl::panel_grade, to_unicode(grade_), r);
    cutting_list.set_integer(cl::panel_num, count, r);
    // The local shape; a panel without one (a copy) writes its outline.
    const Archi_polygon* local = comparison_polygons_.empty() ? &outline_ : comparison_polygons_[0];
    cutting_list.set_integer(cl::panel_polygon_n, outline_.hole_count() + 1, r, 0);
    cutting_list.set_integer(cl::panel_polygon_n, local->contour_size(0), r, 1);
    entry_target target{cutting_list, cl::panel_polygon, cl::panel_polygon_s, r};
    write_contour(*local, target, cutting_list_codes);
    cutting_list.set_length(cl::panel_length, length_, r);
    cutting_list.set_length(cl::panel_width, width_, r);
    ++row;
}
