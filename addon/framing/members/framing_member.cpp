// The framing members of an elevation: the base, the placed framing-member object (its
// polygons, its element operations and its write-back into a frame, a cutting list and
// its own outline) and the factory that makes a member for an element of a member list.
#include "framing/members/framing_member.h"

#include <cmath>
#include <memory>

#include "api/host_records.h"
#include "api/host_table.h"
#include "attributes/attribute.h"
#include "attributes/specification.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "drafting/hatch.h"
#include "drafting/label.h"
#include "elements/plan.h"
#include "framing/members/framing_member_panel.h"
#include "framing/part_names.h"
#include "geometry/matrix.h"
#include "geometry/rounding.h"
#include "library/object.h"

using namespace Archi_frame;
namespace mp = part_names::member;
namespace fp = part_names::frame;
namespace cl = part_names::cutting_list;

namespace {

// Outline vertices this close to the top or bottom of the outline's box lie on that edge.
constexpr double edge_tolerance = 0.0001;

// Side codes of an outline's edges, as the member part reads them.
constexpr std::int32_t side_top = 4;
constexpr std::int32_t side_left = 1;
constexpr std::int32_t side_bottom = 2;
constexpr std::int32_t side_right = 3;

std::string text_of(Archi_parameter_memo& memo, const char* name) {
    return unicode_to_ansi(memo.get_string(name));
}

std::int32_t integer_of(Archi_parameter_memo& memo, const char* name, std::int32_t i = 0, std::int32_t j = 0) {
    return std::int32_t(memo.get_integer(name, i, j));
}

// A polygon of `count` vertices read from row `row` of an array of x, y pairs; a vertex
// equal to one already read (at 6 decimals) is not added again.
Archi_polygon read_vertices(Archi_parameter_memo& memo, const char* name, std::int32_t row, std::int32_t count) {
    Archi_polygon polygon;
    for (std::int32_t k = 0; k < count; ++k)
        polygon.add_vertex(Archi_point(memo.get_length(name, row, 2 * k), memo.get_length(name, row, 2 * k + 1), 0.0),
                           -1, true);
    return polygon;
}

// The mirror of the member part's local x.
Archi_matrix mirror_x() { return Archi_matrix::diagonal(-1.0, 1.0, 1.0); }

// The marks of the side-code walk: the right-most and left-most vertices on the top edge,
// the left-most and right-most on the bottom edge; -1 where the edge holds none. On equal
// x the vertex met first keeps the mark.
struct side_marks {
    int top_right = -1;
    int top_left = -1;
    int bottom_left = -1;
    int bottom_right = -1;
};

side_marks find_side_marks(const Archi_polygon& outline, double height) {
    side_marks m;
    const int n = outline.contour_size(0);
    for (int k = 0; k < n; ++k) {
        const double x = outline.vertex(k).x();
        const double y = outline.vertex(k).y();
        auto better = [&](int mark, bool right) {
            if (mark < 0) return true;
            const double mx = outline.vertex(mark).x();
            return right ? x > mx : x < mx;
        };
        if (std::fabs(y - height) < edge_tolerance) {
            if (better(m.top_right, true)) m.top_right = k;
            if (better(m.top_left, false)) m.top_left = k;
        }
        if (std::fabs(y) < edge_tolerance) {
            if (better(m.bottom_left, false)) m.bottom_left = k;
            if (better(m.bottom_right, true)) m.bottom_right = k;
        }
    }
    return m;
}

// One side code per vertex (the edge that starts there): the walk starts at the right-most
// top vertex and follows the outline, coding the top edge, then from the left-most top
// vertex the left side, from the left-most bottom vertex the bottom edge, and from the
// right-most bottom vertex the right side. An outline without vertices on its top edge
// starts at its first vertex; a mark that is missing is never passed.
std::vector<std::int32_t> side_codes(const Archi_polygon& outline, double height) {
    const int n = outline.contour_size(0);
    std::vector<std::int32_t> codes(std::size_t(n), side_top);
    if (n == 0) return codes;
    const side_marks m = find_side_marks(outline, height);
    const int start = m.top_right >= 0 ? m.top_right : 0;
    std::int32_t code = side_top;
    for (int step = 0; step < n; ++step) {
        const int k = (start + step) % n;
        if (code == side_top && k == m.top_left) code = side_left;
        if (code == side_left && k == m.bottom_left) code = side_bottom;
        if (code == side_bottom && k == m.bottom_right) code = side_right;
        codes[std::size_t(k)] = code;
    }
    return codes;
}

bool is_origin(const Archi_point& p) {
    return round_to_decimals(p.x(), point_decimals) == 0.0 && round_to_decimals(p.y(), point_decimals) == 0.0;
}

}  // namespace

// ---- the base ----

framing_member::framing_member() : outline_(false, 5) {}

framing_member::framing_member(const framing_member& other)
    : position_(other.position_), length_(other.length_), outline_(other.outline_), macro_(other.macro_),
      preset_(other.preset_), guid_(other.guid_), purpose_(other.purpose_), label_(other.label_),
      description_(other.description_), treatment_(other.treatment_), grade_(other.grade_) {}

Archi_object* framing_member::object() { return nullptr; }
Archi_hatch* framing_member::fill() { return nullptr; }

std::int32_t framing_member::skin_of_layer(std::int16_t layer, Archi_object& frame) {
    if (layer == 0) return 0;
    const std::unique_ptr<Archi_attribute> attribute(
        application().project().specification().create_attribute(layer, attribute_type::layer));
    if (!attribute) return 0;
    const std::string name = layer == 1 ? std::string(layer_one_name) : attribute->name();
    const std::u16string wanted = to_unicode(name);
    const std::int32_t skins = frame.first_dimension(fp::skin_layer);
    for (std::int32_t i = 0; i < skins; ++i)
        if (frame.get_string(fp::skin_layer, i) == wanted) return i + 1;
    return 0;
}

bool framing_member::element_is_editable(const Archi_element* element) {
    if (!element) return false;
    const API_Guid guid = element->guid();
    return host::call_bool<api::fn::ElementFilter>(api::ElementFilter, &guid, api::element_filter::Editable,
                                                   std::uint32_t(0));
}

// ---- the member object ----

// Parameters an operation loads again for a placed element are dropped once it is done,
// unless they were loaded before it; an element that is not placed keeps its own.
class framing_member_object::parameters_lease {
public:
    explicit parameters_lease(Archi_object& element) : element_(element), was_loaded_(element.is_loaded()) {}
    parameters_lease(const parameters_lease&) = delete;
    parameters_lease& operator=(const parameters_lease&) = delete;
    ~parameters_lease() {
        if (!was_loaded_ && !keep_) release_parameters(element_);
    }
    // The parameters hold changes the project has not had.
    void keep() { keep_ = true; }

private:
    Archi_object& element_;
    bool was_loaded_;
    bool keep_ = false;
};

void framing_member_object::release_parameters(Archi_object& element) {
    if (!element.is_placed()) return;
    element.Archi_parameter_memo::clear();
    element.clear_gables();
    element.set_loaded(false);
}

framing_member_object::framing_member_object(const Archi_object& object) : element_(object.copy().release()) {
    owns_element_ = true;
    // A read below that throws (a part without one of the member's parameters) leaves the
    // constructor without the destructor: the copy must go with it.
    std::unique_ptr<Archi_object> unfinished(element_);
    position_ = element_->position();
    length_ = element_->get_length(mp::member_length);
    macro_ = text_of(*element_, mp::member_macro);
    preset_ = text_of(*element_, mp::member_preset);
    guid_ = text_of(*element_, mp::member_guid);
    purpose_ = text_of(*element_, mp::member_purpose);
    description_ = text_of(*element_, mp::member_description);
    treatment_ = text_of(*element_, mp::member_treatment);
    grade_ = text_of(*element_, mp::member_grade);
    label_ = text_of(*element_, mp::member_label);
    polygon_rows_ = element_->first_dimension(mp::member_polygon_n);
    read_polygons();
    // What the member needs is read; the element's parameters are read again from the
    // project by the operations that write, so a list of members holds no memos.
    release_parameters(*element_);
    unfinished.release();
}

framing_member_object::framing_member_object(const framing_member_object& other)
    : framing_member(other), element_(other.element_), polygon_rows_(other.polygon_rows_),
      polygon_entries_(other.polygon_entries_) {}

framing_member_object::~framing_member_object() {
    if (owns_element_) delete element_;
}

void framing_member_object::read_polygons() {
    parameters_lease lease(*element_);
    polygon_entries_ = integer_of(*element_, mp::member_polygon_n);
    outline_ = read_vertices(*element_, mp::member_polygon, 0, polygon_entries_);
    if (element_->is_mirrored()) outline_ *= mirror_x();
    outline_ *= Archi_matrix::rotation(-element_->angle());
    outline_ += element_->position();
    const std::int32_t polygons = integer_of(*element_, mp::n_comparison_polygons);
    const std::int32_t vertices = integer_of(*element_, mp::comparison_polygon_n);
    for (std::int32_t p = 0; p < polygons; ++p)
        comparison_polygons_.insert(read_vertices(*element_, mp::comparison_polygon, p, vertices));
}

bool framing_member_object::is_editable() const { return element_is_editable(element_); }

void framing_member_object::erase() { element_->remove(); }

std::unique_ptr<framing_member> framing_member_object::clone_as_new() {
    // The shared wrapper keeps the element's parameters, so that the new element the next
    // store creates carries them.
    element_->load_memo();
    std::unique_ptr<framing_member> clone(new framing_member_object(*this));
    element_->forget_identity();
    return clone;
}

host_header& framing_member_object::element_header(host_header& out) const {
    element_->header(out);
    return out;
}

std::int16_t framing_member_object::layer() const { return element_->layer(); }

API_Guid& framing_member_object::linked_guid(API_Guid& out) const {
    out = element_->record().get<API_Guid>(api::rec::element::ObjectLinkedGuid);
    return out;
}

std::int32_t framing_member_object::contour_count(std::int32_t& max_vertices) {
    if (polygon_entries_ > max_vertices) max_vertices = polygon_entries_;
    return polygon_rows_;
}

std::int32_t framing_member_object::make_member_type(member_type_list& types) {
    if (!element_) return 0;
    auto type = std::make_unique<member_type_object>(macro_, preset_, guid_);
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i]->matches(*type)) return std::int32_t(i + 1);
    parameters_lease lease(*element_);
    type->set_description(text_of(*element_, mp::member_description));
    type->set_treatment(text_of(*element_, mp::member_treatment));
    type->set_grade(text_of(*element_, mp::member_grade));
    type->set_width(element_->get_length(mp::member_width));
    type->set_thickness(element_->get_length(mp::member_thick));
    type->set_material(integer_of(*element_, mp::member_material));
    type->set_section_fill(integer_of(*element_, mp::member_section_fill));
    type->set_composite(element_->get_boolean(mp::member_composite));
    types.push_back(std::move(type));
    return std::int32_t(types.size());
}

void framing_member_object::store_in_frame(Archi_object& frame, std::int32_t row, member_type_list& types) {
    frame.set_integer(fp::frame_element_type_index, make_member_type(types), row);
    parameters_lease lease(*element_);
    Archi_object& e = *element_;
    frame.set_string(fp::frame_element_name, e.get_string(mp::member_name), row);
    frame.set_string(fp::frame_element_purpose, e.get_string(mp::member_purpose), row);
    frame.set_string(fp::frame_element_label, e.get_string(mp::member_label), row);
    frame.set_integer(fp::frame_element_anchor, integer_of(e, mp::member_anchor), row);
    frame.set_boolean(fp::frame_element_flat, e.get_boolean(mp::member_flat), row);
    frame.set_boolean(fp::frame_element_mirror_lr, e.get_boolean(mp::member_mirror_lr), row);
    frame.set_boolean(fp::frame_element_mirror_fb, e.get_boolean(mp::member_mirror_fb), row);
    frame.set_length(fp::frame_element_length, e.get_length(mp::member_length), row);
    frame.set_length(fp::frame_element_thick, e.get_length(mp::actual_thickness), row);
    for (std::int32_t end = 0; end < 2; ++end) {
        frame.set_length(fp::frame_element_extension, e.get_length(mp::member_extension, 0, end), row, end);
        frame.set_integer(fp::frame_element_end_type, integer_of(e, mp::member_end_type, 0, end), row, end);
    }
    const std::int32_t n = integer_of(e, mp::member_polygon_n);
    frame.set_integer(fp::frame_element_polygon_n, n, row);
    // The outline arrays only widen, so that after every member is stored they fit the
    // member with the most vertices.
    if (frame.second_dimension(fp::frame_element_polygon) < 2 * n) {
        frame.set_dimensions(fp::frame_element_polygon, frame.first_dimension(fp::frame_element_polygon), 2 * n);
        frame.set_dimensions(fp::frame_element_polygon_s, frame.first_dimension(fp::frame_element_polygon_s), n);
    }
    for (std::int32_t k = 0; k < n; ++k) {
        frame.set_length(fp::frame_element_polygon, e.get_length(mp::member_polygon, 0, 2 * k), row, 2 * k);
        frame.set_length(fp::frame_element_polygon, e.get_length(mp::member_polygon, 0, 2 * k + 1), row, 2 * k + 1);
        frame.set_integer(fp::frame_element_polygon_s, integer_of(e, mp::member_polygon_s, 0, k), row, k);
    }
    const Archi_point at = e.position();
    frame.set_length(fp::frame_element_position, at.x(), row, 0);
    frame.set_length(fp::frame_element_position, at.y(), row, 1);
    frame.set_length(fp::frame_element_position, e.get_length(mp::member_z_position), row, 2);
    frame.Archi_parameter_memo::set_angle(fp::frame_element_direction, e.angle(), row);
    frame.set_integer(fp::frame_element_skin, skin_of_layer(e.layer(), frame), row);
}

void framing_member_object::attach_label(Archi_label& label) { label.attach_to(*element_); }

void framing_member_object::rename(std::string name) {
    parameters_lease lease(*element_);
    element_->set_name(name);
    element_->store(nullptr, nullptr);
}

void framing_member_object::set_polygon(Archi_polygon outline) {
    const int n = outline.contour_size(0);
    if (n == 0) return;  // no outline to give the member
    parameters_lease lease(*element_);
    Archi_object& e = *element_;
    const double angle = e.angle();
    const Archi_point at = e.position();
    // Into the part's own coordinates: the inverse of the placement that read_polygons
    // applies, mirroring included, so that a mirrored member keeps its outline.
    outline -= Archi_point(at.x(), at.y(), 0.0);
    outline *= Archi_matrix::rotation(angle);
    if (e.is_mirrored()) outline *= mirror_x();
    const Archi_rect box = outline.bounding_box();
    const Archi_point corner(box.min(0), box.min(1), 0.0);
    const double length = box.max(0) - box.min(0);
    const double height = box.max(1) - box.min(1);
    outline -= corner;
    // The box's corner in the drawing: the part's x runs the other way when mirrored.
    Archi_point shift(e.is_mirrored() ? -corner.x() : corner.x(), corner.y(), 0.0);
    shift = shift * Archi_matrix::rotation(-angle);
    const Archi_point placed(at.x() + shift.x(), at.y() + shift.y(), at.z());

    e.set_x_ratio(length);
    e.set_length(mp::member_length, length);
    e.set_integer(mp::member_polygon_n, n);
    e.set_dimensions(mp::member_polygon, 1, 2 * n);
    e.set_dimensions(mp::member_polygon_s, 1, n);
    const std::vector<std::int32_t> codes = side_codes(outline, height);
    for (int k = 0; k < n; ++k) {
        e.set_length(mp::member_polygon, outline.vertex(k).x(), 0, 2 * k);
        e.set_length(mp::member_polygon, outline.vertex(k).y(), 0, 2 * k + 1);
        e.set_integer(mp::member_polygon_s, codes[std::size_t(k)], 0, k);
    }
    polygon_entries_ = n;

    bool stored;
    if (!e.is_placed()) {
        e.set_position(placed);
        stored = e.replace(&application().project().plan());
    } else {
        stored = e.store(nullptr, nullptr);
        if (stored && !is_origin(corner)) stored = e.move_to(placed);
    }
    if (!stored) lease.keep();
}

void framing_member_object::add_to_schedule(Archi_object& cutting_list, std::uint32_t& row, std::string label,
                                            std::int32_t count) {
    parameters_lease lease(*element_);
    Archi_object& e = *element_;
    const std::int32_t r = std::int32_t(row);
    if (row == 0) cutting_list.set_layer_index(e.layer());
    cutting_list.set_string(cl::member_label, to_unicode(label), r);
    for (const char* name : {cl::member_macro, cl::member_preset, cl::member_guid, cl::member_purpose,
                             cl::member_description, cl::member_treatment, cl::member_grade})
        cutting_list.set_string(name, e.get_string(name), r);
    cutting_list.set_integer(cl::member_num, count, r);
    cutting_list.set_integer(cl::member_members, 1, r);
    const std::int32_t n = integer_of(e, mp::member_polygon_n);
    cutting_list.set_integer(cl::member_polygon_n, n, r);
    for (std::int32_t k = 0; k < n; ++k) {
        cutting_list.set_length(cl::member_polygon, e.get_length(mp::member_polygon, 0, 2 * k), r, 2 * k);
        cutting_list.set_length(cl::member_polygon, e.get_length(mp::member_polygon, 0, 2 * k + 1), r, 2 * k + 1);
        cutting_list.set_integer(cl::member_polygon_s, integer_of(e, mp::member_polygon_s, 0, k), r, k);
    }
    cutting_list.set_length(cl::member_length, e.get_length(mp::member_length), r);
    for (std::int32_t end = 0; end < 2; ++end)
        cutting_list.set_length(cl::member_extension, e.get_length(mp::member_extension, 0, end), r, end);
    cutting_list.set_boolean(cl::member_flat, e.get_boolean(mp::member_flat), r);
    ++row;
}

// ---- the factory ----

std::unique_ptr<framing_member> create_framing_member(Archi_element* element, bool want_members,
                                                      Archi_object* frame) {
    if (!element) return nullptr;
    if (want_members) {
        const Archi_object* object = Archi_object::as_object(element);
        if (!object) return nullptr;
        return std::make_unique<framing_member_object>(*object);
    }
    const Archi_hatch* hatch = Archi_hatch::as_hatch(element);
    if (!hatch || !frame) return nullptr;
    return std::make_unique<framing_member_panel>(*hatch, *frame);
}
