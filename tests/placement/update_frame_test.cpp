// The update-flag task: a placed object whose part's script left "WF_UpdateAll" above 1 is
// set back to 1 when the host reports it, with nothing else of it changed; objects of parts
// without the flag are never opened, and their part's parameters are asked once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "elements/element.h"
#include "elements/plan.h"
#include "host/model/model.h"
#include "library/object.h"
#include "tests/library/library_fixture.h"
#include "tests/placement/counted_services.h"

namespace placement_test {
namespace {

using namespace Archi_frame;

constexpr const char* flagged = "{00000000-0000-4000-8000-0000000000A1}";
constexpr const char* flag_first = "{00000000-0000-4000-8000-0000000000A2}";
constexpr const char* plain_1 = "{00000000-0000-4000-8000-0000000000A3}";
constexpr const char* plain_2 = "{00000000-0000-4000-8000-0000000000A4}";

// Host notification codes.
constexpr std::uint32_t notified_new = 1;
constexpr std::uint32_t notified_changed = 3;
constexpr std::uint32_t notified_edited = 4;

class Update_frame : public library_test::Library_host {
protected:
    std::string project_json() const override {
        return R"({"stavework_project": 1,
          "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
          "library": [
            {"name": "Flagged", "a": 2.0, "b": 0.5, "parameters": [
              {"name": "A", "type": "length", "default": 2.0},
              {"name": "B", "type": "length", "default": 0.5},
              {"name": "WF_UpdateAll", "type": "integer", "default": 1},
              {"name": "note", "type": "string", "default": "kept"}]},
            {"name": "Flag First", "parameters": [
              {"name": "WF_UpdateAll", "type": "integer", "default": 1},
              {"name": "A", "type": "length", "default": 1.0}]},
            {"name": "Plain", "parameters": [
              {"name": "A", "type": "length", "default": 3.0},
              {"name": "B", "type": "length", "default": 2.0},
              {"name": "size", "type": "length", "default": 2.5}]}
          ],
          "objects": [
            {"guid": "{00000000-0000-4000-8000-0000000000A1}", "part": "Flagged", "position": [1, 2], "x_ratio": 4.25, "y_ratio": 0.3},
            {"guid": "{00000000-0000-4000-8000-0000000000A2}", "part": "Flag First", "position": [0, 0]},
            {"guid": "{00000000-0000-4000-8000-0000000000A3}", "part": "Plain", "position": [0, 0]},
            {"guid": "{00000000-0000-4000-8000-0000000000A4}", "part": "Plain", "position": [5, 0]}
          ]})";
    }
    void SetUp() override {
        library_test::Library_host::SetUp();
        // The flags are set in the model and told as events of no undo step, which no host
        // sends: the handler's answers are writes outside a step (tests/README.md).
        host().accept_writes_outside_steps();
        counted_ = std::make_unique<counted_services>();
    }
    void TearDown() override {
        counted_.reset();
        library_test::Library_host::TearDown();
    }

    static GS::Guid guid(const char* text) {
        GS::Guid g;
        EXPECT_TRUE(g.ConvertFromString(text)) << text;
        return g;
    }
    ::host::Element& element(const char* text) { return *host().model().current_elements().find(guid(text)); }
    double value(const char* text, const char* name) {
        if (const auto p = element(text).parameters.find(name)) return p->numbers[0];
        ADD_FAILURE() << "no parameter " << name;
        return 0.0;
    }
    void set_value(const char* text, const char* name, double v) {
        ASSERT_TRUE(element(text).parameters.find(name)) << "no parameter " << name;
        element(text).parameters.edit([&](std::vector<::host::Parameter>& values) {
            for (::host::Parameter& p : values)
                if (p.name == name) p.numbers[0] = v;
        });
    }
    // Parameters, memo, layer, story and the record past its header (which every change
    // fills in from the element's identity) are as expected.
    static bool same_content(const ::host::Element& a, const ::host::Element& b) {
        auto body = [](const ::host::Element& e) {
            std::vector<std::uint8_t> bytes(api::rec::element::Size, 0);
            std::copy(e.record.begin(), e.record.end(), bytes.begin());
            return std::vector<std::uint8_t>(bytes.begin() + api::rec::header::Size, bytes.end());
        };
        return a.parameters == b.parameters && a.memo == b.memo && a.layer == b.layer && a.story == b.story &&
               body(a) == body(b);
    }
    void notify(std::uint32_t code, const char* text) {
        ASSERT_EQ(host().element_event(code, element_type::object, guid(text)), api::err::NoError);
    }
    static int part_parameter_reads() { return counted_services::part_parameter_reads(); }
    static int parameter_openings() { return counted_services::parameter_openings(); }
    static int element_changes() { return counted_services::element_changes(); }

private:
    std::unique_ptr<counted_services> counted_;
};

TEST_F(Update_frame, RaisedFlagIsSetBackToOneWithSizesAndOtherParametersKept) {
    set_value(flagged, "WF_UpdateAll", 2.0);
    ::host::Element expected = element(flagged);
    expected.parameters.edit([](std::vector<::host::Parameter>& values) {
        for (::host::Parameter& p : values)
            if (p.name == "WF_UpdateAll") p.numbers[0] = 1.0;
    });

    notify(notified_changed, flagged);

    EXPECT_EQ(value(flagged, "WF_UpdateAll"), 1.0);
    EXPECT_EQ(element(flagged).field<double>(api::rec::element::ObjectXRatio), 4.25) << "sizes kept";
    EXPECT_EQ(element(flagged).field<double>(api::rec::element::ObjectYRatio), 0.3);
    EXPECT_TRUE(same_content(element(flagged), expected)) << "only the flag changed";
    EXPECT_EQ(element_changes(), 1);
}

struct untouched_case {
    const char* what;
    double flag;
};

class Update_frame_untouched : public Update_frame, public ::testing::WithParamInterface<untouched_case> {};

TEST_P(Update_frame_untouched, FlagAtOneOrBelowLeavesTheElementAlone) {
    set_value(flagged, "WF_UpdateAll", GetParam().flag);
    const ::host::Element before = element(flagged);

    notify(notified_edited, flagged);

    EXPECT_TRUE(same_content(element(flagged), before));
    EXPECT_EQ(element_changes(), 0);
    EXPECT_EQ(parameter_openings(), 0) << "the stored flag tells: the parameters are not opened";
}

// The task's own write that set the flag back is reported too, and passed over at the cost
// of reading what is stored; an edit after it that raises the flag again is answered.
TEST_F(Update_frame, ItsOwnWriteIsPassedOverAndALaterRaiseIsAnswered) {
    set_value(flagged, "WF_UpdateAll", 2.0);
    notify(notified_changed, flagged);
    ASSERT_EQ(value(flagged, "WF_UpdateAll"), 1.0);
    ASSERT_EQ(element_changes(), 1);
    ASSERT_EQ(parameter_openings(), 1);

    notify(notified_changed, flagged);  // the write that set it back
    EXPECT_EQ(element_changes(), 1);
    EXPECT_EQ(parameter_openings(), 1);

    set_value(flagged, "WF_UpdateAll", 2.0);  // the user's edit, raised by the part's script
    notify(notified_edited, flagged);
    EXPECT_EQ(value(flagged, "WF_UpdateAll"), 1.0);
    EXPECT_EQ(element_changes(), 2);
    EXPECT_EQ(parameter_openings(), 2);
}

INSTANTIATE_TEST_SUITE_P(Values, Update_frame_untouched,
                         ::testing::Values(untouched_case{"One", 1.0}, untouched_case{"Zero", 0.0},
                                           untouched_case{"Negative", -3.0}),
                         [](const ::testing::TestParamInfo<untouched_case>& info) { return info.param.what; });

TEST_F(Update_frame, FlagInFirstPositionIsAFlagLikeAnyOther) {
    set_value(flag_first, "WF_UpdateAll", 3.0);
    notify(notified_changed, flag_first);
    EXPECT_EQ(value(flag_first, "WF_UpdateAll"), 1.0);
}

TEST_F(Update_frame, PartWithoutTheFlagIsNeverOpenedAndAskedOnce) {
    set_value(plain_1, "size", 2.0);
    const ::host::Element before_1 = element(plain_1);
    const ::host::Element before_2 = element(plain_2);

    notify(notified_changed, plain_1);
    notify(notified_edited, plain_2);
    notify(notified_changed, plain_1);

    EXPECT_EQ(part_parameter_reads(), 1);
    EXPECT_EQ(parameter_openings(), 0);
    EXPECT_TRUE(same_content(element(plain_1), before_1));
    EXPECT_TRUE(same_content(element(plain_2), before_2));
}

TEST_F(Update_frame, ReloadedPartIsNotClampedAtTheFormerFlagPosition) {
    notify(notified_changed, flagged);  // the flag's position (2) is kept for the part
    ASSERT_EQ(part_parameter_reads(), 1);

    // The library is reloaded: the same index now holds a part whose third parameter is a size.
    ::host::Model& model = host().model();
    const std::int32_t index = element(flagged).field<std::int32_t>(api::rec::element::ObjectLibraryIndex);
    *model.part(index) = *model.part(index + 2);
    element(flagged).parameters = model.part(index)->parameters;
    set_value(flagged, "size", 2.0);

    notify(notified_changed, flagged);

    EXPECT_EQ(value(flagged, "size"), 2.0);
    EXPECT_EQ(part_parameter_reads(), 2) << "asked again once the name did not match";
}

TEST_F(Update_frame, NewObjectIsReportedAndPutUnderObservation) {
    set_value(flagged, "WF_UpdateAll", 2.0);
    notify(notified_new, flagged);
    EXPECT_EQ(value(flagged, "WF_UpdateAll"), 1.0);

    element_holder held;
    application().project(0).plan().owned_element_by_guid(held, guid(flagged), element_type::object);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->is_observed());
}

}  // namespace
}  // namespace placement_test
