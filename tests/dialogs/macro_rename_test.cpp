// The framing macro manager's name dialog under a dialog script: which typed names it
// accepts, its refusal, and the names taken and released while the manager is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framing/dialogs/macro_commit.h"
#include "tests/dialogs/macro_fixture.h"

namespace macro_test {
namespace {

using Names = Macro_host;

struct typed_name {
    std::string name;
    bool accepted;
    const char* why;
};

// Every row is typed as the name for a duplicate of Site Studs. The length rows mark the limit:
// 255 characters pass and 256 are refused. Two dots are refused even in the middle of a name
// without a separator.
const std::vector<typed_name> typed_names = {
    {"Site Studs 450", true, "a free name"},
    {std::string(255, 's'), true, "the longest name a part's name field holds"},
    {"", false, "empty"},
    {std::string(256, 's'), false, "longer than a part's name field"},
    {"studs/../../outside", false, "a separator and parent folders"},
    {"studs/450", false, "a separator"},
    {"studs\\450", false, "the host's own separator"},
    {"..", false, "the parent folder"},
    {"studs..450", false, "a parent-folder step inside the name"},
    {"studs:450", false, "a reserved character"},
    {"studs*", false, "a wildcard"},
    {"studs\t450", false, "a control character"},
    {"Tarnwick Timber 90x45", false, "a loaded part of another kind has it"},
    {"Site Studs", false, "the macro's own name"},
};

// Each name gets a run of its own that ends with Cancel, so an accepted name is not taken for the
// cases after it.
TEST_F(Names, ADuplicateTakesOnlyAWellFormedFreeName) {
    const std::vector<host::LibraryPart> before = host().model().library;
    for (const typed_name& c : typed_names) {
        SCOPED_TRACE(c.why);
        DG::ClearShown();
        choose_kind("Stud Setout");
        choose_macro("Site Studs");
        // The alert's answer has to be queued before the run. A refusal leaves the name dialog
        // open, which is why name_with then adds a Cancel for it.
        if (!c.accepted) host().user().answer_alert(1);
        name_with(item::duplicate, c.name, !c.accepted);
        click(item::cancel);
        run_manager();
        std::vector<std::string> listed = {"Site Studs", "Tarnwick Stud Setout 600 70x45", "Tarnwick Stud Setout 600 90x45"};
        if (c.accepted) listed.push_back(c.name);
        // std::sort compares character codes, so capitals come before small letters: Site Studs
        // 450 lands right after Site Studs, and the name of 255 small s comes last. The dialog's
        // rows must have the same order.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(rows(view_item(last_manager(), item::list)), listed);
        ASSERT_EQ(DG::ShownAlerts().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(host::text::utf8(DG::ShownAlerts()[0].largeText), "Error");
            EXPECT_EQ(host::text::utf8(DG::ShownAlerts()[0].smallText), name_refused);
        }
    }
    EXPECT_EQ(host().model().library, before);
}

TEST_F(Names, ADuplicateProposesTheMacrosNameWithCopyAndTheRunsAreTitledByWhatTheyDo) {
    const host::LibraryPart source = *part(u"Tarnwick Nogs 70x45");
    choose_kind("Nogs");
    choose_macro("Tarnwick Nogs 70x45");
    click(item::duplicate);
    // No text is set before OK, so the dialog's own proposal becomes the name.
    host().user().click_item(name_dialog, item::ok);
    choose_macro("Tarnwick Nogs 90x45");
    click(item::rename);
    host().user().click_item(name_dialog, item::cancel);
    click(item::ok);
    run_manager();
    std::vector<std::string> titles;
    for (const DG::DialogView& v : DG::ShownDialogs())
        if (v.name == u"rename_macro") titles.push_back(host::text::utf8(v.title));
    EXPECT_EQ(titles, (std::vector<std::string>{"Duplicate Framing Macro", "Rename Framing Macro"}));
    const host::LibraryPart* copy = part(u"Tarnwick Nogs 70x45 copy");
    ASSERT_NE(copy, nullptr) << "the proposal taken as it stood";
    EXPECT_EQ(copy->parameters, source.parameters);
    EXPECT_NE(part(u"Tarnwick Nogs 90x45"), nullptr) << "a cancelled rename changes nothing";
}

TEST_F(Names, ACommittedNameIsAFileOfItsSourcesFolderOnly) {
    const IO::Location source(std::filesystem::path("/library/framing/Site Studs.gsm"));
    EXPECT_TRUE(stays_in_folder(source, "Site Studs 450"));
    // sub/inner would stay below the folder and is refused all the same: a name has to be a file
    // directly beside its source.
    for (const char* name : {"../outside", "sub/inner", "sub/../../outside", ""}) EXPECT_FALSE(stays_in_folder(source, name)) << name;
    EXPECT_FALSE(stays_in_folder(IO::Location(), "Site Studs 450")) << "a source without a folder";
}

// Each step names a macro of the "Nogs" kind and what is done with it, then the name typed.
struct step {
    // The item number of the button to click. For item::remove no name is asked, so `name` and
    // `accepted` are not read.
    short operation;
    const char* macro;
    const char* name;
    bool accepted;
};

struct sequence {
    const char* what;
    std::vector<step> steps;
};

// Traced for the sequence renamed away and back: the first step takes Nogs B and releases 70x45,
// the second does the reverse, so the duplicate in the third can have Nogs B.
const std::vector<sequence> sequences = {
    {"a name taken by a duplicate is not free for a second one",
     {{item::duplicate, "Tarnwick Nogs 70x45", "Nogs A", true}, {item::duplicate, "Tarnwick Nogs 90x45", "Nogs A", false}}},
    {"nor for a rename",
     {{item::duplicate, "Tarnwick Nogs 70x45", "Nogs A", true}, {item::rename, "Tarnwick Nogs 90x45", "Nogs A", false}}},
    {"a deleted macro's name is free",
     {{item::remove, "Tarnwick Nogs 70x45", "", true}, {item::rename, "Tarnwick Nogs 90x45", "Tarnwick Nogs 70x45", true}}},
    {"renamed away and back",
     {{item::rename, "Tarnwick Nogs 70x45", "Nogs B", true}, {item::rename, "Nogs B", "Tarnwick Nogs 70x45", true},
      {item::duplicate, "Tarnwick Nogs 90x45", "Nogs B", true}}},
    {"releasing one name frees no other loaded one",
     {{item::remove, "Tarnwick Nogs 70x45", "", true}, {item::duplicate, "Tarnwick Nogs 90x45", "Tarnwick Nogs 90x45", false}}},
};

// The library does not change while the dialog is open, so the outcome rests on what the manager
// itself records: Nogs A is refused though no part has it, and a removed macro's name is accepted
// though its part is still loaded.
TEST_F(Names, TakenAndReleasedNamesDecideBeforeTheLibraries) {
    for (const sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        DG::ClearShown();
        choose_kind("Nogs");
        std::size_t refusals = 0;
        for (const step& st : s.steps) {
            choose_macro(st.macro);
            if (st.operation == item::remove) {
                click(item::remove);
                continue;
            }
            if (!st.accepted) {
                host().user().answer_alert(1);
                ++refusals;
            }
            name_with(st.operation, st.name, !st.accepted);
        }
        // Cancel drops the names taken and released, so the next sequence starts with the two nogs
        // macros again.
        click(item::cancel);
        run_manager();
        EXPECT_EQ(DG::ShownAlerts().size(), refusals);
    }
}

}  // namespace
}  // namespace macro_test
