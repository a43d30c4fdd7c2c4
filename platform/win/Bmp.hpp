// Windows bitmap (BMP) images: checking, decoding and writing, with every offset, count
// and row checked against the bytes at hand, so that a truncated or lying file gives a
// clear error instead of a read outside the buffer.
//
// A bitmap file image is a 14-byte file header ("BM") followed by a device-independent
// bitmap: an info header of at least 40 bytes, the colour table and the pixel rows. The
// rows start right after the info header and the colour table (and the three bit-field
// masks of a 40-byte header with BI_BITFIELDS); the file header's offset field is not
// relied on, as some writers leave it 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"

namespace Bmp {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::uint16_t FileType = 0x4D42;  // "BM"

// Where the parts of a device-independent bitmap lie, in bytes from its info header.
struct Layout {
    std::int32_t width = 0;
    std::int32_t height = 0;     // number of rows (positive)
    bool top_down = false;       // the header's height was negative
    std::uint16_t bits_per_pixel = 0;
    std::uint32_t compression = 0;  // 0 plain, 3 bit fields
    std::uint32_t header_size = 0;
    std::uint32_t colours = 0;      // colour-table entries
    std::size_t table_offset = 0;   // the colour table
    std::size_t masks_offset = 0;   // the bit-field masks (compression 3)
    std::size_t bits_offset = 0;    // the first pixel row in the data
    std::size_t stride = 0;         // bytes per row, a multiple of 4
};

// Checks a device-independent bitmap of `size` bytes. Accepts 1, 4, 8, 16, 24 and 32 bits
// per pixel, uncompressed or with bit fields (16 and 32 bits). False with a reason in
// *error for anything else, or for a header, table or rows that do not fit in `size`.
GSROOT_EXPORT bool CheckDib(const void* dib, std::size_t size, Layout* layout, std::string* error = nullptr);
// Checks a bitmap file image; the layout's offsets then count from the info header,
// which lies FileHeaderSize bytes into the data.
GSROOT_EXPORT bool CheckFile(const void* data, std::size_t size, Layout* layout, std::string* error = nullptr);

// Pixels as 0x00RRGGBB, the top row first.
struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes a bitmap file image.
GSROOT_EXPORT bool Decode(const void* data, std::size_t size, Image* image, std::string* error = nullptr);
// A 24-bit, bottom-up bitmap file image of the picture, its header fields all filled in.
// Empty for a picture without pixels or whose pixel count does not match its size.
GSROOT_EXPORT std::vector<unsigned char> Encode(const Image& image);

}  // namespace Bmp
