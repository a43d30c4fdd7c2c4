// Element sets written back to the host, and the plan's database and window switches.
#include <gtest/gtest.h>

#include "api/host_records.h"
#include "core/host_call.h"
#include "elements/element_set.h"
#include "elements/select.h"
#include "geometry/path.h"
#include "tests/elements/element_fixture.h"

namespace {

using namespace element_test;

// These tests change a project through the plan and its wrappers, then ask the host again to see
// what really happened. Element sets are created, rewritten and read back through fresh views made
// from their guid. Database switches are judged by the type the host reports afterwards. For line
// types, a function put into the host's call table counts the attribute writes and passes them on,
// and the real function must be put back when the test ends.
class Element_sets : public Four_walls_host {
protected:
    // Counts by listing the sets into a local vector; the wrappers made for the count are deleted
    // on return.
    std::size_t sets_in_host() {
        std::vector<std::unique_ptr<Archi_element_set>> sets;
        return plan().element_sets_of(sets, nullptr);
    }
};

TEST_F(Element_sets, ANewSetIsCreatedAndAChangedOneReplaced) {
    // A failing ASSERT returns from the function it stands in, here the lambda, so it ends the
    // command's work and not the test; this also requires the lambda to return nothing.
    as_command([&] {
        element_holder a1 = wall(wall_a1), a2 = wall(wall_a2);
        // The null entry adds no element: the set read back at the end lists just a1 and a2.
        Archi_element_set set(std::vector<const Archi_element*>{a1.get(), nullptr}, nullptr);
        EXPECT_TRUE(set.is_changed());
        EXPECT_FALSE(set.exists());
        ASSERT_TRUE(set.create());
        const API_Guid first = set.guid();
        EXPECT_FALSE(first.IsNull());
        EXPECT_EQ(sets_in_host(), 1u);

        // The refused duplicate must also leave the set unchanged, or the next create would
        // replace the host set for nothing.
        EXPECT_FALSE(set.add_element(a1.get())) << "an element already listed";
        EXPECT_FALSE(set.is_changed());
        ASSERT_TRUE(set.add_element(a2.get()));
        ASSERT_TRUE(set.create());
        EXPECT_NE(set.guid(), first);
        EXPECT_EQ(sets_in_host(), 1u) << "the old host set went once the new one was made";

        // A second view built from the guid shows what the host stored, not what the first object
        // remembers.
        Archi_element_set read(set.guid());
        ASSERT_TRUE(read.read());
        EXPECT_EQ(read.elements(), (std::vector<API_Guid>{guid(wall_a1), guid(wall_a2)}));
    });
}

// A refused create keeps the host set the view was read from.
TEST_F(Element_sets, ARefusedRewriteKeepsTheOldSet) {
    as_command([&] {
        element_holder a1 = wall(wall_a1), a3 = wall(wall_a3);
        Archi_element_set set(std::vector<const Archi_element*>{a1.get()}, nullptr);
        ASSERT_TRUE(set.create());
        const API_Guid made = set.guid();
        ASSERT_TRUE(set.add_element(a3.get()));
        // Emptied after the first create has succeeded, so only the rewrite is refused.
        empty_slot(api::ElementSetCreate);
        EXPECT_FALSE(set.create());
        // The added element is still not in the host, so the set must go on reporting a change.
        EXPECT_TRUE(set.is_changed());
        Archi_element_set old(made);
        EXPECT_TRUE(old.read()) << "the old set is still in the project";
    });
}

TEST_F(Element_sets, ASetOfDeletedElementsAddsNothingAndANullSetReadsNothing) {
    as_command([&] {
        element_holder a1 = wall(wall_a1);
        Archi_element_set set(std::vector<const Archi_element*>{a1.get()}, nullptr);
        ASSERT_TRUE(set.create());
        // The wall leaves the project while the host set remains, so the view has a guid but no
        // element left to wrap.
        ASSERT_TRUE(a1->remove());
        Archi_element_set view(set.guid());
        Archi_select selection(&plan(), 0);
        EXPECT_FALSE(view.add_to_selection(selection));
        EXPECT_EQ(selection.count(), 0);

        // Braces are needed: with parentheses the line would declare a function and not an object.
        Archi_element_set none{API_Guid()};
        EXPECT_FALSE(none.read());
    });
}

// Each set element is wrapped under its own type, whatever type the plan's cursor holds.
TEST_F(Element_sets, AddingToASelectionWrapsEveryType) {
    as_command([&] {
        element_holder a1 = wall(wall_a1);
        element_holder window;
        plan().owned_element_by_guid(window, guid(window_b1), element_type::window);
        ASSERT_TRUE(window);
        // A wall and a window in one set: wrapping both under a single type would give the second
        // item the wrong type id.
        Archi_element_set set(std::vector<const Archi_element*>{a1.get(), window.get()}, nullptr);
        ASSERT_TRUE(set.create());
        Archi_element_set view(set.guid());
        Archi_select selection(&plan(), 0);
        ASSERT_TRUE(view.add_to_selection(selection));
        ASSERT_EQ(selection.count(), 2);
        EXPECT_EQ(selection.pick_at(1)->element()->type_id(), element_type::window);
    });
}

class Databases : public Element_host {};

// A switch the host refuses is not taken as made, so nothing is switched back later.
TEST_F(Databases, ARefusedSwitchIsReportedAndNotUndone) {
    // The project lists only an elevation, type 10, so there is no floor plan to switch to.
    open(R"({"stavework_project": 1,
      "databases": [{"type": 10, "index": 1, "number": 2, "name": "North Elevation"}],
      "database": {"type": 10, "index": 1}, "window": {"type": 10, "index": 1}})");
    EXPECT_FALSE(plan().change_database());
    EXPECT_FALSE(plan().database_changed());
    // With no switch made there is nothing to undo, and restoring answers true; the type read
    // below is still 10.
    EXPECT_TRUE(plan().restore_database());
    database_info_record info;
    ASSERT_TRUE(plan().database_info(info));
    EXPECT_EQ(info.get<std::int32_t>(api::rec::database_info::Type), 10);
}

TEST_F(Databases, TheSwitchToThePlanAndBack) {
    // The project starts in the elevation, type 10, so the type goes from 10 to 1 and back to 10,
    // and both steps can be seen.
    open(R"({"stavework_project": 1,
      "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"},
                    {"type": 10, "index": 1, "number": 2, "name": "North Elevation"}],
      "database": {"type": 10, "index": 1}, "window": {"type": 10, "index": 1}})");
    ASSERT_TRUE(plan().change_database());
    database_info_record info;
    ASSERT_TRUE(plan().database_info(info));
    EXPECT_EQ(info.get<std::int32_t>(api::rec::database_info::Type), 1);
    ASSERT_TRUE(plan().restore_database());
    ASSERT_TRUE(plan().database_info(info));
    EXPECT_EQ(info.get<std::int32_t>(api::rec::database_info::Type), 10);
}

TEST_F(Databases, TheFloorPlanWindowHasNoCutPlane) {
    open(four_walls);
    EXPECT_EQ(plan().window_cut_plane_memo(), nullptr);
    database_info_record info;
    ASSERT_TRUE(plan().database_info(info));
    EXPECT_EQ(info.get<std::int32_t>(api::rec::database_info::Type), 1);
}

// The host's attribute changes, watched: how many, and the type and index of the last.
struct attribute_writes {
    static inline int count = 0;
    static inline std::int32_t type = 0;
    static inline std::int16_t index = 0;
    // The host's own function while ours is in the slot; null means nothing has to be put back.
    static inline api::HostFunction host_slot = nullptr;
    // The slot holds a plain function pointer that cannot carry an object, which is why the
    // counters are static.
    static api::GSErrCode modify(api::ModuleHandle handle, void* record, void* defs) {
        ++count;
        type = api::get<std::int32_t>(record, api::rec::attribute::Type);
        index = api::get<std::int16_t>(record, api::rec::attribute::Index);
        // The slot type is generic, so the pointer is cast back to its real signature before the
        // call; calling it through another type is undefined.
        return reinterpret_cast<api::GSErrCode (*)(api::ModuleHandle, void*, void*)>(host_slot)(handle, record, defs);
    }
};

class Line_type_rewrite : public Element_host {
protected:
    void open_line_types(const char* line_types) {
        open(std::string(R"({"stavework_project": 1, "line_types": )") + line_types + "}");
        api::HostFunction& slot = Archi_frame::host::boundary().table.slot[api::AttributeModify];
        // Static counters outlive a test, so the count starts again from 0 here.
        attribute_writes::count = 0;
        // Saved before the slot is overwritten; the other way round, modify would find itself here
        // and call itself without end.
        attribute_writes::host_slot = slot;
        slot = reinterpret_cast<api::HostFunction>(&attribute_writes::modify);
    }
    void TearDown() override {
        // The pointer is null if the test stopped before the slot was replaced, and writing it
        // back then would empty the slot.
        if (attribute_writes::host_slot)
            Archi_frame::host::boundary().table.slot[api::AttributeModify] = attribute_writes::host_slot;
        attribute_writes::host_slot = nullptr;
        Element_host::TearDown();
    }
};

// The line type after the first, past a gap in the indices, goes back as it was read.
TEST_F(Line_type_rewrite, TheSecondLineTypeIsWrittenBackUnchanged) {
    // The indices 1, 4, 7 leave a gap, so trying index 2 alone would find nothing; the write must
    // be for 4, once, and not go on to 7.
    open_line_types(R"([{"index": 1, "name": "Solid Line"}, {"index": 4, "name": "Dashed"},
                        {"index": 7, "name": "Dotted"}])");
    const auto before = host().model().line_types;
    EXPECT_TRUE(as_command([&] { return plan().store_next_line_type(); }));
    EXPECT_EQ(attribute_writes::count, 1);
    EXPECT_EQ(attribute_writes::type, std::int32_t(attribute_type::line_type));
    EXPECT_EQ(attribute_writes::index, 4);
    EXPECT_TRUE(host().model().line_types == before);
}

TEST_F(Line_type_rewrite, WithoutASecondLineTypeNothingIsWritten) {
    open_line_types(R"([{"index": 1, "name": "Solid Line"}])");
    EXPECT_FALSE(plan().store_next_line_type());
    EXPECT_EQ(attribute_writes::count, 0);
}

TEST_F(Line_type_rewrite, ARefusedWriteIsReported) {
    open_line_types(R"([{"index": 1, "name": "Solid Line"}, {"index": 2, "name": "Dashed"}])");
    // Done after open_line_types, which has already saved the host's function; tear-down therefore
    // restores that one and not this null.
    Archi_frame::host::boundary().table.slot[api::AttributeModify] = nullptr;  // put back at the end
    EXPECT_FALSE(as_command([&] { return plan().store_next_line_type(); }));
}

}  // namespace
