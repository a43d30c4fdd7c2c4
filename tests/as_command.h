// A test's own writes of the project made as the host runs a command of the add-on: inside
// one call into the add-on and one undo step, with the notifications delivered after it.
#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "host/app/host.h"

namespace test_support {

// The undo step a test's own changes are made in.
inline const std::string kTestStep = "Test changes";

// Runs `body` through Host::run_command and gives back what it returned.
template <typename Body>
auto as_command(host::Host& host, Body&& body, const std::string& step = kTestStep) {
    using Result = std::invoke_result_t<Body&>;
    if constexpr (std::is_void_v<Result>) {
        host.run_command(body, step);
    } else {
        Result result{};
        host.run_command([&] { result = body(); }, step);
        return result;
    }
}

}  // namespace test_support
