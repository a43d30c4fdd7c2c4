// "Dimension Members": the run over a frame elevation's skins, the removal of the chains an
// earlier run made, the chain placement state, and the frame lookup that every member
// command shares (the first frame object of the current database, by its library part's
// parent subtype).
#include "framing/members/dimension_frame.h"

#include <algorithm>
#include <memory>

#include "api/drafting_records.h"
#include "attributes/attribute.h"
#include "attributes/layers.h"
#include "attributes/project_settings.h"
#include "attributes/specification.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/shared_project.h"
#include "core/string_utils.h"
#include "core/undo_progress.h"
#include "drafting/attribute_lookup.h"
#include "drafting/dimension.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "framing/members/dimension_settings.h"
#include "framing/members/framing_member.h"
#include "framing/part_names.h"
#include "framing/placement/task_strings.h"
#include "framing/placement/wall_frame_record.h"
#include "library/object.h"
#include "services/property_tree.h"

using namespace Archi_frame;
namespace pf = part_names::frame;

namespace {

namespace text {
constexpr std::int16_t dimension_frame = 36;
constexpr std::int16_t dimensioning_frame = 37;
}  // namespace text

namespace skin_kind {
constexpr std::int32_t framing = 1;
constexpr std::int32_t battens = 2;
constexpr std::int32_t panels = 3;
}  // namespace skin_kind

// Filter flags of a walk over every element of the database, hidden and locked ones too.
constexpr std::uint32_t every_element = 0;
constexpr char spacing_key[] = "Dimension Spacing";
// The spacing when the settings give none, in model units, and the paper millimetres
// a setting is given in.
constexpr double fallback_spacing = 0.5;
constexpr double millimetres_per_unit = 1000.0;
// The longest layer name the host compares.
constexpr std::size_t longest_layer_name = 255;
constexpr std::int16_t first_layer = 1;

Archi_plan& plan() { return application().project().plan(); }

bool is_linked_with(const API_Guid& element, const API_Guid& other) {
    std::vector<API_Guid> links;
    return linked_elements(element, links) && std::find(links.begin(), links.end(), other) != links.end();
}

}  // namespace

dimension_frame::dimension_frame() = default;

dimension_frame::~dimension_frame() = default;

bool dimension_frame::menu_command(Archi_event& event) {
    if (!is_addon_menu(event) || event.menu_item_index() != menu_item::dimension_members) return false;
    // Outside a frame's elevation there is nothing to dimension, and no step is left behind.
    forget_frame();
    if (!find_elevation_frame()) return true;
    undo_step_guard undo(name());
    dimension_selected_frame(elevation_options{});
    return true;
}

Archi_object* dimension_frame::find_selected_wall_frame() {
    if (frame_) return frame_.get();
    if (!plan().set_filter(0, element_type::object, nullptr, 0)) return nullptr;
    do {
        std::unique_ptr<Archi_element> element(plan().current_element());
        const Archi_object* object = Archi_object::as_object(element.get());
        if (object && wall_frame_record::is_frame(*object)) {
            frame_.reset(Archi_object::as_object(element.release()));
            return frame_.get();
        }
    } while (plan().next());
    return nullptr;
}

void dimension_frame::forget_frame() { frame_.reset(); }

Archi_object* dimension_frame::find_elevation_frame() {
    if (!is_database_type(api::rec::drafting::detail::DrawingDatabase)) return nullptr;
    return find_selected_wall_frame();
}

void dimension_frame::dimension_selected_frame(const elevation_options& options) {
    forget_frame();
    if (!find_elevation_frame()) return;
    // The run shows, unlocks or switches layers to work on; the user gets them back.
    Archi_layer_saver layers(true);
    delete_dimensions();
    dimension_frame_skins(options);
}

void dimension_frame::delete_dimensions() {
    forget_frame();
    const Archi_object* frame = find_elevation_frame();
    if (!frame) return;
    const API_Guid copy = frame->guid();
    std::vector<host_header> own;
    if (plan().set_filter(every_element, element_type_drafting::dimension, nullptr, 0)) {
        do {
            std::unique_ptr<Archi_element> element(plan().current_element());
            if (element && is_linked_with(element->guid(), copy)) own.push_back(element->header());
        } while (plan().next());
    }
    if (!own.empty()) plan().delete_headers(own);
}

void dimension_frame::reset_chain_offsets() {
    left_count_ = right_count_ = top_count_ = bottom_count_ = 1;
    spacing_ = fallback_spacing;
    Archi_settings_handle settings = application().project().settings();
    const Archi_property* setting = settings.valid() ? settings->find(spacing_key) : nullptr;
    if (!setting) return;
    double value = 0;
    if (setting->get_real(value)) spacing_ = value;
    // The setting is millimetres on paper; the host gives 0 for a window it has no scale of.
    spacing_ *= plan().drawing_scale() / millimetres_per_unit;
}

double dimension_frame::next_offset(std::int32_t& count) { return spacing_ * double(count++); }

std::int16_t dimension_frame::usable_skin_layer(Archi_object& frame, std::int32_t skin) {
    if (skin >= frame.first_dimension(pf::skin_layer)) return 0;
    std::string name = to_ansi(frame.get_string(pf::skin_layer, skin));
    if (name.size() > longest_layer_name) name.resize(longest_layer_name);
    const std::int16_t index = to_lower(name) == to_lower(framing_member::layer_one_name)
                                   ? first_layer
                                   : attribute_index_by_name(attribute_type::layer, name);
    if (index == 0) return 0;
    const std::unique_ptr<Archi_attribute> layer(
        application().project().specification().create_attribute(index, attribute_type::layer));
    // A hidden or locked layer (or one with any other flag) takes no chains.
    if (!layer || layer->flags() > 0) return 0;
    return index;
}

void dimension_frame::dimension_frame_skins(const elevation_options& options) {
    Archi_object* frame = find_elevation_frame();
    if (!frame) return;
    reset_chain_offsets();
    const std::int32_t skins = frame->first_dimension(pf::skin_type);
    Archi_progress progress;
    progress.open(load_resource_string(task_strings, text::dimension_frame), 1);
    progress.next_phase(load_resource_string(task_strings, text::dimensioning_frame), std::uint32_t(std::max(skins, 0)));

    std::unique_ptr<Archi_layer_saver> shown;
    if (options.layer_mode == 2) set_layer_combination(options.layer_combination);
    else shown = show_and_unlock_all_layers();

    for (std::int32_t i = 0; i < skins; ++i) {
        if (options.layer_mode == 1) reset_chain_offsets();
        const std::int16_t layer = usable_skin_layer(*frame, i);
        if (layer == 0) continue;
        chain_layer_ = layer;
        switch (std::int32_t(frame->get_integer(pf::skin_type, i))) {
        case skin_kind::framing:
            if (options.plate_dimensions) dimension_plates(options.stud_position);
            if (options.nog_dimensions) dimension_nogs();
            if (options.overall_dimensions) dimension_overall();
            break;
        case skin_kind::battens:
            if (options.batten_dimensions) dimension_battens();
            break;
        case skin_kind::panels:
            if (options.panel_dimensions) dimension_panels();
            break;
        default: break;
        }
        progress.advance(1);
    }
}

void dimension_frame::add_member_dimension(const Archi_point& reference, std::int32_t kind, std::int32_t style,
                                           const std::vector<Archi_dimension_point>& points) {
    // A chain along its points needs two of them for its direction.
    if (kind == along_points && points.size() < 2) return;
    Archi_dimension dimension;
    if (!dimension.make_default(&plan())) return;
    apply_dimension_settings(dimension, style);
    dimension.set_kind(kind);
    dimension.set_style(style);
    dimension.set_reference_coordinate(reference);
    dimension.set_layer_index(chain_layer_);
    if (kind == along_points) {
        const Archi_point a = points[0].coordinate_value(), b = points[1].coordinate_value();
        dimension.set_direction(Archi_point(b.x() - a.x(), b.y() - a.y(), 0.0));
    } else {
        dimension.set_direction(kind == horizontal ? Archi_point(1, 0, 0) : Archi_point(0, 1, 0));
    }
    dimension.add_points(points);
    // A chain the host refuses is simply not there; one it takes is marked as the add-on's.
    if (!dimension.replace(&plan()) || !frame_) return;
    link_elements(dimension.guid(), frame_->guid());
}
