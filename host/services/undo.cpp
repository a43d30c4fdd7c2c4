// Undo steps (46 open, 47 close), and undo and redo of closed steps. One step is open at a
// time: opening while one is open and closing without one are refused, and both are logged,
// so that a command that leaks or doubles its step shows up. A step that the add-on leaves
// open when its call returns is closed by the host, as a real host ends the command's
// undoable session, and is logged as such.
//
// A step keeps the states of what it changed as it found them and as it left them: the
// elements it touched (the store's journal notes each before its first change) and the other
// parts of the project it changed (compared with their state when the step opened). Undo
// puts back the first, redo the second, so that both restore the project exactly, at the
// cost of what the step touched. Changes made outside any step since the last step's end
// are put back first, as undoing to a step's start does. The notifications a step raises
// are delivered after it closed; what the handlers change meanwhile belongs to the step, as
// if made inside it: the step then leaves the model as the delivery left it. The history
// keeps the last kUndoDepth steps.
#include "host/services/service_util.h"

namespace host {

api::GSErrCode HostState::open_undo_step(const std::string& name) {
    if (undo_open) {
        add_log("undo step '" + name + "' refused: '" + undo_steps.back().name + "' is open");
        return api::err::BadParameter;
    }
    // A handler opening a step of its own: what it changed before belongs to the batch's.
    if (delivering) file_delivery_changes(delivering->step, true);
    undo_steps.push_back(UndoStep{name, false, 0, false});
    undo_open = true;
    open_step_id = next_step_id++;
    start_changes();
    add_log("undo step open '" + name + "'");
    return api::err::NoError;
}

api::GSErrCode HostState::close_undo_step(bool by_host) {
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
    record_edit(step.name);
    open_step_id = 0;
    return api::err::NoError;
}

api::GSErrCode HostState::undo_scope(const char* service) {
    if (undo_open || edit_step_id != 0 || (delivering && delivering->step != 0))
        return api::err::NoError;
    add_log(std::string(service) + " refused: no undo step is open");
    return api::err::NeedsUndoScope;
}

namespace {

// What changed outside steps over two stretches, `earlier` then `later`: each thing as the
// first stretch found it and as the second left it.
Delta one_after_another(Delta earlier, Delta later) {
    earlier.elements_before.add_missing(later.elements_before);
    later.elements_after.add_missing(earlier.elements_after);
    earlier.databases_before.merge(later.databases_before);
    later.databases_after.merge(earlier.databases_after);
    Delta both;
    both.elements_before = std::move(earlier.elements_before);
    both.elements_after = std::move(later.elements_after);
    both.databases_before = std::move(earlier.databases_before);
    both.databases_after = std::move(later.databases_after);
    both.parts = earlier.parts | later.parts;
    each_model_part([&](std::size_t i, auto part) {
        const std::uint64_t bit = std::uint64_t(1) << i;
        if (!(both.parts & bit)) return;
        both.parts_before.*part = (earlier.parts & bit ? earlier.parts_before : later.parts_before).*part;
        both.parts_after.*part = (later.parts & bit ? later.parts_after : earlier.parts_after).*part;
    });
    return both;
}

}  // namespace

void HostState::record_edit(const std::string& name) {
    UndoRecord record;
    record.name = name;
    record.id = undo_open || open_step_id != 0 ? open_step_id : edit_step_id;
    record.gap = std::move(gap);
    gap = Delta();
    // The step undone last goes with the redo history, but what changed outside steps before
    // it (the user's selection, say) still lies between the step before and this one: it
    // joins this step's gap, so that undoing past the step before puts it back too.
    if (!redo_history.empty()) record.gap = one_after_another(std::move(redo_history.back().gap), std::move(record.gap));
    file_changes(record.step);
    undo_history.push_back(std::move(record));
    if (undo_history.size() > kUndoDepth) undo_history.pop_front();
    redo_history.clear();
}

bool HostState::take_into_step(std::uint64_t step) {
    if (undo_history.empty() || undo_history.back().id != step) return false;
    file_changes(undo_history.back().step);
    return true;
}

void HostState::start_changes() { file_changes(gap); }

void HostState::file_changes(Delta& record) {
    record.elements_before.add_missing(journal.before());
    journal.clear();
    record.elements_after = model.elements.states_of(record.elements_before);
    // What the step touched and left as it found it is no change.
    Store_states& before = record.elements_before;
    Store_states& after = record.elements_after;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < before.elements.size(); ++i) {
        if (before.elements[i].element == after.elements[i].element &&
            before.elements[i].order == after.elements[i].order)
            continue;
        if (kept != i) {
            before.elements[kept] = std::move(before.elements[i]);
            after.elements[kept] = std::move(after.elements[i]);
        }
        ++kept;
    }
    before.elements.resize(kept);
    after.elements.resize(kept);
    file_database_changes(record);
    each_model_part([&](std::size_t i, auto part) {
        if (model.*part == parts_then.*part) return;
        const std::uint64_t bit = std::uint64_t(1) << i;
        if (!(record.parts & bit)) record.parts_before.*part = std::move(parts_then.*part);
        record.parts |= bit;
        record.parts_after.*part = model.*part;
        parts_then.*part = model.*part;
    });
}

// The databases whose elements changed since their state then: their journal noted a
// change, or they are new (a store without its journal) or gone.
std::vector<std::uint32_t> HostState::changed_databases() {
    std::vector<std::uint32_t> changed;
    for (auto& [number, store] : model.database_elements) {
        Store_journal& noted = database_journals[number];
        if (store.journal() == &noted && noted.empty() && databases_then.count(number)) continue;
        changed.push_back(number);
    }
    for (const auto& [number, store] : databases_then)
        if (!model.database_elements.count(number)) changed.push_back(number);
    return changed;
}

// Only the databases that changed are copied.
void HostState::file_database_changes(Delta& record) {
    for (const std::uint32_t number : changed_databases()) {
        const auto then = databases_then.find(number);
        const auto now = model.database_elements.find(number);
        if (!record.databases_before.count(number))
            record.databases_before[number] =
                then == databases_then.end() ? std::nullopt : std::optional<ElementStore>(std::move(then->second));
        if (now == model.database_elements.end()) {
            record.databases_after[number] = std::nullopt;
            databases_then.erase(number);
            database_journals.erase(number);
            continue;
        }
        record.databases_after[number] = now->second;
        databases_then[number] = now->second;
        database_journals[number].clear();
        now->second.set_journal(&database_journals[number]);
    }
}

// The other databases as `states` keeps them, the copies of their state then with them.
void HostState::put_databases(const std::map<std::uint32_t, std::optional<ElementStore>>& states) {
    for (const auto& [number, store] : states) {
        if (!store) {
            model.database_elements.erase(number);
            databases_then.erase(number);
            database_journals.erase(number);
            continue;
        }
        model.database_elements[number] = *store;
        databases_then[number] = *store;
        database_journals[number].clear();
        model.database_elements[number].set_journal(&database_journals[number]);
    }
}

void HostState::revert_changes() {
    model.elements.apply(journal.before());
    journal.clear();
    std::map<std::uint32_t, std::optional<ElementStore>> then;
    for (const std::uint32_t number : changed_databases()) {
        const auto found = databases_then.find(number);
        then[number] = found == databases_then.end() ? std::nullopt : std::optional<ElementStore>(found->second);
    }
    put_databases(then);
    each_model_part([&](std::size_t, auto part) {
        if (!(model.*part == parts_then.*part)) model.*part = parts_then.*part;
    });
}

void HostState::apply(const Delta& delta, bool before) {
    model.elements.apply(before ? delta.elements_before : delta.elements_after);
    put_databases(before ? delta.databases_before : delta.databases_after);
    const Model& parts = before ? delta.parts_before : delta.parts_after;
    each_model_part([&](std::size_t i, auto part) {
        if (!(delta.parts & (std::uint64_t(1) << i))) return;
        model.*part = parts.*part;
        parts_then.*part = parts.*part;
    });
}

void HostState::replace_model(Model replacement) {
    model.elements.set_journal(nullptr);
    model = std::move(replacement);
    model.elements.set_journal(&journal);
    model_replaced();
    forget_undo_history();
}

void HostState::file_delivery_changes(std::uint64_t step, bool heard) {
    const int count = changes_outside_steps - delivery_mark;
    delivery_mark = changes_outside_steps;
    if (step == 0) return log_changes_outside_steps(count, "");
    // Only handlers change the model while a batch is delivered: without one nothing changed.
    if (!heard || take_into_step(step)) return;
    log_changes_outside_steps(count, ": the step that raised their notifications is no longer the last");
}

void HostState::log_changes_outside_steps(int count, const std::string& why) {
    if (count <= 0) return;
    add_log("notification handlers made " + std::to_string(count) + (count == 1 ? " change" : " changes") +
            " outside an undo step" + why);
}

namespace {

// Puts the project in the state a record found (undoing) or left. What changed outside steps
// since goes first. Undoing starts where the step undone last began (its own record is the
// next to redo): what changed between the end of this step and that start goes too.
// Redoing brings back what changed between the step before and this one's start.
void restore(HostState& d, const UndoRecord& record, bool undoing) {
    d.revert_changes();
    d.apply(d.gap, true);
    d.gap = Delta();
    if (undoing) {
        if (!d.redo_history.empty()) d.apply(d.redo_history.back().gap, true);
        d.apply(record.step, true);
    } else {
        d.apply(record.gap, false);
        d.apply(record.step, false);
    }
}

// Moves the last record of `from` to `to`, restoring the states it keeps (`before` for undo).
bool step_back_or_forth(HostState& d, bool undoing, std::string* step) {
    const char* verb = undoing ? "undo" : "redo";
    std::deque<UndoRecord>& from = undoing ? d.undo_history : d.redo_history;
    std::deque<UndoRecord>& to = undoing ? d.redo_history : d.undo_history;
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
    const View window = d.model.current_window;
    restore(d, record, undoing);
    d.model_replaced();
    d.add_log(std::string(verb) + " '" + record.name + "'");
    // Putting back a step that changed the window brings the other window to the front.
    if (!same_database(window, d.model.current_window))
        d.post_window_change(api::project_event::WindowBroughtBackByUndo);
    if (step) *step = record.name;
    to.push_back(std::move(record));
    return true;
}

}  // namespace

bool HostState::undo(std::string* step) { return step_back_or_forth(*this, true, step); }
bool HostState::redo(std::string* step) { return step_back_or_forth(*this, false, step); }

void HostState::forget_undo_history() {
    undo_history.clear();
    redo_history.clear();
    undo_open = false;
    journal.clear();
    gap = Delta();
    each_model_part([&](std::size_t, auto part) { parts_then.*part = model.*part; });
    databases_then = model.database_elements;
    database_journals.clear();
    for (auto& [number, store] : model.database_elements) store.set_journal(&database_journals[number]);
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
