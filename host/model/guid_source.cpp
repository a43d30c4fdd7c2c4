// The seeded generator of the GUIDs that the host gives new elements and sets.
#include "host/model/guid_source.h"

#include <random>

namespace host {

namespace {

// One generator for the process: one host is current at a time, and each host seeds it.
std::mt19937_64& generator() {
    static std::mt19937_64 bits{kDefaultGuidSeed};
    return bits;
}

}  // namespace

void seed_guids(std::uint64_t seed) { generator().seed(seed); }

GS::Guid next_guid() {
    std::mt19937_64& bits = generator();
    const std::uint64_t a = bits(), b = bits();
    GS::Guid g;
    g.data1 = static_cast<std::uint32_t>(a >> 32);
    g.data2 = static_cast<std::uint16_t>(a >> 16);
    g.data3 = static_cast<std::uint16_t>((a & 0x0FFF) | 0x4000);  // version 4
    for (int i = 0; i < 8; ++i) g.data4[i] = static_cast<std::uint8_t>(b >> (56 - 8 * i));
    g.data4[0] = static_cast<std::uint8_t>((g.data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
    return g;
}

}  // namespace host
