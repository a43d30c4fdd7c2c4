// A test's own writes of the project made as the host runs a command of the add-on: inside
// one call into the add-on and one undo step, with the notifications delivered after it.
#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "host/app/host.h"

namespace test_support {

// The undo step a test's own changes are made in.
inline const std::string kTestStep = "Test changes";

// Runs `body` through Host::run_command and gives back what it returned. The host ends a
// command that throws as it ends any failing call into the add-on, so a body that stops
// early would leave the checks after it unrun and the test green: a body that does not run
// to its end fails the test. A test that expects the command to end in an exception calls
// Host::run_command itself.
template <typename Body>
auto as_command(host::Host& host, Body&& body, const std::string& step = kTestStep) {
    using Result = std::invoke_result_t<Body&>;
    auto run_to_end = [&](auto&& run) {
        bool finished = false;
        host.run_command([&] { run(); finished = true; }, step);
        if (!finished) ADD_FAILURE() << "the body of step \"" << step << "\" did not run to its end";
    };
    if constexpr (std::is_void_v<Result>) {
        run_to_end(body);
    } else {
        Result result{};
        run_to_end([&] { result = body(); });
        return result;
    }
}

}  // namespace test_support
