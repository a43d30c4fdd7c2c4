// The selection-change notice the palette's counts hang on: the host tells the add-on once
// for each real change of the selection, after the call that made it, and never for a
// change that changes nothing.
#include "tests/dialogs/find_select_fixture.h"

#include "core/application.h"
#include "core/project.h"
#include "elements/select.h"
#include "library/object.h"

using namespace find_select_test;

namespace {

// The host selection made to hold (or give up) the elements, in one call.
void set_in_host(const std::vector<const Archi_frame::Archi_object*>& objects, bool selected) {
    Archi_frame::Archi_select selection(nullptr, 4);
    // The selection list gets a copy of each object, released as a raw pointer, so the test's own
    // objects stay with their unique_ptr.
    for (const auto* o : objects) selection.add_element(o->copy().release(), false);
    if (selected)
        selection.select_all();
    else
        selection.deselect_all();
}

}  // namespace

TEST_F(Find_select, TheUsersSelectionIsToldOnlyWhenItChanges) {
    const auto a = member(0), b = member(1);
    struct step {
        std::vector<const Archi_frame::Archi_element*> selection;
        int notices;  // told since the step before
    };
    // The steps build on one another: each starts from the selection the step before left. So {a}
    // a second time tells nothing, and of the two empty selections only the first is a change.
    const step steps[] = {
        {{a.get()}, 1}, {{a.get()}, 0}, {{a.get(), b.get()}, 1}, {{a.get(), b.get()}, 0}, {{}, 1}, {{}, 0},
    };
    for (const step& s : steps) {
        // The count of notices only grows over the test, so each step is judged by the difference.
        const int before = selection_notices();
        select(s.selection);
        EXPECT_EQ(selection_notices() - before, s.notices) << s.selection.size() << " selected";
    }
}

TEST_F(Find_select, TheAddOnsSelectionCallsAreToldOnceAfterTheCallAndOnlyForARealChange) {
    const auto a = member(0), b = member(1), c = member(2);
    select({a.get()});
    struct step {
        const char* what;
        std::function<void()> body;
        int notices;
        std::vector<GS::Guid> after;
    };
    // These steps are cumulative too. From {a}, the first two change nothing; the third adds b and
    // c and drops a, which is three host calls but one notice; the fourth adds a and drops it
    // again, ending at {b, c} as it began, so none. Reordering the steps would make the expected
    // selections wrong.
    const step steps[] = {
        {"select what is selected", [&] { set_in_host({a.get()}, true); }, 0, {a->guid()}},
        {"deselect what is not selected", [&] { set_in_host({b.get()}, false); }, 0, {a->guid()}},
        {"three selections in one call",
         [&] {
             set_in_host({b.get()}, true);
             set_in_host({c.get()}, true);
             set_in_host({a.get()}, false);
         },
         1, {b->guid(), c->guid()}},
        {"a selection undone in the same call",
         [&] {
             set_in_host({a.get()}, true);
             set_in_host({a.get()}, false);
         },
         0, {b->guid(), c->guid()}},
        {"deselect all", [&] { Archi_frame::application().project().plan().deselect_all(); }, 1, {}},
        {"deselect all of nothing", [&] { Archi_frame::application().project().plan().deselect_all(); }, 0, {}},
    };
    for (const step& s : steps) {
        const int before = selection_notices();
        // The body runs as one add-on command, so the notice count is compared twice: inside,
        // where it must not have moved yet, and again once the command has returned.
        as_command([&] {
            s.body();
            // Nothing is told while the call runs.
            EXPECT_EQ(selection_notices(), before) << s.what;
        });
        EXPECT_EQ(selection_notices() - before, s.notices) << s.what;
        // Vectors are compared, so the order of selection counts as well: b joined before c.
        EXPECT_EQ(host_selection(), s.after) << s.what;
    }
}

TEST_F(Find_select, DeletingASelectedMemberIsASelectionChange) {
    const auto a = member(0), b = member(1);
    open_palette();
    select({a.get()});
    EXPECT_EQ(counts().first, "1");
    int before = selection_notices();
    std::string error;
    // The unselected b goes first, while a is still selected, so a notice for just any deletion
    // would show up here.
    ASSERT_TRUE(host().delete_element(b->guid(), &error)) << error;
    EXPECT_EQ(selection_notices(), before) << "b was not selected";
    ASSERT_TRUE(host().delete_element(a->guid(), &error)) << error;
    EXPECT_EQ(selection_notices(), before + 1);
    EXPECT_TRUE(host_selection().empty());
    // No palette action comes between the deletion and this reading: the count went from 1 to 0
    // through the notice alone.
    EXPECT_EQ(counts().first, "0");
}
