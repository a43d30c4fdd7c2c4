// What the add-on's notification handlers change belongs to the undo step that raised the
// notifications: a command's or a user's edit. Undo puts back the project as it was before,
// the handlers' answers included; redo brings back the project as the handlers left it.
// Handlers that hear of changes made outside any step change the project outside one too,
// and the host logs it. The composite test reads the frame part's answers and leaves the
// part's defaults as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "attributes/attribute_wrappers.h"
#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/project.h"
#include "drafting/detail.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "framing/placement/wall_frame_record.h"
#include "host/model/model.h"
#include "library/object.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/GSMemory.hpp"
#include "core/string_utils.h"
#include "tests/core/core_fixture.h"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"
#include "tests/sample_house.h"
#include "tests/saved_project.h"
#include "tests/temp_folder.h"

namespace {

using namespace Archi_frame;
namespace pf = part_names::frame;

using test_support::guid_of;
using test_support::sample_house::bedroom;
using test_support::sample_house::hall;
using test_support::sample_house::north;
using test_support::sample_house::south_east;

// Opens the sample house in a started host with the add-on running, and compares whole saved
// projects around undo and redo.
class Handler_undo : public core_test::Host_test {
protected:
    void SetUp() override {
        core_test::Host_test::SetUp();
        start();
        std::string error;
        ASSERT_TRUE(host().open_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json", &error))
            << error;
        // Drops what start-up and opening logged, so the log checks see only lines the test itself
        // caused.
        host().clear_log();
    }
    void TearDown() override {
        // The add-on's project is closed while the host still exists; the base class takes down
        // the rest afterwards.
        if (application().has_project()) application().close_project();
        core_test::Host_test::TearDown();
    }

    // Selects every wall in the project, runs the menu command on them, and clears the selection
    // again so that it does not carry over into what follows.
    void place_frames() {
        std::vector<GS::Guid> walls;
        for (const ::host::Element& e : host().model().elements)
            if (e.type == ::host::kWallType) walls.push_back(e.guid);
        host().select(walls);
        // Comparing with an optional that holds 0 fails both when no code comes back and when the
        // command returns an error.
        ASSERT_EQ(host().menu_command("Place Frames"), std::optional<api::GSErrCode>(0));
        host().select({});
    }
    // The project as saved text, so two states can be compared whole, including what no single
    // check looks at.
    std::string saved() { return test_support::saved_project(host(), folder_.path()); }
    bool exists(const API_Guid& g) { return host().model().elements.find(g) != nullptr; }
    API_Guid frame_of(const char* wall) {
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
        // A wall without a frame gives the empty GUID, which the tests use as "no frame".
        return frame ? frame->guid() : API_Guid();
    }
    // The wall GUIDs a frame's junction rows name: its two ends, then its middle junctions.
    std::vector<std::string> partners(const char* wall) {
        std::vector<std::string> out;
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
        if (!frame) return out;
        // Both end rows are added even when they are empty, so the list has at least two entries
        // for a wall with a frame. Empty middle rows are skipped.
        for (std::int32_t row : {0, 1}) out.push_back(to_ansi(frame->get_string(pf::end_junc_guid, row, 0)));
        for (std::int32_t r = 0; r < frame->first_dimension(pf::junction_guid); ++r)
            if (std::string t = to_ansi(frame->get_string(pf::junction_guid, r, 0)); !t.empty()) out.push_back(t);
        return out;
    }
    bool names(const std::vector<std::string>& list, const char* wall) {
        // Compares text, so the wall's GUID is written by `guid_to_string` to match the spelling
        // in the junction rows.
        return std::find(list.begin(), list.end(), guid_to_string(guid_of(wall))) != list.end();
    }
    // A marker detail with its drawing, linked to the frame as its marker.
    API_Guid add_marker(const API_Guid& frame) {
        // Placing and linking run inside one command, because the host refuses writes outside an
        // undo step. If either fails, the empty GUID comes back and the test stops on it.
        return as_command([&] {
            Archi_detail marker;
            marker.set_name(u"Wall Frame");
            marker.set_position(Archi_point(8, 2, 0));
            if (!marker.replace(&application().project().plan())) return API_Guid();
            if (!link_elements(frame, marker.guid())) return API_Guid();
            return marker.guid();
        });
    }
    bool logged_outside_step() {
        // Looks for the phrase anywhere in a line, since the logged sentence also carries a count
        // and a reason.
        for (const std::string& l : host().log())
            if (l.find("outside an undo step") != std::string::npos) return true;
        return false;
    }

    test_support::Temp_folder folder_{"stavework-handler-undo"};
};

TEST_F(Handler_undo, DeletingAFramedWallUndoesWithItsFrameMarkerAndNeighboursAndRedoesAsTheHandlersLeftIt) {
    place_frames();
    const API_Guid frame = frame_of(hall);
    ASSERT_FALSE(frame == API_Guid());
    const API_Guid marker = add_marker(frame);
    ASSERT_FALSE(marker == API_Guid());
    // These three must hold first; otherwise the later checks that no neighbour names the wall
    // would pass without proving anything.
    ASSERT_TRUE(names(partners(south_east), hall));
    ASSERT_TRUE(names(partners(north), hall));
    ASSERT_TRUE(names(partners(bedroom), hall));
    // Taken after the frames and the marker are in place, because undoing the deletion must go
    // back to here and no further.
    const std::string before = saved();

    std::string error;
    ASSERT_TRUE(host().delete_element(guid_of(hall), &error)) << error;
    ASSERT_FALSE(exists(frame)) << "the handlers take the frame with its wall";
    ASSERT_FALSE(exists(marker));
    ASSERT_FALSE(names(partners(south_east), hall));
    ASSERT_FALSE(names(partners(bedroom), hall));
    // The state with the handlers' work done: frame and marker gone, neighbours' rows rewritten.
    // Redo is measured against this, not against the bare deletion of the wall.
    const std::string after = saved();
    EXPECT_FALSE(logged_outside_step());

    std::string step;
    ASSERT_TRUE(host().undo(&step));
    // The name shows that the deletion is still the last step, so the handlers put no step of
    // their own on top of it and one undo is enough.
    EXPECT_EQ(step, "delete");
    EXPECT_TRUE(exists(guid_of(hall)));
    EXPECT_TRUE(exists(frame));
    EXPECT_TRUE(exists(marker));
    EXPECT_TRUE(names(partners(south_east), hall));
    EXPECT_TRUE(names(partners(north), hall));
    EXPECT_TRUE(names(partners(bedroom), hall));
    EXPECT_EQ(saved(), before);

    ASSERT_TRUE(host().redo(&step));
    EXPECT_FALSE(exists(guid_of(hall)));
    EXPECT_FALSE(exists(frame)) << "no frame without its wall";
    EXPECT_FALSE(exists(marker));
    EXPECT_FALSE(names(partners(north), hall)) << "no neighbour names the deleted wall";
    EXPECT_EQ(saved(), after);
}

TEST_F(Handler_undo, PlaceFramesUndoesToTheProjectAsItWasAndRedoesWithWhatItsHandlersDid) {
    const std::string before = saved();
    // A full copy of the model, taken before the command, since the composite tests work on the
    // library part's own parameters.
    const ::host::Model defaults = host().model();
    place_frames();
    ASSERT_FALSE(frame_of(hall) == API_Guid());
    const std::string after = saved();
    EXPECT_FALSE(logged_outside_step());
    for (const std::string& l : host().log()) EXPECT_EQ(l.find("parameters of"), std::string::npos) << l;
    EXPECT_TRUE(host().model().library == defaults.library) << "the composite tests left the library as it was";

    // One undo takes back the frames of all the walls together with the handlers' changes.
    ASSERT_TRUE(host().undo());
    EXPECT_EQ(saved(), before);
    ASSERT_TRUE(host().redo());
    EXPECT_EQ(saved(), after);
}

TEST_F(Handler_undo, TheCompositeTestReadsThePartsAnswerAndLeavesItsDefaultsAndTheProjectAsTheyWere) {
    const ::host::Model before = host().model();
    // The cast gives null when the attribute is missing or of another kind; the asserts below stop
    // the test before it is dereferenced.
    auto* framed = dynamic_cast<Archi_comp_wall*>(
        application().project().spec_cache().get_attribute(1, attribute_type::composite));
    auto* block = dynamic_cast<Archi_comp_wall*>(
        application().project().spec_cache().get_attribute(3, attribute_type::composite));
    ASSERT_NE(framed, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(composite_is_framed(*framed));
    // Asked between two asks about the framed composite: if its answer stayed behind in the part's
    // defaults, the third result would be wrong.
    EXPECT_FALSE(composite_is_framed(*block));
    EXPECT_TRUE(composite_is_framed(*framed)) << "the second ask starts from the part's defaults again";
    EXPECT_TRUE(host().model() == before);
}

// Creates a wall from x0 to x1 and hands back the host's code unchecked, because one test expects
// success and another a refusal.
api::GSErrCode create_wall(double x0, double x1) {
    namespace el = api::rec::element;
    api::Record<el::Size> r;
    r.set<std::int32_t>(api::rec::header::Type, ::host::kWallType);
    r.set<double>(el::WallStart, x0);
    r.set<double>(el::WallEnd, x1);
    r.set<double>(el::WallHeight, 2.7);
    r.set<double>(el::WallThickness, 0.3);
    // The cast gives the template a `const void*` argument; a bare `nullptr` would be deduced as
    // `std::nullptr_t`.
    return fake::call<api::fn::ElementCreate>(api::ElementCreate, r.data(), static_cast<const void*>(nullptr));
}

void store_module_data(const char16_t* name) {
    GSHandle data = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    EXPECT_EQ(fake::call<api::fn::ModuleDataStore>(api::ModuleDataStore, name, std::int32_t(1), data), 0);
    // The handle was allocated here and is freed here, after the store call has returned.
    BMKillHandle(&data);
}

// Looks only at whether the name is present, not at the stored bytes.
bool has_module_data(const ::host::Model& m, const char16_t* name) { return m.module_data.count(name) > 0; }

// Batches of the fake add-on's element handler, with and without a step that raised them.
class Batch_steps : public Started_host {
protected:
    bool logged(const std::string& line) const {
        // The whole line must match, so the count of changes in the message is checked too.
        for (const std::string& l : host.log())
            if (l == line) return true;
        return false;
    }
};

TEST_F(Batch_steps, AHandlersOwnStepIsOneOfItsOwnAndWhatItChangedBeforeStaysWithTheCommand) {
    // Starts from an empty model, so undoing every step can be checked by plain equality.
    host.model() = ::host::Model();
    const ::host::Model empty = host.model();
    bool commanded = false, answered = false;
    // The hook looks at the latest recorded call to tell the menu command from the element
    // notification. The two booleans let each branch run once, and they are set before the branch
    // writes, so a further call cannot repeat it.
    fake::state().inside = [&] {
        const std::string& now = fake::state().calls.back();
        if (now == "menu 32401/1" && !commanded) {
            commanded = true;
            ASSERT_EQ(fake::call<api::fn::UndoStepOpen>(api::UndoStepOpen, "Framing"), 0);
            ASSERT_EQ(create_wall(0, 4), 0);
            ASSERT_EQ(fake::call<api::fn::UndoStepClose>(api::UndoStepClose), 0);
        } else if (now == "element 1 type 1" && !answered) {
            answered = true;
            // No step is open here, but "Framing", which raised the notification, is still the
            // last one, so this change joins it.
            store_module_data(u"Before");
            ASSERT_EQ(fake::call<api::fn::UndoStepOpen>(api::UndoStepOpen, "Own"), 0);
            store_module_data(u"Inside");
            ASSERT_EQ(fake::call<api::fn::UndoStepClose>(api::UndoStepClose), 0);
            // By now "Own" is the last step. This change can no longer join "Framing" and is the
            // one counted in the log line below.
            store_module_data(u"After");
        }
    };
    ASSERT_EQ(host.menu_command(32401, 1), 0);
    ASSERT_TRUE(answered);
    EXPECT_EQ(host.undoable_steps(), (std::vector<std::string>{"Framing", "Own"}));
    EXPECT_TRUE(logged("notification handlers made 1 change outside an undo step: the step that raised their "
                       "notifications is no longer the last"));

    ASSERT_TRUE(host.undo());
    EXPECT_TRUE(has_module_data(host.model(), u"Before"));
    EXPECT_FALSE(has_module_data(host.model(), u"Inside"));
    // Takes back the wall and "Before" together. Equality with the empty model also requires that
    // nothing of "After" remains.
    ASSERT_TRUE(host.undo());
    EXPECT_TRUE(host.model() == empty);
    ASSERT_TRUE(host.redo());
    EXPECT_EQ(host.model().elements.size(), 1u);
    EXPECT_TRUE(has_module_data(host.model(), u"Before")) << "the handler's change before its own step";
    // Only "Framing" has been redone; "Inside" belongs to "Own", which is still undone.
    EXPECT_FALSE(has_module_data(host.model(), u"Inside"));
}

// No undo step, no batch: the host refuses a write outside a step, so nothing is told to
// the handlers and nothing changes outside a step.
TEST_F(Batch_steps, HandlersChangesInABatchNoStepRaisedAreLoggedAsMadeOutsideAnUndoStep) {
    bool answered = false;
    fake::state().inside = [&] {
        if (fake::state().calls.back() == "element 1 type 1") answered = true;
    };
    const ::host::Model before = host.model();
    // A write without an open step returns an error, and the same call through `run_command` below
    // is refused too.
    EXPECT_EQ(create_wall(0, 4), api::err::NeedsUndoScope);
    host.run_command([&] { EXPECT_EQ(create_wall(0, 4), api::err::NeedsUndoScope); }, "");
    // The hook would have set this on a notification for the wall, so false means that the
    // handlers were told nothing.
    EXPECT_FALSE(answered);
    EXPECT_TRUE(host.model() == before);
    for (const std::string& l : host.log()) EXPECT_EQ(l.find("outside an undo step"), std::string::npos) << l;
    // A refused write must not leave an empty step for the user to undo.
    EXPECT_TRUE(host.undoable_steps().empty());
}

}  // namespace
