// "Reference Frames" through the host's menu on generated projects of framed houses, the
// truck point clicked outside them: every frame gets its identifier, its marker and its
// junction texts. The counter "per_frame" is the processor time per frame, which should
// stay flat as the project grows; "peak_MB" is the most memory the process held. Each size
// runs in a process of its own, so that the peak is that size's.
#include <benchmark/benchmark.h>

#include "api/host_codes.h"
#include "bench/sizes_apart.h"
#include "bench/started_host.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"
#include "host/user/scripted_user.h"

namespace {

constexpr std::uint32_t object_type = 6, detail_type = 32;

void ReferenceFramesOnFramedHouses(benchmark::State& state) {
    const std::size_t walls = std::size_t(state.range(0));
    host::Host& host = bench_host::started();
    host::FramedHouses houses;
    houses.walls = walls;
    // The houses framed once, outside the timing.
    host.close_project();
    host.model() = host::generate_framed_houses(houses);
    host.select(host.model().current_elements().list(1));
    if (host.menu_command("Place Frames") != std::optional<api::GSErrCode>(0)) {
        state.SkipWithError("Place Frames failed");
        return;
    }
    const host::Model framed = host.model();
    std::size_t markers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.close_project();
        host.model() = framed;
        host.select({});
        host.clear_log();
        host.user().click(-50.0, -50.0);
        state.ResumeTiming();
        const std::optional<api::GSErrCode> result = host.menu_command("Reference Frames");
        state.PauseTiming();
        if (!result || *result != 0) {
            state.SkipWithError("Reference Frames failed");
            break;
        }
        markers = host.model().current_elements().list(detail_type).size();
        state.ResumeTiming();
    }
    const std::size_t frames = framed.current_elements().list(object_type).size();
    if (markers != frames) state.SkipWithError("not every frame was marked");
    state.counters["frames"] = double(frames);
    state.counters["peak_MB"] = bench_host::peak_bytes() / 1e6;
    state.counters["per_frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(ReferenceFramesOnFramedHouses)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_host::each_size_apart(argc, argv, "ReferenceFramesOnFramedHouses", {300, 3000},
                                       [](int count, char** args) { return bench_host::run(count, args); });
}
