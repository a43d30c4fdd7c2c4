// The host's relations between elements, as the framing code uses them: links between
// elements (a wall and its frame, walls that meet), a wall's four connection lists, the
// state an element had before the change being notified, and the GUID of an element by
// the id older stored rows keep.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "elements/element.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {

// The GUIDs linked to an element, either way, in the host's order; false (out empty) when
// the host refuses.
bool linked_elements(const API_Guid& element, std::vector<API_Guid>& out);
// Links one element to another (flags 0); false when the host refuses.
bool link_elements(const API_Guid& from, const API_Guid& to);

// The first element linked to `element`, in the host's order, that the project's plan reads
// as the host type and that `wanted` accepts; null when there is none or the host refuses
// the links. The caller owns it.
element_holder first_linked_element(const API_Guid& element, std::uint32_t type, bool (*wanted)(const Archi_element&));

// The first element linked to `element` that the plan reads as the host type and that is a
// T; null when none. The caller owns it.
template <typename T>
std::unique_ptr<T> first_linked(const API_Guid& element, std::uint32_t type) {
    element_holder found = first_linked_element(
        element, type, [](const Archi_element& e) { return dynamic_cast<const T*>(&e) != nullptr; });
    T* wanted = dynamic_cast<T*>(found.get());
    if (wanted) found.release();
    return std::unique_ptr<T>(wanted);
}

// One item of a connection list: the connected wall and the item's flag.
struct wall_connection {
    API_Guid guid;
    bool flag = false;
};

// A wall's connection lists: [0] walls at its start, [1] at its end (flag: the partner
// meets with its start), [2] walls whose side this wall's end abuts (flag: this wall's
// start abuts), [3] walls whose end abuts this wall's side (flag: the partner's start).
struct wall_connections {
    std::array<std::vector<wall_connection>, 4> lists;
};

// The host's connections of the wall (element type 1); false when the host refuses. The
// host's handles are read within their sizes and freed.
bool wall_relations(const API_Guid& wall, wall_connections& out);

// True when the GUID is in the list.
bool in_connection_list(const API_Guid& wall, const std::vector<wall_connection>& list);

// The GUID of the element of that type with that stored id (ids count within each type);
// false when the host knows none.
bool element_id_to_guid(std::uint32_t type, std::int32_t id, API_Guid& out);

// During a change notification: the element's former state into the record, whose head
// names the element (type and GUID); false when the host has none.
bool notify_parent_element(host_record& record);

}  // namespace Archi_frame
