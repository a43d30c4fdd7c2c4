// Panels read from fills: reference point, direction, length and width (along the fill's
// own pattern direction), the panel type found in the frame, the frame's panel row with
// holes and arcs and its rebuilding, cutting-list rows, and panels without a polygon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/matrix.h"
#include "tests/members/member_model_fixture.h"

namespace member_model_test {
namespace {

namespace cl = part_names::cutting_list;
constexpr double pi = std::numbers::pi;

using point_list = std::vector<std::pair<double, double>>;

// Makes two vertex lists comparable with ==, whatever corner each starts from and whichever way it
// runs. Rounding to six decimals comes before the sort: with (2.4000000001, 0) and (2.4, 1.2) left
// unrounded, the noise in x would decide the order and y would never be looked at.
point_list sorted(point_list v) {
    for (auto& [x, y] : v) {
        // Adding 0.0 turns a rounded -0.0 into 0.0. The two compare equal, but a failure message
        // would print them differently.
        x = std::round(x * 1e6) / 1e6 + 0.0;
        y = std::round(y * 1e6) / 1e6 + 0.0;
    }
    std::sort(v.begin(), v.end());
    return v;
}

// The rectangle length x width turned counter-clockwise by the angle about its first corner,
// which lies at `at`.
Archi_polygon turned_rectangle(double length, double width, double angle, const Archi_point& at) {
    Archi_polygon p;
    const double c = std::cos(angle), s = std::sin(angle);
    // Each corner is turned by the usual rotation formula and then moved, so the corner (0, 0)
    // lands on `at` whatever the angle. With a quarter turn and `at` = (5, 2), the corner (2.4, 0)
    // becomes (5, 4.4). The four corners run counter-clockwise and the first is not repeated at
    // the end.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {length, 0.0}, {length, width}, {0.0, width}})
        p.add_vertex(Archi_point(at.x() + x * c - y * s, at.y() + x * s + y * c, 0.0));
    return p;
}

// A 2 x 1 outline whose first edge is a quarter circle from (2, 0) to (1, 1) about (1, 0).
Archi_polygon rounded_corner() {
    Archi_polygon p;
    // The angle belongs to the edge that leaves this point, so the arc ends at the next vertex,
    // (1, 1). A positive quarter turn about (1, 0) bulges outwards; the other three edges are
    // straight.
    p.add_path_point(Archi_path_point(Archi_point(2, 0, 0), pi / 2));
    p.add_vertex(Archi_point(1, 1, 0));
    p.add_vertex(Archi_point(0, 1, 0));
    p.add_vertex(Archi_point(0, 0, 0));
    return p;
}

// Gives each test a frame of its own with two skins. A fill on studs_layer reads as skin 1 and one
// on sheets_layer as skin 2, which the type lookups below depend on. The helpers prepare the
// frame's arrays before a panel is stored and read a stored row back.
class Panel_member : public Member_host {
protected:
    void SetUp() override {
        // The base fixture is set up before the frame is made. If the frame comes back null, the
        // fatal assertion keeps the test body from running, so the tests use frame_ without
        // checking it again.
        Member_host::SetUp();
        frame_ = frame_with_skins({u"Studs", u"Sheets"});
        ASSERT_NE(frame_, nullptr);
    }
    // Sizes the frame's panel arrays to `rows` rows as a save does before it writes them.
    void size_panels(std::int32_t rows) {
        // The widths fit one contour of four plain corners: a count of contours and one count of
        // entries, four x, y pairs, and four status codes. A hole or an arc needs more, so storing
        // such a panel also exercises the growing of the arrays.
        for (const char* name : fp::panel_arrays) {
            // The names are character pointers; as a std::string the comparisons below go by
            // content and not by address.
            const std::string n = name;
            std::int32_t columns = 1;
            if (n == fp::panel_position) columns = 3;
            if (n == fp::panel_polygon_n) columns = 2;
            if (n == fp::panel_polygon) columns = 8;
            if (n == fp::panel_polygon_s) columns = 4;
            frame_->set_dimensions(name, rows, columns);
        }
    }
    // One row of the panel type table matching fills with these attributes.
    void add_panel_type(std::int32_t row, const Archi_hatch& fill, std::int32_t skin, double sheet_length,
                        double sheet_width, const std::u16string& label) {
        // An array is resized when it has too few rows and is otherwise left alone, so writing an
        // earlier row again cannot cut off the later ones.
        for (const char* name : fp::panel_type_arrays)
            if (frame_->first_dimension(name) < row + 1) frame_->set_dimensions(name, row + 1, 1);
        if (frame_->first_dimension(fp::panel_label) < row + 1) frame_->set_dimensions(fp::panel_label, row + 1, 1);
        frame_->set_string(fp::panel_macro, u"Tarnwick Sheet 1200x2400", row);
        // Preset, guid, description and label carry the row's own label, so a test can tell which
        // row was chosen. Macro, treatment and grade are the same in each row.
        frame_->set_string(fp::panel_preset, u"Sheet " + label, row);
        frame_->set_string(fp::panel_guid, u"{GUID-" + label + u"}", row);
        frame_->set_string(fp::panel_description, u"Ply " + label, row);
        frame_->set_string(fp::panel_treatment, u"H3", row);
        frame_->set_string(fp::panel_grade, u"CD", row);
        frame_->set_length(fp::panel_thick, 0.012, row);
        frame_->set_string(fp::panel_label, label, row);
        frame_->set_integer(fp::panel_type_skin_index, skin, row);
        // Fill and pens are copied from the fill under test, so they match by construction and
        // leave the skin and the sheet size to decide between rows. The fill must therefore be
        // placed before its type rows are added.
        frame_->set_integer(fp::panel_fill, fill.fill_index(), row);
        frame_->set_integer(fp::panel_pen, fill.outline_pen_index(), row);
        frame_->set_integer(fp::panel_fill_pen, fill.fill_pen_index(), row);
        frame_->set_integer(fp::panel_bkgd_pen, fill.background_pen_index(), row);
        // A sheet length or width of 0 sets no limit in that direction: a row with length 0 and
        // width 1.2 takes a panel 2.402 long.
        frame_->set_length(fp::panel_sheet_length, sheet_length, row);
        frame_->set_length(fp::panel_sheet_width, sheet_width, row);
    }
    // The outline of row r as the elevation builder rebuilds it: the entries other than
    // tangents, turned counter-clockwise by the direction, moved to the reference point.
    Archi_polygon rebuilt(std::int32_t r) {
        Archi_polygon p;
        // Column 0 holds the number of contours and column 1 the entries of the first, so the loop
        // stops at the end of the outline and holes are left out.
        const std::int32_t entries = std::int32_t(frame_->get_integer(fp::panel_polygon_n, r, 1));
        for (std::int32_t k = 0; k < entries; ++k) {
            // Integer division picks out the hundreds: 879 / 100 is 8, a tangent, which is a
            // direction and would add a false corner. 15 gives 0 and 1079 gives 10, so plain
            // vertices and arc ends are kept.
            if (std::int32_t(frame_->get_integer(fp::panel_polygon_s, r, k)) / 100 == 8) continue;
            p.add_vertex(Archi_point(frame_->get_length(fp::panel_polygon, r, 2 * k),
                                     frame_->get_length(fp::panel_polygon, r, 2 * k + 1), 0.0),
                         -1, true);
        }
        // Turning must come before moving, because the stored coordinates are relative to the
        // reference point. With direction 90 degrees and reference (5, 2), the entry (2.4, 0)
        // turns to (0, 2.4) and moves to (5, 4.4); moved first, it would swing about the origin to
        // (-2, 7.4). The angle is negated to get the counter-clockwise turn.
        p *= Archi_matrix::rotation(-frame_->get_angle(fp::panel_direction, r));
        p += Archi_point(frame_->get_length(fp::panel_position, r, 0), frame_->get_length(fp::panel_position, r, 1), 0.0);
        return p;
    }
    // Counts across contours: asking for 8 codes of a rectangle with a rectangular hole returns
    // the outline's four and then the hole's four.
    std::vector<std::int32_t> codes(std::int32_t r, std::int32_t count) {
        std::vector<std::int32_t> out;
        for (std::int32_t k = 0; k < count; ++k) out.push_back(std::int32_t(frame_->get_integer(fp::panel_polygon_s, r, k)));
        return out;
    }

    // Owned by the fixture; the type lookup test replaces it for each case so that the rows of one
    // case cannot serve the next.
    std::unique_ptr<Archi_object> frame_;
};

TEST_F(Panel_member, AFillWithoutItsOwnOrientationIsReadAlongTheAxes) {
    in_step([&] {
        // The arguments are two opposite corners, so this sheet is 5.4 - 3 = 2.4 long and 2.2 - 1
        // = 1.2 wide.
        std::unique_ptr<Archi_hatch> fill = placed_fill(rectangle(3, 1, 5.4, 2.2), sheets_layer);
        std::unique_ptr<framing_member> member = panel_from_plan(fill->guid(), *frame_);
        auto* panel = dynamic_cast<framing_member_panel*>(member.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_DOUBLE_EQ(panel->direction(), 0.0);
        EXPECT_NEAR(panel->length(), 2.4, 1e-12);
        EXPECT_NEAR(panel->width(), 1.2, 1e-12);
        EXPECT_DOUBLE_EQ(panel->position().x(), 3.0);
        EXPECT_DOUBLE_EQ(panel->position().y(), 1.0);
        // The outline is held relative to the reference point: the corner (5.4, 2.2) less (3, 1)
        // is (2.4, 1.2).
        expect_vertices(vertices_of(panel->polygon()), {{0, 0}, {2.4, 0}, {2.4, 1.2}, {0, 1.2}}, "outline");
        ASSERT_EQ(panel->comparison_polygons().count(), 1);
        expect_vertices(vertices_of(*panel->comparison_polygons_ref()[0]), {{0, 0}, {2.4, 0}, {2.4, 1.2}, {0, 1.2}},
                        "local shape");
        // Skins count from 1, and the fill's layer is that of the frame's second skin.
        EXPECT_EQ(panel->skin(), 2);
        EXPECT_EQ(panel->purpose(), "Panel");
        EXPECT_EQ(panel->fill_pattern(), fill->fill_index());
        EXPECT_EQ(panel->pen(), fill->outline_pen_index());
        EXPECT_EQ(panel->fill_pen(), fill->fill_pen_index());
        EXPECT_EQ(panel->background_pen(), fill->background_pen_index());
        // The panel's element is a fill, so the accessor for objects gives null and fill() gives
        // the element.
        EXPECT_EQ(panel->object(), nullptr);
        ASSERT_NE(panel->fill(), nullptr);
        EXPECT_EQ(panel->fill()->guid(), fill->guid());
        EXPECT_EQ(panel->layer(), sheets_layer);
        EXPECT_TRUE(panel->is_editable());
    });
}

struct oriented_case {
    const char* what;
    double angle;
    Archi_point origin;
};

// A fill whose pattern runs at an angle gives that angle as the panel's direction and the
// sheet's own length and width; its frame row, rebuilt as the elevation builder does, is
// the fill again, and a fill rebuilt from the row reads as the same panel.
TEST_F(Panel_member, AnOrientedFillGivesItsAngleAndRebuildsToItsOutline) {
    // The angles cover the x axis and one direction in each quadrant, where a wrong sign or a lost
    // half turn would show. In three cases the pattern's origin lies away from the outline's first
    // corner, so the length and width must not depend on where the pattern starts.
    const std::vector<oriented_case> cases = {
        {"along x", 0.0, Archi_point(0, 0, 0)},
        {"30 degrees", pi / 6, Archi_point(5, 2, 0)},
        {"120 degrees", 2 * pi / 3, Archi_point(1, 1, 0)},
        {"210 degrees", 7 * pi / 6, Archi_point(-3, 4, 0)},
        {"300 degrees", 5 * pi / 3, Archi_point(5, 2, 0)},
    };
    for (const oriented_case& c : cases) {
        in_step([&] {
            const Archi_polygon outline = turned_rectangle(2.4, 1.2, c.angle, Archi_point(5, 2, 0));
            std::unique_ptr<Archi_hatch> fill = placed_fill(outline, sheets_layer, true, c.angle, c.origin);
            std::unique_ptr<framing_member> member = panel_from_plan(fill->guid(), *frame_);
            auto* panel = dynamic_cast<framing_member_panel*>(member.get());
            ASSERT_NE(panel, nullptr);
            // std::remainder brings the difference to the nearest whole turn, so 300 degrees may
            // also be read as -60: the difference of -360 degrees counts as 0.
            EXPECT_NEAR(std::remainder(panel->direction() - c.angle, 2 * pi), 0.0, 1e-9) << c.what;
            EXPECT_NEAR(panel->length(), 2.4, 1e-9) << c.what;
            EXPECT_NEAR(panel->width(), 1.2, 1e-9) << c.what;

            size_panels(1);
            member_type_list types;
            panel->store_in_frame(*frame_, 0, types);
            const Archi_polygon back = rebuilt(0);
            // Compared as sorted points, since the reference point need not be the corner the
            // original outline began with.
            EXPECT_EQ(sorted(vertices_of(back)), sorted(vertices_of(outline))) << c.what;

            // The builder's fill: that outline with its pattern along (cos a, sin a) from the
            // reference point.
            const double a = frame_->get_angle(fp::panel_direction, 0);
            const Archi_point reference(frame_->get_length(fp::panel_position, 0, 0),
                                        frame_->get_length(fp::panel_position, 0, 1), 0.0);
            std::unique_ptr<Archi_hatch> again = placed_fill(back, sheets_layer, true, a, reference);
            std::unique_ptr<framing_member> reread = panel_from_plan(again->guid(), *frame_);
            auto* second = dynamic_cast<framing_member_panel*>(reread.get());
            ASSERT_NE(second, nullptr);
            // The second reading is held against the first one's direction, so an angle that
            // drifted or flipped by a half turn on each rebuild would be caught here.
            EXPECT_NEAR(std::remainder(second->direction() - panel->direction(), 2 * pi), 0.0, 1e-9) << c.what;
            EXPECT_NEAR(second->length(), 2.4, 1e-9) << c.what;
            EXPECT_NEAR(second->width(), 1.2, 1e-9) << c.what;
        });
    }
}

TEST_F(Panel_member, ThePanelRowHoldsEveryContourOneAfterAnother) {
    in_step([&] {
        Archi_polygon outline = rectangle(1, 1, 3.4, 2.2);
        outline.add_hole(rectangle(1.5, 1.5, 2, 2));
        std::unique_ptr<Archi_hatch> with_hole = placed_fill(outline, sheets_layer);
        std::unique_ptr<Archi_hatch> rounded = placed_fill(rounded_corner(), sheets_layer);
        std::unique_ptr<Archi_hatch> elsewhere = placed_fill(rectangle(0, 0, 1, 1), studs_layer);
        size_panels(3);
        // One list serves all three panels, so a type appended for the first can be found again by
        // the second.
        member_type_list types;
        panel_from_plan(with_hole->guid(), *frame_)->store_in_frame(*frame_, 0, types);
        panel_from_plan(rounded->guid(), *frame_)->store_in_frame(*frame_, 1, types);
        panel_from_plan(elsewhere->guid(), *frame_)->store_in_frame(*frame_, 2, types);

        // The row's counts are the number of contours, then the entries of each contour in turn.
        // The third column did not exist when size_panels made two.
        EXPECT_EQ(frame_->get_integer(fp::panel_polygon_n, 0, 0), 2);
        EXPECT_EQ(frame_->get_integer(fp::panel_polygon_n, 0, 1), 4);
        EXPECT_EQ(frame_->get_integer(fp::panel_polygon_n, 0, 2), 4);
        // Two contours of four corners make eight entries, each an x and a y, hence 16 columns
        // where size_panels gave 8.
        EXPECT_GE(frame_->second_dimension(fp::panel_polygon), 16) << "the array grew for the hole";
        EXPECT_EQ(codes(0, 8), std::vector<std::int32_t>(8, 15));
        // The hole's entries follow the outline's, in the panel's own coordinates.
        point_list hole;
        for (std::int32_t k = 4; k < 8; ++k)
            hole.emplace_back(frame_->get_length(fp::panel_polygon, 0, 2 * k), frame_->get_length(fp::panel_polygon, 0, 2 * k + 1));
        EXPECT_EQ(sorted(hole), sorted({{0.5, 0.5}, {1, 0.5}, {1, 1}, {0.5, 1}}));

        EXPECT_EQ(frame_->get_integer(fp::panel_polygon_n, 1, 0), 1);
        // Four vertices and two more entries for the arc: its tangent and its end.
        EXPECT_EQ(frame_->get_integer(fp::panel_polygon_n, 1, 1), 6);
        EXPECT_EQ(codes(1, 6), (std::vector<std::int32_t>{15, 879, 1079, 15, 15, 15}));
        // The arc's start, its unit tangent there, and its end.
        EXPECT_NEAR(frame_->get_length(fp::panel_polygon, 1, 0), 2, 1e-9);
        EXPECT_NEAR(frame_->get_length(fp::panel_polygon, 1, 1), 0, 1e-9);
        // The tangent (0, 1) is at right angles to the radius from (1, 0) to (2, 0) and points the
        // way the arc sets off.
        EXPECT_NEAR(frame_->get_length(fp::panel_polygon, 1, 2), 0, 1e-9);
        EXPECT_NEAR(frame_->get_length(fp::panel_polygon, 1, 3), 1, 1e-9);
        EXPECT_NEAR(frame_->get_length(fp::panel_polygon, 1, 4), 1, 1e-9);
        EXPECT_NEAR(frame_->get_length(fp::panel_polygon, 1, 5), 1, 1e-9);
        // Rebuilt, the arc's end joins the outline by its chord.
        EXPECT_EQ(sorted(vertices_of(rebuilt(1))), sorted({{2, 0}, {1, 1}, {0, 1}, {0, 0}}));

        for (std::int32_t r = 0; r < 3; ++r) EXPECT_EQ(frame_->get_string(fp::panel_purpose, r), u"Panel");
        EXPECT_EQ(frame_->get_integer(fp::panel_skin, 0), 2);
        EXPECT_EQ(frame_->get_integer(fp::panel_skin, 2), 1);
        EXPECT_DOUBLE_EQ(frame_->get_length(fp::panel_position, 0, 0), 1);
        EXPECT_DOUBLE_EQ(frame_->get_length(fp::panel_position, 0, 1), 1);
        EXPECT_NEAR(frame_->get_length(fp::panel_length, 0), 2.4, 1e-12);
        EXPECT_NEAR(frame_->get_length(fp::panel_width, 0), 1.2, 1e-12);
        // Two skins, two panel types; the first two panels share theirs.
        EXPECT_EQ(frame_->get_integer(fp::panel_type_index, 0), 1);
        EXPECT_EQ(frame_->get_integer(fp::panel_type_index, 1), 1);
        EXPECT_EQ(frame_->get_integer(fp::panel_type_index, 2), 2);
        ASSERT_EQ(types.size(), 2u);
        EXPECT_DOUBLE_EQ(types[0]->sheet_length(), 0.0) << "an appended type takes any size";
        EXPECT_TRUE(types[0]->used());
    });
}

TEST_F(Panel_member, ThePanelTypeIsTheFirstRowOfTheFrameItFits) {
    struct lookup_case {
        const char* what;
        double length;
        const char* label;
        const char* description;
    };
    const std::vector<lookup_case> cases = {
        {"the sheet's size", 2.4, "P", "Ply P"},
        {"within 0.001", 2.4005, "P", "Ply P"},
        {"longer than the sheet", 2.402, "Q", "Ply Q"},  // the next row has no sheet length
    };
    for (const lookup_case& c : cases) {
        in_step([&] {
            std::unique_ptr<Archi_hatch> fill = placed_fill(rectangle(0, 0, c.length, 1.2), sheets_layer);
            frame_ = frame_with_skins({u"Studs", u"Sheets"});
            // With no sheet size this row would take any panel, so the skin alone rules it out.
            add_panel_type(0, *fill, 1, 0, 0, u"S");  // another skin
            // Takes 2.4 and 2.4005, which is 0.0005 over and within the tolerance, but not 2.402,
            // which is 0.002 over.
            add_panel_type(1, *fill, 2, 2.4, 1.2, u"P");
            add_panel_type(2, *fill, 2, 0, 1.2, u"Q");
            // Getting Q rather than R for the long panel shows that the order of rows decides, not
            // how closely a row fits.
            add_panel_type(3, *fill, 2, 0, 0, u"R");  // fits too, but later
            std::unique_ptr<framing_member> panel = panel_from_plan(fill->guid(), *frame_);
            EXPECT_EQ(panel->label(), c.label) << c.what;
            EXPECT_EQ(panel->description(), c.description) << c.what;
            EXPECT_EQ(panel->macro(), "Tarnwick Sheet 1200x2400") << c.what;
            EXPECT_EQ(panel->preset(), std::string("Sheet ") + c.label) << c.what;
            EXPECT_EQ(panel->treatment(), "H3") << c.what;
            EXPECT_EQ(panel->grade(), "CD") << c.what;
            EXPECT_NEAR(dynamic_cast<framing_member_panel*>(panel.get())->thickness(), 0.012, 1e-12) << c.what;
        });
    }
}

TEST_F(Panel_member, APanelOfNoTypeIsUnspecified) {
    in_step([&] {
        std::unique_ptr<Archi_hatch> fill = placed_fill(rectangle(0, 0, 2.4, 1.2), sheets_layer);
        add_panel_type(0, *fill, 2, 2.0, 1.2, u"P");  // too short a sheet
        std::unique_ptr<framing_member> panel = panel_from_plan(fill->guid(), *frame_);
        // With no fitting row the panel still gets a label and description to show in a list,
        // while macro, preset and thickness stay empty or zero.
        EXPECT_EQ(panel->label(), "XX");
        EXPECT_EQ(panel->description(), "Unspecified Panel Type");
        EXPECT_EQ(panel->macro(), "");
        EXPECT_EQ(panel->preset(), "");
        EXPECT_DOUBLE_EQ(dynamic_cast<framing_member_panel*>(panel.get())->thickness(), 0.0);
    });
}

TEST_F(Panel_member, TheCuttingListRowHoldsTheLocalShapeOnly) {
    in_step([&] {
        Archi_polygon outline = rectangle(1, 1, 3.4, 2.2);
        outline.add_hole(rectangle(1.5, 1.5, 2, 2));
        std::unique_ptr<Archi_hatch> with_hole = placed_fill(outline, sheets_layer);
        std::unique_ptr<Archi_hatch> rounded = placed_fill(rounded_corner(), studs_layer);
        std::unique_ptr<Archi_object> list = new_object(cl::part);
        ASSERT_NE(list, nullptr);
        for (const char* name : cl::panel_row_arrays) {
            const std::string n = name;
            // The status array starts with one column, so adding the rows has to widen it.
            list->set_dimensions(name, 2, n == cl::panel_polygon_n ? 2 : n == cl::panel_polygon ? 8 : 1);
        }
        list->set_layer_index(1);
        std::uint32_t row = 0;
        // Each call fills the row that `row` names and moves `row` on by one, so consecutive calls
        // fill consecutive rows. The last argument is the number of such panels, read back below
        // as panel_num.
        panel_from_plan(with_hole->guid(), *frame_)->add_to_schedule(*list, row, "P1", 3);
        panel_from_plan(rounded->guid(), *frame_)->add_to_schedule(*list, row, "P2", 1);
        EXPECT_EQ(row, 2u);
        // The second panel lies on studs_layer, so adding it must not carry the list over to that
        // layer.
        EXPECT_EQ(list->layer(), sheets_layer);

        EXPECT_EQ(list->get_string(cl::panel_label, 0), u"P1");
        EXPECT_EQ(list->get_string(cl::panel_description, 0), u"Unspecified Panel Type");
        EXPECT_EQ(list->get_string(cl::panel_purpose, 0), u"Panel");
        EXPECT_EQ(list->get_integer(cl::panel_num, 0), 3);
        // The contour count includes the hole although its corners are left out, so it cannot be
        // used to walk the stored points.
        EXPECT_EQ(list->get_integer(cl::panel_polygon_n, 0, 0), 2) << "two contours";
        EXPECT_EQ(list->get_integer(cl::panel_polygon_n, 0, 1), 4);
        EXPECT_NEAR(list->get_length(cl::panel_length, 0), 2.4, 1e-12);
        EXPECT_NEAR(list->get_length(cl::panel_width, 0), 1.2, 1e-12);
        point_list shape;
        for (std::int32_t k = 0; k < 4; ++k) {
            shape.emplace_back(list->get_length(cl::panel_polygon, 0, 2 * k), list->get_length(cl::panel_polygon, 0, 2 * k + 1));
            EXPECT_EQ(list->get_integer(cl::panel_polygon_s, 0, k), 1);
        }
        EXPECT_EQ(sorted(shape), sorted({{0, 0}, {2.4, 0}, {2.4, 1.2}, {0, 1.2}}));
        // The rounded panel's six entries make this column exist; in the first row it stays 0
        // after the four corners.
        EXPECT_EQ(list->get_integer(cl::panel_polygon_s, 0, 4), 0) << "the hole is not written";

        // Unlike the frame's row, which counts 6 for this shape, the count here leaves out the
        // arc's two extra entries. The codes below still run to six.
        EXPECT_EQ(list->get_integer(cl::panel_polygon_n, 1, 1), 4) << "vertices only";
        std::vector<std::int32_t> got;
        for (std::int32_t k = 0; k < 6; ++k) got.push_back(std::int32_t(list->get_integer(cl::panel_polygon_s, 1, k)));
        // The same sequence as in the frame's row, start, tangent, arc end and three plain
        // vertices, but with the list's own codes: 1, 801 and 1001 where the frame has 15, 879 and
        // 1079.
        EXPECT_EQ(got, (std::vector<std::int32_t>{1, 801, 1001, 1, 1, 1}));
    });
}

// A panel with nothing to compare by: a fill without a polygon, or a copy.
TEST_F(Panel_member, APanelWithoutComparisonPolygonsIsScheduledWithoutThem) {
    in_step([&] {
        Archi_hatch bare;
        bare.set_layer_index(sheets_layer);
        // Built directly from the fill because it was never placed, so there is no element for
        // panel_from_plan to look up.
        framing_member_panel empty(bare, *frame_);
        EXPECT_TRUE(empty.comparison_polygons().empty());
        EXPECT_EQ(empty.polygon().contour_size(0), 0);
        EXPECT_DOUBLE_EQ(empty.length(), 0.0);
        EXPECT_DOUBLE_EQ(empty.width(), 0.0);
        std::int32_t most = 0;
        // An empty outline still counts as one contour, with 0 as its number of entries.
        EXPECT_EQ(empty.contour_count(most), 1);
        EXPECT_EQ(most, 0);
        member_type_list types;
        // The result is a position counted from 1, so 1 means the first entry of the list that was
        // empty before.
        EXPECT_EQ(empty.make_member_type(types), 1) << "its type is still found or appended";

        std::unique_ptr<Archi_hatch> fill = placed_fill(rectangle(0, 0, 2.4, 1.2), sheets_layer);
        std::unique_ptr<framing_member> panel = panel_from_plan(fill->guid(), *frame_);
        // The copy keeps the outline but has no comparison polygons and no element in the plan.
        std::unique_ptr<framing_member> copy = panel->clone_as_new();
        EXPECT_TRUE(copy->comparison_polygons().empty());
        EXPECT_FALSE(copy->owns_element());

        std::unique_ptr<Archi_object> list = new_object(cl::part);
        ASSERT_NE(list, nullptr);
        for (const char* name : cl::panel_row_arrays) list->set_dimensions(name, 2, std::string(name) == cl::panel_polygon ? 8 : 2);
        std::uint32_t row = 0;
        empty.add_to_schedule(*list, row, "E", 1);
        copy->add_to_schedule(*list, row, "C", 1);
        EXPECT_EQ(row, 2u);
        // The empty panel takes up a row all the same, so the copy lands in row 1.
        EXPECT_EQ(list->get_integer(cl::panel_polygon_n, 0, 1), 0);
        EXPECT_EQ(list->get_integer(cl::panel_polygon_n, 1, 1), 4) << "a copy writes its outline";
    });
}

TEST_F(Panel_member, SetPolygonGivesThePlacedFillItsOutlineAndAClonesMakesANewFill) {
    in_step([&] {
        std::unique_ptr<Archi_hatch> fill = placed_fill(rectangle(0, 0, 2.4, 1.2), sheets_layer);
        std::unique_ptr<framing_member> panel = panel_from_plan(fill->guid(), *frame_);
        // Halves the sheet from 2.4 to 1.2. The panel is read again by the fill's guid, which
        // shows that the placed element changed and not just the panel in memory.
        panel->set_polygon(rectangle(0, 0, 1.2, 1.2));
        EXPECT_NEAR(panel_from_plan(fill->guid(), *frame_)->length(), 1.2, 1e-12);

        std::unique_ptr<framing_member> piece = panel->clone_as_new();
        // The clone has no element yet, so setting its outline places one; this is the other half,
        // from x = 1.2 to 2.4.
        piece->set_polygon(rectangle(1.2, 0, 2.4, 1.2));
        ASSERT_NE(piece->fill(), nullptr);
        EXPECT_NE(piece->fill()->guid(), fill->guid()) << "the piece is a fill of its own";
        std::unique_ptr<framing_member> made = panel_from_plan(piece->fill()->guid(), *frame_);
        // Both halves are 1.2 long, so the reference point is what tells the new fill from the
        // first.
        EXPECT_NEAR(made->position().x(), 1.2, 1e-12);
        EXPECT_NEAR(panel_from_plan(fill->guid(), *frame_)->length(), 1.2, 1e-12) << "the first fill is kept";
    });
}

}  // namespace
}  // namespace member_model_test
