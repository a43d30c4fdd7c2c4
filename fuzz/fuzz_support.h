// What the fuzz targets share: a check that stops the run with a finding, a scratch folder
// for the files a reader reads, and the add-on started in an in-process host for readers
// that need one.
#pragma once
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/application.h"
#include "app/entry_points.h"
#include "host/app/host.h"

namespace fuzz {

namespace fs = std::filesystem;

// A broken promise of the reader: reported, then the run stops as a crash does.
inline void check(bool holds, const char* promise, const std::string& detail = {}) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s%s%s\n", promise, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

// The input read a byte at a time, for targets that build records from it; zeros once it
// is used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    bool used_up() const { return at_ >= size_; }
    void fill(unsigned char* to, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) to[i] = next();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A folder of this process under the temporary folder, removed at exit.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "stavework-fuzz-XXXXXX").string();
        check(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline const fs::path& scratch() {
    static Scratch folder;
    return folder.path();
}

inline void put(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    check(bool(out), "a scratch file can be written", path.string());
}

// The add-on linked into this process, started in a host whose special folders lie in the
// scratch folder; made on first use and kept for the run.
inline host::Host& started_host() {
    static std::unique_ptr<host::Host> h = [] {
        Archi_frame::application().release_all();
        auto made = std::make_unique<host::Host>();
        check(made->set_file_root((scratch() / "root").string()), "the host takes the file root");
        check(made->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs), "the add-on loads");
        made->set_own_location((scratch() / "addon" / "Tarnwick Stavework.apx").string());
        check(made->start() == 0, "the add-on starts");
        return made;
    }();
    return *h;
}

}  // namespace fuzz
