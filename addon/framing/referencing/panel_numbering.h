// Panel identifiers of "Reference Frames": the running numbers per prefix, seeded from the
// identifiers the project's details already carry, and the letter suffix that keeps a new
// identifier apart from an existing one.
//
// A sequence is seeded and asked under one key, the story prefix followed by the frame
// prefix, so that a later run on a story with a prefix goes on after the numbers an
// earlier run gave there. Identifiers are typed by users too (a detail's id), so a digit
// run is read without overflow: one whose value exceeds `largest_seeded_number` seeds
// nothing, and the numbers handed out stay far from the 32-bit limit.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/localised_strings.h"

namespace KVRFraming {

// The largest trailing number of an existing identifier that seeds its prefix's sequence.
constexpr std::int32_t largest_seeded_number = 999'999'999;

// An identifier split at the longest run of decimal digits at its end: the text before the
// run, and the run's value. Without a trailing digit the prefix is the whole text and the
// number 0; `seeds` is false when the run's value exceeds largest_seeded_number.
struct split_identifier {
    std::string prefix;
    std::int32_t number = 0;
    bool seeds = true;
};
split_identifier split_trailing_number(std::string_view identifier);

// The letters that make an identifier unique: "" for 0, else base 26 with the least
// significant letter first ('a' the digit 0): 1 "b", 25 "z", 26 "ab", 27 "bb", 52 "ac".
std::string uniqueness_suffix(std::int32_t n);

// Prefixes ordered and told apart by the host's ASCII comparison, with case.
struct prefix_order {
    bool operator()(const std::string& a, const std::string& b) const;
};

// The numbering of one run.
class panel_numbering {
public:
    // The identifiers of the project's details when the run starts; every sequence begins
    // one after the largest number an identifier carries after that prefix.
    explicit panel_numbering(std::vector<std::string> existing);

    // The next running number's text under the key (story prefix + frame prefix), a new
    // sequence starting at 1.
    std::string next_panel_number(const std::string& key);
    // The key's next identifier: its next running number, with the first suffix that no
    // existing identifier carries.
    std::string next_identifier(const std::string& key);
    // True when an existing identifier equals the text exactly.
    bool identifier_exists(const std::string& text) const { return existing_.count(text) != 0; }
    // The next number of the key's sequence; 1 when it has none yet.
    std::int32_t next_number(const std::string& key) const;

private:
    std::unordered_set<std::string> existing_;
    std::map<std::string, Archi_frame::panel_id_sequence, prefix_order> sequences_;
};

}  // namespace KVRFraming
