// The add-on's menu as the host reports a chosen command: the string list's id and the
// item's position, counted from 1 at "Wall Framing Settings", separators included.
#pragma once
#include <cstdint>

#include "core/event.h"
#include "core/resources.h"

namespace Archi_frame {

constexpr std::uint16_t menu_list_id = 32401;

namespace menu_item {
constexpr std::int16_t wall_framing_settings = 1;
constexpr std::int16_t place_frames = 2;
constexpr std::int16_t update_frames = 3;
constexpr std::int16_t reference_frames = 4;
constexpr std::int16_t elevate_frames = 5;
constexpr std::int16_t flip_junction = 7;
constexpr std::int16_t corner_to_mitre = 8;
constexpr std::int16_t flip_frame_orientation = 9;
constexpr std::int16_t save_custom_frame = 11;
constexpr std::int16_t dimension_members = 12;
constexpr std::int16_t label_and_schedule = 13;
constexpr std::int16_t cut_selected_members = 14;
constexpr std::int16_t cut_overlapping_members = 15;
constexpr std::int16_t trim_members_to_outline = 16;
constexpr std::int16_t find_and_select_members = 17;
}  // namespace menu_item

// The menu's id with the resource base added.
inline std::int16_t addon_menu_id() { return static_cast<std::int16_t>(resource_base() + menu_list_id); }

// Whether a menu record is a command of the add-on's own menu.
inline bool is_addon_menu(const Archi_event& event) { return event.menu_resource_id() == addon_menu_id(); }

}  // namespace Archi_frame
