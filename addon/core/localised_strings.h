// The add-on's texts from its string lists (a list id and a 1-based index), used as printf
// formats with the caller's arguments, and the small text operations beside them.
//
// A format may come from outside the add-on (a translated string list, a library part),
// so it never reaches printf with directives the call site did not supply: the loaders
// are variadic templates that record each argument's kind (integer, floating, C string,
// pointer) and check the text's conversion directives against them, in count and kind,
// before formatting. On a mismatch the text is not formatted with the arguments: it is
// shown with its directives left as they stand and "%%" as "%". "%n" is never accepted.
#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/gsroot/UniString.hpp"

namespace Archi_frame {

namespace format_detail {

enum class Arg_kind : std::uint8_t { integer, floating, c_string, pointer };

struct Arg {
    Arg_kind kind = Arg_kind::integer;
    std::uint64_t integer = 0;  // two's complement bits of any integer type
    double floating = 0;
    const char* text = nullptr;
    const void* pointer = nullptr;
};

template <typename T>
Arg make_arg(const T& value) {
    using U = std::remove_cvref_t<T>;
    Arg a;
    if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
        a.kind = Arg_kind::integer;
        if constexpr (std::is_enum_v<U>)
            a.integer = static_cast<std::uint64_t>(static_cast<std::underlying_type_t<U>>(value));
        else
            a.integer = static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        a.kind = Arg_kind::floating;
        a.floating = static_cast<double>(value);
    } else if constexpr (std::is_same_v<U, std::string>) {
        a.kind = Arg_kind::c_string;
        a.text = value.c_str();
    } else if constexpr (std::is_convertible_v<const U&, const char*>) {
        a.kind = Arg_kind::c_string;
        a.text = static_cast<const char*>(value);
    } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
        static_assert(!std::is_convertible_v<U, const char16_t*>,
                      "wide text cannot be formatted: pass narrow_string(text)");
        a.kind = Arg_kind::pointer;
        a.pointer = static_cast<const void*>(value);
    } else {
        static_assert(sizeof(U) == 0,
                      "format arguments are integers, floating values, C strings or std::string");
    }
    return a;
}

// True when the directives of `format` take exactly `count` arguments of these kinds.
bool directives_match(const char* format, const Arg* args, std::size_t count);
// The format with every "%%" made "%" and every other directive left as it stands.
std::string unexpanded(const char* format);
// Formats after the check; on a mismatch answers unexpanded(format). Null gives "".
std::string format_checked(const char* format, const Arg* args, std::size_t count);
// Reads item `index` of list `list_id` (localisable or fixed) from the add-on's module
// and formats it; the failure text when the item is missing.
std::string load_and_format(bool localised, std::uint16_t list_id, std::int16_t index, const Arg* args,
                            std::size_t count);

}  // namespace format_detail

// printf-style formatting of a format the caller does not control, with the check above.
template <typename... Args>
std::string format_text(const char* format, const Args&... args) {
    const std::array<format_detail::Arg, sizeof...(Args)> list{format_detail::make_arg(args)...};
    return format_detail::format_checked(format, list.data(), list.size());
}

// Item `index` of the localisable list `list_id` formatted with `args`; when it is missing,
// "Failed to load localised string resource (id = I, index = N)" with I and N as signed
// 16-bit numbers. The previously active resource module is active again afterwards.
template <typename... Args>
std::string load_localised_string(std::uint16_t list_id, std::int16_t index, const Args&... args) {
    const std::array<format_detail::Arg, sizeof...(Args)> list{format_detail::make_arg(args)...};
    return format_detail::load_and_format(true, list_id, index, list.data(), list.size());
}

// The same from the fixed lists; failure text "Failed to load fixed string resource (...)".
template <typename... Args>
std::string load_fixed_string(std::uint16_t list_id, std::int16_t index, const Args&... args) {
    const std::array<format_detail::Arg, sizeof...(Args)> list{format_detail::make_arg(args)...};
    return format_detail::load_and_format(false, list_id, index, list.data(), list.size());
}

// A text without directives ("%%" still gives "%").
std::string load_resource_string(std::uint16_t list_id, std::int16_t index, bool localised = true);

// A copy without leading and trailing blanks, tabs, NULs and carriage returns, and line
// feeds when `trim_line_feeds`.
std::string trim_string(std::string_view text, bool trim_line_feeds = false);
std::string make_lower(std::string_view text);
std::string make_upper(std::string_view text);
// Narrow copies of wide text (Windows-1252; units without a byte become '?').
std::string narrow_string(const std::u16string& text);
std::string narrow_string(const GS::UniString& text);
std::string narrow_from_utf16(const char16_t* text);  // NUL-terminated; null gives ""
void assign_narrow(std::string& target, const std::u16string& source);
void assign_narrow(std::string& target, const GS::UniString& source);
// Wide copy of a narrow NUL-terminated text; null gives the empty text.
std::u16string wide_string(const char* text);
std::u16string wide_string(const std::string& text);
// Decimal text of a 32-bit signed integer.
std::string integer_text(std::int32_t value);
// The units from `position`, at most `count`; empty at or past the end.
std::u16string wide_substring(const std::u16string& text, std::size_t position,
                              std::size_t count = std::u16string::npos);
// True when `part` occurs in `text` (an empty part always does).
bool wide_contains(const std::u16string& text, const std::u16string& part, bool ignore_case);

// Numbered names: the prefix followed by a counter that grows by one per name.
class panel_id_sequence {
public:
    explicit panel_id_sequence(std::string prefix) : prefix_(std::move(prefix)) {}
    panel_id_sequence(std::string prefix, std::int32_t start) : prefix_(std::move(prefix)), counter_(start) {}
    // The prefix and the counter's decimal text; then the counter grows by one.
    std::string next();
    std::int32_t number() const { return counter_; }
    const std::string& prefix() const { return prefix_; }

private:
    std::string prefix_;
    std::int32_t counter_ = 1;
};

}  // namespace Archi_frame
