// The add-on file's folder, name and version, new GUID texts, and the prefix and substring
// helpers shared across the add-on.
#include "core/addon_file.h"

#include <cstring>
#include <memory>
#include <vector>

#include "api/host_table.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/localised_strings.h"
#include "core/resources.h"
#include "platform/io/Location.hpp"
#include "platform/win/Windows.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {
// The string list that holds the add-on's display name.
constexpr std::uint16_t display_name_list = 32000;
}  // namespace

// Two names are removed, the file's and its folder's: C:\A\B\file gives C:\A. addon_file_path then
// appends the tools folder and file name to this.
std::string addon_folder_path() {
    IO::Location own;
    if (host::call<api::fn::OwnLocationGet>(api::OwnLocationGet, static_cast<void*>(&own)) != api::err::NoError ||
        own.IsEmpty())
        return std::string();
    if (own.DeleteLastLocalName() != NoError || own.DeleteLastLocalName() != NoError) return std::string();
    return to_ansi(own.ToDisplayText());
}

// The file name is the application's; before initialise gives it one, the module's own.
std::string addon_file_path() {
    const std::string& name = application().file_name();
    return addon_folder_path() + "\\" + addon_tools_folder_name + "\\" + (name.empty() ? addon_module_file_name : name);
}

// The list id is an offset from the resource base, and the sum is cut to 16 bits, so a base above
// 33535 would wrap.
std::string addon_display_name() {
    return load_resource_string(static_cast<std::uint16_t>(resource_base() + display_name_list), 1);
}

std::string file_version_text(const std::string& path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) return std::string();
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoA(path.c_str(), handle, size, block.data())) return std::string();
    void* root = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", &root, &length) || !root || length < sizeof(VS_FIXEDFILEINFO))
        return std::string();
    // The block is a plain byte buffer, so the structure is copied out rather than read in place.
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, root, sizeof info);
    // Each 32-bit half holds two numbers, the high 16 bits first: 0x00020005 becomes "2.5".
    auto part = [](DWORD v) { return integer_text(static_cast<std::int32_t>(v & 0xFFFFu)); };
    return part(info.dwFileVersionMS >> 16) + "." + part(info.dwFileVersionMS) + "." +
           part(info.dwFileVersionLS >> 16) + "." + part(info.dwFileVersionLS);
}

std::string addon_file_version() { return file_version_text(addon_file_path()); }

// An id that is unique only on this computer is accepted too. On failure text is left as it was.
bool new_guid_string(std::string& text) {
    UUID uuid{};
    const RPC_STATUS made = UuidCreate(&uuid);
    if (made != RPC_S_OK && made != RPC_S_UUID_LOCAL_ONLY) return false;
    RPC_CSTR chars = nullptr;
    if (UuidToStringA(&uuid, &chars) != RPC_S_OK || !chars) return false;
    text = reinterpret_cast<const char*>(chars);
    // The RPC runtime allocated the characters, so they go back to it, and only after text has its
    // copy.
    RpcStringFreeA(&chars);
    return true;
}

bool string_starts_with(std::string_view text, std::string_view prefix, bool ignore_case) {
    if (prefix.size() > text.size()) return false;
    const std::string head = string_mid(text, 0, prefix.size());
    if (!ignore_case) return head == prefix;
    return make_lower(head) == make_lower(prefix);
}

// The check is needed because substr throws when the position is past the end. A count that is too
// large is simply cut: "abc" from 1 with count 9 gives "bc".
std::string string_mid(std::string_view text, std::size_t position, std::size_t count) {
    if (position >= text.size()) return std::string();
    return std::string(text.substr(position, count));
}

// The prologue has 62 characters but 65 bytes are read, so a stream with fewer than 65 left fails
// even if it matches. The last three bytes are not compared. The read position is not restored, so
// a caller that goes on to parse the stream has to rewind it.
bool notes_document_test(std::istream& channel) {
    static constexpr std::string_view prologue =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Notes>\n<Category name=";
    char bytes[65];
    if (!channel.read(bytes, sizeof bytes)) return false;
    return string_starts_with(std::string_view(bytes, sizeof bytes), prologue, true);
}

}  // namespace Archi_frame
