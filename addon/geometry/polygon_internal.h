// Helpers shared by the polygon files: a set of points under the kernel's point equality
// and plan boxes for the pair prefilters.
#pragma once
#include <algorithm>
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

// The same set for many points at once: open addressing over the rounded coordinates, no
// allocation per point.
class point_table {
public:
    explicit point_table(std::size_t expected) {
        std::size_t cap = 16;
        while (cap < expected * 2) cap <<= 1;
        slots_.assign(cap, slot{});
        mask_ = cap - 1;
    }
    // False (and nothing stored) when an equal point is already held.
    bool insert(const Archi_point& p) {
        // round_to_decimals(v, 6) is floor(v * 10^6 + 0.500001) / 10^6; two values round alike
        // exactly when the floors agree, so the floors serve as the key.
        const double k[3] = {key_of(p.x()), key_of(p.y()), key_of(p.z())};
        if (std::isnan(k[0]) || std::isnan(k[1]) || std::isnan(k[2])) return true;  // equals nothing
        if (2 * (used_ + 1) > slots_.size()) grow();
        return place(k);
    }

private:
    static double key_of(double v) { return v == 0.0 ? 0.0 : std::floor(v * 1e6 + 0.500001) + 0.0; }
    struct slot {
        double k[3] = {0, 0, 0};
        bool full = false;
    };
    static std::size_t hash(const double* k) {
        std::uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < 3; ++i) {
            std::uint64_t b;
            std::memcpy(&b, &k[i], sizeof b);
            h = (h ^ b) * 1099511628211ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
    bool place(const double* k) {
        for (std::size_t i = hash(k) & mask_;; i = (i + 1) & mask_) {
            slot& s = slots_[i];
            if (!s.full) {
                std::copy(k, k + 3, s.k);
                s.full = true;
                ++used_;
                return true;
            }
            if (s.k[0] == k[0] && s.k[1] == k[1] && s.k[2] == k[2]) return false;
        }
    }
    void grow() {
        std::vector<slot> old;
        old.swap(slots_);
        slots_.assign(old.size() * 2, slot{});
        mask_ = slots_.size() - 1;
        used_ = 0;
        for (const slot& s : old)
            if (s.full) place(s.k);
    }
    std::vector<slot> slots_;
    std::size_t mask_ = 0, used_ = 0;
};

// Archi_edge::is_arc for a sweep: fmod(sweep, 2pi) does not round to 0 at 6 decimals.
inline bool sweep_is_arc(double sweep) {
    if (sweep == 0.0) return false;
    return round_to_decimals(std::fmod(sweep, 2.0 * std::numbers::pi), point_decimals) != 0.0;
}

// Archi_segment::is_parallel of p->q and q->r. Directions that clearly differ (both vectors
// long enough for their polar angles to be sound, and more than half a degree apart) are
// told apart without the polar angles; the rest are asked of the segments.
inline bool chords_parallel(const Archi_point& p, const Archi_point& q, const Archi_point& r) {
    const double ax = q.x() - p.x(), ay = q.y() - p.y(), bx = r.x() - q.x(), by = r.y() - q.y();
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la >= 0.01 && lb >= 0.01 && std::fabs(ax * by - ay * bx) > 0.01 * la * lb) return false;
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
