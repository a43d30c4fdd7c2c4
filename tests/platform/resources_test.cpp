/*
 * Registers small sets of embedded files as resource modules and reads strings and raw bytes back
 * from them. Files builds the table, Register hands it to RSRegisterModule and notes the module
 * number, and Narrow turns a string lookup into a value that is easy to compare. Registered
 * modules and the active module belong to the whole process, so the fixture saves the active one
 * before a test and puts things back after it. Malformed input goes to RSRegisterModule directly,
 * because Register expects success.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "platform/gsroot/GSMemory.hpp"
#include "platform/gsroot/Resources.hpp"

namespace {

// A set of embedded files built from texts, as cmake/embed.cmake lays them out.
class Files {
public:
    // Adds one row whose pointers lead into the strings stored here, and returns the object so
    // that calls can be chained. The row is made last, from the stored strings, since the
    // arguments do not outlive the call.
    Files& Add(const char* name, std::string content) {
        texts_.push_back(std::move(content));
        names_.push_back(name);
        table_.push_back({names_.back().c_str(), reinterpret_cast<const unsigned char*>(texts_.back().data()),
                          texts_.back().size()});
        return *this;
    }
    const stavework::EmbeddedFile* data() const { return table_.data(); }
    USize size() const { return table_.size(); }

private:
    // A deque leaves its elements in place when more are pushed at the end. In a vector, growth
    // would move the strings, and the pointers already in table_ could be left dangling.
    std::deque<std::string> texts_, names_;
    std::vector<stavework::EmbeddedFile> table_;
};

// Packs four letters with the first in the highest byte: VERS gives 0x56455253. The parameter is
// an array of five chars, so a literal of another length does not compile. Going through UInt8
// keeps a negative char from spreading its sign over the upper bits.
constexpr GSType Type(const char (&t)[5]) {
    return (GSType(UInt8(t[0])) << 24) | (GSType(UInt8(t[1])) << 16) | (GSType(UInt8(t[2])) << 8) | GSType(UInt8(t[3]));
}

class Resources : public ::testing::Test {
protected:
    // Registers files that are expected to be valid and remembers the module for TearDown. Callers
    // often pass a temporary Files that ends with the statement, so later lookups work only if
    // registration has copied what it needs.
    GSResModule Register(const char* name, const Files& files) {
        std::string error;
        GSResModule m = RSRegisterModule(name, files.data(), files.size(), &error);
        EXPECT_NE(m, InvalidResModule) << error;
        EXPECT_TRUE(error.empty()) << error;
        // A name registered twice is noted twice, which gives TearDown one unregistration for each
        // registration.
        registered_.push_back(m);
        return m;
    }
    void SetUp() override { savedActive_ = RSGetActiveModule(); }
    void TearDown() override {
        // Modules go first and the active number is restored after them, because unregistering the
        // active module resets the active one.
        for (GSResModule m : registered_) RSUnregisterModule(m);
        RSSetActiveModule(savedActive_);
    }
    // The marker keeps a failed lookup apart from an item that exists but is empty, which comes
    // back as an empty string. With fixed set, the lookup goes to the FSTR lists instead of the
    // STR# lists.
    std::string Narrow(GSResID list, Int32 index, GSResModule module, bool fixed = false) {
        char buffer[256];
        bool ok = fixed ? RSGetIndFixString(buffer, sizeof buffer, list, index, module)
                        : RSGetIndString(buffer, sizeof buffer, list, index, module);
        return ok ? std::string(buffer) : std::string("<missing>");
    }

    std::vector<GSResModule> registered_;
    GSResModule savedActive_ = InvalidResModule;
};

// One file that mixes what the reader has to accept: a byte order mark, comments, blank lines,
// indented items and both line endings. Two levels of escapes meet here: \\x80 reaches the file as
// the four characters \x80 for the reader to decode, while \xC3\xA9 is already two UTF-8 bytes in
// the file.
const char* const StringsGrc =
    "\xEF\xBB\xBF# Tarnwick strings\n"
    "STR# 32400\n"
    "  \"Tarnwick Stavework\"\n"
    "\"Timber wall framing\"   # trailing comment\r\n"
    "\n"
    "STR# 32420   # messages\n"
    "\"Placing Frame %i of %i\"\n"
    "\"Tab\\there, quote \\\" and backslash \\\\\"\n"
    "\"line\\r\\nbreak\"\n"
    "\"Caf\xC3\xA9 \\x80 \\xE9\"\n"
    "\"\"\n"
    "FSTR 18000\n"
    "\"14.0.104\"\n"
    "STR# 40000\n"
    "\"high id\"\n";

TEST_F(Resources, StringListsWithEscapesInBothKinds) {
    GSResModule m = Register("strings-test", Files().Add("strings.grc", StringsGrc));
    EXPECT_EQ(Narrow(32400, 1, m), "Tarnwick Stavework");
    EXPECT_EQ(Narrow(32400, 2, m), "Timber wall framing");
    EXPECT_EQ(Narrow(32420, 1, m), "Placing Frame %i of %i");
    EXPECT_EQ(Narrow(32420, 2, m), "Tab\there, quote \" and backslash \\");
    EXPECT_EQ(Narrow(32420, 3, m), "line\r\nbreak");
    EXPECT_EQ(Narrow(32420, 4, m), "Caf\xE9 \x80 \xE9");  // UTF-8 and \xHH both give Windows-1252
    EXPECT_EQ(Narrow(32420, 5, m), "");
    EXPECT_EQ(Narrow(18000, 1, m, true), "14.0.104");
    // 40000 is more than a signed 16-bit number can hold, yet the number in the file and the one
    // looked up must still meet.
    EXPECT_EQ(Narrow(static_cast<GSResID>(40000), 1, m), "high id");

    GS::UniString uni;
    ASSERT_TRUE(RSGetIndUniString(&uni, 32420, 4, m));
    // Byte 0x80 is the euro sign in Windows-1252, so it becomes U+20AC and not U+0080; é has the
    // same number in both.
    EXPECT_EQ(uni.str(), u"Caf\u00E9 \u20AC \u00E9");
    EXPECT_EQ(RSGetIndStringCount(32420, m), 5);
    EXPECT_EQ(RSGetIndStringCount(32400, m), 2);
    // An unknown list gives -1, so it cannot be mistaken for a list without items.
    EXPECT_EQ(RSGetIndStringCount(31999, m), -1);
}

TEST_F(Resources, MissingStringsAndKindsAreSeparate) {
    GSResModule m = Register("strings-missing", Files().Add("strings.grc", StringsGrc));
    EXPECT_EQ(Narrow(32420, 99, m), "<missing>");
    // Items are numbered from 1, so 0 is as much out of range as 99 is in this list of five.
    EXPECT_EQ(Narrow(32420, 0, m), "<missing>");
    EXPECT_EQ(Narrow(32420, -1, m), "<missing>");
    EXPECT_EQ(Narrow(18000, 1, m), "<missing>");           // a fixed list is no localisable one
    EXPECT_EQ(Narrow(32400, 1, m, true), "<missing>");     // and the other way round
    EXPECT_EQ(Narrow(32400, 1, m + 1000), "<missing>");    // no such module
    char buffer[4] = "xyz";
    EXPECT_FALSE(RSGetIndString(buffer, sizeof buffer, 1, 1, m));
    EXPECT_STREQ(buffer, "");  // a failed read leaves an empty text, not stale bytes
    // A buffer of size 0 has no room even for the closing NUL, so the read fails although the
    // string exists.
    EXPECT_FALSE(RSGetIndString(buffer, 0, 32400, 1, m));
    EXPECT_FALSE(RSGetIndUniString(nullptr, 32400, 1, m));
}

TEST_F(Resources, LongTextsAreCutToTheBuffer) {
    GSResModule m = Register("strings-cut", Files().Add("strings.grc", StringsGrc));
    // Eight letters and the NUL fit into nine bytes. Cutting the text still counts as success, so
    // a true result does not prove that the text is complete.
    char buffer[9];
    ASSERT_TRUE(RSGetIndString(buffer, sizeof buffer, 32400, 1, m));
    EXPECT_STREQ(buffer, "Tarnwick");
}

TEST_F(Resources, ActiveModuleServesModuleZeroAndIsRestorable) {
    GSResModule a = Register("active-a", Files().Add("a.grc", "STR# 1\n\"from a\"\n"));
    GSResModule b = Register("active-b", Files().Add("b.grc", "STR# 1\n\"from b\"\n"));
    RSSetActiveModule(a);
    // Module number 0 stands for whichever module is active at the time of the lookup.
    EXPECT_EQ(Narrow(1, 1, 0), "from a");
    // The call returns the module that was active before, which is what lets a caller switch for a
    // while and then switch back.
    GSResModule previous = RSSetActiveModule(b);
    EXPECT_EQ(previous, a);
    EXPECT_EQ(RSGetActiveModule(), b);
    EXPECT_EQ(Narrow(1, 1, 0), "from b");
    EXPECT_EQ(Narrow(1, 1, a), "from a");  // an explicit module is used as given
    EXPECT_EQ(RSSetActiveModule(previous), b);
    EXPECT_EQ(Narrow(1, 1, 0), "from a");

    // Module a is the active one at this point, so this covers removing a module that is in use
    // for number 0.
    RSUnregisterModule(a);
    EXPECT_EQ(RSGetActiveModule(), InvalidResModule);  // no dangling active module
    EXPECT_EQ(Narrow(1, 1, 0), "<missing>");
    EXPECT_EQ(RSFindModule("active-a"), InvalidResModule);
    EXPECT_EQ(RSFindModule("active-b"), b);
}

TEST_F(Resources, ReRegistrationReplacesUnderTheSameNumber) {
    GSResModule first = Register("replace-me", Files().Add("s.grc", "STR# 5\n\"old\"\n"));
    GSResModule second = Register("replace-me", Files().Add("s.grc", "STR# 5\n\"new\"\n"));
    // Code that holds the number from the first registration therefore sees the new contents
    // without asking again.
    EXPECT_EQ(second, first);
    EXPECT_EQ(Narrow(5, 1, first), "new");

    // A malformed replacement is refused and the module keeps its contents.
    Files bad;
    bad.Add("s.grc", "STR# 5\n\"broken\n");
    std::string error;
    EXPECT_EQ(RSRegisterModule("replace-me", bad.data(), bad.size(), &error), InvalidResModule);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Narrow(5, 1, first), "new");

    // Unregistering the newer registration (a second copy of a module unloaded) gives the
    // older contents back under the same number; the last unregistration removes it.
    RSUnregisterModule(second);
    EXPECT_EQ(RSFindModule("replace-me"), first);
    EXPECT_EQ(Narrow(5, 1, first), "old");
    RSUnregisterModule(first);
    EXPECT_EQ(RSFindModule("replace-me"), InvalidResModule);
}

TEST_F(Resources, MalformedStringFilesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* what;
    } cases[] = {
        {"STR# 1\n\"ok\"\n\"unterminated\n", "bad.grc:3", "closing quotation mark"},
        {"\"before any header\"\n", "bad.grc:1", "before any STR# or FSTR header"},
        {"# c\nSTR# x1\n", "bad.grc:2", "not a list number"},
        {"STR#\n", "bad.grc:1", "list number"},
        {"STR# 70000\n", "bad.grc:1", "not a list number"},
        {"STR# 1 extra\n", "bad.grc:1", "text after the list number"},
        {"STRS 1\n", "bad.grc:1", "expected a STR# or FSTR header"},
        {"STR# 1\n\"a\" b\n", "bad.grc:2", "after the item's closing quotation mark"},
        {"STR# 1\n\"bad \\q escape\"\n", "bad.grc:2", "unknown escape \\q"},
        {"STR# 1\n\"\\x4\"\n", "bad.grc:2", "two hexadecimal digits"},
        {"STR# 1\n\"\\x00\"\n", "bad.grc:2", "\\x00"},
        {"STR# 1\n\"\xC3(\"\n", "bad.grc:2", "UTF-8"},
        {"STR# 1\n\"a\"\nSTR# 1\n\"b\"\n", "bad.grc:3", "defined twice"},
        {"STR# 1\n\"trailing backslash\\", "bad.grc:2", "incomplete escape"},
    };
    for (const Case& c : cases) {
        Files f;
        f.Add("bad.grc", c.text);
        std::string error;
        EXPECT_EQ(RSRegisterModule("malformed", f.data(), f.size(), &error), InvalidResModule) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
    // None of the refused files may leave a module behind under the name they all tried to use.
    EXPECT_EQ(RSFindModule("malformed"), InvalidResModule);
}

TEST_F(Resources, ListsDefinedTwiceAcrossFilesAreRefused) {
    Files f;
    f.Add("one.grc", "STR# 7\n\"a\"\n").Add("two.grc", "# other\nSTR# 7\n\"b\"\n");
    std::string error;
    EXPECT_EQ(RSRegisterModule("twice", f.data(), f.size(), &error), InvalidResModule);
    EXPECT_NE(error.find("two.grc:2"), std::string::npos) << error;
}

TEST_F(Resources, RawResourcesAndHexFiles) {
    Files f;
    // The hex text holds 8 bytes on its first data line and 4 on the next, 12 in all. Digits may
    // be upper or lower case, and pairs may stand together or apart. The png text is given its
    // length of 6, since its NUL would otherwise cut it short.
    f.Add("VERS/1.hex", "# version\nBD 04 EF FE   00 00 01 00\n0e00 0000 # 14.0\r\n")
        .Add("GICN/32515.png", std::string("\x89PNG\0\x01", 6))
        .Add("notes/readme.txt", "no resource")  // not TYPE/ID: ignored
        .Add("DATA/7", "");
    GSResModule m = Register("raw-test", f);

    USize size = 0;
    const unsigned char* vers = RSSearchResource(Type("VERS"), 1, &size, m);
    ASSERT_NE(vers, nullptr);
    ASSERT_EQ(size, 12u);
    const unsigned char expected[12] = {0xBD, 0x04, 0xEF, 0xFE, 0, 0, 1, 0, 0x0E, 0, 0, 0};
    EXPECT_EQ(std::memcmp(vers, expected, 12), 0);

    // The loaded handle is the caller's own and has to be killed, unlike the pointer from
    // RSSearchResource. The order of arguments differs too: here the module comes before the
    // number.
    GSHandle png = RSLoadResource(Type("GICN"), m, static_cast<GSResID>(32515));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(BMGetHandleSize(png), 6);
    EXPECT_EQ(std::memcmp(*png, "\x89PNG\0\x01", 6), 0);
    BMKillHandle(&png);

    // An empty resource gives a pointer that is not null with size 0, while a missing one gives
    // null. The size is 0 in both cases, so the pointer is what tells them apart.
    ASSERT_NE(RSSearchResource(Type("DATA"), 7, &size, m), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(RSSearchResource(Type("VERS"), 2, &size, m), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(RSLoadResource(Type("GICN"), m, 1), nullptr);

    RSSetActiveModule(m);
    EXPECT_NE(RSSearchResource(Type("VERS"), 1, &size, 0), nullptr);
}

TEST_F(Resources, LookedUpBytesOutliveReplacementAndUnregistration) {
    GSResModule m = Register("outlive", Files().Add("BLOB/1.bin", "first"));
    USize size = 0;
    const unsigned char* bytes = RSSearchResource(Type("BLOB"), 1, &size, m);
    ASSERT_NE(bytes, nullptr);
    Register("outlive", Files().Add("BLOB/1.bin", "second!"));
    RSUnregisterModule(m);
    // The size is still the 5 from the first lookup, and the pointer is used again without a new
    // one. The text must be readable although the Files object that supplied it ended with its own
    // statement.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), "first");
}

TEST_F(Resources, MalformedHexAndDuplicateRawFilesAreRefused) {
    struct Case {
        const char* name;
        const char* text;
        const char* what;
    } cases[] = {
        {"VERS/1.hex", "BD 04\nEF F\n", "VERS/1.hex:2: odd number"},
        {"VERS/1.hex", "BD\nZZ\n", "VERS/1.hex:2: 'Z' is not a hexadecimal digit"},
    };
    for (const Case& c : cases) {
        Files f;
        f.Add(c.name, c.text);
        std::string error;
        EXPECT_EQ(RSRegisterModule("bad-hex", f.data(), f.size(), &error), InvalidResModule);
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
    Files twice;
    // The ending is not part of a resource's identity: both names mean type ICON, number 5, so the
    // second file clashes with the first.
    twice.Add("ICON/5.hex", "00").Add("ICON/5.bin", "x");
    std::string error;
    EXPECT_EQ(RSRegisterModule("dup-raw", twice.data(), twice.size(), &error), InvalidResModule);
    EXPECT_NE(error.find("ICON/5.bin"), std::string::npos) << error;
}

TEST_F(Resources, BadRegistrationArguments) {
    std::string error;
    EXPECT_EQ(RSRegisterModule(nullptr, nullptr, 0, &error), InvalidResModule);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(RSRegisterModule("", nullptr, 0, &error), InvalidResModule);
    // A null table is refused when it is said to hold files; the two calls above fail on the name
    // instead.
    EXPECT_EQ(RSRegisterModule("x", nullptr, 3, &error), InvalidResModule);
    // The embedded table's terminator ends the files early.
    stavework::EmbeddedFile table[] = {{"a.grc", reinterpret_cast<const unsigned char*>("STR# 1\n\"a\"\n"), 11},
                                       {nullptr, nullptr, 0}};
    // The count of 2 takes in the row with the null name, which must be taken as the end and not
    // read as a file.
    GSResModule m = RSRegisterModule("terminated", table, 2, &error);
    ASSERT_NE(m, InvalidResModule) << error;
    // This module did not go through Register, so it is noted by hand for TearDown to remove.
    registered_.push_back(m);
    EXPECT_EQ(Narrow(1, 1, m), "a");
    EXPECT_EQ(RSFindModule(nullptr), InvalidResModule);
}

}  // namespace
