// Character sets and text conversion between the 8-bit code page and UTF-16.
// Narrow text is the host's Windows-1252 code page; wide text is UTF-16 (char16_t).
#pragma once
#include <string>
#include <string_view>

#include "platform/gsroot/GSTypes.hpp"

namespace GS {
enum class CharCode : Int32 {
    Default = 0,  // the system ANSI code page: Windows-1252
    WindowsLatin1 = 1252,
    UTF8 = 65001,
};
}  // namespace GS

// Conversions. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 controls of the same value both ways, so every byte round-trips.
// UTF-16 units with no Windows-1252 byte become '?'.
GSROOT_EXPORT std::u16string CHANSI2Unicode(std::string_view text, GS::CharCode code = GS::CharCode::Default);
GSROOT_EXPORT std::string CHUnicode2ANSI(std::u16string_view text, GS::CharCode code = GS::CharCode::Default);
GSROOT_EXPORT char16_t CHByteToUnicode(unsigned char byte);     // Windows-1252 byte -> UTF-16 unit
GSROOT_EXPORT int CHUnicodeToByte(char16_t unit);                // -> byte, or -1 when unmappable

// Character classes and case over Windows-1252 bytes (letters with accents included).
GSROOT_EXPORT char CHtoLower(char c);
GSROOT_EXPORT char CHtoUpper(char c);
GSROOT_EXPORT void CHtoLowerText(char* text);  // NUL-terminated, in place
GSROOT_EXPORT void CHtoUpperText(char* text);
GSROOT_EXPORT bool CHIsDigit(char c);
GSROOT_EXPORT bool CHIsAlpha(char c);
GSROOT_EXPORT bool CHIsSpace(char c);

// Comparison of NUL-terminated texts: <0, 0, >0. CHCompareASCII compares bytes,
// ignoring ASCII case when caseSensitive is false.
GSROOT_EXPORT Int32 CHCompareASCII(const char* a, const char* b, bool caseSensitive);
GSROOT_EXPORT Int32 CHCompareTexts(const char* a, const char* b, bool caseSensitive);

namespace GS {
// UTF-16 character functions.
GSROOT_EXPORT char16_t toulower(char16_t c);
GSROOT_EXPORT char16_t touupper(char16_t c);
GSROOT_EXPORT double ucstod(const char16_t* text, const char16_t** end);
GSROOT_EXPORT long ucstol(const char16_t* text, const char16_t** end, int base);
GSROOT_EXPORT USize ucslen(const char16_t* text);
// UTF-8 <-> UTF-16.
GSROOT_EXPORT std::u16string UTF8ToUTF16(std::string_view utf8);
GSROOT_EXPORT std::string UTF16ToUTF8(std::u16string_view utf16);
}  // namespace GS
