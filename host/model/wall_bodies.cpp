// Plan outlines and boundary bodies of walls (see wall_bodies.h for the rule they share).
#include "host/model/wall_bodies.h"

#include "host/model/element_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "api/record.h"
#include "host/model/text.h"
#include <optional>
#include <string>

namespace host {

namespace {

constexpr double kTiny = 1e-9;

struct Vec {
    double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
Vec vec(const Plan_point& p) { return {p.x, p.y}; }
Plan_point plan(Vec v, double sweep = 0) { return {v.x, v.y, sweep}; }

bool centred(std::int32_t location) { return location == 1 || location == 3; }

// Where the body lies across the reference line at one end: [lo, hi] along N.
struct span {
    double lo = 0, hi = 0;
};
span span_of(std::int32_t location, double thickness, double offset) {
    double lo = centred(location) ? -thickness / 2 : -offset;
    return {lo, lo + thickness};
}

// -1 when N is the reverse of the right normal n.
double n_sign(std::int32_t location) { return location == 0 || location == 3 ? -1.0 : 1.0; }

struct straight_frame {
    Vec start, end, normal;  // normal: N
    double length = 0;
    span at_start, at_end;
};

straight_frame frame_of(const Wall_shape& w) {
    straight_frame f;
    f.start = vec(w.start);
    f.end = vec(w.end);
    Vec d = f.end - f.start;
    f.length = std::hypot(d.x, d.y);
    Vec unit = f.length > 0 ? d * (1 / f.length) : Vec{1, 0};
    f.normal = Vec{unit.y, -unit.x} * n_sign(w.location);
    bool trapezoid = w.kind == 1;
    f.at_start = span_of(w.location, w.thickness, w.offset);
    f.at_end = trapezoid ? span_of(w.location, w.end_thickness, w.end_offset) : f.at_start;
    return f;
}

// The side at lo (0) or hi (1) at the distance u along the wall.
Vec side_point(const straight_frame& f, int side, double u) {
    double s = f.length > 0 ? u / f.length : 0;
    double w0 = side ? f.at_start.hi : f.at_start.lo;
    double w1 = side ? f.at_end.hi : f.at_end.lo;
    Vec a = f.start + f.normal * w0;
    Vec b = f.end + f.normal * w1;
    return a + (b - a) * s;
}

struct arc_frame {
    Vec centre;
    double radius = 0;      // of the reference arc
    double from = 0;        // polar angle of the start, counter-clockwise
    double sweep = 0;
    double radial = 1;      // +1 when N points away from the centre
    span across;
};

arc_frame arc_of(const Wall_shape& w) {
    arc_frame a;
    Vec s = vec(w.start), e = vec(w.end);
    Vec d = e - s;
    double chord = std::hypot(d.x, d.y);
    Vec left = chord > 0 ? Vec{-d.y / chord, d.x / chord} : Vec{0, 1};
    a.centre = (s + e) * 0.5 + left * (chord / 2 / std::tan(w.arc_angle / 2));
    a.radius = std::hypot(s.x - a.centre.x, s.y - a.centre.y);
    a.from = std::atan2(s.y - a.centre.y, s.x - a.centre.x);
    a.sweep = w.arc_angle;
    // The right normal points away from the centre on a counter-clockwise arc.
    a.radial = n_sign(w.location) * (w.arc_angle > 0 ? 1.0 : -1.0);
    a.across = span_of(w.location, w.thickness, w.offset);
    return a;
}

Vec arc_point(const arc_frame& a, double fraction, double across) {
    double t = a.from + a.sweep * fraction;
    double r = a.radius + across * a.radial;
    return {a.centre.x + r * std::cos(t), a.centre.y + r * std::sin(t)};
}

bool is_curved(const Wall_shape& w) { return w.kind == 0 && std::fabs(w.arc_angle) > 1e-9; }

// ---- straight, trapezoid and curved walls ----

// A point of a hole's contour in the wall's elevation: along the wall, above its base.
struct elevation_point {
    double u = 0, h = 0;
};

struct cut {
    double a = 0, b = 0;    // along the wall
    double v0 = 0, v1 = 0;  // above the base
    // Counter-clockwise, beginning with the sill from (a, v0) to (b, v0).
    std::vector<elevation_point> contour;
    bool notch() const { return v0 <= kTiny; }
};

// The outline an opening cuts: its rectangle, or, when its head is arched, the jambs up to
// the springing line and a circular segment of the given rise above them, in chords that
// turn through kFacetAngle at most.
std::vector<elevation_point> hole_contour(double a, double b, double v0, double v1, double rise) {
    if (rise <= kTiny) return {{a, v0}, {b, v0}, {b, v1}, {a, v1}};
    const double half = (b - a) / 2, spring = v1 - rise;
    const double radius = (half * half + rise * rise) / (2 * rise);
    const double centre_u = a + half, centre_h = v1 - radius;
    const double side = std::atan2(spring - centre_h, half);  // angle of the right springing point
    const double turn = std::numbers::pi - 2 * side;
    const int chords = std::max(2, int(std::ceil(turn / kFacetAngle - 1e-9)));
    std::vector<elevation_point> contour{{a, v0}, {b, v0}};
    for (int i = 0; i <= chords; ++i) {
        const double t = side + turn * i / chords;
        contour.push_back(i == 0 ? elevation_point{b, spring}
                          : i == chords ? elevation_point{a, spring}
                                        : elevation_point{centre_u + radius * std::cos(t), centre_h + radius * std::sin(t)});
    }
    return contour;
}

// The openings that fit inside the wall, in order along it; one reaching the wall's top or
// an end, or overlapping another, is not cut.
std::vector<cut> cuts_of(const Wall_shape& w, double length) {
    std::vector<cut> cuts;
    for (const Wall_opening& o : w.openings) {
        cut c{o.centre - o.width / 2, o.centre + o.width / 2, o.sill > kTiny ? o.sill : 0.0, o.sill + o.height, {}};
        if (c.a <= kTiny || c.b >= length - kTiny || c.v1 >= w.height - kTiny || c.b - c.a <= kTiny || c.v1 - c.v0 <= kTiny)
            continue;
        c.contour = hole_contour(c.a, c.b, c.v0, c.v1, std::min(o.arch_rise, std::min(c.b - c.a, c.v1 - c.v0) / 2));
        cuts.push_back(std::move(c));
    }
    std::sort(cuts.begin(), cuts.end(), [](const cut& x, const cut& y) { return x.a < y.a; });
    std::vector<cut> apart;
    for (cut& c : cuts)
        if (apart.empty() || c.a > apart.back().b + kTiny) apart.push_back(std::move(c));
    return apart;
}

// Where the wall's two sides lie at one distance along it.
struct station {
    double u = 0;
    Vec lo, hi;
};

// The stations of a straight or trapezoid wall: its two ends.
std::vector<station> straight_stations(const Wall_shape& w) {
    straight_frame f = frame_of(w);
    return {{0, side_point(f, 0, 0), side_point(f, 1, 0)}, {f.length, side_point(f, 0, f.length), side_point(f, 1, f.length)}};
}

// The stations of a curved wall, distances taken along its reference arc: facets that turn
// through kFacetAngle at most, and each opening in one flat facet of its own between
// stations at its jambs, so that the hole is cut through a plane face.
std::vector<station> curved_stations(const Wall_shape& w, const std::vector<cut>& cuts, double length) {
    arc_frame a = arc_of(w);
    const int facets = std::max(1, int(std::ceil(std::fabs(w.arc_angle) / kFacetAngle - 1e-9)));
    std::vector<double> at;
    for (int i = 0; i <= facets; ++i) {
        const double u = length * i / facets;
        const bool inside = std::any_of(cuts.begin(), cuts.end(), [u](const cut& c) { return u > c.a - kTiny && u < c.b + kTiny; });
        if (!inside) at.push_back(u);
    }
    for (const cut& c : cuts) at.insert(at.end(), {c.a, c.b});
    std::sort(at.begin(), at.end());
    std::vector<station> stations;
    for (double u : at) stations.push_back({u, arc_point(a, u / length, a.across.lo), arc_point(a, u / length, a.across.hi)});
    return stations;
}

double reference_length(const Wall_shape& w) {
    if (!is_curved(w)) return std::hypot(w.end.x - w.start.x, w.end.y - w.start.y);
    return arc_of(w).radius * std::fabs(w.arc_angle);
}

// A wall body as flat facets between stations: each facet's two sides with the notches of
// doors and the holes of windows in it, its top and its bottom; the two ends; the reveals of
// every hole along its contour.
class faceted_builder {
public:
    explicit faceted_builder(const Wall_shape& w) : wall_(w) {
        const double length = reference_length(w);
        cuts_ = cuts_of(w, length);
        stations_ = is_curved(w) ? curved_stations(w, cuts_, length) : straight_stations(w);
    }

    Body3D build() {
        const double H = wall_.height;
        auto [m1, m2, m3] = wall_.materials;
        for (std::size_t k = 0; k + 1 < stations_.size(); ++k) {
            const double u0 = stations_[k].u, u1 = stations_[k + 1].u;
            std::vector<const cut*> in;
            for (const cut& c : cuts_)
                if (c.a >= u0 - kTiny && c.b <= u1 + kTiny) in.push_back(&c);
            for (int side : {0, 1}) {
                std::vector<std::vector<std::int32_t>> loops(1);
                auto& outline = loops[0];
                outline.push_back(v(side, u0, 0));
                for (const cut* c : in)
                    if (c->notch()) {  // the contour backwards: up one jamb, over the head, down to the base
                        outline.push_back(v(side, c->contour[0].u, c->contour[0].h));
                        for (std::size_t i = c->contour.size(); i-- > 1;) outline.push_back(v(side, c->contour[i].u, c->contour[i].h));
                    }
                for (auto [u, h] : {std::pair{u1, 0.0}, {u1, H}, {u0, H}}) outline.push_back(v(side, u, h));
                // A door at the end of its facet (always so in a curved wall) has its jamb on
                // the facet's edge: the corner comes once.
                outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
                if (outline.size() > 1 && outline.front() == outline.back()) outline.pop_back();
                for (const cut* c : in)
                    if (!c->notch()) {
                        std::vector<std::int32_t> hole;
                        for (std::size_t i = c->contour.size(); i-- > 0;) hole.push_back(v(side, c->contour[i].u, c->contour[i].h));
                        loops.push_back(std::move(hole));
                    }
                if (side == 1) reverse_all(loops);
                b_.face(loops, side ? m2 : m1);
            }
            b_.face({{v(0, u0, H), v(0, u1, H), v(1, u1, H), v(1, u0, H)}}, m3);  // top
            double from = u0;
            for (const cut* c : in)
                if (c->notch()) {
                    bottom(from, c->a, m3);
                    from = c->b;
                }
            bottom(from, u1, m3);
        }
        const double L = stations_.back().u;
        b_.face({{v(0, 0, 0), v(0, 0, H), v(1, 0, H), v(1, 0, 0)}}, m3);  // start
        b_.face({{v(0, L, 0), v(1, L, 0), v(1, L, H), v(0, L, H)}}, m3);  // end
        for (const cut& c : cuts_) reveals(c, m3);
        return b_.take();
    }

private:
    // The side at lo (0) or hi (1) at the distance u, on the facet that holds it.
    Vec side_at(int side, double u) const {
        std::size_t k = 0;
        while (k + 2 < stations_.size() && u > stations_[k + 1].u) ++k;
        const station& p = stations_[k];
        const station& q = stations_[k + 1];
        const double s = q.u > p.u ? (u - p.u) / (q.u - p.u) : 0;
        const Vec a = side ? p.hi : p.lo, b = side ? q.hi : q.lo;
        return a + (b - a) * s;
    }

    std::int32_t v(int side, double u, double h) {
        auto key = std::tuple(side, u, h);
        auto it = vertices_.find(key);
        if (it != vertices_.end()) return it->second;
        Vec p = side_at(side, u);
        std::int32_t index = b_.vertex(p.x, p.y, wall_.bottom + h);
        vertices_.emplace(key, index);
        return index;
    }

    static void reverse_all(std::vector<std::vector<std::int32_t>>& loops) {
        for (auto& loop : loops) std::reverse(loop.begin(), loop.end());
    }

    void bottom(double from, double to, std::uint16_t material) {
        if (to - from <= kTiny) return;
        b_.face({{v(0, from, 0), v(1, from, 0), v(1, to, 0), v(0, to, 0)}}, material);
    }

    // One face across the wall along every edge of the contour; a notch is open at its sill.
    void reveals(const cut& c, std::uint16_t material) {
        const std::size_t n = c.contour.size();
        for (std::size_t i = c.notch() ? 1 : 0; i < n; ++i) {
            const elevation_point& p = c.contour[i];
            const elevation_point& q = c.contour[(i + 1) % n];
            b_.face({{v(0, p.u, p.h), v(0, q.u, q.h), v(1, q.u, q.h), v(1, p.u, p.h)}}, material);
        }
    }

    const Wall_shape& wall_;
    std::vector<cut> cuts_;
    std::vector<station> stations_;
    Body_builder b_;
    std::map<std::tuple<int, double, double>, std::int32_t> vertices_;
};

// ---- polygon walls ----

Body3D polygon_body(const Wall_shape& w) {
    auto [m1, m2, m3] = w.materials;
    (void)m2;
    Body_builder b;
    std::vector<std::vector<std::int32_t>> bottoms, tops;
    for (const auto& contour : w.polygon) {
        std::vector<std::int32_t> lower, upper;
        for (const Plan_point& p : contour) {
            lower.push_back(b.vertex(p.x, p.y, w.bottom));
            upper.push_back(b.vertex(p.x, p.y, w.bottom + w.height));
        }
        for (std::size_t i = 0; i < contour.size(); ++i) {
            std::size_t j = (i + 1) % contour.size();
            b.face({{lower[i], lower[j], upper[j], upper[i]}}, m1);
        }
        std::reverse(lower.begin(), lower.end());
        bottoms.push_back(lower);
        tops.push_back(upper);
    }
    if (bottoms.empty()) return b.take();
    b.face(bottoms, m3);
    b.face(tops, m3);
    return b.take();
}

// The contours of a polygon wall's memo: coordinate runs closed by a repeat of their first
// vertex, each vertex with the sweep of its arc record.
std::vector<std::vector<Plan_point>> memo_polygon(const Element& wall) {
    namespace lm = layout::memo;
    auto part = [&wall](std::size_t offset) -> const std::vector<std::uint8_t>& {
        static const std::vector<std::uint8_t> none;
        auto it = wall.memo.find(offset);
        return it == wall.memo.end() ? none : it->second;
    };
    const auto& coords = part(lm::Coords.offset);
    const auto& ends = part(lm::ContourEnds.offset);
    const auto& arcs = part(lm::Arcs.offset);
    std::vector<std::vector<Plan_point>> contours;
    std::size_t n = coords.size() / 16;
    for (std::size_t k = 1; k < ends.size() / 4; ++k) {
        std::int32_t from = api::get<std::int32_t>(ends.data(), (k - 1) * 4) + 1;
        std::int32_t to = api::get<std::int32_t>(ends.data(), k * 4);
        if (from < 1 || to <= from || std::size_t(to) >= n) break;
        std::vector<Plan_point> contour;
        for (std::int32_t i = from; i < to; ++i) {
            Plan_point p{api::get<double>(coords.data(), std::size_t(i) * 16), api::get<double>(coords.data(), std::size_t(i) * 16 + 8), 0};
            for (std::size_t a = 0; a + api::rec::memo::ArcSize <= arcs.size(); a += api::rec::memo::ArcSize)
                if (api::get<std::int32_t>(arcs.data(), a) == i) p.sweep = api::get<double>(arcs.data(), a + 8);
            contour.push_back(p);
        }
        contours.push_back(std::move(contour));
    }
    return contours;
}

}  // namespace

namespace {

// A single length parameter of an opening: its own value when it holds the parameter,
// else its part's default; nothing when neither has it.
template <typename List>
std::optional<double> single_length(const List& parameters, const std::string& name) {
    for (const ParameterView p : parameters)
        if (p.type == ParamType::Length && !p.is_array() && !p.numbers.empty() && text::equal_ignoring_ascii_case(p.name, name))
            return p.numbers.front();
    return std::nullopt;
}

std::optional<double> opening_length(const Model& model, const Element& o, const std::string& name) {
    if (auto own = single_length(o.parameters, name)) return own;
    const LibraryPart* part = model.part(std::int32_t(o.field<std::uint32_t>(layout::opening::LibraryIndex)));
    return part ? single_length(part->parameters, name) : std::nullopt;
}

}  // namespace

// The hole an opening cuts: its width and height grown by the oversizes its part asks
// for (the "gs_" set when the part has one, else the "ac_" set), left and right exchanged
// when it is mirrored; an arched head when its part gives the length "arch_rise".
Wall_opening hole_of(const Model& model, const Element& o) {
    namespace el = api::rec::element;
    namespace lo = layout::opening;
    const std::string set = opening_length(model, o, "gs_left_oversize") ? "gs_" : "ac_";
    auto oversize = [&](const char* side) { return opening_length(model, o, set + side + "_oversize").value_or(0.0); };
    double left = oversize("left"), right = oversize("right");
    if (o.field<std::uint8_t>(lo::Mirrored)) std::swap(left, right);
    const double d = o.field<double>(el::OpeningDistance), w = o.field<double>(lo::Width);
    const double sill = o.field<double>(el::OpeningSill), h = o.field<double>(lo::Height);
    const double from = d - w / 2 - left, to = d + w / 2 + right;
    const double bottom = sill - oversize("lower"), top = sill + h + oversize("upper");
    return {(from + to) / 2, to - from, bottom, top - bottom, std::max(0.0, opening_length(model, o, "arch_rise").value_or(0.0))};
}

Wall_shape wall_shape(const Model& model, const Element& e, bool with_openings) {
    namespace el = api::rec::element;
    namespace lo = layout::opening;
    Wall_shape w;
    w.kind = std::int32_t(e.field<std::uint32_t>(el::WallKind));
    w.location = e.field<std::int32_t>(el::WallReferenceLocation);
    w.start = {e.field<double>(el::WallStart), e.field<double>(el::WallStart + 8)};
    w.end = {e.field<double>(el::WallEnd), e.field<double>(el::WallEnd + 8)};
    w.arc_angle = e.field<double>(el::WallArcAngle);
    w.thickness = e.field<double>(el::WallThickness);
    w.end_thickness = e.field<double>(el::WallEndThickness);
    w.offset = e.field<double>(el::WallOffset);
    w.end_offset = e.field<double>(el::WallEndOffset);
    w.height = e.field<double>(el::WallHeight);
    const Story* story = model.story(e.story);
    w.bottom = (story ? story->level : 0.0) + e.field<double>(el::WallBaseHeight);
    w.materials = {std::uint16_t(e.field<std::int16_t>(el::WallMaterial1)), std::uint16_t(e.field<std::int16_t>(el::WallMaterial2)),
                   std::uint16_t(e.field<std::int16_t>(el::WallMaterial3))};
    if (w.kind == std::int32_t(layout::kWallPolygon)) w.polygon = memo_polygon(e);
    if (!with_openings) return w;
    for (const GS::Guid& g : model.elements.owned_by(e.guid)) {
        const Element* o = model.element(g);
        if (!o || (o->type != kWindowType && o->type != kDoorType)) continue;
        w.openings.push_back(hole_of(model, *o));
    }
    return w;
}

std::vector<Body3D> opening_bodies(const Model& model, const Element& o) {
    const Element* wall = model.element(o.owner);
    if (!wall) return {};
    double w = o.field<double>(layout::opening::Width) / 2;
    double h = o.field<double>(layout::opening::Height);
    double t = wall->field<double>(api::rec::element::WallThickness) / 2;
    Body_builder b;
    auto v000 = b.vertex(-w, 0, -t), v100 = b.vertex(w, 0, -t), v110 = b.vertex(w, h, -t), v010 = b.vertex(-w, h, -t);
    auto v001 = b.vertex(-w, 0, t), v101 = b.vertex(w, 0, t), v111 = b.vertex(w, h, t), v011 = b.vertex(-w, h, t);
    std::uint16_t m = std::uint16_t(wall->field<std::int16_t>(api::rec::element::WallMaterial3));
    b.face({{v000, v010, v110, v100}}, m);
    b.face({{v001, v101, v111, v011}}, m);
    b.face({{v000, v100, v101, v001}}, m);
    b.face({{v010, v011, v111, v110}}, m);
    b.face({{v000, v001, v011, v010}}, m);
    b.face({{v100, v110, v111, v101}}, m);
    return {b.take()};
}

std::vector<std::vector<Plan_point>> wall_outline(const Wall_shape& w) {
    if (w.kind == 2) return w.polygon;
    if (is_curved(w)) {
        arc_frame a = arc_of(w);
        Vec A = arc_point(a, 0, a.across.lo), B = arc_point(a, 1, a.across.lo);
        Vec C = arc_point(a, 1, a.across.hi), D = arc_point(a, 0, a.across.hi);
        return {{plan(A, w.arc_angle), plan(B), plan(C, -w.arc_angle), plan(D)}};
    }
    straight_frame f = frame_of(w);
    return {{plan(side_point(f, 0, 0)), plan(side_point(f, 0, f.length)), plan(side_point(f, 1, f.length)),
             plan(side_point(f, 1, 0))}};
}

std::vector<Plan_point> opening_outline(const Wall_shape& w, const Wall_opening& o) {
    if (w.kind == 2) return {};
    const double from = o.centre - o.width / 2, to = o.centre + o.width / 2;
    if (is_curved(w)) {  // the flat facet between the jambs
        arc_frame a = arc_of(w);
        const double length = reference_length(w);
        return {plan(arc_point(a, from / length, a.across.lo)), plan(arc_point(a, to / length, a.across.lo)),
                plan(arc_point(a, to / length, a.across.hi)), plan(arc_point(a, from / length, a.across.hi))};
    }
    straight_frame f = frame_of(w);
    return {plan(side_point(f, 0, from)), plan(side_point(f, 0, to)), plan(side_point(f, 1, to)),
            plan(side_point(f, 1, from))};
}

std::vector<Body3D> wall_bodies(const Wall_shape& w) {
    if (w.kind == 2) return {polygon_body(w)};
    return {faceted_builder(w).build()};
}

}  // namespace host
