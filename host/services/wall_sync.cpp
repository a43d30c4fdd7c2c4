// The services a wall-following add-on leans on: a wall's connection lists derived from the
// walls' geometry (150), the state a notified element had before its change (151), and
// the element an older stored id names (152).
#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/element_exchange.h"
#include "host/services/element_services.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace wr = api::rec::wall_relations;
namespace lh = api::rec::header;

// Works for walls only. It finds the wall, derives its four connection lists, and hands each one
// over in the record as a count and a newly allocated handle. No copy of the handles is kept here.
api::GSErrCode relations_get(api::ModuleHandle handle, const GS::Guid* element, std::int32_t type, void* relations) {
    HostState* d = host_for(handle, "element relations get");
    if (!d || !element || !relations) return api::err::BadParameter;
    // Cleared before the checks that can still refuse, so a caller who gets an error after this
    // point reads zero counts and null handles.
    std::memset(relations, 0, wr::Size);
    if (type != kWallType) {
        d->add_log("element relations get refused: the host keeps connections of walls only (type " +
                   std::to_string(type) + ")");
        return api::err::BadParameter;
    }
    const ElementStore& store = d->model.current_elements();
    const Element* wall = store.find(*element);
    if (!wall || wall->type != kWallType) return api::err::BadIndex;
    Wall_connection_lists lists;
    // The index kept in the host state describes the model's main element store, recognised here
    // by its address. When another store is current, a temporary index is built for this one call,
    // so the kept index is not disturbed.
    if (&store == &d->model.elements) {
        d->wall_index.make_current(store);
        if (!d->wall_index.connections(*element, lists)) return api::err::BadIndex;
    } else {
        Wall_index other;
        other.build(store);
        if (!other.connections(*element, lists)) return api::err::BadIndex;
    }
    std::array<GSHandle, 4> handles{};
    for (std::size_t k = 0; k < lists.size(); ++k) {
        // One block per list, its length times ItemSize, zeroed so that bytes not set below read
        // as zero.
        handles[k] = BMAllocateHandle(std::int64_t(lists[k].size() * wr::ItemSize), ALLOCATE_CLEAR, 0);
        if (!handles[k]) {
            for (GSHandle h : handles) BMKillHandle(&h);
            return api::err::BadParameter;
        }
        for (std::size_t i = 0; i < lists[k].size(); ++i) {
            char* item = *handles[k] + i * wr::ItemSize;
            api::set<GS::Guid>(item, wr::ItemGuid, lists[k][i].wall);
            api::set<std::uint8_t>(item, wr::ItemFlag, lists[k][i].flag ? 1 : 0);
        }
    }
    // The record is written in a second pass, after all four allocations succeeded, so it is never
    // left half filled.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        char* list = static_cast<char*>(relations) + k * wr::ListSize;
        api::set<std::int32_t>(list, wr::Count, std::int32_t(lists[k].size()));
        api::set<GSHandle>(list, wr::Items, handles[k]);
    }
    return api::err::NoError;
}

// Answers only while a notification is running that carries a former state. The record must name
// the notified element by its guid. Its type may be 0, which matches whatever type the element
// has.
api::GSErrCode notify_parent_get(api::ModuleHandle handle, void* record) {
    HostState* d = host_for(handle, "notify parent element get");
    if (!d || !record) return api::err::BadParameter;
    const Element_notification* now = d->notification_now();
    const auto type = api::get<std::int32_t>(record, lh::Type);
    if (!now || !now->former || now->guid != api::get<GS::Guid>(record, lh::Guid) || (type != 0 && type != now->type))
        return api::err::BadIndex;
    // The former state goes into the same record that supplied the guid and type.
    fill_record(d->model.current_elements(), *now->former, record);
    return api::err::NoError;
}

// An element id is the database index an element's header carries; indices count within
// each type, so an id names an element only together with its type.
api::GSErrCode id_to_guid(api::ModuleHandle handle, std::int32_t type, std::int32_t id, GS::Guid* guid) {
    HostState* d = host_for(handle, "element id to guid");
    if (!d || !guid) return api::err::BadParameter;
    *guid = GS::NULLGuid;
    // Ids of zero or below are not looked up, and a failed lookup leaves the null guid set above.
    const Element* e = id > 0 ? d->model.current_elements().at(type, id) : nullptr;
    if (!e) return api::err::BadIndex;
    *guid = e->guid;
    return api::err::NoError;
}

}  // namespace

void bind_wall_sync(api::FunctionTable& table) {
    put<api::fn::ElementRelationsGet>(table, api::ElementRelationsGet, &relations_get);
    put<api::fn::NotifyParentElementGet>(table, api::NotifyParentElementGet, &notify_parent_get);
    put<api::fn::ElementIdToGuid>(table, api::ElementIdToGuid, &id_to_guid);
}

}  // namespace host::services
