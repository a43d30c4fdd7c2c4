// Pictures: file-name formats, swatches, resource pictures, files and library parts checked
// and converted to BMP through the host, and drawing fitted into a rectangle.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/application.h"
#include "app/entry_points.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/win/Bmp.hpp"
#include "platform/win/Gdi.hpp"
#include "services/image.h"

using namespace Archi_frame;

namespace {

// Copies the block, so the result stays usable after the caller kills the handle. A null handle
// gives an empty vector, which lets a size check fail instead of a null read.
std::vector<unsigned char> bytes_of(GSHandle h) {
    return h == nullptr ? std::vector<unsigned char>{}
                        : std::vector<unsigned char>(*h, *h + BMGetHandleSize(h));
}

// Works on a copy of the data and leaves `p.data` with the caller, who still has to kill it. The
// check is an EXPECT because gtest's ASSERT macros need a function that returns void; after a
// failed decode the caller goes on with whatever the image then holds.
Bmp::Image decoded(const Archi_picture& p) {
    Bmp::Image image;
    std::vector<unsigned char> b = bytes_of(p.data);
    EXPECT_TRUE(Bmp::Decode(b.data(), b.size(), &image));
    return image;
}

// A bitmap file image of w by h pixels, every pixel `rgb`.
std::vector<unsigned char> solid_bmp(int w, int h, std::uint32_t rgb) {
    Bmp::Image image;
    image.width = w;
    image.height = h;
    // The product is formed as an int before the cast, so this suits only small test sizes.
    image.pixels.assign(std::size_t(w * h), rgb);
    return Bmp::Encode(image);
}

// A 1 by 1 bitmap file image at 32 bits with bit fields and an info header of `header` bytes:
// the masks follow a 40-byte header and lie inside a longer one; the data ends with the pixel.
std::vector<unsigned char> bit_field_bmp(std::uint32_t header) {
    // With a 40-byte header the image has 14 + 40 + 12 + 4 = 70 bytes. With 41 it has 14 + 41 + 4
    // = 59, which leaves no room for masks.
    const std::size_t masks = header == 40 ? 12 : 0;
    std::vector<unsigned char> b(14 + header + masks + 4, 0);
    // Writes the low `n` bytes of `v`, lowest first, as bitmap headers store numbers. `n` must not
    // exceed 4, or the shift would reach the width of `v`.
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    // Lowest byte first, this puts 0x42 and 0x4D in the file, the letters BM.
    put(0, 0x4D42, 2);
    put(2, std::uint32_t(b.size()), 4);
    put(14, header, 4);
    // From here the info header gets width 1, height 1, one plane and 32 bits per pixel. Fields
    // that are not written keep the zero the vector was filled with.
    put(18, 1, 4);
    put(22, 1, 4);
    put(26, 1, 2);
    put(28, 32, 2);
    put(30, 3, 4);  // bit fields
    // Offset 54 fits both layouts: it is the end of a 40-byte header (14 + 40), and a header of 52
    // bytes ends at 66, just after the third mask. For 41 to 51 nothing is written: at 41 the
    // third mask would start at 62, beyond the 59 bytes, and at 51 its last byte would fall on the
    // pixel.
    if (header == 40 || header >= 52) {
        put(54, 0xFF0000, 4);
        put(58, 0xFF00, 4);
        put(62, 0xFF, 4);
    }
    // The pixel is stored as 56 34 12 00. Through the masks it reads as red 0x12, green 0x34 and
    // blue 0x56, the colour the drawing test expects for the 52-byte header.
    put(b.size() - 4, 0x123456, 4);
    return b;
}

// The 10 by 10 sample GIF of the format's common tutorial (red, blue and white).
const std::vector<unsigned char> sample_gif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x0A, 0x00, 0x0A, 0x00, 0x91, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,
    0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
    0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x00, 0x02, 0x16, 0x8C, 0x2D, 0x99, 0x87, 0x2A, 0x1C, 0xDC, 0x33, 0xA0,
    0x02, 0x75, 0xEC, 0x95, 0xFA, 0xA8, 0xDE, 0x60, 0x8C, 0x04, 0x91, 0x4C, 0x01, 0x00, 0x3B};

// The rows cover case, a name that is nothing but an extension, an empty extension and no point at
// all. In "pics.v2\\photo" the last point belongs to the folder, so the name has no extension that
// counts.
TEST(ImageFormat, TheExtensionAfterTheLastPointDecides) {
    const struct {
        const char* name;
        std::uint32_t format;
    } cases[] = {
        {"PHOTO.JPG", picture_jpeg}, {"photo.old.jpg", picture_jpeg}, {"x.jpeg", picture_jpeg},
        {"plan.bmp", picture_bmp},   {"scan.TIF", picture_tiff},      {"scan.tiff", picture_tiff},
        {"anim.gif", picture_gif},   {"mac.pict", picture_pict},      {".gif", picture_gif},
        {"photo.jpg.txt", picture_none}, {"noextension", picture_none}, {"trailing.", picture_none},
        {"pics.v2\\photo", picture_none}, {"", picture_none},           {"pic.png", picture_none},
    };
    for (const auto& c : cases) EXPECT_EQ(Archi_image::format_of(c.name), c.format) << c.name;
}

TEST(ImageSwatch, IsAnEightByEightOneBitBitmapOfItsColour) {
    const struct {
        Archi_image image;
        std::uint32_t rgb;
    } cases[] = {
        {Archi_image(), 0x000000},
        {Archi_image(255, 0, 0), 0xFF0000},
        {Archi_image(0, 128, 255), 0x0080FF},
    };
    // Each round takes its own handle count before loading, so a leak is reported for the colour
    // that caused it.
    for (const auto& c : cases) {
        const Int64 handles = BMLiveHandleCount();
        Archi_picture p = c.image.load();
        ASSERT_EQ(p.format, picture_bmp);
        std::vector<unsigned char> b = bytes_of(p.data);
        // 14 bytes of file header, 40 of info header, two colour entries of 4 bytes, and 8 rows of
        // 4 bytes. A row of eight one-bit pixels needs one byte, but bitmap rows are padded to a
        // multiple of four.
        ASSERT_EQ(b.size(), 14u + 40 + 8 + 32);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        // The bit count lies 14 bytes into the info header, which itself starts after the 14-byte
        // file header.
        EXPECT_EQ(b[14 + 14], 1) << "one bit per pixel";
        Archi_bitmap_layout layout;
        EXPECT_TRUE(check_bitmap(b.data(), b.size(), &layout));
        EXPECT_EQ(layout.colours, 2u);
        Bmp::Image image = decoded(p);
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 8);
        // The table has two colours, yet all 64 pixels must decode to the swatch's own.
        EXPECT_EQ(image.pixels, std::vector<std::uint32_t>(64, c.rgb));
        // The data that load() returns belongs to the caller; without this the count below would
        // be one too high.
        BMKillHandle(&p.data);
        EXPECT_EQ(BMLiveHandleCount(), handles);
    }
}

// For a resource picture the dialog item gets type 3 and the bare number as its value. The handle
// count must not move, because no picture data is made for it.
TEST(ImageResource, GivesItsNumberWithoutLoading) {
    Archi_image picture(32512u);
    EXPECT_EQ(picture.kind(), Archi_image::kind_resource);
    const Int64 handles = BMLiveHandleCount();
    std::uint32_t type = 0;
    std::uint64_t value = 0;
    picture.dg_image(type, value);
    EXPECT_EQ(type, 3u);
    EXPECT_EQ(value, 32512u);
    EXPECT_EQ(BMLiveHandleCount(), handles);
}

// For a picture held in memory the item gets type 2 and an address as its value. That address
// points into the picture's own data, so the data must outlive any item that uses it.
TEST(ImageDialogItems, HandTheInfoHeaderAndKeepItWhileThePictureLives) {
    const Int64 handles = BMLiveHandleCount();
    {
        // The inner block ends both picture objects before the last count, so that count shows
        // whether their destructors freed what they held, including the picture replaced by the
        // assignment.
        Archi_image picture(10, 20, 30);
        std::uint32_t type = 0;
        std::uint64_t value = 0;
        picture.dg_image(type, value);
        ASSERT_EQ(type, 2u);
        const auto* info = reinterpret_cast<const unsigned char*>(value);
        BITMAPINFOHEADER header;
        std::memcpy(&header, info, sizeof header);  // 14 bytes into the file image: not aligned
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, 8);
        GSHandle data = picture.image_data();
        ASSERT_NE(data, nullptr);
        // The value must be the address just after the 14-byte file header in the same block that
        // image_data() gives, so asking in both ways must not load the picture twice.
        EXPECT_EQ(reinterpret_cast<std::uint64_t>(*data + 14), value) << "one picture for both";
        Archi_image other(1, 2, 3);
        picture = other;  // the first picture stays valid for the items that show it
        // Reads again through the address taken before the assignment. Had the assignment freed
        // the first picture, this would read released memory.
        std::memcpy(&header, info, sizeof header);
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_NE(picture.image_data(), nullptr);
    }
    EXPECT_EQ(BMLiveHandleCount(), handles);
}

// Pictures that need the host: files, library parts, conversion.
class ImageWithHost : public ::testing::Test {
protected:
    // State left in the application by an earlier test is released before a new host starts. The
    // handle count is taken last, so handles made while the host starts are not held against the
    // test.
    void SetUp() override {
        application().release_all();
        host_ = std::make_unique<host::Host>();
        ASSERT_TRUE(host_->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs));
        ASSERT_EQ(host_->start(), 0);
        // The seed and the test's name keep tests from sharing a folder. Whatever an earlier run
        // left under the same name is removed before the folder is made.
        folder_ = std::filesystem::temp_directory_path() /
                  ("stavework-image-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Library parts name only a file, so the host needs this folder to find the picture files
        // that write() puts there.
        host_->model().library_folders = {folder_.string()};
        handles_ = BMLiveHandleCount();
    }
    // The count is compared while the host is still loaded, so that handles released by unloading
    // cannot hide a leak or upset the balance.
    void TearDown() override {
        EXPECT_EQ(BMLiveHandleCount(), handles_) << "a picture handle was left behind";
        host_->unload();
        host_.reset();
        application().release_all();
        std::filesystem::remove_all(folder_);
    }
    void write(const std::string& name, const std::vector<unsigned char>& b) {
        // The stream is a temporary, so it is closed at the end of this statement and the bytes
        // can be read as soon as write() returns.
        std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    // The folder in the add-on's form, ending with its separator.
    std::string folder() const { return folder_.string() + "/"; }
    // With a null `preview` the part gets no "GIFF" section, which gives the case of a part that
    // exists but has no picture.
    void add_part(const std::u16string& name, const std::u16string& file, std::int32_t type,
                  const std::vector<unsigned char>* preview) {
        host::LibraryPart part;
        part.name = name;
        part.file_name = file;
        part.type = type;
        if (preview) part.sections.push_back({api::fourcc("GIFF"), 65535, *preview});
        host_->model().library.push_back(part);
    }

    std::unique_ptr<host::Host> host_;
    std::filesystem::path folder_;
    Int64 handles_ = 0;
};

// The name has two points and still counts as a bitmap. Comparing all bytes shows that a valid
// bitmap is passed on without being decoded and encoded again.
TEST_F(ImageWithHost, ABitmapFileLoadsAsItIs) {
    const std::vector<unsigned char> bmp = solid_bmp(3, 2, 0x112233);
    write("site.photo.bmp", bmp);
    Archi_picture p = Archi_image("site.photo.bmp", folder()).load();
    ASSERT_EQ(p.format, picture_bmp);
    EXPECT_EQ(bytes_of(p.data), bmp);
    BMKillHandle(&p.data);
}

// The five files fail at different stages: data too short, a colour table too large, a conversion
// refused, an unknown extension and a missing file. Each must leave its own reason in
// last_error().
TEST_F(ImageWithHost, MalformedOrMissingPicturesGiveNoPictureAndAReason) {
    std::vector<unsigned char> cut = solid_bmp(4, 4, 0);
    cut.resize(cut.size() - 5);
    std::vector<unsigned char> colours = solid_bmp(4, 4, 0);
    colours[28] = 8;    // 8 bits per pixel ...
    // Offset 46 is the header's count of colours used. At 4 bytes an entry, 200 entries need 800
    // bytes, far more than a 4 by 4 picture has.
    colours[46] = 200;  // ... with a 200-entry table the data does not hold
    write("cut.bmp", cut);
    write("colours.bmp", colours);
    // The extension is accepted here, and four bytes are too little for a JPEG, so the failure
    // comes from the conversion and not from the name.
    write("photo.jpg", {0xFF, 0xD8, 0xFF, 0xE0});
    write("notes.txt", {'h', 'i'});
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"cut.bmp", "malformed bitmap"},   {"colours.bmp", "colour table"},
        {"photo.jpg", "could not convert"}, {"notes.txt", "no known picture format"},
        {"absent.bmp", "not there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Archi_image picture(c.name, folder());
        Archi_picture p = picture.load();
        EXPECT_EQ(p.format, picture_none);
        EXPECT_EQ(p.data, nullptr);
        EXPECT_NE(picture.last_error().find(c.reason), std::string::npos) << picture.last_error();
        // Both start at 9, so the zeros below prove that dg_image writes them on failure too and
        // does not leave the caller's old values.
        std::uint32_t type = 9;
        std::uint64_t value = 9;
        picture.dg_image(type, value);
        EXPECT_EQ(type, 0u);
        EXPECT_EQ(value, 0u);
        EXPECT_EQ(picture.image_data(), nullptr);
        HDC dc = GetDC(nullptr);
        EXPECT_FALSE(picture.draw(Archi_draw_record{dc, 0, 100, 100, 0, 0}));
        EXPECT_TRUE(Gdi::Records(dc).empty()) << "nothing is drawn";
        ReleaseDC(nullptr, dc);
    }
}

// Compares the add-on's check with the host's for header sizes on both sides of each border: 40,
// 52 and above pass, while 41 to 51 do not.
TEST(ImageCheck, AgreesWithTheHostsBitmapCheckOnWhereBitFieldMasksLie) {
    for (std::uint32_t header : {40u, 41u, 44u, 51u, 52u, 56u, 108u}) {
        SCOPED_TRACE(header);
        const std::vector<unsigned char> b = bit_field_bmp(header);
        const bool host_accepts = Bmp::CheckFile(b.data(), b.size(), nullptr);
        EXPECT_EQ(host_accepts, header == 40 || header >= 52);
        std::string why;
        EXPECT_EQ(check_bitmap(b.data(), b.size(), nullptr, &why), host_accepts) << why;
    }
}

TEST_F(ImageWithHost, ABitFieldBitmapWithoutRoomForItsMasksIsNotDrawn) {
    // A 41-byte header: drawing it would read the masks from past the end of the data.
    write("short.bmp", bit_field_bmp(41));
    write("long.bmp", bit_field_bmp(52));
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory context holds only a 1 by 1 bitmap, so a 4 by 4 one is selected to give
    // GetPixel something to read at (1, 1).
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Archi_image short_one("short.bmp", folder());
    EXPECT_FALSE(short_one.draw(Archi_draw_record{dc, 0, 4, 4, 0, 0}));
    EXPECT_NE(short_one.last_error().find("bit-field masks"), std::string::npos) << short_one.last_error();
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    // The single pixel is stretched over the whole 4 by 4 target, so (1, 1) must show its colour.
    EXPECT_TRUE(Archi_image("long.bmp", folder()).draw(Archi_draw_record{dc, 0, 4, 4, 0, 0}));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x12, 0x34, 0x56));
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(ImageWithHost, AGifFileIsConvertedByTheHost) {
    write("frame.gif", sample_gif);
    Archi_picture p = Archi_image("frame.gif", folder()).load();
    ASSERT_EQ(p.format, picture_bmp);
    Bmp::Image image = decoded(p);
    EXPECT_EQ(image.width, 10);
    EXPECT_EQ(image.pixels[0], 0xFF0000u);
    // Index 9 is the last pixel of the first row, as the picture is 10 wide.
    EXPECT_EQ(image.pixels[9], 0x0000FFu);
    BMKillHandle(&p.data);
}

// An empty folder argument makes the name that of a library part. The "plan.bmp" part leads to a
// file on disk; no .gsm file is written, so the wall frame's picture can come only from its
// preview section, converted from GIF.
TEST_F(ImageWithHost, LibraryPicturesComeFromPictureFilesOrPreviewSections) {
    write("plan.bmp", solid_bmp(2, 2, 0x00FF00));
    add_part(u"plan.bmp", u"plan.bmp", 11, nullptr);
    add_part(u"Tarnwick Wall Frame", u"frame.gsm", 4, &sample_gif);
    add_part(u"Tarnwick Framing Member", u"member.gsm", 4, nullptr);

    Archi_picture file = Archi_image("plan.bmp", "").load();
    ASSERT_EQ(file.format, picture_bmp);
    EXPECT_EQ(decoded(file).pixels, std::vector<std::uint32_t>(4, 0x00FF00));
    BMKillHandle(&file.data);

    Archi_picture preview = Archi_image("Tarnwick Wall Frame", "").load();
    ASSERT_EQ(preview.format, picture_bmp);
    EXPECT_EQ(decoded(preview).width, 10);
    BMKillHandle(&preview.data);

    Archi_image no_preview("Tarnwick Framing Member", "");
    EXPECT_EQ(no_preview.load().data, nullptr);
    EXPECT_NE(no_preview.last_error().find("no preview"), std::string::npos);
    // A part that is not there and a part without a preview must give different reasons.
    Archi_image missing("Nothing Like It", "");
    EXPECT_EQ(missing.load().data, nullptr);
    EXPECT_NE(missing.last_error().find("no library part"), std::string::npos);
}

// The scale is the smaller of the two side ratios, and the space left over is halved. For 200 by
// 100 in 100 by 100 the scale is 0.5, giving 100 by 50 with the top at (100 - 50) / 2 = 25. The
// last row shows that small pictures are enlarged too.
TEST(ImageFit, KeepsProportionsAndCentresInTheTarget) {
    const struct {
        std::int32_t pw, ph;
        Archi_draw_record target, fitted;
    } cases[] = {
        {200, 100, {nullptr, 0, 100, 100, 0, 0}, {nullptr, 0, 100, 50, 0, 25}},
        {100, 200, {nullptr, 0, 100, 100, 0, 0}, {nullptr, 0, 50, 100, 25, 0}},
        {200, 100, {nullptr, 0, 100, 100, 10, 20}, {nullptr, 0, 100, 50, 10, 45}},  // a target off the origin
        {1, 4, {nullptr, 0, 2, 2, 0, 0}, {nullptr, 0, 1, 2, 0, 0}},                 // 0.5 rounds up to 1
        {3, 3, {nullptr, 0, 10, 10, 0, 0}, {nullptr, 0, 10, 10, 0, 0}},
    };
    for (const auto& c : cases) {
        Archi_draw_record r;
        ASSERT_TRUE(fit_picture(c.target, c.pw, c.ph, &r));
        EXPECT_EQ(r.left, c.fitted.left);
        EXPECT_EQ(r.top, c.fitted.top);
        EXPECT_EQ(r.width, c.fitted.width);
        EXPECT_EQ(r.height, c.fitted.height);
    }
    Archi_draw_record r;
    // A zero or negative side, in the picture or in the target, gives no scale, so the answer is
    // false.
    EXPECT_FALSE(fit_picture({nullptr, 0, 100, 100, 0, 0}, 0, 10, &r));
    EXPECT_FALSE(fit_picture({nullptr, 0, 0, 100, 0, 0}, 10, 10, &r));
    EXPECT_FALSE(fit_picture({nullptr, 0, 100, 100, 0, 0}, -5, 10, &r));
}

TEST(ImageDraw, DrawsTheSwatchFittedIntoTheContextsBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 20, 10);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Clears what the set-up may have recorded, so that the single record expected below is the
    // one from draw().
    Gdi::ClearRecords(dc);
    const Int64 handles = BMLiveHandleCount();
    EXPECT_TRUE(Archi_image(255, 0, 0).draw(Archi_draw_record{dc, 0, 16, 8, 2, 1}));
    EXPECT_EQ(BMLiveHandleCount(), handles) << "the picture's data is freed";
    std::vector<Gdi::Record> r = Gdi::Records(dc);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].call, "StretchDIBits");
    // The 8 by 8 swatch keeps its size in a 16 by 8 target at (2, 1): the 8 spare columns are
    // halved, so left is 2 + 4 = 6 and top stays 1.
    EXPECT_EQ(r[0].args, (std::vector<long>{6, 1, 8, 8, 0, 0, 8, 8, 0, long(SRCCOPY)}));
    // The drawn square covers columns 6 to 13 and rows 1 to 8. The first two points are its
    // opposite corners; the next two lie one column outside and must stay black.
    EXPECT_EQ(GetPixel(dc, 6, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 13, 8), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 14, 1), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
