// The entries of the windows, doors, lamps and zones: in the element factory by host
// element type, and in the library-part factory by library-part kind.
#include "elements/plan.h"
#include "library/joinery.h"
#include "library/lamp.h"
#include "library/zone.h"

namespace Archi_frame {

void fill_library_element_factories(std::map<std::uint32_t, element_factory>& map) {
    map[api::rec::library::WindowType] = &Archi_window::create_from_element;
    map[api::rec::library::DoorType] = &Archi_door::create_from_element;
    map[api::rec::library::LampType] = &Archi_lamp::create_from_element;
    map[api::rec::library::ZoneType] = &Archi_zone::create_from_element;
}

void fill_library_part_creators(lib_part_creator_map& map) {
    map[libpart_kind::window] = &Archi_window::create_default_for_part;
    map[libpart_kind::door] = &Archi_door::create_default_for_part;
    map[libpart_kind::lamp] = &Archi_lamp::create_default_for_part;
    map[libpart_kind::zone] = &Archi_zone::create_default_for_part;
}

}  // namespace Archi_frame
