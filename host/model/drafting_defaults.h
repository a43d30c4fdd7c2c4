// The host's default settings of the drafting element types, as its tools start out: pens
// and line type 1, circular arcs and circles, texts of 2.5 mm, a linear dimension along x,
// text labels carrying their own text; and the cut plane's pointer to its line.
#pragma once
#include "host/model/element_store.h"

namespace host {

// Fills the defaults of a drafting type into a new element; other types are left alone.
void fill_drafting_defaults(Element& e);
// A cut plane's or elevation's memo as the host hands it out: besides the coordinate handle,
// a pointer to its coordinates (null when there is none). Other types are left alone.
void point_to_cut_plane_coordinates(const Element& e, void* memo);

}  // namespace host
