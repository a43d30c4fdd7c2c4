// Writes of the project outside an undo step: each write service refuses them with the
// host's code, leaves the project as it was and logs why; inside a command's step the same
// writes are made. What a host lets an add-on change at any time stays accepted.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

using fake::call;
namespace el = api::rec::element;
namespace lh = api::rec::header;
namespace ar = api::rec::attribute;
using Record = api::Record<api::rec::element::Size>;

// The tests check that project writes need an open undo step, by running one table of writes under
// both conditions. Each kWrites entry makes one service call and returns the host's code unjudged,
// so OutsideAStep can expect a refusal in one test and success in the other. Both tests copy the
// whole model first and compare it afterwards. The fixture supplies what the entries act on, and
// its own walls and set are made through the same guarded services, so that seeding has to run
// inside a command.
class UndoScope : public Started_host {
public:
    void SetUp() override {
        Started_host::SetUp();
        host::Model& m = host.model();
        // Stories, layers and combinations are assigned straight into the model, past the
        // services, so no step is needed here. Later entries refer to them by index 1.
        m.stories = {host::Story{0, 0.0, "Ground"}, host::Story{1, 3.0, "First"}};
        m.layers = {host::Layer{1, "Walls", false, false}};
        // The combination's last flag for layer 1 is true while the layer itself is seeded false,
        // so applying it changes the model. With equal flags the test inside a step would see no
        // difference.
        m.layer_combinations = {host::LayerCombination{1, "All locked", 0, {host::LayerState{1, false, true}}}};
        // This command leaves exactly one undoable step, the count the refusal test relies on.
        host.run_command([&] {
            for (GS::Guid* g : {&wall, &other}) {
                Record w = wall_record();
                // The host writes the new element's guid back into the record, where the next line
                // reads it.
                ASSERT_EQ(call<api::fn::ElementCreate>(api::ElementCreate, w.data(), static_cast<const void*>(nullptr)), 0);
                *g = w.get<GS::Guid>(lh::Guid);
            }
            // Only the first wall goes into the set; the other stays free for the entry that
            // creates a second set.
            ASSERT_EQ(call<api::fn::ElementSetCreate>(api::ElementSetCreate, &wall, std::int32_t(1),
                                                      static_cast<const void*>(nullptr), &set),
                      0);
        });
        // Clearing last means logged() finds only lines caused by the test body.
        host.clear_log();
    }
    // The height of 2.7 must differ from the 3.1 written by the change entries, or those writes
    // would leave the model equal.
    static Record wall_record() {
        Record r;
        r.set<std::uint32_t>(lh::Type, host::kWallType);
        r.set<std::int16_t>(lh::Layer, 1);
        r.set<double>(el::WallEnd, 4.0);
        r.set<double>(el::WallHeight, 2.7);
        r.set<double>(el::WallThickness, 0.3);
        return r;
    }
    // Returns a handle holding one header, so callers pass a count of 1. The caller owns it and
    // must kill it after the service call.
    GSHandle headers_of(const GS::Guid& g) {
        GSHandle h = BMAllocateHandle(Int64(lh::Size), ALLOCATE_CLEAR, 0);
        api::set<std::uint32_t>(*h, lh::Type, host::kWallType);
        api::set<GS::Guid>(*h, lh::Guid, g);
        return h;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : host.log())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    GS::Guid wall, other, set;
};

struct Write {
    const char* service;  // as the host names it in its log
    // The fixture is an argument rather than a capture because the table is built before any
    // fixture exists, and the guids are known only after SetUp.
    std::function<api::GSErrCode(UndoScope&)> make;
};

api::GSErrCode environment(std::uint32_t code, void* p1) {
    return call<api::fn::Dispatcher>(api::EnvironmentCall, code, p1, static_cast<void*>(nullptr),
                                     static_cast<void*>(nullptr));
}

api::GSErrCode attribute(api::Slot slot, std::int16_t index, const char* name) {
    api::Record<ar::Size> a;
    a.set<std::int32_t>(ar::Type, ar::LayerType);
    a.set<std::int16_t>(ar::Index, index);
    // The name is copied as raw bytes at its offset in the record, so it must fit the field with
    // its terminating zero.
    std::strcpy(reinterpret_cast<char*>(a.data()) + ar::Name, name);
    api::Record<112> defs;
    return call<api::fn::AttributeWrite>(slot, a.data(), static_cast<void*>(defs.data()));
}

// Keep "element create" first: a later test takes it as kWrites[0].
const Write kWrites[] = {
    {"element create",
     [](UndoScope&) {
         Record r = UndoScope::wall_record();
         return call<api::fn::ElementCreate>(api::ElementCreate, r.data(), static_cast<const void*>(nullptr));
     }},
    {"element create with markers",
     [](UndoScope&) {
         Record r = UndoScope::wall_record();
         return call<api::fn::ElementCreateWithMarkers>(api::ElementCreateWithMarkers, r.data(),
                                                        static_cast<const void*>(nullptr), std::int32_t(0),
                                                        static_cast<void*>(nullptr));
     }},
    {"element change",
     [](UndoScope& t) {
         Record r;
         r.set<std::uint32_t>(lh::Type, host::kWallType);
         r.set<GS::Guid>(lh::Guid, t.wall);
         // Reading must work without a step, since the refusal has to come from the change below.
         // A failed read returns BadIndex, which neither test accepts.
         if (call<api::fn::ElementGet>(api::ElementGet, r.data(), std::uint32_t(0)) != 0) return api::err::BadIndex;
         r.set<double>(el::WallHeight, 3.1);
         Record mask;
         // All 64 bits cover the eight bytes of the double, marking the height as a field to
         // change.
         mask.set<std::uint64_t>(el::WallHeight, ~std::uint64_t(0));
         return call<api::fn::ElementChange>(api::ElementChange, r.data(), static_cast<const void*>(mask.data()),
                                             static_cast<const void*>(nullptr), std::uint32_t(0), true);
     }},
    {"elements change",
     [](UndoScope& t) {
         // Unlike the single change, nothing is read first: the headers name the elements and the
         // record carries just the type and the new height.
         Record r;
         r.set<std::uint32_t>(lh::Type, host::kWallType);
         r.set<double>(el::WallHeight, 3.1);
         Record mask;
         mask.set<std::uint64_t>(el::WallHeight, ~std::uint64_t(0));
         GSHandle h = t.headers_of(t.wall);
         // The code is kept so that the handle is freed whether the host accepts or refuses.
         const api::GSErrCode result = call<api::fn::ElementsChange>(
             api::ElementsChange, h, std::int32_t(1), static_cast<const void*>(r.data()),
             static_cast<const void*>(nullptr), static_cast<const void*>(mask.data()));
         BMKillHandle(&h);
         return result;
     }},
    {"element delete",
     [](UndoScope& t) {
         GSHandle h = t.headers_of(t.other);
         const api::GSErrCode result = call<api::fn::ElementDelete>(api::ElementDelete, h, std::int32_t(1));
         BMKillHandle(&h);
         return result;
     }},
    {"element edit",
     [](UndoScope& t) {
         GSHandle picks = BMAllocateHandle(Int64(api::rec::pick::Size), ALLOCATE_CLEAR, 0);
         api::set<GS::Guid>(*picks, api::rec::pick::Guid, t.wall);
         api::Record<api::rec::edit::Size> e;
         e.set<std::uint32_t>(api::rec::edit::Code, api::code::DRAG);
         e.set<double>(api::rec::edit::End, 1.0);
         const api::GSErrCode result =
             call<api::fn::ElementEdit>(api::ElementEdit, picks, std::int32_t(1), static_cast<const void*>(e.data()));
         BMKillHandle(&picks);
         return result;
     }},
    {"element link",
     [](UndoScope& t) {
         return call<api::fn::ElementLink>(api::ElementLink, &t.wall, &t.other, std::uint32_t(0));
     }},
    {"element lock",
     [](UndoScope& t) {
         return call<api::fn::ElementTool>(api::ElementTool, &t.wall, std::int32_t(1), api::code::LOCK,
                                           static_cast<void*>(nullptr));
     }},
    {"element set create",
     [](UndoScope& t) {
         GS::Guid made;
         return call<api::fn::ElementSetCreate>(api::ElementSetCreate, &t.other, std::int32_t(1),
                                                static_cast<const void*>(nullptr), &made);
     }},
    {"element set delete",
     [](UndoScope& t) { return call<api::fn::ElementSetDelete>(api::ElementSetDelete, &t.set); }},
    {"attribute create", [](UndoScope&) { return attribute(api::AttributeCreate, 0, "Frames"); }},
    {"attribute modify", [](UndoScope&) { return attribute(api::AttributeModify, 1, "Outer walls"); }},
    {"story level set",
     [](UndoScope&) {
         api::Record<api::rec::story_command::Size> s;
         s.set<std::uint32_t>(api::rec::story_command::Action, api::rec::story_command::SetLevel);
         s.set<std::int16_t>(api::rec::story_command::Index, 1);
         // Story 1 is seeded at 3.0, so 3.2 is a real change.
         s.set<double>(api::rec::story_command::Level, 3.2);
         return environment(api::code::CSTO, s.data());
     }},
    {"layer combination change",
     [](UndoScope&) {
         std::int16_t combination = 1;
         return environment(api::code::CCLC, &combination);
     }},
};

class OutsideAStep : public UndoScope, public ::testing::WithParamInterface<Write> {};

TEST_P(OutsideAStep, IsRefusedWithTheHostsCodeAndLeavesTheProject) {
    const Write& w = GetParam();
    // A copy, not a reference, since the write would otherwise alter both sides of the comparison.
    const host::Model before = host.model();
    EXPECT_EQ(w.make(*this), api::err::NeedsUndoScope) << w.service;
    EXPECT_TRUE(host.model() == before) << w.service;
    EXPECT_TRUE(logged(std::string(w.service) + " refused: no undo step is open")) << w.service;
    // The one step is the fixture's seeding; a refusal that opened a step would make it two.
    EXPECT_TRUE(host.undoable_steps().size() == 1u) << "the refusal is no step of its own";
}

TEST_P(OutsideAStep, IsMadeInsideACommandsStep) {
    const Write& w = GetParam();
    const host::Model before = host.model();
    host.run_command([&] { EXPECT_EQ(w.make(*this), api::err::NoError) << w.service; }, "Write");
    // Catches a service that reports success but writes nothing.
    EXPECT_FALSE(host.model() == before) << w.service;
    EXPECT_FALSE(logged("no undo step is open")) << w.service;
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(host.undoable_steps().empty());
    EXPECT_EQ(host.undoable_steps().back(), "Write");
    // The step holds the whole write: undoing it gives the project back.
    ASSERT_TRUE(host.undo());
    EXPECT_TRUE(host.model() == before) << w.service;
}

INSTANTIATE_TEST_SUITE_P(Host, OutsideAStep, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<Write>& info) {
                             std::string name;
                             // Test names may not contain spaces, so only letters are kept:
                             // "element set create" becomes "elementsetcreate". Service names must
                             // stay distinct after this.
                             for (const char* c = info.param.service; *c; ++c)
                                 if (std::isalpha(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A command that is only a call, with no step of its own, is no undo scope either.
TEST_F(UndoScope, ACallIntoTheAddOnWithoutAStepIsRefusedItsWrites) {
    const host::Model before = host.model();
    // The same write succeeds within a named command, so it is the step that permits it, not
    // merely running under run_command.
    host.run_command([&] { EXPECT_EQ(kWrites[0].make(*this), api::err::NeedsUndoScope); }, "");
    EXPECT_TRUE(host.model() == before);
}

// What a host lets an add-on change at any time: its own module data, the view, the story
// shown and the selection.
TEST_F(UndoScope, ModuleDataViewStoryAndSelectionAreWrittenOutsideAStep) {
    GSHandle data = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    EXPECT_EQ(call<api::fn::ModuleDataStore>(api::ModuleDataStore, u"", std::int32_t(100), data), 0);
    BMKillHandle(&data);
    EXPECT_EQ(host.model().module_data.count(u""), 1u);
    api::Record<api::rec::story_command::Size> s;
    // This is the same CSTO call that is refused for SetLevel; the action in the record decides
    // whether a step is needed.
    s.set<std::uint32_t>(api::rec::story_command::Action, api::rec::story_command::GoTo);
    s.set<std::int16_t>(api::rec::story_command::Index, 1);
    EXPECT_EQ(environment(api::code::CSTO, s.data()), 0);
    EXPECT_EQ(host.model().current_story, 1);
    GSHandle picks = BMAllocateHandle(Int64(api::rec::pick::Size), ALLOCATE_CLEAR, 0);
    api::set<GS::Guid>(*picks, api::rec::pick::Guid, wall);
    EXPECT_EQ(call<api::fn::SelectionSet>(api::SelectionSet, picks, std::int32_t(1), true), 0);
    BMKillHandle(&picks);
    // One check covers all the calls above, as the log was last cleared in SetUp.
    EXPECT_FALSE(logged("no undo step is open"));
}

}  // namespace
