// "Find and Select Members..." with its palette open over an elevation of 3,000 framing-member
// objects: what one selection change costs as the user makes it (the host's selection
// changes, the add-on hears of it and the palette's counts are brought up to date), with one
// member selected, and with every member selected. For comparison, the list of the selected
// members that the counts could be taken from, which walks every member of the elevation.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/member_elevation.h"
#include "bench/started_host.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "elements/plan.h"
#include "framing/members/member_list.h"
#include "framing/part_names.h"
#include "host/model/model.h"
#include "library/object.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/GSCharCode.hpp"

namespace {

using namespace Archi_frame;
namespace pm = part_names::member;

constexpr std::size_t member_count = 3000;

// The elevation with its members, and the palette open over it; the members' GUIDs, none on failure.
std::vector<GS::Guid> elevation_with_open_palette(host::Host& host) {
    static std::vector<GS::Guid> members;
    if (!members.empty()) return members;
    const std::vector<GS::Guid> placed =
        bench_host::open_elevation_with_members(host, member_count, [](std::size_t i) { return i % 2 ? "MSG8" : "MSG10"; });
    if (placed.size() != member_count) return {};
    host.menu_command(addon_menu_id(), menu_item::find_and_select_members);
    if (DG::OpenDialogs().empty()) return {};
    members = placed;
    return members;
}

// The elevation's members with the palette open; none, and the case skipped, when they
// could not be made.
std::vector<GS::Guid> members_or_skip(host::Host& host, benchmark::State& state) {
    std::vector<GS::Guid> members = elevation_with_open_palette(host);
    if (members.empty()) state.SkipWithError("the elevation or the palette could not be made");
    return members;
}

// The palette's "Selected:" count as it shows now.
std::string selected_count() {
    for (short id : DG::OpenDialogs())
        if (auto v = DG::ViewDialog(id); v && v->items.size() >= 27) return GS::UTF16ToUTF8(v->items[26].text);
    return {};
}

// How many selection notices the add-on has heard.
std::size_t selection_notices(const host::Host& host) {
    std::size_t n = 0;
    for (const std::string& d : host.deliveries())
        if (d.rfind("selection ", 0) == 0 && d.find(" -> ") != std::string::npos) ++n;
    return n;
}

// One selection change per iteration: one member selected, then another.
void SelectionChangeOfOneMember(benchmark::State& state) {
    host::Host& host = bench_host::started();
    const std::vector<GS::Guid> members = members_or_skip(host, state);
    if (members.empty()) return;
    // Each select is a change: it starts from the member that is not selected now.
    const std::size_t first = host.model().selection == std::vector<GS::Guid>{members[0]} ? 1 : 0;
    std::size_t i = first;
    const std::size_t before = selection_notices(host);
    for (auto _ : state) host.select({members[i++ % 2]});
    if (selected_count() != "1") state.SkipWithError("the palette did not count the selection");
    if (selection_notices(host) - before != i - first) state.SkipWithError("not every change reached the add-on");
    state.counters["members"] = double(members.size());
}

// One selection change per iteration: every member selected (timed), then none (not timed).
void SelectionChangeOfEveryMember(benchmark::State& state) {
    host::Host& host = bench_host::started();
    const std::vector<GS::Guid> members = members_or_skip(host, state);
    if (members.empty()) return;
    std::string counted;
    for (auto _ : state) {
        host.select(members);
        state.PauseTiming();
        counted = selected_count();
        host.select({});
        state.ResumeTiming();
    }
    if (counted != std::to_string(members.size())) state.SkipWithError("the palette did not count the selection");
    state.counters["members"] = double(members.size());
}

// The list of the selected members (one selected) that a walk of the whole elevation gives.
void ListOfTheSelectedMembers(benchmark::State& state) {
    host::Host& host = bench_host::started();
    const std::vector<GS::Guid> members = members_or_skip(host, state);
    if (members.empty()) return;
    host.select({members[0]});
    std::int32_t listed = 0;
    for (auto _ : state) {
        host.run_command([&] {
            auto filter = std::make_unique<member_filter>(true);
            filter->only_selected();
            const member_list list(0, std::move(filter), nullptr);
            listed = list.size();
        });
    }
    if (listed != 1) state.SkipWithError("the list did not hold the selected member");
    state.counters["members"] = double(members.size());
}

BENCHMARK(SelectionChangeOfOneMember)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectionChangeOfEveryMember)->Unit(benchmark::kMillisecond);
BENCHMARK(ListOfTheSelectedMembers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_host::run(argc, argv); }
