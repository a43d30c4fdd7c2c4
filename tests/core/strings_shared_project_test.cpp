// Shared-project access rights, reservations, the one-call host queries and library folders.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "core/shared_project.h"
#include "platform/gsroot/Array.hpp"
#include "platform/io/Location.hpp"
#include "strings_fake_table.h"

using namespace Archi_frame;
namespace fs = std::filesystem;

namespace {

// A text that does not parse fails the test that asked. Comparing parsed values makes the mixed
// letter case in the texts below irrelevant.
GS::Guid guid(const char* text) {
    GS::Guid g;
    EXPECT_TRUE(g.ConvertFromString(text));
    return g;
}

// What the fake host knows and what it was asked.
struct Teamwork {
    bool project_ok = true;
    bool shared = false;
    bool online = true;
    bool mode = true;
    std::set<std::string> first_rights, second_rights;  // kinds (GUID text) the user holds
    // A kind with no entry is reported as status 1, so a test only lists those that differ.
    std::map<std::string, std::int32_t> status;         // reservation status per kind
    api::GSErrCode reserve_answer = 0;
    std::vector<std::string> calls;                     // "first G", "second G", "reserve G", ...
    // Database and menu.
    api::GSErrCode database_answer = 0;
    // The two types differ by default, so a query that reads the wrong one gets a wrong answer.
    std::int32_t database_type = 1, window_type = 2, database_number = 0;
    // Starts at a value neither of the two calls under test sends, so it shows whether one
    // arrived.
    std::int32_t stvs_parameter = -1;
    std::uint32_t menu_flags = 0;
    std::int16_t menu_id = 0;
    std::int32_t menu_item = 0;
    std::string menu_text;
    // Libraries.
    api::GSErrCode glib_answer = 0;
    std::vector<std::string> libraries;
    std::int32_t library_index = 0;
};
// One global state, because the fakes are plain functions in a table and receive no context. The
// fixture assigns a new one before each test.
Teamwork tw;

// The text is the key for the sets and the map above, so kinds stored there have to be spelled as
// ConvertToString writes them.
std::string text_of(const GS::Guid* g) { return g->ConvertToString(); }

// Answers the project and library queries and refuses other codes, so an unexpected request
// surfaces as a failure.
api::GSErrCode environment(api::ModuleHandle, std::uint32_t code, void* p1, void* p2, void*) {
    if (code == api::code::PROJ) {
        // Logged before the failure check, so a query that fails is counted too.
        tw.calls.push_back("PROJ");
        if (!tw.project_ok) return api::err::BadParameter;
        api::set<std::uint8_t>(p1, api::rec::project_sharing::Shared, tw.shared ? 1 : 0);
        // Static because the record receives a pointer to it, which the caller may follow after
        // this function has returned.
        static IO::Location project("\\projects\\house.pln");  // the host's own
        api::set<IO::Location*>(p1, api::rec::project_info::Location, &project);
        api::set<IO::Location*>(p1, api::rec::project_info::SecondLocation, nullptr);
        return 0;
    }
    if (code == api::code::GLIB) {
        if (tw.glib_answer) return tw.glib_answer;
        // The folders are appended to the caller's own array, and the index of the designated one
        // goes out through the second parameter.
        auto* list = static_cast<GS::Array<IO::Location>*>(p1);
        for (const std::string& l : tw.libraries) list->Push(IO::Location(fs::path(l)));
        *static_cast<std::int32_t*>(p2) = tw.library_index;
        return 0;
    }
    return api::err::BadParameter;
}

bool online(api::ModuleHandle) { return tw.online; }
bool mode(api::ModuleHandle) { return tw.mode; }
// The two right tests differ only in their log word and the set they consult. The log is how a
// test learns which of them a code was sent to.
bool first_right(api::ModuleHandle, const GS::Guid* kind) {
    tw.calls.push_back("first " + text_of(kind));
    return tw.first_rights.count(text_of(kind)) > 0;
}
bool second_right(api::ModuleHandle, const GS::Guid* kind) {
    tw.calls.push_back("second " + text_of(kind));
    return tw.second_rights.count(text_of(kind)) > 0;
}
// Status 1 is free and 2 is held by the user; 3 is used below for a right someone else holds. The
// conflicts handle is left untouched.
api::GSErrCode status_get(api::ModuleHandle, const GS::Guid* kind, std::int32_t* status, GSHandle* conflicts) {
    tw.calls.push_back("status");
    auto it = tw.status.find(text_of(kind));
    *status = it == tw.status.end() ? 1 : it->second;
    return 0;
}
api::GSErrCode reserve(api::ModuleHandle, const GS::Guid* kinds, std::int32_t count, GSHandle*) {
    tw.calls.push_back("reserve " + text_of(kinds));
    // Only the first kind of the array is read, so the fake holds the add-on to asking for one at
    // a time.
    EXPECT_EQ(count, 1);
    // A configured failure returns before the status changes, so the right stays free.
    if (tw.reserve_answer) return tw.reserve_answer;
    // Writes the status that status_get reads, so a later query sees the reservation.
    tw.status[text_of(kinds)] = 2;
    return 0;
}
api::GSErrCode release(api::ModuleHandle, const GS::Guid* kinds, std::int32_t count) {
    tw.calls.push_back("release " + text_of(kinds));
    // Back to free, whatever the status was before.
    tw.status[text_of(kinds)] = 1;
    return 0;
}

api::GSErrCode database(api::ModuleHandle, std::uint32_t code, void* p1, void*, void*) {
    // Checked before the code, so one setting makes all database requests fail.
    if (tw.database_answer) return tw.database_answer;
    if (code == api::code::GDAT || code == api::code::GWIN) {
        // Both codes fill the same record and differ only in where the type comes from.
        api::set<std::int32_t>(p1, api::rec::database_info::Type, code == api::code::GDAT ? tw.database_type : tw.window_type);
        api::set<std::int32_t>(p1, api::rec::database_info::Number, tw.database_number);
        return 0;
    }
    if (code == api::code::STVS) {
        // Nothing is switched here; the value is kept so that a test can see what was sent.
        tw.stvs_parameter = *static_cast<const std::int32_t*>(p1);
        return 0;
    }
    return api::err::BadParameter;
}

api::GSErrCode interface(api::ModuleHandle, std::uint32_t code, void* p1, void* p2, void* p3) {
    // Noted before the code is looked at, so a test can check which menu item was addressed for
    // reads and writes alike.
    tw.menu_id = api::get<std::int16_t>(p1, api::rec::menu_item_ref::MenuId);
    tw.menu_item = api::get<std::int32_t>(p1, api::rec::menu_item_ref::Item);
    if (code == api::code::GMIF) {
        *static_cast<std::uint32_t*>(p2) = tw.menu_flags;
        return 0;
    }
    if (code == api::code::SMIF) {
        // The flag word is replaced as a whole, so a caller that means to change one flag has to
        // read the others first and send them back.
        tw.menu_flags = *static_cast<std::uint32_t*>(p2);
        return 0;
    }
    if (code == api::code::GMIT) {
        const std::uint32_t size = *static_cast<std::uint32_t*>(p3);
        // Copies at most size - 1 characters. For a longer text strncpy adds no terminator, so the
        // last byte keeps what the caller put there, and the text ends properly only if the caller
        // cleared it.
        std::strncpy(static_cast<char*>(p2), tw.menu_text.c_str(), size - 1);
        return 0;
    }
    if (code == api::code::SMIT) {
        tw.menu_text = static_cast<const char*>(p2);
        return 0;
    }
    return api::err::BadParameter;
}

// Two codes can share a kind: the tests below expect 1001 and 1002 to map to this one, and 1060
// and 1061 to the next.
const char* const kind_1001 = "702A8569-EA8F-4DE8-900C-696980FB13D6";
const char* const kind_1060 = "258B2630-3098-48EA-8923-F712214FBDAE";
const char* const kind_1029 = "34569E4B-9250-4460-BA7D-1D32A83DB9FB";

class SharedProject : public strings_test::Fake_table_test {
protected:
    void SetUp() override {
        Fake_table_test::SetUp();
        // Drops all that the previous test set, so tests change only the fields they need.
        tw = Teamwork{};
        install(api::EnvironmentCall, &environment);
        install(api::SharedOnlineTest, &online);
        install(api::SharedModeTest, &mode);
        install(api::SharedFirstRightTest, &first_right);
        install(api::SharedSecondRightTest, &second_right);
        install(api::ReservationStatusGet, &status_get);
        install(api::ReservationReserve, &reserve);
        install(api::ReservationRelease, &release);
        install(api::DatabaseCall, &database);
        install(api::InterfaceCall, &interface);
    }
};

}  // namespace

TEST_F(SharedProject, RightCodesMapToTheirKinds) {
    EXPECT_EQ(access_right_guid(1001), guid(kind_1001));
    EXPECT_EQ(access_right_guid(1002), guid(kind_1001));
    EXPECT_EQ(access_right_guid(1022), guid("F97013BD-662E-42a1-A749-9C73CD2D0790"));
    EXPECT_EQ(access_right_guid(1037), guid("3E3C2443-ABC6-41f2-8304-EF39DBD17B2C"));
    EXPECT_EQ(access_right_guid(1061), guid(kind_1060));
    EXPECT_EQ(access_right_guid(1062), guid("A806E46D-9A0A-4fd0-AFB4-B6401CECE9DA"));
    // Codes in the gaps and beyond either end have no kind and give the null GUID.
    for (std::uint32_t code : {1000u, 1023u, 1028u, 1031u, 1036u, 1038u, 1059u, 1063u, 0u})
        EXPECT_TRUE(access_right_guid(code).IsNull()) << code;
}

TEST_F(SharedProject, OutsideASharedProjectEveryCodeIsGranted) {
    tw.shared = false;
    // Outside a shared project even codes without a kind, such as 999 and 5000, pass. The count
    // below shows that the project is queried anew for each call, not remembered.
    for (std::uint32_t code : {999u, 1001u, 1025u, 1062u, 5000u}) EXPECT_TRUE(has_access_right(code)) << code;
    EXPECT_EQ(std::count(tw.calls.begin(), tw.calls.end(), "PROJ"), 5);
    EXPECT_EQ(tw.calls.size(), 5u);  // no right was tested
    EXPECT_FALSE(is_shared_project());
    EXPECT_FALSE(is_shared_project_mode_off());
}

TEST_F(SharedProject, AFailedProjectQueryIsNotShared) {
    tw.project_ok = false;
    // The fake would say shared, but it fails before writing the record, so the answer must come
    // from the error.
    tw.shared = true;
    EXPECT_FALSE(is_shared_project());
}

TEST_F(SharedProject, AnOfflineSharedProjectRefusesEveryCode) {
    tw.shared = true;
    tw.online = false;
    // The user holds this right, so the refusal of 1001 can come only from being offline.
    tw.first_rights = {kind_1001};
    for (std::uint32_t code : {999u, 1001u, 1025u, 1062u, 5000u}) EXPECT_FALSE(has_access_right(code)) << code;
}

TEST_F(SharedProject, OnlineEachCodeAsksItsTest) {
    tw.shared = true;
    tw.first_rights = {kind_1001, kind_1060};
    tw.second_rights = {kind_1029};
    struct Case {
        std::uint32_t code;
        bool granted;
        const char* asked;  // the last right test made
    };
    // Codes 1001 and 1002 ask about one kind through different tests. The user has it in the first
    // set only, so 1001 is granted and 1002 refused. In the same way 1029 passes the second test
    // while 1030, whose kind is not in that set, does not.
    const Case cases[] = {
        {1001, true, "first"},  {1002, false, "second"}, {1060, true, "first"},
        {1061, false, "second"}, {1029, true, "second"},  {1030, false, "second"},
    };
    for (const Case& c : cases) {
        tw.calls.clear();
        EXPECT_EQ(has_access_right(c.code), c.granted) << c.code;
        ASSERT_FALSE(tw.calls.empty());
        // A log entry is the test's word, a space and the GUID, so it is split at the space to
        // check the word here and the kind below.
        EXPECT_EQ(tw.calls.back().substr(0, tw.calls.back().find(' ')), c.asked) << c.code;
        EXPECT_EQ(tw.calls.back().substr(tw.calls.back().find(' ') + 1), access_right_guid(c.code).ConvertToString());
    }
}

TEST_F(SharedProject, OnlineCodesWithoutAKindAreRefused) {
    // The check does not default to allow: codes of no kind and unknown codes are refused
    // in a shared project, and no host test grants them.
    tw.shared = true;
    for (std::uint32_t code : {1023u, 1025u, 1040u, 1059u, 999u, 1063u, 5000u, 0u}) {
        tw.calls.clear();
        EXPECT_FALSE(has_access_right(code)) << code;
        // The project query may appear in the log, so only the entries of the two right tests are
        // counted.
        EXPECT_EQ(std::count_if(tw.calls.begin(), tw.calls.end(),
                                [](const std::string& c) { return c.rfind("first", 0) == 0 || c.rfind("second", 0) == 0; }),
                  0);
    }
}

TEST_F(SharedProject, ReserveAndRelease) {
    tw.shared = true;
    tw.first_rights = {kind_1001};

    // A free right is reserved.
    EXPECT_TRUE(reserve_access_right(1001));
    EXPECT_EQ(std::count(tw.calls.begin(), tw.calls.end(), std::string("reserve ") + kind_1001), 1);
    // The status comes from the fake's map, which only a successful reserve call has changed, so
    // this confirms that the host was really asked.
    EXPECT_EQ(reservation_status(1001), reservation_held);

    // A held right: true without a new reservation.
    tw.calls.clear();
    // The status is read first, and a right already held ends the matter there.
    EXPECT_TRUE(reserve_access_right(1001));
    EXPECT_EQ(std::count_if(tw.calls.begin(), tw.calls.end(), [](const std::string& c) { return c.rfind("reserve", 0) == 0; }), 0);

    // Released, then releasing the free right makes no host release.
    EXPECT_TRUE(release_access_right(1001));
    EXPECT_EQ(reservation_status(1001), reservation_free);
    tw.calls.clear();
    EXPECT_TRUE(release_access_right(1001));
    EXPECT_EQ(std::count_if(tw.calls.begin(), tw.calls.end(), [](const std::string& c) { return c.rfind("release", 0) == 0; }), 0);
}

TEST_F(SharedProject, ReservationFailures) {
    tw.shared = true;
    tw.first_rights = {kind_1001};
    tw.status[kind_1001] = 3;  // held by someone else
    EXPECT_FALSE(reserve_access_right(1001));
    EXPECT_EQ(std::count_if(tw.calls.begin(), tw.calls.end(), [](const std::string& c) { return c.rfind("reserve", 0) == 0; }), 0);
    // A right held by someone else cannot be released either, unlike a free one, for which release
    // answers true.
    EXPECT_FALSE(release_access_right(1001));

    tw.status[kind_1001] = 1;
    tw.reserve_answer = api::err::BadParameter;
    // Now the right is free and the request reaches the host, whose error has to come back as
    // false.
    EXPECT_FALSE(reserve_access_right(1001));

    // Without the right nothing is asked of the reservation service.
    tw.calls.clear();
    // Code 1002 needs the second right, which the user lacks, and 1025 is refused in a shared
    // project, so both stop before the status is read.
    EXPECT_FALSE(reserve_access_right(1002));
    EXPECT_FALSE(release_access_right(1025));
    EXPECT_EQ(std::count(tw.calls.begin(), tw.calls.end(), "status"), 0);
    // No status could be obtained; -1 lies outside the values 1, 2 and 3 used here.
    EXPECT_EQ(reservation_status(1025), -1);
}

TEST_F(SharedProject, ModeTest) {
    tw.shared = true;
    tw.mode = false;
    // The function tells whether the mode is off, so its answer is the reverse of the fake's.
    EXPECT_TRUE(is_shared_project_mode_off());
    tw.mode = true;
    EXPECT_FALSE(is_shared_project_mode_off());
    EXPECT_TRUE(is_teamwork_online());
    tw.online = false;
    EXPECT_FALSE(is_teamwork_online());
}

TEST_F(SharedProject, EmptySlotsAnswerNo) {
    tw.shared = true;
    tw.first_rights = {kind_1001};
    // A missing online test counts as offline, so a right the user does hold is refused.
    Archi_frame::host::boundary().table.slot[api::SharedOnlineTest] = nullptr;
    EXPECT_FALSE(is_teamwork_online());
    EXPECT_FALSE(has_access_right(1001));
}

TEST_F(SharedProject, DatabaseQueries) {
    // Database and window types are set apart, so each query is shown to read its own: 1 is not a
    // window type here and 2 is not the database type.
    tw.database_type = 1;
    tw.window_type = 10;
    tw.database_number = 77;
    EXPECT_TRUE(is_plan_database());
    EXPECT_TRUE(is_database_type(1));
    EXPECT_FALSE(is_database_type(2));
    EXPECT_TRUE(is_window_type(10));
    EXPECT_FALSE(is_window_type(1));
    EXPECT_EQ(database_number(), 77);
    tw.database_type = 3;
    EXPECT_FALSE(is_plan_database());

    EXPECT_TRUE(database_stvs_on());
    // The two calls send the same code and differ only in the parameter, 1 for on and 0 for off.
    EXPECT_EQ(tw.stvs_parameter, 1);
    EXPECT_TRUE(database_stvs_off());
    EXPECT_EQ(tw.stvs_parameter, 0);

    tw.database_answer = api::err::BadParameter;
    // On failure the number is -1, while the yes-or-no queries answer false.
    EXPECT_EQ(database_number(), -1);
    EXPECT_FALSE(is_plan_database());
    EXPECT_FALSE(is_window_type(10));
    EXPECT_FALSE(database_stvs_on());
}

TEST_F(SharedProject, MenuItemFlagsAndText) {
    tw.menu_flags = 0;
    EXPECT_TRUE(menu_item_enabled(32401, 3));
    EXPECT_EQ(tw.menu_id, 32401);
    EXPECT_EQ(tw.menu_item, 3);
    set_menu_item_enabled(32401, 3, false);
    EXPECT_EQ(tw.menu_flags, api::rec::menu_item_ref::FlagDisabled);
    EXPECT_FALSE(menu_item_enabled(32401, 3));
    set_menu_item_checked(32401, 3, true);
    // Setting the check mark keeps the disabled flag, which works only if the present flags are
    // read before the new word is sent.
    EXPECT_EQ(tw.menu_flags, api::rec::menu_item_ref::FlagDisabled | api::rec::menu_item_ref::FlagChecked);
    EXPECT_TRUE(menu_item_checked(32401, 3));
    set_menu_item_enabled(32401, 3, true);
    set_menu_item_checked(32401, 3, false);
    // Each flag was cleared by its own call, and nothing else is left in the word.
    EXPECT_EQ(tw.menu_flags, 0u);

    set_menu_item_text(32401, 5, "Cut Selected Members");
    EXPECT_EQ(tw.menu_text, "Cut Selected Members");
    EXPECT_EQ(tw.menu_item, 5);
    tw.menu_text = std::string(400, 'm');  // longer than the buffer: cut, never overrun
    // The last byte of the buffer is kept for the terminator, so one character less than its size
    // comes back.
    EXPECT_EQ(menu_item_text(32401, 5), std::string(api::rec::menu_item_text::BufferSize - 1, 'm'));

    Archi_frame::host::boundary().table.slot[api::InterfaceCall] = nullptr;
    EXPECT_EQ(menu_item_text(32401, 5), "");
    // With flags of 0 an item would count as enabled, so the missing call must be noticed and
    // answered with false rather than read as a zero word.
    EXPECT_FALSE(menu_item_enabled(32401, 5));
    EXPECT_FALSE(menu_item_checked(32401, 5));
}

namespace {
class LibraryFolders : public SharedProject {
protected:
    void SetUp() override {
        SharedProject::SetUp();
        // Process id and test name together give each test its own folder, so tests cannot see
        // each other's files.
        root_ = fs::temp_directory_path() / ("strings_libfolders_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left, since the tests compare
        // the complete content.
        fs::remove_all(root_);
        fs::create_directories(root_ / "Library");
        // Index 1 counts from zero and picks the second entry. Other is listed but never created,
        // so using the wrong library would show.
        tw.libraries = {(root_ / "Other").string(), (root_ / "Library").string()};
        tw.library_index = 1;
    }
    void TearDown() override {
        fs::remove_all(root_);
        SharedProject::TearDown();
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root_)) out.push_back(fs::relative(e.path(), root_).string());
        // Directory iteration has no defined order, so the list is sorted before two of them are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path root_;
};
}  // namespace

TEST_F(LibraryFolders, NestedFoldersAreMadeInsideTheDesignatedLibrary) {
    // The first level exists beforehand, so the call has to enter it and make only the two below.
    fs::create_directories(root_ / "Library" / "Frames");
    const auto made = create_library_folders("Frames:Custom:Walls");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ToNativePath(), root_ / "Library" / "Frames" / "Custom" / "Walls");
    EXPECT_TRUE(fs::is_directory(root_ / "Library" / "Frames" / "Custom" / "Walls"));
    // Again: every folder exists and is accepted.
    const auto again = create_library_folders("Frames:Custom:Walls");
    ASSERT_TRUE(again);
    // The location returned does not depend on whether the folders were made or found.
    EXPECT_EQ(*again, *made);
    // A single name, and a trailing separator.
    EXPECT_TRUE(create_library_folders("Single"));
    EXPECT_TRUE(fs::is_directory(root_ / "Library" / "Single"));
    // One separator at the end is allowed; the next test shows that a leading or doubled one is
    // refused.
    EXPECT_TRUE(create_library_folders("Tail:"));
    EXPECT_TRUE(fs::is_directory(root_ / "Library" / "Tail"));
}

TEST_F(LibraryFolders, PartsThatLeaveTheLibraryCreateNothing) {
    const std::vector<std::string> before = entries();
    // Covers parent and current folder parts, absolute paths, slashes of both kinds inside a part,
    // empty parts and a control character.
    for (const char* path : {"..:escaped", "a:..:..:escaped", "a\\..\\..\\escaped", "a/../../escaped", "/tmp/escaped",
                             "\\escaped", "a::b", ":a", ".:a", "a:.", "bad\x01name"}) {
        EXPECT_FALSE(create_library_folders(path)) << path;
    }
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(fs::exists(root_ / "escaped"));
    // In "a:..:..:escaped" the first part is acceptable by itself, but no folder is made for it,
    // so the whole path is judged before anything is created.
    EXPECT_FALSE(fs::exists(root_ / "Library" / "a"));
}

TEST_F(LibraryFolders, HostFailuresGiveNull) {
    tw.glib_answer = api::err::BadParameter;
    EXPECT_FALSE(create_library_folders("a"));
    tw.glib_answer = 0;
    // The query succeeds but names entry 5 of a list of two, so the index has to be checked before
    // it is used.
    tw.library_index = 5;  // no such library in the list
    EXPECT_FALSE(create_library_folders("a"));
    tw.library_index = 1;
    // A file where a folder should be.
    { std::ofstream(root_ / "Library" / "file"); }
    // An existing entry is accepted only when it is a folder; a file of that name ends the call
    // with no location.
    EXPECT_FALSE(create_library_folders("file:sub"));
    EXPECT_FALSE(fs::exists(root_ / "Library" / "file" / "sub"));
}
