// The scripts of the host's standard window and door parts, whose "A" and "B" are a placed
// opening's width and height, and of the windows and doors deriving from them whose "A"
// and "B" follow from their sashes, leaves and frames.
#pragma once
#include "host/parts/part_scripts.h"

namespace host {

// Registers them under their parts' names.
void register_standard_part_scripts();

}  // namespace host
