// Where a frame's marker goes and which way it faces, straight and curved, either turn.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "framing/referencing/frame_marker.h"

namespace frame_marker_test {
namespace {

using Archi_frame::Archi_point;
constexpr double pi = std::numbers::pi;

struct marker_case {
    const char* what;
    Archi_point start, end;
    double radius;
    bool flipped;
    Archi_point position;
    double angle;
};

TEST(Marker_placement, SitsAtTheFramesMiddleFacingAwayFromItsNormal) {
    const double h = 0.4;  // chord 4 over twice the radius 5: the half angle itself, not its arc sine
    const std::vector<marker_case> cases = {
        {"straight", Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0.0, false, Archi_point(2, 0, 0), pi / 2},
        {"straight, flipped", Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0.0, true, Archi_point(2, 0, 0), 3 * pi / 2},
        {"radius 1e-7 is straight", Archi_point(0, 0, 0), Archi_point(4, 0, 0), 1e-7, false, Archi_point(2, 0, 0),
         pi / 2},
        {"up the y axis", Archi_point(1, 1, 3), Archi_point(1, 5, 3), 0.0, false, Archi_point(1, 3, 0), pi},
        {"turning left", Archi_point(0, 0, 0), Archi_point(4, 0, 0), 5.0, false,
         Archi_point(5 * std::sin(h), 5 - 5 * std::cos(h), 0), pi / 2 + h},
        {"turning right", Archi_point(0, 0, 0), Archi_point(4, 0, 0), -5.0, false,
         Archi_point(5 * std::sin(h), -5 + 5 * std::cos(h), 0), pi / 2 - h},
    };
    for (const marker_case& c : cases) {
        const KVRFraming::marker_placement got = KVRFraming::marker_placement_of(c.start, c.end, c.radius, c.flipped);
        EXPECT_NEAR(got.position.x(), c.position.x(), 1e-12) << c.what;
        EXPECT_NEAR(got.position.y(), c.position.y(), 1e-12) << c.what;
        EXPECT_NEAR(std::remainder(got.angle - c.angle, 2 * pi), 0.0, 1e-12) << c.what;
    }
}

TEST(Marker_placement, ACurvedFramesMarkerLiesOnItsArc) {
    // The arc of radius 5 from the origin along +x, turning left: its centre at (0, 5).
    const KVRFraming::marker_placement got =
        KVRFraming::marker_placement_of(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 5.0, false);
    EXPECT_NEAR(got.position.distance_2d(Archi_point(0, 5, 0)), 5.0, 1e-12);
}

}  // namespace
}  // namespace frame_marker_test
