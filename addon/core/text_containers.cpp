// The string list, the wildcard pattern's match and the length-prefixed string.
#include "core/text_containers.h"

#include <algorithm>

#include "core/exceptions.h"

namespace Archi_frame {

// Archi_string_list

void Archi_string_list::add(const std::string& text, bool unique) {
    // The search runs through the whole list, so a unique add costs time in proportion to its
    // length.
    if (unique && find(text) >= 0) return;
    items_.push_back(text);
}

void Archi_string_list::set(const std::string& text, std::int32_t index) {
    // The list never grows here: an index equal to the count is ignored, where `insert` would
    // append.
    if (index >= 0 && index < count()) items_[static_cast<std::size_t>(index)] = text;
}

std::int32_t Archi_string_list::find(const std::string& text) const {
    const auto it = std::find(items_.begin(), items_.end(), text);
    return it == items_.end() ? -1 : static_cast<std::int32_t>(it - items_.begin());
}

void Archi_string_list::insert(const std::string& text, std::int32_t index) {
    // With three texts, -5 inserts at 0 and 9 at 3, the end. An unclamped index would form an
    // iterator outside the vector.
    const std::int32_t at = std::clamp(index, std::int32_t(0), count());
    items_.insert(items_.begin() + at, text);
}

std::string Archi_string_list::get(std::int32_t index) const {
    // A stored empty text gives the same answer, so only `count` tells the two cases apart.
    if (index < 0 || index >= count()) return std::string();
    return items_[static_cast<std::size_t>(index)];
}

std::string Archi_string_list::join() const {
    std::size_t size = 0;
    for (const std::string& s : items_) size += s.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string& s : items_) {
        out += s;
        out += "\r\n";
    }
    return out;
}

// Archi_wildcard_pattern

Archi_wildcard_pattern::Archi_wildcard_pattern(const std::string& pattern, const std::string& wildcard)
    : wildcard_(wildcard) {
    // An empty pattern, or one that is just the wildcard, accepts every text. `matches` and
    // `to_string` test this flag first, so the parts set below serve only the accessors.
    active_ = pattern != wildcard && !pattern.empty();
    if (!active_) {
        has_wildcard_ = 1;
        middle_ = wildcard;
        return;
    }
    // An empty wildcard text occurs everywhere and nowhere: the pattern is taken literally.
    const std::size_t p = wildcard.empty() ? std::string::npos : pattern.find(wildcard);
    has_wildcard_ = p != std::string::npos;
    if (!has_wildcard_) {
        middle_ = pattern;
        return;
    }
    // With "*" as the wildcard, "ab*cd*ef" gives p = 2, q = 3, r = 5 and s = 6: prefix "ab",
    // middle "cd", suffix "ef". With a single wildcard r is npos and the middle stays empty.
    const std::size_t w = wildcard.size();
    if (p > 0) prefix_ = pattern.substr(0, p);
    const std::size_t q = p + w;
    const std::size_t r = pattern.find(wildcard, q);
    if (r != std::string::npos) middle_ = pattern.substr(q, r - q);
    const std::size_t s = pattern.rfind(wildcard) + w;
    if (s != pattern.size()) suffix_ = pattern.substr(s);
}

bool Archi_wildcard_pattern::matches(std::string_view text) const {
    if (!active_) return true;
    if (!has_wildcard_) return text == middle_;
    // The stretch from p to r lies between prefix and suffix. For "ab*cd*ef" and the text
    // "abxcdef", p = 2 and r = 5, and "xcd" contains the middle. Signed numbers are needed because
    // r is negative when the text is shorter than the suffix.
    const std::int64_t p = static_cast<std::int64_t>(prefix_.size());
    const std::int64_t r = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(suffix_.size());
    if (!prefix_.empty() && text.substr(0, prefix_.size()) != prefix_) return false;
    // Prefix and suffix may not share characters: "aba" fails "ab*ba" with p = 2 and r = 1. This
    // must precede the suffix test, where a negative r would become a huge position and make
    // `substr` throw.
    if (r < p) return false;
    if (!suffix_.empty() && text.substr(static_cast<std::size_t>(r)) != suffix_) return false;
    if (middle_.empty()) return true;
    if (r - p == 0) return false;
    return text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(r - p)).find(middle_) !=
           std::string_view::npos;
}

std::string Archi_wildcard_pattern::to_string() const {
    if (!active_) return wildcard_;
    if (!has_wildcard_) return middle_;
    // A wildcard is written only after a part that is not empty, so "ab*ef", whose middle is
    // empty, comes back with one wildcard and not two.
    std::string out = prefix_;
    if (!prefix_.empty()) out += wildcard_;
    out += middle_;
    if (!middle_.empty()) out += wildcard_;
    out += suffix_;
    return out;
}

// Archi_pascal_string

Archi_pascal_string::Archi_pascal_string(const Archi_pascal_string& other) { *this = other; }

Archi_pascal_string& Archi_pascal_string::operator=(const Archi_pascal_string& other) {
    // Only the length byte and the used characters are copied; bytes beyond them keep their old
    // content, which `data` still exposes. The self test keeps `copy_n` from running on
    // overlapping ranges.
    if (this != &other) std::copy_n(other.bytes_.begin(), 1 + other.bytes_[0], bytes_.begin());
    return *this;
}

void Archi_pascal_string::assign(const std::string& text) {
    // The cut keeps the count within its single byte: a text of 300 characters is stored as its
    // first 255.
    const std::size_t n = std::min<std::size_t>(text.size(), max_length);
    bytes_[0] = static_cast<unsigned char>(n);
    std::copy_n(text.begin(), n, bytes_.begin() + 1);
}

void Archi_pascal_string::set_length(std::int32_t n) {
    if (n < 0 || n > max_length) throw Archi_except_badindex("Archi_pascal_string");
    // Characters are not touched, so a longer length brings whatever those bytes already hold into
    // the text.
    bytes_[0] = static_cast<unsigned char>(n);
}

char Archi_pascal_string::at(std::int32_t index) const {
    if (index < 0 || index >= length()) throw Archi_except_badindex("Archi_pascal_string");
    return static_cast<char>(bytes_[static_cast<std::size_t>(index) + 1]);
}

char& Archi_pascal_string::at(std::int32_t index) {
    if (index < 0 || index >= length()) throw Archi_except_badindex("Archi_pascal_string");
    // The added 1 skips the length byte, so writing through the reference cannot change the
    // length.
    return reinterpret_cast<char&>(bytes_[static_cast<std::size_t>(index) + 1]);
}

bool Archi_pascal_string::equals(const std::string& text) const {
    // The sizes are compared first so that the walk stays within the used bytes. The cast matters
    // where char is signed: byte 0xE9 would otherwise compare as -23 against 233.
    return text.size() == static_cast<std::size_t>(length()) &&
           std::equal(text.begin(), text.end(), bytes_.begin() + 1,
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

bool Archi_pascal_string::equals(const Archi_pascal_string& other) const {
    return bytes_[0] == other.bytes_[0] && std::equal(bytes_.begin() + 1, bytes_.begin() + 1 + bytes_[0], other.bytes_.begin() + 1);
}

void Archi_pascal_string::append_chars(const char* chars, std::size_t count) {
    const std::size_t la = bytes_[0];
    // The length never exceeds 255, so the subtraction cannot wrap. With 250 characters held and
    // 10 offered, n is 5 and the rest is dropped.
    const std::size_t n = std::min<std::size_t>(count, max_length - la);
    std::copy_n(chars, n, bytes_.begin() + 1 + la);
    bytes_[0] = static_cast<unsigned char>(la + n);
}

Archi_pascal_string Archi_pascal_string::append(const Archi_pascal_string& other) {
    const Archi_pascal_string copy(other);  // `other` may be this value
    append_chars(reinterpret_cast<const char*>(copy.bytes_.data() + 1), copy.bytes_[0]);
    // The answer is a separate copy: in a.append(b).append(c), only b reaches a.
    return *this;
}

Archi_pascal_string Archi_pascal_string::append(const std::string& text) {
    append_chars(text.data(), text.size());
    return *this;
}

Archi_pascal_string Archi_pascal_string::concat(const Archi_pascal_string& a, const Archi_pascal_string& b) {
    Archi_pascal_string out(a);
    out.append(b);
    return out;
}

Archi_pascal_string Archi_pascal_string::concat(const Archi_pascal_string& a, const std::string& b) {
    Archi_pascal_string out(a);
    out.append(b);
    return out;
}

std::string Archi_pascal_string::to_string() const {
    // The explicit length keeps zero bytes inside the text.
    return std::string(reinterpret_cast<const char*>(bytes_.data() + 1), bytes_[0]);
}

}  // namespace Archi_frame
