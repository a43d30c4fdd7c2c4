// A host that has loaded and started the fake add-on, with its log and the add-on's call
// record cleared, for tests of what the host does once an add-on runs.
#pragma once
#include <gtest/gtest.h>

#include "host/app/host.h"
#include "tests/host/fake_addon.h"

class Started_host : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        ASSERT_TRUE(host.load_linked(&fake::get_exported, &fake::set_imported, fake::kModuleName));
        ASSERT_EQ(host.start(), 0);
        // Most of these tests still write outside commands: see tests/README.md.
        if (!strict_undo_steps) host.accept_writes_outside_steps();
        host.clear_log();
        fake::state().calls.clear();
    }
    host::Host host;
    bool strict_undo_steps = false;  // set before SetUp: the host refuses writes outside steps
};
