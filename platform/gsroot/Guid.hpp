// GS::Guid: a 16-byte identity. The host's element, library-part and set identities
// (API_Guid) have the same layout.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "platform/gsroot/GSTypes.hpp"

namespace GS {

struct GSROOT_EXPORT Guid {
    UInt32 data1 = 0;
    UInt16 data2 = 0;
    UInt16 data3 = 0;
    UInt8 data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    bool IsNull() const;
    void Clear() { *this = Guid(); }
    // "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper-case hex.
    std::string ConvertToString() const;
    // Parses the form above (with or without braces); false and unchanged when malformed.
    bool ConvertFromString(const std::string& text);
    // A new random (version 4) identity.
    static Guid Generate();

    bool operator==(const Guid& o) const { return std::memcmp(this, &o, sizeof(Guid)) == 0; }
    bool operator!=(const Guid& o) const { return !(*this == o); }
    bool operator<(const Guid& o) const { return std::memcmp(this, &o, sizeof(Guid)) < 0; }
};
static_assert(sizeof(Guid) == 16);

extern GSROOT_EXPORT const Guid NULLGuid;

}  // namespace GS

using API_Guid = GS::Guid;

template <>
struct std::hash<GS::Guid> {
    std::size_t operator()(const GS::Guid& g) const noexcept {
        UInt64 a, b;
        std::memcpy(&a, &g, 8);
        std::memcpy(&b, reinterpret_cast<const char*>(&g) + 8, 8);
        return std::hash<UInt64>()(a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};
