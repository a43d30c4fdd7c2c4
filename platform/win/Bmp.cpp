// Windows bitmap images: checked reading and plain 24-bit writing.
#include "platform/win/Bmp.hpp"

#include <cstring>
#include <limits>

namespace Bmp {

namespace {

// Reads and writes Windows bitmap images held in memory. CheckFile steps over the file header and
// hands the rest to CheckDib, which proves that header, masks, colour table and pixel rows fit in
// the given size and notes their places in a Layout. Decode runs that check first and then relies
// on the Layout for its bounds, so a new format has to be accepted and measured in CheckDib before
// Decode may read it. Encode goes the other way and builds its own headers. No state is kept
// between calls.
std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void Put(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// Lets a check give its reason and return false in one statement. Success leaves *error as it was,
// so callers must go by the return value.
bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

// Scales the field under the mask by the field's own largest value. With mask 0x7C00 the shift is
// 10 and the maximum 31, so a field of 16 gives 16 * 255 / 31 = 131 and 31 gives 255.
std::uint8_t Channel(std::uint32_t value, std::uint32_t mask) {
    // Without a set bit the search below would find nothing to stop at.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const std::uint64_t max = mask >> shift;
    return static_cast<std::uint8_t>(((value & mask) >> shift) * 255u / max);
}

}  // namespace

bool CheckDib(const void* dib, std::size_t size, Layout* layout, std::string* error) {
    const auto* p = static_cast<const unsigned char*>(dib);
    if (p == nullptr) return Fail(error, "no bitmap data");
    // The fixed fields read below end at byte 36, so this one test covers them.
    if (size < InfoHeaderSize) return Fail(error, "the bitmap info header is cut short");
    Layout l;
    l.header_size = Le(p, 4);
    if (l.header_size < InfoHeaderSize) return Fail(error, "unsupported bitmap header of " + std::to_string(l.header_size) + " bytes");
    if (l.header_size > size) return Fail(error, "the bitmap info header runs past the end of the data");
    const auto width = std::int32_t(Le(p + 4, 4));
    const auto height = std::int32_t(Le(p + 8, 4));
    const auto planes = std::uint16_t(Le(p + 12, 2));
    l.bits_per_pixel = std::uint16_t(Le(p + 14, 2));
    l.compression = Le(p + 16, 4);
    const std::uint32_t used = Le(p + 32, 4);
    // The smallest 32-bit height has no positive counterpart, so it is refused before the sign is
    // dropped below.
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min())
        return Fail(error, "the bitmap has no pixels (" + std::to_string(width) + " by " + std::to_string(height) + ")");
    if (planes != 1) return Fail(error, "the bitmap has " + std::to_string(planes) + " planes");
    const unsigned bpp = l.bits_per_pixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Fail(error, "unsupported " + std::to_string(bpp) + " bits per pixel");
    if (l.compression == 3) {
        if (bpp != 16 && bpp != 32) return Fail(error, "bit fields need 16 or 32 bits per pixel");
    } else if (l.compression != 0) {
        return Fail(error, "unsupported bitmap compression " + std::to_string(l.compression));
    }
    if (bpp <= 8 && used > (1u << bpp))
        return Fail(error, "the colour count " + std::to_string(used) + " exceeds " + std::to_string(1u << bpp));
    // A count of 0 means the full palette up to 8 bits and no table above that. A table given with
    // deeper pixels is not used for colours, but it still takes room before the rows.
    l.colours = used != 0 ? used : (bpp <= 8 ? 1u << bpp : 0u);
    l.width = width;
    l.top_down = height < 0;
    l.height = height < 0 ? -height : height;
    std::uint64_t at = l.header_size;
    if (l.compression == 3) {
        // After a 40-byte header the masks are 12 extra bytes, so the table starts at 52. A longer
        // header holds them itself, and the table follows at header_size.
        if (l.header_size == InfoHeaderSize) {
            l.masks_offset = std::size_t(at);
            at += 12;
        } else {
            if (l.header_size < 52) return Fail(error, "the bitmap header holds no bit-field masks");
            l.masks_offset = 40;
        }
    }
    l.table_offset = std::size_t(at);
    at += 4ull * l.colours;
    // This has to come before the row check, where size - at would otherwise wrap around.
    if (at > size) return Fail(error, "the colour table of " + std::to_string(l.colours) + " entries runs past the end of the data");
    l.bits_offset = std::size_t(at);
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    const std::uint64_t stride = ((std::uint64_t(l.width) * bpp + 31) / 32) * 4;
    const std::uint64_t pixels = stride * std::uint64_t(l.height);
    if (pixels > size - at)
        return Fail(error, "the pixel rows need " + std::to_string(pixels) + " bytes, " + std::to_string(size - at) + " are there");
    l.stride = std::size_t(stride);
    if (layout != nullptr) *layout = l;
    return true;
}

bool CheckFile(const void* data, std::size_t size, Layout* layout, std::string* error) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (p == nullptr) return Fail(error, "no bitmap data");
    if (size < FileHeaderSize) return Fail(error, "the bitmap file header is cut short");
    if (Le(p, 2) != FileType) return Fail(error, "not a bitmap file (no \"BM\")");
    return CheckDib(p + FileHeaderSize, size - FileHeaderSize, layout, error);
}

bool Decode(const void* data, std::size_t size, Image* image, std::string* error) {
    Layout l;
    if (!CheckFile(data, size, &l, error)) return false;
    const auto* dib = static_cast<const unsigned char*>(data) + FileHeaderSize;
    // Default masks: 5 bits a channel for 16-bit pixels, 8 bits for 32-bit ones. Bit-field bitmaps
    // replace them with their own.
    std::uint32_t rm = 0x7C00, gm = 0x03E0, bm = 0x001F;
    if (l.bits_per_pixel == 32) rm = 0xFF0000, gm = 0xFF00, bm = 0xFF;
    if (l.compression == 3) rm = Le(dib + l.masks_offset, 4), gm = Le(dib + l.masks_offset + 4, 4), bm = Le(dib + l.masks_offset + 8, 4);
    Image out;
    out.width = l.width;
    out.height = l.height;
    out.pixels.resize(std::size_t(l.width) * std::size_t(l.height));
    const unsigned bpp = l.bits_per_pixel;
    for (std::int32_t y = 0; y < l.height; ++y) {
        // The image keeps its top row first, so a bottom-up bitmap is read from its last stored
        // row backwards.
        const unsigned char* row = dib + l.bits_offset + l.stride * std::size_t(l.top_down ? y : l.height - 1 - y);
        for (std::int32_t x = 0; x < l.width; ++x) {
            std::uint32_t rgb = 0;
            if (bpp <= 8) {
                const std::size_t bit = std::size_t(x) * bpp;
                // Pixels are packed from the high bits down. With 4 bits, x = 3 starts at bit 12:
                // byte 1, shifted by 8 - 4 - 4 = 0, its low half.
                const unsigned v = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index past a shortened table stays black instead of reading pixel bytes as a
                // colour.
                if (v < l.colours) {
                    const unsigned char* q = dib + l.table_offset + 4 * v;
                    rgb = (std::uint32_t(q[2]) << 16) | (std::uint32_t(q[1]) << 8) | q[0];
                }
            } else if (bpp == 24) {
                const unsigned char* q = row + 3 * std::size_t(x);
                rgb = (std::uint32_t(q[2]) << 16) | (std::uint32_t(q[1]) << 8) | q[0];
            } else {
                const std::uint32_t v = Le(row + std::size_t(x) * (bpp / 8), int(bpp / 8));
                rgb = (std::uint32_t(Channel(v, rm)) << 16) | (std::uint32_t(Channel(v, gm)) << 8) | Channel(v, bm);
            }
            out.pixels[std::size_t(y) * std::size_t(l.width) + std::size_t(x)] = rgb;
        }
    }
    if (image != nullptr) *image = std::move(out);
    return true;
}

std::vector<unsigned char> Encode(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
        return {};
    const std::size_t stride = ((std::size_t(image.width) * 24 + 31) / 32) * 4;
    const std::size_t offset = FileHeaderSize + InfoHeaderSize;
    const std::size_t total = offset + stride * std::size_t(image.height);
    // The file header stores the total in 32 bits.
    if (total > 0xFFFFFFFFu) return {};
    // The zero fill also supplies the row padding and the header fields that are not put below.
    std::vector<unsigned char> out(total, 0);
    Put(out, 0, FileType, 2);
    Put(out, 2, std::uint32_t(total), 4);
    Put(out, 10, std::uint32_t(offset), 4);
    Put(out, 14, std::uint32_t(InfoHeaderSize), 4);
    Put(out, 18, std::uint32_t(image.width), 4);
    Put(out, 22, std::uint32_t(image.height), 4);
    Put(out, 26, 1, 2);
    Put(out, 28, 24, 2);
    Put(out, 34, std::uint32_t(stride * std::size_t(image.height)), 4);
    Put(out, 38, 2835, 4);  // 72 dots per inch
    Put(out, 42, 2835, 4);
    for (std::int32_t y = 0; y < image.height; ++y) {
        unsigned char* row = out.data() + offset + stride * std::size_t(image.height - 1 - y);
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::uint32_t rgb = image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
            // Bytes go out blue, green, red: 0x112233 becomes 33 22 11.
            row[3 * std::size_t(x)] = static_cast<unsigned char>(rgb);
            row[3 * std::size_t(x) + 1] = static_cast<unsigned char>(rgb >> 8);
            row[3 * std::size_t(x) + 2] = static_cast<unsigned char>(rgb >> 16);
        }
    }
    return out;
}

}  // namespace Bmp
