// Small services about the add-on itself and about identities: where the add-on file lies,
// its display name and file version, new GUID texts, the two views of one GUID, and the
// starts-with and substring operations the rest of the add-on uses everywhere.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {

// The add-on's file name and the folder beside the add-on that holds it.
constexpr const char* addon_module_file_name = "Tarnwick Stavework.apx";
constexpr const char* addon_tools_folder_name = "TarnwickTools";

// The folder that holds the add-on's own folder: the add-on file's location without its
// last two parts, "\"-separated; empty when the host cannot give the location.
std::string addon_folder_path();
// addon_folder_path() + "\TarnwickTools\" + the add-on's file name.
std::string addon_file_path();
// Item 1 of string list 32000, read from the add-on's own resource module.
std::string addon_display_name();
// "a.b.c.d" from the version information of the add-on file; empty when it has none.
std::string addon_file_version();
// The same for any file (add-on "\" form or native path).
std::string file_version_text(const std::string& path);

// A new GUID as text; false and `text` unchanged when the system cannot make one.
bool new_guid_string(std::string& text);

// The host API's GUID record and GS::Guid share one layout: one object, two views.
inline const API_Guid& to_api_guid(const GS::Guid& guid) { return guid; }
inline const GS::Guid& to_gs_guid(const API_Guid& guid) { return guid; }
inline bool guids_equal(const API_Guid& a, const API_Guid& b) { return to_gs_guid(a) == to_gs_guid(b); }

// True when `text` begins with `prefix` (an empty prefix always does).
bool string_starts_with(std::string_view text, std::string_view prefix, bool ignore_case);
// The characters from `position`, at most `count`; empty at or past the end.
std::string string_mid(std::string_view text, std::size_t position, std::size_t count = std::string::npos);

// True when the first 65 bytes of `channel` begin, ignoring case, with the XML prologue of
// a notes document; false when fewer can be read.
bool notes_document_test(std::istream& channel);

}  // namespace Archi_frame
