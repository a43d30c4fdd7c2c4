// Curved walls framed end to end, turning left and turning right: a curved wall joined to
// straight walls at both ends, with a wall abutting the middle of its arc and a window in
// it. Either turn gives the same kinds, frame ends on the junction points, the middle
// junction on the arc, openings measured along the arc and the marker facing the middle
// of the arc. A project without the attributes a curved wall's outline needs is told so,
// and nothing is written.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/edge.h"
#include "tests/placement/edit_fixture.h"

namespace editing_test {
namespace {

constexpr double pi = std::numbers::pi;

inline const char* curved = "{6C1D2E3F-0000-4B00-8000-0000000000C1}";
inline const char* before_arc = "{6C1D2E3F-0000-4B00-8000-0000000000C2}";
inline const char* after_arc = "{6C1D2E3F-0000-4B00-8000-0000000000C3}";
inline const char* abutting = "{6C1D2E3F-0000-4B00-8000-0000000000C4}";
inline const char* arc_window = "{6C1D2E3F-0000-4B00-8000-0000000000C5}";

// The curved wall runs from (4, 0) to (8, 0) with this sweep (positive: a left turn).
const Archi_point arc_start(4, 0, 0), arc_end(8, 0, 0);
constexpr double window_distance = 2.5, window_width = 0.9;

struct turn_case {
    const char* what;
    double sweep;
};
void PrintTo(const turn_case& c, std::ostream* out) { *out << c.what; }

Archi_edge arc_of(double sweep) { return Archi_edge(arc_start, arc_end, sweep); }

// The point of the arc half way along it.
Archi_point middle_of(double sweep) {
    const Archi_edge arc = arc_of(sweep);
    Archi_point v = arc.start() - arc.centre();
    const double h = -sweep / 2;  // polar angles turn clockwise
    Archi_polar p(v);
    p.set_angle(p.angle() + h);
    return arc.centre() + Archi_point(p);
}

std::string wall_text(const char* guid, const Archi_point& a, const Archi_point& b, double sweep,
                      const std::string& extra = "") {
    return std::string(R"({"guid": ")") + guid + R"(", "start": [)" + std::to_string(a.x()) + ", " +
           std::to_string(a.y()) + "], \"end\": [" + std::to_string(b.x()) + ", " + std::to_string(b.y()) +
           "], \"arc_angle\": " + std::to_string(sweep) +
           R"(, "thickness": 0.12, "height": 2.4, "layer": 2, "fill": -1, "materials": [1, 1, 1])" + extra + "}";
}

std::string curved_project(double sweep, bool two_materials) {
    const Archi_point mid = middle_of(sweep);
    const Archi_point outside(mid.x(), mid.y() + (sweep > 0 ? -3.0 : 3.0), 0);
    const std::string window = R"(, "windows": [{"guid": ")" + std::string(arc_window) +
                               R"j(", "part": "Window (Wall)", "distance": )j" + std::to_string(window_distance) +
                               R"(, "width": 0.9, "height": 1.2, "sill": 0.9}])";
    std::string text = framed_project(wall_text(before_arc, Archi_point(0, 0, 0), arc_start, 0.0) + ",\n    " +
                                      wall_text(curved, arc_start, arc_end, sweep, window) + ",\n    " +
                                      wall_text(after_arc, arc_end, Archi_point(12, 0, 0), 0.0) + ",\n    " +
                                      wall_text(abutting, outside, mid, 0.0));
    const std::string library = R"("Tarnwick Truck Drop-off Point")";
    text.replace(text.find(library), library.size(), library + R"j(, "Window (Wall)")j");
    if (two_materials) {
        const std::string one = R"("surface": [0.7, 0.5, 0.3]})";
        text.replace(text.find(one), one.size(), one + R"(, {"index": 2, "name": "Lining", "surface": [0.9, 0.9, 0.9]})");
    }
    return text;
}

class Curved_wall : public Framing_host, public ::testing::WithParamInterface<turn_case> {
protected:
    std::string project_text() const override { return curved_project(GetParam().sweep, true); }
};

// The crossing of two centre lines nearest to a point: where the linking puts a junction.
Archi_point crossing(const Archi_edge& a, const Archi_edge& b, const Archi_point& near) {
    Archi_point_list points;
    a.intersections(b, points, true);
    EXPECT_FALSE(points.empty());
    Archi_point best;
    for (const Archi_point& p : points)
        if (points.front() == p || p.distance_2d(near) < best.distance_2d(near)) best = p;
    return best;
}

// The angle at the centre between the directions to two points, below a half turn.
double angle_between(const Archi_point& c, const Archi_point& p, const Archi_point& q) {
    const Archi_point u = (p - c).unit(), v = (q - c).unit();
    return std::acos(std::clamp(u.x() * v.x() + u.y() * v.y(), -1.0, 1.0));
}

TEST_P(Curved_wall, KindsEndsMiddleJunctionOpeningsAndMarkerFollowTheArc) {
    const double sweep = GetParam().sweep;
    place_frames({before_arc, curved, after_arc, abutting});
    ASSERT_TRUE(alert_texts().empty()) << alert_texts().front();
    ASSERT_NE(frame_of(curved), nullptr);

    // Kinds: joined to the straight walls at both ends, the abutting wall in its middle.
    EXPECT_EQ(end_partner(curved, true), text_of(before_arc));
    EXPECT_EQ(end_partner(curved, false), text_of(after_arc));
    for (const bool at_start : {true, false}) {
        EXPECT_NE(end_kinds(curved, at_start).first, 4) << at_start;
        EXPECT_NE(end_kinds(curved, at_start).first, 0) << at_start;
    }
    EXPECT_EQ(end_kinds(abutting, false).second, 1) << "the abutting wall's end meets the arc's side";
    EXPECT_EQ(middle_partners(curved), std::vector<std::string>{text_of(abutting)});

    // Where the junctions lie: the crossings of the walls' centre lines.
    wall_frame_record record(guid_of(curved));
    const Archi_edge centre_line = record.wall_centre_line();
    ASSERT_TRUE(centre_line.is_arc());
    const Archi_point c = centre_line.centre();
    const Archi_point start = crossing(centre_line, wall_frame_record(guid_of(before_arc)).wall_centre_line(), arc_start);
    const Archi_point finish = crossing(centre_line, wall_frame_record(guid_of(after_arc)).wall_centre_line(), arc_end);
    const Archi_point middle =
        crossing(centre_line, wall_frame_record(guid_of(abutting)).wall_centre_line(), middle_of(sweep));
    const double r = centre_line.radius(true);

    // The frame as read back: its end on the end junction's point, the middle junction on
    // the arc where the abutting wall meets it, its length and rows measured on the arc.
    ASSERT_TRUE(record.sync_junctions());
    EXPECT_NEAR(record.frame_radius(), sweep > 0 ? r : -r, 1e-9) << "the radius carries the turn";
    const Archi_point end = record.frame_end_point();
    EXPECT_NEAR(end.x(), finish.x(), 1e-6);
    EXPECT_NEAR(end.y(), finish.y(), 1e-6);
    ASSERT_EQ(record.junctions().size(), 1u);
    EXPECT_NEAR(record.junctions()[0].point().x(), middle.x(), 1e-6);
    EXPECT_NEAR(record.junctions()[0].point().y(), middle.y(), 1e-6);
    std::unique_ptr<Archi_object> frame = frame_of(curved);
    EXPECT_NEAR(frame->x_ratio(), r * angle_between(c, start, finish), 1e-6);
    EXPECT_NEAR(frame->get_length(pf::junction_len, 0, 0), r * angle_between(c, start, middle), 1e-6);

    // The window's edges are measured along the frame's arc from its start: the window as
    // the reference line gives it, scaled to the frame's radius.
    const double left = frame->get_length(pf::opening_len, 0, 0), right = frame->get_length(pf::opening_len, 0, 2);
    EXPECT_GT(left, 0.0);
    EXPECT_LT(right, frame->x_ratio());
    const double rough = window_width + frame->get_length(pf::opening_extras, 0, 3) +
                         frame->get_length(pf::opening_extras, 0, 4);
    EXPECT_NEAR(right - left, rough * r / arc_of(sweep).radius(true), 1e-6);

    // The marker faces the frame's right at the middle of its arc: outwards on a left turn,
    // towards the centre on a right one.
    std::unique_ptr<Archi_detail> marker = add_marker(*frame);
    ASSERT_NE(marker, nullptr);
    run_on("Flip Frame Orientation", {frame->guid()});
    const Archi_point outwards = ((start - c).unit() + (finish - c).unit()).unit();
    const double facing = Archi_polar(sweep > 0 ? outwards : Archi_point() - outwards).angle();
    const double off = std::remainder(2 * pi - facing - marker_angle(marker->guid()), 2 * pi);
    EXPECT_NEAR(off, 0.0, 1e-9) << "marker " << marker_angle(marker->guid()) << ", facing " << facing;
}

INSTANTIATE_TEST_SUITE_P(Turns, Curved_wall,
                         ::testing::Values(turn_case{"Left", 1.0}, turn_case{"Right", -1.0}),
                         [](const ::testing::TestParamInfo<turn_case>& info) { return std::string(info.param.what); });

// Framing a curved wall needs a fill and two materials; with one material the run says so
// before it writes anything.
class One_material : public Framing_host {
protected:
    std::string project_text() const override { return curved_project(1.0, false); }
};

TEST_F(One_material, ACurvedWallGetsItsMessageAndNoFrameIsWritten) {
    const std::size_t elements = model().elements.size();
    host().clear_log();
    place_frames({before_arc, curved, after_arc, abutting});
    EXPECT_EQ(alert_texts(),
              std::vector<std::string>{"Warning: Curved walls can only be framed in a project that has at least one fill and two "
                                       "material attributes. Please add them and rerun the tool."});
    EXPECT_EQ(model().elements.size(), elements) << "no frame placed";
    for (const char* w : {before_arc, curved, after_arc, abutting}) EXPECT_EQ(frame_of(w), nullptr) << w;
}

}  // namespace
}  // namespace editing_test
