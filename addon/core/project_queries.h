// The application's queries of the project: its path and name, the users of a shared
// project, the print command, a view option and menu item flags.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

// The application's project queries. Archi_application offers them by deriving from this
// class; they hold no state.
class Archi_application_services {
public:
    // The current user's number; 0 when 'PROJ' fails.
    std::int16_t current_user_id() const;
    // Name fields of a user of the shared project (0 = the current user); empty when the
    // user is unknown or the host refuses.
    std::string user_name_1(std::int16_t user) const;
    std::string user_name_2(std::int16_t user) const;
    // The number of users whose flag is set; 0 when 'SHAR' fails.
    std::int32_t flagged_user_count() const;
    // The project file's path ("C:\Untitled" when untitled) and name without extension
    // ("Untitled"); empty when 'PROJ' fails.
    std::string project_path() const;
    std::string project_name() const;
    // Sends the print record; true when the host answers 0.
    bool print(std::uint16_t value, std::uint8_t second, std::uint8_t third) const;
    // Modes 1 and 2 only (others answer false without a call); true when a host call failed.
    bool set_view_option(std::uint8_t mode) const;
    // Reads the option byte into *result; true when 'GDOP' failed.
    bool view_option(std::uint8_t* result) const;
    // Clear or set flag bit 1 of a menu item; true when a host call failed.
    bool clear_menu_item_flag(std::int16_t menu_id, std::int32_t item) const;
    bool set_menu_item_flag(std::int16_t menu_id, std::int32_t item) const;
};

}  // namespace Archi_frame
