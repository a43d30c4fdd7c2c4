// The structural wrappers' entries in the element factory map, by host element type.
#include <map>

#include "api/structural_records.h"
#include "drafting/column.h"
#include "drafting/mesh.h"
#include "drafting/roof.h"
#include "drafting/slab.h"
#include "elements/plan.h"

namespace Archi_frame {

void fill_structural_factories(std::map<std::uint32_t, element_factory>& map) {
    namespace st = api::rec::structural;
    map[st::SlabType] = &Archi_slab::create_from_element;
    map[st::RoofType] = &Archi_roof::create_from_element;
    map[st::MeshType] = &Archi_mesh::create_from_element;
    map[st::ColumnType] = &Archi_column::create_from_element;
    map[st::BeamType] = &Archi_beam::create_from_element;
}

}  // namespace Archi_frame
