// stavework-host: the simulated host on the command line. It loads the add-on, runs the
// start-up handshake, and then prints the add-on's name and menu or runs its commands on
// a project. Exit codes (docs/host-reference.md): 0 every step ran and succeeded; 1 a
// command failed, an undo or redo found nothing, an answer was not used, or the save
// failed; 2 bad usage, a bad file or a step naming an unknown command or element; 3 every
// step ran, but a command showed a warning or an error, or changed no element; 4 a command
// did nothing at all; 5 an exception escaped the add-on.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "host/app/host.h"
#include "host/app/frame_report.h"
#include "host/app/elevation_svg.h"
#include "host/app/plan_svg.h"
#include "host/app/runner.h"
#include "host/model/guid_source.h"
#include "host/model/text.h"
#include "host/model/wall_report.h"
#include "platform/dg/DG.hpp"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadInput = 2;
constexpr int kWarned = 3;
constexpr int kDidNothing = 4;
constexpr int kCrashed = 5;

// The add-on module built beside the host, unless the build names another.
#ifndef STAVEWORK_DEFAULT_ADDON
#define STAVEWORK_DEFAULT_ADDON "Tarnwick Stavework.apx"
#endif
#ifndef STAVEWORK_VERSION
#define STAVEWORK_VERSION "0"
#endif

constexpr const char* kProgram = "stavework-host";

// The error stream, after what the run printed so far, so that the two read in order.
std::ostream& complain() {
    std::cout.flush();
    return std::cerr << kProgram << ": ";
}

// Loads and starts the add-on; an exit code when that fails.
std::optional<int> start_addon(host::Host& h, const std::string& path) {
    std::string error;
    if (!h.load(path, &error)) {
        complain() << error << "\n";
        return kBadInput;
    }
    api::GSErrCode e = h.start(0);
    if (e != api::err::NoError) {
        complain() << "the add-on did not start (" << e << ")\n";
        for (const auto& line : h.log()) std::cerr << "  " << line << "\n";
        return kFailed;
    }
    return std::nullopt;
}

std::string display(const std::string& ansi) {
    std::string t = host::text::utf8_from_ansi(ansi), out;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (!(t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')) out += t[i];
    return out;
}

// "all", "walls", "none", or GUIDs separated by commas.
host::Step selection_step(const std::string& value) {
    host::Step s;
    s.kind = host::Step::Kind::Select;
    if (value.find(',') == std::string::npos) {
        s.text = value;
        return s;
    }
    std::size_t from = 0;
    while (from <= value.size()) {
        std::size_t comma = value.find(',', from);
        if (comma == std::string::npos) comma = value.size();
        s.guids.push_back(value.substr(from, comma - from));
        from = comma + 1;
    }
    return s;
}

// The place of the n-th use of an option on the command line, for messages.
std::string argument_place(const std::string& option, const std::string& value, int argc, char** argv, int nth) {
    int seen = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == option || a.rfind(option + "=", 0) == 0) {
            if (seen++ == nth) return option + " \"" + value + "\" (argument " + std::to_string(i) + ")";
        }
    }
    return option + " \"" + value + "\"";
}

// What the command line asks for.
struct Options {
    std::string addon = STAVEWORK_DEFAULT_ADDON;
    std::string files;
    std::string parts;
    std::string project, save, svg, svg_dir;
    std::vector<std::string> commands, selections, answer_files, scenario_files;
    std::uint64_t seed = host::kDefaultGuidSeed;
    bool frames = false;
};

// The parser and the parts of it that decide what runs: the subcommands, and the options
// of "run" whose uses are taken in the order written.
struct Command_line {
    CLI::App app{"The simulated host of the Tarnwick Stavework add-on", kProgram};
    CLI::App* info = nullptr;
    CLI::App* menu = nullptr;
    CLI::App* run = nullptr;
    CLI::Option* command = nullptr;
    CLI::Option* select = nullptr;
    CLI::Option* answers = nullptr;
    CLI::Option* scenario = nullptr;
};

void add_global_options(CLI::App& app, Options& o) {
    app.set_version_flag("--version", std::string(kProgram) + " " + STAVEWORK_VERSION);
    app.require_subcommand(1);
    app.fallthrough();  // the global options may follow the subcommand too
    app.add_option("--addon", o.addon, "the add-on module to load; default: the module built with this host");
    app.add_option("--files", o.files,
                   "the folder that holds the host's special folders (the add-on's settings and "
                   "Add-Ons files), for example one beside the project; default: a temporary folder "
                   "removed at exit");
    app.add_option("--parts", o.parts,
                   "the folder of the part definitions that project files name; default: \"parts\" "
                   "beside this program");
}

void add_run_options(Command_line& cl, Options& o) {
    CLI::App* run = cl.run;
    run->add_option("project", o.project, "the project file")->required();
    // Each option takes one value per use, and the uses run in the order written.
    auto one_each = [](CLI::Option* opt) {
        return opt->expected(1)->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    cl.command = one_each(run->add_option("--command", o.commands, "run a menu command by its text"));
    cl.select =
        one_each(run->add_option("--select", o.selections, "select all, walls, none, or GUIDs separated by commas"));
    cl.answers =
        one_each(run->add_option("--answers", o.answer_files, "give answers for dialogs, alerts and inputs (JSON)"));
    cl.scenario = one_each(run->add_option("--scenario", o.scenario_files, "run a list of steps (JSON)"));
    run->add_option("--save", o.save, "write the project here when every step has succeeded");
    run->add_option("--svg", o.svg, "write the plan as an SVG picture here when every step has succeeded");
    run->add_option("--svg-dir", o.svg_dir,
                    "write the plan (plan.svg) and every elevation (elevation-<marker>.svg) as SVG pictures "
                    "into this folder when every step has succeeded");
    run->add_option("--seed", o.seed,
                    "start the sequence of new element GUIDs from this number; default: " +
                        std::to_string(host::kDefaultGuidSeed) + ", so that the same steps give the same GUIDs");
    run->add_flag("--frames", o.frames, "print the project's wall frames when every step has succeeded");
}

void define_command_line(Command_line& cl, Options& o) {
    add_global_options(cl.app, o);
    cl.info = cl.app.add_subcommand("info", "the add-on's name and description");
    cl.menu = cl.app.add_subcommand("menu", "the menu as the add-on registered it");
    cl.run = cl.app.add_subcommand("run", "run steps on a project, in the order given");
    add_run_options(cl, o);
}

// Parses the arguments; an exit code when the run ends here (help, version, a bad argument).
std::optional<int> parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // The parser's own message, with the program's prefix as every other error has.
        complain() << e.what() << "\n";
        std::cerr << "Run with --help for more information.\n";
        return kBadInput;
    }
    return std::nullopt;
}

// The steps of "run" in the order written, every file read and checked before anything
// runs; throws what a bad file or value raises.
std::vector<host::Step> steps_in_order(const Command_line& cl, const Options& o, int argc, char** argv) {
    std::vector<host::Step> steps;
    std::size_t next_command = 0, next_select = 0, next_answers = 0, next_scenario = 0;
    for (const CLI::Option* opt : cl.run->parse_order()) {
        if (opt == cl.command) {
            const std::string& c = o.commands.at(next_command);
            host::Step s;
            s.kind = host::Step::Kind::Command;
            s.text = c;
            s.where = argument_place("--command", c, argc, argv, int(next_command++));
            steps.push_back(std::move(s));
        } else if (opt == cl.select) {
            const std::string& v = o.selections.at(next_select);
            host::Step s = selection_step(v);
            s.where = argument_place("--select", v, argc, argv, int(next_select++));
            steps.push_back(std::move(s));
        } else if (opt == cl.answers) {
            host::Step s;
            s.kind = host::Step::Kind::Answers;
            s.answers = host::load_answers(o.answer_files.at(next_answers));
            s.where = o.answer_files.at(next_answers++);
            steps.push_back(std::move(s));
        } else if (opt == cl.scenario) {
            auto more = host::load_scenario(o.scenario_files.at(next_scenario++));
            steps.insert(steps.end(), more.begin(), more.end());
        }
    }
    return steps;
}

// The steps of "run", or an exit code when they cannot be read or there is nothing to run.
std::optional<int> read_steps(const Command_line& cl, const Options& o, int argc, char** argv,
                              std::vector<host::Step>& steps) {
    try {
        steps = steps_in_order(cl, o, argc, argv);
    } catch (const std::exception& e) {
        complain() << e.what() << "\n";
        return kBadInput;
    }
    if (o.commands.empty() && o.scenario_files.empty()) {
        complain() << "run needs --command or --scenario\n";
        return kBadInput;
    }
    return std::nullopt;
}

// The host's folders from --files and --parts, checked; an exit code when one is unusable.
std::optional<int> set_folders(host::Host& h, const Options& o) {
    if (!o.files.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.files, ec);
        if (ec || !h.set_file_root(o.files)) {
            complain() << "--files " << o.files << ": " << (ec ? ec.message() : std::string("not a folder")) << "\n";
            return kBadInput;
        }
    }
    if (!o.parts.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(o.parts, ec)) {
            complain() << "--parts " << o.parts << ": not a folder\n";
            return kBadInput;
        }
        h.set_parts_dir(o.parts);
    }
    return std::nullopt;
}

// Sets the host up and starts the add-on, printing what it showed while it started (a
// broken language file, for example); an exit code when that fails.
std::optional<int> start_host(host::Host& h, const Options& o) {
    // The progress window live on a terminal; a redirected stderr gets only the messages.
    h.set_progress_display(host::live_progress(std::cerr, isatty(STDERR_FILENO) == 1));
    if (auto code = set_folders(h, o)) return code;
    if (auto code = start_addon(h, o.addon)) return code;
    if (!DG::ShownAlerts().empty()) {
        std::cout << "start-up alerts:\n";
        host::print_alerts(DG::ShownAlerts(), std::cout);
    }
    return std::nullopt;
}

// After the steps: an answer that no dialog, alert or input took means the run went
// otherwise than the answers expected. An exit code then.
std::optional<int> check_answers_used(host::Host& h) {
    const std::vector<std::string> unused = h.user().unused();
    if (unused.empty()) return std::nullopt;
    complain() << (unused.size() == 1 ? "an answer was" : "answers were") << " not used:\n";
    for (const std::string& u : unused) std::cerr << "  " << u << "\n";
    return kFailed;
}

// What a run that succeeded writes and prints: --save, --frames, --svg, --svg-dir. An exit code when
// a file cannot be written.
std::optional<int> write_outputs(host::Host& h, const Options& o) {
    std::string error;
    if (!o.save.empty() && !h.save_project(o.save, &error)) {
        complain() << error << "\n";
        return kFailed;
    }
    if (o.frames) host::print_frames(h.model(), std::cout);
    if (!o.svg.empty() || !o.svg_dir.empty()) {
        try {
            if (!o.svg.empty()) host::save_plan_svg(h.model(), o.svg);
            if (!o.svg_dir.empty()) host::save_project_pictures(h.model(), o.svg_dir);
        } catch (const std::exception& e) {
            complain() << e.what() << "\n";
            return kFailed;
        }
    }
    return std::nullopt;
}

// Every step ran; what a script should still hear of goes to the error stream, and the
// exit code tells "done" from "did nothing".
int remarks_code(const host::Runner& runner) {
    int code = kOk;
    for (const host::Runner::Remark& r : runner.remarks()) {
        complain() << r.text << "\n";
        code = std::max(code, r.kind == host::Runner::Remark::Kind::DidNothing ? kDidNothing : kWarned);
    }
    return code;
}

// "run": the project opened, the steps run, and what they asked for written.
int run_project(host::Host& h, const Options& o, const std::vector<host::Step>& steps) {
    h.seed_guids(o.seed);
    host::Runner runner(h);
    std::string error;
    if (!runner.check(steps, &error) || !h.open_project(o.project, &error)) {
        complain() << error << "\n";
        return kBadInput;
    }
    host::print_walls(h.model(), std::cout);
    auto not_saved = [&] {
        if (!o.save.empty()) complain() << o.save << " not written\n";
    };
    const host::Runner::Outcome outcome = runner.run(steps, std::cout, &error);
    if (outcome == host::Runner::Outcome::Crashed) {
        // A real host goes down here: nothing more is done, not even closing the project.
        complain() << error << "\n";
        not_saved();
        return kCrashed;
    }
    if (outcome != host::Runner::Outcome::Ok) {
        complain() << error << "\n";
        not_saved();
        h.close_project();
        return outcome == host::Runner::Outcome::Failed ? kFailed : kBadInput;
    }
    if (auto code = check_answers_used(h)) {
        not_saved();
        h.close_project();
        return *code;
    }
    if (auto code = write_outputs(h, o)) {
        h.close_project();
        return *code;
    }
    h.close_project();
    return remarks_code(runner);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    Command_line cl;
    define_command_line(cl, options);
    if (auto code = parse(cl.app, argc, argv)) return *code;

    // Everything given is read and checked before anything runs, in the order written.
    std::vector<host::Step> steps;
    if (cl.run->parsed())
        if (auto code = read_steps(cl, options, argc, argv, steps)) return *code;

    host::Host h;
    if (auto code = start_host(h, options)) return *code;
    if (cl.info->parsed()) {
        std::cout << display(h.addon_name()) << "\n" << display(h.addon_description()) << "\n";
        return kOk;
    }
    if (cl.menu->parsed()) {
        host::print_menu(h.menu(), std::cout);
        return kOk;
    }
    if (!cl.run->parsed()) return kBadInput;
    return run_project(h, options, steps);
}
