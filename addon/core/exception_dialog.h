// The internal-error dialog: the one road by which a fault inside the add-on reaches the
// user. A host callback that catches an exception builds it with the exception's details
// text, runs it modally and destroys it.
//
// Until the dialog framework stands it is shown as the dialog library's message dialog:
// the title (the add-on's display name followed by " - Internal Error") and the details.
#pragma once
#include <string>

#include "core/pane.h"
#include "core/task.h"

class Archi_exception_dlg : public Archi_frame::Archi_task, public Archi_frame::Archi_pane {
public:
    Archi_exception_dlg() = default;
    explicit Archi_exception_dlg(std::string details) : details_(std::move(details)) {}

    std::string name() const override { return "Exception Dialog"; }

    const std::string& details() const { return details_; }
    // "Tarnwick Wall Framing - Internal Error", read from the add-on's own resources
    // whichever resource module is active.
    static std::string title();
    // Shows the dialog and returns when the user has closed it.
    void run_modal();

private:
    std::string details_;
};
