// Running the add-on's commands on a project, as the command line does: answers for the
// scripted user from a file, selections, scenario steps, and a report of what each
// command changed (undo steps, log lines, alerts and dialogs shown).
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/app/host.h"
#include "host/model/json_read.h"
#include "host/model/model.h"
#include "platform/dg/DG.hpp"

namespace host {

// What the scripted user answers: alert buttons, plan inputs, whether unanswered
// questions take their defaults, and whether progress windows are cancelled.
//   {"defaults": true, "alerts": [1, 2], "inputs": [{"point": [1, 2]}, "cancel",
//    {"line": [[0, 0], [1, 0]]}, {"arc": [[0, 0], [1, 0], [0, 1]], "reverse": false},
//    {"polygon": [[0, 0], [1, 0], [1, 1]]}], "cancel_progress": false,
//    "dialogs": [{"dialog": "title or resource name", "actions": [
//        {"click": 3}, {"item": 4, "text": "Stud"}, {"item": 5, "value": 2.5},
//        {"item": 6, "select": 2}, {"item": 6, "select": "row text"}, {"item": 7, "check": true},
//        {"double_click": 8, "row": 1}, {"hover": 9}, {"page": 32406, "item": 4, "value": 50},
//        "close"]}]}
struct DialogAnswer {
    std::string dialog;
    DG::DialogAction action;
};
struct Answers {
    std::optional<bool> defaults;
    std::vector<short> alerts;
    std::vector<DialogAnswer> dialogs;
    std::vector<PlanInput> inputs;
    std::optional<bool> cancel_progress;
    std::vector<ObjectSettingsAnswer> object_settings;
};
Answers answers_from_json(const nlohmann::json& j, const std::string& pointer);
Answers load_answers(const std::string& path);
void give_answers(ScriptedUser& user, const Answers& answers);

// One step of a scenario file (a JSON list of steps):
//   {"select": "all" | "walls" | "none" | "GUID" | ["GUID", ...]}
//   {"command": "Place Frames"}
//   {"answers": { ...as an answers file... }}
//   {"clicks": [[x, y], [x, y, z], ...]}     one point input each
//   "undo", "redo"                           the user's undo and redo of the last step
//   {"move": {"wall": W, "by": [dx, dy]}}    the user moves a wall
//   {"move": {"element": O, "by": [dx, dy]}}   ... or an object of the window in front
//   {"parameter": {"element": O, "name": N, "value": V}}   sets a number in O's settings
//   {"window": "Floor Plan" | "Detail 2"}    brings the window of that name to the front
//   {"fill": {"layer": L, "polygon": [[x, y], ...]}}   draws a fill in the window in front
//   {"stretch": {"wall": W, "end": "start" | "end", "to": [x, y]}}   puts one end elsewhere
//   {"delete": E}                            the user deletes an element
//   {"add": {"wall": NAME, "like": W, "from": [x, y], "to": [x, y]}}   draws a new wall
//   {"select": {"named": [E, ...]}}          the elements of those names
//   {"select": {"named": [E, ...], "linked": "PART"}}   the objects of that part linked with them
//   {"palette": {"dialog": "title or resource name", "actions": [...]}}   the user acts in an
//                                            open modeless dialog or palette, each action as
//                                            an answers file gives it for a modal dialog
// where W and E name an element by its GUID or by its name.
struct Step {
    enum class Kind {
        Select, Command, Answers, Clicks, Undo, Redo, Move, Stretch, Delete, Add, Parameter, Window, Fill, Palette
    } kind = Kind::Command;
    std::string text;                 // command title, the selection keyword, or the edited element
    std::vector<std::string> guids;   // explicit selection
    std::vector<std::string> names;   // a selection by names or GUIDs, resolved when the step runs
    std::string linked_part;          // ... of the objects of this part linked with the named elements
    std::string name;                 // the name an added wall gets, a parameter's, a window's, a palette's
    std::int32_t layer = 0;           // the layer a fill is drawn on
    std::vector<std::array<double, 2>> outline;  // a fill's outline
    double x1 = 0, y1 = 0;            // the end of an added wall (x, y its start)
    Answers answers;                  // answers, the clicks as point inputs, or a palette's actions
    double x = 0, y = 0;              // a move's offset, the point a stretched end goes to; x a parameter's value
    bool start = false;               // a stretch moves the wall's start (else its end)
    std::string where;                // where it was given: "plan.json: /2", "--command (argument 5)"
};
// Steps read from JSON carry their JSON pointer; load_scenario adds the file.
std::vector<Step> scenario_from_json(const nlohmann::json& j);
std::vector<Step> load_scenario(const std::string& path);

// How the project changed: a count line before and after, then a line per element added,
// changed or removed, named by kind, name and GUID (`change wall "North" GUID`), each
// change indented below it member by member as the project file gives them, parameters by
// name (`  parameter bFlip: false -> true`, `  parameter end_junc_int[0][0]: 0 -> 3`); links
// made and undone by the elements they join; and the rest of the project file by JSON
// pointer (`replace /selection/0: "..." -> "..."`). Empty when nothing changed.
struct ProjectChanges {
    std::string before, after;  // "3 elements, 1 selected, 2 stories, 1 module data"
    std::vector<std::string> lines;
    std::vector<GS::Guid> added, changed, removed;  // the floor-plan elements, in the printout's order
    bool empty() const { return lines.empty(); }
};
ProjectChanges project_changes(const Model& before, const Model& after);

// The same printout of what changes in a project from now on, at the cost of what changes:
// the floor plan's elements are watched as they change (the state of each as it was before
// is kept), not copied; the rest of the project and its links are kept as they are now.
class Project_watch {
public:
    explicit Project_watch(Model& model);
    ~Project_watch();  // the model is watched no more
    Project_watch(const Project_watch&) = delete;
    Project_watch& operator=(const Project_watch&) = delete;
    // What changed since the watch began; once.
    ProjectChanges changes();

private:
    Model& model_;
    std::string summary_;  // the project summary's count line as it was
    Model before_;         // the project as it was, with only the elements the printout shows
    Store_journal watch_;
    Store_journal* outer_;  // the watch there was before this one: it notes nothing meanwhile
};

// The add-on's internal-error dialog: the one modal dialog that has no dialog resource.
bool is_internal_error_dialog(const DG::DialogView& dialog);

// What one command changed.
struct CommandReport {
    std::string command;
    bool known = false;         // the menu has an item of that text
    api::GSErrCode result = 0;  // the add-on's answer to the menu command; 0 is success
    ProjectChanges changes;
    std::vector<UndoStep> undo_steps;
    std::vector<LogLine> log;
    std::vector<DG::Alert> alerts;
    std::vector<DG::DialogView> dialogs;  // every dialog shown, as it was when it closed
    std::vector<std::string> palettes_opened;  // modeless dialogs and palettes the command left open
    std::vector<std::string> unanswered;
    bool internal_error = false;  // the add-on showed its internal-error dialog
    bool failed() const { return !known || result != 0 || !unanswered.empty() || internal_error; }
    // The first warning or error alert shown; null when there was none.
    const DG::Alert* first_warning() const;
    // No dialog, palette left open, alert, undo step, log line or change.
    bool did_nothing() const;
};

class Runner {
public:
    explicit Runner(Host& host) : host_(host) {}

    // The selection by keyword or GUID texts; false and *error when an element is unknown.
    bool select(const std::string& keyword, const std::vector<std::string>& guids, std::string* error);
    // The elements of these names or GUIDs, or (with a part name) the objects of that part
    // linked with each of them; false and *error when a name is unknown.
    bool select_named(const std::vector<std::string>& names, const std::string& linked_part, std::string* error);
    CommandReport command(const std::string& title);
    // Checks what can be checked before anything runs: every command names a menu item,
    // every selection is a keyword or GUIDs of the project. False and *error (with the
    // step's place) for the first step that does not.
    bool check(const std::vector<Step>& steps, std::string* error) const;
    // Runs the steps in order and stops at the first that fails: a command that failed,
    // or an undo or redo with nothing to take (Failed), or a step that names an unknown
    // command or element (BadInput); *error says which, with the step's place.
    // An exception that escaped the add-on ends the run there (Crashed), as it would bring a
    // real host down.
    enum class Outcome { Ok, Failed, BadInput, Crashed };
    Outcome run(const std::vector<Step>& steps, std::ostream& out, std::string* error);

    // What a run that succeeded should still tell a script: a command showed a warning or
    // an error, did nothing to the project's elements (and left no palette open, in which
    // the user's later steps do its work), or did nothing at all (no dialog,
    // alert, undo step, log line or change: a command run where it has nothing to act on).
    // One remark per command, with the step's place, in the order they ran.
    struct Remark {
        enum class Kind { Warned, NoElementChanged, DidNothing } kind;
        std::string text;
    };
    const std::vector<Remark>& remarks() const { return remarks_; }

private:
    // A user's edit: the element named, the edit made, and what changed printed.
    Outcome edit(const Step& step, std::ostream& out, std::string* error);
    // A user's switch of windows or a fill drawn, and what changed printed.
    Outcome window_or_fill(const Step& step, std::ostream& out, std::string* error);
    // The user's actions in an open palette, each its own call into the add-on, what they
    // changed, and the palette as the user left it.
    Outcome palette(const Step& step, std::ostream& out, std::string* error);
    // What a user's step changed, its log lines and alerts.
    void print_user_step(Project_watch& watch, std::size_t log_before, std::ostream& out);
    // A user's step the host refused: the reason printed and kept as the run's error.
    Outcome refused(const Step& step, const std::string& why, std::ostream& out, std::string* error);
    Outcome run_one(const Step& step, std::ostream& out, std::string* error);
    void remark_on(const Step& step, const CommandReport& report);
    Host& host_;
    std::vector<Remark> remarks_;
};

void print_report(const CommandReport& report, std::ostream& out);
// A dialog's title, resource name and visible items as print_report lists them, each line
// opening with `indent`; its result too when `with_result`.
void print_dialog(const DG::DialogView& dialog, bool with_result, const std::string& indent, std::ostream& out);
// "project: <before> -> <after>" and the changed values; nothing when nothing changed.
void print_changes(const ProjectChanges& changes, std::ostream& out);
// The alerts as print_report lists them, one line each ("  error \"Error\": \"...\" [OK]").
void print_alerts(const std::vector<DG::Alert>& alerts, std::ostream& out);
void print_menu(const RegisteredMenu& menu, std::ostream& out);

}  // namespace host
