// The host's picture conversion ('CPIC'): BMP passes through once checked, GIF is decoded
// into a BMP, the formats the host cannot decode and malformed data are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "api/picture_records.h"
#include "api/record.h"
#include "host/app/host.h"
#include "host/services/picture_convert.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

namespace pf = api::rec::picture;

// The 10 by 10 sample of the GIF format's common tutorial: white, red, blue and black,
// with codes that grow from 3 to 4 bits.
const std::vector<unsigned char> sample_gif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x0A, 0x00, 0x0A, 0x00, 0x91, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,
    0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
    0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x00, 0x02, 0x16, 0x8C, 0x2D, 0x99, 0x87, 0x2A, 0x1C, 0xDC, 0x33, 0xA0,
    0x02, 0x75, 0xEC, 0x95, 0xFA, 0xA8, 0xDE, 0x60, 0x8C, 0x04, 0x91, 0x4C, 0x01, 0x00, 0x3B};

// The expected picture, one digit a pixel, top row first. A digit is an index into the GIF's
// colour table, which colour_of turns into a pixel value.
const char* sample_rows[10] = {"1111122222", "1111122222", "1111122222", "1110000222", "1110000222",
                               "2220000111", "2220000111", "2222211111", "2222211111", "2222211111"};

// Pixels are 0xRRGGBB. The default stands for index 2, the one other digit in sample_rows; a
// picture that used index 3 would need a case of its own.
std::uint32_t colour_of(char index) {
    switch (index) {
    case '0': return 0xFFFFFF;
    case '1': return 0xFF0000;
    default: return 0x0000FF;
    }
}

TEST(PictureConvert, DecodesTheSampleGifPixelForPixel) {
    Bmp::Image image;
    std::string why;
    ASSERT_TRUE(host::pictures::decode_gif(sample_gif.data(), sample_gif.size(), &image, &why)) << why;
    ASSERT_EQ(image.width, 10);
    ASSERT_EQ(image.height, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(image.pixels[std::size_t(y * 10 + x)], colour_of(sample_rows[y][x])) << x << "," << y;
}

// Checks three pixels after a round trip through the BMP bytes. Pixel 35 is row 3, column 5,
// inside the white middle. Pixel 0 also guards the row order: row 9 starts with blue, so a picture
// turned upside down would not have red there.
TEST(PictureConvert, GifBecomesABmpOfTheSamePixels) {
    std::vector<unsigned char> out;
    std::string why;
    ASSERT_TRUE(host::pictures::convert(pf::Gif, sample_gif.data(), sample_gif.size(), pf::Bmp, &out, &why)) << why;
    Bmp::Image image;
    ASSERT_TRUE(Bmp::Decode(out.data(), out.size(), &image, &why)) << why;
    EXPECT_EQ(image.pixels[0], 0xFF0000u);
    EXPECT_EQ(image.pixels[99], 0xFF0000u);
    EXPECT_EQ(image.pixels[35], 0xFFFFFFu);
}

TEST(PictureConvert, RefusesWhatItCannotDecodeWithAReason) {
    // The compressed data starts at byte 45 and is 22 bytes long, so 50 bytes keep the headers and
    // the first five bytes of data.
    std::vector<unsigned char> cut(sample_gif.begin(), sample_gif.begin() + 50);
    std::vector<unsigned char> bad_code = sample_gif;
    // Bytes 43 and 44 are the code size and the block length, so byte 45 holds the first code in
    // its low three bits. 0xFF makes that code 7, where colours are 0 to 3, clear is 4 and end is
    // 5.
    bad_code[45] = 0xFF;  // the first code is no colour and no clear code
    std::vector<unsigned char> lying_table = sample_gif;
    // The low three bits of this byte give the table size as 2 shifted left by their value: 1
    // means 4 entries, 7 means 256. That many entries take 768 bytes, and the whole file has 69.
    lying_table[10] = 0x97;  // a 256-entry global table the data does not hold
    Bmp::Image tiny;
    tiny.width = tiny.height = 1;
    tiny.pixels = {0};
    std::vector<unsigned char> bmp = Bmp::Encode(tiny);
    std::vector<unsigned char> bmp_cut(bmp.begin(), bmp.end() - 2);
    // The reason is a fragment that the message must contain, so the test fails if a picture is
    // refused for some other cause. The JPEG, TIFF and PICT rows carry BMP bytes, as the format
    // code alone decides there. The last row has a good source and is refused for its target.
    struct Case {
        std::uint32_t from;
        const std::vector<unsigned char>* data;
        std::uint32_t to;
        const char* reason;
    } cases[] = {
        {pf::Gif, &cut, pf::Bmp, "cut short"},
        {pf::Gif, &bad_code, pf::Bmp, "GIF"},
        {pf::Gif, &lying_table, pf::Bmp, "colour table"},
        {pf::Gif, &bmp, pf::Bmp, "not a GIF"},
        {pf::Bmp, &bmp_cut, pf::Bmp, "BMP: "},
        {pf::Jpeg, &bmp, pf::Bmp, "JPEG"},
        {pf::Tiff, &bmp, pf::Bmp, "TIFF"},
        {pf::Pict, &bmp, pf::Bmp, "PICT"},
        {9, &bmp, pf::Bmp, "unknown picture format"},
        {pf::Bmp, &bmp, pf::Gif, "to BMP only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<unsigned char> out;
        std::string why;
        EXPECT_FALSE(host::pictures::convert(c.from, c.data->data(), c.data->size(), c.to, &out, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    std::vector<unsigned char> out;
    // The bytes refused above under other labels pass as BMP and come out unchanged. The null
    // shows that a caller may leave out the reason.
    EXPECT_TRUE(host::pictures::convert(pf::Bmp, bmp.data(), bmp.size(), pf::Bmp, &out, nullptr));
    EXPECT_EQ(out, bmp);
}

// A GIF whose codes never grow: a clear code before every two pixels keeps them 3 bits wide.
std::vector<unsigned char> plain_gif(std::uint16_t screen_w, std::uint16_t screen_h, std::uint16_t left,
                                     std::uint16_t top, std::uint16_t w, std::uint16_t h, bool interlaced,
                                     int transparent, const std::vector<unsigned char>& indices) {
    std::vector<unsigned char> g = {'G', 'I', 'F', '8', '9', 'a'};
    // GIF stores its 16-bit numbers low byte first: 2560 is 0x0A00 and goes out as 0x00, 0x0A.
    auto u16 = [&](std::uint16_t v) { g.push_back(std::uint8_t(v)); g.push_back(std::uint8_t(v >> 8)); };
    u16(screen_w);
    u16(screen_h);
    // The top bit of 0x81 announces a global colour table and its low three bits, 1, make it 4
    // entries long. The next line must therefore write exactly 12 bytes.
    g.insert(g.end(), {0x81, 0, 0});
    g.insert(g.end(), {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0});  // red, green, blue, black
    // A graphic control block, whose flag 1 marks the index near its end as transparent. A
    // negative argument leaves the block out, and then index 3 is plain black.
    if (transparent >= 0) g.insert(g.end(), {0x21, 0xF9, 4, 1, 0, 0, std::uint8_t(transparent), 0});
    g.push_back(0x2C);
    u16(left);
    u16(top);
    u16(w);
    u16(h);
    g.push_back(interlaced ? 0x40 : 0);
    // A code size of 2 bits covers colours 0 to 3, makes 4 the clear code and 5 the end code, and
    // starts the codes at 3 bits.
    g.push_back(2);
    std::vector<unsigned char> codes;
    std::uint32_t bits = 0;
    int held = 0;
    // Packs codes from the lowest bit up. Pixels 1 and 2 become the codes 4, 1, 2, 5, which fill
    // 12 bits and come out as 0x8C, 0x0A.
    auto emit = [&](unsigned code) {
        bits |= code << held;
        held += 3;
        while (held >= 8) codes.push_back(std::uint8_t(bits)), bits >>= 8, held -= 8;
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // After a clear code the first pixel adds no table entry and the second adds entry 6. A
        // third would add entry 7, fill the 3-bit range and make the decoder read 4-bit codes.
        if (i % 2 == 0) emit(4);
        emit(indices[i]);
    }
    emit(5);
    if (held > 0) codes.push_back(std::uint8_t(bits));
    // The data goes out as one block whose length is a single byte, so the codes must fit in 255
    // bytes. At 4.5 bits a pixel that is about 450 pixels.
    g.push_back(std::uint8_t(codes.size()));
    g.insert(g.end(), codes.begin(), codes.end());
    // The zero-length block ends the image data and 0x3B ends the file.
    g.insert(g.end(), {0, 0x3B});
    return g;
}

TEST(PictureConvert, InterlacedRowsTransparencyAndImageOffsetLandWhereTheyBelong) {
    // Rows 0 to 4 of the image hold the colours 0, 1, 2, 3, 0; interlaced they come as 0, 4, 2, 1, 3.
    const std::vector<unsigned char> rows_in_order = {0, 0, 0, 0, 2, 2, 1, 1, 3, 3};
    // A 2 by 5 image at column 1, row 1 of a 3 by 6 canvas, with index 3 transparent. The canvas's
    // first row and first column lie outside the image and stay white, and so does image row 3,
    // which lands on canvas row 4.
    const std::vector<unsigned char> gif = plain_gif(3, 6, 1, 1, 2, 5, true, 3, rows_in_order);
    Bmp::Image image;
    std::string why;
    ASSERT_TRUE(host::pictures::decode_gif(gif.data(), gif.size(), &image, &why)) << why;
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 6);
    const std::uint32_t W = 0xFFFFFF, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{W, W, W,  W, R, R,  W, G, G,  W, B, B,  W, W, W,  W, R, R}));

    // The same index 3 without transparency comes out black, not white. The image from the first
    // decode is reused, so its old pixels must be replaced.
    const std::vector<unsigned char> plain = plain_gif(2, 1, 0, 0, 2, 1, false, -1, {3, 1});
    ASSERT_TRUE(host::pictures::decode_gif(plain.data(), plain.size(), &image, &why)) << why;
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0x000000, G}));
}

TEST(PictureConvert, TheCanvasReachesNoFurtherThanTheImageItHolds) {
    // In the accepted cases each side of the canvas is the smaller of the screen and the image's
    // far edge: offset 3 plus width 2 gives 5, although the screen is 8192. A screen side of 0
    // sets no limit. The last case holds just 10,000 pixels, but its far corner at 4100 by 4100
    // would need 16,810,000.
    const struct {
        const char* what;
        std::uint16_t screen_w, screen_h, left, top, w, h;
        std::int32_t canvas_w, canvas_h;  // 0: refused as too large
    } cases[] = {
        {"a huge screen around one pixel", 8192, 8192, 0, 0, 1, 1, 1, 1},
        {"an offset image keeps its margins", 8192, 8192, 3, 2, 2, 1, 5, 3},
        {"an image larger than its screen is cut", 2, 2, 0, 0, 4, 4, 2, 2},
        {"no screen size: the image's extent", 0, 0, 1, 0, 2, 2, 3, 2},
        {"an image above the ceiling", 0, 0, 0, 0, 4097, 4096, 0, 0},
        {"an image placed beyond the ceiling", 0, 0, 4000, 4000, 100, 100, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every pixel blue, or one pixel where the size is refused before the data is read.
        const std::size_t pixels = std::size_t(c.w) * c.h;
        const std::vector<unsigned char> gif =
            plain_gif(c.screen_w, c.screen_h, c.left, c.top, c.w, c.h, false, -1,
                      std::vector<unsigned char>(c.canvas_w == 0 ? 1 : pixels, 2));
        Bmp::Image image;
        std::string why;
        const bool decoded = host::pictures::decode_gif(gif.data(), gif.size(), &image, &why);
        if (c.canvas_w == 0) {
            EXPECT_FALSE(decoded);
            EXPECT_NE(why.find("too large"), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(decoded) << why;
        EXPECT_EQ(image.width, c.canvas_w);
        EXPECT_EQ(image.height, c.canvas_h);
        // The image's first pixel sits at its offset within the canvas: for offset 3, 2 on a
        // canvas 5 wide that is 2 * 5 + 3 = 13.
        EXPECT_EQ(image.pixels[std::size_t(c.top) * std::size_t(c.canvas_w) + c.left], 0x0000FFu) << "the image's first pixel";
    }
}

// A plain LZW encoder of GIF: codes grow with the table up to 12 bits, and a full table
// is kept (no clear code), which is what lets long runs of one colour compress best.
std::vector<unsigned char> lzw_gif(std::uint16_t w, std::uint16_t h, const std::vector<unsigned char>& indices) {
    std::vector<unsigned char> g = {'G', 'I', 'F', '8', '9', 'a'};
    auto u16 = [&](std::uint16_t v) { g.push_back(std::uint8_t(v)); g.push_back(std::uint8_t(v >> 8)); };
    u16(w);
    u16(h);
    g.insert(g.end(), {0x81, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0x2C});
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    g.insert(g.end(), {0, 2});
    std::vector<unsigned char> codes;
    std::uint32_t bits = 0;
    // Colours take codes 0 to 3, clear is 4 and end is 5, so the first free table entry is 6 and
    // codes start at 3 bits.
    int held = 0, width = 3, next = 6;
    auto emit = [&](unsigned code) {
        bits |= code << held;
        held += width;
        while (held >= 8) codes.push_back(std::uint8_t(bits)), bits >>= 8, held -= 8;
    };
    // Maps a known string's code plus one more colour to the code of the longer string.
    std::map<std::pair<int, unsigned char>, int> table;
    emit(4);
    // The string matched so far, held back until it can grow no further. There must be at least
    // one pixel.
    int prefix = indices.front();
    // Takes the longest string the table knows, writes its code and adds that string plus the next
    // pixel as a new entry. Six pixels of colour 2 become the codes 2, 6, 7, standing for one, two
    // and three pixels.
    for (std::size_t i = 1; i < indices.size(); ++i) {
        auto found = table.find({prefix, indices[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(unsigned(prefix));
        if (next < 4096) {
            table[{prefix, indices[i]}] = next++;
            // The decoder makes each entry one code later than this loop, so the width grows when
            // next passes the power of two, not when it reaches it: at 8 codes stay 3 bits wide,
            // at 9 they become 4.
            if (next > (1 << width) && width < 12) ++width;
        }
        prefix = indices[i];
    }
    // The loop writes a string when the next pixel breaks it, so the last string is still waiting
    // here.
    emit(unsigned(prefix));
    emit(5);
    if (held > 0) codes.push_back(std::uint8_t(bits));
    // A block's length is one byte, so longer data is split: 600 bytes go out as blocks of 255,
    // 255 and 90.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
        g.push_back(std::uint8_t(n));
        g.insert(g.end(), codes.begin() + std::ptrdiff_t(at), codes.begin() + std::ptrdiff_t(at + n));
    }
    g.insert(g.end(), {0, 0x3B});
    return g;
}

TEST(PictureConvert, ADataStreamThatEndsEarlyIsRefusedWhateverItsHeaderClaims) {
    // Three of four pixels, then the end code.
    const std::vector<unsigned char> three_of_four = plain_gif(2, 2, 0, 0, 2, 2, false, -1, {1, 2, 3});
    // The same few bytes of data under a header that claims 2,560 by 2,560 pixels, and a
    // margin that would make a canvas of millions of white pixels around one.
    const std::vector<unsigned char> huge_claim = plain_gif(2560, 2560, 0, 0, 2560, 2560, false, -1, {1, 2});
    const std::vector<unsigned char> huge_margin = plain_gif(3000, 3000, 2999, 2999, 1, 1, false, -1, {2});
    // The claim of 6,553,600 pixels comes in a file of 41 bytes. It stays below the sizes refused
    // as too large elsewhere in these tests, so the refusal has to come from comparing the claim
    // with the data.
    ASSERT_LT(huge_claim.size(), 60u);
    const struct {
        const char* what;
        const std::vector<unsigned char>* gif;
        const char* reason;
    } cases[] = {
        {"an end code before the last pixel", &three_of_four, "ends early"},
        {"a small stream under a huge image", &huge_claim, "more pixels than its data can hold"},
        {"a small stream under a huge margin", &huge_margin, "more pixels than its data can hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bmp::Image image;
        std::string why;
        ASSERT_FALSE(host::pictures::decode_gif(c.gif->data(), c.gif->size(), &image, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // A refusal leaves no partly decoded picture behind, not even the three pixels that were
        // present.
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(PictureConvert, TheBestCompressedPictureStillDecodes) {
    // One colour compresses best: its strings grow by one pixel a code up to the full table,
    // so this is as close as real data comes to the ceiling of pixels a byte.
    const std::uint16_t w = 2048, h = 1024;
    const std::vector<unsigned char> gif = lzw_gif(w, h, std::vector<unsigned char>(std::size_t(w) * h, 2));
    Bmp::Image image;
    std::string why;
    ASSERT_TRUE(host::pictures::decode_gif(gif.data(), gif.size(), &image, &why)) << why;
    ASSERT_EQ(image.pixels.size(), std::size_t(w) * h);
    EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return p == 0x0000FF; }));
    // A mixed picture through the same encoder decodes pixel for pixel.
    std::vector<unsigned char> mixed(std::size_t(300) * 7);
    // The i / 13 term shifts the pattern by one colour after each 13 pixels, so the repeats are
    // broken and the table fills with varied strings.
    for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] = std::uint8_t((i * 7 + i / 13) % 4);
    const std::vector<unsigned char> mixed_gif = lzw_gif(300, 7, mixed);
    ASSERT_TRUE(host::pictures::decode_gif(mixed_gif.data(), mixed_gif.size(), &image, &why)) << why;
    // The colours in the order of the table lzw_gif writes, so an index picks its expected pixel.
    const std::uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
    for (std::size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(image.pixels[i], colours[mixed[i]]) << i;
}

// Adds nothing to Started_host; it gives the tests that need a running host a suite name of their
// own.
class PictureService : public Started_host {
protected:
};

TEST_F(PictureService, ConvertsThroughTheUtilityDispatcherAndKeepsTheSource) {
    GSHandle gif = BMAllocateHandle(Int64(sample_gif.size()), ALLOCATE_CLEAR, 0);
    std::memcpy(*gif, sample_gif.data(), sample_gif.size());
    // The records are raw bytes that hold a handle among their fields, hence the 8-byte alignment.
    // Zeroing them leaves the target's handle null until the host fills it in.
    alignas(8) unsigned char source[pf::Size] = {}, target[pf::Size] = {};
    api::set<std::uint32_t>(source, pf::Format, pf::Gif);
    api::set<GSHandle>(source, pf::Data, gif);
    api::set<std::uint32_t>(target, pf::Format, pf::Bmp);
    ASSERT_EQ(fake::dispatch(api::UtilityCall, api::code::CPIC, source, target), 0);
    GSHandle bmp = api::get<GSHandle>(target, pf::Data);
    ASSERT_NE(bmp, nullptr);
    EXPECT_TRUE(Bmp::CheckFile(*bmp, std::size_t(BMGetHandleSize(bmp)), nullptr));
    // The source record must still name the same handle, with the same bytes in it: the conversion
    // neither frees nor rewrites its input.
    EXPECT_EQ(api::get<GSHandle>(source, pf::Data), gif);
    EXPECT_EQ(std::memcmp(*gif, sample_gif.data(), sample_gif.size()), 0);
    // The converted picture arrives in a new handle that the caller has to free.
    BMKillHandle(&bmp);

    api::set<std::uint32_t>(source, pf::Format, pf::Jpeg);
    // The target still names the handle just freed. Clearing it also makes the check below
    // meaningful: a failed conversion must leave it null.
    api::set<GSHandle>(target, pf::Data, nullptr);
    EXPECT_NE(fake::dispatch(api::UtilityCall, api::code::CPIC, source, target), 0);
    EXPECT_EQ(api::get<GSHandle>(target, pf::Data), nullptr);
    // The caller gets just an error code, so the reason for the refusal has to be found in the
    // host's log.
    const auto& log = host.log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("picture conversion failed: JPEG") != std::string::npos;
    }));
    BMKillHandle(&gif);
}

}  // namespace
