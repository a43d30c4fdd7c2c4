// The plan picture, with the frame markers (their identifiers) and the truck drop-off point
// when the project has them. Plan coordinates (metres, y up) are scaled to fit a drawing area of a
// fixed width, y turned down as SVG has it; numbers are written with two decimals, so the
// text follows from the project alone.
#include "host/app/plan_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <set>
#include <sstream>
#include <vector>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "host/model/element_exchange.h"
#include "host/model/project_file.h"
#include "host/model/text.h"
#include "host/model/wall_bodies.h"
#include "host/parts/frame_script.h"

namespace host {

namespace {

constexpr double kDrawing = 1000;  // width (or height) of the drawing area, px
constexpr double kMargin = 30;
constexpr double kLegendWidth = 400;
constexpr double kLabelSize = 12;
constexpr double kLegendRow = 22;
constexpr double kScaleBarRoom = 50;  // below the plan and legend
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

struct Pt {
    double x = 0, y = 0;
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

std::string number(double v) {
    if (std::abs(v) < 0.005) v = 0;
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", v);
    return t;
}

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::optional<ParameterView> numeric_parameter(const Element& e, const char* name) {
    for (const ParameterView p : e.parameters)
        if (text::equal_ignoring_ascii_case(p.name, name) && !param_type_is_text(p.type)) return p;
    return std::nullopt;
}

// Cell [row][column] of a numeric array parameter, 0 when there is none.
double cell(const Element& e, const char* name, int row, int column) {
    const std::optional<ParameterView> p = numeric_parameter(e, name);
    if (!p) return 0;
    if (!p->is_array()) return row == 0 && column == 0 && !p->numbers.empty() ? p->numbers.front() : 0;
    if (column >= p->dim2) return 0;
    const std::size_t at = std::size_t(row) * std::size_t(p->dim2) + std::size_t(column);
    return at < p->numbers.size() ? p->numbers[at] : 0;
}

int rows_of(const Element& e, const char* name) {
    const std::optional<ParameterView> p = numeric_parameter(e, name);
    return p && p->is_array() ? p->dim1 : 0;
}

int whole_cell(const Element& e, const char* name, int row, int column) { return int(std::trunc(cell(e, name, row, column))); }

// Cell [row][0] of a text parameter (its value when it is single), "" when there is none.
std::string text_cell(const Element& e, const char* name, int row) {
    for (const ParameterView p : e.parameters) {
        if (!text::equal_ignoring_ascii_case(p.name, name) || p.type != ParamType::String) continue;
        const std::size_t at = p.is_array() ? std::size_t(row) * std::size_t(std::max(1, p.dim2)) : std::size_t(row);
        return at < p.texts.size() && (p.is_array() || row == 0) ? text::utf8(p.texts[at]) : "";
    }
    return "";
}

std::string text_parameter(const Element& e, const char* name) { return text_cell(e, name, 0); }

class Canvas {
public:
    void include(Pt p) {
        lo_.x = std::min(lo_.x, p.x);
        lo_.y = std::min(lo_.y, p.y);
        hi_.x = std::max(hi_.x, p.x);
        hi_.y = std::max(hi_.y, p.y);
    }
    void fit() {
        if (lo_.x > hi_.x) lo_ = hi_ = Pt{};
        const double span = std::max({hi_.x - lo_.x, hi_.y - lo_.y, 1e-6});
        scale_ = kDrawing / span;
    }
    double width() const { return 2 * kMargin + (hi_.x - lo_.x) * scale_; }
    double height() const { return 2 * kMargin + (hi_.y - lo_.y) * scale_; }
    double scale() const { return scale_; }
    double plan_width() const { return hi_.x - lo_.x; }
    std::string x(double v) const { return number(kMargin + (v - lo_.x) * scale_); }
    std::string y(double v) const { return number(kMargin + (hi_.y - v) * scale_); }
    std::string at(Pt p) const { return x(p.x) + "," + y(p.y); }

private:
    Pt lo_{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    Pt hi_{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    double scale_ = 1;
};

// A contour as a path: straight edges as lines, curved ones as circular arcs.
std::string path_of(const Canvas& c, const std::vector<Plan_point>& contour) {
    std::string d;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Plan_point& p = contour[i];
        if (i == 0) d += "M" + c.at({p.x, p.y});
        const Plan_point& q = contour[(i + 1) % contour.size()];
        if (p.sweep == 0) {
            if (i + 1 < contour.size()) d += " L" + c.at({q.x, q.y});
            continue;
        }
        const double chord = std::hypot(q.x - p.x, q.y - p.y);
        const double r = chord / (2 * std::sin(std::abs(p.sweep) / 2)) * c.scale();
        // Counter-clockwise in the plan is clockwise once y is turned down.
        d += " A" + number(r) + "," + number(r) + " 0 " + (std::abs(p.sweep) > std::numbers::pi ? "1" : "0") + "," +
             (p.sweep > 0 ? "0" : "1") + " " + c.at({q.x, q.y});
    }
    return d + " Z";
}

// The middle of the arc from p to q: a counter-clockwise arc bulges to the right of its chord.
Pt arc_middle(const Plan_point& p, const Plan_point& q) {
    const double dx = q.x - p.x, dy = q.y - p.y, chord = std::hypot(dx, dy);
    if (chord == 0) return {p.x, p.y};
    const double r = chord / (2 * std::sin(std::abs(p.sweep) / 2));
    const double sagitta = (r - r * std::cos(p.sweep / 2)) * (p.sweep > 0 ? 1 : -1);
    return {(p.x + q.x) / 2 + dy / chord * sagitta, (p.y + q.y) / 2 - dx / chord * sagitta};
}

std::string guid_text(const GS::Guid& g) { return g.ConvertToString(); }

void include_contour(Canvas& canvas, const std::vector<Plan_point>& contour) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Plan_point& p = contour[i];
        canvas.include({p.x, p.y});
        if (p.sweep != 0) canvas.include(arc_middle(p, contour[(i + 1) % contour.size()]));
    }
}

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

std::string scale_text(double metres) {
    char t[32];
    if (metres >= 1) std::snprintf(t, sizeof t, "%g m", metres);
    else std::snprintf(t, sizeof t, "%g mm", metres * 1000);
    return t;
}

// A length of 1, 2 or 5 times a power of ten, near a fifth of the plan's width.
double scale_bar_length(double plan_width) {
    const double wanted = std::max(plan_width / 5, 1e-3);
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= wanted) return step * power;
    return power;
}

}  // namespace

// A detail's identifier text.
std::string detail_id(const Element& e) {
    namespace dt = api::rec::drafting::detail;
    std::u16string id;
    for (std::size_t i = 0; i + 1 < dt::TextUnits; ++i) {
        const auto unit = e.field<std::uint16_t>(dt::Id + 2 * i);
        if (unit == 0) break;
        id += char16_t(unit);
    }
    return text::utf8(id);
}

struct Marker {
    std::string guid, id;
    Pt at;
};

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
            markers.push_back({guid_text(e.guid), detail_id(e), {e.field<double>(dt::Position), e.field<double>(dt::Position + 8)}});
            canvas.include(markers.back().at);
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
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width) << "\" height=\"" << number(height)
        << "\" viewBox=\"0 0 " << number(width) << " " << number(height) << "\">\n"
        << "<style>.wall{fill:#d8d8d8;stroke:#000;stroke-width:1}g[data-framed=false]>path.wall{fill:#f3d9d9;stroke-dasharray:6,3}"
           ".opening{fill:#fff;stroke:#1f5fbf;stroke-width:1}"
           ".frame-outline{fill:none;stroke:#c0392b;stroke-width:1.5}.junction,.junction-middle{font:"
        << number(kLabelSize) << "px sans-serif;fill:#c0392b;text-anchor:middle;dominant-baseline:middle}"
           ".junction-mark{fill:#fff;stroke:#c0392b;stroke-width:1}"
           ".wall-name{font:11px sans-serif;fill:#333;text-anchor:middle}"
           ".scale-bar{stroke:#000;stroke-width:2}.legend,.scale-label{font:12px sans-serif}"
           ".marker{fill:#1f5fbf;stroke:none}.marker-id{font:bold 12px sans-serif;fill:#1f5fbf}"
           ".truck{fill:none;stroke:#2e7d32;stroke-width:2}.truck-label{font:12px sans-serif;fill:#2e7d32}</style>\n";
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
    // Markers and the truck only when there are any, so that a plan without them draws as before.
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
    // The scale bar under the plan, a round length in metres.
    const double bar = scale_bar_length(canvas.plan_width());
    const double bar_y = std::max(canvas.height(), legend_height) + kScaleBarRoom / 2;
    out << "</g>\n<g id=\"scale\" data-metres=\"" << number(bar) << "\">\n"
        << "<line class=\"scale-bar\" x1=\"" << number(kMargin) << "\" y1=\"" << number(bar_y) << "\" x2=\""
        << number(kMargin + bar * canvas.scale()) << "\" y2=\"" << number(bar_y) << "\"/>\n"
        << "<text class=\"scale-label\" x=\"" << number(kMargin) << "\" y=\"" << number(bar_y + 16) << "\">"
        << scale_text(bar) << "</text>\n";
    out << "</g>\n<g id=\"legend\" class=\"legend\">\n"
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
    out << "</g>\n</svg>\n";
    return out.str();
}

void save_plan_svg(const Model& model, const std::string& path) { replace_file(path, plan_svg(model)); }

}  // namespace host
