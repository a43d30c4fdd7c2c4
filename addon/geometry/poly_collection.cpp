// The polygon collection's deep copies, insertion and removal, its united box, and the
// nesting of contained outlines as holes or their removal.
#include "geometry/poly_collection.h"

#include <utility>

#include "core/exceptions.h"
#include "geometry/polygon_internal.h"

namespace Archi_frame {

namespace {

// Plan box of the outline's vertices: a polygon that contains another holds all of these.
detail::plan_box vertex_box(const Archi_polygon& p) {
    const Archi_path& o = p.outline_path();
    detail::plan_box b;
    for (int i = 0, n = o.size(); i < n; ++i) {
        const Archi_point& v = o.vertex(i);
        if (i == 0) {
            b = {v.x(), v.y(), v.x(), v.y()};
            continue;
        }
        b.x0 = std::min(b.x0, v.x());
        b.y0 = std::min(b.y0, v.y());
        b.x1 = std::max(b.x1, v.x());
        b.y1 = std::max(b.y1, v.y());
    }
    return b;
}

// Plan box of the region (arcs with their bulge): every point a polygon contains lies in it.
detail::plan_box region_box(const Archi_polygon& p) {
    if (p.outline_path().size() < 2) return vertex_box(p);
    return detail::plan_box::of(p.bounding_box());
}

}  // namespace

Archi_poly_collection::Archi_poly_collection(const Archi_polygon& polygon) { insert(polygon); }

Archi_poly_collection::Archi_poly_collection(const std::vector<Archi_polygon>& polygons) { insert_all(polygons); }

Archi_poly_collection::Archi_poly_collection(const Archi_poly_collection& other) { copy_from(other); }

Archi_poly_collection::~Archi_poly_collection() { clear(); }

Archi_poly_collection& Archi_poly_collection::operator=(const Archi_poly_collection& other) {
    if (this != &other) copy_from(other);
    return *this;
}

void Archi_poly_collection::copy_from(const Archi_poly_collection& other) {
    if (this == &other) return;
    clear();
    polygons_.reserve(other.polygons_.size());
    for (const auto& p : other.polygons_) polygons_.push_back(std::make_unique<Archi_polygon>(*p));
}

void Archi_poly_collection::clear() { polygons_.clear(); }

const Archi_polygon* Archi_poly_collection::wrapped(int i) const {
    const int n = count();
    if (n == 0) throw Archi_except_badindex("Archi_poly_collection");
    i %= n;
    if (i < 0) i += n;
    return polygons_[static_cast<std::size_t>(i)].get();
}

void Archi_poly_collection::insert(const Archi_polygon& polygon, unsigned index) {
    if (index == static_cast<unsigned>(-1)) {
        polygons_.push_back(std::make_unique<Archi_polygon>(polygon));
        return;
    }
    if (index > polygons_.size()) throw Archi_except_badindex("Archi_poly_collection");
    polygons_.insert(polygons_.begin() + index, std::make_unique<Archi_polygon>(polygon));
}

void Archi_poly_collection::insert_all(const std::vector<Archi_polygon>& polygons, unsigned index) {
    polygons_.reserve(polygons_.size() + polygons.size());
    for (const Archi_polygon& p : polygons) {
        insert(p, index);
        if (index != static_cast<unsigned>(-1)) ++index;
    }
}

void Archi_poly_collection::append(std::unique_ptr<Archi_polygon> polygon) {
    if (polygon) polygons_.push_back(std::move(polygon));
}

std::vector<std::unique_ptr<Archi_polygon>> Archi_poly_collection::release_all() {
    std::vector<std::unique_ptr<Archi_polygon>> all;
    all.swap(polygons_);
    return all;
}

void Archi_poly_collection::remove(int index, int n) {
    for (int k = 0; k < n; ++k) {
        if (index < 0 || index >= count()) return;
        polygons_.erase(polygons_.begin() + index);
    }
}

Archi_rect Archi_poly_collection::bounding_box() const {
    if (polygons_.empty()) return Archi_rect();
    Archi_rect box = polygons_.front()->bounding_box();
    for (const auto& p : polygons_) box.unite(p->bounding_box());
    return box;
}

Archi_point Archi_poly_collection::top_point() const {
    Archi_point top;
    bool found = false;
    for (const auto& p : polygons_) {
        const int t = p->top_vertex();
        if (t < 0) continue;
        const Archi_point& v = p->vertex(t);
        if (!found || v.y() > top.y()) {
            top = v;
            found = true;
        }
    }
    return top;
}

void Archi_poly_collection::round_vertices(int n) {
    for (auto& p : polygons_) p->round_vertices(n);
}

void Archi_poly_collection::set_orientation(int wanted) {
    for (auto& p : polygons_) p->set_orientation(wanted);
}

void Archi_poly_collection::remove_all_holes() {
    for (auto& p : polygons_) p->remove_all_holes();
}

void Archi_poly_collection::crossings(const Archi_segment& s, bool with_holes, Archi_point_list& points) const {
    for (const auto& p : polygons_) p->crossings(s, with_holes, points);
}

// --------------------------------------------------------------------------------------------
// Regrouping. A polygon can contain another only when the other's vertices lie within its
// box, so the containment tests run only for such pairs.

void Archi_poly_collection::regroup(bool nest) {
    struct entry {
        std::unique_ptr<Archi_polygon> polygon;
        detail::plan_box vertices, region;
    };
    std::vector<entry> rest;
    rest.reserve(polygons_.size());
    for (auto& p : polygons_) {
        const detail::plan_box v = vertex_box(*p), r = region_box(*p);
        rest.push_back({std::move(p), v, r});
    }
    polygons_.clear();
    // (A polygon without vertices counts as contained by any.)
    auto may_hold = [](const entry& outer, const entry& inner) {
        return inner.polygon->outline_path().size() == 0 || outer.region.holds(inner.vertices, detail::prefilter_margin);
    };
    std::vector<std::unique_ptr<Archi_polygon>> result;
    for (std::size_t first = 0; first < rest.size(); ++first) {
        entry& p = rest[first];
        if (!p.polygon) continue;  // taken as a hole or dropped already
        for (std::size_t j = first + 1; j < rest.size() && p.polygon; ++j) {
            entry& q = rest[j];
            if (!q.polygon) continue;
            if (may_hold(q, p) && q.polygon->contains_polygon(*p.polygon)) {
                if (!nest)
                    p.polygon.reset();
                else
                    q.polygon->add_hole(p.polygon);  // leaves p held when q is itself a hole
            } else if (may_hold(p, q) && p.polygon->contains_polygon(*q.polygon)) {
                if (!nest)
                    q.polygon.reset();
                else
                    p.polygon->add_hole(q.polygon);
            }
        }
        if (p.polygon) result.push_back(std::move(p.polygon));
    }
    polygons_ = std::move(result);
}

void Archi_poly_collection::make_holes() { regroup(true); }

void Archi_poly_collection::remove_contained() { regroup(false); }

// Each pass takes the first polygon, unites into it every later one that it overlaps (testing
// each against the polygon as it grows), and puts it at the end. The passes go on until every
// polygon has had a pass without a union, so that no two overlapping polygons are left apart.
void Archi_poly_collection::unite_all() {
    struct entry {
        std::unique_ptr<Archi_polygon> polygon;
        detail::plan_box box;
    };
    std::vector<entry> list;
    list.reserve(polygons_.size());
    for (auto& p : polygons_) {
        const detail::plan_box b = region_box(*p);
        list.push_back({std::move(p), b});
    }
    polygons_.clear();
    const double m = detail::prefilter_margin;
    std::size_t idle = 0;
    while (list.size() >= 2 && idle < list.size()) {
        entry f = std::move(list.front());
        bool united = false;
        std::vector<entry> kept;
        kept.reserve(list.size());
        for (std::size_t j = 1; j < list.size(); ++j) {
            entry& q = list[j];
            if (f.box.meets(q.box, m) && f.polygon->overlaps(*q.polygon)) {
                Archi_polygon u;
                if (f.polygon->unite(Archi_polygon(*q.polygon), u)) {
                    *f.polygon = std::move(u);
                    f.box = region_box(*f.polygon);
                    united = true;
                    continue;  // q is deleted with its entry
                }
                // An overlap whose union does not come out as one polygon keeps both.
            }
            kept.push_back(std::move(q));
        }
        kept.push_back(std::move(f));
        list = std::move(kept);
        idle = united ? 0 : idle + 1;
    }
    for (auto& e : list) polygons_.push_back(std::move(e.polygon));
}

// --------------------------------------------------------------------------------------------
// Arithmetic

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_point& v) {
    for (auto& p : polygons_) *p += v;
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_point& v) const {
    Archi_poly_collection copy(*this);
    copy += v;
    return copy;
}

Archi_poly_collection& Archi_poly_collection::operator-=(const Archi_point& v) {
    for (auto& p : polygons_) *p -= v;
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator-(const Archi_point& v) const {
    Archi_poly_collection copy(*this);
    copy -= v;
    return copy;
}

Archi_poly_collection& Archi_poly_collection::operator*=(const Archi_matrix& m) {
    for (auto& p : polygons_) *p *= m;
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator*(const Archi_matrix& m) const {
    Archi_poly_collection copy(*this);
    copy *= m;
    return copy;
}

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_poly_collection& other) {
    if (this == &other) {
        Archi_poly_collection copy(other);
        return *this += copy;
    }
    for (const auto& p : other.polygons_) polygons_.push_back(std::make_unique<Archi_polygon>(*p));
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_poly_collection& other) const {
    Archi_poly_collection copy(*this);
    copy += other;
    return copy;
}

}  // namespace Archi_frame
