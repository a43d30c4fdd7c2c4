// Polygons: structure, ownership of the holes, access across contours, counts, vertex
// edits and transforms.
#include "geometry/polygon.h"

#include <cmath>
#include <utility>

#include "core/exceptions.h"
#include "geometry/polygon_internal.h"
#include "geometry/rounding.h"

namespace Archi_frame {

// --------------------------------------------------------------------------------------------
// Construction and ownership

Archi_polygon::Archi_polygon(bool is_hole, int reserve) : is_hole_(is_hole), outline_(reserve, true) {}

// The outline is closed whatever the flag on the path passed in. Every polygon keeps a closed
// outline, and the edge indexes and counts below rest on that.
Archi_polygon::Archi_polygon(const Archi_path& outline, bool is_hole) : is_hole_(is_hole), outline_(outline) {
    outline_.set_closed(true);
}

// Walks the corners from first along x, then along y. With first (0, 0) and second (4, 3) the
// vertices are (0, 0), (4, 0), (4, 3), (0, 3), which is counter-clockwise; a box with the corners
// swapped on one axis comes out clockwise. The given corners keep their z, while the two derived
// ones get z 0.
Archi_polygon::Archi_polygon(const Archi_rect& box, bool is_hole) : is_hole_(is_hole), outline_(5, true) {
    const Archi_point& a = box.first();
    const Archi_point& b = box.second();
    outline_.add_point(a, -1, true);
    outline_.add_point(Archi_point(b.x(), a.y(), 0.0), -1, true);
    outline_.add_point(b, -1, true);
    outline_.add_point(Archi_point(a.x(), b.y(), 0.0), -1, true);
}

Archi_polygon::Archi_polygon(const Archi_polygon& other) : outline_(5, true) { copy_from(other); }

Archi_polygon::Archi_polygon(Archi_polygon&& other) noexcept
    : is_hole_(other.is_hole_), orientation_(other.orientation_), outline_(std::move(other.outline_)),
      holes_(std::move(other.holes_)) {
    // The source gets its closed flag and a zero orientation back, as after clear, so it can be
    // filled again as an ordinary polygon.
    other.outline_.set_closed(true);
    other.orientation_ = 0;
}

Archi_polygon::~Archi_polygon() { clear(); }

Archi_polygon& Archi_polygon::operator=(const Archi_polygon& other) {
    if (this != &other) copy_from(other);
    return *this;
}

Archi_polygon& Archi_polygon::operator=(Archi_polygon&& other) noexcept {
    if (this != &other) {
        is_hole_ = other.is_hole_;
        orientation_ = other.orientation_;
        outline_ = std::move(other.outline_);
        outline_.set_closed(true);
        holes_ = std::move(other.holes_);
        other.outline_.set_closed(true);
        other.orientation_ = 0;
    }
    return *this;
}

// Holes are copied through the copy constructor, so holes at any depth are duplicated and the two
// polygons share nothing. The orientation is assigned after clear because clear sets it to 0.
void Archi_polygon::copy_from(const Archi_polygon& other) {
    if (this == &other) return;
    clear();
    outline_ = other.outline_;
    holes_.reserve(other.holes_.size());
    for (const auto& h : other.holes_) holes_.push_back(std::make_unique<Archi_polygon>(*h));
    is_hole_ = other.is_hole_;
    orientation_ = other.orientation_;
}

// Replaces only the holes; the outline and the hole flag stay. Without the self test, clearing
// holes_ would also empty the list about to be copied.
void Archi_polygon::copy_holes(const Archi_polygon& other) {
    if (this == &other) return;
    holes_.clear();
    for (const auto& h : other.holes_) holes_.push_back(std::make_unique<Archi_polygon>(*h));
}

// Replaces the whole shape: the old holes go along with the old outline, but is_hole_ survives.
void Archi_polygon::set_outline(const Archi_path& outline) {
    Archi_path copy(outline);  // the path may belong to this polygon
    clear();
    outline_ = std::move(copy);
    outline_.set_closed(true);
}

// The outline is marked closed again after being emptied, so vertices added later still form a
// closed contour. is_hole_ is left as it was.
void Archi_polygon::clear() {
    holes_.clear();
    outline_.clear();
    outline_.set_closed(true);
    orientation_ = 0;
}

// --------------------------------------------------------------------------------------------
// Holes

bool Archi_polygon::add_hole(std::unique_ptr<Archi_polygon>& hole) {
    // A refusal leaves the pointer with the caller, and Archi_poly_collection::regroup depends on
    // this to keep a polygon that could not be nested. On success the caller's pointer is null.
    // Any holes of the new hole move with it, but the counts and edge lookups here go only one
    // level deep.
    if (is_hole_ || !hole || hole.get() == this) return false;
    hole->is_hole_ = true;
    hole->orientation_ = 0;
    holes_.push_back(std::move(hole));
    return true;
}

// Only the copy is marked as a hole; the argument keeps its own flag. The test comes first so that
// no deep copy is made just to be refused.
bool Archi_polygon::add_hole(const Archi_polygon& hole) {
    if (is_hole_) return false;
    auto copy = std::make_unique<Archi_polygon>(hole);
    return add_hole(copy);
}

// Holes are numbered from 1 because contour 0 is the outline, the same numbering that
// contour_of_edge returns.
Archi_polygon& Archi_polygon::hole(int k) {
    if (k < 1 || k > hole_count()) throw Archi_except_badindex("Polygon");
    return *holes_[static_cast<std::size_t>(k - 1)];
}

const Archi_polygon& Archi_polygon::hole(int k) const {
    if (k < 1 || k > hole_count()) throw Archi_except_badindex("Polygon");
    return *holes_[static_cast<std::size_t>(k - 1)];
}

// Unlike hole, a number out of range is ignored rather than thrown on. Later holes move down by
// one number.
void Archi_polygon::remove_hole(int k) {
    if (k < 1 || k > hole_count()) return;
    holes_.erase(holes_.begin() + (k - 1));
}

void Archi_polygon::remove_all_holes() { holes_.clear(); }

// --------------------------------------------------------------------------------------------
// Vertices and edges

Archi_edge Archi_polygon::edge(int i, bool with_holes) const {
    // Indexes run through the outline and then through each hole in order. With 4 outline edges
    // and holes of 3 and 5, index 8 becomes 4 after the outline and 1 after the first hole, giving
    // edge 1 of the second hole. Past the last edge a default edge is returned.
    int n = outline_.edge_count();
    if (!with_holes || i < n) return outline_.edge(i);
    i -= n;
    for (const auto& h : holes_) {
        int m = h->outline_.edge_count();
        if (i < m) return h->outline_.edge(i);
        i -= m;
    }
    return Archi_edge();
}

Archi_path Archi_polygon::sub_path(int a, int b) const {
    if (!outline_.has_points()) return Archi_path();
    return outline_.sub_path(outline_.wrap_index(a), outline_.wrap_index(b));
}

bool Archi_polygon::add_vertex(const Archi_point& p, int index, bool unique) {
    return outline_.add_point(p, index, unique);
}

bool Archi_polygon::add_path_point(const Archi_path_point& p, int index, bool unique) {
    return outline_.add_path_point(p, index, unique);
}

// Returns true even when points are refused. Inserting A, B, C at index 2 with B refused puts A at
// 2 and C at 3.
bool Archi_polygon::add_vertices(const std::vector<Archi_point>& points, int index, bool unique) {
    outline_.reserve(outline_.size() + static_cast<int>(points.size()));
    for (const Archi_point& p : points) {
        // The next point goes after the last one added, so a refused point leaves no gap.
        if (add_vertex(p, index, unique) && index != -1) ++index;
    }
    return true;
}

// --------------------------------------------------------------------------------------------
// Counts and lookups

int Archi_polygon::vertex_count(bool with_holes) const {
    // Adds up edge counts, whereas contour_size reports the stored size of the paths.
    int n = outline_.edge_count();
    if (with_holes)
        for (const auto& h : holes_) n += h->outline_.edge_count();
    return n;
}

// A hole answers with its own outline size for any k. Otherwise 0 is the outline, -1 all contours
// together and 1 upwards a hole; other values give 0.
int Archi_polygon::contour_size(int k) const {
    if (is_hole_ || k == 0) return outline_.size();
    if (k == -1) {
        int n = outline_.size();
        for (const auto& h : holes_) n += h->outline_.size();
        return n;
    }
    if (k >= 1 && k <= hole_count()) return holes_[static_cast<std::size_t>(k - 1)]->outline_.size();
    return 0;
}

namespace {
int arc_edges(const Archi_path& path) {
    int n = 0;
    for (int i = 0, m = path.edge_count(); i < m; ++i)
        if (path.edge(i).is_arc()) ++n;
    return n;
}
}  // namespace

int Archi_polygon::arc_count() const {
    int n = arc_edges(outline_);
    for (const auto& h : holes_) n += arc_edges(h->outline_);
    return n;
}

// Same walk as edge: with contours of 4, 3 and 5 edges, index 8 lies in contour 2. An index past
// the last edge gives 0, the same value as the outline.
int Archi_polygon::contour_of_edge(int i) const {
    int n = outline_.edge_count();
    if (i < n) return 0;
    i -= n;
    int k = 1;
    for (const auto& h : holes_) {
        int m = h->outline_.edge_count();
        if (i < m) return k;
        i -= m;
        ++k;
    }
    return 0;
}

// The result counts from 1 and leaves one index unused after each contour. With contours of 4, 3
// and 5 edges, 0 to 3 give 1 to 4, 4 to 6 give 6 to 8, and 7 to 11 give 10 to 14; 12 and above
// continue from 16.
int Archi_polygon::host_vertex_index(int i) const {
    int n = outline_.edge_count();
    if (i < n) return i + 1;
    int rest = i - n;
    int k = 1;
    for (const auto& h : holes_) {
        int m = h->outline_.edge_count();
        if (rest < m) return i + 1 + k;
        rest -= m;
        ++k;
    }
    return i + 2 + hole_count();
}

int Archi_polygon::find_vertex(const Archi_point& p) const { return outline_.index_of(p); }

int Archi_polygon::find_vertex(const Archi_path_point& v) const {
    for (int i = 0, n = outline_.size(); i < n; ++i)
        if (outline_.vertex(i) == v) return i;
    return -1;
}

// Searches the outline only, as do find_vertex and find_segment, and returns the first match or
// -1.
int Archi_polygon::find_edge(const Archi_edge& e) const {
    for (int i = 0, n = outline_.edge_count(); i < n; ++i)
        if (outline_.edge(i) == e) return i;
    return -1;
}

int Archi_polygon::find_segment(const Archi_segment& s) const {
    for (int i = 0, n = outline_.edge_count(); i < n; ++i)
        if (outline_.segment(i) == s) return i;
    return -1;
}

// Measures in plan, while closest_vertex includes z. From the origin, with vertices (3, 0, 0) and
// (1, 0, 5), this returns 1 and closest_vertex returns 0. On a tie the lower index wins, and an
// empty outline gives -1.
int Archi_polygon::nearest_vertex(const Archi_point& p) const {
    int best = -1;
    double dist = 0.0;
    for (int i = 0, n = outline_.size(); i < n; ++i) {
        double d = outline_.vertex(i).distance_2d(p);
        if (best < 0 || d < dist) {
            best = i;
            dist = d;
        }
    }
    return best;
}

int Archi_polygon::closest_vertex(const Archi_point& p) const {
    int best = -1;
    double dist = 0.0;
    for (int i = 0, n = outline_.size(); i < n; ++i) {
        double d = outline_.vertex(i).distance(p);
        if (best < 0 || d < dist) {
            best = i;
            dist = d;
        }
    }
    return best;
}

// --------------------------------------------------------------------------------------------
// Edits

void Archi_polygon::remove_short_edges(int n) {
    // Each vertex is tested once against the vertex after it; only the last one's successor
    // can have gone (the first kept vertex is then its successor).
    const double threshold = 1.0 / std::pow(10.0, n);
    const Archi_path& path = outline_;
    const int size = path.size();
    // Indexes of the vertices to retain. The path itself stays unchanged until keep_only, so they
    // remain valid throughout the loop.
    std::vector<int> keep;
    keep.reserve(static_cast<std::size_t>(size));
    bool removed = false;
    int j = 0;
    for (; j < size; ++j) {
        int remaining = static_cast<int>(keep.size()) + (size - j);
        // Stops before the last vertex when all earlier ones were dropped, so keep.front() is
        // never read from an empty list. With four vertices and only short edges, 0 to 2 go and
        // vertex 3 is kept by the loop below.
        if (remaining < 2) break;
        const Archi_path_point& start = path.vertex(j);
        const Archi_path_point& end = j + 1 < size ? path.vertex(j + 1) : path.vertex(keep.front());
        // The start of a short edge is dropped, together with its arc angle, and the end stays.
        // With n = 3 the limit is 0.001, so of x = 0, 0.0004 and 1 on a line the vertex at 0 goes.
        if (Archi_edge(start, end, start.angle()).length() < threshold) {
            removed = true;
            continue;
        }
        keep.push_back(j);
    }
    for (; j < size; ++j) keep.push_back(j);
    if (removed) outline_.keep_only(keep);
}

// Compacts the outline only; holes are not touched.
void Archi_polygon::remove_collinear_vertices() {
    outline_.refill(outline_.size(),
                    [](const Archi_path::vertex_slots& v) { return detail::collinear_compact(v, v.size()); });
}

void Archi_polygon::rotate_vertices(int k) {
    if (!outline_.has_points()) return;
    outline_.rotate_vertices(k);
    outline_.set_closed(true);
}

void Archi_polygon::round_vertices(int n) {
    for (auto& h : holes_) h->outline_.round(n);
    outline_.round(n);
}

void Archi_polygon::flatten() {
    for (auto& h : holes_) h->outline_.flatten();
    outline_.flatten();
}

// Goes through set_z of each hole, so nested holes are reached too.
void Archi_polygon::set_z(double z) {
    for (auto& h : holes_) h->set_z(z);
    for (int i = 0, n = outline_.size(); i < n; ++i) outline_.vertex(i).set_z(z);
}

// Moving a contour cannot change the direction it runs in, so orientation_ is kept here, unlike in
// the matrix product.
Archi_polygon& Archi_polygon::operator+=(const Archi_point& v) {
    for (auto& h : holes_) *h += v;
    outline_ += v;
    return *this;
}

Archi_polygon& Archi_polygon::operator-=(const Archi_point& v) {
    for (auto& h : holes_) *h -= v;
    outline_ -= v;
    return *this;
}

Archi_polygon& Archi_polygon::operator*=(const Archi_matrix& m) {
    for (auto& h : holes_) *h *= m;
    outline_ *= m;
    // A matrix can mirror the contour and reverse its direction, so the stored orientation is not
    // carried over.
    orientation_ = 0;
    return *this;
}

Archi_polygon Archi_polygon::operator+(const Archi_point& v) const {
    Archi_polygon copy(*this);
    copy += v;
    return copy;
}

Archi_polygon Archi_polygon::operator-(const Archi_point& v) const {
    Archi_polygon copy(*this);
    copy -= v;
    return copy;
}

Archi_polygon Archi_polygon::operator*(const Archi_matrix& m) const {
    Archi_polygon copy(*this);
    copy *= m;
    return copy;
}

// The matrix turns about the origin, so the centre is moved there first and back afterwards; a
// vertex at the centre ends where it began. The angle is negated for Archi_matrix::rotation.
Archi_polygon Archi_polygon::rotated(const Archi_point& centre, double angle) const {
    Archi_polygon copy(*this);
    copy -= centre;
    copy *= Archi_matrix::rotation(-angle);
    copy += centre;
    return copy;
}

// The copy of the other polygon is brought to this one's orientation first, so that running in
// opposite directions does not by itself make two outlines differ. Holes and the hole flag are not
// compared.
bool Archi_polygon::operator==(const Archi_polygon& other) const {
    if (outline_.size() != other.outline_.size()) return false;
    Archi_polygon copy(other);
    copy.set_orientation(orientation());
    return outline_ == copy.outline_;
}

}  // namespace Archi_frame
