// The add-on's location, display name and file version, GUID texts and the two string
// operations of the same unit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

#include "core/addon_file.h"
#include "platform/gsroot/Resources.hpp"
#include "platform/io/Location.hpp"
#include "strings_fake_table.h"

using namespace Archi_frame;
namespace fs = std::filesystem;

namespace {

// Kept at namespace scope because the fake is entered in the table as a plain function pointer and
// has no object to read from.
fs::path own_file;  // what the fake host answers for the add-on's own location
api::GSErrCode own_answer = 0;

// Also checks that the add-on passes on the module handle it was given.
api::GSErrCode own_location(api::ModuleHandle handle, void* out) {
    EXPECT_EQ(handle, strings_test::Fake_table_test::module_handle);
    // A failure returns before the output is written, so the caller gets an error and no location.
    if (own_answer) return own_answer;
    *static_cast<IO::Location*>(out) = IO::Location(own_file);
    return 0;
}

class AddonFile : public strings_test::Fake_table_test {
protected:
    void SetUp() override {
        // Has to come first: it swaps in an empty function table, and anything installed before it
        // would be lost.
        Fake_table_test::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("strings_addon_file_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Add-Ons" / "TarnwickTools");
        own_file = root_ / "Add-Ons" / "TarnwickTools" / "Tarnwick Stavework.apx";
        own_answer = 0;
        install(api::OwnLocationGet, &own_location);
    }
    void TearDown() override {
        fs::remove_all(root_);
        Fake_table_test::TearDown();
    }
    // The add-on form of a native path.
    static std::string addon_form(const fs::path& p) {
        std::string s = p.string();
        for (char& c : s)
            if (c == '/') c = '\\';
        return s;
    }
    fs::path root_;
};

}  // namespace

TEST_F(AddonFile, PathsComeFromTheOwnLocation) {
    // The folder answered is two levels above the module file: the file name and TarnwickTools are
    // both taken off.
    EXPECT_EQ(addon_folder_path(), addon_form(root_ / "Add-Ons"));
    EXPECT_EQ(addon_file_path(), addon_form(root_ / "Add-Ons") + "\\TarnwickTools\\Tarnwick Stavework.apx");
}

TEST_F(AddonFile, WithoutTheOwnLocationTheFolderIsEmpty) {
    own_answer = api::err::OwnLocationFailed;
    EXPECT_EQ(addon_folder_path(), "");
    // The path is the folder plus a fixed tail, so with no folder the tail remains. A caller
    // cannot take a nonempty path as proof that the location was found.
    EXPECT_EQ(addon_file_path(), "\\TarnwickTools\\Tarnwick Stavework.apx");
    EXPECT_EQ(addon_file_version(), "");
    // An empty slot is treated like a failed call and is not called.
    Archi_frame::host::boundary().table.slot[api::OwnLocationGet] = nullptr;
    EXPECT_EQ(addon_folder_path(), "");
}

TEST_F(AddonFile, FileVersionFromTheVersionResource) {
    // A module registered under a file's name carries its version information.
    static const unsigned char vers[24] = {0xBD, 0x04, 0xEF, 0xFE, 0, 0, 1, 0,
                                           3, 0, 2, 0,  // MS: 2.3
                                           1, 0, 0x2A, 0,  // LS: 42.1
                                           0, 0, 0, 0, 0, 0, 0, 0};
    const stavework::EmbeddedFile files[] = {{"VERS/1.bin", vers, sizeof vers}};
    const GSResModule module = RSRegisterModule("versioned.apx", files, 1);
    ASSERT_NE(module, InvalidResModule);
    const fs::path file = root_ / "versioned.apx";
    std::ofstream(file) << "x";
    EXPECT_EQ(file_version_text(addon_form(file)), "2.3.42.1");
    EXPECT_EQ(file_version_text(addon_form(root_ / "missing.apx")), "");
    RSUnregisterModule(module);
    // The file is still on disk, yet its version is gone, so the answer depends on the registered
    // module and not on the file alone.
    EXPECT_EQ(file_version_text(addon_form(file)), "");
}

TEST_F(AddonFile, TheAddonFilesVersionIsThisBuilds) {
    // The fixture's file bears the name under which the add-on's resources are registered at load,
    // so its version is found through that module.
    std::ofstream(own_file) << "x";
    EXPECT_EQ(addon_file_version(), "14.0.104.0");
}

TEST(AddonDisplayName, IsItem1OfList32000) { EXPECT_EQ(addon_display_name(), "Tarnwick Wall Framing"); }

TEST(GuidStrings, NewGuidsAreDistinctTexts) {
    std::set<std::string> seen;
    const std::regex form("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    for (int i = 0; i < 50; ++i) {
        // The starting text does not fit the pattern, so a call that reports success without
        // writing is caught.
        std::string text = "unchanged";
        ASSERT_TRUE(new_guid_string(text));
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(GuidStrings, TheTwoViewsAreOneObject) {
    GS::Guid g = GS::Guid::Generate();
    // Comparing addresses shows that the conversions yield the same object and no copy, so a
    // change made through one view is seen through the other.
    EXPECT_EQ(&to_api_guid(g), &g);
    EXPECT_EQ(&to_gs_guid(g), &g);
    GS::Guid h = g;
    EXPECT_TRUE(guids_equal(g, h));
    // Changes one bit of the last byte, so a comparison that stopped short of the end would still
    // call the two equal.
    h.data4[7] ^= 1;
    EXPECT_FALSE(guids_equal(g, h));
}

TEST(StartsWith, Cases) {
    // An empty prefix matches every text here, the empty one included, while a prefix longer than
    // the text does not. The last argument turns on matching without regard to case.
    EXPECT_TRUE(string_starts_with("ABC", "", false));
    EXPECT_TRUE(string_starts_with("", "", true));
    EXPECT_TRUE(string_starts_with("ABC", "ABC", false));
    EXPECT_FALSE(string_starts_with("ABC", "ab", false));
    EXPECT_TRUE(string_starts_with("ABC", "ab", true));
    EXPECT_FALSE(string_starts_with("AB", "ABC", true));
    EXPECT_FALSE(string_starts_with("xABC", "AB", true));
}

TEST(StringMid, Cases) {
    EXPECT_EQ(string_mid("Frame", 5, 1), "");
    // A start past the end gives an empty text, where std::string::substr would throw. A count
    // that is too large is cut to what remains, and a missing one takes the rest.
    EXPECT_EQ(string_mid("Frame", 7, 1), "");
    EXPECT_EQ(string_mid("Frame", 2, 100), "ame");
    EXPECT_EQ(string_mid("Frame", 1, 2), "ra");
    EXPECT_EQ(string_mid("Frame", 0), "Frame");
}

TEST(NotesDocument, RecognisesThePrologueIgnoringCase) {
    const std::string prologue = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Notes>\n<Category name=";
    std::istringstream good(prologue + "\"Walls\">\n</Category>\n</Notes>\n");
    EXPECT_TRUE(notes_document_test(good));
    std::istringstream upper("<?XML VERSION=\"1.0\" ENCODING=\"utf-8\"?>\n<NOTES>\n<CATEGORY NAME=\"W\">........");
    EXPECT_TRUE(notes_document_test(upper));
    // Padded well beyond 65 bytes, so it is refused for its Frames element and not for its length.
    std::istringstream other("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Frames>\n<Category name=\"W\">......");
    EXPECT_FALSE(notes_document_test(other));
    // Fewer than 65 bytes cannot be read: false.
    std::istringstream short_one(prologue);
    // The prologue alone has 62 bytes, so it is refused although all of it matches.
    EXPECT_FALSE(notes_document_test(short_one));
}
