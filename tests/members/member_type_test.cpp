// Member and panel types: which new type an existing one takes (presets exactly, sheets
// within 0.0001 and at least as large), the first fitting type of a list, and the rows
// the types write into the frame's type tables.
#include <gtest/gtest.h>

#include "tests/members/member_model_fixture.h"

namespace member_model_test {
namespace {

// Builds member and panel types directly and asks an existing type whether a new one matches it,
// in table-driven tests that need no host. The later tests run inside command steps of a started
// host, because they need a frame object or a placed fill. There a panel read from the plan
// searches a type list, and types then write their values into one row of the frame's arrays.
// Those arrays are sized before a type is stored, since a row past the end is dropped, not added.
struct preset_case {
    const char* what;
    const char* macro;
    const char* preset;
    const char* guid;
    bool matches;
};

TEST(Member_type, MemberTypesMatchByMacroPresetAndGuidExactly) {
    // The existing type stays fixed for the whole table, and each row expected to fail differs
    // from it in exactly one of the three strings.
    const member_type_object existing("Tarnwick Timber 90x45", "Stud", "{G1}");
    const std::vector<preset_case> cases = {
        {"the same three", "Tarnwick Timber 90x45", "Stud", "{G1}", true},
        {"preset case", "Tarnwick Timber 90x45", "stud", "{G1}", false},
        {"another macro", "Tarnwick Timber 70x45", "Stud", "{G1}", false},
        {"another guid", "Tarnwick Timber 90x45", "Stud", "{G2}", false},
    };
    for (const preset_case& c : cases) {
        member_type_object other(c.macro, c.preset, c.guid);
        // Neither value is set on the existing type, so the row that expects a match would fail if
        // width or description entered the comparison.
        other.set_width(0.2);  // sizes play no part
        other.set_description("other");
        EXPECT_EQ(existing.matches(other), c.matches) << c.what;
    }
}

TEST(Member_type, MemberAndPanelTypesNeverMatchEachOther) {
    // Empty strings and zero integers leave nothing but the kind of type to tell the two apart.
    // Both directions are asked because each class answers matches() for itself.
    const member_type_object member("", "", "");
    const member_type_panel panel(0, 0, 0, 0, 0);
    EXPECT_FALSE(member.matches(panel));
    EXPECT_FALSE(panel.matches(member));
    EXPECT_TRUE(member.keyed_by_name());
    EXPECT_FALSE(panel.keyed_by_name());
}

struct sheet_case {
    const char* what;
    // Length and width are judged separately: a sheet length of 0.0002 rejects a 3.0 panel even
    // though the sheet width of 0.0 sets no limit.
    double sheet_length, sheet_width;  // the existing type's
    double length, width;              // the new panel's
    bool matches;
};

TEST(Member_type, APanelFitsASheetAtLeastAsLargeOrOfNoSize) {
    // The same 0.0001 serves two purposes. As a tolerance it lets 2.40005 pass on a 2.4 sheet
    // (0.00005 over) and stops 2.4002 (0.0002 over). As a threshold it decides whether a sheet has
    // a size at all, so a sheet of 0.0001 takes a 3.0 panel.
    const std::vector<sheet_case> cases = {
        {"1200 x 2400 on a 1200 x 2700 sheet", 2.7, 1.2, 2.4, 1.2, true},
        {"1200 x 2800 on a 1200 x 2700 sheet", 2.7, 1.2, 2.8, 1.2, false},
        {"wider than the sheet", 2.7, 1.2, 2.4, 1.3, false},
        {"sheet length 0 takes any length", 0.0, 1.2, 9.0, 1.2, true},
        {"no sheet size at all", 0.0, 0.0, 9.0, 9.0, true},
        {"within 0.0001", 2.4, 1.2, 2.40005, 1.20005, true},
        {"0.0002 over", 2.4, 1.2, 2.4002, 1.2, false},
        {"a sheet of 0.0001 does not constrain", 0.0001, 0.0001, 3.0, 3.0, true},
        {"a sheet of 0.0002 does", 0.0002, 0.0, 3.0, 3.0, false},
    };
    for (const sheet_case& c : cases) {
        // Both sides carry the same five integers, so the sizes alone decide the result.
        member_type_panel existing(2, 5, 1, 3, 4);
        existing.set_length(c.sheet_length);
        existing.set_width(c.sheet_width);
        member_type_panel panel(2, 5, 1, 3, 4);
        panel.set_length(c.length);
        panel.set_width(c.width);
        EXPECT_EQ(existing.matches(panel), c.matches) << c.what;
    }
}

TEST(Member_type, PanelTypesMatchOnlyWithAllFiveIntegers) {
    const member_type_panel existing(2, 5, 1, 3, 4);
    // Each entry changes one integer, in order from the first to the fifth, so a comparison that
    // skipped one of them would fail on its entry.
    const std::vector<member_type_panel> others = {
        {1, 5, 1, 3, 4}, {2, 6, 1, 3, 4}, {2, 5, 2, 3, 4}, {2, 5, 1, 4, 4}, {2, 5, 1, 3, 5}};
    for (const member_type_panel& other : others) EXPECT_FALSE(existing.matches(other));
    // The equal set shows that the refusals above come from the changed integer and not from the
    // sizes, which are left unset on both sides.
    EXPECT_TRUE(existing.matches(member_type_panel(2, 5, 1, 3, 4)));
}

class Member_type_rows : public Member_host {};

TEST_F(Member_type_rows, APanelTakesTheFirstTypeOfTheListThatFits) {
    in_step([&] {
        std::unique_ptr<Archi_object> frame = frame_with_skins({u"Studs", u"Sheets"});
        std::unique_ptr<Archi_hatch> fill = placed_fill(rectangle(0, 0, 2.4, 1.2), sheets_layer);
        std::unique_ptr<framing_member> panel = panel_from_plan(fill->guid(), *frame);
        // A cast to a reference throws when the element did not become a panel, and the step
        // reports that as a failure. The panel's own integers then go into every listed type,
        // which leaves the length to decide.
        const auto& p = dynamic_cast<const framing_member_panel&>(*panel);
        member_type_list types;
        auto type = [&](double length) {
            auto t = std::make_unique<member_type_panel>(p.skin(), p.fill_pattern(), p.pen(), p.fill_pen(),
                                                         p.background_pen());
            t->set_length(length);
            return t;
        };
        types.push_back(type(2.0));  // too short
        types.push_back(type(2.7));
        types.push_back(type(0.0));
        // The result counts from one: 2.0 is shorter than the panel's 2.4, 2.7 fits, so types[1]
        // is returned as 2. The length of 0.0 would fit too, but the search has already ended.
        EXPECT_EQ(panel->make_member_type(types), 2);
        EXPECT_TRUE(types[1]->used());
        EXPECT_FALSE(types[2]->used()) << "a later type that fits is left alone";
        EXPECT_EQ(types.size(), 3u);
    });
}

TEST_F(Member_type_rows, TypesWriteTheirRowsAndLeaveTheOtherColumns) {
    in_step([&] {
        std::unique_ptr<Archi_object> frame = frame_with_skins({u"Studs"});
        // Two member rows and one panel row: the stud goes to row 1, so row 0 can show that a
        // write stays within its own row.
        for (const char* name : fp::member_type_arrays) frame->set_dimensions(name, 2, 1);
        for (const char* name : fp::panel_type_arrays) frame->set_dimensions(name, 1, 1);
        // This value is set before the panel type is stored, so that the last check can tell
        // whether the store overwrote it.
        frame->set_string(fp::panel_macro, u"Tarnwick Sheet 1200x2400");

        member_type_object stud("Tarnwick Timber 90x45", "Stud", "{G1}");
        stud.set_description("Stud 90x45");
        stud.set_treatment("H1.2");
        stud.set_grade("SG8");
        stud.set_width(0.09);
        stud.set_thickness(0.045);
        stud.set_material(7);
        stud.set_section_fill(12);
        stud.set_composite(true);
        stud.store_in_frame(*frame, 1);
        stud.store_in_frame(*frame, 2);  // beyond the table: dropped

        EXPECT_EQ(frame->get_string(fp::member_macro, 1), u"Tarnwick Timber 90x45");
        EXPECT_EQ(frame->get_string(fp::member_preset, 1), u"Stud");
        EXPECT_EQ(frame->get_string(fp::member_guid, 1), u"{G1}");
        EXPECT_EQ(frame->get_string(fp::member_description, 1), u"Stud 90x45");
        EXPECT_EQ(frame->get_string(fp::member_treatment, 1), u"H1.2");
        EXPECT_EQ(frame->get_string(fp::member_grade, 1), u"SG8");
        EXPECT_DOUBLE_EQ(frame->get_length(fp::member_width, 1), 0.09);
        EXPECT_DOUBLE_EQ(frame->get_length(fp::member_thick, 1), 0.045);
        EXPECT_EQ(frame->get_integer(fp::member_material, 1), 7);
        EXPECT_EQ(frame->get_integer(fp::member_section_fill, 1), 12);
        EXPECT_TRUE(frame->get_boolean(fp::member_composite, 1));
        EXPECT_EQ(frame->get_string(fp::member_preset, 0), u"") << "row 0 untouched";
        EXPECT_EQ(frame->first_dimension(fp::member_macro), 2);

        member_type_panel sheet(2, 5, 1, 3, 4);
        sheet.set_length(2.4);
        sheet.set_width(1.2);
        // Here the flag is set by hand to reach the used column; in the search test,
        // make_member_type sets it on the type it picks.
        sheet.mark_used();
        sheet.store_in_frame(*frame, 0);
        EXPECT_EQ(frame->get_integer(fp::panel_type_skin_index, 0), 2);
        EXPECT_EQ(frame->get_integer(fp::panel_fill, 0), 5);
        EXPECT_EQ(frame->get_integer(fp::panel_pen, 0), 1);
        EXPECT_EQ(frame->get_integer(fp::panel_fill_pen, 0), 3);
        EXPECT_EQ(frame->get_integer(fp::panel_bkgd_pen, 0), 4);
        EXPECT_DOUBLE_EQ(frame->get_length(fp::panel_sheet_length, 0), 2.4);
        EXPECT_DOUBLE_EQ(frame->get_length(fp::panel_sheet_width, 0), 1.2);
        EXPECT_TRUE(frame->get_boolean(fp::panel_type_used, 0));
        EXPECT_EQ(frame->get_string(fp::panel_macro, 0), u"Tarnwick Sheet 1200x2400") << "not a column of the type";
    });
}

}  // namespace
}  // namespace member_model_test
