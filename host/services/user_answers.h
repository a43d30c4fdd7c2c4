// What the host's services ask of the person at the keyboard while a command runs: the
// points of a plan input, the choice in the object settings dialog, and whether a progress
// window was cancelled. The user who answers stands above the services (host/user); the
// services reach it through this interface alone.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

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

// What the user chooses in the host's object settings dialog ('OBJS'): OK or Cancel, and on
// OK the library part (by name; empty keeps the part the dialog starts with) and the layer
// (by index; 0 keeps the layer the dialog starts with).
struct ObjectSettingsAnswer {
    bool cancel = false;
    std::string part;  // UTF-8
    std::int32_t layer = 0;
};

// An input the user was asked for and has no answer to.
class UnansweredInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UserAnswers {
public:
    // The user's answer to the plan input that shows `prompt`. Throws UnansweredInput when
    // the user has none.
    virtual PlanInput next_input(const std::string& prompt) = 0;
    // The user's choice in the object settings dialog. Throws UnansweredInput when the user
    // has none.
    virtual ObjectSettingsAnswer next_object_settings() = 0;
    // Whether the user asked to cancel the open progress window.
    virtual bool progress_cancel_requested() const = 0;

protected:
    ~UserAnswers() = default;
};

}  // namespace host
