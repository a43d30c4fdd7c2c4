// "Place Frames" through the host's menu on generated projects of framed houses, every wall
// selected and connected to the others. The counter "per_wall" is the processor time per
// wall, which should stay flat as the project grows; "peak_MB" is the most memory the
// process held. Each size runs in a process of its own, so that the peak is that size's.
#include <benchmark/benchmark.h>

#include "api/host_codes.h"
#include "bench/sizes_apart.h"
#include "bench/started_host.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"

namespace {

void PlaceFramesOnConnectedWalls(benchmark::State& state) {
    const std::size_t walls = std::size_t(state.range(0));
    host::Host& host = bench_host::started();
    host::FramedHouses houses;
    houses.walls = walls;
    const host::Model project = host::generate_framed_houses(houses);
    std::size_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh project each time, as the user opens one: no undo history kept from the
        // iterations before.
        host.close_project();
        host.model() = project;
        host.select(host.model().current_elements().list(1));
        host.clear_log();
        state.ResumeTiming();
        const std::optional<api::GSErrCode> result = host.menu_command("Place Frames");
        state.PauseTiming();
        if (!result || *result != 0) {
            state.SkipWithError("Place Frames failed");
            break;
        }
        frames = host.model().current_elements().list(6).size();
        state.ResumeTiming();
    }
    if (frames != walls) state.SkipWithError("not every wall was framed");
    state.counters["peak_MB"] = bench_host::peak_bytes() / 1e6;
    state.counters["per_wall"] =
        benchmark::Counter(double(walls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(PlaceFramesOnConnectedWalls)->Arg(100)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_host::each_size_apart(argc, argv, "PlaceFramesOnConnectedWalls", {100, 1000, 5000, 10000},
                                       [](int count, char** args) { return bench_host::run(count, args); });
}
