// The chain builders of "Dimension Members": plate chains with the stud set-out, the four
// overall chains around the plates, and the nog, batten and panel chains, each placed on
// its side of the frame at that side's next offset.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "core/application.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "drafting/hatch.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "framing/members/dimension_frame.h"
#include "framing/members/framing_member.h"
#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
#include "framing/part_names.h"
#include "geometry/polygon.h"
#include "library/object.h"

using namespace Archi_frame;
namespace pm = part_names::member;

namespace {

// Filter flags of a walk over every element of the database, hidden and locked ones too.
constexpr std::uint32_t every_element = 0;
// A chain point is the nearest of a member's first hotspots.
constexpr std::int32_t hotspots_tried = 10;
// Edges shorter than this along the measured axis stay out of an overall chain.
constexpr double least_edge = 0.001;
// Below three points a plate chain holds only the plate's two ends.
constexpr std::size_t least_plate_chain = 3;
// The panel chains need more points than this.
constexpr std::size_t fewest_panel_points = 2;

constexpr char plate_word[] = "plate";
constexpr char stud_word[] = "stud";
constexpr char nog_word[] = "nog";
constexpr char batten_word[] = "batten";
constexpr char bottom_word[] = "bottom";

Archi_plan& plan() { return application().project().plan(); }

// The framing members whose name holds the word, on the layer (any layer for 0).
std::unique_ptr<member_list> members_named(const char* word, std::int16_t layer, Archi_object* frame) {
    auto filter = std::make_unique<member_filter>(true);
    filter->add_criterion(member_criterion(pm::member_name, "contains", word));
    filter->set_layer(layer);
    return std::make_unique<member_list>(every_element, std::move(filter), frame);
}

bool is_bottom_plate(framing_member& plate) {
    Archi_object* o = plate.object();
    return o && to_lower(to_ansi(o->get_string(pm::member_name))).find(bottom_word) != std::string::npos;
}

// The chain point of the member's object nearest to the target, when it has a hotspot.
void add_nearest(framing_member& member, const Archi_point& target, std::vector<Archi_dimension_point>& chain) {
    const Archi_object* o = member.object();
    Archi_dimension_point point;
    if (o && o->nearest_hotspot(target, point, hotspots_tried)) chain.push_back(point);
}

// The union of the members' outline boxes; none for an empty list.
std::optional<Archi_rect> outline_box(const member_list& members) {
    std::optional<Archi_rect> box;
    for (std::int32_t i = 0; i < members.size(); ++i) {
        const Archi_rect b = members.at(i)->outline_ref().bounding_box();
        if (box) box->unite(b);
        else box = b;
    }
    return box;
}

// A chain point at every outline vertex of every member, in list and polygon order.
void add_every_vertex(const member_list& members, std::vector<Archi_dimension_point>& chain) {
    for (std::int32_t i = 0; i < members.size(); ++i) {
        framing_member& m = *members.at(i);
        const Archi_polygon& outline = m.outline_ref();
        for (int v = 0; v < outline.contour_size(0); ++v) add_nearest(m, outline.vertex(v), chain);
    }
}

Archi_point moved(const Archi_point& p, double dx, double dy) { return Archi_point(p.x() + dx, p.y() + dy, 0.0); }

// The plate runs reversed when exactly one of cos a and -sin a is negative.
bool runs_reversed(double angle) { return (std::cos(angle) < 0) != (-std::sin(angle) < 0); }

// Which points an overall chain takes from each edge of which plates.
struct overall_rule {
    bool top_plates;
    bool bottom_plates;
    bool measures_y;    // the edge's extent along y decides, else along x
    bool positive;      // the edge's start minus end is at least the threshold, else at most minus it
    bool start_of_top;  // a top plate's edge gives its start (else its end)
    bool start_of_bottom;
};

std::vector<Archi_dimension_point> overall_points(const member_list& plates, const overall_rule& rule) {
    std::vector<Archi_dimension_point> chain;
    for (std::int32_t i = 0; i < plates.size(); ++i) {
        framing_member& plate = *plates.at(i);
        const bool bottom = is_bottom_plate(plate);
        if (bottom ? !rule.bottom_plates : !rule.top_plates) continue;
        const Archi_polygon& outline = plate.outline_ref();
        const int n = outline.contour_size(0);
        for (int j = 0; j < n; ++j) {
            const Archi_point start = outline.vertex(j), end = outline.vertex((j + 1) % n);
            const double d = rule.measures_y ? start.y() - end.y() : start.x() - end.x();
            if (rule.positive ? d < least_edge : d > -least_edge) continue;
            const bool take_start = bottom ? rule.start_of_bottom : rule.start_of_top;
            if (rule.measures_y) {
                add_nearest(plate, take_start ? start : end, chain);
            } else {
                add_nearest(plate, start, chain);
                add_nearest(plate, end, chain);
            }
        }
    }
    return chain;
}

}  // namespace

void dimension_frame::dimension_plates(std::int32_t stud_position) {
    Archi_object* frame = find_selected_wall_frame();
    const std::unique_ptr<member_list> plates = members_named(plate_word, chain_layer(), frame);
    if (plates->size() == 0) return;
    const std::unique_ptr<member_list> studs = members_named(stud_word, 0, frame);
    if (studs->size() == 0) return;
    for (std::int32_t i = 0; i < plates->size(); ++i) dimension_plate_studs(*plates->at(i), *studs, stud_position);
    ++top_count_;
    ++bottom_count_;
}

void dimension_frame::dimension_plate_studs(framing_member& plate, const member_list& studs, std::int32_t stud_position) {
    Archi_object* plate_object = plate.object();
    if (!plate_object) return;
    const bool reversed = runs_reversed(plate_object->angle());
    const Archi_polygon& plate_outline = plate.outline_ref();
    std::vector<Archi_dimension_point> chain;
    for (std::int32_t s = 0; s < studs.size(); ++s) {
        framing_member& stud = *studs.at(s);
        const Archi_polygon& outline = stud.outline_ref();
        std::optional<Archi_point> a, b;  // the kept vertices of least and greatest x
        for (int v = 0; v < outline.contour_size(0); ++v) {
            const Archi_point p = outline.vertex(v);
            if (!plate_outline.contains_point(p)) continue;
            if (!a || p.x() < a->x()) a = p;
            if (!b || p.x() > b->x()) b = p;
        }
        if (!a) continue;
        const Archi_point target = stud_position == centre_of_studs
                                       ? Archi_point((a->x() + b->x()) / 2, (a->y() + b->y()) / 2, 0.0)
                                       : (reversed ? *b : *a);
        add_nearest(stud, target, chain);
    }
    add_nearest(plate, plate_object->position(), chain);
    add_nearest(plate, plate_object->end_point(), chain);
    if (chain.size() < least_plate_chain) return;
    const Archi_point base = plate_object->position();
    const Archi_point reference = is_bottom_plate(plate) ? moved(base, 0, -spacing() * bottom_count_)
                                                         : moved(base, 0, spacing() * top_count_);
    add_member_dimension(reference, along_points, plate_chain, chain);
}

void dimension_frame::dimension_overall() {
    const std::unique_ptr<member_list> plates = members_named(plate_word, chain_layer(), find_selected_wall_frame());
    const std::optional<Archi_rect> box = outline_box(*plates);
    if (!box) return;
    overall_top(*plates, *box);
    overall_bottom(*plates, *box);
    overall_left(*plates, *box);
    overall_right(*plates, *box);
}

void dimension_frame::overall_top(const member_list& plates, Archi_rect box) {
    const auto chain = overall_points(plates, {true, false, false, true, true, true});
    add_member_dimension(moved(box.top_left(), 0, next_offset(top_count_)), horizontal, plain_chain, chain);
}

void dimension_frame::overall_bottom(const member_list& plates, Archi_rect box) {
    const auto chain = overall_points(plates, {false, true, false, false, true, true});
    add_member_dimension(moved(box.bottom_left(), 0, -next_offset(bottom_count_)), horizontal, plain_chain, chain);
}

void dimension_frame::overall_left(const member_list& plates, Archi_rect box) {
    const auto chain = overall_points(plates, {true, true, true, false, false, true});
    add_member_dimension(moved(box.top_left(), -next_offset(left_count_), 0), vertical, plain_chain, chain);
}

void dimension_frame::overall_right(const member_list& plates, Archi_rect box) {
    const auto chain = overall_points(plates, {true, true, true, true, true, false});
    add_member_dimension(moved(box.bottom_right(), next_offset(right_count_), 0), vertical, plain_chain, chain);
}

void dimension_frame::dimension_nogs() {
    Archi_object* frame = find_selected_wall_frame();
    const std::unique_ptr<member_list> plates = members_named(plate_word, chain_layer(), frame);
    if (plates->size() == 0) return;
    const std::unique_ptr<member_list> nogs = members_named(nog_word, chain_layer(), frame);
    if (nogs->size() == 0) return;
    const Archi_rect box = *outline_box(*plates);
    std::vector<Archi_dimension_point> chain;
    add_every_vertex(*plates, chain);
    add_every_vertex(*nogs, chain);
    add_member_dimension(moved(box.bottom_right(), next_offset(right_count_), 0), vertical, plain_chain, chain);
    add_member_dimension(moved(box.bottom_left(), 0, -next_offset(bottom_count_)), horizontal, plain_chain, chain);
}

void dimension_frame::dimension_battens() {
    const std::unique_ptr<member_list> battens = members_named(batten_word, chain_layer(), find_selected_wall_frame());
    const std::optional<Archi_rect> box = outline_box(*battens);
    if (!box) return;
    std::vector<Archi_dimension_point> chain;
    add_every_vertex(*battens, chain);
    add_member_dimension(moved(box->bottom_right(), next_offset(right_count_), 0), vertical, plain_chain, chain);
    add_member_dimension(moved(box->top_left(), 0, next_offset(top_count_)), horizontal, plain_chain, chain);
}

void dimension_frame::dimension_panels() {
    auto filter = std::make_unique<member_filter>(false);
    filter->set_layer(chain_layer());
    Archi_select fills(&plan(), 20);
    if (plan().set_filter(every_element, element_type_drafting::hatch, filter.release(), 0)) plan().collect(&fills);
    std::optional<Archi_rect> box;
    std::vector<Archi_dimension_point> chain;
    for (std::int32_t i = 0; i < fills.count(); ++i) {
        const Archi_hatch* fill = Archi_hatch::as_hatch(fills.pick_at(i)->element());
        if (!fill) continue;
        std::unique_ptr<Archi_hatch> held(fill->copy());
        const Archi_polygon* outline = held->Archi_polygon_memo::polygon();
        if (!outline) continue;
        const Archi_rect b = outline->bounding_box();
        if (box) box->unite(b);
        else box = b;
        const int vertices = outline->contour_size(-1);
        for (int n = 1; n <= vertices; ++n) {
            Archi_dimension_point point;
            if (held->vertex_point(n, point)) chain.push_back(point);
        }
    }
    if (chain.size() <= fewest_panel_points) return;
    add_member_dimension(moved(box->top_left(), 0, next_offset(top_count_)), horizontal, plain_chain, chain);
    add_member_dimension(moved(box->bottom_right(), next_offset(right_count_), 0), vertical, plain_chain, chain);
}
