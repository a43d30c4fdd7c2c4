// The collapsible-section dialog: opening and closing sections, keeping the dialog on its
// monitor, the hover highlight and the drawing of the section headers.
#include "framing/dialogs/twirldown_dialog.h"

using namespace Archi_frame;

namespace {

// Items of a section relative to its header h: the body is h - 1, the hover icon h + 1.
constexpr short body_offset = -1;
constexpr short icon_offset = 1;
// A section's toggle moves the body only (the header stays where it is).
constexpr short toggled_items = 2;

// With header 10 the body is item 9 and the hover icon item 11, so neighbouring sections need
// header numbers that keep these triples apart.
short body_of(short header) { return static_cast<short>(header + body_offset); }
short icon_of(short header) { return static_cast<short>(header + icon_offset); }

}  // namespace

twirldown_dialog::twirldown_dialog(std::uint16_t resource_id) : Archi_dialog(resource_id, false) {}

// Sections have to be added from top to bottom, because keep_on_screen() takes the last one added
// as the lowest. A fixed section is opened whatever `open` says.
void twirldown_dialog::add_section(std::uint16_t header_item, bool open, std::uint32_t height, std::uint32_t icon,
                                   const std::string& title, bool fixed) {
    section s;
    s.open = open || fixed;
    s.item = static_cast<std::int16_t>(header_item);
    s.height = height;
    s.icon = icon;
    s.title = title;
    s.fixed = fixed;
    sections_.push_back(std::move(s));
}

// Null when the item is no header, which the callers use as their test. The pointer goes into
// sections_, so adding a section may invalidate it.
twirldown_dialog::section* twirldown_dialog::section_of(std::int32_t header_item) {
    for (section& s : sections_)
        if (s.item == header_item) return &s;
    return nullptr;
}

// Flips the section from its present state on screen and leaves s.open alone; callers that change
// the state during a run must update the flag themselves.
void twirldown_dialog::toggle(section& s) {
    toggle_section(s.item, static_cast<short>(s.height), toggled_items, false);
}

void twirldown_dialog::init(std::int64_t) {
    hovered_header_ = 0;
    for (section& s : sections_) {
        set_item_icon(icon_of(s.item), static_cast<short>(s.icon));
        // The icon stays hidden until idle() finds the mouse over its header.
        hide_item(icon_of(s.item));
        // Each run starts from the resource, where every body is shown.
        if (!s.open || !is_item_enabled(s.item)) toggle(s);
    }
    // Without this request idle() would not be called and the hover would not follow the mouse.
    enable_message(0, DG_MSG_NULL);
}

short twirldown_dialog::item_clicked(short item, std::int64_t data) {
    section* clicked = section_of(item);
    if (clicked == nullptr) return Archi_dialog::item_clicked(item, data);
    if (clicked->fixed) return 0;
    // The section is toggled before the fit is tested, so that keep_on_screen() measures the
    // dialog at its new height.
    toggle(*clicked);
    clicked->open = !clicked->open;
    keep_on_screen(*clicked);
    return 0;
}

void twirldown_dialog::keep_on_screen(const section& clicked) {
    // The fit is tested again before each closing, so no more sections close than needed. With A,
    // B and C open and A just clicked, C closes first, and B only if the dialog still does not
    // fit.
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s) {
        if (!s->open || &*s == &clicked) continue;
        if (fit_on_screen(true)) return;
        toggle(*s);
        s->open = false;
    }
}

short twirldown_dialog::idle() {
    DGMousePosData mouse;
    mouse_position(mouse);
    // A mouse over another dialog, or over no item, counts as item 0, which ends the hover.
    std::uint32_t item = mouse.dialog == static_cast<short>(dialog_id()) && mouse.item > 0 ? std::uint32_t(mouse.item) : 0;
    // The icon counts as part of its header: with header 10, item 11 is treated as 10. Otherwise
    // moving onto the icon would end the hover and hide it under the mouse.
    for (const section& s : sections_)
        if (item != 0 && item == std::uint32_t(icon_of(s.item))) item = std::uint32_t(s.item);
    // Idle messages keep coming while the mouse rests, so an unchanged item must not cause a
    // redraw.
    if (item == hovered_header_) return 0;
    const std::uint32_t old = hovered_header_;
    // Must be set before the redraws below, because update_item() compares with it to choose the
    // highlight. It may hold an item that is no header; section_of() then gives null and nothing
    // is shown.
    hovered_header_ = item;
    if (section* was = section_of(std::int32_t(old))) {
        hide_item(icon_of(was->item));
        redraw_item(was->item);
    }
    if (section* now = section_of(std::int32_t(item)); now != nullptr && is_item_enabled(now->item) && !now->fixed) {
        show_item(icon_of(now->item));
        redraw_item(icon_of(now->item));
        redraw_item(now->item);
    }
    return 0;
}

short twirldown_dialog::update_item(short item, std::int64_t data) {
    const section* s = section_of(item);
    if (s == nullptr) return 0;
    const auto* record = reinterpret_cast<const DGUserUpdateData*>(static_cast<std::intptr_t>(data));
    // The open state is taken from the body's visibility and not from s->open, so the header
    // matches what is on screen.
    draw_section_header(record, is_item_visible(body_of(item)), hovered_header_ == std::uint32_t(item),
                        !is_item_enabled(item), s->title, std::int32_t(s->icon), s->fixed);
    return 0;
}
