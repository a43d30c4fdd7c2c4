// Control objects on the items of a dialog built at run time: list box columns and rows,
// cell texts, item rectangles, static texts and tree views.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls_dialog_fixture.h"
#include "services/controls.h"

using namespace Archi_frame;

namespace {

// The tests bind control objects to items of a dialog built at run time and compare two views of
// the same state: what the control object reports and what DG reports for the item. An item has to
// be added before its control is constructed, because the control takes the item's number. For
// list boxes the column positions are reduced to begin and end pairs on both sides, so one
// expected value serves for both. Column_moves runs the same fixture over a table of moves, and
// Trees extends it with a tree view that is made once the dialog exists.
class Controls : public controls_test::Run_time_dialog {
protected:
    // Reads the columns as the list itself holds them. Only the positions are kept, so the
    // justification and truncation flags need their own checks.
    std::vector<std::pair<short, short>> dg_tabs(short item) const {
        std::vector<std::pair<short, short>> out;
        for (const DGTabData& t : DGListGetTabData(dialog, item)) out.emplace_back(t.begPos, t.endPos);
        return out;
    }
    // The object's side of the comparison, with columns counted from 0. The index stays below
    // tab_field_count() because tab_field() answers null for a column that does not exist, and the
    // result is dereferenced here.
    std::vector<std::pair<short, short>> fields(const Archi_list_box& box) const {
        std::vector<std::pair<short, short>> out;
        for (std::size_t i = 0; i < box.tab_field_count(); ++i)
            out.emplace_back(box.tab_field(std::int32_t(i))->begin(), box.tab_field(std::int32_t(i))->end());
        return out;
    }
};

using Spans = std::vector<std::pair<short, short>>;

// ---- list boxes ----

TEST_F(Controls, AListBoxSpreadsItsColumnsOverItsWidthAndMatchesDGsRows) {
    const short list = add(DG_ITM_LISTBOX, 2, 10, 10, 300, 200);
    // The constructor takes columns before rows, while set_size takes rows before columns. Here
    // that gives one column and four rows.
    Archi_list_box box(dialog, list, 1, 4);
    EXPECT_EQ(fields(box), (Spans{{0, 300}}));
    EXPECT_EQ(dg_tabs(list), (Spans{{0, 300}}));
    EXPECT_EQ(DGListGetItemCount(dialog, list), 4);

    // Two rows and three columns: 300 / 3 makes each column 100 wide, and the list drops from four
    // rows to two.
    box.set_size(2, 3);
    EXPECT_EQ(fields(box), (Spans{{0, 100}, {100, 200}, {200, 300}}));
    EXPECT_EQ(dg_tabs(list), (Spans{{0, 100}, {100, 200}, {200, 300}}));
    EXPECT_EQ(DGListGetItemCount(dialog, list), 2);
    const DGTabData first = DGListGetTabData(dialog, list).front();
    EXPECT_EQ(first.justFlag, 0);
    EXPECT_EQ(first.truncFlag, 4096);

    // A moved column is spread evenly again when columns are added; surplus ones go.
    box.set_tab_field_end(0, 50);
    // -1 keeps the current count, here the two rows. With four columns the width is divided again,
    // 300 / 4 = 75, so the end just moved to 50 is lost.
    box.set_size(-1, 4);
    EXPECT_EQ(fields(box), (Spans{{0, 75}, {75, 150}, {150, 225}, {225, 300}}));
    // Taking columns away does not spread the rest: the two that stay keep their width of 75 and
    // cover only 150 of the 300.
    box.set_size(-1, 2);
    EXPECT_EQ(fields(box), (Spans{{0, 75}, {75, 150}}));
    EXPECT_EQ(dg_tabs(list), (Spans{{0, 75}, {75, 150}}));
    EXPECT_EQ(box.columns(), 2);
    EXPECT_EQ(box.rows(), 2);
}

TEST_F(Controls, AListBoxOnAClosedDialogDoesNotWaitForRowsThatNeverCome) {
    const short list = add(DG_ITM_LISTBOX, 2, 0, 0, 300, 100);
    DGModelessClose(dialog);
    Archi_list_box box(dialog, list, 2, 5);  // DG ignores every insert now
    // The object counts the rows it was asked for, not those DG accepted, so the two counts differ
    // on a closed dialog.
    EXPECT_EQ(box.rows(), 5);
    // Asks for more rows while DG's count stays at 0. A loop that inserted until DG's count
    // reached 7 would never end here.
    box.set_size(7, -1);
    EXPECT_EQ(DGListGetItemCount(dialog, list), 0);
}

// One move on a list 300 wide with three even columns. The index counts from 0, and the answer is
// the position really taken after limiting, or -1 when there is no such column.
struct Column_move {
    const char* name;
    bool start;         // move the start, else the end
    std::int32_t index;
    short position;
    short taken;        // what the move answers
    Spans after;        // the three columns afterwards (0-100, 100-200, 200-300 before)
};

class Column_moves : public Controls, public ::testing::WithParamInterface<Column_move> {};

TEST_P(Column_moves, StayClearOfTheirNeighbours) {
    const Column_move& m = GetParam();
    const short list = add(DG_ITM_LISTBOX, 2, 0, 0, 300, 100);
    Archi_list_box box(dialog, list, 3, 1);
    const short taken = m.start ? box.set_tab_field_start(m.index, m.position) : box.set_tab_field_end(m.index, m.position);
    EXPECT_EQ(taken, m.taken);
    EXPECT_EQ(fields(box), m.after);
    EXPECT_EQ(dg_tabs(list), m.after);  // every move reaches the list
}

// Neighbouring columns share an edge, so a move changes both, and each keeps a width of at least
// 1. Moving the start of column 1 to 250 stops at 199, one before its own end at 200, and column 0
// then ends at 199 too. Moving it to -20 stops at 1, one past the begin of column 0. The end of
// the last column has no upper limit, so 900 is taken although the list is 300 wide.
INSTANTIATE_TEST_SUITE_P(
    Lists, Column_moves,
    ::testing::Values(
        Column_move{"start_left_of_previous_begin", true, 1, -20, 1, {{0, 1}, {1, 200}, {200, 300}}},
        Column_move{"start_into_previous", true, 1, 60, 60, {{0, 60}, {60, 200}, {200, 300}}},
        Column_move{"start_past_own_end", true, 1, 250, 199, {{0, 100}, {199, 200}, {200, 300}}},
        Column_move{"first_start_negative", true, 0, -5, 0, {{0, 100}, {100, 200}, {200, 300}}},
        Column_move{"last_end_unbounded", false, 2, 900, 900, {{0, 100}, {100, 200}, {200, 900}}},
        Column_move{"end_left_of_begin", false, 2, 150, 201, {{0, 100}, {100, 200}, {200, 201}}},
        Column_move{"end_into_next", false, 0, 150, 150, {{0, 150}, {150, 200}, {200, 300}}},
        Column_move{"end_past_next_end", false, 0, 260, 199, {{0, 199}, {199, 200}, {200, 300}}},
        Column_move{"no_such_column", true, 3, 10, -1, {{0, 100}, {100, 200}, {200, 300}}},
        Column_move{"negative_index", false, -1, 10, -1, {{0, 100}, {100, 200}, {200, 300}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, TheFirstColumnsStartDoesNotGoBelowZero) {
    const short list = add(DG_ITM_LISTBOX, 2, 0, 0, 300, 100);
    Archi_list_box box(dialog, list, 3, 1);
    box.set_tab_field_start(0, 40);  // first a start right of 0, then back left past it
    // The limit is 0 and not the earlier start: the column goes from 40-100 back to 0-100.
    EXPECT_EQ(box.set_tab_field_start(0, -5), 0);
    EXPECT_EQ(fields(box).front(), (std::pair<short, short>{0, 100}));
}

TEST_F(Controls, RemovingRowZeroLeavesOneRowCountedAndEmptiesTheList) {
    const short list = add(DG_ITM_LISTBOX, 2, 0, 0, 300, 100);
    Archi_list_box box(dialog, list, 2, 3);
    // -1 adds the row at the end, and the object's count and DG's list go from 3 to 4 together.
    box.row_added(-1);
    EXPECT_EQ(box.rows(), 4);
    EXPECT_EQ(DGListGetItemCount(dialog, list), 4);
    box.row_removed(2);
    EXPECT_EQ(box.rows(), 3);
    EXPECT_EQ(DGListGetItemCount(dialog, list), 3);
    // Row 0 stands for all rows. DG's list becomes empty, but the object's count goes to 1 and not
    // to 0, so the two counts differ from here on.
    box.row_removed(0);
    EXPECT_EQ(box.rows(), 1);
    EXPECT_EQ(DGListGetItemCount(dialog, list), 0);

    Archi_static_text label(dialog, add(DG_ITM_STATICTEXT, 0, 0, 120, 100, 20));
    label.row_added(1);
    label.row_added(1);
    // The same rule holds for a control that has no list behind it: whatever was added before,
    // removing row 0 leaves a count of 1.
    label.row_removed(0);
    EXPECT_EQ(label.rows(), 1);
}

TEST_F(Controls, AListBoxCellIsValidFromOneToItsCountsAndNegativesPass) {
    const short list = add(DG_ITM_LISTBOX, 2, 0, 0, 300, 100);
    Archi_list_box box(dialog, list, 2, 3);
    // With two columns and three rows, {3, 2} is the last cell, and {4, 1} and {1, 3} lie one past
    // each count. Zero is refused but a negative index is accepted, so is_valid cannot be used to
    // rule out negatives.
    const struct {
        std::int16_t row, column;
        bool valid;
    } cases[] = {{1, 1, true}, {3, 2, true}, {0, 1, false}, {1, 0, false}, {4, 1, false},
                 {1, 3, false}, {-1, 1, true}, {2, -7, true}};
    for (const auto& c : cases) EXPECT_EQ(box.is_valid(c.row, c.column), c.valid) << c.row << "," << c.column;
}

TEST_F(Controls, ListBoxCellTextsAreReadWholeAndInvalidCellsAreLeftAlone) {
    const short list = add(DG_ITM_LISTBOX, 2, 0, 0, 300, 100);
    Archi_list_box box(dialog, list, 3, 2);
    // Longer than the 254 bytes a pop-up text read is limited to, so a list box read through a
    // buffer of that size would come back shortened.
    const std::string long_text(300, 'n');
    box.set_text("Stud", 1, 1);
    box.set_text(long_text, 2, 3);
    box.set_text("Nowhere", 3, 1);  // row 3 does not exist
    std::string text = "stale";
    box.text(text, 1, 1);
    EXPECT_EQ(text, "Stud");
    box.text(text, 2, 3);
    EXPECT_EQ(text, long_text);  // not one character short
    box.text(text, 2, 2);
    EXPECT_EQ(text, "");
    box.text(text, 3, 1);
    EXPECT_EQ(text, "");
    // Asks DG directly, which shows that the write to row 3 was dropped and did not make a row.
    EXPECT_EQ(DGListGetTabItemText(dialog, list, 3, 1).GetLength(), 0u);

    box.set_icon(7, 1, 2);
    std::int16_t icon = -1;
    box.icon(icon, 1, 2);
    EXPECT_EQ(icon, 7);
    // Row 0 is not a cell, so the icon is set to 0 and does not keep the 7 from the read before.
    box.icon(icon, 0, 2);
    EXPECT_EQ(icon, 0);
}

TEST_F(Controls, ListBoxSelection) {
    const short list = add(DG_ITM_LISTBOX, 2, 0, 0, 300, 100);
    Archi_list_box box(dialog, list, 1, 4);
    // The argument is a place among the selected rows, counted from 1, and not a row number. -1
    // means that nothing is selected there.
    EXPECT_EQ(box.selected_item(1), -1);
    box.select_item(3);
    // Row 9 is beyond the four rows, so the call changes nothing and row 3 stays selected.
    box.select_item(9);  // not a row
    EXPECT_TRUE(box.is_selected(3));
    EXPECT_FALSE(box.is_selected(2));
    EXPECT_FALSE(box.is_selected(0));
    EXPECT_EQ(box.selected_item(1), 3);
    EXPECT_EQ(box.selection_count(), 1);
    // The value needs 37 bits, so it would come back changed if row data were held in 32.
    box.set_row_data(std::int16_t(2), std::int64_t(0x1234567890LL));
    EXPECT_EQ(box.row_data(2), 0x1234567890LL);
}

TEST_F(Controls, ClearingAListBoxKeepsItsCounts) {
    const short list = add(DG_ITM_LISTBOX, 2, 0, 0, 300, 100);
    Archi_list_box box(dialog, list, 3, 2);
    // The columns and rows themselves go, but the counts stay behind as the size to build again.
    // DG still reports one tab field for the emptied list, while the object holds none.
    box.clear();
    EXPECT_EQ(box.tab_field_count(), 0u);
    EXPECT_EQ(box.tab_field(0), nullptr);
    EXPECT_EQ(DGListGetItemCount(dialog, list), 0);
    EXPECT_EQ(DGListGetTabFieldCount(dialog, list), 1);
    EXPECT_EQ(box.rows(), 2);
    EXPECT_EQ(box.columns(), 3);
    // The next layout makes the columns and rows again.
    box.set_size(-1, -1);
    EXPECT_EQ(fields(box), (Spans{{0, 100}, {100, 200}, {200, 300}}));
    EXPECT_EQ(DGListGetItemCount(dialog, list), 2);
}

// ---- any control ----

TEST_F(Controls, SetRectMovesOrGrowsTheItemAndItsOwnRectangleChangesNothing) {
    // The item is added by position and size, while rectangles are compared by their edges: 10 +
    // 100 gives the right edge 110 and 20 + 30 the bottom edge 50.
    Archi_static_text label(dialog, add(DG_ITM_STATICTEXT, 0, 10, 20, 100, 30));
    EXPECT_EQ(rect(label.item_id()), (Rect{10, 20, 110, 50}));
    label.set_rect(label.rect());
    EXPECT_EQ(rect(label.item_id()), (Rect{10, 20, 110, 50}));

    label.set_rect(Archi_rect(Archi_point(10, 20, 0), Archi_point(150, 60, 0)));  // grow only
    EXPECT_EQ(rect(label.item_id()), (Rect{10, 20, 150, 60}));
    label.set_rect(Archi_rect(Archi_point(30, 5, 0), Archi_point(170, 45, 0)));  // move only
    EXPECT_EQ(rect(label.item_id()), (Rect{30, 5, 170, 45}));
    label.set_rect(Archi_rect(Archi_point(0, 0, 0), Archi_point(50.9, 10.2, 0)));  // both, truncated
    EXPECT_EQ(rect(label.item_id()), (Rect{0, 0, 50, 10}));

    // Each offset is truncated towards zero before it is added: 5.7 becomes 5 and -2.2 becomes -2.
    // The bottom edge is therefore 10 - 2 = 8; truncating the sum 7.8 would give 7.
    label.move_by(Archi_point(5.7, -2.2, 0));
    EXPECT_EQ(rect(label.item_id()), (Rect{5, -2, 55, 8}));
    // Only the right and bottom edges move: 55 + 10 = 65 and 8 + 4 = 12.
    label.grow_by(Archi_point(10, 4, 0));
    EXPECT_EQ(rect(label.item_id()), (Rect{5, -2, 65, 12}));
}

TEST_F(Controls, ShowHideEnableDisable) {
    Archi_static_text label(dialog, add(DG_ITM_STATICTEXT, 0, 0, 0, 100, 20));
    label.disable();
    EXPECT_FALSE(label.is_enabled());
    label.enable();
    EXPECT_TRUE(label.is_enabled());
    label.hide();
    EXPECT_EQ(DGIsItemVisible(dialog, label.item_id()), 0);
    label.show();
    EXPECT_EQ(DGIsItemVisible(dialog, label.item_id()), 1);
}

TEST_F(Controls, AStaticTextHasNoSelectionAndCreatesAStaticTextItem) {
    Archi_static_text label(dialog, add(DG_ITM_STATICTEXT, 0, 0, 0, 100, 20));
    label.set_text("Frame Layer", 5, 9);  // any cell is the item's text
    std::string text;
    label.text(text, 1, 1);
    EXPECT_EQ(text, "Frame Layer");
    EXPECT_FALSE(label.is_selected(1));
    EXPECT_EQ(label.selected_item(1), -1);

    // Makes a further item in the same dialog and answers its number, with 0 for failure. Item
    // numbers start at 1 and the view's items at 0, hence the - 1 in the lookups.
    const short made = label.create();
    ASSERT_NE(made, 0);
    const auto view = DG::ViewDialog(dialog);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->items[std::size_t(made) - 1].type, DG_ITM_STATICTEXT);
    Archi_list_box box(dialog, add(DG_ITM_LISTBOX, 2, 0, 30, 200, 100), 1, 0);
    const short list_made = box.create();
    EXPECT_EQ(DG::ViewDialog(dialog)->items[std::size_t(list_made) - 1].type, DG_ITM_LISTBOX);
    EXPECT_EQ(DG::ViewDialog(dialog)->items[std::size_t(list_made) - 1].subtype, 2);
}

TEST_F(Controls, ATextControlBoundToAPopUp) {
    const short popup = add(DG_ITM_POPUP, 0, 0, 0, 120, 20);
    // The rows have to be there first, since the pop-up calls address them by position, counted
    // from 1.
    for (int i = 0; i < 3; ++i) DGPopUpInsertItem(dialog, popup, DG_LIST_BOTTOM);
    Archi_static_text control(dialog, popup);
    control.popup_set_text("Pine", 2, 1);
    // Written in full but read back as 253 characters, as the 254 bytes of the read include the
    // terminating zero.
    control.popup_set_text(std::string(300, 'p'), 3, 1);
    std::string text;
    control.popup_text(text, 2, 1);
    EXPECT_EQ(text, "Pine");
    control.popup_text(text, 3, 1);
    EXPECT_EQ(text, std::string(253, 'p'));  // a 254-byte read
    control.popup_select(2);
    EXPECT_EQ(control.popup_selected(), 2);
    control.popup_set_icon(11, 1, 1);
    std::int16_t icon = 0;
    control.popup_icon(icon, 1, 1);
    EXPECT_EQ(icon, 11);
}

// ---- tree views ----

class Trees : public Controls {
protected:
    // The base fixture has to run first, because the item is added to the dialog it provides.
    void SetUp() override {
        Controls::SetUp();
        tree = std::make_unique<Archi_tree_view>(dialog, add(DG_ITM_TREEVIEW, 2, 0, 0, 200, 300));
    }
    // Goes from the first child along its siblings and stops at the first answer that is not a
    // positive item number. Parent 0 lists the top level.
    std::vector<std::string> children(std::int32_t parent) const {
        std::vector<std::string> out;
        for (std::int32_t c = tree->get_item(parent, DG_TVG_CHILD); c > 0; c = tree->get_item(c, DG_TVG_NEXT))
            out.push_back(tree->text(c));
        return out;
    }
    // Held by pointer because the control can only be constructed once its item has a number,
    // which is after the fixture itself is constructed.
    std::unique_ptr<Archi_tree_view> tree;
};

TEST_F(Trees, DepthCountsFromOneAtTheTop) {
    const std::int32_t top = tree->insert_root("Walls", 1);
    const std::int32_t child = tree->insert(top, "Height", 2, DG_TVI_BOTTOM, 0);
    const std::int32_t grandchild = tree->insert(child, "Value", 3, DG_TVI_BOTTOM, 0);
    EXPECT_EQ(tree->depth(top), 1);
    EXPECT_EQ(tree->depth(child), 2);
    EXPECT_EQ(tree->depth(grandchild), 3);
    // An unknown item has depth 0, which no real item can have as the top level is 1.
    EXPECT_EQ(tree->depth(9999), 0);
    EXPECT_EQ(tree->first_root(), top);
}

TEST_F(Trees, SortedPositionsFollowTheBytesOverTheShorterText) {
    const std::int32_t beam = tree->insert(0, "Beam", 0, DG_TVI_BOTTOM, 0);
    tree->insert(0, "Stud", 0, DG_TVI_BOTTOM, 0);
    // The answer is the sibling to insert after, not the one to insert before: "Frame" belongs
    // between "Beam" and "Stud", so it is Beam's number. The top and bottom constants stand for
    // the places without such a sibling.
    EXPECT_EQ(tree->sorted_position(0, "Frame"), beam);
    EXPECT_EQ(tree->sorted_position(0, "Arch"), DG_TVI_TOP);
    EXPECT_EQ(tree->sorted_position(0, "Zone"), DG_TVI_BOTTOM);
    // Only the four bytes of "Stud" are compared, and they are equal. The new text does not sort
    // before it and so goes to the bottom.
    EXPECT_EQ(tree->sorted_position(0, "Stud 2"), DG_TVI_BOTTOM);
    const std::int32_t parent = tree->insert(0, "Other", 0, DG_TVI_BOTTOM, 0);
    tree->insert(parent, "Stud 2", 0, DG_TVI_BOTTOM, 0);
    EXPECT_EQ(tree->sorted_position(parent, "Stud"), DG_TVI_BOTTOM);  // neither sorts before the other
    EXPECT_EQ(tree->sorted_position(parent, "Ceiling"), DG_TVI_TOP);

    // Position 0 inserts sorted, with its icon.
    const std::int32_t frame = tree->insert(0, "Frame", 7, 0, 42);
    EXPECT_EQ(children(0), (std::vector<std::string>{"Beam", "Frame", "Stud", "Other"}));
    EXPECT_EQ(tree->icon(frame, 0), 42);
    EXPECT_EQ(tree->user_data(frame), 7);
}

TEST_F(Trees, SortedInsertionIgnoresCase) {
    // By plain bytes "Zone" would come before "frame" and "stud", since capitals have lower codes.
    // With case ignored it comes last.
    tree->insert_sorted(0, "stud", 1);
    tree->insert_sorted(0, "Beam", 2);
    tree->insert_sorted(0, "frame", 3);
    tree->insert_sorted(0, "Zone", 4);
    tree->insert_sorted(0, "ARCH", 5);
    EXPECT_EQ(children(0), (std::vector<std::string>{"ARCH", "Beam", "frame", "stud", "Zone"}));
}

TEST_F(Trees, WalksVisitEveryItemInDepthFirstOrder) {
    const std::int32_t a = tree->insert_root("A", 1);
    const std::int32_t b = tree->insert(0, "B", 2, DG_TVI_BOTTOM, 0);
    // A1 is added after B but still comes before it in a walk, which goes A, A1, A1x, A2, B, B1.
    const std::int32_t a1 = tree->insert(a, "A1", 11, DG_TVI_BOTTOM, 0);
    tree->insert(a, "A2", 12, DG_TVI_BOTTOM, 0);
    tree->insert(a1, "A1x", 111, DG_TVI_BOTTOM, 0);
    tree->insert(b, "B1", 21, DG_TVI_BOTTOM, 0);

    std::vector<std::int64_t> data;
    tree->items_at_depth(2, data);
    EXPECT_EQ(data, (std::vector<std::int64_t>{11, 12, 21}));
    data.clear();
    tree->items_at_depth(1, data);
    tree->items_at_depth(3, data);  // appended
    EXPECT_EQ(data, (std::vector<std::int64_t>{1, 2, 111}));

    tree->expand_all();
    for (std::int32_t item : {a, b, a1}) EXPECT_TRUE(DGTreeViewIsItemExpanded(dialog, tree->item_id(), item));

    tree->select(a1);
    tree->select(b);
    // The 99 shows that selected_items replaces what the vector held, while items_at_depth adds to
    // it.
    std::vector<std::int32_t> selected{99};
    EXPECT_EQ(tree->selected_items(selected), 2);
    EXPECT_EQ(selected, (std::vector<std::int32_t>{a1, b}));
    tree->deselect_all();
    EXPECT_EQ(tree->selection_count(), 0);
    EXPECT_EQ(tree->selected_items(selected), 0);
    EXPECT_TRUE(selected.empty());
}

TEST(Sorting, BeforeComparesUnsignedBytesOverTheShorterText) {
    EXPECT_TRUE(sorts_before("Beam", "Stud"));
    EXPECT_FALSE(sorts_before("Stud", "Beam"));
    EXPECT_FALSE(sorts_before("Stud", "Stud 2"));
    EXPECT_FALSE(sorts_before("Stud 2", "Stud"));
    EXPECT_TRUE(sorts_before("Z", "\xE9"));  // 0xE9 is above 'Z' as an unsigned byte
    // The shorter text has no bytes, so there is nothing to compare and the empty text does not
    // sort before "A".
    EXPECT_FALSE(sorts_before("", "A"));
}

}  // namespace
