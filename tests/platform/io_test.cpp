// The file-system layer: special locations under the host's root, files in their five
// modes, reads at the end of a file, folders and the refusal of names that leave them.
#include <gtest/gtest.h>

#include "tests/services/file_test_support.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/File.hpp"
#include "platform/io/FileSystem.hpp"
#include "platform/io/Folder.hpp"

namespace {

namespace fs = std::filesystem;
using file_test::Temp_root;

// Gives the tests below root(), put() and get() from Temp_root under a suite name of their own.
class Io : public Temp_root {};

TEST_F(Io, SpecialLocationsLieUnderTheRootAndNeedOne) {
    IO::Location app, user;
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &app), NoError);
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &user), NoError);
    EXPECT_EQ(app.ToNativePath(), root() / "Application");
    EXPECT_EQ(user.ToNativePath(), root() / "User Settings");
    EXPECT_TRUE(fs::is_directory(app.ToNativePath()));
    EXPECT_TRUE(fs::is_directory(user.ToNativePath()));
    // A preset location shows that a failing call leaves its output alone; it is compared again at
    // the end of the test, after two failures.
    IO::Location other(u"unchanged");
    EXPECT_EQ(IO::fileSystem.GetSpecialLocation(7, &other), ErrParam);
    EXPECT_EQ(IO::fileSystem.GetSpecialLocation(2, nullptr), ErrParam);

    // An empty path takes the root away, so the request that succeeded above now fails with
    // ErrNoRoot. SetRoot is called on the class, yet it governs what the shared fileSystem object
    // answers.
    IO::FileSystem::SetRoot({});
    EXPECT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &other), IO::ErrNoRoot);
    EXPECT_EQ(other, IO::Location(u"unchanged"));
}

TEST_F(Io, TheAddOnFolderFollowsTheHostsOwnLocation) {
    IO::Location where;
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::AddOnFolder, &where), NoError);
    EXPECT_EQ(where.ToNativePath(), root() / "Application" / "Add-Ons" / "TarnwickTools");
    // A folder set here replaces the default below Application altogether; it is not joined to it.
    IO::FileSystem::SetAddOnFolder(root() / "modules");
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::AddOnFolder, &where), NoError);
    EXPECT_EQ(where.ToNativePath(), root() / "modules");
    // The setting belongs to the class, not to an object of this test, so it is emptied here to
    // keep the modules path from reaching later tests.
    IO::FileSystem::SetAddOnFolder({});
}

TEST_F(Io, FileStatusTellsMissingFoldersAndFiles) {
    put(root() / "a.txt", "abc");
    fs::create_directory(root() / "dir");
    EXPECT_EQ(IO::File(IO::Location(root() / "a.txt")).GetStatus(), NoError);
    EXPECT_EQ(IO::File(IO::Location(root() / "none.txt")).GetStatus(), IO::ErrFileNotFound);
    // Something is there but it is a folder, which has a code of its own; the empty location below
    // counts as not found.
    EXPECT_EQ(IO::File(IO::Location(root() / "dir")).GetStatus(), IO::ErrNotAFile);
    EXPECT_EQ(IO::File(IO::Location()).GetStatus(), IO::ErrFileNotFound);
    // Create makes a missing file, empty, only in an existing folder.
    EXPECT_EQ(IO::File(IO::Location(root() / "new.txt"), IO::OnNotFound::Create).GetStatus(), NoError);
    EXPECT_EQ(fs::file_size(root() / "new.txt"), 0u);
    EXPECT_NE(IO::File(IO::Location(root() / "nodir" / "x.txt"), IO::OnNotFound::Create).GetStatus(), NoError);
    EXPECT_FALSE(fs::exists(root() / "nodir"));
    // a.txt exists, so the two errors below come from the missing Open and not from a missing
    // file. Constructing an IO::File does not open it.
    IO::File closed(IO::Location(root() / "a.txt"));
    char byte = 0;
    EXPECT_EQ(closed.ReadBin(&byte, 1), IO::ErrFileNotOpened);
    EXPECT_EQ(closed.WriteBin("x", 1), IO::ErrFileNotOpened);
    EXPECT_EQ(closed.Open(5), ErrParam);
    EXPECT_EQ(IO::File(IO::Location(root() / "none.txt")).Open(IO::File::ReadMode), IO::ErrFileNotFound);
}

TEST_F(Io, OpenModesReadWriteEmptyAndAppendAsNamed) {
    struct Case {
        Int32 mode;
        bool reads;
        const char* after_writing_xy;  // the file "abcd" after writing "xy" once opened
    } cases[] = {
        {IO::File::ReadMode, true, "abcd"},
        {IO::File::WriteMode, false, "xycd"},
        {IO::File::WriteEmptyMode, false, "xy"},
        {IO::File::ReadWriteMode, true, "xycd"},
        {IO::File::AppendMode, false, "abcdxy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode gets a fresh "abcd", since the case before may have changed or emptied the
        // file.
        put(root() / "m.txt", "abcd");
        IO::File file(IO::Location(root() / "m.txt"));
        ASSERT_EQ(file.Open(c.mode), NoError);
        EXPECT_EQ(file.GetOpenMode(), c.mode);
        char buffer[2] = {};
        // The count starts at 9 so that a refused read has to set it to 0 itself.
        UInt32 count = 9;
        GSErrCode read = file.ReadBin(buffer, 1, &count);
        EXPECT_EQ(read == NoError, c.reads);
        if (!c.reads) {
            EXPECT_EQ(read, IO::ErrWrongMode);
        }
        EXPECT_EQ(count, c.reads ? 1u : 0u);
        // The read above moved the position to 1. Without going back, ReadWriteMode would write
        // "xy" over "bc" and leave "axyd" where "xycd" is expected.
        if (c.reads) {
            ASSERT_EQ(file.Seek(IO::File::FromStart, 0), NoError);
        }
        GSErrCode written = file.WriteBin("xy", 2);
        EXPECT_EQ(written == NoError, c.mode != IO::File::ReadMode);
        // The content is compared only after Close, so the result does not hang on when written
        // bytes reach the disk.
        ASSERT_EQ(file.Close(), NoError);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(get(root() / "m.txt"), c.after_writing_xy);
    }
}

TEST_F(Io, AReadPastTheEndFailsWithTheBytesThatWereLeft) {
    put(root() / "e.txt", "abc");
    IO::File file(IO::Location(root() / "e.txt"));
    ASSERT_EQ(file.Open(IO::File::ReadMode), NoError);
    char buffer[8] = {};
    UInt32 count = 0;
    EXPECT_EQ(file.ReadBin(buffer, 2, &count), NoError);  // not the end yet
    EXPECT_EQ(count, 2u);
    // Of "abc" only the "c" is left, so asking for 5 bytes fails but still delivers that one and
    // counts 1. The next read finds nothing and counts 0. A caller must look at the count before
    // dropping a failed read's data.
    EXPECT_EQ(file.ReadBin(buffer, 5, &count), IO::ErrEndOfFile);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(buffer[0], 'c');
    EXPECT_EQ(file.ReadBin(buffer, 1, &count), IO::ErrEndOfFile);
    EXPECT_EQ(count, 0u);
    // Neither failure code passes for success, also when cut to 16 bits.
    EXPECT_NE(static_cast<Int16>(IO::ErrEndOfFile), 0);
    // The two end codes must also differ in their low 16 bits, or a caller keeping only an Int16
    // could not tell them apart.
    EXPECT_NE(static_cast<Int16>(IO::ErrEndOfFile), static_cast<Int16>(IO::ReadReachedEnd));
}

TEST_F(Io, LengthPositionAndTruncation) {
    put(root() / "l.txt", "abcdef");
    IO::File file(IO::Location(root() / "l.txt"));
    ASSERT_EQ(file.Open(IO::File::ReadWriteMode), NoError);
    UInt32 length = 0;
    ASSERT_EQ(file.GetDataLength(&length), NoError);
    EXPECT_EQ(length, 6u);
    // Two back from the end of six bytes is position 4, which lies beyond the end once the file is
    // emptied below.
    ASSERT_EQ(file.Seek(IO::File::FromEnd, -2), NoError);
    UInt64 position = 0;
    ASSERT_EQ(file.GetPosition(&position), NoError);
    EXPECT_EQ(position, 4u);
    // Emptying moves the position back inside the file, so a following write starts at 0.
    ASSERT_EQ(file.SetDataLength(0), NoError);
    // Had the position stayed at 4, the "z" would land behind a gap and the file would be five
    // bytes long.
    ASSERT_EQ(file.WriteBin("z", 1), NoError);
    file.Close();
    EXPECT_EQ(get(root() / "l.txt"), "z");
    EXPECT_EQ(file.GetDataLength(&length), IO::ErrFileNotOpened);
}

TEST_F(Io, TypeInfoAndWriteProtection) {
    put(root() / "t.xml", "<a/>");
    // The file is never opened in this test: type info and write protection work on a closed one.
    IO::File file(IO::Location(root() / "t.xml"));
    // Both start at 1, so the zeros expected for a file without type info must come from the call.
    UInt32 type = 1, creator = 1;
    ASSERT_EQ(file.GetTypeInfo(&type, &creator), NoError);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(creator, 0u);
    ASSERT_EQ(file.SetTypeInfo(0x786D6C, 0x20584D4C), NoError);
    // A second object on the same path reads the values, which shows they are kept with the file
    // and not in the object that set them.
    ASSERT_EQ(IO::File(IO::Location(root() / "t.xml")).GetTypeInfo(&type, &creator), NoError);
    EXPECT_EQ(type, 0x786D6Cu);
    EXPECT_EQ(creator, 0x20584D4Cu);
    bool locked = true;
    ASSERT_EQ(file.SetWriteProtection(true), NoError);
    ASSERT_EQ(file.GetWriteProtection(&locked), NoError);
    EXPECT_TRUE(locked);
    ASSERT_EQ(file.SetWriteProtection(false), NoError);
    ASSERT_EQ(file.GetWriteProtection(&locked), NoError);
    EXPECT_FALSE(locked);
}

TEST_F(Io, FoldersCreateEnumerateCopyAndDelete) {
    // The braces matter: with parentheses this line would declare a function named top, as
    // IO::Location(root()) can be read as a parameter. The folders built from root() / "..."
    // cannot be read that way.
    IO::Folder top{IO::Location(root())};
    ASSERT_EQ(top.GetStatus(), NoError);
    EXPECT_EQ(IO::Folder(IO::Location(root() / "none")).GetStatus(), IO::ErrFileNotFound);
    IO::Location made;
    ASSERT_EQ(top.CreateFolder(u"sub", &made), NoError);
    EXPECT_EQ(made.ToNativePath(), root() / "sub");
    EXPECT_EQ(top.CreateFolder(u"sub"), IO::ErrFolderExists);
    EXPECT_EQ(IO::fileSystem.CreateFolder(IO::Location(root() / "sub")), IO::ErrFolderExists);
    // The cast compares the bit pattern, as the top bit of this code is set and would make a
    // signed 32-bit value negative.
    EXPECT_EQ(static_cast<UInt32>(IO::ErrFolderExists), 0x81010206u);
    ASSERT_EQ(top.CreateFile(u"b.txt"), NoError);
    EXPECT_EQ(top.CreateFile(u"b.txt"), IO::ErrEntryExists);
    put(root() / "a.txt", "data");

    struct Seen {
        std::vector<std::u16string> names;
        std::vector<bool> folders;
        std::size_t stop_after = 100;
    } seen;
    // The lambda captures nothing; its state travels through the data pointer. Returning false
    // ends the enumeration: with stop_after 1 the first name gives 1 < 1, while the default of 100
    // lets all three entries through.
    auto collect = [](const IO::Folder&, const IO::Name& name, bool folder, void* data) {
        auto* s = static_cast<Seen*>(data);
        s->names.push_back(name.str());
        s->folders.push_back(folder);
        return s->names.size() < s->stop_after;
    };
    ASSERT_EQ(top.Enumerate(collect, &seen), NoError);
    // The entries were made in the order sub, b.txt, a.txt, so this expects name order and not the
    // order of creation.
    EXPECT_EQ(seen.names, (std::vector<std::u16string>{u"a.txt", u"b.txt", u"sub"}));
    EXPECT_EQ(seen.folders, (std::vector<bool>{false, false, true}));
    Seen first;
    first.stop_after = 1;
    // Stopping early by the callback's choice is still a success.
    ASSERT_EQ(top.Enumerate(collect, &first), NoError);
    EXPECT_EQ(first.names.size(), 1u);

    IO::Folder::EntryType type = IO::Folder::OtherEntry;
    ASSERT_EQ(top.GetType(u"sub", &type), NoError);
    EXPECT_EQ(type, IO::Folder::FolderEntry);
    ASSERT_EQ(top.GetType(u"a.txt", &type), NoError);
    EXPECT_EQ(type, IO::Folder::FileEntry);
    EXPECT_EQ(top.GetType(u"zz", &type), IO::ErrFileNotFound);

    IO::Folder sub(IO::Location(root() / "sub"));
    ASSERT_EQ(top.Copy(u"a.txt", sub, u"copy.txt"), NoError);
    EXPECT_EQ(get(root() / "sub" / "copy.txt"), "data");
    // Copy does not overwrite, and the next line shows that it takes files only, not folders.
    EXPECT_EQ(top.Copy(u"a.txt", sub, u"copy.txt"), IO::ErrEntryExists);
    EXPECT_EQ(top.Copy(u"sub", sub, u"x"), IO::ErrNotAFile);

    // Delete refuses a folder with something in it and leaves the content alone, so copy.txt has
    // to go before sub can.
    EXPECT_NE(top.Delete(u"sub"), NoError);  // not empty
    EXPECT_TRUE(fs::exists(root() / "sub" / "copy.txt"));
    ASSERT_EQ(sub.Delete(u"copy.txt"), NoError);
    ASSERT_EQ(top.Delete(u"sub"), NoError);
    EXPECT_FALSE(fs::exists(root() / "sub"));
    EXPECT_EQ(top.Delete(u"sub"), IO::ErrFileNotFound);

    ASSERT_EQ(IO::fileSystem.CreateFolderTree(IO::Location(root() / "x" / "y" / "z")), NoError);
    // Repeating the call succeeds, unlike CreateFolder, which answers ErrFolderExists for a folder
    // that is already there.
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(IO::Location(root() / "x" / "y" / "z")), NoError);
    EXPECT_TRUE(IO::fileSystem.Exists(IO::Location(root() / "x" / "y" / "z")));
    // Removes x together with y and z inside it, where Folder::Delete would refuse.
    ASSERT_EQ(IO::fileSystem.DeleteFolderTree(IO::Location(root() / "x")), NoError);
    EXPECT_FALSE(fs::exists(root() / "x"));
}

TEST_F(Io, NamesThatWouldLeaveTheFolderAreRefused) {
    fs::create_directory(root() / "inner");
    put(root() / "outside.txt", "keep");
    IO::Folder inner(IO::Location(root() / "inner"));
    // The name with a null inside is given its length of 3; built from the pointer alone it would
    // end at the null and become "a", a good name.
    const std::u16string bad[] = {u"",   u".",   u"..",      u"../outside.txt", u"..\\outside.txt", u"a/b",
                                  u"a\\b", u"C:", u"C:x.txt", u"/etc",           std::u16string(u"a\0b", 3),
                                  u"tab\there", u"\x7F"};
    for (const std::u16string& name : bad) {
        SCOPED_TRACE(GS::UTF16ToUTF8(name));
        // The name check and the four folder calls must agree on each bad name.
        EXPECT_FALSE(IO::IsPlainLocalName(name));
        IO::Folder::EntryType type = IO::Folder::OtherEntry;
        EXPECT_EQ(inner.GetType(name, &type), IO::ErrBadName);
        EXPECT_EQ(inner.CreateFile(name), IO::ErrBadName);
        EXPECT_EQ(inner.CreateFolder(name), IO::ErrBadName);
        EXPECT_EQ(inner.Delete(name), IO::ErrBadName);
    }
    // From inner, "../outside.txt" leads to this file, so it would be gone had Delete followed the
    // name. The count below shows that no create call left an entry in inner either.
    EXPECT_EQ(get(root() / "outside.txt"), "keep");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(root() / "inner")) ++entries;
    EXPECT_EQ(entries, 0u);
    // Dots are refused only when they make up the whole name "." or ".."; leading dots or a pair
    // in the middle are fine.
    for (const char16_t* good : {u"a.txt", u"Caf\u00E9 plan.xml", u"...x", u"a..b"}) EXPECT_TRUE(IO::IsPlainLocalName(good));
}

TEST(HandleStates, LockedAndKeptAreFlags) {
    GSHandle h = BMAllocateHandle(4, 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BMGetHandleState(h), 0);
    // Each call replaces the whole state and does not add to it: going from 3 to 2 drops one flag,
    // and 0 drops the other.
    for (Int32 state : {1, 3, 2, 0}) {
        EXPECT_EQ(BMModifyHandleState(h, state), NoError);
        EXPECT_EQ(BMGetHandleState(h), state);
    }
    // 4 lies outside the two flags, so it is refused and the state stays 0.
    EXPECT_EQ(BMModifyHandleState(h, 4), ErrParam);
    EXPECT_EQ(BMGetHandleState(h), 0);
    BMKillHandle(&h);
    // After the kill the answer is -1, which cannot be mistaken for the 0 of a handle with no flag
    // set.
    EXPECT_EQ(BMGetHandleState(h), -1);
}

}  // namespace
