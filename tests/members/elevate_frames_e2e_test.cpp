// "Elevate Frames" end to end on the framed and referenced sample house, through the host's
// menu and the options dialog: one elevation per marked frame (the frame copy at the
// origin, a member per frame-element row, a fill per panel, each on its skin's layer); a
// second run that changes nothing; a moved wall whose elevation alone is rebuilt; a custom
// frame left as it is; a drawing that cannot be shown, the missing member part and the
// layers' flags; and undo.
#include "tests/members/elevation_fixture.h"

namespace elevate_frames_e2e {
namespace {

using namespace members_test;

TEST_F(Elevate_frames, EveryMarkedFrameGetsItsElevation) {
    frame_and_reference();
    elevate();
    for (const char* wall : framed_walls) {
        SCOPED_TRACE(wall);
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        const elevation e = elevation_of(wall);

        // The frame copy at the origin, turned by 0, on story 0, with the frame's values.
        ASSERT_EQ(e.frames.size(), 1u);
        const Archi_object& copy = *e.frames.front();
        EXPECT_NEAR(copy.position().distance_2d(Archi_point(0, 0, 0)), 0.0, 1e-12);
        EXPECT_EQ(copy.angle(), 0.0);
        EXPECT_EQ(copy.floor_index(), 0);
        EXPECT_EQ(e.frames.front()->get_string(pf::panel_id), frame->get_string(pf::panel_id));
        EXPECT_NE(copy.guid(), frame->guid());
        EXPECT_EQ(e.scale, 50.0);

        // One member per frame-element row, in row order, with the row's values.
        const std::int32_t rows = integer(*frame, pf::n_frame_elements);
        ASSERT_GT(rows, 0);
        ASSERT_EQ(std::int32_t(e.members.size()), rows);
        for (std::int32_t r = 0; r < rows; ++r) {
            SCOPED_TRACE("row " + std::to_string(r + 1));
            Archi_object& m = *e.members[std::size_t(r)];
            EXPECT_EQ(m.part_name(), pm::part);
            EXPECT_EQ(m.get_string(pm::member_name), frame->get_string(pf::frame_element_name, r));
            EXPECT_EQ(m.get_string(pm::member_purpose), frame->get_string(pf::frame_element_purpose, r));
            EXPECT_DOUBLE_EQ(m.get_length(pm::member_length), frame->get_length(pf::frame_element_length, r));
            EXPECT_DOUBLE_EQ(m.get_length(pm::a), frame->get_length(pf::frame_element_length, r));
            EXPECT_DOUBLE_EQ(m.get_length(pm::member_z_position), frame->get_length(pf::frame_element_position, r, 2));
            const std::int32_t type = integer(*frame, pf::frame_element_type_index, r) - 1;
            EXPECT_EQ(m.get_string(pm::member_macro), frame->get_string(pf::member_macro, type));
            EXPECT_DOUBLE_EQ(m.get_length(pm::member_width), frame->get_length(pf::member_width, type));
            EXPECT_NEAR(m.position().x(), frame->get_length(pf::frame_element_position, r, 0), 1e-12);
            EXPECT_NEAR(m.position().y(), frame->get_length(pf::frame_element_position, r, 1), 1e-12);
            EXPECT_NEAR(m.angle(), frame->get_angle(pf::frame_element_direction, r), 1e-12);
            EXPECT_EQ(m.layer(), skin_layer(*frame, integer(*frame, pf::frame_element_skin, r)));
        }

        // One fill per panel, each on its skin's layer.
        const std::int32_t panels = integer(*frame, pf::n_panels);
        ASSERT_EQ(std::int32_t(e.fills.size()), panels);
        for (std::int32_t r = 0; r < panels; ++r)
            EXPECT_EQ(e.fills[std::size_t(r)]->layer(), skin_layer(*frame, integer(*frame, pf::panel_skin, r)));

        EXPECT_FALSE(frame->get_boolean(pf::elevation_out_of_date));
    }
    // The skins' layers were all used: members and fills do not all fall to layer 1.
    std::set<std::int16_t> used;
    for (const char* wall : framed_walls)
        for (const auto& m : elevation_of(wall).members) used.insert(m->layer());
    EXPECT_TRUE(used.count(layer_named("Framing")));
    EXPECT_TRUE(used.count(layer_named("Battens")));
}

TEST_F(Elevate_frames, ASecondRunChangesNothing) {
    frame_and_reference();
    elevate();
    const std::string once = saved();
    elevate();
    EXPECT_EQ(saved(), once);
}

// The bedroom wall's free end is moved out by a metre and its frame updated: the frame's
// layout changes, and its library part marks the elevation out of date.
TEST_F(Elevate_frames, AWallWhoseEndMovedHasOnlyItsElevationRebuilt) {
    frame_and_reference();
    elevate();
    std::map<std::string, std::vector<API_Guid>> before;
    for (const char* wall : framed_walls) before[wall] = elevation_of(wall).guids;
    std::string error;
    ASSERT_TRUE(host().stretch_wall(guid_of(bedroom), false, 3.0, 4.0, &error)) << error;
    run_menu("Update Frames", {bedroom});
    EXPECT_TRUE(out_of_date(bedroom));
    for (const char* wall : framed_walls)
        if (std::string_view(wall) != bedroom) EXPECT_FALSE(out_of_date(wall)) << wall;

    elevate();
    for (const char* wall : framed_walls) {
        SCOPED_TRACE(wall);
        EXPECT_FALSE(out_of_date(wall));
        const elevation e = elevation_of(wall);
        if (std::string_view(wall) == bedroom) {
            // The copy is brought in step in place; members and fills are new.
            ASSERT_EQ(e.frames.size(), 1u);
            EXPECT_EQ(e.guids.front(), before[wall].front());
            for (const auto& m : e.members)
                EXPECT_EQ(std::count(before[wall].begin(), before[wall].end(), m->guid()), 0);
            EXPECT_EQ(std::int32_t(e.members.size()), integer(*frame_of(wall), pf::n_frame_elements));
        } else {
            EXPECT_EQ(e.guids, before[wall]);
        }
    }
}

TEST_F(Elevate_frames, ACustomFrameIsNotRebuilt) {
    frame_and_reference();
    elevate();
    const std::vector<API_Guid> before = elevation_of(bedroom).guids;
    host().run_command([&] {
        std::unique_ptr<Archi_object> frame = frame_of(bedroom);
        frame->set_boolean(pf::custom_frame, true);
        ASSERT_TRUE(frame->store());
    }, "Custom frame");
    std::string error;
    ASSERT_TRUE(host().stretch_wall(guid_of(bedroom), false, 3.0, 4.0, &error)) << error;
    run_menu("Update Frames", {bedroom});
    ASSERT_TRUE(out_of_date(bedroom));

    elevate(true);
    EXPECT_EQ(elevation_of(bedroom).guids, before);
    // Its elevation was not brought in step, so the flag stays for the user to see.
    EXPECT_TRUE(out_of_date(bedroom));
}

TEST_F(Elevate_frames, ReelevatingAllRebuildsFramesThatAreUpToDate) {
    frame_and_reference();
    elevate();
    const std::vector<API_Guid> before = elevation_of(west).guids;
    elevate(true);
    const elevation e = elevation_of(west);
    ASSERT_EQ(e.guids.size(), before.size());
    EXPECT_EQ(e.guids.front(), before.front());
    EXPECT_NE(e.guids.back(), before.back());
}

TEST_F(Elevate_frames, WithoutTheMemberPartTheUserIsWarnedAndNoFlagIsCleared) {
    frame_and_reference(false);
    const std::string before = saved();
    elevate();
    ASSERT_EQ(DG::ShownAlerts().size(), 1u);
    EXPECT_EQ(DG::ShownAlerts().front().largeText, u"Loaded Libraries");
    EXPECT_EQ(saved(), before);
    for (const char* wall : framed_walls) EXPECT_TRUE(out_of_date(wall)) << wall;
}

TEST_F(Elevate_frames, AFrameWhoseDrawingCannotBeShownKeepsItsFlag) {
    frame_and_reference();
    // The west marker's drawing is gone from the host: it cannot be brought to the front.
    const std::int32_t gone = marker_of(west)->database_number();
    auto& views = host().model().databases;
    views.erase(std::remove_if(views.begin(), views.end(),
                               [&](const host::View& v) { return std::int32_t(v.number) == gone && v.type == 3; }),
                views.end());
    elevate();
    EXPECT_TRUE(out_of_date(west));
    for (const char* wall : framed_walls)
        if (std::string_view(wall) != west) EXPECT_FALSE(out_of_date(wall)) << wall;
}

// The frame's "cuttingList" names the cutting list the rebuild takes away: its alias stands
// for the standard cutting list, and a name that would pick frames takes nothing away.
struct cutting_list_case {
    const char* name;
    const char* cutting_list;
    std::size_t lists_left;  // of the two placed
};

class Cutting_lists : public Elevate_frames, public ::testing::WithParamInterface<cutting_list_case> {};

TEST_P(Cutting_lists, TheRebuildRemovesOnlyTheFirstOfTheFramesCuttingList) {
    const cutting_list_case& c = GetParam();
    frame_and_reference();
    elevate();
    const API_Guid copy = elevation_of(west).frames.front()->guid();
    const API_Guid first = place_in_elevation(west, part_names::cutting_list::part, 1.0);
    const API_Guid second = place_in_elevation(west, part_names::cutting_list::part, 3.0);
    set_cutting_list(west, c.cutting_list);
    elevate(true);

    const elevation e = elevation_of(west);
    ASSERT_EQ(e.frames.size(), 1u);
    EXPECT_EQ(e.frames.front()->guid(), copy);
    std::vector<API_Guid> lists;
    for (const auto& m : e.members)
        if (m->part_name() == part_names::cutting_list::part) lists.push_back(m->guid());
    EXPECT_EQ(lists.size(), c.lists_left);
    if (c.lists_left == 1) EXPECT_EQ(lists.front(), second);
    if (c.lists_left == 2) EXPECT_EQ(lists.front(), first);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Cutting_lists,
    ::testing::Values(cutting_list_case{"Alias", "Frame Cutting List", 1},
                      cutting_list_case{"PartName", "tarnwick wall frame cutting list", 1},
                      cutting_list_case{"WallFrame", "wall frame", 2},
                      cutting_list_case{"FramePartName", "Tarnwick Wall Frame", 2},
                      cutting_list_case{"Empty", "", 2}),
    [](const ::testing::TestParamInfo<cutting_list_case>& i) { return std::string(i.param.name); });

// A marker linked first with an object that is not a frame is passed over; the run goes on
// with the frames' own markers.
TEST_F(Elevate_frames, AMarkerOfAnotherObjectIsPassedOver) {
    frame_and_reference();
    host().run_command([&] {
        Archi_plan& plan = application().project().plan();
        std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(part_names::cutting_list::part);
        Archi_object* list = Archi_object::as_object(made.get());
        ASSERT_TRUE(list);
        list->set_position(Archi_point(20, 20, 0));
        ASSERT_TRUE(list->replace(&plan));
        Archi_detail detail;
        detail.set_id(u"X1");
        detail.set_position(Archi_point(20, 20, 0));
        ASSERT_TRUE(detail.replace(&plan));
        ASSERT_TRUE(link_elements(detail.guid(), list->guid()));
        ASSERT_TRUE(link_elements(list->guid(), detail.guid()));
    }, "Another marker");
    elevate();
    EXPECT_TRUE(DG::ShownAlerts().empty());
    for (const char* wall : framed_walls) {
        EXPECT_FALSE(out_of_date(wall)) << wall;
        EXPECT_EQ(elevation_of(wall).frames.size(), 1u) << wall;
    }
}

// How often the text occurs in the picture.
std::size_t occurrences(const std::string& text, const std::string& of) {
    std::size_t n = 0;
    for (std::size_t at = text.find(of); at != std::string::npos; at = text.find(of, at + of.size())) ++n;
    return n;
}

// The picture of the first elevation (the west wall's, E1) as the host draws it: a member
// outline per member coloured by kind with a legend of the kinds, a hatched path per
// panel, the frame's outline and openings, the identifier as the title and a scale bar.
TEST_F(Elevate_frames, TheFirstElevationsPictureShowsItsMembersPanelsAndFrame) {
    frame_and_reference();
    elevate();
    std::unique_ptr<Archi_detail> marker = marker_of(west);
    ASSERT_TRUE(marker);
    ASSERT_EQ(to_ansi(marker->id()), "E1");
    const elevation e = elevation_of(west);
    const std::string svg = host::elevation_svg(host().model(), std::uint32_t(marker->database_number()));

    EXPECT_NE(svg.find("<title>E1</title>"), std::string::npos);
    EXPECT_NE(svg.find(">E1 (1:50)</text>"), std::string::npos);
    EXPECT_EQ(occurrences(svg, "<path class=\"member\""), e.members.size());
    // Kinds by purpose, in lower case: each with its swatch and its count in the legend.
    std::map<std::string, int> kinds;
    for (const auto& m : e.members) {
        const std::string purpose = make_lower(to_ansi(m->get_string(pm::member_purpose)));
        ++kinds[purpose.empty() ? make_lower(to_ansi(m->get_string(pm::member_name))) : purpose];
    }
    EXPECT_GE(kinds.size(), 3u);
    for (const auto& [kind, count] : kinds) {
        EXPECT_NE(svg.find("<rect class=\"swatch\" data-kind=\"" + kind + "\""), std::string::npos) << kind;
        EXPECT_NE(svg.find("data-kind=\"" + kind + "\" data-count=\"" + std::to_string(count) + "\""),
                  std::string::npos) << kind;
        EXPECT_EQ(occurrences(svg, "<path class=\"member\" id=\"member-"), e.members.size());
    }
    EXPECT_EQ(occurrences(svg, "<path class=\"panel\""), e.fills.size());
    EXPECT_EQ(occurrences(svg, "fill=\"url(#hatch-"), e.fills.size());
    EXPECT_EQ(occurrences(svg, "<path class=\"frame-outline\""), 1u);
    EXPECT_GE(occurrences(svg, "<path class=\"opening\""), 1u);
    EXPECT_NE(svg.find("scale-bar"), std::string::npos);
}

TEST_F(Elevate_frames, CancellingTheDialogChangesNothing) {
    frame_and_reference();
    const std::string before = saved();
    host().user().click_item(dialog, dialog_item::cancel);
    run_menu("Elevate Frames");
    EXPECT_EQ(saved(), before);
}

// Hidden and locked flags: the flag bits of a layer record.
constexpr std::int16_t hidden_and_locked = 3;

TEST_F(Elevate_frames, OneElevationStepGivesTheLayersBackTheirFlags) {
    frame_and_reference();
    const std::int16_t framing = layer_named("Framing");
    set_layer_flags(framing, hidden_and_locked);
    host().run_command([&] {
        // The frame as read from the floor plan, its parameters with it.
        std::unique_ptr<Archi_object> frame = frame_of(west);
        ASSERT_TRUE(frame->load_memo());
        std::unique_ptr<Archi_detail> marker = place_frames::marker_of_frame(*frame);
        ASSERT_TRUE(marker);
        Archi_plan& plan = application().project().plan();
        database_info_record home, drawing;
        ASSERT_TRUE(plan.window_info(home));
        marker->database_info(drawing);
        ASSERT_TRUE(plan.set_window(drawing));
        EXPECT_TRUE(synchronise_frame_elevation(*frame, false));
        EXPECT_EQ(layer_flags(framing), hidden_and_locked);
        EXPECT_TRUE(plan.set_window(home));
    }, "Synchronise Elevation");
    // The members were placed on it all the same.
    const elevation e = elevation_of(west);
    EXPECT_TRUE(std::any_of(e.members.begin(), e.members.end(), [&](const auto& m) { return m->layer() == framing; }));
}

TEST_F(Elevate_frames, AFaultInTheRunClosesTheProgressWindowAndRestoresTheLayers) {
    frame_and_reference();
    const std::int16_t framing = layer_named("Framing");
    set_layer_flags(framing, hidden_and_locked);
    // A member part without "memberName": the first member written raises a parameter fault.
    for (host::LibraryPart& part : host().model().library)
        if (part.name == to_unicode(pm::part))
            part.parameters.erase(std::remove_if(part.parameters.begin(), part.parameters.end(),
                                                 [](const host::Parameter& p) { return p.name == pm::member_name; }),
                                  part.parameters.end());
    host().user().check_item(dialog, dialog_item::dimension, true);
    host().user().click_item(dialog, dialog_item::ok);
    host().menu_command("Elevate Frames");
    EXPECT_TRUE(DG::OpenDialogs().empty());
    EXPECT_EQ(layer_flags(framing), hidden_and_locked);
    database_info_record window;
    ASSERT_TRUE(application().project().plan().window_info(window));
    EXPECT_EQ(window.get<std::int32_t>(api::rec::database_info::Type), api::rec::database_info::FloorPlan);
}

TEST_F(Elevate_frames, UndoRestoresTheProjectExactly) {
    frame_and_reference();
    const std::string before = saved();
    const std::size_t steps = host().undoable_steps().size();
    elevate();
    EXPECT_NE(saved(), before);
    const std::vector<std::string> run = host().undoable_steps();
    ASSERT_EQ(run.size(), steps + framed_walls.size() + 1);
    EXPECT_EQ(run.back(), "Restoring Plan State");
    for (std::size_t i = steps; i < run.size(); ++i) ASSERT_TRUE(host().undo());
    EXPECT_EQ(saved(), before);
}

}  // namespace
}  // namespace elevate_frames_e2e
