/*
 * Checks GS::Guid written as text, read back from text and freshly generated. Sample builds its
 * value field by field, without the parser, so the parsing tests compare against something
 * ConvertFromString had no part in, and the round trip also pins the exact string in between.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/gsroot/Guid.hpp"

namespace {

GS::Guid Sample() {
    GS::Guid g;
    g.data1 = 0x01234567;
    g.data2 = 0x89AB;
    g.data3 = 0xCDEF;
    // The tail is in text order: FE DC make the fourth group, the other six bytes the last.
    const UInt8 tail[8] = {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    for (int i = 0; i < 8; ++i) g.data4[i] = tail[i];
    return g;
}

TEST(GuidText, StringFormAndRoundTrip) {
    GS::Guid g = Sample();
    EXPECT_EQ(g.ConvertToString(), "01234567-89AB-CDEF-FEDC-BA9876543210");
    GS::Guid back;
    ASSERT_TRUE(back.ConvertFromString(g.ConvertToString()));
    EXPECT_EQ(back, g);
    EXPECT_EQ(GS::NULLGuid.ConvertToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(GuidText, ParsesBracesAndLowerCase) {
    for (const char* text : {"{01234567-89ab-cdef-fedc-ba9876543210}", "01234567-89ab-CDEF-fedc-BA9876543210"}) {
        GS::Guid g;
        EXPECT_TRUE(g.ConvertFromString(text)) << text;
        EXPECT_EQ(g, Sample()) << text;
    }
}

TEST(GuidText, MalformedTextLeavesTheGuidUnchanged) {
    const char* bad[] = {
        "",
        "01234567-89AB-CDEF-FEDC-BA987654321",     // one digit short
        "01234567-89AB-CDEF-FEDC-BA98765432100",   // one digit long
        "0123456789AB-CDEF-FEDC-BA9876543210-",    // dashes misplaced
        "01234567-89AB-CDEF-FEDC-BA987654321G",    // not hex
        "{01234567-89AB-CDEF-FEDC-BA9876543210",   // unbalanced brace
        "01234567-89AB-CDEF-FEDC-BA98765432 0",
    };
    for (const char* text : bad) {
        // Starting from a set value catches a parser that clears or half fills the guid before it
        // fails.
        GS::Guid g = Sample();
        EXPECT_FALSE(g.ConvertFromString(text)) << text;
        EXPECT_EQ(g, Sample()) << text;
    }
}

TEST(GuidGenerate, RandomVersion4Identities) {
    std::set<GS::Guid> seen;
    for (int i = 0; i < 200; ++i) {
        GS::Guid g = GS::Guid::Generate();
        EXPECT_FALSE(g.IsNull());
        // The version is the top four bits of data3; the top two bits of data4[0] are binary 10,
        // so that byte runs from 0x80 to 0xBF.
        EXPECT_EQ(g.data3 >> 12, 4);
        EXPECT_EQ(g.data4[0] & 0xC0, 0x80);
        EXPECT_TRUE(seen.insert(g).second);
    }
    GS::Guid g = GS::Guid::Generate();
    g.Clear();
    EXPECT_TRUE(g.IsNull());
}

}  // namespace
