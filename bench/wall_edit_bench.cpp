// A user's edit of one wall in a framed project: a wall moved through the host's API, as an
// undo step of its own whose notifications the add-on answers (the wall's frame marked out
// of date). The time of a move should not grow with the project, nor what the undo history
// keeps of each move: "kept_KB" is the allocator's growth per move, "peak_MB" the most memory
// the process held. Each size runs in a process of its own.
#include <benchmark/benchmark.h>

#include "bench/sizes_apart.h"
#include "bench/started_host.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"

namespace {

constexpr double kMoveBy = 0.01;  // metres, back and forth along x

void MoveOneWallOfAFramedProject(benchmark::State& state) {
    const std::size_t walls = std::size_t(state.range(0));
    host::Host& host = bench_host::started();
    host::FramedHouses houses;
    houses.walls = walls;
    host.close_project();
    host.model() = host::generate_framed_houses(houses);
    host.select(host.model().current_elements().list(host::kWallType));
    const std::optional<api::GSErrCode> placed = host.menu_command("Place Frames");
    if (!placed || *placed != 0) {
        state.SkipWithError("Place Frames failed");
        return;
    }
    host.select({});
    // A wall in the middle of the plan, with neighbours on both sides.
    const GS::Guid wall = host.model().current_elements().list(host::kWallType)[walls / 2];
    host.clear_log();
    const double allocated_before = bench_host::allocated_bytes();
    std::int64_t moves = 0;
    double offset = kMoveBy;
    for (auto _ : state) {
        std::string error;
        if (!host.move_wall(wall, offset, 0, &error)) {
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

BENCHMARK(MoveOneWallOfAFramedProject)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return bench_host::each_size_apart(argc, argv, "MoveOneWallOfAFramedProject", {100, 1000, 5000},
                                       [](int count, char** args) { return bench_host::run(count, args); });
}
