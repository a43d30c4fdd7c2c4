// The project as the host saves it, for comparing states across undo and redo.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/app/host.h"

namespace test_support {

// The project saved into `folder` and read back as text, without the selection (undo puts
// that back too, and it is no part of the project's state).
inline std::string saved_project(::host::Host& h, const std::filesystem::path& folder) {
    h.select({});
    const std::filesystem::path file = folder / "saved.json";
    std::string error;
    EXPECT_TRUE(h.save_project(file.string(), &error)) << error;
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace test_support
