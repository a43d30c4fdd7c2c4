// The host's picture record and formats, as 'CPIC' (utility dispatcher 60) converts them:
// p1 = the source record, p2 = the target record with the format wanted and no data.
// On success the host leaves a new handle with the converted data in the target (the
// caller kills it) and keeps the source as it was; on failure the target keeps no data.
#pragma once
#include <cstddef>
#include <cstdint>

namespace api::rec::picture {
constexpr std::size_t Size = 16;
constexpr std::size_t Format = 0;  // u32 picture format (below)
constexpr std::size_t Data = 8;    // GSHandle with the picture's bytes

constexpr std::uint32_t None = 0;
constexpr std::uint32_t Bmp = 1;   // a Windows bitmap file image
constexpr std::uint32_t Gif = 2;
constexpr std::uint32_t Tiff = 3;
constexpr std::uint32_t Jpeg = 4;
constexpr std::uint32_t Pict = 5;
}  // namespace api::rec::picture
