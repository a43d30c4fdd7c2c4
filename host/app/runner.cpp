// The command line's runner: answers and scenario steps read from JSON, each command run on
// the project, and the report of what it changed.
#include "host/app/runner.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <utility>

#include "host/model/element_exchange.h"
#include "host/model/model.h"
#include "host/model/project_file.h"
#include "host/model/project_file_elements.h"
#include "host/model/text.h"

namespace host {

using nlohmann::json;
namespace jr = json_read;

namespace {

// Reads a point of two or three numbers; with two, z keeps whatever Point3 starts with. The size
// is checked before any number is indexed, and the code relies on jr::fail not returning. ptr is
// the place in the JSON and is extended per number, so that an error names the exact one.
Point3 point_from(const json& j, const std::string& ptr) {
    jr::expect_array(j, ptr);
    if (j.size() != 2 && j.size() != 3) jr::fail(ptr, "a point is [x, y] or [x, y, z]");
    Point3 p;
    p.x = jr::as_number(j[0], jr::child(ptr, 0));
    p.y = jr::as_number(j[1], jr::child(ptr, 1));
    if (j.size() == 3) p.z = jr::as_number(j[2], jr::child(ptr, 2));
    return p;
}

// A plan point or offset: exactly [x, y].
Point3 plan_point_from(const json& j, const std::string& ptr) {
    jr::expect_array(j, ptr);
    // The count is checked here first because point_from would also take a third number, which has
    // no meaning for a plan position or an offset.
    if (j.size() != 2) jr::fail(ptr, "expected [x, y], got " + std::to_string(j.size()) + " numbers");
    return point_from(j, ptr);
}

// An element named by a user: its GUID or its name, not empty.
std::string element_name_from(const json& j, const std::string& ptr) {
    std::string name = jr::as_string(j, ptr);
    if (name.empty()) jr::fail(ptr, "name the element by its GUID or its name");
    return name;
}

// Reads a list of points whose count lies between min and max, both included. A max of
// std::size_t(-1) means no upper limit, since no array can be longer.
std::vector<Point3> points_from(const json& j, const std::string& ptr, std::size_t min, std::size_t max) {
    jr::expect_array(j, ptr);
    if (j.size() < min || j.size() > max) {
        // The wording follows the limits: 2 and no upper limit gives "2 or more", 1 and 3 gives "1
        // to 3", and equal limits give the bare number.
        std::string range = min == max ? std::to_string(min) : std::to_string(min) + " or more";
        if (max != min && max != std::size_t(-1)) range = std::to_string(min) + " to " + std::to_string(max);
        jr::fail(ptr, "expected " + range + " points, got " + std::to_string(j.size()));
    }
    std::vector<Point3> out;
    for (std::size_t i = 0; i < j.size(); ++i) out.push_back(point_from(j[i], jr::child(ptr, i)));
    return out;
}

// Turns one scripted input into a list of points: the text "cancel" gives a cancelled input
// without points, an object gives the points of its one shape. Each shape found overwrites
// in.points and is counted; the count is judged after all four were looked at, so an object with
// two shapes is refused and not silently cut to the last one.
PlanInput input_from(const json& j, const std::string& ptr) {
    if (j.is_string()) {
        if (j.get<std::string>() != "cancel") jr::fail(ptr, "an input is \"cancel\" or an object");
        return PlanInput{true, {}};
    }
    jr::only_keys(j, ptr, {"point", "line", "arc", "polygon", "reverse"});
    PlanInput in;
    int kinds = 0;
    if (const json* p = jr::optional(j, "point")) {
        // A single point is kept as a list of one, so that a reader of the input finds its points
        // in the same place whatever the shape.
        in.points = {point_from(*p, jr::child(ptr, "point"))};
        ++kinds;
    }
    if (const json* p = jr::optional(j, "line")) {
        // The limits differ by shape: a line takes one or two points, an arc one to three, a
        // polygon at least two without an upper limit.
        in.points = points_from(*p, jr::child(ptr, "line"), 1, 2);
        ++kinds;
    }
    if (const json* p = jr::optional(j, "arc")) {
        in.points = points_from(*p, jr::child(ptr, "arc"), 1, 3);
        ++kinds;
    }
    if (const json* p = jr::optional(j, "polygon")) {
        in.points = points_from(*p, jr::child(ptr, "polygon"), 2, std::size_t(-1));
        ++kinds;
    }
    if (kinds != 1) jr::fail(ptr, "an input has one of \"point\", \"line\", \"arc\" or \"polygon\"");
    in.reverse = jr::bool_or(j, ptr, "reverse", false);
    return in;
}

// Gives the word the printouts and remarks use for an alert type. A type not listed keeps its
// number, as in "alert 9", so that it can still be told apart.
std::string alert_kind(short type) {
    switch (type) {
    case DG_ERROR: return "error";
    case DG_WARNING: return "warning";
    case DG_INFORMATION: return "information";
    default: return "alert " + std::to_string(type);
    }
}

// Puts a text in quotes on one line of the printout, with each line break written as a backslash
// and an n. Working on the UTF-8 bytes is sound here, because the bytes of CR and LF do not occur
// inside a longer character.
std::string shown(const std::u16string& s) {
    std::string t = text::utf8(s);
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r') {
            // A CR directly before an LF is dropped, as the LF that follows writes the break; a CR
            // alone writes it itself. So "a", CR, LF, "b", CR, "c" shows two breaks, not three.
            if (i + 1 < t.size() && t[i + 1] == '\n') continue;
            out += "\\n";
        } else if (t[i] == '\n') {
            out += "\\n";
        } else {
            out += t[i];
        }
    }
    return "\"" + out + "\"";
}

// Reads one dialog action. The verbs found are counted while kind, item, text, row and value are
// filled in, and the count is checked at the end, so an action that mixes two verbs fails although
// the later one has already overwritten the kind.
DG::DialogAction dialog_action_from(const json& j, const std::string& ptr) {
    using Kind = DG::DialogAction::Kind;
    DG::DialogAction a;
    if (j.is_string()) {
        if (j.get<std::string>() != "close") jr::fail(ptr, "a dialog action is \"close\" or an object");
        a.kind = Kind::Close;
        return a;
    }
    jr::expect_object(j, ptr);
    jr::only_keys(j, ptr, {"item", "click", "double_click", "row", "text", "value", "select", "check", "hover", "page"});
    // The range 1 to 32767 makes the cast to short lossless; 0 is left out because it names no
    // item.
    const auto item_number = [&](const json& v, const std::string& p) { return short(jr::as_integer(v, p, 1, 32767)); };
    int verbs = 0;
    if (const json* c = jr::optional(j, "click")) {
        a.kind = Kind::Click;
        a.item = item_number(*c, jr::child(ptr, "click"));
        ++verbs;
    }
    if (const json* h = jr::optional(j, "hover")) {
        a.kind = Kind::Hover;
        // Hover alone accepts item 0: has_item takes it as the mouse being over no item, so it
        // needs no match in the dialog.
        a.item = short(jr::as_integer(*h, jr::child(ptr, "hover"), 0, 32767));
        ++verbs;
    }
    // A page qualifies the verb and is not one itself, so it is not counted: {"page": 3} alone is
    // refused below for having no verb.
    if (const json* p = jr::optional(j, "page")) a.page = short(jr::as_integer(*p, jr::child(ptr, "page"), 1, 32767));
    if (const json* c = jr::optional(j, "double_click")) {
        a.kind = Kind::DoubleClick;
        a.item = item_number(*c, jr::child(ptr, "double_click"));
        // The row to double-click is given by its text or by its number from 1. The two go to
        // different fields, text and row, and "select" below stores its choice in the same way.
        if (const json* r = jr::optional(j, "row")) {
            if (r->is_string()) a.text = GS::UTF8ToUTF16(r->get<std::string>());
            else a.row = std::int32_t(jr::as_integer(*r, jr::child(ptr, "row"), 1, 2147483647));
        }
        ++verbs;
    } else if (jr::optional(j, "row")) {
        // A row beside any other verb would have no effect, so it is refused instead of being
        // ignored.
        jr::fail(jr::child(ptr, "row"), "\"row\" goes with \"double_click\"");
    }
    // These four verbs carry the new content as their value, so the item has to be named apart:
    // {"item": 5, "text": "abc"}. A click carries the item number itself, {"click": 5}, and an
    // extra "item" beside it is refused.
    const bool needs_item = jr::optional(j, "text") || jr::optional(j, "value") || jr::optional(j, "select") ||
                            jr::optional(j, "check");
    if (needs_item) a.item = item_number(jr::required(j, ptr, "item"), jr::child(ptr, "item"));
    else if (jr::optional(j, "item")) jr::fail(jr::child(ptr, "item"), "\"item\" goes with \"text\", \"value\", \"select\" or \"check\"");
    if (const json* t = jr::optional(j, "text")) {
        a.kind = Kind::SetText;
        a.text = GS::UTF8ToUTF16(jr::as_string(*t, jr::child(ptr, "text")));
        ++verbs;
    }
    if (const json* v = jr::optional(j, "value")) {
        a.kind = Kind::SetValue;
        a.value = jr::as_number(*v, jr::child(ptr, "value"));
        ++verbs;
    }
    if (const json* sel = jr::optional(j, "select")) {
        a.kind = Kind::Select;
        if (sel->is_string()) a.text = GS::UTF8ToUTF16(sel->get<std::string>());
        else a.row = std::int32_t(jr::as_integer(*sel, jr::child(ptr, "select"), 1, 2147483647));
        ++verbs;
    }
    if (const json* c = jr::optional(j, "check")) {
        a.kind = Kind::Check;
        // The check state shares the number field with "value": 1 for checked, 0 for unchecked.
        a.value = jr::as_bool(*c, jr::child(ptr, "check")) ? 1 : 0;
        ++verbs;
    }
    // Exactly one verb must have been found. For example {"item": 5, "text": "a", "value": 2}
    // passes every check above, counts 2 and fails here.
    if (verbs != 1)
        jr::fail(ptr, "a dialog action has one of \"click\", \"double_click\", \"text\", \"value\", \"select\", \"check\" or \"hover\"");
    return a;
}

// {"dialog": "title or resource name", "actions": [...]}: the actions, each with the dialog's name.
void dialog_actions_from(const json& d, const std::string& ptr, std::vector<DialogAnswer>& out) {
    // Flattens one dialog entry into single answers appended to out: an entry with three actions
    // adds three, each carrying the dialog's name. Callers may pass the same list for several
    // entries, and the actions then stand in the order written. An empty action list adds nothing.
    jr::expect_object(d, ptr);
    jr::only_keys(d, ptr, {"dialog", "actions"});
    const std::string name = jr::as_string(jr::required(d, ptr, "dialog"), jr::child(ptr, "dialog"));
    if (name.empty()) jr::fail(jr::child(ptr, "dialog"), "the dialog's title or name is empty");
    const json& actions = jr::required(d, ptr, "actions");
    const std::string aptr = jr::child(ptr, "actions");
    jr::expect_array(actions, aptr);
    for (std::size_t k = 0; k < actions.size(); ++k) out.push_back({name, dialog_action_from(actions[k], jr::child(aptr, k))});
}

// Gives the printout's word for a dialog item. The two text edits share one word, as do the two
// number edits; an unlisted type is shown by its number.
std::string item_kind(short type) {
    switch (type) {
    case DG_ITM_BUTTON: return "button";
    case DG_ITM_CHECKBOX: return "check box";
    case DG_ITM_RADIOBUTTON: return "radio button";
    case DG_ITM_LISTBOX: return "list";
    case DG_ITM_POPUP: return "pop-up";
    case DG_ITM_PUSHMENU: return "push menu";
    case DG_ITM_LISTVIEW: return "list view";
    case DG_ITM_TREEVIEW: return "tree view";
    case DG_ITM_TABCONTROL: return "tab control";
    case DG_ITM_EDITTEXT:
    case DG_ITM_TEXTEDIT: return "text";
    case DG_ITM_INTEDIT:
    case DG_ITM_REALEDIT: return "number";
    case DG_ITM_STATICTEXT: return "static text";
    case DG_ITM_GROUPBOX: return "group";
    case DG_ITM_USERITEM: return "user item";
    case DG_ITM_ICON: return "icon";
    case DG_ITM_PICTURE: return "picture";
    case DG_ITM_USERCONTROL: return "user control";
    case DG_ITM_SEPARATOR: return "separator";
    case DG_ITM_PROGRESSBAR: return "progress bar";
    default: return "item type " + std::to_string(type);
    }
}

// One answer of the object settings dialog: "cancel", or OK with the part and layer chosen.
ObjectSettingsAnswer object_settings_from(const json& j, const std::string& ptr) {
    ObjectSettingsAnswer a;
    if (j.is_string()) {
        if (j.get<std::string>() != "cancel") jr::fail(ptr, "expected \"cancel\" or an object");
        a.cancel = true;
        return a;
    }
    jr::expect_object(j, ptr);
    jr::only_keys(j, ptr, {"part", "layer"});
    // Both keys may be left out: a missing part becomes an empty name, and a missing layer leaves
    // the field as the answer was made.
    a.part = jr::string_or(j, ptr, "part", "");
    if (const json* layer = jr::optional(j, "layer")) a.layer = std::int32_t(jr::as_integer(*layer, jr::child(ptr, "layer"), 1, 32767));
    return a;
}

}  // namespace

// Reads a set of scripted answers, used both for an answers file and for the "answers" step of a
// scenario. "defaults" and "cancel_progress" stay unset when not given, which lets give_answers
// tell "not mentioned" from false and leave the user's present setting alone.
Answers answers_from_json(const json& j, const std::string& ptr) {
    jr::only_keys(j, ptr, {"defaults", "alerts", "inputs", "cancel_progress", "dialogs", "object_settings"});
    Answers a;
    if (const json* d = jr::optional(j, "defaults")) a.defaults = jr::as_bool(*d, jr::child(ptr, "defaults"));
    if (const json* c = jr::optional(j, "cancel_progress"))
        a.cancel_progress = jr::as_bool(*c, jr::child(ptr, "cancel_progress"));
    if (const json* alerts = jr::optional(j, "alerts")) {
        std::string aptr = jr::child(ptr, "alerts");
        jr::expect_array(*alerts, aptr);
        // Alerts are answered by button number, 1 to 3, in the order the list gives.
        for (std::size_t i = 0; i < alerts->size(); ++i)
            a.alerts.push_back(short(jr::as_integer((*alerts)[i], jr::child(aptr, i), 1, 3)));
    }
    if (const json* inputs = jr::optional(j, "inputs")) {
        std::string iptr = jr::child(ptr, "inputs");
        jr::expect_array(*inputs, iptr);
        for (std::size_t i = 0; i < inputs->size(); ++i) a.inputs.push_back(input_from((*inputs)[i], jr::child(iptr, i)));
    }
    if (const json* settings = jr::optional(j, "object_settings")) {
        std::string optr = jr::child(ptr, "object_settings");
        jr::expect_array(*settings, optr);
        for (std::size_t i = 0; i < settings->size(); ++i)
            a.object_settings.push_back(object_settings_from((*settings)[i], jr::child(optr, i)));
    }
    if (const json* dialogs = jr::optional(j, "dialogs")) {
        std::string dptr = jr::child(ptr, "dialogs");
        jr::expect_array(*dialogs, dptr);
        // All entries add to one list, so two entries for the same dialog follow each other as if
        // they were written as one.
        for (std::size_t i = 0; i < dialogs->size(); ++i) dialog_actions_from((*dialogs)[i], jr::child(dptr, i), a.dialogs);
    }
    return a;
}

// Reads the answers of a file. The reading starts at the empty place "", so a format error knows
// just the place inside the JSON; the catch adds the file's path before passing it on.
Answers load_answers(const std::string& path) {
    json j = jr::parse_file(path);
    try {
        return answers_from_json(j, "");
    } catch (const JsonFormatError& e) {
        throw e.in_file(path);
    }
}

// Hands the answers to the scripted user, keeping the order within each list. The two switches are
// touched only when the answers mention them, so a later set of answers that leaves them out does
// not reset an earlier choice.
void give_answers(ScriptedUser& user, const Answers& a) {
    if (a.defaults) user.allow_defaults(*a.defaults);
    if (a.cancel_progress) user.cancel_progress(*a.cancel_progress);
    for (short b : a.alerts) user.answer_alert(b);
    for (const PlanInput& in : a.inputs) user.queue_input(in);
    for (const DialogAnswer& d : a.dialogs) user.queue_dialog_action(d.dialog, d.action);
    for (const ObjectSettingsAnswer& o : a.object_settings) user.answer_object_settings(o);
}

// Turns a whole scenario into steps before any of them runs, so a mistake in the form of the last
// step is found before the first has changed the project. Step reuses its fields across kinds:
// text mostly holds the element or keyword to look up, name a second name, and x and y a position,
// an offset or a value.
std::vector<Step> scenario_from_json(const json& j) {
    jr::expect_array(j, "");
    std::vector<Step> steps;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& s = j[i];
        std::string ptr = jr::child("", i);
        Step step;
        // The step remembers its place, because errors met while it runs are worded with it by
        // placed().
        step.where = ptr;
        if (s.is_string()) {
            const std::string word = s.get<std::string>();
            // Undo and redo need no data, so they are plain words; every other step is an object
            // with one member.
            if (word != "undo" && word != "redo") jr::fail(ptr, "a step given as text is \"undo\" or \"redo\"");
            step.kind = word == "undo" ? Step::Kind::Undo : Step::Kind::Redo;
            steps.push_back(std::move(step));
            continue;
        }
        jr::expect_object(s, ptr);
        // With exactly one member, the order of the branches below cannot matter, and the last
        // branch can name the unknown key from s.begin().
        if (s.size() != 1)
            jr::fail(ptr, "a step has one of \"select\", \"command\", \"answers\", \"clicks\", \"move\", \"stretch\", "
                          "\"delete\", \"add\", \"parameter\", \"window\", \"fill\" or \"palette\"");
        if (const json* sel = jr::optional(s, "select")) {
            step.kind = Step::Kind::Select;
            std::string sptr = jr::child(ptr, "select");
            // A selection has three forms: a text (a keyword or one GUID) kept in text, an object
            // with names kept in names, or an array of GUIDs kept in guids. Later run_one tells
            // the forms apart by whether names is empty.
            if (sel->is_string()) {
                step.text = sel->get<std::string>();
            } else if (sel->is_object()) {
                jr::only_keys(*sel, sptr, {"named", "linked"});
                // "named" is needed even with "linked", since the linked objects are searched from
                // the named elements.
                const json& named = jr::required(*sel, sptr, "named");
                const std::string nptr = jr::child(sptr, "named");
                jr::expect_array(named, nptr);
                for (std::size_t k = 0; k < named.size(); ++k)
                    step.names.push_back(element_name_from(named[k], jr::child(nptr, k)));
                if (const json* part = jr::optional(*sel, "linked")) {
                    step.linked_part = jr::as_string(*part, jr::child(sptr, "linked"));
                    if (step.linked_part.empty()) jr::fail(jr::child(sptr, "linked"), "name the library part");
                }
            } else {
                jr::expect_array(*sel, sptr);
                for (std::size_t k = 0; k < sel->size(); ++k) step.guids.push_back(jr::as_string((*sel)[k], jr::child(sptr, k)));
            }
        } else if (const json* cmd = jr::optional(s, "command")) {
            step.kind = Step::Kind::Command;
            step.text = jr::as_string(*cmd, jr::child(ptr, "command"));
        } else if (const json* ans = jr::optional(s, "answers")) {
            step.kind = Step::Kind::Answers;
            step.answers = answers_from_json(*ans, jr::child(ptr, "answers"));
        } else if (const json* clicks = jr::optional(s, "clicks")) {
            step.kind = Step::Kind::Clicks;
            // Each click becomes an input of its own: three points give three inputs with one
            // point each. A "polygon" under "answers" would instead give one input with three
            // points.
            for (const Point3& p : points_from(*clicks, jr::child(ptr, "clicks"), 1, std::size_t(-1)))
                step.answers.inputs.push_back(PlanInput{false, {p}});
        } else if (const json* move = jr::optional(s, "move")) {
            const std::string mptr = jr::child(ptr, "move");
            jr::expect_object(*move, mptr);
            jr::only_keys(*move, mptr, {"wall", "element", "by"});
            step.kind = Step::Kind::Move;
            // Without "element" the key falls back to "wall", so a move that has neither is
            // reported as lacking "wall".
            const char* key = jr::optional(*move, "element") ? "element" : "wall";
            if (jr::optional(*move, "element") && jr::optional(*move, "wall"))
                jr::fail(mptr, "a move names a \"wall\" or an \"element\"");
            // Both keys end up in the same field; which kind of element it really is gets decided
            // by edit, when the element has been found.
            step.text = element_name_from(jr::required(*move, mptr, key), jr::child(mptr, key));
            // This is the distance to move by, not a target position; "stretch" below puts a
            // target into the same x and y.
            const Point3 by = plan_point_from(jr::required(*move, mptr, "by"), jr::child(mptr, "by"));
            step.x = by.x;
            step.y = by.y;
        } else if (const json* stretch = jr::optional(s, "stretch")) {
            const std::string sptr = jr::child(ptr, "stretch");
            jr::expect_object(*stretch, sptr);
            jr::only_keys(*stretch, sptr, {"wall", "end", "to"});
            step.kind = Step::Kind::Stretch;
            step.text = element_name_from(jr::required(*stretch, sptr, "wall"), jr::child(sptr, "wall"));
            const std::string end = jr::as_string(jr::required(*stretch, sptr, "end"), jr::child(sptr, "end"));
            if (end != "start" && end != "end") jr::fail(jr::child(sptr, "end"), "the end is \"start\" or \"end\"");
            // The end is kept as a flag: true for the wall's start, false for its end.
            step.start = end == "start";
            const Point3 to = plan_point_from(jr::required(*stretch, sptr, "to"), jr::child(sptr, "to"));
            step.x = to.x;
            step.y = to.y;
        } else if (const json* add = jr::optional(s, "add")) {
            const std::string aptr = jr::child(ptr, "add");
            jr::expect_object(*add, aptr);
            jr::only_keys(*add, aptr, {"wall", "like", "from", "to"});
            step.kind = Step::Kind::Add;
            // The new wall's name goes to name and the existing wall to copy goes to text, because
            // edit looks up the element in text for every kind of step it handles.
            step.name = jr::as_string(jr::required(*add, aptr, "wall"), jr::child(aptr, "wall"));
            step.text = element_name_from(jr::required(*add, aptr, "like"), jr::child(aptr, "like"));
            const Point3 from = plan_point_from(jr::required(*add, aptr, "from"), jr::child(aptr, "from"));
            const Point3 to = plan_point_from(jr::required(*add, aptr, "to"), jr::child(aptr, "to"));
            step.x = from.x;
            step.y = from.y;
            step.x1 = to.x;
            step.y1 = to.y;
        } else if (const json* param = jr::optional(s, "parameter")) {
            const std::string pptr = jr::child(ptr, "parameter");
            jr::expect_object(*param, pptr);
            jr::only_keys(*param, pptr, {"element", "name", "value"});
            step.kind = Step::Kind::Parameter;
            step.text = element_name_from(jr::required(*param, pptr, "element"), jr::child(pptr, "element"));
            step.name = jr::as_string(jr::required(*param, pptr, "name"), jr::child(pptr, "name"));
            // The new value travels in x; edit hands it to the parameter and prints it from there.
            step.x = jr::as_number(jr::required(*param, pptr, "value"), jr::child(pptr, "value"));
        } else if (const json* window = jr::optional(s, "window")) {
            step.kind = Step::Kind::Window;
            step.name = jr::as_string(*window, jr::child(ptr, "window"));
        } else if (const json* fill = jr::optional(s, "fill")) {
            const std::string fptr = jr::child(ptr, "fill");
            jr::expect_object(*fill, fptr);
            jr::only_keys(*fill, fptr, {"layer", "polygon"});
            step.kind = Step::Kind::Fill;
            step.layer = std::int32_t(jr::as_integer(jr::required(*fill, fptr, "layer"), jr::child(fptr, "layer"), 1, 32767));
            // A fill needs at least three points. points_from also takes a third coordinate per
            // point, but just x and y are kept for the outline.
            for (const Point3& p : points_from(jr::required(*fill, fptr, "polygon"), jr::child(fptr, "polygon"), 3,
                                               std::size_t(-1)))
                step.outline.push_back({p.x, p.y});
        } else if (const json* palette = jr::optional(s, "palette")) {
            step.kind = Step::Kind::Palette;
            // This call has to come before the next line: it makes sure that "dialog" is there and
            // is a text that is not empty, which the unchecked read of the palette's name relies
            // on. The name is kept apart as well, because the list of actions may be empty.
            dialog_actions_from(*palette, jr::child(ptr, "palette"), step.answers.dialogs);
            step.name = palette->at("dialog").get<std::string>();
        } else if (const json* del = jr::optional(s, "delete")) {
            step.kind = Step::Kind::Delete;
            step.text = element_name_from(*del, jr::child(ptr, "delete"));
        } else {
            // The size check at the top guarantees one member, so begin() can be read here.
            jr::fail(ptr, "unknown step \"" + s.begin().key() + "\"");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// Reads a scenario file. A format error gets the path when it is caught; the steps get it in front
// of their place, so that an error while running also names the file and the step.
std::vector<Step> load_scenario(const std::string& path) {
    json j = jr::parse_file(path);
    try {
        std::vector<Step> steps = scenario_from_json(j);
        for (Step& s : steps) s.where = path + ": " + s.where;
        return steps;
    } catch (const JsonFormatError& e) {
        throw e.in_file(path);
    }
}

namespace {

// A count with its word: 1 takes the singular and everything else, 0 included, the plural, as in
// "0 stories".
std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One line of totals. A report shows it for before and after, so the text for before has to be
// made while the project is still in that state.
std::string project_summary(const Model& m) {
    return counted(m.elements.size(), "element", "elements") + ", " + std::to_string(m.selection.size()) +
           " selected, " + counted(m.stories.size(), "story", "stories") + ", " +
           std::to_string(m.module_data.size()) + " module data";
}

// A JSON value on one line, cut to a length that keeps the printout readable.
std::string short_json(const json& value) {
    constexpr std::size_t kLimit = 100;
    std::string text = value.dump();
    // The three dots count towards the limit: a text of 100 bytes stays whole, one of 101 is cut
    // to 97 and the dots.
    if (text.size() > kLimit) text = text.substr(0, kLimit - 3) + "...";
    return text;
}

}  // namespace

namespace {

// A kind, a name and a GUID, as the printout names an element: `wall "South West" GUID`,
// `object "Tarnwick Wall Frame" GUID` (a placed part without a name of its own by its part's).
std::string element_label(const Model& m, const Element& e) {
    std::string name = text::utf8_from_ansi(element_name(e));
    if (name.empty()) {
        if (const LibraryPart* part = m.part(placed_part(e))) name = text::utf8(part->name);
    }
    // An element with neither a name nor a part's name is shown by its kind and GUID alone,
    // without empty quotes.
    std::string label = element_type_name(e.type);
    if (!name.empty()) label += " \"" + name + "\"";
    return label + " " + e.guid.ConvertToString();
}

// The cells of an array value that differ, as "[row][column]" or "[index]"; empty when the
// two are not arrays of one size.
void changed_cells(const std::string& name, const json& was, const json& now, const json& shape,
                   std::vector<std::string>& lines) {
    // Arrays are stored flat, row after row, so the number of columns turns an index into a cell:
    // with 3 columns, index 7 is row 7 / 3 = 2 and column 7 % 3 = 1, shown as "[2][1]". Without
    // "dim2", or with 0 or 1, a single index is shown and nothing is divided. The caller has
    // already made sure that both arrays have the same size.
    const std::size_t columns = shape.contains("dim2") ? shape.at("dim2").get<std::size_t>() : 1;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i] == now[i]) continue;
        std::string cell = columns > 1 ? "[" + std::to_string(i / columns) + "][" + std::to_string(i % columns) + "]"
                                       : "[" + std::to_string(i) + "]";
        lines.push_back("parameter " + name + cell + ": " + short_json(was[i]) + " -> " + short_json(now[i]));
    }
}

// The parameters of two states of one element, by name: each value that differs, each
// parameter that came or went.
void parameter_changes(const json& was, const json& now, std::vector<std::string>& lines) {
    // The old parameters are indexed by name, and each one matched is taken out of the map. What
    // is left at the end has no counterpart in the new list and is reported as removed. The map
    // holds pointers into was, so nothing is copied.
    std::map<std::string, const json*> old_by_name;
    for (const json& p : was) old_by_name[p.value("name", "")] = &p;
    for (const json& p : now) {
        const std::string name = p.value("name", "");
        auto it = old_by_name.find(name);
        if (it == old_by_name.end()) {
            lines.push_back("parameter " + name + " added: " + short_json(p.value("default", json())));
            continue;
        }
        const json& o = *it->second;
        // Erasing the map entry leaves o valid, because it refers to the value inside was and not
        // to the map.
        old_by_name.erase(it);
        if (o == p) continue;
        const json old_value = o.value("default", json()), new_value = p.value("default", json());
        // Cells are compared one by one when both values are arrays of one size and column count.
        // A 2 by 3 array that became 3 by 2 also has six values, but its indexes mean other cells,
        // so it is printed whole.
        if (old_value.is_array() && new_value.is_array() && old_value.size() == new_value.size() && o.value("dim2", 0) == p.value("dim2", 0))
            changed_cells(name, old_value, new_value, p, lines);
        else if (old_value != new_value)
            lines.push_back("parameter " + name + ": " + short_json(old_value) + " -> " + short_json(new_value));
        // The remaining members are compared too. The dimensions are passed over: a resize already
        // shows in the value line, which prints both arrays.
        for (auto m = p.begin(); m != p.end(); ++m)
            if (m.key() != "default" && m.key() != "dim1" && m.key() != "dim2" && o.value(m.key(), json()) != m.value())
                lines.push_back("parameter " + name + " " + m.key() + ": " + short_json(o.value(m.key(), json())) + " -> " +
                                short_json(m.value()));
    }
    for (const auto& [name, p] : old_by_name) lines.push_back("parameter " + name + " removed");
}

// The parameters of two states of one element as the printout compares them: of lists of one
// schema only those whose values differ (the others print nothing), else the whole lists.
std::pair<json, json> differing_parameters(const Element& was, const Element& now) {
    const PlacedParameters &a = was.parameters, &b = now.parameters;
    // Lists with the same schema hold the same parameter at the same index, which allows the
    // direct comparison below. Without a common schema the full lists are returned, and
    // parameter_changes matches them by name.
    if (!a.schema() || a.schema() != b.schema()) return {parameters_to_json(a), parameters_to_json(b)};
    std::vector<Parameter> old_values, new_values;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const ParameterView x = a[i], y = b[i];
        // Size, numbers and texts together are the whole value of a parameter here; when all agree
        // it is left out of both lists, so neither side can report it as added or removed.
        if (x.dim1 == y.dim1 && x.dim2 == y.dim2 && x.numbers == y.numbers && x.texts == y.texts) continue;
        old_values.push_back(x.copy());
        new_values.push_back(y.copy());
    }
    return {parameters_to_json(old_values), parameters_to_json(new_values)};
}

// What differs between two states of one element, member by member as its project file
// entry gives them, parameters by name (all of them: the file leaves out a list that equals
// the part's own).
std::vector<std::string> element_changes(const Model& before, const Element& was, const Model& after, const Element& now) {
    // Each state is written with the project it belongs to. The parameters are then taken out of
    // both, so that the member comparison does not print them whole; they are compared in detail
    // further down.
    json a = element_to_json(before, was), b = element_to_json(after, now);
    a.erase("parameters");
    b.erase("parameters");
    std::vector<std::string> lines;
    for (auto m = b.begin(); m != b.end(); ++m) {
        // A member the old state lacks counts as null, so a new member prints "null -> value", and
        // one that is new but null prints nothing.
        const json old = a.contains(m.key()) ? a.at(m.key()) : json();
        if (old != m.value()) lines.push_back(m.key() + ": " + short_json(old) + " -> " + short_json(m.value()));
    }
    for (auto m = a.begin(); m != a.end(); ++m)
        if (!b.contains(m.key())) lines.push_back(m.key() + ": " + short_json(m.value()) + " -> (none)");
    if (was.parameters != now.parameters) {
        const auto [old_list, new_list] = differing_parameters(was, now);
        parameter_changes(old_list, new_list, lines);
    }
    // A difference no member shows (the record's bytes that the file leaves out).
    if (lines.empty()) lines.push_back("changed outside the project file");
    return lines;
}

// Words a link by what it joins. An end the given project does not hold is shown by its bare GUID,
// so the caller should pass the project in which the link existed.
std::string link_text(const Model& m, const GS::Guid& from, const GS::Guid& to) {
    const auto named = [&m](const GS::Guid& g) {
        const Element* e = m.element(g);
        return e ? element_label(m, *e) : g.ConvertToString();
    };
    return named(from) + " -> " + named(to);
}

// The project without its floor-plan elements and their links, for comparing the rest.
Model rest_of(const Model& m) {
    // This list and the comparison in same_rest belong together: same_rest decides whether the
    // rest has changed, and other_changes can print just what is copied here. Project_watch also
    // takes its state of before from this copy, so a member compared there but not copied here
    // would be set against an empty one. A new member of Model has to be considered in both
    // places.
    Model r;
    r.stories = m.stories;
    r.current_story = m.current_story;
    r.pens = m.pens;
    r.layers = m.layers;
    r.line_types = m.line_types;
    r.fills = m.fills;
    r.composites = m.composites;
    r.materials = m.materials;
    r.cities = m.cities;
    r.layer_combinations = m.layer_combinations;
    r.current_layer_combination = m.current_layer_combination;
    r.zone_categories = m.zone_categories;
    r.fonts = m.fonts;
    r.profiles = m.profiles;
    r.library = m.library;
    r.library_folders = m.library_folders;
    r.databases = m.databases;
    r.current_database = m.current_database;
    r.current_window = m.current_window;
    r.info = m.info;
    r.sharing = m.sharing;
    r.selection = m.selection;
    r.element_sets = m.element_sets;
    r.element_defaults = m.element_defaults;
    r.database_elements = m.database_elements;
    r.drawing_links = m.drawing_links;
    r.module_data = m.module_data;
    r.view_options = m.view_options;
    return r;
}

// The changes of everything but the floor-plan elements and links, as a JSON patch applied
// one operation at a time, so that each line can name the value it replaces.
void other_changes(const Model& before, const Model& after, std::vector<std::string>& lines) {
    // Works on copies without elements and links, as changes_of reports those itself. This also
    // drops the few elements that Project_watch puts into its state of before for the labels.
    json work = project_to_json(rest_of(before));
    json target = project_to_json(rest_of(after));
    for (json* j : {&work, &target})
        for (const char* key : {"walls", "objects", "elements", "element_counts"}) j->erase(key);
    // The patch is the list of operations that turn work into target; they are meant to be applied
    // in order, each to the result of the one before.
    const json patch = json::diff(work, target);
    for (const json& op : patch) {
        const std::string verb = op.at("op").get<std::string>();
        std::string path = op.at("path").get<std::string>();
        // In a JSON patch a path ending in "/-" appends to a list. The dash is replaced by the
        // index the new entry will get: for a list of 12 entries, "/layers/-" is printed as
        // "/layers/12".
        if (path.size() >= 2 && path.compare(path.size() - 2, 2, "/-") == 0) {
            const json& list = work.at(json::json_pointer(path.substr(0, path.size() - 2)));
            path = path.substr(0, path.size() - 1) + std::to_string(list.size());
        }
        std::string line = verb + " " + path;
        // The old value is read from work before the operation is applied; afterwards it would be
        // gone.
        if (verb == "replace") line += ": " + short_json(work.at(json::json_pointer(path))) + " -> " + short_json(op.at("value"));
        else if (verb == "add") line += ": " + short_json(op.at("value"));
        else if (verb == "remove") line += " (was " + short_json(work.at(json::json_pointer(path))) + ")";
        lines.push_back(std::move(line));
        // Keeping work in step with the patch is what makes the next path right: once entry 3 of a
        // list is removed, the former entry 4 is found at 3, and the following operation counts on
        // that.
        work = work.patch(json::array({op}));
    }
}

// Compares the rest of two projects directly, member by member, so that changes_of writes both out
// as JSON just when something differs. Elements and their links are not compared here; the callers
// handle them.
bool same_rest(const Model& a, const Model& b) {
    return a.same_attributes(b) && a.stories == b.stories && a.current_story == b.current_story && a.library == b.library &&
           a.library_folders == b.library_folders && a.databases == b.databases &&
           a.current_database == b.current_database && a.current_window == b.current_window && a.info == b.info &&
           a.sharing == b.sharing && a.selection == b.selection && a.element_sets == b.element_sets &&
           a.element_defaults == b.element_defaults && a.database_elements == b.database_elements &&
           a.drawing_links == b.drawing_links && a.module_data == b.module_data && a.view_options == b.view_options;
}

}  // namespace

namespace {

// The lines of what changed, from the elements that may have changed: `now`, those the
// project has after, in its order; `gone`, those it had before and has no more, in the order
// it had them. `before` has at least those elements, the walls of their openings and the
// elements of the links it had that are gone: what the printout shows of them.
ProjectChanges changes_of(const Model& before, const std::string& summary_before, const Model& after,
                          const std::vector<const Element*>& now, const std::vector<const Element*>& gone,
                          bool same_elements) {
    // Builds the lines and the lists of GUIDs together, in a fixed order: elements added or
    // changed, elements removed, links, then everything else. The summary of before is passed in
    // because the before given here may hold just part of the elements, and counting those would
    // give a wrong total.
    ProjectChanges c;
    c.before = summary_before;
    c.after = project_summary(after);
    // Only the elements that differ are written out and compared member by member.
    for (const Element* e : now) {
        // An element is matched by its GUID. One that before lacks counts as added, so whoever
        // calls this must have put every changed element into before.
        const Element* was = before.elements.find(e->guid);
        if (!was) {
            c.lines.push_back("add " + element_label(after, *e));
            c.added.push_back(e->guid);
        } else if (!(*was == *e)) {
            c.lines.push_back("change " + element_label(after, *e));
            for (const std::string& l : element_changes(before, *was, after, *e)) c.lines.push_back("  " + l);
            c.changed.push_back(e->guid);
        }
    }
    for (const Element* was : gone) {
        // A removed element is labelled from before, since after no longer has it.
        c.lines.push_back("remove " + element_label(before, *was));
        c.removed.push_back(was->guid);
    }
    // Links as what they join, not by their place in a list.
    const bool same_links = before.element_links == after.element_links;
    if (!same_links) {
        // New links are worded from after and lost ones from before, because the elements at their
        // ends may exist on that side alone. The order of the links in the list plays no part.
        for (const auto& [from, to] : after.element_links)
            if (!before.element_links.count({from, to})) c.lines.push_back("link " + link_text(after, from, to));
        for (const auto& [from, to] : before.element_links)
            if (!after.element_links.count({from, to})) c.lines.push_back("unlink " + link_text(before, from, to));
    }
    const bool same_others = same_rest(before, after);
    if (!same_others) other_changes(before, after, c.lines);
    // A difference the project file does not show is still a change.
    if (c.lines.empty() && !(same_elements && same_links && same_others))
        c.lines.push_back("changed outside the project file");
    return c;
}

}  // namespace

// Compares two complete projects. Every element of after is passed as possibly changed, and
// changes_of passes over the equal ones; removed elements are those of before whose GUID after
// does not find. Project_watch reaches the same report from the touched elements alone.
ProjectChanges project_changes(const Model& before, const Model& after) {
    std::vector<const Element*> now, gone;
    for (const Element& e : after.elements) now.push_back(&e);
    for (const Element& e : before.elements)
        if (!after.elements.find(e.guid)) gone.push_back(&e);
    return changes_of(before, project_summary(before), after, now, gone, before.elements == after.elements);
}

// Starts recording before an edit, without copying the whole project: the summary and everything
// but the elements are taken now, and the element store notes the elements it touches in watch_.
// The watch set before this one is remembered in outer_, so watches can be nested as long as they
// end in reverse order. The model must outlive the watch.
Project_watch::Project_watch(Model& model)
    : model_(model), summary_(project_summary(model)), before_(rest_of(model)), outer_(model.elements.watch()) {
    // rest_of leaves the links out, but changes() has to know which of them were there before.
    before_.element_links = model.element_links;
    model_.elements.set_watch(&watch_);
}

// Puts the outer watch back, on every way out of the block that made this one, including the early
// returns after a refused edit.
Project_watch::~Project_watch() { model_.elements.set_watch(outer_); }

// Compares the present project with the state at the start of the watch. It completes before_ with
// the elements the report needs and then adds to it for good, so each watch in this code is asked
// for its changes once.
ProjectChanges Project_watch::changes() {
    const Model& model = model_;
    const Store_states& was = watch_.before();
    // The present state of the same elements, entry by entry: is.elements[i] belongs to
    // was.elements[i], and the loop further down depends on that pairing.
    const Store_states is = model.elements.states_of(was);
    // What the printout shows of the elements before: those touched as they were, the walls
    // of their openings and the ends of the links that went, those untouched as they are.
    std::set<GS::Guid> touched;
    std::map<GS::Guid, const Element*> shown;
    for (const Store_states::Kept& k : was.elements) {
        // Elements that did not exist before are noted as touched as well, although there is
        // nothing to show of them; otherwise show_untouched could take a newly added one for one
        // that had been there.
        touched.insert(k.guid);
        if (k.element) shown.emplace(k.guid, &*k.element);
    }
    const auto show_untouched = [&](const GS::Guid& g) {
        if (g.IsNull() || touched.count(g)) return;
        // The store has not touched this element since the watch began, so the present one is also
        // what it was before and can stand in for it.
        if (const Element* e = model.elements.find(g)) shown.emplace(g, e);
    };
    for (const Store_states::Kept& k : was.elements)
        if (k.element) show_untouched(k.element->owner);
    // Links the step left alone share the watch's copy: only changed ones are walked.
    if (!(before_.element_links == model.element_links))
        for (const auto& [from, to] : before_.element_links)
            if (!model.element_links.count({from, to})) {
                // The label of a lost link names both its ends, so both have to be found in
                // before_.
                show_untouched(from);
                show_untouched(to);
            }
    std::vector<const Element*> by_index;
    for (const auto& [g, e] : shown) by_index.push_back(e);
    // Sorted by type and then index, so that the elements enter before_ in rising order, each with
    // the index it had.
    std::sort(by_index.begin(), by_index.end(), [](const Element* a, const Element* b) {
        return std::pair(a->type, a->index) < std::pair(b->type, b->index);
    });
    for (const Element* e : by_index) before_.elements.add(*e, e->index);

    // The touched elements in the project's order: by their creation numbers.
    std::vector<std::pair<std::uint64_t, const Element*>> now, gone;
    // "same" tells whether the elements are fully as they were, even where no line would show a
    // difference: the counts, the contents and the order number of each touched element that
    // existed. If it ends false and no line was written, changes_of still reports a change.
    bool same = was.counts == is.counts;
    for (std::size_t i = 0; i < was.elements.size(); ++i) {
        const Store_states::Kept &then = was.elements[i], &kept = is.elements[i];
        same = same && then.element == kept.element && (!then.element || then.order == kept.order);
        // An element that exists now goes to "now", one that existed just before to "gone". One
        // that was added and removed again within the watch has neither state and leaves no trace
        // in the report.
        if (kept.element) now.emplace_back(kept.order, model.elements.find(kept.guid));
        else if (then.element) gone.emplace_back(then.order, &*then.element);
    }
    const auto in_order = [](std::vector<std::pair<std::uint64_t, const Element*>>& list) {
        // Compares the order numbers alone; comparing whole pairs would bring in the addresses,
        // which say nothing about the project's order.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<const Element*> out;
        for (const auto& [order, e] : list) out.push_back(e);
        return out;
    };
    return changes_of(before_, summary_, model, in_order(now), in_order(gone), same);
}

// Tells the add-on's report of an internal error from its normal dialogs: it is modal and has the
// resource number 0. A palette with that number does not count.
bool is_internal_error_dialog(const DG::DialogView& dialog) {
    return dialog.resId == 0 && dialog.kind == DG::DialogView::Kind::Modal;
}

// Selects by a keyword or by a list of GUIDs. The whole choice is gathered and checked first and
// handed to the host at the end, so on a mistake the selection stays as it was. With "none", or
// with nothing given, the empty choice clears the selection.
bool Runner::select(const std::string& keyword, const std::vector<std::string>& guids, std::string* error) {
    const Model& m = std::as_const(host_).model();
    std::vector<GS::Guid> chosen;
    if (!keyword.empty()) {
        if (keyword == "all") {
            for (const Element& e : m.elements) chosen.push_back(e.guid);
        } else if (keyword == "walls") {
            for (const Element& e : m.elements)
                if (e.type == kWallType) chosen.push_back(e.guid);
        } else if (keyword != "none") {
            GS::Guid g;
            if (!g.ConvertFromString(keyword)) {
                if (error) *error = "select: \"" + keyword + "\" is neither all, walls, none nor a GUID";
                return false;
            }
            // A keyword that is a GUID is passed on as a list of one, so that the checks below
            // apply to it too. The keyword is then empty, so the call goes no deeper than once.
            return select("", {keyword}, error);
        }
    }
    std::set<GS::Guid> seen;
    for (const std::string& text : guids) {
        GS::Guid g;
        if (!g.ConvertFromString(text)) {
            if (error) *error = "select: \"" + text + "\" is not a GUID";
            return false;
        }
        if (!m.element(g)) {
            if (error) *error = "select: the project has no element " + g.ConvertToString();
            return false;
        }
        // A GUID given twice is selected once, at its first place. The check works on the GUID and
        // not on the text, so two spellings of the same one count as equal.
        if (seen.insert(g).second) chosen.push_back(g);
    }
    host_.select(chosen);
    return true;
}

// Selects elements by GUID or name. With a linked part, the named elements are just the starting
// points: what gets selected are the objects of that part linked to them. One unknown name refuses
// the whole step, while a name without such objects adds nothing and is no error.
bool Runner::select_named(const std::vector<std::string>& names, const std::string& linked_part, std::string* error) {
    const Model& m = std::as_const(host_).model();
    std::vector<GS::Guid> chosen;
    std::set<GS::Guid> seen;
    for (const std::string& name : names) {
        std::string why;
        const Element* e = host_.named_element(name, &why);
        if (!e) {
            if (error) *error = "select: " + why;
            return false;
        }
        if (linked_part.empty()) {
            if (seen.insert(e->guid).second) chosen.push_back(e->guid);
            continue;
        }
        for (const auto& [from, to] : m.element_links.links_of(e->guid)) {
            // A link may have the named element at either end, so the other end is picked by
            // comparison.
            const GS::Guid other = from == e->guid ? to : from;
            const Element* o = m.element(other);
            // Ends the project does not hold and elements that are not objects are passed over.
            // The part's name must then match exactly, and an object linked to two of the named
            // elements is taken once.
            if (!o || o->type != kObjectType) continue;
            const LibraryPart* part = m.part(placed_part(*o));
            if (part && text::utf8(part->name) == linked_part && seen.insert(other).second) chosen.push_back(other);
        }
    }
    host_.select(chosen);
    return true;
}

// Runs one menu command and gathers what it did. The undo steps, the log and the open palettes go
// on from earlier steps, so their state is noted beforehand and just the new part is reported; the
// shown dialogs, alerts and unanswered questions are cleared instead.
CommandReport Runner::command(const std::string& title) {
    CommandReport r;
    r.command = title;
    const std::size_t undo_before = host_.undo_steps().size();
    const std::size_t log_before = host_.log().size();
    // The watch has to start before the command runs, and its changes are read at the end while it
    // is still in place.
    Project_watch watch(host_.model_to_watch());
    DG::ClearShown();
    host_.user().clear_unanswered();
    const std::vector<std::string> palettes_before = host_.open_palettes();
    std::optional<api::GSErrCode> result = host_.menu_command(title);
    // Reports just the palettes that this command left open; one that was already open before it
    // is not named again.
    for (const std::string& palette : host_.open_palettes())
        if (std::find(palettes_before.begin(), palettes_before.end(), palette) == palettes_before.end())
            r.palettes_opened.push_back(palette);
    r.known = result.has_value();
    // A title the menu lacks gives no result; known is then false and an error code fills the
    // field, so the report does not look like a success.
    r.result = result.value_or(api::err::BadParameter);
    const auto& steps = host_.undo_steps();
    // The smaller of the two sizes keeps the start inside the list: if there were 5 steps before
    // and 3 are left now, the range is empty and does not begin past the end. The log is cut in
    // the same way.
    r.undo_steps.assign(steps.begin() + std::ptrdiff_t(std::min(undo_before, steps.size())), steps.end());
    const auto& log = host_.log();
    r.log.assign(log.begin() + std::ptrdiff_t(std::min(log_before, log.size())), log.end());
    r.alerts = DG::ShownAlerts();
    r.dialogs = DG::ShownDialogs();
    r.unanswered = host_.user().unanswered();
    for (const DG::DialogView& d : r.dialogs) r.internal_error = r.internal_error || is_internal_error_dialog(d);
    r.changes = watch.changes();
    return r;
}

namespace {

// Puts the step's place in front of a message; a step made without a place gives the bare message.
std::string placed(const Step& step, const std::string& message) {
    return step.where.empty() ? message : step.where + ": " + message;
}

bool menu_has(const RegisteredMenu& menu, const std::string& title) {
    for (const MenuItem& item : menu.items)
        if (!item.separator && item.title == title) return true;
    return false;
}

}  // namespace

// Looks over the whole scenario before it runs: command titles must be in the menu and selections
// must be well formed. It changes nothing and stops at the first mistake. Elements given by name
// are looked up when their step runs.
bool Runner::check(const std::vector<Step>& steps, std::string* error) const {
    for (const Step& step : steps) {
        std::string why;
        if (step.kind == Step::Kind::Command && !menu_has(host_.menu(), step.text)) {
            why = "the menu has no command \"" + step.text + "\"";
        } else if (step.kind == Step::Kind::Select) {
            // Only the form is checked: elements may come and go while the steps run.
            std::vector<std::string> texts = step.guids;
            const std::string& k = step.text;
            // A text that is none of the three keywords has to be a GUID, so it joins the list and
            // is checked along with the others.
            if (!k.empty() && k != "all" && k != "walls" && k != "none") texts.push_back(k);
            for (const std::string& t : texts) {
                GS::Guid g;
                if (!g.ConvertFromString(t)) {
                    why = "select: \"" + t + "\" is neither all, walls, none nor a GUID";
                    break;
                }
            }
        }
        if (!why.empty()) {
            if (error) *error = placed(step, why);
            return false;
        }
    }
    return true;
}

// Carries out a user's edit of one element: it finds and checks the element, prints a heading,
// lets the host do the edit and prints what followed. Mistakes in the step itself give BadInput
// before anything is printed; an edit the host turns down gives Failed after its heading.
Runner::Outcome Runner::edit(const Step& step, std::ostream& out, std::string* error) {
    const char* verb = step.kind == Step::Kind::Move        ? "move"
                       : step.kind == Step::Kind::Stretch   ? "stretch"
                       : step.kind == Step::Kind::Add       ? "add"
                       : step.kind == Step::Kind::Parameter ? "parameter"
                                                            : "delete";
    std::string why;
    const Element* e = host_.named_element(step.text, &why);
    if (!e) {
        if (error) *error = placed(step, std::string(verb) + ": " + why);
        return Outcome::BadInput;
    }
    // Copied, because e points into the project and the edit may change or remove that element
    // while the host is still using the GUID.
    const GS::Guid guid = e->guid;
    const std::int32_t type = e->type;
    // Deleting and setting a parameter work on any type of element, and a move also works on
    // objects. Stretching needs a wall, and so does adding, where the element found is the pattern
    // for the new wall.
    const bool any_type = step.kind == Step::Kind::Delete || step.kind == Step::Kind::Parameter;
    const bool moved_object = step.kind == Step::Kind::Move && type == kObjectType;
    if (!any_type && !moved_object && type != kWallType) {
        if (error) *error = placed(step, std::string(verb) + ": \"" + step.text + "\" is not a wall (" + element_type_name(type) + ")");
        return Outcome::BadInput;
    }
    Project_watch watch(host_.model_to_watch());
    const std::size_t log_before = host_.log().size();
    DG::ClearShown();
    bool done = false;
    // The heading goes out before the edit is tried, so that a "refused:" line has its edit above
    // it.
    out << "== " << verb << " " << element_type_name(type) << " " << guid.ConvertToString();
    switch (step.kind) {
    case Step::Kind::Move:
        out << " by [" << step.x << ", " << step.y << "]\n";
        done = moved_object ? host_.move_object(guid, step.x, step.y, &why) : host_.move_wall(guid, step.x, step.y, &why);
        break;
    case Step::Kind::Parameter:
        out << " " << step.name << " := " << step.x << "\n";
        done = host_.set_parameter(guid, step.name, step.x, &why);
        break;
    case Step::Kind::Stretch:
        out << " " << (step.start ? "start" : "end") << " to [" << step.x << ", " << step.y << "]\n";
        done = host_.stretch_wall(guid, step.start, step.x, step.y, &why);
        break;
    case Step::Kind::Add:
        out << " like it: \"" << step.name << "\" from [" << step.x << ", " << step.y << "] to [" << step.x1 << ", "
            << step.y1 << "]\n";
        // The GUID is that of the pattern wall; the name is the new wall's, and the two points are
        // its ends.
        done = host_.add_wall(guid, step.name, step.x, step.y, step.x1, step.y1, &why);
        break;
    default:
        out << "\n";
        done = host_.delete_element(guid, &why);
        break;
    }
    if (!done) return refused(step, why, out, error);
    // What the edit changed, and what the add-on did when it was told.
    print_user_step(watch, log_before, out);
    return Outcome::Ok;
}

// The shared ending of a refused edit: the reason goes to the printout without the step's place,
// and to the error with it. The outcome is Failed and not BadInput, since the step was well
// formed.
Runner::Outcome Runner::refused(const Step& step, const std::string& why, std::ostream& out, std::string* error) {
    out << "refused: " << why << "\n";
    if (error) *error = placed(step, why);
    return Outcome::Failed;
}

// Prints the effects of a user's step: the project's changes, the log lines added since
// log_before, and the alerts. The caller must have started the watch and cleared the shown alerts
// before the step, or older ones would be printed with it.
void Runner::print_user_step(Project_watch& watch, std::size_t log_before, std::ostream& out) {
    print_changes(watch.changes(), out);
    const auto& log = host_.log();
    if (log.size() > log_before) {
        out << "log:\n";
        for (std::size_t i = log_before; i < log.size(); ++i) out << "  " << log[i] << "\n";
    }
    const auto alerts = DG::ShownAlerts();
    if (!alerts.empty()) {
        out << "alerts:\n";
        print_alerts(alerts, out);
    }
}

// Switches the window or adds a fill. The window is looked up by name before anything is printed
// or watched, and an unknown name is BadInput; if several share the name, the last one is taken.
// After that, a null window means that the step is a fill.
Runner::Outcome Runner::window_or_fill(const Step& step, std::ostream& out, std::string* error) {
    const View* window = nullptr;
    if (step.kind == Step::Kind::Window) {
        for (const View& v : std::as_const(host_).model().databases)
            if (v.name == step.name) window = &v;
        if (!window) {
            if (error) *error = placed(step, "window: the project has no window named \"" + step.name + "\"");
            return Outcome::BadInput;
        }
    }
    Project_watch watch(host_.model_to_watch());
    const std::size_t log_before = host_.log().size();
    DG::ClearShown();
    std::string why;
    bool done = false;
    if (window) {
        out << "== window '" << step.name << "'\n";
        done = host_.switch_window(window->type, window->number, &why);
    } else {
        out << "== fill on layer " << step.layer << " with " << step.outline.size() << " points\n";
        done = host_.add_fill(step.layer, step.outline, &why);
    }
    if (!done) return refused(step, why, out, error);
    print_user_step(watch, log_before, out);
    return Outcome::Ok;
}

namespace {

// Whether the dialog (or the embedded page the action names) has the item the action is
// for; the close box and the mouse moving off every dialog need none.
bool has_item(const DG::DialogView& view, const DG::DialogAction& a) {
    using Kind = DG::DialogAction::Kind;
    if (a.kind == Kind::Close || (a.kind == Kind::Hover && a.item == 0)) return true;
    const DG::DialogView* items_of = &view;
    if (a.page != 0) {
        // An embedded page is found by its resource number, and the item is then looked for among
        // the page's items, not the dialog's own. A page the dialog lacks counts as a missing
        // item.
        const auto page = std::find_if(view.pages.begin(), view.pages.end(),
                                       [&](const DG::DialogView& p) { return p.resId == a.page; });
        if (page == view.pages.end()) return false;
        items_of = &*page;
    }
    return std::any_of(items_of->items.begin(), items_of->items.end(),
                       [&](const DG::ItemView& it) { return it.number == a.item; });
}

std::string item_named(const DG::DialogAction& a) {
    return "item " + std::to_string(a.item) + (a.page != 0 ? " on page " + std::to_string(a.page) : std::string());
}

}  // namespace

// Works an open palette through the step's actions, then prints the changes, the dialogs shown on
// the way and the palette as it is left. Like edit, it returns BadInput for a step that does not
// fit the palette and Failed for an action that went wrong.
Runner::Outcome Runner::palette(const Step& step, std::ostream& out, std::string* error) {
    const std::string named = "\"" + step.name + "\"";
    const auto bad_input = [&](const std::string& why) {
        if (error) *error = placed(step, "palette: " + why);
        return Outcome::BadInput;
    };
    const auto not_open = [&] {
        std::string open;
        for (const std::string& p : host_.open_palettes()) open += (open.empty() ? "" : ", ") + ("\"" + p + "\"");
        return bad_input("no palette " + named + " is open (" + (open.empty() ? "none is" : "open: " + open) + ")");
    };
    // Every action is looked at before any is taken, so that a step that names an item the
    // palette lacks changes nothing.
    const std::optional<DG::DialogView> first = host_.palette_view(step.name);
    if (!first) return not_open();
    // The actions are checked against the palette as it looks before the first one; all of them
    // are meant for this palette, whose name the step holds.
    for (const DialogAnswer& d : step.answers.dialogs)
        if (!has_item(*first, d.action)) return bad_input(named + " has no " + item_named(d.action));
    Project_watch watch(host_.model_to_watch());
    const std::size_t log_before = host_.log().size();
    DG::ClearShown();
    host_.user().clear_unanswered();
    out << "== palette " << named << "\n";
    for (std::size_t n = 0; n < step.answers.dialogs.size(); ++n) {
        const DialogAnswer& d = step.answers.dialogs[n];
        // Actions are counted from 0, like the places in the JSON. If action 0 closes the palette,
        // action 1 stops the step here; what action 0 did stays done.
        if (!host_.palette_view(step.name))  // an earlier action of the step closed it
            return bad_input(named + " is no longer open for action " + std::to_string(n) + " (" +
                             dialog_action_text(d.action) + ")");
        out << "  " << dialog_action_text(d.action) << "\n";
        std::string why;
        if (!host_.palette_action(step.name, d.action, &why)) return refused(step, why, out, error);
        // Ok is not the final word here: run looks for an escaped exception after every step and
        // turns it into Crashed.
        if (host_.escaped_exception()) return Outcome::Ok;  // the run ends there, as a real host would
    }
    print_user_step(watch, log_before, out);
    const std::vector<DG::DialogView> dialogs = DG::ShownDialogs();  // the palette among them when it was closed
    if (!dialogs.empty()) out << "dialogs:\n";
    // A result is printed for modal dialogs alone.
    for (const DG::DialogView& d : dialogs) print_dialog(d, d.kind == DG::DialogView::Kind::Modal, "  ", out);
    if (const std::optional<DG::DialogView> view = host_.palette_view(step.name)) {
        out << "left open:\n";
        print_dialog(*view, false, "  ", out);
    }
    const std::vector<std::string> unanswered = host_.user().unanswered();
    for (const std::string& u : unanswered) out << "unanswered: " << u << "\n";
    const bool internal_error = std::any_of(dialogs.begin(), dialogs.end(), is_internal_error_dialog);
    // A question nobody had an answer for, or an internal error, fails the step, but not before
    // everything has been printed. If both happened, the error message names the internal error.
    if (!unanswered.empty() || internal_error) {
        if (error) *error = placed(step, "palette " + named + (internal_error ? ": the add-on reported an internal error" : ": " + unanswered.front()));
        return Outcome::Failed;
    }
    return Outcome::Ok;
}

// The first alert that is an error or a warning, in the order shown; mere information is passed
// over. The pointer leads into this report's own list, so it is valid as long as the report is;
// null means there was none.
const DG::Alert* CommandReport::first_warning() const {
    for (const DG::Alert& a : alerts)
        if (a.type == DG_ERROR || a.type == DG_WARNING) return &a;
    return nullptr;
}

// True when the command left no visible trace at all. The result code and unanswered questions are
// not looked at.
bool CommandReport::did_nothing() const {
    return undo_steps.empty() && changes.empty() && log.empty() && alerts.empty() && dialogs.empty() &&
           palettes_opened.empty();
}

// Notes at most one remark for a command that succeeded but may not have done what the scenario
// meant. The strongest finding wins: a warning first, then no trace at all, then traces without
// any element added, changed or removed, such as a change of the selection alone.
void Runner::remark_on(const Step& step, const CommandReport& r) {
    const std::string command = "\"" + r.command + "\"";
    if (const DG::Alert* a = r.first_warning()) {
        remarks_.push_back({Remark::Kind::Warned, placed(step, command + " showed " + alert_kind(a->type) + " " +
                                                                   shown(a->largeText))});
    } else if (r.did_nothing()) {
        remarks_.push_back({Remark::Kind::DidNothing, placed(step, command + " did nothing: no dialog, alert, undo step, log line or change")});
    } else if (r.palettes_opened.empty() &&  // a palette left open does its work in the user's later steps
               r.changes.added.empty() && r.changes.changed.empty() && r.changes.removed.empty()) {
        remarks_.push_back({Remark::Kind::NoElementChanged, placed(step, command + " placed, changed or removed no element")});
    }
}

// Runs the steps in order and stops at the first that does not end in Ok; what the earlier steps
// did stays in the project.
Runner::Outcome Runner::run(const std::vector<Step>& steps, std::ostream& out, std::string* error) {
    const auto crashed = [&] {
        if (!host_.escaped_exception()) return false;
        if (error) *error = "an exception escaped the add-on in " + *host_.escaped_exception();
        return true;
    };
    for (const Step& step : steps) {
        const Outcome o = run_one(step, out, error);
        // Looked at before the step's own outcome, because a step can end in Ok or Failed although
        // an exception escaped. The crash then replaces any error text the step has set.
        if (crashed()) return Outcome::Crashed;
        if (o != Outcome::Ok) return o;
    }
    return Outcome::Ok;
}

// Sends one step to the method for its kind. A step that changes the project prints its own
// section; selections and answers print nothing unless a later step shows their effect.
Runner::Outcome Runner::run_one(const Step& step, std::ostream& out, std::string* error) {
    {
        switch (step.kind) {
        case Step::Kind::Select: {
            std::string why;
            // Without names the step holds a keyword or GUIDs; select handles both.
            const bool done = step.names.empty() ? select(step.text, step.guids, &why)
                                                 : select_named(step.names, step.linked_part, &why);
            if (!done) {
                if (error) *error = placed(step, why);
                return Outcome::BadInput;
            }
            break;
        }
        case Step::Kind::Answers:
        // Answers are just handed over here; they wait for whatever later step asks for them.
        // Clicks were stored as inputs when the scenario was read, so both kinds go the same way.
        case Step::Kind::Clicks: give_answers(host_.user(), step.answers); break;
        case Step::Kind::Undo:
        case Step::Kind::Redo: {
            const bool undoing = step.kind == Step::Kind::Undo;
            Project_watch watch(host_.model_to_watch());
            std::string name;
            const bool done = undoing ? host_.undo(&name) : host_.redo(&name);
            out << "== " << (undoing ? "undo" : "redo");
            // An empty undo or redo list counts as Failed: the step is well formed, but the
            // project is not in the state the scenario expected.
            if (!done) {
                out << ": nothing to " << (undoing ? "undo" : "redo") << "\n";
                if (error) *error = placed(step, std::string("nothing to ") + (undoing ? "undo" : "redo"));
                return Outcome::Failed;
            }
            out << " '" << name << "'\n";
            ProjectChanges changes = watch.changes();
            // Undoing may succeed without a visible difference; this line says so, since
            // print_changes prints nothing for an empty set.
            if (changes.empty()) out << "project unchanged\n";
            print_changes(changes, out);
            break;
        }
        case Step::Kind::Move:
        case Step::Kind::Stretch:
        case Step::Kind::Delete:
        case Step::Kind::Add:
        case Step::Kind::Parameter: {
            const Outcome o = edit(step, out, error);
            if (o != Outcome::Ok) return o;
            break;
        }
        case Step::Kind::Palette: {
            const Outcome o = palette(step, out, error);
            if (o != Outcome::Ok) return o;
            break;
        }
        case Step::Kind::Window:
        case Step::Kind::Fill: {
            const Outcome o = window_or_fill(step, out, error);
            if (o != Outcome::Ok) return o;
            break;
        }
        case Step::Kind::Command: {
            CommandReport r = command(step.text);
            // The report is printed before it is judged, so that a failed command still shows what
            // it did.
            print_report(r, out);
            if (!r.known) {
                if (error) *error = placed(step, "the menu has no command \"" + step.text + "\"");
                return Outcome::BadInput;
            }
            if (r.failed()) {
                if (error) *error = placed(step, "command \"" + step.text + "\" failed");
                return Outcome::Failed;
            }
            remark_on(step, r);
            break;
        }
        }
    }
    return Outcome::Ok;
}

// Prints nothing when there are no changes, not even the totals, so a caller that wants a line for
// that case has to print it itself.
void print_changes(const ProjectChanges& changes, std::ostream& out) {
    if (changes.empty()) return;
    out << "project: " << changes.before << " -> " << changes.after << "\n";
    for (const std::string& line : changes.lines) out << "  " << line << "\n";
}

// One line per alert: its kind, the large text, the small text if there is one, and the buttons in
// brackets, as in: warning "No wall" [OK, Cancel].
void print_alerts(const std::vector<DG::Alert>& alerts, std::ostream& out) {
    for (const DG::Alert& a : alerts) {
        out << "  " << alert_kind(a.type) << " " << shown(a.largeText);
        if (!a.smallText.empty()) out << ": " << shown(a.smallText);
        out << " [";
        for (std::size_t i = 0; i < a.buttons.size(); ++i) out << (i ? ", " : "") << text::utf8(a.buttons[i]);
        out << "]\n";
    }
}

void print_dialog(const DG::DialogView& d, bool with_result, const std::string& indent, std::ostream& out) {
    // The title comes first, with the name in brackets after it; a dialog without a title is shown
    // by its name alone, so that it does not appear twice.
    out << indent << shown(d.title.empty() ? d.name : d.title);
    if (!d.name.empty() && !d.title.empty()) out << " (" << text::utf8(d.name) << ")";
    if (with_result) out << " -> " << d.result;
    out << "\n";
    for (const DG::ItemView& it : d.items) {
        // Hidden items are left out, so the numbers printed may have gaps; they are the item
        // numbers that a scenario's actions use.
        if (!it.visible) continue;
        out << indent << "  " << it.number << " " << item_kind(it.type);
        if (!it.text.empty()) out << " " << shown(it.text);
        // Check boxes, radio buttons and number fields also show their value, as the text alone
        // does not tell their state.
        if (it.type == DG_ITM_CHECKBOX || it.type == DG_ITM_RADIOBUTTON || it.type == DG_ITM_INTEDIT ||
            it.type == DG_ITM_REALEDIT)
            out << " = " << it.value;
        out << "\n";
    }
}

// Prints a command's report, each section just when it has something in it. "any" records whether
// a section was printed, and if none was, the report ends with "nothing changed".
void print_report(const CommandReport& r, std::ostream& out) {
    out << "== " << r.command;
    if (!r.known) {
        out << ": the menu has no such command\n";
        return;
    }
    out << " -> " << r.result << "\n";
    bool any = false;
    if (!r.undo_steps.empty()) {
        out << "undo steps:\n";
        // A step ends in one of three ways in the printout: closed normally, closed by the host
        // because the add-on left it open, or still open.
        for (const UndoStep& s : r.undo_steps)
            out << "  '" << s.name << "' (" << s.changes << (s.changes == 1 ? " change" : " changes")
                << (!s.closed ? ", still open)" : s.closed_by_host ? ", left open: closed by the host)" : ")") << "\n";
        any = true;
    }
    if (!r.changes.empty()) {
        print_changes(r.changes, out);
        any = true;
    }
    if (!r.log.empty()) {
        out << "log:\n";
        for (const LogLine& l : r.log) out << "  " << l << "\n";
        any = true;
    }
    if (!r.alerts.empty()) {
        out << "alerts:\n";
        print_alerts(r.alerts, out);
        any = true;
    }
    if (!r.dialogs.empty()) {
        out << "dialogs:\n";
        for (const DG::DialogView& d : r.dialogs) print_dialog(d, true, "  ", out);
        any = true;
    }
    if (!r.palettes_opened.empty()) {
        out << "left open:\n";
        for (const std::string& p : r.palettes_opened) out << "  \"" << p << "\"\n";
        any = true;
    }
    // Unanswered questions count as content too, so a command that just asked something does not
    // end with "nothing changed".
    for (const std::string& u : r.unanswered) {
        out << "unanswered: " << u << "\n";
        any = true;
    }
    if (!any) out << "nothing changed\n";
}

void print_menu(const RegisteredMenu& menu, std::ostream& out) {
    out << text::utf8_from_ansi(menu.top) << "\n";
    out << "  " << text::utf8_from_ansi(menu.submenu) << " (string list " << menu.list_id << ")\n";
    for (const MenuItem& item : menu.items) {
        // Indexes below 10 get an extra blank to line up with those of two digits. Separators have
        // an index as well, so the numbers shown match the items' own.
        out << "    " << (item.index < 10 ? " " : "") << item.index << "  ";
        if (item.separator) {
            out << "-\n";
            continue;
        }
        out << text::utf8_from_ansi(item.title);
        if (!item.codes.empty()) {
            out << "  [";
            for (std::size_t i = 0; i < item.codes.size(); ++i) out << (i ? " " : "") << "^" << item.codes[i];
            out << "]";
        }
        out << "\n";
    }
}

}  // namespace host
