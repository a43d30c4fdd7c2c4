// The internal-error dialog's items, built at init, and its "Details >>" toggle.
#include "app/exception_dialog.h"

#include "core/addon_file.h"

namespace {

// Builds the internal-error dialog from code and switches it between a short and a tall form. The
// details field is always present and filled; only the dialog's height decides whether it can be
// seen. The item numbers stored by init are what item_clicked compares against, so init must run
// before a click is handled.
constexpr const char* apology =
    "An internal error has occurred in the current tool.  Please record this error including information shown by "
    "the details button, and forward this fault to Tarnwick Solutions Ltd.";

}  // namespace

std::string Archi_exception_dlg::title_text() { return Archi_frame::addon_display_name() + " - Internal Error"; }

void Archi_exception_dlg::init(std::int64_t) {
    set_dialog_size(width, collapsed_height, 0);
    set_title(title_text());
    icon_item_ = append_item(DG_ITM_ICON, 0, 0, 17, 10, 32, 32);
    close_button_ = append_item(DG_ITM_BUTTON, 1, 0, 420, 10, 70, 20);
    details_button_ = append_item(DG_ITM_BUTTON, 1, 0, 420, 40, 70, 20);
    message_item_ = append_item(DG_ITM_STATICTEXT, 0, 0, 64, 10, 342, 50);
    // The field starts at 71, just below the collapsed height of 70, and ends at 71 + 139 = 210,
    // the expanded height. Moving it means changing those heights and the test below.
    details_item_ = append_item(DG_ITM_TEXTEDIT, 10, 0, 0, 71, 500, 139);
    set_item_icon(static_cast<short>(icon_item_), 0);
    set_item_text(static_cast<short>(close_button_), "Close");
    set_item_text(static_cast<short>(details_item_), details_);
    set_item_text(static_cast<short>(message_item_), apology);
    for (std::int32_t item : {icon_item_, close_button_, details_button_, message_item_, details_item_})
        show_item(static_cast<short>(item));
    short w = 0, h = 0;
    dialog_size(w, h, 0);
    // The state is taken from the dialog's actual height: 70 gives collapsed, 210 gives expanded.
    expanded_ = h >= 71;
    set_item_text(static_cast<short>(details_button_), expanded_ ? "Details <<" : "Details >>");
}

short Archi_exception_dlg::item_clicked(short item, std::int64_t data) {
    if (item == close_button_) return item;
    if (item == details_button_) {
        toggle();
        return Archi_dialog::item_clicked(item, data);
    }
    return Archi_dialog::item_clicked(item, data);
}

void Archi_exception_dlg::toggle() {
    // The label names the state being entered, so both this line and the next read the old flag
    // and the flip comes last.
    set_item_text(static_cast<short>(details_button_), expanded_ ? "Details >>" : "Details <<");
    set_dialog_size(width, expanded_ ? collapsed_height : expanded_height, 0);
    expanded_ = !expanded_;
}
