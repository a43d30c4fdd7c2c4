// What the host gives a frame's elevation, each database by itself: element counts, the
// drawing scale and zoom; fills made with the host's default fill settings and with a
// pattern orientation of their own, as created and as stored; and undo of a command that
// builds in a detail drawing, which puts back every database and the window in front.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numbers>
#include <string>
#include <vector>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/model/model.h"
#include "tests/host/elevation_fixture.h"

namespace {

namespace ht = api::rec::drafting::hatch;
namespace dt = api::rec::drafting::detail;
namespace dbi = api::rec::database_info;
// The text the fake add-on's project_handler records for event 0x80000, "project 524288". That
// code is among the fake's default project_codes, so initialise installs a handler for it.
const std::string kWindowEvent = "project " + std::to_string(0x80000);

// The three static helpers ask through the fake add-on's copy of the service table, so a test sees
// what an add-on would be told and not the model's own fields. Each of them also expects the
// service to answer 0.
class ElevationServices : public Elevation_host {
protected:
    // The count starts at -1, so a service that answers 0 without writing a number can't pass for
    // an empty database.
    static std::int32_t count(std::int32_t type) {
        std::int32_t n = -1;
        EXPECT_EQ(fake::call<api::fn::ElementCount>(api::ElementCount, type, &n), 0);
        return n;
    }
    static double scale() {
        double s = 0;
        EXPECT_EQ(fake::dispatch(api::DatabaseCall, api::code::GSCL, &s), 0);
        return s;
    }
    static std::array<double, 4> zoom() {
        std::array<double, 4> box{};
        EXPECT_EQ(fake::dispatch(api::DatabaseCall, api::code::GZOM, box.data()), 0);
        return box;
    }
    // Counts the entries equal to kWindowEvent since the list was last emptied, so a test clears
    // the calls before the step it measures.
    long window_events() const {
        return std::count(fake::state().calls.begin(), fake::state().calls.end(), kWindowEvent);
    }
};

TEST_F(ElevationServices, CountsScaleAndZoomAreTheCurrentDatabasesOwn) {
    std::uint32_t drawing = 0;
    as_command([&] {
        drawing = add_marker(u"A1");
        // From here the counts, the scale and the zoom are set and read in the marker's drawing,
        // not on the plan.
        to_drawing(drawing);
        add_member(u"Stud", 0, 0, 0, 2.4, 0.045);
        add_member(u"Stud", 0.6, 0, 0, 2.4, 0.045);
        double fifty = 50;
        ASSERT_EQ(fake::dispatch(api::DatabaseCall, api::code::CDRS, &fifty), 0);
        std::array<double, 4> box{-1, -1, 4, 3};
        ASSERT_EQ(fake::dispatch(api::DatabaseCall, api::code::SZOM, box.data()), 0);
        EXPECT_EQ(count(host::kObjectType), 2);
        EXPECT_EQ(count(32), 0);  // the marker lies on the plan
        EXPECT_EQ(scale(), 50);
        EXPECT_EQ(zoom(), (std::array<double, 4>{-1, -1, 4, 3}));
        // 'CDAT' to the plan without a window change: the plan's own values.
        ASSERT_EQ(switch_to(dbi::FloorPlan, 0, api::code::CDAT), 0);
        EXPECT_EQ(count(host::kObjectType), 0);
        EXPECT_EQ(count(32), 1);
        EXPECT_EQ(scale(), 100);
        // The plan's zoom is not pinned to a value, just shown to differ from the box set for the
        // drawing.
        EXPECT_NE(zoom(), (std::array<double, 4>{-1, -1, 4, 3}));
        // Coming back shows that reading the plan's scale of 100 in between did not disturb the
        // drawing's 50.
        ASSERT_EQ(switch_to(dt::DrawingDatabase, drawing, api::code::CDAT), 0);
        EXPECT_EQ(scale(), 50);  // kept with its database
        to_plan();
    });
}

TEST_F(ElevationServices, ADrawingWithoutAZoomOfItsOwnShowsTheBoxOfItsMembersAndFills) {
    as_command([&] {
        to_drawing(add_marker(u"Z1"));
        add_member(u"Stud", 0.5, 0.1, std::numbers::pi / 2, 2.4, 0.045);  // upright: x 0.455 to 0.5
        add_panel({{0.2, 0}, {1.2, 0}, {1.2, 2.4}, {0.2, 2.4}}, 0);
        ASSERT_EQ(fake::dispatch(api::DatabaseCall, api::code::SZOM, nullptr), 0);  // zoom to the content
        const std::array<double, 4> box = zoom();
        // The union of both outlines. The stud starts at 0.1 and is 2.4 long, so its top at 2.5
        // gives the upper edge; the panel gives the rest, x 0.2 to 1.2 and the foot at 0, since
        // the stud's x range lies inside it.
        const std::array<double, 4> want{0.2, 0, 1.2, 2.5};
        for (std::size_t i = 0; i < box.size(); ++i) EXPECT_NEAR(box[i], want[i], 1e-12) << i;
        to_plan();
    });
}

TEST_F(ElevationServices, ANewFillTakesTheProjectsFirstFillAndKeepsTheOrientationItIsGiven) {
    // The default record is expected to name fill 4, the first entry of this list, so the order of
    // the two entries matters to the check below.
    host.model().fills = {{4, "Sheet", 1, {}}, {7, "Solid", 0, {}}};
    Panel p = default_panel({{0, 0}, {1, 0}, {1, 2}, {0, 2}});
    EXPECT_EQ(p.record.get<std::int16_t>(ht::Fill), 4);
    EXPECT_EQ(p.record.get<std::uint32_t>(ht::OwnOrientation), 0u);
    EXPECT_EQ(p.record.get<double>(ht::DirectionX), 1.0);  // the project's orientation, along x

    // Made with an orientation of its own, quarter turned, one pattern flag kept: read back as given.
    orient(p, 0, 1, ht::KeptPatternFlags);
    ASSERT_EQ(as_command([&] { return create(p); }), 0) << last_log();
    // Creating the fill leaves the new element's GUID in the caller's record, and the read below
    // needs it.
    const GS::Guid guid = p.record.get<GS::Guid>(api::rec::header::Guid);
    Record read;
    // ElementGet finds the element by this GUID. Starting from a separate record makes sure that
    // the values checked come from the host and were not left over from p.
    read.set<GS::Guid>(api::rec::header::Guid, guid);
    ASSERT_EQ(fake::call<api::fn::ElementGet>(api::ElementGet, read.data(), 0u), 0);
    EXPECT_EQ(read.get<std::int16_t>(ht::Fill), 4);
    EXPECT_EQ(read.get<std::uint32_t>(ht::OwnOrientation), 1u);
    EXPECT_EQ(read.get<std::uint32_t>(ht::PatternFlags), ht::KeptPatternFlags);
    EXPECT_EQ(read.get<double>(ht::DirectionX), 0.0);
    EXPECT_EQ(read.get<double>(ht::DirectionY), 1.0);

    // Stored turned another way: the new direction holds.
    Record mask;
    mask.set<double>(ht::DirectionX, -1.0);  // every bit of the two directions
    mask.set<double>(ht::DirectionY, -1.0);
    // The stored direction was (0, 1); this one is (-1, 0), another quarter turn on, so both
    // components change and a half-applied change would show.
    read.set<double>(ht::DirectionX, -1.0);
    read.set<double>(ht::DirectionY, 0.0);
    ASSERT_EQ(as_command([&] {
                  return fake::call<api::fn::ElementChange>(api::ElementChange, read.data(), mask.data(), nullptr, 0u, false);
              }),
              0)
        << last_log();
    // Looks at the element the model holds, without the read service in between. OwnOrientation is
    // not in the mask and must still be 1 after the change.
    const host::Element* held = host.model().elements.find(guid);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->field<double>(ht::DirectionX), -1.0);
    EXPECT_EQ(held->field<double>(ht::DirectionY), 0.0);
    EXPECT_EQ(held->field<std::uint32_t>(ht::OwnOrientation), 1u);
}

// Each case gives a direction and whether the fill turns by its own orientation, then compares the
// host's answer, its log and the number of elements with what is expected.
TEST_F(ElevationServices, AnOrientationWithoutADirectionIsRefusedAndMakesNothing) {
    struct Case {
        const char* label;
        double x, y;
        std::uint32_t own;
        bool made;
    };
    // The third case has the same zero vector as the first but own is 0, so the vector doesn't
    // count and the fill is made. The last shows that a length of 1e-6 is still a direction: it is
    // not taken for zero.
    const Case cases[] = {{"zero vector", 0, 0, 1, false},
                          {"not a number", std::nan(""), 1, 1, false},
                          {"the project's orientation ignores the vector", 0, 0, 0, true},
                          {"a short vector still points", 1e-6, 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::size_t before = host.model().elements.size();
        Panel p = default_panel({{0, 0}, {1, 0}, {1, 1}});
        orient(p, c.x, c.y);
        // Written after orient so that the case's own flag is the value that stands in the record.
        p.record.set<std::uint32_t>(ht::OwnOrientation, c.own);
        std::string refusal;
        const api::GSErrCode r = as_command([&] {
            const api::GSErrCode made = create(p);
            // Read straight after create, while the command still runs, so the text belongs to
            // this call.
            refusal = last_log();
            return made;
        });
        EXPECT_EQ(r == 0, c.made) << refusal;
        // The count is taken afresh for each case because the fills made by earlier cases stay in
        // the model.
        EXPECT_EQ(host.model().elements.size(), before + (c.made ? 1 : 0));
        if (!c.made) {
            EXPECT_EQ(r, api::err::BadParameter);
            EXPECT_NE(refusal.find("has no direction"), std::string::npos) << refusal;
        }
    }
}

TEST_F(ElevationServices, UndoOfABuildInADrawingPutsBackEveryDatabase) {
    // A full copy of the model, compared by value after the undo; the second copy below serves the
    // redo in the same way.
    const host::Model before = host.model();
    as_command([&] {
        const std::uint32_t drawing = add_marker(u"B2");
        to_drawing(drawing);
        add_member(u"Nog", 0, 1, 0, 0.5, 0.045);
        add_panel({{0, 0}, {1.2, 0}, {1.2, 2.4}, {0, 2.4}}, 0);
        to_plan();
    });
    const host::Model after = host.model();
    // The marker brings one new database, its drawing. Without this check the undo could pass on a
    // command that had built nothing.
    ASSERT_EQ(after.databases.size(), before.databases.size() + 1);
    ASSERT_TRUE(host.undo());
    EXPECT_TRUE(host.model() == before);
    EXPECT_TRUE(host.model().database_elements == before.database_elements);
    ASSERT_TRUE(host.redo());
    EXPECT_TRUE(host.model() == after);
}

TEST_F(ElevationServices, UndoingAStepThatChangedTheWindowBringsTheOtherWindowBackAndTellsOfIt) {
    std::uint32_t drawing = 0;
    // The marker is made in a command of its own, so undoing the next step takes away the stud but
    // leaves the drawing to look into.
    as_command([&] { drawing = add_marker(u"C3"); });
    // A command that builds in the drawing and leaves it in front.
    host.run_command([&] {
        to_drawing(drawing);
        add_member(u"Stud", 0, 0, 0, 2.4, 0.045);
    }, "Build");
    ASSERT_EQ(host.model().current_window.number, drawing);
    // Building has already raised window events; emptying the list leaves those of the undo and
    // the redo to be counted.
    fake::state().calls.clear();
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(host.model().current_window.type, dbi::FloorPlan);
    EXPECT_EQ(host.model().current_database.type, dbi::FloorPlan);
    // The lookup with at() also shows that the drawing's database is still there, though empty.
    EXPECT_EQ(host.model().database_elements.at(drawing).size(), 0u);
    EXPECT_EQ(window_events(), 1);
    ASSERT_TRUE(host.redo());
    EXPECT_EQ(host.model().current_window.number, drawing);
    EXPECT_EQ(host.model().database_elements.at(drawing).size(), 1u);
    // The list is not cleared between the undo and the redo, so this is one event for each.
    EXPECT_EQ(window_events(), 2);
    // A step that left the window as it found it tells nothing on undo.
    host.run_command([&] {
        // The step starts and ends with the drawing in front, going by way of the plan, so its
        // undo has no window to bring back.
        to_plan();
        to_drawing(drawing);
        add_member(u"Nog", 0, 1, 0, 0.5, 0.045);
    }, "Back and forth");
    fake::state().calls.clear();
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(window_events(), 0);
    // The nog is gone and the stud of the redone first step remains.
    EXPECT_EQ(host.model().database_elements.at(drawing).size(), 1u);
}

}  // namespace
