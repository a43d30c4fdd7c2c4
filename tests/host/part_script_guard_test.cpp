// The guard tests use to register a part script for one test: what was registered under the
// name before, the host's own script included, is back when the guard goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/model/model.h"
#include "host/parts/frame_script.h"
#include "host/parts/part_scripts.h"
#include "tests/part_script_guard.h"

namespace {

// What the script registered under a name does to a one-value run: "none" when nothing is
// registered.
std::string effect_of(const std::u16string& name) {
    host::PartScript script = host::registered_part_script(name);
    if (!script) return "none";
    host::LibraryPart part;
    std::vector<host::Parameter> values{{"runs", host::ParamType::Integer, "", 0, 0, {0.0}, {}}};
    const std::string changed;
    const host::Model model;
    host::ScriptRun run{host::ScriptEvent::ParametersRead, part, values, changed, model, nullptr};
    script(run);
    return std::to_string(values[0].numbers[0]);
}

host::PartScript adding(double amount) {
    return [amount](host::ScriptRun& run) { run.values[0].numbers[0] += amount; };
}

TEST(PartScriptGuard, PutsBackTheScriptThatWasThere) {
    host::register_part_script(u"guarded", adding(1));
    {
        const test_support::Part_script_guard guard(u"guarded", adding(5));
        EXPECT_EQ(effect_of(u"guarded"), std::to_string(5.0));
        {
            const test_support::Part_script_guard inner(u"guarded", adding(7));
            EXPECT_EQ(effect_of(u"guarded"), std::to_string(7.0));
        }
        EXPECT_EQ(effect_of(u"guarded"), std::to_string(5.0));
    }
    EXPECT_EQ(effect_of(u"guarded"), std::to_string(1.0));
    host::register_part_script(u"guarded", nullptr);
}

TEST(PartScriptGuard, LeavesNoScriptWhereThereWasNone) {
    ASSERT_EQ(effect_of(u"never registered"), "none");
    {
        const test_support::Part_script_guard guard(u"never registered", adding(2));
        EXPECT_EQ(effect_of(u"never registered"), std::to_string(2.0));
    }
    EXPECT_EQ(effect_of(u"never registered"), "none");
}

TEST(PartScriptGuard, TheHostsOwnFrameScriptIsBackAfterAStandIn) {
    host::register_builtin_part_scripts();
    const host::PartScript own = host::registered_part_script(host::kFramePartName);
    ASSERT_TRUE(own);
    {
        const test_support::Part_script_guard stand_in(host::kFramePartName, adding(3));
    }
    const host::PartScript back = host::registered_part_script(host::kFramePartName);
    ASSERT_TRUE(back);
    ASSERT_NE(own.target<void (*)(host::ScriptRun&)>(), nullptr);
    EXPECT_EQ(*back.target<void (*)(host::ScriptRun&)>(), *own.target<void (*)(host::ScriptRun&)>());
}

}  // namespace
