// Random sequences of a user's edits on framed houses, checked after every step: the
// houses a seed gives, the steps a user could take on the project as it stands (move,
// stretch, delete or add a wall; select walls and place or update their frames; select
// frames and flip or mitre their corner or flip their orientation; undo and redo), a run
// that checks what must always hold, shrinking a failing sequence and writing it as a
// scenario that the host's command line replays. The property test and the fuzz target
// over step sequences share it.
#pragma once
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/host_records.h"
#include "host/app/host.h"
#include "host/app/runner.h"
#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/model/guid_source.h"
#include "host/model/model.h"
#include "host/model/project_file.h"
#include "platform/dg/DG.hpp"
#include "tests/placement/fresh_placement.h"

namespace edit_sequences {

using nlohmann::json;
namespace el = api::rec::element;

inline constexpr const char* frame_part = part_names::frame::part;
// A step slower than this is a failure: no user waits that long for one edit.
inline constexpr double step_seconds_bound = 20.0;
inline constexpr std::size_t fewest_steps = 10, most_steps = 50;

// Where the choices come from: a seeded generator, or a fuzzer's bytes.
class chooser {
public:
    virtual ~chooser() = default;
    // A whole number in [0, n); n > 0.
    virtual std::uint32_t below(std::uint32_t n) = 0;
    // False once a fuzzer's input is used up.
    virtual bool more() const { return true; }
    double between(double lo, double hi, int steps = 1000) { return lo + (hi - lo) * double(below(std::uint32_t(steps) + 1)) / steps; }
    bool one_in(std::uint32_t n) { return below(n) == 0; }
};

class seeded_chooser : public chooser {
public:
    explicit seeded_chooser(std::uint64_t seed) : bits_(seed) {}
    std::uint32_t below(std::uint32_t n) override { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(bits_); }

private:
    std::mt19937_64 bits_;
};

// ---- projects ----

inline json sample_house() {
    std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    return json::parse(in);
}

inline std::string numbered(const char* prefix, int n) {
    char text[64];
    std::snprintf(text, sizeof text, "{%s-7C1D-4B2A-9E0A-%012X}", prefix, n);
    return text;
}

// A framed house of the sample's attributes and library: a ring of walls meeting in
// corners, the south side in two walls in line, maybe a bay across one corner, maybe a
// curved west wall turning either way, an inner wall from the south side to the north
// (T-junctions) with a second inner wall from it to the east (a middle junction), maybe a
// free-standing garden wall off the east side, and windows and doors.
inline json generated_house(chooser& pick) {
    json project = sample_house();
    const json model = project["walls"][0];
    const double w = pick.between(7, 12, 50), d = pick.between(5, 9, 40), bay = pick.one_in(2) ? pick.between(1, 2, 10) : 0;
    int walls_made = 0, openings_made = 0;
    json walls = json::array();
    const auto wall = [&](double x0, double y0, double x1, double y1, int composite, int reference) -> json& {
        json v = model;
        v.erase("windows");
        ++walls_made;
        v["guid"] = numbered("6B4F7031", walls_made);
        v["name"] = "W" + std::to_string(walls_made);
        v["start"] = {x0, y0};
        v["end"] = {x1, y1};
        v["fill"] = -composite;
        v["reference_line"] = reference;
        v["thickness"] = composite == 1 ? 0.125 : composite == 2 ? 0.096 : 0.19;
        walls.push_back(v);
        return walls.back();
    };
    const auto opening = [&](json& wall_json, const char* kind, const char* part, double distance, double width,
                             double height, double sill) {
        json o = {{"guid", numbered("6B4F7032", ++openings_made)}, {"part", part},   {"distance", distance},
                  {"width", width},                                 {"height", height}, {"sill", sill}};
        wall_json[kind].push_back(o);
    };
    const double split = pick.between(0.35, 0.65, 20) * w;
    json& south_west = wall(0, 0, split, 0, 1, 0);
    if (split > 2.5) opening(south_west, "windows", "Tarnwick Casement Window", split / 2, 1.2, 1.2, 0.9);
    json& south_east = wall(split, 0, w, 0, 1, 0);
    if (w - split > 2.5) opening(south_east, "doors", "Door (Wall)", (w - split) / 2, 0.9, 2.1, 0);
    json& east = wall(w, 0, w, d, 1, 0);
    opening(east, "windows", "Window (Wall)", d * 0.3, 1.0, 1.2, 0.9);
    json& north = wall(w, d, bay, d, 1, 0);
    opening(north, "windows", "Tarnwick Casement Window", (w - bay) * 0.4, 1.3, 1.3, 0.9);
    if (bay > 0) wall(bay, d, 0, d - bay, 1, 0);
    json& west = wall(0, d - bay, 0, 0, 1, 0);
    if (pick.one_in(3)) west["arc_angle"] = pick.one_in(2) ? 0.6 : -0.6;
    else opening(west, "windows", "Window (Wall)", (d - bay) / 2, 0.9, 1.2, 0.9);
    const double inner_x = pick.between(0.55, 0.8, 20) * w;
    json& inner = wall(inner_x, 0, inner_x, d, 2, 1);
    opening(inner, "doors", "Tarnwick Panel Door", 1.0, 0.82, 2.04, 0);
    wall(inner_x, d / 2, w, d / 2, 2, 1);
    if (pick.one_in(2)) wall(w, d * 0.75, w + 2.5, d * 0.75, pick.one_in(2) ? 3 : 2, 1);
    project["walls"] = walls;
    return project;
}

// ---- the project as the steps see it ----

struct wall_view {
    std::string name;
    double x0, y0, x1, y1;
    double arc;
    double needed;  // the least length that keeps its windows and doors inside it
    bool framed;    // it has a frame
    double length() const { return std::hypot(x1 - x0, y1 - y0); }
};

inline std::vector<wall_view> walls_of(const host::Model& m) {
    std::map<GS::Guid, bool> framed;
    for (const host::Element& e : m.elements)
        if (e.type == host::kObjectType)
            for (const host::ParameterView p : e.parameters)
                if (p.name == part_names::frame::wall_guid && !p.texts.empty()) {
                    GS::Guid g;
                    if (g.ConvertFromString(GS::UTF16ToUTF8(p.texts[0]))) framed[g] = true;
                }
    std::vector<wall_view> out;
    for (const host::Element& e : m.elements) {
        if (e.type != host::kWallType) continue;
        wall_view v{host::element_name(e),
                    e.field<double>(el::WallStart),
                    e.field<double>(el::WallStart + 8),
                    e.field<double>(el::WallEnd),
                    e.field<double>(el::WallEnd + 8),
                    e.field<double>(el::WallArcAngle),
                    0.3,
                    framed.count(e.guid) > 0};
        for (const GS::Guid& o : m.elements.owned(e.guid))
            if (const host::Element* opening = m.element(o))
                v.needed = std::max(v.needed, opening->field<double>(el::OpeningDistance) +
                                                  opening->field<double>(host::layout::opening::Width) / 2 + 0.2);
        if (!v.name.empty()) out.push_back(v);
    }
    return out;
}

// ---- steps ----

// One step of the user: the scenario steps it takes (a selection and a command are one).
struct user_step {
    std::vector<json> scenario;
    std::string text() const {
        std::string out;
        for (const json& s : scenario) out += (out.empty() ? "" : ", ") + s.dump();
        return out;
    }
};

inline double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

// How close to a wall a new or stretched wall may run: nearer, it would lie over it.
inline constexpr double clear_of_walls = 0.3;
// Below this sine of the angle between them two walls run alongside each other.
inline constexpr double alongside_sine = 0.1;

inline double distance_to_wall(const wall_view& w, double x, double y) {
    const double len = std::max(w.length(), 1e-9);
    const double t = std::clamp(((x - w.x0) * (w.x1 - w.x0) + (y - w.y0) * (w.y1 - w.y0)) / (len * len), 0.0, 1.0);
    return std::hypot(x - (w.x0 + t * (w.x1 - w.x0)), y - (w.y0 + t * (w.y1 - w.y0)));
}

// Whether a wall from (x0, y0) to (x1, y1) would lie over one of the walls (but the one
// named `except`, the wall itself when it is stretched): its middle comes near a wall, or
// it runs alongside a wall with a stretch of it near that wall.
inline bool lies_over_a_wall(double x0, double y0, double x1, double y1, const std::vector<wall_view>& walls,
                             const std::string& except = "") {
    const double length = std::max(std::hypot(x1 - x0, y1 - y0), 1e-9);
    for (const wall_view& w : walls) {
        if (w.name == except) continue;
        if (distance_to_wall(w, (x0 + x1) / 2, (y0 + y1) / 2) < clear_of_walls) return true;
        const double sine = std::fabs((x1 - x0) * (w.y1 - w.y0) - (y1 - y0) * (w.x1 - w.x0)) / (length * std::max(w.length(), 1e-9));
        if (sine >= alongside_sine) continue;
        for (const double t : {0.25, 0.75})
            if (distance_to_wall(w, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) < clear_of_walls) return true;
    }
    return false;
}

// Whether stretching one end of wall `a` to (x, y) is a step a user could take: the wall
// keeps room for its windows and doors, keeps its direction (one stretched past its other
// end lies over itself) and comes to lie over no other wall.
inline bool stretch_allowed(const wall_view& a, bool start, double x, double y, const std::vector<wall_view>& walls) {
    const double kx = start ? a.x1 : a.x0, ky = start ? a.y1 : a.y0;
    if (std::hypot(x - kx, y - ky) < a.needed) return false;
    const double dx = start ? kx - x : x - kx, dy = start ? ky - y : y - ky;
    if (dx * (a.x1 - a.x0) + dy * (a.y1 - a.y0) <= 0) return false;
    return start ? !lies_over_a_wall(x, y, kx, ky, walls, a.name) : !lies_over_a_wall(kx, ky, x, y, walls, a.name);
}

// Whether a step is one a user could take on the project as it stands. The generator
// only makes such steps; a sequence shrunk by dropping steps is checked again, as the
// steps left meet a project that the dropped ones no longer made.
inline bool allowed_now(const json& step, const std::vector<wall_view>& walls) {
    if (!step.is_object()) return true;
    const auto named = [&](const json& name) -> const wall_view* {
        for (const wall_view& w : walls)
            if (w.name == name.get<std::string>()) return &w;
        return nullptr;
    };
    if (const auto it = step.find("stretch"); it != step.end()) {
        const wall_view* a = named(it->at("wall"));
        const json& to = it->at("to");
        return a && stretch_allowed(*a, it->at("end") == "start", to[0].get<double>(), to[1].get<double>(), walls);
    }
    if (const auto it = step.find("add"); it != step.end()) {
        const json &from = it->at("from"), &to = it->at("to");
        return !lies_over_a_wall(from[0].get<double>(), from[1].get<double>(), to[0].get<double>(), to[1].get<double>(), walls);
    }
    if (step.contains("delete")) return walls.size() > 3;
    return true;
}

// The next step a user could take on the project as it stands; nullopt when the choice
// made gives none (the caller asks again).
inline std::optional<user_step> next_step(chooser& pick, host::Host& h, int& added) {
    const std::vector<wall_view> walls = walls_of(h.model());
    if (walls.empty()) return std::nullopt;
    const wall_view& a = walls[pick.below(std::uint32_t(walls.size()))];
    const wall_view& b = walls[pick.below(std::uint32_t(walls.size()))];
    const auto point = [](double x, double y) { return json::array({rounded(x), rounded(y)}); };
    const auto select_walls = [&]() -> json {
        if (pick.one_in(2)) return {{"select", "walls"}};
        json names = json::array();
        for (const wall_view& w : walls)
            if (pick.one_in(2)) names.push_back(w.name);
        if (names.empty()) names.push_back(a.name);
        return {{"select", {{"named", names}}}};
    };
    switch (pick.below(12)) {
    case 0: {
        const double dx = rounded(pick.between(-0.6, 0.6)), dy = rounded(pick.between(-0.6, 0.6));
        return user_step{{{{"move", {{"wall", a.name}, {"by", {dx, dy}}}}}}};
    }
    case 1: {
        const bool start = pick.one_in(2);
        double x = start ? a.x0 : a.x1, y = start ? a.y0 : a.y1;
        if (pick.one_in(3)) {  // onto another wall's end, to make a new junction
            x = pick.one_in(2) ? b.x0 : b.x1;
            y = x == b.x0 ? b.y0 : b.y1;
        } else if (a.arc == 0 && pick.one_in(2)) {  // along the wall: longer or shorter
            const double k = pick.between(-0.3, 0.3) / std::max(a.length(), 0.01);
            x += (a.x1 - a.x0) * k * (start ? -1 : 1);
            y += (a.y1 - a.y0) * k * (start ? -1 : 1);
        } else {
            x += pick.between(-0.8, 0.8);
            y += pick.between(-0.8, 0.8);
        }
        x = rounded(x);
        y = rounded(y);
        if (!stretch_allowed(a, start, x, y, walls)) return std::nullopt;
        return user_step{{{{"stretch", {{"wall", a.name}, {"end", start ? "start" : "end"}, {"to", point(x, y)}}}}}};
    }
    case 2:
        if (walls.size() <= 3) return std::nullopt;
        return user_step{{{{"delete", a.name}}}};
    case 3: {
        // From an end of one wall, or a point along it, to an end of another or a point
        // out in the plan.
        const double t = pick.one_in(2) ? (pick.one_in(2) ? 0.0 : 1.0) : pick.between(0.25, 0.75, 20);
        if (a.arc != 0 && t != 0.0 && t != 1.0) return std::nullopt;
        const double x0 = rounded(a.x0 + (a.x1 - a.x0) * t), y0 = rounded(a.y0 + (a.y1 - a.y0) * t);
        double x1 = pick.one_in(2) ? b.x0 : b.x1, y1 = x1 == b.x0 ? b.y0 : b.y1;
        if (pick.one_in(2) || std::hypot(x1 - x0, y1 - y0) < 0.5) {
            const double angle = pick.between(0, 2 * M_PI, 16), length = pick.between(1, 3, 20);
            x1 = x0 + length * std::cos(angle);
            y1 = y0 + length * std::sin(angle);
        }
        // Not drawn over a wall that is there.
        x1 = rounded(x1);
        y1 = rounded(y1);
        if (lies_over_a_wall(x0, y0, x1, y1, walls)) return std::nullopt;
        const std::string name = "N" + std::to_string(++added);
        return user_step{{{{"add", {{"wall", name}, {"like", b.name}, {"from", point(x0, y0)}, {"to", point(x1, y1)}}}}}};
    }
    case 4:
    case 5: return user_step{{select_walls(), {{"command", "Place Frames"}}}};
    case 6:
    case 7: return user_step{{select_walls(), {{"command", "Update Frames"}}}};
    case 8:
    case 9: {
        // Two framed walls; most often two that meet at an end.
        std::vector<const wall_view*> framed;
        for (const wall_view& w : walls)
            if (w.framed) framed.push_back(&w);
        if (framed.size() < 2) return std::nullopt;
        const wall_view& f = *framed[pick.below(std::uint32_t(framed.size()))];
        std::vector<const wall_view*> meeting;
        const auto near = [](double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by) < 0.01; };
        for (const wall_view* g : framed)
            if (g != &f && (near(f.x0, f.y0, g->x0, g->y0) || near(f.x0, f.y0, g->x1, g->y1) ||
                            near(f.x1, f.y1, g->x0, g->y0) || near(f.x1, f.y1, g->x1, g->y1)))
                meeting.push_back(g);
        const std::vector<const wall_view*>& from = meeting.empty() || pick.one_in(8) ? framed : meeting;
        const wall_view* g = from[pick.below(std::uint32_t(from.size()))];
        if (g == &f) return std::nullopt;
        const char* command = pick.one_in(2) ? "Flip Junction" : "Corner to Mitre";
        return user_step{{{{"select", {{"named", {f.name, g->name}}, {"linked", frame_part}}}}, {{"command", command}}}};
    }
    case 10: {
        json names = json::array({a.name});
        if (pick.one_in(3)) names.push_back(b.name);
        if (!a.framed) return std::nullopt;
        return user_step{{{{"select", {{"named", names}, {"linked", frame_part}}}}, {{"command", "Flip Frame Orientation"}}}};
    }
    default:
        if (pick.one_in(2)) {
            if (h.undoable_steps().empty()) return std::nullopt;
            return user_step{{"undo"}};
        }
        if (h.redoable_steps().empty()) return std::nullopt;
        return user_step{{"redo"}};
    }
}

// The scenario file of a sequence, as `stavework-host run PROJECT --scenario FILE` reads it.
inline json scenario_of(const std::vector<user_step>& steps) {
    json out = json::array();
    for (const user_step& s : steps)
        for (const json& j : s.scenario) out.push_back(j);
    return out;
}


// ---- the run and its checks ----

// What the user chose that a fresh placement does not know: frames turned to face the
// other side, and corners flipped or mitred (by the GUID texts of their two walls). A
// fresh placement is compared with the rest of such a frame.
struct user_choices {
    std::set<std::string> flipped;
    std::set<std::pair<std::string, std::string>> corners;
    bool operator==(const user_choices&) const = default;
};

// The state of one undo step: the project before and after it, and the user's choices.
struct undo_entry {
    host::Model before, after;
    user_choices choices_before, choices_after;
};

// The two end points of every wall, by its GUID text.
using wall_ends = std::map<std::string, std::array<double, 4>>;

// A state to compare with a fresh placement once the run is over (a fresh placement opens
// another project, so it cannot run between the steps).
struct recorded_state {
    std::size_t step = 0;
    std::string saved;
    placement_test::project_frames frames;
    user_choices choices;
    bool updated_all = false;  // the step was "Update Frames" on every wall
    wall_ends ends;
};

struct outcome {
    bool valid = true;      // every step could be taken
    std::string failure;    // the first broken promise, empty when none
    std::size_t failed_at = 0;
    bool failed() const { return valid && !failure.empty(); }
};

inline std::string guid_text(const GS::Guid& g) { return Archi_frame::guid_to_string(g); }

// The frame objects of the project (placed from the frame part), by their "wallGuid".
inline std::string frames_belong_to_walls(const host::Model& m) {
    const std::int32_t part = m.find_part_by_name(GS::UTF8ToUTF16(frame_part));
    std::map<std::string, int> per_wall;
    std::ostringstream out;
    for (const host::Element& e : m.elements) {
        if (e.type != host::kObjectType || part == 0 || host::placed_part(e) != part) continue;
        std::string wall;
        for (const host::ParameterView p : e.parameters)
            if (p.name == part_names::frame::wall_guid && !p.texts.empty()) wall = GS::UTF16ToUTF8(p.texts[0]);
        GS::Guid g;
        const host::Element* w = g.ConvertFromString(wall) ? m.element(g) : nullptr;
        if (!w || w->type != host::kWallType)
            out << "frame " << e.guid.ConvertToString() << " names no wall of the project (\"" << wall << "\")\n";
        else if (++per_wall[wall] == 2)
            out << "wall " << wall << " has more than one frame\n";
    }
    return out.str();
}

// The lines of a part that start with one of the names ("end_junc_int[" ...).
inline std::string lines_of(const std::string& text, const std::vector<std::string>& names) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        for (const std::string& n : names)
            if (line.rfind(n + "[", 0) == 0) out += line + "\n";
    return out;
}

// The text without the lines of one name ("junction_len[" ...).
inline std::string without_lines(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind(name + "[", 0) != 0) out += line + "\n";
    return out;
}

// Which frame of a corner runs through is kept from the frames as they were written (a
// flipped corner stays flipped through "Update Frames"), so it depends on the order the
// frames were first written in: an end's text with the corner's two kinds read as one.
// That every corner has one frame that runs through is checked on its own.
inline std::string corner_either_way(const std::string& text) {
    // The kind, the cell between, the second kind.
    static const std::regex corner("\\b(2|3)\\.000000000 (\\S+) (3|2)\\.000000000");
    std::string out;
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), corner), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(from, m[0].first);
        out += m[1] != m[3] ? "corner " + m[2].str() : m[0].str();
        from = m[0].second;
    }
    return out.append(from, text.cend());
}

// The parts of one frame's content that a comparison takes: all of them, or only the
// wall's outline, openings, skins and junction kinds. Ends at corners the user flipped or
// mitred, and for a frame the user turned the flip, are left out.
inline placement_test::frame_content compared_parts(const placement_test::frame_content& c, const std::string& wall,
                                                    const user_choices& choices, bool everything) {
    namespace pf = part_names::frame;
    placement_test::frame_content out;
    const bool flipped = choices.flipped.count(wall) > 0;
    for (const auto& [part, text] : c) {
        const bool end = part.rfind("end at ", 0) == 0, middle = part.rfind("middle with ", 0) == 0;
        if (end) {
            bool edited = false;
            for (const auto& [a, b] : choices.corners)
                if ((a == wall || b == wall) && text.find("'" + (a == wall ? b : a) + "'") != std::string::npos) edited = true;
            if (edited) continue;
        }
        if (everything && end) {
            out[part] = corner_either_way(text);
        } else if (everything) {
            out[part] = part == "wall" && flipped ? lines_of(text, {pf::wall_guid, pf::composite_name, pf::composite_guid,
                                                                    pf::wall_radius})
                                                  : text;
        } else if (part == "outline" || part == "skins" || part.rfind("opening ", 0) == 0) {
            out[part] = text;
        } else if (end) {
            // Which frame of a corner runs through depends on the order the frames were
            // written in; that the corner has one that does is checked on its own.
            out[part] = corner_either_way(lines_of(text, {pf::end_junc_int}));
        } else if (middle) {
            out[part] = lines_of(text, {pf::junction_int});
        }
    }
    return out;
}

// The partner and the kind of one end of a frame ("end at start" or "end at end").
inline std::pair<std::string, std::string> end_partner_and_kind(const placement_test::frame_content& c, const char* end) {
    const auto found = c.find(end);
    if (found == c.end()) return {};
    const std::string guid = lines_of(found->second, {part_names::frame::end_junc_guid});
    const std::string kinds = lines_of(found->second, {part_names::frame::end_junc_int});
    const std::size_t q = guid.find('\''), colon = kinds.find(": ");
    const std::string partner = q == std::string::npos ? "" : guid.substr(q + 1, guid.find('\'', q + 1) - q - 1);
    const std::string kind = colon == std::string::npos ? "" : kinds.substr(colon + 2, kinds.find(' ', colon + 2) - colon - 2);
    return {partner, kind};
}

// At every corner of two frames one runs through (kind 2) and the other stops (kind 3).
inline std::string corners_agree(const placement_test::project_frames& frames) {
    std::ostringstream out;
    static const std::string through = "2.000000000", stops = "3.000000000";
    for (const auto& [wall, content] : frames)
        for (const char* end : {"end at start", "end at end"}) {
            const auto [partner, kind] = end_partner_and_kind(content, end);
            if ((kind != through && kind != stops) || !frames.count(partner)) continue;
            for (const char* other : {"end at start", "end at end"}) {
                const auto [back, other_kind] = end_partner_and_kind(frames.at(partner), other);
                if (back == wall && other_kind == kind)
                    out << "at the corner of " << wall << " and " << partner << " both frames "
                        << (kind == through ? "run through" : "stop") << "\n";
            }
        }
    return out.str();
}

// Points nearer than this are one point: where three or more wall ends meet there, the
// centre lines that join all pass through it.
inline constexpr double same_point = 1e-6;

inline int ends_at(const wall_ends& ends, double x, double y) {
    int n = 0;
    for (const auto& [wall, e] : ends)
        for (const int k : {0, 2})
            if (std::hypot(e[k] - x, e[k + 1] - y) < same_point) ++n;
    return n;
}

// Whether a junction part of a wall's frame lies where three or more wall ends meet.
inline bool at_crowded_point(const wall_ends& ends, const std::string& wall, const std::string& part) {
    const auto own = ends.find(wall);
    if (own == ends.end()) return false;
    const std::array<double, 4>& w = own->second;
    if (part == "end at start") return ends_at(ends, w[0], w[1]) >= 3;
    if (part == "end at end") return ends_at(ends, w[2], w[3]) >= 3;
    const std::string middle = "middle with ";
    if (part.rfind(middle, 0) != 0) return false;
    const auto other = ends.find(part.substr(middle.size()));
    if (other == ends.end()) return false;
    // The partner's end that lies on one of this wall's ends.
    for (const int k : {0, 2})
        for (const int j : {0, 2})
            if (std::hypot(other->second[k] - w[j], other->second[k + 1] - w[j + 1]) < same_point &&
                ends_at(ends, w[j], w[j + 1]) >= 3)
                return true;
    return false;
}

// Whether two texts are the same but for numbers within `same_point` of each other.
inline bool same_to_a_point(const std::string& a, const std::string& b) {
    std::istringstream in_a(a), in_b(b);
    std::string x, y;
    while (in_a >> x) {
        if (!(in_b >> y)) return false;
        if (x == y) continue;
        char* end_x = nullptr;
        char* end_y = nullptr;
        const double u = std::strtod(x.c_str(), &end_x), v = std::strtod(y.c_str(), &end_y);
        if (*end_x || *end_y || std::fabs(u - v) >= same_point) return false;
    }
    return !(in_b >> y);
}

// Whether either end of the wall lies where three or more wall ends meet.
inline bool has_crowded_end(const wall_ends& ends, const std::string& wall) {
    return at_crowded_point(ends, wall, "end at start") || at_crowded_point(ends, wall, "end at end");
}

// How many walls meet at a point: the ends that lie there and the walls whose side passes
// through it (a curved wall's side is not looked for).
// Whether a wall's side (a straight line from end to end) passes through the point, away
// from its ends: within the distance at which the host lists an end as lying on a wall's
// side (a tenth of a millimetre near the origin), so that a wall the linking meets there
// counts here as well.
inline constexpr double host_side_distance = 1e-4;
inline bool side_passes(const std::array<double, 4>& e, double x, double y) {
    const double dx = e[2] - e[0], dy = e[3] - e[1], length = std::hypot(dx, dy);
    if (length < same_point) return false;
    const double along = ((x - e[0]) * dx + (y - e[1]) * dy) / length;
    const double across = std::fabs((x - e[0]) * dy - (y - e[1]) * dx) / length;
    return across <= host_side_distance && along > same_point && along < length - same_point;
}

inline int walls_at(const wall_ends& ends, double x, double y) {
    int n = ends_at(ends, x, y);
    for (const auto& [wall, e] : ends) n += side_passes(e, x, y);
    return n;
}

// Whether an end of the wall lies where the user flipped or mitred a corner of two walls
// and a third wall meets too (at its end or along its side). Which walls join end to end
// at such a point and which abut is then the user's choice, which a fresh placement does
// not know, and the outline of every frame there (so the openings measured along it)
// follows that choice.
inline bool has_end_at(const wall_ends& ends, const std::string& wall, double x, double y) {
    const auto w = ends.find(wall);
    if (w == ends.end()) return false;
    for (const int k : {0, 2})
        if (std::hypot(w->second[k] - x, w->second[k + 1] - y) < same_point) return true;
    return false;
}

// Whether the corner the user chose for walls a and b lies at a point a third wall meets.
inline bool chosen_corner_shared_at(const wall_ends& ends, const std::string& a, const std::string& b, double x, double y) {
    return has_end_at(ends, a, x, y) && has_end_at(ends, b, x, y) && walls_at(ends, x, y) >= 3;
}

// Whether the wall's end (k: 0 its start, 2 its end) lies at such a point.
inline bool end_at_chosen_shared_point(const wall_ends& ends, const user_choices& choices, const std::string& wall, int k) {
    const auto own = ends.find(wall);
    if (own == ends.end()) return false;
    for (const auto& [a, b] : choices.corners)
        if (chosen_corner_shared_at(ends, a, b, own->second[k], own->second[k + 1])) return true;
    return false;
}

inline bool at_chosen_shared_point(const wall_ends& ends, const user_choices& choices, const std::string& wall) {
    return end_at_chosen_shared_point(ends, choices, wall, 0) || end_at_chosen_shared_point(ends, choices, wall, 2);
}

// Whether a frame's middle junction with `partner` lies at such a point: the partner's end
// that abutted this wall lies where a chosen corner is shared, so whether it abuts here
// still is the user's choice too, whether the partner is one of that corner's walls or the
// third wall met there.
inline bool chosen_middle(const wall_ends& ends, const user_choices& choices, const std::string& wall,
                          const std::string& partner) {
    const auto own = ends.find(wall), p = ends.find(partner);
    if (own == ends.end() || p == ends.end()) return false;
    for (const int k : {0, 2}) {
        const double x = p->second[k], y = p->second[k + 1];
        if (end_at_chosen_shared_point(ends, choices, partner, k) && (has_end_at(ends, wall, x, y) || side_passes(own->second, x, y)))
            return true;
    }
    return false;
}

// The kind and second kind of an end ("end_junc_int[r]: kind x second").
inline std::pair<std::string, std::string> end_kinds(const placement_test::frame_content& c, const char* end) {
    const auto found = c.find(end);
    if (found == c.end()) return {};
    std::istringstream in(lines_of(found->second, {part_names::frame::end_junc_int}));
    std::string label, kind, unused, second;
    in >> label >> kind >> unused >> second;
    return {kind, second};
}

// The frames' junctions tell one story: an end that abuts a framed wall's side is that
// frame's middle junction, an end joined end to end with a framed wall is named back by
// one of that frame's ends, and a middle junction with a framed wall is that frame's end.
inline std::string ends_agree(const placement_test::project_frames& frames) {
    static const std::string abuts = "1.000000000";
    std::ostringstream out;
    const auto names_back = [&](const std::string& partner, const std::string& wall) {
        const placement_test::frame_content& p = frames.at(partner);
        return end_partner_and_kind(p, "end at start").first == wall || end_partner_and_kind(p, "end at end").first == wall;
    };
    for (const auto& [wall, content] : frames) {
        for (const char* end : {"end at start", "end at end"}) {
            const std::string partner = end_partner_and_kind(content, end).first;
            if (!frames.count(partner)) continue;
            if (end_kinds(content, end).second == abuts) {
                if (!frames.at(partner).count("middle with " + wall))
                    out << wall << " " << end << " abuts " << partner << ", whose frame has no junction with it\n";
            } else if (!names_back(partner, wall)) {
                out << wall << " " << end << " is joined with " << partner << ", whose frame's ends do not name it\n";
            }
        }
        const std::string middle = "middle with ";
        for (const auto& [part, text] : content)
            if (part.rfind(middle, 0) == 0) {
                const std::string partner = part.substr(middle.size());
                if (frames.count(partner) && !names_back(partner, wall))
                    out << wall << " has a junction with " << partner << ", whose frame's ends do not name it\n";
            }
    }
    return out.str();
}

inline bool out_of_date(const placement_test::frame_content& c) {
    return c.at("wall").find(std::string(part_names::frame::frame_out_of_date) + "[0]: 1") != std::string::npos;
}

// One run of a sequence on a project: steps taken one by one, each checked at once for
// what can be checked while the host holds the project (frames belong to walls, undo and
// redo give the states exactly, no internal error, no slow step), and recorded for the
// comparisons with a fresh placement made by finish().
class sequence_run {
public:
    sequence_run(host::Host& h, const std::filesystem::path& folder, const json& project)
        : host_(h), folder_(folder), runner_(h) {
        const std::filesystem::path file = folder_ / "sequence-house.json";
        std::ofstream(file) << project.dump(1);
        // New walls take GUIDs from the host's sequence, and the order of GUIDs decides which
        // wall links first: every run of a sequence starts the sequence again, as the command
        // line's replay does, so that a failing sequence fails the same way when run again.
        host_.seed_guids(host::kDefaultGuidSeed);
        std::string error;
        if (!host_.open_project(file.string(), &error)) fail("the project does not open: " + error);
        host_.clear_log();
        DG::ClearShown();
        first_ = host_.model();
    }

    const outcome& result() const { return result_; }
    bool going() const { return result_.valid && result_.failure.empty(); }
    std::size_t steps_taken() const { return taken_; }

    // Takes one step and checks it; false when the run is over (failed, or the step could
    // not be taken).
    bool take(const user_step& step) {
        if (!going()) return false;
        ++taken_;
        for (const json& s : step.scenario)
            if (!allowed_now(s, walls_of(host_.model()))) {
                result_.valid = false;
                return false;
            }
        std::vector<host::Step> steps;
        try {
            steps = host::scenario_from_json(scenario_of({step}));
        } catch (const std::exception& e) {
            return fail("the step is malformed: " + std::string(e.what()));
        }
        // The selection first: the step's undo step finds it made.
        std::ostringstream printed;
        std::string error;
        const std::vector<host::Step> selection(steps.begin(), steps.end() - 1);
        if (runner_.run(selection, printed, &error) != host::Runner::Outcome::Ok) {
            result_.valid = false;
            return false;
        }
        const std::size_t depth = host_.undoable_steps().size();
        const host::Model before = host_.model();
        const user_choices choices_before = choices_;
        const auto started = std::chrono::steady_clock::now();
        const host::Runner::Outcome o = runner_.run({steps.back()}, printed, &error);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const std::string report = printed.str();
        if (report.find(" - Internal Error") != std::string::npos) return fail("internal error:\n" + report);
        if (o != host::Runner::Outcome::Ok) {
            // A step the project as it stands does not allow (a wall a dropped step made,
            // an undo with nothing to take): the sequence is not one a user could give.
            result_.valid = false;
            return false;
        }
        if (seconds > step_seconds_bound) return fail("the step took " + std::to_string(seconds) + " s");
        const std::size_t now = host_.undoable_steps().size();
        const std::string& kind = step.scenario.back().is_string() ? step.scenario.back().get<std::string>() : "";
        if (kind == "undo") {
            if (now + 1 != depth || depth > entries_.size() || depth == 0) return fail("undo took no one step");
            choices_ = entries_[depth - 1].choices_before;
            if (std::string d = difference(entries_[depth - 1].before, host_.model()); !d.empty())
                return fail("undo does not give the project as the step found it:\n" + d);
        } else if (kind == "redo") {
            if (now != depth + 1 || now > entries_.size()) return fail("redo took no one step");
            choices_ = entries_[now - 1].choices_after;
            if (std::string d = difference(entries_[now - 1].after, host_.model()); !d.empty())
                return fail("redo does not give the project as the step left it:\n" + d);
        } else {
            note_choices(step, before);
            entries_.resize(std::min(entries_.size(), depth));
            if (now == depth + 1) entries_.push_back(undo_entry{before, host_.model(), choices_before, choices_});
            else if (now != depth) return fail("the step made " + std::to_string(int(now) - int(depth)) + " undo steps");
            else if (!(before.elements == host_.model().elements)) return fail("the step changed the project outside an undo step");
        }
        if (std::string f = frames_belong_to_walls(host_.model()); !f.empty()) return fail(f);
        record(step);
        return true;
    }

    // Undo back to the start, redo to the end, then every recorded state against a fresh
    // placement of its walls. The host holds other projects afterwards.
    const outcome& finish() {
        if (!going()) return result_;
        const host::Model last = host_.model();
        const std::size_t depth = host_.undoable_steps().size();
        for (std::size_t k = 0; k < depth; ++k)
            if (!host_.undo()) return fail_final("undo back to the start stops after " + std::to_string(k) + " steps");
        // The selection is the user's, no step of its own: undo gives back the one the
        // first step found, redo the one the last step left.
        if (std::string d = difference(first_, host_.model(), false); !d.empty())
            return fail_final("undo back to the start does not give the first project:\n" + d);
        if (depth > 0 && host_.model().selection != entries_[0].before.selection)
            return fail_final("undo back to the start does not give the selection the first step found");
        for (std::size_t k = 0; k < depth; ++k)
            if (!host_.redo()) return fail_final("redo to the end stops after " + std::to_string(k) + " steps");
        if (std::string d = difference(last, host_.model(), false); !d.empty())
            return fail_final("redo to the end does not give the last project:\n" + d);
        if (depth > 0 && host_.model().selection != entries_[depth - 1].after.selection)
            return fail_final("redo to the end does not give the selection the last step left");
        std::map<std::string, placement_test::project_frames> fresh;  // by the project without its frames
        for (const recorded_state& r : recorded_) {
            // A frame's junction rows hold what its partners' frames hold: the fresh
            // placement frames the walls that have frames, and only them.
            std::vector<std::string> framed;
            for (const auto& [wall, content] : r.frames) framed.push_back(wall);
            std::string key = placement_test::without_frames(r.saved);
            for (const std::string& w : framed) key += "\n" + w;
            auto found = fresh.find(key);
            if (found == fresh.end()) found = fresh.emplace(key, fresh_frames(r.saved, framed)).first;
            if (!going()) return result_;
            if (std::string d = compare(r, found->second); !d.empty()) {
                result_.failed_at = r.step;
                result_.failure = d;
                return result_;
            }
        }
        return result_;
    }

private:
    bool fail(const std::string& why) {
        result_.failure = why;
        result_.failed_at = taken_;
        return false;
    }
    const outcome& fail_final(const std::string& why) {
        fail(why);
        result_.failed_at = taken_ + 1;
        return result_;
    }

    // Empty when the two projects are equal, their selections too; else the first changes.
    static std::string difference(const host::Model& expected, const host::Model& actual, bool with_selection = true) {
        host::Model e = expected;
        if (!with_selection) e.selection = actual.selection;
        if (e == actual) return "";
        std::ostringstream out;
        const host::ProjectChanges c = host::project_changes(e, actual);
        out << "  " << c.before << " -> " << c.after << "\n";
        for (std::size_t i = 0; i < c.lines.size() && i < 8; ++i) out << "  " << c.lines[i] << "\n";
        if (c.lines.size() > 8) out << "  ... " << c.lines.size() - 8 << " more\n";
        if (e.selection != actual.selection) out << "  the selection differs\n";
        return out.str();
    }

    std::string guid_of_name(const host::Model& m, const std::string& name) const {
        const host::Element* e = host_.named_element(name);
        (void)m;
        return e ? guid_text(e->guid) : std::string();
    }

    // What the step chose that a fresh placement does not know.
    void note_choices(const user_step& step, const host::Model& before) {
        const json& last = step.scenario.back();
        if (!last.is_object()) return;
        if (last.contains("delete")) {
            // Found in the project before the step: the wall is gone now.
            std::string gone;
            for (const host::Element& e : before.elements)
                if (host::element_name(e) == last["delete"].get<std::string>()) gone = guid_text(e.guid);
            choices_.flipped.erase(gone);
            std::erase_if(choices_.corners, [&](const auto& c) { return c.first == gone || c.second == gone; });
            return;
        }
        if (!last.contains("command") || host_.undoable_steps().empty()) return;
        const std::string command = last["command"].get<std::string>();
        if (command != "Flip Frame Orientation" && command != "Flip Junction" && command != "Corner to Mitre") return;
        const json& named = step.scenario.front().at("select").at("named");
        if (command == "Flip Frame Orientation") {
            for (const json& n : named) {
                const std::string g = guid_of_name(before, n.get<std::string>());
                if (!choices_.flipped.erase(g)) choices_.flipped.insert(g);
            }
        } else if (command == "Flip Junction" || command == "Corner to Mitre") {
            std::string a = guid_of_name(before, named[0].get<std::string>()), b = guid_of_name(before, named[1].get<std::string>());
            if (b < a) std::swap(a, b);
            choices_.corners.insert({a, b});
        }
    }

    void record(const user_step& step) {
        const json& first = step.scenario.front();
        const bool all = first.is_object() && first.contains("select") && first["select"] == "walls" &&
                         step.scenario.back().value("command", "") == "Update Frames";
        recorded_state r;
        r.step = taken_;
        const std::vector<GS::Guid> selection = host_.model().selection;
        r.saved = test_support::saved_project(host_, folder_);
        host_.select(selection);
        r.frames = placement_test::frames_of_project(host_);
        r.choices = choices_;
        r.updated_all = all;
        for (const host::Element& e : host_.model().elements)
            if (e.type == host::kWallType)
                r.ends[guid_text(e.guid)] = {e.field<double>(el::WallStart), e.field<double>(el::WallStart + 8),
                                             e.field<double>(el::WallEnd), e.field<double>(el::WallEnd + 8)};
        recorded_.push_back(std::move(r));
    }

    placement_test::project_frames fresh_frames(const std::string& saved, const std::vector<std::string>& walls) {
        const std::filesystem::path file = folder_ / "fresh.json";
        std::ofstream(file) << placement_test::without_frames(saved);
        std::string error;
        if (!host_.open_project(file.string(), &error)) {
            fail("the fresh project does not open: " + error);
            return {};
        }
        host::Runner runner(host_);
        std::ostringstream printed;
        if (walls.empty()) return {};
        runner.select("", walls, &error);
        const host::CommandReport r = runner.command("Place Frames");
        if (r.internal_error) fail("a fresh placement ends in the internal-error dialog");
        host_.select({});
        return placement_test::frames_of_project(host_);
    }

    std::string compare(const recorded_state& r, const placement_test::project_frames& fresh) const {
        std::ostringstream out;
        for (const auto& [wall, content] : r.frames) {
            const auto f = fresh.find(wall);
            if (f == fresh.end()) {
                out << wall << ": a frame, but a fresh placement gives this wall none\n";
                continue;
            }
            if (!r.updated_all && out_of_date(content)) continue;
            placement_test::frame_content is = compared_parts(content, wall, r.choices, r.updated_all);
            placement_test::frame_content expected = compared_parts(f->second, wall, r.choices, r.updated_all);
            const std::string& own = wall;
            // An end the user's choice decides is left out of both sides, whichever wall a
            // fresh placement joins it with.
            for (const char* end : {"end at start", "end at end"})
                if ((content.count(end) && !is.count(end)) || (f->second.count(end) && !expected.count(end))) {
                    is.erase(end);
                    expected.erase(end);
                }
            // The frame's place and length follow its outline. The end of a third wall met
            // where the user chose the corner of two others joins or abuts as that choice
            // leaves room for, which a fresh placement does not know either.
            // Along such a frame the middle junctions are measured from its start, which
            // follows the choice too; their partners, kinds and angles are compared.
            if (at_chosen_shared_point(r.ends, r.choices, wall))
                for (placement_test::frame_content* c : {&is, &expected}) {
                    std::erase_if(*c, [](const auto& part) {
                        return part.first == "outline" || part.first == "placement" || part.first.rfind("opening ", 0) == 0;
                    });
                    for (auto& [part, text] : *c)
                        if (part.rfind("middle with ", 0) == 0) text = without_lines(text, part_names::frame::junction_len);
                }
            for (const auto& [end, k] : {std::pair{"end at start", 0}, std::pair{"end at end", 2}})
                if (end_at_chosen_shared_point(r.ends, r.choices, wall, k)) {
                    is.erase(end);
                    expected.erase(end);
                }
            for (placement_test::frame_content* c : {&is, &expected})
                std::erase_if(*c, [&](const auto& part) {
                    const std::string middle = "middle with ";
                    return part.first.rfind(middle, 0) == 0 && chosen_middle(r.ends, r.choices, own, part.first.substr(middle.size()));
                });
            // Wherever it lies, an end of a frame is linked: "not linked yet" is the run's own
            // state, never one a frame is left in.
            for (const char* end : {"end at start", "end at end"})
                if (end_kinds(content, end).first == "0") out << wall << " " << end << ": the end was never linked\n";
            // The end of a wall where three or more ends meet lies where the centre lines that
            // joined there cross: they all pass through the one point, so the outline and the
            // openings measured from it are the same to a micrometre, whichever run wrote it.
            if (!r.updated_all && has_crowded_end(r.ends, wall))
                for (auto& [part, text] : is)
                    if (const auto e = expected.find(part); e != expected.end() && same_to_a_point(text, e->second))
                        text = e->second;
            const placement_test::project_frames a{{wall, is}};
            const placement_test::project_frames e{{wall, expected}};
            if (const ::testing::AssertionResult same = placement_test::frames_equal(a, e); !same) out << same.message();
        }
        // Out-of-date frames may disagree until they are updated.
        placement_test::project_frames current;
        for (const auto& [wall, content] : r.frames)
            if (!out_of_date(content)) current[wall] = content;
        out << corners_agree(current) << ends_agree(current);
        if (out.str().empty()) return "";
        return std::string(r.updated_all ? "after \"Update Frames\" on every wall, frames differ from a fresh placement:\n"
                                         : "frames not marked out of date differ from a fresh placement:\n") +
               out.str();
    }

    host::Host& host_;
    std::filesystem::path folder_;
    host::Runner runner_;
    host::Model first_;
    user_choices choices_;
    std::vector<undo_entry> entries_;
    std::vector<recorded_state> recorded_;
    std::size_t taken_ = 0;
    outcome result_;
};

// A generated sequence: each step chosen against the project as the steps before left it.
struct generated {
    json project;
    std::vector<user_step> steps;
    outcome result;
};

// `fewest` and `most` bound the number of steps (most >= fewest).
inline generated run_generated(host::Host& h, const std::filesystem::path& folder, chooser& pick, json project,
                               std::size_t fewest = fewest_steps, std::size_t most = most_steps) {
    generated g;
    g.project = std::move(project);
    const std::size_t count = fewest + pick.below(std::uint32_t(most - fewest + 1));
    auto run = std::make_unique<sequence_run>(h, folder, g.project);
    int added = 0;
    for (std::size_t tries = 0; g.steps.size() < count && tries < 20 * most && run->going() && pick.more(); ++tries) {
        std::optional<user_step> s = next_step(pick, h, added);
        if (!s) continue;
        g.steps.push_back(*s);
        if (!run->take(*s) && run->result().failure.empty()) {
            // The host refused the step (an edit it does not allow): it is not one of the
            // sequence, which runs again without it.
            g.steps.pop_back();
            run = std::make_unique<sequence_run>(h, folder, g.project);
            for (const user_step& again : g.steps) run->take(again);
        }
    }
    g.result = run->finish();
    return g;
}

inline outcome replay(host::Host& h, const std::filesystem::path& folder, const json& project,
                      const std::vector<user_step>& steps) {
    sequence_run run(h, folder, project);
    for (const user_step& s : steps)
        if (!run.take(s)) break;
    return run.finish();
}

// Drops steps while the sequence still fails: halves first, then ever smaller runs of
// steps, down to single ones, until no step can go.
inline std::vector<user_step> shrunk(host::Host& h, const std::filesystem::path& folder, const json& project,
                                     std::vector<user_step> steps, outcome& result) {
    for (std::size_t chunk = std::max<std::size_t>(1, steps.size() / 2);; chunk = std::max<std::size_t>(1, chunk / 2)) {
        bool dropped = false;
        for (std::size_t at = 0; at < steps.size();) {
            std::vector<user_step> fewer = steps;
            fewer.erase(fewer.begin() + std::ptrdiff_t(at), fewer.begin() + std::ptrdiff_t(std::min(steps.size(), at + chunk)));
            const outcome o = replay(h, folder, project, fewer);
            if (o.failed()) {
                steps = std::move(fewer);
                result = o;
                dropped = true;
            } else {
                at += chunk;
            }
        }
        if (chunk == 1 && !dropped) return steps;
    }
}

// The report of a failing sequence: what broke, and the files that replay it.
inline std::string failure_report(const std::filesystem::path& keep, const std::string& name, const json& project,
                                  const std::vector<user_step>& steps, const outcome& result) {
    std::filesystem::create_directories(keep);
    const std::filesystem::path project_file = keep / (name + "-house.json"), scenario_file = keep / (name + "-steps.json");
    std::ofstream(project_file) << project.dump(1);
    std::ofstream(scenario_file) << scenario_of(steps).dump(1);
    std::ostringstream out;
    out << "after step " << result.failed_at << " of " << steps.size() << ": " << result.failure << "\nsteps:\n";
    for (std::size_t i = 0; i < steps.size(); ++i) out << "  " << i + 1 << ". " << steps[i].text() << "\n";
    out << "replay: stavework-host run " << project_file.string() << " --scenario " << scenario_file.string() << " --frames\n";
    return out.str();
}

}  // namespace edit_sequences
