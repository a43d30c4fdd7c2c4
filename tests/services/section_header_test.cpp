// Collapsible section headers: the recorded drawing of both header styles, folding a
// section open and shut in a dialog built at run time, and fitting the dialog on its monitor.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "platform/dg/DG.hpp"
#include "platform/gsroot/Resources.hpp"
#include "platform/win/Gdi.hpp"
#include "services/dialog.h"
#include "services/section_header.h"

using namespace Archi_frame;

namespace {

class Header_painter : public Archi_dialog {
public:
    std::string name() const override { return "Header painter"; }
};

// Drawing: the recorded calls of each header style.
class SectionHeaderDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // Two heights tell the fonts apart in the records: type 16 appears as "font 14" in the
        // large header, type 0 as "font 11" in the small one. For another type the provider
        // returns null.
        for (short type : {short(0), short(16)})
            fonts_[type] = CreateFontA(type == 16 ? 14 : 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Test Sans");
        DG::SetFontProvider([this](short type) -> void* { return fonts_.count(type) ? fonts_[type] : nullptr; });
        dc_ = GetDC(nullptr);
        update_.drawContext = dc_;
        update_.left = 10;
        update_.right = 310;  // 300 wide
        update_.bottom = 28;
        pen_ = Gdi::Selected(dc_, 1);
        brush_ = Gdi::Selected(dc_, 2);
        font_ = Gdi::Selected(dc_, 3);
        // Counted after the fonts are made, so that they belong to the starting number and just
        // what the drawing leaves behind makes a difference.
        objects_ = Gdi::LiveObjectCount();
    }
    // These checks run after each drawing test. The objects are counted before the fonts are
    // deleted, and the provider, which reads fonts_, is taken away before its fonts go.
    void TearDown() override {
        EXPECT_EQ(Gdi::Selected(dc_, 1), pen_) << "the pen is restored";
        EXPECT_EQ(Gdi::Selected(dc_, 2), brush_) << "the brush is restored";
        EXPECT_EQ(Gdi::Selected(dc_, 3), font_) << "the font is restored";
        EXPECT_EQ(Gdi::LiveObjectCount(), objects_) << "the background brush is deleted";
        ReleaseDC(nullptr, dc_);
        DG::SetFontProvider(nullptr);
        for (auto& [type, font] : fonts_) DeleteObject(font);
    }
    std::vector<Gdi::Record> calls(const std::string& name) const {
        std::vector<Gdi::Record> out;
        for (const Gdi::Record& r : Gdi::Records(dc_))
            if (r.call == name) out.push_back(r);
        return out;
    }

    std::map<short, HFONT> fonts_;
    Header_painter dialog_;  // never opened: drawing needs only the update record
    HDC dc_ = nullptr;
    DGUserUpdateData update_;
    HGDIOBJ pen_ = nullptr, brush_ = nullptr, font_ = nullptr;
    std::size_t objects_ = 0;
};

TEST_F(SectionHeaderDrawing, LargeHeaderColoursArrowsAndTitles) {
    // Three corners as x, y pairs: the arrow of an open header has its tip at 21, 9 and points
    // down, that of a shut one has its tip at 23, 7 and points right.
    const std::vector<long> down{16, 4, 25, 4, 21, 9}, right{18, 2, 23, 7, 18, 12};
    // The mouse lightens the box unless the header is disabled. A fixed header has no arrow, and a
    // disabled title is drawn twice in grey.
    const struct {
        const char* what;
        bool open, hover, disabled, fixed;
        const char* box;
        std::vector<long> arrow;  // empty: no arrow
        const char* arrow_brush;
        std::size_t grey_titles;
    } cases[] = {
        {"shut", false, false, false, false, "brush solid rgb(233,231,227)", right, "brush stock 4 rgb(0,0,0)", 0},
        {"open under the mouse", true, true, false, false, "brush solid rgb(246,245,244)", down, "brush stock 4 rgb(0,0,0)", 0},
        {"disabled under the mouse", true, true, true, false, "brush solid rgb(233,231,227)", down, "brush stock 2 rgb(128,128,128)", 2},
        {"fixed", false, false, false, true, "brush solid rgb(233,231,227)", {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The records pile up in the one device context, so each case starts from an empty list.
        Gdi::ClearRecords(dc_);
        dialog_.draw_section_header(&update_, c.open, c.hover, c.disabled, "Studs", 0, c.fixed);
        std::vector<Gdi::Record> box = calls("RoundRect");
        ASSERT_EQ(box.size(), 1u);
        // The box is 24 high although the item is 28. The corner ellipse is as large as the box is
        // high, which makes both ends half circles.
        EXPECT_EQ(box[0].args, (std::vector<long>{0, 0, 300, 24, 24, 24}));
        EXPECT_EQ(box[0].brush, c.box);
        EXPECT_EQ(box[0].pen, "pen stock 8 null");
        std::vector<Gdi::Record> arrow = calls("Polygon");
        if (c.arrow.empty()) {
            EXPECT_TRUE(arrow.empty());
        } else {
            ASSERT_EQ(arrow.size(), 1u);
            EXPECT_EQ(arrow[0].args, c.arrow);
            EXPECT_EQ(arrow[0].brush, c.arrow_brush);
        }
        std::vector<Gdi::Record> grey = calls("GrayStringA");
        ASSERT_EQ(grey.size(), c.grey_titles);
        std::vector<Gdi::Record> text = calls("DrawTextExA");
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].text, "Studs");
        EXPECT_EQ(text[0].font, "font 14 Test Sans");
        // A COLORREF holds blue, green and red from the high byte down: 0xF4F5F6 is
        // rgb(246,245,244) and 0xE3E7E9 is rgb(233,231,227), the colours of the two boxes above.
        EXPECT_EQ(text[0].bk_colour, COLORREF(c.hover && !c.disabled ? 0xF4F5F6 : 0xE3E7E9));
        // A disabled title goes through DrawTextExA just to be measured; the two GrayStringA calls
        // do the drawing. The white one has to come first, so that the grey one lies over it and
        // leaves a white edge.
        if (c.disabled) {
            EXPECT_EQ(text[0].args.back(), long(DT_CALCRECT)) << "measured only";
            // Embossed: white one pixel down and right, then grey, both the measured size.
            EXPECT_EQ(grey[0].args, (std::vector<long>{73, 1, 35, 13}));
            EXPECT_EQ(grey[0].brush, "brush stock 0 rgb(255,255,255)");
            EXPECT_EQ(grey[1].args, (std::vector<long>{72, 0, 35, 13}));
            EXPECT_EQ(grey[1].brush, "brush stock 2 rgb(128,128,128)");
        } else {
            EXPECT_EQ(text[0].args, (std::vector<long>{72, 0, 300, 14, 0}));
        }
    }
}

TEST_F(SectionHeaderDrawing, LargeHeaderIconIsMaskedWhenDisabledAndMissingIconsAreSkipped) {
    static const unsigned char icon_bytes[] = {0, 0, 1, 0};
    // The icon is looked up by the number in its file name, so the header below has to be given
    // 32516.
    const stavework::EmbeddedFile files[] = {{"GICN/32516.ico", icon_bytes, 4}};
    GSResModule module = RSRegisterModule("section header icons", files, 1);
    ASSERT_NE(module, InvalidResModule);
    GSResModule previous = RSSetActiveModule(module);
    for (bool disabled : {false, true}) {
        Gdi::ClearRecords(dc_);
        dialog_.draw_section_header(&update_, true, false, disabled, "Plates", 32516, false);
        std::vector<Gdi::Record> icon = calls("DrawIconEx");
        ASSERT_EQ(icon.size(), 1u);
        // The icon sits at 38, 2 and is drawn 22 by 20, between the arrow and the title, which
        // starts at 72. A disabled header differs in the flag alone.
        EXPECT_EQ(icon[0].args, (std::vector<long>{38, 2, 22, 20, 0, long(disabled ? DI_MASK : DI_NORMAL)}));
        EXPECT_EQ(icon[0].text, "icon 32516");
        EXPECT_EQ(icon[0].brush, "brush solid rgb(233,231,227)") << "the background for flicker-free drawing";
    }
    Gdi::ClearRecords(dc_);
    // No file has this number. The header leaves the icon out and draws the rest.
    dialog_.draw_section_header(&update_, true, false, false, "Plates", 32599, false);
    EXPECT_TRUE(calls("DrawIconEx").empty());
    EXPECT_EQ(calls("Polygon").size(), 1u) << "the rest is drawn";
    // The earlier module is made active again before this one is unregistered, so that the active
    // module is not one that has gone.
    RSSetActiveModule(previous);
    RSUnregisterModule(module);
}

TEST_F(SectionHeaderDrawing, SmallHeaderSquaresItsCornersWhenShut) {
    dialog_.draw_small_section_header(&update_, false, false, false, "Nogs");
    std::vector<Gdi::Record> box = calls("RoundRect");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].args, (std::vector<long>{0, 0, 300, 18, 18, 18}));
    // Each part of the highlight colour is 255, and 255 less 16 gives the 239 expected here. Under
    // the mouse the full 255 is used.
    EXPECT_EQ(box[0].brush, "brush solid rgb(239,239,239)") << "the highlight colour less 0x101010";
    std::vector<Gdi::Record> square = calls("Rectangle");
    ASSERT_EQ(square.size(), 1u);
    // A rectangle over the lower half, from 9 to 18, covers the round bottom corners of the shut
    // header. An open one is drawn without it and stays round.
    EXPECT_EQ(square[0].args, (std::vector<long>{0, 9, 300, 18}));
    EXPECT_EQ(calls("Polygon").at(0).args, (std::vector<long>{18, 2, 23, 7, 18, 12}));
    EXPECT_EQ(calls("DrawTextExA").at(0).args, (std::vector<long>{30, 0, 150, 14, 0}));
    EXPECT_EQ(calls("DrawTextExA").at(0).font, "font 11 Test Sans");

    Gdi::ClearRecords(dc_);
    dialog_.draw_small_section_header(&update_, true, true, false, "Nogs");
    EXPECT_EQ(calls("RoundRect").at(0).brush, "brush solid rgb(255,255,255)");
    EXPECT_TRUE(calls("Rectangle").empty());
    // The open arrow is one pixel wider than in the large header, with its right corner at 26
    // instead of 25; the shut arrow is the same in both.
    EXPECT_EQ(calls("Polygon").at(0).args, (std::vector<long>{16, 4, 26, 4, 21, 9}));

    Gdi::ClearRecords(dc_);
    dialog_.draw_small_section_header(&update_, true, true, true, "Nogs");
    std::vector<Gdi::Record> grey = calls("GrayStringA");
    ASSERT_EQ(grey.size(), 2u);
    // Embossed like the large title, white and shifted by one pixel first. The measured width is
    // 28 for four letters, against 35 for the five of "Studs".
    EXPECT_EQ(grey[0].args, (std::vector<long>{31, 1, 28, 13}));
    EXPECT_EQ(grey[1].args, (std::vector<long>{30, 0, 28, 13}));
}

TEST_F(SectionHeaderDrawing, DrawsTheBoxIntoAMemoryContextsPixels) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 300, 28);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // A copy is changed, so update_ and dc_ stay as they were for the checks in TearDown().
    DGUserUpdateData update = update_;
    update.drawContext = memory;
    dialog_.draw_section_header(&update, false, false, false, "Studs", 0, false);
    // The sampled points tell the parts apart: 150, 12 is in the middle of the box, 19, 7 lies
    // within the arrow with corners 18, 2 and 23, 7 and 18, 12, and 150, 26 is below the box's
    // height of 24.
    EXPECT_EQ(GetPixel(memory, 150, 12), COLORREF(0xE3E7E9));
    EXPECT_EQ(GetPixel(memory, 0, 0), COLORREF(0)) << "outside the rounded corner";
    EXPECT_EQ(GetPixel(memory, 19, 7), COLORREF(0)) << "the arrow";
    EXPECT_EQ(GetPixel(memory, 150, 26), COLORREF(0)) << "below the box";
    // A bitmap cannot be deleted while it is selected into a device context, so the old one is
    // selected back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// A dialog of two shut sections, items numbered from the bottom up:
// 1 a button, 2 section B's content, 3 section B's header, 4 section A's content, 5 section A's header.
class Sections_dialog : public Archi_dialog {
public:
    std::string name() const override { return "Sections"; }
    // The order of the calls gives the items their numbers, 1 to 5, while their tops go from 200
    // up to 10. Folding relies on this: what lies below a header has a lower number than the
    // header.
    void init(std::int64_t) override {
        append_item(DG_ITM_BUTTON, 0, 0, 10, 200, 80, 20);
        append_item(DG_ITM_STATICTEXT, 0, 0, 10, 150, 200, 40);
        append_item(DG_ITM_USERITEM, 0, 0, 0, 130, 300, section_header_shut_height);
        append_item(DG_ITM_STATICTEXT, 0, 0, 10, 30, 200, 40);
        append_item(DG_ITM_USERITEM, 0, 0, 0, 10, 300, section_header_shut_height);
        for (short item : {1, 3, 5}) show_item(item);  // appended items start hidden; both sections shut
    }
    short update_item(short item, std::int64_t data) override {
        ++redraws[item];
        const auto* update = reinterpret_cast<const DGUserUpdateData*>(data);
        // No separate flag records whether a section is open. The header asks whether the item
        // numbered one below it, its content, is visible, so the content has to be appended just
        // before its header.
        draw_section_header(update, is_item_visible(short(item - 1)), false, false, "Section", 0, false);
        return 0;
    }
    std::array<short, 4> rect(short item) {
        short l = 0, t = 0, r = 0, b = 0;
        item_rect_edges(item, l, t, r, b);
        return {l, t, r, b};
    }
    short height() {
        short w = 0, h = 0;
        dialog_size(w, h, DG_FRAME);
        return h;
    }
    // Counts the drawing calls for each header, which lets a test tell one redraw from several or
    // none.
    std::map<short, int> redraws;
};

class SectionFolding : public ::testing::Test {
protected:
    void SetUp() override {
        DG::ResetDialogs();
        // With an empty list the platform falls back on one monitor of 1920 by 1080, the size the
        // fitting test reads back.
        DG::SetMonitors({});
        dc_ = GetDC(nullptr);
        // Set before the dialog opens, so that the headers are drawn into dc_ from the start and
        // their arrows can be read from its records.
        DG::SetDrawContextProvider([this](short, short) -> void* { return dc_; });
        ASSERT_TRUE(dialog_.open_modeless(true));
    }
    // The dialog is closed while the drawing context is still provided, and the context is
    // released last.
    void TearDown() override {
        dialog_.close_modeless();
        DG::SetDrawContextProvider(nullptr);
        DG::SetMonitors({});
        DG::ResetDialogs();
        ReleaseDC(nullptr, dc_);
    }
    std::vector<std::array<short, 4>> rects() {
        std::vector<std::array<short, 4>> out;
        for (short item = 1; item <= 5; ++item) out.push_back(dialog_.rect(item));
        return out;
    }
    // The records are not cleared between toggles, so the last polygon is the arrow of the latest
    // redraw.
    std::vector<long> last_arrow() {
        std::vector<long> arrow;
        for (const Gdi::Record& r : Gdi::Records(dc_))
            if (r.call == "Polygon") arrow = r.args;
        return arrow;
    }

    HDC dc_ = nullptr;
    Sections_dialog dialog_;
};

TEST_F(SectionFolding, OpeningMovesEveryItemBelowTheHeaderAndClosingPutsThemBack) {
    const auto before = rects();
    const short height = dialog_.height();

    // The same call opens and shuts: it returns the change in height, 40 when the section opens
    // and -40 when it shuts.
    EXPECT_EQ(dialog_.toggle_section(5, 40, 2, false), 40);
    const auto open = rects();
    // Items 1 to 4 have lower numbers than header 5 and lie below it, so they move down with the
    // growing section, section B's shut header and hidden content included.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(open[std::size_t(i)][1], before[std::size_t(i)][1] + 40) << "item " << i + 1 << " moves down";
        EXPECT_EQ(open[std::size_t(i)][0], before[std::size_t(i)][0]);
    }
    EXPECT_EQ(open[4][1], before[4][1]) << "the header stays";
    EXPECT_EQ(open[4][2] - open[4][0], 300) << "and keeps its width";
    EXPECT_EQ(open[4][3] - open[4][1], section_header_open_height);
    EXPECT_TRUE(dialog_.is_item_visible(4));
    EXPECT_FALSE(dialog_.is_item_visible(2)) << "with a count of 2 only the first item below is shown";
    EXPECT_TRUE(dialog_.is_item_visible(3));
    EXPECT_EQ(dialog_.height(), height + 40);
    EXPECT_EQ(dialog_.redraws[5], 1);
    EXPECT_EQ(last_arrow(), (std::vector<long>{16, 4, 25, 4, 21, 9})) << "redrawn open";

    EXPECT_EQ(dialog_.toggle_section(5, 40, 2, false), -40);
    // Shutting has to restore each edge exactly; a pixel lost here would make the dialog creep
    // with repeated folding.
    EXPECT_EQ(rects(), before);
    EXPECT_FALSE(dialog_.is_item_visible(4));
    EXPECT_EQ(dialog_.height(), height);
    EXPECT_EQ(dialog_.redraws[5], 2);
    EXPECT_EQ(last_arrow(), (std::vector<long>{18, 2, 23, 7, 18, 12})) << "redrawn shut";
}

TEST_F(SectionFolding, KeepSizeOnlyMovesItemsAndRedraws) {
    const auto before = rects();
    const short height = dialog_.height();
    // With the last argument true the items below still move by 25 and the content still appears,
    // but the dialog keeps its height and the header its shut size.
    EXPECT_EQ(dialog_.toggle_section(3, 25, 2, true), 25);
    const auto open = rects();
    EXPECT_EQ(open[0][1], before[0][1] + 25);
    EXPECT_EQ(open[1][1], before[1][1] + 25);
    EXPECT_EQ(open[2], before[2]) << "the header is not resized";
    EXPECT_EQ(open[3], before[3]) << "items above the header stay";
    EXPECT_TRUE(dialog_.is_item_visible(2));
    EXPECT_EQ(dialog_.height(), height);
    EXPECT_EQ(dialog_.redraws[3], 1);
    EXPECT_EQ(dialog_.toggle_section(3, 25, 2, true), -25);
    EXPECT_EQ(rects(), before);
}

TEST_F(SectionFolding, FittingOnTheMonitorWithItsMargin) {
    short w = 0, h = 0;
    dialog_.monitor_size(w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    const short height = dialog_.height();
    // The comparison is strict. With a dialog 300 high and the margin of 70, fits is 709 and gives
    // 709 + 300 + 70 = 1079, one less than the monitor's 1080; edge is 710, reaches 1080 exactly
    // and no longer fits.
    const short fits = short(1080 - section_screen_margin - height - 1);
    const short edge = short(fits + 1);  // v + height + 70 equals the monitor height
    const struct {
        short v;
        bool move;
        bool result;
        short v_after;
    } cases[] = {
        {fits, false, true, fits},
        {edge, false, false, edge},
        {edge, true, true, edge},  // moved to where it already is
        {1000, false, false, 1000},
        {1000, true, true, edge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        dialog_.set_position(50, c.v, DG_FRAME, 0);
        // Without leave to move, the answer just tells whether the dialog fits. With it, a dialog
        // that is too low is put at edge and the answer is true. The horizontal position stays 50
        // either way.
        EXPECT_EQ(dialog_.fit_on_screen(c.move), c.result);
        short x = 0, y = 0;
        dialog_.position(x, y, DG_FRAME, 0);
        EXPECT_EQ(x, 50);
        EXPECT_EQ(y, c.v_after);
    }
    short width = 0;
    dialog_.dialog_size(width, h, DG_FRAME);
    // One pixel more than the monitor offers: 1011 + 70 is 1081. No position would make this fit,
    // so the answer is false even with leave to move, and the dialog stays at 0.
    dialog_.set_dialog_size(width, short(1080 - section_screen_margin + 1), DG_FRAME);
    dialog_.set_position(50, 0, DG_FRAME, 0);
    EXPECT_FALSE(dialog_.fit_on_screen(true)) << "taller than the monitor less the margin";
    short x = 0, y = 0;
    dialog_.position(x, y, DG_FRAME, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(SectionFolding, FittingMeasuresFromTheTopOfTheDialogsOwnMonitor) {
    // The second monitor lies under the first, with tops at 0 and 1080, so a position on it is
    // well past the first one's height.
    DG::SetMonitors({DGRect{0, 0, 1920, 1080}, DGRect{0, 1080, 1920, 2160}});
    const short height = dialog_.height();
    // Measured from the top of the lower monitor this is 1200 - 1080 = 120, which leaves room.
    // Measured from 0 it would count as too low and the dialog would be moved up.
    dialog_.set_position(50, 1200, DG_FRAME, 0);
    EXPECT_TRUE(dialog_.fit_on_screen(true)) << "fits on the lower monitor";
    short x = 0, y = 0;
    dialog_.position(x, y, DG_FRAME, 0);
    EXPECT_EQ(y, 1200);
    // Here the dialog would run past the lower monitor's bottom at 2160. With a height of 300 and
    // the margin of 70 it is moved to 1790, still on the same monitor.
    dialog_.set_position(50, 2100, DG_FRAME, 0);
    EXPECT_TRUE(dialog_.fit_on_screen(true));
    dialog_.position(x, y, DG_FRAME, 0);
    EXPECT_EQ(y, 2160 - section_screen_margin - height) << "moved up within its monitor";
}

}  // namespace
