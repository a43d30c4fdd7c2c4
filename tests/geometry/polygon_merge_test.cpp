// The kernel's own polygon merge.
#include <gtest/gtest.h>

#include "geometry/polygon_merge.h"
#include "polygon_test_support.h"

namespace {

using namespace polygon_test;
using Archi_frame::Archi_poly_merge;
using Archi_frame::poly_merge_sort;

TEST(PolygonMerge, TwoOverlappingSquares) {
    Archi_poly_merge merge;
    Archi_polygon result;
    ASSERT_TRUE(merge.merge_pair(rect_cw(0, 0, 1, 1), rect_cw(0.5, 0.5, 1.5, 1.5), result));
    // Comparing paths, not polygons, also fixes the start vertex and the clockwise sense, both of
    // which polygon equality would ignore.
    EXPECT_EQ(result.outline_path(),
              poly({{0, 0}, {0, 1}, {0.5, 1}, {0.5, 1.5}, {1.5, 1.5}, {1.5, 0.5}, {1, 0.5}, {1, 0}}).outline_path());
    EXPECT_EQ(result.hole_count(), 0);
    // Two unit squares less their common 0.5 x 0.5 corner.
    EXPECT_DOUBLE_EQ(result.area(), 1.75);
}

TEST(PolygonMerge, ContainedAndApart) {
    Archi_poly_merge merge;
    Archi_polygon result;
    // The containing square is passed second, so the result cannot simply be the first argument.
    ASSERT_TRUE(merge.merge_pair(rect(1, 1, 2, 2), rect(0, 0, 4, 4), result));
    EXPECT_EQ(result, rect(0, 0, 4, 4));
    EXPECT_FALSE(merge.merge_pair(rect(0, 0, 1, 1), rect(1, 1, 2, 2), result));  // a shared corner only
    EXPECT_FALSE(merge.merge_pair(rect(0, 0, 1, 1), rect(3, 3, 4, 4), result));
    EXPECT_FALSE(merge.merge({rect(0, 0, 1, 1), rect(3, 3, 4, 4)}, result));
    EXPECT_FALSE(merge.merge_pair(Archi_polygon(), rect(0, 0, 1, 1), result));
}

TEST(PolygonMerge, ListsMergePairByPair) {
    Archi_poly_merge merge;
    Archi_polygon result;
    // A overlaps C only, and B overlaps the union of A and C.
    ASSERT_TRUE(merge.merge({rect(0, 0, 2, 2), rect(2.5, 0.25, 4, 1.75), rect(1, 0.5, 3, 1.5)}, result));
    // A and C cover 4 + 2 - 1 = 5, and B adds 2.25 less the 0.5 x 1 it shares with C. A and B do
    // not touch, so B has to be tried again after C has joined A.
    EXPECT_DOUBLE_EQ(result.area(), 5 + 2.25 - 0.5);
    // B apart from the others: two polygons stay.
    EXPECT_FALSE(merge.merge({rect(0, 0, 2, 2), rect(9, 9, 10, 10), rect(1, 0.5, 3, 1.5)}, result));
}

TEST(PolygonMerge, OutlinesComeOutStraightAtFiveDecimals) {
    Archi_poly_merge merge;
    Archi_polygon result;
    // At five decimals 0.0000031 becomes 0: floor(0.31 + 0.500001) = 0.
    ASSERT_TRUE(merge.merge_pair(rect_cw(0.0000031, 0, 1, 1), rect_cw(0.5, 0.5, 1.5, 1.5), result));
    for (int i = 0; i < result.contour_size(0); ++i) {
        EXPECT_EQ(result.vertex(i).angle(), 0);
        // Rounding a value that is already rounded changes nothing, so equality shows that the
        // merge rounded it.
        EXPECT_EQ(result.vertex(i).x(), std::floor(result.vertex(i).x() * 1e5 + 0.500001) / 1e5);
    }
}

TEST(PolygonMerge, SortByDistanceFromTheOrigin) {
    const poly_merge_sort before(Archi_point(0, 0, 0));
    EXPECT_TRUE(before(Archi_point(1, 0, 0), Archi_point(0, 2, 0)));
    // Points at equal distance precede each other in neither direction, as std::sort requires of
    // its comparison.
    EXPECT_FALSE(before(Archi_point(0, 1, 0), Archi_point(1, 0, 0)));
    EXPECT_FALSE(before(Archi_point(1, 0, 0), Archi_point(0, 1, 0)));
}

}  // namespace
