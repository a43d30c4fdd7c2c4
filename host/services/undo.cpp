// Undo steps (46 open, 47 close). One step is open at a time: opening while one is open
// and closing without one are refused, and both are logged, so that a command that leaks
// or doubles its step shows up.
#include "host/services/service_util.h"

namespace host::services {

namespace {

api::GSErrCode undo_open(api::ModuleHandle handle, const char* name) {
    HostState* d = host_for(handle, "undo step open");
    if (!d) return api::err::BadParameter;
    if (!name) {
        d->add_log("undo step refused: no name");
        return api::err::BadParameter;
    }
    std::string title = text::utf8_from_ansi(name);
    if (d->undo_open) {
        d->add_log("undo step '" + title + "' refused: '" + d->undo_steps.back().name + "' is open");
        return api::err::BadParameter;
    }
    d->undo_steps.push_back(UndoStep{title, false, 0});
    d->undo_open = true;
    d->add_log("undo step open '" + title + "'");
    return api::err::NoError;
}

api::GSErrCode undo_close(api::ModuleHandle handle) {
    HostState* d = host_for(handle, "undo step close");
    if (!d) return api::err::BadParameter;
    if (!d->undo_open) {
        d->add_log("undo step close refused: no step is open");
        return api::err::BadParameter;
    }
    UndoStep& step = d->undo_steps.back();
    step.closed = true;
    d->undo_open = false;
    d->add_log("undo step close '" + step.name + "' (" + std::to_string(step.changes) +
               (step.changes == 1 ? " change)" : " changes)"));
    return api::err::NoError;
}

}  // namespace

void bind_undo(api::FunctionTable& table) {
    put<api::fn::UndoStepOpen>(table, api::UndoStepOpen, &undo_open);
    put<api::fn::UndoStepClose>(table, api::UndoStepClose, &undo_close);
}

}  // namespace host::services
