// The choice dialog of a selection: its messages, the marks it sets and its list.
#include "elements/pick_dialog.h"

#include <cstdint>

#include "core/event.h"
#include "elements/element.h"
#include "elements/select.h"

namespace Archi_frame {

namespace {

// The list shows one column: the element's type and name.
constexpr std::int16_t list_columns = 1;

// The dialog's own address serves as its event user data: run() hands it over and handle_event
// compares against it, so both must go through this one conversion.
DGUserData as_user_data(const Archi_pick_dialog* dialog) {
    return static_cast<DGUserData>(reinterpret_cast<std::intptr_t>(dialog));
}

// A null pick or one without an element gives an empty string, which keeps its row in the list, so
// row numbers still match pick positions.
std::string row_text(const Archi_pick* pick) {
    const Archi_element* element = pick ? pick->element() : nullptr;
    if (!element) return std::string();
    const std::string name = element->name();
    return name.empty() ? element->type_name() : element->type_name() + " " + name;
}

}  // namespace

Archi_pick_dialog::Archi_pick_dialog(Archi_select& selection, std::string prompt)
    : Archi_dialog(resource, false), selection_(selection), prompt_(std::move(prompt)) {}

Archi_pick_dialog::~Archi_pick_dialog() = default;

bool Archi_pick_dialog::run() {
    run_as_task(static_cast<std::uint64_t>(as_user_data(this)), true);
    return !cancelled_;
}

bool Archi_pick_dialog::handle_event(Archi_event& event) {
    // Events of another kind, or those carrying another dialog's address, are reported as not
    // handled.
    if (event.kind() != event_kind::dialog || event.user_data() != static_cast<std::uint64_t>(as_user_data(this)))
        return false;
    if (event.dialog_message() == DG_MSG_INIT) {
        dialog_id_ = event.dialog_id();
        cancelled_ = false;
        // The list box control has to be added before the rows are filled, because fill_list finds
        // it through list_box().
        fill_items(event);
        fill_list();
        return true;
    }
    if (event.dialog_message() == DG_MSG_CLICK) {
        const auto item = static_cast<short>(event.dialog_item());
        event.set_result(static_cast<std::uint32_t>(item));
        switch (item) {
        case mark_all_button: selection_.mark_all(true); return true;
        case cancel_button:
            selection_.mark_all(false);
            cancelled_ = true;
            return true;
        case mark_listed_button: mark_from_list(); return true;
        // Other items leave the switch and go to dispatch_message, whose answer replaces this 0.
        default: event.set_result(0); break;
        }
    }
    // Going through 16 unsigned bits keeps a negative answer from filling the upper half: -1
    // becomes 65535.
    event.set_result(static_cast<std::uint32_t>(static_cast<std::uint16_t>(dispatch_message(event))));
    return true;
}

// Relies on selected_item(r) giving the first selected row from r on. With 5 rows and rows 2 and 4
// selected, the passes unmark 1 and mark 2, unmark 3 and mark 4, then unmark 5.
void Archi_pick_dialog::mark_from_list() {
    Archi_list_box* list = list_box();
    const std::int32_t n = selection_.count();
    for (std::int32_t r = 1; r <= n;) {
        std::int32_t s = list ? list->selected_item(static_cast<std::int16_t>(r)) : -1;
        // With no further selected row, or no list box at all, s lands past the end, so the
        // remaining rows are unmarked and the loop stops.
        if (s < 0) s = n + 1;
        for (std::int32_t row = r; row < s && row <= n; ++row) selection_.pick_at(row - 1)->set_mark(false);
        if (s <= n) selection_.pick_at(s - 1)->set_mark(true);
        r = s + 1;
    }
}

Archi_list_box* Archi_pick_dialog::list_box() { return dynamic_cast<Archi_list_box*>(control(list_item)); }

void Archi_pick_dialog::set_prompt(const std::string& text) {
    Archi_static_text(dialog_id_, prompt_item).set_text(text, 1, 1);
}

void Archi_pick_dialog::fill_items(Archi_event&) {
    list_ = std::make_unique<Archi_list_box>(dialog_id_, list_item, list_columns,
                                             static_cast<std::int16_t>(selection_.count()));
    add_control(list_.get(), false);
    set_prompt(prompt_);
}

void Archi_pick_dialog::fill_list() {
    Archi_list_box* list = list_box();
    if (!list) return;
    for (std::int32_t i = 0; i < selection_.count(); ++i)
        list->set_text(row_text(selection_.pick_at(i)), static_cast<std::int16_t>(i + 1), 1);
}

}  // namespace Archi_frame
