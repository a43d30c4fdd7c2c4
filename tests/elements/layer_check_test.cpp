// The layer check before an element is placed: which alerts it shows for a layer's flags,
// what the user's answers decide, and which flags it writes back. The layer is served by
// a stand-in for the two attribute services, so that only the check's own logic is seen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/host_call.h"
#include "host/user/scripted_user.h"
#include "platform/dg/DG.hpp"
#include "core/string_utils.h"
#include "tests/elements/element_fixture.h"

namespace {

using namespace element_test;
namespace ah = api::rec::attribute_header;

// The layer the stand-in serves, and what was written back.
struct served_layer {
    bool exists = true;
    std::int16_t flags = 0;
    // A refused write still shows up in written, because modify_layer notes the flags before it
    // answers.
    bool accept_write = true;
    std::vector<std::int16_t> written;
};
// The services are plain function pointers with no room for a context, so the layer they serve has
// to be a global. Each case assigns the whole struct, which also empties the list of writes left
// by the case before.
served_layer layer_state;

// The index asked for is not looked at, and a write does not change what is served: a second read
// gives the case's original flags again.
api::GSErrCode get_layer(api::ModuleHandle, void* record) {
    if (!layer_state.exists) return api::err::BadIndex;
    api::set<std::int16_t>(record, ah::Flags, layer_state.flags);
    std::strcpy(reinterpret_cast<char*>(api::at(record, ah::Name)), "Framing");
    return api::err::NoError;
}

api::GSErrCode modify_layer(api::ModuleHandle, void* record, void*) {
    layer_state.written.push_back(api::get<std::int16_t>(record, ah::Flags));
    return layer_state.accept_write ? api::err::NoError : api::err::BadParameter;
}

struct check_case {
    const char* what;
    served_layer layer;
    // Buttons pressed, in the order in which the alerts come up.
    std::vector<short> answers;
    std::int32_t result;
    std::vector<std::string> alerts;      // the first words after the layer's name
    std::vector<std::int16_t> written;    // flags written back
};
void PrintTo(const check_case& c, std::ostream* os) { *os << c.what; }

class Layer_check : public Element_host, public ::testing::WithParamInterface<check_case> {
protected:
    void SetUp() override {
        Element_host::SetUp();
        DG::SetUserDriver(&user_);
        DG::ClearShown();
        api::FunctionTable& table = Archi_frame::host::boundary().table;
        saved_get_ = table.slot[api::AttributeGet];
        saved_modify_ = table.slot[api::AttributeModify];
        table.slot[api::AttributeGet] = reinterpret_cast<api::HostFunction>(&get_layer);
        table.slot[api::AttributeModify] = reinterpret_cast<api::HostFunction>(&modify_layer);
    }
    void TearDown() override {
        api::FunctionTable& table = Archi_frame::host::boundary().table;
        // The slots are restored before the base TearDown, which closes the project and should
        // meet the host's real services. The driver is taken out too, as user_ dies with the
        // fixture.
        table.slot[api::AttributeGet] = saved_get_;
        table.slot[api::AttributeModify] = saved_modify_;
        DG::SetUserDriver(nullptr);
        DG::ClearShown();
        Element_host::TearDown();
    }
    ::host::ScriptedUser user_;
    api::HostFunction saved_get_ = nullptr, saved_modify_ = nullptr;
};

TEST_P(Layer_check, AlertsAnswersAndTheFlagsWrittenBack) {
    const check_case& c = GetParam();
    layer_state = c.layer;
    for (short a : c.answers) user_.answer_alert(a);
    probe_element element(element_type::wall);
    element.set_layer_index(3);
    EXPECT_EQ(element.check_layer(), c.result);
    std::vector<std::string> shown;
    for (const DG::Alert& a : DG::ShownAlerts()) {
        EXPECT_EQ(to_ansi(a.largeText), "Editing...");
        const std::string text = to_ansi(a.smallText);
        const std::size_t at = text.find("\" is ");
        // The marker text is five characters long, so nine characters from at + 5 are the words
        // after the layer's name, such as "locked. P". An alert without a layer name is cut to its
        // first 24 characters instead.
        shown.push_back(at == std::string::npos ? text.substr(0, 24) : text.substr(at + 5, 9));
    }
    EXPECT_EQ(shown, c.alerts);
    EXPECT_EQ(layer_state.written, c.written);
}

constexpr std::int16_t hidden = ah::LayerHidden, locked = ah::LayerLocked, outside = ah::LayerOutOfWorkspace;

// Answer 2 to the lock alert ends the check: the 3 queued behind it is not used, the hidden alert
// does not appear and nothing is written. With 3 to both alerts the two bits are cleared and
// written back once, as 0. Clearing the lock from locked | 0x10 leaves 0x10. A refused write gives
// 2 although the user answered 3.
INSTANTIATE_TEST_SUITE_P(
    Elements, Layer_check,
    ::testing::Values(
        check_case{"usable_layer", {true, 0, true, {}}, {}, 3, {}, {}},
        check_case{"cleared_layer", {false, 0, true, {}}, {1}, 1, {"The former layer of this"}, {}},
        check_case{"outside_the_workspace", {true, outside, true, {}}, {2}, 2, {"not in yo"}, {}},
        check_case{"cancel_on_the_lock_stops", {true, locked | hidden, true, {}}, {2, 3}, 2, {"locked. P"}, {}},
        check_case{"unlock_and_show", {true, locked | hidden, true, {}}, {3, 3}, 3, {"locked. P", "hidden. P"}, {0}},
        check_case{"unlock_keeps_other_flags", {true, std::int16_t(locked | 0x10), true, {}}, {3}, 3, {"locked. P"}, {0x10}},
        check_case{"a_refused_write_is_not_usable", {true, hidden, false, {}}, {3}, 2, {"hidden. P"}, {0}}),
    [](const ::testing::TestParamInfo<check_case>& info) { return std::string(info.param.what); });

}  // namespace
