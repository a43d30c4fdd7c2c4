// The add-on's project settings loader: settings of data version 100, kept in the project.
#pragma once
#include "core/task.h"

namespace Archi_frame {

class project_data : public Archi_data_load {
public:
    static constexpr std::uint32_t data_version = 100;

    project_data() : Archi_data_load(data_version, true) {}

    void register_settings(Archi_settings_handle& store, std::int32_t number) override { load(store, number); }
    // Registers every setting key with its default in the empty store. The keys and their
    // defaults come with the settings store; none is registered yet.
    void load(Archi_settings_handle& store, std::int32_t number);
};

}  // namespace Archi_frame
