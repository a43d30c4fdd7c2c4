// The command line's frame report: one block per placed frame, read from its parameters.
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

std::optional<ParameterView> parameter(const Element& e, const char* name) { return e.parameters.find(name); }

// Cell [row][column] of a numeric array parameter, 0 when it has none.
double cell(const Element& e, const char* name, int row, int column) {
    const std::optional<ParameterView> p = parameter(e, name);
    if (!p || p->texts.size() > 0) return 0;
    const std::size_t at = p->is_array() ? std::size_t(row) * std::size_t(p->dim2) + std::size_t(column) : 0;
    return at < p->numbers.size() ? p->numbers[at] : 0;
}

std::vector<std::string> texts(const Element& e, const char* name) {
    std::vector<std::string> out;
    if (const std::optional<ParameterView> p = parameter(e, name))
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

// A name in quotes before a GUID, nothing for an empty name.
std::string named(const std::string& name) { return name.empty() ? std::string() : "\"" + name + "\" "; }

// The element that a stored GUID text names; null when the text is no GUID or the project
// has no such element.
const Element* element_named_by(const Model& m, const std::string& guid_text) {
    GS::Guid guid;
    return guid.ConvertFromString(guid_text) ? m.elements.find(guid) : nullptr;
}

void print_wall(const Model& m, const Element& frame, std::ostream& out) {
    const std::vector<std::string> wall_text = texts(frame, "wallGuid");
    const Element* wall = wall_text.empty() ? nullptr : element_named_by(m, wall_text.front());
    out << "    wall ";
    if (wall)
        out << named(element_name(*wall)) << wall->guid.ConvertToString();
    else if (!wall_text.empty())
        out << wall_text.front() << " (not in the project)";
    else
        out << "(none)";
    out << "\n";
}

// A window or door by its own name, else by its part's name.
void print_opening(const Model& m, const std::string& guid_text, std::ostream& out) {
    const Element* opening = element_named_by(m, guid_text);
    if (!opening) {
        out << "    opening " << guid_text << " (not in the project)\n";
        return;
    }
    std::string name = element_name(*opening);
    if (name.empty())
        if (const LibraryPart* part = m.part(placed_part(*opening))) name = text::utf8(part->name);
    out << "    " << element_type_name(opening->type) << ' ' << named(name) << opening->guid.ConvertToString() << "\n";
}

// The frame's members counted by name, in name order, and its panels one a line: skin,
// reference point, sizes and holes.
void print_layout(const Element& frame, std::ostream& out) {
    const int members = int(cell(frame, "nFrameElements", 0, 0));
    std::vector<std::pair<std::string, int>> counts;
    const std::optional<ParameterView> names = parameter(frame, "frameElementName");
    for (int r = 0; names && r < members && std::size_t(r) < names->texts.size(); ++r) {
        const std::string name = text::utf8(names->texts[std::size_t(r) * std::size_t(std::max(names->dim2, 1))]);
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == name; });
        if (it == counts.end()) counts.push_back({name, 1});
        else ++it->second;
    }
    std::sort(counts.begin(), counts.end());
    out << "    members " << members << ":";
    for (const auto& [name, n] : counts) out << (name == counts.front().first ? " " : ", ") << n << ' ' << name;
    out << "\n";
    const int panels = int(cell(frame, "nPanels", 0, 0));
    out << "    panels " << panels << "\n";
    for (int r = 0; r < panels; ++r)
        out << "      skin " << int(cell(frame, "panelSkin", r, 0)) << " at " << report_number(cell(frame, "panelPosition", r, 0))
            << ", " << report_number(cell(frame, "panelPosition", r, 1)) << ": " << report_number(cell(frame, "panelWidth", r, 0))
            << " x " << report_number(cell(frame, "panelLength", r, 0)) << ", holes "
            << int(cell(frame, "panelPolygonN", r, 0)) - 1 << "\n";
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
        out << "  frame " << f->index << ' ' << f->guid.ConvertToString() << ": length "
            << report_number(f->field<double>(api::rec::element::ObjectXRatio)) << " height "
            << report_number(outline_height(*f)) << " start " << kinds(*f, 0) << " end " << kinds(*f, 1) << "\n";
        print_wall(m, *f, out);
        for (const std::string& o : texts(*f, "openingGuid")) print_opening(m, o, out);
        print_layout(*f, out);
    }
}

}  // namespace host
