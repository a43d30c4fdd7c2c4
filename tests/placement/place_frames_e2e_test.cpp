// "Place Frames" and "Update Frames" end to end on the sample house, through the host's
// menu: one frame per framed selected wall, linked to its wall both ways, with the junction
// kinds, outline and openings of its wall; the existing-frames question and its answers;
// the messages of a run with nothing to do; one undo step with its progress phases; and
// the same frames when the whole house is turned and moved far from the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application.h"
#include "core/project.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/wall_frame_record.h"
#include "host/app/plan_svg.h"
#include "host/model/model.h"
#include "library/object.h"
#include "platform/dg/DG.hpp"
#include "core/string_utils.h"
#include "tests/as_command.h"
#include "tests/core/core_fixture.h"
#include "tests/placement/counted_services.h"
#include "tests/placement/fresh_placement.h"
#include "tests/sample_house.h"
#include "tests/saved_project.h"
#include "tests/temp_folder.h"

namespace placement_e2e {
namespace {

using namespace Archi_frame;
namespace pf = part_names::frame;

using namespace test_support::sample_house;
using test_support::guid_of;

std::string text_of(const char* wall) { return guid_to_string(guid_of(wall)); }

using kinds = std::pair<std::int32_t, std::int32_t>;

// The sample house turned by `angle` about the origin and then moved by (dx, dy).
std::string sample_house(double angle = 0.0, double dx = 0.0, double dy = 0.0, bool without_frame_part = false) {
    std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    nlohmann::json project = nlohmann::json::parse(in);
    const double c = std::cos(angle), s = std::sin(angle);
    for (nlohmann::json& wall : project["walls"])
        for (const char* end : {"start", "end"}) {
            const double x = wall[end][0].get<double>(), y = wall[end][1].get<double>();
            wall[end] = {c * x - s * y + dx, s * x + c * y + dy};
        }
    if (without_frame_part) {
        nlohmann::json& library = project["library"];
        library.erase(std::remove(library.begin(), library.end(), nlohmann::json(pf::part)), library.end());
    }
    return project.dump(1);
}

class Sample_house : public placement_test::Project_host {
protected:
    Sample_house() : Project_host("stavework-place-frames") {}

    void run(const std::string& command, const std::vector<const char*>& walls) {
        std::vector<GS::Guid> selection;
        for (const char* w : walls) selection.push_back(guid_of(w));
        host().select(selection);
        ASSERT_EQ(host().menu_command(command), std::optional<api::GSErrCode>(0)) << command;
    }

    std::unique_ptr<Archi_object> frame_of(const char* wall) { return wall_frame_record::frame_of_wall(guid_of(wall)); }

    // The frame-part objects of the project.
    std::set<API_Guid> frames_in_project() {
        std::set<API_Guid> out;
        for (const char* wall : all_walls) {
            std::vector<API_Guid> linked;
            linked_elements(guid_of(wall), linked);
            for (const API_Guid& g : linked) {
                element_holder e(application().project().plan().element_by_guid(g, element_type::object));
                const Archi_object* object = Archi_object::as_object(e.get());
                if (object && object->part_name() == pf::part) out.insert(g);
            }
        }
        return out;
    }

    kinds end_kinds(const char* wall, bool at_start) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        if (!frame) return {-1, -1};
        const std::int32_t row = at_start ? 0 : 1;
        return {std::int32_t(frame->get_integer(pf::end_junc_int, row, 0)),
                std::int32_t(frame->get_integer(pf::end_junc_int, row, 2))};
    }
    std::string end_partner(const char* wall, bool at_start) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        return frame ? to_ansi(frame->get_string(pf::end_junc_guid, at_start ? 0 : 1, 0)) : "?";
    }
    // The middle junctions as the frame's rows give them back: partner text and kinds.
    std::map<std::string, kinds> middles(const char* wall) {
        std::map<std::string, kinds> out;
        wall_frame_record record(guid_of(wall));
        if (!record.sync_junctions()) return out;
        for (const junction_end& j : record.junctions()) out[j.partner_text()] = {j.kind(), j.second_kind()};
        return out;
    }
    // The number of partner skins the frame's junction row with that partner carries.
    std::int32_t middle_skins(const char* wall, const char* partner) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        for (std::int32_t r = 0; frame && r < frame->first_dimension(pf::junction_guid); ++r)
            if (to_ansi(frame->get_string(pf::junction_guid, r, 0)) == text_of(partner))
                return std::int32_t(frame->get_integer(pf::junction_skin_n, r, 0));
        return -1;
    }
    std::int32_t end_skins(const char* wall, bool at_start) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        return frame ? std::int32_t(frame->get_integer(pf::end_junction_skin_n, at_start ? 0 : 1, 0)) : -1;
    }
    std::set<std::string> openings(const char* wall) {
        std::set<std::string> out;
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        if (!frame) return out;
        for (std::int32_t r = 0; r < frame->first_dimension(pf::opening_guid); ++r)
            if (std::string t = to_ansi(frame->get_string(pf::opening_guid, r, 0)); !t.empty()) out.insert(t);
        return out;
    }
    // The outer contour of the frame's first outline polygon, in the frame's own axes.
    std::vector<double> outline(const char* wall) {
        std::vector<double> out;
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        if (!frame || frame->first_dimension(pf::wall_polygon) < 1) return out;
        const auto n = std::int32_t(frame->get_integer(pf::wall_polygon_n, 0, 0));
        for (std::int32_t k = 0; k < 2 * n; ++k) out.push_back(frame->get_length(pf::wall_polygon, 0, k));
        return out;
    }

    std::vector<std::string> alerts() {
        std::vector<std::string> out;
        for (const DG::Alert& a : DG::ShownAlerts()) out.push_back(to_ansi(a.largeText) + " | " + to_ansi(a.smallText));
        return out;
    }
    int dialogs_named(const std::string& title) {
        int n = 0;
        for (const DG::DialogView& d : DG::ShownDialogs()) n += to_ansi(d.title) == title;
        return n;
    }

    // Every junction of the framed sample house, checked on the frames' rows.
    void expect_house_junctions() {
        const auto corner = [&](const char* a, bool a_start, const char* b, bool b_start) {
            const kinds ka = end_kinds(a, a_start), kb = end_kinds(b, b_start);
            EXPECT_TRUE((ka == kinds{2, 3} && kb == kinds{3, 2}) || (ka == kinds{3, 2} && kb == kinds{2, 3}))
                << a << " " << ka.first << "/" << ka.second << ", " << b << " " << kb.first << "/" << kb.second;
            EXPECT_EQ(end_partner(a, a_start), text_of(b));
            EXPECT_EQ(end_partner(b, b_start), text_of(a));
        };
        corner(west, false, south_west, true);
        corner(south_east, false, east, true);
        corner(east, false, north, true);
        EXPECT_EQ(end_kinds(south_west, false), kinds(7, 7));
        EXPECT_EQ(end_kinds(south_east, true), kinds(7, 7));
        EXPECT_EQ(end_kinds(north, false), kinds(8, 8)) << "the bay meets the north wall at 135 degrees";
        EXPECT_EQ(end_kinds(bay, true), kinds(8, 8));
        EXPECT_EQ(end_kinds(bay, false), kinds(8, 8));
        EXPECT_EQ(end_kinds(west, true), kinds(8, 8));
        // T-junctions: the abutting end, then the middle junction on the wall it meets.
        EXPECT_EQ(end_kinds(hall, true), kinds(3, 1));
        EXPECT_EQ(end_kinds(hall, false), kinds(3, 1));
        EXPECT_EQ(end_kinds(bedroom, true), kinds(3, 1));
        EXPECT_EQ(end_kinds(bedroom, false), kinds(4, 0));
        EXPECT_EQ(end_partner(bedroom, false), "");
        EXPECT_EQ(middles(south_east)[text_of(hall)], kinds(1, 3));
        EXPECT_EQ(middles(north)[text_of(hall)], kinds(1, 3));
        EXPECT_EQ(middles(hall)[text_of(bedroom)], kinds(1, 3));
        EXPECT_EQ(middles(east)[text_of(garden)], kinds(1, 3)) << "an unframed wall is still a partner";
    }
};

TEST_F(Sample_house, PlacesOneLinkedFramePerFramedWallWithItsJunctionsOutlineAndOpenings) {
    open(sample_house());
    run("Place Frames", all_walls);
    EXPECT_TRUE(alerts().empty()) << alerts().front();

    EXPECT_EQ(frames_in_project().size(), framed_walls.size());
    for (const char* wall : framed_walls) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        ASSERT_NE(frame, nullptr) << wall;
        std::vector<API_Guid> back;
        ASSERT_TRUE(linked_elements(frame->guid(), back));
        EXPECT_NE(std::find(back.begin(), back.end(), guid_of(wall)), back.end()) << "the frame links to its wall";
        EXPECT_EQ(to_ansi(frame->get_string(pf::wall_guid)), text_of(wall));
        EXPECT_FALSE(frame->get_boolean(pf::frame_out_of_date)) << wall;
    }
    EXPECT_EQ(frame_of(garden), nullptr) << "a composite the frame part does not frame";
    expect_house_junctions();
    // Every junction with a framed partner carries the skins of the partner's placed frame,
    // also where this frame was written before the partner's was placed.
    for (const auto& [wall, partner] : std::vector<std::pair<const char*, const char*>>{
             {south_east, hall}, {north, hall}, {hall, bedroom}})
        EXPECT_EQ(middle_skins(wall, partner), 3) << wall << " with " << partner;
    for (const char* wall : {south_west, south_east, east, north, bay, west})
        for (const bool at_start : {true, false}) EXPECT_EQ(end_skins(wall, at_start), 3) << wall << at_start;

    // The south-west wall's elevation: 6 long, 2.7 high, in the frame's own axes.
    const std::vector<double> sw = outline(south_west);
    ASSERT_GE(sw.size(), 8u);
    double low_x = 1e9, high_x = -1e9, low_y = 1e9, high_y = -1e9;
    for (std::size_t k = 0; k + 1 < sw.size(); k += 2) {
        low_x = std::min(low_x, sw[k]), high_x = std::max(high_x, sw[k]);
        low_y = std::min(low_y, sw[k + 1]), high_y = std::max(high_y, sw[k + 1]);
    }
    EXPECT_NEAR(high_y - low_y, 2.7, 1e-9);
    EXPECT_NEAR(high_x - low_x, 6.0, 0.2);
    const std::map<const char*, double> lengths = {{south_west, 6.0}, {east, 8.0}, {north, 10.0}, {hall, 8.0},
                                                   {bedroom, 4.0}};
    for (const auto& [wall, length] : lengths) EXPECT_NEAR(frame_of(wall)->x_ratio(), length, 0.2) << wall;

    EXPECT_EQ(openings(south_west), std::set<std::string>{text_of("{5A3E6F20-7C1D-4B2A-9E0A-000000000B01}")});
    EXPECT_EQ(openings(east), (std::set<std::string>{text_of("{5A3E6F20-7C1D-4B2A-9E0A-000000000B03}"),
                                                     text_of("{5A3E6F20-7C1D-4B2A-9E0A-000000000B04}")}));
    EXPECT_EQ(openings(bedroom), std::set<std::string>{text_of("{5A3E6F20-7C1D-4B2A-9E0A-000000000B09}")});

    // The plan picture shows each frame with its kinds.
    const std::string svg = ::host::plan_svg(host().model());
    std::size_t frames = 0;
    for (std::size_t at = svg.find("<g class=\"frame\""); at != std::string::npos; at = svg.find("<g class=\"frame\"", at + 1))
        ++frames;
    EXPECT_EQ(frames, framed_walls.size());
    EXPECT_NE(svg.find("data-wall=\"" + to_ansi(frame_of(bedroom)->get_string(pf::wall_guid)) + "\" data-start-kind=\"3\" data-end-kind=\"4\""),
              std::string::npos);
}

// The frames a run writes are left with their update flag at 1 by the run's own last store,
// so the update-flag task, told of every frame when the step closes, changes none of them.
TEST_F(Sample_house, EveryFrameARunWritesIsLeftUpToDateSoTheUpdateFlagTaskChangesNone) {
    open(sample_house());
    for (const char* command : {"Place Frames", "Update Frames"}) {
        placement_test::counted_services counted;
        run(command, all_walls);
        EXPECT_EQ(placement_test::counted_services::element_parameter_changes(), 0) << command;
        for (const char* wall : framed_walls) {
            std::unique_ptr<Archi_object> frame = frame_of(wall);
            ASSERT_NE(frame, nullptr) << wall;
            EXPECT_EQ(frame->get_integer(pf::wf_update_all), 1) << command << " " << wall;
        }
    }
}

// The runs read back what the frame part's script made of a write without writing it again,
// which holds only while the script, run on the values it left, leaves them as they are:
// every frame's values stored once more change nothing of the project, placed or updated.
TEST_F(Sample_house, AFramesValuesStoredAgainAsItsScriptLeftThemChangeNothing) {
    open(sample_house());
    for (const char* command : {"Place Frames", "Update Frames"}) {
        run(command, all_walls);
        const std::string before = saved();
        for (const char* wall : framed_walls) {
            std::unique_ptr<Archi_object> frame = frame_of(wall);
            ASSERT_NE(frame, nullptr) << wall;
            EXPECT_TRUE(test_support::as_command(host(), [&] { return frame->store_and_refresh(nullptr, nullptr, false); }))
                << wall;
        }
        EXPECT_TRUE(saved() == before) << command << ": a frame stored again changed the project";
    }
    // A wall's change marks its frame and its neighbours' frames out of date: the script's
    // values for a frame so marked are left as they are too.
    std::string error;
    ASSERT_TRUE(host().move_wall(guid_of(framed_walls[0]), 0.25, 0.0, &error)) << error;
    const std::string marked = saved();
    std::size_t out_of_date = 0;
    for (const char* wall : framed_walls) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        ASSERT_NE(frame, nullptr) << wall;
        if (frame->get_boolean(pf::frame_out_of_date)) ++out_of_date;
        EXPECT_TRUE(test_support::as_command(host(), [&] { return frame->store_and_refresh(nullptr, nullptr, false); }))
            << wall;
    }
    EXPECT_GE(out_of_date, 2u) << "the moved wall's frame and a neighbour's are marked";
    EXPECT_TRUE(saved() == marked) << "a frame marked out of date and stored again changed the project";
}

TEST_F(Sample_house, TheRunIsOneUndoStepWithItsProgressPhasesAndUndoRestoresTheProject) {
    open(sample_house());
    const std::string before = saved();
    host().clear_log();
    run("Place Frames", all_walls);

    ASSERT_EQ(host().undo_steps().size(), 1u);
    EXPECT_EQ(host().undo_steps()[0].name, "Place Frames");
    EXPECT_TRUE(host().undo_steps()[0].closed);
    EXPECT_FALSE(host().undo_steps()[0].closed_by_host);
    const std::vector<std::string> expected = {
        "undo step open 'Place Frames'",
        "groups suspended",
        "progress open 'Place Frames' phases=3",
        "progress phase 'Collecting Wall Info' max=9",
        "progress phase 'Place Frame Process' max=9",
        "progress phase 'Update Frame Process' max=9",
        "progress close 'Place Frames'",
        "groups resumed",
    };
    std::vector<std::string> seen;
    for (const std::string& line : host().log())
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(host().progress_window_open());
    EXPECT_FALSE(host().groups_suspended());

    ASSERT_TRUE(host().undo());
    EXPECT_TRUE(frames_in_project().empty());
    EXPECT_EQ(saved(), before);
}

TEST_F(Sample_house, KeepsEveryJunctionKindWhenTheHouseIsTurnedAndMovedFarAway) {
    open(sample_house());
    run("Place Frames", all_walls);
    std::map<std::string, std::vector<double>> outlines;
    for (const char* wall : framed_walls) outlines[wall] = outline(wall);

    for (const double angle : {0.3, 2.0 * 3.141592653589793 / 3.0, -1.234567}) {
        SCOPED_TRACE("turned by " + std::to_string(angle));
        open(sample_house(angle, 250000.0, -180000.0));
        run("Place Frames", all_walls);
        EXPECT_EQ(frames_in_project().size(), framed_walls.size());
        expect_house_junctions();
        for (const char* wall : framed_walls) {
            const std::vector<double> turned = outline(wall);
            ASSERT_EQ(turned.size(), outlines[wall].size()) << wall;
            for (std::size_t k = 0; k < turned.size(); ++k) EXPECT_NEAR(turned[k], outlines[wall][k], 1e-6) << wall;
        }
    }
}

TEST_F(Sample_house, AsksOnceAboutExistingFramesAndLeaveKeepsThemAsPartners) {
    open(sample_house());
    run("Place Frames", {south_west, south_east, east});
    const std::unique_ptr<Archi_object> kept = frame_of(south_west);
    ASSERT_NE(kept, nullptr);
    const double kept_start_angle = kept->get_angle(pf::end_junc_ang, 0, 0);
    DG::ClearShown();

    run("Place Frames", all_walls);  // the question takes its default: leave
    EXPECT_EQ(dialogs_named("Existing Frames"), 1);
    EXPECT_EQ(frames_in_project().size(), framed_walls.size());
    EXPECT_EQ(frame_of(south_west)->guid(), kept->guid());
    EXPECT_EQ(frame_of(south_west)->get_angle(pf::end_junc_ang, 0, 0), kept_start_angle) << "left untouched";
    // The west wall's end meets the left south-west wall in a corner, not in a free end.
    EXPECT_EQ(end_partner(west, false), text_of(south_west));
    EXPECT_EQ(end_kinds(west, false).first + end_kinds(south_west, true).first, 5);
}

TEST_F(Sample_house, UpdateAndReplaceRewriteTheExistingFramesAndCancelChangesNothing) {
    struct answer {
        short radio;
        bool cancel;
    };
    for (const answer a : {answer{6, false}, answer{7, false}, answer{5, true}}) {
        SCOPED_TRACE("radio " + std::to_string(a.radio) + (a.cancel ? ", cancel" : ""));
        open(sample_house());
        run("Place Frames", {south_west, east});
        const API_Guid first = frame_of(south_west)->guid();
        // The frame is marked out of date by hand; a rewrite clears the mark.
        std::unique_ptr<Archi_object> marked = frame_of(south_west);
        marked->set_boolean(pf::frame_out_of_date, true);
        ASSERT_TRUE(as_command([&] { return marked->store(); }));
        const std::string before = saved();
        DG::ClearShown();
        host().user().check_item("Existing Frames", a.radio, true);
        host().user().click_item("Existing Frames", a.cancel ? 2 : 1);

        run("Place Frames", all_walls);
        EXPECT_EQ(dialogs_named("Existing Frames"), 1);
        EXPECT_TRUE(alerts().empty());
        if (a.cancel) {
            EXPECT_EQ(saved(), before) << "nothing placed or changed";
            continue;
        }
        EXPECT_EQ(frames_in_project().size(), framed_walls.size());
        EXPECT_EQ(frame_of(south_west)->guid(), first) << "the existing frame object stays";
        EXPECT_FALSE(frame_of(south_west)->get_boolean(pf::frame_out_of_date)) << "and is rewritten";
        expect_house_junctions();
    }
}

TEST_F(Sample_house, UpdateFramesRewritesOnlySelectedFramedWallsAndKeepsUnframedPartners) {
    open(sample_house());
    run("Place Frames", {east});
    std::unique_ptr<Archi_object> marked = frame_of(east);
    marked->set_boolean(pf::frame_out_of_date, true);
    ASSERT_TRUE(as_command([&] { return marked->store(); }));
    DG::ClearShown();

    run("Update Frames", all_walls);
    EXPECT_EQ(dialogs_named("Existing Frames"), 0) << "update mode never asks";
    EXPECT_EQ(frames_in_project().size(), 1u) << "walls without a frame get none";
    EXPECT_FALSE(frame_of(east)->get_boolean(pf::frame_out_of_date));
    // The junctions with the unframed neighbours are rebuilt with them, not as free ends.
    EXPECT_EQ(end_partner(east, true), text_of(south_east));
    EXPECT_EQ(end_partner(east, false), text_of(north));
    EXPECT_NE(end_kinds(east, true).first, 4);
    EXPECT_EQ(middles(east)[text_of(garden)], kinds(1, 3));

    DG::ClearShown();
    run("Update Frames", {south_west});
    EXPECT_EQ(alerts(), std::vector<std::string>{
                            "Information | No Walls Selected, please select the walls you want to frame and rerun the tool."});
}

TEST_F(Sample_house, NothingSelectedAndAMissingFramePartEachGiveTheirMessage) {
    open(sample_house());
    run("Place Frames", {});
    EXPECT_EQ(alerts(), std::vector<std::string>{
                            "Information | No Walls Selected, please select the walls you want to frame and rerun the tool."});
    EXPECT_TRUE(frames_in_project().empty());
    EXPECT_FALSE(host().groups_suspended());
    EXPECT_FALSE(host().progress_window_open());

    open(sample_house(0.0, 0.0, 0.0, true));
    const std::size_t steps = host().undo_steps().size();
    run("Place Frames", all_walls);
    EXPECT_EQ(alerts(), std::vector<std::string>{
                            "Loaded Libraries | This tool requires 'Tarnwick Wall Frame' to be in the loaded libraries.  "
                            "Please add framing objects to the loaded libraries using the Library Manager... menu."});
    EXPECT_TRUE(frames_in_project().empty());
    EXPECT_EQ(host().undo_steps().size(), steps) << "nothing was begun";
}

// With every selected wall framed and left untouched, the run says so rather than that no
// walls were selected.
TEST_F(Sample_house, LeavingEveryFramedWallSaysSoAndNotThatNothingWasSelected) {
    open(sample_house());
    run("Place Frames", framed_walls);
    const std::string framed = saved();
    DG::ClearShown();
    run("Place Frames", framed_walls);  // the question takes its default: leave
    EXPECT_EQ(dialogs_named("Existing Frames"), 1);
    EXPECT_EQ(alerts(), std::vector<std::string>{"Information | The selected walls have frames already, which were left "
                                                 "untouched as you chose. To rewrite them, choose to update the existing "
                                                 "frames."});
    EXPECT_EQ(saved(), framed);
}

// A frame layer the host would refuse frames on is checked before anything is written.
TEST_F(Sample_house, ALockedFrameLayerIsToldBeforeAnyFrameIsWritten) {
    nlohmann::json project = nlohmann::json::parse(sample_house());
    for (nlohmann::json& layer : project["layers"])
        if (layer["name"] == "Frames") layer["locked"] = true;
    open(project.dump(1));
    const std::size_t objects = frames_in_project().size();
    run("Place Frames", all_walls);
    const std::vector<std::string> shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("The layer named \"Frames\" is locked."), std::string::npos) << shown[0];
    EXPECT_EQ(frames_in_project().size(), objects) << "no frame placed";
    EXPECT_FALSE(host().progress_window_open());
}

// Each row naming a framed wall, with the skins it holds and those of that wall's frame at the
// end the row says meets.
struct row_skins {
    std::string where;
    std::vector<partner_skin> held;
    std::vector<partner_skin> partners;
};

std::vector<row_skins> skins_of_rows(Archi_object& frame, const char* guids, const junction_skin_arrays& names) {
    std::vector<row_skins> rows;
    for (std::int32_t r = 0; r < frame.first_dimension(guids); ++r) {
        API_Guid partner;
        const std::string text = to_ansi(frame.get_string(guids, r, 0));
        if (!partner.ConvertFromString(text) || partner.IsNull()) continue;
        std::unique_ptr<Archi_object> partner_frame = wall_frame_record::frame_of_wall(partner);
        if (!partner_frame) continue;
        row_skins row{std::string(guids) + " row " + std::to_string(r) + " naming " + text, {}, {}};
        for (std::int32_t k = 0; k < std::int32_t(frame.get_integer(names.count, r, 0)); ++k)
            row.held.push_back({frame.get_length(names.z, r, k), frame.get_length(names.thick, r, k),
                                std::int32_t(frame.get_integer(names.type, r, k)),
                                std::int32_t(frame.get_integer(names.face, r, k)),
                                std::int32_t(frame.get_integer(names.end_penetration, r, k))});
        row.partners = read_partner_skins(*partner_frame, frame.get_boolean(names.start, r, 0));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every frame is linked before the frames it meets are in the project: each junction row
// still carries the skins of its partner's frame as that frame was placed, at the end that
// meets (the part's script gives them; none of them is the part's default of one skin).
TEST_F(Sample_house, EveryJunctionRowCarriesTheSkinsOfItsPartnersFrameAsPlaced) {
    open(sample_house());
    run("Place Frames", all_walls);
    const std::pair<const char*, const junction_skin_arrays*> families[] = {
        {pf::junction_guid, &middle_junction_skins}, {pf::end_junc_guid, &end_junction_skins}};
    std::size_t rows = 0;
    for (const char* wall : framed_walls) {
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
        ASSERT_NE(frame, nullptr) << wall;
        for (const auto& [guids, names] : families)
            for (const row_skins& row : skins_of_rows(*frame, guids, *names)) {
                ++rows;
                EXPECT_GT(row.partners.size(), 1u) << wall << ", " << row.where;
                EXPECT_EQ(row.held, row.partners) << wall << ", " << row.where;
            }
    }
    EXPECT_GE(rows, framed_walls.size()) << "the house's frames meet";
}

}  // namespace
}  // namespace placement_e2e
