// The project's attribute tables as the host's attribute services answer them (70, 71,
// 170-173), and how project files hold them. Indices are the host's attribute indices,
// from 1; an index may be missing (a deleted attribute), so a type's count is its highest
// index. Layers are declared in model.h with the rest of the plan's organisation.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/model/element_store.h"
#include "platform/gsroot/Guid.hpp"

namespace host {

class Model;

// An attribute the host keeps as a name and a flags word only: pens, line types, cities,
// zone categories, fonts and profiles.
struct NamedAttribute {
    std::int32_t index = 0;
    std::string name;  // UTF-8
    std::int16_t flags = 0;
    bool operator==(const NamedAttribute&) const = default;
};

struct Fill {
    std::int32_t index = 0;
    std::string name;  // UTF-8
    std::int32_t kind = 0;
    std::array<std::uint8_t, 8> pattern{};
    bool operator==(const Fill&) const = default;
};

struct Material {
    std::int32_t index = 0;
    std::string name;      // UTF-8
    std::int32_t fill = 0; // fill index; 0 for none
    double red = 0, green = 0, blue = 0;  // surface colour, 0 to 1
    std::string texture;   // texture file name, UTF-8; empty for none
    bool operator==(const Material&) const = default;
};

// One skin of a composite, from its first face to its last.
struct Skin {
    double thickness = 0;  // model units, above 0
    bool core = false;     // part of the composite's structural core
    std::int16_t fill = 0; // fill index; 0 for none
    std::int16_t pen = 0;
    bool operator==(const Skin&) const = default;
};

struct Composite {
    std::int32_t index = 0;
    std::string name;
    std::int16_t flags = 0;
    std::vector<Skin> skins;
    // Per skin, the framing macro it names (a skin, batten skin or panel skin part; "" none).
    // Shorter than the skins when the last ones name none.
    std::vector<std::string> skin_presets = {};
    // What an add-on stored with the composite through an attribute settings page.
    std::optional<UserData> user_data = {};
    bool operator==(const Composite&) const = default;
};

// What a layer combination sets on one layer.
struct LayerState {
    std::int32_t layer = 0;
    bool hidden = false;
    bool locked = false;
    bool operator==(const LayerState&) const = default;
};

struct LayerCombination {
    std::int32_t index = 0;
    std::string name;
    std::int16_t flags = 0;
    std::vector<LayerState> states;
    bool operator==(const LayerCombination&) const = default;
};

// The attribute of an index, or null.
template <typename T>
const T* find_attribute(const std::vector<T>& list, std::int32_t index) {
    for (const T& a : list)
        if (a.index == index) return &a;
    return nullptr;
}
template <typename T>
T* find_attribute(std::vector<T>& list, std::int32_t index) {
    for (T& a : list)
        if (a.index == index) return &a;
    return nullptr;
}
// The highest index in use, 0 for none.
template <typename T>
std::int32_t highest_index(const std::vector<T>& list) {
    std::int32_t h = 0;
    for (const T& a : list) h = a.index > h ? a.index : h;
    return h;
}

// Attributes keep one identity for the life of the project: their type and index in a
// GUID of the host's own ("ATTR", type, index).
inline GS::Guid attribute_guid(std::int32_t type, std::int32_t index) {
    GS::Guid g;
    g.data1 = 0x41545452;  // "ATTR"
    g.data2 = std::uint16_t(type);
    g.data3 = std::uint16_t(index);
    return g;
}

inline const Fill* find_fill(const std::vector<Fill>& fills, std::int32_t index) { return find_attribute(fills, index); }
inline const Material* find_material(const std::vector<Material>& materials, std::int32_t index) {
    return find_attribute(materials, index);
}

// The project-file members of the attribute tables: "pens", "layers", "line_types", "fills",
// "composites", "materials", "cities", "layer_combinations", "current_layer_combination",
// "zone_categories", "fonts" and "profiles", each optional. Reading checks every value and
// throws JsonFormatError at the offending member; the model is changed only by a reading
// that succeeds as a whole, since the caller drops a model that failed.
void attributes_from_json(const nlohmann::json& project, Model& m);
void attributes_to_json(const Model& m, nlohmann::json& project);

}  // namespace host
