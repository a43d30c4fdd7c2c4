// Reading the add-on's string lists and formatting them with printf directives checked
// against the caller's arguments, so a translated format cannot read past them.
#include "core/localised_strings.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/resources.h"
#include "core/string_utils.h"

namespace Archi_frame {

namespace format_detail {

namespace {

// A width or precision above this is refused: a format from outside must not make the
// add-on print megabytes of padding.
constexpr long max_field = 4096;

// Groups the conversion letters by the argument they need; the letter itself is kept in
// Directive::conv, since "x" and "X" share a group but print differently.
enum class Conversion : std::uint8_t { signed_integer, unsigned_integer, character, floating, text, pointer };

enum class Length : std::uint8_t { none, hh, h, l, ll, L };

// One parsed directive. walk resumes at `end`, and format_checked rebuilds a printf pattern from
// the other members instead of passing the original text on.
struct Directive {
    const char* begin = nullptr;  // the '%'
    const char* end = nullptr;    // one past the conversion character
    std::string flags;
    bool width_star = false;
    long width = -1;              // -1: none
    bool precision_star = false;
    long precision = -1;          // -1: none
    Length length = Length::none;
    Conversion conversion = Conversion::signed_integer;
    char conv = 'd';
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads digits into `value`; false when the number exceeds max_field.
bool read_number(const char*& p, long& value) {
    value = 0;
    // The limit is tested after each digit, so value never exceeds 40969 and cannot overflow
    // however long the number is. With no digit at all the result is 0 and true, which makes "%.f"
    // a precision of 0, as in printf.
    while (is_digit(*p)) {
        value = value * 10 + (*p - '0');
        if (value > max_field) return false;
        ++p;
    }
    return true;
}

// Parses the directive at `p` (just after the '%'); false when it is not one this
// formatter accepts (positional arguments, "%n", wide texts, an unknown conversion).
bool parse_directive(const char* percent, Directive& d) {
    d = Directive{};
    d.begin = percent;
    // The flag loop tests for the terminator first because strchr also finds '\0', which would
    // carry p past the end of the text. A leading zero is taken as a flag, so "%05d" has flag "0"
    // and width 5.
    const char* p = percent + 1;
    while (*p && std::strchr("-+ #0", *p)) d.flags.push_back(*p++);
    if (*p == '*') {
        d.width_star = true;
        ++p;
    } else if (is_digit(*p)) {
        if (!read_number(p, d.width)) return false;
        if (*p == '$') return false;  // positional argument
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            d.precision_star = true;
            ++p;
        } else if (!read_number(p, d.precision)) {
            return false;
        }
    }
    switch (*p) {
    case 'h':
        ++p;
        if (*p == 'h') { d.length = Length::hh; ++p; } else d.length = Length::h;
        break;
    case 'l':
        ++p;
        if (*p == 'l') { d.length = Length::ll; ++p; } else d.length = Length::l;
        break;
    // These size prefixes are all read as 64-bit, whatever the width of the matching type on the
    // platform.
    case 'j': case 'z': case 't': case 'q':
        d.length = Length::ll;
        ++p;
        break;
    case 'L':
        d.length = Length::L;
        ++p;
        break;
    case 'I':  // the Windows forms I64, I32 and I
        // The tests run left to right and stop at the first mismatch, so the terminator is never
        // passed. "%I64d" becomes ll, "%I32d" a plain int, and a bare "%Id" 64-bit.
        if (p[1] == '6' && p[2] == '4') { d.length = Length::ll; p += 3; }
        else if (p[1] == '3' && p[2] == '2') { d.length = Length::none; p += 3; }
        else { d.length = Length::ll; ++p; }
        break;
    default:
        break;
    }
    d.conv = *p;
    switch (*p) {
    case 'd': case 'i':
        d.conversion = Conversion::signed_integer;
        if (d.length == Length::L) d.length = Length::ll;
        break;
    case 'u': case 'o': case 'x': case 'X':
        d.conversion = Conversion::unsigned_integer;
        if (d.length == Length::L) d.length = Length::ll;
        break;
    case 'c':
        if (d.length != Length::none) return false;  // wide characters
        d.conversion = Conversion::character;
        break;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        // Both l and L are accepted but not written into the rebuilt pattern, so "%Lf" prints the
        // stored floating value just as "%f" does.
        if (d.length != Length::none && d.length != Length::l && d.length != Length::L) return false;
        d.conversion = Conversion::floating;
        break;
    case 's':
        if (d.length != Length::none) return false;  // wide texts
        d.conversion = Conversion::text;
        break;
    case 'p':
        if (d.length != Length::none) return false;
        d.conversion = Conversion::pointer;
        break;
    // A lone '%' at the end of the text lands here with *p at the terminator, so `end` is never
    // set beyond it.
    default:  // "%n", the end of the text, anything unknown
        return false;
    }
    d.end = p + 1;
    return true;
}

// This check is what allows format_checked to read one member of an Arg without asking its kind.
// Pointer is the exception: it accepts two kinds, and format_checked tells them apart again.
bool kind_fits(Conversion c, Arg_kind kind) {
    switch (c) {
    case Conversion::signed_integer:
    case Conversion::unsigned_integer:
    case Conversion::character: return kind == Arg_kind::integer;
    case Conversion::floating: return kind == Arg_kind::floating;
    case Conversion::text: return kind == Arg_kind::c_string;
    case Conversion::pointer: return kind == Arg_kind::pointer || kind == Arg_kind::c_string;
    }
    return false;
}

// Walks the format: literal runs go to `literal`, directives to `directive`; false at
// the first directive that is not accepted.
template <typename Literal, typename DirectiveFn>
bool walk(const char* format, Literal literal, DirectiveFn directive) {
    // `run` marks the start of literal text not yet handed over. "5%% of %d" gives the literals
    // "5", "%" and " of ", then the directive, then an empty literal, so the callbacks must accept
    // empty ranges. On a false return they have already seen everything before the refused
    // directive.
    const char* run = format;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            ++p;
            continue;
        }
        literal(run, p);
        if (p[1] == '%') {
            literal(p, p + 1);
            p += 2;
            run = p;
            continue;
        }
        Directive d;
        if (!parse_directive(p, d)) return false;
        if (!directive(d)) return false;
        p = d.end;
        run = p;
    }
    literal(run, p);
    return true;
}

template <typename T>
void append_printf(std::string& out, const std::string& pattern, T value) {
    // The first call only measures; the second writes. Since snprintf also writes a terminator,
    // out grows by n + 1 and is then cut back to n. An error or an empty result adds nothing.
    const int n = std::snprintf(nullptr, 0, pattern.c_str(), value);
    if (n <= 0) return;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::snprintf(out.data() + at, static_cast<std::size_t>(n) + 1, pattern.c_str(), value);
    out.resize(at + static_cast<std::size_t>(n));
}

// printf reads a '*' argument as an int, so only the low 32 bits count and they are signed:
// 0xFFFFFFF8 gives -8.
long star_value(const Arg& a) { return static_cast<long>(static_cast<int>(static_cast<std::uint32_t>(a.integer))); }

}  // namespace

// True only if every argument is used exactly once, in order and with a fitting kind. Stars take
// theirs before the value, so "%*.*f" needs integer, integer, floating; "%d" with two arguments
// fails on the final count. A null format matches only an empty argument list.
bool directives_match(const char* format, const Arg* args, std::size_t count) {
    if (!format) return count == 0;
    std::size_t next = 0;
    auto take = [&](Conversion c) {
        if (next >= count || !kind_fits(c, args[next].kind)) return false;
        ++next;
        return true;
    };
    const bool ok = walk(
        format, [](const char*, const char*) {},
        [&](const Directive& d) {
            if (d.width_star && !take(Conversion::signed_integer)) return false;
            if (d.precision_star && !take(Conversion::signed_integer)) return false;
            return take(d.conversion);
        });
    return ok && next == count;
}

// The fallback when format and arguments disagree: directives stay visible and only "%%" shrinks
// to "%", so "%d%%" becomes "%d%".
std::string unexpanded(const char* format) {
    std::string out;
    if (!format) return out;
    for (const char* p = format; *p; ++p) {
        out.push_back(*p);
        if (p[0] == '%' && p[1] == '%') ++p;
    }
    return out;
}

std::string format_checked(const char* format, const Arg* args, std::size_t count) {
    if (!format) return std::string();
    // Everything below relies on this test: it walked the same format, so args[next++] needs no
    // bound check and the result of the second walk can be ignored. Both callbacks must take
    // arguments in the same order, or the check no longer covers the reads.
    if (!directives_match(format, args, count)) return unexpanded(format);
    std::string out;
    std::size_t next = 0;
    walk(
        format, [&](const char* b, const char* e) { out.append(b, e); },
        [&](const Directive& d) {
            std::string flags = d.flags;
            long width = d.width;
            long precision = d.precision;
            if (d.width_star) {
                width = star_value(args[next++]);
                if (width < 0) {  // a negative width means left-justified
                    flags.push_back('-');
                    // A width of -8 becomes the flag '-' and 8. LONG_MIN is handled apart because
                    // its negation overflows where long has 32 bits.
                    width = width == LONG_MIN ? max_field : -width;
                }
            }
            if (d.precision_star) {
                precision = star_value(args[next++]);
                if (precision < 0) precision = -1;  // a negative precision means none
            }
            // Numbers written in the format were limited by read_number, but star values come from
            // the arguments and are limited only here.
            if (width > max_field) width = max_field;
            if (precision > max_field) precision = max_field;
            // The length prefix is left out on purpose of the value being converted beforehand:
            // "%05d" with 42 becomes "%05lld" and prints 00042.
            std::string pattern = "%" + flags;
            if (width >= 0) pattern += std::to_string(width);
            if (precision >= 0) pattern += "." + std::to_string(precision);
            const Arg& a = args[next++];
            switch (d.conversion) {
            case Conversion::signed_integer: {
                // The value is cut to the directive's length first and then widened, so a single
                // "ll" pattern serves all lengths. "%hhd" with 300 keeps the low byte and prints
                // 44.
                long long v;
                switch (d.length) {
                case Length::hh: v = static_cast<signed char>(a.integer); break;
                case Length::h: v = static_cast<short>(a.integer); break;
                case Length::none: v = static_cast<int>(static_cast<std::uint32_t>(a.integer)); break;
                default: v = static_cast<long long>(a.integer); break;
                }
                append_printf(out, pattern + "ll" + d.conv, v);
                break;
            }
            case Conversion::unsigned_integer: {
                // Without a length only 32 bits are kept, so an argument with all 64 bits set
                // prints as ffffffff under "%x", not as sixteen digits.
                unsigned long long v;
                switch (d.length) {
                case Length::hh: v = static_cast<unsigned char>(a.integer); break;
                case Length::h: v = static_cast<unsigned short>(a.integer); break;
                case Length::none: v = static_cast<std::uint32_t>(a.integer); break;
                default: v = a.integer; break;
                }
                append_printf(out, pattern + "ll" + d.conv, v);
                break;
            }
            case Conversion::character:
                append_printf(out, pattern + 'c', static_cast<int>(static_cast<unsigned char>(a.integer)));
                break;
            case Conversion::floating:
                append_printf(out, pattern + d.conv, a.floating);
                break;
            case Conversion::text:
                // Passing null to "%s" is undefined in printf, so a null text prints as an empty
                // one, still padded to the width.
                append_printf(out, pattern + 's', a.text ? a.text : "");
                break;
            case Conversion::pointer:
                append_printf(out, pattern + 'p', a.kind == Arg_kind::pointer ? a.pointer : static_cast<const void*>(a.text));
                break;
            }
            return true;
        });
    return out;
}

namespace {

// Strings are read into a buffer of this size; a text that fills it is read again into
// a larger one, up to the last size.
constexpr std::size_t first_buffer = 10240;
// A threshold at which retrying stops, not the largest size: quadrupling from 10240 goes through
// 655360 to 2621440, and that last read is accepted even if full.
constexpr std::size_t last_buffer = 1 << 20;

bool read_string(bool localised, std::uint16_t list_id, std::int16_t index, std::string& text) {
    Own_resources own;
    std::vector<char> buffer(first_buffer);
    for (;;) {
        // Should the call succeed without writing anything, the text reads as empty.
        buffer[0] = '\0';
        const bool ok = localised ? host_resource_string_get(buffer.data(), buffer.size(), list_id, index)
                                  : host_fixed_resource_string_get(buffer.data(), buffer.size(), list_id, index);
        if (!ok) return false;
        const std::size_t n = strnlen(buffer.data(), buffer.size());
        // A text that leaves no spare character besides the terminator may have been cut short, so
        // it is read again. strnlen keeps the scan inside the buffer even without a terminator; in
        // that case the last round drops the final character.
        if (n + 1 < buffer.size() || buffer.size() >= last_buffer) {
            text.assign(buffer.data(), n < buffer.size() ? n : buffer.size() - 1);
            return true;
        }
        buffer.assign(buffer.size() * 4, '\0');
    }
}

}  // namespace

std::string load_and_format(bool localised, std::uint16_t list_id, std::int16_t index, const Arg* args,
                            std::size_t count) {
    std::string raw;
    if (!read_string(localised, list_id, index, raw)) {
        // The failure text is returned in place of the string, so callers get no separate error.
        // The list id is printed as signed: 40000 appears as -25536.
        return std::string(localised ? "Failed to load localised string resource (id = "
                                     : "Failed to load fixed string resource (id = ") +
               std::to_string(static_cast<std::int16_t>(list_id)) + ", index = " + std::to_string(index) + ")";
    }
    return format_checked(raw.c_str(), args, count);
}

}  // namespace format_detail

// With no arguments a text containing directives comes back with them unexpanded, while "%%" still
// becomes "%".
std::string load_resource_string(std::uint16_t list_id, std::int16_t index, bool localised) {
    return format_detail::load_and_format(localised, list_id, index, nullptr, 0);
}

// Trims both ends and leaves inner characters alone; a text of nothing but trimmed characters
// gives an empty string. If line feeds are kept, one at the end also protects what stands before
// it: "a \r\n" is returned unchanged.
std::string trim_string(std::string_view text, bool trim_line_feeds) {
    auto trimmed = [trim_line_feeds](char c) {
        return c == ' ' || c == '\t' || c == '\0' || c == '\r' || (trim_line_feeds && c == '\n');
    };
    std::size_t first = 0, end = text.size();
    while (first < end && trimmed(text[first])) ++first;
    while (end > first && trimmed(text[end - 1])) --end;
    return std::string(text.substr(first, end - first));
}

std::string make_lower(std::string_view text) { return to_lower(text); }
std::string make_upper(std::string_view text) { return to_upper(text); }
std::string narrow_string(const std::u16string& text) { return to_ansi(text); }
std::string narrow_string(const GS::UniString& text) { return to_ansi(text); }

std::string narrow_from_utf16(const char16_t* text) {
    // Building a string view from a null pointer is undefined, so null is answered with an empty
    // string first.
    return text ? unicode_to_ansi(std::u16string_view(text)) : std::string();
}

void assign_narrow(std::string& target, const std::u16string& source) { target = to_ansi(source); }
void assign_narrow(std::string& target, const GS::UniString& source) { target = to_ansi(source); }
std::u16string wide_string(const char* text) { return to_unicode(text); }
std::u16string wide_string(const std::string& text) { return to_unicode(text); }
std::string integer_text(std::int32_t value) { return int64_to_string(value); }

std::u16string wide_substring(const std::u16string& text, std::size_t position, std::size_t count) {
    // substr throws when the position lies beyond the end, so such a position is answered with an
    // empty string; a count that reaches too far is simply clipped.
    if (position >= text.size()) return std::u16string();
    return text.substr(position, count);
}

bool wide_contains(const std::u16string& text, const std::u16string& part, bool ignore_case) {
    if (part.size() > text.size()) return false;
    if (!ignore_case) return text.find(part) != std::u16string::npos;
    // Lowers both sides, so neither argument needs to be in lower case already.
    return wide_to_lower(text).find(wide_to_lower(part)) != std::u16string::npos;
}

std::string panel_id_sequence::next() {
    std::string id = prefix_ + integer_text(counter_);
    // The id was built from the old value, so the first one carries the counter's starting number.
    // Adding in unsigned avoids signed overflow: after 2147483647 the counter continues at
    // -2147483648.
    counter_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter_) + 1u);
    return id;
}

}  // namespace Archi_frame
