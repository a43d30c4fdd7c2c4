// Test support for file tests: a temporary folder that is the root of the special folders,
// file helpers, and a guard that makes writes beyond a size fail.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "api/required_names.h"
#include "platform/io/FileSystem.hpp"
#include "platform/io/Location.hpp"
#include "core/string_utils.h"

namespace file_test {

namespace fs = std::filesystem;

// Writes `bytes` as the whole file, creating its folders.
inline void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
// The whole file; empty when it cannot be read.
inline std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Where the user's copy of the language file lives under a special-folder root.
inline fs::path language_user_copy(const fs::path& root) {
    return root / "User Settings" / api::required_names::host_maker_folder / "TarnwickTools" /
           api::required_names::host_version_folder / "Tarnwick_Language.xml";
}

class Temp_root : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "stavework-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        previous_root_ = IO::FileSystem::GetRoot();
        ASSERT_EQ(IO::FileSystem::SetRoot(root_), NoError);
    }
    void TearDown() override {
        IO::FileSystem::SetRoot(previous_root_);
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    const fs::path& root() const { return root_; }
    // A native path under the root in the add-on's narrow form ("\" between parts).
    std::string addon_path(const fs::path& native) const {
        return Archi_frame::to_ansi(IO::Location(native).ToDisplayText());
    }
    std::string addon_path_of(const std::string& relative) const { return addon_path(root_ / relative); }

    static void put(const fs::path& path, const std::string& bytes) { file_test::put(path, bytes); }
    static std::string get(const fs::path& path) { return file_test::get(path); }

private:
    fs::path root_;
    fs::path previous_root_;
};

// While it lives, no file of this process can grow beyond `bytes`: writes past that fail
// (EFBIG) instead of raising SIGXFSZ.
class File_size_limit {
public:
    explicit File_size_limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~File_size_limit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_handler_);
    }
    File_size_limit(const File_size_limit&) = delete;
    File_size_limit& operator=(const File_size_limit&) = delete;

private:
    rlimit saved_{};
    sighandler_t old_handler_ = SIG_DFL;
};

}  // namespace file_test
