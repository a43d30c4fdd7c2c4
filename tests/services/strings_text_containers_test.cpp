// String list, wildcard pattern and length-prefixed string.
#include <gtest/gtest.h>

#include <string>

#include "core/exceptions.h"
#include "core/text_containers.h"

using namespace Archi_frame;

TEST(StringList, AddFindAndUnique) {
    Archi_string_list list;
    list.add("Stud");
    list.add("Nog");
    // The second argument asks for a unique add: "Stud" is already there, so the count stays at 2.
    list.add("Stud", true);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.find("Nog"), 1);
    // Case counts: a text differing only in case is not found, and is added as unique.
    EXPECT_EQ(list.find("stud"), -1);
    list.add("stud", true);
    EXPECT_EQ(list.count(), 3);
    // Without the flag a duplicate is stored. find then gives the first of the two, index 0.
    list.add("Stud");
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.find("Stud"), 0);
}

TEST(StringList, IndicesOutsideTheListAreHarmless) {
    Archi_string_list list;
    list.add("b");
    list.insert("a", -5);   // clamped to the front
    list.insert("c", 99);   // clamped to the end
    // An index inside the list pushes the later items back: a, b, c becomes a, x, b, c.
    list.insert("x", 1);
    // Each item is followed by a line break, the last one too, which is why an empty list joins to
    // an empty text.
    EXPECT_EQ(list.join(), "a\r\nx\r\nb\r\nc\r\n");
    list.set("B", 2);
    // With four items, index 4 is one past the end. set drops the text instead of growing the
    // list, and get answers such an index with an empty text.
    list.set("never", 4);
    list.set("never", -1);
    EXPECT_EQ(list.get(2), "B");
    EXPECT_EQ(list.get(4), "");
    EXPECT_EQ(list.get(-1), "");
    EXPECT_EQ(Archi_string_list().join(), "");
}

TEST(WildcardPattern, MatchTable) {
    struct Case {
        const char* pattern;
        const char* text;
        bool expected;
    };
    // An empty pattern puts no condition on the text, just like a lone wildcard. Prefix and suffix
    // may not share characters: "ab*ba" needs at least four, so "aba" fails although it both
    // starts with "ab" and ends with "ba". A pattern without a wildcard must equal the text, case
    // included.
    const Case cases[] = {
        {"*", "anything", true}, {"*", "", true},        {"", "anything", true},     {"", "", true},
        {"abc*", "abc", true},   {"abc*", "abcdef", true}, {"abc*", "xabc", false}, {"abc*", "ab", false},
        {"*.txt", "a.txt", true}, {"*.txt", ".txt", true}, {"*.txt", "a.txt2", false}, {"*.txt", "txt", false},
        {"a*b*c", "axbyc", true}, {"a*b*c", "abc", true},  {"a*b*c", "ac", false},   {"a*b*c", "axyc", false},
        {"a*b*c", "abbc", true},  {"ab*ba", "aba", false},
        {"Frame", "Frame", true}, {"Frame", "frame", false}, {"Frame", "Frames", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Archi_wildcard_pattern(c.pattern, "*").matches(c.text), c.expected)
            << "'" << c.pattern << "' on '" << c.text << "'";
}

TEST(WildcardPattern, SplitAndRebuild) {
    // Only three parts are kept: the text before the first wildcard, the text between the first
    // and the second, and the text after the last. The "c" is dropped, so "abd" matches without it
    // while "acd" fails for want of a "b".
    const Archi_wildcard_pattern four("a*b*c*d", "*");
    EXPECT_EQ(four.prefix(), "a");
    EXPECT_EQ(four.middle(), "b");
    EXPECT_EQ(four.suffix(), "d");
    EXPECT_TRUE(four.matches("abd"));
    EXPECT_FALSE(four.matches("acd"));

    // to_string rebuilds from the parts and need not give back the text it was built from: a
    // leading wildcard is not written, and an empty pattern comes back as "*".
    EXPECT_EQ(Archi_wildcard_pattern("*txt", "*").to_string(), "txt");
    EXPECT_EQ(Archi_wildcard_pattern("abc*", "*").to_string(), "abc*");
    EXPECT_EQ(Archi_wildcard_pattern("a*b*c", "*").to_string(), "a*b*c");
    EXPECT_EQ(Archi_wildcard_pattern("plain", "*").to_string(), "plain");
    EXPECT_EQ(Archi_wildcard_pattern("", "*").to_string(), "*");
    // active() tells whether the pattern restricts anything, has_wildcard() whether a wildcard
    // occurs in it. A lone "*" has one but restricts nothing.
    EXPECT_FALSE(Archi_wildcard_pattern("*", "*").active());
    EXPECT_TRUE(Archi_wildcard_pattern("*", "*").has_wildcard());
    EXPECT_FALSE(Archi_wildcard_pattern("plain", "*").has_wildcard());
}

TEST(WildcardPattern, AnEmptyWildcardTakesThePatternLiterally) {
    // With no wildcard text there is nothing to split on, so the star is an ordinary character.
    const Archi_wildcard_pattern p("a*c", "");
    EXPECT_TRUE(p.matches("a*c"));
    EXPECT_FALSE(p.matches("abc"));
}

TEST(PascalString, AssignCutsAt255) {
    Archi_pascal_string s;
    s.assign(std::string(300, 'x') );
    EXPECT_EQ(s.length(), 255);
    EXPECT_EQ(s.to_string(), std::string(255, 'x'));
    // Byte 0 holds the length, which is where the limit of 255 comes from; the text starts at byte
    // 1.
    EXPECT_EQ(s.data()[0], 255);
    // A shorter text after a long one must lower the length as well, or the old x characters would
    // show behind "Stud".
    s = std::string("Stud");
    EXPECT_EQ(s.length(), 4);
    EXPECT_EQ(s.data()[1], 'S');
    EXPECT_TRUE(s.equals("Stud"));
    EXPECT_FALSE(s.equals("Stu"));
    EXPECT_FALSE(s.equals("Studs"));
}

TEST(PascalString, BadLengthsAndIndicesThrow) {
    Archi_pascal_string s("abc");
    EXPECT_THROW(s.set_length(256), Archi_except_badindex);
    EXPECT_THROW(s.set_length(-1), Archi_except_badindex);
    EXPECT_THROW(s.at(3), Archi_except_badindex);
    EXPECT_THROW(s.at(-1), Archi_except_badindex);
    // EXPECT_THROW would not give access to the exception, so it is caught by hand to look at its
    // details. FAIL() is reached only if at(7) returns.
    try {
        s.at(7);
        FAIL();
    } catch (const Archi_except_badindex& e) {
        EXPECT_NE(e.details().find("Archi_pascal_string"), std::string::npos);
    }
    // at() counts from 0 within the text and gives a reference to write through, so index 1 is the
    // "b". In data() that same character is at 2.
    s.at(1) = 'X';
    EXPECT_EQ(s.to_string(), "aXc");
    s.set_length(1);
    EXPECT_EQ(s.to_string(), "a");
    // Indices are checked against the current length: 1 was valid before the text was cut to one
    // character.
    EXPECT_THROW(s.at(1), Archi_except_badindex);
    s.set_length(0);
    EXPECT_EQ(s.to_string(), "");
}

// Both texts are cut to "ab", so the characters that differed, "cd" and "xy", no longer count. A
// length of 3 on one side alone is enough to make them unequal.
TEST(PascalString, EqualityLooksOnlyWithinTheLength) {
    Archi_pascal_string a("abcd"), b("abxy");
    a.set_length(2);
    b.set_length(2);
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(a == b);
    b.set_length(3);
    EXPECT_FALSE(a.equals(b));
}

TEST(PascalString, AppendAndConcatClampAt255) {
    Archi_pascal_string a("Frame"), b(" 12");
    const Archi_pascal_string c = Archi_pascal_string::concat(a, b);
    EXPECT_EQ(c.to_string(), "Frame 12");
    EXPECT_EQ(a.to_string(), "Frame");
    EXPECT_EQ(Archi_pascal_string::concat(a, std::string("s")).to_string(), "Frames");

    // append changes its own object and also returns the result, whereas concat leaves both
    // operands as they were.
    const Archi_pascal_string r = a.append(b);
    EXPECT_EQ(a.to_string(), "Frame 12");
    EXPECT_EQ(r.to_string(), "Frame 12");
    // Source and target are one object here, so the old length of 8 must be used for the whole
    // copy; a length that grew during it would give the wrong text.
    a.append(a);  // appending to itself
    EXPECT_EQ(a.to_string(), "Frame 12Frame 12");

    Archi_pascal_string full(std::string(250, 'y'));
    // There is room for 5 of the 10 characters, so the text is cut after "4". A further append to
    // the full string changes nothing.
    full.append(std::string("0123456789"));
    EXPECT_EQ(full.length(), 255);
    EXPECT_EQ(full.to_string(), std::string(250, 'y') + "01234");
    full.append(std::string("more"));
    EXPECT_EQ(full.length(), 255);
    EXPECT_EQ(full.to_string().substr(250), "01234");
}
