// An ordered list of polygons that the collection owns: what the kernel hands back when an
// operation yields several polygons, and what the framing commands keep outlines in.
// Every insertion and copy stores a new deep copy; nothing is shared between collections.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace Archi_frame {

class Archi_poly_collection {
public:
    Archi_poly_collection() = default;
    explicit Archi_poly_collection(const Archi_polygon& polygon);
    explicit Archi_poly_collection(const std::vector<Archi_polygon>& polygons);
    Archi_poly_collection(const Archi_poly_collection& other);
    Archi_poly_collection(Archi_poly_collection&& other) noexcept = default;
    virtual ~Archi_poly_collection();
    Archi_poly_collection& operator=(const Archi_poly_collection& other);
    Archi_poly_collection& operator=(Archi_poly_collection&& other) noexcept = default;

    void copy_from(const Archi_poly_collection& other);
    void clear();
    int count() const { return static_cast<int>(polygons_.size()); }
    bool empty() const { return polygons_.empty(); }

    // The polygon at i modulo the count, negative i counted from the end (-1 the last).
    // Archi_except_badindex on an empty collection. An index within the count is answered
    // inline, without the division.
    Archi_polygon* operator[](int i) { return const_cast<Archi_polygon*>(std::as_const(*this)[i]); }
    const Archi_polygon* operator[](int i) const {
        return i >= 0 && i < count() ? polygons_[static_cast<std::size_t>(i)].get() : wrapped(i);
    }

    // A copy inserted before position index, or appended for -1 (all bits set).
    // Archi_except_badindex for an index above the count.
    void insert(const Archi_polygon& polygon, unsigned index = static_cast<unsigned>(-1));
    void insert_all(const std::vector<Archi_polygon>& polygons, unsigned index = static_cast<unsigned>(-1));
    // Appends the polygon itself (no copy).
    void append(std::unique_ptr<Archi_polygon> polygon);
    // Takes every polygon out, leaving the collection empty.
    std::vector<std::unique_ptr<Archi_polygon>> release_all();
    // Deletes up to count polygons from index; an index out of range removes nothing.
    void remove(int index, int count = 1);

    // The united boxes of the polygons; the default box when empty.
    Archi_rect bounding_box() const;
    // The highest outline vertex over all polygons, (0, 0, 0) when empty.
    Archi_point top_point() const;
    void round_vertices(int n);
    void set_orientation(int wanted);
    void remove_all_holes();
    // Archi_polygon::crossings of the segment on every polygon, appended to the list.
    void crossings(const Archi_segment& s, bool with_holes, Archi_point_list& points) const;

    // Polygons inside another become its holes.
    void make_holes();
    // Polygons inside another are dropped.
    void remove_contained();
    // Overlapping polygons are replaced by their union until no two overlap.
    void unite_all();

    Archi_poly_collection& operator+=(const Archi_point& v);
    Archi_poly_collection operator+(const Archi_point& v) const;
    Archi_poly_collection& operator-=(const Archi_point& v);
    Archi_poly_collection operator-(const Archi_point& v) const;
    Archi_poly_collection& operator*=(const Archi_matrix& m);
    Archi_poly_collection operator*(const Archi_matrix& m) const;
    Archi_poly_collection& operator+=(const Archi_poly_collection& other);
    Archi_poly_collection operator+(const Archi_poly_collection& other) const;

private:
    const Archi_polygon* wrapped(int i) const;
    // make_holes and remove_contained: the walk that either nests or drops.
    void regroup(bool nest);

    std::vector<std::unique_ptr<Archi_polygon>> polygons_;
};

}  // namespace Archi_frame
