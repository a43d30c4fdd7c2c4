// Basic types of the host's root library.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__GNUC__)
#define GSROOT_EXPORT __attribute__((visibility("default")))
#else
#define GSROOT_EXPORT
#endif

using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using USize = std::size_t;
using GSErrCode = std::int32_t;
using GSPtr = char*;
using GSHandle = char**;
using GSConstPtr = const char*;
using GSConstHandle = const char* const*;
using GSResID = Int16;
using GSType = UInt32;  // four-character resource type

constexpr GSErrCode NoError = 0;
constexpr GSErrCode ErrMemoryFull = -108;
constexpr GSErrCode ErrNilHandle = -109;
constexpr GSErrCode ErrParam = -50;
constexpr GSErrCode ErrResNotFound = -192;

// Platform signs that head every stored binary stream; data from the other platform
// is byte-swapped on reading.
using GSPlatformSign = UInt16;
constexpr GSPlatformSign GS_WIN_PLATFORM_SIGN = 22359;  // little endian ('WW')
constexpr GSPlatformSign GS_MAC_PLATFORM_SIGN = 19789;  // big endian ('MM')
constexpr GSPlatformSign GS_ACT_PLATFORM_SIGN = GS_WIN_PLATFORM_SIGN;
