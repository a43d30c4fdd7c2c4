// Running numbers, seeding and uniqueness suffixes of the panel identifiers.
#include "framing/referencing/panel_numbering.h"

#include "platform/gsroot/GSCharCode.hpp"
#include "core/string_utils.h"

namespace KVRFraming {

namespace {
constexpr int alphabet_letters = 26;
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// The digits are found from the end backwards, then read forwards. "AB007" gives the prefix "AB"
// and the number 7, so leading zeros are kept in neither part and "AB7" splits alike.
split_identifier split_trailing_number(std::string_view identifier) {
    std::size_t start = identifier.size();
    while (start > 0 && is_digit(identifier[start - 1])) --start;
    split_identifier out;
    out.prefix = std::string(identifier.substr(0, start));
    std::int64_t value = 0;
    for (std::size_t i = start; i < identifier.size(); ++i) {
        // The value before this step is at most 999,999,999, so the result is at most
        // 9,999,999,999 and fits the 64 bits.
        value = value * 10 + (identifier[i] - '0');
        // Past the limit the value is of no use: stop before it can overflow.
        if (value > largest_seeded_number) {
            out.seeds = false;
            return out;
        }
    }
    out.number = std::int32_t(value);
    return out;
}

std::string uniqueness_suffix(std::int32_t n) {
    std::string out;
    while (n > 0) {
        out += char('a' + n % alphabet_letters);
        n /= alphabet_letters;
    }
    return out;
}

bool prefix_order::operator()(const std::string& a, const std::string& b) const {
    return CHCompareASCII(a.c_str(), b.c_str(), Archi_frame::compare_case_sensitive == 1) < 0;
}

panel_numbering::panel_numbering(std::vector<std::string> existing) {
    for (const std::string& t : existing) {
        const split_identifier split = split_trailing_number(t);
        if (split.seeds) {
            const std::int32_t next = split.number + 1;
            auto [it, added] = sequences_.try_emplace(split.prefix, split.prefix, next);
            // Identifiers may come in any order, so a sequence is only raised: once "A7" has set
            // it to 8, "A3" leaves it there.
            if (!added && next > it->second.number()) it->second = Archi_frame::panel_id_sequence(split.prefix, next);
        }
        // Kept also when its number seeds nothing, since a new identifier must still differ from
        // it.
        existing_.insert(t);
    }
}

std::string panel_numbering::next_panel_number(const std::string& key) {
    auto it = sequences_.try_emplace(key, key).first;
    return it->second.next();
}

std::string panel_numbering::next_identifier(const std::string& key) {
    const std::string base = next_panel_number(key);
    // A clash can arise when the key ends in a digit: "A11" seeds "A", not "A1", so a base of
    // "A11" under "A1" gets "b" and becomes "A11b".
    std::int32_t n = 0;
    while (identifier_exists(base + uniqueness_suffix(n))) ++n;
    return base + uniqueness_suffix(n);
}

// A lookup only: asking neither starts a sequence nor uses up a number.
std::int32_t panel_numbering::next_number(const std::string& key) const {
    auto it = sequences_.find(key);
    return it == sequences_.end() ? 1 : it->second.number();
}

}  // namespace KVRFraming
