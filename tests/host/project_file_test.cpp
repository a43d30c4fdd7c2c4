// Project files: what a malformed file is told, that nothing of it is kept, and that a
// saved project reads back the same, its module data included.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "api/host_records.h"
#include "host/app/host.h"
#include "host/model/project_file.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/services/file_test_support.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ProjectFiles : public ::testing::Test {
protected:
    // Must stay declared before `dir`, which is initialised from it; members are initialised in
    // the order of their declaration.
    test_support::Temp_folder folder{"stavework-project"};
    const fs::path dir = folder.path();
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // the file is complete before its path is returned. Binary mode keeps the bytes as given,
        // which the line and column checks rely on.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// A library entry that is a bare string names a part whose definition is read from the parts
// folder; an object in its place, as in some of the malformed files, defines the part inline.
const char* kValid = R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0, "name": "Ground Floor"}, {"index": 1, "level": 2.7, "name": "First Floor"}],
  "layers": [{"index": 1, "name": "Walls"}],
  "library": ["tarn_edit_mode"],
  "walls": [{"guid": "6F1C7C3E-0B0B-4C5E-9C84-0D2B6E1A0A01", "start": [0, 0], "end": [5, 0], "thickness": 0.3,
             "height": 2.7, "layer": 1, "story": 0}],
  "selection": ["6F1C7C3E-0B0B-4C5E-9C84-0D2B6E1A0A01"]
})";

TEST_F(ProjectFiles, AValidProjectLoadsWithItsLibraryFromThePartsFolder) {
    host::Model m = host::load_project(write("p.json", kValid));
    ASSERT_EQ(m.stories.size(), 2u);
    EXPECT_EQ(m.stories[1].name, "First Floor");
    // The file does not name a current story, so the model starts on index 0.
    EXPECT_EQ(m.current_story, 0);
    ASSERT_EQ(m.library.size(), 1u);
    EXPECT_EQ(m.library[0].name, u"tarn_edit_mode");
    // find_parameter gives an index, negative when there is none. Finding this parameter shows
    // that the part's definition was read and not just its name.
    EXPECT_GE(m.library[0].find_parameter("EditModeSet"), 0);
    ASSERT_EQ(m.selection.size(), 1u);
    EXPECT_EQ(m.element(m.selection[0])->type, host::kWallType);
}

// Unlike a change to a shared project, each case holds the whole text of a file, so broken syntax
// can be tested too.
struct BadFile {
    const char* name;
    std::string text;
    std::string position;  // expected position text
    std::string says;      // part of the message
    friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }
};

// ProjectFiles is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class MalformedProjects : public ProjectFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedProjects, AreRefusedWithTheirPathPositionAndFault) {
    const BadFile& bad = GetParam();
    std::string path = write(std::string(bad.name) + ".json", bad.text);
    try {
        host::load_project(path);
        FAIL() << "loaded";
    } catch (const host::JsonFormatError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.position(), bad.position);
        EXPECT_NE(e.message().find(bad.says), std::string::npos) << e.what();
        // Whoever shows just what() must still be able to tell which file was refused.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

// Syntax errors are placed by line and column, the rest by member path. In "syntax" column 17 is
// the second comma; in "truncated" the text has 37 characters, and column 38 is the place just
// past its end. In "story_gap" the indices go from 0 to 2, so the second story is named. In
// "array_shape" 2 by 2 asks for 4 values and 3 are given. A missing top-level member is reported
// at "/".
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedProjects,
    ::testing::Values(
        BadFile{"syntax", "{\n  \"stavework_project\": 1,\n  \"stories\": [\n    {\"index\": 0,, }\n  ]\n}", "line 4, column 17",
                "syntax error"},
        BadFile{"truncated", "{\"stavework_project\": 1, \"stories\": [", "line 1, column 38", "syntax error"},
        BadFile{"not_a_number", R"({"stavework_project": 1, "stories": [{"index": 0, "level": "high"}]})",
                "/stories/0/level", "expected a number, got a string"},
        BadFile{"no_version", R"({"stories": []})", "/", "missing member \"stavework_project\""},
        BadFile{"future", R"({"stavework_project": 9})", "/stavework_project", "newer"},
        BadFile{"misspelt", R"({"stavework_project": 1, "stroies": []})", "/stroies", "unknown member"},
        BadFile{"story_gap", R"({"stavework_project": 1, "stories": [{"index": 0}, {"index": 2}]})", "/stories/1/index",
                "without gaps"},
        BadFile{"bad_guid", R"({"stavework_project": 1, "elements": [{"guid": "nope", "type": 1}]})",
                "/elements/0/guid", "not a GUID"},
        BadFile{"unknown_layer",
                R"({"stavework_project": 1, "elements": [{"guid": "6F1C7C3E-0B0B-4C5E-9C84-0D2B6E1A0A01", "type": 19, "layer": 4}]})",
                "/elements/0/layer", "no layer"},
        BadFile{"dangling_selection", R"({"stavework_project": 1, "selection": ["6F1C7C3E-0B0B-4C5E-9C84-0D2B6E1A0A01"]})",
                "/selection/0", "no element"},
        BadFile{"part_path", R"({"stavework_project": 1, "library": ["../../etc/passwd"]})", "/library/0",
                "not a plain part name"},
        BadFile{"missing_part", R"({"stavework_project": 1, "library": ["no_such_part"]})", "/library/0",
                "no part definition"},
        BadFile{"part_twice", R"({"stavework_project": 1, "library": ["tarn_edit_mode", "tarn_edit_mode"]})",
                "/library/1", "loaded twice"},
        BadFile{"bad_parameter",
                R"({"stavework_project": 1, "library": [{"name": "p", "parameters": [{"name": "x", "type": "length", "default": "one"}]}]})",
                "/library/0/parameters/0/default", "expected a number"},
        BadFile{"array_shape",
                R"({"stavework_project": 1, "library": [{"name": "p", "parameters": [{"name": "x", "type": "real", "dim1": 2, "dim2": 2, "default": [1, 2, 3]}]}]})",
                "/library/0/parameters/0/default", "expected 4 values"},
        BadFile{"module_hex", R"({"stavework_project": 1, "module_data": [{"name": "", "version": 100, "hex": "0g"}]})",
                "/module_data/0/hex", "not a hex digit"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened raises the same exception type as a malformed one, so a caller has
// one type to catch for both.
TEST_F(ProjectFiles, AnUnreadableFileIsNamed) {
    try {
        host::load_project((dir / "absent.json").string());
        FAIL();
    } catch (const host::JsonFormatError& e) {
        EXPECT_EQ(e.file(), (dir / "absent.json").string());
        EXPECT_NE(e.message().find("cannot be read"), std::string::npos);
    }
}

TEST_F(ProjectFiles, ARefusedFileLeavesTheOpenProjectAsItWas) {
    // The fake add-on keeps its state outside the test object, so what an earlier test recorded
    // has to be cleared before a host is loaded.
    fake::reset();
    host::Host h;
    ASSERT_TRUE(h.load_linked(&fake::get_exported, &fake::set_imported, fake::kModuleName));
    ASSERT_EQ(h.start(), 0);
    ASSERT_TRUE(h.open_project(write("good.json", kValid)));
    // Opening the good project has already sent events; without this the last check would count
    // them.
    fake::state().calls.clear();
    // A copy, since h.model() gives the live model and comparing that with itself would prove
    // nothing.
    const host::Model before = h.model();
    // Valid up to its last member, so that a loader that kept what it read would show it.
    std::string error;
    // The stories and layers here are valid and empty, unlike those of the open project, and the
    // number 1 in the selection is not a guid. Keeping any part of this file would therefore make
    // the comparison below fail.
    EXPECT_FALSE(h.open_project(write("bad.json", R"({"stavework_project": 1, "stories": [], "layers": [], "selection": [1]})"), &error));
    EXPECT_NE(error.find("bad.json"), std::string::npos);
    EXPECT_NE(error.find("/selection/0"), std::string::npos);
    EXPECT_TRUE(h.model() == before);
    EXPECT_TRUE(fake::state().calls.empty());  // no project events for a project that did not open
}

TEST_F(ProjectFiles, OpeningSendsOpenThenWindowChangedAndTheLocationIsTheFile) {
    fake::reset();
    host::Host h;
    ASSERT_TRUE(h.load_linked(&fake::get_exported, &fake::set_imported, fake::kModuleName));
    ASSERT_EQ(h.start(), 0);
    fake::state().calls.clear();
    std::string path = write("house.json", kValid);
    ASSERT_TRUE(h.open_project(path));
    // The whole list is compared, so the order counts and a third event or a repeated one would
    // fail. The first is the open event, the second the window change.
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"project 4", "project 524288"}));
    EXPECT_FALSE(h.model().info.untitled);
    // Both sides are in normalised form, so a path with redundant parts would not make the
    // comparison fail.
    EXPECT_EQ(h.model().info.location, fs::path(path).lexically_normal().string());
}

TEST_F(ProjectFiles, ASavedProjectReadsBackTheSameWithItsModuleData) {
    fake::reset();
    host::Host h;
    ASSERT_TRUE(h.load_linked(&fake::get_exported, &fake::set_imported, fake::kModuleName));
    ASSERT_EQ(h.start(), 0);
    ASSERT_TRUE(h.open_project(write("house.json", kValid)));
    // A reference to the open project: the edits below change what save_project writes.
    host::Model& m = h.model();
    // What the add-on stores through the table is part of the project.
    GSHandle data = BMAllocateHandle(5, 0, 0);
    // The bytes include a zero, so the length is given outright; a string copy would stop at the
    // first byte.
    std::memcpy(*data, "\x00\xff\x10\x20\x30", 5);
    ASSERT_EQ(fake::call<api::fn::ModuleDataStore>(api::ModuleDataStore, u"", std::int32_t(100), data), 0);
    // A second entry under a non-ASCII name, beside the one with the empty name, checks that names
    // are kept apart and survive the encoding of the file.
    ASSERT_EQ(fake::call<api::fn::ModuleDataStore>(api::ModuleDataStore, u"Réglages", std::int32_t(3), data), 0);
    // Released before the save, so the bytes found in the file must come from what the project
    // holds and not from this handle.
    BMKillHandle(&data);
    m.library[0].parameters[0].texts[0] = u"Frames \u00e9";
    // Fills the sharing data with a member, a guid and a guid with a number, so that a list the
    // writer leaves out shows up in the comparison.
    m.sharing = {true, false, true, 1, {{1, "me", "Me Myself", true}}, {GS::Guid::Generate()}, {}, {{GS::Guid::Generate(), 2}}};
    m.view_options[35] = 1;
    // A part defined inside the project: "Rows" is a 2 by 1 array and so has two texts, "On" is a
    // single value, and a block of raw bytes follows. Together they cover text, number and binary
    // storage.
    m.library.push_back({u"arrays", u"arrays.gsm", 4, "", "", 2.0, 3.0,
                         {{"Rows", host::ParamType::String, "r", 2, 1, {}, {u"x", u"y"}},
                          {"On", host::ParamType::Boolean, "", 0, 0, {1.0}, {}}},
                         {{api::code::GIFF, 65535, {1, 2, 3}}}});
    fake::state().calls.clear();

    std::string out = (dir / "saved.json").string();
    ASSERT_TRUE(h.save_project(out));
    // Saving sends this one event and none of those that opening sends.
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"project 8"}));
    host::Model back = host::load_project(out);
    back.info = m.info;  // the location is where a project is opened from, not a stored value
    EXPECT_TRUE(back == m);
    // Checked before the lookups below, where at() would throw for a name that is missing.
    ASSERT_EQ(back.module_data.count(u"Réglages"), 1u);
    EXPECT_EQ(back.module_data.at(u"").bytes, (std::vector<std::uint8_t>{0x00, 0xff, 0x10, 0x20, 0x30}));
    EXPECT_EQ(back.module_data.at(u"").version, 100);

    // After a reload the add-on reads the same data back through the table.
    ASSERT_TRUE(h.open_project(out));
    GSHandle read = nullptr;
    ASSERT_EQ(fake::call<api::fn::ModuleDataGet>(api::ModuleDataGet, u"", &read), 0);
    // An ASSERT, because the comparison on the next line reads five bytes and must not run on a
    // shorter handle.
    ASSERT_EQ(BMGetHandleSize(read), 5);
    EXPECT_EQ(std::memcmp(*read, "\x00\xff\x10\x20\x30", 5), 0);
    // The handle filled in by the get call is released here by its receiver.
    BMKillHandle(&read);
}

TEST_F(ProjectFiles, AFailedSaveSaysWhyAndKeepsTheFileThatWasThere) {
    const std::string path = write("keep.json", "old contents");
    {
        // Even an empty model takes more than 8 bytes of text, so the write breaks off partway.
        // The limit lives in this inner block and is gone before the old file is read back.
        file_test::File_size_limit limit(8);  // the new file cannot be written whole
        try {
            host::save_project(host::Model(), path);
            // Records the failure and carries on, so the checks on the old file and the folder
            // still run.
            ADD_FAILURE() << "the save did not fail";
        } catch (const std::runtime_error& e) {
            // The reason is the system's own text for a file that is too large, so the first error
            // has to reach the message without being replaced by one from the clean-up.
            EXPECT_EQ(std::string(e.what()), path + ": cannot be written: " + std::strerror(EFBIG));
        }
    }
    EXPECT_EQ(file_test::get(path), "old contents");
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "keep.json") << "the temporary file is removed";
}

TEST_F(ProjectFiles, ASaveRefusesWhatIsNotAFileAndSaysWhy) {
    fs::create_directory(dir / "folder");
    // A pipe with no reader blocks whoever opens it for writing, so a save that opened its target
    // before looking at its kind would hang here.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string target;
        std::string reason;
    };
    // In the first case the parent folder does not exist, so the system's reason is passed on. The
    // other three targets exist and are refused for what they are.
    const Case cases[] = {
        {(dir / "missing" / "house.json").string(), std::strerror(ENOENT)},
        {(dir / "folder").string(), "not a regular file"},
        {(dir / "pipe").string(), "not a regular file"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        try {
            host::save_project(host::Model(), c.target);
            ADD_FAILURE() << c.target << " was written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.target + ": cannot be written: " + c.reason);
        }
    }
    // The message alone would not show that the target was left in place: a save that renames a
    // new file over it would turn the pipe or the device into a regular file.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(ProjectFiles, ASaveWritesThroughALinkAndKeepsTheFilesPermissions) {
    const std::string real = write("real.json", "old");
    // Read and write for the owner and read for the group: a mode that a newly created file would
    // not usually get, so it shows whether the old permissions were carried over.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_directory(dir / "links");
    // A relative target is resolved from the folder of the link, so "../real.json" leads from
    // links/ back to the file above it.
    fs::create_symlink("../real.json", dir / "links" / "house.json");
    host::Model m;
    m.stories = {{0, 0, "Ground"}};
    host::save_project(m, (dir / "links" / "house.json").string());
    // Replacing the link itself would also leave a readable project at this path, so the link and
    // the real file are checked separately.
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "house.json"));
    EXPECT_EQ(host::load_project(real).stories, m.stories);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProjectFiles, TheSampleProjectLoads) {
    host::Model m = host::load_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json");
    EXPECT_FALSE(m.stories.empty());
    EXPECT_FALSE(m.layers.empty());
    // Part indices start at 1, and 0 means that no part has this name.
    EXPECT_NE(m.find_part_by_name(u"tarn_edit_mode"), 0);
}

}  // namespace
