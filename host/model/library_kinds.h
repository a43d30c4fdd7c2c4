// Kinds of library part by unique id: the host compares ids ("{main GUID}-{revision
// GUID}") and decides whether a part derives from a subtype, walking the parent ids of the
// loaded parts and of the host's own standard subtypes.
#pragma once
#include <string>
#include <vector>

#include "host/model/library.h"

namespace host {

enum class IdComparison { Same, SameMainGuid, Different };

// Ids compare without regard to the case of their hex digits; a text that is not an id
// differs from everything.
IdComparison compare_ids(const std::string& a, const std::string& b);
// True when the part of `own_id` derives, through one or more parents, from `kind_id`.
bool derives_from(const std::vector<LibraryPart>& library, const std::string& own_id, const std::string& kind_id);

}  // namespace host
