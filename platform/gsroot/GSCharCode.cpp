// Windows-1252 and UTF-8 conversions, character classes and case.
#include "platform/gsroot/GSCharCode.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Windows-1252 bytes 0x80-0x9F. The five bytes the code page leaves undefined map to
// the C1 control of the same value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Selects the UTF-8 path of the two conversions below; every other CharCode value is handled as
// Windows-1252.
bool IsUtf8(GS::CharCode code) { return code == GS::CharCode::UTF8; }

// Windows-1252 case pairs: ASCII, the accented letters 0xC0-0xDE <-> 0xE0-0xFE (without
// the multiplication and division signs), and Š, Œ, Ž, Ÿ.
struct CaseTables {
    std::array<unsigned char, 256> lower{}, upper{};
    std::array<bool, 256> alpha{};
    constexpr CaseTables() {
        // Every byte starts as its own partner, so digits, punctuation and letters without a pair
        // pass through a case change unmodified.
        for (int i = 0; i < 256; ++i) lower[i] = upper[i] = static_cast<unsigned char>(i);
        auto pair = [this](int up, int low) {
            lower[up] = static_cast<unsigned char>(low);
            upper[low] = static_cast<unsigned char>(up);
            alpha[up] = alpha[low] = true;
        };
        for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
        // The loop has to stop at 0xDE: 0xDF + 32 is 0xFF, which would pair ß with ÿ, whose
        // capital is 0x9F.
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) pair(c, c + 32);
        pair(0x8A, 0x9A);
        pair(0x8C, 0x9C);
        pair(0x8E, 0x9E);
        pair(0x9F, 0xFF);
        // Letters without a partner in the code page: ƒ, ª, µ, º, ß.
        alpha[0x83] = alpha[0xAA] = alpha[0xB5] = alpha[0xBA] = alpha[0xDF] = true;
    }
};
// Built at compile time, so the tables are ready even for code that runs during static
// initialization.
constexpr CaseTables Case;

// Plain char may be signed: without this step é (0xE9) would index the tables at -23.
unsigned char U8(char c) { return static_cast<unsigned char>(c); }

}  // namespace

// Outside 0x80-0x9F the code page agrees with Latin-1, so the byte value is already the code
// point.
char16_t CHByteToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? HighControls[byte - 0x80] : char16_t(byte);
}

// Inverse of CHByteToUnicode: every byte comes back from its own unit. A unit the code page lacks
// gives -1, and so does U+0080, because byte 0x80 stands for U+20AC.
int CHUnicodeToByte(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == unit) return 0x80 + i;
    return -1;
}

// Outside UTF-8 the result has exactly one unit per byte, embedded NULs included; the UTF-8 path
// may shorten the text.
std::u16string CHANSI2Unicode(std::string_view text, GS::CharCode code) {
    if (IsUtf8(code)) return GS::UTF8ToUTF16(text);
    std::u16string out;
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = CHByteToUnicode(U8(text[i]));
    return out;
}

std::string CHUnicode2ANSI(std::u16string_view text, GS::CharCode code) {
    if (IsUtf8(code)) return GS::UTF16ToUTF8(text);
    std::string out;
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        int b = CHUnicodeToByte(text[i]);
        // Replacement works per UTF-16 unit, so a character stored as a surrogate pair turns into
        // two question marks.
        out[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

char CHtoLower(char c) { return static_cast<char>(Case.lower[U8(c)]); }
char CHtoUpper(char c) { return static_cast<char>(Case.upper[U8(c)]); }

// Works in place and keeps the length, since no byte other than NUL maps to NUL. The bytes must be
// Windows-1252: in UTF-8 text a lead byte such as 0xC3 would become 0xE3 and break its sequence.
void CHtoLowerText(char* text) {
    if (text == nullptr) return;
    for (; *text != 0; ++text) *text = CHtoLower(*text);
}

void CHtoUpperText(char* text) {
    if (text == nullptr) return;
    for (; *text != 0; ++text) *text = CHtoUpper(*text);
}

bool CHIsDigit(char c) { return c >= '0' && c <= '9'; }
bool CHIsAlpha(char c) { return Case.alpha[U8(c)]; }
// 0xA0 is the no-break space of Windows-1252. It also occurs inside UTF-8 sequences (à is C3 A0),
// so this test suits single-byte text.
bool CHIsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || U8(c) == 0xA0;
}

namespace {
// Byte comparison of two NUL-terminated texts after mapping each byte.
template <typename Map>
Int32 CompareMapped(const char* a, const char* b, Map map) {
    // A null text compares as an empty one, equal to "" and below anything longer.
    const char* pa = a ? a : "";
    const char* pb = b ? b : "";
    for (;; ++pa, ++pb) {
        // Bytes are compared unsigned, which places accented letters after ASCII. A text that is a
        // prefix of the other comes first, because its NUL is the smaller byte. A map must keep 0
        // as 0 and send nothing else there, or the loop would end early or run past the
        // terminator.
        unsigned char ca = map(U8(*pa)), cb = map(U8(*pb));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}
unsigned char Same(unsigned char c) { return c; }
unsigned char AsciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
unsigned char AnsiLower(unsigned char c) { return Case.lower[c]; }
}  // namespace

// Folds A-Z alone: É (0xC9) and é (0xE9) stay different here, while CHCompareTexts finds them
// equal when case is ignored.
Int32 CHCompareASCII(const char* a, const char* b, bool caseSensitive) {
    return caseSensitive ? CompareMapped(a, b, Same) : CompareMapped(a, b, AsciiLower);
}

Int32 CHCompareTexts(const char* a, const char* b, bool caseSensitive) {
    // Windows-1252 texts: without case sensitivity accented letters fold as well.
    return caseSensitive ? CompareMapped(a, b, Same) : CompareMapped(a, b, AnsiLower);
}

namespace GS {

namespace {
// Upper-case partner of a lower-case UTF-16 unit, or the unit itself. Covers Latin-1,
// Latin Extended-A, Greek and Cyrillic, which is what the host's texts hold.
char16_t UpperOf(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 32;
    if (c < 0xB5) return c;
    // The micro sign takes the Greek capital mu, which LowerOf turns into the Greek small mu
    // (0x03BC), so this change does not reverse.
    if (c == 0xB5) return 0x039C;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x0178;
    if (c >= 0x0100 && c <= 0x017F) {
        if (c == 0x0131) return u'I';
        if (c == 0x017F) return u'S';
        // In these stretches the capital is even and its small letter follows it: 0x0101 gives
        // 0x0100. The gaps between them hold letters treated separately or left as they are, such
        // as 0x0138 and 0x0149.
        if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177))
            return (c & 1) ? c - 1 : c;
        // Here the parity is the other way round, with capitals odd: 0x013A gives 0x0139.
        if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return (c & 1) ? c : c - 1;
        return c;
    }
    if (c == 0x0192) return 0x0191;
    // Final sigma is kept out because 0x03C2 - 32 is 0x03A2, an unassigned code; it shares the
    // capital 0x03A3 with the ordinary sigma.
    if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return c - 32;
    if (c == 0x03C2) return 0x03A3;
    // The capitals of the accented vowels have a gap at 0x0387, so no single offset fits and a
    // table is used.
    if (c >= 0x03AC && c <= 0x03AF) {
        static constexpr char16_t up[] = {0x0386, 0x0388, 0x0389, 0x038A};
        return up[c - 0x03AC];
    }
    if (c == 0x03CC) return 0x038C;
    if (c == 0x03CD) return 0x038E;
    if (c == 0x03CE) return 0x038F;
    if (c >= 0x0430 && c <= 0x044F) return c - 32;
    if (c >= 0x0450 && c <= 0x045F) return c - 80;
    // Capitals are even in this block too, except in 0x04C1-0x04CE, where they are odd because
    // 0x04C0 has its partner at the far end, 0x04CF. The thousands sign and the combining marks
    // (0x0482-0x0489) have no case.
    if (c >= 0x0460 && c <= 0x04FF && c != 0x0482 && !(c >= 0x0483 && c <= 0x0489)) {
        if (c >= 0x04C1 && c <= 0x04CE) return (c & 1) ? c : c - 1;
        if (c == 0x04CF) return 0x04C0;
        if ((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x04FF))
            return (c & 1) ? c - 1 : c;
    }
    return c;
}

char16_t LowerOf(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x0100 && c <= 0x017F) {
        if (c == 0x0130) return u'i';
        if (c == 0x0178) return 0xFF;
        if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177))
            return (c & 1) ? c : c + 1;
        if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return (c & 1) ? c + 1 : c;
        return c;
    }
    if (c == 0x0191) return 0x0192;
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 32;
    if (c == 0x0386) return 0x03AC;
    // The offsets follow the uneven layout of the accented Greek capitals: 0x0388 + 37 is 0x03AD,
    // and 0x038E + 63 below is 0x03CD.
    if (c >= 0x0388 && c <= 0x038A) return c + 37;
    if (c == 0x038C) return 0x03CC;
    if (c == 0x038E || c == 0x038F) return c + 63;
    if (c >= 0x0410 && c <= 0x042F) return c + 32;
    if (c >= 0x0400 && c <= 0x040F) return c + 80;
    if (c >= 0x0460 && c <= 0x04FF) {
        if (c == 0x04C0) return 0x04CF;
        if (c >= 0x04C1 && c <= 0x04CE) return (c & 1) ? c + 1 : c;
        if ((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x04FF))
            return (c & 1) ? c : c + 1;
    }
    return c;
}

// Leading characters that ucstod and ucstol skip. 0xFEFF counts as one, so a byte order mark
// before a number does no harm.
bool IsUnicodeSpace(char16_t c) {
    return c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Copies the ASCII characters of a number's text from a UTF-16 text into a narrow
// buffer, stopping at the first unit that cannot belong to a number.
std::string AsciiPrefix(const char16_t* p) {
    std::string s;
    // Letters are let through for exponents and for words such as "inf"; from_chars decides later
    // where the number really ends. A comma stops the copy, so "1,5" reads as 1.
    for (; *p != 0 && *p < 0x80; ++p) {
        char c = static_cast<char>(*p);
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
                  c == '-' || c == '.';
        if (!ok) break;
        s += c;
    }
    return s;
}

}  // namespace

// Both case functions map one unit to one unit: ß has no capital here, and surrogates come back
// unchanged.
char16_t toulower(char16_t c) { return LowerOf(c); }
char16_t touupper(char16_t c) { return UpperOf(c); }

// Counts UTF-16 units, not characters: a surrogate pair counts as two. Null has length 0.
USize ucslen(const char16_t* text) {
    if (text == nullptr) return 0;
    const char16_t* p = text;
    while (*p != 0) ++p;
    return static_cast<USize>(p - text);
}

double ucstod(const char16_t* text, const char16_t** end) {
    // Set before anything is read, so that each early return reports that nothing was converted.
    if (end != nullptr) *end = text;
    if (text == nullptr) return 0.0;
    const char16_t* p = text;
    while (IsUnicodeSpace(*p)) ++p;
    bool negative = false;
    // from_chars accepts a minus but no plus, so the sign is taken off here and applied at the
    // end.
    if (*p == u'+' || *p == u'-') {
        negative = *p == u'-';
        ++p;
    }
    // Without this test from_chars would take the second minus itself, and "--5" would read as 5.
    if (*p == u'+' || *p == u'-') return 0.0;  // a second sign: no number
    std::string digits = AsciiPrefix(p);
    // from_chars reads the C locale's form whatever the process locale is.
    double value = 0.0;
    // The general format knows no hexadecimal: "0x10" reads as 0 and stops at the x.
    auto [last, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::general);
    if (last == digits.data()) return 0.0;  // nothing readable: no conversion, as strtod
    if (ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow zero, both with the sign, as strtod.
        bool tiny = false;
        for (const char* q = digits.data(); q < last; ++q) {
            if (*q == 'e' || *q == 'E') {
                tiny = q + 1 < last && q[1] == '-';
                break;
            }
        }
        value = tiny ? 0.0 : HUGE_VAL;
        // errno is written on a range error and never cleared, so a caller that tests it has to
        // zero it beforehand.
        errno = ERANGE;
    }
    // The narrow copy holds one char per unit starting at p, so an offset in it is the same offset
    // in the source text.
    if (end != nullptr) *end = p + (last - digits.data());
    return negative ? -value : value;
}

long ucstol(const char16_t* text, const char16_t** end, int base) {
    if (end != nullptr) *end = text;
    // An unusable base gives 0 with *end at the start of the text; errno is left alone.
    if (text == nullptr || base < 0 || base == 1 || base > 36) return 0;
    const char16_t* p = text;
    while (IsUnicodeSpace(*p)) ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') {
        negative = *p == u'-';
        ++p;
    }
    auto digitOf = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'z') return c - u'a' + 10;
        if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
        // Larger than any permitted base, so the digit loop also ends at the terminating NUL.
        return 99;
    };
    // The prefix is skipped only when a hex digit follows: "0xg" reads as 0 and stops at the x.
    // The tests run left to right, so nothing beyond the NUL is read.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && digitOf(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        // A leading zero means octal: "010" gives 8, and "09" gives 0 with *end at the 9.
        base = p[0] == u'0' ? 8 : 10;
    }
    // The magnitude is gathered unsigned, and a negative number may go one further than a positive
    // one.
    unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1ul : static_cast<unsigned long>(LONG_MAX);
    unsigned long acc = 0;
    bool any = false, overflow = false;
    for (; digitOf(*p) < base; ++p) {
        any = true;
        unsigned long d = static_cast<unsigned long>(digitOf(*p));
        // Tests before multiplying, so acc never wraps. With a 32-bit long and base 10, acc =
        // 214748364 may take a 7, as (2147483647 - 7) / 10 is 214748364, but not an 8, which gives
        // 214748363.
        if (overflow || acc > (limit - d) / static_cast<unsigned long>(base)) {
            overflow = true;
            // The remaining digits are still passed over, so *end lands after the whole number
            // even when it does not fit.
            continue;
        }
        acc = acc * static_cast<unsigned long>(base) + d;
    }
    // Spaces or a sign without a digit are no conversion, so *end stays at the start of the text.
    if (!any) return 0;
    if (end != nullptr) *end = p;
    if (overflow) {
        errno = ERANGE;
        return negative ? LONG_MIN : LONG_MAX;
    }
    // The magnitude of LONG_MIN does not fit in a long, so it is answered directly instead of
    // being negated.
    if (negative) return acc == limit ? LONG_MIN : -static_cast<long>(acc);
    return static_cast<long>(acc);
}

std::u16string UTF8ToUTF16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes, four bytes giving two
    // at most.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out += char16_t(b);
            ++i;
            continue;
        }
        // Length and the smallest code point of a well-formed sequence of that length.
        int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
        char32_t cp = len == 4 ? (b & 0x07) : len == 3 ? (b & 0x0F) : (b & 0x1F);
        int k = 1;
        // Stops at the end of the text or at the first byte that is no continuation, leaving in k
        // the number of bytes taken.
        for (; k < len && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        // Rejects cut-off sequences, overlong forms (E0 80 80), encoded surrogates (ED A0 80) and
        // values above 0x10FFFF. Overlong two-byte forms never get this far, since C0 and C1 are
        // not accepted as lead bytes.
        bool good = len != 0 && k == len && !(len == 3 && cp < 0x800) && !(len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
                    !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!good) {
            // A malformed sequence becomes one replacement character per bad unit run.
            out += char16_t(0xFFFD);
            // Only the bytes taken are skipped, so the byte that broke the sequence is read
            // afresh: E2 82 41 gives one replacement character and then A. A stray byte counts as
            // one.
            i += k > 1 ? k : 1;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits
            // give 0xD83D and lower ten bits 0xDE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i += len;
    }
    return out;
}

std::string UTF16ToUTF8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // Joins the pair again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The low
            // half is used up here, hence the extra step of i.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Six bits go into each following byte: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Reached only by code points joined from a pair: 0x1F600 becomes F0 9F 98 80.
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace GS
