// The kernel's polyline: an ordered list of owned vertices, open or closed, whose edges
// are straight or circular arcs. Each vertex carries the sweep of the edge that leaves it,
// so the vertices describe the path completely. Edge i runs from vertex i to vertex i + 1;
// on a closed path the last edge runs back to vertex 0.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "geometry/corner.h"
#include "geometry/edge.h"
#include "geometry/line.h"
#include "geometry/matrix.h"
#include "geometry/point.h"

namespace Archi_frame {

// A vertex: a point, the sweep of the edge that starts here (stored as fmod(angle, 2pi),
// sign kept), and the host's vertex identifier it was read with (0 for vertices the
// kernel makes).
class Archi_path_point : public Archi_point {
public:
    Archi_path_point() = default;
    Archi_path_point(const Archi_point& p, double angle = 0.0, std::int32_t vertex_id = 0);
    Archi_path_point(double x, double y, double z, double angle = 0.0);
    Archi_path_point(const Archi_path_point& other) = default;
    ~Archi_path_point() override = default;

    // Paths make and drop their vertices one by one and in great numbers: a vertex freed is
    // kept on its thread for the next one made (up to a bounded number).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    double angle() const { return angle_; }
    void set_angle(double angle) { angle_ = reduced_sweep(angle); }
    // Point, sweep and vertex id in one step (the sweep stored as set_angle stores it).
    void set(double x, double y, double z, double angle, std::int32_t vertex_id) {
        set_x(x);
        set_y(y);
        set_z(z);
        angle_ = reduced_sweep(angle);
        vertex_id_ = vertex_id;
    }
    std::int32_t vertex_id() const { return vertex_id_; }
    void set_vertex_id(std::int32_t id) { vertex_id_ = id; }

    // Sweeps equal at 6 decimals and points equal; vertex_id is not compared.
    bool operator==(const Archi_path_point& other) const;
    bool operator!=(const Archi_path_point& other) const { return !(*this == other); }
    // Against a plain point only the positions are compared: the sweep belongs to the path.
    bool operator==(const Archi_point& other) const { return Archi_point::operator==(other); }
    bool operator!=(const Archi_point& other) const { return !Archi_point::operator==(other); }

    Archi_path_point& operator=(const Archi_path_point& other);
    // These set the point and reset the sweep and vertex_id to 0.
    Archi_path_point& operator=(const host_coord_2d& xy);
    Archi_path_point& operator=(const host_coord_3d& xyz);
    Archi_path_point& operator=(const host_vertex_record& v);
    Archi_path_point& operator=(const host_normal_record& n);
    Archi_path_point& operator=(const Archi_point& p);
    Archi_path_point& operator=(const Archi_polar& p);

    // In place: sweep and vertex_id kept.
    Archi_path_point& operator+=(const Archi_point& v);
    Archi_path_point& operator-=(const Archi_point& v);
    Archi_path_point& operator*=(const Archi_matrix& m);
    Archi_path_point& operator*=(double k);
    Archi_path_point& operator/=(double k);
    // New vertices with sweep 0 and vertex_id 0.
    Archi_path_point operator+(const Archi_point& v) const;
    Archi_path_point operator+(const Archi_polar& v) const;
    Archi_path_point operator-(const Archi_point& v) const;
    Archi_path_point operator*(const Archi_matrix& m) const;
    Archi_path_point operator*(double k) const;
    Archi_path_point operator/(double k) const;
    Archi_path_point operator-() const { return Archi_path_point(Archi_point::operator-()); }

private:
    // fmod(angle, 2pi): a sweep below a full turn is its own remainder, exactly.
    static double reduced_sweep(double angle) {
        constexpr double full_turn = 2.0 * std::numbers::pi;
        return std::fabs(angle) < full_turn ? angle : std::fmod(angle, full_turn);
    }

    double angle_ = 0.0;
    std::int32_t vertex_id_ = 0;
};

class Archi_path {
public:
    // Empty open path with room for `reserve` vertices.
    explicit Archi_path(int reserve = 5);
    Archi_path(int reserve, bool closed);
    // One straight vertex per point, in order.
    Archi_path(const std::vector<Archi_point>& points, bool closed);
    Archi_path(const std::vector<Archi_point*>& points, bool closed);
    // Copies of the vertices with their sweeps and vertex ids.
    Archi_path(const std::vector<Archi_path_point*>& points, bool closed);
    Archi_path(const std::vector<Archi_path_point>& points, bool closed);
    Archi_path(const Archi_path& other);
    Archi_path(Archi_path&& other) noexcept;
    virtual ~Archi_path();
    Archi_path& operator=(const Archi_path& other);
    Archi_path& operator=(Archi_path&& other) noexcept;

    // Clear, then the other's closed flag and a copy of each of its vertices.
    void copy_from(const Archi_path& other);
    // Deletes every vertex and marks the path open.
    void clear();
    void reserve(int n);

    int size() const { return static_cast<int>(vertices_.size()); }
    bool has_points() const { return !vertices_.empty(); }
    // 0 below 2 vertices; the size when closed, size - 1 when open.
    int edge_count() const;
    bool is_closed() const { return closed_; }
    void set_closed(bool closed) { closed_ = closed; }

    // The vertices in order, read-only and without index wrapping: for loops over a whole
    // path. Valid until the path next gains or loses vertices.
    class vertex_view {
    public:
        class iterator {
        public:
            using value_type = Archi_path_point;
            using difference_type = std::ptrdiff_t;
            using reference = const Archi_path_point&;
            using pointer = const Archi_path_point*;
            using iterator_category = std::forward_iterator_tag;
            iterator() = default;
            explicit iterator(const std::unique_ptr<Archi_path_point>* p) : p_(p) {}
            reference operator*() const { return **p_; }
            pointer operator->() const { return p_->get(); }
            iterator& operator++() {
                ++p_;
                return *this;
            }
            iterator operator++(int) {
                iterator old = *this;
                ++p_;
                return old;
            }
            bool operator==(const iterator& o) const { return p_ == o.p_; }
            bool operator!=(const iterator& o) const { return p_ != o.p_; }

        private:
            const std::unique_ptr<Archi_path_point>* p_ = nullptr;
        };
        vertex_view(const std::unique_ptr<Archi_path_point>* data, int n) : data_(data), n_(n) {}
        int size() const { return n_; }
        bool empty() const { return n_ == 0; }
        // 0 <= i < size().
        const Archi_path_point& operator[](int i) const { return *data_[i]; }
        iterator begin() const { return iterator(data_); }
        iterator end() const { return iterator(data_ + n_); }

    private:
        const std::unique_ptr<Archi_path_point>* data_;
        int n_;
    };
    vertex_view vertices() const { return vertex_view(vertices_.data(), size()); }

    // The modifiable vertices handed to a bulk refill, 0 <= i < size().
    class vertex_slots {
    public:
        vertex_slots(std::unique_ptr<Archi_path_point>* data, int n) : data_(data), n_(n) {}
        int size() const { return n_; }
        Archi_path_point& operator[](int i) const { return *data_[i]; }
        // Exchanges the vertices in slots i and j without copying them.
        void swap(int i, int j) const { data_[i].swap(data_[j]); }

    private:
        std::unique_ptr<Archi_path_point>* data_;
        int n_;
    };
    // Rewrites the vertices in bulk, reusing the vertex objects the path holds: fill gets
    // n slots (the first ones the current vertices, any others new vertices at the origin,
    // straight), writes the new vertices into the first k of them and answers k (0 <= k <= n);
    // the path then holds exactly those k. The closed flag is kept. Slots may be read and
    // written in any order within fill, but not kept beyond it. If fill throws, the path is
    // left empty.
    template <typename Fill>
    [[gnu::always_inline]] void refill(int n, Fill&& fill) {
        open_slots(n);
        int k = 0;
        try {
            k = fill(vertex_slots(vertices_.data(), n < 0 ? 0 : n));
        } catch (...) {
            close_slots(0);
            throw;
        }
        close_slots(k);
    }
    // Keeps the vertices listed (ascending, each 0 <= i < size) in that order and deletes
    // the others.
    void keep_only(const std::vector<int>& keep);

    // i modulo the size, negative i counted from the end. Archi_except_badindex on an
    // empty path.
    int wrap_index(int i) const;
    // The vertex at wrap_index(i). Archi_except_badindex on an empty path.
    Archi_path_point& vertex(int i);
    const Archi_path_point& vertex(int i) const;
    // Edge i (default edge below 2 vertices). Open paths reduce i modulo the edge count;
    // closed paths wrap the vertex access, so edge -1 is the closing edge.
    Archi_edge edge(int i) const;
    Archi_segment segment(int i) const;

    // Appends a copy (index -1) or inserts it before position index (0 <= index <= size).
    // With unique, a vertex equal as a point (6 decimals) to an existing one is refused and
    // the answer is false. Archi_except_badindex for any other index.
    bool add_path_point(const Archi_path_point& p, int index = -1, bool unique = false);
    bool add_point(const Archi_point& p, int index = -1, bool unique = false);
    // Appends each point in turn with the same rule; the answer is the number added.
    int add_points(const std::vector<Archi_point>& points, bool unique);
    int add_path_points(const std::vector<Archi_path_point>& points, bool unique);
    // Removes up to count vertices from index; out-of-range positions remove nothing.
    void remove(int index, int count = 1);
    // First vertex equal in x, y and z (6 decimals), or -1.
    int index_of(const Archi_point& p) const;
    // First vertex equal in plan (6 decimals), or -1.
    int find(const Archi_point& p) const;

    // The corner at vertex i: entry edge i - 1, exit edge i. Archi_except_badindex below 2
    // vertices and at the ends of an open path.
    Archi_corner get_corner(int i) const;
    // The normal / tangent of the first edge that encloses the point; Archi_except_geo
    // when no edge does.
    Archi_point normal_vector(const Archi_point& p) const;
    Archi_point tangent_vector(const Archi_point& p) const;

    Archi_path& operator+=(const Archi_point& v);
    Archi_path& operator-=(const Archi_point& v);
    // Every vertex replaced by m x vertex; sweeps kept as stored.
    Archi_path& operator*=(const Archi_matrix& m);
    Archi_path operator+(const Archi_point& v) const;
    Archi_path operator-(const Archi_point& v) const;
    Archi_path operator*(const Archi_matrix& m) const;
    // The same vertices and sweeps in the same cyclic order; a shifted start is accepted
    // when at least one of the two paths is closed.
    bool operator==(const Archi_path& other) const;
    bool operator!=(const Archi_path& other) const { return !(*this == other); }

    // Whole-path measures.
    Archi_rect bounding_box() const;
    double length() const;
    // Vertices whose sweep does not round to 0 at 6 decimals (an open path's last included).
    int arc_count() const;
    // Mode 1: the longest edge by edge length; any other mode: the straight edge of the
    // longest chord.
    Archi_edge longest_edge(int mode) const;
    Archi_segment longest_segment() const;

    // Point tests; end points of edges count as on or in.
    bool is_point_on(const Archi_point& p) const;
    bool is_point_on_edge(const Archi_point& p, int i) const;
    bool encloses_point(const Archi_point& p) const;
    bool intersects(const Archi_edge& e) const;

    // Crossings, edge by edge in path order (the list is emptied first).
    void crossing_points(const Archi_edge& e, Archi_point_list& points) const;
    void crossing_points(const Archi_line_2d& line, Archi_point_list& points) const;

    // Reshaping in place.
    void reverse();
    void round(int n);
    void flatten();
    // Vertex i + k becomes vertex i; the closed flag is kept.
    void rotate_vertices(int k);
    // Appends the other path; a joint vertex equal to this path's last is taken from it.
    void append(const Archi_path& other);
    Archi_path& operator+=(const Archi_path& other) { append(other); return *this; }

    // New paths.
    Archi_path sub_path(int a, int b) const;
    Archi_path tail(int a) const;
    Archi_path operator+(const Archi_path& other) const;
    // Every vertex turned counter-clockwise by angle about the pivot.
    Archi_path rotated(const Archi_point& pivot, double angle) const;
    // This path with a vertex added at every crossing with the other.
    Archi_path split_at_crossings(const Archi_path& other) const;

    // Vertex wedges, used to tell where two outlines cross at a shared vertex.
    double wedge_angle(const Archi_point& p, int i) const;
    bool right_of_edge(const Archi_point& p, int i) const;
    bool in_convex_wedge(const Archi_point& p, int i) const;
    bool in_reflex_wedge(const Archi_point& p, int i) const;
    bool touches_at(const Archi_path& other, int j, int i) const;
    int first_shared_vertex(const Archi_path& other, int offset, bool skip_touching) const;
    // 1 left turn, 2 right turn, 0 straight on or at the first or last vertex.
    int turn_at(int i) const;

private:
    struct point_key {
        double x, y, z;
        bool operator==(const point_key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct point_key_hash {
        std::size_t operator()(const point_key& k) const;
    };
    static bool make_key(const Archi_point& p, point_key& key);
    bool contains_equal_point(const Archi_point& p) const;
    void index_add(const Archi_point& p) const;
    void index_remove(const Archi_point& p) const;
    void drop_index() const;
    void insert_copy(const Archi_path_point& p, int index);
    // A refill's slots: n at least, the point index dropped (whatever the refill writes, the
    // index no longer describes the vertices). Inline, for the refills of small paths.
    void open_slots(int n) {
        if (index_valid_) drop_index();
        if (n > size()) add_slots(n);
    }
    // Keeps the first k slots (none below 0) and deletes the others.
    void close_slots(int k) {
        if (k < size()) drop_slots(k < 0 ? 0 : k);
        if (index_valid_) drop_index();
    }
    void add_slots(int n);
    void drop_slots(int k);

    std::vector<std::unique_ptr<Archi_path_point>> vertices_;
    bool closed_ = false;
    // Count of vertices per rounded point, kept only while no modifiable vertex reference
    // has been handed out; it makes unique insertion constant time on long paths.
    mutable std::unordered_map<point_key, int, point_key_hash> index_;
    mutable bool index_valid_ = false;
    mutable bool index_disabled_ = false;
};

}  // namespace Archi_frame
