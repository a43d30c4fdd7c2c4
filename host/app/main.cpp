// stavework-host: the simulated host on the command line. It loads the add-on, runs the
// start-up handshake, and then prints the add-on's name and menu or runs its commands on
// a project. Exit codes: 0 ok, 1 a command failed or an input went unanswered, 2 bad
// usage or a bad file.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "host/app/host.h"
#include "host/app/runner.h"
#include "host/model/text.h"
#include "host/model/wall_report.h"
#include "platform/dg/DG.hpp"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadInput = 2;

#ifndef STAVEWORK_DEFAULT_ADDON
#define STAVEWORK_DEFAULT_ADDON "Tarnwick Stavework.apx"
#endif

// Loads and starts the add-on; an exit code when that fails.
std::optional<int> start_addon(host::Host& h, const std::string& path) {
    std::string error;
    if (!h.load(path, &error)) {
        std::cerr << "stavework-host: " << error << "\n";
        return kBadInput;
    }
    api::GSErrCode e = h.start(0);
    if (e != api::err::NoError) {
        std::cerr << "stavework-host: the add-on did not start (" << e << ")\n";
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The simulated host of the Tarnwick Stavework add-on"};
    app.require_subcommand(1);
    app.fallthrough();  // --addon may follow the subcommand too
    std::string addon = STAVEWORK_DEFAULT_ADDON;
    app.add_option("--addon", addon, "the add-on module to load")->capture_default_str();
    std::string files;
    app.add_option("--files", files,
                   "the folder that holds the host's special folders (the add-on's settings and "
                   "Add-Ons files), for example one beside the project; default: a temporary folder "
                   "removed at exit");

    auto* info = app.add_subcommand("info", "the add-on's name and description");
    auto* menu = app.add_subcommand("menu", "the menu as the add-on registered it");
    auto* run = app.add_subcommand("run", "run commands on a project");
    std::string project, answers, scenario, save;
    std::vector<std::string> commands, selection;
    run->add_option("project", project, "the project file")->required();
    run->add_option("--command", commands, "a menu command by its text (repeatable)");
    run->add_option("--select", selection, "all, walls, none, or element GUIDs")->expected(1, -1);
    run->add_option("--answers", answers, "answers for dialogs, alerts and inputs (JSON)");
    run->add_option("--scenario", scenario, "a list of steps (JSON)");
    run->add_option("--save", save, "write the project here afterwards");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? kOk : kBadInput;
    }

    host::Host h;
    if (!files.empty() && !h.set_file_root(files)) {
        std::cerr << "stavework-host: the folder " << files << " cannot be used for --files\n";
        return kBadInput;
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

    // Everything given is read and checked before anything runs.
    std::vector<host::Step> steps;
    try {
        if (!answers.empty()) {
            host::Step s;
            s.kind = host::Step::Kind::Answers;
            s.answers = host::load_answers(answers);
            steps.push_back(std::move(s));
        }
        if (!scenario.empty()) {
            auto more = host::load_scenario(scenario);
            steps.insert(steps.end(), more.begin(), more.end());
        }
    } catch (const std::exception& e) {
        std::cerr << "stavework-host: " << e.what() << "\n";
        return kBadInput;
    }
    if (commands.empty() && scenario.empty()) {
        std::cerr << "stavework-host: run needs --command or --scenario\n";
        return kBadInput;
    }
    for (const std::string& c : commands) {
        bool known = false;
        for (const host::MenuItem& item : h.menu().items) known = known || (!item.separator && item.title == c);
        if (!known) {
            std::cerr << "stavework-host: the menu has no command \"" << c << "\"\n";
            return kBadInput;
        }
        host::Step s;
        s.kind = host::Step::Kind::Command;
        s.text = c;
        steps.push_back(std::move(s));
    }

    std::string error;
    if (!h.open_project(project, &error)) {
        std::cerr << "stavework-host: " << error << "\n";
        return kBadInput;
    }
    host::print_walls(h.model(), std::cout);
    host::Runner runner(h);
    if (!selection.empty()) {
        bool keyword = selection.size() == 1;
        bool ok = keyword ? runner.select(selection.front(), {}, &error) : runner.select("", selection, &error);
        if (!ok) {
            std::cerr << "stavework-host: " << error << "\n";
            return kBadInput;
        }
    }
    host::Runner::Outcome outcome = runner.run(steps, std::cout, &error);
    if (outcome != host::Runner::Outcome::Ok) {
        std::cerr << "stavework-host: " << error << "\n";
        if (!save.empty()) std::cerr << "stavework-host: " << save << " not written\n";
        h.close_project();
        return outcome == host::Runner::Outcome::Failed ? kFailed : kBadInput;
    }
    if (std::size_t unused = h.user().pending())
        std::cerr << "stavework-host: " << unused << (unused == 1 ? " answer was" : " answers were") << " not used\n";
    if (!save.empty() && !h.save_project(save, &error)) {
        std::cerr << "stavework-host: " << error << "\n";
        h.close_project();
        return kFailed;
    }
    h.close_project();
    return kOk;
}
