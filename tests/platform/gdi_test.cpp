// The recording GDI layer: what each call records, selections and their restoring, object
// lifetimes, and the pixels a memory context draws.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gsroot/Resources.hpp"
#include "platform/win/Gdi.hpp"

namespace {

// Checks after each test that as many GDI objects are alive as before it. The context in dc is
// opened by its initializer, before SetUp counts, and deleted before the comparison, so contexts
// must stay out of that count.
class GdiContext : public ::testing::Test {
protected:
    void SetUp() override { live_before = Gdi::LiveObjectCount(); }
    void TearDown() override {
        // The bitmap has to be taken out of the context first, because DeleteObject refuses an
        // object that is still selected.
        if (bitmap != nullptr) {
            SelectObject(dc, old_bitmap);
            DeleteObject(bitmap);
        }
        DeleteDC(dc);
        EXPECT_EQ(Gdi::LiveObjectCount(), live_before) << "an object was left behind";
    }
    // A memory context drawing into a fresh w by h bitmap.
    void draw_into(int w, int h) {
        // Replaces the context the fixture opened with one that has pixels to read back.
        DeleteDC(dc);
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        old_bitmap = SelectObject(dc, bitmap);
        // Drops the record of the selection above, so a test counts its own calls alone.
        Gdi::ClearRecords(dc);
    }
    COLORREF at(int x, int y) { return GetPixel(dc, x, y); }

    std::size_t live_before = 0;
    HDC dc = GetDC(nullptr);
    HBITMAP bitmap = nullptr;
    HGDIOBJ old_bitmap = nullptr;
};

TEST_F(GdiContext, RecordsEachCallWithTheSelectionsOfItsMoment) {
    HBRUSH brush = CreateSolidBrush(0xE3E7E9);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ old_brush = SelectObject(dc, brush);
    RoundRect(dc, 0, 0, 200, 24, 24, 24);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    Rectangle(dc, 1, 2, 3, 4);
    // Works because the old brush was selected back. The records are read after this, so they must
    // hold a description of the brush and not its handle.
    EXPECT_TRUE(DeleteObject(brush));

    std::vector<Gdi::Record> r = Gdi::Records(dc);
    // Four selections and two shapes. Creating and deleting the brush are not recorded, which puts
    // RoundRect at index 2 and Rectangle at 5.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[2].call, "RoundRect");
    EXPECT_EQ(r[2].args, (std::vector<long>{0, 0, 200, 24, 24, 24}));
    EXPECT_EQ(r[2].brush, "brush solid rgb(233,231,227)");  // 0xE3E7E9 is red 233, green 231, blue 227
    EXPECT_EQ(r[2].pen, "pen stock 8 null");
    EXPECT_EQ(r[5].call, "Rectangle");
    // The earlier selections are back, a white brush and a black pen, while the record of
    // RoundRect keeps its own.
    EXPECT_EQ(r[5].brush, "brush stock 0 rgb(255,255,255)");
    EXPECT_EQ(r[5].pen, "pen stock 7 solid 1 rgb(0,0,0)");
    EXPECT_NE(Gdi::RecordText(dc).find("RoundRect(0, 0, 200, 24, 24, 24)"), std::string::npos);
}

TEST_F(GdiContext, ObjectsInUseStockObjectsAndBadHandlesAreNotDeleted) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(brush)) << "still selected";
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "already deleted";
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(SelectObject(dc, brush), nullptr) << "a deleted brush cannot be selected";
    // A deleted handle can still be passed in; it is described as "none".
    EXPECT_EQ(Gdi::Describe(brush), "none");
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_FALSE(RoundRect(nullptr, 0, 0, 1, 1, 1, 1));
}

TEST_F(GdiContext, TextIsMeasuredAndRecorded) {
    // A writable array, since DrawTextExA takes a non-const pointer.
    char title[] = "Studs";
    RECT r{72, 0, 300, 14};
    // The -1 says the text ends at its NUL. DT_CALCRECT measures without drawing: it shrinks the
    // rectangle to the text and returns the height. Five characters of 7 pixels move the right
    // edge to 72 + 35 = 107.
    EXPECT_EQ(DrawTextExA(dc, title, -1, &r, DT_CALCRECT, nullptr), 13);
    EXPECT_EQ(r.right, 72 + 5 * 7);
    EXPECT_EQ(r.bottom, 13);
    // With no output function given, the data argument is taken as the address of the string, and
    // a count of 0 means its length is worked out.
    EXPECT_TRUE(GrayStringA(dc, GetStockObject(GRAY_BRUSH), nullptr, reinterpret_cast<LPARAM>(title), 0, 72, 0,
                            r.right - r.left, r.bottom - r.top));
    std::vector<Gdi::Record> rec = Gdi::Records(dc);
    ASSERT_EQ(rec.size(), 2u);
    // The rectangle is recorded as it was passed in, 300 and 14, not as the call left it, 107 and
    // 13.
    EXPECT_EQ(rec[0].args, (std::vector<long>{72, 0, 300, 14, long(DT_CALCRECT)}));
    EXPECT_EQ(rec[1].text, "Studs");
    EXPECT_EQ(rec[1].brush, "brush stock 2 rgb(128,128,128)");
    // This call takes a position and a size, so the width is 107 - 72 = 35.
    EXPECT_EQ(rec[1].args, (std::vector<long>{72, 0, 35, 13}));
}

TEST_F(GdiContext, MemoryContextsFillTheirBitmap) {
    draw_into(30, 30);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 30, 30};
    FillRect(dc, &all, red);
    // The right and bottom edges are not filled, so 29 is the last pixel of a 30-pixel side.
    EXPECT_EQ(at(29, 29), RGB(255, 0, 0));

    // Without a pen the shapes have no outline, and each pixel checked comes from the fill.
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const POINT down[] = {{16, 4}, {25, 4}, {21, 9}};
    Polygon(dc, down, 3);
    // In row 5 the triangle reaches from about x = 17 to 24, so 20 is inside. In row 8 its left
    // edge is at 20, so 16 is outside.
    EXPECT_EQ(at(20, 5), RGB(0, 0, 0)) << "inside the triangle";
    EXPECT_EQ(at(16, 8), RGB(255, 0, 0)) << "outside it";

    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    RoundRect(dc, 0, 10, 30, 30, 10, 10);
    EXPECT_EQ(at(15, 20), RGB(255, 255, 255));
    // The corners are quarter circles of radius 5, half the 10 passed in, and keep the red of the
    // earlier fill.
    EXPECT_EQ(at(0, 10), RGB(255, 0, 0)) << "the rounded corner leaves the corner pixel";
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    // FillRect took this brush as an argument and it was never selected, so it can be deleted at
    // once.
    DeleteObject(red);
    // Column 30 is one past the last.
    EXPECT_EQ(GetPixel(dc, 30, 0), CLR_INVALID);
}

TEST_F(GdiContext, StretchDibitsScalesAPaletteBitmapIntoTheBitmap) {
    draw_into(8, 4);
    // A 2 by 1 bitmap at 1 bit: left pixel entry 0 (green), right pixel entry 1 (blue).
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD table[2];
    } info{};
    info.h.biSize = 40;
    info.h.biWidth = 2;
    info.h.biHeight = 1;
    info.h.biPlanes = 1;
    info.h.biBitCount = 1;
    // An RGBQUAD starts with blue, then green and red, so the first entry is green and the second
    // blue.
    info.table[0] = {0, 255, 0, 0};
    info.table[1] = {255, 0, 0, 0};
    // The highest bit is the leftmost pixel: 0x40 is 01000000, so the pixels are entry 0 and entry
    // 1. Rows are padded to four bytes.
    const unsigned char bits[4] = {0x40, 0, 0, 0};
    // Two source pixels are spread over four columns from x = 2: green in 2 and 3, blue in 4 and
    // 5. The result, 1, counts source rows and not the four rows drawn.
    EXPECT_EQ(StretchDIBits(dc, 2, 0, 4, 4, 0, 0, 2, 1, bits, reinterpret_cast<const BITMAPINFO*>(&info),
                            DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(at(1, 0), RGB(0, 0, 0)) << "left of the target";
    EXPECT_EQ(at(2, 3), RGB(0, 255, 0));
    EXPECT_EQ(at(3, 0), RGB(0, 255, 0));
    EXPECT_EQ(at(4, 0), RGB(0, 0, 255));
    EXPECT_EQ(at(5, 3), RGB(0, 0, 255));
    EXPECT_EQ(at(6, 0), RGB(0, 0, 0)) << "right of the target";
    std::vector<Gdi::Record> r = Gdi::Records(dc);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].args, (std::vector<long>{2, 0, 4, 4, 0, 0, 2, 1, 0, long(SRCCOPY)}));
    EXPECT_EQ(r[0].text, "dib 2x1 1 bpp");

    // Three bits per pixel is not a bitmap format, so no rows are drawn.
    info.h.biBitCount = 3;
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 2, 1, bits, reinterpret_cast<const BITMAPINFO*>(&info),
                            DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST_F(GdiContext, StretchDibitsFindsBitFieldMasksOnlyWhereTheHeaderHasRoomForThem) {
    draw_into(1, 1);
    // One 32-bit pixel 0x00AABBCC; the masks pick its bytes as red 0xCC, green 0xBB, blue 0xAA.
    const UInt32 swapped[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    const unsigned char bits[4] = {0xCC, 0xBB, 0xAA, 0x00};
    // The three masks take 12 bytes. They follow a 40-byte header, or lie inside one of at least
    // 40 + 12 = 52 bytes. Sizes from 41 to 51 claim to hold them but end too early, and 51 is
    // short by a single byte.
    const struct {
        UInt32 header_size;
        bool drawn;
    } cases[] = {{40, true}, {41, false}, {44, false}, {51, false}, {52, true}, {108, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header_size);
        // The info block ends with the header, or with the masks that follow a 40-byte header;
        // the masks lie at byte 40 either way, and a header too short for them ends before them.
        std::vector<unsigned char> info(c.header_size == 40 ? 52 : c.header_size, 0);
        BITMAPINFOHEADER h{};
        h.biSize = c.header_size;
        h.biWidth = 1;
        h.biHeight = 1;
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_BITFIELDS;
        std::memcpy(info.data(), &h, sizeof h);
        // Copies the masks only if the block has room for them. For 41, 44 and 51 there is none,
        // and reading masks there would run past the end of the vector.
        if (info.size() >= 40 + sizeof swapped) std::memcpy(info.data() + 40, swapped, sizeof swapped);
        // A known colour, so that a refused call shows by leaving it in place.
        SetPixel(dc, 0, 0, RGB(1, 2, 3));
        const int rows = StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, bits, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                       DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(rows, c.drawn ? 1 : 0);
        EXPECT_EQ(at(0, 0), c.drawn ? RGB(0xCC, 0xBB, 0xAA) : RGB(1, 2, 3));
    }
}

TEST_F(GdiContext, IconsComeFromIconGroupResourcesOfTheirModule) {
    static const unsigned char icon_bytes[] = {0, 0, 1, 0, 0};
    const stavework::EmbeddedFile files[] = {{"GICN/32500.ico", icon_bytes, 4}};
    GSResModule module = RSRegisterModule("gdi icon test", files, 1);
    ASSERT_NE(module, InvalidResModule);
    HMODULE handle = module_handle_of(module);
    // The icon file is found by its number and as an icon group. The same number under RT_ICON
    // finds nothing, since the type is part of the search.
    EXPECT_NE(FindResourceA(handle, MAKEINTRESOURCEA(32500), MAKEINTRESOURCEA(RT_GROUP_ICON)), nullptr);
    EXPECT_EQ(FindResourceA(handle, MAKEINTRESOURCEA(32501), MAKEINTRESOURCEA(RT_GROUP_ICON)), nullptr);
    EXPECT_EQ(FindResourceA(handle, MAKEINTRESOURCEA(32500), MAKEINTRESOURCEA(RT_ICON)), nullptr);

    HICON shared = LoadImageA(handle, MAKEINTRESOURCEA(32500), IMAGE_ICON, 0, 0, LR_SHARED);
    ASSERT_NE(shared, nullptr);
    // Loading a shared icon again gives the same handle and not a second icon.
    EXPECT_EQ(LoadImageA(handle, MAKEINTRESOURCEA(32500), IMAGE_ICON, 0, 0, LR_SHARED), shared);
    EXPECT_FALSE(DestroyIcon(shared)) << "shared icons belong to the system";
    EXPECT_EQ(LoadImageA(handle, MAKEINTRESOURCEA(32501), IMAGE_ICON, 0, 0, LR_SHARED), nullptr);

    EXPECT_TRUE(DrawIconEx(dc, 38, 2, shared, 22, 20, 0, nullptr, DI_MASK));
    EXPECT_FALSE(DrawIconEx(dc, 38, 2, nullptr, 22, 20, 0, nullptr, DI_NORMAL));
    std::vector<Gdi::Record> r = Gdi::Records(dc);
    // The draw with a null icon returned false but is recorded as well.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].args, (std::vector<long>{38, 2, 22, 20, 0, long(DI_MASK)}));
    EXPECT_EQ(r[0].text, "icon 32500");
    // Unregistered by the test itself, as this fixture knows nothing of modules.
    RSUnregisterModule(module);
}

}  // namespace
