// What the walls ask of the project's attributes and stories: the core figures of a
// composite, the first attributes of a type, and the level of a story. Each is one host
// walk; the attribute wrappers and the story list answer the same questions by name
// (Archi_comp_wall, Archi_specification, Archi_story_list::find_by_index).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace Archi_frame {

struct Archi_core_figures {
    double before_core = 0.0;  // the skins before the first core skin
    double core = 0.0;         // the core skins
};

// None when the project has no composite of that index.
std::optional<Archi_core_figures> composite_core_figures(std::int16_t composite_index);
// The indexes of the first attributes of a type that the project holds, in index order, at
// most `wanted` of them.
std::vector<std::int16_t> first_attributes(std::uint32_t type, std::size_t wanted);
// The level of the story with that index; 0 when there is none.
double story_level(std::int16_t story_index);

}  // namespace Archi_frame
