// The look of the add-on's dimension chains, taken from the project's dimension settings:
// font, text size and pen, arrowheads by chain style, reference line pen and layer.
#pragma once
#include <cstdint>

namespace Archi_frame {
class Archi_dimension;
}

// The host's marker type for an arrowhead value of the settings (1 to 14, as the dimension
// settings page stores its arrowhead choices); any other value gives the plain tick, 2.
std::int32_t arrowhead_marker_type(std::int32_t setting);

// Text block, marker block (the style's arrowheads), reference line pen, layer and the
// point mode and value every new chain takes. A missing key, or one of another kind,
// leaves the host's default, except the text size (1.5) and the layer (1).
void apply_dimension_settings(Archi_frame::Archi_dimension& dimension, std::int32_t chain_style);
