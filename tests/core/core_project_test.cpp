// The project context: its life across project events, its members, the settings store and
// the settings query, and the edit-mode writer.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "attributes/project_settings.h"
#include "attributes/settings_request.h"
#include "attributes/story_list.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "core_fixture.h"
#include "elements/plan.h"
#include "host/model/library.h"
#include "host/model/model.h"
#include "host/parts/part_scripts.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/temp_folder.h"
#include "tests/part_script_guard.h"

namespace {

using namespace Archi_frame;

class Project_context : public core_test::Host_test {};

// A wall wrapper that is only ever listed, never written.
struct listed_element : Archi_element {
    listed_element() : Archi_element(element_type::wall) {}
    bool store(const host_record*, host_memo*) override { return false; }
    bool replace(Archi_drawing*) override { return false; }
    bool refresh() override { return false; }
};

TEST_F(Project_context, LivesFromFirstUseUntilTheProjectIsClosed) {
    start();
    // Starting the add-on does not create a context; it takes a project event that resets the
    // plan, or a call to project().
    EXPECT_FALSE(application().has_project());
    host().project_event(api::project_event::Quit);
    EXPECT_FALSE(application().has_project()) << "quit does not reset the plan, so it makes no context";

    host().project_event(api::project_event::New);
    ASSERT_TRUE(application().has_project());
    // The address is kept so that a later comparison can tell a surviving context from a newly
    // made one.
    Archi_project* context = &application().project();
    EXPECT_TRUE(context->has_plan());

    const listed_element element;
    // Puts the plan into a state that a reset visibly clears. Without an entry in the list, the
    // checks after Quit and PreSave could not tell a kept plan from a reset one.
    ASSERT_TRUE(context->plan().add_to_selection_list(element));
    ASSERT_TRUE(context->plan().pick_list_in_use());
    host().project_event(api::project_event::Quit);
    EXPECT_TRUE(context->plan().pick_list_in_use()) << "quit keeps the plan as it is";
    host().project_event(api::project_event::PreSave);
    EXPECT_FALSE(context->plan().pick_list_in_use()) << "any other event resets the plan";
    EXPECT_EQ(&application().project(), context) << "the members stay";

    host().close_project();
    EXPECT_FALSE(application().has_project()) << "the close event drops the context";
}

TEST_F(Project_context, TheNextProjectReadsItsStoriesAfresh) {
    start();
    // The model gets its stories before the first call to stories(), which reads them from there.
    host().model().stories = {{0, 0.0, "Ground"}, {1, 3.0, "First"}};
    host().model().current_story = 1;
    Archi_story_list& first = application().project().stories();
    ASSERT_EQ(first.count(), 2);
    EXPECT_EQ(first.at(1).name(), "First");
    EXPECT_EQ(first.current_position(), 1);

    // The reference `first` belongs to the context dropped here, so it must not be used below this
    // line.
    host().close_project();
    host().model().stories = {{0, 0.0, "Only"}};
    host().project_event(api::project_event::New);
    Archi_story_list& second = application().project().stories();
    ASSERT_EQ(second.count(), 1);
    EXPECT_EQ(second.at(0).name(), "Only");
}

TEST_F(Project_context, OpeningAProjectOverAnOpenOneDropsTheOldStories) {
    start();
    ASSERT_TRUE(host().open_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json"));
    // Besides checking the count, this makes the context read the first project's stories. If
    // nothing had been read, no old list could be left over and the test would prove nothing.
    ASSERT_EQ(application().project().stories().count(), 2);
    test_support::Temp_folder folder;
    const std::string other = (folder.path() / "other.json").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before open_project reads it.
    std::ofstream(other) << R"({"stavework_project": 1, "stories": [{"index": 0, "name": "Only"}]})";
    std::string error;
    // No close_project comes before this call: opening the second project alone has to replace the
    // two stories with one.
    ASSERT_TRUE(host().open_project(other, &error)) << error;
    Archi_story_list& stories = application().project().stories();
    ASSERT_EQ(stories.count(), 1);
    EXPECT_EQ(stories.at(0).name(), "Only");
}

// A loader that fills the store with a test tree and counts what it is asked.
class test_loader : public Archi_data_load {
public:
    // The default version 100 is the number that the stored-data test compares with the version in
    // the project.
    explicit test_loader(bool fills, std::uint32_t version = 100) : Archi_data_load(version, true), fills_(fills) {}
    // Fills the store only when `fills_` is set. Otherwise the call is counted and the tree stays
    // empty, which is how a test sees whether the loader gets asked again.
    void register_settings(Archi_settings_handle& store, std::int32_t number) override {
        ++registrations;
        EXPECT_EQ(number, 0);
        if (!fills_) return;
        // A backslash separates the levels of a path, so all three settings sit under "Frames".
        // Their order matters: the query test expects decimal, text, decimal in its answer.
        store->set_decimal("Frames\\Centres", 0.6, "", "", false, false, "", "", "", false);
        store->set_text("Frames\\Name", "Stud", "", "", false, false, Archi_property::String, false);
        store->set_decimal("Frames\\Height", 2.4, "", "", false, false, "", "", "", false);
    }
    // Counts the call and leaves the actual reading to the base class, so stored blocks are really
    // parsed.
    bool loaded(Archi_project_settings& store) override {
        ++loads;
        return Archi_data_load::loaded(store);
    }
    int registrations = 0;
    int loads = 0;

private:
    bool fills_;
};

class Settings : public core_test::Host_test {
protected:
    // The application receives only the address, and the loader stays a local object of the test.
    // Call this before settings() is first asked for, or another loader may do the filling.
    void use(Archi_data_load& loader) { application().set_data_loader(&loader); }
};

TEST_F(Settings, TheLoaderFillsAnEmptyStoreOnceAndAgainOnlyWhileItStaysEmpty) {
    start();
    test_loader filling(true), empty(false);
    use(filling);
    // Asking settings_loaded() does not itself load anything; the first settings() call below
    // does.
    EXPECT_FALSE(application().project().settings_loaded());
    { Archi_settings_handle h = application().project().settings(); }
    { Archi_settings_handle h = application().project().settings(); }
    // Two handles were taken, one after the other, but the second found the tree already filled.
    EXPECT_EQ(filling.registrations, 1);
    EXPECT_TRUE(application().project().settings_loaded());

    // Closing drops the context together with its filled store, so the next project() call starts
    // with a new one.
    application().close_project();
    host().model().module_data.clear();  // the next project holds no settings
    use(empty);
    { Archi_settings_handle h = application().project().settings(); }
    { Archi_settings_handle h = application().project().settings(); }
    // This loader adds nothing, so the store is still empty at the second request and the loader
    // is asked once more.
    EXPECT_EQ(empty.registrations, 2);
}

TEST_F(Settings, HandlesCountReferencesOnTheStore) {
    start();
    test_loader loader(true);
    use(loader);
    Archi_settings_handle first = application().project().settings();
    // The handle is the only holder: the project's own hold on the store does not show in the
    // count.
    EXPECT_EQ(first->references(), 1);
    {
        Archi_settings_handle second = first;
        Archi_settings_handle third;
        third = second;
        // Copy construction and assignment each add one reference: `first`, `second` and `third`
        // make 3. Leaving the block releases two of them, which brings the count back to 1.
        EXPECT_EQ(first->references(), 3);
    }
    EXPECT_EQ(first->references(), 1);
}

TEST_F(Settings, StoredDataIsReadOnlyWhenItsVersionIsTheLoaders) {
    start();
    // A block of one Number node "N" holding 7.
    const std::vector<std::uint8_t> block = {1, 0, 0, 0, 'N', 0, 4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 7, 0, 0, 0};
    // 100 equals the test loader's version and 99 is older. The first block is read and "N" is
    // found; the second is ignored, so the tree is empty and the loader registers its defaults.
    for (std::int32_t stored : {100, 99}) {
        SCOPED_TRACE(stored);
        // Drops the store of the pass before, so that settings() has to look at the newly placed
        // block.
        application().close_project();
        ::host::ModuleData data;
        data.version = stored;
        data.bytes = block;
        host().model().module_data[u""] = data;
        test_loader loader(true);
        use(loader);
        {
            Archi_settings_handle h = application().project().settings();
            EXPECT_EQ(loader.loads, stored == 100 ? 1 : 0);
            EXPECT_EQ(h->find("N") != nullptr, stored == 100);
            EXPECT_EQ(loader.registrations, stored == 100 ? 0 : 1) << "only an empty tree takes the defaults";
        }
        // What was read is what the project holds: only the defaults that replace an older
        // version are written back.
        EXPECT_EQ(host().model().module_data[u""].version, 100);
        EXPECT_EQ(host().model().module_data[u""].bytes == block, stored == 100);
        // The loader is local to this pass, so the application must let go of its address before
        // the next one.
        application().set_data_loader(nullptr);
    }
}

TEST(Setting_key, BuildsThePathAndTheField) {
    struct key_case {
        const char* path;
        const char* first;
        const char* second;
        const char* want_path;
        const char* want_field;
    };
    // The parts are joined with backslashes, and null or empty parts add no separator: "Frames",
    // "" and "B" give "Frames\B". The first bracket pair ends the path and its content becomes the
    // field, so "A[x]B[y]" gives "A" and "x". A closing bracket without an opening one is ordinary
    // text.
    const key_case cases[] = {
        {"Frames[type]", nullptr, nullptr, "Frames", "type"},
        {"Frames", "A", "B[list]", "Frames\\A\\B", "list"},
        {"Frames]", nullptr, nullptr, "Frames]", ""},
        {"", "A", "", "A", ""},
        {"Frames", "", "B", "Frames\\B", ""},
        {"A[x]B[y]", nullptr, nullptr, "A", "x"},
    };
    for (const key_case& c : cases) {
        const setting_key key = make_setting_key(c.path, c.first, c.second);
        EXPECT_EQ(key.path, c.want_path) << c.path;
        EXPECT_EQ(key.field, c.want_field) << c.path;
    }
}

TEST_F(Settings, TheQueryRefusesMissingOutputsAndAMissingLoader) {
    start();
    // An arbitrary start value: the last check of the test shows that none of the refused calls
    // wrote to the count.
    std::int32_t count = -7;
    GSHandle numbers = nullptr, values = nullptr, text = nullptr;
    // A missing output is an error, not success.
    EXPECT_NE(application().read_setting_values("Frames", 0, nullptr, nullptr, 0, nullptr, &numbers, &values, &text),
              0);
    EXPECT_NE(application().read_setting_values("Frames", 0, nullptr, nullptr, 0, &count, &numbers, nullptr, &text),
              0);
    // Now every output is given, so the missing loader alone is the reason for -1.
    application().set_data_loader(nullptr);
    EXPECT_EQ(application().read_setting_values("Frames", 0, nullptr, nullptr, 0, &count, &numbers, &values, &text),
              -1);
    EXPECT_EQ(count, -7);
}

TEST_F(Settings, TheQueryAnswersInNewHostHandles) {
    start();
    test_loader loader(true);
    use(loader);
    std::int32_t count = 0;
    GSHandle numbers = nullptr, values = nullptr, text = nullptr;
    // Before the settings were loaded the project answers -1.
    EXPECT_EQ(application().read_setting_values("Frames", 0, nullptr, nullptr, 0, &count, &numbers, &values, &text),
              -1);
    { Archi_settings_handle h = application().project().settings(); }
    ASSERT_EQ(application().read_setting_values("Frames", 0, nullptr, nullptr, 0, &count, &numbers, &values, &text),
              0);
    // The count is the number of entries in `numbers`, one per setting, not the number of values.
    ASSERT_EQ(count, 3);
    // Three 32-bit integers take 12 bytes, and the two decimals below take 16. The text setting
    // has no slot among the values.
    ASSERT_EQ(BMGetHandleSize(numbers), 12);
    ASSERT_EQ(BMGetHandleSize(values), 16);
    // A handle points to a pointer to the data, hence the dereference before the cast. `n` and `v`
    // point into the handles' memory and are invalid once these are killed.
    const auto* n = reinterpret_cast<const std::int32_t*>(*numbers);
    const auto* v = reinterpret_cast<const double*>(*values);
    // A positive entry is the 1-based position in `values`: Centres is 1 and Height is 2. The text
    // setting between them shows as -1, so it uses up no position.
    EXPECT_EQ((std::vector<std::int32_t>{n[0], n[1], n[2]}), (std::vector<std::int32_t>{1, -1, 2}));
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[1], 2.4);
    ASSERT_EQ(BMGetHandleSize(text), 6);
    // Four letters are followed by two zero bytes. The explicit length is needed because a string
    // built from the plain literal would end at the first zero.
    EXPECT_EQ(std::string(*text, 6), std::string("Stud\0\0", 6));
    // Each answer comes in new handles that the caller owns. They are freed here because the next
    // query overwrites the three variables.
    for (GSHandle* h : {&numbers, &values, &text}) BMKillHandle(h);

    // The bracketed field asks for the setting's type instead of its value, so the single entry is
    // answered with the text "Decimal".
    ASSERT_EQ(application().read_setting_values("Frames", 0, "Height[type]", nullptr, 0, &count, &numbers, &values,
                                                &text),
              0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::string(*text), "Decimal");
    for (GSHandle* h : {&numbers, &values, &text}) BMKillHandle(h);
}

TEST(Setting_answer, NeverCopiesMoreValuesThanTheAnswerHolds) {
    // The numbers refer to positions up to 3 while only one value is passed. The copy has to
    // follow the given value count: 8 bytes, not the 24 that three doubles would need.
    const std::int32_t numbers[] = {1, 2, -1, 3};
    const double values[] = {4.5};
    std::int32_t count = 0;
    GSHandle n = nullptr, v = nullptr, t = nullptr;
    copy_setting_answer(numbers, 4, values, 1, "", 0, &count, &n, &v, &t);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(BMGetHandleSize(n), 16);
    ASSERT_EQ(BMGetHandleSize(v), 8);
    EXPECT_DOUBLE_EQ(*reinterpret_cast<const double*>(*v), 4.5);
    EXPECT_EQ(BMGetHandleSize(t), 0);
    for (GSHandle* h : {&n, &v, &t}) BMKillHandle(h);
}

// Edit mode.
class Edit_mode : public core_test::Host_test {
protected:
    // Adds the part at the end of the library, while parameter() looks at the front. The two fit
    // together only when the library was empty before.
    void add_edit_mode_part() {
        host().model().library.push_back(::host::load_part_file(::host::default_parts_dir() + "/tarn_edit_mode.json"));
    }
    const ::host::Parameter& parameter(const std::string& name) {
        const ::host::LibraryPart& part = host().model().library.front();
        const int i = part.find_parameter(name);
        // A missing name gives a negative index. The failure is recorded and the first parameter
        // stands in for it, since a reference has to be returned.
        EXPECT_GE(i, 0) << name;
        return part.parameters.at(std::size_t(i < 0 ? 0 : i));
    }
};

TEST_F(Edit_mode, WithoutThePartAnswersNotFoundAndChangesNothing) {
    start();
    // The log already holds lines from the start of the add-on, so only those written from here on
    // are searched.
    const std::size_t from = host().log().size();
    EXPECT_EQ(application().project().edit_mode(u"Mode", std::int32_t(3)), api::err::LibpartNotFound);
    for (std::size_t i = from; i < host().log().size(); ++i)
        EXPECT_EQ(host().log()[i].find("parameters of"), std::string::npos) << host().log()[i];
}

// The writer edits the part's own parameters: the part's script sees the values when they
// are read back, and the part's defaults stay as they are (a part changes only with itself).
TEST_F(Edit_mode, WritesNameTypeValueAndTheSetFlag) {
    start();
    add_edit_mode_part();
    host().model().library.front().script = u"tarn_edit_mode";  // a script the test stands in for
    // A copy, not a reference: it is compared with the live part after all the writes. The script
    // name is set before it is taken, so that this change does not count as a difference.
    const ::host::LibraryPart defaults = host().model().library.front();
    // Declared before the guard because the guard's lambda writes to it by reference; locals are
    // destroyed in reverse order, so the guard goes first.
    std::vector<::host::Parameter> read;
    const test_support::Part_script_guard script(u"tarn_edit_mode", [&](::host::ScriptRun& run) {
        // Each read of the parameters replaces the earlier values, so `read` reflects the latest
        // edit_mode call.
        if (run.event == ::host::ScriptEvent::ParametersRead) read = run.values;
    });
    auto value = [&](const std::string& name) -> const ::host::Parameter& {
        for (const ::host::Parameter& p : read)
            if (p.name == name) return p;
        // Reports the missing name and goes on with some parameter, because the lambda must return
        // a reference.
        ADD_FAILURE() << name;
        return defaults.parameters.front();
    };
    // The C++ type of the argument decides the type name and the parameter written: std::int32_t
    // gives "Integer" and EditModeIntVal, double gives "Real" and EditModeRealVal, and std::string
    // gives "String" and EditModeStrVal.
    EXPECT_EQ(application().project().edit_mode(u"Studs", std::int32_t(7)), 0);
    EXPECT_EQ(value("EditModeName").texts.at(0), u"Studs");
    EXPECT_EQ(value("EditModeType").texts.at(0), u"Integer");
    EXPECT_DOUBLE_EQ(value("EditModeIntVal").numbers.at(0), 7.0);
    EXPECT_DOUBLE_EQ(value("EditModeSet").numbers.at(0), 1.0);

    EXPECT_EQ(application().project().edit_mode(u"Spacing", 0.45), 0);
    EXPECT_EQ(value("EditModeType").texts.at(0), u"Real");
    EXPECT_DOUBLE_EQ(value("EditModeRealVal").numbers.at(0), 0.45);

    // The text has 304 characters, 300 times "x" and then "tail". Cutting it to 255 leaves nothing
    // but "x", so any other letter would show a wrong cut.
    EXPECT_EQ(application().project().edit_mode(u"Label", std::string(300, 'x') + "tail"), 0);
    EXPECT_EQ(value("EditModeType").texts.at(0), u"String");
    EXPECT_EQ(value("EditModeStrVal").texts.at(0), std::u16string(255, u'x')) << "the text is cut to 255";
    EXPECT_TRUE(host().model().library.front() == defaults);
}

// Wraps a dispatcher slot of the add-on's table: the test decides per code.
api::fn::Dispatcher original_utility = nullptr;
// The table slots hold plain function pointers, so the replacements cannot capture anything. They
// share the saved originals and the test's data through these variables.
api::fn::Dispatcher original_database = nullptr;
api::fn::Dispatcher original_automate = nullptr;
// Both replacements append here, so one list shows which rebuild was asked for and how often.
std::vector<std::uint32_t> rebuild_codes;
std::int32_t window_type = 1;

// Refuses just the change of "EditModeSet" and forwards everything else, so the name, type and
// value are written normally before the failure.
api::GSErrCode failing_set_flag(api::ModuleHandle h, std::uint32_t code, void* p1, void* p2, void* p3) {
    if (code == api::code::CHGP && std::strcmp(static_cast<const char*>(p1), "EditModeSet") == 0)
        return api::err::BadParameter;
    return original_utility(h, code, p1, p2, p3);
}

// Answers the window query itself and passes other codes on. Rebuild requests are recorded and
// still carried out by the original.
api::GSErrCode fake_database(api::ModuleHandle h, std::uint32_t code, void* p1, void* p2, void* p3) {
    if (code == api::code::GWIN) {
        // The answer is a zeroed block of 1600 bytes with the window type in its first four, so
        // the caller's buffer must be at least that large.
        std::memset(p1, 0, 1600);
        std::memcpy(p1, &window_type, sizeof window_type);
        return 0;
    }
    if (code == api::code::RBDB) rebuild_codes.push_back(code);
    return original_database(h, code, p1, p2, p3);
}

api::GSErrCode recording_automate(api::ModuleHandle h, std::uint32_t code, void* p1, void* p2, void* p3) {
    if (code == api::code::RBLD) rebuild_codes.push_back(code);
    return original_automate(h, code, p1, p2, p3);
}

TEST_F(Edit_mode, AnswersTheFirstFailureEvenWhenTheWindowQuerySucceeds) {
    start();
    add_edit_mode_part();
    // A reference into the live table: assigning to it redirects the add-on's calls at once.
    api::HostFunction& slot = Archi_frame::host::boundary().table.slot[api::UtilityCall];
    // The original must be saved before the slot is replaced, since the replacement forwards to
    // it.
    original_utility = reinterpret_cast<api::fn::Dispatcher>(slot);
    slot = reinterpret_cast<api::HostFunction>(&failing_set_flag);
    // The window query goes through the database slot, which is untouched here. Its success must
    // not overwrite the earlier error.
    EXPECT_EQ(application().project().edit_mode(u"Studs", std::int32_t(7)), api::err::BadParameter);
    // Put back before the fixture unloads the host, so that later calls reach the original again.
    slot = reinterpret_cast<api::HostFunction>(original_utility);
    EXPECT_DOUBLE_EQ(parameter("EditModeSet").numbers.at(0), 0.0);
}

TEST_F(Edit_mode, RebuildsTheDatabaseInSectionsAndElevationsAndTheViewElsewhere) {
    start();
    add_edit_mode_part();
    api::HostFunction& db = Archi_frame::host::boundary().table.slot[api::DatabaseCall];
    api::HostFunction& au = Archi_frame::host::boundary().table.slot[api::AutomateCall];
    original_database = reinterpret_cast<api::fn::Dispatcher>(db);
    original_automate = reinterpret_cast<api::fn::Dispatcher>(au);
    db = reinterpret_cast<api::HostFunction>(&fake_database);
    au = reinterpret_cast<api::HostFunction>(&recording_automate);
    // Types 2 and 10 expect the database rebuild, 1 and 3 the view rebuild. Ending with 3 also
    // shows that the choice is made anew on each call and does not stick after 10.
    for (std::int32_t type : {1, 2, 10, 3}) {
        window_type = type;
        // Without this, the codes of earlier passes would stay in the list and the comparison with
        // a single code would fail.
        rebuild_codes.clear();
        application().project().edit_mode(u"Mode", std::int32_t(1));
        const std::uint32_t want = (type == 2 || type == 10) ? api::code::RBDB : api::code::RBLD;
        // Comparing the whole list also rules out that both rebuilds run, or that one runs twice.
        EXPECT_EQ(rebuild_codes, std::vector<std::uint32_t>{want}) << "window type " << type;
    }
    db = reinterpret_cast<api::HostFunction>(original_database);
    au = reinterpret_cast<api::HostFunction>(original_automate);
}

}  // namespace
