// A user's edit of one wall in a framed project: a wall moved through the host's API, as an
// undo step of its own whose notifications the add-on answers (the wall's frame marked out
// of date), and the same move as a scenario step of the runner, which prints what changed.
// One wall moved back and forth marks frames that are out of date already from its second
// move on; a different wall each time marks frames that were up to date.
// The time of a move should not grow with the project, nor what the undo history keeps of
// each move: "kept_KB" is the allocator's growth per move, "peak_MB" the most memory the
// process held. The first move after "Place Frames" is timed on its own ("first_ms"): the
// allocator then first reuses what "Place Frames" freed. Each size runs in a process of its
// own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "bench/sizes_apart.h"
#include "bench/started_host.h"
#include "host/app/runner.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"

namespace {

constexpr double kMoveBy = 0.01;  // metres, back and forth along x

// A framed project of `walls` connected walls in the host, none selected; its walls in
// index order, none when placing failed.
std::vector<GS::Guid> framed_project(host::Host& host, std::size_t walls) {
    host::FramedHouses houses;
    houses.walls = walls;
    host.close_project();
    host.model() = host::generate_framed_houses(houses);
    host.select(host.model().current_elements().list(host::kWallType));
    const std::optional<api::GSErrCode> placed = host.menu_command("Place Frames");
    if (!placed || *placed != 0) return {};
    host.select({});
    host.clear_log();
    return host.model().current_elements().list(host::kWallType);
}

// The wall of the i-th move: one in the middle of the plan, with neighbours on both sides,
// or a different one each move, `kWallsApart` further on.
constexpr std::size_t kWallsApart = 7;
GS::Guid moved_wall(const std::vector<GS::Guid>& walls, bool same_wall, std::int64_t i) {
    const std::size_t step = same_wall ? 0 : std::size_t(i) * kWallsApart;
    return walls[(walls.size() / 2 + step) % walls.size()];
}

// Moves a wall once per iteration, back and forth by kMoveBy, after a first move timed on its
// own, and reports what each kept.
template <typename Move>
void measure_moves(benchmark::State& state, host::Host& host, bool same_wall, Move move) {
    const std::vector<GS::Guid> walls = framed_project(host, std::size_t(state.range(0)));
    if (walls.empty()) return state.SkipWithError("Place Frames failed");
    std::int64_t moves = 0;
    const auto next = [&](std::string* error) {
        const bool moved = move(moved_wall(walls, same_wall, moves), moves % 2 == 0 ? kMoveBy : -kMoveBy, error);
        ++moves;
        return moved;
    };
    std::string error;
    const auto first_started = std::chrono::steady_clock::now();
    if (!next(&error)) return state.SkipWithError(error.c_str());
    const double first_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first_started).count();
    const double allocated_before = bench_host::allocated_bytes();
    for (auto _ : state) {
        if (!next(&error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    const double timed = double(moves > 1 ? moves - 1 : 1);
    state.counters["first_ms"] = first_ms;
    state.counters["kept_KB"] = (bench_host::allocated_bytes() - allocated_before) / 1e3 / timed;
    state.counters["peak_MB"] = bench_host::peak_bytes() / 1e6;
    state.counters["steps_kept"] = double(host.undoable_steps().size());
}

void through_the_api(benchmark::State& state, bool same_wall) {
    host::Host& host = bench_host::started();
    measure_moves(state, host, same_wall, [&](const GS::Guid& wall, double offset, std::string* error) {
        return host.move_wall(wall, offset, 0, error);
    });
}

// The same move as the runner's scenario step, with its printout of what changed.
void through_the_runners_step(benchmark::State& state, bool same_wall) {
    host::Host& host = bench_host::started();
    host::Runner runner(host);
    host::Step step;
    step.kind = host::Step::Kind::Move;
    measure_moves(state, host, same_wall, [&](const GS::Guid& wall, double offset, std::string* error) {
        step.text = wall.ConvertToString();
        step.x = offset;
        std::ostringstream printout;
        return runner.run({step}, printout, error) == host::Runner::Outcome::Ok;
    });
}

// "Update Frames" with one wall selected, a different one each time, and the delete of a
// different wall each time (undone, untimed, so that the project keeps its size): both
// relink the frames around the wall, which should not cost more as the project grows.
void UpdateFramesOnAnotherWallEachTime(benchmark::State& state) {
    host::Host& host = bench_host::started();
    const std::vector<GS::Guid> walls = framed_project(host, std::size_t(state.range(0)));
    if (walls.empty()) return state.SkipWithError("Place Frames failed");
    std::int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.select({moved_wall(walls, false, i++)});
        state.ResumeTiming();
        const std::optional<api::GSErrCode> updated = host.menu_command("Update Frames");
        if (!updated || *updated != 0) {
            state.SkipWithError("Update Frames failed");
            break;
        }
    }
}

void DeleteAnotherWallEachTime(benchmark::State& state) {
    host::Host& host = bench_host::started();
    const std::vector<GS::Guid> walls = framed_project(host, std::size_t(state.range(0)));
    if (walls.empty()) return state.SkipWithError("Place Frames failed");
    std::int64_t i = 0;
    std::string error;
    for (auto _ : state) {
        if (!host.delete_element(moved_wall(walls, false, i++), &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        const bool undone = host.undo();
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("undo failed");
            break;
        }
    }
}

void MoveOneWallOfAFramedProject(benchmark::State& state) { through_the_api(state, true); }
void MoveOneWallThroughTheRunnersStep(benchmark::State& state) { through_the_runners_step(state, true); }
void MoveAnotherWallEachTime(benchmark::State& state) { through_the_api(state, false); }
void MoveAnotherWallEachTimeThroughTheRunnersStep(benchmark::State& state) { through_the_runners_step(state, false); }

BENCHMARK(MoveOneWallOfAFramedProject)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(MoveOneWallThroughTheRunnersStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(MoveAnotherWallEachTime)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(MoveAnotherWallEachTimeThroughTheRunnersStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(UpdateFramesOnAnotherWallEachTime)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(DeleteAnotherWallEachTime)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    const auto run = [](int count, char** args) { return bench_host::run(count, args); };
    int failed = 0;
    for (const char* name : {"MoveOneWallOfAFramedProject", "MoveOneWallThroughTheRunnersStep", "MoveAnotherWallEachTime",
                             "MoveAnotherWallEachTimeThroughTheRunnersStep", "UpdateFramesOnAnotherWallEachTime",
                             "DeleteAnotherWallEachTime"})
        failed |= bench_host::each_size_apart(argc, argv, name, {100, 1000, 5000}, run);
    return failed;
}
