// The drawing pieces the host's plan and elevation pictures share.
#include "host/app/svg_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "host/model/text.h"

namespace host::svg {

// Writes a coordinate with two decimals. Values closer to zero than 0.005 become plain 0 first,
// since a small negative such as -0.004 would otherwise print as "-0.00".
std::string number(double v) {
    if (std::abs(v) < 0.005) v = 0;
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", v);
    return t;
}

// Makes text fit for XML content and quoted attributes. Each source character is looked at once,
// so the "&" of an entity just written is not escaped again, and UTF-8 bytes pass through
// unchanged.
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

void Canvas::include(Pt p) {
    lo_.x = std::min(lo_.x, p.x);
    lo_.y = std::min(lo_.y, p.y);
    hi_.x = std::max(hi_.x, p.x);
    hi_.y = std::max(hi_.y, p.y);
}

// Call this after every include() and before x(), y() or scale(), which depend on the final box.
// One scale serves both axes, so a box 10 wide and 4 high gets kDrawing / 10 and keeps its
// proportions.
void Canvas::fit() {
    // A canvas that was given no points still has its low corner beyond its high one; it collapses
    // to the origin.
    if (lo_.x > hi_.x) lo_ = hi_ = Pt{};
    // The 1e-6 floor keeps a single point from causing a division by zero.
    const double span = std::max({hi_.x - lo_.x, hi_.y - lo_.y, 1e-6});
    scale_ = kDrawing / span;
}

double Canvas::width() const { return 2 * kMargin + (hi_.x - lo_.x) * scale_; }
double Canvas::height() const { return 2 * kMargin + (hi_.y - lo_.y) * scale_; }
std::string Canvas::x(double v) const { return number(kMargin + (v - lo_.x) * scale_); }
// Page y grows downward, so heights are measured from the top of the box: a point at hi_.y lands
// on the margin.
std::string Canvas::y(double v) const { return number(kMargin + (hi_.y - v) * scale_); }

// Builds a closed SVG path. A point's sweep describes the edge that leaves it towards the next
// point, with zero meaning straight; the last point's edge leads back to the first.
std::string path_of(const Canvas& c, const std::vector<Plan_point>& contour) {
    std::string d;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Plan_point& p = contour[i];
        if (i == 0) d += "M" + c.at({p.x, p.y});
        const Plan_point& q = contour[(i + 1) % contour.size()];
        if (p.sweep == 0) {
            // The last straight edge is not written because the closing Z draws it; a last edge
            // that is an arc still has to be.
            if (i + 1 < contour.size()) d += " L" + c.at({q.x, q.y});
            continue;
        }
        const double chord = std::hypot(q.x - p.x, q.y - p.y);
        // Radius from chord and angle, then scaled to the page: a half turn over a chord of 2
        // gives 2 / (2 * sin 90°) = 1 model unit.
        const double r = chord / (2 * std::sin(std::abs(p.sweep) / 2)) * c.scale();
        // Counter-clockwise in the model is clockwise once y is turned down.
        d += " A" + number(r) + "," + number(r) + " 0 " + (std::abs(p.sweep) > std::numbers::pi ? "1" : "0") + "," +
             (p.sweep > 0 ? "0" : "1") + " " + c.at({q.x, q.y});
    }
    return d + " Z";
}

// The point halfway along an arc, found by moving from the chord's middle by the arc's height.
// From (1, 0) to (0, 1) with a quarter turn, the radius is 1 and the height 0.293, which gives
// (0.707, 0.707).
Pt arc_middle(const Plan_point& p, const Plan_point& q) {
    const double dx = q.x - p.x, dy = q.y - p.y, chord = std::hypot(dx, dy);
    // Coincident ends have no chord direction to divide by.
    if (chord == 0) return {p.x, p.y};
    const double r = chord / (2 * std::sin(std::abs(p.sweep) / 2));
    // A positive sweep bulges to the right of the way from p to q, a negative one to the left.
    // Past a half turn the cosine is negative, so the height rightly exceeds the radius.
    const double sagitta = (r - r * std::cos(p.sweep / 2)) * (p.sweep > 0 ? 1 : -1);
    return {(p.x + q.x) / 2 + dy / chord * sagitta, (p.y + q.y) / 2 - dx / chord * sagitta};
}

// An arc adds its middle as well as its ends, since the ends alone would leave out its bulge.
void include_contour(Canvas& canvas, const std::vector<Plan_point>& contour) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Plan_point& p = contour[i];
        canvas.include({p.x, p.y});
        if (p.sweep != 0) canvas.include(arc_middle(p, contour[(i + 1) % contour.size()]));
    }
}

// The style goes in unescaped, so it must already be valid inside XML. The svg element stays open
// until close_picture().
void open_picture(std::ostream& out, double width, double height, const std::string& style) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width) << "\" height=\"" << number(height)
        << "\" viewBox=\"0 0 " << number(width) << " " << number(height) << "\">\n"
        << "<style>" << style << "</style>\n";
}

void close_picture(std::ostream& out) { out << "</svg>\n"; }

namespace {

std::string scale_text(double metres) {
    char t[32];
    if (metres >= 1) std::snprintf(t, sizeof t, "%g m", metres);
    else std::snprintf(t, sizeof t, "%g mm", metres * 1000);
    return t;
}

// A length of 1, 2 or 5 times a power of ten, near a fifth of the drawing's width.
double scale_bar_length(double drawing_width) {
    // The floor keeps the logarithm away from zero for a drawing without width.
    const double wanted = std::max(drawing_width / 5, 1e-3);
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    // Largest step first: a width of 12 wants 2.4, so 5 is too long and 2 is taken; a width of 40
    // wants 8 and gets 5.
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= wanted) return step * power;
    // Reached when rounding in the logarithm leaves the power itself slightly above the wanted
    // length.
    return power;
}

}  // namespace

const char kDimensionStyle[] =
    ".dimension-line,.witness,.tick{stroke:#8e24aa;stroke-width:0.8}.witness{stroke-dasharray:2,2}"
    ".dimension-text{font:9px sans-serif;fill:#8e24aa;text-anchor:middle}";

namespace {
namespace dm = api::rec::drafting::dimension;
namespace dp = api::rec::drafting::dimension_point;
constexpr std::int32_t kDimensionType = 11;
constexpr std::int32_t kAlongPoints = 0, kHorizontal = 1, kVertical = 2;
// Lengths shorter than half a millimetre get no text.
constexpr double kShortestMeasured = 0.0005;
constexpr double kMillimetres = 1000;
constexpr double kTick = 4, kTextGap = 4;  // px
constexpr double kNoDirection = 1e-12;
}  // namespace

// Reads a dimension element into points ordered along its line. The result is empty for other
// elements, other kinds, a line without direction or fewer than two points, so a returned chain
// has at least two.
std::optional<Dimension_chain> dimension_chain(const Element& e) {
    if (e.type != kDimensionType) return std::nullopt;
    const std::int32_t kind = e.field<std::int32_t>(dm::Kind);
    if (kind != kAlongPoints && kind != kHorizontal && kind != kVertical) return std::nullopt;
    Pt d = kind == kHorizontal ? Pt{1, 0}
           : kind == kVertical ? Pt{0, 1}
                               : Pt{e.field<double>(dm::Direction), e.field<double>(dm::Direction + 8)};
    const double length = std::hypot(d.x, d.y);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length > kNoDirection)) return std::nullopt;
    d = {d.x / length, d.y / length};
    const auto memo = e.memo.find(api::rec::memo::DimensionPoints);
    if (memo == e.memo.end() || memo->second.size() < 2 * dp::Size) return std::nullopt;
    Dimension_chain c;
    c.guid = e.guid.ConvertToString();
    c.layer = e.layer;
    c.reference = {e.field<double>(dm::Reference), e.field<double>(dm::Reference + 8)};
    c.direction = d;
    std::vector<std::pair<double, Pt>> placed;
    // Steps by whole records; leftover bytes at the end are ignored.
    for (std::size_t at = 0; at + dp::Size <= memo->second.size(); at += dp::Size) {
        const std::uint8_t* p = memo->second.data() + at;
        const Pt q{api::get<double>(p, dp::Coordinate), api::get<double>(p, dp::Coordinate + 8)};
        // With d of unit length, the dot product is the signed distance from the reference:
        // reference (1, 0), direction (1, 0) and point (4, 2) give 3.
        placed.emplace_back((q.x - c.reference.x) * d.x + (q.y - c.reference.y) * d.y, q);
    }
    // Sorting makes neighbours in the list neighbours on the line, so the gaps measured later are
    // not negative. Points at equal distances keep their stored order.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [t, q] : placed) {
        c.along.push_back(t);
        c.points.push_back(q);
    }
    return c;
}

namespace {
// Turns a distance along the line back into a model point, the foot of the measured point.
Pt on_line(const Dimension_chain& c, double t) { return {c.reference.x + t * c.direction.x, c.reference.y + t * c.direction.y}; }
}  // namespace

void include_chain(Canvas& canvas, const Dimension_chain& chain) {
    for (std::size_t i = 0; i < chain.points.size(); ++i) {
        canvas.include(chain.points[i]);
        canvas.include(on_line(chain, chain.along[i]));
    }
}

void write_dimension_chains(std::ostream& out, const Canvas& canvas, const std::vector<Dimension_chain>& chains) {
    out << "<g id=\"dimensions\">\n";
    for (const Dimension_chain& c : chains) {
        // Relies on a chain that is not empty and is sorted: its front and back are then the ends
        // of the line.
        const Pt first = on_line(c, c.along.front()), last = on_line(c, c.along.back());
        // The line's normal on the page (y turned down), for the ticks and the texts.
        const Pt normal{c.direction.y, c.direction.x};
        out << "<g class=\"dimension\" id=\"dimension-" << c.guid << "\" data-layer=\"" << c.layer << "\">\n"
            << "<line class=\"dimension-line\" x1=\"" << canvas.x(first.x) << "\" y1=\"" << canvas.y(first.y)
            << "\" x2=\"" << canvas.x(last.x) << "\" y2=\"" << canvas.y(last.y) << "\"/>\n";
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const Pt foot = on_line(c, c.along[i]);
            // Ticks have a fixed size in pixels, so they start from the foot's page position, read
            // back from the same rounded text the witness line uses.
            const double fx = std::stod(canvas.x(foot.x)), fy = std::stod(canvas.y(foot.y));
            // The tick runs along the sum of the normal and the page direction, hence at 45
            // degrees to the line. For a horizontal line it goes from (fx - 4, fy - 4) to (fx + 4,
            // fy + 4).
            out << "<line class=\"witness\" x1=\"" << canvas.x(c.points[i].x) << "\" y1=\"" << canvas.y(c.points[i].y)
                << "\" x2=\"" << canvas.x(foot.x) << "\" y2=\"" << canvas.y(foot.y) << "\"/>"
                << "<line class=\"tick\" x1=\"" << number(fx - kTick * (normal.x + c.direction.x)) << "\" y1=\""
                << number(fy - kTick * (normal.y - c.direction.y)) << "\" x2=\"" << number(fx + kTick * (normal.x + c.direction.x))
                << "\" y2=\"" << number(fy + kTick * (normal.y - c.direction.y)) << "\"/>\n";
        }
        for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
            const double measured = c.along[i + 1] - c.along[i];
            if (measured < kShortestMeasured) continue;
            const Pt middle = on_line(c, (c.along[i] + c.along[i + 1]) / 2);
            char text[32];
            std::snprintf(text, sizeof text, "%.0f", measured * kMillimetres);
            // The text sits beside the gap's middle: above a line that runs to the right, left of
            // one that runs up. A gap of 2.4 reads "2400".
            out << "<text class=\"dimension-text\" x=\"" << number(std::stod(canvas.x(middle.x)) - kTextGap * normal.x)
                << "\" y=\"" << number(std::stod(canvas.y(middle.y)) - kTextGap * normal.y) << "\" data-length=\""
                << text << "\">" << text << "</text>\n";
        }
        out << "</g>\n";
    }
    out << "</g>\n";
}

void scale_bar(std::ostream& out, const Canvas& canvas, double y) {
    const double bar = scale_bar_length(canvas.plan_width());
    out << "<g id=\"scale\" data-metres=\"" << number(bar) << "\">\n"
        << "<line class=\"scale-bar\" x1=\"" << number(kMargin) << "\" y1=\"" << number(y) << "\" x2=\""
        << number(kMargin + bar * canvas.scale()) << "\" y2=\"" << number(y) << "\"/>\n"
        << "<text class=\"scale-label\" x=\"" << number(kMargin) << "\" y=\"" << number(y + 16) << "\">"
        << scale_text(bar) << "</text>\n</g>\n";
}

// Finds the first parameter of that name that does not hold text; one of the same name that does
// is passed over.
std::optional<ParameterView> numeric_parameter(const Element& e, const char* name) {
    for (const ParameterView p : e.parameters)
        if (text::equal_ignoring_ascii_case(p.name, name) && !param_type_is_text(p.type)) return p;
    return std::nullopt;
}

// Reads one zero-based cell. A missing parameter or a cell out of range gives 0, which callers
// cannot tell from a stored 0.
double cell(const Element& e, const char* name, int row, int column) {
    const std::optional<ParameterView> p = numeric_parameter(e, name);
    if (!p) return 0;
    if (!p->is_array()) return row == 0 && column == 0 && !p->numbers.empty() ? p->numbers.front() : 0;
    // Without this check a column too far would read from the next row.
    if (column >= p->dim2) return 0;
    // Cells are stored row by row: with 3 columns, row 2 and column 1 are at index 7.
    const std::size_t at = std::size_t(row) * std::size_t(p->dim2) + std::size_t(column);
    return at < p->numbers.size() ? p->numbers[at] : 0;
}

// Gives 0 for a missing parameter and for one that is no array, so a loop over the rows does
// nothing.
int rows_of(const Element& e, const char* name) {
    const std::optional<ParameterView> p = numeric_parameter(e, name);
    return p && p->is_array() ? p->dim1 : 0;
}

// Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
int whole_cell(const Element& e, const char* name, int row, int column) {
    return int(std::trunc(cell(e, name, row, column)));
}

std::string text_cell(const Element& e, const char* name, int row) {
    for (const ParameterView p : e.parameters) {
        if (!text::equal_ignoring_ascii_case(p.name, name) || p.type != ParamType::String) continue;
        // Takes the first column of the row: with 3 columns, row 2 is at index 6. Counting at
        // least one column keeps rows apart when the second dimension is 0.
        const std::size_t at = p.is_array() ? std::size_t(row) * std::size_t(std::max(1, p.dim2)) : std::size_t(row);
        // A single value answers for row 0 only. The first text parameter of that name decides,
        // even when the row is out of range.
        return at < p.texts.size() && (p.is_array() || row == 0) ? text::utf8(p.texts[at]) : "";
    }
    return "";
}

std::string detail_id(const Element& e) {
    namespace dt = api::rec::drafting::detail;
    std::u16string id;
    // Reads up to the first zero unit, and never the last unit of the field, so an id without a
    // terminator still ends.
    for (std::size_t i = 0; i + 1 < dt::TextUnits; ++i) {
        const auto unit = e.field<std::uint16_t>(dt::Id + 2 * i);
        if (unit == 0) break;
        id += char16_t(unit);
    }
    return text::utf8(id);
}

}  // namespace host::svg
