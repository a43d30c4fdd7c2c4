// The reporting of faults raised outside the host callbacks' frame, and the details text
// every fault is shown with.
#include "core/fault_report.h"

#include "core/exceptions.h"
#include "core/fault_translator.h"

namespace Archi_frame {

namespace {

fault_reporter& reporter() {
    static fault_reporter the_reporter = nullptr;
    return the_reporter;
}

}  // namespace

std::string fault_details(std::exception_ptr fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const Archi_exception& e) {
        return e.details();
    } catch (const std::exception& e) {
        return Archi_except_std(e).details();
    } catch (...) {
        return no_error_information;
    }
}

void set_fault_reporter(fault_reporter reporter_function) { reporter() = reporter_function; }

bool run_reporting_faults(const std::function<void()>& body) {
    const se_translator_scope translator;
    try {
        body();
        return true;
    } catch (...) {
        if (reporter()) reporter()(fault_details(std::current_exception()));
    }
    return false;
}

}  // namespace Archi_frame
