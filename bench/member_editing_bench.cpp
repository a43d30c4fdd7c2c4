// "Cut Overlapping Members" in a frame's elevation of 1,000 nogs and 100 selected studs
// (full height, or short blocks at the foot that meet few nogs), run with the box test
// that passes over cutters whose boxes lie apart from a piece and without it (every cutter
// taken away from every piece), both on the same elevation in one run. The counters give
// each form's processor time per command, or per cutting of the outlines alone, and their
// ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/started_host.h"
#include "core/application.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "elements/plan.h"
#include "framing/members/editing_functions.h"
#include "framing/members/framing_member.h"
#include "framing/members/member_list.h"
#include "framing/part_names.h"
#include "host/model/model.h"
#include "library/object.h"

namespace {

using namespace Archi_frame;
namespace pm = part_names::member;
namespace pf = part_names::frame;

constexpr int cutters = 100;
constexpr int members = 1000;
constexpr double stud_spacing = 0.6, section = 0.045, nog_length = 1.0;
// The studs' heights: full height, every nog crossing one or two of them; or short blocks
// at the foot, which meet only the nogs of the lowest three rows.
constexpr double full_height = 2.4, block_height = 0.3;

const char* elevation_project = R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Framing Member"],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"},
                {"type": 3, "index": 1, "number": 2, "name": "GE1"}],
  "database": {"type": 3, "index": 1}, "window": {"type": 3, "index": 1}
})";

double process_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void place(const char* part, double x, double y, double angle, double length, std::vector<GS::Guid>* selection) {
    std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(part);
    std::unique_ptr<Archi_object> object(Archi_object::as_object(made.release()));
    if (!object) return;
    object->set_position(Archi_point(x, y, 0));
    object->set_angle(angle);
    if (std::string(part) == pm::part) {
        object->set_integer(pm::member_polygon_n, 4);
        object->set_dimensions(pm::member_polygon, 1, 8);
        const double xy[] = {0, 0, length, 0, length, section, 0, section};
        for (int c = 0; c < 8; ++c) object->set_length(pm::member_polygon, xy[c], 0, c);
    } else {
        object->set_boolean(pf::custom_frame, true);
    }
    object->replace(&application().project().plan());
    if (selection) selection->push_back(object->guid());
}

// The elevation: a frame copy, 100 studs (selected) `stud_height` high and 1,000 nogs at
// 24 heights, each nog starting at a point of its own along the wall.
bool build_elevation(host::Host& host, double stud_height) {
    host.close_project();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "stavework-member-editing-bench.json";
    std::ofstream(file) << elevation_project;
    if (!host.open_project(file.string())) return false;
    std::filesystem::remove(file);
    std::vector<GS::Guid> studs;
    host.run_command([&] {
        place(pf::part, 0, 0, 0, 0, nullptr);
        for (int i = 0; i < cutters; ++i) place(pm::part, i * stud_spacing + section, 0, 1.5707963267948966, stud_height, &studs);
        const double wall = cutters * stud_spacing;
        for (int j = 0; j < members; ++j) {
            const double x = std::fmod(j * 0.37, wall - nog_length);
            place(pm::part, x, 0.1 * (j % 24), 0, nog_length, nullptr);
        }
    });
    host.select(studs);
    return true;
}

void CutOverlappingBoxesAgainstEveryCutter(benchmark::State& state) {
    host::Host& host = bench_host::started();
    if (!build_elevation(host, state.range(0) ? block_height : full_height)) {
        state.SkipWithError("the elevation could not be opened");
        return;
    }
    const host::Model elevation = host.model();
    const std::size_t before = elevation.current_elements().list(6).size();
    double boxed = 0, every = 0;
    std::size_t boxed_after = 0, every_after = 0;
    for (auto _ : state) {
        double this_boxed = 0;
        for (bool prefilter : {true, false}) {
            host.close_project();
            host.model() = elevation;
            const double start = process_seconds();
            host.run_command([&] { editing_functions(prefilter).cut_members(false); }, "");
            const double spent = process_seconds() - start;
            const std::size_t after = host.model().current_elements().list(6).size();
            (prefilter ? boxed : every) += spent;
            (prefilter ? boxed_after : every_after) = after;
            if (prefilter) this_boxed = spent;
        }
        state.SetIterationTime(this_boxed);
    }
    if (boxed_after != every_after || boxed_after <= before) state.SkipWithError("the two forms cut differently");
    const double n = double(state.iterations());
    state.counters["boxed_ms"] = boxed / n * 1e3;
    state.counters["every_cutter_ms"] = every / n * 1e3;
    state.counters["ratio"] = every / boxed;
    state.counters["objects_after"] = double(boxed_after);
}

// The pieces alone: every nog's outline less the studs, without the list walks and the
// stores of the command, with and without the box test; "lists_ms" is what filling the
// command's two member lists takes.
void PiecesBoxesAgainstEveryCutter(benchmark::State& state) {
    host::Host& host = bench_host::started();
    if (!build_elevation(host, state.range(0) ? block_height : full_height)) {
        state.SkipWithError("the elevation could not be opened");
        return;
    }
    // The command's two lists, once: what reading the members costs of a command.
    const double lists_start = process_seconds();
    const member_list studs(0, editing_functions::selection_filter(true), nullptr);
    const member_list nogs(0, editing_functions::selection_filter(false), nullptr);
    state.counters["lists_ms"] = (process_seconds() - lists_start) * 1e3;
    const editing_functions::cutter_list cutting = editing_functions::cutters_of(studs);
    double boxed = 0, every = 0;
    int boxed_pieces = 0, every_pieces = 0;
    for (auto _ : state) {
        double this_boxed = 0;
        for (bool prefilter : {true, false}) {
            const editing_functions editing(prefilter);
            int pieces = 0;
            const double start = process_seconds();
            for (std::int32_t i = 0; i < nogs.size(); ++i)
                if (const auto left = editing.subtract_cutters(nogs.at(i)->polygon(), cutting)) pieces += left->count();
            const double spent = process_seconds() - start;
            (prefilter ? boxed : every) += spent;
            (prefilter ? boxed_pieces : every_pieces) = pieces;
            if (prefilter) this_boxed = spent;
        }
        state.SetIterationTime(this_boxed);
    }
    if (boxed_pieces != every_pieces || nogs.size() != members) state.SkipWithError("the two forms cut differently");
    const double n = double(state.iterations());
    state.counters["boxed_ms"] = boxed / n * 1e3;
    state.counters["every_cutter_ms"] = every / n * 1e3;
    state.counters["ratio"] = every / boxed;
    state.counters["pieces"] = double(boxed_pieces);
}

// Argument 0: full-height studs; 1: short blocks.
BENCHMARK(PiecesBoxesAgainstEveryCutter)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(CutOverlappingBoxesAgainstEveryCutter)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_host::run(argc, argv); }
