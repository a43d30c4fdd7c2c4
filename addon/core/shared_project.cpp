// Access rights in a shared project (held, reserved, released by right code), and one-call
// host queries: databases, windows, menu item flags, 'STVS' and library folders.
#include "core/shared_project.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "core/host_call.h"
#include "platform/gsroot/Array.hpp"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/Location.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

// Maps a numeric right code to the GUID of a kind of object and to the host test that decides the
// right, then answers access, reservation and release questions from that pair. Reserving and
// releasing follow one path: check access, read the status, call the host only if the status calls
// for it, then read the status again for the answer. Nothing is cached between calls, so each
// answer reflects the host at that moment. The remaining functions wrap single host queries about
// databases, windows and menu items, and build folder chains inside a library.
enum class Right_test : std::uint8_t { none, first, second, either };

// Both ends of the code range are inclusive; an entry for a single code has the same value twice.
struct Right_entry {
    std::uint32_t first_code;
    std::uint32_t last_code;
    const char* guid;
    // For a pair: the test of the first code; the other code takes the other test.
    Right_test test;
};

// The right codes with a kind of object. Every code not listed here has no kind.
constexpr std::array<Right_entry, 16> right_table{{
    {1001, 1002, "702A8569-EA8F-4de8-900C-696980FB13D6", Right_test::first},
    {1003, 1004, "4C036A66-C2FF-4c3b-9FF4-F45A810B5F84", Right_test::first},
    {1005, 1006, "A36401CC-77B1-4410-BCEB-A7684706A17F", Right_test::first},
    {1007, 1008, "08B4B9BB-3DD6-4ea1-A084-80D80B8B7742", Right_test::first},
    {1009, 1010, "4779D92D-ACFB-429d-91E5-1D585B9D2CE5", Right_test::first},
    {1011, 1012, "5D8068E2-7430-4871-9D67-E06001F256A1", Right_test::first},
    {1013, 1014, "156BCF98-CFA6-4be0-BC2C-8252D640A9FB", Right_test::first},
    {1015, 1016, "B83F2FD1-0AD4-4c41-A8EB-6D7558B0A120", Right_test::first},
    {1017, 1018, "CDC7AC39-A204-4bf9-ACEF-39343CC9E064", Right_test::first},
    {1019, 1020, "5B6A4F99-C72D-4811-90A5-6D696E1AB51F", Right_test::first},
    {1021, 1022, "F97013BD-662E-42a1-A749-9C73CD2D0790", Right_test::first},
    {1029, 1029, "34569E4B-9250-4460-BA7D-1D32A83DB9FB", Right_test::either},
    {1030, 1030, "D13F8A89-2AEC-4c32-B04E-85A5393F9C47", Right_test::either},
    {1037, 1037, "3E3C2443-ABC6-41f2-8304-EF39DBD17B2C", Right_test::either},
    // In this pair the even code asks for the first right.
    {1060, 1061, "258B2630-3098-48ea-8923-F712214FBDAE", Right_test::first},
    {1062, 1062, "A806E46D-9A0A-4fd0-AFB4-B6401CECE9DA", Right_test::either},
}};

// A default-made value, with test `none`, is how a failed lookup is reported.
struct Right {
    API_Guid guid;
    Right_test test = Right_test::none;
};

// The ranges do not overlap, so the first hit is the only one. Code 1006 falls in 1005-1006 and is
// not the first code, so it gets `second`; 1025 lies in the gap between 1022 and 1029 and gets
// `none`.
Right right_of(std::uint32_t code) {
    for (const Right_entry& e : right_table) {
        if (code < e.first_code || code > e.last_code) continue;
        Right r;
        r.guid.ConvertFromString(e.guid);
        // This case must come before the comparison below: a single code equals its own first_code
        // and would otherwise be narrowed to the first test alone.
        if (e.test == Right_test::either) r.test = Right_test::either;
        else r.test = code == e.first_code ? Right_test::first : Right_test::second;
        return r;
    }
    return {};
}

void kill_handle(GSHandle& handle) {
    if (handle) BMKillHandle(&handle);
}

bool read_database_info(std::uint32_t code, api::Record<api::rec::database_info::Size>& info) {
    return host::database(code, info.data()) == api::err::NoError;
}

// Also leaves `ref` filled in, so that a caller can write changed flags back to the same item with
// the same record.
bool menu_item_flags(std::int16_t menu_id, std::int32_t item, api::Record<api::rec::menu_item_ref::Size>& ref,
                     std::uint32_t& flags) {
    ref.set<std::int16_t>(api::rec::menu_item_ref::MenuId, menu_id);
    ref.set<std::int32_t>(api::rec::menu_item_ref::Item, item);
    flags = 0;
    return host::interface(api::code::GMIF, ref.data(), &flags) == api::err::NoError;
}

void change_menu_item_flag(std::int16_t menu_id, std::int32_t item, std::uint32_t bit, bool on) {
    api::Record<api::rec::menu_item_ref::Size> ref;
    std::uint32_t flags = 0;
    // Without the current flags a write would replace the item's other bits with made-up values,
    // so a failed read changes nothing.
    if (!menu_item_flags(menu_id, item, ref, flags)) return;
    // Only `bit` changes: with flags 5 and bit 4, switching off gives 1, and switching on again
    // gives 5.
    flags = on ? (flags | bit) : (flags & ~bit);
    host::interface(api::code::SMIF, ref.data(), &flags);
}

bool database_stvs(std::int32_t parameter) {
    return host::database(api::code::STVS, &parameter) == api::err::NoError;
}

// Creates one folder; FolderExists when it is there already.
api::GSErrCode create_folder(const IO::Location& folder) {
    std::error_code ec;
    const std::filesystem::path native = folder.ToNativePath();
    // A false result has two meanings: with `ec` set the creation failed, with `ec` clear the name
    // was already taken. The is_directory test below then tells a folder from something else of
    // that name. Only one level is made, so the parent must exist.
    if (std::filesystem::create_directory(native, ec)) return api::err::NoError;
    if (ec) return ErrParam;
    return std::filesystem::is_directory(native, ec) ? api::err::FolderExists : ErrParam;
}

}  // namespace

API_Guid access_right_guid(std::uint32_t code) { return right_of(code).guid; }

bool is_shared_project() {
    api::Record<api::rec::project_info::Size> info;
    if (host::environment(api::code::PROJ, info.data()) != api::err::NoError) return false;
    return info.get<std::uint8_t>(api::rec::project_sharing::Shared) != 0;
}

bool is_teamwork_online() { return host::call_bool<api::fn::BoolQuery>(api::SharedOnlineTest); }

// False has two meanings as well: the project is not shared, or it is shared and the host's mode
// test succeeds.
bool is_shared_project_mode_off() {
    return is_shared_project() && !host::call_bool<api::fn::BoolQuery>(api::SharedModeTest);
}

// The check refuses what it does not know: in a shared project only the codes of the
// table with a kind can be granted, and only by the host's test.
bool has_access_right(std::uint32_t code) {
    // The code is not looked up before this point, so outside a shared project even an unlisted
    // code such as 1025 is granted.
    if (!is_shared_project()) return true;
    if (!is_teamwork_online()) return false;
    const Right r = right_of(code);
    switch (r.test) {
    case Right_test::first:
        return host::call_bool<api::fn::SharedRightTest>(api::SharedFirstRightTest, &r.guid);
    case Right_test::second:
        return host::call_bool<api::fn::SharedRightTest>(api::SharedSecondRightTest, &r.guid);
    case Right_test::either:
        // The second test is put to the host only when the first one refuses.
        return host::call_bool<api::fn::SharedRightTest>(api::SharedFirstRightTest, &r.guid) ||
               host::call_bool<api::fn::SharedRightTest>(api::SharedSecondRightTest, &r.guid);
    case Right_test::none:
        break;
    }
    return false;
}

std::int32_t reservation_status(std::uint32_t code) {
    const Right r = right_of(code);
    if (r.test == Right_test::none) return -1;
    std::int32_t status = -1;
    GSHandle conflicts = nullptr;
    const api::GSErrCode err =
        host::call<api::fn::ReservationStatusGet>(api::ReservationStatusGet, &r.guid, &status, &conflicts);
    // Done before the error is looked at, so that the handle is released on the failing path too.
    kill_handle(conflicts);
    return err == api::err::NoError ? status : -1;
}

// A right already held succeeds without a new request, and a status other than free or held ends
// in false without one. Passing the access check is not enough: outside a shared project code 1025
// passes it, but its status is -1, so the answer is still false.
bool reserve_access_right(std::uint32_t code) {
    if (!has_access_right(code)) return false;
    if (reservation_status(code) == reservation_free) {
        const API_Guid guid = access_right_guid(code);
        GSHandle conflicts = nullptr;
        const api::GSErrCode err =
            host::call<api::fn::ReservationReserve>(api::ReservationReserve, &guid, std::int32_t(1), &conflicts);
        kill_handle(conflicts);
        if (err != api::err::NoError) return false;
    }
    // The status is read afresh, so success rests on what the host now reports and not merely on
    // the call having returned no error.
    return reservation_status(code) == reservation_held;
}

// The mirror of reserve_access_right: a right that is already free counts as success. The access
// check comes first here too, so in a shared project that is offline nothing is released and the
// answer is false.
bool release_access_right(std::uint32_t code) {
    if (!has_access_right(code)) return false;
    if (reservation_status(code) == reservation_held) {
        const API_Guid guid = access_right_guid(code);
        if (host::call<api::fn::ReservationRelease>(api::ReservationRelease, &guid, std::int32_t(1)) !=
            api::err::NoError)
            return false;
    }
    return reservation_status(code) == reservation_free;
}

// The type is read only after the query succeeds; a failed query matches no type.
bool is_database_type(std::int32_t type) {
    api::Record<api::rec::database_info::Size> info;
    return read_database_info(api::code::GDAT, info) && info.get<std::int32_t>(api::rec::database_info::Type) == type;
}

// Uses the same record and field as is_database_type; only the host code differs, asking for the
// window instead of the database.
bool is_window_type(std::int32_t type) {
    api::Record<api::rec::database_info::Size> info;
    return read_database_info(api::code::GWIN, info) && info.get<std::int32_t>(api::rec::database_info::Type) == type;
}

bool is_plan_database() { return is_database_type(api::rec::database_info::FloorPlan); }

std::int32_t database_number() {
    api::Record<api::rec::database_info::Size> info;
    if (!read_database_info(api::code::GDAT, info)) return -1;
    return info.get<std::int32_t>(api::rec::database_info::Number);
}

std::string menu_item_text(std::int16_t menu_id, std::int32_t item) {
    api::Record<api::rec::menu_item_ref::Size> ref;
    ref.set<std::int16_t>(api::rec::menu_item_ref::MenuId, menu_id);
    ref.set<std::int32_t>(api::rec::menu_item_ref::Item, item);
    std::array<char, api::rec::menu_item_text::BufferSize> text{};
    std::uint32_t size = static_cast<std::uint32_t>(text.size());
    if (host::interface(api::code::GMIT, ref.data(), text.data(), &size) != api::err::NoError) return std::string();
    // The length stops at the first NUL, or at the end of the buffer if there is none, so the read
    // stays inside `text`.
    return std::string(text.data(), strnlen(text.data(), text.size()));
}

// The host's bit means disabled, so a clear bit is the enabled state. A failed read also answers
// false, which a caller cannot tell from a disabled item.
bool menu_item_enabled(std::int16_t menu_id, std::int32_t item) {
    api::Record<api::rec::menu_item_ref::Size> ref;
    std::uint32_t flags = 0;
    return menu_item_flags(menu_id, item, ref, flags) && (flags & api::rec::menu_item_ref::FlagDisabled) == 0;
}

bool menu_item_checked(std::int16_t menu_id, std::int32_t item) {
    api::Record<api::rec::menu_item_ref::Size> ref;
    std::uint32_t flags = 0;
    return menu_item_flags(menu_id, item, ref, flags) && (flags & api::rec::menu_item_ref::FlagChecked) != 0;
}

void set_menu_item_enabled(std::int16_t menu_id, std::int32_t item, bool enabled) {
    // The value is inverted because the flag records the disabled state: enabling clears the bit.
    change_menu_item_flag(menu_id, item, api::rec::menu_item_ref::FlagDisabled, !enabled);
}

void set_menu_item_checked(std::int16_t menu_id, std::int32_t item, bool checked) {
    change_menu_item_flag(menu_id, item, api::rec::menu_item_ref::FlagChecked, checked);
}

void set_menu_item_text(std::int16_t menu_id, std::int32_t item, const std::string& text) {
    api::Record<api::rec::menu_item_ref::Size> ref;
    ref.set<std::int16_t>(api::rec::menu_item_ref::MenuId, menu_id);
    ref.set<std::int32_t>(api::rec::menu_item_ref::Item, item);
    host::interface(api::code::SMIT, ref.data(), const_cast<char*>(text.c_str()));
}

bool database_stvs_on() { return database_stvs(1); }
bool database_stvs_off() { return database_stvs(0); }

bool is_plain_folder_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The cast matters where char is signed: a byte such as 0xE9 would be -23, fall below 32 and
    // be refused as a control character. A colon is not refused here; create_library_folders has
    // already split on it.
    for (char c : name)
        if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

// Every part is checked before anything is made, so that a path naming a place outside
// the library creates nothing at all.
std::unique_ptr<IO::Location> create_library_folders(const std::string& path) {
    std::vector<std::string> parts;
    // "A:B" gives A and B, while "A::B" or a leading colon gives an empty part and is refused.
    // After a trailing colon `from` equals the size and the loop ends, so "A:" is the same as "A".
    // An empty path gives no parts and answers the library's own location.
    for (std::size_t from = 0; from < path.size();) {
        const std::size_t colon = path.find(':', from);
        const std::size_t end = colon == std::string::npos ? path.size() : colon;
        parts.push_back(path.substr(from, end - from));
        if (!is_plain_folder_name(parts.back())) return nullptr;
        from = colon == std::string::npos ? path.size() : colon + 1;
    }

    GS::Array<IO::Location> libraries;
    std::int32_t library_index = -1;
    if (host::environment(api::code::GLIB, &libraries, &library_index) != api::err::NoError) return nullptr;
    // The negative case is tested before the cast, which would turn -1 into a huge unsigned index.
    if (library_index < 0 || static_cast<std::uint32_t>(library_index) >= libraries.GetSize()) return nullptr;
    IO::Location current = libraries[static_cast<std::uint32_t>(library_index)];

    // At the start of each round `current` is the library or a folder already made or found, which
    // create_folder needs as parent. A failure midway leaves the folders made so far in place.
    for (const std::string& part : parts) {
        IO::Location next = current;
        if (next.AppendToLocal(to_unicode_string(part)) != NoError) return nullptr;
        const api::GSErrCode err = create_folder(next);
        if (err != api::err::NoError && err != api::err::FolderExists) return nullptr;
        current = next;
    }
    return std::make_unique<IO::Location>(current);
}

}  // namespace Archi_frame
