// The project context: every command reaches the open project through it. It gives the
// floor plan, the attribute specification and its cache, the library and its cache, the
// story list and the project settings store, and writes the edit-mode parameters of the
// library part "tarn_edit_mode". This is the face the layers see; the composition root
// implements it (app/project_context.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "api/host_codes.h"
#include "platform/gsroot/GSTypes.hpp"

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
class Archi_settings_handle;
struct setting_key;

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

// The project context as the layers see it: each asks it for the open project's plan,
// attributes, library and settings. The context is made by the composition root
// (app/project_context.h), which alone knows every layer; the application makes one
// through the maker it is given (set_project_maker).
class Archi_project {
public:
    Archi_project(std::uint32_t kind, Archi_data_load* loader) : kind_(kind), data_loader_(loader) {}
    virtual ~Archi_project() = default;
    Archi_project(const Archi_project&) = delete;
    Archi_project& operator=(const Archi_project&) = delete;

    std::uint32_t kind() const { return kind_; }

    // Each member is created on first use and lives until the context is deleted. The plan's
    // option and flag matter only to the call that creates it (every caller passes 0, false).
    virtual Archi_plan& plan(std::int32_t option = 0, bool flag = false) = 0;
    virtual Archi_specification& specification() = 0;
    virtual Archi_library& library() = 0;
    virtual Archi_lib_cache& lib_cache() = 0;
    virtual Archi_spec_cache& spec_cache() = 0;
    virtual Archi_story_list& stories() = 0;
    virtual bool has_plan() const = 0;
    virtual bool has_stories() const = 0;
    // Drops the story list, so that its next use reads the stories afresh: each command
    // sees the levels as the host has them when it starts.
    virtual void drop_stories() = 0;

    // The plan drops its pick list, so that its cursor runs over the whole database again.
    virtual void reset_plan() = 0;
    // Library indices name other parts once another project is in place: the cached
    // definitions and the remembered part count go.
    virtual void forget_library_parts() = 0;

    // A handle on the settings store (attributes/project_settings.h): created and loaded
    // from the project on first use (when the stored data version is the loader's), filled
    // with the defaults whenever it is empty.
    virtual Archi_settings_handle settings() = 0;
    bool settings_loaded() const { return settings_loaded_; }
    void mark_settings_loaded() { settings_loaded_ = true; }
    Archi_data_load* data_loader() const { return data_loader_; }
    void set_data_loader(Archi_data_load* loader) { data_loader_ = loader; }

    // Answers a settings request from the store: -1 without a request or before the settings
    // were loaded, otherwise 0 (a path without a node answers nothing).
    virtual std::int16_t read_setting(Archi_settings_request* request) = 0;
    // The query of Archi_application::read_setting_values for the given key, its result
    // handles already cleared: answers read_setting's code and, on 0, fills the handles.
    virtual std::int16_t answer_setting_query(const setting_key& key, std::uint32_t request_code,
                                              std::int32_t* count, GSHandle* numbers, GSHandle* values,
                                              GSHandle* text) = 0;

    // The edit mode as text (cut to 255 characters), real or integer.
    api::GSErrCode edit_mode(const std::u16string& name, const std::string& value);
    api::GSErrCode edit_mode(const std::u16string& name, double value);
    api::GSErrCode edit_mode(const std::u16string& name, std::int32_t value);
    // Writes the value into the parameters of the loaded library part "tarn_edit_mode" and
    // rebuilds the view. Answers the library search's error, 0x810600CC when no such part is
    // loaded, otherwise the first host call that failed (0 when none did).
    virtual api::GSErrCode write_edit_mode(const edit_mode_value& value) = 0;

private:
    std::uint32_t kind_ = 0;
    Archi_data_load* data_loader_ = nullptr;
    bool settings_loaded_ = false;
};

}  // namespace Archi_frame
