// The scripts of the host's own parts that compute something the add-on reads back: the
// windows and doors whose sizes "A" and "B" follow from their sashes, leaves and frames.
#pragma once
#include <map>
#include <string>

#include "host/parts/part_scripts.h"

namespace host {

// The scripts by part name, as the registry starts.
std::map<std::u16string, PartScript> standard_part_scripts();

}  // namespace host
