// The elevation pictures, one per detail drawing that holds elements, and the set of
// pictures a run writes: the plan and every elevation. Elevation coordinates (metres along
// the frame, y up) are drawn as the plan's are.
#include "host/app/elevation_svg.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "host/app/plan_svg.h"
#include "host/app/svg_drawing.h"
#include "host/model/element_exchange.h"
#include "host/model/library_kinds.h"
#include "host/model/project_file.h"
#include "host/parts/frame_script.h"

namespace host {

namespace {

using svg::Canvas;
using svg::cell;
using svg::kMargin;
using svg::number;
using svg::whole_cell;

namespace dt = api::rec::drafting::detail;
namespace ht = api::rec::drafting::hatch;
namespace mm = api::rec::memo;

constexpr std::int32_t kDetailType = 32;
constexpr double kTitleRoom = 40;  // above the drawing
constexpr double kLegendWidth = 260, kLegendRow = 22, kSwatch = 14;
constexpr double kHatchSpacing = 6;  // px between the lines of a panel's hatching
constexpr const char16_t* kFrameSubtypeName = u"Tarnwick Wall Frame Subtype";
constexpr const char16_t* kCuttingListPartName = u"Tarnwick Wall Frame Cutting List";
constexpr double kTableWidth = 470, kTableGap = 20;  // the cutting list beside the legend
constexpr double kLabelTextGap = 3;                  // px between a label's leader end and its text

// The colours of the member kinds a frame has; kinds beyond these take the next of
// kOtherColours in the order of their names.
struct Kind_colour {
    const char* kind;
    const char* colour;
};
constexpr Kind_colour kKindColours[] = {{"plate", "#8d6e63"}, {"stud", "#f0a030"},  {"nog", "#43a047"},
                                        {"lintel", "#c62828"}, {"batten", "#1e88e5"}, {"trimmer", "#8e24aa"}};
constexpr const char* kOtherColours[] = {"#00897b", "#5e35b1", "#f4511e", "#546e7a", "#c0ca33", "#6d4c41"};

struct Member {
    std::string guid, kind, name;
    std::vector<Plan_point> outline;
};
struct Panel {
    std::string guid;
    std::vector<std::vector<Plan_point>> contours;  // the outline, then its holes
    double angle = 0;                               // of the pattern, counter-clockwise
    int fill = 0;
};
// A label: its leader and the name of the element it labels, which is what it shows.
struct Label_mark {
    std::string guid, target, text;
    Plan_point begin, end;
};
// A cutting list's rows as its parameters hold them: the members', then the panels'.
struct Schedule_row {
    std::string label, purpose, grade, treatment, size;
    int count = 0;
};
struct Schedule {
    std::string guid;
    std::vector<Schedule_row> members, panels;
};
struct Frame_copy {
    std::string guid;
    std::vector<Plan_point> outline;
    std::vector<std::vector<Plan_point>> openings;
};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string member_kind(const Element& e) {
    std::string kind = lower(svg::text_parameter(e, "memberPurpose"));
    if (kind.empty()) kind = lower(svg::text_parameter(e, "memberName"));
    return kind.empty() ? "member" : kind;
}

// Points of a placed object's own axes where the object puts them: mirrored, turned and
// moved as its hotspots are.
std::vector<Plan_point> placed(const Element& e, const std::vector<std::array<double, 2>>& local) {
    std::vector<Plan_point> out;
    for (std::size_t n = 1; n <= local.size(); ++n) {
        double xy[2];
        if (object_hotspot(e, local, std::int32_t(n), xy)) out.push_back({xy[0], xy[1], 0});
    }
    return out;
}

// The outline the member part's script leaves in "memberPolygon"; the object's box without one.
std::vector<Plan_point> member_outline(const Model& model, const Element& e) {
    const int n = whole_cell(e, "memberPolygonN", 0, 0);
    std::vector<std::array<double, 2>> local;
    for (int k = 0; k < n; ++k) local.push_back({cell(e, "memberPolygon", 0, 2 * k), cell(e, "memberPolygon", 0, 2 * k + 1)});
    if (local.size() >= 3) return placed(e, local);
    std::vector<Plan_point> box;
    for (std::int32_t corner = 1; corner <= 4; ++corner) {
        double xy[2];
        if (object_corner(model, e, corner, xy)) box.push_back({xy[0], xy[1], 0});
    }
    return box;
}

// The frame copy's outline in the elevation: its first skin's envelope, else its box of
// length A and height ZZYZX; its openings from their rows (left, bottom, right, top).
Frame_copy frame_copy(const Element& e) {
    Frame_copy f;
    f.guid = e.guid.ConvertToString();
    std::vector<std::array<double, 2>> local;
    for (int k = 0; k < whole_cell(e, "envelopeN", 0, 0); ++k)
        local.push_back({cell(e, "envelopeX", 0, k), cell(e, "envelopeY", 0, k)});
    if (local.size() < 3) {
        const double a = cell(e, "A", 0, 0), h = cell(e, "ZZYZX", 0, 0);
        local = {{0, 0}, {a, 0}, {a, h}, {0, h}};
    }
    f.outline = placed(e, local);
    for (int r = 0; r < svg::rows_of(e, "opening_len"); ++r) {
        const double left = cell(e, "opening_len", r, 0), bottom = cell(e, "opening_len", r, 1);
        const double right = cell(e, "opening_len", r, 2), top = cell(e, "opening_len", r, 3);
        if (!(right > left) || !(top > bottom)) continue;
        f.openings.push_back(placed(e, {{left, bottom}, {right, bottom}, {right, top}, {left, top}}));
    }
    return f;
}

// A fill's contours from its memo: each runs to its end in the contour ends, the closing
// repeat of its first point dropped. Arcs are drawn by their chords.
std::vector<std::vector<Plan_point>> fill_contours(const Element& e) {
    std::vector<std::vector<Plan_point>> out;
    const auto coords = e.memo.find(mm::Coords);
    const auto ends = e.memo.find(mm::ContourEnds);
    if (coords == e.memo.end() || ends == e.memo.end()) return out;
    const std::size_t points = coords->second.size() / mm::CoordSize;
    const std::size_t contours = ends->second.size() / sizeof(std::int32_t);
    std::size_t from = 1;
    for (std::size_t c = 1; c < contours; ++c) {
        const auto end = std::size_t(std::max(0, api::get<std::int32_t>(ends->second.data(), c * sizeof(std::int32_t))));
        std::vector<Plan_point> contour;
        for (std::size_t i = from; i <= end && i < points; ++i)
            contour.push_back({api::get<double>(coords->second.data(), i * mm::CoordSize),
                               api::get<double>(coords->second.data(), i * mm::CoordSize + 8), 0});
        if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
        if (contour.size() >= 3) out.push_back(std::move(contour));
        from = end + 1;
    }
    return out;
}

Panel panel_of(const Element& e) {
    Panel p;
    p.guid = e.guid.ConvertToString();
    p.contours = fill_contours(e);
    p.fill = e.field<std::int16_t>(ht::Fill);
    // Without an orientation of its own the pattern follows the project's, along x.
    if (e.field<std::uint32_t>(ht::OwnOrientation) != 0)
        p.angle = std::atan2(e.field<double>(ht::DirectionY), e.field<double>(ht::DirectionX));
    return p;
}

// The details by the database of their drawings, wherever they lie: the plan's first, then
// those of the other databases; the first found of a database wins.
std::map<std::uint32_t, const Element*> markers_by_drawing(const Model& model) {
    std::map<std::uint32_t, const Element*> out;
    auto add = [&](const ElementStore& store) {
        for (const Element& e : store)
            if (e.type == kDetailType) out.try_emplace(std::uint32_t(e.field<std::int32_t>(dt::DatabaseNumber)), &e);
    };
    add(model.elements);
    for (const auto& [number, store] : model.database_elements) add(store);
    return out;
}

const Element* marker_of(const std::map<std::uint32_t, const Element*>& markers, std::uint32_t database) {
    const auto it = markers.find(database);
    return it == markers.end() ? nullptr : it->second;
}

const View* view_of(const Model& model, std::uint32_t database) {
    for (const View& v : model.databases)
        if (v.type == dt::DrawingDatabase && v.number == database) return &v;
    return nullptr;
}

// Each kind's colour: the fixed ones first, the others in the order of their names.
std::map<std::string, std::string> kind_colours(const std::set<std::string>& kinds) {
    std::map<std::string, std::string> out;
    for (const Kind_colour& k : kKindColours) out[k.kind] = k.colour;
    std::size_t next = 0;
    for (const std::string& k : kinds)
        if (!out.count(k)) out[k] = kOtherColours[next++ % std::size(kOtherColours)];
    return out;
}

// A drawing scale as the title shows it: "50", "12.5".
std::string scale_text(double scale) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", scale);
    return t;
}

std::string multi_path(const Canvas& canvas, const std::vector<std::vector<Plan_point>>& contours) {
    std::string d;
    for (const auto& c : contours) d += (d.empty() ? "" : " ") + svg::path_of(canvas, c);
    return d;
}

// What a drawing shows, fitted into the drawing area; the members' kinds with their counts.
struct Drawing {
    std::vector<Member> members;
    std::vector<Panel> panels;
    std::vector<Frame_copy> frames;
    std::vector<Label_mark> labels;
    std::vector<Schedule> schedules;
    std::map<std::string, int> kinds;
    std::vector<svg::Dimension_chain> chains;
    Canvas canvas;
};

// Millimetres as the cutting list shows them.
std::string millimetres(double metres) { return std::to_string(std::lround(metres * 1000)); }

// The name an element carries: a fill's short name in its record, else the host's name.
std::string shown_name(const Element& e) {
    if (e.type != kHatchType) return element_name(e);
    std::string name;
    for (std::size_t i = 0; i + 1 < api::rec::drafting::ShortNameSize; ++i) {
        const char c = e.field<char>(ht::Name + i);
        if (c == '\0') break;
        name += c;
    }
    return name;
}

// The label's leader and the name of the element it names; none for a label whose element
// is not in the drawing.
std::optional<Label_mark> label_mark(const ElementStore& store, const Element& e) {
    namespace lb = api::rec::drafting::label;
    const Element* target = store.find(e.field<GS::Guid>(lb::TargetGuid));
    if (!target) return std::nullopt;
    const auto point = [&](std::size_t at) { return Plan_point{e.field<double>(at), e.field<double>(at + 8)}; };
    return Label_mark{e.guid.ConvertToString(), target->guid.ConvertToString(), shown_name(*target),
                      point(lb::LeaderBegin), point(lb::LeaderEnd)};
}

Schedule schedule_of(const Element& e) {
    Schedule s{e.guid.ConvertToString(), {}, {}};
    const int members = whole_cell(e, "nMembers", 0, 0), panels = whole_cell(e, "nPanels", 0, 0);
    for (int r = 0; r < members && r < svg::rows_of(e, "memberNum"); ++r)
        s.members.push_back({svg::text_cell(e, "memberLabel", r), svg::text_cell(e, "memberPurpose", r),
                             svg::text_cell(e, "memberGrade", r), svg::text_cell(e, "memberTreatment", r),
                             millimetres(cell(e, "memberLength", r, 0)), whole_cell(e, "memberNum", r, 0)});
    for (int r = 0; r < panels && r < svg::rows_of(e, "panelNum"); ++r)
        s.panels.push_back({svg::text_cell(e, "panelLabel", r), svg::text_cell(e, "panelPurpose", r),
                            svg::text_cell(e, "panelGrade", r), svg::text_cell(e, "panelTreatment", r),
                            millimetres(cell(e, "panelLength", r, 0)) + " x " + millimetres(cell(e, "panelWidth", r, 0)),
                            whole_cell(e, "panelNum", r, 0)});
    return s;
}

bool is_frame_copy(const Model& model, const Element& e, const LibraryPart* frame_subtype) {
    const LibraryPart* part = model.part(placed_part(e));
    return part && (part->name == kFramePartName ||
                    (frame_subtype && derives_from(model.library, part->unique_id, frame_subtype->unique_id)));
}

Drawing drawing_of(const Model& model, const ElementStore& store) {
    const std::int32_t member_part = model.find_part_by_name(kMemberPartName);
    const LibraryPart* frame_subtype = model.part(model.find_part_by_name(kFrameSubtypeName));
    const std::int32_t cutting_list_part = model.find_part_by_name(kCuttingListPartName);
    Drawing d;
    for (const Element& e : store) {
        if (e.type == kLabelType) {
            if (std::optional<Label_mark> l = label_mark(store, e)) d.labels.push_back(*l);
            continue;
        }
        if (e.type == kObjectType && cutting_list_part != 0 && placed_part(e) == cutting_list_part) {
            d.schedules.push_back(schedule_of(e));
            continue;
        }
        if (e.type == kObjectType && member_part != 0 && placed_part(e) == member_part) {
            d.members.push_back({e.guid.ConvertToString(), member_kind(e), svg::text_parameter(e, "memberName"),
                                 member_outline(model, e)});
            svg::include_contour(d.canvas, d.members.back().outline);
            ++d.kinds[d.members.back().kind];
        } else if (e.type == kObjectType && is_frame_copy(model, e, frame_subtype)) {
            d.frames.push_back(frame_copy(e));
            svg::include_contour(d.canvas, d.frames.back().outline);
        } else if (e.type == kHatchType) {
            d.panels.push_back(panel_of(e));
            for (const auto& c : d.panels.back().contours) svg::include_contour(d.canvas, c);
        } else if (std::optional<svg::Dimension_chain> chain = svg::dimension_chain(e)) {
            svg::include_chain(d.canvas, *chain);
            d.chains.push_back(std::move(*chain));
        }
    }
    d.canvas.fit();
    return d;
}

// The style sheet, with a fill colour for each kind the drawing has.
std::string style_of(const Drawing& d) {
    std::set<std::string> kinds;
    for (const auto& [kind, count] : d.kinds) kinds.insert(kind);
    std::string style =
        ".title{font:bold 18px sans-serif}.frame-outline{fill:none;stroke:#000;stroke-width:2}"
        ".opening{fill:#fff;stroke:#1f5fbf;stroke-width:1.5}.member{stroke:#333;stroke-width:0.5}"
        ".panel{stroke:#555;stroke-width:1;fill-opacity:0.6}.hatch-line{stroke:#777;stroke-width:0.7}"
        ".scale-bar{stroke:#000;stroke-width:2}.legend,.scale-label{font:12px sans-serif}";
    if (!d.labels.empty() || !d.schedules.empty())
        style += ".leader{stroke:#444;stroke-width:0.7}.label-text{font:10px sans-serif}.schedule-title{font-weight:bold}";
    if (!d.chains.empty()) style += svg::kDimensionStyle;
    for (const auto& [kind, colour] : kind_colours(kinds)) {
        if (!kinds.count(kind)) continue;
        const std::string k = svg::escaped(kind);
        style += ".member[data-kind=\"" + k + "\"],.swatch[data-kind=\"" + k + "\"]{fill:" + colour + "}";
    }
    return style;
}

// Each panel's hatching, a pattern of its own turned to the panel's orientation, then the panels.
void write_panels(std::ostream& out, const Drawing& d) {
    out << "<defs>\n";
    for (std::size_t i = 0; i < d.panels.size(); ++i)
        out << "<pattern id=\"hatch-" << i << "\" patternUnits=\"userSpaceOnUse\" width=\"" << number(kHatchSpacing)
            << "\" height=\"" << number(kHatchSpacing) << "\" patternTransform=\"rotate("
            << number(-d.panels[i].angle * 180 / std::numbers::pi) << ")\"><rect width=\"" << number(kHatchSpacing)
            << "\" height=\"" << number(kHatchSpacing) << "\" fill=\"#f5e6c8\"/><line class=\"hatch-line\" x1=\"0\" y1=\"0\" x2=\""
            << number(kHatchSpacing) << "\" y2=\"0\"/></pattern>\n";
    out << "</defs>\n<g id=\"panels\">\n";
    for (std::size_t i = 0; i < d.panels.size(); ++i) {
        const Panel& p = d.panels[i];
        if (p.contours.empty()) continue;
        out << "<path class=\"panel\" id=\"panel-" << p.guid << "\" data-fill=\"" << p.fill << "\" data-angle=\""
            << number(p.angle * 180 / std::numbers::pi) << "\" fill=\"url(#hatch-" << i << ")\" fill-rule=\"evenodd\" d=\""
            << multi_path(d.canvas, p.contours) << "\"/>\n";
    }
    out << "</g>\n";
}

void write_members_and_frames(std::ostream& out, const Drawing& d) {
    out << "<g id=\"members\">\n";
    for (const Member& m : d.members) {
        if (m.outline.size() < 3) continue;
        out << "<path class=\"member\" id=\"member-" << m.guid << "\" data-kind=\"" << svg::escaped(m.kind)
            << "\" data-name=\"" << svg::escaped(m.name) << "\" d=\"" << svg::path_of(d.canvas, m.outline) << "\"/>\n";
    }
    out << "</g>\n<g id=\"frames\">\n";
    for (const Frame_copy& f : d.frames) {
        out << "<g class=\"frame\" id=\"frame-" << f.guid << "\">\n"
            << "<path class=\"frame-outline\" d=\"" << svg::path_of(d.canvas, f.outline) << "\"/>\n";
        for (const auto& o : f.openings) out << "<path class=\"opening\" d=\"" << svg::path_of(d.canvas, o) << "\"/>\n";
        out << "</g>\n";
    }
    out << "</g>\n";
}

// Each label: its leader from the labelled element and its text at the leader's end.
void write_labels(std::ostream& out, const Drawing& d) {
    if (d.labels.empty()) return;
    out << "<g id=\"labels\">\n";
    for (const Label_mark& l : d.labels)
        out << "<g class=\"label\" id=\"label-" << l.guid << "\" data-target=\"" << l.target << "\"><line class=\"leader\" x1=\""
            << d.canvas.x(l.begin.x) << "\" y1=\"" << d.canvas.y(l.begin.y) << "\" x2=\"" << d.canvas.x(l.end.x) << "\" y2=\""
            << d.canvas.y(l.end.y) << "\"/><text class=\"label-text\" x=\"" << d.canvas.x(l.end.x) << "\" y=\""
            << d.canvas.y(l.end.y) << "\" dy=\"" << number(-kLabelTextGap) << "\">" << svg::escaped(l.text) << "</text></g>\n";
    out << "</g>\n";
}

double schedules_height(const Drawing& d) {
    double rows = 0;
    for (const Schedule& s : d.schedules) rows += double(s.members.size() + s.panels.size()) + 6;
    return d.schedules.empty() ? 0 : kMargin + kLegendRow * rows;
}

using Row_cells = std::array<std::string, 6>;

void write_schedule_row(std::ostream& out, const char* kind, const std::string& label, int count, const Row_cells& cells,
                        double x, double y) {
    static constexpr double columns[] = {0, 70, 170, 220, 320, 395};
    out << "<g class=\"schedule-row\" data-kind=\"" << kind << "\" data-label=\"" << svg::escaped(label)
        << "\" data-count=\"" << count << "\">";
    for (std::size_t c = 0; c < cells.size(); ++c)
        out << "<text x=\"" << number(x + columns[c]) << "\" y=\"" << number(y) << "\">" << svg::escaped(cells[c]) << "</text>";
    out << "</g>\n";
}

// A heading and a line a row; y ends below them.
void write_schedule_rows(std::ostream& out, const char* kind, const char* size_heading,
                         const std::vector<Schedule_row>& rows, double x, double& y) {
    write_schedule_row(out, "heading", "", 0, {"Label", "Purpose", "Count", size_heading, "Grade", "Treatment"}, x, y);
    for (const Schedule_row& r : rows)
        write_schedule_row(out, kind, r.label, r.count,
                           {r.label, r.purpose, std::to_string(r.count), r.size, r.grade, r.treatment}, x, y += kLegendRow);
    y += 2 * kLegendRow;
}

// Each cutting list as a table beside the legend: its member rows, then its panel rows.
void write_schedules(std::ostream& out, const Drawing& d) {
    if (d.schedules.empty()) return;
    const double x = d.canvas.width() + kLegendWidth;
    double y = kMargin;
    out << "<g id=\"cutting-lists\" class=\"legend\">\n";
    for (const Schedule& s : d.schedules) {
        out << "<g class=\"cutting-list\" id=\"cutting-list-" << s.guid << "\">\n<text class=\"schedule-title\" x=\""
            << number(x) << "\" y=\"" << number(y) << "\">Cutting list</text>\n";
        y += kLegendRow;
        write_schedule_rows(out, "member", "Length mm", s.members, x, y);
        write_schedule_rows(out, "panel", "Size mm", s.panels, x, y);
        out << "</g>\n";
    }
    out << "</g>\n";
}

double legend_height(const Drawing& d) { return kMargin + kLegendRow * double(d.kinds.size() + 4); }

// A swatch and a count per kind, then the panels' count and what the outlines mean.
void write_legend(std::ostream& out, const Drawing& d) {
    const double x = d.canvas.width();
    out << "<g id=\"legend\" class=\"legend\">\n"
        << "<text x=\"" << number(x) << "\" y=\"" << number(kMargin) << "\">Members by kind</text>\n";
    double row = kMargin + kLegendRow;
    for (const auto& [kind, count] : d.kinds) {
        const std::string k = svg::escaped(kind);
        out << "<rect class=\"swatch\" data-kind=\"" << k << "\" x=\"" << number(x) << "\" y=\"" << number(row - kSwatch + 2)
            << "\" width=\"" << number(kSwatch) << "\" height=\"" << number(kSwatch) << "\"/><text class=\"legend-kind\" data-kind=\""
            << k << "\" data-count=\"" << count << "\" x=\"" << number(x + kSwatch + 6) << "\" y=\"" << number(row) << "\">" << k
            << " (" << count << ")</text>\n";
        row += kLegendRow;
    }
    out << "<text class=\"legend-panel\" data-count=\"" << d.panels.size() << "\" x=\"" << number(x) << "\" y=\""
        << number(row + kLegendRow) << "\">hatched: panels (" << d.panels.size() << ")</text>\n"
        << "<text class=\"legend-frame\" x=\"" << number(x) << "\" y=\"" << number(row + 2 * kLegendRow)
        << "\">black outline: the frame, blue: its openings</text>\n</g>\n";
}

// The picture of one drawing, whose marker is given (null for none).
std::string elevation_picture(const Model& model, std::uint32_t database, const Element* marker) {
    static const ElementStore kEmpty;
    const auto found = model.database_elements.find(database);
    const Drawing d = drawing_of(model, found == model.database_elements.end() ? kEmpty : found->second);
    const View* view = view_of(model, database);
    const std::string id = svg::escaped(marker ? svg::detail_id(*marker) : (view ? view->name : std::to_string(database)));
    const double scale = view ? view->scale : 0;
    const double body_height = std::max({d.canvas.height(), legend_height(d), schedules_height(d)});
    const double table_width = d.schedules.empty() ? 0 : kTableWidth + kTableGap;
    std::ostringstream out;
    svg::open_picture(out, d.canvas.width() + kLegendWidth + table_width, kTitleRoom + body_height + svg::kScaleBarRoom,
                      style_of(d));
    out << "<title>" << id << "</title>\n"
        << "<text class=\"title\" x=\"" << number(kMargin) << "\" y=\"" << number(kTitleRoom * 0.7) << "\" data-database=\""
        << database << "\" data-scale=\"" << number(scale) << "\">" << id
        << (scale > 0 ? " (1:" + scale_text(scale) + ")" : "") << "</text>\n"
        << "<g transform=\"translate(0," << number(kTitleRoom) << ")\">\n";
    write_panels(out, d);
    write_members_and_frames(out, d);
    write_labels(out, d);
    if (!d.chains.empty()) svg::write_dimension_chains(out, d.canvas, d.chains);
    // An empty drawing has no extent to measure.
    if (!d.members.empty() || !d.panels.empty() || !d.frames.empty() || !d.chains.empty())
        svg::scale_bar(out, d.canvas, body_height + svg::kScaleBarRoom / 2);
    write_legend(out, d);
    write_schedules(out, d);
    out << "</g>\n";
    svg::close_picture(out);
    return out.str();
}

}  // namespace

std::string elevation_svg(const Model& model, std::uint32_t database) {
    return elevation_picture(model, database, marker_of(markers_by_drawing(model), database));
}

namespace {

std::string file_safe(const std::string& id) {
    std::string out;
    for (char c : id) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return out;
}

}  // namespace

std::vector<Picture_file> project_pictures(const Model& model) {
    std::vector<Picture_file> out{{"plan.svg", plan_svg(model)}};
    std::set<std::string> names{out.front().name};
    const std::map<std::uint32_t, const Element*> markers = markers_by_drawing(model);
    for (const View& v : model.databases) {
        if (v.type != dt::DrawingDatabase) continue;
        const auto store = model.database_elements.find(v.number);
        if (store == model.database_elements.end() || store->second.size() == 0) continue;
        const Element* marker = marker_of(markers, v.number);
        const std::string id = file_safe(marker ? svg::detail_id(*marker) : "");
        std::string name = "elevation-" + (id.empty() ? std::to_string(v.number) : id) + ".svg";
        if (names.count(name)) name = "elevation-" + id + "-" + std::to_string(v.number) + ".svg";
        names.insert(name);
        out.push_back({name, elevation_picture(model, v.number, marker)});
    }
    return out;
}

void save_project_pictures(const Model& model, const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error(folder + ": " + ec.message());
    for (const Picture_file& p : project_pictures(model))
        replace_file((std::filesystem::path(folder) / p.name).string(), p.text);
}

}  // namespace host
