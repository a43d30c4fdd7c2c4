// The plan cursor over a project the host loaded: the framing commands' walk over the
// selected walls, walks of the whole database forward and backward, filters, the pick
// list and the count cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/select.h"
#include "elements/wall.h"
#include "tests/elements/element_fixture.h"

namespace {

using namespace element_test;

// Each test opens a project and then drives the one cursor that plan() returns, so the filter, the
// pick list and the position left by one step are still in force for the next. The order of the
// calls within a test therefore matters.
class Plan_walk : public Element_host {
protected:
    // GUIDs of the wrappers `collect` gives, in order.
    std::vector<std::string> collected() {
        // No filter is set here: the caller's last set_filter decides what is gathered. The answer
        // of collect is not checked, so a walk that finds nothing comes back as an empty list.
        Archi_select selection(&plan(), 0);
        plan().collect(&selection);
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < selection.count(); ++i)
            out.push_back(selection.pick_at(i)->element()->guid().ConvertToString());
        return out;
    }
    // Expected GUIDs pass through the same ConvertToString as those of collected(), so the
    // comparison does not depend on how a literal is spelled.
    static std::string text(const char* g) { return guid(g).ConvertToString(); }
};

// One selection handed to the host, in this order, and the walls expected back, also in order. An
// empty `selected` is the case where no pick list comes into use.
struct selection_case {
    const char* what;
    std::vector<const char*> selected;
    std::vector<const char*> walls;  // what the walk over the selection gives
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// selection_case. A failing case is then printed by its name.
void PrintTo(const selection_case& c, std::ostream* os) { *os << c.what; }

// Plan_walk already brings in the GoogleTest fixture base, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class Selected_walls : public Plan_walk, public ::testing::WithParamInterface<selection_case> {};

// The framing commands' sequence: load the selection, fix walls, collect, drop the list.
TEST_P(Selected_walls, TheWalkGivesExactlyTheSelectedWalls) {
    open(four_walls);
    std::vector<API_Guid> selected;
    for (const char* g : GetParam().selected) selected.push_back(guid(g));
    host().select(selected);

    // With nothing selected use_selection answers false and the walk below covers the whole
    // database, which is why that case expects all four walls.
    EXPECT_EQ(plan().use_selection(), !selected.empty());
    plan().set_filter(api::element_filter::InWorkspace, element_type::wall, nullptr, 0);
    std::vector<std::string> expected;
    for (const char* g : GetParam().walls) expected.push_back(text(g));
    EXPECT_EQ(collected(), expected);

    // The filter is set again with the same values, so the second walk differs from the first only
    // in having no pick list.
    plan().use_all();
    plan().set_filter(api::element_filter::InWorkspace, element_type::wall, nullptr, 0);
    EXPECT_EQ(collected(), (std::vector<std::string>{text(wall_a1), text(wall_a2), text(wall_a3),
                                                     text("{00000000-0000-4000-8000-0000000000A4}")}))
        << "without the pick list the walk visits every wall";
}

// The second case selects wall_a3, window_b1, wall_a1 and expects wall_a3 before wall_a1: a pick
// list is walked in selection order, not in the order of the database. The case with only openings
// expects no wall at all, because a list whose elements all fail the filter is still in use and
// does not fall back to every wall.
INSTANTIATE_TEST_SUITE_P(
    Plan, Selected_walls,
    ::testing::Values(selection_case{"one_wall_among_its_openings", {window_b1, wall_a2, door_d1}, {wall_a2}},
                      selection_case{"two_walls_in_selection_order", {wall_a3, window_b1, wall_a1}, {wall_a3, wall_a1}},
                      selection_case{"only_openings", {window_b1, door_d1}, {}},
                      selection_case{"nothing_every_wall",
                                     {},
                                     {wall_a1, wall_a2, wall_a3, "{00000000-0000-4000-8000-0000000000A4}"}}),
    [](const ::testing::TestParamInfo<selection_case>& info) { return std::string(info.param.what); });

// The same sequence with the wall class the factory map makes.
TEST_F(Plan_walk, TheSelectedWallsComeAsWallWrappers) {
    use_built_factories();
    open(four_walls);
    host().select({guid(window_b1), guid(wall_a3), guid(door_d1)});
    ASSERT_TRUE(plan().use_selection());
    plan().set_filter(api::element_filter::InWorkspace, element_type::wall, nullptr, 0);
    Archi_select selection(&plan(), 0);
    ASSERT_TRUE(plan().collect(&selection));
    // The list is dropped before the wrappers are looked at: what collect gathered belongs to the
    // selection and no longer needs the pick list.
    plan().use_all();
    ASSERT_EQ(selection.count(), 1);
    const Archi_element* e = selection.pick_at(0)->element();
    EXPECT_NE(dynamic_cast<const Archi_wall*>(e), nullptr);
    EXPECT_EQ(e->guid(), guid(wall_a3));
    EXPECT_EQ(e->name(), "North");
}

TEST_F(Plan_walk, ALoadedPickListIsNotReloadedAndAnEmptyOneVisitsNothing) {
    open(four_walls);
    host().select({guid(wall_a1)});
    ASSERT_TRUE(plan().use_selection());
    // The host's selection now has two walls, but the list loaded from wall_a1 is in use, so the
    // next use_selection answers true and keeps its single entry.
    host().select({guid(wall_a2), guid(wall_a3)});
    EXPECT_TRUE(plan().use_selection());
    ASSERT_EQ(plan().pick_list().size(), 1u) << "the list in use is kept, not asked for again";

    // Clearing empties the list without ending its use. The wall filter then visits none of the
    // four walls, whereas an unused list would let it visit them all.
    plan().clear_selection_list();
    EXPECT_TRUE(plan().pick_list_in_use());
    plan().set_filter(0, element_type::wall, nullptr, 0);
    EXPECT_TRUE(collected().empty());
    EXPECT_EQ(plan().selection_count(), 0);

    // Only now does the later selection of wall_a2 and wall_a3 show: the count goes from 0 for the
    // emptied list to 2.
    plan().use_all();
    EXPECT_FALSE(plan().pick_list_in_use());
    EXPECT_EQ(plan().selection_count(), 2) << "the count loads the host's selection afresh";
}

// The counterpart of the cleared list above: an empty selection must not leave an empty list in
// use, or the following walk would visit nothing instead of everything.
TEST_F(Plan_walk, NothingSelectedLeavesThePickListUnused) {
    open(four_walls);
    EXPECT_FALSE(plan().use_selection());
    EXPECT_FALSE(plan().pick_list_in_use());
}

TEST_F(Plan_walk, AnEmptyProjectHasNothingToVisit) {
    open(R"({"stavework_project": 1})");
    // Type 0 fixes no type. With no element of any type set_filter itself answers false, and the
    // steps after it have to fail as well.
    EXPECT_FALSE(plan().set_filter(0, 0, nullptr, 0));
    EXPECT_FALSE(plan().first());
    EXPECT_FALSE(plan().last());
    Archi_select selection(&plan(), 0);
    EXPECT_FALSE(plan().collect(&selection));
    EXPECT_EQ(selection.count(), 0);
}

TEST_F(Plan_walk, AFixedTypeWithoutElementsDoesNotMoveTheCursor) {
    open(four_walls);
    ASSERT_TRUE(plan().set_filter(0, element_type::wall, nullptr, 0));
    // set_filter has put the cursor on the first wall, so one step brings it to wall_a2.
    ASSERT_TRUE(plan().next());
    const std::int32_t index = plan().current_index();
    // The plan has no slab. The call answers false and leaves index and record on wall_a2, so a
    // caller that ignores the answer would go on reading a wall.
    EXPECT_FALSE(plan().set_filter(0, element_type::slab, nullptr, 0));
    EXPECT_EQ(plan().current_index(), index);
    EXPECT_EQ(plan().current_record().get<API_Guid>(api::rec::header::Guid), guid(wall_a2));
}

// Types above 27 are visited backward as forward.
TEST_F(Plan_walk, TheBackwardWalkStartsAtTheHighestType) {
    // Type 41 is listed before type 30, yet the backward walk gives 41, 30 and then the wall: the
    // order follows the type number, not the listing.
    open(R"({"stavework_project": 1,
      "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
      "walls": [{"guid": "{00000000-0000-4000-8000-0000000000A1}", "start": [0, 0], "end": [4, 0],
                 "thickness": 0.3, "height": 2.7}],
      "elements": [{"guid": "{00000000-0000-4000-8000-0000000000E1}", "type": 41},
                   {"guid": "{00000000-0000-4000-8000-0000000000E2}", "type": 30}]})");
    ASSERT_TRUE(plan().set_filter(0, 0, nullptr, 0));
    ASSERT_TRUE(plan().last());
    EXPECT_EQ(plan().current_type(), 41u);
    ASSERT_TRUE(plan().previous());
    EXPECT_EQ(plan().current_type(), 30u);
    ASSERT_TRUE(plan().previous());
    EXPECT_EQ(plan().current_type(), element_type::wall);
    EXPECT_FALSE(plan().previous());
}

TEST_F(Plan_walk, BackwardIntoTheTypeBeforeStartsAtItsLastIndex) {
    open(four_walls);
    ASSERT_TRUE(plan().set_filter(0, 0, nullptr, 0));
    ASSERT_TRUE(plan().last());
    while (plan().current_type() != element_type::door) ASSERT_TRUE(plan().previous());
    // The loop above stops at the last door, and this single step must already leave the type.
    // That holds only while four_walls has exactly one door.
    ASSERT_TRUE(plan().previous());
    EXPECT_EQ(plan().current_type(), element_type::window);
    std::int32_t windows = 0;
    ASSERT_EQ(Archi_frame::host::call<api::fn::ElementCount>(api::ElementCount, std::int32_t(element_type::window), &windows), 0);
    // Indices count from 1, so the last window's index equals the number of windows, which is
    // asked of the host directly and not of the cursor.
    EXPECT_EQ(plan().current_index(), windows);
}

TEST_F(Plan_walk, ReadingARecordFixesItsType) {
    open(R"({"stavework_project": 1,
      "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
      "elements": [{"guid": "{00000000-0000-4000-8000-0000000000C1}", "type": 8},
                   {"guid": "{00000000-0000-4000-8000-0000000000C2}", "type": 8},
                   {"guid": "{00000000-0000-4000-8000-0000000000E1}", "type": 21}]})");
    ASSERT_TRUE(plan().set_filter(0, 0, nullptr, 0));
    // The filter above fixed no type, so the walk could have crossed from type 8 to type 21.
    // Reading a record with type 8 narrows it: next reaches the second slab and then stops.
    ASSERT_TRUE(plan().read_guid(guid("{00000000-0000-4000-8000-0000000000C1}"), 8));
    EXPECT_EQ(plan().fixed_type(), 8u);
    ASSERT_TRUE(plan().next());
    EXPECT_EQ(plan().current_type(), 8u);
    EXPECT_FALSE(plan().next()) << "the arc after the slabs is of another type";
}

TEST_F(Plan_walk, ACountOfZeroTurnsTheCacheOff) {
    open(four_walls);
    as_command([&] {
        plan().set_filter(0, element_type::wall, nullptr, 0);
        // The cache starts out holding 4 walls; the zero slab count that follows is what turns it
        // off.
        EXPECT_EQ(plan().enable_count_cache(), 4);
        plan().set_filter(0, element_type::slab, nullptr, 0);
        EXPECT_EQ(plan().count(), 0);
        plan().set_filter(0, element_type::wall, nullptr, 0);
        host_record wall;
        wall.set(api::rec::header::Type, element_type::wall);
        on_default_layer(wall);
        wall.set<double>(api::rec::element::WallEnd, 4.0);
        wall.set<double>(api::rec::element::WallThickness, 0.3);
        wall.set<double>(api::rec::element::WallHeight, 2.7);
        // The wall is created through the host, past the cursor. A cache still on would answer the
        // old 4, so the 5 below can only come from asking again.
        ASSERT_EQ(Archi_frame::host::call<api::fn::ElementCreate>(api::ElementCreate, wall.data(), nullptr), 0);
        EXPECT_EQ(plan().count(), 5) << "the cache stayed off after the zero count: the host is asked";
    });
}

// A command's filter is owned by the cursor and deleted through its base.
TEST_F(Plan_walk, TheCursorDeletesItsFilterAndAsksItOfEveryElement) {
    // The flag belongs to the test and must outlive the filter, since the destructor writes to it.
    // Deletion through Screen_elem has to reach this destructor for the flag to be set.
    struct by_name : Screen_elem {
        explicit by_name(bool* deleted) : deleted_(deleted) {}
        ~by_name() override { *deleted_ = true; }
        bool accept(const Archi_element* e) override { return e && e->name() == "North"; }
        bool* deleted_;
    };
    open(four_walls);
    bool deleted = false;
    // The cursor takes ownership, so the filter must come from new and must not be deleted here.
    // The next set_filter releases it, even when it passes nullptr.
    plan().set_filter(0, element_type::wall, new by_name(&deleted), 0);
    EXPECT_EQ(collected(), std::vector<std::string>{text(wall_a3)});
    plan().set_filter(0, element_type::wall, nullptr, 0);
    EXPECT_TRUE(deleted);
}

TEST_F(Plan_walk, HostFilterFlagsPassOverElementsOnHiddenLayers) {
    open(R"({"stavework_project": 1,
      "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Hidden", "hidden": true}],
      "walls": [{"guid": "{00000000-0000-4000-8000-0000000000A1}", "start": [0, 0], "end": [4, 0],
                 "thickness": 0.3, "height": 2.7, "layer": 2},
                {"guid": "{00000000-0000-4000-8000-0000000000A2}", "start": [4, 0], "end": [4, 4],
                 "thickness": 0.3, "height": 2.7, "layer": 1}]})");
    // The first wall lies on hidden layer 2, so this flag leaves only the second; with flags 0
    // both are visited.
    plan().set_filter(api::element_filter::OnVisibleLayer, element_type::wall, nullptr, 0);
    EXPECT_EQ(collected(), std::vector<std::string>{text(wall_a2)});
    plan().set_filter(0, element_type::wall, nullptr, 0);
    EXPECT_EQ(collected().size(), 2u);
}

TEST_F(Plan_walk, WrappersByGuidAndByIndex) {
    open(four_walls);
    plan().set_filter(0, element_type::wall, nullptr, 0);
    element_holder by_guid;
    plan().owned_element_by_guid(by_guid, guid(wall_a3), 0);
    ASSERT_TRUE(by_guid);
    EXPECT_EQ(by_guid->name(), "North");
    element_holder by_index;
    plan().owned_element_at(by_index, std::uint32_t(by_guid->index()), 0);
    ASSERT_TRUE(by_index);
    EXPECT_EQ(by_index->index(), by_guid->index());
    // Code that needs the GUID of an element must not rely on a wrapper made by index, even though
    // both wrappers here stand for the same wall.
    EXPECT_TRUE(by_index->guid().IsNull()) << "a wrapper by index holds only type and index";
    element_holder missing;
    // An unknown GUID leaves the holder empty, so callers have to test the holder before using it.
    plan().owned_element_by_guid(missing, guid("{00000000-0000-4000-8000-0000000000FF}"), 0);
    EXPECT_FALSE(missing);
}

TEST_F(Plan_walk, AFailedScaleQueryAnswersZero) {
    open(four_walls);
    // With this slot emptied the scale query fails, and drawing_scale reports that as 0.0, which a
    // caller must rule out before dividing by it.
    empty_slot(api::DatabaseCall);
    EXPECT_EQ(plan().drawing_scale(), 0.0);
}

}  // namespace
