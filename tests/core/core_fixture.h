// A simulated host with the add-on linked into the test process, started or not, and a
// test-only task that a test registers to run its own command body inside the add-on.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/application.h"
#include "app/entry_points.h"
#include "core/event.h"
#include "core/task.h"
#include "host/app/host.h"
#include "platform/dg/DG.hpp"
#include "tests/as_command.h"

namespace core_test {

constexpr std::int16_t menu_id = 32401;

// Claims one item of the add-on's menu and runs `body` for it.
class probe_task : public Archi_frame::Archi_task {
public:
    probe_task(std::int16_t item, std::function<void()> body, std::string name = "Probe Task")
        : item_(item), body_(std::move(body)), name_(std::move(name)) {}

    std::string name() const override { return name_; }
    bool menu_command(Archi_frame::Archi_event& event) override {
        if (event.menu_resource_id() != menu_id || event.menu_item_index() != item_) return false;
        ++runs;
        body_();
        return true;
    }
    int runs = 0;

private:
    std::int16_t item_;
    std::function<void()> body_;
    std::string name_;
};

class Host_test : public ::testing::Test {
protected:
    void SetUp() override {
        // What a fresh load of the library gives: an empty application object.
        Archi_frame::application().release_all();
        host_ = std::make_unique<host::Host>();
        ASSERT_TRUE(host_->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs));
        DG::ClearShown();
    }
    void TearDown() override {
        host_->unload();
        host_.reset();
        Archi_frame::application().release_all();
        DG::ClearShown();
    }

    void start() { ASSERT_EQ(host_->start(), 0); }

    // Registers a probe (owned by the application from now on) in front of the add-on's tasks.
    probe_task& add_probe(std::int16_t item, std::function<void()> body, std::string name = "Probe Task") {
        auto* probe = new probe_task(item, std::move(body), std::move(name));
        Archi_frame::application().register_task(probe, false);
        return *probe;
    }

    host::Host& host() { return *host_; }
    // The test's own writes, or a command's code called directly, run as a command of the
    // add-on runs (tests/README.md); gives back what `body` returns.
    template <typename Body>
    auto as_command(Body&& body) {
        return test_support::as_command(*host_, std::forward<Body>(body));
    }

private:
    std::unique_ptr<host::Host> host_;
};

}  // namespace core_test
