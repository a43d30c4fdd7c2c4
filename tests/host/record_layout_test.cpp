// The host's record sizes, written out here as the host gives them rather than read from the
// boundary's own constants, and the owned record's refusal of a field past its end.
#include <gtest/gtest.h>

#include "api/host_records.h"
#include "api/record.h"

namespace {

namespace rec = api::rec;

TEST(RecordLayout, TheHostsRecordsHaveTheHostsSizes) {
    const struct {
        const char* what;
        std::size_t size, expected;
    } cases[] = {
        {"element", rec::Element, 2768},
        {"element memo", rec::ElementMemo, 344},
        {"library part", rec::Libpart, 1344},
        {"library-part details", rec::LibpartDetails, 3200},
        {"library-part section header", rec::LibpartSectionHeader, 12},
        {"attribute", rec::Attribute, 968},
        {"database or window", rec::DatabaseInfo, 1600},
        {"3D component", rec::Component3D, 984},
    };
    for (const auto& c : cases) EXPECT_EQ(c.size, c.expected) << c.what;
}

TEST(RecordLayout, AFieldMustLieInsideItsRecord) {
    static_assert(api::Record<16>::inside<double>(8));
    static_assert(!api::Record<16>::inside<double>(9));
    static_assert(!api::Record<16>::inside<char>(16));
    static_assert(!api::Record<16>::inside<char>(std::size_t(-1)), "an offset that wraps is outside too");
    api::Record<16> r;
    r.set<double>(8, 2.5);
    EXPECT_EQ(r.get<double>(8), 2.5);
#ifndef NDEBUG
    EXPECT_DEATH(r.get<double>(12), "reaches past its record");
    EXPECT_DEATH(r.set<std::uint32_t>(13, 1u), "reaches past its record");
#endif
}

}  // namespace
