// The reservation state item group on a dialog built at run time: the state each host
// answer and status lead to, what each state shows, and how the group follows a resize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/host_table.h"
#include "controls_dialog_fixture.h"
#include "core/host_call.h"
#include "platform/gsroot/Embedded.hpp"
#include "platform/gsroot/Resources.hpp"
#include "services/reservation_group.h"

// Declared outside the unnamed namespace on purpose: inside it the names would have internal
// linkage and would not refer to the arrays defined elsewhere.
extern const stavework::EmbeddedFile addon_resource_files[];
extern const std::size_t addon_resource_files_count;

using namespace Archi_frame;

namespace {

// Must equal the number after STR# in the resource text below; the group is given this number to
// find its texts.
constexpr std::int16_t texts_list = 31990;
constexpr const char* module_name = "Tarnwick Stavework.apx";

// The dialog owner's texts, added to the add-on's resources for the test.
const char texts_grc[] = "STR# 31990\n"
                         "\"Reserved by another user\"\n"
                         "\"You have reserved it\"\n"
                         "\"No connection\"\n"
                         "\"Owner unknown\"\n"
                         "\"Reserved by %s\"\n"
                         "\"Free for reservation\"\n"
                         "\"Reservation pending\"\n"
                         "\"(unused)\"\n"
                         "\"Teamwork is off\"\n";

// The host table holds plain function pointers, which cannot carry state, so the two answers live
// in variables at namespace scope. SetUp() sets both to true again because tests leave them
// changed.
bool online = true;
bool mode = true;
bool online_test(api::ModuleHandle) { return online; }
bool mode_test(api::ModuleHandle) { return mode; }

class Reservation_group : public controls_test::Run_time_dialog {
protected:
    // The base's SetUp() comes first, because the items are added to its dialog at the end. The
    // texts are registered before any group is made.
    void SetUp() override {
        Run_time_dialog::SetUp();
        files_.assign(addon_resource_files, addon_resource_files + addon_resource_files_count);
        // The size is one less than the array's, so the zero that ends the string literal is not
        // part of the file.
        files_.push_back({"reservation_test.grc", reinterpret_cast<const unsigned char*>(texts_grc),
                          sizeof texts_grc - 1});
        ASSERT_NE(RSRegisterModule(module_name, files_.data(), files_.size()), InvalidResModule);

        // The boundary is one shared object, reached by reference. It is saved whole, replaced by
        // a blank one in which just the two tests are filled in, and put back in TearDown().
        saved_ = host::boundary();
        host::boundary() = host::Boundary{};
        host::boundary().received = true;
        host::boundary().module_handle = 1;
        host::boundary().table.slot[api::SharedOnlineTest] = reinterpret_cast<api::HostFunction>(&online_test);
        host::boundary().table.slot[api::SharedModeTest] = reinterpret_cast<api::HostFunction>(&mode_test);
        online = mode = true;

        // Item 1 an icon, items 2, 3 and 6 texts, the rest buttons; each 100 x 20, one below the other.
        for (short n = 1; n <= 10; ++n) {
            const short type = n == 1 ? DG_ITM_ICON : (n == 2 || n == 3 || n == 6) ? DG_ITM_STATICTEXT : DG_ITM_BUTTON;
            // items_[0] is item 1, so item n is found at index n - 1. With tops 25 apart and a
            // height of 20, item 3 reaches from 75 to 95.
            items_.push_back(add(type, 1, 10, short(n * 25), 100, 20));
        }
    }
    // Undoes SetUp() in reverse: first the boundary, then the module, registered again under the
    // same name with the add-on's own files, and the base's dialog last.
    void TearDown() override {
        host::boundary() = saved_;
        RSRegisterModule(module_name, addon_resource_files, addon_resource_files_count);
        Run_time_dialog::TearDown();
    }
    // Passing 0 in place of item 5 stands for a dialog without that item. The numbers 102 to 105
    // are the icons for free, reserved by the user, reserved by another, and the remaining visible
    // states.
    Archi_reservation_group group(bool with_item5 = true) const {
        return Archi_reservation_group(dialog, items_[0], items_[1], items_[2], items_[3],
                                       with_item5 ? items_[4] : std::int16_t(0), items_[5], items_[6], items_[7],
                                       items_[8], items_[9], 102, 103, 104, 105, texts_list);
    }
    // The numbers (1 to 10) of the group's items that are shown.
    std::vector<int> shown() const {
        // Asks the dialog itself and not the group, so it also sees items that the group left
        // alone.
        std::vector<int> out;
        for (int n = 1; n <= 10; ++n)
            if (DGIsItemVisible(dialog, items_[std::size_t(n - 1)])) out.push_back(n);
        return out;
    }
    std::string text(int n) const { return DGGetItemText(dialog, items_[std::size_t(n - 1)]).ToCStr(); }
    short icon() const { return DGGetItemImageId(dialog, items_[0]); }
    static GS::Array<GS::UniString> owners(std::initializer_list<const char16_t*> names) {
        GS::Array<GS::UniString> a;
        for (const char16_t* n : names) a.Push(GS::UniString(n));
        return a;
    }

    std::vector<short> items_;
    std::vector<stavework::EmbeddedFile> files_;
    host::Boundary saved_;
};

// The two flags are the host's answers, the result is what update() returns, and the icon is
// compared just when something is shown.
struct Status_case {
    const char* name;
    bool online, mode;
    std::int32_t status;
    std::uint32_t state;
    bool result;
    std::vector<int> shown;
    short icon;
};

class Statuses : public Reservation_group, public ::testing::WithParamInterface<Status_case> {};

TEST_P(Statuses, LeadToTheirStateAndLook) {
    const Status_case& c = GetParam();
    // The answers are set before the group is made and updated, since update() goes by them as
    // well as by the status.
    online = c.online;
    mode = c.mode;
    Archi_reservation_group g = group();
    EXPECT_EQ(g.update(c.status, {}), c.result);
    EXPECT_EQ(g.state(), c.state);
    EXPECT_EQ(shown(), c.shown);
    if (!c.shown.empty()) {
        EXPECT_EQ(icon(), c.icon);
    }
}

// Teamwork being off decides first: with both tests failing the state is 6, not the offline state
// 1. Offline and status 0 both give state 1, which hides the whole group and returns true. The
// other state that returns true is 3, the user's own reservation; a status of 7 is treated like 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Statuses,
    ::testing::Values(Status_case{"offline", false, true, 2, 1, true, {}, 0},
                      Status_case{"both_tests_fail", false, false, 2, 6, false, {1, 3, 4, 5, 6}, 105},
                      Status_case{"mode_off", true, false, 2, 6, false, {1, 3, 4, 5, 6}, 105},
                      Status_case{"status_0", true, true, 0, 1, true, {}, 0},
                      Status_case{"free", true, true, 1, 2, false, {1, 2, 4, 5, 8}, 102},
                      Status_case{"mine", true, true, 2, 3, true, {1, 2, 4, 5, 9, 10}, 103},
                      Status_case{"another_users", true, true, 3, 4, false, {1, 3, 4, 5, 6, 7}, 104},
                      Status_case{"status_4", true, true, 4, 5, false, {1, 2, 4, 5}, 105},
                      Status_case{"status_7_looks_free", true, true, 7, 2, false, {1, 2, 4, 5, 8}, 102}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reservation_group, EachStateShowsItsTexts) {
    Archi_reservation_group g = group();
    g.update(1, {});
    // The texts are taken by their place in the list: this is the sixth, the one for the user's
    // own reservation the second, and the one for teamwork being off the ninth. Reordering the
    // list would change what is shown.
    EXPECT_EQ(text(2), "Free for reservation");
    g.update(2, {});
    EXPECT_EQ(text(2), "You have reserved it");
    g.update(4, {});
    EXPECT_EQ(text(2), "Reservation pending");
    mode = false;
    // The status is 1 as in the first update, but with teamwork off the group goes to state 6 and
    // uses items 3 and 6 instead of item 2.
    g.update(1, {});
    EXPECT_EQ(text(3), "No connection");
    EXPECT_EQ(text(6), "Teamwork is off");
}

TEST_F(Reservation_group, AnotherUsersReservationNamesTheFirstOwner) {
    Archi_reservation_group g = group();
    EXPECT_FALSE(g.update(3, {}));
    EXPECT_EQ(text(3), "Reserved by another user");
    EXPECT_EQ(text(6), "Owner unknown");

    // A new group is needed: g is already in this state and would not set the texts again.
    Archi_reservation_group h = group();
    EXPECT_FALSE(h.update(3, owners({u"Ann \u00e9", u"Bob"})));
    // Of the two owners just the first is named. The accented letter comes back as the single byte
    // E9.
    EXPECT_EQ(text(6), "Reserved by Ann \xE9");
    // An owner's name is never a format of its own.
    Archi_reservation_group k = group();
    k.update(3, owners({u"%s%n%d"}));
    EXPECT_EQ(text(6), "Reserved by %s%n%d");
}

TEST_F(Reservation_group, TheSameStateIsShownOnce) {
    Archi_reservation_group g = group();
    EXPECT_FALSE(g.update(3, owners({u"Ann"})));
    // Changes made since are not undone by an update to the same state.
    DGHideItem(dialog, items_[6]);
    DGSetItemText(dialog, items_[5], GS::UniString("changed"));
    // The state stays 4, so nothing is redrawn: the new owner's name does not appear and item 7
    // stays hidden. The return value still follows the state.
    EXPECT_FALSE(g.update(3, owners({u"Bob"})));
    EXPECT_EQ(text(6), "changed");
    EXPECT_EQ(shown(), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_TRUE(g.update(2, {}));  // a new state is shown
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 4, 5, 9, 10}));
}

TEST_F(Reservation_group, DirectStatesAndAGroupWithoutADialog) {
    Archi_reservation_group g = group();
    // State 8 has the look of state 3: the same items and icon 103.
    EXPECT_TRUE(g.set_state(8, ""));
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 4, 5, 9, 10}));
    EXPECT_EQ(icon(), 103);
    EXPECT_TRUE(g.set_state(42, ""));  // unknown: nothing new shown
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 4, 5, 9, 10}));
    g.hide_for_state_7();
    EXPECT_EQ(g.state(), 7u);
    EXPECT_EQ(shown(), (std::vector<int>{4}));

    // A copy starts again at state 0, so its first update shows a look.
    Archi_reservation_group copy = g;
    EXPECT_EQ(copy.state(), 0u);
    copy.update(1, {});
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 4, 5, 8}));

    // A dialog number of 0 turns the group off: update() returns true and stays at state 0,
    // whatever the status or the host's answers.
    Archi_reservation_group none(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 102, 103, 104, 105, texts_list);
    online = false;
    EXPECT_TRUE(none.update(3, owners({u"Ann"})));
    EXPECT_EQ(none.state(), 0u);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 4, 5, 8}));  // nothing touched
}

TEST_F(Reservation_group, MissingItemsAreSkipped) {
    // Both 0 and -1 mark an item as missing. State 4 would show items 3, 6 and 7 and hide 2, 8, 9
    // and 10; as the group does not have them, they keep their visibility and their empty texts.
    Archi_reservation_group g(dialog, items_[0], 0, -1, items_[3], items_[4], 0, 0, 0, 0, 0, 102, 103, 104, 105,
                              texts_list);
    EXPECT_FALSE(g.update(3, owners({u"Ann"})));
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));  // the others untouched
    EXPECT_EQ(text(3), "");
}

TEST_F(Reservation_group, MovingFollowsTheResize) {
    Archi_reservation_group g = group();
    // Every item moves down by 5. Item 1 does nothing else; items 2, 3, 4 and 6 grow to the right
    // by 20; item 5 and items 7 to 10 shift right by 20 at the same width. Item 3 goes from 10,
    // 75, 110, 95 to 10, 80, 130, 100.
    g.move_by(20, 5);
    for (int n = 1; n <= 10; ++n) {
        const Rect r = rect(items_[std::size_t(n - 1)]);
        const short top = short(n * 25 + 5);
        switch (n) {
        case 1: EXPECT_EQ(r, (Rect{10, top, 110, short(top + 20)})) << n; break;
        case 2: case 3: case 4: case 6: EXPECT_EQ(r, (Rect{10, top, 130, short(top + 20)})) << n; break;
        default: EXPECT_EQ(r, (Rect{30, top, 130, short(top + 20)})) << n; break;
        }
    }

    // Without item 5, items 7 to 9 are widened instead; item 10 still moves.
    Archi_reservation_group h = group(false);
    // Starts from where the first move left the items. Items 7 to 9 keep their left edge at 30 and
    // widen from 130 to 150, while item 10 shifts from 30 to 50 with its width unchanged.
    h.move_by(20, 0);
    for (int n : {7, 8, 9}) EXPECT_EQ(rect(items_[std::size_t(n - 1)]).left, 30) << n;
    for (int n : {7, 8, 9}) EXPECT_EQ(rect(items_[std::size_t(n - 1)]).right, 150) << n;
    EXPECT_EQ(rect(items_[9]), (Rect{50, 255, 150, 275}));
    EXPECT_EQ(rect(items_[4]).left, 30);  // not the group's any more
}

}  // namespace
