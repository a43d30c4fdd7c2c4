// The scripted user: answers the add-on's alerts, dialogs and point inputs from queues
// that a test (C++) or a scenario file (JSON) fills. An input with no answer queued is
// an error that names what was asked, never a hang.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/services/user_answers.h"
#include "platform/dg/DG.hpp"

namespace host {

// One dialog action as the printouts name it: "click item 3", "text \"Stud\" in item 7",
// "select row 2 of item 6", "check item 5", "close".
std::string dialog_action_text(const DG::DialogAction& action);

class ScriptedUser : public DG::UserDriver, public UserAnswers {
public:
    // Alerts: the next queued button number is pressed; with none queued, alerts take
    // their first button when defaults are allowed, otherwise they fail.
    void answer_alert(short button);
    void allow_defaults(bool on);
    bool defaults_allowed() const;

    // Plan inputs: one entry per 'IPOI', 'ILIN', 'IARC' or 'IPOL' the add-on asks.
    void queue_input(PlanInput input);
    void click(double x, double y, double z = 0) { queue_input({false, {{x, y, z}}}); }
    void cancel_input() { queue_input({true, {}}); }
    // Called by the host's input services. Throws UnansweredInput when nothing is queued
    // and defaults are not allowed; with defaults, an unanswered input is cancelled.
    PlanInput next_input(const std::string& prompt) override;
    std::vector<std::string> prompts() const;  // every input prompt asked, in order

    // The host's object settings dialog: one answer per 'OBJS' in order. With none queued
    // the dialog is left with OK as it starts when defaults are allowed; otherwise it
    // throws UnansweredInput.
    void answer_object_settings(ObjectSettingsAnswer answer);
    ObjectSettingsAnswer next_object_settings() override;

    // Dialogs: actions queued for a dialog, named by its title or its resource name; the
    // modal dialog of that name takes them in order, and actions for other dialogs wait.
    // With nothing queued for it, an open modal dialog takes its default button when
    // defaults are allowed; otherwise, or when that does not close it, it fails, which is
    // recorded in unanswered().
    void queue_dialog_action(const std::string& dialog, DG::DialogAction action);
    void click_item(const std::string& dialog, short item);
    void set_item_text(const std::string& dialog, short item, const std::string& utf8_text);
    void set_item_value(const std::string& dialog, short item, double value);
    void select_row(const std::string& dialog, short item, std::int32_t row);
    void select_row(const std::string& dialog, short item, const std::string& utf8_text);
    void check_item(const std::string& dialog, short item, bool checked);
    void close_dialog(const std::string& dialog);
    std::size_t pending_dialog_actions() const { return dialog_actions_.size(); }

    // DG::UserDriver
    short AnswerAlert(const DG::Alert& alert) override;
    std::optional<DG::DialogAction> NextDialogAction(const DG::DialogView& dialog) override;
    bool DialogDefaultsAllowed() const override { return defaults_; }
    void DialogUnanswered(const DG::DialogView& dialog, const std::string& what) override;

    std::size_t pending() const;  // answers not yet used
    // Each answer not yet used, in the order of its kind's queue: "alert: button 2",
    // "input: point (1, 2, 0)", "dialog \"Stud Spacing\": click item 3".
    std::vector<std::string> unused() const;

    // Progress windows: while set, the host's cancel test answers "cancelled".
    void cancel_progress(bool on) { cancel_progress_ = on; }
    bool progress_cancel_requested() const override { return cancel_progress_; }

    // Every alert or input that found no answer (and was refused), in order.
    const std::vector<std::string>& unanswered() const { return unanswered_; }
    void clear_unanswered() { unanswered_.clear(); }

private:
    struct Dialog_action {
        std::string dialog;  // title or resource name, UTF-8
        DG::DialogAction action;
    };
    std::deque<Dialog_action> dialog_actions_;
    std::deque<short> alert_answers_;
    std::deque<PlanInput> inputs_;
    std::deque<ObjectSettingsAnswer> object_settings_;
    std::vector<std::string> prompts_;
    bool defaults_ = true;
    bool cancel_progress_ = false;
    std::vector<std::string> unanswered_;
};

}  // namespace host
