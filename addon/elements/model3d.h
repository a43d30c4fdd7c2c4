// The components of an element's 3D model as the host builds it: bodies, each a boundary
// model of polygons, edges and vertices, and the directed edge reference that polygon loops
// are made of. A body reads itself from the host's component records and cleans its
// topology; the edges answer where they lie against the plane y = 0, which the slicing of
// the model description rests on; polygons merge with a neighbour and unfold into a flat
// outline for the wall's centre plan.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace Archi_frame {

class Archi_3d_edge;
class Archi_3d_polygon;

// Fills one 984-byte component record whose type and index the caller has set; false when
// the host refuses it.
using Archi_3d_component_reader = std::function<bool(void* record984)>;
// The reader through the host's model component service.
Archi_3d_component_reader host_component_reader();

// Tolerances of the model against a plane: a vertex within this distance lies on it; an
// edge no longer than the other is degenerate.
constexpr double on_plane_tolerance = 1e-5;
constexpr double degenerate_edge_length = 1e-8;

// Where an edge whose vertices lie at heights y0 and y1 above the plane y = 0 lies against
// it (the placement codes of Archi_3d_edge::classify). Both vertices at exactly the
// tolerance count as in the plane; a single one does not.
std::int32_t classify_heights(double y0, double y1);

class Archi_3d_vertex {
public:
    Archi_3d_vertex(std::int32_t index, const Archi_point& point) : index_(index), point_(point) {}
    Archi_3d_vertex(const Archi_3d_vertex& other) = default;
    // A copy without the edge list.
    Archi_3d_vertex(const Archi_3d_vertex& other, bool without_links);
    virtual ~Archi_3d_vertex() = default;

    std::int32_t index() const { return index_; }
    const Archi_point& point() const { return point_; }
    const std::vector<Archi_3d_edge*>& edges() const { return edges_; }
    void add_edge(Archi_3d_edge* edge) { edges_.push_back(edge); }
    // Removes the first occurrence, if any.
    void remove_edge(const Archi_3d_edge* edge);
    int edge_count() const { return static_cast<int>(edges_.size()); }

    void translate(const Archi_point& v) { point_ += v; }
    void subtract(const Archi_point& v) { point_ -= v; }
    void transform(const Archi_matrix& m) { point_ *= m; }
    bool is_negligible() const { return point_.is_negligible(); }
    bool operator==(const Archi_point& p) const { return point_ == p; }

private:
    std::int32_t index_ = 0;
    Archi_point point_;
    std::vector<Archi_3d_edge*> edges_;
};

class Archi_3d_edge {
public:
    Archi_3d_edge(std::int32_t index, std::uint32_t kept32, std::uint16_t kept16)
        : index_(index), kept32_(kept32), kept16_(kept16) {}
    Archi_3d_edge(const Archi_3d_edge& other) = default;
    // A copy without the polygon and vertex lists.
    Archi_3d_edge(const Archi_3d_edge& other, bool without_links);
    virtual ~Archi_3d_edge() = default;

    std::int32_t index() const { return index_; }
    std::uint32_t kept32() const { return kept32_; }
    std::uint16_t kept16() const { return kept16_; }
    const std::vector<Archi_3d_polygon*>& polygons() const { return polygons_; }
    const std::vector<Archi_3d_vertex*>& vertices() const { return vertices_; }
    void add_polygon(Archi_3d_polygon* p) { polygons_.push_back(p); }
    void remove_polygon(const Archi_3d_polygon* p);
    void add_vertex(Archi_3d_vertex* v) { vertices_.push_back(v); }
    void remove_vertex(const Archi_3d_vertex* v);
    // The vertex read first, and the last one; the edge must have its vertices.
    const Archi_3d_vertex& vertex_0() const { return *vertices_.front(); }
    const Archi_3d_vertex& vertex_1() const { return *vertices_.back(); }

    // Against the plane y = 0: 0 apart, 1 in the plane, 2 vertex_0 on it, 3 vertex_1 on it,
    // 4 crossing.
    enum placement : std::int32_t { apart = 0, in_plane = 1, first_on_plane = 2, second_on_plane = 3, crossing = 4 };
    std::int32_t classify() const;
    // The same after moving copies of the vertices into the plane's frame.
    std::int32_t classify_against(const Archi_plane& plane) const;
    // Where the edge meets y = 0: the vertex on the plane, the crossing point, or (0, 0, 0).
    Archi_point section_point() const;
    // (0, +-1, 0): the side the edge leaves the plane to; (0, 0, 0) in or across the plane.
    Archi_point side() const;
    double length() const;
    // One polygon in common; an edge without two polygons shares none through the missing
    // one (open bodies).
    bool shares_polygon(const Archi_3d_edge& other) const;
    bool shares_vertex(const Archi_3d_edge& other) const;
    // This edge joins a and b, which share no vertex themselves.
    bool bridges(const Archi_3d_edge& a, const Archi_3d_edge& b) const;
    int link_count() const { return static_cast<int>(polygons_.size() + vertices_.size()); }
    double slope(int axis_a, int axis_b) const;

private:
    std::int32_t index_ = 0;
    std::uint32_t kept32_ = 0;
    std::uint16_t kept16_ = 0;
    std::vector<Archi_3d_polygon*> polygons_;
    std::vector<Archi_3d_vertex*> vertices_;
};

class Archi_3d_edge_ptr {
public:
    Archi_3d_edge_ptr() = default;
    Archi_3d_edge_ptr(Archi_3d_edge* edge, bool reversed) : edge_(edge), reversed_(reversed ? 1 : 0) {}

    Archi_3d_edge* edge() const { return edge_; }
    bool reversed() const { return reversed_ != 0; }
    // Equal when they refer to the same edge, whichever way.
    bool operator==(const Archi_3d_edge_ptr& other) const { return edge_ == other.edge_; }
    bool operator!=(const Archi_3d_edge_ptr& other) const { return edge_ != other.edge_; }

    // Archi_except_badindex without an edge or its vertices.
    const Archi_3d_vertex& get_origin_vertex() const;
    const Archi_3d_vertex& get_end_vertex() const;
    // (0, 0, 0) without an edge or its vertices.
    Archi_point origin_point() const;
    Archi_point end_point() const;

private:
    Archi_3d_edge* edge_ = nullptr;
    std::uint8_t reversed_ = 0;
};

class Archi_3d_polygon {
public:
    Archi_3d_polygon(std::int32_t index, std::uint32_t kept32, std::uint16_t material_index, const Archi_point& normal,
                     std::uint16_t material)
        : index_(index), kept32_(kept32), material_index_(material_index), material_(material), normal_(normal) {}
    Archi_3d_polygon(const Archi_3d_polygon& other) = default;
    // A copy with an empty loop.
    Archi_3d_polygon(const Archi_3d_polygon& other, bool without_loop);
    Archi_3d_polygon& operator=(const Archi_3d_polygon& other) = default;
    virtual ~Archi_3d_polygon() = default;

    std::int32_t index() const { return index_; }
    std::uint32_t kept32() const { return kept32_; }
    std::uint16_t material_index() const { return material_index_; }
    // The project material attribute of the polygon's surface.
    std::uint16_t material() const { return material_; }
    const Archi_point& normal() const { return normal_; }
    const std::vector<Archi_3d_edge_ptr>& loop() const { return loop_; }

    void add_edge(Archi_3d_edge* edge, bool reversed) { loop_.emplace_back(edge, reversed); }
    void add_edge_ptr(const Archi_3d_edge_ptr& p) { loop_.push_back(p); }
    // Removes the first pointer to the edge, either way.
    void remove_edge(const Archi_3d_edge* edge);
    bool contains_edge(const Archi_3d_edge* edge) const;
    bool shares_edge(const Archi_3d_polygon& other) const;
    int edge_count() const { return static_cast<int>(loop_.size()); }

    // Out becomes this polygon with the other's loop spliced in at their first common edge,
    // which is left out; false (out with an empty loop) when they share none.
    bool merge(const Archi_3d_polygon& other, Archi_3d_polygon& out) const;
    // Develops the loop into a flat outline: x the plan length run along it, y the height
    // gained, starting from the edge whose origin is nearest the reference point.
    bool unfold(Archi_polygon& out, const Archi_point& reference) const;

private:
    std::int32_t index_ = 0;
    std::uint32_t kept32_ = 0;
    std::uint16_t material_index_ = 0;
    std::uint16_t material_ = 0;
    Archi_point normal_;
    std::vector<Archi_3d_edge_ptr> loop_;
};

class Archi_3d_body {
public:
    using edge_list = std::vector<std::unique_ptr<Archi_3d_edge>>;
    using vertex_list = std::vector<std::unique_ptr<Archi_3d_vertex>>;
    using polygon_list = std::vector<std::unique_ptr<Archi_3d_polygon>>;

    Archi_3d_body() = default;
    Archi_3d_body(const Archi_3d_body& other) { copy_from(other); }
    Archi_3d_body(Archi_3d_body&&) noexcept = default;
    Archi_3d_body& operator=(const Archi_3d_body& other);
    Archi_3d_body& operator=(Archi_3d_body&&) noexcept = default;
    virtual ~Archi_3d_body() = default;

    void clear();
    // Reads the body whose record is given, its polygons, edges and vertices through the
    // reader, then cleans it up. False on a failed read; the body then keeps what was read.
    bool read_from_host(const void* body_record);
    bool read_from(const void* body_record, const Archi_3d_component_reader& read);
    // Deep copy: only what the polygons reach, in order of first reach, linked anew.
    void copy_from(const Archi_3d_body& source);

    void translate(const Archi_point& v);
    void subtract(const Archi_point& v);
    void transform(const Archi_matrix& m);

    std::int32_t index() const { return index_; }
    const edge_list& edges() const { return edges_; }
    const vertex_list& vertices() const { return vertices_; }
    const polygon_list& polygons() const { return polygons_; }

private:
    // Links by host index while a body is read or copied: the first object of an index.
    struct index_maps {
        std::unordered_map<std::int32_t, Archi_3d_edge*> edges;
        std::unordered_map<std::int32_t, Archi_3d_vertex*> vertices;
    };

    void copy_kept(const Archi_3d_body& source);
    bool read_polygons(const void* body_record, const Archi_3d_component_reader& read, index_maps& maps);
    bool read_polygon(const void* polygon_record, const Archi_point& normal, const Archi_3d_component_reader& read,
                      index_maps& maps);
    bool read_edge(const void* edge_record, bool reversed, Archi_3d_polygon* polygon,
                   const Archi_3d_component_reader& read, index_maps& maps);
    static void link(Archi_3d_edge* edge, bool reversed, Archi_3d_polygon* polygon);
    Archi_3d_vertex* vertex_for(std::int32_t index, const Archi_point& point, index_maps& maps);
    void add_polygon_copy(const Archi_3d_polygon& source, index_maps& maps);

    void clean_up();
    void remove_short_edges();
    void remove_slivers();
    void remove_loose_edges();
    void remove_loose_vertices();

    std::int32_t index_ = 0;
    std::uint32_t kept32_ = 0;
    std::uint16_t kept16a_ = 0;
    std::uint16_t kept16b_ = 0;
    std::array<unsigned char, 96> block_{};
    Archi_point first_point_;
    Archi_point second_point_;
    edge_list edges_;
    vertex_list vertices_;
    polygon_list polygons_;
};

}  // namespace Archi_frame
