// Framing-member objects as the member commands read them: the outline placed by the
// object's mirror, turn and insertion point, repeated and missing vertices, comparison
// polygons in local coordinates, the skin of a layer, the factory, and what a member keeps
// of its element.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <numbers>

#include "drafting/label.h"
#include "tests/members/member_model_fixture.h"

namespace member_model_test {
namespace {

constexpr double pi = std::numbers::pi;

// One row of the placement table: the values the member is placed with, and the outline expected
// back in plan coordinates. The vertex order matters too, since mirroring keeps the order of the
// vertices and so reverses the winding.
struct placement_case {
    const char* what;
    member_setup setup;
    std::vector<std::pair<double, double>> outline;  // as the member reads it
};

// The order of the three steps is what the last case pins down: mirror in x, then turn, then move.
// Its vertex (1, 2) becomes (-1, 2) by the mirror, (-2, -1) by the right-angle turn and (8, -1) by
// the move to (10, 0). Turning before mirroring would give (12, 1) instead.
TEST_F(Member_host, ReadPolygonsMirrorsTurnsAndMovesTheLocalOutline) {
    const std::vector<std::pair<double, double>> box{{0, 0}, {1, 0}, {1, 2}, {0, 2}};
    const std::vector<placement_case> cases = {
        {"at the origin", {{0, 0, 0}, 0.0, false, studs_layer, box}, box},
        {"moved", {{3, 4, 0}, 0.0, false, studs_layer, box}, {{3, 4}, {4, 4}, {4, 6}, {3, 6}}},
        {"mirrored at (10, 0)", {{10, 0, 0}, 0.0, true, studs_layer, box}, {{10, 0}, {9, 0}, {9, 2}, {10, 2}}},
        {"turned a right angle", {{0, 0, 0}, pi / 2, false, studs_layer, box}, {{0, 0}, {0, 1}, {-2, 1}, {-2, 0}}},
        {"mirrored, turned and moved", {{10, 0, 0}, pi / 2, true, studs_layer, box},
         {{10, 0}, {10, -1}, {8, -1}, {8, 0}}},
    };
    for (const placement_case& c : cases) {
        // A failed ASSERT inside the lambda returns from the lambda alone, so the loop still goes
        // on to the next case; c.what tells which one failed.
        in_step([&] {
            std::unique_ptr<Archi_object> object = placed_member(c.setup);
            ASSERT_NE(object, nullptr) << c.what;
            // The member is built from the guid, not from the wrapper at hand, so the outline
            // checked is the one the project holds after placing.
            std::unique_ptr<framing_member> member = member_from_plan(object->guid());
            ASSERT_NE(member, nullptr) << c.what;
            expect_vertices(vertices_of(member->polygon()), c.outline, c.what);
            // The position stays the plain insertion point: neither mirror nor turn may shift it,
            // although both move the other vertices around it.
            EXPECT_NEAR(member->position().x(), c.setup.at.x(), 1e-12) << c.what;
            EXPECT_NEAR(member->position().y(), c.setup.at.y(), 1e-12) << c.what;
        });
    }
}

// The vertices and their count are separate fields so that a case can make them disagree, as with
// three vertices and a count of 0 or 6.
struct outline_case {
    const char* what;
    std::vector<std::pair<double, double>> written;  // "memberPolygon" as the element holds it
    std::int32_t count;                              // "memberPolygonN"
    std::vector<std::pair<double, double>> outline;
};

// The element's own values, as a wrapper may hold them before the part's script runs.
TEST_F(Member_host, RepeatedPointsCollapseAndACountOfZeroGivesNoOutline) {
    // Equal neighbours collapse, and a last vertex equal to the first is dropped, so a closed
    // outline of five points reads as four. In the third case 2.0000001 rounds to 2.000000 and
    // counts as the point before it. The (0, 0) of the last case survives because it differs from
    // both of its neighbours, (2, 3) and (1, 1).
    const std::vector<outline_case> cases = {
        {"closed by its first vertex", {{1, 1}, {2, 1}, {2, 3}, {1, 3}, {1, 1}}, 5, {{1, 1}, {2, 1}, {2, 3}, {1, 3}}},
        {"a point twice in the middle", {{1, 1}, {2, 1}, {2, 1}, {2, 3}}, 4, {{1, 1}, {2, 1}, {2, 3}}},
        {"equal at 6 decimals", {{1, 1}, {2, 1}, {2.0000001, 1}, {2, 3}}, 4, {{1, 1}, {2, 1}, {2, 3}}},
        {"count 0", {{1, 1}, {2, 1}, {2, 3}}, 0, {}},
        // Cells beyond the array read 0: the missing vertices collapse into one at (0, 0).
        {"count beyond the array", {{1, 1}, {2, 1}, {2, 3}}, 6, {{1, 1}, {2, 1}, {2, 3}, {0, 0}}},
    };
    for (const outline_case& c : cases) {
        in_step([&] {
            std::unique_ptr<Archi_object> object = placed_member({});
            ASSERT_NE(object, nullptr);
            write_outline(*object, c.written);
            // Set after the outline is written, so that the case's own count is the one the member
            // reads.
            object->set_integer(mp::member_polygon_n, c.count);
            // Built straight from the wrapper, because the values just set are on it and have not
            // been stored in the project.
            framing_member_object member(*object);
            expect_vertices(vertices_of(member.polygon()), c.outline, c.what);
            // The count handed back through `most` is the stored one, not the number of vertices
            // left: the closed outline reports 5 though its polygon has 4. A count of 0 still
            // makes one contour, with 0 as its largest count.
            std::int32_t most = 0;
            EXPECT_EQ(member.contour_count(most), 1) << c.what;
            EXPECT_EQ(most, c.count) << c.what;
        });
    }
}

TEST_F(Member_host, ComparisonPolygonsAreLocalAndAllTakeTheFirstCount) {
    in_step([&] {
        member_setup s;
        // Offset, turn and mirror are all set to something other than their neutral values, so
        // applying any of them to a comparison polygon would show in the vertices expected below.
        s.at = Archi_point(5, 7, 0);
        s.angle = pi / 3;
        s.mirrored = true;
        std::unique_ptr<Archi_object> object = placed_member(s);
        ASSERT_NE(object, nullptr);
        object->set_integer(mp::n_comparison_polygons, 3);
        // One row with a column for each polygon. With the counts 4, 9 and 1, a reader going by
        // each polygon's own count would look for nine vertices in a row that holds four, and find
        // a single vertex in the third polygon.
        object->set_dimensions(mp::comparison_polygon_n, 1, 3);
        object->set_integer(mp::comparison_polygon_n, 4, 0, 0);
        object->set_integer(mp::comparison_polygon_n, 9, 0, 1);  // only (0, 0) counts
        object->set_integer(mp::comparison_polygon_n, 1, 0, 2);
        // One row for each polygon, with x in the even columns and y in the odd ones, so eight
        // columns hold four vertices.
        object->set_dimensions(mp::comparison_polygon, 3, 8);
        // Polygon p is a box 1 wide and 0.5 high that starts at x = p. For p = 2 the vertices run
        // (2, 0), (3, 0), (3, 0.5), (2, 0.5), so a mix-up of rows would show as a shift in x.
        for (std::int32_t p = 0; p < 3; ++p)
            for (std::int32_t k = 0; k < 4; ++k) {
                object->set_length(mp::comparison_polygon, p + (k == 1 || k == 2 ? 1.0 : 0.0), p, 2 * k);
                object->set_length(mp::comparison_polygon, k >= 2 ? 0.5 : 0.0, p, 2 * k + 1);
            }
        framing_member_object member(*object);
        const Archi_poly_collection& polygons = member.comparison_polygons_ref();
        ASSERT_EQ(polygons.count(), 3);
        for (int p = 0; p < 3; ++p)
            expect_vertices(vertices_of(*polygons[p]), {{p, 0}, {p + 1.0, 0}, {p + 1.0, 0.5}, {p, 0.5}},
                            "comparison polygon " + std::to_string(p));
    });
}

TEST_F(Member_host, AMemberWithoutComparisonPolygonsHasNone) {
    in_step([&] {
        std::unique_ptr<Archi_object> object = placed_member({});
        ASSERT_NE(object, nullptr);
        // The count alone decides: with 0 the member takes no comparison polygon, whatever the
        // arrays hold.
        object->set_integer(mp::n_comparison_polygons, 0);
        framing_member_object member(*object);
        EXPECT_TRUE(member.comparison_polygons().empty());
        // A clone starts without them too.
        std::unique_ptr<framing_member> clone = member.clone_as_new();
        EXPECT_TRUE(clone->comparison_polygons().empty());
    });
}

TEST_F(Member_host, TheMemberKeepsItsValuesButNotTheElementsParameters) {
    in_step([&] {
        member_setup s;
        s.preset = "Nog";
        std::unique_ptr<Archi_object> object = placed_member(s);
        ASSERT_NE(object, nullptr);
        // These texts and the length are set on the wrapper only, so the values the member returns
        // below must have been copied while it was constructed.
        object->set_string(mp::member_label, u"N");
        object->set_string(mp::member_purpose, u"Nog");
        object->set_string(mp::member_description, u"Nog 90x45");
        object->set_string(mp::member_treatment, u"H1.2");
        object->set_string(mp::member_grade, u"SG8");
        object->set_length(mp::member_length, 0.6);
        framing_member_object member(*object);
        EXPECT_EQ(member.preset(), "Nog");
        EXPECT_EQ(member.macro(), "Tarnwick Timber 90x45");
        EXPECT_EQ(member.guid(), "{GUID-STUD}");
        EXPECT_EQ(member.label(), "N");
        EXPECT_EQ(member.purpose(), "Nog");
        EXPECT_EQ(member.description(), "Nog 90x45");
        EXPECT_EQ(member.treatment(), "H1.2");
        EXPECT_EQ(member.grade(), "SG8");
        EXPECT_DOUBLE_EQ(member.length(), 0.6);
        EXPECT_TRUE(member.owns_element());
        ASSERT_NE(member.object(), nullptr);
        // A member made of an object has no fill; callers can tell the two kinds of element apart
        // by which of the pointers is null.
        EXPECT_EQ(member.fill(), nullptr);
        EXPECT_EQ(member.object()->guid(), object->guid());
        // A list of members holds no parameter memos: the element's parameters come from
        // the project again when they are asked for.
        EXPECT_FALSE(member.object()->has_parameters());
        // This read has to follow the check above, since it brings the parameters back. It asks
        // for the preset because that was placed with the element, unlike the strings set on the
        // wrapper in this test.
        EXPECT_EQ(unicode_to_ansi(member.object()->get_string(mp::member_preset)), "Nog");
        EXPECT_EQ(member.layer(), studs_layer);
        EXPECT_TRUE(member.is_editable());
    });
}

// The flag chooses the kind, true for a member object and false for a panel, and the element must
// fit it. A mismatch, a missing frame for a panel or a null element gives a null pointer, so
// callers have to test the result.
TEST_F(Member_host, TheFactoryMakesMembersOfObjectsAndPanelsOfFills) {
    in_step([&] {
        std::unique_ptr<Archi_object> object = placed_member({});
        std::unique_ptr<Archi_hatch> fill = placed_fill(rectangle(0, 0, 1.2, 2.4), sheets_layer);
        std::unique_ptr<Archi_object> frame = frame_with_skins({u"Studs", u"Sheets"});
        // A member object is made without a frame; the frame is required for panels.
        EXPECT_NE(dynamic_cast<framing_member_object*>(create_framing_member(object.get(), true, nullptr).get()), nullptr);
        EXPECT_EQ(create_framing_member(fill.get(), true, frame.get()), nullptr) << "a fill is no member object";
        EXPECT_NE(dynamic_cast<framing_member_panel*>(create_framing_member(fill.get(), false, frame.get()).get()),
                  nullptr);
        EXPECT_EQ(create_framing_member(object.get(), false, frame.get()), nullptr) << "an object is no panel";
        EXPECT_EQ(create_framing_member(fill.get(), false, nullptr), nullptr) << "a panel needs its frame";
        EXPECT_EQ(create_framing_member(nullptr, true, nullptr), nullptr);
    });
}

TEST_F(Member_host, ErasingAMemberDeletesItsElement) {
    in_step([&] {
        std::unique_ptr<Archi_object> object = placed_member({});
        std::unique_ptr<framing_member> member = member_from_plan(object->guid());
        member->erase();
        // The lookup by guid asks the project itself, so it shows that the element is gone and not
        // merely dropped by the member. The member outlives its element and can still be asked
        // whether it is editable.
        EXPECT_EQ(from_plan(object->guid(), element_type::object), nullptr);
        EXPECT_FALSE(member->is_editable()) << "an element no longer placed";
    });
}

// What the allocator hands out now, in bytes.
std::size_t allocated_bytes() { return mallinfo2().uordblks; }

// The heap that `count` values made by `make` hold together, per value.
template <typename Make>
double held_per_value(std::size_t count, Make make) {
    std::vector<decltype(make())> held;
    // Reserved before the first reading, so the vector's own buffer is left out of the difference
    // and no push_back reallocates it while the values are being made.
    held.reserve(count);
    const std::size_t before = allocated_bytes();
    for (std::size_t i = 0; i < count; ++i) held.push_back(make());
    // The second reading is taken while `held` still owns all the values; anything `make`
    // allocated and freed on the way does not count.
    return double(allocated_bytes() - before) / double(count);
}

// A member keeps the values it read and its element's record, not the element's parameter
// memo, which a copy of the element's wrapper carries whole.
TEST_F(Member_host, AMemberHoldsFarLessThanACopyOfItsElement) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not report what it hands out";
#else
    in_step([&] {
        std::unique_ptr<Archi_object> object = placed_member({});
        std::unique_ptr<Archi_element> element = from_plan(object->guid(), element_type::object);
        Archi_object& placed = *Archi_object::as_object(element.get());
        // The parameters must be loaded before the copies are made, or the copies would carry none
        // and there would be no memo to compare with. `placed` refers into `element`, which
        // therefore has to stay alive throughout.
        ASSERT_TRUE(placed.load_memo());
        constexpr std::size_t count = 200;
        const double per_copy = held_per_value(count, [&] { return placed.copy(); });
        const double per_member = held_per_value(count, [&] { return create_framing_member(&placed, true, nullptr); });
        // The same wrapper without its parameter list: what the memo adds to a copy is the
        // difference, whatever form the memo keeps its parameters in.
        const double per_bare_copy = held_per_value(count, [&] {
            // Copied first and cleared afterwards, so `placed` keeps its parameters and the bare
            // copy differs from a full one by the memo alone.
            std::unique_ptr<Archi_object> bare = placed.copy();
            bare->clear();
            return bare;
        });
        RecordProperty("bytes_per_wrapper_copy", int(per_copy));
        RecordProperty("bytes_per_member", int(per_member));
        std::printf("heap held: %.0f bytes per wrapper copy, %.0f without its parameters, %.0f bytes per member\n",
                    per_copy, per_bare_copy, per_member);
        // A member that carried the memo would hold beyond a bare wrapper at least what the
        // memo adds; it holds less than half of that.
        EXPECT_LT((per_member - per_bare_copy) * 2, per_copy - per_bare_copy);
    });
#endif
}

// The same checks run over a member object and a panel, as both must treat their elements alike.
TEST_F(Member_host, RenameKeepsFifteenCharactersAndLabelsAttachToPlacedElementsOnly) {
    in_step([&] {
        std::unique_ptr<Archi_object> object = placed_member({});
        std::unique_ptr<Archi_hatch> fill = placed_fill(rectangle(0, 0, 1.2, 2.4), sheets_layer);
        std::unique_ptr<Archi_object> frame = frame_with_skins({u"Studs", u"Sheets"});
        std::vector<std::unique_ptr<framing_member>> members;
        members.push_back(member_from_plan(object->guid()));
        members.push_back(panel_from_plan(fill->guid(), *frame));
        // In the same order as `members`: index i has to mean the same element in both lists.
        const std::vector<std::pair<API_Guid, std::uint32_t>> elements = {
            {object->guid(), element_type::object}, {fill->guid(), element_type_drafting::hatch}};
        for (std::size_t i = 0; i < members.size(); ++i) {
            framing_member& member = *members[i];
            member.rename("ABCDEFGHIJKLMNOPQRST");
            // Read back from the plan, so the rename must have reached the project. Of the twenty
            // letters the first fifteen stay, A to O.
            EXPECT_EQ(from_plan(elements[i].first, elements[i].second)->name(), "ABCDEFGHIJKLMNO") << i;

            Archi_label label;
            member.attach_label(label);
            EXPECT_EQ(label.target_guid(), elements[i].first) << i;
            EXPECT_EQ(label.target_type(), elements[i].second) << i;
            host_header header;
            EXPECT_EQ(member.element_header(header).get<API_Guid>(api::rec::header::Guid), elements[i].first) << i;
            API_Guid linked;
            EXPECT_EQ(member.linked_guid(linked), API_Guid()) << "no label recorded yet, " << i;

            std::unique_ptr<framing_member> clone = member.clone_as_new();
            // A fresh label, because the one above already has a target that would hide whether
            // the clone had set one.
            Archi_label unattached;
            clone->attach_label(unattached);
            EXPECT_EQ(unattached.target_guid(), API_Guid()) << "an element not placed takes no label, " << i;
        }
    });
}

// Skins are numbered from 1 in the order of the names in `skins`, and 0 means that no skin lies on
// the layer.
struct skin_case {
    const char* what;
    std::vector<std::u16string> skins;
    std::int16_t layer;
    std::int32_t skin;
};

TEST_F(Member_host, SkinOfLayerComparesTheLayersNameExactly) {
    // Layer 1 is matched by a fixed name of its own, not by the name its attribute carries, so
    // u"ArchiCAD" as second skin gives 2 while u"ArchiCAD Layer" gives 0. When two skins name one
    // layer the lower number wins: Studs in second and third place gives 2.
    const std::vector<skin_case> cases = {
        {"studs", {u"Studs", u"Sheets"}, studs_layer, 1},
        {"sheets", {u"Studs", u"Sheets"}, sheets_layer, 2},
        {"no skin on the layer", {u"Studs"}, sheets_layer, 0},
        {"layer 0", {u"Studs"}, 0, 0},
        {"no such layer", {u"Studs"}, 42, 0},
        {"layer 1 is ArchiCAD", {u"Studs", u"ArchiCAD"}, 1, 2},
        {"case counts", {u"archicad"}, 1, 0},
        {"layer 1 is not its own name", {u"ArchiCAD Layer"}, 1, 0},
        {"case counts for other layers", {u"studs"}, studs_layer, 0},
        {"the first of two skins on the layer", {u"Sheets", u"Studs", u"Studs"}, studs_layer, 2},
    };
    for (const skin_case& c : cases) {
        std::unique_ptr<Archi_object> frame = frame_with_skins(c.skins);
        // There is no lambda around this loop, so a frame that could not be made ends the whole
        // test here, not just the one case.
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(framing_member::skin_of_layer(c.layer, *frame), c.skin) << c.what;
    }
}

}  // namespace
}  // namespace member_model_test
