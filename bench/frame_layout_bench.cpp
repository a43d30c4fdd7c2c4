// The framing engine of the frame part: a 10 m wall with three openings, walls of growing
// length (so that the cost per member can be seen to stay flat), and the frame part's
// script on every frame of the sample house. Each run reports its members and the time per
// member.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/started_host.h"
#include "host/model/library.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"
#include "host/parts/frame_layout.h"
#include "host/parts/frame_script.h"
#include "host/parts/part_scripts.h"

namespace {

host::Model macros() {
    host::Model m;
    for (const char* name : host::standard_framing_macros())
        m.library.push_back(host::load_part_file(host::default_parts_dir() + "/" + name + ".json"));
    host::Composite c;
    c.index = 1;
    c.name = "Clad Frame";
    c.skins = {{0.019, false}, {0.09, true}, {0.013, false}};
    c.skin_presets = {"Tarnwick Batten Skin 450", "Tarnwick Frame Skin 90", "Tarnwick Sheet Skin"};
    m.composites.push_back(c);
    return m;
}

// A wall `length` long, 2.4 high, with a window every 10 m/3 of it.
host::FrameInput wall(const host::Model& m, double length) {
    host::FrameInput in;
    in.outline = {{0, 0}, {length, 0}, {length, 2.4}, {0, 2.4}};
    in.start.kind = 2;
    in.start.partner_thickness = 0.09;
    in.end.kind = 3;
    in.end.partner_thickness = 0.09;
    for (double x = 1.0; x + 1.2 < length; x += 10.0 / 3) in.openings.push_back({x, 0.9, x + 1.2, 2.1});
    for (const host::FrameSkin& s : host::frame_skins(m, m.composites[0])) in.skins.push_back(s.rules);
    return in;
}

void report(benchmark::State& state, std::size_t members);

// Lays the wall out at every step and reports its members and the time per member.
void run(benchmark::State& state, const host::FrameInput& in) {
    std::size_t members = 0;
    for (auto _ : state) {
        const host::FrameLayout f = host::lay_out_frame(in);
        members = f.members.size();
        benchmark::DoNotOptimize(f.panels.data());
    }
    report(state, members);
}

void report(benchmark::State& state, std::size_t members) {
    state.counters["members"] = double(members);
    state.counters["per_member"] =
        benchmark::Counter(double(members) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WallWithThreeOpenings(benchmark::State& state) {
    const host::Model m = macros();
    run(state, wall(m, 10.0));
}
BENCHMARK(BM_WallWithThreeOpenings)->Unit(benchmark::kMicrosecond);

void BM_WallOfLength(benchmark::State& state) {
    const host::Model m = macros();
    run(state, wall(m, double(state.range(0))));
}
BENCHMARK(BM_WallOfLength)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

// The frame part's script, as the host runs it when a frame is stored, on each frame that
// "Place Frames" lays on the sample house's walls.
void BM_SampleHouseFrames(benchmark::State& state) {
    host::Host& host = bench_host::started();
    std::string error;
    if (!host.open_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host.select(host.model().current_elements().list(host::kWallType));
    if (host.menu_command("Place Frames") != std::optional<api::GSErrCode>(0)) {
        state.SkipWithError("Place Frames failed");
        return;
    }
    std::vector<host::Element> frames;
    for (const GS::Guid& g : host.model().current_elements().list(host::kObjectType)) {
        const host::Element& e = *host.model().element(g);
        if (e.parameters.find("wallPolygon")) frames.push_back(e);
    }
    std::size_t members = 0;
    for (auto _ : state) {
        members = 0;
        for (const host::Element& frame : frames) {
            host::Element copy = frame;
            host::run_element_script(host::ScriptEvent::ElementStored, copy, host.model());
            for (const host::ParameterView p : copy.parameters)
                if (p.name == "nFrameElements") members += std::size_t(p.numbers.front());
        }
    }
    report(state, members);
}
BENCHMARK(BM_SampleHouseFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_host::run(argc, argv); }
