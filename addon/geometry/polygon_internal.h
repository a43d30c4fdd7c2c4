// Helpers shared by the polygon files: a set of points under the kernel's point equality
// and plan boxes for the pair prefilters.
#pragma once
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <unordered_set>
#include <vector>

#include "geometry/line.h"
#include "geometry/point.h"
#include "geometry/rounding.h"

namespace Archi_frame {
class Archi_polygon;
}

namespace Archi_frame::detail {

// Archi_polygon::contains_point prepared once for many points of one polygon (the polygon
// must outlive the test and stay unchanged).
class polygon_point_test {
public:
    explicit polygon_point_test(const Archi_polygon& polygon);
    ~polygon_point_test();
    bool contains(const Archi_point& p) const;

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

// Points equal under Archi_point::operator== (x, y and z each equal at 6 decimals) share a
// key, so that the set answers in constant time what a scan of a point list would.
class point_set {
public:
    // False (and nothing stored) when an equal point is already held.
    bool insert(const Archi_point& p) {
        key k;
        if (!make_key(p, k)) return true;  // a NaN coordinate equals nothing
        return keys_.insert(k).second;
    }
    bool contains(const Archi_point& p) const {
        key k;
        return make_key(p, k) && keys_.count(k) > 0;
    }
    void reserve(std::size_t n) { keys_.reserve(n); }

private:
    struct key {
        double x, y, z;
        bool operator==(const key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct key_hash {
        std::size_t operator()(const key& k) const {
            std::uint64_t h = 1469598103934665603ull;
            for (double d : {k.x, k.y, k.z}) {
                std::uint64_t b;
                std::memcpy(&b, &d, sizeof b);
                h = (h ^ b) * 1099511628211ull;
            }
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    static bool make_key(const Archi_point& p, key& k) {
        k.x = round_to_decimals(p.x(), point_decimals) + 0.0;  // + 0.0 folds -0 into 0
        k.y = round_to_decimals(p.y(), point_decimals) + 0.0;
        k.z = round_to_decimals(p.z(), point_decimals) + 0.0;
        return !std::isnan(k.x) && !std::isnan(k.y) && !std::isnan(k.z);
    }
    std::unordered_set<key, key_hash> keys_;
};

// floor(v * 10^6 + 0.500001), the numerator of round_to_decimals(v, 6): two values round
// alike at 6 decimals exactly when these agree. False for values too large for the integer
// (beyond about 9e12) and for NaN.
inline bool rounded_key(double v, std::int64_t& k) {
    const double t = v * 1e6 + 0.500001;
    if (!(std::fabs(t) < 9e18)) return false;
    k = static_cast<std::int64_t>(t);
    if (static_cast<double>(k) > t) --k;
    return true;
}

// The set for points at z 0 whose coordinates are finite (those of a checked host record):
// the two rounded coordinates as integers, a slot of 16 bytes.
class plan_point_table {
public:
    explicit plan_point_table(std::size_t expected) {
        std::size_t cap = 16;
        while (cap < expected * 2) cap <<= 1;
        slots_.swap(spare());
        slots_.assign(cap, slot{empty, 0});
        mask_ = cap - 1;
        limit_ = cap / 2;
    }
    ~plan_point_table() {
        if (slots_.capacity() > spare().capacity()) slots_.swap(spare());
    }
    plan_point_table(const plan_point_table&) = delete;
    plan_point_table& operator=(const plan_point_table&) = delete;

    // False (and nothing stored) when an equal point is already held. Coordinates beyond
    // 9e12 in size, which do not fit the integer keys, are kept in a set of their own.
    bool insert(double x, double y) {
        std::int64_t kx, ky;
        if (!key_of(x, kx) || !key_of(y, ky)) return huge_.insert(Archi_point(x, y, 0.0));
        if (used_ >= limit_) grow();
        return place(kx, ky);
    }

private:
    static constexpr std::int64_t empty = INT64_MIN;
    struct slot {
        std::int64_t x, y;
    };
    static std::vector<slot>& spare() {
        thread_local std::vector<slot> storage;
        return storage;
    }
    static bool key_of(double v, std::int64_t& k) { return rounded_key(v, k); }
    bool place(std::int64_t kx, std::int64_t ky) {
        std::uint64_t h = static_cast<std::uint64_t>(kx) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(ky) * 0xC2B2AE3D27D4EB4Full;
        for (std::size_t i = static_cast<std::size_t>(h ^ (h >> 29)) & mask_;; i = (i + 1) & mask_) {
            slot& s = slots_[i];
            if (s.x == empty) {
                s = {kx, ky};
                ++used_;
                return true;
            }
            if (s.x == kx && s.y == ky) return false;
        }
    }
    void grow() {
        std::vector<slot> old(slots_);
        slots_.assign(old.size() * 2, slot{empty, 0});
        mask_ = slots_.size() - 1;
        limit_ = slots_.size() / 2;
        used_ = 0;
        for (const slot& s : old)
            if (s.x != empty) place(s.x, s.y);
    }
    std::vector<slot> slots_;
    std::size_t mask_ = 0, used_ = 0, limit_ = 0;
    point_set huge_;
};

// Archi_edge::is_arc for a sweep: fmod(sweep, 2pi) does not round to 0 at 6 decimals.
inline bool sweep_is_arc(double sweep) {
    if (sweep == 0.0) return false;
    return round_to_decimals(std::fmod(sweep, 2.0 * std::numbers::pi), point_decimals) != 0.0;
}

// Archi_segment::is_parallel of p->q and q->r: their polar angles equal modulo pi at 3
// decimals, that is within about 0.0005. Directions that clearly differ are told apart
// without the polar angles: both vectors at least 0.01 long (the polar form snaps a vector
// with |x| < 1e-5 to vertical, which turns one so long by at most 0.001) and more than 0.003
// apart, modulo pi. The rest are asked of the segments.
inline bool chords_parallel(const Archi_point& p, const Archi_point& q, const Archi_point& r) {
    const double ax = q.x() - p.x(), ay = q.y() - p.y(), bx = r.x() - q.x(), by = r.y() - q.y();
    const double la2 = ax * ax + ay * ay, lb2 = bx * bx + by * by;
    const double cross = ax * by - ay * bx;
    if (la2 >= 1e-4 && lb2 >= 1e-4 && cross * cross > 9e-6 * la2 * lb2) return false;
    return Archi_segment(p, q).is_parallel(Archi_segment(q, r));
}

// The vertices that Archi_polygon::remove_collinear_vertices keeps of a closed outline of n
// vertices (vertex(i) gives a vertex with its sweep): each vertex is tested against the last
// one kept before it (the outline's last vertex for the first), so that a removed vertex
// makes its successor the next one tested against the same predecessor.
template <typename Vertex>
std::vector<int> collinear_survivors(int n, Vertex vertex, bool& removed) {
    std::vector<int> keep;
    keep.reserve(static_cast<std::size_t>(n));
    removed = false;
    int r = 0;
    while (r < n) {
        const int total = static_cast<int>(keep.size()) + (n - r);
        if (total < 2) break;
        const int prev = keep.empty() ? n - 1 : keep.back();
        const int next = r + 1 < n ? r + 1 : keep.front();
        const auto& a = vertex(prev);
        const auto& v = vertex(r);
        const auto& b = vertex(next);
        if (!sweep_is_arc(a.angle()) && !sweep_is_arc(v.angle()) && chords_parallel(a, v, b)) {
            removed = true;
            ++r;
            continue;
        }
        keep.push_back(r++);
    }
    for (; r < n; ++r) keep.push_back(r);
    return keep;
}

// Plan box of a polygon or edge, for the prefilters that skip pairs which cannot meet.
struct plan_box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static plan_box of(const Archi_rect& r) {
        return {std::min(r.first().x(), r.second().x()), std::min(r.first().y(), r.second().y()),
                std::max(r.first().x(), r.second().x()), std::max(r.first().y(), r.second().y())};
    }
    // The boxes meet or lie within the margin of each other.
    bool meets(const plan_box& o, double margin) const {
        return !(o.x0 > x1 + margin || o.x1 < x0 - margin || o.y0 > y1 + margin || o.y1 < y0 - margin);
    }
    // o lies within this box, grown by the margin.
    bool holds(const plan_box& o, double margin) const {
        return o.x0 >= x0 - margin && o.x1 <= x1 + margin && o.y0 >= y0 - margin && o.y1 <= y1 + margin;
    }
};

// Far wider than anything the kernel's 6-decimal comparisons can still call equal, so that a
// prefilter never skips a pair that the full test would have accepted.
constexpr double prefilter_margin = 1e-4;

}  // namespace Archi_frame::detail
