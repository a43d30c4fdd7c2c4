// Text conversions at the host's edges: files are UTF-8, host records carry UTF-16 or
// Windows-1252 text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host::text {

std::u16string utf16(std::string_view utf8);
std::string utf8(std::u16string_view utf16);
std::string ansi_from_utf8(std::string_view utf8);   // Windows-1252; unmappable -> '?'
std::string utf8_from_ansi(std::string_view ansi);

// A NUL-terminated field of a host record: at most `size` bytes (or units) are read.
std::string read_c_field(const void* field, std::size_t size);
std::u16string read_u16_field(const void* field, std::size_t units);
// Writes text cut to size - 1 bytes (units) and a terminator; the rest of the field is zeroed.
void write_c_field(void* field, std::size_t size, std::string_view text);
void write_u16_field(void* field, std::size_t units, std::u16string_view text);

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);

// "'ISSG'" for a four-character code; "0x........" when it is not printable.
std::string fourcc_text(std::uint32_t code);

}  // namespace host::text
