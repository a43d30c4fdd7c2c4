// The text and handle functions beside the application.
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "platform/gsroot/GSMemory.hpp"

namespace {

using namespace Archi_frame;

TEST(Text_functions, BeforeAndAfterACharacter) {
    struct cut_case {
        const char* text;
        char c;
        bool drop;
        const char* before;
        const char* after;
    };
    // The rows show that text_before cuts at the last occurrence and text_after at the first, so
    // "a.b.c" gives "a.b." and ".b.c". With drop the character itself is left out. When it does
    // not occur, both answers are empty, not the whole text.
    const cut_case cases[] = {
        {"a.b.c", '.', false, "a.b.", ".b.c"},
        {"a.b.c", '.', true, "a.b", "b.c"},
        {"abc", '.', false, "", ""},
        {"", '.', false, "", ""},
        {".abc", '.', false, ".", ".abc"},
        {".abc", '.', true, "", "abc"},
        {"abc.", '.', true, "abc", ""},
        {"..", '.', false, "..", ".."},
    };
    for (const cut_case& c : cases) {
        EXPECT_EQ(text_before(c.text, c.c, c.drop), c.before) << c.text << " drop " << c.drop;
        EXPECT_EQ(text_after(c.text, c.c, c.drop), c.after) << c.text << " drop " << c.drop;
    }
}

TEST(Text_functions, RightPartSpaceAndNumbers) {
    // A count longer than the text gives the whole text.
    EXPECT_EQ(text_right("abc", 5), "abc");
    EXPECT_EQ(text_right("abc", 1), "c");
    EXPECT_EQ(text_right("abc", 0), "");
    EXPECT_EQ(text_with_space(""), "");
    EXPECT_EQ(text_with_space("x"), "x ");
    EXPECT_EQ(number_text(4294967295u), "4294967295");
    // Reading stops at the first character that is not part of the number; text with no leading
    // number gives 0.
    EXPECT_EQ(text_to_number("-42abc"), -42);
    EXPECT_EQ(text_to_number("abc"), 0);
}

TEST(Handle_functions, AllocateZeroFilledHandlesAndClearRecords) {
    GSHandle h = allocate_handle(24);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 24);
    for (int i = 0; i < 24; ++i) EXPECT_EQ((*h)[i], 0);
    BMKillHandle(&h);
    unsigned char record[40];
    // The nonzero fill proves that the zeros come from the call, and byte 32 proves that clearing
    // stops at the given length.
    std::fill(std::begin(record), std::end(record), 0x7F);
    zero_memory(record, 32);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(record[i], 0);
    EXPECT_EQ(record[32], 0x7F);
}

}  // namespace
