// "Wall Framing Settings" under a dialog script: OK writes every key of the four pages and
// changes only the edited ones, Cancel and the close box write nothing, the values read
// back after the project is saved and opened again, the working units decide the size
// unit and the scale table, and the dialog's size.
#include "tests/dialogs/settings_fixture.h"

#include <cmath>

#include "framing/dialogs/settings_page.h"
#include "host/app/runner.h"

namespace settings_test {
namespace {

using Kind = DG::DialogAction::Kind;

// One edit a user makes, and what OK stores for it.
struct edit {
    short page, item;
    Kind kind;
    double value;           // SetValue / Check / Select (row)
    const char* key;
    // std::to_string prints six decimals, so a size typed as 4.5 is expected as "d:4.500000", and
    // a whole size needs its zeros too, as in "d:8.000000".
    const char* expected;   // as page_keys() gives it
};

// Every page gets edits, also the pages of the sections that start closed (opened first).
const std::vector<edit> edits = {
    {frames_page, 2, Kind::Check, 1, "Reference Circular", "n:1"},
    {frames_page, 6, Kind::Check, 1, "Reference From Truck", "t:Farthest To Nearest"},
    {frames_page, 9, Kind::SetValue, 3, "Frame Layer", "n:3"},
    {schedule_page, 2, Kind::Select, 3, "Schedule Font Family", "t:Brenlow Western"},
    {schedule_page, 5, Kind::SetValue, 4.5, "Schedule Header Size", "d:4.500000"},
    {schedule_page, 10, Kind::Check, 0, "Schedule Header Bold", "n:0"},
    {schedule_page, 17, Kind::SetValue, 7, "Schedule Text Pen", "n:7"},
    {schedule_page, 24, Kind::SetValue, 9, "Schedule Frame Pen", "n:9"},
    {schedule_page, 26, Kind::SetValue, 2, "Schedule Layer", "n:2"},
    {elevations_page, 4, Kind::SetValue, 100, "Elevation Scale", "n:100"},
    {elevations_page, 8, Kind::SetValue, 2.5, "Elevation Label Font Size", "d:2.500000"},
    {elevations_page, 14, Kind::Check, 1, "Elevation Label Font Italics", "n:1"},
    {dimensions_page, 13, Kind::SetValue, 8, "Dimension Spacing", "d:8.000000"},
    {dimensions_page, 22, Kind::Select, 7, "Dimension Arrowhead Type 1", "n:7"},
    {dimensions_page, 20, Kind::SetValue, 12, "Dimension Reference Line Pen", "n:12"},
};

// Holds the edit script apart from the tests, so that Settings_not_ok can queue the same edits and
// show that none of them is stored.
class Settings_ok_cancel : public Settings_dialog {
protected:
    // Only fills the queue; the dialog takes the actions during run(). The caller adds the closing
    // action last, because run() fails on actions still pending after the dialog has closed.
    void queue_edits() {
        click(elevations);
        click(dimensions);
        for (const edit& e : edits) {
            DG::DialogAction a = action(e.kind, e.item, e.page);
            a.value = e.value;
            // A Select by number goes by its row, not its value, so the number in the table is
            // copied there. Schedule Font Family has 3, the row of Brenlow Western.
            if (e.kind == Kind::Select) a.row = std::int32_t(e.value);
            act(a);
        }
    }
};

TEST_F(Settings_ok_cancel, ok_writes_the_edited_keys_and_keeps_the_others) {
    open_in("m");
    const auto before = page_keys();
    queue_edits();
    click(ok);
    run();
    EXPECT_EQ(closed_view().result, ok);
    // Starting from a copy makes the comparison strict: an unedited key that changes its value,
    // its kind or its presence fails as well as a wrong edit.
    auto expected = before;
    for (const edit& e : edits) expected[e.key] = e.expected;
    // The story rows are written, empty ones too.
    for (const char* story : {"-1", "0", "1"}) expected[std::string("Story Reference Prefix\\") + story] = "t:";
    EXPECT_EQ(page_keys(), expected);
}

// Closed with Cancel or with the window's close box.
class Settings_not_ok : public Settings_ok_cancel, public ::testing::WithParamInterface<short> {};

TEST_P(Settings_not_ok, writes_nothing) {
    const short closing = GetParam();
    open_in("m");
    const auto before = page_keys();
    // The saved project is compared too, which can also catch a write to a key that page_keys()
    // does not list.
    const std::string saved_before = saved();
    queue_edits();
    if (closing == DG_CLOSEBOX) act(action(Kind::Close, 0, 0));
    else click(cancel);
    run();
    // cancel is 2 as well, so both ways of closing have to report the same result.
    EXPECT_EQ(closed_view().result, closing == DG_CLOSEBOX ? 2 : cancel);
    EXPECT_EQ(page_keys(), before);
    EXPECT_EQ(saved(), saved_before);
}

INSTANTIATE_TEST_SUITE_P(Closing, Settings_not_ok, ::testing::Values(cancel, short(DG_CLOSEBOX)),
                         [](const auto& info) { return std::string(info.param == cancel ? "cancel" : "close_box"); });

// Feet and inches are used because sizes are then shown in points, so OK has to convert the
// millimetres there and back. In metric units the factor is 1 and the round trip would not be
// exercised.
TEST_F(Settings_ok_cancel, ok_without_changes_writes_the_values_shown) {
    open_in("ft-in");
    const auto before = page_keys();
    click(ok);
    run();
    const auto after = page_keys();
    for (const auto& [key, value] : before) {
        if (value.rfind("d:", 0) == 0) {
            // Sizes go through points and back: equal to well within a millionth of a millimetre.
            ASSERT_TRUE(decimal(key)) << key;
            // The old value comes from text with six decimals, the new one is read at full
            // precision. The tolerance therefore suits stored sizes that six decimals express
            // exactly: 3 becomes "3.000000" and compares well, while 2.1166666667 would become
            // "2.116667" and be off by about 3e-7.
            EXPECT_NEAR(*decimal(key), std::stod(value.substr(2)), 1e-9) << key;
        } else if (key.rfind("Story Reference Prefix", 0) == 0) {
            EXPECT_EQ(after.at(key), "t:") << key;
        } else {
            EXPECT_EQ(after.at(key), value) << key;
        }
    }
}

TEST_F(Settings_ok_cancel, values_read_back_after_save_and_reopen) {
    open_in("m");
    queue_edits();
    click(ok);
    run();
    const auto written = page_keys();
    const std::string file = saved();
    // The saved text is opened as a project in its own right, so what page_keys() reads next has
    // been through the file.
    open(file);
    EXPECT_EQ(page_keys(), written);
    // The next run shows what was stored.
    click(elevations);
    click(dimensions);
    // The second run is cancelled: it is there to look at the values, not to write them again.
    click(cancel);
    run();
    const DG::DialogView view = closed_view();
    EXPECT_EQ(item_of(page_of(view, frames_page), 2).value, 1);
    EXPECT_EQ(item_of(page_of(view, frames_page), 6).value, 1);
    EXPECT_EQ(item_of(page_of(view, frames_page), 9).value, 3);
    EXPECT_EQ(item_of(page_of(view, schedule_page), 2).text, u"Brenlow Western");
    EXPECT_DOUBLE_EQ(item_of(page_of(view, schedule_page), 5).value, 4.5);
    EXPECT_EQ(item_of(page_of(view, schedule_page), 8).value, 1) << "the header pen's number";
    EXPECT_EQ(item_of(page_of(view, schedule_page), 17).value, 7);
    EXPECT_EQ(item_of(page_of(view, schedule_page), 18).value, 7) << "the text pen's control follows its number";
    EXPECT_EQ(item_of(page_of(view, elevations_page), 4).value, 100);
    EXPECT_EQ(item_of(page_of(view, elevations_page), 2).text, u"1:100");
    EXPECT_EQ(item_of(page_of(view, dimensions_page), 22).value, 7);
    // The edit went into item 20; item 19 is its partner and has to be filled from the same stored
    // pen.
    EXPECT_EQ(item_of(page_of(view, dimensions_page), 19).value, 12);
}

// The working units: metric units show millimetres and the metric scales, the others points
// and the imperial scales.
struct units_case {
    const char* length_unit;
    bool metric;
};

class Settings_units : public Settings_dialog, public ::testing::WithParamInterface<units_case> {};

TEST_P(Settings_units, decide_the_size_unit_and_the_scale_table) {
    const units_case c = GetParam();
    open_in(c.length_unit);
    click(elevations);
    click(dimensions);
    click(cancel);
    run();
    const DG::DialogView view = closed_view();
    // Millimetres in one displayed unit, so dividing a stored size by it gives the number on the
    // page.
    const double factor = c.metric ? 1.0 : mm_per_point;
    const std::u16string label = c.metric ? u"mm" : u"Pt";
    struct shown {
        short page, item, label;
        const char* key;
    };
    for (const shown& s : {shown{schedule_page, 5, 6, "Schedule Header Size"}, shown{schedule_page, 14, 15, "Schedule Text Size"},
                           shown{elevations_page, 8, 9, "Elevation Label Font Size"},
                           shown{dimensions_page, 4, 5, "Dimension Font Size"}, shown{dimensions_page, 13, 14, "Dimension Spacing"},
                           shown{dimensions_page, 24, 25, "Dimension Arrowhead Size 1"},
                           shown{dimensions_page, 29, 30, "Dimension Arrowhead Size 2"}}) {
        EXPECT_NEAR(item_of(page_of(view, s.page), s.item).value, *decimal(s.key) / factor, 1e-9) << s.key;
        EXPECT_EQ(item_of(page_of(view, s.page), s.label).text, label) << s.key;
    }
    // The reference points into view, a local copy that lives to the end of the test; taken
    // straight from closed_view() it would dangle.
    const std::vector<std::u16string>& scales = item_of(page_of(view, elevations_page), 2).rows;
    // Custom takes the first row in both tables, which leaves 12 metric and 24 imperial scales.
    // The assertion ends the test before front() and back() could meet an empty list.
    ASSERT_EQ(scales.size(), c.metric ? 13u : 25u);
    EXPECT_EQ(scales.front(), u"Custom");
    EXPECT_EQ(scales.back(), c.metric ? u"1:5000" : u"1\" = 160'-0\"");
}

INSTANTIATE_TEST_SUITE_P(Units, Settings_units,
                         ::testing::Values(units_case{"m", true}, units_case{"cm", true}, units_case{"mm", true},
                                           units_case{"ft-in", false}, units_case{"ft", false},
                                           units_case{"decimal-in", false}),
                         [](const auto& info) {
                             std::string n = info.param.length_unit;
                             // GoogleTest does not accept a hyphen in a parameter name, so "ft-in"
                             // becomes "ft_in".
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

TEST_F(Settings_dialog, a_header_size_of_3_mm_shows_as_about_8_504_points) {
    open_in("ft-in");
    click(cancel);
    run();
    // A point is 25.4 / 72 = 0.35278 mm, so 3 mm come to 8.5039 points, within the tolerance
    // around 8.504.
    EXPECT_NEAR(item_of(page_of(closed_view(), schedule_page), 5).value, 8.504, 0.0005);
}

TEST_F(Settings_dialog, is_476_wide_with_even_margins) {
    open_in("m");
    click(cancel);
    const std::vector<DG::DialogView> views = run();
    ASSERT_FALSE(views.empty());
    const DG::DialogView& first = views.front();
    EXPECT_EQ(first.width, 476);
    for (short separator : {4, 8, 12, 16}) {
        const DG::ItemView& s = item_of(first, separator);
        EXPECT_EQ(s.left, first.width - (s.left + s.width)) << "separator " << separator;
    }
}

// The example answers file sets the frame layer (Referencing) and the elevation scale
// (Elevations, opened first), and nothing else.
TEST_F(Settings_dialog, the_example_answers_set_the_frame_layer_and_the_elevation_scale) {
    open_in("m");
    auto expected = page_keys();
    // The answers come from a file in place of act(), and run() still checks that none is left
    // over. The path is built from STAVEWORK_SOURCE_DIR, not from the working directory.
    host::give_answers(host().user(), host::load_answers(std::string(STAVEWORK_SOURCE_DIR) + "/examples/settings-answers.json"));
    run();
    expected["Frame Layer"] = "n:3";
    expected["Elevation Scale"] = "n:20";
    for (const char* story : {"-1", "0", "1"}) expected[std::string("Story Reference Prefix\\") + story] = "t:";
    EXPECT_EQ(page_keys(), expected);
}

}  // namespace
}  // namespace settings_test
