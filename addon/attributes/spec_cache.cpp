// The attribute cache's lookups, and the font list built from the project's font names by
// splitting each into a family and its script suffix.
#include "attributes/spec_cache.h"

#include <algorithm>
#include <cctype>

#include "attributes/layers.h"
#include "core/host_call.h"

namespace Archi_frame {

namespace {

namespace ar = api::rec::attribute;

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool ends_with_ignoring_case(const std::string& text, const std::string& suffix) {
    // The size test must come first, or the subtraction would wrap and substr would throw.
    return suffix.size() <= text.size() && starts_with_ignoring_case(text.substr(text.size() - suffix.size()), suffix);
}

// Splits at every single space, so two spaces in a row give an empty word and joined() can restore
// the name exactly. The result has at least one word, even for an empty name.
std::vector<std::string> words_of(const std::string& name) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = name.find(' ', start);
        words.push_back(name.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) return words;
        start = space + 1;
    }
}

std::string joined(const std::vector<std::string>& words, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += (i ? " " : "") + words[i];
    return out;
}

// The names of the project's fonts that the host can read.
std::vector<std::string> project_font_names() {
    std::vector<std::string> names;
    std::int32_t count = 0;
    if (host::call<api::fn::AttributeCount>(api::AttributeCount, ar::FontType, &count) != api::err::NoError) return names;
    // The record's index is 16 bits wide, so the count is capped there; the 32-bit counter can
    // step past the cap without overflow.
    for (std::int32_t i = 1; i <= std::min<std::int32_t>(count, INT16_MAX); ++i) {
        api::Record<ar::Size> record;
        record.set<std::uint32_t>(ar::Type, ar::FontType);
        record.set<std::int16_t>(ar::Index, static_cast<std::int16_t>(i));
        // An index the host cannot read is skipped, and the fonts after it are still listed.
        if (host::call<api::fn::AttributeGet>(api::AttributeGet, record.data()) != api::err::NoError) continue;
        const char* field = reinterpret_cast<const char*>(api::at(record.data(), ar::Name));
        // The length is bounded by the field, as a name that fills it has no terminating 0.
        names.emplace_back(field, strnlen(field, ar::NameSize));
    }
    return names;
}

}  // namespace

// Font list.

Archi_font_list::Archi_font_list() : Archi_font_list(project_font_names()) {}

Archi_font_list::Archi_font_list(const std::vector<std::string>& font_names) {
    // Vertical fonts ("@...") are never listed.
    std::set<std::string> names;
    // The empty test guards front(), which is undefined on an empty string.
    for (const std::string& n : font_names)
        if (n.empty() || n.front() != '@') names.insert(n);
    build(names);
}

// Finds families by comparing neighbours: the set is sorted, so names with the same leading words
// tend to stand together. The words a name shares with its successor are its family, and the rest
// is its script.
void Archi_font_list::build(const std::set<std::string>& names) {
    std::size_t carried = 0;
    for (auto it = names.begin(); it != names.end(); ++it) {
        const auto following = std::next(it);
        const std::string successor = following == names.end() ? std::string() : *following;
        const std::vector<std::string> words = words_of(*it);
        // The most leading words that the next name begins with.
        std::size_t n = 0;
        while (n < words.size() && starts_with_ignoring_case(successor, joined(words, n + 1))) ++n;
        // The carried count keeps the last name of a group in its family. "Courier New" shares 2
        // words with "Courier New Greek"; the latter, if last, shares none with a successor, but
        // the carried 2 still gives "Courier New" and "Greek" instead of "Courier" and "New
        // Greek".
        const std::size_t taken = std::min(std::max({n, std::size_t(1), carried}), words.size());
        const std::string family = joined(words, taken);
        // The extra 1 skips the space between family and script; a name that is all family gets an
        // empty script.
        add(family, family.size() < it->size() ? it->substr(family.size() + 1) : std::string());
        carried = n;
    }
    // The walk can start only now, when the families are in place.
    rewind();
}

// A family already listed gains the script; otherwise it is entered first.
void Archi_font_list::add(const std::string& family, const std::string& script) {
    family_entry key{family, {}};
    auto it = families_.find(key);
    if (it == families_.end()) it = families_.insert(std::move(key)).first;
    it->scripts.insert(script);
}

void Archi_font_list::rewind() {
    family_position_ = families_.begin();
    // The walk goes through a copy of the scripts, so a script added to the current family later
    // shows only after another rewind.
    current_scripts_.clear();
    if (family_position_ != families_.end())
        current_scripts_.assign(family_position_->scripts.begin(), family_position_->scripts.end());
    script_position_ = 0;
}

// Keep to one mode between rewinds: the plain mode moves to the next family without loading its
// scripts, which the mode with scripts relies on.
bool Archi_font_list::next_family(std::string& name, bool with_scripts) {
    if (family_position_ == families_.end()) return false;
    if (!with_scripts) {
        name = family_position_->family;
        ++family_position_;
        return true;
    }
    // Once the current family's scripts are used up, the walk moves on and loads those of the next
    // one.
    if (script_position_ >= current_scripts_.size()) {
        if (++family_position_ == families_.end()) return false;
        current_scripts_.assign(family_position_->scripts.begin(), family_position_->scripts.end());
        script_position_ = 0;
    }
    if (script_position_ >= current_scripts_.size()) return false;
    name = family_position_->family + " " + current_scripts_[script_position_++];
    return true;
}

std::vector<std::string> Archi_font_list::scripts(const std::string& family) const {
    auto it = families_.find(family_entry{family, {}});
    if (it == families_.end()) return {};
    return std::vector<std::string>(it->scripts.begin(), it->scripts.end());
}

void Archi_font_list::add_by_suffix(const std::string& font_name) {
    std::string family = font_name;
    std::string script;
    split_script(family, script);
    add(family, script);
}

// Cuts a known script name off the end of `name`. Without a match the name stays whole and the
// script is "Other"; the result is true either way.
bool Archi_font_list::split_script(std::string& name, std::string& script) {
    // The first match wins, so "Traditional Chinese" must stand before "Chinese", which would
    // match too and leave "Traditional" in the family.
    static const char* const suffixes[] = {"Western", "Hebrew",   "Arabic",   "Greek",               "Turkish",
                                           "Baltic",  "Central European", "Cyrillic", "Thai", "Japanese",
                                           "Traditional Chinese", "Chinese", "Korean"};
    for (const char* suffix : suffixes) {
        if (!ends_with_ignoring_case(name, suffix)) continue;
        script = suffix;
        // One more than the suffix, for the space before it: "Arial Greek" has 11 characters,
        // loses 6 and leaves "Arial". A name that is only the suffix becomes empty.
        const std::size_t cut = std::string(suffix).size() + 1;
        name.erase(name.size() >= cut ? name.size() - cut : 0);
        return true;
    }
    script = "Other";
    return true;
}

// Cache.

Archi_spec_cache::Archi_spec_cache(Archi_project* owner) : Archi_specification(owner) {}

Archi_spec_cache::~Archi_spec_cache() { flush(); }

// The cache owns the result, so the pointer holds only until the attribute is dropped or the cache
// flushed. A failed creation is not remembered, and the next call tries again.
Archi_attribute* Archi_spec_cache::get_attribute(std::uint16_t index, std::uint32_t type) {
    const attr_key key{static_cast<std::int16_t>(index), type};
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second.get();
    // The base class is named on purpose: this class's own create_attribute calls get_attribute
    // and would recurse without end.
    std::unique_ptr<Archi_attribute> made(Archi_specification::create_attribute(key.index, type));
    if (!made) return nullptr;
    return cache_.emplace(key, std::move(made)).first->second.get();
}

Archi_attribute* Archi_spec_cache::get_current() {
    // With no current index yet, first() has to select one; null when it cannot.
    if (current_index() == 0 && !first()) return nullptr;
    return get_attribute(static_cast<std::uint16_t>(current_index()), current_type());
}

Archi_attribute* Archi_spec_cache::create_attribute(std::int16_t index, std::uint32_t type) {
    Archi_attribute* kept = get_attribute(static_cast<std::uint16_t>(index), type);
    // The caller gets a copy of its own, which outlives a drop or flush and can be changed without
    // touching the kept attribute.
    return kept ? kept->clone() : nullptr;
}

Archi_attribute* Archi_spec_cache::create_current() {
    Archi_attribute* kept = get_current();
    return kept ? kept->clone() : nullptr;
}

// The next get_attribute for this key creates the attribute anew; pointers handed out for it
// before are no longer valid.
void Archi_spec_cache::drop(std::int16_t index, std::uint32_t type) { cache_.erase(attr_key{index, type}); }

// Index and type are passed by value, so `attribute` may be the kept object itself, which is gone
// afterwards.
void Archi_spec_cache::drop(const Archi_attribute& attribute) { drop(attribute.index(), attribute.type()); }

// The font list is not part of this and stays as first built.
void Archi_spec_cache::flush() { cache_.clear(); }

std::vector<Archi_spec_cache::attr_key> Archi_spec_cache::kept_keys() const {
    std::vector<attr_key> keys;
    for (const auto& entry : cache_) keys.push_back(entry.first);
    return keys;
}

std::int16_t Archi_spec_cache::attribute_count(std::uint32_t type) const {
    std::int16_t count = 0;
    // A failed count also gives 0, so callers cannot tell it from a type without attributes.
    return count_of(type, count) ? count : 0;
}

Archi_font_list& Archi_spec_cache::fonts() {
    // Built at the first font query, so the host is not asked for font names before that.
    if (!font_list_) font_list_ = std::make_unique<Archi_font_list>();
    return *font_list_;
}

bool Archi_spec_cache::first_font_family(std::string& name, bool with_scripts) {
    // Starts the walk that next_font_family continues; both share the list's single position, so
    // two walks cannot run side by side.
    fonts().rewind();
    return fonts().next_family(name, with_scripts);
}

bool Archi_spec_cache::next_font_family(std::string& name, bool with_scripts) {
    return fonts().next_family(name, with_scripts);
}

std::vector<std::string> Archi_spec_cache::font_scripts(const std::string& family) { return fonts().scripts(family); }

}  // namespace Archi_frame
