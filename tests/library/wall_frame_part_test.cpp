// The frame part as the host brings it: made by name, its scalar and array parameters set,
// placed in the plan, and read back after the part's script ran on the placed frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/exceptions.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "host/parts/part_scripts.h"
#include "tests/part_script_guard.h"
#include "library/object.h"
#include "tests/library/library_fixture.h"

namespace library_test {
namespace {

using namespace Archi_frame;
namespace frame = part_names::frame;

// Runs the frame through the host with a script of the test's own, put in place for one test at a
// time.
class Wall_frame_part : public Library_host {
protected:
    // The pieces join to a library of two names, the wall frame subtype and the frame itself,
    // which derives from it.
    std::string project_json() const override {
        return std::string(R"({"stavework_project": 1, "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
                               "library": [")") + part_names::wall_frame_subtype::part + R"(", ")" + frame::part + R"("]})";
    }
    void SetUp() override {
        Library_host::SetUp();
        // A stand-in for the frame's script: its length A is the outline's largest x.
        frame_script_.emplace(u"Tarnwick Wall Frame", [](::host::ScriptRun& run) {
            // The run's values stand in the order of the part's parameters, so a position found in
            // the part also serves as the index into them.
            const ::host::Parameter& outline = run.values[std::size_t(run.part.find_parameter(frame::wall_polygon))];
            double length = 0.0;
            // Steps by 2 to see only the x values: 0, 5.2, 5.2 and 0 give 5.2.
            for (std::size_t i = 0; i < outline.numbers.size(); i += 2) length = std::max(length, outline.numbers[i]);
            run.values[std::size_t(run.part.find_parameter(frame::a))].numbers[0] = length;
        });
    }
    void TearDown() override {
        frame_script_.reset();  // the host's own frame script again
        Library_host::TearDown();
    }
    Archi_plan& plan() { return application().project(0).plan(); }

private:
    // Optional, so that the replacement begins in SetUp and ends in TearDown, not with the fixture
    // object.
    std::optional<test_support::Part_script_guard> frame_script_;
};

TEST_F(Wall_frame_part, IsMadeByNameSetPlacedAndReadBackAfterItsScriptRan) {
    as_command([&] {
        std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(frame::part);
        // A view of the same part, not a second one; `made` keeps the ownership and must stay
        // alive while it is used.
        auto* object = Archi_object::as_object(made.get());
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->is_placed());

        const double outline[] = {0.0, 0.0, 5.2, 0.0, 5.2, 2.4, 0.0, 2.4};
        // Four vertices as x, y pairs in row 0. No growing is asked for, so the part must declare
        // 8 columns by itself.
        for (int k = 0; k < 8; ++k) ASSERT_TRUE(object->set_length(frame::wall_polygon, outline[k], 0, k));
        ASSERT_TRUE(object->set_string(frame::wall_guid, u"{0E3A8F52-1D7B-4C1A-9B3E-6D2F1A0C5E47}"));
        ASSERT_TRUE(object->set_boolean(frame::flip, true));
        EXPECT_FALSE(object->set_string(frame::junction_guid, u"second", 1, 0)) << "a row past the array, not grown";
        // The same call with growing allowed adds the second row, which is counted again after the
        // read back.
        ASSERT_TRUE(object->set_string(frame::junction_guid, u"second", 1, 0, true));
        // A name the accessor refuses raises an exception, unlike the row outside the array, which
        // only returned false.
        EXPECT_THROW(object->get_length("wallLength"), Archi_except_param);

        ASSERT_TRUE(object->replace(&plan()));
        EXPECT_EQ(object->get_length(frame::a), 5.2) << "the script's value is read back";

        // Fetches the placed element anew by its guid, so the checks below see what the plan
        // stored and not what `object` still remembers.
        element_holder again;
        plan().owned_element_by_guid(again, object->guid(), element_type::object);
        auto* read = Archi_object::as_object(again.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->part_name(), frame::part);
        EXPECT_EQ(read->get_length(frame::a), 5.2);
        // Column 2 is the x of the second vertex.
        EXPECT_EQ(read->get_length(frame::wall_polygon, 0, 2), 5.2);
        EXPECT_EQ(read->get_string(frame::wall_guid), u"{0E3A8F52-1D7B-4C1A-9B3E-6D2F1A0C5E47}");
        EXPECT_TRUE(read->get_boolean(frame::flip));
        EXPECT_EQ(read->first_dimension(frame::junction_guid), 2);
        EXPECT_EQ(read->get_string(frame::junction_guid, 1, 0), u"second");
    });
}

}  // namespace
}  // namespace library_test
