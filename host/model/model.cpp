#include "host/model/model.h"

#include "host/model/text.h"

namespace host {

namespace {
struct TypeName {
    std::int32_t type;
    const char* name;
};
constexpr TypeName kElementTypes[] = {{1, "wall"}, {6, "object"}, {25, "cut_plane"}, {33, "elevation"}};
}  // namespace

std::optional<std::int32_t> element_type_from_name(const std::string& name) {
    for (const auto& t : kElementTypes)
        if (name == t.name) return t.type;
    return std::nullopt;
}

std::string element_type_name(std::int32_t type) {
    for (const auto& t : kElementTypes)
        if (t.type == type) return t.name;
    return std::to_string(type);
}

Model::Model() {
    // A new project has its floor plan open.
    current_database = View{1, 0, 1, "Floor Plan"};
    current_window = current_database;
    databases.push_back(current_database);
}

std::int32_t Model::find_part_by_name(const std::u16string& name) const {
    for (std::size_t i = 0; i < library.size(); ++i)
        if (library[i].name == name) return std::int32_t(i + 1);
    return 0;
}

std::int32_t Model::find_part_by_file(const std::u16string& file_name) const {
    for (std::size_t i = 0; i < library.size(); ++i)
        if (text::equal_ignoring_case(library[i].file_name, file_name)) return std::int32_t(i + 1);
    return 0;
}

LibraryPart* Model::part(std::int32_t library_index) {
    if (library_index < 1 || std::size_t(library_index) > library.size()) return nullptr;
    return &library[std::size_t(library_index) - 1];
}

const LibraryPart* Model::part(std::int32_t library_index) const {
    return const_cast<Model*>(this)->part(library_index);
}

const Story* Model::story(std::int16_t index) const {
    for (const Story& s : stories)
        if (s.index == index) return &s;
    return nullptr;
}

const Element* Model::element(const GS::Guid& guid) const {
    if (!element_index_valid_) {
        element_index_.clear();
        for (std::size_t i = 0; i < elements.size(); ++i) element_index_.emplace(elements[i].guid, i);
        element_index_valid_ = true;
    }
    auto it = element_index_.find(guid);
    return it == element_index_.end() ? nullptr : &elements[it->second];
}

void Model::elements_changed() { element_index_valid_ = false; }

bool Model::operator==(const Model& o) const {
    return stories == o.stories && current_story == o.current_story && layers == o.layers && library == o.library &&
           library_folders == o.library_folders && databases == o.databases &&
           current_database == o.current_database && current_window == o.current_window && info == o.info &&
           sharing == o.sharing && elements == o.elements && selection == o.selection &&
           module_data == o.module_data && view_options == o.view_options && same_attributes(o);
}

bool Model::same_attributes(const Model& o) const {
    return pens == o.pens && layers == o.layers && line_types == o.line_types && fills == o.fills &&
           composites == o.composites && materials == o.materials && cities == o.cities &&
           layer_combinations == o.layer_combinations && current_layer_combination == o.current_layer_combination &&
           zone_categories == o.zone_categories && fonts == o.fonts && profiles == o.profiles;
}

}  // namespace host
