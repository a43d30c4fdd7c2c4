// The referencing order: the distance comparator, the outline walk through the exterior
// frames' ends and the circular order taken from it.
#include "framing/referencing/referencing_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "geometry/rounding.h"

namespace KVRFraming {

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace {

// Points that compare equal (each coordinate equal at the kernel's point decimals) share
// one key.
using point_key = std::array<double, 3>;

point_key key_of(const Archi_point& p) {
    using Archi_frame::point_decimals;
    using Archi_frame::round_to_decimals;
    // + 0.0 makes -0 and 0 one key.
    return {round_to_decimals(p.x(), point_decimals) + 0.0, round_to_decimals(p.y(), point_decimals) + 0.0,
            round_to_decimals(p.z(), point_decimals) + 0.0};
}

Archi_point flat(const Archi_point& p) { return Archi_point(p.x(), p.y(), 0.0); }

Archi_point midpoint(const frame_ends& frame) { return (frame.start + frame.end) / 2.0; }

// The positions, by key, of the items still in play, each key's smallest position first.
class positions_by_key {
public:
    void add(const point_key& key, std::size_t position) { map_[key].insert(position); }
    void remove(const point_key& key, std::size_t position) {
        auto it = map_.find(key);
        if (it != map_.end()) it->second.erase(position);
    }
    // The smallest position under the key; npos when none.
    std::size_t first(const point_key& key) const {
        auto it = map_.find(key);
        return it == map_.end() || it->second.empty() ? npos : *it->second.begin();
    }
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

private:
    std::map<point_key, std::set<std::size_t>> map_;
};

// The unvisited points of the walk in a 2D k-d tree: the nearest one in plan to a query
// point, among equally near ones the one given first, and removal, each in about log n.
class nearest_points {
public:
    explicit nearest_points(const std::vector<Archi_point>& points)
        : points_(points), order_(points.size()), alive_(points.size(), 1), count_(points.size(), 0),
          node_of_(points.size(), 0) {
        std::iota(order_.begin(), order_.end(), std::size_t(0));
        build(0, order_.size(), 0);
    }

    // The nearest unvisited point; npos when none is left.
    std::size_t nearest(const Archi_point& q) const {
        best_ = npos;
        best_d2_ = std::numeric_limits<double>::infinity();
        search(0, order_.size(), 0, q);
        return best_;
    }

    void remove(std::size_t point) {
        if (!alive_[point]) return;
        alive_[point] = 0;
        // Down from the root to the point's node, one fewer alive in each subtree passed.
        std::size_t lo = 0, hi = order_.size();
        const std::size_t node = node_of_[point];
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            --count_[mid];
            if (node == mid) break;
            if (node < mid)
                hi = mid;
            else
                lo = mid + 1;
        }
    }

    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

private:
    double coordinate(std::size_t point, int axis) const { return axis == 0 ? points_[point].x() : points_[point].y(); }

    void build(std::size_t lo, std::size_t hi, int axis) {
        if (lo >= hi) return;
        const std::size_t mid = lo + (hi - lo) / 2;
        std::nth_element(order_.begin() + std::ptrdiff_t(lo), order_.begin() + std::ptrdiff_t(mid),
                         order_.begin() + std::ptrdiff_t(hi), [&](std::size_t a, std::size_t b) {
                             return coordinate(a, axis) < coordinate(b, axis);
                         });
        count_[mid] = hi - lo;
        node_of_[order_[mid]] = mid;
        build(lo, mid, 1 - axis);
        build(mid + 1, hi, 1 - axis);
    }

    void search(std::size_t lo, std::size_t hi, int axis, const Archi_point& q) const {
        if (lo >= hi) return;
        const std::size_t mid = lo + (hi - lo) / 2;
        if (count_[mid] == 0) return;
        const std::size_t p = order_[mid];
        if (alive_[p]) {
            const double dx = points_[p].x() - q.x(), dy = points_[p].y() - q.y();
            const double d2 = dx * dx + dy * dy;
            if (d2 < best_d2_ || (d2 == best_d2_ && p < best_)) {
                best_d2_ = d2;
                best_ = p;
            }
        }
        const double diff = (axis == 0 ? q.x() : q.y()) - coordinate(p, axis);
        const bool left_first = diff <= 0;
        const auto near_lo = left_first ? lo : mid + 1, near_hi = left_first ? mid : hi;
        const auto far_lo = left_first ? mid + 1 : lo, far_hi = left_first ? hi : mid;
        search(near_lo, near_hi, 1 - axis, q);
        // Equal distances still go further, so that the first given of equally near wins.
        if (diff * diff <= best_d2_) search(far_lo, far_hi, 1 - axis, q);
    }

    const std::vector<Archi_point>& points_;
    std::vector<std::size_t> order_;
    std::vector<std::uint8_t> alive_;
    std::vector<std::size_t> count_;    // alive points in the subtree of each node
    std::vector<std::size_t> node_of_;  // each point's node
    mutable std::size_t best_ = npos;
    mutable double best_d2_ = 0;
};

}  // namespace

double panel_sort::distance(const frame_ends& frame) const { return midpoint(frame).distance_2d(truck_point_); }

std::vector<std::size_t> sorted_positions(const std::vector<frame_ends>& frames, const panel_sort& order) {
    // Each distance once, not once per comparison.
    std::vector<double> distance(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) distance[i] = order.distance(frames[i]);
    std::vector<std::size_t> positions(frames.size());
    std::iota(positions.begin(), positions.end(), std::size_t(0));
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::size_t a, std::size_t b) { return order.before(distance[a], distance[b]); });
    return positions;
}

void frame_chain::build(const std::vector<Archi_point>& points, const std::vector<edge>& edges) {
    chain_.clear();
    const std::size_t n = points.size();
    if (n == 0) return;
    chain_.reserve(n);

    nearest_points unvisited(points);
    positions_by_key unvisited_at;
    for (std::size_t i = 0; i < n; ++i) unvisited_at.add(key_of(points[i]), i);
    positions_by_key edges_from, edges_to;
    for (std::size_t e = 0; e < edges.size(); ++e) {
        edges_from.add(key_of(edges[e].start), e);
        edges_to.add(key_of(edges[e].end), e);
    }
    std::size_t left = n;
    const auto visit = [&](std::size_t i) {
        unvisited.remove(i);
        unvisited_at.remove(key_of(points[i]), i);
        --left;
        chain_.push_back(points[i]);
    };

    visit(0);
    while (chain_.size() < n && left > 0) {
        // Edge step: along the first remaining frame that starts or ends where the chain is.
        const point_key c = key_of(chain_.back());
        const std::size_t from = edges_from.first(c), to = edges_to.first(c);
        const std::size_t e = std::min(from, to);
        if (e != positions_by_key::npos) {
            const Archi_point q = from == e ? edges[e].end : edges[e].start;
            edges_from.remove(key_of(edges[e].start), e);
            edges_to.remove(key_of(edges[e].end), e);
            const std::size_t u = unvisited_at.first(key_of(q));
            if (u != positions_by_key::npos) {
                unvisited.remove(u);
                unvisited_at.remove(key_of(points[u]), u);
                --left;
            }
            chain_.push_back(q);
        }
        // Jump step: to the nearest unvisited point.
        if (left > 0) visit(unvisited.nearest(chain_.back()));
    }
}

void frame_chain::polygon(Archi_polygon& out) const {
    out = Archi_polygon();
    for (const Archi_point& p : chain_) out.add_vertex(p);
}

bool build_exterior_outline(const std::vector<frame_ends>& frames, Archi_polygon& out) {
    if (frames.empty()) return false;
    std::vector<Archi_point> points;
    std::vector<frame_chain::edge> edges;
    points.reserve(2 * frames.size());
    edges.reserve(frames.size());
    for (const frame_ends& f : frames) {
        points.push_back(flat(f.start));
        points.push_back(flat(f.end));
        edges.push_back({f.start, f.end});
    }
    frame_chain chain;
    chain.build(points, edges);
    chain.polygon(out);
    return true;
}

std::vector<std::size_t> circular_positions(const std::vector<frame_ends>& frames, Archi_polygon outline) {
    std::vector<std::size_t> order;
    if (frames.empty()) return order;
    order.reserve(frames.size());

    outline.remove_short_edges(Archi_frame::point_decimals);
    const int n = outline.vertex_count();
    // Fewer than two vertices make no edge to match: every frame is left over.
    if (n >= 2) {
        const Archi_point a = flat(frames.front().start), b = flat(frames.front().end);
        const auto is_end = [&](const Archi_point& v) { return v == a || v == b; };
        int start = n;
        for (int i = 0; i < n; ++i) {
            const int j = i + 1 == n ? 0 : i + 1;
            if (is_end(outline.vertex(i)) && is_end(outline.vertex(j))) {
                start = i;
                break;
            }
        }
        outline.rotate_vertices(start);

        // The frames still in the pool by their two ends (as an unordered pair of keys).
        const auto pair_key = [](const Archi_point& p, const Archi_point& q) {
            point_key kp = key_of(p), kq = key_of(q);
            if (kq < kp) std::swap(kp, kq);
            return std::pair<point_key, point_key>(kp, kq);
        };
        std::map<std::pair<point_key, point_key>, std::set<std::size_t>> pool;
        for (std::size_t f = 0; f < frames.size(); ++f)
            pool[pair_key(flat(frames[f].start), flat(frames[f].end))].insert(f);

        std::vector<std::uint8_t> placed(frames.size(), 0);
        for (int i = 0; i < n; ++i) {
            const int j = i + 1 == n ? 0 : i + 1;
            if (outline.vertex(i) == outline.vertex(j)) continue;
            // Distinct vertices: a frame matches when its two ends are these two vertices.
            auto it = pool.find(pair_key(outline.vertex(i), outline.vertex(j)));
            if (it == pool.end() || it->second.empty()) continue;
            const std::size_t f = *it->second.begin();
            it->second.erase(it->second.begin());
            placed[f] = 1;
            order.push_back(f);
        }
        for (std::size_t f = 0; f < frames.size(); ++f)
            if (!placed[f]) order.push_back(f);
        return order;
    }
    for (std::size_t f = 0; f < frames.size(); ++f) order.push_back(f);
    return order;
}

}  // namespace KVRFraming
