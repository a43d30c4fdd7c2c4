// GS::UniString: the host's Unicode string, UTF-16 code units.
#pragma once
#include <string>
#include <string_view>

#include "platform/gsroot/GSCharCode.hpp"

namespace GS {

// Wraps one std::u16string. Lengths and indices count UTF-16 units, so a character above U+FFFF
// takes two. Code pages matter only in the narrow-text constructors and ToCStr.
class GSROOT_EXPORT UniString {
public:
    UniString() = default;
    // A null pointer gives the empty string.
    UniString(const char16_t* text) : s_(text ? text : u"") {}
    UniString(std::u16string text) : s_(std::move(text)) {}
    UniString(std::u16string_view text) : s_(text) {}
    // From narrow text in the given code page (Windows-1252 by default).
    UniString(const char* text, CharCode code = CharCode::Default);
    UniString(const std::string& text, CharCode code = CharCode::Default);

    USize GetLength() const { return s_.size(); }
    bool IsEmpty() const { return s_.empty(); }
    // Neither operator checks the index; it must not exceed GetLength(), where the terminating
    // null is read.
    char16_t operator[](USize i) const { return s_[i]; }
    char16_t& operator[](USize i) { return s_[i]; }
    // The pointer belongs to this string and may dangle after the next change to it.
    const char16_t* ToUStr() const { return s_.c_str(); }
    std::string ToCStr(CharCode code = CharCode::Default) const;  // narrow copy
    const std::u16string& str() const { return s_; }
    std::u16string& str() { return s_; }

    UniString& Append(const UniString& other) { s_ += other.s_; return *this; }
    UniString& operator+=(const UniString& other) { return Append(other); }
    UniString& operator+=(char16_t c) { s_ += c; return *this; }
    // The left operand is taken by value, so the caller's string stays as it was.
    friend UniString operator+(UniString a, const UniString& b) { a += b; return a; }
    void Clear() { s_.clear(); }
    UniString GetSubstring(USize from, USize count) const;
    USize FindFirst(char16_t c) const;  // MaxUSize when absent
    UniString ToLowerCase() const;
    UniString ToUpperCase() const;

    bool operator==(const UniString& o) const { return s_ == o.s_; }
    bool operator!=(const UniString& o) const { return s_ != o.s_; }
    // Orders by code unit value, without locale: "Z" (0x5A) comes before "a" (0x61).
    bool operator<(const UniString& o) const { return s_ < o.s_; }

    static constexpr USize MaxUSize = static_cast<USize>(-1);

private:
    std::u16string s_;
};

}  // namespace GS
