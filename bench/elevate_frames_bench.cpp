// "Elevate Frames" through the host's menu on generated projects of framed houses whose
// frames are referenced (each has its marker): every frame gets its elevation, a frame
// copy with its members and panel fills. The counter "per_frame" is the processor time
// per frame, which should stay flat as the project grows; "peak_MB" is the most memory
// the process held and "peak_kB_per_frame" that peak shared out over the frames. Each size
// runs in a process of its own, so that the peak is that size's.
#include <benchmark/benchmark.h>

#include "api/host_codes.h"
#include "bench/sizes_apart.h"
#include "bench/started_host.h"
#include "host/model/library.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"
#include "host/user/scripted_user.h"

namespace {

constexpr std::uint32_t object_type = 6, detail_type = 32;
// The options dialog: "Dimension" checked (new and out-of-date frames), then OK.
constexpr char options_dialog[] = "Elevate Frames";
constexpr short dimension_item = 11, ok_item = 1;

void ElevateFramesOnReferencedHouses(benchmark::State& state) {
    const std::size_t walls = std::size_t(state.range(0));
    host::Host& host = bench_host::started();
    host::FramedHouses houses;
    houses.walls = walls;
    // The houses framed and referenced once, outside the timing.
    host.close_project();
    host.model() = host::generate_framed_houses(houses);
    host.model().library.push_back(host::load_part_file(houses.parts_dir + "/Tarnwick Framing Member.json"));
    host.select(host.model().current_elements().list(1));
    if (host.menu_command("Place Frames") != std::optional<api::GSErrCode>(0)) {
        state.SkipWithError("Place Frames failed");
        return;
    }
    const std::size_t frames = host.model().current_elements().list(object_type).size();
    host.select({});
    host.user().click(-50.0, -50.0);
    if (host.menu_command("Reference Frames") != std::optional<api::GSErrCode>(0)) {
        state.SkipWithError("Reference Frames failed");
        return;
    }
    const host::Model referenced = host.model();
    if (referenced.current_elements().list(detail_type).size() != frames) {
        state.SkipWithError("not every frame was marked");
        return;
    }
    std::size_t elevated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.close_project();
        host.model() = referenced;
        host.clear_log();
        host.user().check_item(options_dialog, dimension_item, true);
        host.user().click_item(options_dialog, ok_item);
        state.ResumeTiming();
        const std::optional<api::GSErrCode> result = host.menu_command("Elevate Frames");
        state.PauseTiming();
        if (!result || *result != 0) {
            state.SkipWithError("Elevate Frames failed");
            break;
        }
        // Every marker's drawing holds its frame copy and members.
        elevated = 0;
        for (const auto& [number, store] : host.model().database_elements)
            if (!store.list(object_type).empty()) ++elevated;
        state.ResumeTiming();
    }
    if (elevated != frames) state.SkipWithError("not every frame was elevated");
    state.counters["frames"] = double(frames);
    state.counters["peak_MB"] = bench_host::peak_bytes() / 1e6;
    state.counters["peak_kB_per_frame"] = bench_host::peak_bytes() / 1e3 / double(frames);
    state.counters["per_frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(ElevateFramesOnReferencedHouses)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_host::each_size_apart(argc, argv, "ElevateFramesOnReferencedHouses", {100, 1000},
                                       [](int count, char** args) { return bench_host::run(count, args); });
}
