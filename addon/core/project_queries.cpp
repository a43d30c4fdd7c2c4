// The application's queries of the project: its file, the users of a shared project, the
// print command, a view option and menu item flags.
#include "core/project_queries.h"

#include <cstring>

#include "api/host_codes.h"
#include "api/host_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/Location.hpp"
#include "core/archi_file.h"
#include "core/name_order.h"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

namespace pi = api::rec::project_info;
namespace si = api::rec::sharing_info;

// The project file's location from 'PROJ'; false when the host refuses. `untitled` tells
// an untitled project, which has no location.
bool project_location(IO::Location& location, bool& untitled) {
    // There are three outcomes to tell apart: false for a refusal, true with `untitled` set, and
    // true with a location that may still be empty.
    api::Record<pi::Size> info;
    if (host::environment(api::code::PROJ, info.data()) != api::err::NoError) return false;
    untitled = info.get<std::uint8_t>(pi::Untitled) != 0;
    if (untitled) return true;
    // The record has two location slots and a flag byte that says which one applies. A null
    // pointer in the chosen slot leaves the caller's location as it was, which is why the callers
    // test IsEmpty afterwards.
    const std::size_t which = info.get<std::uint8_t>(pi::UseSecond) ? pi::SecondLocation : pi::Location;
    if (const IO::Location* l = info.get<const IO::Location*>(which)) location = *l;
    return true;
}

// A name field of the user records: UTF-16 units up to the first NUL within the field.
std::string user_field(const unsigned char* user, std::size_t offset) {
    // The bound matters for a field filled to its end without a NUL: the last unit read starts at
    // byte 2 * 255 = 510, so the loop never runs into the next field.
    constexpr std::size_t units = 256;  // 512 bytes
    std::u16string text;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t c = api::get<char16_t>(user, offset + 2 * i);
        if (c == 0) break;
        text.push_back(c);
    }
    return to_ansi(text);
}

// `field` is the byte offset of a name within one user record, which lets both public name queries
// share this search.
std::string user_name(const Archi_application_services& app, std::int16_t user, std::size_t field) {
    // Zero is replaced by the current user's number. If that is zero too, nobody can be looked up
    // and the sharing query is not made.
    if (user == 0) user = app.current_user_id();
    if (user == 0) return std::string();
    api::Record<si::Size> sharing;
    if (host::environment(api::code::SHAR, sharing.data()) != api::err::NoError) return std::string();
    // This function releases the handle itself, so nothing between here and BMKillHandle may
    // return early; the search leaves its loop with break for that reason.
    GSHandle users = sharing.get<GSHandle>(si::Users);
    std::string name;
    if (users && *users) {
        const std::int32_t count = sharing.get<std::int32_t>(si::Count);
        // Never read past the handle, whatever the count says.
        const std::int64_t held = BMGetHandleSize(users) / static_cast<std::int64_t>(si::UserSize);
        const auto* base = reinterpret_cast<const unsigned char*>(*users);
        // Both limits apply. With a count of 5 and a handle holding 3 whole records the loop stops
        // after 3, a partial record at the end is dropped by the division, and a negative count
        // reads nothing.
        for (std::int32_t i = 0; i < count && i < held; ++i) {
            const unsigned char* record = base + static_cast<std::size_t>(i) * si::UserSize;
            if (api::get<std::int16_t>(record, si::UserNumber) == user) {
                name = user_field(record, field);
                break;
            }
        }
    }
    if (users) BMKillHandle(&users);
    return name;
}

// Reads the flags and writes them back changed, so that the item's other bits survive. True means
// failure, and a failed read ends the call before anything is written.
bool change_menu_flag(std::int16_t menu_id, std::int32_t item, bool set) {
    api::Record<api::rec::menu_item_ref::Size> ref;
    ref.set<std::int16_t>(api::rec::menu_item_ref::MenuId, menu_id);
    ref.set<std::int32_t>(api::rec::menu_item_ref::Item, item);
    std::uint32_t flags = 0;
    if (host::interface(api::code::GMIF, ref.data(), &flags) != api::err::NoError) return true;
    // Only the lowest bit changes: 6 becomes 7 when setting, and 7 becomes 6 when clearing.
    flags = set ? (flags | 1u) : (flags & ~1u);
    return host::interface(api::code::SMIF, ref.data(), &flags) != api::err::NoError;
}

}  // namespace

// The 0 given on failure is also what user_name takes as "no user", so a refusal here ends there
// as an empty name.
std::int16_t Archi_application_services::current_user_id() const {
    api::Record<pi::Size> info;
    if (host::environment(api::code::PROJ, info.data()) != api::err::NoError) return 0;
    return info.get<std::int16_t>(pi::User);
}

std::string Archi_application_services::user_name_1(std::int16_t user) const {
    return user_name(*this, user, si::UserName1);
}

std::string Archi_application_services::user_name_2(std::int16_t user) const {
    return user_name(*this, user, si::UserName2);
}

std::int32_t Archi_application_services::flagged_user_count() const {
    api::Record<si::Size> sharing;
    if (host::environment(api::code::SHAR, sharing.data()) != api::err::NoError) return 0;
    GSHandle users = sharing.get<GSHandle>(si::Users);
    std::int32_t flagged = 0;
    // Same bounded walk as in user_name, but it visits every record instead of stopping at a
    // match.
    if (users && *users) {
        const std::int32_t count = sharing.get<std::int32_t>(si::Count);
        const std::int64_t held = BMGetHandleSize(users) / static_cast<std::int64_t>(si::UserSize);
        const auto* base = reinterpret_cast<const unsigned char*>(*users);
        for (std::int32_t i = 0; i < count && i < held; ++i)
            if (api::get<std::uint8_t>(base + static_cast<std::size_t>(i) * si::UserSize, si::UserFlag) != 0) ++flagged;
    }
    // Released outside the block above, so a handle whose data pointer is null is freed as well.
    if (users) BMKillHandle(&users);
    return flagged;
}

std::string Archi_application_services::project_path() const {
    IO::Location location;
    bool untitled = false;
    if (!project_location(location, untitled)) return std::string();
    // Decided before the location is looked at, because an untitled project leaves it empty and
    // would otherwise give the same answer as a failure.
    if (untitled) return "C:\\Untitled";
    if (location.IsEmpty()) return std::string();
    return Archi_file(location).path();
}

std::string Archi_application_services::project_name() const {
    IO::Location location;
    bool untitled = false;
    if (!project_location(location, untitled)) return std::string();
    if (untitled) return "Untitled";
    if (location.IsEmpty()) return std::string();
    return Archi_file(location).base_name();
}

// The values are laid out by byte offset: the 16-bit one fills bytes 0 and 1, the two single bytes
// follow at 2 and 3, and byte 4 is 1 on every call.
bool Archi_application_services::print(std::uint16_t value, std::uint8_t second, std::uint8_t third) const {
    api::Record<api::rec::print_info::Size> record;
    record.set<std::uint16_t>(0, value);
    record.set<std::uint8_t>(2, second);
    record.set<std::uint8_t>(3, third);
    record.set<std::uint8_t>(4, 1);
    return host::automate(api::code::PRNT, record.data()) == api::err::NoError;
}

bool Archi_application_services::set_view_option(std::uint8_t mode) const {
    // A rejected mode gives the same false as a successful change, so false alone does not tell
    // the caller that the option was set.
    if (mode != 1 && mode != 2) return false;
    api::Record<api::rec::view_options::Size> options;
    std::uint32_t attribute_index = 0;
    if (host::environment(api::code::GDOP, options.data(), &attribute_index) != api::err::NoError) return true;
    // The whole record was read first and goes back with this one byte replaced, together with the
    // attribute index the read filled in, so the other options keep their values.
    options.set<std::uint8_t>(api::rec::view_options::Option35, mode);
    return host::environment(api::code::CDOP, options.data(), &attribute_index) != api::err::NoError;
}

bool Archi_application_services::view_option(std::uint8_t* result) const {
    api::Record<api::rec::view_options::Size> options;
    std::uint32_t attribute_index = 0;
    if (host::environment(api::code::GDOP, options.data(), &attribute_index) != api::err::NoError) return true;
    // A null `result` is allowed and then only tells whether the options can be read; on failure
    // *result is left untouched.
    if (result) *result = options.get<std::uint8_t>(api::rec::view_options::Option35);
    return false;
}

bool Archi_application_services::clear_menu_item_flag(std::int16_t menu_id, std::int32_t item) const {
    return change_menu_flag(menu_id, item, false);
}

bool Archi_application_services::set_menu_item_flag(std::int16_t menu_id, std::int32_t item) const {
    return change_menu_flag(menu_id, item, true);
}

}  // namespace Archi_frame
