// Point, line and arc input through the host's input records, and the application's
// project queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "core/exceptions.h"
#include "core/project_queries.h"
#include "services/user_input.h"
#include "geometry/line.h"
#include "geometry/point.h"
#include "geometry/polygon.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/Location.hpp"
#include "strings_fake_table.h"

using namespace Archi_frame;

namespace {

// Drives the point, line, arc and polygon input functions and the project queries against fake
// host procedures, checking the records the host receives as well as the values that come back. A
// fixture puts the fakes into the host's call table; a test then scripts answers in `in` or
// `project`, calls the function and inspects what the fake recorded. Those two objects are
// file-wide because the fakes are plain functions with no context of their own, so SetUp resets
// them before a test starts. Input answers are used up from the front, so they must be queued in
// the order in which the host is asked.
struct Xyz {
    double x, y, z;
};

// One answer of the fake host per input call: the point it writes, or a refusal.
struct Answer {
    // The call this answer is meant for. The fake compares it with the code it receives, so a
    // function that asks its questions in another order fails the test.
    std::uint32_t code;
    // The tests fill this struct by position, as in {code, point, cancel, reverse}, so reordering
    // the fields would silently change what they script.
    Xyz point{};
    bool cancel = false;
    bool reverse = false;
    std::vector<Xyz> outline{};      // 'IPOL': entries 1.. of the coordinate handle
    std::int32_t extra_count = 0;    // 'IPOL': added to the count the host reports
};

struct Inputs {
    std::deque<Answer> answers;
    std::vector<std::uint32_t> codes;
    std::vector<std::vector<unsigned char>> records;  // each record as the add-on sent it
} in;

// Writes three consecutive doubles, 24 bytes from the offset on; get() reads the same layout back.
void put(void* record, std::size_t offset, const Xyz& p) {
    api::set<double>(record, offset, p.x);
    api::set<double>(record, offset + 8, p.y);
    api::set<double>(record, offset + 16, p.z);
}

Xyz get(const std::vector<unsigned char>& record, std::size_t offset) {
    return {api::get<double>(record.data(), offset), api::get<double>(record.data(), offset + 8),
            api::get<double>(record.data(), offset + 16)};
}

// A code other than the three named counts as a polygon input. The fake copies this many bytes out
// of the caller's record, so a further input call needs its own line here.
std::size_t size_of(std::uint32_t code) {
    if (code == api::code::IPOI) return api::rec::point_input::Size;
    if (code == api::code::ILIN) return api::rec::line_input::Size;
    if (code == api::code::IARC) return api::rec::arc_input::Size;
    return api::rec::polygon_input::Size;
}

// Logs the call and its record first, then answers from the queue. Refused calls therefore show up
// in `codes` and `records` too.
api::GSErrCode interface(api::ModuleHandle, std::uint32_t code, void* p1, void*, void*) {
    in.codes.push_back(code);
    const unsigned char* bytes = static_cast<const unsigned char*>(p1);
    // The copy is taken before an answer is written into the record, so the tests see the fields
    // as they were on entry.
    in.records.emplace_back(bytes, bytes + size_of(code));
    // An exhausted queue acts as a cancel, so a function that asks more often than the test
    // scripted ends in a refusal instead of reading an invented point.
    if (in.answers.empty()) return api::err::Cancelled;
    // Taken by value because pop_front destroys the queued element.
    const Answer a = in.answers.front();
    in.answers.pop_front();
    // EXPECT rather than ASSERT, since a fatal gtest assertion can't be used in a function that
    // returns a value.
    EXPECT_EQ(a.code, code);
    if (a.cancel) return api::err::Cancelled;
    if (code == api::code::IPOI) {
        put(p1, api::rec::point_input::Answer, a.point);
        // Bytes 1 to 32 are all different and non-zero, so a shifted or shortened copy shows at
        // the first or last byte.
        for (int i = 0; i < 32; ++i) api::set<std::uint8_t>(p1, api::rec::point_input::Neighbour + i, std::uint8_t(i + 1));
    } else if (code == api::code::ILIN) {
        put(p1, api::rec::line_input::End, a.point);
    } else if (code == api::code::IARC) {
        put(p1, api::rec::arc_input::End, a.point);
        api::set<std::uint8_t>(p1, api::rec::arc_input::Direction, a.reverse ? 1 : 0);
    } else if (code == api::code::IPOL) {
        // Entry 0 is left zeroed and the outline starts at entry 1. Six outline points give n = 7
        // entries of 16 bytes, a handle of 112 bytes.
        const std::size_t n = a.outline.size() + 1;
        GSHandle h = BMAllocateHandle(Int64(n * 16), ALLOCATE_CLEAR, 0);
        for (std::size_t i = 0; i < a.outline.size(); ++i) {
            api::set<double>(*h, (i + 1) * 16, a.outline[i].x);
            api::set<double>(*h, (i + 1) * 16 + 8, a.outline[i].y);
        }
        // The fake keeps no copy of the handle, so freeing it falls to the code that made the
        // call.
        api::set<GSHandle>(p1, api::rec::polygon_input::Coords, h);
        // The reported count includes entry 0. With three outline points and extra_count 1000 it
        // says 1004, while the handle holds 4 entries.
        api::set<std::int32_t>(p1, api::rec::polygon_input::Count, std::int32_t(n) + a.extra_count);
    }
    return 0;
}

// Reads eight 32-bit values, 4 bytes apart, in record order, so a comparison also checks which
// cursor sits in which place.
std::vector<std::uint32_t> cursors(const std::vector<unsigned char>& record, std::size_t offset) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(api::get<std::uint32_t>(record.data(), offset + 4 * i));
    return out;
}

// The search for the terminator stops after 256 bytes, so an unterminated prompt comes back with
// 256 characters instead of running on into the fields behind it.
std::string prompt(const std::vector<unsigned char>& record) {
    return std::string(reinterpret_cast<const char*>(record.data()), strnlen(reinterpret_cast<const char*>(record.data()), 256));
}

class UserInput : public strings_test::Fake_table_test {
protected:
    // `in` outlives a single test, so answers or records left by the previous one are dropped
    // before the fake goes into the interface slot.
    void SetUp() override {
        Fake_table_test::SetUp();
        in = Inputs{};
        install(api::InterfaceCall, &interface);
    }
};

}  // namespace

TEST_F(UserInput, PointInputFillsTheRecordAndReadsTheAnswer) {
    // z is non-zero here so that a dropped third coordinate would be noticed.
    in.answers.push_back({api::code::IPOI, {1.5, -2.0, 0.25}});
    unsigned char neighbour[32] = {};
    const Archi_point p = get_point_input("Click to position the truck ", neighbour);
    EXPECT_DOUBLE_EQ(p.x(), 1.5);
    EXPECT_DOUBLE_EQ(p.y(), -2.0);
    EXPECT_DOUBLE_EQ(p.z(), 0.25);
    EXPECT_EQ(neighbour[0], 1);
    EXPECT_EQ(neighbour[31], 32);

    ASSERT_EQ(in.records.size(), 1u);
    const auto& r = in.records[0];
    EXPECT_EQ(prompt(r), "Click to position the truck ");
    EXPECT_EQ(r[api::rec::point_input::Flag257], 1);
    EXPECT_EQ(cursors(r, api::rec::point_input::Cursors), (std::vector<std::uint32_t>{17, 25, 33, 25, 33, 25, 33, 25}));
}

TEST_F(UserInput, LongPromptsReachTheHostCutTo255) {
    in.answers.push_back({api::code::IPOI, {0, 0, 0}});
    get_point_input(std::string(300, 'p'));
    const auto& r = in.records[0];
    EXPECT_EQ(prompt(r), std::string(255, 'p'));
    // The 255 characters fill bytes 0 to 254, which leaves byte 255 for the terminator.
    EXPECT_EQ(r[255], 0);
}

TEST_F(UserInput, ACancelThrowsUserAbort) {
    in.answers.push_back({api::code::IPOI, {}, true});
    EXPECT_THROW(get_point_input("p"), User_abort_err);
    // Cancelling the second step of a line throws too, after the first was asked.
    in.answers.push_back({api::code::IPOI, {1, 1, 0}});
    in.answers.push_back({api::code::ILIN, {}, true});
    EXPECT_THROW(get_line_input("a", "b"), User_abort_err);
    EXPECT_EQ(in.codes.back(), api::code::ILIN);
    // An empty slot answers an error as well: no point is made up.
    Archi_frame::host::boundary().table.slot[api::InterfaceCall] = nullptr;
    EXPECT_THROW(get_point_input("p"), User_abort_err);
}

TEST_F(UserInput, LineInputStartsAtTheFirstPoint) {
    in.answers.push_back({api::code::IPOI, {1, 2, 0}});
    in.answers.push_back({api::code::ILIN, {4, 6, 0}});
    const Archi_segment s = get_line_input("Start", "End");
    EXPECT_DOUBLE_EQ(s.start().x(), 1);
    EXPECT_DOUBLE_EQ(s.start().y(), 2);
    EXPECT_DOUBLE_EQ(s.end().x(), 4);
    EXPECT_DOUBLE_EQ(s.end().y(), 6);
    ASSERT_EQ(in.records.size(), 2u);
    EXPECT_EQ(prompt(in.records[0]), "Start");
    const auto& line = in.records[1];
    EXPECT_EQ(prompt(line), "End");
    EXPECT_EQ(line[257], 1);
    EXPECT_EQ(cursors(line, api::rec::line_input::Cursors), (std::vector<std::uint32_t>{28, 29, 31, 30, 32, 17, 34, 35}));
    // The answer to the first call must be carried into the second record: the host is told that
    // the line starts at (1, 2).
    EXPECT_DOUBLE_EQ(get(line, api::rec::line_input::Start).x, 1);
    EXPECT_DOUBLE_EQ(get(line, api::rec::line_input::Start).y, 2);

    // A single ILIN answer is queued. If a start point were asked for first, the fake would see
    // IPOI and report the mismatch.
    in.answers.push_back({api::code::ILIN, {0, 5, 0}});
    const Archi_segment from = get_line_input_from(Archi_point(-1, -1, 0), "From");
    EXPECT_DOUBLE_EQ(from.start().x(), -1);
    EXPECT_DOUBLE_EQ(from.end().y(), 5);
    // Two calls from get_line_input plus one from get_line_input_from.
    EXPECT_EQ(in.codes.size(), 3u);  // no point was asked
}

// The start point lies in the +x direction from the centre, so its own angle is 0 and the expected
// value is the angle of the end point. For end (2, 4) the offset from the centre is (0, 1), which
// gives pi/2. Reversed, the same angle is negated rather than replaced by the remaining 3*pi/2.
// End (2, 2) gives 3*pi/2 and not -pi/2, so an unreversed result isn't negative. End (5, 3) lies 3
// away from the centre instead of 1 and still gives 0: distance plays no part.
TEST_F(UserInput, ArcAngleTable) {
    struct Case {
        Xyz end;
        bool reverse;
        double expected;
    };
    constexpr double pi = std::numbers::pi;
    // Centre (2, 3), start point (3, 3): angles from +x, counter-clockwise.
    const Case cases[] = {
        {{2, 4, 0}, false, pi / 2},
        {{2, 4, 0}, true, -pi / 2},
        {{2, 2, 0}, false, 3 * pi / 2},
        {{1, 3, 0}, false, pi},
        {{5, 3, 0}, false, 0.0},
    };
    for (const Case& c : cases) {
        in = Inputs{};
        // One arc takes three host calls: the centre, a point that sets the radius, then the end
        // of the arc.
        in.answers.push_back({api::code::IPOI, {2, 3, 0}});
        in.answers.push_back({api::code::ILIN, {3, 3, 0}});
        in.answers.push_back({api::code::IARC, c.end, false, c.reverse});
        EXPECT_NEAR(get_arc_input("Centre", "Radius", "Arc"), c.expected, 1e-12) << c.end.x << "," << c.end.y;
        ASSERT_EQ(in.records.size(), 3u);
        const auto& arc = in.records[2];
        EXPECT_EQ(prompt(arc), "Arc");
        EXPECT_EQ(arc[api::rec::arc_input::Flag256], 1);
        EXPECT_EQ(arc[api::rec::arc_input::Flag258], 1);
        EXPECT_EQ(cursors(arc, api::rec::arc_input::Cursors), (std::vector<std::uint32_t>{36, 37, 37, 37, 37, 37, 37, 37}));
        // Centre and start come from the two earlier answers, so this checks that both are handed
        // on to the third call.
        EXPECT_DOUBLE_EQ(get(arc, api::rec::arc_input::Centre).x, 2);
        EXPECT_DOUBLE_EQ(get(arc, api::rec::arc_input::Start).x, 3);
    }
}

// An end point equal to the centre has the offset (0, 0), which has no direction and so no angle.
// The result is an exception, not an angle of 0.
TEST_F(UserInput, AnArcEndOnTheCentreIsABadLine) {
    in.answers.push_back({api::code::IPOI, {2, 3, 0}});
    in.answers.push_back({api::code::ILIN, {3, 3, 0}});
    in.answers.push_back({api::code::IARC, {2, 3, 0}});
    EXPECT_THROW(get_arc_input("c", "r", "a"), Bad_line);
}

TEST_F(UserInput, PolygonInputTakesEachClickedPointOnce) {
    in.answers.push_back({api::code::IPOI, {0, 0, 0}});
    Answer outline{api::code::IPOL};
    // The first entry repeats the point already clicked, the fourth repeats the third, and the
    // last returns to the start. What remains is (0, 0), (4, 0), (4, 3), (0, 3), numbered from 0.
    outline.outline = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}};
    in.answers.push_back(outline);
    // Taken before the call, so the comparison holds whatever other handles are alive.
    const Int64 handles = BMLiveHandleCount();
    const Archi_polygon p = get_polygon_input("First", "Outline");
    EXPECT_EQ(BMLiveHandleCount(), handles);  // the coordinate handle is freed
    ASSERT_EQ(p.vertex_count(), 4);
    EXPECT_FALSE(p.is_hole());
    EXPECT_DOUBLE_EQ(p.vertex(2).x(), 4);
    EXPECT_DOUBLE_EQ(p.vertex(2).y(), 3);
    EXPECT_DOUBLE_EQ(p.vertex(3).x(), 0);

    ASSERT_EQ(in.records.size(), 2u);
    EXPECT_EQ(prompt(in.records[0]), "First");
    EXPECT_EQ(in.records[0][api::rec::point_input::Flag257], 0);  // no flag, no cursors
    EXPECT_EQ(cursors(in.records[0], api::rec::point_input::Cursors), std::vector<std::uint32_t>(8, 0));
    EXPECT_EQ(prompt(in.records[1]), "Outline");
    EXPECT_DOUBLE_EQ(get(in.records[1], api::rec::polygon_input::FirstPoint).x, 0);
}

TEST_F(UserInput, PolygonInputReadsNoFurtherThanTheHandle) {
    in.answers.push_back({api::code::IPOI, {1, 1, 0}});
    Answer outline{api::code::IPOL};
    outline.outline = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
    // Trusting the count would mean reading 1004 entries from a handle of 64 bytes. The size of
    // the handle has to limit the loop, leaving the three real points.
    outline.extra_count = 1000;  // a count that the handle does not hold
    in.answers.push_back(outline);
    EXPECT_EQ(get_polygon_input("a", "b").vertex_count(), 3);

    // The first point is answered and the outline refused: a cancel in the second step throws and
    // gives no partial polygon.
    in.answers.push_back({api::code::IPOI, {1, 1, 0}});
    in.answers.push_back({api::code::IPOL, {}, true});
    EXPECT_THROW(get_polygon_input("a", "b"), User_abort_err);
}

// The application's queries of the project.
namespace {

// State of the fake project: what the host calls report, and what they were sent. A non-zero
// *_answer is returned as the error before the fake touches the caller's record.
struct Project {
    api::GSErrCode proj_answer = 0;
    bool untitled = false;
    bool shared = false;
    std::int16_t user = 0;
    // Two dots on purpose: the expected name is "house", so the name ends at the first dot, not at
    // the last extension.
    IO::Location first{"\\projects\\house.old.pln"};
    IO::Location second{"\\server\\shared\\team house.pln"};
    api::GSErrCode shar_answer = 0;
    struct User {
        std::u16string name1, name2;
        std::int16_t number;
        bool flag;
    };
    std::vector<User> users;
    std::int32_t reported_count = -1;  // -1: the real count
    int shar_calls = 0;
    api::GSErrCode gdop_answer = 0, cdop_answer = 0;
    // Written by CDOP and read by GDOP, so a value set through one call can be read back through
    // the other.
    std::uint8_t option = 0;
    std::vector<std::uint32_t> calls;
    std::vector<unsigned char> print_record;
    std::uint32_t menu_flags = 0;
} project;

// Writes at most 255 UTF-16 units and no terminator. The end of the text comes from the zeroed
// memory of the handle it is written into.
void write_units(unsigned char* at, const std::u16string& text) {
    for (std::size_t i = 0; i < text.size() && i < 255; ++i) api::set<char16_t>(at, 2 * i, text[i]);
}

// Answers the four environment calls that the queries use. Other codes get an error, so an
// unexpected call can't pass for a success.
api::GSErrCode environment(api::ModuleHandle, std::uint32_t code, void* p1, void* p2, void*) {
    project.calls.push_back(code);
    namespace pi = api::rec::project_info;
    namespace si = api::rec::sharing_info;
    if (code == api::code::PROJ) {
        if (project.proj_answer) return project.proj_answer;
        api::set<std::uint8_t>(p1, pi::Untitled, project.untitled);
        api::set<std::uint8_t>(p1, pi::UseSecond, project.shared);
        api::set<std::int16_t>(p1, pi::User, project.user);
        // The record receives a pointer to the location inside `project`, which stays the owner;
        // an untitled project has a null pointer here.
        api::set<IO::Location*>(p1, pi::Location, project.untitled ? nullptr : &project.first);
        api::set<IO::Location*>(p1, pi::SecondLocation, project.shared ? &project.second : nullptr);
        return 0;
    }
    if (code == api::code::SHAR) {
        ++project.shar_calls;
        if (project.shar_answer) return project.shar_answer;
        // A new handle for each SHAR call, cleared so that names end in zeros. It passes to the
        // caller through the record.
        GSHandle h = BMAllocateHandle(Int64(project.users.size() * si::UserSize), ALLOCATE_CLEAR, 0);
        for (std::size_t i = 0; i < project.users.size(); ++i) {
            unsigned char* r = reinterpret_cast<unsigned char*>(*h) + i * si::UserSize;
            write_units(r + si::UserName1, project.users[i].name1);
            write_units(r + si::UserName2, project.users[i].name2);
            api::set<std::int16_t>(r, si::UserNumber, project.users[i].number);
            api::set<std::uint8_t>(r, si::UserFlag, project.users[i].flag);
        }
        api::set<std::int32_t>(p1, si::Count,
                               project.reported_count < 0 ? std::int32_t(project.users.size()) : project.reported_count);
        api::set<GSHandle>(p1, si::Users, h);
        return 0;
    }
    if (code == api::code::GDOP) {
        if (project.gdop_answer) return project.gdop_answer;
        EXPECT_NE(p2, nullptr);
        api::set<std::uint8_t>(p1, api::rec::view_options::Option35, project.option);
        return 0;
    }
    if (code == api::code::CDOP) {
        if (project.cdop_answer) return project.cdop_answer;
        project.option = api::get<std::uint8_t>(p1, api::rec::view_options::Option35);
        return 0;
    }
    return api::err::BadParameter;
}

// Keeps a copy of the whole record, because the caller's own record may be gone by the time the
// test looks at it.
api::GSErrCode automate(api::ModuleHandle, std::uint32_t code, void* p1, void*, void*) {
    project.calls.push_back(code);
    const auto* b = static_cast<const unsigned char*>(p1);
    project.print_record.assign(b, b + api::rec::print_info::Size);
    return 0;
}

// Answers in the interface slot, which the input fake uses in the other fixture. The flags travel
// through p2: GMIF writes them there and SMIF takes them from there. p1 is ignored, so the tests
// don't check which menu item was addressed.
api::GSErrCode menu(api::ModuleHandle, std::uint32_t code, void*, void* p2, void*) {
    project.calls.push_back(code);
    if (code == api::code::GMIF) *static_cast<std::uint32_t*>(p2) = project.menu_flags;
    else if (code == api::code::SMIF) project.menu_flags = *static_cast<std::uint32_t*>(p2);
    return 0;
}

class ProjectQueries : public strings_test::Fake_table_test {
protected:
    void SetUp() override {
        Fake_table_test::SetUp();
        project = Project{};
        install(api::EnvironmentCall, &environment);
        install(api::AutomateCall, &automate);
        install(api::InterfaceCall, &menu);
    }
    Archi_application_services app;
};

}  // namespace

TEST_F(ProjectQueries, PathAndNameOfTheProjectFile) {
    EXPECT_EQ(app.project_path(), "\\projects\\house.old.pln");
    EXPECT_EQ(app.project_name(), "house");
    project.shared = true;
    EXPECT_EQ(app.project_path(), "\\server\\shared\\team house.pln");
    EXPECT_EQ(app.project_name(), "team house");
    // `shared` is still set, so this also shows that untitled takes precedence over the second
    // location.
    project.untitled = true;
    EXPECT_EQ(app.project_path(), "C:\\Untitled");
    EXPECT_EQ(app.project_name(), "Untitled");
    // When the host refuses the project record, the texts are empty and the user number is 0;
    // nothing from earlier calls is reused.
    project.proj_answer = api::err::BadParameter;
    EXPECT_EQ(app.project_path(), "");
    EXPECT_EQ(app.project_name(), "");
    EXPECT_EQ(app.current_user_id(), 0);
}

// Number 0 means the current user, here 7, so user_name_1(0) finds the second entry. Other numbers
// are looked up directly: 3 gives Ann, and 4 matches no entry and gives an empty text. The UTF-16
// letter U+00F6 comes back as the single byte F6, not as UTF-8.
TEST_F(ProjectQueries, UserNamesAndFlags) {
    project.shared = true;
    project.user = 7;
    project.users = {{u"Ann", u"Ann Smith", 3, true}, {u"Bj\u00f6rn", u"Bj\u00f6rn Berg", 7, false}, {u"Cy", u"", 9, true}};
    EXPECT_EQ(app.current_user_id(), 7);
    EXPECT_EQ(app.user_name_1(0), "Bj\xF6rn");
    EXPECT_EQ(app.user_name_2(0), "Bj\xF6rn Berg");
    EXPECT_EQ(app.user_name_2(3), "Ann Smith");
    EXPECT_EQ(app.user_name_1(4), "");
    // Ann and Cy carry the flag.
    EXPECT_EQ(app.flagged_user_count(), 2);
    // A count beyond the handle reads only what the handle holds.
    project.reported_count = 50;
    EXPECT_EQ(app.flagged_user_count(), 2);
    // User 42 isn't in the list, so the search runs to its end and must stop after the three
    // entries held, not after 50.
    EXPECT_EQ(app.user_name_1(42), "");
    project.shar_answer = api::err::BadParameter;
    EXPECT_EQ(app.flagged_user_count(), 0);
    EXPECT_EQ(app.user_name_1(3), "");
}

TEST_F(ProjectQueries, NoCurrentUserAsksNoSharingRecord) {
    project.user = 0;
    // The entry has number 0 on purpose: if 0 were looked up like other numbers, Ann would be
    // found.
    project.users = {{u"Ann", u"Ann Smith", 0, true}};
    EXPECT_EQ(app.user_name_1(0), "");
    EXPECT_EQ(app.user_name_2(0), "");
    EXPECT_EQ(project.shar_calls, 0);
}

TEST_F(ProjectQueries, PrintRecord) {
    EXPECT_TRUE(app.print(513, 7, 9));
    ASSERT_EQ(project.print_record.size(), api::rec::print_info::Size);
    // 513 is 0x0201, so it needs both bytes of the field; cut to one byte it would read as 1.
    EXPECT_EQ(api::get<std::uint16_t>(project.print_record.data(), 0), 513);
    EXPECT_EQ(project.print_record[2], 7);
    EXPECT_EQ(project.print_record[3], 9);
    EXPECT_EQ(project.print_record[4], 1);
    EXPECT_EQ(project.print_record[5], 0);
    EXPECT_EQ(project.calls.back(), api::code::PRNT);
}

TEST_F(ProjectQueries, ViewOption) {
    // Option 3 is refused before the host is called, yet the result is false, the same as for a
    // success. The empty call list is what tells the two apart.
    EXPECT_FALSE(app.set_view_option(3));
    EXPECT_TRUE(project.calls.empty());
    EXPECT_FALSE(app.set_view_option(2));
    EXPECT_EQ(project.option, 2);
    std::uint8_t value = 0;
    EXPECT_FALSE(app.view_option(&value));
    EXPECT_EQ(value, 2);
    // True reports a failed host call, so callers must not read the result as success.
    project.cdop_answer = api::err::BadParameter;
    EXPECT_TRUE(app.set_view_option(1));
    project.gdop_answer = api::err::BadParameter;
    EXPECT_TRUE(app.set_view_option(1));
    // A value the fake doesn't hold, to show that a failed query leaves the caller's variable as
    // it was.
    value = 9;
    EXPECT_TRUE(app.view_option(&value));
    EXPECT_EQ(value, 9);
}

TEST_F(ProjectQueries, MenuItemFlagBit1) {
    // Starts with bit value 2 set, so that setting and clearing bit value 1 (2 to 3, then back to
    // 2) shows the neighbouring bit is kept.
    project.menu_flags = 2;
    EXPECT_FALSE(app.set_menu_item_flag(32401, 4));
    EXPECT_EQ(project.menu_flags, 3u);
    EXPECT_FALSE(app.clear_menu_item_flag(32401, 4));
    EXPECT_EQ(project.menu_flags, 2u);
    Archi_frame::host::boundary().table.slot[api::InterfaceCall] = nullptr;
    // With no host procedure in the slot, the call reports failure by returning true.
    EXPECT_TRUE(app.set_menu_item_flag(32401, 4));
}
