// The walls report: kind, length, height and thickness of each wall from its record, and
// its windows and doors in index order.
#include "host/model/wall_report.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/model/project_file_elements.h"
#include "host/model/text.h"

namespace host {

namespace el = api::rec::element;
namespace lo = layout::opening;

std::string report_number(double v) {
    // Also turns rounding residue such as 1e-17 into a plain 0 instead of an exponent.
    if (std::fabs(v) < 5e-7) v = 0;  // no "-0"
    char buf[32];
    // 0.1 + 0.2 prints as 0.3, while 1234567 loses its last digit and prints as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

namespace {

std::string kind_text(const Element& w) {
    switch (w.field<std::uint32_t>(el::WallKind)) {
    case layout::kWallStraight: {
        const double arc = w.field<double>(el::WallArcAngle);
        // Only an angle of exactly 0 is called straight; any other is printed as stored, without
        // conversion.
        return arc == 0 ? "straight" : "curved arc " + report_number(arc);
    }
    case layout::kWallTrapezoid: return "trapezoid";
    // Prints one less than the stored count, so 5 gives "4 vertices"; a count of 0 is held at 0
    // rather than shown as -1.
    case layout::kWallPolygon: return "polygon " + std::to_string(std::max(0, w.field<std::int32_t>(el::WallPolygonCounts) - 1)) + " vertices";
    // An unknown kind is shown by its number, so the wall still gets its line.
    default: return "kind " + std::to_string(w.field<std::uint32_t>(el::WallKind));
    }
}

void print_opening(const Model& m, const Element& o, std::ostream& out) {
    // An opening whose library part is not found keeps its line, with an empty name between the
    // quotes.
    const LibraryPart* part = m.part(std::int32_t(o.field<std::uint32_t>(lo::LibraryIndex)));
    out << "    " << element_type_name(o.type) << ' ' << o.index << ' ' << o.guid.ConvertToString() << " \""
        << (part ? text::utf8(part->name) : std::string()) << "\" distance " << report_number(o.field<double>(el::OpeningDistance))
        << " width " << report_number(o.field<double>(lo::Width)) << " height "
        << report_number(o.field<double>(lo::Height)) << " sill " << report_number(o.field<double>(el::OpeningSill)) << "\n";
}

}  // namespace

void print_walls(const Model& m, std::ostream& out) {
    const std::int32_t count = m.elements.count(kWallType);
    std::size_t walls = 0;
    // Index numbers run from 1 and a lookup may yield no element, so the heading counts the walls
    // actually found and agrees with the lines below it.
    for (std::int32_t i = 1; i <= count; ++i) walls += m.elements.at(kWallType, i) ? 1 : 0;
    out << "walls: " << walls << "\n";
    for (std::int32_t i = 1; i <= count; ++i) {
        const Element* w = m.elements.at(kWallType, i);
        if (!w) continue;
        out << "  wall " << w->index << ' ' << w->guid.ConvertToString() << ' ' << kind_text(*w) << " length "
            << report_number(wall_length(*w)) << " height " << report_number(w->field<double>(el::WallHeight))
            << " thickness " << report_number(w->field<double>(el::WallThickness));
        // Only a trapezoid shows its end thickness, giving for example "thickness 0.3 to 0.2".
        if (w->field<std::uint32_t>(el::WallKind) == layout::kWallTrapezoid)
            out << " to " << report_number(w->field<double>(el::WallEndThickness));
        out << " story " << w->story << " layer " << w->layer << "\n";
        // Lists all windows of the wall before its doors, so index order holds within each type
        // and not across the two.
        for (std::int32_t type : {kWindowType, kDoorType})
            for (const Element* o : openings_of(m.elements, w->guid, type)) print_opening(m, *o, out);
    }
}

}  // namespace host
