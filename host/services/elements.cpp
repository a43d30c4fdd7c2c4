// The element database services: get, defaults, memos (113-117), create, create with
// markers, delete and change (118-122), count, filter and list (123-125), and the
// element reservations (126, 127). Every write is checked as the host checks it (type,
// owner, layer and element locks, reservations by others) and raises the element
// notification of what it did.
#include <algorithm>
#include <cstring>
#include <utility>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/element_checks.h"
#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/model/guid_source.h"
#include "host/parts/part_scripts.h"
#include "host/services/drafting_services.h"
#include "host/services/element_services.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace lh = api::rec::header;
namespace el = api::rec::element;
namespace me = api::rec::marker_entry;

namespace {

template <typename TheModel>
auto* element_named_by(TheModel& m, const void* header) {
    const auto type = api::get<std::int32_t>(header, lh::Type);
    const auto guid = api::get<GS::Guid>(header, lh::Guid);
    auto& store = m.current_elements();
    auto* e = guid.IsNull() ? store.at(type, api::get<std::int32_t>(header, lh::Index)) : store.find(guid);
    return e && type != 0 && e->type != type ? nullptr : e;
}

}  // namespace

const Element* element_of_header(const Model& m, const void* header) { return element_named_by(m, header); }
Element* element_to_change(Model& m, const void* header) { return element_named_by(m, header); }

namespace {

const Layer* layer_of(const Model& m, const Element& e) {
    for (const Layer& l : m.layers)
        if (l.index == e.layer) return &l;
    return nullptr;
}

bool held_by_other(const Model& m, const GS::Guid& guid) {
    auto it = m.sharing.reservations.find(guid);
    return m.sharing.shared && it != m.sharing.reservations.end() && it->second == 3;
}

// The label field of the element (the null GUID for types without one).
GS::Guid label_guid_of(const Element& e) {
    const std::size_t at = label_guid_field(e.type);
    return at == 0 ? GS::Guid() : e.field<GS::Guid>(at);
}

// An object's label field is the host's alone; a fill's record carries what the add-on
// writes there too.
bool label_field_is_kept(std::int32_t type) { return type == kObjectType || type == kLampType; }

void keep_label_guid(Element& e, const GS::Guid& label) {
    if (const std::size_t at = label_guid_field(e.type); at != 0) e.set_field<GS::Guid>(at, label);
}

}  // namespace

bool passes_filter(const Model& m, const Element& e, std::uint32_t flags) {
    const Layer* layer = layer_of(m, e);
    if ((flags & api::element_filter::Editable) && !refusal(m, e).empty()) return false;
    if ((flags & api::element_filter::OnVisibleLayer) && layer && layer->hidden) return false;
    if ((flags & api::element_filter::InWorkspace) && layer && layer->outside_workspace) return false;
    return true;
}

std::string refusal(const Model& m, const Element& e) {
    if (e.locked) return "the element is locked";
    if (const Layer* l = layer_of(m, e); l && l->locked) return "its layer '" + l->name + "' is locked";
    if (held_by_other(m, e.guid)) return "another user holds it";
    return std::string();
}

void notify(HostState& d, std::uint32_t code, const Element& e, std::optional<Element> former) {
    d.raise(code, e, std::move(former));
}

void remove_element(HostState& d, const GS::Guid& guid) {
    const Element* element = std::as_const(d.model.current_elements()).find(guid);
    if (!element) return;
    // The label attached to an element goes with it.
    if (const GS::Guid label = label_guid_of(*element); !label.IsNull()) remove_element(d, label);
    for (const GS::Guid& owned : d.model.current_elements().owned(guid)) remove_element(d, owned);
    const Element gone = *d.model.current_elements().find(guid);  // found again: removals may move elements
    d.model.current_elements().remove(guid);
    element_removed(d, gone);
    if (std::find(d.model.selection.begin(), d.model.selection.end(), guid) != d.model.selection.end())
        d.change_selection([&](std::vector<GS::Guid>& selection) { std::erase(selection, guid); });
    // The element's last state and links stay readable until its notification is delivered.
    d.collecting.deleted[guid] = gone;
    for (const auto& link : d.model.element_links.remove_links_of(guid)) d.collecting.deleted_links.push_back(link);
    notify(d, notification::Delete, gone);
    d.watched.erase(guid);
}

api::GSErrCode give_guids(const std::vector<GS::Guid>& guids, GSHandle* out) {
    *out = BMAllocateHandle(std::int64_t(guids.size() * sizeof(GS::Guid)), 0, 0);
    if (!*out) return api::err::BadParameter;
    if (!guids.empty()) std::memcpy(**out, guids.data(), guids.size() * sizeof(GS::Guid));
    return api::err::NoError;
}

GS::Guid fresh_guid(const Model& m) {
    // A project saved by an earlier run holds GUIDs of the same sequence: pass over those.
    const auto taken = [&m](const GS::Guid& g) {
        if (m.elements.find(g) || m.current_elements().find(g)) return true;
        for (const ElementSet& s : m.element_sets)
            if (s.guid == g) return true;
        return false;
    };
    GS::Guid g = next_guid();
    while (taken(g)) g = next_guid();
    return g;
}

char** bytes_handle(const void* bytes, std::size_t size) {
    if (size == 0) return nullptr;
    char** h = BMAllocateHandle(std::int64_t(size), 0, 0);
    if (h) std::memcpy(*h, bytes, size);
    return h;
}

namespace {

bool known_type(std::int32_t type) { return std::to_string(type) != element_type_name(type); }

api::GSErrCode refused(HostState& d, const char* what, const Element& e, const std::string& why,
                       api::GSErrCode code = api::err::BadParameter) {
    d.add_log(std::string(what) + " refused: " + element_type_name(e.type) + " " + e.guid.ConvertToString() + ": " + why);
    return code;
}

// The checks of a new or changed element's content: what the host accepts in a record
// (element_checks.h), and a layer that is not locked.
ElementFault content_fault(const Model& m, const Element& e) {
    if (ElementFault f = element_fault(m, m.current_elements(), e)) return f;
    if (const Layer* l = layer_of(m, e); l && l->locked) return {api::err::BadParameter, "its layer '" + l->name + "' is locked"};
    return {};
}

// The refusal of a content that does not hold: its parameter list, then its fields.
ElementFault parameters_or_content_fault(const Model& m, Element& e, const void* memo, std::uint32_t memo_mask) {
    if (std::string fault; memo && !take_parameters(e, memo, memo_mask, &fault))
        return {api::err::BadParameter, "its parameter list is malformed: " + fault};
    return content_fault(m, e);
}

api::GSErrCode element_get(api::ModuleHandle handle, void* record, std::uint32_t) {
    HostState* d = host_for(handle, "element get");
    if (!d || !record) return api::err::BadParameter;
    const Element* e = element_of_header(d->model, record);
    if (!e) {
        // A deleted element reads as it last was while its deletion is being told.
        const auto type = api::get<std::int32_t>(record, lh::Type);
        const Element* gone = d->deleted_element(api::get<GS::Guid>(record, lh::Guid));
        if (!gone || (type != 0 && gone->type != type)) return api::err::BadIndex;
        fill_record(d->model.current_elements(), *gone, record);
        return api::err::AcceptedTwelveE;
    }
    fill_record(d->model.current_elements(), *e, record);
    return api::err::NoError;
}

api::GSErrCode defaults_get(api::ModuleHandle handle, void* record, void* memo) {
    HostState* d = host_for(handle, "element defaults get");
    if (!d || !record) return api::err::BadParameter;
    const auto type = api::get<std::int32_t>(record, lh::Type);
    if (!known_type(type)) return api::err::BadParameter;
    const Element e = default_element(d->model, type);
    fill_record(d->model.current_elements(), e, record);
    if (memo) fill_memo(d->model.current_elements(), e, memo, api::rec::memo::MaskAll);
    return api::err::NoError;
}

api::GSErrCode defaults_change(api::ModuleHandle handle, const void* record, const void* memo, const void* mask) {
    HostState* d = host_for(handle, "element defaults change");
    if (!d || !record) return api::err::BadParameter;
    const auto type = api::get<std::int32_t>(record, lh::Type);
    if (!known_type(type)) return api::err::BadParameter;
    Element e = default_element(d->model, type);
    change_record(e, record, mask);
    if (memo) take_memo(e, memo, api::rec::memo::MaskAll);
    if (std::string fault; memo && !take_parameters(e, memo, api::rec::memo::MaskAll, &fault)) {
        d->add_log("element defaults change refused: the parameter list is malformed: " + fault);
        return api::err::BadParameter;
    }
    // A parameter list is the parameters of the part the record names: with one, that part
    // becomes the defaults' part whatever the mask says.
    if (memo && api::get<char**>(memo, api::rec::memo::Params) && is_library_part_type(type)) {
        const std::size_t at = type == kWindowType || type == kDoorType ? layout::opening::LibraryIndex
                                                                         : api::rec::element::ObjectLibraryIndex;
        if (const auto part = api::get<std::uint32_t>(record, at); part != 0) e.set_field<std::uint32_t>(at, part);
    }
    d->model.element_defaults[type] = std::move(e);
    d->changed();
    return api::err::NoError;
}

api::GSErrCode memo_get(api::ModuleHandle handle, const GS::Guid* guid, void* memo, std::uint32_t mask) {
    HostState* d = host_for(handle, "element memo get");
    if (!d || !guid || !memo) return api::err::BadParameter;
    const Element* e = std::as_const(d->model).current_elements().find(*guid);
    if (!e) return api::err::BadIndex;
    fill_memo(d->model.current_elements(), *e, memo, mask);
    return api::err::NoError;
}

api::GSErrCode memo_dispose(api::ModuleHandle handle, void* memo) {
    HostState* d = host_for(handle, "memo dispose");
    if (!d || !memo) return api::err::BadParameter;
    dispose_memo(memo);
    return api::err::NoError;
}

// A new library-part element without parameters of its own takes its part's defaults;
// then the part's script runs on them. The part exists: content_fault checked it.
void place_part(const Model& m, Element& e) {
    if (!is_library_part_type(e.type)) return;
    const LibraryPart* part = m.part(placed_part(e));
    if (!part) return;
    if (e.parameters.empty()) e.parameters = part->parameters;
    run_element_script(ScriptEvent::ElementCreated, e, m);
}

// A new element from a record and memo, as the host checks it before it makes one: the
// code of the refusal (logged), or NoError with the element ready to be added.
api::GSErrCode prepare(HostState& d, const void* record, const void* memo, Element& e) {
    e.type = api::get<std::int32_t>(record, lh::Type);
    if (!known_type(e.type)) {
        d.add_log("element create refused: no element type " + std::to_string(e.type));
        return api::err::BadParameter;
    }
    if (api::get<std::uint8_t>(record, lh::HasMemo) && !memo) {
        d.add_log("element create refused: the record has a memo and none was given");
        return api::err::BadParameter;
    }
    e.guid = fresh_guid(d.model);
    take_record(e, record);
    keep_label_guid(e, GS::Guid());  // a new element has no label yet
    if (memo) take_memo(e, memo, api::rec::memo::MaskAll);
    if (ElementFault f = parameters_or_content_fault(d.model, e, memo, api::rec::memo::MaskAll))
        return refused(d, "element create", e, f.reason, f.code);
    return api::err::NoError;
}

// Adds a prepared element: its part's script runs, and the host tells of it.
const Element& add(HostState& d, Element e) {
    place_part(d.model, e);
    Element& made = *d.model.current_elements().add(std::move(e));  // a fresh GUID: always taken
    element_created(d, made);
    if (is_library_part_type(made.type)) d.keep_script_result(made);
    d.changed();
    notify(d, notification::New, made);
    return made;
}

api::GSErrCode element_create(api::ModuleHandle handle, void* record, const void* memo) {
    HostState* d = host_for(handle, "element create");
    if (!d || !record) return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("element create"); scope != api::err::NoError) return scope;
    Element e;
    if (const api::GSErrCode r = prepare(*d, record, memo, e); r != api::err::NoError) return r;
    fill_record(d->model.current_elements(), add(*d, std::move(e)), record);
    d->settle();
    return api::err::NoError;
}

// The element and its markers are made together or not at all: every record is checked
// before any is made.
api::GSErrCode create_with_markers(api::ModuleHandle handle, void* record, const void* memo, std::int32_t count,
                                   void* block) {
    HostState* d = host_for(handle, "element create with markers");
    if (!d || !record || count < 0 || count > std::int32_t(me::Entries) || (count > 0 && !block))
        return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("element create with markers"); scope != api::err::NoError) return scope;
    auto entry = [&](std::int32_t i) { return static_cast<unsigned char*>(block) + std::size_t(i) * me::Size; };
    Element main;
    if (const api::GSErrCode r = prepare(*d, record, memo, main); r != api::err::NoError) return r;
    std::vector<Element> markers(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const unsigned char* entry_memo = entry(i) + me::Memo;
        const bool has_memo = std::any_of(entry_memo, entry_memo + api::rec::memo::Size, [](unsigned char b) { return b; });
        if (const api::GSErrCode r = prepare(*d, entry(i) + me::Record, has_memo ? entry_memo : nullptr, markers[std::size_t(i)]);
            r != api::err::NoError) {
            d->add_log("element create with markers refused: marker " + std::to_string(i + 1) + " of " +
                       std::to_string(count) + "; nothing made");
            return r;
        }
    }
    const GS::Guid made = add(*d, std::move(main)).guid;
    for (std::int32_t i = 0; i < count; ++i) {
        const Element& marker = add(*d, std::move(markers[std::size_t(i)]));
        d->model.element_links.insert({made, marker.guid}, true);
        fill_record(d->model.current_elements(), marker, entry(i) + me::Record);
    }
    fill_record(d->model.current_elements(), *d->model.current_elements().find(made), record);
    d->settle();
    return api::err::NoError;
}

// The elements a handle of headers names, all of them or none.
bool elements_of_headers(HostState& d, GSHandle headers, std::int32_t count, std::vector<GS::Guid>& out) {
    if (count < 0 || (count > 0 && (!headers || BMGetHandleSize(headers) < std::int64_t(count) * std::int64_t(lh::Size))))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        const Element* e = element_of_header(d.model, *headers + std::size_t(i) * lh::Size);
        if (!e) return false;
        out.push_back(e->guid);
    }
    return true;
}

api::GSErrCode element_delete(api::ModuleHandle handle, GSHandle headers, std::int32_t count) {
    HostState* d = host_for(handle, "element delete");
    if (!d) return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("element delete"); scope != api::err::NoError) return scope;
    std::vector<GS::Guid> guids;
    if (!elements_of_headers(*d, headers, count, guids)) return api::err::BadIndex;
    for (const GS::Guid& g : guids)
        if (std::string why = refusal(d->model, *d->model.current_elements().find(g)); !why.empty())
            return refused(*d, "element delete", *d->model.current_elements().find(g), why);
    for (const GS::Guid& g : guids) remove_element(*d, g);
    if (!guids.empty()) d->changed();
    d->settle();
    return api::err::NoError;
}

// Changes one element under a mask; the memo parts the memo mask asks for follow.
api::GSErrCode change_one(HostState& d, const GS::Guid& guid, const void* source, const void* mask, const void* memo,
                          std::uint32_t memo_mask) {
    const Element& stored = *d.model.current_elements().find(guid);
    if (std::string why = refusal(d.model, stored); !why.empty()) return refused(d, "element change", stored, why);
    Element changed = stored;
    change_record(changed, source, mask);
    if (label_field_is_kept(changed.type)) keep_label_guid(changed, label_guid_of(stored));
    if (memo) take_memo(changed, memo, memo_mask);
    if (ElementFault f = parameters_or_content_fault(d.model, changed, memo, memo_mask))
        return refused(d, "element change", changed, f.reason, f.code);
    // A store with a memo runs the part's script, as the host's own store does.
    if (memo) run_element_script(ScriptEvent::ElementStored, changed, d.model);
    const GS::Guid owner = changed.owner;
    changed.owner = stored.owner;
    // The element as it was goes with the notification: it is the former state, not a copy.
    Element former = std::exchange(*d.model.current_elements().find(guid), std::move(changed));
    d.model.current_elements().set_owner(guid, owner);
    if (memo) d.keep_script_result(*d.model.current_elements().find(guid));
    d.changed();
    notify(d, notification::Change, *d.model.current_elements().find(guid), std::move(former));
    return api::err::NoError;
}

api::GSErrCode elements_change(api::ModuleHandle handle, GSHandle headers, std::int32_t count, const void* source,
                               const void* memo, const void* mask) {
    HostState* d = host_for(handle, "elements change");
    if (!d || !source) return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("elements change"); scope != api::err::NoError) return scope;
    std::vector<GS::Guid> guids;
    if (!elements_of_headers(*d, headers, count, guids)) return api::err::BadIndex;
    for (const GS::Guid& g : guids)
        if (auto r = change_one(*d, g, source, mask, memo, api::rec::memo::MaskAll); r != api::err::NoError) {
            d->settle();
            return r;
        }
    d->settle();
    return api::err::NoError;
}

api::GSErrCode element_change(api::ModuleHandle handle, void* record, const void* mask, const void* memo,
                              std::uint32_t memo_mask, bool) {
    HostState* d = host_for(handle, "element change");
    if (!d || !record) return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("element change"); scope != api::err::NoError) return scope;
    const Element* e = element_of_header(d->model, record);
    if (!e) return api::err::BadIndex;
    const GS::Guid guid = e->guid;
    if (auto r = change_one(*d, guid, record, mask, memo, memo_mask); r != api::err::NoError) return r;
    fill_record(d->model.current_elements(), *d->model.current_elements().find(guid), record);
    d->settle();
    return api::err::NoError;
}

api::GSErrCode element_count(api::ModuleHandle handle, std::int32_t type, std::int32_t* count) {
    HostState* d = host_for(handle, "element count");
    if (!d || !count) return api::err::BadParameter;
    *count = d->model.current_elements().count(type);
    return api::err::NoError;
}

bool element_filter(api::ModuleHandle handle, const GS::Guid* guid, std::uint32_t flags, std::uint32_t) {
    HostState* d = host_for(handle, "element filter");
    if (!d || !guid) return false;
    const Element* e = std::as_const(d->model).current_elements().find(*guid);
    return e && passes_filter(d->model, *e, flags);
}

api::GSErrCode element_list(api::ModuleHandle handle, std::int32_t type, std::uint32_t flags, GSHandle* out) {
    HostState* d = host_for(handle, "element list get");
    if (!d || !out) return api::err::BadParameter;
    std::vector<GS::Guid> guids;
    const ElementStore& store = std::as_const(d->model).current_elements();
    for (const GS::Guid& g : store.list(type))
        if (passes_filter(d->model, *store.find(g), flags)) guids.push_back(g);
    return give_guids(guids, out);
}

// Reservations of elements go through the shared project's rights, for elements that exist.
bool all_exist(const Model& m, const GS::Guid* guids, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        if (!m.current_elements().find(guids[i])) return false;
    return true;
}

api::GSErrCode elements_release(api::ModuleHandle handle, const GS::Guid* guids, std::int32_t count) {
    HostState* d = host_for(handle, "elements release");
    if (!d || count < 0 || (count > 0 && !guids)) return api::err::BadParameter;
    if (!all_exist(d->model, guids, count)) return api::err::BadIndex;
    return release_guids(*d, guids, count);
}

api::GSErrCode elements_reserve(api::ModuleHandle handle, const GS::Guid* guids, std::int32_t count, void*) {
    HostState* d = host_for(handle, "elements reserve");
    if (!d || count < 0 || (count > 0 && !guids)) return api::err::BadParameter;
    if (!all_exist(d->model, guids, count)) return api::err::BadIndex;
    return reserve_guids(*d, guids, count, nullptr);
}

}  // namespace

void bind_elements(api::FunctionTable& table) {
    put<api::fn::ElementGet>(table, api::ElementGet, &element_get);
    put<api::fn::ElementDefaultsGet>(table, api::ElementDefaultsGet, &defaults_get);
    put<api::fn::ElementDefaultsChange>(table, api::ElementDefaultsChange, &defaults_change);
    put<api::fn::ElementMemoGet>(table, api::ElementMemoGet, &memo_get);
    put<api::fn::MemoDispose>(table, api::MemoDispose, &memo_dispose);
    put<api::fn::ElementCreate>(table, api::ElementCreate, &element_create);
    put<api::fn::ElementCreateWithMarkers>(table, api::ElementCreateWithMarkers, &create_with_markers);
    put<api::fn::ElementDelete>(table, api::ElementDelete, &element_delete);
    put<api::fn::ElementsChange>(table, api::ElementsChange, &elements_change);
    put<api::fn::ElementChange>(table, api::ElementChange, &element_change);
    put<api::fn::ElementCount>(table, api::ElementCount, &element_count);
    put<api::fn::ElementFilter>(table, api::ElementFilter, &element_filter);
    put<api::fn::ElementListGet>(table, api::ElementListGet, &element_list);
    put<api::fn::ElementsRelease>(table, api::ElementsRelease, &elements_release);
    put<api::fn::ElementsReserve>(table, api::ElementsReserve, &elements_reserve);
}

}  // namespace host::services
