// The plan picture, with the frame markers (their identifiers) and the truck drop-off point
// when the project has them. Plan coordinates (metres, y up) are scaled to fit a drawing area of a
// fixed width, y turned down as SVG has it; numbers are written with two decimals, so the
// text follows from the project alone.
#include "host/app/plan_svg.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>
#include <vector>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "host/app/svg_drawing.h"
#include "host/model/element_exchange.h"
#include "host/model/project_file.h"
#include "host/model/text.h"
#include "host/model/wall_bodies.h"
#include "host/parts/frame_script.h"

namespace host {

namespace {

using svg::Canvas;
using svg::escaped;
using svg::include_contour;
using svg::path_of;
using svg::kMargin;
using svg::number;
using svg::Pt;
using svg::cell;
using svg::rows_of;
using svg::text_cell;
using svg::text_parameter;
using svg::whole_cell;

constexpr double kLegendWidth = 400;
constexpr double kLabelSize = 12;
constexpr double kLegendRow = 22;
constexpr double kScaleBarRoom = svg::kScaleBarRoom;
constexpr std::int32_t kDetailType = 32;
constexpr const char16_t* kTruckPartName = u"Tarnwick Truck Drop-off Point";

struct Kind {
    int kind;
    const char* meaning;
};
constexpr Kind kKinds[] = {
    {0, "not set"},
    {1, "middle: another wall's end on this side"},
    {2, "corner: runs through"},
    {3, "corner: stops against, or end on a side at a right angle"},
    {4, "free end"},
    {7, "in line"},
    {8, "mitre, or end at another angle"},
};

// Where a frame lies in plan, from its object: the insertion point is the start of its line
// along the wall's centre, the angle the line's direction there, the x ratio its length and
// the y ratio its thickness, centred on the line; a curved frame ("wall_radius" not 0) turns
// as its wall turns, about the centre that far to its left (counter-clockwise) or right
// (clockwise). The part keeps the radius without a sign; the turn is the wall's.
struct Frame {
    std::string guid, wall;
    Pt start;
    double angle = 0, length = 0, thickness = 0;
    double radius = 0;  // with the turn as its sign: positive to the left, negative to the right
    int kinds[2][2] = {};                        // per end: its own kind, the partner's
    std::vector<double> middles;                 // distances along the frame of middle junctions
};

// Below this a frame's "wall_radius" counts as a straight wall.
constexpr double kStraightRadius = 1e-6;

// The point at `along` on the frame's line, `across` to the left of it.
Pt frame_point(const Frame& f, double along, double across) {
    if (std::abs(f.radius) < kStraightRadius) {
        const double c = std::cos(f.angle), s = std::sin(f.angle);
        return {f.start.x + along * c - across * s, f.start.y + along * s + across * c};
    }
    const Pt centre{f.start.x - f.radius * std::sin(f.angle), f.start.y + f.radius * std::cos(f.angle)};
    const double t = f.angle - std::numbers::pi / 2 + along / f.radius, r = f.radius - across;
    return {centre.x + r * std::cos(t), centre.y + r * std::sin(t)};
}

// The frame's plan outline as a contour: its right side from start to end, its left side
// back; a curved frame's sides are arcs.
std::vector<Plan_point> frame_outline(const Frame& f) {
    const double half = f.thickness / 2;
    const double sweep = std::abs(f.radius) < kStraightRadius ? 0.0 : f.length / f.radius;
    const Pt a = frame_point(f, 0, -half), b = frame_point(f, f.length, -half);
    const Pt c = frame_point(f, f.length, half), d = frame_point(f, 0, half);
    return {{a.x, a.y, sweep}, {b.x, b.y, 0}, {c.x, c.y, -sweep}, {d.x, d.y, 0}};
}

std::string guid_text(const GS::Guid& g) { return g.ConvertToString(); }

// Whether the wall of this GUID text is curved to the right (its arc angle negative);
// false for a straight wall or one the project does not hold.
bool wall_turns_clockwise(const Model& model, const std::string& wall_guid) {
    namespace el = api::rec::element;
    GS::Guid guid;
    if (!guid.ConvertFromString(wall_guid)) return false;
    const Element* wall = model.element(guid);
    return wall && wall->type == kWallType && wall->field<double>(el::WallArcAngle) < 0;
}

Frame frame_of(const Model& model, const Element& e) {
    namespace el = api::rec::element;
    Frame f;
    f.guid = guid_text(e.guid);
    f.wall = text_parameter(e, "wallGuid");
    f.start = {e.field<double>(el::ObjectPosition), e.field<double>(el::ObjectPosition + 8)};
    f.angle = e.field<double>(el::ObjectAngle);
    double a = e.field<double>(el::ObjectXRatio), b = e.field<double>(el::ObjectYRatio);
    if (const LibraryPart* part = model.part(std::int32_t(e.field<std::uint32_t>(el::ObjectLibraryIndex)))) {
        a = part->size_a(a);
        b = part->size_b(b);
    }
    f.length = a;
    f.thickness = b;
    f.radius = std::abs(cell(e, "wall_radius", 0, 0));
    if (wall_turns_clockwise(model, f.wall)) f.radius = -f.radius;
    for (int end = 0; end < 2; ++end) {
        f.kinds[end][0] = whole_cell(e, "end_junc_int", end, 0);
        f.kinds[end][1] = whole_cell(e, "end_junc_int", end, 2);
    }
    // Rows of the junction arrays are the walls whose ends meet this frame along its length.
    for (int row = 0; row < rows_of(e, "junction_len"); ++row)
        if (!text_cell(e, "junctionGuid", row).empty()) f.middles.push_back(cell(e, "junction_len", row, 0));
    return f;
}

// The wall's name, or its GUID when it has none.
std::string wall_label(const Element& wall) {
    namespace el = api::rec::element;
    std::string ansi;
    for (std::size_t i = 0; i + 1 < el::WallNameSize; ++i) {
        const char c = wall.field<char>(el::WallName + i);
        if (c == '\0') break;
        ansi += c;
    }
    return ansi.empty() ? guid_text(wall.guid) : text::utf8_from_ansi(ansi);
}

struct Marker {
    std::string guid, id;
    Pt at;
};

}  // namespace

std::string plan_svg(const Model& model) {
    const ElementStore& store = model.elements;
    struct Wall {
        const Element* element;
        std::vector<std::vector<Plan_point>> outline;
        std::vector<std::pair<std::string, std::vector<Plan_point>>> openings;  // GUID, outline
    };
    std::vector<Wall> walls;
    std::vector<Frame> frames;
    std::vector<Marker> markers;
    std::vector<Pt> trucks;
    std::vector<svg::Dimension_chain> chains;
    const std::int32_t frame_part = model.find_part_by_name(kFramePartName);
    const std::int32_t truck_part = model.find_part_by_name(kTruckPartName);
    Canvas canvas;
    for (const Element& e : store) {
        if (e.type == kWallType) {
            const Wall_shape shape = wall_shape(model, e, false);
            Wall w{&e, wall_outline(shape), {}};
            for (std::int32_t type : {kWindowType, kDoorType})
                for (const Element* o : openings_of(store, e.guid, type))
                    w.openings.emplace_back(guid_text(o->guid), opening_outline(shape, hole_of(model, *o)));
            for (const auto& contour : w.outline) include_contour(canvas, contour);
            walls.push_back(std::move(w));
        } else if (e.type == kObjectType && frame_part != 0 && placed_part(e) == frame_part) {
            frames.push_back(frame_of(model, e));
            include_contour(canvas, frame_outline(frames.back()));
        } else if (e.type == kObjectType && truck_part != 0 && placed_part(e) == truck_part) {
            namespace el = api::rec::element;
            trucks.push_back({e.field<double>(el::ObjectPosition), e.field<double>(el::ObjectPosition + 8)});
            canvas.include(trucks.back());
        } else if (e.type == kDetailType) {
            namespace dt = api::rec::drafting::detail;
            markers.push_back({guid_text(e.guid), svg::detail_id(e), {e.field<double>(dt::Position), e.field<double>(dt::Position + 8)}});
            canvas.include(markers.back().at);
        } else if (std::optional<svg::Dimension_chain> chain = svg::dimension_chain(e)) {
            svg::include_chain(canvas, *chain);
            chains.push_back(std::move(*chain));
        }
    }
    canvas.fit();
    std::set<std::string> framed;
    for (const Frame& f : frames) framed.insert(f.wall);
    const double legend_x = canvas.width();
    const double width = legend_x + kLegendWidth;
    const double legend_height = kMargin + kLegendRow * double(std::size(kKinds) + 6);
    const double height = std::max(canvas.height(), legend_height) + kScaleBarRoom;

    std::ostringstream out;
    const std::string style =
        ".wall{fill:#d8d8d8;stroke:#000;stroke-width:1}g[data-framed=false]>path.wall{fill:#f3d9d9;stroke-dasharray:6,3}"
        ".opening{fill:#fff;stroke:#1f5fbf;stroke-width:1}"
        ".frame-outline{fill:none;stroke:#c0392b;stroke-width:1.5}.junction,.junction-middle{font:" +
        number(kLabelSize) +
        "px sans-serif;fill:#c0392b;text-anchor:middle;dominant-baseline:middle}"
        ".junction-mark{fill:#fff;stroke:#c0392b;stroke-width:1}"
        ".wall-name{font:11px sans-serif;fill:#333;text-anchor:middle}"
        ".scale-bar{stroke:#000;stroke-width:2}.legend,.scale-label{font:12px sans-serif}"
        ".marker{fill:#1f5fbf;stroke:none}.marker-id{font:bold 12px sans-serif;fill:#1f5fbf}"
        ".truck{fill:none;stroke:#2e7d32;stroke-width:2}.truck-label{font:12px sans-serif;fill:#2e7d32}" +
        std::string(chains.empty() ? "" : svg::kDimensionStyle);
    svg::open_picture(out, width, height, style);
    out << "<g id=\"walls\">\n";
    for (const Wall& w : walls) {
        const std::string id = guid_text(w.element->guid);
        const bool is_framed = framed.count(id) != 0;
        out << "<g class=\"wall\" id=\"wall-" << id << "\" data-name=\"" << escaped(wall_label(*w.element))
            << "\" data-framed=\"" << (is_framed ? "true" : "false") << "\">\n";
        std::string d;
        for (const auto& contour : w.outline) d += (d.empty() ? "" : " ") + path_of(canvas, contour);
        if (!d.empty()) out << "<path class=\"wall\" fill-rule=\"evenodd\" d=\"" << d << "\"/>\n";
        for (const auto& [guid, outline] : w.openings) {
            if (outline.empty()) continue;
            out << "<path class=\"opening\" id=\"opening-" << guid << "\" d=\"" << path_of(canvas, outline) << "\"/>\n";
        }
        if (!w.outline.empty() && !w.outline[0].empty()) {
            Pt middle{};
            for (const Plan_point& p : w.outline[0]) middle = {middle.x + p.x, middle.y + p.y};
            middle = {middle.x / double(w.outline[0].size()), middle.y / double(w.outline[0].size())};
            out << "<text class=\"wall-name\" x=\"" << canvas.x(middle.x) << "\" y=\"" << canvas.y(middle.y)
                << "\" dy=\"" << number(-kLabelSize) << "\">" << escaped(wall_label(*w.element))
                << (is_framed ? "" : " (not framed)") << "</text>\n";
        }
        out << "</g>\n";
    }
    out << "</g>\n<g id=\"frames\">\n";
    for (const Frame& f : frames) {
        // Labels a little inside each end, on the frame's line: the end's own kind, then the
        // partner's.
        const double inset = std::min(f.length / 2, 2 * kLabelSize / canvas.scale());
        const Pt start_label = frame_point(f, inset, 0), end_label = frame_point(f, f.length - inset, 0);
        auto kinds = [](const int k[2]) { return std::to_string(k[0]) + "/" + std::to_string(k[1]); };
        out << "<g class=\"frame\" id=\"frame-" << escaped(f.guid) << "\" data-wall=\"" << escaped(f.wall)
            << "\" data-start-kind=\"" << f.kinds[0][0] << "\" data-end-kind=\"" << f.kinds[1][0]
            << "\" data-start-partner-kind=\"" << f.kinds[0][1] << "\" data-end-partner-kind=\"" << f.kinds[1][1] << "\">\n"
            << "<title>frame " << escaped(f.guid) << " of wall " << escaped(f.wall) << "</title>\n"
            << "<path class=\"frame-outline\" d=\"" << path_of(canvas, frame_outline(f)) << "\"/>\n"
            << "<text class=\"junction junction-start\" x=\"" << canvas.x(start_label.x) << "\" y=\""
            << canvas.y(start_label.y) << "\">" << kinds(f.kinds[0]) << "</text>\n"
            << "<text class=\"junction junction-end\" x=\"" << canvas.x(end_label.x) << "\" y=\""
            << canvas.y(end_label.y) << "\">" << kinds(f.kinds[1]) << "</text>\n";
        for (double along : f.middles) {
            const Pt at = frame_point(f, along, 0);
            out << "<circle class=\"junction-mark\" cx=\"" << canvas.x(at.x) << "\" cy=\"" << canvas.y(at.y) << "\" r=\""
                << number(kLabelSize * 0.7) << "\"/>\n"
                << "<text class=\"junction-middle\" data-along=\"" << number(along) << "\" x=\"" << canvas.x(at.x)
                << "\" y=\"" << canvas.y(at.y) << "\">1</text>\n";
        }
        out << "</g>\n";
    }
    // Markers, the truck and dimensions only when there are any, so that a plan without them
    // draws as before.
    if (!markers.empty()) {
        out << "<g id=\"markers\">\n";
        for (const Marker& m : markers)
            out << "<g class=\"marker\" id=\"marker-" << escaped(m.guid) << "\" data-id=\"" << escaped(m.id)
                << "\"><circle class=\"marker\" cx=\"" << canvas.x(m.at.x) << "\" cy=\"" << canvas.y(m.at.y)
                << "\" r=\"" << number(kLabelSize * 0.4) << "\"/><text class=\"marker-id\" x=\"" << canvas.x(m.at.x)
                << "\" y=\"" << canvas.y(m.at.y) << "\" dx=\"" << number(kLabelSize * 0.6) << "\">" << escaped(m.id)
                << "</text></g>\n";
        out << "</g>\n";
    }
    if (!trucks.empty()) {
        out << "<g id=\"trucks\">\n";
        for (const Pt& t : trucks)
            out << "<g class=\"truck\" data-x=\"" << number(t.x) << "\" data-y=\"" << number(t.y)
                << "\"><circle class=\"truck\" cx=\"" << canvas.x(t.x) << "\" cy=\"" << canvas.y(t.y) << "\" r=\""
                << number(kLabelSize) << "\"/><text class=\"truck-label\" x=\"" << canvas.x(t.x) << "\" y=\""
                << canvas.y(t.y) << "\" dy=\"" << number(2 * kLabelSize) << "\">truck</text></g>\n";
        out << "</g>\n";
    }
    if (!chains.empty()) svg::write_dimension_chains(out, canvas, chains);
    // The scale bar under the plan, a round length in metres.
    const double bar_y = std::max(canvas.height(), legend_height) + kScaleBarRoom / 2;
    out << "</g>\n";
    svg::scale_bar(out, canvas, bar_y);
    out << "<g id=\"legend\" class=\"legend\">\n"
        << "<text x=\"" << number(legend_x) << "\" y=\"" << number(kMargin)
        << "\">Junction kinds at frame ends: own kind/partner's kind</text>\n";
    double row = kMargin + kLegendRow;
    for (const Kind& k : kKinds) {
        out << "<text class=\"legend-kind\" data-kind=\"" << k.kind << "\" x=\"" << number(legend_x) << "\" y=\""
            << number(row) << "\">" << k.kind << ": " << escaped(k.meaning) << "</text>\n";
        row += kLegendRow;
    }
    out << "<text class=\"legend-middle\" x=\"" << number(legend_x) << "\" y=\"" << number(row + kLegendRow)
        << "\">a ringed 1 on a frame: another wall's end meets it there</text>\n"
        << "<text class=\"legend-unframed\" x=\"" << number(legend_x) << "\" y=\"" << number(row + 2 * kLegendRow)
        << "\">dashed pink wall: no frame placed on it</text>\n";
    out << "</g>\n";
    svg::close_picture(out);
    return out.str();
}

void save_plan_svg(const Model& model, const std::string& path) { replace_file(path, plan_svg(model)); }

}  // namespace host
