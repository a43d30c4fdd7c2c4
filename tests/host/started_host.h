// A host that has loaded and started the fake add-on, with its log and the add-on's call
// record cleared, for tests of what the host does once an add-on runs.
#pragma once
#include <gtest/gtest.h>

#include "host/app/host.h"
#include "tests/as_command.h"
#include "tests/host/fake_addon.h"

class Started_host : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        ASSERT_TRUE(host.load_linked(&fake::get_exported, &fake::set_imported, fake::kModuleName));
        ASSERT_EQ(host.start(), 0);
        host.clear_log();
        fake::state().calls.clear();
    }
    // The test's own writes, made as a command of the add-on makes them (tests/README.md).
    template <typename Body>
    auto as_command(Body&& body) {
        return test_support::as_command(host, std::forward<Body>(body));
    }
    host::Host host;
};
