// Walking the walls of generated projects through the plan cursor, reading each wall's
// centre line and its plan outline from the simulated host, as the frame placement does.
// The counter "per_wall" is the time per wall, which should stay flat as the project grows.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/started_host.h"
#include "core/application.h"
#include "core/project.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"

namespace {

using namespace Archi_frame;

// The started host, holding the generated project of the asked size.
host::Host& host_with(std::size_t walls) {
    static std::size_t size = 0;
    host::Host& h = bench_host::started();
    if (size != walls) {
        host::WallGrid grid;
        grid.walls = walls;
        h.model() = host::generate_wall_grid(grid);
        size = walls;
    }
    return h;
}

void WalkWallsReadingCentreLinesAndOutlines(benchmark::State& state) {
    const std::size_t walls = std::size_t(state.range(0));
    host_with(walls);
    Archi_plan& plan = application().project(0).plan();
    std::size_t seen = 0;
    for (auto _ : state) {
        seen = 0;
        if (!plan.set_filter(0, element_type::wall, nullptr, 0)) break;
        do {
            element_holder e(plan.current_element());
            const Archi_wall* w = as_wall(e.get());
            if (!w) continue;
            Archi_edge line;
            benchmark::DoNotOptimize(w->centre_line(line, false));
            std::unique_ptr<Archi_polygon> outline(w->plan_polygon());
            benchmark::DoNotOptimize(outline.get());
            ++seen;
        } while (plan.next());
    }
    if (seen != walls) state.SkipWithError("the walk did not visit every wall");
    state.counters["per_wall"] =
        benchmark::Counter(double(walls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(WalkWallsReadingCentreLinesAndOutlines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_host::run(argc, argv); }
