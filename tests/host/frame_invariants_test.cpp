// What every frame laid out by "Place Frames" must hold, on the sample house and on generated
// houses, as they stand and turned and moved far from the origin: members inside the frame,
// clear of openings and of one another on their skin, common studs on the set centres, every
// opening framed, and the same layout however the house lies.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/app/host.h"
#include "host/model/model.h"
#include "host/model/project_file.h"
#include "host/model/project_generator.h"
#include "host/parts/frame_layout.h"
#include "tests/core/core_fixture.h"
#include "tests/temp_folder.h"

namespace {

constexpr double kArea = 1e-8;      // overlaps smaller than this are edges touching
constexpr double kSame = 1e-6;      // layouts under turning and moving agree to this
constexpr double kCentres = 0.6;    // of the standard stud setout

// One framing member as it stands in the frame. The skin decides which members are compared with
// one another for overlaps.
struct Member {
    std::u16string name;
    int skin = 0;
    host::Ring outline;  // in the frame's elevation
};

struct Frame {
    host::Ring outline;
    std::vector<host::FrameOpening> openings;
    std::vector<Member> members;
    std::vector<host::Parameter> layout;  // the arrays the layout fills, for comparing
};

using Found = std::optional<host::ParameterView>;
// Gives the first parameter of that name, or nothing when the element has none; cell and rows
// accept the empty result.
Found find(const host::Element& e, const std::string& name) {
    for (const host::ParameterView p : e.parameters)
        if (p.name == name) return p;
    return std::nullopt;
}
// Arrays are stored row after row: with dim2 of 4, row 1 and column 2 is number 6. A missing or
// empty parameter reads as 0, and a plain value is returned whatever the row and column. The
// caller keeps both within the array's size.
double cell(const Found& p, int row, int column) {
    if (!p || p->numbers.empty()) return 0;
    if (!p->is_array()) return p->numbers.front();
    return p->numbers[std::size_t(row) * std::size_t(p->dim2) + std::size_t(column)];
}
int rows(const Found& p) { return !p ? 0 : p->is_array() ? p->dim1 : 1; }

// Rebuilds the frame's geometry from the flat parameter arrays on the placed object. Counts come
// from their own parameters, because an array can't tell by its size how much of it is in use.
Frame frame_of(const host::Element& e) {
    Frame f;
    const Found polygon = find(e, "wallPolygon");
    // The points lie in a single row as x and y in turn, so point k is at columns 2k and 2k + 1.
    for (int k = 0; k < int(cell(find(e, "wallPolygonN"), 0, 0)); ++k)
        f.outline.push_back({cell(polygon, 0, 2 * k), cell(polygon, 0, 2 * k + 1)});
    // Gives the outline a positive area whichever way round the parameter lists it.
    if (host::ring_area(f.outline) < 0) std::reverse(f.outline.begin(), f.outline.end());
    const Found opening = find(e, "opening_len");
    // The columns are left, bottom, right and top. A row whose right edge is not beyond its left,
    // such as one of zeros, holds no opening and is passed over.
    for (int r = 0; r < rows(opening); ++r)
        if (cell(opening, r, 2) > cell(opening, r, 0))
            f.openings.push_back({cell(opening, r, 0), cell(opening, r, 1), cell(opening, r, 2), cell(opening, r, 3)});
    const int n = int(cell(find(e, "nFrameElements"), 0, 0));
    const Found names = find(e, "frameElementName");
    const Found counts = find(e, "frameElementPolygonN");
    const Found local = find(e, "frameElementPolygon");
    const Found position = find(e, "frameElementPosition");
    const Found direction = find(e, "frameElementDirection");
    const Found skin = find(e, "frameElementSkin");
    for (int r = 0; r < n; ++r) {
        Member m;
        m.name = names->texts[std::size_t(r)];
        m.skin = int(cell(skin, r, 0));
        const double c = std::cos(cell(direction, r, 0)), s = std::sin(cell(direction, r, 0));
        const double x = cell(position, r, 0), y = cell(position, r, 1);
        for (int k = 0; k < int(cell(counts, r, 0)); ++k) {
            const double u = cell(local, r, 2 * k), v = cell(local, r, 2 * k + 1);
            // Turns the member's own point by its direction, then moves it to its position. With a
            // direction of a quarter turn and position (1, 0), the point (2.31, 0) lands at (1,
            // 2.31).
            m.outline.push_back({x + u * c - v * s, y + u * s + v * c});
        }
        f.members.push_back(std::move(m));
    }
    // Keeps the parameters whose names begin with one of three prefixes, and the two counts.
    // Others, such as wallGuid, are no part of the comparison between two layouts.
    for (const host::ParameterView p : e.parameters)
        if (p.name.rfind("frameElement", 0) == 0 || p.name.rfind("panel", 0) == 0 || p.name.rfind("member", 0) == 0 ||
            p.name == "nFrameElements" || p.name == "nPanels")
            f.layout.push_back(p.copy());
    return f;
}

// The rings' signed areas are added before the sign is dropped, so a ring that runs the other way
// round is subtracted.
double area(const std::vector<std::vector<host::Ring>>& pieces) {
    double a = 0;
    for (const auto& p : pieces)
        for (const host::Ring& r : p) a += host::ring_area(r);
    return std::abs(a);
}
host::Ring box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
struct Span {
    double x0, y0, x1, y1;
};
// Starts from an inside-out span, so the first point sets all four edges.
Span span_of(const host::Ring& r) {
    Span s{1e300, 1e300, -1e300, -1e300};
    for (const host::FramePt& p : r) s = {std::min(s.x0, p.x), std::min(s.y0, p.y), std::max(s.x1, p.x), std::max(s.y1, p.y)};
    return s;
}
// Cuts each UTF-16 unit down to one byte, which is right for ASCII; it serves the failure messages
// here.
std::string text(const std::u16string& t) { return std::string(t.begin(), t.end()); }

// The invariants of one frame's layout; `where` names the frame in failures.
void check(const Frame& f, const std::string& where) {
    // With no members the loops below would have nothing to test and the frame would pass.
    ASSERT_FALSE(f.members.empty()) << where;
    for (const Member& m : f.members) {
        // The difference is the part of the member that sticks out of the outline.
        EXPECT_LT(area(host::polygon_difference({m.outline}, {f.outline})), kArea) << where << ": a " << text(m.name) << " leaves the frame";
        for (const host::FrameOpening& o : f.openings)
            EXPECT_LT(area(host::polygon_intersection({m.outline}, {box(o.left, o.bottom, o.right, o.top)})), kArea)
                << where << ": a " << text(m.name) << " crosses an opening";
    }
    // Takes each pair once. Members on different skins may cover one another in the elevation.
    for (std::size_t i = 0; i < f.members.size(); ++i)
        for (std::size_t j = i + 1; j < f.members.size(); ++j) {
            const Member &a = f.members[i], &b = f.members[j];
            if (a.skin != b.skin) continue;
            EXPECT_LT(area(host::polygon_intersection({a.outline}, {b.outline})), kArea)
                << where << ": a " << text(a.name) << " and a " << text(b.name) << " overlap at x "
                << span_of(a.outline).x0 << " and " << span_of(b.outline).x0;
        }
    // Common studs stand on one grid of the set centres.
    std::vector<double> centres;
    // Compares the whole name, so king and jack studs, which stand where the openings put them,
    // are left out.
    for (const Member& m : f.members)
        if (m.name == u"stud") centres.push_back((span_of(m.outline).x0 + span_of(m.outline).x1) / 2);
    // The grid is counted from the first stud found, not from the frame's end. Centres 0.3, 0.9
    // and 2.1 give 0, 1 and 3 steps, so gaps are allowed; 2.15 gives 3.083 and fails. The
    // tolerance is in steps, not in lengths.
    for (double c : centres) {
        const double steps = (c - centres.front()) / kCentres;
        EXPECT_NEAR(steps, std::round(steps), 1e-6) << where << ": a common stud off the grid at " << c;
    }
    // Kings and jacks at both sides of every opening and a lintel over it.
    for (const host::FrameOpening& o : f.openings) {
        // True when at least one member of that name has a span that meets the condition.
        auto has = [&](const char16_t* name, auto at) {
            for (const Member& m : f.members)
                if (m.name == name && at(span_of(m.outline))) return true;
            return false;
        };
        const std::string which = where + ": the opening at " + std::to_string(o.left);
        // A jack must touch the opening's side with its near edge, whereas a king below may stand
        // further out. The lintel has to rest on the top of the opening and reach over its full
        // width.
        EXPECT_TRUE(has(u"jack stud", [&](const Span& s) { return std::abs(s.x1 - o.left) < 1e-6; })) << which << " lacks its left jack";
        EXPECT_TRUE(has(u"jack stud", [&](const Span& s) { return std::abs(s.x0 - o.right) < 1e-6; })) << which << " lacks its right jack";
        EXPECT_TRUE(has(u"king stud", [&](const Span& s) { return s.x1 < o.left + 1e-6; })) << which << " lacks its left king";
        EXPECT_TRUE(has(u"king stud", [&](const Span& s) { return s.x0 > o.right - 1e-6; })) << which << " lacks its right king";
        EXPECT_TRUE(has(u"lintel", [&](const Span& s) {
            return std::abs(s.y0 - o.top) < 1e-6 && s.x0 < o.left + 1e-6 && s.x1 > o.right - 1e-6;
        })) << which << " lacks its lintel";
    }
}

// The project turned by `angle` about the origin and moved by (dx, dy): walls and all they
// hold go with it.
nlohmann::json moved(nlohmann::json project, double angle, double dx, double dy) {
    // The project came in by value, so the caller's copy stays as it was and can be moved again
    // from the same start.
    const double c = std::cos(angle), s = std::sin(angle);
    for (nlohmann::json& w : project["walls"])
        for (const char* end : {"start", "end"}) {
            // Both are read before the end point is overwritten, since each new coordinate needs
            // the two old ones.
            const double x = w[end][0], y = w[end][1];
            w[end] = {x * c - y * s + dx, x * s + y * c + dy};
        }
    return project;
}

class FrameInvariants : public core_test::Host_test {
protected:
    // The base fixture has to be set up before start is called.
    void SetUp() override {
        core_test::Host_test::SetUp();
        start();
    }

    // The frames "Place Frames" lays on every wall of the project, by the wall's GUID.
    std::map<std::u16string, host::Element> frames(const nlohmann::json& project) {
        // The counter gives each opened project a file of its own in the test's folder.
        const std::filesystem::path file = folder_.path() / ("project" + std::to_string(opened_++) + ".json");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the host opens it.
        std::ofstream(file) << project.dump();
        std::string error;
        EXPECT_TRUE(host().open_project(file.string(), &error)) << error;
        // The command works on the selection, so all walls are selected first.
        host().select(host().model().current_elements().list(host::kWallType));
        EXPECT_EQ(host().menu_command("Place Frames"), std::optional<api::GSErrCode>(0));
        std::map<std::u16string, host::Element> out;
        for (const GS::Guid& g : host().model().current_elements().list(host::kObjectType)) {
            const host::Element& e = *host().model().element(g);
            const Found wall = find(e, "wallGuid");
            // An object counts as a frame when it names a wall and has a member count. The element
            // is copied into the map because the next call opens another project in the same host.
            if (wall && !wall->texts.empty() && find(e, "nFrameElements")) out.emplace(wall->texts[0], e);
        }
        return out;
    }

    // Checks the project as it stands, then turned and moved to four places. The number of framed
    // walls is checked each time, so a wall left without a frame can't go unnoticed.
    void check_everywhere(const nlohmann::json& project, std::size_t framed) {
        const std::map<std::u16string, host::Element> here = frames(project);
        ASSERT_EQ(here.size(), framed);
        for (const auto& [wall, e] : here) check(frame_of(e), "wall " + text(wall));
        // The first place only turns the project; the others also shift it, by as much as 2.0e6,
        // where a loss of precision in the coordinates would show in the layout.
        const struct {
            double angle, dx, dy;
        } places[] = {{0.7, 0, 0}, {-2.3, 4.0e5, -7.5e5}, {3.14159265358979, -1.0e6, 2.0e6}, {1.0, 3.3e4, 1.0e4}};
        for (const auto& p : places) {
            const std::map<std::u16string, host::Element> there = frames(moved(project, p.angle, p.dx, p.dy));
            ASSERT_EQ(there.size(), framed);
            for (const auto& [wall, e] : there) {
                const std::string where = "wall " + text(wall) + " turned by " + std::to_string(p.angle);
                const Frame f = frame_of(e);
                check(f, where);
                // Moving changes just the ends of the walls, so the same GUID finds the frame of
                // the same wall.
                const Frame g = frame_of(here.at(wall));
                ASSERT_EQ(f.layout.size(), g.layout.size()) << where;
                // The parameters are paired by position, as both layouts were gathered in the
                // order of their element's parameters. Texts must be equal; numbers may differ by
                // less than about a millionth.
                for (std::size_t k = 0; k < f.layout.size(); ++k) {
                    const host::Parameter &a = f.layout[k], &b = g.layout[k];
                    EXPECT_EQ(a.texts, b.texts) << where << ": " << a.name;
                    ASSERT_EQ(a.numbers.size(), b.numbers.size()) << where << ": " << a.name;
                    for (std::size_t i = 0; i < a.numbers.size(); ++i)
                        ASSERT_NEAR(a.numbers[i], b.numbers[i], kSame) << where << ": " << a.name << " at " << i;
                }
            }
        }
    }

    // A generated project of kGeneratedWalls connected walls, as its saved file gives it.
    nlohmann::json generated_houses() {
        // The generated model goes through a saved file because moved works on the project's JSON.
        host::FramedHouses options;
        options.walls = kGeneratedWalls;
        const std::filesystem::path file = folder_.path() / "houses.json";
        host::save_project(host::generate_framed_houses(options), file.string());
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }

    static constexpr std::size_t kGeneratedWalls = 17;
    test_support::Temp_folder folder_;
    int opened_ = 0;
};

TEST_F(FrameInvariants, HoldOnTheSampleHouseHoweverItLies) {
    std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    // The second argument is the number of the house's walls that must carry a frame.
    check_everywhere(nlohmann::json::parse(in), 8);
}

// The host keeps the frame part's names and descriptions once, however many frames it holds.
TEST_F(FrameInvariants, EveryFrameSharesItsPartsSchema) {
    const std::map<std::u16string, host::Element> placed = frames(generated_houses());
    ASSERT_EQ(placed.size(), kGeneratedWalls);
    // Compares addresses, not contents: two schemas that are equal but held apart would fail. The
    // first frame is the measure for all the others.
    const host::ParameterSchema* schema = placed.begin()->second.parameters.schema();
    ASSERT_NE(schema, nullptr);
    for (const auto& [wall, e] : placed) EXPECT_EQ(e.parameters.schema(), schema) << text(wall);
}

TEST_F(FrameInvariants, HoldOnGeneratedHousesHoweverTheyLie) { check_everywhere(generated_houses(), kGeneratedWalls); }

}  // namespace
