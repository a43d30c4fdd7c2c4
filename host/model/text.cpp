// UTF-8, UTF-16 and Windows-1252 conversions, and fixed-size text fields in host records.
#include "host/model/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/gsroot/GSCharCode.hpp"

namespace host::text {

std::u16string utf16(std::string_view utf8) { return GS::UTF8ToUTF16(utf8); }
std::string utf8(std::u16string_view utf16) { return GS::UTF16ToUTF8(utf16); }
// UTF-16 is the step between the two encodings, here and in the reverse conversion below.
std::string ansi_from_utf8(std::string_view utf8) { return CHUnicode2ANSI(GS::UTF8ToUTF16(utf8)); }
std::string utf8_from_ansi(std::string_view ansi) { return GS::UTF16ToUTF8(CHANSI2Unicode(ansi)); }

// The bound is tested before the byte is read, so a field filled to its end without a NUL yields
// exactly `size` bytes.
std::string read_c_field(const void* field, std::size_t size) {
    const char* p = static_cast<const char*>(field);
    std::size_t n = 0;
    while (n < size && p[n] != '\0') ++n;
    return std::string(p, n);
}

std::u16string read_u16_field(const void* field, std::size_t units) {
    std::u16string s;
    const unsigned char* p = static_cast<const unsigned char*>(field);
    for (std::size_t i = 0; i < units; ++i) {
        char16_t c;
        // Copying the two bytes avoids an aligned char16_t read, so the field may start at any
        // address in a record.
        std::memcpy(&c, p + 2 * i, 2);
        if (c == 0) break;
        s += c;
    }
    return s;
}

void write_c_field(void* field, std::size_t size, std::string_view text) {
    // With a size of 0, size - 1 would wrap around to a huge count.
    if (size == 0) return;
    // Clearing first supplies the terminator: \"abcde\" in a field of 4 leaves \"abc\" and a zero.
    // The text must not lie in the field itself, as it would be wiped before the copy.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

void write_u16_field(void* field, std::size_t units, std::u16string_view text) {
    if (units == 0) return;
    // Counts are in units and memory calls take bytes: 4 units clear 8 bytes and copy at most 6.
    std::memset(field, 0, units * 2);
    std::memcpy(field, text.data(), std::min(text.size(), units - 1) * 2);
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only A to Z are folded, so bytes outside ASCII must match exactly.
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Compares unit by unit, so strings of different lengths are never equal, even where full case
// folding would match them.
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (GS::toulower(a[i]) != GS::toulower(b[i])) return false;
    return true;
}

std::string fourcc_text(std::uint32_t code) {
    // The highest byte comes first: 0x49535347 gives 'ISSG'.
    char c[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    bool printable = true;
    // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 126).
    for (char x : c) printable = printable && x >= 32 && x < 127;
    if (printable) return std::string("'") + std::string(c, 4) + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", unsigned(code));
    return buf;
}

}  // namespace host::text
