#include "host/app/frame_report.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "host/model/element_exchange.h"
#include "host/model/text.h"
#include "host/model/wall_report.h"
#include "host/parts/frame_script.h"

namespace host {

namespace {

const Parameter* parameter(const Element& e, const char* name) {
    for (const Parameter& p : e.parameters)
        if (text::equal_ignoring_ascii_case(p.name, name)) return &p;
    return nullptr;
}

// Cell [row][column] of a numeric array parameter, 0 when it has none.
double cell(const Element& e, const char* name, int row, int column) {
    const Parameter* p = parameter(e, name);
    if (!p || p->texts.size() > 0) return 0;
    const std::size_t at = p->is_array() ? std::size_t(row) * std::size_t(p->dim2) + std::size_t(column) : 0;
    return at < p->numbers.size() ? p->numbers[at] : 0;
}

std::vector<std::string> texts(const Element& e, const char* name) {
    std::vector<std::string> out;
    if (const Parameter* p = parameter(e, name))
        for (const std::u16string& t : p->texts)
            if (!t.empty()) out.push_back(text::utf8(t));
    return out;
}

// The height of the first outline polygon's outer contour ("wallPolygon" x, y pairs).
double outline_height(const Element& e) {
    const int points = int(cell(e, "wallPolygonN", 0, 0));
    double low = 0, high = 0;
    for (int k = 0; k < points; ++k) {
        const double y = cell(e, "wallPolygon", 0, 2 * k + 1);
        low = k == 0 ? y : std::min(low, y);
        high = k == 0 ? y : std::max(high, y);
    }
    return high - low;
}

std::string kinds(const Element& e, int row) {
    return std::to_string(int(std::trunc(cell(e, "end_junc_int", row, 0)))) + "/" +
           std::to_string(int(std::trunc(cell(e, "end_junc_int", row, 2))));
}

}  // namespace

void print_frames(const Model& m, std::ostream& out) {
    const std::int32_t frame_part = m.find_part_by_name(kFramePartName);
    std::vector<const Element*> frames;
    const std::int32_t count = m.elements.count(kObjectType);
    for (std::int32_t i = 1; i <= count; ++i)
        if (const Element* e = m.elements.at(kObjectType, i); e && frame_part != 0 && placed_part(*e) == frame_part)
            frames.push_back(e);
    out << "frames: " << frames.size() << "\n";
    for (const Element* f : frames) {
        const std::vector<std::string> wall_text = texts(*f, "wallGuid");
        GS::Guid wall_guid;
        const Element* wall = !wall_text.empty() && wall_guid.ConvertFromString(wall_text.front())
                                  ? m.elements.find(wall_guid)
                                  : nullptr;
        out << "  frame " << f->index << ' ' << f->guid.ConvertToString() << " of wall "
            << (wall ? std::to_string(wall->index) + " " + wall->guid.ConvertToString() : std::string("(none)"))
            << " length " << report_number(f->field<double>(api::rec::element::ObjectXRatio)) << " height "
            << report_number(outline_height(*f)) << " start " << kinds(*f, 0) << " end " << kinds(*f, 1)
            << " openings";
        const std::vector<std::string> openings = texts(*f, "openingGuid");
        if (openings.empty()) out << " none";
        for (const std::string& o : openings) out << ' ' << o;
        out << "\n";
    }
}

}  // namespace host
