// The host's element relations: links, a wall's connection lists, the former state during
// a notification and the GUID behind a stored element id. Every handle the host hands out
// is read only as far as its own size reaches, whatever count comes with it, and is freed
// here on every path.
#include "elements/element_links.h"

#include <algorithm>
#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "elements/plan.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

namespace wr = api::rec::wall_relations;

// A host handle the add-on must free, whichever way the reading ends.
class owned_handle {
public:
    owned_handle() = default;
    explicit owned_handle(GSHandle h) : h_(h) {}
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;
    ~owned_handle() {
        if (h_) BMKillHandle(&h_);
    }
    GSHandle* out() { return &h_; }
    std::size_t size() const { return h_ ? std::size_t(BMGetHandleSize(h_)) : 0; }
    const char* bytes() const { return h_ ? *h_ : nullptr; }

private:
    GSHandle h_ = nullptr;
};

// The items of one list of the relations record: at most what its handle holds.
void read_connection_list(const owned_handle& items, std::int32_t count, std::vector<wall_connection>& out) {
    out.clear();
    if (count <= 0) return;
    const std::size_t n = std::min(std::size_t(count), items.size() / wr::ItemSize);
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char* item = items.bytes() + i * wr::ItemSize;
        out.push_back({api::get<API_Guid>(item, wr::ItemGuid), api::get<std::uint8_t>(item, wr::ItemFlag) != 0});
    }
}

}  // namespace

bool linked_elements(const API_Guid& element, std::vector<API_Guid>& out) {
    out.clear();
    owned_handle links;
    if (host::call<api::fn::ElementLinksGet>(api::ElementLinksGet, &element, links.out()) != api::err::NoError)
        return false;
    const std::size_t n = links.size() / sizeof(API_Guid);
    out.resize(n);
    if (n) std::memcpy(static_cast<void*>(out.data()), links.bytes(), n * sizeof(API_Guid));
    return true;
}

element_holder first_linked_element(const API_Guid& element, std::uint32_t type, bool (*wanted)(const Archi_element&)) {
    std::vector<API_Guid> links;
    if (!linked_elements(element, links)) return nullptr;
    Archi_plan& plan = application().project().plan();
    for (const API_Guid& guid : links) {
        element_holder linked(plan.element_by_guid(guid, type));
        if (linked && wanted(*linked)) return linked;
    }
    return nullptr;
}

bool link_elements(const API_Guid& from, const API_Guid& to) {
    return host::call<api::fn::ElementLink>(api::ElementLink, &from, &to, std::uint32_t(0)) == api::err::NoError;
}

bool wall_relations(const API_Guid& wall, wall_connections& out) {
    for (auto& list : out.lists) list.clear();
    api::Record<wr::Size> record;
    const api::GSErrCode error = host::call<api::fn::ElementRelationsGet>(
        api::ElementRelationsGet, &wall, std::int32_t(element_type::wall), record.data());
    // The handles are taken over before the answer is looked at: a refusing host may still
    // have filled some.
    std::array<owned_handle, 4> items;
    for (std::size_t k = 0; k < items.size(); ++k)
        *items[k].out() = record.get<GSHandle>(k * wr::ListSize + wr::Items);
    if (error != api::err::NoError) return false;
    for (std::size_t k = 0; k < items.size(); ++k)
        read_connection_list(items[k], record.get<std::int32_t>(k * wr::ListSize + wr::Count), out.lists[k]);
    return true;
}

bool in_connection_list(const API_Guid& wall, const std::vector<wall_connection>& list) {
    return std::any_of(list.begin(), list.end(), [&](const wall_connection& c) { return c.guid == wall; });
}

bool element_id_to_guid(std::uint32_t type, std::int32_t id, API_Guid& out) {
    API_Guid guid;
    if (host::call<api::fn::ElementIdToGuid>(api::ElementIdToGuid, std::int32_t(type), id, &guid) != api::err::NoError)
        return false;
    out = guid;
    return true;
}

bool notify_parent_element(host_record& record) {
    return host::call<api::fn::NotifyParentElementGet>(api::NotifyParentElementGet, record.data()) ==
           api::err::NoError;
}

}  // namespace Archi_frame
