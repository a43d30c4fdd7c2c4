// Faults: the exception family's texts, the fault translator and the callback frame that
// shows every exception in the internal-error dialog and answers the host with 0.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "api/record.h"
#include "app/callbacks.h"
#include "app/exception_dialog.h"
#include "core/exceptions.h"
#include "core/fault_translator.h"
#include "core/resources.h"
#include "core_fixture.h"
#include "core/string_utils.h"

namespace {

// The text of the internal-error dialog's details field (its fifth item) as it was shown.
std::string details_shown(const DG::DialogView& dialog) {
    // A dialog with fewer than five items gives a marker text, so the comparison fails with a
    // readable message instead of reading past the end.
    return dialog.items.size() >= 5 ? Archi_frame::to_ansi(dialog.items[4].text) : std::string("<no details item>");
}

using namespace Archi_frame;

struct family_case {
    const char* what;
    // Held by value as the base class, so whatever a derived class adds is sliced off. The details
    // must therefore be composed during construction and stored in the base.
    Archi_exception exception;
    const char* details;
};

TEST(Exception_family, ComposesTheExactDetailsTexts) {
    // The texts are compared letter by letter, spacing and spelling included, so a change of
    // wording has to be made here too. A default-constructed parameter exception has no details at
    // all, while the others keep their short sentence. An empty what() also drops the colon and
    // the spaces before it.
    const family_case cases[] = {
        {"param default", Archi_except_param(), ""},
        {"param", Archi_except_param("nStuds", "Integer", "Wall Frame"),
         "Attempt to access missing parameter in library part 'Wall Frame'.\nThe missing parameter is 'nStuds', of "
         "type Integer."},
        {"badindex default", Archi_except_badindex(), "Attempt to use invalid array index."},
        {"badindex", Archi_except_badindex("Archi_path::get_corner"),
         "Attempt to use invalid array index.  Error rasied by class Archi_path::get_corner."},
        {"std", Archi_except_std(std::runtime_error("bad")), "Error reported in standard template library:   bad"},
        {"std empty", Archi_except_std(std::runtime_error("")), "Error reported in standard template library."},
        {"geo default", Archi_except_geo(), "Invalid geometry operation."},
        {"geo", Archi_except_geo("Archi_path::normal_vector"),
         "Invalid geometry operation.  Error rasied by class Archi_path::normal_vector."},
        {"attribute", Archi_missing_attribute("Archi_wall::centre_vector"),
         "Missing attribute.  Error rasied by class Archi_wall::centre_vector."},
        {"cast default", Archi_bad_cast(), "Bad Cast."},
        {"oledb default", Archi_bad_oledb_cast(), "Bad OLEDB Cast."},
        {"oledb", Archi_bad_oledb_cast("Table", "Field"), "Bad OLEDB Cast. Error rasied by class Table, in field 'Field'."},
    };
    for (const family_case& c : cases) {
        EXPECT_EQ(c.exception.details(), c.details) << c.what;
        // No member of the family listed here sets a code or a message; everything it has to say
        // is in the details.
        EXPECT_EQ(c.exception.code(), 0) << c.what;
        EXPECT_EQ(c.exception.message(), "") << c.what;
    }
}

// The translator reads the running task's name from the application.
class Translator : public ::testing::Test {
protected:
    // Also resets the running task's name, which the translator puts into its texts and which
    // would otherwise come from an earlier test.
    void SetUp() override { application().release_all(); }
    void TearDown() override { application().release_all(); }

    // The translator reports a known code by throwing and an unknown one by returning. Reaching
    // the end therefore means an untranslated code; the failure is only recorded, and an empty
    // exception lets the caller go on.
    static Archi_exception translate(std::uint32_t code) {
        try {
            se_translator(code, nullptr);
        } catch (const Archi_exception& e) {
            return e;
        }
        ADD_FAILURE() << std::hex << code << " was not translated";
        return Archi_exception();
    }
};

TEST_F(Translator, TurnsEachKnownCodeIntoAnExceptionNamingTheRunningTask) {
    struct code_case {
        std::uint32_t code;
        const char* phrase;
    };
    const code_case cases[] = {
        {0xC0000005u, "An access violation error has occurred in the "},
        {0x80000001u, "A guard page error has occurred in the "},
        {0x80000002u, "A data type misalignment error has occurred in the "},
        {0xC0000008u, "An invalid handle error has occurred in the "},
        {0xC000001Du, "An illegal instruction error has occurred in the "},
        {0xC0000025u, "A noncontinuable error has occurred in the "},
        {0xC0000026u, "A disposition error has occurred in the "},
        {0xC000008Cu, "An array bounds error has occurred in the "},
        {0xC000008Du, "A float denormal operand error has occurred in the "},
        {0xC000008Eu, "A float divide by zero error has occurred in the "},
        {0xC000008Fu, "A float inexact result error has occurred in the "},
        {0xC0000090u, "A float invalid operation error has occurred in the "},
        {0xC0000091u, "A float overflow error has occurred in the "},
        {0xC0000092u, "A float stach check error has occurred in the "},
        {0xC0000093u, "A float underflow error has occurred in the "},
        {0xC0000094u, "An integer divide by zero error has occurred in the "},
        {0xC0000095u, "An integer overflow error has occurred in the "},
        {0xC00000FDu, "A stack overflow error has occurred in the "},
    };
    // Make "Dimension Frame" the running task through a walk.
    core_test::probe_task probe(12, [] {}, "Dimension Frame");
    // The probe is local, so it is registered for this one command and taken out again before it
    // is destroyed.
    application().register_task(&probe);
    api::Record<16> record;
    // The menu id is at offset 0 and the item at offset 4. Item 12 is the one the probe was made
    // for, so the walk records the probe's name.
    record.set<std::int16_t>(0, 32401);
    record.set<std::int32_t>(4, 12);
    application().menu_command(record.data());
    // The name stays recorded after its task has gone, and the texts below rely on that.
    application().unregister_task(&probe);

    for (const code_case& c : cases) {
        const Archi_exception e = translate(c.code);
        EXPECT_EQ(e.details(), std::string(c.phrase) + "Dimension Frame tool.") << std::hex << c.code;
        EXPECT_EQ(e.message(), "An unexpected fault has occurred in the current tool.");
        // Codes from 0x80000000 up turn negative in 32 signed bits: 0xC0000005 becomes
        // -1073741819. Code that compares them has to cast in the same way.
        EXPECT_EQ(e.code(), static_cast<std::int32_t>(c.code));
    }
    EXPECT_LT(translate(0xC00000FDu).code(), 0) << "the Windows code is kept as a signed value";
}

TEST_F(Translator, NamesAnEmptyTaskBeforeAnyDispatchAndPassesUnknownCodesOver) {
    // An empty name leaves both spaces around it, so "the" and "tool" stand two spaces apart.
    EXPECT_EQ(translate(0xC0000005u).details(), "An access violation error has occurred in the  tool.");
    // 0xC0000006 is not among the known codes, although its neighbour 0xC0000005 is. The
    // translator then returns, and the fault is left to whoever called it.
    EXPECT_NO_THROW(se_translator(0xC0000006u, nullptr));
    EXPECT_NO_THROW(se_translator(0, nullptr));
}

// Callbacks.
class Callback_frame : public core_test::Host_test {};

// Does nothing; only its address matters, as a value the tests can recognise.
void sentinel_translator(std::uint32_t, void*) {}

TEST_F(Callback_frame, InstallsTheTranslatorForTheCallAndRestoresThePreviousOne) {
    start();
    // The call returns the translator it replaces, which is kept for the end of the test. With the
    // sentinel in place, a frame that resets to null instead of to the previous translator would
    // be noticed.
    const se_translator_function before = set_se_translator(&sentinel_translator);
    se_translator_function during = nullptr;
    // Reads the translator while the command is running, the only time the frame's own one should
    // be installed.
    add_probe(2, [&] { during = current_se_translator(); });
    add_probe(3, [] { throw std::runtime_error("fault"); });
    EXPECT_EQ(host().menu_command(32401, 2), 0);
    EXPECT_EQ(during, &se_translator);
    EXPECT_EQ(current_se_translator(), &sentinel_translator);
    EXPECT_EQ(host().menu_command(32401, 3), 0);
    EXPECT_EQ(current_se_translator(), &sentinel_translator) << "restored on the error path too";
    // The translator outlives the test, so the sentinel must not stay behind for the next one.
    set_se_translator(before);
}

TEST_F(Callback_frame, ShowsEachKindOfExceptionInTheErrorDialogAndAnswers0) {
    start();
    struct thrown_case {
        const char* what;
        std::function<void()> raise;
        std::string details;
    };
    // Exceptions of the program's own family show their details, and standard ones show what()
    // behind a fixed text. Value errors and a thrown int have nothing to show and get the fixed
    // sentence. The text for bad_alloc is the one its what() returns, which depends on the
    // standard library.
    const thrown_case cases[] = {
        {"Archi_exception", [] { throw Archi_except_geo("Archi_path::tangent_vector"); },
         "Invalid geometry operation.  Error rasied by class Archi_path::tangent_vector."},
        {"by reference to the base", [] { throw Archi_exception("title", "base details"); }, "base details"},
        {"std::exception", [] { throw std::out_of_range("vector index"); },
         "Error reported in standard template library:   vector index"},
        {"std::bad_alloc", [] { throw std::bad_alloc(); },
         "Error reported in standard template library:   std::bad_alloc"},
        {"a value error", [] { throw User_abort_err(); }, "No internal error information is available."},
        {"a geometry value error", [] { throw Archi_frame::No_intersect_err(); },
         "No internal error information is available."},
        {"anything else", [] { throw 42; }, "No internal error information is available."},
    };
    std::function<void()> raise;
    int calm_runs = 0;
    // The probe is registered once and calls whatever `raise` holds at that moment, so each case
    // only exchanges the function.
    add_probe(2, [&] { raise(); });
    add_probe(3, [&] { ++calm_runs; });
    for (const thrown_case& c : cases) {
        // Empties the record of shown dialogs, so the count of one below belongs to this case.
        DG::ClearShown();
        raise = c.raise;
        EXPECT_EQ(host().menu_command(32401, 2), 0) << c.what;
        // Has to be an ASSERT, because the next line takes the first element.
        ASSERT_EQ(DG::ShownDialogs().size(), 1u) << c.what;
        const DG::DialogView& shown = DG::ShownDialogs().front();
        EXPECT_EQ(to_ansi(shown.title), "Tarnwick Wall Framing - Internal Error") << c.what;
        EXPECT_EQ(details_shown(shown), c.details) << c.what;
        // The add-on stays usable: the next command runs normally.
        const int before = calm_runs;
        EXPECT_EQ(host().menu_command(32401, 3), 0) << c.what;
        EXPECT_EQ(calm_runs, before + 1) << c.what;
        // Still one dialog: the calm command ran without opening another.
        EXPECT_EQ(DG::ShownDialogs().size(), 1u) << c.what;
    }
}

TEST_F(Callback_frame, AnExceptionInAProjectEventIsCaughtToo) {
    start();
    class failing_watcher : public Archi_task {
    public:
        std::string name() const override { return "Watcher"; }
        bool project_event(Archi_event&) override { throw Archi_except_badindex("Watcher"); }
    };
    application().register_task(new failing_watcher());
    EXPECT_EQ(host().project_event(api::project_event::PreSave), 0);
    ASSERT_EQ(DG::ShownDialogs().size(), 1u);
    EXPECT_EQ(details_shown(DG::ShownDialogs().front()),
              "Attempt to use invalid array index.  Error rasied by class Watcher.");
}

TEST_F(Callback_frame, TitlesTheDialogFromTheAddonsOwnResourcesWhateverModuleIsActive) {
    start();
    // A second module with its own string list 32000. If the title were looked up in the active
    // module, this name could appear in it.
    static const char lists[] = "STR# 32000\n\"Host Display Name\"\n";
    const stavework::EmbeddedFile files[] = {
        {"host.grc", reinterpret_cast<const unsigned char*>(lists), sizeof lists - 1}};
    // The size leaves out the terminating zero, which is not part of the resource text.
    const GSResModule other = RSRegisterModule("Host Resources For Title", files, 1);
    ASSERT_NE(other, InvalidResModule);
    const GSResModule previous = RSSetActiveModule(other);
    add_probe(2, [] { throw Archi_except_geo(); });
    host().menu_command(32401, 2);
    // The handler may switch modules while it builds the dialog, but it has to leave the host's
    // module active again.
    EXPECT_EQ(RSGetActiveModule(), other);
    // The module is deactivated before it is unregistered, and both happen before the ASSERT
    // below, whose early return would otherwise leave it in place for later tests.
    RSSetActiveModule(previous);
    RSUnregisterModule(other);
    ASSERT_EQ(DG::ShownDialogs().size(), 1u);
    EXPECT_EQ(to_ansi(DG::ShownDialogs().front().title), "Tarnwick Wall Framing - Internal Error");
}

TEST(Exception_dialog, CarriesItsDetailsAndName) {
    Archi_exception_dlg empty;
    EXPECT_EQ(empty.details(), "");
    EXPECT_EQ(empty.name(), "Exception Dialog");
    DG::ClearShown();
    empty.run_modal();
    ASSERT_EQ(DG::ShownDialogs().size(), 1u);
    // The dialog's result is the number of the item that ended it, here the close button.
    EXPECT_EQ(DG::ShownDialogs().front().result, empty.close_button());
    // at() throws if the dialog has fewer than five items, where an index would read past the end.
    EXPECT_TRUE(DG::ShownDialogs().front().items.at(4).text.empty());
    DG::ClearShown();
}

}  // namespace

namespace {

// Watches the internal-error dialog as the user sees it before each action, and plays the
// given clicks.
class Watching_user : public DG::UserDriver {
public:
    explicit Watching_user(std::vector<short> clicks) : clicks_(std::move(clicks)) {}
    short AnswerAlert(const DG::Alert&) override { return 1; }
    // Notes the height and the third item's text before looking for a click, so each entry shows
    // the dialog as it was before that click. When the clicks are used up, the last view is still
    // noted and no action is returned.
    std::optional<DG::DialogAction> NextDialogAction(const DG::DialogView& view) override {
        heights.push_back(view.height);
        button_texts.push_back(view.items.size() >= 3 ? to_ansi(view.items[2].text) : "");
        if (next_ >= clicks_.size()) return std::nullopt;
        DG::DialogAction a;
        a.kind = DG::DialogAction::Kind::Click;
        a.item = clicks_[next_++];
        return a;
    }
    // With no default answers allowed, running out of clicks is reported through DialogUnanswered
    // instead of being settled quietly.
    bool DialogDefaultsAllowed() const override { return false; }
    void DialogUnanswered(const DG::DialogView&, const std::string& what) override { unanswered.push_back(what); }
    std::vector<short> heights;
    std::vector<std::string> button_texts;
    std::vector<std::string> unanswered;

private:
    std::vector<short> clicks_;
    std::size_t next_ = 0;
};

// Installs a user for a while; the host's own user again afterwards, also when a check fails.
class Driver_scope {
public:
    // The destructor installs `after`, not whichever driver was active before, so the caller has
    // to name the driver to go back to and keep it alive.
    Driver_scope(DG::UserDriver* user, DG::UserDriver* after) : after_(after) { DG::SetUserDriver(user); }
    ~Driver_scope() { DG::SetUserDriver(after_); }

private:
    DG::UserDriver* after_;
};

TEST_F(Callback_frame, TheErrorDialogTogglesItsDetailsAndClosesAndTheNextCommandRuns) {
    start();
    int calm_runs = 0;
    add_probe(2, [] { throw Archi_except_badindex("Frame"); });
    add_probe(3, [&] { ++calm_runs; });
    // Items: 1 icon, 2 Close, 3 Details, 4 the apology, 5 the details.
    struct Case {
        std::vector<short> clicks;
        std::vector<short> heights;
        std::vector<std::string> details_button;
    };
    // Each click works on the view noted before it. With 3, 3, 2 the dialog opens at 70, the first
    // click makes it 210, the second brings it back to 70, and 2 closes it. The button's arrows
    // change along with the height.
    const Case cases[] = {
        {{3, 3, 2}, {70, 210, 70}, {"Details >>", "Details <<", "Details >>"}},
        {{3, 2}, {70, 210}, {"Details >>", "Details <<"}},
        {{2}, {70}, {"Details >>"}},
    };
    for (const Case& c : cases) {
        Watching_user user(c.clicks);
        // Declared after the user, so it is destroyed first and the host's driver is back before
        // the user goes away.
        const Driver_scope scope(&user, &host().user());
        DG::ClearShown();
        EXPECT_EQ(host().menu_command(32401, 2), 0);
        EXPECT_EQ(user.heights, c.heights);
        EXPECT_EQ(user.button_texts, c.details_button);
        EXPECT_TRUE(user.unanswered.empty());
        ASSERT_EQ(DG::ShownDialogs().size(), 1u);
        const DG::DialogView& shown = DG::ShownDialogs().front();
        EXPECT_EQ(shown.result, 2);  // closed by "Close"
        EXPECT_EQ(shown.width, 500);
        ASSERT_EQ(shown.items.size(), 5u);
        const std::vector<short> types{DG_ITM_ICON, DG_ITM_BUTTON, DG_ITM_BUTTON, DG_ITM_STATICTEXT, DG_ITM_TEXTEDIT};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(shown.items[i].type, types[i]) << i;
            // The details field counts as visible even in the case that never opens it: the lower
            // height cuts it off, not its visible flag.
            EXPECT_TRUE(shown.items[i].visible) << i;
        }
        EXPECT_EQ(to_ansi(shown.items[1].text), "Close");
        EXPECT_EQ(to_ansi(shown.items[3].text),
                  "An internal error has occurred in the current tool.  Please record this error including information "
                  "shown by the details button, and forward this fault to Tarnwick Solutions Ltd.");
        EXPECT_EQ(details_shown(shown), "Attempt to use invalid array index.  Error rasied by class Frame.");
        const int before = calm_runs;
        EXPECT_EQ(host().menu_command(32401, 3), 0);
        EXPECT_EQ(calm_runs, before + 1);
    }
}

TEST_F(Callback_frame, AnUnansweredErrorDialogIsReportedAndTheCallbackStillReturns) {
    start();
    add_probe(2, [] { throw Archi_except_geo(); });
    // With no clicks at all, the first question already goes unanswered.
    Watching_user user({});
    const Driver_scope scope(&user, &host().user());
    EXPECT_EQ(host().menu_command(32401, 2), 0);
    // One report means the dialog is not asked again after the missing answer; the ASSERT also
    // guards the index below.
    ASSERT_EQ(user.unanswered.size(), 1u);
    EXPECT_NE(user.unanswered[0].find("Tarnwick Wall Framing - Internal Error"), std::string::npos) << user.unanswered[0];
    // The dialog has to be closed although nobody clicked, or it would stay open after the
    // callback has returned to the host.
    EXPECT_TRUE(DG::OpenDialogs().empty());
}

}  // namespace
