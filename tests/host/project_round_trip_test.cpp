// The project file as a round trip: every project the host accepts, saved and read back,
// is the same project, and saving it again gives the same text. The projects are the
// reader's fuzz corpus, the example projects as they are and after "Place Frames", and
// variations of them with each number set to the edges of what the model holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/application.h"
#include "host/app/host.h"
#include "host/model/json_read.h"
#include "host/model/model_range.h"
#include "host/model/project_file.h"
#include "tests/core/core_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The project files among `folder`'s JSON files (scenarios are lists of steps).
std::vector<fs::path> projects_in(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const json j = json::parse(read_file(entry.path()), nullptr, false);
        if (j.is_object() && j.contains("stavework_project")) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The model a text gives, or nullopt when the reader refuses it as it must.
std::optional<host::Model> accepted(const json& j) {
    try {
        return host::project_from_json(j);
    } catch (const host::JsonFormatError&) {
        return std::nullopt;
    }
}

// Saves `model`, reads the text back and checks that the reader takes it, that it is the
// same model, and that saving it again writes the same text.
void expect_round_trip(const host::Model& model) {
    const std::string saved = host::project_to_json(model).dump(2);
    host::Model back;
    try {
        back = host::project_from_json(host::json_read::parse_text(saved));
    } catch (const host::JsonFormatError& e) {
        ADD_FAILURE() << "the reader refuses what the writer wrote: " << e.what();
        return;
    }
    back.info = model.info;  // where a project was opened from is not stored in it
    EXPECT_TRUE(back == model) << "the project read back differs from the one saved";
    EXPECT_EQ(host::project_to_json(back).dump(2), saved) << "a second save writes another text";
}

TEST(ProjectRoundTrip, EveryProjectOfTheReadersCorpusAndTheExamples) {
    std::vector<fs::path> files = projects_in(fs::path(STAVEWORK_SOURCE_DIR) / "fuzz/corpus/project_file");
    const std::vector<fs::path> examples = projects_in(fs::path(STAVEWORK_SOURCE_DIR) / "examples");
    ASSERT_GE(files.size(), 2u);
    ASSERT_GE(examples.size(), 2u);
    files.insert(files.end(), examples.begin(), examples.end());
    int taken = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<host::Model> model = accepted(host::json_read::parse_text(read_file(file)));
        // A seed of the corpus may be one the reader refuses; the examples are all taken.
        if (!model) {
            EXPECT_TRUE(std::find(examples.begin(), examples.end(), file) == examples.end()) << "an example is refused";
            continue;
        }
        ++taken;
        expect_round_trip(*model);
    }
    EXPECT_GT(taken, int(examples.size())) << "a seed of the corpus is taken as well";
}

// Every number leaf of `j`, as JSON pointers.
void number_leaves(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    if (j.is_number()) out.push_back(at);
    else if (j.is_object())
        for (const auto& [key, value] : j.items()) number_leaves(value, at / key, out);
    else if (j.is_array())
        for (std::size_t i = 0; i < j.size(); ++i) number_leaves(j[i], at / i, out);
}

// Each number of each seed set in turn to the model's edges, to the smallest and the
// nearest-to-nothing numbers, and to a negative zero: whatever of these the reader takes,
// the writer must write so that the reader takes it again, unchanged.
TEST(ProjectRoundTrip, AcceptedVariationsOfEveryNumberAtTheModelsEdges) {
    const double edges[] = {host::kModelRange,
                            -host::kModelRange,
                            std::nextafter(host::kModelRange, 0.0),
                            std::numeric_limits<double>::denorm_min(),
                            -0.0,
                            1e-300,
                            0.1,
                            -1,
                            2147483647.0};
    std::vector<fs::path> files = projects_in(fs::path(STAVEWORK_SOURCE_DIR) / "fuzz/corpus/project_file");
    const std::vector<fs::path> examples = projects_in(fs::path(STAVEWORK_SOURCE_DIR) / "examples");
    files.insert(files.end(), examples.begin(), examples.end());
    int tried = 0, taken = 0;
    for (const fs::path& file : files) {
        const json seed = host::json_read::parse_text(read_file(file));
        std::vector<json::json_pointer> leaves;
        number_leaves(seed, json::json_pointer(), leaves);
        for (const json::json_pointer& leaf : leaves) {
            for (double edge : edges) {
                json varied = seed;
                varied[leaf] = edge;
                ++tried;
                const std::optional<host::Model> model = accepted(varied);
                if (!model) continue;
                ++taken;
                SCOPED_TRACE(file.filename().string() + " " + leaf.to_string() + " = " + json(edge).dump());
                expect_round_trip(*model);
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
    // The variations reach both sides of the reader: some are taken, some refused.
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, tried);
}

// The example projects as the add-on leaves them after "Place Frames" on every wall.
class FramedExamples : public core_test::Host_test {
protected:
    void TearDown() override {
        if (Archi_frame::application().has_project()) Archi_frame::application().close_project();
        core_test::Host_test::TearDown();
    }
};

// What the writer wrote of them the reader takes as the same project (the frames the add-on
// made as equal to their saved form as any element read from a file), and it saves to the
// same text again.
TEST_F(FramedExamples, ReadBackAndSaveAgainToTheSameText) {
    start();
    const std::vector<fs::path> examples = projects_in(fs::path(STAVEWORK_SOURCE_DIR) / "examples");
    ASSERT_GE(examples.size(), 2u);
    bool any_framed = false;
    for (const fs::path& file : examples) {
        SCOPED_TRACE(file.filename().string());
        host::Host& host = this->host();
        std::string error;
        ASSERT_TRUE(host.open_project(file.string(), &error)) << error;
        const std::size_t before = host.model().elements.size();
        std::vector<GS::Guid> walls;
        for (const host::Element& e : host.model().elements)
            if (e.type == host::kWallType) walls.push_back(e.guid);
        host.select(walls);
        ASSERT_TRUE(host.menu_command("Place Frames").has_value());
        any_framed = any_framed || host.model().elements.size() > before;
        expect_round_trip(host.model());
    }
    EXPECT_TRUE(any_framed) << "at least one example gains frames";
}

}  // namespace
