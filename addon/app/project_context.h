// The project context the application makes: it knows the plan, the attributes, the
// library and the settings store of the open project, and makes each the first time it is
// asked for (see core/project.h for what each member answers).
#pragma once
#include <cstdint>
#include <memory>

#include "core/project.h"

namespace Archi_frame {

class Archi_project_context : public Archi_project {
public:
    Archi_project_context(std::uint32_t kind, Archi_data_load* loader);
    ~Archi_project_context() override;

    Archi_plan& plan(std::int32_t option = 0, bool flag = false) override;
    Archi_specification& specification() override;
    Archi_library& library() override;
    Archi_lib_cache& lib_cache() override;
    Archi_spec_cache& spec_cache() override;
    Archi_story_list& stories() override;
    bool has_plan() const override { return plan_ != nullptr; }
    bool has_stories() const override { return stories_ != nullptr; }
    void drop_stories() override;
    void reset_plan() override;
    void forget_library_parts() override;
    Archi_settings_handle settings() override;
    std::int16_t read_setting(Archi_settings_request* request) override;
    std::int16_t answer_setting_query(const setting_key& key, std::uint32_t request_code, std::int32_t* count,
                                      GSHandle* numbers, GSHandle* values, GSHandle* text) override;
    api::GSErrCode write_edit_mode(const edit_mode_value& value) override;

private:
    Archi_plan* plan_ = nullptr;
    Archi_library* library_ = nullptr;
    Archi_lib_cache* lib_cache_ = nullptr;
    Archi_specification* specification_ = nullptr;
    Archi_spec_cache* spec_cache_ = nullptr;
    Archi_story_list* stories_ = nullptr;
    Archi_project_settings* settings_ = nullptr;
};

// The maker the application is given (set_project_maker).
std::unique_ptr<Archi_project> make_project_context(std::uint32_t kind, Archi_data_load* loader);

}  // namespace Archi_frame
