// GS::UniString members that are not inline.
#include "platform/gsroot/UniString.hpp"

namespace GS {

// A null pointer gives the empty string without calling CHANSI2Unicode.
UniString::UniString(const char* text, CharCode code) : s_(text ? CHANSI2Unicode(text, code) : std::u16string()) {}

UniString::UniString(const std::string& text, CharCode code) : s_(CHANSI2Unicode(text, code)) {}

std::string UniString::ToCStr(CharCode code) const { return CHUnicode2ANSI(s_, code); }

UniString UniString::GetSubstring(USize from, USize count) const {
    // Past the end, substr would throw std::out_of_range, so such a start gives an empty string
    // instead. From "abcd", start 2 and count 10 give "cd".
    if (from >= s_.size()) return UniString();
    return UniString(s_.substr(from, count));  // substr clips count to the end
}

USize UniString::FindFirst(char16_t c) const {
    auto at = s_.find(c);
    return at == std::u16string::npos ? MaxUSize : at;
}

UniString UniString::ToLowerCase() const {
    std::u16string out(s_);
    // Each UTF-16 unit is mapped by itself, so the length cannot change.
    for (char16_t& c : out) c = toulower(c);
    return UniString(std::move(out));
}

UniString UniString::ToUpperCase() const {
    std::u16string out(s_);
    for (char16_t& c : out) c = touupper(c);
    return UniString(std::move(out));
}

}  // namespace GS
