// Frame openings: a window or door of the project read as an opening (rough opening,
// oversizes of either set, mirrored doors, user data), its row written into a frame of the
// real frame part and read back, the extra columns that other commands keep travelling
// with their opening (found by GUID, or by element id in rows of the older form) and never
// staying behind for another, and outlines of several polygons.
#include <gtest/gtest.h>

#include <string>

#include "framing/placement/frame_opening.h"
#include "framing/placement/junction_end.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/placement/placement_fixture.h"

namespace placement_test {
namespace {

using namespace Archi_frame;
namespace frame = part_names::frame;

// The tests share one pattern: an opening is loaded from the project, its row is written into a
// frame from new_frame(), and the frame's cells are read one by one or through read_row. Rows are
// mostly written from a copy of the opening, because write_row moves the outline of the object it
// is called on.
class Frame_openings : public Placement_host {
protected:
    frame_opening loaded(const char* guid, std::uint32_t type) {
        frame_opening o;
        // A null element ends the condition before load is reached. The expectation is not fatal,
        // so after a failure the test goes on with an unfilled opening and its later checks fail
        // as well; the GUID in the message tells which element was at fault.
        std::unique_ptr<Archi_joinery> j = opening(guid, type);
        EXPECT_TRUE(j && o.load(j.get())) << guid;
        return o;
    }
    // The opening tables sized for n rows as the full write sizes them.
    static void size_tables(Archi_object& f, std::int32_t n) {
        f.set_dimensions(frame::opening_guid, n, 1);
        // The larger of the least width and the present width is taken, so columns added by
        // another command outlive the resizing. With a plain 3 here, a table five columns wide
        // would lose columns 3 and 4 before they were checked.
        f.set_dimensions(frame::opening_str, n, std::max(3, f.second_dimension(frame::opening_str)));
        f.set_dimensions(frame::opening_len, n, std::max(9, f.second_dimension(frame::opening_len)));
        f.set_dimensions(frame::opening_int, n, std::max(5, f.second_dimension(frame::opening_int)));
        f.set_dimensions(frame::openpoly_len, n, 2);
        f.set_dimensions(frame::openpoly_int, n, 2);
        f.set_dimensions(frame::opening_extras, n, 10);
    }
};

// Builds a single contour with the vertices in the order given. The first point is not repeated at
// the end: four points give a polygon that write_row counts as 4 vertices.
Archi_polygon polygon_of(std::initializer_list<std::pair<double, double>> points) {
    Archi_polygon p;
    for (auto [x, y] : points) p.add_vertex(Archi_point(x, y, 0));
    return p;
}

TEST_F(Frame_openings, WindowRowOnAStraightWallIsMeasuredFromTheFrameStart) {
    as_command([&] {
        frame_opening o = loaded(window_1, element_type::window);
        EXPECT_TRUE(o.is_filled());
        EXPECT_EQ(o.guid_text, window_1);
        ASSERT_EQ(o.outline.count(), 1);
        const Archi_rect hole = o.outline[0]->bounding_box();

        std::unique_ptr<Archi_object> f = new_frame();
        frame_opening written = o;
        written.write_row(*f, 0, false, Archi_point(0.2, 0, 0), 0.0);
        // Columns 0 to 3 are left, bottom, right and top, oversizes included and x counted from
        // the frame's start. For a 0.9 by 1.2 window centred at 2.0 with its sill at 0.8, the left
        // edge is 2.0 - 0.45 - 0.01 - 0.2 = 1.34, the right edge 2.0 + 0.45 + 0.01 - 0.2 = 2.26,
        // the bottom 0.8 - 0.01 = 0.79 and the top 0.8 + 1.2 + 0.01 = 2.01.
        const double row[] = {1.34, 0.79, 2.26, 2.01, 2.5, 1.5, 3.5, 4.5, 5.5};
        for (int c = 0; c < 9; ++c) EXPECT_NEAR(f->get_length(frame::opening_len, 0, c), row[c], 1e-9) << "column " << c;
        EXPECT_EQ(to_ansi(f->get_string(frame::opening_guid, 0, 0)), window_1);
        EXPECT_EQ(f->get_string(frame::opening_str, 0, 1), u"W1");
        EXPECT_EQ(f->get_string(frame::opening_str, 0, 2), u"North");
        const double ints[] = {0, 0, 7, 8, 9};
        // The loop starts at column 1, so the first entry of the expected values is a filler.
        // Column 0 is the one in which rows of the older form are found by element id.
        for (int c = 1; c < 5; ++c) EXPECT_EQ(f->get_integer(frame::opening_int, 0, c), ints[c]) << "column " << c;
        const double sizes[] = {0.9, 1.2, 0.01, 0.01, 0.01, 0.01, 0, 0, 0, 0};
        for (int c = 0; c < 10; ++c) EXPECT_NEAR(f->get_length(frame::opening_extras, 0, c), sizes[c], 1e-12) << c;

        // The outline moved 0.2 towards the frame's start, counter-clockwise.
        EXPECT_EQ(f->get_integer(frame::openpoly_int, 0, 0), 1);
        ASSERT_EQ(f->get_integer(frame::openpoly_int, 0, 1), 4);
        double min_x = 1e9, max_x = -1e9;
        // Coordinates lie in pairs, x at 2v and y at 2v + 1. The least and greatest x are compared
        // instead of single vertices, so the check does not depend on which corner the contour
        // starts with.
        for (int v = 0; v < 4; ++v) {
            min_x = std::min(min_x, f->get_length(frame::openpoly_len, 0, 2 * v));
            max_x = std::max(max_x, f->get_length(frame::openpoly_len, 0, 2 * v));
        }
        EXPECT_NEAR(min_x, hole.bottom_left().x() - 0.2, 1e-9);
        EXPECT_NEAR(max_x, hole.top_right().x() - 0.2, 1e-9);
        EXPECT_NEAR(o.outline[0]->bounding_box().bottom_left().x(), hole.bottom_left().x(), 1e-12)
            << "the row writer moves its own copy's outline only";
    });
}

TEST_F(Frame_openings, OversizesComeFromTheGsSetWhenThePartHasItAndTheAcLeftOversizeIsRequired) {
    frame_opening door = loaded(door_1, element_type::door);
    EXPECT_DOUBLE_EQ(door.upper_oversize, 0.03);
    EXPECT_DOUBLE_EQ(door.left_oversize, 0.02);
    EXPECT_DOUBLE_EQ(door.right_oversize, 0.05);
    EXPECT_DOUBLE_EQ(door.lower_oversize, 0.0);

    frame_opening plain = loaded(window_2, element_type::window);
    EXPECT_DOUBLE_EQ(plain.left_oversize, 0.0);

    // The same object takes both refusals: a part lacking the required parameter and a null
    // element. Load answers false for each, and after the first the opening still counts as not
    // filled, so a caller can tell it from a usable one.
    frame_opening left_out;
    std::unique_ptr<Archi_joinery> gs_only = opening(gs_only_window, element_type::window);
    ASSERT_NE(gs_only, nullptr);
    EXPECT_FALSE(left_out.load(gs_only.get())) << "no \"ac_left_oversize\"";
    EXPECT_FALSE(left_out.is_filled());
    EXPECT_FALSE(left_out.load(nullptr));
}

// The door is 0.92 wide around 5.0 with oversizes of 0.02 and 0.05. After the exchange the left
// edge lies at 5.0 - 0.46 - 0.05 = 4.49 and the right at 5.0 + 0.46 + 0.02 = 5.48; without it they
// would be 4.52 and 5.51. The edges and the two oversize columns must agree, which is why both are
// checked.
TEST_F(Frame_openings, MirroredDoorExchangesItsLeftAndRightOversizes) {
    frame_opening o = loaded(mirrored_door, element_type::door);
    std::unique_ptr<Archi_object> f = new_frame();
    o.write_row(*f, 0, false, Archi_point(0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(f->get_length(frame::opening_extras, 0, 3), 0.05);
    EXPECT_DOUBLE_EQ(f->get_length(frame::opening_extras, 0, 4), 0.02);
    EXPECT_NEAR(f->get_length(frame::opening_len, 0, 0), 5.0 - 0.46 - 0.05, 1e-12);
    EXPECT_NEAR(f->get_length(frame::opening_len, 0, 2), 5.0 + 0.46 + 0.02, 1e-12);
}

TEST_F(Frame_openings, UserDataDefaultsWithoutABlockAndTextsOfAtMost99Characters) {
    frame_opening o = loaded(window_2, element_type::window);
    EXPECT_FALSE(o.user_data.valid());
    EXPECT_EQ(o.user_data.second_integer(), 1);
    EXPECT_EQ(o.user_data.first_value(), 0.0);
    std::unique_ptr<Archi_object> f = new_frame();
    o.write_row(*f, 0, false, Archi_point(0, 0, 0), 0.0);
    // Columns 2, 3 and 4 of the integer table carry the first, second and third user integers.
    // Without a block the second one is 1 and not 0, so a zero in column 3 would not mean "no user
    // data".
    EXPECT_EQ(f->get_integer(frame::opening_int, 0, 3), 1);
    EXPECT_EQ(f->get_integer(frame::opening_int, 0, 2), 0);

    opening_user_data u;
    // The value is stored at once but hidden: until the block is marked valid the getter answers
    // the default 0.0, and afterwards the same 3.0 appears without being set again.
    u.set_first_value(3.0);
    EXPECT_EQ(u.first_value(), 0.0) << "not valid";
    u.set_valid(true);
    EXPECT_EQ(u.first_value(), 3.0);
    u.set_fourth_text(std::string(150, 'x'));
    EXPECT_EQ(u.fourth_text(), std::string(99, 'x'));
    u.set_first_text("short");
    EXPECT_EQ(u.first_text(), "short");
    // The handle is a new copy of the 608 bytes and belongs to the caller, who has to release it
    // with BMKillHandle.
    char** h = u.to_handle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 608);
    EXPECT_EQ(std::memcmp(*h, u.bytes().data(), 608), 0);
    BMKillHandle(&h);

    // An element without user data leaves the block as it was.
    std::unique_ptr<Archi_joinery> j = opening(window_2, element_type::window);
    u.load(*j);
    EXPECT_EQ(u.first_text(), "short");
}

TEST_F(Frame_openings, ExtraColumnsTravelWithTheirOpeningAndNeverStayForAnother) {
    frame_opening first = loaded(window_1, element_type::window);
    frame_opening second = loaded(window_2, element_type::window);
    frame_opening door = loaded(door_1, element_type::door);  // new: no extra values
    std::unique_ptr<Archi_object> f = new_frame();
    // The width of 5 has to be set before size_tables runs, since that helper keeps a wider table
    // but widens a narrow one to 3 columns at most.
    f->set_dimensions(frame::opening_str, 1, 5);
    size_tables(*f, 2);
    frame_opening(first).write_row(*f, 0, false, Archi_point(), 0.0);
    frame_opening(second).write_row(*f, 1, false, Archi_point(), 0.0);
    // Values another command keeps in columns 3 and 4.
    f->set_string(frame::opening_str, u"first-a", 0, 3);
    f->set_string(frame::opening_str, u"first-b", 0, 4);
    f->set_string(frame::opening_str, u"second-a", 1, 3);

    // Reordered, the door taking the first window's row.
    std::vector<frame_opening> now = {door, second, first};
    bool keep = false;
    // The call stands left of the || on purpose. Were keep tested first, the second window's true
    // would skip read_extras for the first window, and its values would be lost. Extras of all
    // three openings are read before any row is written, because the rows change places and a
    // write would destroy values that another opening still needs.
    for (frame_opening& o : now) keep = o.read_extras(*f) || keep;
    EXPECT_TRUE(keep);
    EXPECT_TRUE(now[0].extra_strings.empty());
    size_tables(*f, 3);
    // One flag serves all rows. The door has no extras of its own, so with keep set its row gets
    // empty strings where the first window's "first-a" and "first-b" stood.
    for (std::int32_t i = 0; i < 3; ++i) frame_opening(now[std::size_t(i)]).write_row(*f, i, keep, Archi_point(), 0.0);
    EXPECT_EQ(f->second_dimension(frame::opening_str), 5) << "the width is kept";
    EXPECT_EQ(f->get_string(frame::opening_str, 0, 3), u"") << "the door's row keeps none of the first window's values";
    EXPECT_EQ(f->get_string(frame::opening_str, 0, 4), u"");
    EXPECT_EQ(f->get_string(frame::opening_str, 1, 3), u"second-a");
    EXPECT_EQ(f->get_string(frame::opening_str, 2, 3), u"first-a");
    EXPECT_EQ(f->get_string(frame::opening_str, 2, 4), u"first-b");

    // Written without extras, no row shows any.
    frame_opening(now[2]).write_row(*f, 2, false, Archi_point(), 0.0);
    EXPECT_EQ(f->get_string(frame::opening_str, 2, 3), u"");
}

TEST_F(Frame_openings, RowsOfTheOlderFormAreFoundByElementId) {
    frame_opening o = loaded(window_2, element_type::window);
    std::unique_ptr<Archi_object> f = new_frame();
    f->set_dimensions(frame::opening_len, 2, 10);
    // No GUID is written into these rows, so the search has to fall back on the id in column 0 of
    // the integer table. The window's id 7 stands in row 1, hence 0.75 and not 0.25. Column 9 is
    // the first past the nine the opening itself uses. The setters take the value first, then row
    // and column.
    size_tables(*f, 2);
    f->set_integer(frame::opening_int, 3, 0, 0);  // a wall's id, not the window's
    f->set_integer(frame::opening_int, 7, 1, 0);
    f->set_length(frame::opening_len, 0.25, 0, 9);
    f->set_length(frame::opening_len, 0.75, 1, 9);
    ASSERT_TRUE(o.read_extras(*f));
    ASSERT_EQ(o.extra_lengths.size(), 1u);
    EXPECT_EQ(o.extra_lengths[0], 0.75);

    // Junction rows of the older form likewise.
    f->set_dimensions(frame::junction_len, 2, 3);
    f->set_dimensions(frame::junction_int, 2, 2);
    f->set_dimensions(frame::junction_guid, 2, 1);
    f->set_integer(frame::junction_int, 1, 0, 0);
    f->set_integer(frame::junction_int, 2, 1, 0);
    f->set_length(frame::junction_len, 1.25, 1, 2);
    junction_end j;
    j.set(wall_b, nullptr, true, Archi_point(), 0.0, 0.2, 1, 3);
    ASSERT_TRUE(j.read_row_extras(*f));
    ASSERT_EQ(j.extra_lengths().size(), 1u);
    EXPECT_EQ(j.extra_lengths()[0], 1.25);
}

// The integer row holds the polygon count and then a vertex count for each polygon, 2, 4, 5, so
// three columns are needed. The coordinates need 2 * (4 + 5) = 18 columns; the pentagon starts at
// 2 * 4 = 8, and the y of its fourth vertex is at 8 + 2 * 3 + 1 = 15. Reading back relies on these
// counts to part the polygons.
TEST_F(Frame_openings, OutlineOfTwoPolygonsGrowsThePolygonTables) {
    frame_opening o;
    o.guid_text = window_1;
    o.outline.insert(polygon_of({{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
    o.outline.insert(polygon_of({{3, 1}, {4, 1}, {4, 2}, {3.5, 2.5}, {3, 2}}));
    std::unique_ptr<Archi_object> f = new_frame();
    o.write_row(*f, 0, false, Archi_point(), 0.0);
    EXPECT_EQ(f->second_dimension(frame::openpoly_int), 3);
    EXPECT_EQ(f->get_integer(frame::openpoly_int, 0, 0), 2);
    EXPECT_EQ(f->get_integer(frame::openpoly_int, 0, 1), 4);
    EXPECT_EQ(f->get_integer(frame::openpoly_int, 0, 2), 5);
    ASSERT_EQ(f->second_dimension(frame::openpoly_len), 18);
    EXPECT_EQ(f->get_length(frame::openpoly_len, 0, 8), 3.0) << "the second polygon follows the first";
    EXPECT_EQ(f->get_length(frame::openpoly_len, 0, 15), 2.5);

    frame_opening back;
    ASSERT_TRUE(back.read_row(*f, 0));
    ASSERT_EQ(back.outline.count(), 2);
    EXPECT_EQ(back.outline[1]->contour_size(0), 5);
}

TEST_F(Frame_openings, ReadRowGivesBackWhatTheRowWriterWrote) {
    as_command([&] {
        frame_opening o = loaded(window_1, element_type::window);
        std::unique_ptr<Archi_object> f = new_frame();
        // With the frame start at the origin the writer shifts nothing, so the values read back
        // can be compared directly with those of the project opening.
        frame_opening(o).write_row(*f, 0, false, Archi_point(), 0.0);
        frame_opening back;
        ASSERT_TRUE(back.read_row(*f, 0));
        EXPECT_EQ(back.guid_text, o.guid_text);
        EXPECT_NEAR(back.lower_left.x(), o.lower_left.x(), 1e-12);
        EXPECT_NEAR(back.upper_right.y(), o.upper_right.y(), 1e-12);
        EXPECT_EQ(back.name, o.name);
        EXPECT_EQ(back.user_data.second_text(), "W1");
        EXPECT_EQ(back.user_data.first_value(), 1.5);
        EXPECT_EQ(back.user_data.third_integer(), 9);
        EXPECT_EQ(back.outline.count(), 1);
        EXPECT_DOUBLE_EQ(back.width, 0.9);
        EXPECT_DOUBLE_EQ(back.left_oversize, 0.01);
        EXPECT_TRUE(back.is_filled());

        EXPECT_FALSE(frame_opening().read_row(*f, 3)) << "no such row";
        // The GUID text marks a row as used: with it cleared, the row is refused although its
        // lengths and outline are still there.
        f->set_string(frame::opening_guid, u"", 0, 0);
        EXPECT_FALSE(frame_opening().read_row(*f, 0)) << "an empty row";
    });
}

TEST_F(Frame_openings, EdgesOnACurvedWallAreMeasuredAlongTheArc) {
    frame_opening o;
    o.lower_left = Archi_point(2.0, 0.5, 0);
    o.upper_right = Archi_point(3.0, 1.5, 0);
    std::unique_ptr<Archi_object> f = new_frame();
    // The frame starts on the reference arc 1.0 along it (radius 4, centre (0, 4)).
    const double r = 4.0;
    const Archi_point start(r * std::sin(1.0 / r), r - r * std::cos(1.0 / r), 0);
    // The x values 2.0 and 3.0 are distances along the arc, so the start's own arc length of 1.0
    // is taken off, giving 1.0 and 2.0. Taking off the start's x, 4 sin(0.25) = 0.9896, would give
    // about 1.0104, far outside the tolerance.
    o.write_row(*f, 0, false, start, r);
    EXPECT_NEAR(f->get_length(frame::opening_len, 0, 0), 1.0, 1e-9);
    EXPECT_NEAR(f->get_length(frame::opening_len, 0, 2), 2.0, 1e-9);
}

}  // namespace
}  // namespace placement_test
