// The walls of examples/sample-house.json by name, and GUIDs from their texts, for the tests
// that run the framing commands on the sample house.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/gsroot/Guid.hpp"

namespace test_support {

// A GUID from its text; a text that is not one fails the test.
inline API_Guid guid_of(const char* text) {
    API_Guid g;
    EXPECT_TRUE(g.ConvertFromString(text)) << text;
    return g;
}

namespace sample_house {
inline constexpr const char* south_west = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A01}";
inline constexpr const char* south_east = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A02}";
inline constexpr const char* east = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A03}";
inline constexpr const char* north = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A04}";
inline constexpr const char* bay = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A05}";
inline constexpr const char* west = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A06}";
// Meets the south-east and north walls in T-junctions.
inline constexpr const char* hall = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A07}";
// Its start abuts the hall's side; its end is free.
inline constexpr const char* bedroom = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A08}";
// A block wall, not framed.
inline constexpr const char* garden = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A09}";

inline const std::vector<const char*> framed_walls = {south_west, south_east, east, north, bay, west, hall, bedroom};
inline const std::vector<const char*> all_walls = {south_west, south_east, east, north, bay, west, hall, bedroom, garden};
}  // namespace sample_house

}  // namespace test_support
