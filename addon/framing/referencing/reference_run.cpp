// The referencing run: collecting the story's frames and framed walls, the truck drop-off
// point, the order, the identifiers with their markers, and the junction texts.
#include "framing/referencing/reference_run.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "attributes/layers.h"
#include "attributes/project_settings.h"
#include "services/property_tree.h"
#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/exceptions.h"
#include "core/localised_strings.h"
#include "core/notify.h"
#include "core/project.h"
#include "core/undo_progress.h"
#include "services/user_input.h"
#include "drafting/detail.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/frame_arc.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/task_strings.h"
#include "framing/placement/wall_frame_record.h"
#include "framing/referencing/frame_marker.h"
#include "framing/referencing/panel_numbering.h"
#include "framing/referencing/referencing_order.h"
#include "geometry/polygon.h"
#include "library/object.h"

using namespace Archi_frame;
namespace pf = part_names::frame;

namespace KVRFraming {

namespace {

namespace text {
constexpr std::int16_t truck_prompt = 16;
constexpr std::int16_t several_trucks = 25;
constexpr std::int16_t reference_panel = 26;
}  // namespace text

constexpr char circular_key[] = "Reference Circular";
constexpr char from_truck_key[] = "Reference From Truck";
constexpr char farthest_first_text[] = "Farthest To Nearest";
constexpr char story_prefix_key[] = "Story Reference Prefix\\";
constexpr char frame_layer_key[] = "Frame Layer";
constexpr char default_frame_layer[] = "ArchiCAD Layer";

using object_list = std::vector<std::unique_ptr<Archi_object>>;

Archi_plan& plan() { return application().project().plan(); }

// The elements of one type the plan's cursor visits with the filter flags.
void collect_elements(std::uint32_t flags, std::uint32_t type, Archi_select& out) {
    // When the filter is refused nothing is collected, so callers see an empty selection, the same
    // as a plan without such elements.
    if (plan().set_filter(flags, type, nullptr, 0)) plan().collect(&out);
}

// Copies of the objects on every layer and story whose part has the name (in any case).
object_list objects_of_part(const std::string& part_name) {
    object_list out;
    Archi_select found(&plan(), 20);
    collect_elements(0, element_type::object, found);
    const std::string wanted = make_lower(part_name);
    for (std::int32_t i = 0; i < found.count(); ++i) {
        const Archi_object* object = Archi_object::as_object(found.pick_at(i)->element());
        if (object && make_lower(object->part_name()) == wanted) out.push_back(object->copy());
    }
    return out;
}

// The frame layer of the settings; else the layer "ArchiCAD Layer", made when missing.
std::unique_ptr<Archi_layer> frame_layer() {
    Archi_settings_handle settings = application().project().settings();
    const Archi_property* setting = settings.valid() ? settings->find(frame_layer_key) : nullptr;
    double index = 0;
    // The bound is checked before rounding, so the cast to 16 bits cannot overflow. A NaN fails
    // the comparison too and leads to the default layer.
    if (setting && setting->get_real(index) && std::fabs(index) <= 0x7FFF) {
        std::unique_ptr<Archi_attribute> attribute(application().project().spec_cache().create_attribute(
            std::int16_t(std::lround(index)), attribute_type::layer));
        if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get())) {
            // Ownership passes from the attribute pointer to the layer pointer; without the
            // release both would delete the same object. An attribute that is no layer stays with
            // the first pointer, is freed there, and the default layer is used.
            attribute.release();
            return std::unique_ptr<Archi_layer>(layer);
        }
    }
    return Archi_object::find_or_create_layer(default_frame_layer);
}

// Everything placed on the frame layer must be seen and changed: it is shown and unlocked.
void show_frame_layer(Archi_layer* layer) {
    if (!layer || layer->flags() == 0) return;
    layer->set_flags(0);
    layer->write(application().project().spec_cache());
}

// The signed radius of a frame: its "wall_radius" with the turn of its wall.
double frame_radius(Archi_object& frame) {
    // A straight frame returns before its wall is looked up. A curved one whose wall is not found
    // counts as not turning clockwise.
    const double radius = frame.get_length(pf::wall_radius);
    if (std::fabs(radius) < straight_frame_radius) return 0.0;
    std::unique_ptr<Archi_wall> wall = place_frames::wall_of_frame(frame);
    const bool clockwise = wall && wall_frame_record(std::move(wall)).turns_clockwise();
    return frame_arc::signed_radius(radius, clockwise);
}

frame_ends ends_of(const Archi_object& frame) { return {frame.position(), frame.end_point()}; }

// What one run works on. The frames are owned once; the lists and the lookup by wall
// point into them.
class run_data {
public:
    // The settings are held by reference and must outlive this object.
    explicit run_data(const referencing_settings& settings) : settings_(settings) {}

    void run(Archi_progress& progress);

private:
    bool collect_frames();
    bool collect_framed_walls();
    bool establish_truck_point();
    std::vector<std::string> existing_identifiers();
    void sort_lists();
    void number(const std::vector<Archi_object*>& frames, panel_numbering& numbering, bool with_marker_object);
    void update_end_junctions();
    static void update_junction_rows(Archi_object& frame, const std::u16string& wall, const std::u16string& id);
    bool snap_to_framed_wall(Archi_point& point) const;
    void place_truck(const Archi_point& point);

    const referencing_settings& settings_;
    std::unique_ptr<Archi_layer> layer_;
    object_list frames_;  // every frame of the story, in the order found
    // Only the frames without a marker, the ones to be numbered. The pointers stay valid while
    // frames_ grows, because each frame is a heap object of its own and only its owning pointer
    // moves.
    std::vector<Archi_object*> exterior_, interior_;
    // The frames by their wall's GUID text, the first found of each wall.
    std::map<std::u16string, Archi_object*> by_wall_;
    std::vector<std::unique_ptr<Archi_wall>> walls_;
    // Set by establish_truck_point; sort_lists measures its distances from here, so it must run
    // later.
    Archi_point truck_point_;
};

// The order of the steps matters. The layer is made ready first because the truck and the markers
// go on it, the lists are sorted before they are numbered, and the junction texts come last
// because they copy identifiers that the numbering writes.
void run_data::run(Archi_progress& progress) {
    layer_ = frame_layer();
    show_frame_layer(layer_.get());
    // The checks stop at the first that fails, so the user is asked for a drop-off point only when
    // there are both frames to number and framed walls.
    if (!collect_frames() || !collect_framed_walls() || !establish_truck_point()) return;
    progress.advance(1);
    // Read before the first new marker is placed, so the sequences are seeded only from details
    // that were there before the numbering.
    panel_numbering numbering(existing_identifiers());
    progress.advance(1);
    sort_lists();
    progress.advance(3);
    // The marker part is looked for once: without it every marker is a plain detail, and
    // the user is told once.
    const bool with_marker_object = place_frames::check_library_part(part_names::marker::part);
    progress.advance(1);
    // Both lists share one numbering, exterior first: if three exterior frames take 1 to 3 under a
    // new prefix, interior frames with the same prefix go on from 4.
    number(exterior_, numbering, with_marker_object);
    progress.advance(1);
    number(interior_, numbering, with_marker_object);
    progress.advance(1);
    update_end_junctions();
}

// Frames that already have a marker are still kept in frames_ and by_wall_, because their
// identifiers are needed at the junctions, but they join neither list and keep their number. The
// result is false when no frame is left to number, even if the story has frames.
bool run_data::collect_frames() {
    Archi_select found(&plan(), 20);
    collect_elements(api::element_filter::OnVisibleLayer, element_type::object, found);
    for (std::int32_t i = 0; i < found.count(); ++i) {
        const Archi_object* object = Archi_object::as_object(found.pick_at(i)->element());
        // The filter looks at layer visibility only, so the story is compared here.
        if (!object || !wall_frame_record::is_frame(*object) || object->floor_index() != settings_.story) continue;
        frames_.push_back(object->copy());
        Archi_object* frame = frames_.back().get();
        if (!place_frames::marker_of_frame(*frame))
            (frame->get_boolean(pf::wf_exterior) ? exterior_ : interior_).push_back(frame);
        by_wall_.try_emplace(frame->get_string(pf::wall_guid), frame);
    }
    return !exterior_.empty() || !interior_.empty();
}

// Keeps copies of the story's framed walls on visible layers, which snap_to_framed_wall searches
// later. Without one the run ends.
bool run_data::collect_framed_walls() {
    Archi_select found(&plan(), 20);
    collect_elements(api::element_filter::OnVisibleLayer, element_type::wall, found);
    for (std::int32_t i = 0; i < found.count(); ++i) {
        const auto* wall = dynamic_cast<const Archi_wall*>(found.pick_at(i)->element());
        if (wall && wall->floor_index() == settings_.story && place_frames::wall_is_framed(*wall))
            walls_.push_back(std::make_unique<Archi_wall>(*wall));
    }
    return !walls_.empty();
}

// One truck gives its own position, several end the run with a warning, and none makes the user
// pick a point.
bool run_data::establish_truck_point() {
    // Every layer is searched: a truck on a hidden layer is still the project's one truck.
    object_list trucks = objects_of_part(part_names::truck::part);
    if (trucks.size() == 1) {
        truck_point_ = trucks.front()->position();
        return true;
    }
    if (trucks.size() > 1) {
        Archi_warning(load_resource_string(task_strings, text::reference_panel))
            .show(load_resource_string(task_strings, text::several_trucks));
        return false;
    }
    // A cancelled input arrives as an exception and becomes a plain false, which ends the run
    // before anything is numbered.
    try {
        truck_point_ = get_point_input(load_resource_string(task_strings, text::truck_prompt));
    } catch (const User_abort_err&) {
        return false;
    }
    // A point inside a framed wall stands for that wall and places no truck. Any other point gets
    // a truck object, which a later run then finds instead of asking again.
    if (!snap_to_framed_wall(truck_point_)) place_truck(truck_point_);
    return true;
}

// The first wall whose outline holds the point wins, and the point moves to the middle between its
// ends: a pick inside a wall from (0, 0) to (6, 0) becomes (3, 0). The point is left unchanged
// when no wall holds it.
bool run_data::snap_to_framed_wall(Archi_point& point) const {
    for (const std::unique_ptr<Archi_wall>& wall : walls_) {
        std::unique_ptr<Archi_polygon> outline(wall->plan_polygon());
        if (outline && outline->contains_point(point)) {
            point = (wall->start_point() + wall->end_point()) / 2.0;
            return true;
        }
    }
    return false;
}

// Failing to make the truck does not stop the run: the picked point is already in truck_point_ and
// the order is taken from it.
void run_data::place_truck(const Archi_point& point) {
    if (!place_frames::check_library_part(part_names::truck::part)) return;
    std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(part_names::truck::part);
    // A view into the part that `made` owns, null when the part is not an object.
    Archi_object* truck = Archi_object::as_object(made.get());
    if (!truck) return;
    truck->put_on_layer(layer_.get());
    truck->set_floor_index(settings_.story);
    // Only x and y come from the picked point; the height stays the one the new object has.
    truck->set_position(Archi_point(point.x(), point.y(), truck->position().z()));
    truck->replace(&plan());
}

// The filter flags are 0 and no story is compared, unlike for the frames, so identifiers on other
// stories count as taken too.
std::vector<std::string> run_data::existing_identifiers() {
    std::vector<std::string> out;
    Archi_select found(&plan(), 20);
    collect_elements(0, element_type::detail, found);
    for (std::int32_t i = 0; i < found.count(); ++i)
        if (const auto* detail = dynamic_cast<const Archi_detail*>(found.pick_at(i)->element()))
            out.push_back(narrow_string(detail->id()));
    return out;
}

void run_data::sort_lists() {
    // Positions refer to the list as it was before the call, so the new order is built aside and
    // swapped in: {2, 0, 1} turns A, B, C into C, A, B. Each position must occur once, or frames
    // would be lost or numbered twice.
    const auto reorder = [](std::vector<Archi_object*>& list, const std::vector<std::size_t>& positions) {
        std::vector<Archi_object*> ordered;
        ordered.reserve(list.size());
        for (std::size_t p : positions) ordered.push_back(list[p]);
        list.swap(ordered);
    };
    const auto ends = [](const std::vector<Archi_object*>& list) {
        std::vector<frame_ends> out;
        out.reserve(list.size());
        for (const Archi_object* f : list) out.push_back(ends_of(*f));
        return out;
    };
    // In circular mode the outline starts from the exterior frame nearest the truck.
    reorder(exterior_, sorted_positions(ends(exterior_),
                                        panel_sort(truck_point_, settings_.farthest_first && !settings_.circular)));
    // Interior frames go by distance in circular mode too; the outline is made of exterior frames
    // only.
    reorder(interior_, sorted_positions(ends(interior_), panel_sort(truck_point_, settings_.farthest_first)));
    if (!settings_.circular) return;
    // The ends are taken again after the distance sort: the circular order begins at the first
    // frame given, and its positions must refer to the list as it now stands.
    const std::vector<frame_ends> exterior = ends(exterior_);
    Archi_polygon outline;
    // An empty exterior list yields no outline and stays as it is.
    if (build_exterior_outline(exterior, outline)) reorder(exterior_, circular_positions(exterior, outline));
}

// The list's order is the order of the numbers, so it must be sorted before this call. Each frame
// draws from the sequence of its own prefix, so frames with different prefixes count separately.
void run_data::number(const std::vector<Archi_object*>& frames, panel_numbering& numbering, bool with_marker_object) {
    const marker_setting setting{settings_.story, layer_.get(), with_marker_object};
    for (Archi_object* frame : frames) {
        const std::string id =
            numbering.next_identifier(settings_.story_prefix + narrow_string(frame->get_string(pf::wf_frame_prefix)));
        place_frame_marker(*frame, frame_radius(*frame), id, setting);
        // Written to the run's own copy, where update_end_junctions reads it for the neighbouring
        // frames before it stores the copies.
        frame->set_string(pf::panel_id, wide_string(id));
        frame->set_name(id);
    }
}

// Copies identifiers across the junctions in two passes: first every text is set in the run's
// copies, then every frame is stored. It needs the identifiers of both lists to be set already.
void run_data::update_end_junctions() {
    // Every frame of the story, also one whose wall another frame claims too.
    for (const std::unique_ptr<Archi_object>& owned : frames_) {
        Archi_object& frame = *owned;
        for (std::int32_t end = 0; end < 2; ++end) {
            const std::u16string partner_wall = frame.get_string(pf::end_junc_guid, end, 0);
            if (partner_wall.empty()) continue;
            auto it = by_wall_.find(partner_wall);
            // A wall without a collected frame, for instance one on another story or a hidden
            // layer, leaves the junction's text as it was.
            if (it == by_wall_.end()) continue;
            Archi_object& partner = *it->second;
            frame.set_string(pf::end_junc_str, partner.get_string(pf::panel_id), end, 0);
            // With a 1 here the exchange goes both ways: the partner's rows that name this frame's
            // wall receive this frame's identifier.
            if (std::lround(frame.get_integer(pf::end_junc_int, end, 2)) == 1)
                update_junction_rows(partner, frame.get_string(pf::wall_guid), frame.get_string(pf::panel_id));
        }
    }
    // Stored only after the whole first pass, since a frame handled early can still have its rows
    // changed when a later one names it as partner.
    for (const std::unique_ptr<Archi_object>& frame : frames_) frame->store_and_refresh(nullptr, nullptr, false);
}

// The GUID and text tables are matched row by row. Every row naming the wall is set, not just the
// first, and a table without rows changes nothing.
void run_data::update_junction_rows(Archi_object& frame, const std::u16string& wall, const std::u16string& id) {
    const std::int32_t rows = frame.first_dimension(pf::junction_guid);
    for (std::int32_t row = 0; row < rows; ++row)
        if (frame.get_string(pf::junction_guid, row, 0) == wall) frame.set_string(pf::junction_str, id, row, 0);
}

}  // namespace

// Each setting that is missing or cannot be read keeps its default: not circular, nearest first,
// no prefix.
referencing_settings read_referencing_settings(std::int16_t story) {
    referencing_settings out;
    out.story = story;
    Archi_settings_handle settings = application().project().settings();
    if (!settings.valid()) return out;
    double circular = 0;
    if (const Archi_property* p = settings->find(circular_key); p && p->get_real(circular))
        out.circular = std::lround(circular) != 0;
    // Only the exact text turns the order round; any other text means nearest first.
    std::string from_truck;
    if (const Archi_property* p = settings->find(from_truck_key); p && p->get_text(from_truck))
        out.farthest_first = from_truck == farthest_first_text;
    // Each story has its own entry, named by its index: story 2 reads "Story Reference Prefix\2".
    if (const Archi_property* p = settings->find(story_prefix_key + std::to_string(story)))
        p->get_text(out.story_prefix);
    return out;
}

// The collected copies live for this one run and are freed when it returns.
void reference_frames_run(const referencing_settings& settings, Archi_progress& progress) {
    run_data data(settings);
    data.run(progress);
}

}  // namespace KVRFraming
