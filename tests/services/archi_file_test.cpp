// Archi_file: opening and modes, reading and writing, lines, names and paths, folder
// listings, copies, the file filter and folder walks, and names that would leave a folder.
#include <gtest/gtest.h>

#include <map>

#include "core/text_helpers.h"
#include "file_test_support.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/File.hpp"
#include "core/archi_file.h"

namespace {

namespace fs = std::filesystem;
using namespace Archi_frame;

// Each test sets up and checks its folder tree through root() and std::filesystem, and hands the
// same entries to the class under test through at(). A wrong answer from Archi_file therefore
// can't hide itself.
class Files : public file_test::Temp_root {
protected:
    // Gives a new object on each call, so position, open state and last error don't carry over
    // between two calls for the same name.
    Archi_file at(const std::string& relative) const { return Archi_file(addon_path_of(relative)); }
    // Reads `size` bytes through a fresh handle; "" and false on failure.
    static bool read_bytes(Archi_file& file, std::uint32_t size, std::string& out) {
        // One byte more than is asked for, so in this helper the block is not what limits a read;
        // the file's end or mode is.
        GSHandle h = allocate_handle(size + 1);
        bool ok = file.read(h, size);
        // The bytes are copied out before the handle is killed, with an explicit size because the
        // block holds no terminator.
        out = ok ? std::string(*h, size) : std::string();
        BMKillHandle(&h);
        return ok;
    }
};

TEST_F(Files, OpenKeepsAnOpenFileOfTheSameModeAndReopensForAnother) {
    put(root() / "a.txt", "abc");
    Archi_file file = at("a.txt");
    // 3 is the mode before anything has been opened, so mode() alone doesn't tell whether a file
    // is open.
    EXPECT_EQ(file.mode(), 3);
    ASSERT_TRUE(file.open(3));
    std::string got;
    ASSERT_TRUE(read_bytes(file, 1, got));
    EXPECT_EQ(got, "a");
    ASSERT_TRUE(file.open(3));  // not reopened: reading goes on at b
    ASSERT_TRUE(read_bytes(file, 1, got));
    EXPECT_EQ(got, "b");
    ASSERT_TRUE(file.open(0));  // reopened in mode 0: from the start again
    EXPECT_EQ(file.mode(), 0);
    ASSERT_TRUE(read_bytes(file, 1, got));
    EXPECT_EQ(got, "a");
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(file.mode(), 0);  // the mode last opened
}

TEST_F(Files, OpenFailsOnFoldersAndMissingEntriesAndKeepsTheMode) {
    fs::create_directory(root() / "dir");
    for (const char* name : {"dir", "missing.txt"}) {
        Archi_file file = at(name);
        EXPECT_FALSE(file.open(0)) << name;
        EXPECT_FALSE(file.is_open());
        // Mode 0 was asked for, but the mode changes only when an open succeeds.
        EXPECT_EQ(file.mode(), 3);
    }
    EXPECT_FALSE(fs::exists(root() / "missing.txt"));  // open never creates
    Archi_file empty;
    EXPECT_FALSE(empty.open(3));
    EXPECT_EQ(empty.path(), "");
}

TEST_F(Files, CreateMakesAMissingFileAndOnlyOpensAnExistingOne) {
    Archi_file fresh = at("new.xml");
    ASSERT_TRUE(fresh.create(0x20584D4C, ".xml", 3));
    EXPECT_TRUE(fresh.is_open());
    EXPECT_TRUE(fs::is_regular_file(root() / "new.xml"));
    // Both start at values other than those expected below, so the checks also prove that
    // type_info wrote to each of them.
    std::uint32_t type = 1, creator = 0;
    ASSERT_TRUE(fresh.type_info(type, creator));
    EXPECT_EQ(creator, 0x20584D4Cu);
    EXPECT_EQ(type, 0u);

    put(root() / "old.xml", "<kept/>");
    Archi_file old = at("old.xml");
    // The extension is accepted with or without its point, and for an existing file the contents
    // stay: the 7 bytes of <kept/> are still counted below.
    ASSERT_TRUE(old.create(0, "xml", 0));
    std::uint32_t length = 0;
    ASSERT_TRUE(old.data_length(length));
    EXPECT_EQ(length, 7u);
    // The parent folder has to exist already; create makes the file only.
    EXPECT_FALSE(at("nodir\\x.xml").create(0, ".xml", 3));
    // A folder that already bears the name makes create fail, rather than counting as an existing
    // entry to open.
    fs::create_directory(root() / "folder.xml");
    EXPECT_FALSE(at("folder.xml").create(0, ".xml", 3));
}

TEST_F(Files, ReadsInTheModesThatAllowThemAndLeaveTheHandleState3) {
    put(root() / "r.txt", "abc");
    struct Case {
        std::int32_t mode;
        bool reads;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        put(root() / "r.txt", "abc");  // mode 2 empties the file on opening
        Archi_file file = at("r.txt");
        // Opening succeeds in all five modes; it is the later read that modes 1, 2 and 4 refuse.
        ASSERT_TRUE(file.open(c.mode));
        GSHandle h = allocate_handle(3);
        EXPECT_EQ(file.read(h, 3), c.reads);
        // Checked after refused reads too: a read that fails must leave the handle in the same
        // state as one that succeeds.
        EXPECT_EQ(BMGetHandleState(h), 3);
        if (c.reads) {
            EXPECT_EQ(std::string(*h, 3), "abc");
        }
        BMKillHandle(&h);
    }
}

TEST_F(Files, ReadsNeverRunPastTheEndOrOverrunTheHandle) {
    put(root() / "s.txt", "abc");
    Archi_file file = at("s.txt");
    std::string got;
    // A read delivers the full count or fails. The helper's block has 5 bytes here, so the file's
    // end is what stops it.
    EXPECT_FALSE(read_bytes(file, 4, got));  // only three bytes there
    EXPECT_TRUE(file.is_open());             // read opened it in mode 3
    EXPECT_EQ(file.mode(), 3);
    Archi_file again = at("s.txt");
    // The opposite case: the file has the three bytes, but the block is one too small. A new
    // object is used so that the read begins at the start of the file.
    GSHandle small = allocate_handle(2);
    EXPECT_FALSE(again.read(small, 3));  // the block holds two bytes
    BMKillHandle(&small);
    EXPECT_FALSE(at("none.txt").read(nullptr, 1));
    // A new object has no error yet, whatever the object in the line before met. The error is kept
    // per object, as the -7003 on none shows below.
    EXPECT_EQ(at("none.txt").last_error(), 0);
    Archi_file none = at("none.txt");
    GSHandle h = allocate_handle(1);
    EXPECT_FALSE(none.read(h, 1));
    EXPECT_EQ(none.last_error(), -7003);
    BMKillHandle(&h);
    // 99 is a marker: a data_length that fails must leave the caller's variable untouched.
    std::uint32_t length = 99;
    EXPECT_FALSE(none.data_length(length));
    EXPECT_EQ(length, 99u);
}

TEST_F(Files, WriteEmptiesTheFileFirstAndAnEmptyTextWritesNothing) {
    put(root() / "w.txt", "previous contents");
    Archi_file file = at("w.txt");
    // An empty text succeeds without opening the file, so write cannot be used to empty one.
    EXPECT_TRUE(file.write(std::string()));
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(get(root() / "w.txt"), "previous contents");
    std::string got;
    // Leaves the file open in mode 3 with the position at 5. Without emptying and going back to
    // the start, the next write would leave old bytes around abc.
    ASSERT_TRUE(read_bytes(file, 5, got));  // the position is inside the file now
    ASSERT_TRUE(file.write("abc"));
    file.close();
    EXPECT_EQ(get(root() / "w.txt"), "abc");

    Archi_file reading = at("w.txt");
    // An object already open in mode 0 is not reopened for writing: write fails and the contents
    // stay.
    ASSERT_TRUE(reading.open(0));
    EXPECT_FALSE(reading.write("xyz"));
    reading.close();
    EXPECT_EQ(get(root() / "w.txt"), "abc");
    EXPECT_FALSE(at("missing.txt").write("abc"));  // write does not create
    EXPECT_FALSE(fs::exists(root() / "missing.txt"));

    // The block is exactly 4 bytes with no terminator, so size 0 has to take the length from the
    // block itself and not search for an end.
    GSPtr block = BMAllocatePtr(4, 0, 0);
    std::memcpy(block, "wxyz", 4);
    Archi_file whole = at("w.txt");
    ASSERT_TRUE(whole.write(block, 0));  // size 0: the whole pointer block
    whole.close();
    BMKillPtr(&block);
    EXPECT_EQ(get(root() / "w.txt"), "wxyz");
}

TEST_F(Files, AWriteThatFailsAnswersFalse) {
    put(root() / "big.txt", "");
    Archi_file file = at("big.txt");
    {
        // The limit lasts only for the inner braces. 64 bytes exceed 8, so the write fails; the
        // next one runs after the limit is gone.
        file_test::File_size_limit limit(8);
        EXPECT_FALSE(file.write(std::string(64, 'x')));
    }
    // The same object can be used again after the failure, and nothing of the failed text may
    // remain in front of the new one.
    EXPECT_TRUE(file.write("fits"));
    file.close();
    EXPECT_EQ(get(root() / "big.txt"), "fits");
}

TEST_F(Files, AppendWritesAtTheEndAndAlwaysCloses) {
    put(root() / "p.txt", "ab");
    Archi_file file = at("p.txt");
    EXPECT_TRUE(file.append("cd"));
    EXPECT_FALSE(file.is_open());
    EXPECT_TRUE(file.append("ef"));
    EXPECT_EQ(get(root() / "p.txt"), "abcdef");
    // With the file held open in mode 0 append refuses, yet it still closes the file, so a caller
    // cannot go on reading after a failed append.
    ASSERT_TRUE(file.open(0));
    EXPECT_FALSE(file.append("gh"));
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(get(root() / "p.txt"), "abcdef");
    EXPECT_FALSE(at("none.txt").append("x"));
}

TEST_F(Files, ReadLineSplitsAtCrAndLfAndStopsAtTheEnd) {
    put(root() / "lines.txt", "ab\r\nc");
    Archi_file file = at("lines.txt");
    // CR and LF each end a line by themselves: ab stops at the CR, the LF then ends an empty line,
    // and c is ended by the end of the file.
    EXPECT_EQ(file.read_line(), "ab");
    EXPECT_EQ(file.read_line(), "");
    EXPECT_FALSE(file.at_end());
    EXPECT_EQ(file.read_line(), "c");
    EXPECT_TRUE(file.at_end());
    // An empty result means either a blank line or the end; only at_end tells them apart, so a
    // reading loop has to ask it.
    EXPECT_EQ(file.read_line(), "");
    EXPECT_TRUE(file.at_end());
}

// Sets the file layer's end-of-file answer for one test and restores it however the test ends.
class End_of_file_answer {
public:
    // The setting belongs to the whole file layer, not to one file. Two guards must not overlap,
    // since the destructor sets IO::ErrEndOfFile and not the answer that was there before.
    End_of_file_answer(GSErrCode answer, UInt32 times) { IO::File::SetEndOfFileAnswer(answer, times); }
    ~End_of_file_answer() { IO::File::SetEndOfFileAnswer(IO::ErrEndOfFile); }
};

// A file layer whose end-of-file answer is its success note must not make the line loop
// run on past the end. The layer gives that answer a few times only, so a loop that does
// not stop ends quickly with the last byte repeated in its line.
TEST_F(Files, ReadLineEndsAtTheEndEvenWhenTheEndAnswersLikeSuccess) {
    put(root() / "lines.txt", "ab\nlast");
    const End_of_file_answer answer(IO::ReadReachedEnd, 16);
    Archi_file file = at("lines.txt");
    EXPECT_EQ(file.read_line(), "ab");
    // No line break follows this text, so the end alone must finish the line, without a repeated
    // t.
    EXPECT_EQ(file.read_line(), "last");
    EXPECT_EQ(file.read_line(), "");
    std::string got;
    // The layer still answers with its success note, but no byte was delivered, so the read must
    // fail.
    EXPECT_FALSE(read_bytes(file, 1, got));
}

// Read results are compared whole: "file not found" (0x81010100) is no success, although
// its low 16 bits are those of the success note 256.
TEST_F(Files, AReadFailureIsNotTakenForTheSuccessNote) {
    put(root() / "one.txt", "a");
    for (GSErrCode code : {IO::ReadReachedEnd, IO::ErrFileNotFound}) {
        // Declared inside the loop so that each code is withdrawn before the next one is set.
        const End_of_file_answer answer(code, 16);
        Archi_file file = at("one.txt");
        std::string got;
        // Two bytes are asked of a file with one, so both codes arrive at a short read.
        EXPECT_FALSE(read_bytes(file, 2, got)) << code;
        EXPECT_EQ(file.read_line(), "");
    }
}

TEST_F(Files, NamesBaseNamesAndPaths) {
    fs::create_directories(root() / "plans" / "old");
    put(root() / "plans" / "plan.old.xml", "");
    Archi_file file = at("plans\\plan.old.xml");
    std::string name;
    ASSERT_TRUE(file.name(name));
    EXPECT_EQ(name, "plan.old.xml");
    std::u16string wide;
    ASSERT_TRUE(file.wide_name(wide));
    EXPECT_EQ(wide, u"plan.old.xml");
    // The base name ends at the first point, unlike the file filter below, which splits at the
    // last one and would give plan.old.
    EXPECT_EQ(file.base_name(), "plan");
    EXPECT_EQ(file.path(), addon_path_of("plans") + "\\plan.old.xml");
    EXPECT_EQ(file.parent_path(), addon_path_of("plans"));
    EXPECT_EQ(file.parent().path(), addon_path_of("plans"));
    EXPECT_EQ(at("plans\\readme").base_name(), "readme");

    std::string path;
    // A file's folder_path is its own path unchanged; a folder's gets a closing separator, as the
    // next case shows.
    ASSERT_TRUE(file.folder_path(path));
    EXPECT_EQ(path, file.path());
    Archi_file folder = at("plans");
    ASSERT_TRUE(folder.folder_path(path));
    EXPECT_EQ(path, addon_path_of("plans") + "\\");
    EXPECT_TRUE(folder.ends_with_separator(path));
    // A separator alone is not enough, and neither is the right text on the wrong object: path
    // still holds the folder's path in the next line, but file is no folder.
    EXPECT_FALSE(folder.ends_with_separator("\\"));
    EXPECT_FALSE(file.ends_with_separator(path));

    // 0 is a file, 1 a folder, and -1 stands both for a missing entry and for an object without a
    // location.
    EXPECT_EQ(file.entry_type(), 0);
    EXPECT_EQ(folder.entry_type(), 1);
    EXPECT_EQ(at("plans\\none").entry_type(), -1);
    Archi_file empty;
    EXPECT_EQ(empty.entry_type(), -1);
    EXPECT_FALSE(empty.name(name));
    EXPECT_FALSE(empty.folder_path(path));
    EXPECT_EQ(empty.base_name(), "");
    EXPECT_FALSE(empty.parent().has_location());

    Archi_file wide_path(to_unicode(addon_path_of("plans")));
    EXPECT_TRUE(wide_path.is_folder());
    // The last argument says whether the name is already complete. With false, .xml is added to
    // plan.old; with true, .bak is ignored, and both give the same path.
    EXPECT_EQ(Archi_file(addon_path_of("plans"), "plan.old", ".xml", false).path(), file.path());
    EXPECT_EQ(Archi_file(addon_path_of("plans"), "plan.old.xml", ".bak", true).path(), file.path());
    EXPECT_FALSE(Archi_file(std::int16_t(1), 2, "x").has_location());
}

TEST_F(Files, CopiesCarryTheLocationAndModeAndStartClosed) {
    put(root() / "c.txt", "abc");
    Archi_file file = at("c.txt");
    // The source is open while it is copied, so the checks show that a copy doesn't share the open
    // file, only its location and mode.
    ASSERT_TRUE(file.open(0));
    Archi_file copy(file);
    EXPECT_FALSE(copy.is_open());
    EXPECT_EQ(copy.mode(), 0);
    EXPECT_EQ(copy.path(), file.path());
    Archi_file target = at("other.txt");
    // The target is open in mode 3 before the assignment, which has to close it as well as replace
    // its location.
    ASSERT_TRUE(target.create(0, "txt", 3));
    target = file;
    EXPECT_FALSE(target.is_open());
    EXPECT_EQ(target.path(), file.path());
    // Assigns the object to itself by way of a reference; an assignment that cleared the target
    // first would lose the path.
    const Archi_file& self = target;
    target = self;
    EXPECT_EQ(target.path(), file.path());
    target = Archi_file();
    EXPECT_FALSE(target.has_location());
}

TEST_F(Files, ListFolderGivesFilesOfAnExtensionOrSubFolders) {
    for (const char* f : {"a.xml", "B.XML", "c.txt", "e.xml.txt"}) put(root() / "l" / f, "");
    // A folder whose name looks like a file's: it must be missing from the xml files and appear
    // with its full name among the folders.
    fs::create_directories(root() / "l" / "d.xml");
    fs::create_directories(root() / "l" / "Sub");
    Archi_file folder = at("l");
    for (const char* extension : {"xml", ".xml", "XML"}) {
        // The earlier entry must vanish: list_folder replaces the caller's list and doesn't add to
        // it.
        std::vector<std::string> names{"stale"};
        folder.list_folder(names, false, extension);
        // Extensions match in any case and are cut from the results, while the order is by
        // character code, so B comes before a. e.xml.txt is out because only its last part counts.
        EXPECT_EQ(names, (std::vector<std::string>{"B", "a"})) << extension;
    }
    std::vector<std::string> folders;
    folder.list_folder(folders, true, "ignored");
    EXPECT_EQ(folders, (std::vector<std::string>{"Sub", "d.xml"}));
    std::vector<std::string> none{"stale"};
    at("missing").list_folder(none, true, "");
    EXPECT_TRUE(none.empty());
}

TEST_F(Files, ChildFolderNeedsTheExactName) {
    fs::create_directories(root() / "top" / "Plans");
    put(root() / "top" / "file", "");
    Archi_file top = at("top");
    EXPECT_EQ(top.child_folder("Plans").path(), addon_path_of("top") + "\\Plans");
    // Besides names in another case, this refuses a plain file and anything that would step out of
    // the folder.
    for (const char* other : {"plans", "PLANS", "file", "..", "Plans\\..\\..", "", "missing"})
        EXPECT_FALSE(top.child_folder(other).has_location()) << other;
    EXPECT_FALSE(at("top\\file").child_folder("Plans").has_location());
}

TEST_F(Files, CopyToReplacesAFileAndRefusesAFolder) {
    put(root() / "src.txt", "new");
    put(root() / "dst.txt", "old contents");
    fs::create_directory(root() / "dir");
    Archi_file source = at("src.txt");
    // The new text is shorter than the old, so leftovers of the old contents would show.
    ASSERT_TRUE(source.copy_to(at("dst.txt")));
    EXPECT_EQ(get(root() / "dst.txt"), "new");
    EXPECT_FALSE(source.copy_to(at("dir")));
    // The target names the file itself, never just the folder to put it in, and that folder must
    // exist, as the last check shows.
    ASSERT_TRUE(source.copy_to(at("dir\\fresh.txt")));
    EXPECT_EQ(get(root() / "dir" / "fresh.txt"), "new");
    EXPECT_FALSE(source.copy_to(source));  // onto itself: the file is kept
    EXPECT_EQ(get(root() / "src.txt"), "new");
    EXPECT_FALSE(at("dir").copy_to(at("x")));
    EXPECT_FALSE(source.copy_to(at("nodir\\x.txt")));
}

TEST_F(Files, FileExistsAndFolderCreation) {
    fs::create_directory(root() / "dir");
    put(root() / "dir" / "f.txt", "");
    EXPECT_TRUE(file_exists(addon_path_of("dir\\f.txt")));
    EXPECT_FALSE(file_exists(addon_path_of("dir\\g.txt")));
    EXPECT_TRUE(file_exists(addon_path_of("dir")));  // another entry, not "not found"
    EXPECT_FALSE(file_exists(""));
    EXPECT_TRUE(create_folder(IO::Location(root() / "made")));
    // create_folder makes one level and fails if it exists. create_folder_tree also makes the
    // parents and succeeds when all is there already, so it can be repeated.
    EXPECT_FALSE(create_folder(IO::Location(root() / "made")));  // it exists
    EXPECT_FALSE(create_folder(IO::Location(root() / "a" / "b")));
    EXPECT_TRUE(create_folder_tree(IO::Location(root() / "a" / "b")));
    EXPECT_TRUE(create_folder_tree(IO::Location(root() / "a" / "b")));
    EXPECT_TRUE(fs::is_directory(root() / "a" / "b"));
}

TEST_F(Files, ANameThatWouldLeaveItsFolderGivesNoFile) {
    put(root() / "secret.txt", "");
    for (const char* name : {"..\\secret", "a\\b", "a/b", "C:x", "tab\tx"}) {
        // With false the extension is added, so the first name would become ..\secret.txt, which
        // is the file just put one level above dir.
        Archi_file file(addon_path_of("dir"), name, ".txt", false);
        EXPECT_FALSE(file.has_location()) << name;
    }
    // With true the name is used as it stands. Otherwise an added extension would turn .. and .
    // into different names.
    for (const char* name : {"..", "", "."}) EXPECT_FALSE(Archi_file(addon_path_of("dir"), name, "", true).has_location());
}

TEST(File_filter, NameAndExtensionPartsAreMatchedInLowerCase) {
    // Each name is split at its last point before matching: plan.old.xml gives plan.old and xml,
    // so the pattern plan fails. The four characters of jpeg are too many for an extension, so
    // photo.jpeg is all name with an empty extension.
    struct Case {
        const char* name_pattern;
        const char* extension_pattern;
        const char* file;
        bool accepted;
    } cases[] = {
        {"*", "xml", "plan.old.xml", true},    // the extension is the part after the last point
        {"plan.old", "*", "plan.old.xml", true},
        {"plan", "*", "plan.old.xml", false},
        {"*", "jpeg", "photo.jpeg", false},    // more than three characters: no extension
        {"photo.jpeg", "", "photo.jpeg", true},
        {"*", "JPG", "Photo.JPG", true},
        {"ph*", "*", "Photo.jpg", true},
        {"*", "", "readme", true},
        {"*", "txt", "readme", false},
        {"*", "*", "dot.", true},
    };
    for (const Case& c : cases) {
        Archi_file_filter filter(c.name_pattern, c.extension_pattern, "????", "????");
        // The test creates none of these files, so accept has only the name to go by.
        EXPECT_EQ(filter.accept(Archi_file(std::string("\\tmp\\") + c.file)), c.accepted)
            << c.name_pattern << " . " << c.extension_pattern << " on " << c.file;
    }
    EXPECT_FALSE(Archi_file_filter("*", "*", "", "").accept(Archi_file()));
    // The patterns are already lowered when the filter is built, and to_string joins them with a
    // point.
    EXPECT_EQ(Archi_file_filter("Plan*", "XML", "????", "????").to_string(), "plan*.xml");
}

// Keeps files and folders in one list, folders in brackets, so that a test can compare the order
// of both kinds. A name is noted before the answer is given, so the entry that stops or skips is
// listed too.
class Recorder : public Archi_file_inspector {
public:
    bool inspect(const Archi_file& file) override {
        std::string name;
        file.name(name);
        seen.push_back(name);
        return name != stop_at;
    }
    bool enter_folder(const Archi_file& folder) override {
        std::string name;
        folder.name(name);
        seen.push_back("[" + name + "]");
        return name != skip;
    }
    std::vector<std::string> seen;
    std::string stop_at;
    std::string skip;
};

class Walks : public Files {
protected:
    void SetUp() override {
        // Must run first: the files below are put under root(), which the base class provides.
        Files::SetUp();
        for (const char* f : {"w/a.gsm", "w/b.txt", "w/one/c.gsm", "w/one/deep/d.gsm", "w/two/e.gsm"})
            put(root() / f, "");
    }
};

TEST_F(Walks, FilesComeBeforeSubFoldersDepthFirst) {
    Recorder recorder;
    Archi_file_filter filter("*", "gsm", "????", "????");
    Archi_folder_walker walker;
    // The filter applies to files only: b.txt is left out, while every sub-folder is still
    // entered. The starting folder itself is not announced.
    EXPECT_TRUE(walker.for_each_file(at("w"), &recorder, &filter));
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"a.gsm", "[one]", "c.gsm", "[deep]", "d.gsm", "[two]", "e.gsm"}));
    Recorder from_file;
    EXPECT_TRUE(walker.for_each_file(at("w\\b.txt"), &from_file, &filter));  // its whole folder
    EXPECT_EQ(from_file.seen, recorder.seen);
}

TEST_F(Walks, InspectStopsEverythingAndEnterFolderSkipsOne) {
    Archi_folder_walker walker;
    Recorder stop;
    stop.stop_at = "c.gsm";
    // One false from inspect, two levels down, ends the whole walk: deep and two are never
    // reached. Without a filter b.txt is inspected as well.
    EXPECT_FALSE(walker.for_each_file(at("w"), &stop, nullptr));
    EXPECT_EQ(stop.seen, (std::vector<std::string>{"a.gsm", "b.txt", "[one]", "c.gsm"}));
    Recorder skip;
    skip.skip = "one";
    // A refused folder drops everything below it, deep included, but the walk goes on to two and
    // still answers true.
    EXPECT_TRUE(walker.for_each_file(at("w"), &skip, nullptr));
    EXPECT_EQ(skip.seen, (std::vector<std::string>{"a.gsm", "b.txt", "[one]", "[two]", "e.gsm"}));
}

}  // namespace
