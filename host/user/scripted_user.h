// The scripted user: answers the add-on's alerts, dialogs and point inputs from queues
// that a test (C++) or a scenario file (JSON) fills. An input with no answer queued is
// an error that names what was asked, never a hang.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dg/DG.hpp"

namespace host {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// What the user does at one input of the plan: click points, or cancel.
struct PlanInput {
    bool cancel = false;
    std::vector<Point3> points;  // point: 1; line: 2; arc: centre, start, end; polygon: n
    bool reverse = false;        // arc: swept clockwise (the host's direction flag)
};

class UnansweredInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptedUser : public DG::UserDriver {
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
    PlanInput next_input(const std::string& prompt);
    std::vector<std::string> prompts() const;  // every input prompt asked, in order

    // DG::UserDriver
    short AnswerAlert(const DG::Alert& alert) override;
    void MessageDialogShown(const DG::MessageDialog& dialog) override;

    std::size_t pending() const;  // answers not yet used

    // Progress windows: while set, the host's cancel test answers "cancelled".
    void cancel_progress(bool on) { cancel_progress_ = on; }
    bool progress_cancel_requested() const { return cancel_progress_; }

    // Every alert or input that found no answer (and was refused), in order.
    const std::vector<std::string>& unanswered() const { return unanswered_; }
    void clear_unanswered() { unanswered_.clear(); }

private:
    std::deque<short> alert_answers_;
    std::deque<PlanInput> inputs_;
    std::vector<std::string> prompts_;
    bool defaults_ = true;
    bool cancel_progress_ = false;
    std::vector<std::string> unanswered_;
};

}  // namespace host
