// Point, line, arc and polygon input in the plan: the host's input records filled and
// their answers read back as geometry.
#include "services/user_input.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "api/host_codes.h"
#include "api/host_records.h"
#include "api/record.h"
#include "core/exceptions.h"
#include "core/host_call.h"
#include "geometry/line.h"
#include "geometry/point.h"
#include "geometry/polygon.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

namespace pin = api::rec::point_input;
namespace lin = api::rec::line_input;
namespace ain = api::rec::arc_input;
namespace poin = api::rec::polygon_input;
constexpr std::size_t line_flag = 257;  // u8 1, as in the point record

// The text starts at offset 0 and the limit counts bytes, not characters: a 300-byte prompt copies
// bytes 0 to 254 and leaves byte 255 as the terminating zero.
template <std::size_t N>
void write_prompt(api::Record<N>& record, const std::string& prompt) {
    const std::size_t n = prompt.size() < input_prompt_max ? prompt.size() : input_prompt_max;
    std::memcpy(api::at(record.data(), 0), prompt.data(), n);  // the record is zero: the text ends
}

// Writes eight consecutive 32-bit values, the last at offset + 28. The array reference parameter
// makes the compiler reject a table of another length.
template <std::size_t N>
void write_cursors(api::Record<N>& record, std::size_t offset, const std::uint32_t (&cursors)[8]) {
    for (std::size_t i = 0; i < 8; ++i) record.template set<std::uint32_t>(offset + 4 * i, cursors[i]);
}

// A point takes 24 bytes: x, y and z as doubles at offset, offset + 8 and offset + 16. read_point
// relies on the same layout, so the two must change together.
template <std::size_t N>
void write_point(api::Record<N>& record, std::size_t offset, const Archi_point& p) {
    record.template set<double>(offset, p.x());
    record.template set<double>(offset + 8, p.y());
    record.template set<double>(offset + 16, p.z());
}

template <std::size_t N>
Archi_point read_point(const api::Record<N>& record, std::size_t offset) {
    return Archi_point(record.template get<double>(offset), record.template get<double>(offset + 8),
                       record.template get<double>(offset + 16));
}

// Runs one input service; a refusal is the user cancelling.
void ask(std::uint32_t code, void* record) {
    // Any code other than NoError leaves by exception, so the callers read answer fields only from
    // a record the host has completed.
    if (host::interface(code, record) != api::err::NoError) throw User_abort_err();
}

}  // namespace

Archi_point get_point_input(std::string prompt, void* neighbour) {
    static constexpr std::uint32_t cursors[8] = {17, 25, 33, 25, 33, 25, 33, 25};
    api::Record<pin::Size> record;
    write_prompt(record, prompt);
    record.set<std::uint8_t>(pin::Flag257, 1);
    write_cursors(record, pin::Cursors, cursors);
    ask(api::code::IPOI, record.data());
    // The caller's buffer must have room for 32 bytes; it stays untouched when the input is
    // cancelled, because ask has thrown by then.
    if (neighbour) std::memcpy(neighbour, api::at(record.data(), pin::Neighbour), 32);
    return read_point(record, pin::Answer);
}

Archi_segment get_line_input_from(const Archi_point& start, std::string prompt) {
    static constexpr std::uint32_t cursors[8] = {28, 29, 31, 30, 32, 17, 34, 35};
    api::Record<lin::Size> record;
    write_prompt(record, prompt);
    record.set<std::uint8_t>(line_flag, 1);
    write_cursors(record, lin::Cursors, cursors);
    write_point(record, lin::Start, start);
    ask(api::code::ILIN, record.data());
    // Both ends come from the record, so the result holds the start as it stands there after the
    // call, not the parameter.
    return Archi_segment(read_point(record, lin::Start), read_point(record, lin::End));
}

Archi_segment get_line_input(std::string first_prompt, std::string second_prompt) {
    // A cancel here throws before the second prompt is shown.
    const Archi_point start = get_point_input(std::move(first_prompt));
    return get_line_input_from(start, std::move(second_prompt));
}

double get_arc_input(std::string centre_prompt, std::string radius_prompt, std::string arc_prompt) {
    static constexpr std::uint32_t cursors[8] = {36, 37, 37, 37, 37, 37, 37, 37};
    // The radius line supplies two of the three points: it runs from the centre to the arc's
    // start.
    const Archi_segment radius = get_line_input(std::move(centre_prompt), std::move(radius_prompt));
    const Archi_point centre = radius.start();
    const Archi_point start = radius.end();

    api::Record<ain::Size> record;
    write_prompt(record, arc_prompt);
    record.set<std::uint8_t>(ain::Flag256, 1);
    record.set<std::uint8_t>(ain::Flag258, 1);
    write_cursors(record, ain::Cursors, cursors);
    write_point(record, ain::Centre, centre);
    write_point(record, ain::Start, start);
    ask(api::code::IARC, record.data());

    const Archi_point end = read_point(record, ain::End);
    constexpr double two_pi = 2.0 * std::numbers::pi;
    // fmod keeps the sign of its first argument, so a full turn is added before subtracting. With
    // the end at pi/6 and the start at 11pi/6, the sum is pi/3 instead of -5pi/3.
    const double a = std::fmod(Archi_line_2d(centre, end).angle() + two_pi - Archi_line_2d(centre, start).angle(), two_pi);
    return record.get<std::uint8_t>(ain::Direction) ? -a : a;
}

Archi_polygon get_polygon_input(std::string first_prompt, std::string polygon_prompt) {
    api::Record<pin::Size> first;
    write_prompt(first, first_prompt);
    ask(api::code::IPOI, first.data());

    api::Record<poin::Size> record;
    write_prompt(record, polygon_prompt);
    // The first answer's x, y and z go across as raw bytes, since both records hold a point as
    // three consecutive doubles.
    std::memcpy(api::at(record.data(), poin::FirstPoint), api::at(first.data(), pin::Answer), 24);
    record.set<std::uint32_t>(poin::Zero260, 0);
    ask(api::code::IPOL, record.data());

    GSHandle coords = record.get<GSHandle>(poin::Coords);
    const std::int32_t n = record.get<std::int32_t>(poin::Count);
    // A count of zero or less is replaced by 5, so the constructor gets a positive number.
    Archi_polygon polygon(false, n > 0 ? n : 5);
    // Without coordinates the polygon is returned with no vertices added; this is not treated as a
    // cancel.
    if (coords && *coords) {
        // Entry 0 is unused; never read past the handle, whatever the count says.
        const std::int64_t held = BMGetHandleSize(coords) / 16;
        const double* xy = reinterpret_cast<const double*>(*coords);
        // Each entry is 16 bytes, an x and a y. With a count of 5 and a 64-byte handle, held is 4
        // and entries 1 to 3 are added.
        for (std::int64_t i = 1; i < n && i < held; ++i) {
            double x, y;
            std::memcpy(&x, xy + 2 * i, sizeof x);
            std::memcpy(&y, xy + 2 * i + 1, sizeof y);
            polygon.add_vertex(Archi_point(x, y, 0.0), -1, true);
        }
    }
    // The handle from the answer is released here, after the loop, because xy points into its
    // block.
    if (coords) BMKillHandle(&coords);
    return polygon;
}

}  // namespace Archi_frame
