// The cutting list "Label and Schedule" writes in a frame's elevation: the part name the
// frame gives (its alias, names of other parts, an empty name, a name that would pick the
// frame itself), an existing list found in any letter case and rewritten in place, a list on a
// hidden layer, and the text style taken from the schedule settings.
#include "attributes/attribute.h"
#include "attributes/layers.h"
#include "attributes/project_settings.h"
#include "attributes/spec_cache.h"
#include "attributes/specification.h"
#include "tests/schedules/label_fixture.h"

namespace label_test {
namespace {

using namespace test_support::sample_house;
namespace pf = part_names::frame;

// Rounds to whole millimetres, so 1.5 gives 1500 even if the stored value is off by a tiny
// fraction.
long mm(double metres) { return std::lround(metres * 1000.0); }

// Adds ways to change and read the frame copy in a wall's elevation between framing the house and
// labelling it. Each of them returns to the plan when done.
class Label_cutting_list : public Label_house {
protected:
    // A change made in the wall's elevation, in one undo step.
    void in_elevation(const char* wall, const std::function<void(Archi_plan&)>& change) {
        // The elevation has to be shown before the change runs, because the change works on the
        // project's current plan. A failed ASSERT inside `change` leaves only that function, so
        // the plan is shown again, but the calling test also carries on.
        show_elevation(wall);
        host().run_command([&] { change(application().project().plan()); }, "Edit elevation");
        show_plan();
    }
    // The frame copy of the wall's elevation names this cutting-list part.
    void name_cutting_list(const char* wall, const std::string& name) {
        in_elevation(wall, [&](Archi_plan&) {
            std::unique_ptr<Archi_object> copy = cutting_list_locator_frame();
            ASSERT_TRUE(copy);
            copy->set_string(pf::cutting_list, to_unicode(name));
            // The new name is set on a copy, and `store` is what puts it into the elevation for
            // the next labelling to read.
            ASSERT_TRUE(copy->store());
        });
    }
    // Gives the first wall frame among the objects of the plan now shown, or null when there is
    // none. Call it from within `in_elevation`, or it looks through whichever plan is current.
    static std::unique_ptr<Archi_object> cutting_list_locator_frame() {
        Archi_plan& plan = application().project().plan();
        if (!plan.set_filter(0, element_type::object, nullptr, 0)) return nullptr;
        // A successful `set_filter` already stands on the first object, hence the test at the end
        // of the loop: calling `next` first would skip that object.
        do {
            std::unique_ptr<Archi_element> e(plan.current_element());
            const Archi_object* o = Archi_object::as_object(e.get());
            // `e` frees the element at the end of each round, so the caller is given a copy of its
            // own.
            if (o && wall_frame_record::is_frame(*o)) return o->copy();
        } while (plan.next());
        return nullptr;
    }
    std::int32_t frame_copy_panels(const char* wall) {
        // Stays -1 when no frame copy is found, a value that cannot pass for a real number of
        // panels.
        std::int32_t panels = -1;
        in_elevation(wall, [&](Archi_plan&) {
            std::unique_ptr<Archi_object> copy = cutting_list_locator_frame();
            ASSERT_TRUE(copy);
            copy->load_memo();
            panels = integer(*copy, pf::n_panels);
        });
        return panels;
    }
};

TEST_F(Label_cutting_list, TheFrameNamesThePartOfItsCuttingList) {
    struct row {
        const char* name;
        bool listed;
    };
    // The first two rows differ only in letter case and the third is the part's full name. The
    // fourth shows that a longer name starting with the alias is not enough.
    for (const row& r : {row{"FRAME CUTTING LIST", true}, row{"frame cutting list", true},
                         row{"Tarnwick Wall Frame Cutting List", true}, row{"frame cutting list 2", false},
                         row{"", false}}) {
        SCOPED_TRACE(r.name);
        // The last two rows expect no list after three that expect one, so each row must start
        // from a newly made elevation.
        frame_reference_and_elevate();
        // The name must be in the frame copy before `label` runs, as that is when the list's part
        // is chosen.
        name_cutting_list(south_west, r.name);
        label(south_west);
        elevation e = elevation_of(south_west);
        EXPECT_EQ(e.cutting_lists.size(), r.listed ? 1u : 0u);
        // The labels do not depend on the list.
        EXPECT_EQ(e.labels.size(), e.members.size() + e.fills.size());
    }
}

TEST_F(Label_cutting_list, ANameThatPicksTheFrameWritesNothingIntoIt) {
    frame_reference_and_elevate();
    const std::int32_t panels = frame_copy_panels(south_west);
    // The count has to be above zero: this also rules out the -1 of a missing frame, which would
    // otherwise equal itself in the comparison below.
    ASSERT_GT(panels, 0);
    // The second name is the frame's own part name in capitals, since parts are matched in any
    // letter case.
    for (const char* name : {pf::part, "TARNWICK WALL FRAME"}) {
        SCOPED_TRACE(name);
        name_cutting_list(south_west, name);
        label(south_west);
        elevation e = elevation_of(south_west);
        EXPECT_TRUE(e.cutting_lists.empty());
        EXPECT_EQ(frame_copy_panels(south_west), panels);
        // Labels show that the command did its other work, and that the list is not missing merely
        // because nothing ran.
        EXPECT_FALSE(e.labels.empty());
    }
}

TEST_F(Label_cutting_list, AnExistingListIsRewrittenWhereItStandsWithItsOwnPanelIdentifier) {
    frame_reference_and_elevate();
    // This first labelling places the list that the rest of the test moves and marks.
    label(south_west);
    in_elevation(south_west, [&](Archi_plan& plan) {
        Archi_select objects(&plan, 20);
        ASSERT_TRUE(plan.set_filter(0, element_type::object, nullptr, 0));
        plan.collect(&objects);
        for (std::int32_t i = 0; i < objects.count(); ++i) {
            const Archi_object* o = Archi_object::as_object(objects.pick_at(i)->element());
            if (!o || o->part_name() != cl::part) continue;
            std::unique_ptr<Archi_object> list = o->copy();
            list->load_memo();
            // The position and the identifier are marks that must survive the second labelling.
            // The member count of 0 is the opposite: it must be replaced, which tells a rewritten
            // list from one left alone.
            list->set_position(Archi_point(7.0, 1.5, 0.0));
            list->set_string(cl::panel_id, to_unicode("KEPT"));
            list->set_integer(cl::n_members, 0);
            ASSERT_TRUE(list->store());
        }
    });
    // The existing list is found by its part's name in any letter case.
    name_cutting_list(south_west, "TARNWICK WALL FRAME CUTTING LIST");
    label(south_west);
    elevation e = elevation_of(south_west);
    // A count of 1 shows that the second labelling placed no further list beside the moved one.
    ASSERT_EQ(e.cutting_lists.size(), 1u);
    Archi_object& list = *e.cutting_lists.front();
    EXPECT_EQ(mm(list.position().x()), 7000);
    EXPECT_EQ(mm(list.position().y()), 1500);
    EXPECT_EQ(text(list, cl::panel_id), "KEPT");
    EXPECT_GT(integer(list, cl::n_members), 0);
}

TEST_F(Label_cutting_list, AListOnAHiddenLayerIsNotFoundAndANewOneIsPlaced) {
    frame_reference_and_elevate();
    label(south_west);
    // The layer is taken from the list itself, so the test does not depend on which layer new
    // lists are placed on.
    const std::int16_t layer = elevation_of(south_west).cutting_lists.front()->layer();
    host().run_command([&] {
        std::unique_ptr<Archi_attribute> a(
            application().project().specification().create_attribute(layer, attribute_type::layer));
        // The cast gives null when the attribute is missing or is not a layer, and the ASSERT
        // covers both.
        auto* l = dynamic_cast<Archi_layer*>(a.get());
        ASSERT_TRUE(l);
        // The hidden bit is added to the flags already set, leaving the layer's other flags as
        // they were.
        l->set_flags(std::int16_t(l->flags() | api::rec::attribute::LayerHidden));
        ASSERT_TRUE(l->write(application().project().spec_cache()));
    }, "Hide layer");
    label(south_west);
    // `elevation_of` counts lists on hidden layers too: the two are the hidden one and the new
    // one.
    EXPECT_EQ(elevation_of(south_west).cutting_lists.size(), 2u);
}

TEST_F(Label_cutting_list, TheTextStyleComesFromTheScheduleSettingsOfTheRightKind) {
    frame_reference_and_elevate();
    host().run_command([&] {
        Archi_settings_handle settings = application().project().settings();
        ASSERT_TRUE(settings.valid());
        // The blanks around the name are deliberate: the list must carry "Arial Narrow" without
        // them.
        ASSERT_TRUE(settings->set_text("Schedule Font Family", "  Arial Narrow ", "", "", false, false,
                                       Archi_property::String, false));
        ASSERT_TRUE(settings->set_decimal("Schedule Header Size", 3.5, "", "", false, false, "", "", "", false));
        // In the part's parameters the header settings end in 1 and the text settings in 2. Any
        // number but 0 counts as bold, so 2 here must give true and the header's 0 false.
        ASSERT_TRUE(settings->set_number("Schedule Text Bold", 2, "", "", false, false, "", "", "", false));
        ASSERT_TRUE(settings->set_number("Schedule Header Bold", 0, "", "", false, false, "", "", "", false));
        ASSERT_TRUE(settings->set_number("Schedule Text Pen", 7, "", "", false, false, "", "", "", false));
        // A pen given as text is of the wrong kind: the part's own value stays.
        ASSERT_TRUE(settings->set_text("Schedule Header Pen", "3", "", "", false, false, Archi_property::String, false));
    }, "Settings");
    label(south_west);
    elevation e = elevation_of(south_west);
    ASSERT_EQ(e.cutting_lists.size(), 1u);
    // The reference points into `e`, which has to stay alive for the checks that follow.
    Archi_object& list = *e.cutting_lists.front();
    EXPECT_EQ(text(list, cl::cutlist_font), "Arial Narrow");
    EXPECT_DOUBLE_EQ(list.get_real(cl::cutlist_font_size_1), 3.5);
    EXPECT_TRUE(list.get_boolean(cl::cutlist_font_bold_2));
    EXPECT_FALSE(list.get_boolean(cl::cutlist_font_bold_1));
    EXPECT_EQ(integer(list, cl::cutlist_font_pen_2), 7);
    // The pen is still the part's own 1; had the text "3" been converted, it would be 3.
    EXPECT_EQ(integer(list, cl::cutlist_font_pen_1), 1);
    // Settings not given leave the part's defaults.
    EXPECT_DOUBLE_EQ(list.get_real(cl::cutlist_font_size_2), 2.0);
}

}  // namespace
}  // namespace label_test
