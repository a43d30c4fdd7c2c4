// The wall record's fields and the plan geometry that follows from them.
#include "elements/wall_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

namespace w = api::rec::element;

// For these codes the reference line runs through the middle of the thickness, so
// effective_offset() takes half the thickness and ignores the stored offset.
bool centred(std::int32_t location) { return location == 1 || location == 3; }

}  // namespace

// Reads WallPart bytes whatever the source is, so the pointer must be non-null and lead to at
// least that many.
void Archi_wall_record::assign(const void* element_record) {
    std::memcpy(block_.data(), element_record, w::WallPart);
}

// Overwrites the wall part alone; whatever follows it in the target's element record keeps its
// values.
void Archi_wall_record::copy_into(void* element_record) const { std::memcpy(element_record, block_.data(), w::WallPart); }

Archi_point Archi_wall_record::start() const {
    return Archi_point(get<double>(w::WallStart), get<double>(w::WallStart + 8), 0.0);
}
Archi_point Archi_wall_record::end() const { return Archi_point(get<double>(w::WallEnd), get<double>(w::WallEnd + 8), 0.0); }

Archi_point Archi_wall_record::start_point() const {
    Archi_point p = start();
    p.set_z(base_height());
    return p;
}

Archi_point Archi_wall_record::end_point() const {
    Archi_point p = end();
    p.set_z(base_height());
    return p;
}

// The record has one base height for both ends, which set_end() writes too, so the later of the
// two calls decides it. Passing a point from start(), whose z is 0, would set the base height to
// 0; start_point() carries the height along.
void Archi_wall_record::set_start(const Archi_point& p) {
    set<double>(w::WallStart, p.x());
    set<double>(w::WallStart + 8, p.y());
    set<double>(w::WallBaseHeight, p.z());
}

void Archi_wall_record::set_end(const Archi_point& p) {
    set<double>(w::WallEnd, p.x());
    set<double>(w::WallEnd + 8, p.y());
    set<double>(w::WallBaseHeight, p.z());
}

std::string Archi_wall_record::name_field() const {
    const char* field = reinterpret_cast<const char*>(api::at(block_.data(), w::WallName));
    // The length is bounded by the field, so a name that fills all its bytes without a closing
    // zero is still read correctly.
    return std::string(field, strnlen(field, w::WallNameSize));
}

void Archi_wall_record::set_name_field(const std::string& name) {
    char* field = reinterpret_cast<char*>(api::at(block_.data(), w::WallName));
    // The last byte is kept for the closing zero, so in the 16-byte field a name of 20 characters
    // is cut to 15. The count is in bytes.
    std::size_t n = std::min(name.size(), w::WallNameSize - 1);
    std::memcpy(field, name.data(), n);
    // A shorter name is closed right after its last character; bytes between that zero and the
    // last one keep their old content.
    if (n < w::WallNameSize - 1) field[n] = '\0';
    field[w::WallNameSize - 1] = '\0';
}

double Archi_wall_record::direction_angle() const { return Archi_line_2d(start(), end()).angle(); }

Archi_point Archi_wall_record::reference_normal() const {
    std::int32_t l = reference_line_location();
    Archi_point n = line_normal();
    return (l == 0 || l == 3) ? n * -1.0 : n;
}

// Compares the offset with half the thickness to choose between n and its reverse. With thickness
// 0.3 and offset 0.1, code 2 gives n, since 0.15 > 0.1, and the other codes give the reverse,
// since 0.1 is below 0.15. When the two are equal the choice swaps: code 2 reverses, the others
// keep n.
Archi_point Archi_wall_record::body_side_normal() const {
    double t = thickness();
    double o = reference_offset();
    bool as_is = reference_line_location() == 2 ? t / 2 > o : o >= t / 2;
    return as_is ? line_normal() : line_normal() * Archi_matrix::diagonal(-1, -1, 0);
}

Archi_point Archi_wall_record::open_side_normal() const { return body_side_normal() * -1.0; }

double Archi_wall_record::effective_offset() const {
    return centred(reference_line_location()) ? thickness() / 2 : reference_offset();
}

// Places the near face at minus the effective offset and the far face one thickness further.
// Thickness 0.3 and offset 0.1 give [-0.1, 0.2] for the codes 0 and 2; the codes 1 and 3 give
// [-0.15, 0.15] whatever the offset.
Archi_wall_span Archi_wall_record::span() const {
    double lo = -effective_offset();
    return {lo, lo + thickness()};
}

Archi_wall_span Archi_wall_record::core_span(double before_core, double core) const {
    double lo = -effective_offset() + before_core;
    return {lo, lo + core};
}

Archi_edge Archi_wall_record::centre_line(const Archi_wall_span& s) const {
    Archi_edge e = reference_arc();
    double d = s.centre();
    if (e.is_straight()) {
        Archi_point shift = reference_normal() * d;
        return Archi_edge(e.start() + shift, e.end() + shift, e.angle());
    }
    // Each end moves along its own ray from the arc's centre, so the centre and the swept angle
    // stay as they were and the edge's angle can be reused. With radius 5 and d = 0.05, code 2
    // gives 5.05 and the other codes 4.95.
    Archi_point c = e.centre();
    double change = reference_line_location() == 2 ? d : -d;
    auto moved = [&](const Archi_point& p) {
        Archi_polar polar(p - c);
        polar.set_radius(polar.radius() + change);
        return c + Archi_point(polar);
    };
    return Archi_edge(moved(e.start()), moved(e.end()), e.angle());
}

// Takes the outline by value because it removes vertices from it. Collinear ones have to go first:
// an extra vertex on an end edge would otherwise be taken for its far corner and shift the
// midpoint. The corners are looked up by nearness, so they need not coincide with the reference
// line's ends.
bool Archi_wall_record::centre_segment_from_outline(Archi_polygon outline, Archi_segment& out) const {
    outline.remove_collinear_vertices();
    if (!outline.is_valid()) return false;
    int i = outline.nearest_vertex(start());
    int j = outline.nearest_vertex(end());
    if (i < 0 || j < 0) return false;
    // The end edge at a vertex leads to its neighbour that is not the other end's vertex.
    auto end_midpoint = [&outline](int at, int other) {
        // In a rectangle with the start at vertex 0 and the end at 1, the start's next vertex is
        // the end's, so it steps back to -1, while the end steps on to 2. This counts on vertex()
        // wrapping round for indexes just outside the contour.
        int next = outline.vertex(at + 1) == outline.vertex(other) ? at - 1 : at + 1;
        Archi_point m = segment_midpoint(outline.vertex(at), outline.vertex(next));
        return Archi_point(m.x(), m.y(), 0.0);
    };
    Archi_point first = end_midpoint(i, j);
    Archi_point second = end_midpoint(j, i);
    // The midpoints lie at z = 0 and start_point() at the base height, but that difference is the
    // same for both, so the plan distance decides the order.
    if (first.distance(start_point()) > second.distance(start_point())) std::swap(first, second);
    out = Archi_segment(first, second);
    return true;
}

// Works for an outline that has exactly two vertices besides the reference line's ends, such as a
// plain rectangle with both ends on its corners. Extra vertices, or ends that are not vertices of
// the outline, give false and leave out untouched. Holes are not looked at.
bool Archi_wall_record::opposite_side_line(const Archi_polygon& outline, Archi_segment& out) const {
    std::vector<int> others;
    for (int k = 0; k < outline.contour_size(0); ++k)
        if (outline.vertex(k) != start() && outline.vertex(k) != end()) others.push_back(k);
    if (others.size() != 2) return false;
    out = Archi_segment(outline.vertex(others.front()), outline.vertex(others.back()));
    if (out.direction() != reference_line().direction()) out.reverse();
    return true;
}

Archi_rect Archi_wall_record::bounding_box(double end_side_offset) const {
    Archi_point top = end_point();
    top.set_z(top.z() + wall_height());
    Archi_rect box(start_point(), top);
    // This angle points to the left of start -> end; taking pi off for the codes 0 and 1 turns it
    // to the right. For a wall along +x with offset 0.3, code 2 adds a point at y = +0.3 beside
    // the start, and code 0 one at y = -0.3.
    double a = direction_angle() + std::numbers::pi / 2;
    double o = reference_offset();
    std::int32_t l = reference_line_location();
    if (l == 1) box += Archi_point(o * std::cos(a), o * std::sin(a), 0.0);
    if (l == 0 || l == 1) a -= std::numbers::pi;
    box.include_point(start_point() + Archi_point(o * std::cos(a), o * std::sin(a), 0.0));
    box.include_point(end_point() + Archi_point(end_side_offset * std::cos(a), end_side_offset * std::sin(a), 0.0));
    return box;
}

// Moves the point into axes that begin at the wall's start and follow the plane's rotation, where
// v.x() is the wall's extent. For a wall 5 long and along = 0.1, x may run from -0.1 to 5.1. The
// point's own z is dropped first, so it has no effect.
bool Archi_wall_record::elevation_contains(const Archi_point& p, double along, double across) const {
    Archi_plane plane(start_point(), end_point(), 2);
    Archi_point flat(p.x(), p.y(), 0.0);
    Archi_point v = (end() - start()) * plane.rotation_to_plane();
    Archi_point q = (flat - start()) * plane.rotation_to_plane();
    return Archi_rect(Archi_point(-along, -across, 0.0), Archi_point(v.x() + along, across, 0.0)).contains(q);
}

// Both arrays in the memo count from 1: entry 0 of the coordinates is unused, and entry 0 of the
// ends is the base of the first contour, hence the contours + 1 ends required. The handles are
// only read here and stay with the caller.
std::unique_ptr<Archi_polygon> plan_outline_from_memo(const void* memo, std::int32_t contours) {
    GSHandle coords = api::get<GSHandle>(memo, api::rec::memo::Coords);
    GSHandle ends = api::get<GSHandle>(memo, api::rec::memo::ContourEnds);
    if (contours < 1 || !coords || !*coords || !ends || !*ends) return nullptr;
    std::size_t coordinate_count = std::size_t(BMGetHandleSize(coords)) / api::rec::memo::CoordSize;
    if (std::size_t(BMGetHandleSize(ends)) / 4 < std::size_t(contours) + 1) return nullptr;
    const unsigned char* xy = reinterpret_cast<const unsigned char*>(*coords);
    const unsigned char* end = reinterpret_cast<const unsigned char*>(*ends);
    auto polygon = std::make_unique<Archi_polygon>();
    // The first contour is the outline, the others are holes of it.
    for (std::int32_t k = 1; k <= contours; ++k) {
        // A contour begins one after the previous contour's end. Ends of 0, 5, 9 give 1 to 5 for
        // the outline and 6 to 9 for a triangular hole. The last coordinate of each repeats its
        // first, so the vertex loop stops before it.
        std::int32_t from = api::get<std::int32_t>(end, std::size_t(k - 1) * 4) + 1;
        std::int32_t to = api::get<std::int32_t>(end, std::size_t(k) * 4);
        // Ends come from the host's block and index straight into the coordinates, so a range that
        // is reversed or runs past the block gives up the whole outline before anything is read
        // from it.
        if (from < 1 || to < from || std::size_t(to) >= coordinate_count) return nullptr;
        Archi_polygon contour(k > 1);
        for (std::int32_t i = from; i < to; ++i)
            contour.add_vertex(Archi_point(api::get<double>(xy, std::size_t(i) * api::rec::memo::CoordSize),
                                           api::get<double>(xy, std::size_t(i) * api::rec::memo::CoordSize + 8), 0.0),
                               -1, true);
        // A hole that is not valid is left out and the rest of the polygon is kept, whereas an
        // outline that is not valid makes the whole result null below.
        if (k == 1)
            *polygon = std::move(contour);
        else if (contour.is_valid())
            polygon->add_hole(contour);
    }
    if (!polygon->is_valid()) return nullptr;
    return polygon;
}

}  // namespace Archi_frame
