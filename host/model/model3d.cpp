// Building boundary bodies and answering the component records of the 3D services.
#include "host/model/model3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "api/host_records.h"
#include "api/record.h"

namespace host {

namespace {

namespace c3 = api::rec::component3d;

// The unit normal of a loop by Newell's method: it points to the side from which the
// loop turns counter-clockwise.
Point3D loop_normal(const std::vector<Point3D>& v, const std::vector<std::int32_t>& loop) {
    // Sums one term per side, so the result's length is twice the loop's area: the square (0,0),
    // (1,0), (1,1), (0,1) at z = 0 gives n.z = 2, which normalises to (0, 0, 1). The modulo pairs
    // the last vertex with the first.
    Point3D n;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Point3D& a = v[loop[i] - 1];
        const Point3D& b = v[loop[(i + 1) % loop.size()] - 1];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A loop that encloses no area sums to zero and keeps the zero vector instead of dividing by
    // zero.
    if (len > 0) n = {n.x / len, n.y / len, n.z / len};
    return n;
}

void set_point(void* record, const Point3D& p) {
    api::set<double>(record, c3::X, p.x);
    api::set<double>(record, c3::Y, p.y);
    api::set<double>(record, c3::Z, p.z);
}

// Writes three consecutive 4-byte floats from `offset`, so coordinates lose precision here, unlike
// the doubles set_point writes.
void set_float_point(void* record, std::size_t offset, const Point3D& p) {
    api::set<float>(record, offset, float(p.x));
    api::set<float>(record, offset + 4, float(p.y));
    api::set<float>(record, offset + 8, float(p.z));
}

// A body record: its polygon count and its box as the two kept points.
void fill_body(void* record, const Body3D& body) {
    api::set<std::int32_t>(record, c3::BodyPolygonCount, std::int32_t(body.faces.size()));
    // Without vertices there is no box: the count is already written and the two points keep what
    // the record held.
    if (body.vertices.empty()) return;
    Point3D lo = body.vertices.front();
    Point3D hi = lo;
    for (const Point3D& p : body.vertices) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    set_float_point(record, c3::BodyFirstPoint, lo);
    set_float_point(record, c3::BodySecondPoint, hi);
}

// The face's polygon-edge entries are numbered through all faces of the body in order.
std::int32_t first_polygon_edge(const Body3D& body, std::size_t face) {
    // Faces with 4, 9 and 4 entries start at 1, 5 and 14. The zeros between contours are entries
    // too and take numbers.
    std::int32_t n = 1;
    for (std::size_t i = 0; i < face; ++i) n += std::int32_t(body.faces[i].edges.size());
    return n;
}

// The inverse of first_polygon_edge: takes off each face's entry count until the index falls
// inside one, so 6 with faces of 4 and 9 entries is the second face's entry 2. The index must be
// at least 1, which the caller checks, since a smaller one would read before the list.
bool polygon_edge(const Body3D& body, std::int32_t index, std::int32_t& edge) {
    for (const Body3D::Face& f : body.faces) {
        if (index <= std::int32_t(f.edges.size())) {
            edge = f.edges[index - 1];
            return true;
        }
        index -= std::int32_t(f.edges.size());
    }
    return false;
}

template <typename List>
bool in_range(const List& list, std::int32_t index) {
    return index >= 1 && index <= std::int32_t(list.size());
}

}  // namespace

// Points are not merged: the same coordinates given twice make two vertices, and faces share an
// edge only when they name the same vertex indexes.
std::int32_t Body_builder::vertex(double x, double y, double z) {
    body_.vertices.push_back({x, y, z});
    return std::int32_t(body_.vertices.size());
}

std::int32_t Body_builder::edge(std::int32_t a, std::int32_t b) {
    // Sorting the ends lets both directions of an edge meet in one map entry.
    auto key = std::minmax(a, b);
    // The 0 is a placeholder, replaced by the 1-based position once the edge is stored.
    auto [it, added] = edge_index_.emplace(std::pair(key.first, key.second), 0);
    if (added) {
        body_.edges.push_back({a, b});
        it->second = std::int32_t(body_.edges.size());
    }
    // The first face to use an edge fixes its stored direction: after edge(3, 7) returned 5,
    // edge(7, 3) returns -5.
    return body_.edges[it->second - 1][0] == a ? it->second : -it->second;
}

std::int16_t Body_builder::material(std::uint16_t attribute) {
    // Each attribute is listed once per body, so faces of one material share its index.
    auto it = std::find(body_.materials.begin(), body_.materials.end(), attribute);
    if (it != body_.materials.end()) return std::int16_t(it - body_.materials.begin() + 1);
    body_.materials.push_back(attribute);
    return std::int16_t(body_.materials.size());
}

// Needs at least one loop, and its vertices must have been added before, as the normal is computed
// from them at once. Each call stores its own normal, even if an equal one exists.
void Body_builder::face(const std::vector<std::vector<std::int32_t>>& loops, std::uint16_t material_attribute) {
    Body3D::Face f;
    f.material = material(material_attribute);
    body_.normals.push_back(loop_normal(body_.vertices, loops.front()));
    f.normal = std::int32_t(body_.normals.size());
    for (std::size_t k = 0; k < loops.size(); ++k) {
        // The separator stands only between contours: a four-sided outline with one four-sided
        // hole gives 4 + 1 + 4 = 9 entries.
        if (k > 0) f.edges.push_back(0);
        const auto& loop = loops[k];
        // The last side runs back to the first vertex, so a loop must not repeat that vertex at
        // its end.
        for (std::size_t i = 0; i < loop.size(); ++i) f.edges.push_back(edge(loop[i], loop[(i + 1) % loop.size()]));
    }
    body_.faces.push_back(std::move(f));
}

Body3D Body_builder::take() {
    // The map's numbers point into the body being handed over; kept, they would give the next body
    // edges it does not have.
    edge_index_.clear();
    return std::move(body_);
}

std::pair<std::int32_t, std::int32_t> Model3D::place(const GS::Guid& element, std::vector<Body3D> element_bodies) {
    std::int32_t count = std::int32_t(element_bodies.size());
    auto known = ranges.find(element);
    // A changed count moves the element to new slots at the end, while its old slots stay in the
    // list, so no other element's body indexes shift. With 10 bodies, an element that had 2 and
    // now brings 3 gets 11 to 13.
    if (known == ranges.end() || known->second.second - known->second.first + 1 != count) {
        std::int32_t first = std::int32_t(bodies.size()) + 1;
        ranges[element] = {first, first + count - 1};
        bodies.resize(bodies.size() + element_bodies.size());
    }
    auto range = ranges[element];
    for (std::int32_t i = 0; i < count; ++i) bodies[range.first - 1 + i] = std::move(element_bodies[i]);
    return range;
}

// Answers depend on the order of calls: a body request sets last_body, and later requests for
// other components read that body until another one is asked for.
bool Model3D::fill_component(void* record) {
    std::uint32_t type = api::get<std::uint32_t>(record, c3::Type);
    std::int32_t index = api::get<std::int32_t>(record, c3::Index);
    if (type == c3::Body) {
        if (!in_range(bodies, index)) return false;
        last_body = index;
        fill_body(record, bodies[index - 1]);
        return true;
    }
    // last_body starts at 0, which is out of range, so components asked for before any body fail.
    if (!in_range(bodies, last_body)) return false;
    const Body3D& body = bodies[last_body - 1];
    switch (type) {
    case c3::Polygon: {
        if (!in_range(body.faces, index)) return false;
        const Body3D::Face& f = body.faces[index - 1];
        api::set<std::int16_t>(record, c3::PolygonMaterial, f.material);
        api::set<std::int32_t>(record, c3::PolygonNormal, f.normal);
        std::int32_t first = first_polygon_edge(body, std::size_t(index - 1));
        api::set<std::int32_t>(record, c3::PolygonFirstEdge, first);
        // Both ends are inclusive: a face of 9 entries starting at 5 reports 5 to 13.
        api::set<std::int32_t>(record, c3::PolygonLastEdge, first + std::int32_t(f.edges.size()) - 1);
        return true;
    }
    case c3::PolygonEdge: {
        std::int32_t edge = 0;
        // The lower bound is tested here because polygon_edge only looks upwards. An entry of 0 is
        // a contour separator and still succeeds.
        if (index < 1 || !polygon_edge(body, index, edge)) return false;
        api::set<std::int32_t>(record, c3::PolygonEdgeEdge, edge);
        return true;
    }
    case c3::Edge:
        // Only the positive index is accepted, so a caller holding a signed polygon-edge entry
        // must drop its sign first; the sign tells whether to swap the two ends.
        if (!in_range(body.edges, index)) return false;
        api::set<std::int32_t>(record, c3::EdgeFirstVertex, body.edges[index - 1][0]);
        api::set<std::int32_t>(record, c3::EdgeSecondVertex, body.edges[index - 1][1]);
        return true;
    case c3::Vertex:
        if (!in_range(body.vertices, index)) return false;
        set_point(record, body.vertices[index - 1]);
        return true;
    case c3::Normal:
        if (!in_range(body.normals, index)) return false;
        set_point(record, body.normals[index - 1]);
        return true;
    case c3::Material:
        if (!in_range(body.materials, index)) return false;
        api::set<std::uint16_t>(record, c3::MaterialAttribute, body.materials[index - 1]);
        return true;
    default: return false;
    }
}

}  // namespace host
