// The kinds an end-to-end junction gets from its angle in whole degrees: a right angle makes a
// corner (the first end runs through, the second stops against it), walls in line stay in
// line, any other angle, or every angle while mitres are asked for, makes a mitre.
#include <gtest/gtest.h>

#include <string>

#include "framing/placement/place_frames.h"

namespace {

struct kind_case {
    const char* name;
    std::int32_t degrees;
    bool mitre;
    std::int32_t first_kind, first_second, second_kind, second_second;
};

class End_junction_kinds : public ::testing::TestWithParam<kind_case> {};

TEST_P(End_junction_kinds, FollowTheAngle) {
    const kind_case& c = GetParam();
    place_frames task;
    task.mitre_junction = c.mitre;
    junction_end first, second;
    task.assign_end_junction_types(first, second, c.degrees);
    EXPECT_EQ(first.kind(), c.first_kind);
    EXPECT_EQ(first.second_kind(), c.first_second);
    EXPECT_EQ(second.kind(), c.second_kind);
    EXPECT_EQ(second.second_kind(), c.second_second);
}

INSTANTIATE_TEST_SUITE_P(Table, End_junction_kinds,
                         ::testing::Values(kind_case{"RightAngle", 90, false, 2, 3, 3, 2},
                                           kind_case{"ThreeQuarterTurn", 270, false, 2, 3, 3, 2},
                                           kind_case{"NegativeRightAngle", -90, false, 2, 3, 3, 2},
                                           kind_case{"InLine", 180, false, 7, 7, 7, 7},
                                           kind_case{"FullTurn", 360, false, 7, 7, 7, 7},
                                           kind_case{"Bay", 135, false, 8, 8, 8, 8},
                                           kind_case{"Sharp", 45, false, 8, 8, 8, 8},
                                           kind_case{"NearlySquare", 89, false, 8, 8, 8, 8},
                                           kind_case{"MitreAsked", 90, true, 8, 8, 8, 8},
                                           kind_case{"MitreAskedInLine", 180, true, 8, 8, 8, 8}),
                         [](const ::testing::TestParamInfo<kind_case>& info) { return std::string(info.param.name); });

}  // namespace
