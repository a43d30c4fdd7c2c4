// The cut in a built elevation: the sample house framed, referenced and elevated, then in
// the elevation of its bay wall, whose frame the plan turns by -135 degrees, a full-height stud
// the user draws across the bay window is cut by every member it meets. What is left is
// worked out from the elevation's own members (the stud's height less the heights of the
// members it crosses), so the check holds for whatever the frame's layout puts there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drafting/detail.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/wall_frame_record.h"
#include "tests/members/member_editing_fixture.h"
#include "tests/placement/fresh_placement.h"
#include "tests/sample_house.h"

namespace member_editing_test {
namespace {

using namespace test_support::sample_house;
using test_support::guid_of;

constexpr std::int32_t detail_window = 3;
// The options dialog of "Elevate Frames": every frame's elevation built, then OK.
constexpr char elevate_dialog[] = "Elevate Frames";
constexpr short ok_item = 1, reelevate_all_item = 3;

class Elevation_cut : public placement_test::Project_host {
protected:
    Elevation_cut() : Project_host("stavework-member-editing") {}

    void run_menu(const std::string& command, const std::vector<const char*>& walls = {}) {
        std::vector<GS::Guid> selection;
        for (const char* w : walls) selection.push_back(guid_of(w));
        host().select(selection);
        member_editing_test::run_menu(host(), command);
    }
    // The sample house framed, referenced and elevated; the bay wall's elevation in front.
    void open_bay_elevation() {
        open(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
        run_menu("Place Frames", framed_walls);
        host().user().click(-5, -1);
        run_menu("Reference Frames");
        host().user().check_item(elevate_dialog, reelevate_all_item, true);
        host().user().click_item(elevate_dialog, ok_item);
        run_menu("Elevate Frames");
        const std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(bay));
        ASSERT_TRUE(frame);
        plan_angle_ = frame->angle();
        const std::unique_ptr<Archi_detail> marker = place_frames::marker_of_frame(*frame);
        ASSERT_TRUE(marker);
        database_info_record drawing;
        marker->database_info(drawing);
        ASSERT_TRUE(host().switch_window(detail_window, std::uint32_t(drawing.get<std::int32_t>(
                                                            api::rec::database_info::Number))));
    }
    void open(const std::string& path) {
        std::string error;
        ASSERT_TRUE(host().open_project(path, &error)) << error;
    }

    double plan_angle_ = 0;
};

// The y stretches of [0, height] that none of the boxes' y ranges covers.
std::vector<std::pair<double, double>> uncovered(double height, std::vector<std::pair<double, double>> covered) {
    std::sort(covered.begin(), covered.end());
    std::vector<std::pair<double, double>> left;
    double from = 0;
    for (const auto& [y0, y1] : covered) {
        if (y0 > from + same_point) left.emplace_back(from, std::min(y0, height));
        from = std::max(from, y1);
    }
    if (height > from + same_point) left.emplace_back(from, height);
    return left;
}

TEST_F(Elevation_cut, AStudAcrossTheBayWindowIsCutByWhatItMeetsInTheTurnedFramesElevation) {
    open_bay_elevation();
    ASSERT_GT(std::fabs(std::sin(plan_angle_)), 0.5) << "the bay's frame is turned in the plan";
    const auto built = members_now();
    ASSERT_FALSE(built.empty());

    // The stud goes up the middle of the window's lintel, as high as the frame.
    double height = 0, lintel_x = -1;
    for (const auto& [guid, m] : built) {
        const Archi_rect b = m.outline.bounding_box();
        height = std::max(height, b.max(1));
        if (m.purpose == "Lintel") lintel_x = (b.min(0) + b.max(0)) / 2;
    }
    ASSERT_GE(lintel_x, 0) << "the bay window has a lintel";
    const double x0 = lintel_x - width / 2, x1 = x0 + width;
    API_Guid stud{};
    host().run_command([&] { stud = place_member(vertical("drawn stud", x0, 0, height)); }, "Draw stud");
    host().select({stud});
    const auto before = members_now();

    // What it meets: every member whose box reaches into the stud's x range (all of them
    // boxes in an elevation of a straight wall).
    std::vector<std::pair<double, double>> covered;
    for (const auto& [guid, m] : built) {
        const Archi_rect b = m.outline.bounding_box();
        if (b.max(0) <= x0 + same_point || b.min(0) >= x1 - same_point) continue;
        ASSERT_NEAR(m.outline.area(), (b.max(0) - b.min(0)) * (b.max(1) - b.min(1)), same_point) << m.purpose;
        covered.emplace_back(b.min(1), b.max(1));
    }
    const auto pieces = uncovered(height, covered);
    ASSERT_GE(pieces.size(), 2u) << "the stud is cut apart at the window";

    member_editing_test::run_menu(host(), "Cut Selected Members");
    auto after = members_now();
    expect_same_states([&] {
        std::map<std::string, member_state> others;
        for (const auto& [guid, m] : after)
            if (built.count(guid)) others[guid] = m;
        return others;
    }(), built, "the frame's own members");

    std::vector<std::pair<double, double>> got;
    for (const auto& [guid, m] : after) {
        if (built.count(guid)) continue;
        EXPECT_EQ(m.name, "drawn stud");
        const Archi_rect b = m.outline.bounding_box();
        EXPECT_TRUE(same_outline(m.outline, box(x0, b.min(1), x1, b.max(1)))) << text_of(m.outline);
        EXPECT_NEAR(m.length, b.max(1) - b.min(1), same_point);
        EXPECT_NEAR(m.position.x(), x1, same_point);
        EXPECT_NEAR(m.position.y(), b.min(1), same_point);
        got.emplace_back(b.min(1), b.max(1));
    }
    EXPECT_TRUE(after.count(stud.ConvertToString())) << "the drawn stud keeps its first piece";
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got.size(), pieces.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].first, pieces[k].first, same_point) << "piece " << k;
        EXPECT_NEAR(got[k].second, pieces[k].second, same_point) << "piece " << k;
    }

    std::string step;
    ASSERT_TRUE(host().undo(&step));
    EXPECT_EQ(step, "Cut Members");
    expect_same_states(members_now(), before, "after undo");
}

}  // namespace
}  // namespace member_editing_test
