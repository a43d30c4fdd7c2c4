// Objects and the host's default object settings: an object's settings made the defaults
// and an object made from them, parameters saved as the part's defaults, the host's object
// settings dialog answered OK and Cancel by the scripted user with its layer check and
// alerts, and layers found or created by name.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "api/host_codes.h"
#include "attributes/layers.h"
#include "host/model/element_exchange.h"
#include "host/model/model.h"
#include "platform/dg/DG.hpp"
#include "tests/library/object_fixture.h"

namespace library_test {
namespace {

using namespace Archi_frame;

// Library indices count from one in the order of the project's "library" array, so inserting or
// moving a part in the JSON below shifts these numbers.
constexpr std::uint32_t stud = 1, nog = 2;
// Values match the "index" fields in the JSON, and the 16-bit base type lets them stand directly
// for layer indices in the scripted answers.
enum layer : std::int16_t { frames = 1, locked = 2, hidden = 3, locked_and_hidden = 4, away = 5 };

// Stud and Nog both have a "zzyzx" length, with different defaults (2.4 and 0.1), and only Nog has
// the array "rows", so a test can tell whose parameters an object carries. Door is here to be
// refused by the settings dialog.
const char* settings_project = R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "Frames"}, {"index": 2, "name": "Locked", "locked": true},
             {"index": 3, "name": "Hidden", "hidden": true},
             {"index": 4, "name": "Both", "locked": true, "hidden": true},
             {"index": 5, "name": "Away", "outside_workspace": true}],
  "library": [
    {"name": "Stud", "a": 1.0, "b": 0.1,
     "parameters": [{"name": "zzyzx", "type": "length", "default": 2.4},
                    {"name": "grade", "type": "string", "default": "MGP10"}]},
    {"name": "Nog", "a": 0.5, "b": 0.1,
     "parameters": [{"name": "zzyzx", "type": "length", "default": 0.1},
                    {"name": "rows", "type": "length", "dim1": 2, "dim2": 1, "default": [[0.6], [1.2]]}]},
    {"name": "Door", "type": "door"}
  ]
})";

class Object_settings : public Object_project_host {
protected:
    void SetUp() override {
        Object_project_host::SetUp();
        open_objects(settings_project);
        host().user().allow_defaults(false);
    }
    // The 6 is the key the tests also look up in `element_defaults`. A result comes back even when
    // that map has no such entry: before any settings are saved, ParametersSavedAsThePartsDefaults
    // reads Stud's index from it.
    host::Element object_defaults() { return host::default_element(host().model(), 6); }
    // The record of default settings as the host hands it out.
    std::vector<unsigned char> handed_out(const host::Element& defaults) {
        // Turning the settings into record bytes lets two states be compared whole with one ==.
        // Parameters are compared separately where they matter, as in
        // KeepingTheDefaultsUndoesWhatTheDialogChanged.
        host_record record;
        host::fill_record(host().model().current_elements(), defaults, record.data());
        return std::vector<unsigned char>(record.bytes.begin(), record.bytes.end());
    }
    // Layer 1 sits at position 0. This holds as long as the JSON lists the layers in index order
    // without gaps; an index of 0 would wrap round to a huge position.
    const host::Layer& host_layer(std::int16_t index) { return host().model().layers[std::size_t(index - 1)]; }
    // Reads the library part itself, not the default object settings, and gives the first number
    // of the parameter. The part must be in the project and have a numeric parameter of that name,
    // since neither lookup is checked.
    double part_default(std::uint32_t part, const char* name) {
        const host::LibraryPart& p = *host().model().part(std::int32_t(part));
        return p.parameters[std::size_t(p.find_parameter(name))].numbers[0];
    }
};

TEST_F(Object_settings, DefaultsSavedAndAnObjectCreatedFromThem) {
    auto object = library_test::new_object("Stud");
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->set_string("grade", u"F17"));
    object->set_x_ratio(3.0);
    object->set_angle(0.7);
    object->set_mirrored(true);
    // Part, ratio and string parameter pass into the defaults, but placement does not: the 0.7
    // angle and the mirroring set above come back below as 0.0 and false.
    ASSERT_TRUE(object->make_default(&plan()));

    auto made = Archi_object::create_from_defaults(0);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->is_placed());
    EXPECT_EQ(made->library_index(), stud);
    EXPECT_DOUBLE_EQ(made->x_ratio(), 3.0);
    EXPECT_DOUBLE_EQ(made->angle(), 0.0);
    EXPECT_FALSE(made->is_mirrored());
    EXPECT_EQ(made->get_string("grade"), u"F17");
}

TEST_F(Object_settings, MakeDefaultWithoutAMemoChangesNothing) {
    host_record record;
    record.set(api::rec::header::Type, element_type::object);
    record.set(api::rec::header::HasMemo, std::uint8_t(1));  // a memo that is not in the project
    record.set(api::rec::element::ObjectLibraryIndex, std::uint32_t(99));  // nor parameters of a part
    Archi_object orphan(record, nullptr, nullptr);
    // Taken before the call, so that the bytes can be compared afterwards. The count checked at
    // the end adds what the bytes can't show: that no entry was made, not even one equal to the
    // old settings.
    const host::Element before = object_defaults();
    EXPECT_FALSE(orphan.make_default(&plan()));
    EXPECT_EQ(handed_out(object_defaults()), handed_out(before));
    EXPECT_EQ(host().model().element_defaults.count(6), 0u);
}

TEST_F(Object_settings, ParametersSavedAsThePartsDefaults) {
    auto object = library_test::new_object("Nog");
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->set_length("zzyzx", 0.25));
    // With false the value goes to the part alone: Nog's own default becomes 0.25 while the object
    // settings still name Stud. With true, further down, the object also becomes the default
    // settings, so they name Nog and a new object starts at 0.3.
    ASSERT_TRUE(object->save_as_part_defaults(false));
    EXPECT_DOUBLE_EQ(part_default(nog, "zzyzx"), 0.25);
    EXPECT_EQ(object_defaults().field<std::uint32_t>(api::rec::element::ObjectLibraryIndex), stud);

    ASSERT_TRUE(object->set_length("zzyzx", 0.3));
    ASSERT_TRUE(object->save_as_part_defaults(true));
    EXPECT_DOUBLE_EQ(part_default(nog, "zzyzx"), 0.3);
    EXPECT_EQ(object_defaults().field<std::uint32_t>(api::rec::element::ObjectLibraryIndex), nog);
    EXPECT_EQ(Archi_object::create_from_defaults(0)->get_length("zzyzx"), 0.3);
}

TEST_F(Object_settings, DialogAnsweredOkGivesTheChosenPartOnTheChosenLayer) {
    std::unique_ptr<Archi_object> held = library_test::new_object("Stud");
    ASSERT_TRUE(held);
    // An answer holds whether the user cancels, the part chosen and the layer chosen. Answers are
    // queued here and used up when the dialog is shown.
    host().user().answer_object_settings({false, "Nog", frames});
    std::unique_ptr<Archi_object> made = Archi_object::edit_in_settings_dialog(&held, false, false, 0, true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->library_index(), nog);
    EXPECT_EQ(made->layer(), frames);
    // The second row of Nog's own default, [[0.6], [1.2]]. Changing from Stud to Nog must bring in
    // the new part's parameters.
    EXPECT_EQ(made->get_length("rows", 1, 0), 1.2);
    ASSERT_TRUE(held);
    // The dialog updates the caller's object as well as returning one. They must be two separate
    // objects, since each unique_ptr deletes what it holds.
    EXPECT_NE(held.get(), made.get());
    EXPECT_EQ(held->library_index(), nog);
    EXPECT_EQ(held->layer(), frames);
    // The dialog's choice became the defaults.
    EXPECT_EQ(object_defaults().field<std::uint32_t>(api::rec::element::ObjectLibraryIndex), nog);
    EXPECT_TRUE(DG::ShownAlerts().empty());
}

TEST_F(Object_settings, DialogStartsFromTheObjectItIsGiven) {
    std::unique_ptr<Archi_object> held = library_test::new_object("Stud");
    ASSERT_TRUE(held);
    // F27 differs from the part's default MGP10, so finding it in the result proves that the
    // dialog started from the given object and not from the part.
    ASSERT_TRUE(held->set_string("grade", u"F27"));
    host().user().answer_object_settings({false, "", frames});
    std::unique_ptr<Archi_object> made = Archi_object::edit_in_settings_dialog(&held, false, false, 0, false);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->library_index(), stud);
    EXPECT_EQ(made->get_string("grade"), u"F27");
}

TEST_F(Object_settings, DialogAnsweredCancelGivesNothingAndKeepsTheObject) {
    std::unique_ptr<Archi_object> held = library_test::new_object("Stud");
    Archi_object* before = held.get();
    host().user().answer_object_settings({true, "", 0});
    EXPECT_EQ(Archi_object::edit_in_settings_dialog(&held, false, false, 0, true), nullptr);
    // Compares addresses: after a cancel the caller must still hold the very same object, not an
    // equal replacement.
    EXPECT_EQ(held.get(), before);
    // Shows that the scripted answer was used. Without this the null result could also come from a
    // dialog that was never shown.
    EXPECT_EQ(host().user().pending(), 0u);
}

TEST_F(Object_settings, DialogChoosingWhatIsNotThereGivesNothing) {
    // Three answers queued together are taken in this order, one by each call in the loop. They
    // fail for different reasons: an unknown part, a part of a kind that isn't offered and an
    // unknown layer.
    host().user().answer_object_settings({false, "Truss", frames});
    host().user().answer_object_settings({false, "Door", frames});
    host().user().answer_object_settings({false, "Stud", 42});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Archi_object::edit_in_settings_dialog(nullptr, false, false, 0, false), nullptr);
    const auto& log = host().log();
    // The log may hold earlier entries, so the lines are counted from its end. The size is
    // asserted first because size() - 3 would wrap round on a shorter log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "object settings dialog: no library part named \"Truss\"");
    EXPECT_EQ(log[log.size() - 2], "object settings dialog: 'Door' is a door part, which the dialog does not offer");
    EXPECT_EQ(log.back(), "object settings dialog: no layer 42");
    EXPECT_EQ(host().model().element_defaults.count(6), 0u);
}

TEST_F(Object_settings, UnansweredDialogGivesNothing) {
    // The result is null just as for a cancel. What tells them apart is the user's list of
    // unanswered questions, checked next.
    EXPECT_EQ(Archi_object::edit_in_settings_dialog(nullptr, false, false, 0, false), nullptr);
    EXPECT_FALSE(host().user().unanswered().empty());
}

TEST_F(Object_settings, KeepingTheDefaultsUndoesWhatTheDialogChanged) {
    std::unique_ptr<Archi_object> held = library_test::new_object("Stud");
    ASSERT_TRUE(held->set_string("grade", u"F5"));
    // The dialog starts from a Stud of grade F5 and ends with a Nog. Neither may remain in the
    // defaults afterwards, although the returned object must still be a Nog.
    const host::Element before = object_defaults();
    host().user().answer_object_settings({false, "Nog", frames});
    std::unique_ptr<Archi_object> made = Archi_object::edit_in_settings_dialog(&held, false, true, 0, false);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->library_index(), nog);
    EXPECT_EQ(handed_out(object_defaults()), handed_out(before));
    EXPECT_TRUE(object_defaults().parameters == before.parameters);
}

// One run of the dialog with the layer check on. The size of `third_buttons` is also the number of
// alerts expected, and an empty entry stands for an alert with two buttons.
struct layer_case {
    const char* what;
    std::int16_t chosen;
    std::vector<short> alert_buttons;  // pressed, in order
    std::int16_t chosen_next;          // the layer chosen when the dialog shows again; 0: not shown again
    bool made;
    bool locked_after, hidden_after;   // the chosen layer's flags afterwards
    std::vector<std::string> third_buttons;  // of each alert shown
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes, so it has to stay in the namespace of `layer_case`.
void PrintTo(const layer_case& c, std::ostream* os) { *os << c.what; }


class Object_settings_layer : public Object_settings, public ::testing::WithParamInterface<layer_case> {};

TEST_P(Object_settings_layer, ChosenLayerIsCheckedWithTheUser) {
    as_command([&] {
        const layer_case& c = GetParam();
        host().user().answer_object_settings({false, "Stud", c.chosen});
        // Queued only for cases in which the dialog must come back. A needless second answer would
        // stay in the queue and fail the pending() check below.
        if (c.chosen_next != 0) host().user().answer_object_settings({false, "Stud", c.chosen_next});
        for (short b : c.alert_buttons) host().user().answer_alert(b);
        std::unique_ptr<Archi_object> made = Archi_object::edit_in_settings_dialog(nullptr, false, false, 0, true);
        EXPECT_EQ(made != nullptr, c.made);
        if (made) {
            EXPECT_EQ(made->layer(), c.chosen_next != 0 ? c.chosen_next : c.chosen);
        }
        // Looks at the layer chosen first, even when the object ended on another one: choosing a
        // different layer must leave the first as it was.
        EXPECT_EQ(host_layer(c.chosen).locked, c.locked_after);
        EXPECT_EQ(host_layer(c.chosen).hidden, c.hidden_after);
        EXPECT_EQ(host().user().pending(), 0u);
        const std::vector<DG::Alert>& alerts = DG::ShownAlerts();
        // The loop indexes `third_buttons` by alert, so differing sizes have to stop the check
        // here.
        ASSERT_EQ(alerts.size(), c.third_buttons.size());
        for (std::size_t i = 0; i < alerts.size(); ++i) {
            const std::vector<std::u16string> expected_buttons =
                c.third_buttons[i].empty()
                    ? std::vector<std::u16string>{u"Choose Layer", u"Cancel"}
                    : std::vector<std::u16string>{u"Choose Layer", u"Cancel", GS::UTF8ToUTF16(c.third_buttons[i])};
            EXPECT_EQ(alerts[i].buttons, expected_buttons) << i;
            EXPECT_EQ(alerts[i].largeText, u"Editing...");
        }
    });
}

// Button 1 goes back to the dialog, 2 cancels and 3 changes the layer and carries on. In
// "locked_choose_another" layer 2 is chosen, button 1 reopens the dialog, layer 1 is chosen and
// the object lands there with layer 2 still locked. A layer both locked and hidden raises two
// alerts, the locked one first.
const layer_case layer_cases[] = {
    {"usable", frames, {}, 0, true, false, false, {}},
    {"locked_unlocked", locked, {3}, 0, true, false, false, {"Unlock Layer"}},
    {"locked_choose_another", locked, {1}, frames, true, true, false, {"Unlock Layer"}},
    {"locked_cancel", locked, {2}, 0, false, true, false, {"Unlock Layer"}},
    {"hidden_shown", hidden, {3}, 0, true, false, false, {"Show Layer"}},
    {"both_unlocked_and_shown", locked_and_hidden, {3, 3}, 0, true, false, false, {"Unlock Layer", "Show Layer"}},
    // Unlocking agrees to nothing more: a cancel on the hidden alert leaves the layer as it was.
    {"both_unlocked_then_cancel", locked_and_hidden, {3, 2}, 0, false, true, true, {"Unlock Layer", "Show Layer"}},
    {"outside_workspace_choose_another", away, {1}, frames, true, false, false, {""}},
    {"outside_workspace_cancel", away, {2}, 0, false, false, false, {""}},
};
// The case names become part of the test names, so they must be unique and keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Library, Object_settings_layer, ::testing::ValuesIn(layer_cases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Object_settings, LayerAlertTextsAndAnswers) {
    const struct {
        std::int16_t kind;
        short button;
        const char16_t* text;
        bool result;
        GSErrCode error;
    } cases[] = {
        {0, 1, u"The Layer named \"L\" is missing.  Please select another layer for this tool.", false, 7},
        {4, 2, u"The Layer named \"L\" is not in the current workspace.  Please select another layer for this tool.",
         false, api::err::Cancelled},
        {2, 3, u"The Layer named \"L\" is locked.  Please unlock it or select another layer for this tool.", true, 7},
        {1, 3, u"The Layer named \"L\" is hidden.  Please show it or select another layer for this tool.", true, 7},
        {9, 1, u"The Layer named \"L\" is  select another layer for this tool.", false, 7},
    };
    for (const auto& c : cases) {
        // Clears the alert of the previous round, so that exactly one is found and it is the one
        // at position 0.
        DG::ClearShown();
        host().user().answer_alert(c.button);
        // A marker that shows whether the call touches the code. Buttons 1 and 2 both give false,
        // and only 2 sets Cancelled, so a caller tells "choose again" from "cancel" by the error.
        GSErrCode error = 7;
        EXPECT_EQ(Archi_object::layer_alert(error, c.kind, "L"), c.result) << c.kind;
        EXPECT_EQ(error, c.error) << c.kind;
        ASSERT_EQ(DG::ShownAlerts().size(), 1u);
        EXPECT_EQ(DG::ShownAlerts()[0].smallText, c.text) << c.kind;
    }
}

TEST_F(Object_settings, LayerFoundByNameOrCreated) {
    as_command([&] {
        // Counted beforehand, since a lookup that finds its layer must leave the number alone. It
        // rises by one for "Studs" and stays there when the same name is asked for again.
        const std::size_t layers = host().model().layers.size();
        std::unique_ptr<Archi_layer> found = Archi_object::find_or_create_layer("Frames");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->index(), frames);
        EXPECT_EQ(host().model().layers.size(), layers);

        std::unique_ptr<Archi_layer> made = Archi_object::find_or_create_layer("Studs");
        ASSERT_TRUE(made);
        ASSERT_EQ(host().model().layers.size(), layers + 1);
        EXPECT_EQ(host().model().layers.back().name, "Studs");
        EXPECT_EQ(made->index(), host().model().layers.back().index);
        std::unique_ptr<Archi_layer> again = Archi_object::find_or_create_layer("Studs");
        ASSERT_TRUE(again);
        EXPECT_EQ(again->index(), made->index());
        EXPECT_EQ(host().model().layers.size(), layers + 1);
    });
}

}  // namespace
}  // namespace library_test
