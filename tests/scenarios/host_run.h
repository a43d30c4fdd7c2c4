// Runs the built command-line host with the built module, as a user would.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace scenario {

// The command line's exit codes, as docs/host-reference.md gives them.
namespace exit_code {
constexpr int ok = 0;
constexpr int failed = 1;
constexpr int bad_input = 2;
constexpr int warned = 3;     // a command showed a warning or error, or changed no element
constexpr int did_nothing = 4;  // a command did nothing at all
constexpr int crashed = 5;    // an exception escaped the add-on
}  // namespace exit_code

struct HostRun {
    int status = -1;
    std::string out;  // standard output and error together
};

inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

// `stavework-host --addon MODULE ARGS`; the exit status is -1 when it did not exit normally.
inline HostRun run_host(const std::string& args) {
    const std::string command =
        quoted(STAVEWORK_HOST_EXE) + " --addon " + quoted(STAVEWORK_ADDON_MODULE) + " " + args + " 2>&1";
    HostRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace scenario
