// Services on one element: observation, the replay of the user's drag, user data, writes
// together with a marker element, and listing components.
#include <gtest/gtest.h>

#include "core/event.h"
#include "elements/user_data.h"
#include "tests/elements/element_fixture.h"

namespace {

using namespace element_test;

// Each test starts with the four walls loaded and the plan's cursor filtered to walls. The holders
// that wall() returns are locals of the test body, so their wrappers are gone before TearDown
// checks that no probe is left alive; a holder kept in the fixture would fail that check.
class Element_services : public Four_walls_host {};

TEST_F(Element_services, AnObservedElementIsAttachedOnce) {
    element_holder a1 = wall(wall_a1), a3 = wall(wall_a3);
    // Once a project is open the add-on hears of every wall: start from none.
    ASSERT_TRUE(a1->detach_observer() && a3->detach_observer());
    EXPECT_FALSE(a1->is_observed());
    ASSERT_TRUE(a1->attach_observer(true));
    EXPECT_TRUE(a1->is_observed());
    // Attaching goes by element, not by type: a1 is observed now while a3, a wall of the same
    // plan, still is not.
    EXPECT_FALSE(a3->is_observed());
    EXPECT_TRUE(a1->attach_observer(true)) << "already observed: nothing to ask";
    ASSERT_TRUE(a1->detach_observer());
    EXPECT_FALSE(a1->is_observed());
}

TEST_F(Element_services, TheUsersDragIsAppliedToTheElement) {
    as_command([&] {
        element_holder a1 = wall(wall_a1);
        // The host is given a drag of (1.5, -0.5) as the user's last action. The south wall starts
        // at (0, 0), so after one application its start reads exactly those two numbers.
        api::Record<api::rec::action_transform::Size> t;
        t.set(api::rec::action_transform::Code, api::code::DRAG);
        t.set(api::rec::action_transform_fields::Dx, 1.5);
        t.set(api::rec::action_transform_fields::Dy, -0.5);
        host().set_action_transform(t.data());
        api::Record<api::rec::element_notify::Size> moved, deleted;
        moved.set(api::rec::element_notify::Code, std::uint32_t(4));
        deleted.set(api::rec::element_notify::Code, std::uint32_t(5));
        // Notification code 5 must be refused without touching the wall. Had it applied the drag
        // as well, the accepted call with code 4 would move the wall a second time and the start
        // would read (3, -1).
        EXPECT_FALSE(a1->apply_user_action(Archi_event::element_notification(deleted.data())));
        ASSERT_TRUE(a1->apply_user_action(Archi_event::element_notification(moved.data())));
        // The wall is looked up again, so the coordinates come from a new wrapper built from the
        // host's record and not from the part a1 carries.
        element_holder after = wall(wall_a1);
        const auto* w = dynamic_cast<probe_element*>(after.get());
        ASSERT_NE(w, nullptr);
        EXPECT_DOUBLE_EQ(w->part_.get<double>(el::WallStart), 1.5);
        // The start point is two doubles in a row, so y lies 8 bytes after x.
        EXPECT_DOUBLE_EQ(w->part_.get<double>(el::WallStart + 8), -0.5);
    });
}

TEST_F(Element_services, UserDataIsReadAndCleared) {
    // This project takes the place of the four walls. Type 8 is among the probed types, so both
    // elements come back as probes; one carries user data and the other has none.
    open(R"({"stavework_project": 1,
      "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
      "elements": [{"guid": "{00000000-0000-4000-8000-0000000000C1}", "type": 8,
                    "user_data": {"version": 1, "flags": 6, "hex": "0a0b0c"}},
                   {"guid": "{00000000-0000-4000-8000-0000000000C2}", "type": 8}]})");
    as_command([&] {
        element_holder with, without;
        plan().owned_element_by_guid(with, guid("{00000000-0000-4000-8000-0000000000C1}"), 8);
        plan().owned_element_by_guid(without, guid("{00000000-0000-4000-8000-0000000000C2}"), 8);
        ASSERT_TRUE(with && without);
        Archi_user_data data(0);
        ASSERT_TRUE(with->user_data(data));
        EXPECT_EQ(data.version(), 1u);
        EXPECT_EQ(data.platform(), api::rec::user_data::PlatformSign);
        EXPECT_EQ(data.flags(), 6u);
        ASSERT_NE(data.data(), nullptr);
        // The six hex digits are three bytes, so the handle is 3 long and its last byte, at index
        // 2, is 0x0c.
        EXPECT_EQ(BMGetHandleSize(data.data()), 3);
        EXPECT_EQ((*data.data())[2], 0x0c);
        // The bytes are released here by the test, after the last look at the handle.
        data.free_data();

        Archi_user_data none(0);
        EXPECT_FALSE(without->user_data(none));
        // Deleting reports success, and the read after it fails just as it does for the element
        // that had no user data from the start.
        ASSERT_TRUE(with->delete_user_data());
        EXPECT_FALSE(with->user_data(none)) << "the element's user data is gone";
    });
}

}  // namespace

namespace {

using namespace element_test;

class Marker_writes : public Element_host {};

// A detail is written together with its marker; written again, the old detail goes only
// after its successor exists.
TEST_F(Marker_writes, ADetailIsCreatedWithItsMarkerAndReplacedAfterwards) {
    // With this one layer default_layer() gives 1. The detail and its marker both have to be put
    // on it, since both are written as elements of their own.
    open(R"({"stavework_project": 1, "layers": [{"index": 1, "name": "ArchiCAD Layer"}]})");
    as_command([&] {
        probe_element detail(element_type::detail);
        host_record record, marker;
        marker.set(api::rec::header::Type, std::uint32_t(24));
        detail.set_layer_index(default_layer());
        on_default_layer(marker);
        ASSERT_TRUE(detail.create_with_marker(record, nullptr, &plan(), &marker, nullptr, nullptr, nullptr));
        EXPECT_NE(detail.index(), 0);
        const API_Guid first = detail.guid();
        ASSERT_NE(host().model().element(first), nullptr);
        std::int32_t markers = 0;
        ASSERT_EQ(Archi_frame::host::call<api::fn::ElementCount>(api::ElementCount, std::int32_t(24), &markers), 0);
        EXPECT_EQ(markers, 1);

        // The second write goes through the same wrapper, which now stands for an existing
        // element, and passes no plan. The wrapper comes out with a new guid, and the first guid
        // no longer finds anything in the host.
        ASSERT_TRUE(detail.create_with_marker(record, nullptr, nullptr, &marker, nullptr, nullptr, nullptr));
        EXPECT_NE(detail.guid(), first);
        EXPECT_EQ(host().model().element(first), nullptr);
        EXPECT_NE(host().model().element(detail.guid()), nullptr);
    });
}

TEST_F(Marker_writes, ListingComponentsOfAnElementAndOfNone) {
    open(four_walls);
    as_command([&] {
        element_holder a1;
        plan().owned_element_by_guid(a1, guid(wall_a1), element_type::wall);
        ASSERT_TRUE(a1);
        std::vector<Archi_component_record> components;
        // A wall without components is a success with an empty list, so the return value and not
        // the list's size tells a failed listing apart.
        EXPECT_TRUE(a1->list_components(components));
        EXPECT_TRUE(components.empty());
        // The element is removed from the host while the wrapper a1 lives on, so the next listing
        // asks about something the host no longer has.
        ASSERT_TRUE(a1->remove());
        EXPECT_FALSE(a1->list_components(components)) << "an element that is gone has no listing";
    });
}

}  // namespace
