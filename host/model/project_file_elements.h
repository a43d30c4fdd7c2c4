// The elements of a project file: walls of the three kinds with their windows and doors,
// objects, other elements by type, for the floor plan and for every other database,
// element sets and links, and changed element defaults. Typed
// members give what a user writes by hand; the bytes of a record or memo that no typed
// member expresses travel as hex, so that what the add-on wrote reads back the same.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "host/model/model.h"
#include "platform/gsroot/Guid.hpp"

namespace host {

// Reads the members "walls", "objects", "elements" and "element_counts" (the floor plan's
// elements), "database_elements" (those of the other databases, a section each),
// "element_sets", "element_links" and "element_defaults" of a project into `m`, whose
// stories, layers, library, attributes and databases are read already. Throws
// JsonFormatError at the offending value.
void elements_from_json(const nlohmann::json& project, Model& m);
// Writes the element members of `m` into the project object.
void elements_to_json(const Model& m, nlohmann::json& project);

// One element as the project file gives it: a wall without its windows and doors, a window
// or door as its wall lists it, an object, or another element.
nlohmann::json element_to_json(const Model& m, const Element& e);

// A non-null or null GUID from its text.
GS::Guid guid_from(const nlohmann::json& j, const std::string& pointer);

// The user data an add-on stored with an element, a set or an attribute, as a project file
// gives it ("version", "platform", "flags", "extra", "hex"), and back.
UserData user_data_from(const nlohmann::json& j, const std::string& pointer);
nlohmann::json user_data_json(const UserData& u);
// Geometry of a wall record: the plan length from start to end, and the length along its
// reference line (the arc for a curved wall).
double wall_length(const Element& wall);
double wall_reference_length(const Element& wall);

}  // namespace host
