// Archi_polygon to and from the host's polygon record, and the host's union, intersection,
// subtraction, contour resizing and edge offsetting.
#include "geometry/polygon_bridge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "geometry/poly_collection.h"
#include "geometry/polygon_internal.h"
#include "geometry/rounding.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

using result_array = GS::VAArray<Geometry::Polygon2DData>;

// The record's arrays are written in full (entry 0 zeroed explicitly), so the handles are
// not zero-filled first: clearing the vertex array cost as much as writing it.
constexpr Int32 handle_flags = 0;

// The result array of a call, kept on the thread so that its storage is not allocated and
// released on every call: emptied (its records freed) when the call is done with it, so that
// it holds no handle between calls.
class scratch_results {
public:
    scratch_results() : out_(pool().empty() ? result_array(host_result_growth) : take()) {}
    ~scratch_results() {
        out_.Clear();
        pool().push_back(std::move(out_));
    }
    scratch_results(const scratch_results&) = delete;
    scratch_results& operator=(const scratch_results&) = delete;
    result_array& get() { return out_; }

private:
    // Arrays not in use; a call made while another holds one (a nested call) takes its own.
    static std::vector<result_array>& pool() {
        thread_local std::vector<result_array> arrays;
        return arrays;
    }
    static result_array take() {
        result_array a = std::move(pool().back());
        pool().pop_back();
        return a;
    }
    result_array out_;
};

// A handle made for a record and freed unless the record takes it (release).
struct handle_deleter {
    using pointer = GSHandle;
    void operator()(GSHandle h) const { BMKillHandle(&h); }
};
using owned_handle = std::unique_ptr<GSHandle, handle_deleter>;

owned_handle new_handle(std::size_t bytes) {
    GSHandle h = BMAllocateHandle(static_cast<Int64>(bytes), handle_flags, 0);
    if (h == nullptr) throw std::bad_alloc();
    return owned_handle(h);
}

}  // namespace

// --------------------------------------------------------------------------------------------
// Records

void Archi_polygon::to_polygon_2d_data(Geometry::Polygon2DData& record) const {
    Geometry::FreePolygon2DData(&record);
    // An outline without vertices makes an empty record; holes without vertices are left out.
    std::size_t total = 0, holes = 0;
    if (outline_.size() > 0) {
        total = static_cast<std::size_t>(outline_.size());
        for (const auto& h : holes_)
            if (const int m = h->outline_.size(); m > 0) {
                total += static_cast<std::size_t>(m);
                ++holes;
            }
    }
    auto for_each_contour = [&](auto&& visit) {
        if (outline_.size() == 0) return;
        visit(outline_.vertices());
        for (const auto& h : holes_)
            if (h->outline_.size() > 0) visit(h->outline_.vertices());
    };
    // Coordinates: every vertex, a closing repeat per contour, and entry 0 (zeroed).
    owned_handle coords_h = new_handle((total + holes + 2) * sizeof(Geometry::Coord2D));
    owned_handle ends_h = new_handle((holes + 2) * sizeof(UInt32));
    auto* coords = reinterpret_cast<Geometry::Coord2D*>(*coords_h.get());
    auto* ends = reinterpret_cast<UInt32*>(*ends_h.get());
    coords[0] = {0.0, 0.0};
    ends[0] = 0;
    // The record is well formed by construction, so its box and turning senses are found
    // while it is written, without the library's checks. Straight contours only: with arcs,
    // the bulges and the arc segments' areas are left to the library; a contour that turns
    // the wrong way is reversed by the library too, and a record with a coordinate that is
    // not finite is left to the library to refuse.
    Int32 c = 0, k = 0, arc_count = 0;
    bool library = false;
    Geometry::Box2DData box;
    for_each_contour([&](const Archi_path::vertex_view vertices) {
        const int m = vertices.size();
        const Int32 first = c + 1;
        // Twice the signed area, summed edge by edge about the first vertex, so that far from
        // the origin the products do not cancel each other out.
        double twice = 0.0;
        const double x0 = vertices[0].x(), y0 = vertices[0].y();
        double px = 0.0, py = 0.0;
        if (k == 0) box = {x0, y0, x0, y0};
        for (int v = 0; v < m; ++v) {
            const Archi_path_point& p = vertices[v];
            const double x = p.x(), y = p.y();
            coords[++c] = {x, y};
            twice += px * (y - y0) - (x - x0) * py;
            px = x - x0;
            py = y - y0;
            box.xMin = std::min(box.xMin, x);
            box.xMax = std::max(box.xMax, x);
            box.yMin = std::min(box.yMin, y);
            box.yMax = std::max(box.yMax, y);
            if (p.angle() != 0.0 && m >= 2 && detail::sweep_is_arc(p.angle())) ++arc_count;
        }
        coords[++c] = coords[first];  // the closing repeat
        ends[++k] = static_cast<UInt32>(c);
        // Every coordinate is a factor of some term, so the sum is finite only when they all
        // are (or the products overflow, which the library then handles).
        if (!std::isfinite(twice)) library = true;
        const double area = twice / 2.0;
        const bool want_counter_clockwise = k == 1;
        if ((area > 0) != want_counter_clockwise && area != 0) library = true;
    });
    owned_handle arcs_h = new_handle((static_cast<std::size_t>(arc_count) + 1) * sizeof(Geometry::PolyArc));
    auto* arcs = reinterpret_cast<Geometry::PolyArc*>(*arcs_h.get());
    arcs[0] = {0, 0, 0.0};
    if (arc_count > 0) {
        library = true;
        Int32 a = 0, at = 0;  // at: the coordinate index of the contour's first vertex, less one
        for_each_contour([&](const Archi_path::vertex_view vertices) {
            const int m = vertices.size();
            for (int v = 0; v < m; ++v) {
                const double sweep = vertices[v].angle();
                if (m >= 2 && sweep != 0.0 && detail::sweep_is_arc(sweep)) {
                    const Int32 from = at + 1 + v;
                    arcs[++a] = {from, from + 1, sweep};
                }
            }
            at += m + 1;
        });
    }
    Geometry::InitPolygon2DData(&record, 0, nullptr, 0, nullptr, 0, nullptr);
    record.nVertices = c;
    record.vertices = coords_h.release();
    record.nArcs = arc_count;
    record.arcs = arcs_h.release();
    record.nContours = k;
    record.contourEnds = ends_h.release();
    // A record the library refuses keeps its arrays, claims no box and no known turning
    // senses; the operation it is handed to refuses it with the library's code.
    if (library && (Geometry::GetPolygon2DDataBoundBox(record, &box) != NoError ||
                    Geometry::OrientPolygon2DData(&record, nullptr, nullptr, nullptr) != NoError)) {
        record.status |= Geometry::Polygon2DStatus_Unoriented;
        return;
    }
    record.status |= Geometry::Polygon2DStatus_BoxValid;
    record.status &= ~Geometry::Polygon2DStatus_Unoriented;
    record.boundBox = box;
}

Archi_polygon::Archi_polygon(const Geometry::Polygon2DData& record) : outline_(5, true) { assign_record(record, false); }

void Archi_polygon::assign_record(const Geometry::Polygon2DData& record, bool drop_collinear) {
    read_record(record, drop_collinear, false);
}

namespace {

// A contour of up to this many vertices is told apart point by point: cheaper than a table.
constexpr int small_contour = 16;

// A point's two coordinates in one register, where both are worked out alike: each lane is
// rounded as the scalar operation rounds it, so the answers are those of the scalar forms.
using xy_pair = double __attribute__((vector_size(16)));
using xy_mask = std::int64_t __attribute__((vector_size(16)));

xy_pair load_xy(const Geometry::Coord2D& p) {
    xy_pair v;
    std::memcpy(&v, &p, sizeof v);
    return v;
}

// Coordinates below this in size have rounded_key_pair's keys.
constexpr double pair_key_limit = 2e9;

// rounded_key of both coordinates, each as a double that holds the integer (the same products
// and sums, so the same equalities). Adding 1.5 * 2^52 and taking it off again rounds a value
// below 2^51 in size to the nearest integer (the sum's unit is 1; the build keeps floating-point
// sums in their written order); where that lies above the value, the floor is one less.
xy_pair rounded_key_pair(xy_pair p) {
    const xy_pair t = p * 1e6 + 0.500001;
    constexpr double shift = 0x1.8p52;
    const xy_pair nearest = (t + shift) - shift;
    const xy_mask above = nearest > t;
    return nearest - reinterpret_cast<xy_pair>(above & reinterpret_cast<xy_mask>(xy_pair{1.0, 1.0}));
}

// The points of a small contour kept so far, by their rounded coordinates (as the table keys
// them): insert is false when an equal point is held; fits is false when a coordinate does
// not fit a key (the caller then uses the table).
class small_point_set {
public:
    small_point_set() { std::memset(slots_, 0xFF, sizeof slots_); }  // every slot -1
    bool fits(const Geometry::Coord2D* pts, int count) {
        for (int i = 0; i < count; ++i) {
            if (!(std::fabs(pts[i].x) < pair_key_limit && std::fabs(pts[i].y) < pair_key_limit)) return false;
            keys_[i] = rounded_key_pair(load_xy(pts[i]));
        }
        return true;
    }
    // Point i of the contour given to fits.
    bool insert(int i) {
        for (unsigned s = slot_of(i);; s = (s + 1) % slot_count) {
            const int held = slots_[s];
            if (held < 0) [[likely]] {
                slots_[s] = static_cast<std::int8_t>(i);
                return true;
            }
            if (keys_[held][0] == keys_[i][0] && keys_[held][1] == keys_[i][1]) return false;
        }
    }
    // Point i (0 <= i < small_contour) of a contour not given to fits, whose coordinates are
    // known to lie below pair_key_limit in size.
    bool insert_fitting(int i, xy_pair p) {
        keys_[i] = rounded_key_pair(p);
        return insert(i);
    }

private:
    // An open-addressed table of the points kept, twice as many slots as points at least, so
    // that a point is told apart from the others in about one comparison (even from those that
    // share a coordinate with it, as a member's corners do).
    static constexpr unsigned slot_count = 32;
    static_assert(static_cast<int>(slot_count) >= 2 * small_contour);
    // The keys' bits mixed in their register (y's shifted, so that x and y do not cancel where
    // they are equal), then spread by one product: its top 5 bits are the slot.
    unsigned slot_of(int i) const {
        using bits_pair = std::uint64_t __attribute__((vector_size(16)));
        const bits_pair k = reinterpret_cast<bits_pair>(keys_[i]);  // (the keys are never -0)
        const bits_pair mixed = k ^ (__builtin_shufflevector(k, k, 1, 0) << 1);
        return static_cast<unsigned>((mixed[0] * 0x9E3779B97F4A7C15ull) >> 59);  // 0 .. slot_count - 1
    }
    xy_pair keys_[small_contour];
    std::int8_t slots_[slot_count];  // the point held in each slot, or -1
};

// The corners of a closed outline of count points, met point by point in order, each tested
// as the collinear cleaning tests it while it drops none (chords_clearly_apart term by term,
// with the same products): a corner passes when it turns so clearly that the cleaning keeps it.
// Each edge is measured once, as the edge into one corner and then out of the next; an edge too
// short fails both its corners, so its length is tested once.
class corner_check {
public:
    // Below 3 points no corner passes.
    corner_check(const Geometry::Coord2D* pts, int count) {
        if (count < 3) return;
        closing_ = load_xy(pts[0]) - load_xy(pts[count - 1]);
        lc2_ = squared_length(closing_);
        from_ = load_xy(pts[0]);
        a_ = closing_;
        ka_ = 9e-6 * lc2_;
    }
    // The closing edge (into the first corner) is long enough: else no corner need be tested.
    bool closing_long() const { return lc2_ >= 1e-4; }
    // Point i (1 <= i < count, in turn): the corner at point i - 1 passes.
    bool next(xy_pair to) {
        const xy_pair b = to - from_;
        const double lb2 = squared_length(b);
        if (!(lb2 >= 1e-4) || !turns(b, lb2)) return false;
        a_ = b;
        ka_ = 9e-6 * lb2;
        from_ = to;
        return true;
    }
    // After the last point: the last corner, into the closing edge, passes.
    bool last() const { return turns(closing_, lc2_); }

private:
    static double squared_length(xy_pair e) {
        const xy_pair sq = e * e;
        return sq[0] + sq[1];
    }
    bool turns(xy_pair b, double lb2) const {
        const xy_pair ab = a_ * __builtin_shufflevector(b, b, 1, 0);  // (ax by, ay bx)
        const double cross = ab[0] - ab[1];
        return cross * cross > ka_ * lb2;
    }
    xy_pair closing_ = {0.0, 0.0}, from_ = {0.0, 0.0}, a_ = {0.0, 0.0};  // a_: the edge into the corner
    double lc2_ = 0.0, ka_ = 0.0;
};

// Every corner of the closed outline turns so clearly that the collinear cleaning keeps them all.
bool corners_turn_clearly(const Geometry::Coord2D* pts, int count) {
    corner_check corners(pts, count);
    if (!corners.closing_long()) return false;
    for (int i = 1; i < count; ++i)
        if (!corners.next(load_xy(pts[i]))) return false;
    return corners.last();
}

// The contour written into the path; is_new(i) tells whether point i is not one kept already.
template <typename Sweep, typename IsNew>
void write_contour(Archi_path& path, const Geometry::Coord2D* pts, int count, Sweep& sweep_at, IsNew&& is_new,
                   bool drop_collinear) {
    path.refill(count, [&](const Archi_path::vertex_slots& v) {
        int w = 0;
        bool straight = true;
        for (int i = 0; i < count; ++i) {
            const double sweep = sweep_at(i);
            if (!is_new(i)) continue;
            if (sweep != 0.0) straight = false;
            v[w++].set(pts[i].x, pts[i].y, 0.0, sweep != 0.0 ? sweep : 0.0, 0);  // -0 read as 0
        }
        if (!drop_collinear) return w;
        // With every point kept and every corner clearly turning, the cleaning would keep them all.
        if (straight && w == count && corners_turn_clearly(pts, count)) return w;
        return detail::collinear_compact(v, w, straight);
    });
    path.set_closed(true);
}

// Writes a contour of count vertices at pts into the path, reusing the vertices it holds:
// each vertex with z 0 and the sweep sweep_at(i) answers for it, dropping a point equal
// (6 decimals) to one already in the contour as adding them one by one with the unique flag
// would. With drop_collinear the survivors of the collinear-vertex cleaning are kept.
template <typename Sweep>
void read_contour(Archi_path& path, const Geometry::Coord2D* pts, int count, Sweep&& sweep_at, bool drop_collinear) {
    small_point_set small;
    if (count <= small_contour && small.fits(pts, count)) {
        write_contour(path, pts, count, sweep_at, [&](int i) { return small.insert(i); }, drop_collinear);
        return;
    }
    detail::plan_point_table<Geometry::Coord2D> seen(pts, static_cast<std::size_t>(count));
    write_contour(path, pts, count, sweep_at, [&](int i) { return seen.insert(static_cast<std::size_t>(i)); }, drop_collinear);
}

// Contour k of a checked record, skipping the closing repeat; cursor runs through the arcs.
void read_contour(Archi_path& path, const Geometry::Polygon2DData& record, Int32 k, int& cursor, bool drop_collinear) {
    const Geometry::PolyArc* arcs = Geometry::Arcs(record);
    const UInt32* ends = Geometry::ContourEnds(record);
    const Int32 first = static_cast<Int32>(ends[k - 1]) + 1, last = static_cast<Int32>(ends[k]) - 1;
    auto sweep_at = [&](int i) {
        if (cursor <= record.nArcs && arcs[cursor].begIndex == first + i) return arcs[cursor++].arcAngle;
        return 0.0;
    };
    read_contour(path, Geometry::Coords(record) + first, last - first + 1, sweep_at, drop_collinear);
}

// No two of the few points can be equal at 6 decimals: every pair lies more than 2e-6 apart in
// x or in y. (Values whose keys agree lie within 1.01e-6 of each other: the keys' rounding
// errors stay below 0.01 of a unit for coordinates up to 1e7 in size.)
constexpr int few_points = 5;
bool points_apart(const Geometry::Coord2D* pts, int count) {
    for (int i = 1; i < count; ++i)
        for (int j = 0; j < i; ++j)
            if (!(std::fabs(pts[i].x - pts[j].x) > 2e-6 || std::fabs(pts[i].y - pts[j].y) > 2e-6)) return false;
    return true;
}

// The points of a small contour of a plain result written into the slots in one pass: is_new(i, p)
// tells whether point i (p its coordinates) is not one kept already. With drop_collinear, the
// corners are tested on the way while each turns clearly; when every point is kept and every
// corner passes, the cleaning would keep them all, else it is run.
template <typename IsNew>
[[gnu::always_inline]] inline int write_small_contour(const Archi_path::vertex_slots& v, const Geometry::Coord2D* pts,
                                                      int count, bool drop_collinear, IsNew&& is_new) {
    int w = 0;
    auto keep = [&](int i, xy_pair p) {
        if (is_new(i, p)) v[w++].set(p[0], p[1], 0.0, 0.0, 0);
    };
    if (!drop_collinear) {
        for (int i = 0; i < count; ++i) keep(i, load_xy(pts[i]));
        return w;
    }
    corner_check corners(pts, count);
    bool clear = corners.closing_long();
    int i = 0;
    if (clear) {
        keep(0, load_xy(pts[0]));
        for (i = 1; i < count && clear; ++i) {
            const xy_pair p = load_xy(pts[i]);
            keep(i, p);
            clear = corners.next(p);
        }
    }
    for (; i < count; ++i) keep(i, load_xy(pts[i]));
    if (clear && w == count && corners.last()) return w;
    return detail::collinear_compact(v, w, true);
}

// A contour of more than small_contour points of a plain result, out of line so that the small
// contours' reading stays lean.
[[gnu::noinline]] void read_plain_large(Archi_path& path, const Geometry::Coord2D* pts, int count, bool drop_collinear) {
    read_contour(path, pts, count, [](int) { return 0.0; }, drop_collinear);
}

// A contour of a plain boolean result, as read_contour reads it with straight edges. The
// library documents its results as well-formed records (Polygon2DData.hpp: every result is
// one, and a well-formed record's coordinates are finite and at most 1e7 in size): their keys
// fit without being tested, and a small contour's points are told apart while they are
// written.
[[gnu::always_inline]] inline void read_plain_contour(Archi_path& path, const Geometry::Coord2D* pts, int count,
                                                     bool drop_collinear) {
    if (count > small_contour) {
        read_plain_large(path, pts, count, drop_collinear);
        return;
    }
    path.refill(count, [&](const Archi_path::vertex_slots& v) __attribute__((always_inline)) {
        if (count <= few_points && points_apart(pts, count))
            return write_small_contour(v, pts, count, drop_collinear, [](int, xy_pair) { return true; });
        small_point_set seen;
        return write_small_contour(v, pts, count, drop_collinear,
                                   [&](int i, xy_pair p) { return seen.insert_fitting(i, p); });
    });
    path.set_closed(true);
}

}  // namespace

namespace detail {
// Results of the polygon library are read without checking them again.
struct record_access {
    static void read(Archi_polygon& polygon, const Geometry::Polygon2DData& record, bool drop_collinear) {
        polygon.read_record(record, drop_collinear, true);
    }
    static void read(Archi_polygon& polygon, const Geometry::Coord2D* coords, const UInt32* sizes, int contours,
                     bool drop_collinear) {
        polygon.read_plain(coords, sizes, contours, drop_collinear);
    }
    // The holes of a plain result polygon, added to it (out of line: most results have none).
    [[gnu::noinline]] static void read_holes(Archi_polygon& polygon, const Geometry::Coord2D* coords,
                                             const UInt32* sizes, int holes) {
        for (int k = 0; k < holes; ++k) {
            const int count = static_cast<int>(sizes[k]);
            auto hole = std::make_unique<Archi_polygon>(true, count);
            read_plain_contour(hole->outline_, coords, count, false);
            coords += count;
            polygon.add_hole(hole);
        }
    }
};
}  // namespace detail

void Archi_polygon::read_plain(const Geometry::Coord2D* coords, const UInt32* sizes, int contours, bool drop_collinear) {
    is_hole_ = false;
    orientation_ = 0;
    holes_.clear();
    if (contours == 0) {
        outline_.clear();
        outline_.set_closed(true);
        return;
    }
    const int count = static_cast<int>(sizes[0]);
    read_plain_contour(outline_, coords, count, drop_collinear);
    if (contours > 1) detail::record_access::read_holes(*this, coords + count, sizes + 1, contours - 1);
}

void Archi_polygon::read_record(const Geometry::Polygon2DData& record, bool drop_collinear, bool checked) {
    // Reading needs sound arrays, not a region: the polygon may hold any outline.
    if (!checked && Geometry::CheckPolygon2DDataArrays(record) != NoError) throw Archi_except_geo("Polygon");
    const Geometry::PolyArc* arcs = Geometry::Arcs(record);
    for (Int32 a = 2; a <= record.nArcs; ++a)
        if (arcs[a].begIndex <= arcs[a - 1].begIndex) throw Archi_except_geo("Polygon");  // not in coordinate order
    is_hole_ = false;
    orientation_ = 0;
    holes_.clear();
    if (record.nContours == 0) {
        outline_.clear();
        outline_.set_closed(true);
        return;
    }
    int cursor = 1;
    read_contour(outline_, record, 1, cursor, drop_collinear);
    for (Int32 k = 2; k <= record.nContours; ++k) {
        const int count = static_cast<int>(Geometry::ContourEnds(record)[k] - Geometry::ContourEnds(record)[k - 1]) - 1;
        auto hole = std::make_unique<Archi_polygon>(true, count);
        read_contour(hole->outline_, record, k, cursor, false);
        add_hole(hole);
    }
}

// --------------------------------------------------------------------------------------------
// Operations

namespace {
// The host results appended to the collection, in polygons taken from spare where there are.
void fill(Archi_poly_collection& results, std::vector<std::unique_ptr<Archi_polygon>>& spare, const result_array& out,
          bool drop_collinear) {
    std::size_t next = 0;
    for (UInt32 k = 1; k <= out.GetSize(); ++k) {
        std::unique_ptr<Archi_polygon> p = next < spare.size() ? std::move(spare[next++]) : std::make_unique<Archi_polygon>();
        detail::record_access::read(*p, out[k], drop_collinear);
        results.append(std::move(p));
    }
}

// Booleans of straight polygons go to the library as plain arrays, without host records:
// the operands' arrays and the results, kept on the thread.
struct plain_storage {
    std::vector<Geometry::Coord2D> coords[2];
    std::vector<UInt32> sizes[2];
    UInt32 outline_size[2] = {0, 0};  // the size of an operand without holes
    Geometry::PlainPolygon2DResults results;
};

// The thread's storage, made at its first use there. Calls after the first read one plain
// pointer: in the add-on module each access to a thread_local asks __tls_get_addr, and the
// storage itself is guarded (asked once for the guard, once more for the object).
[[gnu::noinline]] plain_storage& first_plain(plain_storage*& ready) {
    thread_local plain_storage storage;
    ready = &storage;
    return storage;
}
[[gnu::always_inline]] inline plain_storage& plain() {
    thread_local plain_storage* ready = nullptr;
    if (plain_storage* s = ready) [[likely]]
        return *s;
    return first_plain(ready);
}

// The vertices of a contour copied to `to`; false when an edge is an arc. Each vertex is asked
// of memory a few vertices ahead: the kernel's vertices lie apart from each other, and a
// polygon not used lately is no longer in the cache.
[[gnu::always_inline]] inline bool copy_straight(const Archi_path::vertex_view vertices, Geometry::Coord2D* to) {
    constexpr int ahead = 8;
    const int m = vertices.size();
    // The sweeps' bits gathered without their signs: none set when every sweep is 0 or -0,
    // neither of which is an arc; otherwise each sweep is asked.
    std::uint64_t sweeps = 0;
    auto copy = [&](int i) {
        const Archi_path_point& p = vertices[i];
        sweeps |= std::bit_cast<std::uint64_t>(p.angle());
        to[i] = {p.x(), p.y()};
    };
    int i = 0;
    for (; i + ahead < m; ++i) {
        __builtin_prefetch(&vertices[i + ahead]);
        copy(i);
    }
    for (; i < m; ++i) copy(i);
    if ((sweeps << 1) == 0 || m < 2) return true;
    for (const Archi_path_point& p : vertices)
        if (p.angle() != 0.0 && detail::sweep_is_arc(p.angle())) return false;
    return true;
}

// The polygon's contours as its record holds them (an outline without vertices makes the
// empty polygon; holes without vertices are left out); false when an edge is an arc. The
// coordinates are written over those of the last call (the array only grows or shrinks to
// fit).
[[gnu::always_inline]] inline bool to_plain(const Archi_polygon& polygon, std::vector<Geometry::Coord2D>& coords,
                                            std::vector<UInt32>& sizes, UInt32& outline_size,
                                            Geometry::PlainPolygon2D& plain_polygon) {
    const Archi_path& outline = polygon.outline_path();
    const int n = outline.size();
    if (n == 0) {
        plain_polygon.nContours = 0;
        return true;
    }
    const int holes = polygon.hole_count();
    if (holes == 0) {  // (most operands) the outline alone, its size kept apart from the holes' sizes
        if (coords.size() != static_cast<std::size_t>(n)) coords.resize(static_cast<std::size_t>(n));
        if (!copy_straight(outline.vertices(), coords.data())) return false;
        outline_size = static_cast<UInt32>(n);
        plain_polygon.coords = coords.data();
        plain_polygon.contourSizes = &outline_size;
        plain_polygon.nContours = 1;
        return true;
    }
    std::size_t total = static_cast<std::size_t>(n), contours = 1;
    for (int k = 1; k <= holes; ++k)
        if (const int m = polygon.hole(k).outline_path().size(); m > 0) {
            total += static_cast<std::size_t>(m);
            ++contours;
        }
    if (coords.size() != total) coords.resize(total);
    if (sizes.size() != contours) sizes.resize(contours);
    Geometry::Coord2D* to = coords.data();
    UInt32* size = sizes.data();
    if (!copy_straight(outline.vertices(), to)) return false;
    *size++ = static_cast<UInt32>(n);
    to += n;
    for (int k = 1; k <= holes; ++k) {
        const Archi_path::vertex_view vertices = polygon.hole(k).outline_path().vertices();
        if (vertices.empty()) continue;
        if (!copy_straight(vertices, to)) return false;
        *size++ = static_cast<UInt32>(vertices.size());
        to += vertices.size();
    }
    plain_polygon.coords = coords.data();
    plain_polygon.contourSizes = sizes.data();
    plain_polygon.nContours = static_cast<Int32>(contours);
    return true;
}

// a op b through the plain booleans: the results (emptied first, then filled), or null when an
// operand has an arc and the call must go through records. err receives the library's answer.
const Geometry::PlainPolygon2DResults* plain_boolean(Geometry::PolygonOperation op, const Archi_polygon& a,
                                                     const Archi_polygon& b, GSErrCode& err) {
    plain_storage& s = plain();
    Geometry::PlainPolygon2D operands[2];
    const Archi_polygon* polygons[2] = {&a, &b};
    for (int k = 0; k < 2; ++k)  // (one loop, so that to_plain is written out once)
        if (!to_plain(*polygons[k], s.coords[k], s.sizes[k], s.outline_size[k], operands[k])) return nullptr;
    s.results.Clear();
    err = Geometry::PlainPolygon2DBoolean(op, operands[0], operands[1], &s.results, nullptr, host_intersection_tolerance);
    return &s.results;
}

// The collection made to hold the plain results: the polygons it holds are rewritten (so
// their vertices are reused), more are added as needed, and those left over are removed.
void fill(Archi_poly_collection& results, const Geometry::PlainPolygon2DResults& out, bool drop_collinear) {
    const Geometry::Coord2D* coords = out.coords.data();
    const UInt32* sizes = out.contourSizes.data();
    int next = 0;
    for (const UInt32 contours : out.polygonContours) {
        if (next < results.count()) {
            detail::record_access::read(*results[next], coords, sizes, static_cast<int>(contours), drop_collinear);
        } else {
            auto p = std::make_unique<Archi_polygon>();
            detail::record_access::read(*p, coords, sizes, static_cast<int>(contours), drop_collinear);
            results.append(std::move(p));
        }
        ++next;
        for (UInt32 k = 0; k < contours; ++k) coords += *sizes++;
    }
    if (next < results.count()) results.remove(next, results.count() - next);
}
}  // namespace

namespace {
// a op b through host records, for operands with an arc: the results in out.
GSErrCode records_boolean(Geometry::PolygonOperation op, const Archi_polygon& a, const Archi_polygon& b,
                          result_array& out) {
    Geometry::Polygon2DData ra, rb;
    a.to_polygon_2d_data(ra);
    b.to_polygon_2d_data(rb);
    GSErrCode err = NoError;
    switch (op) {
        case Geometry::PolygonOperation::Union:
            err = Geometry::UnifyPolygon2DData(ra, rb, &out);
            break;
        case Geometry::PolygonOperation::Intersection:
            err = Geometry::IntersectPolygon2DData(ra, rb, &out, nullptr, host_intersection_tolerance);
            break;
        case Geometry::PolygonOperation::Difference:
            err = Geometry::SubstractPolygon2DData(ra, rb, &out);
            break;
    }
    return err;
}

// The calls through records apart from the plain ones, so that these stay small.
[[gnu::noinline]] bool unite_by_records(const Archi_polygon& a, const Archi_polygon& b, Archi_polygon& result) {
    scratch_results scratch;
    result_array& out = scratch.get();
    if (records_boolean(Geometry::PolygonOperation::Union, a, b, out) != NoError || out.GetSize() != 1) return false;
    detail::record_access::read(result, out[1], true);
    return true;
}

[[gnu::noinline]] GSErrCode collect_by_records(Geometry::PolygonOperation op, const Archi_polygon& a,
                                               const Archi_polygon& b, Archi_poly_collection& results,
                                               bool drop_collinear) {
    auto spare = results.release_all();  // cleared, the polygons kept for their vertices
    scratch_results scratch;
    result_array& out = scratch.get();
    const GSErrCode err = records_boolean(op, a, b, out);
    if (err == NoError) fill(results, spare, out, drop_collinear);
    return err;
}

// a op b into the collection, whose polygons are rewritten: pieces, nothing, or failed when
// the library refused the operands (the collection then empty).
Archi_polygon::boolean_outcome collect(Geometry::PolygonOperation op, const Archi_polygon& a, const Archi_polygon& b,
                                       Archi_poly_collection& results, bool drop_collinear) {
    GSErrCode err = NoError;
    if (const auto* plain_out = plain_boolean(op, a, b, err)) {
        if (err == NoError) fill(results, *plain_out, drop_collinear);
        else results.clear();
    } else {
        err = collect_by_records(op, a, b, results, drop_collinear);
    }
    if (err != NoError) return Archi_polygon::boolean_outcome::failed;
    return results.empty() ? Archi_polygon::boolean_outcome::empty : Archi_polygon::boolean_outcome::pieces;
}
}  // namespace

bool Archi_polygon::unite(const Archi_polygon& other, Archi_polygon& result) const {
    GSErrCode err = NoError;
    // Nothing, or polygons that stay apart (disjoint or meeting at a corner), cannot be one
    // result polygon: the result is left alone rather than losing a part.
    if (const auto* plain_out = plain_boolean(Geometry::PolygonOperation::Union, *this, other, err)) {
        if (err != NoError || plain_out->polygonContours.size() != 1) return false;
        detail::record_access::read(result, plain_out->coords.data(), plain_out->contourSizes.data(),
                                    static_cast<int>(plain_out->polygonContours[0]), true);
        return true;
    }
    return unite_by_records(*this, other, result);
}

bool Archi_polygon::unite(const Archi_polygon& other, Archi_poly_collection& results) const {
    return collect(Geometry::PolygonOperation::Union, *this, other, results, true) == boolean_outcome::pieces;
}

Archi_polygon::boolean_outcome Archi_polygon::intersection(const Archi_polygon& other,
                                                           Archi_poly_collection& results) const {
    return collect(Geometry::PolygonOperation::Intersection, *this, other, results, false);
}

Archi_polygon::boolean_outcome Archi_polygon::difference(const Archi_polygon& other,
                                                         Archi_poly_collection& results) const {
    return collect(Geometry::PolygonOperation::Difference, *this, other, results, false);
}

bool Archi_polygon::intersect(const Archi_polygon& other, Archi_poly_collection& results) const {
    return intersection(other, results) == boolean_outcome::pieces;
}

bool Archi_polygon::subtract(const Archi_polygon& other, Archi_poly_collection& results) const {
    return difference(other, results) == boolean_outcome::pieces;
}

bool Archi_polygon::resize(double d, Archi_polygon& result) const {
    result_array out(host_result_growth);
    Geometry::Polygon2DData record;
    to_polygon_2d_data(record);
    if (Geometry::ResizePolygon2DDataContour(record, 1, d, &out) != NoError || out.GetSize() == 0) {
        result = Archi_polygon();
        return false;
    }
    result.assign_record(out[1], true);
    return result.is_valid();
}

bool Archi_polygon::resize_round_trip(double d, Archi_polygon& result) const {
    if (!resize(-d, result) || !result.is_valid()) return false;
    Archi_polygon back;
    const bool ok = result.resize(d, back);
    result = std::move(back);
    return ok && result.is_valid();
}

bool Archi_polygon::offset_edge(int i, double d, Archi_polygon& result) const {
    if (outline_.edge_count() == 0) return false;
    const Archi_edge e = outline_.edge(i);
    Geometry::Polygon2DData record;
    to_polygon_2d_data(record);
    // The host edge with the same two ends, in either direction. Host points carry no z, so
    // the ends are compared in plan.
    const Geometry::Coord2D* coords = Geometry::Coords(record);
    const Int32 n = record.nVertices;
    Int32 found = 0;
    for (Int32 j = 1; j <= n && found == 0; ++j) {
        const Geometry::Coord2D& cj = coords[j];
        const Geometry::Coord2D& cn = coords[j == n ? 1 : j + 1];
        const Archi_point p(cj.x, cj.y, 0.0), q(cn.x, cn.y, 0.0);
        const bool start = e.start_point().equal_2d(p, point_decimals) || e.start_point().equal_2d(q, point_decimals);
        const bool end = e.end_point().equal_2d(p, point_decimals) || e.end_point().equal_2d(q, point_decimals);
        if (start && end) found = j;
    }
    if (found == 0) return false;
    result_array out(host_result_growth);
    if (Geometry::OffsetPolygon2DDataEdge(record, found, -d, &out) != NoError) return false;
    if (out.GetSize() == 0) {
        result = Archi_polygon();
    } else {
        result.assign_record(out[1], true);
    }
    return result.is_valid();
}

}  // namespace Archi_frame
