// The reservation group's items shown, hidden and filled for each reservation state, and
// moved with its dialog.
#include "services/reservation_group.h"

#include "core/host_call.h"
#include "core/localised_strings.h"
#include "core/shared_project.h"
#include "platform/dg/DG.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

// Turns a reservation status into one of the group's states and gives the dialog items the look of
// that state. update weighs the two connection tests against the status and passes the outcome to
// set_state, which draws only when the state differs from the one held in state_. The show_state
// methods start from reset_items and then add their icon, texts and extra items. DG calls on items
// are guarded by the item number, so one group serves dialogs that lack some of them.
bool host_teamwork_online_test() { return is_teamwork_online(); }

bool host_teamwork_mode_test() { return host::call_bool<api::fn::BoolQuery>(api::SharedModeTest); }

Archi_reservation_group::Archi_reservation_group(std::uint16_t dialog_id, std::int16_t item1, std::int16_t item2,
                                                 std::int16_t item3, std::int16_t item4, std::int16_t item5,
                                                 std::int16_t item6, std::int16_t item7, std::int16_t item8,
                                                 std::int16_t item9, std::int16_t item10, std::uint16_t image2,
                                                 std::uint16_t image3, std::uint16_t image4, std::uint16_t image5,
                                                 std::int16_t string_list)
    : dialog_id_(dialog_id),
      items_{item1, item2, item3, item4, item5, item6, item7, item8, item9, item10},
      image2_(image2),
      image3_(image3),
      image4_(image4),
      image5_(image5),
      string_list_(string_list) {}

Archi_reservation_group::Archi_reservation_group(const Archi_reservation_group& other) { *this = other; }

Archi_reservation_group& Archi_reservation_group::operator=(const Archi_reservation_group& other) {
    dialog_id_ = other.dialog_id_;
    for (int i = 0; i < 10; ++i) items_[i] = other.items_[i];
    image2_ = other.image2_;
    image3_ = other.image3_;
    image4_ = other.image4_;
    image5_ = other.image5_;
    string_list_ = other.string_list_;
    // update never produces state 0, so the first update of a copy with a dialog draws even when
    // the source already showed that state.
    state_ = 0;
    return *this;
}

bool Archi_reservation_group::update(std::int32_t status, GS::Array<GS::UniString> owners) {
    if (dialog_id_ == 0) return true;
    // State 2 also marks that both tests passed: only then is the status looked at. Status 3 with
    // both tests passing gives state 4; with the online test failing it stays at 1. A status
    // outside 0 to 4 keeps state 2.
    std::uint32_t state = 2;
    if (!host_teamwork_online_test()) state = 1;
    if (!host_teamwork_mode_test()) state = 6;  // the second test wins
    if (state == 2) {
        switch (status) {
        case 0: state = 1; break;
        case 1: state = 2; break;
        case 2: state = 3; break;
        case 3: state = 4; break;
        case 4: state = 5; break;
        default: break;
        }
    }
    const std::string owner = owners.IsEmpty() ? std::string() : to_ansi(owners[0]);
    return set_state(state, owner);
}

// The result depends on the state alone, not on whether anything was drawn. The owner's name is
// used only on entering state 4, and a state without a case is recorded but draws nothing.
bool Archi_reservation_group::set_state(std::uint32_t state, const std::string& owner_name) {
    const bool changed = state != state_;
    state_ = state;
    if (changed) {
        switch (state) {
        case 1: hide_all(); break;
        case 2: show_state_2(); break;
        case 3:
        case 8: show_state_3(); break;
        case 4: show_state_4(owner_name); break;
        case 5: show_state_5(); break;
        case 6: show_state_6(); break;
        default: break;
        }
    }
    switch (state) {
    case 2:
    case 4:
    case 5:
    case 6: return false;
    default: return true;
    }
}

// With dx 20 and dy 10, item 1 moves down 10, the text items 2, 3 and 6 move down 10 and grow 20
// wider, and item 5 moves 20 right and 10 down.
void Archi_reservation_group::move_by(std::int16_t dx, std::int16_t dy) {
    auto move = [&](int n, short mx, short my) {
        if (item(n) > 0) DGMoveItem(dialog_id_, item(n), mx, my);
    };
    auto move_widen = [&](int n) {
        if (item(n) > 0) DGMoveGrowItem(dialog_id_, item(n), 0, dy, dx, 0);
    };
    move(1, 0, dy);
    for (int n : {2, 3, 4, 6}) move_widen(n);
    for (int n : {5, 10}) move(n, dx, dy);
    // Item 5 moves with the right edge. When it exists, items 7 to 9 move along beside it; without
    // it they stretch over the added width instead.
    const bool has_item5 = item(5) > 0;
    for (int n : {7, 8, 9}) {
        if (has_item5)
            move(n, dx, dy);
        else
            move_widen(n);
    }
}

void Archi_reservation_group::hide_all() {
    for (int n = 1; n <= 10; ++n) hide(n);
}

void Archi_reservation_group::hide_for_state_7() {
    for (int n : {1, 2, 3, 5, 6, 7, 8, 9, 10}) hide(n);
    // Recorded here because this path bypasses set_state; a later set_state to another state then
    // sees a change and redraws.
    state_ = 7;
}

// Hides what an earlier state may have left visible, so each show_state method only has to add its
// own items.
void Archi_reservation_group::reset_items() {
    for (int n : {1, 4, 5}) show(n);
    for (int n : {2, 3, 6, 7, 8, 9, 10}) hide(n);
}

void Archi_reservation_group::show_state_2() {
    reset_items();
    set_icon(image2_);
    show_text(2, string(6));
    show(8);
}

void Archi_reservation_group::show_state_3() {
    reset_items();
    set_icon(image3_);
    show_text(2, string(2));
    show(9);
    show(10);
}

// String 5 is a format that takes the name; without a name the fixed string 4 is shown in its
// place.
void Archi_reservation_group::show_state_4(const std::string& owner_name) {
    reset_items();
    set_icon(image4_);
    show_text(3, string(1));
    // The owner's name is outside text: it is only ever an argument of the format.
    show_text(6, owner_name.empty() ? string(4)
                                    : load_localised_string(static_cast<std::uint16_t>(string_list_), 5, owner_name));
    show(7);
}

void Archi_reservation_group::show_state_5() {
    reset_items();
    set_icon(image5_);
    show_text(2, string(7));
}

// Shares its icon with state 5; the texts in items 3 and 6 tell the two apart.
void Archi_reservation_group::show_state_6() {
    reset_items();
    set_icon(image5_);
    show_text(3, string(3));
    show_text(6, string(9));
}

void Archi_reservation_group::show(int n) const {
    if (item(n) > 0) DGShowItem(dialog_id_, item(n));
}

void Archi_reservation_group::hide(int n) const {
    if (item(n) > 0) DGHideItem(dialog_id_, item(n));
}

void Archi_reservation_group::show_text(int n, const std::string& text) const {
    if (item(n) <= 0) return;
    DGShowItem(dialog_id_, item(n));
    DGSetItemText(dialog_id_, item(n), GS::UniString(text));
}

void Archi_reservation_group::set_icon(std::uint16_t image) const {
    if (item(1) > 0) DGSetItemImageId(dialog_id_, item(1), static_cast<short>(image));
}

std::string Archi_reservation_group::string(std::int16_t index) const {
    return load_resource_string(static_cast<std::uint16_t>(string_list_), index, true);
}

}  // namespace Archi_frame
