// Natural order of element names, case-insensitive containment, the number test and the
// text up to a character.
#include "core/name_order.h"

#include "core/localised_strings.h"
#include "platform/gsroot/GSCharCode.hpp"

namespace Archi_frame {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

Name_parts split_name_number(std::string_view name) {
    const std::size_t blank = name.find(' ');
    if (blank != std::string_view::npos) name = name.substr(0, blank);
    // The number part is the shortest front cut whose rest is a number: the run of digits
    // and points at the end, with a minus sign in front of it when there is one.
    std::size_t start = name.size();
    while (start > 0 && (is_digit(name[start - 1]) || name[start - 1] == '.')) --start;
    if (start > 0 && name[start - 1] == '-') --start;
    return {name.substr(0, start), name.substr(start)};
}

bool compare_names_natural(std::string_view a, std::string_view b) {
    const Name_parts pa = split_name_number(a);
    const Name_parts pb = split_name_number(b);
    const std::string ta(pa.text), tb(pb.text);
    const Int32 order = CHCompareASCII(ta.c_str(), tb.c_str(), compare_case_sensitive == 1);
    if (order != 0) return order < 0;
    return string_to_real(std::string(pa.number)) < string_to_real(std::string(pb.number));
}

bool string_contains(std::string_view text, std::string_view part, bool ignore_case) {
    if (part.size() > text.size()) return false;
    if (!ignore_case) return text.find(part) != std::string_view::npos;
    return make_lower(text).find(make_lower(part)) != std::string::npos;
}

bool string_is_number(std::string_view text, bool integer_only) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) continue;
        if (c == '-' && i == 0) continue;
        if (c == '.' && !integer_only) continue;
        return false;
    }
    return true;
}

std::string string_up_to(std::string_view text, char c, bool before) {
    const std::size_t at = text.find(c);
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, before ? at : at + 1));
}

}  // namespace Archi_frame
