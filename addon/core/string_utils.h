// Text in the forms the add-on meets: narrow strings in the host's 8-bit code page
// (Windows-1252), wide strings of UTF-16 units (the host's Unicode text), numbers, host
// time values and GUIDs; XML escaping and trimming of wide text. Every conversion between
// narrow and wide text and between numbers and text goes through here. No function keeps
// state; each answers a new string except the assign_* forms.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gsroot/Guid.hpp"
#include "platform/gsroot/UniString.hpp"

namespace Archi_frame {

// The host's character code value passed by every code-page conversion and narrow case
// function: 0, the system's ANSI code page.
constexpr std::int32_t default_char_code = 0;
// The case type the framework passes to the host's text comparisons: 1, case counts.
constexpr std::int32_t compare_case_sensitive = 1;

// Case.
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);
std::string capitalise(std::string_view text);  // only the first character upper-cased
std::u16string wide_to_upper(std::u16string_view text);
std::u16string wide_to_lower(std::u16string_view text);
std::u16string wide_capitalise(std::u16string_view text);

// Numbers to text: "%i", "%.6g", "%.14g", "%lli" and the unsigned 32-bit decimal.
std::string int_to_string(std::int32_t value);
std::string float_to_string(float value);
std::string real_to_string(double value);
std::string int64_to_string(std::int64_t value);
std::string uint32_to_string(std::uint32_t value);
std::u16string int_to_unicode(std::int32_t value);
std::u16string float_to_unicode(float value);
std::u16string real_to_unicode(double value);
std::u16string int64_to_unicode(std::int64_t value);
std::u16string uint32_to_unicode(std::uint32_t value);

// Text to numbers, with the C library's leniency: a text without a leading number gives 0.
double string_to_real(const std::string& text);                 // atof
double c_string_to_real(const char* text, char** end = nullptr);  // strtod
std::int32_t string_to_long(const std::string& text);           // atol, 32-bit
double unicode_to_real(const std::u16string& text);
double unicode_c_string_to_real(const char16_t* text, const char16_t** end = nullptr);
std::int32_t unicode_to_long(const std::u16string& text);       // base 10, 32-bit

// A host time value (seconds since 1970-01-01 00:00 UTC, unsigned 32-bit) as text.
// Flags: time_date (the date, "YYYY-MM-DD"), time_clock (the time, "HH:MM:SS"); both when
// neither or both are given, separated by one blank. An unknown flag bit is ignored.
constexpr std::uint32_t time_date = 1;
constexpr std::uint32_t time_clock = 2;
std::string time_to_string(std::uint32_t time, std::uint32_t flags = 0);
std::u16string time_to_unicode(std::uint32_t time, std::uint32_t flags = 0);

// A GUID's text form ("XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"); empty when it cannot be made.
std::string guid_to_string(const API_Guid& guid);
std::u16string guid_to_unicode(const API_Guid& guid);
GS::UniString guid_to_unicode_string(const API_Guid& guid);

// Code pages. Failures inside answer the text as far as it was built (empty when the
// failure came first); nothing is reported.
std::u16string ansi_to_unicode(std::string_view text);   // up to the first NUL
std::string unicode_to_ansi(std::u16string_view text);   // up to the first NUL
std::u16string to_unicode(const std::string& text);
std::u16string to_unicode(const char* text);             // null gives the empty text
GS::UniString to_unicode_string(const std::string& text);
void assign_unicode(std::u16string& target, const char* text);
std::string to_ansi(const std::u16string& text);
std::string to_ansi(const GS::UniString& text);
std::string to_ansi_string(const std::u16string& text);
std::string to_ansi_string(const GS::UniString& text);
void assign_ansi_string(std::string& target, const std::string& source);  // plain copy
void assign_ansi_string(std::string& target, const GS::UniString& source); // converted
// The host's text comparison of two NUL-terminated texts: <0, 0, >0. Case type
// compare_case_sensitive (1) compares with case; any other value ignores it.
int compare_texts(const char* a, const char* b, std::int32_t case_type = compare_case_sensitive,
                  std::int32_t char_code = default_char_code);

// XML. Escape: & < > ' " to their five entities (an entity already in the text is escaped
// again). Encode: every unit above 127 as "&#N;", "&" always as "&amp;", the other four only
// with `all_entities`. xml_encode_text is the one encoder of XML element text and attribute
// values: all five entities, and tab, line feed and carriage return as references, so that
// the text reads back unchanged (characters XML cannot hold become U+FFFD).
std::string xml_escape(std::string_view text);
std::u16string wide_xml_escape(std::u16string_view text);
std::string xml_encode(std::string_view text, bool all_entities);
std::u16string wide_xml_encode(std::u16string_view text, bool all_entities);
std::u16string xml_encode_text(std::u16string_view text);

// Trims of wide text: blank, tab, NUL, carriage return, and line feed when the flag is set.
std::u16string wide_trim_leading(std::u16string_view text, bool line_feeds);
std::u16string wide_trim_trailing(std::u16string_view text, bool line_feeds);
std::u16string wide_trim(std::u16string_view text, bool line_feeds);
constexpr char16_t wide_char(std::uint16_t code) { return static_cast<char16_t>(code); }

// Removes the last `count` components of a "\"-separated path (a trailing "\" is not a
// component), keeping the "\" before them; empty when the path has fewer. Changes `path`
// and answers it.
std::string& strip_path_components(std::string& path, std::uint32_t count);

// Exactly `length` bytes from `buffer` (NUL bytes included; no terminator needed).
std::string string_from_buffer(const void* buffer, std::uint32_t length);

}  // namespace Archi_frame
