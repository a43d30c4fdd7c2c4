// Faults raised where no host callback frames the add-on's code: the messages of a modeless
// dialog or palette come from the dialog library between the host's calls, so that an
// exception there would leave the add-on. Such code runs inside run_reporting_faults, which
// shows the fault as the host callbacks do (the internal-error dialog, which start-up sets
// as the reporter) and lets the code's caller go on.
#pragma once
#include <exception>
#include <functional>
#include <string>

namespace Archi_frame {

// The text shown for an exception that carries no details of its own.
constexpr const char* no_error_information = "No internal error information is available.";

// The details text of a caught exception: an add-on exception's own, a standard one's
// wrapped as the add-on wraps them, else no_error_information.
std::string fault_details(std::exception_ptr fault);

using fault_reporter = void (*)(const std::string& details);
// The reporter of faults caught by run_reporting_faults; null drops them.
void set_fault_reporter(fault_reporter reporter);

// Runs `body` with the fault translator installed; a fault it raises goes to the reporter.
// True when `body` ran to its end.
bool run_reporting_faults(const std::function<void()>& body);

}  // namespace Archi_frame
