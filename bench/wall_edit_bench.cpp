// A user's edit of one wall in a framed project: a wall moved through the host's API, as an
// undo step of its own whose notifications the add-on answers (the wall's frame marked out
// of date), and the same move as a scenario step of the runner, which prints what changed.
// The time of a move should not grow with the project, nor what the undo history keeps of
// each move: "kept_KB" is the allocator's growth per move, "peak_MB" the most memory the
// process held. Each size runs in a process of its own.
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench/sizes_apart.h"
#include "bench/started_host.h"
#include "host/app/runner.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"

namespace {

constexpr double kMoveBy = 0.01;  // metres, back and forth along x

// A framed project of `walls` connected walls in the host, none selected, and a wall in the
// middle of the plan, with neighbours on both sides; the null GUID when placing failed.
GS::Guid framed_project(host::Host& host, std::size_t walls) {
    host::FramedHouses houses;
    houses.walls = walls;
    host.close_project();
    host.model() = host::generate_framed_houses(houses);
    host.select(host.model().current_elements().list(host::kWallType));
    const std::optional<api::GSErrCode> placed = host.menu_command("Place Frames");
    if (!placed || *placed != 0) return GS::NULLGuid;
    host.select({});
    host.clear_log();
    return host.model().current_elements().list(host::kWallType)[walls / 2];
}

// Moves the wall back and forth by `move` once per iteration, and reports what each kept.
template <typename Move>
void move_back_and_forth(benchmark::State& state, host::Host& host, Move move) {
    const double allocated_before = bench_host::allocated_bytes();
    std::int64_t moves = 0;
    double offset = kMoveBy;
    for (auto _ : state) {
        std::string error;
        if (!move(offset, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        offset = -offset;
        ++moves;
    }
    state.counters["kept_KB"] = (bench_host::allocated_bytes() - allocated_before) / 1e3 / double(moves ? moves : 1);
    state.counters["peak_MB"] = bench_host::peak_bytes() / 1e6;
    state.counters["steps_kept"] = double(host.undoable_steps().size());
}

void MoveOneWallOfAFramedProject(benchmark::State& state) {
    host::Host& host = bench_host::started();
    const GS::Guid wall = framed_project(host, std::size_t(state.range(0)));
    if (wall.IsNull()) return state.SkipWithError("Place Frames failed");
    move_back_and_forth(state, host, [&](double offset, std::string* error) {
        return host.move_wall(wall, offset, 0, error);
    });
}

// The same move as the runner's scenario step, with its printout of what changed.
void MoveOneWallThroughTheRunnersStep(benchmark::State& state) {
    host::Host& host = bench_host::started();
    const GS::Guid wall = framed_project(host, std::size_t(state.range(0)));
    if (wall.IsNull()) return state.SkipWithError("Place Frames failed");
    host::Runner runner(host);
    host::Step step;
    step.kind = host::Step::Kind::Move;
    step.text = wall.ConvertToString();
    move_back_and_forth(state, host, [&](double offset, std::string* error) {
        step.x = offset;
        std::ostringstream printout;
        return runner.run({step}, printout, error) == host::Runner::Outcome::Ok;
    });
}

BENCHMARK(MoveOneWallOfAFramedProject)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(MoveOneWallThroughTheRunnersStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](int count, char** args) { return bench_host::run(count, args); };
    int failed = 0;
    for (const char* name : {"MoveOneWallOfAFramedProject", "MoveOneWallThroughTheRunnersStep"})
        failed |= bench_host::each_size_apart(argc, argv, name, {100, 1000, 5000}, run);
    return failed;
}
