// The project settings store: a property tree of named settings, kept with the project as
// the add-on's module data (under the empty name) with its data version. Users hold it
// through counted handles (Archi_settings_handle).
//
// What stands here yet: the tree, the lookup by path, the reference count and the reading
// of the stored data from the project. The settings stream (its reading and writing), the
// setters and the saving on the last release come with the settings store itself; until
// then nothing changes a store, so nothing is written back into the project.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "attributes/property_tree.h"
#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

class Archi_project_settings {
public:
    Archi_project_settings(std::uint32_t data_version, bool kept_in_project);
    // Deletes the tree and the stored-data handle without saving.
    ~Archi_project_settings();
    Archi_project_settings(const Archi_project_settings&) = delete;
    Archi_project_settings& operator=(const Archi_project_settings&) = delete;

    // Reads the add-on's data stored in the project when its version is the store's; false
    // when there is none, it is of another version, or the host refuses it.
    bool load();
    // The number of top-level settings.
    std::size_t count() const { return root_.size(); }
    void add_ref() { ++references_; }
    void release();
    // The node for a path whose parts are separated by "\", or null.
    Archi_property* find(const std::string& path) const;
    Archi_property_tree& root() { return root_; }

    int references() const { return references_; }
    bool modified() const { return modified_; }
    std::uint32_t version() const { return data_version_; }
    bool kept_in_project() const { return kept_in_project_; }
    GSPlatformSign platform() const { return platform_; }
    // The stored data as read from the project (null when nothing was read).
    GSConstHandle stored_data() const { return data_; }

private:
    int references_ = 0;
    bool modified_ = false;
    Archi_property_tree root_;
    std::uint32_t data_version_ = 0;
    bool kept_in_project_ = false;
    GSPlatformSign platform_ = GS_WIN_PLATFORM_SIGN;
    GSHandle data_ = nullptr;
};

}  // namespace Archi_frame
