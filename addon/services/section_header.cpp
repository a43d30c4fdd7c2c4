// Collapsible section headers: drawing through GDI, folding, and fitting on the monitor.
#include "services/section_header.h"

#include <algorithm>
#include <vector>

#include "core/resources.h"
#include "platform/gsroot/Resources.hpp"
#include "platform/win/Gdi.hpp"
#include "services/dialog.h"

namespace Archi_frame {

namespace {

// Draws the header bars with GDI, folds sections by shifting dialog items, and places the dialog
// on its monitor. Both header styles take the same path: a colour chosen from hover and disabled,
// a rounded box, the title, the arrow, and then the old selections put back before the brush is
// deleted. toggle_section stores no fold state but reads it from the visibility of the item below
// the header. The monitor functions work from the dialog's frame, through monitor_rect.
constexpr COLORREF header_colour = 0xE3E7E9;        // red 233, green 231, blue 227
constexpr COLORREF header_hover_colour = 0xF4F5F6;  // red 246, green 245, blue 244
constexpr short large_header_font = 16;
constexpr short small_header_font = 0;

// The selections a header drawing changes, put back by restore() (or at the latest when
// it goes out of scope).
class Saved_selection {
public:
    // The null pen goes in at once, so the boxes and arrows are filled without an outline.
    explicit Saved_selection(HDC dc) : dc_(dc), pen_(SelectObject(dc, GetStockObject(NULL_PEN))) {}
    void keep_brush(HGDIOBJ previous) { brush_ = previous; }
    void keep_font(HGDIOBJ previous) { font_ = previous; }
    void restore() {
        if (pen_ != nullptr) SelectObject(dc_, pen_);
        if (brush_ != nullptr) SelectObject(dc_, brush_);
        if (font_ != nullptr) SelectObject(dc_, font_);
        // Cleared so that the destructor, running after an explicit restore, selects nothing a
        // second time.
        pen_ = brush_ = font_ = nullptr;
    }
    ~Saved_selection() { restore(); }
    Saved_selection(const Saved_selection&) = delete;
    Saved_selection& operator=(const Saved_selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ pen_;
    HGDIOBJ brush_ = nullptr;
    HGDIOBJ font_ = nullptr;
};

// The title: plain, or embossed grey (white one pixel down and right, grey on top) when disabled.
void draw_title(HDC dc, const std::string& title, RECT box, bool disabled) {
    // DrawTextExA takes a writable buffer, and the length of -1 makes it read up to a NUL, hence
    // the copy with a NUL added.
    std::vector<char> text(title.begin(), title.end());
    text.push_back('\0');
    if (!disabled) {
        DrawTextExA(dc, text.data(), -1, &box, 0, nullptr);
        return;
    }
    // DT_CALCRECT draws nothing; it only sets the rectangle to the text's extent, which gives
    // GrayStringA its width and height.
    RECT measured = box;
    DrawTextExA(dc, text.data(), -1, &measured, DT_CALCRECT, nullptr);
    const int width = measured.right - measured.left;
    const int height = measured.bottom - measured.top;
    const auto data = reinterpret_cast<LPARAM>(text.data());
    // White goes first so that the grey text covers it and only a one-pixel edge stays visible.
    // The count of 0 lets GrayStringA find the length from the NUL.
    GrayStringA(dc, GetStockObject(WHITE_BRUSH), nullptr, data, 0, box.left + 1, box.top + 1, width, height);
    GrayStringA(dc, GetStockObject(GRAY_BRUSH), nullptr, data, 0, box.left, box.top, width, height);
}

// The icon of an icon group resource, from the add-on's own resources or the active ones.
HICON find_icon(std::int32_t icon_id) {
    if (icon_id <= 0 || icon_id > 0x7FFF) return nullptr;
    for (GSResModule module : {addon_resource_module(), RSGetActiveModule()}) {
        if (module == InvalidResModule) continue;
        USize size = 0;
        if (RSSearchResource(ICON_GROUP_RESOURCE_TYPE, GSResID(icon_id), &size, module) == nullptr) continue;
        HMODULE handle = module_handle_of(module);
        const LPCSTR name = MAKEINTRESOURCEA(std::uint16_t(icon_id));
        // The first module that lists the icon group decides: if Windows cannot find it there, the
        // search ends without trying the next module.
        if (FindResourceA(handle, name, MAKEINTRESOURCEA(RT_GROUP_ICON)) == nullptr) return nullptr;
        // LR_SHARED leaves the icon to the system, so callers must not destroy the handle.
        return static_cast<HICON>(LoadImageA(handle, name, IMAGE_ICON, 0, 0, LR_SHARED));
    }
    return nullptr;
}

void draw_arrow(HDC dc, bool open, const POINT (&down)[3]) {
    static constexpr POINT right[3] = {{18, 2}, {23, 7}, {18, 12}};
    Polygon(dc, open ? down : right, 3);
}

}  // namespace

void Archi_dialog::draw_section_header(const DGUserUpdateData* update, bool open, bool hover, bool disabled,
                                       const std::string& title, std::int32_t icon_id, bool fixed) {
    if (update == nullptr) return;
    HDC dc = static_cast<HDC>(update->drawContext);
    if (dc == nullptr) return;
    const int width = update->right - update->left;
    // Disabled wins over hover: a disabled header never lights up.
    const COLORREF colour = hover && !disabled ? header_hover_colour : header_colour;
    HBRUSH background = CreateSolidBrush(colour);
    {
        Saved_selection saved(dc);
        saved.keep_brush(SelectObject(dc, background));
        // Corner ellipses as high as the box make both ends half circles.
        RoundRect(dc, 0, 0, width, 24, 24, 24);

        // Text drawn in opaque mode fills its background with this colour, so the title blends
        // into the bar.
        SetBkColor(dc, colour);
        saved.keep_font(SelectObject(dc, static_cast<HFONT>(DGFontTypeToFont(large_header_font))));
        draw_title(dc, title, RECT{72, 0, 300, 14}, disabled);

        if (HICON icon = find_icon(icon_id))
            DrawIconEx(dc, 38, 2, icon, 22, 20, 0, background, disabled ? DI_MASK : DI_NORMAL);

        // The brush returned here is the background, which needs no keeping: saved already holds
        // the one selected before the drawing began.
        SelectObject(dc, GetStockObject(disabled ? GRAY_BRUSH : BLACK_BRUSH));
        if (!fixed) {
            static constexpr POINT down[3] = {{16, 4}, {25, 4}, {21, 9}};
            draw_arrow(dc, open, down);
        }
        saved.restore();
    }
    // Deleted only once the previous brush is back in the context.
    DeleteObject(background);
}

void Archi_dialog::draw_small_section_header(const DGUserUpdateData* update, bool open, bool hover, bool disabled,
                                             const std::string& title) {
    if (update == nullptr) return;
    HDC dc = static_cast<HDC>(update->drawContext);
    if (dc == nullptr) return;
    const int width = update->right - update->left;
    COLORREF colour = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Takes 16 from each colour channel, so a white highlight 0xFFFFFF becomes 0xEFEFEF unless the
    // pointer is over an enabled header.
    if (!hover || disabled) colour -= 0x101010;
    HBRUSH background = CreateSolidBrush(colour);
    {
        Saved_selection saved(dc);
        saved.keep_brush(SelectObject(dc, background));
        RoundRect(dc, 0, 0, width, 18, 18, 18);
        if (!open) Rectangle(dc, 0, 9, width, 18);  // squares the lower corners

        SetBkColor(dc, colour);
        saved.keep_font(SelectObject(dc, static_cast<HFONT>(DGFontTypeToFont(small_header_font))));
        draw_title(dc, title, RECT{30, 0, 150, 14}, disabled);

        SelectObject(dc, GetStockObject(disabled ? GRAY_BRUSH : BLACK_BRUSH));
        static constexpr POINT down[3] = {{16, 4}, {26, 4}, {21, 9}};
        draw_arrow(dc, open, down);
        saved.restore();
    }
    DeleteObject(background);
}

// The count includes the header itself. For header 10, count 4 and change 60, the section is items
// 9 to 7: opening moves items 1 to 9 down by 60, shows 9 to 7 and returns 60; shutting reverses
// this and returns -60.
short Archi_dialog::toggle_section(short header, short change, short count, bool keep_size) {
    Archi_dialog& dialog = *this;
    short width = 0, height = 0;
    dialog.dialog_size(width, height, DG_FRAME);
    short result = 0;
    const short first = short(header - 1);                            // the section's first item
    const short last = short(std::max<int>(1, header - count + 1));   // and its last
    short header_width = 0, header_height = 0;
    if (!dialog.is_item_visible(first)) {
        // Items are moved while still hidden, so they appear in their final place; shutting
        // likewise hides them before moving.
        for (short item = 1; item <= first; ++item) dialog.move_item(item, 0, change);
        for (short item = first; item >= last; --item) dialog.show_item(item);
        height = short(height + change);
        result = change;
        if (!keep_size) {
            // The size is read for its width alone, so that only the height changes.
            dialog.item_size(header, header_width, header_height);
            dialog.set_item_size(header, header_width, section_header_open_height);
        }
    } else {
        if (!keep_size) {
            dialog.item_size(header, header_width, header_height);
            dialog.set_item_size(header, header_width, section_header_shut_height);
        }
        for (short item = first; item >= last; --item) dialog.hide_item(item);
        for (short item = first; item >= 1; --item) dialog.move_item(item, 0, short(-change));
        height = short(height - change);
        result = short(-change);
    }
    dialog.redraw_item(header);
    // With keep_size the frame stays as it is, yet the change is still returned for the caller to
    // use.
    if (!keep_size) dialog.set_dialog_size(width, height, DG_FRAME);
    return result;
}

bool monitor_rect(Archi_dialog& dialog, DGRect& monitor) {
    short h = 0, v = 0, width = 0, height = 0;
    dialog.position(h, v, DG_FRAME, 0);
    dialog.dialog_size(width, height, DG_FRAME);
    // DG takes edges rather than a size: a frame at (100, 50) of 400 by 300 has its right edge at
    // 500 and its bottom at 350.
    const DGRect frame{h, v, short(h + width), short(v + height)};
    return DGGetMonitorRectFromRect(frame, &monitor);
}

void Archi_dialog::monitor_size(short& width, short& height) {
    DGRect monitor;
    if (!monitor_rect(*this, monitor)) {
        width = height = 0;
        return;
    }
    width = short(monitor.right - monitor.left);
    height = short(monitor.bottom - monitor.top);
}

// On a monitor from 0 to 1000, a dialog 600 high at 500 needs 670 with the margin. 500 + 670
// passes 1000, so with move set it goes to 1000 - 670 = 330.
bool Archi_dialog::fit_on_screen(bool move) {
    Archi_dialog& dialog = *this;
    short h = 0, v = 0, width = 0, height = 0;
    dialog.position(h, v, DG_FRAME, 0);
    dialog.dialog_size(width, height, DG_FRAME);
    DGRect monitor;
    if (!monitor_rect(dialog, monitor)) return false;
    const int monitor_height = monitor.bottom - monitor.top;
    const int need = height + section_screen_margin;
    // Measured from the top of the dialog's own monitor, which need not be at 0.
    if (v - monitor.top + need < monitor_height) return true;
    // Too tall for the monitor at any position, so the dialog is left where it stands.
    if (need > monitor_height) return false;
    if (!move) return false;
    dialog.set_position(h, short(monitor.top + monitor_height - need), DG_FRAME, 0);
    return true;
}

}  // namespace Archi_frame
