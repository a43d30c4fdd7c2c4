// The project context: every command reaches the open project through it. It makes the
// floor plan, the attribute specification and its cache, the library and its cache, the
// story list and the project settings store the first time each is asked for, and keeps
// them until the project is closed. It also writes the edit-mode parameters of the
// library part "tarn_edit_mode".
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "api/host_codes.h"

namespace Archi_frame {

class Archi_data_load;
class Archi_plan;
class Archi_library;
class Archi_lib_cache;
class Archi_specification;
class Archi_spec_cache;
class Archi_story_list;
class Archi_project_settings;
class Archi_settings_request;

// A counted reference to the project settings store: taking or copying one adds a
// reference, dropping one releases it (the last release saves a changed store).
class Archi_settings_handle {
public:
    Archi_settings_handle() = default;
    explicit Archi_settings_handle(Archi_project_settings* store);
    Archi_settings_handle(const Archi_settings_handle& other);
    Archi_settings_handle& operator=(const Archi_settings_handle& other);
    ~Archi_settings_handle();

    bool valid() const { return store_ != nullptr; }
    Archi_project_settings* get() const { return store_; }
    Archi_project_settings* operator->() const { return store_; }
    Archi_project_settings& operator*() const { return *store_; }

private:
    Archi_project_settings* store_ = nullptr;
};

// What the edit-mode writer takes: a name and a value of one of three types.
struct edit_mode_value {
    static constexpr std::uint32_t integer = 0;
    static constexpr std::uint32_t real = 1;
    static constexpr std::uint32_t text = 2;
    static constexpr std::size_t text_max = 255;

    std::u16string name;
    std::uint32_t type = integer;
    // A signed 32-bit integer, a double, or a NUL-terminated text of at most 255 characters.
    std::array<unsigned char, 256> value{};
};

class Archi_project {
public:
    Archi_project(std::uint32_t kind, Archi_data_load* loader);
    ~Archi_project();
    Archi_project(const Archi_project&) = delete;
    Archi_project& operator=(const Archi_project&) = delete;

    std::uint32_t kind() const { return kind_; }

    // Each member is created on first use and lives until the context is deleted. The plan's
    // option and flag matter only to the call that creates it (every caller passes 0, false).
    Archi_plan& plan(std::int32_t option = 0, bool flag = false);
    Archi_specification& specification();
    Archi_library& library();
    Archi_lib_cache& lib_cache();
    Archi_spec_cache& spec_cache();
    Archi_story_list& stories();
    bool has_plan() const { return plan_ != nullptr; }
    bool has_stories() const { return stories_ != nullptr; }
    // Drops the story list, so that its next use reads the stories afresh: each command
    // sees the levels as the host has them when it starts.
    void drop_stories();

    // The plan drops its pick list, so that its cursor runs over the whole database again.
    void reset_plan();
    // Library indices name other parts once another project is in place: the cached
    // definitions and the remembered part count go.
    void forget_library_parts();

    // A handle on the settings store: created and loaded from the project on first use (when
    // the stored data version is the loader's), filled with the defaults whenever it is empty.
    Archi_settings_handle settings();
    bool settings_loaded() const { return settings_loaded_; }
    void mark_settings_loaded() { settings_loaded_ = true; }
    Archi_data_load* data_loader() const { return data_loader_; }
    void set_data_loader(Archi_data_load* loader) { data_loader_ = loader; }

    // Answers a settings request from the store: -1 without a request or before the settings
    // were loaded, otherwise 0 (a path without a node answers nothing).
    std::int16_t read_setting(Archi_settings_request* request);

    // The edit mode as text (cut to 255 characters), real or integer.
    api::GSErrCode edit_mode(const std::u16string& name, const std::string& value);
    api::GSErrCode edit_mode(const std::u16string& name, double value);
    api::GSErrCode edit_mode(const std::u16string& name, std::int32_t value);
    // Writes the value into the parameters of the loaded library part "tarn_edit_mode" and
    // rebuilds the view. Answers the library search's error, 0x810600CC when no such part is
    // loaded, otherwise the first host call that failed (0 when none did).
    api::GSErrCode write_edit_mode(const edit_mode_value& value);

private:
    std::uint32_t kind_ = 0;
    Archi_plan* plan_ = nullptr;
    Archi_library* library_ = nullptr;
    Archi_lib_cache* lib_cache_ = nullptr;
    Archi_specification* specification_ = nullptr;
    Archi_spec_cache* spec_cache_ = nullptr;
    Archi_story_list* stories_ = nullptr;
    Archi_project_settings* settings_ = nullptr;
    Archi_data_load* data_loader_ = nullptr;
    bool settings_loaded_ = false;
};

}  // namespace Archi_frame
