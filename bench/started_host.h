// The simulated host with the add-on loaded, shared by the cases of one benchmark program, and
// the program's main, which unloads the add-on before the add-on's own state goes.
#pragma once
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/application.h"
#include "app/entry_points.h"
#include "host/app/host.h"

namespace bench_host {

inline std::unique_ptr<host::Host>& held() {
    static std::unique_ptr<host::Host> h;
    return h;
}

// Started at the first call, with the add-on linked in.
inline host::Host& started() {
    std::unique_ptr<host::Host>& h = held();
    if (!h) {
        Archi_frame::application().release_all();
        h = std::make_unique<host::Host>();
        h->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs);
        h->start();
    }
    return *h;
}

// Opens the project given as text, through a file of that name in the temporary folder,
// which is removed again.
inline bool open_project_text(host::Host& host, const char* project, const std::string& file_name) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / file_name;
    std::ofstream(file) << project;
    const bool opened = host.open_project(file.string());
    std::filesystem::remove(file);
    return opened;
}

// The time an iteration takes for each of its `items`: the counter a benchmark reports to
// show whether the cost per item stays flat as the size grows.
inline benchmark::Counter per_item(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

inline int run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::unique_ptr<host::Host>& h = held();
    if (h) h->unload();
    h.reset();
    Archi_frame::application().release_all();
    return 0;
}

}  // namespace bench_host
