// stavework-host: the simulated host on the command line. It loads the add-on, runs the
// start-up handshake, and then prints the add-on's name and menu or runs its commands on
// a project. Exit codes (docs/host-reference.md): 0 every step ran and succeeded; 1 a
// command failed, an undo or redo found nothing, an answer was not used, or the save
// failed; 2 bad usage, a bad file or a step naming an unknown command or element; 3 every
// step ran, but a command showed a warning or an error, or changed no element; 4 a command
// did nothing at all (not built yet); 5 an exception escaped the add-on.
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
constexpr int kNotBuilt = 4;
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The simulated host of the Tarnwick Stavework add-on", kProgram};
    app.set_version_flag("--version", std::string(kProgram) + " " + STAVEWORK_VERSION);
    app.require_subcommand(1);
    app.fallthrough();  // the global options may follow the subcommand too
    std::string addon = STAVEWORK_DEFAULT_ADDON;
    app.add_option("--addon", addon, "the add-on module to load; default: the module built with this host");
    std::string files;
    app.add_option("--files", files,
                   "the folder that holds the host's special folders (the add-on's settings and "
                   "Add-Ons files), for example one beside the project; default: a temporary folder "
                   "removed at exit");
    std::string parts;
    app.add_option("--parts", parts,
                   "the folder of the part definitions that project files name; default: \"parts\" "
                   "beside this program");

    auto* info = app.add_subcommand("info", "the add-on's name and description");
    auto* menu = app.add_subcommand("menu", "the menu as the add-on registered it");
    auto* run = app.add_subcommand("run", "run steps on a project, in the order given");
    std::string project, save;
    std::vector<std::string> commands, selections, answer_files, scenario_files;
    run->add_option("project", project, "the project file")->required();
    // Each option takes one value per use, and the uses run in the order written.
    auto one_each = [](CLI::Option* o) {
        return o->expected(1)->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    CLI::Option* command_opt = one_each(run->add_option("--command", commands, "run a menu command by its text"));
    CLI::Option* select_opt =
        one_each(run->add_option("--select", selections, "select all, walls, none, or GUIDs separated by commas"));
    CLI::Option* answers_opt =
        one_each(run->add_option("--answers", answer_files, "give answers for dialogs, alerts and inputs (JSON)"));
    CLI::Option* scenario_opt = one_each(run->add_option("--scenario", scenario_files, "run a list of steps (JSON)"));
    run->add_option("--save", save, "write the project here when every step has succeeded");
    std::string svg;
    run->add_option("--svg", svg, "write the plan as an SVG picture here when every step has succeeded");
    std::uint64_t seed = host::kDefaultGuidSeed;
    run->add_option("--seed", seed,
                    "start the sequence of new element GUIDs from this number; default: " +
                        std::to_string(host::kDefaultGuidSeed) + ", so that the same steps give the same GUIDs");
    bool frames = false;
    run->add_flag("--frames", frames, "print the project's wall frames when every step has succeeded");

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

    // Everything given is read and checked before anything runs, in the order written.
    std::vector<host::Step> steps;
    if (run->parsed()) {
        std::size_t next_command = 0, next_select = 0, next_answers = 0, next_scenario = 0;
        try {
            for (const CLI::Option* o : run->parse_order()) {
                if (o == command_opt) {
                    const std::string& c = commands.at(next_command);
                    host::Step s;
                    s.kind = host::Step::Kind::Command;
                    s.text = c;
                    s.where = argument_place("--command", c, argc, argv, int(next_command++));
                    steps.push_back(std::move(s));
                } else if (o == select_opt) {
                    const std::string& v = selections.at(next_select);
                    host::Step s = selection_step(v);
                    s.where = argument_place("--select", v, argc, argv, int(next_select++));
                    steps.push_back(std::move(s));
                } else if (o == answers_opt) {
                    host::Step s;
                    s.kind = host::Step::Kind::Answers;
                    s.answers = host::load_answers(answer_files.at(next_answers));
                    s.where = answer_files.at(next_answers++);
                    steps.push_back(std::move(s));
                } else if (o == scenario_opt) {
                    auto more = host::load_scenario(scenario_files.at(next_scenario++));
                    steps.insert(steps.end(), more.begin(), more.end());
                }
            }
        } catch (const std::exception& e) {
            complain() << e.what() << "\n";
            return kBadInput;
        }
        if (commands.empty() && scenario_files.empty()) {
            complain() << "run needs --command or --scenario\n";
            return kBadInput;
        }
    }

    host::Host h;
    // The progress window live on a terminal; a redirected stderr gets only the messages.
    h.set_progress_display(host::live_progress(std::cerr, isatty(STDERR_FILENO) == 1));
    if (!files.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(files, ec);
        if (ec || !h.set_file_root(files)) {
            complain() << "--files " << files << ": " << (ec ? ec.message() : std::string("not a folder")) << "\n";
            return kBadInput;
        }
    }
    if (!parts.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(parts, ec)) {
            complain() << "--parts " << parts << ": not a folder\n";
            return kBadInput;
        }
        h.set_parts_dir(parts);
    }
    if (auto code = start_addon(h, addon)) return *code;
    // What the add-on showed while it started (a broken language file, for example).
    if (!DG::ShownAlerts().empty()) {
        std::cout << "start-up alerts:\n";
        host::print_alerts(DG::ShownAlerts(), std::cout);
    }

    if (info->parsed()) {
        std::cout << display(h.addon_name()) << "\n" << display(h.addon_description()) << "\n";
        return kOk;
    }
    if (menu->parsed()) {
        host::print_menu(h.menu(), std::cout);
        return kOk;
    }
    if (!run->parsed()) return kBadInput;

    h.seed_guids(seed);
    host::Runner runner(h);
    std::string error;
    if (!runner.check(steps, &error)) {
        complain() << error << "\n";
        return kBadInput;
    }
    if (!h.open_project(project, &error)) {
        complain() << error << "\n";
        return kBadInput;
    }
    host::print_walls(h.model(), std::cout);
    auto not_saved = [&] {
        if (!save.empty()) complain() << save << " not written\n";
    };
    host::Runner::Outcome outcome = runner.run(steps, std::cout, &error);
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
    // An answer that no dialog, alert or input took means the run went otherwise than
    // the answers expected.
    const std::vector<std::string> unused = h.user().unused();
    if (!unused.empty()) {
        complain() << (unused.size() == 1 ? "an answer was" : "answers were") << " not used:\n";
        for (const std::string& u : unused) std::cerr << "  " << u << "\n";
        not_saved();
        h.close_project();
        return kFailed;
    }
    if (!save.empty() && !h.save_project(save, &error)) {
        complain() << error << "\n";
        h.close_project();
        return kFailed;
    }
    if (frames) host::print_frames(h.model(), std::cout);
    if (!svg.empty()) {
        try {
            host::save_plan_svg(h.model(), svg);
        } catch (const std::exception& e) {
            complain() << e.what() << "\n";
            h.close_project();
            return kFailed;
        }
    }
    h.close_project();
    // Every step ran; what a script should still hear of goes to the error stream, and the
    // exit code tells "done" from "did nothing".
    int code = kOk;
    for (const host::Runner::Remark& r : runner.remarks()) {
        complain() << r.text << "\n";
        code = std::max(code, r.kind == host::Runner::Remark::Kind::DidNothing ? kNotBuilt : kWarned);
    }
    return code;
}
