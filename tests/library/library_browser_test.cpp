// The library browser over real folders: the files of a type in every library folder and
// its sub-folders, name patterns, patterns that try to leave the library, links that loop
// or lead outside, the depth bound, and the loaded part of a listed file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "host/model/model.h"
#include "library/library_browser.h"
#include "tests/library/library_fixture.h"
#include "tests/temp_folder.h"

namespace library_test {
namespace {

using namespace Archi_frame;
namespace fs = std::filesystem;

// Builds two library folders and one folder beside them on disk, points the host's model at the
// first two, and checks what the browser lists from them. Choosing a type scans the folders, a
// name filter then narrows the names found, and find_part leads from a listed name to the part
// loaded in the host. The folders on disk and the parts of the loaded project are separate: a file
// can be listed without being loaded. Folders must therefore be set, and files made, before the
// type is chosen.
class Library_browser : public Library_host {
protected:
    void SetUp() override {
        Library_host::SetUp();
        first_ = disk_.path() / "Library One";
        second_ = disk_.path() / "Library Two";
        outside_ = disk_.path() / "Elsewhere";
        // The names mix upper and lower case extensions, a file of no library type and two levels
        // of sub-folders, so that one scan meets each of these.
        for (const char* f : {"Stud.gsm", "NOG.GSM", "Door Leaf.dor", "notes.txt", "Sub/Lintel.gsm",
                              "Sub/Deeper/Batten.gsm", "Sub/Deeper/Panel.lsm"})
            touch(first_ / f);
        touch(second_ / "tarnwick_wall_frame.gsm");
        touch(outside_ / "Outside.gsm");
        use_folders({first_, second_});
    }

    static void touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "part";
    }
    // Replaces the model's list rather than adding to it; the order given here is the order in
    // which the folders' files are listed.
    void use_folders(const std::vector<fs::path>& folders) {
        host().model().library_folders.clear();
        for (const fs::path& f : folders) host().model().library_folders.push_back(f.string());
    }
    static std::vector<std::u16string> names(const Archi_library_browser& browser) {
        std::vector<std::u16string> out;
        for (std::size_t i = 0; i < browser.name_count(); ++i) out.push_back(browser.name_at(std::int32_t(i)));
        return out;
    }

    // As a member it exists before SetUp uses its path, and it outlives the body of the test.
    test_support::Temp_folder disk_{"stavework-browser"};
    fs::path first_, second_, outside_;
};

TEST_F(Library_browser, ListsTheFilesOfATypeInEveryLibraryFolderFilesBeforeSubfolders) {
    Archi_library_browser browser;
    EXPECT_EQ(browser.name_count(), 0u);
    browser.set_type(Archi_library::type_object);
    // NOG.GSM and Stud.gsm lie in the first folder itself, Lintel.gsm in Sub and Batten.gsm in
    // Sub/Deeper; the second folder follows only when the first is done, so its file comes last.
    const std::vector<std::u16string> objects = {u"NOG.GSM", u"Stud.gsm", u"Lintel.gsm", u"Batten.gsm",
                                                 u"tarnwick_wall_frame.gsm"};
    EXPECT_EQ(names(browser), objects);
    browser.set_type(Archi_library::type_door);
    EXPECT_EQ(names(browser), std::vector<std::u16string>{u"Door Leaf.dor"});
    browser.set_type(Archi_library::type_label);
    EXPECT_EQ(names(browser), std::vector<std::u16string>{u"Panel.lsm"});
    browser.set_type(Archi_library::type_plan_sign);  // the same extension as objects
    EXPECT_EQ(names(browser), objects);
}

TEST_F(Library_browser, TypesWithoutFilesListNothing) {
    Archi_library_browser browser;
    for (std::uint32_t type : {Archi_library::type_picture, std::uint32_t(0), std::uint32_t(42)}) {
        // Objects are chosen first so that the list is full; the count of 0 then shows that the
        // next type emptied it, not that it was never filled.
        browser.set_type(Archi_library::type_object);
        browser.set_type(type);
        EXPECT_EQ(browser.name_count(), 0u) << type;
    }
}

TEST_F(Library_browser, SelectingTheSelectedTypeAgainDoesNotScan) {
    Archi_library_browser browser;
    browser.set_type(Archi_library::type_object);
    // The new file shows whether a scan took place: the count stays 5 while the type is the same,
    // and becomes 6 once another type with the same extension is chosen.
    touch(first_ / "Added.gsm");
    browser.set_type(Archi_library::type_object);
    EXPECT_EQ(browser.name_count(), 5u);
    browser.set_type(Archi_library::type_plan_sign);
    EXPECT_EQ(browser.name_count(), 6u);
}

TEST_F(Library_browser, NameFilterKeepsTheNamesThatPass) {
    Archi_library_browser browser;
    browser.set_type(Archi_library::type_object);
    EXPECT_TRUE(browser.set_name_filter(u"*te*"));
    EXPECT_EQ(names(browser), (std::vector<std::u16string>{u"Lintel.gsm", u"Batten.gsm"}));
    // Each filter works on all files of the type, not on what the filter before left: "*te*" had
    // dropped Stud.gsm, yet "stud" finds it. The match ignores case and does not need the
    // extension.
    EXPECT_TRUE(browser.set_name_filter(u"stud"));
    EXPECT_EQ(names(browser), std::vector<std::u16string>{u"Stud.gsm"});
    // A filter that nothing passes returns false and leaves the list empty, but the chosen type
    // stays.
    EXPECT_FALSE(browser.set_name_filter(u"Truss*"));
    EXPECT_EQ(browser.name_count(), 0u);
    EXPECT_EQ(browser.type(), Archi_library::type_object);
    EXPECT_TRUE(browser.set_name_filter(u""));
    EXPECT_EQ(browser.name_count(), 5u);
}

struct pattern_case {
    const char* what;
    const char16_t* pattern;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// pattern_case; without it a failure would print the raw bytes of the struct.
void PrintTo(const pattern_case& c, std::ostream* os) { *os << c.what; }


// A class of its own, because GoogleTest does not let a fixture with parameters serve plain TEST_F
// tests as well.
class Library_browser_pattern : public Library_browser, public ::testing::WithParamInterface<pattern_case> {};

// The library folder next to "Elsewhere" holds no match of its own for these, so any name
// listed would have come from outside.
TEST_P(Library_browser_pattern, APatternThatNamesAPathSelectsNothing) {
    Archi_library_browser browser;
    browser.set_type(Archi_library::type_object);
    EXPECT_FALSE(browser.set_name_filter(GetParam().pattern));
    EXPECT_EQ(browser.name_count(), 0u);
}

const pattern_case pattern_cases[] = {
    {"parent_then_name", u"../Elsewhere/Outside"},
    {"parent_backslash", u"..\\Elsewhere\\Out*"},
    {"parent_only", u".."},
    {"parent_wildcard", u"../*"},
    {"any_folder", u"*/*"},
    {"drive", u"C:*"},
    {"dots_in_name", u"*..*"},
};
// The names become part of the test names, so they must be distinct and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Library, Library_browser_pattern, ::testing::ValuesIn(pattern_cases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Library_browser, LinksToFoldersAreNotFollowed) {
    fs::create_directory_symlink(first_, first_ / "Sub" / "Back Up");  // a loop
    fs::create_directory_symlink(outside_, first_ / "Out");            // leads outside
    Archi_library_browser browser;
    browser.set_type(Archi_library::type_object);
    // The same list as without links: had the first link been followed, Stud.gsm would appear
    // again under Sub, and the second would have added Outside.gsm.
    EXPECT_EQ(names(browser), (std::vector<std::u16string>{u"NOG.GSM", u"Stud.gsm", u"Lintel.gsm", u"Batten.gsm",
                                                           u"tarnwick_wall_frame.gsm"}));
}

TEST_F(Library_browser, TheWalkStopsAtItsDepth) {
    fs::path deep = second_;
    // Makes a chain of nested folders one level deeper than the bound, with a numbered file in
    // each, so exactly one file lies out of reach. With a bound of 32 there are files 1 to 33, and
    // 1 to 32 are listed.
    for (int level = 1; level <= Archi_library_browser::max_depth + 1; ++level) {
        deep /= "L";
        touch(deep / ("At " + std::to_string(level) + ".gsm"));
    }
    Archi_library_browser browser;
    browser.set_type(Archi_library::type_object);
    ASSERT_TRUE(browser.set_name_filter(u"At *"));
    const std::vector<std::u16string> listed = names(browser);
    EXPECT_EQ(listed.size(), std::size_t(Archi_library_browser::max_depth));
    // Files come before sub-folders, so the deepest file reached is last. The 32 is spelled out
    // here and has to change together with max_depth.
    EXPECT_EQ(listed.back(), u"At " + std::u16string(u"32") + u".gsm");
}

TEST_F(Library_browser, NamesOutsideTheListThrow) {
    Archi_library_browser browser;
    browser.set_type(Archi_library::type_object);
    libpart_record record;
    // Five objects are listed, so the valid positions are 0 to 4: -1 lies just before them and 5
    // just after.
    for (std::int32_t i : {-1, 5}) {
        EXPECT_THROW(browser.name_at(i), Archi_exception) << i;
        EXPECT_THROW(browser.find_part(record, i), Archi_exception) << i;
    }
}

// A listed name is a file name with its extension: the host finds the part by its file
// name, where a search by document name would find none.
TEST_F(Library_browser, FindPartFindsTheLoadedPartOfAListedFile) {
    Archi_library_browser browser;
    browser.set_type(Archi_library::type_object);
    libpart_record record;
    ASSERT_EQ(browser.name_at(4), u"tarnwick_wall_frame.gsm");
    ASSERT_TRUE(browser.find_part(record, 4));
    EXPECT_EQ(record.get<std::int32_t>(api::rec::libpart::Index), std::int32_t(wall_frame));
    // The record still holds the wall frame's index from the call before; a failed search must set
    // it back to 0 rather than leave the old part in it.
    EXPECT_FALSE(browser.find_part(record, 0));  // Stud.gsm is on disk but not loaded
    EXPECT_EQ(record.get<std::int32_t>(api::rec::libpart::Index), 0);

    // The project has a loaded window part with this very file name, yet the browser goes by the
    // extension on disk, so the file is not listed as a window.
    touch(second_ / "Window 2.gsm");
    browser.set_type(Archi_library::type_window);  // windows are .WIN files
    EXPECT_EQ(browser.name_count(), 0u);
}

TEST_F(Library_browser, NoLibraryFoldersListNothing) {
    use_folders({});
    Archi_library_browser browser;
    browser.set_type(Archi_library::type_object);
    EXPECT_EQ(browser.name_count(), 0u);
}

}  // namespace
}  // namespace library_test
