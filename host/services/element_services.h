// Pieces the element services share: finding the element a header or record names, the
// checks a host makes before an element is changed, and the element notifications it
// queues for the add-on's handlers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/services/service_util.h"

namespace host::services {

// Element notification codes.
namespace notification {
constexpr std::uint32_t New = 1;
constexpr std::uint32_t Copy = 2;
constexpr std::uint32_t Change = 3;
constexpr std::uint32_t Edit = 4;
constexpr std::uint32_t Delete = 5;
}  // namespace notification

// The element a header names: by its GUID (a type other than 0 must agree), or by type
// and index when the GUID is null. Null when there is none. Read as it is, it is not noted
// by the undo journal (nor by a watch); one to change is, as it is before the change.
const Element* element_of_header(const Model& m, const void* header);
Element* element_to_change(Model& m, const void* header);
// Whether the element meets every api::element_filter flag.
bool passes_filter(const Model& m, const Element& e, std::uint32_t flags);
// Why the add-on may not change or delete the element (its layer or itself locked, or
// reserved by another user); empty when it may.
std::string refusal(const Model& m, const Element& e);
// Queues the notification for the batch delivered after the add-on's call returns: to the
// handler installed for the element's type (or every type) and to the watched-element
// handler when the element is watched.
// `former` is the element's state before a change, which slot 151 hands out while the
// notification is delivered.
void notify(HostState& d, std::uint32_t code, const Element& e, std::optional<Element> former = std::nullopt);
// Removes an element and what goes with it (a wall's openings, its links, selection and
// watch), notifying each removal; its last state and links stay readable (element get,
// links get) until the batch telling of the removal has been delivered.
void remove_element(HostState& d, const GS::Guid& guid);

// A GUID for a new element or set: the next of the run's seeded sequence (guid_source.h)
// that the project does not hold yet.
GS::Guid fresh_guid(const Model& m);
// A new handle of the GUIDs (the caller kills it; its size tells the count).
api::GSErrCode give_guids(const std::vector<GS::Guid>& guids, GSHandle* out);
// A new handle holding `bytes`; null when there are none to give.
char** bytes_handle(const void* bytes, std::size_t size);

// Binders of the element services.
void bind_elements(api::FunctionTable& table);
void bind_element_relations(api::FunctionTable& table);
void bind_wall_sync(api::FunctionTable& table);  // 150-152

}  // namespace host::services
