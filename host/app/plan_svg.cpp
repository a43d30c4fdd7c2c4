// The plan picture. Plan coordinates (metres, y up) are scaled to fit a drawing area of a
// fixed width, y turned down as SVG has it; numbers are written with two decimals, so the
// text follows from the project alone.
#include "host/app/plan_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>
#include <vector>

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

struct Frame {
    std::string guid, wall;
    Pt corners[4];
    int start_kind = 0, end_kind = 0;
};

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

// Cell [row][0] of an integer array parameter, 0 when there is none.
int first_column(const Element& e, const char* name, int row) {
    for (const Parameter& p : e.parameters) {
        if (!text::equal_ignoring_ascii_case(p.name, name) || param_type_is_text(p.type)) continue;
        const std::size_t at = p.is_array() ? std::size_t(row) * std::size_t(p.dim2) : std::size_t(row);
        return at < p.numbers.size() && (p.is_array() || row == 0) ? int(std::trunc(p.numbers[at])) : 0;
    }
    return 0;
}

std::string text_parameter(const Element& e, const char* name) {
    for (const Parameter& p : e.parameters)
        if (text::equal_ignoring_ascii_case(p.name, name) && p.type == ParamType::String && !p.texts.empty())
            return text::utf8(p.texts.front());
    return "";
}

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

std::string polygon_of(const Canvas& c, const std::vector<Pt>& points) {
    std::string s;
    for (const Pt& p : points) s += (s.empty() ? "" : " ") + c.at(p);
    return s;
}

std::string guid_text(const GS::Guid& g) { return g.ConvertToString(); }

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
    const std::int32_t frame_part = model.find_part_by_name(kFramePartName);
    Canvas canvas;
    for (const Element& e : store) {
        if (e.type == kWallType) {
            const Wall_shape shape = wall_shape(model, e, false);
            Wall w{&e, wall_outline(shape), {}};
            for (std::int32_t type : {kWindowType, kDoorType})
                for (const Element* o : openings_of(store, e.guid, type))
                    w.openings.emplace_back(guid_text(o->guid), opening_outline(shape, hole_of(model, *o)));
            for (const auto& contour : w.outline)
                for (std::size_t i = 0; i < contour.size(); ++i) {
                    const Plan_point& p = contour[i];
                    canvas.include({p.x, p.y});
                    if (p.sweep != 0) canvas.include(arc_middle(p, contour[(i + 1) % contour.size()]));
                }
            walls.push_back(std::move(w));
        } else if (e.type == kObjectType && frame_part != 0 && placed_part(e) == frame_part) {
            Frame f;
            f.guid = guid_text(e.guid);
            f.wall = text_parameter(e, "wallGuid");
            for (int n = 0; n < 4; ++n) {
                double xy[2];
                object_corner(model, e, n + 1, xy);
                f.corners[n] = {xy[0], xy[1]};
                canvas.include(f.corners[n]);
            }
            f.start_kind = first_column(e, "end_junc_int", 0);
            f.end_kind = first_column(e, "end_junc_int", 1);
            frames.push_back(std::move(f));
        }
    }
    canvas.fit();
    const double legend_x = canvas.width();
    const double width = legend_x + kLegendWidth;
    const double legend_height = kMargin + 22.0 * (std::size(kKinds) + 2);
    const double height = std::max(canvas.height(), legend_height);

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width) << "\" height=\"" << number(height)
        << "\" viewBox=\"0 0 " << number(width) << " " << number(height) << "\">\n"
        << "<style>.wall{fill:#d8d8d8;stroke:#000;stroke-width:1}.opening{fill:#fff;stroke:#1f5fbf;stroke-width:1}"
           ".frame-outline{fill:none;stroke:#c0392b;stroke-width:1.5}.junction{font:"
        << number(kLabelSize) << "px sans-serif;fill:#c0392b;text-anchor:middle;dominant-baseline:middle}"
           ".legend{font:12px sans-serif}</style>\n";
    out << "<g id=\"walls\">\n";
    for (const Wall& w : walls) {
        const std::string id = guid_text(w.element->guid);
        out << "<g class=\"wall\" id=\"wall-" << id << "\">\n";
        std::string d;
        for (const auto& contour : w.outline) d += (d.empty() ? "" : " ") + path_of(canvas, contour);
        if (!d.empty()) out << "<path class=\"wall\" fill-rule=\"evenodd\" d=\"" << d << "\"/>\n";
        for (const auto& [guid, outline] : w.openings) {
            if (outline.empty()) continue;
            out << "<path class=\"opening\" id=\"opening-" << guid << "\" d=\"" << path_of(canvas, outline) << "\"/>\n";
        }
        out << "</g>\n";
    }
    out << "</g>\n<g id=\"frames\">\n";
    for (const Frame& f : frames) {
        // Labels a little inside each end, half-way across the frame.
        auto inside = [&](const Pt& end, const Pt& other, const Pt& across) {
            const double len = std::hypot(other.x - end.x, other.y - end.y);
            const double k = len > 0 ? std::min(0.5, 1.5 * kLabelSize / canvas.scale() / len) : 0;
            return Pt{end.x + (other.x - end.x) * k + (across.x - end.x) / 2,
                      end.y + (other.y - end.y) * k + (across.y - end.y) / 2};
        };
        const Pt start_label = inside(f.corners[0], f.corners[1], f.corners[3]);
        const Pt end_label = inside(f.corners[1], f.corners[0], f.corners[2]);
        out << "<g class=\"frame\" id=\"frame-" << escaped(f.guid) << "\" data-wall=\"" << escaped(f.wall)
            << "\" data-start-kind=\"" << f.start_kind << "\" data-end-kind=\"" << f.end_kind << "\">\n"
            << "<title>frame " << escaped(f.guid) << " of wall " << escaped(f.wall) << "</title>\n"
            << "<polygon class=\"frame-outline\" points=\""
            << polygon_of(canvas, {f.corners[0], f.corners[1], f.corners[2], f.corners[3]}) << "\"/>\n"
            << "<text class=\"junction junction-start\" x=\"" << canvas.x(start_label.x) << "\" y=\""
            << canvas.y(start_label.y) << "\">" << f.start_kind << "</text>\n"
            << "<text class=\"junction junction-end\" x=\"" << canvas.x(end_label.x) << "\" y=\""
            << canvas.y(end_label.y) << "\">" << f.end_kind << "</text>\n"
            << "</g>\n";
    }
    out << "</g>\n<g id=\"legend\" class=\"legend\">\n"
        << "<text x=\"" << number(legend_x) << "\" y=\"" << number(kMargin) << "\">Junction kinds at frame ends</text>\n";
    double row = kMargin + 22;
    for (const Kind& k : kKinds) {
        out << "<text class=\"legend-kind\" data-kind=\"" << k.kind << "\" x=\"" << number(legend_x) << "\" y=\""
            << number(row) << "\">" << k.kind << ": " << escaped(k.meaning) << "</text>\n";
        row += 22;
    }
    out << "</g>\n</svg>\n";
    return out.str();
}

void save_plan_svg(const Model& model, const std::string& path) { replace_file(path, plan_svg(model)); }

}  // namespace host
