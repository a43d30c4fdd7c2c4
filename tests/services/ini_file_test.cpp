// Archi_ini_file: lines and entries, case-free keys, number getters, changes, the CR LF
// save and its failures, and the named files under the Add-Ons folder.
#include <gtest/gtest.h>

#include "file_test_support.h"
#include "services/ini_file.h"

namespace {

namespace fs = std::filesystem;
using namespace Archi_frame;

// The base class makes its temporary folder the root of the special folders, so both plain
// locations and named files resolve inside it.
class Ini : public file_test::Temp_root {
protected:
    fs::path addons() const { return root() / "Application" / "Add-Ons"; }
    // Each call overwrites the same t.ini. An object from an earlier call keeps the lines it read,
    // but saving it would replace the newer file.
    Archi_ini_file from(const std::string& bytes) {
        put(root() / "t.ini", bytes);
        return Archi_ini_file(IO::Location(root() / "t.ini"));
    }
    // Copies the lines into a vector so that a whole file can be compared at once, with order and
    // empty lines included.
    static std::vector<std::string> lines(const Archi_ini_file& ini) {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < ini.lines().count(); ++i) out.push_back(ini.lines().get(i));
        return out;
    }
};

TEST_F(Ini, LinesBreakAtCrLfOrCrLfAndEntriesSkipCommentsAndBlanks) {
    Archi_ini_file ini = from("key=1\r\n\r\n;note\nother = x");
    EXPECT_EQ(lines(ini), (std::vector<std::string>{"key=1", "", ";note", "other = x"}));
    EXPECT_EQ(ini.entry_count(), 2);
    std::string key, value;
    // The index counts entries, not lines: entry 1 is the fourth line, because the blank line and
    // the comment are skipped.
    ASSERT_TRUE(ini.entry_at(1, key, value));
    EXPECT_EQ(key, "other");
    EXPECT_EQ(value, "x");
    EXPECT_FALSE(ini.entry_at(2, key, value));
    EXPECT_EQ(ini.path(), addon_path_of("t.ini"));

    // CR LF is one break, but two CRs or LF followed by CR are two, with an empty line between
    // them. Blanks inside a line are kept as they stand.
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\n", {"a"}},                  // a final break gives no empty last line
        {"\r\na", {"", "a"}},              // a first break gives an empty first line
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"", {}},
        {"[section]\n  ; x\n\t\n", {"[section]", "  ; x", "\t"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(from(c.bytes)), c.lines) << c.bytes;
    Archi_ini_file sections = from("[section]\n  ; x\n\t\nk");
    // The indented comment and the line with only a tab are not entries, which leaves "[section]"
    // and "k".
    EXPECT_EQ(sections.entry_count(), 2);  // "[section]" is an entry; its key is the line
    ASSERT_TRUE(sections.entry_at(0, key, value));
    EXPECT_EQ(key, "[section]");
    EXPECT_EQ(value, "");
}

// The first "=" splits the line, so later ones stay in the value. Blanks around key and value go,
// those inside stay. Both strings start as "x" to show that an empty part is really written.
TEST_F(Ini, SplittingAnEntry) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {{"a=b=c", "a", "b=c"}, {"  key \t=  v a l  ", "key", "v a l"}, {"alone", "alone", ""},
                 {"=v", "", "v"},       {"k=", "k", ""}};
    for (const Case& c : cases) {
        std::string key = "x", value = "x";
        Archi_ini_file::split_entry(c.line, key, value);
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST_F(Ini, KeysAreFoundWithoutCaseAndTheCursorStaysOnTheLine) {
    Archi_ini_file ini = from("; key=comment\nkey=v\nKey=w\n");
    EXPECT_EQ(ini.get_string("KEY", "d"), "v");
    EXPECT_EQ(ini.get_string(" key ", "d"), "d");  // the requested key is not trimmed here
    EXPECT_TRUE(ini.has_key(" key "));               // but is in has_key
    EXPECT_FALSE(ini.has_key("comment"));
    // The cursor is both input and output: the line to search from, then the line found. Since it
    // stays on that line, a caller who wants the next match must step past it, as done here from 1
    // to 2.
    std::int32_t cursor = 0;
    EXPECT_EQ(ini.get_string(&cursor, "key", "d"), "v");
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(ini.get_string(&cursor, "key", "d"), "v");  // the same line again
    ++cursor;
    EXPECT_EQ(ini.get_string(&cursor, "key", "d"), "w");
    EXPECT_EQ(cursor, 2);
    ++cursor;
    EXPECT_EQ(ini.get_string(&cursor, "key", "d"), "d");
    EXPECT_EQ(cursor, 3);  // the number of lines
}

TEST_F(Ini, NumberGettersFallBackOnEmptyOrNonNumericValues) {
    Archi_ini_file ini = from("i=12\nr=1.5\ne=\nx=1e3\nn=-7\nb= 4 \n");
    // The default is -1, so that result means the text was refused. "1.5" is a real but no
    // integer, "1e3" is neither, and blanks around 4 do no harm.
    struct Case {
        const char* key;
        std::int32_t integer;
        double real;
    } cases[] = {{"i", 12, 12.0}, {"r", -1, 1.5}, {"e", -1, -1.0}, {"x", -1, -1.0},
                 {"n", -7, -7.0}, {"b", 4, 4.0},  {"none", -1, -1.0}};
    for (const Case& c : cases) {
        std::int32_t cursor = 0;
        EXPECT_EQ(ini.get_integer(&cursor, c.key, -1), c.integer) << c.key;
        // The first getter moved the cursor to the line it found, or to the end when there was
        // none, so the second search must start again at 0.
        cursor = 0;
        EXPECT_DOUBLE_EQ(ini.get_real(&cursor, c.key, -1.0), c.real) << c.key;
    }
}

// A value is a number only as a whole: a text that merely begins with one, or a number
// beyond the type, gives the default.
TEST_F(Ini, NumberGettersReadOnlyWholeNumbers) {
    // 99999999999 is beyond a 32-bit integer but fits a double, so only the integer getter falls
    // back. A point with digits on just one side is accepted for a real.
    Archi_ini_file ini = from("dots=1.2.3\nminus=-\nbig=99999999999\nlead=.5\ntrail=3.\nneg=-0.25\n");
    struct Case {
        const char* key;
        std::int32_t integer;
        double real;
    } cases[] = {{"dots", -1, -1.0}, {"minus", -1, -1.0}, {"big", -1, 99999999999.0},
                 {"lead", -1, 0.5},  {"trail", -1, 3.0},  {"neg", -1, -0.25}};
    for (const Case& c : cases) {
        std::int32_t cursor = 0;
        EXPECT_EQ(ini.get_integer(&cursor, c.key, -1), c.integer) << c.key;
        cursor = 0;
        EXPECT_DOUBLE_EQ(ini.get_real(&cursor, c.key, -1.0), c.real) << c.key;
    }
}

TEST_F(Ini, AFileBeyondTheLimitIsNotRead) {
    const std::string line = "k=v\n";
    // The 4 bytes of "k=v" and its break plus the filler make exactly the limit. The filler is one
    // long comment, hence two lines and one entry.
    std::string at_limit(Archi_ini_file::max_file_bytes - line.size(), ';');
    at_limit = line + at_limit;
    Archi_ini_file fits = from(at_limit);
    EXPECT_EQ(fits.lines().count(), 2);
    EXPECT_EQ(fits.get_string("k", ""), "v");
    EXPECT_EQ(fits.error(), "");

    // One byte more and nothing is read, not even the part within the limit. The error names the
    // actual size.
    Archi_ini_file beyond = from(at_limit + ";");
    EXPECT_EQ(beyond.lines().count(), 0);
    EXPECT_EQ(beyond.path(), "");
    EXPECT_NE(beyond.error().find(std::to_string(Archi_ini_file::max_file_bytes + 1) + " bytes"), std::string::npos)
        << beyond.error();
    // The file is left as it was.
    EXPECT_EQ(get(root() / "t.ini").size(), Archi_ini_file::max_file_bytes + 1);
}

// The first match keeps its place but takes the caller's spelling of the key, so "Name" becomes
// "NAME". The later "name=second" is untouched, and a new key goes to the end.
TEST_F(Ini, SetValueReplacesTheFirstMatchOrAppends) {
    Archi_ini_file ini = from(";c\nName=old\n\nname=second\n");
    ini.set_value("NAME", "new");
    ini.set_value("added", "1");
    EXPECT_EQ(lines(ini), (std::vector<std::string>{";c", "NAME=new", "", "name=second", "added=1"}));
    EXPECT_EQ(ini.get_string("name", ""), "new");
}

TEST_F(Ini, SaveWritesEveryLineWithCrLfAndRoundTrips) {
    Archi_ini_file ini = from("a=1\n;c\r\n\nb=2");
    ini.set_value("c", "3");
    ASSERT_TRUE(ini.save());
    // The mixed breaks all become CR LF, and the last line gets one as well. The comment ";c" does
    // not count as the key "c", so "c=3" is appended.
    EXPECT_EQ(get(root() / "t.ini"), "a=1\r\n;c\r\n\r\nb=2\r\nc=3\r\n");
    Archi_ini_file again(IO::Location(root() / "t.ini"));
    EXPECT_EQ(lines(again), lines(ini));
    ASSERT_TRUE(again.save_to(IO::Location(root() / "copy.ini")));  // a missing file is created
    EXPECT_EQ(get(root() / "copy.ini"), get(root() / "t.ini"));
    // save_to leaves the object's own path alone, so a later save() would still go to t.ini.
    EXPECT_EQ(again.path(), addon_path_of("t.ini"));
    Archi_ini_file copy = again;
    EXPECT_EQ(lines(copy), lines(again));
    EXPECT_EQ(copy.path(), again.path());
}

TEST_F(Ini, SaveAnswersFalseWhenTheFileCannotBeWritten) {
    Archi_ini_file never;
    never.set_value("k", "v");
    EXPECT_FALSE(never.save());  // no path
    // The parent folder does not exist, and save_to does not create it.
    EXPECT_FALSE(never.save_to(IO::Location(root() / "nodir" / "x.ini")));
    // The file is written before the limit is set. The inner block then lifts the limit again, so
    // the second save can succeed.
    Archi_ini_file ini = from(std::string("k=") + std::string(200, 'v'));
    {
        file_test::File_size_limit limit(16);
        EXPECT_FALSE(ini.save());
    }
    EXPECT_TRUE(ini.save());
    // 2 bytes of "k=", 200 of value and 2 for CR LF: the failed save did not cost the object its
    // lines.
    EXPECT_EQ(get(root() / "t.ini").size(), 204u);
}

TEST_F(Ini, AMissingFileLeavesTheObjectEmpty) {
    Archi_ini_file ini(IO::Location(root() / "none.ini"));
    EXPECT_EQ(ini.lines().count(), 0);
    EXPECT_EQ(ini.path(), "");
    EXPECT_EQ(ini.get_string("k", "dflt"), "dflt");
    EXPECT_NE(ini.error(), "");
    // A folder exists under this name but cannot be read as a file, so load() must answer false
    // here too.
    fs::create_directory(root() / "dir.ini");
    EXPECT_FALSE(ini.load(IO::Location(root() / "dir.ini")));
}

// A plain name, unlike a location, is looked up in the Add-Ons folder, and save() writes back to
// that same file.
TEST_F(Ini, NamedFilesLiveInAddOnsUnderTheApplicationFolder) {
    put(addons() / "Stavework.ini", "Units=mm\r\n");
    Archi_ini_file ini("Stavework.ini");
    EXPECT_EQ(ini.get_string("units", ""), "mm");
    EXPECT_EQ(ini.path(), addon_path(addons() / "Stavework.ini"));
    ini.set_value("Units", "m");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(get(addons() / "Stavework.ini"), "Units=m\r\n");
}

// Both files exist, so for the names that lead to them a false answer comes from the name and not
// from a missing file. The list also has a drive prefix, a rooted path, an empty name and a
// control character.
TEST_F(Ini, NamesThatWouldLeaveAddOnsAreRefused) {
    put(root() / "Application" / "secret.ini", "k=outside\n");
    put(addons() / "sub" / "inner.ini", "k=below\n");
    for (const char* name : {"..\\secret.ini", "../secret.ini", "sub\\inner.ini", "sub/inner.ini", "..", ".",
                             "", "C:secret.ini", "\\etc\\passwd", "a\x01.ini"}) {
        Archi_ini_file ini;
        EXPECT_FALSE(ini.load_named(name)) << name;
        EXPECT_EQ(ini.lines().count(), 0) << name;
        EXPECT_EQ(ini.path(), "") << name;
    }
    // Without a root the Add-Ons folder cannot be found, so even a good name fails although its
    // file is on disk. The fixture keeps its own copy of the path, so addons() still works, and
    // TearDown sets the previous root again.
    IO::FileSystem::SetRoot({});
    put(addons() / "Stavework.ini", "k=v\n");
    EXPECT_FALSE(Archi_ini_file().load_named("Stavework.ini"));  // no special location
}

}  // namespace
