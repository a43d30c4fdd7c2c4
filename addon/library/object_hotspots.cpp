// The hotspots of a placed object, read from the host one at a time by number ('NTOC'),
// as dimension points for the dimension wrappers, and the searches over them: the hotspot
// nearest to a point, nearest along one axis, at one of the object's extremes, and the box
// and centre of the hotspots.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "api/drafting_records.h"
#include "api/object_records.h"
#include "core/host_call.h"
#include "elements/dimension_point.h"
#include "geometry/point.h"
#include "geometry/rounding.h"
#include "library/object.h"

namespace Archi_frame {

namespace {

namespace dp = api::rec::drafting::dimension_point;
namespace nb = api::rec::drafting::neighbour;

// The neighbour record carries the hotspot number in 16 bits.
constexpr std::int32_t kLastHotspotNumber = 0xFFFF;
constexpr int kDistanceDecimals = 5;

// True when key a is better than key b under `less`; a key that is not a number never wins
// and loses to any number.
template <typename Less>
bool better_key(double a, double b, Less less) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return less(a, b);
}

bool equal_key(double a, double b) { return a == b; }

// Better by the first key, and on an equal first key by the second.
template <typename Less1, typename Less2>
bool better_pair(double a1, double a2, double b1, double b2, Less1 less1, Less2 less2) {
    if (better_key(a1, b1, less1)) return true;
    return equal_key(a1, b1) && better_key(a2, b2, less2);
}

const auto smaller = [](double a, double b) { return a < b; };
const auto larger = [](double a, double b) { return a > b; };

// Hotspots 1, 2, ... up to the first the host cannot give or the first past the limit (0:
// no limit); the first considered is taken, a later one only when strictly better.
template <typename Better>
bool search(const Archi_object& object, Archi_dimension_point& out, std::int32_t limit, Better better) {
    bool found = false;
    Archi_dimension_point taken;
    Archi_point taken_at;
    for (std::int32_t n = 1; n <= kLastHotspotNumber; ++n) {
        Archi_dimension_point candidate;
        if (!object.hotspot_point(n, candidate)) break;
        if (limit != 0 && n > limit) break;
        const Archi_point at = candidate.coordinate_value();
        if (!found || better(at, taken_at)) {
            taken = candidate;
            taken_at = at;
            found = true;
        }
    }
    if (found) out = taken;
    return found;
}

template <typename Less1, typename Less2>
bool extreme(const Archi_object& object, Archi_dimension_point& out, std::int32_t limit, bool x_first, Less1 less1,
             Less2 less2) {
    return search(object, out, limit, [&](const Archi_point& a, const Archi_point& b) {
        return x_first ? better_pair(a.x(), a.y(), b.x(), b.y(), less1, less2)
                       : better_pair(a.y(), a.x(), b.y(), b.x(), less1, less2);
    });
}

double rounded_distance(double a, double b) { return round_to_decimals(std::fabs(a - b), kDistanceDecimals); }

}  // namespace

bool Archi_object::hotspot_point(std::int32_t n, Archi_dimension_point& out) const {
    if (n < 1 || n > kLastHotspotNumber) return false;
    Archi_dimension_point::host_point point;
    point.set<std::uint32_t>(dp::BaseType, type_id());
    point.set<std::uint32_t>(dp::BaseIndex, std::uint32_t(index()));
    point.set<std::uint32_t>(dp::BaseVertex, std::uint32_t(n));
    api::Record<nb::Size> neighbour;
    neighbour.set<std::uint32_t>(nb::Kind, api::rec::object_hotspot::Kind);
    neighbour.set<API_Guid>(nb::Guid, guid());
    neighbour.set<std::uint16_t>(nb::Number, std::uint16_t(n));
    neighbour.set<std::uint32_t>(nb::Field28, 0);
    if (host::utility(api::code::NTOC, neighbour.data(), api::at(point.data(), dp::Coordinate)) != api::err::NoError)
        return false;
    std::memcpy(api::at(point.data(), dp::Position), api::at(point.data(), dp::Coordinate), 2 * sizeof(double));
    point.set<std::uint8_t>(dp::Flag, 0);
    out = Archi_dimension_point(point.data());
    return true;
}

bool Archi_object::nearest_hotspot(const Archi_point& p, Archi_dimension_point& out, std::int32_t limit) const {
    const Archi_point target(p.x(), p.y(), 0.0);
    return search(*this, out, limit, [&](const Archi_point& a, const Archi_point& b) {
        return better_key(a.distance_2d(target), b.distance_2d(target), smaller);
    });
}

bool Archi_object::nearest_hotspot_in_x(const Archi_point& p, Archi_dimension_point& out, std::int32_t limit) const {
    return search(*this, out, limit, [&](const Archi_point& a, const Archi_point& b) {
        return better_pair(rounded_distance(a.x(), p.x()), rounded_distance(a.y(), p.y()),
                           rounded_distance(b.x(), p.x()), rounded_distance(b.y(), p.y()), smaller, smaller);
    });
}

bool Archi_object::nearest_hotspot_in_y(const Archi_point& p, Archi_dimension_point& out, std::int32_t limit) const {
    return search(*this, out, limit, [&](const Archi_point& a, const Archi_point& b) {
        return better_pair(rounded_distance(a.y(), p.y()), rounded_distance(a.x(), p.x()),
                           rounded_distance(b.y(), p.y()), rounded_distance(b.x(), p.x()), smaller, smaller);
    });
}

bool Archi_object::hotspot_min_x_min_y(Archi_dimension_point& out, std::int32_t limit) const {
    return extreme(*this, out, limit, true, smaller, smaller);
}
bool Archi_object::hotspot_min_x_max_y(Archi_dimension_point& out, std::int32_t limit) const {
    return extreme(*this, out, limit, true, smaller, larger);
}
bool Archi_object::hotspot_max_x_min_y(Archi_dimension_point& out, std::int32_t limit) const {
    return extreme(*this, out, limit, true, larger, smaller);
}
bool Archi_object::hotspot_max_x_max_y(Archi_dimension_point& out, std::int32_t limit) const {
    return extreme(*this, out, limit, true, larger, larger);
}
bool Archi_object::hotspot_max_y_min_x(Archi_dimension_point& out, std::int32_t limit) const {
    return extreme(*this, out, limit, false, larger, smaller);
}
bool Archi_object::hotspot_max_y_max_x(Archi_dimension_point& out, std::int32_t limit) const {
    return extreme(*this, out, limit, false, larger, larger);
}
bool Archi_object::hotspot_min_y_min_x(Archi_dimension_point& out, std::int32_t limit) const {
    return extreme(*this, out, limit, false, smaller, smaller);
}
bool Archi_object::hotspot_min_y_max_x(Archi_dimension_point& out, std::int32_t limit) const {
    return extreme(*this, out, limit, false, smaller, larger);
}

// Hotspots 1 to the limit; a limit of 0 asks for none.
void Archi_object::hotspot_bounds(Archi_rect& out, std::int32_t limit) const {
    out = Archi_rect();
    for (std::int32_t n = 1; n <= limit && n <= kLastHotspotNumber; ++n) {
        Archi_dimension_point point;
        if (!hotspot_point(n, point)) break;
        const Archi_point at = point.coordinate_value();
        if (n == 1) out = Archi_rect(at, at);
        else out.include_point(at);
    }
}

void Archi_object::hotspot_centre(Archi_point& out, std::int32_t limit) const {
    Archi_rect box;
    hotspot_bounds(box, limit);
    out = Archi_point(box.min(0) + (box.max(0) - box.min(0)) / 2.0, box.min(1) + (box.max(1) - box.min(1)) / 2.0, 0.0);
}

}  // namespace Archi_frame
