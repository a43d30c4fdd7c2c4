// Elements written to and read from the host: create, change in place, refresh, replace
// and remove, the attribute values an element record stores, and what a write the host
// refuses leaves behind.
#include <gtest/gtest.h>

#include "attributes/attribute.h"
#include "elements/select.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/test_attribute.h"

namespace {

using namespace element_test;


class Element_exchange : public Element_host {
protected:
    // The base fixture is set up first, since opening the project and setting the plan's filter
    // both work on what it prepares.
    void SetUp() override {
        Element_host::SetUp();
        open(four_walls);
        plan().set_filter(0, element_type::wall, nullptr, 0);
    }
    // The caller owns the element returned, and the pointer is empty when no element has the GUID.
    // The cast relies on the plan making probe_element objects for the GUIDs passed here.
    std::unique_ptr<probe_element> wall(const char* g) {
        return std::unique_ptr<probe_element>(static_cast<probe_element*>(plan().element_by_guid(guid(g), 0)));
    }
    // A new wall of the plan from the host's defaults, not placed.
    std::unique_ptr<probe_element> new_wall() {
        // This blank wall only serves to fetch the defaults. The wall handed back is built from
        // the record, whose index of 0 leaves it unplaced, so its first store creates it.
        probe_element blank(element_type::wall);
        host_record defaults;
        blank.fetch_defaults(defaults, element_type::wall);
        EXPECT_EQ(defaults.get<std::int32_t>(api::rec::header::Index), 0);
        defaults.set(el::WallEnd, 5.0);
        return std::make_unique<probe_element>(defaults, &plan(), nullptr);
    }
    std::size_t walls_in_host() {
        Archi_select all(&plan(), 0);
        // The filter is set again before collecting, so the count covers walls whatever filter the
        // plan had.
        plan().set_filter(0, element_type::wall, nullptr, 0);
        plan().collect(&all);
        return std::size_t(all.count());
    }
};

TEST_F(Element_exchange, StoringANewWallCreatesItAndStoringAgainChangesItInPlace) {
    as_command([&] {
        auto w = new_wall();
        w->set_thickness(0.2);
        // A wall with index 0 is created; the wrapper then takes over the new index and GUID and
        // drops its changed flag, which makes the next store a change in place.
        ASSERT_TRUE(w->store(nullptr, nullptr));
        EXPECT_NE(w->index(), 0);
        EXPECT_FALSE(w->guid().IsNull());
        EXPECT_FALSE(w->is_changed());
        // The project opens with four walls, so one creation makes five.
        EXPECT_EQ(walls_in_host(), 5u);

        const std::int32_t index = w->index();
        const API_Guid id = w->guid();
        w->set_thickness(0.25);
        ASSERT_TRUE(w->store(nullptr, nullptr));
        EXPECT_EQ(w->index(), index);
        EXPECT_EQ(w->guid(), id);
        // A second wrapper reads the wall back by GUID, so 0.25 comes from the project and not
        // from the fields of the first wrapper.
        auto read = wall(id.ConvertToString().c_str());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->thickness(), 0.25);
    });
}

TEST_F(Element_exchange, RefreshReadsWhatAnotherWrapperStored) {
    as_command([&] {
        auto first = wall(wall_a1);
        auto second = wall(wall_a1);
        second->set_thickness(0.42);
        ASSERT_TRUE(second->store(nullptr, nullptr));
        // The unsaved 0.1 is there to be lost: refresh overwrites it with the stored 0.42 and
        // clears the changed flag with it.
        first->set_thickness(0.1);
        ASSERT_TRUE(first->refresh());
        EXPECT_EQ(first->thickness(), 0.42);
        EXPECT_FALSE(first->is_changed());
    });
}

TEST_F(Element_exchange, ReplaceMakesTheElementAnewUnderANewIdentity) {
    as_command([&] {
        auto w = wall(wall_a1);
        w->set_thickness(0.35);
        // The old wall is removed and a new one made with the wrapper's values. The wrapper
        // follows the new GUID, and the count stays at four.
        ASSERT_TRUE(w->replace(nullptr));
        EXPECT_NE(w->guid(), guid(wall_a1));
        EXPECT_FALSE(wall(wall_a1)) << "the old wall is gone";
        auto again = wall(w->guid().ConvertToString().c_str());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->thickness(), 0.35);
        EXPECT_EQ(walls_in_host(), 4u);
    });
}

struct refused_write {
    const char* what;
    int slot;            // the service the host cannot give
    bool replace;        // replace, else store
    std::uint32_t type;  // of the element written
};

void PrintTo(const refused_write& c, std::ostream* os) { *os << c.what; }

class Refused_writes : public Element_exchange, public ::testing::WithParamInterface<refused_write> {};

// A write the host refuses leaves the element in the project as it was, and the wrapper
// still marked changed.
TEST_P(Refused_writes, KeepTheElementAndTheChangedFlag) {
    as_command([&] {
        const refused_write& c = GetParam();
        host_record arc;
        arc.set(api::rec::header::Type, element_type::arc);
        on_default_layer(arc);
        // The arc is made before the slot is emptied, because two of the rows take away
        // ElementCreate, which this setup call needs as well.
        ASSERT_EQ(Archi_frame::host::call<api::fn::ElementCreate>(api::ElementCreate, arc.data(), nullptr), 0);
        std::unique_ptr<Archi_element> e(c.type == element_type::arc
                                             ? plan().element_by_guid(arc.get<API_Guid>(api::rec::header::Guid), element_type::arc)
                                             : plan().element_by_guid(guid(wall_a2), element_type::wall));
        ASSERT_TRUE(e);
        const API_Guid before = e->guid();
        // An element read from the host starts unchanged, so it has to be marked for the later
        // check to show that a refused write keeps the flag.
        e->mark_changed();
        empty_slot(c.slot);
        EXPECT_FALSE(c.replace ? e->replace(nullptr) : e->store(nullptr, nullptr));
        EXPECT_TRUE(e->is_changed());
        EXPECT_EQ(e->guid(), before);
        // Looking in the host's model shows that the old element is not lost when its successor
        // cannot be made.
        EXPECT_NE(host().model().element(before), nullptr) << "the element is still in the project";
    });
}

// Replacing a wall and storing a placed arc both make a new element, so both fail without
// ElementCreate. Storing a placed wall changes it in place and fails without ElementsChange.
INSTANTIATE_TEST_SUITE_P(
    Elements, Refused_writes,
    ::testing::Values(refused_write{"replace_of_a_wall", api::ElementCreate, true, element_type::wall},
                      refused_write{"store_of_a_placed_arc", api::ElementCreate, false, element_type::arc},
                      refused_write{"store_in_place", api::ElementsChange, false, element_type::wall}),
    [](const ::testing::TestParamInfo<refused_write>& info) { return std::string(info.param.what); });

TEST_F(Element_exchange, StoringAPlacedArcMakesItAnew) {
    as_command([&] {
        host_record arc;
        arc.set(api::rec::header::Type, element_type::arc);
        on_default_layer(arc);
        ASSERT_EQ(Archi_frame::host::call<api::fn::ElementCreate>(api::ElementCreate, arc.data(), nullptr), 0);
        const API_Guid old = arc.get<API_Guid>(api::rec::header::Guid);
        std::unique_ptr<Archi_element> e(plan().element_by_guid(old, element_type::arc));
        ASSERT_TRUE(e);
        // A placed arc is not changed in place as a wall is: store makes a new arc, removes the
        // old one and moves the wrapper to the new GUID.
        ASSERT_TRUE(e->store(nullptr, nullptr));
        EXPECT_NE(e->guid(), old);
        EXPECT_EQ(host().model().element(old), nullptr);
        EXPECT_NE(host().model().element(e->guid()), nullptr);
    });
}

TEST_F(Element_exchange, AnUnplacedRecordWithAMemoFlagNeedsTheMemo) {
    host_record record;
    record.set(api::rec::header::Type, element_type::wall);
    record.set(api::rec::header::HasMemo, std::uint8_t(1));
    const std::size_t before = walls_in_host();
    // The record announces a memo but none is passed, so creation is refused and the wall count
    // stays the same.
    EXPECT_FALSE(plan().create_record(record, nullptr));
    EXPECT_EQ(walls_in_host(), before);
}

// A composite goes into the fill field negated and comes back as a composite.
TEST_F(Element_exchange, ACompositeInTheFillFieldReadsBackAsAComposite) {
    as_command([&] {
        auto w = wall(wall_a3);
        // Both attributes have index 3, so only the sign separates them: the field holds -3, which
        // matches the composite and not the fill, whose stored value would be 3.
        const test_attribute composite(attribute_type::composite, 3), fill(attribute_type::fill, 3);
        w->set_attribute(&composite);
        ASSERT_TRUE(w->store(nullptr, nullptr));
        auto read = wall(wall_a3);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->fill_index(0), -3);
        EXPECT_TRUE(read->uses_attribute(&composite));
        EXPECT_FALSE(read->uses_attribute(&fill));
        EXPECT_FALSE(read->uses_attribute(nullptr));
    });
}

TEST_F(Element_exchange, RemovingAWallTakesItsOpeningsAndLeavesTheWrapperUnplaced) {
    as_command([&] {
        auto w = wall(wall_a2);
        // Removal also clears the wrapper's identity, which is why the second remove below finds
        // nothing to do and still succeeds.
        ASSERT_TRUE(w->remove());
        EXPECT_EQ(w->index(), 0);
        EXPECT_TRUE(w->guid().IsNull());
        EXPECT_EQ(host().model().element(guid(wall_a2)), nullptr);
        EXPECT_EQ(host().model().element(guid(window_b1)), nullptr);
        EXPECT_EQ(host().model().element(guid(door_d1)), nullptr);
        EXPECT_TRUE(w->remove()) << "an unplaced element has nothing to remove";
    });
}

TEST_F(Element_exchange, LocateFindsTheIndexByGuid) {
    auto w = wall(wall_a3);
    const std::int32_t index = w->index();
    host_header header = w->header();
    // Only the index is cleared; the GUID left in the header is what locate searches by.
    header.set(api::rec::header::Index, std::int32_t(0));
    w->set_header(header);
    ASSERT_TRUE(w->locate());
    EXPECT_EQ(w->index(), index);
    // With the GUID gone as well, locate has nothing to search by and fails.
    w->forget_identity();
    EXPECT_FALSE(w->locate());
}

}  // namespace
