// The host boundary: the exported description record, the entry guards, check environment,
// the menu registration, the order of the handler installations and empty table slots.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "app/entry_points.h"
#include "core/host_call.h"
#include "core/resources.h"
#include "core/undo_progress.h"
#include "core_fixture.h"

namespace {

using namespace Archi_frame;
namespace ex = api::rec::exported;
namespace env = api::rec::environment;

// Swaps in a boundary of the test's own for the time of a test.
class Boundary_swap {
public:
    // The boundary is one shared object, so the copy in the initialiser must be taken before the
    // body clears it. The tests then start from an empty table, with the received flag alone
    // chosen by the caller.
    explicit Boundary_swap(bool received) : saved_(Archi_frame::host::boundary()) {
        Archi_frame::host::boundary() = Archi_frame::host::Boundary{};
        Archi_frame::host::boundary().received = received;
    }
    // Puts back the whole boundary, including whatever the test changed in it, also when a fatal
    // assertion leaves the test early.
    ~Boundary_swap() { Archi_frame::host::boundary() = saved_; }

private:
    // Held by value. A reference would refer to the very object being cleared and there would be
    // nothing to restore.
    Archi_frame::host::Boundary saved_;
};

TEST(Exported_record, FillsTheSixFieldsAndClearsEveryOtherByte) {
    // Filled with a non-zero pattern so that a byte the function forgets to clear still reads
    // 0xAB.
    std::vector<unsigned char> record(ex::Size, 0xAB);
    GetExportedFuncAddrs(record.data());
    EXPECT_EQ(api::get<std::uint32_t>(record.data(), ex::Version), 0x000E0001u);
    EXPECT_EQ(api::get<void*>(record.data(), ex::CheckEnvironment),
              reinterpret_cast<void*>(&host_entry_check_environment));
    EXPECT_EQ(api::get<void*>(record.data(), ex::RegisterInterface),
              reinterpret_cast<void*>(&host_entry_register_interface));
    EXPECT_EQ(api::get<void*>(record.data(), ex::Initialize), reinterpret_cast<void*>(&host_entry_initialize));
    EXPECT_EQ(api::get<void*>(record.data(), ex::FreeData), reinterpret_cast<void*>(&host_entry_free_data));
    EXPECT_EQ(api::get<std::uint32_t>(record.data(), ex::ApiVersion), 14000u);
    for (std::size_t i = 0; i < ex::Size; ++i) {
        // The fields occupy bytes 0 to 3, the four 8-byte pointers from 8 to 39, and bytes 40 to
        // 43. The gap at 4 to 7 and everything from 44 on must be zero.
        const bool field = i < 4 || (i >= 8 && i < 40) || (i >= 40 && i < 44);
        if (!field) {
            EXPECT_EQ(record[i], 0) << "byte " << i;
        }
    }
}

TEST(Entry_guards, RefuseEveryEntryBeforeTheTableArrives) {
    Boundary_swap swap(false);
    // Starts at zero, so the zero in Field4 at the end proves that nothing was written; a check
    // environment that runs puts 10 there.
    std::vector<unsigned char> environment(env::Size, 0);
    EXPECT_EQ(host_entry_check_environment(environment.data()), 0);
    EXPECT_EQ(host_entry_register_interface(), api::err::TableMissing);
    // The handle is non-zero so that storing it before the guard would be noticed. The refusal has
    // to come first and leave the boundary as it was.
    EXPECT_EQ(host_entry_initialize(0x1234), api::err::TableMissing);
    EXPECT_EQ(Archi_frame::host::boundary().module_handle, 0u) << "the refused initialise must not keep the handle";
    EXPECT_EQ(host_entry_free_data(), api::err::TableMissing);
    EXPECT_TRUE(application().tasks().empty());
    EXPECT_EQ(api::get<std::uint16_t>(environment.data(), env::Field4), 0) << "check environment ran";
}

TEST(Entry_guards, SetImportedCopiesTheWholeTableAndAnswers0) {
    Boundary_swap swap(false);
    api::FunctionTable table{};
    // Slot i gets the value i + 1, so no two slots are equal and none is null, and a skipped or
    // shifted slot fails the byte comparison. These are numbers and not functions: they may be
    // compared but must not be called.
    for (int i = 0; i < api::kTableSlots; ++i) table.slot[i] = reinterpret_cast<api::HostFunction>(std::uintptr_t(i + 1));
    EXPECT_EQ(SetImportedFuncAddrs(&table), 0);
    EXPECT_TRUE(Archi_frame::host::boundary().received);
    EXPECT_EQ(std::memcmp(&Archi_frame::host::boundary().table, &table, api::kTableBytes), 0);
}

TEST(Check_environment, AnotherApplicationKindLeavesTheRecordUnchanged) {
    // The table counts as received, so the entry guard lets the call through and the answer 0
    // comes from the application kind.
    Boundary_swap swap(true);
    std::vector<unsigned char> environment(env::Size, 0x5A);
    api::set<std::uint32_t>(environment.data(), env::ApplicationKind, 1);
    // The copy is taken after the kind is written, so it is exactly what the entry sees. With the
    // other bytes at 0x5A, even a field set to zero would make the comparison fail.
    const std::vector<unsigned char> before = environment;
    EXPECT_EQ(host_entry_check_environment(environment.data()), 0);
    EXPECT_EQ(environment, before);
}

TEST(Check_environment, WritesNameDescriptionAndTheTwoNumbersFromItsOwnResources) {
    Boundary_swap swap(true);
    // The zeroed record gives application kind 0, which is accepted, unlike the 1 in the test
    // before.
    std::vector<unsigned char> environment(env::Size, 0);
    // Another module active at the call: the add-on's own texts are read all the same, and
    // the other module is active again afterwards.
    static const char lists[] = "STR# 32400\n\"Host Name\"\n\"Host Description\"\n";
    // The size leaves out the terminating zero of the literal, so the resource text ends at its
    // last line break.
    const stavework::EmbeddedFile files[] = {
        {"other.grc", reinterpret_cast<const unsigned char*>(lists), sizeof lists - 1}};
    const GSResModule other = RSRegisterModule("Host Resources For Check", files, 1);
    ASSERT_NE(other, InvalidResModule);
    // Setting the active module returns the one that was active, which is kept for putting it
    // back.
    const GSResModule previous = RSSetActiveModule(other);
    EXPECT_EQ(host_entry_check_environment(environment.data()), 2);
    EXPECT_EQ(RSGetActiveModule(), other);
    // The former module is made active again before the other one is unregistered, so the active
    // module is not one that no longer exists. This also happens before the checks, so a failed
    // check cannot leave it registered.
    RSSetActiveModule(previous);
    RSUnregisterModule(other);
    EXPECT_EQ(api::get<std::uint16_t>(environment.data(), env::Field4), 10);
    EXPECT_EQ(api::get<std::uint16_t>(environment.data(), env::Field6), 0xFFFF);
    EXPECT_STREQ(reinterpret_cast<const char*>(&environment[env::Name]), "Tarnwick Stavework");
    const std::string description(reinterpret_cast<const char*>(&environment[env::Description]));
    // Position 0 makes rfind a prefix test. The next check requires some text after the blank line
    // without fixing what it says.
    EXPECT_EQ(description.rfind("Assistance tools for Wall Framing.\r\n\r\n", 0), 0u) << description;
    EXPECT_GT(description.size(), std::string("Assistance tools for Wall Framing.\r\n\r\n").size());
}

// start() is called by each test and not in a SetUp, so a test can alter the host first, as the
// one with the empty slots does.
class Start_up : public core_test::Host_test {};

TEST_F(Start_up, RegistersTheMenuWithIts20Entries) {
    start();
    const ::host::RegisteredMenu& menu = host().menu();
    EXPECT_EQ(menu.list_id, 32401);
    EXPECT_EQ(menu.top, "Tarnwick");
    EXPECT_EQ(menu.submenu, "Stavework");
    // Fatal, because the loop and the checks below index into the items and would read past the
    // end of a shorter list.
    ASSERT_EQ(menu.items.size(), 18u);
    const std::vector<std::string> texts = {
        "Wall Framing Settings^ED^32500", "Place Frames^32515", "Update Frames^32526", "Reference Frames^32525",
        "Elevate Frames^32516", "-", "Flip Junction^S^32508", "Corner to Mitre^S^32509",
        "Flip Frame Orientation^S^32513", "-", "Save Custom Frame^ED^D2^32527", "Dimension Members^ED^D2^32523",
        "Label and Schedule^ED^D2^32524", "Cut Selected Members^ED^D2^32529",
        "Cut Overlapping Members^ED^D2^32530", "Trim Members to Outline^ED^D2^32531",
        "Find and Select Members...^ED^D2^32532", "-"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The host counts menu items from 1 while the vector counts from 0, so items[6], Flip
        // Junction, is item 7. That is the number a menu command has to pass.
        EXPECT_EQ(menu.items[i].index, int(i + 1));
        EXPECT_EQ(menu.items[i].text, texts[i]) << "item " << i + 1;
    }
    EXPECT_TRUE(menu.items[5].separator);
    EXPECT_TRUE(menu.items[9].separator);
    // The title is the item text up to the first caret: "Flip Junction^S^32508" gives "Flip
    // Junction".
    EXPECT_EQ(menu.items[6].title, "Flip Junction");
    EXPECT_EQ(menu.items[13].title, "Cut Selected Members");
    EXPECT_EQ(host().addon_name(), "Tarnwick Stavework");
    EXPECT_EQ(host().check_environment_result(), 2);
}

TEST_F(Start_up, InstallsTheHandlersInOrderAndKeepsTheModuleHandle) {
    start();
    struct expected {
        int slot;
        std::uint32_t code;
    };
    // The seven project events are installed with one call each and not with a combined mask, so
    // each has its own row. A handler added at start-up needs a row here at the place where it is
    // installed.
    const std::vector<expected> order = {
        {api::MenuHandlerInstall, 32401},      {api::ElementTypeNotifyInstall, 0}, {api::ProjectNotifyInstall, 1},
        {api::ProjectNotifyInstall, 2},        {api::ProjectNotifyInstall, 4},     {api::ProjectNotifyInstall, 8},
        {api::ProjectNotifyInstall, 0x80000},  {api::ProjectNotifyInstall, 32},    {api::ProjectNotifyInstall, 64},
        {api::SelectionNotifyInstall, 0},      {api::ElementNotifyInstall, 0},     {api::ModuleCommandHandlerInstall, api::code::EDIT},
    };
    const std::vector<::host::Installation>& made = host().installations();
    ASSERT_EQ(made.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(made[i].slot, order[i].slot) << "installation " << i;
        // For these two slots the 0 in the table just fills the column, so the code is not
        // compared; their place in the order still is.
        if (order[i].slot != api::SelectionNotifyInstall && order[i].slot != api::ElementNotifyInstall) {
            EXPECT_EQ(made[i].code, order[i].code) << "installation " << i;
        }
    }
    EXPECT_EQ(made.back().version, 1);
    // Both element installations use the one element handler.
    EXPECT_EQ(made[1].handler, made[10].handler);
    EXPECT_EQ(Archi_frame::host::boundary().module_handle, host().module_handle());
    EXPECT_EQ(application().file_name(), "Tarnwick Stavework.apx");
    // Unloading runs free data, which is what resets the handle. Checking the handle before and
    // after shows that it was set at all.
    host().unload();
    EXPECT_EQ(Archi_frame::host::boundary().module_handle, 0u) << "free data clears the module handle";
}

TEST_F(Start_up, AnEmptySlotAnswersFunctionMissingWithoutACall) {
    // The slots are emptied before start(), because the add-on works from its own copy of the
    // table: emptying them after the copy was taken would change nothing for it.
    host().clear_slot(api::UndoStepOpen);
    host().clear_slot(api::Slot41);
    start();
    EXPECT_EQ(host().slot41_calls(), 0);
    // The call wrapper looks at the slot before using it and answers an error code, so callers see
    // an ordinary failure and not a jump through a null pointer.
    EXPECT_EQ(Archi_frame::host::call<api::fn::UndoStepOpen>(api::UndoStepOpen, "x"), api::err::FunctionMissing);
    // Starts as true, so finding it false shows both that the probe ran and that the guard
    // reported the failed open.
    bool opened = true;
    add_probe(2, [&] {
        undo_step_guard step("Probe Task");
        opened = step.opened();
    });
    // The command still answers 0: a missing undo service costs the undo step but does not stop
    // the task.
    EXPECT_EQ(host().menu_command(32401, 2), 0);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(host().undo_steps().empty());
    // Without the open, nothing is closed either.
    for (const std::string& line : host().log()) EXPECT_EQ(line.find("undo step close"), std::string::npos) << line;
}

TEST_F(Start_up, EveryCallbackCallsService41InItsFrameAndInTheEntry) {
    start();
    // Read after start(), because entries and callbacks during start-up may call the service too.
    // The difference belongs to the one menu command: one call from the frame and one from the
    // entry.
    const int before = host().slot41_calls();
    host().menu_command(32401, 2);
    EXPECT_EQ(host().slot41_calls() - before, 2);
}

TEST_F(Start_up, TheEditCommandReachesNoTaskAndAnswers0) {
    start();
    EXPECT_EQ(host().module_command(api::code::EDIT, 1), 0);
    // An answer of 0 alone could also come from a task that ran, so the absence of dialogs and
    // alerts is checked as well.
    EXPECT_TRUE(DG::ShownDialogs().empty());
    EXPECT_TRUE(DG::ShownAlerts().empty());
}

}  // namespace

#ifdef STAVEWORK_ADDON_MODULE
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/temp_folder.h"

namespace {

// Unloading the built module, in a child process of its own: a module whose free data never
// ran says so on the debug output, one that ended normally says nothing.
TEST(Module_unload, WithoutFreeDataReportsAnAbnormalTermination) {
    // In this style the child runs the test program again up to the death test instead of going on
    // from a fork, so it also creates a temporary folder of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child leaves without destroying its host, so it removes the host's folders itself.
    const test_support::Temp_folder files;
    // RTLD_NOLOAD gives a handle just when the module is already loaded, and it adds a reference,
    // hence two dlclose calls. The last dlopen must return null, or the child exits with 3 because
    // the module never left memory. Exit code 4 means the file root failed, 2 the load or start.
    // The host is not deleted, since this test needs free data not to run.
    EXPECT_EXIT(
        {
            auto* h = new ::host::Host();
            if (!h->set_file_root(files.path().string())) std::_Exit(4);
            if (!h->load(STAVEWORK_ADDON_MODULE) || h->start() != 0) std::_Exit(2);
            void* lib = dlopen(STAVEWORK_ADDON_MODULE, RTLD_NOW | RTLD_NOLOAD);
            dlclose(lib);  // ours
            dlclose(lib);  // the host's, without free data
            const int code = dlopen(STAVEWORK_ADDON_MODULE, RTLD_NOW | RTLD_NOLOAD) ? 3 : 0;
            std::filesystem::remove_all(files.path());
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "Abnormal add-on termination \\(\"[^\"]*Tarnwick Stavework\\.apx\"\\)");
}

TEST(Module_load, RegistersTheResourcesBeforeAnyEntryIsCalled) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Leftover registrations go first, or the later search could find one of them. Loading alone
    // must register the module, as no entry is called. The folder resource is looked up before
    // dlclose, while its data is still mapped, and afterwards the name must be gone too. Exit code
    // 2 means the module did not load, 3 that a check failed.
    EXPECT_EXIT(
        {
            // Whatever this process registered under the name before goes first.
            while (GSResModule m = RSFindModule("Tarnwick Stavework.apx")) RSUnregisterModule(m);
            void* lib = dlopen(STAVEWORK_ADDON_MODULE, RTLD_NOW | RTLD_LOCAL);
            if (!lib) std::_Exit(2);
            const GSResModule module = RSFindModule("Tarnwick Stavework.apx");
            USize size = 0;
            const bool folder = module && RSSearchResource(api::fourcc("FLDR"), 128, &size, module) && size == 270;
            dlclose(lib);
            std::_Exit(folder && !RSFindModule("Tarnwick Stavework.apx") ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Module_unload, AfterFreeDataSaysNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const test_support::Temp_folder files;
    // The pattern is anchored at both ends, so any other line on the error output fails the test.
    // The child writes its own line after the unload to show that it got that far. stderr is
    // unbuffered, so the line arrives although _Exit flushes nothing.
    EXPECT_EXIT(
        {
            auto* h = new ::host::Host();
            if (!h->set_file_root(files.path().string())) std::_Exit(4);
            if (!h->load(STAVEWORK_ADDON_MODULE) || h->start() != 0) std::_Exit(2);
            h->unload();
            std::filesystem::remove_all(files.path());
            std::fputs("unloaded\n", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "^unloaded\n$");
}

}  // namespace
#endif
