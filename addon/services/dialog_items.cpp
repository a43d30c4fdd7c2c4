// The item operations of Archi_dialog: texts, values, layout, list views, pop-ups and tree views.
#include <vector>

#include "services/property_tree.h"
#include "core/localised_strings.h"
#include "services/controls.h"
#include "services/dialog.h"
#include "services/font_families.h"
#include "services/image.h"
#include "core/name_order.h"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

// Reads a text by the dialog library's two-call form: the first call (no buffer) gives the
// length without the NUL; the buffer holds that length and the NUL. Empty when a call fails.
template <typename Read>
std::string read_text(Read read, bool* ok = nullptr) {
    if (ok != nullptr) *ok = false;
    const Int32 length = read(nullptr, 0);
    if (length < 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    const Int32 got = read(buffer.data(), length + 1);
    if (got < 0) return {};
    if (ok != nullptr) *ok = true;
    return std::string(buffer.data(), static_cast<std::size_t>(got));
}

GS::UniString wide(const std::string& text) { return to_unicode_string(text); }

// The narrow form of a text as the host's comparison takes it.
std::string narrow(const GS::UniString& text) { return to_ansi(text); }

}  // namespace

// ---- items ------------------------------------------------------------------------------------------

#define DLG static_cast<short>(dialog_id_)

short Archi_dialog::append_item(short type, short subtype, short value, short left, short top, short width,
                                short height) {
    return DGAppendDialogItem(DLG, type, subtype, value, left, top, width, height);
}
void Archi_dialog::show_item(short item) { DGShowItem(DLG, item); }
void Archi_dialog::hide_item(short item) { DGHideItem(DLG, item); }
void Archi_dialog::enable_item(short item) { DGEnableItem(DLG, item); }
void Archi_dialog::disable_item(short item) { DGDisableItem(DLG, item); }
bool Archi_dialog::is_item_enabled(short item) { return DGIsItemEnabled(DLG, item) != 0; }
bool Archi_dialog::is_item_visible(short item) { return DGIsItemVisible(DLG, item) == 1; }
void Archi_dialog::redraw_item(short item) { DGRedrawItem(DLG, item); }
void Archi_dialog::set_focus(short item) { DGSetFocus(DLG, item); }
void Archi_dialog::enable_message(short item, short message) { DGEnableMessage(DLG, item, message, 0); }
void Archi_dialog::set_item_text(short item, const std::string& text) { DGSetItemText(DLG, item, wide(text)); }

std::string Archi_dialog::item_text(short item) {
    bool ok = false;
    std::string text = read_text([&](char* b, Int32 n) { return DGGetItemText(DLG, item, b, n); }, &ok);
    return ok ? text : std::string();
}

void Archi_dialog::set_title(const std::string& text) { DGSetDialogTitle(DLG, wide(text)); }

std::string Archi_dialog::title() {
    char buffer[1024];
    const Int32 n = DGGetDialogTitle(DLG, buffer, sizeof buffer);
    return n >= 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

void Archi_dialog::set_item_font(short item, short font) { DGSetItemFont(DLG, item, font); }
void Archi_dialog::set_item_icon(short item, short image_id) { DGSetItemImageId(DLG, item, image_id); }
DGImage Archi_dialog::item_image(short item) { return DGGetItemImage(DLG, item); }
void Archi_dialog::set_item_image(short item, std::int32_t image) { DGSetItemImage(DLG, item, image); }

void Archi_dialog::set_item_picture(short item, Archi_image* picture) {
    if (picture == nullptr) return;
    DGSetItemImage(DLG, item, static_cast<DGImage>(reinterpret_cast<std::intptr_t>(picture->image_data())));
}

short Archi_dialog::mouse_position(DGMousePosData& record) { return DGGetMousePosition(DLG, &record); }

DGUnitData Archi_dialog::unit() {
    DGUnitData unit;
    DGGetUnit(&unit);
    return unit;
}

// ---- values and radio buttons --------------------------------------------------------------------

std::int32_t Archi_dialog::item_value_long(short item) { return DGGetItemValLong(DLG, item); }
void Archi_dialog::set_item_value_long(short item, std::int32_t value) { DGSetItemValLong(DLG, item, value); }
void Archi_dialog::set_item_min_long(short item, std::int32_t value) { DGSetItemMinLong(DLG, item, value); }
void Archi_dialog::set_item_max_long(short item, std::int32_t value) { DGSetItemMaxLong(DLG, item, value); }
void Archi_dialog::set_item_range_long(short item, std::int32_t minimum, std::int32_t maximum) {
    DGSetItemMinLong(DLG, item, minimum);
    DGSetItemMaxLong(DLG, item, maximum);
}
double Archi_dialog::item_value_double(short item) { return DGGetItemValDouble(DLG, item); }
void Archi_dialog::set_item_value_double(short item, double value) { DGSetItemValDouble(DLG, item, value); }
void Archi_dialog::set_item_min_double(short item, double value) { DGSetItemMinDouble(DLG, item, value); }
void Archi_dialog::set_item_max_double(short item, double value) { DGSetItemMaxDouble(DLG, item, value); }
short Archi_dialog::checked_radio(short group) { return DGGetCheckedRadio(DLG, group); }
void Archi_dialog::select_radio(short item) { DGSelectRadio(DLG, item); }

// ---- layout -------------------------------------------------------------------------------------------

void Archi_dialog::move_item(short item, short dx, short dy) { DGMoveItem(DLG, item, dx, dy); }
void Archi_dialog::grow_item(short item, short dw, short dh) { DGGrowItem(DLG, item, dw, dh); }
void Archi_dialog::move_grow_item(short item, short dx, short dy, short dw, short dh) {
    DGMoveGrowItem(DLG, item, dx, dy, dw, dh);
}
void Archi_dialog::begin_move_grow() { DGBeginMoveGrowItems(DLG); }
void Archi_dialog::end_move_grow() { DGEndMoveGrowItems(DLG); }
void Archi_dialog::move_grow_batch(bool flag) {
    if (flag) DGEndMoveGrowItems(DLG);
    else DGBeginMoveGrowItems(DLG);
}

Archi_rect Archi_dialog::item_rect(short item) {
    short l = 0, t = 0, r = 0, b = 0;
    DGGetItemRect(DLG, item, &l, &t, &r, &b);
    return Archi_rect(Archi_point(l, t, 0), Archi_point(r, b, 0));
}

short Archi_dialog::item_rect_edges(short item, short& left, short& top, short& right, short& bottom) {
    return DGGetItemRect(DLG, item, &left, &top, &right, &bottom);
}

void Archi_dialog::move_item_to(short item, double x, double y) {
    const Archi_rect r = item_rect(item);
    DGMoveItem(DLG, item, static_cast<short>(static_cast<std::int32_t>(x - r.min(0))),
               static_cast<short>(static_cast<std::int32_t>(y - r.min(1))));
}

void Archi_dialog::set_item_size(short item, double width, double height) {
    const Archi_rect r = item_rect(item);
    DGGrowItem(DLG, item, static_cast<short>(static_cast<std::int32_t>(width - r.extent(0))),
               static_cast<short>(static_cast<std::int32_t>(height - r.extent(1))));
}

void Archi_dialog::item_size(short item, short& width, short& height) {
    const Archi_rect r = item_rect(item);
    width = static_cast<short>(static_cast<std::int32_t>(r.extent(0)));
    height = static_cast<short>(static_cast<std::int32_t>(r.extent(1)));
}

void Archi_dialog::set_item_rect(short item, short left, short top, short width, short height) {
    short l = 0, t = 0, r = 0, b = 0;
    DGGetItemRect(DLG, item, &l, &t, &r, &b);
    move_grow_item(item, static_cast<short>(left - l), static_cast<short>(top - t),
                   static_cast<short>(width - (r - l)), static_cast<short>(height - (b - t)));
}

void Archi_dialog::dialog_size(short& width, short& height, short size_type) {
    DGGetDialogSize(DLG, size_type, &width, &height);
}
void Archi_dialog::set_dialog_size(short width, short height, short size_type) {
    DGSetDialogSize(DLG, size_type, width, height, 1, true);
}
void Archi_dialog::set_min_size(short width, short height, short size_type) {
    DGSetDialogMinSize(DLG, size_type, width, height);
}
void Archi_dialog::position(short& h, short& v, short position_type, short flag) {
    DGGetDialogPosition(DLG, position_type, flag, &h, &v);
}
void Archi_dialog::set_position(short h, short v, short position_type, short flag) {
    DGSetDialogPosition(DLG, position_type, flag, h, v);
}
void Archi_dialog::move_dialog(short dh, short dv) { DGMoveDialog(DLG, dh, dv); }

namespace {
Archi_rect dialog_rect(short dialog, short size_type, short position_type, bool position_flag) {
    short w = 0, h = 0, x = 0, y = 0;
    DGGetDialogSize(dialog, size_type, &w, &h);
    DGGetDialogPosition(dialog, position_type, position_flag ? 1 : 0, &x, &y);
    return Archi_rect(Archi_point(x, y, 0), Archi_point(x + w - 1, y + h - 1, 0));
}
}  // namespace

Archi_rect Archi_dialog::client_rect(bool size_flag, bool position_flag) {
    return dialog_rect(DLG, size_flag ? 2 : 0, 0, position_flag);
}
Archi_rect Archi_dialog::frame_rect(bool size_flag, bool position_flag) {
    return dialog_rect(DLG, size_flag ? 3 : 1, 1, position_flag);
}

short Archi_dialog::tab_page_width() {
    short a = 0, b = 0, c = 0, d = 0;
    DGGetTabPageRect(DLG, &a, &b, &c, &d);
    return static_cast<short>(c - a);
}
short Archi_dialog::tab_page_height() {
    short a = 0, b = 0, c = 0, d = 0;
    DGGetTabPageRect(DLG, &a, &b, &c, &d);
    return static_cast<short>(d - b);
}

// ---- list views -----------------------------------------------------------------------------------------

std::int32_t Archi_dialog::list_view_item_count(short item) { return DGListViewGetItemCount(DLG, item); }

std::int32_t Archi_dialog::list_view_sorted_position(short item, const std::string& text) {
    // One text read per row, straight from the library without the two-call buffer read.
    const std::int32_t count = list_view_item_count(item);
    for (std::int32_t p = 1; p <= count; ++p) {
        const std::string other = narrow(DGListViewGetItemText(DLG, item, static_cast<short>(p)));
        if (compare_texts(text.c_str(), other.c_str(), 1, 0) <= 0) return p;
    }
    return -1;
}

void Archi_dialog::list_view_insert_item(short item, const std::string& text, Archi_image* picture,
                                         std::int32_t position) {
    if (position == -2) position = list_view_sorted_position(item, text);
    std::string shown = text;
    if (shown.empty() && picture != nullptr) shown = string_up_to(picture->name(), '.', true);
    DGListViewInsertItem(DLG, item, static_cast<short>(position));
    DGListViewSetItemText(DLG, item, static_cast<short>(position), wide(shown));
    // The library appends at -1 and at any position past the end: the new row is the last.
    const std::int32_t count = list_view_item_count(item);
    if (position == -1 || position > count || position < 1) position = count;
    list_view_set_item_picture(item, picture, position);
}

void Archi_dialog::list_view_delete_item(short item, std::int32_t position) {
    if (position == 0) {
        const std::int32_t count = list_view_item_count(item);
        for (std::int32_t p = 1; p <= count; ++p)
            delete reinterpret_cast<Archi_image*>(
                static_cast<std::intptr_t>(DGListViewGetItemUserData(DLG, item, static_cast<short>(p))));
        DGListViewDeleteItem(DLG, item, 0);
        return;
    }
    delete reinterpret_cast<Archi_image*>(
        static_cast<std::intptr_t>(DGListViewGetItemUserData(DLG, item, static_cast<short>(position))));
    DGListViewDeleteItem(DLG, item, static_cast<short>(position));
}

std::string Archi_dialog::list_view_item_text(short item, std::int32_t position) {
    if (position == -1) position = list_view_selected(item, 1);
    return read_text(
        [&](char* b, Int32 n) { return DGListViewGetItemText(DLG, item, static_cast<short>(position), b, n); });
}

short Archi_dialog::list_view_selected(short item, short start) { return DGListViewGetSelected(DLG, item, start); }

void Archi_dialog::list_view_select_item(short item, std::int32_t position) {
    if (position < 1) position = 1;
    else if (position > list_view_item_count(item)) position = -1;
    DGListViewSelectItem(DLG, item, static_cast<short>(position));
}

void Archi_dialog::list_view_select_text(short item, const std::string& text, std::int32_t fallback) {
    const std::int32_t count = list_view_item_count(item);
    for (std::int32_t p = 1; p <= count; ++p) {
        if (list_view_item_text(item, p) == text) {
            list_view_select_item(item, p);
            return;
        }
    }
    list_view_select_item(item, fallback);
}

std::int32_t Archi_dialog::list_view_find_text(short item, const std::string& text) {
    const std::string wanted = make_lower(text);
    const std::int32_t count = list_view_item_count(item);
    for (std::int32_t p = 1; p <= count; ++p)
        if (make_lower(list_view_item_text(item, p)) == wanted) return p;
    return -1;
}

void Archi_dialog::list_view_deselect_item(short item, std::int32_t position) {
    DGListViewDeselectItem(DLG, item, static_cast<short>(position));
}

DGUserData Archi_dialog::list_view_item_data(short item, std::int32_t position) {
    return DGListViewGetItemUserData(DLG, item, static_cast<short>(position));
}

void Archi_dialog::list_view_set_item_picture(short item, Archi_image* picture, std::int32_t position) {
    if (position < 1 || position > list_view_item_count(item)) return;
    const auto pos = static_cast<short>(position);
    auto* current = reinterpret_cast<Archi_image*>(static_cast<std::intptr_t>(DGListViewGetItemUserData(DLG, item, pos)));
    if (current != nullptr && current != picture) delete current;
    DGListViewSetItemUserData(DLG, item, pos, static_cast<DGUserData>(reinterpret_cast<std::intptr_t>(picture)));
    if (picture == nullptr) return;
    std::int32_t kind = static_cast<std::int16_t>(picture->kind());
    if (DGListViewGetImage(DLG, item) != 0) {
        short images = 0, width = 0;
        DGListViewGetImageLayout(DLG, item, &images, &width);
        if (picture->resource_id() >= 1 && picture->resource_id() <= static_cast<std::uint32_t>(std::max<short>(images, 0)))
            kind = 5;
    }
    std::uint32_t type = 0;
    std::uint64_t value = 0;
    picture->dg_image(type, value);
    switch (kind) {
    case -1:
    case 0:
    case 1:
    case 2: DGListViewSetItemImage(DLG, item, pos, static_cast<short>(kind), static_cast<DGImage>(value)); break;
    case 3:
    case 4: DGListViewSetItemImageId(DLG, item, pos, static_cast<short>(kind), static_cast<short>(value)); break;
    case 5: DGListViewSetItemImageIndex(DLG, item, pos, static_cast<short>(value)); break;
    case 6: DGListViewSetItemOwnerDrawFlag(DLG, item, pos); break;
    default: break;
    }
}

void Archi_dialog::list_view_set_image(short item, Archi_image* picture, short a, short b) {
    std::uint32_t type = 0;
    std::uint64_t value = 0;
    if (picture != nullptr) picture->dg_image(type, value);
    DGListViewSetImage(DLG, item, type, static_cast<DGImage>(value), b, a);
}

short Archi_dialog::list_view_item_image_id(short item, std::int32_t position) {
    return DGListViewGetItemImageId(DLG, item, static_cast<short>(position));
}

std::int32_t Archi_dialog::list_view_item_image(short item, std::int32_t position) {
    DGListViewGetItemImage(DLG, item, static_cast<short>(position));
    return 0;
}

void Archi_dialog::list_view_set_item_style(short item, std::int32_t position, short style) {
    DGListViewSetItemStyle(DLG, item, static_cast<short>(position), style);
}

void Archi_dialog::list_view_set_item_colour(short item, std::int32_t position, std::uint16_t red,
                                             std::uint16_t green, std::uint16_t blue) {
    DGListViewSetItemColor(DLG, item, static_cast<short>(position), red, green, blue);
}

void Archi_dialog::list_view_set_item_colour_name(short item, std::int32_t position, const std::string& name) {
    if (name == "black") list_view_set_item_colour(item, position, 0, 0, 0);
    else if (name == "red") list_view_set_item_colour(item, position, 65535, 0, 0);
    else if (name == "green") list_view_set_item_colour(item, position, 0, 65535, 0);
    else if (name == "blue") list_view_set_item_colour(item, position, 0, 0, 65535);
}

void Archi_dialog::list_view_set_item_size(short item, short width, short height) {
    DGListViewSetItemSize(DLG, item, width, height);
}
void Archi_dialog::list_view_item_size(short item, short& width, short& height) {
    DGListViewGetItemSize(DLG, item, &width, &height);
}
void Archi_dialog::list_view_disable_draw(short item) { DGListViewDisableDraw(DLG, item); }
void Archi_dialog::list_view_enable_draw(short item) { DGListViewEnableDraw(DLG, item); }

// ---- pop-ups and push menus ---------------------------------------------------------------------------

std::int32_t Archi_dialog::popup_item_count(short item) { return DGPopUpGetItemCount(DLG, item); }

std::int32_t Archi_dialog::popup_sorted_position(short item, const std::string& text) {
    const std::int32_t count = popup_item_count(item);
    for (std::int32_t p = 1; p <= count; ++p) {
        const std::string other = narrow(DGPopUpGetItemText(DLG, item, static_cast<short>(p)));
        if (compare_texts(text.c_str(), other.c_str(), 1, 0) <= 0) return p;
    }
    return -1;
}

void Archi_dialog::popup_insert_item(short item, const std::string& text, std::int32_t position,
                                     std::int64_t user_data) {
    if (position == -2) position = popup_sorted_position(item, text);
    const auto pos = static_cast<short>(position);
    DGPopUpInsertItem(DLG, item, pos);
    DGPopUpSetItemText(DLG, item, pos, wide(text));
    DGPopUpSetItemUserData(DLG, item, pos, user_data);
}

void Archi_dialog::popup_delete_item(short item, std::int32_t position) {
    if (position == 0) {
        while (DGPopUpGetItemCount(DLG, item) != 0) DGPopUpDeleteItem(DLG, item, static_cast<short>(0xFFFF));
        return;
    }
    DGPopUpDeleteItem(DLG, item, static_cast<short>(position));
}

std::string Archi_dialog::popup_item_text(short item, std::int32_t position) {
    if (position == -1) position = popup_selected(item);
    return read_text(
        [&](char* b, Int32 n) { return DGPopUpGetItemText(DLG, item, static_cast<short>(position), b, n); });
}

std::int32_t Archi_dialog::popup_item_data(short item, std::int32_t position) {
    return static_cast<std::int32_t>(popup_item_data_64(item, position));
}

std::int64_t Archi_dialog::popup_item_data_64(short item, std::int32_t position) {
    if (position == -1) position = popup_selected(item);
    return DGPopUpGetItemUserData(DLG, item, static_cast<short>(position));
}

short Archi_dialog::popup_selected(short item) { return DGPopUpGetSelected(DLG, item); }
void Archi_dialog::popup_select_item(short item, std::int32_t position) {
    DGPopUpSelectItem(DLG, item, static_cast<short>(position));
}

void Archi_dialog::popup_select_text(short item, const std::string& text, std::int32_t fallback) {
    const std::string wanted = trim_string(text, false);
    const std::int32_t count = popup_item_count(item);
    for (std::int32_t p = 1; p <= count; ++p) {
        if (trim_string(popup_item_text(item, p), false) == wanted) {
            DGPopUpSelectItem(DLG, item, static_cast<short>(p));
            return;
        }
    }
    DGPopUpSelectItem(DLG, item, static_cast<short>(fallback));
}

std::int32_t Archi_dialog::popup_find_text(short item, const std::string& text) {
    const std::string wanted = make_lower(text);
    const std::int32_t count = popup_item_count(item);
    for (std::int32_t p = 1; p <= count; ++p)
        if (make_lower(popup_item_text(item, p)) == wanted) return p;
    return -1;
}

void Archi_dialog::popup_set_item_icon(short item, std::int32_t position, short image_id) {
    DGPopUpSetItemIconId(DLG, item, static_cast<short>(position), image_id);
}

void Archi_dialog::fill_font_popup(short item, Archi_font_families& fonts, const std::string& font_name, bool flag) {
    std::string family;
    for (bool more = fonts.first_font_family(family, flag); more; more = fonts.next_font_family(family, flag))
        popup_insert_item(item, trim_string(family, false), -1, 0);
    popup_select_text(item, font_name, 1);
}

void Archi_dialog::fill_font_script_popup(short item, Archi_font_families& fonts, const std::string& font_family) {
    const std::string selected = popup_item_text(item, -1);
    popup_delete_item(item, 0);
    for (const std::string& script : fonts.font_scripts(font_family))
        popup_insert_item(item, script, -1, 0);
    popup_select_text(item, selected, 1);
}

void Archi_dialog::push_menu_select_item(short item, std::int32_t position) {
    if (position >= 1 && position <= DGPushMenuGetItemCount(DLG, item))
        DGPushMenuSelectItem(DLG, item, static_cast<short>(position));
}

short Archi_dialog::push_menu_selected(short item) { return DGPushMenuGetSelected(DLG, item); }

// ---- tree views ---------------------------------------------------------------------------------------------

std::int32_t Archi_dialog::tree_view_sorted_position(short item, std::int32_t parent, const std::string& text) {
    std::int32_t previous = DG_TVI_TOP;
    for (std::int32_t child = DGTreeViewGetItem(DLG, item, parent, DG_TVG_CHILD); child != DG_TVI_NONE;
         child = DGTreeViewGetItem(DLG, item, child, DG_TVG_NEXT)) {
        if (sorts_before(text, narrow(DGTreeViewGetItemText(DLG, item, child)))) return previous;
        previous = child;
    }
    return DG_TVI_BOTTOM;
}

std::int32_t Archi_dialog::tree_view_insert_item(short item, std::int32_t parent, const std::string& text, short icon,
                                                 std::int32_t position) {
    if (position == 0) position = tree_view_sorted_position(item, parent, text);
    const std::int32_t id = DGTreeViewInsertItem(DLG, item, parent, position);
    DGTreeViewSetItemText(DLG, item, id, wide(text));
    DGTreeViewSetItemIconId(DLG, item, id, 0, icon);
    return id;
}

void Archi_dialog::tree_view_delete_item(short item, std::int32_t tree_item) { DGTreeViewDeleteItem(DLG, item, tree_item); }

std::string Archi_dialog::tree_view_item_text(short item, std::int32_t tree_item) {
    return read_text([&](char* b, Int32 n) { return DGTreeViewGetItemText(DLG, item, tree_item, b, n); });
}

std::int32_t Archi_dialog::tree_view_parent(short item, std::int32_t tree_item) {
    return DGTreeViewGetItem(DLG, item, tree_item, DG_TVG_PARENT);
}

bool Archi_dialog::tree_view_has_children(short item, std::int32_t tree_item) {
    return DGTreeViewGetItem(DLG, item, tree_item, DG_TVG_CHILD) > 0;
}

std::int32_t Archi_dialog::tree_view_children(short item, std::int32_t tree_item, std::vector<std::int32_t>& children) {
    std::int32_t child = DGTreeViewGetItem(DLG, item, tree_item, DG_TVG_CHILD);
    if (child == DG_TVI_NONE) return 0;
    for (; child != DG_TVI_NONE; child = DGTreeViewGetItem(DLG, item, child, DG_TVG_NEXT)) children.push_back(child);
    return static_cast<std::int32_t>(children.size());
}

std::int32_t Archi_dialog::tree_view_selected_items(short item, std::vector<std::int32_t>& selected) {
    const Int32 n = DGTreeViewGetSelCount(DLG, item);
    if (n <= 0) return 0;
    std::vector<Int32> buffer(static_cast<std::size_t>(n));
    const Int32 got = DGTreeViewGetSelItems(DLG, item, n, buffer.data());
    selected.insert(selected.end(), buffer.begin(), buffer.begin() + std::max<Int32>(got, 0));
    return std::max<Int32>(got, 0);
}

void Archi_dialog::tree_view_fill_properties(short item, const Archi_property_tree* tree, bool with_names,
                                             std::int32_t parent, short folder_icon, short value_icon) {
    if (parent == 0) DGTreeViewDeleteItem(DLG, item, 0);
    if (tree_size(tree) == 0) return;
    for (std::size_t i = 0; i < tree->size(); ++i) {
        const Archi_property* node = tree->at(i);
        if (node == nullptr) continue;
        std::string text = with_names ? node->name() + " - " : std::string();
        switch (node->type()) {
        case Archi_property::String: {
            std::string value;
            node->get_text(value);
            tree_view_insert_item(item, parent, text + value, value_icon, DG_TVI_BOTTOM);
            break;
        }
        case Archi_property::Number:
        case Archi_property::Decimal: {
            double value = 0;
            node->get_real(value);
            tree_view_insert_item(item, parent, text + real_to_string(value), value_icon, DG_TVI_BOTTOM);
            break;
        }
        case Archi_property::Vector: {
            const std::int32_t folder = tree_view_insert_item(item, parent, node->name(), folder_icon, DG_TVI_BOTTOM);
            Archi_property_tree* children = nullptr;
            if (node->get_children(children) && folder != DG_TVI_NONE)
                tree_view_fill_properties(item, children, with_names, folder, folder_icon, value_icon);
            break;
        }
        default: break;  // Product, Complex and List nodes are not shown
        }
    }
}

#undef DLG

}  // namespace Archi_frame
