// The pages of "Wall Framing Settings": the story list and its in-place prefix editor, the
// referencing order, the elevation scale with its named scales and its fallback, the
// arrowhead menus, the pen numbers and controls that follow each other, settings that pass
// through hidden items, fonts, and the host's preferences call the dialog asks.
#include "tests/dialogs/settings_fixture.h"

#include <algorithm>
#include <cstring>

#include "api/core_records.h"
#include "api/host_codes.h"
#include "api/record.h"
#include "core/host_call.h"
#include "framing/dialogs/framing_dlg_elevations.h"
#include "framing/members/synchronise_elevation.h"

namespace settings_test {
namespace {

constexpr short prefix_edit = 11, story_rows = 12;

class Settings_pages : public Settings_dialog {
protected:
    // Plants a stored text before the dialog runs, also where a number belongs: the scale fallback
    // test uses it to put a word under "Elevation Scale".
    void store_text(const std::string& key, const std::string& value) {
        as_command([&] {
            auto s = settings();
            s->set_text(key, value, "", "", true, false, Archi_frame::Archi_property::String, false);
        });
    }
    // Indexed by row and then column, both from 0, while select() counts rows from 1:
    // cells(v)[1][2] is the prefix on row 2.
    static std::vector<std::vector<std::u16string>> cells(const DG::DialogView& v) {
        return item_of(page_of(v, frames_page), story_rows).cells;
    }
};

TEST_F(Settings_pages, the_story_list_edits_the_per_story_prefixes) {
    open_in("m");
    store_text("Story Reference Prefix\\0", "G");
    store_text("Story Reference Prefix\\7", "X");  // a story that is gone
    // The list runs from the highest story down, so row 2 is story 0 and row 1 is story 1.
    select(frames_page, story_rows, 2);             // story 0
    set_text(frames_page, prefix_edit, "GROUND");   // the editor takes 4 characters
    select(frames_page, story_rows, 1);             // story 1
    set_text(frames_page, prefix_edit, "F");
    set_text(frames_page, prefix_edit, "FF");
    click(ok);
    const auto views = run();
    // One view for each queued action, and the indices below rely on it: views[1] is the state
    // after the first selection, views[4] the state after "F" and before "FF".
    ASSERT_EQ(views.size(), 6u);
    // Highest story first: index, name, prefix.
    EXPECT_EQ(cells(views[0]), (std::vector<std::vector<std::u16string>>{
                                   {u"1", u"First Floor", u""}, {u"0", u"Ground Floor", u"G"}, {u"-1", u"Basement", u""}}));
    EXPECT_FALSE(item_of(page_of(views[0], frames_page), prefix_edit).visible) << "no row is selected";
    // Selecting a row puts its prefix into the editor, shown over its third column.
    const DG::ItemView& editor = item_of(page_of(views[1], frames_page), prefix_edit);
    EXPECT_TRUE(editor.visible);
    EXPECT_EQ(editor.text, u"G");
    const DG::ItemView& list = item_of(page_of(views[1], frames_page), story_rows);
    // The first row starts at the top of the list, so an editor on row 1 would sit at list.top and
    // one on row 2 lies a row height lower.
    EXPECT_EQ(editor.top, list.top + DG_LIST_ROW_HEIGHT) << "on the second row";
    EXPECT_EQ(editor.left, list.left + list.width - 46) << "in the third column";
    EXPECT_EQ(cells(views[2])[1][2], u"GROU") << "the row follows the editor";
    // Moving to a story without a prefix has to clear the editor, so that "GROU" from story 0 is
    // not left standing on the row of story 1.
    EXPECT_EQ(item_of(page_of(views[3], frames_page), prefix_edit).text, u"");
    EXPECT_EQ(cells(views[4])[0][2], u"F") << "at every keystroke";
    EXPECT_EQ(text("Story Reference Prefix\\1"), "FF");
    EXPECT_EQ(text("Story Reference Prefix\\0"), "GROU");
    // text() tells an empty prefix from no key at all: story -1 was not touched and still gets a
    // key, while story 7 loses its own.
    EXPECT_EQ(text("Story Reference Prefix\\-1"), "") << "a story without a prefix gets an empty one";
    EXPECT_EQ(text("Story Reference Prefix\\7"), std::nullopt) << "the prefix of a story that is gone is dropped";
}

struct order_case {
    const char* stored;
    short checked;           // 0: none
    bool nearest_shown;      // item 5 chosen at first
    const char* shown_after; // item 7 at the end
    const char* written;
};

class Settings_order : public Settings_pages, public ::testing::WithParamInterface<order_case> {};

TEST_P(Settings_order, the_interior_order_and_its_text) {
    const order_case c = GetParam();
    open_in("m");
    store_text("Reference From Truck", c.stored);
    // With 0 the dialog is confirmed as it opened, so the case tests what loading and saving do by
    // themselves.
    if (c.checked != 0) check(frames_page, c.checked, true);
    click(ok);
    const auto views = run();
    const DG::DialogView& page = page_of(views.front(), frames_page);
    EXPECT_EQ(item_of(page, 5).value, c.nearest_shown ? 1 : 0);
    EXPECT_EQ(item_of(page, 6).value, c.nearest_shown ? 0 : 1);
    const std::string shown_after = GS::UTF16ToUTF8(item_of(page_of(closed_view(), frames_page), 7).text);
    EXPECT_EQ(shown_after, c.shown_after);
    EXPECT_EQ(text("Reference From Truck"), c.written);
}

// The last case is the fallback: "Sometimes" leaves item 5 off and item 6 on, item 7 goes on
// showing the stored text, and OK writes "Farthest To Nearest". What is written thus follows the
// chosen button and not the text shown.
INSTANTIATE_TEST_SUITE_P(
    Orders, Settings_order,
    ::testing::Values(order_case{"Nearest To Farthest", 0, true, "Nearest To Farthest", "Nearest To Farthest"},
                      order_case{"Farthest To Nearest", 5, false, "Nearest To Farthest", "Nearest To Farthest"},
                      order_case{"Nearest To Farthest", 6, true, "Farthest To Nearest", "Farthest To Nearest"},
                      order_case{"Sometimes", 0, false, "Sometimes", "Farthest To Nearest"}));

// Typing a scale, in either unit system.
struct typed_scale {
    const char* length_unit;
    int typed;
    const char* shown_name;
};

class Settings_scale : public Settings_pages, public ::testing::WithParamInterface<typed_scale> {};

TEST_P(Settings_scale, the_named_scale_follows_the_typed_one) {
    const typed_scale c = GetParam();
    open_in(c.length_unit);
    click(elevations);
    set_value(elevations_page, 4, c.typed);
    click(ok);
    run();
    EXPECT_EQ(GS::UTF16ToUTF8(item_of(page_of(closed_view(), elevations_page), 2).text), c.shown_name);
    EXPECT_EQ(number("Elevation Scale"), c.typed);
}

// The same number can have a name in one table and none in the other: 48 is 1/4" = 1'-0" (12
// inches / 0.25) but Custom in metric units, and 50 is the reverse. 5000 and 1920 (160 x 12) test
// the last entry of each table.
INSTANTIATE_TEST_SUITE_P(Scales, Settings_scale,
                         ::testing::Values(typed_scale{"m", 25, "Custom"}, typed_scale{"m", 5000, "1:5000"},
                                           typed_scale{"m", 50, "1:50"}, typed_scale{"m", 48, "Custom"},
                                           typed_scale{"ft-in", 48, "1/4\" = 1'-0\""},
                                           typed_scale{"ft-in", 50, "Custom"},
                                           typed_scale{"ft-in", 1920, "1\" = 160'-0\""}));

TEST_F(Settings_pages, choosing_a_named_scale_sets_the_number_and_custom_keeps_it) {
    open_in("m");
    click(elevations);
    select(elevations_page, 2, "1:200");
    select(elevations_page, 2, "Custom");
    click(ok);
    const auto views = run();
    // views[2] follows the choice of 1:200 and views[3] the choice of Custom. views[0] comes
    // before the section is opened and already has to hold the stored scale.
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(item_of(page_of(views[0], elevations_page), 4).value, 50) << "the stored scale";
    EXPECT_EQ(item_of(page_of(views[0], elevations_page), 2).text, u"1:50");
    EXPECT_EQ(item_of(page_of(views[2], elevations_page), 4).value, 200);
    EXPECT_EQ(item_of(page_of(views[3], elevations_page), 4).value, 200);
    EXPECT_EQ(number("Elevation Scale"), 200);
}

TEST_F(Settings_pages, without_a_usable_scale_the_page_shows_the_scale_elevations_are_drawn_at) {
    open_in("m");
    store_text("Elevation Scale", "fifty");  // no integer: as if missing
    // Asked for after the unusable text is stored, so it returns the fallback. Comparing with this
    // function instead of a literal number ties the page to the scale that elevation_scale()
    // gives.
    const std::int32_t drawn_at = as_command([] { return synchronise_elevation::elevation_scale(); });
    click(cancel);
    run();
    EXPECT_EQ(item_of(page_of(closed_view(), elevations_page), 4).value, drawn_at);
}

TEST_F(Settings_pages, scale_lookups_take_the_later_position_and_never_custom) {
    // The page is given the address of this flag, so it is a named variable that lives as long as
    // the page.
    const bool metric = true;
    framing_dlg_elevations page(&metric);
    struct lookup {
        std::string name;
        std::int32_t value;
        std::uint32_t position;
    };
    // Position 0 is Custom, which also stands for no match: 1:3 is in no entry and gives 0. Custom
    // is looked up after 1:5000, so an index left at 12 instead of being reset would fail.
    for (const lookup& l : {lookup{"1:1", 1, 1}, lookup{"1:5000", 5000, 12}, lookup{"Custom", 0, 0}, lookup{"1:3", 3, 0}}) {
        page.scale_index_by_name(l.name);
        EXPECT_EQ(page.scale_index(), l.position) << l.name;
        page.scale_index_by_value(l.value);
        EXPECT_EQ(page.scale_index(), l.position) << l.value;
    }
    // Names and values belong together by position, so a scale added to one list has to be added
    // to the other at the same place.
    EXPECT_EQ(framing_dlg_elevations::metric_scales().values.size(), framing_dlg_elevations::metric_scales().names.size());
    EXPECT_EQ(framing_dlg_elevations::imperial_scales().values.size(), framing_dlg_elevations::imperial_scales().names.size());
}

TEST_F(Settings_pages, the_arrowhead_menus_show_the_styles_and_store_the_entry) {
    open_in("m");
    click(dimensions);
    // Entry 14 is the last one: the icons 32636 to 32649 make 14 entries, counted from 1.
    select(dimensions_page, 27, 14);
    click(ok);
    const auto views = run();
    const DG::DialogView& first = page_of(views[1], dimensions_page);
    EXPECT_EQ(item_of(first, 22).value, 4) << "the oblique tick";
    EXPECT_EQ(item_of(first, 27).value, 1) << "the open arrow";
    std::vector<short> icons;
    for (short id = 32636; id <= 32649; ++id) icons.push_back(id);
    EXPECT_EQ(item_of(first, 22).rowIcons, icons);
    EXPECT_EQ(item_of(first, 27).rowIcons, icons);
    EXPECT_EQ(number("Dimension Arrowhead Type 1"), 4);
    EXPECT_EQ(number("Dimension Arrowhead Type 2"), 14);
}

// A pen's number and its host control follow each other, whichever the user changes.
struct pen_case {
    // The partner is spelt out because it does not always follow the changed item: 8 goes with 9,
    // but 24 goes with 23.
    short page, changed, partner;
    int pen;
    const char* key;
};

class Settings_pens : public Settings_pages, public ::testing::WithParamInterface<pen_case> {};

TEST_P(Settings_pens, the_number_and_the_control_follow_each_other) {
    const pen_case c = GetParam();
    open_in("m");
    // Both sections are opened in every case, whichever page it uses, so the number of views stays
    // at four and views[3] is the state after the change and before OK.
    click(elevations);
    click(dimensions);
    set_value(c.page, c.changed, c.pen);
    click(ok);
    const auto views = run();
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(item_of(page_of(views[3], c.page), c.partner).value, c.pen);
    EXPECT_EQ(number(c.key), c.pen);
}

INSTANTIATE_TEST_SUITE_P(Pens, Settings_pens,
                         ::testing::Values(pen_case{schedule_page, 8, 9, 7, "Schedule Header Pen"},
                                           pen_case{schedule_page, 24, 23, 30, "Schedule Frame Pen"},
                                           pen_case{elevations_page, 11, 12, 5, "Elevation Label Font Pen"},
                                           pen_case{dimensions_page, 20, 19, 12, "Dimension Reference Line Pen"},
                                           pen_case{dimensions_page, 16, 17, 200, "Dimension Arrowhead Pen"}));

TEST_F(Settings_pages, hidden_bold_and_italics_pass_through_unchanged) {
    open_in("m");
    // Stored as 1 first, so that a page writing 0 for an item the user cannot see would be
    // noticed.
    store_number("Dimension Font Bold", 1);
    store_number("Dimension Font Italics", 1);
    click(dimensions);
    click(ok);
    const auto views = run();
    // Looked at in views[1], after the click on the section, so that a section still closed is not
    // the reason the items are hidden.
    EXPECT_FALSE(item_of(page_of(views[1], dimensions_page), 9).visible);
    EXPECT_FALSE(item_of(page_of(views[1], dimensions_page), 10).visible);
    EXPECT_EQ(number("Dimension Font Bold"), 1);
    EXPECT_EQ(number("Dimension Font Italics"), 1);
}

TEST_F(Settings_pages, fonts_are_listed_once_per_script_and_an_unknown_one_becomes_the_first) {
    open_in("m");
    store_text("Schedule Font Family", "Nowhere Sans");
    click(ok);
    run();
    const DG::DialogView view = closed_view();
    const DG::ItemView& fonts = item_of(page_of(view, schedule_page), 2);
    EXPECT_EQ(fonts.rows.size(), 3u);
    for (const std::u16string name : {u"Arial Western", u"Arial Central European", u"Brenlow Western"})
        EXPECT_EQ(std::count(fonts.rows.begin(), fonts.rows.end(), name), 1) << GS::UTF16ToUTF8(name);
    // Compared with the first row, whatever it is, so the test does not fix the order of the list.
    EXPECT_EQ(text("Schedule Font Family"), GS::UTF16ToUTF8(fonts.rows.front()));
    EXPECT_EQ(text("Elevation Label Font Family"), "Arial Western") << "a known font stays";
}

// The host's preferences: the working units of the project, and nothing of another kind.
TEST_F(Settings_pages, the_preferences_call_gives_the_working_units_and_refuses_other_kinds) {
    open_in("ft");
    as_command([] {
        std::uint8_t record[api::rec::preferences::Size];
        // The fill pattern makes a write visible; with zeroes, a record that the refused call had
        // cleared would look untouched.
        std::memset(record, 0xAB, sizeof record);
        std::int32_t kind = 1;
        EXPECT_NE(Archi_frame::host::environment(api::code::GPRF, record, &kind), api::err::NoError);
        EXPECT_EQ(record[0], 0xAB) << "a refused call leaves the record alone";
        kind = api::rec::preferences::WorkingUnits;
        EXPECT_EQ(Archi_frame::host::environment(api::code::GPRF, record, &kind), api::err::NoError);
        // Read at the LengthUnit offset of the raw record: "ft" in the project has to arrive as
        // DecimalFoot.
        EXPECT_EQ(api::get<std::uint32_t>(record, api::rec::preferences::LengthUnit), api::rec::length_unit::DecimalFoot);
    });
}

}  // namespace
}  // namespace settings_test
