// The services around elements: user data (128, 129), notification requests (131-133),
// the selection as pick records (134, 135), element sets (136-139), the listing (140-142;
// the simulated host keeps no quantities), element edits (143), the report (144) and
// links between elements (148, 149).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/services/element_services.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace lh = api::rec::header;
namespace ud = api::rec::user_data;
namespace pk = api::rec::pick;
namespace si = api::rec::selection_info;
namespace el = api::rec::element;

constexpr std::uint32_t kSelectionOfElements = 1;  // selection kind when elements are picked

// ---- user data ----

void fill_user_data(const UserData& u, void* record) {
    std::memset(record, 0, ud::Size);
    api::set<std::uint16_t>(record, ud::Version, u.version);
    api::set<std::uint16_t>(record, ud::Platform, u.platform);
    api::set<std::uint32_t>(record, ud::Flags, u.flags);
    api::set<std::uint32_t>(record, ud::Field8, u.extra);
    api::set<char**>(record, ud::Data, bytes_handle(u.bytes.data(), u.bytes.size()));
}

UserData user_data_of(const void* record) {
    UserData u;
    u.version = api::get<std::uint16_t>(record, ud::Version);
    u.platform = api::get<std::uint16_t>(record, ud::Platform);
    u.flags = api::get<std::uint32_t>(record, ud::Flags);
    u.extra = api::get<std::uint32_t>(record, ud::Field8);
    if (char** h = api::get<char**>(record, ud::Data)) u.bytes.assign(*h, *h + BMGetHandleSize(h));
    return u;
}

api::GSErrCode user_data_get(api::ModuleHandle handle, const void* header, void* record, std::uint32_t) {
    HostState* d = host_for(handle, "element user data get");
    if (!d || !header || !record) return api::err::BadParameter;
    const Element* e = element_of_header(d->model, header);
    if (!e) return api::err::BadIndex;
    if (!e->user_data) return api::err::BadIndex;  // the element carries no user data
    fill_user_data(*e->user_data, record);
    return api::err::NoError;
}

api::GSErrCode user_data_clear(api::ModuleHandle handle, const void* header) {
    HostState* d = host_for(handle, "element user data clear");
    if (!d || !header) return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("element user data clear"); scope != api::err::NoError) return scope;
    Element* e = element_to_change(d->model, header);
    if (!e) return api::err::BadIndex;
    if (std::string why = refusal(d->model, *e); !why.empty()) {
        d->add_log("element user data clear refused: " + why);
        return api::err::BadParameter;
    }
    e->user_data.reset();
    d->changed();
    return api::err::NoError;
}

// ---- notification requests ----

api::GSErrCode notify_attach(api::ModuleHandle handle, const void* header, std::uint32_t) {
    HostState* d = host_for(handle, "element notify attach");
    if (!d || !header) return api::err::BadParameter;
    const Element* e = element_of_header(d->model, header);
    if (!e) return api::err::BadIndex;
    d->watched.insert(e->guid);
    return api::err::NoError;
}

api::GSErrCode notify_detach(api::ModuleHandle handle, const void* header) {
    HostState* d = host_for(handle, "element notify detach");
    if (!d || !header) return api::err::BadParameter;
    const Element* e = element_of_header(d->model, header);
    if (!e) return api::err::BadIndex;
    d->watched.erase(e->guid);
    return api::err::NoError;
}

api::GSErrCode notify_list(api::ModuleHandle handle, GSHandle* headers, std::int32_t* count) {
    HostState* d = host_for(handle, "element notify list");
    if (!d || !headers || !count) return api::err::BadParameter;
    std::vector<const Element*> watched;
    for (const Element& e : d->model.elements)
        if (d->watched.count(e.guid)) watched.push_back(&e);
    *headers = BMAllocateHandle(std::int64_t(watched.size() * lh::Size), ALLOCATE_CLEAR, 0);
    if (!*headers) return api::err::BadParameter;
    std::vector<unsigned char> record(api::rec::element::Size);
    for (std::size_t i = 0; i < watched.size(); ++i) {
        fill_record(d->model.current_elements(), *watched[i], record.data());
        std::memcpy(**headers + i * lh::Size, record.data(), lh::Size);
    }
    *count = std::int32_t(watched.size());
    return api::err::NoError;
}

// ---- selection ----

api::GSErrCode selection_get(api::ModuleHandle handle, void* info, GSHandle* picks, std::int32_t) {
    HostState* d = host_for(handle, "selection get");
    if (!d || !info) return api::err::BadParameter;
    std::memset(info, 0, si::Size);
    if (picks) *picks = nullptr;
    std::vector<const Element*> selected;
    for (const GS::Guid& g : d->model.selection)
        if (const Element* e = std::as_const(d->model).current_elements().find(g)) selected.push_back(e);
    if (selected.empty()) return api::err::NoError;
    api::set<std::uint32_t>(info, si::Kind, kSelectionOfElements);
    api::set<std::int32_t>(info, si::Count, std::int32_t(selected.size()));
    if (!picks) return api::err::NoError;
    *picks = BMAllocateHandle(std::int64_t(selected.size() * pk::Size), ALLOCATE_CLEAR, 0);
    if (!*picks) return api::err::BadParameter;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        char* rec = **picks + i * pk::Size;
        api::set<std::uint32_t>(rec, pk::NeighbourId, layout::neighbour_id_of_type(selected[i]->type));
        api::set<GS::Guid>(rec, pk::Guid, selected[i]->guid);
        api::set<std::uint16_t>(rec, pk::InIndex, 1);
    }
    return api::err::NoError;
}

api::GSErrCode selection_set(api::ModuleHandle handle, GSHandle picks, std::int32_t count, bool select) {
    HostState* d = host_for(handle, "selection set");
    if (!d || count < 0) return api::err::BadParameter;
    std::vector<GS::Guid> named;
    if (count > 0) {
        if (!picks || BMGetHandleSize(picks) < std::int64_t(count) * std::int64_t(pk::Size)) return api::err::BadParameter;
        named.reserve(std::size_t(count));
        for (std::int32_t i = 0; i < count; ++i) {
            GS::Guid g = api::get<GS::Guid>(*picks + std::size_t(i) * pk::Size, pk::Guid);
            if (!std::as_const(d->model).current_elements().find(g)) return api::err::BadIndex;
            named.push_back(g);
        }
    }
    // The selection changes only by what it did not have (or had); a call that changes
    // nothing tells nobody. Large selections cost one pass, not one search per element.
    d->change_selection([&](std::vector<GS::Guid>& selection) {
        if (count == 0) {
            selection.clear();
            return;
        }
        std::unordered_set<GS::Guid> present(selection.begin(), selection.end());
        if (select) {
            for (const GS::Guid& g : named)
                if (present.insert(g).second) selection.push_back(g);
            return;
        }
        const std::unordered_set<GS::Guid> leaving(named.begin(), named.end());
        std::erase_if(selection, [&](const GS::Guid& g) { return leaving.count(g) != 0; });
    });
    d->settle();
    return api::err::NoError;
}

// ---- element sets ----

ElementSet* find_set(Model& m, const GS::Guid* guid) {
    if (!guid) return nullptr;
    for (ElementSet& s : m.element_sets)
        if (s.guid == *guid) return &s;
    return nullptr;
}

api::GSErrCode set_create(api::ModuleHandle handle, const GS::Guid* elements, std::int32_t count,
                          const void* user_data, GS::Guid* out) {
    HostState* d = host_for(handle, "element set create");
    if (!d || !out || count < 0 || (count > 0 && !elements)) return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("element set create"); scope != api::err::NoError) return scope;
    ElementSet s;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!std::as_const(d->model).current_elements().find(elements[i])) return api::err::BadIndex;
        s.elements.push_back(elements[i]);
    }
    if (user_data) s.user_data = user_data_of(user_data);
    s.guid = fresh_guid(d->model);
    *out = s.guid;
    d->model.element_sets.push_back(std::move(s));
    d->changed();
    return api::err::NoError;
}

api::GSErrCode set_delete(api::ModuleHandle handle, const GS::Guid* set) {
    HostState* d = host_for(handle, "element set delete");
    if (!d || !set) return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("element set delete"); scope != api::err::NoError) return scope;
    if (!find_set(d->model, set)) return api::err::BadIndex;
    std::erase_if(d->model.element_sets, [&](const ElementSet& s) { return s.guid == *set; });
    d->changed();
    return api::err::NoError;
}

api::GSErrCode set_get(api::ModuleHandle handle, const GS::Guid* set, GSHandle* elements, void* user_data) {
    HostState* d = host_for(handle, "element set get");
    if (!d || !set || !elements) return api::err::BadParameter;
    const ElementSet* s = find_set(d->model, set);
    if (!s) return api::err::BadIndex;
    if (user_data) fill_user_data(s->user_data.value_or(UserData{}), user_data);
    return give_guids(s->elements, elements);
}

api::GSErrCode set_list(api::ModuleHandle handle, const GS::Guid* element, GSHandle* sets) {
    HostState* d = host_for(handle, "element set list");
    if (!d || !sets) return api::err::BadParameter;
    std::vector<GS::Guid> out;
    for (const ElementSet& s : d->model.element_sets)
        if (!element || element->IsNull() ||
            std::find(s.elements.begin(), s.elements.end(), *element) != s.elements.end())
            out.push_back(s.guid);
    return give_guids(out, sets);
}

// ---- listing: the simulated host keeps no quantities ----

api::GSErrCode components_get(api::ModuleHandle handle, std::int32_t type, std::int32_t index, GSHandle* entries,
                              std::int32_t* count) {
    HostState* d = host_for(handle, "element components get");
    if (!d || !entries || !count) return api::err::BadParameter;
    if (!d->model.current_elements().at(type, index)) return api::err::BadIndex;
    *count = 0;
    *entries = BMAllocateHandle(0, 0, 0);
    return *entries ? api::err::NoError : api::err::BadParameter;
}

api::GSErrCode component_get(api::ModuleHandle handle, void*) {
    return host_for(handle, "component get") ? api::err::BadIndex : api::err::BadParameter;
}

api::GSErrCode listing_data_get(api::ModuleHandle handle, std::uint32_t, std::int32_t, std::int32_t, void*) {
    return host_for(handle, "listing data get") ? api::err::BadIndex : api::err::BadParameter;
}

// ---- edits ----

void move_point(Element& e, std::size_t offset, double dx, double dy) {
    e.set_field<double>(offset, e.field<double>(offset) + dx);
    e.set_field<double>(offset + 8, e.field<double>(offset + 8) + dy);
}

// Drags an element by (dx, dy, dz). Openings move with their wall and are not dragged alone.
bool drag(Element& e, double dx, double dy, double dz) {
    switch (e.type) {
    case kWallType:
        move_point(e, el::WallStart, dx, dy);
        move_point(e, el::WallEnd, dx, dy);
        e.set_field<double>(el::WallBaseHeight, e.field<double>(el::WallBaseHeight) + dz);
        return true;
    case kObjectType:
    case 7:
        move_point(e, el::ObjectPosition, dx, dy);
        e.set_field<double>(el::ObjectLevel, e.field<double>(el::ObjectLevel) + dz);
        return true;
    default: return false;
    }
}

api::GSErrCode element_edit(api::ModuleHandle handle, GSHandle picks, std::int32_t count, const void* edit) {
    namespace ed = api::rec::edit;
    HostState* d = host_for(handle, "element edit");
    if (!d || !edit || count < 0 || (count > 0 && (!picks || BMGetHandleSize(picks) < std::int64_t(count) * std::int64_t(pk::Size))))
        return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("element edit"); scope != api::err::NoError) return scope;
    const auto code = api::get<std::uint32_t>(edit, ed::Code);
    if (code != api::code::DRAG) return unsupported(*d, "element edit", code);
    const double dx = api::get<double>(edit, ed::End) - api::get<double>(edit, ed::Begin);
    const double dy = api::get<double>(edit, ed::End + 8) - api::get<double>(edit, ed::Begin + 8);
    const double dz = api::get<double>(edit, ed::End + 16) - api::get<double>(edit, ed::Begin + 16);
    std::vector<Element*> targets;
    for (std::int32_t i = 0; i < count; ++i) {
        Element* e = d->model.current_elements().find(api::get<GS::Guid>(*picks + std::size_t(i) * pk::Size, pk::Guid));
        if (!e) return api::err::BadIndex;
        if (std::string why = refusal(d->model, *e); !why.empty()) {
            d->add_log("element edit refused: " + why);
            return api::err::BadParameter;
        }
        targets.push_back(e);
    }
    for (Element* e : targets) {
        Element moved = *e;
        if (!drag(moved, dx, dy, dz)) return unsupported(*d, "element edit of that element type", code);
    }
    for (Element* e : targets) {
        Element former = *e;
        drag(*e, dx, dy, dz);
        d->changed();
        notify(*d, notification::Edit, *e, std::move(former));
    }
    d->settle();
    return api::err::NoError;
}

api::GSErrCode report_write(api::ModuleHandle handle, const char* text, bool) {
    HostState* d = host_for(handle, "report write");
    if (!d || !text) return api::err::BadParameter;
    d->add_log(std::string("report: ") + text);
    return api::err::NoError;
}

// ---- links ----

api::GSErrCode links_get(api::ModuleHandle handle, const GS::Guid* element, GSHandle* links) {
    HostState* d = host_for(handle, "element links get");
    if (!d || !element || !links) return api::err::BadParameter;
    if (!std::as_const(d->model).current_elements().find(*element)) {
        // A deleted element keeps its links while its deletion is being told.
        if (!d->deleted_element(*element)) return api::err::BadIndex;
        return give_guids(d->deleted_links(*element), links);
    }
    return give_guids(d->model.element_links.linked(*element), links);
}

api::GSErrCode element_link(api::ModuleHandle handle, const GS::Guid* from, const GS::Guid* to, std::uint32_t) {
    HostState* d = host_for(handle, "element link");
    if (!d || !from || !to || *from == *to) return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("element link"); scope != api::err::NoError) return scope;
    const ElementStore& store = std::as_const(d->model).current_elements();
    if (!store.find(*from) || !store.find(*to)) return api::err::BadIndex;
    d->model.element_links.insert({*from, *to});
    d->changed();
    return api::err::NoError;
}

}  // namespace

void bind_element_relations(api::FunctionTable& table) {
    put<api::fn::ElementUserDataGet>(table, api::ElementUserDataGet, &user_data_get);
    put<api::fn::ElementUserDataClear>(table, api::ElementUserDataClear, &user_data_clear);
    put<api::fn::ElementNotifyAttach>(table, api::ElementNotifyAttach, &notify_attach);
    put<api::fn::ElementNotifyDetach>(table, api::ElementNotifyDetach, &notify_detach);
    put<api::fn::ElementNotifyList>(table, api::ElementNotifyList, &notify_list);
    put<api::fn::SelectionGet>(table, api::SelectionGet, &selection_get);
    put<api::fn::SelectionSet>(table, api::SelectionSet, &selection_set);
    put<api::fn::ElementSetCreate>(table, api::ElementSetCreate, &set_create);
    put<api::fn::ElementSetDelete>(table, api::ElementSetDelete, &set_delete);
    put<api::fn::ElementSetGet>(table, api::ElementSetGet, &set_get);
    put<api::fn::ElementSetList>(table, api::ElementSetList, &set_list);
    put<api::fn::ElementComponentsGet>(table, api::ElementComponentsGet, &components_get);
    put<api::fn::ComponentGet>(table, api::ComponentGet, &component_get);
    put<api::fn::ListingDataGet>(table, api::ListingDataGet, &listing_data_get);
    put<api::fn::ElementEdit>(table, api::ElementEdit, &element_edit);
    put<api::fn::ReportWrite>(table, api::ReportWrite, &report_write);
    put<api::fn::ElementLinksGet>(table, api::ElementLinksGet, &links_get);
    put<api::fn::ElementLink>(table, api::ElementLink, &element_link);
}

}  // namespace host::services
