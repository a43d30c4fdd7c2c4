// The project the simulated host holds: stories, layers, the loaded library, windows and
// databases, project and sharing information, elements and the selection, and the
// add-on's module data. The model is plain data; the host's services read and change it,
// and project files (project_file.h) load and save it whole.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "host/model/attributes.h"
#include "host/model/drawing_link.h"
#include "host/model/element_store.h"
#include "host/model/model3d.h"
#include "host/model/library.h"
#include "host/model/link_set.h"
#include "platform/gsroot/Guid.hpp"

namespace host {

struct Story {
    std::int16_t index = 0;
    double level = 0;
    std::string name;  // UTF-8
    bool operator==(const Story&) const = default;
};

struct Layer {
    std::int32_t index = 0;  // attribute index, from 1
    std::string name;
    bool locked = false;
    bool hidden = false;
    bool outside_workspace = false;  // not in the user's workspace (shared projects)
    bool operator==(const Layer&) const = default;
};

// A window or database of the project, by the host's type number (1 floor plan, 2
// section, 3 detail, 10 elevation, ...) and its index among those of its type.
struct View {
    std::int32_t type = 1;
    std::int32_t index = 0;
    std::uint32_t number = 0;  // the database's own number
    std::string name;
    double scale = 100.0;                        // drawing scale, 1:scale
    std::optional<std::array<double, 4>> zoom;   // min x, min y, max x, max y; none: the content
    bool operator==(const View&) const = default;
};

// Whether two views are of the same database, whatever scale or zoom their copies carry.
inline bool same_database(const View& a, const View& b) { return a.type == b.type && a.number == b.number; }

// Host element type ids by the names project files may use ("wall" 1, "object" 6, ...).
constexpr std::int32_t kWallType = 1;
constexpr std::int32_t kWindowType = 4;
constexpr std::int32_t kDoorType = 5;
constexpr std::int32_t kObjectType = 6;
constexpr std::int32_t kLampType = 7;
constexpr std::int32_t kDimensionType = 11;
constexpr std::int32_t kLabelType = 16;
constexpr std::int32_t kHatchType = 18;
std::optional<std::int32_t> element_type_from_name(const std::string& name);
std::string element_type_name(std::int32_t type);  // the number as text when it has no name

// One user of a shared project.
struct ProjectUser {
    std::int16_t number = 0;
    std::string name1;  // UTF-8; the login name
    std::string name2;  // the full name
    bool flag = false;  // signed in
    bool operator==(const ProjectUser&) const = default;
};

// Shared-project state: whether the project is shared and connected, the rights the
// current user has by the GUID of the kind of object they guard, and the reservations.
struct Sharing {
    bool shared = false;
    bool online = true;   // the connection test
    bool mode = true;     // the second connection test
    std::int16_t current_user = 0;
    std::vector<ProjectUser> users;
    std::set<GS::Guid> first_rights;   // kinds the first right test grants
    std::set<GS::Guid> second_rights;  // kinds the second right test grants
    // Reservation status of a kind: 1 free, 2 held by the current user, 3 held by another.
    std::map<GS::Guid, std::int32_t> reservations;
    bool operator==(const Sharing&) const = default;
};

struct ProjectInfo {
    bool untitled = true;
    std::string location;  // the project file, a native path; empty when untitled
    bool operator==(const ProjectInfo&) const = default;
};

// Data an add-on stores in the project under a name.
struct ModuleData {
    std::int32_t version = 0;
    std::uint16_t platform = 22359;
    std::vector<std::uint8_t> bytes;
    bool operator==(const ModuleData&) const = default;
};

constexpr std::size_t kViewOptionsSize = 72;

class Model {
public:
    Model();

    std::vector<Story> stories;
    std::int16_t current_story = 0;
    // Attribute tables by type: 1 pens, 2 layers, 3 line types, 4 fills, 5 composites,
    // 6 materials, 7 cities, 8 layer combinations, 9 zone categories, 10 fonts, 11 profiles.
    std::vector<NamedAttribute> pens;
    std::vector<Layer> layers;
    std::vector<NamedAttribute> line_types;
    std::vector<Fill> fills;
    std::vector<Composite> composites;
    std::vector<Material> materials;
    std::vector<NamedAttribute> cities;
    std::vector<LayerCombination> layer_combinations;
    std::int16_t current_layer_combination = 0;  // 0 when the layers follow none
    std::vector<NamedAttribute> zone_categories;
    std::vector<NamedAttribute> fonts;
    std::vector<NamedAttribute> profiles;
    std::vector<LibraryPart> library;     // library index = position + 1
    std::vector<std::string> library_folders;  // native paths of the loaded libraries
    std::vector<View> databases;          // every database of the project
    View current_database;
    View current_window;
    ProjectInfo info;
    Sharing sharing;
    ElementStore elements;
    std::vector<GS::Guid> selection;      // in the order the user picked
    std::vector<ElementSet> element_sets;
    std::map<std::int32_t, Element> element_defaults;  // by type, as the add-on changed them
    LinkSet element_links;  // (from, to); read both ways
    // The elements of the databases other than the floor plan (sections, elevations,
    // details, worksheets), by the database's number; `elements` is the floor plan's.
    std::map<std::uint32_t, ElementStore> database_elements;
    std::map<GS::Guid, DrawingLink> drawing_links;  // by the placed drawing's GUID
    std::map<std::u16string, ModuleData> module_data;  // by name (UTF-16)
    std::array<std::uint8_t, kViewOptionsSize> view_options{};
    // The working units' length unit (api::rec::length_unit), which the user sets in the host's
    // preferences; the add-on only reads it.
    std::uint32_t length_unit = 0;
    // The 3D model the host built last for each element it was asked about; built again on
    // every ask, so it is never compared as project state.
    Model3D model3d;

    // Library parts: 1-based index, or 0 when absent.
    std::int32_t find_part_by_name(const std::u16string& name) const;
    std::int32_t find_part_by_file(const std::u16string& file_name) const;
    LibraryPart* part(std::int32_t library_index);
    const LibraryPart* part(std::int32_t library_index) const;

    const Story* story(std::int16_t index) const;
    // Floor-plan elements by GUID.
    const Element* element(const GS::Guid& guid) const { return elements.find(guid); }
    Element* element(const GS::Guid& guid) { return elements.find(guid); }
    // An element of any database by GUID: the floor plan's or a drawing's.
    const Element* element_of_any_database(const GS::Guid& guid) const;
    // The elements of the current database, which the element services work on.
    ElementStore& current_elements();
    const ElementStore& current_elements() const;

    bool operator==(const Model& o) const;
    bool same_attributes(const Model& o) const;
};

// Every part of the project but the elements of its databases and the 3D models (which are
// built again on every ask), one by one: an undo step keeps the parts it changed. The
// elements are kept element by element (the floor plan's) or database by database (the
// other databases'), as far as a step touched them.
inline constexpr auto model_parts = std::make_tuple(
    &Model::stories, &Model::current_story, &Model::pens, &Model::layers, &Model::line_types, &Model::fills,
    &Model::composites, &Model::materials, &Model::cities, &Model::layer_combinations,
    &Model::current_layer_combination, &Model::zone_categories, &Model::fonts, &Model::profiles, &Model::library,
    &Model::library_folders, &Model::databases, &Model::current_database, &Model::current_window, &Model::info,
    &Model::sharing, &Model::selection, &Model::element_sets, &Model::element_defaults, &Model::element_links,
    &Model::drawing_links, &Model::module_data, &Model::view_options, &Model::length_unit);

// Calls f(i, member) for each of the parts, i counting from 0.
template <typename F>
void each_model_part(F&& f) {
    std::apply([&](auto... part) {
        std::size_t i = 0;
        (f(i++, part), ...);
    }, model_parts);
}

}  // namespace host
