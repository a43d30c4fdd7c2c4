// The flat GUID index against an ordered map as the oracle: many inserts and removals,
// GUIDs that differ only in their last bytes (as numbered ones do), and tables that grow
// and wrap, so that removals that move entries back are checked too.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "host/model/guid_index.h"

namespace {

GS::Guid numbered(std::uint32_t n) {
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012X", n);
    GS::Guid g;
    g.ConvertFromString(text);
    return g;
}

TEST(GuidIndex, AgreesWithAMapThroughInsertsRemovalsAndReassignments) {
    host::GuidIndex index;
    std::vector<GS::Guid> keys;        // value -> GUID, as a store holds them
    std::map<std::uint32_t, bool> in;  // the oracle: which values the index should hold
    std::mt19937 random(7);
    auto same = [&](const GS::Guid& g) { return [&keys, g](std::uint32_t v) { return keys[v] == g; }; };
    for (std::uint32_t n = 0; n < 4000; ++n) {
        keys.push_back(numbered(n));
        index.insert(keys.back(), n);
        in[n] = true;
        if (random() % 3 == 0) {  // remove one held at random
            const std::uint32_t v = random() % (n + 1);
            EXPECT_EQ(index.erase(keys[v], same(keys[v])), in[v]) << v;
            in[v] = false;
        }
    }
    // Values move, as list positions do when one is filled from the end.
    for (std::uint32_t v = 0; v < 4000; v += 5) {
        EXPECT_EQ(index.reassign(keys[v], same(keys[v]), v), in[v]) << v;
    }
    std::size_t held = 0;
    for (std::uint32_t v = 0; v < 4000; ++v) {
        EXPECT_EQ(index.find(keys[v], same(keys[v])), in[v] ? v : host::GuidIndex::npos) << v;
        held += in[v] ? 1 : 0;
    }
    EXPECT_EQ(index.size(), held);
    EXPECT_EQ(index.find(numbered(99999), same(numbered(99999))), host::GuidIndex::npos);

    // A copy is a snapshot: removals from the original leave it whole.
    const host::GuidIndex copy = index;
    for (std::uint32_t v = 0; v < 4000; ++v) {
        if (in[v]) {
            EXPECT_TRUE(index.erase(keys[v], same(keys[v]))) << v;
        }
    }
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.find(keys[3], same(keys[3])), host::GuidIndex::npos);
    EXPECT_EQ(copy.size(), held);
    for (std::uint32_t v = 0; v < 4000; ++v)
        EXPECT_EQ(copy.find(keys[v], same(keys[v])), in[v] ? v : host::GuidIndex::npos) << v;
}

}  // namespace
