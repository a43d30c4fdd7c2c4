// Member lists over a frame's elevation of 100 and 1,000 framing-member objects: the time
// to fill a list of every member ("per_member", which should stay flat as the elevation
// grows) and the memory a filled list holds for each of its members ("bytes_per_member",
// what the allocator hands out while the list lives less what it handed out before).
// Each size runs in a process of its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/sizes_apart.h"
#include "bench/started_host.h"
#include "core/application.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "elements/plan.h"
#include "framing/members/member_list.h"
#include "framing/part_names.h"
#include "host/model/model.h"
#include "library/object.h"

namespace {

using namespace Archi_frame;
namespace pm = part_names::member;

const char* elevation_project = R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "library": ["Tarnwick Framing Member"],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"},
                {"type": 3, "index": 1, "number": 2, "name": "GE1"}],
  "database": {"type": 3, "index": 1}, "window": {"type": 3, "index": 1}
})";

// Opens the elevation and places `n` studs 0.6 apart in it, in one command.
bool open_elevation_with_members(host::Host& host, std::size_t n) {
    if (!bench_host::open_project_text(host, elevation_project, "stavework-member-list-bench.json")) return false;
    bool placed = true;
    host.run_command([&] {
        Archi_plan& plan = application().project().plan();
        for (std::size_t i = 0; i < n && placed; ++i) {
            std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(pm::part);
            Archi_object* object = Archi_object::as_object(made.get());
            if (!object) {
                placed = false;
                break;
            }
            object->set_position(Archi_point(0.6 * double(i), 0, 0));
            object->set_string(pm::member_grade, to_unicode("MSG8"));
            object->set_length(pm::member_length, 2.4);
            placed = object->replace(&plan);
        }
    });
    return placed;
}

void MemberListOfAnElevation(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    host::Host& host = bench_host::started();
    if (!open_elevation_with_members(host, n)) {
        state.SkipWithError("the members could not be placed");
        return;
    }
    double held = 0;
    std::int32_t listed = 0;
    for (auto _ : state) {
        host.run_command([&] {
            const double before = bench_host::allocated_bytes();
            const member_list list(0, std::make_unique<member_filter>(true), nullptr);
            held = bench_host::allocated_bytes() - before;
            listed = list.size();
        });
    }
    if (std::size_t(listed) != n) state.SkipWithError("not every member was listed");
    state.counters["members"] = double(n);
    state.counters["bytes_per_member"] = held / double(n);
    state.counters["per_member"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(MemberListOfAnElevation)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_host::each_size_apart(argc, argv, "MemberListOfAnElevation", {100, 1000},
                                       [](int count, char** args) { return bench_host::run(count, args); });
}
