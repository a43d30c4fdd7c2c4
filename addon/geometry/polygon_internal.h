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
    const Archi_polygon& polygon_;
    // The sight-line test, prepared at the first point that the crossings cannot answer.
    mutable std::unique_ptr<impl> impl_;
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

// The set for the points pts[0 .. count - 1] of one contour at z 0 whose coordinates are
// finite (those of a checked host record), taken by their index: two points are equal when
// their rounded coordinates are. A slot of 8 bytes holds the index of its point and some bits
// of the point's hash that tell most others apart (the keys of a point met while probing are
// worked out again from its coordinates only where those agree), so that the table of a contour
// of a thousand points is 16 KB. The slots are kept from use to use on the thread and told apart
// by a stamp, so that starting a table costs nothing however large it is. Point is any type
// with members x and y.
template <typename Point>
class plan_point_table {
public:
    plan_point_table(const Point* pts, std::size_t count) : pts_(pts) {
        storage& shared = shared_storage();
        if (!shared.in_use) {
            store_ = &shared;
        } else {  // a second table alive on the thread at once gets storage of its own
            own_ = std::make_unique<storage>();
            store_ = own_.get();
        }
        store_->in_use = true;
        std::size_t cap = 16;
        while (cap < count * 2) cap <<= 1;
        // Grown to fit; shrunk when far larger than needed, so that one huge contour does
        // not pin its table for good.
        std::vector<std::uint64_t>& slots = store_->slots;
        if (slots.size() < cap || (slots.size() > 65536 && slots.size() > cap * 8)) {
            slots.assign(cap, 0);
            store_->stamp = 0;
        }
        if (++store_->stamp == 0) {  // the stamps have come round: clear them once
            std::fill(slots.begin(), slots.end(), std::uint64_t{0});
            store_->stamp = 1;
        }
        slots_ = slots.data();
        mask_ = slots.size() - 1;
        stamp_ = static_cast<std::uint64_t>(store_->stamp) << 48;
    }
    ~plan_point_table() { store_->in_use = false; }
    plan_point_table(const plan_point_table&) = delete;
    plan_point_table& operator=(const plan_point_table&) = delete;

    // False (and nothing stored) when a point equal to point i is already held. Each point is
    // inserted once at most, so the table never holds more than half its slots. Coordinates
    // beyond 9e12 in size, which do not fit the integer keys, are kept in a set of their own.
    [[gnu::always_inline]] bool insert(std::size_t i) {
        std::int64_t kx, ky;
        if (!rounded_key(pts_[i].x, kx) || !rounded_key(pts_[i].y, ky)) [[unlikely]]
            return insert_huge(i);
        std::uint64_t h = static_cast<std::uint64_t>(kx) * 0x9E3779B97F4A7C15ull ^
                          static_cast<std::uint64_t>(ky) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        // A slot in use: the stamp, 16 bits of the hash, then the index of the point.
        const std::uint64_t mark = stamp_ | (h & 0x0000FFFF00000000ull);
        for (std::size_t s = static_cast<std::size_t>(h) & mask_;; s = (s + 1) & mask_) {
            const std::uint64_t slot = slots_[s];
            if ((slot & stamp_mask) != stamp_) {
                slots_[s] = mark | i;
                return true;
            }
            if ((slot & ~index_mask) != mark) continue;
            const std::size_t held = static_cast<std::size_t>(slot & index_mask);
            std::int64_t hx, hy;  // (they fit: the point is held by them)
            if (rounded_key(pts_[held].x, hx) && rounded_key(pts_[held].y, hy) && hx == kx && hy == ky) return false;
        }
    }

private:
    static constexpr std::uint64_t stamp_mask = 0xFFFF000000000000ull, index_mask = 0xFFFFFFFFull;

    // Out of line, so that the common case above stays small enough to be inlined.
    [[gnu::noinline]] bool insert_huge(std::size_t i) { return huge_.insert(Archi_point(pts_[i].x, pts_[i].y, 0.0)); }

    struct storage {
        std::vector<std::uint64_t> slots;
        std::uint16_t stamp = 0;
        bool in_use = false;
    };
    static storage& shared_storage() {
        thread_local storage shared;
        return shared;
    }
    const Point* pts_;
    storage* store_ = nullptr;
    std::unique_ptr<storage> own_;
    std::uint64_t* slots_ = nullptr;
    std::size_t mask_ = 0;
    std::uint64_t stamp_ = 0;  // the table's stamp, in place
    point_set huge_;
};

// Archi_edge::is_arc for a sweep: fmod(sweep, 2pi) does not round to 0 at 6 decimals.
inline bool sweep_is_arc(double sweep) {
    if (sweep == 0.0) return false;
    return round_to_decimals(std::fmod(sweep, 2.0 * std::numbers::pi), point_decimals) != 0.0;
}

inline double squared_length(double x, double y) { return x * x + y * y; }
// Chords along a and b (la2 and lb2 their squared lengths) whose directions clearly differ:
// both at least 0.01 long and more than 0.003 apart, modulo pi (see chords_parallel).
inline bool chords_clearly_apart(double ax, double ay, double la2, double bx, double by, double lb2) {
    const double cross = ax * by - ay * bx;
    return la2 >= 1e-4 && lb2 >= 1e-4 && cross * cross > 9e-6 * la2 * lb2;
}
// Archi_segment::is_parallel of p->q and q->r: their polar angles equal modulo pi at 3
// decimals, that is within about 0.0005. Directions that clearly differ are told apart
// without the polar angles: both vectors at least 0.01 long (the polar form snaps a vector
// with |x| < 1e-5 to vertical, which turns one so long by at most 0.001) and more than 0.003
// apart, modulo pi. The rest are asked of the segments.
inline bool chords_parallel(const Archi_point& p, const Archi_point& q, const Archi_point& r) {
    const double ax = q.x() - p.x(), ay = q.y() - p.y(), bx = r.x() - q.x(), by = r.y() - q.y();
    const double la2 = squared_length(ax, ay), lb2 = squared_length(bx, by);
    if (chords_clearly_apart(ax, ay, la2, bx, by, lb2)) return false;
    const double cross = ax * by - ay * bx;
    // With |x| >= 1e-5 neither vector is snapped, so the polar angles are exact to rounding
    // and a turn whose sine exceeds 0.0006 is beyond the 0.0005 that the 3 decimals allow.
    if (std::fabs(ax) >= 1e-5 && std::fabs(bx) >= 1e-5 && cross * cross > 3.6e-7 * la2 * lb2) return false;
    return Archi_segment(p, q).is_parallel(Archi_segment(q, r));
}

// The collinear-vertex cleaning of Archi_polygon::remove_collinear_vertices, in place over a
// closed outline of n vertices (v[i] a vertex, v.swap(i, j) exchanges two): each vertex is
// tested against the last one kept before it (the outline's last vertex for the first) and
// the next one, so that a removed vertex makes its successor the next one tested against
// the same predecessor. The survivors are moved to the front in order; the answer is their
// number. A vertex is only moved once every test that reads its old slot is done. straight
// tells that no vertex carries an arc, which spares the sweep tests.
template <typename Slots>
int collinear_compact(const Slots& v, int n, bool straight = false) {
    int w = 0, r = 0;
    while (r < n) {
        if (w + (n - r) < 2) break;
        const auto& a = v[w == 0 ? n - 1 : w - 1];
        const auto& q = v[r];
        const auto& b = v[r + 1 < n ? r + 1 : 0];
        if ((straight || (!sweep_is_arc(a.angle()) && !sweep_is_arc(q.angle()))) && chords_parallel(a, q, b)) {
            ++r;
            continue;
        }
        if (w != r) v.swap(w, r);
        ++w;
        ++r;
    }
    for (; r < n; ++r, ++w)
        if (w != r) v.swap(w, r);
    return w;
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
