// "Label and Schedule" on a frame's elevation of 100 and 300 framing-member objects (studs,
// nogs and plates of a few cuts, as a frame has): the whole command, grouping, labels,
// names and the cutting list, from an unlabelled elevation each time ("per_member" should
// stay flat as the elevation grows: grouping compares canonical keys, never a piece with
// every other). Each size runs in a process of its own; the run is undone between
// iterations, outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/sizes_apart.h"
#include "bench/started_host.h"
#include "core/application.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "elements/plan.h"
#include "framing/members/framing_member.h"
#include "framing/part_names.h"
#include "geometry/polygon.h"
#include "host/model/model.h"
#include "library/object.h"

namespace {

using namespace Archi_frame;
namespace pm = part_names::member;

const char* elevation_project = R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Framing Member",
              "Tarnwick Wall Frame Label", "Tarnwick Wall Frame Cutting List"],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"},
                {"type": 3, "index": 1, "number": 2, "name": "GE1"}],
  "database": {"type": 3, "index": 1}, "window": {"type": 3, "index": 1}
})";

// Of each five members: three studs of two cuts, a nog, a plate of a length its own.
struct cut {
    const char* purpose;
    const char* label;
    double length;
};
cut cut_of(std::size_t i) {
    static const cut cuts[] = {{"Stud", "S", 2.565}, {"Stud", "S", 2.565}, {"Stud", "JS", 2.165}, {"Nog", "N", 0.555}};
    if (i % 5 < 4) return cuts[i % 5];
    return {"Plate", "P", 1.0 + 0.1 * double(i % 50)};
}

// Opens the elevation with a frame copy at the origin and `n` members 0.6 apart.
bool open_elevation_with_members(host::Host& host, std::size_t n) {
    if (!bench_host::open_project_text(host, elevation_project, "stavework-label-bench.json")) return false;
    bool placed = true;
    host.run_command([&] {
        Archi_plan& plan = application().project().plan();
        std::unique_ptr<Archi_lib_part> frame = Archi_lib_part::create_from_name(part_names::frame::part);
        Archi_object* copy = Archi_object::as_object(frame.get());
        placed = copy && copy->replace(&plan);
        for (std::size_t i = 0; i < n && placed; ++i) {
            std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(pm::part);
            Archi_object* object = Archi_object::as_object(made.get());
            if (!object) {
                placed = false;
                break;
            }
            const cut c = cut_of(i);
            object->set_position(Archi_point(0.6 * double(i), 0, 0));
            object->set_string(pm::member_purpose, to_unicode(c.purpose));
            object->set_string(pm::member_label, to_unicode(c.label));
            object->set_length(pm::member_length, c.length);
            object->set_x_ratio(c.length);
            placed = object->replace(&plan);
        }
    });
    return placed;
}

// The labels of the elevation (database 2).
std::size_t labels(host::Host& host) {
    std::size_t n = 0;
    for (const host::Element& e : host.model().database_elements.at(2))
        if (e.type == host::kLabelType) ++n;
    return n;
}

void LabelAndScheduleAnElevation(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    host::Host& host = bench_host::started();
    if (!open_elevation_with_members(host, n)) {
        state.SkipWithError("the elevation could not be made");
        return;
    }
    // One run outside the timing, to see that every member gets its label.
    if (host.menu_command("Label and Schedule") != std::optional<api::GSErrCode>(0) || labels(host) != n ||
        !host.undo()) {
        state.SkipWithError("the members were not labelled");
        return;
    }
    for (auto _ : state) {
        if (host.menu_command("Label and Schedule") != std::optional<api::GSErrCode>(0)) {
            state.SkipWithError("the command failed");
            return;
        }
        state.PauseTiming();
        const bool undone = host.undo();
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("the run could not be undone");
            return;
        }
    }
    state.counters["members"] = double(n);
    state.counters["per_member"] = bench_host::per_item(double(n));
}

BENCHMARK(LabelAndScheduleAnElevation)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_host::each_size_apart(argc, argv, "LabelAndScheduleAnElevation", {100, 300},
                                       [](int count, char** args) { return bench_host::run(count, args); });
}
