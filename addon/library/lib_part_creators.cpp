// The creators of the library-part kinds whose wrappers are built: each kind's class
// enters its creator here. A kind without an entry makes no wrapper.
#include "library/lib_part.h"
#include "library/object.h"

namespace Archi_frame {

// The windows', doors', lamps' and zones' creators (library_factories.cpp).
void fill_library_part_creators(lib_part_creator_map& map);

void fill_lib_part_creators(lib_part_creator_map& map) {
    map[libpart_kind::object] = &Archi_object::create_default_for_part;
    fill_library_part_creators(map);
}

}  // namespace Archi_frame
