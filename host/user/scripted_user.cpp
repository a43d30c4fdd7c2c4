// The scripted user's answer queues, and the errors that name an unanswered question.
#include "host/user/scripted_user.h"

#include <cstdio>

#include "platform/gsroot/GSCharCode.hpp"

namespace host {

void ScriptedUser::answer_alert(short button) { alert_answers_.push_back(button); }
void ScriptedUser::allow_defaults(bool on) { defaults_ = on; }
bool ScriptedUser::defaults_allowed() const { return defaults_; }

void ScriptedUser::queue_input(PlanInput input) { inputs_.push_back(std::move(input)); }

// The prompt is noted before an answer is looked for, so prompts() also lists the inputs that were
// refused. A queued answer comes before the defaults.
PlanInput ScriptedUser::next_input(const std::string& prompt) {
    prompts_.push_back(prompt);
    if (!inputs_.empty()) {
        // Moved out first, because pop_front destroys the element.
        PlanInput in = std::move(inputs_.front());
        inputs_.pop_front();
        return in;
    }
    if (defaults_) return PlanInput{true, {}};  // nobody clicks: the input is cancelled
    std::string what = "no answer for the input \"" + prompt + "\"";
    // Noted before the throw, so unanswered() still names the question when the exception is
    // caught on its way up.
    unanswered_.push_back(what);
    throw UnansweredInput(what);
}

std::vector<std::string> ScriptedUser::prompts() const { return prompts_; }

void ScriptedUser::answer_object_settings(ObjectSettingsAnswer answer) { object_settings_.push_back(std::move(answer)); }

// Follows the same order as next_input: the queue, then the defaults, then a recorded refusal. It
// keeps no prompt.
ObjectSettingsAnswer ScriptedUser::next_object_settings() {
    if (!object_settings_.empty()) {
        ObjectSettingsAnswer a = std::move(object_settings_.front());
        object_settings_.pop_front();
        return a;
    }
    if (defaults_) return ObjectSettingsAnswer{};
    const std::string what = "no answer for the object settings dialog";
    unanswered_.push_back(what);
    throw UnansweredInput(what);
}

// The queued button number is returned unchecked. The alert code in DG compares it with the
// buttons shown and throws when it is out of range.
short ScriptedUser::AnswerAlert(const DG::Alert& alert) {
    if (!alert_answers_.empty()) {
        short b = alert_answers_.front();
        alert_answers_.pop_front();
        return b;
    }
    if (defaults_) return 1;
    std::string what = "no answer for the alert \"" + GS::UTF16ToUTF8(alert.largeText) + "\"";
    if (!alert.smallText.empty()) what += " (\"" + GS::UTF16ToUTF8(alert.smallText) + "\")";
    unanswered_.push_back(what);
    throw UnansweredInput(what);
}

std::size_t ScriptedUser::pending() const {
    return alert_answers_.size() + inputs_.size() + dialog_actions_.size() + object_settings_.size();
}

namespace {

// Six significant digits at most, so 0.5 prints as 0.5 and 1234567 as 1.23457e+06.
std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string point_text(const Point3& p) {
    return "(" + number_text(p.x) + ", " + number_text(p.y) + ", " + number_text(p.z) + ")";
}

std::string input_text(const PlanInput& in) {
    if (in.cancel) return "cancel";
    static const char* const kinds[] = {"", "point", "line", "arc"};
    // The number of points picks the word: one is a point, two a line, three an arc, four or more
    // a polygon. Two points print as "line (0, 0, 0) (3, 0, 0)".
    std::string s = in.points.size() < 4 ? kinds[in.points.size()] : "polygon";
    for (const Point3& p : in.points) s += " " + point_text(p);
    if (in.reverse) s += " reversed";
    return s;
}

}  // namespace

std::string dialog_action_text(const DG::DialogAction& a) {
    using Kind = DG::DialogAction::Kind;
    const std::string item =
        "item " + std::to_string(a.item) + (a.page != 0 ? " of page " + std::to_string(a.page) : std::string());
    // A row number takes precedence over a row text, as it does when DG delivers the action.
    const std::string row = a.row != 0 ? "row " + std::to_string(a.row) : "row \"" + GS::UTF16ToUTF8(a.text) + "\"";
    switch (a.kind) {
    case Kind::SetText: return "text \"" + GS::UTF16ToUTF8(a.text) + "\" in " + item;
    case Kind::SetValue: return "value " + number_text(a.value) + " in " + item;
    case Kind::Select: return "select " + row + " of " + item;
    case Kind::Check: return std::string(a.value != 0 ? "check " : "uncheck ") + item;
    case Kind::Click: return "click " + item;
    // A double-click may go to the item as a whole, so the row is named only when a number or a
    // text was given.
    case Kind::DoubleClick: return "double-click " + item + (a.row != 0 || !a.text.empty() ? " at " + row : "");
    case Kind::Close: return "close";
    case Kind::Hover: return a.item != 0 ? "hover over " + item : std::string("hover off the dialogs");
    }
    return "action";
}

// Lists alerts, inputs, dialog actions and object settings in that order, one line for each answer
// that pending() counts. Nothing is taken from the queues.
std::vector<std::string> ScriptedUser::unused() const {
    std::vector<std::string> out;
    for (short b : alert_answers_) out.push_back("alert: button " + std::to_string(b));
    for (const PlanInput& in : inputs_) out.push_back("input: " + input_text(in));
    for (const Dialog_action& d : dialog_actions_) out.push_back("dialog \"" + d.dialog + "\": " + dialog_action_text(d.action));
    for (const ObjectSettingsAnswer& a : object_settings_)
        out.push_back(a.cancel ? std::string("object settings: cancel")
                               : "object settings: OK" + (a.part.empty() ? std::string() : " part \"" + a.part + "\"") +
                                     (a.layer != 0 ? " layer " + std::to_string(a.layer) : std::string()));
    return out;
}

void ScriptedUser::queue_dialog_action(const std::string& dialog, DG::DialogAction action) {
    dialog_actions_.push_back({dialog, std::move(action)});
}

namespace {

// Other fields stay as a default DialogAction has them, the page included. An action meant for a
// tab page is queued through queue_dialog_action with its page set.
DG::DialogAction item_action(DG::DialogAction::Kind kind, short item) {
    DG::DialogAction a;
    a.kind = kind;
    a.item = item;
    return a;
}

}  // namespace

void ScriptedUser::click_item(const std::string& dialog, short item) {
    queue_dialog_action(dialog, item_action(DG::DialogAction::Kind::Click, item));
}

void ScriptedUser::set_item_text(const std::string& dialog, short item, const std::string& utf8_text) {
    DG::DialogAction a = item_action(DG::DialogAction::Kind::SetText, item);
    a.text = GS::UTF8ToUTF16(utf8_text);
    queue_dialog_action(dialog, a);
}

void ScriptedUser::set_item_value(const std::string& dialog, short item, double value) {
    DG::DialogAction a = item_action(DG::DialogAction::Kind::SetValue, item);
    a.value = value;
    queue_dialog_action(dialog, a);
}

void ScriptedUser::select_row(const std::string& dialog, short item, std::int32_t row) {
    DG::DialogAction a = item_action(DG::DialogAction::Kind::Select, item);
    a.row = row;
    queue_dialog_action(dialog, a);
}

void ScriptedUser::select_row(const std::string& dialog, short item, const std::string& utf8_text) {
    DG::DialogAction a = item_action(DG::DialogAction::Kind::Select, item);
    a.text = GS::UTF8ToUTF16(utf8_text);
    queue_dialog_action(dialog, a);
}

void ScriptedUser::check_item(const std::string& dialog, short item, bool checked) {
    DG::DialogAction a = item_action(DG::DialogAction::Kind::Check, item);
    // A check action carries the wanted state in its value, 1 for checked and 0 for unchecked.
    a.value = checked ? 1 : 0;
    queue_dialog_action(dialog, a);
}

void ScriptedUser::close_dialog(const std::string& dialog) {
    DG::DialogAction a;
    a.kind = DG::DialogAction::Kind::Close;
    queue_dialog_action(dialog, a);
}

// Takes the oldest action queued for this dialog and leaves the others in their order. With no
// match it returns nothing, and the dialog library then decides about the default button.
std::optional<DG::DialogAction> ScriptedUser::NextDialogAction(const DG::DialogView& dialog) {
    const std::string title = GS::UTF16ToUTF8(dialog.title), name = GS::UTF16ToUTF8(dialog.name);
    for (auto it = dialog_actions_.begin(); it != dialog_actions_.end(); ++it) {
        // Either the title or the resource name may match. A dialog without a resource name is
        // compared by title alone.
        if (it->dialog != title && (name.empty() || it->dialog != name)) continue;
        DG::DialogAction a = std::move(it->action);
        // The erase invalidates the iterator, which is why the function returns at once.
        dialog_actions_.erase(it);
        return a;
    }
    return std::nullopt;
}

// Only records the text; the dialog library throws after this call.
void ScriptedUser::DialogUnanswered(const DG::DialogView&, const std::string& what) { unanswered_.push_back(what); }

}  // namespace host
