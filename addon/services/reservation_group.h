// The reservation state of an element or setting in a shared project, shown by a fixed
// group of items of one dialog: a status icon, up to three text lines and items that
// appear only in some states. The dialog's owner gives the group its item numbers, images
// and string list, passes it the reservation status to show, and moves or stretches it
// when the dialog is resized.
//
// States: 1 no connection (or status 0): everything hidden; 2 free (status 1); 3 reserved
// by the user (status 2, and state 8 given directly); 4 reserved by another user (status
// 3), naming the first owner; 5 status 4; 6 the shared project's second test fails; 7 every
// item but item 4 hidden (hide_for_state_7 only).
#pragma once
#include <cstdint>
#include <string>

#include "platform/gsroot/Array.hpp"
#include "platform/gsroot/UniString.hpp"

namespace Archi_frame {

// The host's two connection tests of a shared project; false when the slot is empty.
bool host_teamwork_online_test();
bool host_teamwork_mode_test();

class Archi_reservation_group {
public:
    // Item numbers of 0 or less stand for items the dialog does not have. A dialog id of 0
    // makes a group that does nothing.
    Archi_reservation_group(std::uint16_t dialog_id, std::int16_t item1, std::int16_t item2, std::int16_t item3,
                            std::int16_t item4, std::int16_t item5, std::int16_t item6, std::int16_t item7,
                            std::int16_t item8, std::int16_t item9, std::int16_t item10, std::uint16_t image2,
                            std::uint16_t image3, std::uint16_t image4, std::uint16_t image5,
                            std::int16_t string_list);
    // A copy has the same items and images and starts again at state 0.
    Archi_reservation_group(const Archi_reservation_group& other);
    Archi_reservation_group& operator=(const Archi_reservation_group& other);

    // Shows the status (0 to 4) of the reservation, held by `owners` (their names, the
    // first one shown); see set_state for the result.
    bool update(std::int32_t status, GS::Array<GS::UniString> owners);
    // Shows the state's look when it is not the state shown already. True for the states
    // 1, 3, 7, 8 and unknown states; false for 2, 4, 5 and 6.
    bool set_state(std::uint32_t state, const std::string& owner_name);
    // Follows a resize of the dialog by (dx, dy).
    void move_by(std::int16_t dx, std::int16_t dy);

    void hide_all();
    void hide_for_state_7();
    void reset_items();
    void show_state_2();
    void show_state_3();
    void show_state_4(const std::string& owner_name);
    void show_state_5();
    void show_state_6();

    std::uint32_t state() const { return state_; }
    std::uint16_t dialog_id() const { return dialog_id_; }

private:
    std::int16_t item(int n) const { return items_[n - 1]; }
    void show(int n) const;
    void hide(int n) const;
    void show_text(int n, const std::string& text) const;
    void set_icon(std::uint16_t image) const;
    std::string string(std::int16_t index) const;

    std::uint16_t dialog_id_ = 0;
    std::int16_t items_[10] = {};
    std::uint16_t image2_ = 0, image3_ = 0, image4_ = 0, image5_ = 0;
    std::int16_t string_list_ = 0;
    std::uint32_t state_ = 0;
};

}  // namespace Archi_frame
