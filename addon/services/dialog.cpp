// The dialog framework: opening and closing dialogs, routing and dispatching their messages.
#include "services/dialog.h"

#include "core/application.h"
#include "core/event.h"
#include "core/resources.h"
#include "services/controls.h"

namespace Archi_frame {

namespace {

// The dialog's own address travels through DG as the user data and dg_callback casts it back, so
// the object must stay alive and in place for as long as DG can send it messages.
DGUserData as_user_data(Archi_dialog* dialog) { return static_cast<DGUserData>(reinterpret_cast<std::intptr_t>(dialog)); }

}  // namespace

// A page takes the resource id as its dialog id at once, so page() can find it before any message
// arrives. A top dialog starts at 0, which the opening methods read as not open.
Archi_dialog::Archi_dialog(std::uint16_t resource_id, bool is_page)
    : dialog_id_(is_page ? resource_id : 0), resource_id_(resource_id), is_page_(is_page) {}

Archi_dialog::Archi_dialog() = default;

// The derived part is already gone here, so a handler reached through this close runs in its base
// version. A class that needs its own close handler must be closed before it is destroyed. Pages
// are not deleted here; delete_pages does that.
Archi_dialog::~Archi_dialog() {
    // Only a top dialog can still be open as a modeless dialog. A page's id is the id of a
    // dialog that is its parent's business (or a number that was never a dialog id), and
    // closing it here could close an unrelated dialog that happens to have that id.
    if (dialog_id_ != 0 && !is_page_) close_modeless();
}

// ---- handlers ---------------------------------------------------------------------------------

void Archi_dialog::activate(bool) {}
void Archi_dialog::item_changed(short, std::int64_t) {}
// Only the close box gives a non-zero answer, so an override that replaces this method has to
// answer for the close box itself.
short Archi_dialog::item_clicked(short item, std::int64_t) { return item == DG_CLOSEBOX ? 2 : 0; }
void Archi_dialog::close(short) {}
void Archi_dialog::item_double_clicked(short, std::int64_t) {}
short Archi_dialog::drag_drop(short, std::int64_t) { return 0; }
short Archi_dialog::filter_char(short, std::int64_t) { return 0; }
void Archi_dialog::focus_changed(short, bool) {}
void Archi_dialog::grow(std::int16_t, std::int16_t) {}
bool Archi_dialog::hot_key(std::int64_t) { return false; }
void Archi_dialog::init(std::int64_t) {}
short Archi_dialog::item_help(short, std::int64_t) { return 0; }
void Archi_dialog::pre_init(std::int64_t) {}
short Archi_dialog::mouse_move(short, std::int64_t) { return 0; }
short Archi_dialog::idle() { return 0; }
short Archi_dialog::message_27(short, std::int64_t) { return 0; }
void Archi_dialog::top_status_change(std::int64_t) {}
void Archi_dialog::track(short) {}
short Archi_dialog::update_item(short, std::int64_t) { return 0; }
short Archi_dialog::user_message(short, std::int64_t) { return 0; }

// ---- pages and controls -----------------------------------------------------------------------

void Archi_dialog::add_page(Archi_dialog* page) {
    // Pages do not nest, and a refused page is dropped silently and stays with the caller. An
    // accepted one must come from new and be added once, because delete_pages deletes each entry.
    if (is_page_ || page == nullptr || !page->is_page_) return;
    pages_.push_back(page);
}

Archi_dialog* Archi_dialog::page(std::uint16_t dialog_id) const {
    if (is_page_) return nullptr;
    for (Archi_dialog* p : pages_)
        if (p != nullptr && p->dialog_id_ == dialog_id) return p;
    return nullptr;
}

void Archi_dialog::delete_pages() {
    for (Archi_dialog* p : pages_) delete p;
    pages_.clear();
}

short Archi_dialog::add_control(Archi_control* control, bool create) {
    if (control == nullptr) return 0;
    // The key is the item number the control has before create runs. A second control with the
    // same number replaces the first in the map.
    controls_[control->item_id()] = control;
    return create ? static_cast<short>(control->create()) : 0;
}

Archi_control* Archi_dialog::control(std::uint16_t item) {
    // The lookup leaves an empty entry for a missing item, as the map's index does.
    return controls_[item];
}

// ---- opening, showing, closing -------------------------------------------------------------------

short Archi_dialog::run_modal() {
    // An id other than 0 means the dialog is already open; the run is then refused with 0.
    if (dialog_id_ != 0) return 0;
    // During the run dg_callback sets the id at DG_MSG_INIT. The guard holds a reference to that
    // member, so the id is reset on every way out and the dialog can be run again.
    struct Closed {
        std::uint16_t& id;
        // The modal dialog is gone once the run returns, also when a handler threw.
        ~Closed() { id = 0; }
    } closed{dialog_id_};
    const Own_resources own;
    return DGModalDialog(static_cast<short>(resource_id_), &Archi_dialog::dg_callback, as_user_data(this));
}

bool Archi_dialog::open_modeless(bool show) {
    if (dialog_id_ == 0) {
        const Own_resources own;
        // The returned id is not stored here: dg_callback writes it when DG_MSG_INIT arrives, and
        // the result below relies on that.
        DGModelessInit(static_cast<short>(resource_id_), &Archi_dialog::dg_callback, as_user_data(this), show ? 1 : 0);
    } else if (show) {
        show_modeless();
    }
    return dialog_id_ != 0;
}

bool Archi_dialog::open_palette(bool show, const GS::Guid* palette_identity) {
    if (dialog_id_ == 0) {
        const Own_resources own;
        if (palette_identity != nullptr) {
            dialog_id_ = static_cast<std::uint16_t>(DGCreateDockablePalette(
                static_cast<short>(resource_id_), &Archi_dialog::dg_callback, as_user_data(this), *palette_identity));
            if (dialog_id_ != 0) {
                // Both calls need the new id, so they are skipped when creation gave 0, and the
                // method then returns false.
                DGBeginProcessEvents(static_cast<short>(dialog_id_));
                DGShowModelessDialog(static_cast<short>(dialog_id_), DG_DF_FIRST);
            }
        } else {
            dialog_id_ = static_cast<std::uint16_t>(DGModelessInit(
                static_cast<short>(resource_id_), &Archi_dialog::dg_callback, as_user_data(this), show ? 1 : 0));
        }
    } else if (show) {
        show_modeless();
    }
    return dialog_id_ != 0;
}

void Archi_dialog::show_modeless() {
    if (dialog_id_ != 0) DGShowModelessDialog(static_cast<short>(dialog_id_), static_cast<short>(resource_id_));
}

short Archi_dialog::hide_modeless() {
    return dialog_id_ != 0 ? DGHideModelessDialog(static_cast<short>(dialog_id_)) : 0;
}

void Archi_dialog::close_modeless() {
    if (dialog_id_ == 0) return;
    // The id is kept until DG returns because dg_callback matches messages by it. Were it cleared
    // first, a close message sent during this call would not match and the close handlers would
    // not run.
    DGModelessClose(static_cast<short>(dialog_id_));
    dialog_id_ = 0;
}

short Archi_dialog::activate_modeless() { return DGActivateModelessDialog(static_cast<short>(dialog_id_)); }
short Archi_dialog::abort_modal() { return DGAbortModalDialog(static_cast<short>(dialog_id_)); }
short Archi_dialog::set_modeless_status(short status) {
    return DGSetModelessDialogStatus(static_cast<short>(dialog_id_), status);
}
short Archi_dialog::modeless_status() { return DGGetModelessDialogStatus(static_cast<short>(dialog_id_)); }

bool Archi_dialog::is_open() const {
    if (dialog_id_ == 0) return false;
    // A stored id alone is not enough; DG must answer with that same id for the dialog to count as
    // open.
    return DGIsDialogOpen(static_cast<short>(dialog_id_)) == static_cast<short>(dialog_id_);
}

bool Archi_dialog::is_modeless_visible() const { return DGIsModelessDialogVisible(static_cast<short>(dialog_id_)) > 0; }

short Archi_dialog::run_as_task(std::uint64_t user_data, bool modal) {
    // Registration comes before the dialog starts, since task messages go through the application
    // and not straight to this object. The guard below takes it back on every return and on an
    // exception.
    application().register_task(this, modal);
    struct Unregister {
        Archi_dialog* dialog;
        ~Unregister() { application().unregister_task(dialog); }
    } unregister{this};
    if (modal) {
        const Own_resources own;
        // The user data is the caller's value, not this object's address, so dg_callback must not
        // be used here: it would cast that value to a dialog pointer.
        return DGModalDialog(static_cast<short>(resource_id_), &Archi_dialog::task_callback,
                             static_cast<DGUserData>(user_data));
    }
    // The modeless way opens the dialog hidden, then shows it, and returns without waiting. Its
    // messages come through dg_callback, so they do not need the registration that ends here. A
    // failed opening also returns 0.
    if (!is_open() && !open_modeless(false)) return 0;
    show_modeless();
    return 0;
}

short Archi_dialog::dg_callback(short message, short dialog_id, short item, DGUserData user_data,
                                DGMessageData message_data) {
    auto* top = reinterpret_cast<Archi_dialog*>(static_cast<std::intptr_t>(user_data));
    if (top == nullptr) return 0;
    const auto id = static_cast<std::uint16_t>(dialog_id);
    // This must precede the comparison below. On a first opening the stored id is still 0, so an
    // init for dialog 57 would otherwise be taken for a page's message and be lost.
    if (message == DG_MSG_INIT) top->dialog_id_ = id;
    Archi_dialog* target = top;
    if (id != top->dialog_id_) {
        if (top->is_page_ || top->pages_.empty()) return 0;
        // An id that differs from the top dialog's can only belong to a registered page; an
        // unknown one is answered with 0 and reaches no handler.
        target = top->page(id);
        if (target == nullptr) return 0;
    }
    Archi_event event = Archi_event::dialog(static_cast<std::uint16_t>(message), id, static_cast<std::uint16_t>(item),
                                            static_cast<std::uint64_t>(user_data),
                                            static_cast<std::uint64_t>(message_data));
    return target->dispatch_message(event);
}

short Archi_dialog::task_callback(short message, short dialog_id, short item, DGUserData user_data,
                                  DGMessageData message_data) {
    return static_cast<short>(application().dialog_event(static_cast<std::uint16_t>(message),
                                                         static_cast<std::uint16_t>(dialog_id),
                                                         static_cast<std::uint16_t>(item),
                                                         static_cast<std::uint64_t>(user_data),
                                                         static_cast<std::uint64_t>(message_data)));
}

short Archi_dialog::dispatch_message(Archi_event& event) {
    const auto data = static_cast<std::int64_t>(event.message_data());
    const auto item = static_cast<short>(event.dialog_item());
    switch (event.dialog_message()) {
    case DG_MSG_NULL: return idle();
    case DG_MSG_INIT:
        // A dialog run as a task gets its messages through the application, not through
        // dg_callback; it learns its id here, so that its init can address its items.
        if (!is_page_) dialog_id_ = event.dialog_id();
        // The pages are walked only after this call, so pre_init may still add them. While the
        // loops below call page handlers, the page list must not change.
        pre_init(data);
        for (Archi_dialog* p : pages_) {
            if (p == nullptr) continue;
            // Only a page with both a tab control item and a page index asks DG for its id; other
            // pages keep the one they were built with. This happens before any init, so every init
            // can already address the pages' items.
            if (p->tab_control_item_ < no_id && p->tab_page_index_ < no_id) {
                p->dialog_id_ = static_cast<std::uint16_t>(DGTabControlGetTabPageId(
                    static_cast<short>(event.dialog_id()), static_cast<short>(p->tab_control_item_),
                    static_cast<short>(p->tab_page_index_)));
            }
            p->pre_init(data);
        }
        init(data);
        for (Archi_dialog* p : pages_)
            if (p != nullptr) p->init(data);
        return 0;
    case DG_MSG_CLOSE:
        // Pages close before their parent, and the parent's id is cleared last, so the close
        // handlers can still use it to reach items. With the id at 0, a later close_modeless does
        // nothing and the dialog can be opened again.
        for (Archi_dialog* p : pages_)
            if (p != nullptr) p->close(item);
        close(item);
        dialog_id_ = 0;
        return 0;
    case DG_MSG_CLICK: return item_clicked(item, data);
    case DG_MSG_DOUBLECLICK: item_double_clicked(item, data); return 0;
    case DG_MSG_CHANGE: item_changed(item, data); return 0;
    case DG_MSG_TRACK: track(item); return 0;
    case DG_MSG_MOUSEMOVE: return mouse_move(item, data);
    case DG_MSG_FOCUS: focus_changed(item, data == 1); return 0;
    case DG_MSG_FILTERCHAR: return filter_char(item, data);
    case DG_MSG_HOTKEY: return hot_key(data) ? 1 : 0;
    case DG_MSG_GROW:
        // Two signed 16-bit values are packed in the data, the first in the low half. For example,
        // 0x000AFFFB gives -5 and 10; the casts restore the sign.
        grow(static_cast<std::int16_t>(data & 0xFFFF), static_cast<std::int16_t>((data >> 16) & 0xFFFF));
        return 0;
    case DG_MSG_ACTIVATE: activate(data == 1); return 0;
    case DG_MSG_TOPSTATUSCHANGE: top_status_change(data); return 0;
    case DG_MSG_UPDATE: update_item(item, data); return 0;
    case DG_MSG_DRAGDROP: return drag_drop(item, data);
    case DG_MSG_ITEMHELP: return item_help(item, data);
    case DG_MSG_27: message_27(item, data); return 0;
    case DG_MSG_USER: return user_message(item, data);
    default: return 0;
    }
}

// ---- tab pages ------------------------------------------------------------------------------------

Archi_tabpage::Archi_tabpage(std::uint16_t resource_id, std::uint16_t tab_control_item, std::uint16_t page_index)
    : Archi_dialog(resource_id, false) {
    // The base was built as a top dialog, so the page flag is set here. Without it add_page would
    // refuse the object and the destructor would try to close an id it does not own.
    is_page_ = true;
    tab_control_item_ = tab_control_item;
    tab_page_index_ = page_index;
    resource_id_ = resource_id;
    // The real id is unknown until the parent handles DG_MSG_INIT and asks the tab control for it;
    // until then page() cannot find this page by that id.
    dialog_id_ = no_id;
}

Archi_tabpage::~Archi_tabpage() = default;

}  // namespace Archi_frame
