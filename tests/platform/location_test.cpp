/*
 * Checks how a Location turns between the add-on's backslash paths, native slash paths and UTF-16
 * text, and how names at its end are read, removed and appended. Comparisons in add-on form go
 * through AddOnForm, which also confirms that ToPath and ToDisplayText agree. The tests build
 * their own locations, so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/io/Location.hpp"

namespace {

std::u16string AddOnForm(const IO::Location& l) {
    GS::UniString s;
    EXPECT_EQ(l.ToPath(&s), NoError);
    EXPECT_EQ(s, l.ToDisplayText());
    return s.str();
}

TEST(Location, AddOnAndNativeFormsMeet) {
    struct Case {
        const char* addOn;
        const char* native;
        const char16_t* shown;
    } cases[] = {
        {"\\data\\Add-Ons\\x.ini", "/data/Add-Ons/x.ini", u"\\data\\Add-Ons\\x.ini"},
        {"\\data\\\\Add-Ons\\.\\x.ini\\", "/data/Add-Ons/x.ini", u"\\data\\Add-Ons\\x.ini"},  // normalised
        {"/data/mixed\\form", "/data/mixed/form", u"\\data\\mixed\\form"},
        {"\\", "/", u"\\"},
        {"rel\\file.txt", "rel/file.txt", u"rel\\file.txt"},
    };
    for (const Case& c : cases) {
        IO::Location fromAddOn(c.addOn);
        IO::Location fromNative(std::filesystem::path(c.native));
        EXPECT_EQ(fromAddOn.NativePathText(), c.native) << c.addOn;
        EXPECT_EQ(fromAddOn, fromNative) << c.addOn;
        EXPECT_EQ(AddOnForm(fromAddOn), c.shown) << c.addOn;
        EXPECT_EQ(fromNative.ToNativePath(), std::filesystem::path(c.native));
    }
}

TEST(Location, NarrowPathsAreWindows1252AndNativeIsUtf8) {
    // 0xE9 is é in Windows-1252, so the narrow path holds one byte where the UTF-8 native text
    // holds two, C3 A9.
    IO::Location l("\\tmp\\Caf\xE9");
    EXPECT_EQ(l.NativePathText(), "/tmp/Caf\xC3\xA9");
    EXPECT_EQ(IO::Location(GS::UniString(u"\\tmp\\Caf\u00E9")), l);
    EXPECT_EQ(IO::Location(u"\\tmp\\Caf\u00E9"), l);
    GS::UniString name;
    ASSERT_EQ(l.GetLastLocalName(&name), NoError);
    EXPECT_EQ(name.str(), u"Caf\u00E9");
}

TEST(Location, EmptyLocation) {
    IO::Location empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(IO::Location("").IsEmpty());
    EXPECT_TRUE(IO::Location(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_EQ(AddOnForm(empty), u"");
    // The text set beforehand shows that a refused read leaves its output parameter alone.
    GS::UniString name(u"unchanged");
    EXPECT_EQ(empty.GetLastLocalName(&name), ErrParam);
    EXPECT_EQ(name.str(), u"unchanged");
    EXPECT_EQ(empty.DeleteLastLocalName(), ErrParam);
    EXPECT_EQ(empty.ToPath(nullptr), ErrParam);
}

TEST(Location, DeleteAndAppendLocalNames) {
    IO::Location l("\\a\\b\\c.txt");
    ASSERT_EQ(l.DeleteLastLocalName(), NoError);
    EXPECT_EQ(AddOnForm(l), u"\\a\\b");
    // These two steps go from \a\b to \a and then to the root, which keeps its backslash instead
    // of becoming an empty location.
    ASSERT_EQ(l.DeleteLastLocalName(), NoError);
    ASSERT_EQ(l.DeleteLastLocalName(), NoError);
    EXPECT_EQ(AddOnForm(l), u"\\");
    EXPECT_EQ(l.DeleteLastLocalName(), ErrParam);  // the root has no last name
    GS::UniString name;
    EXPECT_EQ(l.GetLastLocalName(&name), ErrParam);

    ASSERT_EQ(l.AppendToLocal(u"TarnwickTools"), NoError);
    ASSERT_EQ(l.AppendToLocal(u"Tarnwick Stavework.apx"), NoError);
    EXPECT_EQ(AddOnForm(l), u"\\TarnwickTools\\Tarnwick Stavework.apx");
    ASSERT_EQ(l.GetLastLocalName(&name), NoError);
    EXPECT_EQ(name.str(), u"Tarnwick Stavework.apx");
}

TEST(Location, AppendTakesOnlyOneSafeName) {
    IO::Location base("\\data\\Add-Ons");
    for (const char16_t* bad : {u"", u".", u"..", u"..\\..\\etc", u"a/b", u"x\\y"}) {
        IO::Location l = base;
        EXPECT_EQ(l.AppendToLocal(GS::UniString(bad)), ErrParam) << GS::UTF16ToUTF8(bad);
        // A refused name must leave the location as it was, so a caller can go on using it.
        EXPECT_EQ(l, base);
    }
    IO::Location l = base;
    // The length 3 keeps the NUL and the b in the string; built from the bare literal, the name
    // would end at a and be accepted.
    EXPECT_EQ(l.AppendToLocal(GS::UniString(std::u16string(u"a\0b", 3))), ErrParam);
    EXPECT_EQ(l.AppendToLocal(u"..name"), NoError);  // dots inside a name are fine
    EXPECT_EQ(AddOnForm(l), u"\\data\\Add-Ons\\..name");
}

TEST(Location, Equality) {
    EXPECT_EQ(IO::Location("\\a\\b"), IO::Location("\\a\\b\\"));
    EXPECT_NE(IO::Location("\\a\\b"), IO::Location("\\a\\B"));  // case counts on this file system
    // A leading backslash counts in a comparison, while the trailing one in the first pair does
    // not.
    EXPECT_NE(IO::Location("\\a\\b"), IO::Location("a\\b"));
}

}  // namespace
