// "This frame equals what a fresh placement gives": the content of every frame in the open
// project, read from its parameters part by part (placement, wall values, skins, outline,
// each end junction, each middle junction by partner, each opening by GUID), and the same
// content of the frames a fresh "Place Frames" of every wall gives once the frames of a
// saved project are taken out. Only the cells a frame's counts declare valid are read, so
// cells an array keeps beyond them (they only grow) do not count. A test compares the two
// part by part, or leaves out the parts an edit is meant to change. Project_host is the
// fixture such tests stand on: a started host that opens projects from their text.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application.h"
#include "core/exceptions.h"
#include "core/project.h"
#include "framing/part_names.h"
#include "framing/placement/wall_frame_record.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "library/object.h"
#include "core/string_utils.h"
#include "platform/dg/DG.hpp"
#include "tests/core/core_fixture.h"
#include "tests/sample_house.h"
#include "tests/saved_project.h"
#include "tests/temp_folder.h"

namespace placement_test {

// One frame's content: part name -> its values as text.
using frame_content = std::map<std::string, std::string>;
// Every frame of a project by the GUID text of its wall.
using project_frames = std::map<std::string, frame_content>;

namespace fresh_detail {

namespace pf = part_names::frame;
using Archi_frame::Archi_object;

// Lengths and angles are compared at this many decimals (a nanometre, a nanoradian): a
// fresh placement and an edit compute them along different roads.
constexpr int decimals = 9;

inline std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    // -0.000000000 and 0.000000000 are one value.
    if (s.find_first_not_of("-0.") == std::string::npos) s = "0";
    return s;
}

// A numeric cell of a parameter of any numeric type (length, angle, integer, boolean, real).
inline double cell(Archi_object& frame, const char* name, std::int32_t row, std::int32_t column) {
    using getter = double (*)(Archi_object&, const char*, std::int32_t, std::int32_t);
    static const getter getters[] = {
        [](Archi_object& f, const char* n, std::int32_t i, std::int32_t j) { return f.get_length(n, i, j); },
        [](Archi_object& f, const char* n, std::int32_t i, std::int32_t j) { return f.get_angle(n, i, j); },
        [](Archi_object& f, const char* n, std::int32_t i, std::int32_t j) { return f.get_integer(n, i, j); },
        [](Archi_object& f, const char* n, std::int32_t i, std::int32_t j) { return f.get_boolean(n, i, j) ? 1.0 : 0.0; },
        [](Archi_object& f, const char* n, std::int32_t i, std::int32_t j) { return f.get_real(n, i, j); }};
    for (const getter get : getters) {
        try {
            return get(frame, name, row, column);
        } catch (const Archi_frame::Archi_exception&) {
        }
    }
    ADD_FAILURE() << "no numeric parameter " << name;
    return 0.0;
}

// Writes cells of one array row as "name[row]: v v v".
class content_writer {
public:
    explicit content_writer(Archi_object& frame) : frame_(frame) {}
    void real(const char* name, std::int32_t row, std::int32_t from, std::int32_t to) {
        out_ << name << "[" << row << "]:";
        for (std::int32_t c = from; c < to && c < frame_.second_dimension(name); ++c)
            out_ << " " << number(cell(frame_, name, row, c));
        out_ << "\n";
    }
    void text(const char* name, std::int32_t row, std::int32_t from, std::int32_t to) {
        out_ << name << "[" << row << "]:";
        for (std::int32_t c = from; c < to && c < frame_.second_dimension(name); ++c)
            out_ << " '" << Archi_frame::to_ansi(frame_.get_string(name, row, c)) << "'";
        out_ << "\n";
    }
    void whole_row(const char* name, std::int32_t row) { real(name, row, 0, frame_.second_dimension(name)); }
    void whole_text_row(const char* name, std::int32_t row) { text(name, row, 0, frame_.second_dimension(name)); }
    std::string take() {
        std::string s = out_.str();
        out_.str("");
        return s;
    }
    // As take, with the row number left out: rows told apart by what they name are compared
    // whatever their order.
    std::string take_unnumbered(std::int32_t row) {
        std::string s = take();
        const std::string at = "[" + std::to_string(row) + "]";
        for (std::size_t p = s.find(at); p != std::string::npos; p = s.find(at, p)) s.replace(p, at.size(), "[]");
        return s;
    }

private:
    Archi_object& frame_;
    std::ostringstream out_;
};

inline std::int32_t count_at(Archi_object& frame, const char* name, std::int32_t row, std::int32_t column) {
    if (row >= frame.first_dimension(name) || column >= frame.second_dimension(name)) return 0;
    return std::int32_t(std::lround(cell(frame, name, row, column)));
}

// The arrays of one kind of junction row: end rows or middle rows.
struct junction_arrays {
    const char* guid;
    const char* str;
    const char* len;
    std::int32_t len_columns;
    const char* ints;
    std::int32_t int_columns;
    const char* ang;
    const char* skin_n;
    const char* skin_start;
    const char* skins[5];
};
inline const junction_arrays end_rows = {
    pf::end_junc_guid,       pf::end_junc_str,       pf::end_junc_len,
    1,                       pf::end_junc_int,       3,
    pf::end_junc_ang,        pf::end_junction_skin_n, pf::end_junction_skin_start,
    {pf::end_junction_skin_z, pf::end_junction_skin_thick, pf::end_junction_skin_type, pf::end_junction_skin_face,
     pf::end_junction_skin_end_penetration}};
inline const junction_arrays middle_rows = {
    pf::junction_guid,       pf::junction_str,       pf::junction_len,
    2,                       pf::junction_int,       1,
    pf::junction_ang,        pf::junction_skin_n,    pf::junction_skin_start,
    {pf::junction_skin_z, pf::junction_skin_thick, pf::junction_skin_type, pf::junction_skin_face,
     pf::junction_skin_end_penetration}};

// One junction row: partner composite, lengths, kinds, angle, and the partner's skins as
// many as the row counts.
inline void junction_row(content_writer& w, Archi_object& frame, std::int32_t row, const junction_arrays& a) {
    w.text(a.str, row, 1, 2);
    w.real(a.len, row, 0, a.len_columns);
    w.real(a.ints, row, 0, a.int_columns);
    w.real(a.ang, row, 0, 1);
    w.real(a.skin_n, row, 0, 1);
    const std::int32_t skins = count_at(frame, a.skin_n, row, 0);
    if (skins <= 0) return;
    w.real(a.skin_start, row, 0, 1);
    for (const char* name : a.skins) w.real(name, row, 0, skins);
}

}  // namespace fresh_detail

// The content of one frame object.
inline frame_content content_of(Archi_frame::Archi_object& frame) {
    using namespace fresh_detail;
    frame_content out;
    content_writer w(frame);
    std::ostringstream placement;
    const Archi_frame::Archi_point p = frame.position();
    placement << number(p.x()) << " " << number(p.y()) << " " << number(p.z()) << " angle " << number(frame.angle())
              << " length " << number(frame.x_ratio()) << " thickness " << number(frame.y_ratio());
    out["placement"] = placement.str();

    for (const char* name : {pf::flip, pf::composite_flipped, pf::wall_radius, pf::frame_out_of_date})
        w.real(name, 0, 0, 1);
    for (const char* name : {pf::wall_guid, pf::composite_name, pf::composite_guid}) w.text(name, 0, 0, 1);
    out["wall"] = w.take();

    for (const char* name : {pf::skin_type, pf::skin_z, pf::skin_thick, pf::skin_face, pf::skin_end_penetration})
        for (std::int32_t r = 0; r < frame.first_dimension(name); ++r) w.whole_row(name, r);
    out["skins"] = w.take();

    // Each polygon: its contour counts, then as many coordinates as they name.
    for (std::int32_t r = 0; r < frame.first_dimension(pf::wall_polygon_n); ++r) {
        std::int32_t vertices = 0, columns = 0;
        for (std::int32_t c = 0; c < frame.second_dimension(pf::wall_polygon_n); ++c, ++columns) {
            const std::int32_t n = count_at(frame, pf::wall_polygon_n, r, c);
            if (n <= 0) break;
            vertices += n;
        }
        w.real(pf::wall_polygon_n, r, 0, columns);
        w.real(pf::wall_polygon, r, 0, 2 * vertices);
    }
    out["outline"] = w.take();

    for (const std::int32_t r : {0, 1}) {
        w.text(end_rows.guid, r, 0, 1);
        junction_row(w, frame, r, end_rows);
        out[r == 0 ? "end at start" : "end at end"] = w.take();
    }

    for (std::int32_t r = 0; r < frame.first_dimension(middle_rows.guid); ++r) {
        const std::string partner = Archi_frame::to_ansi(frame.get_string(middle_rows.guid, r, 0));
        if (partner.empty()) continue;
        junction_row(w, frame, r, middle_rows);
        out["middle with " + partner] = w.take_unnumbered(r);
    }

    for (std::int32_t r = 0; r < frame.first_dimension(pf::opening_guid); ++r) {
        const std::string opening = Archi_frame::to_ansi(frame.get_string(pf::opening_guid, r, 0));
        if (opening.empty()) continue;
        w.whole_text_row(pf::opening_str, r);
        w.whole_row(pf::opening_len, r);
        w.whole_row(pf::opening_int, r);
        w.whole_row(pf::opening_extras, r);
        std::int32_t polygons = count_at(frame, pf::openpoly_int, r, 0), vertices = 0;
        for (std::int32_t k = 1; k <= polygons; ++k) vertices += count_at(frame, pf::openpoly_int, r, k);
        w.real(pf::openpoly_int, r, 0, polygons + 1);
        w.real(pf::openpoly_len, r, 0, 2 * vertices);
        out["opening " + opening] = w.take_unnumbered(r);
    }
    return out;
}

// The frames of the open project's walls, by wall GUID text.
inline project_frames frames_of_project(::host::Host& host) {
    project_frames out;
    for (const GS::Guid& wall : host.model().elements.list(1)) {
        std::unique_ptr<Archi_frame::Archi_object> frame = wall_frame_record::frame_of_wall(wall);
        if (frame) out[Archi_frame::guid_to_string(wall)] = content_of(*frame);
    }
    return out;
}

// The project text with every frame-part object and every element link taken out: the
// walls, their windows and doors, and whatever else it holds, as they stand.
inline std::string without_frames(const std::string& saved) {
    nlohmann::json project = nlohmann::json::parse(saved);
    if (project.contains("objects")) {
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& object : project["objects"])
            if (object.value("part", std::string()) != part_names::frame::part) kept.push_back(object);
        project["objects"] = kept;
    }
    project.erase("element_links");
    return project.dump(1);
}

// Opens the saved project without its frames (the host then holds that project), places
// frames on every wall and answers their content.
inline project_frames fresh_placement(::host::Host& host, const std::string& saved, const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "fresh.json";
    std::ofstream(file) << without_frames(saved);
    std::string error;
    EXPECT_TRUE(host.open_project(file.string(), &error)) << error;
    host.select(host.model().elements.list(1));
    EXPECT_EQ(host.menu_command("Place Frames"), std::optional<api::GSErrCode>(0));
    host.select({});
    return frames_of_project(host);
}

// Equal, but for the parts named in `skip` (per wall GUID text); the message lists every
// part that differs, with both texts.
inline ::testing::AssertionResult frames_equal(const project_frames& actual, const project_frames& expected,
                                               const std::map<std::string, std::set<std::string>>& skip = {}) {
    std::ostringstream diff;
    std::set<std::string> walls;
    for (const auto& [w, c] : actual) walls.insert(w);
    for (const auto& [w, c] : expected) walls.insert(w);
    for (const std::string& wall : walls) {
        const auto a = actual.find(wall), e = expected.find(wall);
        if (a == actual.end() || e == expected.end()) {
            diff << wall << ": " << (a == actual.end() ? "no frame, expected one" : "a frame, expected none") << "\n";
            continue;
        }
        const auto skipped = skip.find(wall);
        std::set<std::string> parts;
        for (const auto& [p, t] : a->second) parts.insert(p);
        for (const auto& [p, t] : e->second) parts.insert(p);
        for (const std::string& part : parts) {
            if (skipped != skip.end() && skipped->second.count(part)) continue;
            const auto pa = a->second.find(part), pe = e->second.find(part);
            const std::string ta = pa == a->second.end() ? "(none)" : pa->second;
            const std::string te = pe == e->second.end() ? "(none)" : pe->second;
            if (ta != te) diff << wall << " " << part << ":\n  is:\n" << ta << "\n  expected:\n" << te << "\n";
        }
    }
    if (diff.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff.str();
}

// A started host with the add-on that opens projects from their text (the project file is
// written to the test's own folder); the project is closed when the test ends.
class Project_host : public core_test::Host_test {
protected:
    explicit Project_host(const std::string& folder_prefix) : folder_(folder_prefix) {}
    void SetUp() override {
        core_test::Host_test::SetUp();
        start();
    }
    void TearDown() override {
        if (Archi_frame::application().has_project()) Archi_frame::application().close_project();
        core_test::Host_test::TearDown();
    }
    // Opens the project; the host's log and the dialogs shown start empty.
    void open(const std::string& json) {
        const std::filesystem::path file = folder_.path() / "house.json";
        std::ofstream(file) << json;
        std::string error;
        ASSERT_TRUE(host().open_project(file.string(), &error)) << error;
        host().clear_log();
        DG::ClearShown();
    }
    std::string saved() { return test_support::saved_project(host(), folder_.path()); }
    // The add-on's menu command run with these walls (by GUID text) selected; it must end
    // without an error or an exception leaving the add-on.
    void run_menu(const std::string& command, const std::vector<const char*>& walls = {}) {
        std::vector<GS::Guid> selection;
        for (const char* w : walls) selection.push_back(test_support::guid_of(w));
        host().select(selection);
        ASSERT_EQ(host().menu_command(command), std::optional<api::GSErrCode>(0)) << command;
        ASSERT_FALSE(host().escaped_exception()) << *host().escaped_exception();
    }

    test_support::Temp_folder folder_;
};

}  // namespace placement_test
