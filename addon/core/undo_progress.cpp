// The undo step guard, the progress window and the group suspension guard, each opening its
// host state on construction and closing it when it goes.
#include "core/undo_progress.h"

#include "api/core_records.h"
#include "core/application.h"
#include "core/host_call.h"

namespace Archi_frame {

// Ties host state to object lifetime: each class remembers whether it opened or changed something,
// and its destructor undoes only that. The undo step and group guards act on construction, while
// the progress window waits for `open`, followed by phases and advances.
undo_step_guard::undo_step_guard(const std::string& name) {
    opened_ = host::call<api::fn::UndoStepOpen>(api::UndoStepOpen, name.c_str()) == api::err::NoError;
}

undo_step_guard::~undo_step_guard() {
    if (opened_) host::call<api::fn::UndoStepClose>(api::UndoStepClose);
}

Archi_progress::~Archi_progress() {
    if (open_) close();
}

void Archi_progress::open(const std::string& title, std::uint16_t phases) {
    host::interface(api::code::IPWD, const_cast<char*>(title.c_str()), &phases);
    // A prefix set before `open` is lost, so `set_prefix` belongs after it.
    prefix_.clear();
    open_ = true;
}

void Archi_progress::next_phase(const std::string& text, std::uint32_t maximum) {
    const std::string shown = prefix_ + text;
    host::interface(api::code::SPRP, const_cast<char*>(shown.c_str()), &maximum);
}

void Archi_progress::advance(std::uint32_t amount) { host::interface(api::code::IPRV, &amount); }

bool Archi_progress::cancelled() const { return host::interface(api::code::CANC) == api::err::Cancelled; }

void Archi_progress::close() {
    host::interface(api::code::CPWD);
    open_ = false;
}

group_suspension_guard::group_suspension_guard(bool wanted) : wanted_(wanted) {
    Archi_application& app = application();
    // A nested guard that finds the wanted state already in place changes nothing, leaving the
    // restoring to the outer one.
    if (app.groups_suspended() != wanted) changed_ = app.suspend_groups(wanted);
}

group_suspension_guard::~group_suspension_guard() {
    // A change happens only when the earlier state differed from `wanted_`, so its negation is
    // that state.
    if (changed_) application().suspend_groups(!wanted_);
}

}  // namespace Archi_frame
