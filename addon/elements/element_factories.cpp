// The wrapper classes of host element types: each class built enters its factory here.
// Types without an entry are passed over by walks and yield no wrapper.
#include "elements/plan.h"
#include "elements/wall.h"

namespace Archi_frame {

void fill_element_factory_map(std::map<std::uint32_t, element_factory>& map) {
    map[element_type::wall] = wall_factory;
}

}  // namespace Archi_frame
