// The member model's tests: a started in-process host with a floor plan on three layers,
// the real frame and framing-member parts, framing-member objects and panel fills placed
// through the add-on's own wrappers, and a frame object whose skins name the layers.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/exceptions.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "drafting/hatch.h"
#include "elements/plan.h"
#include "framing/members/framing_member.h"
#include "framing/members/framing_member_panel.h"
#include "framing/part_names.h"
#include "geometry/polygon.h"
#include "library/object.h"
#include "tests/library/library_fixture.h"

namespace member_model_test {

using namespace Archi_frame;
namespace mp = part_names::member;
namespace fp = part_names::frame;

// Layer 1 is the host's own; "Studs" and "Sheets" are the skins' layers.
constexpr std::int16_t studs_layer = 2;
constexpr std::int16_t sheets_layer = 3;

inline const char* member_project = R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0.0, "name": "Ground Floor"}],
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Studs"}, {"index": 3, "name": "Sheets"}],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Framing Member",
              "Tarnwick Wall Frame Cutting List"]
})";

// An axis-aligned rectangle, counter-clockwise from its lower-left corner.
inline Archi_polygon rectangle(double x0, double y0, double x1, double y1) {
    Archi_polygon p;
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) p.add_vertex(Archi_point(x, y, 0.0));
    return p;
}

// The polygon's outline vertices as (x, y) pairs.
inline std::vector<std::pair<double, double>> vertices_of(const Archi_polygon& p) {
    std::vector<std::pair<double, double>> out;
    for (int k = 0; k < p.contour_size(0); ++k) out.emplace_back(p.vertex(k).x(), p.vertex(k).y());
    return out;
}

// Both lists hold the same points in the same order, each coordinate within 1e-9.
inline void expect_vertices(const std::vector<std::pair<double, double>>& got,
                            const std::vector<std::pair<double, double>>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].first, want[k].first, 1e-9) << what << ", vertex " << k;
        EXPECT_NEAR(got[k].second, want[k].second, 1e-9) << what << ", vertex " << k;
    }
}

// Where and how a member object is placed, and its outline in its own coordinates.
struct member_setup {
    Archi_point at{0, 0, 0};
    double angle = 0.0;
    bool mirrored = false;
    std::int16_t layer = studs_layer;
    std::vector<std::pair<double, double>> outline{{0, 0}, {2.4, 0}, {2.4, 0.09}, {0, 0.09}};
    std::string preset = "Stud";
};

using library_test::new_object;

class Member_host : public library_test::Library_host {
protected:
    std::string project_json() const override { return member_project; }

    Archi_plan& plan() { return application().project(0).plan(); }

    // Runs `body` as a command step and checks that it ran to its end: the host ends a step
    // that throws as it ends a command, so what follows the throw would not be checked.
    template <typename Body>
    void in_step(Body&& body) {
        bool finished = false;
        as_command([&] {
            try {
                body();
            } catch (const Archi_exception& e) {
                ADD_FAILURE() << "the step threw: " << e.message() << " " << e.details();
                throw;
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the step threw: " << e.what();
                throw;
            }
            finished = true;
        });
        EXPECT_TRUE(finished) << "the step ended early: an exception or a failed assertion";
    }

    // Writes a local outline into a member object's "memberPolygon" as given.
    static void write_outline(Archi_object& object, const std::vector<std::pair<double, double>>& outline) {
        const auto n = std::int32_t(outline.size());
        object.set_integer(mp::member_polygon_n, n);
        object.set_dimensions(mp::member_polygon, 1, std::max(2, 2 * n));
        object.set_dimensions(mp::member_polygon_s, 1, std::max(1, n));
        for (std::int32_t k = 0; k < n; ++k) {
            object.set_length(mp::member_polygon, outline[std::size_t(k)].first, 0, 2 * k);
            object.set_length(mp::member_polygon, outline[std::size_t(k)].second, 0, 2 * k + 1);
        }
    }

    // A framing-member object placed in the plan (call inside a command step).
    std::unique_ptr<Archi_object> placed_member(const member_setup& s) {
        std::unique_ptr<Archi_object> object = new_object(mp::part);
        if (!object) return nullptr;
        object->set_position(s.at);
        object->set_angle(s.angle);
        object->set_mirrored(s.mirrored);
        object->set_layer_index(s.layer);
        object->set_string(mp::member_preset, to_unicode(s.preset));
        object->set_string(mp::member_macro, u"Tarnwick Timber 90x45");
        object->set_string(mp::member_guid, u"{GUID-STUD}");
        write_outline(*object, s.outline);
        EXPECT_TRUE(object->replace(&plan()));
        return object;
    }

    // The placed element of that GUID as the plan reads it, owned by the caller.
    std::unique_ptr<Archi_element> from_plan(const API_Guid& guid, std::uint32_t type) {
        return std::unique_ptr<Archi_element>(plan().element_by_guid(guid, type));
    }
    std::unique_ptr<framing_member> member_from_plan(const API_Guid& guid) {
        std::unique_ptr<Archi_element> element = from_plan(guid, element_type::object);
        EXPECT_NE(element, nullptr);
        return create_framing_member(element.get(), true, nullptr);
    }

    // A frame object, not placed, with one skin per layer name ("skinLayer" rows).
    static std::unique_ptr<Archi_object> frame_with_skins(const std::vector<std::u16string>& skin_layers) {
        std::unique_ptr<Archi_object> frame = new_object(fp::part);
        if (!frame) return nullptr;
        frame->set_dimensions(fp::skin_layer, std::int32_t(skin_layers.size()), 1);
        for (std::size_t i = 0; i < skin_layers.size(); ++i) frame->set_string(fp::skin_layer, skin_layers[i], std::int32_t(i));
        return frame;
    }

    // A fill placed in the plan on the layer, its pattern along its own direction when
    // `oriented` (call inside a command step).
    std::unique_ptr<Archi_hatch> placed_fill(const Archi_polygon& outline, std::int16_t layer, bool oriented = false,
                                             double angle = 0.0, const Archi_point& origin = Archi_point(0, 0, 0)) {
        auto fill = std::make_unique<Archi_hatch>();
        fill->set_polygon(outline);
        fill->set_layer_index(layer);
        if (oriented) {
            fill->set_orientation(std::cos(angle), std::sin(angle));
            fill->set_origin(origin);
        }
        EXPECT_TRUE(fill->replace(&plan()));
        return fill;
    }
    std::unique_ptr<framing_member> panel_from_plan(const API_Guid& guid, Archi_object& frame) {
        std::unique_ptr<Archi_element> element = from_plan(guid, element_type_drafting::hatch);
        EXPECT_NE(element, nullptr);
        return create_framing_member(element.get(), false, &frame);
    }
};

}  // namespace member_model_test
