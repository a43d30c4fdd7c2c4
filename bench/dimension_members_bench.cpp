// "Dimension Members" through the host's menu in the elevation of one long framed wall: the
// sample house's bedroom wall stretched until its frame has about 200 members (studs, nogs,
// plates and the door's framing, with a lining on each side). Each iteration replaces the
// chains the one before made, as a user's rerun does. The counters give the members and
// the chains of the elevation, and the time per member.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "api/drafting_records.h"
#include "api/host_codes.h"
#include "bench/started_host.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "host/user/scripted_user.h"

namespace {

constexpr std::uint32_t dimension_type = 11, object_type = 6, detail_type = 32;
constexpr char bedroom[] = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A08}";
// The bedroom wall runs from (8, 4) towards -x; its free end goes this far out.
constexpr double stretched_end_x = -50.0;
constexpr char elevate_dialog[] = "Elevate Frames";
constexpr short ok_item = 1, elevate_item = 3;

// The sample house with a layer for each of its skins.
std::string sample_house_file() {
    std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    nlohmann::json project = nlohmann::json::parse(in);
    project["library"].push_back("Tarnwick Wall Frame Cutting List");
    std::int16_t index = 3;
    for (const char* name : {"Framing", "Battens", "Linings", "Linings 3"})
        project["layers"].push_back({{"index", ++index}, {"name", name}});
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "stavework-dimension-bench.json";
    std::ofstream(file) << project.dump(1);
    return file.string();
}

void DimensionMembersOnALongFrame(benchmark::State& state) {
    host::Host& host = bench_host::started();
    host.close_project();
    std::string error;
    GS::Guid wall;
    if (!wall.ConvertFromString(bedroom) || !host.open_project(sample_house_file(), &error) ||
        !host.stretch_wall(wall, false, stretched_end_x, 4.0, &error)) {
        state.SkipWithError(("the project could not be made: " + error).c_str());
        return;
    }
    host.select({wall});
    if (host.menu_command("Place Frames") != std::optional<api::GSErrCode>(0)) return state.SkipWithError("Place Frames failed");
    host.select({});
    host.user().click(-60, -1);
    if (host.menu_command("Reference Frames") != std::optional<api::GSErrCode>(0))
        return state.SkipWithError("Reference Frames failed");
    host.user().check_item(elevate_dialog, elevate_item, true);
    host.user().click_item(elevate_dialog, ok_item);
    if (host.menu_command("Elevate Frames") != std::optional<api::GSErrCode>(0))
        return state.SkipWithError("Elevate Frames failed");
    const std::vector<GS::Guid> markers = host.model().elements.list(detail_type);
    if (markers.size() != 1) return state.SkipWithError("the wall has no marker");
    const host::Element* marker = host.model().elements.find(markers.front());
    const auto drawing = std::uint32_t(marker->field<std::int32_t>(api::rec::drafting::detail::DatabaseNumber));
    if (!host.switch_window(api::rec::drafting::detail::DrawingDatabase, drawing, &error))
        return state.SkipWithError(error.c_str());
    const std::size_t members = host.model().database_elements[drawing].list(object_type).size() - 1;  // the frame copy

    std::size_t chains = 0;
    for (auto _ : state) {
        const std::optional<api::GSErrCode> result = host.menu_command("Dimension Members");
        state.PauseTiming();
        if (!result || *result != 0) {
            state.SkipWithError("Dimension Members failed");
            break;
        }
        chains = host.model().database_elements[drawing].list(dimension_type).size();
        // The undo history is not what is measured.
        host.clear_log();
        state.ResumeTiming();
    }
    state.counters["members"] = double(members);
    state.counters["chains"] = double(chains);
    state.counters["per_member"] =
        benchmark::Counter(double(members), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(DimensionMembersOnALongFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_host::run(argc, argv); }
