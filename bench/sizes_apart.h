// Runs each size of a benchmark program in a process of its own, so that the peak memory a
// size reports is its own and not that of a larger size run before it, and reports that
// peak and the memory the allocator holds.
#pragma once
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <regex>
#include <string>
#include <vector>

namespace bench_host {

// The most memory the process has held, in bytes.
inline double peak_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

// What the allocator hands out now, in bytes.
inline double allocated_bytes() { return double(mallinfo2().uordblks); }

// The pattern of the last "--benchmark_filter=" among the arguments, or "" when none was given.
inline std::string given_filter(int argc, char** argv) {
    const std::string option = "--benchmark_filter=";
    std::string pattern;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(option, 0) == 0) pattern = arg.substr(option.size());
    }
    return pattern;
}

// Runs `run` once per size in a child process, one after the other, with the filter
// "NAME/SIZE" so that the child runs that size only; a size whose "NAME/SIZE" the caller's own
// filter does not match is not run. Answers nonzero when a child failed.
template <typename Run>
int each_size_apart(int argc, char** argv, const std::string& name, const std::vector<std::size_t>& sizes, Run run) {
    const std::string pattern = given_filter(argc, argv);
    const std::regex wanted(pattern.empty() ? std::string(".") : pattern);
    int failed = 0;
    for (std::size_t size : sizes) {
        if (!std::regex_search(name + "/" + std::to_string(size), wanted)) continue;
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            std::vector<std::string> args(argv, argv + argc);
            args.push_back("--benchmark_filter=^" + name + "/" + std::to_string(size) + "(/|$)");
            std::vector<char*> pointers;
            for (std::string& a : args) pointers.push_back(a.data());
            int count = int(pointers.size());
            _exit(run(count, pointers.data()));
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = 1;
    }
    return failed;
}

}  // namespace bench_host
