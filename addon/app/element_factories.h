// The factories of every element class the add-on builds, from the elements, library and
// drafting layers, entered into the plan's map.
#pragma once
#include <cstdint>
#include <map>

#include "elements/plan.h"

namespace Archi_frame {

// Enters the factory of every element class that is built (the plan's filler).
void fill_element_factory_map(std::map<std::uint32_t, element_factory>& map);

}  // namespace Archi_frame
