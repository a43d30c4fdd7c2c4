// Scenario steps in an open palette: the find-and-select example selects exactly the studs of
// the elevation the user is in, and steps that name what is not there are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "scenarios/host_run.h"
#include "tests/temp_folder.h"

namespace {

using scenario::HostRun;
using scenario::quoted;
using scenario::read_file;
using scenario::run_host;

const std::string examples = std::string(STAVEWORK_SOURCE_DIR) + "/examples/";

// The GUIDs the printout adds to the selection after its line `from` (up to the next step).
std::set<std::string> selected_after(const std::string& out, const std::string& from) {
    // An unknown `from` gives an empty set, the same as a step that selected nothing. Callers that
    // need a selection check for that, or compare the set with a picture.
    std::set<std::string> guids;
    const std::size_t begin = out.find(from);
    if (begin == std::string::npos) return guids;
    // The search starts behind `from`, or a heading passed as `from` could be taken for its own
    // end. The last step has no heading after it, and its block then runs to the end of the
    // output.
    const std::size_t end = out.find("\n== ", begin + from.size());
    const std::string block = out.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    static const std::regex added(R"re(add /selection/\d+: "([0-9A-F-]+)")re");
    // The matches point into `block`, which must outlive the loop. The set drops repeats and the
    // order of selection, so results can be compared directly with the sets read from the
    // pictures.
    for (std::sregex_iterator it(block.begin(), block.end(), added), last; it != last; ++it) guids.insert((*it)[1]);
    return guids;
}

// Each elevation picture's members by kind: picture file name -> kind -> GUIDs.
using Members = std::map<std::string, std::map<std::string, std::set<std::string>>>;
// The pattern relies on the order class, id, data-kind within the tag. Entries are created only
// when a member is inserted: an elevation without members does not appear, and each picture in the
// result has at least one kind.
Members members_of_pictures(const std::filesystem::path& folder) {
    Members members;
    static const std::regex member(R"re(<path class="member" id="member-([0-9A-F-]+)" data-kind="([^"]*)")re");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // `rfind` from position 0 can match only at the start, which makes this a prefix test. It
        // passes over the other files in the folder, such as the scenario that a test below writes
        // there.
        if (name.rfind("elevation-", 0) != 0) continue;
        const std::string svg = read_file(entry.path().string());
        for (std::sregex_iterator it(svg.begin(), svg.end(), member), last; it != last; ++it)
            members[name][(*it)[2]].insert((*it)[1]);
    }
    return members;
}

// The selection is read from the printout and the expected studs from the pictures of the same
// run, so no GUID is written into the test.
TEST(PaletteSteps, TheFindAndSelectExampleSelectsExactlyTheStudsOfTheElevationShown) {
    test_support::Temp_folder folder{"stavework-palette"};
    const HostRun r = run_host("run " + quoted(examples + "sample-house.json") + " --scenario " +
                               quoted(examples + "find-and-select.json") + " --svg-dir " +
                               quoted(folder.path().string()));
    ASSERT_EQ(r.status, scenario::exit_code::ok) << r.out;
    const std::set<std::string> selected = selected_after(r.out, "== palette \"Find and Select Members\"\n");
    ASSERT_FALSE(selected.empty()) << r.out;

    // The host's own pictures of the elevations say which members are studs, by their use.
    const Members pictures = members_of_pictures(folder.path());
    ASSERT_FALSE(pictures.empty());
    std::string shown;  // the picture holding the selected members
    for (const auto& [picture, kinds] : pictures)
        for (const auto& [kind, guids] : kinds)
            for (const std::string& g : guids)
                if (selected.count(g)) {
                    // The first selected member found settles the picture. A later one in another
                    // picture fails here, while a selected member drawn in no picture is caught by
                    // the comparison of whole sets below.
                    EXPECT_TRUE(shown.empty() || shown == picture) << "members of two elevations selected";
                    shown = picture;
                }
    ASSERT_FALSE(shown.empty()) << "no selected member is drawn in an elevation";
    const auto& kinds = pictures.at(shown);
    // Checked first because `at("stud")` throws when the picture has no studs.
    ASSERT_TRUE(kinds.count("stud")) << shown;
    EXPECT_EQ(selected, kinds.at("stud")) << shown;
    // If studs were the only kind, a palette that selected everything in the elevation would pass
    // the comparison above as well.
    EXPECT_GT(kinds.size(), 1u) << "the elevation holds members of other uses, which stay unselected";

    // The palette as the user left it: the use row checked with its text, and the count.
    const std::string left = r.out.substr(r.out.find("left open:\n  \"Find and Select Members\" (find_and_select)\n"));
    // Item 27 must show the number of members selected: with 12 studs the line sought is `27
    // static text "12"`.
    for (const std::string& line : {std::string("    5 check box \"Member Use:\" = 1\n"), std::string("    7 text \"Stud\"\n"),
                                    "    27 static text \"" + std::to_string(selected.size()) + "\"\n"})
        EXPECT_NE(left.find(line), std::string::npos) << line << left;
}

TEST(PaletteSteps, ADialogThePaletteOpensTakesTheQueuedAnswersAndItsChoiceIsUsed) {
    test_support::Temp_folder folder{"stavework-palette"};
    // After the example, the user picks "Nog" from the use row's list of values and adds those too.
    const std::string more = (folder.path() / "nogs.json").string();
    // The answer has to be queued by a step of its own before the palette step, because the dialog
    // opens while that step's clicks are being carried out.
    std::ofstream(more) << R"([
      {"answers": {"dialogs": [{"dialog": "select_value", "actions": [{"item": 4, "select": "Nog"}, {"click": 1}]}]}},
      {"palette": {"dialog": "Find and Select Members", "actions": [{"click": 8}, {"click": 33}]}}])";
    // The scenarios run in the order given: the second one works on the palette that the first
    // leaves open and on the studs it selected.
    const HostRun r = run_host("run " + quoted(examples + "sample-house.json") + " --scenario " +
                               quoted(examples + "find-and-select.json") + " --scenario " + quoted(more) +
                               " --svg-dir " + quoted(folder.path().string()));
    ASSERT_EQ(r.status, scenario::exit_code::ok) << r.out;
    // Searching from one past the first heading finds the second. With no heading at all, npos + 1
    // wraps to 0, the search repeats from the start and again gives npos, which the next line
    // catches.
    const std::size_t second = r.out.find("== palette", r.out.find("== palette") + 1);
    ASSERT_NE(second, std::string::npos) << r.out;
    const std::string block = r.out.substr(second);
    // The same short marker serves for both steps: in the whole output it meets the first palette
    // heading, in `block` the second. Each set ends at the next step's heading, which keeps the
    // nogs out of `studs`.
    const std::set<std::string> studs = selected_after(r.out, "== palette"), nogs = selected_after(block, "== palette");
    EXPECT_NE(block.find("dialogs:\n  \"Select Use\" (select_value) -> 1\n"), std::string::npos) << block;
    EXPECT_NE(block.find("    7 text \"Nog\"\n"), std::string::npos) << block;

    const Members pictures = members_of_pictures(folder.path());
    // The elevation is recognised by its complete set of studs. `count` comes first, since `at`
    // would throw for a picture without any.
    const auto shown = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) {
        return p.second.count("stud") && p.second.at("stud") == studs;
    });
    ASSERT_NE(shown, pictures.end()) << "the studs of no one elevation were selected first";
    ASSERT_TRUE(shown->second.count("nog"));
    EXPECT_EQ(nogs, shown->second.at("nog")) << "the nogs join the studs, which stay selected";
}

TEST(PaletteSteps, AStepNamingAPaletteOrItemThatIsNotThereIsRefusedByName) {
    test_support::Temp_folder folder{"stavework-palette"};
    // With this step in front, the palette step is the second in the file and its errors begin
    // with "/1". The case without it expects "/0".
    const std::string open = R"({"command": "Find and Select Members..."}, )";
    // The text breaks off where the list of actions belongs. Each case supplies that list and then
    // "}}]" to close the palette, the step and the list of steps.
    const std::string palette = R"({"palette": {"dialog": "Find and Select Members", "actions": )";
    // Status 2 goes with steps refused for what they name or how they are written, status 1 with
    // an action the host turned down while carrying it out.
    struct Case {
        std::string steps;
        int status;
        std::string error;
    };
    // Actions are counted from 0 like steps: after "close" as action 0, the click on item 33 is
    // reported as action 1.
    const Case cases[] = {
        {"[" + palette + R"([{"click": 33}]}}])", 2,
         "/0: palette: no palette \"Find and Select Members\" is open (none is)"},
        {"[" + open + R"({"palette": {"dialog": "Nowhere", "actions": [{"click": 33}]}}])", 2,
         "/1: palette: no palette \"Nowhere\" is open (open: \"Find and Select Members\")"},
        {"[" + open + palette + R"([{"item": 5, "check": true}, {"click": 99}]}}])", 2,
         "/1: palette: \"Find and Select Members\" has no item 99"},
        {"[" + open + palette + R"([{"page": 32406, "item": 4, "value": 1}]}}])", 2,
         "/1: palette: \"Find and Select Members\" has no item 4 on page 32406"},
        {"[" + open + palette + R"(["close", {"click": 33}]}}])", 2,
         "/1: palette: \"Find and Select Members\" is no longer open for action 1 (click item 33)"},
        {"[" + open + R"({"palette": {"dialog": "", "actions": []}}])", 2, "/1/palette/dialog: the dialog's title or name is empty"},
        // The text field of a row that is not checked is disabled: the host refuses the typing.
        {"[" + open + palette + R"([{"item": 7, "text": "Stud"}]}}])", 1,
         "/1: \"Find and Select Members\" (find_and_select) (resource 32419), item 7 is disabled and cannot be used"},
    };
    for (const Case& c : cases) {
        const std::string path = (folder.path() / "steps.json").string();
        // Opening the stream empties the file, so each case replaces the steps of the one before
        // under the same path. It closes with the statement, before the host reads it.
        std::ofstream(path) << c.steps;
        const HostRun r = run_host("run " + quoted(examples + "house.json") + " --scenario " + quoted(path));
        EXPECT_EQ(r.status, c.status) << c.steps << "\n" << r.out;
        // The line break after the error makes the match cover the message to its end, and extra
        // words behind it would fail.
        EXPECT_NE(r.out.find("stavework-host: " + path + ": " + c.error + "\n"), std::string::npos) << c.steps << "\n" << r.out;
        // A step refused before it acts takes none of its actions.
        if (c.status == 2 && c.steps.find("\"close\"") == std::string::npos) {
            // The item 99 case shows this best: its first action, checking item 5, is valid, yet
            // no palette heading may be printed. The case with "close" is left out because its
            // refusal comes only after an action has been carried out.
            EXPECT_EQ(r.out.find("== palette"), std::string::npos) << r.out;
        }
    }
}

}  // namespace
