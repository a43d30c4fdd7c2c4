// Reading and writing the host's polygon memo. Every handle is checked against the count
// that sizes it before it is read, since the counts come from the element record.
#include "elements/polygon_records.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "geometry/rounding.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

namespace pm = api::rec::polygon_memo;
namespace mm = api::rec::memo;

GSHandle handle_at(const void* memo, std::size_t offset) { return api::get<GSHandle>(memo, offset); }

// A handle points to a pointer to the data, so both levels are tested before its size is asked
// for.
std::size_t handle_size(GSHandle h) { return h && *h ? std::size_t(BMGetHandleSize(h)) : 0; }

// A handle's entries, or none when it is absent or holds fewer than `count` of them.
template <typename T>
const unsigned char* entries(GSHandle h, std::size_t count, std::size_t entry = sizeof(T)) {
    // The entry size defaults to that of T but can be larger when an entry is a whole record. Five
    // 4-byte ids need 20 bytes; a 19-byte handle gives null.
    return h && *h && handle_size(h) >= count * entry ? reinterpret_cast<const unsigned char*>(*h) : nullptr;
}

// An angle that rounds to zero counts as a straight edge. The writer uses this one test both to
// count arcs and to store them, so the arc handle has exactly the room needed.
bool is_arc(double angle) { return round_to_decimals(angle, point_decimals) != 0.0; }

// Borrowed pointers into the memo's handles, valid while those stay allocated. Coordinates, ids
// and heights are indexed from 1 with entry 0 skipped, arcs from 0; null ids or heights read as
// zero.
struct memo_lists {
    const unsigned char* coordinates = nullptr;
    const unsigned char* arcs = nullptr;
    std::int32_t arc_count = 0;
    const unsigned char* ids = nullptr;
    const unsigned char* zs = nullptr;
};

// Reads one contour from coordinate i on; closed tells whether it met its closing repeat.
std::unique_ptr<Archi_polygon> read_contour(const memo_lists& m, std::int32_t n, std::int32_t& i, std::int32_t& arc,
                                            int remaining, bool& closed) {
    // The outline starts at coordinate 1 and passes false, holes pass true. The second argument
    // shares the coordinates left among the contours left: n 10, i 1 and two remaining give 4.
    auto contour = std::make_unique<Archi_polygon>(i != 1, (n - i) / remaining);
    closed = false;
    Archi_point first;
    for (; i <= n; ++i) {
        double angle = 0.0;
        // One cursor runs through the arcs of all contours and moves only on a match, so the
        // records must be in ascending order of their begin index; one out of order would keep
        // those after it from being found.
        if (arc < m.arc_count && api::get<std::int32_t>(m.arcs, arc * mm::ArcSize + pm::ArcBegin) == i)
            angle = api::get<double>(m.arcs, arc++ * mm::ArcSize + pm::ArcAngle);
        std::int32_t id = m.ids ? api::get<std::int32_t>(m.ids, i * 4) : 0;
        double z = m.zs ? api::get<double>(m.zs, i * 8) : 0.0;
        Archi_point p(api::get<double>(m.coordinates, i * mm::CoordSize),
                      api::get<double>(m.coordinates, i * mm::CoordSize + 8), z);
        if (contour->contour_size(0) == 0) {
            first = p;
        } else if (p == first) {
            closed = true;
            ++i;
            break;
        }
        contour->add_path_point(Archi_path_point(p, angle, id), -1, true);
    }
    return contour;
}

}  // namespace

bool read_polygon_record(const void* counts, const void* memo, Archi_polygon& polygon) {
    std::int32_t n = api::get<std::int32_t>(counts, pm::Coordinates);
    std::int32_t c = api::get<std::int32_t>(counts, pm::Contours);
    std::int32_t a = api::get<std::int32_t>(counts, pm::Arcs);
    if (n < 1 || c < 1 || a < 0) return false;
    memo_lists m;
    // Entry 0 is unused, so n coordinates need n + 1 entries.
    std::size_t entries_n = std::size_t(n) + 1;
    m.coordinates = entries<double>(handle_at(memo, mm::Coords), entries_n, mm::CoordSize);
    if (!m.coordinates) return false;
    if (a > 0) {
        m.arcs = entries<double>(handle_at(memo, mm::Arcs), std::size_t(a), mm::ArcSize);
        if (!m.arcs) return false;
        m.arc_count = a;
    }
    // Ids and heights are optional: a missing or short list gives null and does not fail the
    // reading, unlike coordinates and arcs.
    m.ids = entries<std::uint32_t>(handle_at(memo, mm::VertexIds), entries_n);
    m.zs = entries<double>(handle_at(memo, mm::Z), entries_n);

    std::unique_ptr<Archi_polygon> outline;
    std::int32_t i = 1;
    std::int32_t arc = 0;
    for (int remaining = c; remaining > 0; --remaining) {
        // At least three coordinates must be left, two vertices and the closing repeat: n 5 with i
        // 3 passes, i 4 does not.
        if (n - i < 2) return false;
        bool closed = false;
        auto contour = read_contour(m, n, i, arc, remaining, closed);
        if (!closed || (remaining == 1 && i <= n)) {
            // A contour that does not close, or coordinates left over: what came before stands.
            if (!outline) return false;
            break;
        }
        if (!outline)
            outline = std::move(contour);
        else
            outline->add_hole(contour);
    }
    // The caller's polygon is first touched here, so the failures above leave it unchanged. The
    // outline is set by now, because a first pass that does not set it returns.
    polygon = std::move(*outline);
    return polygon.contour_size(0) >= 1;
}

bool write_polygon_record(const Archi_polygon& polygon, void* counts, void* memo, bool with_ids, bool with_z) {
    if (polygon.contour_size(0) < 1) return false;
    std::vector<const Archi_path*> contours{&polygon.outline_path()};
    for (int k = 1; k <= polygon.hole_count(); ++k) contours.push_back(&polygon.hole(k).outline_path());
    std::int32_t c = std::int32_t(contours.size());
    // Starts at the contour count because each contour is written with one closing repeat: an
    // outline of 4 and a hole of 3 give 2 + 4 + 3 = 9.
    std::int32_t n = c;
    std::int32_t a = 0;
    for (const Archi_path* p : contours) {
        n += p->size();
        for (const Archi_path_point& v : p->vertices())
            if (is_arc(v.angle())) ++a;
    }
    std::memset(counts, 0, pm::CountsSize);
    api::set<std::int32_t>(counts, pm::Coordinates, n);
    api::set<std::int32_t>(counts, pm::Contours, c);
    api::set<std::int32_t>(counts, pm::Arcs, a);

    auto allocate = [memo](std::size_t offset, std::size_t bytes) {
        GSHandle h = BMAllocateHandle(Int64(bytes), ALLOCATE_CLEAR, 0);
        // The handle goes into the memo at once, so that after a later allocation fails the caller
        // can still dispose of those already made.
        api::set<GSHandle>(memo, offset, h);
        return h ? reinterpret_cast<unsigned char*>(*h) : nullptr;
    };
    unsigned char* ends = allocate(mm::ContourEnds, std::size_t(c + 1) * 4);
    unsigned char* arcs = allocate(mm::Arcs, std::size_t(a) * mm::ArcSize);
    unsigned char* coords = allocate(mm::Coords, std::size_t(n + 1) * mm::CoordSize);
    unsigned char* ids = with_ids ? allocate(mm::VertexIds, std::size_t(n + 1) * 4) : nullptr;
    unsigned char* zs = with_z ? allocate(mm::Z, std::size_t(n + 1) * 8) : nullptr;
    // A null arc handle matters only when there are arcs to store.
    if (!ends || !coords || (a > 0 && !arcs) || (with_ids && !ids) || (with_z && !zs)) return false;
    // Entry 0 holds the highest vertex id. For the outline of 4 and hole of 3, n is 9 and the ids
    // are 1 to 4 and 6 to 8, as 5 and 9 are closing repeats.
    if (ids) api::set<std::uint32_t>(ids, 0, std::uint32_t(n - 1));

    std::int32_t m = 0;
    std::int32_t arc = 0;
    auto put = [&](const Archi_path_point& v, std::uint32_t id) {
        ++m;
        api::set<double>(coords, m * mm::CoordSize, v.x());
        api::set<double>(coords, m * mm::CoordSize + 8, v.y());
        if (ids) api::set<std::uint32_t>(ids, m * 4, id);
        if (zs) api::set<double>(zs, m * 8, v.z());
    };
    for (std::int32_t k = 0; k < c; ++k) {
        const Archi_path& p = *contours[k];
        std::int32_t first = m + 1;
        for (const Archi_path_point& v : p.vertices()) {
            // The id is worked out before put advances m, so it equals the index of the coordinate
            // being written.
            put(v, std::uint32_t(m + 1));
            if (is_arc(v.angle())) {
                api::set<std::int32_t>(arcs, arc * mm::ArcSize + pm::ArcBegin, m);
                // For a contour's last vertex m + 1 is the closing repeat written below, so the
                // end index exists: an arc from vertex 4 of a square runs from 4 to 5.
                api::set<std::int32_t>(arcs, arc * mm::ArcSize + pm::ArcEnd, m + 1);
                api::set<double>(arcs, arc++ * mm::ArcSize + pm::ArcAngle, v.angle());
            }
        }
        // The repeat carries the first vertex's id and adds no arc record, even when that vertex
        // begins an arc.
        put(p.vertex(0), std::uint32_t(first));
        // Entry 0 stays zero from the cleared allocation, so contour k runs from entry k plus 1 to
        // entry k + 1; the example's ends are 0, 5, 9.
        api::set<std::int32_t>(ends, (k + 1) * 4, m);
    }
    return true;
}

}  // namespace Archi_frame
