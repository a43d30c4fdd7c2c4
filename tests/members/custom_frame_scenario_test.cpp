// A framer's session as a scenario gives it: the elevation's window brought to the front,
// a member moved, one stretched in its settings, one deleted, a sheet drawn, "Save Custom
// Frame", and the floor plan brought back, which carries the edits to the plan's frame.
#include <sstream>

#include "host/app/runner.h"
#include "tests/members/elevation_fixture.h"

namespace custom_frame_scenario_test {
namespace {

using namespace members_test;
namespace dbi = api::rec::database_info;

// Adds nothing to Elevate_frames; it only gives the scenario test a suite name of its own.
class Custom_frame_scenario : public Elevate_frames {};

// Expected values are read from the elevation before the run, the edits go through the runner as
// JSON steps, and the checks then read the plan's frame, so they pass only if both the save and
// the return to the plan did their work.
TEST_F(Custom_frame_scenario, EditsMadeAndSavedInTheElevationReachThePlanFrameWhenTheUserLeaves) {
    frame_and_reference();
    elevate();
    const char* const wall = south_west;
    const elevation built = elevation_of(wall);
    // The moved, stretched and deleted members are the first, second and last; with only two
    // members the last would also be the stretched one.
    ASSERT_GE(built.members.size(), 3u);
    std::unique_ptr<Archi_detail> marker = marker_of(wall);
    database_info_record drawing;
    marker->database_info(drawing);
    std::string window;
    // The window step takes a name, so the marker's database is matched to a view by type and
    // number together; with no match the name stays empty and the test stops below.
    for (const host::View& v : host().model().databases)
        if (v.type == drawing.get<std::int32_t>(dbi::Type) && std::int32_t(v.number) == drawing.get<std::int32_t>(dbi::Number))
            window = v.name;
    ASSERT_FALSE(window.empty());
    const std::string moved = built.members[0]->guid().ConvertToString();
    const std::string stretched = built.members[1]->guid().ConvertToString();
    const std::string deleted = built.members.back()->guid().ConvertToString();
    const Archi_point moved_from = built.members[0]->position();
    // std::to_string writes six decimals into the step, so the length that arrives can differ from
    // this value by up to 0.0000005; the check on it therefore allows 1e-6 where the positions
    // allow 1e-9.
    const double new_length = built.members[1]->get_length(pm::member_length) + 0.25;

    // The order matters: the elevation must be in front for the edits and the save, and the return
    // to the floor plan comes last because it carries the saved frame over.
    const nlohmann::json steps = nlohmann::json::parse(R"([
        {"window": ")" + window + R"("},
        {"move": {"element": ")" + moved + R"(", "by": [0.1, 0]}},
        {"parameter": {"element": ")" + stretched + R"(", "name": "memberLength", "value": )" +
                                                       std::to_string(new_length) + R"(}},
        {"delete": ")" + deleted + R"("},
        {"fill": {"layer": )" + std::to_string(layer_named("Linings")) + R"(, "polygon": [[0.5, 0.5], [1.7, 0.5], [1.7, 2.9], [0.5, 2.9]]}},
        {"command": "Save Custom Frame"},
        {"window": "Floor Plan"}
    ])");
    host::Runner runner(host());
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(runner.run(host::scenario_from_json(steps), out, &error), host::Runner::Outcome::Ok) << error << out.str();

    const std::unique_ptr<Archi_object> frame = frame_of(wall);
    EXPECT_TRUE(frame->get_boolean(pf::custom_frame));
    // One member was deleted and none added, so the frame has one row fewer than the elevation had
    // members.
    ASSERT_EQ(integer(*frame, pf::n_frame_elements), std::int32_t(built.members.size()) - 1);
    // The drawn fill lies on the "Linings" layer, a skin's layer, so it counts as one more panel.
    EXPECT_EQ(integer(*frame, pf::n_panels), std::int32_t(built.fills.size()) + 1);
    // The rows follow the elevation's element order: the moved member first, the stretched one next.
    EXPECT_NEAR(frame->get_length(pf::frame_element_position, 0, 0), moved_from.x() + 0.1, 1e-9);
    // The move was by [0.1, 0], so y must be unchanged.
    EXPECT_NEAR(frame->get_length(pf::frame_element_position, 0, 1), moved_from.y(), 1e-9);
    EXPECT_NEAR(frame->get_length(pf::frame_element_length, 1), new_length, 1e-6);
    EXPECT_EQ(host().model().current_window.type, dbi::FloorPlan);
}

// Steps a scenario cannot carry out, each refused with what was wrong and nothing changed.
struct refused_step {
    // Becomes the test's name suffix, so it must be unique and hold no spaces or punctuation.
    const char* name;
    const char* step;
    host::Runner::Outcome outcome;
    // A part of the expected error text, looked for with find, not the whole message.
    const char* says;
};
class Refused_steps : public Elevate_frames, public ::testing::WithParamInterface<refused_step> {};

TEST_P(Refused_steps, AreRefusedAndChangeNothing) {
    const refused_step& c = GetParam();
    frame_and_reference();
    // A full copy, taken after the frames are placed, so the comparison at the end covers only
    // what the refused step did.
    const host::Model before = host().model();
    host::Runner runner(host());
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(runner.run(host::scenario_from_json(nlohmann::json::parse(c.step)), out, &error), c.outcome);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(host().model() == before);
}

// Both outcomes are covered: BadInput for an unknown window or the wrong kind of element, Failed
// for a missing layer or parameter.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused_steps,
    ::testing::Values(
        refused_step{"UnknownWindow", R"([{"window": "Detail 99"}])", host::Runner::Outcome::BadInput,
                     "no window named \"Detail 99\""},
        refused_step{"FillOnALayerTheProjectLacks", R"([{"fill": {"layer": 99, "polygon": [[0, 0], [1, 0], [1, 1]]}}])",
                     host::Runner::Outcome::Failed, "fill: the project has no layer 99"},
        refused_step{"MovingAFillAsAnObject", R"([{"move": {"element": "5A3E6F20-7C1D-4B2A-9E0A-000000000B01", "by": [1, 0]}}])",
                     host::Runner::Outcome::BadInput, "is not a wall"},
        refused_step{"AParameterTheElementLacks",
                     R"([{"parameter": {"element": "5A3E6F20-7C1D-4B2A-9E0A-000000000B01", "name": "noSuchParameter", "value": 1}}])",
                     host::Runner::Outcome::Failed, "has no parameter noSuchParameter"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace custom_frame_scenario_test
