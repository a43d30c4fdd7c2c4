// Frames keep their wall's data through every edit: deleting a wall, flipping a corner or
// mitring it rewrites the neighbours' junctions and nothing else of them, so every frame
// then equals what a fresh "Place Frames" of the walls as they stand gives it; undo puts
// the project back exactly. "Update Frames" on an unchanged framed project changes nothing
// and uses no element index, and on a changed one gives what a fresh placement gives.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application.h"
#include "framing/part_names.h"
#include "framing/placement/wall_frame_record.h"
#include "elements/plan.h"
#include "host/model/model.h"
#include "library/joinery.h"
#include "library/object.h"
#include "platform/dg/DG.hpp"
#include "core/string_utils.h"
#include "tests/core/core_fixture.h"
#include "tests/placement/fresh_placement.h"
#include "tests/sample_house.h"
#include "tests/saved_project.h"
#include "tests/temp_folder.h"

namespace frames_keep_data {
namespace {

using namespace Archi_frame;
using namespace test_support::sample_house;
using placement_test::frames_equal;
using placement_test::project_frames;
using test_support::guid_of;
namespace pf = part_names::frame;

nlohmann::json sample_project() {
    // The path starts from STAVEWORK_SOURCE_DIR, so the test finds the example whatever directory
    // it runs in. If the file can't be opened, parse gets empty input and throws, which fails the
    // test at once.
    std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    return nlohmann::json::parse(in);
}

// A box of four framed walls, 6 by 4, with an inner wall across it whose ends abut the
// south and north walls' sides; a window in the south wall, a door in the inner wall.
namespace box {
// These guids replace the one copied from the model wall, so each box wall can be looked up on its
// own. The two openings get guids ending in D001 and D002 for the same reason.
inline constexpr const char* south = "{5A3E6F20-7C1D-4B2A-9E0A-00000000C001}";
inline constexpr const char* east = "{5A3E6F20-7C1D-4B2A-9E0A-00000000C002}";
inline constexpr const char* north = "{5A3E6F20-7C1D-4B2A-9E0A-00000000C003}";
inline constexpr const char* west = "{5A3E6F20-7C1D-4B2A-9E0A-00000000C004}";
inline constexpr const char* inner = "{5A3E6F20-7C1D-4B2A-9E0A-00000000C005}";
}  // namespace box

// Only the walls are replaced; the rest of the sample project is kept. The outer walls run round
// the box, each starting where the one before it ends: south ends at (6, 0), where east starts,
// and west ends at (0, 0), where south starts. The inner wall's ends, (4, 0) and (4, 4), lie
// partway along south and north, away from the corners.
std::string box_house() {
    nlohmann::json project = sample_project();
    // A copy, used as the pattern for each box wall: fields the lambda doesn't set keep the values
    // of the sample's first wall.
    const nlohmann::json model = project["walls"][0];
    const auto wall = [&](const char* guid, const char* name, double x0, double y0, double x1, double y1) {
        nlohmann::json w = model;
        // Without this every box wall would carry the model's windows, with the same guids
        // repeated. South alone gets them back below.
        w.erase("windows");
        w["guid"] = guid, w["name"] = name, w["start"] = {x0, y0}, w["end"] = {x1, y1};
        return w;
    };
    nlohmann::json walls = nlohmann::json::array();
    nlohmann::json south = wall(box::south, "Box South", 0, 0, 6, 0);
    south["windows"] = model["windows"];
    south["windows"][0]["guid"] = "{5A3E6F20-7C1D-4B2A-9E0A-00000000D001}";
    south["windows"][0]["distance"] = 1.5;
    walls.push_back(south);
    walls.push_back(wall(box::east, "Box East", 6, 0, 6, 4));
    walls.push_back(wall(box::north, "Box North", 6, 4, 0, 4));
    walls.push_back(wall(box::west, "Box West", 0, 4, 0, 0));
    nlohmann::json inner = wall(box::inner, "Box Inner", 4, 0, 4, 4);
    // The door comes from the sample's seventh wall, as the model wall serves for windows only. It
    // needs a guid of its own, like the window.
    inner["doors"] = sample_project()["walls"][6]["doors"];
    inner["doors"][0]["guid"] = "{5A3E6F20-7C1D-4B2A-9E0A-00000000D002}";
    walls.push_back(inner);
    project["walls"] = walls;
    // An indent of 1 puts the values on separate lines, so a mismatch can be reported by line.
    return project.dump(1);
}

std::string sample_house() { return sample_project().dump(1); }

std::vector<GS::Guid> walls_of(const std::string& project) {
    std::vector<GS::Guid> out;
    const nlohmann::json parsed = nlohmann::json::parse(project);
    // The temporary string lives until the whole statement ends, so the pointer from c_str() is
    // still good while guid_of reads it.
    for (const nlohmann::json& w : parsed["walls"]) out.push_back(guid_of(w["guid"].get<std::string>().c_str()));
    return out;
}

// Going through a guid and back gives the spelling guid_to_string uses, which is how walls are
// keyed in project_frames.
std::string text_of(const char* wall) { return guid_to_string(guid_of(wall)); }

// The first line where the two texts differ, with its number; empty when they are equal.
std::string first_difference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        // Both streams are read in every round, even when one has run out, so they stay on the
        // same line number.
        const bool more_a = bool(std::getline(sa, la)), more_b = bool(std::getline(sb, lb));
        if (!more_a && !more_b) return "";
        if (!more_a || !more_b || la != lb)
            return "line " + std::to_string(line) + ": '" + (more_a ? la : "(end)") + "' was '" + (more_b ? lb : "(end)") + "'";
    }
}

// Shared base of the tests here: it opens a project, runs menu commands on a selection and
// compares the resulting frames with a fresh placement.
class Frames_keep_data : public placement_test::Project_host {
protected:
    Frames_keep_data() : Project_host("stavework-frames-keep-data") {}
    // Opens the project and frames every wall of it.
    void open_framed(const std::string& json) {
        open(json);
        run("Place Frames", walls_of(json));
    }
    // The ASSERT leaves only this function, not the test that called it, so after a failed command
    // the test goes on with the selection still set.
    void run(const std::string& command, const std::vector<GS::Guid>& selection) {
        host().select(selection);
        // Alerts from earlier commands are dropped first, so any found below came from this
        // command.
        DG::ClearShown();
        ASSERT_EQ(host().menu_command(command), std::optional<api::GSErrCode>(0)) << command;
        host().select({});
        // The message is built only when the check fails, so front() is reached only when there is
        // an alert to show.
        EXPECT_TRUE(DG::ShownAlerts().empty()) << command << ": " << to_ansi(DG::ShownAlerts().front().smallText);
    }
    // A function that returns a value can't use ASSERT, so a wall without a frame is recorded as a
    // failure and an empty guid is returned.
    API_Guid frame_guid(const char* wall) {
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
        EXPECT_NE(frame, nullptr) << wall;
        return frame ? frame->guid() : API_Guid();
    }
    // The project's frames now, and what a fresh placement of the project as it stands gives
    // (the host holds the fresh project afterwards).
    void expect_as_fresh(const project_frames& actual) {
        // The actual frames must be read before this call, because the fresh placement replaces
        // the project they came from. The saved text is taken while the host still holds the
        // edited project.
        const project_frames fresh = placement_test::fresh_placement(host(), saved(), folder_.path());
        EXPECT_TRUE(frames_equal(actual, fresh));
    }
};

// ---- deleting a wall ----

struct delete_case {
    const char* name;
    // A function rather than the text itself, so the example file is read when the test runs and
    // not when the cases are listed.
    std::string (*project)();
    const char* wall;
};

class Deleting_a_wall : public Frames_keep_data, public ::testing::WithParamInterface<delete_case> {};

// The order matters: the frame's guid is taken while the wall exists, the frames and text after
// the deletion are taken before undo, and the fresh placement comes last because it takes over the
// host.
TEST_P(Deleting_a_wall, LeavesEveryOtherFrameAsAFreshPlacementGivesItAndUndoPutsTheProjectBack) {
    const delete_case& c = GetParam();
    open_framed(c.project());
    const std::string before = saved();
    const API_Guid deleted_frame = frame_guid(c.wall);

    std::string error;
    ASSERT_TRUE(host().delete_element(guid_of(c.wall), &error)) << error;
    EXPECT_EQ(host().model().elements.find(deleted_frame), nullptr) << "the frame goes with its wall";
    const project_frames after = placement_test::frames_of_project(host());
    const std::string after_text = saved();

    // A single undo must bring back the wall, its frame and the neighbours' junctions together.
    ASSERT_TRUE(host().undo());
    EXPECT_EQ(first_difference(saved(), before), "") << "undo puts the project back";

    const project_frames fresh = placement_test::fresh_placement(host(), after_text, folder_.path());
    EXPECT_TRUE(frames_equal(after, fresh));
}

INSTANTIATE_TEST_SUITE_P(
    Walls, Deleting_a_wall,
    ::testing::Values(delete_case{"SampleCorner", sample_house, east},
                      delete_case{"SampleWestCorner", sample_house, west},
                      delete_case{"SampleTeeStem", sample_house, hall},
                      delete_case{"SampleWallWithAMiddleJunction", sample_house, north},
                      delete_case{"SampleInLine", sample_house, south_east},
                      delete_case{"SampleInLineOtherHalf", sample_house, south_west},
                      delete_case{"SampleFreeEnd", sample_house, bedroom},
                      delete_case{"SampleBay", sample_house, bay},
                      delete_case{"BoxCorner", box_house, box::east},
                      delete_case{"BoxWallWithAMiddleJunction", box_house, box::south},
                      delete_case{"BoxOtherMiddleJunction", box_house, box::north},
                      delete_case{"BoxWest", box_house, box::west},
                      delete_case{"BoxTeeStem", box_house, box::inner}),
    [](const ::testing::TestParamInfo<delete_case>& info) { return std::string(info.param.name); });

// ---- flipping and mitring a corner ----

struct corner_case {
    const char* name;
    std::string (*project)();
    const char* first;   // the frame selected first: its wall's end is relinked
    const char* second;
    bool mitre;
};

using kinds = std::pair<std::int32_t, std::int32_t>;

// Reads the two frames that meet at a corner, both as the text of their parts and as the numbers
// in their junction rows.
class Editing_a_corner : public Frames_keep_data, public ::testing::WithParamInterface<corner_case> {
protected:
    // The end parts of the wall's frame that name the partner.
    std::set<std::string> ends_meeting(const project_frames& frames, const char* wall, const char* partner) {
        // The result can hold neither, one or both ends. Looking up a wall or part that isn't
        // there throws, so the wall must have a frame.
        std::set<std::string> out;
        for (const char* part : {"end at start", "end at end"})
            if (frames.at(text_of(wall)).at(part).find("'" + text_of(partner) + "'") != std::string::npos) out.insert(part);
        return out;
    }
    kinds end_kinds(const char* wall, const std::string& part) {
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
        // Row 0 is the start and row 1 the end, matching the part names used by ends_meeting. Only
        // columns 0 and 2 of the row are read, and they form the pair that the tests compare.
        const std::int32_t row = part == "end at start" ? 0 : 1;
        return {std::int32_t(frame->get_integer(pf::end_junc_int, row, 0)),
                std::int32_t(frame->get_integer(pf::end_junc_int, row, 2))};
    }
};

// The text without its lines that start with the prefix.
std::string without_lines(const std::string& text, const std::string& prefix) {
    // Kept lines keep their newline. With prefix "a", the text "a 1\nb 2\na 3" gives "b 2\n": the
    // first and last lines are dropped, and the last is handled even though no newline closes it.
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        // Searching backwards from position 0 can only match at the very start, so a prefix found
        // later in the line doesn't remove it.
        if (line.rfind(prefix, 0) != 0) out += line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

TEST_P(Editing_a_corner, ChangesOnlyTheKindsOfTheEditedEndsAndUndoPutsTheProjectBack) {
    const corner_case& c = GetParam();
    open_framed(c.project());
    const std::string before_text = saved();
    const project_frames before = placement_test::frames_of_project(host());
    const std::set<std::string> first_ends = ends_meeting(before, c.first, c.second);
    const std::set<std::string> second_ends = ends_meeting(before, c.second, c.first);
    // Each wall must name the other at exactly one end. Otherwise it would be unclear which end
    // the command edits, and begin() below would have nothing to point to if there were none.
    ASSERT_EQ(first_ends.size(), 1u);
    ASSERT_EQ(second_ends.size(), 1u);
    const std::string first_end = *first_ends.begin(), second_end = *second_ends.begin();
    const kinds first_before = end_kinds(c.first, first_end), second_before = end_kinds(c.second, second_end);

    // The order of the selection counts: the first frame is the one whose wall's end is relinked.
    run(c.mitre ? "Corner to Mitre" : "Flip Junction", {frame_guid(c.first), frame_guid(c.second)});
    const project_frames after = placement_test::frames_of_project(host());

    // The two edited ends are left out of the comparison of whole frames, then compared by
    // themselves below with their kind lines removed. Together the two checks cover every part.
    const std::map<std::string, std::set<std::string>> edited = {{text_of(c.first), first_ends},
                                                                  {text_of(c.second), second_ends}};
    EXPECT_TRUE(frames_equal(after, before, edited)) << "every other part of every frame stays";
    for (const auto& [wall, part] : {std::pair(c.first, first_end), std::pair(c.second, second_end)})
        EXPECT_EQ(without_lines(after.at(text_of(wall)).at(part), pf::end_junc_int),
                  without_lines(before.at(text_of(wall)).at(part), pf::end_junc_int))
            << wall << " " << part << ": only the kinds change";

    const kinds first_after = end_kinds(c.first, first_end), second_after = end_kinds(c.second, second_end);
    // A mitre must give both ends the same kinds. A flip must swap them: if the first end held (2,
    // 2) and the second (3, 3), they must then hold (3, 3) and (2, 2). With other kinds at the
    // first end, the command must still succeed but leave both ends as they were.
    if (c.mitre) {
        EXPECT_EQ(first_after, kinds(8, 8));
        EXPECT_EQ(second_after, kinds(8, 8));
    } else if (first_before.first == 2 || first_before.first == 3) {
        EXPECT_EQ(first_after, second_before) << "the frame that ran through now stops";
        EXPECT_EQ(second_after, first_before);
    } else {
        EXPECT_EQ(first_after, first_before) << "a corner at another angle stays a mitre";
        EXPECT_EQ(second_after, second_before);
    }

    // One undo must take back the edits to both frames, as the command changes them in one step.
    ASSERT_TRUE(host().undo());
    EXPECT_EQ(first_difference(saved(), before_text), "") << "undo puts the project back";
}

// The corner of east and north is flipped with each frame selected first in turn, so both
// selection orders are covered.
INSTANTIATE_TEST_SUITE_P(
    Corners, Editing_a_corner,
    ::testing::Values(corner_case{"FlipEastNorth", sample_house, east, north, false},
                      corner_case{"FlipNorthEast", sample_house, north, east, false},
                      corner_case{"FlipWestSouthWest", sample_house, west, south_west, false},
                      corner_case{"FlipSouthEastEast", sample_house, south_east, east, false},
                      corner_case{"FlipBay", sample_house, north, bay, false},
                      corner_case{"MitreEastNorth", sample_house, east, north, true},
                      corner_case{"MitreBayWest", sample_house, bay, west, true},
                      corner_case{"FlipBoxCorner", box_house, box::south, box::east, false},
                      corner_case{"MitreBoxCorner", box_house, box::west, box::north, true}),
    [](const ::testing::TestParamInfo<corner_case>& info) { return std::string(info.param.name); });

// ---- updating frames ----

struct update_case {
    const char* name;
    std::string (*project)();
};

class Updating_frames : public Frames_keep_data, public ::testing::WithParamInterface<update_case> {};

TEST_P(Updating_frames, OnAnUnchangedProjectChangesNothingAndUsesNoElementIndex) {
    const std::string project = GetParam().project();
    open_framed(project);
    const std::string placed = saved();
    // The first selection holds all the walls at once, including those without a frame.
    std::vector<std::vector<GS::Guid>> selections = {walls_of(project)};
    // Each framed wall alone (an unframed one has nothing to update, and says so).
    for (const GS::Guid& wall : walls_of(project))
        if (wall_frame_record::frame_of_wall(wall)) selections.push_back({wall});
    // Guards against a test that passes because little was framed. The box gives 1 + 5 = 6
    // selections, so there each of the five walls must have a frame.
    ASSERT_GT(selections.size(), 5u);
    for (const std::vector<GS::Guid>& selection : selections) {
        SCOPED_TRACE(selection.size() == 1 ? "one wall " + guid_to_string(selection[0]) : "every wall");
        // The second round updates frames that have already been updated once. Both rounds are
        // compared with the text as first placed, so small changes can't build up unseen.
        for (int round = 0; round < 2; ++round) {
            run("Update Frames", selection);
            ASSERT_EQ(first_difference(saved(), placed), "") << "round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Houses, Updating_frames,
                         ::testing::Values(update_case{"Sample", sample_house}, update_case{"Box", box_house}),
                         [](const ::testing::TestParamInfo<update_case>& info) { return std::string(info.param.name); });

TEST_F(Frames_keep_data, UpdateAfterStretchingTheBayAndMovingTheNorthWallGivesWhatAFreshPlacementGives) {
    open_framed(sample_house());
    std::string error;
    // The flag picks which end of the bay is moved, so the two calls together shift both its ends.
    ASSERT_TRUE(host().stretch_wall(guid_of(bay), true, 2.8591, 8.1279, &error)) << error;
    ASSERT_TRUE(host().stretch_wall(guid_of(bay), false, 0.3541, 5.2949, &error)) << error;
    ASSERT_TRUE(host().move_wall(guid_of(north), 0.4187, -0.3702, &error)) << error;
    // The guids come from the unedited sample, which still works because stretching and moving
    // leave the walls their guids.
    run("Update Frames", walls_of(sample_house()));
    expect_as_fresh(placement_test::frames_of_project(host()));
}

TEST_F(Frames_keep_data, UpdatingOneMovedWallAndThenItsNeighboursGivesWhatAFreshPlacementGives) {
    open_framed(box_house());
    std::string error;
    // The inner wall goes from x = 4 to x = 4.5, so its ends still abut south and north, but at
    // another place along them.
    ASSERT_TRUE(host().move_wall(guid_of(box::inner), 0.5, 0.0, &error)) << error;
    run("Update Frames", {guid_of(box::inner)});
    // South and north hold the middle junctions with the moved wall, so they are updated in a
    // second step. East and west don't meet it and are left alone, yet the comparison covers their
    // frames too.
    run("Update Frames", {guid_of(box::south), guid_of(box::north)});
    expect_as_fresh(placement_test::frames_of_project(host()));
}

// The outline an opening's row holds is taken again only for the same opening: a window
// moved along its wall, or one made wider and higher, gets its outline cut afresh.
TEST_F(Frames_keep_data, UpdateAfterAWindowIsMovedOrResizedGivesWhatAFreshPlacementGives) {
    struct change {
        const char* name;
        double distance, width, height, sill;
    };
    for (const change c : {change{"moved", 2.5, 1.3, 1.3, 0.9}, change{"resized", 1.5, 1.7, 1.5, 0.9},
                           change{"raised", 1.5, 1.3, 1.3, 1.1}}) {
        SCOPED_TRACE(c.name);
        // The box is opened anew for each change, so the changes don't add up. It is also needed
        // because the comparison at the end of the previous round left the fresh project in the
        // host.
        open_framed(box_house());
        element_holder held;
        application().project().plan().owned_element_by_guid(held, guid_of("{5A3E6F20-7C1D-4B2A-9E0A-00000000D001}"),
                                                             element_type::window);
        // The pointer is borrowed from the holder, which must stay alive until the window has been
        // stored.
        Archi_joinery* window = as_joinery(held.get());
        ASSERT_NE(window, nullptr);
        window->set_wall_distance(c.distance);
        window->set_width(c.width);
        window->set_height(c.height);
        window->set_sill_height(c.sill);
        // The setters work on the element in hand; storing it, run as a command, is what puts the
        // new values in the project for the update to read.
        ASSERT_TRUE(as_command([&] { return window->store(); }));
        // Only the wall that holds the window is updated, and the result must still match a fresh
        // placement of the whole box.
        run("Update Frames", {guid_of(box::south)});
        expect_as_fresh(placement_test::frames_of_project(host()));
    }
}

}  // namespace
}  // namespace frames_keep_data
