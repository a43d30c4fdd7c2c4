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

struct Family {
    const char* name;
    std::pair<Shape, Shape> (*make)(Rng&);
};
const Family families[] = {{"members", Members}, {"simple", Simple}, {"holes", Holed}, {"slivers", Slivers}, {"arcs", Arcs}};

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

TEST(PolygonDifferential, BooleansAgreeWithAnIndependentEngine) {
    const Geos geos;
    const int cases = CasesPerPlacement();
    for (const Family& fam : families) {
        int compared = 0, cutDifferently = 0, disagreements = 0;
        Rng rng(20261226);
        for (const Placement& place : placements)
            for (int n = 0; n < cases; ++n) {
                const auto [sa, sb] = fam.make(rng);
                const Geometry::Polygon2DData ra = MakeRecord(Placed(sa, place)), rb = MakeRecord(Placed(sb, place));
                ASSERT_EQ(Geometry::CheckPolygon2DData(ra), NoError) << fam.name;
                ASSERT_EQ(Geometry::CheckPolygon2DData(rb), NoError) << fam.name;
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
                    SCOPED_TRACE(testing::Message() << fam.name << ", " << place.name << ", case " << n << ", "
                                                    << op_names[static_cast<int>(op)]);
                    GS::VAArray<Geometry::Polygon2DData> out(50);
                    ASSERT_EQ(RunOp(op, ra, rb, &out), NoError);
                    // Every result is a well-formed record with a true box.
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
                    GEOSGeometry* ref = Reference(geos, op, ga, gb);
                    ASSERT_NE(ref, nullptr);
                    // As a whole the pieces form a valid multipolygon: no piece overlaps another,
                    // no hole lies outside its outline.
                    if (fam.make != Arcs) {
                        EXPECT_EQ(GEOSisValid_r(geos.h(), ours), 1);
                    }
                    const Summary a = Summarise(geos.h(), ours, areaTol), b = Summarise(geos.h(), ref, areaTol);
                    ++compared;
                    const bool sameArea = std::fabs(a.area - b.area) <= areaTol;
                    if (!sameArea) {
                        ++disagreements;
                        ADD_FAILURE() << "area " << a.area << " against " << b.area;
                    } else if (a.pieces != b.pieces || a.holes != b.holes) {
                        // The same point set, cut differently: only where pieces or holes touch.
                        GEOSGeometry* diff = GEOSSymDifference_r(geos.h(), ours, ref);
                        double left = 0;
                        if (diff) GEOSArea_r(geos.h(), diff, &left);
                        if (diff) GEOSGeom_destroy_r(geos.h(), diff);
                        if (left <= areaTol) {
                            ++cutDifferently;
                        } else {
                            ++disagreements;
                            ADD_FAILURE() << "pieces " << a.pieces << " holes " << a.holes << " against " << b.pieces
                                          << " " << b.holes;
                        }
                    }
                    GEOSGeom_destroy_r(geos.h(), ours);
                    GEOSGeom_destroy_r(geos.h(), ref);
                }
                GEOSGeom_destroy_r(geos.h(), ga);
                GEOSGeom_destroy_r(geos.h(), gb);
            }
        std::printf("[ differential ] %-8s %5d compared, %4d cut differently, %d disagreeing\n", fam.name, compared,
                    cutDifferently, disagreements);
        EXPECT_EQ(disagreements, 0) << fam.name;
    }
}

}  // namespace
