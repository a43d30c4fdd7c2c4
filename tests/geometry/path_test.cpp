// Path points and paths: ownership, indexing, editing, corners, equality.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "primitives_support.h"

using namespace Archi_frame;
using geo_test::make_path;
using geo_test::near_point;
using geo_test::pi;

namespace {

// Checks paths at the level of single vertices: how a vertex stores its sweep and id, how indexes
// wrap, how points are inserted, found and removed, and when two paths are equal. The tests build
// a small path, change it and read it back through the vertex, edge and corner calls. Later tests
// use longer paths, where unique insertion must give the same answers as a plain scan, and the
// bulk calls, which replace or thin out vertices in place. Several compare addresses, because
// callers may hold references to vertices while the path changes.
Archi_path square(bool closed) { return make_path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, closed); }

// Runs f and returns the details of the bad-index exception, so that a test can check which method
// reported it. Without an exception the fixed text comes back, which holds no method name and so
// fails the search; an exception of another type passes through and fails the test.
template <typename F>
std::string badindex_details(F f) {
    try {
        f();
    } catch (const Archi_except_badindex& e) {
        return e.details();
    }
    return "no exception";
}

TEST(PathPoint, SweepIsStoredModuloTwoPiWithItsSign) {
    // The remainder keeps the sign of the input: 7 becomes about 0.717 and -7 becomes about
    // -0.717, not 5.566.
    EXPECT_DOUBLE_EQ(Archi_path_point(0, 0, 0, 7).angle(), 7 - 2 * pi);
    EXPECT_DOUBLE_EQ(Archi_path_point(0, 0, 0, -7).angle(), -(7 - 2 * pi));
    Archi_path_point p(Archi_point(1, 2, 3), 1.0, 42);
    p.set_angle(13.0);
    EXPECT_DOUBLE_EQ(p.angle(), std::fmod(13.0, 2 * pi));
    const Archi_path_point copy(p);
    EXPECT_EQ(copy.vertex_id(), 42);
    EXPECT_DOUBLE_EQ(copy.angle(), p.angle());
}

TEST(PathPoint, EqualityComparesPointAndSweepButNotTheId) {
    const Archi_path_point a(Archi_point(1, 2, 3), 0.5, 7);
    // Point and sweep are compared at six decimals, so both differences of 0.0000004 vanish and
    // the ids 7 and 9 play no part. A sweep of 0.500001 differs in the sixth decimal and counts as
    // different.
    EXPECT_EQ(a, Archi_path_point(Archi_point(1, 2, 3.0000004), 0.5000004, 9));
    EXPECT_NE(a, Archi_path_point(Archi_point(1, 2, 3), 0.500001, 7));
    EXPECT_NE(a, Archi_path_point(Archi_point(1, 2, 3.00001), 0.5, 7));
}

TEST(PathPoint, AssignmentAndArithmetic) {
    Archi_path_point p(Archi_point(1, 1, 1), 0.5, 7);
    // The compound operators move the point and leave sweep and id alone: (1, 1) plus (1, 0) is
    // (2, 1), and the clockwise quarter turn takes that to (1, -2).
    p += Archi_point(1, 0, 0);
    p *= Archi_matrix::rotation(pi / 2);
    EXPECT_TRUE(near_point(p, Archi_point(1, -2, 1)));
    EXPECT_DOUBLE_EQ(p.angle(), 0.5);
    EXPECT_EQ(p.vertex_id(), 7);
    // Unlike +=, the plain + yields a vertex with sweep 0 and id 0.
    const Archi_path_point moved = p + Archi_point(1, 1, 1);
    EXPECT_EQ(moved.angle(), 0.0);
    EXPECT_EQ(moved.vertex_id(), 0);
    // Assigning a bare point resets sweep and id; assigning a path point, as below, takes them
    // over.
    p = Archi_point(5, 5, 5);
    EXPECT_EQ(p.angle(), 0.0);
    EXPECT_EQ(p.vertex_id(), 0);
    p = Archi_path_point(Archi_point(2, 2, 2), 1.5, 3);
    EXPECT_DOUBLE_EQ(p.angle(), 1.5);
    EXPECT_EQ(p.vertex_id(), 3);
    p = host_coord_2d{4, 4};
    EXPECT_EQ(p, Archi_path_point(4, 4, 0, 0));
}

TEST(Path, EdgeCounts) {
    const struct {
        int vertices;
        bool closed;
        // A single vertex has no edge even when closed, while two closed vertices have two, there
        // and back.
        int edges;
    } cases[] = {{0, false, 0}, {1, true, 0}, {2, false, 1}, {2, true, 2}, {3, false, 2}, {3, true, 3}};
    for (const auto& c : cases) {
        Archi_path p(5, c.closed);
        // Points on a parabola are distinct, so no two vertices coincide.
        for (int i = 0; i < c.vertices; ++i) p.add_point(Archi_point(i, i * i, 0));
        EXPECT_EQ(p.edge_count(), c.edges) << c.vertices << (c.closed ? " closed" : " open");
    }
}

TEST(Path, IndexesWrap) {
    const Archi_path p = square(false);
    EXPECT_EQ(p.vertex(-1), Archi_path_point(0, 1, 0, 0));
    EXPECT_EQ(p.vertex(4), p.vertex(0));
    // With four vertices -6 wraps to 2 and not to -2, the remainder C++ would give.
    EXPECT_EQ(p.wrap_index(-6), 2);
    EXPECT_EQ(p.wrap_index(9), 1);
    // Open: edge i modulo the edge count; closed: edge 3 and edge -1 are the closing edge.
    EXPECT_EQ(p.edge(3), p.edge(0));
    const Archi_path c = square(true);
    EXPECT_EQ(c.edge(3), Archi_edge(Archi_point(0, 1, 0), Archi_point(0, 0, 0), 0.0));
    EXPECT_EQ(c.edge(-1), c.edge(3));
    EXPECT_EQ(c.segment(1), Archi_segment(Archi_point(1, 0, 0), Archi_point(1, 1, 0)));
    Archi_path one(5);
    one.add_point(Archi_point(3, 3, 3));
    // With fewer than two vertices there is no edge, and a default edge comes back instead of an
    // exception.
    EXPECT_EQ(one.edge(0), Archi_edge());
}

TEST(Path, IndexingAnEmptyPathThrows) {
    Archi_path empty(5);
    // The const reference selects the const overload of vertex, so both overloads are checked.
    const Archi_path& view = empty;
    EXPECT_NE(badindex_details([&] { empty.vertex(0); }).find("Archi_path::vertex"), std::string::npos);
    EXPECT_NE(badindex_details([&] { view.vertex(-1); }).find("Archi_path::vertex"), std::string::npos);
    EXPECT_NE(badindex_details([&] { view.wrap_index(3); }).find("Archi_path::wrap_index"), std::string::npos);
    EXPECT_NE(badindex_details([&] { view.get_corner(0); }).find("Archi_path::get_corner"), std::string::npos);
    // edge is the exception among the indexed calls here: on an empty path it returns a default
    // edge and does not throw.
    EXPECT_EQ(view.edge(0), Archi_edge());
}

TEST(Path, AddPointUniqueAndAtAnIndex) {
    Archi_path p = square(false);
    // Index -1 appends, and true refuses a point that equals an existing vertex at six decimals.
    // 1.0000004 counts as 1 and is refused, while a z of 0.00001 makes the next point new.
    EXPECT_FALSE(p.add_point(Archi_point(1.0000004, 1, 0), -1, true));
    EXPECT_EQ(p.size(), 4);
    EXPECT_TRUE(p.add_point(Archi_point(1, 1, 0.00001), -1, true));
    EXPECT_TRUE(p.add_point(Archi_point(0, 0, 0), -1, false));
    EXPECT_EQ(p.size(), 6);
    EXPECT_TRUE(p.add_point(Archi_point(9, 9, 9), 0));
    EXPECT_EQ(p.vertex(0), Archi_path_point(9, 9, 9, 0));
    // An index equal to the size is still valid and appends; one more, or anything below -1,
    // throws and leaves the path as it was.
    EXPECT_TRUE(p.add_point(Archi_point(8, 8, 8), p.size()));
    EXPECT_EQ(p.vertex(-1), Archi_path_point(8, 8, 8, 0));
    EXPECT_THROW(p.add_point(Archi_point(7, 7, 7), p.size() + 1), Archi_except_badindex);
    EXPECT_THROW(p.add_point(Archi_point(7, 7, 7), -2), Archi_except_badindex);
    EXPECT_EQ(p.size(), 8);
}

// Unique insertion on long paths gives the scan's answers, also after a vertex has been
// changed through a reference the path handed out.
TEST(Path, UniqueInsertionOnLongPaths) {
    Archi_path p(5);
    std::vector<Archi_point> added;
    for (int i = 0; i < 400; ++i) {
        // The pairs repeat after 23 * 7 = 161 steps, and the added 0.0000001 or 0.0000002
        // disappears at six decimals. So 161 of the 400 points are accepted and the rest must be
        // refused.
        const Archi_point q((i * 37) % 23, (i * 11) % 7 + 0.0000001 * (i % 3), 0);
        bool expected = true;
        for (const auto& a : added) expected = expected && !(a == q);
        EXPECT_EQ(p.add_point(q, -1, true), expected) << i;
        if (expected) added.push_back(q);
    }
    EXPECT_EQ(p.size(), static_cast<int>(added.size()));
    ASSERT_GT(p.size(), 64);

    // The reference is taken before another unique insertion and written after it. The path gets
    // no call that tells it of the write, so the next lookup must read the current vertex and not
    // remembered coordinates; otherwise fresh would be added twice.
    Archi_path_point& held = p.vertex(10);
    const Archi_point fresh(1000, 1000, 0);
    EXPECT_TRUE(p.add_point(Archi_point(2000, 2000, 0), -1, true));
    held = fresh;
    EXPECT_FALSE(p.add_point(fresh, -1, true));
    // Removing a vertex frees its point again.
    const Archi_point last = p.vertex(-1);
    p.remove(p.size() - 1);
    EXPECT_TRUE(p.add_point(last, -1, true));

    // The bulk form gives the same path as one insertion after the other.
    std::vector<Archi_point> batch;
    for (int i = 0; i < 300; ++i) batch.emplace_back(i % 50, 0.0000004 * (i % 2), 0);
    Archi_path one_by_one(5), bulk(5);
    int count = 0;
    for (const auto& q : batch) count += one_by_one.add_point(q, -1, true) ? 1 : 0;
    // The bulk call returns how many points it added, here 50 of the 300.
    EXPECT_EQ(bulk.add_points(batch, true), count);
    EXPECT_EQ(bulk, one_by_one);
    EXPECT_EQ(bulk.size(), 50);
}

TEST(Path, RemoveIndexOfAndFind) {
    Archi_path p = square(false);
    // A count that runs past the end is cut off there, leaving vertices 0 and 1.
    p.remove(2, 5);
    EXPECT_EQ(p.size(), 2);
    // A start outside the path removes nothing and throws nothing, unlike add_point with a bad
    // index.
    p.remove(-1, 1);
    p.remove(2, 1);
    EXPECT_EQ(p.size(), 2);
    Archi_path q = make_path({{0, 0, 0}, {1, 0, 0}}, false);
    q.vertex(1).set_z(5);
    // find ignores z and so still matches the raised vertex; index_of compares z as well, at six
    // decimals.
    EXPECT_EQ(q.find(Archi_point(1, 0, 0)), 1);
    EXPECT_EQ(q.index_of(Archi_point(1, 0, 0)), -1);
    EXPECT_EQ(q.index_of(Archi_point(1, 0, 5.0000004)), 1);
    EXPECT_EQ(q.find(Archi_point(2, 0, 0)), -1);
}

TEST(Path, CornersAtVertices) {
    const Archi_path open = square(false);
    // A corner needs an entering and a leaving edge, so the two ends of an open path have none.
    // Closed, vertex 0 gets the closing edge as its entry.
    EXPECT_THROW(open.get_corner(0), Archi_except_badindex);
    EXPECT_THROW(open.get_corner(3), Archi_except_badindex);
    EXPECT_EQ(open.get_corner(1), Archi_corner(open.edge(0), open.edge(1)));
    const Archi_path closed = square(true);
    const Archi_corner c = closed.get_corner(0);
    EXPECT_EQ(c.entry(), closed.edge(3));
    EXPECT_EQ(c.exit(), closed.edge(0));
    EXPECT_NEAR(c.angle(2), pi / 2, 1e-12);
}

TEST(Path, NormalAndTangentAtAPoint) {
    const Archi_path p = make_path({{0, 0, 0}, {2, 0, pi}, {0, 0, 0}}, false);  // line, then a half circle back
    // The normal points to the right of the direction of travel: -y for the line running towards
    // +x, and +y at the top of the arc, which runs towards -x.
    EXPECT_TRUE(near_point(p.normal_vector(Archi_point(1, 0, 0)), Archi_point(0, -1, 0)));
    EXPECT_TRUE(near_point(p.tangent_vector(Archi_point(1, 0, 0)), Archi_point(1, 0, 0)));
    // The half circle from (2, 0) to (0, 0) bulges to +y; at its top it runs towards -x.
    EXPECT_TRUE(near_point(p.tangent_vector(Archi_point(1, 1, 0)), Archi_point(-1, 0, 0)));
    EXPECT_TRUE(near_point(p.normal_vector(Archi_point(1, 1, 0)), Archi_point(0, 1, 0)));
    // A plain try block is used so that the details can be read; ADD_FAILURE catches the case
    // where nothing is thrown.
    try {
        p.normal_vector(Archi_point(5, 5, 0));
        ADD_FAILURE() << "no exception";
    } catch (const Archi_except_geo& e) {
        EXPECT_NE(e.details().find("Archi_path::normal_vector"), std::string::npos);
    }
    EXPECT_THROW(p.tangent_vector(Archi_point(5, 5, 0)), Archi_except_geo);
}

TEST(Path, Equality) {
    const Archi_path abcd = make_path({{0, 0, 0.1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    const Archi_path cdab = make_path({{1, 1, 0}, {0, 1, 0}, {0, 0, 0.1}, {1, 0, 0}}, true);
    const Archi_path bcda = make_path({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0.1}}, true);
    // Closed paths are equal when one is the other started at a different vertex, provided that
    // each sweep moves with its vertex. With both flags off, the starting vertex matters.
    EXPECT_EQ(abcd, cdab);
    EXPECT_EQ(abcd, bcda);
    Archi_path open_a = abcd, open_b = bcda;
    open_a.set_closed(false);
    open_b.set_closed(false);
    EXPECT_NE(open_a, open_b);
    EXPECT_EQ(open_a, abcd);  // the closed flags are not compared
    EXPECT_NE(abcd, make_path({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, true));  // sweep differs
    EXPECT_NE(abcd, square(true).sub_path(0, 2));
    EXPECT_EQ(Archi_path(5), Archi_path(3, true));
}

TEST(Path, CopiesAreDeepAndTransformsKeepSweeps) {
    Archi_path p(5, true);
    p.add_path_point(Archi_path_point(Archi_point(1, 0, 0), 0.5, 11));
    p.add_path_point(Archi_path_point(Archi_point(0, 1, 0), -0.25, 12));
    Archi_path copy(p);
    copy.vertex(0).set_x(9);
    EXPECT_EQ(p.vertex(0).x(), 1);
    copy = p;
    EXPECT_EQ(copy, p);
    EXPECT_TRUE(copy.is_closed());

    // The mirror turns x = 1 into -1 but leaves the sweep at 0.5; its sign is not flipped.
    p *= Archi_matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1);  // a mirror keeps the stored sweeps
    EXPECT_EQ(p.vertex(0), Archi_path_point(-1, 0, 0, 0.5));
    EXPECT_EQ(p.vertex(1).vertex_id(), 12);
    // Adding a point to a whole path keeps the sweeps, whereas adding one to a single path point
    // drops them.
    const Archi_path moved = p + Archi_point(1, 1, 1);
    EXPECT_EQ(moved.vertex(1), Archi_path_point(1, 2, 1, -0.25));
    EXPECT_EQ((moved - Archi_point(1, 1, 1)), p);
    // Clearing also resets the closed flag, so a path that is filled again starts out open.
    p.clear();
    EXPECT_EQ(p.size(), 0);
    EXPECT_FALSE(p.is_closed());

    const std::vector<Archi_point> pts = {Archi_point(0, 0, 0), Archi_point(1, 0, 0)};
    const Archi_path from_points(pts, true);
    EXPECT_EQ(from_points.size(), 2);
    EXPECT_TRUE(from_points.is_closed());
    Archi_path_point a(Archi_point(1, 1, 1), 1.0, 5);
    const std::vector<Archi_path_point*> ptrs = {&a};
    EXPECT_EQ(Archi_path(ptrs, false).vertex(0).vertex_id(), 5);
}

}  // namespace

namespace {

TEST(PathBulk, TheViewListsTheVerticesInOrder) {
    const Archi_path path = make_path({{0, 0, 0}, {1, 0, 0.5}, {1, 1, 0}}, false);
    const Archi_path::vertex_view view = path.vertices();
    ASSERT_EQ(view.size(), 3);
    // Equal addresses show that the view refers to the path's own vertices and holds no copies.
    EXPECT_EQ(&view[1], &path.vertex(1));
    std::vector<double> xs, sweeps;
    for (const Archi_path_point& p : view) {
        xs.push_back(p.x());
        sweeps.push_back(p.angle());
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(sweeps, (std::vector<double>{0, 0.5, 0}));
    EXPECT_TRUE(Archi_path().vertices().empty());
}

// Refills that shrink, keep and grow a path of 40 vertices (long enough for its point index).
TEST(PathBulk, RefillReusesTheVerticesAndForgetsTheOldPoints) {
    // The three sizes cover fewer, as many and more vertices than the 40 already there.
    for (const int n : {3, 40, 70}) {
        Archi_path path(40, true);
        for (int i = 0; i < 40; ++i) path.add_point(Archi_point(i, 0, 0), -1, true);
        const Archi_path_point* first = &path.vertex(0);
        path.refill(n, [](const Archi_path::vertex_slots& v) {
            for (int i = 0; i < v.size(); ++i) v[i].set(i, 1, 2, 7.0, i);
            // The number the callback returns becomes the size of the path.
            return v.size();
        });
        ASSERT_EQ(path.size(), n);
        EXPECT_TRUE(path.is_closed());
        // The first vertex stays at its address even when the path grows to 70, so a pointer to it
        // stays usable.
        EXPECT_EQ(&path.vertex(0), first) << n;  // the same vertex object, new contents
        EXPECT_TRUE(near_point(path.vertex(n - 1), Archi_point(n - 1, 1, 2)));
        EXPECT_DOUBLE_EQ(path.vertex(n - 1).angle(), 7.0 - 2 * pi);
        EXPECT_EQ(path.vertex(n - 1).vertex_id(), n - 1);
        // Unique insertion sees the new points only.
        EXPECT_TRUE(path.add_point(Archi_point(5, 0, 0), -1, true)) << n;
        EXPECT_FALSE(path.add_point(Archi_point(1, 1, 2), -1, true)) << n;
    }
}

TEST(PathBulk, RefillKeepsWhatTheFillAnswersAndEmptiesOnAThrow) {
    Archi_path path = square(false);
    path.refill(path.size(), [](const Archi_path::vertex_slots& v) {
        // The slots still hold the old vertices. Swapping 0 and 3 puts (0, 1) in front, and
        // answering 2 then drops the last two.
        v.swap(0, 3);
        return 2;
    });
    ASSERT_EQ(path.size(), 2);
    EXPECT_FALSE(path.is_closed());
    EXPECT_TRUE(near_point(path.vertex(0), Archi_point(0, 1, 0)));
    EXPECT_TRUE(near_point(path.vertex(1), Archi_point(1, 0, 0)));
    // The return type is spelled out because a lambda that just throws would be deduced as
    // returning void.
    EXPECT_THROW(path.refill(5, [](const Archi_path::vertex_slots&) -> int { throw Archi_err(); }), Archi_err);
    EXPECT_EQ(path.size(), 0);
}

TEST(PathBulk, KeepOnlyKeepsTheListedVerticesAndRefusesABadList) {
    Archi_path path = square(true);
    const Archi_path_point* third = &path.vertex(2);
    path.keep_only({0, 2});
    ASSERT_EQ(path.size(), 2);
    EXPECT_EQ(&path.vertex(1), third);
    EXPECT_TRUE(near_point(path.vertex(1), Archi_point(1, 1, 0)));
    // The bad lists are out of order, repeated, past the end and negative: indexes must rise
    // strictly and lie within the path. An empty list is valid and empties it.
    for (const std::vector<int>& bad : {std::vector<int>{1, 0}, {0, 0}, {2}, {-1}}) {
        EXPECT_THROW(path.keep_only(bad), Archi_except_badindex);
        EXPECT_EQ(path.size(), 2);  // nothing changed
    }
    path.keep_only({});
    EXPECT_FALSE(path.has_points());
}

}  // namespace
