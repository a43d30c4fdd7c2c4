// The kernel's planar region: one closed outline of straight and arc edges and any number
// of holes. Contours are numbered 0 for the outline and 1..n for the holes; the edges of the
// whole polygon are numbered through the outline first, then through each hole in order.
// Plan tests use x and y only; vertex equality compares z as well. Orientation codes: 0
// unknown, 1 clockwise, 2 counter-clockwise.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/edge.h"
#include "geometry/line.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/point.h"

namespace Geometry {
struct Polygon2DData;
struct Coord2D;
}

namespace Archi_frame {

class Archi_poly_collection;
namespace detail {
class polygon_point_test;
struct record_access;
}

class Archi_polygon {
public:
    // Empty closed outline with room for `reserve` vertices.
    explicit Archi_polygon(bool is_hole = false, int reserve = 5);
    // Outline = a copy of the path, closed.
    explicit Archi_polygon(const Archi_path& outline, bool is_hole = false);
    // The box's first corner, (second x, first y, 0), the second corner, (first x, second y, 0),
    // each added only when not on the outline yet.
    explicit Archi_polygon(const Archi_rect& box, bool is_hole = false);
    // From a host polygon record: contour 1 the outline, the others holes (z 0).
    explicit Archi_polygon(const Geometry::Polygon2DData& record);
    Archi_polygon(const Archi_polygon& other);
    Archi_polygon(Archi_polygon&& other) noexcept;
    virtual ~Archi_polygon();
    Archi_polygon& operator=(const Archi_polygon& other);
    Archi_polygon& operator=(Archi_polygon&& other) noexcept;

    // Clear, then copies of the other's outline and holes, is_hole and orientation cache.
    void copy_from(const Archi_polygon& other);
    // The own holes replaced by copies of the other's.
    void copy_holes(const Archi_polygon& other);
    // Clear, then the path as the closed outline.
    void set_outline(const Archi_path& outline);
    // No holes, an empty (closed) outline, orientation 0; is_hole unchanged.
    void clear();

    bool is_hole() const { return is_hole_; }

    // Holes (k counts from 1).
    // Takes the polygon as the last hole (is_hole set, orientation cache 0) and answers true;
    // a polygon that is itself a hole takes none and leaves the pointer with the caller.
    bool add_hole(std::unique_ptr<Archi_polygon>& hole);
    bool add_hole(const Archi_polygon& hole);  // adds a copy
    // Archi_except_badindex ("Polygon") unless 1 <= k <= hole_count.
    Archi_polygon& hole(int k);
    const Archi_polygon& hole(int k) const;
    int hole_count() const { return static_cast<int>(holes_.size()); }
    // Deletes hole k; other k do nothing.
    void remove_hole(int k);
    void remove_all_holes();

    // Vertices and edges. vertex and wrap_index need at least one outline vertex
    // (Archi_except_badindex otherwise).
    Archi_path_point& vertex(int i) { return outline_.vertex(i); }
    const Archi_path_point& vertex(int i) const { return outline_.vertex(i); }
    int wrap_index(int i) const { return outline_.wrap_index(i); }
    // Edge i of the outline, or with with_holes of the whole polygon; past the last hole the
    // default edge.
    Archi_edge edge(int i, bool with_holes = false) const;
    Archi_segment segment(int i) const { return outline_.segment(i); }
    Archi_path outline() const { return outline_; }
    const Archi_path& outline_path() const { return outline_; }
    // Copies of the outline vertices a..b (wrapped first), running past the end when b < a.
    Archi_path sub_path(int a, int b) const;
    // A straight vertex before index (-1 appends); with unique, a point already on the
    // outline (6 decimals) is refused. The answer is whether it was added.
    bool add_vertex(const Archi_point& p, int index = -1, bool unique = false);
    bool append_vertex(const Archi_point& p, int index = -1, bool unique = false) { return add_vertex(p, index, unique); }
    bool add_path_point(const Archi_path_point& p, int index = -1, bool unique = false);
    // add_vertex of each point at index, index + 1, ... (all appended for -1); true.
    bool add_vertices(const std::vector<Archi_point>& points, int index = -1, bool unique = false);
    void remove_vertex(int i) { outline_.remove(i, 1); }

    // Counts and lookups.
    // Outline edges (plus every hole's with with_holes).
    int vertex_count(bool with_holes = false) const;
    // Vertices of contour k: 0 the outline, 1..n hole k (0 past the holes), -1 all; 0 for any
    // k asked of a hole.
    int contour_size(int k) const;
    // Arc edges of the outline and of every hole.
    int arc_count() const;
    bool is_valid() const { return outline_.size() >= 1; }
    int contour_of_edge(int i) const;
    // 1-based position of edge i's start vertex in the host record, whose contours are
    // closed by a repeat of their first vertex.
    int host_vertex_index(int i) const;
    int find_vertex(const Archi_point& p) const;
    int find_vertex(const Archi_path_point& v) const;  // sweep compared too
    int find_edge(const Archi_edge& e) const;
    int find_segment(const Archi_segment& s) const;
    // Nearest outline vertex in plan (first on ties; 0 for a single vertex).
    int nearest_vertex(const Archi_point& p) const;
    // Nearest outline vertex in 3D (first on ties); -1 for an empty outline.
    int closest_vertex(const Archi_point& p) const;

    // Edits and transforms.
    // Removes the start vertex of every outline edge shorter than 10^-n.
    void remove_short_edges(int n);
    // Removes every outline vertex between two straight parallel edges (a vertex where the
    // outline doubles back included).
    void remove_collinear_vertices();
    void rotate_vertices(int k);
    void round_vertices(int n);
    void flatten();
    void set_z(double z);
    Archi_polygon& operator+=(const Archi_point& v);
    Archi_polygon& operator-=(const Archi_point& v);
    Archi_polygon& operator*=(const Archi_matrix& m);  // orientation cache 0
    Archi_polygon operator+(const Archi_point& v) const;
    Archi_polygon operator-(const Archi_point& v) const;
    Archi_polygon operator*(const Archi_matrix& m) const;
    // A copy turned counter-clockwise by angle about the centre.
    Archi_polygon rotated(const Archi_point& centre, double angle) const;
    // Same outline vertices in the same cyclic order once both turn the same way; holes
    // and is_hole are not compared.
    bool operator==(const Archi_polygon& other) const;
    bool operator!=(const Archi_polygon& other) const { return !(*this == other); }

    // Orientation and measures.
    bool highest_point(Archi_point& point, bool& is_vertex, int& index) const;
    // 1 clockwise, 2 counter-clockwise, 0 without an edge; computed each time.
    int orientation() const;
    // From the first topmost vertex and its neighbours, arcs ignored.
    int straight_orientation() const;
    int top_vertex() const;
    // Orientation of contour k (1..n hole k, any other k the outline) from its cache,
    // computed and stored first when the cache is 0.
    int cached_orientation(int k = 0) const;
    // Reverses the outline when it does not turn the wanted way (1 or 2); trusts the cache.
    void set_orientation(int wanted);
    Archi_rect bounding_box() const;
    // Length of contour k: 0 the outline, 1..n hole k (0 for a missing hole), -1 all.
    double perimeter(int k = 0) const;
    // Area inside the outline; k = -1 subtracts the holes.
    double area(int k = 0) const;
    // Inside the outline or on it; holes ignored.
    bool contains_point(const Archi_point& p) const;
    // The same with every arc taken as its chord.
    bool contains_point_chords(const Archi_point& p) const;
    // With with_holes, false inside or on any hole.
    bool contains(const Archi_point& p, bool with_holes) const;
    bool contains_in_contours(const Archi_point& p, bool flag) const;
    // 0 on an outline edge, 1 inside, 2 outside.
    int classify_point(const Archi_point& p, bool with_holes) const;
    // Every / some outline vertex of the other polygon satisfies contains_point.
    bool contains_polygon(const Archi_polygon& other) const;
    bool contains_any_vertex(const Archi_polygon& other) const;
    bool is_point_on_outline(const Archi_point& p) const;
    // Unit plan normal of outline edge i into the polygon (side 1) or out of it.
    Archi_point edge_normal(int i, int side) const;
    Archi_point edge_normal(int i, int side, const Archi_point& p) const;
    // Angle inside the polygon at vertex i (side 1) or outside it, in [0, 2pi).
    double vertex_angle(int i, int side) const;
    // Displacement of vertex i when both its edges move by d into (side 1) or out of the
    // polygon; the zero vector where the edges fold back on each other (angle 0 or 2pi).
    Archi_point mitre_offset(int i, int side, double d) const;
    Archi_edge longest_edge() const;

    // Crossings and overlap. The crossing lists are appended to, each point once.
    void crossings(const Archi_segment& s, bool with_holes, Archi_point_list& points) const;
    void crossings(const Archi_edge& e, bool with_holes, Archi_point_list& points) const;
    void crossings(const Archi_line_2d& line, bool with_holes, Archi_point_list& points) const;
    bool is_simple(bool deep) const;
    void shared_segments(const Archi_polygon& other, std::vector<Archi_segment>& segments) const;
    void parallel_segments(const Archi_point& direction, std::vector<Archi_segment>& segments, bool with_holes) const;
    bool contains_edge(const Archi_edge& e) const;
    Archi_polygon split_at_crossings(const Archi_polygon& other) const;
    bool is_entered_by(const Archi_polygon& other) const;
    // The two share interior or a stretch of boundary.
    bool overlaps(const Archi_polygon& other) const;

    // The host polygon library.
    // Fills a host record (the caller frees it with Geometry::FreePolygon2DData).
    void to_polygon_2d_data(Geometry::Polygon2DData& record) const;
    // Replaces this polygon by the one a host record holds, as the record constructor reads it
    // (Archi_except_geo for a malformed record, the polygon then unchanged); drop_collinear
    // applies remove_collinear_vertices to the outline on the way. The outline's vertices
    // are reused.
    void assign_record(const Geometry::Polygon2DData& record, bool drop_collinear = false);
    // Union. True when it is one polygon, which replaces result (collinear vertices removed);
    // false when the union is empty or falls apart into several polygons, result unchanged.
    bool unite(const Archi_polygon& other, Archi_polygon& result) const;
    // Union into a collection (cleared first): every polygon of it; true when there is one.
    bool unite(const Archi_polygon& other, Archi_poly_collection& results) const;
    // The collection is cleared and receives every result; true when there is one (a
    // boolean the kernel refused reads as none).
    bool intersect(const Archi_polygon& other, Archi_poly_collection& results) const;
    bool subtract(const Archi_polygon& other, Archi_poly_collection& results) const;
    // The same, telling a refused boolean from an empty one: failed when the kernel gave no
    // answer (an operand whose contours bound no region, or a coordinate that is not
    // finite); the collection is then empty, and says nothing of what is left.
    enum class boolean_outcome { pieces, empty, failed };
    boolean_outcome intersection(const Archi_polygon& other, Archi_poly_collection& results) const;
    boolean_outcome difference(const Archi_polygon& other, Archi_poly_collection& results) const;
    // The outline resized by d (outwards when positive); true when the first result is valid.
    bool resize(double d, Archi_polygon& result) const;
    // Resize by -d, then by d.
    bool resize_round_trip(double d, Archi_polygon& result) const;
    // Outline edge i moved outwards by d (inwards when negative); true when the first result
    // is valid.
    bool offset_edge(int i, double d, Archi_polygon& result) const;

private:
    friend class detail::polygon_point_test;
    friend struct detail::record_access;

    // assign_record without the record check, for records the polygon library has just
    // made (they are well formed by construction).
    void read_record(const Geometry::Polygon2DData& record, bool drop_collinear, bool checked);
    // The same from one polygon of the library's plain results: `contours` contours, outline
    // first, of sizes[k] vertices each at coords.
    void read_plain(const Geometry::Coord2D* coords, const std::uint32_t* sizes, int contours, bool drop_collinear);

    bool is_hole_ = false;
    mutable std::int32_t orientation_ = 0;
    Archi_path outline_;
    std::vector<std::unique_ptr<Archi_polygon>> holes_;
};

}  // namespace Archi_frame
