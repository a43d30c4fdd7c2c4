// Small text functions of the framing code: the natural order of element names (F2 before
// F10), containment that can ignore case, the number test, and the text up to a character.
#pragma once
#include <concepts>
#include <string>
#include <string_view>

#include "core/string_utils.h"  // string_to_real

namespace Archi_frame {

// True when name a sorts before name b. Each name is cut at its first blank, then split
// into a text part and a trailing number part (the longest tail that is a number); text
// parts compare by the host's ASCII comparison, equal ones by the numbers' values (an
// empty number part counts as 0). A strict weak ordering, usable by std::sort.
bool compare_names_natural(std::string_view a, std::string_view b);

// The same for anything that gives its name (the element wrappers), or pointers to it.
template <typename E>
    requires requires(const E& e) { { e.name() } -> std::convertible_to<std::string>; }
bool compare_names_natural(const E& a, const E& b) {
    return compare_names_natural(std::string(a.name()), std::string(b.name()));
}
template <typename E>
    requires requires(const E& e) { { e.name() } -> std::convertible_to<std::string>; }
bool compare_names_natural(const E* a, const E* b) {
    return compare_names_natural(std::string(a->name()), std::string(b->name()));
}

// The split used by the order: the text part and the number part of a name (after the
// cut at the first blank).
struct Name_parts {
    std::string_view text;
    std::string_view number;
};
Name_parts split_name_number(std::string_view name);

// True when `part` occurs in `text`; an empty part is always found.
bool string_contains(std::string_view text, std::string_view part, bool ignore_case);

// True when every character may stand in a number: digits anywhere, a minus sign only
// first, points anywhere unless `integer_only`. The empty text, "-" and "." are numbers.
bool string_is_number(std::string_view text, bool integer_only);

// The text up to the first `c` (without it when `before`, else with it); the whole text
// when `c` does not occur.
std::string string_up_to(std::string_view text, char c, bool before);

}  // namespace Archi_frame
