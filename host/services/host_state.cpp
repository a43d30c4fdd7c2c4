// The host's dispatcher: calls into the add-on, the notifications they raise and their
// delivery in batches, the handlers the add-on installed, and which host the services serve.
#include "host/services/host_state.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/element_layout.h"
#include "host/model/text.h"
#include "host/services/element_services.h"
#include "host/model/element_exchange.h"
#include "host/parts/part_scripts.h"

namespace host {

namespace {

// The one shared copy of a project table, taken afresh when the table is no longer equal to it.
template <typename Table>
std::shared_ptr<const Table> shared_copy(std::shared_ptr<const Table> kept, const Table& now) {
    // Compared by value, so an equal table keeps the copy already held and several results can
    // share it. With nothing kept yet, or one entry changed, a new copy is made.
    if (kept && *kept == now) return kept;
    return std::make_shared<const Table>(now);
}

}  // namespace

// Each call either replaces the kept result or drops it, so a result never outlives a later store
// whose script did not settle. Everything session_holds_kept_script_result compares is recorded
// here; a new input of the scripts has to be added in both places.
void HostState::keep_script_result(const Element& e) {
    // Revision 0 cannot identify a set of values: a parameter session also uses 0 for values that
    // were not opened from a placed element.
    if (e.parameters.revision() == 0 || !element_script_settles(e, model)) {
        kept_script.reset();
        return;
    }
    Kept_script_result k;
    // The tables of the previous result are carried over even when it belonged to another element,
    // so storing many elements in a row does not copy the composites and the library each time.
    if (kept_script) {
        k.composites = std::move(kept_script->composites);
        k.library = std::move(kept_script->library);
    }
    k.element = e.guid;
    k.type = e.type;
    k.layer = e.layer;
    k.story = e.story;
    k.owner = e.owner;
    k.record = e.record;
    k.memo = e.memo;
    k.revision = e.parameters.revision();
    k.composites = shared_copy(std::move(k.composites), model.composites);
    k.library = shared_copy(std::move(k.library), model.library);
    kept_script = std::move(k);
}

// Answers true when the script need not run again. The session must be unedited and opened on the
// kept element at the kept revision, and the element as it stands in the current database must
// still match field by field.
bool HostState::session_holds_kept_script_result() const {
    if (!parameters || parameters->edited || !kept_script) return false;
    const Kept_script_result& k = *kept_script;
    if (parameters->element.IsNull() || parameters->element != k.element || parameters->opened_revision != k.revision)
        return false;
    const Element* e = model.current_elements().find(k.element);
    // The two tables are compared last, after the cheaper checks have had their chance to fail.
    // Dereferencing them relies on keep_script_result having filled both before it stored the
    // result.
    return e && placed_part(*e) == parameters->library_index && e->parameters.revision() == k.revision &&
           e->type == k.type && e->layer == k.layer && e->story == k.story && e->owner == k.owner &&
           e->record == k.record && e->memo == k.memo && model.composites == *k.composites &&
           model.library == *k.library;
}

namespace {

// A notification may make the add-on change the model, which raises more notifications;
// a run that never settles is cut off.
constexpr std::size_t kMaxQueuedDeliveries = 100000;

// The longest text is "0x", 16 digits and the terminator, 19 bytes, so the buffer is ample. The
// cast matches %llx where the 64-bit type is unsigned long.
std::string hex64(std::uint64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// The exception being handled, named by its type and, for a standard exception, its text.
std::string current_exception_text() {
    // Must be called from inside a catch block: the bare rethrow below ends the process when no
    // exception is being handled.
    std::string type = "an exception of unknown type";
    if (const std::type_info* t = abi::__cxa_current_exception_type()) {
        int status = 0;
        char* name = abi::__cxa_demangle(t->name(), nullptr, nullptr, &status);
        // The demangled name is a malloc'd buffer, copied into the string before it is freed. When
        // demangling fails the raw type name is used, and freeing null does nothing.
        type = status == 0 && name ? name : t->name();
        std::free(name);
    }
    // Rethrowing is how the text is reached: the inner handlers sort standard exceptions from
    // others. A std::bad_alloc typically gives "std::bad_alloc: std::bad_alloc".
    try {
        throw;
    } catch (const std::exception& e) {
        return type + ": " + e.what();
    } catch (...) {
        return type;
    }
}

}  // namespace

bool HostState::handle_ok(api::ModuleHandle handle, const char* service) {
    // Zero passes until the add-on has started; from then on it is refused and logged like any
    // other wrong handle.
    if (handle == module_handle || (handle == 0 && !started)) return true;
    add_log(std::string("refused ") + service + ": module handle " + hex64(handle) + " is not the add-on's");
    return false;
}

// Calls can nest, since a service the add-on uses may call back into it. The depth counter tells
// the outermost call, and that one alone closes the undo step, ends library writing and delivers
// what was queued. The result is fixed before that, so later notifications cannot change it.
api::GSErrCode HostState::call_addon(const std::string& what, const std::function<api::GSErrCode()>& call) {
    ++call_depth;
    api::GSErrCode result = api::err::NoError;
    try {
        result = call();
    } catch (...) {
        // The add-on must catch everything in its callbacks; the real host would go down.
        const std::string escaped = what + ": " + current_exception_text();
        add_log("exception escaped the add-on in " + escaped);
        // The first escape is kept; later ones reach the log but do not overwrite it.
        if (!escaped_exception) escaped_exception = escaped;
        result = api::err::BadParameter;
    }
    --call_depth;
    // Written after the call has returned, so the entries of nested calls stand before the entry
    // of the call that contained them.
    deliveries.push_back(what + " -> " + std::to_string(result));
    // The command is over: the host ends an undo step that the add-on left open.
    if (call_depth == 0 && undo_open) close_undo_step(true);
    // Step and library writing are ended before the drain, so handlers called from there do not
    // inherit an open step or the overwrite permission.
    if (call_depth == 0) end_library_writing();
    if (call_depth == 0) drain();
    return result;
}

void HostState::end_library_writing() {
    if (writing_part) add_log("library part \"" + text::utf8(writing_part->part.name) + "\" dropped: it was not saved");
    writing_part.reset();
    if (library_overwrite) add_log("library-part overwrite permission withdrawn at the end of the call");
    library_overwrite = false;
}

// A queued delivery loses its result: the caller gets NoError whether or not a handler later fails
// or exists at all.
api::GSErrCode HostState::send(std::function<api::GSErrCode()> delivery) {
    if (call_depth > 0) {
        pending.push_back([delivery = std::move(delivery)] { delivery(); });
        return api::err::NoError;
    }
    return delivery();
}

// Queued single deliveries go first, one by one, and a batch of element notifications is taken
// when none of them is left. Handlers may queue more of both, so the loop goes on until both are
// empty.
void HostState::drain() {
    // Each delivery ends in call_addon, which calls drain again at depth 0. The flag makes that
    // inner call return, leaving the new entries to this loop instead of recursing.
    if (call_depth > 0 || draining) return;
    draining = true;
    std::size_t delivered = 0;
    while (call_depth == 0) {
        if (delivered > kMaxQueuedDeliveries) {
            add_log("notifications stopped: " + std::to_string(pending.size() + collecting.items.size()) +
                    " still queued after " + std::to_string(kMaxQueuedDeliveries));
            pending.clear();
            // Has to go together with the queued notice. If it stayed set, change_selection would
            // believe a notice is still waiting and would not queue another.
            selection_before_notice.reset();
            collecting = Notification_batch();
            break;
        }
        if (!pending.empty()) {
            ++delivered;
            // Taken out of the queue before it runs, because the delivery may itself append to the
            // queue or clear it.
            auto next = std::move(pending.front());
            pending.pop_front();
            next();
            continue;
        }
        if (collecting.items.empty()) {
            collecting = Notification_batch();
            break;
        }
        // What the handlers do while the batch is delivered goes into the next one, and
        // into the undo step that raised this one.
        delivered += collecting.items.size();
        // From here raise fills a fresh batch, so the items being walked stay put while handlers
        // change the model. Former and deleted states remain readable through `delivering`.
        delivering = std::move(collecting);
        collecting = Notification_batch();
        delivery_mark = changes_outside_steps;
        const bool heard = deliver_batch();
        file_delivery_changes(delivering->step, heard);
        delivering.reset();
    }
    draining = false;
}

// Nothing is delivered here: the notification waits for the next drain. Whether the element is
// watched is settled now, so a handler that stops watching it later does not alter this
// notification.
void HostState::raise(std::uint32_t code, const Element& e, std::optional<Element> former) {
    // The index covers the floor plan alone, so walls of another current database are passed over.
    // An index not built yet needs no update, as it will be derived from the model as it then is.
    if (e.type == kWallType && &model.current_elements() == &model.elements && wall_index.built())
        wall_index.update(model.elements, e.guid);
    collecting.add(Element_notification{code, e.type, e.guid, watched.count(e.guid) > 0, std::move(former)});
    // A notification raised outside any step leaves the number alone. Raised in step 5, then
    // outside, then in step 7, the batch ends up with 7; without the last one it keeps 5.
    if (const std::uint64_t step = raising_step(); step != 0) collecting.step = step;
}

// Folds by outcome: new then changed stays new, changed then deleted becomes deleted, deleted then
// back becomes a change, or new if the batch had made it. The former state of a later notification
// is dropped, since the first one's is the older.
void Notification_batch::add(Element_notification n) {
    namespace code = services::notification;
    // The index is taken before the item is appended, so it is the place the new item will get.
    // Items must not be removed or reordered afterwards, or `positions` would point at the wrong
    // ones.
    auto [at, first] = positions.try_emplace(n.guid, items.size());
    if (first) {
        n.made = n.code == code::New;
        items.push_back(std::move(n));
        return;
    }
    // The element was told of in this batch already: its one notification, in the place of
    // the first, tells what the batch did to it, from the state it had before the batch.
    Element_notification& told = items[at->second];
    told.watched = told.watched || n.watched;
    told.type = n.type;
    if (n.code == code::Delete) {
        told.code = code::Delete;
    } else if (told.code == code::Delete) {
        // Gone and back within the batch.
        told.code = told.made ? code::New : code::Change;
        // The deletion may have carried no former state; the element's last state, kept with the
        // batch's deleted ones, stands in for it so that the change has something to compare with.
        if (!told.made && !told.former)
            if (auto gone = deleted.find(n.guid); gone != deleted.end()) told.former = gone->second;
    }
}

const Element_notification* HostState::notification_now() const {
    // The position equals the item count once the last item is done, so the answer is null while
    // the end mark goes out.
    if (!delivering || delivering_item >= delivering->items.size()) return nullptr;
    return &delivering->items[delivering_item];
}

const Element* HostState::deleted_element(const GS::Guid& guid) const {
    // The batch being delivered is searched first: if a handler deletes the same element again,
    // the state belonging to the current notification still wins.
    for (const Notification_batch* b : {delivering ? &*delivering : nullptr, &collecting}) {
        if (!b) continue;
        if (auto it = b->deleted.find(guid); it != b->deleted.end()) return &it->second;
    }
    return nullptr;
}

std::vector<GS::Guid> HostState::deleted_links(const GS::Guid& guid) const {
    std::vector<GS::Guid> out;
    for (const Notification_batch* b : {delivering ? &*delivering : nullptr, &collecting}) {
        if (!b || !b->deleted.count(guid)) continue;
        for (const auto& [from, to] : b->deleted_links) {
            // A link counts from either end: the pair (A, B) answers B for A and A for B.
            if (from == guid) out.push_back(to);
            else if (to == guid) out.push_back(from);
        }
    }
    return out;
}

namespace {

api::Record<api::rec::element_notify::Size> notification_record(std::uint32_t code, std::int32_t type,
                                                                const GS::Guid& guid) {
    api::Record<api::rec::element_notify::Size> rec;
    rec.set<std::uint32_t>(api::rec::element_notify::Code, code);
    rec.set<std::int32_t>(api::rec::element_notify::Type, type);
    rec.set<GS::Guid>(api::rec::element_notify::Guid, guid);
    return rec;
}

// The largest two unsigned values, logged as -1 and -2 through the signed cast in deliver_batch.
constexpr std::uint32_t kBatchStart = std::uint32_t(-1);
constexpr std::uint32_t kBatchEnd = std::uint32_t(-2);

}  // namespace

// Sends a start mark to each handler concerned, then the items in order, then an end mark. The set
// of handlers for both marks is fixed at the start.
bool HostState::deliver_batch() {
    // Each handler that hears of an element of the batch, once, in the order they hear.
    auto handlers_of = [&](const Element_notification& n) {
        std::vector<api::ElementEventHandler> out;
        if (auto it = element_type_handlers.find(n.type); it != element_type_handlers.end() && it->second)
            out.push_back(it->second);
        else if (auto all = element_type_handlers.find(0); all != element_type_handlers.end() && all->second)
            out.push_back(all->second);
        // One handler installed both for the type and for watched elements is told once, not
        // twice.
        if (n.watched && watched_handler && (out.empty() || out.front() != watched_handler))
            out.push_back(watched_handler);
        return out;
    };
    std::vector<api::ElementEventHandler> hearing;
    for (const Element_notification& n : delivering->items)
        for (api::ElementEventHandler h : handlers_of(n))
            if (std::find(hearing.begin(), hearing.end(), h) == hearing.end()) hearing.push_back(h);
    if (hearing.empty()) return false;
    auto mark = [&](std::uint32_t code) {
        for (api::ElementEventHandler h : hearing) {
            auto rec = notification_record(code, 0, GS::NULLGuid);
            call_addon("element event " + std::to_string(std::int32_t(code)), [&] { return h(rec.data()); });
        }
    };
    mark(kBatchStart);
    // The member itself is the loop counter, because notification_now reads it when a handler asks
    // about the element it is being told of.
    for (delivering_item = 0; delivering_item < delivering->items.size(); ++delivering_item) {
        // What the delivery needs of the item, without a copy of its former state: the
        // handlers read that through the host while the item is being delivered.
        Element_notification n;
        n.code = delivering->items[delivering_item].code;
        n.type = delivering->items[delivering_item].type;
        n.guid = delivering->items[delivering_item].guid;
        n.watched = delivering->items[delivering_item].watched;
        const std::string what = "element event " + std::to_string(n.code) + " type " + std::to_string(n.type) + " " +
                                 n.guid.ConvertToString();
        // Looked up afresh for each item, so a handler installed or removed during an earlier item
        // counts from here on. The list is a copy, and a change made while this item is delivered
        // affects the next.
        const auto handlers = handlers_of(n);
        if (handlers.empty()) deliveries.push_back(what + ": no handler");
        for (api::ElementEventHandler h : handlers) {
            // Each handler gets a record of its own, so what one writes into it does not reach the
            // next.
            auto rec = notification_record(n.code, n.type, n.guid);
            call_addon(what, [&] { return h(rec.data()); });
        }
    }
    mark(kBatchEnd);
    return true;
}

void HostState::bring_to_front(const View& v) {
    // Must be worked out before the assignments below, which would make the two views equal.
    const bool effective = !same_database(v, model.current_window);
    model.current_window = v;
    model.current_database = v;
    if (effective) post_window_change();
}

void HostState::post_window_change(std::int32_t parameter) {
    // The same event goes out after an open too, when the opened project's window comes up.
    const View& v = model.current_window;
    add_log("window " + (v.name.empty() ? std::to_string(v.type) : "'" + v.name + "'"));
    send([this, parameter] { return deliver_project_event(api::project_event::WindowChanged, parameter); });
}

api::GSErrCode HostState::deliver_menu(std::int16_t menu_id, std::int32_t item) {
    auto it = menu_handlers.find(menu_id);
    std::string what = "menu " + std::to_string(menu_id) + "/" + std::to_string(item);
    if (it == menu_handlers.end() || !it->second) {
        deliveries.push_back(what + ": no handler");
        return api::err::FunctionMissing;
    }
    api::Record<api::rec::menu_params::Size> params;
    params.set<std::int16_t>(api::rec::menu_params::MenuId, menu_id);
    params.set<std::int32_t>(api::rec::menu_params::Item, item);
    // A copy, so the call does not depend on the map entry, which the handler may replace or
    // remove while it runs.
    auto handler = it->second;
    return call_addon(what, [&] { return handler(params.data()); });
}

api::GSErrCode HostState::deliver_project_event(std::uint32_t code, std::int32_t param) {
    // Only the handler installed for this very code hears of it.
    api::ProjectEventHandler handler = nullptr;
    auto it = project_handlers.find(code);
    if (it != project_handlers.end()) handler = it->second;
    std::string what = "project event " + std::to_string(code);
    if (!handler) {
        deliveries.push_back(what + ": no handler");
        return api::err::FunctionMissing;
    }
    return call_addon(what, [&] { return handler(code, param); });
}

// Tells of one event at once, without batch marks or folding. The handler for the type, or else
// the one under type 0, goes first, then the watcher if it is a different function.
api::GSErrCode HostState::deliver_element_event(std::uint32_t notification, std::int32_t type, const GS::Guid& guid) {
    auto rec = notification_record(notification, type, guid);
    std::string what = "element event " + std::to_string(notification) + " type " + std::to_string(type) + " " +
                       guid.ConvertToString();
    api::ElementEventHandler by_type = nullptr;
    if (auto it = element_type_handlers.find(type); it != element_type_handlers.end()) by_type = it->second;
    else if (auto all = element_type_handlers.find(0); all != element_type_handlers.end()) by_type = all->second;
    api::ElementEventHandler watcher = watched.count(guid) && watched_handler != by_type ? watched_handler : nullptr;
    if (!by_type && !watcher) {
        deliveries.push_back(what + ": no handler");
        return api::err::FunctionMissing;
    }
    // An event told by itself follows no undo step: what its handlers change stays outside
    // one (counted inside the call, without what the notifications it raises make happen).
    int made = 0;
    auto tell = [&](api::ElementEventHandler h, const std::string& to) {
        return call_addon(to, [&] {
            const int before = changes_outside_steps;
            const api::GSErrCode r = h(rec.data());
            made += changes_outside_steps - before;
            return r;
        });
    };
    api::GSErrCode result = api::err::NoError;
    if (by_type) result = tell(by_type, what);
    if (watcher) {
        api::GSErrCode r = tell(watcher, what + " (watched)");
        // The first error is the one answered: a failure of the type's handler is not hidden by
        // the watcher's success.
        if (result == api::err::NoError) result = r;
    }
    log_changes_outside_steps(made, "");
    return result;
}

api::GSErrCode HostState::deliver_selection(const GS::Guid& guid) {
    std::string what = "selection " + guid.ConvertToString();
    if (!selection_handler) {
        deliveries.push_back(what + ": no handler");
        return api::err::FunctionMissing;
    }
    api::Record<api::rec::selection::Size> rec;
    // The element may be gone by now, or the guid null for an empty selection; the record then
    // goes out with the neighbour field not set here.
    if (const Element* e = model.element(guid))
        rec.set<std::uint32_t>(api::rec::selection::Neighbour, layout::neighbour_id_of_type(e->type));
    rec.set<GS::Guid>(api::rec::selection::Guid, guid);
    auto handler = selection_handler;
    return call_addon(what, [&] { return handler(rec.data()); });
}

void HostState::change_selection(const std::function<void(std::vector<GS::Guid>&)>& edit) {
    // A notice is already waiting, and it compares with the selection from before the first
    // change. Going from {A} to {B} and back to {A} therefore sends nothing.
    if (selection_before_notice) {
        edit(model.selection);
        return;
    }
    std::vector<GS::Guid> before = model.selection;
    edit(model.selection);
    if (before == model.selection) return;
    selection_before_notice = std::move(before);
    // Queued, not sent: a user's edit that deletes selected elements tells of the change
    // when it settles, not in the middle of its own changes.
    pending.push_back([this] {
        // Moved out and reset before the handler is called, so a selection change made by the
        // handler queues a notice of its own.
        const std::vector<GS::Guid> before_notice = std::move(*selection_before_notice);
        selection_before_notice.reset();
        if (before_notice != model.selection)
            deliver_selection(model.selection.empty() ? GS::NULLGuid : model.selection.front());
    });
}

// Covers what the module declared about itself; its installed handlers and the queued
// notifications are dropped by reset_registrations.
void HostState::forget_addon() {
    menu = RegisteredMenu();
    menu_registered = false;
    menu_flags.clear();
    installations.clear();
    exported.clear();
    check_environment_result = 0;
    addon_name.clear();
    addon_description.clear();
    slot41_calls = 0;
}

void HostState::reset_registrations() {
    menu_handlers.clear();
    project_handlers.clear();
    selection_handler = nullptr;
    element_type_handlers.clear();
    watched_handler = nullptr;
    watched.clear();
    command_handlers.clear();
    pending.clear();
    // Cleared along with `pending`, which held the notice; left set, it would silence later
    // selection changes.
    selection_before_notice.reset();
    collecting = Notification_batch();
}

void HostState::close_open_project() {
    // Sent before the model is replaced: with no call running, the handlers still find the old
    // project in place.
    send([this] { return deliver_project_event(api::project_event::Closed, 0); });
    replace_model(Model());
    project_location.Clear();
    second_location.Clear();
    parameters.reset();
    add_log("project closed");
}

namespace {

// Held without ownership: a state has to be replaced here, or set to null, before it is destroyed.
HostState* g_current_state = nullptr;

}  // namespace

HostState* HostServices::impl() { return g_current_state; }

void HostServices::make_current(HostState* state) { g_current_state = state; }

}  // namespace host
