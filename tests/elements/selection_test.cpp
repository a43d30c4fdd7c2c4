// Selections: ownership of the wrappers, items made by copying, removal by wrapper, marks,
// and the host selection they set.
#include <gtest/gtest.h>

#include "elements/select.h"
#include "tests/elements/element_fixture.h"

namespace {

using namespace element_test;

// These tests fill selections with element wrappers and check which side deletes them, what
// removal and marks leave behind, and what the host's own selection then holds. The first half
// needs no host: probe elements keep a count of live wrappers, so a leak or a wrong deletion shows
// as a number. The fixture compares that count with zero once a test's locals are gone. The second
// half opens a project with four walls, collects them through the plan and compares the host
// selection before and after.
class Selection : public ::testing::Test {
protected:
    void TearDown() override {
        // An EXPECT lets the reset below still run after a failure, so a leak in one test does not
        // spoil the count of the next.
        EXPECT_EQ(probe_element::alive, 0);
        probe_element::alive = 0;
    }
};

TEST_F(Selection, TakingOverMovesOwnership) {
    // On the heap, so that it can be deleted while the target is still alive; only that order
    // shows whether the source still owned the elements.
    auto* source = new Archi_select(nullptr, 0);
    source->add_element(new probe_element(element_type::wall), false);
    source->add_element(new probe_element(element_type::wall), false);
    {
        // The inner block ends the target's life before the last check, which counts what its
        // destructor left.
        Archi_select target(nullptr, 20);
        target.take_over(*source);
        delete source;
        EXPECT_EQ(probe_element::alive, 2) << "the source no longer owns them";
        EXPECT_EQ(target.count(), 2);
    }
    EXPECT_EQ(probe_element::alive, 0) << "the target deleted them";
}

TEST_F(Selection, ACopiedItemNeverDeletesItsElement) {
    // A local object: if clearing the selection deleted the element as well, alive would drop to 0
    // instead of staying at 1.
    probe_element kept(element_type::wall);
    Archi_select selection(nullptr, 0);
    Archi_pick original(&kept);
    original.set_mark(true);
    auto* copy = new Archi_pick(original);
    EXPECT_TRUE(copy->mark());
    EXPECT_TRUE(selection.add_pick(copy, false)) << "an item added is answered as added";
    EXPECT_EQ(selection.count(), 1);
    selection.clear(false);
    EXPECT_EQ(probe_element::alive, 1);
    EXPECT_FALSE(selection.add_pick(nullptr, false));
    EXPECT_EQ(selection.count(), 0);
}

// Two unplaced wrappers of one type (index 0) are different elements.
TEST_F(Selection, RemovalFindsTheGivenWrapper) {
    probe_element first(element_type::wall), second(element_type::wall);
    Archi_select selection(nullptr, 0);
    // The probes are locals, and a selection that owns its elements deletes them when it is
    // destroyed, so ownership is given up before any are added.
    selection.disown();
    selection.add_element(&first, false);
    selection.add_element(&second, false);
    // The second of two like wrappers is removed: a match by type and index alone would take the
    // first, and the check on position 0 would fail.
    ASSERT_TRUE(selection.remove_element(&second, false));
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection.pick_at(0)->element(), &first);
    EXPECT_FALSE(selection.remove_element(&second, false));
    EXPECT_FALSE(selection.remove_at(1, false)) << "a position at the count";
    EXPECT_FALSE(selection.remove_at(-1, false));
    EXPECT_EQ(selection.count(), 1);
}

// One row of the marks test. With marks {true, false, true}, keeping the marked items leaves
// positions {0, 2} and removing them leaves {1}.
struct mark_case {
    const char* what;
    bool keep;                  // keep_marked, else remove_marked
    std::vector<bool> marks;
    std::vector<int> remaining;  // the items left, by their position when added
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const mark_case& c, std::ostream* os) { *os << c.what; }

// Selection already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. The live count check at tear-down is inherited.
class Marks : public Selection, public ::testing::WithParamInterface<mark_case> {};

// The items dropped go with their wrappers, as clear drops them.
TEST_P(Marks, DropItemsAndTheirWrappers) {
    const mark_case& c = GetParam();
    Archi_select selection(nullptr, 0);
    // Keeps the addresses in the order added. Those of dropped wrappers dangle later, so only the
    // entries named in remaining are compared.
    std::vector<probe_element*> made;
    for (bool m : c.marks) {
        made.push_back(new probe_element(element_type::wall));
        selection.add_element(made.back(), false);
        // The item just added is the last one, at count - 1.
        selection.pick_at(selection.count() - 1)->set_mark(m);
    }
    c.keep ? selection.keep_marked() : selection.remove_marked();
    ASSERT_EQ(selection.count(), std::int32_t(c.remaining.size()));
    for (std::size_t i = 0; i < c.remaining.size(); ++i)
        EXPECT_EQ(selection.pick_at(std::int32_t(i))->element(), made[std::size_t(c.remaining[i])]);
    // Checked while the selection still exists, so the missing wrappers were deleted by the drop
    // itself and not by the destructor.
    EXPECT_EQ(probe_element::alive, std::int32_t(c.remaining.size()));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Selections, Marks,
                         ::testing::Values(mark_case{"keep_marked", true, {true, false, true}, {0, 2}},
                                           mark_case{"remove_marked", false, {true, false, true}, {1}},
                                           mark_case{"keep_none_marked", true, {false, false}, {}}),
                         [](const ::testing::TestParamInfo<mark_case>& info) { return std::string(info.param.what); });

class Host_selection : public Element_host {};

TEST_F(Host_selection, SelectingAndClearingChangeTheHostSelection) {
    open(four_walls);
    // A window is selected first so that adding can be told from replacing: 1 window and 4 walls
    // make 5, and deselecting the walls leaves the window.
    host().select({guid(window_b1)});
    Archi_select selection(&plan(), 0);
    plan().set_filter(0, element_type::wall, nullptr, 0);
    plan().collect(&selection);
    ASSERT_EQ(selection.count(), 4);
    ASSERT_TRUE(selection.select_all());
    EXPECT_EQ(host().model().selection.size(), 5u);
    ASSERT_TRUE(selection.deselect_all());
    EXPECT_EQ(host().model().selection, std::vector<API_Guid>{guid(window_b1)});
    selection.clear(true);
    EXPECT_TRUE(host().model().selection.empty()) << "clearing in the host empties the whole selection";

    Archi_select foreign(nullptr, 0);
    EXPECT_FALSE(plan().set_selection(&foreign)) << "a selection of another drawing";
}

// The plan's own selection becomes the host's; its pick list is loaded afresh on next use.
TEST_F(Host_selection, ASelectionOfThePlanReplacesTheHostSelection) {
    open(four_walls);
    host().select({guid(window_b1)});
    Archi_select selection(&plan(), 0);
    plan().set_filter(0, element_type::wall, nullptr, 0);
    plan().collect(&selection);
    // Removing an item leaves its wrapper to the caller.
    element_holder fourth(selection.pick_at(3)->element()), second(selection.pick_at(1)->element());
    // The higher position goes first. Removing 1 first would move the last item from 3 to 2, and 3
    // would then equal the count and be refused.
    selection.remove_at(3, false);
    selection.remove_at(1, false);
    ASSERT_TRUE(plan().set_selection(&selection));
    // Positions 0 and 2 are left, the walls a1 and a3; the window selected before is gone.
    EXPECT_EQ(host().model().selection, (std::vector<API_Guid>{guid(wall_a1), guid(wall_a3)}));
    EXPECT_FALSE(plan().pick_list_in_use());
    ASSERT_EQ(plan().pick_list().size(), 2u);
    EXPECT_EQ(plan().pick_list()[0].get<API_Guid>(api::rec::pick::Guid), guid(wall_a3)) << "from the last item";
    ASSERT_TRUE(plan().use_selection());
    EXPECT_EQ(plan().selection_count(), 2);
}

// Another wrapper of a placed element finds the item that holds the first wrapper; the
// removed wrapper stays the caller's.
TEST_F(Host_selection, AnotherWrapperOfAPlacedElementRemovesItsItem) {
    open(four_walls);
    Archi_select selection(&plan(), 0);
    plan().set_filter(0, element_type::wall, nullptr, 0);
    plan().collect(&selection);
    ASSERT_EQ(selection.count(), 4);
    element_holder again;
    plan().owned_element_by_guid(again, guid(wall_a3), element_type::wall);
    ASSERT_TRUE(again);
    std::int32_t at = -1;
    for (std::int32_t i = 0; i < selection.count(); ++i)
        if (selection.pick_at(i)->element()->guid() == guid(wall_a3)) at = i;
    ASSERT_GE(at, 0);
    // Makes sure the two wrappers are different objects, so the removal below cannot succeed by
    // comparing addresses.
    ASSERT_NE(selection.pick_at(at)->element(), again.get());
    Archi_element* held = selection.pick_at(at)->element();
    const bool removed = selection.remove_element(again.get(), false);
    // The holder takes the wrapper only if the item was really removed; otherwise the selection
    // still owns it and it would be deleted twice.
    const element_holder kept(removed ? held : nullptr);
    ASSERT_TRUE(removed);
    EXPECT_EQ(selection.count(), 3);
    for (std::int32_t i = 0; i < selection.count(); ++i)
        EXPECT_NE(selection.pick_at(i)->element()->guid(), guid(wall_a3));
    EXPECT_FALSE(selection.remove_element(again.get(), false)) << "the element is no longer held";
}

TEST_F(Host_selection, AWrapperIsSelectedByItsPickRecord) {
    open(four_walls);
    // Selected directly in the host, with no Archi_select involved, so the wrappers' answers must
    // come from the host's state.
    host().select({guid(wall_a2)});
    element_holder a2, a3;
    plan().owned_element_by_guid(a2, guid(wall_a2), element_type::wall);
    plan().owned_element_by_guid(a3, guid(wall_a3), element_type::wall);
    ASSERT_TRUE(a2 && a3);
    EXPECT_TRUE(a2->is_selected());
    EXPECT_FALSE(a3->is_selected());
}

}  // namespace
