// The update-flag task: a placed object whose "WF_UpdateAll" was left above 1 is set back to
// 1 when the host reports it, with nothing else of it changed; objects of parts without the
// flag are never opened, and their part's parameters are asked once. The flag is raised by
// the user's edit of the parameter (an undo step of its own, told as a change after it), and
// a new object by a command of the add-on, as a host reports them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "elements/element.h"
#include "elements/plan.h"
#include "host/model/model.h"
#include "library/lib_part.h"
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
            {"guid": "{00000000-0000-4000-8000-0000000000A1}", "part": "Flagged", "position": [1, 2], "x_ratio": 4.25, "y_ratio": 0.3, "layer": 1},
            {"guid": "{00000000-0000-4000-8000-0000000000A2}", "part": "Flag First", "position": [0, 0], "layer": 1},
            {"guid": "{00000000-0000-4000-8000-0000000000A3}", "part": "Plain", "position": [0, 0], "layer": 1},
            {"guid": "{00000000-0000-4000-8000-0000000000A4}", "part": "Plain", "position": [5, 0], "layer": 1}
          ]})";
    }
    void SetUp() override {
        library_test::Library_host::SetUp();
        counted_ = std::make_unique<counted_services>();
    }
    void TearDown() override {
        // The handler's answers belong to the step that raised what it heard.
        for (const std::string& line : host().log()) {
            EXPECT_EQ(line.find("no undo step is open"), std::string::npos) << line;
            EXPECT_EQ(line.find("outside an undo step"), std::string::npos) << line;
        }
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
    // The user sets the parameter in the object's settings; the host tells the add-on of the
    // change when the edit's step is done, before this returns.
    void set_value(const char* text, const char* name, double v) {
        std::string error;
        ASSERT_TRUE(host().set_parameter(guid(text), name, v, &error)) << error;
    }
    // The element as it was with one value changed.
    static ::host::Element with_value(::host::Element e, const char* name, double v) {
        e.parameters.edit([&](std::vector<::host::Parameter>& values) {
            for (::host::Parameter& p : values)
                if (p.name == name) p.numbers[0] = v;
        });
        return e;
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
    // How many change notifications (3) of the object the add-on's handler was given.
    int changes_told(const char* text) {
        const std::string what = "element event 3 type " + std::to_string(element_type::object) + " " +
                                 guid(text).ConvertToString() + " -> ";
        const std::vector<std::string>& told = host().deliveries();
        return int(std::count_if(told.begin(), told.end(), [&](const std::string& d) { return d.rfind(what, 0) == 0; }));
    }
    static int part_parameter_reads() { return counted_services::part_parameter_reads(); }
    static int parameter_openings() { return counted_services::parameter_openings(); }
    static int element_changes() { return counted_services::element_changes(); }

private:
    std::unique_ptr<counted_services> counted_;
};

TEST_F(Update_frame, RaisedFlagIsSetBackToOneWithSizesAndOtherParametersKept) {
    const ::host::Element before = element(flagged);

    set_value(flagged, "WF_UpdateAll", 2.0);

    EXPECT_EQ(value(flagged, "WF_UpdateAll"), 1.0);
    EXPECT_EQ(element(flagged).field<double>(api::rec::element::ObjectXRatio), 4.25) << "sizes kept";
    EXPECT_EQ(element(flagged).field<double>(api::rec::element::ObjectYRatio), 0.3);
    EXPECT_TRUE(same_content(element(flagged), with_value(before, "WF_UpdateAll", 1.0))) << "only the flag changed";
    EXPECT_EQ(element_changes(), 1);
}

struct untouched_case {
    const char* what;
    double flag;
};

class Update_frame_untouched : public Update_frame, public ::testing::WithParamInterface<untouched_case> {};

TEST_P(Update_frame_untouched, FlagAtOneOrBelowLeavesTheElementAlone) {
    const ::host::Element expected = with_value(element(flagged), "WF_UpdateAll", GetParam().flag);

    set_value(flagged, "WF_UpdateAll", GetParam().flag);

    ASSERT_EQ(changes_told(flagged), 1);
    EXPECT_TRUE(same_content(element(flagged), expected));
    EXPECT_EQ(element_changes(), 0);
    EXPECT_EQ(parameter_openings(), 0) << "the stored flag tells: the parameters are not opened";
}

// The task's own write that set the flag back is reported too, and passed over at the cost
// of reading what is stored; an edit after it that raises the flag again is answered.
TEST_F(Update_frame, ItsOwnWriteIsPassedOverAndALaterRaiseIsAnswered) {
    set_value(flagged, "WF_UpdateAll", 2.0);
    ASSERT_EQ(value(flagged, "WF_UpdateAll"), 1.0);
    EXPECT_EQ(changes_told(flagged), 2) << "the user's edit, then the write that set the flag back";
    EXPECT_EQ(element_changes(), 1);
    EXPECT_EQ(parameter_openings(), 1);

    set_value(flagged, "WF_UpdateAll", 2.0);  // raised again
    EXPECT_EQ(value(flagged, "WF_UpdateAll"), 1.0);
    EXPECT_EQ(changes_told(flagged), 4);
    EXPECT_EQ(element_changes(), 2);
    EXPECT_EQ(parameter_openings(), 2);
}

INSTANTIATE_TEST_SUITE_P(Values, Update_frame_untouched,
                         ::testing::Values(untouched_case{"One", 1.0}, untouched_case{"Zero", 0.0},
                                           untouched_case{"Negative", -3.0}),
                         [](const ::testing::TestParamInfo<untouched_case>& info) { return info.param.what; });

TEST_F(Update_frame, FlagInFirstPositionIsAFlagLikeAnyOther) {
    set_value(flag_first, "WF_UpdateAll", 3.0);
    EXPECT_EQ(value(flag_first, "WF_UpdateAll"), 1.0);
    EXPECT_EQ(element_changes(), 1);
}

TEST_F(Update_frame, PartWithoutTheFlagIsNeverOpenedAndAskedOnce) {
    const ::host::Element expected_1 = with_value(element(plain_1), "size", 3.0);
    const ::host::Element expected_2 = with_value(element(plain_2), "size", 1.0);

    set_value(plain_1, "size", 2.0);
    set_value(plain_2, "size", 1.0);
    set_value(plain_1, "size", 3.0);

    ASSERT_EQ(changes_told(plain_1), 2);
    ASSERT_EQ(changes_told(plain_2), 1);
    EXPECT_EQ(part_parameter_reads(), 1);
    EXPECT_EQ(parameter_openings(), 0);
    EXPECT_EQ(element_changes(), 0);
    EXPECT_TRUE(same_content(element(plain_1), expected_1));
    EXPECT_TRUE(same_content(element(plain_2), expected_2));
}

TEST_F(Update_frame, ReloadedPartIsNotClampedAtTheFormerFlagPosition) {
    set_value(flagged, "A", 2.5);  // the flag's position (2) is kept for the part
    ASSERT_EQ(part_parameter_reads(), 1);

    // The host reloads the library: the same index now holds a part whose third parameter is
    // a size, and the placed object takes the new part's parameters.
    ::host::Model& model = host().model();
    const std::int32_t index = element(flagged).field<std::int32_t>(api::rec::element::ObjectLibraryIndex);
    *model.part(index) = *model.part(index + 2);
    element(flagged).parameters = model.part(index)->parameters;

    set_value(flagged, "size", 2.0);

    EXPECT_EQ(value(flagged, "size"), 2.0);
    EXPECT_EQ(part_parameter_reads(), 2) << "asked again once the name did not match";
    EXPECT_EQ(element_changes(), 0);
}

TEST_F(Update_frame, NewObjectIsReportedAndPutUnderObservation) {
    GS::Guid made;
    as_command([&] {
        std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_name("Flagged");
        auto* object = dynamic_cast<Archi_object*>(part.get());
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->set_integer("WF_UpdateAll", 2));
        object->set_position(Archi_point(3.0, 1.0, 0.0));
        ASSERT_TRUE(object->replace(&application().project(0).plan()));
        made = object->guid();
    });
    const ::host::Element* stored = host().model().element(made);
    ASSERT_NE(stored, nullptr);
    const auto flag = stored->parameters.find("WF_UpdateAll");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->numbers[0], 1.0);

    element_holder held;
    application().project(0).plan().owned_element_by_guid(held, made, element_type::object);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->is_observed());
}

}  // namespace
}  // namespace placement_test
