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

void ScriptedUser::MessageDialogShown(const DG::MessageDialog&) {}

std::size_t ScriptedUser::pending() const { return alert_answers_.size() + inputs_.size(); }

}  // namespace host
