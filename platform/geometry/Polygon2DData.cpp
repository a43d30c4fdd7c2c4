// The polygon library: records in host handles on the outside; inside, arcs flattened to
// chords, the booleans computed by Clipper in exact integer arithmetic on a 10 nm grid about a
// local origin, contours resized by Boost.Geometry's buffer, and arcs restored on the way back
// where they survive.
#include "platform/geometry/Polygon2DData.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Boost.Geometry's overlay otherwise snaps the points it computes to a rescaled integer grid,
// which moves resized contours by up to about 1e-7: more than the kernel's 6-decimal
// comparisons can absorb. The buffer is the only Boost operation left; booleans run on Clipper.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#define BOOST_ALLOW_DEPRECATED_HEADERS  // Boost.Math pulls in one of its own deprecated headers
// This file is compiled with hidden visibility (see platform/CMakeLists.txt), which keeps
// Boost's instantiations out of the library's exports; the library's own calls are exported
// by name.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop
// Clipper is a shared library of its own: its classes keep their default visibility.
#pragma GCC visibility push(default)
#include <polyclipping/clipper.hpp>
#pragma GCC visibility pop

#include "platform/geometry/PolygonGrid.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace Geometry {

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;  // counter-clockwise outline, closed rings
using BRing = BPolygon::ring_type;
using BMulti = bg::model::multi_polygon<BPolygon>;

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;
// Sweeps smaller than this are straight edges.
constexpr double MinSweep = 1e-12;

// One contour without its closing repeat; sweeps[i] belongs to the edge from pts[i] to pts[i + 1]
// (the last to pts[0]).
struct Contour {
    std::vector<Coord2D> pts;
    std::vector<double> sweeps;
};

// ---------------------------------------------------------------------------------------------
// Arc geometry

struct ArcGeom {
    double cx, cy, r;
};

// Centre and radius of the arc from a to b with the sweep s (counter-clockwise when positive).
ArcGeom ArcOf(const Coord2D& a, const Coord2D& b, double s) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    double half = std::fabs(s) / 2.0;
    double r = len / (2.0 * std::sin(half));
    // The centre lies on the chord's perpendicular bisector, to the left for a positive sweep
    // below a half turn.
    double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
    // (A half turn has its centre on the chord; tan would leave it 1e-16 off.)
    double h = std::fabs(std::fabs(s) - Pi) < 1e-12 ? 0.0 : (len / 2.0) / std::tan(s / 2.0);
    double ux = dx / len, uy = dy / len;
    return {mx - uy * h, my + ux * h, r};
}

bool IsArc(double s, const Coord2D& a, const Coord2D& b) {
    return std::fabs(s) > MinSweep && (a.x != b.x || a.y != b.y);
}

// Area between an arc of sweep s and radius r and its chord.
double SegmentArea(double r, double s) {
    double t = std::fabs(s);
    return r * r / 2.0 * (t - std::sin(t));
}

double SignedArea(const Contour& c) {
    std::size_t m = c.pts.size();
    double twice = 0.0;  // about the first vertex, so that far from the origin nothing cancels
    const double ox = m ? c.pts[0].x : 0.0, oy = m ? c.pts[0].y : 0.0;
    for (std::size_t i = 1; i + 1 < m; ++i)
        twice += (c.pts[i].x - ox) * (c.pts[i + 1].y - oy) - (c.pts[i + 1].x - ox) * (c.pts[i].y - oy);
    double area = twice / 2.0;
    for (std::size_t i = 0; i < m; ++i) {
        const Coord2D& p = c.pts[i];
        const Coord2D& q = c.pts[(i + 1) % m];
        if (!IsArc(c.sweeps[i], p, q)) continue;
        ArcGeom g = ArcOf(p, q, c.sweeps[i]);
        // A counter-clockwise arc bulges to the right of its chord, which adds area on a
        // counter-clockwise contour.
        area += (c.sweeps[i] > 0 ? 1.0 : -1.0) * SegmentArea(g.r, c.sweeps[i]);
    }
    return area;
}

inline void Include(Box2DData& box, bool& first, double x, double y) {
    if (first) {
        box = {x, y, x, y};
        first = false;
        return;
    }
    box.xMin = std::min(box.xMin, x);
    box.yMin = std::min(box.yMin, y);
    box.xMax = std::max(box.xMax, x);
    box.yMax = std::max(box.yMax, y);
}

// Is the direction of angle phi passed by the arc that starts at angle a0 and sweeps s?
bool WithinSweep(double a0, double s, double phi) {
    double t = s > 0 ? phi - a0 : a0 - phi;
    t = std::fmod(t, TwoPi);
    if (t < 0) t += TwoPi;
    return t <= std::fabs(s);
}

Box2DData BoxOf(const std::vector<Contour>& contours) {
    Box2DData box;
    bool first = true;
    for (const Contour& c : contours) {
        std::size_t m = c.pts.size();
        for (std::size_t i = 0; i < m; ++i) {
            const Coord2D& p = c.pts[i];
            Include(box, first, p.x, p.y);
            const Coord2D& q = c.pts[(i + 1) % m];
            if (!IsArc(c.sweeps[i], p, q)) continue;
            ArcGeom g = ArcOf(p, q, c.sweeps[i]);
            double a0 = std::atan2(p.y - g.cy, p.x - g.cx);
            const double axes[4][3] = {{0.0, 1.0, 0.0}, {Pi / 2, 0.0, 1.0}, {Pi, -1.0, 0.0}, {3 * Pi / 2, 0.0, -1.0}};
            for (const auto& ax : axes)
                if (WithinSweep(a0, c.sweeps[i], ax[0])) Include(box, first, g.cx + ax[1] * g.r, g.cy + ax[2] * g.r);
        }
    }
    return box;
}

// ---------------------------------------------------------------------------------------------
// Records

GSHandle NewHandle(std::size_t bytes) { return BMAllocateHandle(static_cast<Int64>(bytes), ALLOCATE_CLEAR, 0); }

bool HandleHolds(GSConstHandle h, std::size_t bytes) {
    return h != nullptr && BMGetHandleSize(h) >= static_cast<Int64>(bytes);
}

// The sweep of the edge starting at each vertex (indexed like the coordinates), or an
// empty table when the record has no arcs.
std::vector<double> SweepTable(const Polygon2DData& rec) {
    std::vector<double> sweepAt;
    if (rec.nArcs > 0) {
        sweepAt.assign(static_cast<std::size_t>(rec.nVertices) + 1, 0.0);
        const PolyArc* arcs = Arcs(rec);
        for (Int32 a = 1; a <= rec.nArcs; ++a) sweepAt[static_cast<std::size_t>(arcs[a].begIndex)] = arcs[a].arcAngle;
    }
    return sweepAt;
}

// Reads a record that has passed CheckPolygon2DData.
std::vector<Contour> ReadContours(const Polygon2DData& poly) {
    std::vector<Contour> out;
    if (poly.nContours <= 0) return out;
    const Coord2D* coords = Coords(poly);
    const UInt32* ends = ContourEnds(poly);
    const std::vector<double> sweepAt = SweepTable(poly);
    out.resize(static_cast<std::size_t>(poly.nContours));
    for (Int32 k = 1; k <= poly.nContours; ++k) {
        Contour& c = out[static_cast<std::size_t>(k - 1)];
        UInt32 first = ends[k - 1] + 1, last = ends[k];  // last is the closing repeat
        c.pts.assign(coords + first, coords + last);
        if (sweepAt.empty())
            c.sweeps.assign(c.pts.size(), 0.0);
        else
            c.sweeps.assign(sweepAt.begin() + first, sweepAt.begin() + last);
    }
    return out;
}

// Writes contours into the record's arrays, which must have the right sizes already.
void WriteArrays(const std::vector<Contour>& contours, Polygon2DData* poly) {
    Coord2D* coords = Coords(*poly);
    PolyArc* arcs = Arcs(*poly);
    UInt32* ends = ContourEnds(*poly);
    Int32 c = 0, a = 0, k = 0;
    coords[0] = {0.0, 0.0};
    ends[0] = 0;
    if (arcs) arcs[0] = {0, 0, 0.0};
    for (const Contour& ct : contours) {
        std::size_t m = ct.pts.size();
        for (std::size_t v = 0; v <= m; ++v) {
            coords[++c] = ct.pts[v % m];
            if (v < m && IsArc(ct.sweeps[v], ct.pts[v], ct.pts[(v + 1) % m])) arcs[++a] = {c, c + 1, ct.sweeps[v]};
        }
        ends[++k] = static_cast<UInt32>(c);
    }
}

Int32 CountArcs(const std::vector<Contour>& contours) {
    Int32 n = 0;
    for (const Contour& ct : contours)
        for (std::size_t v = 0; v < ct.pts.size(); ++v)
            if (IsArc(ct.sweeps[v], ct.pts[v], ct.pts[(v + 1) % ct.pts.size()])) ++n;
    return n;
}

// A new oriented record of the contours (outline first).
GSErrCode BuildRecord(const std::vector<Contour>& contours, Polygon2DData* poly) {
    Int32 nv = 0;
    for (const Contour& ct : contours) nv += static_cast<Int32>(ct.pts.size()) + 1;
    Int32 na = CountArcs(contours);
    Int32 nc = static_cast<Int32>(contours.size());
    GSHandle v = NewHandle((static_cast<std::size_t>(nv) + 1) * sizeof(Coord2D));
    GSHandle a = NewHandle((static_cast<std::size_t>(na) + 1) * sizeof(PolyArc));
    GSHandle e = NewHandle((static_cast<std::size_t>(nc) + 1) * sizeof(UInt32));
    if (!v || !a || !e) {
        BMKillHandle(&v);
        BMKillHandle(&a);
        BMKillHandle(&e);
        return ErrMemoryFull;
    }
    InitPolygon2DData(poly, nv, v, na, a, nc, e);
    WriteArrays(contours, poly);
    poly->boundBox = BoxOf(contours);
    poly->status = Polygon2DStatus_BoxValid;
    return NoError;
}

// ---------------------------------------------------------------------------------------------
// Flattening and restoring arcs

struct PointKey {
    double x, y;
    bool operator==(const PointKey& o) const { return x == o.x && y == o.y; }
};
struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const {
        std::uint64_t a, b;
        std::memcpy(&a, &k.x, 8);
        std::memcpy(&b, &k.y, 8);
        a ^= b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2);
        return static_cast<std::size_t>(a * 0xff51afd7ed558ccdull);
    }
};

// The flattening points of every input arc, so that output edges can be recognised as
// stretches of them. A flattening point k of an arc with n chords lies at k/n of its sweep.
class ArcIndex {
public:
    bool Empty() const { return arcs_.empty(); }

    Int32 Add(double sweep, Int32 chords) {
        arcs_.push_back({sweep, chords});
        return static_cast<Int32>(arcs_.size()) - 1;
    }

    void Tag(double x, double y, Int32 arc, Int32 k) {
        PointKey key{x + 0.0, y + 0.0};  // +0.0 folds -0.0 into 0.0
        auto [it, fresh] = head_.try_emplace(key, -1);
        tags_.push_back({arc, k, it->second});
        it->second = static_cast<Int32>(tags_.size()) - 1;
        (void)fresh;
    }

    // The arc that the edge p→q runs along between two neighbouring flattening points:
    // the arc and the step (+1 or −1) in its k.
    bool Edge(const BPoint& p, const BPoint& q, Int32* arc, Int32* step) const {
        auto ip = head_.find({p.x() + 0.0, p.y() + 0.0});
        if (ip == head_.end()) return false;
        auto iq = head_.find({q.x() + 0.0, q.y() + 0.0});
        if (iq == head_.end()) return false;
        for (Int32 a = ip->second; a >= 0; a = tags_[a].next)
            for (Int32 b = iq->second; b >= 0; b = tags_[b].next)
                if (tags_[a].arc == tags_[b].arc && std::abs(tags_[a].k - tags_[b].k) == 1) {
                    *arc = tags_[a].arc;
                    *step = tags_[b].k - tags_[a].k;
                    return true;
                }
        return false;
    }

    double SweepPerChord(Int32 arc) const { return arcs_[arc].sweep / arcs_[arc].chords; }

    void Clear() {
        arcs_.clear();
        tags_.clear();
        head_.clear();
    }

private:
    struct Info {
        double sweep;
        Int32 chords;
    };
    struct TagRec {
        Int32 arc, k, next;
    };
    std::vector<Info> arcs_;
    std::vector<TagRec> tags_;
    std::unordered_map<PointKey, Int32, PointKeyHash> head_;
};

Int32 ChordsFor(double r, double s) {
    double step = r > ArcSagittaBound ? 2.0 * std::acos(1.0 - ArcSagittaBound / r) : Pi;
    double n = std::ceil(std::fabs(s) / step);
    if (!(n >= 1.0)) n = 1.0;
    return static_cast<Int32>(std::min<double>(n, MaxArcChords));
}

// The flattening points strictly inside the arc from p to q of sweep s, in order: at(k, x, y)
// for k = 1 .. n - 1. Answers n, the arc's chord count.
template <typename At>
Int32 FlattenArc(const Coord2D& p, const Coord2D& q, double s, At at) {
    const ArcGeom g = ArcOf(p, q, s);
    const Int32 n = ChordsFor(g.r, s);
    const double a0 = std::atan2(p.y - g.cy, p.x - g.cx);
    for (Int32 k = 1; k < n; ++k) {
        const double a = a0 + s * k / n;
        at(k, g.cx + g.r * std::cos(a), g.cy + g.r * std::sin(a));
    }
    return n;
}

// Flattens a contour of m vertices (point(i), sweep(i) of the edge from i) into a closed
// ring turning the wanted way, registering its arcs in the index.
template <typename Point, typename Sweep>
void FlattenRing(std::size_t m, Point point, Sweep sweep, bool counterClockwise, BRing& ring, ArcIndex& index,
                 bool orient = true) {
    ring.clear();
    ring.reserve(m + 1);
    double twice = 0.0;  // twice the signed area of the flattened ring, about its first point
    double lastX = 0.0, lastY = 0.0, ox = 0.0, oy = 0.0;
    auto push = [&](double x, double y) {
        if (ring.empty()) {
            ox = x;
            oy = y;
        }
        twice += lastX * (y - oy) - (x - ox) * lastY;
        ring.emplace_back(x, y);
        lastX = x - ox;
        lastY = y - oy;
    };
    for (std::size_t i = 0; i < m; ++i) {
        const Coord2D& p = point(i);
        push(p.x, p.y);
        double s = sweep(i);
        if (std::fabs(s) <= MinSweep) continue;  // straight: no need of the edge's end
        const Coord2D& q = point(i + 1 < m ? i + 1 : 0);
        if (!IsArc(s, p, q)) continue;
        const Int32 arc = index.Add(s, ChordsFor(ArcOf(p, q, s).r, s));
        index.Tag(p.x, p.y, arc, 0);
        const Int32 n = FlattenArc(p, q, s, [&](Int32 k, double x, double y) {
            push(x, y);
            index.Tag(x, y, arc, k);
        });
        index.Tag(q.x, q.y, arc, n);
    }
    if (ring.empty()) return;
    push(ring.front().x(), ring.front().y());
    if (orient && (twice > 0) != counterClockwise && twice != 0) std::reverse(ring.begin(), ring.end());
}

// FlattenRing for a contour of m >= 1 straight edges: the same ring, written in place.
template <typename Point>
void FlattenStraightRing(std::size_t m, Point point, bool counterClockwise, BRing& ring) {
    ring.resize(m + 1);
    double twice = 0.0;  // twice the signed area of the ring, about its first point
    const double x0 = point(0).x, y0 = point(0).y;
    double lastX = 0.0, lastY = 0.0;
    ring[0] = BPoint(x0, y0);
    for (std::size_t i = 1; i < m; ++i) {
        const double x = point(i).x, y = point(i).y;
        twice += lastX * (y - y0) - (x - x0) * lastY;
        ring[i] = BPoint(x, y);
        lastX = x - x0;
        lastY = y - y0;
    }
    ring[m] = BPoint(x0, y0);
    if ((twice > 0) != counterClockwise && twice != 0) std::reverse(ring.begin(), ring.end());
}

// orient false keeps the contour's own order.
void FlattenInto(const Contour& c, BRing& ring, ArcIndex& index, bool counterClockwise = true, bool orient = true) {
    FlattenRing(
        c.pts.size(), [&c](std::size_t i) -> const Coord2D& { return c.pts[i]; },
        [&c](std::size_t i) { return c.sweeps[i]; }, counterClockwise, ring, index, orient);
}

// A contour encloses something when it has three vertices, or two joined by an arc.
bool Encloses(const Contour& c) {
    if (c.pts.size() >= 3) return true;
    return c.pts.size() == 2 && (IsArc(c.sweeps[0], c.pts[0], c.pts[1]) || IsArc(c.sweeps[1], c.pts[1], c.pts[0]));
}

// Contours that enclose nothing are left out; the outline turns counter-clockwise, holes
// clockwise.
void ToBoost(const std::vector<Contour>& contours, BPolygon& poly, ArcIndex& index) {
    poly.clear();
    if (contours.empty() || !Encloses(contours[0])) return;
    FlattenInto(contours[0], poly.outer(), index, true);
    for (std::size_t k = 1; k < contours.size(); ++k) {
        if (!Encloses(contours[k])) continue;
        poly.inners().emplace_back();
        FlattenInto(contours[k], poly.inners().back(), index, false);
    }
}

// The same straight from a checked record, without copying its contours first.
void ToBoost(const Polygon2DData& rec, BPolygon& poly, ArcIndex& index) {
    poly.clear();
    if (rec.nContours <= 0) return;
    const Coord2D* coords = Coords(rec);
    const UInt32* ends = ContourEnds(rec);
    const std::vector<double> sweepAt = SweepTable(rec);
    for (Int32 k = 1; k <= rec.nContours; ++k) {
        const std::size_t first = ends[k - 1] + 1, m = ends[k] - first;
        auto point = [&](std::size_t i) -> const Coord2D& { return coords[first + i]; };
        auto sweep = [&](std::size_t i) { return sweepAt.empty() ? 0.0 : sweepAt[first + i]; };
        const bool encloses =
            m >= 3 || (m == 2 && (IsArc(sweep(0), point(0), point(1)) || IsArc(sweep(1), point(1), point(0))));
        if (!encloses) {
            if (k == 1) return;
            continue;
        }
        BRing* ring = &poly.outer();
        if (k > 1) {
            poly.inners().emplace_back();
            ring = &poly.inners().back();
        }
        if (sweepAt.empty())
            FlattenStraightRing(m, point, k == 1, *ring);
        else
            FlattenRing(m, point, sweep, k == 1, *ring, index);
    }
}

// A ring read back into a contour, with the stretches along input arcs made arcs again.
bool FromRing(const BRing& ring, const ArcIndex& index, Contour& out) {
    std::vector<BPoint> pts;
    pts.reserve(ring.size());
    for (const BPoint& p : ring)
        if (pts.empty() || p.x() != pts.back().x() || p.y() != pts.back().y()) pts.push_back(p);
    while (pts.size() > 1 && pts.back().x() == pts.front().x() && pts.back().y() == pts.front().y()) pts.pop_back();
    std::size_t m = pts.size();
    if (m < 3) return false;
    out.pts.clear();
    out.sweeps.clear();
    if (index.Empty()) {
        out.pts.reserve(m);
        for (const BPoint& p : pts) out.pts.push_back({p.x(), p.y()});
        out.sweeps.assign(m, 0.0);
        return true;
    }
    // Label every edge with its arc and step, or −1.
    std::vector<Int32> arc(m, -1), step(m, 0);
    for (std::size_t i = 0; i < m; ++i) index.Edge(pts[i], pts[(i + 1) % m], &arc[i], &step[i]);
    auto continues = [&](std::size_t prev, std::size_t cur) {
        return arc[cur] >= 0 && arc[prev] == arc[cur] && step[prev] == step[cur];
    };
    // Start where no arc stretch runs through the vertex.
    std::size_t start = 0;
    for (std::size_t i = 0; i < m; ++i)
        if (!continues((i + m - 1) % m, i)) {
            start = i;
            break;
        }
    for (std::size_t n = 0; n < m;) {
        std::size_t i = (start + n) % m;
        out.pts.push_back({pts[i].x(), pts[i].y()});
        if (arc[i] < 0) {
            out.sweeps.push_back(0.0);
            ++n;
            continue;
        }
        std::size_t run = 1;
        while (n + run < m && continues((i + run - 1) % m, (i + run) % m)) ++run;
        out.sweeps.push_back(index.SweepPerChord(arc[i]) * step[i] * static_cast<double>(run));
        n += run;
    }
    return out.pts.size() >= 2;
}

// The signed area of a closed ring of `size` points at(0) .. at(size - 1), taken about its first
// point.
template <typename At>
double RingAreaOf(std::size_t size, At at) {
    if (size < 3) return 0.0;
    const double ox = at(0).x, oy = at(0).y;
    double twice = 0.0;
    for (std::size_t i = 1; i + 1 < size; ++i)
        twice += (at(i).x - ox) * (at(i + 1).y - oy) - (at(i + 1).x - ox) * (at(i).y - oy);
    return twice / 2.0;
}

// Is the closed ring of `size` points at(0) .. at(size - 1) at least as wide as the tolerance
// (twice its area over its perimeter)? perimeter() is asked only where the bound does not tell.
template <typename At, typename Perimeter>
bool WideEnoughAt(std::size_t size, At at, double tolerance, Perimeter perimeter) {
    if (tolerance <= 0) return true;
    const double area = std::fabs(RingAreaOf(size, at));
    double bound = 0.0;  // the perimeter measured along the axes, which is never shorter
    for (std::size_t i = 1; i < size; ++i) bound += std::fabs(at(i).x - at(i - 1).x) + std::fabs(at(i).y - at(i - 1).y);
    if (bound > 0 && 2.0 * area / bound >= tolerance) return true;
    const double length = perimeter();
    return length > 0 && 2.0 * area / length >= tolerance;
}

bool WideEnough(const BRing& ring, double tolerance) {
    return WideEnoughAt(
        ring.size(), [&ring](std::size_t i) { return Coord2D{ring[i].x(), ring[i].y()}; }, tolerance,
        [&ring] { return bg::perimeter(ring); });
}

// The distinct points of a closed ring: consecutive repeats and the closing repeat dropped.
std::size_t DistinctPoints(const BRing& ring, std::size_t* begin) {
    std::size_t n = ring.size();
    while (n > 1 && ring[n - 1].x() == ring[0].x() && ring[n - 1].y() == ring[0].y()) --n;
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || ring[i].x() != ring[i - 1].x() || ring[i].y() != ring[i - 1].y()) ++count;
    *begin = n;
    return count;
}

// A record of a polygon without arcs, written straight from its rings.
// A ring taken into a record: its distinct points, and how many of its points precede the
// closing repeats.
struct TakenRing {
    const BRing* ring;
    std::size_t count, length;
};

// The rings taken into the record being written, kept with their storage on the thread.
[[gnu::noinline]] std::vector<TakenRing>& TakenRings() {
    thread_local std::vector<TakenRing> rings;
    return rings;
}

GSErrCode RecordOfStraightPolygon(const BPolygon& p, double tolerance, GS::VAArray<Polygon2DData>* result) {
    std::vector<TakenRing>& rings = TakenRings();
    rings.clear();
    auto take = [&](const BRing& r) {
        if (!WideEnough(r, tolerance)) return false;
        std::size_t n = 0;
        const std::size_t count = DistinctPoints(r, &n);
        if (count < 3) return false;
        rings.push_back({&r, count, n});
        return true;
    };
    if (!take(p.outer())) return NoError;
    for (const BRing& inner : p.inners()) take(inner);
    std::size_t nv = 0;
    for (const TakenRing& t : rings) nv += t.count + 1;
    // Every entry is written below (entry 0 zeroed here), so the vertex and contour arrays
    // are not zero-filled first.
    GSHandle v = BMAllocateHandle(static_cast<Int64>((nv + 1) * sizeof(Coord2D)), 0, 0);
    GSHandle a = NewHandle(sizeof(PolyArc));
    GSHandle e = BMAllocateHandle(static_cast<Int64>((rings.size() + 1) * sizeof(UInt32)), 0, 0);
    if (!v || !a || !e) {
        BMKillHandle(&v);
        BMKillHandle(&a);
        BMKillHandle(&e);
        return ErrMemoryFull;
    }
    Polygon2DData rec;
    InitPolygon2DData(&rec, static_cast<Int32>(nv), v, 0, a, static_cast<Int32>(rings.size()), e);
    Coord2D* coords = Coords(rec);
    UInt32* ends = ContourEnds(rec);
    coords[0] = {0.0, 0.0};
    ends[0] = 0;
    Box2DData box;
    bool firstPoint = true;
    std::size_t c = 0;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const BRing& r = *rings[k].ring;
        const std::size_t start = c + 1;
        for (std::size_t i = 0; i < rings[k].length; ++i) {
            if (i > 0 && r[i].x() == r[i - 1].x() && r[i].y() == r[i - 1].y()) continue;
            coords[++c] = {r[i].x(), r[i].y()};
            if (k == 0) Include(box, firstPoint, r[i].x(), r[i].y());
        }
        coords[c + 1] = coords[start];
        ++c;
        ends[k + 1] = static_cast<UInt32>(c);
    }
    rec.boundBox = box;
    rec.status = Polygon2DStatus_BoxValid;
    result->Push(std::move(rec));
    return NoError;
}

GSErrCode AppendResults(const BMulti& multi, const ArcIndex& index, GS::VAArray<Polygon2DData>* result,
                        double tolerance) {
    std::vector<Contour> contours;
    for (const BPolygon& p : multi) {
        if (index.Empty()) {
            if (GSErrCode err = RecordOfStraightPolygon(p, tolerance, result); err != NoError) return err;
            continue;
        }
        if (!WideEnough(p.outer(), tolerance)) continue;
        contours.clear();
        contours.emplace_back();
        if (!FromRing(p.outer(), index, contours.back())) continue;
        for (const BRing& inner : p.inners()) {
            if (!WideEnough(inner, tolerance)) continue;
            Contour hole;
            if (FromRing(inner, index, hole)) contours.push_back(std::move(hole));
        }
        Polygon2DData rec;
        if (GSErrCode err = BuildRecord(contours, &rec); err != NoError) return err;
        result->Push(std::move(rec));
    }
    return NoError;
}

enum class Op { Union, Intersection, Difference };

// A checked record without arcs, handed to the overlay as it stands.
struct StraightRecord {
    const Polygon2DData& rec;
    // Which contours turn the wrong way, one flag each, when known already (else empty).
    const std::vector<unsigned char>& reversed;
};

// The boxes of a plain operand that the check's pass over its coordinates takes on the way:
// that of its outline's coordinates and, for a small operand, that of its grid points. The
// outline's box holds the holes of an operand that passes, on the grid as well.
struct PlainBoxes {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool gridKnown = false;
    std::int64_t gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
};

// Checked plain arrays, handed to the overlay as they stand.
struct PlainOperand {
    const PlainPolygon2D& poly;
    const std::vector<unsigned char>& reversed;
    // Every vertex on the grid, in the order of the coordinates, when the check snapped them
    // (else empty).
    const std::vector<Grid::GPoint>& grid;
    // Taken with the grid points (and known only with them).
    const PlainBoxes& boxes;
};

// The sum, about a contour's first vertex, that flattening a ring takes (twice its area), over
// the vertices added in turn after the first.
struct TurnSum {
    double x0, y0, twice = 0.0, lastX = 0.0, lastY = 0.0;
    explicit TurnSum(const Coord2D& first) : x0(first.x), y0(first.y) {}
    void Add(double x, double y) {
        twice += lastX * (y - y0) - (x - x0) * lastY;
        lastX = x - x0;
        lastY = y - y0;
    }
    // A contour of m vertices so summed turns against the wanted sense.
    bool Reversed(std::size_t m, bool counterClockwise) const { return Reversed(twice, m, counterClockwise); }
    // The same for a sum taken in these steps elsewhere.
    static bool Reversed(double twice, std::size_t m, bool counterClockwise) {
        return m >= 3 && (twice > 0) != counterClockwise && twice != 0;
    }
};

// A straight contour of m vertices turns against the wanted sense.
bool StraightContourReversed(const Coord2D* c, std::size_t m, bool counterClockwise) {
    TurnSum sum(c[0]);
    for (std::size_t i = 1; i < m; ++i) sum.Add(c[i].x, c[i].y);
    return sum.Reversed(m, counterClockwise);
}

// Plain results being written, and the tolerance of the intersection that writes them.
struct PlainSink {
    PlainPolygon2DResults* result;
    double tolerance;
};

// CheckPolygon2DData; for a record without arcs that passes, `reversed` also receives which
// of its contours turn the wrong way (or is emptied when that is not known).
GSErrCode CheckRecord(const Polygon2DData& poly, std::vector<unsigned char>* reversed);

// The booleans on Clipper. Every point is snapped to the library's grid and taken about a
// local origin (the grid point nearest the centre of both operands' box), so that far from
// the origin the integers stay small and Clipper's fast arithmetic applies. Result points that
// are input points on the grid get the input's exact coordinates back (which also lets the
// arc index recognise flattening points); the others are the grid point itself.
class Overlay {
public:
    // a op b into out (outlines counter-clockwise, holes clockwise, closed); false when Clipper
    // refuses the coordinates. Areas, when asked for, receive the grid areas of both operands
    // and of the result, in square units. Holes lie inside their outlines and apart (the
    // record check), so even-odd filling needs no orientation of the rings; rings that may
    // overlap (the buffer's) are filled by their winding instead.
    template <typename A, typename B, typename Out = BMulti>
    bool Run(Op op, const A& a, const B& b, Out& out, double* areas,
             ClipperLib::PolyFillType fill = ClipperLib::pftEvenOdd) {
        Extent extent;
        Measure(a, extent);
        Measure(b, extent);
        snaps_.Start(extent.points);
        origin_ = Grid::Snap(extent.x0 / 2 + extent.x1 / 2, extent.y0 / 2 + extent.y1 / 2);
        results_ = nullptr;
        if constexpr (std::is_same_v<Out, PlainSink>) results_ = &out.result->coords;
        std::size_t used = 0;
        LoadAll(a, pa_, used, 0);
        if (pa_.size() != used) pa_.resize(used);
        used = 0;
        LoadAll(b, pb_, used, 1);
        if (pb_.size() != used) pb_.resize(used);
        if (areas) areas[0] = areas[1] = areas[2] = 0.0;
        if (pa_.empty() && pb_.empty()) return true;  // Clipper calls no operands a failure
        // Operands whose boxes, grown by the reach of noding, do not meet leave each other as
        // they are. (Noding b leaves a as it was, so a's box holds for the second pass.)
        const PathBox boxA = LoadedBox(a, pa_), boxB = LoadedBox(b, pb_);
        if (boxA.Meets(boxB, static_cast<ClipperLib::cInt>(NodeSteps))) {
            Node(pb_, boxB, pa_);
            Node(pa_, boxA, pb_);
        }
        clipper_.Clear();
        clipper_.PreserveCollinear(true);  // input vertices (and arc flattening points) stay
        try {
            if (!pa_.empty()) clipper_.AddPaths(pa_, ClipperLib::ptSubject, true);
            if (!pb_.empty()) clipper_.AddPaths(pb_, ClipperLib::ptClip, true);
            const ClipperLib::ClipType type = op == Op::Union          ? ClipperLib::ctUnion
                                              : op == Op::Intersection ? ClipperLib::ctIntersection
                                                                       : ClipperLib::ctDifference;
            if (!clipper_.Execute(type, tree_, fill, fill)) return false;
        } catch (const ClipperLib::clipperException&) {
            return false;
        }
        double outArea = 0.0;
        if (!EmitTree(out, areas ? &outArea : nullptr)) return false;
        if (areas) {
            areas[0] = AreaOf(pa_);
            areas[1] = AreaOf(pb_);
            areas[2] = outArea;
        }
        return true;
    }

private:
    // Grid points of the inputs and the exact coordinates they came from, both read back from
    // arrays of each operand's points (its own coordinates, and their grid points as the check
    // or the loading snapped them): an open-addressed table of 32-bit references (the operand,
    // and the position in its arrays), cleared for each call. At 4 bytes a slot the table of two
    // 1,000-point operands stays in the first-level cache (32 KB, where slots that held the points
    // themselves took 164 KB), and at four slots a point few probes meet another point: a probe
    // that does reads that point's grid point and is a branch mispredicted more often than not.
    class SnapTable {
    public:
        // A call of at most `expected` points (and at most a quarter of the slots filled).
        [[gnu::always_inline]] void Start(std::size_t expected) {
            const std::size_t cap = std::max<std::size_t>(16, std::bit_ceil(expected * 4));
            if (slots_.size() < cap) [[unlikely]]
                slots_.resize(cap);
            std::memset(slots_.data(), 0, cap * sizeof(std::uint32_t));
            mask_ = cap - 1;
            limit_ = expected;
            used_ = 0;
        }
        // The points of operand k (0 or 1) are read from `exact` and `grid`, which stay in place
        // for the call (grid points are written before they are put).
        void Source(unsigned k, const Coord2D* exact, const Grid::GPoint* grid) {
            exact_[k] = exact;
            grid_[k] = grid;
        }
        // Point i of operand k lies on g; the first input point on a grid point answers for it.
        [[gnu::always_inline]] void Put(Grid::GPoint g, unsigned k, std::size_t i) {
            for (std::size_t s = Hash(g) & mask_;; s = (s + 1) & mask_) {
                std::uint32_t& ref = slots_[s];
                if (ref == 0) {
                    ref = static_cast<std::uint32_t>((i + 1) * 2 + k);
#ifndef NDEBUG
                    assert(i < limit_ && 4 * (used_ + 1) <= mask_ + 1);
                    ++used_;  // (counted only where it is checked: each count is a store the next one waits on)
#endif
                    return;
                }
                if (GridOf(ref) == g) return;
            }
        }
        // The exact coordinates of the input point on g, or none.
        const Coord2D* Find(Grid::GPoint g) const {
            for (std::size_t s = Hash(g) & mask_;; s = (s + 1) & mask_) {
                const std::uint32_t ref = slots_[s];
                if (ref == 0) return nullptr;
                if (GridOf(ref) == g) return exact_[ref & 1] + ((ref >> 1) - 1);
            }
        }

    private:
        static std::size_t Hash(Grid::GPoint g) {
            const std::uint64_t h = static_cast<std::uint64_t>(g.x) * 0x9E3779B97F4A7C15ull ^
                                    static_cast<std::uint64_t>(g.y) * 0xC2B2AE3D27D4EB4Full;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
        const Grid::GPoint& GridOf(std::uint32_t ref) const { return grid_[ref & 1][(ref >> 1) - 1]; }
        std::vector<std::uint32_t> slots_;
        std::size_t mask_ = 0, used_ = 0, limit_ = 0;
        const Coord2D* exact_[2] = {nullptr, nullptr};
        const Grid::GPoint* grid_[2] = {nullptr, nullptr};
    };

    // How many points the operands have, and the box of their outlines.
    struct Extent {
        std::size_t points = 0;
        bool first = true;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        void Include(double x, double y) {
            if (first) {
                x0 = x1 = x;
                y0 = y1 = y;
                first = false;
            }
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    };
    static std::size_t PointsOf(const BPolygon& p) {
        std::size_t points = p.outer().size();
        for (const BRing& r : p.inners()) points += r.size();
        return points;
    }
    static std::size_t PointsOf(const PlainPolygon2D& p) {
        std::size_t points = 0;
        for (Int32 k = 0; k < p.nContours; ++k) points += p.contourSizes[k];
        return points;
    }
    static void Measure(const BPolygon& p, Extent& e) {
        e.points += PointsOf(p);
        for (const BPoint& q : p.outer()) e.Include(q.x(), q.y());
    }
    static void Measure(const BMulti& m, Extent& e) {
        for (const BPolygon& p : m) Measure(p, e);
    }
    // The rings of a checked record without arcs, as ToBoost would flatten them (closing
    // repeats counted as they would be).
    static void Measure(const StraightRecord& r, Extent& e) {
        if (r.rec.nContours <= 0) return;
        const UInt32* ends = ContourEnds(r.rec);
        e.points += static_cast<std::size_t>(r.rec.nVertices);
        MeasureOutline(Coords(r.rec) + ends[0] + 1, ends[1] - ends[0], e);
    }
    static void Measure(const PlainOperand& r, Extent& e) {
        if (r.poly.nContours <= 0) return;
        for (Int32 k = 0; k < r.poly.nContours; ++k) e.points += r.poly.contourSizes[k] + 1;
        if (r.grid.empty()) {
            MeasureOutline(r.poly.coords, r.poly.contourSizes[0], e);
            return;
        }
        e.Include(r.boxes.x0, r.boxes.y0);
        e.Include(r.boxes.x1, r.boxes.y1);
    }
    static void MeasureOutline(const Coord2D* c, std::size_t n, Extent& e) {
        double x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
        for (std::size_t i = 1; i < n; ++i) {
            x0 = std::min(x0, c[i].x);
            x1 = std::max(x1, c[i].x);
            y0 = std::min(y0, c[i].y);
            y1 = std::max(y1, c[i].y);
        }
        e.Include(x0, y0);
        e.Include(x1, y1);
    }
    // Operand k's paths, and its points into the table. Boost rings' coordinates are copied into
    // arrays of the operand's own, with their grid points, for the table to read back.
    void LoadAll(const BPolygon& p, ClipperLib::Paths& paths, std::size_t& used, unsigned k) {
        StartOwn(k, PointsOf(p));
        Load(p, paths, used, k);
    }
    void LoadAll(const BMulti& m, ClipperLib::Paths& paths, std::size_t& used, unsigned k) {
        std::size_t points = 0;
        for (const BPolygon& p : m) points += PointsOf(p);
        StartOwn(k, points);
        for (const BPolygon& p : m) Load(p, paths, used, k);
    }
    // The copies are not moved while they are filled: their storage holds all the points at once.
    void StartOwn(unsigned k, std::size_t points) {
        own_[k].clear();
        own_[k].reserve(points);
        ownGrid_[k].clear();
        ownGrid_[k].reserve(points);
        snaps_.Source(k, own_[k].data(), ownGrid_[k].data());
    }
    // The next path of the operand, reusing the storage of the one that held that place (and
    // holding its points, to be written over).
    [[gnu::always_inline]] static ClipperLib::Path& NextPath(ClipperLib::Paths& paths, std::size_t& used) {
        if (used == paths.size()) [[unlikely]]
            paths.emplace_back();
        return paths[used++];
    }
    // Each contour straight from the record's coordinates, in the order and turning sense
    // ToBoost gives it: the outline counter-clockwise, holes clockwise (decided by the same
    // sum over the same coordinates), and its points entered in that order.
    void LoadAll(const StraightRecord& r, ClipperLib::Paths& paths, std::size_t& used, unsigned operand) {
        const Coord2D* coords = Coords(r.rec);
        const UInt32* ends = ContourEnds(r.rec);
        if (r.rec.nContours > 0) StartGrid(operand, coords, ends[r.rec.nContours] + 1);
        LoadStraight(
            r.rec.nContours, r.reversed,
            [&](Int32 k) { return StraightContour{ends[k - 1] + 1, ends[k] - ends[k - 1] - 1}; }, paths, used,
            operand, coords, nullptr);
    }
    // Coordinates that lie in the storage of the results written (which may move as they grow)
    // are read back from a copy.
    void LoadAll(const PlainOperand& r, ClipperLib::Paths& paths, std::size_t& used, unsigned operand) {
        std::size_t from = 0;
        const Grid::GPoint* grid = r.grid.empty() ? nullptr : r.grid.data();
        const Coord2D* coords = r.poly.coords;
        if (results_ != nullptr && r.poly.nContours > 0 &&
            std::less_equal<const Coord2D*>()(results_->data(), coords) &&
            std::less<const Coord2D*>()(coords, results_->data() + results_->capacity())) {
            own_[operand].assign(coords, coords + PointsOf(r.poly));
            coords = own_[operand].data();
        }
        if (grid)
            snaps_.Source(operand, coords, grid);
        else if (r.poly.nContours > 0)
            StartGrid(operand, coords, PointsOf(r.poly));
        LoadStraight(
            r.poly.nContours, r.reversed,
            [&](Int32 k) {
                const StraightContour contour{from, r.poly.contourSizes[k - 1]};
                from += r.poly.contourSizes[k - 1];
                return contour;
            },
            paths, used, operand, coords, grid);
    }
    // An operand's coordinates (n of them) whose grid points are written as they are loaded.
    void StartGrid(unsigned k, const Coord2D* coords, std::size_t n) {
        if (ownGrid_[k].size() < n) ownGrid_[k].resize(n);
        snaps_.Source(k, coords, ownGrid_[k].data());
    }
    // A contour of the operand's coordinates: where its first vertex lies in them, and its count.
    struct StraightContour {
        std::size_t first, m;
    };
    // contour(k), asked for k = 1 .. n in turn, answers the contour; `grid` holds the grid point
    // of each of the operand's coordinates, where the check snapped them.
    template <typename ContourAt>
    void LoadStraight(Int32 nContours, const std::vector<unsigned char>& reversed, ContourAt contour,
                      ClipperLib::Paths& paths, std::size_t& used, unsigned operand, const Coord2D* coords,
                      const Grid::GPoint* grid) {
        for (Int32 k = 1; k <= nContours; ++k) {
            // (Named apart rather than bound: clang 14 cannot capture structured bindings.)
            const StraightContour at = contour(k);
            const Coord2D* c = coords + at.first;
            const std::size_t m = at.m;
            if (m < 3) {
                if (k == 1) return;
                continue;
            }
            const bool reverse = reversed.size() == static_cast<std::size_t>(nContours)
                                     ? reversed[static_cast<std::size_t>(k - 1)] != 0
                                     : StraightContourReversed(c, m, k == 1);
            ClipperLib::Path& path = NextPath(paths, used);
            const Spot spot{operand, at.first};
            if (grid) {
                const Grid::GPoint* g = grid + at.first;
                LoadContour(m, reverse, path, spot, [g](std::size_t i) { return g[i]; });
            } else {
                Grid::GPoint* keep = ownGrid_[operand].data() + at.first;
                LoadContour(m, reverse, path, spot, [c, keep](std::size_t i) { return keep[i] = Grid::Snap(c[i].x, c[i].y); });
            }
        }
    }
    // Where a contour's points lie for the table: the operand, and its first point's position in
    // the operand's coordinates.
    struct Spot {
        unsigned operand;
        std::size_t first;
    };
    // The contour's m points into the path (in place of what it held), first point first and the
    // others reversed when asked; grid(i) answers vertex i on the grid.
    template <typename GridAt>
    void LoadContour(std::size_t m, bool reverse, ClipperLib::Path& path, Spot spot, GridAt grid) {
        if (path.size() != m) path.resize(m);
        ClipperLib::IntPoint* to = path.data();
        const Grid::GPoint origin = origin_;
        auto load = [&](std::size_t j, std::size_t i) {
            const Grid::GPoint g = grid(i);
            snaps_.Put(g, spot.operand, spot.first + i);
            to[j] = ClipperLib::IntPoint(g.x - origin.x, g.y - origin.y);
        };
        load(0, 0);
        if (reverse)
            for (std::size_t j = 1; j < m; ++j) load(j, m - j);
        else
            for (std::size_t j = 1; j < m; ++j) load(j, j);
    }

    // Snapping to the grid moves a vertex that lies on an edge of the other operand up to a
    // step and a half off it, which would leave a sliver or a gap where the members touch.
    // Vertices of `from` this close to an edge of `into` become vertices of that edge, and
    // vertices of `into` this close to a vertex of `from` move onto it.
    static constexpr double NodeSteps = 4.0;

    // The box of the points of a set of paths, taken from the first point of the first path (the
    // origin when that path is empty); none for no paths.
    struct PathBox {
        ClipperLib::cInt x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // none yet: x1 < x0
        bool Meets(const PathBox& o, ClipperLib::cInt reach) const {
            return x0 <= x1 && o.x0 <= o.x1 && x0 - reach <= o.x1 && o.x0 <= x1 + reach && y0 - reach <= o.y1 &&
                   o.y0 <= y1 + reach;
        }
    };
    static PathBox BoxOf(const ClipperLib::Paths& paths) {
        if (paths.empty()) return PathBox();
        const ClipperLib::IntPoint start = paths[0].empty() ? ClipperLib::IntPoint(0, 0) : paths[0][0];
        ClipperLib::cInt x0 = start.X, x1 = x0, y0 = start.Y, y1 = y0;
        for (const ClipperLib::Path& path : paths)
            for (const ClipperLib::IntPoint& q : path) {
                x0 = std::min(x0, q.X);
                x1 = std::max(x1, q.X);
                y0 = std::min(y0, q.Y);
                y1 = std::max(y1, q.Y);
            }
        return {x0, y0, x1, y1};
    }

    // The box of an operand's paths as loaded, before they are noded.
    template <typename Operand>
    static PathBox LoadedBox(const Operand&, const ClipperLib::Paths& paths) {
        return BoxOf(paths);
    }
    // A plain operand that the check snapped has its paths' box from the check's: its grid points'
    // where it took them, else the grid points of its outline's box (snapping keeps the order of
    // coordinates).
    PathBox LoadedBox(const PlainOperand& r, const ClipperLib::Paths& paths) const {
        if (r.grid.empty() || paths.empty()) return BoxOf(paths);
        const PlainBoxes& b = r.boxes;
        if (b.gridKnown) return {b.gx0 - origin_.x, b.gy0 - origin_.y, b.gx1 - origin_.x, b.gy1 - origin_.y};
        return {Grid::Snap(b.x0) - origin_.x, Grid::Snap(b.y0) - origin_.y, Grid::Snap(b.x1) - origin_.x,
                Grid::Snap(b.y1) - origin_.y};
    }

    // The box of `into` grown by the reach of noding, in which the points of `from` that can meet it
    // lie (the box is not empty: its points lie in it).
    struct NearBox {
        ClipperLib::cInt x0, y0, x1, y1;
        bool Holds(const ClipperLib::IntPoint& q) const {
            auto in = [](ClipperLib::cInt v, ClipperLib::cInt lo, ClipperLib::cInt hi) {
                return static_cast<std::uint64_t>(v) - static_cast<std::uint64_t>(lo) <=
                       static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
            };
            return in(q.X, x0, x1) && in(q.Y, y0, y1);
        }
    };
    // `box` is the box of `into`. Operands that meet few points of each other, as members meet,
    // mostly have none near: they are looked for first, and gathered only where there are some.
    [[gnu::always_inline]] void Node(ClipperLib::Paths& into, const PathBox& box, const ClipperLib::Paths& from) {
        const auto reach = static_cast<ClipperLib::cInt>(NodeSteps);
        if (into.empty()) return;
        const NearBox near{box.x0 - reach, box.y0 - reach, box.x1 + reach, box.y1 + reach};
        for (std::size_t k = 0; k < from.size(); ++k)
            for (const ClipperLib::IntPoint *q = from[k].data(), *end = q + from[k].size(); q != end; ++q)
                if (near.Holds(*q)) return NodeNear(into, near, from, k, static_cast<std::size_t>(q - from[k].data()));
    }
    // Node where point i of path k of `from` is the first near `into`.
    [[gnu::noinline]] void NodeNear(ClipperLib::Paths& into, const NearBox& near, const ClipperLib::Paths& from,
                                    std::size_t k, std::size_t i) {
        // The points near are put in buckets by x, about one point a bucket.
        std::size_t total = 0;
        for (const ClipperLib::Path& path : from) total += path.size();
        if (points_.size() < total) points_.resize(total);
        std::size_t n = 0;
        ClipperLib::cInt lo = near.x1, hi = near.x0;
        for (; k < from.size(); ++k, i = 0)
            for (; i < from[k].size(); ++i)
                if (const ClipperLib::IntPoint& q = from[k][i]; near.Holds(q)) {
                    points_[n++] = q;
                    lo = std::min(lo, q.X);
                    hi = std::max(hi, q.X);
                }
        using ClipperLib::IntPoint;
        const double tol = NodeSteps;
        const auto reach = static_cast<ClipperLib::cInt>(NodeSteps);
        const std::size_t buckets = n;
        const auto width = static_cast<std::uint64_t>(hi - lo) / buckets + 1;
        // For x in [lo, hi] (below buckets: width is more than (hi - lo) / buckets).
        auto bucket = [&](ClipperLib::cInt x) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(x - lo) / width); };
        // A few points (members meet few of each other's) are read through in their buckets' order,
        // rather than from the buckets.
        const bool few = n <= FewNear;
        IntPoint* inOrder = fewInOrder_;
        if (few) {
            std::uint32_t of[FewNear];
            for (std::size_t k = 0; k < n; ++k) {
                const std::uint32_t b = bucket(points_[k].X);
                std::size_t j = k;
                for (; j > 0 && of[j - 1] > b; --j) {
                    of[j] = of[j - 1];
                    inOrder[j] = inOrder[j - 1];
                }
                of[j] = b;
                inOrder[j] = points_[k];
            }
        } else {
            bucketed_.resize(n);
            inOrder = bucketed_.data();
            bucketStart_.assign(buckets + 1, 0);
            bucketOf_.resize(n);
            for (std::size_t k = 0; k < n; ++k) ++bucketStart_[(bucketOf_[k] = bucket(points_[k].X)) + 1];
            for (std::size_t b = 1; b <= buckets; ++b) bucketStart_[b] += bucketStart_[b - 1];
            fill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
            for (std::size_t k = 0; k < n; ++k) bucketed_[fill_[bucketOf_[k]]++] = points_[k];
        }
        // The points of `from` whose x lies in [a, b], in their buckets' order (the buckets beyond lo
        // and hi are those of lo and hi, or empty).
        auto within = [&](ClipperLib::cInt a, ClipperLib::cInt b, auto visit) {
            if (b < lo || a > hi) return;
            std::size_t k = 0, end = n;
            if (!few) {
                k = bucketStart_[bucket(std::max(a, lo))];
                end = bucketStart_[bucket(std::min(b, hi)) + 1];
            }
            for (; k < end; ++k)
                if (inOrder[k].X >= a && inOrder[k].X <= b) visit(inOrder[k]);
        };
        // Some point of `from` lies in the box of the points, grown by the reach.
        auto anyNear = [&](ClipperLib::cInt bx0, ClipperLib::cInt by0, ClipperLib::cInt bx1, ClipperLib::cInt by1) {
            bool any = false;
            within(bx0 - reach, bx1 + reach, [&](const IntPoint& v) { any |= v.Y >= by0 - reach && v.Y <= by1 + reach; });
            return any;
        };
        for (ClipperLib::Path& path : into) {
            const std::size_t m = path.size();
            // The path is taken in runs of vertices (each ending at the next run's first vertex,
            // the last at vertex 0): a run whose box has no point of `from` near it moves none of
            // its vertices, and its last one stays too (a point it would move onto lies near the
            // box), so that its edges lie in the box and meet no such point either.
            near_.clear();
            for (std::size_t start = 0; start < m; start += RunLength) {
                const std::size_t end = std::min(start + RunLength, m);
                ClipperLib::cInt bx0 = path[start].X, bx1 = bx0, by0 = path[start].Y, by1 = by0;
                for (std::size_t j = start + 1; j <= end; ++j) {
                    const IntPoint& q = path[j < m ? j : 0];
                    bx0 = std::min(bx0, q.X);
                    bx1 = std::max(bx1, q.X);
                    by0 = std::min(by0, q.Y);
                    by1 = std::max(by1, q.Y);
                }
                const bool near = anyNear(bx0, by0, bx1, by1);
                near_.push_back(near);
                if (!near) continue;
                for (std::size_t j = start; j < end; ++j) {
                    IntPoint& p = path[j];
                    within(p.X - reach, p.X + reach, [&](const IntPoint& v) {
                        if (std::llabs(v.Y - p.Y) <= reach && !(v == p) &&
                            std::hypot(static_cast<double>(v.X - p.X), static_cast<double>(v.Y - p.Y)) <= tol)
                            p = v;
                    });
                }
            }
            inserts_.clear();
            for (std::size_t i = 0; i < m; ++i) {
                if (i % RunLength == 0 && !near_[i / RunLength]) {
                    i = std::min(i + RunLength, m) - 1;
                    continue;
                }
                const IntPoint p = path[i], q = path[i + 1 < m ? i + 1 : 0];
                if (p == q) continue;
                // The edge's measures are worked out for its first candidates only: most edges
                // have none.
                double dx = 0, dy = 0, len2 = 0, len = 0;
                const ClipperLib::cInt y0 = std::min(p.Y, q.Y) - reach, y1 = std::max(p.Y, q.Y) + reach;
                within(std::min(p.X, q.X) - reach, std::max(p.X, q.X) + reach, [&](const IntPoint& v) {
                    if (v.Y < y0 || v.Y > y1 || v == p || v == q) return;
                    if (len2 == 0) {
                        dx = static_cast<double>(q.X - p.X);
                        dy = static_cast<double>(q.Y - p.Y);
                        len2 = dx * dx + dy * dy;
                    }
                    const double vx = static_cast<double>(v.X - p.X), vy = static_cast<double>(v.Y - p.Y);
                    // A point plainly off the edge's line (the box of a slanting edge holds many) is
                    // passed over without a division: the test below would refuse it too.
                    const double across = vx * dy - vy * dx;
                    if (across * across > FarAcross * len2) return;
                    if (len == 0) len = std::sqrt(len2);
                    const double t = (vx * dx + vy * dy) / len2;
                    if (t * len <= tol || (1 - t) * len <= tol) return;  // at an end: moved onto it above
                    if (std::fabs(across) / len <= tol) inserts_.push_back({i, t, v});
                });
            }
            if (inserts_.empty()) continue;
            std::sort(inserts_.begin(), inserts_.end(), [](const Insert& a, const Insert& b) {
                return a.edge < b.edge || (a.edge == b.edge && a.t < b.t);
            });
            ClipperLib::Path noded;
            noded.reserve(m + inserts_.size());
            std::size_t k = 0;
            for (std::size_t i = 0; i < m; ++i) {
                noded.push_back(path[i]);
                for (; k < inserts_.size() && inserts_[k].edge == i; ++k)
                    if (!(inserts_[k].point == noded.back())) noded.push_back(inserts_[k].point);
            }
            path.swap(noded);
        }
    }

    // Appends the polygon's rings to the paths.
    void Load(const BPolygon& p, ClipperLib::Paths& paths, std::size_t& used, unsigned k) {
        if (p.outer().empty()) return;
        std::vector<Coord2D>& own = own_[k];
        auto ring = [&](const BRing& r) {
            ClipperLib::Path& path = NextPath(paths, used);
            path.clear();
            path.reserve(r.size());
            for (std::size_t i = 0; i + 1 < r.size(); ++i) {  // the closing repeat is left out
                const Grid::GPoint g = Grid::Snap(r[i].x(), r[i].y());
                own.push_back({r[i].x(), r[i].y()});
                ownGrid_[k].push_back(g);
                snaps_.Put(g, k, own.size() - 1);
                path.emplace_back(g.x - origin_.x, g.y - origin_.y);
            }
        };
        ring(p.outer());
        for (const BRing& r : p.inners()) ring(r);
    }

    using GRing = std::vector<Grid::GPoint>;

    // An empty ring, with the storage of one used before where there is one.
    GRing SpareRing() {
        if (spare_.empty()) return GRing();
        GRing r = std::move(spare_.back());
        spare_.pop_back();
        r.clear();
        return r;
    }

    // The coordinates of a result point: those of the input point on it where there is one,
    // else the grid point's.
    Coord2D ExactOf(Grid::GPoint g) const {
        if (const Coord2D* c = snaps_.Find(g)) return *c;
        return {Grid::Unsnap(g.x), Grid::Unsnap(g.y)};
    }

    void ToRing(const Grid::GPoint* grid, std::size_t m, BRing& ring) const {
        ring.clear();
        ring.reserve(m + 1);
        for (std::size_t i = 0; i < m; ++i) {
            const Coord2D c = ExactOf(grid[i]);
            ring.emplace_back(c.x, c.y);
        }
        if (!ring.empty()) ring.push_back(ring.front());
    }
    void ToRing(const GRing& grid, BRing& ring) const { ToRing(grid.data(), grid.size(), ring); }

    // One result polygon's rings (outline first) as Boost rings ...
    void Put(const std::vector<GRing>& rings, BMulti& out) const {
        out.emplace_back();
        ToRing(rings[0], out.back().outer());
        for (std::size_t k = 1; k < rings.size(); ++k) {
            out.back().inners().emplace_back();
            ToRing(rings[k], out.back().inners().back());
        }
    }
    // ... or straight into plain results, as a record of them would be written: rings thinner
    // than the tolerance left out (an outline with its holes), and so are rings of fewer than
    // three distinct points.
    void Put(const std::vector<GRing>& rings, PlainSink& out) {
        std::size_t taken = 0;
        for (std::size_t k = 0; k < rings.size(); ++k) {
            if (!PutRing(rings[k].data(), rings[k].size(), out, false)) {
                if (k == 0) return;
                continue;
            }
            ++taken;
        }
        out.result->polygonContours.push_back(static_cast<UInt32>(taken));
    }
    // A polygon of one ring, known to have no point repeated next to itself.
    void PutSmall(const Grid::GPoint* ring, std::size_t m, BMulti& out) const {
        out.emplace_back();
        ToRing(ring, m, out.back().outer());
    }
    void PutSmall(const Grid::GPoint* ring, std::size_t m, PlainSink& out) const {
        if (PutRing(ring, m, out, true)) out.result->polygonContours.push_back(1);
    }
    // One ring into plain results, as ToRing, WideEnough and DistinctPoints take it, but
    // written in place: its coordinates first, then those of its points that are not
    // repeats kept. False, with nothing written, for a ring left out. A ring whose grid
    // points are `distinct` (none equal to the one before it, nor the last to the first) has
    // no repeats to drop: each point's coordinates lie on that very grid point.
    bool PutRing(const Grid::GPoint* grid, std::size_t m, PlainSink& out, bool distinct) const {
        std::vector<Coord2D>& coords = out.result->coords;
        const std::size_t before = coords.size();
        for (std::size_t i = 0; i < m; ++i) coords.push_back(ExactOf(grid[i]));
        // The ring closed by its first point again, as ToRing closes it (the repeat is not kept).
        if (m > 0) coords.push_back(coords[before]);
        Coord2D* c = coords.data() + before;
        auto at = [c](std::size_t i) { return c[i]; };
        const std::size_t closed = coords.size() - before;
        auto same = [](const Coord2D& p, const Coord2D& q) { return p.x == q.x && p.y == q.y; };
        const bool wide = WideEnoughAt(closed, at, out.tolerance, [&] {
            BRing ring;
            for (std::size_t i = 0; i < closed; ++i) ring.emplace_back(at(i).x, at(i).y);
            return bg::perimeter(ring);
        });
        std::size_t kept = m;
        if (!distinct) {
            std::size_t n = m;  // the closing repeat, and points equal to it before it, dropped
            while (n > 1 && same(c[n - 1], c[0])) --n;
            // Then each point equal to the one before it (a ring that forms a region has none).
            kept = n > 0 ? 1 : 0;
            while (kept < n && !same(c[kept], c[kept - 1])) ++kept;
            for (std::size_t i = kept; i < n; ++i)
                if (!same(c[i], c[kept - 1])) c[kept++] = c[i];
        }
        if (!wide || kept < 3) {
            coords.resize(before);
            return false;
        }
        coords.resize(before + kept);
        out.result->contourSizes.push_back(static_cast<UInt32>(kept));
        return true;
    }

    // Clipper's result written, one polygon per region. Clipper may leave pieces that share a
    // stretch of edge (where members meet along part of an edge), or rings that are no region as
    // given nor once a hole is joined into its outline (a hole opening onto a cut along two
    // stretches): then the result is written from the boundary of all its pieces together, with
    // the stretches they share taken out. A result of one piece without islands, as most are,
    // shares nothing and is written at once.
    template <typename Out>
    [[gnu::always_inline]] bool EmitTree(Out& out, double* area) {
        const Mark mark = MarkOf(out);
        const bool apart = tree_.Childs.size() == 1 ? !HasIslands(*tree_.Childs[0]) : !PiecesShareEdges();
        if (apart) {
            bool written = true;
            for (const ClipperLib::PolyNode* node : tree_.Childs)  // (ChildCount() is a call into Clipper's library)
                if (!Emit(*node, out, area)) {
                    written = false;
                    break;
                }
            if (written) return true;
        }
        return EmitDissolved(mark, out, area);
    }
    static bool HasIslands(const ClipperLib::PolyNode& node) {
        for (const ClipperLib::PolyNode* hole : node.Childs)
            if (!hole->Childs.empty()) return true;
        return false;
    }
    // How much of the results was written, so that a result given up can be taken back.
    struct Mark {
        std::size_t polygons = 0, contours = 0, coords = 0;
    };
    static Mark MarkOf(const BMulti& out) { return {out.size(), 0, 0}; }
    static Mark MarkOf(const PlainSink& out) {
        return {out.result->polygonContours.size(), out.result->contourSizes.size(), out.result->coords.size()};
    }
    static void TakeBack(const Mark& mark, BMulti& out) { out.resize(mark.polygons); }
    static void TakeBack(const Mark& mark, PlainSink& out) {
        out.result->polygonContours.resize(mark.polygons);
        out.result->contourSizes.resize(mark.contours);
        out.result->coords.resize(mark.coords);
    }

    // The outline nodes of the tree (pieces: the top nodes, and islands in holes at any depth).
    void CollectPieces(const ClipperLib::PolyNode& parent) {
        for (const ClipperLib::PolyNode* node : parent.Childs) {
            pieces_.push_back(node);
            for (const ClipperLib::PolyNode* hole : node->Childs) CollectPieces(*hole);
        }
    }
    // A box of Clipper's coordinates.
    struct IntBox {
        ClipperLib::cInt x0, y0, x1, y1;
        bool Meets(const IntBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    };
    static IntBox BoxOfPath(const ClipperLib::Path& path) {
        IntBox b{path[0].X, path[0].Y, path[0].X, path[0].Y};
        for (const ClipperLib::IntPoint& q : path)
            b = {std::min(b.x0, q.X), std::min(b.y0, q.Y), std::max(b.x1, q.X), std::max(b.y1, q.Y)};
        return b;
    }
    // Two pieces of Clipper's result share a stretch of edge. Only pieces whose boxes meet can:
    // their edges are swept from left to right, each against those of other pieces that it
    // reaches.
    [[gnu::noinline]] bool PiecesShareEdges() {
        pieces_.clear();
        CollectPieces(tree_);
        if (pieces_.size() < 2) return false;
        pieceBoxes_.clear();
        for (const ClipperLib::PolyNode* p : pieces_)
            pieceBoxes_.push_back(p->Contour.empty() ? IntBox{0, 0, -1, -1} : BoxOfPath(p->Contour));
        meeting_.assign(pieces_.size(), 0);
        bool any = false;
        for (std::size_t i = 0; i < pieces_.size(); ++i)
            for (std::size_t j = i + 1; j < pieces_.size(); ++j)
                if (pieceBoxes_[i].Meets(pieceBoxes_[j])) {
                    meeting_[i] = meeting_[j] = 1;
                    any = true;
                }
        if (!any) return false;
        sweptEdges_.clear();
        auto addRing = [&](const ClipperLib::Path& path, std::uint32_t piece) {
            for (std::size_t i = 0; i < path.size(); ++i) {
                const ClipperLib::IntPoint a = path[i], b = path[i + 1 == path.size() ? 0 : i + 1];
                if (!(a == b)) sweptEdges_.push_back({a, b, std::min(a.X, b.X), std::max(a.X, b.X), piece});
            }
        };
        for (std::uint32_t k = 0; k < pieces_.size(); ++k) {
            if (!meeting_[k]) continue;
            addRing(pieces_[k]->Contour, k);
            for (const ClipperLib::PolyNode* hole : pieces_[k]->Childs) addRing(hole->Contour, k);
        }
        std::sort(sweptEdges_.begin(), sweptEdges_.end(), [](const SweptEdge& a, const SweptEdge& b) { return a.x0 < b.x0; });
        std::vector<std::uint32_t>& active = active_;
        active.clear();
        for (std::uint32_t k = 0; k < sweptEdges_.size(); ++k) {
            const SweptEdge& e = sweptEdges_[k];
            std::size_t keep = 0;
            for (std::size_t i = 0; i < active.size(); ++i) {
                const SweptEdge& f = sweptEdges_[active[i]];
                if (f.x1 < e.x0) continue;
                active[keep++] = active[i];
                if (f.piece != e.piece && ShareStretch(e, f)) return true;
            }
            active.resize(keep);
            active.push_back(k);
        }
        return false;
    }
    struct SweptEdge {
        ClipperLib::IntPoint a, b;
        ClipperLib::cInt x0, x1;
        std::uint32_t piece;
    };
    // The edges lie on one line and overlap along a stretch of positive length.
    static bool ShareStretch(const SweptEdge& e, const SweptEdge& f) {
        auto orient = [](const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q, const ClipperLib::IntPoint& r) {
            return static_cast<__int128>(q.X - p.X) * (r.Y - p.Y) - static_cast<__int128>(q.Y - p.Y) * (r.X - p.X);
        };
        if (orient(e.a, e.b, f.a) != 0 || orient(e.a, e.b, f.b) != 0) return false;
        const bool alongX = e.a.X != e.b.X;
        auto along = [alongX](const ClipperLib::IntPoint& p) { return alongX ? p.X : p.Y; };
        const ClipperLib::cInt from = std::max(std::min(along(e.a), along(e.b)), std::min(along(f.a), along(f.b)));
        const ClipperLib::cInt to = std::min(std::max(along(e.a), along(e.b)), std::max(along(f.a), along(f.b)));
        return from < to;
    }
    // Every ring below the node, on the grid.
    void TakeRings(const ClipperLib::PolyNode& parent, std::vector<GRing>& rings) const {
        for (const ClipperLib::PolyNode* node : parent.Childs) {
            GRing& ring = rings.emplace_back();
            for (const ClipperLib::IntPoint& q : node->Contour) ring.push_back({q.X + origin_.x, q.Y + origin_.y});
            TakeRings(*node, rings);
        }
    }
    // Clipper's result written from the boundary of all its pieces together (see EmitTree), in
    // place of whatever was written of it since `mark`.
    template <typename Out>
    [[gnu::noinline]] bool EmitDissolved(const Mark& mark, Out& out, double* area) {
        TakeBack(mark, out);
        if (area) *area = 0.0;
        std::vector<GRing>& rings = dissolved_;
        rings.clear();
        TakeRings(tree_, rings);
        if (!Grid::DissolveSharedEdges(rings)) return false;
        for (std::vector<GRing>& group : groups_)
            for (GRing& r : group) spare_.push_back(std::move(r));
        outlines_.clear();
        holes_.clear();
        islands_.clear();
        for (const GRing& ring : rings) {
            Grid::SplitAtPinches(ring, loops_);
            for (GRing& loop : loops_) {
                const __int128 twice = Grid::TwiceArea(loop);
                if (twice != 0) (twice > 0 ? outlines_ : holes_).push_back(std::move(loop));
            }
        }
        return EmitGroups(out, area);
    }

    // An outline node with its holes, then the islands inside those holes. Clipper's rings may
    // pass through a point twice (two lobes meeting at a corner, or a hole closed against the
    // outline); they are cut there into loops, so that no ring of a result touches itself:
    // loops that turn as the outline does are outlines, the others holes.
    // The result's grid area is added to *area when it is asked for.
    // Most polygons are as Clipper gives them already: rings that form a region, the outline
    // counter-clockwise and its holes clockwise. Such rings pass each point once and the
    // outline holds every hole, so the steps below would make this very polygon of them:
    // checked once as they stand, and any other is left to those steps. One small ring (as most
    // results of booleans on members are) is decided at once, before the steps' frame is set up.
    template <typename Out>
    [[gnu::always_inline]] bool Emit(const ClipperLib::PolyNode& node, Out& out, double* area) {
        if (OneSmallRing(node) && EmitSmall(node.Contour, out, area)) return true;
        return EmitSteps(node, out, area);
    }
    static bool OneSmallRing(const ClipperLib::PolyNode& node) {
        return node.Childs.empty() && node.Contour.size() <= Grid::SmallRingPoints;
    }
    template <typename Out>
    bool EmitSteps(const ClipperLib::PolyNode& node, Out& out, double* area) {
        const double unit2 = Grid::StepsPerUnit * Grid::StepsPerUnit;
        if (!OneSmallRing(node)) {
            std::vector<GRing>& given = GivenRings(node);
            twice_.resize(given.size());
            bool oriented = true;
            for (std::size_t k = 0; k < given.size(); ++k) {
                twice_[k] = Grid::TwiceArea(given[k]);
                oriented &= k == 0 ? twice_[k] > 0 : twice_[k] < 0;
            }
            if (oriented && Grid::FormsRegion(given)) {
                Put(given, out);
                if (area)
                    for (const __int128 twice : twice_) *area += static_cast<double>(twice) / 2.0 / unit2;
                return EmitIslands(node, out, area);
            }
        }
        // The rings of the last polygon keep their storage for this one's.
        for (std::vector<GRing>& rings : groups_)
            for (GRing& r : rings) spare_.push_back(std::move(r));
        outlines_.clear();
        holes_.clear();
        islands_.clear();
        auto place = [&](GRing&& loop, bool outline) {
            const bool counterClockwise = Grid::TwiceArea(loop) > 0;
            if (counterClockwise == outline)
                (outline ? outlines_ : holes_).push_back(std::move(loop));
            else
                (outline ? holes_ : islands_).push_back(std::move(loop));
        };
        auto sort = [&](const ClipperLib::Path& path, bool outline) {
            GRing ring = SpareRing();
            ring.reserve(path.size());
            for (const ClipperLib::IntPoint& q : path) ring.push_back({q.X + origin_.x, q.Y + origin_.y});
            if (Grid::PassesEachPointOnce(ring)) {
                place(std::move(ring), outline);
                return;
            }
            Grid::SplitAtPinches(ring, loops_);
            spare_.push_back(std::move(ring));
            for (GRing& loop : loops_) place(std::move(loop), outline);
        };
        sort(node.Contour, true);
        for (const ClipperLib::PolyNode* hole : node.Childs) sort(hole->Contour, false);
        if (!EmitGroups(out, area)) return false;
        return EmitIslands(node, out, area);
    }
    // The rings sorted into outlines_, holes_ and islands_ written as result polygons: one group
    // of rings per polygon, each outline with the holes it holds, and each island on its own.
    // (The groups keep their storage from polygon to polygon.)
    template <typename Out>
    bool EmitGroups(Out& out, double* area) {
        const double unit2 = Grid::StepsPerUnit * Grid::StepsPerUnit;
        for (std::vector<GRing>& rings : groups_) rings.clear();
        groups_.resize(outlines_.size());
        for (std::size_t k = 0; k < outlines_.size(); ++k) groups_[k].push_back(std::move(outlines_[k]));
        for (GRing& h : holes_) {
            std::size_t owner = 0;
            if (groups_.size() > 1) {
                // The outline that holds the hole, asked of a point not on it: the innermost where
                // several do (an island in another outline's hole, with a hole of its own).
                __int128 ownerArea = 0;
                for (std::size_t k = 0; k < groups_.size(); ++k) {
                    int at = 0;
                    for (std::size_t i = 0; i < h.size() && at == 0; ++i) at = Grid::Locate(groups_[k][0], h[i]);
                    if (at <= 0) continue;
                    const __int128 twice = Grid::TwiceArea(groups_[k][0]);
                    if (ownerArea == 0 || twice < ownerArea) {
                        owner = k;
                        ownerArea = twice;
                    }
                }
            }
            if (owner < groups_.size()) groups_[owner].push_back(std::move(h));
        }
        for (GRing& i : islands_) {
            groups_.emplace_back();
            groups_.back().push_back(std::move(i));
        }
        for (std::vector<GRing>& rings : groups_) {
            // Clipper may leave a hole against an edge of its outline: joined into it here, and
            // a result that still is no region is refused rather than handed on.
            if (!Grid::MendRegion(rings)) return false;
            Put(rings, out);
            if (area)
                for (const GRing& r : rings) *area += static_cast<double>(Grid::TwiceArea(r)) / 2.0 / unit2;
        }
        return true;
    }
    // A polygon of one small ring that forms a region, outline counter-clockwise, written; false
    // (with nothing written) for any other. The ring is taken onto the grid in one pass with
    // what its decision needs: its box, and the sums for its points' mean.
    template <typename Out>
    [[gnu::always_inline]] bool EmitSmall(const ClipperLib::Path& path, Out& out, double* area) {
        const std::size_t m = path.size();
        if (m < 3) return false;
        Grid::GPoint p[Grid::SmallRingPoints + 1];
        const Grid::GPoint origin = origin_;  // (held apart, as in GivenRings)
        const ClipperLib::IntPoint* q = path.data();
        std::int64_t x0 = q[0].X + origin.x, x1 = x0, y0 = q[0].Y + origin.y, y1 = y0;
        std::uint64_t sx = 0, sy = 0;  // the coordinates summed, wrapping
        for (std::size_t i = 0; i < m; ++i) {
            const std::int64_t x = q[i].X + origin.x, y = q[i].Y + origin.y;
            p[i].x = x;
            p[i].y = y;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            sx += static_cast<std::uint64_t>(x);
            sy += static_cast<std::uint64_t>(y);
        }
        p[m] = p[0];
        auto span = [](std::int64_t a, std::int64_t b) { return static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a); };
        if (span(x0, x1) > 0x7FFFFFFFu || span(y0, y1) > 0x7FFFFFFFu) return false;
        // The steps from the first point summed: the sums less m times its coordinates.
        sx -= m * static_cast<std::uint64_t>(p[0].x);
        sy -= m * static_cast<std::uint64_t>(p[0].y);
        if (Grid::CopiedRingSense(p, m, static_cast<std::int64_t>(sx), static_cast<std::int64_t>(sy)) != 1) return false;
        PutSmall(p, m, out);
        if (area)
            *area += static_cast<double>(Grid::TwiceArea(p, m)) / 2.0 / (Grid::StepsPerUnit * Grid::StepsPerUnit);
        return true;
    }
    // The islands inside the node's holes, each with its own holes.
    template <typename Out>
    bool EmitIslands(const ClipperLib::PolyNode& node, Out& out, double* area) {
        for (const ClipperLib::PolyNode* hole : node.Childs)
            for (const ClipperLib::PolyNode* island : hole->Childs)
                if (!Emit(*island, out, area)) return false;
        return true;
    }
    // The node's rings on the grid as Clipper gives them: its outline, then its holes.
    [[gnu::always_inline]] std::vector<GRing>& GivenRings(const ClipperLib::PolyNode& node) {
        if (given_.size() != 1 + node.Childs.size()) given_.resize(1 + node.Childs.size());
        const Grid::GPoint origin = origin_;  // (held apart: the rings written might alias it)
        auto take = [origin](const ClipperLib::Path& path, GRing& ring) {
            if (ring.size() != path.size()) ring.resize(path.size());
            GRing::pointer to = ring.data();
            for (std::size_t i = 0; i < path.size(); ++i) to[i] = {path[i].X + origin.x, path[i].Y + origin.y};
        };
        take(node.Contour, given_[0]);
        for (std::size_t k = 0; k < node.Childs.size(); ++k) take(node.Childs[k]->Contour, given_[k + 1]);
        return given_;
    }

    // The area of an operand of one polygon: its outline less its holes, however they turn.
    static double AreaOf(const ClipperLib::Paths& paths) {
        double area = 0.0;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            const double a = std::fabs(ClipperLib::Area(paths[k]));
            area += k == 0 ? a : -a;
        }
        return area / (Grid::StepsPerUnit * Grid::StepsPerUnit);
    }

    SnapTable snaps_;
    std::vector<Coord2D> own_[2];  // operands' coordinates copied, where the table cannot read them in place
    std::vector<Grid::GPoint> ownGrid_[2];  // operands' grid points, where the check did not snap them
    const std::vector<Coord2D>* results_ = nullptr;  // the plain results being written, if any
    std::vector<GRing> given_;     // a result polygon's rings as Clipper gives them
    std::vector<__int128> twice_;  // ... and twice their areas
    Grid::GPoint origin_{0, 0};
    std::vector<GRing> loops_, outlines_, holes_, islands_;
    std::vector<std::vector<GRing>> groups_;
    std::vector<GRing> spare_;
    std::vector<const ClipperLib::PolyNode*> pieces_;  // the result's pieces, when asked whether they share edges
    std::vector<IntBox> pieceBoxes_;
    std::vector<unsigned char> meeting_;
    std::vector<SweptEdge> sweptEdges_;
    std::vector<std::uint32_t> active_;
    std::vector<GRing> dissolved_;  // a result's rings, dissolved into the boundary of its region
    struct Insert {
        std::size_t edge;
        double t;
        ClipperLib::IntPoint point;
    };
    std::vector<Insert> inserts_;
    ClipperLib::Path points_, bucketed_;
    std::vector<std::uint32_t> bucketStart_, fill_, bucketOf_;
    // A point whose squared offset across an edge's line exceeds this many times the edge's squared
    // length lies more than NodeSteps off the line, with a margin far beyond the rounding of
    // either test.
    static constexpr double FarAcross = NodeSteps * NodeSteps * (1 + 0x1p-40);
    // Up to this many points near are read through rather than from their buckets.
    static constexpr std::size_t FewNear = 16;
    ClipperLib::IntPoint fewInOrder_[FewNear];  // ... in their buckets' order
    // The runs of a path noded, RunLength vertices each: whether a point noded against lies near.
    static constexpr std::size_t RunLength = 8;
    std::vector<unsigned char> near_;
    ClipperLib::Paths pa_, pb_;
    ClipperLib::Clipper clipper_;
    ClipperLib::PolyTree tree_;
};

// Working storage reused from call to call on the UI thread.
struct Workspace {
    ArcIndex index;
    std::vector<unsigned char> reversedA, reversedB;  // the operands' contours that turn the wrong way
    std::vector<Grid::GPoint> gridA, gridB;           // plain operands' vertices as the check snapped them
    PlainBoxes boxesA, boxesB;                        // ... and their boxes
    BPolygon a, b;
    BMulti out;
    Overlay overlay;
    void Reset() {
        index.Clear();
        a.clear();
        b.clear();
        out.clear();
    }
};
thread_local std::unique_ptr<Workspace> workspace;

Workspace& Work() {
    if (!workspace) workspace = std::make_unique<Workspace>();
    workspace->Reset();
    return *workspace;
}

// Where a lies relative to b, from the grid areas of a, b and their intersection.
RelativePosition PositionOf(const double areas[3]) {
    const double areaA = areas[0], areaB = areas[1], areaOut = areas[2];
    const double eps = 1e-9 * std::max({areaA, areaB, 1e-6});
    if (areaOut <= eps) return RelativePosition::Disjoint;
    if (std::fabs(areaOut - areaA) <= eps && std::fabs(areaOut - areaB) <= eps) return RelativePosition::Equal;
    if (std::fabs(areaOut - areaA) <= eps) return RelativePosition::FirstInside;
    if (std::fabs(areaOut - areaB) <= eps) return RelativePosition::SecondInside;
    return RelativePosition::Overlapping;
}

GSErrCode Boolean(Op op, const Polygon2DData& a, const Polygon2DData& b, GS::VAArray<Polygon2DData>* result,
                  double tolerance, RelativePosition* position) {
    if (result == nullptr) return ErrParam;
    Workspace& w = Work();
    if (GSErrCode err = CheckRecord(a, &w.reversedA); err != NoError) return err;
    if (GSErrCode err = CheckRecord(b, &w.reversedB); err != NoError) return err;
    double areas[3] = {0.0, 0.0, 0.0};
    double* measured = position ? areas : nullptr;  // the areas tell the relative position only
    if (a.nArcs == 0 && b.nArcs == 0) {
        if (!w.overlay.Run(op, StraightRecord{a, w.reversedA}, StraightRecord{b, w.reversedB}, w.out, measured))
            return ErrParam;
    } else {
        ToBoost(a, w.a, w.index);
        ToBoost(b, w.b, w.index);
        if (!w.overlay.Run(op, w.a, w.b, w.out, measured)) return ErrParam;
    }
    if (position) *position = PositionOf(areas);
    return AppendResults(w.out, w.index, result, tolerance);
}

// Drops vertices that lie exactly on the straight run through their neighbours, which the
// buffer leaves at the former corners.
void DropCollinear(BRing& ring) {
    if (ring.size() < 5) return;
    std::vector<BPoint> pts(ring.begin(), ring.end() - 1);
    bool changed = true;
    while (changed && pts.size() > 3) {
        changed = false;
        std::vector<BPoint> kept;
        kept.reserve(pts.size());
        std::size_t m = pts.size();
        for (std::size_t i = 0; i < m; ++i) {
            const BPoint& p = pts[(i + m - 1) % m];
            const BPoint& q = pts[i];
            const BPoint& r = pts[(i + 1) % m];
            double cross = (q.x() - p.x()) * (r.y() - q.y()) - (q.y() - p.y()) * (r.x() - q.x());
            double dot = (q.x() - p.x()) * (r.x() - q.x()) + (q.y() - p.y()) * (r.y() - q.y());
            if (cross == 0.0 && dot > 0.0 && kept.size() + (m - i) > 3) {
                changed = true;
                continue;
            }
            kept.push_back(q);
        }
        pts = std::move(kept);
    }
    ring.assign(pts.begin(), pts.end());
    ring.push_back(pts.front());
}

// The polygon grown by distance (shrunk when negative), computed about its first point so
// that far from the origin the buffer keeps its digits.
void Buffer(const BPolygon& in, double distance, BMulti& out) {
    out.clear();
    if (in.outer().empty()) return;
    const double ox = in.outer()[0].x(), oy = in.outer()[0].y();
    auto shifted = [](const BRing& r, double dx, double dy, BRing& to) {
        to.clear();
        for (const BPoint& p : r) to.emplace_back(p.x() + dx, p.y() + dy);
    };
    BPolygon local;
    shifted(in.outer(), -ox, -oy, local.outer());
    for (const BRing& r : in.inners()) {
        local.inners().emplace_back();
        shifted(r, -ox, -oy, local.inners().back());
    }
    bg::strategy::buffer::distance_symmetric<double> dist(distance);
    bg::strategy::buffer::side_straight side;
    bg::strategy::buffer::join_miter join(MiterLimit);
    bg::strategy::buffer::end_flat end;
    bg::strategy::buffer::point_square point;
    BMulti grown;
    bg::buffer(local, grown, dist, side, join, end, point);
    for (BPolygon& p : grown) {
        DropCollinear(p.outer());
        for (BRing& r : p.inners()) DropCollinear(r);
        out.emplace_back();
        shifted(p.outer(), ox, oy, out.back().outer());
        for (const BRing& r : p.inners()) {
            out.back().inners().emplace_back();
            shifted(r, ox, oy, out.back().inners().back());
        }
    }
}

// A ring flattened with FlattenInto (counter-clockwise) as a polygon of its own.
BPolygon PolygonOfRing(const BRing& ring) {
    BPolygon p;
    p.outer() = ring;
    return p;
}

struct Vec {
    double x, y;
};

// Crossing of the line through p along u with the line through q along v; false when they
// are parallel.
bool LineCross(Coord2D p, Vec u, Coord2D q, Vec v, Coord2D* out) {
    double den = u.x * v.y - u.y * v.x;
    double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    if (lu == 0 || lv == 0 || std::fabs(den) <= 1e-12 * lu * lv) return false;
    double t = ((q.x - p.x) * v.y - (q.y - p.y) * v.x) / den;
    *out = {p.x + u.x * t, p.y + u.y * t};
    return true;
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// Record lifetime

Polygon2DData::Polygon2DData(const Polygon2DData& other)
    : status(other.status), boundBox(other.boundBox), nVertices(other.nVertices), nArcs(other.nArcs),
      nContours(other.nContours) {
    if (other.vertices) BMHandleToHandle(other.vertices, &vertices);
    if (other.arcs) BMHandleToHandle(other.arcs, &arcs);
    if (other.contourEnds) BMHandleToHandle(other.contourEnds, &contourEnds);
}

Polygon2DData::Polygon2DData(Polygon2DData&& other) noexcept
    : status(other.status), boundBox(other.boundBox), nVertices(other.nVertices), vertices(other.vertices),
      nArcs(other.nArcs), arcs(other.arcs), nContours(other.nContours), contourEnds(other.contourEnds) {
    other.vertices = other.arcs = other.contourEnds = nullptr;
    other.nVertices = other.nArcs = other.nContours = 0;
}

Polygon2DData& Polygon2DData::operator=(const Polygon2DData& other) {
    if (this != &other) {
        Polygon2DData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Polygon2DData& Polygon2DData::operator=(Polygon2DData&& other) noexcept {
    if (this != &other) {
        FreePolygon2DData(this);
        status = other.status;
        boundBox = other.boundBox;
        nVertices = other.nVertices;
        vertices = other.vertices;
        nArcs = other.nArcs;
        arcs = other.arcs;
        nContours = other.nContours;
        contourEnds = other.contourEnds;
        other.vertices = other.arcs = other.contourEnds = nullptr;
        other.nVertices = other.nArcs = other.nContours = 0;
    }
    return *this;
}

Polygon2DData::~Polygon2DData() { FreePolygon2DData(this); }

GSErrCode InitPolygon2DData(Polygon2DData* poly, Int32 nVertices, GSHandle vertices, Int32 nArcs, GSHandle arcs,
                            Int32 nContours, GSHandle contourEnds) {
    if (poly == nullptr) return ErrParam;
    poly->status = 0;
    poly->boundBox = Box2DData();
    poly->nVertices = nVertices;
    poly->vertices = vertices;
    poly->nArcs = nArcs;
    poly->arcs = arcs;
    poly->nContours = nContours;
    poly->contourEnds = contourEnds;
    return NoError;
}

void FreePolygon2DData(Polygon2DData* poly) {
    if (poly == nullptr) return;
    if (poly->vertices) BMKillHandle(&poly->vertices);
    if (poly->arcs) BMKillHandle(&poly->arcs);
    if (poly->contourEnds) BMKillHandle(&poly->contourEnds);
    poly->vertices = poly->arcs = poly->contourEnds = nullptr;
    poly->nVertices = poly->nArcs = poly->nContours = 0;
    poly->status = 0;
    poly->boundBox = Box2DData();
}

namespace {
void ForgetPassed();
}

void Free() {
    workspace.reset();
    ForgetPassed();
}

namespace {

bool FormsRegion(const Polygon2DData& poly);
std::vector<std::vector<Grid::GPoint>>& CheckRings();

// Records (and plain operands, apart from records) that passed the region check lately, held
// by their exact contents (the coordinates, contour ends or sizes and arc entries the check
// reads, byte for byte). A record handed to one call
// after another, or a copy of it, passes at the cost of a comparison; a record whose contents
// changed in any way, however it was changed, no longer matches and is checked again. Held on
// the thread, as the library's other working storage is.
// A large plain operand is held only once it is seen a second time: the first time leaves a
// print of a few of its bytes, so that an operand taken once costs no copy of its contents. The
// print only tells which operands to hold and which entries to compare; what passes is decided
// by the bytes.
class PassedRecords {
public:
    // What the check read of an operand: its form (a record, or plain arrays), its counts and
    // the bytes of its arrays.
    struct Key {
        Int32 form = 0, nVertices = 0, nArcs = 0, nContours = 0;
        std::array<std::pair<const void*, std::size_t>, 3> parts{};
        std::uint64_t print = 0;  // of the counts and a few of the bytes: equal for equal keys
        std::size_t Bytes() const { return parts[0].second + parts[1].second + parts[2].second; }
    };
    struct Entry {
        Int32 form = -1, nVertices = -1, nArcs = -1, nContours = -1;
        std::uint64_t print = 0;
        std::vector<unsigned char> bytes;
        std::vector<unsigned char> reversed;  // without arcs: which contours turn the wrong way
    };
    const Entry* Find(const Key& key) const {
        const std::size_t bytes = key.Bytes();
        if (bytes > MaxBytes) return nullptr;
        for (const Entry& e : entries_)
            if (e.print == key.print && e.form == key.form && e.nVertices == key.nVertices && e.nArcs == key.nArcs &&
                e.nContours == key.nContours && e.bytes.size() == bytes && Same(e, key))
                return &e;
        return nullptr;
    }
    // Null when the operand is not held (too large, or a large plain operand seen the first
    // time); `reversed` is copied into the entry.
    const Entry* Add(const Key& key, const std::vector<unsigned char>& reversed) {
        const std::size_t bytes = key.Bytes();
        if (bytes > MaxBytes) return nullptr;
        if (key.form == 1 && bytes > HeldAtOnce && !SeenBefore(key)) return nullptr;
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % Entries;
        e.form = key.form;
        e.nVertices = key.nVertices;
        e.nArcs = key.nArcs;
        e.nContours = key.nContours;
        e.print = key.print;
        e.bytes.resize(bytes);
        unsigned char* to = e.bytes.data();
        for (const auto& [from, size] : key.parts) {
            if (size > 0) std::memcpy(to, from, size);
            to += size;
        }
        e.reversed = reversed;
        return &e;
    }
    void Clear() {
        for (Entry& e : entries_) e = Entry();
        seen_.fill(0);
        next_ = nextSeen_ = 0;
    }

    // A record's key: entries 1.. of each array (entry 0 is checked apart).
    static Key Of(const Polygon2DData& poly) {
        Key key;
        key.nVertices = poly.nVertices;
        key.nArcs = poly.nArcs;
        key.nContours = poly.nContours;
        key.parts = {{{Coords(poly) + 1, static_cast<std::size_t>(poly.nVertices) * sizeof(Coord2D)},
                      {ContourEnds(poly) + 1, static_cast<std::size_t>(poly.nContours) * sizeof(UInt32)},
                      {poly.nArcs > 0 ? Arcs(poly) + 1 : nullptr,
                       static_cast<std::size_t>(poly.nArcs) * sizeof(PolyArc)}}};
        key.print = PrintOf(key);
        return key;
    }
    // Plain arrays' key, of `total` vertices.
    static Key Of(const PlainPolygon2D& poly, std::size_t total) {
        Key key;
        key.form = 1;
        key.nVertices = static_cast<Int32>(total);
        key.nContours = poly.nContours;
        key.parts = {{{poly.coords, total * sizeof(Coord2D)},
                      {poly.contourSizes, static_cast<std::size_t>(poly.nContours) * sizeof(UInt32)},
                      {nullptr, 0}}};
        key.print = PrintOf(key);
        return key;
    }

private:
    // Larger operands are always checked: holding them would pin a lot of memory.
    static constexpr std::size_t MaxBytes = std::size_t(1) << 18;
    // Plain operands up to this size are held when they first pass: copying them costs less
    // than checking them a second time would.
    static constexpr std::size_t HeldAtOnce = 2048;
    static constexpr std::size_t Entries = 8;
    // The counts, and eight words spread over the coordinates (with the first of the contour
    // ends or sizes), mixed.
    static std::uint64_t PrintOf(const Key& key) {
        auto mix = [](std::uint64_t h, std::uint64_t v) {
            h = (h ^ v) * 0x9E3779B97F4A7C15ull;
            return h ^ (h >> 31);
        };
        std::uint64_t h = mix(static_cast<std::uint32_t>(key.form), static_cast<std::uint32_t>(key.nVertices));
        h = mix(h, (std::uint64_t(static_cast<std::uint32_t>(key.nArcs)) << 32) | static_cast<std::uint32_t>(key.nContours));
        const auto* coords = static_cast<const unsigned char*>(key.parts[0].first);
        const std::size_t words = key.parts[0].second / sizeof(std::uint64_t);
        for (std::size_t k = 0; k < 8 && words > 0; ++k) {
            std::uint64_t v;
            std::memcpy(&v, coords + (words - 1) * k / 7 * sizeof(std::uint64_t), sizeof v);
            h = mix(h, v);
        }
        if (key.parts[1].second >= sizeof(UInt32)) {
            UInt32 v;
            std::memcpy(&v, key.parts[1].first, sizeof v);
            h = mix(h, v);
        }
        return h;
    }
    // The key's print was left lately (and is taken back now); else it is left.
    bool SeenBefore(const Key& key) {
        for (std::uint64_t& p : seen_)
            if (p == key.print) {
                p = 0;
                return true;
            }
        seen_[nextSeen_] = key.print;
        nextSeen_ = (nextSeen_ + 1) % Entries;
        return false;
    }
    static bool Same(const Entry& e, const Key& key) {
        const unsigned char* at = e.bytes.data();
        for (const auto& [from, size] : key.parts) {
            if (size > 0 && std::memcmp(at, from, size) != 0) return false;
            at += size;
        }
        return true;
    }
    std::array<Entry, Entries> entries_;
    std::array<std::uint64_t, Entries> seen_{};
    std::size_t next_ = 0, nextSeen_ = 0;
};

[[gnu::noinline]] PassedRecords& Passed() {
    thread_local PassedRecords passed;
    return passed;
}

void ForgetPassed() { Passed().Clear(); }

}  // namespace

namespace {

// The record has contours, and handles that hold what its counts say (so its arrays can be
// read), with contour end 0 zero.
bool HandlesHoldCounts(const Polygon2DData& poly) {
    if (poly.nVertices < 0 || poly.nArcs < 0 || poly.nContours <= 0) return false;
    const std::size_t nv = static_cast<std::size_t>(poly.nVertices), nc = static_cast<std::size_t>(poly.nContours);
    if (!HandleHolds(poly.vertices, (nv + 1) * sizeof(Coord2D))) return false;
    if (!HandleHolds(poly.contourEnds, (nc + 1) * sizeof(UInt32))) return false;
    if (poly.nArcs > 0 && !HandleHolds(poly.arcs, (static_cast<std::size_t>(poly.nArcs) + 1) * sizeof(PolyArc)))
        return false;
    return ContourEnds(poly)[0] == 0;
}

// Which straight contours (m >= 3 vertices at contour(k)) turn the wrong way, one flag each.
template <typename ContourAt>
void ReversedContours(Int32 nContours, ContourAt contour, std::vector<unsigned char>& reversed) {
    reversed.clear();
    for (Int32 k = 1; k <= nContours; ++k) {
        const auto [c, m] = contour(k);
        reversed.push_back(m >= 3 && StraightContourReversed(c, m, k == 1));
    }
}

// The reversed flags of a passed operand's entry.
void TakeReversed(const PassedRecords::Entry& entry, std::vector<unsigned char>* reversed) {
    if (reversed) *reversed = entry.reversed;
}

GSErrCode CheckRecord(const Polygon2DData& poly, std::vector<unsigned char>* reversed) {
    // A record whose counts, handles and the contents the checks read are those of one that
    // passed them all answers as that one did.
    PassedRecords& passed = Passed();
    if (const PassedRecords::Entry* entry = HandlesHoldCounts(poly) ? passed.Find(PassedRecords::Of(poly)) : nullptr) {
        TakeReversed(*entry, reversed);
        return NoError;
    }
    if (GSErrCode err = CheckPolygon2DDataArrays(poly); err != NoError) return err;
    std::vector<unsigned char> own;
    std::vector<unsigned char>& flags = reversed ? *reversed : own;
    flags.clear();
    if (poly.nContours == 0) return NoError;
    if (!FormsRegion(poly)) return ErrParam;
    if (poly.nArcs == 0) {
        const Coord2D* coords = Coords(poly);
        const UInt32* ends = ContourEnds(poly);
        ReversedContours(
            poly.nContours,
            [&](Int32 k) { return std::pair<const Coord2D*, std::size_t>(coords + ends[k - 1] + 1, ends[k] - ends[k - 1] - 1); },
            flags);
    }
    passed.Add(PassedRecords::Of(poly), flags);
    return NoError;
}

// Outlines of up to this many vertices are tried as convex before the passed records are asked.
constexpr std::size_t SmallPlainOperand = 16;

// The turns of a ring on the grid, given its edges in order (the closing edge, then the first
// again, last): as IsConvexRing takes them, but in 64-bit arithmetic, which is exact while the
// ring spans less than 2^31 steps each way; the caller checks that before it trusts the answer
// (for any other ring the products wrap, as unsigned ones do).
struct GridTurns {
    std::uint64_t ux = 0, uy = 0, uHalf = 0;
    std::uint64_t right = 0, left = 0;  // their sign bits: some turn is to the right, to the left
    std::uint64_t changes = 0;
    bool refused = false;
    // 1 for an edge that points below the x axis, or along it backwards: the sign of
    // y * 2^32 + x, which within the span is that of y, or of x where y is 0.
    static std::uint64_t HalfOf(std::uint64_t x, std::uint64_t y) { return ((y << 32) + x) >> 63; }
    // The edge from one grid point to the next.
    static std::uint64_t Along(std::int64_t from, std::int64_t to) {
        return static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
    }
    void First(Grid::GPoint from, Grid::GPoint to) {
        ux = Along(from.x, to.x);
        uy = Along(from.y, to.y);
        uHalf = HalfOf(ux, uy);
    }
    // The turn from the edge before into this one; an edge of no length, or one straight back,
    // refuses the ring. (An edge of no length makes no turn with the edges beside it, and every
    // edge comes here, so both are looked for only where there is no turn.)
    void Next(Grid::GPoint from, Grid::GPoint to) {
        const std::uint64_t vx = Along(from.x, to.x), vy = Along(from.y, to.y);
        const std::uint64_t cross = ux * vy - uy * vx;
        if (cross == 0) [[unlikely]]
            refused |= (vx | vy) == 0 || static_cast<std::int64_t>(ux * vx + uy * vy) < 0;
        right |= cross;
        left |= 0 - cross;
        const std::uint64_t vHalf = HalfOf(vx, vy);
        changes += vHalf ^ uHalf;
        ux = vx;
        uy = vy;
        uHalf = vHalf;
    }
    // Turning one way only, and round once.
    bool Convex() const {
        return !refused && (static_cast<std::int64_t>(left) < 0) != (static_cast<std::int64_t>(right) < 0) && changes == 2;
    }
};

// What one pass over a contour's coordinates tells besides its grid points.
struct ContourPass {
    bool reversed = false;  // it turns against the wanted sense, as StraightContourReversed decides it
    bool sound = true;      // every coordinate within the library's size (and finite)
    bool convex = false;    // (Turns) IsConvexRing would answer true
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // (Box or Turns) the box of its coordinates
    std::int64_t gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;  // (Turns) the box of its grid points
};

inline Grid::Pair PairOf(const Coord2D& c) { return Grid::Pair{c.x, c.y}; }

// The m >= 1 vertices of a contour on the grid (into g), and what the pass tells of them; the
// boxes and the turns are taken where asked. A coordinate beyond the library's size (or not
// finite) leaves the pass unsound. Each point's two coordinates are taken together, and the grid
// box is that of the coordinates snapped (snapping keeps their order).
template <bool Box, bool Turns>
inline ContourPass SnapContour(const Coord2D* c, std::size_t m, Grid::GPoint* g, bool counterClockwise) {
    ContourPass pass;
    const Grid::Pair first = PairOf(c[0]);
    Grid::Pair within = {1.0, 1.0};
    g[0] = Grid::SnapWithin(first, within);
    Grid::Pair lo = first, hi = first;
    // The sum TurnSum takes, in the same steps: the last offset from the first vertex is held with
    // its coordinates swapped, so that one product gives both terms.
    Grid::Pair lastSwapped = {0.0, 0.0};
    double twice = 0.0;
    // Vertex i on the grid.
    auto take = [&](std::size_t i) {
        const Grid::Pair p = PairOf(c[i]);
        const Grid::GPoint q = g[i] = Grid::SnapWithin(p, within);
        const Grid::Pair d = p - first, terms = d * lastSwapped;
        twice += terms[1] - terms[0];
        lastSwapped = __builtin_shufflevector(d, d, 1, 0);
        if constexpr (Box || Turns) {
            lo = p < lo ? p : lo;
            hi = hi < p ? p : hi;
        }
        return q;
    };
    GridTurns turns;
    if constexpr (Turns) {
        Grid::GPoint before = g[0];
        if (m >= 2) {
            const Grid::GPoint q = take(1);
            turns.First(before, q);
            before = q;
        }
        for (std::size_t i = 2; i < m; ++i) {
            const Grid::GPoint q = take(i);
            turns.Next(before, q);
            before = q;
        }
        if (m >= 3) {
            turns.Next(before, g[0]);
            turns.Next(g[0], g[1]);
        }
    } else {
        for (std::size_t i = 1; i < m; ++i) take(i);
    }
    if (within[0] == 0 || within[1] == 0) {
        pass.sound = false;
        return pass;
    }
    pass.reversed = TurnSum::Reversed(twice, m, counterClockwise);
    if constexpr (Box || Turns) {
        pass.x0 = lo[0];
        pass.y0 = lo[1];
        pass.x1 = hi[0];
        pass.y1 = hi[1];
    }
    if constexpr (Turns) {
        pass.convex = m >= 3 && turns.Convex();
        const Grid::GPoint glo = Grid::SnapWithin(lo, within), ghi = Grid::SnapWithin(hi, within);
        pass.gx0 = glo.x;
        pass.gy0 = glo.y;
        pass.gx1 = ghi.x;
        pass.gy1 = ghi.y;
    }
    return pass;
}

// The rest of CheckPlain once every coordinate is snapped (and sound): the passed records asked
// where `lookUp` says (an operand that is not small was asked before it was snapped), then the
// contours checked in full.
GSErrCode CheckSnapped(const PlainPolygon2D& poly, const PassedRecords::Key& key, bool lookUp,
                       std::vector<unsigned char>& reversed, const std::vector<Grid::GPoint>& grid) {
    if (lookUp) {
        if (const PassedRecords::Entry* entry = Passed().Find(key)) {
            TakeReversed(*entry, &reversed);
            return NoError;
        }
    }
    // The grid points read in place, ring after ring.
    if (!Grid::FormsRegion(grid.data(), poly.contourSizes, static_cast<std::size_t>(poly.nContours))) return ErrParam;
    Passed().Add(key, reversed);
    return NoError;
}

// The same for plain arrays: counts, coordinates finite and within the library's size, and
// the contours a region. `reversed` receives which contours turn the wrong way; `grid` every
// vertex on the grid, in the order of the coordinates, where the check snapped them (and is
// emptied where it answered from memory), so that the overlay snaps each point once; `boxes`
// what the check's pass took with them.
GSErrCode CheckPlain(const PlainPolygon2D& poly, std::vector<unsigned char>& reversed, std::vector<Grid::GPoint>& grid,
                     PlainBoxes& boxes) {
    if (poly.nContours < 0) return ErrParam;
    if (poly.nContours == 0) {
        reversed.clear();
        grid.clear();
        return NoError;
    }
    if (poly.coords == nullptr || poly.contourSizes == nullptr) return ErrParam;
    std::size_t total = 0;
    for (Int32 k = 0; k < poly.nContours; ++k) {
        if (poly.contourSizes[k] < 1) return ErrParam;
        total += poly.contourSizes[k];
    }
    if (total > static_cast<std::size_t>(std::numeric_limits<Int32>::max() / 2)) return ErrParam;
    if (poly.nContours == 1 && total <= SmallPlainOperand) {
        // A small outline (a member's) is snapped, measured and, when convex, checked in one pass:
        // as cheaply as it would be looked up among the records that passed. Its turns are exact
        // in 64 bits while it spans less than 2^31 steps; a wider one is asked of IsConvexRing.
        if (grid.size() != total) grid.resize(total);
        const ContourPass pass = SnapContour<true, true>(poly.coords, total, grid.data(), true);
        if (!pass.sound) return ErrParam;
        reversed.assign(1, pass.reversed);
        boxes = {pass.x0, pass.y0, pass.x1, pass.y1, true, pass.gx0, pass.gy0, pass.gx1, pass.gy1};
        const bool narrow = static_cast<std::uint64_t>(pass.gx1) - static_cast<std::uint64_t>(pass.gx0) <= 0x7FFFFFFFu &&
                            static_cast<std::uint64_t>(pass.gy1) - static_cast<std::uint64_t>(pass.gy0) <= 0x7FFFFFFFu;
        if (narrow ? pass.convex : Grid::IsConvexRing(grid.data(), total)) return NoError;
        // Any other small outline is decided at once too where it can be, as the full check
        // decides it (a notched member's, say), rather than looked up among those that passed.
        if (const int sense = Grid::SmallRingSense(grid.data(), total); sense != Grid::SenseUnknown)
            return sense != 0 ? NoError : ErrParam;
        return CheckSnapped(poly, PassedRecords::Of(poly, total), true, reversed, grid);
    }
    // An operand that is not small is looked up among those that passed before it is snapped.
    const PassedRecords::Key key = PassedRecords::Of(poly, total);
    if (const PassedRecords::Entry* entry = Passed().Find(key)) {
        grid.clear();
        TakeReversed(*entry, &reversed);
        return NoError;
    }
    // Every coordinate snapped, all of them within the library's size, and the contours'
    // senses known.
    if (grid.size() != total) grid.resize(total);
    if (reversed.size() != static_cast<std::size_t>(poly.nContours)) reversed.resize(static_cast<std::size_t>(poly.nContours));
    bool sound = true;
    const Coord2D* c = poly.coords;
    Grid::GPoint* g = grid.data();
    for (Int32 k = 0; k < poly.nContours; ++k) {
        const UInt32 m = poly.contourSizes[k];
        ContourPass pass;
        if (k == 0) {
            pass = SnapContour<true, false>(c, m, g, true);
            boxes = {pass.x0, pass.y0, pass.x1, pass.y1, false, 0, 0, 0, 0};
        } else {
            pass = SnapContour<false, false>(c, m, g, false);
        }
        reversed[static_cast<std::size_t>(k)] = pass.reversed;
        sound &= pass.sound;
        c += m;
        g += m;
    }
    if (!sound) return ErrParam;
    return CheckSnapped(poly, key, false, reversed, grid);
}

}  // namespace

GSErrCode CheckPolygon2DData(const Polygon2DData& poly) { return CheckRecord(poly, nullptr); }

GSErrCode CheckPolygon2DDataArrays(const Polygon2DData& poly) {
    if (poly.nVertices < 0 || poly.nArcs < 0 || poly.nContours < 0) return ErrParam;
    if (poly.nContours == 0) return poly.nVertices == 0 && poly.nArcs == 0 ? NoError : ErrParam;
    if (!HandlesHoldCounts(poly)) return ErrParam;
    std::size_t nv = static_cast<std::size_t>(poly.nVertices), nc = static_cast<std::size_t>(poly.nContours);
    const Coord2D* coords = Coords(poly);
    const UInt32* ends = ContourEnds(poly);
    if (ends[nc] != nv) return ErrParam;
    for (std::size_t k = 1; k <= nc; ++k) {
        if (ends[k] < ends[k - 1] + 2 || ends[k] > nv) return ErrParam;  // a vertex and its repeat at least
        const Coord2D& first = coords[ends[k - 1] + 1];
        const Coord2D& repeat = coords[ends[k]];
        if (first.x != repeat.x || first.y != repeat.y) return ErrParam;
    }
    // Sums that stay finite only while every coordinate is; four of them, so that the
    // additions do not wait on each other.
    double probe[4] = {0.0, 0.0, 0.0, 0.0};
    std::size_t i = 1;
    for (; i + 1 <= nv; i += 2) {
        probe[0] += coords[i].x * 0.0;
        probe[1] += coords[i].y * 0.0;
        probe[2] += coords[i + 1].x * 0.0;
        probe[3] += coords[i + 1].y * 0.0;
    }
    for (; i <= nv; ++i) probe[0] += coords[i].x * 0.0 + coords[i].y * 0.0;
    if (!std::isfinite(probe[0] + probe[1] + probe[2] + probe[3])) return ErrParam;
    bool far = false;
    for (i = 1; i <= nv; ++i) far |= std::fabs(coords[i].x) > Grid::MaxCoordinate || std::fabs(coords[i].y) > Grid::MaxCoordinate;
    if (far) return ErrParam;
    if (poly.nArcs > 0) {
        const PolyArc* arcs = Arcs(poly);
        // Which coordinate indexes are closing repeats (no edge starts there).
        std::vector<unsigned char> closing(nv + 1, 0), seen(nv + 1, 0);
        for (std::size_t k = 1; k <= nc; ++k) closing[ends[k]] = 1;
        for (Int32 a = 1; a <= poly.nArcs; ++a) {
            const PolyArc& arc = arcs[a];
            if (arc.begIndex < 1 || static_cast<std::size_t>(arc.begIndex) >= nv) return ErrParam;
            if (arc.endIndex != arc.begIndex + 1 || closing[arc.begIndex]) return ErrParam;
            if (!std::isfinite(arc.arcAngle) || std::fabs(arc.arcAngle) >= TwoPi) return ErrParam;
            if (seen[arc.begIndex]++) return ErrParam;
        }
    }
    return NoError;
}

namespace {

// The rings of the record being checked, kept with their storage from call to call on the
// thread; reached through a call of its own, so that the loops below do not look the
// thread-local up again and again.
[[gnu::noinline]] std::vector<std::vector<Grid::GPoint>>& CheckRings() {
    thread_local std::vector<std::vector<Grid::GPoint>> rings;
    return rings;
}

// The record's contours, flattened as the operations flatten them, form a region on the grid,
// within the bound on the record's chords.
bool FormsRegion(const Polygon2DData& poly) {
    const Coord2D* coords = Coords(poly);
    const UInt32* ends = ContourEnds(poly);
    const std::vector<double> sweepAt = SweepTable(poly);
    std::vector<std::vector<Grid::GPoint>>& rings = CheckRings();
    rings.resize(static_cast<std::size_t>(poly.nContours));
    for (auto& r : rings) r.clear();
    Int64 chords = 0;
    for (Int32 k = 1; k <= poly.nContours; ++k) {
        std::vector<Grid::GPoint>& ring = rings[static_cast<std::size_t>(k - 1)];
        const UInt32 first = ends[k - 1] + 1, last = ends[k];  // last is the closing repeat
        ring.reserve(last - first);
        for (UInt32 v = first; v < last; ++v) {
            const Coord2D& p = coords[v];
            ring.push_back(Grid::Snap(p.x, p.y));
            const double s = sweepAt.empty() ? 0.0 : sweepAt[v];
            const Coord2D& q = coords[v + 1 < last ? v + 1 : first];
            if (std::fabs(s) <= MinSweep || !IsArc(s, p, q)) continue;
            if ((chords += ChordsFor(ArcOf(p, q, s).r, s)) > MaxRecordChords) return false;
            FlattenArc(p, q, s, [&](Int32, double x, double y) { ring.push_back(Grid::Snap(x, y)); });
        }
    }
    return Grid::FormsRegion(rings);
}

// The box of a checked record: its coordinates, and the bulges of its arcs when it has any.
Box2DData BoxOfRecord(const Polygon2DData& poly) {
    if (poly.nArcs > 0) return BoxOf(ReadContours(poly));
    Box2DData box;
    if (poly.nVertices < 1) return box;
    const Coord2D* c = Coords(poly);
    box = {c[1].x, c[1].y, c[1].x, c[1].y};
    for (Int32 i = 2; i <= poly.nVertices; ++i) {
        box.xMin = std::min(box.xMin, c[i].x);
        box.xMax = std::max(box.xMax, c[i].x);
        box.yMin = std::min(box.yMin, c[i].y);
        box.yMax = std::max(box.yMax, c[i].y);
    }
    return box;
}

// Signed area of contour k of a checked record (sweeps: the sweep of the edge from each
// coordinate, or empty when there are no arcs).
double SignedAreaOf(const Polygon2DData& poly, Int32 k, const std::vector<double>& sweeps) {
    const Coord2D* c = Coords(poly);
    const UInt32* ends = ContourEnds(poly);
    const UInt32 first = ends[k - 1] + 1, last = ends[k];  // last is the closing repeat
    double twice = 0.0;  // about the first vertex
    const double ox = c[first].x, oy = c[first].y;
    for (UInt32 i = first + 1; i + 1 < last; ++i)
        twice += (c[i].x - ox) * (c[i + 1].y - oy) - (c[i + 1].x - ox) * (c[i].y - oy);
    double area = twice / 2.0;
    if (!sweeps.empty())
        for (UInt32 i = first; i < last; ++i) {
            const double s = sweeps[i];
            if (!IsArc(s, c[i], c[i + 1])) continue;
            area += (s > 0 ? 1.0 : -1.0) * SegmentArea(ArcOf(c[i], c[i + 1], s).r, s);
        }
    return area;
}

std::vector<double> SweepsOf(const Polygon2DData& poly) {
    std::vector<double> sweeps;
    if (poly.nArcs <= 0) return sweeps;
    sweeps.assign(static_cast<std::size_t>(poly.nVertices) + 1, 0.0);
    const PolyArc* arcs = Arcs(poly);
    for (Int32 a = 1; a <= poly.nArcs; ++a) sweeps[static_cast<std::size_t>(arcs[a].begIndex)] = arcs[a].arcAngle;
    return sweeps;
}

}  // namespace

GSErrCode GetPolygon2DDataBoundBox(const Polygon2DData& poly, Box2DData* box) {
    if (box == nullptr) return ErrParam;
    if (GSErrCode err = CheckPolygon2DData(poly); err != NoError) return err;
    *box = BoxOfRecord(poly);
    return NoError;
}

GSErrCode OrientPolygon2DData(Polygon2DData* poly, Int32* reversedContours, double* area, Box2DData* box) {
    if (poly == nullptr) return ErrParam;
    if (GSErrCode err = CheckPolygon2DData(*poly); err != NoError) return err;
    const std::vector<double> sweeps = SweepsOf(*poly);
    std::vector<Int32> wrong;
    double total = 0.0;
    for (Int32 k = 1; k <= poly->nContours; ++k) {
        const double a = SignedAreaOf(*poly, k, sweeps);
        const bool wantCounterClockwise = k == 1;
        if ((a > 0) != wantCounterClockwise && a != 0) wrong.push_back(k);
        total += k == 1 ? std::fabs(a) : -std::fabs(a);
    }
    if (!wrong.empty()) {
        // Reversed in place, every arc entry kept: an entry on an edge of no length or with a
        // sweep too small to bend it is still the caller's, and must not be left behind on
        // whichever edge comes to start at its old index.
        Coord2D* coords = Coords(*poly);
        const UInt32* ends = ContourEnds(*poly);
        PolyArc* arcs = poly->nArcs > 0 ? Arcs(*poly) : nullptr;
        for (Int32 k : wrong) {
            const UInt32 first = ends[k - 1] + 1, last = ends[k];  // the first vertex and its repeat stay
            std::reverse(coords + first + 1, coords + last);
            for (Int32 a = 1; arcs && a <= poly->nArcs; ++a) {
                PolyArc& arc = arcs[a];
                const UInt32 from = static_cast<UInt32>(arc.begIndex);
                if (from < first || from >= last) continue;
                // The edge from..from+1 now runs the other way, from the vertex that was at from+1.
                arc.begIndex = static_cast<Int32>(first + last - 1 - from);
                arc.endIndex = arc.begIndex + 1;
                arc.arcAngle = -arc.arcAngle;
            }
        }
        // Readers of the record take its arcs in coordinate order.
        if (arcs)
            std::sort(arcs + 1, arcs + poly->nArcs + 1,
                      [](const PolyArc& l, const PolyArc& r) { return l.begIndex < r.begIndex; });
    }
    poly->status &= ~Polygon2DStatus_Unoriented;
    if (reversedContours) *reversedContours = static_cast<Int32>(wrong.size());
    if (area) *area = total;
    if (box) *box = BoxOfRecord(*poly);
    return NoError;
}

GSErrCode UnifyPolygon2DData(const Polygon2DData& a, const Polygon2DData& b, GS::VAArray<Polygon2DData>* result) {
    return Boolean(Op::Union, a, b, result, 0.0, nullptr);
}

GSErrCode IntersectPolygon2DData(const Polygon2DData& a, const Polygon2DData& b, GS::VAArray<Polygon2DData>* result,
                                 RelativePosition* position, double tolerance) {
    return Boolean(Op::Intersection, a, b, result, tolerance, position);
}

GSErrCode SubstractPolygon2DData(const Polygon2DData& a, const Polygon2DData& b, GS::VAArray<Polygon2DData>* result) {
    return Boolean(Op::Difference, a, b, result, 0.0, nullptr);
}

GSErrCode PlainPolygon2DBoolean(PolygonOperation operation, const PlainPolygon2D& a, const PlainPolygon2D& b,
                                PlainPolygon2DResults* result, RelativePosition* position, double tolerance) {
    if (result == nullptr) return ErrParam;
    Op op = Op::Union;
    switch (operation) {
        case PolygonOperation::Union:
            tolerance = 0.0;
            position = nullptr;
            break;
        case PolygonOperation::Intersection:
            op = Op::Intersection;
            break;
        case PolygonOperation::Difference:
            op = Op::Difference;
            tolerance = 0.0;
            position = nullptr;
            break;
        default:
            return ErrParam;
    }
    // The plain operands need none of the workspace's Boost shapes or arc index: not reset.
    if (!workspace) workspace = std::make_unique<Workspace>();
    Workspace& w = *workspace;
    if (GSErrCode err = CheckPlain(a, w.reversedA, w.gridA, w.boxesA); err != NoError) return err;
    if (GSErrCode err = CheckPlain(b, w.reversedB, w.gridB, w.boxesB); err != NoError) return err;
    double areas[3] = {0.0, 0.0, 0.0};
    // Written straight into the results; taken back if the overlay fails half way.
    const std::size_t coords = result->coords.size(), contours = result->contourSizes.size(),
                      polygons = result->polygonContours.size();
    auto takeBack = [&] {
        result->coords.resize(coords);
        result->contourSizes.resize(contours);
        result->polygonContours.resize(polygons);
    };
    PlainSink sink{result, tolerance};
    bool done = false;
    try {
        done = w.overlay.Run(op, PlainOperand{a, w.reversedA, w.gridA, w.boxesA},
                             PlainOperand{b, w.reversedB, w.gridB, w.boxesB}, sink,
                             position ? areas : nullptr);
    } catch (...) {
        takeBack();
        throw;
    }
    if (!done) {
        takeBack();
        return ErrParam;
    }
    if (position) *position = PositionOf(areas);
    return NoError;
}

GSErrCode ResizePolygon2DDataContour(const Polygon2DData& poly, Int32 contourIndex, double distance,
                                     GS::VAArray<Polygon2DData>* result) {
    if (result == nullptr || !std::isfinite(distance)) return ErrParam;
    if (GSErrCode err = CheckPolygon2DData(poly); err != NoError) return err;
    if (contourIndex < 1 || contourIndex > poly.nContours) return ErrParam;
    std::vector<Contour> contours = ReadContours(poly);
    Workspace& w = Work();
    try {
        if (contourIndex == 1) {
            std::vector<Contour> outline(contours.begin(), contours.begin() + 1);
            ToBoost(outline, w.a, w.index);
            if (w.a.outer().empty()) return NoError;
            if (distance == 0.0) {
                w.out.push_back(w.a);
            } else {
                // The buffer's rings put on the grid as every result is.
                BMulti grown;
                Buffer(w.a, distance, grown);
                if (!w.overlay.Run(Op::Union, grown, BPolygon(), w.out, nullptr, ClipperLib::pftNonZero)) return ErrParam;
            }
            for (std::size_t k = 1; k < contours.size() && !w.out.empty(); ++k) {
                if (!Encloses(contours[k])) continue;
                BRing ring;
                FlattenInto(contours[k], ring, w.index);
                BMulti clipped;
                if (!w.overlay.Run(Op::Difference, w.out, PolygonOfRing(ring), clipped, nullptr)) return ErrParam;
                w.out = std::move(clipped);
            }
        } else {
            if (!Encloses(contours[0])) return NoError;
            const Contour& hole = contours[static_cast<std::size_t>(contourIndex - 1)];
            if (!Encloses(hole) || distance == 0.0) {
                ToBoost(contours, w.a, w.index);
                w.out.push_back(w.a);
            } else {
                // The polygon without that hole, minus the resized hole.
                std::vector<Contour> rest;
                for (std::size_t k = 0; k < contours.size(); ++k)
                    if (static_cast<Int32>(k) != contourIndex - 1) rest.push_back(contours[k]);
                ToBoost(rest, w.a, w.index);
                BRing ring;
                FlattenInto(hole, ring, w.index);
                BMulti grown;
                Buffer(PolygonOfRing(ring), distance, grown);
                if (!w.overlay.Run(Op::Difference, w.a, grown, w.out, nullptr)) return ErrParam;
            }
        }
    } catch (const std::exception&) {
        return ErrParam;
    }
    return AppendResults(w.out, w.index, result, 0.0);
}

GSErrCode OffsetPolygon2DDataEdge(const Polygon2DData& poly, Int32 edgeIndex, double distance,
                                  GS::VAArray<Polygon2DData>* result) {
    if (result == nullptr || !std::isfinite(distance)) return ErrParam;
    if (GSErrCode err = CheckPolygon2DData(poly); err != NoError) return err;
    if (edgeIndex < 1 || edgeIndex >= poly.nVertices) return ErrParam;
    const UInt32* ends = ContourEnds(poly);
    Int32 k = 1;
    while (k <= poly.nContours && ends[k] < static_cast<UInt32>(edgeIndex)) ++k;
    if (k > poly.nContours || ends[k] == static_cast<UInt32>(edgeIndex)) return ErrParam;  // a closing repeat
    std::vector<Contour> contours = ReadContours(poly);
    const Contour& c = contours[static_cast<std::size_t>(k - 1)];
    std::size_t m = c.pts.size();
    std::size_t i = static_cast<std::size_t>(edgeIndex) - ends[k - 1] - 1;  // the edge's start in the contour
    const Coord2D A = c.pts[i], B = c.pts[(i + 1) % m];
    const Coord2D P = c.pts[(i + m - 1) % m], N = c.pts[(i + 2) % m];
    if ((A.x == B.x && A.y == B.y) || !Encloses(c)) return ErrParam;
    if (distance == 0.0) {
        Polygon2DData copy;
        if (GSErrCode err = BuildRecord(contours, &copy); err != NoError) return err;
        Int32 dummy;
        OrientPolygon2DData(&copy, &dummy, nullptr, nullptr);
        result->Push(std::move(copy));
        return NoError;
    }
    // The region lies to the left of the edge when the contour turns as a region contour
    // should (outline counter-clockwise, hole clockwise).
    bool interiorLeft = (k == 1) == (SignedArea(c) > 0);
    double s = c.sweeps[i];
    // The band between the edge and its moved copy, taken off the region when the edge moves
    // in and added when it moves out.
    Contour band;
    if (IsArc(s, A, B)) {
        ArcGeom g = ArcOf(A, B, s);
        bool centreLeft = s > 0;
        double r2 = g.r - (centreLeft == interiorLeft ? distance : -distance);
        if (!(r2 > 0)) return ErrParam;  // the arc would shrink through its centre
        double f = r2 / g.r;
        Coord2D A2{g.cx + (A.x - g.cx) * f, g.cy + (A.y - g.cy) * f};
        Coord2D B2{g.cx + (B.x - g.cx) * f, g.cy + (B.y - g.cy) * f};
        band.pts = {A, B, B2, A2};
        band.sweeps = {s, 0.0, -s, 0.0};
    } else {
        double len = std::hypot(B.x - A.x, B.y - A.y);
        Vec u{(B.x - A.x) / len, (B.y - A.y) / len};
        Vec n = interiorLeft ? Vec{-u.y, u.x} : Vec{u.y, -u.x};
        Coord2D A1{A.x + n.x * distance, A.y + n.y * distance}, B1{B.x + n.x * distance, B.y + n.y * distance};
        double reach = MiterLimit * std::fabs(distance);
        auto meet = [&](Coord2D from, Coord2D to, Coord2D moved, Coord2D vertex) {
            // The neighbour from→to keeps its line unless it is an arc, runs parallel or would
            // have to reach too far; then the moved end is joined square.
            Coord2D x;
            if (LineCross(moved, u, from, Vec{to.x - from.x, to.y - from.y}, &x) &&
                std::hypot(x.x - vertex.x, x.y - vertex.y) <= reach)
                return x;
            return moved;
        };
        Coord2D A2 = IsArc(c.sweeps[(i + m - 1) % m], P, A) ? A1 : meet(P, A, A1, A);
        Coord2D B2 = IsArc(c.sweeps[(i + 1) % m], B, N) ? B1 : meet(B, N, B1, B);
        if ((B2.x - A2.x) * u.x + (B2.y - A2.y) * u.y <= 0) {
            // The neighbours meet before the moved edge is reached: the band ends in their crossing.
            Coord2D x;
            if (LineCross(P, Vec{A.x - P.x, A.y - P.y}, N, Vec{B.x - N.x, B.y - N.y}, &x)) {
                band.pts = {A, B, x};
            } else {
                band.pts = {A, B, B1, A1};
            }
        } else {
            band.pts = {A, B, B2, A2};
        }
        band.sweeps.assign(band.pts.size(), 0.0);
    }
    // The band shares the edge with the region; for an arc that is a run of a thousand chords,
    // each a common edge that Clipper would answer with a ring of its own and then join them
    // pairwise. So the edge is replaced by the band's other sides instead: in the region's
    // turning sense (region to the left) that detour adds the band's winding on the outer side
    // and takes it away on the inner, and positive winding fills region ∪ band or region − band.
    Contour moved;
    for (std::size_t v = 0; v < m; ++v) {
        moved.pts.push_back(c.pts[v]);
        if (v != i) {
            moved.sweeps.push_back(c.sweeps[v]);
            continue;
        }
        // band: A, B, then back to A; walked backwards from A it ends at B.
        const std::size_t nb = band.pts.size();
        for (std::size_t j = nb - 1; j >= 2; --j) {
            moved.sweeps.push_back(-band.sweeps[j]);
            moved.pts.push_back(band.pts[j]);
        }
        moved.sweeps.push_back(-band.sweeps[1]);
    }
    Workspace& w = Work();
    BMulti rings;  // every ring as filled by its winding: outline counter-clockwise, holes clockwise
    for (std::size_t j = 0; j < contours.size(); ++j) {
        if (j != static_cast<std::size_t>(k - 1) && !Encloses(contours[j])) continue;
        rings.emplace_back();
        BRing& ring = rings.back().outer();
        if (j != static_cast<std::size_t>(k - 1)) {
            FlattenInto(contours[j], ring, w.index, j == 0);
            continue;
        }
        // The detour may cross the contour, so its own area does not tell its turning sense:
        // the contour's does.
        FlattenInto(moved, ring, w.index, true, false);
        if ((SignedArea(c) > 0) != (k == 1)) std::reverse(ring.begin(), ring.end());
    }
    try {
        if (!w.overlay.Run(Op::Union, rings, BPolygon(), w.out, nullptr, ClipperLib::pftPositive)) return ErrParam;
    } catch (const std::exception&) {
        return ErrParam;
    }
    return AppendResults(w.out, w.index, result, 0.0);
}

}  // namespace Geometry
