// The project's fills and materials as the host's attribute services (70, 71) answer
// them, and how project files hold them. Indices are the host's attribute indices, from
// 1; an index may be missing (a deleted attribute), so the count is the highest index.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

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

// The attribute of an index, or null.
const Fill* find_fill(const std::vector<Fill>& fills, std::int32_t index);
const Material* find_material(const std::vector<Material>& materials, std::int32_t index);
// The highest index in use, 0 for none.
std::int32_t highest_index(const std::vector<Fill>& fills);
std::int32_t highest_index(const std::vector<Material>& materials);

// Project-file members "fills" and "materials" (each optional). Reading checks every
// value and throws JsonFormatError at the offending member.
std::vector<Fill> fills_from_json(const nlohmann::json& j, const std::string& pointer);
std::vector<Material> materials_from_json(const nlohmann::json& j, const std::string& pointer);
nlohmann::json fills_to_json(const std::vector<Fill>& fills);
nlohmann::json materials_to_json(const std::vector<Material>& materials);

}  // namespace host
