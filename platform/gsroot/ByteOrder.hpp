// Byte order by platform sign: values stored by the other platform are swapped on reading.
#pragma once
#include <cstring>

#include "platform/gsroot/GSTypes.hpp"

namespace GS {
inline UInt16 Swap16(UInt16 v) { return UInt16((v >> 8) | (v << 8)); }
inline UInt32 Swap32(UInt32 v) { return __builtin_bswap32(v); }
inline UInt64 Swap64(UInt64 v) { return __builtin_bswap64(v); }
}  // namespace GS

// Converts *value in place from the byte order of `from` to this platform's.
inline void IVShort(GSPlatformSign from, Int16* value) {
    if (from != GS_ACT_PLATFORM_SIGN) *value = Int16(GS::Swap16(UInt16(*value)));
}
inline void IVUShort(GSPlatformSign from, UInt16* value) {
    if (from != GS_ACT_PLATFORM_SIGN) *value = GS::Swap16(*value);
}
inline void IVLong(GSPlatformSign from, Int32* value) {
    if (from != GS_ACT_PLATFORM_SIGN) *value = Int32(GS::Swap32(UInt32(*value)));
}
inline void IVULong(GSPlatformSign from, UInt32* value) {
    if (from != GS_ACT_PLATFORM_SIGN) *value = GS::Swap32(*value);
}
inline void IVInt64(GSPlatformSign from, Int64* value) {
    if (from != GS_ACT_PLATFORM_SIGN) *value = Int64(GS::Swap64(UInt64(*value)));
}
inline void IVDouble(GSPlatformSign from, double* value) {
    if (from != GS_ACT_PLATFORM_SIGN) {
        UInt64 bits;
        std::memcpy(&bits, value, 8);
        bits = GS::Swap64(bits);
        std::memcpy(value, &bits, 8);
    }
}
