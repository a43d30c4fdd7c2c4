// The projects that the sample house run and the end-to-end scenarios save, byte for byte
// against saved references, so that a change in how the host or the add-on does its work
// cannot change what they leave. New elements take new GUIDs on every run: they are named
// by the order in which the file first mentions them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "scenarios/host_run.h"
#include "tests/temp_folder.h"

namespace {

using scenario::quoted;

const std::string source = STAVEWORK_SOURCE_DIR;
const std::string sample_house = source + "/examples/sample-house.json";
const std::string house = source + "/examples/house.json";
const std::string saved = source + "/tests/scenarios/saved/";

const std::regex& guid_pattern() {
    static const std::regex guid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    return guid;
}

// Names GUIDs "guid-N", N counting from 1 in the order they are first met.
class Guid_names {
public:
    void meet(const std::string& text) {
        for (std::sregex_iterator it(text.begin(), text.end(), guid_pattern()), end; it != end; ++it) name_of(it->str());
    }
    std::string renamed(const std::string& text) {
        std::string out;
        auto from = text.cbegin();
        for (std::sregex_iterator it(text.begin(), text.end(), guid_pattern()), end; it != end; ++it) {
            out.append(from, (*it)[0].first);
            out += "guid-" + std::to_string(name_of(it->str()));
            from = (*it)[0].second;
        }
        return out.append(from, text.cend());
    }

private:
    int name_of(std::string guid) {
        for (char& c : guid) c = char(std::toupper(static_cast<unsigned char>(c)));
        return names_.try_emplace(guid, int(names_.size() + 1)).first->second;
    }
    std::map<std::string, int> names_;
};

// The element links list, from its key to its closing bracket; empty when the file has none.
std::pair<std::size_t, std::size_t> links_span(const std::string& text) {
    const std::size_t at = text.find("\"element_links\": [");
    if (at == std::string::npos) return {0, 0};
    int depth = 0;
    for (std::size_t i = text.find('[', at); i < text.size(); ++i) {
        if (text[i] == '[') ++depth;
        if (text[i] == ']' && --depth == 0) return {at, i + 1};
    }
    return {0, 0};
}

// The links, (from, to) pairs ordered by their GUIDs' values, put in the order of their names.
std::string links_by_name(const std::string& links) {
    static const std::regex pair("\\[\\s*\"guid-(\\d+)\",\\s*\"guid-(\\d+)\"\\s*\\]");
    std::vector<std::smatch> found;
    for (std::sregex_iterator it(links.begin(), links.end(), pair), end; it != end; ++it) found.push_back(*it);
    std::vector<std::smatch> sorted = found;
    std::sort(sorted.begin(), sorted.end(), [](const std::smatch& a, const std::smatch& b) {
        return std::pair(std::stoi(a[1]), std::stoi(a[2])) < std::pair(std::stoi(b[1]), std::stoi(b[2]));
    });
    std::string out;
    auto from = links.cbegin();
    for (std::size_t i = 0; i < found.size(); ++i) {
        out.append(from, found[i][0].first);
        out += sorted[i].str();
        from = found[i][0].second;
    }
    return out.append(from, links.cend());
}

// The saved file with every GUID named by the order of its first mention outside the element
// links, whose GUID order is then the only thing left to follow the random values: the
// links are listed in the order of their names.
std::string guids_by_first_mention(const std::string& text) {
    const auto [from, to] = links_span(text);
    Guid_names names;
    names.meet(text.substr(0, from));
    names.meet(text.substr(to));
    return names.renamed(text.substr(0, from)) + links_by_name(names.renamed(text.substr(from, to - from))) +
           names.renamed(text.substr(to));
}

struct Saved_case {
    const char* name;  // the reference file: tests/scenarios/saved/NAME.expected.json
    std::string project;
    std::string steps;  // the run's steps on the command line
};

class Saved_projects : public ::testing::TestWithParam<Saved_case> {};

TEST_P(Saved_projects, AreTheSavedReferenceByteForByte) {
    const Saved_case& c = GetParam();
    test_support::Temp_folder folder("stavework-saved");
    const std::string out = (folder.path() / "out.json").string();
    const scenario::HostRun r = scenario::run_host("run " + quoted(c.project) + " " + c.steps + " --save " + quoted(out));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string actual = guids_by_first_mention(scenario::read_file(out));
    const std::string reference = saved + c.name + ".expected.json";
    if (!std::filesystem::exists(reference)) {
        // A new case: its reference is written beside the build for a developer to look at.
        const std::string made = std::string(STAVEWORK_BINARY_DIR) + "/" + c.name + ".expected.json";
        std::ofstream(made, std::ios::binary) << actual;
        FAIL() << "no reference " << reference << "; this run's project is in " << made;
    }
    EXPECT_TRUE(actual == scenario::read_file(reference)) << c.name << ": the saved project differs from " << reference;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Saved_projects,
    ::testing::Values(
        Saved_case{"sample-house-framed", sample_house, "--select walls --command 'Place Frames'"},
        Saved_case{"house-frame-walls", house, "--scenario " + quoted(source + "/examples/frame-walls.json")},
        Saved_case{"sample-house-edit-walls", sample_house, "--scenario " + quoted(source + "/examples/edit-walls.json")},
        Saved_case{"sample-house-undo-redo", sample_house, "--scenario " + quoted(saved + "undo-redo.json")},
        Saved_case{"sample-house-undo-all", sample_house, "--scenario " + quoted(saved + "undo-all.json")}),
    [](const ::testing::TestParamInfo<Saved_case>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });

}  // namespace
