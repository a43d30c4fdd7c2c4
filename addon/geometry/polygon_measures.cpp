// Polygons: orientation, bounding box, perimeter, area, containment, normals, corner
// angles and mitre offsets.
#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "core/exceptions.h"
#include "geometry/plane.h"
#include "geometry/polygon.h"
#include "geometry/polygon_internal.h"
#include "geometry/rounding.h"

namespace Archi_frame {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double two_pi = 2.0 * std::numbers::pi;

// The sight-line test on the outline's chords. A point is inside when, for some vertex of
// the clockwise outline whose wedge holds the point, the segment from the point to that
// vertex crosses none of the edges that do not touch the vertex. Which vertex answers does
// not change the answer, so the vertices are tried from the last to the first and each
// sight is tested only against the edges near it: a grid of cells holds every edge in the
// cells it passes (with a margin far wider than the 6-decimal crossing test accepts), and
// a sight visits the cells it passes, starting at the point.
class chord_sight {
public:
    chord_sight(const Archi_path& outline, bool clockwise_as_is) {
        const int n = outline.size();
        v_.reserve(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) v_.push_back(outline.vertex(clockwise_as_is ? k : n - 1 - k));
        if (n >= grid_threshold) build_grid();
    }

    bool contains(const Archi_point& p) const {
        const int n = static_cast<int>(v_.size());
        const bool grid = grid_built_ && std::isfinite(p.x()) && std::isfinite(p.y());
        for (int i = n - 1; i >= 0; --i) {
            const Archi_point& prev = v_[static_cast<std::size_t>((i + n - 1) % n)];
            const Archi_point& next = v_[static_cast<std::size_t>((i + 1) % n)];
            const int quick = wedge_quick(p, prev, v_[static_cast<std::size_t>(i)], next);
            if (quick == 0 || (quick < 0 && !in_wedge(p, prev, v_[static_cast<std::size_t>(i)], next))) continue;
            const Archi_segment sight(p, v_[static_cast<std::size_t>(i)]);
            if (!(grid ? blocked_grid(sight, i) : blocked_all(sight, i))) return true;
        }
        return false;
    }

private:
    // in_wedge decided from cross products where the answer is plain: every direction at
    // least 0.001 long and none within 1e-4 radians of another (in_wedge's line angles, from
    // differences rounded at 8 decimals, are good to 1e-5 there). 1 inside, 0 outside,
    // -1 when in_wedge itself must answer.
    static int wedge_quick(const Archi_point& p, const Archi_point& first, const Archi_point& vertex,
                           const Archi_point& second) {
        const double ax = first.x() - vertex.x(), ay = first.y() - vertex.y();
        const double bx = second.x() - vertex.x(), by = second.y() - vertex.y();
        const double px = p.x() - vertex.x(), py = p.y() - vertex.y();
        const double la = ax * ax + ay * ay, lb = bx * bx + by * by, lp = px * px + py * py;
        if (!(la >= 1e-6 && lb >= 1e-6 && lp >= 1e-6)) return -1;
        const double ab = ax * by - ay * bx, ap = ax * py - ay * px, pb = px * by - py * bx;
        constexpr double s2 = 1e-8;  // (1e-4)^2: the margin on the sine, squared
        if (ab * ab <= s2 * la * lb || ap * ap <= s2 * la * lp || pb * pb <= s2 * lp * lb) return -1;
        if (ab > 0) return ap > 0 && pb > 0 ? 1 : 0;
        return ap < 0 && pb < 0 ? 0 : 1;
    }

    static constexpr int grid_threshold = 64;
    static constexpr int max_cells_per_axis = 1024;

    Archi_segment edge_chord(int j) const {
        const int n = static_cast<int>(v_.size());
        return Archi_segment(v_[static_cast<std::size_t>(j)], v_[static_cast<std::size_t>((j + 1) % n)]);
    }

    // Archi_segment::crossing finds a crossing. Pairs that plainly cannot cross are answered
    // first, more cheaply than the segment test with its two lines: boxes apart by more than
    // the margin, or one segment wholly on one side of the other's line by more than it (the
    // 6-decimal crossing test accepts points about 1e-6 outside a box).
    static bool blocks(const Archi_segment& sight, const Archi_segment& edge) {
        constexpr double m = detail::prefilter_margin;
        const Archi_point &a = sight.start_point(), &b = sight.end_point();
        const Archi_point &c = edge.start_point(), &d = edge.end_point();
        if (std::max(a.x(), b.x()) + m < std::min(c.x(), d.x()) || std::max(c.x(), d.x()) + m < std::min(a.x(), b.x()) ||
            std::max(a.y(), b.y()) + m < std::min(c.y(), d.y()) || std::max(c.y(), d.y()) + m < std::min(a.y(), b.y()))
            return false;
        auto apart = [](const Archi_point& p, const Archi_point& q, const Archi_point& r, const Archi_point& t) {
            const double ux = q.x() - p.x(), uy = q.y() - p.y();
            const double len = std::sqrt(ux * ux + uy * uy);
            if (!(len > 0)) return false;
            const double dr = (ux * (r.y() - p.y()) - uy * (r.x() - p.x())) / len;
            const double dt = (ux * (t.y() - p.y()) - uy * (t.x() - p.x())) / len;
            return (dr > m && dt > m) || (dr < -m && dt < -m);
        };
        if (apart(a, b, c, d) || apart(c, d, a, b)) return false;
        return sight.crossing(edge).has_value();  // none when parallel, degenerate or apart
    }

    // Edges i + 1 ... i - 2: those that do not touch vertex i.
    bool blocked_all(const Archi_segment& sight, int i) const {
        const int n = static_cast<int>(v_.size());
        for (int k = 1; k <= n - 2; ++k)
            if (blocks(sight, edge_chord((i + k) % n))) return true;
        return false;
    }

    // The sights to neighbouring vertices are mostly blocked by the same edge, or by one next
    // to it: those are tried first (which edge answers does not change the answer).
    bool blocked_by_recent(const Archi_segment& sight, int i) const {
        const int n = static_cast<int>(v_.size());
        if (last_blocker_ < 0) return false;
        for (int d : {0, 1, -1, 2, -2}) {
            const int j = ((last_blocker_ + d) % n + n) % n;
            if (j == i || j == (i + n - 1) % n) continue;
            if (blocks(sight, edge_chord(j))) {
                last_blocker_ = j;
                return true;
            }
        }
        return false;
    }

    bool blocked_grid(const Archi_segment& sight, int i) const {
        const int n = static_cast<int>(v_.size());
        const int before = (i + n - 1) % n;
        if (blocked_by_recent(sight, i)) return true;
        if (++query_ == 0) {  // the stamps wrapped round
            std::fill(stamp_.begin(), stamp_.end(), 0u);
            query_ = 1;
        }
        const Archi_point& a = sight.start_point();
        const Archi_point& b = sight.end_point();
        return visit_band(a.x(), a.y(), b.x(), b.y(), [&](int cell) {
            for (int k = cell_start_[static_cast<std::size_t>(cell)]; k < cell_start_[static_cast<std::size_t>(cell) + 1];
                 ++k) {
                const int j = cell_edges_[static_cast<std::size_t>(k)];
                if (j == i || j == before || stamp_[static_cast<std::size_t>(j)] == query_) continue;
                stamp_[static_cast<std::size_t>(j)] = query_;
                if (blocks(sight, edge_chord(j))) {
                    last_blocker_ = j;
                    return true;
                }
            }
            return false;
        });
    }

    void build_grid() {
        double x0 = v_[0].x(), x1 = x0, y0 = v_[0].y(), y1 = y0, scale = 0.0;
        for (const Archi_point& q : v_) {
            if (!std::isfinite(q.x()) || !std::isfinite(q.y())) return;  // no grid: every edge is tested
            x0 = std::min(x0, q.x());
            x1 = std::max(x1, q.x());
            y0 = std::min(y0, q.y());
            y1 = std::max(y1, q.y());
            scale = std::max({scale, std::fabs(q.x()), std::fabs(q.y())});
        }
        margin_ = detail::prefilter_margin + 1e-12 * scale;
        const double w = x1 - x0 + 2 * margin_, h = y1 - y0 + 2 * margin_;
        const double n = static_cast<double>(v_.size());
        // About as many cells as edges, but no cell smaller than the mean edge, so that an edge
        // meets only a few cells.
        double length = 0.0;
        for (std::size_t j = 0; j < v_.size(); ++j) length += v_[j].distance_2d(v_[(j + 1) % v_.size()]);
        const double cell = std::max(std::sqrt(w * h / n), length / n);
        gw_ = std::clamp(static_cast<int>(std::ceil(w / cell)), 1, max_cells_per_axis);
        gh_ = std::clamp(static_cast<int>(std::ceil(h / cell)), 1, max_cells_per_axis);
        gx0_ = x0 - margin_;
        gy0_ = y0 - margin_;
        cw_ = w / gw_;
        ch_ = h / gh_;
        const int edges = static_cast<int>(v_.size());
        cell_start_.assign(static_cast<std::size_t>(gw_) * gh_ + 1, 0);
        // Each edge goes into the cells its box (grown by the margin) meets, which hold every
        // cell its band passes; the box is cheaper to walk and as good for short edges.
        std::vector<int> span(static_cast<std::size_t>(edges) * 4);
        for (int j = 0; j < edges; ++j) {
            const Archi_point& a = v_[static_cast<std::size_t>(j)];
            const Archi_point& b = v_[static_cast<std::size_t>((j + 1) % edges)];
            int* sp = &span[static_cast<std::size_t>(j) * 4];
            sp[0] = column(std::min(a.x(), b.x()) - margin_);
            sp[1] = column(std::max(a.x(), b.x()) + margin_);
            sp[2] = row(std::min(a.y(), b.y()) - margin_);
            sp[3] = row(std::max(a.y(), b.y()) + margin_);
            for (int r = sp[2]; r <= sp[3]; ++r)
                for (int c = sp[0]; c <= sp[1]; ++c) ++cell_start_[static_cast<std::size_t>(r * gw_ + c) + 1];
        }
        for (std::size_t c = 1; c < cell_start_.size(); ++c) cell_start_[c] += cell_start_[c - 1];
        cell_edges_.resize(static_cast<std::size_t>(cell_start_.back()));
        std::vector<int> fill(cell_start_.begin(), cell_start_.end() - 1);
        for (int j = 0; j < edges; ++j) {
            const int* sp = &span[static_cast<std::size_t>(j) * 4];
            for (int r = sp[2]; r <= sp[3]; ++r)
                for (int c = sp[0]; c <= sp[1]; ++c)
                    cell_edges_[static_cast<std::size_t>(fill[static_cast<std::size_t>(r * gw_ + c)]++)] = j;
        }
        grid_built_ = true;
        stamp_.assign(v_.size(), 0u);
    }

    int column(double x) const { return static_cast<int>(std::clamp(std::floor((x - gx0_) / cw_), 0.0, gw_ - 1.0)); }
    int row(double y) const { return static_cast<int>(std::clamp(std::floor((y - gy0_) / ch_), 0.0, gh_ - 1.0)); }

    // Visits, from a's end towards b's, every cell within the margin of the segment a-b;
    // stops and answers true when the visitor does.
    template <typename F>
    bool visit_band(double ax, double ay, double bx, double by, F&& visit) const {
        const double m = margin_;
        const double gx1 = gx0_ + gw_ * cw_, gy1 = gy0_ + gh_ * ch_;
        const double ylo = std::min(ay, by) - m, yhi = std::max(ay, by) + m;
        const double xlo = std::min(ax, bx) - m, xhi = std::max(ax, bx) + m;
        if (yhi < gy0_ || ylo > gy1 || xhi < gx0_ || xlo > gx1) return false;
        const int r0 = row(ylo), r1 = row(yhi);
        const bool up = by >= ay, right = bx >= ax;
        for (int step = 0; step <= r1 - r0; ++step) {
            const int r = up ? r0 + step : r1 - step;
            const double ry0 = gy0_ + r * ch_ - m, ry1 = gy0_ + (r + 1) * ch_ + m;
            double xs, xe;
            if (ay == by) {
                xs = std::min(ax, bx);
                xe = std::max(ax, bx);
            } else {
                double t0 = (ry0 - ay) / (by - ay), t1 = (ry1 - ay) / (by - ay);
                if (t0 > t1) std::swap(t0, t1);
                t0 = std::max(t0, 0.0);
                t1 = std::min(t1, 1.0);
                if (t0 > t1) continue;
                const double xa = ax + t0 * (bx - ax), xb = ax + t1 * (bx - ax);
                xs = std::min(xa, xb);
                xe = std::max(xa, xb);
            }
            if (xe + m < gx0_ || xs - m > gx1) continue;
            const int c0 = column(xs - m), c1 = column(xe + m);
            for (int s2 = 0; s2 <= c1 - c0; ++s2) {
                const int c = right ? c0 + s2 : c1 - s2;
                if (visit(r * gw_ + c)) return true;
            }
        }
        return false;
    }

    std::vector<Archi_point> v_;
    bool grid_built_ = false;
    std::vector<int> cell_start_, cell_edges_;
    mutable std::vector<std::uint32_t> stamp_;
    mutable std::uint32_t query_ = 0;
    mutable int last_blocker_ = -1;
    double margin_ = 0, gx0_ = 0, gy0_ = 0, cw_ = 1, ch_ = 1;
    int gw_ = 1, gh_ = 1;
};

// contains_point for many points of one polygon: the vertex set, the chord test and the
// arcs with the way each bulges are prepared once.
class point_containment {
public:
    point_containment(const Archi_path& outline, int cache, int computed)
        : has_edges_(outline.edge_count() > 0), chords_(outline, cache == 1 || computed == 1) {
        if (!has_edges_) return;
        keys_.reserve(static_cast<std::size_t>(outline.size()));
        for (int i = 0, n = outline.size(); i < n; ++i) {
            key k;
            if (make_key(outline.vertex(i), k)) keys_.push_back(k);
            else odd_.push_back(outline.vertex(i));  // too large for the integer keys
        }
        for (int i = 0, n = outline.edge_count(); i < n; ++i) {
            Archi_edge e = outline.edge(i);
            if (!e.is_arc()) continue;
            const bool inward = (computed == 1 && e.angle() > 0) || (computed == 2 && e.angle() < 0);
            arcs_.push_back({e, inward});
        }
    }

    bool contains(const Archi_point& p) const {
        if (!has_edges_) return false;
        if (is_vertex(p)) return true;
        bool inside = chords_.contains(p);
        for (const arc& a : arcs_) {
            bool hit = a.edge.encloses_point(p, true);
            if (hit) {
                if (a.inward)
                    hit = !a.edge.is_point_on(p, true, point_decimals);  // the arc itself is boundary
                else
                    hit = !a.edge.chord().contains(p, true, point_decimals);  // the chord lies inside
            }
            inside = inside != hit;
        }
        return inside;
    }

private:
    struct arc {
        Archi_edge edge;
        bool inward;
    };
    // A vertex by its coordinates rounded at 6 decimals (Archi_point::operator==).
    struct key {
        std::int64_t x, y, z;
        bool operator==(const key&) const = default;
    };
    static bool make_key(const Archi_point& p, key& k) {
        return detail::rounded_key(p.x(), k.x) && detail::rounded_key(p.y(), k.y) && detail::rounded_key(p.z(), k.z);
    }
    bool is_vertex(const Archi_point& p) const {
        key k;
        if (make_key(p, k)) return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
        return std::find(odd_.begin(), odd_.end(), p) != odd_.end();
    }
    bool has_edges_;
    chord_sight chords_;
    std::vector<key> keys_;
    std::vector<Archi_point> odd_;
    std::vector<arc> arcs_;
};

// Distance from p to the segment a-b, squared.
double distance2(double px, double py, double ax, double ay, double bx, double by) {
    const double ex = bx - ax, ey = by - ay, len2 = ex * ex + ey * ey;
    const double t = len2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / len2, 0.0, 1.0) : 0.0;
    const double cx = ax + t * ex - px, cy = ay + t * ey - py;
    return cx * cx + cy * cy;
}

// Do the outline's chords keep clear of each other: no two that are not neighbours come
// within the margin, and no chord runs back along its neighbour? Such an outline is simple
// beyond any doubt of rounding. The chords' boxes are swept from left to right.
bool chords_clear(const Archi_path::vertex_view v, double m) {
    const int n = v.size();
    if (n < 3) return false;
    struct chord {
        double ax, ay, bx, by, x0, x1, y0, y1;
        int i;
    };
    std::vector<chord> chords(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double ax = v[i].x(), ay = v[i].y(), bx = v[(i + 1) % n].x(), by = v[(i + 1) % n].y();
        chords[static_cast<std::size_t>(i)] = {ax, ay, bx, by, std::min(ax, bx) - m, std::max(ax, bx) + m,
                                               std::min(ay, by) - m, std::max(ay, by) + m, i};
    }
    const double m2 = m * m;
    for (const chord& c : chords) {  // neighbours: the far end of one must keep clear of the other
        const chord& next = chords[static_cast<std::size_t>((c.i + 1) % n)];
        if (distance2(c.ax, c.ay, next.ax, next.ay, next.bx, next.by) <= m2 ||
            distance2(next.bx, next.by, c.ax, c.ay, c.bx, c.by) <= m2)
            return false;
    }
    std::sort(chords.begin(), chords.end(), [](const chord& a, const chord& b) { return a.x0 < b.x0; });
    std::vector<const chord*> active;
    for (const chord& c : chords) {
        std::size_t keep = 0;
        for (const chord* a : active)
            if (a->x1 >= c.x0) active[keep++] = a;
        active.resize(keep);
        for (const chord* a : active) {
            if (a->y1 < c.y0 || a->y0 > c.y1) continue;
            if ((a->i + 1) % n == c.i || (c.i + 1) % n == a->i) continue;
            // Chords that cross, or come within the margin at an end of either.
            const double d1 = (c.bx - c.ax) * (a->ay - c.ay) - (c.by - c.ay) * (a->ax - c.ax);
            const double d2 = (c.bx - c.ax) * (a->by - c.ay) - (c.by - c.ay) * (a->bx - c.ax);
            const double d3 = (a->bx - a->ax) * (c.ay - a->ay) - (a->by - a->ay) * (c.ax - a->ax);
            const double d4 = (a->bx - a->ax) * (c.by - a->ay) - (a->by - a->ay) * (c.bx - a->ax);
            if (((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0)))
                return false;
            if (distance2(a->ax, a->ay, c.ax, c.ay, c.bx, c.by) <= m2 || distance2(a->bx, a->by, c.ax, c.ay, c.bx, c.by) <= m2 ||
                distance2(c.ax, c.ay, a->ax, a->ay, a->bx, a->by) <= m2 || distance2(c.bx, c.by, a->ax, a->ay, a->bx, a->by) <= m2)
                return false;
        }
        active.push_back(&c);
    }
    return true;
}

// Whether recently asked outlines keep their chords clear, by a digest of their vertices, so
// that asking one outline about many points checks it once.
class clear_memo {
public:
    // 1 clear, 0 not, -1 not known.
    int find(std::uint64_t digest) const {
        for (const entry& e : entries_)
            if (e.used && e.digest == digest) return e.clear ? 1 : 0;
        return -1;
    }
    void remember(std::uint64_t digest, bool clear) {
        entries_[next_] = {digest, clear, true};
        next_ = (next_ + 1) % entries_.size();
    }

private:
    struct entry {
        std::uint64_t digest = 0;
        bool clear = false, used = false;
    };
    std::array<entry, 32> entries_{};
    std::size_t next_ = 0;
};

// The chord test decided by counting crossings, where that cannot differ from the sight-line
// test: the outline keeps its chords clear of each other (so it is simple, and the sight
// lines see exactly its interior), and the point lies farther than the margin from every
// chord (so no 6-decimal comparison could call it on one). 1 inside, 0 outside, -1 when the
// sight-line test must answer. One pass over the vertices, and no copy of them.
struct crossing_answer {
    int inside;
    bool arcs;  // some outline edge is an arc
};
crossing_answer chord_crossings(const Archi_path::vertex_view v, const Archi_point& p) {
    const int n = v.size();
    const double px = p.x(), py = p.y();
    if (n < 3 || !std::isfinite(px) || !std::isfinite(py)) return {-1, false};
    const double m = detail::prefilter_margin + 1e-12 * std::max(std::fabs(px), std::fabs(py));
    double ax = v[n - 1].x(), ay = v[n - 1].y();
    int wind = 0;
    bool near = false, arcs = false;
    std::uint64_t digest = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(n);
    for (int i = 0; i < n; ++i) {
        const Archi_path_point& q = v[i];
        const double bx = q.x(), by = q.y();
        arcs |= q.angle() != 0.0 && detail::sweep_is_arc(q.angle());
        std::uint64_t hx, hy;
        std::memcpy(&hx, &bx, sizeof hx);
        std::memcpy(&hy, &by, sizeof hy);
        digest = (digest ^ hx) * 0xff51afd7ed558ccdull;
        digest = (digest ^ hy) * 0xc4ceb9fe1a85ec53ull;
        // Within the chord's box grown by the margin: near when within the margin of the chord.
        if (px >= std::min(ax, bx) - m && px <= std::max(ax, bx) + m && py >= std::min(ay, by) - m &&
            py <= std::max(ay, by) + m)
            near |= distance2(px, py, ax, ay, bx, by) <= m * m;
        const double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        if (ay <= py) {
            if (by > py && cross > 0) ++wind;
        } else if (by <= py && cross < 0) {
            --wind;
        }
        ax = bx;
        ay = by;
    }
    if (near || wind < -1 || wind > 1) return {-1, arcs};
    thread_local clear_memo memo;
    int clear = memo.find(digest);
    if (clear < 0) {
        clear = chords_clear(v, detail::prefilter_margin) ? 1 : 0;
        memo.remember(digest, clear == 1);
    }
    if (clear == 0) return {-1, arcs};
    return {wind != 0 ? 1 : 0, arcs};
}

bool has_arc(const Archi_path& path) {
    for (int i = 0, n = path.edge_count(); i < n; ++i)
        if (path.edge(i).is_arc()) return true;
    return false;
}

}  // namespace

// --------------------------------------------------------------------------------------------
// Orientation

bool Archi_polygon::highest_point(Archi_point& point, bool& is_vertex, int& index) const {
    const int n = outline_.edge_count();
    if (n == 0) return false;
    int best = -1;
    double top = 0.0;
    Archi_edge kept;
    for (int i = 0; i < n; ++i) {
        const Archi_path_point& a = outline_.vertex(i);
        // A straight edge's box reaches up to its higher end; an arc's may reach beyond.
        const double y = detail::sweep_is_arc(a.angle()) ? outline_.edge(i).bounding_box().max(1)
                                                          : std::max(a.y(), outline_.vertex(i + 1).y());
        if (best < 0 || y > top) {
            best = i;
            top = y;
        }
    }
    kept = outline_.edge(best);
    if (kept.start_point().y() == top) {
        point = outline_.vertex(best);
        is_vertex = true;
        index = best;
    } else if (kept.end_point().y() == top) {
        index = outline_.wrap_index(best + 1);
        point = outline_.vertex(index);
        is_vertex = true;
    } else {
        point = kept.centre() + Archi_point(0.0, kept.radius(true), 0.0);
        is_vertex = false;
        index = best;
    }
    return true;
}

int Archi_polygon::orientation() const {
    Archi_point top;
    bool is_vertex = false;
    int h = 0;
    if (!highest_point(top, is_vertex, h)) return 0;
    try {
        if (is_vertex) {
            const Archi_point entry = outline_.edge(h - 1).tangent(false);
            const Archi_point exit = outline_.edge(h).tangent(true);
            double back = Archi_line_2d(top, top - entry).angle();
            double out = Archi_line_2d(top, top + exit).angle();
            if (back == 0.0) back = two_pi;
            if (out == 0.0) out = two_pi;
            return out > back ? 1 : 2;
        }
        const Archi_point t = outline_.edge(h).tangent_at(top);
        const Archi_point along_x = t.projection(Archi_point(1.0, 0.0, 0.0)).unit();
        return along_x == Archi_point(1.0, 0.0, 0.0) ? 1 : 2;
    } catch (const Geometry_err&) {
        return 0;  // a degenerate top (coinciding vertices) has no direction
    }
}

int Archi_polygon::top_vertex() const {
    int best = -1;
    for (int i = 0, n = outline_.size(); i < n; ++i)
        if (best < 0 || outline_.vertex(i).y() > outline_.vertex(best).y()) best = i;
    return best;
}

int Archi_polygon::straight_orientation() const {
    const int t = top_vertex();
    if (t < 0 || outline_.size() < 2) return 0;
    const Archi_point& top = outline_.vertex(t);
    const Archi_point& before = outline_.vertex(t - 1);
    const Archi_point& after = outline_.vertex(t + 1);
    const int n = point_decimals;
    if (equal_to_decimals(after.y(), top.y(), n)) return after.x() > top.x() ? 1 : 2;
    if (equal_to_decimals(before.y(), top.y(), n)) return top.x() > before.x() ? 1 : 2;
    try {
        return Archi_line_2d(top, after).angle() > Archi_line_2d(top, before).angle() ? 1 : 2;
    } catch (const Geometry_err&) {
        return 0;
    }
}

int Archi_polygon::cached_orientation(int k) const {
    if (k >= 1 && k <= hole_count()) return holes_[static_cast<std::size_t>(k - 1)]->cached_orientation(0);
    if (orientation_ == 0) orientation_ = orientation();
    return orientation_;
}

void Archi_polygon::set_orientation(int wanted) {
    if ((wanted != 1 && wanted != 2) || orientation_ == wanted) return;
    const int computed = orientation();
    orientation_ = wanted;
    if ((computed == 1 && wanted == 1) || (computed != 1 && wanted == 2)) return;
    outline_.reverse();
}

// --------------------------------------------------------------------------------------------
// Measures

Archi_rect Archi_polygon::bounding_box() const {
    Archi_rect box;
    if (outline_.size() < 2) return box;
    box = outline_.edge(0).bounding_box();
    for (int i = 1, n = outline_.edge_count(); i < n; ++i) box.include_rect(outline_.edge(i).bounding_box());
    for (const auto& h : holes_) box.include_rect(h->bounding_box());
    return box;
}

double Archi_polygon::perimeter(int k) const {
    if (k == 0) return outline_.length();
    if (k == -1) {
        double sum = outline_.length();
        for (const auto& h : holes_) sum += h->outline_.length();
        return sum;
    }
    if (k >= 1 && k <= hole_count()) return holes_[static_cast<std::size_t>(k - 1)]->outline_.length();
    return 0.0;
}

double Archi_polygon::area(int k) const {
    const int n = outline_.edge_count();
    double result = 0.0;
    if (n > 0) {
        const double y0 = bounding_box().min(1);
        double s = 0.0;
        for (int i = 0; i < n; ++i) {
            const Archi_point& a = outline_.vertex(i);
            const Archi_point& b = outline_.vertex(i + 1);
            s += (b.x() - a.x()) * ((a.y() + b.y()) / 2.0 - y0);
        }
        for (int i = 0; i < n; ++i) {
            Archi_edge e = outline_.edge(i);
            if (!e.is_arc()) continue;
            const double g = e.segment_area();
            s += e.angle() > 0 ? -g : g;
        }
        result = std::fabs(s);
    }
    if (k == -1)
        for (const auto& h : holes_) result -= h->area(0);
    return result;
}

// --------------------------------------------------------------------------------------------
// Containment

bool Archi_polygon::contains_point_chords(const Archi_point& p) const {
    if (outline_.size() == 0) return false;
    if (const crossing_answer quick = chord_crossings(outline_.vertices(), p); quick.inside >= 0) return quick.inside == 1;
    const bool as_is = orientation_ == 1 || orientation() == 1;
    return chord_sight(outline_, as_is).contains(p);
}

struct detail::polygon_point_test::impl {
    explicit impl(const Archi_polygon& poly)
        : test(poly.outline_, poly.orientation_,
               poly.orientation_ == 1 && !has_arc(poly.outline_) ? 1 : poly.orientation()) {}
    point_containment test;
};

detail::polygon_point_test::polygon_point_test(const Archi_polygon& polygon) : polygon_(polygon) {}

detail::polygon_point_test::~polygon_point_test() = default;

bool detail::polygon_point_test::contains(const Archi_point& p) const {
    // A straight outline with the point clear of it is answered by its crossings; the rest by
    // the sight lines and the arcs.
    if (const crossing_answer quick = chord_crossings(polygon_.outline_.vertices(), p); quick.inside >= 0 && !quick.arcs)
        return quick.inside == 1;
    if (!impl_) impl_ = std::make_unique<impl>(polygon_);
    return impl_->test.contains(p);
}

bool Archi_polygon::contains_point(const Archi_point& p) const {
    if (outline_.edge_count() == 0) return false;
    return detail::polygon_point_test(*this).contains(p);
}

bool Archi_polygon::contains_in_contours(const Archi_point& p, bool flag) const {
    for (const auto& h : holes_)
        if (h->contains_in_contours(p, !flag)) return flag;
    return contains_point(p);
}

bool Archi_polygon::contains(const Archi_point& p, bool with_holes) const {
    return with_holes ? contains_in_contours(p, false) : contains_point(p);
}

int Archi_polygon::classify_point(const Archi_point& p, bool with_holes) const {
    if (is_point_on_outline(p)) return 0;
    return contains(p, with_holes) ? 1 : 2;
}

bool Archi_polygon::contains_polygon(const Archi_polygon& other) const {
    const Archi_path& o = other.outline_;
    if (o.size() == 0) return true;
    if (outline_.edge_count() == 0) return false;
    const detail::polygon_point_test test(*this);
    for (int i = 0, n = o.size(); i < n; ++i)
        if (!test.contains(o.vertex(i))) return false;
    return true;
}

bool Archi_polygon::contains_any_vertex(const Archi_polygon& other) const {
    const Archi_path& o = other.outline_;
    if (o.size() == 0 || outline_.edge_count() == 0) return false;
    const detail::polygon_point_test test(*this);
    for (int i = 0, n = o.size(); i < n; ++i)
        if (test.contains(o.vertex(i))) return true;
    return false;
}

bool Archi_polygon::is_point_on_outline(const Archi_point& p) const { return outline_.is_point_on(p); }

// --------------------------------------------------------------------------------------------
// Normals, angles, mitres

Archi_point Archi_polygon::edge_normal(int i, int side) const {
    if (outline_.edge_count() == 0) return Archi_point();
    Archi_point n = outline_.segment(i).normal_vector();
    if ((cached_orientation() == 1) != (side == 1)) n *= Archi_matrix::diagonal(-1.0, -1.0, 0.0);
    return n;
}

Archi_point Archi_polygon::edge_normal(int i, int side, const Archi_point& p) const {
    if (outline_.edge_count() == 0) return Archi_point();
    const Archi_edge e = outline_.edge(i);
    if (e.is_straight()) return edge_normal(i, side);
    Archi_point n;
    if (e.within_sweep(p)) n = e.tangent_at(p) * Archi_matrix::rotation(pi / 2.0);
    if ((cached_orientation() == 1) != (side == 1)) n *= Archi_matrix::diagonal(-1.0, -1.0, 0.0);
    return n;
}

double Archi_polygon::vertex_angle(int i, int side) const {
    if (outline_.edge_count() < 2) return 0.0;
    const Archi_point& v = outline_.vertex(i);
    const Archi_plane frame(v, outline_.segment(i).normal_vector());
    const Archi_point moved = (Archi_point(outline_.vertex(i - 1)) + frame.origin_offset()) * frame.rotation_to_plane();
    double a = Archi_polar(moved).angle();
    if ((cached_orientation() == 1) != (side == 1)) a = two_pi - a;
    return a;
}

Archi_point Archi_polygon::mitre_offset(int i, int side, double d) const {
    if (outline_.size() < 3) return Archi_point(1.0, 0.0, 0.0);
    const double a = vertex_angle(i, 1);
    // Edges that fold back onto each other have no mitre: the bisector's length would be
    // infinite.
    if (equal_to_decimals(a, 0.0, point_decimals) || equal_to_decimals(a, two_pi, point_decimals)) return Archi_point();
    const double s = cached_orientation() == 1 ? 1.0 : -1.0;
    Archi_point v = outline_.segment(i).direction() * Archi_matrix::rotation(s * a / 2.0);
    v = v * (d / std::sin(a / 2.0));
    if (side != 1) v = -v;
    return v;
}

Archi_edge Archi_polygon::longest_edge() const { return outline_.longest_edge(1); }

}  // namespace Archi_frame
