// The wrapper classes of host element types: each class built enters its factory here.
// Types without an entry are passed over by walks and yield no wrapper.
#include "app/element_factories.h"

#include "elements/plan.h"
#include "elements/wall.h"
#include "library/object.h"

namespace Archi_frame {

// The drafting wrappers' entries (drafting).
void fill_drafting_factories(std::map<std::uint32_t, element_factory>& map);
// The windows', doors', lamps' and zones' entries (library).
void fill_library_element_factories(std::map<std::uint32_t, element_factory>& map);

void fill_element_factory_map(std::map<std::uint32_t, element_factory>& map) {
    map[element_type::wall] = wall_factory;
    map[element_type::object] = &Archi_object::create_from_element;
    fill_drafting_factories(map);
    fill_library_element_factories(map);
}

}  // namespace Archi_frame
