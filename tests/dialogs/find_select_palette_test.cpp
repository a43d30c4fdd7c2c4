// "Find and Select Members...": the palette opened from the menu, its rows, the counts that
// follow the selection, selecting and deselecting by the criteria, and its closing.
#include "tests/dialogs/find_select_fixture.h"

#include <set>

#include "host/app/runner.h"

using namespace find_select_test;
using member_list_test::locked_layer;
using Archi_frame::Archi_element;

namespace {

// The box that switches each criterion row on. A row takes four consecutive items, so the tests
// reach the rest by offset: in a text row +1 is the operator popup, +2 the text and +3 the button
// that lists values. For grade, 17 is the box and 18 to 20 are its items. The length row has its
// two bounds at +2 and +3 instead.
const short row_starts[] = {item::type_row,      item::use_row,   item::description_row,
                            item::treatment_row, item::grade_row, item::length_row};

}  // namespace

TEST_F(Find_select, TheMenuItemOpensThePaletteModelessWithEveryRowOff) {
    const auto a = member(0);
    open_palette();
    // view() returns a copy of the palette's state, so v shows it as it was on opening and does
    // not follow later actions.
    const DG::DialogView v = *view();
    EXPECT_EQ(v.kind, DG::DialogView::Kind::Modeless);
    for (const short row : row_starts) {
        EXPECT_EQ(shown(v, row).value, 0) << "row " << row;
        for (short i = short(row + 1); i < row + 4; ++i) EXPECT_FALSE(shown(v, i).enabled) << "item " << i;
    }
    // Whole lists are compared, so the order of the operators is fixed as well. It matters because
    // a row whose popup is left alone works with the first one, "contains".
    const std::vector<std::u16string> text_ops = {u"contains", u"starts with", u"ends with", u"is", u"is not"};
    for (const short row : {item::type_row, item::use_row, item::description_row, item::treatment_row, item::grade_row})
        EXPECT_EQ(shown(v, short(row + 1)).rows, text_ops) << "row " << row;
    // Item 22 is the length row's operator popup, one past its box at 21.
    EXPECT_EQ(shown(v, 22).rows, (std::vector<std::u16string>{u"=", u"<", u">", u"<=", u">=", u"<>", u"><"}));
    // "=" comes first: the upper bound is hidden.
    EXPECT_FALSE(shown(v, item::length_second).visible);
    // A member stands in the drawing, but none is selected: the counts are of the selection, not
    // of the drawing.
    EXPECT_EQ(counts(), (std::pair<std::string, std::string>{"0", "0"}));
    // The menu item again brings the open palette forward; it does not open a second one.
    open_palette();
    EXPECT_EQ(host().open_palettes(), std::vector<std::string>{palette});
}

TEST_F(Find_select, ARowsItemsAreUsableOnlyWhileItsBoxIsChecked) {
    open_palette();
    for (const short row : row_starts) {
        check(row);
        // A fresh view is taken after each check, since an earlier one would still show the items
        // disabled.
        const DG::DialogView on = *view();
        for (short i = short(row + 1); i < row + 4; ++i) EXPECT_TRUE(shown(on, i).enabled) << "item " << i;
        // The other rows stay as they were.
        for (const short other : row_starts)
            if (other != row) EXPECT_FALSE(shown(on, short(other + 1)).enabled) << "row " << other;
        // The row is switched off again before the next pass; left on, it would fail that pass's
        // test that all other rows are disabled.
        check(row, false);
        const DG::DialogView off = *view();
        for (short i = short(row + 1); i < row + 4; ++i) EXPECT_FALSE(shown(off, i).enabled) << "item " << i;
    }
}

TEST_F(Find_select, TheUpperBoundShowsOnlyForBetween) {
    open_palette();
    // The row must be on first: its popup is disabled until then.
    check(item::length_row);
    struct step {
        const char* op;
        bool shown;
    };
    // "><" comes twice, so the field has to reappear after being hidden, not just hide once. The
    // last two steps leave "><" by way of "<>" and then stay hidden at "=".
    for (const step s : {step{"><", true}, step{"<", false}, step{"><", true}, step{"<>", false}, step{"=", false}}) {
        choose(22, s.op);
        EXPECT_EQ(shown(*view(), item::length_second).visible, s.shown) << s.op;
    }
}

TEST_F(Find_select, TheCountsFollowTheSelectionAsItChanges) {
    // Each kind of element the counts must tell apart is here: a and b are plain members, c is a
    // member on the layer locked below, other is an object of a different part, and fill is no
    // object at all.
    const auto a = member(0), b = member(1), c = member(2, {.layer = locked_layer});
    const auto other = place(member_list_test::lookalike_part, 3);
    const auto fill = place_fill(4);
    lock_layer(locked_layer);
    open_palette();
    struct step {
        std::vector<const Archi_element*> selection;
        const char* selected;
        const char* editable;
    };
    // Only framing-member objects count; the member on the locked layer is selected but not editable.
    const step steps[] = {
        {{a.get()}, "1", "1"},
        {{a.get(), b.get()}, "2", "2"},
        {{a.get(), b.get(), c.get()}, "3", "2"},
        {{other.get(), fill.get()}, "0", "0"},
        {{c.get(), other.get(), fill.get()}, "1", "0"},
        {{b.get(), c.get(), a.get(), other.get()}, "3", "2"},
        {{}, "0", "0"},
    };
    // The palette stays open through all the steps and is never touched, so the selection notice
    // has to refresh the counts. With c, other and fill selected, only c is a member and its layer
    // is locked, which gives "1" selected and "0" editable.
    for (const step& s : steps) {
        select(s.selection);
        EXPECT_EQ(counts(), (std::pair<std::string, std::string>{s.selected, s.editable}))
            << s.selection.size() << " elements selected";
    }
}

TEST_F(Find_select, WithThePaletteClosedASelectionChangeChangesNothing) {
    const auto a = member(0);
    open_palette();
    select({a.get()});
    close_palette();
    EXPECT_FALSE(view());
    // Taken after the palette has closed, so just the two changes below are counted: {a} to
    // nothing, and nothing back to {a}.
    const int notices = selection_notices();
    select({});
    select({a.get()});
    // The add-on heard of both changes and opened nothing; the project kept its selection.
    EXPECT_EQ(selection_notices(), notices + 2);
    EXPECT_FALSE(view());
    EXPECT_TRUE(host().open_palettes().empty());
    EXPECT_EQ(host_selection(), std::vector<GS::Guid>{a->guid()});
}

// One criterion row, set as the user sets it.
struct criterion_case {
    const char* name;
    short row;
    const char* op;
    // Null in the length cases, which never read it.
    const char* text;       // text rows
    // Text cases leave both at 0. In the length row, second matters for "><" alone; the other
    // operators compare with first.
    double first, second;   // the length row
    // Indices into the members vector the test builds, which are also the positions the members
    // are placed at.
    std::set<int> found;    // members of the fixture below
};

class Find_select_by_value : public Find_select, public ::testing::WithParamInterface<criterion_case> {};

// Nothing is selected beforehand, so after the click the selection is just what the criterion
// found.
TEST_P(Find_select_by_value, AddSelectsExactlyTheMembersWhoseParameterHasTheValue) {
    const criterion_case& c = GetParam();
    // The values are chosen to separate near matches: "Stud" begins one preset and sits inside
    // another, the grade "MSG8" also occurs as "msg8", and the four lengths, 2.4, 0.555, 3.0 and
    // 2.7, put members on and between the bounds the cases use. Changing one of them can alter the
    // expected set of several cases.
    std::vector<std::unique_ptr<Archi_frame::Archi_object>> members;
    members.push_back(member(0, {.preset = "Stud 90x45", .purpose = "Stud", .grade = "MSG8", .length = 2.4}));
    members.push_back(member(1, {.preset = "Nog 90x45", .purpose = "Nog", .description = "Mid nog", .grade = "msg8",
                                 .length = 0.555}));
    members.push_back(member(2, {.preset = "Top Plate 90x45", .purpose = "Plate", .treatment = "H1.2", .grade = "MSG10",
                                 .length = 3.0}));
    members.push_back(member(3, {.preset = "Jack Stud 90x45", .purpose = "Stud", .treatment = "H3.2", .grade = "MSG8",
                                 .length = 2.7}));
    open_palette();
    // The box comes first, because the row's other items cannot be used while it is off.
    check(c.row);
    if (c.row == item::length_row) {
        // The upper bound is set while it shows; another operator then hides it, and it is
        // still read, to no effect.
        choose(22, "><");
        set_number(item::length_second, c.second);
        choose(22, c.op);
        set_number(item::length_first, c.first);
    } else {
        choose(short(c.row + 1), c.op);
        type(short(c.row + 2), c.text);
    }
    click(item::add);
    const std::vector<int> got = selected_among(members);
    // Compared as sets, since a case says which members are found and not in what order.
    EXPECT_EQ(std::set<int>(got.begin(), got.end()), c.found) << c.name;
    // The palette's own count must agree. It would also differ if an element outside the members
    // vector had been counted, which the set above cannot show.
    EXPECT_EQ(counts().first, std::to_string(c.found.size()));
}

// Some cases traced: "contains stud" finds "Stud 90x45" and "Jack Stud 90x45" (0 and 3), while
// "starts with STUD" finds just 0. "is" compares exactly, so "MSG8 " with its trailing space finds
// nothing, and an empty text finds the members without a description. Between 2.4 and 3.0 the
// members at the bounds drop out and 2.7 remains. The tests are named by index because GoogleTest
// allows no spaces or commas in a parameter name; the readable name appears in the failure
// message.
INSTANTIATE_TEST_SUITE_P(
    Rows, Find_select_by_value,
    ::testing::Values(
        criterion_case{"type contains, any case", item::type_row, "contains", "stud", 0, 0, {0, 3}},
        criterion_case{"type starts with, any case", item::type_row, "starts with", "STUD", 0, 0, {0}},
        criterion_case{"type is, exact case", item::type_row, "is", "stud", 0, 0, {}},
        criterion_case{"type is the whole value", item::type_row, "is", "Stud 90x45", 0, 0, {0}},
        criterion_case{"type is not", item::type_row, "is not", "Stud 90x45", 0, 0, {1, 2, 3}},
        criterion_case{"type ends with", item::type_row, "ends with", "X45", 0, 0, {0, 1, 2, 3}},
        criterion_case{"use is", item::use_row, "is", "Stud", 0, 0, {0, 3}},
        criterion_case{"description contains", item::description_row, "contains", "NOG", 0, 0, {1}},
        criterion_case{"description is empty", item::description_row, "is", "", 0, 0, {0, 2, 3}},
        criterion_case{"treatment starts with", item::treatment_row, "starts with", "h", 0, 0, {2, 3}},
        criterion_case{"grade is, exact case", item::grade_row, "is", "MSG8", 0, 0, {0, 3}},
        criterion_case{"grade is, not trimmed", item::grade_row, "is", "MSG8 ", 0, 0, {}},
        criterion_case{"length between, ends excluded", item::length_row, "><", nullptr, 2.4, 3.0, {3}},
        criterion_case{"length equal, upper bound hidden", item::length_row, "=", nullptr, 2.4, 3.0, {0}},
        criterion_case{"length at least", item::length_row, ">=", nullptr, 2.7, 0, {2, 3}},
        criterion_case{"length below", item::length_row, "<", nullptr, 2.4, 0, {1}},
        criterion_case{"length other than", item::length_row, "<>", nullptr, 2.4, 0, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<criterion_case>& info) { return "case_" + std::to_string(info.index); });

TEST_F(Find_select, RowsTogetherAskForEveryCriterion) {
    // Only a passes both rows: b has the length but not the grade, and c has the grade but at 3.2
    // is not below 3.0. Taking members that meet either row would select all three.
    const auto a = member(0, {.grade = "MSG8", .length = 2.7});
    const auto b = member(1, {.grade = "MSG10", .length = 2.7});
    const auto c = member(2, {.grade = "MSG8", .length = 3.2});
    open_palette();
    check(item::grade_row);
    choose(item::grade_row + 1, "is");
    type(item::grade_row + 2, "MSG8");
    check(item::length_row);
    choose(22, "<");
    set_number(item::length_first, 3.0);
    click(item::add);
    // Gathered as plain pointers so that selected_among can index them; the unique_ptrs above keep
    // ownership.
    const std::vector<const Archi_frame::Archi_object*> all = {a.get(), b.get(), c.get()};
    EXPECT_EQ(selected_among(all), std::vector<int>{0});
}

TEST_F(Find_select, WithNoRowCheckedAddTakesEveryMemberAndRemoveGivesThemUp) {
    const auto a = member(0), b = member(1), c = member(2);
    const auto other = place(member_list_test::lookalike_part, 3);
    const auto fill = place_fill(4);
    // One member and one element that is no member are selected up front, to show that Add neither
    // repeats b nor drops other.
    select({b.get(), other.get()});
    open_palette();
    // With every box off there is no criterion to fail, so each member matches.
    click(item::add);
    // Every member joins once, after what was selected; the other elements stay as they were.
    EXPECT_EQ(host_selection(), (std::vector<GS::Guid>{b->guid(), other->guid(), a->guid(), c->guid()}));
    EXPECT_EQ(counts(), (std::pair<std::string, std::string>{"3", "3"}));
    // Remove also works on members alone: b goes although it was selected before the palette
    // opened, and other stays.
    click(item::remove);
    EXPECT_EQ(host_selection(), std::vector<GS::Guid>{other->guid()});
    EXPECT_EQ(counts(), (std::pair<std::string, std::string>{"0", "0"}));
}

TEST_F(Find_select, RemoveTakesOnlyTheSelectedMembersThatMeetTheCriteria) {
    const auto a = member(0, {.grade = "MSG8"}), b = member(1, {.grade = "MSG10"}), c = member(2, {.grade = "MSG8"});
    // c is left out on purpose, so that one member meets the criterion without being selected.
    select({a.get(), b.get()});
    open_palette();
    check(item::grade_row);
    choose(item::grade_row + 1, "is");
    type(item::grade_row + 2, "MSG8");
    click(item::remove);
    // c meets the criterion but was not selected: it stays out; b does not meet it: it stays in.
    EXPECT_EQ(host_selection(), std::vector<GS::Guid>{b->guid()});
    EXPECT_EQ(counts(), (std::pair<std::string, std::string>{"1", "1"}));
}

TEST_F(Find_select, ThePaletteKeepsWorkingAcrossSelectionChangesAndClosesCleanly) {
    const auto a = member(0, {.grade = "MSG8"}), b = member(1, {.grade = "MSG10"}), c = member(2, {.grade = "MSG8"});
    open_palette();
    check(item::grade_row);
    // The operator popup is not touched, so this row runs with the first operator.
    type(item::grade_row + 2, "msg8");  // "contains", without regard to case
    // b, with grade MSG10, does not match the row, so the Add below has to keep it while adding a
    // and c.
    select({b.get()});
    EXPECT_EQ(counts().first, "1");
    // The host is given idle time between the selection change and the click, and the palette has
    // to come through it with its row intact.
    host().idle();
    click(item::add);
    EXPECT_EQ(host_selection(), (std::vector<GS::Guid>{b->guid(), a->guid(), c->guid()}));
    EXPECT_EQ(counts().first, "3");
    select({c.get()});
    EXPECT_EQ(counts().first, "1");
    host().idle();
    // The same criterion now serves Remove. It matches a and c, but only c is selected, so the
    // selection ends empty.
    click(item::remove);
    EXPECT_TRUE(host_selection().empty());
    EXPECT_EQ(counts().first, "0");
    // What the user set stayed through all of it.
    EXPECT_EQ(text_of(item::grade_row + 2), "msg8");
    EXPECT_EQ(shown(*view(), item::grade_row).value, 1);

    close_palette();
    EXPECT_FALSE(view());
    EXPECT_TRUE(host().open_palettes().empty());
    // The record of shown dialogs still holds the palette after it has closed, which lets its last
    // state be read.
    ASSERT_FALSE(DG::ShownDialogs().empty());
    EXPECT_EQ(GS::UTF16ToUTF8(DG::ShownDialogs().back().title), palette);
    EXPECT_TRUE(DG::ShownDialogs().back().closed);
    std::string error;
    // The host is called directly here because act() expects every action to succeed, and this one
    // must be refused with a message.
    EXPECT_FALSE(host().palette_action(palette, DG::DialogAction{DG::DialogAction::Kind::Click, item::add, {}, 0, 0},
                                       &error));
    EXPECT_NE(error.find("is open"), std::string::npos) << error;

    // Opened again, it starts from its resource, with counts of the selection now.
    select({a.get()});
    // a was selected while the palette was closed, so no notice can have brought the count: the
    // palette must count the selection as it opens.
    open_palette();
    EXPECT_EQ(shown(*view(), item::grade_row).value, 0);
    EXPECT_EQ(text_of(item::grade_row + 2), "");
    EXPECT_EQ(counts().first, "1");
}

TEST_F(Find_select, OnlyTheCloseBoxClosesThePalette) {
    const auto a = member(0);
    open_palette();
    // Add and Remove act and leave the palette open; 26 and 32 are neither of those buttons and
    // must not close it either. The casts give the list one element type, which the loop needs to
    // deduce it.
    for (const short clicked : {short(item::add), short(item::remove), short(26), short(32)}) {
        click(clicked);
        EXPECT_TRUE(view()) << "a click on item " << clicked << " closed the palette";
    }
}

TEST_F(Find_select, TheScriptedUsersQueuedActionsDriveTheOpenPalette) {
    const auto a = member(0, {.grade = "A"}), b = member(1, {.grade = "B"});
    // These five actions only join the scripted user's queue, addressed to the palette by its
    // title. They play in this order, so the row is on before its popup and text are used, and the
    // close comes last.
    host().user().check_item(palette, item::grade_row, true);
    host().user().select_row(palette, item::grade_row + 1, "is");
    host().user().set_item_text(palette, item::grade_row + 2, "B");
    host().user().click_item(palette, item::add);
    host().user().close_dialog(palette);
    // Nothing is open yet: the actions wait.
    EXPECT_EQ(host().play_palette_actions(), 0u);
    EXPECT_EQ(host().user().pending_dialog_actions(), 5u);
    open_palette();
    std::string error;
    // The returned number is how many actions were played. All five run in one call: grade "is"
    // "B" selects b alone, then the palette closes and the queue is empty.
    EXPECT_EQ(host().play_palette_actions(&error), 5u) << error;
    EXPECT_EQ(host_selection(), std::vector<GS::Guid>{b->guid()});
    EXPECT_FALSE(view());
    EXPECT_EQ(host().user().pending_dialog_actions(), 0u);
}

TEST_F(Find_select, AHostRunReportsThePaletteTheCommandLeftOpen) {
    const auto a = member(0);
    host::Runner runner(host());
    // The runner finds the command by its menu text, and its report is about that one command: the
    // palette is listed by the run that opened it and not by the next.
    const host::CommandReport opened = runner.command("Find and Select Members...");
    EXPECT_FALSE(opened.failed());
    EXPECT_FALSE(opened.did_nothing());
    EXPECT_EQ(opened.palettes_opened, std::vector<std::string>{palette});
    EXPECT_TRUE(opened.changes.empty()) << "opening the palette changes no element";
    // Brought forward again, it is no newly opened palette.
    const host::CommandReport again = runner.command("Find and Select Members...");
    EXPECT_TRUE(again.palettes_opened.empty());
}
