// Undo steps (46 open, 47 close), and undo and redo of closed steps. One step is open at a
// time: opening while one is open and closing without one are refused, and both are logged,
// so that a command that leaks or doubles its step shows up. A step that the add-on leaves
// open when its call returns is closed by the host, as a real host ends the command's
// undoable session, and is logged as such.
//
// A step keeps a copy of the whole model when it opens and when it closes, so that undo
// puts back exactly what the step found and redo exactly what it left. The notifications a
// step raises are delivered after it closed; what the handlers change meanwhile belongs to
// the step, as if made inside it: the step then leaves the model as the delivery left it.
#include "host/services/service_util.h"

namespace host {

api::GSErrCode Host::Impl::open_undo_step(const std::string& name) {
    if (undo_open) {
        add_log("undo step '" + name + "' refused: '" + undo_steps.back().name + "' is open");
        return api::err::BadParameter;
    }
    // A handler opening a step of its own: what it changed before belongs to the batch's.
    if (delivering) file_delivery_changes(delivering->step, true);
    undo_steps.push_back(UndoStep{name, false, 0, false});
    undo_open = true;
    open_step_id = next_step_id++;
    open_step_before = model;
    add_log("undo step open '" + name + "'");
    return api::err::NoError;
}

api::GSErrCode Host::Impl::close_undo_step(bool by_host) {
    if (!undo_open) {
        add_log("undo step close refused: no step is open");
        return api::err::BadParameter;
    }
    UndoStep& step = undo_steps.back();
    step.closed = true;
    step.closed_by_host = by_host;
    undo_open = false;
    const std::string changes = std::to_string(step.changes) + (step.changes == 1 ? " change" : " changes");
    if (by_host) add_log("undo step '" + step.name + "' left open by the add-on: closed by the host (" + changes + ")");
    else add_log("undo step close '" + step.name + "' (" + changes + ")");
    undo_history.push_back(UndoRecord{step.name, std::move(*open_step_before), model, open_step_id});
    open_step_before.reset();
    open_step_id = 0;
    redo_history.clear();
    return api::err::NoError;
}

void Host::Impl::record_edit(const std::string& name, Model before) {
    undo_history.push_back(UndoRecord{name, std::move(before), model, edit_step_id});
    redo_history.clear();
}

bool Host::Impl::take_into_step(std::uint64_t step) {
    if (undo_history.empty() || undo_history.back().id != step) return false;
    undo_history.back().after = model;
    return true;
}

void Host::Impl::file_delivery_changes(std::uint64_t step, bool heard) {
    const int count = changes_outside_steps - delivery_mark;
    delivery_mark = changes_outside_steps;
    if (step == 0) return log_changes_outside_steps(count, "");
    // Only handlers change the model while a batch is delivered: without one nothing changed.
    if (!heard || take_into_step(step)) return;
    log_changes_outside_steps(count, ": the step that raised their notifications is no longer the last");
}

void Host::Impl::log_changes_outside_steps(int count, const std::string& why) {
    if (count <= 0) return;
    add_log("notification handlers made " + std::to_string(count) + (count == 1 ? " change" : " changes") +
            " outside an undo step" + why);
}

namespace {

// Moves the last record of `from` to `to`, restoring the model it keeps (`before` for undo).
bool step_back_or_forth(HostState& d, bool undoing, std::string* step) {
    const char* verb = undoing ? "undo" : "redo";
    std::vector<UndoRecord>& from = undoing ? d.undo_history : d.redo_history;
    std::vector<UndoRecord>& to = undoing ? d.redo_history : d.undo_history;
    if (d.call_depth > 0 || d.undo_open) {
        d.add_log(std::string(verb) + " refused: " + (d.undo_open ? "an undo step is open" : "a command runs"));
        return false;
    }
    if (from.empty()) {
        d.add_log(std::string(verb) + " refused: nothing to " + verb);
        return false;
    }
    UndoRecord record = std::move(from.back());
    from.pop_back();
    d.model = undoing ? record.before : record.after;
    d.model_replaced();
    d.add_log(std::string(verb) + " '" + record.name + "'");
    if (step) *step = record.name;
    to.push_back(std::move(record));
    return true;
}

}  // namespace

bool Host::Impl::undo(std::string* step) { return step_back_or_forth(*this, true, step); }
bool Host::Impl::redo(std::string* step) { return step_back_or_forth(*this, false, step); }

void Host::Impl::forget_undo_history() {
    undo_history.clear();
    redo_history.clear();
    open_step_before.reset();
    undo_open = false;
}

namespace services {

namespace {

api::GSErrCode undo_open(api::ModuleHandle handle, const char* name) {
    HostState* d = host_for(handle, "undo step open");
    if (!d) return api::err::BadParameter;
    if (!name) {
        d->add_log("undo step refused: no name");
        return api::err::BadParameter;
    }
    return d->open_undo_step(text::utf8_from_ansi(name));
}

api::GSErrCode undo_close(api::ModuleHandle handle) {
    HostState* d = host_for(handle, "undo step close");
    if (!d) return api::err::BadParameter;
    return d->close_undo_step(false);
}

}  // namespace

void bind_undo(api::FunctionTable& table) {
    put<api::fn::UndoStepOpen>(table, api::UndoStepOpen, &undo_open);
    put<api::fn::UndoStepClose>(table, api::UndoStepClose, &undo_close);
}

}  // namespace services
}  // namespace host
