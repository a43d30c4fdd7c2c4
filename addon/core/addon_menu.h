// The add-on's menu as the host reports a chosen command: the string list's id and the
// item's position, counted from 1 at "Wall Framing Settings", separators included.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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
constexpr std::int16_t after_elevate_frames = 6;  // the separators
constexpr std::int16_t after_flip_frame_orientation = 10;
constexpr std::int16_t last_separator = 18;
}  // namespace menu_item

// The string list's first two texts: the top menu and the submenu that holds the items.
constexpr std::string_view menu_top = "Tarnwick";
constexpr std::string_view menu_submenu = "Stavework";

// One item of the menu as addon/resources/addon.grc lists it: its number, the shown title
// ("-" for a separator) and what follows the title in the list, the host's menu-item codes
// and the resource id of the item's icon, each after a '^'.
struct menu_entry {
    std::int16_t item;
    std::string_view title;
    std::string_view codes;
};

// The menu's items in order. The tests check the menu the add-on registers from its
// resources against this table, so the resources and the item numbers cannot drift apart.
inline constexpr std::array menu_entries{
    menu_entry{menu_item::wall_framing_settings, "Wall Framing Settings", "^ED^32500"},
    menu_entry{menu_item::place_frames, "Place Frames", "^32515"},
    menu_entry{menu_item::update_frames, "Update Frames", "^32526"},
    menu_entry{menu_item::reference_frames, "Reference Frames", "^32525"},
    menu_entry{menu_item::elevate_frames, "Elevate Frames", "^32516"},
    menu_entry{menu_item::after_elevate_frames, "-", ""},
    menu_entry{menu_item::flip_junction, "Flip Junction", "^S^32508"},
    menu_entry{menu_item::corner_to_mitre, "Corner to Mitre", "^S^32509"},
    menu_entry{menu_item::flip_frame_orientation, "Flip Frame Orientation", "^S^32513"},
    menu_entry{menu_item::after_flip_frame_orientation, "-", ""},
    menu_entry{menu_item::save_custom_frame, "Save Custom Frame", "^ED^D2^32527"},
    menu_entry{menu_item::dimension_members, "Dimension Members", "^ED^D2^32523"},
    menu_entry{menu_item::label_and_schedule, "Label and Schedule", "^ED^D2^32524"},
    menu_entry{menu_item::cut_selected_members, "Cut Selected Members", "^ED^D2^32529"},
    menu_entry{menu_item::cut_overlapping_members, "Cut Overlapping Members", "^ED^D2^32530"},
    menu_entry{menu_item::trim_members_to_outline, "Trim Members to Outline", "^ED^D2^32531"},
    menu_entry{menu_item::find_and_select_members, "Find and Select Members...", "^ED^D2^32532"},
    menu_entry{menu_item::last_separator, "-", ""},
};

// The host counts the items from 1 in the order listed, so each entry's number is its place.
constexpr bool menu_entries_in_place() {
    for (std::size_t i = 0; i < menu_entries.size(); ++i)
        if (menu_entries[i].item != static_cast<std::int16_t>(i + 1)) return false;
    return true;
}
static_assert(menu_entries_in_place(), "each menu entry's item number is its place in the list");

// Whether a menu entry is a separator rather than a command.
constexpr bool is_separator(const menu_entry& entry) { return entry.title == "-"; }

// The menu's id with the resource base added.
inline std::int16_t addon_menu_id() { return static_cast<std::int16_t>(resource_base() + menu_list_id); }

// Whether a menu record is a command of the add-on's own menu.
inline bool is_addon_menu(const Archi_event& event) { return event.menu_resource_id() == addon_menu_id(); }

}  // namespace Archi_frame
