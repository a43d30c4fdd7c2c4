// Polygon collections: ownership, wrap-around access, regrouping and the union of overlaps.
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "geometry/poly_collection.h"
#include "polygon_test_support.h"

namespace {

using namespace polygon_test;
using Archi_frame::Archi_except_badindex;
using Archi_frame::Archi_poly_collection;

// Elements of an initializer list are const, so each polygon is copied into the vector that the
// constructor takes.
Archi_poly_collection of(std::initializer_list<Archi_polygon> polygons) {
    return Archi_poly_collection(std::vector<Archi_polygon>(polygons));
}

// Passing -1 to area takes the holes off as well: a 4 by 4 square with a unit hole counts as 15.
double total_area(const Archi_poly_collection& c) {
    double sum = 0;
    for (int i = 0; i < c.count(); ++i) sum += c[i]->area(-1);
    return sum;
}

// Indices wrap modulo the count. With three polygons, -4 lands on index 2 and 7 on index 1. An
// empty collection has no index to wrap to, so it throws for 0 and -1 alike.
TEST(PolyCollection, IndexWrapsBothWaysAndAnEmptyCollectionRefuses) {
    const Archi_polygon a = rect(0, 0, 1, 1), b = rect(2, 0, 3, 1), c = rect(4, 0, 5, 1);
    Archi_poly_collection list = of({a, b, c});
    EXPECT_EQ(*list[-1], c);
    EXPECT_EQ(*list[3], a);
    EXPECT_EQ(*list[-4], c);
    EXPECT_EQ(*list[7], b);
    Archi_poly_collection empty;
    EXPECT_THROW(empty[0], Archi_except_badindex);
    EXPECT_THROW(empty[-1], Archi_except_badindex);
}

TEST(PolyCollection, InsertStoresCopies) {
    Archi_polygon a = rect(0, 0, 1, 1);
    Archi_poly_collection list;
    list.insert(a);
    // Inserting at 0 moves the first polygon up to index 1, which is where the checks below look
    // for it.
    list.insert(rect(5, 5, 6, 6), 0);
    a.vertex(0).set_x(-3);  // the caller's polygon was copied
    EXPECT_EQ(list[1]->vertex(0).x(), 0);
    EXPECT_EQ(list[0]->vertex(0).x(), 5);
    list.insert(rect(9, 9, 10, 10), 2);  // at the count: appended
    EXPECT_EQ(list[2]->vertex(0).x(), 9);
    // With three polygons, index 3 would still append, but 4 would leave a gap. Insertion throws
    // instead of wrapping as access does, and the count stays at 3.
    EXPECT_THROW(list.insert(a, 4), Archi_except_badindex);
    EXPECT_EQ(list.count(), 3);

    Archi_poly_collection copy(list);
    copy[0]->vertex(0).set_x(100);
    EXPECT_EQ(list[0]->vertex(0).x(), 5);
    // A removal count that runs past the end is cut short: five are asked for from index 1, two
    // are there, one polygon remains. A start past the end removes nothing and does not wrap.
    list.remove(1, 5);
    EXPECT_EQ(list.count(), 1);
    list.remove(7, 1);
    EXPECT_EQ(list.count(), 1);
}

TEST(PolyCollection, BoxesAndTops) {
    EXPECT_EQ(Archi_poly_collection().bounding_box().second(), Archi_point());
    Archi_poly_collection list = of({rect(0, 0, 1, 1), rect(-2, 3, -1, 5), rect(4, 1, 6, 5)});
    const auto box = list.bounding_box();
    EXPECT_EQ(box.first(), Archi_point(-2, 0, 0));
    EXPECT_EQ(box.second(), Archi_point(6, 5, 0));
    EXPECT_TRUE(same_point(list.top_point(), -1, 5));  // the first of the equal tops
}

TEST(PolyCollection, MakeHolesInEitherOrder) {
    for (bool small_first : {true, false}) {
        Archi_poly_collection list = small_first ? of({rect(1, 1, 2, 2), rect(0, 0, 4, 4)}) : of({rect(0, 0, 4, 4), rect(1, 1, 2, 2)});
        list.make_holes();
        ASSERT_EQ(list.count(), 1) << small_first;
        EXPECT_EQ(list[0]->hole_count(), 1);
        EXPECT_TRUE(list[0]->hole(1).is_hole());
        EXPECT_DOUBLE_EQ(list[0]->area(-1), 15);
    }
    // Neither square contains the other, so both stay outlines and keep their order.
    Archi_poly_collection apart = of({rect(5, 0, 6, 1), rect(0, 0, 1, 1)});
    apart.make_holes();
    ASSERT_EQ(apart.count(), 2);
    EXPECT_EQ(apart[0]->vertex(0).x(), 5);

    // The squares at 1,1 and 3,3 lie inside the 4 by 4 one and are dropped without becoming holes.
    // The survivors keep their relative order.
    Archi_poly_collection nested = of({rect(1, 1, 2, 2), rect(0, 0, 4, 4), rect(10, 10, 11, 11), rect(3, 3, 3.5, 3.5)});
    nested.remove_contained();
    ASSERT_EQ(nested.count(), 2);
    EXPECT_EQ(nested[0]->vertex(0).x(), 0);
    EXPECT_EQ(nested[1]->vertex(0).x(), 10);
}

TEST(PolyCollection, UniteAllJoinsEveryOverlapNotOnlyTheFirstPolygons) {
    struct Case {
        const char* what;
        std::vector<Archi_polygon> in;
        int count;
        double area;
    };
    // Expected areas count shared parts once: the chain has 2 + 2 + 1 + 4 = 9, less two overlaps
    // of 0.5, giving 8. A shared edge joins polygons, a shared corner does not.
    const Case cases[] = {
        {"two overlapping", {rect(0, 0, 2, 2), rect(1, 1, 3, 3)}, 1, 7},
        {"only the later two overlap", {rect(10, 10, 11, 11), rect(0, 0, 2, 2), rect(1, 1, 3, 3)}, 2, 8},
        {"a chain that meets only through its middle",
         {rect(0, 0, 2, 1), rect(5, 0, 7, 1), rect(20, 0, 21, 1), rect(1.5, 0, 5.5, 1)}, 2, 8},
        {"side by side", {rect(0, 0, 1, 1), rect(1, 0, 2, 1), rect(2, 0, 3, 1)}, 1, 3},
        {"corners only", {rect(0, 0, 1, 1), rect(1, 1, 2, 2)}, 2, 2},
        {"one", {rect(0, 0, 1, 1)}, 1, 1},
    };
    for (const Case& c : cases) {
        Archi_poly_collection list(c.in);
        list.unite_all();
        EXPECT_EQ(list.count(), c.count) << c.what;
        EXPECT_NEAR(total_area(list), c.area, 1e-9) << c.what;
    }
}

TEST(PolyCollection, UniteAllOfARowOfMembers) {
    // Studs every 0.6 overlapping a plate: one outline in the end.
    std::vector<Archi_polygon> parts = {rect(0, 0, 6.045, 0.045)};
    for (int i = 0; i <= 10; ++i) parts.push_back(rect(i * 0.6, 0.0, i * 0.6 + 0.045, 2.4));
    Archi_poly_collection list(parts);
    list.unite_all();
    ASSERT_EQ(list.count(), 1);
    // Each stud starts at the plate's bottom edge, so only its height above 0.045 adds area. The
    // eleventh ends at 6.045, flush with the plate.
    EXPECT_NEAR(list[0]->area(), 6.045 * 0.045 + 11 * 0.045 * (2.4 - 0.045), 1e-9);
}

TEST(PolyCollection, ArithmeticAppliesToEveryPolygon) {
    Archi_poly_collection list = of({rect(0, 0, 1, 1), rect(2, 0, 3, 1)});
    Archi_poly_collection moved = list + Archi_point(1, 1, 0);
    EXPECT_TRUE(same_point(moved[1]->vertex(0), 3, 1));
    EXPECT_TRUE(same_point(list[1]->vertex(0), 2, 0));
    // Appending a collection to itself must take the two polygons it had at the start, and not
    // chase its own growing end.
    list += list;
    EXPECT_EQ(list.count(), 4);
}

}  // namespace
