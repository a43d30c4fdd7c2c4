#include "host/user/scripted_user.h"

#include "platform/gsroot/GSCharCode.hpp"

namespace host {

void ScriptedUser::answer_alert(short button) { alert_answers_.push_back(button); }
void ScriptedUser::allow_defaults(bool on) { defaults_ = on; }
bool ScriptedUser::defaults_allowed() const { return defaults_; }

void ScriptedUser::queue_input(PlanInput input) { inputs_.push_back(std::move(input)); }

PlanInput ScriptedUser::next_input(const std::string& prompt) {
    prompts_.push_back(prompt);
    if (!inputs_.empty()) {
        PlanInput in = std::move(inputs_.front());
        inputs_.pop_front();
        return in;
    }
    if (defaults_) return PlanInput{true, {}};  // nobody clicks: the input is cancelled
    std::string what = "no answer for the input \"" + prompt + "\"";
    unanswered_.push_back(what);
    throw UnansweredInput(what);
}

std::vector<std::string> ScriptedUser::prompts() const { return prompts_; }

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
    return alert_answers_.size() + inputs_.size() + dialog_actions_.size();
}

void ScriptedUser::queue_dialog_action(const std::string& dialog, DG::DialogAction action) {
    dialog_actions_.push_back({dialog, std::move(action)});
}

namespace {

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
    a.value = checked ? 1 : 0;
    queue_dialog_action(dialog, a);
}

void ScriptedUser::close_dialog(const std::string& dialog) {
    DG::DialogAction a;
    a.kind = DG::DialogAction::Kind::Close;
    queue_dialog_action(dialog, a);
}

std::optional<DG::DialogAction> ScriptedUser::NextDialogAction(const DG::DialogView& dialog) {
    const std::string title = GS::UTF16ToUTF8(dialog.title), name = GS::UTF16ToUTF8(dialog.name);
    for (auto it = dialog_actions_.begin(); it != dialog_actions_.end(); ++it) {
        if (it->dialog != title && (name.empty() || it->dialog != name)) continue;
        DG::DialogAction a = std::move(it->action);
        dialog_actions_.erase(it);
        return a;
    }
    return std::nullopt;
}

void ScriptedUser::DialogUnanswered(const DG::DialogView&, const std::string& what) { unanswered_.push_back(what); }

}  // namespace host
