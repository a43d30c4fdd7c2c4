// Shared-project (teamwork) access rights by right code, and a few one-call host queries:
// the current database and window, menu items, the database call 'STVS', and folders
// inside a library.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gsroot/Guid.hpp"

namespace IO { class Location; }

namespace Archi_frame {

// Right codes run from 1001 to 1062.
constexpr std::uint32_t first_right_code = 1001;
constexpr std::uint32_t last_right_code = 1062;

// The host GUID of the kind of object a right code guards; the null GUID for codes
// without a kind and for codes outside the table.
API_Guid access_right_guid(std::uint32_t code);

bool is_shared_project();
bool is_teamwork_online();
bool is_shared_project_mode_off();

// Whether the user may use the right. Outside a shared project every code is granted; in
// a shared project that is offline none is; online only the codes of the table with a
// kind are tested with the host, and every other code is refused.
bool has_access_right(std::uint32_t code);

// The host's reservation status of the code's kind (1 free, 2 held by the user), or -1
// when the host cannot tell or the code has no kind.
constexpr std::int32_t reservation_free = 1;
constexpr std::int32_t reservation_held = 2;
std::int32_t reservation_status(std::uint32_t code);
// True when the user holds the right afterwards.
bool reserve_access_right(std::uint32_t code);
// True when the right is free afterwards.
bool release_access_right(std::uint32_t code);

// Host queries.
bool is_database_type(std::int32_t type);
bool is_window_type(std::int32_t type);
bool is_plan_database();
std::int32_t database_number();  // -1 when 'GDAT' fails
std::string menu_item_text(std::int16_t menu_id, std::int32_t item);
bool menu_item_enabled(std::int16_t menu_id, std::int32_t item);
bool menu_item_checked(std::int16_t menu_id, std::int32_t item);
void set_menu_item_enabled(std::int16_t menu_id, std::int32_t item, bool enabled);
void set_menu_item_checked(std::int16_t menu_id, std::int32_t item, bool checked);
void set_menu_item_text(std::int16_t menu_id, std::int32_t item, const std::string& text);
bool database_stvs_on();
bool database_stvs_off();

// Creates the ":"-separated folders of `path` one inside the other below the designated
// library's location, accepting folders that exist, and answers the last one's location.
// Null when the library list cannot be read, a folder cannot be made, or a part of the
// path is not a plain folder name (empty, "." or "..", or holding "\", "/" or a control
// character); nothing is created for such a path.
std::unique_ptr<IO::Location> create_library_folders(const std::string& path);
// True when `name` can be one folder name of such a path.
bool is_plain_folder_name(const std::string& name);

}  // namespace Archi_frame
