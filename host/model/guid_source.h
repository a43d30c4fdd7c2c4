// New GUIDs for elements and sets the host makes. They come from a generator seeded once
// per run, so that one project and one set of steps give the same GUIDs, and therefore
// byte-identical saves, pictures and printouts, every time. A run may choose another seed
// (the command line's --seed); a host starts at kDefaultGuidSeed.
#pragma once
#include <cstdint>

#include "platform/gsroot/Guid.hpp"

namespace host {

constexpr std::uint64_t kDefaultGuidSeed = 1;

// Starts the sequence of new GUIDs again from `seed`.
void seed_guids(std::uint64_t seed);
// The next GUID of the sequence, of the random kind (version 4, RFC 4122 variant).
GS::Guid next_guid();

}  // namespace host
