// Slicing 3D models by a vertical plane: the outline of a wall box, the hole its window
// leaves, planes beside and touching a body, the offset, the two nesting rules, and the
// description staying as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model3d_fixture.h"

namespace {

using namespace Archi_frame;
using namespace model3d_fixture;

// The plane along the wall's centre line, from (0, 0) towards +x.
Archi_plane centre_plane() { return Archi_plane(Archi_point(0, 0, 0), Archi_point(5000, 0, 0), 2); }

// The corners of a 5000 by 3000 section as pairs of distance along the plane and height. They are
// listed by rising distance, then height, not in the order of the outline.
const corner_list wall_face{{0, 0}, {0, 3000}, {5000, 0}, {5000, 3000}};

// The box spans y from -100 to 100, so the plane at y = 0 cuts through its middle and the section
// has the full length and height.
TEST(Slicing, WallBoxOnItsCentreLineGivesItsElevation) {
    served s({box(0, -100, 0, 5000, 100, 3000)});
    ASSERT_TRUE(s.loaded);
    EXPECT_TRUE(s.description.meets_plane(centre_plane()));
    Archi_poly_collection out;
    ASSERT_TRUE(s.description.section_polygon(centre_plane(), out, 0.0));
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(corners(*out[0]), wall_face);
    EXPECT_EQ(out[0]->hole_count(), 0);
}

TEST(Slicing, PlaneRunsTheOtherWayAlongTheWall) {
    // From the wall's end towards its start, x is measured from the end.
    served s({box(0, -100, 0, 5000, 100, 3000)});
    Archi_poly_collection out;
    // Measured from the other end, a corner at x lies at 5000 - x, so 0 and 5000 change places and
    // the same four corners come out.
    ASSERT_TRUE(s.description.section_polygon(Archi_plane(Archi_point(5000, 0, 0), Archi_point(0, 0, 0), 2), out, 0.0));
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(corners(*out[0]), wall_face);
}

TEST(Slicing, WindowRevealsCloseIntoAHoleInBothVariants) {
    // The last four numbers bound the opening: 1000 to 2200 along the wall and 900 to 2100 in
    // height.
    served s({box_with_hole(0, -100, 0, 5000, 100, 3000, 1000, 900, 2200, 2100)});
    ASSERT_TRUE(s.loaded);
    const corner_list window{{1000, 900}, {1000, 2100}, {2200, 900}, {2200, 2100}};
    // Both section functions must give the same result, and each pass starts with an empty
    // collection.
    for (bool both_ways : {false, true}) {
        Archi_poly_collection out;
        bool ok = both_ways ? s.description.section_polygons(centre_plane(), out, 0.0)
                            : s.description.section_polygon(centre_plane(), out, 0.0);
        ASSERT_TRUE(ok) << both_ways;
        ASSERT_EQ(out.count(), 1) << both_ways;
        EXPECT_EQ(corners(*out[0]), wall_face) << both_ways;
        // Holes are numbered from 1, so the only hole is hole(1).
        ASSERT_EQ(out[0]->hole_count(), 1) << both_ways;
        EXPECT_EQ(corners(out[0]->hole(1)), window) << both_ways;
    }
}

TEST(Slicing, PlaneBesideTheWallFindsNothingButTheBox) {
    served s({box(0, -100, 0, 5000, 100, 3000)});
    // The plane lies at y = 400 and the wall ends at y = 100, leaving 300 between them.
    Archi_plane beside(Archi_point(-500, 400, 0), Archi_point(6000, 400, 0), 2);
    EXPECT_FALSE(s.description.meets_plane(beside));
    // Starts with one polygon, so that a failed call that emptied or extended the collection would
    // show.
    Archi_poly_collection out(Archi_polygon(Archi_rect(Archi_point(0, 0, 0), Archi_point(1, 1, 0))));
    EXPECT_FALSE(s.description.section_polygon(beside, out, 0.0));
    EXPECT_FALSE(s.description.section_polygons(beside, out, 0.0));
    EXPECT_EQ(out.count(), 1);  // left as it was
    Archi_rect seen;
    // Unlike the polygons, the box does not need the plane to meet the body. Distances count from
    // the plane's origin at x = -500, so the wall's 0 and 5000 become 500 and 5500.
    ASSERT_TRUE(s.description.section_box(beside, seen, 0.0));
    // Orders the two corners, so that first can be compared with the lower one and second with the
    // upper one.
    seen.normalise();
    EXPECT_EQ(seen.first(), Archi_point(500, 0, 0));
    EXPECT_EQ(seen.second(), Archi_point(5500, 3000, 0));
}

TEST(Slicing, BoxTouchedAlongOneEdgeGivesThatEdge) {
    // The plane x + y = 0 touches the box only along its vertical edge at (0, 0), which
    // lies 5 sqrt 2 from the plane's origin.
    served s({box(0, 0, 0, 1, 1, 2)});
    Archi_plane touching(Archi_point(-5, 5, 0), Archi_point(5, -5, 0), 2);
    EXPECT_TRUE(s.description.meets_plane(touching));
    Archi_poly_collection out;
    ASSERT_TRUE(s.description.section_polygon(touching, out, 0.0));
    ASSERT_EQ(out.count(), 1);
    // The distance from (-5, 5) to (0, 0), 7.071068 after rounding to six decimals; the lists are
    // compared for equality, so an unrounded value could differ in its last digits.
    double along = std::round(5 * std::sqrt(2.0) * 1e6) / 1e6;
    EXPECT_EQ(corners(*out[0]), (corner_list{{along, 0}, {along, 2}}));
}

TEST(Slicing, OffsetShiftsEveryX) {
    served s({box_with_hole(0, -100, 0, 5000, 100, 3000, 1000, 900, 2200, 2100)});
    Archi_poly_collection out;
    // The offset is added to distances only: the wall's 0 to 5000 becomes 1000 to 6000, the
    // window's 1000 to 2200 becomes 2000 to 3200, and heights stay.
    ASSERT_TRUE(s.description.section_polygon(centre_plane(), out, 1000.0));
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(corners(*out[0]), (corner_list{{1000, 0}, {1000, 3000}, {6000, 0}, {6000, 3000}}));
    EXPECT_EQ(corners(out[0]->hole(1)), (corner_list{{2000, 900}, {2000, 2100}, {3200, 900}, {3200, 2100}}));
    Archi_rect seen;
    ASSERT_TRUE(s.description.section_box(centre_plane(), seen, 1000.0));
    seen.normalise();
    EXPECT_EQ(seen.first(), Archi_point(1000, 0, 0));
}

TEST(Slicing, LaterLoopTakesTheEarlierOneItContains) {
    // The small body comes first, so its loop is found before the loop around it.
    served s({box(1000, -50, 500, 2000, 50, 1500), box(0, -100, 0, 5000, 100, 3000)});
    for (bool both_ways : {false, true}) {
        Archi_poly_collection out;
        bool ok = both_ways ? s.description.section_polygons(centre_plane(), out, 0.0)
                            : s.description.section_polygon(centre_plane(), out, 0.0);
        ASSERT_TRUE(ok);
        ASSERT_EQ(out.count(), 1) << both_ways;
        EXPECT_EQ(corners(*out[0]), wall_face) << both_ways;
        // Containment alone makes the hole: the inner loop comes from a solid body, yet it ends up
        // as a hole of the outer one.
        ASSERT_EQ(out[0]->hole_count(), 1) << both_ways;
    }
}

TEST(Slicing, QuestionsLeaveTheDescriptionUnchanged) {
    served s({box(0, -100, 0, 5000, 100, 3000)});
    // Copies the points by value, so the list taken before the calls cannot change along with the
    // description.
    auto points = [&] {
        std::vector<Archi_point> all;
        for (const auto& v : s.description.bodies()[0].vertices()) all.push_back(v->point());
        return all;
    };
    const std::vector<Archi_point> before = points();
    // Crosses the wall at an angle, entering at x = 1075 and leaving at x = 2050, so the calls
    // have a real cut to work out.
    Archi_plane slanted(Archi_point(100, -300, 0), Archi_point(4000, 500, 0), 2);
    Archi_poly_collection out;
    // With a non-zero offset, a shift applied to the stored points and not undone would show in
    // the comparison.
    s.description.section_polygons(slanted, out, 250.0);
    Archi_rect seen;
    s.description.section_box(slanted, seen, 0.0);
    EXPECT_EQ(points(), before);
}

TEST(Slicing, DescriptionWithoutBodiesAnswersFalse) {
    // With no body to cut, each question must answer false without reaching for a first one.
    Archi_3d_description empty;
    Archi_poly_collection out;
    Archi_rect seen;
    EXPECT_FALSE(empty.meets_plane(centre_plane()));
    EXPECT_FALSE(empty.section_polygon(centre_plane(), out, 0.0));
    EXPECT_FALSE(empty.section_box(centre_plane(), seen, 0.0));
}

}  // namespace
