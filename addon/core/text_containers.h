// Three small value classes beside the string functions: an ordered list of narrow
// strings (the INI file's lines), a name pattern with a wildcard (the folder walk's file
// filter), and a 256-byte length-prefixed string for texts of at most 255 characters.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Archi_frame {

class Archi_string_list {
public:
    // Appends `text`; with `unique`, nothing happens when an equal text is listed.
    void add(const std::string& text, bool unique = false);
    // Replaces the text at `index` when 0 <= index < count; otherwise nothing.
    void set(const std::string& text, std::int32_t index);
    std::int32_t count() const { return static_cast<std::int32_t>(items_.size()); }
    // Index of the first text equal byte for byte, -1 when absent.
    std::int32_t find(const std::string& text) const;
    // Inserts before `index`, clamped to 0..count.
    void insert(const std::string& text, std::int32_t index);
    // A copy of the text at `index`; empty outside the list.
    std::string get(std::int32_t index) const;
    // Every text followed by "\r\n", in order.
    std::string join() const;

private:
    std::vector<std::string> items_;
};

class Archi_wildcard_pattern {
public:
    Archi_wildcard_pattern(const std::string& pattern, const std::string& wildcard);
    bool matches(std::string_view text) const;
    // The pattern rebuilt from its parts (a leading wildcard is not kept).
    std::string to_string() const;

    const std::string& wildcard() const { return wildcard_; }
    const std::string& prefix() const { return prefix_; }
    const std::string& middle() const { return middle_; }
    const std::string& suffix() const { return suffix_; }
    bool active() const { return active_ != 0; }
    bool has_wildcard() const { return has_wildcard_ != 0; }

private:
    std::string wildcard_;
    std::string prefix_;
    std::string middle_;
    std::string suffix_;
    std::uint8_t active_ = 0;
    std::uint8_t has_wildcard_ = 0;
};

// Byte 0 holds the length (0..255), bytes 1..255 the characters.
class Archi_pascal_string {
public:
    static constexpr std::int32_t max_length = 255;

    Archi_pascal_string() = default;
    explicit Archi_pascal_string(const std::string& text) { assign(text); }
    Archi_pascal_string(const Archi_pascal_string& other);
    Archi_pascal_string& operator=(const Archi_pascal_string& other);

    // Takes the first 255 characters at most.
    void assign(const std::string& text);
    Archi_pascal_string& operator=(const std::string& text) { assign(text); return *this; }
    std::int32_t length() const { return bytes_[0]; }
    // Throws Archi_except_badindex outside 0..255.
    void set_length(std::int32_t n);
    // Throws Archi_except_badindex outside 0..length-1.
    char at(std::int32_t index) const;
    char& at(std::int32_t index);
    char operator[](std::int32_t index) const { return at(index); }
    char& operator[](std::int32_t index) { return at(index); }

    bool equals(const std::string& text) const;
    bool equals(const Archi_pascal_string& other) const;
    bool operator==(const std::string& text) const { return equals(text); }
    bool operator==(const Archi_pascal_string& other) const { return equals(other); }

    // Appends in place, cut at 255 characters, and answers a copy of the result.
    Archi_pascal_string append(const Archi_pascal_string& other);
    Archi_pascal_string append(const std::string& text);
    // a followed by b, cut at 255 characters; a is unchanged.
    static Archi_pascal_string concat(const Archi_pascal_string& a, const Archi_pascal_string& b);
    static Archi_pascal_string concat(const Archi_pascal_string& a, const std::string& b);

    std::string to_string() const;
    const unsigned char* data() const { return bytes_.data(); }  // the 256 bytes

private:
    void append_chars(const char* chars, std::size_t count);
    std::array<unsigned char, 256> bytes_{};
};

}  // namespace Archi_frame
