// The value dialog of "Find and Select Members...": its words by kind, the values it lists,
// the choice that enables OK, and the value it puts into the palette's row.
#include "tests/dialogs/find_select_fixture.h"

#include "framing/dialogs/select_value_dlg.h"

using namespace find_select_test;

namespace {

const std::string value_dialog = "select_value";  // its resource name: the title follows the kind

// Turns the list's UTF-16 rows into UTF-8, so expected values can be written as plain strings.
std::vector<std::string> rows_of(const DG::ItemView& item) {
    std::vector<std::string> out;
    for (const std::u16string& r : item.rows) out.push_back(GS::UTF16ToUTF8(r));
    return out;
}

}  // namespace

// The dialog is modal: run() returns only once it has closed, so a test queues its choices and the
// closing click beforehand, 1 for OK and 2 for Cancel. Item numbers start at 1 but the recorded
// items at 0, so item 4, the list, is read as items.at(3).
class Value_dialog : public Find_select {
protected:
    // Runs the dialog of the kind with the queued actions; whether it closed with OK, and
    // the value it gives.
    std::pair<bool, std::string> run(std::int32_t kind) {
        return as_command([&] {
            select_value_dlg dialog(kind);
            const bool ok = dialog.run();
            // The value is read while the dialog object still exists; it is gone when the command
            // body returns.
            return std::pair<bool, std::string>{ok, dialog.value()};
        });
    }
    // Readable after the dialog has closed. It is the latest dialog shown, so it must be asked for
    // again after another run.
    const DG::DialogView& last_shown() { return DG::ShownDialogs().back(); }
    void choose_row(const std::string& row) { host().user().select_row(value_dialog, 4, row); }
    // Chooses by position, counted from 1, which lets a test pick the row of the empty value.
    void choose_row(std::int32_t row) { host().user().select_row(value_dialog, 4, row); }
};

struct kind_words {
    std::int32_t kind;
    const char* title;
    const char* caption;
    const char* singular;
};

TEST_F(Value_dialog, EachKindWordsTheDialogWithItsOwnNames) {
    const kind_words cases[] = {
        {select_value_dlg::type_kind, "Select Type", "Available Types:", "Type"},
        {select_value_dlg::use_kind, "Select Use", "Available Uses:", "Use"},
        {select_value_dlg::description_kind, "Select Description", "Available Descriptions:", "Description"},
        {select_value_dlg::treatment_kind, "Select Treatment", "Available Treatments:", "Treatment"},
        {select_value_dlg::grade_kind, "Select Grade", "Available Grades:", "Grade"},
    };
    for (const kind_words& c : cases) {
        // Cancel is queued afresh for each kind, because every run uses up the actions queued for
        // it.
        host().user().click_item(value_dialog, 2);
        EXPECT_FALSE(run(c.kind).first);
        const DG::DialogView& v = last_shown();
        EXPECT_EQ(GS::UTF16ToUTF8(v.title), c.title);
        EXPECT_EQ(GS::UTF16ToUTF8(v.items.at(2).text), c.caption);
        EXPECT_EQ(GS::UTF16ToUTF8(v.items.at(5).text), std::string("Select a ") + c.singular +
                                                           " by clicking on it, then confirm your selection by pressing OK.");
        EXPECT_FALSE(v.items.at(0).enabled) << "OK before any choice";
    }
}

TEST_F(Value_dialog, TheListHoldsEachValueOnceInCharacterCodeOrder) {
    // The returned objects are dropped at once, yet the members stay in the drawing, which is
    // where the dialog collects its values.
    for (const char* grade : {"B", "a", "A", "B", "", "a"}) member(0, {.grade = grade});
    // An object of another part with the same parameter is no member: its value is not listed.
    place(member_list_test::lookalike_part, 1, member_list_test::plain_layer, [](Archi_frame::Archi_object& o) {
        o.set_string(part_names::member::member_grade, Archi_frame::to_unicode("Z"));
    });
    host().user().click_item(value_dialog, 2);
    run(select_value_dlg::grade_kind);
    // Six members give four rows: the second "B" and "a" are merged, the empty grade is kept and
    // comes first, and capitals precede small letters, so "a" follows "B".
    EXPECT_EQ(rows_of(last_shown().items.at(3)), (std::vector<std::string>{"", "A", "B", "a"}));
}

TEST_F(Value_dialog, EachKindListsItsOwnParameter) {
    member(0, {.preset = "Stud 90x45", .purpose = "Stud", .description = "King", .treatment = "H1.2", .grade = "MSG8"});
    member(1, {.preset = "Nog 70x45", .purpose = "Nog", .description = "Mid", .treatment = "H3.2", .grade = "MSG10"});
    // The members are placed in the opposite order to some of these lists, so the sorting shows.
    // "MSG10" precedes "MSG8" because the text is compared character by character, and '1' comes
    // before '8'.
    const std::pair<std::int32_t, std::vector<std::string>> cases[] = {
        {select_value_dlg::type_kind, {"Nog 70x45", "Stud 90x45"}},
        {select_value_dlg::use_kind, {"Nog", "Stud"}},
        {select_value_dlg::description_kind, {"King", "Mid"}},
        {select_value_dlg::treatment_kind, {"H1.2", "H3.2"}},
        {select_value_dlg::grade_kind, {"MSG10", "MSG8"}},
    };
    for (const auto& [kind, values] : cases) {
        host().user().click_item(value_dialog, 2);
        run(kind);
        EXPECT_EQ(rows_of(last_shown().items.at(3)), values) << "kind " << kind;
    }
}

TEST_F(Value_dialog, OKIsUsableOnlyWhileAValueThatIsNotEmptyIsChosen) {
    member(0, {.grade = ""});
    member(1, {.grade = "A"});
    struct sequence {
        std::vector<std::int32_t> rows;  // rows chosen in turn: 1 is the empty value, 2 "A"
        bool ok_enabled;
        const char* value;
    };
    // The last choice decides: {2, 1} ends on the empty value and disables OK again, while {1, 2}
    // ends on "A" and enables it.
    for (const sequence& s : {sequence{{1}, false, ""}, sequence{{2}, true, "A"}, sequence{{2, 1}, false, ""},
                              sequence{{1, 2}, true, "A"}}) {
        // One action is queued per choice, with Cancel after them, so the dialog is recorded in
        // the state the last choice left.
        for (std::int32_t row : s.rows) choose_row(row);
        host().user().click_item(value_dialog, 2);
        const auto [ok, value] = run(select_value_dlg::grade_kind);
        EXPECT_FALSE(ok);
        EXPECT_EQ(last_shown().items.at(0).enabled, s.ok_enabled) << s.rows.size() << " choices";
        // The chosen value is given even though the dialog was cancelled, so value() alone does
        // not tell whether the user confirmed; the result of run() does.
        EXPECT_EQ(value, s.value);
    }
}

TEST_F(Value_dialog, AnEmptyDrawingGivesAnEmptyListWithOKDisabled) {
    host().user().click_item(value_dialog, 2);
    run(select_value_dlg::type_kind);
    // No members means no rows at all, unlike a member with an empty grade, which gives one empty
    // row.
    EXPECT_TRUE(last_shown().items.at(3).rows.empty());
    EXPECT_FALSE(last_shown().items.at(0).enabled);
}

TEST_F(Value_dialog, OKGivesTheChosenValue) {
    member(0, {.grade = "A"});
    member(1, {.grade = "B"});
    // The choice has to be queued before the click on OK, which is disabled until a value is
    // chosen.
    choose_row("B");
    host().user().click_item(value_dialog, 1);
    EXPECT_EQ(run(select_value_dlg::grade_kind), (std::pair<bool, std::string>{true, "B"}));
}

TEST_F(Value_dialog, ThePalettesButtonPutsTheChosenValueIntoItsRowAndCancelLeavesIt) {
    member(0, {.preset = "Stud 90x45", .grade = "A"});
    member(1, {.preset = "Nog 90x45", .grade = "B"});
    open_palette();
    // Both rows are switched on first, since their texts and buttons are disabled otherwise.
    check(item::grade_row);
    check(item::type_row);
    type(item::type_row + 2, "typed");
    // Queued before the palette's button is clicked: that click runs the value dialog to its end,
    // so nothing can be added while it is open.
    choose_row("B");
    host().user().click_item(value_dialog, 1);
    click(item::grade_row + 3);
    EXPECT_EQ(text_of(item::grade_row + 2), "B");
    EXPECT_EQ(GS::UTF16ToUTF8(last_shown().title), "Select Grade");
    // Another row's text is its own.
    EXPECT_EQ(text_of(item::type_row + 2), "typed");
    // "A" is chosen and then cancelled, so a palette that took the value without asking for OK
    // would show "A" here instead of "B".
    choose_row("A");
    host().user().click_item(value_dialog, 2);
    click(item::grade_row + 3);
    EXPECT_EQ(text_of(item::grade_row + 2), "B");
    // The type row's button lists the types.
    choose_row("Nog 90x45");
    host().user().click_item(value_dialog, 1);
    click(item::type_row + 3);
    EXPECT_EQ(text_of(item::type_row + 2), "Nog 90x45");
    // An empty queue proves that all three value dialogs really ran and took their actions.
    EXPECT_EQ(host().user().pending_dialog_actions(), 0u);
    EXPECT_TRUE(view());
}

// A project whose member part lacks the grade parameter: its value list cannot be read.
class Value_dialog_of_a_part_without_grades : public Value_dialog {
protected:
    // Replaces the fixture's project with one whose member part has just a preset and a length.
    // The part keeps its name, so its objects still count as members, and reading their grade is
    // what fails.
    std::string project_json() const override {
        return R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "library": [{"name": "Tarnwick Framing Member",
               "unique_id": "{6A4E1F0C-0201-4C1D-9E10-00000000A201}-{00000000-0000-0000-0000-000000000001}",
               "parameters": [{"name": "memberPreset", "type": "string", "default": "Stud"},
                              {"name": "memberLength", "type": "length", "default": 2.4}]}],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"},
                {"type": 3, "index": 1, "number": 2, "name": "GE1"}],
  "database": {"type": 3, "index": 1}, "window": {"type": 3, "index": 1}
})";
    }
};

TEST_F(Value_dialog_of_a_part_without_grades, TheFaultIsShownAndThePaletteKeepsWorking) {
    // Placed directly rather than through member(), which would set the grade and other parameters
    // this part does not have.
    const auto a = place(part_names::member::part, 0);
    open_palette();
    check(item::grade_row);
    // Nothing is queued for the value dialog, so it is the failed reading that ends it and not a
    // click.
    click(item::grade_row + 3);
    // The value dialog closed, the internal-error dialog told the user, and nothing left the add-on.
    bool error_shown = false;
    // The error dialog is recognised as a modal one with resource number 0. All shown dialogs are
    // searched, so its place among them does not matter.
    for (const DG::DialogView& d : DG::ShownDialogs())
        error_shown = error_shown || (d.resId == 0 && d.kind == DG::DialogView::Kind::Modal);
    EXPECT_TRUE(error_shown);
    EXPECT_FALSE(host().escaped_exception());
    // The row's text stays as it was: a failed dialog, like a cancelled one, puts nothing into the
    // palette.
    EXPECT_EQ(text_of(item::grade_row + 2), "");
    // The palette is still open: it follows the selection, and closes.
    select({a.get()});
    EXPECT_EQ(counts().first, "1");
    close_palette();
    EXPECT_FALSE(view());
}
