// GS::Guid: text form, parsing and generation.
#include "platform/gsroot/Guid.hpp"

#include <random>

namespace GS {

// Identities are written as upper-case hex text, parsed back from it and made at random. Text and
// parsing share one byte order, most significant digit first in each field, so a parsed text
// prints back the same apart from braces and letter case. Parsing fills a local value and assigns
// it last, which leaves the target as it was on failure.
const Guid NULLGuid{};

bool Guid::IsNull() const { return *this == NULLGuid; }

std::string Guid::ConvertToString() const {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    auto put = [&](UInt64 v, int digits) {
        for (int i = digits - 1; i >= 0; --i) out += hex[(v >> (4 * i)) & 0xF];
    };
    put(data1, 8);
    out += '-';
    put(data2, 4);
    out += '-';
    put(data3, 4);
    out += '-';
    put(data4[0], 2);
    put(data4[1], 2);
    out += '-';
    for (int i = 2; i < 8; ++i) put(data4[i], 2);
    return out;
}

bool Guid::ConvertFromString(const std::string& text) {
    std::string_view t(text);
    // Braces count only as a pair around exactly 36 characters.
    if (t.size() == 38 && t.front() == '{' && t.back() == '}') t = t.substr(1, 36);
    if (t.size() != 36) return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    UInt8 bytes[16];
    int n = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (t[i] != '-') return false;
            continue;
        }
        // Pairs never straddle a hyphen, because each group has an even number of digits: "3F"
        // gives 3 * 16 + 15 = 63.
        int hi = digit(t[i]), lo = i + 1 < t.size() ? digit(t[i + 1]) : -1;
        if (hi < 0 || lo < 0) return false;
        bytes[n++] = static_cast<UInt8>(hi * 16 + lo);
        ++i;
    }
    if (n != 16) return false;
    Guid g;
    g.data1 = (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | bytes[3];
    g.data2 = static_cast<UInt16>((bytes[4] << 8) | bytes[5]);
    g.data3 = static_cast<UInt16>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
    *this = g;
    return true;
}

Guid Guid::Generate() {
    thread_local std::random_device device;
    std::uniform_int_distribution<UInt32> word;
    UInt32 w[4] = {word(device), word(device), word(device), word(device)};
    Guid g;
    g.data1 = w[0];
    g.data2 = static_cast<UInt16>(w[1] >> 16);
    // The low 12 bits stay random and the top digit becomes 4: w[1] = 0x12345678 gives data2
    // 0x1234 and data3 0x4678.
    g.data3 = static_cast<UInt16>((w[1] & 0x0FFF) | 0x4000);  // version 4
    for (int i = 0; i < 4; ++i) {
        g.data4[i] = static_cast<UInt8>(w[2] >> (24 - 8 * i));
        g.data4[4 + i] = static_cast<UInt8>(w[3] >> (24 - 8 * i));
    }
    g.data4[0] = static_cast<UInt8>((g.data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
    return g;
}

}  // namespace GS
