// The member editing tests' host: a project whose current database is a frame's elevation
// (a detail drawing beside the floor plan) holding a frame copy whose skins and envelopes
// the test writes, framing-member objects placed at given places in the drawing, and what
// the drawing's members are before and after a command, read through member lists.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
#include "host/app/host.h"
#include "tests/members/member_model_fixture.h"

namespace member_editing_test {

using namespace Archi_frame;
using library_test::new_object;
namespace pm = part_names::member;
namespace pf = part_names::frame;

constexpr std::int16_t framing_layer = 2;
constexpr std::int16_t battens_layer = 3;
constexpr std::int16_t hidden_layer = 4;
constexpr std::int16_t linings_layer = 5;

// The members' common section in the drawing.
constexpr double width = 0.045;
// Two outlines are the same when their vertices, in cyclic order either way round, lie
// this close: points that agree to 6 decimals are one point to the kernel, whose booleans
// place a crossing of slanted edges within about a nanometre.
constexpr double same_point = 1e-6;
constexpr double pi = 3.14159265358979323846;

inline const char* editing_project = R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Framing"},
             {"index": 3, "name": "Battens"}, {"index": 4, "name": "Hidden", "hidden": true},
             {"index": 5, "name": "Linings"}],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Framing Member"],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"},
                {"type": 3, "index": 1, "number": 2, "name": "GE1"}],
  "database": {"type": 3, "index": 1}, "window": {"type": 3, "index": 1}
})";

inline Archi_polygon polygon_of(const std::vector<std::pair<double, double>>& points) {
    Archi_polygon p;
    for (auto [x, y] : points) p.add_vertex(Archi_point(x, y, 0.0));
    return p;
}
inline Archi_polygon box(double x0, double y0, double x1, double y1) {
    return member_model_test::rectangle(x0, y0, x1, y1);
}

inline std::string text_of(const Archi_polygon& p) {
    std::ostringstream out;
    for (int k = 0; k < p.contour_size(0); ++k) out << "(" << p.vertex(k).x() << ", " << p.vertex(k).y() << ") ";
    return out.str();
}

// The same vertices in the same cyclic order, either way round, each within same_point.
inline bool same_outline(const Archi_polygon& a, const Archi_polygon& b) {
    const int n = a.contour_size(0);
    if (n == 0 || n != b.contour_size(0)) return false;
    auto near = [](const Archi_point& p, const Archi_point& q) {
        return std::fabs(p.x() - q.x()) <= same_point && std::fabs(p.y() - q.y()) <= same_point;
    };
    for (int start = 0; start < n; ++start)
        for (int step : {1, -1}) {
            bool all = true;
            for (int k = 0; k < n && all; ++k) all = near(a.vertex(k), b.vertex(((start + step * k) % n + n) % n));
            if (all) return true;
        }
    return false;
}

// A member as the test places it: its part's local outline (a length by `width` box, or
// the vertices given), where and how it is placed, its layer and whether it is selected.
// The preset names it; every piece cut from it carries that name too.
struct member_setup {
    std::string name;
    Archi_point at{0, 0, 0};
    double angle = 0.0;
    bool mirrored = false;
    double length = 1.0;
    std::int16_t layer = framing_layer;
    bool selected = false;
};

// Horizontal: the drawing box [x, x + length] by [y, y + width], placed at its lower-left
// corner. Vertical: the part's length runs up the drawing, turned a quarter counter-
// clockwise, so the box [x, x + width] by [y, y + length] is placed at (x + width, y).
inline member_setup horizontal(std::string name, double x, double y, double length, bool selected = false) {
    return {std::move(name), Archi_point(x, y, 0), 0.0, false, length, framing_layer, selected};
}
inline member_setup vertical(std::string name, double x, double y, double length, bool selected = false) {
    return {std::move(name), Archi_point(x + width, y, 0), pi / 2, false, length, framing_layer, selected};
}

// A member of the drawing as a member list reads it.
struct member_state {
    std::string name;  // the preset
    std::string purpose;
    Archi_polygon outline;
    double length = 0;
    Archi_point position;
    double angle = 0;
    bool mirrored = false;
};

// Every framing-member object of the current database by its GUID's text.
inline std::map<std::string, member_state> members_now() {
    std::map<std::string, member_state> out;
    const member_list list(0, std::make_unique<member_filter>(true), nullptr);
    for (std::int32_t i = 0; i < list.size(); ++i) {
        framing_member& m = *list.at(i);
        out[m.object()->guid().ConvertToString()] = {m.preset(),        m.purpose(),
                                                     m.polygon(),       m.length(),
                                                     m.position(),      m.object()->angle(),
                                                     m.object()->is_mirrored()};
    }
    return out;
}

inline void expect_same_states(const std::map<std::string, member_state>& got,
                               const std::map<std::string, member_state>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (const auto& [guid, w] : want) {
        const auto it = got.find(guid);
        ASSERT_NE(it, got.end()) << what << ": " << w.name << " is gone";
        const member_state& g = it->second;
        EXPECT_TRUE(same_outline(g.outline, w.outline))
            << what << ", " << w.name << ": " << text_of(g.outline) << " against " << text_of(w.outline);
        EXPECT_NEAR(g.length, w.length, same_point) << what << ", " << w.name;
        EXPECT_NEAR(g.position.x(), w.position.x(), same_point) << what << ", " << w.name;
        EXPECT_NEAR(g.position.y(), w.position.y(), same_point) << what << ", " << w.name;
        EXPECT_EQ(g.mirrored, w.mirrored) << what << ", " << w.name;
    }
}

// Runs the menu command (its shown text) as the user chooses it.
inline void run_menu(host::Host& host, const std::string& command) {
    ASSERT_EQ(host.menu_command(command), std::optional<api::GSErrCode>(0)) << command;
    ASSERT_FALSE(host.escaped_exception()) << *host.escaped_exception();
}

// A new framing-member object placed in the current database (call inside a command step);
// its GUID.
inline API_Guid place_member(const member_setup& s) {
    std::unique_ptr<Archi_object> object = new_object(pm::part);
    if (!object) return API_Guid{};
    object->set_position(s.at);
    object->set_angle(s.angle);
    object->set_mirrored(s.mirrored);
    object->set_layer_index(s.layer);
    object->set_string(pm::member_preset, to_unicode(s.name));
    object->set_length(pm::member_length, s.length);
    object->set_integer(pm::member_polygon_n, 4);
    object->set_dimensions(pm::member_polygon, 1, 8);
    const double xy[] = {0, 0, s.length, 0, s.length, width, 0, width};
    for (int c = 0; c < 8; ++c) object->set_length(pm::member_polygon, xy[c], 0, c);
    EXPECT_TRUE(object->replace(&application().project().plan())) << s.name;
    return object->guid();
}

class Member_editing : public member_model_test::Member_host {
protected:
    std::string project_json() const override { return editing_project; }

    void run_menu(const std::string& command) { member_editing_test::run_menu(host(), command); }

    // The members placed in the current database; their GUIDs, in order. The selected ones
    // become the user's selection.
    std::vector<API_Guid> place_members(const std::vector<member_setup>& members) {
        std::vector<API_Guid> guids;
        std::vector<GS::Guid> selection;
        as_command([&] {
            for (const member_setup& s : members) {
                guids.push_back(place_member(s));
                if (s.selected) selection.push_back(guids.back());
            }
        });
        host().select(selection);
        return guids;
    }

    // A skin of the frame copy: the layer its "skinLayer" names and its envelope's points
    // (none: the frame holds no envelope row for it).
    struct skin {
        std::string layer;
        std::vector<std::pair<double, double>> envelope;
    };
    // A custom frame copy at the origin of the current database (its script then keeps
    // the rows written here); envelope rows for the skins up to the last that has points.
    API_Guid place_frame(const std::vector<skin>& skins) {
        API_Guid guid{};
        as_command([&] {
            std::unique_ptr<Archi_object> frame = new_object(pf::part);
            ASSERT_TRUE(frame);
            frame->set_boolean(pf::custom_frame, true);
            const auto n = std::int32_t(skins.size());
            std::int32_t rows = 0, points = 1;
            for (std::int32_t s = 0; s < n; ++s)
                if (!skins[std::size_t(s)].envelope.empty()) {
                    rows = s + 1;
                    points = std::max(points, std::int32_t(skins[std::size_t(s)].envelope.size()));
                }
            frame->set_dimensions(pf::skin_type, n, 1);
            frame->set_dimensions(pf::skin_layer, n, 1);
            frame->set_dimensions(pf::envelope_n, std::max(rows, 1), 1);
            frame->set_dimensions(pf::envelope_x, std::max(rows, 1), points);
            frame->set_dimensions(pf::envelope_y, std::max(rows, 1), points);
            for (std::int32_t s = 0; s < n; ++s) {
                const skin& k = skins[std::size_t(s)];
                frame->set_integer(pf::skin_type, 1, s);
                frame->set_string(pf::skin_layer, to_unicode(k.layer), s);
                if (s >= rows) continue;
                frame->set_integer(pf::envelope_n, std::int32_t(k.envelope.size()), s);
                for (std::size_t p = 0; p < k.envelope.size(); ++p) {
                    frame->set_length(pf::envelope_x, k.envelope[p].first, s, std::int32_t(p));
                    frame->set_length(pf::envelope_y, k.envelope[p].second, s, std::int32_t(p));
                }
            }
            ASSERT_TRUE(frame->replace(&plan()));
            guid = frame->guid();
        });
        return guid;
    }

};

}  // namespace member_editing_test
