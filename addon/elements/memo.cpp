// Memo kinds: conversion between the host's memo handles and the add-on's texts, gable
// lists, paths and level lines. Every read checks a handle's size against the counts it
// is read with, so a short handle fails the read instead of being read past its end.
#include "elements/memo.h"

#include <algorithm>
#include <cstring>

#include "core/host_call.h"
#include "geometry/rounding.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace mm = api::rec::memo;

// Turns handles hung at fixed offsets of a host memo into the add-on's own objects and back. An
// element class hands the memo and its record's counts to a kind's read_memo(), and write_memo()
// allocates fresh handles and, for polylines and level lines, fills the counts that describe them.
// Setters and adders load first, because a load arriving later would replace what they stored.
// Polygon arrays count from 1 with entry 0 set aside, while mesh points and level ends count from
// 0. When a write fails, handles already allocated stay in the memo for the caller to dispose of.
bool allocate_memo_part(host_memo& memo, std::size_t offset, std::size_t bytes) {
    GSHandle h = BMAllocateHandle(Int64(bytes), ALLOCATE_CLEAR, 0);
    if (!h) return false;
    memo.set(offset, h);
    return true;
}

// A missing handle has size 0, so counts derived from it are 0 and the loops over its entries do
// not run.
std::size_t memo_part_size(const host_memo& memo, std::size_t offset) {
    GSHandle h = memo.get<GSHandle>(offset);
    return h ? std::size_t(BMGetHandleSize(h)) : 0;
}

char* memo_part(const host_memo& memo, std::size_t offset) {
    GSHandle h = memo.get<GSHandle>(offset);
    return h ? *h : nullptr;
}

void dispose_memo(host_memo& memo) { host::call<api::fn::MemoDispose>(api::MemoDispose, memo.data()); }

namespace {

// There is no bounds check here: callers compare i with the handle's size first, through holds()
// or a count derived from memo_part_size().
template <typename T>
T entry(const host_memo& memo, std::size_t offset, std::size_t i) {
    return api::get<T>(memo_part(memo, offset), i * sizeof(T));
}

// Entries [0, n] of `size` bytes each fit the handle at `offset`.
bool holds(const host_memo& memo, std::size_t offset, std::size_t n, std::size_t size) {
    // Arrays that count from 1 need one entry more than their count, so for 5 coordinates the
    // caller passes 6.
    return memo_part_size(memo, offset) >= n * size;
}

struct coord {
    double x, y;
};

// i is the host's index, from 1 up, and must already be known to fit the handle.
coord coordinate(const host_memo& memo, std::int32_t i) {
    const char* p = memo_part(memo, mm::Coords);
    return {api::get<double>(p, std::size_t(i) * mm::CoordSize), api::get<double>(p, std::size_t(i) * mm::CoordSize + 8)};
}

// Used to find trailing repeats; whether a polygon is closed is tested by exact comparison
// instead.
bool same_at_decimals(const coord& a, const coord& b) {
    return equal_to_decimals(a.x, b.x, point_decimals) && equal_to_decimals(a.y, b.y, point_decimals);
}

// Decides both how many arc records are allocated and which ones are written. The two must agree,
// or the writing would run past the arc handle.
bool has_sweep(double angle) { return !equal_to_decimals(angle, 0.0, point_decimals); }

}  // namespace

// Texts.

std::optional<std::string> Archi_text_memo::text() {
    // None means that loading failed; an element with an empty text gives an empty string.
    if (!load_memo()) return std::nullopt;
    return text_;
}

void Archi_text_memo::set_text(const std::string& text) {
    // An empty text is ignored and the present one stays, so this cannot be used to clear it.
    if (text.empty()) return;
    load_memo();
    text_ = text;
}

bool Archi_text_memo::read_memo(host_memo& memo) {
    // The handle holds the text with its NUL: the string ends at the first NUL, so that a
    // read and a write give back the handle they started from.
    const char* p = memo_part(memo, mm::Text);
    const std::size_t size = memo_part_size(memo, mm::Text);
    // strnlen stops at the handle's size, so a text without a NUL ends where its handle does.
    text_ = p ? std::string(p, strnlen(p, size)) : std::string();
    // The text has been copied by now. This releases every part of the memo, so other kinds must
    // be read before this one; their own read_memo() leaves the memo to the caller.
    dispose_memo(memo);
    return true;
}

bool Archi_text_memo::write_memo(host_memo& memo) const {
    // The memo is overwritten, not disposed of, so it must own no handles on entry, and the text
    // has to be written before any other part.
    memo = host_memo{};
    // One byte more than the text for its NUL: "abc" takes 4 bytes and an empty text takes 1.
    if (!allocate_memo_part(memo, mm::Text, text_.size() + 1)) return false;
    std::memcpy(memo_part(memo, mm::Text), text_.c_str(), text_.size() + 1);
    return true;
}

// Gables.

bool Archi_gable_memo::read_memo(const host_memo& memo) {
    const char* p = memo_part(memo, mm::Gables);
    // No gable handle is not a failure, and the gables already held are kept.
    if (!p) return true;
    gables_.clear();
    // No count comes with gables: the handle's size gives it, and an incomplete record at the end
    // is dropped.
    const std::size_t n = memo_part_size(memo, mm::Gables) / mm::GableSize;
    gables_.resize(n);
    for (std::size_t i = 0; i < n; ++i) std::memcpy(gables_[i].data(), p + i * mm::GableSize, mm::GableSize);
    return true;
}

bool Archi_gable_memo::write_memo(host_memo& memo) const {
    if (!allocate_memo_part(memo, mm::Gables, gables_.size() * mm::GableSize)) return false;
    char* p = memo_part(memo, mm::Gables);
    for (std::size_t i = 0; i < gables_.size(); ++i) std::memcpy(p + i * mm::GableSize, gables_[i].data(), mm::GableSize);
    return true;
}

// Polylines.

const Archi_path* Archi_polyline_memo::path() { return load_memo() ? &path_ : nullptr; }

void Archi_polyline_memo::set_path(const Archi_path& path) {
    // A path without points is ignored and leaves the present one in place.
    if (!path.has_points()) return;
    load_memo();
    path_ = path;
}

// Walks the coordinates once and builds one path per contour, but keeps only the last of them in
// path_. A failure found before the end of the walk leaves the former path_ untouched.
bool Archi_polyline_memo::read_memo(polygon_counts& counts, const host_memo& memo) {
    std::int32_t n = counts.coordinates;
    std::int32_t contours = counts.contours;
    if (n < 1 || contours < 1) return false;
    if (!holds(memo, mm::Coords, std::size_t(n) + 1, mm::CoordSize)) return false;
    while (n >= 2 && same_at_decimals(coordinate(memo, n), coordinate(memo, n - 1))) --n;
    // The caller's record gets the lowered count. With 6 coordinates of which the 5th and 6th
    // round to the same point, n becomes 5; if only one coordinate remains, no path is built and
    // the read fails.
    counts.coordinates = n;

    // Z values are optional: when their handle is missing or too short, every point gets z 0 and
    // the read goes on.
    const bool with_z = holds(memo, mm::Z, std::size_t(n) + 1, sizeof(double)) && memo_part(memo, mm::Z);
    // The number of arcs is taken from the handle's size, not from counts.arcs.
    const std::size_t arc_count = memo_part_size(memo, mm::Arcs) / mm::ArcSize;
    const char* arcs = memo_part(memo, mm::Arcs);
    std::size_t arc = 0;
    std::int32_t i = 1;
    Archi_path last(5);
    while (contours > 0 && n >= 2 && i <= n) {
        const coord first = coordinate(memo, 1);
        const coord final = coordinate(memo, n);
        // Closed means that the last coordinate repeats the first exactly. An open polygon takes
        // all coordinates into one path.
        const bool closed = first.x == final.x && first.y == final.y;
        Archi_path path(closed ? (n - i) / contours : n, closed);
        for (; i <= n; ++i) {
            double angle = 0.0;
            // One cursor runs through the arcs and moves on only at a match, so the records must
            // be ordered by starting coordinate, as write_memo() puts them.
            if (arc < arc_count && api::get<std::int32_t>(arcs, arc * mm::ArcSize) == i) {
                angle = api::get<double>(arcs, arc * mm::ArcSize + 8);
                ++arc;
            }
            const coord c = coordinate(memo, i);
            const double z = with_z ? entry<double>(memo, mm::Z, std::size_t(i)) : 0.0;
            const Archi_point p(c.x, c.y, z);
            // The coordinate that returns to a contour's start closes it and is not stored as a
            // vertex. In a square with n = 5, coordinates 1 to 4 become vertices, the 5th equals
            // the 1st, and i moves to 6, where a next contour would begin.
            if (closed && path.has_points() && p == static_cast<const Archi_point&>(path.vertex(0))) {
                ++i;
                break;
            }
            path.add_path_point(Archi_path_point(p, angle, 0));
        }
        --contours;
        last = std::move(path);
        // Coordinates left over after the last contour mean that the counts and the data disagree.
        if (contours == 0 && i <= n) return false;
    }
    path_ = std::move(last);
    return path_.has_points();
}

bool Archi_polyline_memo::write_memo(polygon_counts& counts, host_memo& memo, bool with_ids, bool with_z) const {
    if (!path_.has_points()) return false;
    const std::int32_t points = path_.size();
    // A closed path repeats its first vertex at the end: 4 vertices give n = 5 and a coordinate
    // handle of 6 entries, with entry 0 unused.
    const std::int32_t n = points + (path_.is_closed() ? 1 : 0);
    std::int32_t arcs = 0;
    for (int k = 0; k < points; ++k)
        if (has_sweep(path_.vertex(k).angle())) ++arcs;
    counts = polygon_counts{n, 1, arcs};

    if (!allocate_memo_part(memo, mm::ContourEnds, 2 * sizeof(std::int32_t)) ||
        !allocate_memo_part(memo, mm::Arcs, std::size_t(arcs) * mm::ArcSize) ||
        !allocate_memo_part(memo, mm::Coords, std::size_t(n + 1) * mm::CoordSize))
        return false;
    // Ids and Z values are optional; their pointers stay null when not allocated, and put() then
    // skips them.
    if (with_ids && !allocate_memo_part(memo, mm::VertexIds, std::size_t(n + 1) * sizeof(std::uint32_t))) return false;
    if (with_z && !allocate_memo_part(memo, mm::Z, std::size_t(n + 1) * sizeof(double))) return false;
    char* coords = memo_part(memo, mm::Coords);
    char* ids = memo_part(memo, mm::VertexIds);
    char* zs = memo_part(memo, mm::Z);
    char* arc_records = memo_part(memo, mm::Arcs);
    if (ids) api::set<std::uint32_t>(ids, 0, std::uint32_t(n - 1));

    auto put = [&](std::int32_t at, const Archi_path_point& p, std::uint32_t id) {
        api::set<double>(coords, std::size_t(at) * mm::CoordSize, p.x());
        api::set<double>(coords, std::size_t(at) * mm::CoordSize + 8, p.y());
        if (ids) api::set<std::uint32_t>(ids, std::size_t(at) * 4, id);
        if (zs) api::set<double>(zs, std::size_t(at) * 8, p.z());
    };
    std::size_t arc = 0;
    for (std::int32_t k = 0; k < points; ++k) {
        const Archi_path_point& p = path_.vertex(k);
        put(k + 1, p, std::uint32_t(k + 1));
        if (has_sweep(p.angle())) {
            // An arc runs from its vertex to the next in the host's numbering. On a closed path of
            // 4 vertices, the arc at the last one (k = 3) goes from 4 to 5, the closing
            // coordinate.
            api::set<std::int32_t>(arc_records, arc * mm::ArcSize, k + 1);
            api::set<std::int32_t>(arc_records, arc * mm::ArcSize + 4, k + 2);
            api::set<double>(arc_records, arc * mm::ArcSize + 8, p.angle());
            ++arc;
        }
    }
    // The closing coordinate carries id 1, because it is the first vertex again.
    if (path_.is_closed()) put(n, path_.vertex(0), 1);
    // Offset 4 is entry 1, the index of the contour's last coordinate. Entry 0 keeps the zero of
    // the cleared allocation.
    api::set<std::int32_t>(memo_part(memo, mm::ContourEnds), 4, path_.is_closed() ? n : points);
    return true;
}

// Mesh level lines.

Archi_mesh_memo::Archi_mesh_memo(const Archi_mesh_memo& other) : Archi_memo(other) {
    // Each line is duplicated, so that changing or clearing one memo does not touch the other. The
    // loaded flag goes along with the base; in a class derived from this one, that class's own
    // constructor initializes the virtual base.
    for (const auto& line : other.lines_) lines_.push_back(std::make_unique<Archi_path>(*line));
}

Archi_mesh_memo& Archi_mesh_memo::operator=(const Archi_mesh_memo& other) {
    // Without this check, clearing lines_ would empty the source as well.
    if (this == &other) return *this;
    lines_.clear();
    for (const auto& line : other.lines_) lines_.push_back(std::make_unique<Archi_path>(*line));
    Archi_memo::operator=(other);
    return *this;
}

// True for an empty list too, so callers test for that separately.
bool Archi_mesh_memo::no_empty_level_line() const {
    return std::none_of(lines_.begin(), lines_.end(), [](const auto& l) { return !l->has_points(); });
}

const Archi_path* Archi_mesh_memo::level_line(std::size_t i) {
    if (!load_memo() || i >= lines_.size()) return nullptr;
    // The memo keeps ownership. Adding lines leaves the pointer valid, but clearing, assigning or
    // rereading destroys the path.
    return lines_[i].get();
}

void Archi_mesh_memo::add_level_line(const Archi_path& path) {
    if (!path.has_points()) return;
    // Lines from the host must be in place before the new one is appended, since read_memo()
    // clears the list.
    load_memo();
    lines_.push_back(std::make_unique<Archi_path>(path));
}

void Archi_mesh_memo::add_level_point(const Archi_point& point) {
    load_memo();
    auto line = std::make_unique<Archi_path>(5);
    line->add_point(point);
    lines_.push_back(std::move(line));
}

bool Archi_mesh_memo::read_memo(const level_counts& counts, const host_memo& memo) {
    const std::int32_t p = counts.points;
    const std::int32_t l = counts.lines;
    // A mesh without level lines is a valid read, and the list is left as it is.
    if (p < 1 || l < 1) return true;
    lines_.clear();
    const std::size_t points = std::min<std::size_t>(std::size_t(p), memo_part_size(memo, mm::MeshPoints) / mm::MeshPointSize);
    const std::size_t ends = std::min<std::size_t>(std::size_t(l), memo_part_size(memo, mm::LevelEnds) / 4);
    const char* pts = memo_part(memo, mm::MeshPoints);
    std::size_t k = 0;
    for (std::size_t line = 0; line < ends && k < points; ++line) {
        // Each entry is the index just past its line's last point, counted over all lines. Ends of
        // 3 and 7 give points 0 to 2 to the first line and 3 to 6 to the second.
        const std::size_t end = entry<std::uint32_t>(memo, mm::LevelEnds, line);
        auto path = std::make_unique<Archi_path>(int((points - k) / std::size_t(l)));
        while (k < points && k < end) {
            const std::size_t at = k * mm::MeshPointSize;
            path->add_point(Archi_point(api::get<double>(pts, at), api::get<double>(pts, at + 8), api::get<double>(pts, at + 16)));
            ++k;
        }
        lines_.push_back(std::move(path));
    }
    // If the handles yield fewer lines than the record promises, none are kept and the read fails.
    if (lines_.size() < std::size_t(l)) lines_.clear();
    return !lines_.empty() && no_empty_level_line();
}

bool Archi_mesh_memo::write_memo(level_counts& counts, host_memo& memo) const {
    if (lines_.empty()) return true;
    // An empty line would get the same end as the line before it, and read_memo() rejects such a
    // line.
    if (!no_empty_level_line()) return false;
    counts = level_counts{};
    counts.lines = std::int32_t(lines_.size());
    for (const auto& line : lines_) counts.points += line->size();
    if (!allocate_memo_part(memo, mm::MeshPoints, std::size_t(counts.points) * mm::MeshPointSize) ||
        !allocate_memo_part(memo, mm::LevelEnds, std::size_t(counts.lines) * 4))
        return false;
    char* pts = memo_part(memo, mm::MeshPoints);
    char* ends = memo_part(memo, mm::LevelEnds);
    std::uint32_t running = 0;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        for (const Archi_path_point& v : lines_[line]->vertices()) {
            const std::size_t at = running * mm::MeshPointSize;
            api::set<double>(pts, at, v.x());
            api::set<double>(pts, at + 8, v.y());
            api::set<double>(pts, at + 16, v.z());
            ++running;
            // running is raised before it is stored, so point ids start at 1 and go on across
            // lines: lines of 3 and 4 points get ids 1 to 7.
            api::set<std::uint32_t>(pts, at + 24, running);
        }
        // After a line's last point, running is the end that read_memo() expects, here 3 and then
        // 7.
        api::set<std::uint32_t>(ends, line * 4, running);
    }
    return true;
}

}  // namespace Archi_frame
