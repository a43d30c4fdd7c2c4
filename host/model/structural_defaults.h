// The host's default settings of the structural element types (slabs, roofs, meshes,
// columns and beams), as its tools start out: pens and line type 1, the project's first
// fill and materials, and sizes of a plain build-up.
#pragma once
#include "host/model/element_store.h"

namespace host {

class Model;

// Fills the defaults of a structural type into a new element; other types are left alone.
void fill_structural_defaults(const Model& m, Element& e);

}  // namespace host
