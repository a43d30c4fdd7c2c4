// The polygon cutter with a test cutting object: the vertical line x = c, side 1 to its right.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/corner.h"
#include "geometry/line.h"
#include "geometry/polygon_cutter.h"
#include "geometry/rounding.h"
#include "polygon_test_support.h"

namespace {

using namespace polygon_test;
using namespace Archi_frame;

// Answers the cutter's two questions about the line: which side a point is on, and where contour
// edges meet it. A straight cut has no bends to follow between two crossings, so add_cut_path
// leaves the piece as it is.
class vertical_cut : public Archi_cut_shape {
public:
    explicit vertical_cut(double x) : x_(x) {}

    int side_of(const Archi_point& p) const override {
        // The tolerant test has to come first: with x_ = 1, a point at 1.0000001 is on the line
        // and must not be given side 1 by the strict comparison below.
        if (equal_to_decimals(p.x(), x_, 6)) return 0;
        return p.x() > x_ ? 1 : 2;
    }

    void find_crossings(const polygon_list& contours, cut_crossing_list& crossings) override {
        const Archi_line_2d line(Archi_point(x_, 0, 0), Archi_point(x_, 1, 0));
        for (int k = 0; k < static_cast<int>(contours.size()); ++k) {
            const Archi_polygon& c = *contours[static_cast<std::size_t>(k)];
            for (int e = 0; e < c.vertex_count(); ++e) {
                const Archi_edge edge = c.edge(e);
                Archi_point_list points;
                edge.line_intersections(line, points, false);
                for (const Archi_point& p : points) {
                    if (p == edge.end_point()) continue;  // counted as the next edge's start
                    auto record = std::make_unique<cut_crossing>();
                    // The contour and edge index say where on the subject the crossing lies, and
                    // the last value orders crossings that share an edge.
                    record->subject = {k, e, k, along(edge, p)};
                    // The line runs up from y = 0, so y itself is the position along it: the
                    // square 0..2 cut at x = 1 is crossed at positions 0 and 2.
                    record->cut = {0, 0, 0, p.y()};
                    record->point = p;
                    record->side = 0;
                    crossings.push_back(std::move(record));
                }
            }
        }
    }

    void add_cut_path(Archi_polygon&, const cut_position&, const cut_position&, int) override {}  // straight

private:
    // Position of p on the edge, growing from start to end: a distance on a straight edge, an
    // angle on an arc. The angle is taken in the arc's own turning sense; in the other sense the
    // values would fall towards the end. On the half disc below, (0,2) lies at pi / 2.
    static double along(const Archi_edge& e, const Archi_point& p) {
        if (e.is_straight()) return e.start_point().distance_2d(p);
        const Archi_point c = e.centre();
        return e.is_counter_clockwise() ? ccw_angle_at(e.start_point(), c, p) : cw_angle_at(e.start_point(), c, p);
    }
    double x_;
};

// A poly cutter as an element cutter would be: no elements here.
class test_cutter : public Archi_poly_cutter {
public:
    bool set_subject_element(Archi_element*) override { return false; }
    Archi_element* piece_element(int, int) override { return nullptr; }
};

// Contour -1 takes the holes off each piece's area. A side without pieces gives 0.
double area_of(test_cutter& cutter, int side) {
    double sum = 0;
    for (int m = 0; m < cutter.piece_count(side); ++m) sum += cutter.piece(side, m)->area(-1);
    return sum;
}

TEST(PolygonCutter, ASquareCutInHalves) {
    vertical_cut cut(1);
    test_cutter cutter;
    cutter.set_subject(rect(0, 0, 2, 2));
    cutter.set_cutting_object(&cut);
    ASSERT_EQ(cutter.piece_count(1), 1);
    // Polygon equality ignores start vertex and sense, so the order in which the cutter walks a
    // piece is left open here.
    EXPECT_EQ(*cutter.piece(1, 0), rect(1, 0, 2, 2));
    ASSERT_EQ(cutter.piece_count(2), 1);
    EXPECT_EQ(*cutter.piece(2, 0), rect(0, 0, 1, 2));
    EXPECT_EQ(cutter.piece(1, 1), nullptr);
    // Only 1 and 2 name a side; other values give no pieces instead of an error.
    for (int side : {0, 3, -1}) {
        EXPECT_EQ(cutter.piece_count(side), 0);
        EXPECT_EQ(cutter.piece(side, 0), nullptr);
    }
}

TEST(PolygonCutter, PieceAndCountAgreeWhicheverComesFirst) {
    vertical_cut cut(1);
    test_cutter a, b;
    for (test_cutter* c : {&a, &b}) {
        c->set_subject(rect(0, 0, 2, 2));
        c->set_cutting_object(&cut);
    }
    // Here piece() is the first question asked, so it has to compute the pieces itself; cutter b
    // is asked for its count first.
    const Archi_polygon* first = a.piece(2, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(b.piece_count(2), 1);
    EXPECT_EQ(*first, *b.piece(2, 0));
    EXPECT_EQ(a.piece_count(2), 1);
}

TEST(PolygonCutter, HolesCrossedAndMissed) {
    vertical_cut cut(2);
    // Counter-clockwise outline, clockwise holes: one across the cut, one to its right.
    const Archi_polygon subject = with_holes(rect(0, 0, 6, 4), {rect_cw(1, 1, 3, 3), rect_cw(4, 1, 5, 2)});
    test_cutter cutter;
    cutter.set_subject(subject);
    cutter.set_cutting_object(&cut);
    ASSERT_EQ(cutter.piece_count(1), 1);
    const Archi_polygon& right = *cutter.piece(1, 0);
    EXPECT_EQ(right.hole_count(), 1);  // the missed hole, attached to the piece that holds it
    // 16 for the part right of x = 2, less the 1 x 2 half of the crossed hole and the 1 x 1 missed
    // hole: 13.
    EXPECT_DOUBLE_EQ(right.area(-1), 4 * 4 - 1 * 2 - 1);
    ASSERT_EQ(cutter.piece_count(2), 1);
    // The crossed hole has become a notch in the outline, so it no longer counts as a hole.
    EXPECT_EQ(cutter.piece(2, 0)->hole_count(), 0);
    EXPECT_DOUBLE_EQ(area_of(cutter, 2), 2 * 4 - 1 * 2);
}

TEST(PolygonCutter, AnUncrossedSubjectLiesOnOneSide) {
    vertical_cut cut(-5);
    test_cutter cutter;
    cutter.set_subject(with_holes(rect(0, 0, 4, 4), {rect_cw(1, 1, 2, 2)}));
    cutter.set_cutting_object(&cut);
    ASSERT_EQ(cutter.piece_count(1), 1);
    EXPECT_EQ(cutter.piece(1, 0)->hole_count(), 1);
    // The line at x = -5 passes left of the subject, so the whole of it, 16 less the hole's 1, is
    // on side 1.
    EXPECT_DOUBLE_EQ(cutter.piece(1, 0)->area(-1), 15);
    EXPECT_EQ(cutter.piece_count(2), 0);
}

TEST(PolygonCutter, ACutArcKeepsTheSweepOfItsOwnPiece) {
    // Half disc of radius 2 on (-2,0)-(2,0), cut through the middle: two quarter discs.
    vertical_cut cut(0);
    test_cutter cutter;
    cutter.set_subject(poly({{-2, 0}, {2, 0, pi}}));
    cutter.set_cutting_object(&cut);
    ASSERT_EQ(cutter.piece_count(1), 1);
    ASSERT_EQ(cutter.piece_count(2), 1);
    // A quarter of a disc of radius 2 has area pi. A piece that kept the full sweep of pi on its
    // shorter chord would miss this.
    EXPECT_NEAR(cutter.piece(1, 0)->area(), pi, 1e-9);
    EXPECT_NEAR(cutter.piece(2, 0)->area(), pi, 1e-9);
    // Two radii of 2, plus a quarter circle of length 2 * pi / 2.
    EXPECT_NEAR(cutter.piece(1, 0)->perimeter(), 4 + pi, 1e-9);
}

TEST(PolygonCutter, NoCuttingObjectNoPieces) {
    test_cutter cutter;
    cutter.set_subject(rect(0, 0, 1, 1));
    EXPECT_EQ(cutter.piece_count(1), 0);
    EXPECT_EQ(cutter.piece(2, 0), nullptr);
    // Replacing the subject, and a new cutting object, drop what was computed.
    vertical_cut cut(0.5);
    cutter.set_cutting_object(&cut);
    EXPECT_EQ(cutter.piece_count(1), 1);
    cutter.set_subject(rect(0, 0, 3, 1));
    EXPECT_EQ(cutter.subject_contours().size(), 1u);
    // From x = 0.5 to 3 at height 1. Pieces left over from the first subject would give 0.5.
    EXPECT_DOUBLE_EQ(area_of(cutter, 1), 2.5);
}

TEST(PolygonCutter, CrossingOrder) {
    cut_crossing a, b;
    a.cut = {0, 0, 1, 5.0};
    b.cut = {0, 0, 1, 5.0000004};
    a.subject.sequence = 2;
    b.subject.sequence = 1;
    // b has the larger offset, by 0.0000004, so a strict comparison of offsets would put a first.
    EXPECT_TRUE(crossing_less(&b, &a));  // offsets count as equal: by subject sequence
    b.subject.sequence = 2;
    a.side = 1;
    b.side = 2;
    EXPECT_TRUE(crossing_less(&b, &a));  // then side 2 first
    // Checked in both directions because a sort needs an order in which two crossings never each
    // precede the other.
    EXPECT_FALSE(crossing_less(&a, &b));
    b.cut.sequence = 0;
    EXPECT_TRUE(crossing_less(&b, &a));
    EXPECT_EQ(opposite_side(1), 2);
    EXPECT_EQ(opposite_side(2), 1);
    EXPECT_EQ(opposite_side(0), 0);
}

}  // namespace
