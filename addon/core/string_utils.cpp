// Conversions between narrow, wide and number texts, case changes, trimming and XML escaping.
#include "core/string_utils.h"

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/gsroot/GSCharCode.hpp"

namespace Archi_frame {

namespace {

// Numbers are printed into a fixed buffer; 50 bytes hold every value of these formats.
constexpr std::size_t number_buffer = 50;

template <typename T>
std::string print_number(const char* format, T value) {
    char buffer[number_buffer];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    if (n < 0) return std::string();
    return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1);
}

// Number texts are ASCII: every byte is its own UTF-16 unit.
std::u16string widen_ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::int32_t clamp_to_int32(long value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

bool is_trimmed(char16_t c, bool line_feeds) {
    return c == u' ' || c == u'\t' || c == u'\0' || c == u'\r' || (line_feeds && c == u'\n');
}

template <typename Out>
void append_reference(Out& out, std::uint32_t value) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "&#%" PRIu32 ";", value);
    for (int i = 0; i < n; ++i) out.push_back(static_cast<typename Out::value_type>(digits[i]));
}

template <typename Out>
void append_ascii(Out& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<typename Out::value_type>(*text));
}

// The entity of one of the five reserved characters, or null.
const char* entity_of(char32_t c) {
    switch (c) {
    case U'&': return "&amp;";
    case U'<': return "&lt;";
    case U'>': return "&gt;";
    case U'\'': return "&apos;";
    case U'"': return "&quot;";
    default: return nullptr;
    }
}

}  // namespace

// Case.

std::string to_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = CHtoUpper(c);
    return out;
}

std::string to_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = CHtoLower(c);
    return out;
}

std::string capitalise(std::string_view text) {
    std::string out(text);
    if (!out.empty()) out[0] = CHtoUpper(out[0]);
    return out;
}

std::u16string wide_to_upper(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = GS::touupper(c);
    return out;
}

std::u16string wide_to_lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = GS::toulower(c);
    return out;
}

std::u16string wide_capitalise(std::u16string_view text) {
    std::u16string out(text);
    if (!out.empty()) out[0] = GS::touupper(out[0]);
    return out;
}

// Numbers to text.

std::string int_to_string(std::int32_t value) { return print_number("%i", static_cast<int>(value)); }
std::string float_to_string(float value) { return print_number("%.6g", static_cast<double>(value)); }
std::string real_to_string(double value) { return print_number("%.14g", value); }
std::string int64_to_string(std::int64_t value) { return print_number("%lli", static_cast<long long>(value)); }
std::string uint32_to_string(std::uint32_t value) { return print_number("%" PRIu32, value); }
std::u16string int_to_unicode(std::int32_t value) { return widen_ascii(int_to_string(value)); }
std::u16string float_to_unicode(float value) { return widen_ascii(float_to_string(value)); }
std::u16string real_to_unicode(double value) { return widen_ascii(real_to_string(value)); }
std::u16string int64_to_unicode(std::int64_t value) { return widen_ascii(int64_to_string(value)); }
std::u16string uint32_to_unicode(std::uint32_t value) { return widen_ascii(uint32_to_string(value)); }

// Text to numbers.

double string_to_real(const std::string& text) { return std::atof(text.c_str()); }

double c_string_to_real(const char* text, char** end) {
    if (!text) {
        if (end) *end = nullptr;
        return 0.0;
    }
    return std::strtod(text, end);
}

std::int32_t string_to_long(const std::string& text) { return clamp_to_int32(std::strtol(text.c_str(), nullptr, 10)); }

double unicode_to_real(const std::u16string& text) { return GS::ucstod(text.c_str(), nullptr); }

double unicode_c_string_to_real(const char16_t* text, const char16_t** end) {
    if (!text) {
        if (end) *end = nullptr;
        return 0.0;
    }
    return GS::ucstod(text, end);
}

std::int32_t unicode_to_long(const std::u16string& text) {
    return clamp_to_int32(GS::ucstol(text.c_str(), nullptr, 10));
}

// Time and GUID.

std::string time_to_string(std::uint32_t time, std::uint32_t flags) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm parts{};
    if (!gmtime_r(&t, &parts)) return std::string();
    const bool date = (flags & time_date) != 0 || (flags & (time_date | time_clock)) == 0;
    const bool clock = (flags & time_clock) != 0 || (flags & (time_date | time_clock)) == 0;
    const char* format = date && clock ? "%Y-%m-%d %H:%M:%S" : date ? "%Y-%m-%d" : "%H:%M:%S";
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &parts);
    return std::string(buffer, n);
}

std::u16string time_to_unicode(std::uint32_t time, std::uint32_t flags) {
    return widen_ascii(time_to_string(time, flags));
}

std::string guid_to_string(const API_Guid& guid) {
    try {
        return guid.ConvertToString();
    } catch (...) {
        return std::string();
    }
}

std::u16string guid_to_unicode(const API_Guid& guid) { return widen_ascii(guid_to_string(guid)); }
GS::UniString guid_to_unicode_string(const API_Guid& guid) { return GS::UniString(guid_to_unicode(guid)); }

// Code pages.

std::u16string ansi_to_unicode(std::string_view text) {
    std::u16string result;
    try {
        const std::size_t nul = text.find('\0');
        if (nul != std::string_view::npos) text = text.substr(0, nul);
        result = CHANSI2Unicode(text, GS::CharCode::Default);
    } catch (...) {
    }
    return result;
}

std::string unicode_to_ansi(std::u16string_view text) {
    std::string result;
    try {
        const std::size_t nul = text.find(u'\0');
        if (nul != std::u16string_view::npos) text = text.substr(0, nul);
        result = CHUnicode2ANSI(text, GS::CharCode::Default);
    } catch (...) {
    }
    return result;
}

std::u16string to_unicode(const std::string& text) { return ansi_to_unicode(text); }
std::u16string to_unicode(const char* text) { return text ? ansi_to_unicode(text) : std::u16string(); }
GS::UniString to_unicode_string(const std::string& text) { return GS::UniString(ansi_to_unicode(text)); }
void assign_unicode(std::u16string& target, const char* text) { target = to_unicode(text); }
std::string to_ansi(const std::u16string& text) { return unicode_to_ansi(text); }
std::string to_ansi(const GS::UniString& text) { return unicode_to_ansi(text.str()); }
std::string to_ansi_string(const std::u16string& text) { return unicode_to_ansi(text); }
std::string to_ansi_string(const GS::UniString& text) { return unicode_to_ansi(text.str()); }
void assign_ansi_string(std::string& target, const std::string& source) { target = source; }
void assign_ansi_string(std::string& target, const GS::UniString& source) { target = unicode_to_ansi(source.str()); }

int compare_texts(const char* a, const char* b, std::int32_t case_type, std::int32_t char_code) {
    return CHCompareTexts(a ? a : "", b ? b : "", case_type == compare_case_sensitive);
}

// XML. One pass replacing each reserved character gives what one pass per character
// gives: no entity contains a reserved character other than its own leading "&".

std::string xml_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (const char* e = entity_of(static_cast<unsigned char>(c))) append_ascii(out, e);
        else out.push_back(c);
    }
    return out;
}

std::u16string wide_xml_escape(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (const char* e = entity_of(c)) append_ascii(out, e);
        else out.push_back(c);
    }
    return out;
}

// A byte above 127 is referenced by the character it stands for in the code page: for
// 0xA0-0xFF that is the byte's own value, while 0x80-0x9F hold other characters (0x80 is
// the euro sign, U+20AC), which a reference to the byte's value would replace by a
// control character.
std::string xml_encode(std::string_view text, bool all_entities) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c > 127) append_reference(out, CHByteToUnicode(c));
        else if (c == '&' || (all_entities && entity_of(c))) append_ascii(out, entity_of(c));
        else out.push_back(ch);
    }
    return out;
}

// A character outside the Basic Multilingual Plane is one reference to its code point: a
// reference to a lone surrogate unit is not well-formed XML and no reader accepts it, so
// an unpaired surrogate becomes the replacement character U+FFFD.
std::u16string wide_xml_encode(std::u16string_view text, bool all_entities) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const std::uint32_t code = 0x10000u + ((std::uint32_t(c) - 0xD800u) << 10) + (std::uint32_t(text[i + 1]) - 0xDC00u);
            append_reference(out, code);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            append_reference(out, 0xFFFDu);
        } else if (c > 127) {
            append_reference(out, c);
        } else if (c == u'&' || (all_entities && entity_of(c))) {
            append_ascii(out, entity_of(c));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A reader turns a raw carriage return into a line feed, and in an attribute value a raw tab,
// line feed or carriage return into a blank: the three are written as references, so that the
// text reads back as it was. The other control characters (and U+FFFE, U+FFFF) are not
// characters of an XML document at all, even as references: like a lone surrogate they stand as
// the replacement character, so that the document stays readable.
std::u16string xml_encode_text(std::u16string_view text) {
    const auto own_reference = [](char16_t c) { return c < 0x20 || c == 0xFFFE || c == 0xFFFF; };
    std::u16string out;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !own_reference(text[i])) continue;
        out += wide_xml_encode(text.substr(from, i - from), true);
        if (i < text.size()) {
            const char16_t c = text[i];
            append_reference(out, c == u'\t' || c == u'\n' || c == u'\r' ? std::uint32_t(c) : 0xFFFDu);
        }
        from = i + 1;
    }
    return out;
}

// Trims.

std::u16string wide_trim_leading(std::u16string_view text, bool line_feeds) {
    std::size_t first = 0;
    while (first < text.size() && is_trimmed(text[first], line_feeds)) ++first;
    return std::u16string(text.substr(first));
}

std::u16string wide_trim_trailing(std::u16string_view text, bool line_feeds) {
    std::size_t end = text.size();
    while (end > 0 && is_trimmed(text[end - 1], line_feeds)) --end;
    return std::u16string(text.substr(0, end));
}

std::u16string wide_trim(std::u16string_view text, bool line_feeds) {
    return wide_trim_trailing(wide_trim_leading(text, line_feeds), line_feeds);
}

// Paths and buffers.

std::string& strip_path_components(std::string& path, std::uint32_t count) {
    if (count == 0) return path;
    std::size_t end = path.size();  // the components lie in [0, end)
    if (end > 0 && path[end - 1] == '\\') --end;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t sep = end == 0 ? std::string::npos : path.rfind('\\', end - 1);
        if (sep == std::string::npos) {
            path.clear();
            return path;
        }
        end = sep;
    }
    path.resize(end + 1);
    return path;
}

std::string string_from_buffer(const void* buffer, std::uint32_t length) {
    if (!buffer || length == 0) return std::string();
    return std::string(static_cast<const char*>(buffer), length);
}

}  // namespace Archi_frame
