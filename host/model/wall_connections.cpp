// The grid of wall ends and reference-line cells, kept as walls change, and the connection
// queries answered from it.
#include "host/model/wall_connections.h"

#include <algorithm>
#include <cmath>

#include "api/host_records.h"
#include "host/model/element_layout.h"
#include "host/model/model.h"

namespace host {

namespace {

namespace el = api::rec::element;

constexpr double kPi = 3.14159265358979323846;
// A reference line crossing more cells than this is looked at by every query instead.
constexpr std::int64_t kWideCells = 256;
// Cell numbers stay well inside 64 bits whatever the coordinates.
constexpr double kCellLimit = 1e15;

double hypot2(double x, double y) { return std::hypot(x, y); }

// The angle in [0, 2 pi).
double turn(double a) {
    // fmod keeps the sign of its first argument, so -pi/2 stays negative here and the next line
    // lifts it to 3 pi/2.
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

}  // namespace

double connection_tolerance(double x, double y) {
    // The relative part takes over once a coordinate passes 1e5: at 1,000,000 the tolerance is
    // 0.001, nearer the origin it stays 0.0001.
    return std::max(1e-4, 1e-9 * std::max(std::fabs(x), std::fabs(y)));
}

// Reads a wall's record into a Line. False, with `out` untouched, for an element that is no wall,
// a polygon wall or an end that is not finite. This is the one test of what belongs in the index,
// so build, update and make_current agree on it.
bool Wall_index::line_of(const Element& e, Line& out) {
    if (e.type != kWallType) return false;
    if (e.field<std::uint32_t>(el::WallKind) == layout::kWallPolygon) return false;
    Line l;
    l.guid = e.guid;
    l.index = e.index;
    l.story = e.story;
    l.ax = e.field<double>(el::WallStart);
    l.ay = e.field<double>(el::WallStart + 8);
    l.bx = e.field<double>(el::WallEnd);
    l.by = e.field<double>(el::WallEnd + 8);
    if (!std::isfinite(l.ax) || !std::isfinite(l.ay) || !std::isfinite(l.bx) || !std::isfinite(l.by)) return false;
    const double sweep = e.field<double>(el::WallArcAngle);
    const double dx = l.bx - l.ax, dy = l.by - l.ay, chord = hypot2(dx, dy);
    // An arc angle outside these limits, or a zero chord, leaves sweep at 0, and the line is then
    // treated as a straight segment. The limits also keep the tangent below away from zero.
    if (e.field<std::uint32_t>(el::WallKind) == layout::kWallStraight && std::isfinite(sweep) &&
        std::fabs(sweep) > 1e-9 && std::fabs(sweep) < 2 * kPi && chord > 0) {
        // The centre lies to the left of the chord for a counter-clockwise arc.
        const double lx = -dy / chord, ly = dx / chord, k = chord / 2 / std::tan(sweep / 2);
        // From (1,0) to (0,1) with sweep pi/2 the chord is 1.414 and k is 0.707, which puts the
        // centre at (0,0) with radius 1 and from 0. A negative sweep, or one beyond pi, makes k
        // negative and moves the centre across the chord.
        l.sweep = sweep;
        l.cx = (l.ax + l.bx) / 2 + lx * k;
        l.cy = (l.ay + l.by) / 2 + ly * k;
        l.radius = hypot2(l.ax - l.cx, l.ay - l.cy);
        l.from = std::atan2(l.ay - l.cy, l.ax - l.cx);
    }
    l.tolerance = std::max(connection_tolerance(l.ax, l.ay), connection_tolerance(l.bx, l.by));
    l.live = true;
    out = l;
    return true;
}

Wall_index::Box Wall_index::box_of(const Line& l) {
    Box b{std::min(l.ax, l.bx), std::min(l.ay, l.by), std::max(l.ax, l.bx), std::max(l.ay, l.by)};
    if (l.sweep != 0) {
        // The arc's extreme points along each axis that its sweep passes.
        for (int q = 0; q < 4; ++q) {
            // For a half circle from (1,0) to (-1,0) turning counter-clockwise, the ends alone
            // give a box of no height. The quarter direction pi/2 lies within the sweep and adds
            // (0,1); 3 pi/2 lies beyond it and is skipped.
            const double a = q * kPi / 2;
            const double rel = l.sweep > 0 ? turn(a - l.from) : turn(l.from - a);
            if (rel >= std::fabs(l.sweep)) continue;
            const double x = l.cx + l.radius * std::cos(a), y = l.cy + l.radius * std::sin(a);
            b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
        }
    }
    // Grown by the tolerance, so that a point just off the line still falls in a cell where the
    // line is listed.
    return {b.x0 - l.tolerance, b.y0 - l.tolerance, b.x1 + l.tolerance, b.y1 + l.tolerance};
}

// Whether the point lies on the reference line within the tolerance, away from its ends.
bool Wall_index::on_side(const Line& l, double x, double y, double tolerance) {
    // A point this close to an end counts as ends meeting, so one contact does not appear both as
    // an end and as a side connection.
    if (hypot2(x - l.ax, y - l.ay) <= tolerance || hypot2(x - l.bx, y - l.by) <= tolerance) return false;
    if (l.sweep != 0) {
        if (std::fabs(hypot2(x - l.cx, y - l.cy) - l.radius) > tolerance) return false;
        // Being near the circle is not enough: the angle from the arc's start, taken in the
        // direction of its sweep, must fall short of the whole sweep.
        const double a = std::atan2(y - l.cy, x - l.cx);
        const double rel = l.sweep > 0 ? turn(a - l.from) : turn(l.from - a);
        return rel < std::fabs(l.sweep);
    }
    const double dx = l.bx - l.ax, dy = l.by - l.ay, length2 = dx * dx + dy * dy;
    if (length2 <= 0) return false;
    // Position of the foot of the perpendicular, 0 at a and 1 at b; a foot outside the segment is
    // no side contact.
    const double t = ((x - l.ax) * dx + (y - l.ay) * dy) / length2;
    if (t <= 0 || t >= 1) return false;
    // The cross product over the length is the distance from the line. For (0,0) to (4,0) and the
    // point (1, 0.00005) it is 0.0002 / 4 = 0.00005, within 0.0001.
    return std::fabs(dx * (y - l.ay) - dy * (x - l.ax)) / std::sqrt(length2) <= tolerance;
}

std::int64_t Wall_index::cell(double v) const {
    const double c = std::floor(v / size_);
    // Clamped before the cast, because converting a double that does not fit the integer type is
    // undefined.
    return std::int64_t(std::clamp(c, -kCellLimit, kCellLimit));
}

std::uint64_t Wall_index::key(std::int16_t story, std::int64_t cx, std::int64_t cy) const {
    // Cells whose keys collide share a bucket: the geometric tests sort them out.
    std::uint64_t h = std::uint64_t(std::uint16_t(story)) * 0x9E3779B97F4A7C15ull;
    h ^= std::uint64_t(cx) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= std::uint64_t(cy) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

template <typename Fn>
bool Wall_index::for_cells(std::int16_t story, const Box& b, Fn fn) const {
    const std::int64_t x0 = cell(b.x0), x1 = cell(b.x1), y0 = cell(b.y0), y1 = cell(b.y1);
    // Each side is tested before the product, which therefore cannot overflow. 16 by 16 cells is
    // just allowed, 17 by 16 is not. The test comes before the first call of fn, so a wide line
    // leaves no partial entries.
    if ((x1 - x0 + 1) > kWideCells || (y1 - y0 + 1) > kWideCells || (x1 - x0 + 1) * (y1 - y0 + 1) > kWideCells)
        return false;
    for (std::int64_t cx = x0; cx <= x1; ++cx)
        for (std::int64_t cy = y0; cy <= y1; ++cy) fn(key(story, cx, cy));
    return true;
}

void Wall_index::clear() {
    built_ = false;
    lines_.clear();
    free_.clear();
    slot_of_.clear();
    ends_.clear();
    sides_.clear();
    wide_.clear();
}

void Wall_index::build(const ElementStore& store) {
    clear();
    // Lines are gathered first because the cell size depends on all of them and must be settled
    // before the first insert.
    std::vector<Line> lines;
    double length = 0;
    for (const Element& e : store) {
        Line l;
        if (!line_of(e, l)) continue;
        length += hypot2(l.bx - l.ax, l.by - l.ay);
        lines.push_back(l);
    }
    // Cells about as large as a wall is long, so that a wall crosses a few of them.
    size_ = lines.empty() ? 1.0 : std::max(length / double(lines.size()), 1e-3);
    // With this, the box of one tolerance around an end is at most a quarter of a cell wide and
    // touches no more than two cells each way.
    for (const Line& l : lines) size_ = std::max(size_, 8 * l.tolerance);
    for (const Line& l : lines) insert(l);
    built_ = true;
}

void Wall_index::insert(const Line& line) {
    std::uint32_t slot;
    if (!free_.empty()) {
        // Freed slots are reused rather than closed up, because the cell lists, wide_ and slot_of_
        // all refer to lines by slot number.
        slot = free_.back();
        free_.pop_back();
        lines_[slot] = line;
    } else {
        slot = std::uint32_t(lines_.size());
        lines_.push_back(line);
    }
    // Taken only after the push_back, which may move the lines in memory.
    Line& l = lines_[slot];
    slot_of_[l.guid] = slot;
    // Slot and end are packed in one number: slot 5 is listed as 10 for its start and 11 for its
    // end; queries unpack it with v / 2 and v & 1.
    ends_[key(l.story, cell(l.ax), cell(l.ay))].push_back(slot * 2);
    ends_[key(l.story, cell(l.bx), cell(l.by))].push_back(slot * 2 + 1);
    l.wide = !for_cells(l.story, box_of(l), [&](std::uint64_t k) { sides_[k].push_back(slot); });
    if (l.wide) wide_.push_back(slot);
}

// Finds the entries by computing their keys again from the stored line, so neither the line nor
// size_ may change between its insert and this call.
void Wall_index::erase(std::uint32_t slot) {
    Line& l = lines_[slot];
    auto drop = [](std::unordered_map<std::uint64_t, std::vector<std::uint32_t>>& cells, std::uint64_t k,
                   std::uint32_t v) {
        auto it = cells.find(k);
        if (it == cells.end()) return;
        std::erase(it->second, v);
        if (it->second.empty()) cells.erase(it);
    };
    drop(ends_, key(l.story, cell(l.ax), cell(l.ay)), slot * 2);
    drop(ends_, key(l.story, cell(l.bx), cell(l.by)), slot * 2 + 1);
    if (l.wide) std::erase(wide_, slot);
    else for_cells(l.story, box_of(l), [&](std::uint64_t k) { drop(sides_, k, slot); });
    // Must come before the reset below, which wipes the GUID. The reset also clears `live`, so
    // that a scan over all slots passes this one by.
    slot_of_.erase(l.guid);
    l = Line{};
    free_.push_back(slot);
}

// Compares exactly, so the smallest move reindexes a wall. The index number counts too, since the
// lists are ordered by it. `wide` is left out because line_of does not set it.
bool Wall_index::same_line(const Line& a, const Line& b) {
    return a.guid == b.guid && a.index == b.index && a.story == b.story && a.ax == b.ax && a.ay == b.ay &&
           a.bx == b.bx && a.by == b.by && a.sweep == b.sweep && a.cx == b.cx && a.cy == b.cy &&
           a.radius == b.radius && a.from == b.from && a.tolerance == b.tolerance;
}

void Wall_index::make_current(const ElementStore& store) {
    if (!built_) return build(store);
    if (!unchecked_) return;
    unchecked_ = false;
    // The walls that changed or came, and the slots of those that changed or went.
    std::vector<Line> changed;
    std::vector<std::uint32_t> stale;
    std::size_t walls = 0;
    for (const Element& e : store) {
        Line l;
        const bool is_line = line_of(e, l);
        walls += is_line;
        const auto it = slot_of_.find(e.guid);
        if (it != slot_of_.end() && is_line && same_line(lines_[it->second], l)) continue;
        if (it != slot_of_.end()) stale.push_back(it->second);
        if (is_line) changed.push_back(l);
    }
    // Unchanged walls plus stale slots make up the whole index unless a wall has left the store.
    // With 10 indexed, one moved and one deleted, 9 - 1 + 1 = 9 differs from 10, and only then are
    // the GUIDs looked up.
    if (walls - changed.size() + stale.size() != slot_of_.size())
        for (const auto& [guid, slot] : slot_of_)
            if (!store.find(guid)) stale.push_back(slot);
    // Cells are sized for the walls of the last build: when many walls changed, or one needs
    // larger cells than those, the index is built afresh.
    const bool too_fine = std::any_of(changed.begin(), changed.end(), [&](const Line& l) { return 8 * l.tolerance > size_; });
    // A moved wall counts twice, as changed and as stale: of 10 walls, 2 moved give 8 and are
    // updated singly, 3 moved give 12 and cause a rebuild.
    if (too_fine || 2 * (changed.size() + stale.size()) > walls) return build(store);
    // Old entries go first: inserting a moved wall sooner would point slot_of_ at its new slot
    // while the old one was still listed.
    for (std::uint32_t slot : stale) erase(slot);
    for (const Line& l : changed) insert(l);
}

// Does nothing before the first build, which reads the whole store anyway. A wall gone from the
// store is only erased.
void Wall_index::update(const ElementStore& store, const GS::Guid& wall) {
    if (!built_) return;
    if (auto it = slot_of_.find(wall); it != slot_of_.end()) erase(it->second);
    const Element* e = store.find(wall);
    Line l;
    if (e && line_of(*e, l)) insert(l);
}

bool Wall_index::connections(const GS::Guid& wall, Wall_connection_lists& out) const {
    for (auto& list : out) list.clear();
    auto it = slot_of_.find(wall);
    if (it == slot_of_.end()) return false;
    const std::uint32_t self = it->second;
    const Line& w = lines_[self];
    // Candidates as (slot, flag), sorted into index order at the end.
    std::array<std::vector<std::pair<std::uint32_t, bool>>, 4> found;

    const double ends[2][2] = {{w.ax, w.ay}, {w.bx, w.by}};
    for (int k = 0; k < 2; ++k) {
        const double x = ends[k][0], y = ends[k][1];
        const double t = w.tolerance;
        const Box near{x - t, y - t, x + t, y + t};
        // Ends that meet this one.
        for_cells(w.story, near, [&](std::uint64_t c) {
            auto cell_it = ends_.find(c);
            if (cell_it == ends_.end()) return;
            for (std::uint32_t v : cell_it->second) {
                const std::uint32_t slot = v / 2;
                const Line& p = lines_[slot];
                // The story is compared again because keys of different stories can collide.
                if (slot == self || p.story != w.story) continue;
                const bool start = (v & 1) == 0;
                const double px = start ? p.ax : p.bx, py = start ? p.ay : p.by;
                // The larger of the two tolerances is used, so the distance test gives the same
                // answer whichever wall is asked about.
                if (hypot2(px - x, py - y) <= std::max(t, p.tolerance)) found[k].push_back({slot, start});
            }
        });
        // Sides this end lies on.
        std::vector<std::uint32_t> sides = wide_;
        for_cells(w.story, near, [&](std::uint64_t c) {
            if (auto cell_it = sides_.find(c); cell_it != sides_.end())
                sides.insert(sides.end(), cell_it->second.begin(), cell_it->second.end());
        });
        // One side can be listed in several of the cells looked at; here each slot is kept once.
        std::sort(sides.begin(), sides.end());
        sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
        for (std::uint32_t slot : sides) {
            const Line& p = lines_[slot];
            if (slot == self || p.story != w.story) continue;
            if (on_side(p, x, y, std::max(t, p.tolerance))) found[2].push_back({slot, k == 0});
        }
    }
    // Ends that lie on this wall's side.
    auto test_end = [&](std::uint32_t v) {
        const std::uint32_t slot = v / 2;
        const Line& p = lines_[slot];
        // The live test matters for the full scan below, where freed slots turn up as blank lines
        // with both ends at the origin.
        if (slot == self || !p.live || p.story != w.story) return;
        const bool start = (v & 1) == 0;
        if (on_side(w, start ? p.ax : p.bx, start ? p.ay : p.by, std::max(w.tolerance, p.tolerance)))
            found[3].push_back({slot, start});
    };
    const bool looked = for_cells(w.story, box_of(w), [&](std::uint64_t c) {
        if (auto cell_it = ends_.find(c); cell_it != ends_.end())
            for (std::uint32_t v : cell_it->second) test_end(v);
    });
    // A wall too long for the grid gets its fourth list by testing both ends of every slot.
    if (!looked)
        for (std::uint32_t slot = 0; slot < lines_.size(); ++slot) {
            test_end(slot * 2);
            test_end(slot * 2 + 1);
        }

    for (int k = 0; k < 4; ++k) {
        auto& f = found[k];
        // A wall meeting one end with both of its own (a zero-length wall) counts once, by
        // its start; a wall listed from two cells counts once.
        std::sort(f.begin(), f.end(), [&](const auto& a, const auto& b) {
            if (lines_[a.first].index != lines_[b.first].index) return lines_[a.first].index < lines_[b.first].index;
            if (a.first != b.first) return a.first < b.first;
            return a.second > b.second;
        });
        for (std::size_t i = 0; i < f.size(); ++i) {
            // Start flags sort first, so for the two end lists the start survives. The side lists
            // keep both flags, since a wall may touch one side with both its ends.
            if (i > 0 && f[i].first == f[i - 1].first && (k < 2 || f[i].second == f[i - 1].second)) continue;
            out[k].push_back(Wall_connection{lines_[f[i].first].guid, f[i].second});
        }
    }
    return true;
}

}  // namespace host
