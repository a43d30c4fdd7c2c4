// Junction ends and the frame's junction rows: the kind rules of setting an end, the middle
// and end rows written into a frame of the real frame part, the junction pass that rebuilds
// middle junctions from stored rows (the one square rule, so kinds survive round trips),
// partners looked up with their own stored values, extra cells that never move to another
// junction, and the order of junction partners.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framing/placement/junction_end.h"
#include "framing/placement/wall_frame_record.h"
#include "tests/placement/placement_fixture.h"

namespace placement_test {
namespace {

using namespace Archi_frame;
namespace frame = part_names::frame;
constexpr double pi = std::numbers::pi;

// The angle parameters and the junction rule take radians, while the tables below state degrees,
// so 90 becomes pi / 2 on the way in.
double radians(double degrees) { return degrees * pi / 180.0; }

// A partner frame's composite and two skins.
void give_skins(Archi_object& f, bool flipped) {
    // The composite name and GUID are what junction_end::set reads from a partner. The tests
    // expect these same texts back, so a change here must be repeated in their expectations.
    f.set_string(frame::composite_name, u"Timber 90");
    f.set_string(frame::composite_guid, u"C0000000-0000-4000-8000-000000000001");
    f.set_boolean(frame::composite_flipped, flipped);
    // One row per skin here. In a junction row the same skins lie side by side, so skin 1, row 1
    // of this array, ends up in column 1 of the junction's row.
    f.set_dimensions(frame::skin_type, 2, 1);
    for (const char* name : {frame::skin_z, frame::skin_thick, frame::skin_face}) f.set_dimensions(name, 2, 1);
    f.set_dimensions(frame::skin_end_penetration, 2, 2);
    f.set_integer(frame::skin_type, 1, 0, 0);
    f.set_integer(frame::skin_type, 3, 1, 0);
    f.set_length(frame::skin_z, 0.0, 0, 0);
    // The second skin starts where the first stops: 0 + 0.09 = 0.09. With its own 0.012 the two
    // make a wall 0.102 thick.
    f.set_length(frame::skin_z, 0.09, 1, 0);
    f.set_length(frame::skin_thick, 0.09, 0, 0);
    f.set_length(frame::skin_thick, 0.012, 1, 0);
    f.set_integer(frame::skin_face, 1, 1, 0);
    // Column 0 belongs to the partner's start and column 1 to its end. The values 5 and 6 differ
    // so that a test can tell which of the two ends was read.
    f.set_integer(frame::skin_end_penetration, 5, 1, 0);
    f.set_integer(frame::skin_end_penetration, 6, 1, 1);
}

class Junction_rows : public Placement_host {
protected:
    // A record holding a new, unplaced frame and no wall.
    wall_frame_record record_with_frame() { return wall_frame_record(new_frame()); }
};

// ---- setting an end ----

struct kind_case {
    // The before values are put in directly, then kind and second are passed to set(), and the
    // want values are what must be left afterwards. The text becomes the failure message.
    const char* what;
    std::int32_t before_kind, before_second, kind, second, want_kind, want_second;
};

// A zero passed to set() means "leave as it is", with one exception: kind 4, a free end, takes the
// second kind literally. From 2/3, setting 4/0 gives 4/0, but setting 8/0 gives 8/3.
TEST_F(Junction_rows, SettingAnEndFollowsTheKindRules) {
    const kind_case cases[] = {
        {"kind 0 keeps the kind, a second kind is stored", 2, 3, 0, 5, 2, 5},
        {"kind 0 and second kind 0 keep both", 3, 1, 0, 0, 3, 1},
        {"a free end with second kind 5 stores both", 0, 0, 4, 5, 4, 5},
        {"a free end with second kind 0 clears the second kind", 2, 3, 4, 0, 4, 0},
        {"second kind 0 on another kind keeps the second kind", 2, 3, 8, 0, 8, 3},
    };
    for (const kind_case& c : cases) {
        junction_end end;
        // set_kinds stores both numbers as given, zeros included, so it can build the starting
        // state without going through the rules under test.
        end.set_kinds(c.before_kind, c.before_second);
        end.set("", nullptr, false, Archi_point(1, 2, 0), 0.5, 0.3, c.kind, c.second);
        EXPECT_EQ(end.kind(), c.want_kind) << c.what;
        EXPECT_EQ(end.second_kind(), c.want_second) << c.what;
    }
}

TEST_F(Junction_rows, SettingAnEndCopiesThePartnerFrameAndReadsItsComposite) {
    std::unique_ptr<Archi_object> partner = new_frame();
    give_skins(*partner, true);
    junction_end end;
    end.set(wall_b, partner.get(), true, Archi_point(8, 0, 0), radians(90), 0.2, 2, 3);
    // The source frame is destroyed before anything is read back, so the checks that follow can
    // pass only if the end holds a copy of its own.
    partner.reset();
    ASSERT_NE(end.partner_frame(), nullptr);
    EXPECT_EQ(end.composite_name(), "Timber 90");
    EXPECT_EQ(end.composite_guid_text(), "C0000000-0000-4000-8000-000000000001");
    EXPECT_TRUE(end.partner_flipped());

    // The same end is set again rather than a new one, so a partner frame, composite name or flip
    // value left from the first call would show up here.
    end.set("", nullptr, false, Archi_point(), 0.0, 0.0, 4, 0);
    EXPECT_EQ(end.partner_frame(), nullptr);
    EXPECT_EQ(end.composite_name(), "");
    EXPECT_FALSE(end.partner_flipped()) << "a free end has no partner values";
}

// ---- the square rule ----

struct angle_case {
    // The square column is written by hand and not computed, so it checks junction_is_square
    // independently. The junction pass test further down uses the same struct.
    const char* what;
    double degrees;
    bool square;
};

// What counts is the distance to the nearest odd multiple of 90 degrees, whatever the sign or
// number of turns. 89.6 is 0.4 away and square, 89.2 is 0.8 away and not, and 450 is 360 + 90.
// 90.5 sits on the limit and must still count after its conversion to radians.
TEST_F(Junction_rows, OneSquareRuleWithHalfADegreeOfTolerance) {
    const angle_case cases[] = {
        {"exactly 90", 90.0, true},          {"just under 90 (noise)", 89.99999, true},
        {"just over 90 (noise)", 90.00001, true}, {"89.6", 89.6, true},
        {"90.5", 90.5, true},                {"89.2", 89.2, false},
        {"88.9", 88.9, false},               {"270", 270.0, true},
        {"-90", -90.0, true},                {"-89.7 (negative, within)", -89.7, true},
        {"450 (a turn more)", 450.0, true},  {"0 is in line, not square", 0.0, false},
        {"180", 180.0, false},               {"180.5", 180.5, false},
        {"45", 45.0, false},
    };
    for (const angle_case& c : cases) EXPECT_EQ(junction_is_square(radians(c.degrees)), c.square) << c.what;
    // Comparisons with NaN are false, so a rule phrased as "not further than the tolerance" would
    // accept it. The answer for an angle that is no number has to be no.
    EXPECT_FALSE(junction_is_square(std::nan("")));
}

// ---- middle rows ----

TEST_F(Junction_rows, RowTablesKeepTheirWidthsAndNeverFallBelowTwo) {
    // A table wider than needed keeps its 6 columns, since further columns may hold other values.
    // A single column is raised to 2, because column 1 takes the partner's composite name.
    for (auto [columns, want] : {std::pair{6, 6}, std::pair{1, 2}}) {
        wall_frame_record record = record_with_frame();
        Archi_object& f = *record.held_frame();
        f.set_dimensions(frame::junction_str, 1, columns);
        junction_end j;
        j.set(wall_b, nullptr, true, Archi_point(3, 0, 0), radians(90), 0.2, 1, 3);
        record.add_junction(j);
        // The argument says whether extra cells collected earlier by read_junction_extras are
        // written back. Nothing was collected here, so it is false.
        record.write_junction_rows(false);
        EXPECT_EQ(f.second_dimension(frame::junction_str), want) << columns << " columns before";
        EXPECT_EQ(f.first_dimension(frame::junction_str), 1);
        EXPECT_EQ(to_ansi(f.get_string(frame::junction_guid, 0, 0)), wall_b);
    }
}

TEST_F(Junction_rows, NoMiddleJunctionsLeavesOneEmptyRowThatTheJunctionPassSkips) {
    wall_frame_record record = record_with_frame();
    Archi_object& f = *record.held_frame();
    // The rows of a former T partner, with a kept extra value.
    for (const char* name : part_names::frame::junction_arrays) f.set_dimensions(name, 2, f.second_dimension(name));
    // Column 0 holds the kind, so widening to 3 leaves room for a value in column 2 that the
    // junction itself does not use.
    f.set_dimensions(frame::junction_int, 2, 3);
    f.set_string(frame::junction_guid, to_unicode(wall_c), 0, 0);
    f.set_integer(frame::junction_int, 1, 0, 0);
    f.set_integer(frame::junction_int, 42, 0, 2);

    // No junction was added to the record, so this write has to shrink two rows to one and blank
    // what remains. The arrays keep a single row rather than none.
    record.write_junction_rows(false);
    for (const char* name : part_names::frame::junction_arrays) EXPECT_EQ(f.first_dimension(name), 1) << name;
    EXPECT_EQ(f.get_integer(frame::junction_int, 0, 0), 0);
    EXPECT_EQ(f.get_integer(frame::junction_int, 0, 2), 0) << "no extra value of another junction stays";
    EXPECT_EQ(f.get_string(frame::junction_guid, 0, 0), u"") << "the former partner is not named any more";

    // The pass reads the same frame again. It recognises an unused row by its empty partner GUID,
    // so a GUID left behind by the write would bring the old junction back.
    record.read_junction_rows();
    EXPECT_TRUE(record.junctions().empty()) << "a removed partner does not come back";
}

TEST_F(Junction_rows, DistanceAlongTheFrame) {
    junction_end j;
    j.set(wall_b, nullptr, true, Archi_point(4, 0, 0), 0.0, 0.2, 1, 3);
    // The arguments are the frame's start, the centre of its arc and whether it turns right. A
    // centre equal to the start stands for a straight frame, so the result is the plain distance 4
    // - 1 = 3.
    EXPECT_DOUBLE_EQ(j.distance_along_frame(Archi_point(1, 0, 0), Archi_point(1, 0, 0), false), 3.0) << "straight";
    // On an arc of radius 5 about the origin, a quarter and three quarters round from (5, 0).
    j.set(wall_b, nullptr, true, Archi_point(0, 5, 0), 0.0, 0.2, 1, 3);
    EXPECT_NEAR(j.distance_along_frame(Archi_point(5, 0, 0), Archi_point(0, 0, 0), false), 5 * pi / 2, 1e-9);
    j.set(wall_b, nullptr, true, Archi_point(0, -5, 0), 0.0, 0.2, 1, 3);
    // The length follows the direction of travel, not the shorter way. Three quarters of the
    // circle is 15 pi / 2, about 23.56, and the quarter left over is 5 pi / 2, about 7.85;
    // together they make the circumference 10 pi.
    EXPECT_NEAR(j.distance_along_frame(Archi_point(5, 0, 0), Archi_point(0, 0, 0), false), 15 * pi / 2, 1e-9);
    // A frame turning right goes the other way round: the same points, the other lengths.
    EXPECT_NEAR(j.distance_along_frame(Archi_point(5, 0, 0), Archi_point(0, 0, 0), true), 5 * pi / 2, 1e-9);
    j.set(wall_b, nullptr, true, Archi_point(0, 5, 0), 0.0, 0.2, 1, 3);
    EXPECT_NEAR(j.distance_along_frame(Archi_point(5, 0, 0), Archi_point(0, 0, 0), true), 15 * pi / 2, 1e-9);
}

TEST_F(Junction_rows, MiddleRowCarriesThePartnerAndItsSkins) {
    wall_frame_record record = record_with_frame();
    Archi_object& f = *record.held_frame();
    junction_end start;
    // The stored distance is measured from the start junction's point, so the start is set at x =
    // 1 before the rows are written. The junction at x = 4 then gives 3.0 in the length column.
    start.set("", nullptr, false, Archi_point(1, 0, 0), 0.0, 0.0, 4, 0);
    record.set_start_junction(start);
    std::unique_ptr<Archi_object> partner = new_frame();
    give_skins(*partner, true);
    junction_end j;
    // The false says that the partner meets this frame with its end, which selects column 1 of its
    // end penetration, the value 6, and is stored in the row as junction_skin_start.
    j.set(wall_b, partner.get(), false, Archi_point(4, 0, 0), radians(90), 0.2, 1, 3);
    record.add_junction(j);
    record.write_junction_rows(false);

    EXPECT_EQ(to_ansi(f.get_string(frame::junction_guid, 0, 0)), wall_b);
    EXPECT_EQ(f.get_string(frame::junction_str, 0, 1), u"Timber 90");
    EXPECT_DOUBLE_EQ(f.get_length(frame::junction_len, 0, 0), 3.0);
    EXPECT_DOUBLE_EQ(f.get_length(frame::junction_len, 0, 1), 0.2);
    EXPECT_EQ(f.get_integer(frame::junction_int, 0, 0), 1);
    EXPECT_DOUBLE_EQ(f.get_angle(frame::junction_ang, 0, 0), radians(90));
    EXPECT_EQ(f.get_integer(frame::junction_skin_n, 0, 0), 2) << "an unplaced partner's skins reach a middle row";
    EXPECT_DOUBLE_EQ(f.get_length(frame::junction_skin_thick, 0, 1), 0.012);
    EXPECT_EQ(f.get_integer(frame::junction_skin_type, 0, 1), 3);
    EXPECT_EQ(f.get_integer(frame::junction_skin_end_penetration, 0, 1), 6) << "the partner meets with its end";
    EXPECT_FALSE(f.get_boolean(frame::junction_skin_start, 0, 0));
}

TEST_F(Junction_rows, AnEndWritesThePartnersSkinsAsTheyWereWhenItWasSet) {
    wall_frame_record record = record_with_frame();
    Archi_object& f = *record.held_frame();
    std::unique_ptr<Archi_object> partner = new_frame();
    give_skins(*partner, false);
    junction_end j;
    j.set(wall_b, partner.get(), true, Archi_point(4, 0, 0), radians(90), 0.2, 1, 3);
    // Later changes to the partner, and its going, do not reach the end.
    partner->set_length(frame::skin_thick, 0.5, 1, 0);
    partner->set_string(frame::composite_name, u"Other");
    partner.reset();
    record.add_junction(j);
    record.write_junction_rows(false);

    EXPECT_EQ(f.get_string(frame::junction_str, 0, 1), u"Timber 90");
    EXPECT_EQ(f.get_integer(frame::junction_skin_n, 0, 0), 2);
    EXPECT_DOUBLE_EQ(f.get_length(frame::junction_skin_thick, 0, 1), 0.012);
    EXPECT_EQ(f.get_integer(frame::junction_skin_end_penetration, 0, 1), 5) << "the partner meets with its start";
    EXPECT_TRUE(f.get_boolean(frame::junction_skin_start, 0, 0));
}

// ---- the junction pass ----

TEST_F(Junction_rows, JunctionPassKindsFollowTheSquareRuleAndSurviveARoundTrip) {
    // The middle row stores the angle but not the second kind, so reading has to derive it again.
    // If writer and reader judged squareness differently, angles such as 89.2 would change from
    // mitre to corner on a round trip.
    const angle_case cases[] = {
        {"89.2", 89.2, false},      {"88.9", 88.9, false},     {"89.99999", 89.99999, true},
        {"90.00001", 90.00001, true}, {"89.6", 89.6, true},     {"270", 270.0, true},
        {"0", 0.0, false},          {"180.5", 180.5, false},   {"-90", -90.0, true},
    };
    for (const angle_case& c : cases) {
        wall_frame_record record = record_with_frame();
        junction_end j;
        // The second kind is chosen with the same function that placement relies on, while the
        // check below also compares it with the table's own answer. Both must agree for the case
        // to pass.
        j.set(wall_b, nullptr, true, Archi_point(2, 0, 0), radians(c.degrees), 0.2, junction_kind::middle,
              junction_is_square(radians(c.degrees)) ? junction_kind::corner_second : junction_kind::mitre);
        record.add_junction(j);
        record.write_junction_rows(false);

        // A new record on a copy of the frame knows nothing but the stored cells, so values still
        // held in the first record cannot make the test pass.
        wall_frame_record again(record.held_frame()->copy());
        again.read_junction_rows();
        ASSERT_EQ(again.junctions().size(), 1u) << c.what;
        const junction_end& read = again.junctions()[0];
        EXPECT_EQ(read.kind(), junction_kind::middle) << c.what;
        EXPECT_EQ(read.second_kind(), c.square ? junction_kind::corner_second : junction_kind::mitre) << c.what;
        EXPECT_EQ(read.second_kind(), j.second_kind()) << c.what << ": the kind is unchanged by the round trip";
        // The row holds a distance and not a point. The point is worked out again from the frame's
        // placement: 2 along the unturned frame gives x = 2.
        EXPECT_NEAR(read.point().x(), 2.0, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(read.partner_thickness(), 0.2) << c.what;
    }
}

TEST_F(Junction_rows, JunctionPassPlacesPointsOnACurvedFrame) {
    wall_frame_record record = record_with_frame();
    Archi_object& f = *record.held_frame();
    // A radius other than zero makes the frame an arc. With a positive radius the centre lies to
    // the left of the heading: from (5, 0) facing north, 5 to the left is (0, 0).
    f.set_length(frame::wall_radius, 5.0);
    f.set_position(Archi_point(5, 0, 0));
    f.Archi_object::set_angle(pi / 2);  // the frame starts heading north: its centre is the origin
    f.set_string(frame::junction_guid, to_unicode(wall_b), 0, 0);
    // A quarter of the circle, 5 * pi / 2, so the point has to land at (0, 5). The row is written
    // by hand to test reading apart from writing.
    f.set_length(frame::junction_len, 5 * pi / 2, 0, 0);
    record.read_junction_rows();
    ASSERT_EQ(record.junctions().size(), 1u);
    const junction_end& j = record.junctions()[0];
    EXPECT_NEAR(j.point().x(), 0.0, 1e-9);
    EXPECT_NEAR(j.point().y(), 5.0, 1e-9);
    EXPECT_NEAR(j.distance_along_frame(Archi_point(5, 0, 0), Archi_point(0, 0, 0), false), 5 * pi / 2, 1e-9)
        << "rewriting the row keeps its distance";
}

// ---- end rows and partners ----

TEST_F(Junction_rows, EndRowsTakeSkinsOnlyFromPlacedPartners) {
    wall_frame_record record = record_with_frame();
    Archi_object& f = *record.held_frame();
    std::unique_ptr<Archi_object> never_placed = new_frame();
    give_skins(*never_placed, false);
    junction_end start;
    // The partner given here is a frame that was not placed, and wall_b has no placed frame to use
    // instead. The end row still takes its composite name, but its skin count must be 0, unlike a
    // middle row, which accepts skins from such a copy.
    start.set(wall_b, never_placed.get(), true, Archi_point(0, 0, 0), radians(90), 0.2, 2, 3);
    record.set_start_junction(start);
    junction_end end;
    end.set("", nullptr, false, Archi_point(8, 0, 0), 0.0, 0.0, 4, 0);
    record.set_end_junction(end);
    record.write_junction_rows(false);

    EXPECT_EQ(to_ansi(f.get_string(frame::end_junc_guid, 0, 0)), wall_b);
    EXPECT_EQ(f.get_string(frame::end_junc_str, 0, 1), u"Timber 90");
    EXPECT_EQ(f.get_integer(frame::end_junc_int, 0, 0), 2);
    // In the end rows the kind is in column 0 and the second kind in column 2. Row 0 is the
    // frame's start and row 1 its end.
    EXPECT_EQ(f.get_integer(frame::end_junc_int, 0, 2), 3);
    EXPECT_DOUBLE_EQ(f.get_real(frame::end_junc_len, 0, 0), 0.2);
    EXPECT_EQ(f.get_integer(frame::end_junction_skin_n, 0, 0), 0) << "a copy never placed gives no skins";
    EXPECT_EQ(f.get_string(frame::end_junc_guid, 1, 0), u"");
    EXPECT_EQ(f.get_integer(frame::end_junc_int, 1, 0), 4);
    EXPECT_EQ(f.get_integer(frame::end_junction_skin_n, 1, 0), 0);
}

TEST_F(Junction_rows, EndRowOfAnUnplacedPartnerCopyTakesTheSkinsOfTheFramePlacedSince) {
    as_command([&] {
        // The copy was taken before the partner's frame was placed (first pass of a run).
        std::unique_ptr<Archi_object> copy = new_frame();
        give_skins(*copy, false);
        junction_end start;
        start.set(wall_b, copy.get(), false, Archi_point(0, 0, 0), radians(90), 0.2, 2, 3);
        // Placed after start.set(), so the end still holds the older copy. For its skins the write
        // must look up the frame now standing on wall_b instead of relying on that copy.
        std::unique_ptr<Archi_object> placed = placed_frame_of(wall_b, [](Archi_object& p) { give_skins(p, false); });
        ASSERT_NE(placed, nullptr);

        wall_frame_record record = record_with_frame();
        Archi_object& f = *record.held_frame();
        record.set_start_junction(start);
        record.write_junction_rows(false);
        const std::int32_t skins = placed->first_dimension(frame::skin_type);
        // Without this the loop below would run zero times and the test would pass without
        // comparing a skin. A failed ASSERT leaves only the surrounding lambda, not the whole
        // test.
        ASSERT_GT(skins, 0);
        EXPECT_EQ(f.get_integer(frame::end_junction_skin_n, 0, 0), skins);
        for (std::int32_t k = 0; k < skins; ++k) {
            // Compared exactly, without a tolerance, because the value is copied and not computed.
            // Skin k is row k in the partner's frame and column k in the junction row.
            EXPECT_EQ(f.get_length(frame::end_junction_skin_thick, 0, k), placed->get_length(frame::skin_thick, k, 0)) << k;
            EXPECT_EQ(f.get_integer(frame::end_junction_skin_end_penetration, 0, k),
                      placed->get_integer(frame::skin_end_penetration, k, 1))
                << k << ": at the partner's end";
        }
    });
}

TEST_F(Junction_rows, RestoredJunctionsCarryThePartnersOwnFlipValue) {
    as_command([&] {
        std::unique_ptr<Archi_object> placed = placed_frame_of(wall_b, [](Archi_object& p) { give_skins(p, true); });
        ASSERT_NE(placed, nullptr);
        ASSERT_TRUE(placed->get_boolean(frame::composite_flipped));

        wall_frame_record record = record_with_frame();  // this frame's own wall is not flipped
        Archi_object& f = *record.held_frame();
        // Only GUIDs, kinds and an angle are written, with no composite name or flip value.
        // Whatever the restored junction says about those must therefore come from the partner's
        // frame, found through its GUID.
        f.set_string(frame::end_junc_guid, to_unicode(wall_b), 0, 0);
        f.set_integer(frame::end_junc_int, 3, 0, 0);
        f.set_integer(frame::end_junc_int, 2, 0, 2);
        f.set_string(frame::junction_guid, to_unicode(wall_b), 0, 0);
        // The class name in the call picks the set_angle that writes a parameter cell.
        // Archi_object has a set_angle of its own that turns the object, used by the curved frame
        // tests.
        f.Archi_parameter_memo::set_angle(frame::junction_ang, radians(90), 0, 0);

        junction_end start;
        // The true selects the start row, row 0. The kinds 3 and 2 come from the row itself, the
        // partner's values from its frame.
        record.read_end_junction(true, start);
        EXPECT_EQ(start.kind(), 3);
        EXPECT_EQ(start.second_kind(), 2);
        ASSERT_NE(start.partner_frame(), nullptr);
        EXPECT_TRUE(start.partner_flipped()) << "the partner's value, not this record's";
        EXPECT_EQ(start.composite_name(), "Timber 90");

        record.read_junction_rows();
        ASSERT_EQ(record.junctions().size(), 1u);
        EXPECT_TRUE(record.junctions()[0].partner_flipped());

        // Three ways to find nothing, and each answers null: text that is no GUID, a default GUID,
        // and a proper GUID whose wall has no frame. Callers have to check the result before using
        // it.
        EXPECT_EQ(record.partner_frame("not a guid"), nullptr);
        EXPECT_EQ(record.partner_frame(guid_to_string(API_Guid())), nullptr);
        EXPECT_EQ(record.partner_frame(wall_c), nullptr) << "a wall without a frame";
    });
}

TEST_F(Junction_rows, EndPointOfStraightAndCurvedFrames) {
    wall_frame_record record = record_with_frame();
    Archi_object& f = *record.held_frame();
    f.set_position(Archi_point(1, 1, 0));
    f.Archi_object::set_angle(0.0);
    // The x ratio is the frame's length, so a straight frame at x = 1 with angle 0 ends at 1 + 4 =
    // 5.
    f.set_x_ratio(4.0);
    Archi_point end = record.frame_end_point();
    EXPECT_NEAR(end.x(), 5.0, 1e-12);
    EXPECT_NEAR(end.y(), 1.0, 1e-12);

    f.set_length(frame::wall_radius, 2.0);
    // On a curved frame the x ratio is the length along the arc, here 2 pi or about 6.28, not the
    // chord. Half a turn ends opposite the start, at 1 + 2 * 2 = 5 in y.
    f.set_x_ratio(pi * 2.0);  // half way round a circle of radius 2 whose centre is (1, 3)
    end = record.frame_end_point();
    EXPECT_NEAR(end.x(), 1.0, 1e-9);
    EXPECT_NEAR(end.y(), 5.0, 1e-9);
}

// ---- extra values ----

TEST_F(Junction_rows, ExtraValuesStayWithTheirJunctionAndNeverMoveToAnother) {
    wall_frame_record first = record_with_frame();
    Archi_object& f = *first.held_frame();
    // One column more than a junction uses: columns 0 and 1 of the text and length tables and
    // column 0 of the integers are its own, so the extras sit in columns 2, 2 and 1.
    f.set_dimensions(frame::junction_str, 1, 3);
    f.set_dimensions(frame::junction_len, 1, 3);
    f.set_dimensions(frame::junction_int, 1, 2);
    junction_end b;
    b.set(wall_b, nullptr, true, Archi_point(2, 0, 0), radians(90), 0.2, 1, 3);
    first.add_junction(b);
    // This write comes before the extra values are put in, because writing with false clears the
    // cells beyond a junction's own.
    first.write_junction_rows(false);
    // Values another command keeps in B's row.
    f.set_string(frame::junction_str, u"kept", 0, 2);
    f.set_length(frame::junction_len, 7.5, 0, 2);
    f.set_integer(frame::junction_int, 11, 0, 1);

    // C comes first now; B keeps its values in its new row, C's row shows none of them.
    wall_frame_record second(f.copy());
    junction_end c;
    c.set(wall_c, nullptr, true, Archi_point(1, 0, 0), radians(90), 0.3, 1, 3);
    second.add_junction(c);
    second.add_junction(b);
    // Extras are matched to junctions by partner GUID and have to be collected before the write,
    // which replaces the rows they are read from. The result is handed to the write so that it
    // knows to put them back.
    const bool keep = second.read_junction_extras();
    EXPECT_TRUE(keep);
    second.write_junction_rows(keep);
    Archi_object& g = *second.held_frame();
    EXPECT_EQ(to_ansi(g.get_string(frame::junction_guid, 1, 0)), wall_b);
    EXPECT_EQ(g.get_string(frame::junction_str, 1, 2), u"kept");
    EXPECT_EQ(g.get_length(frame::junction_len, 1, 2), 7.5);
    EXPECT_EQ(g.get_integer(frame::junction_int, 1, 1), 11);
    // C now occupies row 0, where B's extras used to be, so values kept by row number instead of
    // by partner would appear here.
    EXPECT_EQ(g.get_string(frame::junction_str, 0, 2), u"") << "C's row";
    EXPECT_EQ(g.get_length(frame::junction_len, 0, 2), 0.0);
    EXPECT_EQ(g.get_integer(frame::junction_int, 0, 1), 0);

    // Written without extras, no row keeps any.
    wall_frame_record third(f.copy());
    third.add_junction(c);
    third.write_junction_rows(false);
    EXPECT_EQ(third.held_frame()->get_string(frame::junction_str, 0, 2), u"");
    EXPECT_EQ(third.held_frame()->get_integer(frame::junction_int, 0, 1), 0);
}

// ---- skew ----

TEST_F(Junction_rows, SkewLengthIsZeroForEndsNearlyInLine) {
    // The expected values follow thickness divided by the sine of the angle: 0.2 / sin 30 = 0.4.
    // Near the line that quotient grows without bound, already about 1.15 at 10 degrees, so such
    // angles give 0. Here 194, which is 14 degrees off the line, still counts as near and 30 does
    // not.
    junction_end j;
    const std::pair<double, double> cases[] = {
        {90.0, 0.2}, {-90.0, 0.2}, {30.0, 0.4}, {180.0, 0.0}, {179.9999999, 0.0}, {10.0, 0.0}, {194.0, 0.0}, {0.0, 0.0},
    };
    for (auto [degrees, want] : cases) {
        j.set(wall_b, nullptr, true, Archi_point(), radians(degrees), 0.2, 0, 0);
        EXPECT_NEAR(j.skew_length(), want, 1e-9) << degrees;
    }
}

// ---- partner order ----

TEST(Wall_partner_order, KindsThenSecondKindsThenSelectionThenGuidText) {
    // The records are built from a wall GUID alone, with no frame, since the order depends on
    // kinds, selection and GUID text. That is why this test needs no host.
    auto record = [](const char* guid, std::int32_t kind, std::int32_t second, bool selected) {
        wall_frame_record r(guid_of(guid));
        junction_end e;
        e.set_kinds(kind, second);
        r.set_start_junction(e);
        r.set_selected(selected);
        return r;
    };
    wall_frame_record a_unset = record(wall_a, 0, 0, true);
    wall_frame_record b_set = record(wall_b, 2, 3, false);
    wall_frame_record a_middle = record(wall_a, 3, 1, true);
    wall_frame_record c_selected = record(wall_c, 8, 8, true);
    wall_frame_record a_plain = record(wall_a, 8, 8, false);
    struct order_case {
        // The first record must sort before the second. The flag is given to both partners, as in
        // the comparisons below.
        const char* what;
        wall_frame_record* first;
        wall_frame_record* second;
        bool second_flag;
    };
    // In the first three cases the later rules favour the other record, which shows that the
    // earlier rule decides: c_selected wins by selection although its GUID is the higher one. The
    // last case reverses the second: with second kinds ignored, a_middle leads by being selected.
    const order_case cases[] = {
        {"an end with a kind before one without", &b_set, &a_unset, false},
        {"second kind other than 1 before second kind 1", &b_set, &a_middle, false},
        {"a selected record before an unselected one", &c_selected, &a_plain, false},
        {"then ascending GUID text", &a_plain, &b_set, false},
        {"with the second flag the second kinds are passed over", &a_middle, &b_set, true},
    };
    for (const order_case& c : cases) {
        const wall_partner p(c.first, true, c.second_flag), q(c.second, true, c.second_flag);
        // Both directions are checked, because a sort needs a strict order: if p comes before q, q
        // must not also come before p.
        EXPECT_TRUE(p < q) << c.what;
        EXPECT_FALSE(q < p) << c.what;
    }
    // The end named by the connection flag is compared.
    wall_frame_record end_set(guid_of(wall_c));
    junction_end e;
    e.set_kinds(7, 7);
    end_set.set_end_junction(e);
    // Only the end junction of end_set has kinds. Compared at its end it goes before a record
    // without any; compared at its start it has no kind either and loses that lead.
    EXPECT_TRUE(wall_partner(&end_set, false, false) < wall_partner(&a_unset, true, false));
    EXPECT_FALSE(wall_partner(&end_set, true, false) < wall_partner(&a_unset, true, false));
}

}  // namespace
}  // namespace placement_test
