// The framing engine: plates, studs at the set centres, end and junction studs, opening
// framing, nog rows, battens and sheets of a frame, laid out in its elevation coordinates.
// Every member is a box cut to the frame's outline by the polygon booleans, so raked and
// stepped tops need no case of their own.
#include "host/parts/frame_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/geometry/Polygon2DData.hpp"

namespace host {

namespace {

constexpr double kEps = 1e-7;       // lengths closer than this are the same
constexpr double kTall = 1.0e3;     // above any wall: boxes open upwards are cut by the outline
constexpr double kHalfTurn = 3.14159265358979323846;

using Polygon = std::vector<Ring>;  // outline, then holes

struct Box {
    double x0, y0, x1, y1;
};

Ring ring_of(const Box& b) { return {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}}; }

std::vector<Polygon> boolean(Geometry::PolygonOperation op, const Polygon& a, const Polygon& b) {
    // The operands and results in the geometry's own form, kept from one boolean to the next
    // so that a layout's many booleans do not each allocate them again.
    struct Buffers {
        std::vector<Geometry::Coord2D> ca, cb;
        std::vector<UInt32> sa, sb;
        Geometry::PlainPolygon2DResults res;
    };
    thread_local Buffers buffers;
    auto& [ca, cb, sa, sb, res] = buffers;
    auto flatten = [](const Polygon& p, std::vector<Geometry::Coord2D>& c, std::vector<UInt32>& s) {
        c.clear();
        s.clear();
        for (const Ring& r : p) {
            if (r.size() < 3) continue;
            for (const FramePt& q : r) c.push_back({q.x, q.y});
            s.push_back(UInt32(r.size()));
        }
    };
    flatten(a, ca, sa);
    flatten(b, cb, sb);
    Geometry::PlainPolygon2D pa{ca.data(), sa.data(), Int32(sa.size())};
    Geometry::PlainPolygon2D pb{cb.data(), sb.data(), Int32(sb.size())};
    res.Clear();
    std::vector<Polygon> out;
    if (Geometry::PlainPolygon2DBoolean(op, pa, pb, &res) != 0) return out;
    std::size_t at = 0, contour = 0;
    for (UInt32 n : res.polygonContours) {
        Polygon p;
        for (UInt32 c = 0; c < n; ++c, ++contour) {
            Ring r;
            for (UInt32 k = 0; k < res.contourSizes[contour]; ++k, ++at) r.push_back({res.coords[at].x, res.coords[at].y});
            p.push_back(std::move(r));
        }
        if (!p.empty() && std::abs(ring_area(p.front())) > kEps * kEps) out.push_back(std::move(p));
    }
    return out;
}

std::vector<Polygon> intersect(const Polygon& a, const Polygon& b) { return boolean(Geometry::PolygonOperation::Intersection, a, b); }

Box bounds(const Ring& r);
bool boxes_overlap(const Box& a, const Box& b);

// The pieces less every polygon of `cuts` that meets the box of them all. A cut is taken
// only from the pieces whose box it meets, so that a strip along a long wall pays once for
// each opening it meets; a piece clear of every cut so far goes through the boolean once all
// the same, so that its outline is written as the boolean writes it.
std::vector<Polygon> subtract_all(std::vector<Polygon> pieces, const std::vector<Polygon>& cuts) {
    Box reach{0, 0, 0, 0};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Box b = bounds(pieces[i].front());
        reach = i == 0 ? b : Box{std::min(reach.x0, b.x0), std::min(reach.y0, b.y0), std::max(reach.x1, b.x1), std::max(reach.y1, b.y1)};
    }
    std::vector<std::pair<Polygon, bool>> cut_yet;  // each piece, and whether a boolean wrote it
    for (Polygon& p : pieces) cut_yet.push_back({std::move(p), false});
    for (const Polygon& c : cuts) {
        const Box cut = bounds(c.front());
        if (!boxes_overlap(reach, cut)) continue;
        std::vector<std::pair<Polygon, bool>> next;
        for (auto& [p, written] : cut_yet) {
            if (written && !boxes_overlap(bounds(p.front()), cut)) {
                next.push_back({std::move(p), true});
                continue;
            }
            for (Polygon& q : boolean(Geometry::PolygonOperation::Difference, p, c)) next.push_back({std::move(q), true});
        }
        cut_yet = std::move(next);
    }
    pieces.clear();
    for (auto& [p, written] : cut_yet) pieces.push_back(std::move(p));
    return pieces;
}

Box bounds(const Ring& r) {
    Box b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
          -std::numeric_limits<double>::max()};
    for (const FramePt& p : r) {
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

bool overlap(double a0, double a1, double b0, double b1) { return a0 < b1 - kEps && b0 < a1 - kEps; }
bool boxes_overlap(const Box& a, const Box& b) { return overlap(a.x0, a.x1, b.x0, b.x1) && overlap(a.y0, a.y1, b.y0, b.y1); }

// Distinct rows of a type table, in the order first met.
template <class T>
int type_row(std::vector<T>& table, const T& t) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == t) return int(i);
    table.push_back(t);
    return int(table.size()) - 1;
}

// Items with a span along x, kept by their left end, so that those over an interval are
// found without a pass over them all: what keeps the cost of a layout per member flat as
// the frame grows.
template <class T>
class ByX {
public:
    void add(double x0, double x1, T item) {
        widest_ = std::max(widest_, x1 - x0);
        items_.emplace(x0, std::move(item));
    }
    // Calls `f` on every item whose span may overlap (a, b), by their left ends.
    template <class F>
    void each(double a, double b, F f) const {
        for (auto it = items_.lower_bound(a - widest_ - kEps); it != items_.end() && it->first < b + kEps; ++it) f(it->second);
    }
    template <class F>
    bool any(double a, double b, F f) const {
        bool found = false;
        each(a, b, [&](const T& item) { found = found || f(item); });
        return found;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::multimap<double, T> items_;
    double widest_ = 0;
};

// One member kind's texts.
struct Kind {
    const char16_t* name;
    const char16_t* purpose;
    const char16_t* label;
};
constexpr Kind kBottomPlate{u"bottom plate", u"Plate", u"BP"};
constexpr Kind kTopPlate{u"top plate", u"Plate", u"TP"};
constexpr Kind kStud{u"stud", u"Stud", u"S"};
constexpr Kind kEndStud{u"end stud", u"Stud", u"ES"};
constexpr Kind kBackingStud{u"backing stud", u"Stud", u"BS"};
constexpr Kind kKingStud{u"king stud", u"Stud", u"KS"};
constexpr Kind kJackStud{u"jack stud", u"Stud", u"JS"};
constexpr Kind kCrippleStud{u"cripple stud", u"Stud", u"CS"};
constexpr Kind kSillTrimmer{u"sill trimmer", u"Trimmer", u"ST"};
constexpr Kind kLintel{u"lintel", u"Lintel", u"L"};
constexpr Kind kNog{u"nog", u"Nog", u"N"};
constexpr Kind kBatten{u"batten", u"Batten", u"B"};

// The member's own axes: x along `direction` from the outline's lowest corner in those
// axes, y across it; the insertion point is that corner in the elevation.
void place_member(LaidMember& m) {
    const double c = std::cos(m.direction), s = std::sin(m.direction);
    double u0 = std::numeric_limits<double>::max(), v0 = u0, u1 = -u0;
    for (const FramePt& p : m.outline) {
        const double u = p.x * c + p.y * s, v = -p.x * s + p.y * c;
        u0 = std::min(u0, u), v0 = std::min(v0, v), u1 = std::max(u1, u);
    }
    m.position = {u0 * c - v0 * s, u0 * s + v0 * c};
    m.local.clear();
    m.local.reserve(m.outline.size());
    for (const FramePt& p : m.outline) {
        const double dx = p.x - m.position.x, dy = p.y - m.position.y;
        m.local.push_back({dx * c + dy * s, -dx * s + dy * c});
    }
    m.length = u1 - u0;
}

// The lintel depth for a clear span: the first row whose span reaches it, else the last.
double lintel_depth(const OpeningRule& r, double span) {
    const std::size_t n = std::min(r.lintel_spans.size(), r.lintel_depths.size());
    for (std::size_t i = 0; i < n; ++i)
        if (span <= r.lintel_spans[i] + kEps) return r.lintel_depths[i];
    return n ? r.lintel_depths[n - 1] : 0.0;
}

class SkinLayout {
public:
    SkinLayout(const FrameInput& in, const SkinRules& rules, int skin, FrameLayout& out)
        : in_(in), rules_(rules), skin_(skin), out_(out) {
        frame_ = {in.outline};
        const Box b = bounds(in.outline);
        x0_ = b.x0, x1_ = b.x1, y0_ = b.y0;
        for (const FrameOpening& o : in.openings) {
            const double l = std::max(o.left, x0_), r = std::min(o.right, x1_);
            if (r - l > kEps && o.top - o.bottom > kEps) {
                openings_by_x_.add(l, r, openings_.size());
                openings_.push_back({l, o.bottom, r, o.top});
            }
        }
        // The common grid is measured from the wall's outer corner where the frame stops
        // against its partner, so that sheets starting at the corner land on studs.
        datum_ = x0_;
        if (in.start.kind == 3) datum_ -= in.start.partner_thickness;
    }

    void framing() {
        const FramingRules& f = rules_.framing;
        if (!f.studs || !(f.stud.thick > kEps) || !(f.centres > kEps)) return;
        if (f.corner_correction == false) datum_ = x0_;
        datum_ += f.datum;
        b_ = f.stud.thick;
        // Plates
        const double bottom_depth = f.bottom_plate.thick, top_depth = f.top_plate.thick;
        y_bot_ = y0_ + f.bottom_plates * bottom_depth;
        std::vector<Polygon> door_cuts;
        for (const FrameOpening& o : openings_)
            if (is_door(o) && f.doors && f.door.cut_bottom_plate) door_cuts.push_back({ring_of({o.left, y0_ - 1, o.right, y_bot_ + 1})});
        for (int i = 0; i < f.bottom_plates; ++i) {
            const Polygon band{ring_of({x0_ - 1, y0_ + i * bottom_depth, x1_ + 1, y0_ + (i + 1) * bottom_depth})};
            for (Polygon& p : subtract_all(intersect(frame_, band), door_cuts)) add(kBottomPlate, f.bottom_plate, std::move(p.front()), 0);
        }
        // The frame below each top plate's upper side, and below the lowest plate: each
        // plate is the band between two of them.
        std::vector<std::vector<Polygon>> below;
        for (int i = 0; i <= std::max(f.top_plates, 0); ++i) below.push_back(below_top(i * top_depth));
        const std::vector<std::pair<Polygon, double>> top_slabs = f.top_plates > 0 ? slabs() : std::vector<std::pair<Polygon, double>>();
        for (int i = 0; i < f.top_plates; ++i) {
            for (const Polygon& band : subtract_all(below[std::size_t(i)], below[std::size_t(i) + 1]))
                for (const auto& [slab, slope] : top_slabs)
                    for (Polygon& p : intersect(band, slab)) add(kTopPlate, f.top_plate, std::move(p.front()), slope);
        }
        plates_depth_ = f.top_plates * top_depth;
        studs_ = std::move(below.back());
        // Vertical members by priority: ends, openings, junction backing, the common grid.
        end_studs(true, in_.start);
        end_studs(false, in_.end);
        for (const FrameOpening& o : openings_) opening(o);
        for (const FrameTee& t : in_.tees) tee(t);
        common_studs();
        nogs();
    }

    void battens() {
        const BattenRules& r = rules_.battens;
        const double w = r.batten.thick, s = r.spacing;
        if (!r.present || !(w > kEps) || !(s > w)) return;
        const Box b = bounds(in_.outline);
        auto strip = [&](const Box& box, double direction) {
            for (Polygon& p : subtract_all(intersect(frame_, {ring_of(box)}), holes_over(box.x0, box.x1))) {
                const Box pb = bounds(p.front());
                if (std::min(pb.x1 - pb.x0, pb.y1 - pb.y0) > w - kEps && std::max(pb.x1 - pb.x0, pb.y1 - pb.y0) > w + kEps)
                    add(kBatten, r.batten, std::move(p.front()), direction);
            }
        };
        if (r.vertical) {
            for (double x = b.x0; x + w <= b.x1 + kEps; x += s) strip({x, b.y0, x + w, b.y1 + 1}, kHalfTurn / 2);
        } else {
            for (double y = b.y0; y + w <= b.y1 + kEps; y += s) strip({b.x0 - 1, y, b.x1 + 1, y + w}, 0);
        }
    }

    void sheets() {
        const PanelRules& r = rules_.panels;
        const double w = r.type.sheet_width, h = r.type.sheet_length;
        if (!r.present || !(w > kEps) || !(h > kEps)) return;
        const int type = type_row(out_.panel_types, r.type);
        out_.skin_panel_type[std::size_t(skin_ - 1)] = type + 1;
        const Box b = bounds(in_.outline);
        const double first = datum_ + std::floor((b.x0 - datum_) / w + kEps) * w;
        for (double y = b.y0; y < b.y1 - kEps; y += h)
            for (double x = first; x < b.x1 - kEps; x += w)
                for (Polygon& p : subtract_all(intersect(frame_, {ring_of({x, y, x + w, y + h})}), holes_over(x, x + w))) {
                    LaidPanel panel;
                    panel.type = type;
                    panel.skin = skin_;
                    const Box pb = bounds(p.front());
                    panel.position = {pb.x0, pb.y0};
                    panel.width = pb.x1 - pb.x0;
                    panel.length = pb.y1 - pb.y0;
                    for (const Ring& ring : p) {
                        Ring local;
                        for (const FramePt& q : ring) local.push_back({q.x - pb.x0, q.y - pb.y0});
                        panel.contours.push_back(std::move(local));
                    }
                    out_.panels.push_back(std::move(panel));
                }
    }

private:
    struct Open {
        FrameOpening box;
        const OpeningRule* rule;
        double head;  // top of the lintel
        double sill;  // underside of the sill trimmer (the opening's bottom without one)
    };

    // The openings over (a, b) as holes to cut.
    std::vector<Polygon> holes_over(double a, double b) const {
        std::vector<Polygon> holes;
        openings_by_x_.each(a, b, [&](std::size_t i) {
            const FrameOpening& o = openings_[i];
            holes.push_back({ring_of({o.left, o.bottom, o.right, o.top})});
        });
        return holes;
    }

    bool is_door(const FrameOpening& o) const { return o.bottom <= y_bot_ + kEps || o.bottom <= y0_ + kEps; }

    // The frame less a band of `depth` under its top: the frame shifted down, cut by itself.
    std::vector<Polygon> below_top(double depth) const {
        Ring shifted = in_.outline;
        for (FramePt& p : shifted) p.y -= depth;
        return intersect(frame_, {shifted});
    }

    // The vertical slabs between the breaks of the frame's top, each with its slope, so that
    // each top plate is one straight piece.
    std::vector<std::pair<Polygon, double>> slabs() const {
        // The top breaks where its slope changes or it steps.
        std::vector<double> xs;
        constexpr double probe = 1e-4;
        for (const FramePt& p : in_.outline)
            if (p.x > x0_ + probe && p.x < x1_ - probe &&
                std::abs(top_at(p.x - probe) + top_at(p.x + probe) - 2 * top_at(p.x)) > 1e-9)
                xs.push_back(p.x);
        xs.push_back(x0_);
        xs.push_back(x1_);
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return b - a < kEps; }), xs.end());
        std::vector<std::pair<Polygon, double>> out;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const double a = xs[i], b = xs[i + 1];
            out.push_back({{ring_of({a, y0_ - 1, b, y0_ + kTall})}, std::atan2(top_at(b - kEps) - top_at(a + kEps), b - a - 2 * kEps)});
        }
        return out;
    }

    // The frame's top at x: the highest crossing of the outline with the vertical there.
    double top_at(double x) const {
        double top = y0_;
        const Ring& r = in_.outline;
        for (std::size_t i = 0; i < r.size(); ++i) {
            const FramePt& a = r[i];
            const FramePt& b = r[(i + 1) % r.size()];
            if ((a.x - x) * (b.x - x) > 0 || std::abs(b.x - a.x) < kEps) continue;
            top = std::max(top, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
        }
        return top;
    }

    void add(const Kind& kind, const MemberType& type, Ring outline, double direction) {
        LaidMember m;
        m.name = kind.name, m.purpose = kind.purpose, m.label = kind.label;
        m.type = type_row(out_.member_types, type);
        m.skin = skin_;
        m.outline = std::move(outline);
        m.direction = direction;
        m.z = rules_.z;
        place_member(m);
        out_.members.push_back(std::move(m));
    }

    // A vertical member over [a, b] from y0 up to y1 (or the underside of the top plates).
    // Answers whether anything of it lies within the frame.
    bool vertical(const Kind& kind, double a, double b, double y0, double y1 = kTall) {
        bool any = false;
        for (Polygon& p : intersect_all(studs_, {ring_of({a, y0, b, y1})})) {
            add(kind, rules_.framing.stud, std::move(p.front()), kHalfTurn / 2);
            any = true;
        }
        if (any) verticals_.add(a, b, Box{a, y0, b, std::min(y1, kTall)});
        return any;
    }

    static std::vector<Polygon> intersect_all(const std::vector<Polygon>& region, const Polygon& box) {
        std::vector<Polygon> out;
        for (const Polygon& r : region)
            for (Polygon& p : intersect(r, box)) out.push_back(std::move(p));
        return out;
    }

    bool collides(double a, double b, double clearance) const {
        return verticals_.any(a - clearance, b + clearance, [&](const Box& v) {
            return a < v.x1 + clearance - kEps && v.x0 - clearance + kEps < b;
        });
    }

    // A stud that fits: dropped where it would overlap one placed before it.
    void vertical_if_free(const Kind& kind, double a, double b, double y0, double y1 = kTall) {
        if (a < x0_ - kEps || b > x1_ + kEps || collides(a, b, 0)) return;
        vertical(kind, a, b, y0, y1);
    }

    void end_studs(bool at_start, const FrameEnd& end) {
        const EndRule& r = rules_.framing.ends[int(end_kind_of(end.kind))];
        for (int k = 0; k < r.end_studs; ++k) {
            const double a = at_start ? x0_ + k * b_ : x1_ - (k + 1) * b_;
            vertical_if_free(kEndStud, a, a + b_, y_bot_);
        }
        const double inset = std::max(end.partner_thickness, r.end_studs * b_);
        for (int k = 0; k < r.backing_studs; ++k) {
            const double a = at_start ? x0_ + inset + k * b_ : x1_ - inset - (k + 1) * b_;
            vertical_if_free(kBackingStud, a, a + b_, y_bot_);
        }
    }

    const OpeningRule* rule_of(const FrameOpening& o) const {
        const FramingRules& f = rules_.framing;
        if (is_door(o)) return f.doors ? &f.door : nullptr;
        return f.windows ? &f.window : nullptr;
    }

    void opening(const FrameOpening& o) {
        const OpeningRule* r = rule_of(o);
        if (!r) return;
        const double head = std::min(o.top, stud_top_min(o.left - r->jacks * b_, o.right + r->jacks * b_));
        for (int k = 0; k < r->jacks; ++k) {
            vertical_if_free(kJackStud, o.left - (k + 1) * b_, o.left - k * b_, y_bot_, head);
            vertical_if_free(kJackStud, o.right + k * b_, o.right + (k + 1) * b_, y_bot_, head);
        }
        for (int k = 0; k < r->kings; ++k) {
            const double in = (r->jacks + k) * b_;
            vertical_if_free(kKingStud, o.left - in - b_, o.left - in, y_bot_);
            vertical_if_free(kKingStud, o.right + in, o.right + in + b_, y_bot_);
        }
        const double depth = lintel_depth(*r, o.right - o.left);
        Open open{o, r, o.top + depth, o.bottom};
        if (depth > kEps && o.top < head + kEps) {
            for (Polygon& p : intersect_all(studs_, {ring_of({o.left - r->jacks * b_, o.top, o.right + r->jacks * b_, o.top + depth})})) {
                MemberType lintel = rules_.framing.stud;
                lintel.macro = r->lintel_macro;
                lintel.thick = depth;
                lintel.description = u"lintel";
                const Box placed = bounds(p.front());
                add(kLintel, lintel, std::move(p.front()), 0);
                add_horizontal(placed);
            }
        }
        if (!is_door(o) && r->sill_trimmer && o.bottom - b_ > y_bot_ + kEps) {
            const Box sill{o.left, o.bottom - b_, o.right, o.bottom};
            for (Polygon& p : intersect_all(studs_, {ring_of(sill)})) {
                const Box placed = bounds(p.front());
                add(kSillTrimmer, rules_.framing.stud, std::move(p.front()), 0);
                add_horizontal(placed);
            }
            open.sill = o.bottom - b_;
        }
        opens_by_x_.add(o.left, o.right, opens_.size());
        opens_.push_back(open);
    }

    void add_horizontal(const Box& b) { horizontals_.add(b.x0, b.x1, b); }

    // The lowest underside of the top plates over [a, b]: the frame's top is straight
    // between the outline's vertices, so its least is at one of them or at an end.
    double stud_top_min(double a, double b) const {
        double top = std::min(top_at(a), top_at(b));
        for (const FramePt& p : in_.outline)
            if (p.x > a && p.x < b) top = std::min(top, top_at(p.x));
        return top - plates_depth_;
    }

    void tee(const FrameTee& t) {
        const int n = rules_.framing.tee_backing;
        if (n <= 0 || !(t.thickness > kEps)) return;
        std::vector<double> starts;
        if (n >= 2 && t.thickness >= 2 * b_) starts = {t.distance - t.thickness / 2, t.distance + t.thickness / 2 - b_};
        else starts = {t.distance - b_ / 2};
        for (double a : starts) {
            const bool in_opening = openings_by_x_.any(a, a + b_, [&](std::size_t i) {
                return overlap(a, a + b_, openings_[i].left, openings_[i].right);
            });
            if (!in_opening) vertical_if_free(kBackingStud, a, a + b_, y_bot_);
        }
    }

    void common_studs() {
        const FramingRules& f = rules_.framing;
        const double first = std::ceil((x0_ - datum_) / f.centres - kEps);
        for (double k = first;; k += 1) {
            const double c = datum_ + k * f.centres, a = c - b_ / 2, b = c + b_ / 2;
            if (a > x1_ - kEps) break;
            if (a < x0_ - kEps || b > x1_ + kEps) continue;
            const Open* inside = nullptr;
            bool crosses = false;
            opens_by_x_.each(a, b, [&](std::size_t i) {
                const Open& o = opens_[i];
                if (a > o.box.left - kEps && b < o.box.right + kEps) inside = &o;
                else if (overlap(a, b, o.box.left, o.box.right)) crosses = true;
            });
            if (inside) {
                cripples(*inside, a, b);
                continue;
            }
            if (crosses || collides(a, b, b_)) continue;
            vertical(kStud, a, b, y_bot_);
        }
    }

    void cripples(const Open& o, double a, double b) {
        if (o.rule->cripples_above) vertical(kCrippleStud, a, b, o.head);
        if (!is_door(o.box) && o.rule->cripples_below && o.sill > y_bot_ + kEps) vertical(kCrippleStud, a, b, y_bot_, o.sill);
    }

    void nogs() {
        const FramingRules& f = rules_.framing;
        const double d = f.nog.thick;
        if (!f.nogs || !(d > kEps) || !(f.nog_spacing > kEps)) return;
        const double clear = stud_top_min(x0_, x1_) - y_bot_;
        if (!(clear > kEps)) return;
        const int rows = std::max(0, int(std::ceil(clear / f.nog_spacing - kEps)) - 1);
        for (int row = 1; row <= rows; ++row) {
            const double centre = y_bot_ + row * clear / (rows + 1);
            double from = x0_;
            int gap = 0;
            auto fill = [&](double to) {
                const double lift = f.nog_staggered && gap++ % 2 == 1 ? d : 0.0;
                const Box nog{from, centre - d / 2 + lift, to, centre + d / 2 + lift};
                if (to - from > b_ + kEps)
                    for (Polygon& p : free_nog(nog)) add(kNog, f.nog, std::move(p.front()), 0);
            };
            for (const auto& [x, v] : verticals_) {
                if (!overlap(v.y0, v.y1, centre - d, centre + d + (f.nog_staggered ? d : 0))) continue;
                if (v.x0 > from + kEps) fill(v.x0);
                from = std::max(from, v.x1);
            }
            if (x1_ > from + kEps) fill(x1_);
        }
    }

    // The pieces of a nog that stays clear of openings, sills and lintels and lies whole
    // under the top plates; none for a nog that does not.
    std::vector<Polygon> free_nog(const Box& nog) const {
        const auto framed = [&](std::size_t i) {
            const Open& o = opens_[i];
            return boxes_overlap(nog, {o.box.left, std::min(o.box.bottom, o.sill), o.box.right, o.head});
        };
        const auto open = [&](std::size_t i) {
            const FrameOpening& o = openings_[i];
            return boxes_overlap(nog, {o.left, o.bottom, o.right, o.top});
        };
        if (opens_by_x_.any(nog.x0, nog.x1, framed) || openings_by_x_.any(nog.x0, nog.x1, open)) return {};
        if (horizontals_.any(nog.x0, nog.x1, [&](const Box& h) { return boxes_overlap(nog, h); })) return {};
        std::vector<Polygon> pieces = intersect_all(studs_, {ring_of(nog)});
        double area = 0;
        for (const Polygon& p : pieces) area += ring_area(p.front());
        if (!(area > (nog.x1 - nog.x0) * (nog.y1 - nog.y0) - 1e-9)) return {};
        return pieces;
    }

    const FrameInput& in_;
    const SkinRules& rules_;
    const int skin_;
    FrameLayout& out_;
    Polygon frame_;
    double x0_ = 0, x1_ = 0, y0_ = 0, y_bot_ = 0, b_ = 0, datum_ = 0;
    double plates_depth_ = 0;  // of the top plates together
    std::vector<FrameOpening> openings_;
    ByX<std::size_t> openings_by_x_;  // rows of openings_
    std::vector<Polygon> studs_;  // where studs stand: the frame between the plates
    ByX<Box> verticals_;
    ByX<Box> horizontals_;
    std::vector<Open> opens_;
    ByX<std::size_t> opens_by_x_;  // rows of opens_
};

}  // namespace

EndKind end_kind_of(int junction_kind) {
    switch (junction_kind) {
    case 2: return EndKind::Through;
    case 3: return EndKind::Stop;
    case 7: return EndKind::InLine;
    case 8: return EndKind::Mitre;
    default: return EndKind::Free;
    }
}

int side_code(const Ring& ring, std::size_t k) {
    const FramePt& a = ring[k];
    const FramePt& b = ring[(k + 1) % ring.size()];
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::abs(dx) >= std::abs(dy)) return dx > 0 ? 2 : 4;
    return dy > 0 ? 3 : 1;
}

double thickness_of(const Ring& local) {
    double lo = 0, hi = 0;
    for (const FramePt& p : local) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    return hi - lo;
}

double ring_area(const Ring& r) {
    double a = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const FramePt& p = r[i];
        const FramePt& q = r[(i + 1) % r.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

std::vector<std::vector<Ring>> polygon_intersection(const std::vector<Ring>& a, const std::vector<Ring>& b) {
    return boolean(Geometry::PolygonOperation::Intersection, a, b);
}
std::vector<std::vector<Ring>> polygon_difference(const std::vector<Ring>& a, const std::vector<Ring>& b) {
    return boolean(Geometry::PolygonOperation::Difference, a, b);
}

FrameLayout lay_out_frame(const FrameInput& in) {
    FrameLayout out;
    out.skin_panel_type.assign(in.skins.size(), 0);
    if (in.outline.size() < 3 || std::abs(ring_area(in.outline)) < kEps) return out;
    out.envelope = in.outline;
    for (std::size_t s = 0; s < in.skins.size(); ++s) {
        SkinLayout skin(in, in.skins[s], int(s) + 1, out);
        switch (in.skins[s].type) {
        case kSkinTypeFraming: skin.framing(); break;
        case kSkinTypeBattens: skin.battens(); break;
        case kSkinTypePanels: skin.sheets(); break;
        default: break;
        }
    }
    return out;
}

}  // namespace host
