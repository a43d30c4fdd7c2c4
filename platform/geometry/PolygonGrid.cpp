// Exact region checks on the library's integer grid.
#include "platform/geometry/PolygonGrid.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Geometry::Grid {

namespace {

using Wide = __int128;

// Twice the signed area of the triangle a, b, c: positive when c lies left of a→b. T is the
// type the products are taken in: Wide always holds them; std::int64_t does when the points'
// coordinates differ by less than 2^31 each way (as a member's do), at a fraction of the cost.
template <typename T>
inline T OrientAs(const GPoint& a, const GPoint& b, const GPoint& c) {
    return static_cast<T>(b.x - a.x) * (c.y - a.y) - static_cast<T>(b.y - a.y) * (c.x - a.x);
}
inline Wide Orient(const GPoint& a, const GPoint& b, const GPoint& c) { return OrientAs<Wide>(a, b, c); }

template <typename T>
inline int Sign(T v) {
    return (v > 0) - (v < 0);
}

// p lies within the box of a-b (it is known to lie on their line).
inline bool WithinBox(const GPoint& a, const GPoint& b, const GPoint& p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

enum class Meeting { None, Touch, Bad };

// How two edges that share no end by their place in a ring meet: not at all, at single points,
// or across each other or along a stretch; the turns taken in T (see OrientAs).
template <typename T>
Meeting ClassifyAs(const GPoint& p1, const GPoint& p2, const GPoint& q1, const GPoint& q2) {
    // Either edge's ends strictly on one side of the other's line: the edges are apart (an end
    // on the other edge would put the ends on both sides of that line, or on it).
    const int d1 = Sign(OrientAs<T>(q1, q2, p1)), d2 = Sign(OrientAs<T>(q1, q2, p2));
    if (d1 * d2 > 0) return Meeting::None;
    const int d3 = Sign(OrientAs<T>(p1, p2, q1)), d4 = Sign(OrientAs<T>(p1, p2, q2));
    if (d3 * d4 > 0) return Meeting::None;
    if (d1 * d2 < 0 && d3 * d4 < 0) return Meeting::Bad;
    if (d1 == 0 && d2 == 0 && d3 == 0 && d4 == 0) {
        const bool alongX = p1.x != p2.x;
        auto lo = [&](const GPoint& a, const GPoint& b) { return alongX ? std::min(a.x, b.x) : std::min(a.y, b.y); };
        auto hi = [&](const GPoint& a, const GPoint& b) { return alongX ? std::max(a.x, b.x) : std::max(a.y, b.y); };
        const std::int64_t from = std::max(lo(p1, p2), lo(q1, q2)), to = std::min(hi(p1, p2), hi(q1, q2));
        if (from < to) return Meeting::Bad;
        return from == to ? Meeting::Touch : Meeting::None;
    }
    if ((d1 == 0 && WithinBox(q1, q2, p1)) || (d2 == 0 && WithinBox(q1, q2, p2)) ||
        (d3 == 0 && WithinBox(p1, p2, q1)) || (d4 == 0 && WithinBox(p1, p2, q2)))
        return Meeting::Touch;
    return Meeting::None;
}

inline Meeting Classify(const GPoint& p1, const GPoint& p2, const GPoint& q1, const GPoint& q2) {
    return ClassifyAs<Wide>(p1, p2, q1, q2);
}

// 1 inside the ring of m points, 0 on it, -1 outside; coordinates doubled on both sides when
// `doubled` (so that edge midpoints can be asked exactly).
int Locate(const GPoint* ring, std::size_t m, GPoint p, bool doubled) {
    const std::int64_t f = doubled ? 2 : 1;
    bool in = false;
    for (std::size_t i = 0; i < m; ++i) {
        const GPoint& next = ring[i + 1 == m ? 0 : i + 1];
        const GPoint a{ring[i].x * f, ring[i].y * f};
        const GPoint b{next.x * f, next.y * f};
        const Wide o = Orient(a, b, p);
        if (o == 0 && WithinBox(a, b, p)) return 0;
        if ((a.y > p.y) != (b.y > p.y) && ((b.y > a.y) ? o > 0 : o < 0)) in = !in;
    }
    return in ? 1 : -1;
}

// Where the vertices and edge midpoints of `ring` (m points) lie against `other` (n points):
// whether any is inside, any outside.
void Survey(const GPoint* ring, std::size_t m, const GPoint* other, std::size_t n, bool* anyIn, bool* anyOut) {
    *anyIn = *anyOut = false;
    for (std::size_t i = 0; i < m; ++i) {
        const GPoint& a = ring[i];
        const GPoint& b = ring[i + 1 == m ? 0 : i + 1];
        for (GPoint p : {GPoint{2 * a.x, 2 * a.y}, GPoint{a.x + b.x, a.y + b.y}}) {
            const int at = Locate(other, n, p, true);
            *anyIn |= at > 0;
            *anyOut |= at < 0;
        }
    }
}

struct Box {
    std::int64_t x0, y0, x1, y1;
    bool Meets(const Box& o) const { return !(o.x0 > x1 || o.x1 < x0 || o.y0 > y1 || o.y1 < y0); }
};

struct Edge {
    std::int64_t x0, x1, y0, y1;  // the box
    std::uint32_t ring, index;
};

// Up to this many edges, the region check compares every pair rather than sweeping.
constexpr std::size_t SmallEdgeCount = 16;

// A run of consecutive edges of one ring along which x never turns back (vertical edges join
// any run). Two edges of one run that are not neighbours never meet in a ring without repeated
// points or spikes: their x ranges share at most a line x = c, which each reaches at one end
// only, and the edges between those ends run straight up or down that line. So only edges of
// different runs are compared. `first` is the ring's index of the run's first edge, `count` its
// edges, `dir` +1 where x rises along the run and -1 where it falls.
struct Chain {
    std::int64_t x0, x1, y0, y1;  // the box
    std::uint32_t ring, first, count;
    int dir;
};

// Working storage of the region check, kept from call to call on the thread. It is reached
// through a call of its own: in a shared library every use of a thread-local costs a call,
// which the compiler would otherwise repeat inside the sweep.
struct Scratch {
    std::vector<Edge> edges;
    std::vector<GPoint> points;           // every ring, each closed by its first point again
    std::vector<std::size_t> ringStart;   // where each ring's points begin
    std::vector<Chain> chains;
    std::vector<std::uint32_t> live;      // the runs the sweep has reached and not yet passed
    std::vector<std::uint64_t> order;
    std::vector<std::pair<std::int64_t, std::uint32_t>> wideOrder;
    std::vector<unsigned char> touched;
    std::vector<Box> boxes;
    std::vector<std::uint64_t> spare;
    std::vector<std::size_t> digitCounts;
};

// Sorts distinct keys of which only the low `bits` may be set: many of them by their top
// digit first (one counting pass, about a key a digit), then each run of equal top digits
// among itself, which for keys spread as a ring's edges spread is a run of one or a few; a
// few keys by comparison.
void SortKeys(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& spare, std::vector<std::size_t>& count,
              int bits) {
    if (keys.size() < 256) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    int digitBits = 7;
    while (digitBits < 20 && (std::size_t(1) << digitBits) < keys.size()) ++digitBits;
    const std::size_t digits = std::size_t(1) << digitBits;
    const int shift = bits > digitBits ? bits - digitBits : 0;
    spare.resize(keys.size());
    count.assign(2 * digits + 1, 0);  // the starts of the digits' runs, then where each is filled to
    std::size_t* start = count.data();
    std::size_t* fill = count.data() + digits + 1;
    for (const std::uint64_t k : keys) ++start[(k >> shift) + 1];
    for (std::size_t d = 1; d <= digits; ++d) start[d] += start[d - 1];
    std::copy(start, start + digits, fill);
    for (const std::uint64_t k : keys) spare[fill[k >> shift]++] = k;
    for (std::size_t d = 0; d < digits; ++d) {
        std::uint64_t* from = spare.data() + start[d];
        std::uint64_t* to = spare.data() + start[d + 1];
        if (to - from <= 1) continue;
        if (to - from > 16) {
            std::sort(from, to);
            continue;
        }
        for (std::uint64_t* a = from + 1; a < to; ++a)  // insertion sort of a short run
            for (std::uint64_t* b = a; b > from && b[-1] > b[0]; --b) std::swap(b[-1], b[0]);
    }
    keys.swap(spare);
}

// `order` holds 0..n-1 in order of left(i). Sorting small keys is much cheaper than sorting
// the items: each key holds the left end above the least one and, in its low bits, the item's
// index, when both fit in 64 bits (as they do unless the record is huge).
template <typename Left>
void OrderByLeft(std::size_t n, Left left, Scratch& w) {
    std::vector<std::uint64_t>& order = w.order;
    order.clear();
    std::int64_t least = left(0), most = least;
    for (std::size_t i = 1; i < n; ++i) {
        least = std::min(least, left(i));
        most = std::max(most, left(i));
    }
    int indexBits = 1;
    while ((std::size_t(1) << indexBits) < n) ++indexBits;
    const auto span = static_cast<std::uint64_t>(most) - static_cast<std::uint64_t>(least);
    if (indexBits < 63 && span < (std::uint64_t(1) << (64 - indexBits))) {
        const std::uint64_t mask = (std::uint64_t(1) << indexBits) - 1;
        order.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            order.push_back(((static_cast<std::uint64_t>(left(i)) - static_cast<std::uint64_t>(least)) << indexBits) | i);
        SortKeys(order, w.spare, w.digitCounts, (span == 0 ? 0 : 64 - __builtin_clzll(span)) + indexBits);
        for (std::uint64_t& key : order) key &= mask;
    } else {
        auto& wide = w.wideOrder;
        wide.clear();
        for (std::size_t i = 0; i < n; ++i) wide.emplace_back(left(i), static_cast<std::uint32_t>(i));
        std::sort(wide.begin(), wide.end());
        for (const auto& k : wide) order.push_back(k.second);
    }
}

// A run's points from its left end: point v of `count + 1`, and the ring's index of edge k
// (from point k to k + 1).
struct RunView {
    const GPoint* origin;
    std::ptrdiff_t step;
    std::uint32_t first, count;
    const GPoint& At(std::uint32_t v) const { return origin[step * static_cast<std::ptrdiff_t>(v)]; }
    std::uint32_t EdgeIndex(std::uint32_t k) const { return step > 0 ? first + k : first + count - 1 - k; }
    // The first edge whose right end lies at or right of x (count when there is none).
    std::uint32_t FirstReaching(std::int64_t x) const {
        std::uint32_t lo = 0, hi = count;
        while (lo < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            if (At(mid + 1).x < x)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
};

// A ring of m >= 3 points p[0..m] (p[m] repeating p[0]) turns straight back at no point (a
// spike) and encloses an area, decided in 128 bits. The area is summed as x_i (y_i+1 - y_i-1),
// x taken from the first point: the sum is the same from any x.
bool WideTurns(const GPoint* p, std::uint32_t m) {
    Wide twice = 0;
    for (std::uint32_t i = 0; i < m; ++i) {
        const GPoint &a = p[i == 0 ? m - 1 : i - 1], &b = p[i], &c = p[i + 1];
        twice += static_cast<Wide>(b.x - p[0].x) * (c.y - a.y);
        const std::int64_t ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        if (static_cast<Wide>(ux) * vy == static_cast<Wide>(uy) * vx && static_cast<Wide>(ux) * vx + static_cast<Wide>(uy) * vy < 0)
            return false;
    }
    return twice != 0;
}

// A run of ring k from point `first` to point `end`, among its points p: its x range from its
// ends, as x never turns back along it.
inline void AddRun(std::vector<Chain>& chains, const GPoint* p, std::uint32_t k, std::uint32_t first, std::uint32_t end,
                   int dir, std::int64_t y0, std::int64_t y1) {
    chains.push_back({std::min(p[first].x, p[end].x), std::max(p[first].x, p[end].x), y0, y1, k, first, end - first,
                      dir == 0 ? 1 : dir});  // a run straight up or down taken as rising
}

// Ring k (m points at r, no closing repeat) copied into the scratch after the rings before it,
// without its consecutive repeats, nor the last points that repeat its first, and closed by its
// first point again, so that edge i runs from point i to point i + 1; then, in one pass over the
// copy, its edges cut into runs along which x never turns back (added to the chains). Answers
// the points it keeps; for three or more, its box is noted and `turns` tells whether the ring
// turns straight back at no point (a spike) and encloses an area.
std::uint32_t ScanRing(const GPoint* r, std::size_t m, std::uint32_t k, Scratch& w, bool& turns) {
    turns = false;
    const std::size_t start = w.ringStart.back();
    // Dropping the last points that repeat the first, then the consecutive repeats, leaves what
    // dropping them the other way round leaves.
    while (m > 1 && r[m - 1] == r[0]) --m;
    if (m == 0) {
        w.ringStart.push_back(start);
        return 0;
    }
    GPoint* const p = w.points.data() + start;
    GPoint* to = p;
    *to++ = r[0];
    for (const GPoint* q = r + 1; q < r + m; ++q) {
        // Written in any case, kept where it is not the point before (the last one kept).
        *to = *q;
        to += !(q[0] == q[-1]);
    }
    const auto kept = static_cast<std::uint32_t>(to - p);
    *to = p[0];
    w.ringStart.push_back(start + kept + 1);
    if (kept < 3) return kept;
    // The turns in 64 bits, wrapping: exact when the ring spans less than 2^31 steps each way,
    // which the box tells at the end (and the area then lies within 2^63 for a ring that does
    // not meet itself, while one that does is refused all the same). The area is summed as
    // x_i (y_i+1 - y_i-1), which wrapping leaves the same from any x.
    std::uint64_t twice = 0;
    bool spike = false;
    auto ux = static_cast<std::uint64_t>(p[0].x - p[kept - 1].x), uy = static_cast<std::uint64_t>(p[0].y - p[kept - 1].y);
    const std::size_t runsBefore = w.chains.size();
    int runDir = 0;  // the run being cut: x rising (1), falling (-1) or not yet moved
    std::uint32_t runFirst = 0;
    std::int64_t runY0 = p[0].y, runY1 = p[0].y;
    GPoint b = p[0];
    for (const GPoint* at = p + 1; at <= p + kept; ++at) {
        // The turn at b, from the edge into it (u) to the edge out of it (v), which ends at c.
        const GPoint c = *at;
        const auto vx = static_cast<std::uint64_t>(c.x - b.x), vy = static_cast<std::uint64_t>(c.y - b.y);
        twice += static_cast<std::uint64_t>(b.x) * (uy + vy);
        // A spike: the ring runs out along an edge and straight back.
        spike |= ux * vy == uy * vx && static_cast<std::int64_t>(ux * vx + uy * vy) < 0;
        const int dir = (c.x > b.x) - (c.x < b.x);
        if (dir * runDir < 0) {  // x turns back at b
            const auto i = static_cast<std::uint32_t>(at - p - 1);
            AddRun(w.chains, p, k, runFirst, i, runDir, runY0, runY1);
            runFirst = i;
            runY0 = runY1 = b.y;
            runDir = dir;
        } else if (runDir == 0) {
            runDir = dir;
        }
        runY0 = std::min(runY0, c.y);
        runY1 = std::max(runY1, c.y);
        ux = vx;
        uy = vy;
        b = c;
    }
    AddRun(w.chains, p, k, runFirst, kept, runDir, runY0, runY1);
    // The ring's box, from its runs' boxes: together they hold every point.
    Box box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (std::size_t i = runsBefore; i < w.chains.size(); ++i) {
        const Chain& run = w.chains[i];
        box = {std::min(box.x0, run.x0), std::min(box.y0, run.y0), std::max(box.x1, run.x1), std::max(box.y1, run.y1)};
    }
    w.boxes.push_back(box);
    const bool narrow = static_cast<std::uint64_t>(box.x1) - static_cast<std::uint64_t>(box.x0) < (std::uint64_t(1) << 31) &&
                        static_cast<std::uint64_t>(box.y1) - static_cast<std::uint64_t>(box.y0) < (std::uint64_t(1) << 31);
    turns = narrow ? !spike && twice != 0 : WideTurns(p, kept);
    return kept;
}

[[gnu::noinline]] Scratch& ScratchOfThread() {
    thread_local Scratch scratch;
    return scratch;
}

}  // namespace

Wide TwiceArea(const GPoint* ring, std::size_t m) {
    if (m < 3) return 0;
    // The sum of x_i (y_i+1 - y_i-1), x taken from the first point: the same sum as the
    // triangles' about that point, at one product a point.
    const std::int64_t ox = ring[0].x;
    Wide twice = static_cast<Wide>(ring[m - 1].x - ox) * (ring[0].y - ring[m - 2].y);
    for (std::size_t i = 1; i + 1 < m; ++i) twice += static_cast<Wide>(ring[i].x - ox) * (ring[i + 1].y - ring[i - 1].y);
    return twice;
}

int Locate(const std::vector<GPoint>& ring, GPoint p) { return Locate(ring.data(), ring.size(), p, false); }

namespace {

// Ring b joined into ring a along an edge that a runs P→Q and b runs Q→P; false when they
// share no such edge.
bool JoinAlongSharedEdge(std::vector<GPoint>& a, const std::vector<GPoint>& b) {
    const std::size_t m = a.size(), n = b.size();
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (!(a[i] == b[(j + 1) % n] && a[(i + 1) % m] == b[j])) continue;
            std::vector<GPoint> joined(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(i) + 1);  // .. P
            for (std::size_t k = 2; k < n; ++k) joined.push_back(b[(j + k) % n]);                     // b after P, before Q
            joined.insert(joined.end(), a.begin() + static_cast<std::ptrdiff_t>(i) + 1, a.end());    // Q ..
            a.swap(joined);
            return true;
        }
    return false;
}

// Drops the spikes of a ring: a point whose neighbours are the same point goes with one of them.
void DropSpikes(std::vector<GPoint>& r) {
    for (bool changed = true; changed && r.size() >= 3;) {
        changed = false;
        const std::size_t m = r.size();
        for (std::size_t k = 0; k < m; ++k)
            if (r[(k + m - 1) % m] == r[(k + 1) % m]) {
                const std::size_t next = (k + 1) % m;
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(std::max(k, next)));
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(std::min(k, next)));
                changed = true;
                break;
            }
    }
}

}  // namespace

bool MendRegion(std::vector<std::vector<GPoint>>& rings) {
    for (std::size_t guard = 0; guard <= rings.size(); ++guard) {
        if (FormsRegion(rings)) return true;
        bool joined = false;
        for (std::size_t a = 0; a < rings.size() && !joined; ++a)
            for (std::size_t b = std::max<std::size_t>(a + 1, 1); b < rings.size() && !joined; ++b)
                if (JoinAlongSharedEdge(rings[a], rings[b])) {
                    DropSpikes(rings[a]);
                    rings.erase(rings.begin() + static_cast<std::ptrdiff_t>(b));
                    joined = true;
                }
        if (!joined) return false;
    }
    return FormsRegion(rings);
}

namespace {

inline bool Before(const GPoint& a, const GPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// An edge of the boundary being traced, from one point to the next.
struct Step {
    GPoint from, to;
};

// Each edge of the rings, cut at the points of `points` (sorted by Before, without repeats) that
// lie inside it, into `steps` in the ring's direction.
void CutEdges(const std::vector<std::vector<GPoint>>& rings, const std::vector<GPoint>& points, std::vector<Step>& steps) {
    std::vector<std::pair<Wide, GPoint>> inside;  // points on an edge, by their distance along it
    for (const std::vector<GPoint>& r : rings)
        for (std::size_t i = 0; i < r.size(); ++i) {
            const GPoint a = r[i], b = r[i + 1 == r.size() ? 0 : i + 1];
            if (a == b) continue;
            inside.clear();
            const std::int64_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
            const std::int64_t y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
            auto at = std::lower_bound(points.begin(), points.end(), GPoint{x0, y0}, Before);
            for (; at != points.end() && at->x <= x1; ++at) {
                const GPoint v = *at;
                if (v.y < y0 || v.y > y1 || v == a || v == b || Orient(a, b, v) != 0) continue;
                inside.emplace_back(static_cast<Wide>(v.x - a.x) * (b.x - a.x) + static_cast<Wide>(v.y - a.y) * (b.y - a.y), v);
            }
            std::sort(inside.begin(), inside.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
            GPoint from = a;
            for (const auto& [along, v] : inside) {
                steps.push_back({from, v});
                from = v;
            }
            steps.push_back({from, b});
        }
}

// The steps left once every stretch run both ways is taken out: for each stretch, as many runs
// as one way has more than the other, that way.
void CancelOpposites(std::vector<Step>& steps) {
    auto lo = [](const Step& s) { return Before(s.from, s.to) ? s.from : s.to; };
    auto hi = [](const Step& s) { return Before(s.from, s.to) ? s.to : s.from; };
    std::sort(steps.begin(), steps.end(), [&](const Step& a, const Step& b) {
        const GPoint la = lo(a), lb = lo(b);
        if (!(la == lb)) return Before(la, lb);
        return Before(hi(a), hi(b));
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < steps.size();) {
        std::size_t j = i;
        long long net = 0;  // runs from the lower point up, less runs down
        const GPoint l = lo(steps[i]), h = hi(steps[i]);
        for (; j < steps.size() && lo(steps[j]) == l && hi(steps[j]) == h; ++j) net += steps[j].from == l ? 1 : -1;
        for (long long k = 0; k < std::llabs(net); ++k) steps[kept++] = net > 0 ? Step{l, h} : Step{h, l};
        i = j;
    }
    steps.resize(kept);
}

// How far counter-clockwise from direction (bx, by) the direction (ux, uy) lies, as an order:
// first the half turn it lies in (the direction itself first), then within it.
struct TurnFrom {
    std::int64_t bx, by;
    int Half(std::int64_t ux, std::int64_t uy) const {
        const Wide cross = static_cast<Wide>(bx) * uy - static_cast<Wide>(by) * ux;
        const Wide dot = static_cast<Wide>(bx) * ux + static_cast<Wide>(by) * uy;
        return cross > 0 || (cross == 0 && dot > 0) ? 0 : 1;
    }
    // (ux, uy) lies less far round than (vx, vy).
    bool Less(std::int64_t ux, std::int64_t uy, std::int64_t vx, std::int64_t vy) const {
        const int hu = Half(ux, uy), hv = Half(vx, vy);
        if (hu != hv) return hu < hv;
        return static_cast<Wide>(ux) * vy - static_cast<Wide>(uy) * vx > 0;
    }
};

}  // namespace

bool DissolveSharedEdges(std::vector<std::vector<GPoint>>& rings) {
    std::vector<GPoint> points;
    for (const std::vector<GPoint>& r : rings) points.insert(points.end(), r.begin(), r.end());
    std::sort(points.begin(), points.end(), Before);
    points.erase(std::unique(points.begin(), points.end()), points.end());
    std::vector<Step> steps;
    CutEdges(rings, points, steps);
    CancelOpposites(steps);
    // The steps out of each point together, in order of their first points.
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return Before(a.from, b.from); });
    std::vector<unsigned char> used(steps.size(), 0);
    auto outOf = [&](const GPoint& p) {
        const auto range = std::equal_range(steps.begin(), steps.end(), Step{p, p},
                                            [](const Step& a, const Step& b) { return Before(a.from, b.from); });
        return std::pair<std::size_t, std::size_t>(range.first - steps.begin(), range.second - steps.begin());
    };
    rings.clear();
    for (std::size_t first = 0; first < steps.size(); ++first) {
        if (used[first]) continue;
        std::vector<GPoint> ring;
        std::size_t at = first;
        used[at] = 1;
        for (;;) {
            ring.push_back(steps[at].from);
            // The step out of where this one ends that turns most sharply left: the one lying
            // furthest round counter-clockwise from the way back. Steps not yet taken only,
            // but the ring's first step closes it when it is the one.
            const Step& in = steps[at];
            const TurnFrom back{in.from.x - in.to.x, in.from.y - in.to.y};
            const auto [b, e] = outOf(in.to);
            std::size_t best = steps.size();
            for (std::size_t k = b; k < e; ++k) {
                if (used[k] && k != first) continue;
                if (best == steps.size() ||
                    back.Less(steps[best].to.x - steps[best].from.x, steps[best].to.y - steps[best].from.y,
                              steps[k].to.x - steps[k].from.x, steps[k].to.y - steps[k].from.y))
                    best = k;
            }
            if (best == steps.size()) return false;  // the edges do not close into a ring
            if (best == first) break;
            used[best] = 1;
            at = best;
        }
        if (ring.size() >= 3) rings.push_back(std::move(ring));
    }
    return true;
}

bool PassesEachPointOnce(const std::vector<GPoint>& ring) {
    // A small ring is compared pair by pair, a larger one through a table of its points.
    bool repeats = false;
    if (ring.size() <= 24) {
        for (std::size_t i = 0; i < ring.size() && !repeats; ++i)
            for (std::size_t j = i + 1; j < ring.size() && !repeats; ++j) repeats = ring[i] == ring[j];
    } else {
        // An open-addressed table of the points seen, its slots told apart by a stamp.
        struct Seen {
            std::vector<GPoint> points;
            std::vector<std::uint32_t> stamps;
            std::uint32_t stamp = 0;
        };
        thread_local Seen shared;
        Seen& seen = shared;  // the thread-local's address taken once, not in the loop
        std::size_t cap = 64;
        while (cap < ring.size() * 2) cap <<= 1;
        if (seen.stamps.size() < cap) {
            seen.points.assign(cap, GPoint{0, 0});
            seen.stamps.assign(cap, 0);
            seen.stamp = 0;
        }
        if (++seen.stamp == 0) {
            std::fill(seen.stamps.begin(), seen.stamps.end(), 0);
            seen.stamp = 1;
        }
        const std::size_t mask = seen.stamps.size() - 1;
        std::uint32_t* stamps = seen.stamps.data();
        GPoint* points = seen.points.data();
        const std::uint32_t stamp = seen.stamp;
        for (std::size_t k = 0; k < ring.size() && !repeats; ++k) {
            const GPoint& p = ring[k];
            const std::uint64_t h = static_cast<std::uint64_t>(p.x) * 0x9E3779B97F4A7C15ull ^
                                    static_cast<std::uint64_t>(p.y) * 0xC2B2AE3D27D4EB4Full;
            for (std::size_t i = static_cast<std::size_t>(h ^ (h >> 29)) & mask;; i = (i + 1) & mask) {
                if (stamps[i] != stamp) {
                    stamps[i] = stamp;
                    points[i] = p;
                    break;
                }
                if (points[i] == p) {
                    repeats = true;
                    break;
                }
            }
        }
    }
    return !repeats;
}

void SplitAtPinches(const std::vector<GPoint>& ring, std::vector<std::vector<GPoint>>& loops) {
    loops.clear();
    // Most rings pass each point once.
    if (PassesEachPointOnce(ring)) {
        loops.push_back(ring);
        return;
    }
    // Walk the ring keeping the points since the last closed loop; meeting one of them again
    // closes the loop that runs from it round to here.
    std::vector<GPoint> stack;
    for (const GPoint& p : ring) {
        auto at = std::find(stack.begin(), stack.end(), p);
        if (at == stack.end()) {
            stack.push_back(p);
            continue;
        }
        loops.emplace_back(at, stack.end());
        stack.erase(at + 1, stack.end());
    }
    if (stack.size() >= 3) loops.push_back(std::move(stack));
    // Loops of fewer than three points enclose nothing.
    loops.erase(std::remove_if(loops.begin(), loops.end(), [](const std::vector<GPoint>& l) { return l.size() < 3; }),
                loops.end());
}

namespace {

// -2^31 < v < 2^31: steps that multiply exactly in 64 bits.
inline bool Narrow(std::int64_t v) { return static_cast<std::uint64_t>(v) + 0x7FFFFFFFu < 0xFFFFFFFFu; }

// The half turn a direction lies in: 0 for angles in [0, pi), 1 for [pi, 2pi).
inline int HalfOf(std::int64_t x, std::int64_t y) { return (y < 0) | ((y == 0) & (x < 0)); }

// The edges a[0]-a[1] and b[0]-b[1], whose differences are narrow, meet. Called apart, so that
// the loop over the pairs keeps its values in registers.
[[gnu::noinline]] bool NarrowEdgesMeet(const GPoint* a, const GPoint* b) {
    return ClassifyAs<std::int64_t>(a[0], a[1], b[0], b[1]) != Meeting::None;
}

// Every edge of the ring p[0..m] (closed by p[m] == p[0]) passes strictly left of the point c
// (Left) or strictly right of it, and the ring goes round c once. Each edge then turns about c
// one way by less than a half turn, so the ring crosses the line y = c.y once upwards and once
// downwards per round (on either side of c): it goes round once when its points pass from
// above that line to on or below it, or back, exactly twice. The ring's points lie less than
// 2^31 steps from c each way.
template <bool Left>
bool GoesRoundOnce(const GPoint* p, std::size_t m, std::int64_t cx, std::int64_t cy) {
    std::int64_t ax = p[0].x - cx, ay = p[0].y - cy;
    bool below = ay <= 0;
    int changes = 0;
    for (std::size_t k = 1; k <= m; ++k) {
        const std::int64_t bx = p[k].x - cx, by = p[k].y - cy;
        const std::int64_t cross = ax * by - ay * bx;
        if (Left ? cross <= 0 : cross >= 0) return false;
        const bool bBelow = by <= 0;
        changes += bBelow != below;
        below = bBelow;
        ax = bx;
        ay = by;
    }
    return changes == 2;
}

// A ring whose every edge passes strictly the same way round one point, and which goes round
// that point once, is star-shaped from it: each ray from the point meets the ring once, so the
// ring forms a region, turning as its edges pass the point. The point tried is the mean of the
// ring's points, from which most small outlines that are not convex are seen whole (a nog
// across a stud, a notched member; not a T or an L with long arms, which are left to the
// edges' pairs). The ring p[0..m], closed by p[m] == p[0], spans less than 2^31 steps each way
// (so the mean lies within it and every product is exact); sx and sy sum its points' steps
// from p[0]. 1 or -1 when the ring is shown so, 0 when it is not (which decides nothing).
int StarSense(const GPoint* p, std::size_t m, std::int64_t sx, std::int64_t sy) {
    const auto n = static_cast<std::int64_t>(m);
    const std::int64_t cx = p[0].x + sx / n, cy = p[0].y + sy / n;
    const std::int64_t cross = (p[0].x - cx) * (p[1].y - cy) - (p[0].y - cy) * (p[1].x - cx);
    if (cross > 0) return GoesRoundOnce<true>(p, m, cx, cy) ? 1 : 0;
    if (cross < 0) return GoesRoundOnce<false>(p, m, cx, cy) ? -1 : 0;
    return 0;
}

}  // namespace

// A ring that turns one way only (left or right throughout), or runs straight on, at every
// vertex and goes round exactly once is convex, and so encloses an area without meeting
// itself: such a ring forms a region on its own, decided in one pass. Each edge is taken once,
// as the edge out of one vertex and then into the next (the first turn is from the closing
// edge into edge 0). Turning one way by less than a half turn at each vertex, the direction
// passes into the other half turn exactly twice per round, whichever way it turns: so the ring
// goes round once when its direction changes half twice.
bool IsConvexRing(const GPoint* r, std::size_t m) {
    if (m < 3) return false;
    std::int64_t ux = r[0].x - r[m - 1].x, uy = r[0].y - r[m - 1].y;
    if (ux == 0 && uy == 0) return false;
    bool uNarrow = Narrow(ux) && Narrow(uy);
    int uHalf = HalfOf(ux, uy);
    std::size_t changes = 0;
    bool left = false, right = false;
    for (std::size_t i = 0; i < m; ++i) {
        const GPoint &b = r[i], &c = r[i + 1 < m ? i + 1 : 0];
        const std::int64_t vx = c.x - b.x, vy = c.y - b.y;
        if (vx == 0 && vy == 0) return false;
        const bool vNarrow = Narrow(vx) && Narrow(vy);
        const int turn = uNarrow && vNarrow ? Sign(ux * vy - uy * vx)
                                            : Sign(static_cast<Wide>(ux) * vy - static_cast<Wide>(uy) * vx);
        if (turn == 0 && static_cast<Wide>(ux) * vx + static_cast<Wide>(uy) * vy < 0) return false;  // straight back
        left |= turn > 0;
        right |= turn < 0;
        if (left && right) return false;
        const int vHalf = HalfOf(vx, vy);
        changes += vHalf != uHalf;
        ux = vx;
        uy = vy;
        uNarrow = vNarrow;
        uHalf = vHalf;
    }
    return left != right && changes == 2;
}

// The checks of FormsRegion for a ring of its own, in 64 bits: the ring's coordinates span less
// than 2^31 steps each way, so every difference of two of its points is narrow. A ring seen
// whole from its points' mean (every convex ring, and most small outlines that are not) is
// answered by StarSense; any other by its area and its edges pair by pair.
int SmallRingSense(const GPoint* r, std::size_t m) {
    if (m > SmallRingPoints) return SenseUnknown;
    if (m < 3) return 0;
    // The ring copied, closed by its first point, with its box and the steps from r[0] summed
    // (wrapping, exact once the span is known narrow) for the mean.
    auto diff = [](std::int64_t a, std::int64_t b) { return static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b); };
    GPoint p[SmallRingPoints + 1];
    std::int64_t x0 = r[0].x, x1 = x0, y0 = r[0].y, y1 = y0;
    std::uint64_t sx = 0, sy = 0;
    for (std::size_t k = 0; k < m; ++k) {
        p[k] = r[k];
        x0 = std::min(x0, r[k].x);
        x1 = std::max(x1, r[k].x);
        y0 = std::min(y0, r[k].y);
        y1 = std::max(y1, r[k].y);
        sx += diff(r[k].x, r[0].x);
        sy += diff(r[k].y, r[0].y);
    }
    if (diff(x1, x0) > 0x7FFFFFFFu || diff(y1, y0) > 0x7FFFFFFFu) return SenseUnknown;
    p[m] = r[0];
    return CopiedRingSense(p, m, static_cast<std::int64_t>(sx), static_cast<std::int64_t>(sy));
}

int CopiedRingSense(const GPoint* p, std::size_t m, std::int64_t sx, std::int64_t sy) {
    if (const int sense = StarSense(p, m, sx, sy); sense != 0) return sense;
    // The area summed as TwiceArea takes it, as x_i (y_i+1 - y_i-1) from p[0]'s x, wrapping in 64
    // bits: exact for a ring that forms a region, and one that does not is refused all the same;
    // and the edges' boxes. The ring is only searched for repeated points here: a spike makes
    // two edges that are no neighbours meet, or (in a triangle) the area naught, and so is
    // refused below unless a repeated point comes first.
    std::int64_t bx0[SmallRingPoints], bx1[SmallRingPoints], by0[SmallRingPoints], by1[SmallRingPoints];
    std::uint64_t twice = 0;
    bool repeats = false;
    std::int64_t yBefore = p[m - 1].y;
    for (std::size_t k = 0; k < m; ++k) {
        const GPoint a = p[k], b = p[k + 1];
        repeats |= a == b;
        twice += static_cast<std::uint64_t>(a.x - p[0].x) * static_cast<std::uint64_t>(b.y - yBefore);
        yBefore = a.y;
        bx0[k] = std::min(a.x, b.x);
        bx1[k] = std::max(a.x, b.x);
        by0[k] = std::min(a.y, b.y);
        by1[k] = std::max(a.y, b.y);
    }
    if (repeats) {  // which comes first decides
        std::int64_t wx = p[0].x - p[m - 1].x, wy = p[0].y - p[m - 1].y;
        for (std::size_t i = 0; i < m; ++i) {
            const std::int64_t vx = p[i + 1].x - p[i].x, vy = p[i + 1].y - p[i].y;
            if (vx == 0 && vy == 0) return SenseUnknown;
            if (wx * vy == wy * vx && wx * vx + wy * vy < 0) return 0;
            wx = vx;
            wy = vy;
        }
    }
    if (twice == 0) return 0;
    // Every two edges that are not neighbours, where their boxes meet.
    for (std::size_t i = 0; i + 2 < m; ++i) {
        const std::int64_t ax0 = bx0[i], ax1 = bx1[i], ay0 = by0[i], ay1 = by1[i];
        for (std::size_t j = i + 2, last = i == 0 ? m - 1 : m; j < last; ++j) {
            if (bx0[j] > ax1 || bx1[j] < ax0 || by0[j] > ay1 || by1[j] < ay0) continue;
            if (NarrowEdgesMeet(p + i, p + j)) return 0;
        }
    }
    return static_cast<std::int64_t>(twice) > 0 ? 1 : -1;
}

namespace {

// Readies the scratch for rings of `points` points in all, n of them.
void StartRings(Scratch& w, std::size_t points, std::size_t n) {
    // Room for every ring closed by its first point; written over, never cleared.
    if (w.points.size() < points + n) w.points.resize(points + n);
    w.ringStart.assign(1, 0);
    w.chains.clear();
    w.boxes.clear();
}

// The rest of FormsRegion once all n rings are copied and scanned: the edges of different rings,
// and of one ring apart from its runs, compared; then where the rings lie against each other.
bool CopiedFormRegion(Scratch& w, std::size_t n) {
    std::vector<GPoint>& points = w.points;
    std::vector<std::size_t>& ringStart = w.ringStart;
    std::vector<Chain>& chains = w.chains;
    std::vector<Box>& boxes = w.boxes;
    const std::size_t total = ringStart[n] - n;  // the edges of all rings
    auto sizeOf = [&](std::size_t k) { return ringStart[k + 1] - ringStart[k] - 1; };
    auto ringAt = [&](std::size_t k) { return points.data() + ringStart[k]; };
    // touched[k * n + j]: rings k and j meet at a point.
    std::vector<unsigned char>& touched = w.touched;
    touched.assign(n > 1 ? n * n : 0, 0);
    unsigned char* touches = touched.data();
    // Edge ia of ring ka and edge ie of ring ke, whose boxes meet: false when they make the
    // rings no region.
    auto pairPasses = [&](std::uint32_t ka, std::uint32_t ia, std::uint32_t ke, std::uint32_t ie) {
        if (ka == ke) {
            const std::uint32_t last = static_cast<std::uint32_t>(sizeOf(ka)) - 1;
            if (ia + 1 == ie || ie + 1 == ia || (ia == 0 && ie == last) || (ie == 0 && ia == last)) return true;  // neighbours
        }
        const GPoint* pa = points.data() + ringStart[ka] + ia;
        const GPoint* pe = points.data() + ringStart[ke] + ie;
        const Meeting meet = Classify(pa[0], pa[1], pe[0], pe[1]);
        if (meet == Meeting::Bad) return false;
        if (meet == Meeting::Touch) {
            if (ka == ke) return false;  // a ring that meets itself
            touches[ka * n + ke] = touches[ke * n + ka] = 1;
        }
        return true;
    };
    auto compare = [&](const Edge& a, const Edge& e) { return pairPasses(a.ring, a.index, e.ring, e.index); };
    if (total <= SmallEdgeCount) {
        std::vector<Edge>& edges = w.edges;
        edges.clear();
        for (std::uint32_t k = 0; k < n; ++k) {
            const GPoint* p = points.data() + ringStart[k];
            for (std::uint32_t i = 0, m = static_cast<std::uint32_t>(sizeOf(k)); i < m; ++i) {
                const GPoint &a = p[i], &b = p[i + 1];
                edges.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), k, i});
            }
        }
        // A few edges (a member's outline) are compared pair by pair, as cheap as sorting them.
        // A ring's edges are listed together in its order, so an edge's neighbours are the
        // next one and, for a ring's first edge, its last: those pairs always pass and are
        // skipped before their boxes are compared.
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const Edge& a = edges[i];
            const std::size_t last = a.index == 0 ? i + sizeOf(a.ring) - 1 : edges.size();
            for (std::size_t j = i + 2; j < edges.size(); ++j) {
                const Edge& e = edges[j];
                if (j == last) continue;
                if (a.x1 >= e.x0 && e.x1 >= a.x0 && a.y1 >= e.y0 && e.y1 >= a.y0 && !compare(a, e)) return false;
            }
            if (i + 1 < edges.size() && edges[i + 1].ring != a.ring) {  // the next ring's first edge
                const Edge& e = edges[i + 1];
                if (a.x1 >= e.x0 && e.x1 >= a.x0 && a.y1 >= e.y0 && e.y1 >= a.y0 && !compare(a, e)) return false;
            }
        }
    } else {
        // Every pair of edges of different runs whose boxes meet: the runs' boxes are swept
        // from left to right, and two runs whose boxes meet are walked together from the left,
        // each edge of one against the edges of the other that share its x range.
        auto viewOf = [&](const Chain& c) {
            const GPoint* base = points.data() + ringStart[c.ring] + c.first;
            return c.dir > 0 ? RunView{base, 1, c.first, c.count} : RunView{base + c.count, -1, c.first, c.count};
        };
        auto walk = [&](const Chain& ca, const Chain& cb) {
            const RunView a = viewOf(ca), b = viewOf(cb);
            const std::int64_t from = std::max(ca.x0, cb.x0);
            std::uint32_t l = b.FirstReaching(from);
            for (std::uint32_t k = a.FirstReaching(from); k < a.count; ++k) {
                const GPoint &p1 = a.At(k), &p2 = a.At(k + 1);
                if (p1.x > cb.x1) break;
                const std::int64_t y0 = std::min(p1.y, p2.y), y1 = std::max(p1.y, p2.y);
                if (y1 < cb.y0 || y0 > cb.y1) continue;  // the edge passes above or below the other run
                while (l < b.count && b.At(l + 1).x < p1.x) ++l;
                for (std::uint32_t j = l; j < b.count; ++j) {
                    const GPoint &q1 = b.At(j), &q2 = b.At(j + 1);
                    if (q1.x > p2.x) break;
                    if (std::max(q1.y, q2.y) < y0 || std::min(q1.y, q2.y) > y1) continue;
                    if (!pairPasses(ca.ring, a.EdgeIndex(k), cb.ring, b.EdgeIndex(j))) return false;
                }
            }
            return true;
        };
        OrderByLeft(chains.size(), [&](std::size_t i) { return chains[i].x0; }, w);
        std::vector<std::uint32_t>& live = w.live;
        live.clear();
        for (const std::uint64_t at : w.order) {
            const Chain& c = chains[at];
            // Runs that end left of this one are dropped as the others are compared with it.
            std::size_t keep = 0;
            for (std::size_t k = 0, m = live.size(); k < m; ++k) {
                const Chain& a = chains[live[k]];
                if (a.x1 < c.x0) continue;
                live[keep++] = live[k];
                if (a.y1 >= c.y0 && a.y0 <= c.y1 && !walk(a, c)) return false;
            }
            live.resize(keep);
            live.push_back(static_cast<std::uint32_t>(at));
        }
    }
    // Rings that do not meet lie wholly inside or outside each other: one point tells. Rings that
    // touch are surveyed by every vertex and edge midpoint.
    auto inside = [&](std::size_t k, std::size_t j, bool* anyIn, bool* anyOut) {  // ring k against ring j
        if (touched.empty() || !touched[k * n + j]) {
            const int at = Locate(ringAt(j), sizeOf(j), ringAt(k)[0], false);
            *anyIn = at > 0;
            *anyOut = at < 0;
        } else {
            Survey(ringAt(k), sizeOf(k), ringAt(j), sizeOf(j), anyIn, anyOut);
        }
    };
    for (std::size_t k = 1; k < n; ++k) {
        bool in = false, out = false;
        if (!boxes[0].Meets(boxes[k])) return false;
        inside(k, 0, &in, &out);
        if (out || !in) return false;  // a hole outside its outline
        for (std::size_t j = k + 1; j < n; ++j) {
            if (!boxes[j].Meets(boxes[k])) continue;
            inside(k, j, &in, &out);
            if (in) return false;  // hole k inside hole j, or overlapping it
            inside(j, k, &in, &out);
            if (in) return false;
        }
    }
    return true;
}

// The single ring decided at once where it can be: 1 it forms a region, 0 it does not, else
// SenseUnknown.
int SingleRing(const GPoint* r, std::size_t m) {
    const int sense = SmallRingSense(r, m);
    if (sense != SenseUnknown) return sense != 0;
    return IsConvexRing(r, m) ? 1 : SenseUnknown;
}

}  // namespace

bool FormsRegion(std::vector<std::vector<GPoint>>& rings) {
    // Most rings of members, and of the results of booleans on them, are a small outline of
    // their own, decided at once; so is a convex ring of any size.
    if (rings.size() == 1) {
        if (const int single = SingleRing(rings[0].data(), rings[0].size()); single != SenseUnknown) return single != 0;
    }
    Scratch& w = ScratchOfThread();
    std::size_t total = 0;
    for (const std::vector<GPoint>& r : rings) total += r.size();
    StartRings(w, total, rings.size());
    // Each ring in one pass once its repeats are dropped (from the ring too): its area summed, its
    // spikes looked for and its edges cut into runs along which x never turns back.
    for (std::uint32_t k = 0; k < rings.size(); ++k) {
        std::vector<GPoint>& r = rings[k];
        bool turns = false;
        const std::uint32_t m = ScanRing(r.data(), r.size(), k, w, turns);
        if (m != r.size()) r.assign(w.points.data() + w.ringStart[k], w.points.data() + w.ringStart[k] + m);
        if (!turns) return false;
    }
    return CopiedFormRegion(w, rings.size());
}

bool FormsRegion(const GPoint* points, const std::uint32_t* sizes, std::size_t n) {
    if (n == 1) {
        if (const int single = SingleRing(points, sizes[0]); single != SenseUnknown) return single != 0;
    }
    Scratch& w = ScratchOfThread();
    std::size_t total = 0;
    for (std::size_t k = 0; k < n; ++k) total += sizes[k];
    StartRings(w, total, n);
    for (std::uint32_t k = 0; k < n; ++k) {
        bool turns = false;
        ScanRing(points, sizes[k], k, w, turns);
        points += sizes[k];
        if (!turns) return false;
    }
    return CopiedFormRegion(w, n);
}

}  // namespace Geometry::Grid
