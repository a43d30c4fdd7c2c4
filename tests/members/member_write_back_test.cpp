// Member objects written back: their type in a type list, their row of the frame's
// frame-element arrays with the widening of the outline arrays, a new outline given to the
// object (mirrored, turned, moved, cloned), and their row of a cutting list.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "host/model/model.h"
#include "tests/members/member_model_fixture.h"

namespace member_model_test {
namespace {

namespace cl = part_names::cutting_list;
// Places members in the plan inside a command step, reads them back as framing members, and lets
// those write into type lists, frame arrays, cutting lists or their own element. A test that
// changes a placed object stores it before the member is read, so that the member sees the new
// values. Results are compared with literals, or with a second reading of the element. Frame and
// list arrays are sized first, because the writers fill rows that already exist; the frame's
// outline arrays can still gain columns while rows are written.
constexpr double pi = std::numbers::pi;

class Member_write_back : public Member_host {
protected:
    // Sizes the frame-element arrays to `rows` rows as a save does before it writes them.
    static void size_frame_elements(Archi_object& frame, std::int32_t rows) {
        // Names are wrapped in std::string so that their text is compared, not their pointers. An
        // array not named below gets a single column.
        for (const char* name : fp::frame_element_arrays) {
            std::int32_t columns = 1;
            if (std::string(name) == fp::frame_element_extension || std::string(name) == fp::frame_element_end_type)
                columns = 2;
            if (std::string(name) == fp::frame_element_position) columns = 3;
            // An outline takes two columns per vertex, so 8 columns hold four vertices. A wider
            // array keeps its width: one that already has 12 columns stays at 12 instead of being
            // cut to 8.
            if (std::string(name) == fp::frame_element_polygon)
                columns = std::max(8, frame.second_dimension(fp::frame_element_polygon));
            // One status per vertex makes this half the coordinate width, for example 6 for 12. It
            // does not matter which of the two arrays is sized first, as sizing the coordinates
            // leaves this maximum unchanged.
            if (std::string(name) == fp::frame_element_polygon_s)
                columns = std::max(8, frame.second_dimension(fp::frame_element_polygon)) / 2;
            frame.set_dimensions(name, rows, columns);
        }
    }
    // The member's element as the project now holds it.
    std::unique_ptr<Archi_object> stored(const API_Guid& guid) {
        std::unique_ptr<Archi_element> e = from_plan(guid, element_type::object);
        auto* object = Archi_object::as_object(e.get());
        EXPECT_NE(object, nullptr);
        if (!object) return nullptr;
        // Ownership passes from the element pointer to the object pointer. The release comes after
        // the null check, so an element that is no object is still freed by the first pointer.
        e.release();
        return std::unique_ptr<Archi_object>(object);
    }
    // Makes two outlines comparable when they start at different vertices or run in opposite
    // directions. Rounding to six decimals comes before the sort, otherwise x values that differ
    // by rounding noise could order the points differently. The order of the vertices is lost, so
    // this suits a test of the set of points only.
    static std::vector<std::pair<double, double>> sorted(std::vector<std::pair<double, double>> v) {
        for (auto& [x, y] : v) {
            x = std::round(x * 1e6) / 1e6;
            y = std::round(y * 1e6) / 1e6;
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    static Archi_polygon polygon_of(const std::vector<std::pair<double, double>>& points) {
        Archi_polygon p;
        for (auto [x, y] : points) p.add_vertex(Archi_point(x, y, 0.0));
        return p;
    }
};

TEST_F(Member_write_back, MembersOfOnePresetShareATypeWhateverTheirOtherValues) {
    struct type_case {
        const char* what;
        std::vector<std::string> presets;
        // The expected return of make_member_type for each member in turn, counted from one.
        std::vector<std::int32_t> indices;
        std::size_t types;
    };
    // In "A, B, A" the first member adds type 1 and the second type 2; the third finds type 1
    // again, so the list ends with two types.
    const std::vector<type_case> cases = {
        {"A, B, A", {"A", "B", "A"}, {1, 2, 1}, 2},
        {"case counts", {"Stud", "stud"}, {1, 2}, 2},
        {"one preset", {"Stud", "Stud", "Stud"}, {1, 1, 1}, 1},
    };
    for (const type_case& c : cases) {
        in_step([&] {
            // Each case starts from an empty list, as types left from an earlier case would shift
            // the expected indices.
            member_type_list types;
            for (std::size_t i = 0; i < c.presets.size(); ++i) {
                member_setup s;
                s.preset = c.presets[i];
                std::unique_ptr<Archi_object> object = placed_member(s);
                // Three members of one preset get widths of 0.09, 0.10 and 0.11, so sharing a type
                // shows that width is not part of the key.
                object->set_length(mp::member_width, 0.09 + 0.01 * double(i));
                ASSERT_TRUE(object->store());
                std::unique_ptr<framing_member> member = member_from_plan(object->guid());
                EXPECT_EQ(member->make_member_type(types), c.indices[i]) << c.what << ", member " << i;
            }
            ASSERT_EQ(types.size(), c.types) << c.what;
            // The first member met with a preset fixes its type's values.
            EXPECT_NEAR(types[0]->width(), 0.09, 1e-12) << c.what;
        });
    }
}

// Most columns get values of their own, so that a value written to the wrong column or row shows
// up.
TEST_F(Member_write_back, StoreInFrameWritesTheMembersRow) {
    in_step([&] {
        member_setup s;
        s.at = Archi_point(1.5, 0.25, 0);
        s.angle = 0.3;
        std::unique_ptr<Archi_object> object = placed_member(s);
        object->set_string(mp::member_name, u"Stud 4");
        object->set_string(mp::member_purpose, u"Stud");
        object->set_string(mp::member_label, u"S");
        object->set_integer(mp::member_anchor, 2);
        object->set_boolean(mp::member_flat, true);
        object->set_boolean(mp::member_mirror_lr, true);
        // The two mirror flags differ, so an exchange of their columns would be noticed.
        object->set_boolean(mp::member_mirror_fb, false);
        object->set_length(mp::member_length, 2.4);
        object->set_length(mp::member_extension, 0.01, 0, 0);
        object->set_length(mp::member_extension, 0.02, 0, 1);
        object->set_integer(mp::member_end_type, 3, 0, 0);
        object->set_integer(mp::member_end_type, 4, 0, 1);
        // The third position column is expected to hold this value, while the z of the insertion
        // point is 0: a member's height in the frame comes from this parameter.
        object->set_length(mp::member_z_position, 0.5);
        ASSERT_TRUE(object->store());
        // Read after the store, this copy gives the expected length, thickness and outline as the
        // project holds them. The test itself never sets the actual thickness, so it has no
        // literal to compare with.
        const std::unique_ptr<Archi_object> held = stored(object->guid());
        std::unique_ptr<framing_member> member = member_from_plan(object->guid());

        // The member lies on "Studs", the second skin here, so its skin column is expected to be
        // 2, counting from one.
        std::unique_ptr<Archi_object> frame = frame_with_skins({u"Sheets", u"Studs"});
        size_frame_elements(*frame, 2);
        member_type_list types;
        member->store_in_frame(*frame, 1, types);

        // The list was empty, so the member adds its own type while writing its row and records
        // that type's one-based index.
        EXPECT_EQ(frame->get_integer(fp::frame_element_type_index, 1), 1);
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(frame->get_string(fp::frame_element_name, 1), u"Stud 4");
        EXPECT_EQ(frame->get_string(fp::frame_element_purpose, 1), u"Stud");
        EXPECT_EQ(frame->get_string(fp::frame_element_label, 1), u"S");
        EXPECT_EQ(frame->get_integer(fp::frame_element_anchor, 1), 2);
        EXPECT_TRUE(frame->get_boolean(fp::frame_element_flat, 1));
        EXPECT_TRUE(frame->get_boolean(fp::frame_element_mirror_lr, 1));
        EXPECT_FALSE(frame->get_boolean(fp::frame_element_mirror_fb, 1));
        EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_length, 1), held->get_length(mp::member_length));
        EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_thick, 1), held->get_length(mp::actual_thickness));
        EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_extension, 1, 0), 0.01);
        EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_extension, 1, 1), 0.02);
        EXPECT_EQ(frame->get_integer(fp::frame_element_end_type, 1, 0), 3);
        EXPECT_EQ(frame->get_integer(fp::frame_element_end_type, 1, 1), 4);
        const std::int32_t n = std::int32_t(held->get_integer(mp::member_polygon_n));
        // Four vertices fill exactly the eight columns sized above, so this row is written without
        // any widening.
        ASSERT_EQ(n, 4);
        EXPECT_EQ(frame->get_integer(fp::frame_element_polygon_n, 1), n);
        // The object keeps x and y alternately in its single row 0; the frame takes the same
        // sequence into the member's row.
        for (std::int32_t k = 0; k < 2 * n; ++k)
            EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_polygon, 1, k), held->get_length(mp::member_polygon, 0, k))
                << "entry column " << k;
        for (std::int32_t k = 0; k < n; ++k)
            EXPECT_EQ(frame->get_integer(fp::frame_element_polygon_s, 1, k), held->get_integer(mp::member_polygon_s, 0, k));
        EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_position, 1, 0), 1.5);
        EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_position, 1, 1), 0.25);
        EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_position, 1, 2), 0.5);
        EXPECT_DOUBLE_EQ(frame->get_angle(fp::frame_element_direction, 1), 0.3);
        EXPECT_EQ(frame->get_integer(fp::frame_element_skin, 1), 2);
        // Row 0 is another member's and stays as it was.
        EXPECT_EQ(frame->get_string(fp::frame_element_name, 0), u"");
        // Type indices count from one, so the 0 here cannot be mistaken for a reference to the
        // first type.
        EXPECT_EQ(frame->get_integer(fp::frame_element_type_index, 0), 0);
    });
}

TEST_F(Member_write_back, TheOutlineArraysWidenToTheMemberWithTheMostVertices) {
    const std::vector<std::pair<double, double>> four{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    const std::vector<std::pair<double, double>> five{{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}};
    const std::vector<std::pair<double, double>> six{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    struct widen_case {
        const char* what;
        std::vector<std::vector<std::pair<double, double>>> outlines;
        // Twice the largest vertex count, but at least 8; the status columns are half of that.
        std::int32_t columns;
        std::int32_t status_columns;
    };
    // In the second case the six vertices widen the arrays from 8 to 12 columns, and the five that
    // follow must not narrow them to 10.
    const std::vector<widen_case> cases = {
        {"5 entries in 8 columns", {five}, 10, 5},
        {"4, 6 and 5 entries", {four, six, five}, 12, 6},
        {"4 entries fit", {four, four}, 8, 4},
    };
    for (const widen_case& c : cases) {
        in_step([&] {
            // One row more than there are members. No member writes the spare row, so the 7.5 put
            // in its column 7 must survive each widening.
            const auto rows = std::int32_t(c.outlines.size()) + 1;
            std::unique_ptr<Archi_object> frame = frame_with_skins({u"Studs"});
            size_frame_elements(*frame, rows);
            // The last row holds values from before the save began.
            frame->set_length(fp::frame_element_polygon, 7.5, rows - 1, 7);
            member_type_list types;
            for (std::size_t i = 0; i < c.outlines.size(); ++i) {
                member_setup s;
                s.outline = c.outlines[i];
                std::unique_ptr<Archi_object> object = placed_member(s);
                member_from_plan(object->guid())->store_in_frame(*frame, std::int32_t(i), types);
            }
            EXPECT_EQ(frame->second_dimension(fp::frame_element_polygon), c.columns) << c.what;
            EXPECT_EQ(frame->second_dimension(fp::frame_element_polygon_s), c.status_columns) << c.what;
            EXPECT_EQ(frame->first_dimension(fp::frame_element_polygon), rows) << c.what;
            EXPECT_EQ(frame->first_dimension(fp::frame_element_polygon_s), rows) << c.what;
            // Widening has to keep row and column, not the running position. With two rows, column
            // 7 of row 1 is entry 15 at a width of 8 but entry 17 at a width of 10, counted row by
            // row from 0.
            EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_polygon, rows - 1, 7), 7.5) << c.what;
            // Every stored row keeps its own entries after a later row widened the arrays.
            for (std::size_t i = 0; i < c.outlines.size(); ++i) {
                const auto& outline = c.outlines[i];
                // The last vertex sits in the highest columns, which a lost widening would cut off
                // first: for six vertices, columns 10 and 11 must hold 0 and 2.
                const std::size_t last = outline.size() - 1;
                EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_polygon, std::int32_t(i), std::int32_t(2 * last)),
                                 outline[last].first)
                    << c.what << ", row " << i;
                EXPECT_DOUBLE_EQ(frame->get_length(fp::frame_element_polygon, std::int32_t(i), std::int32_t(2 * last + 1)),
                                 outline[last].second)
                    << c.what << ", row " << i;
            }
        });
    }
}

TEST_F(Member_write_back, SetPolygonTakesTheOutlineIntoTheObjectsOwnCoordinates) {
    struct outline_case {
        const char* what;
        member_setup setup;
        std::vector<std::pair<double, double>> given;  // in the drawing
        std::vector<std::pair<double, double>> local;  // "memberPolygon" written
        // The expected insertion point, which is the first vertex of the given outline in every
        // case; that vertex becomes (0, 0) in the local outline.
        Archi_point placed;
        double length;
    };
    // The outline most members have before the change: 1 along the member and 2 across it.
    const std::vector<std::pair<double, double>> box{{0, 0}, {1, 0}, {1, 2}, {0, 2}};
    // In the turned case, local x runs along the drawing's y, so (5, 5.25) lies 0.25 along a
    // member inserted at (5, 5). Moving the insertion point there leaves 1 - 0.25 = 0.75 as the
    // length. When mirrored at (10, 0), local x runs towards smaller drawing x: 9.2 is 0.8 along
    // and 9 is 1 along, so the insertion point moves to 9.2 and the length is 0.2.
    const std::vector<outline_case> cases = {
        {"moved off the insertion point", {},
         {{1.0, 0.5}, {3.4, 0.5}, {3.4, 0.59}, {1.0, 0.59}},
         {{0, 0}, {2.4, 0}, {2.4, 0.09}, {0, 0.09}}, Archi_point(1.0, 0.5, 0), 2.4},
        {"starting at the insertion point", {{2, 3, 0}, 0.0, false, studs_layer, box},
         {{2, 3}, {2.6, 3}, {2.6, 5}, {2, 5}}, {{0, 0}, {0.6, 0}, {0.6, 2}, {0, 2}}, Archi_point(2, 3, 0), 0.6},
        {"turned", {{5, 5, 0}, pi / 2, false, studs_layer, box},
         {{5, 5.25}, {5, 6}, {3, 6}, {3, 5.25}}, {{0, 0}, {0.75, 0}, {0.75, 2}, {0, 2}}, Archi_point(5, 5.25, 0), 0.75},
        // A mirrored member keeps its outline: its mirroring is undone as read_polygons applies it.
        {"mirrored, trimmed at its end", {{10, 0, 0}, 0.0, true, studs_layer, box},
         {{10, 0}, {9.5, 0}, {9.5, 2}, {10, 2}}, {{0, 0}, {0.5, 0}, {0.5, 2}, {0, 2}}, Archi_point(10, 0, 0), 0.5},
        {"mirrored, trimmed at its start", {{10, 0, 0}, 0.0, true, studs_layer, box},
         {{9.2, 0}, {9, 0}, {9, 2}, {9.2, 2}}, {{0, 0}, {0.2, 0}, {0.2, 2}, {0, 2}}, Archi_point(9.2, 0, 0), 0.2},
        {"mirrored and turned", {{10, 0, 0}, pi / 2, true, studs_layer, box},
         {{10, -0.4}, {10, -1}, {8, -1}, {8, -0.4}}, {{0, 0}, {0.6, 0}, {0.6, 2}, {0, 2}}, Archi_point(10, -0.4, 0), 0.6},
    };
    for (const outline_case& c : cases) {
        in_step([&] {
            std::unique_ptr<Archi_object> object = placed_member(c.setup);
            std::unique_ptr<framing_member> member = member_from_plan(object->guid());
            // No store follows in the test: set_polygon itself has to bring the new outline,
            // position and length into the project, where the next reading looks for them.
            member->set_polygon(polygon_of(c.given));

            const std::unique_ptr<Archi_object> held = stored(object->guid());
            ASSERT_NE(held, nullptr) << c.what;
            EXPECT_NEAR(held->position().x(), c.placed.x(), 1e-9) << c.what;
            EXPECT_NEAR(held->position().y(), c.placed.y(), 1e-9) << c.what;
            EXPECT_NEAR(held->get_length(mp::member_length), c.length, 1e-9) << c.what;
            // The object's x ratio and its length parameter both carry the member's length, and
            // the two must change together.
            EXPECT_NEAR(held->x_ratio(), c.length, 1e-9) << c.what;
            const auto n = std::int32_t(c.local.size());
            ASSERT_EQ(held->get_integer(mp::member_polygon_n), n) << c.what;
            std::vector<std::pair<double, double>> local;
            for (std::int32_t k = 0; k < n; ++k)
                local.emplace_back(held->get_length(mp::member_polygon, 0, 2 * k),
                                   held->get_length(mp::member_polygon, 0, 2 * k + 1));
            // Order counts in this comparison, unlike the sorted one below: the written outline
            // must begin at the new insertion point and run on from there.
            expect_vertices(local, c.local, c.what);
            // Read again, the member has the outline it was given.
            EXPECT_EQ(sorted(vertices_of(member_from_plan(object->guid())->polygon())), sorted(c.given)) << c.what;
            // The member's own fields keep the values it was read with.
            EXPECT_NEAR(member->position().x(), c.setup.at.x(), 1e-12) << c.what;
        });
    }
}

TEST_F(Member_write_back, AClonesOutlineBecomesANewElementWithTheMembersValues) {
    in_step([&] {
        member_setup s;
        // This differs from the setup's usual "Stud", so finding it on the new element shows that
        // it came from the cloned member.
        s.preset = "Top Plate";
        std::unique_ptr<Archi_object> object = placed_member(s);
        std::unique_ptr<framing_member> member = member_from_plan(object->guid());
        std::unique_ptr<framing_member> piece = member->clone_as_new();
        // A clone has no element of its own yet. That is why giving it an outline makes a new
        // element and does not rewrite the one it was cloned from.
        EXPECT_FALSE(piece->owns_element());
        // The right half of the 2.4 long member: it starts at x = 1.2, which becomes the insertion
        // point, and is 1.2 long.
        piece->set_polygon(polygon_of({{1.2, 0}, {2.4, 0}, {2.4, 0.09}, {1.2, 0.09}}));

        std::size_t members = 0;
        API_Guid made;
        // The test is not handed the new element's GUID, so it looks through the host's model for
        // the object that is not the original. Had the piece rewritten the original, the count
        // would be 1 and no other GUID would be found.
        for (const ::host::Element& e : host().model().elements)
            if (e.type == std::int32_t(element_type::object)) {
                ++members;
                if (e.guid != object->guid()) made = e.guid;
            }
        EXPECT_EQ(members, 2u) << "the piece is an element of its own";
        const std::unique_ptr<Archi_object> held = stored(made);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->get_string(mp::member_preset), u"Top Plate");
        EXPECT_NEAR(held->position().x(), 1.2, 1e-9);
        EXPECT_NEAR(held->get_length(mp::member_length), 1.2, 1e-9);
    });
}

TEST_F(Member_write_back, AddToScheduleWritesTheMembersRowAndTakesTheFirstMembersLayer) {
    in_step([&] {
        member_setup s;
        s.preset = "Stud";
        std::unique_ptr<Archi_object> stud = placed_member(s);
        stud->set_string(mp::member_purpose, u"Stud");
        stud->set_string(mp::member_description, u"Stud 90x45");
        stud->set_string(mp::member_treatment, u"H1.2");
        stud->set_string(mp::member_grade, u"SG8");
        stud->set_length(mp::member_extension, 0.01, 0, 0);
        stud->set_length(mp::member_extension, 0.02, 0, 1);
        stud->set_boolean(mp::member_flat, true);
        ASSERT_TRUE(stud->store());
        // The nog reuses the stud's setup with another layer and preset. The parameters set on the
        // stud alone, such as the flat flag, are not set on it.
        s.layer = sheets_layer;
        s.preset = "Nog";
        std::unique_ptr<Archi_object> nog = placed_member(s);

        std::unique_ptr<Archi_object> list = new_object(cl::part);
        ASSERT_NE(list, nullptr);
        for (const char* name : cl::member_row_arrays) {
            const std::string n = name;
            // Both members have four vertices, which need eight coordinate columns and four status
            // columns.
            const std::int32_t columns = n == cl::member_polygon ? 8 : n == cl::member_polygon_s ? 4 : 1;
            list->set_dimensions(name, 2, columns);
        }
        // The list starts on a layer that neither member uses, so taking over the stud's layer is
        // a visible change.
        list->set_layer_index(1);
        // The counter is the zero-based row to write next, and each call moves it on by one.
        // Several members can therefore be added in turn without the caller counting.
        std::uint32_t row = 0;
        member_from_plan(stud->guid())->add_to_schedule(*list, row, "S1", 5);
        EXPECT_EQ(row, 1u);
        EXPECT_EQ(list->layer(), studs_layer) << "the first member scheduled gives its layer";
        member_from_plan(nog->guid())->add_to_schedule(*list, row, "N1", 2);
        EXPECT_EQ(row, 2u);
        EXPECT_EQ(list->layer(), studs_layer) << "later members leave the layer";
        // Beyond the sized rows nothing is written, and the counter still goes on.
        member_from_plan(nog->guid())->add_to_schedule(*list, row, "N2", 1);
        // The counter now stands at 3 while the list has two rows, so after an overrun it no
        // longer tells how many rows were written.
        EXPECT_EQ(row, 3u);
        EXPECT_EQ(list->first_dimension(cl::member_label), 2);

        const std::unique_ptr<Archi_object> held = stored(stud->guid());
        EXPECT_EQ(list->get_string(cl::member_label, 0), u"S1");
        EXPECT_EQ(list->get_string(cl::member_label, 1), u"N1");
        EXPECT_EQ(list->get_string(cl::member_preset, 0), u"Stud");
        EXPECT_EQ(list->get_string(cl::member_preset, 1), u"Nog");
        EXPECT_EQ(list->get_string(cl::member_macro, 0), u"Tarnwick Timber 90x45");
        EXPECT_EQ(list->get_string(cl::member_guid, 0), u"{GUID-STUD}");
        EXPECT_EQ(list->get_string(cl::member_purpose, 0), u"Stud");
        EXPECT_EQ(list->get_string(cl::member_description, 0), u"Stud 90x45");
        EXPECT_EQ(list->get_string(cl::member_treatment, 0), u"H1.2");
        EXPECT_EQ(list->get_string(cl::member_grade, 0), u"SG8");
        EXPECT_EQ(list->get_integer(cl::member_num, 0), 5);
        EXPECT_EQ(list->get_integer(cl::member_num, 1), 2);
        // This stays 1 although 5 was passed for the stud; the number passed goes to the column
        // checked before it.
        EXPECT_EQ(list->get_integer(cl::member_members, 0), 1);
        EXPECT_EQ(list->get_integer(cl::member_polygon_n, 0), 4);
        for (std::int32_t k = 0; k < 8; ++k)
            EXPECT_DOUBLE_EQ(list->get_length(cl::member_polygon, 0, k), held->get_length(mp::member_polygon, 0, k));
        for (std::int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(list->get_integer(cl::member_polygon_s, 0, k), held->get_integer(mp::member_polygon_s, 0, k));
        EXPECT_DOUBLE_EQ(list->get_length(cl::member_length, 0), held->get_length(mp::member_length));
        EXPECT_DOUBLE_EQ(list->get_length(cl::member_extension, 0, 0), 0.01);
        EXPECT_DOUBLE_EQ(list->get_length(cl::member_extension, 0, 1), 0.02);
        EXPECT_TRUE(list->get_boolean(cl::member_flat, 0));
        // The stud's flag in row 0 must not carry over to the nog's row.
        EXPECT_FALSE(list->get_boolean(cl::member_flat, 1));
    });
}

}  // namespace
}  // namespace member_model_test
