// Path vertices and their pooled allocation, and the path's edits, walks and measures.
#include "geometry/path.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_set>

#include "core/exceptions.h"
#include "geometry/rounding.h"

namespace Archi_frame {

namespace {
// Vertices are separate heap objects held by the path's pointers, so inserting or removing shifts
// pointers and leaves the other vertices at their addresses. Edges are not stored: each is built
// on demand from two neighbouring vertices and the sweep of the first. Unique insertion may count
// rounded points in a lazily built index, and code that changes vertices must update that index or
// drop it. Handing out a modifiable vertex turns the index off at least until the path is cleared
// or assigned, because later writes through the reference go unseen.
constexpr double two_pi = 2.0 * std::numbers::pi;
// Below this size a unique insertion scans the vertices; from it on it uses the index.
constexpr int index_threshold = 32;

const Archi_point& as_point(const Archi_path_point& p) { return p; }
}  // namespace

// ---------------------------------------------------------------- Archi_path_point

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool keep_spare_vertices = false;  // every vertex its own allocation, for the sanitizer
#else
constexpr bool keep_spare_vertices = true;
#endif
// The freed vertices kept for reuse: a list threaded through their storage. Trivially
// destructible, so that vertices freed late in the thread's (or program's) life still find it.
struct spare_vertex {
    spare_vertex* next;
};
struct spare_vertex_list {
    spare_vertex* head = nullptr;
    std::size_t count = 0;
};
// A spare's link is written over the dead vertex's own storage, so a vertex must be at least as
// large and as strictly aligned as the link.
static_assert(sizeof(Archi_path_point) >= sizeof(spare_vertex) && alignof(Archi_path_point) >= alignof(spare_vertex));
constexpr std::size_t spare_vertex_limit = std::size_t{1} << 16;
// One list per thread needs no lock; a vertex made on one thread and freed on another joins the
// list of the thread that frees it.
thread_local spare_vertex_list spare_vertices;
}  // namespace

void* Archi_path_point::operator new(std::size_t size) {
    // The size test keeps a derived class of another size away from the list, whose blocks each
    // fit exactly one Archi_path_point; such requests go to the global allocator.
    if (keep_spare_vertices && size == sizeof(Archi_path_point) && spare_vertices.head != nullptr) {
        spare_vertex* s = spare_vertices.head;
        spare_vertices.head = s->next;
        --spare_vertices.count;
        return s;
    }
    return ::operator new(size);
}

void Archi_path_point::operator delete(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    // The size test mirrors the one in operator new: a block of another size on the list would
    // later be handed out as a vertex. Beyond 65536 spares the memory goes back to the global
    // allocator.
    if (keep_spare_vertices && size == sizeof(Archi_path_point) && spare_vertices.count < spare_vertex_limit) {
        spare_vertex* s = static_cast<spare_vertex*>(p);
        s->next = spare_vertices.head;
        spare_vertices.head = s;
        ++spare_vertices.count;
        return;
    }
    ::operator delete(p);
}

// fmod keeps the sign and drops whole turns: 5pi/2 is stored as pi/2, -5pi/2 as -pi/2, and a full
// turn of 2pi as 0, a straight edge.
Archi_path_point::Archi_path_point(const Archi_point& p, double angle, std::int32_t vertex_id)
    : Archi_point(p), angle_(std::fmod(angle, two_pi)), vertex_id_(vertex_id) {}

Archi_path_point::Archi_path_point(double x, double y, double z, double angle)
    : Archi_point(x, y, z), angle_(std::fmod(angle, two_pi)) {}

bool Archi_path_point::operator==(const Archi_path_point& o) const {
    return equal_to_decimals(angle_, o.angle_, point_decimals) && Archi_point::operator==(o);
}

Archi_path_point& Archi_path_point::operator=(const Archi_path_point& o) {
    angle_ = o.angle_;
    vertex_id_ = o.vertex_id_;
    Archi_point::operator=(o);
    return *this;
}

Archi_path_point& Archi_path_point::operator=(const host_coord_2d& xy) {
    Archi_point::operator=(xy);
    angle_ = 0.0;
    vertex_id_ = 0;
    return *this;
}

Archi_path_point& Archi_path_point::operator=(const host_coord_3d& xyz) {
    Archi_point::operator=(xyz);
    angle_ = 0.0;
    vertex_id_ = 0;
    return *this;
}

Archi_path_point& Archi_path_point::operator=(const host_vertex_record& v) {
    Archi_point::operator=(v);
    angle_ = 0.0;
    vertex_id_ = 0;
    return *this;
}

Archi_path_point& Archi_path_point::operator=(const host_normal_record& n) {
    Archi_point::operator=(n);
    angle_ = 0.0;
    vertex_id_ = 0;
    return *this;
}

// Overload choice goes by static type: a vertex passed as an Archi_point reference lands here and
// loses its sweep and id, while the Archi_path_point overload keeps both.
Archi_path_point& Archi_path_point::operator=(const Archi_point& p) {
    Archi_point::operator=(p);
    angle_ = 0.0;
    vertex_id_ = 0;
    return *this;
}

Archi_path_point& Archi_path_point::operator=(const Archi_polar& p) {
    Archi_point::operator=(p);
    angle_ = 0.0;
    vertex_id_ = 0;
    return *this;
}

Archi_path_point& Archi_path_point::operator+=(const Archi_point& v) {
    Archi_point::operator+=(v);
    return *this;
}
Archi_path_point& Archi_path_point::operator-=(const Archi_point& v) {
    Archi_point::operator-=(v);
    return *this;
}
Archi_path_point& Archi_path_point::operator*=(const Archi_matrix& m) {
    Archi_point::operator*=(m);
    return *this;
}
Archi_path_point& Archi_path_point::operator*=(double k) {
    Archi_point::operator*=(k);
    return *this;
}
Archi_path_point& Archi_path_point::operator/=(double k) {
    Archi_point::operator/=(k);
    return *this;
}

Archi_path_point Archi_path_point::operator+(const Archi_point& v) const {
    return Archi_path_point(Archi_point::operator+(v));
}
Archi_path_point Archi_path_point::operator+(const Archi_polar& v) const {
    return Archi_path_point(Archi_point::operator+(v));
}
Archi_path_point Archi_path_point::operator-(const Archi_point& v) const {
    return Archi_path_point(Archi_point::operator-(v));
}
Archi_path_point Archi_path_point::operator*(const Archi_matrix& m) const {
    return Archi_path_point(Archi_point::operator*(m));
}
Archi_path_point Archi_path_point::operator*(double k) const { return Archi_path_point(Archi_point::operator*(k)); }
Archi_path_point Archi_path_point::operator/(double k) const { return Archi_path_point(Archi_point::operator/(k)); }

// ---------------------------------------------------------------- Archi_path: ownership

Archi_path::Archi_path(int reserve) { this->reserve(reserve); }

Archi_path::Archi_path(int reserve, bool closed) : closed_(closed) { this->reserve(reserve); }

Archi_path::Archi_path(const std::vector<Archi_point>& points, bool closed) {
    vertices_.reserve(points.size());
    for (const Archi_point& p : points) vertices_.push_back(std::make_unique<Archi_path_point>(p));
    closed_ = closed;
}

// The pointers are read, not kept: each point is copied into a vertex the path owns, and the
// caller keeps ownership of the originals. No entry may be null, since each is dereferenced.
Archi_path::Archi_path(const std::vector<Archi_point*>& points, bool closed) {
    vertices_.reserve(points.size());
    for (const Archi_point* p : points) vertices_.push_back(std::make_unique<Archi_path_point>(*p));
    closed_ = closed;
}

Archi_path::Archi_path(const std::vector<Archi_path_point*>& points, bool closed) {
    vertices_.reserve(points.size());
    for (const Archi_path_point* p : points) vertices_.push_back(std::make_unique<Archi_path_point>(*p));
    closed_ = closed;
}

Archi_path::Archi_path(const std::vector<Archi_path_point>& points, bool closed) {
    vertices_.reserve(points.size());
    for (const Archi_path_point& p : points) vertices_.push_back(std::make_unique<Archi_path_point>(p));
    closed_ = closed;
}

Archi_path::Archi_path(const Archi_path& other) { copy_from(other); }

Archi_path::Archi_path(Archi_path&& other) noexcept
    : vertices_(std::move(other.vertices_)), closed_(other.closed_), index_disabled_(other.index_disabled_) {
    // References handed out by the other path now point into this one.
    other.vertices_.clear();
    other.closed_ = false;
    // The index is not moved with the vertices; the new path starts without one and builds it when
    // a unique insertion needs it.
    other.drop_index();
    other.index_disabled_ = false;
}

Archi_path::~Archi_path() = default;

Archi_path& Archi_path::operator=(const Archi_path& other) {
    if (this != &other) copy_from(other);
    return *this;
}

Archi_path& Archi_path::operator=(Archi_path&& other) noexcept {
    if (this != &other) {
        vertices_ = std::move(other.vertices_);
        closed_ = other.closed_;
        // References into this path's old vertices are gone; those into the other's moved
        // vertices now point into this path.
        drop_index();
        index_disabled_ = other.index_disabled_;
        other.vertices_.clear();
        other.closed_ = false;
        other.drop_index();
        other.index_disabled_ = false;
    }
    return *this;
}

void Archi_path::copy_from(const Archi_path& other) {
    // Without this test clear() would delete the very vertices about to be copied.
    if (this == &other) return;
    clear();
    closed_ = other.closed_;
    vertices_.reserve(other.vertices_.size());
    for (const auto& v : other.vertices_) vertices_.push_back(std::make_unique<Archi_path_point>(*v));
}

void Archi_path::clear() {
    vertices_.clear();
    closed_ = false;
    drop_index();
    // Every vertex reference handed out is gone with its vertex.
    index_disabled_ = false;
}

void Archi_path::reserve(int n) {
    // A negative n cast to size_t would become a huge request and make the vector throw, so
    // non-positive values are ignored.
    if (n > 0) vertices_.reserve(static_cast<std::size_t>(n));
}

// ---------------------------------------------------------------- access

int Archi_path::edge_count() const {
    const int n = size();
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

int Archi_path::wrap_index(int i) const {
    const int n = size();
    // Reducing modulo an empty path's size is undefined; this is a caller's error.
    if (n == 0) throw Archi_except_badindex("Archi_path::wrap_index");
    // C++ remainders take the sign of i: with n = 5, 7 gives 2 directly, while -1 gives -1 and is
    // lifted to 4.
    const int r = i % n;
    return r < 0 ? r + n : r;
}

Archi_path_point& Archi_path::vertex(int i) {
    if (vertices_.empty()) throw Archi_except_badindex("Archi_path::vertex");
    // The caller may change the vertex through this reference at any later time, so the
    // point index can no longer be trusted.
    index_disabled_ = true;
    drop_index();
    return *vertices_[static_cast<std::size_t>(wrap_index(i))];
}

const Archi_path_point& Archi_path::vertex(int i) const {
    if (vertices_.empty()) throw Archi_except_badindex("Archi_path::vertex");
    return *vertices_[static_cast<std::size_t>(wrap_index(i))];
}

Archi_edge Archi_path::edge(int i) const {
    const int n = size();
    if (n < 2) return Archi_edge();
    int from, to;
    if (closed_) {
        from = wrap_index(i);
        to = wrap_index(from + 1);
    } else {
        const int count = n - 1;
        // An open path with 4 vertices has 3 edges, so i is reduced by 3, not 4: edge -1 runs from
        // vertex 2 to vertex 3.
        from = i % count;
        if (from < 0) from += count;
        to = from + 1;
    }
    const Archi_path_point& start = *vertices_[static_cast<std::size_t>(from)];
    const Archi_path_point& end = *vertices_[static_cast<std::size_t>(to)];
    return Archi_edge(as_point(start), as_point(end), start.angle());
}

Archi_segment Archi_path::segment(int i) const { return edge(i).chord(); }

// ---------------------------------------------------------------- the point index

std::size_t Archi_path::point_key_hash::operator()(const point_key& k) const {
    const std::hash<double> h;
    std::size_t seed = h(k.x);
    seed ^= h(k.y) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    seed ^= h(k.z) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

// Two points are equal exactly when their coordinates rounded to 6 decimals are equal,
// so the rounded coordinates are the key. A NaN coordinate equals nothing: no key.
bool Archi_path::make_key(const Archi_point& p, point_key& key) {
    key.x = round_to_decimals(p.x(), point_decimals) + 0.0;  // + 0.0 turns -0 into +0
    key.y = round_to_decimals(p.y(), point_decimals) + 0.0;
    key.z = round_to_decimals(p.z(), point_decimals) + 0.0;
    return !std::isnan(key.x) && !std::isnan(key.y) && !std::isnan(key.z);
}

void Archi_path::drop_index() const {
    // Cheap when there is no index: vertex() calls this on every modifiable access.
    if (!index_valid_) return;
    std::unordered_map<point_key, int, point_key_hash>().swap(index_);
    index_valid_ = false;
}

void Archi_path::index_add(const Archi_point& p) const {
    if (!index_valid_) return;
    point_key key;
    if (make_key(p, key)) ++index_[key];
}

void Archi_path::index_remove(const Archi_point& p) const {
    if (!index_valid_) return;
    point_key key;
    if (!make_key(p, key)) return;
    const auto it = index_.find(key);
    // With two equal vertices the count falls from 2 to 1 and the key stays, so the remaining one
    // is still found; only the last removal erases it.
    if (it != index_.end() && --it->second == 0) index_.erase(it);
}

bool Archi_path::contains_equal_point(const Archi_point& p) const {
    if (index_disabled_ || size() < index_threshold) {
        // The scan runs from the end, so a repeat of a recently added point is found early.
        for (auto it = vertices_.rbegin(); it != vertices_.rend(); ++it)
            if (as_point(**it) == p) return true;
        return false;
    }
    if (!index_valid_) {
        index_.clear();
        index_.reserve(vertices_.size() * 2);
        // Set before the loop because index_add does nothing while the index is marked invalid.
        index_valid_ = true;
        for (const auto& v : vertices_) index_add(*v);
    }
    point_key key;
    if (!make_key(p, key)) return false;
    return index_.find(key) != index_.end();
}

void Archi_path::insert_copy(const Archi_path_point& p, int index) {
    auto copy = std::make_unique<Archi_path_point>(p);
    index_add(*copy);
    if (index == -1)
        vertices_.push_back(std::move(copy));
    else
        vertices_.insert(vertices_.begin() + index, std::move(copy));
}

// ---------------------------------------------------------------- editing

bool Archi_path::add_path_point(const Archi_path_point& p, int index, bool unique) {
    // The position is checked before uniqueness, so a bad index throws even when the point would
    // be refused as a duplicate. An index equal to size() is valid and appends.
    if (index != -1 && (index < 0 || index > size())) throw Archi_except_badindex("Archi_path::add_path_point");
    if (unique && contains_equal_point(p)) return false;
    insert_copy(p, index);
    return true;
}

bool Archi_path::add_point(const Archi_point& p, int index, bool unique) {
    return add_path_point(Archi_path_point(p, 0.0, 0), index, unique);
}

int Archi_path::add_path_points(const std::vector<Archi_path_point>& points, bool unique) {
    vertices_.reserve(vertices_.size() + points.size());
    if (!unique) {
        for (const Archi_path_point& p : points) insert_copy(p, -1);
        return static_cast<int>(points.size());
    }
    // One pass with a set of the rounded points: the same answers as inserting them one
    // by one with the scan, whatever the path's size.
    std::unordered_set<point_key, point_key_hash> seen;
    seen.reserve(vertices_.size() + points.size());
    point_key key;
    // Existing vertices go in first, so points equal to them are refused as well as repeats within
    // the list: with A in the path, the list A, B, B adds one.
    for (const auto& v : vertices_)
        if (make_key(*v, key)) seen.insert(key);
    int added = 0;
    for (const Archi_path_point& p : points) {
        // A point with a NaN coordinate has no key, skips the set and is always added.
        if (make_key(p, key) && !seen.insert(key).second) continue;
        insert_copy(p, -1);
        ++added;
    }
    return added;
}

void Archi_path::add_slots(int n) {
    vertices_.reserve(static_cast<std::size_t>(n));
    while (size() < n) vertices_.push_back(std::make_unique<Archi_path_point>());
}

// Leaves the point index alone: close_slots drops it right after this call, and clamps k to 0 or
// more beforehand.
void Archi_path::drop_slots(int k) { vertices_.erase(vertices_.begin() + k, vertices_.end()); }

// The whole list is checked before anything moves, so a throw leaves the path as it was. An empty
// list deletes every vertex.
void Archi_path::keep_only(const std::vector<int>& keep) {
    // The kept vertex objects move forward in order, so references to them stay valid.
    for (std::size_t j = 0; j < keep.size(); ++j)
        if (keep[j] < 0 || keep[j] >= size() || (j > 0 && keep[j] <= keep[j - 1]))
            throw Archi_except_badindex("Archi_path::keep_only");
    std::size_t w = 0;
    for (int i : keep) {
        const std::size_t r = static_cast<std::size_t>(i);
        // Strictly ascending entries mean r is never below w, so a swap only pushes an unwanted
        // vertex back into a slot already read. Keeping 0, 2, 3 of a, b, c, d, e gives a, c, b, d,
        // e, then a, c, d, b, e, and the tail from slot 3 is erased.
        if (r != w) std::swap(vertices_[w], vertices_[r]);
        ++w;
    }
    vertices_.erase(vertices_.begin() + static_cast<std::ptrdiff_t>(w), vertices_.end());
    drop_index();
}

int Archi_path::add_points(const std::vector<Archi_point>& points, bool unique) {
    std::vector<Archi_path_point> vertices;
    vertices.reserve(points.size());
    for (const Archi_point& p : points) vertices.emplace_back(p, 0.0, 0);
    return add_path_points(vertices, unique);
}

void Archi_path::remove(int index, int count) {
    if (index < 0 || index >= size() || count <= 0) return;
    const int last = std::min(size(), index + count);
    // Must run before the erase, while the vertices' coordinates are still there to form the keys.
    for (int i = index; i < last; ++i) index_remove(*vertices_[static_cast<std::size_t>(i)]);
    vertices_.erase(vertices_.begin() + index, vertices_.begin() + last);
}

int Archi_path::index_of(const Archi_point& p) const {
    for (int i = 0; i < size(); ++i)
        if (as_point(*vertices_[static_cast<std::size_t>(i)]) == p) return i;
    return -1;
}

int Archi_path::find(const Archi_point& p) const {
    for (int i = 0; i < size(); ++i)
        if (vertices_[static_cast<std::size_t>(i)]->equal_2d(p, point_decimals)) return i;
    return -1;
}

// ---------------------------------------------------------------- corners, normals, tangents

Archi_corner Archi_path::get_corner(int i) const {
    if (size() < 2) throw Archi_except_badindex("Archi_path::get_corner");
    const int w = wrap_index(i);
    // The ends of an open path have an edge on one side only; on a closed path w = 0 is accepted,
    // since edge(-1) is the closing edge.
    if (!closed_ && (w == 0 || w == size() - 1)) throw Archi_except_badindex("Archi_path::get_corner");
    return Archi_corner(edge(w - 1), edge(w));
}

Archi_point Archi_path::normal_vector(const Archi_point& p) const {
    for (int i = 0; i < edge_count(); ++i) {
        const Archi_edge e = edge(i);
        // When two edges both enclose the point, the lower-numbered one decides, so at a vertex
        // the normal may be that of the arriving edge.
        if (e.encloses_point(p, true)) return e.normal_at(p);
    }
    throw Archi_except_geo("Archi_path::normal_vector");
}

Archi_point Archi_path::tangent_vector(const Archi_point& p) const {
    for (int i = 0; i < edge_count(); ++i) {
        const Archi_edge e = edge(i);
        if (e.encloses_point(p, true)) return e.tangent_at(p);
    }
    throw Archi_except_geo("Archi_path::tangent_vector");
}

// ---------------------------------------------------------------- arithmetic, equality

Archi_path& Archi_path::operator+=(const Archi_point& v) {
    // Moved points round to other keys. Dropping the index is enough, without disabling it,
    // because no vertex reference leaves this method; the next unique insertion that needs the
    // index rebuilds it.
    drop_index();
    for (auto& p : vertices_) *p += v;
    return *this;
}

Archi_path& Archi_path::operator-=(const Archi_point& v) {
    drop_index();
    for (auto& p : vertices_) *p -= v;
    return *this;
}

Archi_path& Archi_path::operator*=(const Archi_matrix& m) {
    drop_index();
    // Sweeps stay as stored, which suits rotations: turning a path changes neither the size nor
    // the direction of its arcs.
    for (auto& p : vertices_) *p *= m;
    return *this;
}

Archi_path Archi_path::operator+(const Archi_point& v) const {
    Archi_path r(*this);
    r += v;
    return r;
}

Archi_path Archi_path::operator-(const Archi_point& v) const {
    Archi_path r(*this);
    r -= v;
    return r;
}

Archi_path Archi_path::operator*(const Archi_matrix& m) const {
    Archi_path r(*this);
    r *= m;
    return r;
}

bool Archi_path::operator==(const Archi_path& other) const {
    const int n = size();
    if (n != other.size()) return false;
    if (n == 0) return true;
    // Finds where the other's start lies in this path, by position alone; sweeps are compared in
    // the loop below. For A, B, C against B, C, A, k is 1 and the accesses 1, 2, 3 wrap to 1, 2,
    // 0.
    const int k = index_of(other.vertex(0));
    if (k == -1) return false;
    if (k != 0 && !closed_ && !other.closed_) return false;
    // Both paths are const here, so vertex() is the read-only overload and comparing does not
    // disable either index.
    for (int i = 0; i < n; ++i)
        if (!(vertex(k + i) == other.vertex(i))) return false;
    return true;
}

}  // namespace Archi_frame
