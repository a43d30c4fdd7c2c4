// Groups of like members and panels: their canonical keys, their label texts and labels,
// and their rows of the cutting list.
#include "framing/schedules/member_group.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "attributes/project_settings.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "drafting/hatch.h"
#include "drafting/label.h"
#include "elements/element.h"
#include "framing/members/framing_member.h"
#include "geometry/polygon.h"
#include "library/object.h"
#include "services/property_tree.h"

using namespace Archi_frame;

namespace {

// Settings of the label text style.
constexpr char label_font_family[] = "Elevation Label Font Family";
constexpr char label_font_size[] = "Elevation Label Font Size";
constexpr char label_font_bold[] = "Elevation Label Font Bold";
constexpr char label_font_italics[] = "Elevation Label Font Italics";
constexpr char label_font_pen[] = "Elevation Label Font Pen";
constexpr std::uint16_t bold_face = 1, italic_face = 2;
// Where a new label's leader bends and ends, from the member's reference point.
const Archi_point leader_offset(0.1, 0.1, 0.0);
// An element name keeps this many characters.
constexpr std::size_t element_name_size = 15;

using vertex = shape_key::vertex;

// The contour as vertices in thousandths, in its own order.
std::vector<vertex> vertices_of(const Archi_polygon& contour) {
    const int n = contour.contour_size(0);
    std::vector<vertex> out;
    out.reserve(std::size_t(n));
    for (int k = 0; k < n; ++k) {
        const Archi_path_point& p = contour.vertex(k);
        out.push_back({thousandths(p.x()), thousandths(p.y()), thousandths(p.angle())});
    }
    return out;
}

// The same closed contour run the other way from its first vertex: the edge that leaves a
// vertex is the one that arrived at it before, with its sweep turned.
std::vector<vertex> reversed(const std::vector<vertex>& c) {
    const std::size_t n = c.size();
    std::vector<vertex> out(n);
    for (std::size_t j = 0; j < n; ++j) {
        const vertex& p = c[(n - j) % n];
        const vertex& arriving = c[(2 * n - j - 1) % n];
        out[j] = {p[0], p[1], -arriving[2]};
    }
    return out;
}

// The rotation of the sequence that is least in lexicographic order, found in linear time
// (two candidate starts, the worse one skipped past what it has matched).
std::vector<vertex> least_rotation(const std::vector<vertex>& c) {
    const std::size_t n = c.size();
    std::size_t i = 0, j = 1, k = 0;
    while (i < n && j < n && k < n) {
        const vertex& a = c[(i + k) % n];
        const vertex& b = c[(j + k) % n];
        if (a == b) {
            ++k;
            continue;
        }
        if (a > b) i += k + 1;
        else j += k + 1;
        if (i == j) ++j;
        k = 0;
    }
    const std::size_t start = n == 0 ? 0 : std::min(i, j);
    std::vector<vertex> out;
    out.reserve(n);
    for (std::size_t m = 0; m < n; ++m) out.push_back(c[(start + m) % n]);
    return out;
}

// A contour the same whichever vertex it starts at and whichever way it runs.
std::vector<vertex> canonical_contour(const Archi_polygon& contour) {
    const std::vector<vertex> as_given = vertices_of(contour);
    return std::min(least_rotation(as_given), least_rotation(reversed(as_given)));
}

const Archi_polygon* first_comparison_polygon(const framing_member& member) {
    const Archi_poly_collection& polygons = member.comparison_polygons_ref();
    return polygons.empty() ? nullptr : polygons[0];
}

std::string element_name(framing_member& member) {
    if (Archi_object* object = member.object()) return object->name();
    if (Archi_hatch* fill = member.fill()) return fill->name();
    return std::string();
}

}  // namespace

std::int64_t thousandths(double value) { return std::int64_t(std::floor(value * 1000.0 + 0.5)); }

shape_key shape_key::of_polygon(const Archi_polygon& polygon) {
    shape_key key;
    key.vertex_count = polygon.vertex_count(true);
    key.outline = canonical_contour(polygon);
    for (int h = 1; h <= polygon.hole_count(); ++h) key.holes.push_back(canonical_contour(polygon.hole(h)));
    std::sort(key.holes.begin(), key.holes.end());
    return key;
}

shape_key shape_key::of_member(const framing_member& member) {
    if (const Archi_polygon* compared = first_comparison_polygon(member)) return of_polygon(*compared);
    // Without a comparison polygon the outline, which lies where the piece stands, is
    // compared from its box's corner: like pieces at other places still match.
    const Archi_polygon& outline = member.outline_ref();
    if (outline.contour_size(0) == 0) return of_polygon(outline);
    const Archi_rect box = outline.bounding_box();
    return of_polygon(outline - Archi_point(box.min(0), box.min(1), 0.0));
}

group_key group_key::of_member(const framing_member& member) {
    return {member.purpose(), member.macro(), member.preset(), member.guid(), thousandths(member.length()),
            shape_key::of_member(member)};
}

member_group::member_group(framing_member& first)
    : members_{&first}, purpose_(first.purpose()), label_(first.label()) {}

void member_group::label_members(std::int32_t number, std::int32_t label_part, Archi_drawing& drawing) {
    label_text_ = label_ + integer_text(number);
    if (label_part < 1) return;
    const std::string name = label_text_.substr(0, element_name_size);
    for (framing_member* member : members_) {
        API_Guid labelled{};
        if (!member->linked_guid(labelled).IsNull()) {
            // Labelled before: the label stays, the name follows the group's number.
            if (element_name(*member) != name) member->rename(name);
            continue;
        }
        std::unique_ptr<Archi_label> label(Archi_label::create_default(api::rec::drafting::label::Symbol, label_part));
        if (!label) return;  // the host gives no label defaults: nothing to place
        set_elevation_label_style(*label);
        label->set_layer_index(member->layer());
        member->attach_label(*label);
        member->rename(name);
        label->set_angle(0.0);
        label->replace(&drawing);
        label->set_leader(member->position(), leader_offset, leader_offset);
        label->store();
    }
}

std::int32_t member_group::row_count(std::int32_t& max_vertices) const { return first().contour_count(max_vertices); }

void member_group::add_to_schedule(Archi_object& cutting_list, std::uint32_t& row) const {
    first().add_to_schedule(cutting_list, row, label_text_, std::int32_t(members_.size()));
}

void set_elevation_label_style(Archi_label& label) {
    Archi_settings_handle settings = application().project().settings();
    if (!settings.valid()) return;
    std::string family;
    if (const Archi_property* p = settings->find(label_font_family); p && p->get_text(family))
        label.set_font_by_name(trim_string(family));
    double size = 0.0;
    if (const Archi_property* p = settings->find(label_font_size); p && p->get_real(size)) label.set_text_size(size);
    std::uint16_t face = 0;
    std::int32_t on = 0;
    if (const Archi_property* p = settings->find(label_font_bold); p && p->get_integer(on) && on >= 1) face |= bold_face;
    if (const Archi_property* p = settings->find(label_font_italics); p && p->get_integer(on) && on >= 1)
        face |= italic_face;
    label.set_face(face);
    std::int32_t pen = 0;
    if (const Archi_property* p = settings->find(label_font_pen); p && p->get_integer(pen))
        label.set_pen(std::int16_t(pen));
    label.set_text_switch(1);
    label.set_record_switch(1);
}
