// The polygon library's booleans against GEOS, an independent geometry engine, on generated
// families of polygons: member rectangles in every way they meet, random simple polygons,
// polygons with holes, slivers and polygons with arcs; each plain, turned by several angles
// and moved far from the origin. The run is bounded and seeded; STAVEWORK_DIFF_CASES sets the
// number of cases per family and placement (for a longer run).
#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/geometry/Polygon2DData.hpp"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/polygon_records.h"

namespace {

using namespace polygon_records;
using Shape = std::vector<Contour>;  // outline, then holes

// A contour's points with every arc cut into chords of at most 0.2 degrees: the reference
// engine sees the arcs as fine polygons.
std::vector<Geometry::Coord2D> Flattened(const std::vector<Geometry::Coord2D>& pts, const std::vector<double>& sweeps) {
    std::vector<Geometry::Coord2D> out;
    const std::size_t m = pts.size();
    for (std::size_t i = 0; i < m; ++i) {
        const Geometry::Coord2D p = pts[i], q = pts[(i + 1) % m];
        out.push_back(p);
        const double s = sweeps[i];
        if (s == 0.0) continue;
        const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        const double r = len / (2 * std::sin(std::fabs(s) / 2));
        const double h = std::fabs(std::fabs(s) - Pi) < 1e-12 ? 0.0 : (len / 2) / std::tan(s / 2);
        const double cx = (p.x + q.x) / 2 - dy / len * h, cy = (p.y + q.y) / 2 + dx / len * h;
        const double a0 = std::atan2(p.y - cy, p.x - cx);
        const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(s) / (0.2 * Pi / 180))));
        for (int k = 1; k < n; ++k) out.push_back({cx + r * std::cos(a0 + s * k / n), cy + r * std::sin(a0 + s * k / n)});
    }
    return out;
}

// A record's contours as point lists with their sweeps.
std::vector<std::pair<std::vector<Geometry::Coord2D>, std::vector<double>>> ContoursOf(const Geometry::Polygon2DData& r) {
    std::vector<std::pair<std::vector<Geometry::Coord2D>, std::vector<double>>> out;
    const UInt32* ends = Geometry::ContourEnds(r);
    std::vector<double> sweepAt(static_cast<std::size_t>(r.nVertices) + 1, 0.0);
    for (Int32 a = 1; a <= r.nArcs; ++a) sweepAt[static_cast<std::size_t>(Geometry::Arcs(r)[a].begIndex)] = Geometry::Arcs(r)[a].arcAngle;
    for (Int32 k = 1; k <= r.nContours; ++k) {
        out.emplace_back();
        for (UInt32 i = ends[k - 1] + 1; i < ends[k]; ++i) {
            out.back().first.push_back(Geometry::Coords(r)[i]);
            out.back().second.push_back(sweepAt[i]);
        }
    }
    return out;
}

class Geos {
public:
    Geos() : h_(GEOS_init_r()) {
        GEOSContext_setErrorMessageHandler_r(h_, [](const char*, void*) {}, nullptr);
        GEOSContext_setNoticeMessageHandler_r(h_, [](const char*, void*) {}, nullptr);
    }
    ~Geos() { GEOS_finish_r(h_); }
    GEOSContextHandle_t h() const { return h_; }

    GEOSGeometry* Ring(const std::vector<Geometry::Coord2D>& pts) const {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h_, static_cast<unsigned>(pts.size() + 1), 2);
        for (std::size_t i = 0; i <= pts.size(); ++i)
            GEOSCoordSeq_setXY_r(h_, cs, static_cast<unsigned>(i), pts[i % pts.size()].x, pts[i % pts.size()].y);
        return GEOSGeom_createLinearRing_r(h_, cs);
    }
    GEOSGeometry* Polygon(const Geometry::Polygon2DData& r) const {
        auto contours = ContoursOf(r);
        std::vector<GEOSGeometry*> holes;
        for (std::size_t k = 1; k < contours.size(); ++k) holes.push_back(Ring(Flattened(contours[k].first, contours[k].second)));
        return GEOSGeom_createPolygon_r(h_, Ring(Flattened(contours[0].first, contours[0].second)), holes.data(),
                                        static_cast<unsigned>(holes.size()));
    }
    GEOSGeometry* Multi(const GS::VAArray<Geometry::Polygon2DData>& out) const {
        std::vector<GEOSGeometry*> parts;
        for (UInt32 i = 1; i <= out.GetSize(); ++i) parts.push_back(Polygon(out[i]));
        return GEOSGeom_createCollection_r(h_, GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size()));
    }

private:
    GEOSContextHandle_t h_;
};

// What a result is made of: pieces and holes above the area tolerance, and the total area.
struct Summary {
    int pieces = 0, holes = 0;
    double area = 0.0;
};

double RingArea(const GEOSContextHandle_t h, const GEOSGeometry* ring) {
    const GEOSCoordSequence* cs = GEOSGeom_getCoordSeq_r(h, ring);
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(h, cs, &n);
    double x0, y0, twice = 0, px = 0, py = 0;
    GEOSCoordSeq_getXY_r(h, cs, 0, &x0, &y0);
    for (unsigned i = 1; i < n; ++i) {
        double x, y;
        GEOSCoordSeq_getXY_r(h, cs, i, &x, &y);
        twice += px * (y - y0) - (x - x0) * py;
        px = x - x0;
        py = y - y0;
    }
    return std::fabs(twice) / 2;
}

Summary Summarise(const GEOSContextHandle_t h, const GEOSGeometry* g, double tol) {
    Summary s;
    for (int i = 0, n = GEOSGetNumGeometries_r(h, g); i < n; ++i) {
        const GEOSGeometry* p = GEOSGetGeometryN_r(h, g, i);
        if (GEOSGeomTypeId_r(h, p) != GEOS_POLYGON || GEOSisEmpty_r(h, p)) continue;
        // Areas about a local origin: GEOS's own area loses digits far from the origin.
        double area = RingArea(h, GEOSGetExteriorRing_r(h, p));
        const bool piece = area > tol;
        for (int k = 0, nh = GEOSGetNumInteriorRings_r(h, p); k < nh; ++k) {
            const double a = RingArea(h, GEOSGetInteriorRingN_r(h, p, k));
            area -= a;
            s.holes += piece && a > tol;
        }
        s.pieces += piece;
        s.area += area;
    }
    return s;
}

// ------------------------------------------------------------------------------------------
// Families

using Rng = std::mt19937_64;

double Uniform(Rng& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

// Two members: sizes in millimetre steps as framing has them, placed as the case says.
std::pair<Shape, Shape> Members(Rng& rng) {
    const double w = 0.001 * std::round(Uniform(rng, 35, 100)), h = 0.001 * std::round(Uniform(rng, 300, 2400));
    const double w2 = 0.001 * std::round(Uniform(rng, 35, 100)), h2 = 0.001 * std::round(Uniform(rng, 100, 2400));
    const double s = 0.001 * std::round(Uniform(rng, 0, h * 1000));
    const Contour a = Rect(0, 0, w, h);
    switch (rng() % 7) {
        case 0: return {{a}, {Rect(w, s, w + w2, s + h2)}};                            // sharing part of an edge
        case 1: return {{a}, {Rect(w, h, w + w2, h + h2)}};                            // touching at a corner
        case 2: return {{a}, {Rect(0, s, w, s + h2)}};                                 // collinear, overlapping
        case 3: return {{a}, {a}};                                                     // identical
        case 4: return {{a}, {Rect(w * 0.25, h * 0.25, w * 0.75, h * 0.75)}};          // contained
        case 5: return {{a}, {Rect(w + 0.01, s, w + 0.01 + w2, s + h2)}};              // disjoint
        default: return {{a}, {Rect(-0.3, s, 0.3 + w, s + 0.045)}};                    // a nog across
    }
}

// A star-shaped (so simple) contour about (cx, cy) with radii between r0 and r1: n angles,
// each jittered within its share of the turn, so that no two are more than a half turn apart.
Contour Star(Rng& rng, double cx, double cy, double r0, double r1, int n, bool clockwise = false) {
    Contour c;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * Pi * (i + Uniform(rng, 0, 0.4)) / n, r = Uniform(rng, r0, r1);
        c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    if (clockwise) std::reverse(c.begin(), c.end());
    return c;
}

std::pair<Shape, Shape> Simple(Rng& rng) {
    const int n = 3 + static_cast<int>(rng() % 30);
    return {{Star(rng, 0, 0, 0.5, 2, n)}, {Star(rng, Uniform(rng, -1.5, 1.5), Uniform(rng, -1.5, 1.5), 0.5, 2, n)}};
}

std::pair<Shape, Shape> Holed(Rng& rng) {
    auto holed = [&](double cx, double cy) {
        return Shape{Star(rng, cx, cy, 1.5, 2, 12), Star(rng, cx, cy, 0.3, 1.2, 8, true)};
    };
    return {holed(0, 0), rng() % 2 ? holed(Uniform(rng, -2, 2), Uniform(rng, -2, 2)) : Shape{Star(rng, 1, 0, 0.2, 1, 6)}};
}

std::pair<Shape, Shape> Slivers(Rng& rng) {
    const double t = Uniform(rng, 1e-4, 2e-3);
    const double a = Uniform(rng, -0.3, 0.3);
    const Contour bar = Rect(0, 0, 2, t);
    Contour other;
    for (const V& v : Rect(-0.5, -t / 2, 1.5, t / 2))
        other.push_back({0.5 + v.x * std::cos(a) - v.y * std::sin(a), t / 2 + v.x * std::sin(a) + v.y * std::cos(a)});
    return {{bar}, {other}};
}

std::pair<Shape, Shape> Arcs(Rng& rng) {
    const double r = Uniform(rng, 0.2, 1.0);
    const Contour halfDisc = {{-r, 0}, {r, 0, Pi}};
    const double w = Uniform(rng, 0.2, 1.5), x = Uniform(rng, -1, 1), y = Uniform(rng, -1.5, 0.5);
    // A slot: a rectangle with a rounded end.
    const Contour slot = {{x, y}, {x + w, y, Pi}, {x + w, y + 0.3}, {x, y + 0.3}};
    return {{halfDisc}, {slot}};
}

// Two members meeting end to end or side by side, along and across, the second overlapping part
// of the first's edge or reaching past its end: the edge they share is a stretch of both.
std::pair<Shape, Shape> Meeting(Rng& rng) {
    auto mm = [&](double lo, double hi) { return 0.001 * std::round(Uniform(rng, lo, hi)); };
    const double w = mm(35, 100), h = mm(300, 2400), w2 = mm(35, 100), h2 = mm(100, 2400);
    switch (rng() % 4) {
        case 0: {  // standing on the first's head, overlapping part of it or reaching past a side
            const double s = mm(-w2 * 1000 + 1, w * 1000 - 1);
            return {{Rect(0, 0, w, h)}, {Rect(s, h, s + w2, h + h2)}};
        }
        case 1: {  // lying on a lying member, along part of its top
            const double s = mm(-h2 * 1000 + 1, h * 1000 - 1);
            return {{Rect(0, 0, h, w)}, {Rect(s, w, s + h2, w + w2)}};
        }
        case 2: {  // beside a standing member, along part of its side
            const double s = mm(-h2 * 1000 + 1, h * 1000 - 1);
            return {{Rect(0, 0, w, h)}, {Rect(w, s, w + w2, s + h2)}};
        }
        default: {  // a short block standing on a lying member, wholly on its top
            const double s = mm(0, (h - w2) * 1000);
            return {{Rect(0, 0, h, w)}, {Rect(s, w, s + w2, w + mm(45, 300))}};
        }
    }
}

// Needles a grid step or a few wide, crossed by a bar or lying against one.
std::pair<Shape, Shape> Needles(Rng& rng) {
    const double t = 1e-8 * static_cast<double>(1 + rng() % 3);
    const double a = Uniform(rng, -0.3, 0.3);
    const Contour needle = Rect(0, 0, 2, t);
    if (rng() % 2) return {{needle}, {Rect(Uniform(rng, -0.5, 1.5), t, Uniform(rng, 1.6, 2.5), 0.2)}};
    Contour other;
    const double u = rng() % 2 ? t : Uniform(rng, 1e-4, 2e-3);
    for (const V& v : Rect(-0.5, -u / 2, 1.5, u / 2))
        other.push_back({0.5 + v.x * std::cos(a) - v.y * std::sin(a), t / 2 + v.x * std::sin(a) + v.y * std::cos(a)});
    return {{needle}, {other}};
}

struct Family {
    const char* name;
    std::pair<Shape, Shape> (*make)(Rng&);
};
const Family families[] = {{"members", Members}, {"meeting", Meeting}, {"simple", Simple}, {"holes", Holed},
                           {"slivers", Slivers},  {"needles", Needles}, {"arcs", Arcs}};

struct Placement {
    const char* name;
    double angle, offset;
};
const Placement placements[] = {{"plain", 0, 0},          {"turned 1e-3", 1e-3, 0},       {"turned 30", Pi / 6, 0},
                                {"turned 45", Pi / 4, 0}, {"turned 2 rad", 2.0, 0},        {"at 1e5", 0.7, 1e5},
                                {"at 6e6", 0.3, 6e6}};

Shape Placed(const Shape& s, const Placement& p) {
    Shape out;
    const double c = std::cos(p.angle), sn = std::sin(p.angle);
    for (const Contour& ct : s) {
        out.emplace_back();
        for (const V& v : ct) out.back().push_back({p.offset + v.x * c - v.y * sn, p.offset + v.x * sn + v.y * c, v.sweep});
    }
    return out;
}

int CasesPerPlacement() {
    if (const char* v = std::getenv("STAVEWORK_DIFF_CASES")) return std::max(1, std::atoi(v));
    return 12;
}

// ------------------------------------------------------------------------------------------

enum class Op { Unify, Intersect, AMinusB, BMinusA };
const char* const op_names[] = {"union", "intersection", "a - b", "b - a"};

GSErrCode RunOp(Op op, const Geometry::Polygon2DData& a, const Geometry::Polygon2DData& b,
                GS::VAArray<Geometry::Polygon2DData>* out) {
    switch (op) {
        case Op::Unify: return Geometry::UnifyPolygon2DData(a, b, out);
        case Op::Intersect: return Geometry::IntersectPolygon2DData(a, b, out, nullptr, 0.0);
        case Op::AMinusB: return Geometry::SubstractPolygon2DData(a, b, out);
        case Op::BMinusA: return Geometry::SubstractPolygon2DData(b, a, out);
    }
    return ErrParam;
}

GEOSGeometry* Reference(const Geos& g, Op op, const GEOSGeometry* a, const GEOSGeometry* b) {
    switch (op) {
        case Op::Unify: return GEOSUnion_r(g.h(), a, b);
        case Op::Intersect: return GEOSIntersection_r(g.h(), a, b);
        case Op::AMinusB: return GEOSDifference_r(g.h(), a, b);
        case Op::BMinusA: return GEOSDifference_r(g.h(), b, a);
    }
    return nullptr;
}

// How the results of one family compared.
struct Tally {
    int compared = 0, cutDifferently = 0, disagreements = 0, refused = 0;
};

// Our result against the reference: every result a well-formed record with a true box; the
// pieces as a whole a valid multipolygon (no piece overlaps another or shares a stretch of edge
// with it, no hole lies outside its outline); the same area, and the same pieces and holes
// unless only the cut differs: pieces or holes that touch at points, or (where turned or moved
// coordinates leave members a hair apart or over each other) pieces that the library's noding
// joins, a vertex within four grid steps of an edge counting as on it, where the reference keeps
// them apart.
void Compare(const Geos& geos, const GS::VAArray<Geometry::Polygon2DData>& out, const GEOSGeometry* ref, double areaTol,
             bool straight, Tally& tally) {
    for (UInt32 i = 1; i <= out.GetSize(); ++i) {
        EXPECT_EQ(Geometry::CheckPolygon2DData(out[i]), NoError);
        Geometry::Box2DData box;
        ASSERT_EQ(Geometry::GetPolygon2DDataBoundBox(out[i], &box), NoError);
        EXPECT_TRUE(out[i].status & Geometry::Polygon2DStatus_BoxValid);
        EXPECT_EQ(box.xMin, out[i].boundBox.xMin);
        EXPECT_EQ(box.xMax, out[i].boundBox.xMax);
        EXPECT_EQ(box.yMin, out[i].boundBox.yMin);
        EXPECT_EQ(box.yMax, out[i].boundBox.yMax);
    }
    GEOSGeometry* ours = geos.Multi(out);
    if (straight) {
        EXPECT_EQ(GEOSisValid_r(geos.h(), ours), 1);
    }
    // One piece per region, on the grid the library decides on: no two share a stretch of edge.
    EXPECT_EQ(PairsSharingAnEdge(PiecesOf(out)), 0);
    const Summary a = Summarise(geos.h(), ours, areaTol), b = Summarise(geos.h(), ref, areaTol);
    ++tally.compared;
    if (std::fabs(a.area - b.area) > areaTol) {
        ++tally.disagreements;
        ADD_FAILURE() << "area " << a.area << " against " << b.area;
    } else if (a.pieces != b.pieces || a.holes != b.holes) {
        // The same point set, cut differently: only where pieces or holes touch.
        GEOSGeometry* diff = GEOSSymDifference_r(geos.h(), ours, ref);
        double left = 0;
        if (diff) GEOSArea_r(geos.h(), diff, &left);
        if (diff) GEOSGeom_destroy_r(geos.h(), diff);
        if (left <= areaTol) {
            ++tally.cutDifferently;
        } else {
            ++tally.disagreements;
            ADD_FAILURE() << "pieces " << a.pieces << " holes " << a.holes << " against " << b.pieces << " " << b.holes;
        }
    }
    GEOSGeom_destroy_r(geos.h(), ours);
}

void Print(const char* family, const Tally& t) {
    std::printf("[ differential ] %-11s %5d compared, %4d cut differently, %d disagreeing, %d refused by the check\n",
                family, t.compared, t.cutDifferently, t.disagreements, t.refused);
}

// The plain entry answers as the record calls do: the same pieces, the same coordinates.
void ExpectPlainAnswersAlike(Op op, const Shape& sa, const Shape& sb, const GS::VAArray<Geometry::Polygon2DData>& out) {
    const Plain plainA(sa), plainB(sb);
    const Geometry::PlainPolygon2D pa = plainA.view(), pb = plainB.view();
    const bool swap = op == Op::BMinusA;
    const Geometry::PolygonOperation operation = op == Op::Unify       ? Geometry::PolygonOperation::Union
                                                 : op == Op::Intersect ? Geometry::PolygonOperation::Intersection
                                                                       : Geometry::PolygonOperation::Difference;
    Geometry::PlainPolygon2DResults result;
    ASSERT_EQ(Geometry::PlainPolygon2DBoolean(operation, swap ? pb : pa, swap ? pa : pb, &result), NoError);
    ASSERT_EQ(result.polygonContours.size(), out.GetSize());
    std::size_t contour = 0, at = 0;
    for (UInt32 i = 1; i <= out.GetSize(); ++i) {
        ASSERT_EQ(static_cast<Int32>(result.polygonContours[i - 1]), out[i].nContours);
        for (Int32 k = 1; k <= out[i].nContours; ++k, ++contour) {
            const UInt32 first = Geometry::ContourEnds(out[i])[k - 1] + 1, last = Geometry::ContourEnds(out[i])[k];
            ASSERT_EQ(result.contourSizes[contour], last - first);
            for (UInt32 v = first; v < last; ++v, ++at) {
                EXPECT_EQ(result.coords[at].x, Geometry::Coords(out[i])[v].x);
                EXPECT_EQ(result.coords[at].y, Geometry::Coords(out[i])[v].y);
            }
        }
    }
}

TEST(PolygonDifferential, BooleansAgreeWithAnIndependentEngine) {
    const Geos geos;
    const int cases = CasesPerPlacement();
    for (const Family& fam : families) {
        Tally tally;
        Rng rng(20261226);
        for (const Placement& place : placements)
            for (int n = 0; n < cases; ++n) {
                const auto [sa, sb] = fam.make(rng);
                const Shape pa = Placed(sa, place), pb = Placed(sb, place);
                const Geometry::Polygon2DData ra = MakeRecord(pa), rb = MakeRecord(pb);
                SCOPED_TRACE(testing::Message() << fam.name << ", " << place.name << ", case " << n);
                const bool accepted = Geometry::CheckPolygon2DData(ra) == NoError && Geometry::CheckPolygon2DData(rb) == NoError;
                if (!accepted) {
                    // Only a needle a grid step wide may be made nothing by the grid; the check
                    // refuses it then, and so does every operation.
                    EXPECT_EQ(fam.make, Needles);
                    GS::VAArray<Geometry::Polygon2DData> out(50);
                    for (Op op : {Op::Unify, Op::Intersect, Op::AMinusB, Op::BMinusA}) EXPECT_EQ(RunOp(op, ra, rb, &out), ErrParam);
                    EXPECT_EQ(out.GetSize(), 0u);
                    ++tally.refused;
                    continue;
                }
                GEOSGeometry* ga = geos.Polygon(ra);
                GEOSGeometry* gb = geos.Polygon(rb);
                // The size of the case sets the tolerances: the 1e-8 grid on the perimeter, and
                // for arcs the gap between the chords and the arc as well.
                double la = 0, lb = 0;
                GEOSLength_r(geos.h(), ga, &la);
                GEOSLength_r(geos.h(), gb, &lb);
                const double perimeter = la + lb;
                const double areaTol = perimeter * (2e-8 + (fam.make == Arcs ? Geometry::ArcSagittaBound : 0.0));
                for (Op op : {Op::Unify, Op::Intersect, Op::AMinusB, Op::BMinusA}) {
                    SCOPED_TRACE(op_names[static_cast<int>(op)]);
                    GS::VAArray<Geometry::Polygon2DData> out(50);
                    ASSERT_EQ(RunOp(op, ra, rb, &out), NoError);
                    GEOSGeometry* ref = Reference(geos, op, ga, gb);
                    ASSERT_NE(ref, nullptr);
                    Compare(geos, out, ref, areaTol, fam.make != Arcs, tally);
                    GEOSGeom_destroy_r(geos.h(), ref);
                    if (fam.make != Arcs) ExpectPlainAnswersAlike(op, pa, pb, out);
                }
                GEOSGeom_destroy_r(geos.h(), ga);
                GEOSGeom_destroy_r(geos.h(), gb);
            }
        Print(fam.name, tally);
        EXPECT_EQ(tally.disagreements, 0) << fam.name;
    }
}

// ------------------------------------------------------------------------------------------
// Wall frames: a wall's outline with its windows as holes, the members framing it (plates,
// studs at 0.6 m, nogs between them, and about each window trimmers, a sill, a header and
// cripples) united one by one, then cut from the wall one by one, as elevations are drawn.

constexpr double Thick = 0.045;   // members' thickness in the wall's face
constexpr double StudStep = 0.6;  // studs' spacing

struct WallFrame {
    Shape wall;                  // outline, then windows
    std::vector<Contour> members;
};

WallFrame MakeWallFrame(Rng& rng) {
    auto mm = [&](double lo, double hi) { return 0.001 * std::round(Uniform(rng, lo, hi)); };
    const double length = mm(3000, 7000), height = mm(2400, 3000);
    WallFrame f;
    f.wall.push_back(Rect(0, 0, length, height));
    struct Window {
        double x0, y0, x1, y1;
    };
    std::vector<Window> windows;
    const int wanted = 1 + static_cast<int>(rng() % 3);
    double from = 0.3;  // windows left to right, apart by at least a stud bay
    for (int k = 0; k < wanted; ++k) {
        const double w = mm(500, 1500), h = mm(500, 1300), x = from + mm(0, 800);
        if (x + w > length - 0.3) break;
        const double y = mm(700, 1000);
        windows.push_back({x, y, x + w, std::min(y + h, height - 2 * Thick - 0.2)});
        from = x + w + 0.3;
    }
    for (const Window& w : windows) f.wall.push_back(Rect(w.x0, w.y0, w.x1, w.y1));
    const double low = Thick, high = height - Thick;  // between the plates
    f.members.push_back(Rect(0, 0, length, Thick));
    f.members.push_back(Rect(0, high, length, height));
    // Studs at the step (and at the wall's end), each beside a window replaced by cripples
    // under its sill and over its header.
    std::vector<double> studs;
    for (double x = 0; x + Thick <= length; x += StudStep) studs.push_back(x);
    if (studs.back() + Thick < length) studs.push_back(length - Thick);
    auto windowAt = [&](double x) -> const Window* {
        for (const Window& w : windows)
            if (x + Thick > w.x0 - Thick && x < w.x1 + Thick) return &w;
        return nullptr;
    };
    for (const double x : studs) {
        if (const Window* w = windowAt(x)) {
            if (x + Thick > w->x0 && x < w->x1) {
                f.members.push_back(Rect(x, low, x + Thick, w->y0 - Thick));
                f.members.push_back(Rect(x, w->y1 + Thick, x + Thick, high));
            }
            continue;
        }
        f.members.push_back(Rect(x, low, x + Thick, high));
    }
    for (const Window& w : windows) {
        f.members.push_back(Rect(w.x0 - Thick, low, w.x0, w.y1));  // trimmers
        f.members.push_back(Rect(w.x1, low, w.x1 + Thick, w.y1));
        f.members.push_back(Rect(w.x0, w.y0 - Thick, w.x1, w.y0));  // sill
        f.members.push_back(Rect(w.x0 - Thick, w.y1, w.x1 + Thick, w.y1 + Thick));  // header
    }
    // A nog across each bay at mid-height where no window is, between the studs' faces.
    const double nogY = mm(1100, 1300);
    for (std::size_t k = 0; k + 1 < studs.size(); ++k) {
        const double x0 = studs[k] + Thick, x1 = studs[k + 1];
        if (x1 - x0 < 0.1 || windowAt(studs[k]) || windowAt(studs[k + 1])) continue;
        f.members.push_back(Rect(x0, nogY, x1, nogY + Thick));
    }
    return f;
}

// The pieces of a set after uniting `add` into it: every piece it meets joined with it.
void UniteInto(std::vector<Geometry::Polygon2DData>& pieces, const Geometry::Polygon2DData& add) {
    // The member as the library answers it (united with nothing), so that every piece is a result.
    GS::VAArray<Geometry::Polygon2DData> alone(50);
    ASSERT_EQ(Geometry::UnifyPolygon2DData(add, Geometry::Polygon2DData(), &alone), NoError);
    ASSERT_EQ(alone.GetSize(), 1u);
    Geometry::Polygon2DData joined = alone[1];
    std::vector<Geometry::Polygon2DData> kept;
    for (const Geometry::Polygon2DData& p : pieces) {
        GS::VAArray<Geometry::Polygon2DData> out(50);
        ASSERT_EQ(Geometry::UnifyPolygon2DData(p, joined, &out), NoError);
        if (out.GetSize() == 1) {
            joined = out[1];
        } else {
            kept.push_back(p);
        }
    }
    kept.push_back(joined);
    pieces.swap(kept);
}

// The pieces of a set less `cut`.
void CutFrom(std::vector<Geometry::Polygon2DData>& pieces, const Geometry::Polygon2DData& cut) {
    std::vector<Geometry::Polygon2DData> left;
    for (const Geometry::Polygon2DData& p : pieces) {
        GS::VAArray<Geometry::Polygon2DData> out(50);
        ASSERT_EQ(Geometry::SubstractPolygon2DData(p, cut, &out), NoError);
        for (UInt32 i = 1; i <= out.GetSize(); ++i) left.push_back(out[i]);
    }
    pieces.swap(left);
}

GS::VAArray<Geometry::Polygon2DData> AsArray(const std::vector<Geometry::Polygon2DData>& pieces) {
    GS::VAArray<Geometry::Polygon2DData> out(50);
    for (const Geometry::Polygon2DData& p : pieces) out.Push(p);
    return out;
}

TEST(PolygonDifferential, WallFramesUniteAndCutAsAnIndependentEngineDoes) {
    const Geos geos;
    const int cases = std::max(1, CasesPerPlacement() / 2);
    const Placement walls[] = {{"axis-aligned", 0, 0}, {"turned 30", Pi / 6, 0}, {"turned 2 rad", 2.0, 0}, {"at 1e5", 0.7, 1e5}};
    Rng rng(20261227);
    for (const Placement& place : walls) {
        Tally unions, cuts;
        for (int n = 0; n < cases; ++n) {
            SCOPED_TRACE(testing::Message() << "wall frame, " << place.name << ", case " << n);
            const WallFrame frame = MakeWallFrame(rng);
            // The members united one by one, each step against the reference's union.
            std::vector<Geometry::Polygon2DData> framing;
            GEOSGeometry* refFraming = nullptr;
            double perimeter = 0;
            for (const Contour& member : frame.members) {
                const Geometry::Polygon2DData m = MakeRecord(Placed({member}, place));
                ASSERT_EQ(Geometry::CheckPolygon2DData(m), NoError);
                UniteInto(framing, m);
                GEOSGeometry* gm = geos.Polygon(m);
                double l = 0;
                GEOSLength_r(geos.h(), gm, &l);
                perimeter += l;
                GEOSGeometry* next = refFraming ? GEOSUnion_r(geos.h(), refFraming, gm) : GEOSGeom_clone_r(geos.h(), gm);
                if (refFraming) GEOSGeom_destroy_r(geos.h(), refFraming);
                GEOSGeom_destroy_r(geos.h(), gm);
                refFraming = next;
                Compare(geos, AsArray(framing), refFraming, perimeter * 2e-8, true, unions);
            }
            // Then cut from the wall one by one; the wall less all of them against the reference.
            const Geometry::Polygon2DData wall = MakeRecord(Placed(frame.wall, place));
            ASSERT_EQ(Geometry::CheckPolygon2DData(wall), NoError);
            GEOSGeometry* gw = geos.Polygon(wall);
            double lw = 0;
            GEOSLength_r(geos.h(), gw, &lw);
            std::vector<Geometry::Polygon2DData> left{wall};
            for (const Geometry::Polygon2DData& piece : framing) CutFrom(left, piece);
            GEOSGeometry* refLeft = GEOSDifference_r(geos.h(), gw, refFraming);
            ASSERT_NE(refLeft, nullptr);
            Compare(geos, AsArray(left), refLeft, (perimeter + lw) * 2e-8, true, cuts);
            // And each framing piece from the whole wall at once, the pieces that answer united.
            for (const Geometry::Polygon2DData& piece : framing) {
                GS::VAArray<Geometry::Polygon2DData> out(50);
                ASSERT_EQ(Geometry::SubstractPolygon2DData(wall, piece, &out), NoError);
                GEOSGeometry* gp = geos.Polygon(piece);
                GEOSGeometry* ref = GEOSDifference_r(geos.h(), gw, gp);
                double lp = 0;
                GEOSLength_r(geos.h(), gp, &lp);
                Compare(geos, out, ref, (lp + lw) * 2e-8, true, cuts);
                GEOSGeom_destroy_r(geos.h(), ref);
                GEOSGeom_destroy_r(geos.h(), gp);
            }
            GEOSGeom_destroy_r(geos.h(), refLeft);
            GEOSGeom_destroy_r(geos.h(), gw);
            GEOSGeom_destroy_r(geos.h(), refFraming);
        }
        std::printf("[ differential ] wall frames %s:\n", place.name);
        Print("united", unions);
        Print("cut", cuts);
        EXPECT_EQ(unions.disagreements, 0) << place.name;
        EXPECT_EQ(cuts.disagreements, 0) << place.name;
    }
}

}  // namespace
