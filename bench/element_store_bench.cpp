// The host's element database on generated projects of growing size: reading every wall
// by index, and replacing each one (create the new, delete the old) as the add-on writes a
// placed element anew. The cost per wall should stay flat as the project grows.
#include <benchmark/benchmark.h>

#include "api/host_records.h"
#include "host/model/element_exchange.h"
#include "host/model/project_generator.h"

namespace {

host::Model grid(std::int64_t walls) {
    host::WallGrid g;
    g.walls = std::size_t(walls);
    return host::generate_wall_grid(g);
}

void ReadEveryWallByIndex(benchmark::State& state) {
    const host::Model m = grid(state.range(0));
    api::Record<api::rec::element::Size> record;
    for (auto _ : state) {
        const std::int32_t n = m.elements.count(host::kWallType);
        for (std::int32_t i = 1; i <= n; ++i) host::fill_record(m.elements, *m.elements.at(host::kWallType, i), record.data());
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// GUIDs for the replacements, made apart from the store's own cost.
GS::Guid next_guid(std::uint64_t n) {
    GS::Guid g;
    g.data1 = 0xB0000000u;
    for (int i = 0; i < 8; ++i) g.data4[i] = static_cast<unsigned char>(n >> (56 - 8 * i));
    return g;
}

void ReplaceEveryWall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        host::Model m = grid(state.range(0));
        const std::vector<GS::Guid> walls = m.elements.list(host::kWallType);
        std::uint64_t made = 0;
        state.ResumeTiming();
        for (const GS::Guid& g : walls) {
            host::Element copy = *m.elements.find(g);
            copy.guid = next_guid(++made);
            m.elements.add(std::move(copy));
            m.elements.remove(g);
        }
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(ReadEveryWallByIndex)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(ReplaceEveryWall)->Arg(100)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
