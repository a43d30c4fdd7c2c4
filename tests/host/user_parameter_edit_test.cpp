// The user's edit of a placed object's parameter: an undo step of its own, told to the
// add-on as a change after it; refused, with nothing changed and nothing told, for what the
// settings dialog cannot set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "host/model/model.h"
#include "tests/host/started_host.h"
#include "tests/temp_folder.h"

namespace {

// Checks the setting of one parameter on a placed object, both accepted and refused. The fixture
// writes a project file, opens it in the started host and clears the recorded calls, so a test
// sees only what its own edit raises. This GUID must match the one written in the project text,
// since the object is looked up by it.
constexpr const char* object_id = "{00000000-0000-4000-8000-0000000000B1}";

class User_parameter_edit : public Started_host {
protected:
    void SetUp() override {
        Started_host::SetUp();
        const std::filesystem::path file = folder_.path() / "project.json";
        // The object sets no values of its own, so it starts from the part's defaults, such as 2
        // for "count". The four parameters give one integer, one length, one text and one array to
        // try.
        std::ofstream(file) << R"({"stavework_project": 1,
          "layers": [{"index": 1, "name": "Plan"}],
          "library": [{"name": "Box", "parameters": [
            {"name": "A", "type": "length", "default": 1.0},
            {"name": "count", "type": "integer", "default": 2},
            {"name": "note", "type": "string", "default": "kept"},
            {"name": "widths", "type": "length", "dim1": 2, "dim2": 1, "default": [[1], [2]]}]}],
          "objects": [{"guid": "{00000000-0000-4000-8000-0000000000B1}", "part": "Box", "position": [1, 2], "layer": 1}]})";
        std::string error;
        ASSERT_TRUE(host.open_project(file.string(), &error)) << error;
        ASSERT_TRUE(guid_.ConvertFromString(object_id));
        fake::state().calls.clear();
    }
    const ::host::Element& object() { return *host.model().element(guid_); }
    // Reads the first number of a parameter, which must exist and hold numbers.
    double number(const char* name) { return object().parameters.find(name)->numbers[0]; }

    test_support::Temp_folder folder_;
    GS::Guid guid_;
};

TEST_F(User_parameter_edit, ANumberIsSetAsAStepOfItsOwnAndToldAsAChangeAfterIt) {
    // A copy, not a reference, since the edit and the undo below change the object in the model.
    const ::host::Element before = object();
    std::string error;
    ASSERT_TRUE(host.set_parameter(guid_, "count", 5.0, &error)) << error;

    EXPECT_EQ(number("count"), 5.0);
    EXPECT_EQ(number("A"), 1.0) << "the other values kept";
    EXPECT_EQ(host.undoable_steps(), (std::vector<std::string>{"parameter count"}));
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"element -1 type 0", "element 3 type 6", "element -2 type 0"}));
    const std::vector<std::string>& told = host.deliveries();
    EXPECT_NE(std::find(told.begin(), told.end(), "element event 3 type 6 " + guid_.ConvertToString() + " -> 0"),
              told.end());

    ASSERT_TRUE(host.undo());
    EXPECT_EQ(number("count"), 2.0);
    EXPECT_TRUE(object() == before);
}

struct refused_case {
    // Also serves as the test name suffix, so it has to be unique and made of letters and digits.
    const char* what;
    const char* name;
    double value;
};

class User_parameter_refused : public User_parameter_edit, public ::testing::WithParamInterface<refused_case> {};

// The cases cover a name the part lacks, a text, an array, and values that are not finite for a
// length that would otherwise accept a number.
TEST_P(User_parameter_refused, NothingChangesAndNothingIsTold) {
    const ::host::Model before = host.model();
    std::string error;
    EXPECT_FALSE(host.set_parameter(guid_, GetParam().name, GetParam().value, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(host.model() == before);
    EXPECT_TRUE(fake::state().calls.empty());
    EXPECT_TRUE(host.undoable_steps().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, User_parameter_refused,
    ::testing::Values(refused_case{"NoSuchParameter", "height", 1.0}, refused_case{"Text", "note", 1.0},
                      refused_case{"Array", "widths", 1.0},
                      refused_case{"NotFinite", "A", std::numeric_limits<double>::quiet_NaN()},
                      refused_case{"Infinite", "A", std::numeric_limits<double>::infinity()}),
    [](const ::testing::TestParamInfo<refused_case>& info) { return info.param.what; });

TEST_F(User_parameter_edit, RefusedWhileACallIntoTheAddOnRuns) {
    // Shows that the lambda ran; otherwise its expectation would be skipped unnoticed.
    bool inside = false;
    std::string error;
    host.run_command([&] {
        inside = true;
        EXPECT_FALSE(host.set_parameter(guid_, "count", 5.0, &error));
    });
    ASSERT_TRUE(inside);
    EXPECT_NE(error.find("busy"), std::string::npos) << error;
    EXPECT_EQ(number("count"), 2.0);
}

}  // namespace
