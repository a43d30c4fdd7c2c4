// The host's default settings of the drafting element types, as its tools start out: pens
// and line type 1, circular arcs and circles, texts of 2.5 mm, a linear dimension along x,
// text labels carrying their own text.
#pragma once
#include "host/model/element_store.h"

namespace host {

// Fills the defaults of a drafting type into a new element; other types are left alone.
void fill_drafting_defaults(Element& e);

}  // namespace host
