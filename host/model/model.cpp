// Element type names, and the model's part, story and element store lookups and comparisons.
#include "host/model/model.h"

#include "host/model/text.h"

namespace host {

namespace {
struct TypeName {
    std::int32_t type;
    const char* name;
};
// Searched from the front in both directions, by name and by code. The codes have gaps (27, 31 and
// 34 are absent), so a code can't serve as an index into the table.
constexpr TypeName kElementTypes[] = {
    {1, "wall"},           {2, "column"},           {3, "beam"},         {4, "window"},
    {5, "door"},           {6, "object"},           {7, "lamp"},         {8, "slab"},
    {9, "roof"},           {10, "mesh"},            {11, "dimension"},   {12, "radial_dimension"},
    {13, "level_dimension"}, {14, "angle_dimension"}, {15, "text"},      {16, "label"},
    {17, "zone"},          {18, "hatch"},           {19, "line"},        {20, "polyline"},
    {21, "arc"},           {22, "circle"},          {23, "spline"},      {24, "hotspot"},
    {25, "cut_plane"},     {26, "camera"},          {28, "group"},       {29, "section"},
    {30, "placed_drawing"}, {32, "detail"},         {33, "elevation"},   {35, "worksheet"}};
}  // namespace

// The match is exact, case included: "wall" gives 1, while "Wall" gives nullopt.
std::optional<std::int32_t> element_type_from_name(const std::string& name) {
    for (const auto& t : kElementTypes)
        if (name == t.name) return t.type;
    return std::nullopt;
}

// A code outside the table comes back as its decimal digits, so 27 gives "27";
// element_type_from_name does not turn such text back into a code.
std::string element_type_name(std::int32_t type) {
    for (const auto& t : kElementTypes)
        if (t.type == type) return t.name;
    return std::to_string(type);
}

Model::Model() {
    // A new project has its floor plan open.
    View plan;
    plan.number = 1;
    plan.name = "Floor Plan";
    // The plan must be the first entry of databases: current_elements compares the current
    // database's type and number with that entry to choose the main element store.
    current_database = plan;
    current_window = current_database;
    databases.push_back(current_database);
}

// Answers a 1-based index, with 0 for no match. Deleted parts are passed over but still counted,
// so the indexes of the parts after them stay put. The first match wins, and case matters here,
// unlike in find_part_by_file.
std::int32_t Model::find_part_by_name(const std::u16string& name) const {
    for (std::size_t i = 0; i < library.size(); ++i)
        if (library[i].name == name && !library[i].deleted) return std::int32_t(i + 1);
    return 0;
}

std::int32_t Model::find_part_by_file(const std::u16string& file_name) const {
    for (std::size_t i = 0; i < library.size(); ++i)
        if (text::equal_ignoring_case(library[i].file_name, file_name) && !library[i].deleted) return std::int32_t(i + 1);
    return 0;
}

LibraryPart* Model::part(std::int32_t library_index) {
    // The lower bound is tested first, so zero and negative indexes never reach the unsigned cast.
    // Index 1 is library[0]. A deleted part is still answered, since placed elements keep its
    // index.
    if (library_index < 1 || std::size_t(library_index) > library.size()) return nullptr;
    return &library[std::size_t(library_index) - 1];
}

const LibraryPart* Model::part(std::int32_t library_index) const {
    // The other overload only looks the part up, so casting const away here changes nothing.
    return const_cast<Model*>(this)->part(library_index);
}

// Matches the story's own index field, not its position in the list; null when no story has it.
const Story* Model::story(std::int16_t index) const {
    for (const Story& s : stories)
        if (s.index == index) return &s;
    return nullptr;
}

const Element* Model::element_of_any_database(const GS::Guid& guid) const {
    // The main store is asked first, then the stores of the other databases.
    if (const Element* e = elements.find(guid)) return e;
    for (const auto& [number, store] : database_elements)
        if (const Element* e = store.find(guid)) return e;
    return nullptr;
}

ElementStore& Model::current_elements() {
    if (current_database.type == databases.front().type && current_database.number == databases.front().number)
        return elements;
    // The first request for a database without a store creates an empty one, so the caller can add
    // elements to it.
    return database_elements[current_database.number];
}

const ElementStore& Model::current_elements() const {
    // A const model can't gain a store, so a database without one is answered with this shared
    // empty store.
    static const ElementStore none;
    if (current_database.type == databases.front().type && current_database.number == databases.front().number)
        return elements;
    auto it = database_elements.find(current_database.number);
    return it == database_elements.end() ? none : it->second;
}

// A new field of the model takes part in comparison only once it is added here or in
// same_attributes.
bool Model::operator==(const Model& o) const {
    return stories == o.stories && current_story == o.current_story && layers == o.layers && library == o.library &&
           library_folders == o.library_folders && databases == o.databases &&
           current_database == o.current_database && current_window == o.current_window && info == o.info &&
           sharing == o.sharing && elements == o.elements && selection == o.selection &&
           element_sets == o.element_sets && element_defaults == o.element_defaults &&
           element_links == o.element_links && database_elements == o.database_elements &&
           drawing_links == o.drawing_links &&
           module_data == o.module_data && view_options == o.view_options && length_unit == o.length_unit &&
           same_attributes(o);
}

// The chosen layer combination counts too, so switching it alone makes two models differ.
bool Model::same_attributes(const Model& o) const {
    return pens == o.pens && layers == o.layers && line_types == o.line_types && fills == o.fills &&
           composites == o.composites && materials == o.materials && cities == o.cities &&
           layer_combinations == o.layer_combinations && current_layer_combination == o.current_layer_combination &&
           zone_categories == o.zone_categories && fonts == o.fonts && profiles == o.profiles;
}

}  // namespace host
