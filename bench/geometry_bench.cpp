// Polygon operations: the host bridge (with repeated operands, and with operands it has not
// seen lately) against the same operation straight on Clipper (the polygon library's engine,
// on the library's 1e-8 grid about the operands' centre) and on Boost.Geometry; point and
// polygon containment on growing outlines against Boost.Geometry's within; and the union of
// many member outlines.
// The Boost side as the polygon library used to configure it, for comparison with before.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "geometry/poly_collection.h"
#include "geometry/polygon.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;
using BMulti = bg::model::multi_polygon<BPolygon>;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_poly_collection;
using Archi_frame::Archi_polygon;

struct XY {
    double x, y;
};

// A stud 45 x 2400 and a nog across it, in metres.
const std::vector<XY> stud = {{0, 0}, {0.045, 0}, {0.045, 2.4}, {0, 2.4}};
const std::vector<XY> nog = {{-0.3, 1.2}, {0.3, 1.2}, {0.3, 1.245}, {-0.3, 1.245}};

// A wavy ring of n vertices (counter-clockwise), so that two of them cross often.
std::vector<XY> wavy(int n, double cx, double phase) {
    std::vector<XY> v;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = 10 + 0.7 * std::sin(17 * a + phase);
        v.push_back({cx + r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

Archi_polygon to_archi(const std::vector<XY>& v) {
    Archi_path path(static_cast<int>(v.size()), true);
    for (const XY& p : v) path.add_path_point(Archi_path_point(p.x, p.y, 0.0, 0.0));
    return Archi_polygon(path);
}

BPolygon to_boost(const std::vector<XY>& v) {
    BPolygon p;
    for (const XY& q : v) p.outer().push_back(BPoint(q.x, q.y));
    p.outer().push_back(p.outer().front());
    bg::correct(p);
    return p;
}

// Subtraction is a minus b, ReverseSubtraction b minus a.
enum Op { Union, Intersection, Subtraction, ReverseSubtraction };

// One boolean through the kernel's polygons.
void run_bridge(const Archi_polygon& pa, const Archi_polygon& pb, Op op, Archi_poly_collection& out,
                Archi_polygon& united) {
    switch (op) {
        case Union:
            benchmark::DoNotOptimize(pa.unite(pb, united));
            break;
        case Intersection:
            benchmark::DoNotOptimize(pa.intersect(pb, out));
            break;
        case Subtraction:
            benchmark::DoNotOptimize(pa.subtract(pb, out));
            break;
        case ReverseSubtraction:
            benchmark::DoNotOptimize(pb.subtract(pa, out));
            break;
    }
}

// The operands, or (unseen) ten copies of each moved apart by a micrometre: the copies that
// both sides of a comparison take in turn.
std::vector<std::pair<std::vector<XY>, std::vector<XY>>> copies(const std::vector<XY>& a, const std::vector<XY>& b,
                                                                bool unseen) {
    std::vector<std::pair<std::vector<XY>, std::vector<XY>>> out;
    for (int k = 0; k < (unseen ? 10 : 1); ++k) {
        std::vector<XY> sa = a, sb = b;
        for (XY& q : sa) q.x += k * 1e-6;
        for (XY& q : sb) q.x += k * 1e-6;
        out.emplace_back(std::move(sa), std::move(sb));
    }
    return out;
}

// One bridge call a time on the operands, or (unseen) on ten copies of each moved apart by a
// micrometre, taken in turn: the library remembers the last few operands that passed its region
// check, and would otherwise answer the check for repeated operands from memory.
class BridgeCall {
public:
    BridgeCall(const std::vector<XY>& a, const std::vector<XY>& b, Op op, bool unseen) : op_(op) {
        for (const auto& [ca, cb] : copies(a, b, unseen)) {
            as_.push_back(to_archi(ca));
            bs_.push_back(to_archi(cb));
        }
    }
    void operator()() {
        run_bridge(as_[next_], bs_[next_], op_, out_, united_);
        next_ = (next_ + 1) % as_.size();
    }

private:
    Op op_;
    std::vector<Archi_polygon> as_, bs_;
    std::size_t next_ = 0;
    Archi_poly_collection out_;
    Archi_polygon united_;
};

// The same operation straight on Clipper, with the operands on the grid about the centre of
// their box, as the library hands them to Clipper.
class ClipperCall {
public:
    ClipperCall(const std::vector<XY>& a, const std::vector<XY>& b, Op op, bool unseen = false)
        : type_(op == Union          ? ClipperLib::ctUnion
                : op == Intersection ? ClipperLib::ctIntersection
                                     : ClipperLib::ctDifference),
          reverse_(op == ReverseSubtraction) {
        for (const auto& [ca, cb] : copies(a, b, unseen)) {
            double x0 = ca[0].x, x1 = x0, y0 = ca[0].y, y1 = y0;
            for (const auto* v : {&ca, &cb})
                for (const XY& q : *v) {
                    x0 = std::min(x0, q.x);
                    x1 = std::max(x1, q.x);
                    y0 = std::min(y0, q.y);
                    y1 = std::max(y1, q.y);
                }
            const auto cx = std::llround((x0 / 2 + x1 / 2) * 1e8), cy = std::llround((y0 / 2 + y1 / 2) * 1e8);
            auto path = [&](const std::vector<XY>& v) {
                ClipperLib::Path p;
                for (const XY& q : v) p.emplace_back(std::llround(q.x * 1e8) - cx, std::llround(q.y * 1e8) - cy);
                return p;
            };
            pas_.push_back(path(ca));
            pbs_.push_back(path(cb));
        }
    }
    void operator()() {
        const ClipperLib::Path& pa = pas_[next_];
        const ClipperLib::Path& pb = pbs_[next_];
        next_ = (next_ + 1) % pas_.size();
        clipper_.Clear();
        clipper_.PreserveCollinear(true);
        clipper_.AddPath(reverse_ ? pb : pa, ClipperLib::ptSubject, true);
        clipper_.AddPath(reverse_ ? pa : pb, ClipperLib::ptClip, true);
        clipper_.Execute(type_, out_, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        benchmark::DoNotOptimize(out_.Total());
    }

private:
    ClipperLib::ClipType type_;
    bool reverse_;
    std::vector<ClipperLib::Path> pas_, pbs_;
    std::size_t next_ = 0;
    ClipperLib::Clipper clipper_;
    ClipperLib::PolyTree out_;
};

void bridge(benchmark::State& state, const std::vector<XY>& a, const std::vector<XY>& b, Op op) {
    BridgeCall call(a, b, op, false);
    for (auto _ : state) call();
}

void bridge_unseen(benchmark::State& state, const std::vector<XY>& a, const std::vector<XY>& b, Op op) {
    BridgeCall call(a, b, op, true);
    for (auto _ : state) call();
}

void direct(benchmark::State& state, const std::vector<XY>& a, const std::vector<XY>& b, Op op) {
    const BPolygon pa = to_boost(a), pb = to_boost(b);
    BMulti out;
    for (auto _ : state) {
        out.clear();
        switch (op) {
            case Union:
                bg::union_(pa, pb, out);
                break;
            case Intersection:
                bg::intersection(pa, pb, out);
                break;
            case Subtraction:
                bg::difference(pa, pb, out);
                break;
            case ReverseSubtraction:
                bg::difference(pb, pa, out);
                break;
        }
        benchmark::DoNotOptimize(out);
    }
}

void direct_clipper(benchmark::State& state, const std::vector<XY>& a, const std::vector<XY>& b, Op op) {
    ClipperCall call(a, b, op);
    for (auto _ : state) call();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Two calls timed side by side on a noisy machine: each iteration times a short block of the
// first, then one of the second (the order turned every iteration), so that both see the same
// load. Reports the median time a call of each, and the median of the blocks' ratios.
template <typename First, typename Second>
void paired(benchmark::State& state, First first, Second second, int calls) {
    using clock = std::chrono::steady_clock;
    auto block = [calls](auto& call) {
        const auto t0 = clock::now();
        for (int i = 0; i < calls; ++i) call();
        return std::chrono::duration<double, std::nano>(clock::now() - t0).count() / calls;
    };
    first();  // warm both up: the first calls size the working storage
    second();
    std::vector<double> a, b, ratios;
    bool turn = false;
    for (auto _ : state) {
        double ta = 0, tb = 0;
        if (turn) {
            tb = block(second);
            ta = block(first);
        } else {
            ta = block(first);
            tb = block(second);
        }
        turn = !turn;
        a.push_back(ta);
        b.push_back(tb);
        ratios.push_back(ta / tb);
    }
    state.counters["first_ns"] = median(a);
    state.counters["second_ns"] = median(b);
    state.counters["ratio"] = median(ratios);
}

const std::vector<XY> wavy_a = wavy(1000, 0.0, 0.0), wavy_b = wavy(1000, 4.0, 1.0);

void BM_Members_Bridge(benchmark::State& s) { bridge(s, stud, nog, static_cast<Op>(s.range(0))); }
void BM_Members_Boost(benchmark::State& s) { direct(s, stud, nog, static_cast<Op>(s.range(0))); }
void BM_Members_Clipper(benchmark::State& s) { direct_clipper(s, stud, nog, static_cast<Op>(s.range(0))); }
void BM_Wavy1000_Clipper(benchmark::State& s) { direct_clipper(s, wavy_a, wavy_b, static_cast<Op>(s.range(0))); }
void BM_Wavy1000_Bridge(benchmark::State& s) { bridge(s, wavy_a, wavy_b, static_cast<Op>(s.range(0))); }
void BM_Members_BridgeUnseen(benchmark::State& s) { bridge_unseen(s, stud, nog, static_cast<Op>(s.range(0))); }
void BM_Wavy1000_BridgeUnseen(benchmark::State& s) { bridge_unseen(s, wavy_a, wavy_b, static_cast<Op>(s.range(0))); }
void BM_Wavy1000_Boost(benchmark::State& s) { direct(s, wavy_a, wavy_b, static_cast<Op>(s.range(0))); }

// 0 union, 1 intersection, 2 subtraction, 3 the reverse subtraction; each bridge run next to
// its direct run.
BENCHMARK(BM_Members_Bridge)->DenseRange(0, 3);
BENCHMARK(BM_Members_BridgeUnseen)->DenseRange(0, 3);
BENCHMARK(BM_Members_Clipper)->DenseRange(0, 3);
BENCHMARK(BM_Members_Boost)->DenseRange(0, 3);
BENCHMARK(BM_Wavy1000_Bridge)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wavy1000_BridgeUnseen)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wavy1000_Clipper)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wavy1000_Boost)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Bridge against the direct Clipper call, timed side by side: the ratio is the figure to read.
// Arguments: the operation (as above), then 1 for operands the library has not seen lately
// (both sides take the same ten copies in turn).
void BM_Ratio_Members(benchmark::State& s) {
    const Op op = static_cast<Op>(s.range(0));
    paired(s, BridgeCall(stud, nog, op, s.range(1) != 0), ClipperCall(stud, nog, op, s.range(1) != 0), 200);
}
void BM_Ratio_Wavy1000(benchmark::State& s) {
    const Op op = static_cast<Op>(s.range(0));
    paired(s, BridgeCall(wavy_a, wavy_b, op, s.range(1) != 0), ClipperCall(wavy_a, wavy_b, op, s.range(1) != 0), 2);
}
BENCHMARK(BM_Ratio_Members)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Iterations(400);
// The same members in a wall turned by 30 degrees, as most walls lie.
std::vector<XY> rotated(const std::vector<XY>& v, double degrees) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    std::vector<XY> out;
    for (const XY& q : v) out.push_back({c * q.x - s * q.y, s * q.x + c * q.y});
    return out;
}
const std::vector<XY> stud_30 = rotated(stud, 30), nog_30 = rotated(nog, 30);
void BM_Ratio_MembersRotated(benchmark::State& s) {
    const Op op = static_cast<Op>(s.range(0));
    paired(s, BridgeCall(stud_30, nog_30, op, s.range(1) != 0), ClipperCall(stud_30, nog_30, op, s.range(1) != 0), 200);
}
BENCHMARK(BM_Ratio_MembersRotated)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Iterations(400);
BENCHMARK(BM_Ratio_Wavy1000)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Iterations(200);

// Containment of a point inside and of one outside (in a bay of the outline, within its box)
// a wavy outline of n vertices.
void BM_ContainsPoint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Archi_polygon p = to_archi(wavy(n, 0.0, 0.0));
    // The outline's radius is 10 - 0.7 at the angle 3pi/34, in a bay between two waves.
    const double a = 3 * std::numbers::pi / 34;
    const Archi_point inside(1.0, 0.5, 0.0), outside(9.6 * std::cos(a), 9.6 * std::sin(a), 0.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.contains_point(inside));
        benchmark::DoNotOptimize(p.contains_point(outside));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ContainsPoint)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->Complexity();

// The same two points asked of Boost.Geometry's within on the same outline.
void BM_ContainsPoint_BoostWithin(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BPolygon p = to_boost(wavy(n, 0.0, 0.0));
    const double a = 3 * std::numbers::pi / 34;
    const BPoint inside(1.0, 0.5), outside(9.6 * std::cos(a), 9.6 * std::sin(a));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bg::within(inside, p));
        benchmark::DoNotOptimize(bg::within(outside, p));
    }
}
BENCHMARK(BM_ContainsPoint_BoostWithin)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

// A stud-sized rectangle inside the wavy outline, and one reaching out of it.
const std::vector<XY> small_inside = {{1, 0.5}, {1.045, 0.5}, {1.045, 2.9}, {1, 2.9}};
const std::vector<XY> small_across = {{8, 0.5}, {8.045, 0.5}, {8.045, 0.5 + 2.4}, {8, 2.9}};
void BM_ContainsPolygon(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Archi_polygon p = to_archi(wavy(n, 0.0, 0.0));
    const Archi_polygon in = to_archi(small_inside), across = to_archi(small_across);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.contains_polygon(in));
        benchmark::DoNotOptimize(p.contains_polygon(across));
    }
}
BENCHMARK(BM_ContainsPolygon)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);
void BM_ContainsPolygon_BoostWithin(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BPolygon p = to_boost(wavy(n, 0.0, 0.0));
    const BPolygon in = to_boost(small_inside), across = to_boost(small_across);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bg::within(in, p));
        benchmark::DoNotOptimize(bg::within(across, p));
    }
}
BENCHMARK(BM_ContainsPolygon_BoostWithin)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

// Containment against Boost.Geometry's within, timed side by side (the ratio is the figure).
void BM_Ratio_ContainsPoint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<XY> outline = wavy(n, 0.0, 0.0);
    const Archi_polygon p = to_archi(outline);
    const BPolygon q = to_boost(outline);
    const double a = 3 * std::numbers::pi / 34;
    const XY in{1.0, 0.5}, out{9.6 * std::cos(a), 9.6 * std::sin(a)};
    auto ours = [&] {
        benchmark::DoNotOptimize(p.contains_point(Archi_point(in.x, in.y, 0.0)));
        benchmark::DoNotOptimize(p.contains_point(Archi_point(out.x, out.y, 0.0)));
    };
    auto within = [&] {
        benchmark::DoNotOptimize(bg::within(BPoint(in.x, in.y), q));
        benchmark::DoNotOptimize(bg::within(BPoint(out.x, out.y), q));
    };
    paired(state, ours, within, std::max(1, 20000 / n));
}
BENCHMARK(BM_Ratio_ContainsPoint)->RangeMultiplier(10)->Range(10, 10000)->Iterations(200);
void BM_Ratio_ContainsPolygon(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<XY> outline = wavy(n, 0.0, 0.0);
    const Archi_polygon p = to_archi(outline), in = to_archi(small_inside), across = to_archi(small_across);
    const BPolygon q = to_boost(outline), bin = to_boost(small_inside), bacross = to_boost(small_across);
    auto ours = [&] {
        benchmark::DoNotOptimize(p.contains_polygon(in));
        benchmark::DoNotOptimize(p.contains_polygon(across));
    };
    auto within = [&] {
        benchmark::DoNotOptimize(bg::within(bin, q));
        benchmark::DoNotOptimize(bg::within(bacross, q));
    };
    paired(state, ours, within, std::max(1, 5000 / n));
}
BENCHMARK(BM_Ratio_ContainsPolygon)->RangeMultiplier(10)->Range(10, 10000)->Iterations(200);

// Frames of a plate and nine studs each, side by side: every frame unites into one outline.
void BM_UniteAll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Archi_polygon> parts;
    for (int i = 0; i < n; ++i) {
        const int frame = i / 10, k = i % 10;
        const double x0 = frame * 7.0;
        if (k == 0)
            parts.push_back(to_archi({{x0, 0}, {x0 + 5.445, 0}, {x0 + 5.445, 0.045}, {x0, 0.045}}));
        else
            parts.push_back(to_archi({{x0 + (k - 1) * 0.6, 0}, {x0 + (k - 1) * 0.6 + 0.045, 0},
                                      {x0 + (k - 1) * 0.6 + 0.045, 2.4}, {x0 + (k - 1) * 0.6, 2.4}}));
    }
    const Archi_poly_collection start(parts);
    for (auto _ : state) {
        Archi_poly_collection c(start);
        c.unite_all();
        benchmark::DoNotOptimize(c.count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_UniteAll)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
