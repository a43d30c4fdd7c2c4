// Bitmap images: checked reading of truncated and lying headers, decoding, writing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/win/Bmp.hpp"

namespace {

// Writes the low `bytes` bytes of v at offset `at`, least significant first, as bitmap headers
// store numbers. 5000 is 0x1388, so four bytes become 88 13 00 00. The vector must already reach
// past the last byte written, since nothing here grows it.
void put(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// A bitmap file image of w by h pixels at bpp bits, its colour table of `colours` entries
// and zero pixel rows; the header fields as given.
std::vector<unsigned char> bitmap(std::int32_t w, std::int32_t h, int bpp, std::uint32_t colours,
                                  std::uint32_t compression = 0) {
    // Each row is rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 is 3 words, hence 12 bytes. w must not be negative, because the cast would turn it into a
    // huge size.
    const std::size_t stride = (std::size_t(w) * std::size_t(bpp) + 31) / 32 * 4;
    const std::size_t rows = std::size_t(h < 0 ? -h : h);
    const std::size_t masks = compression == 3 ? 12 : 0;
    // Bytes 10 to 13, the offset of the pixels from the file start, stay zero here, so the layout
    // expected of these images follows from header, masks and table alone.
    std::vector<unsigned char> b(14 + 40 + masks + 4 * colours + stride * rows, 0);
    put(b, 0, 0x4D42, 2);
    put(b, 2, std::uint32_t(b.size()), 4);
    put(b, 14, 40, 4);
    put(b, 18, std::uint32_t(w), 4);
    put(b, 22, std::uint32_t(h), 4);
    put(b, 26, 1, 2);
    put(b, 28, std::uint32_t(bpp), 2);
    put(b, 30, compression, 4);
    put(b, 46, colours, 4);
    return b;
}

TEST(Bmp, WellFormedBitmapsGiveTheirLayout) {
    struct Case {
        std::int32_t w, h;
        int bpp;
        std::uint32_t colours;
        std::uint32_t compression;
        // bits_offset counts from the info header, not from the file start: 40 + 2 * 4 is 48 for a
        // two-entry table, and 40 + 12 is 52 with three masks.
        std::size_t stride, table_entries, bits_offset;
    } cases[] = {
        {8, 8, 1, 2, 0, 4, 2, 48},
        {3, 2, 24, 0, 0, 12, 0, 40},
        {5, -4, 8, 0, 0, 8, 256, 40 + 1024},  // top-down; colour count 0 means all 256
        {2, 2, 32, 0, 3, 8, 0, 52},            // bit-field masks after the header
        {7, 1, 4, 3, 0, 4, 3, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.bpp));
        std::vector<unsigned char> b = bitmap(c.w, c.h, c.bpp, c.colours, c.compression);
        // bitmap() reserves no table for a count of 0, so 256 * 4 bytes are added. Adding them at
        // the end is enough because table and rows are all zero.
        if (c.bpp == 8 && c.colours == 0) b.resize(b.size() + 1024);  // the full table
        Bmp::Layout l;
        std::string why;
        ASSERT_TRUE(Bmp::CheckFile(b.data(), b.size(), &l, &why)) << why;
        EXPECT_EQ(l.stride, c.stride);
        EXPECT_EQ(l.colours, c.table_entries);
        EXPECT_EQ(l.bits_offset, c.bits_offset);
        // The height is reported without its sign; the row order is told by top_down alone.
        EXPECT_EQ(l.height, c.h < 0 ? -c.h : c.h);
        EXPECT_EQ(l.top_down, c.h < 0);
    }
}

TEST(Bmp, TruncatedAndLyingHeadersAreRefusedWithAReason) {
    // 94 bytes: 14 + 40 for the headers, 8 for the table and 8 rows of 4. Cutting off a single
    // byte therefore already leaves the last row incomplete.
    const std::vector<unsigned char> good = bitmap(8, 8, 1, 2);
    struct Case {
        const char* what;
        // Each case spoils a fresh copy. The order of the checks matters where one change could
        // break several rules: the 200-colour case first raises the depth to 8 bits, because at 1
        // bit the count would be refused for exceeding 2 entries, before the table's size counted.
        std::function<void(std::vector<unsigned char>&)> spoil;
        // A fragment looked for inside the message, so the wording around it may change freely.
        const char* reason;
    } cases[] = {
        {"cut inside the file header", [](auto& b) { b.resize(10); }, "cut short"},
        {"not BM", [](auto& b) { b[0] = 'X'; }, "not a bitmap"},
        {"cut inside the info header", [](auto& b) { b.resize(30); }, "cut short"},
        {"header size larger than the data", [](auto& b) { put(b, 14, 5000, 4); }, "runs past"},
        {"header size smaller than 40", [](auto& b) { put(b, 14, 12, 4); }, "unsupported bitmap header"},
        {"colour count beyond the bit depth", [](auto& b) { put(b, 46, 3, 4); }, "exceeds"},
        {"colour count that runs past the data", [](auto& b) { put(b, 28, 8, 2); put(b, 46, 200, 4); }, "colour table"},
        {"rows cut short", [](auto& b) { b.resize(b.size() - 1); }, "pixel rows"},
        {"height that lies", [](auto& b) { put(b, 22, 100000, 4); }, "pixel rows"},
        {"width that overflows 32 bits of row bytes", [](auto& b) { put(b, 18, 0x7FFFFFFF, 4); }, "pixel rows"},
        {"no pixels", [](auto& b) { put(b, 18, 0, 4); }, "no pixels"},
        {"two planes", [](auto& b) { put(b, 26, 2, 2); }, "planes"},
        {"odd bit depth", [](auto& b) { put(b, 28, 7, 2); }, "bits per pixel"},
        {"run-length compression", [](auto& b) { put(b, 30, 1, 4); }, "compression"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> b = good;
        c.spoil(b);
        std::string why;
        // The layout may be null when only the verdict and the reason are wanted; Decode below
        // must refuse the same bytes with no place for a reason.
        EXPECT_FALSE(Bmp::CheckFile(b.data(), b.size(), nullptr, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        Bmp::Image image;
        EXPECT_FALSE(Bmp::Decode(b.data(), b.size(), &image, nullptr));
    }
}

TEST(Bmp, EncodeAndDecodeRoundTripEveryPixelTopRowFirst) {
    Bmp::Image image;
    image.width = 3;  // rows of 9 bytes padded to 12
    image.height = 2;
    // Pixels are 0xRRGGBB, top row first, with no padding between rows; the padding exists in the
    // file only.
    image.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    std::vector<unsigned char> file = Bmp::Encode(image);
    ASSERT_EQ(file.size(), 14u + 40u + 2 * 12);
    EXPECT_EQ(file[10], 54);  // the offset field is filled in
    // Bottom-up: the last row first; blue, green, red bytes.
    EXPECT_EQ(file[54], 0x56);
    EXPECT_EQ(file[55], 0x34);
    EXPECT_EQ(file[56], 0x12);
    Bmp::Image back;
    ASSERT_TRUE(Bmp::Decode(file.data(), file.size(), &back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);

    // Five pixels for a 3 by 2 image: Encode answers a mismatch between size and pixel count with
    // an empty file.
    Bmp::Image wrong = image;
    wrong.pixels.pop_back();
    EXPECT_TRUE(Bmp::Encode(wrong).empty());
}

TEST(Bmp, DecodesPalettesAndBitFields) {
    // 1 bit: pixel 0 uses entry 0 (red), pixel 1 entry 1 (blue).
    std::vector<unsigned char> b = bitmap(2, 1, 1, 2);
    b[54 + 2] = 0xFF;  // entry 0 red (blue, green, red, 0)
    b[58] = 0xFF;      // entry 1 blue
    // The table fills bytes 54 to 61, so the row starts at 62. The leftmost pixel is the highest
    // bit: 0x40 is 01000000, giving entry 0 and then entry 1.
    b[62] = 0x40;      // bits 01
    Bmp::Image image;
    ASSERT_TRUE(Bmp::Decode(b.data(), b.size(), &image));
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0xFF0000, 0x0000FF}));

    // 16 bits 5-6-5 through bit-field masks.
    std::vector<unsigned char> f = bitmap(1, 1, 16, 0, 3);
    put(f, 54, 0xF800, 4);
    put(f, 58, 0x07E0, 4);
    put(f, 62, 0x001F, 4);
    // The three masks push the pixel from 54 to 66. All six green bits are set, and 63 of 63 must
    // widen to 255, not to the 252 a plain shift would give. The image still holds the two palette
    // pixels, which decoding has to replace.
    put(f, 66, 0x07E0, 2);  // full green
    ASSERT_TRUE(Bmp::Decode(f.data(), f.size(), &image));
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0x00FF00}));
}

}  // namespace
