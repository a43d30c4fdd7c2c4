// The drafting wrappers' entries in the element factory map, by host element type.
#include "drafting/arc.h"
#include "drafting/cut_plane.h"
#include "drafting/detail.h"
#include "drafting/dimension.h"
#include "drafting/drawings.h"
#include "drafting/hatch.h"
#include "drafting/label.h"
#include "drafting/lines.h"
#include "drafting/paths.h"
#include "drafting/text.h"
#include "elements/plan.h"

namespace Archi_frame {

// Fills one map with function pointers, keyed by host element type, so that code holding a host
// record can look up its type and have the matching wrapper built. The structural entries and the
// drafting ones share this map, and the structural ones go in first. No element is constructed
// while the map is filled; that happens when a stored function is called with a record, a drawing
// and a pick.
void fill_structural_factories(std::map<std::uint32_t, element_factory>& map);  // structural_factories.cpp

void fill_drafting_factories(std::map<std::uint32_t, element_factory>& map) {
    // This call comes first because the assignments below use operator[], which replaces an entry
    // already present. For a type that both lists name, the drafting wrapper therefore wins; with
    // the call at the end, the structural one could take its place.
    fill_structural_factories(map);
    map[element_type_drafting::dimension] = &Archi_dimension::create_from_element;
    map[element_type_drafting::radial_dimension] = &Archi_dimension_radial::create_from_element;
    map[element_type_drafting::level_dimension] = &Archi_dimension_level::create_from_element;
    map[element_type_drafting::angle_dimension] = &Archi_dimension_angle::create_from_element;
    map[element_type_drafting::text] = &Archi_text::create_from_element;
    map[element_type_drafting::label] = &Archi_label::create_from_element;
    map[element_type_drafting::hatch] = &Archi_hatch::create_from_element;
    map[element_type_drafting::line] = &Archi_line::create_from_element;
    map[element_type::arc] = &Archi_arc::create_from_element;
    map[element_type_drafting::circle] = &Archi_circle::create_from_element;
    map[element_type_drafting::hotspot] = &Archi_hotspot::create_from_element;
    map[element_type_drafting::camera] = &Archi_camera::create_from_element;
    map[element_type_drafting::group] = &Archi_group_type::create_from_element;
    map[element_type::detail] = &Archi_detail::create_from_element;
    map[element_type::cut_plane] = &Archi_cut_plane::create_from_element;
    map[element_type::elevation] = &Archi_elevation::create_from_element;
    map[element_type_section::section] = &Archi_section_element::create_from_element;
    map[element_type_paths::spline] = &Archi_spline::create_from_element;
    map[element_type_paths::polyline] = &Archi_polyline::create_from_element;
    map[element_type_drawings::placed_drawing] = &Archi_placed_drawing::create_from_element;
    map[element_type_drawings::worksheet] = &Archi_worksheet::create_from_element;
}

}  // namespace Archi_frame
