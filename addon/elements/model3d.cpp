// Reading, cleaning and copying 3D bodies, and the small geometric questions of their
// components. Links are made through index maps, so that reading or copying a body costs
// in proportion to its size rather than to the square of its edge count.
#include "elements/model3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "api/host_records.h"
#include "api/host_table.h"
#include "api/record.h"
#include "core/exceptions.h"
#include "core/host_call.h"
#include "core/localised_strings.h"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

namespace c3 = api::rec::component3d;
using component = api::Record<api::rec::Component3D>;

// Erases one occurrence and leaves later duplicates alone; an absent item is ignored. The link
// lists rely on this: an object entered twice needs two removals, which callers get by walking the
// list that holds both entries.
template <typename T>
void remove_first(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// The record is emptied before every request because callers reuse one record through a loop;
// otherwise fields of the previous component could survive into the next. The reader gets only the
// type and index as its request and writes its answer into the same record.
bool fetch(const Archi_3d_component_reader& read, component& rec, std::uint32_t type, std::int32_t index) {
    rec = component{};
    rec.set<std::uint32_t>(c3::Type, type);
    rec.set<std::int32_t>(c3::Index, index);
    return read(rec.data());
}

// Reads three consecutive 4-byte floats starting at the offset. The body's own record holds its
// points this way, while component records hold doubles and go through double_point.
Archi_point float_point(const void* record, std::size_t offset) {
    return Archi_point(api::get<float>(record, offset), api::get<float>(record, offset + 4),
                       api::get<float>(record, offset + 8));
}

Archi_point double_point(const component& rec) {
    return Archi_point(rec.get<double>(c3::X), rec.get<double>(c3::Y), rec.get<double>(c3::Z));
}

// Gives 1 or -1, but zero would divide 0 by 0 and yield NaN. Callers therefore pass only heights
// already known to lie off the plane.
double sign_of(double v) { return v / std::fabs(v); }

}  // namespace

// The host call reports success as 0, which is turned into true here to fit the reader's contract.
Archi_3d_component_reader host_component_reader() {
    return [](void* record) { return host::call<api::fn::ModelComponentGet>(api::ModelComponentGet, record) == 0; };
}

// ---- report lines ----

void write_report_line(const std::string& text, int level) {
    // Three spaces per level; the clamp keeps a negative level from turning into a huge unsigned
    // length.
    std::string line(std::size_t(3 * std::max(level, 0)), ' ');
    line += text;
    host::call<api::fn::ReportWrite>(api::ReportWrite, line.c_str(), false);
}

// The result has exactly n characters: with n = 3, "7" becomes "7" and two spaces, and "1234" is
// cut to "123".
std::string pad_text(const std::string& text, std::size_t n) {
    std::string out = text.substr(0, n);
    out.resize(n, ' ');
    return out;
}

void Archi_3d_vertex::dump(int level) const {
    write_report_line("3d vertex : " + pad_text(integer_text(index_), 3) + "  (" + real_to_string(point_.x()) + ", " +
                          real_to_string(point_.y()) + ", " + real_to_string(point_.z()) + ")",
                      level);
}

// Each level down is indented one step further. An edge or vertex used by several parents is
// printed again under each of them, since the dump follows links rather than the owning lists.
void Archi_3d_edge::dump(int level) const {
    write_report_line("3d edge : " + integer_text(index_), level);
    for (const Archi_3d_vertex* v : vertices_) v->dump(level + 1);
}

void Archi_3d_polygon::dump(int level) const {
    write_report_line("3d polygon : " + integer_text(index_), level);
    for (const Archi_3d_edge_ptr& p : loop_)
        if (p.edge()) p.edge()->dump(level + 1);
}

void Archi_3d_body::dump(int level) const {
    write_report_line("3d body : " + integer_text(index_), level);
    for (const auto& p : polygons_) p->dump(level + 1);
}

// ---- vertex and edge ----

Archi_3d_vertex::Archi_3d_vertex(const Archi_3d_vertex& other, bool) : index_(other.index_), point_(other.point_) {}

void Archi_3d_vertex::remove_edge(const Archi_3d_edge* edge) { remove_first(edges_, edge); }

// The link lists stay empty so that the copy can be given its own vertices and polygons without
// pointing back into the source.
Archi_3d_edge::Archi_3d_edge(const Archi_3d_edge& other, bool)
    : index_(other.index_), kept32_(other.kept32_), kept16_(other.kept16_) {}

void Archi_3d_edge::remove_polygon(const Archi_3d_polygon* p) { remove_first(polygons_, p); }
void Archi_3d_edge::remove_vertex(const Archi_3d_vertex* v) { remove_first(vertices_, v); }

// The order of the tests matters: the in-plane case must go first, or it would be taken for a
// single vertex on the plane. Heights 0 and 2 give first_on_plane, 1 and 3 give apart, -1 and 3
// give crossing. The sign test is reached only when both heights are at least the tolerance away
// from zero, so neither sign is NaN.
std::int32_t classify_heights(double y0, double y1) {
    if (std::fabs(y0) <= on_plane_tolerance && std::fabs(y1) <= on_plane_tolerance) return Archi_3d_edge::in_plane;
    if (std::fabs(y0) < on_plane_tolerance) return Archi_3d_edge::first_on_plane;
    if (std::fabs(y1) < on_plane_tolerance) return Archi_3d_edge::second_on_plane;
    return sign_of(y0) == sign_of(y1) ? Archi_3d_edge::apart : Archi_3d_edge::crossing;
}

std::int32_t Archi_3d_edge::classify() const { return classify_heights(vertex_0().point().y(), vertex_1().point().y()); }

// Works on local copies, so the body itself does not move. The copied edge starts without vertices
// and receives v0 and then v1, which keeps the meaning of codes 2 and 3. It points at locals and
// must not outlive this call.
std::int32_t Archi_3d_edge::classify_against(const Archi_plane& plane) const {
    Archi_3d_vertex v0(vertex_0(), true);
    Archi_3d_vertex v1(vertex_1(), true);
    Archi_3d_edge moved(*this, true);
    for (Archi_3d_vertex* v : {&v0, &v1}) {
        // The shift comes before the rotation: the plane's origin has to be at zero first, because
        // the rotation turns about zero.
        v->translate(plane.origin_offset());
        v->transform(plane.rotation_to_plane());
        moved.add_vertex(v);
    }
    return moved.classify();
}

Archi_point Archi_3d_edge::section_point() const {
    switch (classify()) {
    case first_on_plane: return vertex_0().point();
    case second_on_plane: return vertex_1().point();
    case crossing: {
        // The point of the segment at y = 0.
        const Archi_point& p0 = vertex_0().point();
        const Archi_point& p1 = vertex_1().point();
        // A crossing edge has heights of opposite sign, so the divisor cannot be zero and t lies
        // between 0 and 1. Heights -1 and 3 give t = 1 / 4, a quarter of the way from vertex_0.
        double t = -p0.y() / (p1.y() - p0.y());
        return Archi_point(p0.x() + t * (p1.x() - p0.x()), 0.0, p0.z() + t * (p1.z() - p0.z()));
    }
    // Edges apart from the plane or lying in it end here. The zero point could also be a real
    // meeting point, so a caller that must tell them apart has to ask classify.
    default: return Archi_point();
    }
}

Archi_point Archi_3d_edge::side() const {
    std::int32_t c = classify();
    if (c == in_plane || c == crossing) return Archi_point();
    double y0 = vertex_0().point().y();
    double y1 = vertex_1().point().y();
    // The height further from zero decides, because a vertex counted as on the plane may still lie
    // slightly to the other side. Heights -1e-6 and 2 give +1, not -1.
    double s = std::fabs(y0) > std::fabs(y1) ? y0 : y1;
    return Archi_point(0.0, sign_of(s) > 0 ? 1.0 : -1.0, 0.0);
}

double Archi_3d_edge::length() const { return vertex_0().point().distance(vertex_1().point()); }

// Polygons are compared by address, so edges of two different bodies, or of a body and its copy,
// never match even when the host indices are equal.
bool Archi_3d_edge::shares_polygon(const Archi_3d_edge& other) const {
    // Only the first two polygons of each take part; one that is missing matches nothing.
    std::size_t n = std::min<std::size_t>(polygons_.size(), 2);
    std::size_t m = std::min<std::size_t>(other.polygons_.size(), 2);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j)
            if (polygons_[i] == other.polygons_[j]) return true;
    return false;
}

// Compares the end vertices by address, not by position: two separate vertices at the same point
// do not count as shared. An edge without vertices shares none.
bool Archi_3d_edge::shares_vertex(const Archi_3d_edge& other) const {
    if (vertices_.empty() || other.vertices_.empty()) return false;
    const Archi_3d_vertex* mine[2] = {vertices_.front(), vertices_.back()};
    const Archi_3d_vertex* theirs[2] = {other.vertices_.front(), other.vertices_.back()};
    for (const Archi_3d_vertex* a : mine)
        for (const Archi_3d_vertex* b : theirs)
            if (a == b) return true;
    return false;
}

// Since a and b have no common vertex, the vertices this edge shares with them must be two
// different ones, so it really spans from one to the other.
bool Archi_3d_edge::bridges(const Archi_3d_edge& a, const Archi_3d_edge& b) const {
    if (a.shares_vertex(b)) return false;
    return shares_vertex(a) && shares_vertex(b);
}

// Gives the size of the change along axis_a per unit along axis_b. The sign tells only whether
// axis_b rises or falls from vertex_0 to vertex_1; the direction along axis_a is lost. A change of
// -3 along axis_a and 2 along axis_b gives 1.5, and the same edge with its vertices swapped gives
// -1.5.
double Archi_3d_edge::slope(int axis_a, int axis_b) const {
    const Archi_point& p0 = vertex_0().point();
    const Archi_point& p1 = vertex_1().point();
    double d = p1[axis_b] - p0[axis_b];
    // With practically no extent along axis_b, this large value stands in for an infinite slope
    // and avoids the division. It is positive whichever way the edge runs.
    if (std::fabs(d) <= on_plane_tolerance) return 1e99;
    double s = std::fabs(p1[axis_a] - p0[axis_a]) / std::fabs(d);
    return p0[axis_b] > p1[axis_b] ? -s : s;
}

// ---- edge pointer ----

const Archi_3d_vertex& Archi_3d_edge_ptr::get_origin_vertex() const {
    // The check has to come before vertex_0 and vertex_1, which take the front and back of the
    // list without testing for an empty one.
    if (!edge_ || edge_->vertices().empty()) throw Archi_except_badindex("Archi_3d_edge_ptr::get_origin_vertex");
    return reversed_ ? edge_->vertex_1() : edge_->vertex_0();
}

const Archi_3d_vertex& Archi_3d_edge_ptr::get_end_vertex() const {
    if (!edge_ || edge_->vertices().empty()) throw Archi_except_badindex("Archi_3d_edge_ptr::get_end_vertex");
    return reversed_ ? edge_->vertex_0() : edge_->vertex_1();
}

Archi_point Archi_3d_edge_ptr::origin_point() const {
    // Repeats the test of get_origin_vertex so that an incomplete reference yields the zero point
    // instead of an exception.
    if (!edge_ || edge_->vertices().empty()) return Archi_point();
    return get_origin_vertex().point();
}

Archi_point Archi_3d_edge_ptr::end_point() const {
    if (!edge_ || edge_->vertices().empty()) return Archi_point();
    return get_end_vertex().point();
}

// ---- polygon ----

Archi_3d_polygon::Archi_3d_polygon(const Archi_3d_polygon& other, bool)
    : index_(other.index_), kept32_(other.kept32_), material_index_(other.material_index_),
      material_(other.material_), normal_(other.normal_) {}

// Changes only this side of the link. The edge's own polygon list is left alone, so the caller
// must remove the polygon there as well, as the body's clean-up does.
void Archi_3d_polygon::remove_edge(const Archi_3d_edge* edge) {
    auto it = std::find_if(loop_.begin(), loop_.end(), [edge](const Archi_3d_edge_ptr& p) { return p.edge() == edge; });
    if (it != loop_.end()) loop_.erase(it);
}

bool Archi_3d_polygon::contains_edge(const Archi_3d_edge* edge) const {
    return std::any_of(loop_.begin(), loop_.end(), [edge](const Archi_3d_edge_ptr& p) { return p.edge() == edge; });
}

bool Archi_3d_polygon::shares_edge(const Archi_3d_polygon& other) const {
    return std::any_of(loop_.begin(), loop_.end(), [&other](const Archi_3d_edge_ptr& p) { return other.contains_edge(p.edge()); });
}

// With loops a b c and d b e, the common edge b is dropped and the result is a e d c: the other
// loop is entered just after b and walked round to just before it. Index, material and normal come
// from this polygon. Only the first common edge goes; further ones stay in the loop. The edges'
// polygon lists are not updated, so the result is not linked into a body.
bool Archi_3d_polygon::merge(const Archi_3d_polygon& other, Archi_3d_polygon& out) const {
    Archi_3d_polygon result(*this, true);
    auto p = std::find_if(loop_.begin(), loop_.end(), [&other](const Archi_3d_edge_ptr& e) { return other.contains_edge(e.edge()); });
    if (p == loop_.end()) {
        out = result;
        return false;
    }
    // Equality of edge pointers ignores direction, so the edge is found even though the neighbour
    // may run it the other way. It cannot be missing, because p was chosen by contains_edge.
    auto q = std::find(other.loop_.begin(), other.loop_.end(), *p);
    result.loop_.assign(loop_.begin(), p);
    result.loop_.insert(result.loop_.end(), q + 1, other.loop_.end());
    result.loop_.insert(result.loop_.end(), other.loop_.begin(), q);
    result.loop_.insert(result.loop_.end(), p + 1, loop_.end());
    // The result is assigned last, after both loops have been read, so out may be this polygon or
    // the other one.
    out = std::move(result);
    return true;
}

// An upright rectangle 4 long and 3 high, run along, up, back and down, gives (4, 0), (4, 3), (0,
// 3) and (0, 0): the way back flips the sign, so the outline closes. An empty loop adds nothing
// and only reports whether out is already valid.
bool Archi_3d_polygon::unfold(Archi_polygon& out, const Archi_point& reference) const {
    if (loop_.empty()) return out.is_valid();
    std::size_t start = 0;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < loop_.size(); ++i) {
        double d = loop_[i].origin_point().distance(reference);
        // The strict comparison keeps the first of several equally near origins, so the starting
        // edge does not vary for the same loop.
        if (d < best) {
            best = d;
            start = i;
        }
    }
    const Archi_point none;
    double sign = 1.0;
    Archi_point direction;
    Archi_point position;
    for (std::size_t k = 0; k < loop_.size(); ++k) {
        const Archi_3d_edge_ptr& e = loop_[(start + k) % loop_.size()];
        Archi_point step = e.end_point() - e.origin_point();
        double plan = std::sqrt(step.x() * step.x() + step.y() * step.y());
        // The zero direction means that no edge with a plan length has been met yet. Vertical
        // edges have none, so they skip both branches: they change the height but keep the
        // direction and sign of the run.
        if (plan > 0 && direction != none) {
            // A turn that goes back, or a square one, flips the direction of the run.
            Archi_point next = step.unit_2d();
            if (next.projection(direction).unit_2d() != direction) sign = -sign;
            direction = next;
        } else if (plan > 0) {
            direction = step.unit_2d();
        }
        // The end of each step is appended, not the starting point, so the outline of a closed
        // loop gets its start as the last vertex.
        position = position + Archi_point(plan * sign, step.z(), 0.0);
        out.append_vertex(position, -1, true);
    }
    return out.is_valid();
}

// ---- body ----

Archi_3d_body& Archi_3d_body::operator=(const Archi_3d_body& other) {
    // copy_from clears this body first, so assigning a body to itself without this test would
    // empty it.
    if (this != &other) copy_from(other);
    return *this;
}

// The three lists own their objects; the links between polygons, edges and vertices are plain
// pointers and go with them. The body's index and kept fields are not reset.
void Archi_3d_body::clear() {
    polygons_.clear();
    edges_.clear();
    vertices_.clear();
}

bool Archi_3d_body::read_from_host(const void* body_record) { return read_from(body_record, host_component_reader()); }

// The body's own fields come straight from its record, and the components through the reader.
// Clean-up runs only after a complete read, so after a failure the body may still hold edges with
// missing vertices, degenerate edges and slivers.
bool Archi_3d_body::read_from(const void* body_record, const Archi_3d_component_reader& read) {
    clear();
    index_ = api::get<std::int32_t>(body_record, c3::Index);
    kept32_ = api::get<std::uint32_t>(body_record, c3::BodyKept32);
    kept16a_ = api::get<std::uint16_t>(body_record, c3::BodyKept16a);
    kept16b_ = api::get<std::uint16_t>(body_record, c3::BodyKept16b);
    std::memcpy(block_.data(), api::at(body_record, c3::BodyBlock), block_.size());
    first_point_ = float_point(body_record, c3::BodyFirstPoint);
    second_point_ = float_point(body_record, c3::BodySecondPoint);
    // The maps serve one read only. They hold plain pointers, some of which clean_up may leave
    // dangling, so they must not be used after it.
    index_maps maps;
    if (!read_polygons(body_record, read, maps)) return false;
    clean_up();
    return true;
}

bool Archi_3d_body::read_polygons(const void* body_record, const Archi_3d_component_reader& read, index_maps& maps) {
    std::int32_t count = api::get<std::int32_t>(body_record, c3::BodyPolygonCount);
    component polygon;
    component normal;
    // Host components are numbered from 1, so the count itself is the last valid index.
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!fetch(read, polygon, c3::Polygon, i)) return false;
        // The sign carries the orientation: -5 means normal 5 turned round, so the absolute value
        // is fetched and the vector is negated afterwards.
        std::int32_t normal_index = polygon.get<std::int32_t>(c3::PolygonNormal);
        if (!fetch(read, normal, c3::Normal, std::abs(normal_index))) return false;
        Archi_point n = double_point(normal);
        if (normal_index < 0) n = n * -1.0;
        if (!read_polygon(polygon.data(), n, read, maps)) return false;
    }
    return true;
}

bool Archi_3d_body::read_polygon(const void* polygon_record, const Archi_point& normal,
                                 const Archi_3d_component_reader& read, index_maps& maps) {
    std::int16_t material_index = api::get<std::int16_t>(polygon_record, c3::PolygonMaterial);
    component material;
    if (!fetch(read, material, c3::Material, material_index)) return false;
    // The polygon joins the body before its edges are read because they link to its address. That
    // address stays valid while the list grows, since the list holds owning pointers rather than
    // the polygons themselves.
    polygons_.push_back(std::make_unique<Archi_3d_polygon>(
        api::get<std::int32_t>(polygon_record, c3::Index), api::get<std::uint32_t>(polygon_record, c3::PolygonKept32),
        static_cast<std::uint16_t>(material_index), normal, material.get<std::uint16_t>(c3::MaterialAttribute)));
    Archi_3d_polygon* polygon = polygons_.back().get();
    std::int32_t first = api::get<std::int32_t>(polygon_record, c3::PolygonFirstEdge);
    std::int32_t last = api::get<std::int32_t>(polygon_record, c3::PolygonLastEdge);
    component pedge;
    component edge;
    // The range includes both ends; a last index below the first gives an empty loop.
    for (std::int32_t i = first; i <= last; ++i) {
        if (!fetch(read, pedge, c3::PolygonEdge, i)) return false;
        // A negative reference means that the polygon runs the edge from its second vertex to its
        // first. With separators skipped, all contours of a polygon follow each other in a single
        // loop.
        std::int32_t edge_index = pedge.get<std::int32_t>(c3::PolygonEdgeEdge);
        if (edge_index == 0) continue;  // a separator between contours
        if (!fetch(read, edge, c3::Edge, std::abs(edge_index))) return false;
        if (!read_edge(edge.data(), edge_index < 0, polygon, read, maps)) return false;
    }
    return true;
}

// Both sides of the link are set together, once per use. An edge that a polygon runs twice is
// therefore entered twice in both lists, and the removals count on that match.
void Archi_3d_body::link(Archi_3d_edge* edge, bool reversed, Archi_3d_polygon* polygon) {
    edge->add_polygon(polygon);
    polygon->add_edge(edge, reversed);
}

bool Archi_3d_body::read_edge(const void* edge_record, bool reversed, Archi_3d_polygon* polygon,
                              const Archi_3d_component_reader& read, index_maps& maps) {
    std::int32_t index = api::get<std::int32_t>(edge_record, c3::Index);
    // An edge met before gets only the new polygon link. Its vertices were linked at the first
    // meeting, and adding them again would double the entries.
    if (auto known = maps.edges.find(index); known != maps.edges.end()) {
        link(known->second, reversed, polygon);
        return true;
    }
    edges_.push_back(std::make_unique<Archi_3d_edge>(index, api::get<std::uint32_t>(edge_record, c3::EdgeKept32),
                                                     api::get<std::uint16_t>(edge_record, c3::EdgeKept16)));
    Archi_3d_edge* edge = edges_.back().get();
    maps.edges.emplace(index, edge);
    link(edge, reversed, polygon);
    component vertex;
    // The first vertex must be added before the second: vertex_0 and vertex_1 take the front and
    // back of the list, and the reversed flags are relative to that order.
    for (std::size_t field : {c3::EdgeFirstVertex, c3::EdgeSecondVertex}) {
        if (!fetch(read, vertex, c3::Vertex, api::get<std::int32_t>(edge_record, field))) return false;
        Archi_3d_vertex* v = vertex_for(vertex.get<std::int32_t>(c3::Index), double_point(vertex), maps);
        v->add_edge(edge);
        edge->add_vertex(v);
    }
    return true;
}

// The first point given for an index wins; later calls return the same vertex and ignore their
// point. This is how edges that meet at a corner come to share one vertex object.
Archi_3d_vertex* Archi_3d_body::vertex_for(std::int32_t index, const Archi_point& point, index_maps& maps) {
    if (auto known = maps.vertices.find(index); known != maps.vertices.end()) return known->second;
    vertices_.push_back(std::make_unique<Archi_3d_vertex>(index, point));
    maps.vertices.emplace(index, vertices_.back().get());
    return vertices_.back().get();
}

// The order matters, as each step makes work for the next: dropping a short edge can leave a
// triangle with two edges, dropping that sliver can leave an edge without polygons, and dropping
// the edge can leave a vertex without edges.
void Archi_3d_body::clean_up() {
    remove_short_edges();
    remove_slivers();
    remove_loose_edges();
    remove_loose_vertices();
}

void Archi_3d_body::remove_short_edges() {
    std::erase_if(edges_, [](const std::unique_ptr<Archi_3d_edge>& e) {
        // An edge with fewer than two vertices has no meaningful length and is kept. The vertices
        // of a removed edge are not merged, so its neighbours keep their separate end points, at
        // most the degenerate length apart.
        if (e->vertices().size() < 2 || e->length() > degenerate_edge_length) return false;
        // The links are cut before the edge is destroyed, or vertices and polygons would keep
        // pointers to it. The lists walked here are the edge's own and do not change meanwhile.
        for (Archi_3d_vertex* v : e->vertices()) v->remove_edge(e.get());
        for (Archi_3d_polygon* p : e->polygons()) p->remove_edge(e.get());
        return true;
    });
}

void Archi_3d_body::remove_slivers() {
    // A two-edge polygon hands its second edge to the first other polygon (in body order)
    // on its first edge, and goes. The edges' polygon lists follow the loops.
    std::unordered_map<const Archi_3d_polygon*, std::size_t> order;
    // The position in the body makes the choice of neighbour independent of the order in which the
    // edge lists its polygons.
    for (std::size_t i = 0; i < polygons_.size(); ++i) order.emplace(polygons_[i].get(), i);
    std::vector<const Archi_3d_polygon*> gone;
    for (auto& owned : polygons_) {
        Archi_3d_polygon* p = owned.get();
        // Polygons with one edge or none are not treated as slivers and stay in the body.
        if (p->edge_count() != 2) continue;
        // These are copies because the loop entries are erased further down, which would
        // invalidate references to them.
        Archi_3d_edge_ptr first = p->loop()[0];
        Archi_3d_edge_ptr second = p->loop()[1];
        Archi_3d_polygon* q = nullptr;
        for (Archi_3d_polygon* candidate : first.edge()->polygons())
            if (candidate != p && candidate->contains_edge(first.edge()) && (!q || order[candidate] < order[q])) q = candidate;
        if (q) {
            // If P has edges e1 and e2 and Q also lies on e1, Q gives up e1 and takes e2. The
            // direction flag of e2 carries over unchanged: if Q runs e1 from B to A, against P,
            // then P runs e2 from B to A too.
            q->remove_edge(first.edge());
            first.edge()->remove_polygon(q);
            q->add_edge_ptr(second);
            second.edge()->add_polygon(q);
        }
        // Done with or without a neighbour. If there was none, the edges merely lose this polygon,
        // and those left without any are dropped by remove_loose_edges.
        first.edge()->remove_polygon(p);
        second.edge()->remove_polygon(p);
        p->remove_edge(first.edge());
        p->remove_edge(second.edge());
        // The polygon is only noted here, since erasing it now would disturb the loop over
        // polygons_. Already unlinked from its edges, it cannot be picked as the neighbour of a
        // later sliver.
        gone.push_back(p);
    }
    std::erase_if(polygons_, [&gone](const std::unique_ptr<Archi_3d_polygon>& p) {
        return std::find(gone.begin(), gone.end(), p.get()) != gone.end();
    });
}

void Archi_3d_body::remove_loose_edges() {
    // A loose edge leaves its vertices' lists too, so that no vertex keeps a dangling link.
    std::erase_if(edges_, [](const std::unique_ptr<Archi_3d_edge>& e) {
        if (!e->polygons().empty()) return false;
        for (Archi_3d_vertex* v : e->vertices()) v->remove_edge(e.get());
        return true;
    });
}

void Archi_3d_body::remove_loose_vertices() {
    // This depends on removed edges having left their vertices' lists; a stale entry would keep
    // the count above zero and the vertex alive.
    std::erase_if(vertices_, [](const std::unique_ptr<Archi_3d_vertex>& v) { return v->edge_count() == 0; });
}

void Archi_3d_body::copy_kept(const Archi_3d_body& source) {
    index_ = source.index_;
    kept32_ = source.kept32_;
    kept16a_ = source.kept16a_;
    kept16b_ = source.kept16b_;
    block_ = source.block_;
    first_point_ = source.first_point_;
    second_point_ = source.second_point_;
}

// The kept fields are taken over and the topology is rebuilt polygon by polygon. Edges and
// vertices are matched by host index, so two source objects with the same index would become one
// in the copy.
void Archi_3d_body::copy_from(const Archi_3d_body& source) {
    clear();
    copy_kept(source);
    index_maps maps;
    for (const auto& p : source.polygons_) add_polygon_copy(*p, maps);
}

void Archi_3d_body::add_polygon_copy(const Archi_3d_polygon& source, index_maps& maps) {
    polygons_.push_back(std::make_unique<Archi_3d_polygon>(source, true));
    Archi_3d_polygon* polygon = polygons_.back().get();
    for (const Archi_3d_edge_ptr& p : source.loop()) {
        const Archi_3d_edge* from = p.edge();
        if (!from) continue;
        // A shared edge is copied at its first use and only linked afterwards, so the copied
        // polygons share edges as the source polygons do. Loop order and directions are kept.
        if (auto known = maps.edges.find(from->index()); known != maps.edges.end()) {
            link(known->second, p.reversed(), polygon);
            continue;
        }
        edges_.push_back(std::make_unique<Archi_3d_edge>(*from, true));
        Archi_3d_edge* edge = edges_.back().get();
        maps.edges.emplace(edge->index(), edge);
        link(edge, p.reversed(), polygon);
        for (const Archi_3d_vertex* v : from->vertices()) {
            // The vertex carries the source's current point, so moves made after reading are
            // included. Its edge list fills only with copied edges.
            Archi_3d_vertex* copy = vertex_for(v->index(), v->point(), maps);
            copy->add_edge(edge);
            edge->add_vertex(copy);
        }
    }
}

void Archi_3d_body::translate(const Archi_point& v) {
    // Goes through the owning list so that each vertex moves once; going through the edges would
    // move a shared vertex once per edge.
    for (auto& vertex : vertices_) vertex->translate(v);
}

void Archi_3d_body::subtract(const Archi_point& v) {
    for (auto& vertex : vertices_) vertex->subtract(v);
}

void Archi_3d_body::transform(const Archi_matrix& m) {
    for (auto& vertex : vertices_) vertex->transform(m);
}

}  // namespace Archi_frame
