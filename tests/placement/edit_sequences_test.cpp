// Random sequences of a user's edits on framed houses keep every frame true to its wall:
// after every step each frame belongs to an existing wall (one frame a wall), a frame not
// marked out of date holds what a fresh "Place Frames" of the same walls gives it (outline,
// openings, skins, junction kinds), "Update Frames" on every wall gives exactly the fresh
// frames, undo and redo give back each state exactly, and no step ends in the internal-error
// dialog or runs slow. A failing sequence is shrunk and written as a scenario the host's
// command line replays. STAVEWORK_PROPERTY_SEQUENCES sets how many sequences run
// (STAVEWORK_PROPERTY_SEED the first seed); the fixed-seed run of the suite is short.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "tests/placement/edit_sequences.h"
#include "tests/placement/fresh_placement.h"

namespace edit_sequences_test {
namespace {

using namespace edit_sequences;

// The suite's own run is a few seconds; longer runs are set by the environment.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
// Sanitized and debug builds run some ten times slower.
constexpr std::size_t bounded_sequences = 2;
#else
constexpr std::size_t bounded_sequences = 12;
#endif
constexpr std::uint64_t bounded_seed = 7919;

std::uint64_t from_environment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

class Edit_sequences : public placement_test::Project_host {
protected:
    Edit_sequences() : Project_host("stavework-edit-sequences") {}

    // Where a failing sequence's files are kept: beside the test's binary, so that they
    // outlive the test's own folder.
    static std::filesystem::path kept() { return std::filesystem::current_path() / "edit-sequence-failures"; }

    // The house a seed gives: every fourth the sample house, else a generated one.
    static json house(std::uint64_t seed, chooser& pick) {
        return seed % 4 == 0 ? sample_house() : generated_house(pick);
    }

    // Runs one sequence; on a failure shrinks it and reports the scenario.
    void run_sequence(std::uint64_t seed) {
        seeded_chooser pick(seed);
        generated g = run_generated(host(), folder_.path(), pick, house(seed, pick));
        if (!g.result.failed()) return;
        outcome result = g.result;
        const std::vector<user_step> steps = shrunk(host(), folder_.path(), g.project, g.steps, result);
        ADD_FAILURE() << "seed " << seed << ", shrunk from " << g.steps.size() << " steps "
                      << failure_report(kept(), "seed-" + std::to_string(seed), g.project, steps, result);
    }

    // A selection and the command after it are one step of the user's.
    static std::vector<user_step> user_steps(const std::vector<json>& scenario) {
        std::vector<user_step> steps;
        for (const json& s : scenario) {
            if (!steps.empty() && steps.back().scenario.back().contains("select")) steps.back().scenario.push_back(s);
            else steps.push_back(user_step{{s}});
        }
        return steps;
    }

    // The names of the walls whose frames are marked out of date once the steps are taken.
    std::set<std::string> out_of_date_after(const json& project, const std::vector<json>& scenario) {
        sequence_run run(host(), folder_.path(), project);
        for (const user_step& s : user_steps(scenario)) EXPECT_TRUE(run.take(s)) << s.text();
        std::map<std::string, std::string> names;
        for (const wall_view& w : walls_of(host().model())) names[guid_text(host().named_element(w.name)->guid)] = w.name;
        std::set<std::string> out;
        for (const auto& [wall, content] : placement_test::frames_of_project(host()))
            if (out_of_date(content)) out.insert(names[wall]);
        return out;
    }

    // A fixed sequence of scenario steps on a project: it must pass.
    void expect_passes(const json& project, const std::vector<json>& scenario) {
        const std::vector<user_step> steps = user_steps(scenario);
        const outcome o = replay(host(), folder_.path(), project, steps);
        EXPECT_TRUE(o.valid) << "a step could not be taken";
        EXPECT_EQ(o.failure, "") << "after step " << o.failed_at;
    }

    // A shrunk sequence on the house of the seed it was found with.
    struct seeded_case {
        std::uint64_t seed;
        std::vector<json> scenario;
    };
    // Each case must pass.
    void expect_cases_pass(const std::vector<seeded_case>& cases) {
        for (const seeded_case& c : cases) {
            SCOPED_TRACE(c.seed);
            seeded_chooser pick(c.seed);
            expect_passes(house(c.seed, pick), c.scenario);
        }
    }
    // The case must pass and leave exactly these walls' frames marked out of date.
    void expect_case_leaves_out_of_date(const seeded_case& c, const std::set<std::string>& out_of_date) {
        SCOPED_TRACE(c.seed);
        seeded_chooser pick(c.seed);
        const json project = house(c.seed, pick);
        expect_passes(project, c.scenario);
        EXPECT_EQ(out_of_date_after(project, c.scenario), out_of_date);
    }
};

// The generated house of the first seed: W2 and W3 the south-east and east walls, W4 the
// north wall, W5 the bay, W6 the west wall, W7 the inner wall from the south side (W2's)
// to the north.
json first_house() {
    seeded_chooser pick(bounded_seed);
    return generated_house(pick);
}
const json frame_some = {{"select", {{"named", {"W2", "W3", "W4", "W5"}}}}};
const json place = {{"command", "Place Frames"}};
const json wall_against_w2 = {{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {7.411, 0.0}}, {"to", {6.138, 1.273}}}}};

// Mitring a corner rewrites the north frame, whose inner wall has no frame: its middle
// junction keeps the flag a fresh placement gives it.
TEST_F(Edit_sequences, MitringKeepsTheMiddleJunctionOfAWallWithoutAFrame) {
    expect_passes(first_house(),
                  {frame_some, place, {{"select", {{"named", {"W4", "W5"}}, {"linked", frame_part}}}},
                   {{"command", "Corner to Mitre"}}});
}

// A wall drawn against a framed wall's side marks that frame out of date.
TEST_F(Edit_sequences, AWallDrawnAgainstAFramedWallMarksItsFrameOutOfDate) {
    expect_passes(first_house(), {frame_some, place, wall_against_w2});
}

// Deleting a wall rewrites its neighbours' junctions with it; a neighbour that was out of
// date stays so.
TEST_F(Edit_sequences, DeletingAWallLeavesAnOutOfDateNeighbourOutOfDate) {
    expect_passes(first_house(), {frame_some, place, wall_against_w2, {{"delete", "W7"}}});
}

// A wall drawn from the west wall's side of the sample house to the corner of "North" and
// "Bay": three wall ends meet at one point. "Update Frames" relinks every selected wall,
// and a wall linked later must not join again an end that a wall linked earlier in the
// same run already joined, or the corner comes out as neither wall's own linking nor a
// fresh placement gives it (one end mitred to two walls, the third abutting the wrong one).
const json wall_to_the_bay_corner = {
    {"add", {{"wall", "N1"}, {"like", "North"}, {"from", {0.0, 2.85}}, {"to", {2.0, 8.0}}}}};
const json all_walls = {{"select", "walls"}};
const json update = {{"command", "Update Frames"}};

TEST_F(Edit_sequences, UpdatingThreeWallsMetAtOnePointKeepsTheCornerOfAFreshPlacement) {
    const json without_north = {
        {"select", {{"named", {"South West", "East", "Bay", "Hall", "Bedroom", "N1"}}}}};
    for (const json& selection : {without_north, all_walls}) {
        SCOPED_TRACE(selection.dump());
        expect_passes(sample_house(), {wall_to_the_bay_corner, all_walls, place, selection, update});
    }
}

// The wall drawn to the corner of "North" and "Bay" abuts "Bay" there and only meets
// "North"; once "North" moves off the point the new wall's end meets "Bay" end to end in a
// fresh placement, so its frame must be marked out of date: every wall met at an end is
// linked, not only the one joined.
TEST_F(Edit_sequences, MovingAWallMetButNotJoinedAtAnEndMarksTheFrameThatMetIt) {
    expect_passes(sample_house(),
                  {wall_to_the_bay_corner, all_walls, place, {{"move", {{"wall", "North"}, {"by", {-0.139, -0.338}}}}}});
}

// "Garden", a block wall without a frame, abuts the east wall's side: deleting it takes the
// east frame's junction with it, which would otherwise name a wall that is gone.
TEST_F(Edit_sequences, DeletingAWallWithoutAFrameTakesItsJunctionFromTheFrameItAbutted) {
    expect_passes(sample_house(), {all_walls, place, {{"delete", "Garden"}}});
}

// "Flip Junction" between "Bay" and "West" rewrites the bay's frame; after "North" was
// moved the frame stays out of date, as its end at "North" was not relinked.
TEST_F(Edit_sequences, FlippingAJunctionKeepsAFrameOutOfDateAtItsOtherEnd) {
    expect_passes(sample_house(),
                  {all_walls, place, {{"move", {{"wall", "North"}, {"by", {0.108, 0.514}}}}},
                   {{"select", {{"named", {"Bay", "West"}}, {"linked", frame_part}}}}, {{"command", "Flip Junction"}}});
}

// "Place Frames" keeps the junctions existing frames hold. The bay's end and the west
// wall's start meet where the new wall ends: placed first, the bay's frame joins the west
// wall end to end there and keeps that join when the new wall is framed later, which then
// abuts the bay; a fresh placement of the same walls joins the bay with the new wall
// instead. Both agree with their neighbours, and "Update Frames" on every wall gives the
// fresh arrangement.
TEST_F(Edit_sequences, PlacingAFrameWhereThreeWallEndsMeetKeepsTheJoinsOfFramesThere) {
    seeded_chooser pick(bounded_seed + 2);
    const json house = generated_house(pick);
    const json to_the_bay_end = {{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {8.2, 4.05}}, {"to", {0.0, 6.4}}}}};
    expect_passes(house, {to_the_bay_end, {{"select", {{"named", {"W5", "W7", "W8", "W9"}}}}}, place,
                          {{"select", {{"named", {"W2", "W5", "W7", "W8", "W9", "N1"}}}}}, place, all_walls, update});
}

// The same point framed in three runs, each leaving the frames placed before it untouched:
// the bay and the new wall join end to end there and the west wall's start abuts one of
// them. Which one must not depend on the order the runs link them in, or the bay's frame,
// placed first, keeps a junction with the west wall whose frame, placed last, abuts the new
// wall.
TEST_F(Edit_sequences, AWallEndWhereTwoFramesJoinAbutsTheSameOneWhicheverIsPlacedFirst) {
    seeded_chooser pick(bounded_seed + 2);
    const json house = generated_house(pick);
    const json to_the_bay_end = {{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {8.2, 4.05}}, {"to", {0.0, 6.4}}}}};
    expect_passes(house, {to_the_bay_end, {{"select", {{"named", {"W5", "W7", "W8", "W9"}}}}}, place,
                          {{"select", {{"named", {"W2", "W5", "W7", "W8", "W9", "N1"}}}}}, place,
                          {{"select", {{"named", {"W4", "W6", "W7", "W8"}}}}}, place});
}

// A wall drawn out from the corner of "South West" and "West", everything framed, then
// "Update Frames" on some walls, "West" among them but neither of the others met there:
// the update rewrites only its selection, so the west frame's end keeps to how the two
// unselected frames met there rather than joining one of them afresh, which would leave
// both holding junctions their partners' frames no longer name.
TEST_F(Edit_sequences, UpdatingSomeFramesKeepsTheJunctionsOfTheOthersAtTheirCorner) {
    const json out_of_the_corner = {
        {"add", {{"wall", "N1"}, {"like", "North"}, {"from", {0.0, 0.0}}, {"to", {-1.556, 1.556}}}}};
    expect_passes(sample_house(), {out_of_the_corner, all_walls, place,
                                   {{"select", {{"named", {"South East", "West", "Hall", "Bedroom"}}}}}, update});
}

// "South West" stretched so that it runs a little uphill, then a wall drawn to its start:
// "Update Frames" on every wall measures the new wall's end against the south-west wall's
// line as it is now, not against the frame edge its old frame was written with, so the
// junction's angle and place are a fresh placement's.
TEST_F(Edit_sequences, UpdatingAStretchedWallMeasuresTheWallsAbuttingItOnItsNewLine) {
    expect_passes(sample_house(),
                  {all_walls, place, {{"stretch", {{"wall", "South West"}, {"end", "end"}, {"to", {5.49, 0.162}}}}},
                   {{"add", {{"wall", "N1"}, {"like", "South West"}, {"from", {1.987, 8.493}}, {"to", {0.0, 0.0}}}}},
                   all_walls, update});
}

// A framed wall moved or stretched away from a corner keeps, in its frame (out of date),
// the junction with the wall it met there. A wall placed where that end now lies joins it
// as a fresh placement does, rather than taking the stale junction as the end's own and
// abutting its side: "North" stretched off its corner with the bay, a new wall from its new
// end; "W2" moved off the south wall's line, a new wall from a point on its new line.
TEST_F(Edit_sequences, AJunctionWhosePartnerNoLongerMeetsTheEndIsNotKept) {
    const json new_wall_from_north = {
        {"add", {{"wall", "N1"}, {"like", "South West"}, {"from", {1.987, 8.493}}, {"to", {0.0, 0.0}}}}};
    expect_passes(sample_house(),
                  {all_walls, place, {{"stretch", {{"wall", "North"}, {"end", "end"}, {"to", {1.987, 8.493}}}}},
                   new_wall_from_north, {{"select", {{"named", {"Bedroom", "Garden", "N1"}}}}}, place});
    seeded_chooser pick(120029);
    expect_passes(house(120029, pick),
                  {all_walls, place, {{"move", {{"wall", "W2"}, {"by", {0.511, 0.218}}}}},
                   {{"add", {{"wall", "N2"}, {"like", "W5"}, {"from", {3.731, 0.218}}, {"to", {0.0, 6.123}}}}}, all_walls,
                   place});
}

// Where four wall ends meet (the new walls N2 and N3 at the corner of the bay and the west
// wall), "Update Frames" of some of them leaves the west wall's frame as it was: the end
// joined with it in that frame is joined with it again first, whichever walls the update
// takes first, so the frames left alone and the frames rewritten still name each other.
TEST_F(Edit_sequences, UpdatingSomeWallsWhereFourEndsMeetJoinsFirstTheEndAnUnselectedFrameNames) {
    seeded_chooser pick(120019);
    expect_passes(house(120019, pick),
                  {{{"move", {{"wall", "W5"}, {"by", {-0.235, -0.542}}}}},
                   {{"add", {{"wall", "N1"}, {"like", "W9"}, {"from", {0.0, 3.045}}, {"to", {-0.707, 2.338}}}}},
                   {{"select", {{"named", {"W1", "W2", "W3", "W6", "W8"}}}}}, place,
                   {{"add", {{"wall", "N2"}, {"like", "W6"}, {"from", {11.2, 0.0}}, {"to", {0.0, 5.8}}}}},
                   {{"select", {{"named", {"W4", "W7", "W9", "N1", "N2"}}}}}, place,
                   {{"add", {{"wall", "N3"}, {"like", "W2"}, {"from", {0.0, 5.8}}, {"to", {3.0, 5.8}}}}},
                   {{"select", {{"named", {"W1", "W2", "W4", "W9", "N1", "N3"}}}}}, place, all_walls, update,
                   {{"select", {{"named", {"W9", "N2", "N3"}}}}}, update});
}

// A wall without a frame (N3) ends where the bay's end and the west wall's start meet, and
// abuts the bay's frame there; deleting the west wall joins the bay's end with the new wall
// end to end, so the bay's frame no longer holds a junction with it along its side.
TEST_F(Edit_sequences, DeletingAWallTakesTheJunctionOfAnUnframedWallThatAbuttedAtItsEnd) {
    seeded_chooser pick(120022);
    expect_passes(house(120022, pick),
                  {{{"add", {{"wall", "N1"}, {"like", "W8"}, {"from", {6.88, 5.496}}, {"to", {7.587, 6.203}}}}},
                   {{"select", {{"named", {"W3", "W4", "W6", "N1"}}}}}, place,
                   {{"add", {{"wall", "N2"}, {"like", "N1"}, {"from", {5.794, 8.3}}, {"to", {6.677, 5.477}}}}},
                   {{"add", {{"wall", "N3"}, {"like", "W6"}, {"from", {6.103, 7.312}}, {"to", {0.0, 6.7}}}}},
                   {{"select", {{"named", {"W5", "W7", "W8", "N1", "N2"}}}}}, place, {{"delete", "W6"}}});
}

// A wall without a frame (N1) drawn from the inner wall's start to the corner of the bay
// and the west wall, the bay framed before the west wall: the bay's end joins N1 and the
// west wall's start, reaching neither frame, stands free. Deleting the bay leaves N1 alone
// there, and the west wall's start, which named no wall, is relinked all the same and
// mitres with N1, as in a fresh placement.
TEST_F(Edit_sequences, DeletingAWallRelinksAnEndThatStoodFreeWhereItMet) {
    seeded_chooser pick(7800141);
    expect_passes(house(7800141, pick),
                  {{{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {7.14, 0.0}}, {"to", {0.0, 3.2}}}}},
                   {{"select", {{"named", {"W2", "W5", "W7", "W9"}}}}}, place,
                   {{"select", {{"named", {"W1", "W2", "W3", "W6", "W9"}}}}}, place, {{"delete", "W5"}}});
}

// Four wall ends at the corner of "North" and "Bay" (two new walls drawn there), every wall
// placed with the existing frames left untouched: the new walls' frames join as a placement
// of all of them would, and their outlines run to their own junctions there; a frame left
// untouched that a write would now change is marked out of date.
TEST_F(Edit_sequences, NewFramesWhereFourEndsMeetFollowTheirOwnJunctions) {
    expect_passes(sample_house(),
                  {all_walls, place, {{"delete", "Hall"}},
                   {{"add", {{"wall", "N1"}, {"like", "North"}, {"from", {13.575, 5.0}}, {"to", {2.0, 8.0}}}}},
                   {{"add", {{"wall", "N2"}, {"like", "Bay"}, {"from", {2.0, 8.0}}, {"to", {1.076, 8.383}}}}}, all_walls,
                   place});
}

// Two new walls drawn to the point where the second inner wall starts on the first one's
// side: three ends there, all on that side. Each abuts the side; none is first joined end
// to end with the others, which would leave a junction with an end that then abuts the
// side instead.
TEST_F(Edit_sequences, EndsMetOnAWallsSideAllAbutThatSide) {
    seeded_chooser pick(500054);
    expect_passes(house(500054, pick),
                  {{{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {11.4, 6.7}}, {"to", {7.41, 3.35}}}}},
                   {{"add", {{"wall", "N3"}, {"like", "N1"}, {"from", {0.0, 6.7}}, {"to", {7.41, 3.35}}}}}, all_walls,
                   place});
}

// The bay stretched to the south-east corner: three ends there. Mitring the east wall with
// the bay moves their corner off the south wall's line, so the south wall's end, which was
// joined with the east wall, reaches neither frame: it stands free rather than keeping a
// junction with a wall whose frame names the bay there now.
TEST_F(Edit_sequences, AnEndThatAMitreLeavesOutsideBothFramesStandsFree) {
    seeded_chooser pick(500042);
    expect_passes(house(500042, pick),
                  {{{"stretch", {{"wall", "W5"}, {"end", "end"}, {"to", {8.5, 0.0}}}}},
                   {{"select", {{"named", {"W2", "W3", "W5", "W6"}}}}}, place,
                   {{"select", {{"named", {"W3", "W5"}}, {"linked", frame_part}}}}, {{"command", "Corner to Mitre"}}});
}

// A wall drawn from the point where the two south walls meet in line, placed after the
// others: its end abuts one of them, and the other's end, kept joined in line with the
// first, is left so rather than also abutting the new wall's end.
TEST_F(Edit_sequences, AnEndKeptJoinedWithAnotherWallMetThereIsLeftAsItIs) {
    seeded_chooser pick(1200007);
    expect_passes(house(1200007, pick),
                  {all_walls, place, {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {7.112, 0.0}}, {"to", {7.724, -1.478}}}}},
                   all_walls, update, all_walls, place});
}

// A wall drawn from the corner of "Bay" and "West" into the house, framed and updated with
// the others.
TEST_F(Edit_sequences, AWallFromACornerIntoTheHouseIsFramedAsInAFreshPlacement) {
    const json from_the_west = {{"add", {{"wall", "N1"}, {"like", "Bedroom"}, {"from", {0.0, 6.0}}, {"to", {4.0, 4.0}}}}};
    expect_passes(sample_house(), {from_the_west, all_walls, place, all_walls, update});
}

// Corners of two of three walls met at one point, flipped or mitred. A wall drawn to the
// point where "South West" and "South East" meet in line: placed, the new wall's end joins
// "South West" and "South East" abuts the new wall's side; joined end to end, the two south
// walls leave the new wall's end to abut one of them, and its frame must no longer hold the
// junction with "South East". A wall drawn from where "Bedroom" abuts "Hall": both abut
// "Hall"; joined end to end, neither does, and the hall's frame must no longer hold
// junctions with them.
TEST_F(Edit_sequences, EditingACornerOfTwoOfThreeWallsMetAtOnePointRelinksTheThird) {
    struct corner_case {
        json added;
        std::vector<std::string> edited;
    };
    const std::vector<corner_case> cases = {
        {{{"add", {{"wall", "N1"}, {"like", "South West"}, {"from", {0.0, 4.2}}, {"to", {6.0, 0.0}}}}},
         {"South West", "South East"}},
        {{{"add", {{"wall", "N1"}, {"like", "Bedroom"}, {"from", {8.0, 4.0}}, {"to", {4.5, 7.0}}}}}, {"Bedroom", "N1"}},
    };
    for (const corner_case& c : cases)
        for (const char* command : {"Corner to Mitre", "Flip Junction"}) {
            SCOPED_TRACE(c.added.dump() + " " + command);
            expect_passes(sample_house(), {c.added, all_walls, place,
                                           {{"select", {{"named", c.edited}, {"linked", frame_part}}}},
                                           {{"command", command}}});
        }
}

// A wall drawn at a slant from the point where the inner cross wall abuts the inner
// north-south wall: both ends abut that wall's side, the slanted one's junction point lying
// farther along the side than the wall's thickness. Joined with each other, neither abuts
// the side any more, and the side's frame must drop both junctions, the slanted one too.
// A wall drawn to the north-east corner six degrees off the north wall's line: the north
// wall's start abuts the new wall's side more than a metre along it from the corner (its
// thickness over the small angle's sine); editing the corner of the north and east walls
// joins those two, and the new wall's frame drops that junction too, however shallow.
TEST_F(Edit_sequences, EditingACornerAtAWallsSideDropsASlantedEndsJunctionThere) {
    struct slanted_case {
        std::uint64_t seed;
        json added;
        std::vector<std::string> edited;
    };
    const std::vector<slanted_case> cases = {
        {600003, {{"add", {{"wall", "N2"}, {"like", "W3"}, {"from", {7.21, 3.4}}, {"to", {7.899, 1.737}}}}}, {"N2", "W7"}},
        {8600042, {{"add", {{"wall", "N1"}, {"like", "W4"}, {"from", {0.357, 4.758}}, {"to", {7.5, 5.5}}}}}, {"W4", "W3"}},
    };
    for (const slanted_case& c : cases) {
        seeded_chooser pick(c.seed);
        const json house = generated_house(pick);
        for (const char* command : {"Flip Junction", "Corner to Mitre"}) {
            SCOPED_TRACE(std::to_string(c.seed) + " " + command);
            expect_passes(house, {c.added, all_walls, place, {{"select", {{"named", c.edited}, {"linked", frame_part}}}},
                                  {{"command", command}}});
        }
    }
}

// "Update Frames" of some walls relinks their ends, and a frame left unwritten that meets
// them may then say otherwise than their new rows: it is marked out of date, and only it
// (frames out of date before stay so).
// Mitring the cross wall with a slanted wall drawn from where it abuts the inner wall's
// side leaves the inner wall's frame without those junctions; updated, the two abut that
// side again. Two walls stretched to the end of the south-west wall, the south-east wall
// over it: updated apart, the first update joins the south-west wall's end with the bay's
// end to end, and the bay's update keeps that join (the south-west frame names it) rather
// than abutting the south-east wall's side, so no frame is left disagreeing and none is
// newly marked. "Place Frames" that leaves the
// framed walls it was given untouched does the same for them: two walls drawn from the end
// of a slanted wall by the south-east corner, the first framed, then the second, whose end
// joins the slanted wall's end that the first one's frame abutted.
TEST_F(Edit_sequences, ARunOverSomeWallsMarksTheUnwrittenFramesItLeavesStaleAndOnlyThose) {
    struct update_case {
        const char* what;
        std::uint64_t seed;
        std::vector<json> scenario;
        std::set<std::string> stale;  // the walls whose frames the last command leaves out of date
    };
    const auto named = [](std::vector<std::string> walls) { return json{{"select", {{"named", walls}}}}; };
    const auto frames = [](std::vector<std::string> walls) {
        return json{{"select", {{"named", walls}, {"linked", frame_part}}}};
    };
    const std::vector<update_case> cases = {
        {"mitred at a side",
         4000006,
         {{{"add", {{"wall", "N1"}, {"like", "W3"}, {"from", {6.045, 2.95}}, {"to", {7.883, 1.112}}}}}, all_walls, place,
          frames({"W7", "N1"}), {{"command", "Corner to Mitre"}}, named({"W2", "W3", "W7", "N1"}), update},
         {"W6"}},
        {"stretched over an end",
         4100019,
         {all_walls, place, {{"stretch", {{"wall", "W2"}, {"end", "start"}, {"to", {2.484, 0.0}}}}},
          {{"stretch", {{"wall", "W5"}, {"end", "end"}, {"to", {2.774, 0.0}}}}}, named({"W1", "W2", "W7"}), update,
          named({"W5", "W7", "W8"}), update},
         {}},
        {"left untouched by a placement",
         4100026,
         {{{"add", {{"wall", "N2"}, {"like", "W4"}, {"from", {9.774, -0.554}}, {"to", {8.855, -1.473}}}}},
          named({"W1", "W2", "W3", "N2"}), place,
          {{"add", {{"wall", "N3"}, {"like", "W7"}, {"from", {8.855, -1.473}}, {"to", {0.001, -0.445}}}}},
          {{"add", {{"wall", "N4"}, {"like", "W4"}, {"from", {8.855, -1.473}}, {"to", {7.37, -2.958}}}}},
          named({"W2", "W3", "W7", "N3"}), place, named({"W2", "W4", "W5", "W6", "N4"}), place},
         {"N3"}},
    };
    for (const update_case& c : cases) {
        SCOPED_TRACE(c.what);
        seeded_chooser pick(c.seed);
        const json project = house(c.seed, pick);
        expect_passes(project, c.scenario);
        std::vector<json> before_last = c.scenario;
        before_last.pop_back();
        before_last.pop_back();
        const std::set<std::string> before = out_of_date_after(project, before_last);
        const std::set<std::string> after = out_of_date_after(project, c.scenario);
        for (const std::string& w : c.stale) {
            EXPECT_FALSE(before.count(w)) << w << " was up to date before the last command";
            EXPECT_TRUE(after.count(w)) << w << " is left stale by the last command";
        }
        std::set<std::string> others = after;
        for (const std::string& w : c.stale) others.erase(w);
        std::set<std::string> kept;
        for (const std::string& w : others)
            if (before.count(w)) kept.insert(w);
        EXPECT_EQ(others, kept) << "no other frame is newly marked out of date";
    }
}

// A wall drawn from the corner of the north and west walls into the house, its reference
// line on a face so that its centre line misses that corner: linked first, it joins the
// north wall, whose frame edge then stops short of the corner, and the west wall's start
// meets both walls' ends but joins neither. It stands free rather than being written
// "not linked".
TEST_F(Edit_sequences, AnEndThatJoinsNoneOfTheWallsItMeetsIsAFreeEnd) {
    seeded_chooser pick(120007);
    const json house = generated_house(pick);
    const json from_the_corner = {{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {0.0, 5.3}}, {"to", {5.198, 2.65}}}}};
    expect_passes(house, {from_the_corner, all_walls, place});
    expect_passes(house, {from_the_corner, all_walls, place, all_walls, update});
}

// The north wall's end stretched along its line past the corner with the west wall: the
// west wall's start, joined end to end with it, now abuts its side, so the west frame's
// junction changed and must be marked out of date, though the north wall's start and line
// stayed where they were.
TEST_F(Edit_sequences, StretchingAWallPastACornerMarksTheFrameThatNowAbutsItsSide) {
    seeded_chooser pick(120059);
    const json house = generated_house(pick);
    expect_passes(house, {{{"select", {{"named", {"W1", "W2", "W3", "W4", "W5", "W6"}}}}},
                          place,
                          {{"stretch", {{"wall", "W4"}, {"end", "end"}, {"to", {-0.088, 6.5}}}}}});
}

// "West" stretched to the point where the two south walls meet in line, framed, then
// "South East" stretched back over the end of "South West": both the south-west wall's end
// and the west wall's end lie on the south-east wall's side there. The south-west wall runs
// along that side and cannot abut it, so its end joins the west wall's end to end; the west
// wall's end keeps that join rather than abutting the side too, which would leave the
// south-west frame naming an end that no longer names it.
TEST_F(Edit_sequences, AnEndJoinedEndToEndWhereWallsLieOverEachOtherKeepsThatJoin) {
    expect_passes(sample_house(), {{{"stretch", {{"wall", "West"}, {"end", "end"}, {"to", {6.0, 0.0}}}}}, all_walls, place,
                                   {{"stretch", {{"wall", "South East"}, {"end", "start"}, {"to", {5.758, 0.0}}}}},
                                   all_walls, update});
}

// The south-east wall's start stretched back over the south-west wall, past the point where
// the inner wall starts: that end lies on both walls' sides. It abuts one of them, and only
// that one's frame holds it as a middle junction; abutting the second as well would leave
// the first naming an end that no longer names it.
TEST_F(Edit_sequences, AnEndOnTheSidesOfTwoWallsLyingOverEachOtherAbutsOne) {
    seeded_chooser pick(7400009);
    expect_passes(house(7400009, pick), {{{"stretch", {{"wall", "W2"}, {"end", "start"}, {"to", {5.151, 0.0}}}}},
                                         {{"select", {{"named", {"W1", "W3", "W4", "W5", "W7"}}}}}, place});
}

// The inner wall W7 stretched through the east wall W3 after a new wall N1 was drawn to
// W7's end there: N1's end lies on both walls' sides. A fresh placement links W3 first
// (walls are linked in the order of their GUIDs) and N1's end abuts W3. "Update Frames" on
// some walls, W7 and N1 among them but not W3, must leave the end to W3 all the same, so
// that W7's rewritten frame holds no junction with N1, as in a fresh placement:
// - N1 without a frame: W7 is linked, and W3's frame, out of date since N1 was drawn
//   against it, stays so;
// - N1 framed, its GUID before both walls': N1 links its own end first and would take the
//   selected W7 before the unselected W3.
TEST_F(Edit_sequences, AnEndOnTheSidesOfTwoWallsAbutsTheOneAFreshPlacementLinksFirst) {
    struct sides_case {
        const char* what;
        std::vector<json> scenario;
        bool east_stale;  // whether W3's frame is left out of date
    };
    const json new_wall = {{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {5.88, 7.6}}, {"to", {9.8, 3.8}}}}};
    const json second_wall = {{"add", {{"wall", "N3"}, {"like", "W8"}, {"from", {5.88, 7.6}}, {"to", {7.506, 9.226}}}}};
    const json stretch_inner = {{"stretch", {{"wall", "W7"}, {"end", "end"}, {"to", {9.918, 3.8}}}}};
    const json some_walls = {{"select", {{"named", {"W2", "W4", "W7", "N1", "N3"}}}}};
    const std::vector<sides_case> cases = {
        {"the new wall without a frame", {all_walls, place, new_wall, second_wall, stretch_inner, some_walls, update}, true},
        {"the new wall framed",
         {new_wall, second_wall, all_walls, place, stretch_inner, all_walls, update, some_walls, update},
         false},
    };
    seeded_chooser pick(7800099);
    const json project = house(7800099, pick);
    for (const sides_case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_passes(project, c.scenario);
        const std::set<std::string> stale = out_of_date_after(project, c.scenario);
        EXPECT_EQ(stale.count("W3") == 1, c.east_stale);
        for (const char* w : {"W2", "W4", "W7"}) EXPECT_FALSE(stale.count(w)) << w << " was rewritten";
        const std::string inner = guid_text(host().named_element("W7")->guid);
        const std::string added = guid_text(host().named_element("N1")->guid);
        const placement_test::project_frames frames = placement_test::frames_of_project(host());
        ASSERT_TRUE(frames.count(inner));
        EXPECT_FALSE(frames.at(inner).count("middle with " + added)) << "W7's frame holds N1's end";
    }
}

// Three wall ends at one point, the corner of two of them mitred or flipped by the user:
// the third wall's end abuts the pair, where a fresh placement joins it with one of them,
// until "Update Frames" on every wall relinks them all as a fresh placement does. Which walls
// join there, the third wall's end, its partner's middle junction and the frames' lengths
// are the user's choice and not compared with a fresh placement; the frames still agree
// with each other, and so are the middle junctions along the corner's frames but for where
// they lie along a frame whose start the choice moved. A new wall drawn to the end of the
// bay, mitred with it; a new wall drawn up from the end of the north wall, flipped with it;
// a new wall drawn out of the south-west corner, mitred with the south wall.
TEST_F(Edit_sequences, TheThirdWallAtACornerTheUserChoseFollowsThatChoice) {
    expect_cases_pass({
        {4000034,
         {all_walls, place, {{"add", {{"wall", "N4"}, {"like", "W5"}, {"from", {7.675, 6.741}}, {"to", {0.0, 5.9}}}}},
          {{"select", {{"named", {"W7", "W8", "N4"}}}}}, place,
          {{"select", {{"named", {"W5", "N4"}}, {"linked", frame_part}}}}, {{"command", "Corner to Mitre"}}, all_walls,
          update}},
        {4100005,
         {{{"select", {{"named", {"W1", "W2", "W3", "W4", "W5", "W7", "W8"}}}}}, place, {{"delete", "W2"}},
          {{"move", {{"wall", "W6"}, {"by", {0.48, -0.232}}}}},
          {{"add", {{"wall", "N1"}, {"like", "W4"}, {"from", {0.0, 2.72}}, {"to", {9.7, 6.4}}}}},
          {{"add", {{"wall", "N2"}, {"like", "W3"}, {"from", {4.996, 0.0}}, {"to", {9.7, 0.0}}}}},
          {{"add", {{"wall", "N3"}, {"like", "N1"}, {"from", {0.0, 6.4}}, {"to", {0.0, 7.7}}}}},
          {{"add", {{"wall", "N4"}, {"like", "W8"}, {"from", {9.7, 6.4}}, {"to", {8.003, 4.703}}}}},
          {{"select", {{"named", {"W7", "N1", "N2", "N3", "N4"}}}}}, place,
          {{"select", {{"named", {"W4", "N3"}}, {"linked", frame_part}}}}, {{"command", "Flip Junction"}}, all_walls,
          update}},
        {7300089,
         {all_walls, place, {{"add", {{"wall", "N2"}, {"like", "W7"}, {"from", {4.919, 0.0}}, {"to", {5.493, 1.386}}}}},
          {{"add", {{"wall", "N3"}, {"like", "N2"}, {"from", {0.0, 0.0}}, {"to", {0.497, -1.201}}}}},
          {{"select", {{"named", {"W1", "W3", "W4", "W8", "N2", "N3"}}}}}, place,
          {{"select", {{"named", {"N3", "W1"}}, {"linked", frame_part}}}}, {{"command", "Corner to Mitre"}}, all_walls,
          update}},
    });
}

// A wall turned about one end since its frame was written, then a new wall drawn to abut
// its side, and every wall placed with the existing frames left untouched: the turned
// wall's frame, out of date, still holds its junctions where its old line met the walls
// there. The new wall's end abuts the turned wall as it stands now, at the angle and place
// a fresh placement gives, to the nanometre:
// - "Bay" stretched at its end turns about its corner with "North", and the new wall runs
//   out from that corner nearly in line with the bay: the frame's old corner lies off the
//   bay's line, and a side through it lies a few hundredths of a degree off;
// - the inner wall W8 stretched at its start turns about its end on the east wall, and the
//   new wall runs from a point of W8's side to the south wall: the side's points taken onto
//   W8's line lie elsewhere along it than the ones a fresh placement has, and the new end
//   meets that line at the same point whichever two points of it bound the side.
TEST_F(Edit_sequences, AnEndAbuttingAWallTurnedSinceItsFrameWasWrittenMeetsTheWallAsItStands) {
    struct turned_case {
        const char* what;
        std::uint64_t seed;  // of the generated house; 0 for the sample house
        std::vector<json> scenario;
    };
    const std::vector<turned_case> cases = {
        {"the bay turned about its corner with the north wall",
         0,
         {all_walls, place, {{"stretch", {{"wall", "Bay"}, {"end", "end"}, {"to", {0.061, 6.669}}}}},
          {{"add", {{"wall", "N1"}, {"like", "East"}, {"from", {2.0, 8.0}}, {"to", {3.838, 9.838}}}}}, all_walls, place}},
        {"an inner wall turned about its end on the east wall",
         7800034,
         {{{"add", {{"wall", "N3"}, {"like", "W1"}, {"from", {7.932, 6.571}}, {"to", {5.899, 5.729}}}}},
          {{"select", {{"named", {"W1", "W3", "W5", "W7", "W8", "N3"}}}}}, place,
          {{"stretch", {{"wall", "W8"}, {"end", "start"}, {"to", {6.279, 3.987}}}}},
          {{"add", {{"wall", "N4"}, {"like", "W2"}, {"from", {7.066, 3.845}}, {"to", {3.959, 0.0}}}}}, all_walls, place}},
    };
    for (const turned_case& c : cases) {
        SCOPED_TRACE(c.what);
        seeded_chooser pick(c.seed);
        expect_passes(c.seed == 0 ? sample_house() : house(c.seed, pick), c.scenario);
    }
}

// An end abutting a side meets it where the side's wall stands, whatever junctions the
// side's frame holds at its own ends, which bound it: the south wall W1 moved and stretched
// over W2 and framed, so that its end joins W2, then W2 deleted, which frees that end while
// W6's start still abuts W1; new walls framed in parts; new walls framed, then a wall
// deleted. In each the side's frame edge ends elsewhere than in a fresh placement, and the
// ends' frames are still the ones a fresh placement gives, to the nanometre.
TEST_F(Edit_sequences, AnEndAbuttingASideMeetsItWhereverTheSidesFrameEdgeEnds) {
    expect_cases_pass({
        {7700014,
         {{{"move", {{"wall", "W1"}, {"by", {-0.28, 0.425}}}}},
          {{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {4.793, 0.0}}}}}, all_walls, place, {{"delete", "W2"}}}},
        {7700069,
         {{{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {2.157, 0.0}}, {"to", {1.026, 1.131}}}}},
          {{"stretch", {{"wall", "W5"}, {"end", "start"}, {"to", {1.138, 6.426}}}}},
          {{"select", {{"named", {"W1", "W4", "W5", "W6"}}}}}, place,
          {{"add", {{"wall", "N2"}, {"like", "N1"}, {"from", {0.569, 6.013}}, {"to", {-1.269, 7.851}}}}},
          {{"add", {{"wall", "N3"}, {"like", "W1"}, {"from", {1.073, 1.084}}, {"to", {-0.049, -0.09}}}}},
          {{"add", {{"wall", "N4"}, {"like", "W5"}, {"from", {10.2, 3.74}}, {"to", {1.138, 6.426}}}}},
          {{"select", {{"named", {"W3", "W4", "W5", "N1", "N2", "N3"}}}}}, place}},
        {8200093,
         {{{"add", {{"wall", "N1"}, {"like", "W5"}, {"from", {7.0, 0.0}}, {"to", {0.0, 7.8}}}}},
          {{"add", {{"wall", "N2"}, {"like", "W8"}, {"from", {4.9, 2.34}}, {"to", {4.9, 5.14}}}}}, all_walls, place,
          {{"delete", "W5"}}}},
    });
}

// The inner wall W7 moved off the south wall, the north wall's start stretched to W7's
// new start and a new wall N1 drawn to that point and framed alone: three ends there, and
// N1's frame holds W7's end as abutting its side, while W7's frame, out of date since the
// move, still names the south wall at that end. Deleting the north wall joins N1's end
// with W7's end to end; N1's frame must then drop the junction along its side with W7,
// whatever W7's stale frame names there.
TEST_F(Edit_sequences, DeletingAWallRelinksAnEndWhoseFrameNamesAWallItNoLongerMeets) {
    seeded_chooser pick(7300141);
    expect_passes(house(7300141, pick),
                  {all_walls, place, {{"move", {{"wall", "W7"}, {"by", {-0.43, 0.341}}}}},
                   {{"stretch", {{"wall", "W4"}, {"end", "start"}, {"to", {4.38, 0.341}}}}},
                   {{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {6.364, 4.15}}, {"to", {4.38, 0.341}}}}},
                   {{"select", {{"named", {"W2", "W5", "N1"}}}}}, place, {{"delete", "W4"}}});
}

// A new wall N1 drawn out of the house from the point where the inner wall W6 starts on the
// south wall W1's outer face, framed, then the corner of N1 and W6 flipped: N1's start joins
// W6's end to end. Deleting W6 frees N1's start, which lies on W1's side with no other
// wall's end there: it abuts that side, as a fresh placement links it, rather than standing
// free, and W1's frame holds the junction with it.
TEST_F(Edit_sequences, DeletingAWallJoinedAtAnEndOnASideLeavesThatEndAbuttingTheSide) {
    seeded_chooser pick(7600039);
    const json project = house(7600039, pick);
    const std::vector<json> scenario = {
        all_walls, place, {{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {4.5, 0.0}}, {"to", {3.298, -1.202}}}}},
        {{"select", {{"named", {"W2", "W7", "N1"}}}}}, place,
        {{"select", {{"named", {"W6", "N1"}}, {"linked", frame_part}}}}, {{"command", "Flip Junction"}},
        {{"delete", "W6"}}};
    expect_passes(project, scenario);
    sequence_run run(host(), folder_.path(), project);
    for (const user_step& s : user_steps(scenario)) ASSERT_TRUE(run.take(s)) << s.text();
    const std::string south = guid_text(host().named_element("W1")->guid);
    const std::string added = guid_text(host().named_element("N1")->guid);
    const placement_test::project_frames frames = placement_test::frames_of_project(host());
    ASSERT_TRUE(frames.count(added) && frames.count(south));
    EXPECT_EQ(end_partner_and_kind(frames.at(added), "end at start").first, south);
    EXPECT_TRUE(frames.at(south).count("middle with " + added)) << "the south frame holds no junction with N1";
}

// A new wall N1 drawn to a point on the inner wall W7's side where the second inner wall
// W8 starts, the west wall's start stretched to that point too: three ends there, all on
// W7's side, and each abuts it. Flipping or mitring the corner of N1 and the west wall
// joins those two; W8's end, no part of that corner, still lies on W7's side and keeps
// abutting it, and W7's frame keeps its junction with W8.
TEST_F(Edit_sequences, EditingACornerLeavesAFurtherEndOnASideAbuttingThatSide) {
    seeded_chooser pick(8000005);
    const json house = generated_house(pick);
    for (const char* command : {"Flip Junction", "Corner to Mitre"}) {
        SCOPED_TRACE(command);
        expect_passes(house, {{{"add", {{"wall", "N1"}, {"like", "W8"}, {"from", {8.0, 2.92}}, {"to", {6.4, 3.65}}}}},
                              all_walls, place, {{"stretch", {{"wall", "W6"}, {"end", "start"}, {"to", {6.4, 3.65}}}}},
                              all_walls, update, {{"select", {{"named", {"W6", "N1"}}, {"linked", frame_part}}}},
                              {{"command", command}}});
    }
}

// The inner wall W8 moved and the curved wall W6 stretched so that W6 starts where W8 does,
// nearly in line with it: their centre lines do not cross, and the two ends meet halfway
// between the ends of the centre lines. "Flip Junction" relinks the corner from one of the
// two selected frames, whichever the user picked first; the corner stays where a fresh
// placement makes it, and only the junction kinds are the user's.
TEST_F(Edit_sequences, EndsWhoseCentreLinesDoNotCrossMeetAtOnePointWhicheverIsLinkedFirst) {
    seeded_chooser pick(8000035);
    const json project = house(8000035, pick);
    for (const std::vector<std::string>& picked : {std::vector<std::string>{"W8", "W6"}, std::vector<std::string>{"W6", "W8"}}) {
        SCOPED_TRACE(picked.front() + " picked first");
        expect_passes(project, {{{"move", {{"wall", "W8"}, {"by", {0.355, -0.521}}}}},
                                {{"stretch", {{"wall", "W6"}, {"end", "start"}, {"to", {7.485, 2.579}}}}}, all_walls, place,
                                {{"select", {{"named", picked}, {"linked", frame_part}}}}, {{"command", "Flip Junction"}}});
    }
}

// Two new walls drawn to the corner of the bay and the west wall, framed in parts: four
// ends there, N2's abutting the west wall's side. Flipping the corner of N1 and the bay
// joins those two and the west wall's start abuts N1, so the west frame no longer holds
// N2's end; N2's end, reaching neither frame of the flipped pair, stands free rather than
// keeping a junction with a frame that no longer names it.
TEST_F(Edit_sequences, FlippingACornerFreesAFurtherEndThatAbuttedAWallOfTheCorner) {
    expect_cases_pass({
        {7800170,
         {{{"select", {{"named", {"W1", "W2", "W3", "W4", "W5"}}}}}, place,
          {{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {7.2, 5.0}}, {"to", {0.0, 3.4}}}}},
          {{"select", {{"named", {"W1", "W3", "W6", "N1"}}}}}, place,
          {{"add", {{"wall", "N2"}, {"like", "W6"}, {"from", {2.11, 0.0}}, {"to", {0.0, 3.4}}}}},
          {{"select", {{"named", {"W1", "W3", "W4", "W6", "N2"}}}}}, place,
          {{"select", {{"named", {"W2", "W6", "N1"}}}}}, update,
          {{"select", {{"named", {"N1", "W5"}}, {"linked", frame_part}}}}, {{"command", "Flip Junction"}}}},
        // The same corner framed by an update and a placement of every wall: both new walls'
        // ends abut the west wall's side before the flip.
        {9100039,
         {{{"select", {{"named", {"W1", "W3", "W4"}}}}}, place,
          {{"add", {{"wall", "N1"}, {"like", "W5"}, {"from", {6.84, 5.3}}, {"to", {0.0, 3.5}}}}}, all_walls, place,
          {{"add", {{"wall", "N2"}, {"like", "W5"}, {"from", {5.738, 3.578}}, {"to", {0.0, 3.5}}}}}, all_walls,
          update, all_walls, place, {{"select", {{"named", {"W5", "N1"}}, {"linked", frame_part}}}},
          {{"command", "Flip Junction"}}}},
    });
}

// The north wall's start stretched 8 mm past the end of the east wall, and a wall drawn at
// a slant to that start: the two mitre there, which sets the north frame's start back past
// the east wall's end. That end reaches neither frame and stands free, and the north frame
// holds no junction with it, whichever of the walls is linked first: framed with the slanted
// wall (linked first) or without it (the east wall first), and after "Update Frames" of some
// walls, which leaves the east wall's frame out of date.
TEST_F(Edit_sequences, AnEndAbuttedBeforeAMitreMovedTheCornerPastItStandsFree) {
    seeded_chooser pick(4100022);
    const json project = house(4100022, pick);
    const json stretched = {{"stretch", {{"wall", "W4"}, {"end", "start"}, {"to", {9.008, 6.0}}}}};
    const json slanted = {{"add", {{"wall", "N1"}, {"like", "W4"}, {"from", {6.3, 4.35}}, {"to", {9.008, 6.0}}}}};
    const json without_n1 = {{"select", {{"named", {"W1", "W2", "W3", "W4", "W5", "W6", "W7"}}}}};
    expect_passes(project, {stretched, all_walls, place, slanted, {{"select", {{"named", {"W2", "W4", "W6", "W7"}}}}}, update});
    for (const json& selection : {without_n1, all_walls}) {
        SCOPED_TRACE(selection.dump());
        sequence_run run(host(), folder_.path(), project);
        for (const user_step& s : user_steps({stretched, slanted, selection, place})) ASSERT_TRUE(run.take(s)) << s.text();
        const std::string w3 = guid_text(host().named_element("W3")->guid);
        const std::string w4 = guid_text(host().named_element("W4")->guid);
        const placement_test::project_frames frames = placement_test::frames_of_project(host());
        EXPECT_EQ(end_kinds(frames.at(w3), "end at end").first, "4.000000000") << "the east wall's end stands free";
        EXPECT_FALSE(frames.at(w4).count("middle with " + w3)) << "the north frame holds no junction with it";
        EXPECT_EQ(end_kinds(frames.at(w4), "end at start").first, "8.000000000") << "the north wall's start is mitred";
    }
}

// A wall drawn from where the second inner wall abuts the first, a quarter of a millimetre
// off that point, framed after the others, which are left untouched: its start lies on the
// second inner wall's side and that wall's start on its side. The second inner wall's frame
// keeps its start abutting the first inner wall, so the new frame holds no junction with it
// and, missing its frame edge, the new wall's start stands free, as in a fresh placement.
TEST_F(Edit_sequences, AnEndAFrameLeftUnwrittenHoldsDoesNotAbutANewWallsSide) {
    seeded_chooser pick(7700086);
    expect_passes(house(7700086, pick),
                  {all_walls, place, {{"add", {{"wall", "N1"}, {"like", "W5"}, {"from", {5.749, 3.25}}, {"to", {4.548, 3.747}}}}},
                   all_walls, place});
}

// The south wall W1 stretched along its line over the start of W2, everything framed, then
// a wall N4 drawn at a slant from W2's start and placed with the framed walls left
// untouched: N4's start abuts W1's side, and W2's start, standing free in its unwritten
// frame (W1 runs along it), abuts N4's side there, so N4's frame holds it as a fresh
// placement does.
TEST_F(Edit_sequences, ANewFrameHoldsTheFreeEndOfAnUnwrittenFrameMetWhereItAbutsASide) {
    seeded_chooser pick(7800171);
    expect_passes(house(7800171, pick),
                  {{{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {6.325, 0.0}}}}}, all_walls, place,
                   {{"add", {{"wall", "N4"}, {"like", "W1"}, {"from", {5.17, 0.0}}, {"to", {6.833, 0.689}}}}},
                   {{"select", {{"named", {"W5", "W6", "N4"}}}}}, place});
}

// "South East" stretched a little past its corner with "East", whose start then lies on the
// south-east wall's side, and a new wall N2 drawn from that start, placed with the framed
// walls left untouched. The east frame, marked out of date, still holds its start cornered
// with the south-east wall (stretched before it was framed again) or abutting its side
// (stretched, then framed): N2's start joins the east wall's start end to end as a fresh
// placement does, rather than standing free because of a junction the east frame no longer
// keeps as the walls stand.
TEST_F(Edit_sequences, ANewWallJoinsAnEndThatAnOutOfDateFrameHoldsWithAWallWhoseSideItNowMeets) {
    const json stretch = {{"stretch", {{"wall", "South East"}, {"end", "end"}, {"to", {12.034, 0.0}}}}};
    const json add_n1 = {{"add", {{"wall", "N1"}, {"like", "North"}, {"from", {0.0, 1.65}}, {"to", {1.98, 8.221}}}}};
    const json add_n2 = {{"add", {{"wall", "N2"}, {"like", "East"}, {"from", {12.0, 0.0}}, {"to", {11.005, -2.402}}}}};
    expect_cases_pass({
        {9200096, {all_walls, place, stretch, "undo", "redo", add_n1, add_n2, all_walls, place}},
        {9200096, {stretch, "undo", "redo", all_walls, place, add_n1, add_n2, all_walls, place}},
    });
}

// A wall N1 drawn from half a millimetre along W2's line past where the two south walls
// meet in line, left without a frame while the south walls are framed: W2's frame holds
// N1's start abutting its side. A second wall N2 drawn from the same point, then "Place
// Frames" on every wall with the framed walls left untouched: N1's start abuts W2's side,
// as W2's unwritten frame holds it and a fresh placement links it, and N2's start abuts
// N1's side, rather than the two new ends mitring with each other and W2's frame naming an
// end that no longer names it.
TEST_F(Edit_sequences, NewEndsMetWhereAnUnwrittenFrameHoldsOneAbuttingItsSideJoinAsAFreshPlacement) {
    seeded_chooser pick(9400089);
    const json from_w2 = {4.481, 0.0};
    expect_passes(house(9400089, pick),
                  {{{"select", {{"named", {"W3", "W4"}}}}}, place,
                   {{"add", {{"wall", "N1"}, {"like", "W5"}, {"from", from_w2}, {"to", {5.17, -1.663}}}}},
                   {{"select", {{"named", {"W1", "W2", "W3", "W4", "W7"}}}}}, place,
                   {{"add", {{"wall", "N2"}, {"like", "N1"}, {"from", from_w2}, {"to", {1.987, 1.033}}}}}, all_walls, place});
}

// "West" stretched along its line over the corner with "South West": the south-west wall's
// start, which met nothing while "West" stopped short of the corner, abuts the west wall's
// side now, so its frame is marked out of date, though the west wall's start and line stayed
// and the two walls were joined once (their frames no longer hold that junction). Stretched
// past the corner they are joined at, or stretched but still short of it, the marks are the
// ones a stretch made before; the bay's frame, met at the west wall's start, which stayed,
// stays up to date in every case.
TEST_F(Edit_sequences, StretchingAWallOverAnEndItStoppedShortOfMarksThatEndsFrame) {
    struct stretch_case {
        const char* what;
        std::vector<json> scenario;
        std::set<std::string> stale;  // frames the last stretch leaves out of date
    };
    const auto stretch_west = [](double y) {
        return json{{"stretch", {{"wall", "West"}, {"end", "end"}, {"to", {0.0, y}}}}};
    };
    const std::vector<stretch_case> cases = {
        {"over the corner it stopped short of",
         {all_walls, place, stretch_west(0.022), all_walls, update, stretch_west(-0.144)},
         {"West", "South West"}},
        {"past the corner it was joined at", {all_walls, place, stretch_west(-0.144)}, {"West", "South West"}},
        {"still short of the corner", {all_walls, place, stretch_west(0.022), all_walls, update, stretch_west(0.01)}, {"West"}},
    };
    for (const stretch_case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_passes(sample_house(), c.scenario);
        const std::set<std::string> after = out_of_date_after(sample_house(), c.scenario);
        for (const std::string& w : c.stale) EXPECT_TRUE(after.count(w)) << w << " is left stale by the stretch";
        for (const char* w : {"Bay", "South East", "North"}) EXPECT_FALSE(after.count(w)) << w << " was not met by the stretch";
    }
}

// The garden wall moved out to end where two new walls in line start, framed in parts: the
// garden wall's end joins the first new wall and the second, placed later, abuts the pair,
// where a fresh placement joins the garden wall with the second and the first abuts.
// "Update Frames" on every wall relinks every end there, and the arrangement the parts left
// in the frames, which ends were joined and which abutted, does not decide which wall the
// garden wall's end joins first: the update gives the fresh arrangement.
TEST_F(Edit_sequences, UpdatingEveryWallWhereEndsWerePlacedInPartsJoinsThemAsAFreshPlacement) {
    seeded_chooser pick(7300177);
    const json project = house(7300177, pick);
    const json garden_end = {9.786, 6.581};
    const std::vector<json> placed_in_parts = {
        {{"move", {{"wall", "W8"}, {"by", {0.006, 0.445}}}}},
        {{"select", {{"named", {"W1", "W2", "W3", "W4", "W6"}}}}}, place,
        {{"move", {{"wall", "W8"}, {"by", {-0.12, 0.211}}}}},
        {{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", garden_end}, {"to", {9.786, 4.281}}}}}, all_walls, place,
        {{"add", {{"wall", "N2"}, {"like", "W6"}, {"from", garden_end}, {"to", {9.786, 8.381}}}}},
        {{"select", {{"named", {"W1", "W7", "W8", "N2"}}}}}, place};
    // The parts leave the garden wall's end joined otherwise than a fresh placement does.
    {
        sequence_run run(host(), folder_.path(), project);
        for (const user_step& s : user_steps(placed_in_parts)) ASSERT_TRUE(run.take(s)) << s.text();
        const std::string garden = guid_text(host().named_element("W8")->guid);
        const placement_test::project_frames parts = placement_test::frames_of_project(host());
        const placement_test::project_frames fresh = placement_test::fresh_placement(host(), saved(), folder_.path());
        ASSERT_TRUE(parts.count(garden) && fresh.count(garden));
        EXPECT_NE(end_partner_and_kind(parts.at(garden), "end at end"), end_partner_and_kind(fresh.at(garden), "end at end"));
    }
    std::vector<json> scenario = placed_in_parts;
    scenario.insert(scenario.end(), {all_walls, update});
    expect_passes(project, scenario);
}

// Two new walls drawn to the north-east corner, four ends there, everything framed: the
// corner's walls join and both new walls' ends abut the pair. Deleting the east wall frees
// the north wall's start, which joins one new wall's end; the other new wall's end, reset
// as it abutted, reaches neither frame edge of that pair and stands free, as in a fresh
// placement, rather than being written as an end never linked.
TEST_F(Edit_sequences, DeletingAWallWhereFourEndsMeetLeavesAnEndThatReachesNoFrameFree) {
    seeded_chooser pick(7800127);
    expect_passes(house(7800127, pick),
                  {{{"add", {{"wall", "N1"}, {"like", "W5"}, {"from", {6.983, 0.0}}, {"to", {0.0, 7.9}}}}}, all_walls, place,
                   {{"add", {{"wall", "N2"}, {"like", "W4"}, {"from", {6.983, 3.16}}, {"to", {9.8, 7.9}}}}},
                   {{"add", {{"wall", "N3"}, {"like", "W4"}, {"from", {0.0, 0.0}}, {"to", {9.8, 7.9}}}}}, all_walls, place,
                   {{"delete", "W3"}}});
}

// "Bedroom" stretched so that it starts where "Hall" starts on the south-east wall's side, a
// new wall "N1" drawn from there too, everything framed, then the hall mitred with N1 and
// with the bedroom (N1's start left free). Deleting the hall frees both starts there, and
// each abuts the south-east wall's side, as in a fresh placement: the start reset while
// the other was relinked (that one abutted the side rather than meeting it) does too,
// rather than standing free.
TEST_F(Edit_sequences, DeletingAWallLeavesEachEndItFreedOnASideAbuttingThatSide) {
    const json mitre = {{"command", "Corner to Mitre"}};
    expect_cases_pass({{20003264,
                        {{{"stretch", {{"wall", "Bedroom"}, {"end", "start"}, {"to", {8.0, 0.0}}}}},
                         {{"add", {{"wall", "N1"}, {"like", "West"}, {"from", {8.0, 0.0}}, {"to", {0.0, 6.0}}}}},
                         all_walls,
                         place,
                         {{"select", {{"named", {"Hall", "N1"}}, {"linked", frame_part}}}},
                         mitre,
                         {{"select", {{"named", {"Bedroom", "Hall"}}, {"linked", frame_part}}}},
                         mitre,
                         {{"delete", "Hall"}}}}});
}

// A wall drawn to a corner of the house, two of them from the point where the two south
// walls meet in line, the frames placed in parts, then "Update Frames" on every wall: at
// the new wall's ends three wall ends meet, and the update joins them as a fresh placement
// does. Every junction the earlier runs left in those frames is made again, so none of
// them decides which of the walls met there the new wall's end joins, and which abuts.
// The same with only some walls updated, a new wall at a corner left unselected: its kept
// end abuts one corner wall's side, and the other corner wall's end still joins that wall
// end to end rather than abutting too (both frames would then stop at the corner).
TEST_F(Edit_sequences, UpdatingFramesJoinsThreeEndsAtAPointWhateverTheRunsThatPlacedThem) {
    const auto named = [](std::vector<std::string> walls) { return json{{"select", {{"named", walls}}}}; };
    expect_cases_pass({
        {7300082,
         {named({"W1", "W2", "W5", "W6", "W7"}), place,
          {{"add", {{"wall", "N1"}, {"like", "W4"}, {"from", {2.484, 0.0}}, {"to", {0.0, 6.9}}}}}, all_walls, place,
          all_walls, update}},
        {7300083,
         {{{"add", {{"wall", "N1"}, {"like", "W5"}, {"from", {6.048, 0.0}}, {"to", {2.0, 7.1}}}}},
          {{"add", {{"wall", "N3"}, {"like", "W3"}, {"from", {11.8, 5.325}}, {"to", {12.489, 3.662}}}}},
          named({"W2", "W6", "N1", "N3"}), place, named({"W1", "W2", "W3", "W4", "W6"}), place, all_walls, update}},
        {7400019,
         {named({"W1", "W4", "W5", "W6", "W8", "W9"}), place,
          {{"add", {{"wall", "N1"}, {"like", "W4"}, {"from", {4.186, 0.0}}, {"to", {9.2, 5.7}}}}},
          named({"W1", "W3", "W4", "W6", "W7", "W8", "N1"}), place, all_walls, update}},
        {7800114,
         {{{"add", {{"wall", "N1"}, {"like", "W5"}, {"from", {1.2, 5.1}}, {"to", {2.31, 2.421}}}}}, all_walls, place,
          {{"add", {{"wall", "N2"}, {"like", "N1"}, {"from", {0.0, 0.0}}, {"to", {2.217, 0.918}}}}},
          {{"add", {{"wall", "N3"}, {"like", "W4"}, {"from", {9.506, 2.55}}, {"to", {11.7, 5.1}}}}},
          named({"W4", "W5", "W9", "N2"}), place, named({"W1", "W4", "W5", "W6", "W7", "W9", "N1", "N3"}), update}},
        {7800145,
         {all_walls, place, {{"add", {{"wall", "N1"}, {"like", "W3"}, {"from", {9.9, 6.8}}, {"to", {9.9, 8.4}}}}},
          all_walls, place, {{"add", {{"wall", "N3"}, {"like", "W5"}, {"from", {1.409, 4.308}}, {"to", {1.1, 6.8}}}}},
          named({"W1", "W3", "W4", "W6", "N3"}), update}},
    });
}

// The west wall of this house is curved, and a wall drawn out of its corner with the south
// wall meets its end where their lines do not cross. The south wall moved off that corner,
// "Place Frames" (the framed walls left as they are) frames only the new wall: its corner
// with the west wall lies where a placement of every wall puts it, at the end of the wall
// whose GUID text comes first, not at the end of whichever wall this run linked first.
TEST_F(Edit_sequences, TheCornerOfTwoWallsWhoseLinesDoNotCrossDoesNotDependOnWhichIsPlacedFirst) {
    seeded_chooser pick(7700146);
    const json out_of_the_corner = {
        {"add", {{"wall", "N3"}, {"like", "W5"}, {"from", {0.0, 0.0}}, {"to", {-1.072, -2.587}}}}};
    expect_passes(house(7700146, pick), {all_walls, place, out_of_the_corner,
                                         {{"move", {{"wall", "W1"}, {"by", {-0.102, 0.587}}}}}, all_walls, place});
}

// Where the two south walls meet in line, a new wall from the north wall ends, and the first
// south wall, stretched, runs a little past that point: placed all at once, the new wall's
// end abuts the first south wall's side and the second one's start abuts the new wall's
// side. "Update Frames" on the new wall and others, not the second south wall, rewrites the
// new wall's frame with the junction the second one's frame still holds with it, so neither frame is left naming the other alone and the second south wall's frame
// stays up to date.
TEST_F(Edit_sequences, ARewrittenWallHoldsTheEndAnUnwrittenFrameKeepsAbuttingItsSide) {
    const std::vector<json> scenario = {
        {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {11.4, 2.365}}, {"to", {0.0, 0.0}}}}},
        {{"add", {{"wall", "N2"}, {"like", "W1"}, {"from", {3.99, 8.6}}, {"to", {7.239, 0.0}}}}},
        {{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {7.287, 0.0}}}}},
        all_walls,
        place,
        {{"select", {{"named", {"W1", "W4", "N1", "N2"}}}}},
        update};
    seeded_chooser pick(7900033);
    const json project = house(7900033, pick);
    expect_passes(project, scenario);
    EXPECT_EQ(out_of_date_after(project, scenario), std::set<std::string>{}) << "every frame agrees with its neighbours";
}

// "W5" stretched past its corner with the north wall, where a new wall starts, those two
// frames left out of date, then "Update Frames" on the stretched wall and others but not
// them: the two ends, which their frames still hold mitred with each other, lie on the
// stretched wall's side now and abut it in its rewritten frame, as in a fresh placement,
// rather than the stale mitre keeping the side without them; both frames stay marked out
// of date.
TEST_F(Edit_sequences, EndsMitredInFramesOutOfDateAbutTheSideStretchedOverTheirCorner) {
    const std::vector<json> scenario = {
        {{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {0.0, 7.2}}, {"to", {11.3, 3.6}}}}},
        all_walls,
        place,
        {{"add", {{"wall", "N2"}, {"like", "W5"}, {"from", {3.955, 0.0}}, {"to", {6.357, -0.995}}}}},
        {{"add", {{"wall", "N3"}, {"like", "N2"}, {"from", {9.84, 3.004}}, {"to", {8.355, 1.519}}}}},
        {{"stretch", {{"wall", "W5"}, {"end", "start"}, {"to", {0.0, 7.289}}}}},
        {{"select", {{"named", {"W3", "W5", "W7", "N3"}}}}},
        update};
    seeded_chooser pick(8000046);
    const json project = house(8000046, pick);
    expect_passes(project, scenario);
    const std::set<std::string> after = out_of_date_after(project, scenario);
    for (const char* w : {"W4", "N1"}) EXPECT_TRUE(after.count(w)) << w << " stays out of date";
    for (const char* w : {"W3", "W5", "W7", "N3"}) EXPECT_FALSE(after.count(w)) << w << " was rewritten";
}

// Two new walls end where "W1" and "W2" meet in line, every wall placed, then "W1" stretched
// 48 mm past that joint and "Update Frames" run on it, "N2" and others but not "W2": the
// second south wall's frame, out of date, still holds its start in line with "W1", whose
// side that start now lies on. That junction no longer stands, so "N2", which abuts the
// stretched wall's side there, holds the second south wall's start abutting its own side,
// as a fresh placement does; the second south wall's frame stays marked out of date.
TEST_F(Edit_sequences, AnEndJoinedInLineWithAWallStretchedPastItIsLinkedAfresh) {
    const std::vector<json> scenario = {
        {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {11.4, 2.365}}, {"to", {0.0, 0.0}}}}},
        {{"add", {{"wall", "N2"}, {"like", "W1"}, {"from", {3.99, 8.6}}, {"to", {7.239, 0.0}}}}},
        all_walls,
        place,
        {{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {7.287, 0.0}}}}},
        {{"select", {{"named", {"W1", "W4", "N1", "N2"}}}}},
        update};
    expect_case_leaves_out_of_date({7900033, scenario}, {"W2"});
}

// "W5" stretched so its end lies where "W1" and "W2" meet in line, every wall placed (the
// bay's end abuts the second south wall at its start), then "W1" stretched 48 mm past that
// point and "Update Frames" run on it and others but not on the two it passes: the bay's
// frame, out of date, still holds its end abutting "W2" at that wall's start, a corner of
// ends that the stretched wall's side now runs through. The bay's end abuts the stretched
// wall in its rewritten frame, as in a fresh placement; the bay's and the second south
// wall's frames stay marked out of date.
TEST_F(Edit_sequences, AnEndAnOutOfDateFrameAbutsAtAWallsEndAbutsTheSideStretchedOverThatEnd) {
    const std::vector<json> scenario = {
        {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {11.4, 2.365}}, {"to", {0.0, 0.0}}}}},
        {{"stretch", {{"wall", "W5"}, {"end", "end"}, {"to", {7.239, 0.0}}}}},
        all_walls,
        place,
        {{"add", {{"wall", "N2"}, {"like", "W1"}, {"from", {3.99, 8.6}}, {"to", {7.239, 0.0}}}}},
        {{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {7.287, 0.0}}}}},
        {{"select", {{"named", {"W1", "W4", "N1", "N2"}}}}},
        update};
    expect_case_leaves_out_of_date({7900033, scenario}, {"W2", "W5"});
}

// Some walls framed, a new wall "N1" drawn across the house from the south-west corner to
// the north-east one, every wall placed leaving the existing frames: at the north-east
// corner the east frame keeps its end cornered with the north wall's start, and the new
// wall's end abuts the north wall there. The north wall's start then joins the east wall
// as that frame holds, not the new wall's side as well (each end abutting the other's
// side), so once the east wall is deleted the two ends left at the corner are joined again
// as a fresh placement joins them.
TEST_F(Edit_sequences, AnEndAbuttingOneOfAKeptCornersPairDoesNotTakeTheOtherOnItsSide) {
    const std::vector<json> scenario = {
        {{"select", {{"named", {"W1", "W2", "W3", "W5"}}}}},
        place,
        {{"add", {{"wall", "N1"}, {"like", "W4"}, {"from", {0.0, 0.0}}, {"to", {9.2, 7.3}}}}},
        all_walls,
        place,
        {{"delete", "W3"}}};
    expect_case_leaves_out_of_date({8300033, scenario}, {"W1", "W5"});
}

// "W2" stretched at its start onto the start of "W6", which abuts the side of "W1" (the
// stretched wall now runs along "W1" past its end), then "Update Frames" on "W2" and others
// but not on those two: the inner wall's frame, out of date, holds that abut, which stands
// as the walls are, and a fresh placement links "W1" first, so the stretched wall's start
// abuts the inner wall's side there rather than taking its start into a corner.
TEST_F(Edit_sequences, AnEndStretchedOntoAnEndThatStillAbutsASideAbutsItsWall) {
    const std::vector<json> scenario = {
        {{"add", {{"wall", "N2"}, {"like", "W4"}, {"from", {11.1, 6.0}}, {"to", {13.779, 4.89}}}}},
        {{"select", {{"named", {"W1", "W2", "W3", "W4", "W5", "W6", "N2"}}}}},
        place,
        {{"stretch", {{"wall", "W2"}, {"end", "start"}, {"to", {6.66, 0.0}}}}},
        {{"select", {{"named", {"W2", "W3", "W4", "W5"}}}}},
        update};
    expect_case_leaves_out_of_date({20003897, scenario}, {"W1", "W6"});
}

// "W1" stretched so that its end lies where the concrete wall "W9" starts on the east
// wall's side, then every wall placed: the concrete wall has no frame, and its start, met
// where the stretched wall's end abuts the east wall, abuts the east wall as its own
// linking gives, the same whether or not the run takes it among the selected walls.
TEST_F(Edit_sequences, AnEndWithoutAFrameMetWhereAnotherEndAbutsASideKeepsToItsOwnLinking) {
    expect_cases_pass({{30000167, {{{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {11.0, 3.975}}}}}, all_walls, place}}});
}

// "W7" moved so that its start lies a quarter of a millimetre from where the new wall "N2"
// starts, every wall placed (each of the two starts abuts the other's side), then "W7"
// deleted: the new wall's frame, whose start the deleted wall's side held, loses its
// junction with the deleted wall's start along its own side too.
TEST_F(Edit_sequences, DeletingAWallTakesEveryJunctionWithItFromAFrameItWasJoinedWith) {
    expect_cases_pass({{20009014,
                        {{{"move", {{"wall", "W7"}, {"by", {-0.546, 0.248}}}}},
                         {{"add", {{"wall", "N2"}, {"like", "W6"}, {"from", {5.298, 3.398}}, {"to", {2.896, 2.403}}}}},
                         all_walls,
                         place,
                         {{"delete", "W7"}}}}});
}

// Every wall placed, then a new wall "N1" drawn from the south-east corner and stretched
// back through it, so that the corner of "W2" and "W3" now lies on its side, and "Update
// Frames" run on "W2" and others but not on the east wall: its frame, out of date, still
// holds its start cornered with the second south wall's end, which abuts the new wall's
// side in the rewritten frame, as in a fresh placement; the east frame stays marked, and so
// does "W7"'s, whose end the new wall "N2" starts at.
const json n1_from_the_south_east = {{"add", {{"wall", "N1"}, {"like", "W2"}, {"from", {8.7, 0.0}}, {"to", {9.902, 1.202}}}}};
const json n1_through_the_corner = {{"stretch", {{"wall", "N1"}, {"end", "start"}, {"to", {8.552, -0.148}}}}};
const json n2_from_the_east_wall = {{"add", {{"wall", "N2"}, {"like", "W5"}, {"from", {8.7, 4.0}}, {"to", {0.0, 8.0}}}}};
const json update_all_but_the_east_wall = {{"select", {{"named", {"W1", "W2", "W4", "W5", "N2"}}}}};
TEST_F(Edit_sequences, AnEndCorneredInAnOutOfDateFrameAbutsASideNowRunningThroughTheCorner) {
    const std::vector<json> scenario = {all_walls, place, n1_from_the_south_east, n1_through_the_corner,
                                        n2_from_the_east_wall, update_all_but_the_east_wall, update};
    expect_case_leaves_out_of_date({20002911, scenario}, {"W3", "W7"});
}

// The same with "N1" framed before it was stretched: the east wall's start, which abutted
// the second south wall at that wall's end, abuts "N1" in a fresh placement, and the
// rewritten second south frame no longer holds it, the east frame staying marked (so do
// the stretched wall's and "W7"'s, whose end the new wall "N2" starts at).
TEST_F(Edit_sequences, ARewrittenWallLetsGoOfAnEndAbuttingItsEndWhereASideNowRunsThrough) {
    const std::vector<json> scenario = {all_walls, place, "undo", n1_from_the_south_east, all_walls, place,
                                        n1_through_the_corner, n2_from_the_east_wall, update_all_but_the_east_wall,
                                        update};
    expect_case_leaves_out_of_date({20002911, scenario}, {"N1", "W3", "W7"});
}

// An end abutting a wall's side, where another wall's end is drawn to the same point: the
// abutting end keeps its junction with the side, and the new end, meeting an end that is
// joined already, abuts beside it or stands free, as a fresh placement gives. Taken for a
// stale corner, the abutting end was joined end to end with the new one, leaving the side's
// frame holding a junction with an end that names another wall. Two walls drawn from one
// point on a side, placed at once (the first abuts the frame written for it by then); a
// wall drawn from where an out-of-date frame's end abuts a side, then every wall placed and
// updated.
TEST_F(Edit_sequences, AnEndAbuttingASideKeepsItWhenAnotherEndIsDrawnToThatPoint) {
    const auto named = [](std::vector<std::string> walls) { return json{{"select", {{"named", walls}}}}; };
    expect_cases_pass({
        {20001613,
         {{{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {9.05, 4.05}}, {"to", {0.0, 0.0}}}}},
          {{"add", {{"wall", "N2"}, {"like", "W5"}, {"from", {9.05, 4.05}}, {"to", {0.0, 3.8}}}}}, all_walls, place}},
        {20000141,
         {named({"W1", "W6"}), place,
          {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {0.0, 0.0}}, {"to", {0.919, -0.919}}}}},
          {{"add", {{"wall", "N2"}, {"like", "W5"}, {"from", {7.6, 7.1}}, {"to", {6.988, 8.578}}}}},
          named({"W2"}), place,
          {{"add", {{"wall", "N3"}, {"like", "W2"}, {"from", {4.37, 0.0}}, {"to", {2.522, 0.765}}}}}, all_walls, place,
          all_walls, update}},
    });
}

// N2 drawn to where the south wall W1 ends and N3 carries on in line with it, N4 from a
// point on N3's side just past there, where the inner wall W6 starts: the acute corner of
// N2 and N3 lies past both ends, which abut no frame, and N4's start joins W6's start end
// to end. N2 moved off that corner leaves N3 in line with W1 and W6 abutting N3's side, so
// N4's start stands free in a fresh placement: N4's frame is marked out of date, though N2
// no longer meets N3 or N4 at all. The same with every wall framed before N3 was drawn,
// N2's frame left holding its corner with W1, so that N3's start abuts N2's side.
TEST_F(Edit_sequences, MovingAWallOffACornerMarksTheFramesOfEndsTheCornerLeftPastIt) {
    const auto named = [](std::vector<std::string> walls) { return json{{"select", {{"named", walls}}}}; };
    const json to_w1_end = {{"add", {{"wall", "N2"}, {"like", "W1"}, {"from", {9.7, 3.825}}, {"to", {3.816, 0.0}}}}};
    const std::vector<json> framed_before = {all_walls, place};
    for (const std::vector<json>& before : {std::vector<json>{}, framed_before}) {
        std::vector<json> scenario = {
            {{"delete", "W2"}}, {{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {5.4, 5.1}}, {"to", {3.774, 3.474}}}}},
            to_w1_end};
        scenario.insert(scenario.end(), before.begin(), before.end());
        for (const json& step :
             {json{{"add", {{"wall", "N3"}, {"like", "W3"}, {"from", {3.816, 0.0}}, {"to", {7.2, 0.0}}}}},
              json{{"add", {{"wall", "N4"}, {"like", "W3"}, {"from", {3.96, 0.0}}, {"to", {2.404, 1.556}}}}},
              named({"W4", "N1", "N2", "N3", "N4"}), place, json{{"move", {{"wall", "N2"}, {"by", {0.439, -0.157}}}}}})
            scenario.push_back(step);
        SCOPED_TRACE(before.size());
        seeded_chooser pick(20007107);
        const json project = house(20007107, pick);
        expect_passes(project, scenario);
        const std::set<std::string> out = out_of_date_after(project, scenario);
        EXPECT_TRUE(out.count("N4")) << "the wall whose end lay past the corner";
        for (const char* w : {"W4", "N1"}) EXPECT_FALSE(out.count(w)) << w << " meets nothing that changed";
    }
}

// N1 drawn out from the east wall W3's side, N2, curved, from a point on N1's side just
// past N1's start, its line crossing N1's a few millimetres short of that start: N2's start
// abuts the part of N1's frame that runs out to W3's side. W3 stretched so that it no longer
// meets N1, N1's frame stops at its own start and N2's start stands free in a fresh
// placement: N2's frame is marked out of date with N1's, though W3 never met N2.
TEST_F(Edit_sequences, StretchingAWallOffAnEndMarksTheFrameAbuttingThatEndsReach) {
    const std::vector<json> scenario = {
        {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {11.7, 5.375}}, {"to", {13.1, 5.375}}}}},
        {{"add", {{"wall", "N2"}, {"like", "W5"}, {"from", {12.12, 5.375}}, {"to", {0.0, 8.6}}}}},
        {{"delete", "W7"}},
        all_walls,
        place,
        {{"stretch", {{"wall", "W3"}, {"end", "start"}, {"to", {11.86, -0.259}}}}}};
    seeded_chooser pick(20001349);
    const json project = house(20001349, pick);
    expect_passes(project, scenario);
    const std::set<std::string> out = out_of_date_after(project, scenario);
    for (const char* w : {"W3", "N1", "N2"}) EXPECT_TRUE(out.count(w)) << w;
    for (const char* w : {"W1", "W5", "W6"}) EXPECT_FALSE(out.count(w)) << w << " meets nothing that changed";
}

// The south walls W1 and W2 meet in line; W1 framed alone, then N1 drawn from that point
// and every wall placed with W1's frame left untouched: W1's frame keeps its end joined in
// line with W2, so N1's start, linked first, abuts W2's side there. W2's start, met at the
// same point, is not then made to abut N1's side as well (each frame stopping at the other's
// side): it is left to W2's own linking, which joins it in line with W1 as W1's frame holds.
TEST_F(Edit_sequences, AnEndAbuttingASideWhereAFrameKeepsTwoWallsInLineIsNotAbuttedBack) {
    expect_cases_pass({
        {20005869,
         {{{"select", {{"named", {"W1", "W3", "W7"}}}}}, place,
          {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {4.712, 0.0}}, {"to", {4.712, -1.1}}}}}, all_walls, place}},
    });
}

// "W1" stretched to the corner of the north wall and "W5", where "W5", framed before and
// left out of date, still holds its mitre with the north wall; everything else placed, the
// north wall's end abuts "W5" there, as the three ends give. Deleting "W1" leaves two ends
// at that point: the north wall's end, which abutted "W5" only because a third end was
// there, is joined with it again, end to end as in a fresh placement, rather than left
// abutting in a frame not marked out of date.
TEST_F(Edit_sequences, DeletingTheThirdWallAtACornerRejoinsAnEndThatAbuttedAnotherEndThere) {
    expect_cases_pass({
        {10700037,
         {{{"select", {{"named", {"W5", "W8"}}}}}, place,
          {{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {1.2, 5.7}}}}}, all_walls, place, {{"delete", "W1"}}}},
    });
}

// "W1" stretched a little past the start of "W2", in line with it, everything framed, then
// a wall drawn from W1's end, which also lies on W2's side: a fresh placement links W1
// first, whose end joins the new wall's start end to end. "Update Frames" on W2 and others,
// W1 left out of date and unselected, leaves that start to W1 rather than abutting it on
// W2's side, so W2's frame is the fresh one.
TEST_F(Edit_sequences, AnEndMetAtTheEndOfAWallLinkedEarlierIsLeftToThatWall) {
    const seeded_case drawn_from_the_end = {
        10500003,
        {{{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {7.83, 3.25}}, {"to", {6.835, 0.848}}}}},
         {{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {4.56, 0.0}}}}}, all_walls, place,
         {{"add", {{"wall", "N3"}, {"like", "W6"}, {"from", {1.938, 0.0}}, {"to", {-0.464, 0.995}}}}},
         {{"add", {{"wall", "N4"}, {"like", "W5"}, {"from", {4.56, 0.0}}, {"to", {0.0, 6.5}}}}},
         {{"select", {{"named", {"W2", "W6", "W7", "N1", "N3"}}}}}, update}};
    expect_cases_pass({drawn_from_the_end});
    seeded_chooser pick(drawn_from_the_end.seed);
    const std::set<std::string> after =
        out_of_date_after(house(drawn_from_the_end.seed, pick), drawn_from_the_end.scenario);
    EXPECT_FALSE(after.count("W2")) << "W2 was rewritten";
    EXPECT_TRUE(after.count("W1")) << "W1 stays out of date";
}

// The same house, "W1" stretched past the start of "W2", a wall without a frame drawn from
// W1's end and everything framed: its start joins W1's end end to end. Deleting W1 leaves
// that start on W2's side, where a fresh placement abuts it: W2's frame, the only one that
// can hold the junction, takes it and stays up to date.
TEST_F(Edit_sequences, DeletingAWallLeavesTheEndOfAnUnframedWallItJoinedAbuttingASide) {
    const seeded_case joined_then_deleted = {
        10500003,
        {{{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {4.56, 0.0}}}}}, all_walls, place,
         {{"add", {{"wall", "N4"}, {"like", "W5"}, {"from", {4.56, 0.0}}, {"to", {0.0, 6.5}}}}}, all_walls, update,
         {{"delete", "W1"}}}};
    expect_cases_pass({joined_then_deleted});
    seeded_chooser pick(joined_then_deleted.seed);
    EXPECT_FALSE(out_of_date_after(house(joined_then_deleted.seed, pick), joined_then_deleted.scenario).count("W2"))
        << "W2's frame was rewritten";
}

// Everything framed, then the start of "W2" stretched back over W1's end to where the
// inner wall "W6" starts on W1's side; "Update Frames" on W2 and others, not W1 or W6, both
// left out of date. W6's frame still holds its start abutting W1's side, which it does as
// the walls stand: W2's start abuts W6 there, as in a fresh placement, rather than taking
// W6's start for a corner of its own.
TEST_F(Edit_sequences, AnEndMeetingAnEndThatAnOutOfDateFrameHoldsAbuttingASideAbutsThatPair) {
    expect_cases_pass({
        {20008843,
         {all_walls, place, {{"stretch", {{"wall", "W2"}, {"end", "start"}, {"to", {4.56, 0.0}}}}},
          {{"select", {{"named", {"W2", "W3", "W8"}}}}}, update}},
    });
}

// A new wall N1, everything framed, then N1's start stretched to a quarter of a millimetre
// from where "W8" starts on the side of "W7": W8's start now joins N1 there, so W7's frame,
// which holds W8 abutting its side, is marked out of date along with W8's. The same when N1,
// updated there, is moved away again: W8's start, left by N1, abuts W7 once more. Frames
// away from the point stay as they were.
TEST_F(Edit_sequences, AnEndThatAWallComesToOrLeavesMarksTheFrameItAbutted) {
    const std::vector<json> stretched = {
        {{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {8.7, 1.925}}, {"to", {0.0, 3.5}}}}}, all_walls, place,
        {{"stretch", {{"wall", "N1"}, {"end", "start"}, {"to", {5.329, 2.75}}}}}};
    std::vector<json> moved_off = stretched;
    moved_off.insert(moved_off.end(), {all_walls, update, {{"move", {{"wall", "N1"}, {"by", {-0.577, 0.295}}}}}});
    const std::uint64_t seed = 20009109;
    expect_cases_pass({{seed, stretched}, {seed, moved_off}});
    for (const std::vector<json>& scenario : {stretched, moved_off}) {
        seeded_chooser pick(seed);
        const std::set<std::string> after = out_of_date_after(house(seed, pick), scenario);
        EXPECT_TRUE(after.count("W7")) << scenario.size() << " steps: W7's junction with W8 changes";
        for (const char* w : {"W2", "W9"}) EXPECT_FALSE(after.count(w)) << scenario.size() << " steps: " << w;
    }
}

// "W5" stretched so that its start lies a quarter of a millimetre from where "W7" starts,
// everything framed: W5's start and W7's start each abut the other's side. Deleting W5
// relinks W7's start, and W7's frame keeps no junction with the deleted wall along its side.
TEST_F(Edit_sequences, DeletingAWallTakesItsJunctionFromAFrameWhoseEndItAlsoHeld) {
    expect_cases_pass({
        {20006807,
         {{{"stretch", {{"wall", "W5"}, {"end", "start"}, {"to", {8.584, 3.6}}}}}, all_walls, place, {{"delete", "W5"}}}},
    });
}

// A new wall N1, framed later, stretched across the south wall "W2" past where "W6" starts
// on W2's side, W2 and W6 framed before and left out of date: W6's frame still holds its
// start abutting W2. "Place Frames" on every wall, the framed walls left untouched, gives N1
// the junction with W6's start, as a fresh placement, which links N1 before both, does.
TEST_F(Edit_sequences, ANewFrameLinkedFirstTakesAnEndAnOutOfDateFrameHoldsAbuttingAnotherSide) {
    const seeded_case stretched_across = {
        20000462,
        {{{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {11.6, 4.64}}, {"to", {8.99, 0.0}}}}},
         {{"select", {{"named", {"W1", "W2", "W3", "W6"}}}}}, place,
         {{"stretch", {{"wall", "N1"}, {"end", "end"}, {"to", {8.855, -0.24}}}}}, all_walls, place}};
    expect_cases_pass({stretched_across});
    seeded_chooser pick(stretched_across.seed);
    const std::set<std::string> after = out_of_date_after(house(stretched_across.seed, pick), stretched_across.scenario);
    EXPECT_FALSE(after.count("N1")) << "N1's frame is new";
    for (const char* w : {"W2", "W6"}) EXPECT_TRUE(after.count(w)) << w << " stays out of date";
}

// "N2" drawn through the east wall, unframed, and "N3" drawn from a point on both the east
// wall's line and N2's; N3 framed with N2 left out, then "Place Frames" on every wall, the
// framed walls left untouched: a fresh placement links N2 before both N3 and the east wall
// and gives it N3's start, so the new frame holds it and N3's frame, which held it abutting
// the east wall, is marked (the east wall's and N1's, whose end N3 met, stay marked since N3
// was drawn).
TEST_F(Edit_sequences, ANewFrameLinkedFirstTakesAnEndAnUpToDateFrameHoldsAbuttingAnotherSide) {
    const std::vector<json> n2_through_the_east_wall = {
        {{"add", {{"wall", "N1"}, {"like", "North"}, {"from", {8.0, 5.6}}, {"to", {6.444, 4.044}}}}},
        all_walls,
        place,
        {{"add", {{"wall", "N2"}, {"like", "Hall"}, {"from", {12.0, 2.6}}, {"to", {13.571, 3.251}}}}},
        {{"add", {{"wall", "N3"}, {"like", "N1"}, {"from", {12.0, 2.6}}, {"to", {6.444, 4.044}}}}},
        {{"stretch", {{"wall", "N2"}, {"end", "start"}, {"to", {11.889, 2.554}}}}},
        {{"select", {{"named", {"South West", "South East", "East", "West", "Hall", "Garden", "N1", "N3"}}}}},
        place,
        all_walls,
        place};
    expect_case_leaves_out_of_date({20008616, n2_through_the_east_wall}, {"East", "N1", "N3"});
}

// A delete that frees an end which abutted another wall's side at that wall's end (a third
// end, the deleted wall's, met them there): the freed end is joined again with the ends left
// there, and the frame whose side it abutted lets go of it too, holding no junction with it,
// as a fresh placement gives. A new wall "N2" drawn from the west wall's end where the bay
// meets it, every wall placed, the corner of the west wall and "N2" mitred, then the west
// wall deleted; and a new wall "N1" drawn from the north wall to "W5"'s end, placed among
// frames left from a partial placement, then "W5" deleted.
TEST_F(Edit_sequences, DeletingAWallFreesAnEndAbuttingAnotherAtItsEndFromThatSide) {
    expect_cases_pass({
        {40000716,
         {{{"add", {{"wall", "N1"}, {"like", "South West"}, {"from", {12.102, 8.476}}, {"to", {11.253, 9.325}}}}},
          {{"add", {{"wall", "N2"}, {"like", "Bay"}, {"from", {0.0, 6.0}}, {"to", {-2.679, 4.89}}}}}, all_walls, place,
          {{"select", {{"named", {"West", "N2"}}, {"linked", frame_part}}}}, {{"command", "Corner to Mitre"}},
          {{"delete", "West"}}}},
        {40000491,
         {all_walls, place, "undo", {{"select", {{"named", {"W1", "W2", "W4", "W5", "W8"}}}}}, place,
          {{"add", {{"wall", "N1"}, {"like", "W5"}, {"from", {7.51, 9.19}}, {"to", {0.0, 7.8}}}}}, all_walls, place,
          {{"delete", "W5"}}}},
    });
}

// Three ends at one point on the inner wall W7's side: a new wall "N2" drawn to it, and the
// north wall W4 stretched there, both frames of W4 and W7 left out of date. Placed with the
// framed walls left untouched, N2's end abuts W7's side, and W4's end, standing free in its
// unwritten frame, lies on that side as well: its own linking abuts W7, as a fresh placement
// does, so N2's frame holds no junction with it.
TEST_F(Edit_sequences, AFreeEndMetWhereANewEndAbutsASideItAlsoReachesAbutsThatSide) {
    expect_case_leaves_out_of_date(
        {20002658,
         {{{"delete", "W5"}}, {{"delete", "W3"}}, all_walls, place,
          {{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {5.995, 3.66}}, {"to", {5.115, 5.785}}}}},
          {{"add", {{"wall", "N2"}, {"like", "N1"}, {"from", {4.958, -0.312}}, {"to", {5.995, 3.66}}}}},
          {{"stretch", {{"wall", "W4"}, {"end", "end"}, {"to", {5.995, 3.66}}}}}, {{"delete", "N1"}}, all_walls,
          place}},
        {"W4", "W7"});
}

// Where several ends meet, "Update Frames" on every wall joins them as a fresh placement
// does, whatever the earlier runs left in their frames: an end the run relinks counts as
// joined with nothing yet, so the order in which a further end tries its partners does not
// come from a junction about to be made again. A new wall drawn to where the inner wall
// "W7" starts on "W2"'s side, every wall placed, then "W1" stretched along "W2" to that
// point: the stretched end abuts the new wall's side, the new wall's end (linked first)
// abutting "W2" there; and five ends at one point (two new walls drawn from the west
// wall's start, "W2" stretched there), placed in three runs of different walls.
TEST_F(Edit_sequences, UpdatingEveryWallJoinsEndsAtAPointWhateverTheirFramesHeldBefore) {
    expect_cases_pass({
        {20005902,
         {{{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {7.746, 3.95}}, {"to", {5.915, 0.0}}}}}, all_walls, place,
          {{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {5.915, 0.0}}}}}, all_walls, update}},
        {10400086,
         {{{"add", {{"wall", "N1"}, {"like", "W5"}, {"from", {7.4, 3.3}}, {"to", {1.8, 6.6}}}}},
          {{"select", {{"named", {"W1", "W3", "W4", "W5", "W7", "W8", "N1"}}}}}, place,
          {{"add", {{"wall", "N2"}, {"like", "W4"}, {"from", {0.0, 4.8}}, {"to", {0.957, 2.49}}}}},
          {{"stretch", {{"wall", "W2"}, {"end", "start"}, {"to", {0.0, 4.8}}}}},
          {{"select", {{"named", {"W1", "W2", "W3", "W4", "W5", "W6", "N1"}}}}}, place,
          {{"add", {{"wall", "N3"}, {"like", "W5"}, {"from", {0.0, 4.8}}, {"to", {0.727, 6.555}}}}}, all_walls, place,
          all_walls, update}},
    });
}

// W7 abuts the inner wall W6; a wall N1 drawn from a quarter of a millimetre past W7's
// start, so that N1's start lies on W7's line and W7's start on N1's side. N1's GUID sorts
// before W6's, so a fresh placement abuts W7's start on N1's side; N1's start, which lies
// on W7's side as well, stands free: abutting it too, the two frames would each end against
// the other's side.
const json n1_past_w7 = {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {8.039, 3.55}}, {"to", {7.115, 3.933}}}}};

TEST_F(Edit_sequences, TwoEndsDoNotEachAbutTheOthersSide) {
    seeded_chooser pick(31000013);
    sequence_run run(host(), folder_.path(), house(31000013, pick));
    ASSERT_TRUE(run.take(user_step{{n1_past_w7}}));
    ASSERT_TRUE(run.take(user_step{{all_walls, place}}));
    const placement_test::project_frames frames = placement_test::frames_of_project(host());
    const std::string n1 = guid_text(host().named_element("N1")->guid), w7 = guid_text(host().named_element("W7")->guid);
    const std::string abuts = "1.000000000", free_end = "4.000000000";
    EXPECT_EQ(end_partner_and_kind(frames.at(w7), "end at start").first, n1);
    EXPECT_EQ(end_kinds(frames.at(w7), "end at start").second, abuts);
    EXPECT_EQ(end_kinds(frames.at(n1), "end at start").first, free_end);
    EXPECT_TRUE(frames.at(n1).count("middle with " + w7));
}

// N1 framed after the others, which are left untouched: N1, linked before W6 and W7 in a
// fresh placement, takes W7's start from W6's side, and W7's frame and W6's, which held
// that end, are marked out of date, whether the run finds them marked already (N1 drawn
// after they were placed) or up to date (updated since, with N1 there but not framed).
TEST_F(Edit_sequences, AnEndOnANewWallsSideThatAFreshPlacementLinksFirstAbutsItAndMarksTheFramesItLeft) {
    expect_cases_pass({{31000013, {all_walls, place, n1_past_w7, all_walls, place}}});
    expect_case_leaves_out_of_date({31000013, {all_walls, place, n1_past_w7, all_walls, update, all_walls, place}},
                                   {"W6", "W7"});
}

// "W1" shortened at its end, where it met "W2" in line, back to just past where the new
// wall "N4" starts on its side, slanting away: its start lies on the shortened side still,
// but the centre lines now cross beyond "W1"'s end, so a fresh placement leaves that start
// free. The shortening marks "N4"'s frame out of date, besides "W1"'s own and that of "W2",
// met at the end that moved; no other.
TEST_F(Edit_sequences, ShorteningAWallBackPastWhereAnEndMeetsItsSideMarksThatEndsFrame) {
    const std::vector<json> scenario = {
        {{"add", {{"wall", "N2"}, {"like", "W7"}, {"from", {7.408, 0.0}}, {"to", {5.994, -1.414}}}}},
        {{"add", {{"wall", "N3"}, {"like", "W4"}, {"from", {6.186, 1.375}}, {"to", {1.3, 5.5}}}}},
        {{"add", {{"wall", "N4"}, {"like", "N3"}, {"from", {5.958, 0.0}}, {"to", {5.109, -0.849}}}}},
        {{"select", {{"named", {"W1", "W2", "W3", "W5", "N2", "N4"}}}}},
        place,
        {{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {6.018, 0.0}}}}}};
    expect_case_leaves_out_of_date({40001090, scenario}, {"N4", "W1", "W2"});
}

// Every wall placed, "W2"'s start stretched to a quarter of a millimetre past where "W8"
// starts on the inner wall's side, and a new wall "N3" drawn from the south-west corner to
// that point, then placed with the framed walls left as they are. "W2"'s frame, out of
// date, still holds its start in line with "W1", which no longer meets it there; a fresh
// placement links "W2" before "N3", and that start abuts "W8"'s side first. "N3"'s end,
// which reaches neither frame of that pair, then stands free, rather than mitred with the
// stale start.
TEST_F(Edit_sequences, ANewEndMetWhereAStaleEndLiesOnASideFindsThatEndAbuttingTheSide) {
    const std::vector<json> scenario = {
        all_walls,
        place,
        {{"stretch", {{"wall", "W2"}, {"end", "start"}, {"to", {6.169, 2.6}}}}},
        {{"add", {{"wall", "N3"}, {"like", "W2"}, {"from", {0.0, 0.0}}, {"to", {6.169, 2.6}}}}},
        all_walls,
        place};
    expect_cases_pass({{8600034, scenario}});
}

// The new wall "N1" drawn to where the inner wall "W7" starts on "W2"'s side, every wall
// placed, "W1" stretched along "W2" to that point, then "Update Frames" on some walls, not
// "W1". "W1"'s end, which its out-of-date frame left unwritten holds in line with "W2", is
// joined early in the run (abutting the new wall's side, as in a fresh placement), so "W1"
// has no end left there to take "W7"'s start: that start abuts "W2"'s side.
TEST_F(Edit_sequences, AnEndIsNotLeftToAWallWhoseEndTheRunJoinedElsewhere) {
    expect_cases_pass({{20005902,
                        {{{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {7.746, 3.95}}, {"to", {5.915, 0.0}}}}},
                         all_walls, place, {{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {5.915, 0.0}}}}},
                         {{"select", {{"named", {"W2", "W3", "W4", "W7", "N1"}}}}}, update}}});
}

// The concrete wall "W8" (no frame) stretched so that its start lies where "W7" starts on
// the inner wall "W6"'s side, "W7"'s start then stretched a little past "W6", every wall
// placed: "W8"'s start abuts "W6", and only "W6"'s frame holds that junction, though the
// start lies on "W7"'s side too. "W6" deleted, or moved off that point: the start now
// abuts "W7"'s side, as in a fresh placement, so "W7"'s frame is rewritten with it (the
// delete) or marked out of date (the move).
TEST_F(Edit_sequences, AnUnframedEndLeftByTheSideItAbuttedAbutsTheSideItLiesOn) {
    const std::vector<json> placed = {
        {{"stretch", {{"wall", "W8"}, {"end", "start"}, {"to", {8.33, 2.7}}}}},
        {{"stretch", {{"wall", "W7"}, {"end", "start"}, {"to", {8.122, 2.7}}}}}, all_walls, place};
    const auto then = [&placed](const json& step) {
        std::vector<json> scenario = placed;
        scenario.push_back(step);
        return scenario;
    };
    expect_cases_pass({{44200007, then({{"delete", "W6"}})},
                       {44200007, then({{"move", {{"wall", "W6"}, {"by", {0.211, 0.083}}}}})}});
}

// The sample house with "South East" stretched back along its line over the end of "South
// West", and "N2" drawn to that end: "South West"'s end lies on the south-east wall's line,
// and "N2"'s end, met there, abuts the south-east side while "South West" has no frame; a
// fresh placement of every wall, linking "South West" first, joins the two ends.
const json south_east_over_south_west = {{"stretch", {{"wall", "South East"}, {"end", "start"}, {"to", {5.702, 0.0}}}}};
const json n1_to_hall_start = {{"add", {{"wall", "N1"}, {"like", "Hall"}, {"from", {0.0, 2.1}}, {"to", {8.0, 0.0}}}}};
const json n2_to_south_west_end = {
    {"add", {{"wall", "N2"}, {"like", "South West"}, {"from", {11.538, 3.62}}, {"to", {6.0, 0.0}}}}};
const json n3_from_hall = {{"add", {{"wall", "N3"}, {"like", "South West"}, {"from", {8.0, 4.0}}, {"to", {6.374, 5.626}}}}};
const json n4_to_south_east_start = {
    {"add", {{"wall", "N4"}, {"like", "South East"}, {"from", {8.0, 5.0}}, {"to", {5.702, 0.0}}}}};
const json n5_to_n2_start = {{"add", {{"wall", "N5"}, {"like", "N2"}, {"from", {10.426, 0.0}}, {"to", {11.538, 3.62}}}}};
const json some_of_the_sample_house = {
    {"select", {{"named", {"South East", "East", "Bay", "Hall", "Bedroom", "N2", "N3"}}}}};

// Placed with the framed walls left untouched, "South West"'s new frame takes "N2"'s end
// from the south-east side, and "N2"'s frame, out of date, stays so: the south-east frame,
// left unwritten, still holds that end abutting its side, which the walls no longer make,
// so it is marked out of date too.
TEST_F(Edit_sequences, AFrameHoldingAnEndANewFrameTakesFromItIsMarkedOutOfDate) {
    expect_case_leaves_out_of_date(
        {20005116,
         {south_east_over_south_west, n1_to_hall_start, n2_to_south_west_end, n3_from_hall, some_of_the_sample_house,
          place, n5_to_n2_start, {{"select", {{"named", {"South East", "Bay", "Hall", "Bedroom", "N5"}}}}}, update,
          all_walls, place}},
        {"N2", "South East"});
}

// "N4" drawn to the south-east wall's start, which lies on "South West"'s side; the south-east
// frame, rewritten before "South West" had a frame, joins "N4" end to end. Placed then, with
// framed walls left untouched, "N4"'s end abuts "South West"'s side, and the south-east
// start, held joined with that end, abuts "N4"'s side as a fresh placement links it.
TEST_F(Edit_sequences, AnEndHeldJoinedWithAnEndNowAbuttingASideAbutsThatPair) {
    expect_cases_pass({{20005116,
                        {south_east_over_south_west, n2_to_south_west_end, n3_from_hall, some_of_the_sample_house,
                         place, n4_to_south_east_start, n5_to_n2_start,
                         {{"select", {{"named", {"South East", "Bay", "Hall", "Bedroom", "N5"}}}}}, update, all_walls,
                         place}}});
}

// "South West" framed last, with framed walls left untouched: its end meets "N2"'s end, which
// "N2"'s up-to-date frame holds abutting the south-east side, linked while "South West" had
// no frame. Linked before both in a fresh placement, "South West" joins "N2"'s end.
TEST_F(Edit_sequences, ANewFrameLinkedFirstJoinsAnEndHeldAbuttingASideBeforeItHadAFrame) {
    expect_cases_pass({{20005116,
                        {south_east_over_south_west, n1_to_hall_start, n2_to_south_west_end, n3_from_hall,
                         some_of_the_sample_house, place, all_walls, place}}});
}

// Everything framed, then "N5" drawn to "N2"'s start marks "N2"'s frame out of date, and
// "Update Frames" rewrites the south-east wall without it: "N2"'s end, joined end to end with
// "South West" where the south-east side runs, stays joined so, as "South West", linked
// before both, joins it in a fresh placement; the south-east side does not take it.
TEST_F(Edit_sequences, ARewrittenSideLeavesACornerOfAWallLinkedBeforeBothAsItIs) {
    expect_cases_pass({{20005116,
                        {south_east_over_south_west, n1_to_hall_start, n2_to_south_west_end, all_walls, place,
                         n5_to_n2_start, {{"select", {{"named", {"South East", "Bay", "Hall", "Bedroom", "N5"}}}}},
                         update}}});
}

// "N4", without a frame, drawn to the south-east wall's start on "South West"'s side, whose
// frame it marks out of date; "Update Frames" on the south-east wall: "N4"'s end abuts "South
// West"'s side, linked first in a fresh placement, though that frame, out of date, does not
// hold it yet, and the south-east start abuts "N4" there.
TEST_F(Edit_sequences, AnEndOnTheSideOfAnOutOfDateFrameLinkedFirstAbutsItThere) {
    expect_cases_pass({{20005116,
                        {south_east_over_south_west, n2_to_south_west_end, all_walls, place, n4_to_south_east_start,
                         n5_to_n2_start, {{"select", {{"named", {"South East", "Bay", "Hall", "Bedroom", "N5"}}}}},
                         update}}});
}

// The same, then "South West" deleted: the south-east start abutted "N4" at "N4"'s end only
// because "N4"'s end abutted "South West"'s side there; without it the two ends are joined.
TEST_F(Edit_sequences, DeletingAWallWhoseSideAnEndAbuttedRejoinsTheEndAbuttingThatEnd) {
    expect_case_leaves_out_of_date(
        {20005116,
         {south_east_over_south_west, n2_to_south_west_end, all_walls, place, n3_from_hall, n4_to_south_east_start,
          n5_to_n2_start, {{"select", {{"named", {"South East", "N3", "N5"}}}}}, update, {{"delete", "South West"}}}},
        {"Bedroom", "Hall", "N2"});
}

// A new wall "N1" drawn so that its end lies a quarter of a millimetre past the inner wall
// "W6"'s line, on "W7"'s line just past W7's start, which lies on W6's side and on N1's;
// everything framed (N1's end abuts W7's side, W7's start abuts W6's), then "Update Frames"
// on N1, W6, W7 and the west wall. N1, whose GUID text comes first, takes no end on its side
// from W7, whose side its own end abuts: W6's side takes W7's start, as in the fresh
// placement, rather than leaving it to N1 and W7's start standing free.
TEST_F(Edit_sequences, AnEndIsNotLeftToTheSideOfAWallWhoseEndAbutsItsOwnSide) {
    expect_cases_pass({{20001478,
                        {{{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {0.263, 4.194}}, {"to", {9.214, 2.85}}}}},
                         all_walls,
                         place,
                         {{"select", {{"named", {"W5", "W6", "W7", "N1"}}}}},
                         update}}});
}

// The inner wall W7 abuts W6; a wall N1 drawn to a quarter of a millimetre past W7's start,
// so that N1's end lies on W7's side and W7's start on N1's, and W7 framed while N1 has no
// frame (W7's start abuts N1, or W6 where N1's GUID sorts after W6's); then N1 framed with
// W7's frame left untouched. Which of the two ends abuts the other is what a fresh placement
// gives: the end of the wall linked first, trying first the side of a framed wall; so N1's
// frame is placed as fresh and W7's is marked out of date, as are those of W4 and W5, placed
// while N1 had no frame (and W8 none either): a write now gives them other ends.
// And where N1's start, drawn
// from past W7's start, reaches W7's side only along W7's frame edge carried on to N1 (the
// other house), W7's start keeps abutting N1 and N1's start stands free.
TEST_F(Edit_sequences, OfTwoEndsOnEachOthersSideTheOneAFreshPlacementLinksFirstAbuts) {
    const json add_n1 = {{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {0.0, 5.4}}, {"to", {8.629, 2.7}}}}};
    const json frame_w7 = {{"select", {{"named", {"W2", "W4", "W5", "W7"}}}}};
    const json frame_n1 = {{"select", {{"named", {"W1", "W2", "W3", "W7", "W8", "N1"}}}}};
    expect_case_leaves_out_of_date({32000035, {add_n1, frame_w7, place, frame_n1, place}}, {"W4", "W5", "W7"});
    expect_case_leaves_out_of_date(
        {32000035, {{{"select", {{"named", {"W8"}}}}}, place, add_n1, frame_w7, place, frame_n1, place}}, {"W7"});
    expect_cases_pass({{31000013, {n1_past_w7, all_walls, place,
                                   {{"select", {{"named", {"W1", "W2", "W3", "W4", "W5", "W6", "N1"}}}}}, update}}});
}

// W1 stretched a quarter of a metre along W2, everything framed, then a wall N1 drawn to
// W1's end, on W2's side (W1's and W2's frames marked out of date), and framed with W3, whose
// frame is left untouched. N1 is linked before W1 and W2 in a fresh placement: its end abuts
// W2's side, and W1's end abuts N1's; a wall framed in this run is linked in that order too,
// so N1's end is not left to the unwritten W1's end.
TEST_F(Edit_sequences, AnEndOfAWallFramedInTheRunIsNotLeftToAnEndOfAWallLinkedAfterIt) {
    expect_case_leaves_out_of_date(
        {20002979,
         {{{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {5.553, 0.0}}}}}, all_walls, place,
          {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {7.486, 4.15}}, {"to", {5.553, 0.0}}}}},
          {{"select", {{"named", {"W3", "N1"}}}}}, place}},
        {"W1", "W2"});
}

// "N1" drawn on from the inner wall W6's end, in line with it, and "N2" drawn from there and
// its start pulled back a little: "N2"'s side runs within a tenth of a millimetre of the
// point where W6 and "N1" meet, which the host lists as on it. W6's frame, out of date,
// holds W6 and "N1" in line; "N1", a wall a fresh placement links before both, abuts
// "N2"'s side there, so W6's end abuts it too, as a fresh placement gives.
const json n1_on_from_w6 = {{"add", {{"wall", "N1"}, {"like", "W6"}, {"from", {4.62, 8.5}}, {"to", {4.62, 10.8}}}}};
const json n2_from_w6_end = {{"add", {{"wall", "N2"}, {"like", "W8"}, {"from", {4.62, 8.5}}, {"to", {7.7, 6.375}}}}};
const json n2_start_pulled_back = {{"stretch", {{"wall", "N2"}, {"end", "start"}, {"to", {4.51, 8.576}}}}};
TEST_F(Edit_sequences, AnEndHeldInLineWithAWallWhoseEndAbutsASideThroughTheirCornerAbutsItToo) {
    expect_cases_pass({{20003587,
                        {{{"delete", "W4"}}, {{"select", {{"named", {"W6", "W7", "W8"}}}}}, place, n1_on_from_w6,
                         {{"select", {{"named", {"W6", "W8", "N1"}}}}}, update, n2_from_w6_end, n2_start_pulled_back,
                         all_walls, place}}});
}

// The same point framed whole, then "Flip Junction" on W6 and "N1": the user's corner at a
// point a third wall's side passes through decides how the frames there meet, as it does
// where that side passes exactly through the point.
TEST_F(Edit_sequences, AChosenCornerWhereASideRunsATenthOfAMillimetreOffIsTheUsersChoice) {
    expect_cases_pass({{20003587,
                        {{{"delete", "W4"}}, n1_on_from_w6, n2_from_w6_end, n2_start_pulled_back, all_walls, place,
                         {{"select", {{"named", {"W6", "N1"}}, {"linked", frame_part}}}}, {{"command", "Flip Junction"}}}}});
}

// W1 and W6 cornered at the south-west corner, then a wall N1 drawn from that corner and
// stretched through it, W1's frame marked out of date; "Update Frames" on W6 alone. A fresh
// placement links W1 first, whose start abuts N1's side running through the corner now, and
// W6's end, missing N1's frame, abuts W1's side: so does W6's frame, rather than take the
// corner W1's out-of-date frame still holds.
TEST_F(Edit_sequences, AnEndJoiningACornerAnOutOfDateFrameHoldsWhereASideNowRunsAbutsThatPair) {
    expect_case_leaves_out_of_date(
        {41003789,
         {{{"select", {{"named", {"W1", "W3", "W4", "W6", "W8"}}}}}, place,
          {{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {0.0, 0.0}}, {"to", {-1.485, 1.485}}}}},
          {{"stretch", {{"wall", "N1"}, {"end", "start"}, {"to", {0.06, -0.06}}}}},
          {{"select", {{"named", {"W2", "W6"}}}}}, update}},
        {"W1"});
}

// "N2" drawn from a point half a millimetre past the end of "W7", which abuts the unframed
// north wall "W4": W7's end lies on the sides of both. W7 framed first, it abuts W4; N2
// framed later, the others left untouched, takes W7's end, as a fresh placement does (an
// end abuts a framed wall's side before that of a wall without a frame), and W7's frame is
// marked. W4 framed last, before both, takes the end: N2's frame, left holding it, is
// marked too.
TEST_F(Edit_sequences, AnEndAbuttingAWallWithoutAFrameAbutsANewFramesSideInstead) {
    const std::vector<json> n2_past_w7 = {
        {{"add", {{"wall", "N1"}, {"like", "W2"}, {"from", {11.1, 2.7}}, {"to", {13.4, 2.7}}}}},
        {{"move", {{"wall", "W5"}, {"by", {-0.538, 0.0}}}}},
        {{"add", {{"wall", "N2"}, {"like", "W5"}, {"from", {8.603, 5.4}}, {"to", {-0.538, 4.3}}}}},
        {{"select", {{"named", {"W2", "W6", "W7", "W8"}}}}},
        place,
        {{"add", {{"wall", "N3"}, {"like", "W4"}, {"from", {0.0, 2.58}}, {"to", {-0.765, 4.428}}}}},
        {{"select", {{"named", {"W5", "W6", "W7", "N2", "N3"}}}}},
        place};
    expect_case_leaves_out_of_date({41000661, n2_past_w7}, {"W6", "W7"});
    std::vector<json> w4_framed_last = n2_past_w7;
    w4_framed_last.erase(w4_framed_last.begin() + 1);
    w4_framed_last.push_back({{"select", {{"named", {"W1", "W4", "W5", "W7"}}}}});
    w4_framed_last.push_back(place);
    expect_case_leaves_out_of_date({41000661, w4_framed_last}, {"N2", "W6", "W7"});
}

// W1 stretched to run from the north-west corner to W2's start, W5 deleted, "N1" drawn to
// half a millimetre past W2's start and everything framed; then "N2" drawn from "N1"'s end
// back along W2's line, framed with some others, and "Update Frames" on W2 among them. W1's
// frame, out of date, still holds W1 and W2 joined end to end where "N2"'s side now runs:
// W1, linked first, abuts "N2"'s side, which "N2"'s frame holds, and W2's start abuts W1's.
// "N1"'s frame, out of date, holds its end abutting W2's side, but "N2"'s up-to-date frame
// names that end end to end, and "N2" is linked before both: W2's side does not take it.
TEST_F(Edit_sequences, ARewrittenWallMeetsEndsAsTheFramesOfWallsLinkedBeforeItHoldThem) {
    expect_case_leaves_out_of_date(
        {20001590,
         {{{"stretch", {{"wall", "W1"}, {"end", "start"}, {"to", {0.0, 8.5}}}}}, {{"delete", "W5"}},
          {{"add", {{"wall", "N1"}, {"like", "W2"}, {"from", {11.6, 6.375}}, {"to", {4.141, 0.0}}}}}, all_walls, place,
          {{"add", {{"wall", "N2"}, {"like", "W8"}, {"from", {4.141, 0.0}}, {"to", {1.741, 0.0}}}}},
          {{"select", {{"named", {"W4", "W6", "W7", "N1", "N2"}}}}}, place,
          {{"select", {{"named", {"W2", "W4", "W7"}}}}}, update}},
        {"N1", "W1"});
}

// On the sample house: a wall N4 drawn from where the bedroom wall abuts the hall, every
// wall placed, then N4's start stretched through that point, so that N4's side now runs
// through the bedroom wall's start (the bedroom's frame marked out of date); "Update Frames"
// on the hall and others. A fresh placement links N4 before the hall and the bedroom wall,
// and N4's side takes that end: the rewritten hall no longer holds it.
TEST_F(Edit_sequences, ASideLetsGoOfAnEndAnOutOfDateFrameHoldsThatAWallLinkedBeforeBothTakes) {
    expect_case_leaves_out_of_date(
        {41002052,
         {{{"add", {{"wall", "N3"}, {"like", "Garden"}, {"from", {12.0, 0.0}}, {"to", {14.679, 1.11}}}}}, all_walls, place,
          {{"add", {{"wall", "N4"}, {"like", "South East"}, {"from", {8.0, 4.0}}, {"to", {6.0, 0.0}}}}}, all_walls,
          place, {{"stretch", {{"wall", "N4"}, {"end", "start"}, {"to", {8.028, 4.056}}}}},
          {{"select", {{"named", {"South West", "North", "West", "Hall"}}}}}, update}},
        {"Bedroom", "N4", "South East"});
}

// "W1" stretched so that its end lies a quarter of a millimetre past the inner wall "W7"'s
// line, just past where "W8" starts on W7's side, and framed with "W6" and "W8" while W7 has
// no frame (W8's start abuts W7); W1 stretched again at its start (W1's, W6's and W8's frames
// marked), then W7 framed with the others left untouched: a fresh placement links W1 first,
// whose side takes W8's start, so W7's new frame does not hold it, though W8's frame, out of
// date, still says it abuts W7.
TEST_F(Edit_sequences, ANewSideLeavesAnEndAnOutOfDateFrameHoldsOnItToAWallLinkedEarlier) {
    expect_case_leaves_out_of_date({42000350,
                                    {{{"stretch", {{"wall", "W1"}, {"end", "end"}, {"to", {8.769, 4.1}}}}},
                                     {{"select", {{"named", {"W1", "W6", "W8"}}}}},
                                     place,
                                     {{"stretch", {{"wall", "W1"}, {"end", "start"}, {"to", {-0.453, 0.381}}}}},
                                     {{"select", {{"named", {"W2", "W3", "W6", "W7", "W8"}}}}},
                                     place}},
                                   {"W1", "W6", "W8"});
}

// A wall N2 drawn to the corner where W5 and W6 mitre, everything framed (W6's frame holds
// a junction with W5's end there as well, the three walls meeting), then N2 deleted: W6's
// frame, rewritten, lets go of that junction, as a fresh placement without N2 holds none.
// No frame is left out of date: the update over all walls but W2 leaves W2's frame as a
// write would give it.
TEST_F(Edit_sequences, DeletingTheThirdWallAtAMitreTakesTheOtherJunctionThereFromTheFrame) {
    expect_case_leaves_out_of_date(
        {42000559,
         {{{"add", {{"wall", "N1"}, {"like", "W7"}, {"from", {5.05, 0.0}}, {"to", {7.101, -2.051}}}}},
          {{"add", {{"wall", "N2"}, {"like", "W5"}, {"from", {7.07, 0.0}}, {"to", {0.0, 4.2}}}}},
          {{"add", {{"wall", "N3"}, {"like", "W3"}, {"from", {8.206, 0.0}}, {"to", {7.004, 1.202}}}}}, all_walls, place,
          {{"select", {{"named", {"W1", "W4", "W5", "W6", "W7", "N1", "N3"}}}}}, update, {{"delete", "N2"}}}},
        {});
}

// West's start stretched 2 mm past the bay's end, which then abuts West's side; both
// framed, then "N4" drawn to West's start along the bay's end, and West alone updated: its
// rewritten frame leaves the bay's end to the corner with N4, while the bay's frame, out of
// date, still holds it abutting West. N4 deleted, West's side takes that end again, as a
// fresh placement links it. An end whose frame is out of date because its own wall moved
// off the side is not given back.
TEST_F(Edit_sequences, DeletingAWallGivesASideBackAnEndItsOwnFrameStillHoldsAbuttingIt) {
    const json stretch = {{"stretch", {{"wall", "West"}, {"end", "start"}, {"to", {0.0, 6.002}}}}};
    const json n4 = {{"add", {{"wall", "N4"}, {"like", "West"}, {"from", {12.0, 6.0}}, {"to", {0.0, 6.002}}}}};
    expect_case_leaves_out_of_date({42000216,
                                    {stretch, {{"select", {{"named", {"Bay", "West"}}}}}, place, n4,
                                     {{"select", {{"named", {"West"}}}}}, update, {{"delete", "N4"}}}},
                                   {"Bay"});
    expect_cases_pass({{40000081,
                        {{{"select", {{"named", {"W1", "W2", "W8"}}}}}, place, {{"move", {{"wall", "W8"}, {"by", {0.425, -0.049}}}}},
                         all_walls, place, {{"delete", "W2"}}}}});
}

// The corner of W2 and W3 mitred, then a wall N1 drawn to W2's side and framed alone: the
// run links W2 and W3 with N1 but writes neither, and their corner stays mitred as the user
// chose, so W3's frame stays up to date; W2's is marked, for N1's end now abuts its side.
TEST_F(Edit_sequences, AMitredCornerTheRunDoesNotWriteStaysMitred) {
    const json frames_w2_w3 = {{"select", {{"named", {"W2", "W3"}}, {"linked", frame_part}}}};
    expect_case_leaves_out_of_date({bounded_seed,
                                    {all_walls, place, frames_w2_w3, {{"command", "Corner to Mitre"}}, wall_against_w2,
                                     {{"select", {{"named", {"N1"}}}}}, place}},
                                   {"W2"});
}

// A run over some walls, and a delete, link the frames around the walls they write as a
// placement of all of them would, and mark those a write would change: what the frames
// around held before (placed in another order, or before a wall met them) decides nothing.
// A wall framed with the house around it left as it was, where its end meets two ends
// whose frames were placed before it; a wall stretched past a corner and the walls around
// it updated but one; walls drawn to a corner the frames around already meet at; and a
// wall that took an end from a side, deleted after an update of every wall.
TEST_F(Edit_sequences, RunsAndDeletesLinkTheFramesAroundAsAPlacementOfThemAll) {
    const json select_all = {{"select", "walls"}};
    expect_cases_pass({
        {43000686,
         {{{"add", {{"wall", "N1"}, {"like", "W4"}, {"from", {10.1, 0.0}}, {"to", {8.437, 0.689}}}}},
          {{"select", {{"named", {"W1", "W5", "W8"}}}}}, place,
          {{"add", {{"wall", "N2"}, {"like", "N1"}, {"from", {3.989, 0.0}}, {"to", {8.437, 0.689}}}}}, select_all, place}},
        {43000963,
         {{{"add", {{"wall", "N1"}, {"like", "W1"}, {"from", {9.6, 3.23}}, {"to", {6.096, 0.0}}}}},
          {{"select", {{"named", {"W1", "W2", "W3", "W4", "W5"}}}}}, place,
          {{"stretch", {{"wall", "W2"}, {"end", "start"}, {"to", {5.833, 0.0}}}}},
          {{"select", {{"named", {"W1", "W3", "W5", "W6", "W7", "W8", "N1"}}}}}, update, select_all, place}},
        {43001508,
         {select_all, place, {{"stretch", {{"wall", "South West"}, {"end", "start"}, {"to", {0.0, 6.0}}}}},
          {{"add", {{"wall", "N1"}, {"like", "West"}, {"from", {8.0, 4.0}}, {"to", {0.0, 6.0}}}}},
          {{"add", {{"wall", "N2"}, {"like", "South East"}, {"from", {2.7, 3.3}}, {"to", {3.274, 4.686}}}}},
          {{"select", {{"named", {"South West", "South East", "East", "North", "Bay", "Hall", "Garden", "N1", "N2"}}}}},
          place}},
        {42000216,
         {{{"add", {{"wall", "N1"}, {"like", "South East"}, {"from", {1.05, 7.05}}, {"to", {6.174, 0.0}}}}},
          {{"add", {{"wall", "N2"}, {"like", "N1"}, {"from", {6.174, 0.0}}, {"to", {7.131, 2.31}}}}},
          {{"stretch", {{"wall", "West"}, {"end", "start"}, {"to", {0.0, 6.002}}}}},
          {{"add", {{"wall", "N3"}, {"like", "East"}, {"from", {7.658, 2.692}}, {"to", {5.858, 2.692}}}}},
          {{"select", {{"named", {"South East", "Bay", "West", "N2", "N3"}}}}}, place,
          {{"add", {{"wall", "N4"}, {"like", "West"}, {"from", {12.0, 6.0}}, {"to", {0.0, 6.002}}}}},
          select_all, update, {{"delete", "N4"}}}},
    });
}

// Random sequences from the fixed seed; every failing seed is reported, shrunk, with the
// files that replay it. STAVEWORK_PROPERTY_SEQUENCES and STAVEWORK_PROPERTY_SEED make the
// longer runs.
TEST_F(Edit_sequences, RandomSequencesKeepEveryFrameTrueToItsWall) {
    const std::uint64_t first = from_environment("STAVEWORK_PROPERTY_SEED", bounded_seed);
    const std::uint64_t count = from_environment("STAVEWORK_PROPERTY_SEQUENCES", bounded_sequences);
    const auto started = std::chrono::steady_clock::now();
    for (std::uint64_t k = 0; k < count; ++k) run_sequence(first + k);
    RecordProperty("sequences", std::to_string(count));
    RecordProperty("seconds", std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
}  // namespace edit_sequences_test
