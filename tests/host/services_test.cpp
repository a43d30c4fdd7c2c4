// The services of the function table, called through the table as the add-on calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "host/parts/part_scripts.h"
#include "tests/part_script_guard.h"
#include "platform/gsroot/Array.hpp"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/Location.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

using fake::call;
using fake::dispatch;
namespace code = api::code;

// Calls host services through the table that the fake add-on was given, then checks the error
// code, the record the service filled, and the host's model or log. Some services have a slot and
// a type of their own and go through `call`; the others share a slot for their group and are
// picked by a four-letter code through `dispatch`. Arguments and answers lie in raw records, read
// and written at named offsets. A handle passed in stays the caller's, and one handed out becomes
// the caller's to free. An open undo step, progress window or parameter editing lives in the host
// between calls, so many tests depend on the order of their calls.
class Services : public Started_host {
protected:
    // Looks for a whole line anywhere in the log. It suits tests where other lines may stand
    // around it; tests that care about order compare the full log instead.
    bool logged(const std::string& line) const {
        return std::find(host.log().begin(), host.log().end(), line) != host.log().end();
    }
    // Appends the part to the library. Where the library is otherwise empty it gets index 1, since
    // the services count parts from 1, while `library[0]` is the same part in the model.
    void load_edit_mode_part() {
        host.model().library.push_back(host::load_part_file(host::default_parts_dir() + "/tarn_edit_mode.json"));
    }
};

// ---- undo steps ----

TEST_F(Services, OneUndoStepIsOpenAtATimeAndItCountsTheModelChanges) {
    using Open = api::fn::UndoStepOpen;
    using Close = api::fn::UndoStepClose;
    // The calls go through each state in turn: closing with nothing open, opening, opening again
    // while a step is open, closing, and closing once more. The refused calls must leave the state
    // as it was, so "Place Frames" is still the open step after "Update Frames" is turned away.
    EXPECT_NE(call<Close>(api::UndoStepClose), 0);
    EXPECT_EQ(call<Open>(api::UndoStepOpen, "Place Frames"), 0);
    EXPECT_NE(call<Open>(api::UndoStepOpen, "Update Frames"), 0);
    EXPECT_TRUE(host.undo_step_open());

    GSHandle data = BMAllocateHandle(3, ALLOCATE_CLEAR, 0);
    // Storing module data changes the model, and it happens while the step is open, so the step
    // ends with a count of 1.
    EXPECT_EQ(call<api::fn::ModuleDataStore>(api::ModuleDataStore, u"", std::int32_t(100), data), 0);
    BMKillHandle(&data);

    EXPECT_EQ(call<Close>(api::UndoStepClose), 0);
    EXPECT_NE(call<Close>(api::UndoStepClose), 0);
    // Only the step that was really opened is kept. The refused one appears in the log and nowhere
    // else.
    ASSERT_EQ(host.undo_steps().size(), 1u);
    EXPECT_EQ(host.undo_steps()[0].name, "Place Frames");
    EXPECT_TRUE(host.undo_steps()[0].closed);
    EXPECT_EQ(host.undo_steps()[0].changes, 1);
    EXPECT_FALSE(host.undo_step_open());
    EXPECT_EQ(host.log(), (std::vector<std::string>{
                              "undo step close refused: no step is open",
                              "undo step open 'Place Frames'",
                              "undo step 'Update Frames' refused: 'Place Frames' is open",
                              "module data '' stored: version 100, 3 bytes",
                              "undo step close 'Place Frames' (1 change)",
                              "undo step close refused: no step is open",
                          }));
}

TEST_F(Services, ACallWithAnotherModuleHandleIsRefused) {
    // `call` takes no module handle from the test, so a foreign one cannot be passed through it.
    // The slot is cast to its function type and called directly instead.
    auto open = reinterpret_cast<api::fn::UndoStepOpen>(fake::state().table.slot[api::UndoStepOpen]);
    EXPECT_NE(open(host.module_handle() + 1, "X"), 0);
    EXPECT_FALSE(host.undo_step_open());
    // This must hold before the next line, because back() on an empty log is undefined.
    ASSERT_FALSE(host.log().empty());
    EXPECT_NE(host.log().back().find("module handle"), std::string::npos);
}

// ---- progress window ----

TEST_F(Services, TheProgressWindowIsLoggedStateThatRefusesPhasesAndClosingWhenShut) {
    // The window goes through three stages: not open yet, open, and closed again. Setting a phase
    // and closing need an open window and are refused without one, whereas asking for a cancel is
    // allowed at any time and then answers 0.
    std::uint32_t max = 7, step = 2;
    std::uint16_t phases = 2;
    EXPECT_NE(dispatch(api::InterfaceCall, code::SPRP, const_cast<char*>("early"), &max), 0);
    EXPECT_NE(dispatch(api::InterfaceCall, code::CPWD), 0);
    EXPECT_EQ(dispatch(api::InterfaceCall, code::CANC), 0);
    EXPECT_EQ(dispatch(api::InterfaceCall, code::IPWD, const_cast<char*>("Placing Frames"), &phases), 0);
    EXPECT_TRUE(host.progress_window_open());
    EXPECT_EQ(dispatch(api::InterfaceCall, code::SPRP, const_cast<char*>("Placing Frame 1 of 2"), &max), 0);
    EXPECT_EQ(dispatch(api::InterfaceCall, code::IPRV, &step), 0);
    EXPECT_EQ(dispatch(api::InterfaceCall, code::CANC), 0);
    // The user's wish to cancel shows up only when the add-on asks. The same CANC call that gave 0
    // a moment ago now gives Cancelled, and the window stays open until it is closed.
    host.user().cancel_progress(true);
    EXPECT_EQ(dispatch(api::InterfaceCall, code::CANC), api::err::Cancelled);
    EXPECT_EQ(dispatch(api::InterfaceCall, code::CPWD), 0);
    EXPECT_FALSE(host.progress_window_open());
    EXPECT_EQ(dispatch(api::InterfaceCall, code::CANC), 0);  // nothing left to cancel
    // Five lines for eleven calls: the refusals, the opening, the phase and the closing are
    // logged. The step made with IPRV and the CANC questions leave no trace.
    EXPECT_EQ(host.log(), (std::vector<std::string>{
                              "progress phase refused: no progress window is open",
                              "progress close refused: no progress window is open",
                              "progress open 'Placing Frames' phases=2",
                              "progress phase 'Placing Frame 1 of 2' max=7",
                              "progress close 'Placing Frames'",
                          }));
}

// ---- plan inputs ----

TEST_F(Services, APointInputTakesTheNextClickAndACancelAnswersCancelled) {
    // Two answers are queued for four requests. The first request gets the click, the second the
    // cancel, and the last two find the queue empty.
    host.user().click(1.5, -2, 3);
    host.user().cancel_input();
    api::Record<api::rec::point_input::Size> rec;
    // The prompt stands at the very start of the record. The host keeps it, and it is what
    // identifies the input in the unanswered list further down.
    std::strcpy(static_cast<char*>(rec.data()), "Click to position the truck ");
    EXPECT_EQ(dispatch(api::InterfaceCall, code::IPOI, rec.data()), 0);
    // The answer is three doubles in a row, 8 bytes each, so x, y and z lie at offsets 0, 8 and 16
    // from Answer.
    EXPECT_EQ(rec.get<double>(api::rec::point_input::Answer), 1.5);
    EXPECT_EQ(rec.get<double>(api::rec::point_input::Answer + 8), -2.0);
    EXPECT_EQ(rec.get<double>(api::rec::point_input::Answer + 16), 3.0);
    EXPECT_EQ(dispatch(api::InterfaceCall, code::IPOI, rec.data()), api::err::Cancelled);
    // Defaults allowed: nobody clicks, the input is cancelled.
    EXPECT_EQ(dispatch(api::InterfaceCall, code::IPOI, rec.data()), api::err::Cancelled);
    // A cancel by the user, one by default and a missing answer all return the same code. Just the
    // unanswered list tells the last of them apart, so it must still be empty here.
    EXPECT_TRUE(host.user().unanswered().empty());
    // Without defaults the unanswered input is recorded as such.
    host.user().allow_defaults(false);
    EXPECT_EQ(dispatch(api::InterfaceCall, code::IPOI, rec.data()), api::err::Cancelled);
    ASSERT_EQ(host.user().unanswered().size(), 1u);
    EXPECT_NE(host.user().unanswered()[0].find("Click to position the truck"), std::string::npos);
    // Every request counts as a prompt, whether it was clicked, cancelled, defaulted or left
    // unanswered.
    EXPECT_EQ(host.user().prompts().size(), 4u);
}

TEST_F(Services, LineArcAndPolygonInputsAnswerInTheirRecords) {
    namespace li = api::rec::line_input;
    namespace ai = api::rec::arc_input;
    namespace po = api::rec::polygon_input;
    // The queue is served in order, so the three inputs must be asked for as line, arc and
    // polygon. In each entry the first value says whether it is a cancel, then come the points,
    // and the arc adds a final flag for the reverse direction.
    host.user().queue_input({false, {{4, 5, 0}}});
    host.user().queue_input({false, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true});
    host.user().queue_input({false, {{10, 0, 0}, {10, 10, 0}}});

    api::Record<li::Size> line;
    // The add-on may fill in a start before it asks. With one queued point, that point becomes the
    // end (4, 5) and the start is not overwritten.
    line.set<double>(li::Start, 1.0);
    EXPECT_EQ(dispatch(api::InterfaceCall, code::ILIN, line.data()), 0);
    EXPECT_EQ(line.get<double>(li::Start), 1.0);  // one click: the start stays the add-on's
    EXPECT_EQ(line.get<double>(li::End), 4.0);
    EXPECT_EQ(line.get<double>(li::End + 8), 5.0);

    api::Record<ai::Size> arc;
    EXPECT_EQ(dispatch(api::InterfaceCall, code::IARC, arc.data()), 0);
    // The third queued point, (0, 1, 0), is the end of the arc, and 8 bytes into End lies its y,
    // which is 1. The reverse flag of the queued input comes back as 1 in Direction.
    EXPECT_EQ(arc.get<double>(ai::End + 8), 1.0);
    EXPECT_EQ(arc.get<std::uint8_t>(ai::Direction), 1);

    api::Record<po::Size> poly;
    // The polygon input needs its first point from the add-on, here (0, -1). The queued clicks
    // supply the corners after it.
    poly.set<double>(po::FirstPoint, 0.0);
    poly.set<double>(po::FirstPoint + 8, -1.0);
    ASSERT_EQ(dispatch(api::InterfaceCall, code::IPOL, poly.data()), 0);
    GSHandle coords = poly.get<GSHandle>(po::Coords);
    const std::int32_t n = poly.get<std::int32_t>(po::Count);
    // An ASSERT, because the reads below go up to entry 4 and would run past the end of a shorter
    // handle.
    ASSERT_EQ(n, 5);  // entry 0 unused, the first point, two clicks, the first point again
    ASSERT_EQ(BMGetHandleSize(coords), n * 16);
    // An entry is two doubles, 16 bytes, with x first. Entry 2 is read at bytes 32 and 40 and must
    // be the first click, (10, 0).
    auto xy = [&](int i) { return std::pair(api::get<double>(*coords, i * 16), api::get<double>(*coords, i * 16 + 8)); };
    EXPECT_EQ(xy(1), std::pair(0.0, -1.0));
    EXPECT_EQ(xy(2), std::pair(10.0, 0.0));
    EXPECT_EQ(xy(3), std::pair(10.0, 10.0));
    // The outline is closed by repeating the first point, so the last entry must equal entry 1
    // exactly.
    EXPECT_EQ(xy(4), xy(1));
    BMKillHandle(&coords);
}

// ---- library parts and their parameters ----

TEST_F(Services, TheLibrarySearchFindsAPartByNameOrFileAndLeavesTheRecordAloneOtherwise) {
    namespace lp = api::rec::libpart;
    load_edit_mode_part();
    // Searches by name, by file or by both, starting from an emptied record so that no result of
    // an earlier search can be mistaken for a new one. The lengths are in UTF-16 units and are
    // doubled for memcpy; the terminators are not copied, since the emptied record already has
    // zeros there.
    auto search = [&](const char16_t* name, const char16_t* file, std::int32_t type, api::Record<lp::Size>& rec) {
        rec = {};
        rec.set<std::int32_t>(lp::Type, type);
        std::memcpy(api::at(rec.data(), lp::DocumentName), name, std::char_traits<char16_t>::length(name) * 2);
        std::memcpy(api::at(rec.data(), lp::FileName), file, std::char_traits<char16_t>::length(file) * 2);
        return call<api::fn::LibpartSearch>(api::LibpartSearch, rec.data(), false);
    };
    api::Record<lp::Size> rec;
    // Type 0 in the request does not narrow the search, and the answer then fills in the real type
    // of the part.
    ASSERT_EQ(search(u"tarn_edit_mode", u"", 0, rec), 0);
    EXPECT_EQ(rec.get<std::int32_t>(lp::Index), 1);
    EXPECT_EQ(rec.get<std::int32_t>(lp::Type), lp::TypeObject);
    // The file name is the part's name with the ending of a library part, even though the part was
    // loaded here from a JSON file. The location below must end in the same name.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(api::at(rec.data(), lp::FileName))), u"tarn_edit_mode.gsm");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(api::at(rec.data(), lp::OwnUniqueId))),
              host.model().library[0].unique_id);
    const auto* where = rec.get<const IO::Location*>(lp::Location);
    ASSERT_NE(where, nullptr);
    GS::UniString last;
    ASSERT_EQ(where->GetLastLocalName(&last), 0);
    EXPECT_EQ(last.str(), u"tarn_edit_mode.gsm");

    // A search by file name ignores case, so capitals still find the part. A search by name does
    // not, as "Tarn_Edit_Mode" shows below.
    ASSERT_EQ(search(u"", u"TARN_EDIT_MODE.GSM", 0, rec), 0);
    EXPECT_EQ(rec.get<std::int32_t>(lp::Index), 1);

    // Two ways to miss: the right name with a type the part does not have, and the right letters
    // in another case. Both return LibpartNotFound and leave the index at the 0 it was reset to.
    for (auto [name, type] : {std::pair(u"tarn_edit_mode", lp::TypePictureFile), std::pair(u"Tarn_Edit_Mode", 0)}) {
        EXPECT_EQ(search(name, u"", type, rec), api::err::LibpartNotFound);
        EXPECT_EQ(rec.get<std::int32_t>(lp::Index), 0);
    }

    // Starts at -1, so that the 1 checked below can only have come from the call.
    std::int32_t count = -1;
    EXPECT_EQ(call<api::fn::LibpartCount>(api::LibpartCount, &count), 0);
    EXPECT_EQ(count, 1);
    rec = {};
    // The library has one part and indexes count from 1, so 2 is the first index past the end.
    rec.set<std::int32_t>(lp::Index, 2);
    EXPECT_EQ(call<api::fn::LibpartGet>(api::LibpartGet, rec.data()), api::err::BadIndex);
    rec.set<std::int32_t>(lp::Index, 1);
    EXPECT_EQ(call<api::fn::LibpartGet>(api::LibpartGet, rec.data()), 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(api::at(rec.data(), lp::DocumentName))), u"tarn_edit_mode");
}

TEST_F(Services, ParameterEditingOfALibraryPartWorksOnACopyThatLeavesThePartsDefaultsAsTheyWere) {
    namespace po = api::rec::param_owner;
    namespace pr = api::rec::param_result;
    namespace pc = api::rec::param_change;
    load_edit_mode_part();
    // The model and the number of live handles are noted before anything is opened. Compared at
    // the end, they show that the editing left neither a change in the project nor a handle
    // behind.
    const host::Model model_before = host.model();
    const Int64 handles_before = BMLiveHandleCount();
    api::Record<po::Size> owner;
    owner.set<std::int32_t>(po::LibraryIndex, 1);
    owner.set<std::int32_t>(po::ElementType, po::ObjectType);
    api::Record<pr::Size> result;
    // Parameters can be read only between OPAR and CPAR. Read before that, they give BadParameter,
    // and a second OPAR is refused while the first is still open.
    EXPECT_EQ(dispatch(api::UtilityCall, code::GPAR, result.data()), api::err::BadParameter);
    ASSERT_EQ(dispatch(api::UtilityCall, code::OPAR, owner.data()), 0);
    EXPECT_NE(dispatch(api::UtilityCall, code::OPAR, owner.data()), 0);

    // One record carries both forms of a value: text, or a null text and a number. The host has to
    // judge by the type of the parameter which of the two it should have been given.
    auto change = [&](const char* name, const char16_t* text, double real) {
        api::Record<pc::Size> c;
        std::strcpy(static_cast<char*>(c.data()), name);
        c.set<const char16_t*>(pc::Text, text);
        c.set<double>(pc::Real, real);
        return dispatch(api::UtilityCall, code::CHGP, c.data());
    };
    EXPECT_EQ(change("EditModeName", u"Frames", 0), 0);
    EXPECT_EQ(change("editmodetype", u"Real", 0), 0);  // GDL names compare without case
    EXPECT_EQ(change("EditModeRealVal", nullptr, 2.5), 0);
    EXPECT_EQ(change("EditModeSet", nullptr, 1.0), 0);
    EXPECT_EQ(change("EditModeSet", u"1", 0), api::err::BadParameter);     // a text for a number
    EXPECT_EQ(change("EditModeName", nullptr, 1.0), api::err::BadParameter);  // a number for a text
    // An unknown name is told apart from a value of the wrong form: it gives BadIndex, where the
    // two lines above give BadParameter.
    EXPECT_EQ(change("NoSuchParameter", nullptr, 1.0), api::err::BadIndex);
    // Until the editing ends, the part keeps its values.
    EXPECT_EQ(host.model().library[0].parameters[0].texts[0], u"");

    ASSERT_EQ(dispatch(api::UtilityCall, code::GPAR, result.data()), 0);
    // All six parameters of the part come back, not just those that were changed, and they keep
    // the part's order. That is why the positions 0, 1, 3 and 5 can be used below.
    ASSERT_EQ(result.get<std::int32_t>(pr::Count), 6);
    GSHandle params = result.get<GSHandle>(pr::Params);
    std::vector<host::Parameter> read;
    std::string error;
    ASSERT_TRUE(host::read_parameter_handle(params, read, &error)) << error;
    EXPECT_EQ(read[0].name, "EditModeName");
    EXPECT_EQ(read[0].texts[0], u"Frames");
    // This value was sent under the name "editmodetype", so finding it here proves that the
    // lower-case name reached the parameter and did not merely return 0.
    EXPECT_EQ(read[1].texts[0], u"Real");
    EXPECT_EQ(read[3].numbers[0], 2.5);
    EXPECT_EQ(read[5].numbers[0], 1.0);
    // Frees the parameters together with what hangs on them, and sets the caller's handle to null
    // through its address, so it cannot be used again by accident.
    EXPECT_EQ(call<api::fn::ParamsDispose>(api::ParamsDispose, &params), 0);
    EXPECT_EQ(params, nullptr);

    // Ending the editing drops the copy: the part changes only through its own sections.
    EXPECT_EQ(dispatch(api::UtilityCall, code::CPAR), 0);
    // The first CPAR ended the editing, so there is nothing left for a second one to close.
    EXPECT_NE(dispatch(api::UtilityCall, code::CPAR), 0);
    EXPECT_EQ(host.model().library[0].parameters[0].texts[0], u"");
    EXPECT_TRUE(host.model() == model_before);
    // The result was handed out in a handle that the caller had to dispose of. The count is back
    // where it began, so the host's own copy is gone as well.
    EXPECT_EQ(BMLiveHandleCount(), handles_before);
    // A new editing starts again from the defaults.
    ASSERT_EQ(dispatch(api::UtilityCall, code::OPAR, owner.data()), 0);
    ASSERT_EQ(dispatch(api::UtilityCall, code::GPAR, result.data()), 0);
    params = result.get<GSHandle>(pr::Params);
    ASSERT_TRUE(host::read_parameter_handle(params, read, &error)) << error;
    EXPECT_EQ(read[0].texts[0], u"");
    EXPECT_EQ(call<api::fn::ParamsDispose>(api::ParamsDispose, &params), 0);
    EXPECT_EQ(dispatch(api::UtilityCall, code::CPAR), 0);
}

TEST_F(Services, APartsScriptRunsOnEveryChangeAndBeforeParametersAreRead) {
    // A part made by hand with three numbers, so that each script event has a target of its own:
    // changing A sets Twice, and reading the parameters counts up Reads.
    host::LibraryPart part;
    part.name = u"scripted";
    part.script = u"scripted";
    part.parameters = {{"A", host::ParamType::Length, "", 0, 0, {1.0}, {}},
                       {"Twice", host::ParamType::Length, "", 0, 0, {0.0}, {}},
                       {"Reads", host::ParamType::Integer, "", 0, 0, {0.0}, {}}};
    host.model().library.push_back(part);
    // The script is entered under the same name that `part.script` holds, which is how the host
    // finds it when the part's parameters are edited.
    const test_support::Part_script_guard script(u"scripted", [](host::ScriptRun& run) {
        // The name of the changed parameter is checked as well as the event, so a change to
        // another parameter would leave Twice alone. With A set to 3, Twice becomes 2 × 3 = 6.
        if (run.event == host::ScriptEvent::ParameterChanged && run.changed == "A")
            run.values[1].numbers[0] = 2 * run.values[0].numbers[0];
        if (run.event == host::ScriptEvent::ParametersRead) run.values[2].numbers[0] += 1;
    });
    api::Record<api::rec::param_owner::Size> owner;
    owner.set<std::int32_t>(api::rec::param_owner::LibraryIndex, 1);
    ASSERT_EQ(dispatch(api::UtilityCall, code::OPAR, owner.data()), 0);
    api::Record<api::rec::param_change::Size> c;
    // Positions count from 1 here, so 1 is A, which the script sees as values[0].
    c.set<std::int16_t>(api::rec::param_change::Index, 1);  // by position when no name is given
    c.set<double>(api::rec::param_change::Real, 3.0);
    ASSERT_EQ(dispatch(api::UtilityCall, code::CHGP, c.data()), 0);
    api::Record<api::rec::param_result::Size> result;
    ASSERT_EQ(dispatch(api::UtilityCall, code::GPAR, result.data()), 0);
    GSHandle params = result.get<GSHandle>(api::rec::param_result::Params);
    std::vector<host::Parameter> read;
    ASSERT_TRUE(host::read_parameter_handle(params, read, nullptr));
    // Nothing sent 6 to the host. It can only come from the script having run on the change of A.
    EXPECT_EQ(read[1].numbers[0], 6.0);
    // Exactly 1 means that the read event came once, and before the values were packed for the
    // caller. Opening the editing and changing A must not have raised it.
    EXPECT_EQ(read[2].numbers[0], 1.0);
    call<api::fn::ParamsDispose>(api::ParamsDispose, &params);
    dispatch(api::UtilityCall, code::CPAR);
}

TEST_F(Services, ArrayParametersTravelInTheirOwnHandles) {
    // A two by two array of texts of different lengths, one of them empty, so a reader that loses
    // count of the text lengths would mix up the entries after it.
    host::Parameter rows{"Rows", host::ParamType::String, "", 2, 2, {}, {u"a", u"", u"ccc", u"d"}};
    host::Parameter sizes{"Sizes", host::ParamType::Length, "", 3, 1, {0.5, 1.5, 2.5}, {}};
    // A title has neither numbers nor texts. It must survive the round trip as an entry without a
    // value.
    host::Parameter title{"Main", host::ParamType::Title, "", 0, 0, {}, {}};
    const Int64 before = BMLiveHandleCount();
    GSHandle h = host::make_parameter_handle({rows, sizes, title});
    std::vector<host::Parameter> back;
    std::string error;
    ASSERT_TRUE(host::read_parameter_handle(h, back, &error)) << error;
    EXPECT_EQ(back, (std::vector<host::Parameter>{rows, sizes, title}));
    // Freeing the outer handle must also free the handles that the two arrays travel in. The count
    // of live handles would otherwise stay above `before`.
    host::free_parameter_handle(h);
    EXPECT_EQ(BMLiveHandleCount(), before);

    // A handle of 100 bytes cannot be read as parameter records. It is refused with its size in
    // the message rather than read as far as it goes.
    GSHandle odd = BMAllocateHandle(100, ALLOCATE_CLEAR, 0);
    EXPECT_FALSE(host::read_parameter_handle(odd, back, &error));
    EXPECT_NE(error.find("100 bytes"), std::string::npos);
    BMKillHandle(&odd);
}

TEST_F(Services, ParameterRecordsWhoseTextsFillTheirFieldsAreRefused) {
    // Read, such a text would be one that a record cannot carry back.
    namespace prec = api::rec::parameter;
    // Each row names a text field by its offset and its full size in bytes. The name is stored in
    // bytes, while description and value are counted in two-byte units, hence the factor 2.
    const struct {
        const char* what;
        std::size_t offset, bytes;
        const char* says;
    } cases[] = {
        {"name", prec::Name, prec::NameSize, "name has no terminator"},
        {"description", prec::Description, 2 * prec::DescriptionUnits, "description has no terminator"},
        {"text value", prec::Value, 2 * prec::ValueUnits, "text has no terminator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new handle is made for every row, so that one row's overwritten field does not affect
        // the next. The text "x" is a single value and lies in the record itself, which gives the
        // third row a value field to fill.
        GSHandle h = host::make_parameter_handle({host::Parameter{"Label", host::ParamType::String, "", 0, 0, {}, {u"x"}}});
        // Fills the field to its last byte, so no zero is left to end the text. In the two-byte
        // fields each unit becomes 'aa', which is not zero either.
        std::memset(*h + c.offset, 'a', c.bytes);
        // The output starts with one entry on purpose. If it is empty after the failed read, the
        // reader has cleared it and did not just leave it untouched.
        std::vector<host::Parameter> back{host::Parameter{}};
        std::string error;
        EXPECT_FALSE(host::read_parameter_handle(h, back, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(back.empty());
        host::free_parameter_handle(h);
    }
}

TEST_F(Services, SectionsOfAPartAreHandedOutByTypeAndSubIdentifier) {
    host::LibraryPart part;
    part.name = u"pictured";
    // A section is its type, its sub-identifier and its bytes. Type and sub-identifier must both
    // match for the section to be handed out.
    part.sections.push_back({api::code::GIFF, 65535, {'G', 'I', 'F'}});
    host.model().library.push_back(part);
    api::Record<api::rec::libpart_section::Size> header;
    header.set<std::uint32_t>(api::rec::libpart_section::Type, api::code::GIFF);
    header.set<std::uint32_t>(api::rec::libpart_section::SubId, 65535);  // written as 32 bits by the add-on
    // Starts as null because the service sets it. The data arrives in a handle that the caller
    // frees, with exactly the 3 bytes of the section and no terminator.
    GSHandle data = nullptr;
    ASSERT_EQ(call<api::fn::LibpartSectionGet>(api::LibpartSectionGet, std::int32_t(1), header.data(), &data), 0);
    ASSERT_EQ(BMGetHandleSize(data), 3);
    EXPECT_EQ(std::memcmp(*data, "GIF", 3), 0);
    BMKillHandle(&data);
    // The same type with another sub-identifier is a different section, and the part has none, so
    // the call fails.
    header.set<std::uint32_t>(api::rec::libpart_section::SubId, 1);
    EXPECT_EQ(call<api::fn::LibpartSectionGet>(api::LibpartSectionGet, std::int32_t(1), header.data(), &data),
              api::err::BadIndex);
    // The handle freed above was set to null by BMKillHandle, and the failed call must not put
    // anything in its place.
    EXPECT_EQ(data, nullptr);
}

// ---- module data ----

TEST_F(Services, ModuleDataIsStoredByNameAndAnsweredWithItsVersionAndSize) {
    namespace mdi = api::rec::module_data_info;
    api::Record<mdi::Size> info;
    // Before anything is stored, the question for the data fails and leaves the version in the
    // record at 0.
    EXPECT_EQ(call<api::fn::ModuleDataInfoGet>(api::ModuleDataInfoGet, u"", info.data()), api::err::BadIndex);
    EXPECT_EQ(info.get<std::int32_t>(mdi::DataVersion), 0);
    // A store without a handle is refused, so it cannot create an entry that has a version but no
    // data.
    EXPECT_EQ(call<api::fn::ModuleDataStore>(api::ModuleDataStore, u"", std::int32_t(100), GSHandle(nullptr)),
              api::err::BadParameter);

    GSHandle data = BMAllocateHandle(4, 0, 0);
    // The handle was allocated without the clearing flag, so its content is undefined until all
    // four bytes are written here.
    std::memcpy(*data, "\x01\x02\x03\x04", 4);
    ASSERT_EQ(call<api::fn::ModuleDataStore>(api::ModuleDataStore, u"", std::int32_t(100), data), 0);
    BMKillHandle(&data);
    ASSERT_EQ(call<api::fn::ModuleDataInfoGet>(api::ModuleDataInfoGet, u"", info.data()), 0);
    EXPECT_EQ(info.get<std::int32_t>(mdi::DataVersion), 100);
    EXPECT_EQ(info.get<std::uint16_t>(mdi::Platform), 22359);
    EXPECT_EQ(info.get<std::int32_t>(mdi::DataSize), 4);
    // Data stored under one name is not found under another, even when it is the only entry in the
    // project.
    EXPECT_EQ(call<api::fn::ModuleDataInfoGet>(api::ModuleDataInfoGet, u"other", info.data()), api::err::BadIndex);

    // The handle used for storing has already been freed, so the four bytes read here must come
    // from the host's own copy. This handle is a new one and is freed separately.
    GSHandle back = nullptr;
    ASSERT_EQ(call<api::fn::ModuleDataGet>(api::ModuleDataGet, u"", &back), 0);
    ASSERT_EQ(BMGetHandleSize(back), 4);
    EXPECT_EQ(std::memcmp(*back, "\x01\x02\x03\x04", 4), 0);
    BMKillHandle(&back);
}

// ---- environment ----

TEST_F(Services, GroupSuspensionIsToggledByTheElementToolAndReadByISSG) {
    // Starts as true so that the false checked below must have been written by the call.
    bool suspended = true;
    EXPECT_EQ(dispatch(api::EnvironmentCall, code::ISSG, &suspended), 0);
    EXPECT_FALSE(suspended);
    // With a count of 0 the tool gets no element list at all; with any other count it gets the
    // address of a GUID. SUSP switches the state each time it is accepted.
    auto tool = [&](std::int32_t count) {
        GS::Guid g;
        return call<api::fn::ElementTool>(api::ElementTool, count ? &g : nullptr, count, code::SUSP, nullptr);
    };
    EXPECT_EQ(tool(0), 0);
    EXPECT_TRUE(host.groups_suspended());
    EXPECT_EQ(dispatch(api::EnvironmentCall, code::ISSG, &suspended), 0);
    EXPECT_TRUE(suspended);
    EXPECT_NE(tool(1), 0);  // suspension belongs to the project, not to elements
    // The refused call with one element must not have switched anything. If it had, this call
    // would suspend the groups rather than resume them, and the checks below would fail.
    EXPECT_EQ(tool(0), 0);
    EXPECT_FALSE(host.groups_suspended());
    EXPECT_EQ(host.log(), (std::vector<std::string>{"groups suspended", "groups resumed"}));
}

TEST_F(Services, ProjectInformationNamesTheFileAndTheSharedProjectsUsers) {
    namespace pi = api::rec::project_info;
    namespace si = api::rec::sharing_info;
    // The project starts without a file, so it is untitled and its location is null. A caller has
    // to check for null before using it.
    api::Record<pi::Size> proj;
    ASSERT_EQ(dispatch(api::EnvironmentCall, code::PROJ, proj.data()), 0);
    EXPECT_EQ(proj.get<std::uint8_t>(pi::Untitled), 1);
    EXPECT_EQ(proj.get<IO::Location*>(pi::Location), nullptr);
    api::Record<si::Size> shar;
    EXPECT_NE(dispatch(api::EnvironmentCall, code::SHAR, shar.data()), 0);  // a solo project has no users

    host::Model& m = host.model();
    // From here on the project has a file and is shared by two users, of whom number 2 is the
    // current one.
    m.info = {false, "/projects/house.pln"};
    m.sharing.shared = true;
    m.sharing.current_user = 2;
    m.sharing.users = {{1, "ann", "Ann Example", false}, {2, "bo", "Bo Example", true}};
    // The record is emptied first, so that what the call before left in it cannot pass for an
    // answer.
    proj = {};
    ASSERT_EQ(dispatch(api::EnvironmentCall, code::PROJ, proj.data()), 0);
    EXPECT_EQ(proj.get<std::uint8_t>(pi::Untitled), 0);
    EXPECT_EQ(proj.get<std::uint8_t>(api::rec::project_sharing::Shared), 1);
    EXPECT_EQ(proj.get<std::int16_t>(pi::User), 2);
    const IO::Location* where = proj.get<IO::Location*>(pi::SecondLocation);
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->NativePathText(), "/projects/house.pln");

    ASSERT_EQ(dispatch(api::EnvironmentCall, code::SHAR, shar.data()), 0);
    ASSERT_EQ(shar.get<std::int32_t>(si::Count), 2);
    GSHandle users = shar.get<GSHandle>(si::Users);
    // The users lie one after another as records of fixed size, so the second begins UserSize
    // bytes into the handle's data.
    const unsigned char* second = reinterpret_cast<const unsigned char*>(*users) + si::UserSize;
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(second + si::UserName2)), u"Bo Example");
    EXPECT_EQ(api::get<std::int16_t>(second, si::UserNumber), 2);
    EXPECT_EQ(api::get<std::uint8_t>(second, si::UserFlag), 1);
    // The user list was made for this call and belongs to the caller, who frees it.
    BMKillHandle(&users);
}

TEST_F(Services, StoriesComeAsOneRecordEachFromTheFirstToTheLast) {
    namespace si = api::rec::story_info;
    namespace st = api::rec::story;
    api::Record<si::Size> info;
    // A project without stories gets an error, not an empty list.
    EXPECT_NE(dispatch(api::EnvironmentCall, code::GSTO, info.data()), 0);
    host.model().stories = {{-1, -3.0, "Basement"}, {0, 0.0, "Ground Floor"}, {1, 2.7, "First Floor"}};
    host.model().current_story = 0;
    ASSERT_EQ(dispatch(api::EnvironmentCall, code::GSTO, info.data()), 0);
    // First and Last are story numbers, not positions, and may be negative. From -1 to 1 there are
    // 1 - (-1) + 1 = 3 stories, which is the number of records in the handle.
    EXPECT_EQ(info.get<std::int16_t>(si::First), -1);
    EXPECT_EQ(info.get<std::int16_t>(si::Last), 1);
    EXPECT_EQ(info.get<std::int16_t>(si::Current), 0);
    GSHandle records = info.get<GSHandle>(si::Stories);
    ASSERT_EQ(BMGetHandleSize(records), Int64(3 * st::Size));
    // A story's record lies at its number minus First. Story 1 is therefore at position 1 - (-1) =
    // 2, the third record.
    const unsigned char* third = reinterpret_cast<const unsigned char*>(*records) + 2 * st::Size;
    EXPECT_EQ(api::get<std::int16_t>(third, st::Index), 1);
    EXPECT_EQ(api::get<double>(third, st::Level), 2.7);
    EXPECT_STREQ(reinterpret_cast<const char*>(third + st::Name), "First Floor");
    BMKillHandle(&records);
}

TEST_F(Services, LibraryFoldersViewOptionsAndTheCurrentWindow) {
    host::Model& m = host.model();
    m.library_folders = {"/libraries/stavework"};
    GS::Array<IO::Location> folders;
    // The start value -2 makes it visible that the call wrote the 0 checked below.
    std::int32_t designated = -2;
    ASSERT_EQ(dispatch(api::EnvironmentCall, code::GLIB, &folders, &designated), 0);
    ASSERT_EQ(folders.GetSize(), 1u);
    EXPECT_EQ(folders[0].NativePathText(), "/libraries/stavework");
    EXPECT_EQ(designated, 0);

    api::Record<api::rec::view_options::Size> options;
    std::uint32_t index = 1;
    // The options are read first and sent back with one byte changed, so the others return with
    // the values they had.
    ASSERT_EQ(dispatch(api::EnvironmentCall, code::GDOP, options.data(), &index), 0);
    options.set<std::uint8_t>(api::rec::view_options::Option35, 2);
    ASSERT_EQ(dispatch(api::EnvironmentCall, code::CDOP, options.data(), &index), 0);
    // The offset named Option35 in the record belongs to entry 35 of the model's options.
    EXPECT_EQ(m.view_options[35], 2);

    namespace dbi = api::rec::database_info;
    m.databases.push_back({10, 0, 77, "North Elevation", 100.0, std::nullopt});
    // The window is a copy of the database entry, so GWIN can describe it and CDAT can then find
    // the entry it stands for.
    m.current_window = m.databases.back();
    api::Record<dbi::Size> win;
    ASSERT_EQ(dispatch(api::DatabaseCall, code::GWIN, win.data()), 0);
    EXPECT_EQ(win.get<std::int32_t>(dbi::Type), 10);
    EXPECT_EQ(win.get<std::int32_t>(dbi::Number), 77);
    // The record that GWIN filled is passed on as it is. Making that database current takes no
    // conversion by the add-on.
    ASSERT_EQ(dispatch(api::DatabaseCall, code::CDAT, win.data()), 0);
    EXPECT_EQ(m.current_database.name, "North Elevation");
    // With the type changed, the record matches no database of the project, and the request is
    // refused.
    win.set<std::int32_t>(dbi::Type, 3);
    EXPECT_EQ(dispatch(api::DatabaseCall, code::CDAT, win.data()), api::err::BadIndex);
    std::uint32_t flag = 1;
    EXPECT_EQ(dispatch(api::AutomateCall, code::RBLD, &flag), 0);
    EXPECT_EQ(dispatch(api::DatabaseCall, code::RBDB), 0);
    EXPECT_TRUE(logged("rebuild and redraw the view"));
    EXPECT_TRUE(logged("rebuild the plan database"));
    // A code the host does not support gives an error and a log line that names the call group and
    // the four letters, so a gap shows up in the log.
    EXPECT_NE(dispatch(api::AutomateCall, api::fourcc("ZZZZ")), 0);
    EXPECT_TRUE(logged("unsupported automate call 'ZZZZ'"));
}

TEST_F(Services, NtoeAnswersTheTypeOfTheNamedElementOrOfTheNeighbourId) {
    const GS::Guid door = GS::Guid::Generate();
    host.model().elements.push_back(host::Element::of(door, host::kDoorType));
    // The neighbour id is a numbering of its own, different from the element types: 9 is a window,
    // whose type is 4. A GUID in the record takes precedence, so id 1 together with the door's
    // GUID gives type 5 and not the wall's 1. An unknown GUID is an error and does not fall back
    // to the id.
    struct Case {
        const char* what;
        std::uint32_t neighbour;
        GS::Guid guid;
        api::GSErrCode result;
        std::uint32_t type;
    };
    const GS::Guid none;
    for (const Case& c : {Case{"wall id", 1, none, 0, 1}, Case{"window id", 9, none, 0, 4},
                          Case{"object id", 13, none, 0, 6}, Case{"camera id", 52, none, 0, 26},
                          Case{"no type has id 3", 3, none, api::err::BadIndex, 0},
                          Case{"the GUID decides", 1, door, 0, 5},
                          Case{"an unknown GUID", 1, GS::Guid::Generate(), api::err::BadIndex, 0}}) {
        api::Record<api::rec::selection::Size> sel;
        sel.set<std::uint32_t>(api::rec::selection::Neighbour, c.neighbour);
        sel.set<GS::Guid>(api::rec::selection::Guid, c.guid);
        // Reset for every row, so the rows that fail can show that no type was written.
        std::uint32_t type = 0;
        EXPECT_EQ(dispatch(api::UtilityCall, code::NTOE, sel.data(), &type), c.result) << c.what;
        EXPECT_EQ(type, c.type) << c.what;
    }
}

// ---- shared projects and the own location ----

TEST_F(Services, ReservationsMoveBetweenFreeAndHeldAndAKindHeldByOthersIsRefused) {
    // A reference into the model, so the changes made through `s` later in the test are seen by
    // the services at once.
    host::Sharing& s = host.model().sharing;
    s.shared = true;
    s.current_user = 1;
    s.users = {{1, "me", "", true}, {7, "them", "", true}};
    const GS::Guid mine = GS::Guid::Generate(), theirs = GS::Guid::Generate();
    // The other element is entered as held by someone else. A status is 1 for a free element, 2
    // for one the current user has reserved and 3 for one held by others.
    s.reservations[theirs] = 3;
    s.first_rights = {mine};
    // Only the first right was granted for this element, so the two right tests, which share one
    // function type, must give different answers.
    EXPECT_TRUE(call<api::fn::SharedRightTest>(api::SharedFirstRightTest, &mine));
    EXPECT_FALSE(call<api::fn::SharedRightTest>(api::SharedSecondRightTest, &mine));
    EXPECT_TRUE(call<api::fn::BoolQuery>(api::SharedOnlineTest));

    // Passes null where a handle for details could be returned, since only the number matters
    // here. The call itself must succeed for every element asked about.
    auto status = [&](const GS::Guid& g) {
        std::int32_t st = 0;
        EXPECT_EQ(call<api::fn::ReservationStatusGet>(api::ReservationStatusGet, &g, &st, (GSHandle*)nullptr), 0);
        return st;
    };
    EXPECT_EQ(status(mine), 1);
    ASSERT_EQ(call<api::fn::ReservationReserve>(api::ReservationReserve, &mine, std::int32_t(1), (GSHandle*)nullptr), 0);
    EXPECT_EQ(status(mine), 2);
    // One of the two is already the user's own, the other is held by somebody else. A single
    // element that cannot be had is enough to refuse the whole request.
    const GS::Guid both[] = {mine, theirs};
    GSHandle conflicts = nullptr;
    EXPECT_NE(call<api::fn::ReservationReserve>(api::ReservationReserve, both, std::int32_t(2), &conflicts), 0);
    ASSERT_NE(conflicts, nullptr);
    // The handle begins with a 16-bit user number. 7 is "them", the user who stands in the way,
    // and not the current user 1.
    EXPECT_EQ(**reinterpret_cast<std::int16_t**>(conflicts), 7);
    BMKillHandle(&conflicts);
    // The refused request must not have taken the element from its holder.
    EXPECT_EQ(status(theirs), 3);
    ASSERT_EQ(call<api::fn::ReservationRelease>(api::ReservationRelease, &mine, std::int32_t(1)), 0);
    EXPECT_EQ(status(mine), 1);

    // Offline, even a free element cannot be reserved. The element was released just before, so
    // being offline is the only obstacle left.
    s.online = false;
    EXPECT_FALSE(call<api::fn::BoolQuery>(api::SharedOnlineTest));
    EXPECT_NE(call<api::fn::ReservationReserve>(api::ReservationReserve, &mine, std::int32_t(1), (GSHandle*)nullptr), 0);
}

TEST_F(Services, TheOwnLocationFailsUntilTheHostKnowsWhereTheAddonLies) {
    // Begins with a path in it, so the failing call has to empty it. An add-on that ignored the
    // error would then not go on with an old location.
    IO::Location where(std::filesystem::path("/stale"));
    EXPECT_EQ(call<api::fn::OwnLocationGet>(api::OwnLocationGet, static_cast<void*>(&where)), api::err::OwnLocationFailed);
    EXPECT_TRUE(where.IsEmpty());
    host.set_own_location("/opt/host/Add-Ons/TarnwickTools/Tarnwick Stavework.apx");
    ASSERT_EQ(call<api::fn::OwnLocationGet>(api::OwnLocationGet, static_cast<void*>(&where)), 0);
    EXPECT_EQ(where.NativePathText(), "/opt/host/Add-Ons/TarnwickTools/Tarnwick Stavework.apx");
}

TEST_F(Services, TheActionTransformIsTheOneTheHostIsNotifyingAbout) {
    api::Record<api::rec::action_transform::Size> r;
    // Without a notification under way there is no transform to answer with, so the call fails.
    EXPECT_NE(call<api::fn::ActionTransformGet>(api::ActionTransformGet, r.data()), 0);
    api::Record<api::rec::action_transform::Size> given;
    // The record is filled at its raw offsets, a code at 0 and a number at 40. The host hands the
    // same values back to the add-on at the same offsets.
    given.set<std::uint32_t>(0, code::ROTZ);
    given.set<double>(40, 2.0);
    host.set_action_transform(given.data());
    ASSERT_EQ(call<api::fn::ActionTransformGet>(api::ActionTransformGet, r.data()), 0);
    EXPECT_EQ(r.get<std::uint32_t>(0), code::ROTZ);
    EXPECT_EQ(r.get<double>(40), 2.0);
}

}  // namespace
